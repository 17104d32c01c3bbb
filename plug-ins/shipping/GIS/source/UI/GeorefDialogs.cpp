// The georeferencing dialogs.
#include "UI/GeorefDialogs.h"

#include <algorithm>
#include <cstdlib>

#include "CFormatString.h"
#include "HostChoosers.h"
#include "HostFiling.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "TXResourceString.h"
#include "HostQuery.h"
#include "IEditPermission.h"
#include "IScriptEngines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GISConstants.h"
#include "Data/ProjectionRepository.h"
#include "Data/SpatialReference.h"
#include "UI/CopyGeoFromLayerDlg.h"
#include "UI/CRSLookUpDlg.h"
#include "UI/SaveCRSDlg.h"
#include "ydfc/tools/NumberUtils.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"

namespace UI {

using Data::CGeoRefData;
using Data::CYDSpatialReference;

// The projections in the searchable pull-down, each group of the list under
// a heading of its localized name, with the names (and the pull-down's keys)
// beside them and an empty entry at each group break.
class CGeoRefBase::CProjNameListener final : public Data::IProjectionListener {
 public:
  // Lets the user edit the georeferencing of a document or a layer on a working copy, fRecord,
  // which ApplyTo writes out. CGeoRefBase holds the shared part: it lists projections and
  // ellipsoids, shows the parameter rows that the repository describes, and writes edits back into
  // the copy. Refresh and ShowCoordinateSystem rebuild the WKT text, the projection list and the
  // parameter rows from the copy, in that order. The document's dialog adds the EPSG details, the
  // look-up and the file import; the layer's dialog switches between the document's georeferencing
  // and its own.
  CProjNameListener(std::vector<TXString>& names, std::vector<TXString>& keys,
                  YDFC::YDUI::YDSearchablePulldownCtrl* control)
      : fNames(names), fControl(control), fKeys(keys) {}
  // Merely notes the break. The heading is added when the group's first projection arrives, so a
  // group without projections leaves none. A fresh UUID serves as the heading's key, which keeps
  // it apart from the projection names used as keys for the other items.
  void OnDelimiter(const TXString& group) override {
    fGroupOpen = true;
    YDFC::Tools::YDUUID uuid;
    YDFC::Tools::NewUUID(uuid);
    fGroupKey = YDFC::Tools::UUIDToText(uuid, false);
    fGroupName = group;
  }
  // Names and keys grow together, so an index means the same entry in both. X, Y, a break and Z
  // give the names X, Y, an empty one and Z. OnUpdateUI later counts these empty entries to find
  // the saved systems.
  void OnProjection(const TXString& name, const TXString& localized) override {
    if (fGroupOpen) {
      fGroupOpen = false;
      if (!fNames.empty() && !fNames.back().IsEmpty()) {
        fNames.push_back(TXString());
        fKeys.push_back(TXString());
        if (fControl) fControl->AddItem(fGroupKey, GroupText(), TXString(), TXString());
      }
    }
    fNames.push_back(name);
    fKeys.push_back(name);
    if (!fControl) return;
    if (fGroupKey.IsEmpty())
      fControl->AddItem(name, localized, TXString(), TXString());
    else
      fControl->AddSubItem(name, localized, fGroupKey);
  }

 private:
  // A group without a name, or one whose name has no text in the resources, gets the heading
  // stored under "User".
  TXString GroupText() const {
    TXString text;
    if (!fGroupName.IsEmpty())
      text = TXString(TXModuleStringResource("CoordSysLocalization", fGroupName.GetStdString().c_str(), 1));
    if (text.IsEmpty()) text = TXString(TXModuleStringResource("CoordSysLocalization", "User", 1));
    return text;
  }

  std::vector<TXString>& fNames;
  YDFC::YDUI::YDSearchablePulldownCtrl* fControl;
  bool fGroupOpen = false;
  TXString fGroupKey;
  TXString fGroupName;
  // The pull-down's key of each name, kept beside the names.
  std::vector<TXString>& fKeys;
};

// The ellipsoid names beside the control's items, a separator at each break.
class CGeoRefBase::CEllipsoidNameListener final : public Data::IEllipsoidListener {
 public:
  CEllipsoidNameListener(std::vector<TXString>& names, YDFC::YDUI::YDPullDownMenuCtrl* control)
      : fNames(names), fControl(control) {}
  // A break before the first name is dropped. A later one adds a separator to the control and an
  // empty name to the vector, so that a control index can be used directly as an index into
  // fEllipsoidNames, as OnParameterChanged does.
  void OnDelimiter() override {
    if (fNames.empty()) return;
    fNames.push_back(TXString());
    if (fControl) fControl->AddItem(TXString("-"));
  }
  void OnEllipsoid(const TXString& name, const TXString& localized) override {
    // An empty name is left out because an empty entry stands for a separator.
    if (name.IsEmpty()) return;
    fNames.push_back(name);
    if (fControl) fControl->AddItem(localized);
  }

