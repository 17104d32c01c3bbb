// The object wrapper base: names, bounds, moves, matrices, lists, flags.
#include "ydfc/objects/YDObject.h"

#include "CFormatString.h"
#include "ObjectsHost.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/objects/YDRecordObj.h"

namespace YDFC::YDObjects {
using namespace detail;

TXString YDObject::GetObjectName() {
  TXString name;
  YD_SDK_DO(GetObjectName(fHandle, name));
  return name;
}
int32_t YDObject::SetObjectName(const TXString& name) { return JD_SetObjectName(gHostCallBack, fHandle, name); }

YDRectangle2D YDObject::GetObjectBounds() {
  WorldRect box = InvertedBox();
  JD_GetObjectBounds(gHostCallBack, fHandle, &box);
  if (IsEmptyBox(box)) box = WorldRect{0, 0, 0, 0};
  return YDRectangle2D(box.left, box.right, box.top, box.bottom);
}

void YDObject::MoveObject(double dx, double dy) { JD_MoveObject(gHostCallBack, fHandle, dx, dy); }
void YDObject::MoveObject(const YDPoint2D& offset) { MoveObject(offset.x, offset.y); }
void YDObject::MoveObject3D(double dx, double dy, double dz) { JD_MoveObject3D(gHostCallBack, fHandle, dx, dy, dz); }
void YDObject::MoveObject3D(const YDPoint3D& offset) { MoveObject3D(offset.x, offset.y, offset.z); }
void YDObject::RotateObject(const YDPoint2D& center, double angleDegrees) {
  JD_RotateObject(gHostCallBack, fHandle, HostPt(center), angleDegrees);
}
void YDObject::ScaleObject(const YDPoint2D& center, double sx, double sy) {
  YD_SDK_DO(ScaleObject(fHandle, HostPt(center), sx, sy));
}
void YDObject::ScaleObject(const YDPoint2D& center, const YDPoint2D& factors) {
  ScaleObject(center, factors.x, factors.y);
}
bool YDObject::ScaleObject3D(const YDPoint3D& center, double sx, double sy, double sz) {
  return ScaleObject3D(center, YDPoint3D(sx, sy, sz));
}
bool YDObject::ScaleObject3D(const YDPoint3D& center, const YDPoint3D& factors) {
  return YD_SDK(false, ScaleObject3D(fHandle, HostPt3(center), HostPt3(factors)));
}

void YDObject::GetEntityMatrix(YDTransformMatrix& out) {
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, fHandle, &m);
  out = YDTransformMatrix(m);
}
void YDObject::SetEntityMatrix(const YDTransformMatrix& m) {
  if (!fHandle) return;
  if (TypeOf(fHandle) == kTypeLocus3D) {
    YDLocus3DObj locus(fHandle);
    locus.SetEntityMatrix(m);
    return;
  }
  JD_SetEntityMatrix(gHostCallBack, fHandle, *m.GetHostMatrix());
}
YDTransformMatrix YDObject::GetObjectMatrix() {
  YDTransformMatrix m;
  YD_SDK_DO(GetObjectMatrix(fHandle, *m.GetHostMatrix()));
  return m;
}
void YDObject::SetObjectMatrix(const YDTransformMatrix& m) { YD_SDK_DO(SetObjectMatrix(fHandle, *m.GetHostMatrix())); }

void YDObject::ApplyEntityMatrix(const YDTransformMatrix& m) {
  YDTransformMatrix e;
  GetEntityMatrix(e);
  SetEntityMatrix(e * m);
}

void YDObject::TransformObject(const YDTransformMatrix& m, bool transform3D, bool transform2D) {
  TransformObjectByType(this, fHandle, m, transform3D, transform2D);
}

YDObjectAttr& YDObject::GetObjectAttr() {
  fAttr.SetHandle(fHandle);
  return fAttr;
}
YDObjectAttr& YDObject::GetObjectAttrShared() const {
  static YDObjectAttr shared;
  shared = fAttr;
  shared.SetHandle(fHandle);
  return shared;
}

void YDObject::DeleteObject(bool withUndo) {
  DeleteObject(fHandle, withUndo);
  fHandle = nullptr;
}
void YDObject::DeleteObject(KDObjectHandle h, bool withUndo) { JD_DeleteObject(gHostCallBack, h, withUndo); }
void YDObject::ResetObject() { ResetObject(fHandle); }
void YDObject::ResetObject(KDObjectHandle h) { JD_ResetObject(gHostCallBack, h); }
int16_t YDObject::GetType() const { return TypeOf(fHandle); }

