/*
 * Lets the user search for a place by address or typed coordinates and pick from a list of
 * results. Search fills fResults, sorts it and has FillResultList rebuild the rows, so a row
 * number is also an index into fResults; one extra row past the end asks for more results. The
 * location mode picks a reference point that is given to the geocoder and used for the distances.
 * A device location, once found, is shared by all dialogs through a static cache.
 */
#include "ESRI/SearchLocationDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Data/GISConstants.h"
#include "ESRI/DeviceLocation.h"
#include "ESRI/SearchCoordinates.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace ESRI::UI {

using YDFC::Math::YDPoint2D;

namespace {

constexpr int32_t kTimerInterval = 500;
constexpr int16_t kListUnits = 11149;

TXString Text(const char* key) { return TXModuleStringResource("ESRIDlgSearchLocation", key, 0); }

// The first device location found, kept for the module's life.
struct SCachedLocation {
  bool known = false;
  double latLon[2] = {0, 0};
};
// The static is created at the first call and returned by reference, so callers change the shared
// copy.
SCachedLocation& Cached() {
  static SCachedLocation cached;
  return cached;
}

// ResolveReferenceLocation leaves 0/0 when it has no location, and that pair fails this test.
bool IsSet(const double latLon[2]) { return std::fabs(latLon[0]) > 1e-13 && std::fabs(latLon[1]) > 1e-13; }

}  // namespace

CESRIDlgSearchLocation::CESRIDlgSearchLocation(Data::CWebContext* context, const SServiceRef& geocoder,
                                               const Data::CCoordinateSystem& system)
    : fContext(context), fGeocoder(geocoder), fSystem(system.GetGeoRef()) {
  SetSavedSettingsTag(TXString("GIS"), TXString("ESRIDlgSearchLocation"));
}

// Only the device access ends with the dialog; coordinates already found stay in the cache.
CESRIDlgSearchLocation::~CESRIDlgSearchLocation() { Data::ReleaseDeviceLocation(); }

// After this, the next lookup in mode 3 asks the device again.
void CESRIDlgSearchLocation::ForgetDeviceLocation() { Cached() = SCachedLocation(); }

// The list itself is not touched here: OnInitializeContent shows the restored results and
// selection when the dialog opens.
void CESRIDlgSearchLocation::SetSearchState(const SSearchLocationState& state) {
  fText = state.text;
  fResults = state.results;
  fSelection = state.selection;
}

void CESRIDlgSearchLocation::GetSearchState(SSearchLocationState& state) const {
  state.text = fText;
  state.results = fResults;
  state.selection = fSelection;
}

void CESRIDlgSearchLocation::SetLocationMode(int mode) {
  fLocationMode = mode;
  if (mode == 3) {
    double latLon[2];
    // The coordinates are discarded; the call is made to fill the cache ahead of a search, without
    // an alert if it fails.
    ResolveReferenceLocation(false, latLon);
  }
}

bool CESRIDlgSearchLocation::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("GIS/DialogLayout/ESRIDlgSearchLocation.ys");
}

void CESRIDlgSearchLocation::OnSetUpEvent() {
  YDDialog::OnSetUpEvent();
  StartTimer(kTimerInterval);
}

void CESRIDlgSearchLocation::OnSetDownEvent() {
  // Undoes OnSetUpEvent in reverse order: the timer stops first, then the base class finishes.
  StopTimer();
  YDDialog::OnSetDownEvent();
}

void CESRIDlgSearchLocation::OnHostEvent12612() {
  if (fTimer) fTimer();
}

void CESRIDlgSearchLocation::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kResults)) {
    list->SetOption934(false);
    const char* const columns[] = {"ColName_Place", "ColName_Coords", "ColName_Distance", "ColName_Type"};
    const int32_t widths[] = {200, 200, 100, 100};
    // The column order must match the cells FillResultList writes: address, coordinates, distance,
    // type.
    for (int i = 0; i < 4; ++i) list->AddColumn(Text(columns[i]), TXString(columns[i]), widths[i]);
  }
  FillResultList(fSelection);
  if (YDFC::YDUI::YDEditTextCtrl* field = GetEditTextCtrlByID(kSearchText)) field->Activate();
}

void CESRIDlgSearchLocation::OnDDXInitialize() {
  AddDDX_EditText(kSearchText, &fText);
  // The mode is the offset from kModeNone, so the four radio buttons need consecutive ids in mode
  // order.
  for (int32_t mode = 0; mode < 4; ++mode) AddDDX_RadioButton(kModeNone + mode, &fLocationMode, mode);
  AddDDX_RadioButton(kActionNone, &fResultAction, 0);
  AddDDX_RadioButton(kActionMove, &fResultAction, 1);
}

void CESRIDlgSearchLocation::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  EnableControl(kSearch, !fText.IsEmpty());
}

