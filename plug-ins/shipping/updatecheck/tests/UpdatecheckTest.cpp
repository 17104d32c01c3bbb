// updatecheck loaded by the host stand-in: whether it announces itself to
// the update service when registered, what its entry answers, and the check
// its command starts.
#include <algorithm>

#include "PluginCommandHost.h"
#include "ydhost/SmallCommands.h"

namespace {

// The tests load the module through the command host and judge it by the "services" records in the
// host's log, its entry's answers and the host's count of finished checks.
class UpdatecheckTest : public PluginCommandHost {
 protected:
  UpdatecheckTest() : PluginCommandHost("") {}
  // Counts exact name matches over everything still in the log, so earlier loads count too until
  // the log is cleared.
  size_t Logged(const std::string& name) {
    const auto& records = host.Log().Records();
    return size_t(std::count_if(records.begin(), records.end(), [&](const ydhost::CallRecord& r) {
      return r.channel == "services" && r.name == name;
    }));
  }
  int EntryAnswer(int action) {
    IYDUnknown* none = nullptr;
    return host.Entry(host.FindModule("updatecheck"), action, YDIID{}, none);
  }
};

TEST_F(UpdatecheckTest, RegistrationAnnouncesTheCommandOnlyWhenTheUpdateCheckIsOn) {
  Run("load updatecheck");
  EXPECT_EQ(Logged("IdentifierService Register"), 1u);
  EXPECT_TRUE(host.FindModule("updatecheck")->registered);  // -3 answered 0
  EXPECT_EQ(EntryAnswer(-1), 32);
  // Without the unload and clear, the first load's record would still be counted and the 0
  // expected below would be 1.
  host.UnloadAll();
  host.Log().Clear();
  ydhost::SetUpdateCheckEnabled(host, false);
  Run("load updatecheck");
  EXPECT_EQ(Logged("IdentifierService Register"), 0u);
  EXPECT_TRUE(host.FindModule("updatecheck")->registered);
  EXPECT_EQ(EntryAnswer(-1), 32);
  // Counted again because the entry was called in between: answering -1 must not announce either.
  EXPECT_EQ(Logged("IdentifierService Register"), 0u);
}

TEST_F(UpdatecheckTest, TheCommandRunsTheCheckAndReportsItDone) {
  Run("load updatecheck");
  EXPECT_EQ(Menu("updatecheck"), 0);
  EXPECT_EQ(Logged("IdentifierService RunCheck"), 1u);
  EXPECT_EQ(ydhost::UpdateChecksDone(host), 1);
  // A second run without reloading must check again, taking the count from 1 to 2.
  EXPECT_EQ(Menu("updatecheck"), 0);
  EXPECT_EQ(ydhost::UpdateChecksDone(host), 2);
}

}  // namespace
