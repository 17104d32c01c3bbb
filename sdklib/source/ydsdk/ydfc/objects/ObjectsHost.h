// Shared helpers of the object wrappers: the wide interface with its neutral
// answer when the module has none, host point layouts and tagged values.
#pragma once

#include <cfloat>
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"

// A wide-interface call, or the given answer when the module holds no
// interface.
#define YD_SDK(fallback, call) (gSDK ? gSDK->call : (fallback))
#define YD_SDK_DO(call) \
  do {                  \
    if (gSDK) gSDK->call; \
  } while (0)

namespace YDFC::YDObjects::detail {

inline int16_t TypeOf(KDObjectHandle h) { return YD_SDK(int16_t(0), GetObjectType(h)); }

inline WorldPt HostPt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
inline WorldPt HostPt(const Math::YDPoint2D& p) { return HostPt(p.x, p.y); }
inline WorldPt UnsetPt() { return HostPt(Math::kUnsetValue, Math::kUnsetValue); }
inline WorldPt3 HostPt3(const Math::YDPoint3D& p) { return WorldPt3{p.x, p.y, p.z}; }
inline WorldPt3 UnsetPt3() { return WorldPt3{Math::kUnsetValue, Math::kUnsetValue, Math::kUnsetValue}; }

// The inverted box: a read the host does not answer leaves it empty.
inline WorldRect InvertedBox() { return WorldRect{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX}; }
inline bool IsEmptyBox(const WorldRect& r) { return r.left > r.right || r.bottom > r.top; }

// A value record preset for a read: first 32 bits 0, type code 7.
inline TaggedValueRecord PresetRecord() {
  TaggedValueRecord r;
  r.type = kTaggedLong;
  return r;
}
template <class T>
T ValueOf(const TaggedValueRecord& r) {
  T v;
  std::memcpy(&v, r.value, sizeof(T));
  return v;
}
template <class T>
TaggedValueRecord RecordOf(int32_t type, const T& v) {
  TaggedValueRecord r;
  std::memcpy(r.value, &v, sizeof(T));
  r.type = type;
  return r;
}

// Object variables and properties in the expected type; the fallback
// otherwise.
inline bool ReadVariable(KDObjectHandle h, int16_t n, TaggedValueRecord& r) {
  r = PresetRecord();
  return JD_GetObjectVariable(gHostCallBack, h, n, &r);
}
inline bool ReadProperty(KDObjectHandle h, int16_t n, TaggedValueRecord& r) {
  r = PresetRecord();
  return YD_SDK(false, GetObjectProperty(h, n, &r));
}
inline int16_t ShortOf(const TaggedValueRecord& r) { return r.type == kTaggedShort ? ValueOf<int16_t>(r) : 0; }
inline bool BoolOf(const TaggedValueRecord& r) { return r.type == kTaggedBool && r.value[0] != 0; }
inline double RealOf(const TaggedValueRecord& r) { return r.type == kTaggedReal ? ValueOf<double>(r) : 0.0; }

}  // namespace YDFC::YDObjects::detail

namespace YDFC::YDObjects::detail {

// A host service obtained by identifier for one operation and released when
// the operation ends; null when the host does not offer it.
template <class T>
class ServiceRef {
 public:
  explicit ServiceRef(const YDIID& iid) {
    void* out = nullptr;
    if (JD_YDQueryInterface(iid, &out) == 0) fService = static_cast<T*>(out);
  }
  ~ServiceRef() {
    if (fService) fService->Release();
  }
  ServiceRef(const ServiceRef&) = delete;
  ServiceRef& operator=(const ServiceRef&) = delete;
  T* operator->() const { return fService; }
  T* get() const { return fService; }
  explicit operator bool() const { return fService != nullptr; }

 private:
  T* fService = nullptr;
};

}  // namespace YDFC::YDObjects::detail
