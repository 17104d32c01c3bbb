// The host's resource pop-ups: pull-down resource pop-ups answered from a
// queue, mode-bar resource pop-up labels, the category menu, separators and
// selection of image pop-ups that categorised resource lists fill, and the
// open documents and favourite files those lists offer. Session commands set
// the lists and answers and print what was shown.
#include "ydhost/ResourcePopups.h"

#include <ostream>

#include "document/DefaultRecords.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ISDK.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIOps.h"

namespace ydhost {
namespace fs = std::filesystem;
using namespace YDFC::SDKOps;
using namespace routines;

namespace {

// Adapter handed out by ResourcePopups::PopupHost. It passes an interface call on to Show under
// the form "interface", so these pop-ups take their answers from the same queue as the other
// forms. It keeps a plain reference to its owner and must not be used once the owner is gone.
class PopupHostObject : public HostCounted<Yardlow::IPullDownResourcePopupHost> {
 public:
  explicit PopupHostObject(ResourcePopups& owner) : fOwner(owner) {}
  int32_t ShowPullDownResourcePopup(int64_t value, void* popup, TXString& currentName, const TXString& title,
                                    const TXStringArray& categories, int64_t position, int16_t) override {
    // The last 16-bit argument is dropped. Show takes currentName as const, so the caller's name
    // stays as it was whatever the answer is.
    return fOwner.Show("interface", value, popup, currentName, title, categories, position);
  }

