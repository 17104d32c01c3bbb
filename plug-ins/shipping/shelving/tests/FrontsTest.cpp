// Doors and drawers: the division of an opening into leaves, their gaps,
// parts, handles and elevation symbols; and a fixture shelf checked against
// Boost.Geometry: its boards meet without overlapping, boards and open boxes
// tile the corpus, and the leaves of each front with its gaps tile the opening.
#include "BackModel.h"
#include "BoostReference.h"
#include "CorpusModel.h"
#include "FrontKinds.h"
#include "FrontModel.h"
#include "FurnitureModel.h"
#include "ModelSupport.h"
#include "SectionModel.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDExtrudeObj.h"

using namespace Shelving;
using namespace ShelvingTesting;
using namespace shelving_test;

namespace {

class FrontsTest : public ShelvingTest {};

FrontDescription Opening(int kind, double width, double height, const FrontGap& gap = FrontGap()) {
  FrontDescription f;
  f.kind = kind;
  f.outline.AddVertex(0, 0), f.outline.AddVertex(width, 0), f.outline.AddVertex(width, height);
  f.outline.AddVertex(0, height);
  f.outline.SetClosed(true);
  f.gaps = gap;
  f.GetMaterial() = Material(19);
  f.shape.SetThickness(19);  // as the section model fills it
  f.SetCell(BoxAddress(1, 0));
  return f;
}

TEST_F(FrontsTest, GapsAtTheEdgesOfEachLeafOrDrawer) {
  const FrontGap g(1, 2, 3, 4, 6, 1.5);
  const DoorModel door;
  EXPECT_DOUBLE_EQ(door.GetLeftGap(g, 1, 0), 1);
  EXPECT_DOUBLE_EQ(door.GetRightGap(g, 1, 0), 2);
  EXPECT_DOUBLE_EQ(door.GetRightGap(g, 2, 0), 3);
  EXPECT_DOUBLE_EQ(door.GetLeftGap(g, 2, 0), 1);
  EXPECT_DOUBLE_EQ(door.GetLeftGap(g, 2, 1), 3);
  EXPECT_DOUBLE_EQ(door.GetRightGap(g, 2, 1), 2);
  EXPECT_DOUBLE_EQ(door.GetTopGap(g, 2, 1), 3);
  const DrawerModel drawer;
  EXPECT_DOUBLE_EQ(drawer.GetBottomGap(g, 3, 0), 4);
  EXPECT_DOUBLE_EQ(drawer.GetTopGap(g, 3, 0), 3);
  EXPECT_DOUBLE_EQ(drawer.GetBottomGap(g, 3, 1), 3);
  EXPECT_DOUBLE_EQ(drawer.GetTopGap(g, 3, 1), 3);
  EXPECT_DOUBLE_EQ(drawer.GetTopGap(g, 3, 2), 3);
  EXPECT_DOUBLE_EQ(drawer.GetBottomGap(g, 3, 2), 3);
  EXPECT_DOUBLE_EQ(drawer.GetTopGap(FrontGap(1, 2, 9, 4, 6, 1.5), 3, 2), 9);
  EXPECT_DOUBLE_EQ(drawer.GetLeftGap(g, 3, 1), 1);
  FrontDivision d;
  EXPECT_EQ(door.DivideFront(d, Opening(3, 800, 700).outline, 2, 1), 1);
  EXPECT_DOUBLE_EQ(d.extent2, 400);
  EXPECT_DOUBLE_EQ(d.start2, 400);
  EXPECT_DOUBLE_EQ(d.extent1, 700);
  drawer.DivideFront(d, Opening(6, 800, 600).outline, 3, 2);
  EXPECT_DOUBLE_EQ(d.extent1, 200);
  EXPECT_DOUBLE_EQ(d.start1, 400);
}

TEST_F(FrontsTest, ADoubleDoorSplitsItsOpening) {
  const DoorModel door;
  const FrontDescription f = Opening(3, 800, 700);
  const YDRectangle2D left = door.GetLeafRectangle(f, 2, 0), right = door.GetLeafRectangle(f, 2, 1);
  EXPECT_DOUBLE_EQ(left.GetLeft(), 3);
  EXPECT_DOUBLE_EQ(left.GetRight(), 398.5);
  EXPECT_DOUBLE_EQ(right.GetLeft(), 401.5);
  EXPECT_DOUBLE_EQ(right.GetRight(), 797);
  EXPECT_DOUBLE_EQ(left.GetBottom(), 3);
  EXPECT_DOUBLE_EQ(right.GetTop(), 697);
  EXPECT_EQ(door.GetFrontPartName(f, f.GetCell(), 0), TXString("Column1DoubleDoorLeft1"));
  EXPECT_EQ(door.GetFrontPartName(f, f.GetCell(), 1), TXString("Column1DoubleDoorRight1"));
  EXPECT_EQ(door.GetFrontPartName(Opening(2, 1, 1), f.GetCell(), 0), TXString("Column1Door1"));
  EXPECT_EQ(DrawerModel().GetFrontPartName(f, f.GetCell(), 1), TXString("Column1Drawer1"));
  // The name comes from the cell given; the kind of the leaf from the front.
  EXPECT_EQ(door.GetFrontPartName(f, BoxAddress(2, 0), 1), TXString("Column2DoubleDoorRight1"));

  // Each strategy names a part through the namer with that name.
  struct Namer : IFrontPartNamer {
    std::vector<std::string> names;
    void NamePart(FurniturePart&, const TXString& name) override { names.push_back(name.GetStdString()); }
  } namer;
  FurnitureFrontPart part(f.shape, EdgesConfiguration(), TXString(), 6, Material(19));
  const FrontModel& doors = door;
  doors.NameFrontPart(part, f, 0, namer, BoxAddress(1, 2));
  const FrontModel& drawers = DrawerModel();
  drawers.NameFrontPart(part, Opening(5, 400, 600), 1, namer, BoxAddress(0, -1));
  EXPECT_EQ(namer.names, (std::vector<std::string>{"Column1DoubleDoorLeft3", "Column0Drawer0"}));
}

TEST_F(FrontsTest, FrontPartsStandInFrontOfTheCorpusOverTheirLeaves) {
  Registry r;
  r.registry.SetID(TXString("Column4Door1"), 6);
  r.registry.SetID(TXString("Handle"), 8);
  std::vector<FrontDescription> fronts{Opening(3, 800, 700), Opening(2, 400, 700)};
  FurniturePartList parts;
  FurnitureFittingList fittings;
  DoorModel().CreateFrontParts(parts, fittings, fronts, &r.registry);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_TRUE(fittings.empty());  // no handle names
  EXPECT_EQ(r.registry.GetID(TXString("Column4Door1")), -1);
  EXPECT_EQ(r.registry.GetID(TXString("Handle")), -1);
  EXPECT_EQ(r.registry.GetID(TXString("Column1DoubleDoorRight1")), 6);
  const double wantLeft[] = {3, 401.5, 3};
  const double wantRight[] = {398.5, 797, 397};
  for (size_t i = 0; i < 3; ++i) {
    const Extent e = PartExtent(*parts[i]);
    EXPECT_NEAR(e.minX, wantLeft[i], 1e-9) << i;
    EXPECT_NEAR(e.maxX, wantRight[i], 1e-9) << i;
    EXPECT_NEAR(e.minZ, 3, 1e-9) << i;
    EXPECT_NEAR(e.maxZ, 697, 1e-9) << i;
    EXPECT_NEAR(e.minY, -20.5, 1e-9) << i;
    EXPECT_NEAR(e.maxY, -1.5, 1e-9) << i;
    EXPECT_EQ(parts[i]->GetPartID(), 6);
    EXPECT_EQ(parts[i]->GetEdges(), EdgesConfiguration({1, 1, 1, 1}));
  }
  // Each front keeps the profile of its last leaf.
  double lo = 0, hi = 0;
  fronts[0].shape.GetRangeX(lo, hi);
  EXPECT_NEAR(lo, 401.5, 1e-9);

  std::vector<FrontDescription> drawers{Opening(6, 600, 600)};
  FurniturePartList drawerParts;
  DrawerModel().CreateFrontParts(drawerParts, fittings, drawers, &r.registry);
  ASSERT_EQ(drawerParts.size(), 3u);
  const Extent top = PartExtent(*drawerParts[2]);
  EXPECT_NEAR(top.minZ, 401.5, 1e-9);
  EXPECT_NEAR(top.maxZ, 597, 1e-9);
  EXPECT_NEAR(top.minX, 3, 1e-9);
  EXPECT_NEAR(top.maxX, 597, 1e-9);
  drawers[0].shape.GetRangeZ(lo, hi);
  EXPECT_NEAR(lo, 401.5, 1e-9);
}

TEST_F(FrontsTest, HandlesAreFittedOnTheLeavesTheyFitOn) {
  KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString("Bar Handle"));
  YDPolygon2D bar;
  bar.AddVertex(-10, -50), bar.AddVertex(10, -50), bar.AddVertex(10, 50), bar.AddVertex(-10, 50);
  bar.SetClosed(true);
  YDFC::YDObjects::YDExtrudeObj solid(bar, 0, 30);
  gSDK->AddObjectToContainer(solid.GetHandle(), def);

