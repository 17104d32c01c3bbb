/*
 * Makes a row of elements fill its target size. ElementResizer holds the arithmetic and reaches
 * the elements through virtual calls, which the columns and boxes versions turn into reads and
 * writes of the model's section. The boxes version works on the column held in fColumn, so that
 * has to be set before a fit. Without a section the element count is 0 and a fit changes no
 * element.
 */
#include "Resizers.h"

#include <algorithm>
#include <cmath>

#include "FurnitureModel.h"

namespace Shelving {

SectionModel* ElementResizer::Section() const { return fModel.GetSectionModel(); }

void ElementResizer::ResizeUniformly(double size) {
  const int32_t n = ElementCount();
  SetTotalSize(n * size);
  SetAllElementSizes(size);
}

void ElementResizer::Fit(const std::vector<int32_t>& kept) {
  // Negative when the row must shrink. With a target of 70 and sizes 40, 40, 40 it starts at -50:
  // the last element is too small and goes, leaving -10, the middle one becomes 30 and the first
  // stays 40. With a target of 150 it starts at 30 and the last element grows to 70.
  double free = TargetSize() - OccupiedSize();
  std::vector<int32_t> remove;
  for (int32_t i = ElementCount() - 1; i >= 0; --i) {
    if (std::find(kept.begin(), kept.end(), i) != kept.end()) continue;
    // The first element larger than the reduction takes the whole
    // difference; after it the reduction is 0 and every later element is set
    // to its own size again. An element goes when its size is below the
    // reduction or nearly equal to it (relative to the two).
    const double size = ElementSize(i);
    const double need = -free;
    free += size;
    if (size >= need && !SizeEqual(size, need)) {
      SetElementSize(i, free, size);
      free = 0;
    } else {
      remove.push_back(i);
    }
  }
  // Highest index first, so the lower ones keep their place.
  std::sort(remove.begin(), remove.end(), std::greater<int32_t>());
  RemoveElements(remove);
  fRemoved = remove;
}

void ElementResizer::Fit() {
  Fit({});
  // Read after the fit, whose removals may have shortened the row. A sole element stays however
  // small, since index 0 fails the test.
  const int32_t last = LastElementIndex();
  if (last > 0 && !SizeAtLeast(ElementSize(last), kMinimumSize)) {
    RemoveElement(last);
    // The removed indexes are those of this last fit.
    Fit({});
  }
}

// ---- columns ----

double ColumnsResizer::ElementSize(int32_t index) const { return Section() ? Section()->GetColumnWidth(index) : 0; }
void ColumnsResizer::SetElementSize(int32_t index, double size, double) {
  if (Section()) Section()->SetColumnWidth(index, size);
}
double ColumnsResizer::OccupiedSize() const {
  double sum = 0;
  for (int32_t i = 0; i < ElementCount(); ++i) sum += ElementSize(i);
  return sum;
}
double ColumnsResizer::TargetSize() const { return fModel.GetWidth(); }
// Removes one at a time, so the indexes must come highest first, as Fit passes them.
void ColumnsResizer::RemoveElements(std::vector<int32_t> indices) {
  for (int32_t i : indices) RemoveElement(i);
}
int32_t ColumnsResizer::ElementCount() const { return Section() ? Section()->GetColumnCount() : 0; }
int32_t ColumnsResizer::LastElementIndex() const { return std::max(ElementCount() - 1, 0); }
void ColumnsResizer::RemoveElement(int32_t index) {
  if (Section()) Section()->RemoveColumn(index);
}
void ColumnsResizer::SetTotalSize(double size) { fModel.SetWidth(size); }
void ColumnsResizer::SetAllElementSizes(double size) {
  if (Section()) Section()->SetAllColumnWidths(size);
}

// ---- boxes ----

void BoxesResizer::ResizeUniformly(double size) {
  ElementResizer::ResizeUniformly(size);
  const int32_t keep = fColumn;
  const int32_t columns = Section() ? Section()->GetColumnCount() : 0;
  // The corpus height just set applies to the other columns too. Measuring and editing read
  // fColumn, so it is switched for each fit and then put back.
  for (int32_t i = 0; i < columns; ++i) {
    if (i == keep) continue;
    fColumn = i;
    Fit();
    fColumn = keep;
  }
}
double BoxesResizer::ElementSize(int32_t index) const {
  return Section() ? Section()->GetBoxHeight(BoxAddress(fColumn, index)) : 0;
}
void BoxesResizer::SetElementSize(int32_t index, double size, double) {
  if (Section()) Section()->SetBoxHeight(BoxAddress(fColumn, index), size);
}
double BoxesResizer::OccupiedSize() const {
  double sum = 0;
  for (int32_t i = 0; i < ElementCount(); ++i) sum += ElementSize(i);
  return sum;
}
double BoxesResizer::TargetSize() const {
  // A height of 2000 with a plinth of 100 and a scribe of 50 leaves 1850 for the boxes.
  // SetTotalSize is the inverse and must count the same parts.
  return fModel.GetHeight() - fModel.GetPlinthHeight() - fModel.GetScribeHeight();
}
void BoxesResizer::RemoveElements(std::vector<int32_t> indices) {
  for (int32_t i : indices) RemoveElement(i);
}
int32_t BoxesResizer::ElementCount() const { return Section() ? Section()->GetBoxCount(fColumn) : 0; }
int32_t BoxesResizer::LastElementIndex() const {
  if (!Section() || fColumn < 0 || fColumn >= Section()->GetColumnCount()) return 0;
  return std::max(ElementCount() - 1, 0);
}
void BoxesResizer::RemoveElement(int32_t index) {
  if (Section()) Section()->RemoveBox(BoxAddress(fColumn, index));
}
void BoxesResizer::SetTotalSize(double size) {
  fModel.SetHeight(fModel.GetPlinthHeight() + size + fModel.GetScribeHeight());
}
void BoxesResizer::SetAllElementSizes(double size) {
  if (Section()) Section()->SetColumnBoxHeights(fColumn, size);
}
void BoxesResizer::FitColumn(int32_t column) {
  const int32_t keep = fColumn;
  fColumn = column;
  Fit();
  fColumn = keep;
}

void FitBoxesOfEveryColumn(FurnitureModel& model) {
  for (int32_t i = 0, n = model.GetColumnCount(); i < n; ++i) {
    BoxesResizer resizer(model);
    resizer.SetColumn(i);
    resizer.Fit();
  }
}

}  // namespace Shelving
