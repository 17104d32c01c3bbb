// The path extrusion object: its parameters, the host requests behind the
// curve, scaling and sweep, the regeneration and the shape pane.
#include <cmath>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Pathextrude.h"
#include "RecordHandlers.h"
#include "TXResourceString.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ParametricCommand.h"
#include "ydfc/tools/WidgetsProvider.h"

using namespace YDFC::ExtensionSupport;

namespace {

const SParametricDefinition kDefinition{11001, 1, 40, false, false, true, true, false, false};

const SParamDefinition kParams[] = {
    {TXString("Scale"), 11002, 1, TXString(u"\x01@11007,1"), TXString(u"\x01@11008,1"), 8, 128},
    {TXString("Factor"), 11002, 2, TXString(u"\x01@11007,2"), TXString(u"\x01@11008,2"), 3, 0},
    {TXString("Lock Profile Plane"), 11002, 3, TXString(u"\x01@11007,3"), TXString(u"\x01@11008,3"), 2, 0},
    {TXString("Fix Profile"), 11002, 4, TXString(u"\x01@11007,4"), TXString(u"\x01@11008,4"), 14, 0},
    {TXString(), 0, 0, TXString(), TXString(), 0, 0},
};

const SChoiceDefinition kChoices[] = {
    {128, TXString("Uniform"), 11005, 1},
    {128, TXString("Exponential"), 11005, 2},
    {0, TXString(), 0, 0},
};

// The module-wide answer of the last scaling request.
bool gLastScalingAnswer = false;

constexpr int16_t kCommandTexts = 11003;
constexpr int16_t kParametricNode = 86;
constexpr int16_t kFormatNode = 47;
constexpr int16_t kNurbsCurveNode = 111;

TXString Text(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 1); }
TXString FixedText(bool fixed) { return Text(11000, fixed ? 1 : 2); }

// The swept shapes and curves whose failed sweep fails the regeneration.
bool Sweepable(int16_t type) {
  return (type >= 2 && type <= 6) || type == 13 || type == 21 || type == 25 || type == 111;
}

bool Request(int16_t request, void* block) {
  void* holder = block;
  return JD_HostRequest(gHostCallBack, request, block, &holder);
}

}  // namespace

bool LastScalingAnswer() { return gLastScalingAnswer; }

bool FindParametricRecord(KDObjectHandle object, KDObjectHandle& record, KDObjectHandle& format) {
  record = format = nullptr;
  if (!object) return false;
  YDFC::YDObjects::YDParametricObj parametric(object);
  if (!parametric.IsBound()) return false;
  record = parametric.GetRecordHandle();
  format = parametric.GetFormatHandle();
  return true;
}

PathextrudeParams ReadPathextrudeParams(KDObjectHandle object) {
  PathextrudeParams params;
  KDObjectHandle record = nullptr, format = nullptr;
  if (!FindParametricRecord(object, record, format)) return params;
  YDFC::YDObjects::YDParametricObj p(object);
  // TXString comparison, which ignores case.
  params.exponential = p.GetParamString(TXString("Scale")) == TXString("Exponential");
  params.factor = p.GetParamReal(TXString("Factor"), params.factor);
  params.lockProfilePlane = p.GetParamBool(TXString("Lock Profile Plane"), params.lockProfilePlane);
  params.fixProfile = p.GetParamString(TXString("Fix Profile")) == FixedText(true);
  return params;
}

namespace {
// A record format takes the values as its fields' defaults: what every
// object made of it afterwards starts from. A field whose default cannot be
// read is left as it is.
void WriteFormatDefaults(KDObjectHandle format, const PathextrudeParams& params) {
  auto text = [](const TXString& value) {
    return [value](TRecordItem& item) {
      return item.GetFieldType() == kFieldText ? item.SetTextValue(value) : item.SetFormattedValue(value);
    };
  };
  WriteFormatDefault(format, TXString("Scale"), text(TXString(params.exponential ? "Exponential" : "Uniform")));
  WriteFormatDefault(format, TXString("Factor"), [&params](TRecordItem& item) { return item.SetValue(params.factor); });
  WriteFormatDefault(format, TXString("Lock Profile Plane"),
                     [&params](TRecordItem& item) { return item.SetValue(params.lockProfilePlane); });
  WriteFormatDefault(format, TXString("Fix Profile"), text(FixedText(params.fixProfile)));
}
}  // namespace

void WritePathextrudeParams(KDObjectHandle object, const PathextrudeParams& params) {
  if (object && gSDK->GetObjectType(object) == kFormatNode) {
    WriteFormatDefaults(object, params);
    return;
  }
  KDObjectHandle record = nullptr, format = nullptr;
  if (!FindParametricRecord(object, record, format)) return;
  YDFC::YDObjects::YDParametricObj p(object);
  p.SetParamString(TXString("Scale"), TXString(params.exponential ? "Exponential" : "Uniform"));
  p.SetParamReal(TXString("Factor"), params.factor);
  p.SetParamBool(TXString("Lock Profile Plane"), params.lockProfilePlane);
  p.SetParamString(TXString("Fix Profile"), FixedText(params.fixProfile));
}

KDObjectHandle ConvertToPathCurve(KDObjectHandle object) {
  PathCurveRequest block;
  block.object = object;
  if (!Request(kRequestPathCurve, &block) || !block.result) {
    gSDK->AlertMessage(Text(kCommandTexts, 3));
    return nullptr;
  }
  return JD_DuplicateObject(gHostCallBack, block.result);
}

bool ScalingAllowedForPath(KDObjectHandle path) {
  KDObjectHandle curve = ConvertToPathCurve(path);
  if (curve) {
    ScalingAllowedRequest block;
    block.curve = curve;
    if (Request(kRequestScalingAllowed, &block)) gLastScalingAnswer = block.answer != 0;
    JD_DeleteObject(gHostCallBack, curve, false);
  }
  return gLastScalingAnswer;
}


