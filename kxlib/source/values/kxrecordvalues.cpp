// Record values, their lists, their mapping to the host's record items and
// the defaults of a record format.
#include <cmath>
#include <cstdlib>

#include "RecordHandlers.h"
#include "kx/kxdebug.h"
#include "kx/kxgeom2d.h"
#include "kx/kxnumeric.h"
#include "kx/kxrecords.h"
#include "kx/kxstrings.h"

// The kind chooses the conversion to and from record items. A new type number also needs a place
// in db_wert::equals, in the text setter for object records, and under the upper limit of 22 in
// kx_db_wert_from_record_item.
kx_field_kind kx_field_kind_of(int32_t type) {
  switch (type) {
    case 1:
      return kx_field_kind::integer;
    case 2:
      return kx_field_kind::boolean;
    case 3:
    case 20:
    case 21:
    case 22:
      return kx_field_kind::real;
    case 4:
    case 8:
    case 9:
    case 14:
    case 16:
    case 18:
    case 19:
      return kx_field_kind::text;
    case 7:
    case 10:
    case 11:
      return kx_field_kind::dimension;
    case 17:
      return kx_field_kind::pair;
    default:
      return kx_field_kind::unsupported;
  }
}

// Narrower than the kinds above: types 20 to 22 are of the real kind but give false here.
bool kx_is_integer_or_real_field_type(int32_t type) { return type == 1 || type == 3; }
bool kx_is_dimension_field_type(int32_t type) { return type == 7 || type == 10 || type == 11; }

// --- db_wert -----------------------------------------------------------------

void db_wert::clear() {
  // Type -1 belongs to no kind, so a cleared value compares unequal to everything, itself
  // included. Note that it is active.
  m_type = -1;
  m_text.Clear();
  m_real = -1.0;
  m_truth = false;
  m_number = -1;
  m_active = true;
}

bool db_wert::equals(const db_wert* other) const {
  // Types must match before contents are compared. The active flag plays no part.
  if (!other || other->m_type != m_type) return false;
  switch (m_type) {
    case 1:
    case 3:
    case 7:
    case 10:
    case 11:
    case 20:
    case 21:
    case 22:
      return kx_is_equal(m_real, other->m_real);
    case 2:
      return m_truth == other->m_truth;
    case 4:
    case 8:
    case 9:
    case 14:
    case 16:
    // Pairs are compared through their text, not their two numbers, so code that changes the
    // numbers with set_pair must also keep the text current.
    case 17:
    case 18:
    case 19:
      return m_text.Equal(other->m_text);
    default:
      return false;
  }
}

void db_wert::set_real(double x) {
  m_real = x;
  // The truth value follows the number, so a later get_bool agrees with it. The text is left
  // alone.
  m_truth = !kx_is_zero(x);
}

void db_wert::set_short(int16_t s) {
  m_real = s;
  m_truth = !kx_is_zero(m_real);
}

void db_wert::set_pair(int32_t first, int32_t second) {
  // The second number lives in the real part and the first in m_number; get_pair relies on this
  // split.
  m_real = second;
  m_truth = second != 0;
  m_number = first;
}

void db_wert::set_text(const TXString& t) {
  m_text = t;
  // Works on a copy, so m_text keeps its commas. std::atof reads the leading number, so "12 m"
  // gives 12, and text without one gives 0. The truth value is not updated.
  TXString copy = t;
  kx_comma_to_point(copy);
  m_real = std::atof(copy.GetStdString().c_str());
}

void db_wert::set_text_or_clear(const TXString* t) {
  m_text.Clear();
  if (t) m_text = *t;
}

int16_t db_wert::get_short(int16_t& out) const {
  // -9876 marks an undefined number, so a caller has to test for it before calculating with the
  // result.
  out = kx_is_defined(m_real) ? int16_t(kx_round(m_real)) : int16_t(-9876);
  return out;
}

void db_wert::get_pair(int32_t& first, int32_t& second) const {
  // The real part decides for both numbers: if it is undefined, the first comes back as -9876 too,
  // even though m_number is set.
  if (kx_is_defined(m_real)) {
    second = kx_round(m_real);
    first = m_number;
  } else {
    first = second = -9876;
  }
}

