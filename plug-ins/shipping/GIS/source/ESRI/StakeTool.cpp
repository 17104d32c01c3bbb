// The stake tool: the host's point tool places "Stake Object"s, one at the
// click or one at every clicked point, at the elevation typed in the mode
// bar (absolute, or above the clicked Z); the stakes' label parameters come
// from the tool's own defaults record "HRX_GISStakeTool" of the document.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "ESRI/MapTools.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/YDLine3D.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace ESRI {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDRecordFormatObj;

namespace {

// The scale starts at 1 so that the result is defined even if the call writes nothing.
double ActiveLayerScale() {
  double scale = 1;
  JD_GetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), &scale);
  return scale;
}

constexpr int16_t kUndoMode = 21;
const char* const kObjectName = "Stake Object";

const SToolDefinitionKeyed kTool = {
    0, "Stake Object", {1, 0, 0, 0, 0, 0, 0, 0}, "ESRIExtension", "GISStakeTool_message", 0, 0, 1, 900,
    "ESRIExtension", "GISStakeTool_title", "ESRIExtension", "GISStakeTool_category", "ESRIExtension", "GISStakeTool_help",
    25, 0, 0, "GISStake", "GIS/Images/ExtToolGISStake.png", ""};

// The tool record's fields, their defaults, and the object parameter each
// is exchanged with while the object's default dialog shows the tool's.
struct SToolField {
  const char* tool;
  const char* fallback;
  const char* object;
};
// Only the label reference has a different name in the object. A new row is created, loaded,
// stored and restored by the loops below, but SetStakeParameters names its fields one by one and
// needs its own line. Documents that already have the record do not gain the field, because
// EnsureToolRecord returns an existing record untouched.
const SToolField kFields[] = {{"Mode", "Use as 2D graphic only", "Mode"},
                              {"Label Reference", "Coordinate PointNE", "Label ReferenceN"},
                              {"Coordinate Units", "Decimal Degrees", "Coordinate Units"},
                              {"CoordinatePrecA", "0.00000000", "CoordinatePrecA"}};

// A null result means the document has no such definition; the callers use this as their test for
// existence.
KDObjectHandle Named(const TXString& name) { return YDFC::YDObjects::YDObject::GetDefinitionHandle(name); }

// Works on the definition and so on the defaults; the values of a placed stake are set by
// SetStakeParameters.
TXString FormatText(KDObjectHandle format, const char* field) {
  return YDRecordFormatObj(format, YDFC::YDObjects::kRecordKindOrdinary).GetFieldTextValue(TXString(field));
}
void SetFormatText(KDObjectHandle format, const char* field, const TXString& value) {
  YDRecordFormatObj(format, YDFC::YDObjects::kRecordKindOrdinary).SetFieldTextValue(TXString(field), value);
}

// Writes the text for the saved setting. The first argument, 1, matches that of ParseNumber in
// SetToolName, which reads the text back; the mode bar's own text is made with NumberToText
// instead.
TXString NumberText(double value) {
  TXString out;
  gSDK->FormatNumber(1, 3, 0, 0, value, out);
  return out;
}

// The mode-bar texts are the site-design module's, which the host ships:
// its numbered list of the stake tool and its help texts.
const char* const kStakeTexts = "Landscape/Strings/20310 *";
const char* const kStakeHelp = "Landscape/Strings/HelpText.ydstrings";

TXString StakeText(const char* key) { return TXResourceString(kStakeTexts, key, 0); }

// Taking the array by reference lets the loop cover every image without a separate count. Choices
// are counted from 0 in this tool and from 1 in the call, so choice 0 is passed as 1.
template <size_t N>
void AddRadioGroup(int32_t choice, const char* const (&images)[N]) {
  TXStringArray list;
  for (const char* image : images) list.Append(TXString(image));
  gSDK->AddModeBarRadioGroup(int16_t(choice + 1), list, 0);
}

}  // namespace

CExtGISStakeTool_EventSink::CExtGISStakeTool_EventSink(IYDUnknown* owner)
    : YDToolDefaultPoint_EventSink(owner, TXString(kObjectName)) {
  fGeoBar.SetGeoreference(&GetGeoreference());
}