 private:
  std::vector<TXString>& fNames;
  YDFC::YDUI::YDPullDownMenuCtrl* fControl;
};

namespace {

// A number written for the record: fixed notation, ten decimals.
TXString Fixed10(double value) {
  CFormatString text(TXString("%.10f"));
  text << value;
  return text.Format();
}

bool MayChangeSettings() {
  YCOMPtr<IHostOperationPermission> permission =
      QueryHostInterface<IHostOperationPermission>(IID_IHostOperationPermission);
  // When the host offers no permission service, changes are allowed.
  return !permission || permission->MayChangeDocumentSettings();
}

}  // namespace

// Any transfer mode other than 1 and 2 counts as none, so exactly one of the three radio flags
// starts out set.
CGeoRefBase::CGeoRefBase(const CGeoRefData& record)
    : fLat(record.GetOrgLat()),
      fLon(record.GetOrgLon()),
      fAngle(record.GetAngNorth()),
      fUseOrigin(record.GetUseOrigin()),
      fTransferNone(record.GetTransferMode() != 1 && record.GetTransferMode() != 2),
      fTransferAll(record.GetTransferMode() == 1),
      fTransferMove(record.GetTransferMode() == 2),
      fTransferImages(record.GetTransfImage()),
      fRecord(record) {
  SetSavedSettingsTag(TXString("GIS"));
}

namespace {

constexpr int16_t kAngleUnitVariable = 174;
constexpr int16_t kAnglePrecisionVariable = 120;

// The origin fields show plain decimal degrees when the host's angles are
// in degrees shown whole or with decimals of seconds; otherwise they use the
// host's angle text. The precision's preset decides when the host does not
// answer: reading then takes the host's text, writing takes it too.
bool PlainDecimalOrigin(int32_t precisionPreset) {
  int16_t unit = 0;
  int32_t precision = precisionPreset;
  if (gSDK) {
    gSDK->GetHostVariable(kAngleUnitVariable, &unit);
    gSDK->GetHostVariable(kAnglePrecisionVariable, &precision);
  }
  return unit == 0 && (precision == 1 || precision > 4);
}

}  // namespace

// Writes a decimal text, such as 47.50000000 for 47.5, when the host's settings ask for it or when
// there is no host to format the angle.
TXString CGeoRefBase::NumberToText(double value) {
  if (!PlainDecimalOrigin(2) && gSDK) {
    TXString text;
    gSDK->FormatAngle(value, text);
    return text;
  }
  CFormatString format(TXString("%.8f"));
  format << value;
  return format.Format();
}

// Applies the same test as NumberToText, so that under given host settings a text is read in the
// form in which it was written. A text the host cannot parse counts as 0.
double CGeoRefBase::TextToNumber(const TXString& text) {
  if (PlainDecimalOrigin(0)) return text.atof();
  double value = 0;
  return gSDK && gSDK->ParseAngle(text, value) ? value : 0;
}

bool CGeoRefBase::CreateDialogLayout() {
  // The layout reads the widest value labels (its parameter rows' labels take
  // that width) and the coordinate-system mode from the script engine.
  YCOMPtr<Yardlow::IYardscriptEngine> engine =
      QueryHostInterface<Yardlow::IYardscriptEngine>(IID_IYardscriptEngine);
  uint64_t otherWidth = 5, editBoxWidth = 5;
  if (engine && Data::CGeoRefProjectionRepository::Instance().GetMaxValueLabelWidths(otherWidth, editBoxWidth)) {
    // The variables have to be set before CreateDialogLayoutFromRsrc below, since that call is
    // what evaluates the layout that reads them.
    engine->SetVariable(TXString("CGeoRefBase::MaxLength?paramsList"), int16_t(otherWidth));
    engine->SetVariable(TXString("CGeoRefBase::MaxLength?editBox"), int16_t(editBoxWidth));
    engine->SetVariable(TXString("CGeoRefBase::CoordSysMode"), int16_t(fCoordSysMode ? 1 : 0));
  }
  return CreateDialogLayoutFromRsrc(GetLayoutResourceID());
}

// The control ids are fetched first because everything after them finds its controls by id. The
// WKT text comes before the parameter rows, which may display it. The -1 passed at the end means
// that no control caused the call, so the fields are filled from the record without exception.
void CGeoRefBase::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  GetOriginControlIDs(fLatID, fLonID, fAngleID);
  fUseOriginID = GetUseOriginControlID();
  GetTransferModeControlIDs(fNoneID, fAllID, fMoveID);
  GetProjectionControlIDs(fIDs);
  GetSavedCRSControlIDs(fLookUpID, fSaveID, fDeleteID);
  UpdateWKTText();
  FillProjectionList();
  OnProjectionSelected(-1);
}

void CGeoRefBase::OnDDXInitialize() {
  // In this mode the origin and transfer fields are not bound, so their members keep the values
  // taken from the record.
  if (fCoordSysMode) return;
  auto toText = [](double value, TXString& text) { text = NumberToText(value); };
  auto fromText = [](const TXString& text) { return TextToNumber(text); };
  AddDDX_EditTextValue(fLatID, &fLat, toText, fromText);
  AddDDX_EditTextValue(fLonID, &fLon, toText, fromText);
  AddDDX_EditTextValue(fAngleID, &fAngle, toText, fromText);
  AddDDX_CheckGroupBox(fUseOriginID, &fUseOrigin);
  AddDDX_RadioButton(fNoneID, &fTransferNone);
  AddDDX_RadioButton(fAllID, &fTransferAll);
  AddDDX_RadioButton(fMoveID, &fTransferMove);
}

// Rebuilds the pull-down and selects the record's projection, compared without regard to case. It
// always ends with a valid index in fProjectionIndex, because a projection that is not listed gets
// an entry of its own at the end.
void CGeoRefBase::FillProjectionList() {
  YDFC::YDUI::YDSearchablePulldownCtrl* list = GetSearchablePulldownCtrlByID(fIDs.projection);
  if (list) list->ClearItems();
  fProjectionNames.clear();
  fProjectionKeys.clear();
  fCustomProjection = false;
  CProjNameListener listener(fProjectionNames, fProjectionKeys, list);
  Data::CGeoRefProjectionRepository::Instance().ListProjections(&listener);
  int16_t selected = -1;
  for (size_t i = 0; i < fProjectionNames.size(); ++i)
    if (fProjectionNames[i].EqualNoCase(fRecord.GetProjectionName())) {
      selected = int16_t(i);
      break;
    }
  if (selected < 0) {
    // The record's own coordinate system, kept while it stays selected.
    fCustomProjection = true;
    fProjectionNames.push_back(TXString());
    fProjectionKeys.push_back(TXString());
    if (list) list->AddItem(TXString(), TXString("-"), TXString(), TXString());
    const TXString label = Data::ResourceText(Data::kListMessages, 3) + fRecord.GetProjectionName();
    fProjectionNames.push_back(fRecord.GetProjectionName());
    fProjectionKeys.push_back(label);
    if (list) list->AddItem(label, label, TXString(), TXString());
    selected = int16_t(fProjectionNames.size() - 1);
  }
  if (list) list->SelectItem(fProjectionKeys[size_t(selected)]);
  fProjectionIndex = selected;
}

// The control answers with a key, which is turned back into an index of the parallel vectors. A
// key that is empty or unknown gives -1; without the control the last known index stands.
int16_t CGeoRefBase::SelectedProjection() {
  YDFC::YDUI::YDSearchablePulldownCtrl* list = GetSearchablePulldownCtrlByID(fIDs.projection);
  if (!list) return fProjectionIndex;
  TXString key;
  list->GetSelectedItem(key);
  if (key.IsEmpty()) return -1;
  for (size_t i = 0; i < fProjectionKeys.size(); ++i)
    if (fProjectionKeys[i] == key) return int16_t(i);
  return -1;
}

