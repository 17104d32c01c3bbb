/*
 * Gathers the drawing objects that a record operation works on, then lists their records and
 * values and runs the operation over them. Collect walks the drawing recursively and fills
 * parallel lists of objects, placements and container indices, where position i means the same
 * object in each. The IFC data is loaded later, on demand, into further lists that follow the
 * object order. Collect has to come first, as it also empties those lists. CollectFieldValues and
 * Apply then take a choice: an empty field list sends them to attached records, a filled one to
 * the IFC values.
 */
#include "modifybyrecord/SelectionContext.h"

#include <algorithm>
#include <cfloat>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDSymbolObj.h"
#include "ydfc/tools/CInfoBar.h"

namespace ModifyByRecord::Data {

using namespace YDFC::YDObjects;

namespace {

constexpr int16_t kGroup = 11, kSymbol = 15, kLayer = 31, kRecord = 48, kWall = 68;

// The midpoint of an object's bounding box; (0, 0) for an empty box.
void Centre(KDObjectHandle object, double& x, double& y) {
  WorldRect r;
  // The box starts inverted, so if GetObjectBounds leaves it untouched, left > right holds and the
  // result stays (0, 0). A box from (2, 1) to (6, 5) gives (4, 3).
  r.left = r.bottom = DBL_MAX;
  r.right = r.top = -DBL_MAX;
  gSDK->GetObjectBounds(object, r);
  x = y = 0;
  if (r.left > r.right || r.bottom > r.top) return;
  x = (r.left + r.right) / 2;
  y = (r.bottom + r.top) / 2;
}

// The "__" prefix must match exactly, the other one in either case: "__a" and "hrxA" are special,
// "_a" is not.
bool SpecialName(const TXString& name) {
  return name.Left(2).Equal("__") || name.Left(3).EqualNoCase("HRX");
}

// Map key made of the string's UTF-16 units, so IFC lookups are case-sensitive, unlike the
// EqualNoCase tests on choice names.
std::u16string Key(const TXString& s) { return std::u16string(s.GetData(), s.GetLength()); }

// The module's cached IFC support (borrowed; null without the service).
IIFCSupport* IfcSupport() { return QueryCachedIFCSupport(); }

// The host's hidden IFC interface, reached only while its IFC support
// service is there; the caller releases it.
IIFCSupportHidden* HiddenIfc() {
  IIFCSupport* ifc = IfcSupport();
  if (!ifc) return nullptr;
  void* out = nullptr;
  if (ifc->QueryInterface(IID_IIFCSupportHidden, &out) != 0 || !out) return nullptr;
  return static_cast<IIFCSupportHidden*>(out);
}

}  // namespace

void CSelectionContext::Collect(const SProcessOptions& options) {
  // The lists are emptied together because they are read by a common index. The empty fIfcData is
  // also what makes LoadIfcData read again for the new objects.
  fPlacements.clear();
  fObjects.clear();
  fContainerIndices.clear();
  fContainers.clear();
  fIfcData.clear();
  fIfcValues.clear();
  KDObjectHandle container = gSDK->GetCurrentContainer();
  if (!container) return;
  // On a layer, the walk covers the layers of the whole drawing, not just the current one; inside
  // any other container it stays within that container.
  if (gSDK->GetObjectType(container) == kLayer) {
    for (KDObjectHandle layer = gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader()); layer;
         layer = gSDK->GetNextObject(layer)) {
      if (gSDK->GetObjectType(layer) != kLayer) continue;
      // Hidden layers are skipped unless applyTo is 0.
      if (options.applyTo != 0 && !JD_IsObjectVisible(gHostCallBack, layer)) continue;
      VisitMembers(layer, SObjectPlacement{}, options);
    }
  } else {
    VisitMembers(container, SObjectPlacement{}, options);
  }
}

void CSelectionContext::VisitMembers(KDObjectHandle container, const SObjectPlacement& placement,
                                     const SProcessOptions& options) {
  for (YDObjectIterator it(gSDK->GetFirstMemberObject(container)); KDObjectHandle h = it.GetHandle(); it.Next())
    VisitObject(h, placement, options);
}

