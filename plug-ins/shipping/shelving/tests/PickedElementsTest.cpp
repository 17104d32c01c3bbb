// Picked columns and boxes of the section grid and the front operations over
// them: resolution of an element (a row equal to the box count is none),
// the first-picked rules, the any/max queries and the column expansion.
#include <cstdio>
#include <string>
#include <vector>

#include "CabinetPartFittings.h"
#include "FrontGapChoice.h"
#include "FurnitureModel.h"
#include "Material.h"
#include "ModelSupport.h"
#include "PickedElements.h"
#include "SectionModel.h"
#include "ShelvingFixture.h"

using namespace Shelving;

namespace {

class PickedElementsTest : public ShelvingTest {
 protected:
  // Three columns with 2, 0 and 3 boxes; column 0 a double door of 19 mm,
  // box (2, 1) a drawer of 22 mm with a handle, box (2, 2) a door of 16 mm
  // without handle.
  void SetUp() override {
    ShelvingTest::SetUp();
    SectionModel& s = *model.GetSectionModel();
    s.SetColumnCount(3);
    s.SetBoxCount(0, 2);
    s.GetColumn(1)->Boxes().clear();  // the box count setter keeps one
    s.SetBoxCount(2, 3);
    SetFrontKind(&s, 0, 3);
    SetFrontMaterial(&s, 0, Material(19.0));
    SetHandleName(&s, 0, TXString(""));
    SetFrontKind(&s, BoxAddress(2, 1), 4);
    SetFrontMaterial(&s, BoxAddress(2, 1), Material(22.0));
    SetHandleName(&s, BoxAddress(2, 1), TXString("Bar 128"));
    SetFrontKind(&s, BoxAddress(2, 2), 1);
    SetFrontMaterial(&s, BoxAddress(2, 2), Material(16.0));
    SetHandleName(&s, BoxAddress(2, 2), TXString(""));
  }
  SectionModel& Section() { return *model.GetSectionModel(); }
  FurnitureModel model{1200, 2000, 400};
};

TEST_F(PickedElementsTest, ElementsOutsideTheGridReadZeroAndIgnoreWrites) {
  SectionModel& s = Section();
  ASSERT_EQ(s.GetBoxCount(2), 3);
  // Row -1 is the column itself, a row inside the column its box.
  EXPECT_EQ(ResolveElement(&s, BoxAddress(0, -1)), ResolveElement(&s, 0));
  EXPECT_NE(ResolveElement(&s, BoxAddress(2, 2)), nullptr);
  // A row equal to the box count, a column past the last, column -1: none.
  for (const BoxAddress& none : {BoxAddress(2, 3), BoxAddress(3, 0), BoxAddress(-1, 0), BoxAddress(1, 0)}) {
    EXPECT_EQ(ResolveElement(&s, none), nullptr) << none.Text();
    SetFrontKind(&s, none, 4);
    SetHandlePosition(&s, none, 2);
    SetFrontDistance(&s, none, 9);
    EXPECT_EQ(GetFrontKind(&s, none), 0);
    EXPECT_EQ(GetHandlePosition(&s, none), 0);
    EXPECT_EQ(GetFrontDistance(&s, none), 0);
    EXPECT_TRUE(GetHandleName(&s, none).IsEmpty());
  }
  EXPECT_EQ(GetFrontKind(&s, 3), 0);
  EXPECT_EQ(GetFrontKind(&s, -1), 0);
  // The writes reached nothing real: the last box and column keep their kind.
  EXPECT_EQ(GetFrontKind(&s, BoxAddress(2, 2)), 1);
  EXPECT_EQ(GetFrontKind(&s, 2), 0);
  EXPECT_EQ(GetFrontKind(nullptr, 0), 0);

  // Real elements take the writes.
  SetFrontDistance(&s, BoxAddress(2, 0), 4.5);
  SetHandlePosition(&s, 0, 3);
  EXPECT_EQ(GetFrontDistance(&s, BoxAddress(2, 0)), 4.5);
  EXPECT_EQ(GetFrontDistance(&s, BoxAddress(2, 1)), 1.5);  // the gap's default
  EXPECT_EQ(GetHandlePosition(&s, 0), 3);
  EXPECT_EQ(GetHandlePosition(&s, BoxAddress(0, -1)), 3);
}

TEST_F(PickedElementsTest, FirstPickedColumnWinsEvenWhenItIsNone) {
  PickedElements picked = MakePicked({5, 0}, {BoxAddress(2, 1)});
  EXPECT_EQ(FirstFrontKind(picked, model), 0);  // column 5 is none
  EXPECT_TRUE(FirstHandleName(picked, model).IsEmpty());
  picked = MakePicked({0}, {BoxAddress(2, 1)});
  EXPECT_EQ(FirstFrontKind(picked, model), 3);
  picked = MakePicked({}, {BoxAddress(2, 1), BoxAddress(0, 0)});
  EXPECT_EQ(FirstFrontKind(picked, model), 4);
  EXPECT_EQ(FirstHandleName(picked, model).GetStdString(), "Bar 128");
  EXPECT_EQ(FirstFrontKind(PickedElements(), model), 0);
  EXPECT_TRUE(FirstHandleName(PickedElements(), model).IsEmpty());
}

TEST_F(PickedElementsTest, AnyAndMaxQueriesLookAtColumnsAndBoxes) {
  struct Case {
    std::vector<int32_t> columns;
    BoxAddresses boxes;
    bool front, handle;
    double thickest;
  };
  const Case cases[] = {
      {{}, {}, false, false, 0},
      {{1, 2}, {}, false, false, 0},                      // no fronts
      {{0}, {}, true, false, 19},                         // a door without handle
      {{}, {BoxAddress(2, 2)}, true, false, 16},          // a door without handle
      {{}, {BoxAddress(2, 1)}, true, true, 22},           // a drawer with a handle
      {{0}, {BoxAddress(2, 1), BoxAddress(2, 3)}, true, true, 22},
      {{7}, {BoxAddress(2, 3)}, false, false, 0},         // only elements that are none
  };
  for (const Case& c : cases) {
    const PickedElements picked = MakePicked(c.columns, c.boxes);
    EXPECT_EQ(AnyHasFront(picked, model), c.front) << c.boxes.Text();
    EXPECT_EQ(AnyHasHandle(picked, model), c.handle) << c.boxes.Text();
    EXPECT_DOUBLE_EQ(MaxFrontThickness(picked, model), c.thickest) << c.boxes.Text();
  }
  EXPECT_DOUBLE_EQ(MaxColumnFrontThickness(model, {0, 2}), 19);
  // A front material on an element without front counts nothing.
  SetFrontMaterial(&Section(), 1, Material(40.0));
  EXPECT_DOUBLE_EQ(MaxColumnFrontThickness(model, {0, 1}), 19);
  EXPECT_DOUBLE_EQ(MaxBoxFrontThickness(model, {BoxAddress(2, 1), BoxAddress(0, -1)}), 22);
  EXPECT_DOUBLE_EQ(MaxBoxFrontThickness(model, {}), 0);
}

TEST_F(PickedElementsTest, ExpandDistinctAndDistances) {
  PickedElements picked = MakePicked({2, 1, 0}, {BoxAddress(2, 0), BoxAddress(1, 3), BoxAddress(2, 1)});
  const BoxAddresses expanded = ExpandColumns(picked, model);
  // Column 1 has no boxes and adds nothing.
  EXPECT_EQ(expanded, (BoxAddresses{BoxAddress(2, 0), BoxAddress(2, 1), BoxAddress(2, 2), BoxAddress(0, 0),
                                    BoxAddress(0, 1)}));
  EXPECT_EQ(DistinctColumns(picked), (std::vector<int32_t>{2, 1}));

  SetFrontDistance(&Section(), 2, 6);
  SetFrontDistance(&Section(), BoxAddress(2, 1), 2.5);
  EXPECT_EQ(ColumnDistances(picked, model), (std::vector<double>{6, 1.5, 1.5}));
  EXPECT_EQ(BoxDistances(picked, model), (std::vector<double>{1.5, 0, 2.5}));  // (1, 3) is none

  // An empty box list keeps none; a copy replaces the boxes, keeps the columns.
  EXPECT_TRUE(MakePicked({1}, {}).boxes.empty());
  const PickedElements copy = CopyPicked(picked, {BoxAddress(0, 0)});
  EXPECT_EQ(copy.columns, picked.columns);
  EXPECT_EQ(copy.boxes, (BoxAddresses{BoxAddress(0, 0)}));
}

}  // namespace

