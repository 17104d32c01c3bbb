// The fill attribute (a plain host pattern or a named fill resource: hatch,
// image, gradient, tile; or the pen pattern), and the object attribute set
// that reads all attributes of an object or of the document defaults in one
// value and applies them again, with the guard that saves chosen document
// defaults and restores them.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxarrow14.h"
#include "kx/kxattr14.h"
#include "kx/kxattrrecords.h"
#include "kx/kxfont14.h"
#include "kx/kxklassenkram.h"
#include "kx/kxnumeric.h"
#include "kx/kxsketch14.h"
#include "kx/kxtexture14.h"

struct CallBackBlock;

// The insertion parameters of a resource fill: which resource and how it
// is placed (offsets, two lengths, an angle in radians, a geometry type).
class kx_file_id;
class verlauf14 {
 public:
  // The next value through the value table's cursor (the table's form);
  // the key-less form passes an empty key.
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  static constexpr int32_t kRepeat = 1, kMirror = 2, kFlip = 4, kKeepRatio = 8, kValid = 16, kMetreMode = 32,
                           kBit64 = 64;
  int32_t index = 0;
  int32_t fill_index = 0;
  TXString name;
  int16_t kind = -23;
  int32_t flags = 0;
  int32_t word2 = 0;
  int32_t word3 = 0;
  int32_t geometry = 1;
  double x = 0, y = 0, i_length = 0, j_length = 0, angle = 0;

  verlauf14() { init(); }
  void init();
  bool has(int32_t bit) const;
  void set(int32_t bit, bool on);
  bool is_repeat() const { return has(kRepeat); }
  void set_repeat(bool on) { set(kRepeat, on); }
  bool is_mirror() const { return has(kMirror); }
  void set_mirror(bool on) { set(kMirror, on); }
  bool is_flip() const { return has(kFlip); }
  void set_flip(bool on) { set(kFlip, on); }
  bool is_keep_ratio() const { return has(kKeepRatio); }
  void set_keep_ratio(bool on) { set(kKeepRatio, on); }
  bool is_valid() const { return has(kValid); }
  void set_valid(bool on) { set(kValid, on); }
  bool is_bit64() const { return has(kBit64); }
  void set_bit64(bool on) { set(kBit64, on); }
  bool is_metre_mode() const { return has(kMetreMode); }
  bool is_host_units() const { return !is_metre_mode(); }
  // The four lengths scaled by 1/1000 (on) or 1000 (off); -9876 stays.
  void set_metre_mode(bool on);
  void set_metre_mode(CallBackBlock*, bool on) { set_metre_mode(on); }
  void to_metre_mode(CallBackBlock* cb) { set_metre_mode(cb, true); }
  void to_host_units(CallBackBlock* cb) { set_metre_mode(cb, false); }
  void set_host_units(CallBackBlock* cb, bool value) { set_metre_mode(cb, !value); }
  // Three lines "VL: ..." (kind, indices, name and mode; the switches; the
  // lengths and the angle in degrees).
  void dump(TXString& out1, TXString& out2, TXString& out3) const;
  // From the older gradient record; a null record leaves the defaults and
  // answers error 55.
  void import_tag(kxerror& out, const verlaufkram* record);
  // The index fields are not compared; reals within 1e-10.
  bool equals(const verlauf14* other) const;
  // The "##Verlauf##" section. Writing switches the attribute to metre mode
  // first (the text holds the position values in metres).
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(CallBackBlock* cb, const TXString& line, kxerror& error);

  // From an object's fill and its variables 70 to 79 and 697; nothing
  // without own_only (this attribute has no by-class state).
  void read(CallBackBlock* cb, KDObjectHandle h, const bool* own_only);
  void read(CallBackBlock* cb, KDObjectHandle h) {
    const bool own = false;
    read(cb, h, &own);
  }
  // Valid parameters of a resource kind onto the object's variables (the
  // fill itself is the pattern's); plug-in objects only when the walk says.
  void apply_to_object(CallBackBlock* cb, KDObjectHandle h, const kx_walk_params* walk) const;
  void apply(CallBackBlock* cb, KDObjectHandle h) const { apply_to_object(cb, h, nullptr); }
  void apply_tree(CallBackBlock* cb, KDObjectHandle h, const kx_walk_params* walk = nullptr) const;
  // The document's defaults for new fills of the default fill's kind.
  void read_default(CallBackBlock* cb);
  // False, writing nothing, when the document knows no resource of the name.
  bool apply_default(CallBackBlock* cb);
  void read_default_hatch(CallBackBlock* cb);
  void read_default_image(CallBackBlock* cb);
  void read_default_gradient(CallBackBlock* cb);
  void read_default_tile(CallBackBlock* cb);
  void write_default_hatch(CallBackBlock* cb) const;
  void write_default_image(CallBackBlock* cb) const;
  void write_default_gradient(CallBackBlock* cb) const;
  void write_default_tile(CallBackBlock* cb) const;
};

