// The attribute classes of the KX attribute model for colours, line types,
// line thicknesses, lines and opacity: each reads its value from an object
// or the document defaults, applies it to an object (also over its members)
// or to the document defaults, and converts to and from its older fixed
// record. A null object always means the document defaults.
//
// Flag words are tested bit by bit with kx_test_bit / kx_set_bit; a line
// style of the host is 2 for a solid line, -k for the line type of index k
// and 0 for no style.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxattrrecords.h"
#include "kx/kxattrwalk.h"
#include "kx/kxerror.h"

class ft12;
class ft12_io;

struct CallBackBlock;
class kx_file_id;
struct kx_colour_text_state;
struct HostColorRecord;
class klassenkram14;
class objattrkram14;
struct kx_class_context;

// A colour index handed to the host: entries of 256 and more unchanged, an
// index of the classic palette turned into the table entry of its colour
// (without a document 256 for white, 257 for any other colour).
int16_t kx_color_to_table(CallBackBlock* cb, int16_t index);
// Thickness positions 1..5 of older data are 3..7 now.
int16_t kx_renumber_thickness_index(int16_t ld);
// LDM when it is 0 or more, else the document's table entry at LD (1..99).
int16_t kx_line_weight_value(CallBackBlock* cb, int16_t ldm, int16_t ld);
// The position (1-based) of the weight's low byte in the document's
// thickness table, or 0.
int16_t kx_thickness_table_position(CallBackBlock* cb, int16_t weight);

// Error 55 of the file errors for a missing record, with the routine's name,
// "a" and "NULL".
kxerror kx_attribute_null_record(const char* routine);

// ---------------------------------------------------------------- line type
class line_type_2014 {
 public:
  static constexpr int32_t kDotted = 1;
  static constexpr int32_t kDashed = 2;
  static constexpr int32_t kMaxSequence = 16;
  // Entries of the nearest search looked at.
  static constexpr int32_t kNearestLimit = 199;

  line_type_2014() { line_type_2014::init(); }
  virtual ~line_type_2014() = default;
  line_type_2014(const line_type_2014&) = default;
  line_type_2014& operator=(const line_type_2014&) = default;
  virtual void init();
  virtual void hook() {}

  bool is_solid() const { return m_index == 0 && !is_placeholder(); }
  int32_t get_index() const { return m_index; }
  void set_index(int32_t index);  // the resource's name with it
  void set_index_only(int32_t index) { m_index = index; }
  const TXString& get_name() const { return m_name; }
  void set_name(const TXString& name) { m_name = name; }
  void clear_name() { m_name.Clear(); }
  int32_t get_type_flags() const { return m_lt_flags; }
  void set_type_flags(int32_t f) { m_lt_flags = f; }

  void set_dotted() { set_dotted_to(true); }
  void set_dashed() { set_dashed_to(true); }
  void set_dotted_to(bool on);
  void set_dashed_to(bool on);
  bool is_dotted() const;
  bool is_dashed() const;
  bool is_placeholder() const { return is_dotted() || is_dashed(); }
  void clear_placeholders();
  void reset_to_solid();
  void take_first_document_line_type();
  void set_from_host_style(int32_t style, bool force);
  void resolve_placeholder();

  // The document's line type with exactly (1e-10) or most nearly these
  // segment lengths, same count and flag; -1 when none.
  static int32_t find_exact(const double* sequence, int32_t count, uint8_t flag);
  static int32_t find_nearest(const double* sequence, int32_t count, uint8_t flag);
  // The dash sequence of legacy style n (1..16; others empty), flag 1.
  static void legacy_dash_sequence(int32_t n, double* sequence, int32_t& count, uint8_t& flag);

  void get_names(bool used, bool byClass, TXString& resourceName, TXString& storedName) const;
  void lookup_index_by_name(bool byClass);
  void resolve_stored(bool used, bool byClass);
  void refresh_name(bool used, bool byClass);
  void dump(char* buffer, size_t size) const;

 protected:
  int32_t m_lt_flags = 0;
  int32_t m_index = 0;
  TXString m_name;
};

// The line-type attribute.
class lartkram14 : public line_type_2014 {
 public:
  static constexpr int32_t kUsed = 1;
  static constexpr int32_t kByClass = 2;
  static constexpr int32_t kClassAllowed = 4;
  static constexpr int32_t kDash = 8;

  lartkram14() { lartkram14::init(); }
  void init() override;

