// The module's units and settings service: the unit groups read from the
// units file, the current unit of each selectable kind, the irrigation
// settings, the per-document copy of both, and the class settings of the
// automatic classes. Everything the module stores is in internal units; this
// object converts, formats and parses for the user's units.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "IIrrigationUnits.h"
#include "TXString.h"
#include "YDTypes.h"

namespace YDFC::Tools {
class YDDataSerializerSimple;
}

namespace Irrigation::Data {

enum EUnitKind : int32_t {
  kUnitNone = 0,
  kUnitReal = 1,
  kUnitPercent = 2,
  kUnitAngleDeg = 3,
  kUnitDimSize = 4,
  kUnitDimDistance = 5,
  kUnitFlow = 6,
  kUnitPressure = 7,
  kUnitVelocity = 8,
  kUnitInt = 9,
  kUnitDim = 10,
};
inline constexpr int kUnitGroupSlots = 12;

// The comparison of reals of the whole module.
bool DoublesAreNearlyEqual(double a, double b);
// Whether a and b lie within a tolerance of each other: an absolute one when
// either is that small, else that fraction of the larger magnitude.
bool DoublesAreWithin(double a, double b, double tolerance);
inline bool IsNearlyZero(double a) { return DoublesAreNearlyEqual(a, 0.0); }
// Below / above and not nearly equal.
inline bool ClearlyBelow(double a, double b) { return a < b && !DoublesAreNearlyEqual(a, b); }
inline bool ClearlyAbove(double a, double b) { return a > b && !DoublesAreNearlyEqual(a, b); }

struct CUnitAlternative {
  TXString name;
  double factor = 1.0;
  bool hasLesser = false;
  double lesser = 0;
  bool hasGreater = false;
  double greater = 0;
};

struct CUnitDef {
  TXString name;
  bool isDefault = false;
  bool metric = true;
  double unitsPerX = 1.0;
  bool hasFormula = false;
  TXString formulaToUnit;
  TXString formulaFromUnit;
  std::vector<CUnitAlternative> alternatives;
  bool isCustom = false;
};

struct CUnitGroup {
  int32_t kind = 0;
  int32_t precision = 2;
  std::vector<CUnitDef> units;
  CUnitDef placeholder;

  // The unit at i, or the placeholder beyond the list.
  const CUnitDef& Unit(int32_t i) const;
  void SetUnit(int32_t i, const CUnitDef& unit);
  void MarkCustom(int32_t i);
};

// The kind code of a file type name ("real" ... "dim"); 0 when none.
int32_t UnitKindFromTypeName(const TXString& name);
// The fixed index of a unit key in a kind (0 for unlisted keys).
int32_t UnitIndexFromKey(int32_t kind, const TXString& key);
// The custom slot of a kind, -1 for kinds without one.
int32_t CustomSlotOf(int32_t kind);

struct CPipeDef {
  TXString pipeType;
  double maxVelocity = 1.524;
  double trenchDepth = 304.8;
  double sleeveDiameter = 76.2;
  std::vector<double> sizingList;
};

struct CDripTubingDef {
  TXString pipeType;
  double trenchDepth = 152.4;
};

enum EArrayMode : int32_t {
  kArrayOverlap = 0,
  kArrayFixed = 1,
  kArrayBestFitByDistance = 2,
  kArrayBestFitByOverlap = 3,
  kArrayByCount = 4,
};

struct CIrrigationSettings {
  double errorFactor = 5.0;
  double maxPressVariation = 1.0;
  CPipeDef mainLine;
  CPipeDef lateralLine;
  CDripTubingDef dripTubing;
  int32_t automaticIDStyle = 0;
  int32_t arrayMode = kArrayByCount;
  double arrayModeValues[5] = {100.0, 3048.0, 3048.0, 100.0, 3.0};
  bool displayDesignedInfo = true;
  double offsetAlongSprayDirection = 0.0;
  bool asyncCalculation = true;
  bool autoCalculation = true;
  CIrrigationSettings();
};

struct CKindClassSetting {
  bool enabled = false;
  TXString name;
};

// The record tag of the document data: 'irsx'.
inline constexpr int32_t kDocumentDataTag = 0x69727378;

class CIrrigationUnitsImpl : public YCOMImmediateImpl<Yardlow::Extension::IIrrigationUnits> {
 public:
  CIrrigationUnitsImpl();
  explicit CIrrigationUnitsImpl(CallBackBlock* block) : CIrrigationUnitsImpl() {}
  ~CIrrigationUnitsImpl() override;
  CIrrigationUnitsImpl(const CIrrigationUnitsImpl&) = delete;
  CIrrigationUnitsImpl& operator=(const CIrrigationUnitsImpl&) = delete;

