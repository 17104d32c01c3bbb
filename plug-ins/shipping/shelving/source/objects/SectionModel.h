// The inside of the corpus: columns from left to right (a partition between
// two neighbours), each cut into boxes from the bottom (a shelf between two
// neighbours). A whole column, or each box, can be closed by a front: a door,
// a double door or a stack of one to five drawers, with a handle and gaps.
//
// Widths and heights are axial: measured between the centre planes of
// neighbouring partitions or shelves, and from the corpus's outer faces for
// the first and last column or box.
#pragma once

#include <functional>
#include <vector>

#include "BoxAddress.h"
#include "CorpusSpace.h"
#include "FrontGap.h"
#include "FurniturePart.h"
#include "HandleSettings.h"
#include "SubModel.h"

namespace Shelving {

class IPartIDRegistry;

inline constexpr uint32_t kSectionModelTag = FourCC("RJSM");
inline constexpr uint32_t kSectionBoxTag = FourCC("RJSB");

using DepthGapFunction = std::function<double(double depthGap)>;

// The front record of a column or a box, in slot order.
class IBoxBase {
 public:
  virtual ~IBoxBase() = default;
  virtual int32_t GetFrontKind() const = 0;
  virtual void SetFrontKind(int32_t kind) = 0;
  virtual TXString GetHandleName() const = 0;
  virtual void SetHandleName(const TXString& name) = 0;
  virtual int32_t GetHandlePosition() const = 0;
  virtual void SetHandlePosition(int32_t position) = 0;
  virtual double GetSize() const = 0;
  virtual void SetSize(double size) = 0;
  virtual double GetFrontProjection(const DepthGapFunction& depthGap) const = 0;
  virtual void SetFrontMaterial(const Material& m) = 0;
  virtual bool HasHandle() const = 0;
  virtual bool HasFront() const = 0;
  virtual FrontGap GetFrontGap() const = 0;
  virtual void SetFrontGap(const FrontGap& gap) = 0;
  virtual int32_t GetMounting() const = 0;
  virtual void SetMounting(int32_t m) = 0;
  virtual double GetSetback() const = 0;
  virtual void SetSetback(double s) = 0;
  virtual void MirrorFrontKind() = 0;
  virtual void MirrorHandle() = 0;
  virtual void MirrorFrontGap() = 0;
  virtual double GetFrontThickness() const = 0;
  virtual void Mirror() = 0;
};

// Mounting: 0 the front stands in front of the corpus, 1 it sits inside the
// opening, 2 a third mounting (not in front where the projection is taken).
class SectionBoxBase : public IBoxBase {
 public:
  SectionBoxBase();
  ~SectionBoxBase() override = default;
  int32_t GetFrontKind() const override { return fFrontKind; }
  void SetFrontKind(int32_t kind) override;
  TXString GetHandleName() const override { return fHandle.GetSymbolName(); }
  void SetHandleName(const TXString& name) override;
  int32_t GetHandlePosition() const override { return fHandle.GetPosition(); }
  void SetHandlePosition(int32_t position) override;
  double GetSize() const override { return fSize; }
  void SetSize(double size) override { fSize = size; }
  double GetFrontProjection(const DepthGapFunction& depthGap) const override;
  void SetFrontMaterial(const Material& m) override { fFrontMaterial = m; }
  bool HasHandle() const override { return fHandle.HasHandle(); }
  bool HasFront() const override { return fFrontKind != 0; }
  FrontGap GetFrontGap() const override { return fFrontGap; }
  void SetFrontGap(const FrontGap& gap) override { fFrontGap = gap; }
  int32_t GetMounting() const override { return fMounting; }
  void SetMounting(int32_t m) override { fMounting = m; }
  double GetSetback() const override { return fSetback; }
  void SetSetback(double s) override { fSetback = s; }
  void MirrorFrontKind() override;
  void MirrorHandle() override;
  void MirrorFrontGap() override { fFrontGap.SwapLeftRight(); }
  double GetFrontThickness() const override { return fFrontKind != 0 ? fFrontMaterial.GetTotalThickness() : 0; }
  void Mirror() override;

