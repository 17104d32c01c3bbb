#include "datamark/extensions/ExtObjDatamark.h"

#include <utility>
#include "datamark/utilities/ProfileGroupChecker.h"

#include "datamark/ui/DlgDatamarkSettings.h"

#include "HostRoutines.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/extensions/DatamarkProviders.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/FeedbackDrawing.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/TagStyles.h"
#include "datamark/utilities/WallPlacement.h"
#include "datamark/ui/DlgChooseComponent.h"
#include "datamark/ui/DlgEditTagData.h"
#include "datamark/ui/TagDataRows.h"
#include "ydfc/objects/YDParametricObj.h"
#include "TXResourceString.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace Datamark {

using Data::CObjDatamark;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;
using namespace Yardlow::Extension;
using YDFC::ExtensionSupport::kParametricHandled;

CExtObjDatamark::CExtObjDatamark(CallBackBlock* block)
    : YDExtensionParametric(block, Data::DatamarkDefinition(), Data::DatamarkParams(), Data::DatamarkChoices()),
      fName(Data::kDatamarkName) {}

IParametricEventSink* CExtObjDatamark::CreateEventSink(IYDUnknown* owner) { return new CObjDatamark_EventSink(owner); }

void CExtObjDatamark::CreateProvider() {
  const YDIID& iid = GetRequestedProviderID();
  IEventSink* provider = CreateDatamarkProvider(iid, this);
  if (provider) SetProducedProvider(provider);
}

bool NearlyEqual(double a, double b) {
  const double e = 1e-13;
  double aa = a < 0 ? -a : a, ab = b < 0 ? -b : b;
  double d = a - b < 0 ? b - a : a - b;
  if (aa <= e || ab <= e) return d <= e;
  return d <= e * (aa > ab ? aa : ab);
}

bool ShoulderLeft(const TXString& position, double leaderEndX, double originX) {
  if (position == "Left") return true;
  if (position == "Auto") return Greater(leaderEndX, originX);
  return false;
}

bool ShoulderLeft(KDObjectHandle tag, const TXString& position, const YDPoint3D& leaderEnd, const YDPoint3D& origin) {
  return ShoulderLeft(position, Utilities::ConvertObjectPlanePoint(tag, leaderEnd, false).x,
                      Utilities::ConvertObjectPlanePoint(tag, origin, false).x);
}

// ---------------------------------------------------------------------------
// Handlers.

int32_t CObjDatamark_EventSink::OnRecalculate() { return Regenerate(GetCurrentObject()); }

int32_t CObjDatamark_EventSink::OnInitProperties(int32_t type) {
  YDParametric_EventSink::OnInitProperties(type);
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IExtendedProps, &out) != 0 || !out) return 0;
  auto* props = static_cast<IExtendedProps*>(out);
  for (int16_t p : {49, 2, 70, 7, 44, 65, 47, 21, 13}) props->SetObjectTypeProperty(type, p, true);
  props->SetObjectTypePropertyChar(type, 46, 39);
  props->SetObjectTypePropertyChar(type, 3, 1);
  props->SetObjectTypePropertyChar(type, 1, 3);
  for (int16_t p : {72, 23, 84}) props->SetObjectTypeProperty(type, p, true);
  props->Release();
  return 0;
}

int32_t CObjDatamark_EventSink::OnSpecialEditDefault() {
  // EditDatamark, also known as EditTag.
  return EditDatamark(GetCurrentObject(), GetSpecialEditID() == 0) ? 0 : -5;
}

bool EditDatamarkData(KDObjectHandle tag) {
  // The dialog opens only for a tag with data to edit: the checker's
  // HasEditableField, also known as HasEditableData. The dialog, for its
  // part, expects its caller to test for shown fields; the gate
  // is this operation's, and its own rule asks for editable data, so a tag
  // whose fields are all read-only gets the alert.
  if (!Utilities::CProfileGroupChecker(tag).HasEditableField()) {
    gSDK->ShowAlert(TXString(TXModuleStringResource(Data::kObjectStrings, "EmptyEditTagDataAlert", 1)), TXString(), false,
                    TXString(), TXString(), TXString());
    return false;
  }
  UI::CDlgEditTagData dialog(tag);
  return dialog.RunDialogLayout(TXString("EditTagData")) == 1;
}

