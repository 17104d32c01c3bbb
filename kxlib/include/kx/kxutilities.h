// Small utilities of the KX library: the size of a heap block, ordinal text
// comparison, reals from texts with either decimal mark, caret placeholders
// and the C library's random generator.
#pragma once

#include "TXString.h"

// The size of a block from the run-time heap (at least what was asked for);
// 0 for null.
size_t kx_memory_block_size(const void* block);
// By code units: -1, 0 or 1.
int kx_compare_strings(const TXString& a, const TXString& b);
// Commas are read as decimal points.
double kx_string_to_real(const TXString& text);
// Every "^0" to "^3" becomes the value; any other '^' stays.
void kx_replace_caret_placeholders(TXString& text, const TXString& value);
// Seeds the C library generator from the system's millisecond tick count.
void kx_random_seed();
int kx_random();
