// The cloudclient plug-in: ten cloud menu commands, the cloud communicator
// service and the cloud menu list. Registration also fills the menu list
// in the order the cloud menu shows its entries.
#include <new>

#include "CloudMenus.h"
#include "HostServices.h"
#include "ModuleLink.h"
#include "Preparation.h"
#include "YCSCommunicator.h"

namespace {

using namespace YCSClientModule;
using Yardlow::Cloud::CCloudMenuSupport;
using Yardlow::Cloud::ICloudMenuSupport;
using Yardlow::Cloud::IID_ICloudMenuSupport;
using Yardlow::Extension::IID_IYCSCommunicator;

constexpr int kStartUpAnswer = 32;

// Ties a class identifier to the functions that build and destroy that class. The identifier is
// held by address, so it must live as long as the table.
struct ClassRow {
  const YDIID* classID;
  IYDUnknown* (*create)(CallBackBlock* block);
  bool (*destroy)(IYDUnknown* object);
};

template <class T>
IYDUnknown* Make(CallBackBlock* block) {
  // When memory runs out this gives null instead of throwing, and the create action turns the null
  // into kYDEntryFailed.
  return new (std::nothrow) T(block);
}
// The call-back block is accepted but unused, so that services without a constructor argument
// still fit ClassRow::create.
template <class T>
IYDUnknown* MakeService(CallBackBlock*) {
  return new (std::nothrow) T();
}

// The twelve classes: the commands in registration order, then the
// communicator and the cloud menu list.
const ClassRow kClasses[] = {
    {&kCloudCommands[0].classID, &Make<CExtMenuOpenYCSFolder>, &DestroyModuleObjectAs<CExtMenuOpenYCSFolder>},
    {&kCloudCommands[1].classID, &Make<CExtMenuLaunchYCSWebsite>, &DestroyModuleObjectAs<CExtMenuLaunchYCSWebsite>},
    {&kCloudCommands[2].classID, &Make<CExtMenuPublish>, &DestroyModuleObjectAs<CExtMenuPublish>},
    {&kCloudCommands[3].classID, &Make<CExtMenuStatus>, &DestroyModuleObjectAs<CExtMenuStatus>},
    {&kCloudCommands[4].classID, &Make<CExtMenuSettings>, &DestroyModuleObjectAs<CExtMenuSettings>},
    {&kCloudCommands[5].classID, &Make<CExtMenuDropboxIntegration>, &DestroyModuleObjectAs<CExtMenuDropboxIntegration>},
    {&kCloudCommands[6].classID, &Make<CExtMenuYCSHelp>, &DestroyModuleObjectAs<CExtMenuYCSHelp>},
    {&kCloudCommands[7].classID, &Make<CExtMenuAboutYCS>, &DestroyModuleObjectAs<CExtMenuAboutYCS>},
    {&kCloudCommands[8].classID, &Make<CExtMenuTour>, &DestroyModuleObjectAs<CExtMenuTour>},
    {&kCloudCommands[9].classID, &Make<CExtMenuSeparator>, &DestroyModuleObjectAs<CExtMenuSeparator>},
    {&IID_IYCSCommunicator, &MakeService<CYCSCommunicator>, &DestroyModuleObjectAs<CYCSCommunicator>},
    {&IID_ICloudMenuSupport, &MakeService<CCloudMenuSupport>, &DestroyModuleObjectAs<CCloudMenuSupport>},
};

// Compares identifiers by value, row by row, and gives null for a class this module does not have.
// Callers must test for that: create treats it as a failure, delete as nothing to do.
const ClassRow* RowOf(const YDIID& iid) {
  for (const ClassRow& row : kClasses)
    if (*row.classID == iid) return &row;
  return nullptr;
}

// The providers are registered before the query because the menu list asked for is this module's
// own service. If the query fails, the list stays unfilled and registration still answers 0.
void Register(void* moduleInfo) {
  for (const CloudCommand& command : kCloudCommands)
    RegisterExtension(command.classID, IID_ExtensionKindMenu, moduleInfo, true);
  RegisterProvider(IID_IYCSCommunicator, moduleInfo, true);
  RegisterProvider(IID_ICloudMenuSupport, moduleInfo, true);
  ICloudMenuSupport* menu = nullptr;
  if (JD_YDQueryInterface(IID_ICloudMenuSupport, reinterpret_cast<void**>(&menu)) == 0 && menu) {
    // AddItem appends without looking for duplicates, which the repeated separator relies on.
    for (const YDIID& id : CloudMenuOrder()) menu->AddItem(id);
    // This gives back the reference from the query. The list keeps its entries, since its Release
    // only counts down.
    menu->Release();
  }
}

// The connection state goes with the module.
struct PreparationRelease {
  // As a static object's destructor this runs when the module is unloaded, not on one of the
  // host's actions.
  ~PreparationRelease() { ReleasePreparation(); }
} gPreparationRelease;

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "cloudclient"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  // Both calls come before the switch, so they run for every action, including those that fall to
  // the default.
  ModuleInit(block);
  ReleaseCachedServices(action);
  switch (action) {
    case kYDActionRegister:
      Register(moduleInfo);
      return 0;
    case kYDActionCreate: {
      const ClassRow* row = RowOf(iid);
      if (!row) return kYDEntryFailed;
      // A failed creation leaves null in inOut as well as answering kYDEntryFailed.
      inOut = row->create(block);
      return inOut ? 0 : kYDEntryFailed;
    }
    case kYDActionDelete: {
      const ClassRow* row = RowOf(iid);
      if (!row) return 0;
      // The row's destroy function is bound to the class that iid names. If it refuses the object,
      // inOut keeps its pointer; after success it is cleared so that the caller holds no pointer
      // to a destroyed object.
      if (!row->destroy(inOut)) return kYDEntryFailed;
      inOut = nullptr;
      return 0;
    }
    case kYDActionStartUp:
      return kStartUpAnswer;
    // The connection state stays until the module is unloaded.
    default:
      return 0;
  }
}
