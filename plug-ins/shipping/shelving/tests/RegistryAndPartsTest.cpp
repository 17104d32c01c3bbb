// The part registry with and without the outside naming service, the part
// creators, furniture parts and part lists, and the carcass part-name lists.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "CabinetPartFittings.h"
#include "CorpusSpace.h"
#include "FurnitureRecalculation.h"
#include "GeneralPartCreator.h"
#include "ModelSupport.h"
#include "PartCreators.h"
#include "ShelvingFixture.h"
#include "ydhost/Companions.h"

using namespace Shelving;
using namespace ShelvingTesting;
namespace companions = ydhost::companions;

namespace {

class RegistryTest : public ShelvingTest {};

TEST_F(RegistryTest, DefaultNamesComeFromThePartWords) {
  Registry r;
  struct Row {
    const char* name;
    const char* display;
  };
  // Case does not matter ("left side"), but a trailing number is not accepted after every name:
  // "Left Side2" falls back to "Part", as the unknown "Leg" does. Column and position numbers drop
  // out, and the side word moves forward, so "Column2DoubleDoorLeft1" gives "Left Door".
  const Row rows[] = {{"left side", "Left Side"},          {"Left Side2", "Part"},
                      {"Bottom Back Stretcher", "Bottom Back Stretcher"},
                      {"Column2DoubleDoorLeft1", "Left Door"}, {"Column0Door3", "Door"},
                      {"Column1ShelfStretcherFront1", "Shelf Front Stretcher"}, {"Column1Shelf1", "Shelf"},
                      {"PartitionStileBack2", "Partition Back Stile"}, {"Scribe", "Scribe"}, {"Leg", "Part"}};
  // The row's name is printed on failure, since the line number is the same for all rows.
  for (const Row& row : rows) EXPECT_EQ(r.registry.GetDefaultName(TXString(row.name)), TXString(row.display)) << row.name;
}

TEST_F(RegistryTest, NamesIDsAndSeries) {
  Registry r;
  // -1 stands for no ID, whether the key is missing or was registered without one.
  EXPECT_EQ(r.registry.GetID(TXString("Shelf1")), -1);
  r.registry.SetName(TXString("Shelf1"), TXString("A"));
  EXPECT_EQ(r.registry.GetID(TXString("Shelf1")), 1);  // a name made by the name setter starts with ID 1
  EXPECT_EQ(r.registry.GetIDs(), (std::vector<int32_t>{1}));
  r.registry.SetID(TXString("Shelf2"), 3);
  r.registry.SetID(TXString("Shelf4"), 5);
  // An ID of -1 still makes an entry. X therefore counts among the five keys but adds nothing to
  // the ID list, and Y's 3, already held by Shelf2, is listed once.
  r.registry.SetID(TXString("X"), -1);
  r.registry.SetID(TXString("Y"), 3);
  EXPECT_EQ(r.registry.GetIDs(), (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(r.registry.GetCount(), 5u);
  EXPECT_TRUE(r.registry.HasGridEntry(TXString("Shel"), TXString(""), 0, 0) == false);
  // Removal starts at Shelf1 for index 0 and stops at the first gap: Shelf1 and Shelf2 go, Shelf3
  // does not exist, so Shelf4 is never reached.
  r.registry.RemoveSeries(TXString("Shelf"), 0);
  EXPECT_FALSE(r.parts.HasKey(TXString("Shelf1")));
  EXPECT_FALSE(r.parts.HasKey(TXString("Shelf2")));
  EXPECT_TRUE(r.parts.HasKey(TXString("Shelf4")));

  r.registry.SetID(TXString("Column1Shelf1"), 5);
  r.registry.SetID(TXString("Column1Shelf2"), 5);
  r.registry.SetID(TXString("Column2Shelf1"), 5);
  r.registry.SetID(TXString("column1shelf9"), 5);
  // The second index counts from 0 while the names count from 1: (1, 1) means Column1Shelf2, and
  // (1, 2) means Column1Shelf3, which is not there.
  EXPECT_TRUE(r.registry.HasGridEntry(TXString("Column"), TXString("Shelf"), 1, 1));
  EXPECT_FALSE(r.registry.HasGridEntry(TXString("Column"), TXString("Shelf"), 1, 2));
  // Clearing sets the IDs to -1 but keeps the entries, as the key checks further down rely on.
  r.registry.ClearIDsContaining(TXString("Column"), TXString("Shelf"));
  EXPECT_EQ(r.registry.GetID(TXString("Column2Shelf1")), -1);
  EXPECT_EQ(r.registry.GetID(TXString("column1shelf9")), 5);  // case-sensitive
  r.registry.SetID(TXString("Column2Shelf1"), 5);
  // Starts at Column1Shelf2 and stays within column 1, so the shelf before it and the one in
  // column 2 both survive.
  r.registry.RemoveGridSeries(TXString("Column"), TXString("Shelf"), 1, 1);
  EXPECT_TRUE(r.parts.HasKey(TXString("Column1Shelf1")));
  EXPECT_FALSE(r.parts.HasKey(TXString("Column1Shelf2")));
  EXPECT_TRUE(r.parts.HasKey(TXString("Column2Shelf1")));
  r.registry.ClearIDSeries(TXString("Column2Shelf"), 0);
  EXPECT_EQ(r.registry.GetID(TXString("Column2Shelf1")), -1);
  // Resetting a key that did not exist creates it with no ID and with the marker for a missing
  // name.
  r.registry.Reset(TXString("New"));
  EXPECT_EQ(r.registry.GetID(TXString("New")), -1);
  EXPECT_EQ(r.parts.GetName(TXString("New")), TXString(kNoValueFound));
}

TEST_F(RegistryTest, DisplayNamesAreGeneratedUntilOneIsStored) {
  Registry r;
  r.registry.Reset(TXString("Left Side"));
  // Another part now shows the name that would be the default for "Left Side", which forces the
  // creator to add a number.
  r.registry.SetName(TXString("Right Side"), TXString("Left Side"));
  EXPECT_EQ(r.registry.GetName(TXString("Left Side")), TXString("Left Side 2"));
  EXPECT_EQ(r.registry.GetName(TXString("Left Side")), TXString("Left Side 2"));
  EXPECT_EQ(r.names.calls, 2);  // generated each time, never stored
  EXPECT_EQ(r.parts.GetName(TXString("Left Side")), TXString(kNoValueFound));
  r.registry.SetName(TXString("Left Side"), TXString("Mine"));
  EXPECT_EQ(r.registry.GetName(TXString("Left Side")), TXString("Mine"));
  EXPECT_EQ(r.names.calls, 2);
}

// Without a naming service the creator answers an empty name: it is asked
// all the same, with the default name and the names in use.
TEST_F(RegistryTest, ANameCreatorThatCannotNameIsStillAsked) {
  // The base call only keeps the count of requests; its answer is dropped in favour of an empty
  // name.
  struct Unable : CountingNameCreator {
    TXString CreateUniqueName(const TXString& base, const TXStringArray& inUse) override {
      CountingNameCreator::CreateUniqueName(base, inUse);
      return TXString();
    }
  };
  ConstructionParts parts;
  Unable names;
  PartIDRegistry registry(parts, names);
  registry.Reset(TXString("Left Side"));
  EXPECT_TRUE(registry.GetName(TXString("Left Side")).IsEmpty());
  // This key was never reset or registered, and the creator is asked for it too, which makes the
  // second call.
  EXPECT_TRUE(registry.GetName(TXString("Column0Shelf1")).IsEmpty());
  EXPECT_EQ(names.calls, 2);
  // A stored name comes back all the same.
  registry.SetName(TXString("Left Side"), TXString("Mine"));
  EXPECT_EQ(registry.GetName(TXString("Left Side")), TXString("Mine"));
}

TEST_F(RegistryTest, TheOutsideNamingServiceMakesTheNamesWhenPresent) {
  ConstructionParts parts;
  YDPartNameCreator names;
  PartIDRegistry registry(parts, names);
  // Absent: empty names, the caller shows them empty.
  EXPECT_TRUE(registry.GetName(TXString("Left Side")).IsEmpty());
  // The service is switched on after the creator and registry were built, and they pick it up
  // without being made again.
  ASSERT_TRUE(companions::Enable(host(), "RecordNameStore"));
  registry.SetName(TXString("Top Side"), TXString("Left Side"));
  EXPECT_EQ(registry.GetName(TXString("Left Side")), TXString("Left Side 2"));
  // The service receives the default name first and then the names in use, here only the one shown
  // by "Top Side".
  EXPECT_EQ(companions::Calls(host()).back(), "RecordNameStore.3 \"Left Side\", [\"Left Side\"]");
  companions::SetAnswer(host(), "RecordNameStore.3", "Chosen");
  EXPECT_EQ(registry.GetName(TXString("Shelf")), TXString("Chosen"));
}

TEST_F(RegistryTest, PartCreatorsNameRegisterAndAppend) {
  Registry r;
  FurniturePartList parts;
  // The creator works on the caller's registry and list through pointers, so both must outlive it.
  // Each creation appends a part and records its ID under the part's key.
  CorpusPartCreator corpus(&r.registry, &parts);
  MachiningRecord groove;
  groove.length = 5;
  corpus.CreateNamedPartWithMachining(TXString("Left Side"), PartShape(), 1, EdgesConfiguration({1, 0, 0, 0}),
                                      Material(18), {groove, groove});
  // The same key a second time adds another part instead of replacing the first, but the registry
  // holds one ID per key, so 4 overwrites 1.
  corpus.CreateNamedPart(TXString("Left Side"), PartShape(), 4, EdgesConfiguration(), Material(18));
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->GetName(), TXString("Left Side"));
  EXPECT_EQ(parts[0]->GetAttachedItems().size(), 2u);
  EXPECT_EQ(parts[1]->GetName(), TXString("Left Side"));  // the stored name is reused
  EXPECT_TRUE(parts[1]->GetAttachedItems().empty());
  EXPECT_EQ(r.registry.GetID(TXString("Left Side")), 4);
  // The list owns the part; the creator only hands out a plain pointer to it.
  EXPECT_EQ(corpus.GetLastPart(), parts[1].get());

  FrontPartCreator fronts(&r.registry, &parts);
  // A bare profile has no thickness of its own, so the part takes it from the material, 16 here.
  fronts.CreateFromProfile(TXString("Column0Door1"), RectanglePolygon(700, 400), RJTransformMatrix(), 6,
                           EdgesConfiguration(), Material(16));
  EXPECT_DOUBLE_EQ(parts.back()->GetShape().GetThickness(), 16);
  EXPECT_EQ(parts.back()->GetName(), TXString("Door"));
  EXPECT_EQ(r.registry.GetID(TXString("Column0Door1")), 6);
}

TEST_F(RegistryTest, ShelfAndPartitionCreatorsBuildTheirConfigurations) {
  Registry r;
  FurniturePartList parts;
  const PartShape shape(RectanglePolygon(300, 100), RJTransformMatrix(), 19);
  ShelfPartCreator shelf(BoxAddress(2, 0), shape, shape, shape, &r.registry);
  // Configuration 3 builds a front and a back stretcher and no board. Box address (2, 0) becomes
  // "Column2" and the suffix 1, since the position counts from 0 and the name from 1.
  shelf.CreateElementParts(3, Material(19), parts);
  EXPECT_EQ(parts.size(), 2u);
  EXPECT_EQ(r.registry.GetID(TXString("Column2ShelfStretcherFront1")), 5);
  EXPECT_EQ(r.registry.GetID(TXString("Column2ShelfStretcherBack1")), 5);
  EXPECT_EQ(r.parts.GetName(TXString("Column2Shelf1")), TXString(kNoValueFound));

  PartitionPartCreator partition(0, shape, shape, shape, &r.registry);
  // Configuration 2 builds the single board, so the list grows by one and the stile keys hold no
  // ID. Partition 0 is named with the suffix 1.
  partition.CreateElementParts(2, Material(19), parts);
  EXPECT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts.back()->GetPartID(), 10);
  EXPECT_EQ(r.registry.GetID(TXString("PartitionSide1")), 10);
  EXPECT_EQ(r.registry.GetID(TXString("PartitionStileFront1")), -1);
  // A configuration outside 1..5 builds and resets nothing.
  const size_t count = r.registry.GetCount();
  partition.CreateElementParts(9, Material(19), parts);
  EXPECT_EQ(parts.size(), 3u);
  EXPECT_EQ(r.registry.GetCount(), count);
  EXPECT_EQ(r.registry.GetID(TXString("PartitionSide1")), 10);

  // The ghost of a missing left side.
  CorpusSideGenerator left(shape, shape, shape, &r.registry, 1, nullptr, Material(19));
  FurniturePartList built, ghosts;
  // With 0 for the side nothing is built, and the ghost goes to its own list. It carries no part
  // ID and leaves the registered side at -1, so it cannot pass for a real part.
  left.GenerateSideWithGhost(0, 1, built, ghosts);
  EXPECT_TRUE(built.empty());
  ASSERT_EQ(ghosts.size(), 1u);
  EXPECT_EQ(ghosts[0]->GetPartID(), -1);
  EXPECT_EQ(r.registry.GetID(TXString("Left Side")), -1);
  EXPECT_EQ(r.parts.GetName(TXString("Left Front Stile")), TXString(kNoValueFound));
}

TEST_F(RegistryTest, FurniturePartsOutlinesRangesAndSolids) {
  // A shelf board lying flat: its front view is its front edge across the thickness.
  RJTransformMatrix m;
  // The profile runs from x = 0 to -300, so the shift by 100 gives -200 to 100. The thickness of
  // -19 counts as 19 upwards from z = 500, giving 519.
  m.Translate(100, 0, 500);
  FurnitureCorpusPart board(PartShape(RectanglePolygon(-300, 250), m, -19), EdgesConfiguration(), MachiningList(), TXString("S"), 5,
                            Material(-19));
  const YDRectangle2D face = CorpusSpace::Bounds(board.GetOutline());
  EXPECT_DOUBLE_EQ(face.GetLeft(), -200);
  EXPECT_DOUBLE_EQ(face.GetRight(), 100);
  EXPECT_DOUBLE_EQ(face.GetBottom(), 500);
  EXPECT_DOUBLE_EQ(face.GetTop(), 519);  // the absolute thickness
  // Starting from 7 shows that both values are really written.
  double lo = 7, hi = 7;
  // The range covers the placed profile without its thickness, so a flat board starts and ends at
  // 500, unlike the outline above.
  board.GetRangeZ(lo, hi);
  EXPECT_DOUBLE_EQ(lo, 500);
  EXPECT_DOUBLE_EQ(hi, 500);
  board.GetRangeX(lo, hi);
  EXPECT_DOUBLE_EQ(lo, -200);
  EXPECT_DOUBLE_EQ(hi, 100);
  PartShape empty;
  lo = hi = 7;
  // A shape without vertices leaves the arguments as they were, so a caller has to set them
  // beforehand.
  empty.GetRangeX(lo, hi);
  EXPECT_DOUBLE_EQ(lo, 7);

  // No solid exists until it is built; after that the part remembers the handle.
  EXPECT_FALSE(board.GetSolid());
  KDObjectHandle solid = board.BuildSolid();
  ASSERT_TRUE(solid);
  EXPECT_EQ(board.GetSolid(), solid);
  EXPECT_EQ(gSDK->GetHandleType(solid), 24);
  WorldCube cube;
  gSDK->GetObjectCube(solid, cube);
  EXPECT_NEAR(cube.maxZ - cube.minZ, 19, 1e-9);  // extruded by the absolute thickness
  EXPECT_NEAR(cube.minZ, 500, 1e-9);
}

TEST_F(RegistryTest, PartListsRaiseAndDropDuplicateOutlines) {
  FurniturePartList parts;
  auto add = [&](const YDPolygon2D& profile) {
    parts.push_back(std::make_unique<FurnitureFrontPart>(PartShape(profile, RJTransformMatrix(), 19),
                                                         EdgesConfiguration(), TXString(), 6, Material(19)));
  };
  YDPolygon2D a = RectanglePolygon(100, 50), shifted;
  // The same rectangle in the same direction, starting at corner 2 instead of 0, so the vertex
  // order is 2, 3, 0, 1.
  for (size_t i = 0; i < 4; ++i) shifted.AddVertex(a.GetVertexAt((i + 2) % 4));
  shifted.SetClosed(true);
  YDPolygon2D reversed = a;
  reversed.Reverse(false);
  add(a), add(shifted), add(reversed), add(a);
  // Outlines are compared regardless of their starting corner but with regard to direction: the
  // shifted copy and the second plain one go, leaving the first and the reversed one.
  parts.RemoveDuplicates();
  ASSERT_EQ(parts.size(), 2u);  // the reversed one stays
  MachiningRecord item;
  // The front part is exchanged for a carcass part because an attached item is needed to see
  // whether it is raised along with its part.
  parts.front() = std::make_unique<FurnitureCorpusPart>(PartShape(a, RJTransformMatrix(), 19), EdgesConfiguration(),
                                                        MachiningList{item}, TXString(), 5, Material(19));
  parts.RaiseAll(10);
  EXPECT_DOUBLE_EQ(parts[0]->GetShape().GetPlacement().GetOffset().z, 10);
  EXPECT_DOUBLE_EQ(parts[0]->GetAttachedItems()[0].placement.GetOffset().z, 10);
  EXPECT_DOUBLE_EQ(parts[1]->GetShape().GetPlacement().GetOffset().x, 0);
  // The creator and the preview see the parts in list order; the preview's
  // second operation only outlines.
  struct Recorder : IPartCreator, IPartFrontPreviewCreator {
    std::vector<std::string> seen;
    void AddPart(FurniturePart& part) override { seen.push_back("part " + std::to_string(part.GetPartID())); }
    void AddFitting(Fitting&) override { seen.push_back("fitting"); }
    void DrawFilledPart(const YDPolygon2D& p) override { seen.push_back("fill " + std::to_string(p.GetVertexCount())); }
    void DrawPartOutline(const YDPolygon2D& p) override { seen.push_back("line " + std::to_string(p.GetVertexCount())); }
    void DrawLeg(const YDRectangle2D&, double, double) override { seen.push_back("leg"); }
    void DrawHandle(const FurnitureFitting&) override { seen.push_back("handle"); }
  } recorder;
  parts.AddAllTo(recorder);
  // This operation fills the parts, where the secondary one below draws lines; the 4 in each entry
  // is the vertex count of the rectangle.
  parts.DrawOutlines(recorder);
  parts.DrawOutlinesSecondary(recorder);
  EXPECT_EQ(recorder.seen, (std::vector<std::string>{"part 5", "part 6", "fill 4", "fill 4", "line 4", "line 4"}));
  parts.DeleteAll();
  EXPECT_TRUE(parts.empty());

  FurnitureFittingList fittings;
  RJTransformMatrix at;
  at.SetOffset(0, 0, 400);
  fittings.push_back(std::make_unique<FurnitureFitting>(at, TXString("H"), std::make_unique<FittingPlacementRelativeToCorpus>(), 8));
  fittings.push_back(std::make_unique<FurnitureFitting>(at, TXString("F"), std::make_unique<FittingPlacementAbsolutToFloor>(), 8));
  // Both fittings start at z = 400. The one placed relative to the carcass moves up by 100 to 500,
  // and the one measured from the floor keeps its height.
  fittings.ApplyPlacementToFittings(100);
  EXPECT_DOUBLE_EQ(fittings[0]->GetMatrix().GetOffset().z, 500);
  EXPECT_DOUBLE_EQ(fittings[1]->GetMatrix().GetOffset().z, 400);
  // The matrix itself was changed, so applying 0 does not bring the fitting back to 400.
  fittings.ApplyPlacementToFittings(0);
  EXPECT_DOUBLE_EQ(fittings[0]->GetMatrix().GetOffset().z, 500);
}

TEST_F(RegistryTest, CarcassNameListsGoThroughTheRegistry) {
  Registry r;
  r.registry.SetName(TXString("Top Side"), TXString("Top A"));
  const TXStringArray corpus = CorpusPartNames(r.registry);
  // Four groups of three names and the back alone make 13, so index 3 opens the second group and
  // index 12 is the back.
  ASSERT_EQ(corpus.GetSize(), 13u);
  EXPECT_EQ(corpus[0], TXString("Top A"));
  EXPECT_EQ(corpus[3], TXString("Right Side"));
  EXPECT_EQ(corpus[12], TXString("Back"));
  EXPECT_EQ(ShelfPartNames(r.registry, 1, 2)[0], TXString("Shelf"));

  // Each group through the mapper, in the same order: here each keeps only
  // its first name, so the five groups give five names.
  std::vector<size_t> groupSizes;
  // Recording the size of each group shows how the names were split before the mapper shortened
  // them.
  PartNamesMapper firstOnly = [&](const TXStringArray& group) {
    groupSizes.push_back(group.GetSize());
    return TXStringArray{group[0]};
  };
  const TXStringArray firsts = CorpusPartNamesMapped(r.registry, firstOnly);
  EXPECT_EQ(groupSizes, (std::vector<size_t>{3, 3, 3, 3, 1}));
  ASSERT_EQ(firsts.GetSize(), 5u);
  // Group i starts at position 3 * i of the full list, which gives 0, 3, 6, 9 and 12.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(firsts[i], corpus[std::min<size_t>(3 * i, 12)]) << i;
  // The call takes the mapper over and leaves the caller's function empty, so a second call with
  // it throws. Pass a copy if it is needed again.
  EXPECT_FALSE(firstOnly);
  EXPECT_THROW(CorpusPartNamesMapped(r.registry, firstOnly), std::bad_function_call);

  EXPECT_EQ(ComparisonName(TXString("Left Side3")), TXString("Left Side"));
  EXPECT_EQ(ComparisonName(TXString("Shelf4")), TXString("Shelf4"));  // a word that keeps its digits
  // Trailing digits are dropped on both sides and case is ignored before the names are compared.
  EXPECT_TRUE(MatchesAny(TXStringArray{TXString("Left Side12")}, TXStringArray{TXString("Left Side")}));
  EXPECT_TRUE(MatchesAny(TXStringArray{TXString("left side")}, TXStringArray{TXString("Left Side3")}));
  EXPECT_FALSE(MatchesAny(TXStringArray{TXString("Right Side")}, TXStringArray{TXString("Left Side")}));
  TXStringArray list{TXString("A1"), TXString("B22"), TXString("C")};
  // The result is the number of entries handled, not of those changed: "C" has no digits and still
  // counts.
  EXPECT_EQ(StripDigitsFromAll(list), 3u);
  EXPECT_EQ(list[1], TXString("B"));
}

}  // namespace
