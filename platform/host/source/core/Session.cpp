#include "ydhost/Session.h"
#include "ydhost/RunningSession.h"
#include "ydhost/Files.h"
#include "ydhost/Extensions.h"
#include "ydhost/UIToolState.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace ydhost {

namespace {
struct CommandRow {
  std::string usage;
  SessionCommandFn fn;
};
std::map<std::string, CommandRow>& Commands() {
  static std::map<std::string, CommandRow> commands;
  return commands;
}
std::vector<SessionLeftoverFn>& LeftoverChecks() {
  static std::vector<SessionLeftoverFn> checks;
  return checks;
}
std::vector<SessionLeftoverFn>& EndNotices() {
  static std::vector<SessionLeftoverFn> notices;
  return notices;
}
}  // namespace

SessionLeftovers::SessionLeftovers(SessionLeftoverFn fn) { LeftoverChecks().push_back(fn); }
SessionEndNotices::SessionEndNotices(SessionLeftoverFn fn) { EndNotices().push_back(fn); }

SessionCommand::SessionCommand(const char* name, const char* usage, SessionCommandFn fn) {
  // One command per name: a second registration would silently win or lose
  // by the order the parts are linked in.
  if (!Commands().emplace(name, CommandRow{usage, fn}).second) {
    std::fprintf(stderr, "ydhost: the session command \"%s\" is registered twice\n", name);
    std::abort();
  }
}

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == 0 && std::isfinite(out);
}

std::string NumberOutOfRange(const std::string& line) {
  // Words end at blanks and at the ';' between a dialog script's steps;
  // quoted texts are texts, whatever they read as.
  std::string word;
  bool quoted = false;
  auto check = [&]() {
    const std::string w = std::move(word);
    word.clear();
    if (w.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(w.c_str(), &end);
    return *end == 0 && end != w.c_str() && !InDocumentRange(v);
  };
  for (size_t i = 0; i <= line.size(); ++i) {
    const char c = i < line.size() ? line[i] : ' ';
    if (c == '"') {
      quoted = !quoted;
      word.clear();
      continue;
    }
    if (quoted) continue;
    if (c == ' ' || c == '\t' || c == ';' || c == ',') {
      const std::string w = word;
      if (check()) return w;
    } else {
      word += c;
    }
  }
  return {};
}

bool ParseInteger(const std::string& text, int32_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != 0 || v < INT32_MIN || v > INT32_MAX) return false;
  out = int32_t(v);
  return true;
}

bool QuotesClosed(const std::string& line) {
  return std::count(line.begin(), line.end(), '"') % 2 == 0;
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

Session::Session(Host& h, std::ostream& o, std::string plugins, std::string output)
    : host(h), out(o), pluginDir(std::move(plugins)), outDir(std::move(output)) {}

Session::~Session() {
  for (auto& [name, object] : objects) {
    ModuleScope scope(host, nullptr);
    object->Release();
  }
  objects.clear();
}

void Session::Fail(const std::string& why) {
  const bool usage = why.rfind("usage:", 0) == 0;
  lastError = usage && !unknownLabel.empty() ? "no object " + unknownLabel : why;
  (err ? *err : out) << "error (line " << lineNumber << "): " << lastError << "\n";
}

void Session::FailLater(const std::string& why) {
  Fail(why);
  failedLater = true;
}

void Session::NoteUnknownLabel(const std::string& label) {
  if (unknownLabel.empty()) unknownLabel = label;
}

std::string Session::ResolvePlugin(const std::string& name, std::string* hint) const {
  std::filesystem::path p(name);
  if (p.is_absolute() || std::filesystem::exists(p)) return p.string();
  std::filesystem::path inDir = std::filesystem::path(pluginDir) / name;
  if (!inDir.has_extension()) inDir += ".so";
  std::error_code error;
  if (hint && !std::filesystem::exists(inDir, error)) {
    // Library names keep their case ("GIS"): a name that differs only by it
    // is what the user meant.
    auto lower = [](std::string t) {
      for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
      return t;
    };
    const std::string wanted = lower(inDir.filename().string());
    for (std::filesystem::directory_iterator it(pluginDir, error), end; !error && it != end; it.increment(error))
      if (lower(it->path().filename().string()) == wanted) *hint = it->path().stem().string();
  }
  return inDir.string();
}

// A comment starts with a '#' outside quotes at the start of the line or
// after a blank, so quoted texts (field formulas) may hold '#'.
static std::string WithoutComment(const std::string& raw) {
  bool quoted = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '"') quoted = !quoted;
    if (raw[i] == '#' && !quoted && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) return raw.substr(0, i);
  }
  return raw;
}

