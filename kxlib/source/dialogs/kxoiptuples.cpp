#include "kx/kxoiptuples.h"

#include <algorithm>

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "kx/kxlocale.h"
#include "kx/kxrecords.h"
#include "kx/kxstringfiles.h"
#include "kx/kxvalueformat.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/WidgetsProvider.h"

// ---- one tuple ----

int16_t oip_tupel::get_short() const { return value && value_kind == kOipShort ? *static_cast<int16_t*>(value) : 0; }
void oip_tupel::set_short(int16_t v) {
  if (value && value_kind == kOipShort) *static_cast<int16_t*>(value) = v;
}
int32_t oip_tupel::get_int() const { return value && value_kind == kOipInt ? *static_cast<int32_t*>(value) : 0; }
void oip_tupel::set_int(int32_t v) {
  if (value && value_kind == kOipInt) *static_cast<int32_t*>(value) = v;
}
double oip_tupel::get_real() const {
  return value && (value_kind == kOipReal || value_kind == kOipLength) ? *static_cast<double*>(value) : 0.0;
}
void oip_tupel::set_real(double v) {
  if (value && (value_kind == kOipReal || value_kind == kOipLength)) *static_cast<double*>(value) = v;
}
TXString oip_tupel::get_text() const {
  return value && value_kind == kOipText ? *static_cast<TXString*>(value) : TXString();
}
void oip_tupel::set_text(const TXString& v) {
  if (value && value_kind == kOipText) *static_cast<TXString*>(value) = v;
}

bool oip_tupel::get_bool() const {
  if (!value) return false;
  if (value_kind == kOipFlagBit && bit_mask > 0) {
    const int32_t w = *static_cast<int32_t*>(value);
    const bool on = w >= 0 && (w & bit_mask) != 0;
    return inverted ? !on : on;
  }
  if (value_kind == kOipByte) return *static_cast<uint8_t*>(value) != 0;
  return false;
}

void oip_tupel::set_bool(bool b) {
  if (!value) return;
  if (value_kind == kOipFlagBit && bit_mask > 0) {
    int32_t& w = *static_cast<int32_t*>(value);
    w = std::max(w, 0);
    if (inverted ? !b : b)
      w |= bit_mask;
    else if (w & bit_mask)
      w &= ~bit_mask;
  } else if (value_kind == kOipByte) {
    *static_cast<uint8_t*>(value) = b ? 1 : 0;
  }
}

TXString oip_tupel::value_text() const {
  if (!value) return TXString();
  switch (value_kind) {
    case kOipShort:
      return TXString::FromInt64(*static_cast<int16_t*>(value));
    case kOipInt:
      return TXString::FromInt64(*static_cast<int32_t*>(value));
    case kOipReal: {
      TXString out;
      kx_format_real(*static_cast<double*>(value), out, 7, int16_t(kx_decimal_separator()));
      return out;
    }
    case kOipFlagBit:
    case kOipByte: {
      TXString out;
      kx_get_string_nr(gHostCallBack, out, TXString(kKXGenericDialogStrings), get_bool() ? 3 : 4);
      return out;
    }
    case kOipText:
      return *static_cast<TXString*>(value);
    case kOipLength: {
      TXString out;
      if (gSDK) gSDK->FormatDimension(*static_cast<double*>(value), out);
      return out;
    }
    default:
      return TXString();
  }
}

// ---- the table ----

int32_t oip_tupel_array::clear_tuples() {
  m_format.Clear();
  m_label_file.Clear();
  m_tuples.clear();
  m_value = 0;
  m_scratch.reset();
  return -1;
}

const TXString& oip_tupel_array::key_text(int32_t n) {
  m_key_scratch = TXString::FromInt64(n);
  return m_key_scratch;
}

bool oip_tupel_array::add_tupel(const oip_tupel* tuple) {
  if (!tuple) return false;
  m_tuples.push_back(*tuple);
  return true;
}

