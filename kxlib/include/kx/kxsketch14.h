// The sketch style of a KX object (the document's style, none, or a named
// sketch-style resource; host index 0, -2 or the resource's index) and a
// copy of the document's line-thickness table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxattrrecords.h"
#include "kx/kxattrwalk.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class kx_file_id;

class kxsketchstyle14 {
 public:
  static constexpr int32_t kUsed = 1, kDocumentStyle = 2, kNone = 4;
  TXString name;
  int32_t flags = kUsed | kDocumentStyle;
  int32_t values[4] = {};

  kxsketchstyle14() { init(); }
  void init();
  void reset_flags();
  bool equals(const kxsketchstyle14* other) const;
  void set_from_index(CallBackBlock* cb, int32_t index);
  int32_t get_index(CallBackBlock* cb) const;
  void get_display_text(CallBackBlock* cb, TXString& out) const;
  void dump(char* out, size_t size) const;
  // The document's sketch style, while the attribute is used; a style other
  // than the document's own (a named one or none) is written back.
  void read_from_document(CallBackBlock* cb);
  void write_to_document(CallBackBlock* cb) const;
  // Object variable 1100.
  void read_from_object(CallBackBlock* cb, KDObjectHandle h);
  // Reads nothing while the flag is false.
  void read_from_object(CallBackBlock* cb, KDObjectHandle h, bool flag);
  bool apply_to_object(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;
  // With a fresh walk record whose apply flag is the given one.
  bool apply_to_object(CallBackBlock* cb, KDObjectHandle h, bool applyFlag) const;
  void apply_to_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk = nullptr) const;
  kxerror import_tag(const skizzenstilkram* record);
  // The settings-text section of the attribute.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(CallBackBlock* cb, const TXString& line, kxerror& error);
};

class liniendickentabelle14 {
 public:
  int16_t version = 10;
  int32_t flags = 0;
  int16_t count = 0;
  int32_t reserved[4] = {};
  uint16_t entries[100] = {};

  liniendickentabelle14() { init(); }
  void init();
  void read_from_document(CallBackBlock* cb);
  // Count from preference 87 less one (at most 100), entries from
  // preference 51; a document of 100 thicknesses or more gives zeros.
  void read_table(CallBackBlock* cb);
  bool equals(const liniendickentabelle14* other) const;
  uint16_t get_entry(int32_t index) const;
  void dump(char* out, size_t size) const;
  kxerror import_tag(CallBackBlock* cb, const liniendickentabelle* record);
  // The settings-text section of the attribute; read_text reads its lines
  // with the keys that read_text_line takes one line with.
  void write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const;
  void read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error);
  bool read_text_line(const TXString& line, kxerror& error);
};
