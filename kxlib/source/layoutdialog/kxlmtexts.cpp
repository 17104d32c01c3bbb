// Texts of a KX dialog's controls from its text and help tables, the help
// identifiers of the attribute sub-dialogs, the unit label, and the small
// text functions the item operations use.
#include <cmath>
#include <string>

#include "CFormatString.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "kx/kxlmdialog.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"

namespace {

constexpr const char* kTextStyleCombinations =
    "RUZovededIzedodizu1/Strings/14524 kKXTextstyleCombinationsWin.ydstrings";

// The identifier of a sub-dialog for the help context: 1 space, 3 stairs,
// any other the universal library.
void HelpID(int16_t context, const char* dialog, TXString& out) {
  const char* family = context == 1 ? "KXSpace" : context == 3 ? "KXStairs" : "KXUniversalLibrary";
  // Context 3 with "HatchParameters", for example, gives "KXStairsHatchParametersDialogHelpID".
  out = TXString((std::string(family) + dialog + "DialogHelpID").c_str());
}

// Loads the text, drops its placeholder sections and inserts the six
// parameters (the remaining placeholders become empty).
void Prepare(TXString& text, const TXString& p1, const TXString& p2, const TXString& p3, const TXString& p4,
             const TXString& p5, const TXString& p6) {
  // The removal runs before the insertion, so text that arrives through a parameter is not itself
  // searched for placeholder sections.
  kx_remove_placeholders(text);
  kx_insert_params(text, p1, p2, p3, p4, p5, p6);
}

}  // namespace

// ---- help ----

void kx_lm_dlg::set_help_id(const TXString& id, bool applyNow) {
  // The identifier is stored in every case. The host gets it at once only if applyNow is set and
  // the dialog already has a positive id.
  m_help_id = id;
  if (applyNow && m_dialog_id > 0) SetContextText(id);
}

void kx_lm_dlg::gradient_help_id(TXString& out) const { HelpID(m_help_context, "GradientParameters", out); }
void kx_lm_dlg::image_help_id(TXString& out) const { HelpID(m_help_context, "ImageParameters", out); }
void kx_lm_dlg::hatch_help_id(TXString& out) const { HelpID(m_help_context, "HatchParameters", out); }
void kx_lm_dlg::tile_help_id(TXString& out) const { HelpID(m_help_context, "TileParameters", out); }
void kx_lm_dlg::font_style_help_id(TXString& out) const { HelpID(m_help_context, "CustomFontStyle", out); }
void kx_lm_dlg::font_size_help_id(TXString& out) const { HelpID(m_help_context, "CustomFontSize", out); }
void kx_lm_dlg::line_spacing_help_id(TXString& out) const { HelpID(m_help_context, "CustomLineSpacing", out); }

// The other item help setters of this file end here; they differ only in how they look the text
// up.
void kx_lm_dlg::set_item_help_text(int32_t item, const TXString& text) {
  kx_dlg_set_help_text(m_dialog_id, item, text);
}

// The item number doubles as the entry number in m_help_table, so it has to fit into 16 bits.
void kx_lm_dlg::set_item_help(int32_t item) {
  TXString text;
  kx_get_string_nr(m_host, text, m_help_table, int16_t(item));
  set_item_help_text(item, text);
}

void kx_lm_dlg::set_item_help_from(int32_t item, int32_t table, int32_t index) {
  TXString text;
  kx_get_string_ids(m_host, text, int16_t(table), int16_t(index));
  set_item_help_text(item, text);
}

void kx_lm_dlg::set_item_help_from(int32_t item, const TXString& table, int32_t index) {
  TXString text;
  kx_get_string_nr(m_host, text, table, int16_t(index));
  set_item_help_text(item, text);
}

// Looks the text up as set_item_help does, but passes it through Prepare before it is shown.
void kx_lm_dlg::set_item_help_params(int32_t item, const TXString& p1, const TXString& p2, const TXString& p3,
                                     const TXString& p4, const TXString& p5, const TXString& p6) {
  TXString text;
  kx_get_string_nr(m_host, text, m_help_table, int16_t(item));
  Prepare(text, p1, p2, p3, p4, p5, p6);
  set_item_help_text(item, text);
}

// The number becomes a decimal key, so 12 is looked up as "12" by key and not as an entry number.
void kx_lm_dlg::set_item_help_by_number(int32_t item, int16_t n) {
  set_item_help_by_key(item, TXString::FromInt64(n));
}

void kx_lm_dlg::set_item_help_by_key(int32_t item, const TXString& key) {
  TXString text;
  kx_get_string(m_host, text, m_help_table, key);
  set_item_help_text(item, text);
}

// ---- control texts ----

void kx_lm_dlg::set_item_text_params(int32_t item, const TXString& p1, const TXString& p2, const TXString& p3,
                                     const TXString& p4, const TXString& p5, const TXString& p6) {
  // This return comes before push_focus, so each push below still meets its pop_focus.
  if (item <= 0) return;
  TXString text;
  kx_get_string_nr(m_host, text, m_text_table, int16_t(item));
  Prepare(text, p1, p2, p3, p4, p5, p6);
  push_focus();
  kx_dlg_set_item_text(m_host, m_dialog_id, item, text, false);
  pop_focus();
}

