// The small sub-models and values: front kinds, front gaps, handle
// settings, the settings, plinth and scribe models, the back with its
// dimension sets, fitting moves and transform data.
#include <cmath>

#include "BackModel.h"
#include "FrontKinds.h"
#include "FurnitureModel.h"
#include "ModelSupport.h"
#include "PlinthScribe.h"
#include "SectionFittings.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDExtrudeObj.h"

using namespace Shelving;
using namespace ShelvingTesting;

namespace {

// Adds nothing to ShelvingTest; it only gives the tests below a suite name of their own.
class SubModelsTest : public ShelvingTest {};

TEST_F(SubModelsTest, FrontKindsClassifyDoorsAndDrawers) {
  // Kinds -1, 0 and 9 stand for "no front": no pieces, group -1, and neither door nor drawer.
  // Doors, kinds 1 to 3, share group 6. Drawers share group 7 and have kind minus 3 pieces, so
  // kind 5 gives 2 and kind 8 gives 5.
  struct Row {
    int kind, pieces, group;
    bool door, drawer, several;
  };
  const Row rows[] = {{-1, 0, -1, false, false, false}, {0, 0, -1, false, false, false}, {1, 1, 6, true, false, false},
                      {2, 1, 6, true, false, false},    {3, 2, 6, true, false, true},    {4, 1, 7, false, true, false},
                      {5, 2, 7, false, true, true},     {8, 5, 7, false, true, true},    {9, 0, -1, false, false, false}};
  for (const Row& r : rows) {
    EXPECT_EQ(GetPieceCount(r.kind), r.pieces) << r.kind;
    EXPECT_EQ(GetFrontConstructionGroup(r.kind), r.group) << r.kind;
    EXPECT_EQ(IsDoorKind(r.kind), r.door) << r.kind;
    EXPECT_EQ(IsDrawerKind(r.kind), r.drawer) << r.kind;
    EXPECT_EQ(HasSeveralPieces(r.kind), r.several) << r.kind;
  }
  // Kind 3 is a pair of leaves, so the leaf index decides: leaf 0 behaves like a door of kind 1,
  // leaf 1 like one of kind 2.
  EXPECT_FALSE(IsPlacedFromRight(3, 0));
  EXPECT_TRUE(IsPlacedFromRight(3, 1));
  EXPECT_TRUE(IsPlacedFromRight(2, 0));
  // Kind 2 is a single door, so even leaf index 1 does not make it the right leaf of a pair.
  EXPECT_FALSE(IsDoubleDoorRightLeaf(2, 1));
  // Unlike GetPieceCount, which answers 0 for kind 0, this count does not drop to 0 there: kind 0
  // still gives 1. For kind 7 it is 7 - 3 = 4.
  EXPECT_EQ(FrontPieceCount(0), 1);
  EXPECT_EQ(FrontPieceCount(7), 4);
  EXPECT_EQ(DrawerKindCount(), int32_t(DrawerKinds().size()));
}

TEST_F(SubModelsTest, FrontGapsMergeSplitAndFit) {
  const FrontGap defaults;
  EXPECT_TRUE(defaults == FrontGap(3, 3, 3, 3, 3, 1.5));
  FrontGap merged(3, 3, 3, 3, 3, 1.5);
  // Compares value by value. Only the second one differs, 3 against 4, so it alone turns into
  // kUndefinedGap and the five equal ones stay.
  merged.MarkDifferences(FrontGap(3, 4, 3, 3, 3, 1.5));
  EXPECT_TRUE(merged == FrontGap(3, kUndefinedGap, 3, 3, 3, 1.5));
  // The counterpart of marking: a value that is already set wins, and only the undefined second
  // one is taken from the argument. The result keeps 2 and 1 where the argument has 3 and 1.5.
  FrontGap edited(2, kUndefinedGap, 2, 2, 2, 1);
  edited.FillUndefined(FrontGap(3, 4, 3, 3, 3, 1.5));
  EXPECT_TRUE(edited == FrontGap(2, 4, 2, 2, 2, 1));

  struct Split {
    uint32_t index, count;
    double first, second;
  };
  // The gap of 4 between pieces is shared, half to each neighbour. A lone piece keeps both outer
  // gaps of 9, the first of three gets 9 and 2, the middle one 2 and 2, the last one 2 and 9.
  for (const Split& s : {Split{0, 1, 9, 9}, Split{0, 3, 9, 2}, Split{1, 3, 2, 2}, Split{2, 3, 2, 9}}) {
    double a = 9, b = 9;
    FrontGap().SplitBetweenGap(a, b, 4, s.index, s.count);
    EXPECT_DOUBLE_EQ(a, s.first) << s.index << "/" << s.count;
    EXPECT_DOUBLE_EQ(b, s.second) << s.index << "/" << s.count;
  }

  struct Fit {
    double width, height;
    int kind;
    bool fits;
  };
  // Each piece needs at least 50 in width and height after the gaps. A pair of doors 109 wide
  // leaves 109 - 3 - 3 - 3 = 100, so 50 per leaf. Three drawers 159 high leave 159 - 3 - 3 - 2 *
  // 1.5 = 150, again 50 each. Kind 0 has no front, so even 1 x 1 fits.
  const Fit fits[] = {{600, 700, 3, true},  {100, 700, 3, false}, {109, 700, 3, true}, {108.9, 700, 3, false},
                      {600, 56, 1, true},   {600, 55.9, 1, false}, {56, 600, 4, true}, {55, 600, 4, false},
                      {600, 159, 6, true},  {600, 158.9, 6, false}, {1, 1, 0, true}};
  for (const Fit& f : fits)
    EXPECT_EQ(FrontGap().FitsInto(FrontSize{f.width, f.height}, f.kind), f.fits) << f.width << "x" << f.height;
  // Gaps of 40 on both sides would leave 100 - 80 = 20 of the width, less than the 50 a front
  // needs, so the second gap is chosen instead of the first.
  EXPECT_TRUE(ChooseFittingGap(FrontGap(40, 1), defaults, FrontSize{100, 700}, 1) == defaults);
  // Rounding noise of 1e-14 counts as equal, a real difference of 0.001 does not.
  EXPECT_TRUE(FrontGap(1, 1).NearlyEquals(FrontGap(1 + 1e-14, 1)));
  EXPECT_FALSE(FrontGap(1, 1).NearlyEquals(FrontGap(1.001, 1)));
  // Each of the six values counts on its own.
  const FrontGap all(1, 2, 3, 4, 5, 6);
  const FrontGap oneOff[] = {{1.5, 2, 3, 4, 5, 6}, {1, 2.5, 3, 4, 5, 6}, {1, 2, 3.5, 4, 5, 6},
                             {1, 2, 3, 4.5, 5, 6}, {1, 2, 3, 4, 5.5, 6}, {1, 2, 3, 4, 5, 6.5}};
  EXPECT_TRUE(all.NearlyEquals(FrontGap(1, 2, 3, 4, 5, 6)));
  // Both directions are compared, so a comparison that skips a value or treats its two sides
  // differently shows up together with the index of that value.
  for (size_t i = 0; i < std::size(oneOff); ++i) {
    EXPECT_FALSE(all.NearlyEquals(oneOff[i])) << i;
    EXPECT_FALSE(oneOff[i].NearlyEquals(all)) << i;
  }
}

TEST_F(SubModelsTest, HandleSettingsFollowTheFrontKind) {
  HandleSettings h;
  // With a position other than 0, a door kind sets both insets to 50 and clears the rotation set
  // here.
  h.SetPosition(1);
  h.SetRotation(30);
  h.ApplyFrontKindDefaults(2);
  EXPECT_DOUBLE_EQ(h.GetHorizontalInset(), 50);
  EXPECT_DOUBLE_EQ(h.GetVerticalInset(), 50);
  EXPECT_DOUBLE_EQ(h.GetRotation(), 0);
  // Position 0 puts the handle at mid-height of the door, where the vertical inset is an offset
  // from the middle; its default is therefore 0 and not 50.
  h.SetPosition(0);
  h.ApplyFrontKindDefaults(1);
  EXPECT_DOUBLE_EQ(h.GetVerticalInset(), 0);
  // Kind 0 has no defaults for the insets, so the 7 survives, but the rotation is cleared all the
  // same.
  h.SetHorizontalInset(7);
  h.SetRotation(15);
  h.ApplyFrontKindDefaults(0);
  EXPECT_DOUBLE_EQ(h.GetHorizontalInset(), 7);
  EXPECT_DOUBLE_EQ(h.GetRotation(), 0);
  h.SetRotation(15);
  // ApplyFrontKindInsets changes the insets and leaves the rotation alone, unlike
  // ApplyFrontKindDefaults. A drawer handle is placed from the middle of the front, hence a
  // horizontal inset of 0.
  h.ApplyFrontKindInsets(5);
  EXPECT_DOUBLE_EQ(h.GetHorizontalInset(), 0);
  EXPECT_DOUBLE_EQ(h.GetRotation(), 15);

  // These spellings mean "no symbol" and become an empty name. The leading blank or the angle
  // brackets are part of what is recognised.
  for (const char* name : {" No Handle", " Kein Griff", "<No Handle>"}) {
    HandleSettings n;
    n.SetSymbolName(TXString(name));
    n.NormaliseNoHandleName();
    EXPECT_TRUE(n.GetSymbolName().IsEmpty()) << name;
  }
  // Without the leading blank the same words are an ordinary symbol name and must be kept.
  HandleSettings kept;
  kept.SetSymbolName(TXString("No Handle"));
  kept.NormaliseNoHandleName();
  EXPECT_EQ(kept.GetSymbolName(), TXString("No Handle"));

  // A stored position above 2 reads as 0; the rest round-trips.
  HandleSettings source;
  source.SetSymbolName(TXString("Bügel"));
  source.SetPosition(2), source.SetHorizontalInset(1.25), source.SetVerticalInset(-3), source.SetRotation(90);
  // Position 2 is the highest valid one. Both 3 and -1 are written as they are and turn into 0 on
  // reading, so the lower bound is checked as well as the upper one.
  for (int position : {2, 3, -1}) {
    source.SetPosition(position);
    // Write runs twice through the same code: first into a sizer that only counts, then into a
    // buffer of exactly that size. Both passes must emit the same fields, or the writer would not
    // match its buffer.
    YDDataObjectSizer sizer;
    source.Write(sizer);
    std::vector<uint8_t> bytes(sizer.GetSize());
    YDDataObjectWriter writer(bytes.data());
    source.Write(writer);
    // The name in Mac Roman: five bytes, the u-umlaut one byte (0x9F).
    ASSERT_GE(bytes.size(), 9u);
    // The length comes first as four bytes, highest byte first, then the characters without a
    // closing zero.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9),
              (std::vector<uint8_t>{0, 0, 0, 5, 'B', 0x9F, 'g', 'e', 'l'}));
    HandleSettings read;
    YDDataObjectReader reader(bytes.data(), bytes.data() + bytes.size());
    read.Read(reader);
    // Read must find every field it expects within the bytes written; running past the end would
    // set the failed state.
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(read.GetPosition(), position == 2 ? 2 : 0) << position;
    EXPECT_EQ(read.GetSymbolName(), source.GetSymbolName());
    EXPECT_DOUBLE_EQ(read.GetHorizontalInset(), 1.25);
    EXPECT_DOUBLE_EQ(read.GetRotation(), 90);
  }
}

