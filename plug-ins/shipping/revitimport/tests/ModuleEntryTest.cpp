// The real revitimport.so loaded by the host: its registration table, the
// creation and destruction of its classes by identifier, and the service
// answering 0 or 1 with no exception leaving it.
#include <gtest/gtest.h>

#include "HostServices.h"
#include "IImportExportRevit.h"
#include "ydhost/Host.h"

namespace {

const YDIID kImportMenu = YDIID::FromString("{D913953B-3032-4C7E-98CA-BE7762F48605}");
const YDIID kExportMenu = YDIID::FromString("{C904A6A5-E574-4527-8C6C-D4FEBD8D4821}");
const YDIID kScriptLibrary = YDIID::FromString("{2829A602-294C-45B2-B572-106524BE6471}");
const YDIID kService = YDIID::FromString("{683D5C26-3B32-40B0-BFD0-A3EE595C8A4B}");

class RevitModuleEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module = host.Load(std::string(YD_PLUGIN_DIR) + "/revitimport.so", &error);
    ASSERT_NE(module, nullptr) << error;
  }
  ydhost::Host host{YD_RESOURCE_DIR};
  ydhost::Module* module = nullptr;
};

TEST_F(RevitModuleEntryTest, RegistersItsClassesAndService) {
  ASSERT_EQ(module->version(), 2500);
  const auto& regs = module->registrations;
  ASSERT_EQ(regs.size(), 4u);
  EXPECT_EQ(regs[0].classID, kImportMenu);
  EXPECT_EQ(regs[0].kind, IID_ExtensionKindMenu);
  EXPECT_EQ(regs[1].classID, kExportMenu);
  EXPECT_EQ(regs[2].classID, kScriptLibrary);
  EXPECT_EQ(regs[2].kind, IID_ExtensionKindScriptFunctions);
  EXPECT_EQ(regs[3].classID, kService);
  EXPECT_TRUE(regs[3].provider);
}

TEST_F(RevitModuleEntryTest, CreatesAndDeletesByIdentifier) {
  IYDUnknown* menu = nullptr;
  ASSERT_EQ(host.Entry(module, -4, kExportMenu, menu), 0);
  ASSERT_NE(menu, nullptr);
  // Two services are two objects, each working.
  IYDUnknown* first = nullptr;
  IYDUnknown* second = nullptr;
  ASSERT_EQ(host.Entry(module, -4, kService, first), 0);
  ASSERT_EQ(host.Entry(module, -4, kService, second), 0);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  for (IYDUnknown* s : {first, second}) {
    auto* service = dynamic_cast<Yardlow::Filing::IImportExportRevit*>(s);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->ImportFileWithOptions(nullptr, nullptr), 1);  // no file: failure, not a throw
    EXPECT_EQ(service->ExportToFile(nullptr), 1);
    EXPECT_EQ(service->BatchImportWithOptions(nullptr, nullptr), 1);
  }
  struct Case {
    const char* what;
    int action;
    YDIID id;
    IYDUnknown* object;
    int result;
  };
  const YDIID unknown = YDIID::FromString("{00000000-1111-2222-3333-444444444444}");
  const Case cases[] = {
      {"unknown class", -4, unknown, nullptr, 12},
      {"export menu id with a service object", -5, kExportMenu, first, 12},
      {"service id with the menu object", -5, kService, menu, 12},
      {"delete of an unknown class", -5, unknown, nullptr, 0},
      {"start-up", -1, unknown, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IYDUnknown* inOut = c.object;
    EXPECT_EQ(host.Entry(module, c.action, c.id, inOut), c.result);
    EXPECT_EQ(inOut, c.object);  // nothing deleted, nothing made
  }
  IYDUnknown* m = menu;
  EXPECT_EQ(host.Entry(module, -5, kExportMenu, m), 0);
  EXPECT_EQ(host.Entry(module, -5, kService, first), 0);
  EXPECT_EQ(host.Entry(module, -5, kService, second), 0);
}

}  // namespace
