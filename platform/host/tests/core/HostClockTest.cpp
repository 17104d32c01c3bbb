// The host's tick counter: on the wall clock by default, on the manual clock
// when the run asks for it through the environment (the fuzz stage does), and
// then moved only by what is advanced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ISDK.h"
#include "ydhost/Clock.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

namespace {

uint32_t Ticks(ydhost::Host& host) { return (*host.SDK().Get<YDFC::SDKOps::GetTickCount>())(); }

TEST(HostClockTest, TheEnvironmentStartsAHostOnTheManualClock) {
  struct Case {
    const char* value;  // nullptr: not set
    bool manual;
  };
  for (const Case c : {Case{nullptr, false}, Case{"0", false}, Case{"1", true}}) {
    if (c.value) setenv("YDHOST_MANUAL_CLOCK", c.value, 1);
    else unsetenv("YDHOST_MANUAL_CLOCK");
    ydhost::Host host;
    const uint32_t first = Ticks(host);
    usleep(30000);
    const uint32_t later = Ticks(host);
    if (c.manual) {
      EXPECT_EQ(first, 1u) << "a manual clock reads 1 at the start";
      EXPECT_EQ(later, 1u) << "the wall clock does not move it";
      ydhost::AdvanceClock(host, 250);
      EXPECT_EQ(Ticks(host), 251u);
      // A step lets time pass before each reading, and only then.
      ydhost::SetClockStepPerReading(host, 10);
      EXPECT_EQ(Ticks(host), 261u);
      EXPECT_EQ(Ticks(host), 271u);
      ydhost::SetClockStepPerReading(host, 0);
      EXPECT_EQ(Ticks(host), 271u);
    } else {
      EXPECT_GE(later - first, 20u) << (c.value ? c.value : "unset");
    }
  }
  unsetenv("YDHOST_MANUAL_CLOCK");
}

}  // namespace

// The same run names its sandbox folders the same way every time when it asks
// for counted names: each host takes the next free number in the temporary
// folder, a name already taken is passed over; without the setting the name
// is random.
TEST(HostClockTest, CountedTemporaryNamesAreTheNextFreeNumber) {
  namespace fs = std::filesystem;
  const fs::path tmp = fs::temp_directory_path() / ("yd-counted-" + std::to_string(getpid()));
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string keptTmp = oldTmp ? oldTmp : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  setenv("YD_COUNTED_TEMP_NAMES", "1", 1);
  auto sandboxOf = [](ydhost::Host& host) { return ydhost::Roots(host).sandbox; };
  {
    ydhost::Host first;
    const fs::path a = sandboxOf(first);
    ASSERT_EQ(a.parent_path(), tmp);
    const std::string name = a.filename().string();
    ASSERT_EQ(name.size(), 13u) << name;
    ASSERT_EQ(name.substr(0, 7), "ydhost-");
    const unsigned n = unsigned(std::stoul(name.substr(7)));
    char taken[32];
    std::snprintf(taken, sizeof taken, "ydhost-%06u", n + 1);
    fs::create_directories(tmp / taken);
    ydhost::Host second;
    char expected[32];
    std::snprintf(expected, sizeof expected, "ydhost-%06u", n + 2);
    EXPECT_EQ(sandboxOf(second), tmp / expected);
    EXPECT_TRUE(fs::is_directory(sandboxOf(second) / "User"));
  }
  unsetenv("YD_COUNTED_TEMP_NAMES");
  {
    ydhost::Host random;
    const std::string name = sandboxOf(random).filename().string();
    EXPECT_EQ(name.size(), 13u);
    EXPECT_EQ(name.substr(0, 7), "ydhost-");
  }
  if (oldTmp) setenv("TMPDIR", keptTmp.c_str(), 1);
  else unsetenv("TMPDIR");
  fs::remove_all(tmp);
}

// A host's sandbox goes with the host, and a program that ends without
// destroying its host (as a fuzz target does) leaves no sandbox behind.
TEST(HostSandbox, NoFolderOutlivesTheProgram) {
  namespace fs = std::filesystem;
  const fs::path tmp = fs::temp_directory_path() / ("yd-sandbox-" + std::to_string(getpid()));
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  const fs::path note = tmp / "sandbox.txt";
  fs::path destroyed;
  {
    ydhost::Host host;
    destroyed = ydhost::Roots(host).sandbox;
    ASSERT_TRUE(fs::is_directory(destroyed));
  }
  EXPECT_FALSE(fs::exists(destroyed));
  EXPECT_EXIT(
      {
        auto* kept = new ydhost::Host;
        const fs::path sandbox = ydhost::Roots(*kept).sandbox;
        std::FILE* f = std::fopen(note.c_str(), "w");
        if (f) {
          std::fputs(sandbox.c_str(), f);
          std::fclose(f);
        }
        std::exit(fs::is_directory(sandbox) ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
  std::FILE* f = std::fopen(note.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[4096] = {};
  const bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  ASSERT_TRUE(read);
  const fs::path left = line;
  EXPECT_EQ(left.filename().string().substr(0, 7), "ydhost-");
  EXPECT_FALSE(fs::exists(left)) << left;
  fs::remove_all(tmp);
}
