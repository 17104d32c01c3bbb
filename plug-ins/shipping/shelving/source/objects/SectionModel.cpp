/*
 * Holds the inner division of a shelf as a list of columns, each with its own stack of boxes, and
 * turns it into partition boards, shelf boards and front descriptions. Sizes run from board axis
 * to board axis, and the layout methods derive clear openings and outlines from them by adding or
 * taking half a board thickness; the part, front and hit-test methods build on those edges. Fields
 * travel through one versioned stream, while materials are stored apart on a tree of markers, one
 * per column and box, walked the same way for saving and loading. On load the stream therefore has
 * to be read first, since it decides which columns and boxes the walk visits.
 */
#include "SectionModel.h"

#include <algorithm>

#include "FrontKinds.h"
#include "GeneralPartCreator.h"
#include "Geometry.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PartIDRegistry.h"

namespace Shelving {
namespace {
bool Eq(double a, double b) { return RJCompare::Equal(a, b, 1e-13); }
// Both ends are excluded beyond the tolerance, so a point on an edge belongs to neither neighbour.
bool StrictlyBetween(double v, double lo, double hi) {
  return RJCompare::Greater(v, lo, 1e-13) && RJCompare::Less(v, hi, 1e-13);
}
// A rectangle starting at its lower left corner, counter-clockwise.
YDPolygon2D Rect(double left, double right, double bottom, double top) {
  YDPolygon2D p;
  p.AddVertex(left, bottom), p.AddVertex(right, bottom), p.AddVertex(right, top), p.AddVertex(left, top);
  p.SetClosed(true);
  return p;
}
Material NamedMaterial(const char* name) { return Material(TXString(name), 20.0); }
// Saves a material under the name its record is found by, lending the name
// for the write instead of copying the whole material (its details and
// textures) for every box at every save.
void SaveMaterialAs(Material& material, const char* name, KDObjectHandle owner, bool onNewRecord = false) {
  // The destructor gives the material its own name back on either branch and also when the write
  // throws. The name is held by value and taken before SetName below, otherwise the lent name
  // would be restored.
  struct NameLent {
    Material& m;
    TXString own;
    ~NameLent() { m.SetName(own); }
  } lent{material, material.GetName()};
  material.SetName(TXString(name));
  // A record just made holds no material to replace; a material record that
  // already holds what would be written stays.
  if (onNewRecord)
    material.AttachToObject(owner);
  else
    material.SaveIfChanged(owner);
}

}  // namespace

// ---- boxes and columns ----

SectionBoxBase::SectionBoxBase() : fPartMaterial(NamedMaterial("Part")), fFrontMaterial(NamedMaterial("Front")) {}

// The kind is stored first and the handle's defaults for it follow, so values that these defaults
// cover have to be set after this call, not before.
void SectionBoxBase::SetFrontKind(int32_t kind) {
  fFrontKind = kind;
  fHandle.ApplyFrontKindDefaults(kind);
}
void SectionBoxBase::SetHandleName(const TXString& name) {
  fHandle.SetSymbolName(name);
  fHandle.ApplyFrontKindDefaults(fFrontKind);
}
void SectionBoxBase::SetHandlePosition(int32_t position) {
  fHandle.SetPosition(position);
  fHandle.ApplyFrontKindDefaults(fFrontKind);
}

// How far the front stands out before the corpus. With mounting 0 it is the material thickness
// plus the front distance as depthGap rates it: 19 and 2 give 21 with an identity function and 19
// with one that answers 0. With another mounting only a negative setback stands out, so -5 gives 5
// and 5 gives 0.
double SectionBoxBase::GetFrontProjection(const DepthGapFunction& depthGap) const {
  if (fFrontKind == 0) return 0;
  if (fMounting == 0) return fFrontMaterial.GetTotalThickness() + depthGap(fFrontGap.FrontDistance());
  return RJCompare::Less(fSetback, 0, 1e-13) ? -fSetback : 0;
}

// Kinds 1 and 2 are each other's mirror image; any other kind stays as it is.
void SectionBoxBase::MirrorFrontKind() {
  if (fFrontKind == 1) fFrontKind = 2;
  else if (fFrontKind == 2) fFrontKind = 1;
}
void SectionBoxBase::MirrorHandle() {
  if (!IsDrawerKind(fFrontKind)) return;
  fHandle.NegateHorizontalInset();
  fHandle.NegateRotation();
}
void SectionBoxBase::Mirror() {
  MirrorFrontKind();
  MirrorHandle();
  MirrorFrontGap();
}

// The depth a front takes up inside the corpus, which is nonzero only for mounting 1: thickness
// 19, distance 2 and setback 3 give 24. A setback within the tolerance of 0 counts as exactly 0.
double SectionBoxBase::InsetSetback() const {
  if (fFrontKind == 0 || fMounting != 1) return 0;
  return fFrontMaterial.GetTotalThickness() + fFrontGap.FrontDistance() + (Eq(fSetback, 0) ? 0 : fSetback);
}

// The order of these writes is the record format. ReadRecord takes the fields in the same order
// for the newest version, so a new field goes at the end, with a new version step there.
void SectionBoxBase::WriteRecord(YDDataObjectStreamer& s) const {
  s.WriteInt16(fFrontKind);
  s.WriteDouble(fSize);
  fHandle.Write(s);
  fFrontGap.Write(s);
  s.WriteInt16(fMounting);
  s.WriteDouble(fSetback);
  s.WriteInt16(fBoardConfiguration);
  s.WriteDouble(fFrontBandWidth);
  s.WriteDouble(fBackBandWidth);
}

void SectionBoxBase::ReadRecord(YDDataObjectReader& r, int version) {
  // Starts from the current value, and the result is taken over only when the reader has not
  // failed, so a short record leaves the kind unchanged.
  int16_t kind = int16_t(fFrontKind);
  r.ReadInt16(kind);
  if (!r.Failed()) fFrontKind = kind < 0 ? 0 : kind;
  // Records before version 3 hold the handle name and position ahead of the size and nothing after
  // it. The handle's insets are then filled in from the front kind, which has been read by this
  // point.
  if (version < 3) {
    fHandle.ReadSymbolName(r);
    fHandle.ReadPosition(r);
    r.ReadDouble(fSize);
    fHandle.ApplyFrontKindInsets(fFrontKind);
    if (version < 2) fHandle.NormaliseNoHandleName();
    return;
  }
  r.ReadDouble(fSize);
  fHandle.Read(r);
  // From here on each version adds fields at the end: 4 the front gap, 5 mounting and setback, 6
  // the board configuration and band widths. An early return leaves the later fields at the values
  // they had.
  if (version < 4) return;
  fFrontGap.Read(r);
  if (version < 5) return;
  int16_t mounting = int16_t(fMounting);
  r.ReadInt16(mounting);
  // The cast makes one comparison cover both ends: -1 becomes 65535, which is above 2, so negative
  // values end up as 2 just like values that are too large.
  if (!r.Failed()) fMounting = uint16_t(mounting) > 2 ? 2 : mounting;
  r.ReadDouble(fSetback);
  if (version < 6) return;
  int16_t configuration = int16_t(fBoardConfiguration);
  r.ReadInt16(configuration);
  // A negative configuration is replaced by 2, the same value SectionColumnList::Read falls back
  // to for partitions.
  if (!r.Failed()) fBoardConfiguration = configuration < 0 ? 2 : configuration;
  r.ReadDouble(fFrontBandWidth);
  r.ReadDouble(fBackBandWidth);
}

void SectionBoxBase::SaveMaterials(KDObjectHandle owner, bool onNewRecord) {
  SaveMaterialAs(fPartMaterial, "Part", owner, onNewRecord);
  SaveMaterialAs(fFrontMaterial, "Front", owner, onNewRecord);
}
void SectionBoxBase::LoadMaterials(KDObjectHandle owner) {
  // The names are set before loading because a material's record is found by its name, and
  // SaveMaterials wrote these two under exactly these names.
  fPartMaterial.SetName(TXString("Part"));
  fFrontMaterial.SetName(TXString("Front"));
  fPartMaterial.LoadFromObject(owner);
  fFrontMaterial.LoadFromObject(owner);
}

// Mirrors the column's own front and then the front of each box. The boxes keep their order, since
// swapping left and right does not change what stands above what.
void SectionColumn::Mirror() {
  SectionBoxBase::Mirror();
  for (SectionBox& box : fBoxes) {
    box.MirrorFrontKind();
    box.MirrorHandle();
    box.MirrorFrontGap();
  }
}

// ---- the column list ----

void SectionColumnList::SetActiveCount(int32_t n) {
  // At least one column stays active. The list grows here but never shrinks: going from 5 columns
  // to 3 hides the last two with all their settings, and going back to 5 shows them again. Trim is
  // what drops them for good.
  if (n <= 0) n = 1;
  if (fColumns.size() < size_t(n)) fColumns.resize(size_t(n));
  fActiveCount = n;
}
int32_t SectionColumnList::GetActiveCount() const {
  // Answers no more than the list holds, so loops that run up to this count can index fColumns
  // directly.
  return int32_t(std::min(fColumns.size(), size_t(std::max(fActiveCount, 0))));
}
void SectionColumnList::Trim() { fColumns.resize(size_t(std::max(fActiveCount, 1))); }
void SectionColumnList::Remove(int32_t i) {
  if (!InList(i)) return;
  fColumns.erase(fColumns.begin() + i);
  // Removing the only column leaves one default column, active. The
  // removal operation makes the active count the new list size, which for
  // the last column would be 0; the column list itself holds at least one
  // active column, and the list's own description is the one that settles
  // what a column list holds.
  if (fColumns.empty()) fColumns.resize(1);
  // Columns that a lower count had hidden become active here as well: 5 in the list with 3 active,
  // less one, gives 4 active.
  fActiveCount = int32_t(fColumns.size());
}
void SectionColumnList::Reverse() { std::reverse(fColumns.begin(), fColumns.end()); }

// Writes the active columns only, so hidden ones do not come back from the stream. The order per
// column is partition configuration, column record, box count, boxes and then width, and Read
// depends on it.
void SectionColumnList::Write(YDDataObjectStreamer& s) const {
  const int32_t n = GetActiveCount();
  s.WriteInt32(n);
  for (int32_t i = 0; i < n; ++i) {
    const SectionColumn& c = fColumns[size_t(i)];
    s.WriteInt16(c.GetPartitionConfiguration());
    c.WriteRecord(s);
    s.WriteCount(c.Boxes().size());
    for (const SectionBox& b : c.Boxes()) b.WriteRecord(s);
    s.WriteDouble(c.GetWidth());
  }
}

void SectionColumnList::Read(YDDataObjectReader& r, int version) {
  fColumns.clear();
  int32_t count = 1;
  r.ReadInt32(count);
  // A missing, zero or negative count is read as one column, in keeping with the rule that the
  // list is never empty.
  if (count <= 0) count = 1;
  fActiveCount = count;
  // Every column takes bytes: a count beyond what is left stops at the end.
  // Room for the columns and boxes is made first (bounded by the bytes
  // left): a column grown into a new place is copied with its boxes.
  fColumns.reserve(std::min<size_t>(size_t(count), r.Remaining() / 8 + 1));
  for (int32_t i = 0; i < count && !r.Failed() && r.Remaining() > 0; ++i) {
    SectionColumn& c = fColumns.emplace_back();
    // This default stands when the read below fails; a negative stored value is mapped to the same
    // 2.
    int16_t configuration = 2;
    r.ReadInt16(configuration);
    c.SetPartitionConfiguration(configuration < 0 ? 2 : configuration);
    c.ReadRecord(r, version);
    int64_t boxes = 0;
    r.ReadCount(boxes);
    // A column has at least one box, so a count of 0 or less still reads one box record.
    if (boxes <= 0) boxes = 1;
    c.Boxes().clear();
    c.Boxes().reserve(size_t(boxes));
    for (int64_t j = 0; j < boxes && !r.Failed(); ++j) c.Boxes().emplace_back().ReadRecord(r, version);
    // Covers the case in which the reader failed before the first box; later code may then rely on
    // a box at row 0.
    if (c.Boxes().empty()) c.Boxes().resize(1);
    // Preset with the present width so that a failed read can put the same value back.
    double width = c.GetWidth();
    r.ReadDouble(width);
    c.SetWidth(width);
  }
  if (fColumns.empty()) fColumns.resize(1);
  // When the stream ends early the active count is cut to what was read: a stored count of 4 with
  // data for 2 columns gives 2.
  if (size_t(fActiveCount) > fColumns.size()) fActiveCount = int32_t(fColumns.size());
}

// The accessor decides which gap of the element is meant; a column that is not found gives a
// default FrontGap.
FrontGap SectionColumnList::GetColumnGap(int32_t column, const FrontGapAccessor& gapOf) const {
  const SectionColumn* c = Get(column);
  return c ? gapOf(*c) : FrontGap();
}
FrontGap SectionColumnList::GetBoxGap(const BoxAddress& a, const FrontGapAccessor& gapOf) const {
  const SectionColumn* c = Get(a.GetColumn());
  if (!c) return FrontGap();
  // Row -1 addresses the column itself rather than one of its boxes. GetElement and the front
  // descriptions use the same convention.
  if (a.GetRow() == -1) return gapOf(*c);
  if (a.GetRow() >= 0 && size_t(a.GetRow()) < c->Boxes().size()) return gapOf(c->Boxes()[size_t(a.GetRow())]);
  return FrontGap();
}

// ---- the model ----

SectionModel::SectionModel(IPartIDRegistry* registry)
    : SubModel(kSectionModelTag), fRegistry(registry), fDoorMaterial(NamedMaterial("Door")),
      fDrawerMaterial(NamedMaterial("Drawer")) {}

void SectionModel::SetColumnCount(int32_t n) { fColumns.SetActiveCount(n); }
int32_t SectionModel::GetColumnCount() const { return fColumns.GetActiveCount(); }
void SectionModel::TrimColumns() { fColumns.Trim(); }
void SectionModel::RemoveColumn(int32_t i) { fColumns.Remove(i); }
// Looks at the whole list and not just the active part; an index outside it gives 0.
double SectionModel::GetColumnWidth(int32_t i) const { return InList(i) ? fColumns[size_t(i)].GetWidth() : 0; }
void SectionModel::SetColumnWidth(int32_t i, double w) {
  if (InList(i)) fColumns[size_t(i)].SetWidth(w);
}
void SectionModel::SetAllColumnWidths(double w) {
  // Runs over the active columns, so hidden ones keep the width they had.
  for (int32_t i = 0; i < GetColumnCount(); ++i) fColumns[size_t(i)].SetWidth(w);
}
void SectionModel::SetColumnWidths(const std::vector<int32_t>& indices, double w) {
  for (int32_t i : indices) SetColumnWidth(i, w);
}
int32_t SectionModel::GetPartitionConfiguration(int32_t i) const {
  // Column i stores the configuration of the partition on its left, between columns i - 1 and i.
  // Column 0 has none there and answers 0, and the setter ignores it for the same reason.
  return i > 0 && InList(i) ? fColumns[size_t(i)].GetPartitionConfiguration() : 0;
}
void SectionModel::SetPartitionConfiguration(int32_t i, int32_t c) {
  if (i > 0 && InList(i)) fColumns[size_t(i)].SetPartitionConfiguration(c);
}
SectionColumn* SectionModel::GetColumn(int32_t i) { return fColumns.Get(i); }
const SectionColumn* SectionModel::GetColumn(int32_t i) const { return fColumns.Get(i); }
SectionBox* SectionModel::GetBox(const BoxAddress& a) {
  // Casting the const away is allowed because this overload runs on a model that is itself not
  // const. It keeps the range checks in one place.
  return const_cast<SectionBox*>(std::as_const(*this).GetBox(a));
}
const SectionBox* SectionModel::GetBox(const BoxAddress& a) const {
  const SectionColumn* c = GetColumn(a.GetColumn());
  // Row -1 is refused here too: the column is not a box, and callers that accept both go through
  // GetElement.
  if (!c || a.GetRow() < 0 || size_t(a.GetRow()) >= c->Boxes().size()) return nullptr;
  return &c->Boxes()[size_t(a.GetRow())];
}
// The common way to reach a column or a box by address. The result points into the vectors, so
// adding or removing columns or boxes can leave it dangling.
const SectionBoxBase* SectionModel::GetElement(const BoxAddress& a) const {
  if (a.GetRow() == -1) return GetColumn(a.GetColumn());
  return GetBox(a);
}
SectionBoxBase* SectionModel::GetElement(const BoxAddress& a) {
  return const_cast<SectionBoxBase*>(std::as_const(*this).GetElement(a));
}
// Answers a copy; changes to it reach the model only through SetColumnBoxes.
std::vector<SectionBox> SectionModel::GetColumnBoxes(int32_t i) const {
  return InList(i) ? fColumns[size_t(i)].Boxes() : std::vector<SectionBox>();
}
void SectionModel::SetColumnBoxes(int32_t i, const std::vector<SectionBox>& boxes) {
  if (!InList(i)) return;
  fColumns[size_t(i)].Boxes() = boxes;
}
int32_t SectionModel::GetBoardConfiguration(const BoxAddress& a) const {
  const SectionBoxBase* e = GetElement(a);
  return e ? e->GetBoardConfiguration() : 0;
}

// Keeps at least one box. Row 0 is the bottom box, so a smaller count drops boxes from the top,
// and unlike hidden columns they are gone: raising the count again adds default boxes.
void SectionModel::SetBoxCount(int32_t column, int32_t m) {
  if (!InList(column)) return;
  if (m <= 0) m = 1;
  fColumns[size_t(column)].Boxes().resize(size_t(m));
}
int32_t SectionModel::GetBoxCount(int32_t column) const {
  // A hidden column counts as having no boxes, which makes the loops over rows in the part and
  // front methods skip it.
  return Active(column) ? int32_t(fColumns[size_t(column)].Boxes().size()) : 0;
}
int32_t SectionModel::GetShelfCount(int32_t column) const {
  // A shelf lies between two boxes, so 4 boxes have 3 shelves; the guard keeps a column without
  // boxes from answering -1.
  return GetBoxCount(column) > 0 ? GetBoxCount(column) - 1 : 0;
}
int32_t SectionModel::GetLastBoxIndex(int32_t column) const { return Active(column) ? GetBoxCount(column) - 1 : -1; }
void SectionModel::RemoveBox(const BoxAddress& a) {
  // This check covers both column and row, so the erase below stays within the vector.
  if (!GetBox(a)) return;
  auto& boxes = fColumns[size_t(a.GetColumn())].Boxes();
  boxes.erase(boxes.begin() + a.GetRow());
  // Removing the only box leaves one default box in its place, since a column is never left
  // without one by this call.
  if (boxes.empty()) boxes.resize(1);
}
double SectionModel::GetBoxHeight(const BoxAddress& a) const {
  const SectionBox* b = GetBox(a);
  return b ? b->GetSize() : 0;
}
void SectionModel::SetBoxHeight(const BoxAddress& a, double h) {
  if (SectionBox* b = GetBox(a)) b->SetSize(h);
}
void SectionModel::SetColumnBoxHeights(int32_t column, double h) {
  if (!Active(column)) return;
  for (SectionBox& b : fColumns[size_t(column)].Boxes()) b.SetSize(h);
}

void SectionModel::SetColumnFrontKind(int32_t column, int32_t kind) {
  SectionColumn* c = GetColumn(column);
  if (!c) return;
  c->SetFrontKind(kind);
  // Kind 0 means no front, so the handle name is emptied too. It comes after SetFrontKind, which
  // applies the handle defaults and could otherwise have the last word.
  if (kind == 0) c->Handle().SetSymbolName(TXString());
}
// The front queries answer for the columns in use only: a column hidden by a
// lower column count keeps its settings for later, but has no front now.
int32_t SectionModel::GetColumnFrontKind(int32_t column) const {
  const SectionColumn* c = Active(column) ? GetColumn(column) : nullptr;
  return c ? c->GetFrontKind() : 0;
}
void SectionModel::SetBoxFrontKind(const BoxAddress& a, int32_t kind) {
  SectionBox* b = GetBox(a);
  if (!b) return;
  b->SetFrontKind(kind);
  if (kind == 0) b->Handle().SetSymbolName(TXString());
}
int32_t SectionModel::GetFrontKind(const BoxAddress& a) const {
  // Takes a box or, with row -1, the column's own front. Kind 0 stands for a hidden column and for
  // an address that finds nothing.
  const SectionBoxBase* e = Active(a.GetColumn()) ? GetElement(a) : nullptr;
  return e ? e->GetFrontKind() : 0;
}
// Used when a column is about to go down to one box: the bottom box's front becomes the front of
// the whole column. It has to run while the column still has several boxes, because with one box
// left it does nothing.
void SectionModel::LiftBoxFrontToColumn(int32_t boxCount, int32_t column) {
  SectionColumn* c = GetColumn(column);
  if (boxCount != 1 || !c || c->Boxes().size() <= 1) return;
  SectionBox& first = c->Boxes().front();
  if (first.GetFrontKind() == 0) c->Handle().SetSymbolName(TXString());
  c->SetFrontKind(first.GetFrontKind());
  c->SetHandleDirect(first.GetHandleName(), first.GetHandlePosition());
  // The box gives up its front and handle, otherwise the same front would exist twice, on the
  // column and on the box.
  first.SetFrontKind(0);
  first.Handle().SetSymbolName(TXString());
}
// Looks at the fronts of the columns themselves; a door on a single box does not bring its column
// into the list.
std::vector<int32_t> SectionModel::GetColumnsWithDoors() const {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < GetColumnCount(); ++i)
    if (IsDoorKind(fColumns[size_t(i)].GetFrontKind())) out.push_back(i);
  return out;
}
std::vector<int32_t> SectionModel::GetColumnsWithDrawers() const {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < GetColumnCount(); ++i)
    if (IsDrawerKind(fColumns[size_t(i)].GetFrontKind())) out.push_back(i);
  return out;
}
std::vector<int32_t> SectionModel::GetAllColumnIndices() const {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < GetColumnCount(); ++i) out.push_back(i);
  return out;
}
// Goes through the active columns, taking a column's own handle before those of its boxes from the
// bottom up.
TXStringArray SectionModel::GetHandleSymbolNames() const {
  TXStringArray names;
  for (int32_t i = 0; i < GetColumnCount(); ++i) {
    const SectionColumn& c = fColumns[size_t(i)];
    if (c.HasHandle()) names.Append(c.GetHandleName());
    for (const SectionBox& b : c.Boxes())
      if (b.HasHandle()) names.Append(b.GetHandleName());
  }
  return names;
}

