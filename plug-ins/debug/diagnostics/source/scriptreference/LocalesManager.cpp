/*
 * Holds the translations of the script reference, one record per language, and moves them between
 * memory and XML files. A search fills the map from the two copies of the host's locale folder, a
 * single file can replace records, and saving writes the records back. Reading and writing use the
 * same elements and the same "locale" attribute, so a change to one side needs the other. A fixed
 * table links language ids to the codes used in file names and in that attribute. Getters that
 * return a modifiable record create it when absent; the const ones do not.
 */
#include "scriptreference/LocalesManager.h"

#include "HostQuery.h"
#include "HostServices.h"
#include "scriptreference/XmlNodes.h"

namespace YSFR::Data {

namespace Filing = Yardlow::Filing;
using Xml::Node;

namespace {

// Row 0 is the reference's own language; the other ids equal their rows.
const LocaleTableEntry kLocaleTable[] = {
    {"", "", 0},
    {"Afrikaans", "af", 1},
    {"Albanian", "sq", 2},
    {"Arabic - United Arab Emirates", "ar-ae", 3},
    {"Arabic - Bahrain", "ar-bh", 4},
    {"Arabic - Algeria", "ar-dz", 5},
    {"Arabic - Egypt", "ar-eg", 6},
    {"Arabic - Iraq", "ar-iq", 7},
    {"Arabic - Jordan", "ar-jo", 8},
    {"Arabic - Kuwait", "ar-kw", 9},
    {"Arabic - Lebanon", "ar-lb", 10},
    {"Arabic - Libya", "ar-ly", 11},
    {"Arabic - Morocco", "ar-ma", 12},
    {"Arabic - Oman", "ar-om", 13},
    {"Arabic - Qatar", "ar-qa", 14},
    {"Arabic - Saudi Arabia", "ar-sa", 15},
    {"Arabic - Syria", "ar-sy", 16},
    {"Arabic - Tunisia", "ar-tn", 17},
    {"Arabic - Yemen", "ar-ye", 18},
    {"Armenian", "hy", 19},
    {"Azeri - Latin", "az-az", 20},
    {"Azeri - Cyrillic", "az-az", 21},
    {"Basque", "eu", 22},
    {"Belarusian", "be", 23},
    {"Bulgarian", "bg", 24},
    {"Catalan", "ca", 25},
    {"Chinese - China", "zh-cn", 26},
    {"Chinese - Hong Kong SAR", "zh-hk", 27},
    {"Chinese - Macau SAR", "zh-mo", 28},
    {"Chinese - Singapore", "zh-sg", 29},
    {"Chinese - Taiwan", "zh-tw", 30},
    {"Croatian", "hr", 31},
    {"Czech", "cs", 32},
    {"Danish", "da", 33},
    {"Dutch - Netherlands", "nl-nl", 34},
    {"Dutch - Belgium", "nl-be", 35},
    {"English - Australia", "en-au", 36},
    {"English - Belize", "en-bz", 37},
    {"English - Canada", "en-ca", 38},
    {"English - Caribbean", "en-cb", 39},
    {"English - Ireland", "en-ie", 40},
    {"English - Jamaica", "en-jm", 41},
    {"English - New Zealand", "en-nz", 42},
    {"English - Phillippines", "en-ph", 43},
    {"English - South Africa", "en-za", 44},
    {"English - Trinidad", "en-tt", 45},
    {"English - United Kingdom", "en-gb", 46},
    {"English - United States", "en-us", 47},
    {"Estonian", "et", 48},
    {"Farsi", "fa", 49},
    {"Finnish", "fi", 50},
    {"Faroese", "fo", 51},
    {"French - France", "fr-fr", 52},
    {"French - Belgium", "fr-be", 53},
    {"French - Canada", "fr-ca", 54},
    {"French - Luxembourg", "fr-lu", 55},
    {"French - Switzerland", "fr-ch", 56},
    {"Gaelic - Ireland", "gd-ie", 57},
    {"Gaelic - Scotland", "gd", 58},
    {"German - Germany", "de-de", 59},
    {"German - Austria", "de-at", 60},
    {"German - Liechtenstein", "de-li", 61},
    {"German - Luxembourg", "de-lu", 62},
    {"German - Switzerland", "de-ch", 63},
    {"Greek", "el", 64},
    {"Hebrew", "he", 65},
    {"Hindi", "hi", 66},
    {"Hungarian", "hu", 67},
    {"Icelandic", "is", 68},
    {"Indonesian", "id", 69},
    {"Italian - Italy", "it-it", 70},
    {"Italian - Switzerland", "it-ch", 71},
    {"Japanese", "ja", 72},
    {"Korean", "ko", 73},
    {"Latvian", "lv", 74},
    {"Lithuanian", "lt", 75},
    {"Macedonian (FYROM)", "mk", 76},
    {"Malay - Malaysia", "ms-my", 77},
    {"Malay - Brunei", "ms-bn", 78},
    {"Maltese", "mt", 79},
    {"Marathi", "mr", 80},
    {"Norwegian - Bokml", "no-no", 81},
    {"Norwegian - Nynorsk", "no-no", 82},
    {"Polish", "pl", 83},
    {"Portuguese - Portugal", "pt-pt", 84},
    {"Portuguese - Brazil", "pt-br", 85},
    {"Raeto-Romance", "rm", 86},
    {"Romanian - Romania", "ro", 87},
    {"Romanian - Moldova", "ro-mo", 88},
    {"Russian", "ru", 89},
    {"Russian - Moldova", "ru-mo", 90},
    {"Sanskrit", "sa", 91},
    {"Serbian - Cyrillic", "sr-sp", 92},
    {"Serbian - Latin", "sr-sp", 93},
    {"Setsuana", "tn", 94},
    {"Slovenian", "sl", 95},
    {"Slovak", "sk", 96},
    {"Sorbian", "sb", 97},
    {"Spanish - Spain", "es-es", 98},
    {"Spanish - Argentina", "es-ar", 99},
    {"Spanish - Bolivia", "es-bo", 100},
    {"Spanish - Chile", "es-cl", 101},
    {"Spanish - Colombia", "es-co", 102},
    {"Spanish - Costa Rica", "es-cr", 103},
    {"Spanish - Dominican Republic", "es-do", 104},
    {"Spanish - Ecuador", "es-ec", 105},
    {"Spanish - Guatemala", "es-gt", 106},
    {"Spanish - Honduras", "es-hn", 107},
    {"Spanish - Mexico", "es-mx", 108},
    {"Spanish - Nicaragua", "es-ni", 109},
    {"Spanish - Panama", "es-pa", 110},
    {"Spanish - Peru", "es-pe", 111},
    {"Spanish - Puerto Rico", "es-pr", 112},
    {"Spanish - Paraguay", "es-py", 113},
    {"Spanish - El Salvador", "es-sv", 114},
    {"Spanish - Uruguay", "es-uy", 115},
    {"Spanish - Venezuela", "es-ve", 116},
    {"Southern Sotho", "st", 117},
    {"Swahili", "sw", 118},
    {"Swedish - Sweden", "sv-se", 119},
    {"Swedish - Finland", "sv-fi", 120},
    {"Tamil", "ta", 121},
    {"Tatar", "tt", 122},
    {"Thai", "th", 123},
    {"Turkish", "tr", 124},
    {"Tsonga", "ts", 125},
    {"Ukrainian", "uk", 126},
    {"Urdu", "ur", 127},
    {"Uzbek - Cyrillic", "uz-uz", 128},
    {"Uzbek - Latin", "uz-uz", 129},
    {"Vietnamese", "vi", 130},
    {"Xhosa", "xh", 131},
    {"Yiddish", "yi", 132},
    {"Zulu", "zu", 133},
};
// Ids 0 to 133 make 134 rows. A row added or lost stops the build here, since the ids are meant to
// equal the row positions.
static_assert(sizeof(kLocaleTable) / sizeof(kLocaleTable[0]) == 134, "134 rows");

// The folder of the locale files: its copy 0 is searched first, copy 1
// searched second and where new files go.
constexpr int32_t kLocaleFolder = 3;

// The position in this list is the index into a record's Info array, so reordering the names would
// put values in the wrong slots.
const char* const kInfoNames[6] = {"Description", "Result", "Deprecated", "ObsoleteFrom", "AvailableFrom",
                                   "SeeAlsoYSFunctions"};

// For code "ja" this is the base name followed by ".ja.xml", the form the search listener takes
// apart again.
TXString LocaleFileName(const TXString& code) {
  return TXString(kReferenceBaseName) + TXString(".") + code + TXString(".xml");
}


}  // namespace

size_t CLocalesManager::GetLocaleCount() { return sizeof(kLocaleTable) / sizeof(kLocaleTable[0]); }

// No range check: the index must be below GetLocaleCount().
const LocaleTableEntry& CLocalesManager::GetLocaleEntry(size_t index) { return kLocaleTable[index]; }

// Compares ids and does not index with them, so a negative or too large id gives null. Id 0 is
// found and has an empty code, which SaveLocales uses to pass it over.
const LocaleTableEntry* CLocalesManager::FindLocale(int32_t id) {
  for (const LocaleTableEntry& row : kLocaleTable)
    if (row.LocaleID == id) return &row;
  return nullptr;
}

// The reference stays good while other locales are added, as map nodes do not move. It ends when
// the record is erased, which SearchLocales does to all of them and LoadLocaleFile to the ones it
// replaces.
CLocaleData& CLocalesManager::GetOrCreateLocale(int32_t id) {
  auto it = fLocales.find(id);
  if (it == fLocales.end()) {
    it = fLocales.emplace(id, CLocaleData()).first;
    it->second.LocaleID = id;
  }
  return it->second;
}

// A language not held gives six empty texts and adds no record.
std::array<TXString, 6> CLocalesManager::GetLocaleInfo(int32_t id) const {
  auto it = fLocales.find(id);
  return it == fLocales.end() ? std::array<TXString, 6>() : it->second.Info;
}

// Falls back to the class name itself, so a category without a translation still has something to
// show. A translation that is present but empty is returned as empty.
TXString CLocalesManager::GetClassText(int32_t id, const TXString& className) const {
  auto it = fLocales.find(id);
  if (it != fLocales.end())
    for (const auto& pair : it->second.Classes)
      if (pair.first == className) return pair.second;
  return className;
}

void CLocalesManager::SetClassText(int32_t id, const TXString& className, const TXString& text) {
  CLocaleData& record = GetOrCreateLocale(id);
  // Replaces the first pair of that name, the same one GetClassText finds; a new name goes to the
  // end, so the order of the classes is kept in the saved file.
  for (auto& pair : record.Classes)
    if (pair.first == className) {
      pair.second = text;
      return;
    }
  record.Classes.emplace_back(className, text);
}

// Asks without creating anything. Use it before GetLocaleItem when the item may be absent, since
// that call would add an empty one.
bool CLocalesManager::HasLocaleItem(int32_t id, const TXString& name) const {
  auto it = fLocales.find(id);
  return it != fLocales.end() && it->second.Items.count(name) != 0;
}

// An item made here holds its name only, and it is written out by the next save even if no text
// was ever set.
CLocaleItemData& CLocalesManager::GetLocaleItem(int32_t id, const TXString& name) {
  CLocaleData& record = GetOrCreateLocale(id);
  auto it = record.Items.find(name);
  if (it == record.Items.end()) {
    it = record.Items.emplace(name, CLocaleItemData()).first;
    it->second.Name = name;
  }
  return it->second;
}

void CLocalesManager::SetLocaleNotes(int32_t id, const NotesMap& notes) {
  CLocaleData& record = GetOrCreateLocale(id);
  // A caller may hand in the record's own notes; then there is nothing to copy.
  if (&record.Notes != &notes) record.Notes = notes;
}

namespace {

// The search's listener: every file of a searched folder that is a locale
// file of a known language not held yet becomes a record of the map.
class CLocalesSearchListener final : public Filing::IFolderContentListener {
 public:
  explicit CLocalesSearchListener(std::map<int32_t, CLocaleData>& records) : fRecords(records) {}
  // The host's folder-content listener calls its two slots OnFolder and
  // OnFile; they are the search's OnFolderFound and OnFileFound.
  int32_t OnFolder(Filing::IFolderIdentifier* folder, intptr_t, intptr_t) override { return OnFolderFound(folder); }
  // The file is only used during the call; its reference is not released here, in contrast to the
  // methods of the manager that take one over.
  int32_t OnFile(Filing::IFileIdentifier* file, intptr_t, intptr_t) override { return OnFileFound(file); }

