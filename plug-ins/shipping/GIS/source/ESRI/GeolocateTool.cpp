// The geolocate tool: a click makes the map place under it the drawing
// origin, a drag moves the map under the drawing, three clicks turn the
// drawing's north about a centre; each completion rewrites the document's
// georeferencing ("OrgLat", "OrgLon", "AngNorth", "UseOrigin") in one undo
// step.
#include <algorithm>
#include <cmath>
#include <vector>
#include <iterator>
#include <new>

#include "ESRI/CoordinateSystem.h"
#include "ESRI/MapTools.h"
#include "ESRI/PreferencesDlgs.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IGISSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Data/GeoRefData.h"
#include "Interface/GISSupport.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/YDLine2D.h"
#include "Data/ObjectTransformer.h"
#include "Data/SpatialReference.h"

namespace ESRI {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;

namespace {

constexpr int16_t kUndoMode = 21;

const SToolDefinitionKeyed kTool = {
    0, "", {1, 0, 0, 0, 0, 0, 0, 0}, "ESRIExtension", "GeoLocTool_message", 0, 0, 1, 900,
    "ESRIExtension", "GeoLocTool_title", "ESRIExtension", "GeoLocTool_category", "ESRIExtension", "GeoLocTool_help", 25, 0,
    0, "Geolocate", "GIS/Images/GeolocateTool.png", ""};

TXString Text(const char* key) { return TXModuleStringResource("ESRIExtension", key, 0); }

template <size_t N>
void AddRadioGroup(int32_t choice, const char* const (&images)[N]) {
  TXStringArray list;
  for (const char* image : images) list.Append(TXString(image));
  gSDK->AddModeBarRadioGroup(int16_t(choice + 1), list, 0);
}

// The document point at through the georeferencing data to geographic.
bool ToGeographic(const ::Data::CGeoRefData& data, const YDPoint2D& at, YDPoint2D& geo) {
  ::Data::CYDSpatialReference reference(data);
  ::Data::CYDObjectTransformer transformer(&reference, ::Data::CYDObjectTransformer::kGeographic, false, 0, 0);
  geo = at;
  return transformer.TransformPoint(geo);
}

// The view's centre and its zoom (host variable 500).
WorldPt ViewCenter() {
  WorldPt c{1e100, 1e100};
  gSDK->GetViewCenter(c);
  return c;
}
double ViewZoom() {
  double zoom = 0;
  gSDK->GetHostVariable(500, &zoom);
  return zoom;
}
void SetViewZoom(double zoom) { gSDK->SetHostVariable(500, &zoom); }

// Where the georeferencing's origin lies in the drawing (0, 0 when unknown).
YDPoint2D OriginInDrawing(Yardlow::Extension::IGISSupport* gis) {
  double x = 0, y = 0;
  if (gis) {
    gis->SetCurrentLayer(gSDK->GetActiveLayer());
    if (!gis->GetOriginInDocument(x, y)) x = 0, y = 0;
  }
  return YDPoint2D(x, y);
}

// The objects of a layer carried from one coordinate system to another:
// they keep their places on the earth.
void CarryObjects(KDObjectHandle layer, ::Data::CYDSpatialReference& from, ::Data::CYDSpatialReference& to) {
  ::Data::CYDObjectTransformer transformer(&from, &to);
  transformer.AddObjectsOf(layer);
  transformer.TransformCollected();
}

// Layers with a georeferencing of their own that follows the document's
// (their "UseDoc" set, the same coordinate system) take the new origin and
// angle to north, and their objects keep their places on the earth.
struct SLayerUpdate {
  const ::Data::CGeoRefData* data;
  ::Data::CYDSpatialReference* reference;
};
void UpdateLayerGeoref(KDObjectHandle layer, CallBackBlock*, void* env) {
  const auto* update = static_cast<const SLayerUpdate*>(env);
  if (!::Data::HasStoredGeoreference(layer)) return;
  ::Data::CGeoRefData own(layer);
  if (!own.GetUseDoc()) return;
  ::Data::CYDSpatialReference previous(own);
  if (!previous.IsSame(*update->reference)) return;
  own.SetOrgLat(update->data->GetOrgLat());
  own.SetOrgLon(update->data->GetOrgLon());
  own.SetAngNorth(update->data->GetAngNorth());
  own.SetUseOrigin(update->data->GetUseOrigin());
  own.SaveToObject();
  CarryObjects(layer, previous, *update->reference);
}
}  // namespace

// With a document georeferencing that layers follow, the following layers
// take the change; otherwise the active layer's objects are carried from the
// old georeferencing to the new one.
void CToolGeoLocate_EventSink::ApplyGeorefToLayers(const ::Data::CGeoRefData& data) {
  const ::Data::CGeoRefData& old = GetGeoreference();
  ::Data::CYDSpatialReference reference(data);
  if (old.GetUseDoc()) {
    SLayerUpdate update{&data, &reference};
    gSDK->ForEachLayer(&UpdateLayerGeoref, &update);
    return;
  }
  ::Data::CYDSpatialReference before(old);
  CarryObjects(gSDK->GetActiveLayer(), before, reference);
}

// The new georeferencing of the document in one undo step, made from the
// one the base map is drawn with, which takes it. The drawing's own layers
// stay where they are in the drawing (the point of the tool is to move the
// earth under them); objects that draw themselves from the georeferencing
// follow it.
struct CToolGeoLocate_EventSink::SOriginBefore {
  YCOMPtr<Yardlow::Extension::IGISSupport> gis;
  WorldPt userOrigin;
  YDPoint2D oldOrigin;
};

CToolGeoLocate_EventSink::SOriginBefore CToolGeoLocate_EventSink::ReadOriginBefore() {
  CToolGeoLocate_EventSink::SOriginBefore before;
  // The user origin lies at the negation of the host's user-origin offset;
  // unanswered, it matches no origin and stays where it is.
  WorldPt offset{1e100, 1e100};
  gSDK->GetUserOriginOffset(offset);
  before.userOrigin = WorldPt{-offset.y, -offset.x};
  before.gis = QueryHostInterface<Yardlow::Extension::IGISSupport>(IID_IGISSupport);
  before.oldOrigin = OriginInDrawing(before.gis.Get());
  return before;
}

void CToolGeoLocate_EventSink::UpdateGeoreference(const SOriginBefore& before, const YDPoint2D* origin,
                                                  double angleIncrement) {
  Yardlow::Extension::IGISSupport* gis = before.gis.Get();
  const WorldPt& userOrigin = before.userOrigin;
  const YDPoint2D& oldOrigin = before.oldOrigin;
  gSDK->BeginUndoEvent(kUndoMode);
  gSDK->NameUndoEvent(Text("GeoLocToolUndoEventName"));
  const ::Data::CGeoRefData old(GetGeoreference());
  ::Data::CGeoRefData data(old);
  if (origin) {
    data.SetOrgLat(origin->y);
    data.SetOrgLon(origin->x);
  }
  data.SetAngNorth(data.GetAngNorth() + angleIncrement);
  data.SetUseOrigin(true);
  ApplyGeorefToLayers(data);
  data.SetOwner(nullptr);
  data.SaveToObject();
  SetGeoreference(data);
  Interface::UpdateGeoreferencedObjects(gSDK->GetCurrentContainer());
  // The user origin that sat on the georeferencing's origin follows it.
  if (gis && std::hypot(userOrigin.x - oldOrigin.x, userOrigin.y - oldOrigin.y) <= 1e-13) {
    const YDPoint2D now = OriginInDrawing(gis);
    WorldPt moved{0, 0};
    moved.x = -now.x, moved.y = -now.y;
    gSDK->SetUserOriginOffset(moved);
  }
  gSDK->EndUndoEvent();
}

// The bar converts with the georeferencing the map is drawn with.
CToolGeoLocate_EventSink::CToolGeoLocate_EventSink(IYDUnknown* owner) : YDTool_EventSink(owner) {
  fGeoBar.SetGeoreference(&GetGeoreference());
}

bool CToolGeoLocate_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  if (!restore)
    gSDK->ShowAlert(Text("GeoLocTool_info_msg"), Text("GeoLocTool_info_adv"), false,
                    TXString("CToolGeoLocate_EventSink"), TXString("ToolInfo"),
                    TXModuleStringResource("144 *", "15", 0));
  YDTool_EventSink::OnSetup(restore, provider);
  CBaseMapToolImplementation::OnSetup(restore);
  if (!restore) ApplyGeolocatePreferences();
  const char* const modes[] = {"GIS/Images/Locate_Button.png", "GIS/Images/Rotate_Button.png"};
  const char* const maps[] = {"GIS/Images/RoadsMode_Button.png", "GIS/Images/SatMode_Button.png"};
  AddRadioGroup(fMode, modes);
  gSDK->AddModeBarButton(TXString("GIS/Images/Search_Button.png"), TXString(), 0);
  AddRadioGroup(fMapMode, maps);
  gSDK->AddModeBarButton(TXString("Yardlow/ModeViewBar/Options.png"), TXString(), 0);
  const char* const keys[] = {"Locate", "Rotate", "Search", "MapMode", "SatMode", "Preferences"};
  const int16_t kinds[] = {1, 1, 0, 0, 0, 1};
  Yardlow::SModeBarButtonHelp help[std::size(keys)];
  for (size_t i = 0; i < std::size(keys); ++i) {
    const std::string base = std::string("GeoLocToolMode_") + keys[i];
    help[i].name = Text((base + "_Name").c_str());
    help[i].help = Text((base + "_Help").c_str());
    help[i].kind = kinds[i];
  }
  gSDK->SetModeBarHelpTexts(help, int32_t(std::size(keys)));
  // Resuming shows the existing bar again as it stood; a bar made anew is
  // filled from the tool's state.
  if (fGeoBar.SetUp(restore, false)) UpdateDataBarState();
  return true;
}

