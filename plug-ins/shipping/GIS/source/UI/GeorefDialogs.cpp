// The georeferencing dialogs.
#include "UI/GeorefDialogs.h"

#include <cstdlib>

#include "CFormatString.h"
#include "HostRoutines.h"
#include "HostQuery.h"
#include "IEditPermission.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GISConstants.h"
#include "Data/ProjectionRepository.h"
#include "Data/SpatialReference.h"
#include "UI/CopyGeoFromLayerDlg.h"
#include "UI/CRSLookUpDlg.h"
#include "UI/SaveCRSDlg.h"
#include "ydfc/ui/YDControls.h"

namespace UI {

using Data::CGeoRefData;
using Data::CYDSpatialReference;

namespace {

class ProjectionNames final : public Data::IProjectionListener {
 public:
  ProjectionNames(std::vector<TXString>& names, std::vector<TXString>& labels) : fNames(names), fLabels(labels) {}
  void OnDelimiter(const TXString&) override { fGroupOpen = true; }
  void OnProjection(const TXString& name, const TXString& localized) override {
    if (fGroupOpen) {
      fGroupOpen = false;
      if (!fNames.empty() && !fNames.back().IsEmpty()) {
        fNames.push_back(TXString());
        fLabels.push_back(TXString("-"));
      }
    }
    fNames.push_back(name);
    fLabels.push_back(localized);
  }

 private:
  std::vector<TXString>& fNames;
  std::vector<TXString>& fLabels;
  bool fGroupOpen = false;
};

bool MayChangeSettings() {
  YCOMPtr<IEditPermission> permission = QueryHostInterface<IEditPermission>(IID_IEditPermission);
  return !permission || permission->MayChangeDocumentSettings();
}

}  // namespace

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

TXString CGeoRefBase::NumberToText(double value) {
  CFormatString format(TXString("%.8f"));
  format << value;
  return format.Format();
}

double CGeoRefBase::TextToNumber(const TXString& text) { return text.atof(); }

bool CGeoRefBase::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(GetLayoutResourceID()); }

void CGeoRefBase::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  UpdateWKTText();
  FillProjectionList();
  OnProjectionSelected(-1);
}

void CGeoRefBase::OnDDXInitialize() {
  if (fCoordSysMode) return;
  TControlID lat, lon, angle, none, all, move;
  GetOriginControlIDs(lat, lon, angle);
  auto toText = [](double value, TXString& text) { text = NumberToText(value); };
  auto fromText = [](const TXString& text) { return TextToNumber(text); };
  AddDDX_EditTextValue(lat, &fLat, toText, fromText);
  AddDDX_EditTextValue(lon, &fLon, toText, fromText);
  AddDDX_EditTextValue(angle, &fAngle, toText, fromText);
  AddDDX_CheckGroupBox(GetUseOriginControlID(), &fUseOrigin);
  GetTransferModeControlIDs(none, all, move);
  AddDDX_RadioButton(none, &fTransferNone);
  AddDDX_RadioButton(all, &fTransferAll);
  AddDDX_RadioButton(move, &fTransferMove);
}

void CGeoRefBase::FillProjectionList() {
  fProjectionNames.clear();
  fCustomProjection = false;
  std::vector<TXString> labels;
  ProjectionNames listener(fProjectionNames, labels);
  Data::CGeoRefProjectionRepository::Instance().ListProjections(&listener);
  int16_t selected = -1;
  for (size_t i = 0; i < fProjectionNames.size(); ++i)
    if (!fProjectionNames[i].IsEmpty() && fProjectionNames[i].EqualNoCase(fRecord.GetProjectionName()))
      selected = int16_t(i);
  if (selected < 0) {
    // The record's own coordinate system, kept while it stays selected.
    fCustomProjection = true;
    fProjectionNames.push_back(TXString());
    labels.push_back(TXString("-"));
    fProjectionNames.push_back(fRecord.GetProjectionName());
    labels.push_back(Data::ResourceText(Data::kListMessages, 3) + fRecord.GetProjectionName());
    selected = int16_t(fProjectionNames.size() - 1);
  }
  if (YDFC::YDUI::YDPullDownMenuCtrl* list = GetPullDownMenuCtrlByID(GetProjectionControlID())) {
    list->DeleteAllItems();
    for (const TXString& label : labels) list->AddItem(label);
    list->SelectItem(selected);
  }
  fProjectionIndex = selected;
}

