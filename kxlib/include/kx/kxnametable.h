// Name tables: the document resources (hatches, line types, classes,
// textures, a value of object variable 1100) that KX settings refer to by
// index, each entry with the index it held when stored and the index the same
// resource has on an object now. The table can place small dummy objects that
// carry exactly these resources in a data group attached to a container, each
// storing its recorded values in tagged data ('KXtl'); reading the dummies
// back in any document gives every entry's stored and current index.
#pragma once

#include <cstdint>

#include "YDTypes.h"
#include "kx/kxerror.h"

inline constexpr int32_t kKXNameTableCapacity = 5000;

// Kinds: 0 hatch, 1 line type, 2 (a text dummy, nothing written), 3 class,
// 4 texture, 5 object variable 1100; 6 to 11 carry nothing.
struct name_table_info {
  int32_t words[25] = {};  // 0 flags, 1..12 stored, 13..24 found on the object

  void read_from_object(KDObjectHandle object, kxerror& out);
  void read_current_values(KDObjectHandle object);
  void set_to_object(KDObjectHandle object, kxerror& out);
  void apply_to_object(KDObjectHandle object) const;
  bool has_kind(int32_t kind) const;
  void set_kind(int32_t kind, bool on);
  // Whether one more kind fits on the same dummy object.
  bool can_add(int32_t kind) const;
  bool has_room() const;
};

class kx_named_objects {
 public:
  kx_named_objects() { reset(); }
  // No entries: every place kind 255 with values 0, and no counter.
  void reset();
  // The same with the counter kept.
  void reset_entries();

  void add_entry(uint8_t kind, int32_t value, int32_t current, kxerror& out);
  void add_info(const name_table_info* info, kxerror& out);
  int32_t find_entry(uint8_t kind, int32_t value) const;

  void collect(KDObjectHandle container, kxerror& out);
  void collect_from_object(KDObjectHandle object, kxerror& out);
  void collect_from_group(KDObjectHandle group, kxerror& out);
  KDObjectHandle find_data_group(KDObjectHandle container, KDObjectHandle& other) const;
  void create_objects(KDObjectHandle container, bool undo, kxerror& out);
  void create_objects_in_group(KDObjectHandle group, bool undo, kxerror& out);
  void create_object_from_name_table_info(name_table_info& info, KDObjectHandle group, bool undo, kxerror& out);
  void take_entry(name_table_info* info, int32_t index, bool& used, bool& full, bool& added) const;
  void write_zaehler(KDObjectHandle object) const;
  void compare_zaehler(KDObjectHandle object, bool& same, bool& other, bool& missing) const;

  int32_t m_anzahl = 0;
  uint8_t m_art[kKXNameTableCapacity];
  int32_t m_wert[kKXNameTableCapacity];
  int32_t m_wert_aktuell[kKXNameTableCapacity];
  int32_t m_zaehler = 0;
};

// The table as a typed value table keeps it.
using kx_name_table_ft12 = kx_named_objects;