class musterkram14 {
 public:
  // The cursor's transfer with an empty key.
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  static constexpr int32_t kHatchAllowed = 1;
  static constexpr int32_t kGradientAllowed = 2;
  static constexpr int32_t kImageAllowed = 4;
  static constexpr int32_t kUsed = 8;
  static constexpr int32_t kByClass = 16;
  static constexpr int32_t kClassPossible = 32;
  static constexpr int32_t kFillPattern = 64;
  static constexpr int32_t kHatchDummy = 128;
  static constexpr int32_t kHasVerlauf = 256;
  static constexpr int32_t kTileForbidden = 512;
  static constexpr int32_t kFlag702 = 1024;
  // Fill kinds.
  static constexpr int32_t kHatch = 1, kImage = 2, kGradient = 3, kPattern = 4, kTile = 5, kKindError = -23;

  int32_t muster = 1;
  TXString schraffurname;
  int32_t flags = 103;
  int32_t fuellart = kPattern;
  int32_t reserve_a = 0;
  int32_t reserve_b = 0;
  verlauf14 verlauf;

  musterkram14() { init(); }
  void init();
  // The next value of a record through the cursor (the table's form).
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void init_used();

  bool is_used() const { return has(kUsed); }
  void set_used(bool on) { set(kUsed, on); }
  bool is_fill_pattern() const { return has(kFillPattern); }
  void set_fill_pattern(bool on) { set(kFillPattern, on); }
  bool by_class() const { return has(kByClass); }
  void set_by_class(bool on) { set(kByClass, on); }
  bool class_possible() const { return has(kClassPossible); }
  void set_class_possible(bool on) { set(kClassPossible, on); }
  bool is_hatch_dummy() const { return has(kHatchDummy); }
  void set_hatch_dummy(bool on) { set(kHatchDummy, on); }
  bool has_verlauf() const { return has(kHasVerlauf); }
  void set_has_verlauf(bool on) { set(kHasVerlauf, on); }
  bool hatch_allowed() const { return has(kHatchAllowed); }
  void hatch_allowed(bool on) { set(kHatchAllowed, on); }
  bool gradient_allowed() const { return has(kGradientAllowed); }
  void gradient_allowed(bool on) { set(kGradientAllowed, on); }
  bool image_allowed() const { return has(kImageAllowed); }
  void image_allowed(bool on) { set(kImageAllowed, on); }
  bool tile_allowed() const { return !has(kTileForbidden); }
  void tile_allowed(bool on) { set(kTileForbidden, !on); }
  bool object_flag_702() const { return has(kFlag702); }
  void object_flag_702(bool on) { set(kFlag702, on); }
  void allow_all_kinds() { set_all_kinds_allowed(true); }
  void set_all_kinds_allowed(bool on);

  // Bits 1 by class, 2 class possible, 4 fill pattern, 8 used, 16 hatch
  // placeholder.
  int32_t get_compact_flags() const;
  void set_compact_flags(int32_t word);
  void take_enable_flags(const musterkram14* other);
  // The placeholder is consumed: it answers hatch once.
  int32_t get_kind();
  void set_kind(int32_t kind);
  void set_none();
  bool is_resource_kind() const;
  bool is_plain() const;
  bool is_none() const;
  void clear_verlauf();
  void set_verlauf(CallBackBlock* cb, const verlauf14* part);
  // True for a resource kind with valid parameters (the copy then has the
  // fill's kind).
  bool get_verlauf(CallBackBlock* cb, verlauf14* out) const;
  bool get_verlauf_or_default(CallBackBlock* cb, verlauf14* out) const;
  void get_name(TXString& out) const { out = schraffurname; }
  void set_name(const TXString& name) { schraffurname = name; }
  // The "##Musterkram##" section; the gradient follows nested when the fill
  // carries one. Reading takes a nested gradient over only when the section
  // read without an error.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(CallBackBlock* cb, const TXString& line, kxerror& error);