namespace {
Session* gRunning = nullptr;
}  // namespace

Session* RunningSession() { return gRunning; }

int Session::RunLine(const std::string& raw) {
  // Lines run inside lines (a dialog's scripted user) restore the outer one.
  // A line's unknown label is its own: an inner line neither sees nor leaves one.
  struct Running {
    Session* before;
    Session* now;
    std::string outerLabel;
    explicit Running(Session* s) : before(gRunning), now(s), outerLabel(std::move(s->unknownLabel)) {
      gRunning = s;
      s->unknownLabel.clear();
    }
    ~Running() {
      gRunning = before;
      now->unknownLabel = std::move(outerLabel);
    }
  } running(this);
  std::string line = WithoutComment(raw);
  for (const auto& [name, value] : values)
    for (size_t p; (p = line.find("{" + name + "}")) != std::string::npos;) line.replace(p, name.size() + 2, value);
  // {out}: the output folder, for a path a module is handed as a text.
  for (size_t p; (p = line.find("{out}")) != std::string::npos;) line.replace(p, 5, outDir);
  if (!QuotesClosed(line)) {
    Fail("a quote is not closed: " + line);
    return 1;
  }
  auto words = SplitWords(line);
  if (words.empty()) return 0;
  // A number beyond the document's range never reaches the host's geometry
  // or a module: the exact kernel and the integer clipper cannot hold it.
  if (const std::string far = NumberOutOfRange(line); !far.empty()) {
    Fail(words[0] + ": " + far + " lies outside the document's range (at most 1e12 from the origin)");
    return 1;
  }
  // Each line is the scripted user's next action: files it made or removed
  // before it are seen.
  NoteFolderChange();
  auto it = Commands().find(words[0]);
  if (it == Commands().end()) {
    Fail("unknown command '" + words[0] + "'");
    return 1;
  }
  std::vector<std::string> args(words.begin() + 1, words.end());
  const bool outerFailed = failedLater;
  failedLater = false;
  int rc = it->second.fn(*this, args);
  if (failedLater && rc == 0) rc = 1;
  failedLater = outerFailed || failedLater;
  return rc;
}

int Session::RunFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Fail("cannot open session script " + path);
    return 1;
  }
  scriptPath = path;
  std::string line;
  lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // A script saved with Windows line endings reads as it shows: the
    // carriage return ends the line, it is no part of its last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (int rc = RunLine(line)) return rc;
  }
  // What the script queued for the user and nothing took: the script meant
  // dialogs or files that never came (or went to the wrong ones).
  std::vector<std::string> leftovers;
  for (SessionLeftoverFn check : LeftoverChecks()) check(host, leftovers);
  for (const auto& leftover : leftovers) host.Violation("the session ended with " + leftover);
  std::vector<std::string> notices;
  for (SessionLeftoverFn notice : EndNotices()) notice(host, notices);
  for (const auto& notice : notices) (err ? *err : out) << "note: the session ended with " << notice << "\n";
  return 0;
}

void PrintModule(const Module& module, std::ostream& out) {
  out << "module " << module.name << " (" << module.path << ") version " << module.version()
      << (module.registered ? "" : " registration failed") << "\n";
  for (const auto& reg : module.registrations) {
    out << "  " << (reg.provider ? "provider  " : "extension ") << GuidText(reg.classID);
    if (!reg.provider) out << " kind " << KnownName(reg.kind);
    out << "\n";
  }
}