KDObjectHandle BuildPathExtrusion(KDObjectHandle path, KDObjectHandle profile, const PathextrudeParams& params) {
  SweepRequest block;
  block.path = path;
  block.profile = profile;
  block.result = nullptr;
  block.exponential = params.exponential ? 1 : 0;
  block.factor = params.factor;
  block.lockProfilePlane = params.lockProfilePlane ? 1 : 0;
  block.fixProfile = params.fixProfile ? 1 : 0;
  if (!Request(kRequestSweep, &block)) return nullptr;
  return block.result;
}

CPathextrude::CPathextrude(CallBackBlock* block) : YDExtensionParametric(block, kDefinition, kParams, kChoices) {}

const TXString& CPathextrude::GetUniversalName() {
  fUniversalName = TXString("Pathextrude");
  return fUniversalName;
}

Yardlow::Extension::IParametricEventSink* CPathextrude::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CPathextrude_EventSink(owner);
}

void CPathextrude::CreateProvider() {
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane)
    SetProducedProvider(new (std::nothrow) CPathextrudeShapePane(this));
}

CPathextrude_EventSink::CPathextrude_EventSink(IYDUnknown* owner) : YDParametric_EventSink(owner) {}

int32_t CPathextrude_EventSink::OnInitProperties(int32_t id) {
  return JD_SetObjectTypeProperty(gHostCallBack, id, 7, true) ? 0 : -2;
}

int32_t CPathextrude_EventSink::OnRecalculate() {
  KDObjectHandle object = GetCurrentObject();
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle path = JD_GetCustomObjectPath(cb, object);
  KDObjectHandle profiles = JD_GetCustomObjectProfileGroup(cb, object);
  PathextrudeParams params = ReadPathextrudeParams(object);
  if (!path || !profiles) return -2;
  if (ScalingAllowedForPath(path)) {
    if (!params.exponential && params.factor == 0) {
      params.factor = 1.0;
      WritePathextrudeParams(object, params);
    }
  } else {
    params.exponential = false;
    params.factor = 1.0;
    WritePathextrudeParams(object, params);
  }
  KDObjectHandle scratch = JD_CreateGroup(cb);
  bool failed = false, built = false;
  for (KDObjectHandle member = JD_FirstMemberObject(cb, profiles); member; member = JD_NextObject(cb, member)) {
    const int16_t type = gSDK->GetObjectType(member);
    if (type == 0) break;
    if (params.exponential && params.factor > 10) {
      params.factor = 10;
      WritePathextrudeParams(object, params);
    }
    KDObjectHandle result = nullptr;
    if (gSDK->GetObjectType(path) == kParametricNode) {
      KDObjectHandle curve = PlacedPathCurve(path);
      result = BuildPathExtrusion(curve, member, params);
      if (curve) gSDK->DeleteObject(curve, true);
    } else {
      result = BuildPathExtrusion(path, member, params);
    }
    if (result) {
      for (KDObjectHandle r = result; r; r = JD_NextObject(cb, r)) {
        KDObjectHandle copy = JD_DuplicateObject(cb, r);
        if (copy) JD_AddObjectToContainer(cb, copy, scratch);
      }
      built = true;
      gSDK->RecordObjectBeforeDelete(result);
      JD_DeleteObject(cb, result, true);
    } else if (Sweepable(type)) {
      failed = true;
      JD_DeleteObject(cb, scratch, false);
      scratch = nullptr;
      break;
    }
  }
  if (failed) return -2;
  if (scratch) {
    for (KDObjectHandle m = JD_FirstMemberObject(cb, scratch); m; m = JD_NextObject(cb, m)) {
      if (gSDK->GetObjectType(m) == 0) break;
      KDObjectHandle copy = JD_DuplicateObject(cb, m);
      if (copy) JD_AddObjectToContainer(cb, copy, object);
    }
    JD_DeleteObject(cb, scratch, false);
  }
  return built ? 0 : -2;
}

void CPathextrudeShapePane::InitWidgets(int32_t objectType, IExtendedProps* props) {
  CWidgetsEditProvider widgets(props, objectType, -1);
  widgets.AddParamWidget(1, TXString("Scale"));
  widgets.AddParamWidget(2, TXString("Factor"));
  widgets.AddParamWidget(3, TXString("Lock Profile Plane"));
  widgets.AddParamWidget(4, TXString("Fix Profile"));
}

void CPathextrudeShapePane::Activate(KDObjectHandle object, const uint8_t* activation) {
  fObject = object;
  if (activation) {
    std::memcpy(fActivation, activation, sizeof fActivation);
    std::memcpy(&fActivationWord, activation + 4, sizeof fActivationWord);
  }
}

void CPathextrudeShapePane::UpdateWidgets(IWidgetProvider* widgets) {
  bool allowed = false;
  if (fActivation[0] != 0 || fActivation[1] != 0) {
    YDFC::YDObjects::YDObjectIterator it(gSDK->GetFirstSelectedObject());
    for (KDObjectHandle h = it.GetHandle(); h; h = it.NextSelected()) {
      if (YDFC::YDObjects::YDParametricObj::IsParametricOfName(h, TXString("Pathextrude")) &&
          ScalingAllowedForPath(JD_GetCustomObjectPath(gHostCallBack, h))) {
        allowed = true;
        break;
      }
    }
  }
  if (!widgets) return;
  for (uint32_t id : {1u, 2u})
    if (WidgetRecord* record = widgets->GetWidget(id)) record->flag2 = allowed;  // the enabled flag
}
