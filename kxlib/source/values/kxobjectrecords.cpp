// Record formats and the records attached to objects: look-ups, links, whole
// records, single fields, the placeholder format and the list of the formats
// an object carries.
#include <utility>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "kx/kxcompare.h"
#include "kx/kxnumeric.h"
#include "kx/kxrecords.h"
#include "kx/kxvalueformat.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace {

// Type 0 stands for a null handle or an absent SDK, so callers can compare types without testing
// either first.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : int16_t(0); }

TXString FormatName(KDObjectHandle format) {
  TXString name;
  if (format) TFormatHandler(format).GetName(name);
  return name;
}

// The format of a record: its definition.
KDObjectHandle FormatOfRecord(CallBackBlock* cb, KDObjectHandle record) {
  return record ? JD_GetDefinition(cb, record) : nullptr;
}

// The field number (1-based) of a field of the named format, 0 when either
// is missing.
int16_t FieldNumber(CallBackBlock* cb, const TXString& format, const TXString& field) {
  // The look-up gives a 0-based index with -1 for failure, while the handlers count fields from 1.
  // Index 0 becomes field 1 and -1 becomes 0.
  int16_t count = 0;
  int16_t index = kx_record_field_index(cb, format, field, count);
  return index < 0 ? int16_t(0) : int16_t(index + 1);
}

// Error 55 of the file messages for a null object handle.
kxerror NullObjectError(const char* routine) {
  kxerror error;
  error.set(kKXFileErrors, 55);
  error.add_param(routine);
  error.add_param("h");
  error.add_param("NULL");
  return error;
}

}  // namespace

// --- look-ups ------------------------------------------------------------------

bool kx_names_equal(const TXString& a, const TXString& b) { return a == b; }

KDObjectHandle kx_find_record_format(CallBackBlock*, const TXString& name) {
  if (!gSDK || name.IsEmpty()) return nullptr;
  KDObjectHandle h = gSDK->GetNamedObject(name);
  // Names are looked up among objects of other types too, so an object that merely bears the name
  // must not pass as a format.
  return TypeOf(h) == kKXRecordFormatType ? h : nullptr;
}

bool kx_record_format_exists(CallBackBlock* cb, const TXString& name) {
  KDObjectHandle h = kx_find_record_format(cb, name);
  // Reads the name back and compares it, so a hit under a different spelling does not count as
  // existing.
  return h && FormatName(h) == name;
}

bool kx_record_format_has_field(CallBackBlock* cb, const TXString& format, const TXString& field, bool& formatFound,
                                bool& fieldFound) {
  formatFound = fieldFound = false;
  KDObjectHandle f = kx_find_record_format(cb, format);
  if (!f) return false;
  formatFound = true;
  // An empty field name asks about the format alone: the result is true while fieldFound stays
  // false. Callers that need a real field must test fieldFound as well.
  if (field.IsEmpty()) return true;
  TFormatHandler handler(f);
  const int16_t n = handler.GetNumFields();
  for (int16_t i = 1; i <= n; ++i) {
    TXString name;
    if (handler.GetFieldName(i, name) && name == field) {
      fieldFound = true;
      return true;
    }
  }
  return false;
}

int16_t kx_record_field_index(CallBackBlock* cb, const TXString& format, const TXString& field, int16_t& fieldCount) {
  // fieldCount tells two failures apart: it stays -1 when the format is absent, and holds the real
  // count when just the field is absent. The result is -1 in both cases.
  fieldCount = -1;
  KDObjectHandle f = kx_find_record_format(cb, format);
  if (!f) return -1;
  TFormatHandler handler(f);
  fieldCount = handler.GetNumFields();
  for (int16_t i = 1; i <= fieldCount; ++i) {
    TXString name;
    if (handler.GetFieldName(i, name) && name == field) return int16_t(i - 1);
  }
  return -1;
}