// A door leaf of 400 x 700 standing in the x-z plane from (100, 0) to (500, 700).
PartShape DoorLeaf() {
  // The steps depend on their order. The two rotations about the world axes turn the 700 side
  // upright and the 400 side along x while the leaf is still at the origin; the translation then
  // moves it to x = 100 and y = -20.
  RJTransformMatrix m;
  m.RotateWorldY(-90);
  m.RotateWorldZ(-90);
  m.Translate(100, -20, 0);
  return PartShape(RectanglePolygon(700, 400), m, 19);
}

TEST_F(SubModelsTest, HandlePlacementOnDoorsAndDrawers) {
  const PartShape leaf = DoorLeaf();
  HandleSettings h;
  h.SetHorizontalInset(50);
  h.SetVerticalInset(40);
  // x and z are the expected centre of the handle. Doors measure the horizontal inset from the
  // edge they open at, to the handle's near side, so half the handle width is added: 500 - 50 - 10
  // = 440, or 100 + 50 + 10 = 160 when placed from the right. A drawer measures from its middle,
  // 300 + 50 = 350. Vertically, position 0 counts up from mid-height, 1 down from the top and 2 up
  // from the bottom.
  struct Row {
    int kind, leaf, position;
    double x, z;
  };
  // Handle symbol 20 wide, 100 high.
  const Row rows[] = {
      {1, 0, 0, 500 - 50 - 10, 350 + 40}, {1, 0, 1, 440, 700 - 50 - 40}, {1, 0, 2, 440, 0 + 50 + 40},
      {2, 0, 0, 100 + 50 + 10, 390},      {3, 1, 0, 160, 390},           {3, 0, 0, 440, 390},
      {4, 0, 0, 300 + 50, 390},
  };
  for (const Row& r : rows) {
    h.SetPosition(r.position);
    const HandlePlacement p(h, leaf, r.kind, int16_t(r.leaf));
    const YDPoint3D at = p.HandlePosition(20, 100);
    EXPECT_NEAR(at.x, r.x, 1e-9) << r.kind << "/" << r.leaf << "/" << r.position;
    EXPECT_NEAR(at.z, r.z, 1e-9) << r.kind << "/" << r.leaf << "/" << r.position;
    // The handle stays in the plane of the leaf at y = -20, whatever the kind or position.
    EXPECT_NEAR(at.y, -20, 1e-9);
    EXPECT_TRUE(p.HandleFits(20, 100));
  }
  // Turned by 90 degrees the footprint's width and height swap.
  h.SetPosition(0);
  h.SetRotation(90);
  const HandlePlacement turned(h, leaf, 1, 0);
  // The half width is now 50 instead of 10, which puts the centre at 400 where the unturned handle
  // had 440.
  EXPECT_NEAR(turned.HandlePosition(20, 100).x, 500 - 50 - 50, 1e-9);
  // For a door placed from the right the rotation changes its sign, so that the handle appears
  // mirrored; drawers keep the sign as set.
  EXPECT_DOUBLE_EQ(HandlePlacement(h, leaf, 2, 0).SignedRotation(), -90);
  EXPECT_DOUBLE_EQ(HandlePlacement(h, leaf, 4, 0).SignedRotation(), 90);
  // Too big for the leaf.
  h.SetRotation(0);
  EXPECT_FALSE(HandlePlacement(h, leaf, 1, 0).HandleFits(20, 800));
  // The centre moves to 500 - 395 - 10 = 95, so the handle covers 85 to 105 and crosses the left
  // edge at 100.
  h.SetHorizontalInset(395);
  EXPECT_FALSE(HandlePlacement(h, leaf, 1, 0).HandleFits(20, 100));
  // A handle 20 x 100 flush with an edge of the leaf (x 100 to 500, z 0 to
  // 700) still fits; pushed 10 past it, it does not.
  struct Edge {
    int kind, leaf, position;
    double horizontal, vertical;
    bool fits;
  };
  // In position 0 an inset of 380 puts the centre at 500 - 380 - 10 = 110, covering 100 to 120,
  // just inside; 390 gives 90 to 110. In position 1 a vertical inset of 600 covers z 0 to 100, and
  // 610 covers -10 to 90.
  const Edge edges[] = {
      {1, 0, 1, 50, 0, true},   {1, 0, 1, 50, -10, false},  // top
      {1, 0, 2, 50, 0, true},   {1, 0, 2, 50, -10, false},  // bottom
      {1, 0, 0, 0, 0, true},    {1, 0, 0, -10, 0, false},   // right (a door placed from the left)
      {2, 0, 0, 0, 0, true},    {2, 0, 0, -10, 0, false},   // left (a door placed from the right)
      {1, 0, 0, 380, 0, true},  {1, 0, 0, 390, 0, false},   // the inset pushes it out on the left
      {1, 0, 1, 50, 600, true}, {1, 0, 1, 50, 610, false},  // the inset pushes it out at the bottom
      // Containment is exact: a hair past an edge is past it.
      {1, 0, 0, -5e-10, 0, false}, {2, 0, 0, -5e-10, 0, false}, {1, 0, 1, 50, -5e-10, false},
      {1, 0, 2, 50, -5e-10, false},
  };
  for (const Edge& e : edges) {
    h.SetPosition(e.position);
    h.SetHorizontalInset(e.horizontal);
    h.SetVerticalInset(e.vertical);
    EXPECT_EQ(HandlePlacement(h, leaf, e.kind, int16_t(e.leaf)).HandleFits(20, 100), e.fits)
        << e.kind << "/" << e.position << " " << e.horizontal << " " << e.vertical;
  }
}

