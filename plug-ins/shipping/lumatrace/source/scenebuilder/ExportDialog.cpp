/*
 * Lets the user edit the export options on a private copy. RunExportOptionsDialog builds the
 * dialog, whose constructor copies the format choice, the flags and the title out of the options
 * object, and the DDX bindings then tie the flags to their controls. The format popup belongs to a
 * separate service, so the update and set-down events carry its choice back into the fields.
 * ApplyToOptions writes the copy back only after a confirmed run.
 */
#include "scenebuilder/ExportDialog.h"

#include <cstdio>

#include "ModuleLink.h"

namespace Lumatrace {

namespace {

// Controls of the layout.
enum : TControlID {
  kFormatPopup = 5,
  kFormatSettings = 6,
  kRadio8 = 8,
  kRadio9 = 9,
  kRadio10 = 10,
  kRadio12 = 12,
  kMaterialRadio = 13,
  kNameARadio = 14,
  kTexturedBRadio = 15,
  kTexturedCRadio = 16,
  kCheck17 = 17,
  kKeepA = 19,
  kKeepD = 20,
  kKeepC = 21,
  kKeepB = 22,
  kCheck23 = 23,
  kMaterialsCheck = 24,
};

// Choices whose setting cannot be edited.
bool FixedChoice(int32_t choice) { return choice == 12 || choice == 14; }

bool EngineFormat(int32_t mode) { return mode == 2 || mode == 3; }

}  // namespace

ZMDExportDialog::ZMDExportDialog(Zentrik::IZMDExportOptions* options) {
  // Without the service the pointer is nulled and every later use tests it, so the dialog can
  // still run and hands back the format choice it was given.
  if (JD_YDQueryInterface(IID_IChoicePopupService, reinterpret_cast<void**>(&fChoices)) != 0) fChoices = nullptr;
  options->GetFormatChoice(fChoice, fSetting);
// For GroupByMaterial this expands to fGroupByMaterial = options->GetGroupByMaterial(). The header
// declares the fields from the same list, so a new flag gets its field and its copy automatically,
// but needs its own line in ApplyToOptions and OnDDXInitialize.
#define ZENTRIK_EXPORT_COPY(name) f##name = options->Get##name();
  ZENTRIK_EXPORT_FLAGS(ZENTRIK_EXPORT_COPY)
#undef ZENTRIK_EXPORT_COPY
  options->GetDialogTitle(fTitle);
}

ZMDExportDialog::~ZMDExportDialog() {
  if (fChoices) {
    fChoices->Detach();
    fChoices->Release();
  }
}

void ZMDExportDialog::ApplyToOptions(Zentrik::IZMDExportOptions* options) {
  options->SetFormatChoice(fChoice, fSetting);
  options->SetGroupByMaterial(fGroupByMaterial);
  options->SetGroupByNameA(fGroupByNameA);
  options->SetRadioOption12(fRadioOption12);
  options->SetGroupTexturedByNameC(fGroupTexturedByNameC);
  options->SetGroupTexturedByNameB(fGroupTexturedByNameB);
  options->SetKeepNodeA(fKeepNodeA);
  options->SetKeepNodeD(fKeepNodeD);
  options->SetKeepNodeB(fKeepNodeB);
  options->SetCheckOption23(fCheckOption23);
  options->SetExportMaterials(fExportMaterials);
  options->SetCheckOption17(fCheckOption17);
  options->SetKeepNodeC(fKeepNodeC);
  options->SetRadioOption10(fRadioOption10);
  options->SetRadioOption9(fRadioOption9);
  options->SetRadioOption8(fRadioOption8);
}

bool ZMDExportDialog::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("Lumatrace/DialogLayout/ZMDExportDlg.ys");
}

