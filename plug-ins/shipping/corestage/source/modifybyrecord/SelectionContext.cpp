#include "modifybyrecord/SelectionContext.h"

#include <algorithm>
#include <cfloat>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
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
  r.left = r.bottom = DBL_MAX;
  r.right = r.top = -DBL_MAX;
  gSDK->GetObjectBounds(object, r);
  x = y = 0;
  if (r.left > r.right || r.bottom > r.top) return;
  x = (r.left + r.right) / 2;
  y = (r.bottom + r.top) / 2;
}

bool SpecialName(const TXString& name) {
  return name.Left(2).Equal("__") || name.Left(3).EqualNoCase("HRX");
}

}  // namespace

void CSelectionContext::Collect(const SProcessOptions& options) {
  fPlacements.clear();
  fObjects.clear();
  fContainerIndices.clear();
  fContainers.clear();
  KDObjectHandle container = gSDK->GetCurrentContainer();
  if (!container) return;
  if (gSDK->GetObjectType(container) == kLayer) {
    for (KDObjectHandle layer = gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader()); layer;
         layer = gSDK->GetNextObject(layer)) {
      if (gSDK->GetObjectType(layer) != kLayer) continue;
      if (options.applyTo != 0 && !JD_IsObjectVisible(gHostCallBack, layer)) continue;
      VisitMembers(layer, SObjectPlacement{}, options);
    }
    return;
  }
  VisitMembers(container, SObjectPlacement{}, options);
}

void CSelectionContext::VisitMembers(KDObjectHandle container, const SObjectPlacement& placement,
                                     const SProcessOptions& options) {
  for (KDObjectHandle h = gSDK->GetFirstMemberObject(container); h; h = gSDK->GetNextObject(h))
    VisitObject(h, placement, options);
}

void CSelectionContext::VisitObject(KDObjectHandle object, const SObjectPlacement& placement,
                                    const SProcessOptions& options) {
  if (options.applyTo == 1 && !JD_IsObjectSelected(gHostCallBack, object)) return;
  const int16_t type = gSDK->GetObjectType(object);
  if (type == kGroup) {
    if (!options.searchInsideGroups) return;
    const size_t n = fObjects.size();
    VisitMembers(object, placement, options);
    if (fObjects.size() > n) RegisterContainer(object, n);
    return;
  }
  if (type == kWall) {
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
  if (!gSDK->FindAuxObjectOfType(object, kRecord)) return;
  fObjects.push_back(object);
  fPlacements.push_back(placement);
  fContainerIndices.push_back(-1);
}

void CSelectionContext::RegisterContainer(KDObjectHandle container, size_t first) {
  fContainers.push_back(SContainerEntry{container, false});
  const int32_t index = int32_t(fContainers.size() - 1);
  for (size_t i = first; i < fContainerIndices.size(); ++i) fContainerIndices[i] = index;
}

void CSelectionContext::CollectRecordChoices(std::vector<SRecordChoice>& out, bool includeSpecial) {
  out.clear();
  for (KDObjectHandle object : fObjects) {
    for (KDObjectHandle aux = gSDK->GetFirstAuxObject(object); aux; aux = gSDK->GetNextObject(aux)) {
      if (gSDK->GetObjectType(aux) != kRecord) continue;
      YDRecordObj record(aux, kRecordKindOrdinary);
      SRecordChoice choice;
      choice.name = record.GetFormatName();
      choice.displayName = record.GetFormatDisplayName();
      if (choice.displayName.IsEmpty()) choice.displayName = choice.name;
      if (!includeSpecial && SpecialName(choice.name)) continue;
      bool listed = false;
      for (const SRecordChoice& c : out) listed = listed || c.name.EqualNoCase(choice.name);
      if (!listed) out.push_back(choice);
    }
  }
}

void CSelectionContext::CollectFieldValues(const SRecordChoice& choice, const TXString& fieldName,
                                           std::set<TXString>& out) {
  out.clear();
  if (!choice.fields.empty()) return;  // IFC data is not read by this host
  for (KDObjectHandle object : fObjects) {
    for (KDObjectHandle r = YDObject(object).FindRecordByFormat(choice.name); r;
         r = YDObject(object).FindRecordByFormat(choice.name, r))
      out.insert(YDRecordObj(r, kRecordKindOrdinary).GetFieldString(fieldName));
  }
}

void CSelectionContext::Apply(const SRecordChoice& choice, const TXString& fieldName, COperation* operation) {
  if (!operation) return;
  YDFC::Tools::CInfoBar bar;
  TXString title = TXIndexedResourceString(12000, 8, 2);
  bar.Start(title, uint16_t(std::min<size_t>(fObjects.size(), 65535)));
  YDFC::Tools::CProgressStepper stepper(bar, 100, fObjects.size());
  if (choice.fields.empty()) {
    for (size_t i = 0; i < fObjects.size(); ++i) {
      KDObjectHandle record = YDObject(fObjects[i]).FindRecordByFormat(choice.name);
      if (record && operation->ApplyToRecord(fObjects[i], fPlacements[i], record, fieldName) &&
          fContainerIndices[i] >= 0)
        fContainers[size_t(fContainerIndices[i])].changed = true;
      stepper.Step();
    }
  }
  operation->Finish(fContainers);
  stepper.Finish();
  bar.Finish();
}

}  // namespace ModifyByRecord::Data
