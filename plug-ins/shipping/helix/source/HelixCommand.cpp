// The "HelixMenu" command: the helix settings asked in a dialog that keeps
// them between runs, then every selected path-like object replaced by a
// helix wound along a curve copy of it, all in one undo event.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <tuple>
#include <utility>

#include "Helix.h"
#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "RecordObjects.h"
#include "TXResourceString.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ParametricCommand.h"

using namespace YDFC::ExtensionSupport;

namespace {

// Event drives the command with one HelixDialogEnvironment: it stores the first selected object as
// the path, and RunDialog passes the environment to HelixDialogHandler. The handler fills it from
// the saved settings, from the host's answers while the user types and from Confirm at OK.
// WriteDefaults then puts the values into the Helix format before Convert creates an object,
// because the new helixes receive no parameters of their own. Convert reports through a
// ConversionEnvironment, from which Event decides whether the undo event is kept or discarded.
const SMenuDefinition kMenuDefinition{1, 0, 12307, 1, 12307, 3, 12314, 0, 0, 0, " "};

constexpr int16_t kTexts = 12311;
constexpr int16_t kLayout = 12315;
constexpr int16_t kNurbsCurveNode = 111;
constexpr int32_t kSetUp = -12605;
const char* const kSettings = "Helix";

// Dialog items.
constexpr int32_t kTurnsRadio = 6, kTurnsEdit = 8, kPitchRadio = 9, kPitchEdit = 11, kStartRadiusEdit = 13,
                  kEndRadiusEdit = 15, kStartAngleEdit = 17, kReverseCheck = 18, kFlattenCheck = 19;
constexpr int16_t kNumberEdit = 1, kAngleEdit = 2, kDimensionEdit = 3;

TXString Text(int16_t index) { return TXIndexedResourceString(kTexts, index, 1); }

bool Setting(const char* key, TXString& value) { return gSDK->GetSavedSetting(TXString(kSettings), TXString(key), value); }
// Leaves the value untouched when nothing is saved under the key, which lets callers keep or
// replace what they had. Text that is no number reads as 0 and still counts as found.
bool SettingReal(const char* key, double& value) {
  TXString text;
  if (!Setting(key, text)) return false;
  value = std::atof(text.GetStdString().c_str());
  return true;
}
void SaveReal(const char* key, double value) {
  char text[64];
  // Six decimals are kept: 1.23456789 comes back as 1.234568 in the next run.
  std::snprintf(text, sizeof text, "%f", value);
  gSDK->SetSavedSetting(TXString(kSettings), TXString(key), TXString(text));
}
void SaveFlag(const char* key, bool value) {
  gSDK->SetSavedSetting(TXString(kSettings), TXString(key), TXString(value ? "1" : "0"));
}

// The turns and pitch of the environment's path: the host answers the one
// that is not given; a host that builds nothing leaves both as they were.
void ComputeTurnsAndPitch(HelixDialogEnvironment& env, bool pitchGiven, double startRadius, double endRadius,
                          double pitch, double turns) {
  HelixCurveRequest request;
  request.path = env.path;
  request.startRadius = startRadius;
  request.endRadius = endRadius;
  request.startAngle = 0;
  // Both pointers lead to this function's own copies of the arguments, so whatever the host writes
  // reaches the environment only after a curve has come back.
  request.pitch = &pitch;
  request.turns = &turns;
  request.pitchGiven = pitchGiven ? 1 : 0;
  request.reverse = 0;
  request.flatten = 1;
  if (KDObjectHandle curve = RequestHelixCurve(request)) {
    env.pitch = pitch;
    env.turns = turns;
    // The curve was wanted only for its figures; left alone it would stay in the drawing as a
    // stray object.
    JD_DeleteObject(gHostCallBack, curve, false);
  }
}

void LoadSettings(HelixDialogEnvironment& env) {
  CallBackBlock* cb = gHostCallBack;
  const int32_t d = env.dialog;
  TXString text;
  env.pitchMode = Setting("IsPitch", text) && std::atoi(text.GetStdString().c_str()) != 0;
  const bool havePitch = SettingReal("Pitch", env.pitch);
  const bool haveTurns = SettingReal("Turns", env.turns);
  // When the value of the active mode was never saved, both figures start from the dialog's fields
  // and the pitch is worked out from the turns, even in pitch mode. A saved value of the other
  // mode is overwritten here too.
  if ((!haveTurns && !env.pitchMode) || (!havePitch && env.pitchMode)) {
    JD_GetEditReal(cb, d, kPitchEdit, kDimensionEdit, &env.pitch);
    JD_GetEditReal(cb, d, kTurnsEdit, kNumberEdit, &env.turns);
    ComputeTurnsAndPitch(env, false, 25.4, 25.4, env.pitch, env.turns);
  }
  JD_SetEditReal(cb, d, kPitchEdit, kDimensionEdit, env.pitch);
  JD_SetEditReal(cb, d, kTurnsEdit, kNumberEdit, env.turns);
  struct RealSetting {
    const char* key;
    int32_t item;
    int16_t kind;
    double* value;
  };
  for (const RealSetting& s : {RealSetting{"StartRadius", kStartRadiusEdit, kDimensionEdit, &env.startRadius},
                               RealSetting{"EndRadius", kEndRadiusEdit, kDimensionEdit, &env.endRadius},
                               RealSetting{"StartAngle", kStartAngleEdit, kAngleEdit, &env.startAngle}}) {
    // A saved value goes to the field; without one the field's own value goes to the environment.
    // Either way the two agree before the user types.
    if (SettingReal(s.key, *s.value))
      JD_SetEditReal(cb, d, s.item, s.kind, *s.value);
    else
      JD_GetEditReal(cb, d, s.item, s.kind, s.value);
  }
  for (auto [key, item, flag] : {std::tuple{"Reverse", kReverseCheck, &env.reverse},
                                 std::tuple{"IsFlat", kFlattenCheck, &env.flatten}}) {
    // Only a saved non-zero flag switches the box on. A missing flag or a saved 0 takes the state
    // the control already has.
    if (Setting(key, text) && std::atoi(text.GetStdString().c_str()) != 0) {
      *flag = true;
      JD_SetBooleanItem(cb, d, item, true);
    } else {
      JD_GetBooleanItem(cb, d, item, flag);
    }
  }
}

// Exactly one of the two fields can be edited at a time; the other shows the figure the host
// derived from it.
void ShowMode(HelixDialogEnvironment& env) {
  CallBackBlock* cb = gHostCallBack;
  JD_EnableItem(cb, env.dialog, kPitchEdit, env.pitchMode);
  JD_EnableItem(cb, env.dialog, kTurnsEdit, !env.pitchMode);
}

// The OK press: each field checked in order; the first that fails keeps the
// dialog open on it.
int32_t Confirm(HelixDialogEnvironment& env) {
  CallBackBlock* cb = gHostCallBack;
  const int32_t d = env.dialog;
  double value = 0;
  // A radius of 0 is accepted, since a spiral may start on the axis. On refusal the field gets
  // back the last accepted value.
  if (!JD_GetEditReal(cb, d, kStartRadiusEdit, kDimensionEdit, &value) || value < 0) {
    JD_SetEditReal(cb, d, kStartRadiusEdit, kDimensionEdit, env.startRadius);
    return kStartRadiusEdit;
  }
  // Each value is stored and saved as soon as its field passes, so a later field that fails does
  // not take the earlier ones back.
  env.startRadius = value;
  SaveReal("StartRadius", value);
  // Relies on the start radius accepted just above: 0 and 20 pass, 0 and 0 are refused, the same
  // condition RecalculateHelix sets for the radii.
  if (!JD_GetEditReal(cb, d, kEndRadiusEdit, kDimensionEdit, &value) || value < 0 ||
      (value == 0 && env.startRadius == 0)) {
    JD_SetEditReal(cb, d, kEndRadiusEdit, kDimensionEdit, env.endRadius);
    return kEndRadiusEdit;
  }
  env.endRadius = value;
  SaveReal("EndRadius", value);
  if (!JD_GetEditReal(cb, d, kStartAngleEdit, kAngleEdit, &value)) return kStartAngleEdit;
  env.startAngle = value;
  SaveReal("StartAngle", value);
  // Only the field of the active mode is read. Its counterpart keeps the figure last loaded or
  // computed, and both are saved so that the next run finds a value in either mode.
  const int32_t given = env.pitchMode ? kPitchEdit : kTurnsEdit;
  if (!JD_GetEditReal(cb, d, given, env.pitchMode ? kDimensionEdit : kNumberEdit, &value) || !(value > 0))
    return given;
  (env.pitchMode ? env.pitch : env.turns) = value;
  SaveReal("Pitch", env.pitch);
  SaveReal("Turns", env.turns);
  // The boxes are read from the controls again, so what the dialog shows at OK decides over the
  // flags toggled in the handler.
  JD_GetBooleanItem(cb, d, kReverseCheck, &env.reverse);
  JD_GetBooleanItem(cb, d, kFlattenCheck, &env.flatten);
  SaveFlag("Reverse", env.reverse);
  SaveFlag("IsFlat", env.flatten);
  SaveFlag("IsPitch", env.pitchMode);
  return 1;
}

// The settings become the defaults of the type's new objects.
void WriteDefaults(KDObjectHandle format, const HelixDialogEnvironment& env) {
  // The stored words must be the keys of the object's choice table, because ReadHelixParams
  // compares the field with "Pitch".
  WriteFormatDefault(format, TXString("Use"), [&](TRecordItem& item) {
    const TXString use(env.pitchMode ? "Pitch" : "Turns");
    return item.GetFieldType() == kFieldText ? item.SetTextValue(use) : item.SetFormattedValue(use);
  });
  // The names have to match the object's parameter table. The angle is passed on as the dialog
  // gave it; RecalculateHelix turns it into radians.
  for (const auto& entry : {std::pair{"Pitch", env.pitch}, std::pair{"Turns", env.turns},
                            std::pair{"Start Radius", env.startRadius}, std::pair{"End Radius", env.endRadius},
                            std::pair{"Start Angle", env.startAngle}}) {
    const double value = entry.second;
    WriteFormatDefault(format, TXString(entry.first), [value](TRecordItem& item) { return item.SetValue(value); });
  }
  WriteFormatDefault(format, TXString("Reverse Direction"), [&](TRecordItem& item) { return item.SetValue(env.reverse); });
  WriteFormatDefault(format, TXString("Flatten"), [&](TRecordItem& item) { return item.SetValue(env.flatten); });
}

// True only for a dialog closed with OK. A layout that cannot be created or checked gives false,
// which Event handles like a cancel.
bool RunDialog(HelixDialogEnvironment& env) {
  CallBackBlock* cb = gHostCallBack;
  const int32_t dialog = JD_CreateLayoutFromResource(cb, kLayout);
  if (!dialog || !JD_CheckDialogLayout(cb, dialog)) return false;
  env.dialog = dialog;
  return gSDK->RunLayoutDialog(dialog, &HelixDialogHandler, &env, TXString(kSettings), true) == 1;
}

// The count takes in each object of an accepted type, even one that yields no curve, so 0 means
// that nothing selected was path-like.
struct ConversionEnvironment {
  int16_t handled = 0;
  bool success = true;
};

void Convert(KDObjectHandle h, CallBackBlock* cb, void* data) {
  auto& env = *static_cast<ConversionEnvironment*>(data);
  // After one failure the whole event is discarded, so the remaining objects are left alone.
  if (!env.success) return;
  const int16_t type = gSDK->GetObjectType(h);
  KDObjectHandle curve = nullptr;
  if (type == kNurbsCurveNode)
    curve = JD_DuplicateObject(cb, h);
  else if ((type >= 2 && type <= 6) || type == 13 || type == 21 || type == 25)
    // A NURBS curve made from the shape.
    curve = JD_ConvertToNurbsCurve(cb, h, true);
  else
    return;
  ++env.handled;
  if (!curve) return;
  // Recorded while the source still exists, so that undo can bring it back after the deletion
  // below.
  JD_RecordObjectBeforeDelete(cb, h);
  KDObjectHandle helix = gSDK->CreatePathObject(TXString("Helix"), curve, nullptr);
  if (!helix) return;
  // The path curve may itself be among the members, so only another NURBS curve proves that the
  // recalculation built the helix.
  bool found = false;
  for (KDObjectHandle m = JD_FirstMemberObject(cb, helix); m; m = JD_NextObject(cb, m))
    if (m != curve && gSDK->GetObjectType(m) == kNurbsCurveNode) {
      found = true;
      break;
    }
  // The source goes whether or not a helix was built; in the failing case Event's discard restores
  // it.
  JD_DeleteObject(cb, h, true);
  if (found)
    JD_MoveObject(cb, helix, 0, 0);
  else
    env.success = false;
}

}  // namespace

