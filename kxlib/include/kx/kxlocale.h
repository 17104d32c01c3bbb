// The separators of the user's number format, undo events named by KX
// texts, the text of a text object, the rules for file names KX dialogs
// accept, and the escapes of message texts.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"

class kxerror;
struct CallBackBlock;

// The user locale's decimal separator; when the system cannot tell, the
// separator the document's length texts use, else ','. The railing's,
// grade's and plant's account has kx_get_decimal_separator take the
// call-back, answer the separator and fall back to '.'; the two texts
// differ, the locale routines define this form and fallback, and they hold.
void kx_get_decimal_separator(char16_t& out);
char16_t kx_decimal_separator();

// The first character of the user locale's thousands separator; ','.
char16_t kx_get_thousands_separator();

// Undo events: opened with mode 21 and named (cut to 28 characters). The
// railing's, grade's and plant's account has kx_begin_undo (call-back, list,
// index) count the nesting, kx_end_undo count it down and
// kx_name_undo_event (call-back, text) cut to the host's maximum; the two
// texts differ (the hyperlink's account asks the same), and the locale
// routines define these without a call-back or a nesting count, names cut
// to 28, which holds.
void kx_begin_undo(int32_t fileCode, int32_t index);
void kx_begin_undo_nr(const TXString& file, int32_t index);
void kx_begin_undo_by_name(const TXString& file, const TXString& name);
void kx_begin_undo_text(const TXString& name);
void kx_name_undo_event(const TXString& name);
bool kx_end_undo();

// Empty unless the object is a text.
void kx_get_text_block_text(KDObjectHandle h, TXString& out);
void kx_get_text_block_text(CallBackBlock* cb, KDObjectHandle h, TXString& out);

// The nine characters file names cannot hold: * \ : " < > ? / |
const TXString& kx_illegal_filename_chars();
bool kx_filename_char_is_legal(char16_t c, kxerror* error = nullptr);
// Not empty, not starting with '-' or '.', no illegal character.
bool kx_filename_is_valid(const TXString& name, kxerror* error = nullptr);
// Every illegal character becomes '_'.
void kx_make_filename_legal(TXString& name);

// Backslash-n becomes a blank; the text ends before a backslash-#.
void kx_resolve_line_escapes(TXString& text);
// Every percent sign doubled; cut to 999998 units.
void kx_double_percent_signs(TXString& text);

// KX debug files: "c:\\kx_scripts_temp\\pidebug.txt", or
// "c:\\kx_scripts_temp\\dlgdebug.txt" while the switch word holds 1 (the
// dialog-debug command sets it while it runs).
int16_t& kx_debug_file_switch();
// Appends the text to the chosen debug file: a text ending in a line feed or
// carriage return as a line without that character, any other as it is.
// Fails silently; an empty text writes nothing.
void kx_write_debug_line(const TXString& text);
