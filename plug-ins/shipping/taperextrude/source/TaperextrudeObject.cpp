// The tapered extrusion object: its tables, its parameters, the regeneration
// that has the host taper every profile, the default-values dialog and the
// answer to the host's scale command.
#include <new>

#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "ParametricEditMessages.h"
#include "TaperEditing.h"
#include "Taperextrude.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ParametricCommand.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

using namespace YDFC::ExtensionSupport;

namespace {

const SParametricDefinition kDefinition{11009, 1, 30, false, false, true, true, false, false};

// OnRecalculate and OnScale reach the values by the names "Angle" and "Height", and so do the read
// and write functions below. Renaming a row here therefore means changing every one of those
// strings too.
const SParamDefinition kParams[] = {
    {TXString("Angle"), 11010, 1, TXString("5"), TXString("5"), 20, 0},
    {TXString("Height"), 11010, 2, TXString("1\""), TXString("1\""), 7, 0},
    {TXString(), 0, 0, TXString(), TXString(), 0, 0},
};

constexpr int16_t kFormatNode = 47, kRecordNode = 48;
constexpr int16_t kLayout = 129;
constexpr int32_t kSetUp = -12605;
// Item numbers of the two edit fields in layout kLayout. The handler fills and reads the fields
// through them, so they must agree with the resource.
constexpr int32_t kHeightText = 8, kAngleText = 9;

// The drawn shapes and 3D polygons whose refused taper fails the
// regeneration; other members (texts, curves) are skipped.
bool MustTaper(int16_t type) { return (type >= 2 && type <= 6) || type == 13 || type == 21 || type == 25; }

}  // namespace

// A null or unbound object gives 0 for both values, which a caller cannot tell from a stored 0.
TaperParams ReadTaperParams(KDObjectHandle object) {
  TaperParams params;
  YDFC::YDObjects::YDParametricObj p(object);
  if (!object || !p.IsBound()) return params;
  params.angle = p.GetParamReal(TXString("Angle"));
  params.height = p.GetParamReal(TXString("Height"));
  return params;
}

// Both values are written each time, so a caller changing only one should start from what
// ReadTaperParams returned. A null or unbound object is left alone.
void WriteTaperParams(KDObjectHandle object, const TaperParams& params) {
  YDFC::YDObjects::YDParametricObj p(object);
  if (!object || !p.IsBound()) return;
  p.SetParamReal(TXString("Angle"), params.angle);
  p.SetParamReal(TXString("Height"), params.height);
}

// The lambdas fill params in place; a value whose lambda is not run keeps the 0 it was initialised
// with.
TaperParams ReadTaperDefaults(KDObjectHandle format) {
  TaperParams params;
  ReadFormatDefault(format, TXString("Angle"), [&](TRecordItem& item) { item.GetValue(params.angle); });
  ReadFormatDefault(format, TXString("Height"), [&](TRecordItem& item) { item.GetValue(params.height); });
  return params;
}

// The two writes are independent and their results are not checked, so one default can change
// without the other.
void WriteTaperDefaults(KDObjectHandle format, const TaperParams& params) {
  WriteFormatDefault(format, TXString("Angle"), [&](TRecordItem& item) { return item.SetValue(params.angle); });
  WriteFormatDefault(format, TXString("Height"), [&](TRecordItem& item) { return item.SetValue(params.height); });
}

// The numbers live in the environment and the texts only in the dialog: set-up turns numbers into
// text, item 1 turns text back into numbers. Other items change nothing, so leaving by one of them
// keeps the environment as it was.
void TaperDialogHandler(int32_t dialog, int32_t* item, void*, void* environment) {
  auto& env = *static_cast<TaperDialogEnvironment*>(environment);
  CallBackBlock* cb = gHostCallBack;
  if (*item == kSetUp) {
    TXString height, angle;
    JD_NumberToDimensionText(cb, env.height, height);
    JD_NumberToAngleText(cb, env.angle, angle);
    JD_SetItemText(cb, dialog, kHeightText, height);
    JD_SetItemText(cb, dialog, kAngleText, angle);
    JD_SelectEditText(cb, dialog, kHeightText);
  } else if (*item == 1) {
    TXString heightText, angleText;
    JD_GetItemText(cb, dialog, kHeightText, heightText);
    JD_GetItemText(cb, dialog, kAngleText, angleText);
    // Parsed into locals because the second conversion can fail after the first succeeded. With a
    // readable height of 2 and an unreadable angle, env keeps its old height as well as its old
    // angle.
    double height = 0, angle = 0;
    // Both or neither: an unparsable entry keeps the stored values.
    if (JD_DimensionTextToNumber(cb, heightText, &height) && JD_AngleTextToNumber(cb, angleText, &angle)) {
      env.height = height;
      env.angle = angle;
    }
  }
}

