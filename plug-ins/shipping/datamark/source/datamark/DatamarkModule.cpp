// The module entry of the data tag library: registration of the module's
// classes at -3, their creation at -4 and deletion at -5.
#include "HostServices.h"
#include "ModuleLink.h"
#include "datamark/formula/DataHelper.h"

namespace {

struct ClassRow {
  const YDIID* classID;
  IYDUnknown* (*create)(CallBackBlock*);
};

// Providers in registration order.
const ClassRow kProviders[] = {
    {&IID_IDataParamsHelper, [](CallBackBlock* b) -> IYDUnknown* { return new Datamark::Formula::CDataHelper(b); }},
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Datamark"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  switch (action) {
    case kYDActionRegister: {
      int result = 0;
      for (const auto& row : kProviders)
        if (int r = RegisterProvider(*row.classID, moduleInfo, true)) result = r;
      return result;
    }
    case kYDActionCreate:
      for (const auto& row : kProviders) {
        if (*row.classID != iid) continue;
        inOut = row.create(block);
        return inOut ? 0 : kYDEntryFailed;
      }
      return kYDEntryFailed;
    case kYDActionDelete:
      delete inOut;
      inOut = nullptr;
      return 0;
    default:
      return 0;
  }
}
