// The valve: control-zone, master and zone-kit valves and the plain ones
// (isolation, check, air relief, drain); a point object drawn from its
// symbol, with flow and inlet-pressure labels. Pipes join it along their
// path and drip outlets at its end.
#pragma once

#include "data/DataValve.h"
#include "data/IrrigationUnits.h"
#include "network/ExtConnectedObj.h"
#include "network/ObjectSinks.h"
#include "poc/PointObjects.h"

namespace Irrigation::Extensions {

inline constexpr YDIID kExtValveObjClass = YDIID::FromString("{20CC10E3-F62A-47F7-AC22-C46D51066317}");
inline constexpr YDIID kExtValveToolClass = YDIID::FromString("{3F894C19-522B-4BE4-A5C8-C68B045B52E9}");
inline constexpr const char* kValveName = "IrrigationValve";
inline constexpr int16_t kValveEndKinds[] = {539, 0};

class CExtValveObj_EventSink : public CConnectedPointObjectParametric_EventSink {
 public:
  explicit CExtValveObj_EventSink(IYDUnknown* owner);
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t codeRef) override;
  int32_t OnObjectStateChanged(Yardlow::Extension::ObjectState* state) override;

  // The valve's drawing steps, on the point objects' shared code: the symbol
  // copied from the profile group ("Symbol Name" := its definition's name),
  // the flow and inlet-pressure labels beside the footprint (answers how
  // many were drawn) and their control points.
  void RebuildSymbolGeometry(Data::CDataValve& record);
  int16_t DrawInfoLabels(KDObjectHandle object, const YDFC::Math::YDPolygon2D& footprint);
  void AddInfoLabelControlPoints(KDObjectHandle object);

 private:
  // The module's units and settings while the sink lives; null without them.
  Data::CUnitsServiceRef fUnits;
};

class CExtValveObj : public CExtConnectedObj<CExtValveObj_EventSink> {
 public:
  explicit CExtValveObj(CallBackBlock* block);
  // The valve's handles keep its label points where they are dragged.
  void CreateProvider() override;
};

}  // namespace Irrigation::Extensions