// --- db_wert_arr -------------------------------------------------------------

void db_wert_arr::clear() {
  m_count = 0;
  m_items.clear();
}

bool db_wert_arr::set_size(int32_t n) {
  const int32_t old = m_count;
  // Shrinking to a count above zero changes m_count alone, so m_items may be longer than the list.
  // Loops must go by m_count, not by the vector's size.
  m_count = n < 0 ? 0 : n;
  if (m_count == 0) {
    m_items.clear();
    return true;
  }
  if (m_count > old) {
    // The array may hold items beyond an earlier, shrunk count: those are
    // replaced by fresh ones as well.
    m_items.resize(size_t(old));
    m_items.resize(size_t(m_count));
    // New slots are inactive until filled, so write_to_record does not overwrite fields with them.
    for (int32_t i = old; i < m_count; ++i) m_items[size_t(i)].set_active(false);
  }
  return true;
}

db_wert* db_wert_arr::get_item(int32_t index) { return in_range(index) ? &m_items[size_t(index)] : nullptr; }
const db_wert* db_wert_arr::get_item(int32_t index) const {
  return in_range(index) ? &m_items[size_t(index)] : nullptr;
}

bool db_wert_arr::get_copy(int32_t index, db_wert* out) const {
  if (!out || !in_range(index)) return false;
  *out = m_items[size_t(index)];
  return true;
}

bool db_wert_arr::set_item(int32_t index, const db_wert* value) {
  if (!value || index < 0) return false;
  // Grows the list as needed: setting index 4 in a list of 2 gives 5 items, with 2 and 3 inactive.
  if (index >= m_count) set_size(index + 1);
  m_items[size_t(index)] = *value;
  return true;
}

void db_wert_arr::set_item_flag(int16_t index, bool active) {
  if (in_range(index)) m_items[size_t(index)].set_active(active);
}

void db_wert_arr::set_real(int16_t index, double x) {
  // Unlike set_item, the setters by index never grow the list; an index outside it is ignored. The
  // slot's active flag does not change either, so one fresh from set_size still needs
  // set_item_flag before write_to_record will take it.
  if (in_range(index)) m_items[size_t(index)].set_real(x);
}
void db_wert_arr::set_short(int16_t index, int16_t s) {
  if (in_range(index)) m_items[size_t(index)].set_short(s);
}
void db_wert_arr::set_bool(int16_t index, bool b) {
  if (in_range(index)) m_items[size_t(index)].set_bool(b);
}
void db_wert_arr::set_text(int16_t index, const TXString& t) {
  if (in_range(index)) m_items[size_t(index)].set_text(t);
}
void db_wert_arr::set_pair(int16_t index, int32_t first, int32_t second) {
  if (in_range(index)) m_items[size_t(index)].set_pair(first, second);
}
void db_wert_arr::get_real(int16_t index, double& out) const {
  // An index outside the list leaves out untouched, here and in the getters below, so callers
  // should initialise it.
  if (in_range(index)) out = m_items[size_t(index)].get_real();
}
void db_wert_arr::get_short(int16_t index, int16_t& out) const {
  if (in_range(index)) m_items[size_t(index)].get_short(out);
}
void db_wert_arr::get_bool(int16_t index, bool& out) const {
  if (in_range(index)) out = m_items[size_t(index)].get_bool();
}
void db_wert_arr::get_text(int16_t index, TXString& out) const {
  if (in_range(index)) out = m_items[size_t(index)].get_text();
}
void db_wert_arr::get_pair(int16_t index, int32_t& first, int32_t& second) const {
  if (in_range(index)) m_items[size_t(index)].get_pair(first, second);
}

bool db_wert_arr::equals(const db_wert_arr* other) const {
  // Position matters, and so does each item's type: a list holding a cleared item is not even
  // equal to itself.
  if (!other || other->m_count != m_count) return false;
  for (int32_t i = 0; i < m_count; ++i)
    if (!m_items[size_t(i)].equals(&other->m_items[size_t(i)])) return false;
  return true;
}

