// Texts of the KX string files, their fallbacks, parameters and messages.
#include "kx/kxstringfiles.h"

#include <cstdlib>
#include <string>

#include "CFormatString.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "kx/kxerror.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstrings.h"
#include "kx/kxtipdialog.h"

namespace {

int32_t IntegerOf(const TXString& text) { return text.atoi(); }

TXString Decimal(int64_t value) { return TXString::FromInt64(value); }

bool IsEndMarker(const TXString& text) { return text.Equal(TXString(kKXListEnd)); }

}  // namespace

void kx_load_string(CallBackBlock* doc, TXString& out, const TXString& file, const TXString& key) {
  out.Clear();
  int32_t list = IntegerOf(file);
  if (list >= 1) {
    GetIndexedResourceString(doc, int16_t(list), int16_t(IntegerOf(key)), out, 1, 1);
    return;
  }
  const std::string path = file.GetStdString();
  const std::string name = key.GetStdString();
  if (file.Find(u'/') >= 0) {
    if (gSDK) gSDK->LoadResourceString(out, path.c_str(), name.c_str(), 1);
    return;
  }
  out = TXModuleStringResource(path.c_str(), name.c_str(), 2);
}

void kx_load_string_nr(CallBackBlock* doc, TXString& out, const TXString& file, int16_t index) {
  kx_load_string(doc, out, file, Decimal(index));
}

void kx_load_string_ids(CallBackBlock* doc, TXString& out, int16_t list, int32_t index) {
  out.Clear();
  if (list < 1) return;
  GetIndexedResourceString(doc, list, int16_t(index), out, 1, 1);
}

void kx_string_not_found_text(const TXString& file, const TXString& key, TXString& out) {
  CFormatString format(TXString("STRING '%s','%s' not found"));
  format << file << key;
  out = format.Format();
  if (file.EqualNoCase(TXString(kKXMissingLibrary)))
    out += TXString(
        " RUZovededIzedodizu1 seems to be missing in your Plug-Ins folder. Your Yardlow installation might be "
        "incomplete. This plug-in requires RUZovededIzedodizu1.");
}

void kx_get_string(CallBackBlock* doc, TXString& out, const TXString& file, const TXString& key) {
  kx_load_string(doc, out, file, key);
  if (out.IsEmpty()) kx_string_not_found_text(file, key, out);
}

void kx_get_string_nr(CallBackBlock* doc, TXString& out, const TXString& file, int16_t index) {
  kx_get_string(doc, out, file, Decimal(index));
}

void kx_get_string_ids(CallBackBlock* doc, TXString& out, int16_t list, int16_t index) {
  kx_load_string_ids(doc, out, list, index);
  if (out.IsEmpty()) kx_string_not_found_text(Decimal(list), Decimal(index), out);
}

void kx_get_string_found(CallBackBlock* doc, TXString& out, const TXString& file, const TXString& key,
                         int32_t& found) {
  // A missing entry reads as its not-found text and so counts as found: it
  // shows up in the list where the entry is missing. Only the end marker
  // ends a list; it reads empty.
  kx_get_string(doc, out, file, key);
  found = out.IsEmpty() || IsEndMarker(out) ? 0 : 1;
  if (found == 0) out.Clear();
}

void kx_get_string_found_nr(CallBackBlock* doc, TXString& out, const TXString& file, int16_t index,
                            int32_t& found) {
  kx_get_string_found(doc, out, file, Decimal(index), found);
}

void kx_get_string_found_ids(CallBackBlock* doc, TXString& out, int16_t list, int16_t index, int32_t& found) {
  kx_get_string_found(doc, out, Decimal(list), Decimal(index), found);
}

void kx_get_string_or_empty(CallBackBlock* doc, TXString& out, const TXString& file, const TXString& key) {
  int32_t found = 0;
  kx_get_string_found(doc, out, file, key, found);
}

// Text number index of a KX string file: the not-found text when the file
// has no such entry, the empty text for the end marker. A string-resource
// routine under its own name; the KX files, settings and diagnostics, its
// callers, would call it kx_get_string_nr_found.
void kx_get_string_or_empty_nr(CallBackBlock* doc, TXString& out, const TXString& file, int16_t index) {
  kx_get_string_or_empty(doc, out, file, Decimal(index));
}

void kx_get_settings_file_name(CallBackBlock* doc, TXString& out, const TXString& file, int16_t n) {
  kx_load_string_nr(doc, out, file, n);
}

void kx_get_string_or_empty_ids(CallBackBlock* doc, TXString& out, int16_t list, int16_t index) {
  kx_get_string_or_empty(doc, out, Decimal(list), Decimal(index));
}

