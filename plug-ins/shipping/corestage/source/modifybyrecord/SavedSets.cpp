/*
 * Keeps two in-memory stores of named parameter sets and moves them between memory and XML.
 * LoadSavedSets has to run first, since until then both stores are empty and each lookup fails.
 * Lookups try the user store before the application store, while storing and deleting touch the
 * user store alone. Within a set a value is held as text under a group and a name, and the typed
 * getters and setters convert on the way. Changes stay in memory until WriteUserSavedSets builds a
 * new document from the user store and writes it out.
 */
#include "modifybyrecord/SavedSets.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "HostQuery.h"
#include "HostServices.h"
#include "TXResourceString.h"
#include "YCOMPtr.h"
#include "ydfc/tools/XMLPathReader.h"

namespace ModifyByRecord::Data {

using namespace Yardlow::Filing;
using YDFC::Tools::CRGBColor;
using YDFC::Tools::CXMLPathReader;

namespace {

// The settings folder of the host's folder selector.
constexpr int32_t kSettingsFolder = 3;

// The format attribute lets the compiler check the arguments against the format string, as it does
// for printf.
TXString Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
TXString Printf(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  // Output is cut at 511 characters. The paths built here hold fixed element names and indexes
  // only, and a double in %f form fits as well.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return TXString(buffer);
}

// The text of an element or attribute at a path below a node; false when
// it is not there.
bool ValueAt(IXMLFileNode* node, const TXString& path, TXString& out) {
  // Cleared first, so a caller that ignores the result, as TextAt does, gets empty text for a
  // missing node instead of an old value.
  out.Clear();
  YCOMPtr<IXMLFileNode> found;
  TXString attribute;
  if (!CXMLPathReader::Resolve(node, path, found, attribute) || !found) return false;
  // Resolve splits a path such as "Value[2]/$Name" into the node and the attribute name; without
  // an attribute part the node's own text is the value.
  if (!attribute.IsEmpty()) return found->GetNodeAttributeValue(attribute, out) == kFilingOK;
  return found->GetNodeValue(out) == kFilingOK;
}

TXString TextAt(IXMLFileNode* node, const TXString& path) {
  TXString out;
  ValueAt(node, path, out);
  return out;
}

// Succeeds only for a path that ends at an element; one that names an attribute is refused even
// when its node exists.
bool NodeAt(IXMLFileNode* node, const TXString& path, YCOMPtr<IXMLFileNode>& out) {
  TXString attribute;
  out.Reset();
  return CXMLPathReader::Resolve(node, path, out, attribute) && out && attribute.IsEmpty();
}

// Wider than the writer, which puts "Yes" or "No" here: a positive number or "True" in a file
// counts as set too.
bool SpecialRecordsText(const TXString& text) {
  return text.atoi() > 0 || text.EqualNoCase("Yes") || text.EqualNoCase("True");
}

bool SetFileIdentifier(IFileIdentifier* file, bool userCopy) {
  return file->SetInStandardFolder(kSettingsFolder, userCopy, SavedSetsFileName()) == kFilingOK;
}

// Each early return leaves the store as it was, so a copy that does not exist yet simply adds no
// sets.
void ReadCopy(bool userCopy, TSavedSets& into) {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!file || !xml || !SetFileIdentifier(file.Get(), userCopy)) return;
  bool exists = false;
  if (file->ExistsOnDisk(exists) != kFilingOK || !exists) return;
  if (xml->ReadFile(file.Get()) != kFilingOK) return;
  ReadSavedSets(xml.Get(), into, userCopy);
}

}  // namespace

TSavedSets& ApplicationSavedSets() {
  static TSavedSets sets;
  return sets;
}

TSavedSets& UserSavedSets() {
  static TSavedSets sets;
  return sets;
}

TXString SavedSetsFileName() { return TXModuleStringResource("ModifyByRecResource", "ModifyByRecord_FileName", 0); }

// ---- one set

bool CSavedSetData::GetValue(const TXString& group, const TXString& name, TXString& out) const {
  // Two lookups with find rather than operator[], which would add empty groups to the set. The
  // output is left alone when either name is missing.
  auto g = fValues.find(group);
  if (g == fValues.end()) return false;
  auto v = g->second.find(name);
  if (v == g->second.end()) return false;
  out = v->second;
  return true;
}

