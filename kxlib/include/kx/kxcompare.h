// Three-way comparisons of KX lists and the yes/no letter of the old text
// forms.
#pragma once

#include "TXString.h"

// The logical text order (numbers by value, an empty text after every
// other); negated when ascending is false; 0 when equal.
int kx_compare_strings(const TXString& a, const TXString& b, bool ascending);
// 'J' for true, 'N' for false.
char16_t kx_yes_no_letter(bool value);