namespace {

constexpr int16_t kKeepViewVariable = 94;
constexpr uint32_t kKeepViewMark = 0x75766474;  // 'uvdt'

// The remembered choice of what an edit opens: 0 ask, 1 data, 2 layout.
int16_t SavedEditChoice() {
  TXString text;
  if (!gSDK->GetSavedSetting(TXString("DatamarkDB"), TXString("EditDialog"), text)) return 0;
  return int16_t(text.atoi());
}

bool EditData(KDObjectHandle tag, bool insideUndo, bool resetAfter) {
  if (!insideUndo) {
    gSDK->EndPreviousUndoEvent();
    gSDK->BeginUndoEvent(21);
  }
  gSDK->RecordObjectBeforeChange(tag);
  if (!EditDatamarkData(tag)) {
    if (!insideUndo) gSDK->UndoAndDiscardEvent();
    return false;
  }
  if (resetAfter) gSDK->ResetObject(tag);
  if (!insideUndo) gSDK->EndUndoEvent();
  return true;
}

bool EditLayout(KDObjectHandle tag, bool deferGroupEdit, bool* outEnterGroup, int* outResult) {
  if (Utilities::IsDatamarkLayoutEditable(tag)) {
    if (deferGroupEdit) {
      if (outEnterGroup) *outEnterGroup = true;
    } else {
      EditTagLayout(tag);
    }
    if (outResult) *outResult = 2;
    return true;
  }
  // The style owns the layout: the user is told, and the style's layout
  // opens instead.
  KDObjectHandle style = YDFC::YDObjects::YDParametricObj(tag).GetPluginStyle();
  if (!style) return false;
  gSDK->ShowAlert(TXString(TXModuleStringResource(Data::kObjectStrings, "CannotEditLayoutAlert", 1)),
                  TXString(TXModuleStringResource(Data::kObjectStrings, "CannotEditLayoutAdvice", 1)), false,
                  TXString("EditDatamarkAlerts"), TXString("DatamarkEditStyleLayout"), TXString());
  KDObjectHandle styleTag = gSDK->GetFirstMemberObject(style);
  KDObjectHandle group = styleTag ? gSDK->GetCustomObjectProfileGroup(styleTag) : nullptr;
  // RemoveProfileGroupMarker, also known as PrepareLayoutEditing.
  Utilities::RemoveProfileGroupMarker(group);
  bool keepView = false;
  if (styleTag && gSDK->GetHostVariable(kKeepViewVariable, &keepView) && keepView) {
    keepView = false;
    gSDK->SetHostVariable(kKeepViewVariable, &keepView);
    const char mark = '1';
    gSDK->PrepareTaggedData(styleTag, kKeepViewMark, 1, 1, 1);
    gSDK->SetTaggedDataValue(styleTag, kKeepViewMark, 1, 1, 0, &mark);
  }
  if (group) gSDK->EnterGroup(group);
  gSDK->DeselectAllObjects();
  if (deferGroupEdit) {
    if (outEnterGroup) *outEnterGroup = true;
  } else {
    // FitViewToGroup, also known as FinishLayoutEditing.
    Utilities::FitViewToGroup(group);
  }
  return true;
}

}  // namespace

