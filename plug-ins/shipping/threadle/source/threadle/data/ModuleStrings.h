// The module's own texts: the string file "Threadle".
#pragma once

#include "TXResourceString.h"
#include "TXString.h"

namespace Threadle {

inline TXString ThreadleString(const char* key) { return TXString(TXModuleStringResource("Threadle", key, 2)); }
// The texts of the node library: "LocalizedNodeStrings".
inline TXString LocalizedNodeString(const char* key) {
  return TXString(TXModuleStringResource("LocalizedNodeStrings", key, 2));
}

}  // namespace Threadle
