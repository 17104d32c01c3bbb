// The callout marker: its type, parameters and text-style choices are the
// plug-in's; the host's callout implementation does everything else. The
// sink hands every event to host request 3481 with the address of the host's
// state word, and tells the host of its own beginning and end with the
// pseudo-events -1 and -2. The module also registers the marker tool, the
// boundary reshape provider and the update support that binds that provider
// to the host's callout type.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>

#include "Callout.h"
#include "HostRoutines.h"
#include "ObjectUpdateSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/ParamStringRefs.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"

using namespace YDFC::ExtensionSupport;
using namespace CalloutModule;

const char* const CalloutModule::kCalloutMarkerName = "Callout Marker";

namespace {

constexpr YDIID kCalloutClass = YDIID::FromString("{7A50B75A-2F98-4EFA-AE6A-F72466C6F3A8}");
constexpr int16_t kRequestEvent = 3481, kRequestTextConfigs = 3482;
constexpr int32_t kSinkCreated = -1, kSinkDestroyed = -2;

#define YD_REF(list, index) YD_PARAM_STRING_REF(list, index)
#define YD_RULE(index) YD_PARAM_STRING_REFS(11004, 11005, index)

const SParametricDefinition kDefinition{11001, 1, 30, true, true, true, false, false, false};

const SParamDefinition kParams[] = {
    {TXString("IsDefnReset"), 11002, 1, YD_RULE(1), 2, 0},
    {TXString("fLinkedTo"), 11002, 2, YD_RULE(2), 4, 0},
    {TXString("fMarkerSize"), 11002, 3, YD_RULE(3), 7, 0},
    {TXString("fTextStyle"), 11002, 4, YD_RULE(4), 8, 128},
    {TXString("fTextRot"), 11002, 5, YD_RULE(5), 1, 0},
    {TXString("fTextSheet"), 11002, 6, YD_RULE(6), 1, 0},
    {TXString("fTextSep"), 11002, 7, YD_RULE(7), 4, 0},
    {TXString("fTextAutoFill"), 11002, 8, YD_RULE(8), 2, 0},
    {TXString("fItemName"), 11002, 9, YD_RULE(9), 4, 0},
    {TXString("fSheetName"), 11002, 10, YD_RULE(10), 4, 0},
    {TXString("__Marker_Style"), 11002, 11, TXString("__HRXUninitialized"), TXString("__HRXUninitialized"), 4, 0},
    {TXString("__Shoulder_Length"), 11002, 12, TXString("1/2"), TXString("12.5mm"), 7, 0},
    {TXString("__LeaderLine_Type"), 11002, 13, TXString("2"), TXString("2"), 1, 0},
    {TXString("__LeaderLine_Thick"), 11002, 14, TXString("2"), TXString("2"), 1, 0},
    {TXString("__Tag_Position"), 11002, 15, TXString("0"), TXString("0"), 1, 0},
    {TXString("__ControlPoints_Set"), 11002, 16, TXString("0"), TXString("0"), 2, 0},
    {TXString("ControlPoint01X"), 11002, 17, TXString("0"), TXString("0"), 10, 0},
    {TXString("ControlPoint01Y"), 11002, 18, TXString("0"), TXString("0"), 11, 0},
    {TXString("ControlPoint02X"), 11002, 19, TXString("0"), TXString("0"), 10, 0},
    {TXString("ControlPoint02Y"), 11002, 20, TXString("0"), TXString("0"), 11, 0},
    {TXString("ControlPoint03X"), 11002, 21, TXString("0"), TXString("0"), 10, 0},
    {TXString("ControlPoint03Y"), 11002, 22, TXString("0"), TXString("0"), 11, 0},
    {TXString("ControlPoint04X"), 11002, 23, TXString("0"), TXString("0"), 10, 0},
    {TXString("ControlPoint04Y"), 11002, 24, TXString("0"), TXString("0"), 11, 0},
    {TXString("__SaveTextConfig"), 11002, 25, TXString("__HRXUninitialized"), TXString("__HRXUninitialized"), 4, 0},
    {TXString(), 0, 0, TXString(), TXString(), 0, 0},
};

#undef YD_RULE
#undef YD_REF

const SChoiceDefinition kChoices[] = {
    {128, TXString("fItemOnly"), 11003, 1},      {128, TXString("fItemSheet"), 11003, 2},
    {128, TXString("fSheetItem"), 11003, 3},     {128, TXString("fItemOverSheet"), 11003, 4},
    {128, TXString("fSheetOverItem"), 11003, 5}, {0, TXString(), 0, 0},
};

// The record of request 3481: the message and where the host keeps its
// state for this sink.
struct CalloutEventRecord {
  Yardlow::Extension::ParametricMessage* message;
  void** stateWord;
};
static_assert(sizeof(CalloutEventRecord) == 16 && offsetof(CalloutEventRecord, stateWord) == 8);

class CCallout_EventSink : public YCOMImpl<Yardlow::Extension::IParametricEventSink> {
 public:
  explicit CCallout_EventSink(IYDUnknown* owner) : YCOMImpl(owner) {
    Yardlow::Extension::ParametricRecalculate created(kSinkCreated, nullptr);
    Send(&created);
    TXString texts[5];
    for (int16_t i = 0; i < 5; ++i) texts[i] = TXIndexedResourceString(11003, int16_t(i + 1), 1);
    int32_t out = -2;
    JD_HostRequest(gHostCallBack, kRequestTextConfigs, texts, &out);
  }
  ~CCallout_EventSink() override {
    Yardlow::Extension::ParametricRecalculate destroyed(kSinkDestroyed, nullptr);
    Send(&destroyed);
  }
  int32_t Event(Yardlow::Extension::ParametricMessage* message) override { return Send(message); }