void ZMDExportDialog::OnDDXInitialize() {
  // No saved settings: the dialog always starts from the options object.
  AddDDX_RadioButton(kRadio12, &fRadioOption12);
  AddDDX_RadioButton(kNameARadio, &fGroupByNameA);
  AddDDX_RadioButton(kMaterialRadio, &fGroupByMaterial);
  AddDDX_RadioButton(kTexturedCRadio, &fGroupTexturedByNameC);
  AddDDX_RadioButton(kTexturedBRadio, &fGroupTexturedByNameB);
  AddDDX_RadioButton(kRadio10, &fRadioOption10);
  AddDDX_RadioButton(kRadio9, &fRadioOption9);
  AddDDX_RadioButton(kRadio8, &fRadioOption8);
  AddDDX_CheckButton(kKeepA, &fKeepNodeA);
  AddDDX_CheckButton(kKeepD, &fKeepNodeD);
  AddDDX_CheckButton(kKeepB, &fKeepNodeB);
  AddDDX_CheckButton(kCheck23, &fCheckOption23);
  AddDDX_CheckButton(kMaterialsCheck, &fExportMaterials);
  AddDDX_CheckButton(kCheck17, &fCheckOption17);
  AddDDX_CheckButton(kKeepC, &fKeepNodeC);
}

void ZMDExportDialog::OnSetUpEvent() {
  YDDialog::OnSetUpEvent();
  SetDialogTitle(fTitle);
  if (fChoices) {
    fChoices->Attach(GetDialogID(), kFormatPopup, 0, false);
    fChoices->SetChoice(fChoice, fSetting);
  }
  // RunExportOptionsDialog has set these three off before the constructor copied them, so the
  // disabled boxes stay off and are written back as false.
  if (EngineFormat(fMode)) {
    EnableControl(kCheck23, false);
    EnableControl(kKeepB, false);
    EnableControl(kCheck17, false);
  }
}

void ZMDExportDialog::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  if (!fChoices) return;
  // The choice is read into the fields first, because SetChoice restores it from them once the
  // popup has been attached again.
  fChoices->GetChoice(&fChoice, &fSetting);
  fChoices->Detach();
  fChoices->Attach(GetDialogID(), kFormatPopup, 0, false);
  fChoices->SetChoice(fChoice, fSetting);
  EnableControl(kFormatSettings, !FixedChoice(fChoice));
}

void ZMDExportDialog::OnSetDownEvent() {
  YDDialog::OnSetDownEvent();
  // Takes the final popup choice into the fields, which ApplyToOptions reads after the dialog has
  // ended.
  if (fChoices) fChoices->GetChoice(&fChoice, &fSetting);
}

EVENT_DISPATCH_MAP_BEGIN(ZMDExportDialog)
ADD_DISPATCH_EVENT(kFormatSettings, OnFormatSettings)
EVENT_DISPATCH_MAP_END

void ZMDExportDialog::OnFormatSettings(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (fChoices) fChoices->EditSetting(fChoice, fSetting);
}

bool RunExportOptionsDialog(Zentrik::IZMDExportOptions* options, int32_t mode) {
  // Without an options object the dialog would read its values from, and the
  // engine formats would switch options off on, a null object: no dialog.
  if (!options) return false;
  // This has to precede the dialog's construction, which copies the flags. The three options stay
  // off even if the user then cancels.
  if (EngineFormat(mode)) {
    // FBX and COLLADA have no use for these.
    options->SetCheckOption23(false);
    options->SetKeepNodeB(false);
    options->SetCheckOption17(false);
  }
  ZMDExportDialog dialog(options);
  // Set before the run, since OnSetUpEvent decides by it which boxes to disable.
  dialog.fMode = mode;
  const char* help = mode == 2 ? "ExportFBXOptions" : mode == 3 ? "ExportCOLLADAOptions" : "ExportZMDOptions";
  if (dialog.RunDialogLayout(TXString(help), true) != 1) return false;
  if (!EngineFormat(mode)) {
    std::fputs("ZMD Dialog is working\n", stdout);
    std::fflush(stdout);
  }
  dialog.ApplyToOptions(options);
  return true;
}

}  // namespace Lumatrace
