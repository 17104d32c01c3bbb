// The host's polygon-definition object: a vertex list with vertex kinds, arc
// radii, hidden segments and a closed flag, through which 2D and 3D polygons
// cross the boundary. The host creates a fresh one for every query of
// IID_IPolygonDefinition. Operations are listed in slot order (the
// destructor, AddRef and Release take slots 0 to 2); slots the SDK does not
// use are left out.
#pragma once

#include <cstdint>
#include <utility>

#include "HostServices.h"
#include "HostTypes.h"
#include "IYDUnknown.h"

class YD_EXPORT_TYPE IPolygonDefinition : public IYDUnknown {
 public:
  virtual void Clear() = 0;                                                      // 3
  virtual void AddVertex3D(const WorldPt3& pt) = 0;                               // 4
  virtual void AddArcVertex(const WorldPt& pt, double radius) = 0;                // 5
  virtual void AddVertex(const WorldPt& pt, int32_t vertexType) = 0;              // 7
  virtual void GetVertexCount(uint32_t* count) = 0;                               // 16
  virtual void GetClosed(bool* closed) = 0;                                       // 18
  virtual void SetClosed(bool closed) = 0;                                        // 19
  virtual void GetVertex3D(uint32_t index, WorldPt3* pt) = 0;                     // 20
  virtual void GetVertex(uint32_t index, WorldPt* pt) = 0;                        // 21
  virtual void GetVertexType(uint32_t index, int32_t* vertexType) = 0;            // 24
  virtual void GetArcRadius(uint32_t index, double* radius) = 0;                  // 26
  virtual int32_t IsVertexHidden(uint32_t index) = 0;                             // 28
  virtual void SetVertexHidden(uint32_t index, int32_t hidden) = 0;               // 29
};

// The name the 2D polygon code knows the interface by.
using IPolyDef = IPolygonDefinition;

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

using IPolyDefRef = YDFC::TCountedRef<IPolygonDefinition>;
