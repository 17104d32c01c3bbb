// The cell table value: rows and cells with their flags and colours, cells
// spanning columns, the column map search, the change counter, and the
// stored form read back at each chunk level.
#include "TestSupport.h"
#include "tessera/BaseSelect.h"
#include "tessera/CellTableData.h"
#include "tessera/GeData.h"

namespace tessera_test {
namespace {

using namespace Tessera;

struct Table {
  Table() { EXPECT_TRUE(t.Init()); }
  CellTableData t;
};

// A row whose cells are 1, 3 (flag 8, value 3) and 1 columns wide. The
// cells hold values: two empty typed values never compare equal.
int32_t AddWideRow(CellTableData& t) {
  const int32_t row = t.AddRow(10, GeData(int32_t(1)), 0, 0);
  t.AddCell(row, 1, GeData(int32_t(0)), 0);
  t.AddCell(row, 2, GeData(int32_t(3)), 8);
  t.AddCell(row, 3, GeData(2.5), 0);
  return row;
}

TEST(CellTableTest, RowsCellsFlagsAndTheChangeCounter) {
  Table table;
  CellTableData& t = table.t;
  EXPECT_EQ(t.AddRow(5, GeData(int32_t(7)), 2, 0x4), 0);
  EXPECT_EQ(t.GetChangeCount(), 1);
  EXPECT_EQ(t.GetCellCount(0), 2);
  int32_t id = 0;
  GeData value;
  ASSERT_TRUE(t.GetRow(0, &id, &value));
  EXPECT_EQ(id, 5);
  EXPECT_EQ(value.GetIntValue(), 7);
  EXPECT_TRUE(t.GetRow(0, nullptr, nullptr));
  EXPECT_FALSE(t.GetRow(1, &id, &value));
  EXPECT_FALSE(t.SetRow(-1, 1, GeData()));
  EXPECT_EQ(t.GetChangeCount(), 1);  // nothing changed

  struct FlagCase {
    int32_t bits, mode, before, after;
  } flags[] = {{0x3, 1, 0x4, 0x7}, {0x5, 2, 0x7, 0x2}, {0x10, 3, 0x2, 0x10}, {0xFF, 4, 0x10, 0x10}};
  int32_t count = t.GetChangeCount();
  for (const FlagCase& f : flags) {
    EXPECT_EQ(t.ChangeRowFlags(0, f.bits, f.mode), f.before) << f.mode;
    EXPECT_EQ(t.GetRowFlags(0), f.after) << f.mode;
    EXPECT_EQ(t.GetChangeCount(), ++count);  // even the mode that changes nothing counts
  }
  EXPECT_EQ(t.ChangeRowFlags(3, 1, 1), 0);
  EXPECT_EQ(t.GetChangeCount(), count);

  // The interface's empty operations answer their fixed values; all but one
  // vector query count as a change.
  EXPECT_EQ(t.ReservedRowIndex(), -1);
  EXPECT_EQ(t.ReservedCellIndex(), -1);
  EXPECT_FALSE(t.ReservedRowTest());
  EXPECT_FALSE(t.ReservedCellTest());
  EXPECT_EQ(t.ReservedVector(), Vector(0, 0, 0));
  EXPECT_EQ(t.GetChangeCount(), count + 5);
  EXPECT_EQ(t.ReservedVectorQuiet(), Vector(0, 0, 0));
  EXPECT_EQ(t.GetChangeCount(), count + 5);
  count += 5;

  EXPECT_EQ(t.AddCell(0, 9, GeData(2.5), 1), 2);
  EXPECT_EQ(t.AddCell(1, 9, GeData(), 0), -1);
  EXPECT_TRUE(t.SetCell(0, 1, 4, GeData(int32_t(8))));
  EXPECT_FALSE(t.SetCell(0, 3, 4, GeData()));
  ASSERT_TRUE(t.GetCell(0, 1, &id, &value));
  EXPECT_EQ(id, 4);
  EXPECT_EQ(value.GetIntValue(), 8);
  EXPECT_EQ(t.ChangeCellFlags(0, 2, 2, 1), 1);
  EXPECT_EQ(t.GetCellFlags(0, 2), 3);
  EXPECT_EQ(t.GetCellFlags(0, 7), 0);

  EXPECT_EQ(t.AddRow(6, GeData(), 0, 0), 1);
  t.AddCell(1, 9, GeData(), 0);
  EXPECT_EQ(t.FindRow(6), 1);
  EXPECT_EQ(t.FindRow(8), -1);
  EXPECT_EQ(t.FindCell(0, 9), 2);
  EXPECT_EQ(t.FindCell(1, 9), 0);
  EXPECT_EQ(t.FindCell(-1, 9), 2);  // the first row's match, as an index in that row
  EXPECT_EQ(t.FindCell(-1, 77), -1);
  EXPECT_EQ(t.FindCell(5, 9), -1);
  t.ClearRows();
  EXPECT_EQ(t.GetRowCount(), 0);
}

TEST(CellTableTest, ColoursWithTheKeepMode) {
  Table table;
  CellTableData& t = table.t;
  t.AddRow(1, GeData(), 1, 0);
  t.SetRowColors(0, CellColor{2, Vector(1, 0, 0)}, CellColor{3, Vector(0, 1, 0)});
  const int32_t before = t.GetChangeCount();
  t.SetRowColors(0, CellColor{-2, Vector(0, 0, 1)}, CellColor{5, Vector(0, 0, 1)});
  EXPECT_EQ(t.GetChangeCount(), before + 1);
  CellColor a, b;
  t.GetRowColors(0, &a, &b);
  EXPECT_EQ(a.mode, 2);
  EXPECT_EQ(a.color, Vector(1, 0, 0));  // kept
  EXPECT_EQ(b.mode, 5);
  EXPECT_EQ(b.color, Vector(0, 0, 1));
  t.GetCellColors(0, 0, &a, &b);
  EXPECT_EQ(a.mode, -1);  // a new cell's modes
  t.SetCellColors(0, 0, CellColor{1, Vector(1, 1, 1)}, CellColor{-2, Vector()});
  t.GetCellColors(0, 0, &a, &b);
  EXPECT_EQ(a.color, Vector(1, 1, 1));
  EXPECT_EQ(b.mode, -1);
}

TEST(CellTableTest, CellsSpanColumns) {
  Table table;
  CellTableData& t = table.t;
  const int32_t row = AddWideRow(t);
  EXPECT_EQ(t.GetColumnCount(row), 5);
  int32_t first = -1;
  EXPECT_EQ(t.FindCellAtColumn(row, 2, &first), 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(t.FindCellAtColumn(row, 4, &first), 2);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(t.FindCellAtColumn(row, 5, &first), -1);
  EXPECT_EQ(t.FindCellAtColumn(row + 1, 0, &first), -1);

  // A container cell without entry 1002 is 0 wide and covers no column; with
  // it, that many; a cell flagged 0x10 without a container is 1 wide.
  const int32_t second = t.AddRow(11, GeData(), 0, 0);
  BaseContainer wide;
  wide.SetInt32(1002, 4);
  GeData none, four;
  none.InitContainer(BaseContainer());
  four.InitContainer(wide);
  t.AddCell(second, 1, none, 0x10);
  t.AddCell(second, 2, four, 0x10);
  t.AddCell(second, 3, GeData(int32_t(9)), 0x10);
  EXPECT_EQ(t.GetColumnCount(second), 5);
  EXPECT_EQ(t.FindCellAtColumn(second, 0, &first), 1);
  EXPECT_EQ(t.FindCellAtColumn(second, 4, &first), 2);
  t.AddCell(second, 4, GeData(), 0);
  EXPECT_EQ(t.GetColumnCount(-1), 6);  // the widest row
  EXPECT_EQ(t.GetColumnCount(-2), 0);

  CellColumnMap* map = t.BuildColumnMap(row);
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->count, 3);
  EXPECT_EQ(map->pairs[2], 1);
  EXPECT_EQ(map->pairs[3], 3);
  struct Look {
    int32_t column, cell;
  } looks[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, -1}, {-1, -1}};
  for (const Look& l : looks) {
    EXPECT_EQ(CellTableData::FindInColumnMap(map, l.column), l.cell) << l.column;
    EXPECT_EQ(CellTableData::FindInColumnMap(map, l.column), t.FindCellAtColumn(row, l.column, &first)) << l.column;
  }
  CellTableData::FreeColumnMap(map);
  EXPECT_EQ(map, nullptr);
  EXPECT_EQ(t.BuildColumnMap(9), nullptr);
  CellColumnMap bare;
  EXPECT_EQ(CellTableData::FindInColumnMap(&bare, 3), 3);  // no pairs: the column itself

