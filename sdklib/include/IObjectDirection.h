// The shape of the host's per-type direction services: the direction an
// object of the service's type points in, and, for the rectangle, oval and
// rounded-rectangle services, the shape as a corner and two side lengths
// along that direction and its perpendicular (d.y, -d.x).
#pragma once

#include "HostServices.h"
#include "HostTypes.h"
#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Yardlow::Extension {

// Slots: 0 destructor, 1 AddRef, 2 Release, 3 on in the order below.
// Two accounts of these services' slots differ: the per-type direction
// services' account has the direction as the one operation of the shape
// every such service shares, and the offsetter's account gives the
// rectangle, oval and rounded-rectangle services (the same services for
// those types) the order create, finish, corner, direction, height, width,
// corner diameters. One interface answers both, so the shared shape's
// direction keeps the first slot and the offsetter's operations follow it,
// each under its own name.
class YD_EXPORT_TYPE IObjectDirection : public IYDUnknown {
 public:
  // The caller presets the pair to 1e100; false when the object has none.
  virtual bool GetDirection(KDObjectHandle object, WorldPt& direction) = 0;
  // The corner the two sides start from; false for an object of another type.
  virtual bool GetCorner(KDObjectHandle object, WorldPt& corner) = 0;
  // a along the direction, b along its perpendicular.
  virtual bool GetSideLengths(KDObjectHandle object, double& a, double& b) = 0;
  virtual bool SetCorner(KDObjectHandle object, const WorldPt& corner) = 0;
  virtual bool SetSideLengths(KDObjectHandle object, double a, double b) = 0;
  // Regenerates the object after the setters.
  virtual void UpdateObject(KDObjectHandle object) = 0;
};

// The rounded-rectangle service's own operations, after the direction ones:
// a rounded rectangle given by its lower-left corner, the unit direction of
// its first side, its height and width and its two corner diameters; each
// setter takes effect at once, and Commit finishes the object after them.
// The reader comes last so that the slots before it keep their places.
class YD_EXPORT_TYPE IRoundRectShape : public IObjectDirection {
 public:
  virtual void SetOrigin(KDObjectHandle object, const WorldPt& origin) = 0;
  virtual void SetDirectionVector(KDObjectHandle object, const WorldPt& direction) = 0;
  virtual void SetHeight(KDObjectHandle object, double height) = 0;
  virtual void SetWidth(KDObjectHandle object, double width) = 0;
  virtual void SetCornerDiameters(KDObjectHandle object, double x, double y) = 0;
  virtual void Commit(KDObjectHandle object) = 0;
  // The two corner diameters, x along the width side and y along the height
  // side; false for an object that is not a rounded rectangle.
  virtual bool GetCornerDiameters(KDObjectHandle object, double& x, double& y) = 0;
  // A new object of the service's type, to be placed by the setters above.
  virtual KDObjectHandle CreateShape() = 0;
  // The shape's extent along its direction, and along the direction turned a
  // quarter left (signed: negative where the shape lies on the right); the
  // pick test reads a rectangle's outline through these. False for an object
  // of another type.
  virtual bool GetWidth(KDObjectHandle object, double& width) = 0;
  virtual bool GetHeight(KDObjectHandle object, double& height) = 0;
};

// The rectangle's direction service (type 3) under the name the pick test
// gives it: the host's rectangle service.
using IHostRectangle = IRoundRectShape;

// The rectangle, oval and rounded-rectangle services under the names the
// offsetter reads and makes its shapes by: one interface answers all three
// (a new shape, its finish, corner, direction, signed height, width and,
// for the rounded rectangle, the two corner diameters).
using IRectObjectData = IRoundRectShape;
using IOvalObjectData = IRoundRectShape;
using IRoundRectObjectData = IRoundRectShape;

}  // namespace Yardlow::Extension

inline constexpr YDIID IID_IHostRectangle = IID_IObjectDirection3;
inline constexpr YDIID IID_IRectObjectData = IID_IObjectDirection3;
inline constexpr YDIID IID_IOvalObjectData = IID_IObjectDirection4;
inline constexpr YDIID IID_IRoundRectObjectData = IID_IObjectDirection13;
