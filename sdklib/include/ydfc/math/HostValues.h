// Rounding, range checks and conversions between the host's integer and real
// point, rectangle and quadrilateral values (the types are in HostTypes.h).
#pragma once

#include <cstdint>

#include "HostTypes.h"

namespace YDFC::Math {

// Half away from zero, with a bias of 0.5000000001 so that values a hair
// below a half round away too.
double RoundHalfAway(double x);
// covering rounds away from zero; the result is limited to the type's range
// and the answer tells whether x itself lies in it.
bool RealToShort(double x, int16_t& out, bool covering);
bool RealToLong(double x, int32_t& out, bool covering);
int16_t AddSaturated16(int16_t a, int16_t b);
int32_t AddWrapped32(int32_t a, int32_t b);

// Coordinate kinds: 0 any value, 1 16-bit, 2 24-bit, 3 32-bit; any other
// kind accepts only 0.
void GetCoordinateRange(int kind, double& largest, double& smallest);
bool IsInCoordinateRange(double x, int kind);
bool IsInCoordinateRange(const WorldPt& p, int kind);
bool IsInCoordinateRange(const RealRect& r, int kind);
bool IsInCoordinateRange(const RealQuad& q, int kind);

// Free forms of the rectangle members, for callers that hold plain values.
void ShortRectSetFromPoints(const ShortPoint& p, const ShortPoint& q, ShortRect& out);
bool ShortRectContains(const ShortPoint& point, const ShortRect& rect);

// Length truncated to an integer.
int32_t ShortPointLength(const ShortPoint& p);
double Vector2Length(double a, double b);
// Both components equal by the FineEqual rule.
bool Vector2NearlyEqual(const WorldPt& a, const WorldPt& b);
// About the centre when one is given, else about the origin.
void ScaleRealPoint(WorldPt& p, double factor, const WorldPt* centre);
// Rounded (or truncated) and limited to 32 bits; true when both fit.
bool ScaleLongPoint(LongPoint& p, double factor, const LongPoint* centre);
bool ScaleLongPointTruncated(LongPoint& p, double factor, const LongPoint* centre);
WorldPt LongPointToWorldPt(const LongPoint& p);
bool WorldPtToShortPoint(const WorldPt& p, ShortPoint& out);
bool WorldPtToLongPoint(const WorldPt& p, LongPoint& out);

void SwapShortPointBytes(ShortPoint& p);
void SwapShortRectBytes(ShortRect& r);
// Reverses the bytes of each of two consecutive doubles.
void SwapRealPointBytes(WorldPt& p);

}  // namespace YDFC::Math
