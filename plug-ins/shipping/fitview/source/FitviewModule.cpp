// The fitview plug-in: one menu command that asks the host to fit the view
// to the document's objects (request 3664) inside one named undo step. It
// answers 1 to the host when the host fitted nothing.
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace {

using namespace YDFC::ExtensionSupport;

inline constexpr YDIID kFitviewClass = YDIID::FromString("{FA53A416-E5B1-4F81-8F0D-896CCC718788}");
const MenuDefinitionByIndex kMenu{1, 0, 11116, 1, 11116, 2, 11116, 0, 0, 0, " "};
constexpr short kRequestFitView = 3664;
constexpr int16_t kUndoMode = 30;

class CFitviewMenuCommand_EventSink : public YDMenu_EventSink {
 public:
  explicit CFitviewMenuCommand_EventSink(IYDUnknown* owner) : YDMenu_EventSink(owner) {}
  void DoInterface() override { FitViewToObjects(); }

 private:
  void FitViewToObjects() {
    gSDK->BeginUndoEvent(kUndoMode);
    gSDK->NameUndoEvent(TXIndexedResourceString(11115, 1, 1));
    uint8_t request[3] = {1, 1, 1};
    uint8_t answer = 0;
    JD_HostRequest(gHostCallBack, kRequestFitView, request, &answer);
    // The sink lives as long as the extension: each run sets its own answer.
    SetResult(answer == 0 ? 1 : 0);
    gSDK->EndUndoEvent();
  }
};

class CFitviewMenuCommand : public YDExtensionMenu {
 public:
  explicit CFitviewMenuCommand(CallBackBlock* block) : YDExtensionMenu(block, kMenu), fName("fitview") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) CFitviewMenuCommand_EventSink(owner);
  }

 private:
  TXString fName;
};

const ModuleClassRow kRows[] = {
    {&kFitviewClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CFitviewMenuCommand(block); },
     &DestroyModuleObjectAs<CFitviewMenuCommand>},
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "fitview"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
