// Copies along a path: the placement record of one action, the selection
// and its reference point, the walk that places copies at regular steps
// along a line or polygon path (previewed as boxes, or made as moved and
// turned copies), the previews of both modes and the path's length.
#pragma once

#include <cstdint>

#include "HostTypes.h"

namespace DupAlongPath {

inline constexpr int kMaxSelection = 29;

struct PlacementRecord {
  KDObjectHandle path = nullptr;
  bool scratchPath = false;
  bool fixedDistance = true;
  double distance = 0;  // signed step, world units
  bool drag = true;
  int32_t number = 0;
  double startOffset = 0;
  bool startAtClick = true;
  bool tangent = false;
  WorldRect box{};  // empty: left > right
  int16_t count = 0;
  KDObjectHandle selection[30] = {};
  WorldPt reference{};
  int16_t savedVariable476 = 0;
  WorkingPlaneRecord savedPlane{};
  int32_t mode = 1;
};

bool BoxEmpty(const WorldRect& r);
void CollectSelection(PlacementRecord& r);
void SetReferencePoint(PlacementRecord& r);
double PathLength(KDObjectHandle path, bool closed);
// Previews (preview true) or makes the copies along the record's path; n is
// the number of copies in number mode, else 0.
void PlacementWalk(PlacementRecord& r, int32_t n, bool preview);
void Mode1Preview(const WorldPt& k, const WorldPt& c, PlacementRecord& r);
void FirstSegmentPreview(const WorldPt& k, const WorldPt& c, PlacementRecord& r);
void DrawnPathPreview(const WorldPt& c, PlacementRecord& r);
// The number of copies the walk uses: the record's number in number mode
// (fixed distance and drag both off), else 0.
int32_t CopiesFor(const PlacementRecord& r);
// A point clicked on the active working plane, brought onto the plane of x
// (left as it is on x's own plane when host variable 92 reads true).
WorldPt OntoPlaneOfObject(KDObjectHandle x, const WorldPt& p);
// Host variable 92: points are given in the layer's own frame.
bool PointsInLayerFrame();

}  // namespace DupAlongPath
