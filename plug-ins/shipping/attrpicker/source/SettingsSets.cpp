/*
 * Stores named sets of category checks as XML files, one file per set, and builds the entry list
 * that the pull-downs show. Reading, writing, renaming and deleting each find the folder again and
 * build a file identifier from the set's name, so no listing is kept between calls. A write turns
 * the checks into node attributes, serialises the document into a memory buffer and copies that to
 * the file. Names are checked before the disk is touched, and angle brackets belong to the
 * displayed entries, never to file names passed in. The tracked operations also update a record,
 * so the dialog can select the right set afterwards.
 */
#include "ModuleLink.h"
#include "SettingsSets.h"

#include <cstring>
#include <new>
#include <vector>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "TXResourceString.h"

namespace Attrpicker {

using namespace Yardlow::Filing;

namespace {

// The host serialises a document into this buffer; only SetData is used.
// GetData is the buffer's CopyDataInto.
class CEyedropperXMLBuffer : public IXMLFileIOBuffer {
 public:
  ~CEyedropperXMLBuffer() override { delete[] fData; }
  YDError GetDataSize(size_t&) override { return 0; }
  YDError GetData(void*, size_t) override { return 0; }
  // Replaces earlier contents with a copy of the source. The old block is released and the fields
  // are reset before allocating, so a failed allocation leaves an empty buffer and not a dangling
  // pointer. The extra byte is not counted in the size.
  YDError SetData(const void* source, size_t count) override {
    delete[] fData;
    fData = nullptr;
    fSize = 0;
    fData = new (std::nothrow) uint8_t[count + 1];
    if (!fData) return kFilingIOError;
    if (count) std::memcpy(fData, source, count);
    fSize = count;
    return 0;
  }
  const uint8_t* Data() const { return fData; }
  size_t Size() const { return fSize; }

 private:
  uint8_t* fData = nullptr;
  size_t fSize = 0;
};

// Collects the full names (with extension) of the folder's files.
class CSettingsFolderListener : public IFolderContentListener {
 public:
  int32_t OnFolder(IFolderIdentifier*, intptr_t, intptr_t) override { return 0; }
  int32_t OnFile(IFileIdentifier* file, intptr_t, intptr_t) override {
    TXString name;
    if (file) file->GetFileName(name);
    names.Append(name);
    return 0;
  }
  TXStringArray names;
};

// The settings folder: "attrpicker" in the host's saved-settings folder of
// the user folder.
YCOMPtr<IFolderIdentifier> SettingsFolder() {
  // Returns an empty pointer if any step fails. A returned identifier only names the folder, which
  // may not exist yet, so callers check FolderExists or create it.
  YCOMPtr<IApplicationFolders> folders = QueryHostInterface<IApplicationFolders>(IID_IApplicationFolders);
  YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!folders || !folder) return {};
  // One identifier, each step naming a sub-folder of what it named before.
  if (folders->GetUserFolder(folder.Get()) != kFilingOK) return {};
  // SetFromParent is the folder identifier's Set (parent folder, name).
  if (folder->SetFromParent(folder.Get(), TXIndexedResourceString(210, 11, 1)) != kFilingOK) return {};
  if (folder->SetFromParent(folder.Get(), TXString(kUniversalName)) != kFilingOK) return {};
  return folder;
}

// A null identifier and a failed query both count as not existing, so callers can pass the result
// of SettingsFolder unchecked.
bool FolderExists(IFolderIdentifier* folder) {
  bool exists = false;
  return folder && folder->ExistsOnDisk(exists) == kFilingOK && exists;
}

// Names a file without checking that it exists. Pass false for withExtension when the name already
// has its extension or must be tried exactly as given.
YCOMPtr<IFileIdentifier> SetFile(IFolderIdentifier* folder, const TXString& name, bool withExtension = true) {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!file || file->SetInFolder(folder, name) != kFilingOK) return {};
  if (withExtension && file->SetFileExtension(TXString("xml")) != kFilingOK) return {};
  return file;
}

bool FileExists(IFileIdentifier* file) {
  bool exists = false;
  return file && file->ExistsOnDisk(exists) == kFilingOK && exists;
}

