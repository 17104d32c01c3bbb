#include "menu/SizePipesCommand.h"

#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "calc/CalcDriver.h"
#include "calc/PipeSizer.h"
#include "ui/DlgSizePipes.h"
#include "ydfc/ui/YDDialog.h"

namespace Irrigation::Extensions {

namespace {

constexpr int16_t kUndoMode = 21;
const char* const kCategory = "sprinkler";
const char* const kOptionKey = "DlgSizePipes:Option";
const char* const kValvesKey = "DlgSizePipes:SizeValves";
const char* const kSysCompsKey = "DlgSizePipes:SizeSysComps";
// Stored for the keep-existing choice so that the choice comes back: the
// reader takes any text but the empty one and "all" as that choice (the
// empty text, stored instead, would read back as sizing all pipes).
const char* const kKeepExistingText = "keep";

TXString Text(const char* key) { return TXString(TXModuleStringResource("MenuIrrigation", key, 1)); }

TXString Saved(const char* name) {
  TXString value;
  if (!gSDK->GetSavedSetting(TXString(kCategory), TXString(name), value)) value.Clear();
  return value;
}

void Save(const char* name, const TXString& value) { gSDK->SetSavedSetting(TXString(kCategory), TXString(name), value); }

TXString Bool(bool b) { return TXString(b ? "true" : "false"); }

}  // namespace

void SizePipes() {
  const TXString option = Saved(kOptionKey);
  const bool keepExisting = !option.IsEmpty() && !option.EqualNoCase(TXString("all"));
  UI::CDlgSizePipes dialog(keepExisting, Saved(kValvesKey) != TXString("false"),
                           Saved(kSysCompsKey) != TXString("false"));
  if (dialog.RunDialogLayout(TXString("IrrigationSizePipes")) != 1) return;
  Save(kOptionKey, TXString(dialog.IsKeepExistingSizes() ? kKeepExistingText : "all"));
  Save(kValvesKey, Bool(dialog.GetSizeValves()));
  Save(kSysCompsKey, Bool(dialog.GetSizeSysComps()));

  Tools::CIrrigationCalcPipeSizer sizer;
  sizer.SetProgressTexts(Text("sizePipesProgress_Title"), Text("sizePipesProgress_Msg"));
  // Two rules disagree: the menu's command would limit the sizer "to the
  // selection" for the option value 1, while the pipe sizer
  // (`CIrrigationCalcPipeSizer`, which owns its options) has the command
  // keep the existing sizes when the dialog's choice is not "all". The
  // sizer owns what its options do, so its rule holds.
  if (dialog.IsKeepExistingSizes()) sizer.SetKeepExistingSizes();
  sizer.SetDeviceSizing(dialog.GetSizeValves(), dialog.GetSizeSysComps());
  sizer.StoreParams();
  sizer.RestrictToSource(gSDK->GetFirstSelectedObject());
  if (!sizer.Run()) {
    // Nothing was written back: the drawing is unchanged.
    switch (sizer.GetStatus()) {
      case Tools::CIrrigationCalcPipeSizer::kNoLargerSize:
        gSDK->ShowErrorAlert(Text("alrtDlg_sizePipes_CannotSizeUp"), Text("alrtDlg_sizePipes_CannotSizeUp_Adv"));
        break;
      case Tools::CIrrigationCalcPipeSizer::kNotSettled:
        gSDK->ShowErrorAlert(Text("alrtDlg_sizePipes_MaxIterReached"), Text("alrtDlg_sizePipes_MaxIterReached_Adv"));
        break;
      default: break;
    }
    return;
  }
  gSDK->BeginUndoEvent(kUndoMode);
  sizer.WriteBackParams(true);
  gSDK->EndUndoEvent();

  const int32_t warning = sizer.GetWarningKind();
  if (warning == Tools::CIrrigationCalcPipeSizer::kNoWarning) {
    YDFC::YDUI::YDDialog::AlertInform(Text("alrtDlg_sizePipes_Done"), TXString(), false);
  } else {
    const bool valve = warning == Tools::CIrrigationCalcPipeSizer::kUnfitValve;
    const int32_t answer = YDFC::YDUI::YDDialog::AlertQuestion(
        Text(valve ? "alrtDlg_sizePipes_CannotFindValveSize" : "alrtDlg_sizePipes_CannotFindSysCompSize"),
        Text(valve ? "alrtDlg_sizePipes_CannotFindValveSize_Adv" : "alrtDlg_sizePipes_CannotFindSysCompSizeAdv"), 2,
        Text("alrtDlg_sizePipes_Btn_Close"), Text("alrtDlg_sizePipes_Btn_Select"), TXString(), TXString());
    if (answer != 1) {
      gSDK->DeselectAllObjects();
      for (KDObjectHandle h : sizer.GetUnfitObjects()) JD_SetObjectSelected(gHostCallBack, h, true);
    }
  }
  Tools::RequestCalculation(true);
}

}  // namespace Irrigation::Extensions
