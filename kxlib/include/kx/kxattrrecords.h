// The fixed attribute records of the KX library: the stored forms of colours,
// line thicknesses and types, patterns, composite sets, classes, arrowheads,
// textures, fonts, sketch styles, text layout and line-thickness tables. The
// typed value table keeps arrays of them and its compact tag stores them byte
// for byte, big-endian, so every record is packed and its size is fixed.
//
// In memory the numbers are in the machine's order; swap_bytes() reverses
// every numeric field (single bytes and texts stay), which turns a record
// into its stored form and back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"

struct CallBackBlock;
class kx_file_id;
class kxerror;
class verlauf14;
class musterkram14;
class kxsketchstyle14;
class liniendickentabelle14;
class attrkram14;
class klassenkram14;
class texturekram14;
class ft12;
class ft12_io;
class TXString;
class schriftartkram14;
class schriftstilkram14;
class schriftgroessekram14;
class fontkram14;
struct schriftkram_alt;
class text_adj_kram14;
class text_zabst_kram14;
struct texturekram_b;
class standardcluster14;
class linienkram14;
class farbkram14;
class ldkram14;
class lartkram14;

// One numeric field of a record: its offset, its width (2, 4 or 8) and how
// many follow back to back.
struct kx_swap_field {
  uint16_t offset;
  uint8_t width;
  uint16_t count;
};
// Reverses the bytes of every listed field.
void kx_swap_fields(void* record, const kx_swap_field* fields, size_t n);
// The record in the other byte order through its field list.
template <class R, size_t N>
void kx_swap_record(R& record, const kx_swap_field (&fields)[N]) {
  kx_swap_fields(&record, fields, N);
}

// A boolean byte of a record as a getter and a setter: any non-zero byte
// reads true, and the setter stores 0 or 1.
#define KX_BYTE_SWITCH(getter, setter, field) \
  bool getter() const { return field != 0; } \
  void setter(bool on) { field = on ? 1 : 0; }

#pragma pack(push, 1)

// Colour record: foreground and background indices of the host's colour
// table and six switches.
struct farbkram {
  int16_t FC;
  int16_t BC;
  uint8_t use_c;   // the colours follow the class
  uint8_t FGC;     // the foreground colour is used
  uint8_t BGC;     // the background colour is used
  uint8_t en_c;    // following the class is allowed
  uint8_t is_pen;  // a pen colour (else a fill colour)
  uint8_t uo1;     // carried unchanged

  void init_fill();
  void init_pen();
  KX_BYTE_SWITCH(get_use_c, set_use_c, use_c)
  KX_BYTE_SWITCH(get_fgc, set_fgc, FGC)
  KX_BYTE_SWITCH(get_bgc, set_bgc, BGC)
  KX_BYTE_SWITCH(get_en_c, set_en_c, en_c)
  KX_BYTE_SWITCH(get_is_pen, set_is_pen, is_pen)
  KX_BYTE_SWITCH(get_uo1, set_uo1, uo1)
  // Bits from bit 0: use_c, en_c, FGC, BGC, is_pen, uo1.
  int32_t to_flags() const;
  // A negative word has no bits: it clears all six switches.
  void from_flags(int32_t word);
  // From the short form (FC, BC, one flag for both colours).
  void from_short(int16_t fc, int16_t bc, uint8_t flag);
  bool equal(const farbkram& other) const;
  void dump(char* buffer, size_t size) const;
  void swap_bytes();
  // The colour attribute of the record (indices through the old-index
  // mapping); a null target is left alone.
  void to_farbkram14(farbkram14* out) const;
};

// Line-thickness record: index into the document's thickness table (1-based)
// or a thickness in mils; -9876 where unset.
struct ldkram {
  int16_t LD;
  int16_t LDM;
  uint8_t CH;  // used
  uint8_t unused5;
  uint8_t flags;   // bit 0 by class, bit 3 renumbered
  uint8_t ENA_CL;  // bit 0: following the class is allowed

  static constexpr uint8_t kByClass = 1;
  static constexpr uint8_t kConverted = 8;

