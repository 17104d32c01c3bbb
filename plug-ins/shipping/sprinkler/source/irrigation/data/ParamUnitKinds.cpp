#include "data/ParamUnitKinds.h"

#include "data/IrrigationUnits.h"

namespace Irrigation::Data {

namespace {

struct Entry {
  int16_t objectKind;
  int32_t unitKind;
  const char* name;
};

constexpr int16_t kOutlet = 533, kDrip = 539, kPipe = 534, kPOC = 531, kSysComp = 535, kZone = 536, kValve = 540;

const Entry kEntries[] = {
    {kOutlet, kUnitPressure, "Input Pressure"},
    {kOutlet, kUnitPressure, "Calc Input Pressure"},
    {kOutlet, kUnitPressure, "Nozzle Recom Pressure"},
    {kOutlet, kUnitPressure, "Nozzle Min Pressure"},
    {kOutlet, kUnitPressure, "Nozzle Max Pressure"},
    {kOutlet, kUnitPressure, "Body Recom Pressure"},
    {kOutlet, kUnitPressure, "Body Min Pressure"},
    {kOutlet, kUnitPressure, "Body Max Pressure"},
    {kOutlet, kUnitFlow, "Flow"},
    {kOutlet, kUnitFlow, "Calc Flow"},
    {kOutlet, kUnitDimDistance, "Radius"},
    {kOutlet, kUnitDimDistance, "Radius2"},
    {kOutlet, kUnitDimDistance, "Calc Radius"},
    {kOutlet, kUnitDimDistance, "Calc Radius2"},
    {kOutlet, kUnitDimSize, "Nozzle Popup Height"},
    {kOutlet, kUnitDimSize, "Nozzle Inlet Size"},
    {kOutlet, kUnitDimSize, "Body Popup Height"},
    {kOutlet, kUnitDimSize, "Body Inlet Size"},
    {kOutlet, kUnitAngleDeg, "Nozzle Arc"},
    {kOutlet, kUnitAngleDeg, "Nozzle Trajectory"},
    {kOutlet, kUnitPercent, "Radius Reduct"},
    {kOutlet, kUnitPercent, "Calc Radius Reduct"},
    {kOutlet, kUnitPercent, "Nozzle Max R Reduct"},
    {kDrip, kUnitPressure, "Input Pressure"},
    {kDrip, kUnitPressure, "Calc Input Pressure"},
    {kDrip, kUnitPressure, "Recom Pressure"},
    {kDrip, kUnitPressure, "Min Pressure"},
    {kDrip, kUnitPressure, "Max Pressure"},
    {kDrip, kUnitFlow, "Flow"},
    {kDrip, kUnitFlow, "Calc Flow"},
    {kDrip, kUnitFlow, "Emitter Flow Rate"},
    {kPipe, kUnitPressure, "Input Pressure"},
    {kPipe, kUnitPressure, "Output Pressure"},
    {kPipe, kUnitPressure, "Friction Pressure Loss"},
    {kPipe, kUnitPressure, "Elev Pressure Change"},
    {kPipe, kUnitPressure, "Calc Input Pressure"},
    {kPipe, kUnitPressure, "Calc Output Pressure"},
    {kPipe, kUnitPressure, "Calc Friction Pressure Loss"},
    {kPipe, kUnitPressure, "Calc Elev Pressure Change"},
    {kPipe, kUnitFlow, "Flow"},
    {kPipe, kUnitFlow, "Calc Flow"},
    {kPipe, kUnitVelocity, "Velocity"},
    {kPipe, kUnitVelocity, "Calc Velocity"},
    {kPipe, kUnitDimSize, "Pipe Size"},
    {kPipe, kUnitDimSize, "Inside Diameter"},
    {kPipe, kUnitDimSize, "Outside Diameter"},
    {kPOC, kUnitPressure, "Required Pressure"},
    {kPOC, kUnitPressure, "Pressure Diff"},
    {kPOC, kUnitPressure, "Calc Output Pressure"},
    {kPOC, kUnitPressure, "Source Pressure"},
    {kPOC, kUnitPressure, "Line Pressure Loss"},
    {kPOC, kUnitPressure, "Elevation Pressure Change"},
    {kPOC, kUnitPressure, "Meter Pressure Loss"},
    {kPOC, kUnitPressure, "Additional Pressure Loss"},
    {kPOC, kUnitPressure, "Output Pressure"},
    {kPOC, kUnitFlow, "Flow"},
    {kPOC, kUnitFlow, "Flow Diff"},
    {kPOC, kUnitFlow, "Calc Flow"},
    {kPOC, kUnitFlow, "Calc Flow Diff"},
    {kPOC, kUnitFlow, "Service Line Max Flow"},
    {kPOC, kUnitFlow, "Water Meter Max Flow"},
    {kPOC, kUnitFlow, "Max Safe Flow"},
    {kPOC, kUnitVelocity, "Service Line Max Velocity"},
    {kPOC, kUnitVelocity, "Service Line Velocity"},
    {kPOC, kUnitDimSize, "Pipe Size"},
    {kPOC, kUnitDimSize, "Pipe Inside Diameter"},
    {kPOC, kUnitDimSize, "Pipe Outside Diameter"},
    {kPOC, kUnitDimSize, "Water Meter Size"},
    {kSysComp, kUnitPressure, "Input Pressure"},
    {kSysComp, kUnitPressure, "Output Pressure"},
    {kSysComp, kUnitPressure, "Pressure Loss"},
    {kSysComp, kUnitPressure, "Calc Input Pressure"},
    {kSysComp, kUnitPressure, "Calc Output Pressure"},
    {kSysComp, kUnitPressure, "Calc Pressure Loss"},
    {kSysComp, kUnitPressure, "Min Input Pressure"},
    {kSysComp, kUnitPressure, "Max Input Pressure"},
    {kSysComp, kUnitPressure, "Regulated Pressure"},
    {kSysComp, kUnitFlow, "Flow"},
    {kSysComp, kUnitFlow, "Calc Flow"},
    {kSysComp, kUnitFlow, "Min Flow"},
    {kSysComp, kUnitFlow, "Max Flow"},
    {kSysComp, kUnitDimSize, "Size"},
    {kSysComp, kUnitDimSize, "Box Top Radius"},
    {kSysComp, kUnitDimSize, "Box Top Width"},
    {kSysComp, kUnitDimSize, "Box Top Height"},
    {kSysComp, kUnitDimSize, "Box Depth"},
    {kZone, kUnitFlow, "Total Flow"},
    {kZone, kUnitFlow, "POC Max Flow"},
    {kZone, kUnitFlow, "POC Flow Diff"},
    {kZone, kUnitPercent, "POC Flow Utilization"},
    {kValve, kUnitPressure, "Input Pressure"},
    {kValve, kUnitPressure, "Output Pressure"},
    {kValve, kUnitPressure, "Pressure Loss"},
    {kValve, kUnitPressure, "Calc Input Pressure"},
    {kValve, kUnitPressure, "Calc Output Pressure"},
    {kValve, kUnitPressure, "Calc Pressure Loss"},
    {kValve, kUnitPressure, "Min Pressure"},
    {kValve, kUnitPressure, "Max Pressure"},
    {kValve, kUnitPressure, "Regulated Pressure"},
    {kValve, kUnitFlow, "Flow"},
    {kValve, kUnitFlow, "Calc Flow"},
    {kValve, kUnitFlow, "Min Flow"},
    {kValve, kUnitFlow, "Max Flow"},
    {kValve, kUnitDimSize, "Size"},
};

// Empty when the module is loaded; every reader is on the host's thread.
ParamUnitKindTable gParamUnitKinds;

}  // namespace

const ParamUnitKindTable& GetParamUnitKindTable() {
  if (gParamUnitKinds.empty())
    for (const Entry& e : kEntries) gParamUnitKinds[{e.objectKind, TXString(e.name)}] = e.unitKind;
  return gParamUnitKinds;
}

}  // namespace Irrigation::Data
