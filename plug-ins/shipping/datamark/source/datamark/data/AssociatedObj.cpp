/*
 * Decides whether an object satisfies the data needs of a tag, and finds the object and the point
 * that a tag refers to. IsValid looks at the object and its owner, while IsValidIncludingTag first
 * pools the names found on the object, its owner and the tag. Both run their checks in a lambda
 * and hand a refusal on to Fallback. ArePSetsValidForEntities leaves its outcome in fFlag, so
 * HasInvalidPSets reports on the last time that test ran. GetAssociatedObject follows the tag's
 * link to the object and places the tag's reference through a CAssociatedObj.
 */
#include "datamark/data/AssociatedObj.h"

#include <limits>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/utilities/ObjectComponents.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "ydfc/objects/YDWallObj.h"

namespace Datamark::Data {

using Utilities::NameSet;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDParametricObj;

namespace {

// Null for a null handle or while gSDK is unset, which is what ends the parent walks below.
KDObjectHandle ParentOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetParentObject(h) : nullptr; }
// The object that owns h as the host reports it; null when none.
KDObjectHandle OwnerOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectOwner(h) : nullptr; }
bool IsWall(int16_t type) { return type == kWallType || type == kRoundWallType; }
const TXString kAnyEntity("AnyIFCEntity");

// The object's IFC entity: its own, else the second source (inherited).
// False when the host has no IFC support for it.
bool ObjectIFCEntity(KDObjectHandle h, TXString& entity, bool& inherited) {
  // GetIfcEntityName: the object's IFC entity, also known as GetObjectIFCEntity.
  return h && Utilities::GetIfcEntityName(h, entity, inherited);
}

// The owner is asked only when nothing can be read from h itself. An entity read as empty counts
// as read, so it is returned without a look at the owner. inherited then describes whichever
// object answered.
bool EntityOf(KDObjectHandle h, KDObjectHandle owner, TXString& entity, bool& inherited) {
  if (ObjectIFCEntity(h, entity, inherited)) return true;
  return owner && ObjectIFCEntity(owner, entity, inherited);
}

// The entity flag of a needed entity: only the object's own entity counts.
bool EntityFlagged(const CTagData& data, const TXString& entity) { return data.ownIfcEntities.count(entity) != 0; }

// True for an empty set of needs, so callers need no separate test for it.
bool AllIn(const NameSet& needed, const Utilities::NameMap& pool) {
  for (const TXString& n : needed)
    if (!pool.count(n)) return false;
  return true;
}

}  // namespace

// Bit 0 of the host's capability flags for the object's type. The answer depends on the type
// alone, not on the state of the object.
bool CanObjectBeTagged(KDObjectHandle h) {
  if (!h || !gSDK) return false;
  return (gSDK->GetObjectTypeCapability(TypeOf(h)) & 1) != 0;
}

// For symbols and plug-in objects the container matters. The walk goes up through the parents: a
// wall met first lends its own lock state, while a layer or the root met first leaves the object's
// own. Other containers, such as a group, are passed over. A chain that ends without meeting any
// of these counts as unlocked.
bool CAssociatedObj::IsLocked() const {
  if (!fObject) return false;
  int16_t type = TypeOf(fObject);
  bool own = gSDK->IsObjectLocked(fObject);
  if (type != kSymbolType && type != kParametricType) return own;
  for (KDObjectHandle p = ParentOf(fObject); p; p = ParentOf(p)) {
    int16_t t = TypeOf(p);
    if (IsWall(t)) return gSDK->IsObjectLocked(p);
    if (t == kLayerType || t == kRootType) return own;
  }
  return false;
}

// Runs after a refusal, whatever its reason, so it can still accept an object when the caller
// allows data without requirements. Conflicting requirements rule it out.
bool CAssociatedObj::Fallback(const CTagData& data, bool conflict, bool allowNoRequirements) const {
  return allowNoRequirements && !conflict && data.NeedsNothing();
}