  int32_t flags() const { return m_flags; }
  void set_flags(int32_t f) { m_flags = f; }
  bool is_used() const;
  void set_used(bool on);
  bool is_by_class() const;
  void set_by_class(bool on);
  bool is_class_allowed() const;
  void set_class_allowed(bool on);
  bool is_dash() const;
  void set_dash(bool on);

  void read(CallBackBlock* cb, KDObjectHandle h);
  void read_default(CallBackBlock* cb) { read(cb, nullptr); }
  void apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr);
  void apply_default(CallBackBlock* cb) { apply(cb, nullptr); }
  void apply_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag);
  void apply_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr);

  void get_names(TXString& resourceName, TXString& storedName) const;
  void lookup_index_by_name();
  void resolve_stored();
  void refresh_name();
  kxerror import_tag(const lartkram* record);
  // The settings-text section of the attribute.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);

 private:
  int32_t m_flags = 0;
};

// ------------------------------------------------------------------ colour
class farbkram14 {
 public:
  // The cursor's transfer with an empty key.
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  int16_t FC = 0;
  int16_t BC = 0;
  uint8_t use_c = 0;
  uint8_t FGC = 1;
  uint8_t BGC = 1;
  uint8_t en_c = 0;
  uint8_t is_pen = 0;
  uint8_t uo1 = 0;

  farbkram14() { init(); }
  void init();
  // The next value of a record through the cursor (the table's form).
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void init_pen();
  void init_fill();
  void init_fill_enabled();
  void init_pen_fg_only();
  // The short colour form: two colour indices and one use byte for both.
  struct short_record {
    int16_t fc = 0;
    int16_t bc = 0;
    uint8_t use = 0;
  };
  void from_short_record(const short_record& record);

  // Bits from bit 0: use_c, en_c, FGC, BGC, is_pen, uo1.
  int32_t get_flag_word() const;
  void set_flag_word(int32_t word);
  void copy_fg_to_bg();
  void copy_bg_to_fg();
  void swap_colors();

  // Also called farbkram14::color_index (call-back) where the railing's,
  // grade's and plant's account speaks of it; the two texts differ, and the
  // colour attribute's own text names it get_fg, which holds.
  int16_t get_fg(CallBackBlock* cb = nullptr) const { return kx_color_to_table(cb, FC); }
  int16_t get_bg(CallBackBlock* cb = nullptr) const { return kx_color_to_table(cb, BC); }
  void set_fg(int16_t index) { FC = kx_color_to_table(nullptr, index); }
  void set_bg(int16_t index) { BC = kx_color_to_table(nullptr, index); }
  void get_fg_rgb16(uint16_t& r, uint16_t& g, uint16_t& b) const;
  void get_bg_rgb16(uint16_t& r, uint16_t& g, uint16_t& b) const;
  void get_fg_rgb8(uint8_t& r, uint8_t& g, uint8_t& b) const;
  void get_bg_rgb8(uint8_t& r, uint8_t& g, uint8_t& b) const;
  void set_bg_from_rgb16(double r, double g, double b);
  void set_fg_rgb8(uint8_t r, uint8_t g, uint8_t b);
  void set_bg_rgb8(uint8_t r, uint8_t g, uint8_t b);
  // The colours as host RGB values (16-bit components) and back.
  void get_fg_rgb(RGBColor& out) const { get_fg_rgb16(out.red, out.green, out.blue); }
  void get_bg_rgb(RGBColor& out) const { get_bg_rgb16(out.red, out.green, out.blue); }
  void set_fg_from_rgb(const RGBColor& rgb);
  void set_bg_from_rgb(const RGBColor& rgb);
  // The colour-table records (CMYK and name) of the colours; false without
  // a record.
  bool get_fg_color_record(CallBackBlock* cb, HostColorRecord& out) const;
  bool get_bg_color_record(CallBackBlock* cb, HostColorRecord& out) const;
  static int32_t component_8_to_16(int32_t c) { return c * 257; }
  static int32_t component_16_to_8(int32_t c);
  // The colour the objects added next get: the document default pen (or
  // fill) colours.
  void make_current(CallBackBlock* cb) const { apply_default(cb); }