  const Material& GetPartMaterial() const { return fPartMaterial; }
  void SetPartMaterial(const Material& m) { fPartMaterial = m; }
  Material GetFrontMaterial() const { return fFrontMaterial; }
  int32_t GetBoardConfiguration() const { return fBoardConfiguration; }
  void SetBoardConfiguration(int32_t c) { fBoardConfiguration = c; }
  double GetFrontBandWidth() const { return fFrontBandWidth; }
  void SetFrontBandWidth(double w) { fFrontBandWidth = w; }
  double GetBackBandWidth() const { return fBackBandWidth; }
  void SetBackBandWidth(double w) { fBackBandWidth = w; }
  HandleSettings& Handle() { return fHandle; }
  const HandleSettings& Handle() const { return fHandle; }
  // The handle's name and position set as they are, offsets untouched.
  void SetHandleDirect(const TXString& name, int32_t position) {
    fHandle.SetSymbolName(name);
    fHandle.SetPosition(position);
  }
  // Inset column fronts push the shelves back: thickness, depth gap, setback.
  double InsetSetback() const;

  void WriteRecord(YDDataObjectStreamer& s) const;
  // The record of a stored version, with the stored values repaired.
  void ReadRecord(YDDataObjectReader& r, int version);

  // Materials under a record of the host object; onNewRecord: the record was
  // just made and holds none yet.
  void SaveMaterials(KDObjectHandle owner, bool onNewRecord = false);
  void LoadMaterials(KDObjectHandle owner);

 private:
  int32_t fFrontKind = 0;
  double fSize = 0;
  Material fPartMaterial;
  Material fFrontMaterial;
  HandleSettings fHandle;
  FrontGap fFrontGap;
  int32_t fMounting = 0;
  double fSetback = 0;
  int32_t fBoardConfiguration = 2;
  double fFrontBandWidth = 120;
  double fBackBandWidth = 120;
};

class SectionBox : public SectionBoxBase {};

class SectionColumn : public SectionBoxBase {
 public:
  SectionColumn() : fBoxes(1) {}
  void Mirror() override;
  std::vector<SectionBox>& Boxes() { return fBoxes; }
  const std::vector<SectionBox>& Boxes() const { return fBoxes; }
  int32_t GetPartitionConfiguration() const { return fPartitionConfiguration; }
  void SetPartitionConfiguration(int32_t c) { fPartitionConfiguration = c; }
  double GetWidth() const { return fWidth; }
  void SetWidth(double w) { fWidth = w; }

 private:
  std::vector<SectionBox> fBoxes;
  int32_t fPartitionConfiguration = 2;
  double fWidth = 0;
};

// Reads the front gap of a column or a box record.
using FrontGapAccessor = std::function<FrontGap(const SectionBoxBase&)>;

// The section's columns from left to right, and how many of them are in
// use: the active columns are the first min(size, active count). The count
// is at least 1, and changing it only grows the list, so columns beyond it
// keep their content and come back when the count is raised again.
class SectionColumnList {
 public:
  // One default column, active.
  SectionColumnList() : fColumns(1) {}

  // n <= 0 counts as 1; the list grows to at least n columns.
  void SetActiveCount(int32_t n);
  int32_t GetActiveCount() const;
  size_t size() const { return fColumns.size(); }
  bool InList(int32_t i) const { return i >= 0 && size_t(i) < fColumns.size(); }
  bool IsActive(int32_t i) const { return i >= 0 && i < GetActiveCount(); }
  SectionColumn* Get(int32_t i) { return InList(i) ? &fColumns[size_t(i)] : nullptr; }
  const SectionColumn* Get(int32_t i) const { return InList(i) ? &fColumns[size_t(i)] : nullptr; }
  SectionColumn& operator[](size_t i) { return fColumns[i]; }
  const SectionColumn& operator[](size_t i) const { return fColumns[i]; }
  std::vector<SectionColumn>::iterator begin() { return fColumns.begin(); }
  std::vector<SectionColumn>::iterator end() { return fColumns.end(); }
  std::vector<SectionColumn>::const_iterator begin() const { return fColumns.begin(); }
  std::vector<SectionColumn>::const_iterator end() const { return fColumns.end(); }

  // The list cut (or grown) to the active count.
  void Trim();
  // Column i goes, the ones behind it move forward; all that remain are
  // active.
  void Remove(int32_t i);
  // The whole list in reverse order, hidden columns included.
  void Reverse();

  // The active columns, each with its boxes and width.
  void Write(YDDataObjectStreamer& s) const;
  // Destroys every column held, then builds the stored number of columns
  // with the record of that version, repairing what the record allows.
  void Read(YDDataObjectReader& r, int version);

