// The geo-image tool: a rectangle of two clicks or a polygon of the host's
// polygon tool becomes the path of a new geo-image object, in one undo
// step, with the tool's settings (the "ImageServiceObject" format record's
// defaults, or the georeferencing settings file's when the document has
// none).
#include <algorithm>
#include <iterator>
#include <string>
#include <new>

#include "ESRI/CurlRequest.h"
#include "ESRI/MapTools.h"
#include "ESRI/PreferencesDlgs.h"
#include "ESRI/SelServiceDlg.h"
#include "ESRI/WebContext.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace ESRI {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDRecordFormatObj;

namespace {

constexpr int16_t kUndoMode = 21;
// The object's universal name and also the name its format record is found under; Format,
// SaveToolSettings and the creation in OnComplete depend on the same spelling.
const char* const kObjectName = "ImageServiceObject";

const SToolDefinitionKeyed kTool = {
    0, "ImageServiceObject", {1, 0, 0, 0, 0, 0, 0, 0}, "ESRIExtension", "ImageServiceTool_message", 0, 0, 1, 900,
    "ESRIExtension", "ImageServiceTool_title", "ESRIExtension", "ImageServiceTool_category", "ESRIExtension",
    "ImageServiceTool_help", 25, 0, 0, "Geoimage", "GIS/Images/ImageServiceTool.png", ""};

TXString Text(const char* key) { return TXModuleStringResource("ESRIExtension", key, 0); }

// Looked up on each call and null while the document has no such record, so each caller tests the
// result.
KDObjectHandle Format() { return YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString(kObjectName)); }

// New objects take their parameters from the format record, so while the lock is on there they are
// born locked and OnRecalculate returns without a download. Each call with true needs one with
// false, or objects made later would start out locked as well. Without a record nothing happens.
void SetFormatLock(bool on) {
  if (KDObjectHandle format = Format()) YDRecordFormatObj(format, 0).SetFieldBool(TXString("_ResetLock"), on);
}

template <size_t N>
void AddRadioGroup(int32_t choice, const char* const (&images)[N]) {
  TXStringArray list;
  for (const char* image : images) list.Append(TXString(image));
  // The host counts buttons from 1 while the tool's modes start at 0: mode 1, the polygon, is
  // passed as 2. The array's length is part of its type, so the list can't get out of step with
  // it.
  gSDK->AddModeBarRadioGroup(int16_t(choice + 1), list, 0);
}

}  // namespace

SGeoimageToolSettings ReadToolDefaults() {
  // The second argument of each read is the value used when the file has none. Render functions
  // aren't read, so they stay empty.
  SGeoimageToolSettings s;
  const CGeoRefSettingsReader file;
  s.service.Set(file.Text("GeoRef/ImageServiceTool/MapServerURL", DefaultMapServerURL()),
                file.Text("GeoRef/ImageServiceTool/MapService", "World_Imagery"),
                file.Text("GeoRef/ImageServiceTool/MapServiceType", "MapServer"));
  // Only the word "true", in upper or lower case, turns this on; any other text counts as off.
  s.autoResolution = file.Text("GeoRef/ImageServiceTool/AutoResolution", "false").EqualNoCase(TXString("true"));
  s.resolution = file.Integer("GeoRef/ImageServiceTool/Resolution", "1024");
  // The file spells this key so.
  s.compressionQuality = file.Integer("GeoRef/ImageServiceTool/CopressionQuality", "72");
  // This value comes from the GeoLocateTool section, not from the ImageServiceTool section like
  // the others.
  s.minWidthForScaleUp = file.Real("GeoRef/GeoLocateTool/MinWidthForScaleUp", "609600");
  return s;
}

