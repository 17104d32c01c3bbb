// The cell table value.
#include "tessera/CellTableData.h"

#include <algorithm>

#include "tessera/HyperFile.h"
#include "zmd_customdata.h"

namespace Tessera {

namespace {

int32_t ChangeFlags(int32_t& flags, int32_t bits, int32_t mode) {
  const int32_t old = flags;
  if (mode == 1)
    flags |= bits;
  else if (mode == 2)
    flags &= ~bits;
  else if (mode == 3)
    flags = bits;
  return old;
}

void SetColors(Vector& c1, int32_t& m1, Vector& c2, int32_t& m2, const CellColor& a, const CellColor& b) {
  if (a.mode != -2) {
    c1 = a.color;
    m1 = a.mode;
  }
  if (b.mode != -2) {
    c2 = b.color;
    m2 = b.mode;
  }
}

void GetColors(const Vector& c1, int32_t m1, const Vector& c2, int32_t m2, CellColor* a, CellColor* b) {
  if (a) *a = CellColor{m1, c1};
  if (b) *b = CellColor{m2, c2};
}

bool WriteColors(HyperFile* hf, const Vector& c1, const Vector& c2, int32_t m1, int32_t m2) {
  return hf->WriteVector(c1) && hf->WriteVector(c2) && hf->WriteInt32(m1) && hf->WriteInt32(m2);
}
bool ReadColors(HyperFile* hf, Vector* c1, Vector* c2, int32_t* m1, int32_t* m2) {
  return hf->ReadVector(c1) && hf->ReadVector(c2) && hf->ReadInt32(m1) && hf->ReadInt32(m2);
}

bool CopyPairs(const OwnedBlock<CellTablePair>& from, OwnedBlock<CellTablePair>& to) {
  if (!to.Resize(from.GetCount())) return false;
  for (int32_t i = 0; i < from.GetCount(); ++i) *to.At(i) = *from.At(i);
  return true;
}

bool SamePairs(const OwnedBlock<CellTablePair>& a, const OwnedBlock<CellTablePair>& b) {
  if (a.GetCount() != b.GetCount()) return false;
  for (int32_t i = 0; i < a.GetCount(); ++i)
    if (a.At(i)->first != b.At(i)->first || a.At(i)->second != b.At(i)->second) return false;
  return true;
}

// The same selected count and the same ranges.
bool SameSelection(const PagedSelect& a, const PagedSelect& b) {
  if (a.GetCount() != b.GetCount() || a.GetRangeCount() != b.GetRangeCount()) return false;
  int32_t pa = 0, pb = 0, af = 0, al = 0, bf = 0, bl = 0;
  while (a.GetNextRange(&pa, &af, &al)) {
    if (!b.GetNextRange(&pb, &bf, &bl) || af != bf || al != bl) return false;
  }
  return true;
}

bool WritePairs(HyperFile* hf, const OwnedBlock<CellTablePair>& pairs) {
  if (!hf->WriteInt32(pairs.GetCount())) return false;
  for (int32_t i = 0; i < pairs.GetCount(); ++i)
    if (!hf->WriteInt32(pairs.At(i)->first) || !hf->WriteInt32(pairs.At(i)->second)) return false;
  return true;
}

bool ReadPairs(HyperFile* hf, OwnedBlock<CellTablePair>& pairs) {
  pairs.Free();
  int32_t n = 0;
  if (!hf->ReadInt32(&n) || n < 0) return false;
  for (int32_t i = 0; i < n; ++i) {
    CellTablePair* p = pairs.Append();
    if (!p || !hf->ReadInt32(&p->first) || !hf->ReadInt32(&p->second)) return false;
  }
  return true;
}

}  // namespace

void CellTableCell::TakeFrom(CellTableCell& o) {
  id = o.id;
  value = o.value;
  o.value.Free();
  flags = o.flags;
  color1 = o.color1;
  color2 = o.color2;
  colorMode1 = o.colorMode1;
  colorMode2 = o.colorMode2;
}

void CellTableRow::TakeFrom(CellTableRow& o) {
  id = o.id;
  flags = o.flags;
  value = o.value;
  o.value.Free();
  color1 = o.color1;
  color2 = o.color2;
  colorMode1 = o.colorMode1;
  colorMode2 = o.colorMode2;
  cells.Free();
  cells.Swap(o.cells);
}

CellTableData::~CellTableData() { BaseLink::Free(link_); }

bool CellTableData::Init() {
  if (!link_) link_ = BaseLink::Alloc();
  return link_ != nullptr;
}

CellTableCell* CellTableData::Cell(int32_t row, int32_t cell) const {
  CellTableRow* r = rows_.At(row);
  return r ? r->cells.At(cell) : nullptr;
}

// ---- rows ----

int32_t CellTableData::AddRow(int32_t id, const GeData& value, int32_t cellCount, int32_t flags) {
  CellTableRow* row = rows_.Append();
  if (!row) return -1;
  row->value = value;
  row->flags = flags;
  row->id = id;
  for (int32_t i = 0; i < cellCount; ++i)
    if (!row->cells.Append()) {
      rows_.RemoveAt(rows_.GetCount() - 1);
      return -1;
    }
  ++changeCount_;
  return rows_.GetCount() - 1;
}

bool CellTableData::SetRow(int32_t row, int32_t id, const GeData& value) {
  CellTableRow* r = rows_.At(row);
  if (!r) return false;
  r->id = id;
  r->value = value;
  ++changeCount_;
  return true;
}

bool CellTableData::GetRow(int32_t row, int32_t* id, GeData* value) const {
  const CellTableRow* r = rows_.At(row);
  if (!r) return false;
  if (id) *id = r->id;
  if (value) *value = r->value;
  return true;
}

int32_t CellTableData::GetRowFlags(int32_t row) const {
  const CellTableRow* r = rows_.At(row);
  return r ? r->flags : 0;
}

int32_t CellTableData::ChangeRowFlags(int32_t row, int32_t bits, int32_t mode) {
  CellTableRow* r = rows_.At(row);
  if (!r) return 0;
  ++changeCount_;
  return ChangeFlags(r->flags, bits, mode);
}

void CellTableData::SetRowColors(int32_t row, const CellColor& first, const CellColor& second) {
  CellTableRow* r = rows_.At(row);
  if (!r) return;
  SetColors(r->color1, r->colorMode1, r->color2, r->colorMode2, first, second);
  ++changeCount_;
}

void CellTableData::GetRowColors(int32_t row, CellColor* first, CellColor* second) const {
  if (const CellTableRow* r = rows_.At(row)) GetColors(r->color1, r->colorMode1, r->color2, r->colorMode2, first, second);
}

int32_t CellTableData::FindRow(int32_t id) const {
  for (int32_t i = 0; i < rows_.GetCount(); ++i)
    if (rows_.At(i)->id == id) return i;
  return -1;
}

// ---- cells ----

int32_t CellTableData::AddCell(int32_t row, int32_t id, const GeData& value, int32_t flags) {
  CellTableRow* r = rows_.At(row);
  if (!r) return -1;
  CellTableCell* c = r->cells.Append();
  if (!c) return -1;
  c->id = id;
  c->value = value;
  c->flags = flags;
  ++changeCount_;
  return r->cells.GetCount() - 1;
}

bool CellTableData::SetCell(int32_t row, int32_t cell, int32_t id, const GeData& value) {
  CellTableCell* c = Cell(row, cell);
  if (!c) return false;
  c->id = id;
  c->value = value;
  ++changeCount_;
  return true;
}

bool CellTableData::GetCell(int32_t row, int32_t cell, int32_t* id, GeData* value) const {
  const CellTableCell* c = Cell(row, cell);
  if (!c) return false;
  if (id) *id = c->id;
  if (value) *value = c->value;
  return true;
}

int32_t CellTableData::GetCellCount(int32_t row) const {
  const CellTableRow* r = rows_.At(row);
  return r ? r->cells.GetCount() : 0;
}

int32_t CellTableData::GetCellFlags(int32_t row, int32_t cell) const {
  const CellTableCell* c = Cell(row, cell);
  return c ? c->flags : 0;
}

int32_t CellTableData::ChangeCellFlags(int32_t row, int32_t cell, int32_t bits, int32_t mode) {
  CellTableCell* c = Cell(row, cell);
  if (!c) return 0;
  ++changeCount_;
  return ChangeFlags(c->flags, bits, mode);
}

void CellTableData::SetCellColors(int32_t row, int32_t cell, const CellColor& first, const CellColor& second) {
  CellTableCell* c = Cell(row, cell);
  if (!c) return;
  SetColors(c->color1, c->colorMode1, c->color2, c->colorMode2, first, second);
  ++changeCount_;
}

void CellTableData::GetCellColors(int32_t row, int32_t cell, CellColor* first, CellColor* second) const {
  if (const CellTableCell* c = Cell(row, cell))
    GetColors(c->color1, c->colorMode1, c->color2, c->colorMode2, first, second);
}

int32_t CellTableData::FindCell(int32_t row, int32_t id) const {
  auto inRow = [&](const CellTableRow& r) {
    for (int32_t i = 0; i < r.cells.GetCount(); ++i)
      if (r.cells.At(i)->id == id) return i;
    return -1;
  };
  if (row == -1) {
    for (int32_t i = 0; i < rows_.GetCount(); ++i)
      if (int32_t found = inRow(*rows_.At(i)); found >= 0) return found;
    return -1;
  }
  const CellTableRow* r = rows_.At(row);
  return r ? inRow(*r) : -1;
}

// ---- columns ----

int32_t CellTableData::CellWidth(const CellTableCell& cell) {
  if (cell.flags & 8) return cell.value.GetIntValue();
  if (cell.flags & 0x10) {
    const BaseContainer* c = cell.value.GetType() == kDataContainer ? cell.value.GetContainer() : nullptr;
    return c ? c->GetInt32(1002, 0) : 1;
  }
  return 1;
}

int32_t CellTableData::GetColumnCount(int32_t row) const {
  auto width = [](const CellTableRow& r) {
    int32_t sum = 0;
    for (int32_t i = 0; i < r.cells.GetCount(); ++i) sum += CellWidth(*r.cells.At(i));
    return sum;
  };
  if (row == -1) {
    int32_t widest = 0;
    for (int32_t i = 0; i < rows_.GetCount(); ++i) widest = std::max(widest, width(*rows_.At(i)));
    return widest;
  }
  const CellTableRow* r = rows_.At(row);
  return r ? width(*r) : 0;
}

int32_t CellTableData::FindCellAtColumn(int32_t row, int32_t column, int32_t* firstColumn) const {
  const CellTableRow* r = rows_.At(row);
  if (!r) return -1;
  int32_t start = 0;
  for (int32_t i = 0; i < r->cells.GetCount(); ++i) {
    const int32_t w = CellWidth(*r->cells.At(i));
    if (column >= start && column <= start + w - 1) {
      if (firstColumn) *firstColumn = start;
      return i;
    }
    start += w;
  }
  return -1;
}

CellColumnMap* CellTableData::BuildColumnMap(int32_t row) const {
  const CellTableRow* r = rows_.At(row);
  if (!r) return nullptr;
  CellColumnMap* map = HeapNew<CellColumnMap>();
  if (!map) return nullptr;
  const int32_t n = r->cells.GetCount();
  if (n > 0) {
    map->pairs = static_cast<int32_t*>(AllocMemClear(int64_t(n) * 2 * int64_t(sizeof(int32_t))));
    if (!map->pairs) {
      HeapDelete(map);
      return nullptr;
    }
  }
  int32_t start = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t w = CellWidth(*r->cells.At(i));
    map->pairs[2 * i] = start;
    map->pairs[2 * i + 1] = start + w - 1;
    start += w;
  }
  map->count = n;
  return map;
}

