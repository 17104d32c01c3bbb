// Values of dialog controls: the free conversions of one control (texts,
// integers, reals, flags, lengths) and the dialog's members over them, with
// the focus kept where the user left it and the exact-length cache.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "kx/kxchecks.h"
#include "kx/kxstringfiles.h"
#include "kx/kxcoord.h"
#include "kx/kxhoststate.h"
#include "kx/kxhostvars.h"
#include "kx/kxlocale.h"
#include "kx/kxnumeric.h"
#include "kx/kxstrings.h"
#include "kx/kxunit.h"
#include "kx/kxvalueformat.h"
#include "ydfc/ui/YDControls.h"

namespace {

// What an undefined value shows: an empty field.
const TXString& Placeholder() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for every caller.
  static const TXString empty;
  return empty;
}

// kKXUndefined is the "no value" mark of the real-valued getters and setters here. Test it before
// any arithmetic: once scaled or shifted by an origin, the mark is no longer recognised and would
// be shown as a real number.
bool Undefined(double v) { return std::fabs(v - kKXUndefined) < 1e-10; }

// Looks for the digits 0 to 9 only, anywhere in the text: "x7" passes, while "-" or "abc" does
// not.
bool HasDigit(const TXString& t) {
  for (size_t i = 0; i < t.GetLength(); ++i)
    if (t.GetAt(i) >= u'0' && t.GetAt(i) <= u'9') return true;
  return false;
}

}  // namespace

// ---- texts ----

void kx_dlg_get_item_text(CallBackBlock*, int32_t dialog, int32_t item, TXString& out) {
  // Cleared first, so a call without the host yields an empty text and not what the caller's
  // string held before.
  out.Clear();
  if (gSDK) gSDK->GetControlText(dialog, item, out);
}

void kx_dlg_get_selected_text(CallBackBlock* host, int32_t dialog, int32_t item, TXString& out) {
  out.Clear();
  TXString text;
  kx_dlg_get_item_text(host, dialog, item, text);
  int32_t s = 0, e = 0;
  if (gSDK) gSDK->GetEditTextSelection(dialog, item, s, e);
  // Equal ends are read as no selection, and then the whole text is handed out. Negative ends get
  // the same treatment.
  if (s == e || s < 0 || e < 0) {
    out = text;
    return;
  }
  // Both ends belong to the selection, hence the + 1: with s = 2 and e = 4, "abcdef" gives "cde".
  // A start beyond the text leaves out empty.
  if (size_t(s) < text.GetLength()) out = text.Mid(size_t(s), size_t(e - s + 1));
}

// With select, the control receives the focus after its text is written. Without it, the focus is
// meant to stay where it was, which takes the extra steps below.
void kx_dlg_set_item_text(CallBackBlock* host, int32_t dialog, int32_t item, const TXString& text, bool select) {
  if (item < 1 || !gSDK) return;
  if (select) {
    gSDK->SetControlText(dialog, item, text);
    gSDK->SetFocusOnControl(dialog, item);
    return;
  }
  // Must be read before the write, because the write itself may move the focus to the item.
  const int32_t before = JD_GetFocusItem(host, dialog);
  gSDK->SetControlText(dialog, item, text);
  // The focus goes back only if the write really took it to this item, and only to a control that
  // can hold it: one that is enabled and visible. If the item had the focus already, there is
  // nothing to restore.
  if (before >= 1 && before != item && gSDK->IsControlEnabled(dialog, before) &&
      gSDK->IsControlVisible(dialog, before) && gSDK->GetFocusedControl(dialog) == item)
    gSDK->MoveFocusToControl(dialog, before);
}

void kx_dlg_select_item_text(CallBackBlock* host, int32_t dialog, int32_t item, bool select) {
  if (dialog < 1 || item < 1 || !gSDK) return;
  if (select) {
    gSDK->SetFocusOnControl(dialog, item);
    return;
  }
  // Without select, the control's own text is read and written back unchanged through
  // kx_dlg_set_item_text, which also returns the focus should the write take it.
  TXString text;
  kx_dlg_get_item_text(host, dialog, item, text);
  kx_dlg_set_item_text(host, dialog, item, text, false);
}

// ---- numbers ----

