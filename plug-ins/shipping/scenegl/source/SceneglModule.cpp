// The graphics module's entry: the engine object the host renders with, and
// the debug menu command with its console, which it also hands the host's
// debug-menu service.
#include <new>

#include "HostQuery.h"
#include "HostServices.h"
#include "IDebugMenuService.h"
#include "ModuleLink.h"
#include "SceneglDebugMenu.h"
#include "YDGraphicsEngine.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

const char* GetPluginResourceFolder() { return "Scenegl"; }

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block)
{
    ModuleInit(block);
    using namespace Quorv;
    using YDGraphicsMenu::SceneglDebugMenu;
    switch (action) {
    case kYDActionRegister: {
        RegisterProvider(kGraphicsEngineClassID, moduleInfo, true);
        RegisterExtension(kSceneglDebugMenuClassID, IID_ExtensionKindMenu, moduleInfo, true);
        YCOMPtr<Yardlow::Debug::IDebugMenuService> menu =
            QueryHostInterface<Yardlow::Debug::IDebugMenuService>(IID_IDebugMenuService);
        if (menu)
            menu->AddCommand(kSceneglDebugMenuClassID);
        return 0;
    }
    case kYDActionCreate: {
        if (iid == kGraphicsEngineClassID) {
            auto* engine = new (std::nothrow) YDGraphicsEngine();
            inOut = engine;
            return engine != nullptr ? 0 : kYDEntryFailed;
        }
        // Any other class first answers as a class that is not the engine's:
        // 0 only when the in/out object already held one.
        const int answer = inOut != nullptr ? 0 : kYDEntryFailed;
        if (iid == kSceneglDebugMenuClassID) {
            // The menu is stored either way; a menu that cannot be made
            // answers 12, a made one keeps the answer above.
            auto* menu = new (std::nothrow) SceneglDebugMenu(block);
            inOut = menu;
            return menu != nullptr ? answer : kYDEntryFailed;
        }
        return answer;
    }
    case kYDActionDelete:
        if (iid == kGraphicsEngineClassID) {
            auto* engine = dynamic_cast<YDGraphicsEngine*>(inOut);
            if (engine == nullptr)
                return kYDEntryFailed;
            delete engine;
            return 0;
        }
        if (iid == kSceneglDebugMenuClassID) {
            auto* menu = dynamic_cast<SceneglDebugMenu*>(inOut);
            if (menu == nullptr)
                return kYDEntryFailed;
            delete menu;
            return 0;
        }
        return 0;
    default:
        return 0;
    }
}
