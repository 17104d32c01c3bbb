// The graticule tool: a rectangle from two clicks or a polygon from the
// host's polygon tool becomes a new graticule's boundary; the mode bar opens
// the defaults as the tool's preferences; the data bar shows the cursor in
// latitude/longitude and drawing coordinates and locks it to typed values.
#include <cmath>
#include <cstdio>
#include <iterator>
#include <new>

#include "Graticule/Graticule.h"
#include "ESRI/GeoDataBar.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Data/GeoRefData.h"
#include "Data/ObjectTransformer.h"
#include "Data/SpatialReference.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/StringConv.h"

namespace Graticule {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;

namespace {

// Used for both undo events of this tool, the preferences and the creation of an object.
constexpr int16_t kUndoMode = 21;

const SToolDefinitionKeyed kTool = {
    0, "Graticule", {1, 0, 0, 0, 0, 0, 0, 0}, "GraticuleExtension", "ToolMessage", 0, 0, 1, 900,
    "GraticuleExtension", "ToolTitle", "GraticuleExtension", "ToolCategory", "GraticuleExtension", "ToolHelp", 24, 0,
    0, "", "YDTerravant/GIS/Graticule.png", "Yardlow/Cursors/SmallCrosshair.png"};

// The order gives fCreationMode its meaning: 0 is the rectangle, 1 the polygon.
const char* const kCreationImages[] = {"GIS/Images/DefineByRect_Button.png", "GIS/Images/DefineByPoly_Button.png"};
const char* const kVertexImages[] = {"Yardlow/ModeViewBar/2DReshape_Mode1.png",  "Yardlow/ModeViewBar/2DReshape_Mode2.png",
                                     "Yardlow/ModeViewBar/2DReshape_Mode3.png",  "Yardlow/ModeViewBar/2DPolyline_Mode4.png",
                                     "Yardlow/ModeViewBar/2DPolyline_Mode5.png", "Yardlow/ModeViewBar/2DReshape_Mode6.png"};
// The order has to follow the mode bar as OnSetup builds it: two creation modes, six vertex modes,
// then the two push buttons. Inserting a mode shifts the index 8 tested there.
const char* const kHelpKeys[] = {"DrawRect", "DrawPoly", "Corner", "Bezier", "Cubic",
                                 "Tangent",  "PointOnArc", "Arc", "FiletRad", "Preferences"};

// The stored choice counts from 0 while the host is given a number counted from 1, so mode 0 marks
// the first image.
template <size_t N>
void AddRadioGroup(int64_t choice, const char* const (&images)[N]) {
  TXStringArray list;
  for (const char* image : images) list.Append(TXString(image));
  gSDK->AddModeBarRadioGroup(int16_t(choice + 1), list, 0);
}

// Looked up afresh on each use, and null while the document has no such record.
KDObjectHandle FormatRecord() { return JD_GetNamedObject(gHostCallBack, TXString("Graticule")); }

// New objects copy the format record, so a lock set here just before creation is carried into the
// new graticule. OnComplete must then clear it twice, on the record for later objects and on the
// new object itself. Without a record this does nothing.
void SetFormatLock(bool on) {
  if (KDObjectHandle format = FormatRecord())
    YDFC::YDObjects::YDRecordFormatObj(format, 0).SetFieldBool(TXString("_ResetLock"), on);
}

}  // namespace

CToolGraticule_EventSink::CToolGraticule_EventSink(IYDUnknown* owner)
    : YDToolDefault2DPoly_EventSink(owner, TXString("Graticule")) {}

// The vertex-mode group (1), the fillet button (2), then each vertex mode's
// button value.
void CToolGraticule_EventSink::SetToolName(const TXString& name) {
  DefaultToolModeBarData data;
  const int16_t groups[8] = {1, 2, 0, 1, 2, 3, 4, 5};
  std::copy(std::begin(groups), std::end(groups), data.groups);
  SetModeBarData(data);
  YDToolDefault2DPoly_EventSink::SetToolName(name);
}

// Vertex modes and the fillet button make sense for a polygon alone, so both groups follow
// fCreationMode. It runs after setup and after each mode change to keep the bar and the help text
// in step.
void CToolGraticule_EventSink::UpdateModes() {
  const bool polygon = fCreationMode == 1;
  // The host counts mode-bar groups from 1.
  gSDK->EnableModeGroup(2, polygon);
  gSDK->EnableModeGroup(3, polygon);
  gSDK->SetToolHelpText(Text(polygon ? "GraticuleToolMode_DrawPoly_Name" : "GraticuleToolMode_DrawRect_Name"),
                        TXString());
}

// The order in which groups are added fixes their numbers: creation 0, vertex 1, fillet 2,
// preferences 3 in OnModeChanged, and one higher in UpdateModes.
bool CToolGraticule_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  YDToolDefault2DPoly_EventSink::OnSetup(restore, provider);
  AddRadioGroup(fCreationMode, kCreationImages);
  AddRadioGroup(fVertexMode, kVertexImages);
  gSDK->AddModeBarButton(TXString("Yardlow/ModeViewBar/FilletSettings_ModeBarButton.png"), TXString(), 0);
  gSDK->AddModeBarButton(TXString("Yardlow/ModeViewBar/Options.png"), TXString(), 0);
  Yardlow::SModeBarButtonHelp help[std::size(kHelpKeys)];
  for (size_t i = 0; i < std::size(kHelpKeys); ++i) {
    const std::string base = std::string("GraticuleToolMode_") + kHelpKeys[i];
    help[i].name = Text((base + "_Name").c_str());
    help[i].help = Text((base + "_Help").c_str());
    // Entries 8 and 9, the fillet and the preferences, are buttons; the ones before them belong to
    // radio groups.
    help[i].kind = i >= 8 ? 1 : 0;
  }
  gSDK->SetModeBarHelpTexts(help, int32_t(std::size(kHelpKeys)));
  // Has to come after the groups have been added, since it enables or disables them by number.
  UpdateModes();
  fGeoBar.SetUp(restore);
  return true;
}