double kx_parse_plain_number(const TXString& in) {
  TXString t = in;
  t.Trim();
  // An empty or blank text is undefined whatever the preference says; only texts with some content
  // reach the digit test.
  if (t.IsEmpty()) return kKXUndefined;
  // The host's preference 164 decides whether a text without any digit is
  // no number; otherwise it reads as atof reads it.
  if (!kx_preference_164_off() && !HasDigit(t)) return kKXUndefined;
  // Done on the local copy, since atof needs a point as the decimal separator to read the
  // fraction.
  kx_comma_to_point(t);
  // atof stops at the first character it cannot use and reports no error: "12abc" gives 12. With
  // the digit test switched off, "abc" gives 0 and not kKXUndefined.
  return std::atof(t.GetStdString().c_str());
}

// Splits at the first blank. Both outputs are always written, even when the result is false, so a
// caller can still see which half was unreadable.
bool kx_parse_two_numbers(const TXString& text, double& first, double& second) {
  first = kKXUndefined;
  second = kKXUndefined;
  TXString t = text;
  // Trimming comes before the search, otherwise a leading blank would be taken for the separator.
  t.Trim();
  const int64_t blank = t.Find(u' ');
  // A single number is the second one, with 0 as the first: "5" gives 0 and 5, "3 5" gives 3 and
  // 5. An empty text leaves second undefined and so returns false.
  if (blank < 0) {
    first = 0;
    second = kx_parse_plain_number(t);
  } else {
    first = kx_parse_plain_number(t.Left(size_t(blank)));
    // Further blanks between the numbers do no harm, as kx_parse_plain_number trims its input: "3
    // 5" still gives 3 and 5.
    second = kx_parse_plain_number(t.Mid(size_t(blank + 1)));
  }
  return !Undefined(first) && !Undefined(second);
}

// Tries the host's parser first, then a fraction with an optional whole part, and last the plain
// reading. kKXUndefined comes back for an empty text or when the plain reading finds no number.
double kx_parse_real_text(const TXString& in) {
  TXString t = in;
  kx_trim_blanks(t);
  if (t.IsEmpty()) return kKXUndefined;
  double parsed = 0;
  if (gSDK && gSDK->ParseNumber(0, t, parsed)) return parsed;
  const int64_t slash = t.Find(u'/');
  if (slash <= 1) return kx_parse_plain_number(t);
  TXString before = t.Left(size_t(slash));
  before.Trim();
  const TXString after = t.Mid(size_t(slash + 1));
  double whole = 0, numerator = kKXUndefined;
  // A blank before the slash separates a whole part from the numerator. "1 1/2" splits into "1 1"
  // and "2", then into whole 1 and numerator 1, and yields 1 + 1 / 2 = 1.5.
  const int64_t blank = before.Find(u' ');
  if (blank >= 0) {
    whole = kx_parse_plain_number(before.Left(size_t(blank)));
    numerator = kx_parse_plain_number(before.Mid(size_t(blank + 1)));
    // An unreadable whole part spoils the numerator on purpose, so that the sum below is skipped
    // and kKXUndefined never enters it.
    if (Undefined(whole)) numerator = kKXUndefined;
  } else {
    numerator = kx_parse_plain_number(before);
  }
  const double denominator = kx_parse_plain_number(after);
  if (!Undefined(numerator) && !Undefined(denominator) && std::fabs(denominator) > 1e-10)
    return whole + numerator / denominator;
  // Also the way out for a zero or unreadable denominator: "10/0" is not divided but read by atof
  // up to the slash, giving 10.
  return kx_parse_plain_number(t);
}

// Stricter than the real-number getter: apart from expressions, only digits with an optional
// leading minus count. "12 mm", "+5" and "1.5" all give kKXUndefinedInt, not a partly read number.
int32_t kx_dlg_get_item_int(CallBackBlock* host, int32_t dialog, int32_t item) {
  TXString t;
  kx_dlg_get_item_text(host, dialog, item, t);
  if (t.IsEmpty()) return kKXUndefinedInt;
  double parsed = 0;
  // Expressions go to the host and the result is rounded. A comma or a point keeps the text out of
  // this branch, so a decimal number is refused further down and not silently rounded to an
  // integer.
  if (kx_is_expression(t) && t.Find(u',') < 0 && t.Find(u'.') < 0 && gSDK && gSDK->ParseNumber(0, t, parsed))
    return kx_round(parsed);
  t.Trim();
  if (t.IsEmpty()) return kKXUndefinedInt;
  int64_t v = 0;
  bool negative = false;
  for (size_t i = 0; i < t.GetLength(); ++i) {
    const char16_t c = t.GetAt(i);
    // A minus is accepted only as the first character; anywhere else it falls through to the digit
    // test and makes the text undefined.
    if (c == u'-' && i == 0) {
      negative = true;
      continue;
    }
    if (c < u'0' || c > u'9') return kKXUndefinedInt;
    // The range test after each digit keeps v at 2147483647 or less, so the next multiplication
    // cannot overflow 64 bits. It looks at the magnitude before the sign is applied, which means
    // -2147483648 is refused too.
    v = v * 10 + (c - u'0');
    // Digits past the 32-bit range would wrap into another number.
    if (v > 2147483647) return kKXUndefinedInt;
  }
  // A lone minus passes the loop without any digit and would otherwise read as 0.
  if (negative && t.GetLength() == 1) return kKXUndefinedInt;
  return int32_t(negative ? -v : v);
}