double SectionModel::GetColumnPartThickness(int32_t column) const { return PartThickness(column); }
void SectionModel::SetColumnPartMaterial(int32_t column, const Material& m) {
  if (SectionColumn* c = GetColumn(column)) c->SetPartMaterial(m);
}
Material SectionModel::GetBoxFrontMaterial(const BoxAddress& a) const {
  // A hidden column, a missing box and a column address with row -1 all get the default material
  // instead of failing.
  const SectionBox* b = Active(a.GetColumn()) ? GetBox(a) : nullptr;
  return b ? b->GetFrontMaterial() : Material(20.0);
}

bool SectionModel::HasConstructionGroup(int32_t g) const { return g == 5 || g == 6 || g == 7 || g == 10; }

Material SectionModel::GetConstructionGroupMaterial(int32_t g) const {
  // Groups 6 and 7 are answered from the model's own materials, so the loop below matters for the
  // other groups only.
  if (g == 6) return fDoorMaterial;
  if (g == 7) return fDrawerMaterial;
  // The active columns only: those beyond the count are not part of the
  // furniture until the count is raised again.
  for (int32_t i = 0; i < GetColumnCount(); ++i) {
    const SectionColumn& c = fColumns[size_t(i)];
    if (g == GetFrontConstructionGroup(c.GetFrontKind())) return c.GetFrontMaterial();
    // Group 10 is the columns' part material and group 5 that of the boxes. The first active
    // column, or its first box, speaks for all of them.
    if (g == 10) return c.GetPartMaterial();
    for (const SectionBox& b : c.Boxes()) {
      if (g == 5) return b.GetPartMaterial();
      if (g == GetFrontConstructionGroup(b.GetFrontKind())) return b.GetFrontMaterial();
    }
  }
  // Reached when no active element belongs to the group, with -1.0 in place of the usual 20.0.
  return Material(-1.0);
}

