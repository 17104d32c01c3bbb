// Saved settings per category and name, the wide interface's host request,
// sounds, and the ANSI code page setting. Saved settings last: they live in
// the settings file of the host's user folder, read at the first use and
// written whole after each change (text/SettingsFile.h).
#include <cstring>
#include <map>

#include "text/SettingsFile.h"
#include "ydhost/Files.h"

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


struct SettingsState {
  SavedSettings values;
  std::filesystem::path file;  // where they were read from
};
// The settings of the current host, read again when its user folder moved.
SettingsState& StateOf() {
  Host& host = *Host::Current();
  SettingsState& state = PartStateOf<SettingsState>(host, "text.settings");
  std::filesystem::path file = SettingsFilePath(Roots(host).user);
  if (state.file != file) {
    state.file = file;
    state.values.clear();
    SavedSettings read;
    ReadSettingsFile(file, read);
    // Names are found without case.
    for (auto& [key, value] : read) state.values[{FoldCase(key.first), FoldCase(key.second)}] = std::move(value);
  }
  return state;
}

bool GetSetting(const TXString& category, const TXString& name, TXString& value) {
  std::u16string text;
  if (!GetSavedSetting(Text(category), Text(name), text)) return false;
  SetText(value, text);
  return true;
}

void SetSetting(const TXString& category, const TXString& name, const TXString& value) {
  SetSavedSetting(Text(category), Text(name), Text(value));
}

void InstallSettings(Host& host) {
  auto& r = host.Routines();
  r.Set<Info::GetSavedSetting>(&GetSetting);
  r.Set<Info::SetSavedSetting>(&SetSetting);
  // The wide interface's request runs the same numbered host actions as
  // routine 326.
  host.SDK().On<YDFC::SDKOps::HostRequest>([&host](short selector, void* in, void* out) {
    auto request = reinterpret_cast<Info::HostRequest::Fn>(host.Routines().Find(Info::HostRequest::selector));
    return request ? request(selector, in, out, true) : false;
  });
}

HostPart partSettings("settings", &InstallSettings);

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
  SavedSettings& settings = StateOf().values;
  auto it = settings.find({FoldCase(category), FoldCase(name)});
  if (it == settings.end()) return false;
  value = it->second;
  return true;
}

void SetSavedSetting(const std::u16string& category, const std::u16string& name, const std::u16string& value) {
  SettingsState& state = StateOf();
  state.values[{FoldCase(category), FoldCase(name)}] = value;
  if (!state.file.empty() && !WriteSettingsFile(state.file, state.values))
    Host::Current()->Record("settings", "cannot write " + state.file.string());
}

size_t SavedSettingCount() { return StateOf().values.size(); }

}  // namespace ydhost