// Brings the record, the ellipsoid and the parameter rows in line with the chosen projection. With
// a trigger of -1 the index set beforehand, by FillProjectionList or SaveCRS, is used as it
// stands; otherwise it is read from the control.
void CGeoRefBase::OnProjectionSelected(TControlID trigger) {
  Data::CGeoRefProjectionRepository& repository = Data::CGeoRefProjectionRepository::Instance();
  YDFC::YDUI::YDPullDownMenuCtrl* ellipsoids = GetPullDownMenuCtrlByID(fIDs.ellipsoid);
  // The ellipsoids are listed once, while the control is still empty. Later calls just select the
  // record's ellipsoid again, or the first item when the record's name is not in the list.
  if (ellipsoids && ellipsoids->GetItemCount() == 0) {
    fEllipsoidNames.clear();
    CEllipsoidNameListener listener(fEllipsoidNames, ellipsoids);
    repository.ListEllipsoids(&listener);
  }
  int16_t ellipsoid = 0;
  const TXString current = fRecord.GetParam(TXString(Data::Keys::kEllipsoid));
  for (size_t i = 0; i < fEllipsoidNames.size(); ++i)
    if (fEllipsoidNames[i].EqualNoCase(current)) {
      ellipsoid = int16_t(i);
      break;
    }
  if (ellipsoids) ellipsoids->SelectItem(ellipsoid);

  if (trigger != -1) fProjectionIndex = SelectedProjection();
  // The record's own entry, a break and an index of -1 leave the projection name in the record
  // alone.
  bool customItem = fCustomProjection && fProjectionIndex == int16_t(fProjectionNames.size() - 1);
  if (fProjectionIndex >= 0 && size_t(fProjectionIndex) < fProjectionNames.size() && !customItem &&
      !fProjectionNames[size_t(fProjectionIndex)].IsEmpty())
    fRecord.SetProjectionName(fProjectionNames[size_t(fProjectionIndex)]);
  // ShowParameters may put fWKT into the text field, so the text must already match the new
  // projection here. It is exported again at the end because the function parameter may have
  // changed in between.
  UpdateWKTText();

  // The flags start afresh for the new projection. ShowParameters sets those of the rows it fills,
  // and OnUpdateUI shows or hides the controls by them.
  fEllipsoidEnabled = fEllipsoidShown = true;
  fTextShown = false;
  for (int i = 0; i < 4; ++i) fRowPopUp[i] = fRowDouble[i] = fRowAngle[i] = false;
  const TXString function(Data::Keys::kFunction);
  TXString value = fRecord.GetParam(function);
  fDescriptions.clear();
  // The value is handed over by reference and stored back, so the record takes whatever function
  // the repository leaves in it. An empty function leaves the rows hidden; a projection without
  // any description hides the ellipsoid as well.
  if (repository.GetParamUI(fRecord.GetProjectionName(), function, value, fDescriptions)) {
    fRecord.SetParam(function, value);
    if (!value.IsEmpty()) {
      ShowParameters(trigger);
      bool enabled = true;
      if (repository.IsParamEnabled(fRecord.GetProjectionName(), TXString(Data::Keys::kEllipsoid), enabled))
        fEllipsoidEnabled = enabled;
    }
  } else {
    fEllipsoidShown = false;
  }
  UpdateWKTText();
}

// Puts the record's values into the controls in one of two forms: a single text field, or up to
// four rows of numbers, angles and pull-downs. The trigger is the control being edited, and its
// number or text field is not written again, so the user's entry is not replaced under the cursor.
void CGeoRefBase::ShowParameters(TControlID trigger) {
  Data::CGeoRefProjectionRepository& repository = Data::CGeoRefProjectionRepository::Instance();
  YDFC::YDUI::YDSwapCtrl* panes = GetSwapCtrlByID(fIDs.panes);
  if (repository.IsEditBoxUI(fRecord.GetProjectionName()) == 1) {
    fTextShown = true;
    fEllipsoidShown = false;
    for (const Data::ParamUIValue& d : fDescriptions) {
      if (d.kind != 3) continue;
      if (YDFC::YDUI::YDStaticTextCtrl* label = GetStaticTextCtrlByID(fIDs.textLabel)) {
        label->SetText(d.localizedName);
        label->SetHelpText(d.helpText);
      }
      YDFC::YDUI::YDEditTextCtrl* field = GetEditTextCtrlByID(fIDs.text);
      if (field) field->SetHelpText(d.helpText);
      const bool setWKT = fRecord.GetParam(TXString(Data::Keys::kFunction)).EqualNoCase(TXString(Data::Keys::kSetWKT));
      // For the function that sets WKT the field shows the text exported from the whole record;
      // for others it shows the stored parameter.
      if (field && (trigger == -1 || trigger != fIDs.text))
        field->SetEditText(setWKT ? fWKT : fRecord.GetParam(d.param));
      if (setWKT && trigger == fIDs.projection) UpdateData(true);
      break;
    }
    if (panes) panes->SelectSwapPane(1);
    int16_t width = 0, height = 0;
    GetDialogSize(width, height);
    SetDialogSize(width, height);
    return;
  }
  // The dialog has four rows, so descriptions after the fourth are not shown.
  for (size_t j = 0; j < fDescriptions.size() && j < 4; ++j) {
    const Data::ParamUIValue& d = fDescriptions[j];
    if (YDFC::YDUI::YDStaticTextCtrl* label = GetStaticTextCtrlByID(fIDs.labels[j])) {
      label->SetText(d.localizedName);
      label->SetHelpText(d.helpText);
    }
    const TXString value = fRecord.GetParam(d.param);
    YDFC::YDUI::YDSwapCtrl* row = GetSwapCtrlByID(fIDs.rowPanes[j]);
    // Kind 0 is a plain number, 1 an angle and 2 a pull-down, on panes 1, 2 and 0 of the row; kind
    // 3 is the text handled above. Pane and flag must agree, since OnUpdateUI shows the controls
    // by the flag.
    if (d.kind == 0 || d.kind == 1) {
      const bool angle = d.kind == 1;
      (angle ? fRowAngle : fRowDouble)[j] = true;
      if (row) row->SelectSwapPane(angle ? 2 : 1);
      const TControlID id = angle ? fIDs.angles[j] : fIDs.doubles[j];
      if (YDFC::YDUI::YDEditRealCtrl* field = GetEditRealCtrlByID(id)) {
        field->SetHelpText(d.helpText);
        if (trigger != id)
          field->SetEditReal(value.atof(), angle ? YDFC::YDUI::YDEditRealCtrl::kEditControlAngle
                                                 : YDFC::YDUI::YDEditRealCtrl::kEditControlReal);
      }
    } else if (d.kind == 2) {
      fRowPopUp[j] = true;
      if (row) row->SelectSwapPane(0);
      YDFC::YDUI::YDPullDownMenuCtrl* popUp = GetPullDownMenuCtrlByID(fIDs.popUps[j]);
      if (!popUp) continue;
      popUp->SetHelpText(d.helpText);
      popUp->DeleteAllItems();
      // A second row whose description has several item lists follows the
      // choice of the row above it.
      // Without a choice above (-1) there is no item list to use.
      int32_t e = 0;
      if (j > 0 && d.items.size() > 1 && fRowPopUp[j - 1])
        if (YDFC::YDUI::YDPullDownMenuCtrl* above = GetPullDownMenuCtrlByID(fIDs.popUps[j - 1]))
          e = above->GetSelectedIndex();
      int16_t count = 0;
      if (e >= 0 && size_t(e) < d.items.size()) {
        const std::string items = d.items[size_t(e)].GetStdString(kTXEncodingUTF8);
        size_t from = 0;
        // Splits the comma-separated items and skips empty parts, so "North,,South," adds two
        // items and count is 2. The count, not the number of commas, decides whether the stored
        // index fits.
        while (from <= items.size()) {
          size_t comma = items.find(',', from);
          std::string part = items.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
          if (!part.empty()) {
            popUp->AddItem(TXString(part));
            ++count;
          }
          if (comma == std::string::npos) break;
          from = comma + 1;
        }
      }
      int32_t selected = value.atoi();
      // With two items and a stored index of 5, the added item gets index 2, and that is the one
      // selected.
      if (selected >= count) {
        // A stored index beyond the list adds one item and selects it.
        popUp->AddItem(size_t(count) < d.items.size() ? d.items[size_t(count)] : value);
        selected = count;
      }
      popUp->SelectItem(int16_t(selected));
    }
  }
  if (panes) panes->SelectSwapPane(0);
}

