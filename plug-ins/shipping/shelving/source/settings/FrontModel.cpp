/*
 * Turns front descriptions into furniture parts, handle fittings and preview symbols. For each
 * leaf, GetLeafRectangle lets the door or drawer strategy divide the opening and then takes off
 * the joints; the strategy next supplies a flat outline and the transform that stands it up in the
 * corpus. CreateFrontParts and CreateFrontSymbols share this path, so parts and preview agree in
 * size and place. Outline and transform of a strategy belong together: changing the axes of one
 * means changing the other.
 */
#include "FrontModel.h"

#include "PreviewDrawing.h"

#include "FrontKinds.h"
#include "PartCreators.h"
#include "SymbolAccess.h"

namespace Shelving {
namespace {
TXString FrontName(const BoxAddress& cell, const char* word) {
  // The row is passed one higher, so row 0 is numbered 1.
  return ColumnPartName(cell.GetColumn(), word, int64_t(cell.GetRow()) + 1);
}
}  // namespace

YDRectangle2D FrontModel::GetLeafRectangle(const FrontDescription& front, int16_t n, int16_t i) const {
  FrontDivision d;
  DivideFront(d, front.outline, n, i);
  // The leaf rules take the record's front gap; the front record itself says
  // that a front model widens an inset front's joints by its allowances
  // (its effective gaps), and it is the record that defines the gaps.
  const FrontGap g = front.GetEffectiveGaps();
  // A double door in an opening 600 wide starting at 0, with effective joints of 3, gives leaf 0
  // from 3 to 298.5 and leaf 1 from 301.5 to 597, which leaves the full 3 between them.
  const double left = d.start2, right = d.start2 + d.extent2, bottom = d.start1, top = d.start1 + d.extent1;
  return YDRectangle2D(left + GetLeftGap(g, n, i), right - GetRightGap(g, n, i), bottom + GetBottomGap(g, n, i),
                       top - GetTopGap(g, n, i));
}

void FrontModel::CreateFrontParts(FurniturePartList& parts, FurnitureFittingList& fittings,
                                  std::vector<FrontDescription>& fronts, IPartIDRegistry* registry) const {
  // Entries under this strategy's part names are cleared before new parts are registered, so
  // fronts that no longer exist leave none behind. Without a registry the parts are still made.
  if (registry) {
    const TXStringArray names = GetPartNames();
    for (size_t i = 0; i < names.GetSize(); ++i) registry->ClearIDsContaining(TXString("Column"), names[i]);
    RegisterFrontPartIDs(*registry);
  }
  const int32_t kind = GetPartKind();
  for (FrontDescription& front : fronts) {
    const int16_t n = FrontPieceCount(front.kind);
    for (int16_t i = 0; i < n; ++i) {
      const YDRectangle2D leaf = GetLeafRectangle(front, n, i);
      // The shape has to be set before the part is created from it, and the next leaf overwrites
      // it.
      front.shape = PartShape(CreateFrontOutline(leaf), GetFrontTransform(leaf, front, i),
                              front.GetMaterial().GetTotalThickness());
      FrontPartCreator creator(registry, &parts);
      creator.CreateNamedPart(GetFrontPartName(front, front.GetCell(), i), front.shape, kind, EdgesConfiguration().AllEdges(),
                              front.GetMaterial());
      // Resets the handle entry for every leaf; CreateHandleFitting sets it to 8 only if a handle
      // is really placed, so a leaf without one does not inherit the previous leaf's entry.
      if (registry) registry->SetID(TXString("Handle"), -1);
      // parts.back() stands for the part just created, so nothing else may be appended in between.
      // A front of kind 0 still gets its one part but no handle.
      if (front.HasHandleName() && front.kind != 0) CreateHandleFitting(fittings, front, i, registry, *parts.back());
    }
  }
}

std::vector<YDPolygon2D> FrontModel::CreateFrontSymbols(const FrontDescription& front, bool flag, double lift) const {
  const int16_t n = FrontPieceCount(front.kind);
  std::vector<YDPolygon2D> leaves;
  for (int16_t i = 0; i < n; ++i) {
    const YDRectangle2D leaf = GetLeafRectangle(front, n, i);
    const YDPolygon2D outline = CreateFrontOutline(leaf);
    const YDTransformMatrix m = GetFrontTransform(leaf, front, i);
    YDPolygon2D elevation;
    for (size_t k = 0; k < outline.GetVertexCount(); ++k) {
      // The elevation keeps x and the height z of the placed vertex and drops the depth y.
      const YDPoint3D p = m.TransformXYZ(outline.GetVertexAt(k).x, outline.GetVertexAt(k).y, 0);
      elevation.AddVertex(p.x, p.z + lift);
    }
    elevation.SetClosed(outline.IsClosed());
    leaves.push_back(elevation);
  }
  // 0 the chevron's tip on the left edge, 1 on the right, 2 the drawer's.
  auto line = [](const YDPolygon2D& p, int shape) {
    return shape == 0 ? GetDoorOpeningSymbolLeft(p) : shape == 1 ? GetDoorOpeningSymbolRight(p) : GetDrawerOpeningSymbol(p);
  };
  std::vector<YDPolygon2D> out;
  // With the flag set, kind 1 has its tip on the left and kind 2 on the right; without it they
  // swap. The leaves of kind 3 follow kind 1 and kind 2 in turn.
  const int first = flag ? 0 : 1, second = flag ? 1 : 0;
  switch (front.kind) {
    case 1: out = {leaves[0], line(leaves[0], first)}; break;
    case 2: out = {leaves[0], line(leaves[0], second)}; break;
    case 3: out = {leaves[0], line(leaves[0], first), leaves[1], line(leaves[1], second)}; break;
    default:
      // Drawers list the opening line before the outline, doors the outline first, so code that
      // picks entries by index must know the kind. Other kinds return an empty list.
      if (IsDrawerKind(front.kind))
        for (const YDPolygon2D& p : leaves) out.push_back(line(p, 2)), out.push_back(p);
      break;
  }
  return out;
}

TXStringArray DoorModel::GetPartNames() const {
  return TXStringArray{TXString("Door"), TXString("DoubleDoorLeft"), TXString("DoubleDoorRight")};
}
int16_t DoorModel::DivideFront(FrontDivision& d, const YDPolygon2D& outline, int16_t n, int16_t i) const {
  const YDRectangle2D b = CorpusSpace::Bounds(outline);
  d.extent1 = b.GetTop() - b.GetBottom();
  d.extent2 = (b.GetRight() - b.GetLeft()) / (n > 0 ? n : 1);
  // The size comes from the bounds but the start from the first vertex, so that vertex must be the
  // lower left corner. An empty outline leaves the starts as they were passed in.
  if (outline.GetVertexCount()) d.start1 = outline.GetVertexAt(0).y, d.start2 = outline.GetVertexAt(0).x;
  d.start2 += i * d.extent2;
  return i;
}
void DoorModel::NameFrontPart(FurniturePart& part, const FrontDescription& front, int16_t leaf,
                              IFrontPartNamer& namer, const BoxAddress& context) const {
  namer.NamePart(part, GetFrontPartName(front, context, leaf));
}
TXString DoorModel::GetFrontPartName(const FrontDescription& f, const BoxAddress& context, int16_t leaf) const {
  if (IsDoubleDoorLeftLeaf(f.kind, leaf)) return FrontName(context, "DoubleDoorLeft");
  if (IsDoubleDoorRightLeaf(f.kind, leaf)) return FrontName(context, "DoubleDoorRight");
  return FrontName(context, "Door");
}
void DoorModel::RegisterFrontPartIDs(IPartIDRegistry& registry) const { registry.SetID(TXString("Handle"), -1); }
double DoorModel::GetLeftGap(const FrontGap& g, int16_t n, int16_t i) const {
  // The last leaf of several has the shared joint on its left, and GetRightGap treats leaf 0 the
  // same way on its right; each takes half.
  return n > 1 && i == n - 1 ? g.Between() / 2 : g.Left();
}
double DoorModel::GetRightGap(const FrontGap& g, int16_t n, int16_t i) const {
  return n > 1 && i == 0 ? g.Between() / 2 : g.Right();
}
YDPolygon2D DoorModel::CreateFrontOutline(const YDRectangle2D& r) const {
  // The height lies along the outline's x axis, which GetFrontTransform turns upright.
  return RectanglePolygon(r.GetHeight(), r.GetWidth());
}
YDTransformMatrix DoorModel::GetFrontTransform(const YDRectangle2D& r, const FrontDescription& f, int16_t i) const {
  RJTransformMatrix m;
  // Placed from the right, the outline runs down and to the left, so it is anchored at the top
  // right corner; otherwise it runs up and to the right from the bottom left. The translation
  // comes last so that the rotations do not move the anchor.
  if (IsPlacedFromRight(f.kind, i)) {
    m.RotateWorldY(90);
    m.RotateWorldZ(90);
    m.Translate(r.GetRight(), f.GetFrontPosition(), r.GetTop());
  } else {
    m.RotateWorldY(-90);
    m.RotateWorldZ(-90);
    m.Translate(r.GetLeft(), f.GetFrontPosition(), r.GetBottom());
  }
  return m;
}

int16_t DrawerModel::DivideFront(FrontDivision& d, const YDPolygon2D& outline, int16_t n, int16_t i) const {
  const YDRectangle2D b = CorpusSpace::Bounds(outline);
  d.extent1 = (b.GetTop() - b.GetBottom()) / (n > 0 ? n : 1);
  d.extent2 = b.GetRight() - b.GetLeft();
  if (outline.GetVertexCount()) d.start1 = outline.GetVertexAt(0).y, d.start2 = outline.GetVertexAt(0).x;
  // Drawers are counted from the bottom: three in an opening 900 high are 300 each, and drawer 1
  // starts 300 above the opening's start.
  d.start1 += i * d.extent1;
  return i;
}
void DrawerModel::NameFrontPart(FurniturePart& part, const FrontDescription& front, int16_t leaf,
                                IFrontPartNamer& namer, const BoxAddress& context) const {
  namer.NamePart(part, GetFrontPartName(front, context, leaf));
}
TXString DrawerModel::GetFrontPartName(const FrontDescription&, const BoxAddress& context, int16_t) const {
  return FrontName(context, "Drawer");
}
double DrawerModel::GetTopGap(const FrontGap& g, int16_t n, int16_t i) const {
  // Only the topmost drawer, index n - 1, keeps the full top joint, and only drawer 0 the full
  // bottom joint.
  return n > 1 && i < n - 1 ? g.Between() / 2 : g.Top();
}
double DrawerModel::GetBottomGap(const FrontGap& g, int16_t n, int16_t i) const {
  return n > 1 && i > 0 ? g.Between() / 2 : g.Bottom();
}
YDPolygon2D DrawerModel::CreateFrontOutline(const YDRectangle2D& r) const {
  return RectanglePolygon(r.GetWidth(), r.GetHeight());
}
YDTransformMatrix DrawerModel::GetFrontTransform(const YDRectangle2D& r, const FrontDescription& f, int16_t) const {
  RJTransformMatrix m;
  // Unlike a door, the outline has its width along x; the half turn makes it run leftwards, hence
  // the anchor at the bottom right.
  m.RotateWorldX(90);
  m.RotateWorldZ(180);
  m.Translate(r.GetRight(), f.GetFrontPosition(), r.GetBottom());
  return m;
}

void CreateHandleFitting(FurnitureFittingList& fittings, const FrontDescription& front, int16_t leaf,
                         IPartIDRegistry* registry, const FurniturePart& part) {
  if (!front.HasHandle() || !front.HasHandleName()) return;
  YDSymbolInspector inspector;
  inspector.Inspect(front.Handle().GetSymbolName());
  // The handle's width and height: its 3D extents when it has a 3D part,
  // else its plan extents.
  const YDPoint3D size = inspector.Has3D() ? inspector.GetSize() : inspector.Get2DSize();
  // The fit is tested as for leaf 0 whichever leaf is asked for; the actual leaf only decides the
  // placement below.
  const HandlePlacement fit(front.Handle(), part.GetShape(), front.kind, 0);
  if (!fit.HandleFits(size.x, size.y)) return;
  const HandlePlacement placement(front.Handle(), part.GetShape(), front.kind, leaf);
  auto fitting = std::make_unique<FurnitureFitting>(placement.HandleTransform(size.x, size.y),
                                                    front.Handle().GetSymbolName(),
                                                    std::make_unique<FittingPlacementRelativeToCorpus>(), 8, &part);
  fitting->SetValue(placement.SignedRotation());
  fittings.push_back(std::move(fitting));
  // Reached only after the fitting is added, so an early return leaves the entry at the caller's
  // -1.
  if (registry) registry->SetID(TXString("Handle"), 8);
}

}  // namespace Shelving
