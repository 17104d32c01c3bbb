// Plane line questions: where two lines or segments meet, whether segments
// cross, touch or overlap, distances to lines and nearest points. Segment p
// runs p1 -> p2, segment q runs q1 -> q2; the crossing parameter t is on p,
// u on q.
#pragma once

#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPoint2D.h"

namespace YDFC::Math {

// Not parallel (|den| > kEpsilon2D): the crossing and whether it lies on each
// segment; parallel: flags false, pt untouched.
void IntersectLines2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2,
                      YDPoint2D& pt, bool& parallel, bool& onFirst, bool& onSecond);
void IntersectLines2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double& x, double& y, bool& parallel, bool& onFirst, bool& onSecond, double eps);
// As IntersectLines2D, and whether the crossing is at p's start or end.
void IntersectLinesFlags2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           double& x, double& y, bool& parallel, bool& atStart, bool& atEnd, bool& onFirst,
                           bool& onSecond, double eps);
// Parallel by the sine of the angle between the lines; writes nothing for a
// segment shorter than eps.
void IntersectLinesFlagsAngle2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                double y4, double& x, double& y, bool& parallel, bool& atStart, bool& atEnd,
                                bool& onFirst, bool& onSecond, double eps, double angleEps);
// Where line p1-p2 meets line p3-p4. Parallel (withinBoth false, out
// untouched) when the two cross terms differ by less than eps; withinBoth
// when the crossing lies on both segments within eps of their parameters.
void IntersectSegments2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3, const YDPoint2D& p4,
                         bool& withinBoth, bool& parallel, YDPoint2D& out, double eps);
void IntersectLineParams2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           bool& parallel, double& x, double& y, double& t, double& u, double eps);
bool SegmentBoxesOverlap2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           double eps);
bool SegmentBoxesOverlap2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2,
                           double eps);
// A meeting at both starts does not count.
bool SegmentsIntersect2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2,
                         double eps);
bool SegmentsIntersect2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                         double eps);
// flag: parallel, or the crossing at both starts.
bool IntersectSegmentsEps2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2,
                            YDPoint2D& pt, bool& flag, double eps);
bool IntersectSegmentsEps2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                            double& x, double& y, bool& flag, double eps);
// A strict crossing inside both segments.
void SegmentsCrossInterior2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2,
                             bool& crosses, bool& parallel, YDPoint2D& pt, double eps);
// The intersection as a point or a shared stretch (both ends equal for a
// point).
void IntersectSegmentsFull2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2,
                             YDLine2D& overlap, bool& parallel, bool& onFirst, bool& onSecond, double eps,
                             double angleEps);
// 0 for a line shorter than 0.001.
double DistancePointLine2D(double px, double py, double x1, double y1, double x2, double y2);
void ProjectPointOnLine2D(double px, double py, double x1, double y1, double x2, double y2, double& x, double& y);
// The true nearest point of segment a-b and its squared distance.
YDPoint2D ClosestPointOnSegment2D(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b, double& distSquared);
// Out written only when p lies in the segment's box widened by eps; true when
// the nearest point is closer than eps.
bool ClosestPointOnSegmentWithin(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b, YDPoint2D& out,
                                 double eps);
// Kind 2: the ray from a through b; 3: the segment; any other: the line.
bool IsPointNearLine2D(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b, double tol, int kind);

}  // namespace YDFC::Math