void CSelectionContext::VisitObject(KDObjectHandle object, const SObjectPlacement& placement,
                                    const SProcessOptions& options) {
  // Returning before any descent drops an unselected container together with its members.
  if (options.applyTo == 1 && !JD_IsObjectSelected(gHostCallBack, object)) return;
  const int16_t type = gSDK->GetObjectType(object);
  // A group is not collected itself, even with a record of its own; its members are, under the
  // placement the group was given.
  if (type == kGroup) {
    if (!options.searchInsideGroups) return;
    const size_t n = fObjects.size();
    VisitMembers(object, placement, options);
    if (fObjects.size() > n) RegisterContainer(object, n);
    return;
  }
  if (type == kWall) {
    // The wall is collected before n is taken, so it does not become a member of itself: only the
    // entries from n on get it as their container.
    CollectIfQualifies(object, placement);
    const size_t n = fObjects.size();
    VisitMembers(object, placement, options);
    if (fObjects.size() > n) RegisterContainer(object, n);
    return;
  }
  CollectIfQualifies(object, placement);
  if (type != kSymbol || !options.searchInsideSymbols) return;
  KDObjectHandle definition = YDSymbolObj(object).GetDefinition();
  if (!definition) return;
  const size_t n = fObjects.size();
  // Members are stored in the definition's coordinates, so the offset shifts them to the instance
  // by the distance between the two box centres. With the instance at (10, 5) and the definition
  // at (2, 1), it adds (8, 4) to the outer placement, which makes nested symbols add up. Two
  // instances of one definition list its members twice, each time with a different placement.
  double ix, iy, dx, dy;
  Centre(object, ix, iy);
  Centre(definition, dx, dy);
  SObjectPlacement inner;
  inner.offsetX = placement.offsetX + ix - dx;
  inner.offsetY = placement.offsetY + iy - dy;
  inner.inSymbol = true;
  VisitMembers(definition, inner, options);
  if (fObjects.size() > n) RegisterContainer(object, n);
}

void CSelectionContext::CollectIfQualifies(KDObjectHandle object, const SObjectPlacement& placement) {
  // An attached record is enough; the IFC service is asked only without one, and a missing service
  // or failed query leaves the object out.
  if (!YDObject(object).FindAuxObjectOfType(kRecord)) {
    IIFCSupportHidden* hidden = HiddenIfc();
    if (!hidden) return;
    bool has = false;
    const bool answered = hidden->HasIfcData(object, has) == 0;
    // Released before the answer is tested, so that the early return cannot leak the interface.
    hidden->Release();
    if (!answered || !has) return;
  }
  // One entry goes into each list to keep them aligned; -1 stands for no container.
  fObjects.push_back(object);
  fPlacements.push_back(placement);
  fContainerIndices.push_back(-1);
}

// Runs after the members were visited, so an outer container overwrites the index set by an inner
// one. For a group holding a symbol with one object, the symbol becomes entry 0 and the object
// points to 0; then the group becomes entry 1 and the object points to 1. Entry 0 stays in the
// list unused.
void CSelectionContext::RegisterContainer(KDObjectHandle container, size_t first) {
  fContainers.push_back(SContainerEntry{container, false});
  const int32_t index = int32_t(fContainers.size() - 1);
  for (size_t i = first; i < fContainerIndices.size(); ++i) fContainerIndices[i] = index;
}

void CSelectionContext::CollectRecordChoices(std::vector<SRecordChoice>& out, bool includeSpecial) {
  out.clear();
  for (KDObjectHandle object : fObjects) {
    for (KDObjectHandle aux = gSDK->GetFirstAuxObject(object); aux; aux = gSDK->GetNextObject(aux)) {
      if (gSDK->GetObjectType(aux) != kRecord || !YDRecordObj::IsRecordObject(aux)) continue;
      // Of its kind as the host's IFC support tells it, so that the display
      // name of a format that service provides comes from it.
      YDRecordObj record(aux, kRecordKindDetermine);
      SRecordChoice choice;
      choice.name = record.GetFormatName();
      choice.displayName = record.GetFormatDisplayName();
      if (choice.displayName.IsEmpty()) choice.displayName = choice.name;
      // The filter covers record formats only; IFC names added below are not tested.
      if (!includeSpecial && SpecialName(choice.name)) continue;
      bool listed = false;
      for (const SRecordChoice& c : out) listed = listed || c.name.EqualNoCase(choice.name);
      if (!listed) out.push_back(choice);
    }
  }
  LoadIfcData();
  auto listed = [&](const TXString& name) {
    for (const SRecordChoice& c : out)
      if (c.name.EqualNoCase(name)) return true;
    return false;
  };
  for (const SIfcObjectData& data : fIfcData) {
    if (!data.isIfcObject) continue;
    // The first object of an entity supplies the attribute list; later ones add nothing. The empty
    // parent name marks the choice as an entity for IfcValue.
    if (!listed(data.entityName))
      out.push_back(SRecordChoice{data.entityName, data.entityDisplayName, TXString(), data.attributes});
    for (const SIfcPropertySet& set : data.propertySets)
      if (!listed(set.name))
        out.push_back(SRecordChoice{set.name, data.entityDisplayName + TXString("-") + set.displayName, data.entityName,
                                    set.properties});
  }
}

