// A rectangle that may be turned in the plane, kept by its four corners, and
// the routines to build, transform, unite and measure it.
#pragma once

#include "HostTypes.h"

namespace YDFC::Math {

// Corners top-left p0, top-right p1, bottom-left p2, bottom-right p3 (not a
// cyclic order). All eight numbers 1e100 mean unset.
struct HostBox2D {
  WorldPt p0;
  WorldPt p1;
  WorldPt p2;
  WorldPt p3;
};
static_assert(sizeof(HostBox2D) == 64);
// The corner box as the geometry kit names it.
using HostCornerBox = HostBox2D;

// The WorldRect that every union with a point turns into that point.
WorldRect EmptyWorldRect();
// bottom > top or left > right.
bool IsWorldRectInverted(const WorldRect& r);
// Both coordinates equal by the FineEqual rule.
bool WorldPtNearlyEqual(const WorldPt& a, const WorldPt& b);

void HostBoxSetUnset(HostBox2D& box);
bool HostBoxIsUnset(const HostBox2D& box);
bool HostBoxIsPoint(const HostBox2D& box);
// An inverted rectangle gives an unset box.
void HostBoxFromWorldRect(HostBox2D& out, const WorldRect& rect);
// Each corner through the plane part of the matrix; an inverted rectangle
// leaves out unchanged.
void HostBoxFromRectAndMatrix(const TransformMatrix& m, const WorldRect& rect, HostBox2D& out);
// The box with diagonal a (bottom-left) to b (top-right) along the matrix's
// plane axes.
void HostBoxFromDiagonal(HostBox2D& out, const WorldPt& a, const WorldPt& b, const TransformMatrix& m);
// True (and the empty rectangle) for an unset box.
bool HostBoxGetBounds(const HostBox2D& box, WorldRect& out);
// True when the box is unset and was left alone.
bool HostBoxTransform(HostBox2D& box, const TransformMatrix& m);
bool HostBoxInverseTransform(HostBox2D& box, const TransformMatrix& m);
void HostBoxOffset(HostBox2D& box, const WorldPt& v);
// About the origin.
void HostBoxScale(HostBox2D& box, double factor);
bool HostBoxIsMirrored(const HostBox2D& box);
// The box aligned with a that holds both.
void HostBoxUnion(const HostBox2D& a, HostBox2D& out, const HostBox2D& b);
void HostBoxUniteWith(HostBox2D& box, const HostBox2D& other);
// Grows by a along the p2-to-p0 side and by b along the p2-to-p3 side.
void HostBoxInflate(HostBox2D& box, double a, double b);

}  // namespace YDFC::Math