// The point tool's mode-bar roles: its placement group is group 0; the
// roles this tool does not use have none.
void CExtGISStakeTool_EventSink::SetToolName(const TXString& name) {
  // Entries counted from 1: the first and the fifth play group 0.
  DefaultToolModeBarData data = *GetModeBarData();
  // The change is made in a copy of the base tool's data, so entries not named here, such as 2, 4
  // and 7, keep their roles.
  data.groups[0] = 0;
  data.groups[4] = 0;
  for (int entry : {3, 6, 8, 9, 10, 11}) data.groups[entry - 1] = -1;
  SetModeBarData(data);
  YDToolDefaultPoint_EventSink::SetToolName(name);
  TXString saved;
  // Parsed into a separate variable, so that a missing or unreadable setting leaves fElevation as
  // it was.
  double value = 0;
  if (gSDK->GetSavedSetting(TXString("StakeTool"), TXString("ElevationTextEdit"), saved) &&
      gSDK->ParseNumber(1, saved, value))
    fElevation = value;
  // The starting value for the comparison in OnDraw; without it the first draw could take an
  // unchanged scale for a new one.
  fLayerScale = ActiveLayerScale();
}

// Builds the mode bar and takes over the host's elevation switch; OnSetDown gives the switch back.
// The order in which the groups are added is a contract with OnModeChanged, which knows them only
// by position: placement 0, map 1, options 2, elevation 3.
bool CExtGISStakeTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  const bool answer = YDToolDefaultPoint_EventSink::OnSetup(restore, provider);
  CBaseMapToolImplementation::OnSetup(restore);
  // When the tool is restored, the preferences and the map service chosen earlier are kept rather
  // than loaded again.
  if (!restore) ApplyMapMode();
  const char* const placements[] = {"Yardlow/ModeViewBar/SymbolsObjectPlugIn_Mode6.png",
                                    "Yardlow/ModeViewBar/2DReshape_Mode1.png"};
  const char* const maps[] = {"GIS/Images/NoMapMode_Button.png", "GIS/Images/RoadsMode_Button.png",
                              "GIS/Images/SatMode_Button.png"};
  // The image order gives the mode numbers: placement 0 is one stake and 1 is many; map 0 is none,
  // 1 roads and 2 satellite.
  AddRadioGroup(fPlacementMode, placements);
  AddRadioGroup(fMapMode, maps);
  gSDK->AddModeBarButton(TXString("Yardlow/ModeViewBar/Options.png"), TXString(), 0);
  TXString elevation;
  gSDK->NumberToText(3, fElevation, elevation);
  gSDK->AddModeBarEditText(StakeText("17"), elevation, 0);
  UpdateHelpText();
  // The help of the placement modes, the map modes, the options and the
  // elevation field, in the bar's order.
  struct SHelp {
    const char* nameFile;
    const char* name;
    const char* helpFile;
    const char* help;
    int16_t kind;
  };
  // One row for each button rather than each group: two placements, three maps, the options button
  // and the elevation field make seven. A button added to the bar needs its row at the same place
  // here.
  const SHelp help[] = {{kStakeTexts, "3", kStakeHelp, "20311", 0},
                        {kStakeTexts, "4", kStakeHelp, "20312", 0},
                        {"ESRIExtension", "GeoLocToolMode_NoMapMode_Name", "ESRIExtension", "GeoLocToolMode_NoMapMode_Help", 0},
                        {"ESRIExtension", "GeoLocToolMode_MapMode_Name", "ESRIExtension", "GeoLocToolMode_MapMode_Help", 0},
                        {"ESRIExtension", "GeoLocToolMode_SatMode_Name", "ESRIExtension", "GeoLocToolMode_SatMode_Help", 0},
                        {kStakeTexts, "12", kStakeHelp, "20313", 2},
                        {kStakeTexts, "18", kStakeHelp, "20314", 4}};
  Yardlow::SModeBarButtonHelp entries[std::size(help)];
  // The map modes' texts are this module's own; the others are looked up
  // by their resource paths.
  const auto text = [](const char* file, const char* key) -> TXString {
    // Compared by content, since equal string literals need not share an address.
    if (std::strcmp(file, "ESRIExtension") == 0) return TXModuleStringResource(file, key, 0);
    return TXResourceString(file, key, 0);
  };
  for (size_t i = 0; i < std::size(help); ++i) {
    entries[i].name = text(help[i].nameFile, help[i].name);
    entries[i].help = text(help[i].helpFile, help[i].help);
    entries[i].kind = help[i].kind;
  }
  gSDK->SetModeBarHelpTexts(entries, int32_t(std::size(help)));
  // The host's value must be read before the tool's own is written over it, or OnSetDown would
  // have nothing to put back.
  uint8_t absolute = 0;
  gSDK->GetHostVariable(476, &absolute);
  fKeptHostValue = absolute;
  gSDK->SetHostVariable(476, &fAbsoluteElevation);
  fGeoBar.SetUp(restore);
  return answer;
}

