// The pathcopies tool: copies of the selected objects at regular steps along
// a path the user picks (mode 1) or draws click by click (mode 2); its saved
// settings, options dialog, mode bar and events.
#include "PathcopiesTool.h"

#include <cmath>
#include <new>

#include "HostResourceContent.h"
#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PlaneCheck.h"
#include "ydfc/tools/SavedNumbers.h"
#include "ToolShared.h"
#include "TXResourceString.h"
#include "TXStringArray.h"

namespace DupAlongPath {

using namespace YDFC::ExtensionSupport;

// Copies the selected objects at steps along a path that is picked with one click or drawn click
// by click. Settings pass through three places: saved numbers are loaded into PathcopiesState,
// copied into its PlacementRecord for an action or the options dialog, and stored back afterwards.
// The first click collects the selection and, in mode 1, the path; in mode 2 the second click
// creates the path and later clicks extend it. OnDraw previews from that same record, OnComplete
// places the copies in one undo event, and ResetAction then drops the path and readies the mode
// bar.
const ToolDefinitionByIndex kPathcopiesDefinition{
    0,     "Pathcopies", {1, 0, 0, 0, 0, 0, 0, 1}, 11010, 3, 0, 767, 0, 900, 11010, 1, 11010, 2, 11010, 0, 0, 0, " ",
    "YDCorestage/Pathcopies/ToolIcon.png", "Yardlow/Cursors/2DSelection_OnObject.png"};

namespace {

constexpr int16_t kHelp = 11001, kAlerts = 11002, kBar = 11003, kUndo = 11115;
constexpr const char* kCategory = "Pathcopies";
constexpr double kInch = 25.4;

TXString Text(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 1); }

bool Read(const char* key, double& out) { return YDFC::Tools::ReadSavedNumber(kCategory, key, out); }

void Write(const char* key, double value) { YDFC::Tools::WriteSavedNumber(kCategory, key, value, 1); }

// A saved value counts as on when it is exactly 1; another number reads as off, and 'absent'
// applies when nothing was saved.
bool ReadFlag(const char* key, bool absent) {
  double v = 0;
  return Read(key, v) ? v == 1 : absent;
}

void SetHelp(int32_t mode, int16_t description) {
  gSDK->SetToolHelpText(Text(kHelp, mode == 1 ? 8 : 9), Text(kHelp, description));
}

}  // namespace

void PathcopiesState::Load() {
  double v = 0;
  distance = Read("DuplicatePlacementDistEdit", v) ? v : 0;
  drag = ReadFlag("DuplicatePlacementWithDragRdo", true);
  fixedDistance = ReadFlag("DuplicatePlacementFixedDistRdo", true);
  // The range test comes before the cast because converting a double too large for int32_t is
  // undefined. A saved 3e9 or a NaN fails the comparison and gives 0, while 4.7 is cut to 4.
  number = Read("DuplicatePlacementNumberEdit", v) && std::fabs(v) < 2e9 ? int32_t(v) : 0;
  startOffset = Read("StartOffsetDistEdit", v) ? v : 0;
  startAtClick = ReadFlag("StartOffsetNextClickRdo", true);
  tangent = ReadFlag("TangentToPathCheck", false);
}

// Copies the settings into the record and turns the distance from inches into the record's unit:
// 10 becomes 254. With firstClick the results of the last action are cleared too. The path is just
// forgotten here, not deleted, so a scratch path must already have gone through ResetAction.
// OnEvent8 passes false so that a path in progress survives a visit to the options.
void PathcopiesState::FillRecord(bool firstClick) {
  record.fixedDistance = fixedDistance;
  record.distance = distance * kInch;
  record.drag = drag;
  record.number = number;
  record.startOffset = startOffset;
  record.startAtClick = startAtClick;
  record.tangent = tangent;
  record.mode = mode;
  if (firstClick) {
    record.path = nullptr;
    record.scratchPath = false;
    record.count = 0;
    record.box = WorldRect{-1e100, 1e100, 1e100, -1e100};
  }
}

// The way back from FillRecord, dividing the distance by 25.4 again. The mode is not copied back,
// as OnModeChanged sets it in the state directly.
void PathcopiesState::StoreRecord() {
  fixedDistance = record.fixedDistance;
  distance = record.distance / kInch;
  drag = record.drag;
  number = record.number;
  startOffset = record.startOffset;
  startAtClick = record.startAtClick;
  tangent = record.tangent;
}

// The options dialog.

