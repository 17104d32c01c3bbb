// The module's own texts: the string file "Threadle".
#pragma once

#include "TXResourceString.h"
#include "TXString.h"

namespace Threadle {

inline TXString ThreadleString(const char* key) { return TXString(TXModuleStringResource("Threadle", key, 1)); }

}  // namespace Threadle