  // The accessor's gap of the column; a default gap for a column the list
  // does not hold.
  FrontGap GetColumnGap(int32_t column, const FrontGapAccessor& gapOf) const;
  // Row -1 the column's gap, a row below its box count that box's gap; a
  // default gap for anything else.
  FrontGap GetBoxGap(const BoxAddress& a, const FrontGapAccessor& gapOf) const;

 private:
  std::vector<SectionColumn> fColumns;
  int32_t fActiveCount = 1;
};

class SectionModel : public SubModel {
 public:
  explicit SectionModel(IPartIDRegistry* registry = nullptr);
  IPartIDRegistry* GetRegistry() const { return fRegistry; }
  void SetRegistry(IPartIDRegistry* registry) { fRegistry = registry; }

  // ---- columns ----
  void SetColumnCount(int32_t n);
  int32_t GetColumnCount() const;
  int32_t GetPartitionCount() const { return GetColumnCount() > 0 ? GetColumnCount() - 1 : 0; }
  size_t GetListSize() const { return fColumns.size(); }
  void TrimColumns();
  void RemoveColumn(int32_t i);
  double GetColumnWidth(int32_t i) const;
  void SetColumnWidth(int32_t i, double w);
  void SetAllColumnWidths(double w);
  void SetColumnWidths(const std::vector<int32_t>& indices, double w);
  int32_t GetPartitionConfiguration(int32_t i) const;
  void SetPartitionConfiguration(int32_t i, int32_t c);
  SectionColumn* GetColumn(int32_t i);
  const SectionColumn* GetColumn(int32_t i) const;
  SectionBox* GetBox(const BoxAddress& a);
  const SectionBox* GetBox(const BoxAddress& a) const;
  std::vector<SectionBox> GetColumnBoxes(int32_t i) const;
  void SetColumnBoxes(int32_t i, const std::vector<SectionBox>& boxes);
  // The column itself (row -1) or the box; none out of range.
  const SectionBoxBase* GetElement(const BoxAddress& a) const;
  SectionBoxBase* GetElement(const BoxAddress& a);
  int32_t GetBoardConfiguration(const BoxAddress& a) const;

  // ---- boxes ----
  void SetBoxCount(int32_t column, int32_t m);
  int32_t GetBoxCount(int32_t column) const;
  int32_t GetShelfCount(int32_t column) const;
  int32_t GetLastBoxIndex(int32_t column) const;
  void RemoveBox(const BoxAddress& a);
  double GetBoxHeight(const BoxAddress& a) const;
  void SetBoxHeight(const BoxAddress& a, double h);
  void SetColumnBoxHeights(int32_t column, double h);

  // ---- fronts ----
  void SetColumnFrontKind(int32_t column, int32_t kind);
  int32_t GetColumnFrontKind(int32_t column) const;
  void SetBoxFrontKind(const BoxAddress& a, int32_t kind);
  int32_t GetFrontKind(const BoxAddress& a) const;
  void LiftBoxFrontToColumn(int32_t boxCount, int32_t column);
  std::vector<int32_t> GetColumnsWithDoors() const;
  std::vector<int32_t> GetColumnsWithDrawers() const;
  std::vector<int32_t> GetAllColumnIndices() const;
  TXStringArray GetHandleSymbolNames() const;

  // ---- materials ----
  double GetColumnPartThickness(int32_t column) const;
  void SetColumnPartMaterial(int32_t column, const Material& m);
  Material GetDoorMaterial() const { return fDoorMaterial; }
  Material GetDrawerMaterial() const { return fDrawerMaterial; }
  Material GetBoxFrontMaterial(const BoxAddress& a) const;
  bool HasConstructionGroup(int32_t group) const override;
  Material GetConstructionGroupMaterial(int32_t group) const override;
  void SetConstructionGroupMaterial(int32_t group, const Material& m) override;

  void MirrorSections();
  // Every edge gap 5 and the middle gap 5, inner joints halved, 1.5 deep.
  void ResetFrontGaps();