void kx_dlg_set_item_int(CallBackBlock* host, int32_t dialog, int32_t item, int32_t value, bool select) {
  // Undefined is shown as an empty field, which kx_dlg_get_item_int reads back as kKXUndefinedInt,
  // so the mark survives a round trip.
  kx_dlg_set_item_text(host, dialog, item, value == kKXUndefinedInt ? Placeholder() : TXString::FromInt64(value),
                       select);
}

double kx_dlg_get_item_real(CallBackBlock* host, int32_t dialog, int32_t item) {
  TXString t;
  kx_dlg_get_item_text(host, dialog, item, t);
  return kx_parse_real_text(t);
}

// Writes straight to the control and does not restore the focus itself. The dialog's member does
// that around this call with push_focus and pop_focus.
void kx_dlg_set_item_real(CallBackBlock*, int32_t dialog, int32_t item, const double& value, bool select,
                          int16_t decimals) {
  if (item < 1 || !gSDK) return;
  if (Undefined(value)) {
    gSDK->SetControlText(dialog, item, Placeholder());
    if (select) gSDK->SetFocusOnControl(dialog, item);
    return;
  }
  double v = value;
  // A negative rounding remainder such as -1e-14 would be printed with a minus in front of nothing
  // but zeros; turning its sign avoids that.
  if (v < 0 && v > -1e-13) v = -v;
  // Decimals from 0 to 11 are used as given. Any other value, including -1, means 12 places.
  const int places = decimals >= 0 && decimals <= 11 ? decimals : 12;
  // Large enough for any finite double in this notation: at most 309 digits before the point, plus
  // a sign, the point and 12 decimals.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", places, v);
  TXString text(buffer);
  // With 0 places no point is printed, so there is nothing to replace. Otherwise it is exchanged
  // for the separator kx_get_decimal_separator reports, with the point as the preset.
  const int64_t point = text.ReverseFind(u'.');
  if (point >= 0) {
    char16_t separator = u'.';
    kx_get_decimal_separator(separator);
    text.SetAt(size_t(point), separator);
  }
  gSDK->SetControlText(dialog, item, text);
  if (select) gSDK->SetFocusOnControl(dialog, item);
}

bool kx_dlg_get_item_bool(CallBackBlock* host, int32_t dialog, int32_t item) {
  if (item < 1) return false;
  return gSDK && gSDK->GetControlBool(dialog, item);
}

void kx_dlg_set_item_bool(CallBackBlock* host, int32_t dialog, int32_t item, bool value) {
  if (item < 1) return;
  // The state is read first, so a control that already shows the value is not written again.
  if (gSDK && kx_dlg_get_item_bool(host, dialog, item) != value) gSDK->SetControlBool(dialog, item, value);
}

// Walks the selected choices upwards, jumping from one to the next, until it meets or passes the
// index. With 1 and 4 selected and index 3 asked for, it visits 1, then 4, and stops there with
// false.
bool kx_dlg_is_choice_selected(CallBackBlock* host, int32_t dialog, int32_t item, int32_t index) {
  if (!host || dialog < 1 || item < 1 || index < 0 || !gSDK) return false;
  int16_t count = 0;
  gSDK->CountChoices(dialog, item, count);
  for (int16_t at = 0; at < count;) {
    // Reset in every round, so a search that finds nothing leaves -1 and ends the walk.
    int16_t next = -1;
    JD_GetNextSelectedChoiceIndex(host, dialog, item, at, &next);
    if (next < 0 || next >= count) return false;
    if (next == index) return true;
    if (next > index) return false;
    // The next search starts behind the choice just found; starting on it again would return the
    // same one forever.
    at = int16_t(next + 1);
  }
  return false;
}

// ---- lengths ----

