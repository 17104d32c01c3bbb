// libFuzzer target: the hydrozone lists' XML files as a user's settings
// folder may hold them (any bytes, as the water-use file and, halved, as the
// method file). Reading must end at the first empty name, the lists written
// back must read again with the same names, and the values to the writer's
// precision.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "FuzzResources.h"
#include "ModuleLink.h"
#include "hydrozone/HydrozoneLists.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block);

namespace {

using namespace Irrigation::Extensions;

struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Attach("sprinkler", &plugin_module_main, &plugin_module_ver, &plugin_module_deinit);
  std::filesystem::path folder = ydhost::StandardFolder(*host, 198, true, u"");
};

void Write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  session.host->Log().Clear();
  std::filesystem::create_directories(session.folder);
  Write(session.folder / "HydrozoneWaterUses.xml", data, size);
  Write(session.folder / "HydroZoneMethods.xml", data, size / 2);
  ydhost::ModuleScope scope(*session.host, session.module);
  gHostCallBack = &session.module->block;
  ResetHydrozoneLists();
  const std::vector<HydrozoneWaterUse> uses = GetHydrozoneWaterUses();
  const std::vector<TXString> methods = GetHydrozoneMethods();
  for (const HydrozoneWaterUse& w : uses)
    if (w.name.IsEmpty()) __builtin_trap();
  for (const TXString& m : methods)
    if (m.IsEmpty()) __builtin_trap();
  if (!uses.empty()) SetWaterUseValue(0, uses[0].value);
  SaveHydrozoneWaterUses();
  SaveHydrozoneMethods();
  ResetHydrozoneLists();
  const std::vector<HydrozoneWaterUse> again = GetHydrozoneWaterUses();
  if (again.size() != uses.size()) __builtin_trap();
  for (size_t i = 0; i < uses.size(); ++i) {
    if (!(again[i].name == uses[i].name)) __builtin_trap();
    const double a = again[i].value, b = uses[i].value;
    if (std::isfinite(b) && std::fabs(b) < 1e12 && std::fabs(a - b) > 1e-4 * std::max(1.0, std::fabs(b)))
      __builtin_trap();
  }
  if (GetHydrozoneMethods().size() != methods.size()) __builtin_trap();
  return 0;
}