  // At the last release the owner link goes, then the host is told.

  void SetVelocityUnit(int32_t unit) override;
  void SetPressureUnit(int32_t unit) override;
  void SetFlowUnit(int32_t unit) override;
  void SetDistanceUnit(int32_t unit) override;
  void SetSizeUnit(int32_t unit) override;
  void GetVelocityUnit(int32_t& unit) override;
  void GetPressureUnit(int32_t& unit) override;
  void GetFlowUnit(int32_t& unit) override;
  void GetDistanceUnit(int32_t& unit) override;
  void GetSizeUnit(int32_t& unit) override;
  int32_t GetPrecision(int32_t kind) override;
  void SetPrecision(int32_t kind, int32_t precision) override;
  void SetFractionDisplay(bool on) override;
  bool GetParamUnitKind(int16_t objectKind, const TXString& name, int32_t& kind) override;
  TXString GetVelocityUnitName(int32_t unit) override;
  TXString GetPressureUnitName(int32_t unit) override;
  TXString GetFlowUnitName(int32_t unit) override;
  TXString GetDistanceUnitName(int32_t unit) override;
  TXString GetSizeUnitName(int32_t unit) override;
  TXString GetUnitName(int32_t kind) override;
  void FormatVelocity(int32_t unit, double value, TXString& out, bool withName) override;
  double VelocityToUnit(int32_t unit, double value) override;
  void FormatPressure(int32_t unit, double value, TXString& out, bool withName) override;
  double PressureToUnit(int32_t unit, double value) override;
  void FormatFlow(int32_t unit, double value, TXString& out, bool withName) override;
  double FlowToUnit(int32_t unit, double value) override;
  void FormatDistance(int32_t unit, double value, TXString& out, bool withName) override;
  double DistanceToUnit(int32_t unit, double value) override;
  void FormatSize(int32_t unit, double value, TXString& out, bool withName) override;
  double SizeToUnit(int32_t unit, double value) override;
  void FormatValue(int32_t kind, double value, TXString& out, bool withName) override;
  double ToUnit(int32_t kind, double value) override;
  double VelocityFromUnit(int32_t unit, double value) override;
  double PressureFromUnit(int32_t unit, double value) override;
  double FlowFromUnit(int32_t unit, double value) override;
  double DistanceFromUnit(int32_t unit, double value) override;
  double SizeFromUnit(int32_t unit, double value) override;
  double FromUnit(int32_t kind, double value) override;
  double ParseVelocity(int32_t unit, const TXString& text) override;
  double ParsePressure(int32_t unit, const TXString& text) override;
  double ParseFlow(int32_t unit, const TXString& text) override;
  double ParseDistance(int32_t unit, const TXString& text) override;
  double ParseSize(int32_t unit, const TXString& text) override;
  double ParseValue(int32_t kind, const TXString& text) override;

  // Conversion, formatting and parsing with one unit.
  double ConvertToUnit(const CUnitDef& unit, double value);
  // Beside the interface's conversion by kind, of the same name.
  using Yardlow::Extension::IIrrigationUnits::ConvertToUnit;
  double ConvertFromUnit(const CUnitDef& unit, double value);
  void FormatWithUnit(int32_t kind, int32_t unit, double value, TXString& out, bool withName);
  bool ParseWithUnitName(int32_t kind, const TXString& text, double& out);
  const CUnitGroup& GetUnitGroup(int32_t kind);
  const CUnitDef& GetCustomUnit(int32_t kind);
  void SetCustomUnit(int32_t kind, const CUnitDef& unit);
  // The current unit index of a selectable kind (4 to 8), without a sync.
  int32_t CurrentUnit(int32_t kind) const;

  // The units file and the settings file (folder 198).
  bool ReadUnitsFile();
  bool ReadSettingsFile();