// For groups 6 and 7 the model's own material is replaced and the loop still runs, so that fronts
// already present in the group change along with it.
void SectionModel::SetConstructionGroupMaterial(int32_t g, const Material& m) {
  if (g == 6) fDoorMaterial = m;
  if (g == 7) fDrawerMaterial = m;
  // The active columns only (as above): a column beyond the count comes
  // back with the materials it had.
  for (int32_t i = 0; i < GetColumnCount(); ++i) {
    SectionColumn& c = fColumns[size_t(i)];
    if (g == GetFrontConstructionGroup(c.GetFrontKind())) {
      c.SetFrontMaterial(m);
    } else if (g == 10) {
      c.SetPartMaterial(m);
    } else {
      for (SectionBox& b : c.Boxes()) {
        if (g == 5) b.SetPartMaterial(m);
        else if (g == GetFrontConstructionGroup(b.GetFrontKind())) b.SetFrontMaterial(m);
      }
    }
  }
}

// Swaps the shelf left to right: the column order, the partition configurations and then each
// column's own contents.
void SectionModel::MirrorSections() {
  fColumns.Reverse();
  if (fColumns.size() > 1) {
    // A configuration belongs to the partition left of its column, so after the reversal each one
    // sits a column too early. With columns A, B, C holding a, b, c, the reversed list C, B, A
    // holds c, b, a. The shift makes it a, c, b, so the partition between C and B has c again and
    // the one between B and A has b.
    const int32_t last = fColumns[fColumns.size() - 1].GetPartitionConfiguration();
    // Runs from the end downwards so that each value is read before it is overwritten; upwards,
    // the first value would spread over all columns.
    for (size_t k = fColumns.size() - 1; k > 0; --k)
      fColumns[k].SetPartitionConfiguration(fColumns[k - 1].GetPartitionConfiguration());
    fColumns[0].SetPartitionConfiguration(last);
  }
  for (SectionColumn& c : fColumns) c.Mirror();
}

