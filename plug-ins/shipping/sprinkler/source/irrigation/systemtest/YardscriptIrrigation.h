// The irrigation module's script functions for regression tests of the
// network calculation: IrrigTestGenerate stores every hydraulic object's
// design and calculated values in a record of the "Irrigation Data
// Snapshot" format; IrrigTestValidate recalculates, compares, labels every
// deviating object in red and reports "OK" or "FAIL" (to a file the script
// names, or in an alert); IrrigTestExtractTxt is declared and does nothing.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "TXString.h"
#include "YCOMPtr.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

namespace Yardlow::Extension {
class IIrrigationUnits;
}

namespace Irrigation::Extensions {

inline constexpr YDIID kYardscriptIrrigationClass = YDIID::FromString("{B5DEF504-6907-4EF4-9FE4-16210426AAA2}");
inline constexpr const char* kSnapshotFormatName = "Irrigation Data Snapshot";
inline constexpr double kSnapshotMarker = 1.7976931348623157e308;
inline constexpr int kSnapshotFields = 16;

struct SOptionalValue {
  bool has = false;
  double value = 0;
  void Reset() { has = false, value = 0; }
  void Set(double v) { has = true, value = v; }
  void Set(bool v) { has = true, value = v ? 1.0 : 0.0; }
  double ValueOr(double d) const { return has ? value : d; }
  // Present with v unless v is the marker.
  void AssignIfNotMarker(double v, double marker);
  // Compared after truncation to eight decimals.
  bool operator==(const SOptionalValue& other) const;
};

struct SObjectSnapshot {
  int16_t kind = 0;
  SOptionalValue fields[kSnapshotFields];
  void Clear() {
    kind = 0;
    for (auto& f : fields) f.Reset();
  }
};

using SnapshotMap = std::map<KDObjectHandle, SObjectSnapshot>;

// The record field, message name and unit kind of each snapshot field.
struct SSnapshotField {
  const char* record;
  const char* message;
  int32_t unitKind;
};
extern const SSnapshotField kSnapshotFieldTable[kSnapshotFields];

class CYardscriptIrrigationRoutines : public YDFC::ExtensionSupport::YDPluginLibraryRoutine {
 public:
  CYardscriptIrrigationRoutines();
  ~CYardscriptIrrigationRoutines() override;
  void Execute(int32_t index, YDFC::ExtensionSupport::YDPluginLibraryArgTable& table) override;

  void RunCalculationNow();
  void CollectCurrentData(SnapshotMap& map);
  void CollectRecordedData(SnapshotMap& map);
  void WriteSnapshotRecords(const SnapshotMap& map);
  void GenerateSnapshot();
  void ValidateSnapshot(YDFC::ExtensionSupport::YDPluginLibraryArgTable& table);
  // Turns on the value labels (pressure, or nominal size on a pipe, and
  // flow) of the listed irrigation objects, or of every one when the list
  // is empty; each object changed is regenerated once.
  void ShowValueLabels(const std::vector<KDObjectHandle>& objects);
  // The deviation message of two snapshots; empty when they agree.
  TXString CompareSnapshots(const SObjectSnapshot& current, const SObjectSnapshot& recorded);

  // The set's own slot after the base's, held for the host's use: 0.
  virtual int32_t Reserved3() { return 0; }

 private:
  // A counted reference to the host's units service, whichever module
  // offers it; null only when the host has none.
  Yardlow::Extension::IIrrigationUnits* fUnits = nullptr;
};

// Two rules meet here: the irrigation script functions' own description
// gives the extension one hook, called when its event sink is made, while
// the script-function extension base, which owns that protocol, asks its
// extensions for the event sink, the routines and the fixed value. The
// base's protocol holds: the sink is made in CreateEventSink, the routines
// object is added in RegisterRoutines, and the fixed value answers 1.
class CYardscriptIrrigation : public YDFC::ExtensionSupport::YDExtensionYSFunctions {
 public:
  explicit CYardscriptIrrigation(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override;
  void RegisterRoutines() override;

 private:
  TXString fName;
};

}  // namespace Irrigation::Extensions