// ---- parameters ----

namespace {

// The parameter number of a placeholder letter, -1 for any other character.
int PlaceholderNumber(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c == u':' || c == u'A' || c == u'a') return 10;
  if (c == u';' || c == u'B' || c == u'b') return 11;
  return -1;
}

}  // namespace

void kx_insert_params(TXString& text, const TXString* params) {
  TXString result;
  const size_t n = text.GetLength();
  size_t i = 0;
  while (i < n) {
    char16_t c = text.GetAt(i);
    if ((c == u'^' || c == u'%') && i + 1 < n) {
      int number = PlaceholderNumber(text.GetAt(i + 1));
      if (number >= 0) {
        if (params) result += params[number];
        i += 2;
        continue;
      }
    }
    result += c;
    ++i;
  }
  text = result;
}

void kx_insert_params(TXString& text, const TXString& p0, const TXString& p1, const TXString& p2,
                      const TXString& p3, const TXString& p4, const TXString& p5, const TXString& p6,
                      const TXString& p7, const TXString& p8, const TXString& p9, const TXString& p10,
                      const TXString& p11) {
  const TXString params[12] = {p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11};
  kx_insert_params(text, params);
}

// ---- splitting ----

void kx_split_message(const TXString& text, TXString& message, TXString& second, const TXString& defaultFile) {
  // The text may be one of the outputs.
  const TXString t = text;
  message = t;
  second.Clear();
  const size_t n = t.GetLength();
  if (n < 3) return;
  size_t marker = 0;
  size_t doubled = 0;
  char16_t kind = 0;
  for (size_t i = 1; i + 2 <= n; ++i) {
    if (t.GetAt(i) != u'\\') continue;
    char16_t next = t.GetAt(i + 1);
    if (next == u'n' || next == u'#') {
      marker = i;
      kind = next;
      break;
    }
    if (next == u'\\' && i + 2 < n && (t.GetAt(i + 2) == u'n' || t.GetAt(i + 2) == u'#')) {
      marker = i;
      doubled = 1;
      kind = t.GetAt(i + 2);
      break;
    }
  }
  if (kind == 0) return;
  message = t.Left(marker);
  TXString rest = t.Mid(marker + 2 + doubled);
  if (kind == u'n') {
    second = rest;
    return;
  }
  if (rest.GetLength() > 1 && rest.GetAt(size_t(0)) == u'(') {
    int64_t close = rest.ReverseFind(u')');
    if (close >= 0) rest = close < 2 ? TXString() : rest.Mid(1, size_t(close - 1));
  }
  TXString file, name;
  if (!kx_split_key_value(rest, u',', file, name)) {
    name = rest;
    kx_trim_blanks(name);
    file = defaultFile;
  }
  if (file.IsEmpty() || name.IsEmpty()) return;
  kx_get_string(gHostCallBack, second, file, name);
}

void kx_split_message_nr(const TXString& text, TXString& message, TXString& second, int32_t defaultFileCode) {
  kx_split_message(text, message, second, Decimal(defaultFileCode));
}

// ---- messages ----

void kx_show_error_message(CallBackBlock* doc, const TXString& file, const TXString& key,
                           const kxerror_params* block, bool asError) {
  TXString text;
  kx_load_string(doc, text, file, key);
  if (text.IsEmpty()) kx_string_not_found_text(file, key, text);
  TXString message, advice;
  kx_split_message(text, message, advice, file);
  if (block) {
    TXString params[kxerror_params::kSlots];
    for (int32_t i = 0; i < 8; ++i)
      if (i < block->count()) kx_string_pool_get(block->m_slots[i], params[i]);
    kx_insert_params(message, params);
    kx_insert_params(advice, params);
    if (block->get_tip_dialog() > 0) {
      kx_tipp_dialog_par tip;
      tip.set_tip_number(block->get_tip_dialog());
      tip.set_texts(message, advice, TXString());
      tip.show(doc);
      return;
    }
  }
  if (!gSDK) return;
  bool flag = block && block->get_flag();
  if (asError && !flag)
    gSDK->ShowErrorAlert(message, advice);
  else
    gSDK->ShowAlert(message, advice, flag, TXString(), TXString(), TXString());
}

void kx_show_error_message_nr(CallBackBlock* doc, const TXString& file, int16_t index, const kxerror_params* block,
                              bool asError) {
  kx_show_error_message(doc, file, Decimal(index), block, asError);
}

void kx_show_error_message_ids(CallBackBlock* doc, int16_t fileCode, int16_t index, const kxerror_params* block,
                               bool asError) {
  kx_show_error_message_nr(doc, Decimal(fileCode), index, block, asError);
}