// The needs are tried in a fixed order: a plug-in name, then an IFC entity, then record formats
// alone. The first need that is present decides which branch answers. With checkData false, the
// two named branches stop before looking at the attached records and property sets.
bool CAssociatedObj::IsValid(const CTagData& data, const bool& checkData, const bool& allowNoRequirements) {
  const bool conflict = data.HasConflicts();
  KDObjectHandle h = fObject;
  KDObjectHandle owner = OwnerOf(h);
  KDObjectHandle ownerOrH = owner ? owner : h;
  auto objectCheck = [&]() -> bool {
    if (!h || !IsTaggableObject(h) || IsLocked() || conflict) return false;
    const int16_t type = TypeOf(h);
    const TXString name = data.GetValidPIOName();
    const TXString entityNeeded = data.GetValidIFCEntity();
    const size_t formats = data.fFormatNamesSet.size();
    const bool members = Utilities::UsesMemberRecords(ownerOrH);
    if (!name.IsEmpty()) {
      if (type != kParametricType) return false;
      if (!YDParametricObj(ownerOrH).GetParametricName().EqualNoCase(name)) return false;
      if (!checkData) return true;
      if (formats && CountFormats(data.fFormatNamesSet, ownerOrH, members) != formats) return false;
      if (!entityNeeded.IsEmpty()) {
        TXString entity;
        bool inherited = false;
        // An entity that cannot be read from the object or its owner does not refuse the object
        // here; the property sets below still have to be attached. An entity read as empty does
        // refuse it.
        if (EntityOf(h, owner, entity, inherited)) {
          if (entity.IsEmpty()) return false;
          if (entityNeeded.EqualNoCase(kAnyEntity)) {
            NameSet one{entity};
            if (!ArePSetsValidForEntities(one, data.fIFCPSetsSet)) return false;
          } else if (!entityNeeded.EqualNoCase(entity) || (inherited && EntityFlagged(data, entityNeeded))) {
            return false;
          }
        }
      }
      return HasAllPSets(data.fIFCPSetsSet);
    }
    if (!entityNeeded.IsEmpty()) {
      TXString entity;
      bool inherited = false;
      if (!EntityOf(h, owner, entity, inherited)) return false;
      // A symbol without an entity passes while data is not checked, provided a specific entity is
      // needed. AnyIFCEntity gives no name that could be assigned to it later.
      if (entity.IsEmpty()) return type == kSymbolType && !entityNeeded.EqualNoCase(kAnyEntity) && !checkData;
      const bool any = entityNeeded.EqualNoCase(kAnyEntity);
      if (!any && !entityNeeded.EqualNoCase(entity)) return false;
      if (any) {
        NameSet one{entity};
        if (!ArePSetsValidForEntities(one, data.fIFCPSetsSet)) return false;
      }
      if (!checkData) return true;
      // No test for an empty set is needed: CountFormats then gives 0, which equals formats.
      if (CountFormats(data.fFormatNamesSet, ownerOrH, members) != formats) return false;
      if (inherited && EntityFlagged(data, entityNeeded)) return false;
      return HasAllPSets(data.fIFCPSetsSet);
    }
    if (formats && CountFormats(data.fFormatNamesSet, ownerOrH, members) != formats)
      return type == kSymbolType && !checkData;
    return true;
  };
  if (objectCheck()) return true;
  return Fallback(data, conflict, allowNoRequirements);
}

