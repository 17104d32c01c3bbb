// Saved settings per category and name, the wide interface's host request,
// sounds, and the ANSI code page setting.
#include <cstring>
#include <map>

#include "text/HostText.h"
#include "ISDK.h"
#include "Win32Text.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace YDFC::Routines;


using Settings = std::map<std::pair<std::u16string, std::u16string>, std::u16string>;
Settings& SettingsOf() { return PartStateOf<Settings>(*Host::Current(), "text.settings"); }

bool GetSetting(const TXString& category, const TXString& name, TXString& value) {
  std::u16string text;
  if (!GetSavedSetting(Text(category), Text(name), text)) return false;
  SetText(value, text);
  return true;
}

void SetSetting(const TXString& category, const TXString& name, const TXString& value) {
  SetSavedSetting(Text(category), Text(name), Text(value));
}

// The stand-in plays nothing; it accepts WAVE data.
bool PlaySound(void* data, bool, bool) {
  if (!data) return false;
  const char* bytes = static_cast<const char*>(data);
  bool wave = std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
  if (wave && Host::Current()) Host::Current()->Record("sound", "played WAVE data");
  return wave;
}

void Install(Host& host) {
  auto& r = host.Routines();
  r.Set<Info::GetSavedSetting>(&GetSetting);
  r.Set<Info::SetSavedSetting>(&SetSetting);
  r.Set<Info::PlaySound>(&PlaySound);
  // The wide interface's request runs the same numbered host actions as
  // routine 326.
  host.SDK().On<YDFC::SDKOps::HostRequest>([&host](short selector, void* in, void* out) {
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
  std::u16string category = FromUtf8(args[0]), name = FromUtf8(args[1]), value;
  if (args.size() == 3) {
    SetSavedSetting(category, name, FromUtf8(args[2]));
    return 0;
  }
  if (!GetSavedSetting(category, name, value)) {
    s.out << "setting " << args[0] << " " << args[1] << ": none\n";
    return 0;
  }
  s.out << "setting " << args[0] << " " << args[1] << ": " << ToUtf8(value) << "\n";
  return 0;
}

// codepage N: the system's ANSI code page for every module from now on.
int CmdCodePage(Session& s, const std::vector<std::string>& args) {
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
  Settings& settings = SettingsOf();
  auto it = settings.find({FoldCase(category), FoldCase(name)});
  if (it == settings.end()) return false;
  value = it->second;
  return true;
}

void SetSavedSetting(const std::u16string& category, const std::u16string& name, const std::u16string& value) {
  SettingsOf()[{FoldCase(category), FoldCase(name)}] = value;
}

size_t SavedSettingCount() { return SettingsOf().size(); }

}  // namespace ydhost