void CESRIDlgSearchLocation::FillResultList(const std::vector<size_t>& select) {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kResults);
  if (!list) return;
  list->DeleteAllRows();
  for (const Data::SGeocodeResult& r : fResults) {
    const int16_t row = list->AddRow(r.address);
    char coords[96];
    // Six decimals each, so 48.2 and 16.37 show as "48.200000/16.370000".
    std::snprintf(coords, sizeof coords, "%f/%f", r.latitude, r.longitude);
    list->EnsureRow(row, 1).SetItemText(TXString(coords));
    list->EnsureRow(row, 2).SetItemText(r.distanceText);
    list->EnsureRow(row, 3).SetItemText(r.addressType);
  }
  // This row's index equals fResults.size(), which is how OnResultList recognises it. It has no
  // entry in fResults and must stay last.
  if (!fResults.empty() && fMoreAvailable) list->AddRow(Text("ShowMoreItem"));
  std::vector<int16_t> rows;
  for (size_t i : select) rows.push_back(int16_t(i));
  list->SelectRows(rows, true);
}

void CESRIDlgSearchLocation::ResolveReferenceLocation(bool alert, double latLon[2]) {
  // Zeros are set first so that a mode without a reference point returns 0/0.
  latLon[0] = latLon[1] = 0;
  bool ok = true;
  switch (fLocationMode) {
    case 1: {
      // The drawing point under the view's middle pixel, in the active
      // layer's plane.
      ShortRect view;
      gSDK->GetViewPixelRect(view);
      ShortPoint middle;
      // The sum is formed in 32 bits, as two 16-bit edges can add up to more than 16 bits hold.
      // Edges 100 and 901 give 500.
      middle.h = int16_t((int32_t(view.left) + view.right) / 2);
      middle.v = int16_t((int32_t(view.top) + view.bottom) / 2);
      WorldPt world{1e100, 1e100};
      ok = gSDK->ViewPixelToWorld(middle, world);
      if (ok) {
        WorldPt layerPoint = world;
        gSDK->WorldToLayer(-1, layerPoint);
        ok = Data::CCoordinateSystem::DocumentToGeographic(fSystem.GetGeoRef(), YDPoint2D(layerPoint.x, layerPoint.y), latLon);
      }
      break;
    }
    // Mode 2 takes the drawing's origin as the reference point.
    case 2: ok = Data::CCoordinateSystem::DocumentToGeographic(fSystem.GetGeoRef(), YDPoint2D(0, 0), latLon); break;
    case 3:
      // Only a success is cached, so after a failure the next call asks the device again.
      if (!Cached().known) {
        double found[2] = {0, 0};
        if (Data::GetDeviceLocation(found)) {
          Cached().known = true;
          Cached().latLon[0] = found[0], Cached().latLon[1] = found[1];
        }
      }
      ok = Cached().known;
      if (ok) latLon[0] = Cached().latLon[0], latLon[1] = Cached().latLon[1];
      break;
    // Having no reference point is a valid choice here, so this returns before the alert.
    default: return;
  }
  if (!ok) {
    // A failed conversion may have left something in the array; callers must see 0/0.
    latLon[0] = latLon[1] = 0;
    if (alert) gSDK->ShowAlert(Text("UserLocationErrorMsg"), TXString(), false, TXString(), TXString(), TXString());
  }
}