 private:
  // -2 when the host does not carry the request out.
  int32_t Send(Yardlow::Extension::ParametricMessage* message) {
    CalloutEventRecord record{message, &fStateWord};
    int32_t out = -2;
    JD_HostRequest(gHostCallBack, kRequestEvent, &record, &out);
    return out;
  }
  void* fStateWord = nullptr;
};

class CCallout : public YDExtensionParametric {
 public:
  explicit CCallout(CallBackBlock* block) : YDExtensionParametric(block, kDefinition, kParams, kChoices) {}
  const TXString& GetUniversalName() override {
    fUniversalName = TXString("HRX_ArchDetail");
    return fUniversalName;
  }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) CCallout_EventSink(owner);
  }
  // The boundary reshape, kept by the base for every later request.
  void CreateProvider() override {
    if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderReshape)
      SetProducedProvider(new (std::nothrow) CalloutMarkerReshaper::CProviderDCMTReshape(this));
  }

 private:
  TXString fUniversalName;
};

}  // namespace

namespace CalloutMarkerReshaper::UpdateSupport {

// Tells the host that the callout type is reshaped by the provider class.
class CResetSupport : public YCOMImmediateImpl<Yardlow::Extension::IObjUpdateSupport> {
 public:
  int32_t Init(Yardlow::Extension::IObjUpdateSupportInit* context) override {
    if (context) context->BindReshapeProvider(TXString(kCalloutMarkerName), kReshapeProviderClass);
    return 0;
  }
  void OnObjectChange(Yardlow::Extension::IObjUpdateSupportContext*, const Yardlow::Extension::ObjUpdateChange&) override {}
  void OnObjectNotice(Yardlow::Extension::IObjUpdateSupportContext*, const Yardlow::Extension::ObjUpdateChange&) override {}
  void OnNotification(Yardlow::Extension::IObjUpdateSupportContext*) override {}
};

}  // namespace CalloutMarkerReshaper::UpdateSupport

namespace {

using CalloutMarkerReshaper::CProviderDCMTReshape;
using CalloutMarkerReshaper::UpdateSupport::CResetSupport;
using CalloutMarkerTool::CExtObjCalloutMarkerDefTool;

// In registration order: the object, the tool, the update support, then the
// provider class (registered with RegisterProvider, created without owner).
const ModuleClassRow kRows[] = {
    {&kCalloutClass, &IID_ExtensionKindParametric,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CCallout(block); },
     &DestroyModuleObjectAs<CCallout>},
    {&kToolClass, &kToolKind,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CExtObjCalloutMarkerDefTool(block); },
     &DestroyModuleObjectAs<CExtObjCalloutMarkerDefTool>},
    {&kResetSupportClass, &kUpdateSupportKind,
     [](CallBackBlock*) -> IYDUnknown* { return new (std::nothrow) CResetSupport(); },
     &DestroyModuleObjectAs<CResetSupport>},
    {&kReshapeProviderClass, nullptr,
     [](CallBackBlock*) -> IYDUnknown* { return new (std::nothrow) CProviderDCMTReshape(); },
     &DestroyModuleObjectAs<CProviderDCMTReshape>},
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Callout"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  // Unlike the frame, an id of none of the four classes fails when the host
  // handed no object to fill.
  if (action == kYDActionCreate && !inOut &&
      std::none_of(std::begin(kRows), std::end(kRows), [&](const ModuleClassRow& row) { return SameClassID(*row.classID, iid); })) {
    ModuleInit(block);
    return kYDEntryFailed;
  }
  // The provider class is looked at only after the in/out object has been
  // found empty, so a host that handed none hears 12 although the provider is
  // stored; the host goes by what was stored.
  const bool handedNone = !inOut;
  const int answer = RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
  if (action == kYDActionCreate && handedNone && SameClassID(iid, kReshapeProviderClass)) return kYDEntryFailed;
  return answer;
}