bool EditDatamark(KDObjectHandle tag, bool forceChoose, bool insideUndo, bool resetAfter, bool deferGroupEdit,
                  bool* outEnterGroup, int* outResult) {
  if (outResult) *outResult = 0;
  auto editData = [&]() { return EditData(tag, insideUndo, resetAfter); };
  const int16_t choice = SavedEditChoice();
  UI::CDlgChooseComponent dialog(choice);
  if (choice == 0 || forceChoose) {
    if (dialog.RunDialogLayout(TXString("ChooseTagComponent")) != 1) return true;
    char text[16];
    std::snprintf(text, sizeof text, "%d", dialog.GetEditChoice());
    gSDK->SetSavedSetting(TXString("DatamarkDB"), TXString("EditDialog"), TXString(text));
    return dialog.IsTagDataSelected() ? editData() : EditLayout(tag, deferGroupEdit, outEnterGroup, outResult);
  }
  if (choice == 1) return editData();
  if (choice == 2) return EditLayout(tag, deferGroupEdit, outEnterGroup, outResult);
  return true;
}

bool EditDatamark(KDObjectHandle tag, bool askAgain) {
  return EditDatamark(tag, askAgain, false, true, false, nullptr, nullptr);
}


void EditTagLayout(KDObjectHandle tag) {
  KDObjectHandle profile = gSDK->GetCustomObjectProfileGroup(tag);
  // RemoveProfileGroupMarker, also known as PrepareLayoutEditing.
  Utilities::RemoveProfileGroupMarker(profile);
  if (profile) gSDK->EnterGroup(profile);
  gSDK->DeselectAllObjects();
  // FitViewToGroup, also known as FinishLayoutEditing.
  Utilities::FitViewToGroup(profile);
}

void CObjDatamark_EventSink::OnContextMenu45(void* menu) {
  fCommands.clear();
  KDObjectHandle tag = GetCurrentObject();
  int32_t index = 0;
  // The checker's HasEditableField is the question its callers also know
  // as HasEditableData: a layout text that can be edited for the tagged
  // object (its component where the tag names one).
  if (Utilities::CProfileGroupChecker(tag).HasEditableField()) {
    gSDK->AddContextMenuItem(menu, TXString(TXModuleStringResource(Data::kObjectStrings, "EditTagData", 1)), TXString("EditTagData"));
    fCommands[index++] = 0;
  }
  // IsDatamarkLayoutEditable, also known as CanEditTagLayout.
  if (Utilities::IsDatamarkLayoutEditable(tag)) {
    gSDK->AddContextMenuItem(menu, TXString(TXModuleStringResource(Data::kObjectStrings, "EditTagLayout", 1)), TXString("EditTagLayout"));
    fCommands[index++] = 1;
  }
}

void CObjDatamark_EventSink::OnContextMenu46(ObjectContextMenuEvent* message) {
  const int32_t item = message ? int32_t(message->fReserved) : 0;
  auto it = fCommands.find(item);
  const int32_t command = it == fCommands.end() ? 0 : it->second;
  KDObjectHandle tag = GetCurrentObject();
  if (command == 1) {
    gSDK->BeginUndoEvent(21);
    EditTagLayout(tag);
    gSDK->EndUndoEvent();
    return;
  }
  // Editing the data: a cancelled dialog leaves no trace. Any event still
  // open is closed first. EditDatamarkData, also known as EditTagData.
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(21);
  if (!EditDatamarkData(tag)) {
    gSDK->UndoAndDiscardEvent();
    return;
  }
  YDFC::YDObjects::YDObject::ResetObject(tag);
  gSDK->EndUndoEvent();
}