// fAbsoluteElevation is not touched, so the choice read at the last draw applies again at the next
// OnSetup.
void CExtGISStakeTool_EventSink::OnSetDown(bool restore, IToolModeBarInitProvider*) {
  gSDK->SetHostVariable(476, &fKeptHostValue);
  CBaseMapToolImplementation::OnSetDown(restore);
  fGeoBar.SetDown(restore);
}

// The preferences are loaded anew at each call, so a changed service or resolution takes effect
// with the next choice of map mode. Any mode other than 1 and 2 suppresses the map and hides the
// image.
void CExtGISStakeTool_EventSink::ApplyMapMode() {
  fPreferences = LoadGeolocatePreferences();
  SetDownloadOptions(fPreferences.autoResolution, fPreferences.resolution, fPreferences.compressionQuality,
                              TXString(), fPreferences.minWidthForScaleUp);
  if (fMapMode == 1 || fMapMode == 2) {
    SetSuppressed(false);
    SetService(fMapMode == 1 ? fPreferences.mapService : fPreferences.satelliteService);
  } else {
    SetSuppressed(true);
    HideImage();
  }
}

// Besides drawing, each redraw polls the host for the layer scale and the elevation switch, so
// OnComplete works with the values of the latest draw.
void CExtGISStakeTool_EventSink::OnDraw(YDFC::ExtensionSupport::IToolDrawProvider* provider) {
  Refresh(false);
  if (fPlacementMode == 1 && provider) {
    // The clicked points joined in click order, the last one to the cursor.
    const int32_t n = GetToolPointCount();
    // Three clicked points give two fixed lines here and a third from the last point to the cursor
    // below. With one point the loop does nothing and only the cursor line is drawn.
    for (int32_t i = 1; i < n; ++i)
      provider->DrawLine3D(YDFC::Math::YDLine3D(GetToolPoint3D(i - 1, false), GetToolPoint3D(i, false)));
    YDPoint3D cursor;
    if (n > 0 && GetCurrentToolPoint3D(cursor))
      provider->DrawLine3D(YDFC::Math::YDLine3D(GetToolPoint3D(n - 1, false), cursor));
  }
  // A new layer scale changes how the stake's label previews.
  const double scale = ActiveLayerScale();
  // The tolerance keeps rounding noise from sending a preview update at every draw. The new scale
  // is stored before the update is sent, so one change sends one update.
  if (!YDFC::Math::MathUtils::IsNearlyEqual(scale, fLayerScale, 1e-7)) {
    fLayerScale = scale;
    SendPreviewUpdate();
  }
  // Starts from the present value, which therefore stays if the call writes nothing.
  uint8_t absolute = fAbsoluteElevation;
  gSDK->GetHostVariable(476, &absolute);
  fAbsoluteElevation = absolute;
  YDToolDefaultPoint_EventSink::OnDraw(provider);
}

