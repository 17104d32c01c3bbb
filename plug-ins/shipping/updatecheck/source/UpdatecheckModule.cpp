// The updatecheck plug-in: one menu command that starts the host's update
// check through the host's update service, and that announces itself to
// that service when it is registered and the host's update check is on.
#include <new>

#include "HostQuery.h"
#include "IIdentifierService.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace DistributorHelpAccessModule {
namespace {

using namespace YDFC::ExtensionSupport;
// The host's update service is the identifier service: one interface that
// carries both sets of operations.
using IHostUpdateService = Yardlow::Workspaces::IIdentifierService;

inline constexpr YDIID kUpdatecheckClass = YDIID::FromString("{5B6448A9-1DBB-4541-B2D7-862FB517C868}");
const MenuDefinitionByIndex kMenu{0, 0, 12000, 1, 12000, 2, 12000, 16, 0, 0, " "};
// What the announcement passes; the host gives them their meaning.
constexpr int32_t kAnnounceA = 20000, kAnnounceB = 197375, kAnnounceC = 3;
constexpr int kActionRegister = -3, kActionStartUp = -1;
constexpr int kStartUpAnswer = 32;

class CMenu_EventSink : public YDMenu_EventSink {
 public:
  explicit CMenu_EventSink(IYDUnknown* owner) : YDMenu_EventSink(owner) {}
  void DoInterface() override { RunUpdateCheck(); }

 private:
  static void RunUpdateCheck() {
    YCOMPtr<IHostUpdateService> service = QueryHostInterface<IHostUpdateService>(IID_IIdentifierService);
    if (service) {
      int64_t value = 0;
      service->RunCheck(&value);
    }
    gSDK->UpdateCheckDone();
  }
};

class Updatecheck : public YDExtensionMenu {
 public:
  explicit Updatecheck(CallBackBlock* block) : YDExtensionMenu(block, kMenu), fName("updatecheck") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) CMenu_EventSink(owner);
  }

 private:
  TXString fName;
};

const ModuleClassRow kRows[] = {
    {&kUpdatecheckClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) Updatecheck(block); },
     &DestroyModuleObjectAs<Updatecheck>},
};

}  // namespace
}  // namespace DistributorHelpAccessModule

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "updatecheck"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  using namespace DistributorHelpAccessModule;
  int answer = RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
  YCOMPtr<IHostUpdateService> service = QueryHostInterface<IHostUpdateService>(IID_IIdentifierService);
  if (action == kActionRegister && service && gSDK && gSDK->UpdateCheckEnabled()) {
    const int64_t one = 1;
    const YDIID classID = kUpdatecheckClass;
    service->Register(&one, &classID, kAnnounceA, kAnnounceB, kAnnounceC);
  }
  if (action == kActionStartUp) answer = kStartUpAnswer;
  return answer;
}
