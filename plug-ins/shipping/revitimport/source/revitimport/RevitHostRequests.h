// The module's numbered host requests that take blocks of argument records.
#pragma once

#include <cstdint>

#include "TXString.h"

namespace RevitImport {

// The import's bracket: 20861 before, 20862 after, with the value 10.
void SendImportBracket(int16_t request);
// The host's suggestion for a taken name (20985); empty when it has none.
TXString HostTextRequest20985(const TXString& name);
// A question to the user (20892): true for yes.
bool HostTextRequest20892(const TXString& text);
// A message for the host (20925).
bool HostTextRequest20925(const TXString& text);

}  // namespace RevitImport
