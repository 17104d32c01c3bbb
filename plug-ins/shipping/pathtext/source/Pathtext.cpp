// The pathtext object: a path-based parametric object whose host sets the
// first text of its profile group along its path (host request 3478) as
// curves, surfaces or extrusions; copies of the pieces become its contents.
// The object and its text keep their font attributes in step.
#include <cmath>
#include <cstring>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Pathtext.h"
#include "RecordHandlers.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ParametricCommand.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

using namespace YDFC::ExtensionSupport;

namespace {

constexpr YDIID kPathtextClass = YDIID::FromString("{1996DD00-4CB9-49DC-B605-FD5F0BE4C798}");

// The layout request, as the host reads it.
struct PathtextRequest {  // 3478
  KDObjectHandle path = nullptr;
  KDObjectHandle text = nullptr;
  KDObjectHandle result = nullptr;
  int16_t scaling = 0;
  int16_t output = 0;
  uint8_t pad1[4] = {};
  double height = 0;
  uint8_t abovePath = 0;
  uint8_t pad2[7] = {};
  double rotation = 0;
  uint8_t atElevationZero = 0;
  uint8_t pad3[7] = {};
};
static_assert(sizeof(PathtextRequest) == 64 && offsetof(PathtextRequest, text) == 8 &&
              offsetof(PathtextRequest, result) == 16 && offsetof(PathtextRequest, scaling) == 24 &&
              offsetof(PathtextRequest, output) == 26 && offsetof(PathtextRequest, height) == 32 &&
              offsetof(PathtextRequest, abovePath) == 40 && offsetof(PathtextRequest, rotation) == 48 &&
              offsetof(PathtextRequest, atElevationZero) == 56);
constexpr int16_t kRequestPathText = 3478;

const SParametricDefinition kDefinition{11002, 2, 40, false, false, true, true, false, false};

const SParamDefinition kParams[] = {
    {TXString("Text Size"), 11003, 1, TXString(u"\x01@11007,1"), TXString(u"\x01@11008,1"), 8, 11001},
    {TXString("Text Type As"), 11003, 2, TXString(u"\x01@11007,2"), TXString(u"\x01@11008,2"), 8, 11002},
    {TXString("Height"), 11003, 3, TXString(u"\x01@11007,3"), TXString(u"\x01@11008,3"), 7, 0},
    {TXString("Above Path"), 11003, 4, TXString(u"\x01@11007,4"), TXString(u"\x01@11008,4"), 2, 0},
    {TXString("Rot About Path"), 11003, 5, TXString(u"\x01@11007,5"), TXString(u"\x01@11008,5"), 3, 0},
    {TXString(), 0, 0, TXString(), TXString(), 0, 0},
};

const SChoiceDefinition kChoices[] = {
    {11001, TXString("Preserve Height And Width"), 11004, 1},
    {11001, TXString("Scale Width Only"), 11004, 2},
    {11001, TXString("Scale Height And Width"), 11004, 3},
    {11002, TXString("Curves"), 11005, 1},
    {11002, TXString("Surfaces"), 11005, 2},
    {11002, TXString("Extrusions"), 11005, 3},
    {0, TXString(), 0, 0},
};

constexpr int16_t kHeightField = 3;
constexpr int16_t kTakenOverVariable = 800;
// The text attributes the object and its text share, with the value kinds
// they are expected in.
struct SharedAttribute {
  int16_t variable;
  int32_t kind;
};
constexpr SharedAttribute kSharedAttributes[] = {{28, kTaggedShort}, {17, kTaggedReal}, {19, kTaggedByte}};
constexpr int16_t kPieceProperty = 1160;
constexpr int16_t kParametricNode = 86;
constexpr int16_t kTextNode = 10;

struct PathtextParams {
  int16_t scaling = 0;
  int16_t output = 0;
  double height = 0;
  bool abovePath = true;
  double rotation = 0;
};

PathtextParams ReadParams(KDObjectHandle object) {
  PathtextParams params;
  YDFC::YDObjects::YDParametricObj p(object);
  if (!p.IsBound()) return params;
  CallBackBlock* cb = gHostCallBack;
  // TXString comparison ignores case.
  const TXString size = p.GetParamString(TXString("Text Size"));
  if (size == TXString("Preserve Height and Width"))
    params.scaling = 0;
  else if (size == TXString("Scale Width Only"))
    params.scaling = 2;
  else if (size == TXString("Scale Height and Width"))
    params.scaling = 3;
  const TXString type = p.GetParamString(TXString("Text Type As"));
  if (type == TXString("Curves") || type == TXString("Surfaces")) {
    params.output = type == TXString("Curves") ? 0 : 1;
    JD_SetParameterVisibility(cb, object, kHeightField, false);
  } else if (type == TXString("Extrusions")) {
    params.output = 2;
    JD_SetParameterVisibility(cb, object, kHeightField, true);
    params.height = p.GetParamReal(TXString("Height"));
  }
  params.abovePath = p.GetParamBool(TXString("Above Path"));
  params.rotation = p.GetParamReal(TXString("Rot About Path"));
  return params;
}

// One attribute copied when it reads as the kind the objects share: a value
// of another kind is not copied.
void CopyAttribute(KDObjectHandle from, KDObjectHandle to, const SharedAttribute& attribute) {
  TaggedValueRecord value;
  if (JD_GetObjectVariable(gHostCallBack, from, attribute.variable, &value) && value.type == attribute.kind)
    JD_SetObjectVariable(gHostCallBack, to, attribute.variable, &value);
}

bool TakenOver(KDObjectHandle object) {
  TaggedValueRecord value;
  if (!JD_GetObjectVariable(gHostCallBack, object, kTakenOverVariable, &value) || value.type != kTaggedBool)
    return false;
  return value.value[0] != 0;
}

void SetTakenOver(KDObjectHandle object) {
  TaggedValueRecord value;
  value.type = kTaggedBool;
  value.value[0] = 1;
  JD_SetObjectVariable(gHostCallBack, object, kTakenOverVariable, &value);
}

void SetPieceProperty(KDObjectHandle object) {
  TaggedValueRecord value;
  value.type = kTaggedBool;
  gSDK->SetObjectProperty(object, kPieceProperty, &value);
}

class CPathtext_EventSink : public YDParametric_EventSink {
 public:
  explicit CPathtext_EventSink(IYDUnknown* owner) : YDParametric_EventSink(owner) {}
  int32_t OnPreferences() override { return 0; }
  int32_t OnInitProperties(int32_t id) override { return JD_SetObjectTypeProperty(gHostCallBack, id, 7, true) ? 0 : -2; }

