/*
 * Merges, compares, splits, stores and fit-tests the clearances of a front. MarkDifferences folds
 * another gap into this one and leaves kUndefinedGap where the two disagree; FillUndefined puts
 * values back into just those fields. Fill before calling FitsInto, which adds the fields up as
 * plain numbers, the marker included.
 */
#include "FrontGap.h"

#include "FrontKinds.h"
#include "Geometry.h"

namespace Shelving {
namespace {
// A marked field stays marked when further gaps are folded in, since -999 differs from every real
// clearance.
void Mark(double& mine, double other) {
  if (mine != other) mine = kUndefinedGap;
}
void Fill(double& mine, double other) {
  if (mine == kUndefinedGap) mine = other;
}
}  // namespace

void FrontGap::MarkDifferences(const FrontGap& o) {
  Mark(fLeft, o.fLeft), Mark(fRight, o.fRight), Mark(fTop, o.fTop), Mark(fBottom, o.fBottom);
  Mark(fBetween, o.fBetween), Mark(fDistance, o.fDistance);
}
void FrontGap::FillUndefined(const FrontGap& o) {
  Fill(fLeft, o.fLeft), Fill(fRight, o.fRight), Fill(fTop, o.fTop), Fill(fBottom, o.fBottom);
  Fill(fBetween, o.fBetween), Fill(fDistance, o.fDistance);
}
bool FrontGap::NearlyEquals(const FrontGap& o) const {
  auto eq = [](double a, double b) { return RJCompare::Equal(a, b, 1e-13); };
  return eq(fLeft, o.fLeft) && eq(fRight, o.fRight) && eq(fTop, o.fTop) && eq(fBottom, o.fBottom) &&
         eq(fBetween, o.fBetween) && eq(fDistance, o.fDistance);
}
bool FrontGap::operator==(const FrontGap& o) const {
  return fLeft == o.fLeft && fRight == o.fRight && fTop == o.fTop && fBottom == o.fBottom &&
         fBetween == o.fBetween && fDistance == o.fDistance;
}
void FrontGap::SwapLeftRight() { std::swap(fLeft, fRight); }

void FrontGap::SplitBetweenGap(double& first, double& second, double value, uint32_t index, uint32_t count) {
  // With value 4 and three pieces, piece 0 gets second = 2, piece 1 gets 2 on both edges and piece
  // 2 gets first = 2. Outer edges keep their values, and testing count > 1 first keeps count - 1
  // from wrapping at 0.
  if (count > 1 && index != 0) first = value / 2;
  if (count > 1 && index < count - 1) second = value / 2;
}

void FrontGap::Write(YDDataObjectStreamer& s) const {
  // Read must take the fields in this same order, as the stream holds bare doubles.
  for (double v : {fLeft, fRight, fTop, fBottom, fBetween, fDistance}) s.WriteDouble(v);
}
void FrontGap::Read(YDDataObjectReader& r) {
  for (double* v : {&fLeft, &fRight, &fTop, &fBottom, &fBetween, &fDistance}) r.ReadDouble(*v);
}

bool FrontGap::FitsInto(const FrontSize& size, int32_t kind) const {
  const int32_t n = GetPieceCount(kind);
  const double extra = n != 1 ? fBetween : 0;
  // A double door with joints of 3 needs a width of at least 3 + 3 + 3 + 2 * 50 = 109 and a height
  // of at least 56.
  if (IsDoorKind(kind))
    return size.height - 50 >= fTop + fBottom && fLeft + fRight + extra <= size.width - n * 50.0;
  if (IsDrawerKind(kind))
    return size.width - 50 >= fLeft + fRight && fTop + fBottom + extra <= size.height - n * 50.0;
  // A kind that is neither door nor drawer has nothing to fit.
  return true;
}

FrontGap ChooseFittingGap(const FrontGap& first, const FrontGap& second, const FrontSize& size, int32_t kind) {
  return first.FitsInto(size, kind) ? first : second;
}

}  // namespace Shelving
