// The Align Leader Lines settings, dialog, menu command and tool.
#include "alignleaderlines/AlignLeaderLinesCommands.h"

#include <new>

#include "HostDrawing.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "YCOMPtr.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "alignleaderlines/LeaderLinesSelection.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/pluginsupport/ToolProviders.h"

namespace AlignLeaderLines {

using YDFC::YDObjects::YDRecordFormatObj;

namespace {

constexpr int16_t kUndoKind = 21;
constexpr int16_t kMenuStrings = 13000;
constexpr int16_t kAlertStrings = 13001;
constexpr int16_t kToolStrings = 13200;
constexpr int16_t kToolModeStrings = 13201;
constexpr int16_t kPreviewStrings = 13111;
constexpr const char* kPreviewImage = "YDCorestage/AlignLeaderLines/AlignLLine.png";
// Must stay equal to the identifier in the module's class table under which
// CExtToolAlignLeaderLines is registered, because MakeToolCurrent selects the tool by it.
const YDIID kToolClass = YDIID::FromString("{A35E2912-60E4-4B73-B83C-ADCAC408643F}");

TXString Text(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 2); }

// Both arguments are indexes into the same string list. Callers pass neighbouring pairs, such as 1
// and 2 when nothing could be collected.
void Alert(int16_t text, int16_t advice) {
  JD_AlertInform(gHostCallBack, Text(kAlertStrings, text), Text(kAlertStrings, advice), false, TXString(), TXString(),
                 TXString());
}

// Looks the format up by name at each call, so no handle is kept between uses. The name does not
// prove the kind of object, which is why users of the handle test it with IsRecordFormatObject.
KDObjectHandle SettingsFormat() { return gSDK->GetNamedObject(TXString(kSettingsFormat)); }

}  // namespace

// Wraps whatever the lookup returns without testing it; ReadSettings makes that test before it
// touches a field.
YDRecordFormatObj OpenSettings() { return YDRecordFormatObj(SettingsFormat(), YDFC::YDObjects::kRecordKindOrdinary); }

bool ReadSettings(CLeaderLinesAligner& options) {
  YDRecordFormatObj format = OpenSettings();
  return ReadSettings(format, options);
}

bool ReadSettings(YDRecordFormatObj& format, CLeaderLinesAligner& options) {
  // The reset comes first, so when there is no settings format the caller gets the aligner's
  // defaults along with false, not values from an earlier read.
  options = CLeaderLinesAligner();
  if (!YDRecordFormatObj::IsRecordFormatObject(format.GetHandle())) return false;
  options.alignShoulder = format.GetFieldBool(TXString("AlignShoulderPoints"));
  options.alignLabel = format.GetFieldBool(TXString("AlignLabelPoints"));
  options.moveShoulder = format.GetFieldBool(TXString("MoveShoulderPoints"));
  options.vertDistribute = format.GetFieldLong(TXString("VertDistributeOperation"));
  return true;
}

// ---- the dialog ----

void CDlgAlignLeaderLines::OnSetUpEvent() {
  // The format is created only when the lookup finds none, so settings already stored in the
  // document are not overwritten by the defaults.
  if (!YDRecordFormatObj::IsRecordFormatObject(SettingsFormat())) {
    gSDK->BeginUndoEvent(kUndoKind);
    YDRecordFormatObj format(TXString(kSettingsFormat), YDFC::YDObjects::kRecordKindOrdinary);
    // The new format is recorded inside the undo event, so undoing that event can remove it again.
    gSDK->RecordNewObjectForUndo(format.GetHandle());
    // Fields are found by these exact strings in ReadSettings and OnDefaultButtonEvent too, so a
    // renamed field has to change in all places.
    format.AddFieldBoolean(TXString("AlignShoulderPoints"), true, true);
    format.AddFieldBoolean(TXString("AlignLabelPoints"), true, true);
    format.AddFieldBoolean(TXString("MoveShoulderPoints"), true, true);
    format.AddFieldInteger(TXString("VertDistributeOperation"), 0, true);
    gSDK->EndUndoEvent();
  }
  // A fresh lookup serves both cases, the format just created and the one that was already there.
  // If creation failed, the block is skipped and the members keep their values.
  if (KDObjectHandle h = SettingsFormat(); YDRecordFormatObj::IsRecordFormatObject(h)) {
    YDRecordFormatObj format(h, YDFC::YDObjects::kRecordKindOrdinary);
    fAlignShoulder = format.GetFieldBool(TXString("AlignShoulderPoints"));
    fAlignLabel = format.GetFieldBool(TXString("AlignLabelPoints"));
    // A format of an earlier version lacks the third setting.
    if (format.GetFieldCount() < 4)
      format.AddFieldBoolean(TXString("MoveShoulderPoints"), fAlignShoulder || fAlignLabel, true);
    // Read after the missing field may have been added, so an upgraded format gives a usable
    // value: with shoulder off and label on, the added field starts as true.
    fMoveShoulder = format.GetFieldBool(TXString("MoveShoulderPoints"));
    const int32_t operation = format.GetFieldLong(TXString("VertDistributeOperation"));
    // Clearing all three first leaves exactly one radio flag set. A stored number that is neither
    // of the two known operations falls back to the first button.
    fDistribute0 = fDistribute1 = fDistribute2 = false;
    if (operation == kDistributeParallel)
      fDistribute1 = true;
    else if (operation == kDistributeEqually)
      fDistribute2 = true;
    else
      fDistribute0 = true;
  }
  YDDialog::OnSetUpEvent();
}

