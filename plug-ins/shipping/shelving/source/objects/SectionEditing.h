// What the settings dialog's panes edit the sections with: the pick of the
// front preview (corpus elements, columns, boxes or one horizontal board),
// the resizer that keeps the outer width when selected columns get a new
// width, the fittings that follow moved partitions, shelves and corpus
// boards, the handlers that show and write the construction of one side or
// partition, and the snapshot of the outer measures.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "BoxAddress.h"
#include "CabinetPartFittings.h"
#include "CorpusSpace.h"
#include "FurnitureModel.h"
#include "Resizers.h"
#include "SectionFittings.h"
#include "SizeChecks.h"

namespace Shelving {

// ---- the preview's pick ----

class SectionSelectionModel {
 public:
  void ClearSelection();
  void ClearBoardPick() { fBoard = TopBottomShelfSelection(); }
  void ClearBoxes() { fBoxes.clear(); }
  void SelectCorpusElement(int32_t index);
  // -1 leaves nothing picked.
  void SelectColumn(int32_t index);
  void SelectBox(const BoxAddress& box);
  void SelectBoard(const TopBottomShelfSelection& board);
  // Within the picked boxes' column: added or removed; otherwise the boxes
  // become that one box.
  void ToggleBox(const BoxAddress& box);
  void SetSelectedColumns(const std::vector<int32_t>& columns);

  bool HasBoxSelection() const { return !fBoxes.empty(); }
  bool HasColumnSelection() const { return fColumns.HasSelection(); }
  bool HasCorpusElementSelection() const { return fElements.Selection().HasSelection(); }
  bool HasBoardPick() const { return fBoard.IsValid(); }
  bool IsTopPicked() const { return fBoard.IsTop(); }
  bool IsBottomPicked() const { return fBoard.IsBottom(); }
  bool IsShelfPicked() const { return fBoard.IsShelf(); }
  std::vector<int32_t> GetSelectedColumns() const { return fColumns.Indices(); }
  BoxAddresses GetSelectedBoxes() const { return fBoxes; }
  std::vector<int32_t> GetSelectedCorpusElements() const { return fElements.Selection().Indices(); }
  TopBottomShelfSelection GetBoardPick() const { return fBoard; }
  int32_t GetFirstSelectedColumn() const;
  BoxAddress GetFirstSelectedBox() const;
  // 0 when none is picked.
  int32_t GetHighestCorpusElement() const;
  int32_t GetSelectedColumnCount() const { return fColumns.Count(); }
  int32_t GetSelectedBoxCount() const { return int32_t(fBoxes.size()); }
  bool IsColumnSelected(int32_t index) const { return fColumns.Contains(index); }
  bool IsOnlySelectedColumn(int32_t index) const { return fColumns.IsOnlySelected(index); }
  bool AreBoxesInColumn(int32_t column) const;
  bool HasSeveralCorpusElements() const { return fElements.Selection().HasSeveral(); }
  // One column, consecutive rows; true for none or one box.
  bool AreBoxesContiguous() const;
  bool AreBoxesWithoutFront(const FurnitureModel& model) const;
  // A picked element strictly between 0 and the count.
  bool HasPartitionBelow(int32_t count) const;
  void ClearColumnsFrom(int32_t count);
  // After the box of that row was removed.
  void ShiftBoxesAbove(int32_t row);

  ColumnIndexList& Columns() { return fColumns; }
  BoxAddresses& Boxes() { return fBoxes; }
  CorpusElementSelectionModel& CorpusElements() { return fElements; }
  TopBottomShelfSelection& Board() { return fBoard; }

 private:
  CorpusElementSelectionModel fElements;
  ColumnIndexList fColumns;
  BoxAddresses fBoxes;
  TopBottomShelfSelection fBoard;
};

// ---- resizing around the selected columns ----

class SelectedColumnsResizer : public ColumnsResizer {
 public:
  using ColumnsResizer::ColumnsResizer;
  // The selected columns keep their widths; the others absorb the
  // difference from the last one down, and those that would vanish go.
  void ResizeAroundSelection(const std::vector<int32_t>& selection);
  // The selection after the removals.
  const std::vector<int32_t>& GetAdjustedSelection() const { return fAdjusted; }

 private:
  std::vector<int32_t> fAdjusted;
};

// ---- fittings that follow the boards ----

// The fittings on the right side follow a width change, the top's a
// height change, the back's a depth change.
class CorpusFittings : public CabinetPartFittings {
 public:
  using CabinetPartFittings::CabinetPartFittings;
  void MoveAlongX(const FittingsTransformData& data) override;
  void MoveAlongZ(const FittingsTransformData& data, double, double) override;
  void MoveAlongY(const FittingsTransformData& data, double, double) override;
};

// Element i is column i; its fittings are those of the partition on its
// right, and they move along the width.
class PartitionFittings : public SectionFittings {
 public:
  PartitionFittings(const FurnitureModel& model, FurnitureModel* fittings,
                    std::vector<int32_t> selection = {})
      : SectionFittings(fittings), fFurniture(model), fSelection(std::move(selection)) {}
  void MoveAlongX(const FittingsTransformData& data) override;
  double GetElementSize(int32_t i) const override { return fFurniture.GetColumnWidth(i); }
  bool IsElementSelected(int32_t i) const override;
  bool HasNoSelection() const override { return fSelection.empty(); }
  bool AreAllSelected(int32_t n) const override { return int32_t(fSelection.size()) == n; }
  YDPoint3D GetTranslation(double offset) const override { return {offset, 0, 0}; }
  void SetCurrentElement(int32_t i) override { fCurrent = i; }
  int32_t GetElementCount() const override { return fFurniture.GetColumnCount(); }
  bool IsLastSelected(int32_t n) const override { return IsElementSelected(n - 1); }

