// The host's resource-manager contents: each query answers a fresh list of
// the resources of one kind, gathered from the active document (with its
// resource folders) and from the library files of the content's folders (the
// standard "Libraries" folder of both trees when the module named none). A
// document resource hides a library one of the same name. The choice is kept
// as the entry it was when chosen, so that "was it in the document" still
// answers for the choice after it has been brought in.
//
// Contents bound to a mode-bar group or a dialog pop-up are kept (with a
// reference) until rebound or the host ends; `resource-content` lists them
// and chooses for the scripted user, sending the running tool its mode event.
// A mode-bar pop-up bound to a content shows that content's choice as its
// text, and a text set on it chooses.
#include <algorithm>
#include <iterator>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "HostServices.h"
#include "IResourceManagerContent.h"
#include "ISDK.h"
#include "YCOMPtr.h"
#include "document/Routines.h"
#include "extensions/PluginTypeIDs.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace ydhost {
namespace {
namespace fs = std::filesystem;
using namespace routines;
using Yardlow::IResourceManagerContent;

constexpr int32_t kLibrariesFolder = 5;
// Beyond this many entries a list is cut off (a library folder of thousands
// of files should not stall a pop-up).
constexpr size_t kMaxEntries = 10000;

struct ContentEntry {
  std::u16string name;
  ObjectId object = 0;  // in the active document; 0 for a library entry
  fs::path library;
};

// What a content lists.
struct Kind {
  int32_t type = 0;            // an object type, or a plug-in type identifier above 255
  std::u16string pluginName;  // or the symbol definitions of one plug-in object type
  bool operator==(const Kind& o) const { return type == o.type && pluginName == o.pluginName; }
};

// The object a symbol definition holds first, in its document.
const Object* FirstMember(const Document& doc, const Object& definition) {
  for (ObjectId id : doc.ListOf(definition.id, ListKind::Members))
    if (const Object* m = doc.Find(id)) return m;
  return nullptr;
}

bool Matches(const Document& doc, const Object& o, const Kind& kind) {
  if (!kind.pluginName.empty() || kind.type > 255) {
    if (o.type != kSymDefNode) return false;
    const Object* first = FirstMember(doc, o);
    if (!first || first->type != kParametricNode) return false;
    if (!kind.pluginName.empty()) {
      const Object* format = doc.Find(first->definition);
      return format && FoldCase(format->name) == FoldCase(kind.pluginName);
    }
    return PluginTypeID(doc, *first) == kind.type;
  }
  return kind.type > 0 && o.type == kind.type;
}

void CollectDocument(const Document& doc, ObjectId owner, ListKind list, const Kind& kind,
                     std::vector<std::pair<ObjectId, std::u16string>>& out, int depth = 0) {
  if (depth > 64) return;
  for (ObjectId id : doc.ListOf(owner, list)) {
    const Object* o = doc.Find(id);
    if (!o || out.size() >= kMaxEntries) continue;
    if (Matches(doc, *o, kind) && !o->name.empty()) out.emplace_back(id, o->name);
    if (o->type == kFolderNode) CollectDocument(doc, id, ListKind::Members, kind, out, depth + 1);
  }
}

std::vector<std::pair<ObjectId, std::u16string>> Resources(const Document& doc, const Kind& kind) {
  std::vector<std::pair<ObjectId, std::u16string>> out;
  CollectDocument(doc, 0, ListKind::Resources, kind, out);
  if (doc.Header()) CollectDocument(doc, doc.Header(), ListKind::Aux, kind, out);
  return out;
}

// A dialog pop-up bound to a content lists the content's entries and shows
// its choice; each new choice of the content shows there at once.
void ShowInBoundPopups(IResourceManagerContent* content);
// The user's later choice in such a pop-up is the content's choice too: it
// is taken over before the content answers what is chosen.
void TakeBoundPopupChoice(IResourceManagerContent* content);

class ResourceContent final : public HostObject<IResourceManagerContent> {
 public:
  // After a set-up by content code the type names the resource folder the
  // libraries come from (the content keeps listing the code's resources);
  // otherwise it is the kind of resources listed.
  void SetResourceType(int32_t type) override {
    if (!fByContentCode) {
      fKind = Kind{type, {}};
      return;
    }
    fFolders.clear();
    if (type > 0) fFolders.emplace_back(type, std::u16string());
  }
  void SetUpForObjectKind(int16_t kind) override {
    fKind = Kind{kind <= 255 ? 0 : kind, {}};
    fByContentCode = false;
  }
  void SetUpForPluginObject(const TXString& universalName) override {
    fKind = Kind{0, Text(universalName)};
    fByContentCode = false;
  }
  // A folder given again adds nothing (its entries would all be hidden by
  // its first listing's): a content kept by a mode bar is set up again at
  // every tool session, and must not list its folder once per session.
  void AddLibraryFolder(int32_t folderSpec, const TXString& subFolder) override { AddFolder(folderSpec, Text(subFolder)); }
  void AddLibraryFolder(int32_t folderSpec) override { AddFolder(folderSpec, std::u16string()); }
  void SetPromptText(const TXString& text) override { fPrompt = Text(text); }
  // Both are the calling module's code, run as that module's.
  void SetFilter(Filter filter, void* context) override {
    fFilter = filter;
    fFilterContext = context;
    fModule = Host::Current()->CurrentModule();
  }
  void SetCallback(ChoiceCallback callback, void* context) override {
    fCallback = callback;
    fCallbackContext = context;
    fModule = Host::Current()->CurrentModule();
  }
  void SetCallback(std::function<void()> callback) override {
    fChoiceFunction = std::move(callback);
    fModule = Host::Current()->CurrentModule();
  }
  void Refresh(int32_t) override {}

