// The search-location dialog: a place found by typed coordinates or through
// the geocoding service, listed with its coordinates, its distance from a
// reference location and its kind; the selected results go to the caller
// while the dialog is open and after OK.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ESRI/CoordinateSystem.h"
#include "ESRI/GeocodeServer.h"
#include "ESRI/ServersList.h"
#include "ESRI/WebContext.h"
#include "Data/GeoRefData.h"
#include "ydfc/ui/YDDialog.h"

namespace Yardlow::Extension {
// A geographic position, latitude first.
struct SGISCoord {
  double latitude = 0;
  double longitude = 0;
};
}  // namespace Yardlow::Extension

namespace ESRI {

struct SSearchLocationState {
  TXString text;
  std::vector<Data::SGeocodeResult> results;
  std::vector<size_t> selection;
};

namespace UI {

class CESRIDlgSearchLocation : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kSearchText = 5, kSearch = 6, kResults = 8, kModeNone = 10, kModeView = 11, kModeOrigin = 12,
                      kModeDevice = 13, kActionNone = 15, kActionMove = 16 };
  using TSelectionCallback = std::function<void(const std::vector<Yardlow::Extension::SGISCoord>&)>;

  // The coordinate system is copied: the dialog converts through its own.
  CESRIDlgSearchLocation(Data::CWebContext* context, const SServiceRef& geocoder, const Data::CCoordinateSystem& system);
  ~CESRIDlgSearchLocation() override;

  void SetTimerCallback(std::function<void()> callback) { fTimer = std::move(callback); }
  void SetSelectionCallback(TSelectionCallback callback) { fOnSelection = std::move(callback); }
  void SetSearchState(const SSearchLocationState& state);
  void GetSearchState(SSearchLocationState& state) const;
  void SetLocationMode(int mode);
  void GetLocationMode(int& mode) const { mode = fLocationMode; }
  void SetResultAction(int action) { fResultAction = action; }
  void GetResultAction(int& action) const { action = fResultAction; }
  size_t GetMaxSuggestions() const { return fMaxSuggestions; }

  // A fresh search (or a show-more one) of the current text.
  void Search(bool fresh);
  // The reference location of the current mode; (0, 0) when there is none.
  void ResolveReferenceLocation(bool alert, double latLon[2]);
  // Forgets the device location the dialogs keep for the module's life.
  static void ForgetDeviceLocation();

  bool CreateDialogLayout() override;
  void OnSetUpEvent() override;
  void OnSetDownEvent() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void OnHostEvent12612() override;
  void OnSearchButton(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnSearchField(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnDeviceMode(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnResultList(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  DEFINE_EVENT_DISPATH_MAP

 private:
  void FillResultList(const std::vector<size_t>& select);

  Data::CWebContext* fContext;
  SServiceRef fGeocoder;
  // A copy of the caller's system: made from its georeference (a system's
  // caches are never copied).
  Data::CCoordinateSystem fSystem;
  int32_t fLocationMode = 0;
  int32_t fResultAction = 0;
  std::function<void()> fTimer;
  TSelectionCallback fOnSelection;
  TXString fText;
  std::vector<Data::SGeocodeResult> fResults;
  std::vector<size_t> fSelection;
  size_t fMaxSuggestions = 20;
  bool fMoreAvailable = true;
};

}  // namespace UI
}  // namespace ESRI
