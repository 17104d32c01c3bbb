// A reader of one host arc object: its bounds, start angle and sweep in
// degrees, centre, two radii and handle, read once and never written back.
// Valid only when it was read from an arc. Unlike ArcObjectEditor it leaves
// the arc as it is (a clockwise arc keeps its sweep).
#pragma once

#include "HostTypes.h"

namespace YDFC::Math {

class ArcObjectGeometry {
 public:
  ArcObjectGeometry(CallBackBlock* cb, KDObjectHandle arc);

  bool IsValid() const { return fValid; }
  KDObjectHandle GetHandle() const { return fArc; }
  const WorldRect& GetBounds() const { return fBounds; }
  double GetStartAngle() const { return fStart; }
  double GetSweepAngle() const { return fSweep; }
  const WorldPt& GetCenter() const { return fCenter; }
  double GetRadiusX() const { return fRadiusX; }
  double GetRadiusY() const { return fRadiusY; }

  // A new arc with both radii plus x and the same centre, start and sweep;
  // null when a radius would not be above 0 or the reader is not valid.
  KDObjectHandle OffsetArc(double x) const;
  // |point - centre| - radius: positive outside the arc's circle.
  double SignedDistance(const WorldPt& point) const;

 private:
  CallBackBlock* fCB = nullptr;
  KDObjectHandle fArc = nullptr;
  bool fValid = false;
  WorldRect fBounds{};
  double fStart = 0, fSweep = 0;
  WorldPt fCenter{};
  double fRadiusX = 0, fRadiusY = 0;
};

}  // namespace YDFC::Math