namespace {

int CmdEcho(Session& s, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) s.out << (i ? " " : "") << args[i];
  s.out << "\n";
  return 0;
}

int CmdLoad(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: load <module>|*");
    return 1;
  }
  std::vector<std::string> paths;
  std::string hint;
  if (args[0] == "*") {
    // Every module not loaded yet: one loaded by name before stays as it is.
    for (const auto& entry : std::filesystem::directory_iterator(s.pluginDir))
      if (entry.path().extension() == ".so" && !s.host.FindModule(entry.path().stem().string()))
        paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
  } else {
    paths.push_back(s.ResolvePlugin(args[0], &hint));
  }
  for (const auto& path : paths) {
    std::string error;
    Module* m = s.host.Load(path, &error);
    if (!m) {
      s.Fail(error + (hint.empty() ? "" : " (the module is named by its library's exact name: load " + hint + ")"));
      return 1;
    }
    s.out << "loaded " << m->name << " (" << m->registrations.size() << " classes)\n";
  }
  return 0;
}

int CmdModules(Session& s, const std::vector<std::string>&) {
  for (const auto& m : s.host.Modules()) PrintModule(*m, s.out);
  return 0;
}

int CmdCreate(Session& s, const std::vector<std::string>& args) {
  YDIID id;
  if (args.empty() || !ParseGuid(args[0], id)) {
    s.Fail("usage: create <class GUID> [as <name>]");
    return 1;
  }
  int result = 0;
  IYDUnknown* object = s.host.CreateExtension(id, &result);
  if (!object) {
    s.Fail("creating " + args[0] + " answered " + std::to_string(result));
    return 1;
  }
  std::string name = args.size() >= 3 && args[1] == "as" ? args[2] : GuidText(id);
  if (s.objects.count(name)) {
    ModuleScope scope(s.host, nullptr);
    s.objects[name]->Release();
  }
  s.objects[name] = object;
  s.out << "created " << name << "\n";
  return 0;
}

int CmdRelease(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1 || !s.objects.count(args[0])) {
    s.Fail("usage: release <name of a created object>");
    return 1;
  }
  {
    ModuleScope scope(s.host, nullptr);
    s.objects[args[0]]->Release();
  }
  s.objects.erase(args[0]);
  s.out << "released " << args[0] << " (" << s.host.DeletedExtensionCount() << " deleted so far)\n";
  return 0;
}

int CmdCreateEach(Session& s, const std::vector<std::string>&) {
  for (const auto& reg : s.host.Registrations()) {
    if (reg.provider) continue;
    int result = 0;
    IYDUnknown* object = s.host.CreateExtension(reg.classID, &result);
    s.out << "create " << GuidText(reg.classID) << " of " << reg.module->name << ": " << (object ? "ok" : "failed")
          << " (" << result << ")\n";
    // An object that counts without telling the host goes back through the
    // module's delete action when this was its last reference.
    if (object) s.host.ReleaseExtension(object);
  }
  return 0;
}

int CmdQuery(Session& s, const std::vector<std::string>& args) {
  YDIID id;
  if (args.size() != 1 || !ParseGuid(args[0], id)) {
    s.Fail("usage: query <GUID>");
    return 1;
  }
  void* out = nullptr;
  int result;
  {
    ModuleScope scope(s.host, nullptr);
    result = s.host.Query(id, &out);
    if (out) static_cast<IYDUnknown*>(out)->Release();
  }
  s.out << "query " << KnownName(id) << ": " << (result == 0 ? "found" : "not found") << "\n";
  return 0;
}

