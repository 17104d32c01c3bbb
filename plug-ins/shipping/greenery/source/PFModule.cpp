// The plant plug-in's entry: the plant tool "KXFrondaPlant" and the plant
// object "Fronda Plant KX", a parametric point object of six parameters.
#include <new>

#include "ModuleLink.h"
#include "PFRecord.h"
#include "PFSinks.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

using namespace YDFC::ExtensionSupport;
using namespace Yardlow::Extension;

namespace {

constexpr YDIID kToolClass = YDIID::FromString("{7D831899-843A-40F1-BE39-BBB2FFA3CAA9}");
constexpr YDIID kObjectClass = YDIID::FromString("{4E09892B-4D32-4466-B7DC-11360ABC2A7C}");
constexpr const char* kToolNames = "12000 kPflanzeFRToolNameAndCategoryStrings";
constexpr const char* kObjectNames = "12001 CPflanzeFrondaRegen";

// Pick and update; the 2D cursor, constrained, with screen hints; no planar
// context needed (the inverted fields store 0 for true).
const ToolDefinitionByName kToolDefinition = {
    0,  "", {1, 0, 0, 0, 0, 0, 0, 1}, kToolNames, "1", 0, 0, 1, 0, kToolNames, "1", kToolNames, "2",
    "Balloon Help Tool", "kBallonHelpTool", 15, 15, 0, "", "greenery/Images/Pflanze 3D FR KX.png",
    "RUZovededIzedodizu1/Images/cross_cursor.png"};

const ParametricDefinitionByName kObjectDefinition = {kObjectNames, "1", 0, false, false, true, true, false, false};

const ParamEntryByName* Parameters() {
  static const ParamEntryByName table[] = {
      {"Original Name", kObjectNames, "2", "100", "100", 4, 0},
      {"Name", kObjectNames, "3", "100", "100", 8, 129},
      {"Height", kObjectNames, "4", "100", "100", 8, 130},
      {"Resolution", kObjectNames, "5", "100", "100", 8, 131},
      {"Season", kObjectNames, "6", "100", "100", 8, 132},
      {"File Name", kObjectNames, "7", "100", "100", 14, 0},
      {"", nullptr, nullptr, "", "", 0, 0},
  };
  return table;
}

// The pop-ups get their choices when the palette is prepared.
const ChoiceEntryByName* Choices() {
  static const ChoiceEntryByName table[] = {{0, "", nullptr, nullptr}};
  return table;
}

class CPflanzeFrondaTool : public YDExtensionTool {
 public:
  explicit CPflanzeFrondaTool(CallBackBlock* block) : YDExtensionTool(block, kToolDefinition) {}
  const TXString& GetUniversalName() override {
    fName = TXString(kPFToolName);
    return fName;
  }
  int32_t GetFixedValue() override { return 1; }
  // The plant entry's account calls this factory CreateToolEventSink; the
  // SDK's tool extension base, which defines the hook and calls it once from
  // GetEventSink, names it CreateEventSink, and that name holds.
  IToolEventSink* CreateEventSink(IYDUnknown* owner) override { return pf_new_tool_sink(owner); }

 private:
  TXString fName;
};

class CPflanzeFrondaRegen : public YDExtensionParametric {
 public:
  explicit CPflanzeFrondaRegen(CallBackBlock* block)
      : YDExtensionParametric(block, kObjectDefinition, Parameters(), Choices()) {}
  const TXString& GetUniversalName() override {
    fName = TXString(kPFObjectName);
    return fName;
  }
  int32_t GetFixedValue() override { return 1; }
  IParametricEventSink* CreateEventSink(IYDUnknown* owner) override { return pf_new_regen_sink(owner); }

 private:
  TXString fName;
};

const ModuleClassRow kRows[] = {
    {&kToolClass, &IID_ExtensionKindTool,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CPflanzeFrondaTool(block); },
     &DestroyModuleObjectAs<CPflanzeFrondaTool>},
    {&kObjectClass, &IID_ExtensionKindParametric,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CPflanzeFrondaRegen(block); },
     &DestroyModuleObjectAs<CPflanzeFrondaRegen>},
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "greenery"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
