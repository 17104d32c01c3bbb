#include "Comparators.h"

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "TextUtils.h"
#include "Win32Text.h"

namespace Shelving {
namespace {
int Sign(double a, double b) { return a > b ? 1 : a < b ? -1 : 0; }
double Dimension(const TXString& text) {
  double value = 0;
  if (!JD_DimensionTextToNumber(gHostCallBack, text, &value)) return 0;
  return value;
}
}  // namespace

int RJStringComparator::Compare(const TXString& a, const TXString& b) const { return lstrcmpiW(a.GetData(), b.GetData()); }
int RJNumberComparator::Compare(const TXString& a, const TXString& b) const { return Sign(a.atof(), b.atof()); }
int RJDimStringComparator::Compare(const TXString& a, const TXString& b) const { return Sign(Dimension(a), Dimension(b)); }

void SortList(TXStringArray& list, const RJComparator& comparator, size_t first) {
  size_t begin = first + 1;
  if (list.GetSize() <= begin) return;
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = begin; i < list.GetSize(); ++i)
      if (comparator.Compare(list[i - 1], list[i]) > 0) {
        TXString t = list[i - 1];
        list[i - 1] = list[i];
        list[i] = t;
        swapped = true;
      }
  }
}

void SortAsStrings(TXStringArray& list, size_t first) { SortList(list, RJStringComparator(), first); }
void SortAsNumbers(TXStringArray& list, size_t first) { SortList(list, RJNumberComparator(), first); }
void SortAsDimensions(TXStringArray& list, size_t first) { SortList(list, RJDimStringComparator(), first); }

void SortAuto(TXStringArray& list) {
  for (const TXString& t : list)
    if (!IsNumeric(t)) {
      SortAsStrings(list);
      return;
    }
  SortAsNumbers(list);
}

}  // namespace Shelving
