/*
 * Runs the irrigation settings dialog on fields loaded from the units service when the dialog is
 * built. Controls change those fields through the DDX bindings or the event handlers, and
 * ApplyToSettings writes them back and saves them once the dialog is confirmed; the reset button
 * instead acts on the service at once. Two index orders run through the code: five kinds that have
 * a unit, and six precision slots that also hold the angle, with kGroupSlot leading from the first
 * to the second. Pipe lines are indexed 0 main, 1 lateral and 2 drip.
 */
#include "ui/DlgIrrigationSettings.h"

#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "calc/CalcDriver.h"
#include "data/CatalogDefs.h"
#include "menu/IrrigationMenu.h"
#include "tools/PathGeometry.h"
#include "ui/DlgCustomUnits.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace Irrigation::UI {

using YDFC::YDUI::YDDialogEventArgs;
using YDFC::YDUI::YDListBrowserCtrl;
using YDFC::YDUI::YDPullDownMenuCtrl;

namespace {

// Both the sizing lists and the class list require this event type, together with column 0, before
// a click toggles a use mark.
constexpr int32_t kListClickEvent = -2;
// Where each of the five kinds with a unit (size, distance, pressure, flow,
// velocity) sits among the six with a precision, angles third.
constexpr size_t kGroupSlot[5] = {0, 1, 3, 4, 5};
// Zero to ten decimals, so a popup index is itself the number of decimals and needs no conversion.
// Angles are the exception and have their own list.
constexpr int32_t kPrecisionItems = 11;
// The position in this table is the kind number handed to the service's class getters and setters,
// and also the row in the class list. Reordering the keys would put one kind's label on another
// kind's setting.
const char* const kKindKeys[CDlgIrrigationSettings::kObjectKinds] = {
    "Controller",  "Hydrozone",         "IrrigationZone",       "OutletDripLine",       "OutletDripNozzle",
    "OutletRotor", "OutletSpray",       "OutletCoverageDesign", "OutletCoverageCalc",   "PipeDripTubing",
    "PipeLateral", "PipeMain",          "PipeSleeve",           "PointOfConnection",    "SystemComponent",
    "Valve",       "ReportInfoDesign",  "ReportInfoCalc"};
// Indexed by coverage level, in step with fCoverageClasses and fCoverageChoice.
const TControlID kCoverageChoosers[5] = {CDlgIrrigationSettings::kCoverage0, CDlgIrrigationSettings::kCoverage1,
                                         CDlgIrrigationSettings::kCoverage2, CDlgIrrigationSettings::kCoverage3,
                                         CDlgIrrigationSettings::kCoverage4};

// Serves the ordering of the sizing rows; membership is tested by Holds instead.
bool Near(double a, double b) { return Data::DoublesAreNearlyEqual(a, b); }

// Exact equality on purpose of matching: near-equal sizes keep separate rows, so a stored size
// must mark its own row and not its neighbour's.
bool Holds(const std::vector<double>& sizes, double size) {
  return std::any_of(sizes.begin(), sizes.end(), [&](double s) { return s == size; });
}

// The line a control of the pipes page belongs to: 0 main, 1 lateral.
int32_t LineOf(TControlID id) {
  // Whatever is not a main line control counts as lateral, so pass only controls of those two
  // lines; the drip line, index 2, is never returned.
  switch (id) {
    case CDlgIrrigationSettings::kMainPipeType:
    case CDlgIrrigationSettings::kMainSizes:
    case CDlgIrrigationSettings::kMainUseAll:
    case CDlgIrrigationSettings::kMainUseNone: return 0;
    default: return 1;
  }
}
TControlID ListOf(int32_t line) {
  return line == 0 ? CDlgIrrigationSettings::kMainSizes : CDlgIrrigationSettings::kLateralSizes;
}

// Angle precisions: the service's -1 and -2 are degree-minute forms, 1 to 7
// decimals sit after "0", the two forms and "-".
int32_t AngleIndexOf(int32_t p) {
  // The popup holds "0" at 0, the two forms at 1 and 2, "-" at 3 and the decimals from 4 on. A
  // precision of 3 decimals therefore selects index 6, and 0 stays 0.
  if (p == -1) return 1;
  if (p == -2) return 2;
  return p > 0 ? p + 3 : p;
}
// The way back for the choices AngleIndexOf yields: index 1 gives -1, index 2 gives -2, and index
// 6 gives 3 decimals.
int32_t AnglePrecisionOf(int32_t index) {
  if (index == 1) return -1;
  if (index == 2) return -2;
  return index > 3 ? index - 3 : index;
}

}  // namespace

// One row per kind with a unit, in the order shared by fCurrentUnit, fCustomUnits and kGroupSlot.
// The last number is the unit popup index at which the custom button is enabled, so it has to
// match the custom unit's place in the group.
const CDlgIrrigationSettings::SUnitKind CDlgIrrigationSettings::kKinds[5] = {
    {Data::kUnitDimSize, kSizeUnit, kSizeCustom, kSizePrecision, 3},
    {Data::kUnitDimDistance, kDistanceUnit, kDistanceCustom, kDistancePrecision, 2},
    {Data::kUnitPressure, kPressureUnit, kPressureCustom, kPressurePrecision, 3},
    {Data::kUnitFlow, kFlowUnit, kFlowCustom, kFlowPrecision, 3},
    {Data::kUnitVelocity, kVelocityUnit, kVelocityCustom, kVelocityPrecision, 2},
};