// Mirroring (the command carries the host's transform matrix): a tag with a
// leader stays unmirrored and only turns, by 0 or 180 degrees, so its texts
// keep reading; the host mirrors every other tag itself.
int32_t CObjDatamark_EventSink::OnObjectCommand(int64_t command) {
  KDObjectHandle h = GetCurrentObject();
  CObjDatamark tag(h);
  tag.SetParamBool("__Was Rotated From OIP", false);
  const auto* transform = reinterpret_cast<const TransformMatrix*>(command);
  if (!transform) return -2;
  const YDTransformMatrix mirror(*transform);
  if (!mirror.IsSingularOrMirrored() || !tag.GetParamBool("Use Leader")) return -2;
  const YDTransformMatrix before = Data::MatrixOf(h);
  const YDTransformMatrix combined = before * mirror;
  // Sides and angles are those of the tag's working plane.
  const YDTransformMatrix plane = Utilities::GetObjectPlaneMatrix(h), toPlane = plane.GetInverse();
  const YDTransformMatrix beforeInPlane = before * toPlane, combinedInPlane = combined * toPlane;
  double flip = 0;
  if (tag.GetParamString("Horizontal Position") == "Auto" && !tag.GetAssociatedObject(nullptr, false, false)) {
    // Does the leader end change sides of the origin?
    const YDPoint3D end(tag.GetParamReal("__LeaderEndX"), tag.GetParamReal("__LeaderEndY"), 0);
    const YDPoint3D endBefore = beforeInPlane.TransformPoint(end), endAfter = combinedInPlane.TransformPoint(end);
    const bool rightBefore = endBefore.x > beforeInPlane.GetOffset().x,
               rightAfter = endAfter.x > combinedInPlane.GetOffset().x;
    flip = rightBefore == rightAfter ? 0 : 180;
  }
  const YDPoint3D u = combinedInPlane.GetUVector();
  const double angle = std::atan2(u.y, u.x) * 180 / 3.14159265358979323846;
  YDTransformMatrix turnedInPlane;
  turnedInPlane.SetRotationAboutAxis(flip - angle, YDPoint3D(0, 0, 1));
  turnedInPlane.SetOffset(combinedInPlane.GetOffset());
  const YDTransformMatrix turned = turnedInPlane * plane;
  Data::SetMatrixOf(h, turned);
  // RemapLeaderEnd, also known as CObjDatamark::CarryLeaderEnd.
  if (!tag.GetAssociatedObject(nullptr, false, false)) Utilities::RemapLeaderEnd(h, combined, turned);
  return 0;
}

bool EditDatamarkSettings(KDObjectHandle tag, const TXString& mode) { return UI::RunSettingsDialog(tag, mode); }

namespace {

KDObjectHandle StyleOfMessage(int64_t value) {
  KDObjectHandle h = reinterpret_cast<KDObjectHandle>(value);
  return Utilities::IsDatamarkStyle(h) ? h : nullptr;
}

}  // namespace

int32_t CObjDatamark_EventSink::OnEditStyle(int64_t value) {
  KDObjectHandle style = StyleOfMessage(value);
  if (!style) return -1;
  KDObjectHandle tag = GetCurrentObject();
  if (!EditDatamarkSettings(tag, TXString("DatamarkStyle"))) return -5;
  YDFC::YDObjects::YDObject::ResetObject(tag);
  Utilities::UpdateTagsOfStyle(tag, style);
  return 0;
}

int32_t CObjDatamark_EventSink::OnValidateReplaceStyle(int64_t value) {
  // GetStyleFolder, also known as GetTagStyleFolder.
  KDObjectHandle folder = Utilities::GetStyleFolder();
  KDObjectHandle style = StyleOfMessage(value);
  if (!style || !folder || !gSDK || gSDK->GetObjectType(folder) != 92) return -1;
  // MoveStyleToFolder, also known as MoveStyleIntoFolder.
  Utilities::MoveStyleToFolder(style, folder);
  Data::CTagData requirements;
  Data::CollectFieldRequirements(style, requirements);
  KDObjectHandle tag = GetCurrentObject();
  KDObjectHandle tagged = CObjDatamark(tag).GetAssociatedObject(nullptr, false, false);
  bool compatible = Data::CAssociatedObj(tagged).IsValidIncludingTag(requirements, tag, true, true);
  if (!tagged) compatible = compatible && !requirements.HasConflicts();
  if (compatible) return -3;
  auto text = [](const char* key) { return TXString(TXModuleStringResource(Data::kToolStrings, key, 1)); };
  const int16_t answer = gSDK->AlertQuestionWithMemory(
      text("ToolMode_IncompatibleDatamarkAlert"), text("ToolMode_IncompatibleDatamarkAdvice"), false,
      text("ToolMode_IncompatibleDatamarkBtnContinue"), TXString(), TXString(), TXString(),
      TXString("AlwaysDoSelectedAction"), TXString("IncompatibleDatamark"),
      text("ToolMode_IncompatibleDatamarkDoNotShowAgain"), 0);
  return answer == 1 ? 0 : -5;
}

