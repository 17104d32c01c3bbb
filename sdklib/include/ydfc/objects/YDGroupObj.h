// Groups, and the base of the container wrappers (parametric objects, symbol
// definitions, layers).
#pragma once

#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectIterator.h"

namespace YDFC::YDObjects {

class YDGroupObj : public YDObject {
 public:
  // Creates an empty group.
  YDGroupObj();
  // Wraps a group or any other container.
  explicit YDGroupObj(KDObjectHandle h) : YDObject(h) {}
  YDGroupObj(const YDGroupObj& other) = default;
  YDGroupObj& operator=(const YDGroupObj& other) = default;
  ~YDGroupObj() override = default;

  // AddObject is the object wrapper's: every container takes members so.
  bool InsertObject(KDObjectHandle obj);
  KDObjectHandle GetFirstMember() const;
  KDObjectHandle GetLastMember() const;
  YDObjectIterator GetLastMemberIterator() const;
  // The members in order from the one after `after` (from the first member
  // when null); the end is the null iterator.
  YDObjectIterator GetMemberIteratorAfter(KDObjectHandle after) const;
  YDObjectIterator GetMemberIteratorByInterface() const;
  YDObjectIterator GetLastMemberIteratorByInterface() const;
  // The first member of the type after `after` (from the first member when
  // null); a member of type 0 ends the search.
  KDObjectHandle FindMemberOfType(int16_t type, KDObjectHandle after = nullptr) const;
  // With undo only when asked and the host can record it.
  void DeleteAllMembers(bool withUndo);
  // Groups (and for 2D moves parametric objects) are entered, not moved.
  void MoveMembers(const YDPoint2D& offset);
  void MoveMembers3D(const YDPoint3D& offset);
  void TransformMembers(const YDTransformMatrix& m);

  static KDObjectHandle CallGroupRoutine();
  static bool IsGroupObject(KDObjectHandle h);
  static bool IsContainerObject(KDObjectHandle h);

 protected:
  // For derived wrappers: a null handle, nothing created.
  struct NoObject {};
  explicit YDGroupObj(NoObject) {}
};

}  // namespace YDFC::YDObjects