  // Every column of the width; when all are selected the right side's
  // fittings move by what the outer width grows.
  void MovePartitionsTo(double width);
  void AddPartitionFittings(double width, int32_t newCount) { ApplyElementCount(width, newCount); }

 private:
  const FurnitureModel& fFurniture;
  int32_t fCurrent = 0;
  std::vector<int32_t> fSelection;
};

// The shelves of one column, moving up and down.
class ShelfFittings : public SectionFittings {
 public:
  ShelfFittings(const FurnitureModel& model, FurnitureModel* fittings, int32_t column,
                const BoxAddresses& selection)
      : SectionFittings(fittings), fFurniture(model), fColumn(column), fSelection(selection) {}
  void MoveAlongZ(const FittingsTransformData& data, double, double) override;
  double GetElementSize(int32_t i) const override { return fFurniture.GetBoxHeight(BoxAddress(fColumn, i)); }
  bool IsElementSelected(int32_t i) const override;
  bool HasNoSelection() const override { return fSelection.empty(); }
  bool AreAllSelected(int32_t n) const override { return int32_t(fSelection.size()) == n; }
  YDPoint3D GetTranslation(double offset) const override { return {0, 0, offset}; }
  void SetCurrentElement(int32_t i) override { fCurrent = i; }
  int32_t GetElementCount() const override { return fFurniture.GetShelfCount(fColumn); }
  bool IsLastSelected(int32_t n) const override { return IsElementSelected(n - 1); }

  // When every shelf of the column is selected, the top's fittings move by
  // what the shelves' run grows.
  void MoveShelvesTo(double distance);
  // Only without a selection.
  void AddShelfFittings(double distance, int32_t newCount);

 private:
  const FurnitureModel& fFurniture;
  int32_t fColumn;
  int32_t fCurrent = 0;
  BoxAddresses fSelection;
};

// ---- side configurations ----

// The part pane's view as the handlers need it: its pull-down.
class IConstructionChoiceView {
 public:
  virtual ~IConstructionChoiceView() = default;
  virtual void SelectChoice(int32_t index) = 0;
};

class SideConfigurationHandler {
 public:
  SideConfigurationHandler() = default;
  SideConfigurationHandler(IConstructionChoiceView* view, FurnitureModel* model, const int32_t& displayIndex,
                           const int32_t& configuration, const int32_t& element = 0)
      : fView(view), fModel(model), fDisplayIndex(displayIndex), fConfiguration(configuration), fElement(element) {}
  virtual ~SideConfigurationHandler() = default;
  virtual void ShowChoice() = 0;
  virtual void ApplyKind() = 0;
  virtual int32_t GetKind() = 0;

 protected:
  void Show() {
    if (fView) fView->SelectChoice(fDisplayIndex);
  }
  IConstructionChoiceView* fView = nullptr;
  FurnitureModel* fModel = nullptr;
  int32_t fDisplayIndex = 0;
  int32_t fConfiguration = 0;
  int32_t fElement = 0;
};

class LeftCorpusSideHandler : public SideConfigurationHandler {
 public:
  using SideConfigurationHandler::SideConfigurationHandler;
  void ShowChoice() override { Show(); }
  void ApplyKind() override;
  int32_t GetKind() override;
};
class RightCorpusSideHandler : public SideConfigurationHandler {
 public:
  using SideConfigurationHandler::SideConfigurationHandler;
  void ShowChoice() override { Show(); }
  void ApplyKind() override;
  int32_t GetKind() override;
};
class PartitionHandler : public SideConfigurationHandler {
 public:
  using SideConfigurationHandler::SideConfigurationHandler;
  void ShowChoice() override { Show(); }
  void ApplyKind() override;
  int32_t GetKind() override;
};
class NoneCorpusSideHandler : public SideConfigurationHandler {
 public:
  void ShowChoice() override {}
  void ApplyKind() override {}
  int32_t GetKind() override { return 0; }
};

// A shelf board's construction, by its box (row -1: the column's own).
int32_t ReadShelfConfiguration(const FurnitureModel& model, const BoxAddress& box);
void StoreShelfConfiguration(FurnitureModel& model, const BoxAddress& box, int32_t configuration);

// ---- the outer measures before and after a change ----

class FurnitureMeasures {
 public:
  FurnitureMeasures() = default;
  explicit FurnitureMeasures(const YDPoint3D& size) : fSize(size) {}
  void Capture(const FurnitureModel& model) {
    *this = FurnitureMeasures();
    Recapture(model);
  }
  void Recapture(const FurnitureModel& model);
  void SizeOf(YDPoint3D& out) const { out = fSize; }
  double GetPlinthHeight() const { return fPlinthHeight; }
  void SetPlinthHeight(double v) { fPlinthHeight = v; }
  double GetPlinthOffset() const { return fPlinthOffset; }
  void SetPlinthOffset(double v) { fPlinthOffset = v; }
  double GetScribeHeight() const { return fScribeHeight; }
  void SetScribeHeight(double v) { fScribeHeight = v; }
  double GetScribeOffset() const { return fScribeOffset; }
  void SetScribeOffset(double v) { fScribeOffset = v; }

 private:
  YDPoint3D fSize{0, 0, 0};
  double fPlinthHeight = 0;
  double fPlinthOffset = 0;
  double fScribeHeight = 0;
  double fScribeOffset = 0;
};

}  // namespace Shelving