// Here the tag can supply what the object lacks, since the three sources are pooled before any
// check. If the object has format A and the tag has format B, a need for both is met, although
// IsValid would refuse the object by itself.
bool CAssociatedObj::IsValidIncludingTag(const CTagData& data, KDObjectHandle tag, bool checkData,
                                         bool allowNoRequirements) {
  const bool conflict = data.HasConflicts();
  KDObjectHandle h = fObject;
  KDObjectHandle owner = OwnerOf(h);
  KDObjectHandle ownerOrH = owner ? owner : h;
  Utilities::NameMap entities, sets, formats;
  for (KDObjectHandle source : {h, owner, tag}) {
    if (!source) continue;
    // CollectIfcNames and CollectRecordNames, also known as CollectIFCData
    // and CollectRecordFormats.
    Utilities::CollectIfcNames(source, entities, sets);
    Utilities::CollectRecordNames(source, formats);
  }
  NameSet entityPool;
  for (const auto& [name, flag] : entities) entityPool.insert(name);
  const int16_t type = TypeOf(h);
  auto check = [&]() -> bool {
    // A null object is not refused at this point: the tag's own data may meet the needs.
    if (conflict || (h && !CanObjectBeTagged(h)) || IsLocked()) return false;
    const TXString name = data.GetValidPIOName();
    const TXString entityNeeded = data.GetValidIFCEntity();
    const bool any = entityNeeded.EqualNoCase(kAnyEntity);
    if (!name.IsEmpty()) {
      TXString have = type == kParametricType ? YDParametricObj(ownerOrH).GetParametricName() : TXString();
      // The name kDatamarkName is accepted whatever the object is, because the tag itself is one
      // of the sources.
      if (!have.EqualNoCase(name) && !name.EqualNoCase(TXString(kDatamarkName))) return false;
      if (any && !entityPool.empty() && !ArePSetsValidForEntities(entityPool, data.fIFCPSetsSet)) return false;
      if (!checkData) return true;
      if (!AllIn(data.fFormatNamesSet, formats)) return false;
      if (!data.fIFCEntitiesSet.empty()) {
        // AnyIFCEntity is met by any pooled entity; a specific one has to be in the pool by name.
        bool found = !entityNeeded.IsEmpty() && (any ? !entityPool.empty() : entities.count(entityNeeded) > 0);
        if (!found) return false;
      }
      return AllIn(data.fIFCPSetsSet, sets);
    }
    if (data.fIFCEntitiesSet.empty()) {
      if (AllIn(data.fFormatNamesSet, formats)) return true;
      return type == kSymbolType && !checkData;
    }
    if (entityNeeded.IsEmpty()) return false;
    if (!entityPool.empty()) {
      if (!any && !entities.count(entityNeeded)) return false;
      if (any && !ArePSetsValidForEntities(entityPool, data.fIFCPSetsSet)) return false;
      if (checkData && (!AllIn(data.fFormatNamesSet, formats) || !AllIn(data.fIFCPSetsSet, sets))) return false;
      return true;
    }
    // Reached with an empty pool: again just a symbol passes, for a specific entity and with data
    // unchecked.
    return type == kSymbolType && !any && !checkData;
  };
  if (check()) return true;
  return Fallback(data, conflict, allowNoRequirements);
}

// Answers true for no wanted sets before the host is asked, so the absence of IFC support matters
// only when something is wanted. Host indexes run from 1 to count. Matching names go into a set,
// so a name reported twice counts once and cannot stand in for a missing one.
bool CAssociatedObj::HasAllPSets(const NameSet& wanted) const {
  if (wanted.empty()) return true;
  IIFCSupport* ifc = fObject ? QueryCachedInterface_E2B50992(&gIFCSupport) : nullptr;
  if (!ifc) return false;
  int16_t count = 0;
  if (ifc->IFC_GetNumAttachedPsets(fObject, count) != 0) return false;
  NameSet found;
  for (int16_t i = 1; i <= count; ++i) {
    TXString name;
    if (ifc->IFC_GetAttachedPsetName(fObject, i, name) == 0 && wanted.count(name)) found.insert(name);
  }
  return found.size() >= wanted.size();
}

// Searches the object, then its owner, then the members, and stops once the count reaches the
// number wanted. left holds the names still to be found, so a format found on the object is not
// counted again on the owner. With three wanted, one on the object and one on the owner, the
// result is 2 unless the members are included and hold the third.
unsigned CAssociatedObj::CountFormats(const NameSet& wanted, KDObjectHandle object, bool includeMembers) {
  NameSet left = wanted;
  int32_t count = 0;
  Utilities::TakeAttachedRecords(object, left, count);
  KDObjectHandle owner = OwnerOf(object);
  if (size_t(count) != wanted.size() && owner) Utilities::TakeAttachedRecords(owner, left, count);
  if (size_t(count) != wanted.size() && includeMembers)
    Utilities::TakeMembersAttachedRecords(owner ? owner : object, left, count);
  return unsigned(count);
}

// The sets are tested against the union of what the entities offer. If one entity offers A and
// another offers B, the sets A and B pass together, though neither entity offers both. An empty
// list of sets passes and clears fFlag.
bool CAssociatedObj::ArePSetsValidForEntities(const NameSet& entities, const NameSet& sets) {
  Utilities::IfcNameTable table;
  Utilities::LoadIfcNameTable(table);
  NameSet offered;
  for (const auto& e : table)
    if (entities.count(e.name))
      for (const auto& s : e.propertySets) offered.insert(s.name);
  bool ok = true;
  for (const TXString& s : sets) ok = ok && offered.count(s) > 0;
  fFlag = ok ? 0 : 1;
  return ok;
}

