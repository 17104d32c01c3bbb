// The two parametric object types of the Dialog Builder: the dialog control
// "DialogBuilderControl" and the link "Dialog Builder Link" between two
// controls.
#pragma once

#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

namespace DialogBuilder {

// Two parametric extensions and the event sinks that do their work are declared here. Each
// extension holds its universal name and creates its sink in CreateEventSink, and from then on the
// sink answers the events. The control's sink works on recalculation, property setup and button
// hits, while the link's sink works on recalculation alone and answers property setup with a plain
// 0.
inline constexpr YDIID kControlObjectClass = YDIID::FromString("{220B9D95-16BA-44D4-8570-B4DAF4831300}");
inline constexpr YDIID kLinkObjectClass = YDIID::FromString("{2935AB3E-30CD-422B-A08E-AF76F3205F84}");

class CObjDBControl_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  using YDParametric_EventSink::YDParametric_EventSink;
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t objectTypeID) override;
  int32_t OnSpecialEditDefault() override { return 0; }
  int32_t OnButtonHit(int32_t buttonID) override;
};

class CExtObjDBControl : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtObjDBControl(CallBackBlock* block);
  // The reference points to the member, so the text stays valid only as long as this extension
  // object lives.
  const TXString& GetUniversalName() override { return fUniversalName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CObjLink_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  using YDParametric_EventSink::YDParametric_EventSink;
  int32_t OnRecalculate() override;
  // The link adds no properties of its own, whatever object type ID comes in.
  int32_t OnInitProperties(int32_t) override { return 0; }
};

class CExtObjLink : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtObjLink(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fUniversalName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace DialogBuilder