  // Reading needs both FGC and BGC; without the own-only switch nothing is
  // read.
  void read_fill(CallBackBlock* cb, KDObjectHandle h, const bool* own_only);
  void read_fill_all(CallBackBlock* cb, KDObjectHandle h) {
    const bool own = false;
    read_fill(cb, h, &own);
  }
  void read_pen(CallBackBlock* cb, KDObjectHandle h, const bool* own_only);
  void read_pen_all(CallBackBlock* cb, KDObjectHandle h) {
    const bool own = false;
    read_pen(cb, h, &own);
  }
  // The pen colour of a wall style object (variables 1183 and 1187).
  void read_pen_from_style(CallBackBlock* cb, KDObjectHandle style, bool ownOnly);
  bool take_pen_from_class(CallBackBlock* cb, int32_t classIndex);
  // The host's colour palette pop-up at the point, starting with BC (FC when
  // foreground) and the by-class state; true when the user chose.
  bool pick_color(CallBackBlock* cb, int32_t dialog, bool foreground, int32_t x, int32_t y);
  // At the rectangle's left and top when all four values are positive, else
  // at x and y.
  bool pick_color_in_rect(CallBackBlock* cb, int32_t dialog, bool foreground, int32_t x, int32_t y, int32_t left,
                          int32_t top, int32_t right, int32_t bottom);
  bool take_fill_from_class(CallBackBlock* cb, int32_t classIndex);
  // use_c := value; off with a class attribute and its context: the colours
  // of the class that stands for the attribute's class there.
  void set_by_class(CallBackBlock* cb, const kx_class_context* context, const klassenkram14* klasse, bool value);

  void apply_pen(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;
  void apply_fill(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;
  void apply_pen_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag, bool includeParametric) const;
  void apply_fill_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag, bool includeParametric) const;
  void apply_pen_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;
  void apply_fill_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;
  // As a pen or fill colour by is_pen.
  void apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;
  void apply_default(CallBackBlock* cb) const { apply(cb, nullptr); }

  bool equals(const farbkram14* other) const;
  void dump(char* buffer, size_t size) const;
  kxerror import_tag(const farbkram* record);
  kxerror export_tag(farbkram* record) const;
  // A reserved operation of the class's interface: it does nothing, and
  // nothing calls it.
  void spare() const {}
  // The "##Farbattribute##" section. A single line is read with the state
  // of its section (the colours it gave so far); finish_text turns that
  // state into the two colour indices once the section ends.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(CallBackBlock* cb, const TXString& line, kxerror& error, kx_colour_text_state& state);
  void finish_text(CallBackBlock* cb, const kx_colour_text_state& state);
};
// The foreground colour of the 16-bit RGB colour.
void kx_set_color_from_rgb(farbkram14& colour, double r, double g, double b);
// The pen colour, then the fill colour, onto the object (null: the document
// defaults); with walk parameters those decide, else the apply flag with
// parametric objects left out. Also called kx_apply_color_attribute
// (attribute, call-back, object, flag) where the railing's account speaks of
// it; the two texts differ, and the colour routines define this form, which
// holds.
void kx_apply_pen_and_fill(CallBackBlock* cb, const farbkram14* pen, const farbkram14* fill, KDObjectHandle h,
                           bool applyFlag, kx_walk_params* walk = nullptr);
void kx_apply_pen_and_fill(CallBackBlock* cb, farbkram14 pen, farbkram14 fill, KDObjectHandle h, bool applyFlag,
                           kx_walk_params* walk = nullptr);
// The fill colours of an object (null: the document defaults) as a part
// record: both indices when both are wanted, the fill-colours-by-class
// switch when it is wanted (else 0).
struct kx_fill_colour_part {
  uint16_t fg = 0, bg = 0;
  uint8_t by_class = 0;
  uint8_t want_fg = 0, want_bg = 0, want_by_class = 0;
};
// The colour attribute (when given) reads the object's fill first.
void kx_read_fill_colors(CallBackBlock* cb, KDObjectHandle h, farbkram14* colour, kx_fill_colour_part& part);

// --------------------------------------------------------------- thickness
class ldkram14 {
 public:
  // The next value through the value table's cursor (the table's form);
  // the key-less form passes an empty key.
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  static constexpr int32_t kUsed = 1;
  static constexpr int32_t kByClass = 2;
  static constexpr int32_t kClassAllowed = 4;
  static constexpr int32_t kConverted = 8;

  int32_t flags = 0;
  int16_t LD = 1;
  int16_t LDM = -9876;