TEST_F(SubModelsTest, SettingsModelKeepsItsDisplayModeAgainstStoredValuesOutOfRange) {
  SettingsModel defaults;
  EXPECT_EQ(defaults.GetDisplayMode(), 1);
  EXPECT_TRUE(defaults.GetShowPlanCross());
  // The constructor argument is the display mode that a bad stored value falls back to.
  SettingsModel model(2);
  // The stored mode 7 is out of range, so 2 stays. The value is still consumed, which lets the
  // flag after it be read from the right place.
  ASSERT_TRUE(ReadBytes(model, VersionedStream(1, [](YDDataObjectStreamer& s) { s.WriteInt32(7), s.WriteBool(0); })));
  EXPECT_EQ(model.GetDisplayMode(), 2);
  EXPECT_FALSE(model.GetShowPlanCross());
  // 0 is a valid mode, not a sign for "unset", so it must survive storing.
  model.SetDisplayMode(0);
  EXPECT_EQ(RoundTrip(model).GetDisplayMode(), 0);
  // The settings own no construction group, yet asking for a group's material still answers with a
  // usable default 20 thick.
  EXPECT_FALSE(model.HasConstructionGroup(0));
  EXPECT_DOUBLE_EQ(model.GetConstructionGroupMaterial(3).GetTotalThickness(), 20);
}