  void init();
  bool by_class() const { return (flags & kByClass) != 0; }
  bool converted() const { return (flags & kConverted) != 0; }
  void set_by_class(bool on);
  void set_converted(bool on);
  KX_BYTE_SWITCH(get_ch, set_ch, CH)
  // Bit 0 of its byte; the byte's other bits stay.
  bool get_ena_cl() const { return (ENA_CL & 1) != 0; }
  void set_ena_cl(bool on);
  // Bits: CH, by class, class allowed, converted.
  int32_t to_flags() const;
  void from_flags(int32_t word);
  bool equal(const ldkram& other) const;
  // Old indices 1..5 become 3..7 once; the converted bit marks it done.
  void renumber();
  // From the short form (LD, LDM, CH): converted clear, so the next use
  // renumbers it.
  void from_short(int16_t ld, int16_t ldm, uint8_t ch);
  // LD from the position of the weight's low byte in the document's table
  // (preference 51), else LDM = weight.
  void set_from_weight(CallBackBlock* cb, int16_t weight);
  // The table entry LD when LDM is unset, else LDM.
  int16_t weight(CallBackBlock* cb) const;
  // LDM in whole points and in millimetres.
  int32_t points() const;
  double mm() const;
  void dump(char* buffer, size_t size) const;
  void swap_bytes();
  // The thickness attribute of the record: its switches (class allowed from
  // the whole byte), LD and LDM as they are.
  void to_ldkram14(ldkram14* out) const;
  // The same from the short form (LD, LDM, CH): not by class, class allowed
  // and converted.
  void short_to_ldkram14(ldkram14* out) const;
};

// Line-type record.
struct lartkram {
  int16_t LART;  // 0: solid (host style 2); n > 0: the dash style -n
  uint8_t CH;
  uint8_t unused3;
  uint8_t BYCL;
  uint8_t ENA_CL;
  uint8_t DASH;
  uint8_t unused7;

  void init();
  KX_BYTE_SWITCH(get_ch, set_ch, CH)
  KX_BYTE_SWITCH(get_bycl, set_bycl, BYCL)
  KX_BYTE_SWITCH(get_ena_cl, set_ena_cl, ENA_CL)
  KX_BYTE_SWITCH(get_dash, set_dash, DASH)
  void dump(char* buffer, size_t size) const;
  void swap_bytes();
  // The line-type attribute: LART as the index with the resource's name,
  // and the four switches.
  void to_lartkram14(lartkram14* out) const;
};

// The short line-type record: LART and CH only.
struct lartkram_kurz {
  int16_t LART;
  uint8_t CH;
  uint8_t unused3;

  void init() { LART = 2, CH = 0, unused3 = 0; }
  // As the full record's, with only the used switch.
  void to_lartkram14(lartkram14* out) const;
};

// Line record: line type and thickness together.
struct linienkram {
  int16_t LART;
  int16_t LD;
  int16_t LDM;
  uint8_t CH;
  uint8_t BYCL;    // the line type follows the class
  uint8_t flags;   // bit 0 thickness by class, bit 3 renumbered
  uint8_t ENA_CL;
  uint8_t DASH;
  uint8_t padding;

  void init();
  KX_BYTE_SWITCH(get_ch, set_ch, CH)
  KX_BYTE_SWITCH(get_bycl, set_bycl, BYCL)
  KX_BYTE_SWITCH(get_ena_cl, set_ena_cl, ENA_CL)
  KX_BYTE_SWITCH(get_dash, set_dash, DASH)
  // The two bits of the flag byte; its other bits stay.
  bool by_class() const { return (flags & ldkram::kByClass) != 0; }
  bool converted() const { return (flags & ldkram::kConverted) != 0; }
  void set_by_class(bool on);
  void set_converted(bool on);
  // Bits: CH, BYCL, by class, class allowed, DASH, converted.
  int32_t to_flags() const;
  void from_flags(int32_t word);
  bool equal(const linienkram& other) const;
  void renumber();
  ldkram to_ldkram() const;
  lartkram to_lartkram() const;
  void take_ldkram(ldkram thickness);
  // The line attribute reset, then the line type LART with its resource's
  // name, LD and LDM as stored and the six switches; no renumbering.
  void to_linienkram14(linienkram14* out) const;
  void from_host_style(int32_t style);
  // The host's weight and line style: thickness from the table, type 2 for
  // solid and -n for dash style n.
  void set_from_host(CallBackBlock* cb, int16_t weight, int32_t style);
  void host_values(CallBackBlock* cb, int16_t& weight, int32_t& style) const;
  // LDM in mils, whole points and millimetres.
  int16_t mils() const { return LDM; }
  int32_t points() const;
  double mm() const;
  void dump(char* buffer, size_t size) const;
  void swap_bytes();
};