  Registry r;
  std::vector<FrontDescription> fronts{Opening(3, 800, 700)};
  fronts[0].Handle().SetSymbolName(TXString("Bar Handle"));
  fronts[0].Handle().SetHorizontalInset(50);
  FurniturePartList parts;
  FurnitureFittingList fittings;
  DoorModel().CreateFrontParts(parts, fittings, fronts, &r.registry);
  ASSERT_EQ(fittings.size(), 2u);
  EXPECT_EQ(r.registry.GetID(TXString("Handle")), 8);
  // The left leaf's handle sits at its free (right) edge, the right leaf's at its left edge.
  EXPECT_NEAR(fittings[0]->GetMatrix().GetOffset().x, 398.5 - 50 - 10, 1e-9);
  EXPECT_NEAR(fittings[1]->GetMatrix().GetOffset().x, 401.5 + 50 + 10, 1e-9);
  EXPECT_NEAR(fittings[0]->GetMatrix().GetOffset().z, 350, 1e-9);
  EXPECT_EQ(fittings[0]->GetFittingKind(), 8);
  EXPECT_EQ(fittings[1]->GetData(), parts[1].get());

  // A handle that does not fit is left out.
  Registry other;
  std::vector<FrontDescription> narrow{Opening(1, 60, 700)};
  narrow[0].Handle().SetSymbolName(TXString("Bar Handle"));
  narrow[0].Handle().SetHorizontalInset(50);
  FurnitureFittingList none;
  FurniturePartList narrowParts;
  DoorModel().CreateFrontParts(narrowParts, none, narrow, &other.registry);
  EXPECT_EQ(narrowParts.size(), 1u);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(other.registry.GetID(TXString("Handle")), -1);
}