namespace {

enum : int32_t { kOK = 1, kFixed = 6, kNumber = 7, kTyped = 8, kDragged = 9, kDistance = 10, kNumberLabel = 11,
                 kNumberEdit = 12, kStartGroup = 13, kStartTyped = 14, kStartClick = 15, kStartEdit = 16,
                 kTangent = 17, kSetUp = -12605 };

void Enable(int32_t d, int32_t item, bool on) { JD_EnableItem(gHostCallBack, d, item, on); }

// Runs for dialog events and edits the record passed as environment, which is the copy made in
// RunOptions. The switch handles the item; the code after it then brings the enabled state of the
// controls in line with the record, so a new case needs no enabling of its own for the distance
// and number fields.
void DuplicateToolControlHandler(int32_t d, int32_t* item, void*, void* environment) {
  CallBackBlock* cb = gHostCallBack;
  auto& r = *static_cast<PlacementRecord*>(environment);
  // Kept apart from *item because the OK case may set that to 0, while the tests after the switch
  // still need the code that came in.
  const int32_t code = *item;
  switch (code) {
    case kSetUp:
      // Done before the radio buttons are set, so that in mode 2 they show the typed distance;
      // kDragged is also disabled in that mode further down.
      if (r.mode == 2) r.drag = false;
      JD_SetBooleanItem(cb, d, kFixed, r.fixedDistance);
      JD_SetBooleanItem(cb, d, kNumber, !r.fixedDistance);
      JD_SetBooleanItem(cb, d, kTyped, !r.drag);
      JD_SetBooleanItem(cb, d, kDragged, r.drag);
      JD_SetEditReal(cb, d, kDistance, 3, r.distance);
      JD_SetEditInteger(cb, d, kNumberEdit, r.number);
      JD_SetEditReal(cb, d, kStartEdit, 3, r.startOffset);
      JD_SetBooleanItem(cb, d, kTangent, r.tangent);
      if (JD_GetModeBarGroupValue(cb, 1) == 2 || r.startAtClick) {
        JD_SetBooleanItem(cb, d, kStartClick, true);
      } else {
        JD_SetBooleanItem(cb, d, kStartTyped, true);
        if (r.drag && r.fixedDistance) JD_SelectEditText(cb, d, kStartEdit);
      }
      break;
    case kFixed:
      r.fixedDistance = true;
      if (!r.drag) JD_SelectEditText(cb, d, kDistance);
      break;
    case kNumber:
      r.fixedDistance = false;
      JD_SelectEditText(cb, d, kNumberEdit);
      break;
    case kTyped:
      r.drag = false;
      JD_SelectEditText(cb, d, kDistance);
      break;
    case kDragged:
      r.drag = true;
      break;
    case kStartTyped:
      r.startAtClick = false;
      Enable(d, kStartEdit, true);
      JD_SelectEditText(cb, d, kStartEdit);
      break;
    case kStartClick:
      r.startAtClick = true;
      break;
    case kTangent: {
      bool on = false;
      JD_GetBooleanItem(cb, d, kTangent, &on);
      r.tangent = on;
      break;
    }
    case kOK: {
      // The drag choice is saved before number mode masks it below, so the saved flag keeps what
      // the user chose even when dragging does not apply.
      Write("DuplicatePlacementFixedDistRdo", r.fixedDistance ? 1 : 0);
      Write("DuplicatePlacementWithDragRdo", r.drag ? 1 : 0);
      Write("StartOffsetNextClickRdo", r.startAtClick ? 1 : 0);
      Write("TangentToPathCheck", r.tangent ? 1 : 0);
      double v = 0;
      // A field that cannot be read, or does not give a finite number, leaves the record's earlier
      // value in place.
      if (JD_GetEditReal(cb, d, kDistance, 3, &v) && std::isfinite(v)) r.distance = v;
      if (JD_GetEditReal(cb, d, kStartEdit, 3, &v) && std::isfinite(v)) r.startOffset = v;
      int32_t n = 0;
      if (JD_GetEditInteger(cb, d, kNumberEdit, &n)) r.number = n;
      Write("DuplicatePlacementDistEdit", r.distance / kInch);
      Write("DuplicatePlacementNumberEdit", r.number);
      Write("StartOffsetDistEdit", r.startOffset);
      // Dragging sets a distance: in number mode there is none to drag.
      r.drag = r.drag && r.fixedDistance;
      // A typed distance must be above 0 and a number at least 2. If number mode holds 1, alert 3
      // appears, the record and the field become 2, and the item code is set to 0.
      if (!r.drag && r.fixedDistance && r.distance <= 0) {
        gSDK->AlertMessage(Text(kAlerts, 1));
        r.distance = 0;
        JD_SetEditReal(cb, d, kDistance, 3, 0);
        *item = 0;
      } else if (!r.fixedDistance && r.number < 2) {
        gSDK->AlertMessage(Text(kAlerts, 3));
        r.number = 2;
        JD_SetEditInteger(cb, d, kNumberEdit, 2);
        *item = 0;
      }
      break;
    }
    default:
      break;
  }
  // The distance can be edited in fixed-distance mode without dragging, and the number in number
  // mode. Choosing kNumber therefore turns off the distance field and both of its radio buttons at
  // once.
  Enable(d, kDistance, r.fixedDistance && !r.drag);
  Enable(d, kTyped, r.fixedDistance);
  Enable(d, kDragged, r.fixedDistance && r.mode != 2);
  Enable(d, kNumberLabel, !r.fixedDistance);
  Enable(d, kNumberEdit, !r.fixedDistance);
  if (code == kStartTyped || code == kStartClick || code == kSetUp) Enable(d, kStartEdit, !r.startAtClick);
  // Must follow the line above, which may just have enabled the start field: in mode 2 the whole
  // start group is turned off whatever startAtClick says.
  if (code == kSetUp && r.mode == 2)
    for (int32_t i : {kStartGroup, kStartTyped, kStartClick, kStartEdit}) Enable(d, i, false);
}

}  // namespace

