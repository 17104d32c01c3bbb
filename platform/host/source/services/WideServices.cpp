// Wide-interface operations of alerts, saved settings, program information,
// the tick counter and the document's root (length texts: Units.cpp).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "document/Routines.h"
#include "text/HostText.h"
#include "ISDK.h"
#include "Win32Time.h"
#include "ydhost/Clock.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace ydhost {
namespace {

using namespace YDFC::SDKOps;
using routines::H;

struct Clock {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  uint32_t advanced = 0;  // what the scripted user let pass (ticks)
  bool manual = false;    // only what was advanced counts
  uint32_t step = 0;      // manual: what passes before each reading
  ~Clock() { ydwin32::ResetTickSource(this); }
};

uint32_t ManualReading(void* context) {
  Clock& clock = *static_cast<Clock*>(context);
  return clock.advanced += clock.step;
}

// On the manual clock the system's tick, which modules read too, follows it.
void FollowManualClock(Clock& clock) {
  if (clock.manual)
    ydwin32::SetTickSource(&ManualReading, &clock);
  else
    ydwin32::ResetTickSource(&clock);
}

// Whether the host shows a document: with none open, the header query
// answers null (the stand-in keeps its document model either way).
struct DocumentShown {
  bool open = true;
};

void InstallWideServices(Host& host) {
  // A run that must go the same way every time (the fuzz stage) starts the
  // host on the manual clock: what modules throttle by time, such as
  // progress updates, then happens at the same inputs in every run.
  if (const char* manual = std::getenv("YDHOST_MANUAL_CLOCK"); manual && std::string_view(manual) == "1") {
    Clock& clock = PartStateOf<Clock>(host, "wide.clock");
    clock.manual = true;
    clock.advanced = 1;
    FollowManualClock(clock);
  }
  auto& sdk = host.SDK();
  sdk.On<ShowErrorAlert>([&host](const TXString& text, const TXString& advice) {
    UIModel::Of(host).Alert(UIAlert{"error", {Text(text), Text(advice)}, 0});
  });
  sdk.On<ShowAlert>([&host](const TXString& text, const TXString& advice, bool flag, const TXString& b1,
                            const TXString& b2, const TXString& b3) {
    UIModel::Of(host).Alert(UIAlert{"inform", {Text(text), Text(advice), Text(b1), Text(b2), Text(b3)}, flag ? 1 : 0});
  });
  // An alert with a link: recorded as an inform alert whose texts are the
  // message, the advice and the link's text (the second and fifth after them).
  sdk.On<YDFC::SDKOps::ShowAlertWithLink>([&host](const TXString& text, const TXString& second,
                                                  const TXString& advice, const TXString& link,
                                                  const TXString& fifth) {
    UIModel::Of(host).Alert(UIAlert{"link", {Text(text), Text(advice), Text(link), Text(second), Text(fifth)}, 0});
  });
  sdk.On<YDFC::SDKOps::GetSavedSetting>([](const TXString& category, const TXString& name, TXString& value) {
    std::u16string text;
    if (!ydhost::GetSavedSetting(Text(category), Text(name), text)) return false;
    SetText(value, text);
    return true;
  });
  sdk.On<YDFC::SDKOps::SetSavedSetting>([](const TXString& category, const TXString& name, const TXString& value) {
    ydhost::SetSavedSetting(Text(category), Text(name), Text(value));
  });
  sdk.On<GetProgramInfo>(
      [](int16_t& number, uint8_t& a, uint8_t& b, uint8_t& c, TXString& text1, TXString& text2) {
        number = 2500;
        a = 25;
        b = 0;
        c = 0;
        SetText(text1, u"Yardlow");
        SetText(text2, u"Yardlow 2025");
      });
  sdk.On<YDFC::SDKOps::GetTickCount>([&host]() {
    Clock& clock = PartStateOf<Clock>(host, "wide.clock");
    if (clock.manual) return ManualReading(&clock);
    auto elapsed = std::chrono::steady_clock::now() - clock.start;
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) + clock.advanced;
  });
  sdk.On<GetDrawingHeader>([&host]() {
    return PartStateOf<DocumentShown>(host, "wide.document shown").open ? H(host.Doc().Header()) : nullptr;
  });
}

HostPart partWideServices("wide services", &InstallWideServices);

// document-open yes|no: whether a document is open for the modules.
int CmdDocumentOpen(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1 || (args[0] != "yes" && args[0] != "no")) {
    s.Fail("usage: document-open yes|no");
    return 1;
  }
  PartStateOf<DocumentShown>(s.host, "wide.document shown").open = args[0] == "yes";
  return 0;
}
SessionCommand documentOpenCmd("document-open", "document-open yes|no  whether a document is open for the modules",
                               &CmdDocumentOpen);

// ticks <milliseconds>: time passes for the host's tick counter at once, so
// that sessions can step past what modules throttle by time.
int CmdTicks(Session& s, const std::vector<std::string>& args) {
  int32_t ms = 0;
  if (args.size() != 1 || !ParseInteger(args[0], ms) || ms < 0) {
    s.Fail("usage: ticks <milliseconds>");
    return 1;
  }
  AdvanceClock(s.host, uint32_t(ms));
  s.out << "ticks +" << ms << "\n";
  return 0;
}
SessionCommand ticksCmd("ticks", "ticks <milliseconds>", &CmdTicks);

// manual-clock on|off: the host's tick counter moves only by "ticks". A
// session whose module throttles work by time (a calculation at most once a
// second, say) then does the same work at the same commands however fast the
// machine runs it, so its dumps match their goldens under load too.
int CmdManualClock(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
    s.Fail("usage: manual-clock on|off");
    return 1;
  }
  SetManualClock(s.host, args[0] == "on");
  return 0;
}
SessionCommand manualClockCmd("manual-clock", "manual-clock on|off  the tick counter moves only by ticks",
                              &CmdManualClock);

}  // namespace

// A manual clock stands at the reading it had (at least 1: modules may keep 0
// for "never"); back on the wall clock it goes on from there.
void SetManualClock(Host& host, bool manual) {
  Clock& clock = PartStateOf<Clock>(host, "wide.clock");
  if (clock.manual == manual) return;
  const auto now = std::chrono::steady_clock::now();
  const uint32_t elapsed = uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now - clock.start).count());
  if (manual) {
    clock.advanced = std::max<uint32_t>(1, clock.advanced + elapsed);
  } else {
    clock.start = now;
  }
  clock.manual = manual;
  FollowManualClock(clock);
}

void SetClockStepPerReading(Host& host, uint32_t milliseconds) {
  PartStateOf<Clock>(host, "wide.clock").step = milliseconds;
}

void AdvanceClock(Host& host, uint32_t milliseconds) {
  PartStateOf<Clock>(host, "wide.clock").advanced += milliseconds;
}

}  // namespace ydhost