// The front's board, not its material, sets how far it stands out: a board
// thicker than the material's layers (a covered front) stands out by the
// board.
TEST_F(FrontsTest, TheFrontStandsOutByItsBoardsThickness) {
  FrontDescription f = Opening(2, 400, 700, FrontGap(3, 3, 3, 3, 3, 2));
  f.shape.SetThickness(25);
  EXPECT_DOUBLE_EQ(f.GetFrontPosition(), -27);
  f.mounting = 1;
  f.insetDepth = 40;
  EXPECT_DOUBLE_EQ(f.GetFrontPosition(), 38);
}

// The front answers the handle questions on its own board: the fit of the
// first leaf, the placement and the turn on the leaf asked for.
TEST_F(FrontsTest, AFrontPlacesItsHandleOnItsBoard) {
  FrontDescription f = Opening(3, 800, 700);
  const DoorModel door;
  const YDRectangle2D right = door.GetLeafRectangle(f, 2, 1);  // 401.5 .. 797, 3 .. 697
  f.Handle().SetSymbolName(TXString("Bar Handle"));
  f.Handle().SetHorizontalInset(50);
  f.shape = PartShape(door.CreateFrontOutline(right), door.GetFrontTransform(right, f, 1), 19);
  // The right leaf of a double door takes its handle at its left edge, the
  // first leaf's rule would put it at the right edge.
  const YDPoint3D at = f.GetHandleMatrix(20, 100, 1).GetOffset();
  EXPECT_NEAR(at.x, 401.5 + 50 + 10, 1e-9);
  EXPECT_NEAR(at.z, 350, 1e-9);
  EXPECT_NEAR(at.y, -20.5, 1e-9);  // on the board's front face
  EXPECT_NEAR(f.GetHandleMatrix(20, 100, 0).GetOffset().x, 797 - 50 - 10, 1e-9);
  EXPECT_TRUE(f.HandleFits(20, 100));
  EXPECT_FALSE(f.HandleFits(20, 800));   // taller than the leaf
  EXPECT_FALSE(f.HandleFits(400, 100));  // wider than the leaf less its inset
  f.Handle().SetRotation(30);
  EXPECT_DOUBLE_EQ(f.GetHandleValue(1), -30);  // turned back on the leaf placed from the right
  EXPECT_DOUBLE_EQ(f.GetHandleValue(0), 30);
}