// ---- the front option and the fittings that follow the fronts ----

namespace {

// Records the moves of the fittings by the registered part names.
struct FrontFittingsRecorder : ShelvingTesting::RegistryMember, FurnitureModel {
  FrontFittingsRecorder() : FurnitureModel(&registry.registry, nullptr) {
    // Column 0 (row -1), box (2, 1) and box (2, 2) by their drawer names.
    registry.registry.SetName(ColumnPartName(0, "Drawer", 0), TXString("C0"));
    registry.registry.SetName(ColumnPartName(2, "Drawer", 2), TXString("B21"));
    registry.registry.SetName(ColumnPartName(2, "Drawer", 3), TXString("B22"));
  }
  void MoveFittings(const FittingsTransformData& data, const TXStringArray& names) override {
    std::string text;
    for (size_t i = 0; i < names.GetSize(); ++i) text += (i ? "," : "") + names[i].GetStdString();
    const YDPoint3D o = data.Offset(0);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %g %g %g", o.x, o.y, o.z);
    moves.push_back(text + buffer);
  }
  std::vector<std::string> moves;
};

}  // namespace

TEST_F(PickedElementsTest, TheFrontOptionIsTheMountingOfTheFront) {
  SectionModel& s = Section();
  SetFrontOption(&s, 0, 1);
  SetFrontOption(&s, BoxAddress(2, 1), 0);
  EXPECT_EQ(GetFrontOption(&s, 0), 1);
  EXPECT_EQ(s.GetColumn(0)->GetMounting(), 1);
  EXPECT_EQ(GetFrontOption(&s, BoxAddress(2, 1)), 0);
  EXPECT_EQ(GetFrontOption(&s, BoxAddress(0, -1)), 1);  // the column itself
  SetFrontOption(&s, BoxAddress(2, 3), 1);             // none: nothing written
  EXPECT_EQ(GetFrontOption(&s, BoxAddress(2, 3)), 0);
  EXPECT_EQ(GetFrontOption(&s, 7), 0);
}