std::vector<double> SPipeLineSettings::SizingList() const {
  std::vector<double> out;
  for (const SSizingRow& r : rows)
    if (r.use) out.push_back(r.size);
  // An empty list stands for all sizes. With four rows, three marked give three sizes, while four
  // marked give an empty list. BuildSizingRows reads that back as every row in use, including
  // sizes that join the catalogue later.
  if (out.size() == rows.size()) out.clear();
  return out;
}

TXString CDlgIrrigationSettings::Str(const char* key) {
  return TXString(TXModuleStringResource("DlgIrrigationSettings", key, 1));
}

CDlgIrrigationSettings::CDlgIrrigationSettings() {
  if (fUnits) {
    // This order defines the six slots of fUnitGroups and fPrecision, with the angle at index 2;
    // kGroupSlot skips that slot.
    const int32_t groups[6] = {Data::kUnitDimSize,  Data::kUnitDimDistance, Data::kUnitAngleDeg,
                               Data::kUnitPressure, Data::kUnitFlow,        Data::kUnitVelocity};
    // These are pointers to the service's own groups, not copies, so they stay null without a
    // service and the code using them tests for that.
    for (size_t g = 0; g < 6; ++g) fUnitGroups[g] = &fUnits->GetUnitGroup(groups[g]);
  }
  SetSavedSettingsTag(TXString("sprinkler"), TXString("DlgIrrigationSettings"));
  AddSavedControlValue(kTabs, TXString("kTabControl"));
  AddSavedControlValue(kLineTabs, TXString("kPipesLinesTabCtrl"));
  // Loading belongs here, before the dialog runs, because the popups take their selection from
  // these fields while they are being filled.
  LoadFromSettings();
}

CDlgIrrigationSettings::~CDlgIrrigationSettings() = default;

bool CDlgIrrigationSettings::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("sprinkler/DialogLayout/DlgIrrigationSettings.ys");
}

// Used by the constructor and again after a reset, so it must cope with fields that already hold
// values. Without a units service the fields keep their defaults.
void CDlgIrrigationSettings::LoadFromSettings() {
  if (!fUnits) return;
  Data::CIrrigationUnitsImpl& u = *fUnits.Get();
  // The units service's own names are kept: GetSizeUnit and GetDistanceUnit
  // (the dimension size and distance units, GetDimSizeUnit and
  // GetDimDistanceUnit), GetMainLineDef and GetLateralLineDef (the pipe line
  // definitions, GetMainLinePipeDef and GetLateralLinePipeDef),
  // GetCoverageClassName (GetCoverageClass) and GetKindClassEnabled and
  // GetKindClassName (GetAutoClassUse, GetAutoClassName); the setters below
  // likewise.
  u.GetSizeUnit(fCurrentUnit[0]);
  u.GetDistanceUnit(fCurrentUnit[1]);
  u.GetPressureUnit(fCurrentUnit[2]);
  u.GetFlowUnit(fCurrentUnit[3]);
  u.GetVelocityUnit(fCurrentUnit[4]);
  for (size_t k = 0; k < 5; ++k) fCustomUnits[k] = u.GetCustomUnit(kKinds[k].group);
  fPrecision[0] = u.GetPrecision(Data::kUnitDimSize);
  fPrecision[1] = u.GetPrecision(Data::kUnitDimDistance);
  // The angle slot holds a popup index, not the service's value; ApplyToSettings converts it back.
  // The other slots hold the precision as it is.
  fPrecision[2] = AngleIndexOf(u.GetPrecision(Data::kUnitAngleDeg));
  fPrecision[3] = u.GetPrecision(Data::kUnitPressure);
  fPrecision[4] = u.GetPrecision(Data::kUnitFlow);
  fPrecision[5] = u.GetPrecision(Data::kUnitVelocity);
  fErrorFactor = u.GetErrorFactor();
  fMaxPressVariation = u.GetMaxPressVariation();
  const Data::CPipeDef* defs[2] = {&u.GetMainLineDef(), &u.GetLateralLineDef()};
  for (int32_t i = 0; i < 2; ++i) {
    SPipeLineSettings& line = fLines[i];
    line.pipeType = defs[i]->pipeType;
    line.maxVelocity = defs[i]->maxVelocity;
    line.trenchDepth = defs[i]->trenchDepth;
    line.sleeveDiameter = defs[i]->sleeveDiameter;
    line.storedSizes = defs[i]->sizingList;
    // Sorting has to come first, since unique drops only neighbouring duplicates: 1, 0.5, 1
    // becomes 0.5, 1, 1 and then 0.5, 1.
    std::sort(line.storedSizes.begin(), line.storedSizes.end());
    line.storedSizes.erase(std::unique(line.storedSizes.begin(), line.storedSizes.end()), line.storedSizes.end());
  }
  // Drip tubing has its own definition type. The dialog takes just the pipe type and trench depth
  // from it, so the loop above stops at the two lines.
  fLines[2].pipeType = u.GetDripTubingDef().pipeType;
  fLines[2].trenchDepth = u.GetDripTubingDef().trenchDepth;
  fZoneStyle = int16_t(u.GetAutomaticIDStyle());
  for (int32_t level = 0; level < 5; ++level) {
    fCoverageClasses[level] = u.GetCoverageClassName(level);
    fCoverageChoice[level] = fCoverageClasses[level].IsEmpty() ? 1 : -1;
  }
  // A second load after a reset would otherwise append the kinds again and double the list.
  fAutoClasses.clear();
  for (int32_t i = 0; i < kObjectKinds; ++i)
    fAutoClasses.push_back({u.GetKindClassEnabled(i), Str(kKindKeys[i]), u.GetKindClassName(i)});
}