// Reads the ellipsoid and all shown parameters back into the record, whichever control changed.
// This has to happen before ShowParameters, which rewrites the other controls from the record and
// would otherwise undo entries not yet stored. fDescriptions pairs the rows with the parameter
// names, so it must still be the set from which the rows were filled.
void CGeoRefBase::OnParameterChanged(TControlID trigger) {
  Data::CGeoRefProjectionRepository& repository = Data::CGeoRefProjectionRepository::Instance();
  TXString ellipsoid;
  if (YDFC::YDUI::YDPullDownMenuCtrl* list = GetPullDownMenuCtrlByID(fIDs.ellipsoid)) {
    const int16_t index = list->GetSelectedIndex();
    if (index >= 0 && size_t(index) < fEllipsoidNames.size()) ellipsoid = fEllipsoidNames[size_t(index)];
  }
  bool enabled = true;
  // A projection that fixes its ellipsoid gets an empty ellipsoid parameter, whatever the disabled
  // control still shows.
  if (repository.IsParamEnabled(fRecord.GetProjectionName(), TXString(Data::Keys::kEllipsoid), enabled) && !enabled)
    ellipsoid.Clear();
  fRecord.SetParam(TXString(Data::Keys::kEllipsoid), ellipsoid);
  if (repository.IsEditBoxUI(fRecord.GetProjectionName()) == 1) {
    for (const Data::ParamUIValue& d : fDescriptions)
      if (d.kind == 3) {
        if (YDFC::YDUI::YDEditTextCtrl* field = GetEditTextCtrlByID(fIDs.text))
          fRecord.SetParam(d.param, field->GetEditText());
        break;
      }
  } else {
    for (size_t i = 0; i < fDescriptions.size() && i < 4; ++i) {
      const Data::ParamUIValue& d = fDescriptions[i];
      if (d.param.IsEmpty()) continue;
      TXString text;
      if (d.kind == 0 || d.kind == 1) {
        const bool angle = d.kind == 1;
        YDFC::YDUI::YDEditRealCtrl* field = GetEditRealCtrlByID(angle ? fIDs.angles[i] : fIDs.doubles[i]);
        double value = 0;
        // A field that does not hold a number counts as 0. The value is stored with ten decimals,
        // so 0.9996 becomes 0.9996000000.
        if (field && !field->GetEditReal(angle ? YDFC::YDUI::YDEditRealCtrl::kEditControlAngle
                                               : YDFC::YDUI::YDEditRealCtrl::kEditControlReal,
                                         value))
          value = 0;
        text = Fixed10(value);
      } else if (d.kind == 2) {
        YDFC::YDUI::YDPullDownMenuCtrl* popUp = GetPullDownMenuCtrlByID(fIDs.popUps[i]);
        // A pull-down is stored as the index of its item, which ShowParameters reads back with
        // atoi.
        text = TXString::FromInt64(popUp ? popUp->GetSelectedIndex() : 0);
      } else {
        continue;
      }
      fRecord.SetParam(d.param, text);
    }
  }
  ShowParameters(trigger);
  UpdateWKTText();
}