SGeoimageToolSettings LoadToolSettings() {
  KDObjectHandle handle = Format();
  // The settings file counts only until the document has its own record; from then on the record
  // alone is read.
  if (!handle) return ReadToolDefaults();
  YDRecordFormatObj format(handle, YDFC::YDObjects::kRecordKindOrdinary);
  SGeoimageToolSettings s;
  s.service.Set(format.GetFieldTextValue(TXString("ServerURL")), format.GetFieldTextValue(TXString("ServiceName")),
                format.GetFieldTextValue(TXString("ServiceType")));
  s.autoResolution = format.GetFieldBool(TXString("AutoResolution"));
  s.resolution = format.GetFieldLong(TXString("Resolution"));
  s.compressionQuality = format.GetFieldLong(TXString("CompressionQuality"));
  s.minWidthForScaleUp = format.GetFieldReal(TXString("MinWidthForScaleUp"));
  s.renderFunction = format.GetFieldTextValue(TXString("ServiceRenderFunc"));
  YDFC::YDObjects::ChoiceList choices;
  format.GetFieldChoices(TXString("ServiceRenderFunc"), choices, false);
  // Only the first half of each pair is kept. That loses nothing, because SaveToolSettings writes
  // the name as both key and text.
  for (const auto& c : choices) s.renderFunctions.push_back(c.first);
  return s;
}

void SaveToolSettings(const SGeoimageToolSettings& s) {
  KDObjectHandle handle = Format();
  // The first save in a document creates the record. If that fails as well, the method returns
  // without a word and the settings aren't kept.
  if (!handle) handle = JD_DefineCustomObject(gHostCallBack, TXString(kObjectName), 0);
  if (!handle) return;
  YDRecordFormatObj format(handle, YDFC::YDObjects::kRecordKindOrdinary);
  format.SetFieldTextValue(TXString("ServerURL"), s.service.GetURL());
  format.SetFieldTextValue(TXString("ServiceName"), s.service.GetName());
  format.SetFieldTextValue(TXString("ServiceType"), s.service.GetTypeName());
  format.SetFieldBool(TXString("AutoResolution"), s.autoResolution);
  format.SetFieldLong(TXString("Resolution"), s.resolution);
  format.SetFieldLong(TXString("CompressionQuality"), s.compressionQuality);
  format.SetFieldReal(TXString("MinWidthForScaleUp"), s.minWidthForScaleUp);
  // The list is flat, with key and text taking turns: the functions A and B become A, A, B, B.
  TXStringArray keysAndTexts;
  for (const TXString& name : s.renderFunctions) {
    keysAndTexts.Append(name);
    keysAndTexts.Append(name);
  }
  format.SetFieldChoices(TXString("ServiceRenderFunc"), keysAndTexts, false);
  format.SetFieldTextValue(TXString("ServiceRenderFunc"), s.renderFunction);
}

// A chosen function wins, and a single one on offer is taken as it is. With several and no choice
// the second is taken, not the first: None, Hillshade, Slope give Hillshade. With nothing on offer
// the result is empty.
TXString EffectiveRenderFunction(const SGeoimageToolSettings& s) {
  if (!s.renderFunction.IsEmpty()) return s.renderFunction;
  if (s.renderFunctions.size() == 1) return s.renderFunctions[0];
  if (s.renderFunctions.size() > 1) return s.renderFunctions[1];
  return TXString();
}

bool ChooseMapService(SGeoimageToolSettings& s) {
  UI::CESRIDlgSelService select(s.service);
  if (select.RunDialogLayout(TXString("SelectService")) != 1) return false;
  // The service and its functions are replaced together, since the functions of the previous
  // service may not exist on the new one. Any dialog result other than 1 returns before this.
  select.GetSelectedService(s.service);
  select.GetRasterFunctions(s.renderFunctions, s.renderFunction);
  return true;
}

CToolImageService_EventSink::CToolImageService_EventSink(IYDUnknown* owner)
    : YDToolDefault2DPoly_EventSink(owner, TXString(kObjectName)) {
  // The bar is handed the address of the tool's georeference and not a copy, so it follows later
  // changes.
  fGeoBar.SetGeoreference(&GetGeoreference());
}

