// The module entry behind geomkit.so's exports (the test program attaches
// itself with it).
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Geomkit {

int ModuleMain(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block);

}  // namespace Geomkit
