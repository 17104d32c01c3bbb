// Spline value (custom value 1009060): a function curve y = f(x) over an
// edit range, made of knots with tangents; its evaluation, knot insertion,
// presets and edits.
#pragma once

#include <cstdint>

#include "tessera/Math.h"
#include "tessera/String.h"

namespace Tessera {

class GeData;
class HyperFile;
class ParamPath;

namespace SplineIds {
constexpr int32_t kTypeId = 1009060;
constexpr int32_t kStoredLevel = 9;
// Knot flag bits, all below bit 16, because GetId reads the upper half of the same word as the
// knot's id. A new flag at 0x10000 or above would change the id instead.
constexpr uint32_t kBroken = 0x10;
constexpr uint32_t kLockX = 0x20;
constexpr uint32_t kLockY = 0x40;
constexpr uint32_t kLockTangentA = 0x80;
constexpr uint32_t kLockTangentB = 0x100;
constexpr uint32_t kSplitTangents = 0x200;
// Bit 16 lies outside the stored flag bits: or-ed into the flags word of a knot with id 0, it
// would make GetId answer 1.
constexpr int32_t kInsertSplit = 0x10000;
constexpr int32_t kWeight = 1000;
constexpr int32_t kFirstKnotParam = 11000;
// The slope that marks a vertical tangent.
constexpr double kVertical = 1.7976931348623157e308;
}  // namespace SplineIds

struct CustomSplineKnot {
  Vector position{0, 0, 0};
  // Two fields in one word: flag bits in the lower 16, the id in the upper 16. For example
  // 0x00030210 is id 3 with kBroken and kSplitTangents set. Code that replaces the whole word
  // replaces the id too.
  uint32_t flags = 0;
  uint8_t selected = 0;
  Vector left{0, 0, 0};
  Vector right{0, 0, 0};
  int32_t interpolation = 0;

  // The shift is done on the unsigned word, so the id lies in 0 to 65535 and is never negative.
  int32_t GetId() const { return static_cast<int32_t>(flags >> 16); }
  bool operator==(const CustomSplineKnot& o) const;
  bool operator!=(const CustomSplineKnot& o) const { return !(*this == o); }
  static void SetTangentsFromSlope(CustomSplineKnot* knot, int32_t interpolation, double slope, int32_t n, double xa,
                                   double xb, double ya, double yb);
};

double SolveBezierParameter(double x, double x0, double x1, double p, double q);
double SolveCubicByBisection(double a, double b, double c, double d);
// Matches the signature of the compare function that CShellSort::Sort takes, so it can be passed
// there directly.
int32_t CompareKnotX(const CustomSplineKnot& a, const CustomSplineKnot& b);

// A Shell sort over knots with the gaps 1, 4, 13, 40, ...
class CShellSort {
 public:
  virtual ~CShellSort() = default;
  // A Shell sort is not stable: knots that compare equal may leave in another order than they came
  // in, so nothing may depend on the earlier order of knots that share a position.
  void Sort(CustomSplineKnot* knots, int32_t (*compare)(const CustomSplineKnot&, const CustomSplineKnot&),
            int64_t count) const;
};

// Owns its knot array and gives it up in the destructor through ReleaseKnots. Callers reach knots
// by index; KnotAt answers null outside the range.
class SplineValue {
 public:
  SplineValue();
  ~SplineValue() { ReleaseKnots(); }
  // Copying is deleted because a member-wise copy would leave two values releasing the same knot
  // array. CopyFrom and CopyTo are the ways to duplicate a value.
  SplineValue(const SplineValue&) = delete;
  SplineValue& operator=(const SplineValue&) = delete;

  static SplineValue* Alloc();
  static void Free(SplineValue*& v);
  static int32_t Compare(const SplineValue* a, const SplineValue* b);
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf, int32_t level);
  void CopyFrom(const SplineValue& s);
  bool CopyTo(SplineValue* dest) const;