void CDlgAlignLeaderLines::OnUpdateUI() {
  // The user has a choice only when labels are aligned and shoulders are not. Otherwise the box is
  // locked, and the two click handlers give it the value that follows from the others.
  EnableControl(kMoveShoulder, !fAlignShoulder && fAlignLabel);
  YDDialog::OnUpdateUI();
}

void CDlgAlignLeaderLines::OnDDXInitialize() {
  // The bindings take the addresses of members, so the dialog reads and writes these fields
  // directly and they must live as long as it does.
  AddDDX_CheckButton(kAlignShoulder, &fAlignShoulder);
  AddDDX_CheckButton(kAlignLabel, &fAlignLabel);
  AddDDX_CheckButton(kMoveShoulder, &fMoveShoulder);
  AddDDX_RadioButton(kDistribute0, &fDistribute0);
  AddDDX_RadioButton(kDistribute1, &fDistribute1);
  AddDDX_RadioButton(kDistribute2, &fDistribute2);
  EnableControl(kMoveShoulder, !fAlignShoulder);
  // The lookup keeps the preview control from being attached and registered a second time if this
  // runs again.
  if (!FindControl(kPreview)) {
    fPreview.SetParentDialog(this);
    fPreview.OnControlAttached();
    RegisterControl(&fPreview, false);
  }
}

// Without the host's image service the control stays empty.
void CCustomControlImage::OnPaint(YDFC::YDUI::YDCustomCtrlDC& dc) {
  YCOMPtr<IImageData> image = QueryHostInterface<IImageData>(IID_IImageData);
  int16_t width = 0, height = 0;
  if (!image || image->LoadFromResource(TXString(kPreviewImage)) != 0 || image->GetImageSize(width, height) != 0)
    return;
  const YDFC::YDUI::YDCustomCtrlPen black(0, 0, 0);
  // The picture and its caption are composed in a separate drawing context of the image's size,
  // then copied to the control in one step.
  YDFC::YDUI::YDCustomCtrlDC picture(width, height);
  picture.DrawFileImage(ShortRect{0, 0, height, width}, image.Get());
  picture.SetPen(black);
  picture.SetFont(YDFC::YDUI::YDCustomCtrlFont(dc.GetFont().GetFaceName(), 20));
  // The point is given as vertical, then horizontal. For an image 200 wide and 100 high the
  // caption goes to 43 down and 140 across. The products are computed as int before the cast, so
  // they do not overflow 16 bits.
  picture.DrawText(ShortPoint{int16_t(height * 43 / 100), int16_t(width * 7 / 10)}, Text(kPreviewStrings, 1));
  dc.DrawImage(ShortRect{0, 0, height, width}, picture, ShortPoint{0, 0}, 0);
  dc.SetPen(black);
  dc.FrameRect(ShortRect{1, 1, int16_t(height - 1), int16_t(width - 1)});
}

void CDlgAlignLeaderLines::OnDefaultButtonEvent() {
  // The tool reads its options from this format in OnSetup, not from the dialog, so storing them
  // here is what carries the user's choice over to the tool.
  if (KDObjectHandle h = SettingsFormat(); YDRecordFormatObj::IsRecordFormatObject(h)) {
    YDRecordFormatObj format(h, YDFC::YDObjects::kRecordKindOrdinary);
    format.SetFieldBool(TXString("AlignShoulderPoints"), fAlignShoulder);
    format.SetFieldBool(TXString("AlignLabelPoints"), fAlignLabel);
    format.SetFieldBool(TXString("MoveShoulderPoints"), fMoveShoulder);
    format.SetFieldLong(TXString("VertDistributeOperation"), GetVertDistributeOperation());
  }
  YDDialog::OnDefaultButtonEvent();
}

bool CDlgAlignLeaderLines::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(13010); }