TEST_F(SubModelsTest, BlindPanelsRefuseNegativeSizes) {
  ScribeModel scribe;
  EXPECT_FALSE(scribe.IsEnabled());
  EXPECT_DOUBLE_EQ(scribe.GetHeight(), 100);
  EXPECT_DOUBLE_EQ(scribe.GetRecess(), 20);
  EXPECT_DOUBLE_EQ(scribe.GetThickness(), 20);
  // A negative size is refused silently: the setter returns and the former value stays, here the
  // default of 100.
  scribe.SetHeight(-5);
  EXPECT_DOUBLE_EQ(scribe.GetHeight(), 100);
  // Values this close to zero count as zero in the check, so this one is accepted, and it is
  // stored as given, not rounded to 0.
  scribe.SetHeight(-1e-14);
  EXPECT_DOUBLE_EQ(scribe.GetHeight(), -1e-14);
  scribe.SetHeight(0);
  EXPECT_DOUBLE_EQ(scribe.GetHeight(), 0);
  scribe.SetRecess(-1);
  EXPECT_DOUBLE_EQ(scribe.GetRecess(), 20);
  scribe.SetThickness(-2);
  EXPECT_DOUBLE_EQ(scribe.GetThickness(), 20);
  // With a covering the thickness read is still the one written.
  Material covered(20.0);
  // Total thickness is the core plus its coverings. SetThickness changes the core only: 18 + 2 + 0
  // = 20, while GetThickness answers 18.
  covered.Details().covering1Thickness = 2;
  covered.Details().covering2Thickness = 0;
  scribe.SetMaterial(covered);
  scribe.SetThickness(18);
  EXPECT_DOUBLE_EQ(scribe.GetThickness(), 18);
  EXPECT_DOUBLE_EQ(scribe.GetMaterial().GetTotalThickness(), 20);
  EXPECT_DOUBLE_EQ(scribe.GetEffectiveHeight(), 0);
  // The effective height follows the set height only while the scribe is enabled.
  scribe.SetEnabled(true);
  scribe.SetHeight(80);
  EXPECT_DOUBLE_EQ(scribe.GetEffectiveHeight(), 80);
  // Scribe and plinth answer to separate groups, 3 and 2, so a material assigned to one group does
  // not reach the other model.
  EXPECT_TRUE(scribe.HasConstructionGroup(3));
  EXPECT_FALSE(scribe.HasConstructionGroup(2));
  EXPECT_TRUE(PlinthModel().HasConstructionGroup(2));
}

TEST_F(SubModelsTest, PlinthAndScribeRecordsRoundTripWithTheirMaterials) {
  PlinthModel plinth;
  plinth.SetEnabled(true);
  plinth.SetHeight(120);
  plinth.SetRecess(35);
  plinth.SetKind(1);
  plinth.SetLegSymbolName(TXString("Leg Round"));
  PlinthModel copy = RoundTrip(plinth);
  EXPECT_TRUE(copy.IsEnabled());
  EXPECT_DOUBLE_EQ(copy.GetHeight(), 120);
  EXPECT_DOUBLE_EQ(copy.GetRecess(), 35);
  EXPECT_EQ(copy.GetKind(), 1);
  EXPECT_EQ(copy.GetLegSymbolName(), TXString("Leg Round"));
  // The stream: version 1, empty name, enabled, height, recess, kind, name.
  const std::vector<uint8_t> bytes = StreamBytes(plinth);
  // Adds up to 40 bytes. The empty name takes only its four length bytes, the kind two bytes, and
  // "Leg Round" four length bytes plus nine characters. The material is not in this record.
  EXPECT_EQ(bytes.size(), 4u + 4 + 1 + 8 + 8 + 2 + 4 + 9);

  KDObjectHandle owner = NewOwner();
  ScribeModel scribe;
  // Setting the material also sets the board thickness. 25 differs from the default of 20, so
  // finding it after loading proves that SaveToObject stored the material along with the record.
  scribe.SetConstructionGroupMaterial(3, Material(25));
  scribe.SetEnabled(true);
  scribe.SaveToObject(owner);
  ScribeModel loaded;
  loaded.LoadFromObject(owner);
  EXPECT_TRUE(loaded.IsEnabled());
  EXPECT_DOUBLE_EQ(loaded.GetThickness(), 25);
}

TEST_F(SubModelsTest, PlinthBoardAndScribeBoardLieBelowAndAboveTheCorpus) {
  Registry r;
  FurniturePartList parts;
  FurnitureFittingList fittings;
  PlinthModel plinth;
  plinth.SetConstructionGroupMaterial(2, Material(19));
  // GetPlinthHeight gives the height the plinth would have; GetPresentPlinthHeight gives 0 until
  // it is enabled. Code that lifts the corpus has to pick the right one.
  EXPECT_DOUBLE_EQ(plinth.GetPlinthHeight(), 100);
  EXPECT_DOUBLE_EQ(plinth.GetPresentPlinthHeight(), 0);
  plinth.SetEnabled(true);
  // The board spans the whole width, starts at the recess of 20 behind the front and is 19 thick,
  // so it ends at y = 39. It hangs from z = 0 down to -100, because the corpus keeps its origin at
  // its own underside.
  plinth.CreateParts(600, 400, parts, fittings, &r.registry);
  ASSERT_EQ(parts.size(), 1u);
  const Extent board = PartExtent(*parts[0]);
  EXPECT_NEAR(board.minX, 0, 1e-9);
  EXPECT_NEAR(board.maxX, 600, 1e-9);
  EXPECT_NEAR(board.minY, 20, 1e-9);
  EXPECT_NEAR(board.maxY, 39, 1e-9);
  EXPECT_NEAR(board.minZ, -100, 1e-9);
  EXPECT_NEAR(board.maxZ, 0, 1e-9);
  EXPECT_EQ(r.registry.GetID(TXString("Plinth")), 2);
  EXPECT_EQ(parts[0]->GetEdges(), EdgesConfiguration({0, 1, 1, 1}));
  // The board kind yields a part and no fittings; the leg kind does the opposite.
  EXPECT_TRUE(fittings.empty());
  // Seen from the front the board is its face, 600 wide and 100 high below
  // the corpus, as the settings preview draws it.
  const YDRectangle2D face = CorpusSpace::Bounds(parts[0]->GetOutline());
  EXPECT_NEAR(face.GetLeft(), 0, 1e-9);
  EXPECT_NEAR(face.GetRight(), 600, 1e-9);
  EXPECT_NEAR(face.GetBottom(), -100, 1e-9);
  EXPECT_NEAR(face.GetTop(), 0, 1e-9);

  ScribeModel scribe;
  scribe.SetConstructionGroupMaterial(3, Material(19));
  FurniturePartList top;
  // The scribe was never enabled, and still a board is made: CreateParts does not check the flag,
  // so that is up to the caller. 1800 is the upper edge, and the default height of 100 puts the
  // lower one at 1700.
  scribe.CreateParts(600, 1800, top, &r.registry);
  ASSERT_EQ(top.size(), 1u);
  const Extent s = PartExtent(*top[0]);
  EXPECT_NEAR(s.minX, 0, 1e-9);
  EXPECT_NEAR(s.maxX, 600, 1e-9);
  EXPECT_NEAR(s.minY, 20, 1e-9);
  EXPECT_NEAR(s.maxY, 39, 1e-9);
  EXPECT_NEAR(s.minZ, 1700, 1e-9);
  EXPECT_NEAR(s.maxZ, 1800, 1e-9);
  EXPECT_EQ(r.registry.GetID(TXString("Scribe")), 3);

  // A stored plinth kind without a creator gives no height and no parts.
  plinth.SetKind(4);
  FurniturePartList none;
  plinth.CreateParts(600, 400, none, fittings, &r.registry);
  EXPECT_TRUE(none.empty());
  EXPECT_DOUBLE_EQ(plinth.GetPlinthHeight(), 0);
}