void CSelectionContext::LoadIfcData() {
  // Filled data marks the load as done. An empty result is not remembered, so the next call asks
  // the service again.
  if (!fIfcData.empty()) return;
  fIfcValues.clear();
  IIFCSupportHidden* hidden = HiddenIfc();
  if (!hidden) return;
  // On failure fIfcValues stays empty, which is why the readers compare list sizes before they
  // index. emplace keeps the first value of a repeated name.
  if (hidden->GetObjectsIfcData(fObjects, fIfcData) == 0) {
    for (const SIfcObjectData& data : fIfcData) {
      SIfcValueMaps maps;
      for (const auto& attribute : data.attributes) maps.attributes.emplace(Key(attribute.first), attribute.second);
      for (const SIfcPropertySet& set : data.propertySets) {
        // A property set named again is left out: the first one's values hold.
        auto [entry, added] = maps.propertySets.try_emplace(Key(set.name));
        if (!added) continue;
        for (const auto& property : set.properties) entry->second.emplace(Key(property.first), property.second);
      }
      fIfcValues.push_back(std::move(maps));
    }
  }
  hidden->Release();
}

// The caller must make sure that i is in range. The pointer leads into fIfcValues and holds only
// until that list is next cleared; null means the object lacks the set or field.
const TXString* CSelectionContext::IfcValue(size_t i, const SRecordChoice& choice, const TXString& fieldName) const {
  const SIfcValueMaps& maps = fIfcValues[i];
  if (choice.ifcParentName.IsEmpty()) {
    auto it = maps.attributes.find(Key(fieldName));
    return it == maps.attributes.end() ? nullptr : &it->second;
  }
  auto set = maps.propertySets.find(Key(choice.name));
  if (set == maps.propertySets.end()) return nullptr;
  auto it = set->second.find(Key(fieldName));
  return it == set->second.end() ? nullptr : &it->second;
}

void CSelectionContext::CollectFieldValues(const SRecordChoice& choice, const TXString& fieldName,
                                           std::set<TXString>& out) {
  out.clear();
  if (!choice.fields.empty()) {
    LoadIfcData();
    if (fIfcData.empty() || fIfcData.size() != fIfcValues.size()) return;
    for (size_t i = 0; i < fIfcData.size(); ++i)
      if (fIfcData[i].isIfcObject)
        if (const TXString* v = IfcValue(i, choice, fieldName)) out.insert(*v);
    return;
  }
  for (KDObjectHandle object : fObjects) {
    // An object may carry several records of one format; passing r continues the search behind it.
    for (KDObjectHandle r = YDObject(object).FindRecordByFormat(choice.name); r;
         r = YDObject(object).FindRecordByFormat(choice.name, r))
      if (YDRecordObj::IsRecordObject(r)) out.insert(YDRecordObj(r, kRecordKindOrdinary).GetFieldString(fieldName));
  }
}

void CSelectionContext::Apply(const SRecordChoice& choice, const TXString& fieldName, COperation* operation) {
  if (!operation) return;
  YDFC::Tools::CInfoBar bar;
  TXString title = TXIndexedResourceString(12000, 8, 2);
  // The count is capped because uint16_t would wrap: 70000 objects would show as 4464.
  bar.Start(title, uint16_t(std::min<size_t>(fObjects.size(), 65535)));
  YDFC::Tools::CProgressStepper stepper(bar, 100, fObjects.size());
  if (choice.fields.empty()) {
    for (size_t i = 0; i < fObjects.size(); ++i) {
      KDObjectHandle record = YDObject(fObjects[i]).FindRecordByFormat(choice.name);
      // The operation runs before the index test, so objects outside any container are processed
      // too; the index only decides whether a container is marked as changed.
      if (record && YDRecordObj::IsRecordObject(record) && operation->ApplyToRecord(fObjects[i], fPlacements[i], record, fieldName) &&
          fContainerIndices[i] >= 0)
        fContainers[size_t(fContainerIndices[i])].changed = true;
      stepper.Step();
    }
  } else {
    LoadIfcData();
    // Index i may be used across the lists only when their sizes agree; otherwise no value is
    // applied and only the progress advances.
    const bool whole = fIfcData.size() == fObjects.size() && fIfcValues.size() == fObjects.size();
    for (size_t i = 0; i < fObjects.size(); ++i) {
      const TXString* v = whole && fIfcData[i].isIfcObject ? IfcValue(i, choice, fieldName) : nullptr;
      if (v && operation->ApplyToValue(fObjects[i], fPlacements[i], *v) && fContainerIndices[i] >= 0)
        fContainers[size_t(fContainerIndices[i])].changed = true;
      stepper.Step();
    }
  }
  // Called once after the last object, when the changed flags are complete, even if nothing
  // changed.
  operation->Finish(fContainers);
  stepper.Finish();
  bar.Finish();
}

}  // namespace ModifyByRecord::Data