  // ---- layout in a corpus space ----
  double GetColumnLeftEdge(int32_t i, const CorpusSpace& s) const;
  double GetColumnRightEdge(int32_t i, const CorpusSpace& s) const;
  double GetColumnAxialLeft(int32_t i) const;
  double GetColumnAxialRight(int32_t i, const CorpusSpace& s) const;
  double GetBoxBottomEdge(const BoxAddress& a, const CorpusSpace& s) const;
  double GetBoxTopEdge(const BoxAddress& a, const CorpusSpace& s) const;
  // The bottom face height of the shelf above box r, and the box's height.
  std::pair<double, double> GetShelfPosition(int32_t column, int32_t shelf, const CorpusSpace& s) const;
  PartShape GetPartitionGeometry(int32_t partition, double depthOffset, double band, const CorpusSpace& s) const;
  PartShape GetShelfGeometry(const BoxAddress& shelf, double depthOffset, double band, const CorpusSpace& s) const;
  double GetInsetSetback(int32_t column) const;
  YDPolygon2D GetColumnOpeningOutline(int32_t i, const CorpusSpace& s) const;
  YDPolygon2D GetBoxOpeningOutline(const BoxAddress& a, const CorpusSpace& s) const;
  YDPolygon2D GetColumnFrontOutline(int32_t i, const CorpusSpace& s) const;
  YDPolygon2D GetBoxFrontOutline(const BoxAddress& a, const CorpusSpace& s, const FurniturePartList& shelves) const;
  // The point comes as (height, horizontal position).
  int32_t FindColumnAt(const YDPoint2D& p, const CorpusSpace& s) const;
  BoxAddress FindBoxAt(const YDPoint2D& p, const CorpusSpace& s) const;
  double GetMaxFrontProjection() const;
  double GetHorizontalFrontGap(const BoxAddress& a) const;

  // ---- parts and fronts ----
  virtual void CreatePartitionParts(const CorpusSpace& s, FurniturePartList& parts);
  void ResetShelfIds();
  void CreateShelfParts(int32_t column, const CorpusSpace& s, FurniturePartList& parts);
  void CreateSectionParts(const CorpusSpace& s, FurniturePartList& parts);
  void CreateSectionPartsWithGhosts(const CorpusSpace& s, FurniturePartList& parts, FurniturePartList& ghosts);
  void CreateShelfPartsWithGhosts(const CorpusSpace& s, FurniturePartList& parts, FurniturePartList& ghosts);
  // One board per shelf of the column, for the front outlines only (nothing
  // is registered).
  void CreateColumnShelfBoards(int32_t column, const CorpusSpace& s, FurniturePartList& boards) const;
  void PrunePartitionIds();
  void PruneShelfIds();
  void PruneFrontIds();
  FrontDescription GetColumnFrontDescription(int32_t column, const CorpusSpace& s) const;
  std::vector<FrontDescription> GetColumnFrontDescriptions(const std::vector<int32_t>& columns,
                                                           const CorpusSpace& s) const;
  FrontDescription GetBoxFrontDescription(const BoxAddress& a, const CorpusSpace& s,
                                          const FurniturePartList& shelves) const;
  FrontDescription GetBoxFrontDescriptionInColumn(const BoxAddress& a, const CorpusSpace& s) const;
  void GetBoxFrontDescriptions(int32_t column, const std::vector<int32_t>& kinds, const CorpusSpace& s,
                               std::vector<FrontDescription>& out) const;
  // The gap of a column or box front, as the record holds it; the default
  // gap out of range.
  FrontGap GetColumnGap(int32_t column) const;
  FrontGap GetBoxGap(const BoxAddress& a) const;
  const SectionColumnList& GetColumns() const { return fColumns; }

  void WriteFields(YDDataObjectStreamer& s) override;
  void ReadFields(YDDataObjectReader& r) override;
  int GetVersion() const override { return 6; }
  void SaveToObject(KDObjectHandle owner) override;
  bool LoadFromObject(KDObjectHandle owner) override;

 private:
  bool InList(int32_t i) const { return fColumns.InList(i); }
  bool Active(int32_t i) const { return fColumns.IsActive(i); }
  double PartThickness(int32_t i) const;
  double ShelfThickness(int32_t c, int32_t r) const;
  double SumWidths(int32_t last) const;
  double SumHeights(int32_t c, int32_t last) const;
  void FillAllowances(FrontDescription& d, int32_t column, const CorpusSpace& s) const;
  // newRecord: the section's record just attached (its markers are all made
  // here, so their materials are attached without looking for old ones).
  void WalkMaterials(KDObjectHandle owner, bool save, KDObjectHandle newRecord = nullptr);

  SectionColumnList fColumns;
  IPartIDRegistry* fRegistry;
  Material fDoorMaterial;
  Material fDrawerMaterial;
};

}  // namespace Shelving