// The dialog works on a copy, so anything but OK (result 1) leaves the record untouched. The
// return value does not tell OK from cancel; a caller that needs a valid distance has to look at
// the record again, as OnEvent100 does.
bool PathcopiesState::RunOptions() {
  PlacementRecord copy = record;
  const int32_t dialog = JD_CreateLayoutFromResource(gHostCallBack, 14000);
  if (dialog && JD_CheckDialogLayout(gHostCallBack, dialog) &&
      gSDK->RunLayoutDialog(dialog, &DuplicateToolControlHandler, &copy, TXString("DuplicateToolControl"), true) == 1)
    record = copy;
  SetHelp(record.mode, record.startAtClick ? 1 : 2);
  return true;
}

// The extension and its sink.

CDupAlongPathExt::CDupAlongPathExt(CallBackBlock* block) : YDExtensionTool(block, kPathcopiesDefinition) {}

const TXString& CDupAlongPathExt::GetUniversalName() {
  fUniversalName = TXString("Pathcopies");
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* CDupAlongPathExt::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CDupAlongPathApp(owner);
}

CDupAlongPathApp::CDupAlongPathApp(IYDUnknown* owner) : YDTool_EventSink(owner), fState(new (std::nothrow) PathcopiesState) {
  if (fState) fState->Load();
}

// Ends an action and can be called repeatedly, since the path is cleared after its deletion. It
// uses fState without a test, so callers check it first.
void CDupAlongPathApp::ResetAction() {
  CallBackBlock* cb = gHostCallBack;
  JD_SetModeBarGroupValue(cb, 1, 1);
  JD_SetModeBarGroupValue(cb, 2, 1);
  PlacementRecord& r = fState->record;
  // Without the scratchPath test, a picked object that serves as the path itself would be deleted
  // from the drawing.
  if (r.scratchPath && r.path) JD_DeleteObject(cb, r.path, false);
  r.path = nullptr;
  r.scratchPath = false;
}

bool CDupAlongPathApp::OnSetup(bool restore, IToolModeBarInitProvider*) {
  if (!fState) return false;
  const int32_t mode = fState->mode;
  SetHelp(mode, mode == 1 ? 7 : 4);
  TXStringArray images;
  images.Append(TXString("YDCorestage/Pathcopies/Mode1.png"));
  images.Append(TXString("YDCorestage/Pathcopies/Mode2.png"));
  // The order fixes the group numbers used elsewhere: the radio group is 1 and the options button
  // is 2. The three help entries below follow the same order.
  gSDK->AddModeBarRadioGroup(int16_t(mode), images, 0);
  gSDK->AddModeBarButton(TXString("Yardlow/ModeViewBar/Options.png"), TXString(), 0);
  Yardlow::SModeBarButtonHelp help[3];
  const int16_t labels[3] = {8, 9, 10};
  for (int i = 0; i < 3; ++i) {
    help[i].name = Text(kHelp, labels[i]);
    help[i].help = TXIndexedResourceString(200 + i);
    help[i].kind = i == 2 ? 2 : 0;
  }
  gSDK->SetModeBarHelpTexts(help, 3);
  if (!restore) ResetAction();
  return true;
}