  int32_t OnRecalculate() override {
    CallBackBlock* cb = gHostCallBack;
    KDObjectHandle object = GetCurrentObject();
    const bool takenOver = TakenOver(object);
    KDObjectHandle path = JD_GetCustomObjectPath(cb, object);
    KDObjectHandle group = JD_GetCustomObjectProfileGroup(cb, object);
    const PathtextParams params = ReadParams(object);
    if (!path || !group) return -2;
    KDObjectHandle text = nullptr;
    for (KDObjectHandle m = JD_FirstMemberObject(cb, group); m; m = JD_NextObject(cb, m)) {
      const int16_t type = gSDK->GetObjectType(m);
      if (type == 0) return -2;
      if (type == kTextNode) {
        text = m;
        break;
      }
    }
    if (!text) return -2;
    const bool updating = JD_GetHostUpdating(cb);
    JD_SetHostUpdating(cb, false);
    if (!gSDK->IsPlanarRefScreenAligned(gSDK->GetPlanarRef(text))) gSDK->SetPlanarRef(text, 0);
    if (takenOver) {
      for (const SharedAttribute& a : kSharedAttributes) CopyAttribute(object, text, a);
    } else {
      SetTakenOver(object);
      for (const SharedAttribute& a : kSharedAttributes) CopyAttribute(text, object, a);
    }
    JD_SetHostUpdating(cb, updating);
    PathtextRequest request;
    request.text = text;
    request.scaling = params.scaling;
    request.output = params.output;
    request.height = params.height;
    request.abovePath = params.abovePath ? 1 : 0;
    request.rotation = params.rotation;
    void* holder = &request;
    if (gSDK->GetObjectType(path) == kParametricNode) {
      KDObjectHandle curve = PlacedPathCurve(path);
      request.path = curve;
      request.atElevationZero = 1;
      JD_HostRequest(cb, kRequestPathText, &request, &holder);
      if (curve) JD_DeleteObject(cb, curve, false);
    } else {
      TransformMatrix matrix;
      JD_GetEntityMatrix(cb, object, &matrix);
      request.atElevationZero = std::fabs(matrix.mat[3][2]) <= 1e-13 ? 1 : 0;
      request.path = path;
      JD_HostRequest(cb, kRequestPathText, &request, &holder);
    }
    KDObjectHandle result = static_cast<PathtextRequest*>(holder)->result;
    if (!result) return -2;
    SetPieceProperty(object);
    for (KDObjectHandle piece = result; piece && gSDK->GetObjectType(piece) != 0; piece = gSDK->GetNextObject(piece))
      if (KDObjectHandle copy = gSDK->DuplicateObject(piece)) {
        gSDK->AddObjectToContainer(copy, object);
        SetPieceProperty(copy);
      }
    for (KDObjectHandle piece = result; piece;) {
      KDObjectHandle next = JD_NextObject(cb, piece);
      JD_DeleteObject(cb, piece, false);
      piece = next;
    }
    return 0;
  }
};

class CPathtext : public YDExtensionParametric {
 public:
  explicit CPathtext(CallBackBlock* block) : YDExtensionParametric(block, kDefinition, kParams, kChoices) {}
  const TXString& GetUniversalName() override {
    fUniversalName = TXString("Pathtext");
    return fUniversalName;
  }
  int32_t GetFixedValue() override { return 2; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) CPathtext_EventSink(owner);
  }

 private:
  TXString fUniversalName;
};

const ModuleClassRow kRows[] = {
    {&kPathtextClass, &IID_ExtensionKindParametric,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CPathtext(block); },
     &DestroyModuleObjectAs<CPathtext>},
    {&kPathtextMenuClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CPathtextMenuCommand(block); },
     &DestroyModuleObjectAs<CPathtextMenuCommand>},
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Pathtext"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