double kx_dlg_get_item_dimension(CallBackBlock* host, int32_t dialog, int32_t item) {
  TXString t;
  kx_dlg_get_item_text(host, dialog, item, t);
  if (t.IsEmpty()) return kKXUndefined;
  TXString trimmed = t;
  trimmed.Trim();
  if (trimmed.IsEmpty()) return kKXUndefined;
  double mm = 0;
  // Expressions take their own parser and never come to the digit test below. If that parser
  // refuses the text, there is no second try with the host's ParseDimension.
  if (kx_is_expression(t)) {
    if (kx_parse_dimension_raw(host, t, mm)) return mm;
    return kKXUndefined;
  }
  if (!kx_preference_164_off() && !HasDigit(t)) return kKXUndefined;
  if (!gSDK || !gSDK->ParseDimension(t, mm)) return kKXUndefined;
  return mm;
}

void kx_dlg_set_item_dimension(CallBackBlock* host, int32_t dialog, int32_t item, const double& mm, bool select) {
  TXString text;
  // An undefined length leaves text empty, so the field is cleared and reads back as undefined.
  if (!Undefined(mm) && gSDK) gSDK->FormatDimension(mm, text);
  kx_dlg_set_item_text(host, dialog, item, text, select);
}

void kx_dlg_set_item_dimension(CallBackBlock* host, int32_t dialog, int32_t item, const double& mm, bool select,
                               int16_t decimals) {
  // A negative count means no wish for particular decimals, and the overload above formats the
  // length through the host.
  if (decimals < 0) {
    kx_dlg_set_item_dimension(host, dialog, item, mm, select);
    return;
  }
  TXString text;
  if (!Undefined(mm) && gSDK) {
    // The decimals are set on a local units object after it has been loaded from the document;
    // loading afterwards could replace them.
    kxunit units;
    units.load_document_units(host);
    units.set_setting169(decimals);
    units.format_dimension(mm, text);
  }
  kx_dlg_set_item_text(host, dialog, item, text, select);
}

double kx_dlg_get_item_metres(CallBackBlock* host, int32_t dialog, int32_t item) {
  TXString t;
  kx_dlg_get_item_text(host, dialog, item, t);
  double m = 0;
  if (t.IsEmpty() || !kx_parse_dimension(host, t, m)) return kKXUndefined;
  return m;
}

double kx_dlg_get_item_millimetres(CallBackBlock* host, int32_t dialog, int32_t item) {
  TXString t;
  kx_dlg_get_item_text(host, dialog, item, t);
  double mm = 0;
  // The value is tested as well as the parser's result, since a successful parse may still deliver
  // the undefined mark.
  if (t.IsEmpty() || !kx_parse_dimension_raw(host, t, mm) || Undefined(mm)) return kKXUndefined;
  return mm;
}

// ---- the dialog's members ----

void kx_lm_dlg::get_item_text(int32_t item, TXString& out) { kx_dlg_get_item_text(m_host, m_dialog_id, item, out); }

// The pattern of the member setters here: the item is checked before anything is saved, and
// push_focus and pop_focus hang on the same condition, so they always pair. The guard is declared
// first and therefore still covers pop_focus.
void kx_lm_dlg::set_item_text(int32_t item, const TXString& text, bool select) {
  if (item < 1) return;
  EventGuard guard(*this);
  if (!select) push_focus();
  kx_dlg_set_item_text(m_host, m_dialog_id, item, text, select);
  if (!select) pop_focus();
}

void kx_lm_dlg::select_item_text(int32_t item, bool select) {
  EventGuard guard(*this);
  kx_dlg_select_item_text(m_host, m_dialog_id, item, select);
}

int32_t kx_lm_dlg::get_item_int(int32_t item) { return kx_dlg_get_item_int(m_host, m_dialog_id, item); }

void kx_lm_dlg::set_item_int(int32_t item, int32_t value, bool select) {
  if (item < 1) return;
  EventGuard guard(*this);
  if (!select) push_focus();
  kx_dlg_set_item_int(m_host, m_dialog_id, item, value, select);
  if (!select) pop_focus();
}

double kx_lm_dlg::get_item_real(int32_t item) { return kx_dlg_get_item_real(m_host, m_dialog_id, item); }

void kx_lm_dlg::set_item_real(int32_t item, const double& value, bool select, int16_t decimals) {
  if (item < 1) return;
  EventGuard guard(*this);
  if (!select) push_focus();
  kx_dlg_set_item_real(m_host, m_dialog_id, item, value, select, decimals);
  if (!select) pop_focus();
}