int16_t kx_record_field_type(CallBackBlock* cb, const TXString& format, const TXString& field) {
  const int16_t number = FieldNumber(cb, format, field);
  // Stops before the handler is built, so the look-up below cannot come back null for an absent
  // format.
  if (number < 1) return -1;
  return TFormatHandler(kx_find_record_format(cb, format)).GetFieldType(number);
}

bool kx_format_has_field(const TFormatBase* format, const TXString& field) {
  return format && format->GetFieldIndex(field) > 0;
}

KDObjectHandle kx_find_object_record(CallBackBlock* cb, KDObjectHandle object, const TXString& format) {
  if (!object || !gSDK || format.IsEmpty()) return nullptr;
  for (KDObjectHandle h = gSDK->FindAuxObjectOfType(object, kKXRecordType); h; h = gSDK->GetNextObject(h)) {
    // GetNextObject steps to the next neighbour whatever its type, so each object in the chain is
    // tested again. The first record whose definition has the wanted name wins.
    if (TypeOf(h) != kKXRecordType) continue;
    if (FormatName(FormatOfRecord(cb, h)) == format) return h;
  }
  return nullptr;
}

bool kx_object_has_record(CallBackBlock* cb, KDObjectHandle object, const TXString& format) {
  return kx_find_object_record(cb, object, format) != nullptr;
}

bool kx_object_record_has_field(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                                const TXString& field) {
  if (!kx_object_has_record(cb, object, format)) return false;
  bool formatFound = false, fieldFound = false;
  // The format's definition is asked for the field, not the record itself. The extra fieldFound
  // test turns an empty field name into false.
  return kx_record_format_has_field(cb, format, field, formatFound, fieldFound) && fieldFound;
}

bool kx_object_has_other_aux(CallBackBlock* cb, KDObjectHandle object) {
  if (!object) return false;
  for (KDObjectHandle h = JD_FirstAuxObject(cb, object); h; h = JD_NextObject(cb, h))
    if (TypeOf(h) != kKXRecordType) return true;
  return false;
}

KDObjectHandle kx_find_drawing_header_object() {
  if (!gSDK) return nullptr;
  KDObjectHandle header = gSDK->GetDrawingHeader();
  return header ? gSDK->FindAuxObjectOfType(header, 57) : nullptr;
}

// --- links -------------------------------------------------------------------

kxerror objekt_mit_datenbank_verknuepfen(CallBackBlock* cb, KDObjectHandle object, const TXString& format) {
  kxerror error;
  if (!object) return NullObjectError("objekt_mit_datenbank_verknuepfen");
  // Binding a TFormatHandler by name would create an absent format, so existence has to be settled
  // before the handler is used further down.
  if (!kx_record_format_exists(cb, format)) {
    error.set(kKXErrors, 25);
    error.add_param(format);
    return error;
  }
  // Linking twice is no error: the existing record stays with its values and no second one is
  // attached.
  if (kx_object_has_record(cb, object, format)) return error;
  if (!TFormatHandler(format).AttachToObject(object)) {
    error.set(kKXErrors, 26);
    error.add_param(format);
  }
  return error;
}

kxerror objekt_verknuepfung_mit_datenbank_loesen(CallBackBlock* cb, KDObjectHandle object, const TXString& format) {
  kxerror error;
  if (!object) return NullObjectError("objekt_verknuepfung_mit_datenbank_loesen");
  // An unknown format or an object without the record counts as already detached and gives an
  // empty error. The existence test also keeps the handler from creating the format just to detach
  // it.
  if (kx_record_format_exists(cb, format) && kx_object_has_record(cb, object, format))
    TFormatHandler(format).DetachFromObject(object);
  return error;
}

// --- whole records -------------------------------------------------------------

