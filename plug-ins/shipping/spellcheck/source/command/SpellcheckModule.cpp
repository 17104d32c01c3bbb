// spellcheck.so: the module entry and the spelling menu command with its own
// event sink, which owns the run state from its creation to its destruction.
#include <new>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "command/SpellCheckRun.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

using namespace YDFC::ExtensionSupport;
using namespace Yardlow::Extension;

namespace {

constexpr YDIID kSpellcheckClass = YDIID::FromString("{94AD667D-53ED-4066-9860-5D8991088180}");

const MenuDefinitionByIndex kMenuDefinition{1, 0, 12000, 1, 12000, 2, 12001, 1, 0, 0, " "};

class CSpellcheckMenuCommand_EventSink : public YCOMImpl<IMenuEventSink> {
 public:
  explicit CSpellcheckMenuCommand_EventSink(IYDUnknown* owner) : YCOMImpl(owner) {
    // The state is built in place in host memory. If that allocation fails, fRun stays null, and
    // Event and the destructor then leave it alone.
    void* memory = JD_AllocateMemory(gHostCallBack, sizeof(SpellCheckRun));
    if (memory) {
      fRun = new (memory) SpellCheckRun();
      SpellRunInit(*fRun);
    }
  }
  ~CSpellcheckMenuCommand_EventSink() override {
    if (!fRun) return;
    // Undoes the constructor's steps in reverse: SpellRunFree needs the object still alive, and
    // the memory goes back to the host because it did not come from operator new.
    SpellRunFree(*fRun);
    fRun->~SpellCheckRun();
    JD_FreeMemory(gHostCallBack, fRun);
  }
  int32_t Event(MenuMessage* message) override {
    if (message && message->fAction == kMenuRun && fRun) SpellRunCommand(*fRun);
    return 0;
  }

 private:
  SpellCheckRun* fRun = nullptr;
};

class CSpellcheckMenuCommand : public YDExtensionMenu {
 public:
  explicit CSpellcheckMenuCommand(CallBackBlock* block) : YDExtensionMenu(block, kMenuDefinition) {}
  // The result is a reference, so the name sits in a member that outlives the call; a local string
  // would be gone on return.
  const TXString& GetUniversalName() override {
    fName = TXString("Spellcheck");
    return fName;
  }
  int32_t GetFixedValue() override { return 1; }
  IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) CSpellcheckMenuCommand_EventSink(owner);
  }

 private:
  TXString fName;
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Spellcheck"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  switch (action) {
    case kYDActionRegister:
      return RegisterExtension(kSpellcheckClass, IID_ExtensionKindMenu, moduleInfo, true);
    case kYDActionCreate:
      // Another class's identifier is answered 0, with inOut left as it was.
      if (iid != kSpellcheckClass) return 0;
      inOut = new (std::nothrow) CSpellcheckMenuCommand(block);
      return inOut ? 0 : kYDEntryFailed;
    case kYDActionDelete: {
      if (iid != kSpellcheckClass) return 0;
      // The cast gives null for a null inOut as well as for an object of another type, so only a
      // command of this class is deleted.
      auto* command = dynamic_cast<CSpellcheckMenuCommand*>(inOut);
      if (!command) return kYDEntryFailed;
      delete command;
      // Keeps the caller's reference from pointing at the deleted command.
      inOut = nullptr;
      return 0;
    }
    default:
      return 0;
  }
}