int32_t CObjDatamark_EventSink::OnEvent69(Yardlow::Extension::ParametricMessage* message) {
  if (!dynamic_cast<Yardlow::Extension::ParametricDragMessage*>(message)) return 0;
  if (!message->fObject || !gSDK || JD_GetSelectionCount(gHostCallBack) != 1) return 0;
  KDObjectHandle tag = message->fObject;
  CObjDatamark d(tag);
  YDPoint3D reference;
  KDObjectHandle tagged = d.GetAssociatedObject(&reference, false, false);
  if (!d.GetParamBool("Use Leader") || !tagged) return 0;
  WorldPt3 start{1e100, 1e100, 1e100}, current{1e100, 1e100, 1e100};
  gSDK->GetClickedPoint3D(0, start);
  gSDK->GetCurrentPoint3D(current);
  const YDPoint3D V = YDPoint3D(current) - YDPoint3D(start);
  const YDTransformMatrix m = Data::MatrixOf(tag);
  YDTransformMatrix moved = m;
  moved.SetOffset(m.GetOffset() + V);
  YDPoint3D end;
  // GetTagReferencePoint, also known as GetLeaderEndPoint.
  Utilities::GetTagReferencePoint(end, d, tagged, reference);
  const YDPoint3D origin = m.GetOffset(), newOrigin = moved.GetOffset();
  const YDFC::YDObjects::YDObjectAttr attributes(tag);
  // DrawFeedbackLine, also known as DrawLeaderFeedback.
  Utilities::DrawFeedbackLine(tag, newOrigin, end, attributes);
  const double L = d.GetParamReal("Shoulder Length") * Data::GetTagDrawingScale(tag);
  const TXString side = d.GetParamString("Horizontal Position");
  const bool leftBefore = ShoulderLeft(tag, side, end, origin), leftNow = ShoulderLeft(tag, side, end, newOrigin);
  // The shoulder's feedback is drawn as the leader's: DrawFeedbackLine,
  // also known as DrawLeaderFeedback.
  if (!IsZero(L))
    Utilities::DrawFeedbackLine(tag, newOrigin, moved.TransformPoint(YDPoint3D(leftNow ? -L : L, 0, 0)), attributes);
  // DrawTagLayoutFeedback, also known as DrawBodyFeedback.
  Utilities::DrawTagLayoutFeedback(tag, m, leftBefore == leftNow ? 1 : -1, V, false);
  return -8;
}

int32_t CObjDatamark_EventSink::OnStyleEvent63(int64_t value) {
  KDObjectHandle style = StyleOfMessage(value);
  if (!style) return -1;
  // Handled for every tag style: a style whose settings cannot be loaded
  // is left as it is (saving settings never loaded would drop its own).
  Utilities::MakeHiddenParametersPerInstance(style);
  return 0;
}

int32_t CObjDatamark_EventSink::OnStyleEvent64(int64_t value) {
  KDObjectHandle style = StyleOfMessage(value);
  if (!style) return -1;
  // ApplyStyleProfileGroup, also known as ApplyStyleToTag.
  return Utilities::ApplyStyleProfileGroup(GetCurrentObject(), style) ? 0 : -1;
}

bool CObjDatamark_EventSink::GetStyleFolder(TXString& folder) {
  folder = TXString(TXModuleStringResource(Data::kObjectStrings, "StyleFolderName", 1));
  return true;
}

}  // namespace Datamark
