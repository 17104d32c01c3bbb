// YCOMPtr: a counted reference to an interface of the IYDUnknown family. It
// releases what it holds when it is destroyed or given something else; a
// reference the host handed out (a query's out pointer) is taken over with
// Attach, a borrowed pointer is shared with a new reference by assignment.
#pragma once

#include <memory>
#include <utility>

#include "IYDUnknown.h"

template <class T>
class YCOMPtr {
 public:
  YCOMPtr() = default;
  YCOMPtr(T* p) : fPtr(p) {  // NOLINT: shares a borrowed pointer
    if (fPtr) fPtr->AddRef();
  }
  YCOMPtr(const YCOMPtr& other) : YCOMPtr(other.fPtr) {}
  YCOMPtr(YCOMPtr&& other) noexcept : fPtr(std::exchange(other.fPtr, nullptr)) {}
  ~YCOMPtr() { Reset(); }
  YCOMPtr& operator=(const YCOMPtr& other) {
    if (other.fPtr) other.fPtr->AddRef();
    Reset();
    fPtr = other.fPtr;
    return *this;
  }
  YCOMPtr& operator=(YCOMPtr&& other) noexcept {
    if (this != std::addressof(other)) {
      Reset();
      fPtr = std::exchange(other.fPtr, nullptr);
    }
    return *this;
  }
  YCOMPtr& operator=(T* p) { return *this = YCOMPtr(p); }

  // Takes over a reference the caller already owns.
  void Attach(T* p) {
    Reset();
    fPtr = p;
  }
  // Gives up the reference without releasing it.
  T* Detach() { return std::exchange(fPtr, nullptr); }
  void Reset() {
    if (T* p = std::exchange(fPtr, nullptr)) p->Release();
  }
  // Releases what is held and clears the pointer, as Reset does.
  void Release() { Reset(); }
  // For out pointers: releases what is held and hands out the slot.
  T** operator&() {
    Reset();
    return &fPtr;
  }
  void** AsOut() {
    Reset();
    return reinterpret_cast<void**>(&fPtr);
  }

  T* Get() const { return fPtr; }
  T* operator->() const { return fPtr; }
  T& operator*() const { return *fPtr; }
  explicit operator bool() const { return fPtr != nullptr; }
  bool operator==(const YCOMPtr& other) const { return fPtr == other.fPtr; }
  bool operator==(std::nullptr_t) const { return fPtr == nullptr; }

 private:
  T* fPtr = nullptr;
};
