#include "data/AutoClass.h"

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/IrrigationUnits.h"
#include "ydfc/objects/YDClass.h"

namespace Irrigation::Data {

namespace {

const char* const kKindKeys[kAutoClassKindCount] = {
    "UnivName_Controller",          "UnivName_Hydrozone",         "UnivName_IrrigationDesignZone",
    "UnivName_OutletDripLine",      "UnivName_OutletDripNozzle",  "UnivName_OutletRotor",
    "UnivName_OutletSpray",         "UnivName_OutletCoverageDesign", "UnivName_OutletCoverageCalc",
    "UnivName_PipeDripTubing",      "UnivName_PipeLateral",       "UnivName_PipeMain",
    "UnivName_PipeSleeve",          "UnivName_PointOfConnection", "UnivName_SystemComponent",
    "UnivName_Valve",               "UnivName_ReportInfoDesign",  "UnivName_ReportInfoCalculated"};

TXString Localised(const char* key) {
  TXString name = TXModuleStringResource("ClassNames", key, 2);
  return name.IsEmpty() ? TXString(key) : name;
}

}  // namespace

TXString GetDefaultKindClassName(int32_t kind) {
  if (kind >= 0 && kind < kAutoClassKindCount) return Localised(kKindKeys[kind]);
  int32_t active = JD_GetActiveClass(gHostCallBack);
  return YDFC::YDObjects::YDClass(active).GetClassName();
}

TXString GetCoverageLevelClassName(int32_t level) {
  static const char* const kKeys[5] = {"UnivName_CoverageAnalysis0", "UnivName_CoverageAnalysis1",
                                       "UnivName_CoverageAnalysis2", "UnivName_CoverageAnalysis3",
                                       "UnivName_CoverageAnalysis4"};
  if (level < 0) level = 0;
  if (level > 4) level = 4;
  return Localised(kKeys[level]);
}

bool CIrrigationUnitsImpl::GetKindClassEnabled(int32_t kind) {
  SyncWithDocument(false, false);
  auto it = fClassSettings.find(kind);
  if (it == fClassSettings.end()) {
    fClassSettings[kind] = {true, GetDefaultKindClassName(kind)};
    return true;
  }
  return it->second.enabled;
}

TXString CIrrigationUnitsImpl::GetKindClassName(int32_t kind) {
  SyncWithDocument(false, false);
  auto it = fClassSettings.find(kind);
  if (it == fClassSettings.end()) {
    TXString name = GetDefaultKindClassName(kind);
    fClassSettings[kind] = {true, name};
    return name;
  }
  return it->second.name;
}

void CIrrigationUnitsImpl::SetKindClassEnabled(int32_t kind, bool enabled) { fClassSettings[kind].enabled = enabled; }

void CIrrigationUnitsImpl::SetKindClassName(int32_t kind, const TXString& name) { fClassSettings[kind].name = name; }

TXString CIrrigationUnitsImpl::GetCoverageClassName(int32_t level) {
  SyncWithDocument(false, false);
  if (level < 0 || level > 4) level = 4;
  if (fCoverageClassNames[level].IsEmpty()) fCoverageClassNames[level] = GetCoverageLevelClassName(level);
  return fCoverageClassNames[level];
}

void CIrrigationUnitsImpl::SetCoverageClassName(int32_t level, const TXString& name) {
  if (level >= 0 && level <= 4) fCoverageClassNames[level] = name;
}

}  // namespace Irrigation::Data
