// A cell of the section grid: a column and a box of it (row -1 addresses the
// column's own front; column -1 is no cell), and ordered lists of cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Shelving {

class BoxAddress {
 public:
  BoxAddress() = default;
  BoxAddress(int32_t column, int32_t row) : fColumn(column), fRow(row) {}
  int32_t GetColumn() const { return fColumn; }
  int32_t GetRow() const { return fRow; }
  void DecrementRow() { --fRow; }
  bool IsValid() const { return fColumn != -1; }
  bool operator==(const BoxAddress& o) const { return fColumn == o.fColumn && fRow == o.fRow; }
  bool operator!=(const BoxAddress& o) const { return !(*this == o); }
  std::string Text() const;

 private:
  int32_t fColumn = -1;
  int32_t fRow = -1;
};

class FurnitureModel;

class BoxAddresses : public std::vector<BoxAddress> {
 public:
  using std::vector<BoxAddress>::vector;
  std::vector<int32_t> GetColumns() const;
  std::vector<int32_t> GetRows() const;
  bool AllInColumnOf(const BoxAddress& address) const { return AllInColumn(address.GetColumn()); }
  bool AllInColumn(int32_t column) const;
  // The columns met, each once, in the order first met.
  std::vector<int32_t> DistinctColumns() const;
  std::string Text() const;

  // The selection operations of the section pane.
  void Clear() { clear(); }
  void AddIfValid(const BoxAddress& address);
  void Assign(const BoxAddresses& other);
  // The first address; (-1, 0) for an empty selection.
  BoxAddress First() const;
  bool HasAny() const { return !empty(); }
  int32_t Count() const { return int32_t(size()); }
  // Sorted by column and row, each address follows the one before it in the
  // same column, one row higher; a duplicate breaks the run.
  bool IsContiguousRun() const;
  // Every address has type code 0 as the model reports it for the address
  // (a column's own type for row -1); true for an empty selection.
  bool AllOfDefaultType(const FurnitureModel& model) const;
  // The given rows of the first address's column; the selection must not
  // be empty.
  void SelectRowsInFirstColumn(const std::vector<int32_t>& rows);
  // After the box of that row was removed: the rows above move down.
  void ShiftRowsAbove(int32_t row);
  // Drops the addresses of the given columns from that row up.
  void RemoveFromRow(const std::vector<int32_t>& columns, int32_t row);
  void Remove(const BoxAddress& address);
  void SelectOnly(const BoxAddress& address);
  // Within one column a click adds or removes; a click in another column
  // starts a new selection.
  void Toggle(const BoxAddress& address);
};

}  // namespace Shelving
