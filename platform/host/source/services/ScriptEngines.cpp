// The Yardscript and Python engines (ydhost/ScriptEngines.h); the session
// command script-runs prints what ran.
#include "ydhost/ScriptEngines.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "IScriptEngines.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

// State kept per host, shared by the engine, the session commands and the functions at the end.
// Clearing the runs leaves the variables in place.
struct Runs {
  std::vector<ScriptRun> runs;
  // The engine's named values, which later scripts (layouts among them) read.
  std::map<std::string, int16_t> variables;
};
Runs& RunsOf(Host& host) { return PartStateOf<Runs>(host, "services.script engines"); }

class YardscriptEngine final : public HostCounted<Yardlow::IYardscriptEngine> {
 public:
  explicit YardscriptEngine(Host& host) : fHost(host) {}
  int32_t RunScriptText(const TXString& text) override {
    auto& runs = RunsOf(fHost).runs;
    runs.push_back({"yardscript", Text(text), 0, {}});
    // The entry is added before the program runs and found again by index afterwards. Runs
    // recorded meanwhile may move the vector's storage, so a reference to the entry could dangle.
    // If the list was cleared and the index is gone, the error is dropped.
    const size_t index = runs.size() - 1;
    std::string error;
    const int32_t answer = RunYardscriptProgram(fHost, ToUtf8(Text(text)), error);
    if (index < runs.size()) runs[index].error = error;
    return answer;
  }
  int32_t SetVariable(const TXString& name, int16_t value) override {
    // An empty name is refused with 1 and stores nothing. A name already present takes the new
    // value. Keys are UTF-8, which is the form ScriptVariable looks up.
    if (name.IsEmpty()) return 1;
    RunsOf(fHost).variables[ToUtf8(Text(name))] = value;
    return 0;
  }
  int32_t CallFunction(void* function, void* argBlock) override {
    fHost.RecordFixed("service", "IYardscriptEngine call-back");
    return CallYardscriptFunction(function, argBlock);
  }

 private:
  Host& fHost;
};


// Owns the engine, since AddService is given only a raw pointer: the holder has to keep the object
// alive for as long as the service is in use.
struct Holder {
  std::unique_ptr<YardscriptEngine> yardscript;
};

void InstallScriptEngines(Host& host) {
  Holder& holder = PartStateOf<Holder>(host, "services.script engines.holder");
  holder.yardscript = std::make_unique<YardscriptEngine>(host);
  host.AddService(IID_IYardscriptEngine, holder.yardscript.get());
}
HostPart partScriptEngines("script engines", &InstallScriptEngines);

int CmdScriptRuns(Session& s, const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "clear") {
    RunsOf(s.host).runs.clear();
    return 0;
  }
  if (!args.empty()) {
    s.Fail("usage: script-runs [clear]");
    return 1;
  }
  for (const auto& run : RunsOf(s.host).runs) {
    s.out << "script " << run.engine << ":";
    std::string text = ToUtf8(run.text);
    // Line feeds become bars so that a script stays on one output line: a text of "a", a line feed
    // and "b" prints as "a|b". The stored text is not changed, as this works on a UTF-8 copy.
    for (char& c : text)
      if (c == '\n') c = '|';
    s.out << " \"" << text << "\"\n";
    if (!run.error.empty()) s.out << "script " << run.engine << " error: " << run.error << "\n";
  }
  return 0;
}
// yardscript <file>: a program file (below the output folder when the path
// is relative) run by the Yardscript engine as a module hands it a text.
int CmdYardscript(Session& s, const std::vector<std::string>& args) {
  std::string text;
  if (!ReadSessionProgram(s, "yardscript", args, &text)) return 1;
  Holder& holder = PartStateOf<Holder>(s.host, "services.script engines.holder");
  // This takes the same entry point as the service, so the program also shows up in script-runs. A
  // nonzero answer counts as failure.
  if (!holder.yardscript || holder.yardscript->RunScriptText(TXString(FromUtf8(text))) != 0) {
    const auto& runs = RunsOf(s.host).runs;
    s.Fail("yardscript " + args[0] + ": " + (runs.empty() ? std::string("no engine") : runs.back().error));
    return 1;
  }
  s.out << "yardscript " << args[0] << " ran\n";
  return 0;
}
SessionCommand yardscriptCmd("yardscript", "yardscript <file>  runs a program file in the Yardscript engine", &CmdYardscript);
SessionCommand scriptRunsCmd("script-runs", "script-runs [clear]  prints the texts the script engines ran", &CmdScriptRuns);

}  // namespace

// On false the session has already been given the failure message and text is untouched, so a
// caller just returns its error code.
bool ReadSessionProgram(Session& s, const std::string& command, const std::vector<std::string>& args,
                        std::string* text) {
  if (args.size() != 1) {
    s.Fail("usage: " + command + " <file>");
    return false;
  }
  std::filesystem::path path(args[0]);
  if (path.is_relative()) path = std::filesystem::path(s.outDir) / path;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  // The input stream is tested, not the string stream. A failed open shows here, while an empty
  // file sets the fail state on read alone and so passes with an empty text.
  if (!in) {
    s.Fail("cannot read " + path.string());
    return false;
  }
  *text = read.str();
  return true;
}

// The reference is to the live list: a later run or a clear can invalidate references to its
// entries, so copy what must outlast them.
const std::vector<ScriptRun>& ScriptRuns(Host& host) { return RunsOf(host).runs; }
void ClearScriptRuns(Host& host) { RunsOf(host).runs.clear(); }
// When the name is unknown, out keeps the value the caller gave it.
bool ScriptVariable(Host& host, const std::string& name, int16_t& out) {
  const auto& variables = RunsOf(host).variables;
  auto it = variables.find(name);
  if (it == variables.end()) return false;
  out = it->second;
  return true;
}
// Adds an entry without running anything; its error stays empty.
void RecordScriptRun(Host& host, const std::string& engine, const std::u16string& text, int32_t flags) {
  RunsOf(host).runs.push_back({engine, text, flags, {}});
}

}  // namespace ydhost
