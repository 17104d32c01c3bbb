// The KX list of host object handles: filled from a host traversal, an
// addition that fails reported through the KX error value. The list never
// owns or deletes the objects.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"
#include "kx/kxarray.h"
#include "kx/kxerror.h"

using kx_obj = KDObjectHandle;

class kx_object_array : public kxarray<kx_obj> {
 public:
  kx_object_array();
  ~kx_object_array() override;

  void reset();
  // Null outside the list.
  KDObjectHandle object_at(int index) const;
  // Error 55 of the file errors for a null handle, 10 of the KX errors when
  // the list cannot grow.
  kxerror& add_object(kxerror& err, KDObjectHandle h);
  int index_of(KDObjectHandle h) const;
  // Every object of the traversal the options choose (ISDK::ForEachObject);
  // the first failed addition ends the collection.
  kxerror& collect_objects(kxerror& err, int16_t options);
  // The same, keeping only the plug-in objects of one KX object id; the
  // filter stays for later collections until reset. A kind of 0 or less
  // collects nothing.
  kxerror& collect_objects_of_kind(kxerror& err, int32_t kind, int16_t options);

  int32_t kind_filter() const { return m_kind; }

 private:
  static void Collect(KDObjectHandle h, CallBackBlock* block, void* env);
  void traverse(int16_t options);
  kxerror m_collection;
  int32_t m_kind = -1;
};