// The walk starts at the host's first member of the container (its wide
// interface's GetFirstMemberObject) and goes on with the next objects.
YDObjectIterator YDObject::GetMemberIterator() const {
  return YDObjectIterator(YD_SDK(KDObjectHandle(nullptr), GetFirstMemberObject(fHandle)));
}
KDObjectHandle YDObject::GetNextObject() const { return JD_NextObject(gHostCallBack, fHandle); }
KDObjectHandle YDObject::GetPrevObject() const { return JD_PrevObject(gHostCallBack, fHandle); }
KDObjectHandle YDObject::GetParentObject() const { return JD_GetParentObject(gHostCallBack, fHandle); }

KDObjectHandle YDObject::GetParentLayer() const {
  KDObjectHandle p = fHandle;
  for (;;) {
    KDObjectHandle r = JD_GetParentObject(gHostCallBack, p);
    if (!r && p) r = JD_GetAuxOwner(gHostCallBack, p);
    if (!r || TypeOf(r) == kTypeLayer) return r;
    p = r;
  }
}

void YDObject::AddToContainer(KDObjectHandle container) {
  JD_AddObjectToContainer(gHostCallBack, fHandle, container);
}
void YDObject::AddObject(KDObjectHandle obj) { YDObject(obj).AddToContainer(fHandle); }
void YDObject::InsertAfter(KDObjectHandle reference) { JD_Routine111(gHostCallBack, fHandle, reference); }
void YDObject::InsertBefore(KDObjectHandle reference) { JD_Routine110(gHostCallBack, fHandle, reference); }

KDObjectHandle YDObject::FindFirstObjectOfType(int16_t type) const {
  for (KDObjectHandle h = fHandle; h; h = YD_SDK(KDObjectHandle(nullptr), GetNextObject(h)))
    if (TypeOf(h) == type) return h;
  return nullptr;
}

void YDObject::AttachAuxObject(KDObjectHandle aux) { JD_AttachAuxObject(gHostCallBack, aux, fHandle); }
void YDObject::DetachAuxObject(KDObjectHandle aux) { JD_RemoveAuxObject(gHostCallBack, aux, fHandle); }
KDObjectHandle YDObject::GetFirstAuxObject() const { return JD_FirstAuxObject(gHostCallBack, fHandle); }
YDObjectIterator YDObject::GetAuxIterator() const { return YDObjectIterator(JD_FirstAuxObject(gHostCallBack, fHandle)); }
KDObjectHandle YDObject::GetAuxOwner() const { return JD_GetAuxOwner(gHostCallBack, fHandle); }

KDObjectHandle YDObject::FindAuxObjectOfType(int16_t type, KDObjectHandle after) const {
  if (!after) return JD_FindAuxObject(gHostCallBack, fHandle, type);
  return JD_FindNextAuxObject(gHostCallBack, JD_NextObject(gHostCallBack, after), type);
}

KDObjectHandle YDObject::FindRecordByFormat(const TXString& formatName, KDObjectHandle after) const {
  for (KDObjectHandle r = FindAuxObjectOfType(kTypeRecord, after); r; r = FindAuxObjectOfType(kTypeRecord, r)) {
    YDRecordObj record(r, 1);
    if (record.GetFormatName() == formatName) return r;
  }
  return nullptr;
}

bool YDObject::IsVisible() const { return JD_IsObjectVisible(gHostCallBack, fHandle); }
void YDObject::SetVisible(bool visible) { JD_SetObjectVisible(gHostCallBack, fHandle, visible); }
bool YDObject::IsLocked() const { return JD_IsObjectLocked(gHostCallBack, fHandle); }
void YDObject::SetLocked(bool locked) { JD_SetObjectLocked(gHostCallBack, fHandle, locked); }
bool YDObject::IsSelected() const { return IsSelected(fHandle); }
void YDObject::SetSelected(bool selected) { JD_SetObjectSelected(gHostCallBack, fHandle, selected); }
bool YDObject::IsSelected(KDObjectHandle h) { return JD_IsObjectSelected(gHostCallBack, h); }

YDClass YDObject::GetObjectClass() const { return YDClass(JD_GetObjectClass(gHostCallBack, fHandle)); }
void YDObject::SetObjectClass(const YDClass& objectClass) {
  JD_SetObjectClass(gHostCallBack, fHandle, objectClass.GetIndex());
}