  bool is_equal(const musterkram14* other) const;
  bool is_valid() const;
  int32_t get_pattern_value() const;
  // Name, kind and value made consistent with the document; a resource the
  // document lacks makes the fill plain (value 0) when importing.
  void resolve(CallBackBlock* cb, bool importMissing);

  void read(CallBackBlock* cb, KDObjectHandle h, const bool* ownOnly);
  void read_from_object(CallBackBlock* cb, KDObjectHandle h);
  void read_default(CallBackBlock* cb) { read_from_object(cb, nullptr); }
  void read_from_class(CallBackBlock* cb, int32_t classIndex);
  void set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, bool on);
  // Off with a class attribute and its context: the pattern of the class the
  // context gives.
  void set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, const kx_class_context* context, bool on);
  void apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;
  void apply_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag, bool includeParametric) const;
  void apply_default(CallBackBlock* cb) const { apply_with(cb, nullptr, true, false); }
  void apply_to_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;

  // The fill-style pop-up: 1 none, 2 solid, 3 pattern, 4 hatch, 5 tile,
  // 6 gradient, 7 image, 8 by class.
  int16_t get_menu_position() const;
  void set_menu_position(int16_t position);
  void get_menu_text(CallBackBlock* cb, TXString& out) const;
  void get_menu_text_short(CallBackBlock* cb, TXString& out) const;
  void get_menu_text_old(CallBackBlock* cb, TXString& out) const;
  void get_display_name(TXString& out) const;

  void from_short_record(const uint8_t* record3);
  void from_hatch_record(const uint8_t* record47);
  void import_tag(kxerror& out, const musterkram9_tag* record);
  void export_tag(kxerror& out, musterkram9_tag* record);
  void dump(char* buffer, size_t size) const;

  // The host object type of a fill kind (0 for others) and back.
  static int16_t kind_object_type(int32_t kind);
  static int32_t kind_of_object_type(int16_t type);

 private:
  bool has(int32_t mask) const;
  void set(int32_t mask, bool on);
};

// The general attribute set of a part of a KX object: pen and fill colours,
// fill and line. Without the full-line bit (a set from the older record
// that stores a thickness alone) only the line's thickness is applied.
class objattrkram14;

class attrkram14 {
 public:
  // The next value through the value table's cursor: the older form (the
  // line's thickness alone) and the current one; the key-less forms pass
  // an empty key.
  void transfer9(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer9(ft12& t, ft12_io& io, kxerror& e);
  void transfer10(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer10(ft12& t, ft12_io& io, kxerror& e);
  static constexpr int32_t kFullLine = 1;
  farbkram14 stift;
  farbkram14 fuellung;
  musterkram14 muster;
  linienkram14 linie;
  int32_t flags = kFullLine;
  int32_t reserve[4] = {};

  attrkram14() { init(); }
  void init();
  // Defaults with both colours, the pattern and the line in use and the
  // pen's uo1 set; the second form keeps the full line, the third takes the
  // thickness alone.
  void init_used();
  void init_used_full_line();
  void init_used_thickness_only();
  void set_all_used(bool on);
  bool has_full_line() const { return kx_has_flag(flags, kFullLine); }
  void set_full_line(bool on) { kx_set_flags(flags, kFullLine, on); }
  // Flags and reserve are not compared.
  bool is_equal(const attrkram14* other) const;
  // The line's thickness renumbered once, then the fill resolved.
  void resolve(CallBackBlock* cb, bool importMissing);
  void read_from_object(CallBackBlock* cb, KDObjectHandle h, bool ownOnly = false);
  // Nothing without the own-only switch.
  void read_from_object_with(CallBackBlock* cb, KDObjectHandle h, const bool* ownOnly);
  void apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;
  void apply_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag) const;
  void apply_default_params(CallBackBlock* cb, KDObjectHandle h) const { apply(cb, h, nullptr); }
  void apply_default(CallBackBlock* cb) const;
  void apply_to_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;
  void apply_to_tree_with(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
    apply_to_tree(cb, h, walk);
  }
  void assign(const attrkram14& other) { *this = other; }
  // The import of the older record, its result dropped.
  void from_attrkram9(const attrkram9* record);
  void set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, bool on);
  // Pen, fill, pattern and line each change with the same three arguments.
  void set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, const kx_class_context* context, bool on);
  void copy_to_thickness_only(attrkram14* target) const;
  // The set's pen and its line as its class draws it.
  void take_from_attribute_set(const objattrkram14* set);
  // Forms older than the stored records. The old record: pen indices (0,
  // 2) and use (4), fill indices (6, 8) and use (10), pattern use (12),
  // hatch switch (13), index (14) and 40-byte name (16), thickness pair (56,
  // 58) and use (60); its thickness is renumbered at the next resolution.
  void from_old_record(const uint8_t* record);
  // Two colour records (0, 10), the 47-byte hatch form (20) and a thickness
  // record (68).
  void from_76_byte_record(const uint8_t* record76);
  // The 24-byte form: pen indices as one word (foreground low) at 0 and use
  // at 4, fill the same at 6 and 10, pattern index 12 and use 14, thickness
  // pair 16 and use 20; widened to the 76-byte record.
  void from_oldest_record(const uint8_t* record24);
  void import_tag(kxerror& out, const attrkram9* record);
  void import_tag(kxerror& out, const attrkram10* record);
  void export_tag(kxerror& out, attrkram9* record);
  void export_tag(kxerror& out, attrkram10* record);
  // The "##Attribute (allg.)##" section: pen and fill colour, pattern, line,
  // then the five flag words. Reading gives the first colour section to the
  // pen, later ones to the fill, takes an older thickness section as the
  // line, and resolves the set at the end.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(CallBackBlock* cb, const TXString& line, kxerror& error);
};

