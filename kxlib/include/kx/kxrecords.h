// Record values and the records the host attaches to objects: one value per
// field of a record format (`db_wert`, `db_wert_arr`), their mapping to the
// host's record items by field kind, a format's defaults, finding formats and
// the record of a format on an object, linking and unlinking, whole records
// and single fields, the placeholder format and the sorted list of the formats
// an object carries. Field numbers are 1-based, list indexes 0-based; names
// of formats and fields are compared ignoring case.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class TRecordItem;
class TFormatHandler;
class TFormatBase;

inline constexpr int16_t kKXRecordFormatType = 47;
inline constexpr int16_t kKXRecordType = 48;
inline constexpr const char* kKXDummyFieldName = "KXDummyName";

// The field kinds the library tells apart by the host's field type code.
enum class kx_field_kind { integer, boolean, real, text, dimension, pair, unsupported };
kx_field_kind kx_field_kind_of(int32_t type);
bool kx_is_integer_or_real_field_type(int32_t type);
bool kx_is_dimension_field_type(int32_t type);

// One record value.
class db_wert {
 public:
  db_wert() { clear(); }
  void clear();
  bool equals(const db_wert* other) const;

  int32_t get_type() const { return m_type; }
  void set_type(int32_t type) { m_type = type; }
  bool is_active() const { return m_active; }
  void set_active(bool active) { m_active = active; }

  void set_real(double x);
  void set_short(int16_t s);
  void set_pair(int32_t first, int32_t second);
  void set_real_only(double x) { m_real = x; }
  void set_bool(bool b) { m_truth = b; }
  // The text, and its number (commas read as points) as the real.
  void set_text(const TXString& t);
  void set_text_only(const TXString& t) { m_text = t; }
  void set_text_or_clear(const TXString* t);

  double get_real() const { return m_real; }
  bool get_bool() const { return m_truth; }
  const TXString& get_text() const { return m_text; }
  int32_t get_number() const { return m_number; }
  // The rounded real, or -9876 in both when it is undefined.
  int16_t get_short(int16_t& out) const;
  void get_pair(int32_t& first, int32_t& second) const;

 private:
  int32_t m_type;
  TXString m_text;
  double m_real;
  bool m_truth;
  int32_t m_number;
  bool m_active;
};

// The values of a record in field order: item i is field i + 1.
class db_wert_arr {
 public:
  db_wert_arr() = default;

  void clear();
  int32_t get_count() const { return m_count; }
  // Growing adds inactive default items; shrinking only lowers the count.
  bool set_size(int32_t n);
  db_wert* get_item(int32_t index);
  const db_wert* get_item(int32_t index) const;
  bool get_copy(int32_t index, db_wert* out) const;
  bool set_item(int32_t index, const db_wert* value);
  void set_item_flag(int16_t index, bool active);

  void set_real(int16_t index, double x);
  void set_short(int16_t index, int16_t s);
  void set_bool(int16_t index, bool b);
  void set_text(int16_t index, const TXString& t);
  void set_pair(int16_t index, int32_t first, int32_t second);
  void get_real(int16_t index, double& out) const;
  void get_short(int16_t index, int16_t& out) const;
  void get_bool(int16_t index, bool& out) const;
  void get_text(int16_t index, TXString& out) const;
  void get_pair(int16_t index, int32_t& first, int32_t& second) const;

  bool equals(const db_wert_arr* other) const;

  // The defaults of the named format; false when no such format exists.
  bool get_defaults(CallBackBlock* cb, const TXString& format);
  bool set_defaults(CallBackBlock* cb, const TXString& format) const;

  // A given record object (its format is the record's definition).
  static bool read_from_record(CallBackBlock* cb, KDObjectHandle record, db_wert_arr* list);
  static bool write_to_record(CallBackBlock* cb, KDObjectHandle record, const db_wert_arr* list);

 private:
  bool in_range(int32_t index) const { return index >= 0 && index < m_count; }
  int32_t m_count = 0;
  std::vector<db_wert> m_items;
};

bool kx_db_wert_from_record_item(CallBackBlock* cb, const TRecordItem& item, db_wert& out);
bool kx_db_wert_to_record_item(CallBackBlock* cb, TFormatHandler& format, int16_t field, const db_wert& value,
                               TRecordItem& item, bool& changed);
