// The graticule's settings dialog (start and spacing in degrees and in
// drawing units kept in step, major counts, labels, pens) and its
// object-info pane.
#include <cmath>
#include <cstdio>
#include <new>

#include "Graticule/Graticule.h"
#include "HostQuery.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GISConstants.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/tools/WidgetsProvider.h"
#include "ydfc/ui/YDControls.h"

namespace Graticule {

using namespace YDFC::YDUI;
using YDFC::ExtensionSupport::CWidgetsEditProvider;

namespace {

constexpr int16_t kLayout = 11210;
// The string list that holds the preferences title has the same number as the dialog layout.
constexpr int16_t kListDialog = 11210;
constexpr int16_t kUndoMode = 21;

// The menu position is stored directly as the label style, so this order must match the keys in
// GraticuleData.cpp, and likewise for the precision below.
const char* const kStyleKeys[] = {"ObjectLabelStyle_DegMin", "ObjectLabelStyle_Dec"};
const char* const kPrecisionKeys[] = {"ObjectLabelPrec_2", "ObjectLabelPrec_3", "ObjectLabelPrec_4", "ObjectLabelPrec_5",
                                      "ObjectLabelPrec_6", "ObjectLabelPrec_7", "ObjectLabelPrec_8"};

// Always eight decimals, the finest label precision offered: 12.5 shows as "12.50000000" followed
// by the mark.
TXString DegreeText(double value, const TXString& mark) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8f", value);
  return TXString(text) + mark;
}

// A relative comparison, so rounding noise does not count as an edit. For values near 100 the
// limit is about 1e-11. Two zeros are equal because 0 > 0 is false.
bool Differs(double a, double b) { return std::fabs(a - b) > 1e-13 * std::max(std::fabs(a), std::fabs(b)); }
bool Differ(const SGraticuleAngles& a, const SGraticuleAngles& b) {
  return Differs(a.startLat, b.startLat) || Differs(a.startLon, b.startLon) || Differs(a.spacingLat, b.spacingLat) ||
         Differs(a.spacingLon, b.spacingLon);
}
bool Differ(const SGraticuleDistances& a, const SGraticuleDistances& b) {
  return Differs(a.startX, b.startX) || Differs(a.startY, b.startY) || Differs(a.spacingX, b.spacingX) ||
         Differs(a.spacingY, b.spacingY);
}

}  // namespace

// Copies the settings into the fields that the controls are bound to. The caller's object is not
// changed by the dialog; results reach it through StoreInto once the caller sees the dialog
// accepted.
CGraticuleSettingsDlg::CGraticuleSettingsDlg(bool preferences, const CGraticuleData& settings)
    : fPreferences(preferences), fSettings(settings) {
  fDegreeMark = Text("degreeMark");
  fStartType = settings.startType;
  fSpacingType = settings.spacingType;
  fDegrees.startLat = fDegrees.startLon = 0;
  fDistances.startX = fDistances.startY = 1e100;
  // Supplies the form that is not stored, for example drawing units for a start given in degrees.
  // The values set just before remain where no conversion succeeds.
  fSettings.ComputeGrid(fDegrees, fDistances);
  fLatMajorCount = settings.latMajorCount;
  fLonMajorCount = settings.lonMajorCount;
  fLabelMajor = settings.labelMajor;
  fLabelMinor = settings.labelMinor;
  fLabelStyle = int16_t(settings.labelStyle);
  fLabelPrecision = int16_t(settings.labelPrecision);
  fMajorColor = settings.majorColor;
  fMinorColor = settings.minorColor;
  fMajorLineStyle = settings.majorLineStyle;
  fMajorLineWeight = settings.majorLineWeight;
  fMinorLineStyle = settings.minorLineStyle;
  fMinorLineWeight = settings.minorLineWeight;
  // The baseline for OnCoordinateEdited, which converts only after a value has moved away from
  // these copies.
  fLastDegrees = fDegrees;
  fLastDistances = fDistances;
}

bool CGraticuleSettingsDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(kLayout); }

void CGraticuleSettingsDlg::OnSetUpEvent() {
  YDDialog::OnSetUpEvent();
  // The one visible difference between the two uses of the dialog: as the tool's preferences it
  // gets another title, while for an object the layout's own title stays.
  if (fPreferences) SetDialogTitle(::Data::ResourceText(kListDialog, 87));
}

