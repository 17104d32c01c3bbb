// The host's node-information display as a menu command.
#pragma once

#include "entry/MenuCommand.h"

namespace NodeInfo {

class CNodeInfo_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override;
};

class CNodeInfoMenuApp : public Diagnostics::CMenuCommand<CNodeInfo_EventSink> {
 public:
  explicit CNodeInfoMenuApp(CallBackBlock* block);
};

}  // namespace NodeInfo
