// The real corestage.so loaded by the host: its registration table and the
// creation and destruction of its classes by identifier.
#include <gtest/gtest.h>

#include <sstream>

#include "HostServices.h"
#include "ydhost/Choosers.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

namespace {

const YDIID kModifyClass = YDIID::FromString("{792D2BB8-4B1F-4FF8-8C99-9AB47F32B225}");
const YDIID kSplitClass = YDIID::FromString("{8272F39D-6074-4ACB-9647-6F97206091BC}");
const YDIID kMergeClass = YDIID::FromString("{2A8F1FD3-8BDC-4C23-9C41-A09DCE05967F}");
const YDIID kAlignClass = YDIID::FromString("{03040D80-FE73-4DB3-A55F-73D658B1498C}");
const YDIID kAlignToolClass = YDIID::FromString("{A35E2912-60E4-4B73-B83C-ADCAC408643F}");
const YDIID kMenuClass = YDIID::FromString("{D3B7130C-D2D7-470B-9BAD-1F8FD16D599D}");
const YDIID kServiceClass = YDIID::FromString("{58F756CA-903E-4D9E-9C92-3C844BEAEE7D}");

// Each test gets its own host with the module loaded afresh. Complaints from the strict host are
// only gathered in violations, so a test that cares about them must check the list itself.
class ModuleEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetStrict(true);
    // Installed before Load, so complaints raised while the module loads and registers are caught
    // as well.
    host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    std::string error;
    module = host.Load(std::string(YD_PLUGIN_DIR) + "/corestage.so", &error);
    // A fatal failure in SetUp keeps the test body from running, so the tests may use module
    // without a null check.
    ASSERT_NE(module, nullptr) << error;
  }
  ydhost::Host host{YD_RESOURCE_DIR};
  ydhost::Module* module = nullptr;
  std::vector<std::string> violations;
};

TEST_F(ModuleEntryTest, RegistersItsRowsInOrder) {
  ASSERT_EQ(module->version(), 2500);
  const auto& regs = module->registrations;
  // Fatal, because the checks below index rows 0 to 9 directly.
  ASSERT_EQ(regs.size(), 10u);
  // The position in this array is the expected row number, so a reordered registration fails even
  // when the same classes are present.
  const YDIID classes[] = {kModifyClass, kSplitClass, kMergeClass, kAlignClass, kAlignToolClass, kMenuClass};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(regs[i].classID, classes[i]) << i;
    // Row 4 is kAlignToolClass, the one tool among these six; the other five are menu commands.
    EXPECT_EQ(regs[i].kind, i == 4 ? IID_ExtensionKindTool : IID_ExtensionKindMenu) << i;
    EXPECT_FALSE(regs[i].provider) << i;
  }
  EXPECT_EQ(regs[6].classID, kServiceClass);
  EXPECT_TRUE(regs[6].provider);
  // The migration manager's command, its participants' service and its
  // system test follow.
  EXPECT_EQ(regs[7].classID, YDIID::FromString("{91CEB495-DF5F-43A8-8871-02F34E6D8CCA}"));
  EXPECT_EQ(regs[7].kind, IID_ExtensionKindMenu);
  EXPECT_EQ(regs[8].classID, YDIID::FromString("{9B9B6BFD-079C-476A-9380-CC54FAEB2DFC}"));
  EXPECT_TRUE(regs[8].provider);
  EXPECT_EQ(regs[9].classID, YDIID::FromString("{019D3D7C-09B1-4537-A7DB-1A9A2028894B}"));
  EXPECT_EQ(regs[9].kind, IID_ExtensionKindSystemTest);
  EXPECT_FALSE(regs[9].provider);
  EXPECT_TRUE(violations.empty());
}

TEST_F(ModuleEntryTest, CreatesAndDeletesByIdentifier) {
  struct Case {
    const char* what;
    // In this table -4 asks for an object to be made and -5 for one to be deleted.
    int action;
    YDIID id;
    bool passObject;  // hand in an object the module made (the menu command)
    int result;
    bool objectAfter;
  };
  IYDUnknown* menu = nullptr;
  // Both objects are made before the table runs, since one case needs a live menu command to hand
  // in.
  ASSERT_EQ(host.Entry(module, -4, kMenuClass, menu), 0);
  ASSERT_NE(menu, nullptr);
  IYDUnknown* service = nullptr;
  ASSERT_EQ(host.Entry(module, -4, kServiceClass, service), 0);
  ASSERT_NE(service, nullptr);
  const YDIID unknown = YDIID::FromString("{00000000-1111-2222-3333-444444444444}");
  const Case cases[] = {
      {"unknown class", -4, unknown, false, 0, false},
      {"delete with another class", -5, kServiceClass, true, 12, true},
      {"delete nothing", -5, kMenuClass, false, 12, false},
      {"start-up", -1, unknown, false, 0, false},
      {"shut down", -2, unknown, false, 0, false},
      {"other", 7, unknown, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Passing a copy keeps menu intact for later rows and for the deletion at the end. In the
    // second row the menu command goes in under kServiceClass: the call returns 12 and inOut must
    // still be non-null.
    IYDUnknown* inOut = c.passObject ? menu : nullptr;
    EXPECT_EQ(host.Entry(module, c.action, c.id, inOut), c.result);
    EXPECT_EQ(inOut != nullptr, c.objectAfter);  // never cleared, never made
  }
  // Deletion comes last and pairs each object with the class that made it, which returns 0 where
  // the mismatched pair above returned 12.
  IYDUnknown* m = menu;
  EXPECT_EQ(host.Entry(module, -5, kMenuClass, m), 0);
  IYDUnknown* s = service;
  EXPECT_EQ(host.Entry(module, -5, kServiceClass, s), 0);
}

// The OBJ import's menu command: one undo event through the wide interface,
// named, opened and closed also when the file chooser is cancelled, and the
// host told after it.
TEST_F(ModuleEntryTest, ObjImportMenuRunsInOneNamedUndoEvent) {
  std::ostringstream out;
  ydhost::Session session{host, out, YD_PLUGIN_DIR, YD_BINARY_DIR};
  // Queued ahead of the command, because the chooser is answered while RunLine is still running.
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{});  // cancelled
  // Drops whatever loading logged, so the counts below cover the menu command alone.
  host.Log().Clear();
  ASSERT_EQ(session.RunLine("menu OBJ2YD"), 0) << out.str();
  // Shows that the command really reached the chooser, so the counts below describe the cancelled
  // path and not an earlier exit.
  EXPECT_EQ(ydhost::ChooserRuns(host).size(), 1u);
  for (const char* call : {"ISDK::BeginUndoEvent", "ISDK::NameUndoEvent", "ISDK::EndUndoEvent",
                           "ISDK::NotifyAfterUndoEvent"})
    EXPECT_EQ(host.Log().Count("corestage", call), 1u) << call;
  EXPECT_TRUE(violations.empty()) << (violations.empty() ? "" : violations.front());
}

}  // namespace
