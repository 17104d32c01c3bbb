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
bool BoxAddresses::AllInColumn(int32_t column) const {
  return !empty() && std::all_of(begin(), end(), [column](const BoxAddress& a) { return a.GetColumn() == column; });
}
std::vector<int32_t> BoxAddresses::DistinctColumns() const {
  std::vector<int32_t> out;
  for (const BoxAddress& a : *this)
    if (std::find(out.begin(), out.end(), a.GetColumn()) == out.end()) out.push_back(a.GetColumn());
  return out;
}
std::string BoxAddresses::Text() const {
  std::string out = "BoxAddresses(";
  for (size_t i = 0; i < size(); ++i) out += (i ? ", " : "") + (*this)[i].Text();
  return out + ")";
}

}  // namespace Shelving