CTaperextrude::CTaperextrude(CallBackBlock* block) : YDExtensionParametric(block, kDefinition, kParams, nullptr) {}

const TXString& CTaperextrude::GetUniversalName() {
  fUniversalName = TXString("Taperextrude");
  return fUniversalName;
}

Yardlow::Extension::IParametricEventSink* CTaperextrude::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CTaperextrude_EventSink(owner);
}

// Covers a sink destroyed while editing is still under way. The locked values go first because
// their pointers are stored inside the state block.
CTaperextrude_EventSink::~CTaperextrude_EventSink() {
  if (!fEditState) return;
  auto* state = static_cast<STaperEditState*>(fEditState);
  if (state->lockedHeight) JD_FreeMemory(gHostCallBack, state->lockedHeight);
  if (state->lockedAngle) JD_FreeMemory(gHostCallBack, state->lockedAngle);
  JD_FreeMemory(gHostCallBack, fEditState);
}

int32_t CTaperextrude_EventSink::Event(Yardlow::Extension::ParametricMessage* message) {
  if (!message) return 0;
  switch (message->fAction) {
    case kParametricRecalculate:
      return OnRecalculate(message->fObject);
    case kParametricPreferences:
      return OnPreferences(message);
    case kParametricInitXProperties:
      if (auto* init = dynamic_cast<Yardlow::Extension::ParametricInitXPropsMessage*>(message))
        return OnInitProperties(init->fID);
      return 0;
    case kParametricObjectCommand:
      return OnScale(message);
    case Yardlow::Extension::kParametricEditStart:
    case Yardlow::Extension::kParametricEditEnd:
    case Yardlow::Extension::kParametricEditTake:
    case Yardlow::Extension::kParametricEditDrag:
    case Yardlow::Extension::kParametricEditDrop:
    case Yardlow::Extension::kParametricEditBar:
    case Yardlow::Extension::kParametricEditBarHide:
    case Yardlow::Extension::kParametricEditBarShow: {
      // TaperEditEvent takes the pointer by reference and may create or end the state, so the
      // result must be copied back. Otherwise a new state would be lost, or the destructor would
      // free one already gone.
      auto* state = static_cast<STaperEditState*>(fEditState);
      TaperEditEvent(message, state);
      fEditState = state;
      return 0;
    }
    default:
      return 0;
  }
}

// Only the first two properties are required; if either is refused the result is -2. The results
// of the last two are ignored.
int32_t CTaperextrude_EventSink::OnInitProperties(int32_t objectType) {
  CallBackBlock* cb = gHostCallBack;
  if (!JD_SetObjectTypePropertyChar(cb, objectType, 1, 1)) return -2;
  if (!JD_SetObjectTypeProperty(cb, objectType, 5, true)) return -2;
  JD_SetObjectTypeProperty(cb, objectType, 13, true);
  JD_SetObjectTypeProperty(cb, objectType, 7, true);
  return 0;
}