// Action 112 drives the map downloads and is answered here; the point tool does not see it.
// Everything else, a null message included, goes to the base class.
int32_t CExtGISStakeTool_EventSink::OnOtherEvent(Yardlow::Extension::ToolMessage* message) {
  if (message && message->fAction == 112) {
    CBaseMapToolImplementation::ProcessDownloads();
    return 0;
  }
  return YDToolDefaultPoint_EventSink::OnOtherEvent(message);
}

// The keys "3" and "4" are also the names of the two placement buttons in OnSetup, so the help
// line and the button agree.
void CExtGISStakeTool_EventSink::UpdateHelpText() {
  gSDK->SetToolHelpText(StakeText(fPlacementMode == 0 ? "3" : "4"), TXString());
}

// The group is the position given by the order of calls in OnSetup.
void CExtGISStakeTool_EventSink::OnModeChanged(size_t group, size_t low, size_t high) {
  switch (group) {
    case 0:
      fPlacementMode = int32_t(low);
      UpdateHelpText();
      // The base class hears of single placement only; placing many stakes is handled by this
      // class in OnComplete.
      if (low == 0) YDToolDefaultPoint_EventSink::OnModeChanged(group, low, high);
      break;
    case 1:
      fMapMode = int32_t(low);
      ApplyMapMode();
      break;
    case 2:
      // The dialog has closed, confirmed or cancelled, before the base class learns of the button.
      EditStakePreferences();
      YDToolDefaultPoint_EventSink::OnModeChanged(group, low, high);
      break;
    // Group 3 counted from 0 is item 4 in the text calls, which count from 1.
    case 3: {
      TXString text;
      gSDK->GetModeBarText(text, 4);
      double value = 0;
      if (gSDK->ParseNumber(5, text, value)) {
        fElevation = value;
        gSDK->SetModeBarText(4, text);
      } else {
        // An unreadable text shows the last elevation again.
        TXString old;
        gSDK->NumberToText(3, fElevation, old);
        gSDK->SetModeBarText(4, old);
      }
      // Saved in both cases; after an unreadable text this writes the last good elevation again.
      gSDK->SetSavedSetting(TXString("StakeTool"), TXString("ElevationTextEdit"), NumberText(fElevation));
      break;
    }
    default: break;
  }
  fGeoBar.Show();
}

// The status must follow the same mode that OnComplete branches on, or the points collected would
// not suit the way they are placed.
int32_t CExtGISStakeTool_EventSink::OnGetStatus(IToolStatusProvider* provider) {
  if (!provider) return 0;
  return fPlacementMode == 1 ? provider->MultiPointStatus() : provider->SinglePointStatus();
}

void CExtGISStakeTool_EventSink::OnEvent100() {
  // The variable is set before the base class handles the event, and single placement leaves it
  // alone.
  if (fPlacementMode == 1) {
    const int16_t kind = 7;  // a 16-bit host variable
    gSDK->SetHostVariable(406, &kind);
  }
  YDToolDefaultPoint_EventSink::OnEvent100();
  UpdateHelpText();
  fGeoBar.Show();
}

void CExtGISStakeTool_EventSink::OnPointRemoved(bool flag) {
  YDToolDefaultPoint_EventSink::OnPointRemoved(flag);
  UpdateHelpText();
}

void CExtGISStakeTool_EventSink::OnCustomBarEvent3() {
  YDPoint2D at;
  // The bar follows the cursor only until a second point has been clicked.
  if (GetToolPointCount() < 2 && GetCurrentToolPoint2D(at)) fGeoBar.ShowCursor(at);
}

void CExtGISStakeTool_EventSink::OnCustomBarEvent4(const Yardlow::Extension::CustomBarEventRecord* record) {
  if (!record) return;
  YDPoint2D at;
  const bool current = GetCurrentToolPoint2D(at);
  // Without a current point the bar gets null, so it must not count on a position.
  fGeoBar.Typed(record->fBarID, record->fItemID, record->fValue, current ? &at : nullptr);
}