  int32_t GetItemCount() override { return int32_t(Gather().size()); }
  void GetItemName(TXString& out, int32_t position) override {
    std::vector<ContentEntry> entries = Gather();
    SetText(out, position >= 0 && size_t(position) < entries.size() ? entries[size_t(position)].name : u"");
  }
  // The choice as the content holds it, without looking at a bound pop-up.
  std::u16string ChosenName() const { return fChosen ? fChosen->name : u""; }
  void GetSelectedName(TXString& out) override {
    TakeBoundPopupChoice(this);
    SetText(out, fChosen ? fChosen->name : u"");
  }
  bool HasValidSelection() override {
    TakeBoundPopupChoice(this);
    return fChosen.has_value();
  }
  bool SelectItem(const TXString& name) override {
    const std::u16string wanted = Text(name);
    fChosen.reset();
    for (ContentEntry& e : Gather())
      if (e.name == wanted) {
        fChosen = std::move(e);
        break;
      }
    ShowInBoundPopups(this);
    if (fChosen && fCallback) {
      ModuleScope scope(*Host::Current(), fModule);
      fCallback(this, fCallbackContext);
    }
    if (fChosen && fChoiceFunction) {
      // A copy: the function may hand itself a new one while it runs.
      std::function<void()> told = fChoiceFunction;
      ModuleScope scope(*Host::Current(), fModule);
      told();
    }
    return fChosen.has_value();
  }
  KDObjectHandle GetSelectedResource(int16_t mode) override {
    TakeBoundPopupChoice(this);
    Host& host = *Host::Current();
    host.Record("resource content", "bring in " + std::to_string(mode));
    if (!fChosen) return nullptr;
    if (fChosen->object && Doc().Find(fChosen->object)) return H(fChosen->object);
    // Chosen from a library: a resource of that name the document got since
    // is the one to use; otherwise the library's is copied in.
    if (ObjectId existing = Doc().FindNamed(fChosen->name)) return H(existing);
    Document library;
    std::string error;
    if (fChosen->library.empty() || !LoadLibraryFile(fChosen->library, library, error)) {
      SetLibraryError(host, error);
      return nullptr;
    }
    const int16_t type = fKind.type > 0 && fKind.type <= 255 ? int16_t(fKind.type) : int16_t(kSymDefNode);
    for (const LibraryEntry& e : LibraryResources(library, type))
      if (e.name == fChosen->name) {
        SetLibraryError(host, {});
        ObjectId copy = CopyResource(library, e.object, Doc());
        return copy ? H(copy) : nullptr;
      }
    SetLibraryError(host, ToUtf8(fChosen->name) + " is no longer in " + fChosen->library.filename().string());
    return nullptr;
  }
  bool IsSelectionInDocument() override {
    TakeBoundPopupChoice(this);
    return fChosen && fChosen->object && Doc().Find(fChosen->object);
  }
  void SetUpContent(uint8_t code, int32_t variant) override {
    fKind = Kind{code, {}};
    fVariant = variant;
    fByContentCode = true;
  }
  void SelectItemByName(const TXString& name, bool& found) override { found = SelectItem(name); }
  void SetSelectionState(const TXString& name, bool first, bool second, bool third) override {
    fState = SelectionState{Text(name), {first, second, third}};
  }
  void SetSecondFilter(Filter filter, void* context) override {
    fSecondFilter = filter;
    fSecondFilterContext = context;
    fModule = Host::Current()->CurrentModule();
  }