// The default stands in for a missing entry only; a stored empty text is returned as it is.
TXString CSavedSetData::GetString(const TXString& group, const TXString& name, const TXString& dflt) const {
  TXString text;
  return GetValue(group, name, text) ? text : dflt;
}

// Text that is present but not a number gives 0, not the default, because atoi decides once the
// entry exists.
int32_t CSavedSetData::GetInt(const TXString& group, const TXString& name, int32_t dflt) const {
  TXString text;
  return GetValue(group, name, text) ? int32_t(std::atoi(text.GetCharPtr())) : dflt;
}

double CSavedSetData::GetReal(const TXString& group, const TXString& name, double dflt) const {
  TXString text;
  return GetValue(group, name, text) ? std::atof(text.GetCharPtr()) : dflt;
}

// Any stored text other than "true" in some letter case is false, even when the default is true.
bool CSavedSetData::GetBool(const TXString& group, const TXString& name, bool dflt) const {
  TXString text;
  return GetValue(group, name, text) ? text.EqualNoCase("true") : dflt;
}

CRGBColor CSavedSetData::GetColor(const TXString& group, const TXString& name, const CRGBColor& dflt) const {
  TXString text;
  if (!GetValue(group, name, text)) return dflt;
  // Parts between commas; an empty part between two commas counts, an
  // empty last part does not.
  std::vector<std::string> parts;
  // For example "255,,10" splits into "255", "" and "10" and gives red 255, green 0, blue 10.
  // "1,2," yields just two parts and so falls to the default foreground below.
  const std::string s = text.GetStdString();
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    if (comma == std::string::npos) {
      if (start < s.size()) parts.push_back(s.substr(start));
      break;
    }
    parts.push_back(s.substr(start, comma - start));
    start = comma + 1;
  }
  CRGBColor color;
  if (parts.size() < 3) {
    color.SetDefaultForeground();
    return color;
  }
  // The mask keeps the low eight bits, so 256 becomes 0 and 300 becomes 44; parts after the third
  // are ignored.
  color.SetRGB(uint8_t(std::atoi(parts[0].c_str()) & 0xFF), uint8_t(std::atoi(parts[1].c_str()) & 0xFF),
               uint8_t(std::atoi(parts[2].c_str()) & 0xFF));
  return color;
}

void CSavedSetData::SetString(const TXString& group, const TXString& name, const TXString& value) {
  fValues[group][name] = value;
}
void CSavedSetData::SetInt(const TXString& group, const TXString& name, int32_t value) {
  SetString(group, name, Printf("%d", value));
}
// Keeps six decimals: 0.1234567 is stored as "0.123457".
void CSavedSetData::SetReal(const TXString& group, const TXString& name, double value) {
  SetString(group, name, Printf("%f", value));
}
void CSavedSetData::SetBool(const TXString& group, const TXString& name, bool value) {
  SetString(group, name, TXString(value ? "true" : "false"));
}
// Writes the comma form GetColor splits, for example "255,0,128".
void CSavedSetData::SetColor(const TXString& group, const TXString& name, const CRGBColor& value) {
  SetString(group, name, Printf("%d,%d,%d", value.GetRed(), value.GetGreen(), value.GetBlue()));
}

void CSavedSetData::SetRecord(const SRecordChoice& choice) {
  fRecordName = choice.name;
  fRecordDisplayName = choice.displayName;
  fIFCParentName = choice.ifcParentName;
  fRecordFields = choice.fields;
}

// ---- the stores

bool GetSavedSet(const TXString& name, CSavedSetData& out) {
  // User store first, so a user set hides an application set of the same name. When neither has
  // it, the caller's set stays unchanged.
  for (TSavedSets* sets : {&UserSavedSets(), &ApplicationSavedSets()}) {
    auto it = sets->find(name);
    if (it != sets->end()) {
      out = it->second;
      return true;
    }
  }
  return false;
}

