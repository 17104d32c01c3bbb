/*
 * Runs the two dialogs that edit the map tools' settings. Each one copies the caller's settings
 * when it is built, binds its controls to its own members, and writes results out only in
 * GetValues, so the caller's struct stays as it was until that call. Choosing a service opens
 * CESRIDlgSelService on top of the dialog. An accepted choice goes into the copy first, then into
 * the display texts, and last to the controls.
 */
#include "ESRI/PreferencesDlgs.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "ESRI/SelServiceDlg.h"

namespace ESRI::UI {

int32_t ViewPixelWidth() {
  ShortRect view;
  gSDK->GetViewPixelRect(view);
  // The width is right minus left, so a view from 20 to 1900 gives 1880.
  return int32_t(view.right) - view.left;
}

// In automatic mode the field starts with the view's present width, while the stored width waits
// in fPreferences.resolution for a switch back to fixed. The two mode flags start as opposites
// because each radio button is bound to its own bool.
CESRIDlgLocateTool::CESRIDlgLocateTool(const SGeolocatePreferences& preferences)
    : fPreferences(preferences),
      fAutoResolution(preferences.autoResolution),
      fFixedResolution(!preferences.autoResolution),
      fResolution(preferences.autoResolution ? ViewPixelWidth() : preferences.resolution) {
  SetSavedSettingsTag(TXString("GIS"), TXString("ESRIDlgLocateTool"));
  ShowServices();
}

void CESRIDlgLocateTool::ShowServices() {
  // The order here must match the control ids in OnDDXInitialize. Service i fills slots 2i
  // (address) and 2i + 1 (name), so the satellite service, i = 2, lands in slots 4 and 5, bound to
  // kSatURL and kSatName.
  const SServiceRef* services[3] = {&fPreferences.mapService, &fPreferences.searchService,
                                    &fPreferences.satelliteService};
  for (int i = 0; i < 3; ++i) {
    fTexts[2 * i] = services[i]->GetURL();
    fTexts[2 * i + 1] = services[i]->GetName();
  }
}

// The three handlers pass the member itself by reference, so SelectService changes the reference
// that GetValues later copies out.
void CESRIDlgLocateTool::OnSelectMapService(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  SelectService(fPreferences.mapService);
}
void CESRIDlgLocateTool::OnSelectSearchService(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  SelectService(fPreferences.searchService);
}
void CESRIDlgLocateTool::OnSelectSatelliteService(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  SelectService(fPreferences.satelliteService);
}

void CESRIDlgLocateTool::SelectService(SServiceRef& service) {
  CESRIDlgSelService select(service);
  // Any result but 1 leaves the service and the shown texts as they were.
  if (select.RunDialogLayout(TXString("SelectService")) != 1) return;
  select.GetSelectedService(service);
  // The texts are copies of the service's address and name, so they must be rebuilt before
  // UpdateData shows them; in the other order the old service would stay on screen.
  ShowServices();
  UpdateData(true);
}

bool CESRIDlgLocateTool::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("GIS/DialogLayout/ESRIDlgLocateTool.ys");
}

void CESRIDlgLocateTool::OnDDXInitialize() {
  // The controls are bound by address, so the members must stay in place for as long as the dialog
  // uses them.
  AddDDX_RadioButton(kAuto, &fAutoResolution);
  AddDDX_RadioButton(kFixed, &fFixedResolution);
  AddDDX_EditInteger(kResolution, &fResolution);
  const TControlID texts[6] = {kMapURL, kMapName, kSearchURL, kSearchName, kSatURL, kSatName};
  for (int i = 0; i < 6; ++i) AddDDX_StaticText(texts[i], &fTexts[i]);
}

void CESRIDlgLocateTool::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  // The width can be edited only in fixed mode; in automatic mode it comes from the view.
  EnableControl(kResolution, fFixedResolution);
}

// Automatic: the fixed width is kept and the field shows the view's width
// (half of it on a display of more than 1.5 times the standard density);
// back to fixed, the kept width returns.
void CESRIDlgLocateTool::OnResolutionModeChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs&) {
  if (fAutoResolution) {
    // This must come before the field is overwritten, or the fixed width would be lost.
    fPreferences.resolution = fResolution;
    fResolution = ViewPixelWidth();
    double scale = 1.0;
    gSDK->GetHostVariable(6720, &scale);
    // Integer division drops a half pixel: at a scale of 2.0 a view 3001 wide shows 1500. A scale
    // of exactly 1.5 is not halved.
    if (scale > 1.5) fResolution /= 2;
  } else if (id == kFixed) {
    fResolution = fPreferences.resolution;
  }
  UpdateData(true, kResolution);
}

