// Walks a list of host objects (the members of a container, an auxiliary
// list) forwards or backwards, optionally visiting selected (or, forwards,
// visible) objects only.
#pragma once

#include "YDTypes.h"

namespace YDFC::YDObjects {

class YDObjectIterator {
 public:
  explicit YDObjectIterator(KDObjectHandle start = nullptr) : fHandle(start) {}
  YDObjectIterator(const YDObjectIterator& other) = default;
  YDObjectIterator& operator=(const YDObjectIterator& other) = default;
  virtual ~YDObjectIterator() = default;

  // The next object; null at the end (a next object of type 0 ends too).
  KDObjectHandle Next();
  KDObjectHandle NextSelected();
  // The next object the host shows (hidden ones are passed over).
  KDObjectHandle NextVisible();
  KDObjectHandle Prev();
  KDObjectHandle PrevSelected();
  YDObjectIterator& operator++() {
    Next();
    return *this;
  }
  YDObjectIterator operator++(int) {
    YDObjectIterator before(*this);
    Next();
    return before;
  }
  YDObjectIterator& operator--() {
    Prev();
    return *this;
  }
  YDObjectIterator operator--(int) {
    YDObjectIterator before(*this);
    Prev();
    return before;
  }

  KDObjectHandle GetHandle() const { return fHandle; }
  KDObjectHandle operator*() const { return fHandle; }
  operator KDObjectHandle() const { return fHandle; }
  bool IsValid() const;
  int16_t GetType() const;
  // Both hold the same handle and it is not null.
  bool operator==(const YDObjectIterator& other) const { return fHandle && fHandle == other.fHandle; }
  // This handle is not null and differs: a finished iterator is never unequal.
  bool operator!=(const YDObjectIterator& other) const { return fHandle && fHandle != other.fHandle; }

  static KDObjectHandle GetNext(KDObjectHandle h);
  static KDObjectHandle GetNextSelected(KDObjectHandle h);
  static KDObjectHandle GetNextVisible(KDObjectHandle h);
  static KDObjectHandle GetPrev(KDObjectHandle h);
  static KDObjectHandle GetPrevSelected(KDObjectHandle h);

 private:
  KDObjectHandle fHandle;
};

}  // namespace YDFC::YDObjects
