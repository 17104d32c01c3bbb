/*
 * Keeps the fittings and machinings that belong to a cabinet's parts but lie outside the cabinet,
 * called slaves, in step with it when it is moved, copied or put into a symbol. Three lists carry
 * the state: fPrevious holds the slaves to move along, fCurrent the copies made by
 * RecollectSlaves, and fStored those read from or bound for the cabinet's records. ProcessChanges
 * moves the slaves by the change in placement, while FinishMove replaces the previous ones by the
 * copies. List entries may have a null handle, so the loops test it before touching the object.
 */
#include "CabinetSlaveKeeper.h"

#include <algorithm>

#include "CabinetPartFittings.h"
#include "CompanionServices.h"
#include "CustomPartProcessor.h"
#include "ISDK.h"
#include "ObjectCollectors.h"
#include "Objects.h"
#include "StoredObjects.h"
#include "ydfc/objects/YDObject.h"
#include "ModuleLink.h"

namespace Shelving {

// The symbol definitions present now are noted once, so that CopySlavesIntoSymbolDefinition can
// later tell a new symbol from one that was already there. The transformer gets the address of
// fPrevious and so works on the live list, not on a copy.
CabinetSlaveKeeper::CabinetSlaveKeeper(KDObjectHandle cabinet)
    : fCabinet(cabinet), fTransformer(&fPrevious), fKnownSymbols(SymbolResourcesOfCurrentDocument().GetHandles()) {}

// Acts only when the object lies directly in a symbol definition that did not exist when the
// keeper was built; an older symbol is left alone. The part names are written onto each duplicate
// from the list entry, which may hold names gathered from a whole group.
void CabinetSlaveKeeper::CopySlavesIntoSymbolDefinition(KDObjectHandle object) const {
  if (!object || !gSDK) return;
  const KDObjectHandle parent = YDFC::YDObjects::YDObject(object).GetParentObject();
  if (!parent || YDFC::YDObjects::YDObject(parent).GetType() != kSymbolDefinitionType) return;
  if (std::find(fKnownSymbols.begin(), fKnownSymbols.end(), parent) != fKnownSymbols.end()) return;
  for (const CabinetSlaveObject& slave : fCopyCurrent ? fCurrent : fPrevious) {
    if (!slave.GetHandle()) continue;
    const KDObjectHandle copy = gSDK->DuplicateObject(slave.GetHandle());
    if (!copy) continue;
    CabinetSlaveMasterNames(slave.GetMasterNames()).SaveToObject(copy);
    YDFC::YDObjects::YDObject(copy).AddToContainer(parent);
  }
}

// Each record is put in front of the ones read before, so records found as A, B, C come back as C,
// B, A. A record that loads with a null handle stays in the list, and callers must skip it.
CabinetSlaveList CabinetSlaveKeeper::StoredSlavesOf(KDObjectHandle cabinet) {
  CabinetSlaveList slaves;
  if (!cabinet) return slaves;
  const CabinetSlaveObject probe;
  for (KDObjectHandle r = probe.FindDataBlob(cabinet); r; r = probe.FindDataBlob(cabinet, r)) {
    CabinetSlaveObject slave;
    if (!slave.LoadFromRecord(r)) continue;
    // The record holds only the handle; the part names live on the slave.
    slaves.insert(slaves.begin(), slave.GetHandle() ? CabinetSlaveObject::SlaveOf(slave.GetHandle()) : slave);
  }
  return slaves;
}

void CabinetSlaveKeeper::LoadStored(KDObjectHandle cabinet) {
  const CabinetSlaveList loaded = StoredSlavesOf(cabinet);
  fStored.insert(fStored.begin(), loaded.begin(), loaded.end());
}

// Works on a list read fresh from the cabinet's records and dropped afterwards, so it needs no
// keeper and leaves the records as they are.
void MoveFittingsOfParts(KDObjectHandle cabinet, const FittingsTransformData& data, const TXStringArray& names) {
  if (!cabinet || names.GetSize() == 0) return;
  CabinetSlaveList slaves = CabinetSlaveKeeper::StoredSlavesOf(cabinet);
  FittingsTransformer(&slaves).TransformNamed(data, names);
}

void CabinetSlaveKeeper::ClearStored(KDObjectHandle cabinet) {
  if (cabinet) CabinetSlaveObject().RemoveAllFromObject(cabinet);
  fStored.clear();
}

// Replaces the cabinet's records with fStored and then empties the list. The slaves must therefore
// be loaded or set before every save: with an empty list the old records go and none take their
// place.
void CabinetSlaveKeeper::SaveStored(KDObjectHandle cabinet) {
  if (!cabinet) return;
  CabinetSlaveObject().RemoveAllFromObject(cabinet);
  for (CabinetSlaveObject slave : fStored) {
    // The record holds the slave's handle only. Its part names go onto the
    // slave itself, where a later load finds them: without them the stored
    // slave would belong to no part and its fittings would never move again.
    if (slave.GetHandle() && slave.GetMasterNames().GetSize() > 0)
      CabinetSlaveMasterNames(slave.GetMasterNames()).SaveToObject(slave.GetHandle());
    slave.AttachToObject(cabinet);
  }
  fStored.clear();
}

// All slaves are moved before the first one is reset, so a reset finds the others already in their
// new positions.
void CabinetSlaveKeeper::TransformAndResetSlaves(const CabinetSlaveList& slaves, const RJTransformMatrix& m) {
  TransformSlaves(slaves, m);
  for (const CabinetSlaveObject& slave : slaves)
    if (slave.GetHandle()) YDFC::YDObjects::YDObject(slave.GetHandle()).ResetObject();
}

void CabinetSlaveKeeper::TransformSlaves(const CabinetSlaveList& slaves, const RJTransformMatrix& m) {
  for (const CabinetSlaveObject& slave : slaves) {
    const KDObjectHandle h = slave.GetHandle();
    if (!h) continue;
    // The undo record has to be taken before the transformation, as it keeps the object's state at
    // that moment.
    if (gSDK) gSDK->RecordObjectBeforeChange(h);
    TransformObject(h, m);
  }
}

}  // namespace Shelving

