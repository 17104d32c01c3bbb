// The replace-by-symbol plug-in: one menu command whose event sink keeps the
// replace settings while the host keeps the sink, and runs the replacement
// of the selected objects inside one undo event.
#include <new>

#include "DurchSymErs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlocale.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace SymbolSwap {
namespace {

using namespace YDFC::ExtensionSupport;

inline constexpr YDIID kReplaceClass = YDIID::FromString("{E6AF24DA-1206-49AD-88F4-4B1EE19A45D7}");
constexpr const char* kTitleFile = "12000 Titel Category";
const MenuDefinitionByName kMenu{0x81, 0, kTitleFile, "1", kTitleFile, "2", "Balloon Help Menu",
                                 "kBallonHelpMenue", 17, 17, 0, ""};
constexpr int32_t kUndoList = 12011;

class Durch_Sym_ers_Globals_Menu : public YDMenu_EventSink {
 public:
  explicit Durch_Sym_ers_Globals_Menu(IYDUnknown* owner)
      : YDMenu_EventSink(owner), m_settings(new (std::nothrow) durch_sym_ers_settings) {}
  ~Durch_Sym_ers_Globals_Menu() override { delete m_settings; }
  void DoInterface() override {
    // The module's list of KX services gives kx_begin_undo as (call-back,
    // list, index) and has it count the nesting; the KX library's own text
    // gives (list, index), with no call-back and no count. The two texts
    // differ and the library's defines it.
    kx_begin_undo(kUndoList, 1);
    if (m_settings) durch_sym_ers_run(*m_settings, gHostCallBack);
    gSDK->EndUndoEvent();
  }

 private:
  durch_sym_ers_settings* m_settings;
};

class CDurchSymErsMenu : public YDExtensionMenu {
 public:
  explicit CDurchSymErsMenu(CallBackBlock* block) : YDExtensionMenu(block, kMenu), m_name("KXReplaceWithSymbol") {}
  const TXString& GetUniversalName() override { return m_name; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) Durch_Sym_ers_Globals_Menu(owner);
  }

 private:
  TXString m_name;
};

const ModuleClassRow kRows[] = {
    {&kReplaceClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CDurchSymErsMenu(block); },
     &DestroyModuleObjectAs<CDurchSymErsMenu>},
};

}  // namespace
}  // namespace SymbolSwap

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "symbolswap"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, SymbolSwap::kRows,
                             ModuleTableRules::kFrameRules);
}