// The railing's, grade's and plant's account (get_from_record_format) has
// this fail, with the log line "!!!!!!Datenbank hat zu viele Felder", when
// the record has more fields than the list can take. The two texts differ:
// the record routines define the list as resized to the record's field
// count, so it always takes them all, and that holds. The hyperlink's
// account names this get_from_record_format as well, and write_to_record
// write_flagged_to_object.
bool db_wert_arr::read_from_record(CallBackBlock* cb, KDObjectHandle record, db_wert_arr* list) {
  if (!list) return false;
  // Emptied before the record is looked at, so a caller never finds values of an earlier record
  // after a failure.
  list->set_size(0);
  if (!record) return false;
  TRecordHandler handler(record);
  const int16_t fields = handler.GetNumFields();
  // Growing from zero gives one inactive item per field. Field i belongs to item i - 1, here and
  // in write_to_record.
  list->set_size(fields);
  for (int16_t i = 1; i <= fields; ++i) {
    TRecordItem item(handler.GetFieldType(i), false, false);
    // A field that cannot be read keeps its inactive item and the loop goes on. A readable field
    // of an unsupported type instead ends the whole read with false, leaving the items before it
    // filled.
    if (!handler.GetFieldValue(i, item)) continue;
    db_wert value;
    if (!kx_db_wert_from_record_item(cb, item, value)) return false;
    list->set_item(i - 1, &value);
  }
  return true;
}

bool kx_read_object_record(CallBackBlock* cb, KDObjectHandle object, const TXString& format, db_wert_arr* list) {
  if (!list) return false;
  list->set_size(0);
  // This look-up also covers a null object and an empty format name; both give null and so an
  // empty list.
  KDObjectHandle record = kx_find_object_record(cb, object, format);
  if (!record) return false;
  return db_wert_arr::read_from_record(cb, record, list);
}

bool db_wert_arr::write_to_record(CallBackBlock* cb, KDObjectHandle record, const db_wert_arr* list) {
  if (!list || !record) return false;
  KDObjectHandle format = FormatOfRecord(cb, record);
  if (!format) return false;
  TFormatHandler formatHandler(format);
  TRecordHandler handler(record);
  // The format, not the list, sets the number of fields, so surplus items in a longer list are
  // ignored.
  const int16_t fields = formatHandler.GetNumFields();
  for (int16_t i = 1; i <= fields; ++i) {
    db_wert value;
    if (const db_wert* item = list->get_item(i - 1)) value = *item;
    // Inactive items mean "leave this field alone". That is how fields that could not be read
    // survive a read followed by a write.
    if (!value.is_active()) continue;
    TRecordItem current(formatHandler.GetFieldType(i), false, false);
    // The present value has to be loaded first, because the conversion compares against it to work
    // out whether the field changed.
    if (!handler.GetFieldValue(i, current)) continue;
    bool changed = true;
    // A field that cannot be converted is passed over, so a true result does not prove that each
    // field was written.
    if (!kx_db_wert_to_record_item(cb, formatHandler, i, value, current, changed)) continue;
    if (changed) handler.SetFieldValue(i, current);
  }
  return true;
}

bool kx_write_object_record(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                            const db_wert_arr* list, bool attach) {
  if (!list || !object) return false;
  KDObjectHandle record = kx_find_object_record(cb, object, format);
  if (!record) {
    // Without attach, an absent record is a failure. With it, the format must already exist, since
    // the handler in the next step would otherwise create one under that name.
    if (!attach || !kx_record_format_exists(cb, format)) return false;
    record = TFormatHandler(format).AttachToObject(object);
    if (!record) return false;
  }
  return db_wert_arr::write_to_record(cb, record, list);
}

bool kx_write_object_record(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                            const db_wert_arr* list) {
  // Writes to a record the object already carries and never attaches one.
  return kx_write_object_record(cb, object, format, list, false);
}

// --- single fields -------------------------------------------------------------

namespace {

// The record and the field number of a field of the object's record of the
// format; false when either is missing.
bool RecordField(CallBackBlock* cb, KDObjectHandle object, const TXString& format, const TXString& field,
                 KDObjectHandle& record, int16_t& number) {
  record = kx_find_object_record(cb, object, format);
  if (!record) return false;
  // The number comes from the format's definition and is then used on the record, which works
  // because the record is an instance of that format.
  number = FieldNumber(cb, format, field);
  return number > 0;
}

}  // namespace

