// Redistribution of sizes over a row of elements (the columns across the
// width, the boxes of one column up the corpus height): the elements that
// are not kept absorb the difference, from the last one down, and elements
// that would vanish are removed.
#pragma once

#include <cstdint>
#include <vector>

namespace Shelving {

class FurnitureModel;
class SectionModel;

// The resizing shared by the boxes and the columns resizers.
class ElementResizer {
 public:
  explicit ElementResizer(FurnitureModel& model) : fModel(model) {}
  virtual ~ElementResizer() = default;

  // Every element the same size; the total follows.
  virtual void ResizeUniformly(double size);
  virtual double ElementSize(int32_t index) const = 0;
  // The element's size before the change comes along for resizers that
  // move what hangs on the element with it.
  virtual void SetElementSize(int32_t index, double size, double oldSize) = 0;
  virtual double OccupiedSize() const = 0;
  virtual double TargetSize() const = 0;
  virtual void RemoveElements(std::vector<int32_t> indices) = 0;
  virtual int32_t ElementCount() const = 0;
  // The count less one; 0 when there is none or one element.
  virtual int32_t LastElementIndex() const = 0;
  virtual void RemoveElement(int32_t index) = 0;
  virtual void SetTotalSize(double size) = 0;
  virtual void SetAllElementSizes(double size) = 0;

  // The elements before the kept ones, from the last down, absorb the
  // difference between the target and the occupied size.
  void Fit(const std::vector<int32_t>& kept);
  // Fits with nothing kept; a last element under the minimum size is
  // removed (when it is not the only one) and the rest fitted once more.
  void Fit();
  // The indexes the last fit removed, highest first.
  std::vector<int32_t> RemovedElements() const { return fRemoved; }

 protected:
  SectionModel* Section() const;
  FurnitureModel& fModel;
  std::vector<int32_t> fRemoved;
};

class ColumnsResizer : public ElementResizer {
 public:
  using ElementResizer::ElementResizer;
  double ElementSize(int32_t index) const override;
  void SetElementSize(int32_t index, double size, double oldSize) override;
  double OccupiedSize() const override;
  double TargetSize() const override;
  void RemoveElements(std::vector<int32_t> indices) override;
  int32_t ElementCount() const override;
  int32_t LastElementIndex() const override;
  void RemoveElement(int32_t index) override;
  void SetTotalSize(double size) override;
  void SetAllElementSizes(double size) override;
};

class BoxesResizer : public ElementResizer {
 public:
  using ElementResizer::ElementResizer;
  // Every box of the column the same height; the other columns follow the
  // new corpus height.
  void ResizeUniformly(double size) override;
  double ElementSize(int32_t index) const override;
  void SetElementSize(int32_t index, double size, double oldSize) override;
  double OccupiedSize() const override;
  double TargetSize() const override;
  void RemoveElements(std::vector<int32_t> indices) override;
  int32_t ElementCount() const override;
  int32_t LastElementIndex() const override;
  void RemoveElement(int32_t index) override;
  void SetTotalSize(double size) override;
  void SetAllElementSizes(double size) override;
  void SetColumn(int32_t column) { fColumn = column; }
  int32_t GetColumn() const { return fColumn; }
  void FitColumn(int32_t column);

 private:
  int32_t fColumn = 0;
};

// Every column's boxes fitted to the corpus again (after its inner height
// changed: a plinth or a scribe switched, or made higher or lower).
void FitBoxesOfEveryColumn(FurnitureModel& model);

}  // namespace Shelving
