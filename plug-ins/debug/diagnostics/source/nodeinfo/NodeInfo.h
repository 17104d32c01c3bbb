// The host's node-information display as a menu command.
#pragma once

#include "entry/MenuCommand.h"

namespace NodeInfo {

// The menu sink's run handler is DoInterface, the name the SDK's
// menu-command kind gives it (the diagnostics' summary of the SDK calls it
// Execute): the kind that defines the handler holds.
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
