// The font of KX texts: face (kept by name, with the host's font index as a
// cache that is valid in one document only), style bits and size (kept at
// once in points, millimetres and world units, with a mode that says which
// one was given), each with its own use switch, and the three together as
// one value. They move between the attribute, text objects (per character
// range), text-bearing plug-in objects (object variables 28, 17, 19) and the
// document defaults for new text.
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

inline constexpr int16_t kx_text_node = 10;

#pragma pack(push, 1)
// The font record of the first tables: name, style and whole points with a
// use byte per part.
struct schriftkram_alt {
  uint8_t name[256];
  int16_t style;
  int16_t points;
  uint8_t reserved[4];
  uint8_t face_use;
  uint8_t style_use;
  uint8_t size_use;

  // Empty name, style 0, 12 points, the three use flags clear.
  void init();
  // The older "##Schriftattribute##" section, read only (a repeated start
  // marker is a bad line there).
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);
  bool read_key(const TXString& key, const TXString& value);
};
#pragma pack(pop)
static_assert(sizeof(schriftkram_alt) == 267);
static_assert(offsetof(schriftkram_alt, face_use) == 264);
inline constexpr uint8_t kx_flagged_style_bit = 0x20;

// The host's index of a font name: -9876 for an empty name or a font the
// host does not know.
int32_t kx_font_index_by_name(const TXString& name);
// The object itself, or for a text-bearing plug-in object the first text
// object inside it (depth first); null when there is none.
KDObjectHandle kx_text_object_of(KDObjectHandle h);
// The scale of text inside the top-most container of h: the owner's object
// variable 1003 of a group of kind 2 when above 0, else 1.
double kx_container_text_scale(KDObjectHandle h);

class schriftartkram14 {
 public:
  // The next value through the value table's cursor (the table's form);
  // the key-less form passes an empty key.
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  int32_t use = 0;
  int32_t index = -1;  // -1 not looked up yet, -9876 unknown to the host
  TXString name;

  schriftartkram14() { init(); }
  void init();
  void resolve(CallBackBlock* cb);
  int32_t normalise(CallBackBlock* cb);
  int32_t get_index(CallBackBlock* cb);
  int32_t index_for_apply(CallBackBlock* cb);
  void get_name(TXString& out) const { out = name; }
  void set_name(const TXString& n) { name = n; }
  void get_resolved_name(TXString& out) const;
  bool equals(const schriftartkram14* other) const;
  void read_from_document(CallBackBlock* cb);
  void write_to_document(CallBackBlock* cb) const;
  void read_from_object(CallBackBlock* cb, KDObjectHandle h, int32_t character = 0);
  void apply_to_object(CallBackBlock* cb, KDObjectHandle h, int32_t first = -1, int32_t last = -1);
  bool read_from_plugin(KDObjectHandle h);
  bool apply_to_plugin(KDObjectHandle h);
  void dump(CallBackBlock* cb, TXString& out);
  kxerror import_tag(const schriftartkram* record);
  kxerror export_tag(schriftartkram* record);
  // The ">>Schriftart>>" section; writing leaves the index to be looked up
  // again.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);
};

class schriftstilkram14 {
 public:
  // The next value through the value table's cursor (the table's form);
  // the key-less form passes an empty key.
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  int32_t use = 0;
  uint16_t style = 0;

  schriftstilkram14() { init(); }
  void init() { use = 0, style = 0; }
  bool is_used() const { return use != 0; }
  void set_used(bool on) { use = on ? 1 : 0; }
  uint16_t get_style() const { return style; }
  void set_style(uint16_t s) { style = s; }
  bool is_plain() const { return style == 0; }
  bool equals(const schriftstilkram14* other) const;
  void read_from_document(CallBackBlock* cb);
  void write_to_document(CallBackBlock* cb) const;
  void read_from_object(CallBackBlock* cb, KDObjectHandle h, int32_t character = 0);
  void apply_to_object(CallBackBlock* cb, KDObjectHandle h, int32_t first = -1, int32_t last = -1,
                       const kx_walk_params* walk = nullptr) const;
  bool read_from_plugin(KDObjectHandle h);
  bool apply_to_plugin(KDObjectHandle h) const;
  void get_display_text(CallBackBlock* cb, TXString& out) const;
  kxerror import_tag(const schriftstilkram* record);
  kxerror export_tag(schriftstilkram* record) const;
  // The ">>Schriftstil>>" section.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);
};

