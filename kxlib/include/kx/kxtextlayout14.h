// The paragraph layout of KX texts: the horizontal alignment (1, 2, 3 the
// host's alignments, 4 none set) and the line spacing (1 single, 2 one and
// a half, 3 double, 4 a custom distance in points, inches or millimetres),
// with their texts and records; the alignment also moves to and from text
// objects and the document default.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxattrrecords.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class kx_file_id;
class ft12;
class ft12_io;

class text_adj_kram14 {
 public:
  // The next value through the value table's cursor (the table's form);
  // the key-less form passes an empty key.
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  int16_t alignment = 1;
  int16_t use = 0;
  // The class's own field list counts four 16-bit values, the third and the
  // fourth in the place of the stored record's third value; the stored
  // record, its settings-text section ("Flags", a 32-bit integer) and the
  // value table's cursor (si16, si16, si32) all carry that value as one
  // signed 32-bit word, and the record's layout is what this value is
  // carried in, so it is kept whole here. The fourth is never stored.
  int32_t value3 = 0;
  int16_t value4 = 0;

  text_adj_kram14() { init(); }
  void init();
  void init_used();
  bool equals(const text_adj_kram14* other) const { return other && other->alignment == alignment; }
  // 1 and 3 exchanged; the new alignment.
  int16_t mirror();
  void get_display_text(CallBackBlock* cb, TXString& out) const;
  void get_short_text(CallBackBlock* cb, TXString& out) const;
  void read_from_object(KDObjectHandle h);
  void apply_to_object(KDObjectHandle h) const;
  void apply_to_tree(KDObjectHandle h) const;
  // Preference 82 keeps 0 where the attribute has 4.
  void read_from_document(CallBackBlock* cb);
  void write_to_document(CallBackBlock* cb) const;
  kxerror import_tag(const text_adj_kram* record);
  kxerror export_tag(text_adj_kram* record) const;
  // The settings-text section of the attribute.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);
};

class text_zabst_kram14 {
 public:
  // The next value through the value table's cursor (the table's form);
  // the key-less form passes an empty key.
  void transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e);
  void transfer(ft12& t, ft12_io& io, kxerror& e);
  int16_t use = 0;
  int16_t kind = 1;
  double value = -9876.0;
  int16_t unit = 1;  // 1 points, 2 inches, 3 millimetres
  int32_t reserved = 0;

  text_zabst_kram14() { init(); }
  void init();
  void init_used();
  bool equals(CallBackBlock* cb, const text_zabst_kram14* other) const;
  bool equals(const text_zabst_kram14* other) const { return equals(nullptr, other); }
  // The custom spacing in millimetres times the active layer's scale.
  double custom_distance(CallBackBlock* cb) const;
  // -9876 for all three when the value is undefined; answers the points.
  int16_t get_custom_values(double& mm, double& inches, int16_t& points) const;
  void get_value_text(CallBackBlock* cb, TXString& out) const;
  void get_full_text(CallBackBlock* cb, TXString& out) const;
  void get_short_text(CallBackBlock* cb, TXString& out) const;
  void get_display_text(CallBackBlock* cb, TXString& out) const;
  void get_display_text_for(CallBackBlock* cb, int16_t kind, TXString& out);
  // The host's spacing of a text (codes 2, 3, 4 are the kinds 1 to 3; code
  // 0 a custom distance in millimetres, kept here in inches); only with use
  // 1. False for another object or an unknown code, which changes nothing.
  bool read_from_object(CallBackBlock* cb, KDObjectHandle h);
  // With use 1 on a text: kinds 1 to 3 as their codes, kind 4 as code 0
  // with the custom distance; other kinds change nothing.
  void apply_to_object(CallBackBlock* cb, KDObjectHandle h) const;
  // The members first, then the object itself.
  void apply_to_tree(CallBackBlock* cb, KDObjectHandle h) const;
  kxerror import_tag(const text_zabst_kram* record);
  kxerror export_tag(text_zabst_kram* record) const;
  // The settings-text section of the attribute.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);
};