// Shows the parameter controls while choice 3 is active and, of these, just those whose flags the
// last ShowParameters set.
void CGeoRefBase::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  const bool parameters = fChoice == 3;
  ShowControl(fIDs.ellipsoidLabel, parameters && fEllipsoidShown);
  ShowControl(fIDs.ellipsoid, parameters && fEllipsoidShown);
  EnableControl(fIDs.ellipsoidLabel, fEllipsoidEnabled && fEllipsoidShown);
  EnableControl(fIDs.ellipsoid, fEllipsoidEnabled && fEllipsoidShown);
  for (int j = 0; j < 4; ++j) {
    ShowControl(fIDs.labels[j], parameters && (fRowPopUp[j] || fRowDouble[j] || fRowAngle[j]));
    ShowControl(fIDs.popUps[j], parameters && fRowPopUp[j]);
    ShowControl(fIDs.doubles[j], parameters && fRowDouble[j]);
    ShowControl(fIDs.angles[j], parameters && fRowAngle[j]);
  }
  ShowControl(fIDs.textLabel, parameters && fTextShown);
  ShowControl(fIDs.text, parameters && fTextShown);
  // A saved custom system lies after the second break of the list.
  size_t breaks = 0, secondBreak = 0;
  // In the names X, empty, Y, empty, Z the second break is at index 3, so Z at index 4 can be
  // deleted and Y at index 2 cannot. With fewer than two breaks nothing can be deleted.
  for (size_t i = 0; i < fProjectionNames.size(); ++i)
    if (fProjectionNames[i].IsEmpty() && ++breaks == 2) secondBreak = i;
  EnableControl(fDeleteID, breaks >= 2 && fProjectionIndex > int16_t(secondBreak));
}

void CGeoRefBase::OnDefaultButtonEvent() {
  // An edit still open in the text parameter is taken over first.
  YDFC::YDUI::YDDialogEventArgs textArgs, okArgs;
  PreDispatchEvent(fIDs.text, textArgs);
  PreDispatchEvent(1, okArgs);
  YDDialog::OnDefaultButtonEvent();
}

// Copies the origin and transfer values from the record into the members bound to the controls. It
// is needed after the whole record has been replaced, and must run before Refresh, which writes
// those members into the controls. Taking over a coordinate system alone does not call it, so the
// origin and transfer settings in the dialog stay as they are.
void CGeoRefBase::ReloadFromRecord() {
  fLat = fRecord.GetOrgLat();
  fLon = fRecord.GetOrgLon();
  fAngle = fRecord.GetAngNorth();
  fUseOrigin = fRecord.GetUseOrigin();
  fTransferImages = fRecord.GetTransfImage();
  fTransferAll = fRecord.GetTransferMode() == 1;
  fTransferMove = fRecord.GetTransferMode() == 2;
  fTransferNone = !fTransferAll && !fTransferMove;
}

void CGeoRefBase::Refresh() {
  UpdateWKTText();
  FillProjectionList();
  OnProjectionSelected(-1);
  UpdateData(true);
}

// The text is cleared first, so an export that writes nothing leaves it empty and not with the
// text of the previous system. SaveCRS stores this same text.
void CGeoRefBase::UpdateWKTText() {
  CYDSpatialReference reference(fRecord);
  fWKT.Clear();
  reference.ExportWKT(fWKT, false);
}

bool CGeoRefBase::TakeEPSG(int64_t code) {
  OGRSpatialReference crs;
  // The code must fit the int that GDAL takes. A look-up confirmed without a choice gives 0, which
  // fails here and leaves the record untouched.
  if (code <= 0 || code > INT32_MAX || crs.importFromEPSG(int(code)) != OGRERR_NONE) return false;
  TakeCoordinateSystem(crs);
  return true;
}

void CGeoRefBase::TakeRecord(const CGeoRefData& other) {
  // Assignment takes every value and leaves the record bound to its own layer.
  fRecord = other;
}

void CGeoRefBase::TakeCoordinateSystem(OGRSpatialReference& crs) {
  // The axis order is set before the record is built from the system. GDAL may otherwise follow
  // the authority's own order, which for EPSG:4326 is latitude first.
  Data::UseGISAxisOrder(crs);
  TakeRecord(CGeoRefData(&crs));
}

void CGeoRefBase::ShowCoordinateSystem() {
  UpdateWKTText();
  FillProjectionList();
  OnProjectionSelected(-1);
  UpdateData(true);
}

void CGeoRefBase::LookUpCRS() {
  CCRSLookUpDlg lookUp;
  if (lookUp.RunDialogLayout(TXString("CRSLookup")) != 1) return;
  if (TakeEPSG(lookUp.GetEPSGCode())) ShowCoordinateSystem();
}

void CGeoRefBase::SaveCRS() {
  // Texts of 2000 characters or more are not kept, as before. A text GDAL
  // cannot read still offers the save dialog, with no name proposed.
  if (fWKT.GetLength() >= 2000) return;
  OGRSpatialReference crs;
  std::string text = fWKT.GetStdString(kTXEncodingUTF8);
  if (!text.empty()) crs.importFromWkt(text.c_str());
  // A projected system proposes its own name, and a purely geographic one the name of its GEOGCS
  // node.
  const char* proposed = crs.GetAttrValue("PROJCS");
  if (!proposed || !*proposed) proposed = crs.GetAttrValue("GEOGCS");
  CSaveCRSDlg dialog(TXString(proposed ? proposed : ""));
  if (dialog.RunDialogLayout(TXString("SaveCRS")) != 1) return;
  TXString name;
  dialog.GetName(name);
  bool listed = false;
  // Names must differ in more than case, since FillProjectionList and the loop below take the
  // first match without regard to case. An empty name or one already listed gets a notice, and
  // nothing is saved.
  for (const TXString& existing : fProjectionNames) listed = listed || (!existing.IsEmpty() && existing.EqualNoCase(name));
  if (name.IsEmpty() || listed) {
    JD_AlertInform(gHostCallBack, Data::ResourceText(Data::kListDocGeoref, 140),
                   Data::ResourceText(Data::kListDocGeoref, 141), false, TXString(), TXString(), TXString());
    return;
  }
  Data::CGeoRefProjectionRepository::Instance().AddCustomProjection(name, fWKT);
  // The list is refilled for the record as it stands, so a system of its
  // own stays offered; the saved name is then chosen from it.
  FillProjectionList();
  for (size_t i = 0; i < fProjectionNames.size(); ++i)
    if (fProjectionNames[i].EqualNoCase(name)) {
      if (YDFC::YDUI::YDSearchablePulldownCtrl* list = GetSearchablePulldownCtrlByID(fIDs.projection))
        list->SelectItem(fProjectionKeys[i]);
      fProjectionIndex = int16_t(i);
      break;
    }
  // The -1 keeps the index set just above. The call then writes the saved name into the record and
  // rebuilds the rows for it.
  OnProjectionSelected(-1);
}