// Fill record: plain pattern or named fill resource (hatch, image,
// gradient) with its insertion parameters as text.
struct musterkram9_tag {
  uint8_t UseCl;
  uint8_t EnabCl;
  uint8_t IsFP;
  uint8_t CH;
  uint8_t IsHatchDummy;
  uint8_t unused5;
  int32_t Pat8;
  uint8_t name[256];  // length byte, name at 1..69, insertion text at 70..254
  int32_t Flags;      // bit 0 hatch, bit 1 gradient, bit 2 image allowed
  int32_t FuellArt;   // 1 hatch, 2 image, 3 gradient, 4 pattern
  int32_t value1;
  int32_t value2;

  static constexpr int32_t kMaxName = 69;
  static constexpr int32_t kEnabHatch = 1, kEnabGradient = 2, kEnabImage = 4;

  void init();
  void init_class();
  // The fill kinds allowed, one bit of Flags each; the other bits stay.
  bool enab_hatch() const;
  void set_enab_hatch(bool on);
  bool enab_gradient() const;
  void set_enab_gradient(bool on);
  bool enab_image() const;
  void set_enab_image(bool on);
  void clear_insertion_text();
  // The three fill kinds (hatch, gradient, image) allowed or not at once;
  // clear_all_kinds sets them to the negation of its argument.
  void set_all_kinds(bool on);
  void clear_all_kinds(bool off);
  int32_t to_flags() const;
  void from_flags(int32_t word);
  void get_name(TXString& out) const;
  void set_name(const TXString& text);
  bool is_resource_fill() const;
  bool is_plain_pattern() const;
  // The value for the host's fill pattern: Pat8, or minus the index of the
  // named resource (0 when the document lacks it).
  int32_t host_pattern(CallBackBlock* cb) const;
  int32_t take_kind();
  void set_kind(int32_t kind);
  // Whether the named resource is in the document and of the fill's kind;
  // true without looking for a fill by class, a plain pattern or an unused
  // record.
  bool check_resource(CallBackBlock* cb) const;
  // The name, framed "? name ?" when check_resource fails.
  void mark_missing_name(CallBackBlock* cb, TXString& name) const;
  // The entry of the fill-style pop-up (1..8) and its text.
  int32_t menu_index() const;
  void menu_text(CallBackBlock* cb, TXString& out) const;
  // The insertion parameters of an image or gradient, kept as text from
  // position 70 of the name buffer: "*flags*word2*word3*geometry*x*y*i*j*angle*"
  // with the lengths in metre mode. The reader answers false (v at its
  // defaults) for another kind or a text without its nine fields; the writer
  // leaves the record as it is when the text would not fit.
  bool get_verlauf_einfuegeparameter(CallBackBlock* cb, verlauf14* v) const;
  void set_verlauf_einfuegeparameter(CallBackBlock* cb, verlauf14* v);
  // The fill attribute of the record, with its insertion parameters when
  // they read back.
  void to_musterkram14(musterkram14* out) const;
  void dump(char* buffer, size_t size) const;
  void swap_bytes();
};

struct attrkram9 {
  farbkram pen;
  farbkram fill;
  musterkram9_tag pattern;
  ldkram thickness;

  void init();
  // The defaults with both colours, the pen's uo1, the pattern and the
  // thickness marked used.
  void init_used();
  // The general attribute set of the record, not yet resolved against the
  // document; the set's bit for a full line is clear.
  void to_attrkram14(attrkram14* out) const;
  void swap_bytes();
};

struct attrkram10 {
  farbkram pen;
  farbkram fill;
  musterkram9_tag pattern;
  linienkram line;
  int32_t values[5];

  void init();
  void init_used();
  // As attrkram9's, with the full line and the five values; the set's bit
  // for a full line is set.
  void to_attrkram14(attrkram14* out) const;
  // The colours and the pattern byte for byte, the thickness as a line of
  // line type 0; false for a missing source.
  bool from_attrkram9(const attrkram9* source);
  // The frame lines of the record's debug dump.
  void dump_frame(const TXString& name) const;
  void swap_bytes();
};

// Class flag word bits.
inline constexpr int32_t kx_class_use = 1;
inline constexpr int32_t kx_class_active_chosen = 2;
inline constexpr int32_t kx_class_active_offered = 4;
inline constexpr int32_t kx_class_as_object_offered = 8;
inline constexpr int32_t kx_class_as_object_chosen = 16;
inline constexpr int32_t kx_class_create = 32;