// Returns the document's record, making it with the fallback values if it is missing. An existing
// record is not changed, so the user's stored choices stay. The result is null when the record
// cannot be made.
KDObjectHandle CExtGISStakeTool_EventSink::EnsureToolRecord() {
  if (KDObjectHandle existing = Named(fToolRecordName)) return existing;
  YDRecordFormatObj format(fToolRecordName, YDFC::YDObjects::kRecordKindOrdinary);
  if (!format.GetHandle()) return nullptr;
  format.SetFormatVariable900(false);
  for (const SToolField& f : kFields) format.AddFieldText(TXString(f.tool), TXString(f.fallback));
  return format.GetHandle();
}

// Puts the tool's values in place of the object type's defaults, so that the object's own dialog
// can edit them. Each call must be followed by StoreObjectDefaultsInTool or RestoreObjectDefaults,
// or the object type keeps the tool's values.
void CExtGISStakeTool_EventSink::LoadToolDefaultsIntoObject() {
  KDObjectHandle tool = Named(fToolRecordName), object = Named(fObjectName);
  if (!tool || !object) return;
  fSavedObjectDefaults.clear();
  // Kept under the object's field names, all of them before the first is overwritten.
  for (const SToolField& f : kFields) fSavedObjectDefaults[f.object] = FormatText(object, f.object);
  for (const SToolField& f : kFields) SetFormatText(object, f.object, FormatText(tool, f.tool));
}

// Copies the confirmed values into the tool's record before it restores the object's defaults; the
// other order would store the old defaults instead.
void CExtGISStakeTool_EventSink::StoreObjectDefaultsInTool() {
  KDObjectHandle tool = Named(fToolRecordName), object = Named(fObjectName);
  if (!tool || !object) return;
  for (const SToolField& f : kFields) SetFormatText(tool, f.tool, FormatText(object, f.object));
  RestoreObjectDefaults();
}

// The object type keeps its own defaults outside this tool, also when its
// dialog was cancelled.
void CExtGISStakeTool_EventSink::RestoreObjectDefaults() {
  KDObjectHandle object = Named(fObjectName);
  // An empty map means that nothing was loaded, so a second call does not blank the object's
  // defaults.
  if (!object || fSavedObjectDefaults.empty()) return;
  for (const SToolField& f : kFields) {
    auto it = fSavedObjectDefaults.find(f.object);
    SetFormatText(object, f.object, it == fSavedObjectDefaults.end() ? TXString() : it->second);
  }
  fSavedObjectDefaults.clear();
}

void CExtGISStakeTool_EventSink::SetStakeParameters(KDObjectHandle stake) {
  KDObjectHandle tool = Named(fToolRecordName);
  if (!tool || !stake) return;
  YDParametricObj object(stake);
  object.SetParamTextValue(TXString("Mode"), FormatText(tool, "Mode"));
  object.SetParamTextValue(TXString("Label Reference"), FormatText(tool, "Label Reference"));
  // The tool keeps one label reference, and the stake receives it in both of its parameters:
  // "Coordinate PointNE" goes into "Label Reference" and "Label ReferenceN" alike.
  object.SetParamTextValue(TXString("Label ReferenceN"), FormatText(tool, "Label Reference"));
  object.SetParamTextValue(TXString("Coordinate Units"), FormatText(tool, "Coordinate Units"));
  object.SetParamTextValue(TXString("CoordinatePrecA"), FormatText(tool, "CoordinatePrecA"));
}

void CExtGISStakeTool_EventSink::EditStakePreferences() {
  // The host's "Preferences: " words, then the stake tool's title.
  const TXString undoName = TXIndexedResourceString(2103, 84, 0).GetText() +
                            TXResourceString("Landscape/Strings/20300 *", "1", 0);
  // The undo event is opened before the record and the object type are created, so that cancelling
  // the dialog undoes these too.
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoMode);
  KDObjectHandle tool = EnsureToolRecord();
  // The object type must be defined first, because LoadToolDefaultsIntoObject does nothing when
  // either definition is missing.
  if (!Named(fObjectName)) JD_DefineCustomObject(gHostCallBack, fObjectName, 0);
  LoadToolDefaultsIntoObject();
  const bool confirmed = gSDK->EditObjectDefaults(fObjectName, true);
  // A record that could not be made is treated like a cancelled dialog, since there is nowhere to
  // store the values.
  if (tool && confirmed) {
    StoreObjectDefaultsInTool();
    gSDK->NameUndoEvent(undoName);
    gSDK->EndUndoEvent();
  } else {
    RestoreObjectDefaults();
    JD_UndoAndDiscardEvent(gHostCallBack);
  }
}