  // Settings; every getter follows the active document first.
  double GetErrorFactor();
  void SetErrorFactor(double v) { fSettings.errorFactor = v; }
  double GetMaxPressVariation();
  void SetMaxPressVariation(double v) { fSettings.maxPressVariation = v; }
  const CPipeDef& GetMainLineDef();
  void SetMainLineDef(const CPipeDef& def) { fSettings.mainLine = def; }
  const CPipeDef& GetLateralLineDef();
  void SetLateralLineDef(const CPipeDef& def) { fSettings.lateralLine = def; }
  const CDripTubingDef& GetDripTubingDef();
  void SetDripTubingDef(const CDripTubingDef& def) { fSettings.dripTubing = def; }
  int32_t GetAutomaticIDStyle();
  void SetAutomaticIDStyle(int32_t v) { fSettings.automaticIDStyle = v; }
  int32_t GetArrayMode();
  void SetArrayMode(int32_t v) { fSettings.arrayMode = v; }
  double GetArrayModeValue(int32_t mode);
  void SetArrayModeValue(int32_t mode, double v);
  bool GetDisplayDesignedInfo();
  void SetDisplayDesignedInfo(bool v) { fSettings.displayDesignedInfo = v; }
  double GetOffsetAlongSprayDirection();
  void SetOffsetAlongSprayDirection(double v) { fSettings.offsetAlongSprayDirection = v; }
  bool GetAsyncCalculation();
  void SetAsyncCalculation(bool v) { fSettings.asyncCalculation = v; }
  bool GetAutoCalculation();
  void SetAutoCalculation(bool v) { fSettings.autoCalculation = v; }

  // The document data 'irsx'.
  void SyncWithDocument(bool force, bool reset);
  void ReloadDocumentSettings() { SyncWithDocument(true, false); }
  void ResetDocumentSettings() { SyncWithDocument(true, true); }
  void SaveSettingsToDocument();
  void StoreUnitSelection(int32_t kind, int32_t unit, bool undoable);

  // Class settings of the automatic classes.
  bool GetKindClassEnabled(int32_t kind);
  TXString GetKindClassName(int32_t kind);
  void SetKindClassEnabled(int32_t kind, bool enabled);
  void SetKindClassName(int32_t kind, const TXString& name);
  bool HasKindClassSetting(int32_t kind) const { return fClassSettings.count(kind) != 0; }
  TXString GetCoverageClassName(int32_t level);
  void SetCoverageClassName(int32_t level, const TXString& name);

 private:
  // The formula evaluator of units with formulas.
  class CFormulaExec {
   public:
    static double Evaluate(const TXString& formula, double value);
  };
  void SetCurrentUnit(int32_t kind, int32_t unit);
  double ParseKind(int32_t kind, int32_t unit, const TXString& text);
  void ApplyBuiltInGroups();
  void ChooseDefaults(bool reset);
  void ReadDocumentSettings(YDFC::Tools::YDDataSerializerSimple& data);
  bool ReadDocumentUnits(YDFC::Tools::YDDataSerializerSimple& data);

  CUnitGroup fGroups[kUnitGroupSlots];
  int32_t fCurrent[kUnitGroupSlots] = {};
  bool fFractions = true;
  CIrrigationSettings fSettings;
  KDObjectHandle fDocumentLink = nullptr;
  std::map<int32_t, CKindClassSetting> fClassSettings;
  TXString fCoverageClassNames[5];
};

// The module's application preference "DocWarningsVisible".
bool GetDocWarningsVisible();
void SetDocWarningsVisible(bool visible);

// The units service registered with the host, whoever implements it; null
// when absent. The caller releases it.
Yardlow::Extension::IIrrigationUnits* QueryUnitsInterface();
// The service viewed as this module's implementation; null for another's.
CIrrigationUnitsImpl* AsUnitsImpl(Yardlow::Extension::IIrrigationUnits* service);
// The service of this module, queried from the host; null when absent. The
// caller releases it.
CIrrigationUnitsImpl* QueryUnitsService();

// Releases a queried service when it goes out of scope.
class CUnitsServiceRef {
 public:
  CUnitsServiceRef() : fService(QueryUnitsService()) {}
  // Held only when asked for; otherwise null.
  explicit CUnitsServiceRef(bool hold) : fService(hold ? QueryUnitsService() : nullptr) {}
  ~CUnitsServiceRef();
  CUnitsServiceRef(const CUnitsServiceRef&) = delete;
  CUnitsServiceRef& operator=(const CUnitsServiceRef&) = delete;
  CIrrigationUnitsImpl* operator->() const { return fService; }
  CIrrigationUnitsImpl* Get() const { return fService; }
  explicit operator bool() const { return fService != nullptr; }

 private:
  CIrrigationUnitsImpl* fService;
};

}  // namespace Irrigation::Data