  void Attach(int32_t value, int32_t item, int32_t value2) override { fAttached = Attachment{value, item, value2}; }
  void SetItemOption(const TXString& name, int32_t option) override { fOption = ItemOption{Text(name), option}; }

  const std::u16string& Prompt() const { return fPrompt; }
  int32_t Variant() const { return fVariant; }
  // What the content was last readied for: the owner's value, the item and
  // the second value.
  struct Attachment {
    int32_t value = 0, item = 0, value2 = 0;
  };
  const std::optional<Attachment>& Attached() const { return fAttached; }
  // The last entry option given: the entry's name and the option.
  struct ItemOption {
    std::u16string name;
    int32_t option = 0;
  };
  const std::optional<ItemOption>& Option() const { return fOption; }
  // The last selection state: the entry's name and its three flags.
  struct SelectionState {
    std::u16string name;
    bool flags[3] = {false, false, false};
  };
  const std::optional<SelectionState>& State() const { return fState; }

  // The list as it stands: the document's resources, then those of the
  // library files not hidden by a document resource of the same name.
  std::vector<ContentEntry> Gather() {
    std::vector<ContentEntry> out;
    for (const auto& [id, name] : Resources(Doc(), fKind)) {
      if (fFilter || fSecondFilter) {
        ModuleScope scope(*Host::Current(), fModule);
        if (fFilter && !fFilter(H(id), fFilterContext)) continue;
        if (fSecondFilter && !fSecondFilter(H(id), fSecondFilterContext)) continue;
      }
      out.push_back(ContentEntry{name, id, {}});
    }
    std::unordered_set<std::u16string> inDocument;
    for (const ContentEntry& e : out) inDocument.insert(e.name);
    for (const ContentEntry& e : LibraryEntries()) {
      if (out.size() >= kMaxEntries) break;
      if (!inDocument.count(e.name)) out.push_back(e);
    }
    return out;
  }

