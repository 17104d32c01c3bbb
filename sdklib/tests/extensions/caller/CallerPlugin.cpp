// A second plug-in whose script functions call the fixture's named routines
// through the host; neither module links the other.
#include <cstring>

#include "../fixture/ExtensionFixture.h"
#include "HostRoutines.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

using namespace YDFC::ExtensionSupport;
using namespace Yardlow::Extension;

namespace {

// Offers the host two script functions that reach routines by name through the host's callback
// block. The entry point hands each action to a class table, whose single row creates the
// extension object. That object passes the function table below to its base class and adds the
// routine library to its event sink, and the library's Execute then runs a function by its row
// index in the same table.
const SFunctionDef kFunctions[] = {
    {"Caller_Sum", "Caller", "Fixture_Add of another library", 2500, 0, 1,
     {{"inA", kArgReal}, {"inB", kArgReal}, {"RETURN", kArgReal}, {nullptr, 0}}},
    {"Caller_Missing", "Caller", "Calls a routine no library offers", 2500, 0, 1, {{"RETURN", kArgBool}, {nullptr, 0}}},
    {nullptr, nullptr, nullptr, 0, 0, 0, {{nullptr, 0}}},
};

class CCallerRoutines : public YDPluginLibraryRoutine {
 public:
  // Picks the branch by the row's name, so rows can be reordered without touching this code. The
  // index must be that of a named row: the closing row's name is null, which strcmp can't take.
  void Execute(int32_t index, YDPluginLibraryArgTable& table) override {
    if (index < 0) return;
    const char* name = kFunctions[index].name;
    if (std::strcmp(name, "Caller_Sum") == 0) {
      TXString routine("Fixture_Add");
      // Stays the answer when the routine isn't found, the call fails or the callee's own result
      // is false, so a script also sees -1 if that is the true sum.
      double sum = -1;
      if (JD_FindPluginLibraryRoutine(gHostCallBack, routine)) {
        YDPluginLibraryArgTable call;
        call.GetArgument(0).SetReal(table.GetArgument(0).GetReal());
        call.GetArgument(1).SetReal(table.GetArgument(1).GetReal());
        call.GetArgument(2).RefReal();  // the output the callee writes
        if (JD_CallPluginLibrary(gHostCallBack, routine, call.GetData(), 0) && call.GetResult().GetBool())
          sum = call.GetArgument(2).GetReal();
      }
      table.GetResult().SetReal(sum);
    } else if (std::strcmp(name, "Caller_Missing") == 0) {
      TXString routine("No_Such_Routine");
      YDPluginLibraryArgTable call;
      bool found = JD_FindPluginLibraryRoutine(gHostCallBack, routine);
      bool ran = JD_CallPluginLibrary(gHostCallBack, routine, call.GetData(), -1);
      // Both calls have already run, so true means that either the lookup or the call succeeded
      // for the unknown name.
      table.GetResult().SetBool(found || ran);
    }
  }
};

class CExtCallerFunctions : public YDExtensionYSFunctions {
 public:
  explicit CExtCallerFunctions(CallBackBlock* block) : YDExtensionYSFunctions(block, kFunctions), fName("CallerFunctions") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override { return new YDYSFunctions_EventSink(owner); }
  void RegisterRoutines() override {
    // With no cached sink, or one of another type, the cast gives null and no routines are added.
    if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink())) sink->AddRoutines(new CCallerRoutines, false);
  }

 private:
  TXString fName;
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "ydextcaller"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  static const ModuleClassRow kRows[] = {
      {&kCallerLibraryClass, &IID_ExtensionKindScriptFunctions, [](CallBackBlock* block) -> IYDUnknown* { return new CExtCallerFunctions(block); }},
  };
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows);
}