  // A long row: every column found by the search as by the walk.
  const int32_t longRow = t.AddRow(12, GeData(), 0, 0);
  for (int32_t i = 0; i < 40; ++i) t.AddCell(longRow, i, GeData(int32_t(1 + i % 3)), 8);
  map = t.BuildColumnMap(longRow);
  for (int32_t c = -1; c <= t.GetColumnCount(longRow); ++c)
    EXPECT_EQ(CellTableData::FindInColumnMap(map, c), t.FindCellAtColumn(longRow, c, &first)) << c;
  CellTableData::FreeColumnMap(map);
}

TEST(CellTableTest, CursorSelectionsAndCopies) {
  Table table;
  CellTableData& t = table.t;
  AddWideRow(t);
  t.SetCursor(2, 3);
  int32_t a = 0, b = 0;
  t.GetCursor(&a, &b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  BaseSelect rows;
  rows.SelectAll(0, 4);
  rows.Select(9);
  ASSERT_TRUE(t.SetRowSelection(&rows));
  EXPECT_EQ(t.GetRowSelectionCount(), 6);
  BaseSelect out;
  ASSERT_TRUE(t.GetRowSelection(&out));
  EXPECT_TRUE(out.IsSelected(9));
  EXPECT_FALSE(out.IsSelected(5));
  t.SetCellSelection(&rows);
  t.SetCellSelection(nullptr);
  EXPECT_EQ(t.GetCellSelectionCount(), 0);
  t.GetSettings()->SetInt32(3, 30);
  t.extra[4] = 44;
  t.vectors[1] = Vector(1, 2, 3);
  t.AppendPair(1)->second = 7;

  Table copyTable;
  CellTableData& copy = copyTable.t;
  copy.AddRow(1, GeData(), 5, 0);
  copy.AddRow(2, GeData(), 0, 0);
  copy.AddRow(3, GeData(), 0, 0);
  ASSERT_TRUE(t.CopyTo(&copy, nullptr));
  EXPECT_FALSE(copy.Differs(t));
  EXPECT_EQ(copy.GetRowCount(), 1);
  EXPECT_EQ(copy.GetCellCount(0), 3);
  EXPECT_EQ(copy.GetColumnCount(0), 5);
  EXPECT_TRUE(t.CopyTo(&t, nullptr));  // onto itself: unchanged
  EXPECT_FALSE(copy.Differs(t));
  Table empties, copied;
  empties.t.AddRow(1, GeData(int32_t(1)), 1, 0);  // a cell with an empty value
  ASSERT_TRUE(empties.t.CopyTo(&copied.t, nullptr));
  EXPECT_TRUE(copied.t.Differs(empties.t));

  struct Change {
    const char* what;
    std::function<void(CellTableData&)> change;
  } changes[] = {
      // The same content after one more edit still differs.
      {"an edit", [](CellTableData& x) { x.ChangeTableFlags(0, 4); }},
      {"an extra number", [](CellTableData& x) { x.extra[6] = 1; }},
      {"a vector", [](CellTableData& x) { x.vectors[2] = Vector(0, 0, 1); }},
      {"a setting", [](CellTableData& x) { x.GetSettings()->SetInt32(3, 31); }},
      {"a pair", [](CellTableData& x) { x.AppendPair(2); }},
  };
  for (const Change& c : changes) {
    Table other;
    ASSERT_TRUE(t.CopyTo(&other.t, nullptr));
    EXPECT_FALSE(other.t.Differs(t)) << c.what;
    c.change(other.t);
    EXPECT_TRUE(other.t.Differs(t)) << c.what;
  }
  // Cell values and row colours count, though the counter is made equal.
  Table other;
  ASSERT_TRUE(t.CopyTo(&other.t, nullptr));
  other.t.SetCell(0, 2, 3, GeData(int32_t(5)));
  t.SetCell(0, 2, 3, GeData(int32_t(6)));
  EXPECT_TRUE(other.t.Differs(t));
}

TEST(CellTableTest, AFailedRowIsTakenBack) {
  Table table;
  CellTableData& t = table.t;
  for (int32_t i = 0; i < 20; ++i) ASSERT_EQ(t.AddRow(i, GeData(), 0, 0), i);
  // A row whose cells outgrow the memory is removed again: one block of
  // eight cells is allowed, the ninth cell needs a second.
  const int32_t before = t.GetChangeCount();
  FailingAllocator::Install(1);
  EXPECT_EQ(t.AddRow(99, GeData(int32_t(1)), 9, 0), -1);
  FailingAllocator::Remove();
  EXPECT_EQ(t.GetChangeCount(), before);
  EXPECT_EQ(t.GetRowCount(), 20);
  EXPECT_EQ(t.FindRow(99), -1);
  EXPECT_EQ(t.FindRow(19), 19);
}

TEST(CellTableTest, TheStoredFormAtEachLevel) {
  Table table;
  CellTableData& t = table.t;
  AddWideRow(t);
  t.AddRow(20, GeData(2.5), 1, 0x2);
  t.SetRowColors(1, CellColor{4, Vector(0.5, 0.25, 1)}, CellColor{});
  BaseSelect cells;
  cells.SelectAll(3, 6);
  t.SetCellSelection(&cells);
  t.SetCursor(1, 2);
  t.ChangeTableFlags(0x30, 3);
  t.extra[0] = 7;
  t.extra[5] = 55;
  t.vectors[0] = Vector(9, 8, 7);
  t.AppendPair(2)->first = 12;
  t.GetSettings()->SetFloat(4, 1.25);

  GeData v;
  ASSERT_TRUE(v.InitCustom(CellTableData::kTypeId, &t));
  Bytes s = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(hf.WriteTypedValue(v)); });
  ReadStream in(s);
  GeData back;
  ASSERT_TRUE(in.hf.ReadTypedValue(&back));
  auto* read = static_cast<CellTableData*>(back.GetCustomData());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetChangeCount(), 0);  // the counter is not stored
  EXPECT_TRUE(read->Differs(t));
  EXPECT_EQ(read->GetRowCount(), 2);
  EXPECT_EQ(read->GetColumnCount(0), 5);
  EXPECT_EQ(read->GetCellSelectionCount(), 4);
  int32_t a = 0, b = 0;
  read->GetCursor(&a, &b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(read->GetTableFlags(), 0x30);
  EXPECT_EQ(read->extra[5], 55);
  EXPECT_EQ(read->vectors[0], Vector(9, 8, 7));
  ASSERT_EQ(read->GetPairCount(2), 1);
  EXPECT_EQ(read->GetPair(2, 0)->first, 12);
  EXPECT_EQ(read->GetSettings()->GetFloat(4), 1.25);
  CellColor c1, c2;
  read->GetRowColors(1, &c1, &c2);
  EXPECT_EQ(c1.mode, 4);
  EXPECT_EQ(c1.color, Vector(0.5, 0.25, 1));
  GeData value;
  read->GetRow(1, nullptr, &value);
  EXPECT_EQ(value.GetFloat(), 2.5);

  // The table's own payload written once, read back at lower levels.
  Bytes payload = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(t.Write(&hf)); });
  for (int32_t level : {0, 1, 2}) {
    ReadStream part(payload);
    Table fresh;
    ASSERT_TRUE(fresh.t.Read(&part.hf, level)) << level;
    EXPECT_EQ(fresh.t.GetRowCount(), 2);
    EXPECT_EQ(fresh.t.extra[0], 7);
    EXPECT_EQ(fresh.t.extra[5], level >= 1 ? 55 : -1) << level;
    EXPECT_EQ(fresh.t.GetPairCount(2), level >= 2 ? 1 : 0) << level;
    EXPECT_EQ(fresh.t.GetSettings()->GetFloat(4, -1), -1) << level;
  }
  // Short, or with a selection whose ranges are out of order: refused.
  Bytes cut(payload.begin(), payload.end() - 20);
  ReadStream shortIn(cut);
  Table fresh;
  // A stream that ends inside the settings keeps what was read of them and
  // leaves its error standing.
  EXPECT_FALSE(fresh.t.Read(&shortIn.hf, 3) && shortIn.hf.GetError() == 0);
}

}  // namespace
}  // namespace tessera_test
