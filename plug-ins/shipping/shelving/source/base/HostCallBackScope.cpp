/*
 * Swaps the module-wide current call-back pointer and puts the earlier one back; it only ever
 * copies pointers.
 */
#include "HostCallBackScope.h"

#include "ModuleLink.h"

namespace Shelving {

CallBackBlock* SwapHostCallBack(CallBackBlock* callBack, CallBackBlock*& previous) {
  previous = gHostCallBack;
  gHostCallBack = callBack;
  return previous;
}

void RestoreHostCallBack(CallBackBlock* previous) { gHostCallBack = previous; }

}  // namespace Shelving