TEST_F(SubModelsTest, LegsStandFiftyInFromTheCornersAndTakeTheSymbolsHeight) {
  // A leg symbol whose box reaches z = 120.
  KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString("Leg Square"));
  ASSERT_TRUE(def);
  YDPolygon2D square;
  square.AddVertex(-20, -20), square.AddVertex(20, -20), square.AddVertex(20, 20), square.AddVertex(-20, 20);
  square.SetClosed(true);
  YDFC::YDObjects::YDExtrudeObj leg(square, 0, 120);
  gSDK->AddObjectToContainer(leg.GetHandle(), def);

  PlinthModel plinth;
  plinth.SetKind(1);
  plinth.SetLegSymbolName(TXString("Leg Square"));
  // With legs the height comes from the symbol's box, not from the set height, which is still the
  // default of 100.
  EXPECT_DOUBLE_EQ(plinth.GetPlinthHeight(), 120);
  Registry r;
  FurniturePartList parts;
  FurnitureFittingList fittings;
  plinth.CreateParts(600, 400, parts, fittings, &r.registry);
  EXPECT_TRUE(parts.empty());
  ASSERT_EQ(fittings.size(), 4u);
  // The legs run around the footprint from the front left corner: 600 - 50 = 550 in x and 400 - 50
  // = 350 in y. They sit at z = 0, the underside of the corpus, and reach down from there.
  const YDPoint3D want[] = {{50, 50, 0}, {550, 50, 0}, {550, 350, 0}, {50, 350, 0}};
  for (size_t i = 0; i < 4; ++i) {
    const YDPoint3D at = fittings[i]->GetMatrix().GetOffset();
    EXPECT_NEAR(at.x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(at.y, want[i].y, 1e-9) << i;
    EXPECT_NEAR(at.z, 0, 1e-9) << i;
    EXPECT_EQ(fittings[i]->GetFittingKind(), 9);
    // Turned over about x: the symbol's up points down.
    EXPECT_NEAR(fittings[i]->GetMatrix().GetWVector().z, -1, 1e-12);
  }
  EXPECT_EQ(r.registry.GetID(TXString("Leg")), 9);
  // The lift onto the plinth moves legs with the corpus.
  fittings.ApplyPlacementToFittings(120);
  EXPECT_NEAR(fittings[0]->GetMatrix().GetOffset().z, 120, 1e-9);

  // A footprint of 100 gets no legs and leaves "Leg" alone.
  Registry other;
  FurnitureFittingList none;
  // At a width of 100 the left and right legs would both stand at x = 50. The check has to come
  // before the name is registered, or "Leg" would stay behind without any fitting.
  plinth.CreateParts(100, 400, parts, none, &other.registry);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(other.registry.GetID(TXString("Leg")), -1);
  EXPECT_FALSE(other.parts.HasKey(TXString("Leg")));
  // A name that is no symbol gives height 0.
  plinth.SetLegSymbolName(TXString("No such leg"));
  EXPECT_DOUBLE_EQ(plinth.GetPlinthHeight(), 0);
}

// ---- back ----

CorpusFrame Frame(int leftKind = 2, int rightKind = 2, int topKind = 2, int bottomKind = 2) {
  CorpusFrame f;
  // The order left, right, top, bottom is also the index order of the back's depths and gaps. Kind
  // 1 means there is no board on that side, so its thickness is 0.
  const int kinds[] = {leftKind, rightKind, topKind, bottomKind};
  for (int i = 0; i < 4; ++i) f.kind[i] = kinds[i], f.thickness[i] = kinds[i] == 1 ? 0 : 19;
  return f;
}

TEST_F(SubModelsTest, BackDimensionSetsByKind) {
  // The allowance is the depth the back takes up behind the shelves, setback plus groove: 5 + 21 =
  // 26 for the dado, 1 + 8 for the standalone back. The top is shortened only for the dado, whose
  // back runs up behind it.
  struct Row {
    bool hasBack;
    int kind;
    int leftKind, topKind;
    double width, height, allowance, topReduction;
    YDPoint3D origin;
  };
  // Carcass 1000 x 2000 x 300, boards 19, back 8 mm.
  const Row rows[] = {
      // Dado: depths 8, 8, 0, 8; gaps 1, 1, 0, 0; setback 5; the groove of
      // 21 made for the default 20 mm stays wide enough for 8.
      {true, BackKind::Dado, 2, 2, 962 + 16 - 2, 2000 - 38 + 19 + 8, 26, 26, {19 - 8 + 1, 300 - 5 - 6.5, 2000}},
      // Rabbet: depths 8 all round, setback 1, groove 9.
      {true, BackKind::Rabbet, 2, 2, 962 + 16, 2000 - 38 + 16, 9, 0, {19 - 8, 299, 1981 + 8}},
      // Standalone: setback 1, no gaps.
      {true, BackKind::Standalone, 2, 2, 962, 1962, 9, 0, {19, 299, 1981}},
      // No left board: the opening starts at 0, no left depth, the left gap stays.
      {true, BackKind::Dado, 1, 2, 981 + 8 - 2, 2000 - 38 + 19 + 8, 26, 26, {0 + 1, 300 - 5 - 6.5, 2000}},
      // A top of kind 4 does not bound the back.
      {true, BackKind::Rabbet, 2, 4, 962 + 16, 2000 - 19 + 8, 9, 0, {19 - 8, 299, 2000}},
      // No back: the none set.
      {false, BackKind::Dado, 2, 2, 962, 1962, 0, 0, {19, 300, 1981}},
  };
  for (const Row& r : rows) {
    BackModel back;
    // The material comes before the kind, so the groove widths have already been checked against 8
    // mm when a kind is chosen.
    back.SetMaterial(Material(8));
    back.SetHasBack(r.hasBack);
    back.SetKind(r.kind);
    back.SetCorpusDimensions(1000, 2000, 300);
    const CorpusFrame f = Frame(r.leftKind, 2, r.topKind, 2);
    const std::string label = std::to_string(r.kind) + (r.hasBack ? "" : " without") + " left " +
                              std::to_string(r.leftKind) + " top " + std::to_string(r.topKind);
    EXPECT_DOUBLE_EQ(back.GetWidth(f), r.width) << label;
    EXPECT_DOUBLE_EQ(back.GetHeight(f), r.height) << label;
    EXPECT_DOUBLE_EQ(back.GetBackAllowance(), r.allowance) << label;
    EXPECT_DOUBLE_EQ(300 - back.GetReducedTopDepth(300), r.topReduction) << label;
    // The origin lies on the rear face of the back. In a dado the board sits centred in its
    // groove: (21 - 8) / 2 = 6.5 remain behind it, giving y = 300 - 5 - 6.5 = 288.5.
    const YDPoint3D o = back.GetOrigin(f);
    EXPECT_NEAR(o.x, r.origin.x, 1e-9) << label;
    EXPECT_NEAR(o.y, r.origin.y, 1e-9) << label;
    EXPECT_NEAR(o.z, r.origin.z, 1e-9) << label;
    EXPECT_DOUBLE_EQ(back.GetThickness(), r.hasBack ? 8 : 0);
  }
}

