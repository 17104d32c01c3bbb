// The wallsymbols tool: copies of the active symbol definition inserted into
// a wall as a row of symbol breaks. The first click picks the wall, the drag
// sets the spacing (or a typed one is used) and the side the cursor is on
// flips the symbols.
#include "WallsymbolsTool.h"

#include <cmath>
#include <new>

#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "ToolShared.h"
#include "Win32Window.h"
#include "ydfc/math/OffsetSegment.h"

namespace DupSymInWall {

using namespace YDFC::ExtensionSupport;

const ToolDefinitionByIndex kWallsymbolsDefinition{
    0,     "Wallsymbols", {1, 0, 0, 0, 0, 0, 0, 1}, 11010, 3, 0, 0, 0, 900, 11010, 1, 11010, 2, 11010, 0, 0, 0, " ",
    "YDCorestage/Wallsymbols/ToolIcon.png", "Yardlow/Cursors/SmallCrosshair.png"};

namespace {

constexpr int16_t kHelp = 11001, kAlerts = 11002, kBar = 11003, kUndo = 11115;
// World units per inch: the state keeps its lengths in inches and the record in world units, so an
// offset of 2 becomes 50.8 in the record.
constexpr double kInch = 25.4;
constexpr int16_t kWall = 68, kSymDef = 16;

TXString Text(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 1); }

void SetHelp(bool mode1, int16_t description) {
  gSDK->SetToolHelpText(Text(kHelp, mode1 ? 1 : 2), Text(kHelp, description));
}

}  // namespace

// Loads the settings into the record before the dialog or an action uses them. The two handles are
// only cleared here; deleting the temporary symbol is the work of EndAction. Both side flags start
// as true until the click and the cursor have been tested against the wall.
void WallsymbolsState::FillRecord() {
  record.cursorSide = true;
  record.clickSide = true;
  record.wall = nullptr;
  record.symbol = nullptr;
  record.offset = offset * kInch;
  record.spacing = spacing * kInch;
  record.offsetByClick = offsetByClick;
  record.spacingByDrag = spacingByDrag;
  record.mode1 = mode1;
  record.count = count;
  record.limitCount = limitCount;
}

// Takes back only the settings, in inches; the handles and side flags belong to one action. It
// runs straight after the options dialog, so what the click and the drag later write into the
// record does not change the stored settings.
void WallsymbolsState::StoreRecord() {
  offset = record.offset / kInch;
  spacing = record.spacing / kInch;
  offsetByClick = record.offsetByClick;
  spacingByDrag = record.spacingByDrag;
  mode1 = record.mode1;
  count = record.count;
  limitCount = record.limitCount;
}

double ScreenScale() {
  static double scale = 0;
  // Zero means not measured yet. If no screen context can be had, the function returns 0 and the
  // next call tries again; 144 pixels per inch give 1.5.
  if (scale == 0) {
    if (HDC dc = GetDC(nullptr)) {
      scale = double(GetDeviceCaps(dc, LOGPIXELSY)) / 96.0;
      ReleaseDC(nullptr, dc);
    }
  }
  return scale;
}

// The options dialog.