bool kx_get_object_record_field_text(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                                     const TXString& field, TXString& out) {
  out.Clear();
  KDObjectHandle record = nullptr;
  int16_t number = 0;
  if (!RecordField(cb, object, format, field, record, number)) return false;
  TRecordHandler handler(record);
  // The item must be created with the field's own type before the value is read into it.
  TRecordItem item(handler.GetFieldType(number), false, false);
  if (!handler.GetFieldValue(number, item)) return false;
  return item.GetFormattedValue(out);
}

bool kx_get_object_record_field_value(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                                      const TXString& field, db_wert* out) {
  if (!out) return false;
  // Cleared before the look-up, so each later failure leaves no value from before the call.
  out->clear();
  KDObjectHandle record = nullptr;
  int16_t number = 0;
  if (!RecordField(cb, object, format, field, record, number)) return false;
  TRecordHandler handler(record);
  TRecordItem item(handler.GetFieldType(number), false, false);
  if (!handler.GetFieldValue(number, item)) return false;
  return kx_db_wert_from_record_item(cb, item, *out);
}

bool kx_set_object_record_field_value(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                                      const TXString& field, const db_wert& value, bool attach) {
  if (!object || format.IsEmpty() || field.IsEmpty() || !kx_record_format_exists(cb, format)) return false;
  // The returned error is not needed: if attaching fails there is no record, and the read below
  // returns false.
  if (attach) objekt_mit_datenbank_verknuepfen(cb, object, format);
  const int16_t c = FieldNumber(cb, format, field);
  if (c < 1) return false;
  db_wert_arr list;
  // Goes through the whole record: read all fields, replace one item, write the list back. Fields
  // whose conversion reports no change are not written again. A readable field of an unsupported
  // type makes the read, and with it this call, fail.
  if (!kx_read_object_record(cb, object, format, &list)) return false;
  db_wert item;
  list.get_copy(c - 1, &item);
  // The given value's contents under the item's own type.
  item.set_pair(value.get_number(), 0);
  // set_pair has just stored 0 as the real part and false as the truth value, so the real number
  // and the bool have to be set after it.
  item.set_real_only(value.get_real());
  item.set_bool(value.get_bool());
  item.set_text_only(value.get_text());
  // write_to_record skips inactive items, and the copy may be inactive if the field could not be
  // read.
  item.set_active(true);
  list.set_item(c - 1, &item);
  return kx_write_object_record(cb, object, format, &list, false);
}

bool kx_set_object_record_field_text(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                                     const TXString& field, const TXString& text) {
  KDObjectHandle record = nullptr;
  int16_t d = 0;
  if (!RecordField(cb, object, format, field, record, d)) return false;
  TRecordHandler handler(record);
  const int16_t type = handler.GetFieldType(d);
  TRecordItem item(type, false, false);
  // Loads the present value, so text that cannot be used for the type leaves the item, and after
  // the final write the field, as it was.
  if (!handler.GetFieldValue(d, item)) return false;
  bool result = true;
  switch (type) {
    case 1:
      item.SetValue(kx_string_to_int(text));
      break;
    case 2:
      if (!text.IsEmpty()) {
        const char16_t c = text.GetAt(size_t(0));
        // Just the first letter counts: J or Y in either case means true, N means false. Other
        // text, or none, keeps the old value.
        if (c == u'J' || c == u'Y' || c == u'j' || c == u'y') item.SetValue(true);
        if (c == u'N' || c == u'n') item.SetValue(false);
      }
      break;
    case 3:
    case 20:
    case 21:
    case 22: {
      const double x = kx_parse_number(text);
      // Text that does not give a defined number is ignored instead of being stored as an
      // undefined value.
      if (kx_is_defined(x)) item.SetValue(x);
      break;
    }
    case 4:
    case 14:
    case 16:
    case 18:
    case 19:
      item.SetTextValue(text);
      break;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
      // The one branch that can make the result false; the others report success even when the
      // text was ignored.
      result = item.SetFormattedValue(text);
      break;
    case 17: {
      // For "3,5" the comma is at 1, so left is 3 and right is 5, and the pair is stored as (5,
      // 3): the number after the comma goes first. Text without a comma changes nothing.
      const int64_t comma = text.Find(',');
      if (comma >= 0) {
        const int32_t left = kx_string_to_int(text.Left(size_t(comma)));
        const int32_t right = kx_string_to_int(text.Mid(size_t(comma) + 1));
        item.SetPairValue(right, left);
      }
      break;
    }
    default:
      break;
  }
  handler.SetFieldValue(d, item);
  return result;
}

