// The class attribute: into which document class a KX object (or a part of
// it) goes. The class is the none class, the dimension class, a class given
// by name (optionally created when missing), the class active when the
// object is built, or the class of a reference object. It travels through
// the value table's cursor, its settings-text section and the older fixed
// class records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxattrrecords.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class ft12;
class ft12_io;
class kx_file_id;
class kx_klassen_popup;
struct klasse_setzen_params;

// The oldest class record: a 16-bit field, the class name as a
// length-prefixed string from offset 2 and the use byte at offset 258.
struct kk_alt {
  int16_t field;
  uint8_t name[256];
  uint8_t use;
};
static_assert(offsetof(kk_alt, name) == 2 && offsetof(kk_alt, use) == 258);

class klassenkram14 {
 public:
  // The cursor's transfer with an empty key.
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  // Flag bits.
  static constexpr int32_t kUse = 1;
  static constexpr int32_t kActiveChosen = 2;
  static constexpr int32_t kActiveOffered = 4;
  static constexpr int32_t kAsObjectOffered = 8;
  static constexpr int32_t kAsObjectChosen = 16;
  static constexpr int32_t kCreate = 32;
  static constexpr int32_t kCursorMark = 64;  // used by the cursor only

  klassenkram14() { init(); }
  void init();
  // Flags 0x27: use, active chosen, active offered, create when missing. The
  // railing's, grade's and plant's account sets 0x1, 0x2 and 0x4 only; the
  // two texts differ, and the class attribute's own text defines 0x27, which
  // holds.
  void init_use_class();
  void init_as_object();
  void reset(CallBackBlock* cb);
  void clear_name() { m_name = TXString(); }

  void set_class_index(CallBackBlock* cb, int32_t index);
  void set_active_class(CallBackBlock* cb);
  // Also called take_object_class where the plant's account speaks of it,
  // which has it take the active class when the use bit is clear; the two
  // texts differ, and the class attribute's own text leaves it unchanged
  // then (the caller takes the active class itself), which holds.
  void read_from_object(CallBackBlock* cb, KDObjectHandle h);
  void set_class_name(const TXString& name);
  void set_none_class();
  void set_dimension_class();
  void use_fixed_class();
  // With the class in use: an attribute in active-class mode takes the
  // other's kind and name and leaves the mode; otherwise only the mode
  // switches are cleared. Also called klassenkram14::adopt where the plant's
  // account speaks of it, which clears the mode switches also without the
  // class in use; the two texts differ, and the class attribute's own text
  // defines take_active_from as changing nothing then, which holds.
  void take_active_from(const klassenkram14* other);
  void normalise(CallBackBlock* cb);
  // With the create switch, a named class the document lacks is created
  // (from the class-name standard when it has a row for it).
  void make_class_exist(CallBackBlock* cb) const;
  void resolve(CallBackBlock* cb);

  const TXString& get_name() const { return m_name; }
  int32_t flags() const { return m_flags; }
  void set_flags(int32_t f) { m_flags = f; }
  int16_t kind() const { return m_kind; }
  void set_kind(int16_t k) { m_kind = k; }
  bool active_mode() const;
  bool as_object_mode() const;
  bool is_named_class() const;
  int32_t class_index(CallBackBlock* cb) const;
  int32_t class_index_for(CallBackBlock* cb, bool fallback) const;
  void get_class_name(CallBackBlock* cb, TXString& out) const;
  // What the dialogs show for the attribute: the active-class or the
  // as-object entry's text in those modes, else the class's name (the
  // attribute is normalised first).
  void get_display_text(CallBackBlock* cb, TXString& out);
  bool equals(const klassenkram14* other) const;
  // Positions of the active-class and as-object entries in the class
  // pop-up (-1 where the entry is not offered; as-object comes first).
  int32_t active_entry_index() const;
  int32_t as_object_entry_index() const;

  // Puts h into the class (h null: the class becomes the active class).
  void apply_to_object(CallBackBlock* cb, KDObjectHandle h, const klasse_setzen_params* params) const;
  void make_active(CallBackBlock* cb) const;

  kxerror import_tag(const kk* record);
  kxerror import_tag(const kk9* record);
  kxerror export_tag(kk* record);
  kxerror export_tag(kk9* record);
  void import_old_record(CallBackBlock* cb, const kk_alt* record);

  // The class pop-up model preset from the attribute and read back.
  void write_to_popup(kx_klassen_popup& popup) const;
  void read_from_popup(const kx_klassen_popup& popup);

  // The field form through the cursor.
  void transfer(ft12& table, ft12_io& io, const TXString& key, kxerror& error);
  // The "##Klasse##" section.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  void read_text_line(CallBackBlock* cb, const TXString& line, kxerror& error);

  // Reserved operations of the class's interface: they do nothing, and
  // nothing calls them.
  void spare1() const {}
  void spare2() const {}

 private:
  // The stored records fill the attribute field by field.
  friend struct kk;
  friend struct kk9;

  // The class of a mode (active class, class of a reference object) given by
  // the caller, and the attribute's own class.
  void apply_mode_class(CallBackBlock* cb, KDObjectHandle h, const klasse_setzen_params* params) const;
  void apply_class(CallBackBlock* cb, KDObjectHandle h, const klasse_setzen_params* params) const;

  TXString m_name;
  int32_t m_flags = 0;
  int32_t m_flags2 = 0;
  int32_t m_flags3 = 0;
  uint8_t m_reserved[500] = {};
  int16_t m_kind = 1;
};

// Which class index stands for "by class" when an attribute takes its
// values from a class: the object's own class for an attribute in
// as-object mode (when there is one), the document's active class for one
// in active mode or not in use, else the attribute's own class.
struct kx_class_context {
  uint8_t has_object_class = 0;
  int32_t object_class = 0;
  int32_t active_class = 0;

  // The document's active class at the time.
  void init(CallBackBlock* cb);
  int32_t class_for(CallBackBlock* cb, const klassenkram14* attribute) const;
};
