// Saved views (host type 43): a wrapper that owns one host view record, its
// view reference, and reads the view's matrix and its layer and class
// entries. Built from a document object it works on a duplicate, so the
// document's view is never changed or deleted through it.
#pragma once

#include <cstdint>

#include "ydfc/objects/YDObject.h"

namespace YDFC::YDObjects {

class YDViewObj : public YDObject {
 public:
  // A new, free-standing view record; the wrapped object handle stays null.
  YDViewObj();
  // A copy of the source's view record; the wrapped object handle stays null.
  YDViewObj(const YDViewObj& other);
  // A duplicate of the document object: wrapped handle and view reference.
  explicit YDViewObj(KDObjectHandle h);
  ~YDViewObj() override;
  // Copies the source's record before releasing the own one, so that
  // assigning a wrapper to itself keeps a valid record.
  YDViewObj& operator=(const YDViewObj& other);

  static bool IsViewObject(KDObjectHandle h);

  KDObjectHandle GetViewRef() const { return fViewRef; }
  uint64_t GetLayerCount() const;
  // Entry i (from 0): the layer's internal index and its visibility (-1
  // invisible, 0 visible, other greyed); one the host leaves unwritten reads 0.
  void GetLayerEntry(uint64_t i, int& internalIndex, int& visibility) const;
  uint64_t GetClassCount() const;
  void GetClassEntry(uint64_t i, int& internalIndex, int& visibility) const;
  // The basis rows then the offset; identity when the host does not answer.
  TransformMatrix GetMatrix() const;

 private:
  KDObjectHandle fViewRef = nullptr;
};

}  // namespace YDFC::YDObjects
