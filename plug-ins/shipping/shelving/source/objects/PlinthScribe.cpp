#include "PlinthScribe.h"

#include "PartCreators.h"
#include "SymbolAccess.h"

namespace Shelving {

double PlinthBoardCreator::GetHeight() const { return fModel.GetHeight(); }

void PlinthBoardCreator::CreateParts(double width, double, FurniturePartList& parts, FurnitureFittingList&,
                                     IPartIDRegistry* registry) const {
  // A front part: its front view is the board's face (the profile itself).
  // Made as a corpus part, the board would show in the front view as its
  // first profile edge (along the width) offset by its thickness, which runs
  // along the depth: a flat line at the corpus's underside in place of the
  // board's face, a plinth the preview could not draw.
  FrontPartCreator creator(registry, &parts);
  RJTransformMatrix placement;
  placement.RotateWorldX(-90);
  placement.Translate(0, fModel.GetRecess(), 0);
  creator.CreateFromProfile(TXString("Plinth"), RectanglePolygon(width, GetHeight()), placement, 2,
                            EdgesConfiguration().PlinthEdges(), fModel.GetMaterial());
}

double LegCreator::GetHeight() const {
  YDSymbolInspector inspector;
  inspector.Inspect(fSymbolName);
  return inspector.GetBox().maxZ;
}

void PlaceLegs(const TXString& symbolName, FurnitureFittingList& fittings, IPartIDRegistry* registry, double w,
               double t) {
  if (!(w > 100 && t > 100)) return;
  for (const YDPoint3D& p : {YDPoint3D(50, 50, 0), YDPoint3D(w - 50, 50, 0), YDPoint3D(w - 50, t - 50, 0),
                             YDPoint3D(50, t - 50, 0)}) {
    RJTransformMatrix m;
    m.SetOffset(p);
    m.RotateAroundPoint(p, 180, 0, 0);
    fittings.push_back(std::make_unique<FurnitureFitting>(m, symbolName,
                                                          std::make_unique<FittingPlacementRelativeToCorpus>(), 9));
  }
  if (registry) registry->SetID(TXString("Leg"), 9);
}

void LegCreator::CreateParts(double w, double t, FurniturePartList&, FurnitureFittingList& fittings,
                             IPartIDRegistry* registry) const {
  PlaceLegs(fSymbolName, fittings, registry, w, t);
}

std::unique_ptr<PlinthCreator> PlinthModel::CreateCreator() const {
  if (fKind == 0) return std::make_unique<PlinthBoardCreator>(*this);
  if (fKind == 1) return std::make_unique<LegCreator>(fLegSymbolName);
  return nullptr;
}

double PlinthModel::GetPlinthHeight() const {
  const auto creator = CreateCreator();
  return creator ? creator->GetHeight() : 0;
}

void PlinthModel::CreateParts(double width, double depth, FurniturePartList& parts, FurnitureFittingList& fittings,
                              IPartIDRegistry* registry) const {
  if (const auto creator = CreateCreator()) creator->CreateParts(width, depth, parts, fittings, registry);
}

void PlinthModel::WriteFields(YDDataObjectStreamer& s) {
  BlindBaseModel::WriteFields(s);
  s.WriteInt16(fKind);
  s.WriteString(fLegSymbolName, kStreamMacRoman);
}

void PlinthModel::ReadFields(YDDataObjectReader& r) {
  BlindBaseModel::ReadFields(r);
  int16_t kind = int16_t(fKind);
  r.ReadInt16(kind);
  if (!r.Failed()) fKind = kind;
  r.ReadString(fLegSymbolName, kStreamMacRoman);
}

void ScribeModel::CreateParts(double w, double top, FurniturePartList& parts, IPartIDRegistry* registry) const {
  FrontPartCreator creator(registry, &parts);
  RJTransformMatrix placement;
  placement.RotateWorldX(90);
  placement.RotateWorldZ(180);
  placement.Translate(w, fRecess, top - fHeight);
  creator.CreateFromProfile(TXString("Scribe"), RectanglePolygon(w, fHeight), placement, 3, EdgesConfiguration(0),
                            fMaterial);
}

void PlinthFittings::MoveAlongZ(const FittingsTransformData& data, double, double) {
  MoveFittings(data, RegisteredNames({"Bottom Side", "Bottom Front Stretcher", "Bottom Back Stretcher"}));
}
void PlinthFittings::MoveAlongY(const FittingsTransformData& data, double, double) {
  MoveFittings(data, RegisteredNames({"Plinth"}));
}
// Two rules differ on the parts whose fittings a scribe's height moves: the
// scribe pane's account and the summary of this class name "Top Side", "Top
// Front Stretcher" and "Top Back Stretcher", while the account of the plinth
// and scribe fittings, which defines this class, names the first two only
// and moves nothing else. The defining account holds.
void ScribeFittings::MoveAlongZ(const FittingsTransformData& data, double, double) {
  MoveFittings(data, RegisteredNames({"Top Side", "Top Front Stretcher"}));
}
void ScribeFittings::MoveAlongY(const FittingsTransformData& data, double, double) {
  MoveFittings(data, RegisteredNames({"Scribe"}));
}

}  // namespace Shelving