// Gives all columns and boxes the standard gap, hidden ones included, while the split between
// neighbours is worked out for the active count.
void SectionModel::ResetFrontGaps() {
  const uint32_t n = uint32_t(GetColumnCount());
  for (size_t i = 0; i < fColumns.size(); ++i) {
    FrontGap gap(5, 1.5);
    gap.SplitBetweenGapSideBySide(5, uint32_t(i), n);
    fColumns[i].SetFrontGap(gap);
    auto& boxes = fColumns[i].Boxes();
    for (size_t j = 0; j < boxes.size(); ++j) {
      // Starts from the column's gap after its side-by-side split, so a box has the same left and
      // right gaps as its column and only the stacked split is added.
      FrontGap boxGap = gap;
      boxGap.SplitBetweenGapStacked(5, uint32_t(j), uint32_t(boxes.size()));
      boxes[j].SetFrontGap(boxGap);
    }
  }
}

// ---- layout ----

double SectionModel::PartThickness(int32_t i) const {
  // The part material of column i is that of the partition on its right, whereas the partition
  // configuration of column i belongs to the one on its left. Mixing the two up shifts boards by
  // one column.
  const SectionColumn* c = GetColumn(i);
  return c ? c->GetPartMaterial().GetTotalThickness() : 0;
}
double SectionModel::ShelfThickness(int32_t c, int32_t r) const {
  // The part material of box r is that of the shelf on top of it.
  const SectionBox* b = GetBox(BoxAddress(c, r));
  return b ? b->GetPartMaterial().GetTotalThickness() : 0;
}
double SectionModel::SumWidths(int32_t last) const {
  // The sum includes the column at last, so last = -1 gives 0.
  double sum = 0;
  for (int32_t i = 0; i <= last && InList(i); ++i) sum += fColumns[size_t(i)].GetWidth();
  return sum;
}
double SectionModel::SumHeights(int32_t c, int32_t last) const {
  double sum = 0;
  for (int32_t r = 0; r <= last; ++r) sum += GetBoxHeight(BoxAddress(c, r));
  return sum;
}

