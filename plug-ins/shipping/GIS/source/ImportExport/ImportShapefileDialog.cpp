// The shapefile import dialog.
#include "ImportExport/ImportShapefileDialog.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Data/GeoRefData.h"
#include "Data/ProjectionRepository.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"

namespace ImportExport::UI {

using YDFC::YDObjects::YDLayerObj;

namespace {
// Lets the user name the receiving layer, pick a class and choose between the document's
// georeferencing and the layer's own. The radio buttons and the check box are turned into the mode
// each time OnUpdateUI runs, and the projection text follows the same choice. OK checks the name,
// renames the layer and closes, after which GetResult yields the class and the mode.
TXString Text(const char* key) { return TXModuleStringResource("ImportShapefileDialog", key, 0); }
}  // namespace

CImportShapefileDialog::CImportShapefileDialog(int32_t layerIndex, int32_t mode)
    : fMode(mode), fLayerIndex(layerIndex) {
  if (KDObjectHandle layer = Layer()) fInitialLayerName = YDLayerObj(layer).GetLayerName();
  fLayerName = fInitialLayerName;
  SetSavedSettingsTag(TXString("GIS"), TXString("ImportShapefileDialog"));
}

// The layer is looked up by index at each use instead of being held as a handle, so users of this
// method must allow for null.
KDObjectHandle CImportShapefileDialog::Layer() const { return gSDK ? gSDK->GetObjectByIndex(fLayerIndex) : nullptr; }

bool CImportShapefileDialog::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("GIS/DialogLayout/ImportShapefileDialog.ys");
}

void CImportShapefileDialog::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // The host's class chooser, on the document's first class.
  if (YDFC::YDUI::YDChooseClassPopupCtrl* classes = GetChooseClassPopupCtrlByID(kClass)) {
    TXString first;
    if (gSDK) gSDK->GetNameByIndex(gSDK->GetFirstClassIndex(), first);
    classes->Refresh();
    classes->SelectClassByName(first);
    fClassChoice = classes->GetSelectedIndex();
  }
  // Mode 1 on entry leaves the document's georeferencing as the sole choice. Otherwise the
  // starting button depends on whether the document has georeferencing stored.
  if (fMode == 1) {
    fUseDocument = true;
    EnableControl(kUseLayer, false);
    EnableControl(kOption, false);
  } else {
    fUseDocument = ::Data::CGeoRefData::HasStoredGeoRef(nullptr);
  }
  fUseLayer = !fUseDocument;
  // Makes 3 the first mode when the layer button is active; clearing the box gives 2.
  fOption = true;
}

void CImportShapefileDialog::OnDDXInitialize() {
  AddDDX_EditText(kLayerName, &fLayerName);
  AddDDX_ChooseClassPopup(kClass, &fClassName, &fClassChoice);
  AddDDX_RadioButton(kUseDocument, &fUseDocument);
  AddDDX_RadioButton(kUseLayer, &fUseLayer);
  AddDDX_CheckButton(kOption, &fOption);
  AddDDX_StaticText(kProjection, &fProjectionText);
}

void CImportShapefileDialog::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  fProjectionText.Clear();
  if (fUseDocument) {
    fMode = 1;
    ::Data::CGeoRefData document;
    fProjectionText = document.GetProjectionName();
  } else if (fUseLayer) {
    fMode = fOption ? 3 : 2;
    KDObjectHandle layer = Layer();
    if (::Data::CGeoRefData::IsLayerGeoreferenced(layer)) {
      ::Data::CGeoRefData record(layer);
      // When the repository has no localized name, the name stored with the layer is shown.
      if (!::Data::CGeoRefProjectionRepository::Instance().GetLocalizedName(record.GetProjectionName(),
                                                                            fProjectionText))
        fProjectionText = record.GetProjectionName();
    }
  }
  EnableControl(kOption, fUseLayer && fMode != 1 ? true : false);
  if (YDFC::YDUI::YDStaticTextCtrl* text = GetStaticTextCtrlByID(kProjection)) text->SetText(fProjectionText);
}

void CImportShapefileDialog::OnLayerNameChanged(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (YDFC::YDUI::YDEditTextCtrl* field = GetEditTextCtrlByID(kLayerName)) fLayerName = field->GetEditText();
}

void CImportShapefileDialog::OnDefaultButtonEvent() {
  KDObjectHandle existing = gSDK ? gSDK->GetLayerByName(fLayerName) : nullptr;
  // An unchanged name, letter case aside, passes although the layer itself bears it: starting from
  // "Roads", "roads" is accepted. A different name must not be empty or belong to a layer already;
  // an object of another type with that name does not block it.
  bool accepted = fLayerName.EqualNoCase(fInitialLayerName) ||
                  (!fLayerName.IsEmpty() && !(existing && YDLayerObj::IsLayerObject(existing)));
  if (!accepted) {
    if (gSDK) {
      gSDK->ShowAlert(Text("UniqueNameAlert"), Text("UniqueNameAdvice"), false, TXString(), TXString(), TXString());
      gSDK->SetFocusOnItem(GetDialogID(), kLayerName);
    }
    // Returning without the base call keeps the dialog open for another name.
    return;
  }
  if (KDObjectHandle layer = Layer()) YDFC::YDObjects::YDObject(layer).SetObjectName(fLayerName);
  YDDialog::OnDefaultButtonEvent();
}

void CImportShapefileDialog::GetResult(int32_t& classIndex, int32_t& mode) const {
  int32_t index = 0;
  if (gSDK && gSDK->GetIndexByName(fClassName, index)) classIndex = index;
  mode = fMode;
}

EVENT_DISPATCH_MAP_BEGIN(CImportShapefileDialog)
ADD_DISPATCH_EVENT(kLayerName, OnLayerNameChanged)
EVENT_DISPATCH_MAP_END

}  // namespace ImportExport::UI
