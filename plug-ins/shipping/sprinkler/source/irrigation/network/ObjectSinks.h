// The event-sink bases of the connected irrigation objects: the extended
// properties of the object type, and the network control points that the
// derived regenerations place (connection and warning points of a point
// object, start and end points of a path).
#pragma once

#include "data/ObjConnected.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDRectangle2D.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

namespace Irrigation::Extensions {

// Control-point identifiers of network objects.
enum EControlPoint : int32_t {
  StartPoint = 1,
  EndPoint = 2,
  PipeJump = 3,  // the first of each jump range and of the sleeves
  PipeHiddenJump = 104,
  PipeSleeve = 305,
  ConnectionPt = 506,
  DripAreaConnectionPt = 507,
  DripAreaDirectionPt = 508,
  WarningPt = 509,
  DiameterPt = 510,
  FlowPt = 511,
  PressurePt = 512,
};

// A control point's position in its object's frame: on the object's plane.
WorldPt3 ControlPointAt(double x, double y);

class CConnectedObjectParametric_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  CConnectedObjectParametric_EventSink(IYDUnknown* owner, const int16_t* alongKinds, const int16_t* endKinds);
  int32_t OnInitProperties(int32_t codeRef) override;
  // The drag of the object as a whole: a point object dragged alone and
  // unjoined highlights what it would join at the cursor; the dragged path
  // and the paths joined to the object show where they go.
  int32_t OnEvent69(Yardlow::Extension::ParametricMessage* message) override;

  const int16_t* GetAlongKinds() const { return fAlongKinds; }
  const int16_t* GetEndKinds() const { return fEndKinds; }

 protected:
  // The object type's code reference of the current object; 0 without the
  // extended-properties service.
  int32_t CodeRefOfCurrent() const;

  const int16_t* fAlongKinds;
  const int16_t* fEndKinds;
};

// What an item placed beside a footprint measures: the caller's object fills
// the rectangle the item takes.
class IBoundsProvider {
 public:
  virtual ~IBoundsProvider() = default;
  virtual void GetBounds(YDFC::Math::YDRectangle2D& out) const = 0;
};

class CConnectedPointObjectParametric_EventSink : public CConnectedObjectParametric_EventSink {
 public:
  using CConnectedObjectParametric_EventSink::CConnectedObjectParametric_EventSink;
  // Replaces the network control points: the connection point when the
  // object is joined, the warning point when it has warnings and the
  // document shows them, both after the first ones the kind places itself.
  static void AddConnectionControlPoints(const Data::CObjConnected& object, int16_t firstIndex);
  // The footprint of the group's drawn members in the object frame: the four
  // corners (left, top), (right, top), (right, bottom), (left, bottom), so
  // that segment 0 is the top edge and segment 2 the bottom one; the single
  // vertex (0, 0) when nothing counts. Out of the object frame the box is the
  // one upright in the drawing, given back in the object's frame.
  static YDFC::Math::YDPolygon2D GetBoundsPolygon(KDObjectHandle group, bool inObjectFrame = true);
  // The point beside the footprint's top edge (above) or bottom edge where
  // the item the provider measures stands centred: the edge's midpoint set
  // off by half the item's height, across the object's rotation unless that
  // is ignored.
  static YDFC::Math::YDPoint2D GetPointBesideBounds(const IBoundsProvider& bounds, KDObjectHandle object,
                                                    const YDFC::Math::YDPolygon2D& footprint, bool above,
                                                    bool ignoreRotation);
};

class CConnectedPolygonObjectParametric_EventSink : public CConnectedObjectParametric_EventSink {
 public:
  using CConnectedObjectParametric_EventSink::CConnectedObjectParametric_EventSink;
  int32_t OnInitProperties(int32_t codeRef) override;
  // The start and end points of an open path and its warning points.
  static void AddPathControlPoints(const Data::CObjConnected& object, int16_t firstIndex);
};

}  // namespace Irrigation::Extensions