bool oip_tupel_array::add_tupel(int16_t number, const TXString& name, int32_t widgetId, int32_t parameterType) {
  m_scratch.reset();
  m_scratch.number = number;
  m_scratch.name = name;
  m_scratch.widget_id = widgetId;
  m_scratch.parameter_type = parameterType;
  return add_tupel(&m_scratch);
}

bool oip_tupel_array::add_tupel(int16_t number, const TXString& name, int32_t widgetId, int16_t extra1,
                                int32_t parameterType, int16_t code) {
  m_scratch.reset();
  m_scratch.number = number;
  m_scratch.name = name;
  m_scratch.widget_id = widgetId;
  m_scratch.extra1 = extra1;
  m_scratch.parameter_type = parameterType;
  m_scratch.code = code;
  return add_tupel(&m_scratch);
}

bool oip_tupel_array::build_name_index() {
  const int32_t n = size();
  if (n < 1) return false;
  int32_t buckets = std::min(2 * n, 100049);
  if (buckets < 32) buckets = 31;
  m_index.resize(buckets);
  bool all = true;
  for (int32_t i = 0; i < n; ++i)
    if (!m_index.add(m_tuples[size_t(i)].name, i)) all = false;
  if (!all) return false;
  m_index.set_built();
  return true;
}

void oip_tupel_array::bind_value(int16_t number, void* address, int16_t kind) {
  oip_tupel* t = find_by_number(number);
  if (!address || !t) return;
  t->value = address;
  t->value_kind = kind;
}

void oip_tupel_array::bind_value(const TXString& name, void* address, int16_t kind) {
  oip_tupel* t = find_by_name(name);
  if (!address || !t) return;
  t->value = address;
  t->value_kind = kind;
}

oip_tupel* oip_tupel_array::find_by_number(int16_t number) {
  if (number <= 0) return nullptr;
  for (oip_tupel& t : m_tuples)
    if (t.number == number) return &t;
  return nullptr;
}

oip_tupel* oip_tupel_array::find_by_widget_id(int32_t id) {
  if (id <= 0) return nullptr;
  for (oip_tupel& t : m_tuples)
    if (t.widget_id == id) return &t;
  return nullptr;
}

oip_tupel* oip_tupel_array::find_by_code(int16_t code) {
  if (code <= 0) return nullptr;
  for (oip_tupel& t : m_tuples)
    if (t.code == code) return &t;
  return nullptr;
}

oip_tupel* oip_tupel_array::find_by_name(const TXString& name) {
  if (name.IsEmpty()) return nullptr;
  // The name is held for the index's comparisons (a caller may pass one of
  // the table's own scratch texts).
  m_index_name_scratch = name;
  const TXString& wanted = m_index_name_scratch;
  if (!m_index.is_built()) {
    for (oip_tupel& t : m_tuples)
      if (t.name.Equal(wanted)) return &t;
    return nullptr;
  }
  const int32_t bucket = m_index.bucket_of(wanted);
  // The chain lists the tuples in the order they were added.
  for (const kx_hash_chain_node* node = m_index.chain(bucket); node; node = node->m_next.get())
    if (node->m_item >= 0 && node->m_item < size() && m_tuples[size_t(node->m_item)].name.Equal(wanted))
      return &m_tuples[size_t(node->m_item)];
  return nullptr;
}

const TXString& oip_tupel_array::name_by_widget_id(int32_t id) {
  const oip_tupel* t = find_by_widget_id(id);
  m_name_result_scratch = t ? t->name : TXString();
  return m_name_result_scratch;
}
const TXString& oip_tupel_array::name_by_number(int16_t number) {
  const oip_tupel* t = find_by_number(number);
  m_name_scratch = t ? t->name : TXString();
  return m_name_scratch;
}
int16_t oip_tupel_array::number_by_name(const TXString& name) {
  const oip_tupel* t = find_by_name(name);
  return t ? t->number : int16_t(0);
}
int16_t oip_tupel_array::number_by_code(int16_t code) {
  const oip_tupel* t = find_by_code(code);
  return t ? t->number : int16_t(-1);
}
int32_t oip_tupel_array::parameter_type_by_name(const TXString& name) {
  const oip_tupel* t = find_by_name(name);
  return t ? t->parameter_type : 4;
}
int32_t oip_tupel_array::parameter_type_by_number(int16_t number) {
  const oip_tupel* t = find_by_number(number);
  return t ? t->parameter_type : 4;
}
const TXString& oip_tupel_array::label_by_name(const TXString& name) {
  const oip_tupel* t = find_by_name(name);
  kx_get_string_nr(gHostCallBack, m_value_scratch, m_label_file, t ? t->number : int16_t(0));
  return m_value_scratch;
}