TEST_F(FrontsTest, ElevationSymbolsShowHowTheFrontOpens) {
  const DoorModel door;
  EXPECT_TRUE(door.CreateFrontSymbols(Opening(0, 400, 700), true).empty());
  const auto left = door.CreateFrontSymbols(Opening(1, 400, 700), true);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_FALSE(left[1].IsClosed());
  EXPECT_DOUBLE_EQ(left[1].GetVertexAt(1).x, 3);     // apex on the left edge
  EXPECT_DOUBLE_EQ(left[1].GetVertexAt(1).y, 350);  // at its middle
  const auto right = door.CreateFrontSymbols(Opening(1, 400, 700), false, 100);
  EXPECT_DOUBLE_EQ(right[1].GetVertexAt(1).x, 397);
  EXPECT_DOUBLE_EQ(right[1].GetVertexAt(1).y, 450);  // lifted by the plinth
  const auto pair = door.CreateFrontSymbols(Opening(3, 800, 700), true);
  ASSERT_EQ(pair.size(), 4u);
  EXPECT_DOUBLE_EQ(pair[3].GetVertexAt(1).x, 797);
  const auto drawers = DrawerModel().CreateFrontSymbols(Opening(5, 600, 600), true);
  ASSERT_EQ(drawers.size(), 4u);
  EXPECT_EQ(drawers[0].GetVertexCount(), 4u);
  EXPECT_FALSE(drawers[0].IsClosed());
  EXPECT_TRUE(drawers[1].IsClosed());
}

TEST_F(FrontsTest, GapLookupsOutsideTheGridAnswerTheDefaultGap) {
  SectionModel m;
  m.SetBoxCount(0, 2);
  m.GetBox(BoxAddress(0, 1))->SetFrontGap(FrontGap(7, 1));
  EXPECT_DOUBLE_EQ(m.GetBoxGap(BoxAddress(0, 1)).Left(), 7);
  EXPECT_TRUE(m.GetBoxGap(BoxAddress(0, 2)) == FrontGap());
  EXPECT_TRUE(m.GetBoxGap(BoxAddress(3, 0)) == FrontGap());
  EXPECT_TRUE(m.GetColumnGap(5) == FrontGap());
  // The furniture model answers the same through its section model.
  FurnitureModel furniture(600, 1800, 400);
  furniture.GetSectionModel()->SetBoxCount(0, 2);
  furniture.GetSectionModel()->GetBox(BoxAddress(0, 1))->SetFrontGap(FrontGap(7, 1));
  furniture.GetSectionModel()->GetColumn(0)->SetFrontGap(FrontGap(3, 1));
  EXPECT_DOUBLE_EQ(furniture.GetBoxGap(BoxAddress(0, 1)).Left(), 7);
  EXPECT_DOUBLE_EQ(furniture.GetColumnGap(0).Left(), 3);
  EXPECT_TRUE(furniture.GetColumnGap(5) == FrontGap());

  // The column list answers with what the accessor reads out of a record:
  // the column's for row -1, the box's for a box, the default elsewhere.
  m.GetColumn(0)->SetFrontGap(FrontGap(4, 1));
  const FrontGapAccessor doubled = [](const SectionBoxBase& e) {
    const FrontGap g = e.GetFrontGap();
    return FrontGap(2 * g.Left(), g.Right(), g.Top(), g.Bottom(), g.Between(), g.FrontDistance());
  };
  const SectionColumnList& columns = m.GetColumns();
  EXPECT_DOUBLE_EQ(columns.GetColumnGap(0, doubled).Left(), 8);
  EXPECT_DOUBLE_EQ(columns.GetBoxGap(BoxAddress(0, -1), doubled).Left(), 8);
  EXPECT_DOUBLE_EQ(columns.GetBoxGap(BoxAddress(0, 1), doubled).Left(), 14);
  EXPECT_TRUE(columns.GetBoxGap(BoxAddress(0, 2), doubled) == FrontGap());
  EXPECT_TRUE(columns.GetBoxGap(BoxAddress(0, -2), doubled) == FrontGap());
  EXPECT_TRUE(columns.GetColumnGap(-1, doubled) == FrontGap());
}

