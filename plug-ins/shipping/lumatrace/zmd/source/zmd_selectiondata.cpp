// The stored form of a selection: one int32 array of its ranges.
#include <vector>

#include "tessera/HyperFile.h"
#include "tessera/SelectionData.h"

namespace Tessera {

bool HyperFile::WriteSelection(const SelectionData& selection) {
  const BaseSelect& s = selection.GetSelect();
  return WriteArray(s.GetData(), kArrayInt32, sizeof(int32_t), s.GetRangeCount() * 2);
}

bool HyperFile::ReadSelection(SelectionData* selection) {
  uint8_t storedType = 0;
  int64_t length = 0;
  if (!ReadArrayHeader(&storedType, &length)) return false;
  if (storedType != kArrayInt32 || length < 0 || length % 8 != 0) return Fail(kHyperErrFormat);
  if (!CheckLength(length)) return false;
  const int64_t pairs = length / 8;
  std::vector<int32_t> ranges;
  ranges.reserve(size_t(pairs) * 2);
  int64_t previousLast = -2;
  for (int64_t i = 0; i < pairs; ++i) {
    int32_t first = 0, last = 0;
    if (!file_.ReadInt32(&first) || !file_.ReadInt32(&last)) return FileFailed();
    // Every selection operation relies on ascending, disjoint ranges that do
    // not touch.
    if (first < 0 || last < first || int64_t(first) <= previousLast + 1) return Fail(kHyperErrFormat);
    previousLast = last;
    ranges.push_back(first);
    ranges.push_back(last);
  }
  CountRead();
  if (!selection->GetSelect().SetRanges(ranges.empty() ? nullptr : ranges.data(), int32_t(pairs))) {
    selection->Clear();
    return Fail(kFileErrMemory);
  }
  return true;
}

}  // namespace Tessera
