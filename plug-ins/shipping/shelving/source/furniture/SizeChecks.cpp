/*
 * Answers whether a new height, width, board thickness or number of rows and columns leaves the
 * furniture's columns and boxes enough room, and carries out some of those changes. The validators
 * and corpus checks work on a scratch copy they own: they write the proposed size or board into
 * it, in some cases let a resizer fit the remaining boxes or columns, then ask the copy whether
 * the result holds. Those writes stay in the copy, so a later question to the same object starts
 * from what the earlier one left. The height and width changers and the column store, by contrast,
 * write to the model they are given. Regrouping runs in three steps: load a column with its
 * selected rows, replace the run by equal boxes, store boxes and selection back.
 */
#include "SizeChecks.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "CorpusModel.h"

namespace Shelving {

// ---- the shared minimum ----

double MinimumSize() { return kMinimumSize; }
bool IsAtLeastMinimum(double x) { return SizeAtLeast(x, kMinimumSize); }
bool AreAllAtLeastMinimum(double a, double b, double c) {
  return IsAtLeastMinimum(a) && IsAtLeastMinimum(b) && IsAtLeastMinimum(c);
}
// Sizes that SizeEqual treats as equal are never less, so rounding noise cannot make two equal
// measures look ordered.
bool LessThan(double a, double b) { return a < b && !SizeEqual(a, b); }
bool GreaterThan(double a, double b) { return LessThan(b, a); }

// An empty list of addresses answers true.
bool BoxAddresses::AllOfDefaultType(const FurnitureModel& model) const {
  for (const BoxAddress& a : *this)
    if (model.GetBoxFrontKind(a) != 0) return false;
  return true;
}

// ---- column selection ----

void ColumnIndexList::SelectOnly(int32_t i) {
  fIndices.clear();
  fIndices.push_back(i);
}
void ColumnIndexList::Add(int32_t i) {
  if (!Contains(i)) fIndices.push_back(i);
}
// Erases the first match only. Add and Toggle keep entries unique, but a list assigned from a
// vector may hold repeats, and then i is still contained after one call.
void ColumnIndexList::Remove(int32_t i) {
  auto it = std::find(fIndices.begin(), fIndices.end(), i);
  if (it != fIndices.end()) fIndices.erase(it);
}
bool ColumnIndexList::Contains(int32_t i) const {
  return std::find(fIndices.begin(), fIndices.end(), i) != fIndices.end();
}
void ColumnIndexList::Toggle(int32_t i, ColumnIndexList& other) {
  if (i == -1) return;
  if (Contains(i))
    Remove(i);
  else
    fIndices.push_back(i);
  // The other list is emptied, but not when it is this one: emptying it
  // would undo the toggle just made.
  if (&other != this) other.Clear();
}
int32_t ColumnIndexList::MaxIndex() const {
  int32_t m = 0;
  for (int32_t i : fIndices) m = std::max(m, i);
  return m;
}
// Entries equal to i are left alone: with i = 2, {1, 3, 4} becomes {1, 2, 3}. Take i itself out
// first, or it ends up naming the column that moved into its place, and an entry i + 1 becomes a
// repeat of it.
void ColumnIndexList::ShiftDownAbove(int32_t i) {
  for (int32_t& k : fIndices)
    if (k > i) --k;
}
bool ColumnIndexList::AnyAtOrAbove(int32_t n) const {
  return std::any_of(fIndices.begin(), fIndices.end(), [n](int32_t k) { return k >= n; });
}
void ColumnIndexList::ClearIfAnyAtOrAbove(int32_t n) {
  if (AnyAtOrAbove(n)) fIndices.clear();
}

CorpusElementSelectionModel& CorpusElementSelectionModel::operator=(const CorpusElementSelectionModel& other) {
  if (&other != this) fSelection.Assign(other.fSelection);
  return *this;
}
// Both outer sides are excluded: with 3 columns only 1 and 2 count, and with 1 column no index can
// qualify.
bool CorpusElementSelectionModel::HasPartitionSelected(int32_t columns) const {
  for (int32_t b : fSelection.Indices())
    if (b > 0 && b < columns) return true;
  return false;
}

// ---- validators ----

bool BoxHeightValidator::IsWithinLimits(double x) {
  // Measured against the height of the copy, so after ValidateUniformHeight the upper limit is the
  // height set there, not the furniture's original one.
  return SizeAtMost(x, fScratch.GetHeight()) && IsAtLeastMinimum(x);
}
bool BoxHeightValidator::FitsInFurniture(double x) { return SizeAtMost(x, fScratch.GetHeight()); }

bool BoxHeightValidator::RestCanAdapt(double x) {
  SectionModel* section = fScratch.GetSectionModel();
  if (!HasSelection() || !section) return false;
  // All selected boxes take the new height before the resizer runs. Their rows are handed to Fit
  // as the ones to hold, so only the others give way.
  for (const BoxAddress& a : *fSelection) section->SetBoxHeight(a, x);
  BoxesResizer resizer(fScratch);
  resizer.SetColumn(fSelection->First().GetColumn());
  resizer.Fit(fSelection->GetRows());
  return fScratch.AreBoxHeightsValid();
}

bool BoxHeightValidator::MatchesSingleBox(double x) {
  const SectionModel* section = fScratch.GetSectionModel();
  if (!HasSelection() || !section) return true;
  // Only the column of the first selected address is looked at; with several boxes the rule does
  // not apply.
  if (section->GetBoxCount(fSelection->First().GetColumn()) != 1) return true;
  return SizeEqual(x, fScratch.GetHeight());
}

bool BoxHeightValidator::ValidateUniformHeight(int32_t column, double x) {
  SectionModel* section = fScratch.GetSectionModel();
  if (!section) return true;
  // The total follows the boxes here, not the other way round: 4 boxes of 300 make the copy 1200
  // high. The total is set before the check so that the column is judged against its own sum.
  fScratch.SetHeight(section->GetBoxCount(column) * x);
  section->SetColumnBoxHeights(column, x);
  return fScratch.AreColumnBoxHeightsValid(column);
}

// Changes the copy without fitting the other boxes, so AllBoxesWithinLimits afterwards sees the
// new height next to the old neighbours.
void BoxHeightValidator::SetFirstSelectedHeight(double x) {
  if (SectionModel* section = fScratch.GetSectionModel(); section && HasSelection())
    section->SetBoxHeight(fSelection->First(), x);
}

bool BoxHeightValidator::AllBoxesWithinLimits() {
  const SectionModel* section = fScratch.GetSectionModel();
  if (!section || !HasSelection()) return true;
  const int32_t column = fSelection->First().GetColumn();
  // Each box is tested by itself against the minimum and the total height; the sum of the column
  // is not compared.
  for (int32_t r = 0; r < section->GetBoxCount(column); ++r)
    if (!IsWithinLimits(section->GetBoxHeight(BoxAddress(column, r)))) return false;
  return true;
}

bool ColumnWidthValidator::IsWithinLimits(double x) {
  return SizeAtMost(x, fScratch.GetWidth()) && IsAtLeastMinimum(x);
}
// The selected columns all get the same width, so their sum has to fit: 3 columns of 400 need
// 1200. Without a selection the sum is 0.
bool ColumnWidthValidator::FitsInFurniture(double x) { return SizeAtMost(SelectedCount() * x, fScratch.GetWidth()); }

bool ColumnWidthValidator::RestCanAdapt(double x) {
  // Unlike the height check, a missing selection does not end the question: nothing is held fixed
  // and the columns are fitted as they are.
  const std::vector<int32_t> fixed = fSelection ? fSelection->Indices() : std::vector<int32_t>();
  if (SectionModel* section = fScratch.GetSectionModel())
    for (int32_t i : fixed) section->SetColumnWidth(i, x);
  ColumnsResizer resizer(fScratch);
  resizer.Fit(fixed);
  return fScratch.AreColumnWidthsValid();
}

bool ColumnWidthValidator::MatchesSingleColumn(double x) {
  const SectionModel* section = fScratch.GetSectionModel();
  if (!section || section->GetColumnCount() != 1) return true;
  return SizeEqual(x, fScratch.GetWidth());
}

bool ColumnWidthValidator::ValidateUniformWidth(double x) {
  SectionModel* section = fScratch.GetSectionModel();
  const int32_t n = section ? section->GetColumnCount() : 0;
  // As with uniform heights, the total is derived from the parts: 3 columns of 500 make the copy
  // 1500 wide.
  fScratch.SetWidth(n * x);
  if (section) section->SetAllColumnWidths(x);
  return fScratch.AreColumnWidthsValid();
}

void ColumnWidthValidator::SetSelectedWidths(const ColumnIndexList& list, double x) {
  if (SectionModel* section = fScratch.GetSectionModel())
    for (int32_t i : list.Indices()) section->SetColumnWidth(i, x);
}

// ---- corpus checks ----

namespace {
// The validation copy carries the sizes and the section's layout, not the
// boards: its sides would be the default 20 whatever the furniture has, so a
// side thickness check on a furniture with 19 mm sides would refuse what
// fits (and pass what does not with thicker sides). The corpus checks copy
// the corpus boards and every shelf's material and board configuration into
// their scratch copy before they measure.
void CopyBoards(FurnitureModel& target, const FurnitureModel& source) {
  CorpusModel* to = target.GetCorpusModel();
  const CorpusModel* from = source.GetCorpusModel();
  if (to && from)
    for (int32_t side = CorpusSideID::Left; side <= CorpusSideID::Bottom; ++side) {
      to->SetBoardMaterial(side, from->GetBoardMaterial(side));
      to->SetBoardKind(side, from->GetBoardKind(side));
    }
  SectionModel* into = target.GetSectionModel();
  const SectionModel* of = source.GetSectionModel();
  if (!into || !of) return;
  // Both layouts bound the loops, so a column or box present in just one of the models is passed
  // over.
  for (int32_t c = 0; c < of->GetColumnCount() && c < into->GetColumnCount(); ++c)
    for (int32_t r = 0; r < of->GetBoxCount(c) && r < into->GetBoxCount(c); ++r) {
      const SectionBox* box = of->GetBox(BoxAddress(c, r));
      SectionBox* copy = into->GetBox(BoxAddress(c, r));
      if (!box || !copy) continue;
      copy->SetPartMaterial(box->GetPartMaterial());
      copy->SetBoardConfiguration(box->GetBoardConfiguration());
    }
}
}  // namespace

CorpusChecks::CorpusChecks(const FurnitureModel& model) : fScratch(model) { CopyBoards(fScratch, model); }

int32_t CorpusChecks::ColumnCount() const {
  const SectionModel* section = fScratch.GetSectionModel();
  return section ? section->GetColumnCount() : 0;
}

bool CorpusChecks::FitsBesidePlinth(double x) const {
  // x has to be positive by more than the tolerance, and what remains of the height beside the
  // plinth and x must reach the minimum. At height 2000 with a plinth of 100, x = 1850 leaves 50
  // and still passes.
  return x > 0 && !SizeEqual(x, 0) && IsAtLeastMinimum(fScratch.GetHeight() - fScratch.GetPlinthHeight() - x);
}
bool CorpusChecks::FitsBesideScribe(double x) const {
  return x > 0 && !SizeEqual(x, 0) && IsAtLeastMinimum(fScratch.GetHeight() - fScratch.GetScribeHeight() - x);
}
bool CorpusChecks::CorpusHeightValid(double total) const {
  return IsAtLeastMinimum(total - fScratch.GetPlinthHeight() - fScratch.GetScribeHeight());
}
double CorpusChecks::MaxBesidePlinth() const {
  // The largest x that FitsBesidePlinth accepts, apart from tolerance: 2000 - 100 - 50 = 1850. It
  // turns negative when the plinth leaves less than the minimum.
  return fScratch.GetHeight() - fScratch.GetPlinthHeight() - kMinimumSize;
}
double CorpusChecks::MaxBesideScribe() const {
  return fScratch.GetHeight() - fScratch.GetScribeHeight() - kMinimumSize;
}
bool CorpusChecks::FitsAboveBottom(double x) const {
  const CorpusModel* corpus = fScratch.GetCorpusModel();
  // The comparison is strict: at height 2000 with a bottom of 19, x = 1981 is already refused.
  // Without a corpus the thickness counts as 0.
  return LessThan(x, fScratch.GetHeight() - (corpus ? corpus->GetBottomThickness() : 0));
}
bool CorpusChecks::FitsBelowTop(double x) const {
  const CorpusModel* corpus = fScratch.GetCorpusModel();
  return LessThan(x, fScratch.GetHeight() - (corpus ? corpus->GetTopThickness() : 0));
}
bool CorpusChecks::IsSingleColumn() const { return ColumnCount() == 1; }

bool CorpusChecks::ElementThicknessFits(int32_t index) const {
  const CorpusModel* corpus = fScratch.GetCorpusModel();
  // Judges the boards now in the copy and changes nothing. With one column, index 0 is the left
  // side and index 1 the right.
  if (!corpus || ColumnCount() != 1) return true;
  const double left = corpus->GetLeftThickness(), right = corpus->GetRightThickness(), w = fScratch.GetWidth();
  if (index == 0) return LessThan(left, w - right);
  if (index == 1) return LessThan(right, w - left);
  return true;
}

bool CorpusChecks::CanApplyThickness(const ColumnIndexList& selection, double x) {
  const int32_t n = ColumnCount();
  SectionModel* section = fScratch.GetSectionModel();
  CorpusModel* corpus = fScratch.GetCorpusModel();
  // All selected elements get their boards before anything is measured, so their combined effect
  // is tested. The space is read afterwards for the same reason: edges taken with the old space
  // would not show the new thickness.
  fScratch.SetVerticalElementsMaterial(selection.Indices(), Material(x));
  const CorpusSpace space = fScratch.GetCorpusSpace();
  for (int32_t p : selection.Indices()) {
    bool passes = true;
    if (n > 1) {
      if (p >= 0 && p <= n && section) {
        const int32_t c = p == 0 ? 0 : p - 1;
        passes = GreaterThan(section->GetColumnRightEdge(c, space), section->GetColumnLeftEdge(c, space));
      }
    } else if (n == 1 && corpus) {
      // With a single column the two sides must leave a gap between them. At width 600, giving
      // both sides 300 fails because 300 is not less than 600 - 300; giving it to the left alone
      // beside a right side of 19 passes, as 300 is less than 581.
      const double left = corpus->GetLeftThickness(), right = corpus->GetRightThickness();
      const double w = fScratch.GetWidth();
      if (p == 0) passes = LessThan(left, w - right);
      if (p == n) passes = LessThan(right, w - left);
    }
    if (!passes) return false;
  }
  return true;
}

bool CorpusChecks::CanApplyThicknessToElement(int32_t index, double x) {
  ColumnIndexList one;
  one.SelectOnly(index);
  return CanApplyThickness(one, x);
}

bool CorpusChecks::CanApplyMaterialToShelves(int32_t column, const std::vector<int32_t>& rows, double x) {
  SectionModel* section = fScratch.GetSectionModel();
  if (!section) return true;
  fScratch.SetShelvesMaterial(column, rows, Material(x));
  const CorpusSpace space = fScratch.GetCorpusSpace();
  for (int32_t r : rows) {
    // The shelf of row r lies between boxes r and r + 1, so the topmost box has none and is
    // skipped, as is a negative row.
    if (r < 0 || r + 1 >= section->GetBoxCount(column)) continue;
    for (const BoxAddress& a : {BoxAddress(column, r), BoxAddress(column, r + 1)})
      if (!GreaterThan(section->GetBoxTopEdge(a, space), section->GetBoxBottomEdge(a, space))) return false;
  }
  return true;
}

bool CorpusChecks::CanApplyMaterialToShelf(int32_t column, int32_t row, double x) {
  return CanApplyMaterialToShelves(column, {row}, x);
}

void CorpusHeightChanger::SetHeight(double h) {
  // The height must be in the model before the columns are fitted, since the boxes have to fill
  // the new total.
  fModel.SetHeight(h);
  FitAllColumns();
}
void CorpusHeightChanger::FitAllColumns() {
  const SectionModel* section = fModel.GetSectionModel();
  // The box resizer handles one column at a time, so it is pointed at each in turn; without a
  // section the loop does not run.
  for (int32_t c = 0; section && c < section->GetColumnCount(); ++c) {
    fBoxes.SetColumn(c);
    fBoxes.Fit();
  }
}

void CorpusWidthChanger::SetWidth(double w) {
  fModel.SetWidth(w);
  fColumns.Fit();
}

// ---- counts ----

namespace {
bool ShareAtLeastMinimum(double available, int32_t count) {
  // A share equal to the minimum within the tolerance passes: 600 over 12 gives 50 and is
  // accepted, 600 over 13 gives about 46 and is refused.
  const double share = available / double(count);
  return share > kMinimumSize || SizeEqual(share, kMinimumSize);
}
}  // namespace

bool MinimumColumnWidthCheck::IsValid(int32_t count) const { return ShareAtLeastMinimum(fModel.GetWidth(), count); }

bool MinimumRowHeightCheck::IsValid(int32_t count) const {
  double available = fModel.GetCorpusHeight();
  const SectionModel* section = fModel.GetSectionModel();
  // The emptiness test has to come before LoadSelection, which reads the first address. With a
  // selection, the height to share out is the whole run, including unselected boxes between the
  // first and last selected row.
  if (fSelection && !fSelection->empty() && section) {
    ColumnBoxList run;
    run.LoadSelection(fModel, *fSelection);
    available = run.SelectedHeightSum();
  }
  return ShareAtLeastMinimum(available, count);
}

// ---- regrouping ----

void ColumnBoxList::LoadSelection(const FurnitureModel& model, const BoxAddresses& selection) {
  // Needs a non-empty selection, as the column comes from its first address. Without a section the
  // rows are kept but the boxes are empty, so summing the run then throws.
  const int32_t column = selection.First().GetColumn();
  fSelectedRows = selection.GetRows();
  const SectionModel* section = model.GetSectionModel();
  fBoxes = section ? section->GetColumnBoxes(column) : std::vector<SectionBox>();
}

int32_t ColumnBoxList::FirstSelectedRow() const {
  // The rows may be in any order, hence the search for the smallest. An empty list must be caught
  // first, because the search would return the end iterator, which cannot be dereferenced.
  if (fSelectedRows.empty()) throw std::out_of_range("invalid vector<T> subscript");
  return *std::min_element(fSelectedRows.begin(), fSelectedRows.end());
}
int32_t ColumnBoxList::LastSelectedRow() const {
  if (fSelectedRows.empty()) throw std::out_of_range("invalid vector<T> subscript");
  return *std::max_element(fSelectedRows.begin(), fSelectedRows.end());
}

double ColumnBoxList::SelectedHeightSum() const {
  double sum = 0;
  for (int32_t r = FirstSelectedRow(), last = LastSelectedRow(); r <= last; ++r) {
    // Rows come from the selection and may not match the loaded boxes, so each is checked before
    // it is used as an index.
    if (r < 0 || size_t(r) >= fBoxes.size()) throw std::out_of_range("invalid vector<T> subscript");
    sum += fBoxes[size_t(r)].GetSize();
  }
  return sum;
}

ColumnBoxList ColumnBoxList::Regroup(const ColumnBoxList& source, int32_t count) {
  // No count below 1 regroups: dropping the boxes from the first to the
  // last selected row would leave a column whose boxes no longer fill its
  // height, which the model stores as it is. The list stays as it was.
  if (count < 1) return source;
  const int32_t first = source.FirstSelectedRow(), last = source.LastSelectedRow();
  // Summing also proves that the rows from first to last exist, and throws otherwise; the iterator
  // arithmetic below relies on that. For boxes 100, 300, 200, 400 with rows 1 and 3 selected, the
  // run is 900 high; a count of 3 gives 100, 300, 300, 300 with rows 1, 2 and 3 selected, and the
  // column keeps its total of 1000.
  const double height = source.SelectedHeightSum() / count;
  ColumnBoxList out;
  out.fBoxes.assign(source.fBoxes.begin(), source.fBoxes.begin() + first);
  for (int32_t i = 0; i < count; ++i) {
    SectionBox box;
    box.SetSize(height);
    out.fBoxes.push_back(box);
    out.fSelectedRows.push_back(first + i);
  }
  out.fBoxes.insert(out.fBoxes.end(), source.fBoxes.begin() + last + 1, source.fBoxes.end());
  return out;
}

void ColumnBoxList::StoreSelection(FurnitureModel& model, BoxAddresses& selection) const {
  // The column is read before the selection is rewritten. Selection and boxes are stored together
  // so that the selected rows name the regrouped boxes, whose number may have changed.
  const int32_t column = selection.First().GetColumn();
  selection.SelectRowsInFirstColumn(fSelectedRows);
  StoreColumn(model, column);
}

void ColumnBoxList::StoreColumn(FurnitureModel& model, int32_t column) const {
  if (SectionModel* section = model.GetSectionModel()) section->SetColumnBoxes(column, fBoxes);
}

}  // namespace Shelving