// Places the stakes for the points collected, all within one undo event. Without a point it
// returns before any event is opened.
void CExtGISStakeTool_EventSink::OnComplete() {
  const int32_t n = GetToolPointCount();
  if (n < 1) return;
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoMode);
  // The record's absence marks the tool's first use in the document; later stakes skip the dialog.
  // Cancelling it places no stake and discards the event with all that was created in it.
  if (!Named(fToolRecordName)) {
    // The first stake of the document: the tool's defaults are shown first.
    if (!Named(fObjectName)) JD_DefineCustomObject(gHostCallBack, fObjectName, 0);
    EnsureToolRecord();
    LoadToolDefaultsIntoObject();
    const bool confirmed = gSDK->EditObjectDefaults(fObjectName, true);
    if (!confirmed) {
      RestoreObjectDefaults();
      JD_UndoAndDiscardEvent(gHostCallBack);
      return;
    }
    StoreObjectDefaultsInTool();
  }
  // Absolute or relative as the host's elevation switch read at the last
  // draw.
  if (fPlacementMode == 0) {
    YDToolDefaultPoint_EventSink::OnComplete();
    // The point tool selects the stake it placed.
    if (KDObjectHandle made = gSDK->GetFirstSelectedObject()) {
      SetStakeParameters(made);
      TransformMatrix m{};
      gSDK->GetObjectMatrix(made, m);
      // mat[3][2] is the height in the matrix's offset row. With an elevation of 5 and a stake
      // placed at 2, absolute gives 5 and relative gives 7.
      m.mat[3][2] = fAbsoluteElevation ? fElevation : m.mat[3][2] + fElevation;
      gSDK->SetObjectMatrix(made, m);
      // Reset last, so that the stake is rebuilt with both its new parameters and its new height.
      gSDK->ResetObject(made);
    }
  } else {
    double angle = 0;
    gSDK->GetHostVariable(93, &angle);
    // Clears the earlier selection before the new stakes are made.
    gSDK->DeselectAllObjects();
    for (int32_t i = 0; i < n; ++i) {
      const YDPoint3D p = GetToolPoint3D(i, false);
      // Relative heights are worked out for each point: elevation 1.5 over points at 0 and 2 gives
      // 1.5 and 3.5, while absolute gives 1.5 for both.
      const double z = fAbsoluteElevation ? fElevation : p.z + fElevation;
      YDParametricObj stake(fObjectName, YDPoint2D(p.x, p.y), -angle);
      // A stake that could not be created is skipped, and the remaining points are still placed.
      if (!stake.GetHandle()) continue;
      SetStakeParameters(stake.GetHandle());
      YDFC::Math::YDTransformMatrix m;
      stake.GetEntityMatrix(m);
      // The constructor takes only a plan position, so the height is set through the matrix. The
      // matrix is read first because only its offset is replaced; the rotation from the
      // constructor remains.
      m.SetOffset(YDPoint3D(p.x, p.y, z));
      stake.SetEntityMatrix(m);
      stake.ResetObject();
    }
  }
  // Closes the event for both branches, so one undo takes back all the stakes of this run, and the
  // first-use definitions if they were made here.
  gSDK->EndUndoEvent();
}

CExtGISStakeTool::CExtGISStakeTool(CallBackBlock* block) : YDExtensionTool(block, kTool) {}

// The name is held in a member because a reference is returned; a local would be gone by the time
// the caller reads it.
const TXString& CExtGISStakeTool::GetUniversalName() {
  fUniversalName = TXString("GISStakeTool");
  return fUniversalName;
}

// With nothrow a lack of memory gives a null sink rather than an exception passing into the host.
Yardlow::Extension::IToolEventSink* CExtGISStakeTool::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CExtGISStakeTool_EventSink(owner);
}

}  // namespace ESRI
