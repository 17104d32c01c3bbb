// The catalogue module's two extensions: the catalogue object "Objexa" and
// the catalogue tool "ObjexaTool".
#pragma once

#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace Objexa {

class CExtObjObjexa : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtObjObjexa(CallBackBlock* block);
  ~CExtObjObjexa() override;
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  // The shape pane of the object-info palette.
  void CreateProvider() override;

 private:
  TXString fName;
};

class CExtToolObjexa : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtToolObjexa(CallBackBlock* block);
  ~CExtToolObjexa() override;
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fName;
};

}  // namespace Objexa