// ---- re-collection, change processing and restore ---------------------------------------

namespace Shelving {

namespace {

void DeleteWithUndo(KDObjectHandle h) {
  if (!h || !gSDK) return;
  gSDK->RecordObjectBeforeChange(h);
  gSDK->DeleteObject(h, true);
}

KDObjectHandle ParentOf(KDObjectHandle h) { return h ? YDFC::YDObjects::YDObject(h).GetParentObject() : nullptr; }

}  // namespace

// The objects in fCurrent are copies from an earlier run, so they are deleted before new ones are
// made; otherwise each run would add another set to the drawing. Outside a symbol definition the
// list simply stays empty.
void CabinetSlaveKeeper::RecollectSlaves(KDObjectHandle object) {
  for (const CabinetSlaveObject& slave : fCurrent) DeleteWithUndo(slave.GetHandle());
  fCurrent.clear();
  const KDObjectHandle parent = ParentOf(object);
  if (parent && YDFC::YDObjects::YDObject(parent).GetType() == kSymbolDefinitionType)
    fCurrent = CollectSlavesUnder(object);
}

// Searches the object's parent, not the object itself, and first reduces the finds to one entry
// per fitting group. Copying each find directly would duplicate a group once for every machining
// in it. The copies go to the active layer if there is one, and take their part names from the
// entries.
CabinetSlaveList CabinetSlaveKeeper::CollectSlavesUnder(KDObjectHandle object) {
  CabinetSlaveList copies;
  const KDObjectHandle parent = ParentOf(object);
  if (!parent || !gSDK) return copies;
  KDObjectHandles found;
  ObjectFinder(parent).FindByUniversalName(MachiningNames(), found);
  CabinetSlaveList entries;
  for (KDObjectHandle h : found) AddSlaveOf(CabinetSlaveObject::SlaveOf(h), entries);
  const KDObjectHandle target = gSDK->GetActiveLayer();
  for (const CabinetSlaveObject& entry : entries) {
    const KDObjectHandle copy = entry.GetHandle() ? gSDK->DuplicateObject(entry.GetHandle()) : nullptr;
    if (!copy) continue;
    if (target) YDFC::YDObjects::YDObject(copy).AddToContainer(target);
    gSDK->RecordNewObjectForUndo(copy);
    copies.emplace_back(copy, entry.GetMasterNames());
  }
  return copies;
}

// Adds a slave so that each object stands in the list once, with an enclosing fitting group taking
// the place of its members. A group of type 20 is preferred over any other. For two machinings in
// one group that names part G, the first adds the group with G, and the second, naming part B,
// only adds B to that entry. Slaves inside a cabinet are left out.
void CabinetSlaveKeeper::AddSlaveOf(const CabinetSlaveObject& slave, CabinetSlaveList& list) {
  const KDObjectHandle h = slave.GetHandle();
  if (!h || IsInsideCabinet(h)) return;
  KDObjectHandle group = FindEnclosingFittingGroupOfType(h, 20);
  if (!group) group = FindEnclosingFittingGroup(h);
  const KDObjectHandle entryObject = group ? group : h;
  auto same = std::find_if(list.begin(), list.end(),
                           [&](const CabinetSlaveObject& s) { return s.GetHandle() == entryObject; });
  if (!group) {
    if (same == list.end()) list.push_back(slave);
    return;
  }
  if (same == list.end()) {
    CabinetSlaveObject entry = CabinetSlaveObject::SlaveOf(group);
    // A group that names no part of its own takes the part of the first
    // slave found in it, as later slaves of the group add theirs: without
    // it a fitting group such as a hinge would hang on no part and never
    // follow the board it is fixed to.
    if (entry.GetMasterNames().GetSize() == 0 && !slave.GetFirstMasterName().IsEmpty())
      entry.AddMasterName(slave.GetFirstMasterName());
    list.push_back(entry);
    return;
  }
  TXString name = slave.GetFirstMasterName();
  if (name.IsEmpty()) name = CabinetSlaveObject::SlaveOf(group).GetFirstMasterName();
  if (!name.IsEmpty()) AddMasterNameTo(list, entryObject, name);
}

// Runs once per pending change: an early return leaves fPending set, and only a completed pass
// clears it.
void CabinetSlaveKeeper::ProcessChanges() {
  if (!fPending || !fCabinet || !gSDK) return;
  if (YDFC::YDObjects::YDObject(fCabinet).GetType() != kParametricType) return;
  KDObjectHandles parts;
  CollectCustomParts(fCabinet, parts);
  YDCustomPartProcessor().ProcessCustomPartsWithSlaves(parts, fPrevious);
  CabinetSlaveList resolved;
  // Resolving again merges slaves that share a group. Without it the group could stand in the list
  // twice and would be moved twice.
  for (const CabinetSlaveObject& slave : fPrevious) AddSlaveOf(slave, resolved);
  fPrevious = resolved;
  // Fittings with a single master are copied to fChanged before they are removed from fPrevious,
  // so the transformation below does not touch them.
  const CabinetSlaveList single = SingleMasterFittings(fPrevious);
  fChanged.insert(fChanged.end(), single.begin(), single.end());
  RemoveSingleMasterFittings(fPrevious);
  // The slaves keep their place relative to the cabinet: undo the old
  // placement, then apply the cabinet's present one.
  const RJTransformMatrix now = RJObjectWithMatrix(fCabinet).GetMatrix();
  // With no rotation, a cabinet that went from x = 100 to x = 250 gives a shift of 150, and a
  // slave at 130 lands at 280, still 30 from the cabinet.
  RJTransformMatrix change(fPlacement.GetInverse() * now);
  TransformSlaves(fPrevious, change);
  fPending = false;
}

// Announces the copies' parametric objects: an entry that is parametric itself counts directly,
// while for another, such as a group, the machinings found in it are used. Each is recorded for
// undo before the first is announced.
void CabinetSlaveKeeper::FinishMove() {
  if (!fCopyCurrent || !gSDK) return;
  for (const CabinetSlaveObject& slave : fPrevious) DeleteWithUndo(slave.GetHandle());
  KDObjectHandles objects;
  for (const CabinetSlaveObject& slave : fCurrent) {
    const KDObjectHandle h = slave.GetHandle();
    if (!h) continue;
    if (YDFC::YDObjects::YDObject(h).GetType() == kParametricType) {
      objects.push_back(h);
    } else {
      KDObjectHandles under;
      ObjectFinder(h).FindByUniversalName(MachiningNames(), under);
      objects.insert(objects.end(), under.begin(), under.end());
    }
  }
  for (KDObjectHandle h : objects) gSDK->RecordObjectBeforeChange(h);
  for (KDObjectHandle h : objects) AnnounceCopiedObject(h);
  // The copies get the whole placement, not a difference as in ProcessChanges. Clearing the list
  // afterwards leaves them in the drawing, since the next RecollectSlaves deletes whatever
  // fCurrent still holds.
  TransformSlaves(fCurrent, fPlacement);
  fCurrent.clear();
}

std::vector<KDObjectHandle> CabinetSlaveKeeper::SlavesForPartNames(const IPartIDRegistry& registry) const {
  TXStringArray names = LeftPartNames(registry);
  const TXStringArray right = RightPartNames(registry);
  for (size_t i = 0; i < right.GetSize(); ++i) names.Append(right[i]);
  return SlavesForPartNames(names);
}

// Returns only fittings of type 20, each handle once and in the order of first match, even if
// several names lead to the same one.
std::vector<KDObjectHandle> CabinetSlaveKeeper::SlavesForPartNames(const TXStringArray& names) const {
  std::vector<KDObjectHandle> out;
  for (const CabinetSlaveObject& slave : SlavesWithParts(fPrevious, names)) {
    const KDObjectHandle h = slave.GetHandle();
    if (h && IsFittingType20(h) && std::find(out.begin(), out.end(), h) == out.end()) out.push_back(h);
  }
  return out;
}

// Deletes the stored slaves that are neither in keep nor claimed for one of the cabinet's parts,
// then removes the records. Since claimed starts as false, a slave outside keep survives only on a
// positive answer from the service.
void CabinetSlaveKeeper::RestoreStored(KDObjectHandle cabinet, const CabinetSlaveList& keep) {
  if (!cabinet) return;
  LoadStored(cabinet);
  KDObjectHandles parts;
  CollectCustomParts(cabinet, parts);
  for (const CabinetSlaveObject& slave : fStored) {
    const KDObjectHandle h = slave.GetHandle();
    if (!h) continue;
    if (std::any_of(keep.begin(), keep.end(), [&](const CabinetSlaveObject& k) { return k.GetHandle() == h; }))
      continue;
    bool claimed = false;
    WithCompanion<Yardlow::Furniture::ICustomPartLists>(
        IID_ICustomPartLists,
        [&](Yardlow::Furniture::ICustomPartLists& s) { claimed = s.ClaimsObject(h, &parts); });
    if (!claimed) DeleteWithUndo(h);
  }
  ClearStored(cabinet);
}

}  // namespace Shelving