YDPoint3D& CAssociatedObj::GetLocation(YDPoint3D& out, const YDTransformMatrix& transform, const bool& useWallStart) const {
  const int16_t type = TypeOf(fObject);
  bool slab = false;
  if (type == kParametricType) slab = YDParametricObj::GetParametricRecordFormat(fObject, TXString("Slab"));
  YDPoint3D p;
  if (!slab && (type == kParametricType || type == kSymbolType)) {
    YDTransformMatrix m;
    m = MatrixOf(fObject);
    p = m.GetOffset();
  } else if (useWallStart && type == kWallType) {
    p = YDPoint3D(YDFC::YDObjects::YDWallObj(fObject).GetStartPoint(), 0);
  } else {
    // The cube starts inverted, with minimum above maximum, so one the host did not fill is
    // recognised below and gives the origin. For a filled cube the centre is taken: x from 1000 to
    // 5000 gives 3000.
    WorldCube cube;
    const double big = std::numeric_limits<double>::max();
    cube.minX = cube.minY = cube.minZ = big;
    cube.maxX = cube.maxY = cube.maxZ = -big;
    if (fObject && gSDK) gSDK->GetObjectCube(fObject, cube);
    if (cube.minX > cube.maxX || cube.minY > cube.maxY || cube.minZ > cube.maxZ)
      p = YDPoint3D(0, 0, 0);
    else
      p = YDPoint3D((cube.minX + cube.maxX) / 2, (cube.minY + cube.maxY) / 2, (cube.minZ + cube.maxZ) / 2);
  }
  // Carried out through the enclosing objects: the point as seen from
  // outside the outermost plug-in object.
  YDPoint3D carried = p, remembered = p;
  // carried goes through each parent's matrix, but remembered is updated only at plug-in parents.
  // For an object in a plug-in that sits in a group, the group's matrix is left out. For a plug-in
  // in a group in another plug-in, the group's matrix is included, because a plug-in follows it.
  for (KDObjectHandle parent = ParentOf(fObject); parent; parent = ParentOf(parent)) {
    int16_t t = TypeOf(parent);
    YDTransformMatrix m;
    m = MatrixOf(parent);
    carried = m.TransformPoint(carried);
    if (t == kParametricType) remembered = carried;
  }
  out = transform.TransformPoint(remembered);
  return out;
}

// Only the direct parent of b is looked at. A symbol or plug-in object nested deeper in a wall
// leaves a as the choice, as does a null b.
KDObjectHandle ChooseTaggedObject(KDObjectHandle a, KDObjectHandle b) {
  if (!b || b == a) return a;
  int16_t type = TypeOf(b);
  if ((type == kSymbolType || type == kParametricType) && IsWall(TypeOf(ParentOf(b)))) return b;
  return a;
}

// A null answer for a tag without a link leaves location untouched. When the tag names a component
// and useComponent is set, the result is what the search for that component gave, even null; the
// linked object does not replace it.
KDObjectHandle CObjDatamark::GetAssociatedObject(YDPoint3D* location, bool toTagSpace, bool useComponent) {
  KDObjectHandle tag = GetHandle();
  if (!tag || !gSDK) return nullptr;
  // The tag's whole transform, its own matrix included: a tilted or mirrored
  // tag's space is not its plan placement alone.
  const YDTransformMatrix tagMatrix = GetObjectMatrix();
  // The first link of the tag-to-object kind with a non-null object wins; the loop condition ends
  // the search there.
  KDObjectHandle linked = nullptr;
  const int16_t count = gSDK->GetObjectLinkCount(tag);
  for (int16_t i = 0; i < count && !linked; ++i) {
    int16_t kind = 0;
    int32_t second = 0;
    KDObjectHandle other = gSDK->GetObjectLink(tag, i, kind, second);
    if (kind == kLinkTagToObject && other) linked = other;
  }
  if (!linked) return nullptr;
  KDObjectHandle component = nullptr;
  uint64_t id = 0;
  bool hasComponent = GetComponentID(id);
  if (hasComponent) component = FindTaggedComponent(linked, id);
  KDObjectHandle result = hasComponent && useComponent ? component : linked;
  if (location) {
    // A tag in a viewport's annotations that tags an object of the model
    // sees it through the viewport's view and sheet matrices.
    const YDTransformMatrix view = Utilities::GetTagViewTransforms(linked, tag);
    const bool useWallStart = Utilities::UsesWallStartPoint(tag, false);
    // Unlike the result, the location falls back to the linked object when the component is not
    // found, and it uses the component whether or not useComponent is set.
    CAssociatedObj target(component ? component : linked);
    target.GetLocation(*location, view, useWallStart);
    if (toTagSpace) *location = tagMatrix.InverseTransformPoint(*location);
  }
  return result;
}

}  // namespace Datamark::Data
