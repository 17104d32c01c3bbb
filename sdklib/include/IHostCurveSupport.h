// The host's geometry and offset service: the crossings of two paths and the
// nearest point of a path, computed by the host. Paths are open polylines of
// plane points in one frame.
#pragma once

#include <cstdint>

#include "HostServices.h"
#include "HostTypes.h"
#include "IYDUnknown.h"

class YD_EXPORT_TYPE IHostCurveSupport : public IYDUnknown {
 public:
  // Every point where the two paths cross or touch, at most capacity of them
  // written; answers how many there are.
  virtual int32_t IntersectPaths(const WorldPt* a, int32_t countA, const WorldPt* b, int32_t countB, WorldPt* out,
                                 int32_t capacity) = 0;
  // The point of the path nearest to a point; false for an empty path.
  virtual bool NearestPointOnPath(const WorldPt* path, int32_t count, const WorldPt& point, WorldPt& nearest,
                                  double& distance) = 0;
};
