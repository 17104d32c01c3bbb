// The tagged side of an association: whether an object may carry (or keep)
// a tag whose fields need certain data, which object to tag when a member
// of a wall was picked, and where on the object the tag's reference lies.
#pragma once

#include "HostTypes.h"
#include "datamark/data/ObjDatamark.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Datamark::Data {

class CAssociatedObj {
 public:
  explicit CAssociatedObj(KDObjectHandle object) : fObject(object) {}
  virtual ~CAssociatedObj() = default;

  KDObjectHandle GetObject() const { return fObject; }
  bool IsLocked() const;
  // The object alone satisfies the tag.
  bool IsValid(const CTagData& tagData, const bool& checkData, const bool& allowNoRequirements);
  // The object, its owner and the tag (or the tag style) together satisfy it.
  bool IsValidIncludingTag(const CTagData& tagData, KDObjectHandle tag, bool checkData, bool allowNoRequirements);
  YDFC::Math::YDPoint3D& GetLocation(YDFC::Math::YDPoint3D& out, const YDFC::Math::YDTransformMatrix& transform,
                                     const bool& useWallStart) const;
  bool HasAllPSets(const Utilities::NameSet& sets) const;
  static unsigned CountFormats(const Utilities::NameSet& formats, KDObjectHandle object, bool includeMembers);
  bool ArePSetsValidForEntities(const Utilities::NameSet& entities, const Utilities::NameSet& sets);
  // The invalid property sets flag (false at construction): the tests set
  // it when the object has property sets its IFC entity does not take.
  bool HasInvalidPSets() const { return fFlag != 0; }

 private:
  bool Fallback(const CTagData& tagData, bool conflict, bool allowNoRequirements) const;
  KDObjectHandle fObject = nullptr;
  uint8_t fFlag = 0;
};

// The object to tag when b was picked on a: an object inserted in a wall is
// tagged rather than its wall.
KDObjectHandle ChooseTaggedObject(KDObjectHandle a, KDObjectHandle b);
// The host's answer whether objects of h's type can carry a tag.
bool CanObjectBeTagged(KDObjectHandle h);
// Its callers' list of data tag services names this IsTaggableObject and has it ask
// ISDK::GetObjectTypeFlags; the data tag's own text names it CanObjectBeTagged and has it ask
// ISDK::GetObjectTypeCapability (one host slot, 2023, under two names). The two texts differ and
// the data tag's defines it.
// The same test under the name the tag's checks give it.
inline bool IsTaggableObject(KDObjectHandle h) { return CanObjectBeTagged(h); }

}  // namespace Datamark::Data