// Class record: a length-prefixed class name, the flag word, two values and
// 250 flag pairs.
struct kk {
  uint8_t name[256];
  int32_t flags;
  int32_t value1;
  int32_t value2;
  uint8_t pairs[500];

  void init();
  // init, then the name resolved against the document.
  void init_resolved(CallBackBlock* cb);
  // Flag word 39 (use, active chosen and offered, create when missing) and
  // 61 (use, active offered, as-object offered and chosen, create).
  void init_use_class();
  void init_as_object();
  void get_name(TXString& out) const;
  void set_name(const TXString& text);
  // A used record in active mode takes the name instead; an active bit set
  // alone is cleared.
  void fix_active_class(const TXString& name);
  // -1 without the active-offered bit, else 1 with the as-object-offered
  // bit and 0 without it.
  int32_t active_query() const;
  // 0 with the as-object-offered bit, else -1.
  int32_t as_object_query() const;
  // Both unused, both in active mode or both in as-object mode are equal;
  // else the name (exactly), the flag word, both values and the pairs.
  bool equal(const kk& other) const;
  // A name the document does not know becomes the none class's, unless the
  // class is to be created under that name.
  void resolve_name(CallBackBlock* cb);
  // -1 in active-chosen or as-object-chosen mode, else the name's index.
  int32_t class_index(CallBackBlock* cb) const;
  // The used name's valid index, else the document's active class.
  int32_t class_index_or_active(CallBackBlock* cb) const;
  void to_klassenkram14(klassenkram14* out) const;
  void dump(char* buffer, size_t size) const;
  void swap_bytes();
};

// Short class record: a NUL-terminated name of at most 119 characters.
struct kk9 {
  char name[120];
  int32_t flags;
  int32_t value1;
  int32_t value2;
  uint8_t pair[2];

  void init();
  // False (name left empty) for a name of 120 characters or more.
  bool from_kk(const kk& source);
  bool to_kk(kk& target) const;
  // The attribute's resolved name (none for the none and dimension classes),
  // flags and values; false for a name too long for the record.
  bool from_klassenkram14(CallBackBlock* cb, klassenkram14* attribute);
  // Into the attribute as it is (with the first flag pair), or reset first
  // (without pairs); false for a missing target.
  bool to_klassenkram14(klassenkram14* out) const;
  bool to_klassenkram14_reset(klassenkram14* out) const;
  void swap_bytes();
};

struct pfeilartkram {
  int16_t Art;
  int16_t Check;
  int16_t EC;
  int16_t UC;
  uint8_t reserved[64];

  void init();
  bool equal(const pfeilartkram& other) const;
  void copy_to(pfeilartkram* target) const;
  // "Art = a, Check = c, EC = e, UC = u" (the switches as 0 or 1).
  void dump(char* buffer, size_t size) const;
  void swap_bytes();

  // The host's arrowheads of the object (null: the document defaults).
  void read(CallBackBlock* cb, KDObjectHandle h);
  // What a new line of the class gets (an invalid class: the active one);
  // UC stays.
  void read_from_class(CallBackBlock* cb, int32_t classIndex);
  // Only while ticked; parametric objects are left alone. The shown flags
  // stay as the object has them, or are the caller's.
  void apply(CallBackBlock* cb, KDObjectHandle h) const;
  void apply_with_flags(CallBackBlock* cb, bool first, bool second, KDObjectHandle h) const;
  // Members first, then the object.
  void apply_tree(CallBackBlock* cb, KDObjectHandle h) const;
  // The "##Pfeilartkram##" section (its marker lines are written whatever the error
  // holds).
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);
};

struct pfeilgroessekram {
  double size_mm;
  int16_t size_units;  // negative: not computed yet
  int16_t Check;
  int16_t EC;
  int16_t UC;
  uint8_t reserved[64];

  void init();
  // The stored host size, else the one of the millimetres (stored then);
  // -9876 for a negative millimetre size.
  int16_t host_size();
  double mm() const { return size_mm; }
  int32_t points() const;
  bool equal(const pfeilgroessekram& other) const;
  void copy_to(pfeilgroessekram* target) const;
  // "Groesse[mm,KD] = [mm,units], Check = c, EC = e, UC = u".
  void dump(char* buffer, size_t size) const;
  void swap_bytes();