kxerror kx_copy_object_record_field(CallBackBlock* cb, KDObjectHandle object, const TXString& formatA,
                                    const TXString& fieldA, const TXString& formatB, const TXString& fieldB) {
  kxerror error;
  if (!kx_record_format_exists(cb, formatA) || !kx_record_format_exists(cb, formatB)) return error;
  KDObjectHandle a = nullptr, b = nullptr;
  int16_t na = 0, nb = 0;
  if (!RecordField(cb, object, formatA, fieldA, a, na) || !RecordField(cb, object, formatB, fieldB, b, nb))
    return error;
  TRecordHandler from(a), to(b);
  const int16_t type = from.GetFieldType(na);
  // The type numbers must match exactly; belonging to the same kind is not enough, so a field of
  // type 3 is not copied to one of type 20. Like an absent format, record or field, this returns
  // an empty error, so the caller cannot tell from it whether a copy took place.
  if (type != to.GetFieldType(nb)) return error;
  TRecordItem item(type, false, false);
  if (from.GetFieldValue(na, item)) to.SetFieldValue(nb, item);
  return error;
}

// --- the placeholder format ------------------------------------------------------

kxerror create_dummy_record_format(const TXString& name, bool& existed) {
  existed = false;
  kxerror error;
  if (name.IsEmpty()) {
    error.set_kx_error_55(TXString("create_dummy_record_format"), TXString("name"));
    return error;
  }
  if (KDObjectHandle h = gSDK ? gSDK->GetNamedObject(name) : nullptr) {
    // An existing record format is a success and is used as it stands: existed tells the caller,
    // and no field is added to it. An object of another type occupies the name and is an error.
    if (TypeOf(h) == kKXRecordFormatType) {
      existed = true;
    } else {
      error.set(kKXMiscErrors, TXString("k_kxul_object_with_dummy_record_format_name_already_exists"));
      error.add_param(name);
    }
    return error;
  }
  YDFC::YDObjects::YDRecordFormatObj format(name, YDFC::YDObjects::kRecordKindOrdinary);
  // The constructor creates the format, and a null handle is the sign that this did not work. The
  // field may be added after this test.
  if (!format.GetHandle()) {
    error.set(kKXMiscErrors, TXString("k_kxul_dummy_record_format_could_not_be_created"));
    error.add_param(name);
    return error;
  }
  format.AddFieldText(TXString(kKXDummyFieldName), TXString());
  format.SetFormatVariable900(false);
  return error;
}

// --- the list of carried formats -------------------------------------------------

bool kx_record_format_entry::equals(const kx_record_format_entry* other) const {
  // All three parts count, so a format of the same name with another state is a different entry.
  return other && name == other->name && parametric == other->parametric && state == other->state;
}

bool kx_record_format_entry::sorts_before(const kx_record_format_entry* other) const {
  return other && kx_compare_strings(name, other->name, true) < 0;
}

void kx_record_format_list::clear() {
  m_count = 0;
  // Resets the whole array, not just the counted part, so no names from an earlier fill linger.
  for (auto& e : m_entries) e = kx_record_format_entry();
}

