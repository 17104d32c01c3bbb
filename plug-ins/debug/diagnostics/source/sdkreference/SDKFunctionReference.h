// The SDK reference command: one interface header of the SDK chosen,
// analysed and shown in the class dialog, whose buttons export it.
#pragma once

#include "entry/MenuCommand.h"

namespace SDKFR {

class CSDKFuntionReference_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override;
};

class CSDKFuntionReferenceApp : public Diagnostics::CMenuCommand<CSDKFuntionReference_EventSink> {
 public:
  explicit CSDKFuntionReferenceApp(CallBackBlock* block);
};

}  // namespace SDKFR
