// The host's tick counter: on the wall clock by default, on the manual clock
// when the run asks for it through the environment (the fuzz stage does), and
// then moved only by what is advanced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "ISDK.h"
#include "ydhost/Clock.h"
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
    } else {
      EXPECT_GE(later - first, 20u) << (c.value ? c.value : "unset");
    }
  }
  unsetenv("YDHOST_MANUAL_CLOCK");
}

}  // namespace