// ---- the fixture shelf ----

struct Shelf {
  CorpusModel corpus{1200, 2000, 400};
  SectionModel section;
  BackModel back;
  CorpusSpace space;
  Registry r;
  Shelf() {
    section.SetRegistry(&r.registry);
    back.SetCorpusDimensions(1200, 2000, 400);
    corpus.FillCorpusGeometry(space);
    back.ApplyBackAllowance(space);
    section.SetColumnCount(3);
    const double widths[] = {420, 380, 400};
    for (int c = 0; c < 3; ++c) section.SetColumnWidth(c, widths[c]);
    section.SetColumnPartMaterial(0, Material(19));
    section.SetColumnPartMaterial(1, Material(25));
    // Column 0: three boxes behind a double door; column 1: a drawer stack
    // under two open boxes; column 2: four open boxes.
    const int boxes[] = {3, 3, 4};
    for (int c = 0; c < 3; ++c) {
      section.SetBoxCount(c, boxes[c]);
      section.SetColumnBoxHeights(c, 2000.0 / boxes[c]);
    }
    section.GetBox(BoxAddress(1, 0))->SetPartMaterial(Material(25));
    section.GetBox(BoxAddress(2, 1))->SetPartMaterial(Material(16));
    section.SetColumnFrontKind(0, 3);
    section.SetBoxFrontKind(BoxAddress(1, 0), 6);
  }
};

double Area(const BMulti& m) { return bg::area(m); }

// Unions of many exactly touching boards are taken on integer coordinates
// (hundredths of millimetres), where Boost.Geometry computes exactly; a finer
// grid overflows the 64-bit products of its intersection test.
using IPoint = bg::model::d2::point_xy<long long>;
using IPolygon = bg::model::polygon<IPoint, false, false>;
using IMulti = bg::model::multi_polygon<IPolygon>;
IPolygon ToMicrometres(const BPolygon& p) {
  IPolygon out;
  for (const BPoint& q : p.outer())
    out.outer().push_back(IPoint(std::llround(q.x() * 1e2), std::llround(q.y() * 1e2)));
  bg::correct(out);
  return out;
}
double UnionArea(const std::vector<BPolygon>& pieces) {
  IMulti all;
  for (const BPolygon& p : pieces) {
    IMulti joined;
    bg::union_(all, ToMicrometres(p), joined);
    all = joined;
  }
  return double(bg::area(all)) / 1e4;
}

TEST_F(FrontsTest, TheFixtureShelfsBoardsMeetWithoutOverlappingAndTileTheCorpus) {
  Shelf shelf;
  FurniturePartList parts;
  shelf.corpus.GenerateParts(parts, &shelf.r.registry, &shelf.back);
  shelf.section.CreateSectionParts(shelf.space, parts);
  ASSERT_EQ(parts.size(), 4u + 2 + 2 + 2 + 3);
  std::vector<BPolygon> pieces;
  for (const auto& part : parts) pieces.push_back(ToBoost(part->GetOutline()));
  for (size_t i = 0; i < pieces.size(); ++i)
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      BMulti overlap;
      bg::intersection(pieces[i], pieces[j], overlap);
      EXPECT_LE(Area(overlap), 1e-6) << PartNames(parts)[i] << " and " << PartNames(parts)[j];
    }
  // Boards and open boxes cover the front view once.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < shelf.section.GetBoxCount(c); ++r)
      pieces.push_back(ToBoost(shelf.section.GetBoxOpeningOutline(BoxAddress(c, r), shelf.space)));
  for (size_t i = 0; i < pieces.size(); ++i)
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      BMulti overlap;
      bg::intersection(pieces[i], pieces[j], overlap);
      EXPECT_LE(Area(overlap), 1e-6) << i << " and " << j;
    }
  // The union, and what of the corpus stays uncovered.
  BMulti uncovered{ToBoost(shelf.corpus.GetOuterPolygon())};
  double sum = 0;
  for (const BPolygon& p : pieces) {
    BMulti rest;
    bg::difference(uncovered, p, rest);
    uncovered = rest;
    sum += bg::area(p);
  }
  const double corpusArea = 1200.0 * 2000.0;
  EXPECT_NEAR(UnionArea(pieces), corpusArea, corpusArea * 1e-9);
  EXPECT_NEAR(sum, corpusArea, corpusArea * 1e-9);
  EXPECT_LE(Area(uncovered), 1e-6);
  for (const BPolygon& p : pieces) EXPECT_TRUE(bg::covered_by(p, ToBoost(shelf.corpus.GetOuterPolygon())));
}

