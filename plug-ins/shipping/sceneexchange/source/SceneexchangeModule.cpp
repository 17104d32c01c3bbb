// The exchange module's entry: its one class, the exchange object.
#include <new>

#include "ModuleLink.h"
#include "Sceneexchange.h"

const char* GetPluginResourceFolder() { return "Sceneexchange"; }

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block)
{
    ModuleInit(block);
    using namespace Quorv;
    switch (action) {
    case kYDActionRegister:
        RegisterProvider(kSceneexchangeClassID, moduleInfo, true);
        return 0;
    case kYDActionCreate:
        if (iid == kSceneexchangeClassID) {
            inOut = new (std::nothrow) Sceneexchange();
            return inOut ? 0 : kYDEntryFailed;
        }
        // Not one of ours: the in/out object stays as it is; 12 only tells
        // that there was none, not that creating something failed.
        return inOut ? 0 : kYDEntryFailed;
    case kYDActionDelete:
        if (iid == kSceneexchangeClassID) {
            auto* object = dynamic_cast<Sceneexchange*>(inOut);
            if (!object) return kYDEntryFailed;
            delete object;
            return 0;
        }
        return 0;
    default:
        return 0;
    }
}
