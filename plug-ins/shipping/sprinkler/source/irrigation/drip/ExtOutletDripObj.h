// The drip outlet: a drip line (an open path of tubing with emitters) or a
// drip area (a closed bed filled with rows of tubing laid from one
// connection point). Its regeneration draws the outline, the rows, the link
// line from an outside connection point, the tubing in 3D and the flow and
// pressure labels, and writes the total tubing length and the design values.
#pragma once

#include "data/IrrigationUnits.h"
#include "network/ExtConnectedObj.h"
#include "network/ObjectSinks.h"

namespace Irrigation::Extensions {

inline constexpr YDIID kExtOutletDripObjClass = YDIID::FromString("{6ECCA1A9-2EFF-48FF-B666-B99869E7346A}");
inline constexpr YDIID kExtOutletDripToolClass = YDIID::FromString("{A52CB04D-DC12-4AF1-B72E-5C63B081CB4A}");
inline constexpr const char* kOutletDripName = "IrrigationOutletDrip";
// Drip outlets join along pipes and at the end of valves.
inline constexpr int16_t kDripAlongKinds[] = {534, 0};
inline constexpr int16_t kDripEndKinds[] = {540, 0};

class CExtOutletDripObj_EventSink : public CConnectedPolygonObjectParametric_EventSink {
 public:
  explicit CExtOutletDripObj_EventSink(IYDUnknown* owner);
  ~CExtOutletDripObj_EventSink() override;
  int32_t OnRecalculate() override;

  // The units service taken at construction; null when the query failed,
  // and then no trench default is applied and no label is drawn.
  Data::CIrrigationUnitsImpl* GetUnits() const { return fUnits; }

  // The path read as a polygon of the form the "Type" asks for (a drip area
  // closed, a drip line open), written back when it had the other form.
  static YDFC::Math::YDPolygon2D NormalisePath(KDObjectHandle drip, bool area);

 private:
  void DrawLabels(KDObjectHandle h, const YDFC::Math::YDPolygon2D& flattened, bool area,
                  const YDFC::Math::YDPoint2D& connection, bool inside);
  Data::CIrrigationUnitsImpl* fUnits = nullptr;
};

class CExtOutletDripObj : public CExtConnectedObj<CExtOutletDripObj_EventSink> {
 public:
  explicit CExtOutletDripObj(CallBackBlock* block);
  // Its own handles beside the path's; the rest as every connected object.
  void CreateProvider() override;
};

// The drip outlet's object-info pane.
Yardlow::Extension::IEventSink* CreateDripShapePane(IYDUnknown* extension);

}  // namespace Irrigation::Extensions