// The menus are emptied before filling so that entries from the layout cannot shift the positions,
// which are stored as the settings' values.
void CGraticuleSettingsDlg::OnInitializeContent() {
  if (YDPullDownMenuCtrl* style = GetPullDownMenuCtrlByID(32)) {
    style->DeleteAllItems();
    for (const char* key : kStyleKeys) style->AddItem(Text(key));
  }
  if (YDPullDownMenuCtrl* precision = GetPullDownMenuCtrlByID(34)) {
    precision->DeleteAllItems();
    for (const char* key : kPrecisionKeys) precision->AddItem(Text(key));
  }
}

// Ties control numbers to members, so the dialog moves the values both ways. Two radio buttons
// share one variable: button 10 stands for 0 and button 13 for 1 in fStartType.
void CGraticuleSettingsDlg::OnDDXInitialize() {
  AddDDX_RadioButton(10, &fStartType, 0);
  AddDDX_RadioButton(13, &fStartType, 1);
  AddDDX_RadioButton(18, &fSpacingType, 0);
  AddDDX_RadioButton(21, &fSpacingType, 1);
  const TXString mark = fDegreeMark;
  // The mark is captured by value, so the converter does not depend on a local variable of this
  // method.
  auto toText = [mark](double value, TXString& text) { text = DegreeText(value, mark); };
  // The C conversion: text after the number (the degree mark) is ignored.
  auto fromText = [](const TXString& text) { return text.atof(); };
  AddDDX_EditTextValue(11, &fDegrees.startLat, toText, fromText);
  AddDDX_EditTextValue(12, &fDegrees.startLon, toText, fromText);
  AddDDX_EditTextValue(19, &fDegrees.spacingLat, toText, fromText);
  AddDDX_EditTextValue(20, &fDegrees.spacingLon, toText, fromText);
  // Lengths in document units from the georeference origin, both axes
  // alike, in edit type 3. The dialog's field list calls that type the
  // X-coordinate field, while the SDK's table of edit-real types, which owns
  // those constants, gives the X-coordinate field 4 and names 3 the
  // dimension field: the type's value holds, under the SDK's name for it.
  AddDDX_EditReal(14, &fDistances.startY, YDEditRealCtrl::kEditControlDimension);
  AddDDX_EditReal(15, &fDistances.startX, YDEditRealCtrl::kEditControlDimension);
  AddDDX_EditReal(22, &fDistances.spacingY, YDEditRealCtrl::kEditControlDimension);
  AddDDX_EditReal(23, &fDistances.spacingX, YDEditRealCtrl::kEditControlDimension);
  AddDDX_EditInteger(26, &fLatMajorCount);
  AddDDX_EditInteger(27, &fLonMajorCount);
  AddDDX_CheckButton(29, &fLabelMajor);
  AddDDX_CheckButton(30, &fLabelMinor);
  AddDDX_PulldownMenu(32, &fLabelStyle);
  AddDDX_PulldownMenu(34, &fLabelPrecision);
  AddDDX_ColorPopup(37, &fMajorColor, false);
  AddDDX_ColorPopup(39, &fMinorColor, false);
  AddDDX_LineAttribsPopup(41, &fMajorLineStyle, &fMajorLineWeight);
  AddDDX_LineAttribsPopup(43, &fMinorLineStyle, &fMinorLineWeight);
}

// Just the fields of the chosen type can be edited. The other pair stays visible and shows the
// converted values.
void CGraticuleSettingsDlg::OnUpdateUI() {
  EnableControl(11, fStartType == 0);
  EnableControl(12, fStartType == 0);
  EnableControl(14, fStartType == 1);
  EnableControl(15, fStartType == 1);
  EnableControl(19, fSpacingType == 0);
  EnableControl(20, fSpacingType == 0);
  EnableControl(22, fSpacingType == 1);
  EnableControl(23, fSpacingType == 1);
}

// Keeps degrees and drawing units in step: an edit in one set recomputes the other, start and
// spacing together. The control number tells which set was edited, and the comparison skips events
// that changed no number, such as retyping the same value.
void CGraticuleSettingsDlg::OnCoordinateEdited(TControlID id, YDDialogEventArgs&) {
  const bool degrees = id == 11 || id == 12 || id == 19 || id == 20;
  if (degrees) {
    if (Differ(fDegrees, fLastDegrees)) {
      fSettings.AnglesToDistances(fDegrees, fDistances);
      // Both baselines move together; otherwise the values just computed would look like an edit
      // of the other set at the next event.
      fLastDegrees = fDegrees;
      fLastDistances = fDistances;
    }
  } else if (Differ(fDistances, fLastDistances)) {
    fSettings.DistancesToAngles(fDistances, fDegrees);
    fLastDegrees = fDegrees;
    fLastDistances = fDistances;
  }
  // The field being typed in keeps its text.
  UpdateData(true, id, true);
}

