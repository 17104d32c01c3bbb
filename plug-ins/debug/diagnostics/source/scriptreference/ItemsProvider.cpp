/*
 * Keeps the script reference in memory and moves it between its XML file, the registered
 * script-function libraries and the caller. Load notes just the name and XML node of each item;
 * EnsureLoaded reads the other details when an entry is first needed, so code that uses more than
 * the name must call it before. Save brings in all entries and then builds a new document from
 * them. Library functions are merged in by each Load and left out by Save. The items share the
 * provider's locale table and carry the current locale's ID, which has to be set again whenever a
 * whole record is assigned.
 */
#include "scriptreference/ItemsProvider.h"

#include <algorithm>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "scriptreference/XmlNodes.h"

namespace YSFR::Data {

namespace Filing = Yardlow::Filing;
using Xml::Node;

namespace {

constexpr int16_t kMessages = 11001;
// Folder 1 of the application tree; the host keeps the path inside its roots.
constexpr int32_t kDefaultFolder = 1;
constexpr const char* kDefaultReference = "../../../Source/CoreYardscript/Source/Pascal.ProcCalls.Defs.xml";
constexpr const char* kRootName = "YardscriptReference";

TXString Message(int16_t index) { return TXIndexedResourceString(kMessages, index, 0).GetText(); }

// The progress display, advanced on every fourth step. It is ended when it
// goes, whether or not it was started.
class Progress {
 public:
  // The bar may be null; nothing is shown then, and the callers need no check of their own.
  explicit Progress(IInfoBarService* bar) : fBar(bar) {}
  ~Progress() {
    if (fBar) fBar->End();
  }
  void Start(int16_t message, size_t steps) {
    // Update runs on every fourth step, so a quarter of the steps is announced: 8 steps announce
    // 2, and the updates come at counts 0 and 4 with the values 1 and 2. The cap keeps larger
    // counts from wrapping in 16 bits.
    if (fBar) fText = Message(message), fBar->Begin(fText, uint16_t(std::min<size_t>(steps / 4, 0xFFFF)));
  }
  void Step() {
    if (fBar && fCount % 4 == 0) fBar->Update(uint16_t(std::min<size_t>(fCount / 4 + 1, 0xFFFF)), fText);
    ++fCount;
  }