void CToolGeoLocate_EventSink::OnSetDown(bool restore, IToolModeBarInitProvider* provider) {
  YDTool_EventSink::OnSetDown(restore, provider);
  CBaseMapToolImplementation::OnSetDown(restore);
  fGeoBar.SetDown(restore);
}

int32_t CToolGeoLocate_EventSink::OnOtherEvent(Yardlow::Extension::ToolMessage* message) {
  if (message && message->fAction == 112) {
    CBaseMapToolImplementation::ProcessDownloads();
    return 0;
  }
  return YDTool_EventSink::OnOtherEvent(message);
}

void CToolGeoLocate_EventSink::ApplyGeolocatePreferences() {
  ReloadGeolocatePreferences();
  SetService(fMapMode == 1 ? fPreferences.satelliteService : fPreferences.mapService);
}

// The preferences read again and their download options given to the base
// map, its service left as it is.
void CToolGeoLocate_EventSink::ReloadGeolocatePreferences() {
  fPreferences = LoadGeolocatePreferences();
  SetDownloadOptions(fPreferences.autoResolution, fPreferences.resolution, fPreferences.compressionQuality,
                              TXString(), fPreferences.minWidthForScaleUp);
}

// The preferences of the document, stored after OK in one undo step.
void CToolGeoLocate_EventSink::EditGeolocatePreferences() {
  ReloadGeolocatePreferences();
  UI::CESRIDlgLocateTool dialog(fPreferences);
  if (dialog.RunDialogLayout(TXString("GeolocatePreferences")) != 1) return;
  dialog.GetValues(fPreferences);
  gSDK->BeginUndoEvent(kUndoMode);
  SaveGeolocatePreferences(fPreferences);
  SetDownloadOptions(fPreferences.autoResolution, fPreferences.resolution, fPreferences.compressionQuality,
                              TXString(), fPreferences.minWidthForScaleUp);
  gSDK->EndUndoEvent();
  ApplyGeolocatePreferences();
}