TEST_F(PickedElementsTest, FittingsShiftByThicknessAndDistanceInwardsOnlyForAnInsetFront) {
  SectionModel& s = Section();
  SetFrontOption(&s, 0, 1);                   // inset: into the carcass
  SetFrontDistance(&s, 0, 2);                 // 19 + 2
  SetFrontOption(&s, BoxAddress(2, 1), 0);    // before the carcass
  SetFrontDistance(&s, BoxAddress(2, 1), 1.5);  // 22 + 1.5, negated
  PickedElements picked;
  picked.columns = {0, 9};  // 9 is none: moves nothing
  picked.boxes = {BoxAddress(2, 1)};
  FrontFittingsRecorder fittings;
  ShiftFittingsByFront(picked, model, &fittings);
  EXPECT_EQ(fittings.moves, (std::vector<std::string>{"C0 0 21 0", "B21 0 -23.5 0"}));
  ShiftFittingsByFront(picked, model, nullptr);  // no fittings model: nothing
}

TEST_F(PickedElementsTest, FittingsShiftToANewDistanceFromEachOldValue) {
  PickedElements picked;
  picked.columns = {0};
  picked.boxes = {BoxAddress(2, 1), BoxAddress(2, 2)};
  FrontFittingsRecorder fittings;
  ShiftFittingsToDistance(picked, &fittings, {1}, {1.5, 4}, 3);
  EXPECT_EQ(fittings.moves, (std::vector<std::string>{"C0 0 2 0", "B21 0 1.5 0", "B22 0 -1 0"}));
  // A list of another length than the picked elements is not used.
  fittings.moves.clear();
  ShiftFittingsToDistance(picked, &fittings, {1, 2}, {1.5, 3}, 3);
  EXPECT_EQ(fittings.moves, (std::vector<std::string>{"B21 0 1.5 0"}));
  fittings.moves.clear();
  ShiftBoxFittings(&fittings, BoxAddress(2, 2), YDPoint3D(4, 0, -2));
  EXPECT_EQ(fittings.moves, (std::vector<std::string>{}));  // drawer fronts follow only along y
  ShiftBoxFittings(&fittings, BoxAddress(2, 2), YDPoint3D(0, -6, 0));
  EXPECT_EQ(fittings.moves, (std::vector<std::string>{"B22 0 -6 0"}));
}

