// The KX error object: interned texts, the parameter block and the standard
// errors of the library's string files.
#include "kx/kxerror.h"

#include <cstdlib>
#include <string>

#include "CFormatString.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXStringArray.h"
#include "kx/kxcompare.h"
#include "kx/kxcoord.h"
#include "kx/kxlocale.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"

// ---- the string pool ----

// The module-wide pool of the texts that error parameters refer to by index:
// made when the module is loaded, gone when it is unloaded.
TXStringArray kx_string_pool;

namespace {

TXStringArray& Pool() { return kx_string_pool; }

TXString Decimal(int64_t value) { return TXString::FromInt64(value); }

}  // namespace

int32_t kx_string_pool_add(const TXString& text) {
  if (text.IsEmpty()) return -1;
  TXStringArray& pool = Pool();
  int64_t found = pool.Find(text, false);
  if (found >= 0) return int32_t(found);
  pool.Append(text);
  return int32_t(pool.GetSize() - 1);
}

void kx_string_pool_get(int32_t index, TXString& out) {
  TXStringArray& pool = Pool();
  if (index < 0 || size_t(index) >= pool.GetSize())
    out.Clear();
  else
    out = pool.GetAt(size_t(index));
}

// ---- kxerror_params ----

void kxerror_params::clear() {
  for (int32_t& slot : m_slots) slot = -1;
  m_count = 0;
  m_tip_dialog = -1;
  m_flag = false;
}

void kxerror_params::append_index(int32_t index) {
  if (m_count >= kSlots || m_count < 0) return;
  m_slots[m_count++] = index;
}

void kxerror_params::add_int(int32_t value) {
  if (m_count >= kSlots) return;
  append_index(value == kx_missing_value ? -1 : kx_string_pool_add(Decimal(value)));
}

void kxerror_params::add_double(double value, uint32_t decimals) {
  if (m_count >= kSlots) return;
  if (kx_is_equal(value, double(kx_missing_value))) {
    append_index(-1);
    return;
  }
  TXString format = decimals > 50 ? TXString("%.3f") : TXString("%.") + Decimal(decimals) + TXString("f");
  CFormatString formatter(format);
  formatter << value;
  TXString text = formatter.Format();
  char16_t separator = kx_decimal_separator();
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text[i] == u'.' || text[i] == u',') text.SetAt(i, separator);
  append_index(kx_string_pool_add(text));
}

void kxerror_params::add_string(const TXString& text) {
  if (m_count >= kSlots) return;
  append_index(kx_string_pool_add(text));
}

void kxerror_params::get_string(int32_t index, TXString& out) const {
  if (index < 0 || index >= m_count || index >= kSlots) {
    out.Clear();
    return;
  }
  kx_string_pool_get(m_slots[index], out);
}

void kxerror_params::set_string(int32_t index, const TXString& text) {
  if (index < 0 || index >= m_count || index >= kSlots) return;
  m_slots[index] = kx_string_pool_add(text);
}

void kxerror_params::set_count(int32_t n) { m_count = n < 0 ? 0 : (n > kSlots ? kSlots : n); }

// ---- kxerror ----

kxerror::kxerror(int16_t fileCode, int16_t number) {
  clear();
  set(fileCode, number);
}

kxerror::kxerror(const TXString& file, int16_t number) {
  clear();
  set(file, number);
}

kxerror::kxerror(const TXString& file, const TXString& name) {
  clear();
  set(file, name);
}

void kxerror::clear() {
  m_flags = 0;
  m_params.clear();
  m_fehlerdatei = -1;
  m_fehlername = -1;
}

void kxerror::reset_code() {
  m_fehlerdatei = -1;
  m_fehlername = -1;
  m_flags = 0;
}

void kxerror::set(const TXString& file, const TXString& name) {
  m_fehlerdatei = kx_string_pool_add(file);
  m_fehlername = kx_string_pool_add(name);
}

void kxerror::set(const TXString& file, int16_t number) { set(file, Decimal(number)); }

void kxerror::set(int16_t fileCode, int16_t number) {
  set(fileCode > 0 ? Decimal(fileCode) : TXString(), Decimal(number));
}

void kxerror::set(int32_t fileCode, int16_t number) { set(int16_t(fileCode & 0xFFFF), number); }

void kxerror::get(TXString& file, TXString& name) const {
  kx_string_pool_get(m_fehlerdatei, file);
  kx_string_pool_get(m_fehlername, name);
}

int32_t kxerror::get_index() const {
  TXString name;
  kx_string_pool_get(m_fehlername, name);
  return name.atoi();
}

bool kxerror::is_file(const TXString& file) const {
  TXString own;
  kx_string_pool_get(m_fehlerdatei, own);
  return own.Equal(file);
}

bool kxerror::is_error(const TXString& file, const TXString& name) const {
  TXString ownFile, ownName;
  get(ownFile, ownName);
  return ownFile.Equal(file) && ownName.Equal(name);
}