void CToolGeoLocate_EventSink::UpdateDataBarState() {
  if (LiveValues()) {
    fGeoBar.Show();
    return;
  }
  fGeoBar.Hide();
  WorldPt first{0, 0};
  gSDK->GetToolPoint(0, first);
  gSDK->SetHostVariable(400, &first);
  const int16_t kind = 9;  // a 16-bit host variable
  gSDK->SetHostVariable(406, &kind);
}

void CToolGeoLocate_EventSink::OnModeChanged(size_t group, size_t low, size_t) {
  switch (group) {
    case 0: fMode = int32_t(low); break;
    case 1: SearchLocation(); break;
    case 2:
      fMapMode = int32_t(low);
      ApplyGeolocatePreferences();
      break;
    case 3: EditGeolocatePreferences(); break;
    default: break;
  }
  UpdateDataBarState();
}

void CToolGeoLocate_EventSink::OnGetCursor(TXString& cursorSpec) {
  const int32_t n = GetToolPointCount();
  if (fMode == 0)
    cursorSpec = TXString(n == 0 ? "Yardlow/Images/Cursors/BullsEye.png"
                                 : "Yardlow/Images/Cursors/TranslateView_CursorForMode1.png");
  else
    cursorSpec = TXString(n == 0   ? "Yardlow/Images/Cursors/2DRotate.png"
                          : n == 2 ? "Yardlow/Images/Cursors/AxisSelection.png"
                                   : "Yardlow/Images/Cursors/Crosshair.png");
}