bool kx_lm_dlg::get_item_bool(int32_t item) { return kx_dlg_get_item_bool(m_host, m_dialog_id, item); }

void kx_lm_dlg::set_item_bool(int32_t item, bool value) {
  EventGuard guard(*this);
  kx_dlg_set_item_bool(m_host, m_dialog_id, item, value);
}

double kx_lm_dlg::get_item_length(int32_t item) { return kx_dlg_get_item_dimension(m_host, m_dialog_id, item); }

// Changes only the shown text and leaves the exact-length cache alone. A later exact_read compares
// the texts and parses the field anew if this write made them differ.
void kx_lm_dlg::set_item_length(int32_t item, double mm, bool select) {
  if (item < 1) return;
  EventGuard guard(*this);
  kx_dlg_set_item_dimension(m_host, m_dialog_id, item, mm, select);
}

void kx_lm_dlg::set_item_length(int32_t item, double mm, bool select, int16_t decimals) {
  if (item < 1) return;
  EventGuard guard(*this);
  kx_dlg_set_item_dimension(m_host, m_dialog_id, item, mm, select, decimals);
}

// Hands out the cache entry of an item; the dialog keeps ownership. Table and entries are
// allocated on first need. Items outside 1 to kKXCachedItems - 1 have no entry even with create
// set, so every caller must test for null.
kx_dimension_entry* kx_lm_dlg::dimension_entry(int32_t item, bool create) {
  if (item < 1 || item >= kKXCachedItems) return nullptr;
  if (!m_dimensions) {
    if (!create) return nullptr;
    m_dimensions = std::make_unique<std::array<std::unique_ptr<kx_dimension_entry>, kKXCachedItems>>();
  }
  auto& slot = (*m_dimensions)[size_t(item)];
  if (!slot && create) slot = std::make_unique<kx_dimension_entry>();
  return slot.get();
}

// Returns the stored value as long as the control still shows the text recorded with it, and
// parses only after a change. This keeps the digits that display rounding drops: if 1.23456 m is
// shown as 1.235 m, an untouched field still gives 1.23456.
double kx_lm_dlg::exact_read(int32_t item, int32_t kind) {
  TXString now;
  if (kx_dimension_entry* e = dimension_entry(item, false)) {
    get_item_text(item, now);
    if (now.Equal(e->text)) return e->value;
  }
  const double value = kind == 1 ? kx_dlg_get_item_metres(m_host, m_dialog_id, item)
                                 : kx_dlg_get_item_millimetres(m_host, m_dialog_id, item);
  // The outcome is recorded together with the text it came from, undefined results included, so an
  // unreadable entry is not parsed again until its text changes.
  get_item_text(item, now);
  if (kx_dimension_entry* e = dimension_entry(item, true)) {
    e->kind = kind;
    e->value = value;
    e->text = now;
  }
  return value;
}

void kx_lm_dlg::exact_write(int32_t item, double value, int32_t kind, bool select) {
  if (item < 1) return;
  EventGuard guard(*this);
  if (!select) push_focus();
  TXString text;
  // FormatDimension takes millimetres, so kind 1, which is in metres, is scaled for the display
  // only; the entry below keeps the value unscaled and unrounded.
  if (!Undefined(value) && gSDK) gSDK->FormatDimension(kind == 1 ? kx_scale_by_1000(value) : value, text);
  kx_dlg_set_item_text(m_host, m_dialog_id, item, text, select);
  if (kx_dimension_entry* e = dimension_entry(item, true)) {
    e->kind = kind;
    e->value = value;
    // The formatted text is stored, not one read back. Should the control show it differently, the
    // next exact_read finds a mismatch and parses the field.
    e->text = text;
  }
  if (!select) pop_focus();
}

double kx_lm_dlg::get_item_dimension(int32_t item) { return exact_read(item, 1); }
void kx_lm_dlg::set_item_dimension(int32_t item, double metres, bool select) { exact_write(item, metres, 1, select); }
double kx_lm_dlg::get_item_dimension_mm(int32_t item) { return exact_read(item, 2); }
void kx_lm_dlg::set_item_dimension_mm(int32_t item, double mm, bool select) { exact_write(item, mm, 2, select); }

