/*
 * Shifts the fittings of a row of elements when a uniform size is applied, summing the size
 * changes along the row and handing each sum to the subclass as an offset.
 */
#include "SectionFittings.h"

namespace Shelving {

bool SectionFittings::SelectedToEnd(int32_t i, int32_t n) const {
  for (int32_t k = i; k < n; ++k)
    if (!IsElementSelected(k)) return false;
  return true;
}

double SectionFittings::ApplyElementSize(double x) {
  const int32_t n = GetElementCount();
  double a = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (!AreAllSelected(n) && IsElementSelected(i) && SelectedToEnd(i, n)) continue;
    if (HasNoSelection() || IsElementSelected(i)) a += x - GetElementSize(i);
    SetCurrentElement(i);
    MoveCurrentElement(GetTranslation(a));
  }
  if (!IsLastSelected(n)) return a;
  double b = 0;
  // Walks back from the far end: with sizes 300, 300, 300, only the last one selected and x = 400,
  // b becomes -100 and element 1 moves by it.
  for (int32_t i = n - 1; i >= 0; --i) {
    if (AreAllSelected(n) || !IsElementSelected(i) || !SelectedToEnd(i, n)) continue;
    b += HasNoSelection() ? x - GetElementSize(i) : GetElementSize(i) - x;
    // The element before the first of the run; there is none before element 0.
    if (i - 1 < 0) continue;
    SetCurrentElement(i - 1);
    MoveCurrentElement(GetTranslation(b));
  }
  return b;
}

void SectionFittings::ApplyElementCount(double x, int32_t newCount) {
  const int32_t n = GetElementCount();
  double r = ApplyElementSize(x);
  if (newCount <= n || n <= 0) return;
  // With r = 300 over 3 elements the step is 100, so element 3 moves by 400 and element 4 by 500.
  const double step = r / n;
  for (int32_t i = n; i < newCount; ++i) {
    r += step;
    SetCurrentElement(i);
    MoveCurrentElement(GetTranslation(r));
  }
}

}  // namespace Shelving