  // Only while ticked: the host size and its millimetres, UC when offered.
  void read(CallBackBlock* cb, KDObjectHandle h);
  // The size of the class's arrowhead settings, in host units and in
  // millimetres; UC stays.
  void read_from_class(CallBackBlock* cb, int32_t classIndex);
  // As the type record's; a size not yet computable writes nothing.
  void apply(CallBackBlock* cb, KDObjectHandle h);
  void apply_with_flags(CallBackBlock* cb, bool first, bool second, KDObjectHandle h);
  void apply_tree(CallBackBlock* cb, KDObjectHandle h);
  // The "##Pfeilgroessekram##" section (its marker lines are written whatever the error
  // holds;
  // the size in host units is computed and stored when it is not yet).
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);
};

struct pfeilkram {
  pfeilgroessekram size;
  pfeilartkram type;
  double value3;
  int16_t shown1;
  int16_t shown2;
  uint8_t reserved[64];

  void init();
  int16_t host_size() { return size.host_size(); }
  double mm() const { return size.mm(); }
  int32_t points() const { return size.points(); }
  bool equal(const pfeilkram& other) const;
  void copy_to(pfeilkram* target) const;
  void swap_bytes();
  // Through the value table's cursor: the record in the table's arrowhead
  // array, or, for tables of format 8, its values one by one (the third
  // value, the shown flags, the size part, the type part).
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer(ft12& t, ft12_io& io, kxerror& e);

  // Both parts, then the third value and the shown flags (of an object
  // only when its type carries the marker bits).
  void read(CallBackBlock* cb, KDObjectHandle h);
  // The ticked parts, then the third value and the shown flags.
  void apply(CallBackBlock* cb, KDObjectHandle h);
  void apply_tree(CallBackBlock* cb, KDObjectHandle h);
  // The "##Pfeilkram##" section (its marker lines are written whatever the error
  // holds).
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);
};

// The host's arrowhead size units from millimetres and back.
int16_t kx_arrow_mm_to_units(double mm);
double kx_arrow_units_to_mm(int16_t units);
// The millimetres of the distance between two host sizes: |a - b| units.
double kx_arrow_units_to_mm(int16_t a, int16_t b);

// Texture record with 16-bit flags (stored form).
struct txtk {
  int32_t index[3];
  int16_t count;  // part textures in use
  int16_t TOLO;   // host object type the texture belongs to
  int16_t Modus;
  int16_t CH;
  int16_t UseC;
  int16_t ENAC;
  int16_t E;
  char cs2[90];
  char names[3][90];
  int16_t part_use[3];

  void init();
  // Flags between 16-bit and byte booleans (any non-zero value is 1), the
  // rest unchanged; false for a missing record.
  bool to_texturekram_b(texturekram_b* out) const;
  bool from_texturekram_b(const texturekram_b* source);
  // Into the attribute as it is: no reset, no class pairs, no resolution.
  bool to_texturekram14(texturekram14* out) const;
  void swap_bytes();
};

// The working form of a texture record: byte flags and the class pairs.
struct texturekram_b {
  int32_t index[3];
  int16_t count;
  int16_t TOLO;
  int16_t Modus;
  uint8_t CH;
  uint8_t UseC;
  uint8_t ENAC;
  uint8_t E;
  char cs2[90];
  char names[3][90];
  uint8_t part_use[3];
  uint8_t pairs[500];

