#include "CabinetGeometryCreator.h"

#include "CabinetDataTracker.h"
#include "CompanionServices.h"
#include "FurnitureSubModels.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectClasses.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

using namespace Yardlow::Furniture;

namespace {
constexpr int16_t kExtrusionType = 24;
constexpr int16_t kLayerType = 31;
}  // namespace

bool CabinetGeometryCreator::Qualifies(KDObjectHandle solid) {
  if (!solid) return false;
  const YDFC::YDObjects::YDObject object(solid);
  // A board in the drawing lies on a layer, which the drawing holds; one
  // that lies on no layer counts only inside a symbol definition.
  if (object.GetType() == kExtrusionType) {
    const KDObjectHandle layer = object.GetParentLayer();
    if (layer && YDFC::YDObjects::YDObject(layer).GetParentObject()) return true;
  }
  return IsInSymbolDefinition(solid);
}

bool CabinetGeometryCreator::IsInSymbolDefinition(KDObjectHandle object) { return InsideSymbolDefinition(object); }

bool CabinetGeometryCreator::LiesOnNoLayer(KDObjectHandle object) {
  if (!object) return false;
  for (KDObjectHandle c = YDFC::YDObjects::YDObject(object).GetParentObject(); c;
       c = YDFC::YDObjects::YDObject(c).GetParentObject())
    if (YDFC::YDObjects::YDObject(c).GetType() == kLayerType) return false;
  return true;
}

KDObjectHandle CabinetGeometryCreator::PlaceFitting(const FurnitureFitting& fitting) { return fitting.PlaceSymbol(); }

int32_t CabinetGeometryCreator::FittingClassKind(int32_t kind) {
  if (kind == 8) return 6;
  if (kind == 9) return 7;
  return kind;
}

// A placed instance is classed by its fitting's kind, the one code a fitting
// carries (its placement says how it follows the corpus, nothing more), the
// hinge kinds 8 and 9 taking the codes 6 and 7. Without a symbol the object
// the fitting already has is taken as it is: only a hinge is classed.
void CabinetGeometryCreator::AddFitting(Fitting& any) {
  auto* furniture = dynamic_cast<FurnitureFitting*>(&any);
  if (!furniture) return;
  FurnitureFitting& fitting = *furniture;
  const int32_t kind = fitting.GetFittingKind();
  if (const KDObjectHandle placed = PlaceFitting(fitting)) {
    SetStandardClassOfFitting(placed, FittingClassKind(kind));
    return;
  }
  const KDObjectHandle existing = fitting.GetObject();
  if (existing && (kind == 8 || kind == 9)) SetStandardClassOfFitting(existing, FittingClassKind(kind));
}

void CabinetGeometryCreator::FillUniqueName(const FurniturePart& part, PartDescription& record) {
  WithCompanion<IPartNaming>(IID_IPartNaming,
                             [&](IPartNaming& naming) { naming.FillUniqueNameData(part.GetName(), &record); });
}

PartDescription CabinetGeometryCreator::DescriptionOf(const FurniturePart& part, const Material& material) const {
  NCProgramInfo program;
  auto& infos = const_cast<CabinetNCProgramInfos&>(fNCInfos).Infos();
  auto found = infos.find(part.GetName());
  if (found != infos.end()) program = found->second;
  // A part without an identity gets none: the map's own "no value" marker
  // must not reach the NC service as if it were one.
  const TextMap& uuids = const_cast<PIOContainerPartsUUIDModel&>(fUUIDs).Map();
  const auto uuid = uuids.find(part.GetName());
  return PartDescription(material, part.GetEdges(), part.GetName(), fPartFlag != 0, ConstructionGroup(part.GetPartID()),
                         program, uuid != uuids.end() ? uuid->second : TXString());
}

void CabinetGeometryCreator::ReportPart(const FurniturePart& part) {
  WithCompanion<INCPartData>(IID_INCPartData, [&](INCPartData& nc) {
    // The naming service sees a record of the part's material only; the
    // full record takes its material from it.
    PartDescription started;
    started.SetMaterial(part.GetMaterial());
    FillUniqueName(part, started);
    PartDescription record = DescriptionOf(part, started.GetMaterial());
    nc.ReportPart(part.GetSolid(), &record);
  });
}

// The report is the last step for a part: the furniture part has no closing
// step of its own to run after it.
void CabinetGeometryCreator::AddPart(FurniturePart& part) {
  part.BuildSolid();
  if (Qualifies(part.GetSolid())) ReportPart(part);
}

void CabinetGeometryCreator::FinishGeometry(FurnitureModel& model) {
  FurnitureGeometryCreator::FinishGeometry(model);
  const ViewDependentDimensionsModel* view = model.GetViewDependentDimensionsModel();
  if (!view || !view->HasCut() || !fObject) return;
  const KDObjectHandle handle = fObject->GetObjectHandle();
  WithCompanion<IViewDependentCabinets>(IID_IViewDependentCabinets,
                                        [&](IViewDependentCabinets& s) { s.CabinetWithViewDimensions(handle); });
}

}  // namespace Shelving