// A tool still running when a module goes is set down first (the unload
// cannot leave it running on code that is gone), which is said. Points it
// was given since its last completion never became an object, which the
// script did not mean; a tool that completed what it was given and merely
// stayed chosen loses nothing.
void NoteRunningTool(Session& s, const std::string& unloading) {
  const ToolSession& tool = Extensions::Of(s.host).Tool();
  if (!tool.Running()) return;
  const Extensions::Entry* entry = tool.Current();
  const std::string name = entry ? ToUtf8(entry->universalName) : std::string("?");
  const std::string owner = entry && entry->module ? entry->module->name : std::string("?");
  const std::string what = "unload " + unloading + ": the tool " + name + " of " + owner + " was still running";
  if (!ToolState::Of(s.host).points.empty())
    s.host.Violation(what + "; it is set down first and its points made nothing (no tool-complete or tool-end "
                            "before the unload)");
  else
    (s.err ? *s.err : s.out) << "note: " << what << "; it is set down first\n";
}

int CmdUnload(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: unload <module>|*");
    return 1;
  }
  if (args[0] == "*") {
    NoteRunningTool(s, args[0]);
    s.host.UnloadAll();
    s.out << "unloaded all\n";
    return 0;
  }
  Module* m = s.host.FindModule(args[0]);
  if (!m) {
    s.Fail("no module " + args[0]);
    return 1;
  }
  NoteRunningTool(s, args[0]);
  s.host.Unload(m);
  s.out << "unloaded " << args[0] << "\n";
  return 0;
}

// Call counts per module and channel.
int CmdLog(Session& s, const std::vector<std::string>&) {
  std::map<std::pair<std::string, std::string>, size_t> counts;
  for (const auto& r : s.host.Log().Records()) ++counts[{r.module, r.channel}];
  for (const auto& [key, n] : counts) s.out << "  " << key.first << " " << key.second << ": " << n << "\n";
  return 0;
}

int CmdViolations(Session& s, const std::vector<std::string>&) {
  s.out << s.host.Violations().size() << " violations\n";
  for (const auto& v : s.host.Violations()) s.out << "  " << v << "\n";
  return 0;
}

// root <folder>: the folder the session's relative paths are read from (its
// input files, its environment's folders), itself relative to the session
// file's folder, so that the session runs the same from any folder.
int CmdRoot(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: root <folder, relative to the session file's folder>");
    return 1;
  }
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path root = fs::path(args[0]);
  if (root.is_relative()) root = fs::absolute(fs::path(s.scriptPath).parent_path(), error) / root;
  if (error || !fs::is_directory(root, error)) {
    s.Fail("root: no folder " + root.string());
    return 1;
  }
  // The folders the session was given keep meaning what they meant.
  s.outDir = fs::absolute(s.outDir.empty() ? fs::path(".") : fs::path(s.outDir)).lexically_normal().string();
  s.pluginDir = fs::absolute(s.pluginDir).lexically_normal().string();
  fs::current_path(root, error);
  if (error) {
    s.Fail("root: cannot enter " + root.string() + ": " + error.message());
    return 1;
  }
  return 0;
}

// Every command any part of the host registered, with its arguments.
int CmdHelp(Session& s, const std::vector<std::string>&) {
  for (const auto& [name, row] : Commands()) s.out << "  " << row.usage << "\n";
  return 0;
}

SessionCommand helpCmd("help", "help", &CmdHelp);
SessionCommand echoCmd("echo", "echo <text>", &CmdEcho);
SessionCommand loadCmd("load", "load <module>|*", &CmdLoad);
SessionCommand modulesCmd("modules", "modules", &CmdModules);
SessionCommand createCmd("create", "create <class GUID> [as <name>]", &CmdCreate);
SessionCommand releaseCmd("release", "release <name>", &CmdRelease);
SessionCommand createEachCmd("create-each", "create-each", &CmdCreateEach);
SessionCommand queryCmd("query", "query <GUID>", &CmdQuery);
SessionCommand unloadCmd("unload", "unload <module>|*", &CmdUnload);
SessionCommand logCmd("log", "log", &CmdLog);
SessionCommand rootCmd("root", "root <folder>  relative paths from there (itself from the session file's folder)",
                       &CmdRoot);
SessionCommand violationsCmd("violations", "violations", &CmdViolations);

}  // namespace
}  // namespace ydhost