 private:
  void AddFolder(int32_t folderSpec, std::u16string subFolder) {
    const auto folder = std::make_pair(folderSpec, std::move(subFolder));
    if (std::find(fFolders.begin(), fFolders.end(), folder) == fFolders.end()) fFolders.push_back(folder);
  }
  // The entries of the library files, each name once (the first file's, in
  // folder and file order). A tool's set-up asks for the count and each
  // name, so the folders' listing and the files' contents are kept for one
  // folder epoch: a file added or changed shows at the next user action, or
  // at once when the host wrote it.
  const std::vector<ContentEntry>& LibraryEntries() {
    const uint64_t epoch = FolderEpoch();
    if (fLibrary.epoch == epoch && fLibrary.kind == fKind && fLibrary.folders == fFolders) return fLibrary.entries;
    fLibrary = LibraryPart{};
    fLibrary.epoch = epoch;
    fLibrary.kind = fKind;
    fLibrary.folders = fFolders;
    Host& host = *Host::Current();
    auto folders = fFolders;
    if (folders.empty()) folders.emplace_back(kLibrariesFolder, std::u16string());
    std::unordered_set<std::u16string> seen;
    for (const auto& [spec, sub] : folders)
      for (bool user : {false, true}) {
        fs::path dir = StandardFolder(host, spec, user, sub);
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        std::vector<fs::path> files, subFolders;
        for (const auto& f : fs::directory_iterator(dir, ec)) {
          if (f.is_regular_file(ec)) files.push_back(f.path());
          else if (f.is_directory(ec)) subFolders.push_back(f.path());
        }
        std::sort(files.begin(), files.end());
        // The styles of a plug-in object in a whole resource folder: its
        // sub-folders' libraries too, one level down, after its own.
        if (sub.empty() && !fKind.pluginName.empty()) {
          std::sort(subFolders.begin(), subFolders.end());
          for (const fs::path& d : subFolders) {
            std::vector<fs::path> inner;
            for (const auto& f : fs::directory_iterator(d, ec))
              if (f.is_regular_file(ec)) inner.push_back(f.path());
            std::sort(inner.begin(), inner.end());
            files.insert(files.end(), inner.begin(), inner.end());
          }
        }
        for (const fs::path& f : files) AddLibrary(f, seen, fLibrary.entries);
      }
    return fLibrary.entries;
  }
  void AddLibrary(const fs::path& file, std::unordered_set<std::u16string>& seen, std::vector<ContentEntry>& out) {
    if (!IsLibraryFile(file)) return;
    Document library;
    std::string error;
    if (!LoadLibraryFile(file, library, error)) return;  // a bad library offers nothing
    for (const auto& resource : Resources(library, fKind)) {
      if (out.size() >= kMaxEntries) return;
      const std::u16string& name = resource.second;
      if (seen.insert(name).second) out.push_back(ContentEntry{name, 0, file});
    }
  }
  struct LibraryPart {
    uint64_t epoch = 0;
    Kind kind;
    std::vector<std::pair<int32_t, std::u16string>> folders;
    std::vector<ContentEntry> entries;
  };
  LibraryPart fLibrary;

