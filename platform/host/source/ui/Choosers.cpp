// File and folder choosers answered from a queue.
#include "ydhost/Choosers.h"

#include "HostChoosers.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "ydhost/RunningSession.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace Yardlow::Filing;

struct ChooserState {
  std::deque<ChooserAnswer> answers;
  std::vector<ChooserRun> runs;
};
ChooserState& State(Host& host) { return PartStateOf<ChooserState>(host, "ui.choosers"); }

// Takes the next answer for a run that the chooser has set up.
const ChooserRun& TakeAnswer(ChooserRun run) {
  Host& host = *Host::Current();
  ChooserState& state = State(host);
  if (!state.answers.empty()) {
    run.answer = state.answers.front();
    state.answers.pop_front();
  } else {
    run.answered = false;
    host.Violation("a " + run.kind + " chooser ran with no answer queued");
  }
  state.runs.push_back(std::move(run));
  return state.runs.back();
}

class FileChooser final : public HostObject<IFileChooserDialog> {
 public:
  YDError SetTitle(const TXString& title) override {
    fRun.setUp.push_back("title");
    return Keep(fRun.title, title);
  }
  YDError SetDefaultFileName(const TXString& name) override {
    fRun.setUp.push_back("default name");
    return Keep(fRun.defaultName, name);
  }
  YDError SetDefaultFolder(IFolderIdentifier* folder) override {
    fRun.defaultFolder = PathOf(folder);
    return fRun.defaultFolder.empty() ? kFilingBadArgument : kFilingOK;
  }
  YDError SetFirstSwitch(bool on) override {
    fRun.firstSwitch = on;
    return kFilingOK;
  }
  YDError SetSecondSwitch(bool on) override {
    fRun.secondSwitch = on;
    return kFilingOK;
  }
  YDError GetSelectedFileCount(int32_t& count) override {
    if (!fDone) return kFilingNotSet;
    count = int32_t(fChosen.size());
    return kFilingOK;
  }
  YDError GetSelectedFileName(int32_t index, IFileIdentifier** out) override {
    if (!out) return kFilingBadArgument;
    *out = nullptr;
    if (!fDone || index < 0 || size_t(index) >= fChosen.size()) return kFilingNotFound;
    *out = NewFileIdentifier(fChosen[size_t(index)]);
    return kFilingOK;
  }
  YDError ClearFilters() override {
    fRun.filters.clear();
    fRun.showsAllFiles = false;
    return kFilingOK;
  }
  YDError ShowAllFiles() override {
    fRun.showsAllFiles = true;
    return kFilingOK;
  }
  YDError AddFilter(const TXString& type, const TXString& label) override {
    fRun.filters.emplace_back(Text(type), Text(label));
    fRun.setUp.push_back("filter " + ToUtf8(Text(type)));
    return kFilingOK;
  }
  YDError RunOpenDialog() override { return Go("open"); }
  YDError RunSaveDialog() override { return Go("save"); }
  YDError EndFilters() override {
    fRun.filtersEnded = true;
    fRun.setUp.push_back("end filters");
    return kFilingOK;
  }
  YDError SetMultipleSelection(bool on) override {
    fRun.multipleSelection = on;
    fRun.setUp.push_back(on ? "multiple selection 1" : "multiple selection 0");
    return kFilingOK;
  }
  YDError SetDefaultExtension(const TXString& extension) override {
    const std::u16string e = Text(extension);
    if (e.find_first_of(u"/\\.") != std::u16string::npos) return kFilingBadArgument;
    fDefaultExtension = e;
    return kFilingOK;
  }
  YDError SelectFilter(int32_t index) override {
    if (index < 0 || size_t(index) >= fRun.filters.size()) return kFilingBadArgument;
    fSelectedFilter = index;
    fRun.setUp.push_back("select filter " + std::to_string(index));
    return kFilingOK;
  }
  YDError SetPrompt(const TXString& prompt) override {
    fRun.setUp.push_back("prompt");
    return Keep(fRun.prompt, prompt);
  }
  // Recorded as its four characters ("file type RFA ").
  YDError AddFileType(uint32_t type) override {
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8) {
      const char c = char((type >> shift) & 0xFF);
      code += c >= 0x20 && c < 0x7F ? c : '?';
    }
    fRun.setUp.push_back("file type " + code);
    return kFilingOK;
  }

 private:
  static YDError Keep(std::u16string& field, const TXString& text) {
    field = Text(text);
    return kFilingOK;
  }
  YDError Go(const char* kind) {
    fRun.kind = kind;
    const ChooserRun& done = TakeAnswer(fRun);
    fDone = true;
    fChosen = done.answer.confirmed ? done.answer.chosen : std::vector<std::filesystem::path>{};
    // A chooser that does not allow several files hands back one.
    if (!fRun.multipleSelection && fChosen.size() > 1) fChosen.resize(1);
    // A name the user gave without an extension takes the default one.
    if (!fDefaultExtension.empty())
      for (std::filesystem::path& p : fChosen)
        if (!p.has_extension() && p.has_filename()) p += u"." + fDefaultExtension;
    // A file to open that is not there is the script's mistake (a path from
    // the wrong folder), whatever the module makes of it.
    if (fRun.kind == std::string("open"))
      for (const std::filesystem::path& p : fChosen) {
        std::error_code error;
        if (std::filesystem::exists(p, error)) continue;
        const std::string why = "the file chooser was answered with " + p.string() + ", which does not exist";
        if (Session* session = RunningSession())
          session->FailLater(why);
        else
          Host::Current()->Violation(why);
      }
    return done.answer.confirmed ? kFilingOK : kFilingNotSet;
  }

  ChooserRun fRun;
  std::u16string fDefaultExtension;
  int32_t fSelectedFilter = 0;
  bool fDone = false;
  std::vector<std::filesystem::path> fChosen;
};