// Writes the chosen form of start and spacing, and the type along with it, since the same two
// members hold either degrees or drawing units. The handle of the target is left alone, so a
// following Save still goes where it was bound.
void CGraticuleSettingsDlg::StoreInto(CGraticuleData& settings) const {
  settings.startType = fStartType;
  if (fStartType == 1) {
    // In drawing units the latitude member takes Y and the longitude member X, as ComputeGrid
    // expects.
    settings.startLat = fDistances.startY;
    settings.startLon = fDistances.startX;
  } else {
    settings.startLat = fDegrees.startLat;
    settings.startLon = fDegrees.startLon;
  }
  settings.spacingType = fSpacingType;
  // Decided separately from the start, so a grid may start at a latitude and longitude and yet be
  // spaced in drawing units.
  if (fSpacingType == 1) {
    settings.spacingLat = fDistances.spacingY;
    settings.spacingLon = fDistances.spacingX;
  } else {
    settings.spacingLat = fDegrees.spacingLat;
    settings.spacingLon = fDegrees.spacingLon;
  }
  settings.latMajorCount = fLatMajorCount;
  settings.lonMajorCount = fLonMajorCount;
  settings.labelMajor = fLabelMajor;
  settings.labelMinor = fLabelMinor;
  settings.majorColor = fMajorColor;
  settings.minorColor = fMinorColor;
  settings.majorLineStyle = fMajorLineStyle;
  settings.majorLineWeight = fMajorLineWeight;
  settings.minorLineStyle = fMinorLineStyle;
  settings.minorLineWeight = fMinorLineWeight;
  settings.labelStyle = fLabelStyle;
  settings.labelPrecision = fLabelPrecision;
}

// The eight coordinate fields share one handler, which sorts them by number. A new coordinate
// field needs an entry here and, if it is in degrees, a place in the handler's test.
EVENT_DISPATCH_MAP_BEGIN(CGraticuleSettingsDlg)
ADD_DISPATCH_EVENT(11, OnCoordinateEdited)
ADD_DISPATCH_EVENT(12, OnCoordinateEdited)
ADD_DISPATCH_EVENT(19, OnCoordinateEdited)
ADD_DISPATCH_EVENT(20, OnCoordinateEdited)
ADD_DISPATCH_EVENT(14, OnCoordinateEdited)
ADD_DISPATCH_EVENT(15, OnCoordinateEdited)
ADD_DISPATCH_EVENT(22, OnCoordinateEdited)
ADD_DISPATCH_EVENT(23, OnCoordinateEdited)
EVENT_DISPATCH_MAP_END

// ---------------------------------------------------------------------------

CShapePaneGraticule::CShapePaneGraticule(IYDUnknown* extension)
    : YCOMImpl<Yardlow::Extension::IProviderShapePane>(extension), fDegreeMark(Text("degreeMark")) {}

// The widget numbers are a contract with the handlers below: 1 opens the settings dialog, 3, 4, 6
// and 7 are answered by OnWidgetEvent, and 15 is switched in UpdateWidgets.
void CShapePaneGraticule::InitWidgets(int32_t objectType, IExtendedProps* props) {
  if (props) props->SetObjectTypePropertyChar(objectType, 81, 2);
  CWidgetsEditProvider provider(props, objectType, -1);
  provider.AddWidget(1, 12, Text("OIP_Settings"));
  provider.AddWidget(2, 100, Text("OIP_GridStartSep"));
  // This row and the other latitude and longitude rows of start and spacing are not tied to a
  // parameter by name, because their text depends on whether the value is in degrees or drawing
  // units.
  provider.AddWidget(3, 4, Text("OIP_Latitude")).SetIndent(1);
  provider.AddWidget(4, 4, Text("OIP_Longitude")).SetIndent(1);
  provider.AddWidget(5, 100, Text("OIP_GridSpacingSep"));
  provider.AddWidget(6, 4, Text("OIP_Latitude")).SetIndent(1);
  provider.AddWidget(7, 4, Text("OIP_Longitude")).SetIndent(1);
  provider.AddWidget(8, 100, Text("OIP_MajorLinesSep"));
  // Rows created with a parameter name are bound to that parameter. Despite its name, this one
  // holds the major line count.
  provider.AddWidget(9, TXString("lat_minLineSpac"), Text("OIP_Latitude")).SetIndent(1);
  provider.AddWidget(10, TXString("lon_minLineSpac"), Text("OIP_Longitude")).SetIndent(1);
  provider.AddWidget(11, 100, Text("OIP_LabelSep"));
  provider.AddWidget(12, TXString("labelMaj")).SetIndent(1);
  provider.AddWidget(13, TXString("labelMin")).SetIndent(1);
  provider.AddWidget(14, TXString("labelStyle")).SetIndent(1);
  provider.AddWidget(15, TXString("labelPrecision")).SetIndent(1);
}