int32_t CellTableData::FindInColumnMap(const CellColumnMap* map, int32_t c) {
  if (!map || !map->pairs) return c;
  const int32_t n = map->count;
  const int32_t* p = map->pairs;
  if (n == 0 || c < p[0] || c > p[2 * (n - 1) + 1]) return -1;
  int32_t lo = 0, hi = n - 1;
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    if (c < p[2 * mid])
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  auto covers = [&](int32_t i) { return i >= 0 && i < n && p[2 * i] <= c && c <= p[2 * i + 1]; };
  if (covers(lo)) return lo;
  if (lo > 0 && covers(lo - 1)) return lo - 1;
  return -1;
}

// ---- table state ----

int32_t CellTableData::ChangeTableFlags(int32_t bits, int32_t mode) {
  ++changeCount_;
  return ChangeFlags(tableFlags_, bits, mode);
}

void CellTableData::SetCursor(int32_t first, int32_t second) {
  cursor0_ = anchor0_ = first;
  cursor1_ = anchor1_ = second;
  ++changeCount_;
}

bool CellTableData::SetRowSelection(const BaseSelect* selection) {
  ++changeCount_;
  if (!selection) {
    rowSelection_.DeselectAll();
    return true;
  }
  return rowSelection_.FromBaseSelect(selection);
}

