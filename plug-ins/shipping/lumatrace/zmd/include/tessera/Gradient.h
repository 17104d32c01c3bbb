// Gradient (custom value 1000481): a colour ramp of knots, with an optional
// alpha ramp; and the unit-scale value (200000275).
#pragma once

#include <cstdint>

#include "tessera/BaseContainer.h"
#include "tessera/Math.h"

namespace Tessera {

class GeData;
class HyperFile;
class ParamPath;

struct GradientKnot {
  Vector colour{1, 1, 1};
  double brightness = 1.0;
  double position = 0.0;
  double bias = 0.5;
  int32_t index = 0;
  int32_t interpolation = 2;
};

class GradientData {
 public:
  static constexpr int32_t kTypeId = 1000481;

  GradientData() = default;
  GradientData(const GradientData&) = delete;
  GradientData& operator=(const GradientData&) = delete;
  ~GradientData();

  static GradientData* Alloc();
  static void Free(GradientData*& g);
  int32_t GetTypeId() const { return kTypeId; }

  void FlushKnots() { count_ = 0; }
  int32_t GetKnotCount() const { return static_cast<int32_t>(count_); }
  int32_t InsertKnot(const GradientKnot& knot);
  bool RemoveKnot(int32_t position);
  GradientKnot GetKnot(int32_t position) const;
  bool SetKnot(int32_t position, const GradientKnot& knot);

  bool PrepareEvaluation();
  void ReleaseEvaluation() {}
  int32_t GetPreparedKnotCount() const { return static_cast<int32_t>(preparedCount_); }
  const GradientKnot* GetPreparedKnot(int32_t position) const;
  Vector EvaluateGradient(double position) const;
  double GetMaximum() const { return maximum_; }

  GradientData* GetAlphaGradient() const { return alphaMode_ ? nullptr : alpha_; }
  GradientData* CreateAlphaGradient();
  void ToAlphaGradient();
  bool IsAlphaMode() const { return alphaMode_ != 0; }
  bool RepeatKnots();
  bool ApplyKnotIndices();
  // CRC-32 over the knots of this ramp and then of its alpha ramp.
  uint32_t GetChecksum() const;

  bool GetParameter(int32_t id, GeData* out) const;
  bool SetParameter(int32_t id, const GeData& value);
  // Single knot values by description id: level 0 names knot and component.
  bool GetDescParameter(const ParamPath& id, GeData* out, int32_t* flags) const;
  bool SetDescParameter(const ParamPath& id, const GeData& value, int32_t* flags);

  bool CopyFrom(const GradientData* source);
  static int32_t Compare(const GradientData* a, const GradientData* b);
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf, int32_t level);

  BaseContainer ToContainer() const;
  bool FromContainer(const BaseContainer& knots, int32_t defaultInterpolation);
  bool IsOldFile() const { return oldFile_ != 0; }
  bool UsesExponential() const { return usesExp_ != 0; }

 private:
  // The knot a description id names (its owner is this ramp or the alpha
  // ramp) and the component it addresses.
  GradientKnot* FindDescKnot(int32_t id, GradientData** owner, int32_t* component);
  bool Reserve(int64_t n, GradientKnot** data, int64_t* capacity) const;
  bool Append(const GradientKnot& k);

  GradientData* alpha_ = nullptr;
  GradientKnot* knots_ = nullptr;
  int64_t count_ = 0;
  int64_t capacity_ = 0;
  GradientKnot* prepared_ = nullptr;
  int64_t preparedCount_ = 0;
  int64_t preparedCapacity_ = 0;
  uint8_t alphaMode_ = 0;
  double maximum_ = 1.0;
  uint8_t oldFile_ = 0;
  uint8_t usesExp_ = 0;
};

// The grey value of a colour (the value component of its HSV form).
double GreyValue(const Vector& c);

struct UnitScaleData {
  static constexpr int32_t kTypeId = 200000275;
  double scale = 1.0;
  int32_t unit = 3;

  static UnitScaleData* Alloc();
  static void Free(UnitScaleData*& u);
  bool Get(double* s, int32_t* u) const {
    *s = scale;
    *u = unit;
    return true;
  }
  bool Set(double s, int32_t u) {
    scale = s;
    unit = u;
    return true;
  }
  // Identity only: a shortcut before comparing or converting values.
  static bool IsSame(const UnitScaleData* a, const UnitScaleData* b) { return a == b; }
  static bool Differs(const UnitScaleData* a, const UnitScaleData* b) { return a != b; }
};

}  // namespace Tessera
