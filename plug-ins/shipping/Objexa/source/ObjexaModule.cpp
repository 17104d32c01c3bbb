// The catalogue module's entry: the catalogue tool "ObjexaTool" and the
// catalogue object "Objexa"; it registers nothing else.
#include <new>

#include "ModuleLink.h"
#include "ObjexaExtensions.h"

using namespace YDFC::ExtensionSupport;

namespace {

constexpr YDIID kToolClass = YDIID::FromString("{03D39959-2475-4466-86BE-4294C8A51705}");
constexpr YDIID kObjectClass = YDIID::FromString("{79AC3BE5-A7BE-45C6-8E81-9CDDEB7A299C}");

// Each row ties a class ID and its extension kind to a maker and a destroyer. Both must name the
// same class, because the destroyer is instantiated for that type. The makers use the non-throwing
// new, so running out of memory gives null instead of an exception crossing the module boundary.
const ModuleClassRow kRows[] = {
    {&kToolClass, &IID_ExtensionKindTool,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) Objexa::CExtToolObjexa(block); },
     &DestroyModuleObjectAs<Objexa::CExtToolObjexa>},
    {&kObjectClass, &IID_ExtensionKindParametric,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) Objexa::CExtObjObjexa(block); },
     &DestroyModuleObjectAs<Objexa::CExtObjObjexa>},
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Objexa"; }

// All requests go through the table, so another extension needs only its own row in kRows.
YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