bool CellTableData::SetCellSelection(const BaseSelect* selection) {
  ++changeCount_;
  if (!selection) {
    cellSelection_.DeselectAll();
    return true;
  }
  return cellSelection_.FromBaseSelect(selection);
}

// ---- value operations ----

bool CellTableData::CopyTo(CellTableData* d, TransArray* trans) const {
  if (!d) return false;
  if (d == this) return true;
  if (!d->rows_.Resize(rows_.GetCount())) return false;
  for (int32_t i = 0; i < rows_.GetCount(); ++i) {
    const CellTableRow& s = *rows_.At(i);
    CellTableRow& t = *d->rows_.At(i);
    t.id = s.id;
    t.value = s.value;
    t.flags = s.flags;
    t.color1 = s.color1;
    t.color2 = s.color2;
    t.colorMode1 = s.colorMode1;
    t.colorMode2 = s.colorMode2;
    if (!t.cells.Resize(s.cells.GetCount())) return false;
    for (int32_t k = 0; k < s.cells.GetCount(); ++k) {
      const CellTableCell& sc = *s.cells.At(k);
      CellTableCell& tc = *t.cells.At(k);
      tc.id = sc.id;
      tc.value = sc.value;
      tc.flags = sc.flags;
      tc.color1 = sc.color1;
      tc.color2 = sc.color2;
      tc.colorMode1 = sc.colorMode1;
      tc.colorMode2 = sc.colorMode2;
    }
  }
  for (int32_t i = 0; i < 7; ++i) d->extra[i] = extra[i];
  d->tableFlags_ = tableFlags_;
  for (int32_t i = 0; i < 3; ++i) d->vectors[i] = vectors[i];
  d->cursor0_ = cursor0_;
  d->cursor1_ = cursor1_;
  d->anchor0_ = anchor0_;
  d->anchor1_ = anchor1_;
  d->changeCount_ = changeCount_;
  if (!settings_.CopyTo(&d->settings_, 0, trans)) return false;
  if (!link_ || !d->link_) return false;
  link_->CopyTo(d->link_, &trans);
  return rowSelection_.CopyTo(&d->rowSelection_) && cellSelection_.CopyTo(&d->cellSelection_) &&
         CopyPairs(pairs1_, d->pairs1_) && CopyPairs(pairs2_, d->pairs2_);
}