bool kx_db_wert_arr_set_from_record_item(CallBackBlock* cb, db_wert_arr* list, int16_t field, const TRecordItem& item);
bool kx_db_wert_arr_put_into_record_item(CallBackBlock* cb, TFormatHandler* format, const db_wert_arr* list,
                                         int16_t field, TRecordItem& item, bool& changed);

// Look-ups.
bool kx_record_format_exists(CallBackBlock* cb, const TXString& name);
KDObjectHandle kx_find_record_format(CallBackBlock* cb, const TXString& name);
bool kx_record_format_has_field(CallBackBlock* cb, const TXString& format, const TXString& field, bool& formatFound,
                                bool& fieldFound);
int16_t kx_record_field_index(CallBackBlock* cb, const TXString& format, const TXString& field, int16_t& fieldCount);
int16_t kx_record_field_type(CallBackBlock* cb, const TXString& format, const TXString& field);
bool kx_format_has_field(const TFormatBase* format, const TXString& field);
bool kx_names_equal(const TXString& a, const TXString& b);
bool kx_object_has_record(CallBackBlock* cb, KDObjectHandle object, const TXString& format);
KDObjectHandle kx_find_object_record(CallBackBlock* cb, KDObjectHandle object, const TXString& format);
bool kx_object_record_has_field(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                                const TXString& field);
bool kx_object_has_other_aux(CallBackBlock* cb, KDObjectHandle object);
KDObjectHandle kx_find_drawing_header_object();

// Links and whole records.
kxerror objekt_mit_datenbank_verknuepfen(CallBackBlock* cb, KDObjectHandle object, const TXString& format);
kxerror objekt_verknuepfung_mit_datenbank_loesen(CallBackBlock* cb, KDObjectHandle object, const TXString& format);
bool kx_read_object_record(CallBackBlock* cb, KDObjectHandle object, const TXString& format, db_wert_arr* list);
bool kx_write_object_record(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                            const db_wert_arr* list, bool attach);
bool kx_write_object_record(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                            const db_wert_arr* list);

// Single fields.
bool kx_get_object_record_field_text(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                                     const TXString& field, TXString& out);
bool kx_get_object_record_field_value(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                                      const TXString& field, db_wert* out);
bool kx_set_object_record_field_value(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                                      const TXString& field, const db_wert& value, bool attach);
bool kx_set_object_record_field_text(CallBackBlock* cb, KDObjectHandle object, const TXString& format,
                                     const TXString& field, const TXString& text);
kxerror kx_copy_object_record_field(CallBackBlock* cb, KDObjectHandle object, const TXString& formatA,
                                    const TXString& fieldA, const TXString& formatB, const TXString& fieldB);

// A record format of one empty text field "KXDummyName": a named anchor for
// data attached to it.
kxerror create_dummy_record_format(const TXString& name, bool& existed);

struct kx_record_format_entry {
  TXString name;
  uint8_t parametric = 0;
  uint8_t state = 0;
  bool equals(const kx_record_format_entry* other) const;
  bool sorts_before(const kx_record_format_entry* other) const;
};

// The formats whose records an object carries, at most 100.
class kx_record_format_list {
 public:
  static constexpr int16_t kCapacity = 100;
  kx_record_format_list() { clear(); }
  void clear();
  bool fill(CallBackBlock* cb, KDObjectHandle object, bool withParametric);
  bool fill(CallBackBlock* cb, KDObjectHandle object) { return fill(cb, object, false); }
  void sort();
  bool equals(const kx_record_format_list* other) const;
  bool covers(const kx_record_format_list* other) const;
  int16_t count() const { return m_count; }
  const kx_record_format_entry& entry(int16_t i) const { return m_entries[i]; }

 private:
  bool all_found_in(const kx_record_format_list* other) const;
  int16_t m_count = 0;
  kx_record_format_entry m_entries[kCapacity];
};

// Copies the records attached to source onto target (attaching those the
// target lacks), first removing the target's records when replace is set;
// false for a null handle.
bool kx_copy_attached_records(CallBackBlock* cb, KDObjectHandle source, KDObjectHandle target, bool replace);
// The same through the module's host call-back: (source, target, replace).
bool kx_copy_attached_records(KDObjectHandle source, KDObjectHandle target, bool replace);