// For setters whose text is formatted inside a free function and so unknown here: the text is read
// back from the control. It must run after the write, or the new value would be tied to the old
// text.
void kx_lm_dlg::store_shown_dimension(int32_t item, double value, int32_t kind) {
  TXString shown;
  get_item_text(item, shown);
  if (kx_dimension_entry* e = dimension_entry(item, true)) {
    e->kind = kind;
    e->value = value;
    e->text = shown;
  }
}

// The coordinate form is written through KXXCoord, yet recorded in the cache like the ordinary
// form, so get_item_dimension returns the exact metres for both.
void kx_lm_dlg::set_item_dimension(int32_t item, double metres, bool select, bool coordinateForm) {
  if (!coordinateForm) return set_item_dimension(item, metres, select);
  if (item < 1) return;
  EventGuard guard(*this);
  if (!select) push_focus();
  kx_dlg_set_item_metres(m_host, m_dialog_id, item, metres, select, true);
  if (!select) pop_focus();
  store_shown_dimension(item, metres, 1);
}

void kx_lm_dlg::set_item_dimension_mm(int32_t item, double mm, bool select, bool documentForm) {
  if (!documentForm) return set_item_dimension_mm(item, mm, select);
  if (item < 1) return;
  EventGuard guard(*this);
  if (!select) push_focus();
  kx_dlg_set_item_millimetres(m_host, m_dialog_id, item, mm, select, true);
  if (!select) pop_focus();
  store_shown_dimension(item, mm, 2);
}

// Unlike get_item_text, this leaves out as it was when the item is invalid or has no edit control.
void kx_lm_dlg::get_edit_text(int32_t item, TXString& out) {
  if (item < 1) return;
  if (YDFC::YDUI::YDEditTextCtrl* edit = GetEditTextCtrlByID(item)) out = edit->GetEditText();
}

void kx_lm_dlg::set_edit_text(int32_t item, const TXString& text, bool select) {
  if (item < 1) return;
  EventGuard guard(*this);
  YDFC::YDUI::YDEditTextCtrl* edit = GetEditTextCtrlByID(item);
  // Has to come before push_focus; returning after it would leave a saved focus without its
  // pop_focus.
  if (!edit) return;
  if (!select) push_focus();
  edit->SetEditText(text);
  if (!select) pop_focus();
  if (select && gSDK) gSDK->SetFocusOnControl(m_dialog_id, item);
}

void kx_lm_dlg::get_selected_text(int32_t item, TXString& out) {
  kx_dlg_get_selected_text(m_host, m_dialog_id, item, out);
}

void kx_lm_dlg::insert_text(int32_t item, const TXString& text, bool select, int16_t first, int32_t last) {
  if (item < 1) return;
  EventGuard guard(*this);
  // Only the low 16 bits of last reach the host.
  int16_t end = int16_t(last);
  // A negative end is replaced by the length of the inserted text. Because of the cut to 16 bits,
  // a last of 65535 arrives as -1 and counts as negative too.
  if (end < 0) end = int16_t(text.GetLength());
  if (!select) push_focus();
  kx_dlg_insert_text(m_host, m_dialog_id, item, text, select, first, end);
  if (!select) pop_focus();
}

void kx_lm_dlg::copy_item_text(int32_t from, int32_t to) {
  if (from < 1 || to < 1) return;
  TXString text;
  get_item_text(from, text);
  set_item_text(to, text, false);
}

double kx_lm_dlg::get_item_number(int32_t item) { return kx_dlg_get_item_number(m_host, m_dialog_id, item); }

void kx_lm_dlg::set_item_number(int32_t item, const double& value, bool select) {
  if (item < 1) return;
  EventGuard guard(*this);
  if (!select) push_focus();
  kx_dlg_set_item_number(m_host, m_dialog_id, item, value, select);
  if (!select) pop_focus();
}

bool kx_lm_dlg::is_choice_selected(int32_t item, int32_t index) {
  return kx_dlg_is_choice_selected(m_host, m_dialog_id, item, index);
}

KXXCoord& kx_lm_dlg::get_item_coord(KXXCoord& out, int32_t item) {
  kx_dlg_get_item_coord(out, m_host, m_dialog_id, item);
  return out;
}

void kx_lm_dlg::set_item_coord(int32_t item, const KXXCoord& value, bool select) {
  if (item < 1) return;
  EventGuard guard(*this);
  if (!select) push_focus();
  kx_dlg_set_item_coord(m_host, m_dialog_id, item, value, select);
  if (!select) pop_focus();
}