bool CellTableData::Differs(const CellTableData& o) const {
  for (int32_t i = 0; i < 7; ++i)
    if (extra[i] != o.extra[i]) return true;
  for (int32_t i = 0; i < 3; ++i)
    if (vectors[i] != o.vectors[i]) return true;
  if (changeCount_ != o.changeCount_ || rows_.GetCount() != o.rows_.GetCount() || tableFlags_ != o.tableFlags_ ||
      cursor0_ != o.cursor0_ || cursor1_ != o.cursor1_ || anchor0_ != o.anchor0_ || anchor1_ != o.anchor1_)
    return true;
  if (!settings_.IsEqual(o.settings_)) return true;
  if ((link_ ? link_->GetTarget() : nullptr) != (o.link_ ? o.link_->GetTarget() : nullptr)) return true;
  if (!SameSelection(rowSelection_, o.rowSelection_) || !SameSelection(cellSelection_, o.cellSelection_)) return true;
  for (int32_t i = 0; i < rows_.GetCount(); ++i) {
    const CellTableRow& a = *rows_.At(i);
    const CellTableRow& b = *o.rows_.At(i);
    if (a.cells.GetCount() != b.cells.GetCount() || a.id != b.id || a.flags != b.flags || a.color1 != b.color1 ||
        a.color2 != b.color2 || a.colorMode1 != b.colorMode1 || a.colorMode2 != b.colorMode2 || !(a.value == b.value))
      return true;
    for (int32_t k = 0; k < a.cells.GetCount(); ++k) {
      const CellTableCell& x = *a.cells.At(k);
      const CellTableCell& y = *b.cells.At(k);
      if (x.id != y.id || x.flags != y.flags || x.color1 != y.color1 || x.color2 != y.color2 ||
          x.colorMode1 != y.colorMode1 || x.colorMode2 != y.colorMode2 || !(x.value == y.value))
        return true;
    }
  }
  return !SamePairs(pairs1_, o.pairs1_) || !SamePairs(pairs2_, o.pairs2_);
}

