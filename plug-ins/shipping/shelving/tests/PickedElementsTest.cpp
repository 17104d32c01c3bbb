// Picked columns and boxes of the section grid and the front operations over
// them: resolution of an element (a row equal to the box count is none),
// the first-picked rules, the any/max queries and the column expansion.
#include "FurnitureModel.h"
#include "Material.h"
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