class FolderChooser final : public HostObject<IFolderChooserDialog> {
 public:
  YDError SetTitle(const TXString& title) override {
    fRun.title = Text(title);
    return kFilingOK;
  }
  YDError SetPrompt(const TXString& prompt) override {
    fRun.prompt = Text(prompt);
    return kFilingOK;
  }
  YDError SetStartFolder(IFolderIdentifier* folder) override {
    fRun.defaultFolder = PathOf(folder);
    return kFilingOK;
  }
  YDError GetSelectedPath(IFolderIdentifier* inOut) override {
    if (!inOut) return kFilingBadArgument;
    if (fChosen.empty()) return kFilingNotSet;
    return SetPathOf(inOut, fChosen) ? kFilingOK : kFilingBadArgument;
  }
  YDError Run() override {
    fRun.kind = "folder";
    const ChooserRun& done = TakeAnswer(fRun);
    if (done.answer.confirmed && !done.answer.chosen.empty()) fChosen = done.answer.chosen.front();
    return done.answer.confirmed ? kFilingOK : kFilingNotSet;
  }

 private:
  ChooserRun fRun;
  std::filesystem::path fChosen;
};

void InstallChoosers(Host& host) {
  host.AddFactory(IID_IFileChooserDialog, [] { return static_cast<IYDUnknown*>(new FileChooser); });
  host.AddFactory(IID_IFolderChooserDialog, [] { return static_cast<IYDUnknown*>(new FolderChooser); });
}
HostPart partChoosers("choosers", &InstallChoosers);

}  // namespace

namespace {
void ChooserLeftovers(Host& host, std::vector<std::string>& leftovers) {
  for (const auto& answer : State(host).answers)
    leftovers.push_back("a file chooser answer (" +
                        (answer.chosen.empty() ? std::string("cancel") : answer.chosen.front().string()) +
                        ") that no chooser took");
}
SessionLeftovers chooserLeftovers(&ChooserLeftovers);
}  // namespace

void QueueChooserAnswer(Host& host, ChooserAnswer answer) { State(host).answers.push_back(std::move(answer)); }
const std::vector<ChooserRun>& ChooserRuns(Host& host) { return State(host).runs; }

}  // namespace ydhost
