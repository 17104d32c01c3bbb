// The separators of the user's number format.
#pragma once

#include "TXString.h"

// The user locale's decimal separator; when the system cannot tell, the
// separator the document's length texts use, else ','.
void kx_get_decimal_separator(char16_t& out);
char16_t kx_decimal_separator();
