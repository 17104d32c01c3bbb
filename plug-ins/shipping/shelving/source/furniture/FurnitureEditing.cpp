// The editing operations of the furniture model: most go to the section
// model; the model adds what needs the corpus (its space) or several
// sub-models (materials).
#include "FurnitureModel.h"

#include "FrontKinds.h"

namespace Shelving {

namespace {
constexpr int32_t kPartitionGroup = 10;
constexpr int32_t kShelfGroup = 5;

// Measured on the outer outline of the corpus space, not taken from the furniture's own width.
double OuterWidth(const CorpusSpace& s) { return CorpusSpace::Bounds(s.outer).GetWidth(); }
double OuterHeight(const CorpusSpace& s) { return CorpusSpace::Bounds(s.outer).GetHeight(); }
}  // namespace

int32_t FurnitureModel::GetColumnCount() const {
  const SectionModel* s = GetSectionModel();
  return s ? s->GetColumnCount() : 0;
}

// A count below 1 becomes 1. All partitions then get the material the model reports for their
// group, and widths set one by one before are replaced by equal ones. The equal width comes after
// the new count because it is divided by it.
void FurnitureModel::SetColumnCount(int32_t n) {
  SectionModel* s = GetSectionModel();
  if (!s) return;
  s->SetColumnCount(n < 1 ? 1 : n);
  s->SetConstructionGroupMaterial(kPartitionGroup, GetPartMaterial(kPartitionGroup));
  SetEqualColumnWidths();
  // Only columns of a single box get their height renewed; a column with shelves keeps the heights
  // it has.
  for (int32_t c = 0; c < s->GetColumnCount(); ++c)
    if (s->GetBoxCount(c) == 1) SetEqualBoxHeights(c);
}

// Without a section model the column count is 0, and the lower bound turns the resulting -1 into
// 0.
int32_t FurnitureModel::GetPartitionCount() const { return std::max(GetColumnCount() - 1, 0); }

void FurnitureModel::CommitColumnCount() {
  if (SectionModel* s = GetSectionModel()) s->TrimColumns();
}

std::vector<SectionBox> FurnitureModel::GetColumnBoxes(int32_t column) const {
  const SectionModel* s = GetSectionModel();
  return s ? s->GetColumnBoxes(column) : std::vector<SectionBox>();
}

double FurnitureModel::GetColumnWidth(int32_t column) const {
  const SectionModel* s = GetSectionModel();
  return s ? s->GetColumnWidth(column) : 0;
}
// An index out of range is ignored. No neighbour is adjusted here, so the widths need not add up
// to the furniture's width until FitLayoutToSize runs.
void FurnitureModel::SetColumnWidth(int32_t column, double width) {
  if (SectionModel* s = GetSectionModel(); s && column >= 0 && column < s->GetColumnCount())
    s->SetColumnWidth(column, width);
}
void FurnitureModel::SetColumnWidths(const std::vector<int32_t>& columns, double width) {
  for (int32_t c : columns) SetColumnWidth(c, width);
}
void FurnitureModel::SetAllColumnWidths(double width) {
  if (SectionModel* s = GetSectionModel()) s->SetAllColumnWidths(width);
}
void FurnitureModel::SetEqualColumnWidths() { SetAllColumnWidths(GetEqualColumnWidth()); }
// Partition thicknesses are not taken off: an outer width of 1200 with 4 columns gives 300 each.
double FurnitureModel::GetEqualColumnWidth() const {
  const int32_t n = GetColumnCount();
  return n > 0 ? OuterWidth(GetCorpusSpace()) / n : 0;
}
// Each column is compared with column 0 within the tolerance of SizeEqual; with one column or none
// the answer is true.
bool FurnitureModel::HaveEqualColumnWidths() const {
  const int32_t n = GetColumnCount();
  for (int32_t c = 1; c < n; ++c)
    if (!SizeEqual(GetColumnWidth(c), GetColumnWidth(0))) return false;
  return true;
}
void FurnitureModel::RemoveColumn(int32_t column) {
  if (SectionModel* s = GetSectionModel()) s->RemoveColumn(column);
}
// Answers null for an index out of range or a missing section model, so the result has to be
// tested before use.
SectionColumn* FurnitureModel::GetColumn(int32_t column) {
  SectionModel* s = GetSectionModel();
  return s && column >= 0 && column < s->GetColumnCount() ? s->GetColumn(column) : nullptr;
}
SectionBox* FurnitureModel::GetBox(const BoxAddress& cell) {
  SectionModel* s = GetSectionModel();
  return s ? s->GetBox(cell) : nullptr;
}
std::vector<int32_t> FurnitureModel::GetColumnsWithDoors() const {
  const SectionModel* s = GetSectionModel();
  return s ? s->GetColumnsWithDoors() : std::vector<int32_t>();
}
std::vector<int32_t> FurnitureModel::GetColumnsWithDrawers() const {
  const SectionModel* s = GetSectionModel();
  return s ? s->GetColumnsWithDrawers() : std::vector<int32_t>();
}

namespace {
// Adds up the pieces of the fronts whose kind passes the test, on whole columns and on single
// boxes alike. A column front of 2 pieces and two box fronts of 1 piece each make 4, because one
// kind can stand for several pieces.
template <class IsKind>
int32_t CountFrontPieces(const SectionModel* s, IsKind isKind) {
  if (!s) return 0;
  int32_t count = 0;
  auto add = [&](int32_t kind) {
    if (isKind(kind)) count += GetPieceCount(kind);
  };
  for (int32_t c = 0; c < s->GetColumnCount(); ++c) {
    add(s->GetColumnFrontKind(c));
    for (int32_t r = 0; r < s->GetBoxCount(c); ++r) add(s->GetFrontKind(BoxAddress(c, r)));
  }
  return count;
}
}  // namespace

int32_t FurnitureModel::GetDoorCount() const { return CountFrontPieces(GetSectionModel(), IsDoorKind); }
int32_t FurnitureModel::GetDrawerCount() const { return CountFrontPieces(GetSectionModel(), IsDrawerKind); }

// The partition on the left of a column; column 0 has none.
int32_t FurnitureModel::GetPartitionConfiguration(int32_t column) const {
  const SectionModel* s = GetSectionModel();
  return s && column > 0 && column < s->GetColumnCount() ? s->GetPartitionConfiguration(column) : 0;
}
void FurnitureModel::SetPartitionConfiguration(int32_t column, int32_t value) {
  if (SectionModel* s = GetSectionModel(); s && column > 0 && column < s->GetColumnCount())
    s->SetPartitionConfiguration(column, value);
}
double FurnitureModel::GetPartitionThickness(int32_t column) const {
  const SectionModel* s = GetSectionModel();
  return s ? s->GetColumnPartThickness(column) : 0;
}
// The index differs from the configuration's: the material is kept with the column left of the
// partition, the configuration with the column right of it. The partition between columns 0 and 1
// has its material under 0 and its configuration under 1.
void FurnitureModel::SetPartitionMaterial(int32_t column, const Material& material) {
  if (SectionModel* s = GetSectionModel()) s->SetColumnPartMaterial(column, material);
}
// Rows without a shelf are passed over: in a column of 3 boxes, rows 0 and 1 take the material,
// and row 2 is skipped since 2 + 1 is not below 3.
void FurnitureModel::SetShelvesMaterial(int32_t column, const std::vector<int32_t>& rows, const Material& material) {
  SectionModel* s = GetSectionModel();
  if (!s) return;
  // A box's part material is the shelf above it; the top box has none.
  for (int32_t r : rows)
    if (SectionBox* box = s->GetBox(BoxAddress(column, r)); box && r + 1 < s->GetBoxCount(column))
      box->SetPartMaterial(material);
}
// Elements count the upright boards across the furniture, the two sides included. With 3 columns,
// elements 1 and 2 are the partitions and go to columns 0 and 1; an index that is neither side nor
// partition is ignored.
void FurnitureModel::SetVerticalElementsMaterial(const std::vector<int32_t>& elements, const Material& material) {
  const int32_t n = GetColumnCount();
  CorpusModel* corpus = GetCorpusModel();
  for (int32_t e : elements) {
    if (IsLeftSide(e) && corpus)
      corpus->SetBoardMaterial(CorpusSideID::Left, material);
    else if (IsRightSide(e) && corpus)
      corpus->SetBoardMaterial(CorpusSideID::Right, material);
    else if (e > 0 && e < n)
      SetPartitionMaterial(e - 1, material);
  }
}

int32_t FurnitureModel::GetBoxCount(int32_t column) const {
  const SectionModel* s = GetSectionModel();
  return s ? s->GetBoxCount(column) : 0;
}
// An invalid column answers -1, which keeps it apart from a column that has no shelf and answers
// 0.
int32_t FurnitureModel::GetShelfCount(int32_t column) const {
  return column >= 0 && column < GetColumnCount() ? GetBoxCount(column) - 1 : -1;
}
void FurnitureModel::SetBoxCount(int32_t column, int32_t n) {
  SectionModel* s = GetSectionModel();
  if (!s || column < 0 || column >= s->GetColumnCount()) return;
  // Back to one box: the column's front is lifted off its boxes first.
  if (n == 1 && s->GetBoxCount(column) > 1) s->LiftBoxFrontToColumn(1, column);
  // The count changes first: the group's material then reaches the new shelves too, and the equal
  // height is divided by the new number of boxes. Heights set one by one before are lost.
  s->SetBoxCount(column, n);
  s->SetConstructionGroupMaterial(kShelfGroup, GetPartMaterial(kShelfGroup));
  SetEqualBoxHeights(column);
}
void FurnitureModel::SetEqualBoxHeights(int32_t column) { SetBoxHeights(column, GetEqualBoxHeight(column)); }
// Shares out the outer height of the corpus space without taking off the shelves: 2000 with 4
// boxes gives 500 each.
double FurnitureModel::GetEqualBoxHeight(int32_t column) const {
  const int32_t n = GetBoxCount(column);
  return n > 0 ? OuterHeight(GetCorpusSpace()) / n : 0;
}
double FurnitureModel::GetBoxHeight(const BoxAddress& cell) const {
  const SectionModel* s = GetSectionModel();
  return s ? s->GetBoxHeight(cell) : 0;
}
void FurnitureModel::SetBoxHeight(const BoxAddress& cell, double height) {
  if (SectionModel* s = GetSectionModel()) s->SetBoxHeight(cell, height);
}
void FurnitureModel::SetBoxHeights(int32_t column, double height) {
  if (SectionModel* s = GetSectionModel()) s->SetColumnBoxHeights(column, height);
}
// An empty selection answers false, although there is no pair of columns that differs.
bool FurnitureModel::HaveSameBoxCount(const std::vector<int32_t>& columns) const {
  if (columns.empty()) return false;
  for (int32_t c : columns)
    if (GetBoxCount(c) != GetBoxCount(columns.front())) return false;
  return true;
}
int32_t FurnitureModel::GetShelfConfiguration(const BoxAddress& cell) const {
  const SectionModel* s = GetSectionModel();
  return s ? s->GetBoardConfiguration(cell) : 0;
}
// An address with a negative row, or one the section has no box for, changes nothing.
void FurnitureModel::SetShelfConfiguration(const BoxAddress& cell, int32_t value) {
  if (cell.GetRow() < 0) return;
  if (SectionBox* box = GetBox(cell)) box->SetBoardConfiguration(value);
}
// The last box of a column is not removed here, so a column keeps at least one.
void FurnitureModel::RemoveBox(const BoxAddress& cell) {
  if (SectionModel* s = GetSectionModel(); s && s->GetBoxCount(cell.GetColumn()) > 1) s->RemoveBox(cell);
}

int32_t FurnitureModel::GetColumnFrontKind(int32_t column) const {
  const SectionModel* s = GetSectionModel();
  return s ? s->GetColumnFrontKind(column) : 0;
}
void FurnitureModel::SetColumnFrontKind(int32_t column, int32_t kind) {
  if (SectionModel* s = GetSectionModel()) s->SetColumnFrontKind(column, kind);
}
int32_t FurnitureModel::GetBoxFrontKind(const BoxAddress& cell) const {
  const SectionModel* s = GetSectionModel();
  return s ? s->GetFrontKind(cell) : 0;
}
void FurnitureModel::SetBoxFrontKind(const BoxAddress& cell, int32_t kind) {
  if (SectionModel* s = GetSectionModel()) s->SetBoxFrontKind(cell, kind);
}
// The gap between the pieces counts for kind 3 alone: with 2 left, 2 right and 3 between, kind 3
// gives 7 and another kind 4. An element without a front gives 0.
double FurnitureModel::GetBoxFrontHorizontalGaps(const BoxAddress& cell) const {
  const SectionModel* s = GetSectionModel();
  const SectionBoxBase* e = s ? s->GetElement(cell) : nullptr;
  if (!e || !e->HasFront()) return 0;
  const FrontGap g = e->GetFrontGap();
  return g.Left() + g.Right() + (e->GetFrontKind() == 3 ? g.Between() : 0);
}
double FurnitureModel::GetBoxFrontVerticalGaps(const BoxAddress& cell) const {
  const SectionModel* s = GetSectionModel();
  const SectionBoxBase* e = s ? s->GetElement(cell) : nullptr;
  if (!e || !e->HasFront()) return 0;
  const FrontGap g = e->GetFrontGap();
  return g.Top() + g.Bottom();
}

// Flag 6 set leaves the materials as they are. A part whose ID is not in the set keeps its
// material and marks the set incomplete: with parts 5 and 10 and a set holding only 5, part 10 is
// unchanged and the mark becomes 1. Entries for parts the furniture does not have are ignored.
void FurnitureModel::ApplyMaterialSet(const KeepFlags& flags, const std::map<int32_t, Material>& set) {
  if (flags[6] != 0) return;
  bool incomplete = false;
  for (int32_t id : GetPartIDs()) {
    auto found = set.find(id);
    if (found != set.end())
      SetPartMaterial(id, found->second);
    else
      incomplete = true;
  }
  SetMaterialSetIncomplete(incomplete ? 1 : 0);
}

// Entries of the furniture's own parts are overwritten and others already in the set stay. It
// cannot be const, because GetPartIDs generates the parts to learn their IDs.
void FurnitureModel::CollectMaterials(const KeepFlags& flags, std::map<int32_t, Material>& set) {
  if (flags[6] != 0) return;
  for (int32_t id : GetPartIDs()) set.insert_or_assign(id, GetPartMaterial(id));
}

// The door material; the second one below is that of the drawers. Without a section model both
// answer a material 20 thick.
Material FurnitureModel::GetSectionMaterial() const {
  const SectionModel* s = GetSectionModel();
  return s ? s->GetDoorMaterial() : Material(20.0);
}
Material FurnitureModel::GetSectionSecondMaterial() const {
  const SectionModel* s = GetSectionModel();
  return s ? s->GetDrawerMaterial() : Material(20.0);
}

// The depth left in front of the back: a depth of 600 with a back 8 thick, set in by 10, leaves
// 582. Without a back it is the full depth.
double FurnitureModel::GetLengthForFronts() const {
  double length = fDepth;
  if (const BackModel* back = GetBackModel(); back && back->HasBack())
    length -= back->GetThickness() + back->GetSetback();
  return length;
}

// Without the model of the cuts the outline is the plain rectangle of width and height.
YDPolygon2D FurnitureModel::GetFrontViewDimensionOutline() const {
  const ViewDependentDimensionsModel* d = GetViewDependentDimensionsModel();
  if (!d) return CutOutline(fWidth, fHeight, 0, 0, 0, 0);
  return CutOutline(fWidth, fHeight, d->GetLX(), d->GetLY(), d->GetRX(), d->GetRY());
}

}  // namespace Shelving