// The vertex-mode group (2), the fillet button (3), then the positions of
// the six vertex modes in their group.
void CToolImageService_EventSink::SetToolName(const TXString& name) {
  DefaultToolModeBarData data;
  // The numbers follow the order in which OnSetup adds its groups: 0 service button, 1 drawing
  // mode, 2 vertex modes, 3 fillet, 4 map mode, 5 preferences. A group moved there has to be moved
  // here, in EnableGroups and in OnModeChanged too.
  const int16_t groups[8] = {2, 3, 0, 1, 2, 3, 4, 5};
  std::copy(std::begin(groups), std::end(groups), data.groups);
  SetModeBarData(data);
  YDToolDefault2DPoly_EventSink::SetToolName(name);
}

// Numbers 3 and 4 are therefore groups 2 and 3 of OnModeChanged. Both are off for the rectangle,
// whose two clicks need neither vertex kinds nor a fillet.
void CToolImageService_EventSink::EnableGroups() {
  // The host counts groups from 1: the vertex modes and the fillet button.
  gSDK->EnableModeGroup(3, fDrawMode == 1);
  gSDK->EnableModeGroup(4, fDrawMode == 1);
}

// The base map under the tool follows these choices; the preferences'
// services are read again for it.
void CToolImageService_EventSink::ApplyMapMode() {
  const SGeolocatePreferences preferences = LoadGeolocatePreferences();
  fMapService = preferences.mapService;
  fSatelliteService = preferences.satelliteService;
  fSearchService = preferences.searchService;
  fAutoResolution = preferences.autoResolution;
  fResolution = preferences.resolution;
  fCompressionQuality = preferences.compressionQuality;
  fMinWidthForScaleUp = preferences.minWidthForScaleUp;
  // The preferences' options are set first in every mode. Mode 1 then replaces them with the
  // tool's own, while modes 2 and 3 keep them; this call passes no render function.
  SetDownloadOptions(fAutoResolution, fResolution, fCompressionQuality, TXString(), fMinWidthForScaleUp);
  switch (fMapMode) {
    case 1: {
      // In this mode the base map shows the very service, quality and render function a new
      // geo-image would get.
      const SGeoimageToolSettings settings = LoadToolSettings();
      SetDownloadOptions(settings.autoResolution, settings.resolution, settings.compressionQuality,
                                  EffectiveRenderFunction(settings), settings.minWidthForScaleUp);
      SetSuppressed(false);
      SetService(settings.service);
      break;
    }
    case 2:
    case 3:
      SetSuppressed(false);
      // Mode 2 shows the preferences' map service, mode 3 their satellite service.
      SetService(fMapMode == 2 ? fMapService : fSatelliteService);
      break;
    default:
      // Suppressing the base map is joined by HideImage, which takes away the picture already on
      // screen.
      SetSuppressed(true);
      HideImage();
      break;
  }
}

// The draw is the base map's: the host's polygon drawing shows itself, and
// the rectangle's rubber band is the tool overlay's.
void CToolImageService_EventSink::OnDraw(YDFC::ExtensionSupport::IToolDrawProvider*) { Refresh(false); }

int32_t CToolImageService_EventSink::OnOtherEvent(Yardlow::Extension::ToolMessage* message) {
  // This message drives the base map's pending downloads and ends here; every other message goes
  // on to the polygon tool.
  if (message && message->fAction == 112) {
    CBaseMapToolImplementation::ProcessDownloads();
    return 0;
  }
  return YDToolDefault2DPoly_EventSink::OnOtherEvent(message);
}

