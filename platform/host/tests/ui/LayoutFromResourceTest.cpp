// The SDK's dialog from a layout resource, with this program as the module:
// the path it asks for, a negative layout number, and a resource folder whose
// path does not fit the host's buffer.
#include <gtest/gtest.h>

#include "HostDialogs.h"
#include "ModuleLink.h"
#include "ydhost/Host.h"
#include "ydhost/UI.h"

namespace {
std::string gFolder = "UITest";

int ModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}
}  // namespace

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return gFolder.c_str(); }

namespace {

TEST(LayoutFromResource, AsksForTheNumberedLayoutOfTheModulesFolder) {
  ydhost::Host host(std::string(YD_TEST_DATA_DIR) + "/Resources");
  ydhost::Module* module = host.Attach("layouttest", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
  ydhost::ModuleScope scope(host, module);
  ydhost::UIModel& ui = ydhost::UIModel::Of(host);
  struct Case {
    std::string folder;
    int16_t number;
    bool built;
    const char* asked;  // the path the host was asked for, null when it was not asked
  };
  const std::string fits(128 - 1 - std::string("/DialogLayout/128 *").size(), 'f');
  const Case cases[] = {
      {"UITest", 128, true, "UITest/DialogLayout/128 *"},
      {"UITest", -5, false, "UITest/DialogLayout/-5 *"},
      {fits, 128, false, nullptr},  // fits exactly; no such folder
      {fits + "g", 128, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.substr(0, 12) + " " + std::to_string(c.number));
    gFolder = c.folder;
    size_t asked = host.Log().Count("ISDK::CreateLayoutDialogFromResource");
    int32_t id = JD_CreateLayoutFromResource(nullptr, c.number);
    EXPECT_EQ(id != 0, c.built);
    EXPECT_EQ(ui.ResourceFolders()["layouttest"], c.folder);
    bool fitted = c.folder.size() + std::string("/DialogLayout/128 *").size() < 128;
    EXPECT_EQ(host.Log().Count("ISDK::CreateLayoutDialogFromResource") - asked, fitted ? 1u : 0u);
    if (c.built) {
      EXPECT_EQ(ui.Find(id)->source, c.asked);
    } else if (c.asked) {
      EXPECT_EQ(host.Log().Count(std::string("layout resource not found: ") + c.asked), 1u);
    }
  }
}

}  // namespace