// Checks just the range of the index. That it belongs to a saved system rests on OnUpdateUI, which
// enables the button for entries after the second break.
void CGeoRefBase::DeleteSavedCRS() {
  if (fProjectionIndex < 0 || size_t(fProjectionIndex) >= fProjectionNames.size()) return;
  Data::CGeoRefProjectionRepository::Instance().RemoveCustomProjection(fProjectionNames[size_t(fProjectionIndex)]);
  // The record must not keep the name that has just been removed. The refilled list then selects
  // an entry for the new name and resets the index.
  fRecord.SetProjectionName(TXString(Data::Keys::kWKT));
  FillProjectionList();
}

// The ids of these controls are known only once the dialog has reported them, so they are compared
// here and not listed in the dispatch maps. The projection and the ellipsoid or text field return
// at once; the rows are checked one after another.
void CGeoRefBase::PreDispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  if (controlID == fIDs.projection) {
    OnProjectionSelected(controlID);
    return;
  }
  if (controlID == fIDs.ellipsoid || controlID == fIDs.text) {
    OnParameterChanged(controlID);
    return;
  }
  for (int j = 0; j < 4; ++j) {
    if (controlID == fIDs.popUps[j]) OnParameterChanged(controlID);
    // A number is taken once its edit is finished.
    if ((controlID == fIDs.doubles[j] || controlID == fIDs.angles[j]) && eventArgs.GetEventData() == 0)
      OnParameterChanged(controlID);
  }
}

// Writes the edited values into the given record. The origin and transfer values come from the
// bound members, the projection and its parameters from the working copy. The flag for using the
// document's georeferencing is left to the derived dialogs, which set it after this call.
void CGeoRefBase::ApplyTo(CGeoRefData& record) {
  record.SetOrgLat(fLat);
  record.SetOrgLon(fLon);
  record.SetAngNorth(fAngle);
  record.SetUseOrigin(fUseOrigin);
  record.SetTransfImage(fTransferImages);
  record.SetProjectionName(fRecord.GetProjectionName());
  fRecord.CopyParamsTo(record);
  record.SetTransferMode(fTransferAll ? 1 : fTransferMove ? 2 : 0);
}

// ---- the document's dialog ----

CDocGeorefDlg::CDocGeorefDlg(const CGeoRefData& record, bool coordSysMode) : CGeoRefBase(record) {
  fCoordSysMode = coordSysMode;
}

// Derives the code, name and unit shown from the working copy. All three are cleared first, so a
// system without a known EPSG code shows none of them, and ComputeChoice takes the empty code as
// its sign for choice 3.
void CDocGeorefDlg::UpdateEPSGInfo() {
  fEPSGText.Clear();
  fCRSName.Clear();
  fUnitName.Clear();
  CYDSpatialReference reference(static_cast<const CGeoRefData&>(fRecord));
  OGRSpatialReference crs;
  if (reference.GetSpatialReference(crs)) {
    const char* root = nullptr;
    int32_t code = Data::IdentifyEPSG(crs, &root);
    if (code > 0) {
      // The unit is found by its path in the WKT tree. A projected system gives PROJCS|UNIT; a
      // compound one keeps its unit a level deeper, under COMPD_CS|PROJCS|UNIT.
      std::string unit = std::string(root) + (std::string(root) == "COMPD_CS" ? "|PROJCS|UNIT" : "|UNIT");
      if (const char* u = crs.GetAttrValue(unit.c_str())) fUnitName = TXString(u);
      if (const char* n = crs.GetAttrValue(root)) fCRSName = TXString(n);
      CFormatString text(TXString("%d"));
      text << code;
      fEPSGText = text.Format();
    }
  }
  UpdateData(true, kEPSGCode);
  UpdateData(true, kCRSName);
  UpdateData(true, kUnitName);
}

// Code 3857 gives choice 0, another code such as 25832 gives 1, and no code gives 3. Choice 2 is
// never derived here and comes from its radio button alone.
void CDocGeorefDlg::ComputeChoice() {
  fChoice = fEPSGText.IsEmpty() ? 3 : fEPSGText.EqualNoCase(TXString("3857")) ? 0 : 1;
}

void CDocGeorefDlg::OnInitializeContent() {
  CGeoRefBase::OnInitializeContent();
  if (YDFC::YDUI::YDStaticTextCtrl* code = GetStaticTextCtrlByID(kEPSGCode)) code->SetStyleFlag(true);
  // The order matters: the EPSG text decides the choice, and the choice decides the pane.
  UpdateEPSGInfo();
  ComputeChoice();
  if (YDFC::YDUI::YDSwapCtrl* panes = GetSwapCtrlByID(kChoicePanes)) panes->SelectSwapPane(fChoice);
  if (!MayChangeSettings())
    for (TControlID id : {5, 36, 12605, 1, 82, 83, 84, 85}) EnableControl(id, false);
  if (fCoordSysMode) {
    // The dialog only picks a coordinate system: Cancel says so.
    JD_SetItemText(gHostCallBack, GetDialogID(), 2, TXModuleStringResource("11120 DocGeoref", "177", 0));
    SetControlHelpText(2, TXModuleStringResource("11120 DocGeoref", "178", 0));
  } else if (YDFC::YDUI::YDCheckButtonCtrl* images = GetCheckButtonCtrlByID(kTransferImages)) {
    images->SetState(fTransferImages);
  }
}

void CDocGeorefDlg::OnDDXInitialize() {
  // The four buttons share one member, which takes the number of the button that is set.
  AddDDX_RadioButtonValue(kChoice0, &fChoice, 0);
  AddDDX_RadioButtonValue(kChoice1, &fChoice, 1);
  AddDDX_RadioButtonValue(kChoice2, &fChoice, 2);
  AddDDX_RadioButtonValue(kChoice3, &fChoice, 3);
  AddDDX_StaticText(kEPSGCode, &fEPSGText);
  AddDDX_StaticText(kCRSName, &fCRSName);
  AddDDX_StaticText(kUnitName, &fUnitName);
  if (!fCoordSysMode) AddDDX_CheckButton(kTransferImages, &fTransferImages);
  CGeoRefBase::OnDDXInitialize();
}