class schriftgroessekram14 {
 public:
  // The next value through the value table's cursor (the table's form);
  // the key-less form passes an empty key.
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  static constexpr int16_t kMM = 1, kPoints = 2, kWorld = 3;
  double world = -9876.0;
  int16_t points = 12;
  double mm = -9876.0;
  int16_t mode = kPoints;
  int32_t use = 0;

  schriftgroessekram14() { init(); }
  void init();
  void normalise(CallBackBlock* cb);
  void compute_from(CallBackBlock* cb, int16_t unit);
  double get_world(CallBackBlock* cb);
  double get_mm(CallBackBlock* cb);
  int16_t get_points(CallBackBlock* cb);
  void scale_mm(CallBackBlock* cb, double factor);
  bool equals(const schriftgroessekram14* other) const;
  void read_from_document(CallBackBlock* cb);
  void write_to_document(CallBackBlock* cb);
  void read_from_object(CallBackBlock* cb, KDObjectHandle h, int32_t character = 0);
  void apply_to_object(CallBackBlock* cb, KDObjectHandle h, int32_t first = -1, int32_t last = -1,
                       const kx_walk_params* walk = nullptr);
  bool read_from_plugin(KDObjectHandle h);
  bool apply_to_plugin(KDObjectHandle h);
  void dump(CallBackBlock* cb, TXString& out);
  void get_display_text(CallBackBlock* cb, TXString& out);
  kxerror import_tag(const schriftgroessekram_tag* record);
  kxerror export_tag(schriftgroessekram_tag* record);
  // The ">>Schriftgroesse>>" section.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(CallBackBlock* cb, const TXString& line, kxerror& error);
};

class fontkram14 {
 public:
  // The next value through the value table's cursor (the table's form);
  // the key-less form passes an empty key.
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  schriftartkram14 face;
  schriftstilkram14 style;
  schriftgroessekram14 size;

  fontkram14() { init(); }
  void init();
  void init_all_used();
  // 1 switches everything on; any other value but 0 style and size only.
  void set_used(uint8_t flag);
  bool equals(const fontkram14* other) const;
  void get_name(TXString& out) const { face.get_name(out); }
  void get_resolved_name(TXString& out) const { face.get_resolved_name(out); }
  void get_size_text(CallBackBlock* cb, TXString& out) { size.get_display_text(cb, out); }
  void get_style_text(CallBackBlock* cb, TXString& out) const { style.get_display_text(cb, out); }
  void get_display_text(CallBackBlock* cb, TXString& out);
  void dump(CallBackBlock* cb, TXString& out);
  void resolve(CallBackBlock* cb);
  void read_from_document(CallBackBlock* cb);
  void write_to_document(CallBackBlock* cb);
  void read_from_object(CallBackBlock* cb, KDObjectHandle h, int32_t character = 0);
  void apply_to_object(CallBackBlock* cb, KDObjectHandle h, int32_t first, int32_t last, const kx_walk_params* walk);
  void apply_to_object(CallBackBlock* cb, KDObjectHandle h, const kx_walk_params* walk) {
    apply_to_object(cb, h, -1, -1, walk);
  }
  void apply_to_tree(CallBackBlock* cb, KDObjectHandle h, const kx_walk_params* walk = nullptr);
  kxerror import_tag(const fontkram* record);
  kxerror export_tag(fontkram* record);
  void import_old_record(const schriftkram_alt* record);
  // The ">>Schriftattribute2>>" section. Writing leaves the face's index to
  // be looked up again; a read that fails leaves the font as it was.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  // One line of the section: the older font keys it takes directly.
  bool read_text_line(CallBackBlock* cb, const TXString& line, kxerror& error);
};

// Through the value table's cursor: older tables keep the font as one fixed
// record, tables written now as the face, size and style fields.
void kx_transfer(fontkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
void kx_transfer(schriftartkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
void kx_transfer(schriftstilkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
void kx_transfer(schriftgroessekram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
