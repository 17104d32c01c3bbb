// The host's geometry and offset service: the crossings of two paths and the
// nearest point of a path, computed by the host. Paths are open polylines of
// plane points in one frame.
#pragma once

#include <cstdint>
#include <vector>

#include "HostServices.h"
#include "HostTypes.h"
#include "IYDUnknown.h"
#include "ydfc/math/IPolygonDefinition.h"

class YD_EXPORT_TYPE IHostCurveSupport : public IYDUnknown {
 public:
  // Every point where the two paths cross or touch, at most capacity of them
  // written; answers how many there are.
  virtual int32_t IntersectPaths(const WorldPt* a, int32_t countA, const WorldPt* b, int32_t countB, WorldPt* out,
                                 int32_t capacity) = 0;
  // The point of the path nearest to a point; false for an empty path.
  virtual bool NearestPointOnPath(const WorldPt* path, int32_t count, const WorldPt& point, WorldPt& nearest,
                                  double& distance) = 0;
  // An object's outline (polygon, polyline, rectangle, line, arc, oval) into
  // out, replacing its content, in the object's own plane: false for an
  // object without an outline or a missing argument.
  virtual bool ObjectToPolygon(KDObjectHandle object, IPolygonDefinition* out) = 0;
  // A new polygon object (closed) or polyline (open) from the definition, at
  // the end of the active layer; null for fewer than two vertices.
  virtual KDObjectHandle PolygonToObject(IPolygonDefinition* polygon) = 0;

  // The questions asked of objects, answered on their own curves in
  // their own coordinates. The object's path as a curve: a counted definition
  // the caller releases, null for an object without a path.
  virtual IPolygonDefinition* ObjectToCurve(KDObjectHandle object) = 0;
  // The point of the object nearest to a point, with its distance; false
  // (outputs untouched) for an object without a path.
  virtual bool GetNearestPoint(KDObjectHandle object, const WorldPt& point, double& distance, WorldPt& nearest) = 0;
  // Every point where the two objects meet (out is replaced); mode 1 asks
  // for crossings and touches alike. False when either object has no path.
  virtual bool GetIntersections(KDObjectHandle first, KDObjectHandle second, int32_t mode,
                                std::vector<WorldPt>& out) = 0;
};