namespace {

// Whether the handler is bound to the named format. The host's handler
// makes a missing format when it binds by name, so callers look the format
// up first: reading or writing defaults never creates one.
bool BoundTo(const TXString& name, TFormatHandler& handler) {
  TXString bound;
  handler.GetName(bound);
  return bound == name;
}

}  // namespace

bool db_wert_arr::get_defaults(CallBackBlock* cb, const TXString& format) {
  if (!kx_record_format_exists(cb, format)) {
    kx_debug_output(TXString("!!!!!!!!db_wert_arr::get_defaults: tformathandl failed ??\n"));
    return false;
  }
  TFormatHandler handler(format);
  if (!BoundTo(format, handler)) {
    kx_debug_output(TXString("!!!!!!!!db_wert_arr::get_defaults: tformathandl failed ??\n"));
    return false;
  }
  const int16_t fields = handler.GetNumFields();
  // Grows the list to the number of fields but never shortens it.
  if (fields > 0 && m_count < fields) set_size(fields);
  // The second bound protects the cast, as the handler takes field numbers of 16 bits.
  for (int32_t i = 1; i <= m_count && i <= INT16_MAX; ++i) {
    TRecordItem item(handler.GetFieldType(int16_t(i)), false, false);
    if (!handler.GetFieldDefault(int16_t(i), item)) continue;
    db_wert value;
    // An item whose default cannot be read or converted keeps its earlier value.
    if (kx_db_wert_from_record_item(cb, item, value)) m_items[size_t(i - 1)] = value;
  }
  return true;
}

bool db_wert_arr::set_defaults(CallBackBlock* cb, const TXString& format) const {
  if (!kx_record_format_exists(cb, format)) {
    kx_debug_output(TXString("!!!!!!db_wert_array::set_defaults: tformathandler failed ??\n"));
    return false;
  }
  TFormatHandler handler(format);
  if (!BoundTo(format, handler)) {
    kx_debug_output(TXString("!!!!!!db_wert_array::set_defaults: tformathandler failed ??\n"));
    return false;
  }
  const int16_t fields = handler.GetNumFields();
  for (int16_t i = 1; i <= fields; ++i) {
    int16_t type = handler.GetFieldType(i);
    // A field without a usable type is treated as type 4, which is of the text kind.
    TRecordItem item(type < 1 ? int16_t(4) : type, false, false);
    // Fields beyond the end of the list get the newly made item as their default. Inactive items
    // are converted like the others, as the flag is not consulted here.
    if (i - 1 < m_count) {
      bool changed = true;
      kx_db_wert_to_record_item(cb, handler, i, m_items[size_t(i - 1)], item, changed);
    }
    handler.SetFieldDefault(i, item);
  }
  return true;
}

// --- record items --------------------------------------------------------------

bool kx_db_wert_from_record_item(CallBackBlock*, const TRecordItem& item, db_wert& out) {
  const int32_t old = out.get_type();
  const int32_t type = item.GetFieldType();
  const kx_field_kind kind = kx_field_kind_of(type);
  if (type < 1 || type > 22 || kind == kx_field_kind::unsupported) {
    out.set_type(old);
    return false;
  }
  // Set before the value is read, so after a later failure out may already carry the new type and
  // text.
  out.set_type(type);
  TXString text;
  switch (kind) {
    case kx_field_kind::integer: {
      int32_t v = 0;
      // The formatted text is kept beside the number, so both are at hand without the record item.
      // A failure to format is not an error; a failure to read the number is.
      item.GetFormattedValue(text);
      out.set_text_only(text);
      if (!item.GetValue(v)) return false;
      out.set_real(v);
      return true;
    }
    case kx_field_kind::boolean: {
      bool v = false;
      item.GetFormattedValue(text);
      out.set_text_only(text);
      if (!item.GetValue(v)) return false;
      out.set_bool(v);
      return true;
    }
    case kx_field_kind::real: {
      double v = 0;
      item.GetFormattedValue(text);
      out.set_text_only(text);
      if (!item.GetValue(v)) return false;
      out.set_real(v);
      return true;
    }
    case kx_field_kind::pair: {
      int32_t a = 0, b = 0;
      item.GetFormattedValue(text);
      out.set_text_only(text);
      if (!item.GetPairValue(a, b)) return false;
      // Same order as in the SetPairValue call of the opposite conversion, so a pair survives
      // being read and written back.
      out.set_pair(a, b);
      return true;
    }
    case kx_field_kind::dimension: {
      double v = 0;
      // No text is fetched for dimensions; equals compares them by number.
      if (!item.GetValue(v)) return false;
      out.set_real_only(v);
      return true;
    }
    case kx_field_kind::text:
      if (!item.GetFormattedValue(text)) return false;
      out.set_text_only(text);
      return true;
    default:
      return false;
  }
}