// The built-in sets name their keys in table order up to the pick-up-sets-
// default key, which they write last, after the object keys.
std::vector<const CategoryRow*> BuiltInKeyOrder() {
  // The first loop holds back rows at or above kPickupSetsDefault; of those, only the ones listed
  // below it are added, in that order. A byte without a row is skipped.
  std::vector<const CategoryRow*> rows;
  for (const CategoryRow& r : kCategories)
    if (r.byte < kPickupSetsDefault) rows.push_back(&r);
  for (int byte : {kObjectOpacity, kObjectDropShadow, kUseClassAttributes, kOtherLabelPosition, kObjectImageEffects,
                   kPickupSetsDefault})
    if (const CategoryRow* r = RowOfByte(byte)) rows.push_back(r);
  return rows;
}

std::vector<const CategoryRow*> TableKeyOrder() {
  std::vector<const CategoryRow*> rows;
  for (const CategoryRow& r : kCategories) rows.push_back(&r);
  return rows;
}

// The document of one set: a value per key, in the given order.
template <class ValueOf>
bool WriteSetFile(IFolderIdentifier* folder, const TXString& name, ValueOf valueOf,
                  const std::vector<const CategoryRow*>& order = TableKeyOrder()) {
  YCOMPtr<IFileIdentifier> file = SetFile(folder, name);
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  YCOMPtr<IRawOSFile> raw = QueryHostInterface<IRawOSFile>(IID_IRawOSFile);
  // All three objects are obtained before the file is opened, so a missing interface leaves an
  // existing set untouched.
  if (!file || !xml || !raw) return false;
  if (raw->Open(file.Get(), false, true, false, false) != kFilingOK) return false;
  if (xml->CreateNew(TXString("EyeDropperSettings")) != kFilingOK) return false;
  YCOMPtr<IXMLFileNode> root, settings;
  if (xml->GetRootNode(&root) != kFilingOK || !root) return false;
  // The node and attribute names must match those ReadSettingsSet looks up, as must the text
  // "true".
  if (root->CreateChildNode(TXString("DialogSettings"), &settings) == kFilingOK && settings)
    for (const CategoryRow* r : order)
      // SetNodeAttributeValue is the XML node's SetNamedValue.
      settings->SetNodeAttributeValue(TXString(r->setKey), TXString(valueOf(*r) ? "true" : "false"));
  CEyedropperXMLBuffer buffer;
  // A document that gives no bytes leaves the file as the open left it.
  // WriteBuffer is the XML file's WriteToBuffer.
  if (xml->WriteBuffer(&buffer, 0) != 0 || buffer.Size() == 0) return false;
  const bool written = raw->Write(0, buffer.Size(), buffer.Data()) == kFilingOK;
  raw->Close();
  return written;
}

}  // namespace

// Set names become file names, so separators and the other listed characters are refused. Angle
// brackets are among them, which means a built-in entry's text must go through StripAngleBrackets
// first: "a.b" passes, "<a>" does not.
bool IsSafeSetName(const TXString& name) {
  if (name.IsEmpty()) return false;
  const std::string s = name.GetStdString();
  if (s == "." || s == "..") return false;
  for (char c : s)
    if (std::strchr("\\/:*\"<>|", c) || c == '\0') return false;
  return true;
}

void ListSettingsSets(TXStringArray& names) {
  YCOMPtr<IFolderIdentifier> folder = SettingsFolder();
  // A missing folder or a failed enumeration leaves the caller's array as it was, so callers here
  // pass an empty one.
  if (!FolderExists(folder.Get())) return;
  CSettingsFolderListener listener;
  if (folder->EnumerateContents(&listener, false) != kFilingOK) return;
  names = std::move(listener.names);
  // Each file's name without its extension, asked of an identifier of the
  // file in the folder.
  for (TXString& entry : names)
    if (YCOMPtr<IFileIdentifier> file = SetFile(folder.Get(), entry, false)) {
      // The entry still carries its extension, so the identifier was built without adding another:
      // "Walls.xml" becomes "Walls". If the bare name cannot be had, the full name stays in the
      // list.
      TXString bare;
      if (file->GetFileNameWithoutExtension(bare) == kFilingOK) entry = bare;
    }
}

