// A settings-set file from outside, read as the tool reads a chosen set.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Categories.h"
#include "FuzzResources.h"
#include "ModuleLink.h"
#include "SettingsSets.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "attrpicker"; }

namespace {

int ModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

struct Setup {
  Setup() : host(std::make_unique<ydhost::Host>(YdFuzzResourceDir())) {
    // The scope needs the module that Attach returns, and the folder must exist before an input is
    // written into it.
    module = host->Attach("attrpickerfuzz", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(*host, module);
    folder = ydhost::Roots(*host).user / "Settings" / "attrpicker";
    std::filesystem::create_directories(folder);
  }
  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::filesystem::path folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup& setup = *new Setup;  // lives until exit
  // One host serves every input, so its log is emptied for each.
  setup.host->Log().Clear();
  // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
  // before the read below. Opening it truncates, so a short input keeps no tail of a longer one.
  std::ofstream(setup.folder / "input.xml", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  Attrpicker::CategoryChecks checks;
  // A rejected file simply ends the run. An accepted one must give 0 or 1 for each category row: a
  // 2 traps, which the fuzzer reports as a crash.
  if (Attrpicker::ReadSettingsSet(TXString("input"), checks)) {
    for (const Attrpicker::CategoryRow& r : Attrpicker::kCategories)
      if (checks.bytes[r.byte] > 1) __builtin_trap();
    Attrpicker::CategorySelection s;
    Attrpicker::ApplyChecks(checks, s);
  }
  return 0;
}
