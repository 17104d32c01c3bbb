/*
 * Replaces chosen categories of an edited furniture with those of a saved design.
 * UpdateFromCustomDefault asks FindPluginObject for the furniture stored under a definition name
 * and hands it to ApplyCustomDefault, which reloads the model and, when released, the class
 * settings. FindPluginObject walks the definition's members and combines two tests: the subclass's
 * Accepts and the name lookup in WrapKnownKind. A search that finds nothing also deletes the
 * definition, so it is not a pure query.
 */
#include "FurnitureObjectUpdaters.h"

#include <map>

#include "HostRoutines.h"
#include "Objects.h"
#include "PlinthScribe.h"
#include "SectionEditing.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/objects/YDSymbolDefObj.h"

namespace Shelving {

void ApplyCustomDefault(FurniturePluginObject& stored, FurnitureModel& model, ClassModel& classModel,
                        const KeepFlags& keep) {
  // A nonzero flag keeps the edited furniture's own category, zero releases it to the stored
  // design.
  const bool keepMaterials = keep[6] != 0;
  std::map<int32_t, Material> saved;
  // Taken by value before the three calls below rebuild the model, so the map does not depend on
  // what they drop.
  if (keepMaterials)
    for (int32_t id : model.GetPartIDs()) saved.insert_or_assign(id, model.GetPartMaterial(id));
  model.DeleteSubModels(keep);
  model.AddSubModels(keep);
  model.ReadFromObject(stored, keep);
  if (keepMaterials) {
    bool incomplete = false;
    // The loop runs over the reloaded parts. With materials saved for 1 and 2 and parts 1, 2 and 5
    // now present, 1 and 2 get theirs back, 5 stays as read and the set is flagged modified.
    for (int32_t id : model.GetPartIDs()) {
      auto found = saved.find(id);
      if (found != saved.end())
        model.SetPartMaterial(id, found->second);
      else
        incomplete = true;
    }
    model.SetMaterialSetModified(incomplete);
  }
  if (keep[0] == 0) {
    // The stored object is read into a clone first, so classModel changes only after the read has
    // finished.
    std::unique_ptr<ClassModel> copy = classModel.Clone();
    copy->LoadFromObject(stored.GetObjectHandle());
    // Every field as read: the name, the class name and the mode.
    static_cast<ClassModel&>(classModel) = *copy;
  }
}

void FurniturePluginObjectUpdaterBase::UpdateFromCustomDefault(FurnitureModel& model, ClassModel& classModel,
                                                               const TXString& name, const KeepFlags& keep) {
  std::unique_ptr<FurniturePluginObject> stored = FindPluginObject(name);
  if (stored) ApplyCustomDefault(*stored, model, classModel, keep);
}

FurnitureSizeSummary& FurniturePluginObjectUpdaterBase::GetSizeSummary(FurnitureSizeSummary& out,
                                                                       const FurniturePluginObject& object) {
  FurnitureModelHolder holder;
  const FurnitureModel* model = holder.Load(object.GetObjectHandle());
  // Reset before the null check, so a reused summary holds zeros and not earlier figures when no
  // model loads.
  out = FurnitureSizeSummary();
  if (!model) return out;
  // The measures of the model: the plinth's height is its creator's.
  FurnitureMeasures measures;
  measures.Capture(*model);
  YDPoint3D size;
  measures.SizeOf(size);
  out.width = size.x;
  out.depth = size.y;
  out.height = size.z;
  out.plinthHeight = measures.GetPlinthHeight();
  out.plinthSetback = measures.GetPlinthOffset();
  out.scribeHeight = measures.GetScribeHeight();
  out.scribeSetback = measures.GetScribeOffset();
  return out;
}

namespace {
// Stored designs of the cabinet kind may hold this reduced cabinet.
constexpr const char* kSlimCabinetForPreview = "RJ Slim Cabinet For Preview";

// The wrapper type fixes the universal name the wrapper reports: a slim preview cabinet comes back
// as an ordinary cabinet wrapper.
std::unique_ptr<FurniturePluginObject> WrapKnownKind(KDObjectHandle h) {
  if (HasUniversalName(h, TXString(ShelfUniversalName::Name())))
    return std::make_unique<ShelfPluginObject<ShelfUniversalName>>(h);
  if (HasUniversalName(h, TXString(CupboardUniversalName::Name())))
    return std::make_unique<ShelfPluginObject<CupboardUniversalName>>(h);
  if (HasUniversalName(h, TXString(WardrobeUniversalName::Name())))
    return std::make_unique<ShelfPluginObject<WardrobeUniversalName>>(h);
  if (HasUniversalName(h, TXString(CabinetUniversalName::Name())) ||
      HasUniversalName(h, TXString(kSlimCabinetForPreview)))
    return std::make_unique<ShelfPluginObject<CabinetUniversalName>>(h);
  return nullptr;
}
}  // namespace

std::unique_ptr<FurniturePluginObject> YDFurniturePluginObjectUpdater::FindPluginObject(
    const TXString& definitionName) {
  YDFC::YDObjects::YDSymbolDefObj definition(definitionName);
  YDFC::YDObjects::YDObjectIterator members = definition.GetMemberIterator();
  for (KDObjectHandle h = members.GetHandle(); h; h = members.Next()) {
    if (!Accepts(h)) continue;
    // An accepted member of no known kind does not end the search; the next member is tried.
    if (std::unique_ptr<FurniturePluginObject> found = WrapKnownKind(h)) return found;
  }
  if (definition.GetHandle()) YDFC::YDObjects::YDObject::DeleteObject(definition.GetHandle(), true);
  return nullptr;
}

bool YDShelfPluginObjectUpdater::Accepts(KDObjectHandle object) const {
  return HasUniversalName(object, TXString(ShelfUniversalName::Name()));
}

bool YDCabinetPluginObjectUpdater::Accepts(KDObjectHandle object) const {
  return HasUniversalName(object, TXString(CabinetUniversalName::Name())) ||
         HasUniversalName(object, TXString(kSlimCabinetForPreview));
}

}  // namespace Shelving
