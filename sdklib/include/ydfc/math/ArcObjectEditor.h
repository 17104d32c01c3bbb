// An editing context around one host arc object (circular or elliptical): it
// reads the arc once, makes its sweep counter-clockwise on the host, and
// offers the angle arithmetic of trimming and extending. Angles are degrees
// counter-clockwise from +x; the point at angle a is
// (cx + cos(a) rx, cy + sin(a) ry).
#pragma once

#include "HostTypes.h"

namespace YDFC::Math {

// The limits a trim at a pick point runs to.
struct ArcTrimRecord {
  KDObjectHandle arc = nullptr;
  WorldPt pick;
  // Forward angle offset of the pick point from the start (backward for a
  // negative sweep).
  double pickOffset = 0;
  // Offsets from the pick point back and forward to the limiting points.
  double backwardLimit = 0;
  double forwardLimit = 0;
  WorldPt backwardPoint;
  WorldPt forwardPoint;
  // Set once another object produced intersections.
  bool found = false;
};

class ArcObjectEditor {
 public:
  ArcObjectEditor(CallBackBlock* cb, KDObjectHandle arc);

  KDObjectHandle GetArc() const { return fArc; }
  double GetStartAngle() const { return fStart; }
  double GetSweepAngle() const { return fSweep; }
  const WorldPt& GetCenter() const { return fCenter; }
  double GetRadiusX() const { return fRadiusX; }
  double GetRadiusY() const { return fRadiusY; }
  const WorldRect& GetEllipseBox() const { return fEllipseBox; }
  const WorldRect& GetBounds() const { return fBounds; }

  void GetStartPoint(WorldPt& out) const;
  void GetEndPoint(WorldPt& out) const;
  // The end the arc reaches going forward (or backward).
  void GetEndByDirection(WorldPt& out, bool forward) const;
  // Writes the angles to the host object and re-reads its bounds.
  void SetAngles(double start, double sweep);
  void SetAnglesFromPoints(const WorldPt& from, const WorldPt& to, bool forward);
  void ExtendToPoint(const WorldPt& pt, bool atStart);
  // x is an angle offset from the start.
  void ExtendToAngle(double x);
  // A new concentric arc object; null unless both new radii are positive.
  KDObjectHandle CreateOffsetArc(double distance) const;
  double RadialDistance(const WorldPt& pt) const;
  // The signed sweep from one point to another along the ellipse; 0 for a
  // point outside the radius box, a full turn for coinciding points.
  double SweepBetweenPoints(const WorldPt& from, const WorldPt& to, bool forward) const;
  bool AnglesToPoint(const WorldPt& pt, double& forward, double& backward) const;
  double ForwardAngleToPoint(const WorldPt& pt) const;
  double AngleBetweenPoints(const WorldPt& p, const WorldPt& q) const;
  // In [0, 360).
  double ForwardOffset(const WorldPt& p, const WorldPt& q) const;
  // In (-360, 0].
  double BackwardOffset(const WorldPt& p, const WorldPt& q) const;
  bool IsBeyondMiddle(const WorldPt& pt, bool& beyond) const;
  // The nearest offset beyond the end (forward) or before the start.
  double PickExtensionAngle(double a, double b, bool forward) const;
  double NearestExtensionAngle(CallBackBlock* cb, KDObjectHandle other, bool forward) const;
  void NearestIntersectionBeyondEnd(WorldPt& out, CallBackBlock* cb, KDObjectHandle other, bool forward) const;
  void NearerOfTwo(WorldPt& out, const WorldPt& a, const WorldPt& b, bool forward) const;
  void PrepareTrimRecord(const WorldPt& pick, ArcTrimRecord& record) const;
  // The nearest crossings with the drawing's objects around the pick point.
  bool FindTrimLimits(const WorldPt& pick, WorldPt& backward, WorldPt& forward) const;
  // New arc objects between the ends and the two points; each output must be
  // null on entry.
  bool SplitAt(const WorldPt& p1, const WorldPt& p2, KDObjectHandle& first, KDObjectHandle& second,
               KDObjectHandle& third) const;

 private:
  bool InRadiusBox(const WorldPt& p) const;
  double AngleOf(const WorldPt& p) const;
  void ReadBounds();

  KDObjectHandle fArc = nullptr;
  WorldRect fEllipseBox{};
  double fStart = 0;
  double fSweep = 0;
  WorldRect fBounds{};
  WorldPt fCenter;
  double fRadiusX = 0;
  double fRadiusY = 0;
  CallBackBlock* fCB = nullptr;
};

// Updates a trim record with the crossings of its arc and another object;
// the callback of FindTrimLimits' traversal.
void ArcTrimLimitVisitor(KDObjectHandle object, CallBackBlock* cb, void* record);
// A new arc object on the ellipse from one point to the other,
// counter-clockwise; null for a sweep of at most 0.1 degrees.
KDObjectHandle CreateArcBetweenPoints(CallBackBlock* cb, const WorldPt& from, const WorldPt& to,
                                      const WorldPt& centre, double rx, double ry);
// Whether a point lies on a host object of one of the basic types.
bool IsPointOnObject(CallBackBlock* cb, KDObjectHandle object, const WorldPt& pt);

}  // namespace YDFC::Math