void CToolGraticule_EventSink::OnSetDown(bool restore, IToolModeBarInitProvider* provider) {
  YDToolDefault2DPoly_EventSink::OnSetDown(restore, provider);
  fGeoBar.SetDown(restore);
}

// The creation mode is this tool's own and is not passed on. Vertex and fillet changes go to the
// base class with their group numbers unchanged, matching the 1 and 2 given in SetToolName.
void CToolGraticule_EventSink::OnModeChanged(size_t group, size_t low, size_t high) {
  (void)high;
  switch (group) {
    case 0: fCreationMode = int64_t(low); break;
    case 1:
      fVertexMode = int64_t(low);
      YDToolDefault2DPoly_EventSink::OnModeChanged(group, low, high);
      break;
    case 2: YDToolDefault2DPoly_EventSink::OnModeChanged(group, low, high); break;
    // The undo event opens before the defaults are built because that constructor may define the
    // format record. Cancelling the dialog then discards this change as well.
    case 3: {
      gSDK->EndPreviousUndoEvent();
      gSDK->BeginUndoEvent(kUndoMode);
      CGraticuleData defaults;
      CGraticuleSettingsDlg dialog(true, defaults);
      if (dialog.RunDialogLayout(TXString("GraticulePreferences")) == 1) {
        dialog.StoreInto(defaults);
        defaults.Save();
        gSDK->EndUndoEvent();
      } else {
        JD_UndoAndDiscardEvent(gHostCallBack);
      }
      break;
    }
    default: break;
  }
  UpdateModes();
}

void CToolGraticule_EventSink::OnEvent100() {
  if (fCreationMode == 1) YDToolDefault2DPoly_EventSink::OnEvent100();
  DrawRubberBand();
}
void CToolGraticule_EventSink::OnEvent101() {
  if (fCreationMode == 1) YDToolDefault2DPoly_EventSink::OnEvent101();
  DrawRubberBand();
}
// The old band is cleared while the removed point is still known, then drawn again from the points
// that remain.
void CToolGraticule_EventSink::OnPointRemoved(bool flag) {
  ClearRubberBand();
  if (fCreationMode == 1) YDToolDefault2DPoly_EventSink::OnPointRemoved(flag);
  DrawRubberBand();
}

// Tells the host how many clicks to collect: an open number for the polygon, two for the
// rectangle.
int32_t CToolGraticule_EventSink::OnGetStatus(IToolStatusProvider* provider) {
  if (!provider) return 0;
  return fCreationMode == 1 ? provider->MultiPointStatus() : provider->TwoClickStatus();
}

