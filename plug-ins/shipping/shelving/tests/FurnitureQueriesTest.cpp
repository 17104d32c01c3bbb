// The furniture seen from the front: which corpus element, column, box or
// shelf lies under a point (above the plinth), the outlines the dialog draws,
// the column and box sums, part-ID registration and the material-set
// references merged over several objects.
#include "FrontModel.h"
#include "FurnitureModel.h"
#include "FurnitureSubModels.h"
#include "ModelSupport.h"
#include "ShelvingFixture.h"

using namespace Shelving;
using namespace ShelvingTesting;

namespace {

// Checks the front-view queries of a furniture model against known dimensions, then its part-ID
// calls and material-set handling. Most layout tests build a fresh Shelf, compute probe points
// from the model's own board thicknesses, and compare what the queries return. Two height origins
// run through them: the corpus space starts at 0, while clicked points and most returned outlines
// start at the floor, 100 lower. The remaining tests use small models of their own, with
// registries that log calls, or store a model on an object and load it back.
class FurnitureQueriesTest : public ShelvingTest {};

// 1200 x 2000 x 400 on a 100 plinth: three columns of 400, four boxes each.
struct Shelf {
  // The order matters: the plinth is set before UpdateCorpusSize, so that GetCorpusHeight already
  // gives 2000 - 100 = 1900 when the box heights are derived from it.
  Shelf() : model(1200, 2000, 400) {
    model.GetSectionModel()->SetRegistry(&r.registry);
    model.GetPlinthModel()->SetEnabled(true);
    model.GetPlinthModel()->SetHeight(100);
    model.UpdateCorpusSize();
    SectionModel& s = *model.GetSectionModel();
    s.SetColumnCount(3);
    s.SetAllColumnWidths(400);
    for (int c = 0; c < 3; ++c) {
      s.SetBoxCount(c, 4);
      // 1900 / 4 = 475 per box, so four boxes fill the corpus height exactly.
      s.SetColumnBoxHeights(c, model.GetCorpusHeight() / 4);
    }
  }
  // Declared before the model, which is handed a pointer to its registry: members are destroyed in
  // reverse order, so the registry outlives the model.
  Registry r;
  FurnitureModel model;
};

YDRectangle2D Box(const YDPolygon2D& p) { return CorpusSpace::Bounds(p); }

TEST_F(FurnitureQueriesTest, CorpusElementsAreCountedFromTheLeftSideAboveThePlinth) {
  Shelf f;
  FurnitureModel& m = f.model;
  ASSERT_DOUBLE_EQ(m.GetCorpusHeight(), 1900);
  const double t = m.GetCorpusModel()->GetLeftThickness();
  ASSERT_GT(t, 0);
  FurniturePartList elements;
  m.ListCorpusElements(m.GetCorpusSpace(), elements);
  ASSERT_EQ(elements.size(), 4u);  // left side, two partitions, right side
  // The outlines come back already lifted by the plinth, although the space passed in is the
  // corpus's own.
  EXPECT_NEAR(Box(elements[0]->GetOutline()).GetBottom(), 100, 1e-9);

  const SectionModel& s = *m.GetSectionModel();
  const CorpusSpace space = m.GetCorpusSpace();
  // A partition begins at its column's right edge, so half its thickness further on is its centre
  // line. The plinth shifts heights only, so x needs no correction.
  const double partition0 = s.GetColumnRightEdge(0, space) + s.GetColumnPartThickness(0) / 2;
  const double partition1 = s.GetColumnRightEdge(1, space) + s.GetColumnPartThickness(1) / 2;
  struct Case {
    double x, z;
    int32_t element;
  } cases[] = {
      {t / 2, 1000, 0},        {1200 - t / 2, 1000, 3}, {partition0, 1000, 1}, {partition1, 1000, 2},
      {600, 1000, -1},         {t / 2, 50, -1},  // in the plinth
      {t / 2, 2000, 0},                           // on the top edge
      {t / 2, 2000.5, -1},
  };
  // The upper edge counts as part of an element: z = 2000 still hits the left side, 2000.5 misses.
  // x = 600 is in the middle of column 1, between the partitions, and gives -1.
  for (const Case& c : cases)
    EXPECT_EQ(m.FindCorpusElementAt(YDPoint2D(c.x, c.z)), c.element) << c.x << ", " << c.z;

  // Results follow the order asked for, and unknown indices are dropped: of 3, 9 and 0, the right
  // side comes first and the left side second. Result positions therefore need not match request
  // positions.
  const auto outlines = m.GetElementOutlines({3, 9, 0});
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_NEAR(Box(outlines[0]).GetRight(), 1200, 1e-9);
  EXPECT_NEAR(Box(outlines[1]).GetLeft(), 0, 1e-9);
}

TEST_F(FurnitureQueriesTest, ColumnsAndBoxesAreFoundAtFrontViewPoints) {
  Shelf f;
  FurnitureModel& m = f.model;
  const double t = m.GetCorpusModel()->GetBottomThickness();
  // Rows count upwards from the bottom, after the plinth is taken off: z = 1000 is 900 above it,
  // and 900 / 475 = 1.9 falls in row 1. Without the subtraction, 1000 / 475 = 2.1 would give row
  // 2.
  struct Case {
    double x, z;
    int32_t column, row;
  } cases[] = {
      {600, 1000, 1, 1},          // x is across, z up: a swapped point would find column 2
      {200, 100 + t + 10, 0, 0},  // just above the bottom board
      {1000, 1950, 2, 3},         // top box
      {200, 50, -1, 0},           // the plinth
      {-5, 1000, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
    EXPECT_EQ(m.FindColumnAt(YDPoint2D(c.x, c.z)), c.column);
    // A miss is column -1 with row 0, so callers have to test the column. FindShelfAt reports a
    // miss differently, as (-1, -1).
    const BoxAddress box = m.FindBoxAt(YDPoint2D(c.x, c.z));
    EXPECT_EQ(box.GetColumn(), c.column);
    EXPECT_EQ(box.GetRow(), c.row);
  }

  const auto columns = m.GetColumnOutlines({2, 5, 0});
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_NEAR(Box(columns[0]).GetRight(), 1200 - m.GetCorpusModel()->GetRightThickness(), 1e-9);
  EXPECT_NEAR(Box(columns[1]).GetBottom(), 100 + t, 1e-9);  // raised by the plinth
  // Only (1, 3) exists: row 4 is past the last row, 3, and column 3 is past the last column, 2.
  // Both are skipped without an error.
  const auto boxes = m.GetBoxOutlines({BoxAddress(1, 3), BoxAddress(1, 4), BoxAddress(3, 0)});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(Box(boxes[0]).GetTop(), 2000 - m.GetCorpusModel()->GetTopThickness(), 1e-9);

  // Both ends are included: columns 0 to 1 give 400 + 400 = 800. A first index above the last
  // gives 0, as does a column that doesn't exist in SumOfBoxHeights below.
  EXPECT_DOUBLE_EQ(m.SumOfColumnWidths(0, 1), 800);
  EXPECT_DOUBLE_EQ(m.SumOfColumnWidths(1, 1), 400);
  EXPECT_DOUBLE_EQ(m.SumOfColumnWidths(2, 1), 0);
  EXPECT_DOUBLE_EQ(m.SumOfAllColumnWidths(), 1200);
  EXPECT_DOUBLE_EQ(m.SumOfBoxHeights(2), 1900);
  EXPECT_DOUBLE_EQ(m.SumOfBoxHeights(5), 0);
}

TEST_F(FurnitureQueriesTest, ClicksFindTheTopTheBottomOrAShelf) {
  Shelf f;
  FurnitureModel& m = f.model;
  const SectionModel& s = *m.GetSectionModel();
  // The shelf above box 1 of column 2, and its middle height above the plinth.
  const auto [shelfBottom, boxHeight] = s.GetShelfPosition(2, 1, m.GetCorpusSpace());
  (void)boxHeight;
  // The shelf position is measured in the corpus, so the plinth's 100 is added to get a front-view
  // height. A quarter of the thickness puts the point inside the board, clear of its edge.
  const double shelfZ = 100 + shelfBottom + s.GetColumnPartThickness(2) / 4;
  const double top = 2000 - m.GetCorpusModel()->GetTopThickness() / 2;
  const double bottom = 100 + m.GetCorpusModel()->GetBottomThickness() / 2;
  // Column and shelf are compared for kind 2 only; the zeros in the other rows are fillers. shelfZ
  // - 30 lies in the open box under the shelf, and z = 50 in the plinth, so neither is selectable.
  struct Case {
    double x, z;
    int kind;  // -1 none, 0 top, 1 bottom, 2 shelf
    int32_t column, shelf;
  } cases[] = {{600, top, 0, 0, 0},          {600, bottom, 1, 0, 0}, {1000, shelfZ, 2, 2, 1},
               {1000, shelfZ - 30, -1, 0, 0}, {600, 50, -1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
    const TopBottomShelfSelection hit = m.ClassifyPointInFront(YDPoint2D(c.x, c.z));
    EXPECT_EQ(hit.IsValid(), c.kind != -1);
    EXPECT_EQ(m.IsSelectableAt(YDPoint2D(c.x, c.z)), c.kind != -1);
    EXPECT_EQ(hit.IsTop(), c.kind == 0);
    EXPECT_EQ(hit.IsBottom(), c.kind == 1);
    EXPECT_EQ(hit.IsShelf(), c.kind == 2);
    if (c.kind == 2) {
      EXPECT_EQ(hit.GetCell().GetColumn(), c.column);
      EXPECT_EQ(hit.GetCell().GetRow(), c.shelf);
    }
  }
  EXPECT_EQ(m.FindShelfAt(YDPoint2D(1000, shelfZ)), BoxAddress(2, 1));
  EXPECT_EQ(m.FindShelfAt(YDPoint2D(1000, shelfZ - 30)), BoxAddress(-1, -1));

  TopBottomShelfSelection selection;
  // A new selection holds nothing, and nothing selected means no outline.
  EXPECT_TRUE(m.GetSelectionOutline(selection).empty());
  selection.SetTop();
  auto outline = m.GetSelectionOutline(selection);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_NEAR(Box(outline[0]).GetTop(), 2000, 1e-9);
  // The same object is reused: choosing a shelf replaces the top, so there is still just one
  // outline.
  selection.SetShelf(BoxAddress(2, 1));
  outline = m.GetSelectionOutline(selection);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_TRUE(outline[0].IsPointInsideOrOnBoundary(YDPoint2D(1000, shelfZ)));
  selection.SetShelf(BoxAddress(2, 3));  // the last box has no shelf above it
  EXPECT_TRUE(m.GetSelectionOutline(selection).empty());

  // The corpus outline starts at 0 and is lifted to 100. With the plinth disabled the second call
  // changes nothing: the outline is neither lifted to 200 nor put back to 0.
  std::vector<YDPolygon2D> raised = {m.GetCorpusSpace().outer};
  m.RaiseOutlinesByPlinth(raised);
  EXPECT_NEAR(Box(raised[0]).GetBottom(), 100, 1e-9);
  m.GetPlinthModel()->SetEnabled(false);
  m.RaiseOutlinesByPlinth(raised);
  EXPECT_NEAR(Box(raised[0]).GetBottom(), 100, 1e-9);
}

TEST_F(FurnitureQueriesTest, FrontsOfAColumnOrABoxAreLaidOutInTheCorpus) {
  Shelf f;
  FurnitureModel& m = f.model;
  m.GetSectionModel()->SetColumnFrontKind(0, 1);
  m.GetSectionModel()->SetBoxFrontKind(BoxAddress(1, 2), 4);
  const FrontDescription column = m.GetColumnFront(0);
  // Row -1 in the cell marks a front that covers the whole column.
  EXPECT_EQ(column.GetCell(), BoxAddress(0, -1));
  EXPECT_EQ(column.kind, 1);
  const FrontDescription box = m.GetBoxFront(BoxAddress(1, 2));
  EXPECT_EQ(box.GetCell(), BoxAddress(1, 2));
  EXPECT_EQ(box.kind, 4);
  // Laid out in the corpus, not above the plinth.
  EXPECT_LT(Box(box.outline).GetTop(), 1900);
  // Row 2 spans nominally 2 x 475 = 950 to 1425 in the corpus, above the first box's 475 and below
  // the top at 1900.
  EXPECT_GT(Box(box.outline).GetBottom(), 1900 / 4.0);

  // The door step lays the whole-column door out in the space above the
  // plinth, the box fronts in the corpus space. A column's front outline
  // runs from the corpus's underside whatever the space's height, so the
  // door is where it is in the corpus, and the whole generation lifts it by
  // the plinth once.
  FurniturePartList doors, drawers;
  FurnitureFittingList fittings;
  m.CreateDoorParts(doors, fittings);
  m.CreateDrawerParts(drawers, fittings);
  ASSERT_EQ(doors.size(), 1u);
  ASSERT_EQ(drawers.size(), 1u);
  FurniturePartList inCorpus;
  std::vector<FrontDescription> plain{column};
  // Builds the same column front straight from its description, as the reference position for the
  // door step and for the full generation.
  DoorModel().CreateFrontParts(inCorpus, fittings, plain, nullptr);
  ASSERT_EQ(inCorpus.size(), 1u);
  EXPECT_NEAR(Box(doors[0]->GetOutline()).GetBottom(), Box(inCorpus[0]->GetOutline()).GetBottom(), 1e-9);
  EXPECT_NEAR(Box(doors[0]->GetOutline()).GetTop(), Box(inCorpus[0]->GetOutline()).GetTop(), 1e-9);
  EXPECT_LT(Box(drawers[0]->GetOutline()).GetTop(), 1900);
  FurniturePartList all;
  m.CreateParts(all, fittings);
  const auto door = std::find_if(all.begin(), all.end(), [](const auto& p) { return p->GetPartID() == 6; });
  ASSERT_NE(door, all.end());
  // Exactly one lift is expected: if the door step raised the door as well, the difference would
  // be 200.
  EXPECT_NEAR(Box((*door)->GetOutline()).GetBottom(), Box(inCorpus[0]->GetOutline()).GetBottom() + 100, 1e-9);
}

// The plinth step releases "Plinth" and "Leg" before it registers the
// plinth's own parts: without a plinth both stay released.
struct ReleasingRegistry : EmptyPartIDRegistry {
  // Calls are kept in the order they arrive, because the test depends on which names come first.
  // An id of -1 releases a name.
  void SetID(const TXString& name, int32_t id) override { ids.push_back({name.GetStdString(), id}); }
  std::vector<std::pair<std::string, int32_t>> ids;
};

TEST_F(FurnitureQueriesTest, ThePlinthStepReleasesPlinthAndLegFirst) {
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    ReleasingRegistry registry;
    FurnitureModel model(&registry, nullptr);
    model.GetPlinthModel()->SetEnabled(enabled);
    FurniturePartList parts;
    FurnitureFittingList fittings;
    model.CreatePlinthParts(parts, fittings);
    ASSERT_GE(registry.ids.size(), 2u);
    EXPECT_EQ(registry.ids[0], (std::pair<std::string, int32_t>{"Plinth", -1}));
    EXPECT_EQ(registry.ids[1], (std::pair<std::string, int32_t>{"Leg", -1}));
    // Together with the size check above, this means exactly two calls without a plinth, and more
    // with one.
    EXPECT_EQ(registry.ids.size() > 2, enabled);
  }
}

// Counts generation runs by the scribe name each run releases.
struct CountingRegistry : EmptyPartIDRegistry {
  void SetID(const TXString& name, int32_t id) override {
    if (name.Equal(TXString("Scribe")) && id == -1) ++runs;
  }
  // Returns the preset number whatever SetID receives. With 0 the model still sees an empty
  // registry after its first run, yet it must stop after the second.
  size_t GetCount() const override { return count; }
  int runs = 0;
  size_t count = 0;
};

TEST_F(FurnitureQueriesTest, RegistrationRunsOnceMoreOnlyWhenNothingWasRegistered) {
  for (size_t registered : {size_t(0), size_t(3)}) {
    CountingRegistry registry;
    registry.count = registered;
    FurnitureModel model(&registry, nullptr);
    model.RegisterPartIDs();
    EXPECT_EQ(registry.runs, registered == 0 ? 2 : 1);
  }
  Shelf f;
  FurniturePartList parts;
  FurnitureFittingList fittings;
  f.model.CreateCorpusAndPartitionParts(parts, fittings);
  // Four outer boards plus the two partitions between three columns make 6; the shelves inside the
  // columns are not part of this step.
  EXPECT_EQ(parts.size(), 4u + 2u * 1u) << ::testing::PrintToString(PartNames(parts));
}

TEST_F(FurnitureQueriesTest, MaterialSetReferencesMergeByNameIgnoringCase) {
  auto model = [](const char* name, bool modified) {
    auto m = std::make_unique<FurnitureModel>(600, 1800, 400);
    m->SetMaterialSetName(TXString(name));
    m->SetMaterialSetModified(modified);
    return m;
  };
  // In these cases the first entry decides the flag and the spelling: "Oak" unmodified with "oak"
  // modified gives "Oak", unmodified. Differing names give "---", and so does an entry that is
  // already "---".
  struct Case {
    std::vector<std::pair<const char*, bool>> entries;
    const char* name;
    bool modified;
  } cases[] = {
      {{{"Oak", false}, {"oak", true}}, "Oak", false},
      {{{"A", true}, {"B", false}, {"A", false}}, "---", true},
      {{{"A", false}, {"---", true}}, "---", false},
      {{{"Nordic", true}}, "Nordic", true},
  };
  for (const Case& c : cases) {
    MaterialSetReferences list;
    // The model is a temporary that is gone after this statement, so the list can't rely on it
    // when Merge runs.
    for (const auto& [name, modified] : c.entries) list.Add(*model(name, modified));
    const MaterialSetReference merged = list.Merge();
    EXPECT_EQ(merged.name.GetStdString(), c.name);
    EXPECT_EQ(merged.modified, c.modified);
  }
  EXPECT_TRUE(MaterialSetReferences().Merge().name.IsEmpty());

  auto target = model("Walnut", false);
  MaterialSetReference mixed{TXString("---"), true};
  // "---" stands for mixed names, so the target keeps "Walnut" and takes over just the modified
  // flag. A real name, as below, replaces both.
  mixed.ApplyToFurnitureModel(*target);
  EXPECT_EQ(target->GetMaterialSetName().GetStdString(), "Walnut");
  EXPECT_TRUE(target->IsMaterialSetModified());
  MaterialSetReference named{TXString("Birch"), false};
  named.ApplyToFurnitureModel(*target);
  EXPECT_EQ(target->GetMaterialSetName().GetStdString(), "Birch");
  EXPECT_FALSE(target->IsMaterialSetModified());
  MaterialSetReference back;
  // A false result doesn't mean that nothing was read: the name is filled in all the same.
  EXPECT_FALSE(back.FromFurnitureModel(*target));
  EXPECT_EQ(back.name.GetStdString(), "Birch");
}

TEST_F(FurnitureQueriesTest, AReferenceAppliedToAnObjectIsStoredThere) {
  const KDObjectHandle object = NewOwner();
  {
    // The model lives only in this block, so the later checks depend on what was stored on the
    // object.
    FurnitureModel model(600, 1800, 400);
    model.SetMaterialSetName(TXString("Oak"));
    StoreFurnitureModel(object, model);
  }
  MaterialSetReference{TXString("Nordic"), true}.ApplyToObject(object);
  MaterialSetModel stored;
  stored.LoadFromObject(object);
  EXPECT_EQ(stored.GetMaterialSetName().GetStdString(), "Nordic");
  EXPECT_TRUE(stored.IsMaterialSetModified());
  // The mixed name again leaves the stored "Nordic" alone, while the flag is cleared. Loading once
  // more makes the checks read the object's new state.
  MaterialSetReference{TXString("---"), false}.ApplyToObject(object);
  stored.LoadFromObject(object);
  EXPECT_EQ(stored.GetMaterialSetName().GetStdString(), "Nordic");
  EXPECT_FALSE(stored.IsMaterialSetModified());
}

}  // namespace
