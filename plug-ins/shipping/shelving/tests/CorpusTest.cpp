// The corpus: its designs, the boards each design builds and where they lie,
// the inner opening, the side configurations and the stored record.
#include <cmath>

#include "BackModel.h"
#include "CorpusModel.h"
#include "ModelSupport.h"
#include "ShelvingFixture.h"

using namespace Shelving;
using namespace ShelvingTesting;

namespace {

// Checks the corpus model from its boards' settings through to the parts it generates and the
// record it stores. Most tests set materials, kinds and a design on a fresh CorpusModel, then read
// the design and side models or generate parts into a list and measure their extents. Generation
// also updates a registry of part IDs, and takes an optional back model that changes board depth
// and adds grooves. Sides are indexed 0 to 3, and generated parts come in the order left, right,
// top, bottom, which the tests index directly.
class CorpusTest : public ShelvingTest {};

// Replaces the side's whole material with a new one built from a thickness, so whatever the old
// material held besides its thickness goes too.
void SetThickness(CorpusModel& c, int side, double t) { c.SetBoardMaterial(side, Material(t)); }

// The design decides which boards run through at the corners, and the others give up the thickness
// of what they meet. In design 4 the sides stand between both boards: 2000 - 19 - 25 = 1956, from
// z 25 to 1981. In design 3 they lose only the bottom: 2000 - 25 = 1975.
TEST_F(CorpusTest, DesignModelsAnswerTheSideLengthsEndsAndReachOfTopAndBottom) {
  struct Row {
    int design;
    double sideLength, leftTopZ, rightBottomZ, topStart, topEnd, bottomStart, bottomEnd;
    bool topRunsThrough, bottomRunsThrough;
  };
  // Height 2000, width 1000, top 19, bottom 25, sides 18 (start 18, end 982).
  const Row rows[] = {
      {1, 2000, 2000, 0, 18, 982, 18, 982, false, false},
      {2, 1981, 1981, 0, 0, 1000, 18, 982, true, false},
      {3, 1975, 2000, 25, 18, 982, 0, 1000, false, true},
      {4, 1956, 1981, 25, 0, 1000, 0, 1000, true, true},
  };
  for (const Row& row : rows) {
    CorpusModel corpus(1000, 2000, 300);
    // Top, bottom and sides get three different thicknesses, so a length that subtracts the wrong
    // board gives a different number and fails.
    SetThickness(corpus, CorpusSideID::Left, 18), SetThickness(corpus, CorpusSideID::Right, 18);
    SetThickness(corpus, CorpusSideID::Top, 19), SetThickness(corpus, CorpusSideID::Bottom, 25);
    corpus.SetDesign(row.design);
    auto design = corpus.MakeDesignModel();
    ASSERT_TRUE(design) << row.design;
    EXPECT_DOUBLE_EQ(design->GetSideLength(), row.sideLength) << row.design;
    EXPECT_DOUBLE_EQ(design->GetLeftSideTopZ(), row.leftTopZ) << row.design;
    EXPECT_DOUBLE_EQ(design->GetRightSideBottomZ(), row.rightBottomZ) << row.design;
    CorpusTopSideModel top(corpus);
    CorpusBottomSideModel bottom(corpus);
    EXPECT_DOUBLE_EQ(top.BoardStart(), row.topStart) << row.design;
    EXPECT_DOUBLE_EQ(top.BoardEnd(), row.topEnd) << row.design;
    EXPECT_DOUBLE_EQ(bottom.BoardStart(), row.bottomStart) << row.design;
    EXPECT_DOUBLE_EQ(bottom.BoardEnd(), row.bottomEnd) << row.design;
    EXPECT_EQ(design->IsContinuous(CorpusSideID::Top), row.topRunsThrough) << row.design;
    EXPECT_EQ(design->IsContinuous(CorpusSideID::Bottom), row.bottomRunsThrough) << row.design;
    EXPECT_FALSE(design->IsContinuous(CorpusSideID::Left));
    // A board that runs through shows its ends: the continuous edges.
    EXPECT_EQ(top.MakeEdgesConfiguration(CorpusSideID::Top)->PanelEdges() ==
                  EdgesConfigurationContiniousUnitshelf().PanelEdges(),
              row.topRunsThrough);
    EXPECT_EQ(top.MakeEdgesConfiguration(CorpusSideID::Bottom)->PanelEdges() ==
                  EdgesConfigurationContiniousUnitshelf().PanelEdges(),
              row.bottomRunsThrough);
    // The side model answers for its own side.
    EXPECT_DOUBLE_EQ(top.GetBoardThickness(), corpus.GetBoardThickness(CorpusSideID::Top)) << row.design;
    EXPECT_DOUBLE_EQ(top.GetSideLength(), row.sideLength) << row.design;
    EXPECT_EQ(top.GetBoardKind(), corpus.GetBoardKind(CorpusSideID::Top)) << row.design;
    EXPECT_DOUBLE_EQ(top.GetCorpusWidth(), corpus.GetWidth()) << row.design;
  }
  CorpusModel corpus;
  // 5 lies just past the four designs, and the factory answers with an empty pointer, so callers
  // have to test the result before using it.
  corpus.SetDesign(5);
  EXPECT_FALSE(corpus.MakeDesignModel());
}

TEST_F(CorpusTest, BoardsOfEveryDesignLieWhereTheDesignPutsThem) {
  struct Row {
    int design;
    // The six numbers of an extent are minX, maxX, minY, maxY, minZ, maxZ: x runs along the width,
    // y along the depth from the front, z along the height. {982, 1000, 0, 300, 0, 2000} is a
    // right side 18 thick, full depth and full height.
    Extent left, right, top, bottom;
  };
  // Width 1000, height 2000, depth 300; sides 18, top 19, bottom 25.
  const Row rows[] = {
      {1, {0, 18, 0, 300, 0, 2000}, {982, 1000, 0, 300, 0, 2000}, {18, 982, 0, 300, 1981, 2000},
       {18, 982, 0, 300, 0, 25}},
      {2, {0, 18, 0, 300, 0, 1981}, {982, 1000, 0, 300, 0, 1981}, {0, 1000, 0, 300, 1981, 2000},
       {18, 982, 0, 300, 0, 25}},
      {3, {0, 18, 0, 300, 25, 2000}, {982, 1000, 0, 300, 25, 2000}, {18, 982, 0, 300, 1981, 2000},
       {0, 1000, 0, 300, 0, 25}},
      {4, {0, 18, 0, 300, 25, 1981}, {982, 1000, 0, 300, 25, 1981}, {0, 1000, 0, 300, 1981, 2000},
       {0, 1000, 0, 300, 0, 25}},
  };
  for (const Row& row : rows) {
    CorpusModel corpus(1000, 2000, 300);
    SetThickness(corpus, CorpusSideID::Left, 18), SetThickness(corpus, CorpusSideID::Right, 18);
    SetThickness(corpus, CorpusSideID::Top, 19), SetThickness(corpus, CorpusSideID::Bottom, 25);
    corpus.SetDesign(row.design);
    Registry r;
    FurniturePartList parts;
    // With no back model the boards keep the full depth of 300; a dado back would shorten the top.
    corpus.GenerateParts(parts, &r.registry, nullptr);
    ASSERT_EQ(parts.size(), 4u);
    // The order here must follow the order in which GenerateParts appends its boards, since parts
    // and wanted extents are paired by index alone.
    const Extent* want[] = {&row.left, &row.right, &row.top, &row.bottom};
    for (int i = 0; i < 4; ++i) {
      const Extent e = PartExtent(*parts[size_t(i)]);
      const Extent& w = *want[i];
      EXPECT_NEAR(e.minX, w.minX, 1e-9) << row.design << " board " << i;
      EXPECT_NEAR(e.maxX, w.maxX, 1e-9) << row.design << " board " << i;
      EXPECT_NEAR(e.minY, w.minY, 1e-9) << row.design << " board " << i;
      EXPECT_NEAR(e.maxY, w.maxY, 1e-9) << row.design << " board " << i;
      EXPECT_NEAR(e.minZ, w.minZ, 1e-9) << row.design << " board " << i;
      EXPECT_NEAR(e.maxZ, w.maxZ, 1e-9) << row.design << " board " << i;
    }
    // The preview's boards lie where the built ones do, under their names.
    Registry previewRegistry;
    // The preview gets its own registry, so its IDs do not mix with those of the built parts.
    // Placeholders go to a separate list, and only the boards are compared, in x and z but not in
    // depth.
    FurniturePartList preview, placeholders;
    corpus.GeneratePreviewParts(preview, placeholders, &previewRegistry.registry, nullptr);
    ASSERT_EQ(preview.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      const Extent e = PartExtent(*preview[size_t(i)]);
      const Extent& w = *want[i];
      EXPECT_EQ(preview[size_t(i)]->GetName(), parts[size_t(i)]->GetName()) << row.design << " preview " << i;
      EXPECT_NEAR(e.minX, w.minX, 1e-9) << row.design << " preview " << i;
      EXPECT_NEAR(e.maxX, w.maxX, 1e-9) << row.design << " preview " << i;
      EXPECT_NEAR(e.minZ, w.minZ, 1e-9) << row.design << " preview " << i;
      EXPECT_NEAR(e.maxZ, w.maxZ, 1e-9) << row.design << " preview " << i;
    }
    // The front view of a board is its face across its thickness.
    const YDRectangle2D leftFace = CorpusSpace::Bounds(parts[0]->GetOutline());
    EXPECT_NEAR(leftFace.GetLeft(), 0, 1e-9);
    EXPECT_NEAR(leftFace.GetRight(), 18, 1e-9);
    // The outline's vertical axis is the corpus z, so the face ends at the side's own top: 2000 in
    // designs 1 and 3, but 1981 in designs 2 and 4, where the top lies over the sides.
    EXPECT_NEAR(leftFace.GetTop(), row.left.maxZ, 1e-9);
  }
}

// Generating one side must also clean up after the side's previous kind: a piece that is no longer
// built loses its registry ID and its part name. Otherwise a change from panel to stiles would
// leave the panel's entry behind.
TEST_F(CorpusTest, SideConfigurationsBuildTheirPiecesAndResetTheNamesNotBuilt) {
  struct Row {
    int kind;
    std::vector<std::string> built;  // internal names that got ID 1
    std::vector<std::string> reset;  // internal names reset to no ID
  };
  const Row rows[] = {
      {CorpusBoardKind::None, {}, {"Left Side", "Left Front Stile", "Left Back Stile"}},
      {CorpusBoardKind::Panel, {"Left Side"}, {"Left Front Stile", "Left Back Stile"}},
      {CorpusBoardKind::FrontAndBackMembers, {"Left Front Stile", "Left Back Stile"}, {"Left Side"}},
      {CorpusBoardKind::FrontMember, {"Left Front Stile"}, {"Left Side"}},
      {CorpusBoardKind::BackMember, {"Left Back Stile"}, {"Left Side"}},
  };
  for (const Row& row : rows) {
    CorpusModel corpus(1000, 2000, 300);
    corpus.SetBoardKind(CorpusSideID::Left, row.kind);
    corpus.SetFrontMemberWidth(CorpusSideID::Left, 80);
    corpus.SetBackMemberWidth(CorpusSideID::Left, 60);
    Registry r;
    // Entries left from an earlier generation.
    for (const char* name : {"Left Side", "Left Front Stile", "Left Back Stile"}) r.registry.SetID(TXString(name), 1);
    // The 7 tells three outcomes apart for the back stile: 1 when it was built, -1 when it was
    // reset, and still 7 when generation left the entry alone.
    r.registry.SetID(TXString("Left Back Stile"), 7);
    FurniturePartList parts;
    corpus.GenerateLeftSide(parts, &r.registry, nullptr);
    EXPECT_EQ(parts.size(), row.built.size()) << row.kind;
    for (const std::string& name : row.built) {
      EXPECT_EQ(r.registry.GetID(TXString(name)), 1) << row.kind << " " << name;
      EXPECT_NE(r.parts.GetName(TXString(name)), TXString(kNoValueFound)) << row.kind << " " << name;
    }
    // A reset has two halves, the ID going back to -1 and the name lookup giving kNoValueFound,
    // and both are checked.
    for (const std::string& name : row.reset) {
      EXPECT_EQ(r.registry.GetID(TXString(name)), -1) << row.kind << " " << name;
      EXPECT_EQ(r.parts.GetName(TXString(name)), TXString(kNoValueFound)) << row.kind << " " << name;
    }
    // A front member only keeps the back member's entry as it was.
    if (row.kind == CorpusBoardKind::FrontMember) EXPECT_EQ(r.registry.GetID(TXString("Left Back Stile")), 7);
    // The front stile is measured by its width of 80. The back stile is anchored at the rear, so
    // its 60 run from 300 - 60 = 240 to 300.
    for (const auto& part : parts) {
      const Extent e = PartExtent(*part);
      if (part->GetName().EqualNoCase(TXString("Left Front Stile"))) EXPECT_NEAR(e.maxY - e.minY, 80, 1e-9);
      if (part->GetName().EqualNoCase(TXString("Left Back Stile"))) {
        EXPECT_NEAR(e.minY, 240, 1e-9);
        EXPECT_NEAR(e.maxY, 300, 1e-9);
      }
    }
  }
}

TEST_F(CorpusTest, TheOpeningLiesBetweenTheBoardsWhateverTheDesign) {
  for (int design = 1; design <= 4; ++design) {
    CorpusModel corpus(1000, 2000, 300);
    for (int side = 0; side < 4; ++side) SetThickness(corpus, side, 19);
    corpus.SetDesign(design);
    // The inner polygon depends on the board thicknesses and not on which board runs through: 19
    // to 1000 - 19 = 981 across and 19 to 2000 - 19 = 1981 up, the same for the four designs.
    const YDRectangle2D inner = CorpusSpace::Bounds(corpus.GetInnerPolygon());
    EXPECT_DOUBLE_EQ(inner.GetLeft(), 19);
    EXPECT_DOUBLE_EQ(inner.GetRight(), 981);
    EXPECT_DOUBLE_EQ(inner.GetBottom(), 19);
    EXPECT_DOUBLE_EQ(inner.GetTop(), 1981);
  }
  CorpusModel corpus(1000, 2000, 300);
  // A side of kind None counts as thickness 0 in the record, whatever material it still has, so
  // the opening starts at 0. The right side keeps the default 20 and the opening ends at 1000 - 20
  // = 980.
  corpus.SetBoardKind(CorpusSideID::Left, CorpusBoardKind::None);
  CorpusGeometry record;
  corpus.FillCorpusGeometry(record);
  EXPECT_DOUBLE_EQ(record.InnerLeft(), 0);
  EXPECT_DOUBLE_EQ(record.thickness[CorpusSideID::Left], 0);
  EXPECT_EQ(record.kind[CorpusSideID::Left], CorpusBoardKind::None);
  EXPECT_DOUBLE_EQ(record.InnerRight(), 980);
  EXPECT_EQ(record.InnerLeftRight(), std::make_pair(0.0, 980.0));
  EXPECT_EQ(record.InnerBottomTop(), std::make_pair(record.InnerBottom(), record.InnerTop()));
  // Rules out an opening of no height, for which the pair comparison above would also pass if the
  // two values were swapped.
  EXPECT_NE(record.InnerBottom(), record.InnerTop());
  // Each field has its getter and setter.
  EXPECT_DOUBLE_EQ(record.GetThickness(CorpusSideID::Left), 0);
  EXPECT_EQ(record.GetKind(CorpusSideID::Left), CorpusBoardKind::None);
  EXPECT_DOUBLE_EQ(record.GetDepth(), 300);
  CorpusGeometry copy;
  copy.SetOuterPolygon(record.GetOuterPolygon());
  copy.SetInnerPolygon(record.GetInnerPolygon());
  copy.SetDepth(record.GetDepth());
  copy.SetBackAllowance(12);
  // The record's fields are independent. Setting the right thickness to 25 does not move the inner
  // polygon, so the left and right limits still equal those of the source, 0 and 980.
  copy.SetThickness(CorpusSideID::Right, 25);
  copy.SetKind(CorpusSideID::Right, CorpusBoardKind::FrontMember);
  EXPECT_EQ(copy.InnerLeftRight(), record.InnerLeftRight());
  EXPECT_DOUBLE_EQ(CorpusSpace::Bounds(copy.GetOuterPolygon()).GetRight(), 1000);
  // The usable depth is the depth less the back allowance: 300 - 12 = 288.
  EXPECT_DOUBLE_EQ(copy.UsableDepth(), 288);
  EXPECT_DOUBLE_EQ(copy.thickness[CorpusSideID::Right], 25);
  EXPECT_EQ(copy.kind[CorpusSideID::Right], CorpusBoardKind::FrontMember);
  EXPECT_DOUBLE_EQ(copy.GetBackAllowance(), 12);
  // Without the left side the top starts at 0 and stops at the right side.
  CorpusTopSideModel top(corpus);
  EXPECT_DOUBLE_EQ(top.BoardStart(), 0);
  EXPECT_DOUBLE_EQ(top.BoardEnd(), 980);
}

TEST_F(CorpusTest, AccessorsOutsideTheSidesAnswerTheNeutralValues) {
  CorpusModel corpus;
  EXPECT_EQ(corpus.GetBoardKind(4), 0);
  // The sign bit is tested because a negative zero compares equal to 0, so an ordinary comparison
  // could not tell the two apart.
  EXPECT_TRUE(std::signbit(corpus.GetFrontMemberWidth(-1)));
  EXPECT_FALSE(corpus.HasFrontMember(7));
  EXPECT_FALSE(corpus.GetBoard(4));
  EXPECT_DOUBLE_EQ(corpus.GetBoardMaterial(-1).GetTotalThickness(), 20);
  // Setters ignore a side outside 0 to 3 instead of clamping it to a neighbour; the loop below
  // confirms that no board took the kind None.
  corpus.SetBoardKind(9, CorpusBoardKind::None);
  corpus.SetBoardMaterial(-1, Material(5));
  for (int side = 0; side < 4; ++side) EXPECT_EQ(corpus.GetBoardKind(side), CorpusBoardKind::Panel);
  corpus.SetBoardKind(CorpusSideID::Top, CorpusBoardKind::FrontAndBackMembers);
  EXPECT_TRUE(corpus.HasFrontMember(CorpusSideID::Top) && corpus.HasBackMember(CorpusSideID::Top));
  corpus.SetBoardKind(CorpusSideID::Top, CorpusBoardKind::BackMember);
  EXPECT_FALSE(corpus.HasFrontMember(CorpusSideID::Top));
}

TEST_F(CorpusTest, ChangeHandlersSetTheirOwnFieldOfTheSidesBoard) {
  CorpusModel corpus;
  // The defaults are read first, so that the later checks can show which widths a handler left
  // alone without fixing the default values here.
  const double front = corpus.GetFrontMemberWidth(CorpusSideID::Top);
  const double back = corpus.GetBackMemberWidth(CorpusSideID::Top);
  corpus.OnFrontMemberWidthChanged({CorpusSideID::Top, 65});
  EXPECT_DOUBLE_EQ(corpus.GetFrontMemberWidth(CorpusSideID::Top), 65);
  EXPECT_DOUBLE_EQ(corpus.GetBackMemberWidth(CorpusSideID::Top), back);
  corpus.OnBackMemberWidthChanged({CorpusSideID::Top, 45});
  EXPECT_DOUBLE_EQ(corpus.GetBackMemberWidth(CorpusSideID::Top), 45);
  EXPECT_DOUBLE_EQ(corpus.GetFrontMemberWidth(CorpusSideID::Top), 65);
  EXPECT_DOUBLE_EQ(corpus.GetFrontMemberWidth(CorpusSideID::Bottom), front);  // other sides untouched
  // The change record holds the side, a width and a kind. Each handler reads the side and its own
  // value, so the 0.0 is only a filler and does not become a width.
  corpus.OnBoardKindChanged({CorpusSideID::Left, 0.0, CorpusBoardKind::FrontAndBackMembers});
  EXPECT_EQ(corpus.GetBoardKind(CorpusSideID::Left), CorpusBoardKind::FrontAndBackMembers);
  EXPECT_EQ(corpus.GetBoardKind(CorpusSideID::Right), CorpusBoardKind::Panel);
  // A side outside the four changes nothing.
  corpus.OnBoardKindChanged({4, 0.0, CorpusBoardKind::None});
  corpus.OnFrontMemberWidthChanged({-1, 99});
  // The left side already has front and back members at this point, so the loop can only ask that
  // no side became None, not that they are all panels.
  for (int side = 0; side < 4; ++side) EXPECT_NE(corpus.GetBoardKind(side), CorpusBoardKind::None);
  EXPECT_DOUBLE_EQ(corpus.GetFrontMemberWidth(CorpusSideID::Right), front);
}

// Group 0 is the top and bottom, group 1 the left and right sides. Setting a group writes to both
// boards, but reading it answers from one of them, so a group whose boards differ does not show
// it: with the bottom at 30 the group still answers 20.
TEST_F(CorpusTest, GroupMaterialsGoToTheBoardsOfTheirGroup) {
  CorpusModel corpus;
  corpus.SetBoardMaterial(CorpusSideID::Bottom, Material(30));
  EXPECT_DOUBLE_EQ(corpus.GetConstructionGroupMaterial(0).GetTotalThickness(), 20);  // the top's
  corpus.SetConstructionGroupMaterial(0, Material(16));
  EXPECT_DOUBLE_EQ(corpus.GetBoardThickness(CorpusSideID::Top), 16);
  EXPECT_DOUBLE_EQ(corpus.GetBoardThickness(CorpusSideID::Bottom), 16);
  EXPECT_DOUBLE_EQ(corpus.GetBoardThickness(CorpusSideID::Left), 20);
  corpus.SetConstructionGroupMaterial(1, Material(22));
  EXPECT_DOUBLE_EQ(corpus.GetBoardThickness(CorpusSideID::Right), 22);
  EXPECT_DOUBLE_EQ(corpus.GetConstructionGroupMaterial(1).GetTotalThickness(), 22);
  // A group number with no boards behind it is ignored, and the top keeps the 16 set earlier.
  corpus.SetConstructionGroupMaterial(5, Material(3));
  EXPECT_DOUBLE_EQ(corpus.GetBoardThickness(CorpusSideID::Top), 16);
  EXPECT_TRUE(corpus.HasConstructionGroup(0) && corpus.HasConstructionGroup(1));
  EXPECT_FALSE(corpus.HasConstructionGroup(2));
}

// The swap exchanges the whole boards: kind, member widths and material move together. The two
// sides start out different in each of these, so a field left behind would show after the first
// swap.
TEST_F(CorpusTest, SwappingLeftAndRightTwiceRestoresBoth) {
  CorpusModel corpus;
  corpus.SetBoardKind(CorpusSideID::Left, CorpusBoardKind::FrontMember);
  corpus.SetFrontMemberWidth(CorpusSideID::Left, 70);
  SetThickness(corpus, CorpusSideID::Right, 30);
  corpus.SwapLeftAndRight();
  EXPECT_EQ(corpus.GetBoardKind(CorpusSideID::Right), CorpusBoardKind::FrontMember);
  EXPECT_DOUBLE_EQ(corpus.GetFrontMemberWidth(CorpusSideID::Right), 70);
  EXPECT_DOUBLE_EQ(corpus.GetBoardThickness(CorpusSideID::Left), 30);
  corpus.SwapLeftAndRight();
  EXPECT_EQ(corpus.GetBoardKind(CorpusSideID::Left), CorpusBoardKind::FrontMember);
  EXPECT_DOUBLE_EQ(corpus.GetBoardThickness(CorpusSideID::Right), 30);
}

TEST_F(CorpusTest, StreamsOfEveryVersionRead) {
  // Version 4: the four boards and the design.
  CorpusModel source;
  source.SetBoardKind(CorpusSideID::Top, CorpusBoardKind::FrontAndBackMembers);
  source.SetFrontMemberWidth(CorpusSideID::Bottom, 90);
  source.SetDesign(CorpusDesign::ContinuousTopBottom);
  CorpusModel copy = RoundTrip(source);
  EXPECT_EQ(copy.GetBoardKind(CorpusSideID::Top), CorpusBoardKind::FrontAndBackMembers);
  EXPECT_DOUBLE_EQ(copy.GetFrontMemberWidth(CorpusSideID::Bottom), 90);
  EXPECT_EQ(copy.GetDesign(), CorpusDesign::ContinuousTopBottom);

  // Version 3: the boards; the design is continuous sides whatever it was.
  CorpusModel v3;
  // A design other than the expected one is set first, so that the check proves reading resets it
  // and does not just find the default.
  v3.SetDesign(CorpusDesign::ContinuousTop);
  ASSERT_TRUE(ReadBytes(v3, VersionedStream(3, [](YDDataObjectStreamer& s) {
    // Each board is stored as a kind, a front width and a back width, in that order. Stored kinds
    // are not in the order of the sides: board 1 is the right side, and its 5 reads as BackMember.
    for (int i = 0; i < 4; ++i) s.WriteInt16(i == 1 ? 5 : 2), s.WriteDouble(100), s.WriteDouble(110);
  })));
  EXPECT_EQ(v3.GetDesign(), CorpusDesign::ContinuousSides);
  EXPECT_EQ(v3.GetBoardKind(CorpusSideID::Right), CorpusBoardKind::BackMember);
  EXPECT_DOUBLE_EQ(v3.GetBackMemberWidth(CorpusSideID::Top), 110);

  // Version 1: the side kinds; top and bottom panels; the depth corrected once.
  CorpusModel v1(1000, 2000, 300);
  // Version 1 stores only the left and right kinds. The top is set to None beforehand to show that
  // reading turns it back into a panel.
  v1.SetBoardKind(CorpusSideID::Top, CorpusBoardKind::None);
  ASSERT_TRUE(ReadBytes(v1, VersionedStream(1, [](YDDataObjectStreamer& s) { s.WriteInt16(2), s.WriteInt16(1); })));
  EXPECT_EQ(v1.GetBoardKind(CorpusSideID::Left), CorpusBoardKind::Panel);
  EXPECT_EQ(v1.GetBoardKind(CorpusSideID::Right), CorpusBoardKind::None);
  EXPECT_EQ(v1.GetBoardKind(CorpusSideID::Top), CorpusBoardKind::Panel);
  EXPECT_DOUBLE_EQ(v1.GetFrontMemberWidth(CorpusSideID::Left), 120);
  double depth = 0;
  // Reading version 1 leaves a pending depth that can be taken once. The first call overwrites the
  // argument, giving 321.5 for a corpus 300 deep; the second finds nothing pending and leaves the
  // 7 as it is.
  v1.TakeLegacyDepth(depth);
  EXPECT_DOUBLE_EQ(depth, 321.5);
  depth = 7;
  v1.TakeLegacyDepth(depth);
  EXPECT_DOUBLE_EQ(depth, 7);

  // Version 2: no depth correction, and the flag cleared.
  CorpusModel v2(1000, 2000, 300);
  // The version 1 stream is read first only to set the pending depth. Without it, the check after
  // version 2 would pass on a flag that was never raised.
  ASSERT_TRUE(ReadBytes(v2, VersionedStream(1, [](YDDataObjectStreamer& s) { s.WriteInt16(1), s.WriteInt16(1); })));
  ASSERT_TRUE(ReadBytes(v2, VersionedStream(2, [](YDDataObjectStreamer& s) { s.WriteInt16(3), s.WriteInt16(4); })));
  EXPECT_FALSE(v2.HasLegacyDepth());
  EXPECT_EQ(v2.GetBoardKind(CorpusSideID::Right), CorpusBoardKind::FrontMember);
}

TEST_F(CorpusTest, BoardMaterialsLiveInAListUnderTheCorpusRecord) {
  KDObjectHandle owner = NewOwner();
  CorpusModel source;
  // The thicknesses 10, 11, 12 and 13 are all different, so a list stored or read back in the
  // wrong order would fail.
  for (int side = 0; side < 4; ++side) SetThickness(source, side, 10 + side);
  source.SaveToObject(owner);
  CorpusModel loaded;
  loaded.LoadFromObject(owner);
  for (int side = 0; side < 4; ++side) EXPECT_DOUBLE_EQ(loaded.GetBoardThickness(side), 10 + side) << side;

  // A list under four entries leaves the materials as they are.
  KDObjectHandle other = NewOwner();
  CorpusModel bare;
  // The qualified call runs the base class's save alone, which creates the data record without the
  // corpus's own step of writing its materials. The record must exist before FindDataBlob can
  // return it and the short list can be stored under it.
  bare.SubModel::SaveToObject(other);
  KDObjectHandle record = bare.FindDataBlob(other);
  ASSERT_TRUE(record);
  MaterialList three;
  for (int i = 0; i < 3; ++i) three.push_back(Material(40.0 + i));
  three.SaveTo(record);
  CorpusModel kept;
  // 17 is neither the default 20 nor one of the listed 40, 41 and 42, so it can only survive if
  // loading leaves the material untouched.
  SetThickness(kept, CorpusSideID::Left, 17);
  kept.LoadFromObject(other);
  EXPECT_DOUBLE_EQ(kept.GetBoardThickness(CorpusSideID::Left), 17);
}

TEST_F(CorpusTest, TheBackShortensTheTopAndCutsGroovesIntoThePanels) {
  CorpusModel corpus(1000, 2000, 300);
  BackModel back;
  back.SetKind(BackKind::Dado);
  // The back keeps its own copy of the dimensions, so they are set to the same values as the
  // corpus before the boards are generated with it.
  back.SetCorpusDimensions(1000, 2000, 300);
  Registry r;
  FurniturePartList parts;
  corpus.GenerateParts(parts, &r.registry, &back);
  ASSERT_EQ(parts.size(), 4u);
  // Dado: setback 5 + groove 21 off the top's depth; no groove in the top.
  const Extent top = PartExtent(*parts[2]);
  // The top ends where the back begins, at 300 - 5 - 21 = 274. The back passes behind it, which is
  // why the top carries no groove while the side does.
  EXPECT_NEAR(top.maxY - top.minY, 300 - 26, 1e-9);
  EXPECT_TRUE(parts[2]->GetAttachedItems().empty());
  ASSERT_EQ(parts[0]->GetAttachedItems().size(), 1u);
  const MachiningRecord& groove = parts[0]->GetAttachedItems()[0];
  EXPECT_DOUBLE_EQ(groove.width, 21);
  EXPECT_DOUBLE_EQ(groove.depth, 8);
  EXPECT_DOUBLE_EQ(groove.length, 2000);

  // A top of stretchers: the back one stops where the back begins, as the
  // panel does.
  corpus.SetBoardKind(CorpusSideID::Top, CorpusBoardKind::FrontAndBackMembers);
  corpus.SetBackMemberWidth(CorpusSideID::Top, 80);
  FurniturePartList stretchers;
  corpus.GenerateSide(CorpusSideID::Top, stretchers, &r.registry, &back);
  ASSERT_EQ(stretchers.size(), 2u);
  const Extent rear = PartExtent(*stretchers[1]);
  // The front edge of the rear stretcher is still measured from the full depth, 300 - 80 = 220,
  // and only its rear edge is cut to 274. It ends up 54 wide, not the 80 that was set.
  EXPECT_NEAR(rear.minY, 220, 1e-9);
  EXPECT_NEAR(rear.maxY, 300 - 26, 1e-9);
}

TEST_F(CorpusTest, ASideOfStilesTakesTheBacksGrooveInItsBackStile) {
  CorpusModel corpus(1000, 2000, 300);
  BackModel back;
  back.SetKind(BackKind::Dado);
  back.SetCorpusDimensions(1000, 2000, 300);
  Registry r;
  // The groove of a full left panel: where it lands in the corpus.
  FurniturePartList panel;
  corpus.GenerateSide(CorpusSideID::Left, panel, &r.registry, &back);
  ASSERT_EQ(panel.size(), 1u);
  ASSERT_EQ(panel[0]->GetAttachedItems().size(), 1u);
  // Transforming the origin by the groove's placement gives its position in corpus coordinates,
  // which can be compared between boards whose own frames differ.
  const auto expected = panel[0]->GetAttachedItems()[0].placement.TransformXYZ(0, 0, 0);

  // Stiles of 120 and 80 mm: the groove belongs to the back stile, in the
  // back stile's own outline and frame, at the same place in the corpus.
  corpus.SetBoardKind(CorpusSideID::Left, CorpusBoardKind::FrontAndBackMembers);
  corpus.SetFrontMemberWidth(CorpusSideID::Left, 120);
  corpus.SetBackMemberWidth(CorpusSideID::Left, 80);
  FurniturePartList stiles;
  corpus.GenerateSide(CorpusSideID::Left, stiles, &r.registry, &back);
  ASSERT_EQ(stiles.size(), 2u);
  // The front stile comes first in the list and must stay without a groove; attaching the groove
  // to both pieces would cut it twice.
  EXPECT_TRUE(stiles[0]->GetAttachedItems().empty());
  ASSERT_EQ(stiles[1]->GetAttachedItems().size(), 1u);
  const MachiningRecord& groove = stiles[1]->GetAttachedItems()[0];
  EXPECT_DOUBLE_EQ(groove.length, 2000);
  EXPECT_DOUBLE_EQ(groove.width, 21);
  EXPECT_DOUBLE_EQ(groove.depth, 8);
  const auto at = groove.placement.TransformXYZ(0, 0, 0);
  EXPECT_NEAR(at.x, expected.x, 1e-9);
  EXPECT_NEAR(at.y, expected.y, 1e-9);
  EXPECT_NEAR(at.z, expected.z, 1e-9);
  const Extent stile = PartExtent(*stiles[1]);
  // Unlike a top stretcher, the back stile is not shortened by the back: it keeps its full 80,
  // from 220 to 300, and takes the groove instead. The last two checks make sure the groove starts
  // strictly inside the stile.
  EXPECT_NEAR(stile.minY, 220, 1e-9);
  EXPECT_NEAR(stile.maxY, 300, 1e-9);
  EXPECT_GT(at.y, stile.minY);
  EXPECT_LT(at.y, stile.maxY);
}

}  // namespace