void CDlgAlignLeaderLines::GetAlignOptions(bool& alignShoulder, bool& alignLabel, bool& moveShoulder) const {
  alignShoulder = fAlignShoulder;
  alignLabel = fAlignLabel;
  moveShoulder = fMoveShoulder;
}

// Turns the three radio flags back into the stored number. With no flag set the answer is
// kDistributeNone.
int32_t CDlgAlignLeaderLines::GetVertDistributeOperation() const {
  if (fDistribute0) return kDistributeNone;
  if (fDistribute1) return kDistributeParallel;
  if (fDistribute2) return kDistributeEqually;
  return kDistributeNone;
}

// Turning shoulder alignment on forces the move option on. Turning it off clears that option only
// if label alignment is off as well; with labels still on, the value stays and OnUpdateUI unlocks
// the box.
void CDlgAlignLeaderLines::OnAlignShoulderPoints(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (fAlignShoulder)
    fMoveShoulder = true;
  else if (!fAlignLabel)
    fMoveShoulder = false;
  UpdateData(true);
}

// The mirror of the shoulder handler: the move option goes off only when neither alignment
// remains.
void CDlgAlignLeaderLines::OnAlignLabelPoints(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (fAlignLabel)
    fMoveShoulder = true;
  else if (!fAlignShoulder)
    fMoveShoulder = false;
  UpdateData(true);
}

EVENT_DISPATCH_MAP_BEGIN(CDlgAlignLeaderLines)
ADD_DISPATCH_EVENT(kAlignShoulder, OnAlignShoulderPoints)
ADD_DISPATCH_EVENT(kAlignLabel, OnAlignLabelPoints)
EVENT_DISPATCH_MAP_END

// ---- the menu command ----

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByIndex kMenu{128, 0, kMenuStrings, 1, kMenuStrings, 2, kMenuStrings,
                                                          16, 0, 0, " "};
}

CExtMenuAlignLeaderLines::CExtMenuAlignLeaderLines(CallBackBlock* block) : YDExtensionMenu(block, kMenu) {}

const TXString& CExtMenuAlignLeaderLines::GetUniversalName() {
  // The text is stored in a member because the function returns a reference, which has to outlive
  // the call.
  fUniversalName = TXString("AlignLeaderLines");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CExtMenuAlignLeaderLines::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CMenuAlignLeaderLines_EventSink(owner);
}

namespace {
// While the tool is made current the collected objects are handed to it: a
// set-down of the running tool on the way does not drop them.
bool gHandingOver = false;
void MakeToolCurrent() {
  // The flag covers only the SetToolByID call. A set-down caused by the switch keeps the collected
  // objects, while any later one clears them as usual. This also matters when OnComplete selects
  // the tool that is already running.
  gHandingOver = true;
  gSDK->SetToolByID(kToolClass);
  gHandingOver = false;
}
}  // namespace

void CMenuAlignLeaderLines_EventSink::OnExecute() {
  if (!gSDK) return;
  // The selection is shared with the tool: what is collected here is what OnComplete later aligns,
  // so it must survive until the tool has finished.
  CLeaderLinesSelection& selection = GetLeaderLinesSelection();
  bool skipped = false;
  if (!selection.Collect(skipped)) {
    Alert(1, 2);
    selection.Clear();
    return;
  }
  // Skipped objects are only reported; the command goes on with those that were collected.
  if (skipped) Alert(5, 6);
  CDlgAlignLeaderLines dialog;
  bool toolMadeCurrent = false;
  if (dialog.RunDialogLayout(TXString("AlignDistLeaderLines")) == 1) {
    CLeaderLinesAligner aligner;
    dialog.GetAlignOptions(aligner.alignShoulder, aligner.alignLabel, aligner.moveShoulder);
    aligner.vertDistribute = dialog.GetVertDistributeOperation();
    // Aligning needs a line the user has yet to draw, so that work is left to the tool. With both
    // alignments off, only the distribution remains; it needs no line and is done at once. The
    // move option by itself does not start the tool.
    if (aligner.alignShoulder || aligner.alignLabel) {
      MakeToolCurrent();
      toolMadeCurrent = true;
    } else {
      gSDK->BeginUndoEvent(kUndoKind);
      aligner.DistributeSelection(selection);
      gSDK->EndUndoEvent();
    }
  }
  // After a cancelled dialog or a finished distribution nobody else needs the entries, so they are
  // released here. On the tool path they are left for the tool to drop.
  if (!toolMadeCurrent) selection.Clear();
}

// ---- the tool ----

namespace {
const YDFC::ExtensionSupport::ToolDefinitionByIndex kTool{
    0, "AlignLeaderLinesTool", {1, 0, 0, 0, 0, 0, 0, 0}, kToolStrings, 3, 0, 0, 1, 900, kToolStrings, 1,
    kToolStrings, 2, kToolStrings, 16, 0, 0, "", "", ""};
}

