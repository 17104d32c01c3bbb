// What the user-data migration asks of the host: the version numbers, the
// current workspace, the program-state refresh after a migration, document
// conversion (the stand-in copies the file and records it), the requests
// around a run (4244 the state flag, 5606 and 5607 about shortcuts, 5608
// after favourites), host variable 41, the preferences service, and the
// session commands that set up a fixture: registry values, a first-run
// start of a menu command and a check mark in a dialog's tree.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "HostServices.h"
#include "IMigrationManagerSupport.h"
#include "Win32Com.h"
#include "text/HostText.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIExtra.h"

namespace ydhost {
namespace {

namespace fs = std::filesystem;
using namespace Yardlow::Filing;

constexpr int16_t kStateVariable = 41;
constexpr const char* kCurrentUser = "HKEY_CURRENT_USER";

struct MigrationState {
  uint8_t major = 26;
  std::u16string workspace = u"Default.ydw";
  bool stateFlag = false;
  bool variable41 = true;
  std::vector<std::string> taken;  // preference files taken
};
MigrationState& State(Host& host) { return PartStateOf<MigrationState>(host, "services.migration"); }

std::string PathText(const TXString& text) { return DiskPath(Text(text)).string(); }

// A shortcut of the stand-in: a ".lnk" file whose first line is the path it
// leads to.
std::string ShortcutTarget(const std::string& path) {
  fs::path p(path);
  std::string extension = p.extension().string();
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".lnk") return path;
  std::ifstream in(p);
  std::string line;
  if (!std::getline(in, line) || line.empty()) return path;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

class PreferencesImport final : public HostCounted<IPreferencesImport> {
 public:
  explicit PreferencesImport(Host& host) : fHost(host) {}
  int32_t TakeFile(IFileIdentifier*& file) override {
    fs::path p = PathOf(file);
    if (p.empty()) return kFilingBadArgument;
    State(fHost).taken.push_back(p.string());
    fHost.Record("migration", "preferences taken from " + p.filename().string());
    return 0;
  }
  int32_t Apply() override {
    fHost.Record("migration", "preferences applied");
    return State(fHost).taken.empty() ? kFilingNotSet : 0;
  }

