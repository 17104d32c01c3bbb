// The module's catalogue definitions: eighteen registered with the host's
// catalogue service, thirteen performance-data definitions reached through
// their parents. A definition whose catalog is null has no catalogue.
#pragma once

#include "IDataCatalog.h"

namespace Irrigation::Data {

enum ECatalogDef : int {
  kCatalogPipe,
  kCatalogPipeDrip,
  kCatalogOutletBodies,
  kCatalogOutletSprayNozzles,
  kCatalogOutletRotors,
  kCatalogOutletEmitters,
  kCatalogOutletDripLines,
  kCatalogValvesGeneric,
  kCatalogValvesZoneKit,
  kCatalogValvesOther,
  kCatalogSysCompBackflowPreventer,
  kCatalogSysCompFlowSensor,
  kCatalogSysCompPressureRegulator,
  kCatalogSysCompValveBox,
  kCatalogSysCompOther,
  kCatalogController,
  kCatalogPOCSymbols,
  kCatalogWaterMeter,
  kCatalogDefCount
};

SCatalogDef& GetCatalogDef(ECatalogDef which);
// The catalogue handle of a definition; null when it is not registered.
inline ICatalog* GetCatalog(ECatalogDef which) { return GetCatalogDef(which).catalog; }

// Registers the eighteen definitions (with the module's name resolvers).
void RegisterCatalogDefinitions();
// Hands the service three empty resolvers.
void ClearCatalogNameResolvers();

}  // namespace Irrigation::Data