void CDocGeorefDlg::OnUpdateUI() {
  CGeoRefBase::OnUpdateUI();
  // The base's update has just enabled controls by their state, so the lock has to be applied
  // again after it, on every update.
  if (!MayChangeSettings())
    for (TControlID id : {9, 14, 11, 40, 42, 50, 58, 66, 76, 85}) EnableControl(id, false);
  ShowControl(kResetDefaults, !fCoordSysMode);
  ShowControl(1, !fCoordSysMode);
}

void CDocGeorefDlg::ShowChoicePane(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (YDFC::YDUI::YDSwapCtrl* panes = GetSwapCtrlByID(kChoicePanes)) panes->SelectSwapPane(fChoice);
}

// The page of a code on the public EPSG registry is this address followed
// by the code.
constexpr const char* kEPSGRegistryPage = "https://epsg.io/";

void CDocGeorefDlg::OpenEPSGPage(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (fEPSGText.IsEmpty() || !gSDK) return;
  gSDK->OpenURL(TXString(kEPSGRegistryPage) + fEPSGText);
}

// Cancelling the look-up changes nothing. After a confirmed one the choice is worked out again
// even if the code was not accepted, so that buttons and pane match the system the record really
// holds.
void CDocGeorefDlg::LookUpEPSG(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  CCRSLookUpDlg lookUp;
  if (lookUp.RunDialogLayout(TXString("CRSLookup")) != 1) return;
  if (TakeEPSG(lookUp.GetEPSGCode())) ShowCoordinateSystem();
  ShowChoiceOfSystem(args);
}

// Each step uses the result of the one before: the EPSG text gives the choice, the choice sets the
// radio buttons and then the pane.
void CDocGeorefDlg::ShowChoiceOfSystem(YDFC::YDUI::YDDialogEventArgs& args) {
  UpdateEPSGInfo();
  ComputeChoice();
  UpdateChoiceRadios();
  ShowChoicePane(kChoicePanes, args);
}

void CDocGeorefDlg::UpdateChoiceRadios() {
  for (TControlID id : {kChoice0, kChoice1, kChoice2, kChoice3}) UpdateData(true, id);
}

void CDocGeorefDlg::OnLookUpCRS(TControlID, YDFC::YDUI::YDDialogEventArgs&) { LookUpCRS(); }

namespace {

TXString PRJText(const char* key) { return TXModuleStringResource("11112 Georeferencing", key, 0); }

// The whole file as text; empty when it cannot be read or is longer than
// any coordinate system definition. The chosen file is outside input of
// any size: read whole without a bound, a huge or endless file would take
// all memory, so a file beyond the bound counts as unreadable and gives the
// same notice as one that does not parse.
std::string ReadWhole(Yardlow::Filing::IFileIdentifier* file) {
  YCOMPtr<Yardlow::Filing::IRawOSFile> raw = QueryHostInterface<Yardlow::Filing::IRawOSFile>(IID_IRawOSFile);
  if (!raw || raw->Open(file, true, false, false, false) != Yardlow::Filing::kFilingOK) return std::string();
  uint64_t size = 0;
  std::string text;
  if (raw->GetFileSize(size) == Yardlow::Filing::kFilingOK && size > 0 && size <= Data::kMaxCRSDefinition) {
    text.resize(size_t(size));
    // The count goes in as the room available and comes back as the bytes read. The text is cut to
    // it, and a failed read leaves the text empty.
    uint64_t count = size;
    if (raw->Read(0, count, text.data()) != Yardlow::Filing::kFilingOK) count = 0;
    text.resize(size_t(count));
  }
  raw->Close();
  return text;
}

}  // namespace

// Lets the user pick a definition file and takes its coordinate system over. The record is not
// touched until the text has been parsed, so a cancelled choice or an unreadable file leaves the
// dialog as it was.
void CDocGeorefDlg::ImportCRSFile(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  using namespace Yardlow::Filing;
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(PRJText("SelectPRJTitle"));
  chooser->AddFilter(TXString("prj;proj4;xml"), PRJText("SelectPRJFilter0"));
  chooser->AddFilter(TXString("prj"), PRJText("SelectPRJFilter1"));
  chooser->AddFilter(TXString("proj4"), PRJText("SelectPRJFilter2"));
  chooser->AddFilter(TXString("xml"), PRJText("SelectPRJFilter2"));
  chooser->AddAllFilesFilter();
  if (chooser->RunOpenDialog() != 0) return;
  IFileIdentifier* chosen = nullptr;
  if (chooser->GetSelectedFileName(0, &chosen) != 0 || !chosen) return;
  YCOMPtr<IFileIdentifier> file;
  // The pointer takes over the reference received from the chooser and releases it on every return
  // below.
  file.Attach(chosen);
  const std::string text = ReadWhole(file.Get());
  TXString extension;
  file->GetFileExtension(extension);
  OGRSpatialReference crs;
  // Failure is the starting value because the filter for all files admits other extensions. Such a
  // file matches no branch and ends in the notice.
  OGRErr parsed = OGRERR_FAILURE;
  if (extension.EqualNoCase(TXString("prj")))
    parsed = crs.importFromWkt(text.c_str());
  else if (extension.EqualNoCase(TXString("proj4")))
    parsed = crs.importFromProj4(text.c_str());
  else if (extension.EqualNoCase(TXString("xml")))
    parsed = crs.importFromXML(text.c_str());
  if (parsed != OGRERR_NONE) {
    AlertNotice(PRJText("SelectPRJErr"), TXString());
    return;
  }
  TakeCoordinateSystem(crs);
  ShowCoordinateSystem();
  ShowChoiceOfSystem(args);
}

void CDocGeorefDlg::ResetToDefaults(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  fRecord.ResetToDefaults();
  fRecord.LoadDefaults();
  // The members are reloaded before Refresh, which would otherwise put the old origin back into
  // the controls.
  ReloadFromRecord();
  Refresh();
}

