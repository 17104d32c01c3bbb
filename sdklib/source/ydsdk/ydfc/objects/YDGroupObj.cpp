// Groups and the member operations of every container wrapper.
#include "ydfc/objects/YDGroupObj.h"

#include "ObjectsHost.h"

namespace YDFC::YDObjects {
using namespace detail;

YDGroupObj::YDGroupObj() : YDObject(JD_CreateGroup(gHostCallBack)) {}

bool YDGroupObj::InsertObject(KDObjectHandle obj) {
  KDObjectHandle scratch = nullptr;
  return JD_Routine676(gHostCallBack, obj, fHandle, &scratch);
}
KDObjectHandle YDGroupObj::GetFirstMember() const { return JD_FirstMemberObject(gHostCallBack, fHandle); }
KDObjectHandle YDGroupObj::GetLastMember() const { return JD_LastMemberObject(gHostCallBack, fHandle); }
YDObjectIterator YDGroupObj::GetLastMemberIterator() const { return YDObjectIterator(GetLastMember()); }
YDObjectIterator YDGroupObj::GetMemberIteratorAfter(KDObjectHandle after) const {
  return YDObjectIterator(after ? JD_NextObject(gHostCallBack, after) : GetFirstMember());
}
YDObjectIterator YDGroupObj::GetMemberIteratorByInterface() const {
  return YDObjectIterator(YD_SDK(KDObjectHandle(nullptr), GetFirstMemberObject(fHandle)));
}
YDObjectIterator YDGroupObj::GetLastMemberIteratorByInterface() const {
  return YDObjectIterator(YD_SDK(KDObjectHandle(nullptr), GetLastMemberObject(fHandle)));
}

KDObjectHandle YDGroupObj::FindMemberOfType(int16_t type, KDObjectHandle after) const {
  if (!gSDK) return nullptr;
  for (KDObjectHandle h = after ? gSDK->GetNextObject(after) : gSDK->GetFirstMemberObject(fHandle); h;
       h = gSDK->GetNextObject(h)) {
    int16_t t = gSDK->GetObjectType(h);
    if (t == 0) return nullptr;
    if (t == type) return h;
  }
  return nullptr;
}

void YDGroupObj::DeleteAllMembers(bool withUndo) {
  bool undo = withUndo && YD_SDK(false, CanRecordUndo());
  YDObjectIterator it(GetFirstMember());
  while (KDObjectHandle member = it.GetHandle()) {
    it.Next();
    if (undo) {
      int16_t t = TypeOf(member);
      if (t != 0 && t != 90) gSDK->RecordObjectBeforeDelete(member);
    }
    JD_DeleteObject(gHostCallBack, member, undo);
  }
}

namespace {
// Starting at the object itself: a container type is entered (its members
// treated the same way in turn), an object of type 0 skipped, any other
// object acted on.
template <class IsContainer, class Act>
void VisitLeaves(KDObjectHandle h, IsContainer isContainer, Act act) {
  int16_t t = TypeOf(h);
  if (t == 0) return;
  if (!isContainer(t)) {
    act(h);
    return;
  }
  for (YDObjectIterator it(JD_FirstMemberObject(gHostCallBack, h)); KDObjectHandle m = it.GetHandle(); it.Next())
    VisitLeaves(m, isContainer, act);
}
}  // namespace

void YDGroupObj::MoveMembers(const YDPoint2D& offset) {
  VisitLeaves(
      fHandle, [](int16_t t) { return t == kTypeGroup || t == kTypeParametric; },
      [&](KDObjectHandle h) { YDObject(h).MoveObject(offset); });
}
void YDGroupObj::MoveMembers3D(const YDPoint3D& offset) {
  VisitLeaves(
      fHandle, [](int16_t t) { return t == kTypeGroup; }, [&](KDObjectHandle h) { YDObject(h).MoveObject3D(offset); });
}
void YDGroupObj::TransformMembers(const YDTransformMatrix& m) {
  VisitLeaves(
      fHandle, [](int16_t t) { return t == kTypeGroup; },
      [&](KDObjectHandle h) {
        YDObject member(h);
        YDTransformMatrix e;
        member.GetEntityMatrix(e);
        member.SetEntityMatrix(e * m);
      });
}

// The host's routine 24 takes no arguments and answers a handle (its entry in
// the routine table); callers that would hand it values have nothing to pass.
KDObjectHandle YDGroupObj::CallGroupRoutine() { return JD_Routine24(gHostCallBack); }
bool YDGroupObj::IsGroupObject(KDObjectHandle h) { return TypeOf(h) == kTypeGroup; }
bool YDGroupObj::IsContainerObject(KDObjectHandle h) {
  switch (TypeOf(h)) {
    case kTypeGroup:
    case kTypeSymbol:
    case kTypeSymbolDef:
    case kTypeExtrude:
    case kTypeLayer:
    case 34:
    case kTypeSolid:
    case kTypeParametric:
      return true;
    default:
      return false;
  }
}

}  // namespace YDFC::YDObjects