  // A subfolder of the searched folder: nothing.
  int32_t OnFolderFound(Filing::IFolderIdentifier*) { return 0; }
  // A file of the searched folder: loaded when it is the locale file of a
  // known language not held yet; 0 in every case.
  int32_t OnFileFound(Filing::IFileIdentifier* file) {
    TXString name, extension;
    if (!file || file->GetFileNameWithoutExtension(name) != 0 || file->GetFileExtension(extension) != 0) return 0;
    // The extension is already off, so the last dot parts the base name from the code: a name
    // ending in ".zh-cn" gives "zh-cn". Names with no dot are not locale files.
    int64_t dot = name.ReverseFind(TXString("."));
    if (dot < 0 || extension != TXString("xml")) return 0;
    TXString base = name.Left(size_t(dot)), code = name.Mid(size_t(dot) + 1);
    if (base != TXString(kReferenceBaseName) || code.IsEmpty()) return 0;
    const LocaleTableEntry* row = nullptr;
    // Starts at 1 because row 0 has no code. The first row with the code is taken, so a file for
    // "az-az", shared by ids 20 and 21, is stored under 20.
    for (size_t i = 1; i < CLocalesManager::GetLocaleCount() && !row; ++i)
      if (code == TXString(CLocalesManager::GetLocaleEntry(i).Code)) row = &CLocalesManager::GetLocaleEntry(i);
    // A language already held is not read again. This is what lets the folder copy searched first
    // win over the second.
    if (!row || fRecords.count(row->LocaleID) != 0) return 0;
    CLocaleData record;
    record.LocaleID = row->LocaleID;
    // Read into a local record, so a file that is refused leaves no half-filled entry in the map.
    if (!CLocalesManager::ReadLocaleFile(file, code, record)) return 0;
    // The path is kept so that SaveLocales writes this language back to the file it came from.
    file->GetFileFullPath(record.FilePath);
    fRecords.emplace(row->LocaleID, std::move(record));
    return 0;
  }

