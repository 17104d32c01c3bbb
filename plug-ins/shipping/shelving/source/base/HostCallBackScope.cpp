#include "HostCallBackScope.h"

#include "ModuleLink.h"

namespace Shelving {

void SwapHostCallBack(CallBackBlock* callBack, CallBackBlock*& previous) {
  previous = gHostCallBack;
  gHostCallBack = callBack;
}

void RestoreHostCallBack(CallBackBlock* previous) { gHostCallBack = previous; }

}  // namespace Shelving