 private:
  Host& fHost;
};

struct Holder {
  std::unique_ptr<PreferencesImport> preferences;
};

void InstallMigrationServices(Host& host) {
  Holder& holder = PartStateOf<Holder>(host, "services.migration.holder");
  holder.preferences = std::make_unique<PreferencesImport>(host);
  host.AddService(IID_IPreferencesImport, holder.preferences.get());
  auto& sdk = host.SDK();
  namespace Op = YDFC::SDKOps;
  sdk.On<Op::GetHostVersion_2>([&host](int16_t& product, uint8_t& major, uint8_t& minor, uint8_t& maintenance,
                                       TXString& text, TXString& build) {
    product = 1;
    major = State(host).major;
    minor = 0;
    maintenance = 0;
    SetText(text, FromUtf8(std::to_string(1995 + major)));
    SetText(build, u"stand-in");
  });
  sdk.On<Op::GetCurrentWorkspaceName>([&host](TXString& out) { SetText(out, State(host).workspace); });
  sdk.On<Op::SetCurrentWorkspace>([&host](const TXString& name) {
    State(host).workspace = Text(name);
    host.Record("migration", "current workspace " + ToUtf8(Text(name)));
  });
  sdk.On<Op::EndProgramStateChange>([&host]() { host.Record("migration", "program state change ended"); });
  sdk.On<Op::RefreshProgramState>([&host]() { host.Record("migration", "program state refreshed"); });
  // The stand-in's documents of earlier versions need no change: the
  // conversion copies the file and records it.
  sdk.On<Op::ConvertDocumentFile>([&host](IFileIdentifier* source, IFileIdentifier* target) {
    fs::path from = PathOf(source), to = PathOf(target);
    std::error_code ec;
    if (from.empty() || to.empty() || !fs::is_regular_file(from, ec)) return false;
    NoteFolderChange();
    fs::create_directories(to.parent_path(), ec);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    host.Record("migration", "converted " + from.filename().string() + " into " + to.filename().string());
    return !ec;
  });
  sdk.On<Op::GetPluginFileInfo>([](IFileIdentifier*, void*) { return false; });

  SDKHandlers::Handler<Op::GetHostVariable> getBefore;
  if (const auto* previous = sdk.Get<Op::GetHostVariable>()) getBefore = *previous;
  sdk.On<Op::GetHostVariable>([getBefore, &host](int16_t number, void* value) {
    if (number != kStateVariable) return getBefore ? getBefore(number, value) : false;
    if (!value) return false;
    *static_cast<bool*>(value) = State(host).variable41;
    return true;
  });
  SDKHandlers::Handler<Op::SetHostVariable> setBefore;
  if (const auto* previous = sdk.Get<Op::SetHostVariable>()) setBefore = *previous;
  sdk.On<Op::SetHostVariable>([setBefore, &host](short number, const void* value) {
    if (number != kStateVariable) return setBefore ? setBefore(number, value) : false;
    if (!value) return false;
    State(host).variable41 = *static_cast<const bool*>(value);
    host.Record("migration", std::string("variable 41 ") + (State(host).variable41 ? "on" : "off"));
    return true;
  });

  host.Requests()[4244] = [&host](void* in, void* out) {
    if (!in) return false;
    MigrationState& state = State(host);
    if (out) *static_cast<bool*>(out) = state.stateFlag;
    state.stateFlag = *static_cast<const bool*>(in);
    host.Record("migration", std::string("request 4244 ") + (state.stateFlag ? "on" : "off"));
    return true;
  };
  // Whether a shortcut's target is to be copied as the shortcut itself: a
  // folder, or nothing at all.
  host.Requests()[5606] = [](void* in, void* out) {
    if (!in || !out) return false;
    std::error_code ec;
    fs::path p = DiskPath(Text(*static_cast<const TXString*>(in)));
    *static_cast<uint8_t*>(out) = (fs::is_directory(p, ec) || !fs::exists(p, ec)) ? 1 : 0;
    return true;
  };
  host.Requests()[5607] = [](void* in, void* out) {
    if (!in || !out) return false;
    std::string path = PathText(*static_cast<const TXString*>(in));
    std::string target = ShortcutTarget(path);
    SetText(*static_cast<TXString*>(out), target == path ? Text(*static_cast<const TXString*>(in)) : FromUtf8(target));
    return true;
  };
  host.Requests()[5608] = [&host](void*, void*) {
    host.Record("migration", "favorites refreshed");
    return true;
  };
  // The running version's own key exists, as an installation makes it.
  ydwin32::RegCreateKey(kCurrentUser, "Software\\Orvalle\\Yardlow " + std::to_string(State(host).major) + "\\General");
}
HostPart partMigrationServices("migration", &InstallMigrationServices, 4);

// registry-set <key below HKEY_CURRENT_USER> <name> <value>: a text value,
// or a number written as dword:<n>; registry-key <key> makes an empty key.
int CmdRegistrySet(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 3) {
    s.Fail("usage: registry-set <key> <name> <value>");
    return 1;
  }
  if (!ydwin32::RegSetValue(kCurrentUser, args[0], args[1], args[2])) {
    s.Fail("registry-set: the registry refused the value");
    return 1;
  }
  return 0;
}
SessionCommand registrySetCmd("registry-set", "registry-set <key> <name> <value>", &CmdRegistrySet);

int CmdRegistryShow(Session& s, const std::vector<std::string>& args) {
  for (const std::string& line : ydwin32::RegDump())
    if (args.empty() || line.find(args[0]) != std::string::npos) s.out << line << "\n";
  return 0;
}
SessionCommand registryShowCmd("registry", "registry [text]  prints the registry's keys and values", &CmdRegistryShow);

// host-version <major>: the major version number the host reports.
int CmdHostVersion(Session& s, const std::vector<std::string>& args) {
  int32_t major = 0;
  if (args.size() != 1 || !ParseInteger(args[0], major) || major < 1 || major > 255) {
    s.Fail("usage: host-version <major 1-255>");
    return 1;
  }
  State(s.host).major = uint8_t(major);
  ydwin32::RegCreateKey(kCurrentUser, "Software\\Orvalle\\Yardlow " + std::to_string(major) + "\\General");
  return 0;
}
SessionCommand hostVersionCmd("host-version", "host-version <major>", &CmdHostVersion);

// first-run-menu <universal name>: the host's own start of a command at the
// first launch of a version (user value 1, then the run).
int CmdFirstRunMenu(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: first-run-menu <universal name>");
    return 1;
  }
  Extensions& ext = Extensions::Of(s.host);
  Extensions::Entry* menu = ext.FindByName(IID_ExtensionKindMenu, FromUtf8(args[0]));
  if (!menu) {
    s.Fail("no menu command \"" + args[0] + "\"");
    return 1;
  }
  auto* sink = dynamic_cast<Yardlow::Extension::IMenuEventSink*>(ext.EventSink(*menu, IID_IMenuEventSink));
  if (!sink) {
    s.Fail("first-run-menu: the command has no event sink");
    return 1;
  }
  {
    Yardlow::Extension::MenuUserValueMessage value(1);
    ModuleScope scope(s.host, menu->module);
    sink->Event(&value);
  }
  s.out << "menu " << args[0] << ": " << ext.RunMenu(*menu) << "\n";
  return 0;
}
SessionCommand firstRunMenuCmd("first-run-menu", "first-run-menu <universal name>", &CmdFirstRunMenu);

