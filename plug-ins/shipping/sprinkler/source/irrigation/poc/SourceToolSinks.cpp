// The point-of-connection and system-component tools' own part of the
// point-tool sink: the saved configuration chosen in the resource pop-up
// gives the object type's stored defaults and each new object its catalogue
// data, and the symbol of a new object sets the size of the circle previewed
// at the cursor.
#include <algorithm>
#include <memory>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/DataPOC.h"
#include "data/DataSysComp.h"
#include "data/ObjConnected.h"
#include "poc/ExtPointTools.h"
#include "poc/PointObjects.h"
#include "tools/ConfigValues.h"
#include "ydfc/objects/YDObject.h"

namespace Irrigation::Extensions {

namespace {

constexpr int16_t kUndoMode = 21;
// A profile group holding a symbol instance (host type 15) is drawn from a
// symbol; one holding a locus (host type 14) is a placeholder.
constexpr int16_t kLocusType = 14;

KDObjectHandle SymbolDefinition(KDObjectHandle h) { return h && gSDK->GetObjectType(h) == 16 ? h : nullptr; }

// A catalogue list read from a record counts when it holds a value.
bool AnyValue(const CatalogRow& row) {
  return std::any_of(row.begin(), row.end(), [](const TXString& v) { return !v.IsEmpty(); });
}

template <class Record>
std::shared_ptr<Record> OpenDefaultsRecord(const TXString& universalName, bool quiet) {
  KDObjectHandle format = GetOrDefineDefaults(universalName, quiet);
  if (!format) return nullptr;
  return std::make_shared<Record>(format);
}

// The symbol instance at the origin that becomes the object's profile group;
// the preview circle takes its size.
void GiveSymbol(KDObjectHandle object, KDObjectHandle symbol, double& previewRadius) {
  if (!symbol) return;
  TXString symbolName;
  gSDK->GetObjectName(symbol, symbolName);
  if (KDObjectHandle instance = SetProfileSymbol(object, symbolName)) {
    YDFC::YDObjects::YDObject::ResetObject(instance);
    previewRadius = CConnectedPointTool_EventSink::GetHalfMinSize(instance, previewRadius);
  }
}

// A configuration brought in only to be read goes again.
void DropImportedResource(KDObjectHandle resource, bool wasInDocument) {
  if (!resource || wasInDocument) return;
  gSDK->RecordObjectBeforeDelete(resource);
  gSDK->DeleteObject(resource, true);
}

}  // namespace

std::shared_ptr<Data::CDataPOC> GetPOCDefaultsRecord(const TXString& universalName, bool quiet) {
  return OpenDefaultsRecord<Data::CDataPOC>(universalName, quiet);
}

std::shared_ptr<Data::CDataSysComp> GetSysCompDefaultsRecord(const TXString& universalName, bool quiet) {
  return OpenDefaultsRecord<Data::CDataSysComp>(universalName, quiet);
}

void CExtPointObjTool_EventSink::ApplyConfigurationToDefaults(bool force) {
  if (fKind.kind == SPointToolKind::kValve) {
    ApplyValveConfigurationToDefaults(force);
    return;
  }
  const bool poc = fKind.kind == SPointToolKind::kPOC;
  if (!poc && fKind.kind != SPointToolKind::kSysComps) return;
  const TXString name(fKind.objectName);
  // A document that holds the type keeps the defaults its user may have
  // edited, unless a configuration is chosen now.
  if (!force && JD_GetNamedObject(gHostCallBack, name)) return;
  std::shared_ptr<Data::CDataPOC> pocDefaults = poc ? GetPOCDefaultsRecord(name, false) : nullptr;
  std::shared_ptr<Data::CDataSysComp> compDefaults = poc ? nullptr : GetSysCompDefaultsRecord(name, false);
  if (!pocDefaults && !compDefaults) return;
  CatalogRow pipeRow, meterRow, compRow;
  bool chosen = false;
  int32_t group = 0;
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoMode);
  KDObjectHandle configuration = nullptr;
  if (fContent.IsValid()) fContent.GetSelectedResource(&configuration, nullptr);
  if (configuration && Data::GetIrrigationKind(configuration) == (poc ? Data::kKindPOC : Data::kKindSysComp)) {
    chosen = true;
    if (poc) {
      Data::CDataPOC read(configuration);
      read.ReadPipeCatalogValues(pipeRow);
      read.ReadMeterCatalogValues(meterRow);
    } else {
      Data::CDataSysComp read(configuration);
      read.ReadCatalogValues(compRow);
      group = read.GetComponentKind();
    }
    fPreviewRadius = GetHalfMinSize(configuration, fPreviewRadius);
  }
  // Reading the configuration leaves nothing behind.
  gSDK->UndoAndDiscardEvent();
  if (poc) {
    if (AnyValue(pipeRow)) pocDefaults->WritePipeCatalogValues(pipeRow);
    if (AnyValue(meterRow)) pocDefaults->WriteMeterCatalogValues(meterRow);
    return;
  }
  // The group first: it names the catalogue the row is written through.
  if (chosen) compDefaults->SetComponentKind(group);
  if (AnyValue(compRow)) compDefaults->WriteCatalogValues(compRow);
}

