// The select-connected tool: the network object under the cursor is
// highlighted; a click selects it and everything the network feeds from it.
#pragma once

#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace Irrigation::Extensions {

inline constexpr YDIID kSelectConnectedToolClass = YDIID::FromString("{1BC97399-4809-4E8E-871A-3ADF0C112ABD}");

class CExtSelectConnectedTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtSelectConnectedTool(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fName;
};

class CExtSelectConnectedTool_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  explicit CExtSelectConnectedTool_EventSink(IYDUnknown* owner) : YDTool_EventSink(owner) {}
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnGetCursor(TXString& cursorSpec) override;
  // The status provider's own answer, without the default handling.
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnEvent101() override;
  void OnComplete() override;
  KDObjectHandle GetHoveredObject() const { return hoveredObject; }

 private:
  KDObjectHandle hoveredObject = nullptr;
};

}  // namespace Irrigation::Extensions