// Left edge of the clear opening. Widths run between partition axes, so half a partition is added:
// with widths 600 and 400 and a partition of 20, column 0 ends at 590 and column 1 starts at 610.
// The first column starts at the corpus side instead.
double SectionModel::GetColumnLeftEdge(int32_t i, const CorpusSpace& s) const {
  if (i <= 0) return s.InnerLeft();
  return SumWidths(i - 1) + PartThickness(i - 1) / 2;
}
double SectionModel::GetColumnRightEdge(int32_t i, const CorpusSpace& s) const {
  // The last active column reaches to the corpus side whatever width it stores, so rounding or an
  // outdated width leaves no slit there.
  if (i >= GetColumnCount() - 1) return s.InnerRight();
  return SumWidths(i) - PartThickness(i) / 2;
}
// The axial edges run from partition axis to partition axis and, at both ends, to the outer edge
// of the corpus. Front outlines use them, the clear openings do not.
double SectionModel::GetColumnAxialLeft(int32_t i) const { return i <= 0 ? 0 : SumWidths(i - 1); }
double SectionModel::GetColumnAxialRight(int32_t i, const CorpusSpace& s) const {
  if (i >= GetColumnCount() - 1) return CorpusSpace::Bounds(s.outer).GetWidth();
  return SumWidths(i);
}
double SectionModel::GetBoxBottomEdge(const BoxAddress& a, const CorpusSpace& s) const {
  const int32_t c = a.GetColumn(), r = a.GetRow();
  if (r <= 0) return s.InnerBottom();
  // Half the thickness of the shelf below is added, except where that shelf has configuration 1,
  // which takes nothing off the opening. With heights of 300, an outer bottom of 0 and a shelf of
  // 20, box 1 starts at 310, or at 300 with configuration 1.
  const double half = GetBoardConfiguration(BoxAddress(c, r - 1)) == 1 ? 0 : ShelfThickness(c, r - 1) / 2;
  return CorpusSpace::Bounds(s.outer).GetBottom() + SumHeights(c, r - 1) + half;
}
double SectionModel::GetBoxTopEdge(const BoxAddress& a, const CorpusSpace& s) const {
  const int32_t c = a.GetColumn(), r = a.GetRow();
  // The top box reaches to the corpus top whatever height it stores, just as the last column
  // reaches to the side.
  if (r >= GetBoxCount(c) - 1) return s.InnerTop();
  const double half = GetBoardConfiguration(a) == 1 ? 0 : ShelfThickness(c, r) / 2;
  return CorpusSpace::Bounds(s.outer).GetBottom() + SumHeights(c, r) - half;
}
// Answers the underside of the shelf on top of box r together with the height of that box: heights
// of 300 and a shelf of 20 give 290 and 300 for r = 0.
std::pair<double, double> SectionModel::GetShelfPosition(int32_t c, int32_t r, const CorpusSpace& s) const {
  return {CorpusSpace::Bounds(s.outer).GetBottom() + SumHeights(c, r) - ShelfThickness(c, r) / 2,
          GetBoxHeight(BoxAddress(c, r))};
}

// Here a is the distance from the front and b the depth of the piece, so one method serves the
// full panel and the bands.
PartShape SectionModel::GetPartitionGeometry(int32_t i, double a, double b, const CorpusSpace& s) const {
  RJTransformMatrix m;
  m.RotateWorldY(90);
  // The board is drawn lying, turned upright about the Y axis and hung from the inner top. It is
  // placed at the clear right edge of column i, so that its thickness fills the space up to the
  // left edge of the next column, such as 590 to 610.
  m.Translate(GetColumnRightEdge(i, s), a, s.InnerTop());
  return PartShape(RectanglePolygon(s.InnerTop() - s.InnerBottom(), b), m, PartThickness(i));
}

double SectionModel::GetInsetSetback(int32_t column) const {
  const SectionColumn* c = GetColumn(column);
  return c ? c->InsetSetback() : 0;
}

PartShape SectionModel::GetShelfGeometry(const BoxAddress& shelf, double a, double b, const CorpusSpace& s) const {
  const int32_t c = shelf.GetColumn(), r = shelf.GetRow();
  const double y0 = GetShelfPosition(c, r, s).first;
  const double x0 = GetColumnLeftEdge(c, s), x1 = GetColumnRightEdge(c, s);
  // An inset front of the column pushes the shelf back by the depth the front takes up; the
  // profile moves as a whole and keeps its depth b.
  const double k = GetInsetSetback(c);
  YDPolygon2D profile;
  // The profile lies to the left of its origin, from x0 - x1 to 0, so moving it to x1 makes it
  // span exactly x0 to x1.
  profile.AddVertex(x0 - x1, k), profile.AddVertex(0, k), profile.AddVertex(0, b + k), profile.AddVertex(x0 - x1, b + k);
  profile.SetClosed(true);
  RJTransformMatrix m;
  m.Translate(x1, a, y0);
  return PartShape(profile, m, ShelfThickness(c, r));
}

YDPolygon2D SectionModel::GetColumnOpeningOutline(int32_t i, const CorpusSpace& s) const {
  return Rect(GetColumnLeftEdge(i, s), GetColumnRightEdge(i, s), s.InnerBottom(), s.InnerTop());
}
YDPolygon2D SectionModel::GetBoxOpeningOutline(const BoxAddress& a, const CorpusSpace& s) const {
  return Rect(GetColumnLeftEdge(a.GetColumn(), s), GetColumnRightEdge(a.GetColumn(), s), GetBoxBottomEdge(a, s),
              GetBoxTopEdge(a, s));
}
YDPolygon2D SectionModel::GetColumnFrontOutline(int32_t i, const CorpusSpace& s) const {
  return Rect(GetColumnAxialLeft(i), GetColumnAxialRight(i, s), 0, CorpusSpace::Bounds(s.outer).GetHeight());
}
// Unlike the opening, the front outline is taken from the shelf boards themselves. The list has to
// hold one board per shelf of this column in row order, since shelf k is looked up at index k;
// CreateColumnShelfBoards builds it that way.
YDPolygon2D SectionModel::GetBoxFrontOutline(const BoxAddress& a, const CorpusSpace& s,
                                             const FurniturePartList& shelves) const {
  const int32_t c = a.GetColumn(), r = a.GetRow();
  const YDRectangle2D outer = CorpusSpace::Bounds(s.outer);
  auto shelfBottom = [&](int32_t k) {
    double lo = 0, hi = 0;
    if (k >= 0 && size_t(k) < shelves.size()) shelves[size_t(k)]->GetRangeZ(lo, hi);
    return lo;
  };
  // Underside plus half the thickness is the axis of the shelf, so fronts of stacked boxes meet
  // there: 290 + 10 = 300. At the bottom and top of the column the outer corpus edge takes its
  // place.
  const double bottom = r == 0 ? outer.GetBottom() : shelfBottom(r - 1) + ShelfThickness(c, r - 1) / 2;
  const double top = r >= GetBoxCount(c) - 1 ? outer.GetTop() : shelfBottom(r) + ShelfThickness(c, r) / 2;
  return Rect(GetColumnAxialLeft(c), GetColumnAxialRight(c, s), bottom, top);
}