void CDlgIrrigationSettings::OnDDXInitialize() {
  // The converters capture this and may run whenever values move between fields and controls.
  // Without a service the text is left alone and parsing yields 0.
  auto percentText = [this](double v, TXString& out) {
    if (fUnits) fUnits->FormatValue(2, v, out, true);
  };
  auto percentValue = [this](const TXString& t) { return fUnits ? fUnits->ParseValue(2, t) : 0.0; };
  auto velocityText = [this](double v, TXString& out) {
    if (fUnits) fUnits->FormatValue(Data::kUnitVelocity, v, out, true);
  };
  auto velocityValue = [this](const TXString& t) { return fUnits ? fUnits->ParseValue(Data::kUnitVelocity, t) : 0.0; };
  AddDDX_EditTextValue(kErrorFactor, &fErrorFactor, percentText, percentValue);
  AddDDX_EditTextValue(kMaxPressVariation, &fMaxPressVariation, percentText, percentValue);
  // Pipe types are bound by their text rather than by index, so a catalogue with its rows in
  // another order does not change the chosen type.
  AddDDX_PulldownMenuText(kMainPipeType, &fLines[0].pipeType);
  AddDDX_PulldownMenuText(kLateralPipeType, &fLines[1].pipeType);
  AddDDX_PulldownMenuText(kDripPipeType, &fLines[2].pipeType);
  AddDDX_EditTextValue(kMainVelocity, &fLines[0].maxVelocity, velocityText, velocityValue);
  AddDDX_EditTextValue(kLateralVelocity, &fLines[1].maxVelocity, velocityText, velocityValue);
  AddDDX_EditReal(kMainTrench, &fLines[0].trenchDepth, 3);
  AddDDX_EditReal(kMainSleeve, &fLines[0].sleeveDiameter, 3);
  AddDDX_EditReal(kLateralTrench, &fLines[1].trenchDepth, 3);
  AddDDX_EditReal(kLateralSleeve, &fLines[1].sleeveDiameter, 3);
  AddDDX_EditReal(kDripTrench, &fLines[2].trenchDepth, 3);
  AddDDX_PulldownMenu(kZoneStyle, &fZoneStyle);
  for (int32_t level = 0; level < 5; ++level)
    AddDDX_ChooseClassPopup(kCoverageChoosers[level], &fCoverageClasses[level], &fCoverageChoice[level],
                            fExtraClassItems);
}

// The pipe-type pull-downs and the two sizing lists, after a load.
void CDlgIrrigationSettings::FillPipeLines() {
  // The popups must be filled before the sizing rows are built: filling one may replace a pipe
  // type the catalogue lacks, and BuildSizingRows matches sizes against that type.
  FillPipeTypePopup(kMainPipeType, fLines[0]);
  FillPipeTypePopup(kLateralPipeType, fLines[1]);
  FillPipeTypePopup(kDripPipeType, fLines[2]);
  BuildSizingRows(fLines[0]);
  BuildSizingRows(fLines[1]);
  // Drawing comes last because it needs the rows and the available sizes gathered above. The drip
  // line has no sizing list.
  FillSizingList(kMainSizes, fLines[0]);
  FillSizingList(kLateralSizes, fLines[1]);
}

void CDlgIrrigationSettings::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // The columns and images must exist before FillPipeLines puts rows into the lists.
  SetUpSizingList(kMainSizes, "Main");
  SetUpSizingList(kLateralSizes, "Lateral");
  FillPipeLines();
  if (YDPullDownMenuCtrl* zone = GetPullDownMenuCtrlByID(kZoneStyle)) {
    zone->DeleteAllItems();
    // Item order matters: the index is bound to fZoneStyle, which is loaded from and stored as the
    // automatic ID style, with numbers at 0 and letters at 1.
    zone->AddItem(Str("ZoneID_Numbers1"));
    zone->AddItem(Str("ZoneID_Letters"));
  }
  SetUpClassList();
}

void CDlgIrrigationSettings::OnSetUpEvent() {
  YDDialog::OnSetUpEvent();
  for (size_t k = 0; k < 5; ++k) FillUnitPopup(k);
  // fCurrentUnit and kKinds use the five-kind index, but the precision needs the slot: pressure is
  // kind 2 and has its precision in slot 3.
  for (size_t k = 0; k < 5; ++k) FillPrecisionPopup(kKinds[k].precision, fPrecision[kGroupSlot[k]]);
  FillAnglePrecisionPopup();
  TXString label = Str("kSelectAutoClassCheck");
  // No row is described yet, so the placeholder for the object's name is removed;
  // UpdateClassControls fills it in later.
  label.Replace(TXString("%0"), TXString());
  if (YDFC::YDUI::YDCheckButtonCtrl* check = GetCheckButtonCtrlByID(kClassUse)) check->SetText(label);
}

void CDlgIrrigationSettings::FillUnitPopup(size_t kind) {
  YDPullDownMenuCtrl* popup = GetPullDownMenuCtrlByID(kKinds[kind].unit);
  const Data::CUnitGroup* group = fUnitGroups[kGroupSlot[kind]];
  if (!popup || !group) return;
  popup->DeleteAllItems();
  // Items follow the group's own order, so an item's index is the unit's index that fCurrentUnit
  // keeps. The custom unit appears under a general label, not its own name.
  for (const Data::CUnitDef& unit : group->units)
    popup->AddItem(unit.isCustom ? Str("CustomUnitOption") : unit.name);
  popup->SelectItem(int16_t(fCurrentUnit[kind]));
}

