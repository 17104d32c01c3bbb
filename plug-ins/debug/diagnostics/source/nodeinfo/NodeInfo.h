// The host's node-information display as a menu command.
#pragma once

#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace NodeInfo {

class CNodeInfo_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override;
};

class CNodeInfoMenuApp : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CNodeInfoMenuApp(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace NodeInfo