void oip_tupel_array::write_values(int16_t number, db_wert_arr* values) {
  oip_tupel* t = find_by_number(number);
  if (!values || !t || !t->value) return;
  const int16_t i = int16_t(number - 1);
  const int16_t kind = t->value_kind;
  switch (t->parameter_type) {
    case 1:
      if (kind == kOipShort) values->set_short(i, t->get_short());
      if (kind == kOipInt) values->set_short(i, int16_t(uint16_t(uint32_t(t->get_int()) & 0xFFFF)));
      break;
    case 2:
      if (kind == kOipFlagBit || kind == kOipByte) values->set_bool(i, t->get_bool());
      if (kind == kOipShort) values->set_bool(i, t->get_short() != 0);
      break;
    case 3:
    case 20:
      if (kind == kOipReal) values->set_real(i, t->get_real());
      break;
    case 4:
      if (kind == kOipText) values->set_text(i, t->get_text());
      break;
    case 7:
      if (kind == kOipReal || kind == kOipLength) values->set_real(i, t->get_real());
      break;
    case 8:
      if (kind == kOipShort) {
        TXString text;
        KDObjectHandle format = gSDK && !m_format.IsEmpty() ? gSDK->GetNamedObject(m_format) : nullptr;
        if (format) {
          YDFC::YDObjects::YDRecordFormatObj rf(format, 1);
          YDFC::YDObjects::ChoiceList choices;
          rf.GetFieldChoices(t->name, choices, true);
          const int16_t k = t->get_short();
          if (k >= 0 && size_t(k) < choices.size()) text = choices[size_t(k)].second;
        }
        values->set_text(i, text);
      }
      if (kind == kOipText) values->set_text(i, t->get_text());
      break;
    default:
      break;
  }
}

void oip_tupel_array::read_values(int16_t number, const db_wert_arr* values) {
  oip_tupel* t = find_by_number(number);
  if (!values || !t || !t->value) return;
  const int16_t i = int16_t(number - 1);
  const int16_t kind = t->value_kind;
  switch (t->parameter_type) {
    case 1: {
      int16_t s = 0;
      values->get_short(i, s);
      if (kind == kOipShort) t->set_short(s);
      if (kind == kOipInt) t->set_int(s);
      break;
    }
    case 2: {
      bool b = false;
      values->get_bool(i, b);
      if (kind == kOipFlagBit || kind == kOipByte) t->set_bool(b);
      if (kind == kOipShort) t->set_short(b ? 1 : 0);
      break;
    }
    case 3:
    case 20:
    case 7: {
      double r = 0;
      values->get_real(i, r);
      if (kind == kOipReal || (t->parameter_type == 7 && kind == kOipLength)) t->set_real(r);
      break;
    }
    case 4: {
      TXString s;
      values->get_text(i, s);
      if (kind == kOipText) t->set_text(s);
      break;
    }
    case 8: {
      TXString s;
      values->get_text(i, s);
      if (kind == kOipText) t->set_text(s);
      if (kind == kOipShort) {
        KDObjectHandle format = gSDK && !m_format.IsEmpty() ? gSDK->GetNamedObject(m_format) : nullptr;
        if (!format) break;
        YDFC::YDObjects::YDRecordFormatObj rf(format, 1);
        YDFC::YDObjects::ChoiceList choices;
        rf.GetFieldChoices(t->name, choices, true);
        for (size_t k = 0; k < choices.size(); ++k)
          if (choices[k].second.Equal(s)) {
            t->set_short(int16_t(k));
            break;
          }
      }
      break;
    }
    default:
      break;
  }
}

