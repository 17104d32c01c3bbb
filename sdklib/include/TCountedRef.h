// A counted reference to an object of the IYDUnknown family: holds one
// reference and releases it once.
#pragma once

#include <cstddef>
#include <utility>

namespace YDFC {

// A counted reference: holds one reference of the object it points to and
// releases it once, when it is reset or ends. Taking a raw pointer adopts the
// reference its producer handed out (a query result); copying adds one.
template <class T>
class TCountedRef {
 public:
  TCountedRef() = default;
  TCountedRef(std::nullptr_t) {}
  // Adopts the reference that comes with p.
  explicit TCountedRef(T* p) : fPtr(p) {}
  TCountedRef(const TCountedRef& other) : fPtr(other.fPtr) {
    if (fPtr) fPtr->AddRef();
  }
  TCountedRef(TCountedRef&& other) noexcept : fPtr(std::exchange(other.fPtr, nullptr)) {}
  TCountedRef& operator=(TCountedRef other) noexcept {
    std::swap(fPtr, other.fPtr);
    return *this;
  }
  ~TCountedRef() { Reset(); }

  // Adds a reference of its own to p.
  static TCountedRef Share(T* p) {
    if (p) p->AddRef();
    return TCountedRef(p);
  }
  void Reset() {
    if (T* held = std::exchange(fPtr, nullptr)) held->Release();
  }
  // The address a query fills; any held reference is released first.
  T** Receive() {
    Reset();
    return &fPtr;
  }
  T* Get() const { return fPtr; }
  T* operator->() const { return fPtr; }
  explicit operator bool() const { return fPtr != nullptr; }
  bool operator==(std::nullptr_t) const { return fPtr == nullptr; }

 private:
  T* fPtr = nullptr;
};

}  // namespace YDFC