// Reads the object's parameters once into a settings copy that the handlers share until
// Deactivate.
void CShapePaneGraticule::Activate(KDObjectHandle object, const uint8_t*) {
  fObject = object;
  fSettings = std::make_shared<CGraticuleData>(object);
}

// With the settings gone, the handlers below return early instead of touching an object that is no
// longer shown.
void CShapePaneGraticule::Deactivate() {
  fObject = nullptr;
  fSettings.reset();
}

void CShapePaneGraticule::UpdateWidgets(YDFC::ExtensionSupport::IWidgetProvider* widgets) {
  if (!widgets || !fSettings) return;
  // The precision applies to decimal degrees only: the first of the state
  // flags (shown, enabled, marked).
  if (YDFC::ExtensionSupport::WidgetRecord* record = widgets->GetWidget(15)) record->flag1 = fSettings->labelStyle == 1;
}

bool CShapePaneGraticule::OnWidgetChange(const Yardlow::Extension::ShapePaneWidgetChange& change, bool&, bool&) {
  // Every change is answered as handled; only the settings button acts.
  if (change.widgetID != 1 || !fSettings || !fObject) return true;
  // The dialog works on its own copy, so cancelling leaves the pane's settings as they were.
  CGraticuleSettingsDlg dialog(false, *fSettings);
  if (dialog.RunDialogLayout(TXString("GraticuleSettings")) == 1) {
    dialog.StoreInto(*fSettings);
    // The event opens before the first parameter is written and closes after the reset, so one
    // undo covers the whole change.
    gSDK->BeginUndoEvent(kUndoMode);
    fSettings->SetHandle(fObject);
    fSettings->WriteToParameters();
    gSDK->ResetObject(fObject);
    gSDK->EndUndoEvent();
  }
  return true;
}

// Serves both directions for the four coordinate rows: a query fills in the display text,
// otherwise the typed text is parsed and stored. Other rows, or a missing value, are answered with
// false.
bool CShapePaneGraticule::OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent& event) {
  const uint32_t id = event.widgetID;
  if (!fSettings || !event.value || (id != 3 && id != 4 && id != 6 && id != 7)) return false;
  const bool start = id == 3 || id == 4;
  const bool inUnits = (start ? fSettings->startType : fSettings->spacingType) == 1;
  // A reference to the member behind the row, so reading and storing share one selection: 3 and 4
  // are the start's latitude and longitude, 6 and 7 the spacing's.
  double& value = start ? (id == 3 ? fSettings->startLat : fSettings->startLon)
                        : (id == 6 ? fSettings->spacingLat : fSettings->spacingLon);
  if (event.query) {
    // Drawing units are shown as a dimension text, degrees with eight decimals and the mark.
    event.value->SetText(inUnits ? YDFC::Tools::YDStringConv(value).GetDimensionText() : DegreeText(value, fDegreeMark));
    return true;
  }
  TXString text;
  event.value->GetText(text);
  double typed = 0;
  if (inUnits) {
    typed = YDFC::Tools::YDStringConv(text).GetDimension();
  } else {
    // Text that does not read as an angle reads as 0.
    if (!JD_AngleTextToNumber(gHostCallBack, text, &typed)) typed = 0;
  }
  // A start may be zero or negative, but a spacing must be positive. In degrees, typing "abc"
  // parses as 0: a start becomes 0, while a spacing keeps its previous value.
  if (start || typed > 0) value = typed;
  if (fObject) {
    // WriteToParameters does nothing without a handle, so the settings are bound to the shown
    // object first.
    fSettings->SetHandle(fObject);
    fSettings->WriteToParameters();
  }
  return true;
}

}  // namespace Graticule
