// Objects that the host or another module calls directly (not through the
// module's entry) carry the call-back they were made with: each of their
// entry operations installs it for the call and puts the previous one back on
// every way out.
#pragma once

#include "HostTypes.h"

namespace Shelving {

// The current call-back goes to previous, and is also answered; the new one
// becomes current.
CallBackBlock* SwapHostCallBack(CallBackBlock* callBack, CallBackBlock*& previous);
void RestoreHostCallBack(CallBackBlock* previous);

class HostCallBackScope {
 public:
  explicit HostCallBackScope(CallBackBlock* callBack) { SwapHostCallBack(callBack, fPrevious); }
  ~HostCallBackScope() { RestoreHostCallBack(fPrevious); }
  HostCallBackScope(const HostCallBackScope&) = delete;
  HostCallBackScope& operator=(const HostCallBackScope&) = delete;
  CallBackBlock* Previous() const { return fPrevious; }

 private:
  CallBackBlock* fPrevious = nullptr;
};

}  // namespace Shelving
