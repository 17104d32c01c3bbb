// The arrowhead (marker) attributes of line ends: the marker type (the
// host's style word) and size, each with a use, a by-class and a
// by-class-offered bit (1, 4, 2); the complete marker of one end with its
// angle, width, thickness and shown switch; and the pair of start and end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"
#include "kx/kxattrrecords.h"
#include "kx/kxattrwalk.h"

struct CallBackBlock;
class klassenkram14;
struct kx_class_context;
class kx_file_id;
class kxerror;
class ft12;
class ft12_io;
class TXString;
class TXString;

class pfeilartkram14 {
 public:
  static constexpr int32_t kChecked = 1, kClassPossible = 2, kByClass = 4;
  int32_t flags = kClassPossible;
  int32_t art = 0;

  pfeilartkram14() { init(); }
  void init() { flags = kClassPossible, art = 0; }
  void reset_flags() { flags = kClassPossible; }
  bool is_checked() const;
  void is_checked(bool on);
  bool by_class() const;
  void by_class(bool on);
  bool class_possible() const;
  void class_possible(bool on);
  int32_t get_art() const { return art; }
  void set_art(int32_t a) { art = a; }
  int32_t get_kind() const { return art & 127; }
  void set_art_normalised(int32_t a);
  // Keeps the style word's further fields consistent with its shape.
  void normalise();
  // Only while in use. From a class (an invalid index: the active class),
  // the by-class switch cleared; from an object or, for a null handle, the
  // document defaults, the by-class switch read when it is offered.
  void read_start_from_class(CallBackBlock* cb, int32_t classIndex);
  void read_end_from_class(CallBackBlock* cb, int32_t classIndex);
  void read_start(CallBackBlock* cb, KDObjectHandle h);
  void read_end(CallBackBlock* cb, KDObjectHandle h);
  void read_start_default(CallBackBlock* cb) { read_start(cb, nullptr); }
  void read_end_default(CallBackBlock* cb) { read_end(cb, nullptr); }
  // Only while in use. To an object (a parametric object is left alone):
  // its marker takes this value unless by class, is shown, and follows the
  // class when by class; to the document defaults for a null handle.
  void apply_start(CallBackBlock* cb, KDObjectHandle h) const;
  void apply_end(CallBackBlock* cb, KDObjectHandle h) const;
  void apply_start_default(CallBackBlock* cb) const { apply_start(cb, nullptr); }
  void apply_end_default(CallBackBlock* cb) const { apply_end(cb, nullptr); }
  // Members first, then the object itself.
  void apply_start_to_tree(CallBackBlock* cb, KDObjectHandle h) const;
  void apply_end_to_tree(CallBackBlock* cb, KDObjectHandle h) const;
  void dump(char* out, size_t size) const;

  bool is_equal(const pfeilartkram14& other) const;
  void from_record(const pfeilartkram* record);
  void to_record(pfeilartkram* record) const;
  // "##Pfeilartkram##" with "Pfeilart13" and "PfeilFlag13"; the older kind
  // and switches are read too, and the style normalised after reading.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);
  bool read_key(const TXString& key, const TXString& value);
};

class pfeilgroessekram14 {
 public:
  // The next value through the value table's cursor (the table's form);
  // the key-less form passes an empty key.
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  static constexpr int32_t kChecked = 1, kClassPossible = 2, kByClass = 4;
  int32_t flags = kClassPossible;
  double groesse = 0;  // inches

  pfeilgroessekram14() { init(); }
  void init() { flags = kClassPossible, groesse = 0; }
  void reset_flags() { flags = kClassPossible; }
  bool is_checked() const;
  void is_checked(bool on);
  bool by_class() const;
  void by_class(bool on);
  bool class_possible() const;
  void class_possible(bool on);
  double get_groesse() const { return groesse; }
  void set_groesse(double inches) { groesse = inches; }
  double get_groesse_mm() const { return groesse * 25.4; }
  // Sizes of 1e-6 mm or less are 0.
  void set_groesse_mm(double mm) { groesse = mm > 1e-6 ? mm / 25.4 : 0; }
  int16_t get_groesse_points() const;
  // Only while in use. From a class (an invalid index: the active class),
  // the by-class switch cleared; from an object or, for a null handle, the
  // document defaults, the by-class switch read when it is offered.
  void read_start_from_class(CallBackBlock* cb, int32_t classIndex);
  void read_end_from_class(CallBackBlock* cb, int32_t classIndex);
  void read_start(CallBackBlock* cb, KDObjectHandle h);
  void read_end(CallBackBlock* cb, KDObjectHandle h);
  void read_start_default(CallBackBlock* cb) { read_start(cb, nullptr); }
  void read_end_default(CallBackBlock* cb) { read_end(cb, nullptr); }
  // Only while in use. To an object (a parametric object is left alone):
  // its marker takes this value unless by class, is shown, and follows the
  // class when by class; to the document defaults for a null handle.
  void apply_start(CallBackBlock* cb, KDObjectHandle h) const;
  void apply_end(CallBackBlock* cb, KDObjectHandle h) const;
  void apply_start_default(CallBackBlock* cb) const { apply_start(cb, nullptr); }
  void apply_end_default(CallBackBlock* cb) const { apply_end(cb, nullptr); }
  // Members first, then the object itself.
  void apply_start_to_tree(CallBackBlock* cb, KDObjectHandle h) const;
  void apply_end_to_tree(CallBackBlock* cb, KDObjectHandle h) const;
  void dump(char* out, size_t size) const;
  bool is_equal(const pfeilgroessekram14& other) const;
  void from_record(const pfeilgroessekram* record);
  void to_record(pfeilgroessekram* record) const;
  // "##Pfeilgroessekram##" with the size in inches; an older size in
  // millimetres is converted.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);
  bool read_key(const TXString& key, const TXString& value);
};