// tree-check <control> <item> <state>: the user's check mark on an item of a
// tree in the running dialog (the dialog's event follows with "event
// <control> <item> 1", the 1 telling that the check mark changed).
int CmdTreeCheck(Session& s, const std::vector<std::string>& args) {
  int32_t control = 0, item = 0, state = 0;
  if (args.size() != 3 || !ParseInteger(args[0], control) || !ParseInteger(args[1], item) ||
      !ParseInteger(args[2], state)) {
    s.Fail("usage: tree-check <control> <item> <state>");
    return 1;
  }
  UIModel& ui = UIModel::Of(s.host);
  UIDialog* running = nullptr;
  for (const auto& d : ui.Dialogs())
    if (d->state == UIDialogState::Running) running = d.get();
  if (!running || !ui.Control(running->id, control)) {
    s.Fail("tree-check: no running dialog with control " + args[0]);
    return 1;
  }
  UITree& tree = UIExtra::Of(s.host).Tree(running->id, control);
  auto it = tree.items.find(item);
  if (it == tree.items.end()) {
    s.Fail("tree-check: no item " + args[1]);
    return 1;
  }
  it->second.checkState = state;
  return 0;
}
SessionCommand treeCheckCmd("tree-check", "tree-check <control> <item> <state>", &CmdTreeCheck);

// Paths below the session's output folder, for fixtures a session makes
// itself; a path that climbs out is refused.
bool BelowOut(Session& s, const std::string& relative, fs::path& out) {
  fs::path r = fs::path(relative).lexically_normal();
  if (s.outDir.empty() || r.is_absolute() || r.empty() || *r.begin() == "..") return false;
  out = fs::absolute(fs::path(s.outDir)) / r;
  return true;
}

// out-folders <application> <user>: the host's roots below the output folder.
int CmdOutFolders(Session& s, const std::vector<std::string>& args) {
  fs::path application, user;
  if (args.size() != 2 || !BelowOut(s, args[0], application) || !BelowOut(s, args[1], user)) {
    s.Fail("usage: out-folders <application> <user>  (below the output folder)");
    return 1;
  }
  SetRoots(s.host, application, user);
  return 0;
}
SessionCommand outFoldersCmd("out-folders", "out-folders <application> <user>", &CmdOutFolders);

