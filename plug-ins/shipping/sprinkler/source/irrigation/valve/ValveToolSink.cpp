// The valve tool's own part of the point-tool sink: the saved valve
// configuration chosen in the resource pop-up gives the valve type's defaults
// and each new valve its catalogue data, and the symbol of a new valve sets
// the size of the circle previewed at the cursor.
#include <algorithm>
#include <memory>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/DataValve.h"
#include "data/ObjConnected.h"
#include "poc/ExtPointTools.h"
#include "poc/PointObjects.h"
#include "tools/ConfigValues.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObject.h"

namespace Irrigation::Extensions {

namespace {

constexpr int16_t kUndoMode = 21;

// False for a row without entries as well as for one holding just empty texts, so an unread
// configuration cannot overwrite the catalogue defaults.
bool AnyValue(const CatalogRow& row) {
  return std::any_of(row.begin(), row.end(), [](const TXString& v) { return !v.IsEmpty(); });
}

// Turns null and objects of another type into null, so that a name belonging to something else
// lets the symbol search go on to its next fallback.
KDObjectHandle SymbolDefinition(KDObjectHandle h) { return h && gSDK->GetObjectType(h) == 16 ? h : nullptr; }

}  // namespace

// Answers null when the defaults cannot be found or defined; callers have to check before writing.
std::shared_ptr<Data::CDataValve> GetValveDefaultsRecord(const TXString& universalName, bool keepVariable) {
  KDObjectHandle format = GetOrDefineDefaults(universalName, keepVariable);
  if (!format) return nullptr;
  return std::make_shared<Data::CDataValve>(format);
}

void CExtPointObjTool_EventSink::ApplyValveConfigurationToDefaults(bool always) {
  const TXString name(fKind.objectName);
  // This test has to come before the defaults are fetched, because fetching may define them and
  // the definition would then be found every time.
  if (!always && YDFC::YDObjects::YDObject::GetDefinitionHandle(name)) return;
  std::shared_ptr<Data::CDataValve> defaults = GetValveDefaultsRecord(name, false);
  if (!defaults) return;
  CatalogRow row;
  TXString performance;
  // The earlier undo event is closed first so that the discard below covers just the reading of
  // the configuration. What is needed is copied into row and performance before that, and the
  // defaults are written after it, so the discard does not take them back.
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoMode);
  KDObjectHandle configuration = nullptr;
  if (fContent.IsValid()) fContent.GetSelectedResource(&configuration, nullptr);
  if (configuration && Data::GetIrrigationKind(configuration) == Data::kKindValve) {
    Data::CDataValve imported(configuration);
    imported.ReadCatalogValues(row);
    performance = imported.GetText("Performance");
    fPreviewRadius = GetHalfMinSize(configuration, fPreviewRadius);
  }
  // Reading the configuration leaves nothing behind.
  gSDK->UndoAndDiscardEvent();
  if (AnyValue(row)) defaults->WriteCatalogValues(row);
  defaults->SetText("Performance", performance);
}

void CExtPointObjTool_EventSink::FinishNewValve(KDObjectHandle valve) {
  Data::CDataValve record(valve);
  TXString name;
  // The symbol name is settled by precedence: the chosen configuration's name, then the one in the
  // defaults, then the configured default name.
  KDObjectHandle defaults = JD_DefineCustomObject(gHostCallBack, TXString(fKind.objectName), 0);
  if (defaults) name = Data::CDataValve(defaults).GetText("Symbol Name");
  bool wasInDocument = false;
  KDObjectHandle configuration = nullptr;
  KDObjectHandle resource = fContent.IsValid() ? fContent.GetSelectedResource(&configuration, &wasInDocument) : nullptr;
  if (configuration && Data::GetIrrigationKind(configuration) == Data::kKindValve) {
    Data::CDataValve::CopyFromObject(record, configuration);
    const TXString own = record.GetText("Symbol Name");
    if (!own.IsEmpty()) name = own;
  } else if (defaults) {
    CatalogRow row;
    Data::CDataValve(defaults).ReadCatalogValues(row);
    record.WriteCatalogValues(row);
  }
  if (name.IsEmpty()) Tools::GetConfigurationContentPath().GetValue(name, "Valve Symbol Default Name");
  // Three lookups in turn: the record's own search by name, any drawing object of that name, and
  // the record's search with an empty name.
  KDObjectHandle symbol = SymbolDefinition(record.GetSymbolDefinition(name));
  if (!symbol && !name.IsEmpty()) symbol = SymbolDefinition(gSDK->GetNamedObject(name));
  if (!symbol) symbol = SymbolDefinition(record.GetSymbolDefinition(TXString()));
  if (symbol) {
    TXString symbolName;
    // The name is read back from the symbol found, since a fallback may have supplied a different
    // one from the name searched for.
    gSDK->GetObjectName(symbol, symbolName);
    if (KDObjectHandle instance = SetProfileSymbol(valve, symbolName)) {
      YDFC::YDObjects::YDObject::ResetObject(instance);
      fPreviewRadius = GetHalfMinSize(instance, fPreviewRadius);
    }
  }
  // A configuration brought in only to be read goes again.
  if (resource && !wasInDocument) {
    // Recorded while the handle still refers to an existing object, and deleted last, after its
    // data has been copied.
    gSDK->RecordObjectBeforeDelete(resource);
    gSDK->DeleteObject(resource, true);
  }
}

}  // namespace Irrigation::Extensions