// Without its state the tool does nothing in any handler but the status
// and the cursor's clearing of the highlight.
void CDupAlongPathApp::OnSetDown(bool, IToolModeBarInitProvider*) {
  if (fState) gSDK->ClearHighlight();
}

void CDupAlongPathApp::OnModeChanged(size_t group, size_t low, size_t) {
  if (!fState) return;
  // Both indexes arrive counted from 0, while the state and the mode bar calls count from 1: group
  // 0 with value 1 selects mode 2.
  const int32_t g = int32_t(group) + 1, v = int32_t(low) + 1;
  if (g == 1 && (v == 1 || v == 2)) {
    if (v != fState->mode) {
      // Points clicked under the old mode would be misread by the new one, which gives the point
      // count another meaning.
      JD_ClearToolPoints(gHostCallBack);
      SetHelp(v, v == 1 ? 7 : 4);
      fState->mode = v;
    }
  } else if (g == 2) {
    OnEvent8();
  }
}

void CDupAlongPathApp::OnEvent8() {
  if (!fState) return;
  fState->FillRecord(false);
  fState->RunOptions();
  fState->StoreRecord();
}


// Handles a click according to the number of tool points so far. The first starts the action in
// both modes; in mode 2 the second creates the polygon and later ones extend it. Failures clear
// the tool points, and most also call ResetAction to undo what the first click set up.
void CDupAlongPathApp::OnEvent100() {
  if (!fState) return;
  CallBackBlock* cb = gHostCallBack;
  PathcopiesState& s = *fState;
  PlacementRecord& r = s.record;
  const int32_t n = JD_GetToolPointCount(cb);
  if (!ToolPlanes::SelectionOnOnePlane()) {
    gSDK->ShowAlert(Text(kAlerts, 6), TXString(), false, TXString(), TXString(), TXString());
    gSDK->CancelToolAction();
    return;
  }
  // Remembered at the first click because OnComplete puts both the variable and the working plane
  // back.
  if (n == 1) {
    int16_t v = 0;
    gSDK->GetHostVariable(476, &v);
    r.savedVariable476 = v;
    gSDK->GetWorkingPlane(r.savedPlane);
  }
  if (JD_GetSelectionCount(cb) < 1) {
    gSDK->AlertMessage(Text(kAlerts, 4));
    JD_ClearToolPoints(cb);
    return;
  }
  // The early returns lie above this line; below it the branches run through to the end, where
  // updating is switched on again. A return added in between would leave the host's updating off.
  JD_SetHostUpdating(cb, false);
  if (n == 1) {
    s.FillRecord(true);
    // The loaded settings may hold dragging together with number mode, which has no distance to
    // drag. With fixedDistance false and drag true, drag becomes false for this action.
    r.drag = r.drag && r.fixedDistance;
    LabelDataBar(kBar);
    JD_SetModeBarGroupValue(cb, 1, 0);
    JD_SetModeBarGroupValue(cb, 2, 0);
    CollectSelection(r);
    SetReferencePoint(r);
    if (s.mode == 1) {
      KDObjectHandle picked = nullptr;
      int16_t part = 0;
      int32_t extra = 0;
      // ISDK::GetObjectUnderCursor is JD_GetObjectUnderToolCursor and
      // ISDK::PickObjectAtPoint is JD_FindObjectAtPoint.
      gSDK->GetObjectUnderCursor(picked, part, extra);
      if (!picked) {
        WorldPt3 c{};
        // Second attempt, at the cursor's current point, when nothing was reported under it. The
        // point is filled with y first, then x.
        if (JD_GetToolCurrentPoint3D(cb, &c)) picked = gSDK->PickObjectAtPoint(WorldPt{c.y, c.x});
      }
      if (!picked) {
        gSDK->AlertMessage(Text(kAlerts, 2));
        JD_ClearToolPoints(cb);
        ResetAction();
      } else {
        // Converted in the container's own frame.
        KDObjectHandle container = gSDK->GetCurrentContainer();
        TransformMatrix saved{};
        gSDK->GetLayerMatrix(container, saved);
        gSDK->SetLayerMatrix(container, TransformMatrix{});
        KDObjectHandle path = JD_ConvertToPolygonRes(cb, picked, true, 512);
        // The container's own matrix has to return right after the conversion, or the container
        // would keep the temporary one.
        gSDK->SetLayerMatrix(container, saved);
        r.path = path;
        // The conversion may hand back the picked object itself; that one belongs to the drawing
        // and must not be marked for deletion. A null path is not scratch either, and OnComplete
        // then places nothing.
        r.scratchPath = path && path != picked;
      }
    } else {
      r.path = nullptr;
      // With no saved distance the value is 0, so the first use opens the options. The second test
      // catches a dialog that was cancelled, and the action ends there.
      if (r.fixedDistance && r.distance == 0) s.RunOptions();
      if (r.fixedDistance && r.distance == 0) {
        gSDK->AlertMessage(Text(kAlerts, 1));
        JD_ClearToolPoints(cb);
        ResetAction();
      } else {
        s.StoreRecord();
      }
    }
    SetHelp(2, 4);
  } else if (n == 2 && s.mode == 2) {
    WorldPt a{}, b{};
    if (!gSDK->GetToolPoint(0, a) || !JD_GetToolPoint(cb, 1, &b)) {
      JD_ClearToolPoints(cb);
      ResetAction();
    } else {
      KDObjectHandle first = gSDK->GetFirstSelectedObject();
      a = OntoPlaneOfObject(first, a);
      b = OntoPlaneOfObject(first, b);
      KDObjectHandle poly = JD_CreatePolygon(cb);
      // The polygon gets the plane reference of the first selected object, whose plane the two
      // points were just brought onto; 0 stands in when points are in the layer frame or nothing
      // is selected.
      gSDK->SetPlanarRef(poly, PointsInLayerFrame() || !first ? 0 : gSDK->GetPlanarRef(first));
      r.path = poly;
      r.scratchPath = true;
      JD_SetObjectVisible(cb, poly, false);
      JD_AddPolyVertex(cb, poly, a, 0, 0, false);
      JD_AddPolyVertex(cb, poly, b, 0, 0, false);
      JD_SetObjectSelected(cb, poly, false);
      // The second point goes in twice: the last vertex is a spare that the next click overwrites.
      // The path so has one vertex more than there are clicks, a rule the next branch and
      // OnPointRemoved rely on.
      JD_AddPolyVertex(cb, poly, b, 0, 0, true);
    }
  } else if (n >= 3 && s.mode == 2) {
    if (!r.path) {
      JD_ClearToolPoints(cb);
      ResetAction();
    } else {
      const int16_t v = JD_GetPolyVertexCount(cb, r.path);
      WorldPt p{};
      // On the third click the polygon has v = 3 vertices, and point index 2 is that click. Vertex
      // 3 takes its position and a fourth is appended as the new spare.
      if (JD_GetToolPoint(cb, v - 1, &p)) {
        p = OntoPlaneOfObject(gSDK->GetFirstSelectedObject(), p);
        JD_SetPolyVertex(cb, r.path, v, p, 0, 0, false);
        JD_AddPolyVertex(cb, r.path, p, 0, 0, true);
      }
    }
  }
  JD_SetHostUpdating(cb, true);
}