 private:

  // The manager's own map, not a copy: it must outlive the listener, which SearchLocales keeps on
  // its stack for the two enumerations.
  std::map<int32_t, CLocaleData>& fRecords;
};

}  // namespace

void CLocalesManager::SearchLocales(Filing::IFolderIdentifier* folder) {
  // All records go first, including changes not saved yet, and the map stays empty when the host
  // gives no folder object.
  fLocales.clear();
  // The folder passed in is not searched; its reference is just given back.
  if (folder) folder->Release();
  YCOMPtr<Filing::IFolderIdentifier> locales = QueryHostInterface<Filing::IFolderIdentifier>(IID_IFolderIdentifier);
  if (!locales) return;
  CLocalesSearchListener listener(fLocales);
  // false comes first, so copy 0 is enumerated before copy 1. A copy that cannot be set is passed
  // over and the other is still searched.
  for (bool second : {false, true})
    if (locales->SetBySpecifier(kLocaleFolder, second, TXString()) == 0) locales->EnumerateContents(&listener, false);
}


// Works in two ways. With a code given, the file's "locale" attribute must equal it; with an empty
// one, whatever code the file names is accepted and passed out through codeRead. The result is
// true only when at least one named item was met, so a readable file with just classes or notes
// fills the record and still gives false. The caller keeps its reference to the file.
bool CLocalesManager::ReadLocaleFile(Filing::IFileIdentifier* file, TXString expectedCode, CLocaleData& record,
                                     TXString* codeRead) {
  YCOMPtr<Filing::IXMLFile> xml = QueryHostInterface<Filing::IXMLFile>(IID_IXMLFile);
  Node root;
  if (!xml || !file || xml->ReadFile(file) != 0 || xml->GetRootNode(&root) != 0 || !root) return false;
  TXString code;
  bool readable = root->GetNodeAttributeValue(TXString("locale"), code) == 0;
  if (expectedCode.IsEmpty()) {
    if (!readable || code.IsEmpty()) return false;
    expectedCode = code;
  } else if (!readable || code != expectedCode) {
    return false;
  }
  // Filled as a copy and moved over at the end, so the returns above leave the caller's record as
  // it was. Starting from the record keeps its LocaleID and any texts the file does not give.
  CLocaleData read = record;
  bool anyItem = false;
  for (Node child = Xml::FirstChild(root); child; child = Xml::NextSibling(child)) {
    const TXString kind = Xml::NameOf(child);
    if (kind == TXString("Info")) {
      // An element that is absent leaves its slot alone instead of emptying it.
      for (int i = 0; i < 6; ++i) {
        TXString value;
        if (Xml::NamedChildValue(child, TXString(kInfoNames[i]), value)) read.Info[size_t(i)] = value;
      }
    } else if (kind == TXString("Classes")) {
      for (Node c = Xml::FirstChild(child); c; c = Xml::NextSibling(c)) {
        TXString className, text;
        if (Xml::NameOf(c) != TXString("Class")) continue;
        if (c->GetNodeAttributeValue(TXString("name"), className) == 0 && c->GetNodeValue(text) == 0)
          read.Classes.emplace_back(className, text);
      }
    } else if (kind == TXString("Item")) {
      CLocaleItemData entry;
      bool named = Xml::NamedChildValue(child, TXString("Name"), entry.Name);
      Xml::NamedChildValue(child, TXString("Description"), entry.Description);
      Xml::NamedChildValue(child, TXString("Result"), entry.Result);
      Node params = Xml::NamedChild(child, TXString("Params"));
      for (Node p = Xml::FirstChild(params); p; p = Xml::NextSibling(p)) {
        if (Xml::NameOf(p) != TXString("Param")) continue;
        TXString desc;
        Xml::NamedChildValue(p, TXString("Desc"), desc);
        // Added even when the Param has no Desc, because the descriptions are matched to
        // parameters by position.
        entry.ParamDescs.push_back(desc);
      }
      if (named) {
        anyItem = true;
        // For a name given twice the first item stays. An item without a name has no key to store
        // it under and is dropped.
        if (!read.Items.count(entry.Name)) read.Items.emplace(entry.Name, entry);
      }
    } else if (kind == TXString("Note")) {
      CNoteData note;
      // The tag is the key of the notes map, so a note without one is skipped; as with items, the
      // first of two equal tags counts.
      if (!Xml::NamedChildValue(child, TXString("Tag"), note.Tag)) continue;
      Xml::NamedChildValue(child, TXString("Text"), note.Text);
      Xml::NamedChildValue(child, TXString("Comment"), note.Comment);
      if (!read.Notes.count(note.Tag)) read.Notes.emplace(note.Tag, note);
    }
  }
  record = std::move(read);
  if (codeRead) *codeRead = expectedCode;
  return anyItem;
}

// Takes over the file's reference. Returns the id of the last language filled, or 0 when the file
// is not accepted or its code is not in the table; 0 is never a loaded language, as the loop
// starts at row 1.
int32_t CLocalesManager::LoadLocaleFile(Filing::IFileIdentifier* file) {
  CLocaleData read;
  TXString code;  // the one the file itself names
  bool ok = ReadLocaleFile(file, TXString(), read, &code);
  if (file) file->Release();
  if (!ok) return 0;
  int32_t last = 0;
  // Runs through the whole table because some codes stand in two rows: a file for "az-az" fills
  // ids 20 and 21 and returns 21. Each row gets its own copy of what was read.
  for (size_t i = 1; i < GetLocaleCount(); ++i) {
    if (code != TXString(kLocaleTable[i].Code)) continue;
    CLocaleData copy = read;
    copy.LocaleID = kLocaleTable[i].LocaleID;
    // Without a path the next save puts the language in the standard folder and not back into the
    // file loaded here.
    copy.FilePath.Clear();
    // emplace does nothing when the key exists, so the old record must go first. It is replaced as
    // a whole, not merged.
    fLocales.erase(copy.LocaleID);
    fLocales.emplace(copy.LocaleID, std::move(copy));
    last = kLocaleTable[i].LocaleID;
  }
  return last;
}

void CLocalesManager::SaveLocales(Filing::IFolderIdentifier* folder) {
  if (folder) folder->Release();
  // New locale files go to the second copy of the folder: made when it is
  // not there yet, so that their translations are not silently lost.
  if (YCOMPtr<Filing::IFolderIdentifier> target = QueryHostInterface<Filing::IFolderIdentifier>(IID_IFolderIdentifier)) {
    // Starts as true so that the folder is created only when the host has said it is absent.
    bool exists = true;
    if (target->SetBySpecifier(kLocaleFolder, true, TXString()) == 0 && target->ExistsOnDisk(exists) == 0 && !exists)
      target->CreateOnDisk();
  }
  for (const auto& [id, record] : fLocales) {
    const LocaleTableEntry* row = FindLocale(id);
    TXString code = row ? TXString(row->Code) : TXString();
    // Skips the reference's own language, id 0, and ids outside the table: with no code there is
    // no file name for them.
    if (code.IsEmpty()) continue;
    YCOMPtr<Filing::IFileIdentifier> file = QueryHostInterface<Filing::IFileIdentifier>(IID_IFileIdentifier);
    if (!file) return;
    // A language found by the search goes back to its own path; one created in memory or loaded
    // from a single file gets the standard name in copy 1.
    bool set = record.FilePath.IsEmpty() ? file->SetInStandardFolder(kLocaleFolder, true, LocaleFileName(code)) == 0
                                         : file->Set(record.FilePath) == 0;
    // Detach hands the reference on to WriteLocaleFile, which releases it, so it is not released
    // here as well.
    if (set) WriteLocaleFile(id, file.Detach());
  }
}

void CLocalesManager::WriteLocaleFile(int32_t id, Filing::IFileIdentifier* file) {
  YCOMPtr<Filing::IFileIdentifier> target;
  // Attached first, so the reference is given back also when the locale is not held.
  target.Attach(file);
  auto it = fLocales.find(id);
  if (it == fLocales.end() || !target) return;
  const CLocaleData& record = it->second;
  const LocaleTableEntry* row = FindLocale(id);
  YCOMPtr<Filing::IXMLFile> xml = QueryHostInterface<Filing::IXMLFile>(IID_IXMLFile);
  Node root;
  // The document is built new from the record, not edited in place, so anything the old file had
  // beyond the record does not survive a save.
  if (!xml || xml->CreateNew(TXString("YardscriptReference")) != 0 || xml->GetRootNode(&root) != 0 || !root) return;
  // ReadLocaleFile refuses a file whose attribute is missing or differs from the expected code, so
  // this must be the code used in the file name.
  root->SetNodeAttributeValue(TXString("locale"), row ? TXString(row->Code) : TXString());
  // An empty value makes no element and counts as success; on reading, the absent element comes
  // back as an empty text. False means the element could not be made or filled.
  auto addText = [](const Node& parent, const char* name, const TXString& value) {
    if (value.IsEmpty()) return true;
    Node c = Xml::CreateChild(parent, TXString(name));
    return c && c->SetNodeValue(value) == 0;
  };
  if (!record.Info[0].IsEmpty()) {
    if (Node info = Xml::CreateChild(root, TXString("Info"))) {
      addText(info, "Description", record.Info[0]);
      addText(info, "Result", record.Info[1]);
    }
  }
  if (!record.Classes.empty()) {
    if (Node classes = Xml::CreateChild(root, TXString("Classes")))
      for (const auto& [name, text] : record.Classes)
        if (Node c = Xml::CreateChild(classes, TXString("Class"))) {
          c->SetNodeAttributeValue(TXString("name"), name);
          c->SetNodeValue(text);
        }
  }
  for (const auto& [key, entry] : record.Items) {
    Node item = Xml::CreateChild(root, TXString("Item"));
    if (!item || entry.Name.IsEmpty() || !addText(item, "Name", entry.Name)) continue;
    addText(item, "Description", entry.Description);
    addText(item, "Result", entry.Result);
    if (entry.ParamDescs.empty()) continue;
    // One Param is written for each description, the empty ones too: for "a", "", "c" leaving out
    // the middle one would make "c" the second parameter's text when read back.
    if (Node params = Xml::CreateChild(item, TXString("Params")))
      for (const TXString& desc : entry.ParamDescs)
        if (Node p = Xml::CreateChild(params, TXString("Param")))
          if (Node d = Xml::CreateChild(p, TXString("Desc"))) d->SetNodeValue(desc);
  }
  for (const auto& [key, note] : record.Notes) {
    Node n = Xml::CreateChild(root, TXString("Note"));
    // The tag is taken from the map's key, the same value ReadLocaleFile will store the note
    // under.
    if (!n || key.IsEmpty() || !addText(n, "Tag", key)) continue;
    addText(n, "Text", note.Text);
    addText(n, "Comment", note.Comment);
  }
  xml->WriteFile(target.Get(), 0);
}

}  // namespace YSFR::Data