  int32_t KnotCount() const { return static_cast<int32_t>(count_); }
  // The pointer leads into the array itself, not to a copy, so writes change the curve at once.
  // Fetch it again after a call that adds, removes or reorders knots, since the slot may then hold
  // another knot or have moved.
  CustomSplineKnot* KnotAt(int32_t index) const { return index >= 0 && index < count_ ? &knots_[index] : nullptr; }
  bool ReplaceKnot(int32_t index, const CustomSplineKnot& knot);
  bool RemoveKnot(int32_t index);
  int32_t CountSelectedKnots() const;
  void SelectAllKnots();
  void ReleaseKnots();
  bool SetKnotFlags(int32_t index, uint32_t flags);
  void SwapKnots(int32_t i, int32_t j);
  int32_t NextKnotId() const;
  // Takes all x arguments before the y ones, whereas range2 keeps both minimums before both
  // maximums. Copying values across in plain order would exchange the x maximum and the y minimum.
  void SetEditRange(double xMin, double xMax, double xStep, double yMin, double yMax, double yStep);
  bool GetEditRange(double* xMin, double* xMax, double* xStep, double* yMin, double* yMax, double* yStep) const;
  bool GetKnotParameter(const ParamPath& path, GeData* out, int32_t* flags) const;
  bool SetKnotParameter(const ParamPath& path, const GeData& value, int32_t* flags);

  Vector Evaluate(double x, bool slope) const;
  Vector EvaluateCubic(double x, bool slope) const;
  int32_t InsertKnotAt(double x, double y, int32_t flags);
  bool SplitTangents(CustomSplineKnot* knot, int32_t before, int32_t after, double y);
  void SortKnotsByX(int32_t* index);

  bool ResetKnots(int32_t count);
  bool MakeLinear(int32_t count);
  bool MakeLinearSegments(int32_t count);
  bool MakeSquare(int32_t count);
  bool MakeCube(int32_t count);
  bool MakeRoot(int32_t count);
  bool MakeInverseSquare(int32_t count);
  bool MakeSine(int32_t count);
  bool MakeBounce(int32_t count);
  void MirrorHorizontally();
  void MirrorVertically();
  void FlattenToTop();
  void FlattenToBottom();
  bool ZeroTangentComponent(bool yComponent, bool all);
  bool SetTangentMode(int32_t mode, bool all);

  double weight = 1.0;
  double xMin = 0, yMin = 0, xMax = 1.0, yMax = 1.0;
  double xStep = 0.1, yStep = 0.1;
  double range2[4] = {0, 0, 1.0, 1.0};  // x-min, y-min, x-max, y-max
  bool options[3] = {false, false, false};
  int32_t rangeSet = 0;
  String formula;
  bool cubicMode = false;
  bool extraFlag = false;

 private:
  bool Resize(int64_t n);
  bool InsertAt(int64_t index, const CustomSplineKnot& k);
  bool Preset(int32_t count, int32_t kind);
  bool Chosen(const CustomSplineKnot& k, bool all) const;

  // With no knots the pointer is null and count_ is 0, so the bounds check in KnotAt fails for
  // each index before the pointer is used. Code that changes the array must keep count_ within
  // capacity_.
  CustomSplineKnot* knots_ = nullptr;
  int64_t count_ = 0;
  int64_t capacity_ = 0;
};

// The presets and edits as plain functions on a spline value, for callers
// that hold the value by pointer; a null value answers false.
bool ResetKnots(SplineValue* spline, int32_t count);
bool MakeLinear(SplineValue* spline, int32_t count);
bool MakeLinearSegments(SplineValue* spline, int32_t count);
bool MakeSquare(SplineValue* spline, int32_t count);
bool MakeCube(SplineValue* spline, int32_t count);
bool MakeRoot(SplineValue* spline, int32_t count);
bool MakeInverseSquare(SplineValue* spline, int32_t count);
bool MakeSine(SplineValue* spline, int32_t count);
bool MakeBounce(SplineValue* spline, int32_t count);
// The two mirror and two flatten functions return nothing, so unlike the presets they cannot tell
// a caller that the value was null.
void MirrorHorizontally(SplineValue* spline);
void MirrorVertically(SplineValue* spline);
void FlattenToTop(SplineValue* spline);
void FlattenToBottom(SplineValue* spline);
bool ZeroTangentComponent(SplineValue* spline, bool yComponent, bool all);
bool SetTangentMode(SplineValue* spline, int32_t mode, bool all);

}  // namespace Tessera