// 1, 0.1, … 0.0000000001 in the host's number format (its decimal
// separator), the i-th with i decimals.
void CDlgIrrigationSettings::FillPrecisionPopup(TControlID control, int32_t selected) {
  YDPullDownMenuCtrl* popup = GetPullDownMenuCtrlByID(control);
  if (!popup) return;
  popup->DeleteAllItems();
  double value = 1;
  for (int32_t i = 0; i < kPrecisionItems; ++i) {
    popup->AddItem(YDFC::Tools::YDStringConv(value).GetText(1, uint8_t(i), 0));
    // Repeated division leaves small binary errors, which the limited decimals hide: the third
    // item is about 0.01 and is printed with 2 decimals.
    value /= 10;
  }
  popup->SelectItem(int16_t(selected));
}

// The order of the items must stay in step with AngleIndexOf and AnglePrecisionOf, which turn
// positions into precisions by arithmetic.
void CDlgIrrigationSettings::FillAnglePrecisionPopup() {
  YDPullDownMenuCtrl* popup = GetPullDownMenuCtrlByID(kAnglePrecision);
  if (!popup) return;
  popup->DeleteAllItems();
  popup->AddItem(TXString("0"));
  popup->AddItem(Str("AngPrecisionDegreeMin"));
  popup->AddItem(Str("AngPrecisionDegreeMinSec"));
  popup->AddItem(TXString("-"));
  // The first of these lands at index 4, hence the offset of 3 in the two conversions.
  for (int32_t decimals = 1; decimals <= 7; ++decimals) {
    popup->AddItem(TXString::FromDouble(0.0, decimals, true));
  }
  popup->SelectItem(int16_t(fPrecision[2]));
}

// ---------------------------------------------------------------------------
// The pipes page.

void CDlgIrrigationSettings::SetUpSizingList(TControlID id, const char* prefix) {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(id);
  if (!list) return;
  const int32_t line = LineOf(id);
  const TXString p(prefix);
  // The prefix keeps the column identifiers of the two lists apart, for example MainColName_Use
  // and LateralColName_Use.
  list->AddColumn(Str("ColName_Use"), p + TXString("ColName_Use"), 40)
      .SetHeaderToolTip(Str("SizingListHelpToolTip_ColUse"), TXString());
  list->AddColumn(Str("ColName_PipeSizes"), p + TXString("ColName_PipeSizes"), 60)
      .SetHeaderToolTip(Str("SizingListHelpToolTip_ColPipeSizes"), TXString());
  list->AddColumn(Str("ColName_Available"), p + TXString("ColName_Available"), 180)
      .SetHeaderToolTip(Str("SizingListHelpToolTip_ColAvailable"), TXString());
  // Image indices come from the list they were added to, so each line keeps its own pair;
  // FillSizingList and the click handler draw with them.
  fLines[line].blankImage = list->AddStandardImage(1);
  fLines[line].checkImage = list->AddStandardImage(6, 7);
  YDFC::YDUI::YDListBrowserColumn use = list->GetColumn(0);
  use.SetColumnType(3);
  use.Set943(1);
  use.InsertDataItem(TXString("Yes"), fLines[line].blankImage);
  use.InsertDataItem(TXString("No"), fLines[line].checkImage);
}

// Lists the types of the catalogue that goes with the control and makes sure the line names one of
// them. Without a usable catalogue the popup stays empty and the line's type is left as it was.
void CDlgIrrigationSettings::FillPipeTypePopup(TControlID control, SPipeLineSettings& line) {
  YDPullDownMenuCtrl* popup = GetPullDownMenuCtrlByID(control);
  if (!popup) return;
  popup->DeleteAllItems();
  ICatalog* catalog = Data::GetCatalog(control == kDripPipeType ? Data::kCatalogPipeDrip : Data::kCatalogPipe);
  if (!catalog || !catalog->GetSchema() || !catalog->GetContent()) return;
  int64_t key = -1;
  // The first column carrying the key mark supplies the type names; with no such column there is
  // nothing to list.
  for (const CatalogColumn& c : catalog->GetSchema()->GetColumns())
    if (c.keyMark) {
      key = c.index;
      break;
    }
  if (key < 0) return;
  bool found = false, any = false;
  TXString first;
  for (const CatalogRow& row : catalog->GetContent()->GetRows()) {
    // Rows too short to reach the key column are passed over.
    if (size_t(key) >= row.size()) continue;
    if (!any) first = row[size_t(key)];
    any = true;
    popup->AddItem(row[size_t(key)]);
    // Letter case is ignored, so a stored type written in another case still counts as found.
    found = found || row[size_t(key)].EqualNoCase(line.pipeType);
  }
  // This changes the line itself, not just the display, so the first type is what gets stored if
  // the user confirms. With no rows to choose from the old type is kept.
  if (!found && any) line.pipeType = first;
}