TEST_F(FrontsTest, TheLeavesOfEachFrontAndItsGapsTileTheOpening) {
  Shelf shelf;
  std::vector<FrontDescription> doors = shelf.section.GetColumnFrontDescriptions(
      shelf.section.GetColumnsWithDoors(), shelf.space);
  std::vector<FrontDescription> drawers;
  shelf.section.GetBoxFrontDescriptions(1, {4, 5, 6, 7, 8}, shelf.space, drawers);
  ASSERT_EQ(doors.size(), 1u);
  ASSERT_EQ(drawers.size(), 1u);
  struct Case {
    const FrontModel& model;
    FrontDescription& front;
  };
  DoorModel doorModel;
  DrawerModel drawerModel;
  for (Case c : {Case{doorModel, doors[0]}, Case{drawerModel, drawers[0]}}) {
    const FrontDescription& f = c.front;
    const int16_t n = FrontPieceCount(f.kind);
    const BPolygon opening = ToBoost(f.outline);
    const YDRectangle2D o = CorpusSpace::Bounds(f.outline);
    std::vector<BPolygon> leaves;
    for (int16_t i = 0; i < n; ++i) {
      const YDRectangle2D leaf = c.model.GetLeafRectangle(f, n, i);
      YDPolygon2D p;
      p.AddVertex(leaf.GetLeft(), leaf.GetBottom()), p.AddVertex(leaf.GetRight(), leaf.GetBottom());
      p.AddVertex(leaf.GetRight(), leaf.GetTop()), p.AddVertex(leaf.GetLeft(), leaf.GetTop());
      leaves.push_back(ToBoost(p));
      EXPECT_TRUE(bg::within(leaves.back(), opening));
    }
    for (size_t i = 0; i < leaves.size(); ++i)
      for (size_t j = i + 1; j < leaves.size(); ++j) {
        BMulti overlap;
        bg::intersection(leaves[i], leaves[j], overlap);
        EXPECT_LE(Area(overlap), 1e-6);
      }
    // The gaps: the outer joints and, between pieces, the gap between fronts once.
    const FrontGap g = f.gaps;
    const bool sideBySide = IsDoorKind(f.kind);
    const double across = o.GetWidth() - g.Left() - g.Right() - (sideBySide ? (n - 1) * g.Between() : 0);
    const double up = o.GetHeight() - g.Top() - g.Bottom() - (sideBySide ? 0 : (n - 1) * g.Between());
    BMulti covered;
    for (const BPolygon& leaf : leaves) {
      BMulti joined;
      bg::union_(covered, leaf, joined);
      covered = joined;
    }
    BMulti gaps;
    bg::difference(opening, covered, gaps);
    const double openingArea = bg::area(opening);
    EXPECT_NEAR(Area(covered) + Area(gaps), openingArea, openingArea * 1e-9);
    EXPECT_NEAR(Area(gaps), openingArea - across * up, openingArea * 1e-9) << f.kind;
  }
  // The door's leaves span the column's axial front; the drawers sit in their box.
  EXPECT_DOUBLE_EQ(CorpusSpace::Bounds(doors[0].outline).GetRight(), 420);
  EXPECT_NEAR(CorpusSpace::Bounds(drawers[0].outline).GetTop(), 2000.0 / 3, 1e-9);
}

}  // namespace