int32_t SectionModel::FindColumnAt(const YDPoint2D& p, const CorpusSpace& s) const {
  // In this point x is the height and y the position across the columns. A point on a partition or
  // outside the inner height gives -1.
  if (!StrictlyBetween(p.x, s.InnerBottom(), s.InnerTop())) return -1;
  for (int32_t i = 0; i < GetColumnCount(); ++i)
    if (StrictlyBetween(p.y, GetColumnLeftEdge(i, s), GetColumnRightEdge(i, s))) return i;
  return -1;
}
BoxAddress SectionModel::FindBoxAt(const YDPoint2D& p, const CorpusSpace& s) const {
  const int32_t c = FindColumnAt(p, s);
  if (c == -1) return BoxAddress(-1, 0);
  const int32_t m = GetBoxCount(c);
  // The top box is the default because no shelf lies above it to bound it; the loop replaces it
  // when the point falls under a shelf.
  int32_t row = m - 1;
  for (int32_t r = 0; r <= m - 2; ++r) {
    const auto [y, h] = GetShelfPosition(c, r, s);
    // The range runs from underside to underside, so a point within a shelf board goes to the box
    // above: with three boxes of 300 and shelves of 20, height 295 lies in 290 to 590 and gives
    // row 1.
    if (StrictlyBetween(p.x, y - h, y)) row = r;
  }
  return BoxAddress(c, row);
}

double SectionModel::GetMaxFrontProjection() const {
  // The identity function counts the front distance in full, so the result is the real reach of
  // the front that stands out furthest, and 0 when none does.
  const DepthGapFunction identity = [](double g) { return g; };
  double best = 0;
  for (int32_t i = 0; i < GetColumnCount(); ++i) {
    const SectionColumn& c = fColumns[size_t(i)];
    const double v = c.GetFrontProjection(identity);
    if (RJCompare::Greater(v, best, 1e-13)) best = v;
    for (const SectionBox& b : c.Boxes()) {
      const double w = b.GetFrontProjection(identity);
      if (RJCompare::Greater(w, best, 1e-13)) best = w;
    }
  }
  return best;
}

double SectionModel::GetHorizontalFrontGap(const BoxAddress& a) const {
  const SectionBoxBase* e = GetElement(a);
  if (!e) return 0;
  const FrontGap g = e->GetFrontGap();
  // Left and right gaps count for any front; kind 3 has a further gap between its parts.
  return g.Left() + g.Right() + (e->GetFrontKind() == 3 ? g.Between() : 0);
}

// ---- parts ----

void SectionModel::CreatePartitionParts(const CorpusSpace& s, FurniturePartList& parts) {
  const int32_t partitions = GetPartitionCount();
  // The ID series are cleared before any part is made, because the creators below work on the same
  // registry. Without a registry the parts are still made.
  if (fRegistry)
    for (const char* name : {"PartitionSide", "PartitionStileFront", "PartitionStileBack"})
      fRegistry->ClearIDSeries(TXString(name), partitions);
  const double d = s.UsableDepth();
  for (int32_t i = 0; i < partitions; ++i) {
    // Partition i stands between columns i and i + 1. Its material and band widths come from
    // column i, its configuration from column i + 1.
    const SectionColumn& c = fColumns[size_t(i)];
    const PartShape panel = GetPartitionGeometry(i, 0, d, s);
    const PartShape front = GetPartitionGeometry(i, 0, c.GetFrontBandWidth(), s);
    // The back band ends flush with the panel: with a depth of 400 and a band of 80 it starts at
    // 320.
    const PartShape back = GetPartitionGeometry(i, d - c.GetBackBandWidth(), c.GetBackBandWidth(), s);
    PartitionPartCreator(i, front, back, panel, fRegistry)
        .CreateElementParts(fColumns[size_t(i) + 1].GetPartitionConfiguration(), c.GetPartMaterial(), parts);
  }
}

// Acts on the shelves of all columns together, so it has to run once before the first column is
// built. Called between columns it would clear the IDs just given out.
void SectionModel::ResetShelfIds() {
  if (fRegistry) fRegistry->ClearIDsContaining(TXString("Column"), TXString("Shelf"));
}

// Does not reset shelf IDs itself; CreateSectionParts does so before the loop that calls this.
void SectionModel::CreateShelfParts(int32_t column, const CorpusSpace& s, FurniturePartList& parts) {
  const double d = s.UsableDepth();
  // The top box carries no shelf, so the loop stops one box short, and a hidden column, with a box
  // count of 0, makes nothing.
  for (int32_t r = 0; r + 1 < GetBoxCount(column); ++r) {
    const SectionBox& b = fColumns[size_t(column)].Boxes()[size_t(r)];
    const BoxAddress shelf(column, r);
    const PartShape panel = GetShelfGeometry(shelf, 0, d, s);
    const PartShape front = GetShelfGeometry(shelf, 0, b.GetFrontBandWidth(), s);
    const PartShape back = GetShelfGeometry(shelf, d - b.GetBackBandWidth(), b.GetBackBandWidth(), s);
    ShelfPartCreator(shelf, front, back, panel, fRegistry)
        .CreateElementParts(b.GetBoardConfiguration(), b.GetPartMaterial(), parts);
  }
}

void SectionModel::CreateSectionParts(const CorpusSpace& s, FurniturePartList& parts) {
  CreatePartitionParts(s, parts);
  ResetShelfIds();
  for (int32_t c = 0; c < GetColumnCount(); ++c) CreateShelfParts(c, s, parts);
}

void SectionModel::CreateShelfPartsWithGhosts(const CorpusSpace& s, FurniturePartList& parts,
                                              FurniturePartList& ghosts) {
  ResetShelfIds();
  const double d = s.UsableDepth();
  for (int32_t c = 0; c < GetColumnCount(); ++c)
    for (int32_t r = 0; r + 1 < GetBoxCount(c); ++r) {
      const SectionBox& b = fColumns[size_t(c)].Boxes()[size_t(r)];
      const PartShape panel = GetShelfGeometry(BoxAddress(c, r), 0, d, s);
      // The full panel also stands in for the front and back pieces here, so band widths play no
      // part in this variant.
      ShelfPartCreator(BoxAddress(c, r), panel, panel, panel, fRegistry)
          .CreatePartsWithGhost(b.GetBoardConfiguration(), b.GetPartMaterial(), parts, ghosts);
    }
}