void StoreUserSavedSet(const TXString& name, const CSavedSetData& set) {
  TSavedSets& sets = UserSavedSets();
  // Names differing only in case are one set: the new name replaces the key.
  sets.erase(name);
  // Neither parameter may refer into the user store, because the erase above has already destroyed
  // the old entry. The copy may still carry another name, so it is given its key as name.
  CSavedSetData& stored = sets.emplace(name, set).first->second;
  stored.SetName(name);
}

bool SavedSetExists(const TXString& name) {
  return UserSavedSets().count(name) > 0 || ApplicationSavedSets().count(name) > 0;
}

// An application set of the same name is not touched, and GetSavedSet finds it again once the
// user's one is gone.
bool DeleteUserSavedSet(const TXString& name) { return UserSavedSets().erase(name) > 0; }

// Appends to the list without clearing it. Application names come first, a name in both stores
// appears once, and the nameless last-run set is left out.
void GetSavedSetNames(std::vector<TXString>& out) {
  for (const auto& entry : ApplicationSavedSets())
    if (!entry.first.IsEmpty()) out.push_back(entry.first);
  for (const auto& entry : UserSavedSets())
    if (!entry.first.IsEmpty() && ApplicationSavedSets().count(entry.first) == 0) out.push_back(entry.first);
}

// With no last run in the user store, a nameless application set serves instead; with neither, the
// caller's values stay.
void LoadLastUsedSettings(CSavedSetData& out) { GetSavedSet(TXString(), out); }
void StoreLastUsedSettings(const CSavedSetData& set) { StoreUserSavedSet(TXString(), set); }

// ---- the file

// Values are read and written through the XML service by paths: a set's
// own values by the absolute paths of its element, its value groups and
// their values relative to the set's and the group's elements.
bool ReadSavedSets(IXMLFile* xml, TSavedSets& into, bool /*userCopy: both copies read alike*/) {
  YCOMPtr<IXMLFileNode> root;
  TXString rootName;
  if (!xml || xml->GetRootNode(&root) != kFilingOK || !root || root->GetNodeName(rootName) != kFilingOK ||
      !rootName.Equal("SavedSets"))
    return false;
  auto text = [xml](const TXString& path) {
    TXString out;
    if (xml->GetSimpleValue(path, out) != kFilingOK) out.Clear();
    return out;
  };
  // Indexes start at 0 and the first one not found ends the loop, so the numbering must have no
  // gaps. The same holds for Values and Value below.
  for (int i = 0;; ++i) {
    YCOMPtr<IXMLFileNode> element;
    if (xml->FindNode(Printf("SavedSets/ModifyByRecord[%d]", i), &element) != kFilingOK || !element) break;
    auto at = [&](const char* child) { return text(Printf("%s/%s[%d]/%s", "SavedSets", "ModifyByRecord", i, child)); };
    CSavedSetData set;
    // A missing Name attribute gives empty text, which makes this the last-run set; the writer
    // leaves the attribute out for that set.
    set.fName = text(Printf("%s/%s[%d]/$%s", "SavedSets", "ModifyByRecord", i, "Name"));
    set.fRecordName = at("RecordName");
    set.fIFCParentName = at("RecordIFCParentName");
    set.fSpecialRecordsVisible = SpecialRecordsText(at("SpecialRecordsVisible"));
    set.fOperationType = at("OperationType").atoi();
    set.fProcessOptions.applyTo = at("ProcessOptions/ApplyTo").atoi();
    // A missing element reads as false here, although a new SProcessOptions starts with true.
    set.fProcessOptions.searchInsideGroups = at("ProcessOptions/SearchInsideGroups").EqualNoCase("true");
    set.fProcessOptions.searchInsideSymbols = at("ProcessOptions/SearchInsideSymbols").EqualNoCase("true");
    for (int j = 0;; ++j) {
      YCOMPtr<IXMLFileNode> values;
      const TXString valuesPath = Printf("%s[%d]", "Values", j);
      if (!NodeAt(element.Get(), valuesPath, values)) break;
      // Values elements with the same Name fill one group, and a later value replaces an earlier
      // one of the same name.
      TValueGroup& group = set.fValues[TextAt(element.Get(), valuesPath + "/$" + "Name")];
      for (int k = 0;; ++k) {
        const TXString valuePath = Printf("%s[%d]", "Value", k);
        TXString value, name;
        if (!ValueAt(values.Get(), valuePath, value) || !ValueAt(values.Get(), valuePath + "/$" + "Name", name)) break;
        group[name] = value;
      }
    }
    const TXString name = set.fName;
    // A later set of the same name (case ignored) replaces the earlier one,
    // key and all, so the name stored in the set is its key.
    into.erase(name);
    into.emplace(name, set).first->second.SetName(name);
  }
  return true;
}