  void init();
  void init_enabled();
  // The letters X u e E 1 2 3 of the set flags.
  void flags_to_letters(char* out, size_t size) const;
  void flags_from_letters(const char* text);
  // UseC and the three part flags.
  void set_use_class(bool on);
  // Each name of at most 88 characters; a longer one leaves its field empty.
  void names_from(const TXString& whole, const TXString& first, const TXString& second, const TXString& third);
  void names_to(TXString& whole, TXString& first, TXString& second, TXString& third) const;
  // Length-prefixed copies (256 bytes each) of the part names in use; the
  // parts beyond the count are empty.
  void part_names(uint8_t* first, uint8_t* second, uint8_t* third) const;
  // The whole-object texture's name.
  void name_to_string(TXString& out) const;
  // The attribute of the record, reset first and resolved against the
  // document.
  void to_texturekram14(texturekram14* out) const;
  // Three parts to one: the first takes the third's (or the second's) part.
  void keep_third_part();
  void keep_second_part();
  void single_part();
  bool is_wall_texture() const { return TOLO == 68 || TOLO == 89; }
  bool is_two_part_texture() const { return TOLO == 83; }
  // Which parts a selector addresses (walls 1 first, 2 third, 3 second;
  // two-part objects 4 first, 5 second; 6 a single texture; 7 all).
  void parts_for(int32_t selector, bool& first, bool& second, bool& third) const;
  // Whether the whole-object texture is in the document (or none is meant).
  bool check_resource(CallBackBlock* cb) const;
  void mark_missing_name(CallBackBlock* cb, TXString& out) const;
  void dump(char* buffer, size_t size) const;
};
// The narrow name of the resource of a host index (at most 255 characters).
void kx_texture_name_by_index(int32_t index, char* out, size_t size);
// The older short texture record: names of 40 bytes, 80 bytes of class
// pairs.
struct texturekram_k {
  int32_t index[3];
  int16_t count;
  int16_t TOLO;
  int16_t Modus;
  uint8_t CH;
  uint8_t UseC;
  uint8_t ENAC;
  uint8_t E;
  char cs2[40];
  char names[3][40];
  uint8_t part_use[3];
  uint8_t pairs[80];

  void init();
  // Whole when shorter than 40 bytes, else its first 37.
  void set_name(const TXString& name);
  // The older "##Texturekram##" section, read only; names longer than 39
  // bytes are cut.
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);
  bool read_key(const TXString& key, const TXString& value);
};

struct schriftartkram {
  int32_t use;
  int32_t index;  // negative: not resolved; -9876: the host lacks the font
  uint8_t name[256];

  void init();
  // An unused record or an empty name takes the default font; the index is
  // the host's (-9876 when it lacks the font).
  int32_t resolve(CallBackBlock* cb);
  // A font missing on this computer is dropped first, so it resolves to the
  // default font.
  int32_t check(CallBackBlock* cb);
  // "SA (J|N) = <name>", after check.
  void dump(CallBackBlock* cb, char* buffer, size_t size);
  // Use flags alike; used, the names equal exactly.
  bool equal(const schriftartkram& other) const;
  // The stored index when it is 0 or more, else the name's (the name stays).
  int32_t font_index(CallBackBlock* cb) const;
  // Into the attribute, reset first; not resolved.
  void to_schriftartkram14(schriftartkram14* out) const;
};
struct schriftstilkram {
  int32_t use;
  int16_t style;
  void init();
  // "Stil (J|N) = <style>".
  void dump(char* buffer, size_t size) const;
  bool equal(const schriftstilkram& other) const;
  void copy_to(schriftstilkram14* out) const;
};
struct schriftgroessekram_tag {
  double wc;  // world units
  int16_t pt;
  double mm_value;  // millimetres (the name `mm` is the getter's)
  int16_t mode;  // 1 mm, 2 points, 3 world units
  int32_t use;
  void init();
  // The two other sizes from the one of the given unit.
  void convert_from(CallBackBlock* cb, int16_t unit);
  // From the mode's size when valid, else from the first valid one in the
  // mode's order; all three recomputed when all are valid.
  void normalise(CallBackBlock* cb);
  // "SG (J|N) = <pt> Pt (<mm> mm, <wc> WC, Modus = mm|pt|wc)", normalised first.
  void dump(CallBackBlock* cb, char* buffer, size_t size);
  // Use flags alike; used, the modes and the mode's size equal.
  bool equal(const schriftgroessekram_tag& other) const;
  // The stored size, normalised first when it is negative.
  double mm(CallBackBlock* cb);
  double world(CallBackBlock* cb);
  int16_t points(CallBackBlock* cb);
  // The millimetre size times the factor, the other two from it.
  void scale(CallBackBlock* cb, double factor);
  // Into the attribute, reset first; not normalised.
  void to_schriftgroessekram14(schriftgroessekram14* out) const;
  void log(CallBackBlock* cb, const TXString& name);
};
struct fontkram {
  schriftartkram face;
  schriftstilkram style;
  schriftgroessekram_tag size;

