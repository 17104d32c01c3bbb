// The map tools' preferences dialogs: the geolocate and stake tools'
// services and image width (a width that follows the view or a fixed
// number of pixels), and the geo-image tool's service and image width.
#pragma once

#include <cstdint>
#include <vector>

#include "ESRI/GeolocatePreferences.h"
#include "ESRI/MapTools.h"
#include "ydfc/ui/YDDialog.h"

namespace ESRI::UI {

// The view's width in screen pixels.
int32_t ViewPixelWidth();

class CESRIDlgLocateTool : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kAuto = 6, kFixed = 7, kResolution = 8, kMapURL = 11, kMapName = 13, kSelectMap = 14,
                      kSearchURL = 17, kSearchName = 19, kSelectSearch = 20, kSatURL = 23, kSatName = 25,
                      kSelectSat = 26 };

  explicit CESRIDlgLocateTool(const SGeolocatePreferences& preferences);
  void GetValues(SGeolocatePreferences& out) const;

  bool CreateDialogLayout() override;
  void OnInitializeContent() override {}
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void OnResolutionModeChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  // "Select..." of the road (14), geocoding (20) and satellite (26) service.
  void OnSelectMapService(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnSelectSearchService(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnSelectSatelliteService(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  // The selection dialog on one of the three references; shown again when
  // the user took a service.
  void SelectService(SServiceRef& service);

  DEFINE_EVENT_DISPATH_MAP

 private:
  void ShowServices();

  SGeolocatePreferences fPreferences;
  bool fAutoResolution;
  bool fFixedResolution;
  int32_t fResolution;
  // The shown address and name of the road, geocoding and satellite services.
  TXString fTexts[6];
};

class CESRIDlgImageServiceTool : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kURL = 6, kName = 8, kSelect = 9, kAuto = 12, kFixed = 13, kResolution = 14 };

  explicit CESRIDlgImageServiceTool(const SGeoimageToolSettings& settings);
  void GetValues(SGeoimageToolSettings& out) const;

  bool CreateDialogLayout() override;
  void OnInitializeContent() override {}
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void OnSelectService(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  DEFINE_EVENT_DISPATH_MAP

 private:
  bool fAutoRadio;
  bool fFixedRadio;
  SServiceRef fService;
  bool fAutoResolution;
  int32_t fResolution;
  int32_t fCompressionQuality;
  double fMinWidthForScaleUp;
  std::vector<TXString> fRenderFunctions;
  TXString fRenderFunction;
  std::vector<TXString> fNewRenderFunctions;
  TXString fNewRenderFunction;
  // Whether a service was chosen while the dialog was open, and the texts
  // controls 6 and 8 show of the service.
  bool fServiceChosen = false;
  TXString fURL, fName;
};

}  // namespace ESRI::UI