// Colour, line and class of a KX object part, with the positions of the
// simple line pop-up: 1 none, 2 solid, 3 dashed, 4 by class.
class standardcluster14 {
 public:
  // The next value through the value table's cursor (the table's form);
  // the key-less form passes an empty key.
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  farbkram14 farbe;
  linienkram14 linie;
  klassenkram14 klasse;

  standardcluster14() { init(); }
  void init();
  // Everything on: both colours black, the line and the class used, the
  // class offering and choosing every mode (flags 0x3D).
  void init_used();
  bool is_equal(const standardcluster14* other) const;
  void resolve(CallBackBlock* cb);
  void read_default(CallBackBlock* cb);
  void apply_default(CallBackBlock* cb) const;
  void read_from_object(CallBackBlock* cb, KDObjectHandle h);
  void apply_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag, bool includeParametric) const;
  void apply_to_tree_with(CallBackBlock* cb, KDObjectHandle h, bool includeParametric) const;
  // The object alone (or the document defaults for a null handle): colour
  // and line with a copy of the walk parameters that does not descend,
  // unless the object is a parametric object the walk leaves out; then the
  // class with default class-setting parameters.
  void apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;
  // Members first, each with its own copy of the walk parameters; then the
  // object itself as apply does.
  void apply_to_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;
  // apply_with with the apply flag on: a parametric object keeps all but
  // its class.
  void apply_simple(CallBackBlock* cb, KDObjectHandle h) const { apply_with(cb, h, true, false); }
  void set_all_used(bool on);
  void set_all_used_on() { set_all_used(true); }
  bool any_used() const;
  bool any_by_class() const;
  int get_line_menu_position(CallBackBlock* cb) const;
  void set_line_menu_position(CallBackBlock* cb, int position, bool withClassBit);
  bool line_is_by_class(CallBackBlock* cb) const { return get_line_menu_position(cb) == 4; }
  // The line's thickness: its table index and its value in mils.
  void get_thickness(int16_t& ld, int16_t& ldm) const { ld = linie.get_ld(), ldm = linie.get_ldm(); }
  void set_thickness(int16_t ld, int16_t ldm) { linie.set_ld(ld), linie.set_ldm(ldm); }
  kxerror import_tag(const standardcluster_tag* record);
  kxerror export_tag(standardcluster_tag* record);
  // The "##Standardcluster##" section: colour, line and class, the cluster
  // brought into its normal form before writing and after reading.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(CallBackBlock* cb, const TXString& line, kxerror& error);
};

