#include "ui/DlgHydrozoneSiteAreaSettings.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/ui/YDControls.h"

namespace Irrigation::UI {

namespace {

TXString Text(const char* key) { return TXString(TXModuleStringResource("DlgHydrozoneSiteAreaSettings", key, 1)); }

constexpr const char* kMethods[] = {"CalcLandscapeAreas", "CalcPropertyLine", "CalcSiteModel", "CalcCustom"};

}  // namespace

CDlgHydrozoneSiteAreaSettings::CDlgHydrozoneSiteAreaSettings(YDFC::Tools::CParamProviderAbstract& params) {
  SetSavedSettingsTag(TXString("sprinkler"), TXString("DlgHydrozoneSiteAreaSettings"));
  fCalculateBy = int16_t(params.GetParamLong(TXString("Calculate Site Area By")));
  fSubtractMassing = params.GetParamBool(TXString("SubtractMassingModels"));
  fSubtractHardscapes = params.GetParamBool(TXString("SubtractHardscapes"));
  fSubtractRoadways = params.GetParamBool(TXString("SubtractRoadways"));
  fSubtractParking = params.GetParamBool(TXString("SubtractParkingAreas"));
  fCustomArea = params.GetParamReal(TXString("Custom Site Area"));
}

CDlgHydrozoneSiteAreaSettings::~CDlgHydrozoneSiteAreaSettings() = default;

void CDlgHydrozoneSiteAreaSettings::ApplyTo(YDFC::Tools::CParamProviderAbstract& params) const {
  params.SetParamLong(TXString("Calculate Site Area By"), fCalculateBy);
  params.SetParamBool(TXString("SubtractMassingModels"), fSubtractMassing);
  params.SetParamBool(TXString("SubtractHardscapes"), fSubtractHardscapes);
  params.SetParamBool(TXString("SubtractRoadways"), fSubtractRoadways);
  params.SetParamBool(TXString("SubtractParkingAreas"), fSubtractParking);
  params.SetParamReal(TXString("Custom Site Area"), fCustomArea);
}

bool CDlgHydrozoneSiteAreaSettings::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("sprinkler/DialogLayout/DlgHydrozoneSiteAreaSettings.ys");
}

void CDlgHydrozoneSiteAreaSettings::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (YDFC::YDUI::YDPullDownMenuCtrl* methods = GetPullDownMenuCtrlByID(kCalculateBy)) {
    for (const char* key : kMethods) methods->AddItem(Text(key), -1, 0);
    methods->SelectItem(fCalculateBy);
  }
  UpdateCustomPane();
}

// The custom area is typed in the document's area unit and kept in the
// host's internal one.
void CDlgHydrozoneSiteAreaSettings::OnDDXInitialize() {
  AddDDX_PulldownMenu(kCalculateBy, &fCalculateBy);
  AddDDX_CheckButton(kSubtractMassing, &fSubtractMassing);
  AddDDX_CheckButton(kSubtractHardscapes, &fSubtractHardscapes);
  AddDDX_CheckButton(kSubtractRoadways, &fSubtractRoadways);
  AddDDX_CheckButton(kSubtractParking, &fSubtractParking);
  AddDDX_EditTextValue(
      kCustomArea, &fCustomArea,
      [](double value, TXString& text) { text = YDFC::Tools::YDStringConv(value).GetAreaText(false); },
      // The parser answers the number in the document's area unit, the one
      // the field shows: kept as it is, a custom area typed in a document
      // measuring in m² would be stored a million times too small. So it
      // goes back into the internal unit the field was scaled out of.
      [](const TXString& text) {
        return YDFC::Tools::YDStringConv::UnscaleAreaByUnitFactor(YDFC::Tools::YDStringConv(text).GetArea());
      });
}

EVENT_DISPATCH_MAP_BEGIN(CDlgHydrozoneSiteAreaSettings)
ADD_DISPATCH_EVENT(kCalculateBy, OnCalculateBy)
EVENT_DISPATCH_MAP_END

void CDlgHydrozoneSiteAreaSettings::OnCalculateBy(TControlID, YDFC::YDUI::YDDialogEventArgs&) { UpdateCustomPane(); }

// The custom area's pane while the custom method is chosen, the subtracted
// surfaces' pane otherwise.
void CDlgHydrozoneSiteAreaSettings::UpdateCustomPane() {
  YDFC::YDUI::YDPullDownMenuCtrl* methods = GetPullDownMenuCtrlByID(kCalculateBy);
  if (!methods) return;
  const int16_t custom = methods->FindItem(Text("CalcCustom"));
  const bool isCustom = methods->GetSelectedIndex() == custom;
  if (gSDK) gSDK->ShowSwapPane(GetDialogID(), kCustomSwap, isCustom ? 1 : 0);
}

}  // namespace Irrigation::UI