 private:
  IInfoBarService* fBar;
  TXString fText;
  size_t fCount = 0;
};

TXString CRLFToLF(TXString text) {
  text.Replace(TXString("\r\n"), TXString("\n"));
  return text;
}

// Existing CRLF pairs are reduced to LF first; otherwise the second replacement would turn "\r\n"
// into "\r\r\n".
TXString LFToCRLF(TXString text) {
  text.Replace(TXString("\r\n"), TXString("\n"));
  text.Replace(TXString("\n"), TXString("\r\n"));
  return text;
}

bool IsTrue(const TXString& text) { return text == TXString("True"); }

}  // namespace

CItemsProvider::CItemsProvider() {
  fFile = QueryHostInterface<Filing::IFileIdentifier>(IID_IFileIdentifier);
  fXml = QueryHostInterface<Filing::IXMLFile>(IID_IXMLFile);
  if (fFile) fFile->SetInStandardFolder(kDefaultFolder, false, TXString(kDefaultReference));
}

CItemsProvider::CItemsProvider(const CItemsProvider& other) {
  fFile = QueryHostInterface<Filing::IFileIdentifier>(IID_IFileIdentifier);
  fXml = QueryHostInterface<Filing::IXMLFile>(IID_IXMLFile);
  *this = other;
}

// The copied entries get no XML node and are marked loaded, so each source entry must be read in
// full first. That is why the const of the source is cast away: its pending entries are filled in
// by being copied.
CItemsProvider& CItemsProvider::operator=(const CItemsProvider& other) {
  // Copying a database onto itself keeps it: clearing first would empty the
  // very entries that are to be copied.
  if (this == &other) return *this;
  Clear();
  fLocale = other.fLocale;
  fLocales.CopyFrom(other.fLocales);
  fFile = other.fFile;
  fXml = other.fXml;
  fNotes = other.fNotes;
  auto& source = const_cast<CItemsProvider&>(other);
  for (auto& entry : source.fEntries) {
    source.EnsureLoaded(*entry);
    ReferenceEntry& copy = Append();
    copy.Loaded = true;
    // The assignment keeps the table this entry was made with, so the copy finds its texts in this
    // provider's table, which CopyFrom has filled above.
    copy.item = entry->item;
  }
  return *this;
}

CItemsProvider::~CItemsProvider() { Clear(); }

// The locale table, the current locale and the file stay as they are, so Load can start afresh
// without losing them.
void CItemsProvider::Clear() {
  fEntries.clear();
  fNotes.clear();
}

// Entries are held by pointer, so a reference to one stays valid when the list grows or is sorted;
// Clear ends it.
CItemsProvider::ReferenceEntry& CItemsProvider::Append() {
  fEntries.push_back(std::make_unique<ReferenceEntry>(fLocales));
  return *fEntries.back();
}

// Reads the details at most once. The entry is marked loaded even when there is no document or
// node to read from, as for a newly added item, so the attempt is not repeated. The locale ID is
// set on each call, loaded or not.
void CItemsProvider::EnsureLoaded(ReferenceEntry& entry) {
  if (!entry.Loaded) {
    Node root;
    if (fXml && fXml->GetRootNode(&root) == 0 && root && entry.Node) ReadItemDetails(*this, entry);
    entry.Loaded = true;
  }
  entry.item.SetLocaleID(int32_t(fLocale));
}

CItemData& CItemsProvider::GetItem(size_t index) {
  EnsureLoaded(*fEntries[index]);
  return fEntries[index]->item;
}

void CItemsProvider::SetItem(size_t index, const CItemData& item) {
  ReferenceEntry& entry = *fEntries[index];
  // The entry is brought in before the record is set: otherwise its first
  // fetch would read the old element over the record just set, and the
  // caller's change would be lost.
  EnsureLoaded(entry);
  entry.item = item;
  entry.item.SetLocaleID(int32_t(fLocale));
}

// Needs no EnsureLoaded, because Load sets the name of each entry straight away. Gives the first
// match, or -1 when there is none.
int64_t CItemsProvider::FindItem(const TXString& name) {
  for (size_t i = 0; i < fEntries.size(); ++i)
    if (fEntries[i]->item.GetName() == name) return int64_t(i);
  return -1;
}

// With "Line" and "Line1" taken, "Line" becomes "Line2". Trimming comes first because CleanName
// upper-cases the letter after a blank: with capitalise off, " line" would otherwise turn into
// "Line". It also puts the first real character at the position where digits are refused.
void CItemsProvider::MakeUniqueName(TXString& name, bool capitalise) {
  TXString trimmed = name;
  trimmed.Trim();
  const TXString base = CleanName(trimmed, capitalise);
  TXString candidate = base;
  for (int k = 1; FindItem(candidate) >= 0; ++k) candidate = base + TXString::FromInt64(k);
  name = candidate;
}

size_t CItemsProvider::AddNewItem(const TXString& name) {
  TXString unique = name;
  MakeUniqueName(unique, true);
  // The IDs of entries not yet read are still empty: each entry is brought
  // in first, so that a new item never takes the ID of one that is on file.
  int32_t highest = 0;
  for (size_t i = 0; i < fEntries.size(); ++i) {
    EnsureLoaded(*fEntries[i]);
    const int32_t id = fEntries[i]->item.GetID().atoi();
    highest = i == 0 ? id : std::max(highest, id);
  }
  int16_t product = 0;
  uint8_t major = 0, minor = 0, maintenance = 0;
  TXString versionText, build;
  if (gSDK) gSDK->GetVersionNumbers(product, major, minor, maintenance, versionText, build);
  // Major 9, minor 2 and maintenance 1 give "0921"; without the SDK object the zeros above give
  // "0000".
  TXString version = TXString::FromInt64Padded(major, 2, u'0') + TXString::FromInt64(minor) +
                     TXString::FromInt64(maintenance);
  // Not loaded and without an element: the first fetch only marks it loaded.
  ReferenceEntry& entry = Append();
  CItemData& item = entry.item;
  item.SetNameAndKind(unique, 0);
  // IDs 3, 7 and 5 on file give 8; the first item of an empty reference gets 1.
  item.SetID(TXString::FromInt64(int64_t(highest) + 1));
  item.SetImplemented(true);
  item.SetVersion(version);
  item.SetLocaleID(int32_t(fLocale));
  return fEntries.size() - 1;
}

size_t CItemsProvider::AddItemCopy(const TXString& name, const CItemData& source) {
  TXString unique = name;
  MakeUniqueName(unique, false);
  const CItemData copy = source;
  size_t index = AddNewItem(unique);
  CItemData& item = fEntries[index]->item;
  // This replaces what AddNewItem filled in, so ID, version and date are now the source's. The
  // locale ID and the name came along too and are set again below, the name with the source's kind
  // so that the ID name gets the right prefix.
  item = copy;
  item.SetLocaleID(int32_t(fLocale));
  item.SetNameAndKind(unique, copy.GetType());
  return index;
}

void CItemsProvider::Sort(int32_t order) {
  // The sort keys other than the name are blank until an entry is read. This happens even for an
  // unknown order, which then leaves the sequence unchanged.
  for (auto& entry : fEntries) EnsureLoaded(*entry);
  if (order < kSortByID || order > kSortByOldVersion) return;
  auto less = [order](const std::unique_ptr<ReferenceEntry>& pa, const std::unique_ptr<ReferenceEntry>& pb) {
    const CItemData& a = pa->item;
    const CItemData& b = pb->item;
    switch (order) {
      case kSortByID: {
        // By number; an empty ID counts as 0 and, among equal numbers, comes
        // first, the empty ones by IDName. One consistent order: a tie that
        // is broken one way here and not at all there would leave the sort
        // without a strict weak order (and free to run past the ends).
        const int32_t na = a.GetID().atoi(), nb = b.GetID().atoi();
        if (na != nb) return na < nb;
        const bool ea = a.GetID().IsEmpty(), eb = b.GetID().IsEmpty();
        if (ea != eb) return ea;
        return ea && a.GetIDName().CompareNoCase(b.GetIDName()) < 0;
      }
      case kSortByName: return a.GetName().CompareNoCase(b.GetName()) < 0;
      case kSortByCategory: return a.GetCategory().CompareNoCase(b.GetCategory()) < 0;
      case kSortByImplementation: return a.GetImplementationDetails() > b.GetImplementationDetails();
      case kSortByCategoryAndName: {
        int c = a.GetCategory().CompareNoCase(b.GetCategory());
        return c != 0 ? c < 0 : a.GetName().CompareNoCase(b.GetName()) < 0;
      }
      case kSortByVersion: return a.GetVersion().atoi() > b.GetVersion().atoi();
      // Just kSortByOldVersion arrives here, since the range check above has turned away unknown
      // orders. Like the version order, it puts the highest number first.
      default: return a.GetOldVersion().atoi() > b.GetOldVersion().atoi();
    }
  };
  // Moves the pointers and not the records, so references from GetItem stay valid while indexes do
  // not. Entries that compare equal may change places, as std::sort is not stable.
  std::sort(fEntries.begin(), fEntries.end(), less);
}

// The result tells whether the file's document was read. Library functions are merged in either
// way, so the reference can hold items after a false.
bool CItemsProvider::Load(IInfoBarService* progress) {
  Clear();
  bool result = false;
  Progress bar(progress);
  if (fFile && fXml) {
    bool exists = false;
    if (fXml->ReadFile(fFile.Get()) != 0) {
      // Only a file that is not there yet becomes a new empty reference: a
      // file that is there but cannot be read is left as it is.
      if (fFile->ExistsOnDisk(exists) == 0 && !exists && fXml->CreateNew(TXString(kRootName)) == 0)
        fXml->WriteFile(fFile.Get(), 1);
    }
    Node root;
    // Read again because the file may only just have been created above; a file that could not be
    // read fails here once more and leaves result false.
    if (fXml->ReadFile(fFile.Get()) == 0 && fXml->GetRootNode(&root) == 0 && root) {
      size_t children = 0;
      for (Node c = Xml::FirstChild(root); c; c = Xml::NextSibling(c)) ++children;
      bar.Start(41, children);
      for (Node child = Xml::FirstChild(root); child; child = Xml::NextSibling(child)) {
        bar.Step();
        const TXString kind = Xml::NameOf(child);
        if (kind == TXString("Item")) {
          TXString name;
          if (!Xml::ChildValue(child, TXString("Name"), name)) continue;
          ReferenceEntry& entry = Append();
          // The node is kept for EnsureLoaded, so the document it belongs to must not be replaced
          // while entries are still unread.
          entry.Node = child;
          entry.item.SetName(name);
        } else if (kind == TXString("Note")) {
          CNoteData note;
          if (!Xml::ChildValue(child, TXString("Tag"), note.Tag)) continue;
          Xml::ChildValue(child, TXString("Text"), note.Text);
          Xml::ChildValue(child, TXString("Comment"), note.Comment);
          // The first note with a tag wins. The map ignores case, so "Line" and "LINE" count as
          // the same tag.
          if (!fNotes.count(note.Tag)) fNotes.emplace(note.Tag, note);
        }
      }
      result = true;
    }
  }
  // Comes after the file's items, so that on a clash of names the library function takes the
  // number suffix and the item on file keeps its name. Each function added passes through
  // AddNewItem, which reads all entries still pending.
  MergeLibraryFunctions();
  return result;  // the progress ends here, after the merge
}

void CItemsProvider::MergeLibraryFunctions() {
  namespace Ext = Yardlow::Extension;
  const YDIID ownCommand = YDIID::FromString(kFunctionReferenceClass);
  const int32_t count = GetRegisteredClassCount(IID_ExtensionKindScriptFunctions);
  for (int32_t c = 0; c < count; ++c) {
    const YDIID id = GetRegisteredClassAt(IID_ExtensionKindScriptFunctions, c);
    if (id == ownCommand) continue;
    void* raw = nullptr;
    if (JD_YDQueryInterface(id, &raw) != 0 || !raw) continue;
    YCOMPtr<IYDUnknown> object;
    // Takes over the reference the query returned, so that it is released when this round of the
    // loop ends.
    object.Attach(static_cast<IYDUnknown*>(raw));
    auto* library = dynamic_cast<Ext::IExtensionYSFunctions*>(object.Get());
    if (!library) continue;
    for (size_t f = 0; f < library->GetFunctionCount(); ++f) {
      const TXString name = library->GetFunctionName(f);
      const TXString category = library->GetFunctionCategory(f);
      const int32_t version = library->GetFunctionVersion(f);
      if (category.IsEmpty() || version == 0) continue;
      TXString versionText;
      // 1700 is kept as "1700"; a lower non-zero number than 1600 becomes "_Unknown_", and two
      // names are then passed over altogether.
      if (version >= 1600) {
        versionText = TXString::FromInt64Padded(version, 4, u'0');
      } else {
        if (name == TXString("YDFunc7") || name == TXString("YDFunc8")) continue;
        versionText = TXString("_Unknown_");
      }
      const bool isFunction = library->GetFunctionHasResult(f);
      // Built apart from the list and added after all its types are accepted, so a refused
      // function leaves no half-filled entry behind.
      CItemData item(fLocales);
      item.SetNameAndKind(name, isFunction ? 1 : 0);
      item.SetVersion(versionText);
      item.SetCategory(category);
      item.SetOwnDescription(library->GetFunctionDescription(f));
      item.SetShortDesc(library->GetFunctionDescription(f));
      const size_t entries = library->GetParameterCount(f);
      // For a function with a result, the last entry describes the return value: 3 entries mean 2
      // parameters, and the return type is read from index 2.
      const size_t params = isFunction && entries > 0 ? entries - 1 : entries;
      bool refused = false;
      for (size_t p = 0; p < params && !refused; ++p) {
        const int16_t code = library->GetParameterType(f, p);
        const TXString pname = library->GetParameterName(f, p);
        // One library parameter becomes two real ones here, "p" giving "pX" and "pY", so the item
        // can have more parameters than the library reports.
        if (code == 9) {
          item.AddParam(CItemParam(pname + TXString("X"), kRealMode, TXString()));
          item.AddParam(CItemParam(pname + TXString("Y"), kRealMode, TXString()));
          continue;
        }
        ParamMode mode = kIntMode;
        bool hasMode = false;
        // A code the table gives no mode for is passed over like a refused one.
        refused = !ModeFromLibraryType(code, mode, hasMode) || !hasMode;
        if (!refused) item.AddParam(CItemParam(pname, mode, TXString()));
      }
      if (refused) continue;
      if (isFunction && entries > 0) {
        ParamMode mode = kIntMode;
        bool hasMode = false;
        if (!ModeFromLibraryType(library->GetParameterType(f, entries - 1), mode, hasMode) || !hasMode) continue;
        item.SetReturnType(GetModeTypeText(mode, false));
      }
      // Marked only now: the name set above took its first letter upper-cased
      // as every item's does; from here on the name keeps its case.
      item.SetImplemented(true);
      // The flag also makes WriteItem pass the item over, so library functions do not end up in
      // the file.
      item.SetFromPlugIn(true);
      TXString unique = item.GetName();
      MakeUniqueName(unique, false);
      size_t index = AddNewItem(unique);
      CItemData& added = fEntries[index]->item;
      // Overwrites the ID and version AddNewItem chose: the item has no ID, so the added one has
      // none either. The flag arrives with this assignment, which must therefore precede
      // SetNameAndKind for the name to keep its case.
      added = item;
      added.SetLocaleID(int32_t(fLocale));
      added.SetNameAndKind(unique, item.GetType());
    }
  }
}

bool CItemsProvider::Save(IInfoBarService* progress) {
  // Must come before CreateNew, which starts a new document in the object the unread entries'
  // nodes came from; their details would be missing from the new file.
  for (auto& entry : fEntries) EnsureLoaded(*entry);
  Progress bar(progress);
  bar.Start(42, fEntries.size() + fNotes.size());
  Node root;
  // A failure here returns before WriteFile, so the file on disk is not touched.
  if (!fXml || !fFile || fXml->CreateNew(TXString(kRootName)) != 0 || fXml->GetRootNode(&root) != 0 || !root)
    return false;
  for (auto& entry : fEntries) {
    bar.Step();
    WriteItem(*this, root.Get(), *entry);
  }
  for (const auto& [tag, note] : fNotes) {
    Node n = Xml::AddChild(root, TXString("Note"));
    if (!n) continue;
    bar.Step();
    if (tag.IsEmpty()) continue;
    Xml::SetChildValue(n, TXString("Tag"), tag);
    if (!note.Text.IsEmpty()) Xml::SetChildValue(n, TXString("Text"), note.Text);
    if (!note.Comment.IsEmpty()) Xml::SetChildValue(n, TXString("Comment"), note.Comment);
  }
  return fXml->WriteFile(fFile.Get(), 1) == 0;
}

bool CItemsProvider::IsFileWritable() {
  Filing::SFileAttributes attributes{};
  // With no file, or one whose attributes cannot be had, the answer is true; just a read-only mark
  // gives false.
  if (!fFile || fFile->GetAttributes(attributes) != 0) return true;
  return !attributes.readOnly;
}

Filing::IFileIdentifier* CItemsProvider::GetFile() {
  // The caller receives a reference of its own and has to release it; the pointer may be null.
  if (fFile) fFile->AddRef();
  return fFile.Get();
}

// Takes over the caller's reference and sets the caller's pointer to null. The provider's own
// reference is added before the caller's is released, so the object cannot vanish in between. The
// entries stay as they are: Save then writes them to the new file, while Load replaces them with
// its content.
void CItemsProvider::SetFile(Filing::IFileIdentifier*& file) {
  fFile = file;  // adds a reference of its own
  if (file) file->Release();
  file = nullptr;
}

// An unknown locale changes nothing. The ID is set on the items without reading them, so switching
// stays cheap while entries are pending.
bool CItemsProvider::SetLocale(uint32_t locale) {
  if (!CLocalesManager::IsKnownLocale(int32_t(locale))) return false;
  fLocale = locale;
  for (auto& entry : fEntries) entry->item.SetLocaleID(int32_t(locale));
  return true;
}

// Gives a locale the reference's own texts as a starting point. Texts the locale already has are
// kept and just empty ones are filled, so it can be run again after items were added. The current
// locale does not change.
void CItemsProvider::SeedLocale(uint32_t locale) {
  const int32_t id = int32_t(locale);
  for (auto& entry : fEntries) {
    EnsureLoaded(*entry);
    const CItemData& item = entry->item;
    // Whether the locale has the item's texts, and those texts (made when
    // missing): the locale table names these two operations, and its names
    // hold over the shorter ones the database's description uses.
    const bool existed = fLocales.HasLocaleItem(id, item.GetName());
    // This call makes a missing entry, so whether it existed had to be asked before.
    CLocaleItemData& texts = fLocales.GetLocaleItem(id, item.GetName());
    if (!existed) {
      texts.Description = item.GetOwnDescription();
      texts.Result = item.GetOwnResult();
      texts.ParamDescs.clear();
      for (size_t j = 0; j < item.GetParamCount(); ++j) texts.ParamDescs.push_back(item.GetParamAt(j).Desc);
      continue;
    }
    if (texts.Description.IsEmpty() && !item.GetOwnDescription().IsEmpty()) texts.Description = item.GetOwnDescription();
    if (texts.Result.IsEmpty() && !item.GetOwnResult().IsEmpty()) texts.Result = item.GetOwnResult();
    for (size_t j = 0; j < item.GetParamCount(); ++j) {
      const TXString& own = item.GetParamAt(j).Desc;
      // The list grows by one per round, so the added text lands exactly at j: with two texts and
      // three parameters, the third is appended at j = 2.
      if (texts.ParamDescs.size() < j + 1)
        texts.ParamDescs.push_back(own);
      else if (texts.ParamDescs[j].IsEmpty() && !own.IsEmpty())
        texts.ParamDescs[j] = own;
    }
  }
  // This is a copy; the additions reach the table through SetLocaleNotes at the end, which is
  // skipped when nothing changed.
  NotesMap notes = fLocales.GetLocaleNotes(id);
  bool changed = false;
  for (const auto& [tag, note] : fNotes) {
    auto it = notes.find(tag);
    if (it == notes.end()) {
      notes.emplace(tag, note);
      changed = true;
      continue;
    }
    if (it->second.Text.IsEmpty() && !note.Text.IsEmpty()) it->second.Text = note.Text, changed = true;
    if (it->second.Comment.IsEmpty() && !note.Comment.IsEmpty()) it->second.Comment = note.Comment, changed = true;
  }
  if (changed) fLocales.SetLocaleNotes(id, notes);
}

void CItemsProvider::ReadItemDetails(CItemsProvider&, ReferenceEntry& entry) {
  if (!entry.Node) return;
  const Node& e = entry.Node;
  CItemData& item = entry.item;
  TXString v;
  // Clears the shared v before each read, so that no value of an earlier element carries over. The
  // answer tells whether the element is there; where it is not, most fields keep the value they
  // had.
  auto text = [&](const char* name) {
    v.Clear();
    return Xml::ChildValue(e, TXString(name), v);
  };
  if (text("Name")) item.SetName(v);
  CChangeDate date;
  // A new date starts as the present moment, so without this an item with no date on file would
  // appear to have been changed today.
  date.Clear();
  if (text("ChangedDate")) date.Parse(v);
  item.SetChangedDate(date);
  if (text("Version")) item.SetVersion(v);
  if (text("OldVersion")) item.SetOldVersion(v);
  if (Node old = Xml::Child(e, TXString("OldVersion"))) {
    TXString mode;
    // The mode is an attribute of the OldVersion element; a text other than the two known ones
    // gives 0.
    if (old->GetNodeAttributeValue(TXString("Mode"), mode) == 0)
      item.SetMode(mode == TXString("AsWarning") ? 1 : mode == TXString("AsError") ? 2 : 0);
  }
  if (text("Category")) item.SetCategory(v);
  if (text("CategorySecondary")) item.SetCategorySecondary(v);
  if (text("Type")) item.SetType(v == TXString("Function") ? 1 : v == TXString("Constant") ? 2 : 0);
  if (text("ReturnType")) item.SetReturnType(v);
  // Goes to the item's own field on purpose: SetLocale may already have set a locale ID on this
  // unread entry, and SetDescription would then put the file's text into that locale.
  if (text("Description")) item.SetOwnDescription(v);
  if (text("ShortDesc")) item.SetShortDesc(v);
  if (text("Result")) item.SetOwnResult(v);
  if (text("SeeAlso")) item.SetSeeAlso(v);
  if (text("Comments")) item.SetComments(v);
  if (text("Example")) item.SetExample(v);
  if (text("ID")) item.SetID(v);
  if (text("IDName")) item.SetIDName(v);
  if (text("IDOverride")) item.SetIDOverride(v);
  if (text("SpecialOverride")) item.SetSpecialOverride(v);
  if (text("InternalFunctionName")) item.SetInternalFunctionName(v);
  if (text("ModernName")) item.SetModernName(v);
  // A flag is set outright, so a missing element reads as false; WriteItem relies on this and
  // writes just the true ones.
  item.SetImplemented(text("Implemented") && IsTrue(v));
  if (text("UseRoutineSelector")) item.SetUseRoutineSelector(v);
  // This one value is compared with its case.
  if (text("ImplementationDetails"))
    item.SetImplementationDetails(v.Equal(TXString("Criteria")) ? 1 : v.Equal(TXString("Special")) ? 2 : 0);
  item.SetLowLevel(text("LowLevel") && IsTrue(v));
  item.SetExcessiveAbbreviation(text("ExcessiveAbbreviation") && IsTrue(v));
  item.SetPlacement3D(text("Placement3D") && IsTrue(v));
  item.SetDocumentationNeedsAttention(text("DocumentationNeedsAttention") && IsTrue(v));
  item.ClearParams();
  Node params = Xml::Child(e, TXString("Params"));
  for (Node p = Xml::FirstChild(params); p; p = Xml::NextSibling(p)) {
    if (Xml::NameOf(p) != TXString("Param")) continue;
    CItemParam param;
    Xml::ChildValue(p, TXString("Name"), param.Name);
    TXString mode;
    // A parameter without a type reads as the reader's answer for an unknown name.
    param.Type = Xml::ChildValue(p, TXString("Type"), mode) ? FindMode(mode, 0) : kIntMode;
    // Descriptions have LF line ends in memory and CRLF in the file; WriteItem converts them back.
    if (Xml::ChildValue(p, TXString("Desc"), param.Desc)) param.Desc = CRLFToLF(param.Desc);
    item.AddParam(param);
  }
}

void CItemsProvider::WriteItem(CItemsProvider&, Filing::IXMLFileNode* rootNode, ReferenceEntry& entry) {
  const CItemData& item = entry.item;
  if (item.GetFromPlugIn()) return;
  Node root(rootNode);
  Node e = Xml::AddChild(root, TXString("Item"));
  if (!e) return;
  auto put = [&](const char* name, const TXString& value) {
    if (!value.IsEmpty()) Xml::SetChildValue(e, TXString(name), value);
  };
  auto flag = [&](const char* name, bool on) {
    if (on) Xml::SetChildValue(e, TXString(name), TXString("True"));
  };
  put("Name", item.GetName());
  // A date that is not usable is left out and reads back as all zero, which is again invalid.
  if (!item.GetChangedDate().IsInvalid()) put("ChangedDate", item.GetChangedDate().Format());
  put("Version", item.GetVersion());
  // The mode is stored on this element, so it is lost when the old version is empty.
  if (!item.GetOldVersion().IsEmpty()) {
    Xml::SetChildValue(e, TXString("OldVersion"), item.GetOldVersion());
    if (item.GetMode() == 1 || item.GetMode() == 2)
      if (Node old = Xml::Child(e, TXString("OldVersion")))
        old->SetNodeAttributeValue(TXString("Mode"), TXString(item.GetMode() == 1 ? "AsWarning" : "AsError"));
  }
  put("Category", item.GetCategory());
  put("CategorySecondary", item.GetCategorySecondary());
  // Written for every item, with a kind other than 1 or 2 becoming "Procedure", which reads back
  // as 0.
  Xml::SetChildValue(e, TXString("Type"),
                     TXString(item.GetType() == 1 ? "Function" : item.GetType() == 2 ? "Constant" : "Procedure"));
  put("ReturnType", item.GetReturnType());
  put("Description", item.GetOwnDescription());
  put("ShortDesc", item.GetShortDesc());
  put("Result", item.GetOwnResult());
  put("SeeAlso", item.GetSeeAlso());
  put("Comments", item.GetComments());
  put("Example", item.GetExample());
  put("ID", item.GetID());
  put("IDName", item.GetIDName());
  put("IDOverride", item.GetIDOverride());
  put("SpecialOverride", item.GetSpecialOverride());
  put("InternalFunctionName", item.GetInternalFunctionName());
  put("ModernName", item.GetModernName());
  flag("Implemented", item.GetImplemented());
  put("UseRoutineSelector", item.GetUseRoutineSelector());
  // Other values are left out and so read back as the default 0.
  if (item.GetImplementationDetails() == 1 || item.GetImplementationDetails() == 2)
    put("ImplementationDetails", TXString(item.GetImplementationDetails() == 1 ? "Criteria" : "Special"));
  flag("LowLevel", item.GetLowLevel());
  flag("ExcessiveAbbreviation", item.GetExcessiveAbbreviation());
  flag("Placement3D", item.GetPlacement3D());
  flag("DocumentationNeedsAttention", item.GetDocumentationNeedsAttention());
  if (item.GetParamCount() == 0) return;
  Node params = Xml::AddChild(e, TXString("Params"));
  if (!params) return;
  for (size_t i = 0; i < item.GetParamCount(); ++i) {
    const CItemParam& p = item.GetParamAt(i);
    Node param = Xml::AddChild(params, TXString("Param"));
    if (!param) continue;
    // Name and type are written even when empty, unlike the description, so that each parameter
    // keeps its place in the list.
    Xml::SetChildValue(param, TXString("Name"), p.Name);
    Xml::SetChildValue(param, TXString("Type"), GetModeName(p.Type));
    const TXString desc = LFToCRLF(p.Desc);
    if (!desc.IsEmpty()) Xml::SetChildValue(param, TXString("Desc"), desc);
  }
}

}  // namespace YSFR::Data