// The attributes of one object in one value.
// Its callers name this value kx_display_attributes or kx_attribute_cluster;
// the attribute model's own name is objattrkram14, and that name holds.
class objattrkram14 {
 public:
  farbkram14 stift;
  farbkram14 fuellung;
  musterkram14 muster;
  klassenkram14 klasse;
  linienkram14 linie;
  kx_opacity deckkraft;
  pfeilkram14 pfeil_anfang;
  pfeilkram14 pfeil_ende;
  kxsketchstyle14 skizzenstil;
  int32_t wandstil = 0;
  fontkram14 schrift;
  texturekram14 textur;
  // The parameters of the set's resource fill: no use switch, read and
  // written whenever the fill kind is a resource kind the document knows.
  verlauf14 verlauf;

  objattrkram14() { init(); }
  void init();
  void init_red_pen(CallBackBlock* cb);
  // The font's face follows flag 1 only, its style and size any other
  // value too; the rest switch alike.
  void set_all_used(uint8_t flag);
  void clear_fill_and_text_used();
  void set_class_possible(bool on);

  void read_from_document(CallBackBlock* cb, bool forceUsed);
  void write_to_document(CallBackBlock* cb) const;
  // As the complete set of a document's default attributes
  // (`kx_attribute_set`) saves and restores them around a drawing.
  void set_use_flags(uint8_t flag) { set_all_used(flag); }
  void read_document_defaults(CallBackBlock* cb) { read_from_document(cb, false); }
  void apply_to_document(CallBackBlock* cb) const { write_to_document(cb); }
  bool read_from_object(CallBackBlock* cb, KDObjectHandle h, bool ownOnly = false);
  bool apply_to_object(CallBackBlock* cb, KDObjectHandle h, bool applyFlag = true, bool includeParametric = false);
  void apply_to_tree(CallBackBlock* cb, KDObjectHandle h);

  void get_color_record(ColorRecord& out) const;
  // The name of the set's wall style, empty without one.
  void get_wall_style_name(TXString& out) const;
  void take_cluster_from(const objattrkram14* other);
  // The pen, fill, pattern (with its gradient) and line of a general
  // attribute set, the class reset; and back into one.
  void from_attrkram14(const attrkram14* source);
  void to_attrkram14(attrkram14* out) const;
  // The line's table index and its weight in mils as the set's class
  // makes it (-1 each before the look-up).
  void get_line_thickness(CallBackBlock* cb, int16_t& index, int16_t& value) const;
  int16_t get_line_weight(CallBackBlock* cb) const;
  bool line_weight_is_zero(CallBackBlock* cb) const { return get_line_weight(cb) == 0; }
};

// Saves the document defaults the mask selects and writes them back on
// restore and when it ends.
class kx_default_attr_guard {
 public:
  static constexpr uint32_t kAll = 0xFFFFFFFFu;
  static constexpr uint32_t kStandard = 205791;
  static constexpr uint32_t kWithoutFont = 197599;
  static constexpr uint32_t kTextureNoFont = 197567;

  explicit kx_default_attr_guard(uint32_t mask = kAll, CallBackBlock* cb = nullptr);
  // The four preset guards, with the masks kAll, kStandard, kWithoutFont
  // and kTextureNoFont.
  struct all_t {};
  struct standard_t {};
  struct without_font_t {};
  struct texture_no_font_t {};
  explicit kx_default_attr_guard(all_t, CallBackBlock* cb = nullptr) : kx_default_attr_guard(kAll, cb) {}
  explicit kx_default_attr_guard(standard_t, CallBackBlock* cb = nullptr) : kx_default_attr_guard(kStandard, cb) {}
  explicit kx_default_attr_guard(without_font_t, CallBackBlock* cb = nullptr)
      : kx_default_attr_guard(kWithoutFont, cb) {}
  explicit kx_default_attr_guard(texture_no_font_t, CallBackBlock* cb = nullptr)
      : kx_default_attr_guard(kTextureNoFont, cb) {}
  ~kx_default_attr_guard();
  uint32_t mask() const { return m_mask; }
  kx_default_attr_guard(const kx_default_attr_guard&) = delete;
  kx_default_attr_guard& operator=(const kx_default_attr_guard&) = delete;
  void restore() const;
  const objattrkram14& saved() const { return m_saved; }

 private:
  uint32_t m_mask;
  CallBackBlock* m_cb;
  objattrkram14 m_saved;
};