// The pipe catalogue lists each type once; its sizes, one row per type and
// size, live in its performance table. Reading the catalogue's own rows
// alone would leave the sizing lists empty, so its performance table serves
// whenever the catalogue itself has no "Size" column.
void CDlgIrrigationSettings::BuildSizingRows(SPipeLineSettings& line) {
  // Cleared before the early returns, so sizes of an earlier pipe type can't be shown as available
  // when the catalogue is missing.
  line.pipeTypeSizes.clear();
  ICatalog* catalog = Data::GetCatalog(Data::kCatalogPipe);
  if (catalog && catalog->GetSchema() && catalog->GetSchema()->FindColumn(TXString("Size")) < 0)
    catalog = catalog->GetPerformanceCatalog();
  if (!catalog || !catalog->GetSchema() || !catalog->GetContent()) return;
  ICatalogSchema& schema = *catalog->GetSchema();
  const int64_t sizeColumn = schema.FindColumn(TXString("Size"));
  const int64_t typeColumn = schema.FindColumn(TXString("Pipe Type"));
  if (sizeColumn < 0) return;
  // The cells are sizes in the column's own unit, written as the user
  // writes them ("1/2", "1 1/4\"", "25 mm").
  int32_t unit = 0;
  catalog->GetSizeUnit(TXString("Size"), unit);
  // Answers false for rows without a size cell or with an empty one, and for all rows when there
  // is no service to parse them.
  auto sizeOf = [&](const CatalogRow& row, double& size) {
    if (!fUnits || size_t(sizeColumn) >= row.size() || row[size_t(sizeColumn)].IsEmpty()) return false;
    size = fUnits->ParseLength(unit, row[size_t(sizeColumn)]);
    return true;
  };
  // The set merges equal sizes and sorts them: 1/2 listed for three pipe types becomes one row.
  std::set<double> all;
  for (const CatalogRow& row : catalog->GetContent()->GetRows()) {
    double size = 0;
    if (!sizeOf(row, size)) continue;
    all.insert(size);
    // Here the pipe type counts: all collects the sizes of the whole catalogue, pipeTypeSizes
    // those of the chosen type. Without a type column no size is noted as available.
    if (typeColumn >= 0 && size_t(typeColumn) < row.size() && row[size_t(typeColumn)].EqualNoCase(line.pipeType))
      line.pipeTypeSizes.push_back(size);
  }
  // Rows are created just once, so the user's marks survive a change of pipe type. Stored sizes
  // 0.5 and 1 with a catalogue of 0.5, 0.75 and 1 give marked, unmarked, marked; an empty stored
  // list marks all three.
  if (line.rows.empty())
    for (double size : all) line.rows.push_back({line.storedSizes.empty() || Holds(line.storedSizes, size), size});
  // Near-equal sizes stay rows of their own; they only keep their order.
  std::stable_sort(line.rows.begin(), line.rows.end(),
                   [](const SSizingRow& a, const SSizingRow& b) { return a.size < b.size && !Near(a.size, b.size); });
}

void CDlgIrrigationSettings::FillSizingList(TControlID id, const SPipeLineSettings& line) {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(id);
  if (!list) return;
  list->DeleteAllRows();
  for (const SSizingRow& r : line.rows) {
    TXString size;
    if (fUnits) fUnits->FormatValue(Data::kUnitDimSize, r.size, size, true);
    // Rows are added in the order of line.rows, which lets OnSizingListClick use the clicked row
    // as an index into that vector.
    const int16_t row = list->AddRow(TXString());
    list->EnsureRow(row, 1).SetItemText(size);
    list->EnsureRow(row, 0).SetItemImage(r.use ? line.checkImage : line.blankImage);
    // This column is information only: a size the chosen type does not offer keeps its row and its
    // mark.
    list->EnsureRow(row, 2).SetItemText(Holds(line.pipeTypeSizes, r.size) ? Str("Item_AvailableInPipeType")
                                                                          : TXString());
  }
}

void CDlgIrrigationSettings::OnPipeTypeChanged(TControlID id, YDDialogEventArgs&) {
  const int32_t line = LineOf(id);
  // The type is read from the line's field, not from the control, so the popup's binding must have
  // stored the new choice by the time this runs. Existing marks are kept and the available sizes
  // change.
  BuildSizingRows(fLines[line]);
  FillSizingList(ListOf(line), fLines[line]);
}

void CDlgIrrigationSettings::OnSizingListClick(TControlID id, YDDialogEventArgs& args) {
  int64_t row = -1, column = -1;
  const int32_t type = args.GetListBrowserEventInfo(row, column);
  SPipeLineSettings& line = fLines[LineOf(id)];
  std::vector<SSizingRow>& rows = line.rows;
  // Clicks in the other columns or outside the rows do nothing. The sign test precedes the cast so
  // that -1 can't pass as an index.
  if (type != kListClickEvent || column != 0 || row < 0 || size_t(row) >= rows.size()) return;
  rows[size_t(row)].use = !rows[size_t(row)].use;
  // Redrawing the one cell is enough, and it spares the list a rebuild.
  if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(id))
    list->EnsureRow(int16_t(row), 0).SetItemImage(rows[size_t(row)].use ? line.checkImage : line.blankImage);
}

void CDlgIrrigationSettings::OnUseAllSizes(TControlID id, YDDialogEventArgs&) {
  const int32_t line = LineOf(id);
  // Sizes the chosen pipe type does not offer are marked as well.
  for (SSizingRow& r : fLines[line].rows) r.use = true;
  FillSizingList(ListOf(line), fLines[line]);
}

void CDlgIrrigationSettings::OnUseNoSizes(TControlID id, YDDialogEventArgs&) {
  const int32_t line = LineOf(id);
  for (SSizingRow& r : fLines[line].rows) r.use = false;
  FillSizingList(ListOf(line), fLines[line]);
}