bool kx_record_format_list::fill(CallBackBlock* cb, KDObjectHandle object, bool withParametric) {
  clear();
  if (!object) return false;
  for (KDObjectHandle h = JD_FindAuxObject(cb, object, kKXRecordType); h; h = gSDK ? gSDK->GetNextObject(h) : nullptr) {
    if (TypeOf(h) != kKXRecordType) continue;
    KDObjectHandle format = FormatOfRecord(cb, h);
    if (!format) continue;
    TFormatHandler handler(format);
    const bool parametric = handler.IsParametricFormat();
    // Skipped before the capacity test, so parametric formats that are not wanted take up no room.
    if (parametric && !withParametric) continue;
    // When the array is full and another format turns up, the result is false; the entries
    // collected so far remain, unsorted.
    if (m_count >= kCapacity) return false;
    kx_record_format_entry& e = m_entries[m_count++];
    handler.GetName(e.name);
    e.parametric = parametric ? 1 : 0;
    e.state = handler.GetFormatFlag();
  }
  if (m_count > 1) sort();
  return true;
}

void kx_record_format_list::sort() {
  // Each pass makes one swap and starts again from the front. C, B, A becomes B, C, A, then B, A,
  // C, then A, B, C, and a fourth pass finds nothing to do. Reversed input of n entries needs
  // n(n-1)/2 swaps, so 19900 for 200 entries, within the limit. The limit also ends the loop
  // should the comparison ever be inconsistent.
  for (int pass = 0; pass < 20001; ++pass) {
    bool swapped = false;
    for (int16_t i = 0; i + 1 < m_count; ++i) {
      if (m_entries[i + 1].sorts_before(&m_entries[i])) {
        std::swap(m_entries[i], m_entries[i + 1]);
        swapped = true;
        break;
      }
    }
    if (!swapped) return;
  }
}

// Checks one direction, regardless of order; the other list may hold more. The pointer is used
// untested, so callers must rule out null.
bool kx_record_format_list::all_found_in(const kx_record_format_list* other) const {
  for (int16_t i = 0; i < m_count; ++i) {
    bool found = false;
    for (int16_t j = 0; j < other->m_count && !found; ++j) found = m_entries[i].equals(&other->m_entries[j]);
    if (!found) return false;
  }
  return true;
}

bool kx_record_format_list::equals(const kx_record_format_list* other) const {
  // Equal counts turn the one-way search into equality, provided that no entry occurs twice in a
  // list.
  if (!other || other->m_count != m_count) return false;
  return all_found_in(other);
}

bool kx_record_format_list::covers(const kx_record_format_list* other) const {
  if (!other) return false;
  // The search runs from this list into the other: {A} against {A, B} is true, {A, B} against {A}
  // is false. An empty list would pass all_found_in against anything, so it is limited here to
  // matching another empty one.
  if (m_count == 0) return other->m_count == 0;
  return all_found_in(other);
}

bool kx_copy_attached_records(CallBackBlock* cb, KDObjectHandle source, KDObjectHandle target, bool replace) {
  if (!source || !target || !gSDK) return false;
  if (replace) {
    for (KDObjectHandle r = JD_FindAuxObject(cb, target, kKXRecordType); r;) {
      // The successor must be fetched first, because r is no longer in the chain once it has been
      // removed.
      KDObjectHandle next = gSDK->GetNextObject(r);
      if (TypeOf(r) == kKXRecordType && FormatOfRecord(cb, r)) JD_RemoveAuxObject(cb, r, target);
      r = next;
    }
  }
  kx_record_format_list names;
  names.fill(cb, source, true);
  bool ok = true;
  for (int16_t i = 0; i < names.count(); ++i) {
    db_wert_arr values;
    // ok stands last so that && still runs the read and the write after an earlier failure: the
    // remaining records are copied, and the result stays false. Attaching is allowed, so the
    // target gains records it lacked.
    ok = kx_read_object_record(cb, source, names.entry(i).name, &values) &&
         kx_write_object_record(cb, target, names.entry(i).name, &values, true) && ok;
  }
  return ok;
}

bool kx_copy_attached_records(KDObjectHandle source, KDObjectHandle target, bool replace) {
  return kx_copy_attached_records(gHostCallBack, source, target, replace);
}