int32_t YDObject::GetInternalIndex() const { return YD_SDK(0, GetObjectInternalIndex(fHandle)); }
int32_t YDObject::GetInternalIndex(KDObjectHandle h) { return h ? YD_SDK(0, GetObjectInternalIndex(h)) : 0; }
KDObjectHandle YDObject::GetObjectByIndex(int32_t index) { return YD_SDK(KDObjectHandle(nullptr), GetObjectByIndex(index)); }
KDObjectHandle YDObject::GetNamedObject(const TXString& name) { return JD_GetNamedObject(gHostCallBack, name); }
KDObjectHandle YDObject::GetDefinitionHandle(const TXString& name) { return JD_GetNamedObject(gHostCallBack, name); }

void YDObject::MakeUniqueObjectName(TXString& name) {
  TXString candidate = name;
  for (int n = 1; YD_SDK(KDObjectHandle(nullptr), GetNamedObject(candidate)); ++n) {
    CFormatString format(TXString("%s-%d"));
    format << name << int32_t(n);
    candidate = format.Format();
  }
  name = candidate;
}

void YDObject::GetScaleContainer(KDObjectHandle* container, int16_t* kind, double* scale) const {
  // The top-most object below a container of type 0 or 32 (or below nothing).
  KDObjectHandle r = fHandle;
  for (KDObjectHandle cur = fHandle; cur && TypeOf(cur) != kTypeNone && TypeOf(cur) != kTypeHeader;
       cur = JD_GetParentObject(gHostCallBack, cur))
    r = cur;
  KDObjectHandle outContainer = nullptr;
  int16_t outKind = TypeOf(r);
  double outScale = 1.0;
  if (outKind == kTypeGroup) {
    outContainer = JD_GetGroupOwnerObject(gHostCallBack, r);
    outKind = 122;
    TaggedValueRecord v;
    ReadVariable(outContainer, 1003, v);
    if (v.type == kTaggedReal) outScale = ValueOf<double>(v);
  } else if (outKind == kTypeLayer) {
    outContainer = r;
    JD_GetLayerScale(gHostCallBack, r, &outScale);
    TaggedValueRecord v;
    ReadVariable(r, 154, v);
    if (v.type == kTaggedShort && ValueOf<int16_t>(v) == 2) outKind = -kTypeLayer;
  } else {
    KDObjectHandle found = nullptr;
    for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, JD_GetDocumentHeader(gHostCallBack)); m;
         m = JD_NextObject(gHostCallBack, m))
      if (TypeOf(m) == kTypeLayer && JD_IsObjectSelected(gHostCallBack, m)) {
        found = m;
        break;
      }
    if (found) {
      outContainer = found;
      JD_GetLayerScale(gHostCallBack, found, &outScale);
    } else {
      outContainer = r;
    }
  }
  if (container) *container = outContainer;
  if (kind) *kind = outKind;
  if (scale) *scale = outScale;
}

int32_t YDObject::SetTextureRef(int32_t textureIndex, int16_t part) {
  return YD_SDK(0, SetObjectTextureRef(fHandle, textureIndex, part));
}
int32_t YDObject::SetTextureRef(KDObjectHandle texture, int16_t part) {
  return YD_SDK(0, SetObjectTextureRef(fHandle, gSDK->GetObjectInternalIndex(texture), part));
}
int32_t YDObject::GetTexturePart(int32_t part) const { return YD_SDK(0, GetObjectTexturePart(fHandle, part)); }
TextureMappingRecord YDObject::GetTextureMapping(int32_t part) const { return GetTextureMapping(part, 0); }
TextureMappingRecord YDObject::GetTextureMapping(int32_t part, int32_t layer) const {
  TextureMappingRecord out;
  YD_SDK_DO(GetObjectTextureMapping(&out, fHandle, part, layer));
  return out;
}
int64_t YDObject::SetTextureMapping(int32_t part, int64_t value) { return SetTextureMapping(part, 0, value); }
int64_t YDObject::SetTextureMapping(int32_t part, int32_t layer, int64_t value) {
  return YD_SDK(0, SetObjectTextureMapping(fHandle, part, layer, value));
}
int32_t YDObject::QueryTexturePart(int32_t part) const { return YD_SDK(0, QueryObjectTexturePart(fHandle, part)); }
void YDObject::Routine268() { JD_Routine268(gHostCallBack); }
void YDObject::Routine29() { JD_Routine29(gHostCallBack); }

}  // namespace YDFC::YDObjects