  Kind fKind;
  std::vector<std::pair<int32_t, std::u16string>> fFolders;
  std::u16string fPrompt;
  Filter fFilter = nullptr;
  void* fFilterContext = nullptr;
  Filter fSecondFilter = nullptr;
  void* fSecondFilterContext = nullptr;
  int32_t fVariant = 0;
  bool fByContentCode = false;  // set up by SetUpContent
  std::optional<SelectionState> fState;
  std::optional<Attachment> fAttached;
  std::optional<ItemOption> fOption;
  ChoiceCallback fCallback = nullptr;
  void* fCallbackContext = nullptr;
  std::function<void()> fChoiceFunction;
  Module* fModule = nullptr;
  std::optional<ContentEntry> fChosen;
};

// A bound content with the module that bound it: its filter and call-back
// are that module's code, so the binding goes when the module does.
struct Binding {
  YCOMPtr<IResourceManagerContent> content;
  Module* module = nullptr;
  // A mode-bar binding belongs to the tool that was running when it was
  // made; a later tool's pop-up in the same place is not bound by it.
  const void* tool = nullptr;
  // A dialog binding made by ShowResourceContent, and how often the module
  // asked its display refreshed since.
  bool shown = false;
  // A dialog pop-up the module left empty when it bound the content: the
  // host lists the content's entries there (a module that fills its bound
  // pop-up itself keeps its own items).
  bool lists = false;
  // The pop-up's selected item as the host last showed the content there;
  // a different one later is the user's choice.
  int16_t shownChoice = -1;
  int32_t updates = 0;
  IResourceManagerContent* Get() const { return content.Get(); }
};
struct ContentState {
  std::map<int32_t, Binding> modeBar;  // by 1-based group
  std::map<std::pair<int32_t, int32_t>, Binding> dialogs;
  bool listening = false;
};
ContentState& State(Host& host) { return PartStateOf<ContentState>(host, "services.resource-content"); }

// A dialog's pull-down pop-up; null where a binding names a dialog the
// stand-in does not show (or no longer).
UIControl* BoundPullDown(Host& host, int32_t dialog, int32_t control) {
  UIDialog* shown = UIModel::Of(host).Find(dialog);
  UIControl* popup = shown && shown->state != UIDialogState::Closed ? shown->Find(control) : nullptr;
  return popup && popup->kind == UIControlKind::PullDown ? popup : nullptr;
}

void ShowInBoundPopup(Host& host, int32_t dialog, int32_t control, IResourceManagerContent* content) {
  UIControl* popup = BoundPullDown(host, dialog, control);
  if (!popup || !content) return;
  auto* c = static_cast<ResourceContent*>(content);
  const std::u16string chosen = c->ChosenName();
  popup->choices.clear();
  popup->selection.clear();
  for (const ContentEntry& e : c->Gather()) {
    if (e.name == chosen) popup->selection.insert(int16_t(popup->choices.size()));
    popup->choices.push_back(e.name);
  }
  auto it = State(host).dialogs.find({dialog, control});
  if (it != State(host).dialogs.end()) it->second.shownChoice = popup->SelectedChoice();
}

void TakeBoundPopupChoice(IResourceManagerContent* content) {
  Host* host = Host::Current();
  if (!host) return;
  for (auto& [where, binding] : State(*host).dialogs) {
    if (!binding.lists || binding.Get() != content) continue;
    UIControl* popup = BoundPullDown(*host, where.first, where.second);
    if (!popup) continue;
    const int16_t now = popup->SelectedChoice();
    if (now == binding.shownChoice) continue;
    binding.shownChoice = now;
    if (now < 0 || size_t(now) >= popup->choices.size()) continue;
    TXString name;
    SetText(name, popup->choices[size_t(now)]);
    content->SelectItem(name);
    return;
  }
}

void ShowInBoundPopups(IResourceManagerContent* content) {
  Host* host = Host::Current();
  if (!host) return;
  for (const auto& [where, binding] : State(*host).dialogs)
    if (binding.lists && binding.Get() == content) ShowInBoundPopup(*host, where.first, where.second, content);
}

template <class Map>
void DropModule(Map& bindings, Module* module) {
  for (auto it = bindings.begin(); it != bindings.end();)
    it = it->second.module == module ? bindings.erase(it) : std::next(it);
}

void InstallResourceContent(Host& host) {
  host.AddFactory(IID_IResourceManagerContent,
                  [] { return static_cast<IYDUnknown*>(static_cast<IResourceManagerContent*>(new ResourceContent)); });
  using namespace YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  sdk.On<SetModeBarResourceContent>([](int32_t group, IResourceManagerContent* content) {
    Host& h = *Host::Current();
    State(h).modeBar[group] =
        Binding{YCOMPtr<IResourceManagerContent>(content), h.CurrentModule(), Extensions::Of(h).Tool().Current()};
  });
  sdk.On<AttachResourceContent>([](int32_t dialog, int32_t control, IResourceManagerContent* content) {
    Host& h = *Host::Current();
    Binding binding{YCOMPtr<IResourceManagerContent>(content), h.CurrentModule()};
    const UIControl* popup = BoundPullDown(h, dialog, control);
    binding.lists = popup && popup->choices.empty();
    State(h).dialogs[{dialog, control}] = binding;
    if (binding.lists) ShowInBoundPopup(h, dialog, control, content);
  });
  // Showing a content in a control binds it there; the value names the
  // dialog. A refresh counts against the binding it names.
  sdk.On<ShowResourceContent>([](int32_t control, IResourceManagerContent* content, int32_t dialog) {
    Host& h = *Host::Current();
    Binding binding{YCOMPtr<IResourceManagerContent>(content), h.CurrentModule()};
    binding.shown = true;
    State(h).dialogs[{dialog, control}] = binding;
  });
  sdk.On<UpdateResourceContent>([](int32_t control, int32_t dialog, int32_t) {
    auto& dialogs = State(*Host::Current()).dialogs;
    auto it = dialogs.find({dialog, control});
    if (it != dialogs.end()) ++it->second.updates;
  });
  // Selecting by name in a dialog's pop-up is choosing in the content bound
  // to it; a name the content lacks leaves the choice as it was.
  sdk.On<SelectResourcePopupItem>([](int32_t dialog, int32_t control, const TXString& name) {
    auto& dialogs = State(*Host::Current()).dialogs;
    auto it = dialogs.find({dialog, control});
    if (it == dialogs.end() || !it->second.content) return;
    bool found = false;
    it->second.content->SelectItemByName(name, found);
  });
  // An image pop-up given a resource list is bound to that content; its
  // selected name is the content's choice, and setting the empty name
  // chooses nothing.
  sdk.On<SetImagePopupResourceList>([](int32_t dialog, int32_t control, void* list) -> int32_t {
    Host& h = *Host::Current();
    auto* content = static_cast<IResourceManagerContent*>(list);
    if (!content) return 0;
    State(h).dialogs[{dialog, control}] = Binding{YCOMPtr<IResourceManagerContent>(content), h.CurrentModule()};
    return 1;
  });
  sdk.On<SetImagePopupSelectedName>([](int32_t dialog, int32_t control, const TXString& name) -> int32_t {
    auto& dialogs = State(*Host::Current()).dialogs;
    auto it = dialogs.find({dialog, control});
    if (it == dialogs.end() || !it->second.content) return 0;
    return it->second.content->SelectItem(name) || name.IsEmpty() ? 1 : 0;
  });
  sdk.On<GetImagePopupSelectedName>([](TXString& out, int32_t dialog, int32_t control) {
    auto& dialogs = State(*Host::Current()).dialogs;
    auto it = dialogs.find({dialog, control});
    out.Clear();
    if (it != dialogs.end() && it->second.content) it->second.content->GetSelectedName(out);
  });
  ContentState& state = State(host);
  if (!state.listening) {
    state.listening = true;
    Host* h = &host;
    host.AddUnloadListener([h](Module* module) {
      DropModule(State(*h).modeBar, module);
      DropModule(State(*h).dialogs, module);
    });
  }
}
HostPart partResourceContent("resource contents", &InstallResourceContent);

// A mode-bar pop-up bound to a content shows the content's choice: its text
// is the chosen entry's name, and setting the text chooses the entry of that
// name (the empty text chooses nothing).
IResourceManagerContent* BoundPopup(Host& host, int16_t group) {
  const auto& bar = Extensions::Of(host).Tool().modeBar;
  if (group < 1 || size_t(group) > bar.size() || bar[size_t(group) - 1].kind != "popup") return nullptr;
  auto it = State(host).modeBar.find(group);
  if (it == State(host).modeBar.end() || it->second.tool != Extensions::Of(host).Tool().Current()) return nullptr;
  return it->second.Get();
}

void InstallPopupTexts(Host& host) {
  using namespace YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  if (const auto* previous = sdk.Get<SetModeBarText>()) {
    auto set = *previous;
    sdk.On<SetModeBarText>([set](int16_t group, const TXString& text) -> int32_t {
      const int32_t answer = set(group, text);
      if (IResourceManagerContent* content = BoundPopup(*Host::Current(), group)) content->SelectItem(text);
      return answer;
    });
  }
  if (const auto* previous = sdk.Get<GetModeBarText>()) {
    auto get = *previous;
    sdk.On<GetModeBarText>([get](TXString& out, int16_t group) {
      if (IResourceManagerContent* content = BoundPopup(*Host::Current(), group))
        content->GetSelectedName(out);
      else
        get(out, group);
    });
  }
}
HostPart popupTexts("resource content pop-up texts", &InstallPopupTexts, 3);

void Describe(std::ostream& out, const std::string& where, IResourceManagerContent* content, const Binding* binding = nullptr) {
  auto* c = static_cast<ResourceContent*>(content);
  TXString chosen;
  c->GetSelectedName(chosen);
  out << where << ": \"" << ToUtf8(c->Prompt()) << "\" chosen \"" << ToUtf8(Text(chosen)) << "\""
      << (c->IsSelectionInDocument() ? " (in the document)" : "") << "\n";
  if (binding && binding->shown) out << "  shown, refreshed " << binding->updates << "\n";
  if (c->Variant()) out << "  variant " << c->Variant() << "\n";
  if (const auto& a = c->Attached())
    out << "  attached for item " << a->item << " with " << a->value << ", " << a->value2 << "\n";
  if (const auto& option = c->Option())
    out << "  option \"" << ToUtf8(option->name) << "\" " << option->option << "\n";
  if (const auto& state = c->State())
    out << "  state \"" << ToUtf8(state->name) << "\" " << state->flags[0] << state->flags[1] << state->flags[2] << "\n";
  for (const ContentEntry& e : c->Gather())
    out << "  " << ToUtf8(e.name) << (e.object ? " document" : " library " + e.library.filename().string()) << "\n";
}

// resource-content [choose <group> <name> | dialog <dialog>|last <control> <name>]
int CmdResourceContent(Session& s, const std::vector<std::string>& args) {
  ContentState& state = State(s.host);
  int32_t a = 0, b = 0;
  if (args.empty()) {
    for (auto& [group, content] : state.modeBar)
      if (content.Get()) Describe(s.out, "mode-bar group " + std::to_string(group), content.Get());
    for (auto& [key, content] : state.dialogs)
      if (content.Get())
        Describe(s.out, "dialog " + std::to_string(key.first) + " control " + std::to_string(key.second),
                 content.Get(), &content);
    return 0;
  }
  IResourceManagerContent* content = nullptr;
  std::string name;
  if (args[0] == "choose" && args.size() == 3 && ParseInteger(args[1], a)) {
    auto it = state.modeBar.find(a);
    content = it != state.modeBar.end() ? it->second.Get() : nullptr;
    name = args[2];
  } else if (args[0] == "dialog" && args.size() == 4 && args[1] == "last" && ParseInteger(args[2], b)) {
    // The pop-up of the dialog bound last (a scripted user inside it).
    for (auto& [key, binding] : state.dialogs)
      if (key.second == b && binding.Get()) content = binding.Get();
    name = args[3];
  } else if (args[0] == "dialog" && args.size() == 4 && ParseInteger(args[1], a) && ParseInteger(args[2], b)) {
    auto it = state.dialogs.find({a, b});
    content = it != state.dialogs.end() ? it->second.Get() : nullptr;
    name = args[3];
  } else {
    s.Fail("usage: resource-content [choose <group> <name> | dialog <dialog> <control> <name>]");
    return 1;
  }
  if (!content) {
    s.Fail("resource-content: nothing is bound there");
    return 1;
  }
  TXString wanted;
  SetText(wanted, FromUtf8(name));
  if (!content->SelectItem(wanted)) {
    s.Fail("resource-content: no entry \"" + name + "\"");
    return 1;
  }
  s.out << "resource-content chose " << name << "\n";
  // A mode-bar choice reaches the running tool as a change of its group.
  if (args[0] == "choose") {
    ToolSession& tool = Extensions::Of(s.host).Tool();
    if (tool.Running()) s.out << "mode event: " << tool.Mode(a, 1) << "\n";
  }
  return 0;
}
SessionCommand contentCmd("resource-content",
                          "resource-content [choose <group> <name> | dialog <dialog> <control> <name>]",
                          &CmdResourceContent);

}  // namespace

bool ResourceItemOption(IResourceManagerContent* content, std::u16string& name, int32_t& option) {
  if (!content) return false;
  const auto& given = static_cast<ResourceContent*>(content)->Option();
  if (!given) return false;
  name = given->name;
  option = given->option;
  return true;
}

}  // namespace ydhost
