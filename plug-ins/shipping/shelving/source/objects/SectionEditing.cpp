/*
 * Keeps track of what is picked in the preview and carries the dialog's edits into the furniture
 * model. The Select methods clear the other kinds of pick, so that columns, corpus elements, boxes
 * and a board do not stay picked together. The fittings classes turn a new size into an offset and
 * pass it on with the part names from the model's registry; without a model or registry they move
 * nothing there. The side handlers and shelf functions read and write board configurations, and
 * the measures take a snapshot that can be compared with a later one.
 */
#include "SectionEditing.h"

#include <algorithm>

namespace Shelving {

// ---- the preview's pick ----

void SectionSelectionModel::ClearSelection() {
  fColumns.Clear();
  fElements.Selection().Clear();
  fBoxes.Clear();
  ClearBoardPick();
}

void SectionSelectionModel::SelectCorpusElement(int32_t index) {
  fColumns.Clear();
  fElements.Selection().SelectOnly(index);
  fBoxes.Clear();
  ClearBoardPick();
}

void SectionSelectionModel::SelectColumn(int32_t index) {
  ClearSelection();
  if (index != -1) fColumns.SelectOnly(index);
}

void SectionSelectionModel::SelectBox(const BoxAddress& box) {
  fColumns.Clear();
  fElements.Selection().Clear();
  ClearBoardPick();
  fBoxes.Clear();
  // Column -1 stands for no box. Storing it would make HasBoxSelection report a pick.
  if (box.GetColumn() != -1) fBoxes.push_back(box);
}

void SectionSelectionModel::SelectBoard(const TopBottomShelfSelection& board) {
  fBoxes.Clear();
  fColumns.Clear();
  fElements.Selection().Clear();
  fBoard = board;
}

// With (2,0) and (2,1) picked, toggling (2,1) leaves (2,0), while toggling (3,0) leaves only
// (3,0). An empty pick counts as being in no column, so the first box also takes the replacing
// path. Columns, corpus elements and the board are not touched.
void SectionSelectionModel::ToggleBox(const BoxAddress& box) {
  if (AreBoxesInColumn(box.GetColumn())) {
    auto found = std::find(fBoxes.begin(), fBoxes.end(), box);
    if (found != fBoxes.end())
      fBoxes.erase(found);
    else if (box.GetColumn() != -1)
      fBoxes.push_back(box);
    return;
  }
  fBoxes.Clear();
  if (box.GetColumn() != -1) fBoxes.push_back(box);
}

// Replaces the columns only; unlike SelectColumn it leaves the other kinds of pick as they are.
void SectionSelectionModel::SetSelectedColumns(const std::vector<int32_t>& columns) {
  fColumns.Assign(columns);
}

int32_t SectionSelectionModel::GetFirstSelectedColumn() const {
  return fColumns.HasSelection() ? fColumns.Indices().front() : -1;
}

// First in stored order. ToggleBox appends, so this is the box picked earliest, not the one in the
// lowest row.
BoxAddress SectionSelectionModel::GetFirstSelectedBox() const {
  return fBoxes.empty() ? BoxAddress(-1, -1) : fBoxes.front();
}

// Element 0 picked alone also gives 0; HasCorpusElementSelection tells the two cases apart.
int32_t SectionSelectionModel::GetHighestCorpusElement() const {
  const auto& e = fElements.Selection().Indices();
  return e.empty() ? 0 : *std::max_element(e.begin(), e.end());
}

bool SectionSelectionModel::AreBoxesInColumn(int32_t column) const {
  // all_of is true for an empty range, so without this line an empty pick would seem to lie in
  // every column.
  if (fBoxes.empty()) return false;
  return std::all_of(fBoxes.begin(), fBoxes.end(), [&](const BoxAddress& b) { return b.GetColumn() == column; });
}

bool SectionSelectionModel::AreBoxesContiguous() const {
  if (fBoxes.size() <= 1) return true;
  // Sorts a copy, because the boxes are kept in the order of picking. Rows 3, 1, 2 of one column
  // become 1, 2, 3 and pass; rows 1 and 3 fail, since 3 is not 1 + 1.
  std::vector<BoxAddress> sorted(fBoxes.begin(), fBoxes.end());
  std::sort(sorted.begin(), sorted.end(), [](const BoxAddress& a, const BoxAddress& b) {
    return a.GetColumn() != b.GetColumn() ? a.GetColumn() < b.GetColumn() : a.GetRow() < b.GetRow();
  });
  for (size_t i = 1; i < sorted.size(); ++i)
    if (sorted[i].GetColumn() != sorted[0].GetColumn() || sorted[i].GetRow() != sorted[i - 1].GetRow() + 1)
      return false;
  return true;
}

// Front kind 0 counts as no front. An empty pick gives true.
bool SectionSelectionModel::AreBoxesWithoutFront(const FurnitureModel& model) const {
  return std::all_of(fBoxes.begin(), fBoxes.end(),
                     [&](const BoxAddress& b) { return model.GetBoxFrontKind(b) == 0; });
}

// With a count of 3, elements 1 and 2 qualify, 0 and 3 do not.
bool SectionSelectionModel::HasPartitionBelow(int32_t count) const {
  const auto& e = fElements.Selection().Indices();
  return std::any_of(e.begin(), e.end(), [&](int32_t i) { return i > 0 && i < count; });
}

void SectionSelectionModel::ClearColumnsFrom(int32_t count) { fColumns.ClearIfAnyAtOrAbove(count); }

// With row 1 removed, picks in rows 0, 2 and 3 become 0, 1 and 2. Columns are not compared, and
// the removed box must already be out of the pick, or it would coincide with the one that moves
// down from row 2.
void SectionSelectionModel::ShiftBoxesAbove(int32_t row) {
  for (BoxAddress& b : fBoxes)
    if (b.GetRow() > row) b = BoxAddress(b.GetColumn(), b.GetRow() - 1);
}

// ---- resizing ----

void SelectedColumnsResizer::ResizeAroundSelection(const std::vector<int32_t>& selection) {
  // Has to run first: the removed elements read below are the outcome of this fit.
  Fit(selection);
  fAdjusted = selection;
  // Each removal is applied to the indices already shifted by the ones before, so the order of the
  // list matters. Removing 3 and then 1 takes a selection of {2, 4} to {2, 3} and then to {1, 2}.
  for (int32_t removed : RemovedElements())
    for (int32_t& s : fAdjusted)
      if (s > removed) --s;
}

// ---- fittings ----

void CorpusFittings::MoveAlongX(const FittingsTransformData& data) {
  if (fModel && fModel->GetPartIDRegistry()) MoveFittings(data, RightPartNames(*fModel->GetPartIDRegistry()));
}
void CorpusFittings::MoveAlongZ(const FittingsTransformData& data, double, double) {
  if (fModel && fModel->GetPartIDRegistry()) MoveFittings(data, TopPartNames(*fModel->GetPartIDRegistry()));
}
void CorpusFittings::MoveAlongY(const FittingsTransformData& data, double, double) {
  if (fModel && fModel->GetPartIDRegistry()) MoveFittings(data, BackPartNames(*fModel->GetPartIDRegistry()));
}

bool PartitionFittings::IsElementSelected(int32_t i) const {
  return std::find(fSelection.begin(), fSelection.end(), i) != fSelection.end();
}

void PartitionFittings::MoveAlongX(const FittingsTransformData& data) {
  if (fModel && fModel->GetPartIDRegistry())
    MoveFittings(data, PartitionPartNames(*fModel->GetPartIDRegistry(), fCurrent + 1));
}

void PartitionFittings::MovePartitionsTo(double width) {
  ApplyElementSize(width);
  const int32_t n = GetElementCount();
  if (!AreAllSelected(n) || !fModel || !fModel->GetPartIDRegistry()) return;
  // Three columns of 500 in a width of 1400 move the right side's fittings by 100. The width is
  // read from the live model, so this must run before the model takes its new width.
  const FittingsTransformData data(YDPoint3D(n * width - fFurniture.GetWidth(), 0, 0));
  MoveFittings(data, RightPartNames(*fModel->GetPartIDRegistry()));
}

bool ShelfFittings::IsElementSelected(int32_t i) const {
  // A shelf is matched by column and row, so boxes picked in another column do not count.
  return std::find(fSelection.begin(), fSelection.end(), BoxAddress(fColumn, i)) != fSelection.end();
}

void ShelfFittings::MoveAlongZ(const FittingsTransformData& data, double, double) {
  if (fModel && fModel->GetPartIDRegistry())
    MoveFittings(data, ShelfPartNames(*fModel->GetPartIDRegistry(), fColumn, fCurrent + 1));
}

void ShelfFittings::MoveShelvesTo(double distance) {
  ApplyElementSize(distance);
  const int32_t n = GetElementCount();
  if (!AreAllSelected(n) || !fModel || !fModel->GetPartIDRegistry()) return;
  // Four shelves at 450 in a height of 1700 give an offset of 100 upwards. As with the partitions,
  // the model must still have its old height.
  const FittingsTransformData data(YDPoint3D(0, 0, n * distance - fFurniture.GetHeight()));
  MoveFittings(data, TopPartNames(*fModel->GetPartIDRegistry()));
}

void ShelfFittings::AddShelfFittings(double distance, int32_t newCount) {
  if (HasNoSelection()) ApplyElementCount(distance, newCount);
}

// ---- side configurations ----

void LeftCorpusSideHandler::ApplyKind() {
  // Board 0 is the left side and board 1 the right; GetKind reads by the same numbers.
  if (CorpusModel* corpus = fModel ? fModel->GetCorpusModel() : nullptr)
    corpus->OnBoardKindChanged(CorpusSideKindChange{0, 0.0, fConfiguration});
}
int32_t LeftCorpusSideHandler::GetKind() {
  const CorpusModel* corpus = fModel ? fModel->GetCorpusModel() : nullptr;
  return corpus ? corpus->GetBoardKind(0) : 0;
}
void RightCorpusSideHandler::ApplyKind() {
  if (CorpusModel* corpus = fModel ? fModel->GetCorpusModel() : nullptr)
    corpus->OnBoardKindChanged(CorpusSideKindChange{1, 0.0, fConfiguration});
}
int32_t RightCorpusSideHandler::GetKind() {
  const CorpusModel* corpus = fModel ? fModel->GetCorpusModel() : nullptr;
  return corpus ? corpus->GetBoardKind(1) : 0;
}
void PartitionHandler::ApplyKind() {
  // Here the element given to the constructor decides which partition is meant, whereas the corpus
  // sides use fixed numbers.
  if (fModel) fModel->SetPartitionConfiguration(fElement, fConfiguration);
}
int32_t PartitionHandler::GetKind() { return fModel ? fModel->GetPartitionConfiguration(fElement) : 0; }

int32_t ReadShelfConfiguration(const FurnitureModel& model, const BoxAddress& box) {
  const SectionModel* s = model.GetSectionModel();
  if (!s || box.GetColumn() < 0 || box.GetColumn() >= s->GetColumnCount()) return 0;
  // Must come before the range check on the row, which would turn -1 away.
  if (box.GetRow() == -1) return s->GetColumn(box.GetColumn())->GetBoardConfiguration();
  if (box.GetRow() < 0 || box.GetRow() >= s->GetBoxCount(box.GetColumn())) return 0;
  return s->GetBox(box)->GetBoardConfiguration();
}

void StoreShelfConfiguration(FurnitureModel& model, const BoxAddress& box, int32_t configuration) {
  // Row -1, which ReadShelfConfiguration answers from the column, is ignored here; only real boxes
  // are written.
  if (box.GetRow() < 0 || box.GetRow() >= model.GetBoxCount(box.GetColumn())) return;
  if (SectionBox* b = model.GetBox(box)) b->SetBoardConfiguration(configuration);
}

// ---- measures ----

void FurnitureMeasures::Recapture(const FurnitureModel& model) {
  // The point holds width, depth and height as x, y and z.
  fSize = YDPoint3D(model.GetWidth(), model.GetDepth(), model.GetHeight());
  const PlinthModel* plinth = model.GetPlinthModel();
  // A disabled plinth is recorded as 0 whatever height it has stored, so switching on one of 80
  // shows as a change from 0 to 80. The scribe below follows the same rule.
  const bool plinthOn = plinth && plinth->IsEnabled();
  fPlinthHeight = plinthOn ? plinth->GetPlinthHeight() : 0;
  fPlinthOffset = plinthOn ? plinth->GetRecess() : 0;
  const ScribeModel* scribe = model.GetScribeModel();
  const bool scribeOn = scribe && scribe->IsEnabled();
  fScribeHeight = scribeOn ? scribe->GetHeight() : 0;
  fScribeOffset = scribeOn ? scribe->GetRecess() : 0;
}

}  // namespace Shelving
