/*
 * Turns furniture parts into solids and front-view outlines, and passes lists of parts and
 * fittings to creators and previews. A part's profile and placement feed both its solid and its
 * outline, so moving a part changes what either yields afterwards. Outlines also decide which
 * parts count as duplicates.
 */
#include "FurniturePart.h"

#include <cmath>

#include "FurnitureRecalculation.h"
#include "PreviewDrawing.h"
#include "ydfc/objects/YDExtrudeObj.h"

namespace Shelving {

KDObjectHandle FurniturePart::BuildSolid() {
  YDFC::YDObjects::YDExtrudeObj extrude(fShape.GetProfile(), 0, std::fabs(fMaterial.GetTotalThickness()));
  extrude.TransformObject(fShape.GetPlacement());
  fSolid = extrude.GetHandle();
  return fSolid;
}

// Attached machining records move by the same offset, which keeps them in position relative to the
// board.
void FurniturePart::Translate(double dx, double dy, double dz) {
  fShape.Translate(dx, dy, dz);
  for (MachiningRecord& item : fAttached) item.Translate(dx, dy, dz);
}

// Sweeps the profile's first edge through the thickness and drops y after placement. With an
// identity placement, an edge from (0, 0) to (600, 0) and thickness 20 give a 600 by 20 rectangle.
// The result depends on which edge comes first; fewer than two vertices give an empty polygon.
YDPolygon2D FurnitureCorpusPart::GetOutline() const {
  YDPolygon2D out;
  const YDPolygon2D& profile = fShape.GetProfile();
  if (profile.GetVertexCount() < 2) return out;
  const double t = std::fabs(fShape.GetThickness());
  const YDPoint2D a = profile.GetVertexAt(0), b = profile.GetVertexAt(1);
  const RJTransformMatrix& m = fShape.GetPlacement();
  for (const YDPoint3D& p : {YDPoint3D(a.x, a.y, 0), YDPoint3D(b.x, b.y, 0), YDPoint3D(b.x, b.y, t),
                             YDPoint3D(a.x, a.y, t)}) {
    const YDPoint3D q = m.TransformPoint(p);
    out.AddVertex(q.x, q.z);
  }
  out.SetClosed(true);
  return out;
}

void FurniturePartList::DeleteAll() {
  while (!empty()) pop_back();
}

void FurniturePartList::AddAllTo(IPartCreator& creator) {
  for (auto& part : *this) creator.AddPart(*part);
}

void FurniturePartList::DrawOutlines(IPartFrontPreviewCreator& preview) const {
  for (const auto& part : *this) preview.DrawFilledPart(part->GetOutline());
}

void FurniturePartList::DrawOutlinesSecondary(IPartFrontPreviewCreator& preview) const {
  for (const auto& part : *this) preview.DrawPartOutline(part->GetOutline());
}

void FurniturePartList::RaiseAll(double dz) {
  for (auto& part : *this) part->Translate(0, 0, dz);
}

std::vector<YDPolygon2D> FurniturePartList::Outlines() const {
  std::vector<YDPolygon2D> out;
  for (const auto& part : *this) out.push_back(part->GetOutline());
  return out;
}

// Compares front outlines only, so parts differing just in depth count as equal; the earliest one
// stays.
void FurniturePartList::RemoveDuplicates() {
  if (size() < 2) return;
  std::vector<YDPolygon2D> outlines = Outlines();
  for (size_t i = 0; i < size(); ++i) {
    for (size_t j = i + 1; j < size();) {
      if (outlines[i].IsSameCyclic(outlines[j], false)) {
        erase(begin() + long(j));
        // Both lists must shrink together to keep their indexes matched, and j stays put because
        // the next part has moved into its place.
        outlines.erase(outlines.begin() + long(j));
      } else {
        ++j;
      }
    }
  }
}

// The lift adds to the current offset, so applying it twice raises twice: z 100 with lift 80
// becomes 180, then 260.
void FittingPlacementRelativeToCorpus::Apply(YDTransformMatrix& transform, double lift) const {
  transform.SetOffset(transform.GetOffset() + YDPoint3D(0, 0, lift));
}

void FurnitureFitting::ApplyPlacement(double lift) {
  // A fitting without a placement rule keeps its matrix.
  if (fPlacement) fPlacement->Apply(MutableMatrix(), lift);
}

void FurnitureFittingList::ApplyPlacementToFittings(double lift) {
  for (auto& fitting : *this)
    if (fitting) fitting->ApplyPlacement(lift);
}

void FurnitureFittingList::AddFittingsTo(IPartCreator& creator) {
  for (auto& fitting : *this)
    if (fitting) creator.AddFitting(*fitting);
}

void FurnitureFittingList::DrawFittingsAsLegs(IPartFrontPreviewCreator& preview) const {
  for (const auto& fitting : *this)
    if (fitting) preview.DrawLeg(GetFittingFrontArea(*fitting), 0, GetFittingFrontExtent(*fitting));
}

void FurnitureFittingList::DrawFittingsAsHandles(IPartFrontPreviewCreator& preview) const {
  for (const auto& fitting : *this)
    if (fitting) preview.DrawHandle(*fitting);
}

}  // namespace Shelving
