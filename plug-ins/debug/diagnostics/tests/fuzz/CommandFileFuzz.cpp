// Fuzz target of the automation's command-file interpreter: the input's
// lines (LF, CR LF or CR ends) are executed against a sink that records the
// commands, and what the interpreter hands on is checked: an argument is one
// line of the input, and a script text is made of whole lines each ended by
// "\n".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzWorld.h"
#include "automation/CommandFile.h"

namespace {

class Lines : public Automation::ILineSource {
 public:
  explicit Lines(std::vector<std::string> lines) : fLines(std::move(lines)) {}
  bool ReadLine(TXString& out) override {
    if (fNext >= fLines.size()) return false;
    out = TXString(fLines[fNext++]);
    fLast = out;
    return true;
  }
  size_t fNext = 0;
  TXString fLast;  // the line handed out last
  std::vector<std::string> fLines;
};

class Sink : public Automation::ICommandSink {
 public:
  explicit Sink(const Lines& lines) : fLines(lines) {}
  bool OpenFile(const TXString& path) override { return Argument(path); }
  void SaveFile(const TXString& path) override { Argument(path); }
  void CloseFile() override { ++fCommands; }
  void ExportSavedViews(const TXString& prefix) override { Argument(prefix); }
  void ExportDocument(const TXString& path) override { Argument(path); }
  void RunYardscript(const TXString& text) override { Script(text); }
  void RunPython(const TXString& text) override { Script(text); }
  void RunScriptFile(const TXString& path) override { Argument(path); }
  void SetLogFile(const TXString& path) override { Argument(path); }

 private:
  bool Argument(const TXString& text) {
    ++fCommands;
    // An argument is the line that followed its word, handed on unchanged
    // (the decoder may turn an overlong byte form into a line break, so the
    // text itself is not searched for one).
    if (text != fLines.fLast) std::abort();
    return text.GetLength() % 2 == 0;  // some opens fail
  }
  void Script(const TXString& text) {
    ++fCommands;
    if (!text.IsEmpty() && text.GetAt(text.GetLength() - 1) != u'\n') std::abort();
  }
  const Lines& fLines;

 public:
  size_t fCommands = 0;
};

std::vector<std::string> SplitLines(const std::string& input) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < input.size(); ++i) {
    char c = input[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < input.size() && input[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  diagnosticsfuzz::World();
  Lines lines(SplitLines(std::string(reinterpret_cast<const char*>(data), size)));
  Sink sink(lines);
  Automation::ExecuteCommandFile(lines, sink);
  // Every command consumes its word's line, so there are never more commands
  // than lines.
  if (sink.fCommands > lines.fLines.size()) std::abort();
  return 0;
}