bool kx_db_wert_to_record_item(CallBackBlock*, TFormatHandler& format, int16_t field, const db_wert& value,
                               TRecordItem& item, bool& changed) {
  // Stays true unless a branch proves the value equal, so in doubt the caller writes the field.
  changed = true;
  const int16_t type = item.GetFieldType();
  switch (kx_field_kind_of(type)) {
    case kx_field_kind::integer: {
      int32_t before = 0;
      const bool had = item.GetValue(before);
      int32_t next = 0;
      if (kx_is_defined(value.get_real())) {
        next = kx_round(value.get_real());
      } else {
        TRecordItem def(type, false, false);
        // An undefined number means "use the format's default". If that cannot be read either, the
        // item is left alone but changed remains true, so the same value is written back.
        if (!format.GetFieldDefault(field, def) || !def.GetValue(next)) return true;  // keeps its value
      }
      item.SetValue(next);
      changed = !had || next != before;
      return true;
    }
    case kx_field_kind::boolean: {
      bool before = false;
      const bool had = item.GetValue(before);
      item.SetValue(value.get_bool());
      changed = !had || before != value.get_bool();
      return true;
    }
    case kx_field_kind::real: {
      double before = 0;
      const bool had = item.GetValue(before);
      double next = value.get_real();
      if (!kx_is_defined(next)) {
        TRecordItem def(type, false, false);
        if (!format.GetFieldDefault(field, def) || !def.GetValue(next)) return true;
      }
      item.SetValue(next);
      changed = !had || !(next == before);  // NaN compares unequal: a change
      return true;
    }
    case kx_field_kind::text: {
      TXString before;
      const bool had = item.GetTextValue(before);
      item.SetTextValue(value.get_text());
      // An item whose old value could not be read counts as changed, even if the new text is
      // empty.
      changed = !had || !before.Equal(value.get_text());
      return true;
    }
    case kx_field_kind::dimension: {
      double before = 0;
      const bool had = item.GetValue(before);
      // Undefined becomes 0 here, not the format's default as for integers and reals.
      double next = kx_is_defined(value.get_real()) ? value.get_real() : 0.0;
      item.SetValue(next);
      changed = !had || !(next == before);
      return true;
    }
    case kx_field_kind::pair:
      // No comparison with the old pair takes place, so changed stays true and a pair is written
      // each time. The real part is cut to an integer, not rounded.
      item.SetPairValue(value.get_number(), int32_t(value.get_real()));
      return true;
    default:
      return false;
  }
}

bool kx_db_wert_arr_set_from_record_item(CallBackBlock* cb, db_wert_arr* list, int16_t field, const TRecordItem& item) {
  if (!list || field < 1) return false;
  db_wert value;
  if (!kx_db_wert_from_record_item(cb, item, value)) return false;
  // Field numbers start at 1 and the list at 0. set_item lengthens a list that is too short, and a
  // failed conversion above leaves it untouched.
  return list->set_item(field - 1, &value);
}

bool kx_db_wert_arr_put_into_record_item(CallBackBlock* cb, TFormatHandler* format, const db_wert_arr* list,
                                         int16_t field, TRecordItem& item, bool& changed) {
  changed = true;
  // Without a list, a format or a valid field number the result is true and the item stays
  // unchanged, whereas a field beyond the end of the list gives false.
  if (!list || field < 1 || !format) return true;
  const db_wert* value = list->get_item(field - 1);
  if (!value) return false;
  // The conversion works on a copy, so a failure leaves the caller's item as it was.
  TRecordItem copy(item);
  const bool ok = kx_db_wert_to_record_item(cb, *format, field, *value, copy, changed);
  if (ok) item = copy;
  return ok;
}