bool CDupAlongPathApp::OnEvent102() { return true; }

void CDupAlongPathApp::OnDraw(IToolDrawProvider*) {
  if (!fState) return;
  CallBackBlock* cb = gHostCallBack;
  PathcopiesState& s = *fState;
  WorkingPlaneRecord plane{};
  gSDK->GetWorkingPlane(plane);
  const int32_t n = JD_GetToolPointCount(cb);
  // Leaves before updating is switched off, so the pair of calls below stays balanced.
  if (n < 1 || s.record.count == 0) return;
  JD_SetHostUpdating(cb, false);
  WorldPt k{}, c{};
  if (s.mode == 1) {
    if (JD_GetToolPoint(cb, 0, &k) && JD_GetToolCurrentPoint(cb, &c)) {
      gSDK->SetWorkingPlane(plane);
      Mode1Preview(k, c, s.record);
    }
  } else if (JD_GetToolPoint(cb, n - 1, &k) && JD_GetToolCurrentPoint(cb, &c)) {
    gSDK->SetWorkingPlane(plane);
    // After one click no path object exists yet, so the segment is previewed from the clicked
    // point to the cursor; from the second click on, the polygon in the record is used.
    if (n == 1)
      FirstSegmentPreview(k, c, s.record);
    else
      DrawnPathPreview(c, s.record);
  }
  JD_SetHostUpdating(cb, true);
}