namespace {

enum : int32_t { kOK = 1, kOffsetTyped = 10, kOffsetClick = 11, kSpacingTyped = 12, kSpacingDrag = 13, kLimit = 14,
                 kOffsetEdit = 15, kSpacingEdit = 16, kCountEdit = 17, kAnchor = 20, kNote1 = 43, kNote2 = 44,
                 kSetUp = -12605 };

void Enable(int32_t d, int32_t item, bool on) { JD_EnableItem(gHostCallBack, d, item, on); }

// Items 43 and 44 sit at fixed places from item 20 on a screen of 96 pixels
// per inch.
void AdjustLayout(int32_t d) {
  // The fixed places hold for a scale of exactly 1. At 120 pixels per inch (1.25), or when the
  // measurement failed (0), the items stay where the resource put them.
  if (ScreenScale() != 1) return;
  CallBackBlock* cb = gHostCallBack;
  int32_t l = 0, t = 0, r = 0, b = 0;
  if (!JD_GetItemRect(cb, d, kAnchor, &l, &t, &r, &b)) return;
  const struct {
    int32_t item, dx, dy;
  } places[2] = {{kNote1, 18, 67}, {kNote2, 149, 67}};
  for (const auto& p : places) {
    int32_t il = 0, it = 0, ir = 0, ib = 0;
    // JD_OffsetItem takes a distance, so the present place is subtracted from the wanted one. With
    // the anchor's left edge at 100 and item 43 at 110, the move is 100 + 18 - 110 = 8.
    if (JD_GetItemRect(cb, d, p.item, &il, &it, &ir, &ib)) JD_OffsetItem(cb, d, p.item, l + p.dx - il, t + p.dy - it);
  }
}

// Works on the copy that RunOptions passes as the environment. The radio buttons and the check box
// write to it at once, while the three edit fields are read only when OK arrives.
void WallsymbolsHandler(int32_t d, int32_t* item, void*, void* environment) {
  CallBackBlock* cb = gHostCallBack;
  auto& r = *static_cast<PlacementRecord*>(environment);
  switch (*item) {
    case kSetUp:
      JD_SetBooleanItem(cb, d, kOffsetTyped, !r.offsetByClick);
      JD_SetBooleanItem(cb, d, kOffsetClick, r.offsetByClick);
      JD_SetEditReal(cb, d, kOffsetEdit, 3, r.offset);
      Enable(d, kOffsetEdit, !r.offsetByClick);
      JD_SetBooleanItem(cb, d, kSpacingTyped, !r.spacingByDrag);
      JD_SetBooleanItem(cb, d, kSpacingDrag, r.spacingByDrag);
      JD_SetEditReal(cb, d, kSpacingEdit, 3, r.spacing);
      Enable(d, kSpacingEdit, !r.spacingByDrag);
      JD_SetBooleanItem(cb, d, kLimit, r.limitCount);
      JD_SetEditInteger(cb, d, kCountEdit, r.count);
      Enable(d, kCountEdit, r.limitCount);
      // The typed offset has first claim on the text selection, then the typed spacing; the count
      // field takes it when both of those come from the mouse.
      if (!r.offsetByClick)
        JD_SelectEditText(cb, d, kOffsetEdit);
      else if (!r.spacingByDrag)
        JD_SelectEditText(cb, d, kSpacingEdit);
      else
        JD_SelectEditText(cb, d, kCountEdit);
      AdjustLayout(d);
      break;
    case kOffsetTyped:
      r.offsetByClick = false;
      Enable(d, kOffsetEdit, true);
      JD_SelectEditText(cb, d, kOffsetEdit);
      break;
    case kOffsetClick:
      r.offsetByClick = true;
      Enable(d, kOffsetEdit, false);
      break;
    case kSpacingTyped:
      r.spacingByDrag = false;
      Enable(d, kSpacingEdit, true);
      JD_SelectEditText(cb, d, kSpacingEdit);
      break;
    case kSpacingDrag:
      r.spacingByDrag = true;
      Enable(d, kSpacingEdit, false);
      break;
    case kLimit: {
      bool on = false;
      // The box is read back from the dialog, so the flag and the count field's enabling follow
      // what is shown.
      JD_GetBooleanItem(cb, d, kLimit, &on);
      r.limitCount = on;
      Enable(d, kCountEdit, on);
      if (on) JD_SelectEditText(cb, d, kCountEdit);
      break;
    }
    case kOK: {
      // A field that does not read as a finite number keeps its value.
      double v = 0;
      // The field is read whether or not it is enabled, so a number typed before switching to the
      // click or drag choice is kept too.
      if (JD_GetEditReal(cb, d, kOffsetEdit, 3, &v) && std::isfinite(v)) r.offset = v;
      if (JD_GetEditReal(cb, d, kSpacingEdit, 3, &v) && std::isfinite(v)) r.spacing = v;
      int32_t n = 0;
      if (JD_GetEditInteger(cb, d, kCountEdit, &n)) r.count = n;
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Returns true even when the dialog was cancelled or could not be made; the record is then
// unchanged, and the callers carry on with it.
bool RunOptions(PlacementRecord& record) {
  PlacementRecord copy = record;
  const int32_t dialog = JD_CreateLayoutFromResource(gHostCallBack, 14000);
  if (dialog && JD_CheckDialogLayout(gHostCallBack, dialog) &&
      gSDK->RunLayoutDialog(dialog, &WallsymbolsHandler, &copy, TXString("Wallsymbols"), true) == 1)
    record = copy;
  return true;
}

// The extension and its sink.

CDupSymInWallExt::CDupSymInWallExt(CallBackBlock* block) : YDExtensionTool(block, kWallsymbolsDefinition) {}

const TXString& CDupSymInWallExt::GetUniversalName() {
  // The method returns a reference, so the text has to live in a member; a local string would be
  // gone before the caller read it.
  fUniversalName = TXString("Wallsymbols");
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* CDupSymInWallExt::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CDupSymInWallApp(owner);
}

// A failed allocation leaves the state null instead of throwing, which is why the handlers test
// fState before using it.
CDupSymInWallApp::CDupSymInWallApp(IYDUnknown* owner)
    : YDTool_EventSink(owner), fState(new (std::nothrow) WallsymbolsState) {}

// Needs the state to exist; its callers test that first. The symbol handle is cleared after the
// deletion, so a second call deletes nothing.
void CDupSymInWallApp::EndAction() {
  PlacementRecord& r = fState->record;
  r.wall = nullptr;
  if (r.symbol) JD_DeleteObject(gHostCallBack, r.symbol, false);
  r.symbol = nullptr;
}

bool CDupSymInWallApp::OnSetup(bool restore, IToolModeBarInitProvider*) {
  gSDK->ClearHighlight();
  static uint8_t scratch[64];
  gSDK->InitToolSession(scratch, !restore);
  gSDK->UpdateToolState();
  if (!fState) return false;
  const bool mode1 = fState->mode1;
  TXStringArray images;
  images.Append(TXString("YDCorestage/Wallsymbols/Mode1.png"));
  images.Append(TXString("YDCorestage/Wallsymbols/Mode2.png"));
  gSDK->AddModeBarRadioGroup(int16_t(mode1 ? 1 : 2), images, 0);
  gSDK->AddModeBarButton(TXString("Yardlow/ModeViewBar/Options.png"), TXString(), 0);
  Yardlow::SModeBarButtonHelp help[3];
  // The two mode buttons take help names 1 and 2 and the options button takes 5; the help texts
  // run from string 200 to 202 in the same order.
  const int16_t labels[3] = {1, 2, 5};
  for (int i = 0; i < 3; ++i) {
    help[i].name = Text(kHelp, labels[i]);
    help[i].help = TXIndexedResourceString(200 + i);
    help[i].kind = i == 2 ? 2 : 0;
  }
  gSDK->SetModeBarHelpTexts(help, 3);
  // With no point placed the help asks for the first click (text 3); with a point already there it
  // shows the text for the drag (text 4).
  SetHelp(mode1, gSDK->GetToolPointCount() == 0 ? 3 : 4);
  // A fresh start drops whatever an earlier action left. A restore keeps the wall and the
  // temporary symbol, so an action under way can go on.
  if (!restore) EndAction();
  return true;
}

// Without its state the tool does nothing in any of its handlers.
void CDupSymInWallApp::OnSetDown(bool, IToolModeBarInitProvider*) {
  if (fState) gSDK->ClearHighlight();
}

void CDupSymInWallApp::OnModeChanged(size_t group, size_t low, size_t) {
  if (!fState) return;
  // The group's choices count from 0 here, while OnSetup passes 1 or 2 for the same pair: low 0 is
  // mode1. The record takes the new mode at its next FillRecord.
  if (group == 0 && (low == 0 || low == 1)) {
    fState->mode1 = low == 0;
    SetHelp(fState->mode1, 3);
  } else if (group == 1) {
    OnEvent8();
  }
}

void CDupSymInWallApp::OnEvent8() {
  if (!fState) return;
  fState->FillRecord();
  RunOptions(fState->record);
  fState->StoreRecord();
  // Cleared even after a cancel, so the first click on a wall does not ask for the options again.
  fState->optionsPending = false;
}


void CDupSymInWallApp::OnEvent100() {
  CallBackBlock* cb = gHostCallBack;
  // Only the first click sets an action up; with any other number of points the handler returns
  // before it touches the record.
  if (!fState || JD_GetToolPointCount(cb) != 1) return;
  WallsymbolsState& s = *fState;
  PlacementRecord& r = s.record;
  KDObjectHandle def = JD_GetActiveSymbolDef(cb);
  if (!def || gSDK->GetObjectType(def) != kSymDef) {
    gSDK->AlertMessage(Text(kAlerts, 3));
    JD_ClearToolPoints(cb);
    SetResult(2);
    return;
  }
  // The record must hold the settings in world units before the dialog shows them, and StoreRecord
  // must run before the click changes the offset below.
  s.FillRecord();
  if (s.optionsPending) {
    RunOptions(r);
    s.StoreRecord();
    s.optionsPending = false;
  }
  // Host updating is off from here on, so each return below has to turn it on again.
  JD_SetHostUpdating(cb, false);
  DupAlongPath::LabelDataBar(kBar);  // as the copies-along-a-path tool labels it
  KDObjectHandle picked = nullptr;
  int16_t part = 0;
  int32_t extra = 0;
  gSDK->GetObjectUnderCursor(picked, part, extra);
  if (!picked) {
    gSDK->AlertMessage(Text(kAlerts, 1));
    JD_ClearToolPoints(cb);
    JD_SetHostUpdating(cb, true);
    return;
  }
  if (gSDK->GetObjectType(picked) != kWall) {
    gSDK->AlertMessage(Text(kAlerts, 1));
    JD_SetHostUpdating(cb, true);
    return;
  }
  SetHelp(s.mode1, 4);
  // The wall is stored before ReadWallEndValues and FrameOf, which work from the record and its
  // handle.
  r.wall = picked;
  WorldPt click{};
  int64_t clickExtra = 0;  // the routine's second answer, which the placement does not use
  JD_GetClickPoint(cb, &click, &clickExtra);
  // The temporary instance of the active definition, placed by its name.
  TXString defName;
  gSDK->GetObjectName(def, defName);
  // From here the record owns the temporary instance, until EndAction deletes it.
  r.symbol = JD_PlaceSymbolByName(cb, defName, WorldPt{}, 0);
  ReadWallEndValues(r);
  const WallFrame f = FrameOf(r.wall);
  if (!r.offsetByClick) {
    const double along = f.Along(WorldPt{click.y - f.s.y, click.x - f.s.x});
    // A typed offset counts from the wall end nearer the click. On a wall 5000 long with an offset
    // of 300, a click at 4000 gives 5000 - 300 = 4700 from the start point; a click exactly at the
    // middle leaves 300.
    if (along > f.length / 2) r.offset = RoundToLong(f.length) - r.offset;
  }
  r.clickSide = OnRightSide(f, click);
  JD_SetHostUpdating(cb, true);
}

void CDupSymInWallApp::OnDraw(IToolDrawProvider*) {
  CallBackBlock* cb = gHostCallBack;
  if (!fState || JD_GetToolPointCount(cb) < 1) return;
  PlacementRecord& r = fState->record;
  // Either handle is null when the click did not set up an action, and then there is nothing to
  // preview.
  if (!r.symbol || !r.wall) return;
  WorldPt3 k{}, c{};
  if (!JD_GetToolPoint3D(cb, 0, &k) || !JD_GetToolCurrentPoint3D(cb, &c)) return;
  JD_SetHostUpdating(cb, false);
  WorldPt k2{}, c2{};
  k2.x = k.x, k2.y = k.y, c2.x = c.x, c2.y = c.y;
  // The call also writes the spacing, offset and cursor side into the record, so OnComplete
  // inserts with the values left by the last drawing.
  UpdateFromCursor(k2, c2, r);
  JD_SetHostUpdating(cb, true);
}

void CDupSymInWallApp::OnComplete() {
  if (!fState) return;
  CallBackBlock* cb = gHostCallBack;
  PlacementRecord& r = fState->record;
  // A spacing of 0 gives no row, so no undo event is opened for it.
  if (r.symbol && r.wall && r.spacing != 0) {
    JD_BeginUndoEvent(cb, 21);
    JD_NameUndoEvent(cb, Text(kUndo, 1));
    // The wall is recorded inside the undo event and before the breaks go in, so that undo can
    // bring back its earlier state.
    JD_RecordObjectBeforeChange(cb, r.wall);
    InsertSymbols(r);
    JD_EndUndoEvent(cb);
  }
  // Runs whether or not anything was inserted, and after InsertSymbols, which still needs the
  // record's handles.
  EndAction();
  SetHelp(fState->mode1, 3);
}

int32_t CDupSymInWallApp::OnGetStatus(IToolStatusProvider*) { return JD_Routine645(gHostCallBack); }

void CDupSymInWallApp::OnEvent107() {
  if (fState) gSDK->UpdateToolState();
}

void CDupSymInWallApp::OnGetCursor(TXString&) {
  CallBackBlock* cb = gHostCallBack;
  gSDK->ClearHighlight();
  KDObjectHandle under = nullptr;
  int16_t part = 0;
  int32_t extra = 0;
  gSDK->GetObjectUnderCursor(under, part, extra);
  SetResult(under && gSDK->GetObjectType(under) == kWall ? 103 : 147);
  bool highlight = false;
  if (JD_GetPreference(cb, 1007, &highlight) && highlight) {
    // Once a point is placed, the action's wall stays the candidate wherever the cursor goes;
    // before that it is the object under the cursor.
    KDObjectHandle candidate = gSDK->GetToolPointCount() != 0 ? (fState ? fState->record.wall : nullptr) : under;
    if (candidate && gSDK->GetObjectType(candidate) == kWall) gSDK->HighlightObject(candidate);
  }
}

}  // namespace DupSymInWall