// ---------------------------------------------------------------------------
// The classes page.

void CDlgIrrigationSettings::SetUpClassList() {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kClassList);
  if (!list) return;
  list->Set934(false);
  list->AddColumn(Str("ColName_Use"), TXString("UseColumn"), 40);
  list->AddColumn(Str("ColName_ObjName"), TXString("ObjColumn"), 250);
  list->AddColumn(Str("ColName_ClassName"), TXString("ClassColumn"), 250);
  fClassBlankImage = list->AddStandardImage(1);
  fClassCheckImage = list->AddStandardImage(6, 7);
  YDFC::YDUI::YDListBrowserColumn use = list->GetColumn(0);
  use.SetColumnType(3);
  use.Set943(1);
  use.InsertDataItem(TXString("Yes"), fClassBlankImage);
  use.InsertDataItem(TXString("No"), fClassCheckImage);
  // Filling needs the columns and the two images registered above.
  FillClassList();
}

void CDlgIrrigationSettings::SetClassRow(int16_t row) {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kClassList);
  // Both the control and the index are checked here, so callers may pass on whatever row AddRow or
  // a loop gives them.
  if (!list || row < 0 || size_t(row) >= fAutoClasses.size()) return;
  const SAutoClassEntry& e = fAutoClasses[size_t(row)];
  list->EnsureRow(row, 0).SetItemImage(e.use ? fClassCheckImage : fClassBlankImage);
  list->EnsureRow(row, 1).SetItemText(e.displayName);
  // A class name containing % is shown as blank, but the entry keeps it, and ApplyToSettings
  // stores it unchanged unless the user picks another class.
  list->EnsureRow(row, 2).SetItemText(e.className.Find(TXString("%"), 0, false) >= 0 ? TXString() : e.className);
}

void CDlgIrrigationSettings::FillClassList() {
  if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(kClassList)) {
    list->DeleteAllRows();
    for (size_t i = 0; i < fAutoClasses.size(); ++i) SetClassRow(list->AddRow(TXString()));
  }
  // A coverage class the document does not have yet can still be shown.
  for (int32_t level = 0; level < 5; ++level) {
    if (fCoverageClasses[level].IsEmpty() || YDFC::YDObjects::YDClass::IsValidClassName(fCoverageClasses[level]))
      continue;
    if (auto* chooser = GetChooseClassPopupCtrlByID(kCoverageChoosers[level]))
      chooser->AddClassChoice(fCoverageClasses[level]);
  }
}

// Redraws the cells in place. FillClassList would delete the rows and with them the selection that
// the class controls work on.
void CDlgIrrigationSettings::RefreshClassList() {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kClassList);
  if (!list) return;
  for (int16_t row = 0; row < list->GetNumRows() && size_t(row) < fAutoClasses.size(); ++row) SetClassRow(row);
}

std::vector<size_t> CDlgIrrigationSettings::SelectedClassRows() {
  std::vector<size_t> rows;
  if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(kClassList)) list->GetSelectedRows(rows);
  // Indices past the entries are dropped here, so callers can index fAutoClasses with the result
  // directly.
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](size_t r) { return r >= fAutoClasses.size(); }),
             rows.end());
  return rows;
}

// Shows the state of the selected rows in the check box, its label and the class chooser. The
// clicked row supplies the details when one row is selected; a click outside the rows or an empty
// selection resets all three.
void CDlgIrrigationSettings::UpdateClassControls(int64_t row) {
  auto* check = GetCheckButtonCtrlByID(kClassUse);
  auto* chooser = GetChooseClassPopupCtrlByID(kClassChooser);
  const std::vector<size_t> selected = SelectedClassRows();
  TXString label = Str("kSelectAutoClassCheck");
  int32_t state = 0;
  TXString className;
  if (row < 0 || size_t(row) >= fAutoClasses.size() || selected.empty()) {
    label.Replace(TXString("%0"), TXString());
  } else if (selected.size() == 1) {
    const SAutoClassEntry& e = fAutoClasses[size_t(row)];
    state = e.use ? 1 : 0;
    label.Replace(TXString("%0"), e.displayName);
    if (e.className.Find(TXString("%"), 0, false) < 0) className = e.className;
  } else {
    size_t used = 0;
    for (size_t r : selected) used += fAutoClasses[r].use ? 1 : 0;
    // 1 means all are used, 0 none and 2 a mixture: two used out of three selected give 2.
    state = used == selected.size() ? 1 : used == 0 ? 0 : 2;
    label.Replace(TXString("%0"), Str("MultipleSelection"));
    // Starts from the first selected class and is cleared as soon as another differs, ignoring
    // case, so the chooser names a class only if the whole selection shares it.
    className = fAutoClasses[selected[0]].className;
    for (size_t r : selected)
      if (!fAutoClasses[r].className.EqualNoCase(className)) className.Clear();
  }
  if (check) {
    check->SetThreeState(state);
    check->SetText(label);
  }
  if (chooser) chooser->SelectClass(className);
}

