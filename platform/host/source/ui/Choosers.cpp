// File and folder choosers answered from a queue.
#include "ydhost/Choosers.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>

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

// The extensions a chooser's filters ask for ("rvt;rfa" is two), folded.
std::set<std::string> FilterExtensions(const ChooserRun& run) {
  std::set<std::string> extensions;
  for (const auto& [type, label] : run.filters) {
    std::string word;
    for (char c : ToUtf8(type) + ";") {
      if (c == ';' || c == ',' || c == ' ') {
        while (!word.empty() && (word.front() == '*' || word.front() == '.')) word.erase(0, 1);
        if (!word.empty()) extensions.insert(word);
        word.clear();
      } else {
        word += char(std::tolower(static_cast<unsigned char>(c)));
      }
    }
  }
  return extensions;
}

// Why a file handed out to be opened is no file of the kind its chooser
// asked for, or nothing. The host tells an empty file of any kind, and from
// their first bytes the kinds it knows: an OBJ file is text, a ZMD scene
// file begins with its header, a building model is a compound document
// or a text model. A kind it cannot tell is taken as it is.
std::string NotOfItsKind(const std::filesystem::path& file, const std::set<std::string>& asked) {
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) == 0 && !error)
    return "which is empty";
  std::string extension = file.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (!asked.count(extension)) return {};
  constexpr size_t kLooked = 64 * 1024;  // the first bytes tell the kind
  std::string head(kLooked, '\0');
  std::ifstream in(file, std::ios::binary);
  in.read(head.data(), std::streamsize(head.size()));
  head.resize(size_t(in.gcount()));
  // The first byte that no text holds, as "0x00 at 12", or nothing.
  auto notText = [&head]() -> std::string {
    for (size_t i = 0; i < head.size(); ++i) {
      const auto b = static_cast<unsigned char>(head[i]);
      if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v') {
        char text[32];
        std::snprintf(text, sizeof text, "0x%02X at %zu", b, i);
        return text;
      }
    }
    return {};
  };
  if (extension == "obj")
    if (const std::string byte = notText(); !byte.empty())
      return "which is no OBJ file: an OBJ file is text, and it holds the byte " + byte;
  if (extension == "zmd") {
    const bool header = head.size() >= 8 && head.compare(1, 3, "ZMD") == 0 &&
                        std::string("68AQXY").find(head[0]) != std::string::npos;
    if (!header) return "which is no ZMD scene file: it does not begin with a scene file's header";
  }
  if (extension == "rvt" || extension == "rfa") {
    static const char kCompound[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    const bool compound = head.compare(0, 8, std::string(kCompound, 8)) == 0;
    if (const std::string byte = notText(); !compound && !byte.empty())
      return "which is no building model: it is neither a compound document nor a text model (it holds the byte " +
             byte + ")";
  }
  return {};
}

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
    fRun.setUp.push_back(on ? "first switch 1" : "first switch 0");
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
    Taken("file " + std::to_string(index));
    *out = NewFileIdentifier(fChosen[size_t(index)]);
    return kFilingOK;
  }
  YDError GetSelectedFile(int32_t index, IFileIdentifier* inOut) override {
    if (!inOut) return kFilingBadArgument;
    if (!fDone || index < 0 || size_t(index) >= fChosen.size() || fHandBackFails) return kFilingNotFound;
    Taken("file " + std::to_string(index) + " into identifier");
    return SetPathOf(inOut, fChosen[size_t(index)]) ? kFilingOK : kFilingBadArgument;
  }
  YDError ClearFilters() override {
    fRun.filters.clear();
    fRun.showsAllFiles = false;
    fRun.setUp.push_back("clear filters");
    return kFilingOK;
  }
  YDError AddAllFilesFilter() override {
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
  // Filters count from 1; 0 keeps the first one, which is shown when none
  // is chosen. Past the last filter is refused.
  YDError SelectFilter(int32_t index) override {
    if (index < 0 || size_t(index) > fRun.filters.size() || (index == 0 && fRun.filters.empty()))
      return kFilingBadArgument;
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
  // Noted on this chooser's run, once it has run.
  void Taken(const std::string& what) {
    std::vector<ChooserRun>& runs = State(*Host::Current()).runs;
    if (fRunIndex < runs.size()) runs[fRunIndex].taken.push_back(what);
  }
  YDError Go(const char* kind) {
    fRun.kind = kind;
    const ChooserRun& done = TakeAnswer(fRun);
    fRunIndex = State(*Host::Current()).runs.size() - 1;
    fDone = true;
    fChosen = done.answer.confirmed ? done.answer.chosen : std::vector<std::filesystem::path>{};
    fHandBackFails = done.answer.handBackFails;
    // A chooser that does not allow several files hands back one.
    if (!fRun.multipleSelection && fChosen.size() > 1) fChosen.resize(1);
    // A name the user gave without an extension takes the default one.
    if (!fDefaultExtension.empty())
      for (std::filesystem::path& p : fChosen)
        if (!p.has_extension() && p.has_filename()) p += u"." + fDefaultExtension;
    // A file to open that is not there is the script's mistake (a path from
    // the wrong folder), whatever the module makes of it.
    // So is one that is empty, or that is plainly no file of the kind the
    // chooser asked for: the module's own answer to it (an alert, a wrong
    // reason, or nothing at all) would leave the script passing.
    if (fRun.kind == std::string("open"))
      for (const std::filesystem::path& p : fChosen) {
        std::error_code error;
        const std::string notOfItsKind =
            std::filesystem::exists(p, error) ? NotOfItsKind(p, FilterExtensions(fRun)) : "which does not exist";
        if (notOfItsKind.empty()) continue;
        const std::string why = "the file chooser was answered with " + p.string() + ", " + notOfItsKind;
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
  size_t fRunIndex = size_t(-1);
  std::vector<std::filesystem::path> fChosen;
  bool fHandBackFails = false;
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