TEST_F(SubModelsTest, GrooveWidthsFollowTheBackThickness) {
  BackModel back;
  back.SetKind(BackKind::Dado);
  EXPECT_DOUBLE_EQ(back.GetGrooveWidth(), 21);  // 20 + 1 once bound
  back.SetMaterial(Material(10));
  EXPECT_DOUBLE_EQ(back.GetGrooveWidth(), 21);  // wide enough stays
  back.SetMaterial(Material(25));
  EXPECT_DOUBLE_EQ(back.GetGrooveWidth(), 26);
  // 1e-10 short of the thickness is a real shortfall, so binding the material again widens the
  // groove to 25 + 1.
  back.SetGrooveWidth(25 - 1e-10);
  back.SetMaterial(Material(25));
  EXPECT_DOUBLE_EQ(back.GetGrooveWidth(), 26);
  back.SetGrooveWidth(25 * (1 - 1e-14));
  back.SetMaterial(Material(25));
  EXPECT_DOUBLE_EQ(back.GetGrooveWidth(), 25 * (1 - 1e-14));  // equal within the tolerance

  back.SetKind(BackKind::Rabbet);
  EXPECT_DOUBLE_EQ(back.GetGrooveWidth(), 26);  // 25 + setback 1
  // A width set by hand holds for the rabbet only until the setback changes; then it is worked out
  // again as thickness plus setback, 25 + 3 = 28.
  back.SetGrooveWidth(40);
  EXPECT_DOUBLE_EQ(back.GetGrooveWidth(), 40);
  back.SetSetback(3);
  EXPECT_DOUBLE_EQ(back.GetGrooveWidth(), 28);
  back.SetKind(BackKind::Standalone);
  EXPECT_DOUBLE_EQ(back.GetGrooveWidth(), 0);

  back.SetKind(BackKind::Dado);
  back.SetDepth(0, 8), back.SetDepth(1, 6);
  back.SetGap(0, 1), back.SetGap(1, 2);
  // Mirroring swaps the left and right entries, index 0 and 1, of both the depths and the gaps.
  back.Mirror();
  EXPECT_DOUBLE_EQ(back.GetDepth(0), 6);
  EXPECT_DOUBLE_EQ(back.GetDepth(1), 8);
  EXPECT_DOUBLE_EQ(back.GetGap(0), 2);
  // A copy keeps its own sets bound to itself.
  BackModel copy = back;
  copy.SetMaterial(Material(40));
  EXPECT_DOUBLE_EQ(copy.GetGrooveWidth(), 41);
  EXPECT_DOUBLE_EQ(back.GetGrooveWidth(), 25 * (1 - 1e-14));
}

TEST_F(SubModelsTest, BackRecordsOfBothVersions) {
  BackModel source;
  // Each kind has a set of dimensions of its own. The setback of 4 belongs to the rabbet and must
  // survive the change to dado as well as the stream.
  source.SetKind(BackKind::Rabbet);
  source.SetSetback(4);
  source.SetKind(BackKind::Dado);
  source.SetDepth(3, 11);
  source.SetHasBack(false);
  BackModel copy = RoundTrip(source);
  EXPECT_EQ(copy.GetKind(), BackKind::Dado);
  EXPECT_FALSE(copy.HasBack());
  // Without a back the getters answer from the empty set, so the back is switched on again before
  // the stored depth can be read.
  copy.SetHasBack(true);
  EXPECT_DOUBLE_EQ(copy.GetDepth(3), 11);
  copy.SetKind(BackKind::Rabbet);
  EXPECT_DOUBLE_EQ(copy.GetSetback(), 4);
  // Adds up to 213 bytes: the version and two more four-byte values, 25 doubles in three groups
  // and one flag.
  EXPECT_EQ(StreamBytes(source).size(), 4u + 4 + 4 + 5 * 8 + 10 * 8 + 10 * 8 + 1);

  BackModel old;
  old.SetKind(BackKind::Dado);
  // A version 1 record holds just the flag. The kind is not kept from before the read: it goes
  // back to Standalone although Dado was set.
  ASSERT_TRUE(ReadBytes(old, VersionedStream(1, [](YDDataObjectStreamer& s) { s.WriteBool(0); })));
  EXPECT_EQ(old.GetKind(), BackKind::Standalone);
  EXPECT_FALSE(old.HasBack());
}

