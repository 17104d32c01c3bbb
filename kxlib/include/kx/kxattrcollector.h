// Beside the typed value table: a collector of attribute objects that brings
// all of them up to the current document in one go, a named value record,
// the name-conflict answer of resource imports, and small flag and range
// tests.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxerror.h"

class ft12;
class musterkram14;
class texturekram14;
class attrkram14;

class kx_attribute_collector {
 public:
  static constexpr int32_t kCapacity = 1000;

  kx_attribute_collector() { clear(); }
  void clear();
  // A null pointer is ignored; a full list keeps it out and records error 28.
  void add_pattern(musterkram14* p);
  void add_texture(texturekram14* t);
  void add_attribute(attrkram14* a);
  // Resolves every collected attribute with the table's import rule; the
  // answer is the collector's own error (a list that overflowed).
  kxerror resolve_all(const ft12* table);

  int32_t pattern_count() const { return m_pattern_count; }
  int32_t texture_count() const { return m_texture_count; }
  int32_t attribute_count() const { return m_attribute_count; }
  const kxerror& error() const { return m_error; }

  // Reserved operations of the collector's interface: they do nothing, and
  // nothing calls them.
  bool spare1() const { return false; }
  bool spare2() const { return false; }
  bool spare3() const { return false; }
  void spare4() {}
  void spare5() {}
  void spare6() {}
  void spare7() {}
  void spare8() {}

 private:
  template <class T>
  void add(T** list, int32_t& count, T* p);

  musterkram14* m_patterns[kCapacity];
  int32_t m_pattern_count;
  texturekram14* m_textures[kCapacity];
  int32_t m_texture_count;
  attrkram14* m_attributes[kCapacity];
  int32_t m_attribute_count;
  kxerror m_error;
};

struct kx_named_value {
  void* m_pointer = nullptr;
  int32_t m_value = -9876;
  TXString m_name;
  kxerror m_error;

  kx_named_value() = default;
  kx_named_value(void* pointer, int32_t value, const TXString& name)
      : m_pointer(pointer), m_value(value), m_name(name) {}
  void reset() {
    m_pointer = nullptr;
    m_value = -9876;
    m_name.Clear();
  }
  void clear_error() { m_error.reset_code(); }
};

// 1 without a conflict; with one, 1 when the document has no object of the
// name and 0 when it has.
int32_t kx_name_conflict_callback(const TXString& name, bool conflict);
// Entry index of a host resource list imported with kx_name_conflict_callback
// deciding on a name conflict, bracketed by the host's import request; the
// context is the host call-back (the host is reached through the module's
// own).
KDObjectHandle kx_import_resource_with_callback(int32_t list, int32_t index, void* context);
// The flag word a record starts with.
bool kx_flags_test(const int32_t* flags, int32_t mask);
void kx_flags_set(int32_t* flags, int32_t mask, bool on);
bool kx_is_list_position(uint16_t position);