void CDupAlongPathApp::OnComplete() {
  if (!fState) return;
  CallBackBlock* cb = gHostCallBack;
  PathcopiesState& s = *fState;
  PlacementRecord& r = s.record;
  JD_SetModeBarGroupValue(cb, 1, 1);
  JD_SetModeBarGroupValue(cb, 2, 1);
  if (r.count > 0 && r.path) {
    JD_BeginUndoEvent(cb, 21);
    JD_NameUndoEvent(cb, Text(kUndo, 1));
    // The walk needs the path and the signed distance, so it comes before the sign is dropped and
    // before ResetAction deletes a scratch path. In mode 1 a distance of -500 is then stored as
    // 500 / 25.4, about 19.685.
    PlacementWalk(r, CopiesFor(r), false);
    if (s.mode == 1) r.distance = std::fabs(r.distance);
    s.StoreRecord();
    for (int16_t i = 0; i < r.count; ++i) {
      // Recorded before the deselection and inside the event, so that this change belongs to the
      // same undo step as the copies.
      JD_RecordObjectBeforeChange(cb, r.selection[i]);
      JD_SetObjectSelected(cb, r.selection[i], false);
    }
    // JD_EndUndoEvent is the host's ISDK::EndUndoEvent.
    JD_EndUndoEvent(cb);
  }
  gSDK->SetWorkingPlane(r.savedPlane);
  const int16_t v = r.savedVariable476;
  gSDK->SetHostVariable(476, &v);
  ResetAction();
}

int32_t CDupAlongPathApp::OnGetStatus(IToolStatusProvider*) {
  return fState && fState->mode == 1 ? JD_Routine645(gHostCallBack) : JD_GetPolygonToolStatus(gHostCallBack);
}

void CDupAlongPathApp::OnPointRemoved(bool) {
  if (!fState) return;
  CallBackBlock* cb = gHostCallBack;
  PlacementRecord& r = fState->record;
  if (fState->mode == 2 && r.path) {
    const int32_t n = JD_GetToolPointCount(cb);
    // A path needs two points, so with one left the polygon goes; the next click is again the
    // second and builds a new one.
    if (n == 1) {
      JD_DeleteObject(cb, r.path, false);
      r.path = nullptr;
      r.scratchPath = false;
    } else if (n == 0) {
      ResetAction();
    } else {
      while (JD_GetPolyVertexCount(cb, r.path) > n + 1) JD_DeletePolyVertex(cb, r.path, JD_GetPolyVertexCount(cb, r.path));
    }
    return;
  }
  // A drawn path not yet begun has nothing to take back.
  if (fState->mode == 1) ResetAction();
}

void CDupAlongPathApp::OnEvent107() {
  if (fState) gSDK->UpdateToolState();
}

void CDupAlongPathApp::OnGetCursor(TXString& cursorSpec) {
  gSDK->ClearHighlight();
  if (!fState) return;
  uint8_t highlight = 0;
  // Before a path is picked, the object the click would pick is shown.
  if (fState->mode == 1 && gSDK->GetHostVariable(1007, &highlight) && highlight &&
      (gSDK->GetToolPointCount() < 1 || !fState->record.path)) {
    KDObjectHandle under = nullptr;
    int16_t part = 0;
    int32_t extra = 0;
    // JD_GetObjectUnderToolCursor, else JD_FindObjectAtPoint at the cursor.
    gSDK->GetObjectUnderCursor(under, part, extra);
    // The same two attempts as for the first click in OnEvent100, so that the highlight matches
    // what a click would pick.
    if (!under) {
      WorldPt at{};
      gSDK->GetCursorPoint(at);
      under = gSDK->PickObjectAtPoint(at);
    }
    if (under) gSDK->HighlightObject(under);
  }
  cursorSpec = TXString(fState->mode == 1 ? "Yardlow/Cursors/2DSelection_OnObject.png" : "Yardlow/Cursors/SmallCrosshair.png");
}

// Answers action 118 and returns 0 for other messages. If variable 1099 cannot be read, the result
// is the same as for a value of 0, namely 12.
int32_t CDupAlongPathApp::OnOtherEvent(Yardlow::Extension::ToolMessage* message) {
  if (!fState || !message || message->fAction != 118) return 0;
  if (gSDK->GetLayerView(gSDK->GetCurrentContainer()) == 6) return 11;
  uint8_t v = 0;
  if (!gSDK->GetHostVariable(1099, &v)) return 12;
  return v ? 11 : 12;
}

}  // namespace DupAlongPath
