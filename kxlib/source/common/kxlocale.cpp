// The user's decimal separator.
#include "kx/kxlocale.h"

#include "kx/kxdebug.h"
#include "ydfc/objects/YDTextBlockObj.h"

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "kx/kxerror.h"
#include "kx/kxstringfiles.h"
#include "ModuleLink.h"
#include "Win32Locale.h"

void kx_get_decimal_separator(char16_t& out) {
  char buffer[4] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, int(sizeof(buffer))) > 0) {
    out = char16_t(int16_t(static_cast<signed char>(buffer[0])));
    return;
  }
  out = u',';
  if (!gSDK) return;
  double length = 14743146.0;
  for (int attempt = 0; attempt < 8; ++attempt, length *= 1.4) {
    TXString text;
    gSDK->FormatDimension(length, text);
    for (size_t i = text.GetLength(); i-- > 0;) {
      char16_t c = text.GetAt(i);
      if (c == u',' || c == u'.') {
        out = c;
        return;
      }
    }
  }
}

char16_t kx_decimal_separator() {
  char16_t separator = u',';
  kx_get_decimal_separator(separator);
  return separator;
}

char16_t kx_get_thousands_separator() {
  char buffer[4] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buffer, int(sizeof(buffer))) > 0)
    return char16_t(int16_t(static_cast<signed char>(buffer[0])));
  return u',';
}

void kx_name_undo_event(const TXString& name) {
  TXString cut = name;
  if (cut.GetLength() > 28) cut.Truncate(28);
  if (gSDK) gSDK->NameUndoEvent(cut);
}
void kx_begin_undo_text(const TXString& name) {
  if (gSDK) gSDK->BeginUndoEvent(21);
  kx_name_undo_event(name);
}
void kx_begin_undo(int32_t fileCode, int32_t index) {
  TXString name;
  kx_get_string_ids(gHostCallBack, name, int16_t(fileCode), int16_t(index));
  kx_begin_undo_text(name);
}
void kx_begin_undo_nr(const TXString& file, int32_t index) {
  TXString name;
  kx_get_string_nr(gHostCallBack, name, file, int16_t(index));
  kx_begin_undo_text(name);
}
void kx_begin_undo_by_name(const TXString& file, const TXString& key) {
  TXString name;
  kx_get_string(gHostCallBack, name, file, key);
  kx_begin_undo_text(name);
}
bool kx_end_undo() { return gSDK && gSDK->EndUndoEvent(); }

void kx_get_text_block_text(KDObjectHandle h, TXString& out) {
  out.Clear();
  if (h && YDFC::YDObjects::YDTextBlockObj::IsTextBlockObject(h)) out = YDFC::YDObjects::YDTextBlockObj(h).GetText();
}
void kx_get_text_block_text(CallBackBlock*, KDObjectHandle h, TXString& out) { kx_get_text_block_text(h, out); }

const TXString& kx_illegal_filename_chars() {
  static const TXString chars(u"*\\:\"<>?/|");
  return chars;
}
bool kx_filename_char_is_legal(char16_t c, kxerror* error) {
  if (kx_illegal_filename_chars().Find(c) < 0) return true;
  if (error) {
    error->set(TXString(kKXFileErrors), TXString("k_filename_contains_illegal_characters"));
    error->add_param(kx_illegal_filename_chars());
  }
  return false;
}
bool kx_filename_is_valid(const TXString& name, kxerror* error) {
  if (error) error->reset_code();
  if (name.IsEmpty()) {
    if (error) error->set(TXString(kKXFileErrors), TXString("k_filename_must_not_be_empty"));
    return false;
  }
  char16_t first = name.GetAt(size_t(0));
  if (first == u'-' || first == u'.') {
    if (error) error->set(TXString(kKXFileErrors), TXString("k_filename_must_not_begin_with_minus_or_dot"));
    return false;
  }
  for (size_t i = 0; i < name.GetLength(); ++i)
    if (!kx_filename_char_is_legal(name.GetAt(i), error)) return false;
  return true;
}
void kx_make_filename_legal(TXString& name) {
  for (size_t i = 0; i < name.GetLength(); ++i)
    if (kx_illegal_filename_chars().Find(name.GetAt(i)) >= 0) name.SetAt(i, u'_');
}

void kx_resolve_line_escapes(TXString& text) {
  TXString out;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    char16_t c = text.GetAt(i);
    if (c == u'\\' && i + 1 < text.GetLength()) {
      char16_t next = text.GetAt(i + 1);
      // A doubled backslash before the marker counts as one.
      if (next == u'\\' && i + 2 < text.GetLength() && (text.GetAt(i + 2) == u'n' || text.GetAt(i + 2) == u'#'))
        next = text.GetAt(++i + 1);
      if (next == u'#') break;
      if (next == u'n') {
        out += TXString(u' ', 1);
        ++i;
        continue;
      }
    }
    out += TXString(c, 1);
  }
  text = out;
}
void kx_double_percent_signs(TXString& text) {
  if (text.IsEmpty()) return;
  text.Replace(TXString("%"), TXString("%%"));
  if (text.GetLength() > 999998) text.Truncate(999998);
}

int16_t& kx_debug_file_switch() {
  static int16_t word = 0;
  return word;
}

void kx_write_debug_line(const TXString& text) {
  if (text.IsEmpty()) return;
  const TXString path(kx_debug_file_switch() == 1 ? "c:\\kx_scripts_temp\\dlgdebug.txt"
                                                 : "c:\\kx_scripts_temp\\pidebug.txt");
  auto file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  auto out = QueryHostInterface<Yardlow::Filing::IStdFile>(IID_IStdFile);
  if (!file || !out) return;
  file->Set(path);
  bool exists = false;
  file->ExistsOnDisk(exists);
  // An existing file is written on at its end, a missing one created.
  if ((exists ? out->OpenWrite(file.Get(), true, false) : out->OpenNewWrite(file.Get())) != 0) return;
  const size_t n = text.GetLength();
  const char16_t last = text.GetAt(n - 1);
  if (last == u'\n' || last == u'\r') {
    TXString line = text;
    line.Truncate(n - 1);
    if (line.IsEmpty())
      out->WriteNewLine();
    else
      out->WriteStringLine(line);
  } else {
    out->WriteString(text, 0);
  }
  out->Close();
}