 private:
  ResourcePopups& fOwner;
};

ResourcePopups& Popups() { return ResourcePopups::Of(*Host::Current()); }

// A control of any dialog the host made, without a violation when missing.
UIControl* FindControl(int32_t dialog, int32_t control) {
  UIDialog* d = UIModel::Of(*Host::Current()).Find(dialog);
  return d ? d->Find(control) : nullptr;
}

// The image pop-up control of a live dialog; null (and a violation) when the
// control is missing or of another kind.
UIControl* ImagePopup(int32_t dialog, int32_t control) {
  Host& host = *Host::Current();
  UIControl* c = UIModel::Of(host).Control(dialog, control);
  if (c && c->kind != UIControlKind::ImagePopup) {
    host.Violation("control " + std::to_string(control) + " of dialog " + std::to_string(dialog) +
                   " is no image pop-up");
    return nullptr;
  }
  return c;
}

// The rows follow the items; items added or removed by other calls show
// as plain values.
void SyncRows(UIControl& c) {
  // More rows than items means that items were removed, and the rows can't tell which. All of them
  // are dropped and rebuilt from the item values: with 3 rows and 2 items, the loop makes two
  // plain rows that carry an index but none of the earlier texts or separator marks.
  if (c.imageRows.size() > c.imageItems.size()) c.imageRows.clear();
  while (c.imageRows.size() < c.imageItems.size()) {
    UIImageItem plain;
    plain.index = c.imageItems[c.imageRows.size()];
    c.imageRows.push_back(plain);
  }
}

std::u16string EntryName(int32_t listID, int32_t index) {
  TXString name;
  if (const auto* get = Host::Current()->SDK().Get<GetResourceListItemName>()) (*get)(listID, index, name);
  return Text(name);
}

std::u16string ResourceName(int32_t index) {
  TXString name;
  if (const auto* get = Host::Current()->SDK().Get<GetNameByIndex>()) (*get)(index, name);
  return Text(name);
}

// Entries of a resource list are numbered from 1, so a list of three is read at 1, 2 and 3.
// Without a count handler n is 0 and the result is empty.
std::vector<std::u16string> EntryNames(int32_t listID) {
  std::vector<std::u16string> names;
  const auto* count = Host::Current()->SDK().Get<GetResourceListCount>();
  int32_t n = count ? (*count)(listID) : 0;
  for (int32_t i = 1; i <= n; ++i) names.push_back(EntryName(listID, i));
  return names;
}

void InstallImagePopups(SDKHandlers& sdk) {
  // The text a resource pop-up shows (the name of its resource).
  sdk.On<YDFC::SDKOps::SetResourcePopupText>([](int32_t d, int32_t c, const TXString& text) {
    uiops::SetItemText(UIModel::Of(*Host::Current()), d, c, Text(text));
  });
  sdk.On<InitImagePopupCategories>([](int32_t d, int32_t c) -> int32_t {
    UIControl* x = ImagePopup(d, c);
    if (!x) return 0;
    // Replacing the whole struct drops the title, names and shown position of an earlier use. The
    // ready flag has to be set after this, or the reset would wipe it.
    x->imageCategories = UIImageCategories();
    x->imageCategories.ready = true;
    return 1;
  });
  sdk.On<SetImagePopupCategories>(
      [](int32_t d, int32_t c, const TXString& title, const TXStringArray& names, int64_t shown) -> int32_t {
        UIControl* x = ImagePopup(d, c);
        if (!x) return 0;
        x->imageCategories.title = Text(title);
        x->imageCategories.names = Texts(names);
        x->imageCategories.shown = shown;
        return 1;
      });
  sdk.On<InsertImagePopupSeparator>([](int32_t d, int32_t c, const TXString& text) -> int32_t {
    UIControl* x = ImagePopup(d, c);
    if (!x) return 0;
    // The rows must catch up first. Both lists then have the same length, and the two pushes below
    // put the separator at the same position in each.
    SyncRows(*x);
    // A separator takes an item position of its own, with the value 0. After two resources it
    // becomes item 3, and the next resource is item 4.
    x->imageItems.push_back(0);
    UIImageItem row;
    row.separator = true;
    row.text = Text(text);
    x->imageRows.push_back(row);
    return int32_t(x->imageItems.size());
  });
  sdk.On<SetImagePopupSelectedIndex>([](int32_t d, int32_t c, int32_t item) -> int32_t {
    UIControl* x = ImagePopup(d, c);
    if (!x) return 0;
    // -1 clears the selection, which is stored as 0 because items count from 1. An item of 0 is
    // refused below, like any position past the last item.
    if (item == -1) {
      x->imageSelected = 0;
      return 1;
    }
    if (item < 1 || size_t(item) > x->imageItems.size()) return 0;
    x->imageSelected = int16_t(item);
    return 1;
  });
  sdk.On<GetImagePopupSelectedIndex>([](int32_t d, int32_t c) -> int32_t {
    UIControl* x = ImagePopup(d, c);
    return x ? x->imageSelected : 0;
  });

  // A thumbnail pop-up answers its selected item, -1 (bit 0x8000 set) when
  // none is selected.
  sdk.On<GetThumbnailPopupSelectedItem>([](int32_t d, int32_t c) -> int16_t {
    UIControl* x = ImagePopup(d, c);
    return x && x->imageSelected > 0 ? x->imageSelected : int16_t(-1);
  });
  // The host index of the resource an item shows: an item added from a
  // resource list stands for the document resource of its name (0 while the
  // document has none); any other item holds the index it was given.
  sdk.On<GetImagePopupObject>([](int32_t d, int32_t c, int16_t entry) -> int32_t {
    UIControl* x = ImagePopup(d, c);
    if (!x || entry < 1 || size_t(entry) > x->imageItems.size()) return 0;
    // Some routines change imageItems alone, so the rows are matched again before they are read.
    // Entry 3 then reads item and row 2.
    SyncRows(*x);
    const size_t i = size_t(entry - 1);
    if (i < x->imageRows.size() && x->imageRows[i].separator) return 0;
    if (i < x->imageRows.size() && x->imageRows[i].listID > 0) {
      // The name is looked up at each request and not at insertion, so a resource that enters the
      // document later is found through the same item.
      int32_t index = 0;
      const auto* find = Host::Current()->SDK().Get<GetIndexByName>();
      if (!find || !(*find)(TXString(x->imageRows[i].text), index)) return 0;
      return index;
    }
    return x->imageItems[i];
  });

  // The item operations of the image pop-ups keep the rows beside them.
  if (const auto* previous = sdk.Get<InsertImagePopupResource>()) {
    // The present handler is copied before On registers another under the same key, and the
    // wrapper calls that copy for the real insertion. If no handler is installed yet, this block
    // is skipped and inserted items never get their list and name.
    auto insert = *previous;
    sdk.On<InsertImagePopupResource>([insert](int32_t d, int32_t c, int32_t listID, int32_t index) -> int32_t {
      UIControl* x = ImagePopup(d, c);
      // With the rows settled beforehand, the only item without a row after the insertion is the
      // new one. When the insertion is refused, both sizes stay equal and no row is added.
      if (x) SyncRows(*x);
      int32_t answer = insert(d, c, listID, index);
      if (x && x->imageRows.size() < x->imageItems.size()) {
        UIImageItem row;
        row.listID = listID;
        row.index = index;
        // List 0: a document resource by its host index.
        row.text = listID == 0 ? ResourceName(index) : EntryName(listID, index);
        x->imageRows.push_back(row);
      }
      return answer;
    });
  }
  if (const auto* previous = sdk.Get<RemoveAllImagePopupItems>()) {
    auto removeAll = *previous;
    sdk.On<RemoveAllImagePopupItems>([removeAll](int32_t d, int32_t c) -> int32_t {
      int32_t answer = removeAll(d, c);
      // FindControl is used here because it reports nothing when the control is missing. The rows
      // are now longer than the emptied items, so SyncRows clears them.
      if (UIControl* x = FindControl(d, c)) SyncRows(*x);
      return answer;
    });
  }
}

void InstallModeBar(SDKHandlers& sdk) {
  sdk.On<AddModeBarResourcePopup>([](const TXString& label, void*, int32_t) -> int32_t {
    auto& bar = Extensions::Of(*Host::Current()).Tool().modeBar;
    bar.push_back(ToolSession::ModeBarGroup{"popup", 0, {Text(label)}});
    // The number is the position on the whole mode bar, counted from 1 and including groups of
    // other kinds: with two groups already there, this pop-up becomes 3. The label is kept under
    // that same number.
    Popups().modeBarLabels[int16_t(bar.size())] = Text(label);
    return int32_t(bar.size());
  });
  sdk.On<SetModeBarResourcePopupItem>([](int16_t group, const TXString& label, int32_t) -> int32_t {
    // The label is kept for whatever group number comes in, while the bar changes only for a group
    // it has. Group 3 is bar[2]; 0 or a number past the end leaves the bar alone.
    Popups().modeBarLabels[group] = Text(label);
    auto& bar = Extensions::Of(*Host::Current()).Tool().modeBar;
    if (group >= 1 && size_t(group) <= bar.size()) bar[size_t(group) - 1].items = {Text(label)};
    return 1;
  });
  sdk.On<RunModeBarResourcePopup>([](int16_t group, void* popup, TXString& currentName, const TXString& title,
                                     const TXStringArray& categories, int64_t position, int16_t) {
    return Popups().Show("mode-bar", group, popup, currentName, title, categories, position);
  });
  sdk.On<ShowPullDownResourcePopupForTarget>(
      [](int64_t target, void* popup, TXString& currentName, const TXString& title, const TXStringArray& categories,
         int64_t position,
         int16_t) { return Popups().Show("target", target, popup, currentName, title, categories, position); });
}

void InstallDocuments(SDKHandlers& sdk) {
  sdk.On<GetOpenFiles>([](TXGenericArray<Yardlow::SOpenFileInformation>& out) {
    // Going through OpenDocuments makes sure that a session which set no list still answers with
    // the default document.
    for (const OpenDocument& d : Popups().OpenDocuments()) {
      Yardlow::SOpenFileInformation info;
      info.file.Attach(NewFileIdentifier(d.path));
      info.reference = d.reference;
      info.isActive = d.active;
      out.Append(info);
    }
  });
  sdk.On<GetFavoriteFiles>([](TXGenericArray<YCOMPtr<Yardlow::Filing::IFileIdentifier>>& out, int64_t a, int64_t b) {
    ResourcePopups& p = Popups();
    // The two numbers of the query are recorded for later checks but filter nothing: the answer is
    // the full list of favourites.
    p.favoriteQueries.emplace_back(a, b);
    for (const fs::path& f : p.favorites) {
      YCOMPtr<Yardlow::Filing::IFileIdentifier> file;
      file.Attach(NewFileIdentifier(f));
      out.Append(file);
    }
  });
  sdk.On<FindAuxObjectOfType>([](KDObjectHandle owner, int16_t type) -> KDObjectHandle {
    Object* o = Obj(owner);
    if (!o) return nullptr;
    // The result is not used; the call is made for its effect, and it stands before the loop so
    // that the aux list is read afterwards.
    if (type == kRecordNode) DefaultRecordOf(Doc(), o->id);
    for (ObjectId id : Doc().ListOf(o->id, ListKind::Aux))
      if (Object* a = Doc().Find(id); a && a->type == type) return H(id);
    return nullptr;
  });
}

void InstallResourcePopups(Host& host) {
  SDKHandlers& sdk = host.SDK();
  InstallImagePopups(sdk);
  InstallModeBar(sdk);
  InstallDocuments(sdk);
}
// After the dialog controls, whose image pop-up items it follows.
HostPart partResourcePopups("resource pop-ups", &InstallResourcePopups, 2);

// --- Session commands ------------------------------------------------------------

// open-files clear | add <path> <reference> [active] | list
int CmdOpenFiles(Session& s, const std::vector<std::string>& args) {
  ResourcePopups& p = ResourcePopups::Of(s.host);
  int32_t reference = 0;
  if (args.size() == 1 && args[0] == "clear") {
    p.SetOpenDocuments({});
  } else if ((args.size() == 3 || args.size() == 4) && args[0] == "add" && ParseInteger(args[2], reference) &&
             (args.size() == 3 || args[3] == "active")) {
    // In a session that set nothing, this copy already holds the default document, so adding a
    // file with reference 7 leaves references 1 and 7 open. After "clear" the copy starts empty.
    std::vector<OpenDocument> docs = p.OpenDocuments();
    docs.push_back(OpenDocument{fs::path(args[1]), reference, args.size() == 4});
    p.SetOpenDocuments(std::move(docs));
  } else if (args.size() == 1 && args[0] == "list") {
    for (const OpenDocument& d : p.OpenDocuments())
      s.out << "open file " << d.reference << " " << d.path.string() << (d.active ? " active" : "") << "\n";
  } else {
    s.Fail("usage: open-files clear | add <path> <reference> [active] | list");
    return 1;
  }
  return 0;
}

// favorites clear | add <path>... | list
int CmdFavorites(Session& s, const std::vector<std::string>& args) {
  ResourcePopups& p = ResourcePopups::Of(s.host);
  if (args.size() == 1 && args[0] == "clear") {
    p.favorites.clear();
  } else if (args.size() >= 2 && args[0] == "add") {
    for (size_t i = 1; i < args.size(); ++i) p.favorites.emplace_back(args[i]);
  } else if (args.size() == 1 && args[0] == "list") {
    for (const fs::path& f : p.favorites) s.out << "favorite " << f.string() << "\n";
  } else {
    s.Fail("usage: favorites clear | add <path>... | list");
    return 1;
  }
  return 0;
}

// Answers are queued while they are parsed. For "4 x 5" the 4 is queued, x ends the command with a
// failure, and 5 is not reached.
int CmdPopupAnswer(Session& s, const std::vector<std::string>& args) {
  if (args.empty()) {
    s.Fail("usage: resource-popup-answer <n>...");
    return 1;
  }
  for (const auto& a : args) {
    int32_t n = 0;
    if (!ParseInteger(a, n)) {
      s.Fail("pop-up answers are numbers");
      return 1;
    }
    ResourcePopups::Of(s.host).answers.push_back(n);
  }
  return 0;
}

std::string Quoted(const std::u16string& text) { return "\"" + ToUtf8(text) + "\""; }

int CmdPopups(Session& s, const std::vector<std::string>&) {
  ResourcePopups& p = ResourcePopups::Of(s.host);
  for (const auto& [group, label] : p.modeBarLabels)
    s.out << "mode-bar pop-up " << group << " " << Quoted(label) << "\n";
  for (const ResourcePopupShown& shown : p.shown) {
    s.out << "resource pop-up " << shown.form << " " << shown.target << " current " << Quoted(shown.currentName);
    if (!shown.title.empty()) s.out << " title " << Quoted(shown.title);
    if (!shown.extraText.empty()) s.out << " extra " << Quoted(shown.extraText);
    s.out << " answer " << shown.answer << (shown.answered ? "" : " (unanswered)") << "\n";
    // Categories are numbered from 0. The star marks the one at categoryPosition, and a position
    // outside the list, such as -1, marks none.
    for (size_t i = 0; i < shown.categories.size(); ++i)
      s.out << "  category " << i << (int64_t(i) == shown.categoryPosition ? "*" : "") << " "
            << Quoted(shown.categories[i]) << "\n";
    for (const auto& row : shown.rows) {
      // A list number of -1 stands for a heading, which has a text but no entries to print.
      if (row.listID == -1) {
        s.out << "  header " << Quoted(row.text) << "\n";
        continue;
      }
      s.out << "  list " << row.listID << ":";
      for (const auto& e : row.entries) s.out << " " << Quoted(e);
      s.out << "\n";
    }
  }
  return 0;
}

SessionCommand openFilesCmd("open-files", "open-files clear | add <path> <reference> [active] | list", &CmdOpenFiles);
SessionCommand favoritesCmd("favorites", "favorites clear | add <path>... | list", &CmdFavorites);
SessionCommand popupAnswerCmd("resource-popup-answer", "resource-popup-answer <n>...", &CmdPopupAnswer);
SessionCommand popupsCmd("resource-popups", "resource-popups", &CmdPopups);

}  // namespace

ResourcePopups::ResourcePopups(Host& host) : fHost(host) {}

ResourcePopups::~ResourcePopups() {
  delete fPopupHost;
  fPopupHost = nullptr;
}

ResourcePopups& ResourcePopups::Of(Host& host) {
  // Each host has one instance, made on first use and kept in the host's slot. The cast below
  // checks nothing, so this key must hold no other type.
  auto& slot = host.PartState("resource.popups");
  if (!slot) slot = std::make_shared<ResourcePopups>(host);
  return *static_cast<ResourcePopups*>(slot.get());
}

// The flag tells a list set to nothing from a list never set. Without it, OpenDocuments would
// bring the default document back after an empty list was set.
void ResourcePopups::SetOpenDocuments(std::vector<OpenDocument> documents) {
  fOpen = std::move(documents);
  fOpenSet = true;
}

const std::vector<OpenDocument>& ResourcePopups::OpenDocuments() {
  if (!fOpenSet) {
    // The stand-in keeps one document open: the active one.
    fOpen = {OpenDocument{Roots(fHost).user / "Untitled", 1, true}};
    fOpenSet = true;
  }
  return fOpen;
}

// Answers the first document with that reference, or null. The pointer leads into fOpen and goes
// stale when SetOpenDocuments replaces the list.
const OpenDocument* ResourcePopups::FindOpenDocument(int64_t reference) {
  for (const OpenDocument& d : OpenDocuments())
    if (d.reference == reference) return &d;
  return nullptr;
}

// Made on the first request; later calls return the same object. This class owns it and deletes it
// in the destructor, so a caller must not delete it.
Yardlow::IPullDownResourcePopupHost* ResourcePopups::PopupHost() {
  if (!fPopupHost) fPopupHost = new PopupHostObject(*this);
  return fPopupHost;
}

// Records the request and takes the next queued answer. With 3 and 5 queued, the first call
// returns 3 and the second 5; a third returns the record's initial answer and is listed as
// unanswered. All forms share the queue, so the order of calls across forms decides who gets which
// answer.
int32_t ResourcePopups::Show(const std::string& form, int64_t target, void* popup, const TXString& currentName,
                             const TXString& title, const TXStringArray& categories, int64_t categoryPosition) {
  ResourcePopupShown s;
  s.form = form;
  s.target = target;
  s.currentName = Text(currentName);
  s.title = Text(title);
  s.categories = Texts(categories);
  s.categoryPosition = categoryPosition;
  // The pointer comes in untyped. Null gives a record without rows or extra texts; anything else
  // must point to this struct, since the cast can't check it.
  if (auto* description = static_cast<Yardlow::SShowPullDownResourcePopup*>(popup)) {
    s.extraText = Text(description->extraText);
    s.secondText = Text(description->secondText);
    for (const auto& item : description->rows) {
      ResourcePopupShown::Row row;
      row.listID = item.listID;
      row.text = Text(item.text);
      // The names are read now, so the record keeps the lists as they were when the pop-up was
      // shown, even if they change later.
      if (item.listID != -1) row.entries = EntryNames(item.listID);
      s.rows.push_back(std::move(row));
    }
  }
  if (!answers.empty()) {
    s.answer = answers.front();
    s.answered = true;
    answers.pop_front();
  }
  shown.push_back(s);
  return s.answer;
}

}  // namespace ydhost