bool CellTableData::Write(HyperFile* hf) const {
  if (!hf->WriteInt32(rows_.GetCount()) || !hf->WriteInt32(tableFlags_) || !hf->WriteInt32(extra[0]) ||
      !hf->WriteInt32(extra[1]) || !hf->WriteInt32(extra[2]))
    return false;
  for (const Vector& v : vectors)
    if (!hf->WriteVector(v)) return false;
  if (!hf->WriteInt32(cursor1_) || !hf->WriteInt32(cursor0_) || !hf->WriteInt32(anchor1_) ||
      !hf->WriteInt32(anchor0_))
    return false;
  if (!hf->WritePagedSelect(rowSelection_) || !hf->WritePagedSelect(cellSelection_)) return false;
  for (int32_t i = 0; i < rows_.GetCount(); ++i) {
    const CellTableRow& r = *rows_.At(i);
    if (!hf->WriteInt32(r.id) || !hf->WriteInt32(r.flags) ||
        !WriteColors(hf, r.color1, r.color2, r.colorMode1, r.colorMode2) || !hf->WriteFloat(0.0) ||
        !hf->WriteTypedValue(r.value) || !hf->WriteInt32(r.cells.GetCount()))
      return false;
    for (int32_t k = 0; k < r.cells.GetCount(); ++k) {
      const CellTableCell& c = *r.cells.At(k);
      if (!hf->WriteInt32(c.id) || !hf->WriteInt32(c.flags) ||
          !WriteColors(hf, c.color1, c.color2, c.colorMode1, c.colorMode2) || !hf->WriteTypedValue(c.value))
        return false;
    }
  }
  for (int32_t i = 3; i < 7; ++i)
    if (!hf->WriteInt32(extra[i])) return false;
  if (!WritePairs(hf, pairs1_) || !WritePairs(hf, pairs2_)) return false;
  return link_ && link_->Write(hf) && hf->WriteContainer(settings_);
}

bool CellTableData::Read(HyperFile* hf, int32_t level) {
  int32_t rowCount = 0;
  if (!hf->ReadInt32(&rowCount) || !hf->ReadInt32(&tableFlags_) || !hf->ReadInt32(&extra[0]) ||
      !hf->ReadInt32(&extra[1]) || !hf->ReadInt32(&extra[2]))
    return false;
  for (Vector& v : vectors)
    if (!hf->ReadVector(&v)) return false;
  if (!hf->ReadInt32(&cursor1_) || !hf->ReadInt32(&cursor0_) || !hf->ReadInt32(&anchor1_) ||
      !hf->ReadInt32(&anchor0_))
    return false;
  if (!hf->ReadPagedSelect(&rowSelection_) || !hf->ReadPagedSelect(&cellSelection_)) return false;
  if (rowCount < 0) return false;
  rows_.Free();
  for (int32_t i = 0; i < rowCount; ++i) {
    CellTableRow* r = rows_.Append();
    double unused = 0;
    int32_t cells = 0;
    if (!r || !hf->ReadInt32(&r->id) || !hf->ReadInt32(&r->flags) ||
        !ReadColors(hf, &r->color1, &r->color2, &r->colorMode1, &r->colorMode2) || !hf->ReadFloat(&unused) ||
        !hf->ReadTypedValue(&r->value) || !hf->ReadInt32(&cells) || cells < 0)
      return false;
    for (int32_t k = 0; k < cells; ++k) {
      CellTableCell* c = r->cells.Append();
      if (!c || !hf->ReadInt32(&c->id) || !hf->ReadInt32(&c->flags) ||
          !ReadColors(hf, &c->color1, &c->color2, &c->colorMode1, &c->colorMode2) || !hf->ReadTypedValue(&c->value))
        return false;
    }
  }
  if (level >= 1)
    for (int32_t i = 3; i < 7; ++i)
      if (!hf->ReadInt32(&extra[i])) return false;
  if (level >= 2 && (!ReadPairs(hf, pairs1_) || !ReadPairs(hf, pairs2_))) return false;
  if (level >= 3) {
    settings_.FlushAll();
    if (!link_ || !link_->Read(hf) || !hf->ReadContainer(&settings_, true)) return false;
  }
  return true;
}

// ---- registry row ----

namespace {

void* TableCreate() {
  CellTableData* t = HeapNew<CellTableData>();
  if (t && !t->Init()) HeapDelete(t);
  return t;
}
void TableFree(void* p) {
  auto* t = static_cast<CellTableData*>(p);
  HeapDelete(t);
}
bool TableCopy(const void* s, void* d, TransArray* trans) {
  return s && d && static_cast<const CellTableData*>(s)->CopyTo(static_cast<CellTableData*>(d), trans);
}
int32_t TableCompare(const void* a, const void* b) {
  return static_cast<const CellTableData*>(a)->Differs(*static_cast<const CellTableData*>(b)) ? 1 : 0;
}
bool TableWrite(const void* p, HyperFile* hf) { return static_cast<const CellTableData*>(p)->Write(hf); }
bool TableRead(void* p, HyperFile* hf, int32_t level) { return static_cast<CellTableData*>(p)->Read(hf, level); }

}  // namespace

const CustomDataType* CellTableCustomDataTypes(int32_t* count) {
  static const CustomDataType types[] = {
      MakeCustomDataType(CellTableData::kTypeId, 3, TableCreate, TableFree, TableCopy, TableCompare, TableWrite,
                         TableRead),
  };
  *count = 1;
  return types;
}

}  // namespace Tessera