  ldkram14() { init(); }
  void init();
  void init_used();
  bool is_used() const;
  void set_used(bool on);
  bool is_by_class() const;
  void set_by_class(bool on);
  bool is_class_allowed() const;
  void set_class_allowed(bool on);
  bool is_converted() const;
  void set_converted(bool on);
  int32_t get_flag_word() const { return flags; }
  void set_flag_word(int32_t word) { flags = word; }
  int16_t get_ldm() const { return LDM; }
  int32_t get_points() const;
  double get_mm() const;
  int16_t get_mils(CallBackBlock* cb) const { return kx_line_weight_value(cb, LDM, LD); }
  void set_from_mils(CallBackBlock* cb, int16_t mils);
  // The short thickness form of older callers: LD, LDM and the use byte.
  struct short_record {
    int16_t ld = 1;
    int16_t ldm = -9876;
    uint8_t use = 0;
  };
  void from_short_record(const short_record& record);
  void ensure_converted();
  bool equals(const ldkram14* other) const;
  // The settings-text section of the attribute; read_text reads its lines
  // with the keys that read_text_line takes one line with.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);

  // Without the own-only switch nothing is read.
  void read(CallBackBlock* cb, KDObjectHandle h, const bool* own_only);
  void read(CallBackBlock* cb, KDObjectHandle h) {
    const bool own = false;
    read(cb, h, &own);
  }
  void read_default(CallBackBlock* cb) { read(cb, nullptr); }
  void apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;
  void apply_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag) const;
  void apply_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;

  kxerror import_tag(const ldkram* record);
  kxerror export_tag(ldkram* record);
  // Diagnostics: an empty text.
  void dump(char* buffer, size_t size) const {
    if (buffer && size) buffer[0] = 0;
  }
};

// -------------------------------------------------------------------- line
class linienkram14 : public line_type_2014 {
 public:
  // The cursor's transfer with an empty key.
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  static constexpr int32_t kUsed = 1;
  static constexpr int32_t kTypeByClass = 2;
  static constexpr int32_t kThicknessByClass = 4;
  static constexpr int32_t kClassAllowed = 8;
  static constexpr int32_t kDash = 16;
  static constexpr int32_t kConverted = 32;

  linienkram14() { linienkram14::init(); }
  void init() override;
  // The next value of a record through the cursor (the table's form).
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void init_used();

  int16_t get_ld() const { return m_ld; }
  void set_ld(int16_t v) { m_ld = v; }
  int16_t get_ldm() const { return m_ldm; }
  void set_ldm(int16_t v) { m_ldm = v; }
  int32_t get_flag_word() const { return m_flags; }
  void set_flag_word(int32_t w) { m_flags = w; }
  bool is_used() const;
  void set_used(bool on);
  bool is_type_by_class() const;
  void set_type_by_class(bool on);
  bool is_thickness_by_class() const;
  void set_thickness_by_class(bool on);
  bool is_class_allowed() const;
  void set_class_allowed(bool on);
  bool is_dash() const;
  void set_dash(bool on);
  bool is_converted() const;
  void set_converted(bool on);
  void set_by_class(bool on);

  void set_no_thickness();
  bool is_invisible(CallBackBlock* cb) const;
  bool equals(const linienkram14* other) const;
  void ensure_converted();
  int32_t get_points() const;
  double get_mm() const;
  int16_t get_mils(CallBackBlock* cb) const { return kx_line_weight_value(cb, m_ldm, m_ld); }

  ldkram14 to_ldkram14() const;
  lartkram14 to_lartkram14() const;
  void take_ldkram14(const ldkram14& t);
  void take_lartkram14(const lartkram14& t);
  void take_thickness_from(const linienkram14* other);
  void take_type_from(const linienkram14* other);

  void get_names(TXString& resourceName, TXString& storedName) const;
  void lookup_index_by_name();
  void resolve_stored();
  void refresh_name();