bool kxerror::is_error(const TXString& file, int32_t number) const { return is_error(file, Decimal(number)); }

bool kxerror::is_error(int32_t fileCode, int32_t number) const {
  return is_error(Decimal(fileCode), Decimal(number));
}

bool kxerror::equals(const kxerror* other) const {
  return other && other->m_fehlerdatei == m_fehlerdatei && other->m_fehlername == m_fehlername;
}

bool kxerror::is_marked() const { return kx_has_flag(m_flags, 1); }

void kxerror::set_mark(bool on) { kx_set_flags(m_flags, 1, on); }

// ---- parameters ----

void kxerror::add_param(int32_t value) { m_params.add_int(value); }
void kxerror::add_param(double value, int32_t decimals) { m_params.add_double(value, uint32_t(decimals)); }
void kxerror::add_param(const TXString& text) { m_params.add_string(text); }

void kxerror::add_param_length(double value) {
  if (m_params.count() >= kxerror_params::kSlots) return;
  TXString text;
  if (gSDK) gSDK->FormatDimension(value, text);
  m_params.add_string(text);
}

void kxerror::add_param_measure(double value) {
  if (m_params.count() >= kxerror_params::kSlots) return;
  TXString text("???");
  if (kx_is_defined(value)) kx_format_coord(gHostCallBack, value, text);
  m_params.add_string(text);
}

void kxerror::add_param_text_by_code(int32_t fileCode, int32_t number) {
  add_param_text(Decimal(fileCode), Decimal(number));
}

void kxerror::add_param_text_by_number(const TXString& file, int32_t number) { add_param_text(file, Decimal(number)); }

void kxerror::add_param_text(const TXString& file, const TXString& name) {
  if (m_params.count() >= kxerror_params::kSlots) return;
  TXString text;
  kx_get_string(gHostCallBack, text, file, name);
  m_params.add_string(text);
}

void kxerror::add_param_label_by_code(int32_t fileCode, int32_t number) {
  add_param_label(Decimal(fileCode), Decimal(number));
}

void kxerror::add_param_label_by_number(const TXString& file, int32_t number) {
  add_param_label(file, Decimal(number));
}

void kxerror::add_param_label(const TXString& file, const TXString& name) {
  if (m_params.count() >= kxerror_params::kSlots) return;
  TXString text;
  kx_get_string(gHostCallBack, text, file, name);
  kx_trim_blanks(text);
  if (!text.IsEmpty() && text.GetLast() == u':') text.DeleteLast();
  m_params.add_string(text);
}

void kxerror::add_ycom_error_param(int32_t code) {
  switch (code) {
    case 50:
      add_param("kYCOMError_BadPathSpecified");
      break;
    case 51:
      add_param("kYCOMError_FileNotFound");
      break;
    case 52:
      add_param("kYCOMError_AccessDenied");
      break;
    case 54:
      add_param("kYCOMError_TooManyOpenFiles");
      break;
    case 55:
      add_param("kYCOMError_DiskFull");
      break;
    default:
      add_param(Decimal(code));
  }
}

void kxerror::add_param_object_types(const std::vector<int16_t>* types) {
  if (!types) return;
  TXString names;
  kx_type_names_joined(types, names);
  add_param(names);
}

// ---- standard errors ----

void kxerror::set_file_error_69(const TXString& text) {
  set(kKXFileErrors, 69);
  add_param(text);
}

void kxerror::set_file_error_70(const TXString& text) {
  set(kKXFileErrors, 70);
  add_param(text);
}

void kxerror::set_file_error_99(const TXString& text) {
  set(kKXFileErrors, 99);
  add_param(text);
}

void kxerror::set_ycom_error(const TXString& routine, const TXString& call, int32_t code) {
  reset_code();
  if (code == 0) return;
  set(kKXFileErrors, 62);
  add_param(routine);
  add_param(call);
  add_ycom_error_param(code);
}

void kxerror::set_kx_error_15(const TXString& text) {
  set(kKXErrors, 15);
  add_param(text);
}

void kxerror::set_kx_error_15_settings_file(int32_t number) {
  set(kKXErrors, 15);
  add_param_text_by_number(kKXSettingsFiles, number);
}

void kxerror::set_kx_error_8(const TXString& a, const TXString& file, const TXString& name) {
  set(kKXErrors, 8);
  add_param_text(file, name);
  add_param(a);
}

void kxerror::set_kx_error_8_texts(const TXString& a, const TXString& b) {
  set(kKXErrors, 8);
  add_param(b);
  add_param(a);
}

void kxerror::set_kx_error_32(const TXString& text) {
  set(kKXErrors, 32);
  add_param(text);
}

void kxerror::set_kx_error_41(const TXString& file, const TXString& name) {
  set(kKXErrors, 41);
  add_param_text(file, name);
}