TEST_F(SubModelsTest, TheBackBoardAndItsGrooves) {
  Registry r;
  BackModel back;
  back.SetCorpusDimensions(1000, 2000, 300);
  FurniturePartList parts;
  back.CreateParts(parts, Frame(), &r.registry);
  ASSERT_EQ(parts.size(), 1u);
  // A new back is standalone and 20 thick. It fills the opening between boards of 19, and with its
  // setback of 1 it lies from y = 279 to 299 in a depth of 300.
  const Extent e = PartExtent(*parts[0]);
  EXPECT_NEAR(e.minX, 19, 1e-9);
  EXPECT_NEAR(e.maxX, 981, 1e-9);
  EXPECT_NEAR(e.minZ, 19, 1e-9);
  EXPECT_NEAR(e.maxZ, 1981, 1e-9);
  EXPECT_NEAR(e.minY, 279, 1e-9);
  EXPECT_NEAR(e.maxY, 299, 1e-9);
  EXPECT_EQ(r.registry.GetID(TXString("Back Side")), 4);

  // Creating the parts without a back also removes the name registered before, so the registry
  // does not keep a board that no longer exists.
  back.SetHasBack(false);
  FurniturePartList none;
  back.CreateParts(none, Frame(), &r.registry);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(r.registry.GetID(TXString("Back Side")), -1);

  BackModel dado;
  dado.SetKind(BackKind::Dado);
  RJTransformMatrix board;
  // Side 2 is the top. Its dado depth is 0, so it gets no groove, while the left side, 0, gets
  // one.
  EXPECT_TRUE(dado.GetGrooves(2, 0, 900, 0, 300, 19, board).empty());
  const MachiningList grooves = dado.GetGrooves(0, 0, 900, 0, 300, 19, board);
  ASSERT_EQ(grooves.size(), 1u);
  EXPECT_DOUBLE_EQ(grooves[0].length, 900);
  EXPECT_DOUBLE_EQ(grooves[0].width, 21);
  EXPECT_DOUBLE_EQ(grooves[0].depth, 8);
  // The placement marks the centre line of the groove: half of 21 plus the setback of 5 in from
  // the rear edge, so 284.5. In z it sits on the board's face at its thickness of 19.
  EXPECT_DOUBLE_EQ(grooves[0].placement.GetOffset().y, 300 - 10.5 - 5);
  EXPECT_DOUBLE_EQ(grooves[0].placement.GetOffset().z, 19);
  BackModel rabbet;
  rabbet.SetKind(BackKind::Rabbet);
  // A rabbet has a depth on the top as well, so side 2 gets a groove here. It is open to the rear
  // edge, which leaves only the half width of 10.5 to subtract.
  EXPECT_EQ(rabbet.GetGrooves(2, 0, 900, 0, 300, 19, board).size(), 1u);
  EXPECT_DOUBLE_EQ(rabbet.GetGrooves(2, 0, 900, 0, 300, 19, board)[0].placement.GetOffset().y, 300 - 10.5);
  BackModel standalone;
  EXPECT_TRUE(standalone.GetGrooves(0, 0, 900, 0, 300, 19, board).empty());
}

// ---- fittings ----

struct RecordingModel : RegistryMember, FurnitureModel {
  RecordingModel() : FurnitureModel(&registry.registry, nullptr) {}
  // Records a move as text instead of carrying it out: the part names, then the offset for kind 0.
  // The conversion to int cuts off fractions, so a tiny offset is still recorded as a move but
  // reads 0.
  void MoveFittings(const FittingsTransformData& data, const TXStringArray& names) override {
    std::string text;
    for (size_t i = 0; i < names.GetSize(); ++i) text += (i ? "," : "") + names[i].GetStdString();
    const YDPoint3D o = data.Offset(0);
    moves.push_back(text + " " + std::to_string(int(o.x)) + " " + std::to_string(int(o.y)) + " " +
                    std::to_string(int(o.z)));
    std::string perKind;
    for (int32_t kind : {3, 11, 12}) {
      const YDPoint3D k = data.Offset(kind);
      perKind += std::string(perKind.empty() ? "" : " | ") + std::to_string(int(k.x)) + " " +
                 std::to_string(int(k.y)) + " " + std::to_string(int(k.z));
    }
    kinds.push_back(perKind);
  }
  std::vector<std::string> moves;
  std::vector<std::string> kinds;  // offsets for kinds 3, 11 and 12 of each move
};

TEST_F(SubModelsTest, OffsetsSplitIntoTheirAxesAndMoveTheFittingsOfTheRightParts) {
  RecordingModel model;
  model.registry.registry.SetName(TXString("Top Side"), TXString("Top"));
  model.registry.registry.SetName(TXString("Top Front Stretcher"), TXString("Top Front"));
  model.registry.registry.SetName(TXString("Scribe"), TXString("Scribe 1"));
  ScribeFittings scribe(&model);
  scribe.MoveByOffset(YDPoint3D(0, 0, -30));
  scribe.MoveByOffset(YDPoint3D(0, 15, 0));
  scribe.MoveByOffset(YDPoint3D(5, 0, 0));
  scribe.MoveByOffset(YDPoint3D(0, 0, 1e-13));
  // A vertical move goes to the fittings of the top boards the scribe rests on, a move in depth to
  // those of the scribe itself. The move along x does nothing here, and 1e-13 is too small to
  // count as a move.
  EXPECT_EQ(model.moves, (std::vector<std::string>{"Top,Top Front 0 0 -30", "Scribe 1 0 15 0"}));

  model.moves.clear();
  model.registry.registry.SetName(TXString("Bottom Side"), TXString("Bottom"));
  model.registry.registry.SetName(TXString("Bottom Front Stretcher"), TXString("BF"));
  model.registry.registry.SetName(TXString("Bottom Back Stretcher"), TXString("BB"));
  model.registry.registry.SetName(TXString("Plinth"), TXString("P"));
  PlinthFittings plinth(&model);
  // 2e-13 is just enough to count, so the bottom boards get a move that prints as 0 0 0. It comes
  // before the move of the plinth, since z is handled before y.
  plinth.MoveByOffset(YDPoint3D(3, 7, 2e-13));
  EXPECT_EQ(model.moves, (std::vector<std::string>{"Bottom,BF,BB 0 0 0", "P 0 7 0"}));

  // All three axes in the order x, z, y.
  struct Order : CabinetPartFittings {
    using CabinetPartFittings::CabinetPartFittings;
    void MoveAlongX(const FittingsTransformData&) override { calls += "x"; }
    void MoveAlongZ(const FittingsTransformData&, double, double) override { calls += "z"; }
    void MoveAlongY(const FittingsTransformData&, double, double) override { calls += "y"; }
    std::string calls;
  } order(&model);
  // All three components are non-zero, so none of the steps is skipped and the whole order is
  // visible.
  order.MoveByOffset(YDPoint3D(1, 2, 3));
  EXPECT_EQ(order.calls, "xzy");
}

TEST_F(SubModelsTest, ADrawerFrontsFittingsFollowItsDepthMovesOnly) {
  RecordingModel model;
  model.registry.registry.SetName(TXString("Column2Drawer2"), TXString("Drawer 5"));
  DrawerFrontFittings drawer(&model);
  // These two numbers lead to the key Column2Drawer2, so one of them counts from 0 while the key
  // counts from 1. The model is then told the display name, "Drawer 5".
  drawer.SetBox(2, 1);
  drawer.MoveByOffset(YDPoint3D(4, 0, 9));
  EXPECT_TRUE(model.moves.empty());
  drawer.MoveByOffset(YDPoint3D(0, -12, 0));
  EXPECT_EQ(model.moves, (std::vector<std::string>{"Drawer 5 0 -12 0"}));
  // Per fitting kind: kind 11 follows the front, kind 12 stays.
  ASSERT_EQ(model.kinds.size(), 1u);
  EXPECT_EQ(model.kinds[0], "0 -12 0 | 0 -12 0 | 0 0 0");
}