  void init();
  // init with the three parts used.
  void init_used();
  bool equal(const fontkram& other) const;
  // The face without looking the font up first (a missing font keeps its
  // name, with the index -9876), then the size normalised.
  void resolve(CallBackBlock* cb);
  // From the oldest font record: the size in points when it lies in 6..99
  // (the answer is then the size minus 6), else 12 points (answer -9876).
  int32_t from_schriftkram_alt(CallBackBlock* cb, const schriftkram_alt* old);
  // Into the attribute, reset first; not resolved.
  void to_fontkram14(fontkram14* out) const;
  // The name, size and style texts joined by blanks.
  void dump(CallBackBlock* cb, char* buffer, size_t size);
  void log(CallBackBlock* cb, const TXString& name);
  void swap_bytes();
};

struct standardcluster_tag {
  farbkram color;
  uint8_t line[11];  // a linienkram without its padding byte
  uint8_t unused21;
  kk klasse;

  void init();
  // init, the line type reset too.
  void init_all();
  // The defaults with both colours and the line used, and the class record
  // reset with the flag word 61.
  void init_used();
  void get_line(linienkram& out) const;
  void set_line(const linienkram& line);
  // Both colour switches, the line's CH and the class's use bit together;
  // without an argument all of them on.
  void set_used(bool on);
  void set_used() { set_used(true); }
  bool is_used() const;
  // The line follows the class: following allowed and the type or the
  // thickness by class.
  bool line_by_class(CallBackBlock* cb) const;
  // The line choice of the attribute dialogs: 1 none, 2 solid, 3 dashed, 4
  // by class; set_line_kind ignores other values.
  int32_t line_kind(CallBackBlock* cb) const;
  void set_line_kind(CallBackBlock* cb, int32_t kind);
  void host_values(CallBackBlock* cb, int32_t& style, int16_t& weight) const;
  void set_from_host(CallBackBlock* cb, int32_t style, int16_t weight);
  // The standard cluster of the record, not yet resolved.
  void to_standardcluster14(standardcluster14* out) const;
  void swap_bytes();
};

struct skizzenstilkram {
  char name[256];
  int32_t flags;  // 1 used, 2 the document's style, 4 no sketch style
  int32_t values[4];
  void init();
  // "Dokumentskizzenstil", "None" or "Name: <name>".
  void dump(char* buffer, size_t size) const;
  // The dialogs' text: the document's style, no style, or the name.
  void display_text(CallBackBlock* cb, TXString& out) const;
  bool equal(const skizzenstilkram& other) const;
  // -2 no sketch style, 0 the document's, else the resource of that index
  // (no sketch style when its name is empty).
  void set_from_index(CallBackBlock* cb, int32_t index);
  int32_t index(CallBackBlock* cb) const;
  void to_kxsketchstyle14(kxsketchstyle14* out) const;
  void swap_bytes();
};

struct text_adj_kram {
  int16_t alignment;
  int16_t value2;
  int32_t value3;
  void init();
  // init with the second value 1.
  void init_variant();
  // False for a missing other; only the alignment codes count.
  bool equal(const text_adj_kram* other) const;
  void copy_to(text_adj_kram14* out) const;
  void swap_bytes();
};

struct text_zabst_kram {
  int16_t value1;
  int16_t kind;
  uint8_t unused4[4];
  double spacing;
  int16_t unit;  // 1 points, 2 inches, 3 millimetres
  uint8_t unused18[2];
  int32_t last;
  void init();
  // The pop-up entry of the record's kind, or of the given kind; kind 4
  // with a value adds "[value unit]".
  void menu_text(CallBackBlock* cb, TXString& out) const;
  void menu_text_for(CallBackBlock* cb, int16_t kind, TXString& out) const;
  // The value (whole points, else two decimals; nothing when unset) and the
  // unit's text.
  void value_text(CallBackBlock* cb, TXString& out) const;
  // The value in the three units; the answer is the unit, or the points for
  // inches, or -9876 when unset.
  int16_t values(double& mm, double& inches, double& points) const;
  // The value in millimetres (no layer scale).
  double mm(CallBackBlock* cb) const;
  // The kinds equal; kind 0 also the values in millimetres.
  bool equal(CallBackBlock* cb, const text_zabst_kram& other) const;
  void copy_to(text_zabst_kram14* out) const;
  void swap_bytes();
};