void SectionModel::CreateSectionPartsWithGhosts(const CorpusSpace& s, FurniturePartList& parts,
                                                FurniturePartList& ghosts) {
  const double d = s.UsableDepth();
  for (int32_t i = 0; i < GetPartitionCount(); ++i) {
    const PartShape panel = GetPartitionGeometry(i, 0, d, s);
    PartitionPartCreator(i, panel, panel, panel, fRegistry)
        .CreatePartsWithGhost(fColumns[size_t(i) + 1].GetPartitionConfiguration(),
                              fColumns[size_t(i)].GetPartMaterial(), parts, ghosts);
  }
  CreateShelfPartsWithGhosts(s, parts, ghosts);
}

// Builds the boards that GetBoxFrontOutline measures against: exactly one per shelf, from the
// bottom up.
void SectionModel::CreateColumnShelfBoards(int32_t column, const CorpusSpace& s, FurniturePartList& boards) const {
  const double d = s.UsableDepth();
  for (int32_t r = 0; r + 1 < GetBoxCount(column); ++r) {
    const SectionBox& b = fColumns[size_t(column)].Boxes()[size_t(r)];
    const PartShape panel = GetShelfGeometry(BoxAddress(column, r), 0, d, s);
    FurniturePartList scratch;
    // No registry is passed, so these temporary boards use up no part IDs and the method can stay
    // const. Parts and ghosts go into one list, because either kind shows where the shelf lies.
    ShelfPartCreator(BoxAddress(column, r), panel, panel, panel, nullptr)
        .CreatePartsWithGhost(b.GetBoardConfiguration(), b.GetPartMaterial(), scratch, scratch);
    scratch.RemoveDuplicates();
    // A stored configuration outside 1..5 builds nothing. Without a board
    // in its place every box above it would take the next shelf's board and
    // its front would be laid out against the wrong shelf: the panel still
    // bounds the boxes.
    if (scratch.empty())
      scratch.push_back(std::make_unique<FurnitureCorpusPart>(panel, EdgesConfiguration(), MachiningList(), TXString(), -1,
                                                              b.GetPartMaterial()));
    // One board is enough, since only its height range and its place in the list are used.
    boards.push_back(std::move(scratch.front()));
  }
}

void SectionModel::PrunePartitionIds() {
  if (!fRegistry) return;
  for (const char* name : {"PartitionSide", "PartitionStileFront", "PartitionStileBack"})
    fRegistry->RemoveSeries(TXString(name), GetPartitionCount());
}
void SectionModel::PruneShelfIds() {
  if (!fRegistry) return;
  // Each active column hands over its own shelf count, as columns may have different numbers of
  // shelves.
  for (int32_t c = 0; c < GetColumnCount(); ++c)
    fRegistry->RemoveGridSeries(TXString("Column"), TXString("Shelf"), c, GetShelfCount(c));
}
void SectionModel::PruneFrontIds() {
  if (!fRegistry) return;
  for (const char* name : {"Door", "DoubleDoorLeft", "DoubleDoorRight", "Drawer"})
    fRegistry->RemoveSeries(TXString(name), GetPartitionCount());
}

void SectionModel::FillAllowances(FrontDescription& d, int32_t c, const CorpusSpace& s) const {
  const int32_t n = GetColumnCount();
  // Index 0 is the left side and 1 the right. Towards a neighbouring column a front may cover half
  // the partition, towards the corpus side it gets the corpus allowance. With three columns and
  // partitions of 20, column 1 gets 10 on both sides and column 0 gets 10 on the right only.
  d.allowance[0] = c > 0 && n > 1 ? PartThickness(c - 1) / 2 : s.allowance[0];
  d.allowance[1] = c >= n - 1 || n < 2 ? s.allowance[1] : PartThickness(c) / 2;
}

namespace {
// Copies what column and box fronts have in common. The material is passed in because the two
// callers choose it differently.
void FillFromElement(FrontDescription& d, const SectionBoxBase& e, const Material& material) {
  d.GetMaterial() = material;
  d.Handle() = e.Handle();
  d.gaps = e.GetFrontGap();
  d.mounting = e.GetMounting();
  d.setback = e.GetSetback();
  // The gap function answers 0 here, so the projection leaves out the front distance: a front of
  // 19 with mounting 0 gives 19 whatever its distance.
  d.projection = e.GetFrontProjection([](double) { return 0.0; });
  d.shape.SetThickness(material.GetTotalThickness());
  // Setback plus distance without the material thickness, which InsetSetback would include.
  d.insetDepth = e.GetSetback() + e.GetFrontGap().FrontDistance();
}
}  // namespace

FrontDescription SectionModel::GetColumnFrontDescription(int32_t column, const CorpusSpace& s) const {
  FrontDescription d;
  // A hidden column gets kind 0, although its other settings are still copied below.
  d.kind = GetColumnFrontKind(column);
  d.outline = GetColumnFrontOutline(column, s);
  d.SetCell(BoxAddress(column, -1));
  if (const SectionColumn* c = GetColumn(column)) {
    FillFromElement(d, *c, c->GetFrontMaterial());
  } else {
    d.mounting = 0;
  }
  FillAllowances(d, column, s);
  // A column front covers the full height, so top (2) and bottom (3) both take the corpus
  // allowance.
  d.allowance[2] = s.allowance[2];
  d.allowance[3] = s.allowance[3];
  return d;
}

// The result follows the order of the given indices, so an index given twice is described twice.
std::vector<FrontDescription> SectionModel::GetColumnFrontDescriptions(const std::vector<int32_t>& columns,
                                                                       const CorpusSpace& s) const {
  std::vector<FrontDescription> out;
  for (int32_t c : columns) out.push_back(GetColumnFrontDescription(c, s));
  return out;
}

FrontDescription SectionModel::GetBoxFrontDescription(const BoxAddress& a, const CorpusSpace& s,
                                                      const FurniturePartList& shelves) const {
  FrontDescription d;
  const int32_t c = a.GetColumn(), r = a.GetRow(), m = GetBoxCount(c);
  d.kind = GetFrontKind(a);
  d.outline = GetBoxFrontOutline(a, s, shelves);
  d.SetCell(a);
  if (const SectionBoxBase* e = GetElement(a)) {
    FillFromElement(d, *e, GetBoxFrontMaterial(a));
  } else {
    d.mounting = 0;
  }
  FillAllowances(d, c, s);
  // Works like FillAllowances, but up and down: against another box half the shelf between them,
  // against the corpus its own allowance. In a column of three boxes with shelves of 20 the middle
  // one gets 10 and 10.
  d.allowance[2] = r < m - 1 && m > 1 ? ShelfThickness(c, r) / 2 : s.allowance[2];
  d.allowance[3] = r > 0 && m > 1 ? ShelfThickness(c, r - 1) / 2 : s.allowance[3];
  return d;
}