void HelixDialogHandler(int32_t dialog, int32_t* item, void*, void* environment) {
  auto& env = *static_cast<HelixDialogEnvironment*>(environment);
  CallBackBlock* cb = gHostCallBack;
  env.dialog = dialog;
  double value = 0;
  switch (*item) {
    // LoadSettings has to come first: the radio buttons and the enabled field follow the mode it
    // reads.
    case kSetUp:
      LoadSettings(env);
      JD_SetBooleanItem(cb, dialog, kPitchRadio, env.pitchMode);
      JD_SetBooleanItem(cb, dialog, kTurnsRadio, !env.pitchMode);
      ShowMode(env);
      JD_SelectEditText(cb, dialog, kTurnsEdit);
      break;
    case kTurnsRadio:
      env.pitchMode = false;
      ShowMode(env);
      JD_SelectEditText(cb, dialog, kTurnsEdit);
      break;
    case kPitchRadio:
      env.pitchMode = true;
      // Pitch mode and flatten exclude each other: a flattened helix is always calculated from its
      // turns, so choosing one drops the other.
      env.flatten = false;
      JD_SetBooleanItem(cb, dialog, kFlattenCheck, false);
      ShowMode(env);
      JD_SelectEditText(cb, dialog, kPitchEdit);
      break;
    // Clicking the box goes to turns mode in both directions, also when it is switched off.
    case kFlattenCheck:
      env.flatten = !env.flatten;
      env.pitchMode = false;
      JD_SetBooleanItem(cb, dialog, kPitchRadio, false);
      JD_SetBooleanItem(cb, dialog, kTurnsRadio, true);
      ShowMode(env);
      break;
    case kReverseCheck:
      env.reverse = !env.reverse;
      break;
    case kTurnsEdit:
      // Text that does not parse or is not above 0, as happens halfway through typing, leaves the
      // other field as it is.
      if (JD_GetEditReal(cb, dialog, kTurnsEdit, kNumberEdit, &value) && value > 0) {
        ComputeTurnsAndPitch(env, false, -1.0, 25.4, env.pitch, value);
        JD_SetEditReal(cb, dialog, kPitchEdit, kDimensionEdit, env.pitch);
      }
      break;
    case kPitchEdit:
      if (JD_GetEditReal(cb, dialog, kPitchEdit, kDimensionEdit, &value) && value > 0) {
        ComputeTurnsAndPitch(env, true, -1.0, 25.4, value, env.turns);
        JD_SetEditReal(cb, dialog, kTurnsEdit, kNumberEdit, env.turns);
      }
      break;
    case 1:
      // Putting the failed field's number in place of the OK item keeps the dialog from closing.
      // On success the item stays 1, the answer RunDialog waits for.
      if (const int32_t failed = Confirm(env); failed != 1) {
        *item = failed;
        JD_SelectEditText(cb, dialog, failed);
      }
      break;
    default:
      break;
  }
}