// Fails before any byte of checks is written, so a caller's values survive a false result. On
// success every category in the table has been set.
bool ReadSettingsSet(const TXString& name, CategoryChecks& checks) {
  if (!IsSafeSetName(name)) return false;
  YCOMPtr<IFolderIdentifier> folder = SettingsFolder();
  if (!folder) return false;
  YCOMPtr<IFileIdentifier> file = SetFile(folder.Get(), name);
  if (!FileExists(file.Get())) return false;
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml || xml->ReadFile(file.Get()) != kFilingOK) return false;
  YCOMPtr<IXMLFileNode> root, settings;
  if (xml->GetRootNode(&root) != kFilingOK || !root) return false;
  if (root->GetChildNode(TXString("DialogSettings"), &settings) != kFilingOK || !settings) return false;
  for (const CategoryRow& r : kCategories) {
    // Each key is read on its own: a key the file lacks is off, never the
    // text of the key before it.
    TXString text;
    // GetNodeAttributeValue is the XML node's GetNamedValue.
    if (settings->GetNodeAttributeValue(TXString(r.setKey), text) != kFilingOK) text.Clear();
    // Case is ignored, so "True" reads as on; any other text, such as "1", reads as off.
    checks.bytes[r.byte] = text.EqualNoCase(TXString("true")) ? 1 : 0;
  }
  return true;
}

bool WriteSettingsSet(const TXString& name, const CategoryChecks& checks) {
  if (!IsSafeSetName(name)) return false;
  YCOMPtr<IFolderIdentifier> folder = SettingsFolder();
  if (!folder) return false;
  // The first set saved creates the folder.
  if (!FolderExists(folder.Get()) && folder->CreateOnDisk() != kFilingOK) return false;
  // Only a byte of exactly 1 is written as on, the same test the dialog uses to show it.
  return WriteSetFile(folder.Get(), name, [&](const CategoryRow& r) { return checks.bytes[r.byte] == 1; });
}

bool WriteDefaultSettingsSet(const TXString& name, bool overwrite) {
  if (!IsSafeSetName(name)) return false;
  // The name decides the content: any name but that of the all-on set gets the all-off values.
  const bool allOn = name.EqualNoCase(BuiltInSetName(true));
  YCOMPtr<IFolderIdentifier> folder = SettingsFolder();
  if (!folder) return false;
  if (FolderExists(folder.Get())) {
    // Without overwrite, an existing folder ends the call, whether or not this set is in it. Since
    // the first call creates the folder, writing a second built-in set after it needs overwrite.
    if (!overwrite) return false;
  } else if (folder->CreateOnDisk() != kFilingOK) {
    return true;
  }
  WriteSetFile(
      folder.Get(), name,
      [&](const CategoryRow& r) {
        // These two keys ignore the kind of set: plug-in parameters are on even in the all-off
        // set, and the pick-up-sets default is off even in the all-on one.
        if (r.byte == kOtherPluginParameters) return true;
        if (r.byte == kPickupSetsDefault) return false;
        return allOn;
      },
      BuiltInKeyOrder());
  return true;
}

bool RenameSettingsSet(const TXString& oldName, const TXString& newName) {
  if (!IsSafeSetName(oldName) || !IsSafeSetName(newName)) return false;
  YCOMPtr<IFolderIdentifier> folder = SettingsFolder();
  if (!folder) return false;
  YCOMPtr<IFileIdentifier> file = SetFile(folder.Get(), oldName);
  if (!file) return false;
  // The rename takes a whole file name, so the extension is added here: "Roofs" becomes
  // "Roofs.xml".
  TXString target = newName;
  target += TXString(".xml");
  return file->RenameOnDisk(target) == kFilingOK;
}

