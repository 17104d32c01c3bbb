// Small settings kept in KX string files: a number, a real, a yes/no switch
// or a short code. The value text of an entry is what stands before its
// first slash, without spaces (a slash starts a translator's comment);
// numbers are held between a low and a high bound. The file is given by
// code, or by name with the entry by index or by name.
#pragma once

#include <cstdint>

#include "TXString.h"

struct CallBackBlock;

void kx_string_value_text_ids(CallBackBlock* cb, int32_t code, int32_t index, TXString& out);
void kx_string_value_text_nr(CallBackBlock* cb, const TXString& file, int32_t index, TXString& out);
void kx_string_value_text(CallBackBlock* cb, const TXString& file, const TXString& name, TXString& out);
int32_t kx_string_value_int_ids(CallBackBlock* cb, int32_t code, int32_t index, int32_t low, int32_t high);
int32_t kx_string_value_int_nr(CallBackBlock* cb, const TXString& file, int32_t index, int32_t low, int32_t high);
int32_t kx_string_value_int(CallBackBlock* cb, const TXString& file, const TXString& name, int32_t low, int32_t high);
double kx_string_value_real_ids(CallBackBlock* cb, int32_t code, int32_t index, double low, double high);
double kx_string_value_real_nr(CallBackBlock* cb, const TXString& file, int32_t index, double low, double high);
double kx_string_value_real(CallBackBlock* cb, const TXString& file, const TXString& name, double low, double high);
bool kx_string_value_yes_ids(CallBackBlock* cb, int32_t code, int32_t index);
bool kx_string_value_yes_nr(CallBackBlock* cb, const TXString& file, int32_t index);
bool kx_string_value_yes(CallBackBlock* cb, const TXString& file, const TXString& name);

// A yes/no switch of a numbered string list: true when the entry's first
// character is J, Y, j or y.
bool kx_get_string_flag(CallBackBlock* cb, int32_t list, int32_t index);
// A real of a numbered string list: the entry up to its first "/", spaces
// removed and "," read as ".", held within [minimum, maximum]; the minimum
// when the entry is empty or "KXENDE".
double kx_get_string_number(CallBackBlock* cb, int32_t list, int32_t index, double minimum, double maximum);