// Looks up without creating anything, so asking for a record never makes one. On false, out is
// left untouched.
bool kx_lm_dlg::get_dimension_record(int32_t item, kx_dimension_entry& out) const {
  if (item < 1 || item >= kKXCachedItems || !m_dimensions || !(*m_dimensions)[size_t(item)]) return false;
  out = *(*m_dimensions)[size_t(item)];
  return true;
}

// Without a record the caller gets a default-constructed entry; use the overload above to tell the
// two cases apart.
kx_dimension_entry kx_lm_dlg::get_dimension_record(int32_t item) const {
  kx_dimension_entry out;
  get_dimension_record(item, out);
  return out;
}

// Fails only for items outside the cache range. The record's text decides whether it is used:
// exact_read returns its value only while the control shows that very text.
bool kx_lm_dlg::set_dimension_record(int32_t item, const kx_dimension_entry& record) {
  kx_dimension_entry* e = dimension_entry(item, true);
  if (!e) return false;
  *e = record;
  return true;
}

// Takes the text now shown as the known one and keeps the stored value. From then on exact_read
// returns that value again, and dimension_text_changed reports false, although the text had
// changed.
void kx_lm_dlg::refresh_dimension_text(int32_t item) {
  kx_dimension_entry* e = dimension_entry(item, false);
  if (!e) return;
  TXString now;
  get_item_text(item, now);
  if (!now.Equal(e->text)) e->text = now;
}

void kx_lm_dlg::refresh_dimension_texts() {
  if (!m_dimensions) return;
  for (int32_t item = 1; item < kKXCachedItems; ++item)
    if ((*m_dimensions)[size_t(item)]) refresh_dimension_text(item);
}

bool kx_lm_dlg::dimension_text_changed(int32_t item) {
  if (item < 1 || item >= kKXCachedItems) return false;
  TXString now;
  get_item_text(item, now);
  if (kx_dimension_entry* e = dimension_entry(item, false)) return !now.Equal(e->text);
  // With no record to compare against, any text at all counts as a change and an empty field does
  // not.
  return !now.IsEmpty();
}

double kx_lm_dlg::get_item_real_in_mode(int32_t item) {
  double v = get_item_real(item);
  // Mode 2 always means inches; mode 3 leaves the choice to preference 173. set_item_real_in_mode
  // uses the same condition, and the two must stay alike or a value would be converted in one
  // direction only.
  const bool inches = m_unit_mode == 2 || (m_unit_mode == 3 && !kx_get_preference_bool(m_host, 173));
  // The undefined mark is kept out of the conversion. In inches a shown 2 is returned as 50.8.
  if (!Undefined(v) && inches) v *= 25.4;
  return v;
}

void kx_lm_dlg::set_item_real_in_mode(int32_t item, const double& value, bool select) {
  const bool inches = m_unit_mode == 2 || (m_unit_mode == 3 && !kx_get_preference_bool(m_host, 173));
  if (!Undefined(value) && inches)
    set_item_real(item, value / 25.4, select, 2);
  else
    set_item_real(item, value, select, 1);
}

// The control's text names a detail level through its parameter marker:
// the level's name, or a note that the document's thresholds leave only
// one level to show.
void kx_lm_dlg::kx_detail_level_texts(int32_t item, int32_t level) {
  if (item < 1) return;
  const TXString table("RUZovededIzedodizu1/Strings/14544 kKXUniversalLibraryMiscStrings.ydstrings");
  TXString text, name;
  get_item_text(item, text);
  if (level == 3) {
    // Level 3 has a range of its own only if both thresholds are above 0; otherwise the note takes
    // the place of the name.
    if (kx_get_preference_real(m_host, 538) > 0 && kx_get_preference_real(m_host, 539) > 0)
      kx_detail_level_name(name, 3);
    else
      kx_get_string(m_host, name, table, TXString("medium_detail_level_only"));
  } else if (kx_get_preference_short(m_host, 540) < 1) {
    kx_get_string(m_host, name, table, TXString("high_detail_level_only"));
  } else {
    kx_detail_level_name(name, level);
  }
  // The control's current text serves as the template and is then overwritten by the filled-in
  // result.
  kx_insert_params(text, name);
  set_item_text(item, text, false);
}

// ---- coordinates, metres and inserted text ----

namespace {
bool UserOrigin(CallBackBlock* host, WorldPt& origin) { return JD_GetUserOrigin(host, &origin); }
}  // namespace