TEST_F(SubModelsTest, DrawerTransformDataGivesKinds11And12TheirOwnOffsets) {
  // Kinds 11 and 12 do not inherit the general offset: they stay at zero until set, while other
  // kinds such as 3 get 4, 5, 6.
  DrawerTransformData d(YDPoint3D(4, 5, 6));
  EXPECT_DOUBLE_EQ(d.Offset(11).x, 4);
  EXPECT_DOUBLE_EQ(d.Offset(11).y, 0);
  EXPECT_DOUBLE_EQ(d.Offset(12).z, 0);
  EXPECT_DOUBLE_EQ(d.Offset(3).y, 5);
  d.SetKind12Offset(YDPoint3D(0, 0, 0));
  d.SetKind11Offset(YDPoint3D(0, 9, 0));
  d.SetFlag(1);
  EXPECT_DOUBLE_EQ(d.Offset(11).y, 9);
  EXPECT_EQ(d.GetFlag(), 1);
  // The plain data has no exceptions, so kind 11 gets the same offset as the rest.
  const FittingsTransformData plain(YDPoint3D(1, 2, 3));
  EXPECT_DOUBLE_EQ(plain.Offset(11).y, 2);
  EXPECT_EQ(plain.GetFlag(), 0);
}

// Elements of 300 whose fittings record their moves along one axis.
struct RowFittings : SectionFittings {
  // No model is needed, because MoveAlongZ is replaced below and nothing is passed on to one.
  RowFittings(std::vector<int> selected, int count) : SectionFittings(nullptr), fSelected(selected), fCount(count) {}
  double GetElementSize(int32_t) const override { return 300; }
  bool IsElementSelected(int32_t i) const override {
    return std::find(fSelected.begin(), fSelected.end(), i) != fSelected.end();
  }
  bool HasNoSelection() const override { return fSelected.empty(); }
  bool AreAllSelected(int32_t n) const override { return int32_t(fSelected.size()) == n; }
  // Puts the whole offset on the z axis, so that each move arrives in MoveAlongZ and nowhere else.
  YDPoint3D GetTranslation(double offset) const override { return {0, 0, offset}; }
  void SetCurrentElement(int32_t i) override { fCurrent = i; }
  int32_t GetElementCount() const override { return fCount; }
  bool IsLastSelected(int32_t n) const override { return IsElementSelected(n - 1); }
  void MoveAlongZ(const FittingsTransformData& d, double, double) override {
    // Relies on SetCurrentElement being called before the move; otherwise the entry would carry
    // the index of the element before, or -1.
    moves.push_back({fCurrent, d.Offset(0).z});
  }
  std::vector<int> fSelected;
  int fCount;
  int fCurrent = -1;
  std::vector<std::pair<int, double>> moves;
};

TEST_F(SubModelsTest, ResizedElementsMoveTheFittingsAboveThem) {
  // No selection means that every element is resized. Each grows by 400 - 300 = 100 and the shifts
  // add up: 100, 200, 300. The last sum is the return value.
  RowFittings none({}, 3);
  EXPECT_DOUBLE_EQ(none.ApplyElementSize(400), 300);
  EXPECT_EQ(none.moves, (std::vector<std::pair<int, double>>{{0, 100}, {1, 200}, {2, 300}}));

  // With the last element selected the pass runs backwards and the signs turn: the elements grow
  // by 50 each towards the start, so element 1 shifts by -50 and element 0 by -100, the value
  // returned.
  RowFittings tail({1, 2}, 3);
  EXPECT_DOUBLE_EQ(tail.ApplyElementSize(350), -100);
  EXPECT_EQ(tail.moves, (std::vector<std::pair<int, double>>{{1, -50}, {0, -100}}));

  RowFittings all({0, 1, 2}, 3);
  // Every element resized: the backward pass does nothing and answers 0.
  EXPECT_DOUBLE_EQ(all.ApplyElementSize(310), 0);
  EXPECT_EQ(all.moves, (std::vector<std::pair<int, double>>{{0, 10}, {1, 20}, {2, 30}}));

  // The pass runs over the new count of 4, not the 2 elements there are, so entries 2 and 3 get a
  // shift as well.
  RowFittings grow({}, 2);
  grow.ApplyElementCount(400, 4);
  EXPECT_EQ(grow.moves, (std::vector<std::pair<int, double>>{{0, 100}, {1, 200}, {2, 300}, {3, 400}}));
  // An unchanged count still moves the fittings, since the size has changed from 300 to 400.
  RowFittings same({}, 2);
  same.ApplyElementCount(400, 2);
  EXPECT_EQ(same.moves.size(), 2u);
}

}  // namespace

// An uncut corner leaves no vertex of its own: no cut is the plain
// rectangle, one cut corner a pentagon.
TEST_F(SubModelsTest, CutOutlinesKeepOnlyTheirCorners) {
  struct Case {
    double lx, ly, rx, ry;
    size_t vertices;
  };
  // A cut replaces one corner by two vertices, so each adds one: 4, 5 and, with both corners cut,
  // 6. The two cases with 5 make sure that left and right are handled alike.
  const Case cases[] = {{0, 0, 0, 0, 4}, {100, 200, 0, 0, 5}, {0, 0, 100, 50, 5}, {100, 200, 100, 50, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertices);
    const YDPolygon2D outline = CutOutline(1000, 2000, c.lx, c.ly, c.rx, c.ry);
    ASSERT_EQ(outline.GetVertexCount(), c.vertices);
    EXPECT_TRUE(outline.IsClosed());
  }
  const YDPolygon2D plain = CutOutline(1000, 2000, 0, 0, 0, 0);
  // Vertex 2 is the upper right corner and 3 the upper left one. The first vertex is not repeated
  // at the end; the closed flag joins the last to it.
  EXPECT_DOUBLE_EQ(plain.GetVertexAt(2).x, 1000);
  EXPECT_DOUBLE_EQ(plain.GetVertexAt(2).y, 2000);
  EXPECT_DOUBLE_EQ(plain.GetVertexAt(3).x, 0);
  EXPECT_DOUBLE_EQ(plain.GetVertexAt(3).y, 2000);
}