// The compression quality and the scale-up limit have no control here and pass through unchanged.
// The width is the one the field holds, in either mode.
void CESRIDlgLocateTool::GetValues(SGeolocatePreferences& out) const {
  out.mapService = fPreferences.mapService;
  out.satelliteService = fPreferences.satelliteService;
  out.searchService = fPreferences.searchService;
  out.compressionQuality = fPreferences.compressionQuality;
  out.minWidthForScaleUp = fPreferences.minWidthForScaleUp;
  out.autoResolution = fAutoResolution;
  out.resolution = fResolution;
}

// Both radio buttons share one handler, which tells them apart by fAutoResolution and the control
// id.
EVENT_DISPATCH_MAP_BEGIN(CESRIDlgLocateTool)
ADD_DISPATCH_EVENT(kAuto, OnResolutionModeChanged)
ADD_DISPATCH_EVENT(kFixed, OnResolutionModeChanged)
ADD_DISPATCH_EVENT(kSelectMap, OnSelectMapService)
ADD_DISPATCH_EVENT(kSelectSearch, OnSelectSearchService)
ADD_DISPATCH_EVENT(kSelectSat, OnSelectSatelliteService)
EVENT_DISPATCH_MAP_END

CESRIDlgImageServiceTool::CESRIDlgImageServiceTool(const SGeoimageToolSettings& settings)
    : fAutoRadio(settings.autoResolution),
      fFixedRadio(!settings.autoResolution),
      fService(settings.service),
      fAutoResolution(settings.autoResolution),
      fResolution(settings.resolution),
      fCompressionQuality(settings.compressionQuality),
      fMinWidthForScaleUp(settings.minWidthForScaleUp),
      fRenderFunctions(settings.renderFunctions),
      fRenderFunction(settings.renderFunction),
      fURL(settings.service.GetURL()),
      fName(settings.service.GetName()) {
  SetSavedSettingsTag(TXString("GIS"), TXString("ESRIDlgImageServiceTool"));
}

bool CESRIDlgImageServiceTool::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("GIS/DialogLayout/ESRIDlgImageServiceTool.ys");
}

void CESRIDlgImageServiceTool::OnDDXInitialize() {
  AddDDX_RadioButton(kAuto, &fAutoRadio);
  AddDDX_RadioButton(kFixed, &fFixedRadio);
  AddDDX_EditInteger(kResolution, &fResolution);
  // These two show copies of the service's texts, which OnSelectService must refresh after a new
  // choice.
  AddDDX_StaticText(kURL, &fURL);
  AddDDX_StaticText(kName, &fName);
}

void CESRIDlgImageServiceTool::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  EnableControl(kResolution, fFixedRadio);
}

void CESRIDlgImageServiceTool::GetValues(SGeoimageToolSettings& out) const {
  out.service = fService;
  out.autoResolution = fAutoRadio;
  out.resolution = fResolution;
  out.compressionQuality = fCompressionQuality;
  out.minWidthForScaleUp = fMinWidthForScaleUp;
  // Render functions go with a service, so once one has been chosen its own list and selection
  // replace the old ones, even when the new list is empty. The flag is needed because an empty
  // list could not tell that case from no choice at all.
  out.renderFunctions = fServiceChosen ? fNewRenderFunctions : fRenderFunctions;
  out.renderFunction = fServiceChosen ? fNewRenderFunction : fRenderFunction;
}

void CESRIDlgImageServiceTool::OnSelectService(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CESRIDlgSelService select(fService);
  // Leaving here keeps fServiceChosen as it was, so a choice made earlier in the same dialog still
  // counts.
  if (select.RunDialogLayout(TXString("SelectService")) != 1) return;
  select.GetSelectedService(fService);
  // These are held apart from the original functions; GetValues picks between the two sets by
  // fServiceChosen.
  select.GetRasterFunctions(fNewRenderFunctions, fNewRenderFunction);
  fServiceChosen = true;
  fURL = fService.GetURL();
  fName = fService.GetName();
  UpdateData(true);
}

EVENT_DISPATCH_MAP_BEGIN(CESRIDlgImageServiceTool)
ADD_DISPATCH_EVENT(kSelect, OnSelectService)
EVENT_DISPATCH_MAP_END

}  // namespace ESRI::UI
