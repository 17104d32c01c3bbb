// Text variables in text objects: numbered placeholders '#1#', '#2#' ...
// replaced in place, character range by character range, so that the
// object keeps its identity and every character style outside the
// placeholder, and the replacement takes the style of the placeholder.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxcomplexstring.h"

// "#n#" for index n - 1; empty for a negative index.
void kx_textvariable_text(int16_t index, TXString& out);
// Every variable index + 1 replaced by the text; out is the final text.
void kx_textvariable_ersetzen(KDObjectHandle text, int16_t index, const TXString& replacement, TXString& out);
// The same with prefix + plain part + superscript part + suffix, the
// superscript characters styled and sized (percent of the digit's size).
void kx_textvariable_se_string_ersetzen(KDObjectHandle text, int16_t index, const se_string* value, double percent,
                                        const TXString& prefix, const TXString& suffix, TXString& out);
// The composite text's own replacement is se_complex_string::replace_text_variable.
