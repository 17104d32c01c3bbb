// A plug-in whose parametric object has a pop-up parameter, so the tests
// can read its choices (stored keys and display texts) through the host as
// any KX plug-in reads another plug-in's choices, and parameters with and
// without localised names. It builds nothing.
#include "HostRoutines.h"
#include "ModuleLink.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

using namespace YDFC::ExtensionSupport;
using namespace Yardlow::Extension;

namespace {

constexpr YDIID kChoicesClass = YDIID::FromString("{5A1D0021-7E57-4F1C-9A01-0000000000D2}");
constexpr const char* kStrings = "KXChoicesFixture";

const ParametricDefinitionByName kDefinition{"KXChoicesFixture", "ObjectName", kParametricSubType_Point,
                                             true,               false,        false,
                                             false,              false,        false};

const ParamEntryByName* Params() {
  static const ParamEntryByName params[] = {
      {"Width", kStrings, "ParamWidth", "1", "1", kFieldReal, 0},
      {"Finish", kStrings, "ParamFinish", "Oak", "Oak", kFieldPopUp, 1},
      // Fields 3 to 5: a localised name equal to the parameter's, one of its
      // own, and an empty one (the host then has none).
      {"Height", kStrings, "ParamHeight", "2", "2", kFieldReal, 0},
      {"Length", kStrings, "ParamLength", "3", "3", kFieldReal, 0},
      {"Depth", kStrings, "ParamDepth", "4", "4", kFieldReal, 0},
      {"", nullptr, nullptr, "", "", 0, 0},
  };
  return params;
}

const ChoiceEntryByName* Choices() {
  static const ChoiceEntryByName choices[] = {
      {1, "Oak", kStrings, "ChoiceOak"},
      {1, "Steel", kStrings, "ChoiceSteel"},
      {1, "Glass", kStrings, "ChoiceGlass"},
      {0, "", nullptr, nullptr},
  };
  return choices;
}

class CChoicesSink : public YDParametric_EventSink {
 public:
  using YDParametric_EventSink::YDParametric_EventSink;
  int32_t OnRecalculate() override { return 0; }
};

class CExtChoices : public YDExtensionParametric {
 public:
  explicit CExtChoices(CallBackBlock* block)
      : YDExtensionParametric(block, kDefinition, Params(), Choices()), fName("KXChoicesFixture") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  IParametricEventSink* CreateEventSink(IYDUnknown* owner) override { return new CChoicesSink(owner); }

 private:
  TXString fName;
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "kxchoicesfixture"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  static const ModuleClassRow kRows[] = {
      {&kChoicesClass, &IID_ExtensionKindParametric, [](CallBackBlock* block) -> IYDUnknown* { return new CExtChoices(block); }},
  };
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows);
}
