// The object-handle list.
#include "kx/kxobjectarray.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxpiotable.h"

kx_object_array::kx_object_array() {
  m_collection.clear();
  clear();
  list_error().reset_code();
  m_grow = 100;
  m_collection.reset_code();
  m_kind = -1;
}

kx_object_array::~kx_object_array() {
  clear();
  list_error().reset_code();
}

void kx_object_array::reset() {
  clear();
  list_error().reset_code();
  m_collection.reset_code();
  m_grow = 100;
  m_kind = -1;
}

KDObjectHandle kx_object_array::object_at(int index) const {
  const kx_obj* item = item_at(index);
  return item ? *item : nullptr;
}

kxerror& kx_object_array::add_object(kxerror& err, KDObjectHandle h) {
  err.clear();
  if (!h) {
    err.set(kKXFileErrors, 55);
    err.add_param("kx_object_array::add_object");
    err.add_param("h");
    err.add_param("NULL");
    return err;
  }
  invalidate_name_index();
  int k = size();
  if (ensure_capacity(k + 1)) {
    resize_items(k + 1);
    m_items[size_t(k)] = h;
    return err;
  }
  err.set(kKXErrors, 10);
  err.add_param("kx_object_array::add_object");
  err.add_param("objectarray");
  err.add_param(int32_t(size()));
  return err;
}

int kx_object_array::index_of(KDObjectHandle h) const {
  if (!h) return -1;
  for (int i = 0; i < size(); ++i)
    if (m_items[size_t(i)] == h) return i;
  return -1;
}

void kx_object_array::Collect(KDObjectHandle h, CallBackBlock*, void* env) {
  auto* list = static_cast<kx_object_array*>(env);
  if (!h || !list || list->m_collection.failed()) return;
  if (list->m_kind >= 1 && !kx_is_kx_pio(gHostCallBack, h, list->m_kind)) return;
  kxerror fresh;
  list->add_object(fresh, h);
  list->m_collection = fresh;
}

// The host's traversal calls Collect once per object the options choose,
// with this list as the context.
void kx_object_array::traverse(int16_t options) {
  if (gSDK) gSDK->ForEachObject(options, &kx_object_array::Collect, this);
}

kxerror& kx_object_array::collect_objects(kxerror& err, int16_t options) {
  err.clear();
  m_collection.reset_code();
  traverse(options);
  err = m_collection;
  return err;
}

kxerror& kx_object_array::collect_objects_of_kind(kxerror& err, int32_t kind, int16_t options) {
  err.clear();
  if (kind <= 0) return err;
  m_kind = kind;
  m_collection.reset_code();
  traverse(options);
  err = m_collection;
  return err;
}