// Builds the shelf boards of the column for one box. For several boxes of a column
// GetBoxFrontDescriptions builds them once and reuses them.
FrontDescription SectionModel::GetBoxFrontDescriptionInColumn(const BoxAddress& a, const CorpusSpace& s) const {
  FurniturePartList boards;
  CreateColumnShelfBoards(a.GetColumn(), s, boards);
  return GetBoxFrontDescription(a, s, boards);
}

void SectionModel::GetBoxFrontDescriptions(int32_t column, const std::vector<int32_t>& kinds, const CorpusSpace& s,
                                           std::vector<FrontDescription>& out) const {
  // The column's shelf boards are built only for a column with such a front.
  bool any = false;
  for (int32_t r = 0; r < GetBoxCount(column) && !any; ++r)
    any = std::find(kinds.begin(), kinds.end(), GetFrontKind(BoxAddress(column, r))) != kinds.end();
  if (!any) return;
  FurniturePartList boards;
  CreateColumnShelfBoards(column, s, boards);
  // Appends in row order and leaves what is already in out, so a caller can gather several columns
  // in one list.
  for (int32_t r = 0; r < GetBoxCount(column); ++r) {
    const int32_t kind = GetFrontKind(BoxAddress(column, r));
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
      out.push_back(GetBoxFrontDescription(BoxAddress(column, r), s, boards));
  }
}

namespace {
// The accessor for the gap as it is stored on the element, passed to the lookups of the column
// list below.
FrontGap RecordGap(const SectionBoxBase& e) { return e.GetFrontGap(); }
}  // namespace
FrontGap SectionModel::GetColumnGap(int32_t column) const { return fColumns.GetColumnGap(column, &RecordGap); }
FrontGap SectionModel::GetBoxGap(const BoxAddress& a) const { return fColumns.GetBoxGap(a, &RecordGap); }

// ---- stream and host object ----

void SectionModel::WriteFields(YDDataObjectStreamer& s) { fColumns.Write(s); }

void SectionModel::ReadFields(YDDataObjectReader& r) {
  // The version goes down to each box record, which uses it to decide which fields are there.
  fColumns.Read(r, r.GetVersion());
  // The gaps a front gets are the reset gaps, whatever the record stores:
  // stored gaps (version 4 on) are read past and never kept. Records before
  // version 4 store none and come out the same, so one reset serves both.
  ResetFrontGaps();
}

namespace {
// Deletes the markers of an index that the walk did not use (columns or
// boxes beyond the model's, second markers of one name), with what hangs
// below them: a record kept from the last save then holds the same tree as
// one made new.
void PruneUnused(KDObjectHandle owner, const NamedRecordIndex& index, const std::vector<KDObjectHandle>& used) {
  // Compares the markers themselves and not their names, so a second marker with the same name is
  // deleted even though the first one was used.
  for (const auto& [name, marker] : index.Records())
    if (std::find(used.begin(), used.end(), marker) == used.end()) gSDK->DeleteAttachedData(marker, owner);
}
}  // namespace

// One walk serves saving and loading, which keeps the two in step: column i has marker i below the
// section record, and box j has marker j below its column's marker. It covers the whole list,
// hidden columns included.
void SectionModel::WalkMaterials(KDObjectHandle owner, bool save, KDObjectHandle newRecord) {
  KDObjectHandle record = FindDataBlob(owner);
  if (!record) return;
  // Materials may be attached without looking for old ones only if the record found is the very
  // one just made; otherwise they are compared first.
  const bool fresh = save && newRecord && record == newRecord;
  // A save onto a record kept from the last one prunes what it did not use.
  const bool prune = save && !fresh;
  // The markers are found through one index of each record's markers (the
  // materials saved below are records of another tag and of other owners).
  NamedRecordIndex columnMarkers(record, kSectionModelTag);
  std::vector<KDObjectHandle> usedColumns, usedBoxes;
  for (size_t i = 0; i < fColumns.size(); ++i) {
    KDObjectHandle columnRecord = NumberedMarker(kSectionModelTag, int64_t(i)).FindOrCreateIn(record, columnMarkers);
    if (!columnRecord) continue;
    if (prune) usedColumns.push_back(columnRecord);
    save ? fColumns[i].SaveMaterials(columnRecord, fresh) : fColumns[i].LoadMaterials(columnRecord);
    auto& boxes = fColumns[i].Boxes();
    NamedRecordIndex boxMarkers(columnRecord, kSectionBoxTag);
    // The list is shared by all columns to save allocations and has to be emptied for each one,
    // since box markers belong to a single column.
    usedBoxes.clear();
    for (size_t j = 0; j < boxes.size(); ++j) {
      KDObjectHandle boxRecord = NumberedMarker(kSectionBoxTag, int64_t(j)).FindOrCreateIn(columnRecord, boxMarkers);
      if (!boxRecord) continue;
      if (prune) usedBoxes.push_back(boxRecord);
      save ? boxes[j].SaveMaterials(boxRecord, fresh) : boxes[j].LoadMaterials(boxRecord);
    }
    // Runs after the last box, when the list of used markers is complete; earlier it would delete
    // markers still needed.
    if (prune) PruneUnused(columnRecord, boxMarkers, usedBoxes);
  }
  if (prune) PruneUnused(record, columnMarkers, usedColumns);
}

void SectionModel::SaveToObject(KDObjectHandle owner) {
  if (!owner) return;
  // A section record that already holds this model stays, and so do the
  // markers and materials below it that hold what would be written: a
  // regeneration of an unchanged shelf deletes and makes no records. A
  // changed record is replaced as SubModel::SaveToObject replaces it,
  // keeping the new one: what hangs below it is all made new by the walk.
  KDObjectHandle kept = FindDataBlob(owner);
  if (kept && RecordHolds(kept)) {
    // Without a new record the walk treats the tree as kept, so it compares materials before
    // writing and prunes markers left over.
    WalkMaterials(owner, true, nullptr);
  } else {
    // The old record is removed before the new one is attached, so that FindDataBlob in the walk
    // finds the new one and the two handles match.
    RemoveFromObject(owner);
    WalkMaterials(owner, true, AttachRecord(owner));
  }
  // These two hang on the owner itself and not below the section record, so replacing that record
  // leaves them in place, and they are written only when changed.
  SaveMaterialAs(fDoorMaterial, "Door", owner);
  SaveMaterialAs(fDrawerMaterial, "Drawer", owner);
}

bool SectionModel::LoadFromObject(KDObjectHandle owner) {
  if (!owner) return false;
  // Reads the columns and boxes first: the walk below loads materials only into elements that
  // already exist.
  const bool read = SubModel::LoadFromObject(owner);
  WalkMaterials(owner, false);
  // The names have to be set before loading, as in LoadMaterials, and match those used by
  // SaveToObject.
  fDoorMaterial.SetName(TXString("Door"));
  fDrawerMaterial.SetName(TXString("Drawer"));
  fDoorMaterial.LoadFromObject(owner);
  fDrawerMaterial.LoadFromObject(owner);
  // Tells only whether the section record was read; the materials are loaded in either case and do
  // not affect the answer.
  return read;
}

}  // namespace Shelving