bool CToolImageService_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  YDToolDefault2DPoly_EventSink::OnSetup(restore, provider);
  CBaseMapToolImplementation::OnSetup(restore);
  // A mere restore keeps the services and options already loaded; only a full setup reads them
  // again.
  if (!restore) ApplyMapMode();
  const char* const draw[] = {"GIS/Images/DefineByRect_Button.png", "GIS/Images/DefineByPoly_Button.png"};
  const char* const vertices[] = {"Yardlow/ModeViewBar/2DReshape_Mode1.png",  "Yardlow/ModeViewBar/2DReshape_Mode2.png",
                                  "Yardlow/ModeViewBar/2DReshape_Mode3.png",  "Yardlow/ModeViewBar/2DPolyline_Mode4.png",
                                  "Yardlow/ModeViewBar/2DPolyline_Mode5.png", "Yardlow/ModeViewBar/2DReshape_Mode6.png"};
  const char* const maps[] = {"GIS/Images/NoMapMode_Button.png", "GIS/Images/ServiceMode_Button.png",
                              "GIS/Images/RoadsMode_Button.png", "GIS/Images/SatMode_Button.png"};
  // The calls from here to the options button fix the group numbers OnModeChanged receives, so
  // their order is part of the tool's logic.
  gSDK->AddModeBarButton(TXString("GIS/Images/SelectSystem_Button.png"), TXString(), 0);
  AddRadioGroup(fDrawMode, draw);
  AddRadioGroup(fVertexMode, vertices);
  gSDK->AddModeBarButton(TXString("Yardlow/ModeViewBar/FilletSettings_ModeBarButton.png"), TXString(), 0);
  AddRadioGroup(fMapMode, maps);
  gSDK->AddModeBarButton(TXString("Yardlow/ModeViewBar/Options.png"), TXString(), 0);
  struct SHelp {
    const char* name;
    int16_t kind;
  };
  // One entry for each button in the order added above: 1 + 2 + 6 + 1 + 4 + 1 = 15. Kind 1 stands
  // at the three single buttons and 0 at the members of radio groups. An entry missing here would
  // shift the help of all buttons after it.
  const SHelp help[] = {{"ImageServiceToolMode_SelService", 1}, {"ImageServiceToolMode_DrawRect", 0},
                        {"ImageServiceToolMode_DrawPoly", 0},   {"ImageServiceToolMode_Corner", 0},
                        {"ImageServiceToolMode_Bezier", 0},     {"ImageServiceToolMode_Cubic", 0},
                        {"ImageServiceToolMode_Tangent", 0},    {"ImageServiceToolMode_PointOnArc", 0},
                        {"ImageServiceToolMode_Arc", 0},        {"ImageServiceToolMode_FiletRad", 1},
                        {"GeoLocToolMode_NoMapMode", 0},        {"GeoLocToolMode_ServiceMode", 0},
                        {"GeoLocToolMode_MapMode", 0},          {"GeoLocToolMode_SatMode", 0},
                        {"ImageServiceToolMode_Preferences", 1}};
  Yardlow::SModeBarButtonHelp entries[std::size(help)];
  for (size_t i = 0; i < std::size(help); ++i) {
    // Each name yields two resource keys: "ImageServiceToolMode_Arc" gives
    // "ImageServiceToolMode_Arc_Name" and "ImageServiceToolMode_Arc_Help".
    entries[i].name = Text((std::string(help[i].name) + "_Name").c_str());
    entries[i].help = Text((std::string(help[i].name) + "_Help").c_str());
    entries[i].kind = help[i].kind;
  }
  gSDK->SetModeBarHelpTexts(entries, int32_t(std::size(help)));
  // Comes after the groups have been added, since only then are there groups to switch on or off.
  EnableGroups();
  fGeoBar.SetUp(restore);
  return true;
}

void CToolImageService_EventSink::OnSetDown(bool restore, IToolModeBarInitProvider* provider) {
  // The polygon tool was set up first and is taken down last, so the base map and the bar are gone
  // before it ends.
  CBaseMapToolImplementation::OnSetDown(restore);
  fGeoBar.SetDown(restore);
  YDToolDefault2DPoly_EventSink::OnSetDown(restore, provider);
}

