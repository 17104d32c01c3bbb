/*
 * Places document symbols as fittings, either as an instance or as a group of copied content. Both
 * ways start from the definition looked up by name, and an exploded symbol goes through copying,
 * replacement of surface objects, placement with the matrix and announcement, in that order. The
 * matrix is the state shared by these steps: an adjustment changes it for good, so later
 * placements start from the adjusted one.
 */
#include "Fittings.h"

#include <set>

#include "CompanionServices.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectTransform.h"
#include "Objects.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDSymbolObj.h"

namespace Shelving {

using YDFC::YDObjects::YDGroupObj;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDSymbolObj;
using namespace Yardlow::Furniture;

namespace {

constexpr int16_t kCopyContentVariable = 127;
constexpr int16_t kSurfaceType = 113;

KDObjectHandle DefinitionNamed(const TXString& name) {
  const KDObjectHandle h = name.IsEmpty() ? nullptr : YDObject::GetNamedObject(name);
  // The name may belong to an object of another kind, which counts as no definition.
  return h && YDObject(h).GetType() == YDFC::YDObjects::kTypeSymbolDef ? h : nullptr;
}

bool CopiesContent(KDObjectHandle definition) {
  TaggedValueRecord value;
  // The type is set before the call and tested after it, so a value that comes back as another
  // type is not read as a flag.
  value.type = kTaggedBool;
  return JD_GetObjectVariable(gHostCallBack, definition, kCopyContentVariable, &value) &&
         value.type == kTaggedBool && value.value[0] != 0;
}

// Walks one group and descends into nested ones. All levels share the set of handed objects, so
// one the handler leaves in place is passed over at every later start.
void ForEachMember(KDObjectHandle group, int16_t type, const std::function<void(KDObjectHandle)>& handler,
                   std::set<KDObjectHandle>& handed) {
  KDObjectHandle m = gSDK->GetFirstMemberObject(group);
  while (m) {
    const int16_t t = YDObject(m).GetType();
    if (t == YDFC::YDObjects::kTypeGroup) {
      ForEachMember(m, type, handler, handed);
    } else if (t == type && handed.insert(m).second) {
      handler(m);
      // The handler may have moved or deleted m, so its link to the next member can't be followed;
      // the walk restarts in this group, not in the outermost one.
      m = gSDK->GetFirstMemberObject(group);
      continue;
    }
    m = gSDK->GetNextObject(m);
  }
}

}  // namespace

bool Fitting::SymbolExists() const {
  const KDObjectHandle definition = DefinitionNamed(fSymbolName);
  return definition && CopiesContent(definition);
}

KDObjectHandle Fitting::PlaceSymbol() const {
  if (!SymbolExists()) return nullptr;
  YDSymbolObj instance(DefinitionNamed(fSymbolName), fMatrix);
  if (!instance.GetHandle()) return nullptr;
  instance.AddToContainer(gSDK->GetFittingsContainer());
  return instance.GetHandle();
}

KDObjectHandle Fitting::ExplodeSymbol() {
  const KDObjectHandle group = CopyDefinitionContent(fSymbolName);
  if (!group) return nullptr;
  // The default adjustment has angle 0 and offset (0, 0, 0), so the group is placed with the
  // matrix as it stands.
  ApplyTo(group, FittingAdjustment{});
  KDObjectHandles machining;
  ObjectFinder(group).FindByUniversalName(MachiningNames(), machining);
  if (!machining.empty()) {
    WithCompanion<ICustomPartAnnouncement>(IID_ICustomPartAnnouncement, [&](ICustomPartAnnouncement& s) {
      for (KDObjectHandle h : machining) s.Announce(h);
    });
    WithCompanion<ICustomParts>(IID_ICustomParts, [&](ICustomParts& s) {
      for (KDObjectHandle h : machining) s.AnnounceCopiedOrMoved(h);
    });
  }
  return group;
}

void Fitting::ApplyTo(KDObjectHandle object, const FittingAdjustment& adjustment) {
  // The turn comes first because its pivot is the offset before the move. With offset (100, 0, 0)
  // and a move of (0, 50, 0) the fitting ends at (100, 50, 0), whatever the angle.
  fMatrix.RotateAroundPoint(fMatrix.GetOffset(), 0, adjustment.angle, 0);
  fMatrix.SetOffset(fMatrix.GetOffset() + adjustment.offset);
  ApplyTo(object);
}

void Fitting::ApplyTo(KDObjectHandle object) const { TransformObject(object, fMatrix); }

KDObjectHandle CopyDefinitionContent(const TXString& definitionName) {
  const KDObjectHandle definition = DefinitionNamed(definitionName);
  return definition ? CopyDefinitionContent(definition) : nullptr;
}

KDObjectHandle CopyDefinitionContent(KDObjectHandle definitionOrGroup) {
  if (!definitionOrGroup || !gSDK) return nullptr;
  // The members are listed before the first copy is made, so the walk doesn't depend on where the
  // host puts the copies.
  std::vector<KDObjectHandle> members;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(definitionOrGroup); m; m = gSDK->GetNextObject(m))
    members.push_back(m);
  YDGroupObj group;
  for (KDObjectHandle m : members) {
    const KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, m);
    if (copy && YDObject(copy).GetType() != YDFC::YDObjects::kTypeNone) group.AddObject(copy);
  }
  ReplaceConvertibleObjects(group.GetHandle());
  return group.GetHandle();
}

void ReplaceConvertibleObjects(KDObjectHandle group) {
  if (!group || !gSDK) return;
  ForEachMemberOfType(group, kSurfaceType, [group](KDObjectHandle o) {
    const KDObjectHandle converted = gSDK->ConvertSurfaceObject(o, false);
    if (!converted) {
      gSDK->DeleteObject(o, true);
      return;
    }
    gSDK->FinishConvertedObject(converted);
    // The result goes into the group the call was made for, even when the surface object sat in a
    // nested group.
    gSDK->AddObjectToContainer(converted, group);
  });
}

void ForEachMemberOfType(KDObjectHandle group, int16_t type, const std::function<void(KDObjectHandle)>& handler) {
  if (!group || !gSDK || !handler) return;
  std::set<KDObjectHandle> handed;
  ForEachMember(group, type, handler, handed);
}

}  // namespace Shelving