// n is cut to 16 bits before it becomes the key, so it must lie within -32768 to 32767.
void kx_lm_dlg::set_item_text_by_number(int32_t item, int32_t n) {
  set_item_text_by_key(item, TXString::FromInt64(int16_t(n)));
}

void kx_lm_dlg::set_item_text_by_key(int32_t item, const TXString& key) {
  if (item <= 0) return;
  TXString text;
  kx_get_string(m_host, text, m_text_table, key);
  push_focus();
  kx_dlg_set_item_text(m_host, m_dialog_id, item, text, false);
  pop_focus();
}

// Mode 2 means inches, and mode 3 leaves it to preference 173, where 0 means inches. Any other
// mode gives false.
bool kx_lm_dlg::uses_inch_units() const {
  if (m_unit_mode == 2) return true;
  if (m_unit_mode == 3) return kx_get_preference_bool(m_host, 173) == 0;
  return false;
}

void kx_lm_dlg::set_unit_label(int32_t item) {
  if (item <= 0) return;
  TXString text;
  // Entry 4 is the label for inches, entry 3 the one for everything else.
  kx_get_string_nr(m_host, text, TXString(kKXLocalizingStrings), int16_t(uses_inch_units() ? 4 : 3));
  push_focus();
  kx_dlg_set_item_text(m_host, m_dialog_id, item, text, false);
  pop_focus();
}

// ---- text functions ----

int32_t kx_text_style_entry(int32_t t) {
  // Entries follow the style value plus one, except that styles 3 and 4 change places: 3 gives
  // entry 5 and 4 gives entry 4. A value outside 0 to 7 gives entry 9.
  static constexpr int32_t kEntries[8] = {1, 2, 3, 5, 4, 6, 7, 8};
  return t >= 0 && t < 8 ? kEntries[t] : 9;
}

int32_t kx_text_style_from_entry(int32_t entry) {
  // The inverse of kx_text_style_entry for entries 1 to 8, with the same exchange: entry 4 gives 4
  // and entry 5 gives 3. Entry 9 gives -1, and anything outside 1 to 9 gives 0.
  static constexpr int32_t kStyles[10] = {0, 0, 1, 2, 4, 3, 5, 6, 7, -1};
  return entry >= 1 && entry <= 9 ? kStyles[entry] : 0;
}

// Adds the name only if all bits of t are set in styleBits: with 5, t = 4 is added and t = 2 is
// not. The separator goes in only when out already has text, so calls for several styles can share
// one out.
void kx_text_style_name(CallBackBlock* host, TXString& out, int32_t styleBits, int32_t t, const TXString& separator) {
  if ((styleBits & t) != t) return;
  if (!out.IsEmpty()) out += separator;
  TXString name;
  kx_get_string_nr(host, name, TXString(kTextStyleCombinations), int16_t(kx_text_style_entry(t)));
  out += name;
}

// Splits at the last backslash followed by a quote: Oak\'oak.png' gives the label Oak and the
// image oak.png. Without such a pair the whole text is the label and the image stays empty.
void kx_split_image_suffix(const TXString& text, TXString& label, TXString& image) {
  label = text;
  image.Clear();
  // The signed index starts at the last possible pair, so a text of fewer than two characters
  // never enters the loop.
  for (int64_t i = int64_t(text.GetLength()) - 2; i >= 0; --i) {
    if (text.GetAt(size_t(i)) == u'\\' && text.GetAt(size_t(i + 1)) == u'\'') {
      label = text.Left(size_t(i));
      TXString rest = text.Mid(size_t(i + 2));
      rest.Replace(TXString("'"), TXString(""));
      image = rest;
      return;
    }
  }
}

namespace {
// Shared body of the three kx_format_value overloads; the value reaches the format object in its
// own integer type.
template <class T>
void FormatOne(TXString& out, const TXString& format, T value) {
  CFormatString f(format);
  f << value;
  out = f.Format();
}
}  // namespace

void kx_format_value(TXString& out, const TXString& format, int16_t value) { FormatOne(out, format, value); }
void kx_format_value(TXString& out, const TXString& format, int32_t value) { FormatOne(out, format, value); }
void kx_format_value(TXString& out, const TXString& format, int64_t value) { FormatOne(out, format, value); }

// Scales in place and returns the new value, cut towards zero: 7 with factor 1.5 becomes 10. A
// null pointer gives 0, and a negative number is returned unscaled.
int32_t kx_scale_int(int32_t* n, double factor) {
  if (!n) return 0;
  if (*n < 0) return *n;
  // Kept inside the 32-bit range (a conversion beyond it is undefined).
  const double scaled = std::trunc(double(*n) * factor);
  *n = scaled >= 2147483647.0 ? 2147483647 : scaled <= -2147483648.0 ? int32_t(-2147483647 - 1) : int32_t(scaled);
  return *n;
}
