// What the settings dialog asks before it applies a new size: whether the
// furniture stays buildable with every column and box at least 50 mm, asked
// of a scratch copy of the model so the real one is never touched; the
// selections of columns and vertical corpus elements; regrouping a run of
// boxes of one column into equal boxes.
#pragma once

#include <cstdint>
#include <vector>

#include "BoxAddress.h"
#include "FurnitureModel.h"
#include "Resizers.h"
#include "SectionModel.h"

namespace Shelving {

// ---- the shared minimum ----

double MinimumSize();
bool IsAtLeastMinimum(double x);
bool AreAllAtLeastMinimum(double a, double b, double c);
// Tolerant strict comparisons.
bool LessThan(double a, double b);
bool GreaterThan(double a, double b);

// ---- column selection ----

class ColumnIndexList {
 public:
  void Assign(const ColumnIndexList& other) { fIndices = other.fIndices; }
  // The list as given, repeats and order kept.
  void Assign(const std::vector<int32_t>& indices) { fIndices = indices; }
  ColumnIndexList Copy() const { return *this; }
  bool HasSelection() const { return !fIndices.empty(); }
  bool HasSeveral() const { return fIndices.size() > 1; }
  int32_t Count() const { return int32_t(fIndices.size()); }
  void Clear() { fIndices.clear(); }
  void SelectOnly(int32_t i);
  void Add(int32_t i);
  void Remove(int32_t i);
  bool Contains(int32_t i) const;
  bool IsOnlySelected(int32_t i) const { return fIndices.size() == 1 && Contains(i); }
  // -1 changes nothing; otherwise i is removed or added and the other
  // selection is emptied.
  void Toggle(int32_t i, ColumnIndexList& other);
  // The largest index; 0 when there is none at or above 0.
  int32_t MaxIndex() const;
  // After column i was deleted.
  void ShiftDownAbove(int32_t i);
  bool AnyAtOrAbove(int32_t n) const;
  void ClearIfAnyAtOrAbove(int32_t n);
  const std::vector<int32_t>& Indices() const { return fIndices; }

 private:
  std::vector<int32_t> fIndices;
};

class ColumnSelectionModel {
 public:
  virtual ~ColumnSelectionModel() = default;
  ColumnIndexList& Selection() { return fSelection; }
  const ColumnIndexList& Selection() const { return fSelection; }

 protected:
  ColumnIndexList fSelection;
};

// The vertical corpus elements: 0 the left side, 1 to n - 1 the partitions
// (partition i between columns i - 1 and i), n the right side.
class CorpusElementSelectionModel : public ColumnSelectionModel {
 public:
  CorpusElementSelectionModel& operator=(const CorpusElementSelectionModel& other);
  bool ContainsElement(int32_t index) const { return fSelection.Contains(index); }
  bool IsLeftSideSelected() const { return ContainsElement(0); }
  bool HasPartitionSelected(int32_t columns) const;
};

// A stored member of the column family without data of its own.
inline constexpr uint32_t kColumnDataObjectTag = FourCC("RJCO");
class ColumnDataObject : public YDNamedDataObject {
 public:
  ColumnDataObject() : YDNamedDataObject(kColumnDataObjectTag) {}
  void WriteFields(YDDataObjectStreamer&) override {}
  void ReadFields(YDDataObjectReader&) override {}
};

// ---- validators on a scratch copy ----

class CorpusValidator {
 public:
  virtual ~CorpusValidator() = default;
};

// The four checks answer false here; a validator replaces them. ValidateAll
// asks them in the order one, four, two, three, stopping at the first that
// fails. Each validator answers the numbered checks with its named ones
// (IsWithinLimits, MatchesSingleBox or MatchesSingleColumn, FitsInFurniture,
// RestCanAdapt, in that order of asking), and its Validate is ValidateAll.
class FurnitureValidatorBase : public CorpusValidator {
 public:
  explicit FurnitureValidatorBase(const FurnitureModel& model) : fScratch(model) {}
  FurnitureModelForValidation& Scratch() { return fScratch; }
  virtual bool CheckOne(double) { return false; }
  virtual bool CheckTwo(double) { return false; }
  virtual bool CheckThree(double) { return false; }
  virtual bool CheckFour(double) { return false; }
  bool ValidateAll(double x) { return CheckOne(x) && CheckFour(x) && CheckTwo(x) && CheckThree(x); }

 protected:
  FurnitureModelForValidation fScratch;
};

// A new height for the selected boxes of one column. Each validator answers
// one question: its checks change the copy.
class BoxHeightValidator : public FurnitureValidatorBase {
 public:
  BoxHeightValidator(const FurnitureModel& model, const BoxAddresses* selection)
      : FurnitureValidatorBase(model), fSelection(selection) {}
  bool CheckOne(double x) override { return IsWithinLimits(x); }
  bool CheckTwo(double x) override { return FitsInFurniture(x); }
  bool CheckThree(double x) override { return RestCanAdapt(x); }
  bool CheckFour(double x) override { return MatchesSingleBox(x); }
  bool IsWithinLimits(double x);
  bool FitsInFurniture(double x);
  // The other boxes of the column absorb the difference; every box of every
  // column must stay between 50 and the total height. False without a
  // selection.
  bool RestCanAdapt(double x);
  // A column of one box takes only the total height; true without a
  // selection.
  bool MatchesSingleBox(double x);
  virtual bool Validate(double x) { return ValidateAll(x); }
  bool ValidateUniformHeight(int32_t column, double x);
  void SetFirstSelectedHeight(double x);
  bool AllBoxesWithinLimits();