int32_t CToolGeoLocate_EventSink::OnGetStatus(IToolStatusProvider* provider) {
  if (fMode == 0) {
    const int32_t n = GetToolPointCount();
    return n == 0 ? 5 : n == 1 ? 7 : 8;
  }
  return provider ? provider->ThreeClickStatus() : 0;
}

void CToolGeoLocate_EventSink::OnEvent100() {
  if (fMode == 1 && GetToolPointCount() >= 2) {
    WorldPt first{0, 0};
    gSDK->GetToolPoint(0, first);
    gSDK->SetHostVariable(400, &first);
  }
  UpdateDataBarState();
}

// The turn's rubber bands: centre to cursor, and centre to the start
// direction once it is clicked.
void CToolGeoLocate_EventSink::OnDraw(IToolDrawProvider* provider) {
  Refresh(false);
  YDPoint2D c;
  if (!provider || fMode != 1 || !GetCurrentToolPoint2D(c)) return;
  const int32_t n = GetToolPointCount();
  if (n < 1 || n > 2) return;
  const YDPoint2D p0 = GetToolPoint2D(0, false);
  if (n == 2) provider->DrawLine(YDFC::Math::YDLine2D(p0, GetToolPoint2D(1, false)));
  provider->DrawLine(YDFC::Math::YDLine2D(p0, c));
}

// The map under the cursor while the user drags (Locate) or turns it
// (Rotate, about the first point, from the saved placement).
void CToolGeoLocate_EventSink::OnEvent101() {
  const int32_t n = GetToolPointCount();
  YDPoint2D c;
  if (n < 1 || !GetCurrentToolPoint2D(c)) {
    if (fMode == 1 && n == 1) SaveImageMatrix();
    return;
  }
  const YDPoint2D p0 = GetToolPoint2D(0, false);
  if (fMode == 0) {
    MoveImagePreview(c.x - p0.x, c.y - p0.y, true);
    return;
  }
  if (n == 1) {
    SaveImageMatrix();
    return;
  }
  const YDPoint2D p1 = GetToolPoint2D(1, false);
  RotateImagePreview(p0, YDPoint2D(p1.x - p0.x, p1.y - p0.y).GetAngle360() -
                             YDPoint2D(c.x - p0.x, c.y - p0.y).GetAngle360());
}

void CToolGeoLocate_EventSink::OnCustomBarEvent3() {
  YDPoint2D at;
  if (LiveValues() && GetCurrentToolPoint2D(at)) fGeoBar.ShowCursor(at);
}