void CGeoRefBase::OnProjectionSelected(TControlID trigger) {
  if (trigger != -1)
    if (YDFC::YDUI::YDPullDownMenuCtrl* list = GetPullDownMenuCtrlByID(GetProjectionControlID()))
      fProjectionIndex = int16_t(list->GetSelectedIndex());
  bool customItem = fCustomProjection && fProjectionIndex == int16_t(fProjectionNames.size() - 1);
  if (fProjectionIndex >= 0 && size_t(fProjectionIndex) < fProjectionNames.size() && !customItem &&
      !fProjectionNames[size_t(fProjectionIndex)].IsEmpty())
    fRecord.SetProjectionName(fProjectionNames[size_t(fProjectionIndex)]);
  UpdateWKTText();
}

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

void CGeoRefBase::UpdateWKTText() {
  CYDSpatialReference reference(fRecord);
  fWKT.Clear();
  reference.ExportWKT(fWKT, false);
}

bool CGeoRefBase::TakeEPSG(int64_t code) {
  OGRSpatialReference crs;
  if (code <= 0 || code > INT32_MAX || crs.importFromEPSG(int(code)) != OGRERR_NONE) return false;
  Data::UseGISAxisOrder(crs);
  CGeoRefData taken(&crs);
  KDObjectHandle layer = fRecord.GetLayer();
  fRecord = taken;
  fRecord.SetLayer(layer);
  return true;
}

void CGeoRefBase::LookUpCRS() {
  CCRSLookUpDlg lookUp;
  if (lookUp.RunDialogLayout(TXString("CRSLookup")) != 1) return;
  if (!TakeEPSG(lookUp.GetEPSGCode())) return;
  UpdateWKTText();
  FillProjectionList();
  OnProjectionSelected(-1);
  UpdateData(true);
}

void CGeoRefBase::SaveCRS() {
  // Texts of 2000 characters or more are not kept, as before.
  if (fWKT.GetLength() >= 2000) return;
  OGRSpatialReference crs;
  std::string text = fWKT.GetStdString(kTXEncodingUTF8);
  if (text.empty() || crs.importFromWkt(text.c_str()) != OGRERR_NONE) return;
  const char* proposed = crs.GetAttrValue("PROJCS");
  if (!proposed || !*proposed) proposed = crs.GetAttrValue("GEOGCS");
  CSaveCRSDlg dialog(TXString(proposed ? proposed : ""));
  if (dialog.RunDialogLayout(TXString("SaveCRS")) != 1) return;
  TXString name;
  dialog.GetName(name);
  bool listed = false;
  for (const TXString& existing : fProjectionNames) listed = listed || (!existing.IsEmpty() && existing.EqualNoCase(name));
  if (name.IsEmpty() || listed) {
    JD_AlertInform(gHostCallBack, Data::ResourceText(Data::kListDocGeoref, 140),
                   Data::ResourceText(Data::kListDocGeoref, 141), false, TXString(), TXString(), TXString());
    return;
  }
  Data::CGeoRefProjectionRepository::Instance().AddCustomProjection(name, fWKT);
  fRecord.SetProjectionName(name);
  FillProjectionList();
  OnProjectionSelected(-1);
}

void CGeoRefBase::DeleteSavedCRS() {
  if (fProjectionIndex < 0 || size_t(fProjectionIndex) >= fProjectionNames.size()) return;
  Data::CGeoRefProjectionRepository::Instance().RemoveCustomProjection(fProjectionNames[size_t(fProjectionIndex)]);
  fRecord.SetProjectionName(TXString(Data::Keys::kWKT));
  FillProjectionList();
}

void CGeoRefBase::PreDispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (controlID == GetProjectionControlID()) OnProjectionSelected(controlID);
}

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

void CDocGeorefDlg::ComputeChoice() {
  fChoice = fEPSGText.IsEmpty() ? 3 : fEPSGText.EqualNoCase(TXString("3857")) ? 0 : 1;
}

void CDocGeorefDlg::OnInitializeContent() {
  CGeoRefBase::OnInitializeContent();
  if (YDFC::YDUI::YDStaticTextCtrl* code = GetStaticTextCtrlByID(kEPSGCode)) code->SetStyleFlag(true);
  UpdateEPSGInfo();
  ComputeChoice();
  if (YDFC::YDUI::YDSwapCtrl* panes = GetSwapCtrlByID(kChoicePanes)) panes->SelectSwapPane(fChoice);
  if (!MayChangeSettings())
    for (TControlID id : {5, 36, 12605, 1, 82, 83, 84, 85}) EnableControl(id, false);
  if (fCoordSysMode) {
    // The dialog only picks a coordinate system: Cancel keeps what was there.
  }
}

