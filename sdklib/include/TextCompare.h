// Text comparisons of the SDK's tool set.
#pragma once

#include "TXString.h"

// Logical order: runs of digits compare by their value, everything else by
// the user's locale ignoring case. An empty text sorts after every other
// text. With neutralDashes, every '-' and every character below 32 counts as
// '!'. Answers -1, 0 or 1.
int CompareTextLogical(const TXString& a, const TXString& b, bool neutralDashes = false);
