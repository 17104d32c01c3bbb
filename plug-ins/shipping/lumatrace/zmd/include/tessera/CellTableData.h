// The cell table value (type 1019660): rows of cells, each with an id, a
// typed value, flag bits and two colours with their modes; a cell may span
// several columns. The table keeps two selections, a cursor, a link, a
// settings container and a change counter that rises with every edit.
#pragma once

#include <cstdint>

#include "tessera/BaseContainer.h"
#include "tessera/BaseLink.h"
#include "tessera/GeData.h"
#include "tessera/Math.h"
#include "tessera/Memory.h"
#include "tessera/OwnedBlock.h"
#include "tessera/PagedSelect.h"

namespace Tessera {

class BaseSelect;
class TransArray;

// A colour with its mode; a mode of -2 leaves the colour unchanged when set.
struct CellColor {
  int32_t mode = -1;
  Vector color;
};

struct CellTableCell {
  int32_t id = 0;
  GeData value;
  int32_t flags = 0;
  Vector color1, color2;
  int32_t colorMode1 = -1, colorMode2 = -1;
  void TakeFrom(CellTableCell& o);
};

struct CellTableRow {
  int32_t id = 0;
  int32_t flags = 0;
  GeData value;
  Vector color1, color2;
  int32_t colorMode1 = -1, colorMode2 = -1;
  OwnedBlock<CellTableCell> cells;
  void TakeFrom(CellTableRow& o);
};

// An entry of the two pair lists; no operation here interprets them.
struct CellTablePair {
  int32_t first = -1;
  int32_t second = 0;
  void TakeFrom(CellTablePair& o) { *this = o; }
};

// The columns each cell of a row covers, in cell order.
struct CellColumnMap {
  int32_t* pairs = nullptr;  // first and last column per cell
  int32_t count = 0;
  ~CellColumnMap() {
    if (pairs) FreeMem(pairs);
  }
};

class CellTableData {
 public:
  static constexpr int32_t kTypeId = 1019660;

  CellTableData() = default;
  CellTableData(const CellTableData&) = delete;
  CellTableData& operator=(const CellTableData&) = delete;
  ~CellTableData();
  // Makes the link; a table without one cannot exist.
  bool Init();

  // Rows.
  int32_t AddRow(int32_t id, const GeData& value, int32_t cellCount, int32_t flags);
  bool SetRow(int32_t row, int32_t id, const GeData& value);
  bool GetRow(int32_t row, int32_t* id, GeData* value) const;
  int32_t GetRowFlags(int32_t row) const;
  // Mode 1 sets the bits, 2 clears them, 3 assigns the flags; the old flags.
  int32_t ChangeRowFlags(int32_t row, int32_t bits, int32_t mode);
  void SetRowColors(int32_t row, const CellColor& first, const CellColor& second);
  void GetRowColors(int32_t row, CellColor* first, CellColor* second) const;
  int32_t FindRow(int32_t id) const;
  int32_t GetRowCount() const { return rows_.GetCount(); }
  void ClearRows() { rows_.Free(); }

  // Cells.
  int32_t AddCell(int32_t row, int32_t id, const GeData& value, int32_t flags);
  bool SetCell(int32_t row, int32_t cell, int32_t id, const GeData& value);
  bool GetCell(int32_t row, int32_t cell, int32_t* id, GeData* value) const;
  int32_t GetCellCount(int32_t row) const;
  int32_t GetCellFlags(int32_t row, int32_t cell) const;
  int32_t ChangeCellFlags(int32_t row, int32_t cell, int32_t bits, int32_t mode);
  void SetCellColors(int32_t row, int32_t cell, const CellColor& first, const CellColor& second);
  void GetCellColors(int32_t row, int32_t cell, CellColor* first, CellColor* second) const;
  // For row -1 the first match over all rows (the index within its row).
  int32_t FindCell(int32_t row, int32_t id) const;

  // Columns.
  int32_t GetColumnCount(int32_t row) const;
  int32_t FindCellAtColumn(int32_t row, int32_t column, int32_t* firstColumn) const;
  CellColumnMap* BuildColumnMap(int32_t row) const;
  static int32_t FindInColumnMap(const CellColumnMap* map, int32_t column);
  static void FreeColumnMap(CellColumnMap*& map) { HeapDelete(map); }

  // Table state.
  int32_t GetTableFlags() const { return tableFlags_; }
  int32_t ChangeTableFlags(int32_t bits, int32_t mode);
  void GetCursor(int32_t* first, int32_t* second) const {
    *first = cursor0_;
    *second = cursor1_;
  }
  void SetCursor(int32_t first, int32_t second);
  bool GetRowSelection(BaseSelect* out) const { return rowSelection_.ToBaseSelect(out); }
  bool SetRowSelection(const BaseSelect* selection);
  int32_t GetRowSelectionCount() const { return rowSelection_.GetCount(); }
  bool GetCellSelection(BaseSelect* out) const { return cellSelection_.ToBaseSelect(out); }
  bool SetCellSelection(const BaseSelect* selection);
  int32_t GetCellSelectionCount() const { return cellSelection_.GetCount(); }
  BaseContainer* GetSettings() { return &settings_; }
  BaseLink* GetLink() const { return link_; }
  int32_t GetChangeCount() const { return changeCount_; }

  // Row and cell operations of the table's interface that have no effect
  // here; their answers and their step of the change count are what callers
  // of the interface see.
  int32_t ReservedRowIndex() { return ++changeCount_, -1; }
  int32_t ReservedCellIndex() { return ++changeCount_, -1; }
  bool ReservedRowTest() { return ++changeCount_, false; }
  bool ReservedCellTest() { return ++changeCount_, false; }
  Vector ReservedVector() { return ++changeCount_, Vector(0, 0, 0); }
  Vector ReservedVectorQuiet() const { return Vector(0, 0, 0); }

  // Entries of the pair lists (appended as (-1, 0)).
  CellTablePair* AppendPair(int32_t list) { return (list == 1 ? pairs1_ : pairs2_).Append(); }
  int32_t GetPairCount(int32_t list) const { return (list == 1 ? pairs1_ : pairs2_).GetCount(); }
  const CellTablePair* GetPair(int32_t list, int32_t i) const { return (list == 1 ? pairs1_ : pairs2_).At(i); }

  // The value operations.
  bool CopyTo(CellTableData* destination, TransArray* trans) const;
  bool Differs(const CellTableData& other) const;
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf, int32_t level);

  // Extra numbers kept, copied, compared and stored for their owners.
  int32_t extra[7] = {-1, -1, -1, -1, -1, -1, -1};
  Vector vectors[3];

 private:
  CellTableCell* Cell(int32_t row, int32_t cell) const;
  static int32_t CellWidth(const CellTableCell& cell);

  OwnedBlock<CellTableRow> rows_;
  OwnedBlock<CellTablePair> pairs1_, pairs2_;
  int32_t changeCount_ = 0;
  int32_t tableFlags_ = 0;
  int32_t cursor0_ = -1, cursor1_ = -1, anchor0_ = -1, anchor1_ = -1;
  PagedSelect rowSelection_, cellSelection_;
  BaseContainer settings_;
  BaseLink* link_ = nullptr;
};

}  // namespace Tessera