void CDocGeorefDlg::OnDDXInitialize() {
  AddDDX_RadioButton(kChoice0, &fChoice, 0);
  AddDDX_RadioButton(kChoice1, &fChoice, 1);
  AddDDX_RadioButton(kChoice2, &fChoice, 2);
  AddDDX_RadioButton(kChoice3, &fChoice, 3);
  AddDDX_StaticText(kEPSGCode, &fEPSGText);
  AddDDX_StaticText(kCRSName, &fCRSName);
  AddDDX_StaticText(kUnitName, &fUnitName);
  if (!fCoordSysMode) AddDDX_CheckButton(kTransferImages, &fTransferImages);
  CGeoRefBase::OnDDXInitialize();
}

void CDocGeorefDlg::OnUpdateUI() {
  CGeoRefBase::OnUpdateUI();
  if (!MayChangeSettings())
    for (TControlID id : {9, 14, 11, 40, 42, 50, 58, 66, 76, 85}) EnableControl(id, false);
  ShowControl(kResetDefaults, !fCoordSysMode);
  ShowControl(1, !fCoordSysMode);
  ShowControl(36, fChoice == 3);
}

void CDocGeorefDlg::ShowChoicePane(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (YDFC::YDUI::YDSwapCtrl* panes = GetSwapCtrlByID(kChoicePanes)) panes->SelectSwapPane(fChoice);
}

void CDocGeorefDlg::LookUpEPSG(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  CCRSLookUpDlg lookUp;
  if (lookUp.RunDialogLayout(TXString("CRSLookup")) != 1) return;
  if (TakeEPSG(lookUp.GetEPSGCode())) {
    UpdateWKTText();
    FillProjectionList();
    OnProjectionSelected(-1);
    UpdateData(true);
  }
  UpdateEPSGInfo();
  ComputeChoice();
  for (TControlID id : {kChoice0, kChoice1, kChoice2, kChoice3}) UpdateData(true, id);
  ShowChoicePane(kChoicePanes, args);
}

void CDocGeorefDlg::OnLookUpCRS(TControlID, YDFC::YDUI::YDDialogEventArgs&) { LookUpCRS(); }

void CDocGeorefDlg::ResetToDefaults(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  fRecord.ResetToDefaults();
  fRecord.LoadDefaults();
  ReloadFromRecord();
  Refresh();
}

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
ADD_DISPATCH_EVENT(kLookUpEPSG, LookUpEPSG)
ADD_DISPATCH_EVENT(kResetDefaults, ResetToDefaults)
ADD_DISPATCH_EVENT(77, OnLookUpCRS)
ADD_DISPATCH_EVENT(79, OnSaveCRS)
ADD_DISPATCH_EVENT(80, OnDeleteSavedCRS)
EVENT_DISPATCH_MAP_END

// ---- a layer's dialog ----

CLayerGeorefDlg::CLayerGeorefDlg(const CGeoRefData& record)
    : CGeoRefBase(record), fUseDocument(record.GetUseDoc() != 0), fOwnGeoref(record.GetUseDoc() == 0) {}

void CLayerGeorefDlg::TakeRecord(const CGeoRefData& other) {
  KDObjectHandle layer = fRecord.GetLayer();
  fRecord = other;
  fRecord.SetLayer(layer);
}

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
  KDObjectHandle layer = JD_GetLayerByName(gHostCallBack, choice.GetLayerName());
  if (!layer || !CGeoRefData::IsLayerGeoreferenced(layer)) return;
  TakeRecord(CGeoRefData(layer));
  ReloadFromRecord();
  Refresh();
}

void CLayerGeorefDlg::ResetToDocument(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  TakeRecord(CGeoRefData());
  fUseDocument = fRecord.GetUseDoc() != 0;
  fOwnGeoref = !fUseDocument;
  ReloadFromRecord();
  Refresh();
}

void CLayerGeorefDlg::ApplyTo(CGeoRefData& record) {
  if (fUseDocument) {
    KDObjectHandle layer = record.GetLayer();
    record = CGeoRefData();
    record.SetLayer(layer);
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