// For the radio groups, low is the position now chosen, counted from 0. Groups 0 and 5 are buttons
// that open a dialog, and their settings are saved as an undo step of their own only when the
// dialog is confirmed.
void CToolImageService_EventSink::OnModeChanged(size_t group, size_t low, size_t high) {
  switch (group) {
    case 0: {
      SGeoimageToolSettings settings = LoadToolSettings();
      if (ChooseMapService(settings)) {
        gSDK->BeginUndoEvent(kUndoMode);
        SaveToolSettings(settings);
        gSDK->EndUndoEvent();
        // Only map mode 1 shows the tool's own service; in the other modes the base map doesn't
        // depend on what was just saved.
        if (fMapMode == 1) ApplyMapMode();
      }
      break;
    }
    case 1: fDrawMode = int32_t(low); break;
    case 2:
      fVertexMode = int32_t(low);
      // The vertex mode is noted for the next OnSetup and also passed on, because the polygon tool
      // does the drawing with it.
      YDToolDefault2DPoly_EventSink::OnModeChanged(group, low, high);
      break;
    case 3: YDToolDefault2DPoly_EventSink::OnModeChanged(group, low, high); break;
    case 4:
      fMapMode = int32_t(low);
      ApplyMapMode();
      break;
    case 5: {
      SGeoimageToolSettings settings = LoadToolSettings();
      UI::CESRIDlgImageServiceTool dialog(settings);
      if (dialog.RunDialogLayout(TXString("GeoimagePreferences")) == 1) {
        dialog.GetValues(settings);
        gSDK->BeginUndoEvent(kUndoMode);
        SaveToolSettings(settings);
        gSDK->EndUndoEvent();
        if (fMapMode == 1) ApplyMapMode();
      }
      break;
    }
    default: break;
  }
  // Run after every change, even a cancelled dialog: the drawing mode decides which groups are on,
  // and the bar is shown again.
  EnableGroups();
  fGeoBar.Show();
}

int32_t CToolImageService_EventSink::OnGetStatus(IToolStatusProvider* provider) {
  if (!provider) return 0;
  // The polygon takes any number of points until it is ended, the rectangle exactly two clicks.
  return fDrawMode == 1 ? provider->MultiPointStatus() : provider->TwoClickStatus();
}

void CToolImageService_EventSink::OnEvent100() {
  // The polygon tool hears of this event only in polygon mode. The rubber band belongs to the
  // rectangle, and DrawRubberBand does nothing in polygon mode, so it can be called without a
  // test.
  if (fDrawMode == 1) YDToolDefault2DPoly_EventSink::OnEvent100();
  DrawRubberBand();
  fGeoBar.Show();
}
void CToolImageService_EventSink::OnEvent101() {
  if (fDrawMode == 1) YDToolDefault2DPoly_EventSink::OnEvent101();
  DrawRubberBand();
}
void CToolImageService_EventSink::OnPointRemoved(bool flag) {
  if (fDrawMode == 1) YDToolDefault2DPoly_EventSink::OnPointRemoved(flag);
  // The old band goes first, because it was drawn with the point that has just been removed.
  ClearRubberBand();
  DrawRubberBand();
  fGeoBar.Show();
}

void CToolImageService_EventSink::DrawRubberBand() {
  if (fDrawMode == 0) DrawRectangleBand(*this);
}

void CToolImageService_EventSink::ClearRubberBand() {
  if (fDrawMode == 0) ClearToolBand();
}

void CToolImageService_EventSink::OnCustomBarEvent3() {
  YDPoint2D at;
  // Once the second point is set the rectangle is fixed, and the bar no longer follows the cursor.
  if (GetToolPointCount() < 2 && GetCurrentToolPoint2D(at)) fGeoBar.ShowCursor(at);
}