struct liniendickentabelle {
  int16_t version;
  uint8_t unused2[2];
  int32_t flags;
  int16_t count;
  uint8_t unused10[2];
  int32_t reserved[4];
  int16_t mils[100];
  void init();
  // "Version = v, Flags = f, #LD = n", then "mils (mm) / " per entry while
  // the text stays below 254 characters.
  void dump(char* buffer, size_t size) const;
  // Count from preference 87 less one (at most 100), entries from
  // preference 51, as the table attribute reads them.
  void read_table(CallBackBlock* cb);
  void read_from_document(CallBackBlock* cb);
  // Version, flags, count and the entries (not the reserved values).
  bool equal(const liniendickentabelle& other) const;
  // Entry 1..count, else 0.
  uint16_t entry(int32_t index) const;
  void to_liniendickentabelle14(liniendickentabelle14* out) const;
  void swap_bytes();
};

// The older gradient record.
struct verlaufkram {
  int32_t lead1;
  int32_t lead2;
  uint8_t name[256];
  int16_t kind;
  uint8_t unused266[2];
  int32_t flags;  // bits 0..4 gradient flags, bit 5 lengths scaled by 1/1000
  int32_t ints[3];
  int32_t reserved[10];
  uint8_t unused324[4];
  double reals[5];
  double reserved_reals[10];
  void init();
  // The gradient switches of bits 0..4, as the gradient attribute's; the
  // other bits stay.
  bool is_repeat() const;
  void set_repeat(bool on);
  bool is_mirror() const;
  void set_mirror(bool on);
  bool is_flip() const;
  void set_flip(bool on);
  bool is_keep_ratio() const;
  void set_keep_ratio(bool on);
  bool is_valid() const;
  void set_valid(bool on);
  // Everything but the reserved areas, after resetting out.
  void to_verlauf14(verlauf14* out) const;
  // Bit 5: the four lengths held scaled by 1/1000 (-9876 stays).
  bool units_scaled() const { return (flags & 32) != 0; }
  void set_units_scaled(CallBackBlock* cb, bool on);
  void set_units_scaled_on(CallBackBlock* cb) { set_units_scaled(cb, true); }
  void set_units_scaled_off(CallBackBlock* cb) { set_units_scaled(cb, false); }
  void swap_bytes();
  // Three lines to the debug output: the name and kind, the flag word and
  // integers, the lengths and angle.
  void dump() const;
  // No value is ever missing: all three are false.
  void get_no_value_flags(bool& first, bool& second, bool& third) const { first = second = third = false; }
};

#pragma pack(pop)
#undef KX_BYTE_SWITCH

static_assert(sizeof(farbkram) == 10);
static_assert(sizeof(ldkram) == 8);
static_assert(sizeof(lartkram) == 8);
static_assert(sizeof(lartkram_kurz) == 4);
static_assert(sizeof(linienkram) == 12);
static_assert(sizeof(musterkram9_tag) == 282);
static_assert(sizeof(attrkram9) == 310);
static_assert(sizeof(attrkram10) == 334);
static_assert(sizeof(kk) == 768);
static_assert(sizeof(kk9) == 134);
static_assert(sizeof(pfeilartkram) == 72);
static_assert(sizeof(pfeilgroessekram) == 80);
static_assert(sizeof(pfeilkram) == 228);
static_assert(sizeof(txtk) == 392);
static_assert(sizeof(texturekram_b) == 885);
static_assert(sizeof(texturekram_k) == 265);
static_assert(sizeof(schriftartkram) == 264);
static_assert(sizeof(schriftstilkram) == 6);
static_assert(sizeof(schriftgroessekram_tag) == 24);
static_assert(sizeof(fontkram) == 294);
static_assert(sizeof(standardcluster_tag) == 790);
static_assert(sizeof(skizzenstilkram) == 276);
static_assert(sizeof(text_adj_kram) == 8);
static_assert(sizeof(text_zabst_kram) == 24);
static_assert(sizeof(liniendickentabelle) == 228);
static_assert(sizeof(verlaufkram) == 448);
static_assert(offsetof(musterkram9_tag, Flags) == 266);
static_assert(offsetof(attrkram10, values) == 314);
static_assert(offsetof(txtk, part_use) == 386);
static_assert(offsetof(texturekram_b, pairs) == 385);
static_assert(offsetof(fontkram, size) == 270);
static_assert(offsetof(pfeilkram, value3) == 152);
static_assert(offsetof(standardcluster_tag, klasse) == 22);
static_assert(offsetof(verlaufkram, reals) == 328);
static_assert(offsetof(liniendickentabelle, mils) == 28);
