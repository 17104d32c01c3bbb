// The texture (render material) attribute: the texture of an object and,
// for objects whose parts carry textures of their own (walls three, a few
// other types two), the textures of up to three parts, each of which may
// follow the object's class instead. Names travel; resource indices are
// found again from them in the current document. Textures have no document
// default: applying without an object changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxattrrecords.h"
#include "kx/kxattrwalk.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class ft12;
class ft12_io;
class kx_file_id;
class klassenkram14;
struct kx_class_context;

class texturekram14 {
 public:
  // The next value through the value table's cursor (the table's form);
  // the key-less form passes an empty key.
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  // Part codes of the host's texture operations.
  static constexpr int16_t kPrimary = 3, kSecondary = 1, kTertiary = 2;
  static constexpr int32_t kNoneKnown = 1, kNone = 2;
  static constexpr int32_t kFromName = -9876;  // the first index is still to be found from cs2

  int32_t mat[3];
  int16_t anzahl;
  int16_t letztes_objekt;
  int16_t modus;
  uint8_t verwenden;
  uint8_t klasse_moeglich;
  uint8_t enabled;
  int16_t use_class_code;
  TXString cs2, cs_prim, cs_sec, cs_tert;
  int16_t use_class_prim_code, use_class_sec_code, use_class_tert_code;
  uint8_t klassen_paare[500];
  int32_t flags;

  texturekram14() { init(); }
  void init();
  bool is_used() const { return verwenden != 0; }
  void set_used(bool on) { verwenden = on ? 1 : 0; }
  bool class_possible() const { return klasse_moeglich != 0; }
  void set_class_possible(bool on) { klasse_moeglich = on ? 1 : 0; }
  bool is_enabled() const { return enabled != 0; }
  void set_enabled(bool on) { enabled = on ? 1 : 0; }
  bool by_class() const { return use_class_code < 0; }
  void set_by_class(bool on);
  bool prim_by_class() const { return use_class_prim_code < 0; }
  bool sec_by_class() const { return use_class_sec_code < 0; }
  bool tert_by_class() const { return use_class_tert_code < 0; }
  void set_prim_by_class(bool on) { use_class_prim_code = on ? -1 : 0; }
  void set_sec_by_class(bool on) { use_class_sec_code = on ? -1 : 0; }
  void set_tert_by_class(bool on) { use_class_tert_code = on ? -1 : 0; }
  bool none_known() const { return (flags & kNoneKnown) != 0; }
  void set_none_known(bool on);
  bool is_marked_none() const { return (flags & kNone) != 0; }
  void set_marked_none(bool on);
  bool is_none() const;
  bool last_is_wall() const { return letztes_objekt == 68 || letztes_objekt == 89; }
  bool last_is_83() const { return letztes_objekt == 83; }

  const TXString& get_name() const { return cs2; }
  void set_name(const TXString& name);
  void get_all_names(TXString& name, TXString& prim, TXString& sec, TXString& tert) const;
  void set_all_names(const TXString& name, const TXString& prim, const TXString& sec, const TXString& tert);
  void get_part_names(CallBackBlock* cb, TXString& prim, TXString& sec, TXString& tert) const;
  void get_display_name(CallBackBlock* cb, TXString& out) const;
  void set_none();

  bool is_equal(const texturekram14* other) const;
  bool is_valid(CallBackBlock* cb);
  void resolve(CallBackBlock* cb, bool import_missing);
  // The first index as it goes to an object: one still to be found from
  // its name is looked up in this document (0 when the document lacks it),
  // so that -9876 never reaches an object as a texture reference.
  int32_t primary_index_to_apply() const;
  void check_name(CallBackBlock* cb);

  void read_from_object(CallBackBlock* cb, KDObjectHandle h) {
    static const char kClear = 0;
    read(cb, h, &kClear);
  }
  // own_only points to the caller's switch (null reads nothing). Set, the
  // parts' references are read with the class resolved and no by-class code
  // is taken.
  void read(CallBackBlock* cb, KDObjectHandle h, const char* own_only);
  void read_from_class(CallBackBlock* cb, int32_t class_index);
  // Off with a class attribute and its context: the class that stands for
  // by class is read.
  void set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, const kx_class_context* context, bool on);

  void apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const;
  void apply_default_params(CallBackBlock* cb, KDObjectHandle h) const { apply(cb, h, nullptr); }
  void apply_to_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const;
  void apply_to_tree_default(CallBackBlock* cb, KDObjectHandle h) const { apply_to_tree(cb, h, nullptr); }
  void apply_default(CallBackBlock* cb) const { apply(cb, nullptr, nullptr); }
  void clear_if_used();

  void keep_primary();
  void keep_secondary();
  void keep_tertiary();
  void parts_for_mode(bool active, int16_t mode, bool* first, bool* second, bool* third) const;
  // Applies the chosen parts to the object; the others keep the textures
  // and by-class states of source, the object's attribute as read.
  void transfer_parts(CallBackBlock* cb, KDObjectHandle h, const texturekram14* source, bool prim, bool sec,
                      bool tert) const;

  void get_flag_letters(TXString& out) const;
  void set_flag_letters(const TXString& letters);

  kxerror import_tag(const texturekram_b* record);
  kxerror import_tag(const txtk* record);
  kxerror export_tag(texturekram_b* record);
  kxerror export_tag(txtk* record);
  // The older short record, taken as it stands (no resolution).
  kxerror from_short_record(const texturekram_k* record);

  // The diagnostic line. It carries four names from the document, each of up
  // to 254 bytes, so a form that takes only the buffer would write past the
  // end of any buffer shorter than the line (up to about 1.3 KB), by a length
  // the document decides; the buffer's size is taken as well and the line
  // is cut to it (always ended by a NUL).
  void dump(char* out, size_t size) const;

  // The "##Texturekram##" section, through the stored record; a read that
  // fails leaves the attribute as it was.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  // One line of the section into the attribute as read (nothing resolved).
  bool read_text_line(CallBackBlock* cb, const TXString& line, kxerror& error);
};

// The resource name of a host index (empty when there is none).
TXString kx_resource_name(CallBackBlock* cb, int32_t index);

void kx_transfer(texturekram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
