// The coverage the outlet tool defines by clicks: an arc (centre, radius,
// start direction, sweep) or a rectangular strip (origin, width direction,
// width and length). The first click is the centre or origin, the second
// fixes the radius and start direction (a strip's width), the third the sweep
// (a strip's length); the cursor stands in for the next click while the
// user moves it. Values typed into a data bar win over drawn ones; drawn
// values snap to what the nozzle's catalogue offers. From the result follow
// how a new outlet is turned and how far it sits back along its spray.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Irrigation::Extensions {

// Snapping of drawn values to catalogue values; an empty function keeps the
// value as drawn.
struct SCoverageSnap {
  std::function<double(double)> radius;
  std::function<double(double)> sweep;   // takes and answers the size of the sweep
  std::function<double(double)> width;   // the full width
  std::function<double(double)> length;  // the size of the full length
};

// Strip patterns as the outlet stores them: 0 an arc.
enum EStripPattern : int32_t {
  kPatternArc = 0,
  kStripLeft = 1,
  kStripRight = 2,
  kStripSide = 3,
  kStripCenter = 4,
  kStripEnd = 5,
};

class COutletCoverage {
 public:
  // A full circle of the radius at the origin, the strip direction (1, 0),
  // no typed value; the pattern stays.
  void Reset(double radius);
  void SetPattern(int32_t pattern) { fPattern = pattern >= kStripLeft && pattern <= kStripEnd ? pattern : kPatternArc; }
  int32_t GetPattern() const { return fPattern; }
  bool IsStrip() const { return fPattern != kPatternArc; }

  // A manual arc from up to three points; defaultRadius stands in while no
  // radius is known.
  void DefineArc(const std::vector<YDFC::Math::YDPoint2D>& points, double defaultRadius, const SCoverageSnap& snap);
  // A catalogue arc of a fixed sweep: the second point gives the bisector
  // and the radius.
  void DefineFixedArc(const std::vector<YDFC::Math::YDPoint2D>& points, double sweep, double defaultRadius,
                      const SCoverageSnap& snap);
  // A strip of the current pattern from up to three points.
  void DefineStrip(const std::vector<YDFC::Math::YDPoint2D>& points, const SCoverageSnap& snap);

  // Typed values (document millimetres and degrees).
  std::optional<double> typedRadius, typedStart, typedSweep, typedWidth, typedLength;

  // The defined coverage, in drawing coordinates.
  YDFC::Math::YDPoint2D centre;             // an arc's centre, a strip's origin
  double radius = 0;
  double start = 0;                         // degrees
  double sweep = 360;                       // degrees; negative runs clockwise
  YDFC::Math::YDPoint2D direction{1, 0};    // a strip's width direction (unit)
  double width = 0;                         // the full width
  double length = 0;                        // the full length; positive on the right of the direction
  bool farEnd = false;                      // the origin moved to the far end of the width edge

  // The rotation of a new outlet (degrees): strips turn to their direction,
  // arcs to where their counter-clockwise sweep starts.
  double GetRotation() const;
  // The shift of the outlet from the clicked point for the setting
  // "OffsetAlongSprayDirection" t: along the strip's perpendicular, or from
  // the centre towards the arc's middle by t / |sin(sweep / 2)| (none for a
  // sweep of 0 or 360).
  YDFC::Math::YDPoint2D GetSprayOffset(double t) const;
  // The outline of the coverage of an outlet standing at a point in the
  // defined orientation: the strip's rectangle, or the arc's points (the
  // centre first for a sector).
  YDFC::Math::YDPolygon2D GetStripOutline(const YDFC::Math::YDPoint2D& at) const;

 private:
  int32_t fPattern = kPatternArc;
  int32_t fSweepSign = 1;
};

}  // namespace Irrigation::Extensions
