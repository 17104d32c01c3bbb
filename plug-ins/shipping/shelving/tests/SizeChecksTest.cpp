// The size rules the settings dialog asks before applying a size: the box
// selection and regrouping, the box height and column width validators on
// their scratch copies, the corpus height and thickness checks, the column
// selection and the minimum counts of columns and rows.
#include <stdexcept>
#include <string>
#include <tuple>

#include "FurnitureModel.h"
#include "PartIDRegistry.h"
#include "ShelvingFixture.h"
#include "SizeChecks.h"

using namespace Shelving;

namespace {

class SizeChecksTest : public ShelvingTest {};

// Appends directly instead of toggling, so duplicates and cells of several columns stay in, in the
// order given.
BoxAddresses Addresses(std::initializer_list<std::pair<int, int>> cells) {
  BoxAddresses out;
  for (auto [c, r] : cells) out.push_back(BoxAddress(c, r));
  return out;
}

// A column layout: the given widths, each column with the given heights.
void Layout(FurnitureModel& m, const std::vector<double>& widths, const std::vector<std::vector<double>>& heights) {
  // Counts are set before the sizes they make room for. The furniture's own size is not touched,
  // so the callers pass widths and heights that add up to it, such as 400 + 300 + 300 for a width
  // of 1000. Each width needs its own entry in heights.
  SectionModel& s = *m.GetSectionModel();
  s.SetColumnCount(int32_t(widths.size()));
  for (size_t c = 0; c < widths.size(); ++c) {
    s.SetColumnWidth(int32_t(c), widths[c]);
    s.SetBoxCount(int32_t(c), int32_t(heights[c].size()));
    for (size_t r = 0; r < heights[c].size(); ++r) s.SetBoxHeight(BoxAddress(int32_t(c), int32_t(r)), heights[c][r]);
  }
}

std::vector<double> Heights(const FurnitureModel& m, int32_t column) {
  std::vector<double> out;
  const SectionModel& s = *m.GetSectionModel();
  for (int32_t r = 0; r < s.GetBoxCount(column); ++r) out.push_back(s.GetBoxHeight(BoxAddress(column, r)));
  return out;
}

TEST_F(SizeChecksTest, ToggleBuildsASelectionInOneColumnAndRestartsInAnother) {
  BoxAddresses s;
  s.Toggle(BoxAddress(1, 2));
  s.Toggle(BoxAddress(1, 3));
  EXPECT_EQ(s, Addresses({{1, 2}, {1, 3}}));
  s.Toggle(BoxAddress(1, 2));
  EXPECT_EQ(s, Addresses({{1, 3}}));
  // A cell of another column drops the old selection first, then is added itself.
  s.Toggle(BoxAddress(0, 4));
  EXPECT_EQ(s, Addresses({{0, 4}}));
  s.Toggle(BoxAddress(-1, 0));  // another column, invalid: nothing left
  EXPECT_TRUE(s.empty());
  s.Toggle(BoxAddress(-1, 0));
  EXPECT_TRUE(s.empty());
  // An empty selection answers First with column -1 instead of failing.
  EXPECT_EQ(s.First(), BoxAddress(-1, 0));
}

TEST_F(SizeChecksTest, RunsRowShiftsAndRemovals) {
  struct Case {
    BoxAddresses selection;
    bool run;
  };
  // A run needs one column and rows without gap or repetition, in whatever order they were picked:
  // rows 3 and 2 pass, 2 and 4 do not, nor does row 5 twice. An empty selection and a single cell
  // count as runs.
  const Case cases[] = {{Addresses({{1, 3}, {1, 2}}), true},  {Addresses({{1, 2}, {1, 4}}), false},
                        {Addresses({{0, 1}, {1, 2}}), false}, {Addresses({{2, 5}, {2, 5}}), false},
                        {Addresses({}), true},                {Addresses({{3, 0}}), true}};
  for (const Case& c : cases) EXPECT_EQ(c.selection.IsContiguousRun(), c.run) << c.selection.Text();

  BoxAddresses shifted = Addresses({{0, 3}, {0, 2}, {0, 1}});
  // Only rows strictly above 2 move down by one: 3 becomes 2 while 2 and 1 stay. The resulting
  // duplicate of row 2 is kept, not merged.
  shifted.ShiftRowsAbove(2);
  EXPECT_EQ(shifted, Addresses({{0, 2}, {0, 2}, {0, 1}}));

  BoxAddresses trimmed = Addresses({{1, 1}, {1, 2}, {3, 4}, {2, 5}});
  // Drops rows from 2 upwards, but only in the listed columns: (1,2) and (3,4) go, (1,1) is too
  // low and (2,5) is in a column not listed.
  trimmed.RemoveFromRow({1, 3}, 2);
  EXPECT_EQ(trimmed, Addresses({{1, 1}, {2, 5}}));

  BoxAddresses rows = Addresses({{4, 9}, {2, 1}});
  // The column comes from the first address, here 4; the old rows and the cell in column 2 are
  // discarded.
  rows.SelectRowsInFirstColumn({0, 2});
  EXPECT_EQ(rows, Addresses({{4, 0}, {4, 2}}));
}

TEST_F(SizeChecksTest, RegroupingReplacesTheWholeRunByEqualDefaultBoxes) {
  FurnitureModel model(600, 1000, 400);
  Layout(model, {600}, {{100, 150, 200, 250, 300}});
  // Marks a box inside the run, so the check further down can tell whether its settings survive
  // the regrouping.
  model.GetSectionModel()->GetBox(BoxAddress(0, 2))->SetFrontKind(1);
  BoxAddresses selection = Addresses({{0, 2}, {0, 3}});
  ColumnBoxList loaded;
  loaded.LoadSelection(model, selection);
  ColumnBoxList regrouped = ColumnBoxList::Regroup(loaded, 3);
  // Storing writes the boxes to the model and also rewrites the selection, which grows from two
  // rows to the three new ones.
  regrouped.StoreSelection(model, selection);
  const std::vector<double> h = Heights(model, 0);
  ASSERT_EQ(h.size(), 6u);
  EXPECT_DOUBLE_EQ(h[0], 100);
  EXPECT_DOUBLE_EQ(h[1], 150);
  // The run held 200 + 250 = 450, so three boxes get 150 each and the column still adds up to
  // 1000.
  for (int r = 2; r <= 4; ++r) EXPECT_DOUBLE_EQ(h[r], 450.0 / 3) << r;
  EXPECT_DOUBLE_EQ(h[5], 300);
  EXPECT_EQ(model.GetSectionModel()->GetBox(BoxAddress(0, 2))->GetFrontKind(), 0);  // defaults, not copied
  EXPECT_EQ(selection, Addresses({{0, 2}, {0, 3}, {0, 4}}));

  // Rows 1 and 3: row 2 between them counts and goes too.
  FurnitureModel gaps(600, 1000, 400);
  Layout(gaps, {600}, {{100, 150, 200, 250, 300}});
  BoxAddresses apart = Addresses({{0, 3}, {0, 1}});
  ColumnBoxList run;
  run.LoadSelection(gaps, apart);
  EXPECT_EQ(run.FirstSelectedRow(), 1);
  EXPECT_EQ(run.LastSelectedRow(), 3);
  // 150 + 200 + 250: the sum spans first to last selected row, although row 2 was never picked.
  EXPECT_DOUBLE_EQ(run.SelectedHeightSum(), 600);
  ColumnBoxList one = ColumnBoxList::Regroup(run, 1);
  ASSERT_EQ(one.BoxCount(), 3);
  // Five boxes become 100, 600 and 300, with the new one at row 1 and selected.
  EXPECT_DOUBLE_EQ(one.Boxes()[1].GetSize(), 600);
  EXPECT_EQ(one.SelectedRows(), std::vector<int32_t>{1});
  // A count below 1 drops nothing.
  EXPECT_EQ(ColumnBoxList::Regroup(run, 0).BoxCount(), 5);
  // A selected row outside the column is an error, not a read past it.
  ColumnBoxList outside;
  outside.LoadSelection(gaps, Addresses({{0, 7}}));
  EXPECT_THROW(outside.SelectedHeightSum(), std::out_of_range);
}

TEST_F(SizeChecksTest, OnlyPlainBoxesAreRegroupable) {
  FurnitureModel model(600, 1000, 400);
  Layout(model, {600}, {{500, 500}});
  // Both boxes are still plain; one changed front in the selection is enough to turn the answer,
  // while an empty selection has nothing to object to.
  EXPECT_TRUE(Addresses({{0, 0}, {0, 1}}).AllOfDefaultType(model));
  model.GetSectionModel()->GetBox(BoxAddress(0, 1))->SetFrontKind(5);
  EXPECT_FALSE(Addresses({{0, 0}, {0, 1}}).AllOfDefaultType(model));
  EXPECT_TRUE(Addresses({}).AllOfDefaultType(model));
  // Row -1 stands for the column: its own type counts.
  EXPECT_TRUE(Addresses({{0, -1}}).AllOfDefaultType(model));
  // Changes the column's front kind, not a box's, which is what an address with row -1 looks at.
  model.GetSectionModel()->SetColumnFrontKind(0, 1);
  EXPECT_FALSE(Addresses({{0, -1}}).AllOfDefaultType(model));
}

TEST_F(SizeChecksTest, BoxHeightValidatorAsksTheScratchCopy) {
  FurnitureModel model(900, 900, 400);
  Layout(model, {450, 450}, {{300, 300, 300}, {450, 450}});
  BoxAddresses middle = Addresses({{0, 1}});
  struct Case {
    double x;
    bool valid;
  };
  // 400: the last box becomes 200; 650: the last box vanishes and the first
  // takes -50 (250); 880 leaves the first box at 20.
  const Case cases[] = {{400, true}, {650, true}, {880, false}, {49.99, false}, {900.01, false}, {50, true}};
  for (const Case& c : cases) {
    // A new validator per value, since RestCanAdapt leaves its redistribution in the scratch copy
    // and the next value would start from there.
    BoxHeightValidator validator(model, &middle);
    EXPECT_EQ(validator.Validate(c.x), c.valid) << c.x;
  }
  BoxHeightValidator after(model, &middle);
  // This call does the redistribution, so it has to come before the scratch heights are read.
  ASSERT_TRUE(after.RestCanAdapt(650));
  EXPECT_EQ(Heights(after.Scratch(), 0), (std::vector<double>{250, 650}));
  EXPECT_EQ(Heights(model, 0), (std::vector<double>{300, 300, 300}));  // the real model untouched

  // A column of one box takes only the total height; the selection's own
  // column is the one redistributed.
  FurnitureModel single(900, 900, 400);
  Layout(single, {300, 300, 300}, {{900}, {450, 450}, {300, 300, 300}});
  BoxAddresses lone = Addresses({{0, 0}});
  // With no other box to take up the difference, 450 is refused although it lies within 50 and
  // 900.
  EXPECT_FALSE(BoxHeightValidator(single, &lone).Validate(450));
  EXPECT_TRUE(BoxHeightValidator(single, &lone).MatchesSingleBox(900));
  BoxAddresses third = Addresses({{2, 0}});
  BoxHeightValidator inThird(single, &third);
  ASSERT_TRUE(inThird.RestCanAdapt(100));
  // Row 0 becomes 100, row 1 keeps 300 and the last box takes the rest: 900 - 400 = 500.
  EXPECT_EQ(Heights(inThird.Scratch(), 2), (std::vector<double>{100, 300, 500}));
  EXPECT_EQ(Heights(inThird.Scratch(), 1), (std::vector<double>{450, 450}));
  // Without a selection there is no column to redistribute, so the answer is false rather than a
  // null access.
  EXPECT_FALSE(BoxHeightValidator(single, nullptr).RestCanAdapt(100));
}

TEST_F(SizeChecksTest, ColumnWidthValidator) {
  FurnitureModel model(1000, 2000, 400);
  Layout(model, {400, 300, 300}, {{2000}, {2000}, {2000}});
  ColumnIndexList two;
  two.Add(0);
  two.Add(1);
  // The width applies to each selected column: 2 × 500 just fills the 1000, 2 × 500.1 = 1000.2
  // does not fit.
  EXPECT_TRUE(ColumnWidthValidator(model, &two).FitsInFurniture(500));
  EXPECT_FALSE(ColumnWidthValidator(model, &two).FitsInFurniture(500.1));
  EXPECT_FALSE(ColumnWidthValidator(model, &two).IsWithinLimits(49.99));
  EXPECT_TRUE(ColumnWidthValidator(model, &two).IsWithinLimits(50));
  // 2 × 450 leaves the third column 100; 2 × 480 only 40.
  EXPECT_TRUE(ColumnWidthValidator(model, &two).Validate(450));
  EXPECT_FALSE(ColumnWidthValidator(model, &two).Validate(480));
  EXPECT_TRUE(ColumnWidthValidator(model, &two).ValidateUniformWidth(50));
  EXPECT_FALSE(ColumnWidthValidator(model, &two).ValidateUniformWidth(49));

  FurnitureModel one(1000, 2000, 400);
  Layout(one, {1000}, {{2000}});
  ColumnIndexList first;
  first.Add(0);
  // A lone column must be as wide as the furniture, so even 1 less is refused.
  EXPECT_FALSE(ColumnWidthValidator(one, &first).MatchesSingleColumn(999));
  EXPECT_TRUE(ColumnWidthValidator(one, &first).MatchesSingleColumn(1000));
}

TEST_F(SizeChecksTest, ColumnIndexListOperations) {
  ColumnIndexList list, other;
  list.Add(1);
  list.Add(2);
  list.Add(2);
  other.Add(7);
  // A negative index is ignored altogether: this list keeps its entries and the other one is not
  // cleared. The second Add of 2 above left no duplicate either.
  list.Toggle(-1, other);
  EXPECT_EQ(list.Indices(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(other.Count(), 1);
  // A valid toggle removes the index already present and empties the other list, so only one of
  // the two holds a selection afterwards.
  list.Toggle(2, other);
  EXPECT_EQ(list.Indices(), (std::vector<int32_t>{1}));
  EXPECT_FALSE(other.HasSelection());
  EXPECT_TRUE(list.IsOnlySelected(1));
  // Toggled against itself, the list keeps the toggle.
  list.Toggle(3, list);
  EXPECT_EQ(list.Indices(), (std::vector<int32_t>{1, 3}));

  ColumnIndexList shifted;
  for (int i : {0, 2, 3}) shifted.Add(i);
  // Indices above 1 move down by one, 2 to 1 and 3 to 2, closing the gap; 0 stays.
  shifted.ShiftDownAbove(1);
  EXPECT_EQ(shifted.Indices(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(shifted.MaxIndex(), 2);
  ColumnIndexList a, b;
  for (int i : {0, 3}) a.Add(i);
  for (int i : {0, 2}) b.Add(i);
  // One index at or above the limit empties the whole list, so 0 goes together with 3; the second
  // list ends at 2 and keeps both entries.
  a.ClearIfAnyAtOrAbove(3);
  b.ClearIfAnyAtOrAbove(3);
  EXPECT_FALSE(a.HasSelection());
  EXPECT_EQ(b.Count(), 2);
  ColumnIndexList negative;
  negative.Add(-4);
  // The maximum never falls below 0, even when the list holds only a negative index.
  EXPECT_EQ(negative.MaxIndex(), 0);

  CorpusElementSelectionModel elements;
  elements.Selection().Add(0);
  elements.Selection().Add(3);
  // With three columns the elements run from 0, the left side, to 3, the right side. Only 1 and 2
  // are partitions, so selecting both sides does not count until 2 is added.
  EXPECT_FALSE(elements.HasPartitionSelected(3));
  elements.Selection().Remove(3);
  elements.Selection().Add(2);
  EXPECT_TRUE(elements.HasPartitionSelected(3));
  EXPECT_TRUE(elements.IsLeftSideSelected());
}

TEST_F(SizeChecksTest, MinimumAndCorpusHeightChecks) {
  EXPECT_TRUE(IsAtLeastMinimum(50));
  EXPECT_TRUE(IsAtLeastMinimum(50 + 1e-12));
  EXPECT_FALSE(IsAtLeastMinimum(49.99));
  // One value below 50 is enough to fail all three.
  EXPECT_FALSE(AreAllAtLeastMinimum(60, 49, 60));

  FurnitureModel model(600, 2000, 400);
  model.GetPlinthModel()->SetEnabled(true);
  model.GetPlinthModel()->SetHeight(100);
  CorpusChecks checks(model);
  // The plinth takes 100 of the 2000 and at least 50 must remain: 2000 - 100 - 50 = 1850, itself
  // still allowed.
  EXPECT_TRUE(checks.FitsBesidePlinth(1850));
  EXPECT_FALSE(checks.FitsBesidePlinth(1850.01));
  // Zero would fit the height, yet it is no valid size.
  EXPECT_FALSE(checks.FitsBesidePlinth(0));
  EXPECT_DOUBLE_EQ(checks.MaxBesidePlinth(), 1850);
  // The same rule from the other side: a corpus of 150 leaves exactly 50 above the plinth of 100,
  // 149.9 leaves 49.9.
  EXPECT_TRUE(checks.CorpusHeightValid(150));
  EXPECT_FALSE(checks.CorpusHeightValid(149.9));
}

TEST_F(SizeChecksTest, ThicknessOfTheSidesAndPartitions) {
  FurnitureModel single(1000, 2000, 400);
  Layout(single, {1000}, {{2000}});
  for (int side : {CorpusSideID::Left, CorpusSideID::Right})
    single.GetCorpusModel()->SetBoardMaterial(side, Material(19));
  EXPECT_TRUE(CorpusChecks(single).CanApplyThicknessToElement(0, 499));
  // The opposite side keeps its 19, so 980 leaves 1 of the 1000 between the boards, while 981 + 19
  // leaves nothing. Element 1 is the right side here and has the same bound.
  EXPECT_TRUE(CorpusChecks(single).CanApplyThicknessToElement(0, 980));
  EXPECT_FALSE(CorpusChecks(single).CanApplyThicknessToElement(0, 981));
  EXPECT_FALSE(CorpusChecks(single).CanApplyThicknessToElement(1, 981));

  // Columns of 100: a partition of 80 leaves room, one of 200 does not.
  FurnitureModel three(300, 2000, 400);
  Layout(three, {100, 100, 100}, {{2000}, {2000}, {2000}});
  EXPECT_TRUE(CorpusChecks(three).CanApplyThicknessToElement(1, 80));
  EXPECT_FALSE(CorpusChecks(three).CanApplyThicknessToElement(1, 200));
  // An empty list names no element to change, so even 500 passes.
  EXPECT_TRUE(CorpusChecks(three).CanApplyThickness(ColumnIndexList(), 500));
}

TEST_F(SizeChecksTest, AThickerShelfMustLeaveRoomInTheBoxesOnBothSides) {
  // Axial box heights 300, 100, 1600: the shelf above box 0 may grow until
  // box 1 (from 300 + x/2 up to the next shelf's bottom face) is empty.
  FurnitureModel model(1000, 2000, 400);
  Layout(model, {1000}, {{300, 100, 1600}});
  // Read from the model rather than written as a number, so the limit below follows whatever
  // thickness a new box starts with.
  const double next = model.GetSectionModel()->GetBox(BoxAddress(0, 1))->GetPartMaterial().GetTotalThickness();
  ASSERT_GT(next, 0);
  // Axes lie at 300 and 400. The lower shelf reaches up by x/2 and the next one down by next/2, so
  // box 1 is empty once x/2 = 100 - next/2. That exact value is already refused.
  const double limit = 2 * (400 - next / 2 - 300);
  struct Case {
    std::vector<int32_t> rows;
    double x;
    bool fits;
  } cases[] = {{{0}, limit - 1, true},    {{0}, limit, false},       {{0}, limit + 1, false},
               {{2}, 5000, true},         {{0, 2}, limit + 1, false}, {{}, 5000, true},
               {{1}, 2 * (400 - 300 - next / 2) - 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " rows " << c.rows.size());
    EXPECT_EQ(CorpusChecks(model).CanApplyMaterialToShelves(0, c.rows, c.x), c.fits);
  }
  EXPECT_TRUE(CorpusChecks(model).CanApplyMaterialToShelf(0, 0, limit - 1));
  EXPECT_FALSE(CorpusChecks(model).CanApplyMaterialToShelf(0, 0, limit));
  // The model itself keeps its shelves.
  EXPECT_DOUBLE_EQ(model.GetSectionModel()->GetBox(BoxAddress(0, 0))->GetPartMaterial().GetTotalThickness(), next);
  // The neighbouring shelf is measured as it is: a 60 mm one leaves less.
  model.GetSectionModel()->GetBox(BoxAddress(0, 1))->SetPartMaterial(Material(60.0));
  // Gives 2 × (400 - 30 - 300) = 140: at 140 box 1 would both start and end at 370, at 139 half a
  // millimetre is left.
  const double thick = 2 * (400 - 60.0 / 2 - 300);
  EXPECT_TRUE(CorpusChecks(model).CanApplyMaterialToShelf(0, 0, thick - 1));
  EXPECT_FALSE(CorpusChecks(model).CanApplyMaterialToShelf(0, 0, thick));
}

TEST_F(SizeChecksTest, HeightAndWidthChangersRefitTheGrid) {
  FurnitureModel model(1000, 900, 400);
  Layout(model, {500, 500}, {{300, 300, 300}, {450, 450}});
  // Each column's last box absorbs the 100 lost: 300 becomes 200 and 450 becomes 350, the boxes
  // before it stay.
  CorpusHeightChanger(model).SetHeight(800);
  EXPECT_EQ(Heights(model, 0), (std::vector<double>{300, 300, 200}));
  EXPECT_EQ(Heights(model, 1), (std::vector<double>{450, 350}));
  CorpusWidthChanger(model).SetWidth(1200);
  // The last column takes the whole gain, 500 + 200, and the first keeps its width.
  EXPECT_DOUBLE_EQ(model.GetSectionModel()->GetColumnWidth(1), 700);
  EXPECT_DOUBLE_EQ(model.GetSectionModel()->GetColumnWidth(0), 500);
}

TEST_F(SizeChecksTest, MinimumCounts) {
  FurnitureModel model(600, 1800, 400);
  Layout(model, {600}, {{600, 600, 600}});
  MinimumColumnWidthCheck columns(model);
  // 600 / 12 = 50 is just enough; 600 / 13 is about 46.2.
  EXPECT_TRUE(columns.IsValid(12));
  EXPECT_FALSE(columns.IsValid(13));
  EXPECT_TRUE(columns.IsValid(0));  // an infinite share
  MinimumRowHeightCheck rows(model, nullptr);
  // No selection means the full height is shared: 1800 / 36 = 50, while 1800 / 37 is about 48.6.
  EXPECT_TRUE(rows.IsValid(36));
  EXPECT_FALSE(rows.IsValid(37));
  // With a selection the run of its column counts: 1200 from row 0 to 1.
  BoxAddresses run = Addresses({{0, 1}, {0, 0}});
  // 1200 / 24 = 50 passes and 1200 / 25 = 48 does not; the selection's order, row 1 before row 0,
  // makes no difference.
  EXPECT_TRUE(MinimumRowHeightCheck(model, &run).IsValid(24));
  EXPECT_FALSE(MinimumRowHeightCheck(model, &run).IsValid(25));
  BoxAddresses none;
  // An empty selection is treated like none at all, so the full 1800 counts again.
  EXPECT_TRUE(MinimumRowHeightCheck(model, &none).IsValid(36));
  // A share off 50 only in the 14th digit still passes; 49.99 does not.
  FurnitureModel near(50 * (1 - 1e-14), 1800, 400);
  EXPECT_TRUE(MinimumColumnWidthCheck(near).IsValid(1));
  FurnitureModel under(49.99, 1800, 400);
  EXPECT_FALSE(MinimumColumnWidthCheck(under).IsValid(1));
}

}  // namespace

namespace {

// The base's four checks answer false; a validator's checks run one, four,
// two, three, and the first that fails ends the run.
TEST_F(SizeChecksTest, TheValidatorBaseRunsItsChecksInItsOrder) {
  FurnitureModel model(600, 1000, 400);
  FurnitureValidatorBase base(model);
  EXPECT_FALSE(base.ValidateAll(100));
  for (double x : {0.0, 100.0}) {
    EXPECT_FALSE(base.CheckOne(x));
    EXPECT_FALSE(base.CheckTwo(x));
    EXPECT_FALSE(base.CheckThree(x));
    EXPECT_FALSE(base.CheckFour(x));
  }
  struct Recording : FurnitureValidatorBase {
    using FurnitureValidatorBase::FurnitureValidatorBase;
    std::string asked;
    char failAt = 0;
    // Logs the digit first, then answers, so the failing check shows up in the record as well.
    // With failAt at 0 no digit matches and all four pass.
    bool Note(char c) { return asked.push_back(c), c != failAt; }
    bool CheckOne(double) override { return Note('1'); }
    bool CheckTwo(double) override { return Note('2'); }
    bool CheckThree(double) override { return Note('3'); }
    bool CheckFour(double) override { return Note('4'); }
  };
  // Each row gives the failing check, the calls expected up to and including it, and the result.
  // Failing at 4 gives "14": checks two and three are not asked.
  for (const auto& [failAt, asked, result] : std::vector<std::tuple<char, std::string, bool>>{
           {0, "1423", true}, {'1', "1", false}, {'4', "14", false}, {'2', "142", false}, {'3', "1423", false}}) {
    Recording r(model);
    r.failAt = failAt;
    EXPECT_EQ(r.ValidateAll(1), result) << failAt;
    EXPECT_EQ(r.asked, asked) << failAt;
  }
  // The validators answer the numbered checks with the named ones: the
  // limits, the furniture, the rest, a single element.
  const BoxAddresses lone{BoxAddress(0, 0)};
  const ColumnIndexList first = [] {
    ColumnIndexList l;
    l.Add(0);
    return l;
  }();
  // The values lie below the minimum, inside the furniture, and just under, at and above its
  // height of 1000, so both answers of the compared checks occur.
  for (double x : {40.0, 300.0, 999.0, 1000.0, 1200.0}) {
    BoxHeightValidator boxes(model, &lone);
    // The numbered checks are called through the base, the way ValidateAll reaches them.
    FurnitureValidatorBase& b = boxes;
    EXPECT_EQ(b.CheckOne(x), boxes.IsWithinLimits(x)) << x;
    EXPECT_EQ(b.CheckTwo(x), boxes.FitsInFurniture(x)) << x;
    EXPECT_EQ(b.CheckFour(x), boxes.MatchesSingleBox(x)) << x;
    ColumnWidthValidator columns(model, &first);
    FurnitureValidatorBase& c = columns;
    EXPECT_EQ(c.CheckOne(x), columns.IsWithinLimits(x)) << x;
    EXPECT_EQ(c.CheckTwo(x), columns.FitsInFurniture(x)) << x;
    EXPECT_EQ(c.CheckFour(x), columns.MatchesSingleColumn(x)) << x;
  }
  // Two validators, because the third check reworks the scratch copy; each call thus starts from
  // the same untouched state.
  BoxHeightValidator low(model, &lone), named(model, &lone);
  EXPECT_EQ(static_cast<FurnitureValidatorBase&>(low).CheckThree(300), named.RestCanAdapt(300));
  EXPECT_TRUE(IsAtMost(50, 50 + 1e-12));
  EXPECT_TRUE(IsAtMost(49, 50));
  EXPECT_FALSE(IsAtMost(51, 50));
  // The tolerance covers rounding noise only: an excess of 1e-10 on 50 is already too much.
  EXPECT_FALSE(IsAtMost(50 + 1e-10, 50));
  EXPECT_TRUE(IsAtMost(0, 1e-14));
  // The second number is a zero-based index written one higher, 0 as 1, whereas the first is
  // written as given; the single-numbered name below also counts up from 0.
  EXPECT_EQ(MakeDoubleNumberedName(TXString("Column"), 2, TXString("Shelf"), 0).GetStdString(), "Column2Shelf1");
  EXPECT_EQ(MakeNumberedName(TXString("Leg"), 0).GetStdString(), "Leg1");
}

}  // namespace
