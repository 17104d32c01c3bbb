// The helix object: its tables, its parameters and the recalculation that
// has the host wind the curve along the path.
#include <new>

#include "Helix.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

using namespace YDFC::ExtensionSupport;

namespace {

// Recalculation runs from the event sink through RecalculateHelix, which reads the parameters, has
// the host build the curve by RequestHelixCurve and writes the completed turns and pitch back into
// the object. RequestHelixCurve also serves the command's dialog, which needs only the figures.
// The tables give the parameter names and positions that the reading code and the command's
// defaults depend on.
const SParametricDefinition kDefinition{12304, 1, 40, false, false, false, false, false, false};

// The order is fixed by use: kTurnsField and kPitchField are positions in this table counted from
// 1. The names are the keys for reading and writing, and the last row closes the list.
const SParamDefinition kParams[] = {
    {TXString("Use"), 12305, 1, TXString("Turns"), TXString("Turns"), 8, 128},
    {TXString("Turns"), 12305, 2, TXString("10.0"), TXString("10.0"), 3, 0},
    {TXString("Pitch"), 12305, 3, TXString("1.0\""), TXString("1.0\""), 7, 0},
    {TXString("Start Radius"), 12305, 4, TXString("1.0"), TXString("1.0"), 7, 0},
    {TXString("End Radius"), 12305, 5, TXString("1.0"), TXString("1.0"), 7, 0},
    {TXString("Start Angle"), 12305, 6, TXString("0.0"), TXString("0.0"), 3, 0},
    {TXString("Reverse Direction"), 12305, 7, TXString("false"), TXString("false"), 2, 0},
    {TXString("Flatten"), 12305, 8, TXString("false"), TXString("false"), 2, 0},
    {TXString(), 0, 0, TXString(), TXString(), 0, 0},
};

// The 128 ties these rows to the "Use" parameter. The first text of a row is the stored value that
// the code compares, so it must stay as it is.
const SChoiceDefinition kChoices[] = {
    {128, TXString("Turns"), 12306, 1},
    {128, TXString("Pitch"), 12306, 2},
    {0, TXString(), 0, 0},
};

constexpr int16_t kTurnsField = 2;
constexpr int16_t kPitchField = 3;
// The host's value of pi in its degrees-to-radians step: 3.1415926, not the
// full value. The angle is multiplied first and divided by 180 after, so 180
// degrees give exactly that value.
constexpr double kHostPi = 3.1415926;

}  // namespace

// Answers null both when the host refuses the request and when it builds nothing. A curve that
// comes back is the caller's to delete, as both callers do.
KDObjectHandle RequestHelixCurve(HelixCurveRequest& request) {
  request.result = nullptr;
  void* holder = &request;
  if (!JD_HostRequest(gHostCallBack, kRequestHelixCurve, &request, &holder)) return nullptr;
  return request.result;
}

// Besides reading, this sets which of turns and pitch the object shows, so each recalculation
// refreshes the palette's fields.
bool ReadHelixParams(KDObjectHandle object, HelixParams& params) {
  YDFC::YDObjects::YDParametricObj p(object);
  if (!object || !p.IsBound()) return false;
  CallBackBlock* cb = gHostCallBack;
  params.pitchMode = p.GetParamString(TXString("Use")) == TXString("Pitch");  // case ignored
  params.pitch = p.GetParamReal(TXString("Pitch"));
  params.turns = p.GetParamReal(TXString("Turns"));
  JD_SetParameterVisibility(cb, object, kPitchField, params.pitchMode);
  JD_SetParameterVisibility(cb, object, kTurnsField, !params.pitchMode);
  params.startAngle = p.GetParamReal(TXString("Start Angle"));
  params.startRadius = p.GetParamReal(TXString("Start Radius"));
  params.endRadius = p.GetParamReal(TXString("End Radius"));
  params.reverse = p.GetParamBool(TXString("Reverse Direction"));
  params.flatten = p.GetParamBool(TXString("Flatten"));
  if (params.flatten) {
    // A flat spiral has no pitch of its own: the turns are what counts.
    JD_SetParameterVisibility(cb, object, kPitchField, false);
    // Overrides the visibility set above. With the mode cleared too, RecalculateHelix sends the
    // turns as given and stores "Turns" in a helix that was set to "Pitch".
    JD_SetParameterVisibility(cb, object, kTurnsField, true);
    params.pitchMode = false;
  }
  return true;
}

int32_t RecalculateHelix(KDObjectHandle object) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle path = JD_GetCustomObjectPath(cb, object);
  HelixParams params;
  ReadHelixParams(object, params);
  // Turns and pitch must both be above 0, even the one the host will replace; one radius may be 0.
  // The negated comparisons also refuse a value that is not a number.
  if (!(params.turns > 0) || !(params.pitch > 0) || !(params.startRadius > 0 || params.endRadius > 0) || !path)
    return -2;
  HelixCurveRequest request;
  request.path = path;
  request.startRadius = params.startRadius;
  request.endRadius = params.endRadius;
  // The host takes radians: 90 degrees go out as 90 x 3.1415926 / 180 = 1.5707963.
  request.startAngle = params.startAngle * kHostPi / 180;
  // The host reads the given figure and writes the other through these pointers: 5 turns on a path
  // 200 long bring back a pitch of 40.
  request.pitch = &params.pitch;
  request.turns = &params.turns;
  request.pitchGiven = params.pitchMode ? 1 : 0;
  request.reverse = params.reverse ? 1 : 0;
  request.flatten = params.flatten ? 1 : 0;
  KDObjectHandle curve = RequestHelixCurve(request);
  if (!curve) return -2;
  YDFC::YDObjects::YDParametricObj p(object);
  if (p.IsBound()) {
    // Written back in the table's spelling, so a typed "pitch" becomes "Pitch".
    p.SetParamString(TXString("Use"), TXString(params.pitchMode ? "Pitch" : "Turns"));
    p.SetParamReal(TXString("Pitch"), params.pitch);
    p.SetParamReal(TXString("Turns"), params.turns);
  }
  // The object holds a copy and the host's curve is deleted. That copy is the member Convert looks
  // for to tell a built helix from a failed one.
  if (KDObjectHandle copy = JD_DuplicateObject(cb, curve)) JD_AddObjectToContainer(cb, copy, object);
  JD_DeleteObject(cb, curve, false);
  return 0;
}

CHelix::CHelix(CallBackBlock* block) : YDExtensionParametric(block, kDefinition, kParams, kChoices) {}

const TXString& CHelix::GetUniversalName() {
  fUniversalName = TXString("Helix");
  return fUniversalName;
}

Yardlow::Extension::IParametricEventSink* CHelix::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CHelix_EventSink(owner);
}

int32_t CHelix_EventSink::Event(Yardlow::Extension::ParametricMessage* message) {
  if (!message) return 0;
  switch (message->fAction) {
    case kParametricRecalculate:
      return RecalculateHelix(message->fObject);
    case kParametricInitXProperties: {
      auto* init = static_cast<Yardlow::Extension::ParametricInitXPropsMessage*>(message);
      CallBackBlock* cb = gHostCallBack;
      // The calls stop at the first property the host refuses, and the set-up then answers -2.
      const bool ok = JD_SetObjectTypePropertyChar(cb, init->fID, 1, 2) &&
                      JD_SetObjectTypeProperty(cb, init->fID, 7, true) &&
                      JD_SetObjectTypePropertyChar(cb, init->fID, 3, 3);
      return ok ? 0 : -2;
    }
    default:
      return 0;
  }
}