void kx_dlg_set_item_metres(CallBackBlock* host, int32_t dialog, int32_t item, double metres, bool select,
                            bool fullPrecision) {
  TXString text;
  if (!Undefined(metres)) {
    KXXCoord c;
    c.set_metres(metres);
    if (fullPrecision) {
      // Snapping has to precede formatting, since the text is made from the coordinate as it
      // stands at that moment.
      c.snap_integral();
      c.format(host, true, nullptr, text, true);
    } else {
      c.format(host, true, nullptr, text, false);
    }
  }
  kx_dlg_set_item_text(host, dialog, item, text, select);
}

void kx_dlg_set_item_millimetres(CallBackBlock* host, int32_t dialog, int32_t item, double mm, bool select,
                                 bool documentFormat) {
  // An undefined length goes this way in either form, because kx_dlg_set_item_dimension shows it
  // as an empty field and the conversion below would turn it into a number.
  if (documentFormat || Undefined(mm)) {
    kx_dlg_set_item_dimension(host, dialog, item, mm, select);
    return;
  }
  KXXCoord c;
  c.set_metres(mm / 1000);
  TXString text;
  c.format(host, true, nullptr, text, false);
  kx_dlg_set_item_text(host, dialog, item, text, select);
}

double kx_dlg_get_item_x_coordinate(CallBackBlock* host, int32_t dialog, int32_t item) {
  const double v = kx_dlg_get_item_dimension(host, dialog, item);
  WorldPt o;
  // The field shows a position relative to the user origin: 100 shown with an origin of 250 gives
  // 350. The order of the tests matters, as o is filled only by the UserOrigin call; if that
  // fails, the value is returned unshifted.
  return !Undefined(v) && UserOrigin(host, o) ? v + o.x : v;
}

double kx_dlg_get_item_y_coordinate(CallBackBlock* host, int32_t dialog, int32_t item) {
  const double v = kx_dlg_get_item_dimension(host, dialog, item);
  WorldPt o;
  return !Undefined(v) && UserOrigin(host, o) ? v + o.y : v;
}

void kx_dlg_set_item_x_coordinate(CallBackBlock* host, int32_t dialog, int32_t item, const double& value,
                                  bool select) {
  WorldPt o;
  // The reverse of the getter: 350 with an origin of 250 is shown as 100. An undefined value is
  // passed on unshifted, so the field becomes empty.
  const double shown = !Undefined(value) && UserOrigin(host, o) ? value - o.x : value;
  kx_dlg_set_item_dimension(host, dialog, item, shown, select);
}

void kx_dlg_set_item_y_coordinate(CallBackBlock* host, int32_t dialog, int32_t item, const double& value,
                                  bool select) {
  WorldPt o;
  const double shown = !Undefined(value) && UserOrigin(host, o) ? value - o.y : value;
  kx_dlg_set_item_dimension(host, dialog, item, shown, select);
}

void kx_dlg_get_item_coord(KXXCoord& out, CallBackBlock* host, int32_t dialog, int32_t item) {
  // Cleared before parsing, so nothing of the caller's earlier coordinate remains. The outcome of
  // the parsing is to be seen only in out.
  out.clear();
  TXString text;
  kx_dlg_get_item_text(host, dialog, item, text);
  out.set_from_text(host, text);
}

void kx_dlg_set_item_coord(CallBackBlock* host, int32_t dialog, int32_t item, const KXXCoord& value, bool select) {
  // A copy, because snapping changes the coordinate and the caller's value is const.
  KXXCoord c = value;
  c.snap_integral();
  TXString text;
  c.format(host, true, nullptr, text, true);
  kx_dlg_set_item_text(host, dialog, item, text, select);
}

void kx_dlg_insert_text(CallBackBlock* host, int32_t dialog, int32_t item, const TXString& text, bool select,
                        int16_t first, int16_t last) {
  if (item < 1 || !gSDK) return;
  int32_t s = 0, e = 0;
  gSDK->GetEditTextSelection(dialog, item, s, e);
  TXString now;
  kx_dlg_get_item_text(host, dialog, item, now);
  const size_t length = now.GetLength();
  // Brought into the range 0 to length, so a negative start inserts at the beginning and one past
  // the end appends.
  const size_t from = s < 0 ? 0 : std::min(size_t(s), length);
  TXString result = now.Left(from);
  result += text;
  // A selection s..e (both included) is replaced; an empty one inserts.
  const size_t after = s < e ? std::min(size_t(e) + 1, length) : from;
  result += now.Mid(after);
  gSDK->SetControlText(dialog, item, result);
  if (select) gSDK->SetEditTextSelection(dialog, item, first, last);
}