void oip_tupel_array::write_all(db_wert_arr* values) {
  for (const oip_tupel& t : std::vector<oip_tupel>(m_tuples)) write_values(t.number, values);
}

void oip_tupel_array::read_all(const db_wert_arr* values) {
  for (const oip_tupel& t : std::vector<oip_tupel>(m_tuples)) read_values(t.number, values);
}

// ---- palette widgets ----

void oip_tupel_array::add_widget(kx_widget_provider* provider, const oip_tupel* t, bool plain) {
  if (!provider || !t || t->widget_id <= 0) return;
  // The plain widget carries the tuple's name as its data, through the form
  // with two values: the first is the name (the tuple's TXString*), the
  // second 0.
  if (plain)
    oip_add_widget_plain(provider, t->widget_id, reinterpret_cast<intptr_t>(&t->name), 0);
  else
    provider->AddNamedWidget(uint32_t(t->widget_id), 14, t->name, label_by_name(t->name));
}

void oip_tupel_array::add_widget_by_name(kx_widget_provider* provider, const TXString& name, bool plain) {
  add_widget(provider, find_by_name(name), plain);
}

void oip_tupel_array::add_widget_by_number(kx_widget_provider* provider, int16_t number, bool plain) {
  add_widget(provider, find_by_number(number), plain);
}

void oip_tupel_array::set_widget_flags_by_name(kx_widget_provider* provider, const TXString& name, bool first,
                                               bool second) {
  if (const oip_tupel* t = find_by_name(name)) oip_set_widget_flags(provider, t->widget_id, first, second);
}

void oip_tupel_array::set_widget_flags_by_number(kx_widget_provider* provider, int16_t number, bool first,
                                                 bool second) {
  if (const oip_tupel* t = find_by_number(number)) oip_set_widget_flags(provider, t->widget_id, first, second);
}

void oip_add_widget_label_file_nr(kx_widget_provider* provider, int32_t id, int32_t type, const TXString& data,
                                  int32_t fileNumber, int32_t index) {
  oip_add_widget_label(provider, id, type, data, TXString::FromInt64(fileNumber), index);
}

void oip_add_widget_label(kx_widget_provider* provider, int32_t id, int32_t type, const TXString& data,
                          const TXString& file, int32_t index) {
  if (!provider) return;
  TXString label;
  kx_get_string_nr(gHostCallBack, label, file, int16_t(index));
  oip_add_widget_text(provider, id, type, data, label);
}

void oip_add_widget_text(kx_widget_provider* provider, int32_t id, int32_t type, const TXString& data,
                         const TXString& label) {
  if (provider) provider->AddNamedWidget(uint32_t(id), uint32_t(type), data, label);
}

void oip_add_widget_plain(kx_widget_provider* provider, int32_t id, intptr_t a, intptr_t b) {
  if (provider) provider->AddWidgetWithValues(uint32_t(id), a, b);
}

void oip_add_label_file_nr(kx_widget_provider* provider, int32_t id, int32_t fileNumber, int32_t index) {
  oip_add_label(provider, id, TXString::FromInt64(fileNumber), index);
}

void oip_add_label(kx_widget_provider* provider, int32_t id, const TXString& file, int32_t index) {
  if (!provider) return;
  TXString label;
  kx_get_string_nr(gHostCallBack, label, file, int16_t(index));
  provider->AddWidget(uint32_t(id), 100, label);
}

void oip_add_label_by_name(kx_widget_provider* provider, int32_t id, const TXString& file, const TXString& name) {
  if (!provider) return;
  TXString label;
  kx_load_string(gHostCallBack, label, file, name);
  if (label.IsEmpty()) kx_string_not_found_text(file, name, label);
  provider->AddWidget(uint32_t(id), 100, label);
}

void oip_set_widget_flags(kx_widget_provider* provider, int32_t id, bool first, bool second) {
  if (!provider || id < 1) return;
  provider->GetWidget(uint32_t(id)).SetFlag1(first).SetFlag2(second);
}
