// The module's side of the entry protocol: its classes registered at -3,
// created at -4 and deleted at -5.
#pragma once

#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Threadle {

int ModuleMain(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block);

}  // namespace Threadle