// fresh is true for a new query and false when the user asks for more results of the same one. The
// old selection and result count are saved before both lists are cleared, because a repeat needs
// them further down.
void CESRIDlgSearchLocation::Search(bool fresh) {
  const std::vector<size_t> keptSelection = fSelection;
  const size_t before = fResults.size();
  fSelection.clear();
  fResults.clear();
  double a = 0, b = 0;
  double reference[2] = {0, 0};
  if (ParseCoordinatePair(fText.GetStdString(), a, b)) {
    // Typed coordinates: both readings that are places. A reading past
    // ±90 latitude or ±180 longitude is no place on earth, and chosen it
    // would become the document's origin, so it is not offered; when
    // neither reading is a place the dialog says so.
    const auto typed = TypedCoordinateResults(fText.GetStdString());
    for (const STypedCoordinate& t : typed) {
      Data::SGeocodeResult r;
      r.score = 100.0;
      r.address = Text(t.order == 1 ? "FindResultCoords1" : "FindResultCoords2");
      r.latitude = t.latitude;
      r.longitude = t.longitude;
      fResults.push_back(r);
    }
    if (typed.empty())
      gSDK->ShowAlert(Text("CoordsOutOfRangeMsg"), TXString(), false, TXString(), TXString(), TXString());
    // A typed pair has no readings beyond these two, so the row for more results is left out.
    fMoreAvailable = false;
  } else {
    const TXString address = fGeocoder.GetURL();
    Data::CGeocodeServer geocoder(fContext, &address);
    // A failure is reported, but the search goes on without a reference point.
    ResolveReferenceLocation(true, reference);
    geocoder.SetLocation(reference);
    geocoder.SetMaxSuggestions(fMaxSuggestions);
    std::vector<Data::SGeocodeSuggestion> suggestions;
    geocoder.Suggest(fText, suggestions);
    // Candidates for each suggestion and then for the text as typed are collected in one list.
    for (const Data::SGeocodeSuggestion& s : suggestions) geocoder.FindAddressCandidates(s, fResults);
    geocoder.FindAddressCandidates(fText, fResults);
    // A repeat offers more only if its larger limit changed the count: 12 results before and 12
    // now remove the extra row.
    fMoreAvailable = fresh || fResults.size() != before;
    if (IsSet(reference)) {
      bool metric = true;
      gSDK->GetHostVariable(173, &metric);
      const TXString unit = ::Data::ResourceText(kListUnits, metric ? 5 : 2);
      for (Data::SGeocodeResult& r : fResults) {
        double mm = 0;
        const double place[2] = {r.latitude, r.longitude};
        if (!Data::CCoordinateSystem::GeographicDistanceMM(fSystem.GetGeoRef(), reference, place, mm)) continue;
        // Millimetres become kilometres or miles: 2500000 mm is 2.50 in metric units, and 3218688
        // mm is 2.00 miles.
        r.distance = mm / (metric ? 1000000.0 : 1609344.0);
        char text[96];
        std::snprintf(text, sizeof text, "%.2f %s", r.distance, unit.GetStdString().c_str());
        r.distanceText = TXString(text);
      }
    }
  }
  // Nearest first, with equal distances left in the order found. Sorting must come before
  // FillResultList, or rows and indexes would no longer agree.
  std::stable_sort(fResults.begin(), fResults.end(),
                   [](const Data::SGeocodeResult& x, const Data::SGeocodeResult& y) { return x.distance < y.distance; });
  if (!fresh) fSelection = keptSelection;
  FillResultList(fSelection);
}

void CESRIDlgSearchLocation::OnSearchButton(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (YDFC::YDUI::YDEditTextCtrl* field = GetEditTextCtrlByID(kSearchText)) fText = field->GetEditText();
  // Back to the starting limit, which requests for more results raise to 30, 40 and so on.
  fMaxSuggestions = 20;
  Search(true);
}

void CESRIDlgSearchLocation::OnSearchField(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  if (YDFC::YDUI::YDEditTextCtrl* field = GetEditTextCtrlByID(kSearchText)) fText = field->GetEditText();
  // The text is taken over on every event from the field, which lets OnUpdateUI enable the search
  // button, but only this kind of event starts a search.
  if (!args.IsEventData2()) return;
  fMaxSuggestions = 20;
  Search(true);
}

void CESRIDlgSearchLocation::OnDeviceMode(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  fLocationMode = 3;
  double latLon[2];
  // Asking now fills the cache for the next search. A failure is silent here, and Search reports
  // it if the lookup fails again.
  ResolveReferenceLocation(false, latLon);
}

void CESRIDlgSearchLocation::OnResultList(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  int64_t eventRow = 0, eventColumn = 0;
  const int32_t kind = args.GetListBrowserEventInfo(eventRow, eventColumn);
  if (kind != -5 && kind != -4) return;
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kResults);
  std::vector<size_t> rows;
  if (list) list->GetSelectedRows(rows);
  fSelection = rows;
  for (size_t r : rows)
    if (r == size_t(-1)) return;
  const bool showMore = std::any_of(rows.begin(), rows.end(), [&](size_t r) { return r >= fResults.size(); });
  if (kind == -5) {
    if (showMore) {
      fSelection.clear();
      // The selection moves from the extra row to the last real result, so with 20 results row 20
      // becomes index 19. Search(false) keeps that selection.
      if (!fResults.empty()) fSelection.push_back(fResults.size() - 1);
      fMaxSuggestions += 10;
      Search(false);
      return;
    }
    CloseDialog(true);
    return;
  }
  // Past this point each row is below fResults.size(), which the indexing below relies on.
  if (showMore || !fOnSelection || rows.empty()) return;
  std::vector<Yardlow::Extension::SGISCoord> chosen;
  for (size_t r : rows) chosen.push_back({fResults[r].latitude, fResults[r].longitude});
  fOnSelection(chosen);
}

// Only the device mode has a handler among the location buttons; the other modes reach
// fLocationMode through the binding in OnDDXInitialize.
EVENT_DISPATCH_MAP_BEGIN(CESRIDlgSearchLocation)
ADD_DISPATCH_EVENT(kSearch, OnSearchButton)
ADD_DISPATCH_EVENT(kSearchText, OnSearchField)
ADD_DISPATCH_EVENT(kModeDevice, OnDeviceMode)
ADD_DISPATCH_EVENT(kResults, OnResultList)
EVENT_DISPATCH_MAP_END

}  // namespace ESRI::UI
