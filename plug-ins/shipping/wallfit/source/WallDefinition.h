// Wallfit's working copy of a wall while its top or bottom is fitted: its
// path (straight or round), thickness, end heights, peaks and overlaps into
// joined walls, with the path geometry the fitting needs, the peaks, their
// preparation, sorting and pruning, and the wall's own top and bottom faces
// as fitting polygons.
#pragma once

#include <cstdint>
#include <vector>

#include "FitPolygon.h"
#include "YDTypes.h"
#include "ydfc/math/YDLine2D.h"

namespace FitWalls {

using YDFC::Math::YDLine2D;

class WallDefinition;

// The value of secondHeight that marks a peak without a step.
inline constexpr double kNoStep = 1.1754943508222875e-38;

class WallPeak {
 public:
  WallPeak() = default;
  WallPeak(double height, bool keep, bool isWallBreak, int64_t breakIndex);
  virtual ~WallPeak() = default;
  WallPeak(const WallPeak&) = default;
  WallPeak& operator=(const WallPeak&) = default;

  void SetOffsetFromPoint(const YDPoint2D& p, const WallDefinition& def);
  void SetPointFromOffset(double offset, const WallDefinition& def);
  bool HasStep() const { return secondHeight != kNoStep; }

  double offset = 0;
  YDPoint2D point;
  int64_t breakIndex = 0;
  double initialHeight = 0;
  double height = 0;
  bool isArcSample = false;
  bool keep = false;
  bool isWallBreak = false;
  bool removed = true;
  double secondHeight = 0;
  bool secondFirst = false;
};

void SortPeaksByOffset(std::vector<WallPeak>& peaks);

class WallDefinition {
 public:
  WallDefinition() = default;
  explicit WallDefinition(KDObjectHandle h);
  virtual ~WallDefinition() = default;
  WallDefinition(const WallDefinition&) = default;
  WallDefinition& operator=(const WallDefinition&) = default;

  // A definition of plain values (no host wall): a straight wall, or a round
  // one through its centre, radius, start angle and sweep in degrees.
  static WallDefinition Straight(const YDPoint2D& start, const YDPoint2D& end, double thickness,
                                 const double heights[4]);
  static WallDefinition Round(const YDPoint2D& centre, double radius, double startAngle, double sweep,
                              double thickness, const double heights[4], bool roundSideFlag);

  std::vector<WallPeak>& GetTopPeaks() { return topPeaks; }
  std::vector<WallPeak>& GetBottomPeaks() { return bottomPeaks; }
  void AddTopPeak(const WallPeak& p) { topPeaks.push_back(p); }
  void AddBottomPeak(const WallPeak& p) { bottomPeaks.push_back(p); }
  void SortTopPeaks() { SortPeaksByOffset(topPeaks); }
  void SortBottomPeaks() { SortPeaksByOffset(bottomPeaks); }
  void PreparePeaks(bool top, std::vector<WallPeak>& list, double step, double reference,
                    const std::vector<CFitPolygon3D>& polygons);
  void PrepareTopPeaks(double step, double reference, const std::vector<CFitPolygon3D>& polygons) {
    PreparePeaks(true, topPeaks, step, reference, polygons);
  }
  void PrepareBottomPeaks(double step, double reference, const std::vector<CFitPolygon3D>& polygons) {
    PreparePeaks(false, bottomPeaks, step, reference, polygons);
  }
  void SetReferenceLine(int32_t line) { referenceLine = line; }

  double GetLength() const;
  YDPoint2D GetDirectionAt(const YDPoint2D& p) const;
  bool IntersectLine(const YDPoint2D& a, const YDPoint2D& b, YDPoint2D& out) const;
  double GetHighestInitialTop() const;
  double GetLowestInitialTop() const;
  double GetHighestInitialBottom() const;
  double GetLowestInitialBottom() const;
  double GetHighestTopPeak(WallPeak& out) const;

  // The wall's own top and bottom as face quads (built once, then cached).
  unsigned GetTopFaceCount();
  unsigned GetBottomFaceCount();
  const CFitPolygon3D& GetTopFace(unsigned index);
  const CFitPolygon3D& GetBottomFace(unsigned index);