// The base writes the edited system first, and choice 0 then replaces the projection and its
// parameters with those of Web Mercator, leaving origin, angle and transfer settings as entered.
// If that system cannot be built, the edited one stays.
void CDocGeorefDlg::ApplyTo(CGeoRefData& record) {
  CGeoRefBase::ApplyTo(record);
  OGRSpatialReference webMercator;
  if (fChoice == 0 && webMercator.importFromEPSG(3857) == OGRERR_NONE) {
    Data::UseGISAxisOrder(webMercator);
    CGeoRefData mercator(&webMercator);
    record.SetProjectionName(mercator.GetProjectionName());
    mercator.CopyParamsTo(record);
  }
  record.SetUseDoc(true);
}

EVENT_DISPATCH_MAP_BEGIN(CDocGeorefDlg)
ADD_DISPATCH_EVENT(kChoice0, ShowChoicePane)
ADD_DISPATCH_EVENT(kChoice1, ShowChoicePane)
ADD_DISPATCH_EVENT(kChoice2, ShowChoicePane)
ADD_DISPATCH_EVENT(kChoice3, ShowChoicePane)
ADD_DISPATCH_EVENT(kEPSGCode, OpenEPSGPage)
ADD_DISPATCH_EVENT(kLookUpEPSG, LookUpEPSG)
ADD_DISPATCH_EVENT(kImportFile, ImportCRSFile)
ADD_DISPATCH_EVENT(kResetDefaults, ResetToDefaults)
ADD_DISPATCH_EVENT(77, OnLookUpCRS)
ADD_DISPATCH_EVENT(79, OnSaveCRS)
ADD_DISPATCH_EVENT(80, OnDeleteSavedCRS)
EVENT_DISPATCH_MAP_END

// ---- a layer's dialog ----

CLayerGeorefDlg::CLayerGeorefDlg(const CGeoRefData& record)
    : CGeoRefBase(record), fUseDocument(record.GetUseDoc() != 0), fOwnGeoref(record.GetUseDoc() == 0) {}

void CLayerGeorefDlg::OnInitializeContent() {
  CGeoRefBase::OnInitializeContent();
  if (!MayChangeSettings())
    for (TControlID id : {5, 7, 8, 65, 18, 12605, 1, 59, 60, 61, 73}) EnableControl(id, false);
  if (YDFC::YDUI::YDCheckButtonCtrl* images = GetCheckButtonCtrlByID(kTransferImages))
    images->SetState(fTransferImages);
}

void CLayerGeorefDlg::OnDDXInitialize() {
  AddDDX_CheckButton(kTransferImages, &fTransferImages);
  CGeoRefBase::OnDDXInitialize();
  AddDDX_RadioButton(kUseDocument, &fUseDocument);
  AddDDX_RadioButton(kOwnGeoref, &fOwnGeoref);
}

// Enables the controls by the user's choices first and applies the permission last, so that a
// locked document wins. The origin fields need both a georeferencing of the layer's own and the
// use of an origin.
void CLayerGeorefDlg::OnUpdateUI() {
  CGeoRefBase::OnUpdateUI();
  EnableControl(kEditDocument, fUseDocument);
  EnableControl(kCopyFromLayer, fOwnGeoref);
  EnableControl(9, fOwnGeoref);
  for (TControlID id : {66, 11, 12, 13, 14, 15, 16}) EnableControl(id, fOwnGeoref && fUseOrigin);
  for (TControlID id : {58, 59, 60, 61, 73}) EnableControl(id, fOwnGeoref);
  if (!MayChangeSettings())
    for (TControlID id : {12, 14, 16, 22, 24, 32, 40, 48, 57, 73}) EnableControl(id, false);
}

void CLayerGeorefDlg::OnUseDocumentClicked(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  fRecord.SetUseDoc(fUseDocument);
  Refresh();
}

// The document's record is saved as soon as its dialog is confirmed, so that change stays even if
// the layer's dialog is cancelled afterwards. The layer's working copy follows just when the layer
// uses the document's georeferencing.
void CLayerGeorefDlg::EditDocumentGeoref(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CGeoRefData document;
  CDocGeorefDlg dialog(document, false);
  if (dialog.RunDialogLayout(TXString("DocumentGeoreferencing")) != 1) return;
  dialog.ApplyTo(document);
  document.Save();
  if (!fUseDocument) return;
  TakeRecord(document);
  ReloadFromRecord();
  Refresh();
}

void CLayerGeorefDlg::CopyFromLayer(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CCopyGeoFromLayerDlg choice(fRecord.GetLayer());
  if (choice.RunDialogLayout(TXString("CopyGeoreferenceFromLayer")) != 1) return;
  // The choice is known by name alone, so the layer is looked up and tested again before its
  // record is taken.
  KDObjectHandle layer = gSDK ? gSDK->GetLayerByName(choice.GetLayerName()) : nullptr;
  if (!layer || !CGeoRefData::IsLayerGeoreferenced(layer)) return;
  TakeRecord(CGeoRefData(layer));
  ReloadFromRecord();
  Refresh();
}

void CLayerGeorefDlg::ResetToDocument(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  TakeRecord(CGeoRefData());
  // ReloadFromRecord does not cover these two flags, so they are set here from the record just
  // taken.
  fUseDocument = fRecord.GetUseDoc() != 0;
  fOwnGeoref = !fUseDocument;
  ReloadFromRecord();
  Refresh();
}

// A layer that uses the document's georeferencing receives the document's record whole, and edits
// made in this dialog are dropped. Otherwise the base writes the edited values, and the flag is
// cleared to mark them as the layer's own.
void CLayerGeorefDlg::ApplyTo(CGeoRefData& record) {
  if (fUseDocument) {
    record = CGeoRefData();
    return;
  }
  CGeoRefBase::ApplyTo(record);
  record.SetUseDoc(false);
}

EVENT_DISPATCH_MAP_BEGIN(CLayerGeorefDlg)
ADD_DISPATCH_EVENT(kUseDocument, OnUseDocumentClicked)
ADD_DISPATCH_EVENT(kEditDocument, EditDocumentGeoref)
ADD_DISPATCH_EVENT(kCopyFromLayer, CopyFromLayer)
ADD_DISPATCH_EVENT(kResetToDocument, ResetToDocument)
ADD_DISPATCH_EVENT(69, OnLookUpCRS)
ADD_DISPATCH_EVENT(71, OnSaveCRS)
ADD_DISPATCH_EVENT(72, OnDeleteSavedCRS)
EVENT_DISPATCH_MAP_END

}  // namespace UI
