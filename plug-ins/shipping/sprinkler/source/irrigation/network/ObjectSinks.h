// The event-sink bases of the connected irrigation objects: the extended
// properties of the object type, and the network control points that the
// derived regenerations place (connection and warning points of a point
// object, start and end points of a path).
#pragma once

#include "data/ObjConnected.h"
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

class CConnectedPointObjectParametric_EventSink : public CConnectedObjectParametric_EventSink {
 public:
  using CConnectedObjectParametric_EventSink::CConnectedObjectParametric_EventSink;
  // Replaces the network control points: the connection point when the
  // object is joined, the warning point when it has warnings and the
  // document shows them, both after the first ones the kind places itself.
  static void AddConnectionControlPoints(const Data::CObjConnected& object, int16_t firstIndex);
};

class CConnectedPolygonObjectParametric_EventSink : public CConnectedObjectParametric_EventSink {
 public:
  using CConnectedObjectParametric_EventSink::CConnectedObjectParametric_EventSink;
  int32_t OnInitProperties(int32_t codeRef) override;
  // The start and end points of an open path and its warning points.
  static void AddPathControlPoints(const Data::CObjConnected& object, int16_t firstIndex);
};

}  // namespace Irrigation::Extensions