  KDObjectHandle wall = nullptr;
  bool isRound = false;
  bool roundSideFlag = false;
  YDPoint2D start, end;
  double arcStartAngle = 0, arcSweep = 0;
  YDPoint2D centre;
  double radius = 0;
  double thickness = 0;
  double startOverlap = -1, endOverlap = -1;
  bool startOverlapSet = false, endOverlapSet = false;
  bool topStartUnfitted = false, topEndUnfitted = false;
  bool bottomStartUnfitted = false, bottomEndUnfitted = false;
  int32_t appliedReferenceLine = 0;
  double meanHeight = 0;
  double topStartHeight = 0, bottomStartHeight = 0, topEndHeight = 0, bottomEndHeight = 0;
  double initialTopStart = 0, initialBottomStart = 0, initialTopEnd = 0, initialBottomEnd = 0;
  std::vector<WallPeak> topPeaks, bottomPeaks;
  std::vector<YDPoint3D> topProfile, bottomProfile;
  std::vector<CFitPolygon3D> topFaces, bottomFaces;
  int32_t referenceLine = 0;

 private:
  void BuildProfile(bool top);
  void BuildFaces(bool top, unsigned index);
  void AddArcSamples(const YDPoint3D& p, std::vector<YDPoint3D>& profile) const;
};

// Angle helpers of the path geometry.
double CcwAngleDeg(const YDPoint2D& u, const YDPoint2D& v);
bool IsOnArc(const YDPoint2D& p, const YDPoint2D& centre, double radius, double startAngle, double sweep,
             double tolerance);
// The crossings of the infinite line through p1 and p2 with the circle, each
// flagged when it lies on the arc; the count of crossings written (0 to 2).
int IntersectLineCircle(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& c, double r, double startAngle,
                        double sweep, YDPoint2D out[2], bool onArc[2]);
int IntersectSegmentArc(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& c, double r, double startAngle,
                        double sweep, YDPoint2D out[2], bool onArc[2]);

// The wall's profile as read, at an offset (through its wall-break peaks).
double GetInitialTopHeightAt(double x, const WallDefinition& def, bool atPeak);
double GetInitialBottomHeightAt(double x, const WallDefinition& def, bool atPeak);
void PrunePeaks(std::vector<WallPeak>& list, bool top, const WallDefinition& def);

// Where two fitting planes meet, trimmed in plan to each polygon.
struct RidgeLine {
  YDLine2D lineOnFirst;   // the meeting line trimmed to the first polygon
  YDLine2D lineOnSecond;  // and to the second
  uint64_t firstIndex = 0, secondIndex = 0;
};

void BuildRidgeLines(std::vector<RidgeLine>& ridges, const std::vector<CFitPolygon3D>& polygons);
bool ClipLineToPolygon(YDLine2D& line, const CFitPolygon3D& polygon);
double NearestSurfaceHeight(bool top, const YDPoint3D& p, double reference, const std::vector<CFitPolygon3D>& polygons);
void FindPeaks(bool top, double reference, double step, WallDefinition& def,
               const std::vector<CFitPolygon3D>& polygons, const std::vector<RidgeLine>& ridges);

// The surface searches and the heights they give a wall's ends and peaks.
bool FindTopSurfaceHeight(const YDPoint2D& p, double x, const std::vector<CFitPolygon3D>& polygons, double& h,
                          uint64_t& index, bool restricted);
bool FindBottomSurfaceHeight(const YDPoint2D& p, double x, const std::vector<CFitPolygon3D>& polygons, double& h,
                             uint64_t& index, bool restricted);
void FitTopPeakHeights(WallDefinition& def, double x, const std::vector<CFitPolygon3D>& polygons, double tolerance);
void FitBottomHeights(WallDefinition& def, double x, const std::vector<CFitPolygon3D>& polygons, double tolerance,
                      bool keepReference);
bool IsBottomUnfittedUpTo(const WallDefinition& def, const std::vector<WallPeak>& peaks, size_t i);
// The end heights of one side: the search at an end, then the second search
// over its overlap, for the top and the bottom alike.
void FitEndHeights(WallDefinition& def, bool top, double x, const std::vector<CFitPolygon3D>& polygons,
                   bool keepReference);

// The point reached from an end over its overlap e (negative: beyond the end).
YDPoint2D PointOverOverlap(const WallDefinition& def, bool atStart, double e);

// Writing a fitted side into the host wall.
void ApplyProfile(bool top, WallDefinition& def, double heightOffset);
double GetTopStartCorrection(const WallDefinition& def);
double GetTopEndCorrection(const WallDefinition& def);
double GetBottomStartCorrection(const WallDefinition& def);
double GetBottomEndCorrection(const WallDefinition& def);

}  // namespace FitWalls