// In polygon mode this and ClearRubberBand do nothing, which lets the event handlers call them
// without testing the mode.
void CToolGraticule_EventSink::DrawRubberBand() {
  if (fCreationMode != 1) ESRI::DrawRectangleBand(*this);
}

void CToolGraticule_EventSink::ClearRubberBand() {
  if (fCreationMode != 1) ESRI::ClearToolBand();
}

// Builds the graticule inside one undo event, which is either ended after success or discarded, so
// a failed attempt leaves no undo step. In both modes the defaults are saved before creation,
// because a format record that was only just defined does not yet hold them.
void CToolGraticule_EventSink::OnComplete() {
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoMode);
  if (fCreationMode == 1) {
    CGraticuleData defaults;
    defaults.Save();
    SetFormatLock(true);
    // The base class makes the object from the clicked points while the format's lock is on.
    YDToolDefault2DPoly_EventSink::OnComplete();
    SetFormatLock(false);
    // The new object is the selected one.
    KDObjectHandle made = gSDK->GetFirstSelectedObject();
    if (made) {
      // The lock is lifted before the reset, so that the object is built with its boundary and
      // settings complete.
      YDFC::YDObjects::YDParametricObj(made).SetParamBool(TXString("_ResetLock"), false);
      gSDK->ResetObject(made);
      gSDK->EndUndoEvent();
    } else {
      JD_UndoAndDiscardEvent(gHostCallBack);
    }
  } else {
    gSDK->DeselectAllObjects();
    CGraticuleData defaults;
    defaults.Save();
    WorldPt a{0, 0}, b{0, 0};
    gSDK->GetToolPoint(0, a);
    // With fewer than two points b stays equal to a, and the comparison below discards the
    // attempt. Two clicks at (5,5) end the same way.
    b = a;
    if (GetToolPointCount() >= 2) gSDK->GetToolPoint(1, b);
    if (YDPoint2D(a.x, a.y) != YDPoint2D(b.x, b.y)) {
      YDFC::YDObjects::YDPolygon2DObj path(ESRI::RectangleOutline(YDPoint2D(a.x, a.y), YDPoint2D(b.x, b.y)));
      // The boundary is a new object of its own, so it is recorded for undo as well before the
      // graticule takes it as its path.
      gSDK->RecordNewObjectForUndo(path.GetHandle());
      SetFormatLock(true);
      YDFC::YDObjects::YDParametricObj made(TXString("Graticule"), path.GetHandle());
      SetFormatLock(false);
      made.SetParamBool(TXString("_ResetLock"), false);
      made.ResetObject();
      gSDK->EndUndoEvent();
    } else {
      JD_UndoAndDiscardEvent(gHostCallBack);
    }
  }
  ClearRubberBand();
}

void CToolGraticule_EventSink::OnCustomBarEvent1() { fGeoBar.Refresh(); }
// When there is no current tool point the bar keeps what it last showed.
void CToolGraticule_EventSink::OnCustomBarEvent3() {
  YDPoint2D at;
  if (GetCurrentToolPoint2D(at)) fGeoBar.ShowCursor(at);
}

void CToolGraticule_EventSink::OnCustomBarEvent4(const Yardlow::Extension::CustomBarEventRecord* record) {
  if (!record) return;
  YDPoint2D at;
  const bool current = GetCurrentToolPoint2D(at);
  // The typed value is passed on even without a current point; a null pointer tells the data bar
  // so.
  fGeoBar.Typed(record->fBarID, record->fItemID, record->fValue, current ? &at : nullptr);
}

void CToolGraticule_EventSink::OnCustomBarEvent5(const Yardlow::Extension::CustomBarEventRecord* record) {
  if (record) fGeoBar.Unlocked(record->fBarID, record->fItemID);
}

CExtObjGraticuleDefTool::CExtObjGraticuleDefTool(CallBackBlock* block) : YDExtensionTool(block, kTool) {}

// The name is kept in a member because a reference to it is returned, which must outlive this
// call.
const TXString& CExtObjGraticuleDefTool::GetUniversalName() {
  fUniversalName = TXString("GraticuleTool");
  return fUniversalName;
}

// A failed allocation gives null rather than an exception crossing into the host.
Yardlow::Extension::IToolEventSink* CExtObjGraticuleDefTool::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CToolGraticule_EventSink(owner);
}

}  // namespace Graticule
