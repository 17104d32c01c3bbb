// The KX library's developer diagnostics: names of parameter types, number
// styles and views, small text helpers, and the hooks through which KX code
// traces its progress or dumps a dialog. The hooks do nothing; lines they
// would write go to the diagnostic output (kxdebug.h), which drops them.
#pragma once

#include <cstdint>

#include "TXString.h"

struct CallBackBlock;

// The record the dialog-dump hook receives.
struct kx_dump_options {
  uint8_t m_switches[16];
  int32_t m_number1;
  int32_t m_number2;
  int32_t m_number3;
  int32_t m_number4;
  int32_t m_number5;
  int32_t m_number6;
  int64_t m_number7;
};
void kx_dump_options_init(kx_dump_options& options);
// Numbers 4, 5 and 6 back to -1, -1 and 0.
void kx_dump_options_reset_range(kx_dump_options& options);

// Hooks.
void kx_trace_text(const TXString& text, int32_t a, int32_t b);
void kx_dump_dialog(CallBackBlock* cb, void* dialog, const TXString& text, const kx_dump_options* options);
void kx_trace_begin(const TXString& text, int32_t kind);
void kx_trace_end(const TXString& text, int32_t kind);

// Names; the text is cleared first.
void kx_param_type_name(int16_t code, TXString& out);
void kx_number_style_name(uint8_t code, TXString& out);
void kx_view_name(int16_t code, TXString& out);
char kx_code_letter_clr(int32_t code);
char kx_code_letter_ffh(int32_t code);

// The four bytes of a tag, most significant first, and a zero byte.
void kx_fourcc_to_text(uint32_t tag, char* out /* at least 5 bytes */);
// Six blanks and a zero byte.
void kx_blank_code6(char* out /* 7 bytes */);
// Neither a letter nor in the range space to '?'.
bool kx_is_special_char(uint8_t c);
// A length-prefixed string holding a special character.
bool kx_has_special_chars(const uint8_t* pascal);