// Options of the markers' equality: whether the shown switches are
// compared. Without a record they are.
struct pfeilkram14_compare_options {
  bool compare_shown = true;
};

class pfeilkram14 {
 public:
  // The cursor's transfer with an empty key.
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  static constexpr int32_t kShown = 8;
  pfeilgroessekram14 groesse_teil;
  pfeilartkram14 art_teil;
  double winkel = 45.0;
  double breite = 0;
  uint16_t dicken_basis = 0;
  double dicke = 0;
  int32_t flags = 0;

  pfeilkram14() { init(); }
  void init();
  // The next value of a record through the cursor (the table's form).
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void make_plausible();
  void to_marker(SMarkerStyle* out) const;
  void from_marker(const SMarkerStyle* in);
  bool is_equal(const pfeilkram14& other, const pfeilkram14_compare_options* options = nullptr) const;
  bool is_equal_type(const pfeilkram14& other, const pfeilkram14_compare_options* options = nullptr) const;
  bool is_equal_size(const pfeilkram14& other, const pfeilkram14_compare_options* options = nullptr) const;
  void set_checked(bool on);
  bool is_checked() const { return art_teil.is_checked(); }
  bool class_possible() const { return art_teil.class_possible() || groesse_teil.class_possible(); }
  void set_class_possible(bool on);
  bool by_class() const { return art_teil.by_class() || groesse_teil.by_class(); }
  // The type part follows the class.
  bool type_by_class() const { return art_teil.by_class(); }
  void set_by_class(bool on);
  bool is_shown() const;
  void set_shown(bool on);  // the marker is shown (kShown)
  int32_t get_art() const { return art_teil.art; }
  int32_t get_kind() const { return art_teil.get_kind(); }
  void set_art(int32_t a) { art_teil.set_art_normalised(a); }
  // The size of the size part, in inches, millimetres and points.
  double get_groesse() const { return groesse_teil.get_groesse(); }
  void set_groesse(double inches) { groesse_teil.set_groesse(inches); }
  double get_groesse_mm() const { return groesse_teil.get_groesse_mm(); }
  void set_groesse_mm(double mm) { groesse_teil.set_groesse_mm(mm); }
  int16_t get_groesse_points() const { return groesse_teil.get_groesse_points(); }
  bool is_none() const { return get_kind() == 0; }

  // The marker pop-up `control` of `dialog`: its by-class state goes to
  // both parts, its six values (when not by class) to this marker. Dialog
  // or control numbers below 1 leave everything as it is.
  void read_from_control(CallBackBlock* cb, int32_t dialog, int32_t control);
  void write_to_control(CallBackBlock* cb, int32_t dialog, int32_t control) const;
  void read_start_from_class(CallBackBlock* cb, int32_t classIndex);
  void read_end_from_class(CallBackBlock* cb, int32_t classIndex);
  void read_start(CallBackBlock* cb, KDObjectHandle h);
  void read_end(CallBackBlock* cb, KDObjectHandle h);
  void read_start_default(CallBackBlock* cb) { read_start(cb, nullptr); }
  void read_end_default(CallBackBlock* cb) { read_end(cb, nullptr); }
  // Also called kx_arrow_apply_head (arrow attribute, call-back, object) and
  // its twin where the grade's account speaks of them; the two texts differ,
  // and the arrow attribute's own text names them apply_start and
  // apply_end, which hold.
  void apply_start(CallBackBlock* cb, KDObjectHandle h, const kx_walk_params* walk = nullptr) const;
  void apply_end(CallBackBlock* cb, KDObjectHandle h, const kx_walk_params* walk = nullptr) const;
  void apply_start_default(CallBackBlock* cb) const { apply_start(cb, nullptr); }
  void apply_end_default(CallBackBlock* cb) const { apply_end(cb, nullptr); }
  void apply_start_to_tree(CallBackBlock* cb, KDObjectHandle h) const;
  void apply_end_to_tree(CallBackBlock* cb, KDObjectHandle h) const;
  // Both parts follow the class := on; off with a class attribute and its
  // context (and the marker in use): the marker of the class the context
  // gives for the attribute.
  void set_start_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, const kx_class_context* context,
                               bool on);
  void set_end_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, const kx_class_context* context,
                             bool on);

  void from_record(const pfeilkram* record);
  void to_record(pfeilkram* record) const;
  // "##Pfeilkram##": the arrowhead's own lines, then its type and size
  // sections; made plausible after reading.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);
  bool read_key(const TXString& key, const TXString& value);
};

// The document's default beginning and end markers set to a default
// arrowhead pair with every use switch on.
void kx_reset_default_markers(CallBackBlock* cb);

class pfeilkram14_paar {
 public:
  pfeilkram14 anfang;
  pfeilkram14 ende;

  pfeilkram14_paar() { init(); }
  void init();
  bool anfang_shown() const { return anfang.is_shown(); }
  bool ende_shown() const { return ende.is_shown(); }
  void set_anfang_shown(bool on) { anfang.set_shown(on); }
  void set_ende_shown(bool on) { ende.set_shown(on); }
  void set_all_checked(bool on);
  void read_default(CallBackBlock* cb);
  void apply_default(CallBackBlock* cb) const;
  void read_from_object(CallBackBlock* cb, KDObjectHandle h);
  void apply_to_object(CallBackBlock* cb, KDObjectHandle h) const;
  void make_plausible();
  // Equal directly or crosswise (start with end).
  bool is_equal(const pfeilkram14_paar* other) const;
  bool is_equal_type(const pfeilkram14_paar* other) const;
  bool is_equal_size(const pfeilkram14_paar* other) const;
};
