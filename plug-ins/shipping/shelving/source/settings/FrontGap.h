// The clearances of a door or drawer front: left, right, top and bottom
// joints to its opening, the joint between two leaves or drawers, and the
// front's distance from the carcass. -999 marks a field on which the picked
// fronts of a multi-selection disagree (compared exactly).
#pragma once

#include "DataObject.h"

namespace Shelving {

inline constexpr double kUndefinedGap = -999.0;

// The opening a front must fit.
struct FrontSize {
  double width = 0;
  double height = 0;
};

class FrontGap {
 public:
  FrontGap() = default;
  FrontGap(double gap, double distance)
      : fLeft(gap), fRight(gap), fTop(gap), fBottom(gap), fBetween(gap), fDistance(distance) {}
  FrontGap(double left, double right, double top, double bottom, double between, double distance)
      : fLeft(left), fRight(right), fTop(top), fBottom(bottom), fBetween(between), fDistance(distance) {}
  FrontGap(const FrontGap&) = default;
  FrontGap& operator=(const FrontGap&) = default;
  virtual ~FrontGap() = default;
  static FrontGap Undefined() { return FrontGap(kUndefinedGap, kUndefinedGap); }

  double Left() const { return fLeft; }
  double Right() const { return fRight; }
  double Top() const { return fTop; }
  double Bottom() const { return fBottom; }
  double Between() const { return fBetween; }
  double FrontDistance() const { return fDistance; }
  void SetLeft(double v) { fLeft = v; }
  void SetRight(double v) { fRight = v; }
  void SetTop(double v) { fTop = v; }
  void SetBottom(double v) { fBottom = v; }
  void SetBetween(double v) { fBetween = v; }
  void SetFrontDistance(double v) { fDistance = v; }

  void MarkDifferences(const FrontGap& other);
  void FillUndefined(const FrontGap& other);
  bool NearlyEquals(const FrontGap& other) const;
  void SwapLeftRight();
  double TopPlusBottom() const { return fTop + fBottom; }
  // An inner edge of a row of n pieces gets half of value: the first of the
  // two edges unless the piece is the first, the second unless it is the last.
  virtual void SplitBetweenGap(double& first, double& second, double value, uint32_t index, uint32_t count);
  void SplitBetweenGapSideBySide(double value, uint32_t index, uint32_t count) {
    SplitBetweenGap(fLeft, fRight, value, index, count);
  }
  void SplitBetweenGapStacked(double value, uint32_t index, uint32_t count) {
    SplitBetweenGap(fBottom, fTop, value, index, count);
  }
  void Write(YDDataObjectStreamer& s) const;
  void Read(YDDataObjectReader& r);
  // Every piece keeps at least 50 mm; the between gap counts once.
  bool FitsInto(const FrontSize& size, int32_t frontKind) const;
  bool operator==(const FrontGap& o) const;

 private:
  double fLeft = 3.0;
  double fRight = 3.0;
  double fTop = 3.0;
  double fBottom = 3.0;
  double fBetween = 3.0;
  double fDistance = 1.5;
};

// The first gap when it fits, else the second.
FrontGap ChooseFittingGap(const FrontGap& first, const FrontGap& second, const FrontSize& size, int32_t kind);

// What the front gap dialog edits.
class FrontGapDialogModel : public FrontGap {
 public:
  FrontGapDialogModel(const FrontGap& gap, int32_t distanceReference, bool severalPieces)
      : FrontGap(gap), fSeveralPieces(severalPieces), fDistanceReference(distanceReference) {}
  bool HasSeveralPieces() const { return fSeveralPieces; }
  int32_t GetDistanceReference() const { return fDistanceReference; }

 private:
  bool fSeveralPieces;
  int32_t fDistanceReference;
};

}  // namespace Shelving
