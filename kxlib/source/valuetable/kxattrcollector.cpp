// The attribute collector and the small operations beside the value table.
#include "kx/kxattrcollector.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxaccessories.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjattr14.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"

namespace {

// Gathers pointers to patterns, textures and attribute sets in fixed-size lists, then resolves
// them together under one table's import setting. The lists share one error, which the add methods
// set on overflow and resolve_all returns. The collector does not own the objects, so they must
// stay alive until resolve_all has run. Beside it, a resource import answers the host's name
// conflicts through a callback.
constexpr int16_t kImportRequest = 2022;

}  // namespace

void kx_attribute_collector::clear() {
  for (int32_t i = 0; i < kCapacity; ++i) m_patterns[i] = nullptr, m_textures[i] = nullptr, m_attributes[i] = nullptr;
  m_pattern_count = m_texture_count = m_attribute_count = 0;
  m_error.reset_code();
}

template <class T>
void kx_attribute_collector::add(T** list, int32_t& count, T* p) {
  if (!p) return;
  if (count >= kCapacity) {
    // Only the first overflow is recorded; later pointers are dropped without replacing it.
    if (m_error.is_ok()) {
      m_error.set(kKXTagErrors, 28);
      m_error.add_param(int32_t(kCapacity));
    }
    return;
  }
  list[count++] = p;
}

void kx_attribute_collector::add_pattern(musterkram14* p) { add(m_patterns, m_pattern_count, p); }
void kx_attribute_collector::add_texture(texturekram14* t) { add(m_textures, m_texture_count, t); }
void kx_attribute_collector::add_attribute(attrkram14* a) { add(m_attributes, m_attribute_count, a); }

kxerror kx_attribute_collector::resolve_all(const ft12* table) {
  if (!table) return kxerror();
  const bool import = table->import_missing() != 0;
  for (int32_t i = 0; i < m_pattern_count; ++i) m_patterns[i]->resolve(gHostCallBack, import);
  for (int32_t i = 0; i < m_texture_count; ++i) m_textures[i]->resolve(gHostCallBack, import);
  // Of an attribute set, only the pattern is resolved here.
  for (int32_t i = 0; i < m_attribute_count; ++i) m_attributes[i]->muster.resolve(gHostCallBack, import);
  return m_error;
}

int32_t kx_name_conflict_callback(const TXString& name, bool conflict) {
  if (!conflict) return 1;
  // The conditional covers the whole && expression: 0 if an object of that name exists, 1 if none
  // is found or gSDK is null.
  return gSDK && gSDK->GetNamedObject(name) ? 0 : 1;
}

namespace {
// The host asks with a question word (0: no conflict); the entry's name is
// what the callback decides on.
int32_t NameConflictAnswer(int32_t question, void* context) {
  const TXString* name = static_cast<const TXString*>(context);
  return kx_name_conflict_callback(name ? *name : TXString(), question != 0);
}
}  // namespace

KDObjectHandle kx_import_resource_with_callback(int32_t list, int32_t index, void*) {
  if (!gSDK) return nullptr;
  TXString name;
  gSDK->GetResourceListItemName(list, index, name);
  // The same request brackets the import, with null before and a byte of 1 after. Nothing returns
  // in between, so the second request goes out even when the import yields null.
  JD_HostRequest(gHostCallBack, kImportRequest, nullptr, nullptr);
  // The context must be the address of a TXString, because NameConflictAnswer casts it back to
  // that type.
  KDObjectHandle imported = gSDK->ImportResourceFromList(list, index, &NameConflictAnswer, &name);
  uint8_t on = 1;
  JD_HostRequest(gHostCallBack, kImportRequest, &on, nullptr);
  return imported;
}

bool kx_flags_test(const int32_t* flags, int32_t mask) { return flags && kx_has_flag(*flags, mask); }

void kx_flags_set(int32_t* flags, int32_t mask, bool on) {
  if (flags) kx_set_flags(*flags, mask, on);
}

// The parameter is unsigned, so a caller's -1 arrives as 65535 and is rejected.
bool kx_is_list_position(uint16_t position) { return position <= 4; }
