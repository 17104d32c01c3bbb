/*
 * Queries and edits an ordered list of grid cells that serves as a selection. Toggle handles a
 * click: it edits the list while the column matches and otherwise hands over to SelectOnly. Both
 * add through AddIfValid, so neither stores an address with column -1.
 */
#include "BoxAddress.h"

#include <algorithm>

namespace Shelving {

std::string BoxAddress::Text() const {
  return "BoxAddress(Column: " + std::to_string(fColumn) + ", Row: " + std::to_string(fRow) + ")";
}

std::vector<int32_t> BoxAddresses::GetColumns() const {
  std::vector<int32_t> out;
  for (const BoxAddress& a : *this) out.push_back(a.GetColumn());
  return out;
}
std::vector<int32_t> BoxAddresses::GetRows() const {
  std::vector<int32_t> out;
  for (const BoxAddress& a : *this) out.push_back(a.GetRow());
  return out;
}
// An empty list gives false, where all_of alone would give true.
bool BoxAddresses::AllInColumn(int32_t column) const {
  return !empty() && std::all_of(begin(), end(), [column](const BoxAddress& a) { return a.GetColumn() == column; });
}
std::vector<int32_t> BoxAddresses::DistinctColumns() const {
  std::vector<int32_t> out;
  for (const BoxAddress& a : *this)
    if (std::find(out.begin(), out.end(), a.GetColumn()) == out.end()) out.push_back(a.GetColumn());
  return out;
}
void BoxAddresses::AddIfValid(const BoxAddress& address) {
  if (address.IsValid()) push_back(address);
}
void BoxAddresses::Assign(const BoxAddresses& other) {
  if (&other != this) *this = other;
}
BoxAddress BoxAddresses::First() const { return empty() ? BoxAddress(-1, 0) : front(); }

bool BoxAddresses::IsContiguousRun() const {
  // Sorting a copy leaves the selection's own order alone. Rows 2, 0, 1 of one column sort to 0,
  // 1, 2 and pass; rows 0, 2 fail on the gap. With no or one address there is no pair to compare,
  // and the result is true.
  std::vector<BoxAddress> sorted(begin(), end());
  std::sort(sorted.begin(), sorted.end(), [](const BoxAddress& a, const BoxAddress& b) {
    return a.GetColumn() != b.GetColumn() ? a.GetColumn() < b.GetColumn() : a.GetRow() < b.GetRow();
  });
  for (size_t i = 1; i < sorted.size(); ++i)
    if (sorted[i].GetColumn() != sorted[i - 1].GetColumn() || sorted[i].GetRow() != sorted[i - 1].GetRow() + 1)
      return false;
  return true;
}

void BoxAddresses::SelectRowsInFirstColumn(const std::vector<int32_t>& rows) {
  // Read before clear(), after which First() would give column -1.
  const int32_t column = First().GetColumn();
  clear();
  for (int32_t row : rows) push_back(BoxAddress(column, row));
}

// Applies to every column: with row 2, an address in row 3 becomes row 2, while row 2 itself
// stays.
void BoxAddresses::ShiftRowsAbove(int32_t row) {
  for (BoxAddress& a : *this)
    if (a.GetRow() > row) a.DecrementRow();
}

void BoxAddresses::RemoveFromRow(const std::vector<int32_t>& columns, int32_t row) {
  erase(std::remove_if(begin(), end(),
                       [&](const BoxAddress& a) {
                         return a.GetRow() >= row &&
                                std::find(columns.begin(), columns.end(), a.GetColumn()) != columns.end();
                       }),
        end());
}

// Takes out the first match; a duplicate further on remains.
void BoxAddresses::Remove(const BoxAddress& address) {
  auto it = std::find(begin(), end(), address);
  if (it != end()) erase(it);
}

void BoxAddresses::SelectOnly(const BoxAddress& address) {
  clear();
  AddIfValid(address);
}

// With valid cells selected, an address in column -1 matches none of them, so SelectOnly leaves
// the selection empty.
void BoxAddresses::Toggle(const BoxAddress& address) {
  if (!empty() && AllInColumnOf(address)) {
    auto it = std::find(begin(), end(), address);
    if (it != end())
      erase(it);
    else
      AddIfValid(address);
    return;
  }
  SelectOnly(address);
}

std::string BoxAddresses::Text() const {
  std::string out = "BoxAddresses(";
  for (size_t i = 0; i < size(); ++i) out += (i ? ", " : "") + (*this)[i].Text();
  return out + ")";
}

}  // namespace Shelving
