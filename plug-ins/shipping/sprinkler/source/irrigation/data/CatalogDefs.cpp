/*
 * Builds the catalogue definitions as one static table and hands them to the host's catalogue
 * service, along with three callbacks that turn keys into text. A definition can point to a
 * performance definition held in the same object; those are reached through that pointer and are
 * not registered on their own. The service gets the addresses of table entries and GetCatalogDef
 * returns references to them, so the entries must stay where they are.
 */
#include "data/CatalogDefs.h"

#include "HostQuery.h"
#include "HostServices.h"
#include "TXResourceString.h"
#include "tools/ConfigValues.h"

namespace Irrigation::Data {

namespace {

SCatalogDef Perf(const char* key) {
  SCatalogDef d;
  d.key = key;
  return d;
}

// The entries of defs point into perf of the same object, so a copy of this struct would still
// point into the one it was copied from.
struct Definitions {
  // The rows below refer to these by position, so inserting or moving an entry means renumbering
  // them.
  SCatalogDef perf[13] = {Perf("CatalogDefPipePerformanceData:file"),
                          Perf("CatalogDefPipeDripPerformanceData:file"),
                          Perf("CatalogDefOutletSprayNozzlesPerformanceData:file"),
                          Perf("CatalogDefOutletRotorsPerformanceData:file"),
                          Perf("CatalogDefOutletEmittersPerformanceData:file"),
                          Perf("CatalogDefOutletDripLinesPerformanceData:file"),
                          Perf("CatalogDefValvesGenericPerformanceData:file"),
                          Perf("CatalogDefValvesZoneKitPerformanceData:file"),
                          Perf("CatalogDefValvesOtherPerformanceData:file"),
                          Perf("CatalogDefSysCompBackflowPreventerPerformanceData:file"),
                          Perf("CatalogDefSysCompPressureRegulatorPerformanceData:file"),
                          Perf("CatalogDefSysCompOtherPerformanceData:file"),
                          Perf("CatalogDefWaterMeterPerformanceData:file")};
  SCatalogDef defs[kCatalogDefCount];

  Definitions() {
    struct Row {
      const char* key;
      int perf;  // index into perf, -1 for none
      const char* param;
      int32_t folder;
      const char* symbols;
    };
    // In the order of ECatalogDef, since row i fills defs[i]: kCatalogController is 15 and finds
    // its data in the sixteenth row.
    static const Row kRows[kCatalogDefCount] = {
        {"CatalogDefPipe:file", 0, "Pipe Performance", 198, ""},
        {"CatalogDefPipeDrip:file", 1, "Pipe Performance", 198, ""},
        {"CatalogDefOutletBodies:file", -1, "Body Performance", 198, ""},
        {"CatalogDefOutletSprayNozzles:file", 2, "Nozzle Performance", 286, "Symbols File - Outlets"},
        {"CatalogDefOutletRotors:file", 3, "Nozzle Performance", 286, "Symbols File - Rotors"},
        {"CatalogDefOutletEmitters:file", 4, "Nozzle Performance", 286, "Symbols File - Emitters"},
        {"CatalogDefOutletDripLines:file", 5, "Performance", 198, ""},
        {"CatalogDefValvesGeneric:file", 6, "Performance", 289, "Symbols File - Valves"},
        {"CatalogDefValvesZoneKit:file", 7, "Performance", 289, "Symbols File - Valves"},
        {"CatalogDefValvesOther:file", 8, "Performance", 289, "Symbols File - Valves"},
        {"CatalogDefSysCompBackflowPreventer:file", 9, "Performance", 288, "Symbols File - SysComp BackflowPreventer"},
        {"CatalogDefSysCompFlowSensor:file", -1, "Performance", 288, "Symbols File - SysComp FlowSensor"},
        {"CatalogDefSysCompPressureRegulator:file", 10, "Performance", 288,
         "Symbols File - SysComp PressureRegulator"},
        {"CatalogDefSysCompValveBox:file", -1, "Performance", 288, "Symbols File - SysComp ValveBox"},
        {"CatalogDefSysCompOther:file", 11, "Performance", 288, "Symbols File - SysComp Others"},
        {"CatalogDefController:file", -1, "Performance", 285, "Symbols File - Controllers"},
        {"", -1, "", 287, "Symbols File - POC"},
        {"CatalogDefWaterMeter:file", 12, "Water Meter Performance", 198, ""},
    };
    for (int i = 0; i < kCatalogDefCount; ++i) {
      defs[i].key = kRows[i].key;
      // The backflow preventer row holds 9 and so gets the address of perf[9]. A row with -1 gets
      // null, even where it names a performance parameter, as the outlet bodies do.
      defs[i].performanceData = kRows[i].perf >= 0 ? &perf[kRows[i].perf] : nullptr;
      defs[i].performanceParam = kRows[i].param;
      defs[i].folder = kRows[i].folder;
      defs[i].symbolsFile = kRows[i].symbols;
    }
  }
};

// Module globals: built at library load, at the same addresses for the
// module's life.
Definitions gDefinitions;

TXString FromStrings(const TXString& path, const TXString& key) {
  // The strings are held in named variables so that the c_str() pointers stay valid while the
  // resource is read.
  std::string p = path.GetStdString(), k = key.GetStdString();
  TXResourceString s(p.c_str(), k.c_str(), 2);
  return s;
}

}  // namespace

// There is no range check: which must be below kCatalogDefCount.
SCatalogDef& GetCatalogDef(ECatalogDef which) { return gDefinitions.defs[which]; }

void RegisterCatalogDefinitions() {
  YCOMPtr<IDataCatalog> service = QueryHostInterface<IDataCatalog>(IID_IDataCatalog);
  // Without the service nothing is registered, and no name resolvers are set.
  if (!service) return;
  // Captures nothing and asks for the path on each call, so a lookup uses the path in force at
  // that moment.
  CatalogTextResolver content = [](const TXString& key) {
    return FromStrings(Tools::GetConfigurationContentPath().GetPath(), key);
  };
  CatalogTextResolver catalog = [](const TXString& key) {
    return FromStrings(Tools::GetConfigurationCatalogPath().GetPath(), key);
  };
  // The mode is handed on as the last argument of the string lookup, so the caller decides how a
  // missing text is handled.
  CatalogInfoResolver info = [](const TXString& key, EEmptyHandling mode) {
    std::string k = key.GetStdString();
    return TXString(TXModuleStringResource("CatalogInfo", k.c_str(), int(mode)));
  };
  // The resolvers go in ahead of the definitions, so they are in place if a name is needed during
  // registration.
  service->SetNameResolvers(&content, &catalog, &info);
  // Iterates by reference because the entry's own address is passed on; a loop copy would be gone
  // after each turn.
  for (SCatalogDef& d : gDefinitions.defs) service->RegisterCatalog(&d);
}

void ClearCatalogNameResolvers() {
  YCOMPtr<IDataCatalog> service = QueryHostInterface<IDataCatalog>(IID_IDataCatalog);
  if (!service) return;
  CatalogTextResolver none;
  CatalogInfoResolver noInfo;
  // Replaces the callbacks into this module's code, which matters once the module goes away. One
  // empty text resolver serves for both text arguments.
  service->SetNameResolvers(&none, &none, &noInfo);
}

}  // namespace Irrigation::Data
