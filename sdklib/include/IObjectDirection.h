// The shape of the host's per-type direction services: the direction an
// object of the service's type points in, and, for the rectangle, oval and
// rounded-rectangle services, the shape as a corner, its direction, a signed
// height, a width and, for the rounded rectangle, two corner diameters.
#pragma once

#include "HostServices.h"
#include "HostTypes.h"
#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Yardlow::Extension {

// One interface answers the three services (rectangle, oval, rounded
// rectangle) under every name their callers give them. Slots: 0 destructor,
// 1 AddRef, 2 Release, then the offsetter's order of the shape operations:
// 3 create, 4 finish, 5/6 corner, 7/8 direction, 9/10 signed height, 11/12
// width, 13/14 corner diameters, each pair getter first.
// The direction pair is the exception: the offsetter's account names it
// "get and set" but gives no slot numbers, while the per-type direction
// services of the data tags (IObjectDirection::GetDirection at slot 8) and
// the outline code's per-type rotation interfaces ("operation 8 gives the
// object's direction vector") both put the getter at 8. The slot they name
// holds, so the pair is read setter (7) then getter (8).
class YD_EXPORT_TYPE IRoundRectShape : public IYDUnknown {
 public:
  // 3: a new object of the service's type, an empty box at the origin until
  // the setters place it; made is null when none could be made.
  virtual void CreateShape(KDObjectHandle& made) = 0;
  // 4: finishes the object after its values were set (the callout marker
  // tool's commit operation).
  virtual void Commit(KDObjectHandle object) = 0;
  // 5, 6: the corner the two sides start from; false for an object of
  // another type.
  virtual bool GetCorner(KDObjectHandle object, WorldPt& corner) = 0;
  virtual bool SetCorner(KDObjectHandle object, const WorldPt& corner) = 0;
  // 7, 8: the unit direction of the width side. The getter's caller presets
  // the pair to 1e100; false when the object has none.
  virtual void SetDirectionVector(KDObjectHandle object, const WorldPt& direction) = 0;
  virtual bool GetDirection(KDObjectHandle object, WorldPt& direction) = 0;
  // 9, 10: the extent along the direction turned a quarter left, signed:
  // negative where the shape lies on the right of its width side.
  virtual bool GetHeight(KDObjectHandle object, double& height) = 0;
  virtual void SetHeight(KDObjectHandle object, double height) = 0;
  // 11, 12: the extent along the direction.
  virtual bool GetWidth(KDObjectHandle object, double& width) = 0;
  virtual void SetWidth(KDObjectHandle object, double width) = 0;
  // 13, 14: the two corner diameters of a rounded rectangle, x along the
  // width side and y along the height side; the getter is false for an
  // object that is not a rounded rectangle.
  virtual bool GetCornerDiameters(KDObjectHandle object, double& x, double& y) = 0;
  virtual void SetCornerDiameters(KDObjectHandle object, double x, double y) = 0;

  // After the offsetter's operations, those only the resize tool's account
  // of the rectangle and oval services has: the two side lengths, a along
  // the direction and b along its perpendicular (d.y, -d.x), so b is the
  // signed height negated; and the object regenerated after the setters.
  virtual bool GetSideLengths(KDObjectHandle object, double& a, double& b) = 0;      // 15
  virtual bool SetSideLengths(KDObjectHandle object, double a, double b) = 0;        // 16
  virtual void UpdateObject(KDObjectHandle object) = 0;                               // 17

  // The names the callout marker tool and the building import give two of
  // the operations above: the origin is the corner, and a new shape is
  // handed out as the result. Aliases, not slots.
  void SetOrigin(KDObjectHandle object, const WorldPt& origin) { SetCorner(object, origin); }
  KDObjectHandle CreateShape() {
    KDObjectHandle made = nullptr;
    CreateShape(made);
    return made;
  }
};

// The per-type direction services under the name the data tags and the
// outline code read an object's direction by.
using IObjectDirection = IRoundRectShape;

// The rectangle's direction service (type 3) under the name the pick test
// gives it: the host's rectangle service (corner, direction, width, height).
using IHostRectangle = IRoundRectShape;

// The rectangle, oval and rounded-rectangle services under the names the
// offsetter reads and makes its shapes by.
using IRectObjectData = IRoundRectShape;
using IOvalObjectData = IRoundRectShape;
using IRoundRectObjectData = IRoundRectShape;

}  // namespace Yardlow::Extension

inline constexpr YDIID IID_IHostRectangle = IID_IObjectDirection3;
inline constexpr YDIID IID_IRectObjectData = IID_IObjectDirection3;
inline constexpr YDIID IID_IOvalObjectData = IID_IObjectDirection4;
inline constexpr YDIID IID_IRoundRectObjectData = IID_IObjectDirection13;