void CDlgIrrigationSettings::OnClassListClick(TControlID, YDDialogEventArgs& args) {
  int64_t row = -1, column = -1;
  const int32_t type = args.GetListBrowserEventInfo(row, column);
  const std::vector<size_t> selected = SelectedClassRows();
  if (type == kListClickEvent && column == 0 && row >= 0 && size_t(row) < fAutoClasses.size()) {
    // The clicked row decides for the whole selection instead of each row flipping by itself: with
    // marks on, off, off, a click on the first turns all three off.
    const bool use = !fAutoClasses[size_t(row)].use;
    fAutoClasses[size_t(row)].use = use;
    if (selected.size() > 1)
      for (size_t r : selected) fAutoClasses[r].use = use;
  }
  // Runs after the entries have changed, so the check box reflects the new marks.
  UpdateClassControls(row);
  RefreshClassList();
}

void CDlgIrrigationSettings::OnAutoClassCheck(TControlID, YDDialogEventArgs&) {
  auto* check = GetCheckButtonCtrlByID(kClassUse);
  if (!check) return;
  // Only a full check counts as use; the mixed state is treated as off.
  const bool use = check->GetThreeState() == 1;
  for (size_t r : SelectedClassRows()) fAutoClasses[r].use = use;
  RefreshClassList();
}

void CDlgIrrigationSettings::OnAutoClassChosen(TControlID, YDDialogEventArgs&) {
  auto* chooser = GetChooseClassPopupCtrlByID(kClassChooser);
  if (!chooser) return;
  TXString name;
  chooser->GetSelectedClassName(name);
  // A multiple selection gets the same class throughout. The use marks are not touched.
  for (size_t r : SelectedClassRows()) fAutoClasses[r].className = name;
  RefreshClassList();
}

// ---------------------------------------------------------------------------
// Units, enabling, reset and apply.

void CDlgIrrigationSettings::OnUnitChanged(TControlID id, YDDialogEventArgs&) {
  for (size_t k = 0; k < 5; ++k) {
    // One handler serves the five unit popups and finds the kind by the control's id.
    if (kKinds[k].unit != id) continue;
    YDPullDownMenuCtrl* popup = GetPullDownMenuCtrlByID(id);
    const int16_t index = popup ? popup->GetSelectedIndex() : -1;
    // With nothing selected the index is -1, and the earlier unit is kept.
    if (index >= 0) fCurrentUnit[k] = index;
  }
}

void CDlgIrrigationSettings::OnPrecisionChanged(TControlID id, YDDialogEventArgs&) {
  YDPullDownMenuCtrl* popup = GetPullDownMenuCtrlByID(id);
  const int16_t index = popup ? popup->GetSelectedIndex() : -1;
  if (index < 0) return;
  // The angle has no row in kKinds, so it is handled apart; its slot takes the raw popup index, as
  // LoadFromSettings leaves it.
  if (id == kAnglePrecision) fPrecision[2] = index;
  for (size_t k = 0; k < 5; ++k)
    if (kKinds[k].precision == id) fPrecision[kGroupSlot[k]] = index;
}

void CDlgIrrigationSettings::OnCustomUnitButton(TControlID id, YDDialogEventArgs&) {
  for (size_t k = 0; k < 5; ++k) {
    if (kKinds[k].custom != id || !fUnitGroups[kGroupSlot[k]]) continue;
    // The dialog keeps a reference to the group, which belongs to the service and so outlasts this
    // local object.
    CDlgCustomUnits dialog(*fUnitGroups[kGroupSlot[k]], fCustomUnits[k]);
    // The result goes into this dialog's copy, so the service learns of it no earlier than
    // ApplyToSettings.
    if (dialog.RunDialogLayout(TXString("CustomUnits")) == 1) dialog.GetResult(fCustomUnits[k]);
  }
}

void CDlgIrrigationSettings::OnUpdateUI() {
  // The custom button is enabled just while the custom unit is chosen: for distance that is index
  // 2, for pressure index 3.
  for (size_t k = 0; k < 5; ++k) EnableControl(kKinds[k].custom, fCurrentUnit[k] == kKinds[k].customPosition);
  const bool rows = !SelectedClassRows().empty();
  for (TControlID id : {kClassUse, kClassLabel, kClassChooser}) EnableControl(id, rows);
}

void CDlgIrrigationSettings::OnResetButton(TControlID, YDDialogEventArgs&) {
  // The question comes first because the reset works on the service directly, not on this dialog's
  // copies.
  if (AlertQuestion(Str("MsgResetSettings"), Str("MsgResetSettingsAdv"), 0, TXString(), TXString(), TXString(),
                    TXString()) != 1)
    return;
  if (!fUnits) return;
  // The service's ResetDocumentSettings reloads the defaults (ReloadDefaults).
  fUnits->ResetDocumentSettings();
  // Order matters: the service is reset, then the fields are read from it, and the controls are
  // filled from the fields after that.
  LoadFromSettings();
  FillPipeLines();
  FillClassList();
  UpdateData(true);
  CloseDialog(true);
}