void CToolGeoLocate_EventSink::OnCustomBarEvent4(const Yardlow::Extension::CustomBarEventRecord* record) {
  if (!record) return;
  YDPoint2D at;
  const bool current = GetCurrentToolPoint2D(at);
  fGeoBar.Typed(record->fBarID, record->fItemID, record->fValue, current ? &at : nullptr);
}

void CToolGeoLocate_EventSink::OnComplete() {
  const SOriginBefore before = ReadOriginBefore();
  const int32_t n = GetToolPointCount();
  if (n < 1) return;
  const ::Data::CGeoRefData data(GetGeoreference());
  const YDPoint2D p0 = GetToolPoint2D(0, false);
  if (fMode == 0) {
    const YDPoint2D p1 = n >= 2 ? GetToolPoint2D(n - 1, false) : p0;
    const bool click = p0 == p1;
    YDPoint2D g;
    // A click: the map place under it; a drag: the place now under the origin.
    if (!ToGeographic(data, click ? p0 : YDPoint2D(p0.x - p1.x, p0.y - p1.y), g)) {
      gSDK->ShowErrorAlert(Text("GeoLocToolErr_CannotCalcLatLong"), TXString());
      return;
    }
    UpdateGeoreference(before, &g, 0);
    fGeoBar.ForgetGeoreference();
    // The clicked place stays where it was on screen; the map picture moves
    // with the new origin (by the click), or stays where the drag left it.
    if (click) {
      ResetOriginMarker();
      ShiftImage(-p0.x, -p0.y, false);
      const WorldPt c = ViewCenter();
      gSDK->SetViewCenter(*YDPoint2D(c.x - p0.x, c.y - p0.y).AsHostPoint());
    } else {
      ShiftImage(p1.x - p0.x, p1.y - p0.y, true);
    }
    return;
  }
  if (n < 3) return;
  const YDPoint2D p1 = GetToolPoint2D(1, false), p2 = GetToolPoint2D(2, false);
  const double delta =
      YDPoint2D(p1.x - p0.x, p1.y - p0.y).GetAngle360() - YDPoint2D(p2.x - p0.x, p2.y - p0.y).GetAngle360();
  fGeoBar.ForgetGeoreference();
  YDPoint2D g;
  const YDPoint2D* moved = nullptr;
  if (std::fabs(p0.x) > 1e-13 || std::fabs(p0.y) > 1e-13) {
    // The document origin turned about p0 by -delta.
    const double r = -delta * M_PI / 180.0;
    const YDPoint2D o(p0.x + (-p0.x) * std::cos(r) - (-p0.y) * std::sin(r),
                      p0.y + (-p0.x) * std::sin(r) + (-p0.y) * std::cos(r));
    if (ToGeographic(data, o, g)) moved = &g;
  }
  UpdateGeoreference(before, moved, delta);
  // North turned under the same view: the picture is asked for anew.
  Refresh(true);
}

// The found places in view: the view centred on their middle; one place
// keeps the zoom the search began with, two or more are zoomed out until
// their extent widened by a quarter on each side fits the view.
void CToolGeoLocate_EventSink::ShowFoundLocation(const std::vector<Yardlow::Extension::SGISCoord>& places,
                                                 double keptZoom) {
  std::vector<YDPoint2D> points;
  for (const Yardlow::Extension::SGISCoord& c : places) {
    YDPoint2D p;
    if (!GeographicToDrawing(GetGeoreference(), c.latitude, c.longitude, p)) return;
    points.push_back(p);
  }
  if (!points.empty()) {
    // No places have no middle: the view stays where it is.
    YDPoint2D centre(0, 0);
    for (const YDPoint2D& p : points)
      centre.x += p.x / double(points.size()), centre.y += p.y / double(points.size());
    gSDK->SetViewCenter(*centre.AsHostPoint());
  }
  if (points.size() < 2) {
    SetViewZoom(keptZoom);
  } else {
    double left = points[0].x, right = points[0].x, bottom = points[0].y, top = points[0].y;
    for (const YDPoint2D& p : points)
      left = std::min(left, p.x), right = std::max(right, p.x), bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    WorldRect view{};
    GetViewWorldRect(view);
    const double width = std::max(0.0, view.right - view.left), height = std::max(0.0, view.top - view.bottom);
    const double ratio = std::max((top - bottom) * 1.5 / height, (right - left) * 1.5 / width);
    // Places on one spot give a ratio of 0 and a view of no size one that is
    // not a number or infinite: dividing by either would make the zoom
    // infinite or 0, a view nobody can work in, so the zoom stays as it is.
    if (std::isfinite(ratio) && ratio > 0) SetViewZoom(ViewZoom() / ratio);
  }
  RemoveLocationMarkers();
  for (const YDPoint2D& p : points) AddLocationMarker(*p.AsHostPoint());
  PlaceLocationMarkers();
  Refresh(true);
}