// The collected entries hold counted references to the leader-line providers
// of other modules; kept past the tool, they would be released after such a
// module has gone (and crash there), so a set-down drops them.
void CToolAlignLeaderLines_EventSink::OnSetDown(bool, YDFC::ExtensionSupport::IToolModeBarInitProvider*) {
  if (!gHandingOver) GetLeaderLinesSelection().Clear();
}

int32_t CToolAlignLeaderLines_EventSink::OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider*) {
  return gSDK->GetDefaultToolStatus();
}

// The host draws the feedback once a point is down; the draw message answers
// what the host answered, or the point count while there is none.
void CToolAlignLeaderLines_EventSink::OnDraw(YDFC::ExtensionSupport::IToolDrawProvider*) {
  const int32_t points = gSDK->GetNumToolPoints();
  if (points < 1) {
    SetResult(points);
    return;
  }
  // With points down, an active planar reference selects the planar form of the feedback.
  SetResult(gSDK->GetActivePlanarRef() != 0 ? gSDK->DrawToolFeedbackPlanar() : gSDK->DrawToolFeedback());
}

CExtToolAlignLeaderLines::CExtToolAlignLeaderLines(CallBackBlock* block) : YDExtensionTool(block, kTool) {}

const TXString& CExtToolAlignLeaderLines::GetUniversalName() {
  fUniversalName = TXString("AlignLeaderLinesTool");
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* CExtToolAlignLeaderLines::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CToolAlignLeaderLines_EventSink(owner);
}

bool CToolAlignLeaderLines_EventSink::OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) {
  // The settings are read again at each set-up, so the tool works with what the dialog stored
  // last. The result of ReadSettings can be ignored because a missing format leaves fAligner at
  // its defaults.
  fSettings = OpenSettings();
  ReadSettings(fSettings, fAligner);
  if (!YDTool_EventSink::OnSetup(restore, provider)) return false;
  // Without a provider only the message is left out; the set-up still succeeds.
  if (provider) provider->SetToolMessage(Text(kToolModeStrings, 1));
  return true;
}

void CToolAlignLeaderLines_EventSink::OnComplete() {
  CLeaderLinesSelection& selection = GetLeaderLinesSelection();
  // The first two clicked points define the line. They are brought into the coordinates of the
  // collected objects below; with neither a plane nor a view matrix they are used as they are.
  YDPoint2D p0 = GetToolPoint2D(0, false), p1 = GetToolPoint2D(1, false);
  // The plane is tested first, so a selection on a plane does not also go through the view matrix.
  if (selection.IsOnPlane()) {
    // The objects lie on a working plane: the clicked points go onto it.
    auto onPlane = [&](int32_t index) {
      const YDFC::Math::YDPoint3D p = GetToolPoint3D(index, false);
      WorldPt out{1e100, 1e100};
      // The conversion starts from the 3D click, not from p0 and p1, because the 2D points do not
      // say where the click lies relative to the plane.
      gSDK->WorldToPlanarPoint(selection.GetPlaneRef(), WorldPt3{p.x, p.y, p.z}, out);
      return YDPoint2D(out.x, out.y);
    };
    p0 = onPlane(0);
    p1 = onPlane(1);
  } else if (selection.HasViewMatrix()) {
    p0 = selection.GetViewMatrix().TransformPoint2D(p0);
    p1 = selection.GetViewMatrix().TransformPoint2D(p1);
  }
  const YDLine2D line(p0, p1);
  double a = 0, b = 0, c = 0;
  line.GetLineEquation(a, b, c);
  // The line satisfies ax + by + c = 0. Through (0, 5) and (10, 5) the two equations differ by
  // 10a, so a must be 0. The test uses the converted points, so horizontal is meant in the plane
  // or view of the objects, not on the screen.
  if (YDFC::Math::MathUtils::IsNearlyEqual(a, 0.0, 1e-7)) {
    // A horizontal line: the same objects wait for another line.
    Alert(3, 4);
    // This path returns without clearing, since the next line is to apply to the same entries.
    // MakeToolCurrent below guards them against the set-down that selecting the tool may cause.
    selection.SelectAll(true);
    JD_Routine629(gHostCallBack);
    MakeToolCurrent();
    return;
  }
  gSDK->BeginUndoEvent(kUndoKind);
  // Uses the options loaded in OnSetup. The undo event around it lets all the moved objects be
  // undone in one step.
  fAligner.AlignToLine(selection, line);
  gSDK->EndUndoEvent();
  // Once aligned, the entries are dropped. The tool does not collect objects itself, so another
  // run starts from the menu command.
  selection.Clear();
}

}  // namespace AlignLeaderLines