// write-file <path> <text...>: a fixture file below the output folder ("\n"
// in the text is a line end).
int CmdWriteFile(Session& s, const std::vector<std::string>& args) {
  fs::path p;
  if (args.size() < 1 || !BelowOut(s, args[0], p)) {
    s.Fail("usage: write-file <path below the output folder> <text...>");
    return 1;
  }
  std::string text;
  for (size_t i = 1; i < args.size(); ++i) text += (i > 1 ? " " : "") + args[i];
  for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
  std::error_code ec;
  NoteFolderChange();
  fs::create_directories(p.parent_path(), ec);
  std::ofstream(p, std::ios::binary) << text;
  return 0;
}
SessionCommand writeFileCmd("write-file", "write-file <path> <text...>", &CmdWriteFile);

// registry-set-folder <key> <name> <folder below the output folder>: the
// folder's absolute path, ending with a separator, as a text value.
int CmdRegistrySetFolder(Session& s, const std::vector<std::string>& args) {
  fs::path p;
  if (args.size() != 3 || !BelowOut(s, args[2], p)) {
    s.Fail("usage: registry-set-folder <key> <name> <folder below the output folder>");
    return 1;
  }
  ydwin32::RegSetValue(kCurrentUser, args[0], args[1], p.string() + "/");
  return 0;
}
SessionCommand registrySetFolderCmd("registry-set-folder", "registry-set-folder <key> <name> <folder>",
                                    &CmdRegistrySetFolder);

// print-file <path>: a text file below the output folder, line by line;
// list-files <folder>: the files below a folder of the output folder.
int CmdPrintFile(Session& s, const std::vector<std::string>& args) {
  fs::path p;
  if (args.size() != 1 || !BelowOut(s, args[0], p)) {
    s.Fail("usage: print-file <path below the output folder>");
    return 1;
  }
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    s.Fail("print-file: no file " + args[0]);
    return 1;
  }
  for (std::string line; std::getline(in, line);) s.out << "  " << line << "\n";
  return 0;
}
SessionCommand printFileCmd("print-file", "print-file <path>", &CmdPrintFile);

int CmdListFiles(Session& s, const std::vector<std::string>& args) {
  fs::path p;
  if (args.size() != 1 || !BelowOut(s, args[0], p)) {
    s.Fail("usage: list-files <folder below the output folder>");
    return 1;
  }
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(p, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), p).string());
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) s.out << "  " << f << "\n";
  return 0;
}
SessionCommand listFilesCmd("list-files", "list-files <folder>", &CmdListFiles);

// remove-out <file>...: removes files a run before left in the output folder
// (an export's targets, which the module would refuse to overwrite), so that
// a session run again into the same folder does what it did the first time.
// A name ending in '*' stands for every file of its folder it starts.
int CmdRemoveOut(Session& s, const std::vector<std::string>& args) {
  std::vector<fs::path> files;
  bool named = !args.empty();
  for (const std::string& a : args) {
    fs::path p;
    if (!BelowOut(s, a, p)) {
      named = false;
      break;
    }
    const std::string name = p.filename().string();
    if (name.empty() || name.back() != '*') {
      files.push_back(p);
      continue;
    }
    const std::string start = name.substr(0, name.size() - 1);
    std::error_code ec;
    for (fs::directory_iterator it(p.parent_path(), ec), end; !ec && it != end; it.increment(ec))
      if (it->path().filename().string().rfind(start, 0) == 0) files.push_back(it->path());
  }
  if (!named) {
    s.Fail("usage: remove-out <file below the output folder>...");
    return 1;
  }
  for (const fs::path& p : files) {
    std::error_code ec;
    if (fs::is_directory(p, ec) || (!fs::remove(p, ec) && ec)) {
      s.Fail("remove-out: cannot remove " + p.string());
      return 1;
    }
  }
  return 0;
}
SessionCommand removeOutCmd("remove-out", "remove-out <file>|<start>*...  files of the output folder removed if there",
                            &CmdRemoveOut);

}  // namespace
}  // namespace ydhost