CHelixMenuCommand::CHelixMenuCommand(CallBackBlock* block) : YDExtensionMenu(block, kMenuDefinition) {}

const TXString& CHelixMenuCommand::GetUniversalName() {
  fUniversalName = TXString("HelixMenu");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CHelixMenuCommand::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CHelixMenuCommand_EventSink(owner);
}

int32_t CHelixMenuCommand_EventSink::Event(Yardlow::Extension::MenuMessage* message) {
  if (!message || message->fAction != 3) return 0;
  CallBackBlock* cb = gHostCallBack;
  const TXString undoName = Text(5);
  JD_EndPreviousUndoEvent(cb);
  JD_BeginUndoEvent(cb, 21);
  HelixDialogEnvironment env;
  // The dialog's turns and pitch are worked out along this object alone; with several selected,
  // each helix later computes its own from its own path.
  env.path = JD_FirstSelectedObject(cb);
  if (!env.path) {
    gSDK->AlertMessage(Text(2));
    JD_UndoAndDiscardEvent(cb);
    return 0;
  }
  KDObjectHandle format = gSDK->DefineCustomObject(TXString("Helix"), 0);
  if (!RunDialog(env)) {
    JD_EndUndoEvent(cb);
    return 0;
  }
  // Must come before the conversion, since CreatePathObject is given no record and the new objects
  // start from these defaults.
  WriteDefaults(format, env);
  JD_NameUndoEvent(cb, undoName);
  ConversionEnvironment conversion;
  JD_ForEachObject(cb, 0, &Convert, &conversion);
  // Three outcomes: nothing usable, all done, or a failure. If the second of three lines cannot be
  // wound, the count is 2, the third is skipped and the discard also takes back the first helix.
  if (conversion.handled == 0) {
    gSDK->AlertMessage(Text(3));
    JD_UndoAndDiscardEvent(cb);
  } else if (conversion.success) {
    JD_EndUndoEvent(cb);
  } else {
    gSDK->AlertMessage(Text(4));
    JD_UndoAndDiscardEvent(cb);
  }
  return 0;
}