bool DeleteSettingsSet(const TXString& name) {
  if (!IsSafeSetName(name)) return false;
  YCOMPtr<IFolderIdentifier> folder = SettingsFolder();
  if (!FolderExists(folder.Get())) return false;
  YCOMPtr<IFileIdentifier> bare = SetFile(folder.Get(), name, false);
  if (!bare) return false;
  // A file with exactly this name comes first, which covers entries that ListSettingsSets left
  // with their full name. Only if there is none is ".xml" added.
  if (FileExists(bare.Get())) return bare->DeleteOnDisk() == kFilingOK;
  // The set's file: the bare name with ".xml" after it, whatever dots the
  // name holds.
  TXString path;
  if (bare->GetFileFullPath(path) != kFilingOK) return false;
  path += TXString(".xml");
  if (bare->SetFullPath(path) != kFilingOK) return false;
  if (FileExists(bare.Get())) return bare->DeleteOnDisk() == kFilingOK;
  return false;
}

bool SettingsSetExists(const TXString& name) {
  // Compares with the names as listed, without extension; a missing folder gives an empty list and
  // so false.
  TXStringArray names;
  ListSettingsSets(names);
  for (const TXString& n : names)
    if (n.Compare(name) == 0) return true;
  return false;
}

// Leaves out both built-in sets, so the manage dialog is not given them to rename or delete.
// Earlier contents of names are dropped.
void GetUserSettingsSetNames(std::vector<TXString>& names) {
  TXStringArray all;
  ListSettingsSets(all);
  names.clear();
  for (const TXString& n : all)
    if (!n.EqualNoCase(BuiltInSetName(true)) && !n.EqualNoCase(BuiltInSetName(false))) names.push_back(n);
}

bool SaveSettingsSetAs(SettingsSetRecord& record, const TXString& name) {
  // The record takes the new name only after the write succeeds; otherwise the dialog goes back to
  // the set selected before.
  if (!WriteSettingsSet(name, record.checks)) return false;
  record.name = name;
  return true;
}

bool RenameSettingsSetTracked(SettingsSetRecord& record, const TXString& oldName, const TXString& newName) {
  const bool renamed = RenameSettingsSet(oldName, newName);
  // The record follows only if the renamed set is the one it names; renaming another set leaves
  // the selection alone.
  if (renamed && record.name.EqualNoCase(oldName)) record.name = newName;
  return renamed;
}

bool DeleteSettingsSetTracked(SettingsSetRecord& record, const TXString& name) {
  const bool deleted = DeleteSettingsSet(name);
  // An empty name tells ReselectRecordSet that the selected set is gone.
  if (deleted && record.name.EqualNoCase(name)) record.name.Clear();
  return deleted;
}

TXString BuiltInSetName(bool allOn) { return TXIndexedResourceString(11005, allOn ? 109 : 110, 1); }
TXString UnsavedSetLabel() { return TXIndexedResourceString(11005, 102, 1); }

TXString WrapInAngleBrackets(const TXString& name) {
  TXString out("<");
  out += name;
  out += TXString(">");
  return out;
}

// Removes one outer pair and nothing else: "<a>" gives "a", "<>" gives an empty string, while "<"
// and "<a" come back unchanged.
TXString StripAngleBrackets(const TXString& text) {
  const std::u16string s(text.GetData(), text.GetLength());
  if (s.size() > 1 && s.front() == u'<' && s.back() == u'>') return TXString(s.substr(1, s.size() - 2));
  return text;
}

std::vector<TXString> SettingsSetEntries() {
  // The unsaved label is always entry 0, so set files start at index 1 in listing order. The
  // stored set index counts positions in this list, so a change to the order changes which set it
  // points to.
  std::vector<TXString> entries{UnsavedSetLabel()};
  TXStringArray names;
  ListSettingsSets(names);
  for (const TXString& n : names)
    entries.push_back(n.EqualNoCase(BuiltInSetName(true)) || n.EqualNoCase(BuiltInSetName(false))
                          ? WrapInAngleBrackets(n)
                          : n);
  return entries;
}

int16_t FillModeBarSetList() {
  const std::vector<TXString> entries = SettingsSetEntries();
  for (const TXString& e : entries) gSDK->AddModeBarPullDownItem(3, e);
  // Counts the unsaved label too, so the result is 1 when there are no set files.
  return int16_t(entries.size());
}

}  // namespace Attrpicker
