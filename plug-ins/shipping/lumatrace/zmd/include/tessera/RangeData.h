// Two custom values of the typed value: the real-number array (type
// 180000104) and the range value "RANGE" (type 431000178), which divides 0
// to 1 into consecutive ranges by sorted split points and gives each range a
// colour.
#pragma once

#include <cstdint>

#include "tessera/BaseContainer.h"
#include "tessera/DynArray.h"
#include "tessera/GeData.h"
#include "tessera/Math.h"

namespace Tessera {

// Type 180000104: a growable array of 64-bit floats.
using RealArrayData = CDynArray<double>;
inline constexpr int32_t kRealArrayTypeId = 180000104;

class RangeData {
 public:
  static constexpr int32_t kTypeId = 431000178;
  static constexpr const char* kTypeName = "RANGE";
  // The base colour of ranges without colours of their own.
  static Vector DefaultBaseColor() { return Vector(0.35, 0.38, 0.41); }

  // The created state: no knots, one range and one generated colour. False
  // when that colour could not be made.
  bool Init();

  bool SetRangeCount(int32_t count);
  bool AddKnot(double x);
  void RemoveKnot(int32_t index);
  double GetKnot(int32_t index) const { return knots_.Get(index); }
  int32_t GetKnotCount() const { return knots_.GetCount(); }
  int32_t GetRangeCount() const { return knots_.GetCount() + 1; }
  int32_t FindKnot(double x) const;
  int32_t FindRange(double x) const;
  void GetRange(int32_t index, double* start, double* end) const;
  Vector GetRangeColor(int32_t index) const;
  void SetRangeColor(int32_t index, const Vector& color);
  int32_t GetColorCount() const { return colors_.GetCount(); }
  int32_t GetKnotCapacity() const { return knots_.GetCapacity(); }

  bool SetPerRangeColors(bool on);
  bool SetAutoColors(bool on);
  bool IsPerRangeColors() const { return perRangeColors_; }
  bool IsAutoColors() const { return autoColors_; }

  double GetValue() const { return value_; }
  void SetValue(double v) { value_ = v; }
  int64_t GetSelectedRange() const;
  int64_t GetSelectedKnot() const;
  void SelectRange(int64_t i) {
    selectedRange_ = i;
    selectedKnot_ = -1;
  }
  void SelectKnot(int64_t i) {
    selectedKnot_ = i;
    selectedRange_ = -1;
  }
  void Reset(bool keepEmpty);

  // The six value operations.
  bool CopyTo(RangeData* destination) const;
  bool Differs(const RangeData& other) const;
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf, int32_t level);

  // The defaults of the type's parameter description.
  static void FillDescriptionDefaults(BaseContainer* description);

 private:
  void Clear();
  bool Regenerate();

  int64_t selectedRange_ = -1;
  int64_t selectedKnot_ = -1;
  double value_ = 0;
  CDynArray<double> knots_;
  bool perRangeColors_ = true;
  bool autoColors_ = true;
  CDynArray<Vector> colors_;
};

// The real-number array's operations, also used on their own.
RealArrayData* RealArrayCreate();
void RealArrayFree(RealArrayData* array);
void RealArrayFree(RealArrayData** array);
bool RealArrayCopy(const RealArrayData* source, RealArrayData* destination);
bool RealArrayDiffers(const RealArrayData* a, const RealArrayData* b);
bool RealArrayWrite(const RealArrayData* array, HyperFile* hf);
bool RealArrayRead(RealArrayData* array, HyperFile* hf, int32_t level);

}  // namespace Tessera