// ---- the opening a front must fit ----

TEST_F(PickedElementsTest, FrontSizesFallBackToTheFurnitureWhereAnElementHasNone) {
  SectionModel& s = Section();
  s.SetColumnWidth(0, 800);
  s.SetColumnWidth(1, 0);
  s.SetColumnWidth(2, 600);
  s.GetBox(BoxAddress(2, 1))->SetSize(300);
  s.GetBox(BoxAddress(2, 2))->SetSize(0);
  const FrontSize column = ColumnFrontSize(model, 0);
  EXPECT_DOUBLE_EQ(column.width, 800);
  EXPECT_DOUBLE_EQ(column.height, model.GetCorpusHeight());
  EXPECT_DOUBLE_EQ(ColumnFrontSize(model, 1).width, 1200);
  const FrontSize box = BoxFrontSize(model, BoxAddress(2, 1));
  EXPECT_DOUBLE_EQ(box.width, 600);
  EXPECT_DOUBLE_EQ(box.height, 300);
  EXPECT_DOUBLE_EQ(BoxFrontSize(model, BoxAddress(2, 2)).height, 2000);
  EXPECT_DOUBLE_EQ(BoxFrontSize(model, BoxAddress(9, 0)).width, 1200);  // none
}

TEST_F(PickedElementsTest, ANewGapIsTakenOnlyWhenItFitsTheElement) {
  SectionModel& s = Section();
  s.SetColumnWidth(2, 600);
  s.GetBox(BoxAddress(2, 1))->SetSize(300);  // a drawer: top + bottom <= 250
  FrontGap current(2, 1);
  s.GetBox(BoxAddress(2, 1))->SetFrontGap(current);
  const FrontGap fits(3, 3, 125, 125, 3, 1.5);
  const FrontGap tooTall(3, 3, 125, 125.5, 3, 1.5);
  EXPECT_EQ(GapForBox(model, BoxAddress(2, 1), fits), fits);
  EXPECT_EQ(GapForBox(model, BoxAddress(2, 1), tooTall), current);
  EXPECT_TRUE(BoxGapFits(model, BoxAddress(2, 1)));
  s.GetBox(BoxAddress(2, 1))->SetFrontGap(tooTall);
  EXPECT_FALSE(BoxGapFits(model, BoxAddress(2, 1)));

  s.SetColumnWidth(0, 800);  // a double door: left + right + between <= 700
  const FrontGap wide(350, 347, 3, 3, 3, 1.5);
  EXPECT_EQ(GapForColumn(model, 0, wide), wide);
  const FrontGap tooWide(350, 347.5, 3, 3, 3, 1.5);
  EXPECT_EQ(GapForColumn(model, 0, tooWide), s.GetColumn(0)->GetFrontGap());
  EXPECT_TRUE(ColumnGapFits(model, 0));
  s.GetColumn(0)->SetFrontGap(tooWide);
  EXPECT_FALSE(ColumnGapFits(model, 0));
}