void CToolImageService_EventSink::OnCustomBarEvent4(const Yardlow::Extension::CustomBarEventRecord* record) {
  if (!record) return;
  YDPoint2D at;
  const bool current = GetCurrentToolPoint2D(at);
  // Without a current point the bar gets null in place of a position, so it never sees the unset
  // value of at.
  fGeoBar.Typed(record->fBarID, record->fItemID, record->fValue, current ? &at : nullptr);
}

void CToolImageService_EventSink::OnComplete() {
  // The host's request-logging switch turns the verbose log on (and nothing
  // turns it off again while the module is loaded).
  bool logging = false;
  if (!Data::gVerboseRequestLog && gSDK->GetHostVariable(261, &logging) && logging) Data::gVerboseRequestLog = true;
  const SGeoimageToolSettings settings = LoadToolSettings();
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoMode);
  gSDK->NameUndoEvent(Text("ImageServiceToolUndoEventName"));
  // Writing back what was just loaded looks idle but creates the format record in a document that
  // has none. The lock below needs that record, and the new object takes its parameters from it.
  SaveToolSettings(settings);
  if (fDrawMode != 0) {
    // The polygon tool makes the object while the lock is on, so nothing is downloaded halfway.
    // The lock is then lifted on the format and on the object, and one reset fetches the picture.
    SetFormatLock(true);
    YDToolDefault2DPoly_EventSink::OnComplete();
    SetFormatLock(false);
    // The drawing selects what it made; whatever is selected now is reset
    // and kept, and with nothing selected the step is dropped.
    KDObjectHandle made = gSDK->GetFirstSelectedObject();
    if (made) {
      // The selected object may be of another kind, which has no lock to lift; it is only reset.
      if (YDParametricObj::IsParametricObject(made))
        YDParametricObj(made).SetParamBool(TXString("_ResetLock"), false);
      gSDK->ResetObject(made);
      gSDK->EndUndoEvent();
    } else {
      gSDK->UndoAndDiscardEvent();
    }
    return;
  }
  gSDK->DeselectAllObjects();
  const YDPoint2D p1 = GetToolPoint2D(0, false);
  // With fewer than two points the second equals the first, which leads to the branch that
  // discards the undo step.
  const YDPoint2D p2 = GetToolPointCount() >= 2 ? GetToolPoint2D(1, false) : p1;
  if (p1 != p2) {
    YDFC::YDObjects::YDPolygon2DObj path;
    SetRectangleVertices(path, p1, p2);
    // The path is recorded as new while it still stands alone, before the object is made with it
    // below.
    gSDK->RecordNewObjectForUndo(path.GetHandle());
    SetFormatLock(true);
    YDParametricObj made(TXString(kObjectName), path.GetHandle());
    const TXString function = EffectiveRenderFunction(settings);
    // The same test as in the pane's service change: when the service offers no functions and none
    // is chosen, the parameter keeps the value it got from the format.
    if (!function.IsEmpty() || !settings.renderFunctions.empty())
      made.SetParamString(TXString("ServiceRenderFunc"), function);
    made.SetParamBool(TXString("StoreGeoimage"), Data::CWebContext().IsSignedIn());
    SetFormatLock(false);
    // The format's lock only affects objects still to be made, so this one's own has to be lifted
    // separately. It comes before ResetObject, which would otherwise return at the lock without a
    // picture.
    made.SetParamBool(TXString("_ResetLock"), false);
    made.ResetObject();
    gSDK->EndUndoEvent();
  } else {
    // Two equal points span no area. Dropping the step also takes back the settings written above,
    // so an empty click leaves nothing in the undo list.
    gSDK->UndoAndDiscardEvent();
  }
  ClearRubberBand();
}

CExtToolImageService::CExtToolImageService(CallBackBlock* block) : YDExtensionTool(block, kTool) {}

const TXString& CExtToolImageService::GetUniversalName() {
  // A member again, so that the returned reference stays valid after the call.
  fUniversalName = TXString("ImageServiceTool");
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* CExtToolImageService::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CToolImageService_EventSink(owner);
}

}  // namespace ESRI
