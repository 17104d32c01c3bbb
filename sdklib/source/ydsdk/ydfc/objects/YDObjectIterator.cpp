// Walking host object lists.
#include "ydfc/objects/YDObjectIterator.h"

#include "ObjectsHost.h"

namespace YDFC::YDObjects {
using namespace detail;

KDObjectHandle YDObjectIterator::Next() {
  fHandle = JD_NextObject(gHostCallBack, fHandle);
  // A handle of type 0 is taken as the end of the list, not as an object, so loops can simply test
  // for null.
  if (TypeOf(fHandle) == 0) fHandle = nullptr;
  return fHandle;
}
KDObjectHandle YDObjectIterator::NextSelected() {
  // Moves before testing, so a selected current object is not returned again. The null test comes
  // first and ends the search at the list's end.
  do Next();
  while (fHandle && !JD_IsObjectSelected(gHostCallBack, fHandle));
  return fHandle;
}
KDObjectHandle YDObjectIterator::NextVisible() {
  // Uses the static form, which also steps first and applies the same type 0 rule as Next.
  fHandle = GetNextVisible(fHandle);
  return fHandle;
}
KDObjectHandle YDObjectIterator::Prev() {
  fHandle = JD_PrevObject(gHostCallBack, fHandle);
  return fHandle;
}
KDObjectHandle YDObjectIterator::PrevSelected() {
  do Prev();
  while (fHandle && !JD_IsObjectSelected(gHostCallBack, fHandle));
  return fHandle;
}
bool YDObjectIterator::IsValid() const { return fHandle && TypeOf(fHandle) != 0; }
int16_t YDObjectIterator::GetType() const { return TypeOf(fHandle); }

KDObjectHandle YDObjectIterator::GetNext(KDObjectHandle h) {
  KDObjectHandle next = JD_NextObject(gHostCallBack, h);
  // Static counterpart of Next: it answers from the handle given and changes no iterator.
  return YD_SDK(int16_t(0), GetHandleType(next)) == 0 ? nullptr : next;
}
KDObjectHandle YDObjectIterator::GetNextSelected(KDObjectHandle h) {
  do h = GetNext(h);
  while (h && !JD_IsObjectSelected(gHostCallBack, h));
  return h;
}
KDObjectHandle YDObjectIterator::GetNextVisible(KDObjectHandle h) {
  do h = GetNext(h);
  while (h && !JD_IsObjectVisible(gHostCallBack, h));
  return h;
}
KDObjectHandle YDObjectIterator::GetPrev(KDObjectHandle h) { return JD_PrevObject(gHostCallBack, h); }
KDObjectHandle YDObjectIterator::GetPrevSelected(KDObjectHandle h) {
  // Same step-then-test order as PrevSelected, working on a local copy of the handle.
  do h = GetPrev(h);
  while (h && !JD_IsObjectSelected(gHostCallBack, h));
  return h;
}

}  // namespace YDFC::YDObjects
