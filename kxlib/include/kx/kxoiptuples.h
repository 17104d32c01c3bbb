// Parameters of a KX plug-in object as the Object Info palette shows them,
// bound to program variables: each tuple names a parameter with its number,
// its palette widget and the address and kind of the variable that holds its
// value. The table adds the palette widgets with their labels and copies the
// bound values into a parameter record value list and back. The free
// oip_add_* routines add single widgets labelled from KX string files.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "kx/kxarray.h"

class db_wert_arr;
namespace YDFC::ExtensionSupport {
class CWidgetsEditProvider;
}
using kx_widget_provider = YDFC::ExtensionSupport::CWidgetsEditProvider;

// Kinds of the bound variable.
enum : int16_t {
  kOipShort = 1,
  kOipInt = 2,
  kOipReal = 3,
  kOipNone = 4,
  kOipFlagBit = 5,
  kOipText = 6,
  kOipByte = 7,
  kOipLength = 8,
};

struct oip_tupel {
  TXString name;
  int16_t number = -1;
  int32_t widget_id = -1;
  int32_t parameter_type = 4;
  int16_t value_kind = -1;
  void* value = nullptr;
  int32_t bit_mask = -1;
  uint8_t inverted = 0;
  int16_t extra1 = -1;
  int16_t code = -1;
  int32_t user1 = -1, user2 = -1;

  void reset() { *this = oip_tupel(); }
  int32_t get_user1() const { return user1; }
  void set_user1(int32_t v) { user1 = v; }
  int32_t get_user2() const { return user2; }
  void set_user2(int32_t v) { user2 = v; }
  // Reads and writes of the bound variable, only for the matching kind.
  int16_t get_short() const;
  void set_short(int16_t v);
  int32_t get_int() const;
  void set_int(int32_t v);
  double get_real() const;
  void set_real(double v);
  TXString get_text() const;
  void set_text(const TXString& v);
  // Kinds 5 (one bit of a flag word, maybe inverted) and 7 (a byte).
  bool get_bool() const;
  void set_bool(bool b);
  TXString value_text() const;
};

class oip_tupel_array {
 public:
  oip_tupel_array() { oip_tupel_array::clear_tuples(); }
  virtual ~oip_tupel_array() = default;
  virtual int32_t clear_tuples();
  virtual void spare2() {}
  virtual void spare3() {}
  virtual const TXString& key_text(int32_t n);

  int16_t get_value() const { return m_value; }
  void set_value(int16_t v) { m_value = v; }
  void set_format_name(const TXString& name) { m_format = name; }
  void set_label_file(const TXString& file) { m_label_file = file; }
  int32_t size() const { return int32_t(m_tuples.size()); }
  oip_tupel* at(int32_t i) { return i >= 0 && i < size() ? &m_tuples[size_t(i)] : nullptr; }

  bool add_tupel(const oip_tupel* tuple);
  bool add_tupel(int16_t number, const TXString& name, int32_t widgetId, int32_t parameterType);
  bool add_tupel(int16_t number, const TXString& name, int32_t widgetId, int16_t extra1, int32_t parameterType,
                 int16_t code);
  bool build_name_index();
  void bind_value(int16_t number, void* address, int16_t kind);
  void bind_value(const TXString& name, void* address, int16_t kind);

  oip_tupel* find_by_number(int16_t number);
  oip_tupel* find_by_widget_id(int32_t id);
  oip_tupel* find_by_code(int16_t code);
  oip_tupel* find_by_name(const TXString& name);
  // The texts answered live in the table's scratch texts until the next
  // look-up of the same kind.
  const TXString& name_by_widget_id(int32_t id);
  const TXString& name_by_number(int16_t number);
  int16_t number_by_name(const TXString& name);
  int16_t number_by_code(int16_t code);
  int32_t parameter_type_by_name(const TXString& name);
  int32_t parameter_type_by_number(int16_t number);
  const TXString& label_by_name(const TXString& name);

  void write_values(int16_t number, db_wert_arr* values);
  void read_values(int16_t number, const db_wert_arr* values);
  void write_all(db_wert_arr* values);
  void read_all(const db_wert_arr* values);

  void add_widget_by_name(kx_widget_provider* provider, const TXString& name, bool plain);
  void add_widget_by_number(kx_widget_provider* provider, int16_t number, bool plain);
  void set_widget_flags_by_name(kx_widget_provider* provider, const TXString& name, bool first, bool second);
  void set_widget_flags_by_number(kx_widget_provider* provider, int16_t number, bool first, bool second);

 private:
  void add_widget(kx_widget_provider* provider, const oip_tupel* t, bool plain);

  int16_t m_value = 0;
  TXString m_format;
  TXString m_label_file;
  std::vector<oip_tupel> m_tuples;
  // Scratch texts: the name looked up by number, the key text, the value
  // text (a label), the pop-up key and display text, the name result.
  TXString m_name_scratch;
  TXString m_key_scratch;
  TXString m_value_scratch;
  TXString m_popup_key_scratch;
  TXString m_popup_text_scratch;
  TXString m_name_result_scratch;
  oip_tupel m_scratch;
  kx_string_hash_index m_index;
  TXString m_index_name_scratch;
};

void oip_add_widget_label_file_nr(kx_widget_provider* provider, int32_t id, int32_t type, const TXString& data,
                                  int32_t fileNumber, int32_t index);
void oip_add_widget_label(kx_widget_provider* provider, int32_t id, int32_t type, const TXString& data,
                          const TXString& file, int32_t index);
void oip_add_widget_text(kx_widget_provider* provider, int32_t id, int32_t type, const TXString& data,
                         const TXString& label);
void oip_add_widget_plain(kx_widget_provider* provider, int32_t id, intptr_t a, intptr_t b);
void oip_add_label_file_nr(kx_widget_provider* provider, int32_t id, int32_t fileNumber, int32_t index);
void oip_add_label(kx_widget_provider* provider, int32_t id, const TXString& file, int32_t index);
void oip_add_label_by_name(kx_widget_provider* provider, int32_t id, const TXString& file, const TXString& name);
void oip_set_widget_flags(kx_widget_provider* provider, int32_t id, bool first, bool second);