// Element names, indexes and nesting must match what ReadSavedSets looks up. A false result can
// leave the document partly built.
bool WriteSavedSets(IXMLFile* xml, const TSavedSets& sets) {
  if (!xml || xml->CreateNew(TXString("SavedSets")) != kFilingOK) return false;
  // Two spellings are needed: the reader compares the search options with "true" alone, so a "Yes"
  // there would come back as false.
  auto yesNo = [](bool b) { return TXString(b ? "Yes" : "No"); };
  auto trueFalse = [](bool b) { return TXString(b ? "true" : "false"); };
  auto put = [xml](const TXString& path, const TXString& value) { return xml->SetSimpleValue(path, value) == kFilingOK; };
  int i = 0;
  for (const auto& entry : sets) {
    const CSavedSetData& set = entry.second;
    auto at = [&](const char* child) { return Printf("%s/%s[%d]/%s", "SavedSets", "ModifyByRecord", i, child); };
    const SProcessOptions& po = set.GetProcessOptions();
    if (!set.GetName().IsEmpty() &&
        !put(Printf("%s/%s[%d]/$%s", "SavedSets", "ModifyByRecord", i, "Name"), set.GetName()))
      return false;
    if (!put(at("RecordName"), set.GetRecordName()) || !put(at("RecordIFCParentName"), set.GetIFCParentName()) ||
        !put(at("SpecialRecordsVisible"), yesNo(set.GetSpecialRecordsVisible())) ||
        !put(at("OperationType"), Printf("%d", set.GetOperationType())) ||
        !put(at("ProcessOptions/ApplyTo"), Printf("%d", po.applyTo)) ||
        !put(at("ProcessOptions/SearchInsideGroups"), trueFalse(po.searchInsideGroups)) ||
        !put(at("ProcessOptions/SearchInsideSymbols"), trueFalse(po.searchInsideSymbols)))
      return false;
    int j = 0;
    for (const auto& group : set.GetValues()) {
      const TXString valuesPath = Printf("%s/%s[%d]/%s[%d]", "SavedSets", "ModifyByRecord", i, "Values", j);
      if (!put(valuesPath + "/$" + "Name", group.first)) return false;
      int k = 0;
      for (const auto& value : group.second) {
        // Group and value names go into attributes, not into the path, so their characters cannot
        // disturb it. A full path looks like "SavedSets/ModifyByRecord[0]/Values[1]/Value[2]".
        const TXString valuePath = valuesPath + "/" + Printf("%s[%d]", "Value", k);
        if (!put(valuePath, value.second) || !put(valuePath + "/$" + "Name", value.first)) return false;
        ++k;
      }
      ++j;
    }
    ++i;
  }
  return true;
}

void LoadSavedSets() {
  // Both stores are emptied before reading, so user sets not yet written are dropped, and a copy
  // that cannot be read leaves its store empty.
  ApplicationSavedSets().clear();
  UserSavedSets().clear();
  ReadCopy(false, ApplicationSavedSets());
  ReadCopy(true, UserSavedSets());
}

void WriteUserSavedSets() {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!file || !xml || !SetFileIdentifier(file.Get(), true)) return;
  // A document that could not be built whole is not written: the file
  // keeps the sets it held.
  if (!WriteSavedSets(xml.Get(), UserSavedSets())) return;
  // The user's settings folder may not exist yet on a first run.
  YCOMPtr<IFolderIdentifier> folder;
  bool exists = false;
  // The folder is created only when the check itself succeeded and reported it absent.
  if (file->GetFolder(&folder) == kFilingOK && folder && folder->ExistsOnDisk(exists) == kFilingOK && !exists)
    folder->CreateOnDisk();
  xml->WriteFile(file.Get(), 0);
}

}  // namespace ModifyByRecord::Data