  void read(CallBackBlock* cb, KDObjectHandle h, bool ownOnly = false);
  void read_default(CallBackBlock* cb) { read(cb, nullptr); }
  void apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const;
  void apply(CallBackBlock* cb, KDObjectHandle h) const { apply_with(cb, h, true, false); }
  void apply_default(CallBackBlock* cb) const { apply_with(cb, nullptr, true, false); }
  void apply_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag, bool includeParametric) const;
  void apply_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;

  // Style and weight for the host (placeholders give the solid style 2).
  void get_host_values(CallBackBlock* cb, int32_t& style, int16_t& weight) const;
  // The class's weight and style where the line follows the used class.
  void get_host_values_with_class(CallBackBlock* cb, const klassenkram14* klasse, int32_t& style,
                                  int16_t& weight) const;
  // -9876 leaves a half unchanged.
  void set_from_host_values(CallBackBlock* cb, int32_t style, int16_t weight);
  void take_from_class(CallBackBlock* cb, int32_t classIndex, bool takeWeight, bool takeStyle);
  // Both by-class bits := on; off with a class attribute: the class's values.
  void set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, bool on);
  // The same with the class the context gives for the attribute; a missing
  // context reads nothing.
  void set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, const kx_class_context* context, bool on);
  // The set's line with fixed values that draw as its class would: what
  // follows the class takes the class's weight and style.
  void take_resolved_from_set(CallBackBlock* cb, const objattrkram14* set);

  void import_tag(kxerror& out, const linienkram* record);
  void export_tag(kxerror& out, linienkram* record);
  // The settings-text section of the attribute.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);

 private:
  int16_t m_ld = 1;
  int16_t m_ldm = -9876;
  int32_t m_flags = 0;
};

// ----------------------------------------------------------------- opacity
class kx_opacity {
 public:
  // The cursor's transfer with an empty key.
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  static constexpr int32_t kUsed = 1;
  static constexpr int32_t kFillByClass = 2;
  static constexpr int32_t kClassHidden = 4;
  static constexpr int32_t kSeparate = 8;
  static constexpr int32_t kPenByClass = 16;

  kx_opacity() { init(); }
  void init();
  // The next value of a record through the cursor (the table's form).
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void reset() { init(); }

  int32_t flags() const { return m_flags; }
  void set_flags(int32_t f) { m_flags = f; }
  bool is_used() const;
  void set_used(bool on);
  bool is_pen_by_class() const;
  void set_pen_by_class(bool on);
  bool is_fill_by_class() const;
  void set_fill_by_class(bool on);
  bool is_class_allowed() const;
  void set_class_allowed(bool on);
  bool is_linked() const;
  void set_linked(bool on);
  int16_t get_fill() const { return m_fill; }
  int16_t get_pen() const { return m_pen; }
  void set_fill(int32_t percent);
  void set_pen(int32_t percent);
  void clamp();

  bool equals(const kx_opacity* other) const;
  bool equals_pen(const kx_opacity* other) const;
  bool equals_fill(const kx_opacity* other) const;

  void read(CallBackBlock* cb, KDObjectHandle h);
  void read_default(CallBackBlock* cb);
  // The ">>Opacity>>" section. A line the section does not take ends the
  // read with the caller's prepared error, or error 99 when that holds
  // none; the reader without one uses a cleared one.
  void write(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read(CallBackBlock* cb, kx_file_id* file, const kxerror& unrecognised, kxerror& error);
  void read(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_key_line(CallBackBlock* cb, const TXString& line, const kxerror& unrecognised, kxerror& error,
                     bool& sawOldKey);
  void apply(CallBackBlock* cb, KDObjectHandle h) const;
  void apply_pen(CallBackBlock* cb, KDObjectHandle h) const;
  void apply_fill(CallBackBlock* cb, KDObjectHandle h) const;
  void apply_default(CallBackBlock* cb) const;
  // apply sets the object alone and apply_tree its members too. The grade's
  // account has kx_opacity::apply reach the members; the two texts differ,
  // and the opacity attribute's own text defines the two, which hold (the
  // grade calls apply_tree).
  void apply_tree(CallBackBlock* cb, KDObjectHandle h) const;

  void take_from_class(int32_t classIndex);
  void take_pen_from_class(int32_t classIndex);
  void take_fill_from_class(int32_t classIndex);
  void set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, bool on);
  void set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, const kx_class_context* context, bool on);
  void link_pen_to_fill();
  void link_fill_to_pen();

  // Diagnostics: an empty text.
  void dump(char* buffer, size_t size) const {
    if (buffer && size) buffer[0] = 0;
  }
  static void percent_text(int32_t value, TXString& out);
  static void by_class_text(TXString& out);
  void pen_text(TXString& out) const;
  void fill_text(TXString& out) const;
  void text(TXString& out) const;

 private:
  int32_t m_flags = kUsed;
  int16_t m_fill = 100;
  int16_t m_pen = 100;
};
