// The KX library's texts in the host's string resources. A file text whose
// integer value is 1 or more names a numbered string list (the key's integer
// value is the entry); a file text holding '/' is a resource path such as
// "RUZovededIzedodizu1/Strings/14508 kKXFileRelatedErrorMessageStrings.ydstrings";
// any other file text names one of the plug-in's own string files.
//
// Look-ups take the host call-back first and overwrite the caller's out.
#pragma once

#include <cstdint>

#include "TXString.h"

struct CallBackBlock;
struct kxerror_params;

// The end marker of string lists that are read entry by entry.
inline constexpr const char* kKXListEnd = "KXENDE";

// Empty when the entry is missing.
void kx_load_string(CallBackBlock* doc, TXString& out, const TXString& file, const TXString& key);
// Also called kx_get_string_by_list where the hyperlink's and the texture
// import's account speaks of it; the string-resource routines name it
// kx_load_string_nr.
void kx_load_string_nr(CallBackBlock* doc, TXString& out, const TXString& file, int16_t index);
void kx_load_string_ids(CallBackBlock* doc, TXString& out, int16_t list, int32_t index);
// The not-found text when the entry is missing.
void kx_get_string(CallBackBlock* doc, TXString& out, const TXString& file, const TXString& key);
void kx_get_string_nr(CallBackBlock* doc, TXString& out, const TXString& file, int16_t index);
void kx_get_string_ids(CallBackBlock* doc, TXString& out, int16_t list, int16_t index);
// As kx_get_string, but the end marker gives the empty text.
void kx_get_string_or_empty(CallBackBlock* doc, TXString& out, const TXString& file, const TXString& key);
void kx_get_string_or_empty_nr(CallBackBlock* doc, TXString& out, const TXString& file, int16_t index);
void kx_get_string_or_empty_ids(CallBackBlock* doc, TXString& out, int16_t list, int16_t index);
// The numbered form the settings-file lists are read with: the not-found
// text for a missing entry, the empty text for the end marker. The railing's,
// grade's and plant's account of the common services gives
// kx_get_string_nr_found (and kx_get_string_ids_or_empty, which is
// kx_get_string_or_empty_ids above) an empty text for a missing entry; the two texts differ, and the string-resource routines
// define these forms with the not-found text, so that holds here. Where a
// caller needs a missing entry to read empty, kx_get_settings_file_name is
// the routine.
inline void kx_get_string_nr_found(CallBackBlock* doc, TXString& out, const TXString& file, int16_t n) {
  kx_get_string_or_empty_nr(doc, out, file, n);
}
// Entry n of a list of settings-file names (kKXSettingsFiles, in kxerror.h);
// empty when the list has no such entry, so that a caller can tell a missing
// name from a file name.
void kx_get_settings_file_name(CallBackBlock* doc, TXString& out, const TXString& file, int16_t n);
// found is 1 exactly when the text is neither empty nor the end marker: a
// missing entry gives its not-found text with found 1, the end marker the
// empty text with found 0.
void kx_get_string_found(CallBackBlock* doc, TXString& out, const TXString& file, const TXString& key,
                         int32_t& found);
void kx_get_string_found_nr(CallBackBlock* doc, TXString& out, const TXString& file, int16_t index,
                            int32_t& found);
void kx_get_string_found_ids(CallBackBlock* doc, TXString& out, int16_t list, int16_t index, int32_t& found);

// "STRING '<file>','<key>' not found", with a hint for the KX library's own
// missing-library file.
void kx_string_not_found_text(const TXString& file, const TXString& key, TXString& out);

// Replaces the placeholders '^' or '%' followed by 0..9, ':' 'A' 'a' (10)
// and ';' 'B' 'b' (11) by the parameter texts; parameters are inserted as
// they are.
void kx_insert_params(TXString& text, const TXString* params /* twelve */);
void kx_insert_params(TXString& text, const TXString& p0 = {}, const TXString& p1 = {}, const TXString& p2 = {},
                      const TXString& p3 = {}, const TXString& p4 = {}, const TXString& p5 = {},
                      const TXString& p6 = {}, const TXString& p7 = {}, const TXString& p8 = {},
                      const TXString& p9 = {}, const TXString& p10 = {}, const TXString& p11 = {});

// Splits a string-file text at its first marker: a backslash (or two)
// followed by n ends the message and starts the second text; followed by #
// it starts a reference "(file,name)", "file,name" or "name" to another
// entry, whose text becomes the second text.
void kx_split_message(const TXString& text, TXString& message, TXString& second, const TXString& defaultFile);
void kx_split_message_nr(const TXString& text, TXString& message, TXString& second, int32_t defaultFileCode);

// Shows an entry as an alert: the text split into message and advice, with
// parameters 0 to 7 of the block inserted. A block with a tip-dialog number
// above 0 shows the KX core library's tip dialog instead; asError selects the
// host's error alert unless the block's alert flag is set.
void kx_show_error_message(CallBackBlock* doc, const TXString& file, const TXString& key,
                           const kxerror_params* block, bool asError);
void kx_show_error_message_nr(CallBackBlock* doc, const TXString& file, int16_t index, const kxerror_params* block,
                              bool asError);
void kx_show_error_message_ids(CallBackBlock* doc, int16_t fileCode, int16_t index, const kxerror_params* block,
                               bool asError);