void CExtPointObjTool_EventSink::FinishNewPOC(KDObjectHandle object) {
  Data::CDataPOC record(object);
  KDObjectHandle defaultsFormat = JD_DefineCustomObject(gHostCallBack, TXString(fKind.objectName), 0);
  bool wasInDocument = false;
  KDObjectHandle configuration = nullptr;
  KDObjectHandle resource = fContent.IsValid() ? fContent.GetSelectedResource(&configuration, &wasInDocument) : nullptr;
  if (configuration && Data::GetIrrigationKind(configuration) != Data::kKindPOC) configuration = nullptr;
  if (configuration) {
    Data::CDataPOC::CopyFromObject(record, configuration);
    gSDK->SetCustomObjectProfileGroup(object, JD_GetCustomObjectProfileGroup(gHostCallBack, configuration));
    fPreviewRadius = GetHalfMinSize(configuration, fPreviewRadius);
  } else if (defaultsFormat) {
    Data::CDataPOC defaults(defaultsFormat);
    CatalogRow row;
    defaults.ReadPipeCatalogValues(row);
    record.WritePipeCatalogValues(row);
    row.clear();
    defaults.ReadMeterCatalogValues(row);
    record.WriteMeterCatalogValues(row);
  }
  const TXString name = defaultsFormat ? Data::CDataPOC(defaultsFormat).GetText("Symbol Name") : TXString();
  KDObjectHandle symbol = nullptr;
  // Without a name in the defaults the object keeps the profile group it
  // has (a configuration's).
  if (!name.IsEmpty()) {
    symbol = SymbolDefinition(record.GetSymbolDefinition(name));
    if (!symbol) symbol = SymbolDefinition(gSDK->GetNamedObject(name));
    if (!symbol) symbol = SymbolDefinition(record.GetSymbolDefinition(TXString()));
  }
  GiveSymbol(object, symbol, fPreviewRadius);
  DropImportedResource(resource, wasInDocument);
  if (!configuration) record.SelectCatalogRecords();
}

void CExtPointObjTool_EventSink::FinishNewSysComp(KDObjectHandle object) {
  Data::CDataSysComp record(object);
  KDObjectHandle defaultsFormat = JD_DefineCustomObject(gHostCallBack, TXString(fKind.objectName), 0);
  TXString name = defaultsFormat ? Data::CDataSysComp(defaultsFormat).GetText("Symbol Name") : TXString();
  bool wasInDocument = false;
  KDObjectHandle configuration = nullptr;
  KDObjectHandle resource = fContent.IsValid() ? fContent.GetSelectedResource(&configuration, &wasInDocument) : nullptr;
  if (configuration && Data::GetIrrigationKind(configuration) != Data::kKindSysComp) configuration = nullptr;
  if (configuration) {
    Data::CDataSysComp::CopyFromObject(record, configuration);
    const TXString own = record.GetText("Symbol Name");
    if (!own.IsEmpty()) name = own;
    gSDK->SetCustomObjectProfileGroup(object, JD_GetCustomObjectProfileGroup(gHostCallBack, configuration));
    fPreviewRadius = GetHalfMinSize(configuration, fPreviewRadius);
  } else if (defaultsFormat) {
    Data::CDataSysComp defaults(defaultsFormat);
    CatalogRow row;
    defaults.ReadCatalogValues(row);
    // Defaults that hold no catalogue entry leave the new record as made.
    if (AnyValue(row)) record.WriteCatalogValues(row);
  }
  bool skipSymbol = false;
  if (name.IsEmpty()) {
    // A profile group of its own that is no placeholder stays.
    KDObjectHandle profile = JD_GetCustomObjectProfileGroup(gHostCallBack, object);
    KDObjectHandle first = profile ? gSDK->GetFirstMemberObject(profile) : nullptr;
    if (profile && !(first && YDFC::YDObjects::YDObject(first).FindFirstObjectOfType(kLocusType))) {
      skipSymbol = true;
    } else {
      static const std::pair<const char*, const char*> kDefaultSymbols[] = {
          {"Backflow Preventer", "SysComp BackflowPreventer Symbol Default Name"},
          {"Flow Sensor", "SysComp FlowSensor Symbol Default Name"},
          {"Pressure Regulator", "SysComp PressureRegulator Symbol Default Name"},
          {"Valve Box", "SysComp ValveBox Symbol Default Name"},
      };
      const TXString type = record.GetText("Component Type");
      for (const auto& [kind, key] : kDefaultSymbols)
        if (type == kind) Tools::GetConfigurationContentPath().GetValue(name, key);
    }
  }
  if (!skipSymbol) {
    KDObjectHandle symbol = SymbolDefinition(record.GetSymbolDefinition(name));
    if (!symbol && !name.IsEmpty()) symbol = SymbolDefinition(gSDK->GetNamedObject(name));
    if (!symbol) symbol = SymbolDefinition(record.GetSymbolDefinition(TXString()));
    GiveSymbol(object, symbol, fPreviewRadius);
  }
  DropImportedResource(resource, wasInDocument);
}

}  // namespace Irrigation::Extensions
