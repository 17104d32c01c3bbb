// Centroids of plane objects and points along and inside outlines.
#pragma once

#include <vector>

#include "HostTypes.h"
#include "ISDK.h"

namespace Geomkit {

// The vertex points of a host polygon or polyline, 1 to n (kinds ignored).
std::vector<WorldPt> PolygonVertexPoints(KDObjectHandle polygon);

// The area centroid of a host polygon's vertices; false (x, y untouched)
// when the vertices enclose no area.
bool PolygonCentroid(KDObjectHandle polygon, double& x, double& y);
// Rectangles, ovals and circles by their box, polygons by their vertices,
// arcs and curves through a polygon of resolution 16.
bool GetObjectCentroid(KDObjectHandle h, double& x, double& y);

// Collects the outline the host reports as one point run (the start of each
// segment repeating the end of the one before).
class CPointAlongPoly_Polygonizator : public Yardlow::IVertexListener {
 public:
  void OnSegmentBegin() override {}
  void OnSegmentEnd(int16_t) override {}
  void OnMoveTo(const WorldPt& pt) override { fPoints.push_back(pt); }
  void OnLineTo(const WorldPt& pt) override { fPoints.push_back(pt); }
  const std::vector<WorldPt>& GetPoints() const { return fPoints; }

 private:
  std::vector<WorldPt> fPoints;
};

// The length of an outline from vertex firstIndex to vertex lastIndex as the
// host walks it: segment k runs from vertex k to vertex k + 1 (0-based); a
// curve that straddles the first or last counted vertex is split at its
// control vertex in the proportion of the chord distances to its ends.
class CCalcPolyLenVertexListener : public Yardlow::IVertexListener {
 public:
  CCalcPolyLenVertexListener(KDObjectHandle h, int16_t firstIndex, int16_t lastIndex);
  void OnSegmentBegin() override;
  void OnSegmentEnd(int16_t segmentIndex) override;
  void OnMoveTo(const WorldPt& pt) override;
  void OnLineTo(const WorldPt& pt) override;
  double GetLength() const { return fLength; }

 private:
  void FirstPoint(const WorldPt& pt);
  double fLength = 0;
  KDObjectHandle fObject = nullptr;
  int16_t fVertexCount = 0;
  int16_t fFirstIndex = 0;
  int16_t fLastIndex = 0;
  bool fSegmentStarted = false;
  bool fHaveFirstPoint = false;
  WorldPt fFirstPoint{1e100, 1e100};
  double fSegmentLength = 0;
  WorldPt fLastPoint{1e100, 1e100};
};

// A lastIndex of 0 or below firstIndex stands for the vertex count; an empty
// range measures 0.
double CalcPolyLength(KDObjectHandle h, int16_t firstIndex, int16_t lastIndex);

}  // namespace Geomkit
