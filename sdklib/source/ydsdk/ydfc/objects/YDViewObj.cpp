// Saved views.
#include "ydfc/objects/YDViewObj.h"

#include "ObjectsHost.h"

namespace YDFC::YDObjects {
using namespace detail;

namespace {
constexpr int16_t kTypeSavedView = 43;
constexpr int16_t kViewMatrixRequest = 7008;
}  // namespace

YDViewObj::YDViewObj() : YDObject() { fViewRef = YD_SDK(KDObjectHandle(nullptr), CreateViewObject()); }
YDViewObj::YDViewObj(const YDViewObj& other) : YDObject() {
  fViewRef = other.fViewRef ? YD_SDK(KDObjectHandle(nullptr), CopyViewObject(other.fViewRef)) : nullptr;
}
YDViewObj::YDViewObj(KDObjectHandle h) : YDObject() {
  fHandle = h ? YD_SDK(KDObjectHandle(nullptr), DuplicateObject(h)) : nullptr;
  fViewRef = fHandle;
}
YDViewObj::~YDViewObj() {
  if (fViewRef) YD_SDK_DO(DeleteViewObject(fViewRef));
  fViewRef = nullptr;
  fHandle = nullptr;
}
YDViewObj& YDViewObj::operator=(const YDViewObj& other) {
  KDObjectHandle copy = other.fViewRef ? YD_SDK(KDObjectHandle(nullptr), CopyViewObject(other.fViewRef)) : nullptr;
  if (fViewRef) YD_SDK_DO(DeleteViewObject(fViewRef));
  // The wrapped handle named the record just released when this wrapper was
  // built from a document object: it must not outlive it.
  if (fHandle == fViewRef) fHandle = nullptr;
  fViewRef = copy;
  return *this;
}

bool YDViewObj::IsViewObject(KDObjectHandle h) { return h && TypeOf(h) == kTypeSavedView; }

uint64_t YDViewObj::GetLayerCount() const { return fViewRef ? YD_SDK(uint64_t(0), GetViewLayerCount(fViewRef)) : 0; }
uint64_t YDViewObj::GetClassCount() const { return fViewRef ? YD_SDK(uint64_t(0), GetViewClassCount(fViewRef)) : 0; }

void YDViewObj::GetLayerEntry(uint64_t i, int& internalIndex, int& visibility) const {
  int32_t index = internalIndex;
  int16_t vis = 0;
  if (fViewRef) YD_SDK_DO(GetViewLayerEntry(fViewRef, i, &index, &vis));
  internalIndex = index;
  visibility = vis;
}
void YDViewObj::GetClassEntry(uint64_t i, int& internalIndex, int& visibility) const {
  int32_t index = internalIndex;
  int16_t vis = 0;
  if (fViewRef) YD_SDK_DO(GetViewClassEntry(fViewRef, i, &index, &vis));
  internalIndex = index;
  visibility = vis;
}

TransformMatrix YDViewObj::GetMatrix() const {
  // Identity unless the host fills it; its answer alone is not trusted, an
  // unanswered request leaves the preset values.
  TransformMatrix m{};
  if (fViewRef) YD_SDK_DO(HostRequest(kViewMatrixRequest, fViewRef, &m));
  return m;
}

}  // namespace YDFC::YDObjects
