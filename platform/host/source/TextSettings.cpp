// Saved settings per category and name, the wide interface's host request,
// the intersection of two lines, sounds, and the ANSI code page setting.
#include <cmath>
#include <cstring>
#include <map>

#include "ISDK.h"
#include "TXString.h"
#include "Win32Text.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace YDFC::Routines;

// Holds the saved settings in one map that the module routines, the setting command and the
// functions at the end of the file share, so a value stored by one is seen by the others. Install
// empties the map and registers the routines, including a line intersection and a sound check that
// keep no state of their own. The code page command works apart from all this and passes its
// number on to the Win32 text layer.
std::u16string Folded(const std::u16string& text) {
  std::u16string folded(text);
  // Upper-casing both key parts makes "Units" and "UNITS" one setting.
  if (!folded.empty()) CharUpperBuffW(folded.data(), uint32_t(folded.size()));
  return folded;
}

std::map<std::pair<std::u16string, std::u16string>, std::u16string> gSettings;

bool GetSetting(const TXString& category, const TXString& name, TXString& value) {
  std::u16string text;
  // A missing setting leaves the caller's value as it was; the result tells it from a stored empty
  // text.
  if (!GetSavedSetting(category.GetStdWString(), name.GetStdWString(), text)) return false;
  value.GetStdWStringRef().assign(text.data(), text.size());
  return true;
}

void SetSetting(const TXString& category, const TXString& name, const TXString& value) {
  SetSavedSetting(category.GetStdWString(), name.GetStdWString(),
                  std::u16string(value.GetData(), value.GetLength()));
}

// Flag 1: the lines are parallel (no point is written). Flag 2: the point
// lies on both segments.
void LineLineIntersection(const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2, bool* parallel,
                          bool* onBoth, WorldPt* at) {
  double ax = a2.x - a1.x, ay = a2.y - a1.y, bx = b2.x - b1.x, by = b2.y - b1.y;
  // The cross product of the two directions. For (0,0)-(2,0) and (1,-1)-(1,1) it is 4, t and u are
  // both 0.5, and the point is (1,0).
  double d = ax * by - ay * bx;
  double scale = std::max({std::fabs(ax), std::fabs(ay)}) * std::max({std::fabs(bx), std::fabs(by)});
  // The limit grows with the segments' extents, so the test does not depend on drawing scale. A
  // segment of zero length counts as parallel, which also keeps a zero d out of the divisions
  // below.
  bool isParallel = scale == 0 || std::fabs(d) <= 1e-13 * scale;
  if (parallel) *parallel = isParallel;
  if (onBoth) *onBoth = false;
  if (isParallel) return;
  // t and u are the fractions along the first and second segment. They are not clamped, so the
  // point may lie beyond either end.
  double t = ((b1.x - a1.x) * by - (b1.y - a1.y) * bx) / d;
  double u = ((b1.x - a1.x) * ay - (b1.y - a1.y) * ax) / d;
  if (at) {
    at->x = a1.x + t * ax;
    at->y = a1.y + t * ay;
  }
  // The tolerance applies to the fractions, not to distance: a segment 1000 long accepts a point
  // about 0.000001 past its end.
  const double eps = 1e-9;
  if (onBoth) *onBoth = t >= -eps && t <= 1 + eps && u >= -eps && u <= 1 + eps;
}

// The stand-in plays nothing; it accepts WAVE data.
bool PlaySound(void* data, bool, bool) {
  if (!data) return false;
  const char* bytes = static_cast<const char*>(data);
  // A WAVE file starts with RIFF, a four-byte size and then WAVE, hence the offset of 8.
  bool wave = std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
  if (wave && Host::Current()) Host::Current()->Record("sound", "played WAVE data");
  return wave;
}

void Install(Host& host) {
  gSettings.clear();
  auto& r = host.Routines();
  r.Set<Info::GetSavedSetting>(&GetSetting);
  r.Set<Info::SetSavedSetting>(&SetSetting);
  r.Set<Info::LineLineIntersection>(&LineLineIntersection);
  r.Set<Info::PlaySound>(&PlaySound);
  // The wide interface's request runs the same numbered host actions as
  // routine 326.
  host.SDK().On<YDFC::SDKOps::HostRequest>([&host](short selector, void* in, void* out) {
    // Looked up on each call, so the order in which parts are installed does not matter; with no
    // routine registered the request answers false.
    auto request = reinterpret_cast<Info::HostRequest::Fn>(host.Routines().Find(Info::HostRequest::selector));
    return request ? request(selector, in, out, true) : false;
  });
}

HostPart part("settings", &Install);

// setting CATEGORY NAME [VALUE]: stores or prints a saved setting.
int CmdSetting(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 2 && args.size() != 3) {
    s.Fail("usage: setting <category> <name> [value]");
    return 1;
  }
  TXString category(args[0]), name(args[1]);
  if (args.size() == 3) {
    SetSetting(category, name, TXString(args[2]));
    return 0;
  }
  TXString value;
  if (!GetSetting(category, name, value)) {
    // A missing setting is an ordinary answer, not a failure of the command.
    s.out << "setting " << args[0] << " " << args[1] << ": none\n";
    return 0;
  }
  s.out << "setting " << args[0] << " " << args[1] << ": " << value.GetCharPtr() << "\n";
  return 0;
}

// codepage N: the system's ANSI code page for every module from now on.
int CmdCodePage(Session& s, const std::vector<std::string>& args) {
  // A wrong argument count and text without a leading number both give 0, which leads to the usage
  // message.
  unsigned long cp = args.size() == 1 ? std::strtoul(args[0].c_str(), nullptr, 10) : 0;
  if (cp == 0 || !YDWin32::IsCodePageSupported(uint32_t(cp))) {
    s.Fail("usage: codepage <supported code page number>");
    return 1;
  }
  YDWin32::SetAnsiCodePage(uint32_t(cp));
  s.out << "ANSI code page " << cp << "\n";
  return 0;
}

SessionCommand settingCmd("setting", "setting <category> <name> [value]", &CmdSetting);
SessionCommand codePageCmd("codepage", "codepage <number>", &CmdCodePage);

}  // namespace

bool GetSavedSetting(const std::u16string& category, const std::u16string& name, std::u16string& value) {
  // Must fold exactly as SetSavedSetting does, or stored entries would not be found.
  auto it = gSettings.find({Folded(category), Folded(name)});
  if (it == gSettings.end()) return false;
  value = it->second;
  return true;
}

void SetSavedSetting(const std::u16string& category, const std::u16string& name, const std::u16string& value) {
  // Replaces an earlier value under the same folded key; an empty value still keeps its entry and
  // is counted.
  gSettings[{Folded(category), Folded(name)}] = value;
}

size_t SavedSettingCount() { return gSettings.size(); }

}  // namespace ydhost