void kxerror::set_kx_error_41_index(const TXString& file, int32_t number) {
  set(kKXErrors, 41);
  add_param_text_by_number(file, number);
}

void kxerror::set_kx_error_40() { set(kKXErrors, 40); }
void kxerror::set_kx_error_42() { set(kKXErrors, 42); }
void kxerror::set_kx_error_43() { set(kKXErrors, 43); }

void kxerror::set_kx_error_5(const TXString& routine, const TXString& text) {
  set(kKXErrors, 5);
  add_param(routine);
  add_param(text);
}

void kxerror::set_kx_error_6_7(const TXString& routine, const TXString& text) {
  if (routine.IsEmpty() || text.IsEmpty()) {
    set(kKXErrors, 6);
    return;
  }
  set(kKXErrors, 7);
  add_param(routine);
  add_param(text);
}

void kxerror::set_kx_error_55(const TXString& routine, const TXString& text) {
  set(kKXErrors, 55);
  add_param(routine);
  add_param(text);
}

void kxerror::set_kx_error_54(const TXString& routine, const TXString& kind) {
  set(kKXErrors, 54);
  add_param(routine);
  add_param(kind);
}

void kxerror::set_kx_error_44_52(int32_t result) {
  switch (result) {
    case 0:
      return;
    case 1:
      set(kKXErrors, 44);
      return;
    case 2:
      set(kKXErrors, 45);
      return;
    case 4:
      set(kKXErrors, 46);
      return;
    case 5:
      set(kKXErrors, 47);
      return;
    case 6:
      set(kKXErrors, 48);
      return;
    case 20:
      set(kKXErrors, 49);
      return;
    case 21:
      set(kKXErrors, 52);
      return;
    default:
      set(kKXErrors, 50);
      add_param(result);
  }
}

void kxerror::set_kx_error_62_65(int32_t code, const TXString& text) {
  if (code == 0) return;
  int16_t number = code == -1 ? 62 : code == -2 ? 63 : code == -3 ? 64 : 65;
  set(kKXErrors, number);
  add_param(text);
  if (number == 65) add_param(code);
}

void kxerror::set_kx_error_71(const TXString& a, const TXString& b, int32_t i, int32_t j, int32_t k) {
  reset_code();
  set(kKXErrors, 71);
  add_param(a);
  add_param(b);
  add_param(i);
  add_param(j);
  add_param(k);
}

void kxerror::set_kx_error_71_reals(const TXString& a, const TXString& b, double x, double y, double z,
                                    int32_t decimals) {
  reset_code();
  set(kKXErrors, 71);
  add_param(a);
  add_param(b);
  add_param(x, decimals);
  add_param(y, decimals);
  add_param(z, decimals);
}

void kxerror::set_incompatible_library_function(const TXString& a, const TXString& b) {
  set(TXString(kKXErrors), TXString("k_kx_incompatible_library_function"));
  add_param(a);
  add_param(b);
}

// ---- presentation ----

void kxerror::show(CallBackBlock* cb) const {
  if (m_fehlerdatei < 0) return;
  TXString file, name;
  get(file, name);
  bool withBlock = m_params.count() > 0 || m_params.get_tip_dialog() > 0 || m_params.get_flag();
  kx_show_error_message(cb, file, name, withBlock ? &m_params : nullptr, false);
}

void kxerror::show_with_alert_flag() {
  if (m_params.get_tip_dialog() > 0) {
    show(gHostCallBack);
    return;
  }
  if (!failed()) return;
  m_params.set_flag(true);
  TXString file, name;
  get(file, name);
  kx_show_error_message(gHostCallBack, file, name, &m_params, false);
}

void kxerror::show_as_tip(CallBackBlock* cb, int32_t tipDialog) {
  int32_t previous = m_params.get_tip_dialog();
  m_params.set_tip_dialog(tipDialog);
  show(cb);
  m_params.set_tip_dialog(previous);
}

void kxerror::get_raw_message(CallBackBlock* cb, TXString& out) const {
  out.Clear();
  if (!failed()) return;
  TXString file, name;
  get(file, name);
  kx_get_string(cb, out, file, name);
}

void kxerror::get_message_parts(TXString& message, TXString& advice) const {
  message.Clear();
  advice.Clear();
  if (!failed()) return;
  TXString file, name, text;
  get(file, name);
  kx_get_string(gHostCallBack, text, file, name);
  kx_split_message(text, message, advice, file);
  TXString params[kxerror_params::kSlots];
  for (int32_t i = 0; i < 4; ++i) m_params.get_string(i, params[i]);
  kx_insert_params(message, params);
  kx_insert_params(advice, params);
}

void kxerror::get_message(TXString& out) const {
  TXString advice;
  get_message_parts(out, advice);
  if (!advice.IsEmpty()) {
    out += char16_t(13);
    out += char16_t(13);
    out += advice;
  }
}