// Solids are gathered in a scratch group first, so the object receives geometry only once no
// required profile has failed. If the second of three required profiles is refused, the first
// one's solid is dropped with the scratch group and the object gets nothing.
int32_t CTaperextrude_EventSink::OnRecalculate(KDObjectHandle object) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle profiles = JD_GetCustomObjectProfileGroup(cb, object);
  const TaperParams params = ReadTaperParams(object);
  if (!profiles) return -2;
  KDObjectHandle scratch = JD_CreateGroup(cb);
  bool built = false;
  for (KDObjectHandle member = JD_FirstMemberObject(cb, profiles); member; member = JD_NextObject(cb, member)) {
    const int16_t type = gSDK->GetObjectType(member);
    if (type == 0) break;
    // A screen-plane member is never offered to the host; it counts as refused, and MustTaper then
    // decides between skipping it and failing.
    KDObjectHandle solid =
        gSDK->IsScreenPlaneObject(member) ? nullptr : JD_CreateTaperSolid(cb, member, params.angle, params.height);
    if (!solid) {
      if (!MustTaper(type)) continue;
      JD_DeleteObject(cb, scratch, false);
      return -2;
    }
    // Follows the links from the returned handle, so a result of several linked objects is copied
    // too.
    for (KDObjectHandle s = solid; s; s = JD_NextObject(cb, s))
      if (KDObjectHandle copy = JD_DuplicateObject(cb, s)) JD_AddObjectToContainer(cb, copy, scratch);
    JD_DeleteObject(cb, solid, false);
    built = true;
  }
  // Members are duplicated, not moved, so the chain being walked stays intact.
  for (KDObjectHandle m = JD_FirstMemberObject(cb, scratch); m; m = JD_NextObject(cb, m)) {
    if (gSDK->GetObjectType(m) == 0) break;
    if (KDObjectHandle copy = JD_DuplicateObject(cb, m)) JD_AddObjectToContainer(cb, copy, object);
  }
  JD_DeleteObject(cb, scratch, false);
  // A group whose members were all skipped, or an empty one, also ends in -2.
  return built ? 0 : -2;
}

// Returns 0 once the dialog is confirmed, and -5 when the layout cannot be made or the dialog ends
// with anything but 1.
int32_t CTaperextrude_EventSink::OnPreferences(Yardlow::Extension::ParametricMessage* message) {
  CallBackBlock* cb = gHostCallBack;
  // Without an object the message carries the type's record format.
  KDObjectHandle format = nullptr;
  if (dynamic_cast<Yardlow::Extension::ParametricPreferencesMessage*>(message) && message->fObject &&
      gSDK->GetObjectType(message->fObject) == kFormatNode)
    format = message->fObject;
  // The type's default values are those of the record attached to its
  // format; without one the dialog starts at 0 and stores nothing.
  KDObjectHandle record = format ? JD_FindAuxObject(cb, format, kRecordNode) : nullptr;
  TaperDialogEnvironment env;
  if (record) {
    const TaperParams defaults = ReadTaperDefaults(format);
    env.angle = defaults.angle;
    env.height = defaults.height;
  }
  const int32_t dialog = JD_CreateLayoutFromResource(cb, kLayout);
  if (!dialog || !JD_CheckDialogLayout(cb, dialog)) return -5;
  env.dialog = dialog;
  if (gSDK->RunLayoutDialog(dialog, &TaperDialogHandler, &env, TXString("CreateExtrude_Tapered"), true) != 1)
    return -5;
  // The record only shows that there is somewhere to store; the write itself goes through the
  // format.
  if (record) WriteTaperDefaults(format, TaperParams{env.angle, env.height});
  return 0;
}

// Scaling multiplies the height and leaves the angle: height 10 and angle 5 with factor 2 become
// 20 and 5. Returns 1 when it has handled the command, 0 when it declines.
int32_t CTaperextrude_EventSink::OnScale(Yardlow::Extension::ParametricMessage* message) {
  auto* command = dynamic_cast<Yardlow::Extension::ObjectCommand*>(message);
  if (!command || !command->fObject || command->fCommandType != 0 || !command->fCommand) return 0;
  // fCommand is read as a pointer to a double only after the checks above have established command
  // type 0 and a non-null pointer.
  const double factor = *reinterpret_cast<const double*>(command->fCommand);
  YDFC::YDObjects::YDParametricObj p(command->fObject);
  // A factor of 0 would reduce the height to 0 for good, as no later factor could restore it.
  if (factor == 0 || !p.IsBound()) return 0;
  TaperParams params = ReadTaperParams(command->fObject);
  params.height *= factor;
  // Written through a record handler on the object's own handle, which the
  // host takes for the object's parametric record.
  TRecordHandler handler(command->fObject);
  const auto write = [&handler](const char* name, double value) {
    const int16_t field = handler.GetFieldIndex(TXString(name));
    TRecordItem item(handler.GetFieldType(field), false, false);
    if (field > 0 && handler.GetFieldValue(field, item, false) && item.SetValue(value))
      handler.SetFieldValue(field, item, false);
  };
  write("Angle", params.angle);
  write("Height", params.height);
  return 1;
}