 private:
  bool HasSelection() const { return fSelection && !fSelection->empty(); }
  const BoxAddresses* fSelection;
};

class ColumnWidthValidator : public FurnitureValidatorBase {
 public:
  ColumnWidthValidator(const FurnitureModel& model, const ColumnIndexList* selection)
      : FurnitureValidatorBase(model), fSelection(selection) {}
  bool CheckOne(double x) override { return IsWithinLimits(x); }
  bool CheckTwo(double x) override { return FitsInFurniture(x); }
  bool CheckThree(double x) override { return RestCanAdapt(x); }
  bool CheckFour(double x) override { return MatchesSingleColumn(x); }
  bool IsWithinLimits(double x);
  bool FitsInFurniture(double x);
  bool RestCanAdapt(double x);
  bool MatchesSingleColumn(double x);
  bool ValidateUniformWidth(double x);
  void SetSelectedWidths(const ColumnIndexList& list, double x);
  virtual bool Validate(double x) { return ValidateAll(x); }

 private:
  int32_t SelectedCount() const { return fSelection ? fSelection->Count() : 0; }
  const ColumnIndexList* fSelection;
};

// Height and thickness checks of the corpus, on a scratch copy.
class CorpusChecks {
 public:
  explicit CorpusChecks(const FurnitureModel& model);
  bool FitsBesidePlinth(double x) const;
  bool FitsBesideScribe(double x) const;
  bool CorpusHeightValid(double total) const;
  double MaxBesidePlinth() const;
  double MaxBesideScribe() const;
  bool FitsAboveBottom(double x) const;
  bool FitsBelowTop(double x) const;
  bool IsSingleColumn() const;
  // The single-column rule for the two sides; true for other elements.
  bool ElementThicknessFits(int32_t index) const;
  // Gives the selected vertical elements boards of thickness x and asks
  // whether every column they border keeps room.
  bool CanApplyThickness(const ColumnIndexList& selection, double x);
  bool CanApplyThicknessToElement(int32_t index, double x);
  // Gives the shelves above the listed boxes of a column boards of
  // thickness x and asks whether the boxes on both sides of each keep room.
  bool CanApplyMaterialToShelves(int32_t column, const std::vector<int32_t>& rows, double x);
  bool CanApplyMaterialToShelf(int32_t column, int32_t row, double x);
  FurnitureModelForValidation& Scratch() { return fScratch; }

 private:
  int32_t ColumnCount() const;
  FurnitureModelForValidation fScratch;
};

// A new total height or width, the boxes or columns following it.
class CorpusHeightChanger {
 public:
  explicit CorpusHeightChanger(FurnitureModel& model) : fModel(model), fBoxes(model) {}
  void SetHeight(double h);
  void FitAllColumns();

 private:
  FurnitureModel& fModel;
  BoxesResizer fBoxes;
};

class CorpusWidthChanger {
 public:
  explicit CorpusWidthChanger(FurnitureModel& model) : fModel(model), fColumns(model) {}
  void SetWidth(double w);

 private:
  FurnitureModel& fModel;
  ColumnsResizer fColumns;
};

// ---- counts ----

// Whether a new number of columns leaves each at least 50 wide.
class MinimumColumnWidthCheck {
 public:
  explicit MinimumColumnWidthCheck(const FurnitureModel& model) : fModel(model) {}
  bool IsValid(int32_t count) const;

 private:
  const FurnitureModel& fModel;
};

// Whether a new number of rows leaves each at least 50 high: rows of the
// selected run of boxes, or of the whole corpus height without a selection.
class MinimumRowHeightCheck {
 public:
  MinimumRowHeightCheck(const FurnitureModel& model, const BoxAddresses* selection)
      : fModel(model), fSelection(selection) {}
  bool IsValid(int32_t count) const;

 private:
  const FurnitureModel& fModel;
  const BoxAddresses* fSelection;
};

// ---- regrouping ----

// One column's boxes as copies, with the selected rows, in which a run of
// boxes is replaced by equal ones.
class ColumnBoxList {
 public:
  void LoadSelection(const FurnitureModel& model, const BoxAddresses& selection);
  // The run from the first to the last selected row (unselected boxes
  // between them included) becomes count default boxes of equal height. A
  // count below 1 is refused: the source comes back unchanged.
  static ColumnBoxList Regroup(const ColumnBoxList& source, int32_t count);
  void StoreSelection(FurnitureModel& model, BoxAddresses& selection) const;
  void StoreColumn(FurnitureModel& model, int32_t column) const;
  double SelectedHeightSum() const;
  int32_t FirstSelectedRow() const;
  int32_t LastSelectedRow() const;
  int32_t BoxCount() const { return int32_t(fBoxes.size()); }
  std::vector<SectionBox>& Boxes() { return fBoxes; }
  const std::vector<SectionBox>& Boxes() const { return fBoxes; }
  std::vector<int32_t>& SelectedRows() { return fSelectedRows; }
  const std::vector<int32_t>& SelectedRows() const { return fSelectedRows; }

 private:
  std::vector<SectionBox> fBoxes;
  std::vector<int32_t> fSelectedRows;
};

}  // namespace Shelving