// Writes the fields back to the service and then saves them. Call it after a confirmed close;
// without a service it does nothing.
void CDlgIrrigationSettings::ApplyToSettings() {
  if (!fUnits) return;
  Data::CIrrigationUnitsImpl& u = *fUnits.Get();
  // The custom units and precisions first: each unit setter stores its
  // kind's record, precision and unit included, at once.
  for (size_t k = 0; k < 5; ++k) u.SetCustomUnit(kKinds[k].group, fCustomUnits[k]);
  u.SetPrecision(Data::kUnitDimSize, fPrecision[0]);
  u.SetPrecision(Data::kUnitDimDistance, fPrecision[1]);
  // The angle slot is a popup index and must be turned back into the service's form: index 5 is
  // stored as 2 decimals.
  u.SetPrecision(Data::kUnitAngleDeg, AnglePrecisionOf(fPrecision[2]));
  u.SetPrecision(Data::kUnitPressure, fPrecision[3]);
  u.SetPrecision(Data::kUnitFlow, fPrecision[4]);
  u.SetPrecision(Data::kUnitVelocity, fPrecision[5]);
  // SetSizeUnit and SetDistanceUnit are the service's SetDimSizeUnit and
  // SetDimDistanceUnit, the line definitions' setters its SetMainLinePipeDef
  // and SetLateralLinePipeDef, SetCoverageClassName, SetKindClassEnabled and
  // SetKindClassName its SetCoverageClass, SetAutoClassUse and
  // SetAutoClassName, and SaveSettingsToDocument its SaveToDocument: the
  // service's own names hold.
  u.SetSizeUnit(fCurrentUnit[0]);
  u.SetDistanceUnit(fCurrentUnit[1]);
  u.SetPressureUnit(fCurrentUnit[2]);
  u.SetFlowUnit(fCurrentUnit[3]);
  u.SetVelocityUnit(fCurrentUnit[4]);
  u.SetErrorFactor(fErrorFactor);
  u.SetMaxPressVariation(fMaxPressVariation);
  for (int32_t i = 0; i < 2; ++i) {
    // Starting from a copy of the present definition preserves whatever it holds that this dialog
    // does not edit; the drip tubing below is treated the same way.
    Data::CPipeDef def = i == 0 ? u.GetMainLineDef() : u.GetLateralLineDef();
    def.pipeType = fLines[i].pipeType;
    def.maxVelocity = fLines[i].maxVelocity;
    def.trenchDepth = fLines[i].trenchDepth;
    def.sleeveDiameter = fLines[i].sleeveDiameter;
    def.sizingList = fLines[i].SizingList();
    if (i == 0)
      u.SetMainLineDef(def);
    else
      u.SetLateralLineDef(def);
  }
  Data::CDripTubingDef drip = u.GetDripTubingDef();
  drip.pipeType = fLines[2].pipeType;
  drip.trenchDepth = fLines[2].trenchDepth;
  u.SetDripTubingDef(drip);
  u.SetAutomaticIDStyle(fZoneStyle);
  for (int32_t level = 0; level < 5; ++level) u.SetCoverageClassName(level, fCoverageClasses[level]);
  // Relies on LoadFromSettings having added one entry per kind, which it does whenever the units
  // service is there, the condition tested on entry.
  for (int32_t i = 0; i < kObjectKinds; ++i) u.SetKindClassEnabled(i, fAutoClasses[size_t(i)].use);
  for (int32_t i = 0; i < kObjectKinds; ++i) u.SetKindClassName(i, fAutoClasses[size_t(i)].className);
  // Saving comes last so that the document receives the values of all the setters above.
  u.SaveSettingsToDocument();
}

// The macros have to open a function body, since plain loops stand between them. Controls
// registered in a loop share one handler, which tells them apart by id.
EVENT_DISPATCH_MAP_BEGIN(CDlgIrrigationSettings)
for (TControlID id : {kSizeUnit, kDistanceUnit, kPressureUnit, kFlowUnit, kVelocityUnit})
  ADD_DISPATCH_EVENT(id, OnUnitChanged)
for (TControlID id : {kSizePrecision, kDistancePrecision, kAnglePrecision, kPressurePrecision, kFlowPrecision,
                      kVelocityPrecision})
  ADD_DISPATCH_EVENT(id, OnPrecisionChanged)
for (TControlID id : {kSizeCustom, kDistanceCustom, kPressureCustom, kFlowCustom, kVelocityCustom})
  ADD_DISPATCH_EVENT(id, OnCustomUnitButton)
ADD_DISPATCH_EVENT(kMainPipeType, OnPipeTypeChanged)
ADD_DISPATCH_EVENT(kLateralPipeType, OnPipeTypeChanged)
ADD_DISPATCH_EVENT(kMainSizes, OnSizingListClick)
ADD_DISPATCH_EVENT(kLateralSizes, OnSizingListClick)
ADD_DISPATCH_EVENT(kMainUseAll, OnUseAllSizes)
ADD_DISPATCH_EVENT(kLateralUseAll, OnUseAllSizes)
ADD_DISPATCH_EVENT(kMainUseNone, OnUseNoSizes)
ADD_DISPATCH_EVENT(kLateralUseNone, OnUseNoSizes)
ADD_DISPATCH_EVENT(kClassList, OnClassListClick)
ADD_DISPATCH_EVENT(kClassUse, OnAutoClassCheck)
ADD_DISPATCH_EVENT(kClassChooser, OnAutoClassChosen)
ADD_DISPATCH_EVENT(kResetButton, OnResetButton)
EVENT_DISPATCH_MAP_END

bool RunIrrigationSettings() {
  CDlgIrrigationSettings dialog;
  // Any other way of closing returns before ApplyToSettings, and edits held in the dialog's fields
  // vanish with it.
  if (dialog.RunDialogLayout(TXString("IrrigationSettings")) != 1) return false;
  // Must precede the regeneration below, so that the objects are rebuilt with the stored settings
  // and not the old ones.
  dialog.ApplyToSettings();
  // Regenerate every object with the new settings.
  Tools::ForEachIrrigationObject([](KDObjectHandle h) { gSDK->ResetObject(h); });
  return true;
}

}  // namespace Irrigation::UI