void CToolGeoLocate_EventSink::SearchLocation() {
  ReloadGeolocatePreferences();
  Data::CWebContext context;
  const WorldPt keptCentre = ViewCenter();
  const double keptZoom = ViewZoom();
  const Data::CCoordinateSystem system{GetGeoreference()};
  UI::CESRIDlgSearchLocation dialog(&context, fPreferences.searchService, system);
  dialog.SetSelectionCallback(
      [this, keptZoom](const std::vector<Yardlow::Extension::SGISCoord>& places) { ShowFoundLocation(places, keptZoom); });
  dialog.SetTimerCallback([this] { PollDownloads(); });
  dialog.SetSearchState(fSearchState);
  dialog.SetLocationMode(fSearchLocationMode);
  dialog.SetResultAction(fSearchResultAction);
  const int32_t result = dialog.RunDialogLayout(TXString("SearchForLocation"));
  // The markers of the places the dialog showed go with it.
  RemoveLocationMarkers();
  dialog.GetSearchState(fSearchState);
  dialog.GetLocationMode(fSearchLocationMode);
  dialog.GetResultAction(fSearchResultAction);
  if (result == 1 && !fSearchState.selection.empty() && fSearchState.selection[0] < fSearchState.results.size()) {
    if (fSearchResultAction != 1) return;
    const Data::SGeocodeResult& r = fSearchState.results[fSearchState.selection[0]];
    gSDK->BeginUndoEvent(kUndoMode);
    gSDK->NameUndoEvent(Text("GeoLocToolUndoEventName"));
    ::Data::CGeoRefData moved(GetGeoreference());
    moved.SetOrgLat(r.latitude);
    moved.SetOrgLon(r.longitude);
    moved.SetOwner(nullptr);
    moved.SaveToObject();
    SetGeoreference(moved);
    gSDK->EndUndoEvent();
    fGeoBar.ForgetGeoreference();
    // The found place is the origin now: the view centres on it.
    gSDK->SetViewCenter(WorldPt{0, 0});
    Refresh(true);
    return;
  }
  // Cancelled or nothing chosen: a view the shown places moved or zoomed
  // goes back, and its picture is asked for anew.
  using YDFC::Math::FineEqual;
  const WorldPt centre = ViewCenter();
  bool refresh = false;
  if (!FineEqual(centre.x, keptCentre.x) || !FineEqual(centre.y, keptCentre.y)) {
    gSDK->SetViewCenter(keptCentre);
    refresh = true;
  }
  if (ViewZoom() != keptZoom) {
    SetViewZoom(keptZoom);
    refresh = true;
  }
  if (refresh) Refresh(true);
}

CToolGeoLocate::CToolGeoLocate(CallBackBlock* block) : YDExtensionTool(block, kTool) {}

const TXString& CToolGeoLocate::GetUniversalName() {
  fUniversalName = TXString("GeolocateTool");
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* CToolGeoLocate::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CToolGeoLocate_EventSink(owner);
}

}  // namespace ESRI
