// The irrigation settings of the active document: display units and
// precisions (with a custom unit per kind), the sizing tolerances, the main,
// lateral and drip-tubing defaults with the sizing lists, the zone
// identifier style, the coverage-analysis classes and the automatic classes
// of eighteen kinds of object. The dialog edits a copy; ApplyToSettings
// writes it into the units service and the document.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "TXString.h"
#include "data/IrrigationUnits.h"
#include "ydfc/ui/YDDialog.h"

namespace Irrigation::UI {

struct SSizingRow {
  bool use = false;
  double size = 0;
};

struct SPipeLineSettings {
  TXString pipeType;
  double maxVelocity = 0;
  double trenchDepth = 0;
  double sleeveDiameter = 0;
  std::vector<double> storedSizes;   // ascending; empty: every size
  std::vector<double> pipeTypeSizes; // the sizes the current pipe type offers
  std::vector<SSizingRow> rows;      // ascending by size
  // The sizing list's images, set when the list is set up (drip tubing has
  // no list).
  int32_t blankImage = 0;
  int32_t checkImage = 0;
  // The stored sizing list from the rows: the sizes in use, empty when all
  // are (or there are none).
  std::vector<double> SizingList() const;
};

struct SAutoClassEntry {
  bool use = false;
  TXString displayName;
  TXString className;
};

class CDlgIrrigationSettings : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kTabs = 4,
    kSizeUnit = 9, kSizeCustom = 10, kSizePrecision = 12,
    kDistanceUnit = 15, kDistanceCustom = 16, kDistancePrecision = 18,
    kAnglePrecision = 21,
    kPressureUnit = 25, kPressureCustom = 26, kPressurePrecision = 28,
    kFlowUnit = 31, kFlowCustom = 32, kFlowPrecision = 34,
    kVelocityUnit = 37, kVelocityCustom = 38, kVelocityPrecision = 40,
    kErrorFactor = 44, kMaxPressVariation = 46,
    kLineTabs = 47,
    kMainPipeType = 52, kMainVelocity = 54, kMainTrench = 56, kMainSleeve = 58,
    kMainSizes = 60, kMainUseAll = 61, kMainUseNone = 62,
    kLateralPipeType = 67, kLateralVelocity = 69, kLateralTrench = 71, kLateralSleeve = 73,
    kLateralSizes = 75, kLateralUseAll = 76, kLateralUseNone = 77,
    kDripPipeType = 82, kDripTrench = 84,
    kZoneStyle = 88,
    kCoverage0 = 91, kCoverage1 = 93, kCoverage2 = 95, kCoverage3 = 97, kCoverage4 = 99,
    kClassList = 102, kClassUse = 104, kClassLabel = 105, kClassChooser = 106,
    kResetButton = 12605,
  };
  static constexpr int32_t kObjectKinds = 18;

  CDlgIrrigationSettings();
  ~CDlgIrrigationSettings() override;

  void ApplyToSettings();

  void OnSetUpEvent() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override;
  bool CreateDialogLayout() override;

  // The dialog's copy (tests).
  const SPipeLineSettings& GetLine(int32_t line) const { return fLines[line]; }
  const std::vector<SAutoClassEntry>& GetAutoClasses() const { return fAutoClasses; }
  int32_t GetAngleIndex() const { return fPrecision[2]; }

  DEFINE_EVENT_DISPATH_MAP

 private:
  struct SUnitKind {
    int32_t group;
    TControlID unit, custom, precision;
    int32_t customPosition;
  };
  static const SUnitKind kKinds[5];

  void LoadFromSettings();
  void FillUnitPopup(size_t kind);
  void FillPrecisionPopup(TControlID control, int32_t selected);
  void FillAnglePrecisionPopup();
  void FillPipeLines();
  void FillPipeTypePopup(TControlID control, SPipeLineSettings& line);
  void BuildSizingRows(SPipeLineSettings& line);
  void FillSizingList(TControlID list, const SPipeLineSettings& line);
  void SetUpSizingList(TControlID list, const char* prefix);
  void SetUpClassList();
  void FillClassList();
  void RefreshClassList();
  void SetClassRow(int16_t row);
  void UpdateClassControls(int64_t row);
  std::vector<size_t> SelectedClassRows();
  static TXString Str(const char* key);

  void OnUnitChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnPrecisionChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnCustomUnitButton(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnPipeTypeChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnSizingListClick(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnUseAllSizes(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnUseNoSizes(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnClassListClick(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnAutoClassCheck(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnAutoClassChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnResetButton(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  double fErrorFactor = 0;
  double fMaxPressVariation = 0;
  SPipeLineSettings fLines[3];  // main, lateral, drip tubing
  int16_t fZoneStyle = 0;
  TXString fCoverageClasses[5];
  int16_t fCoverageChoice[5] = {};
  Data::CUnitsServiceRef fUnits;
  // dimSize, dimDistance, angleDeg, pressure, flow, velocity: the service's
  // own groups (null without the service).
  // The unit groups and unit definitions (SUnitGroup, SUnitDef) are the
  // units service's CUnitGroup and CUnitDef, by the service's names.
  const Data::CUnitGroup* fUnitGroups[6] = {};
  int32_t fCurrentUnit[5] = {};  // dimSize, dimDistance, pressure, flow, velocity
  int32_t fPrecision[6] = {};    // dimSize, dimDistance, angle (pull-down index), pressure, flow, velocity
  Data::CUnitDef fCustomUnits[5];
  TXStringArray fExtraClassItems;
  std::vector<SAutoClassEntry> fAutoClasses;
  // The class list's images.
  int32_t fClassBlankImage = 0;
  int32_t fClassCheckImage = 0;
};

// Runs the settings dialog; after OK applies it and regenerates every
// irrigation object. True when applied: the caller then tells the host
// (request 5573 with 'Edit').
bool RunIrrigationSettings();

}  // namespace Irrigation::UI
