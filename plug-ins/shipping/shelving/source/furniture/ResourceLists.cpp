/*
 * Builds, filters and releases host resource lists and imports entries from them into the
 * document. The lists share one pattern: a build stores a host list id in fListId, the queries and
 * filters work through that id, and an import uses the position of the "-" entry to tell library
 * entries from the document's own. Symbol lists add a folder that imported definitions are moved
 * into, and custom defaults lists take their library paths from a paths object and can filter by a
 * definition's first member. Building does not release the list held before, so a rebuild has to
 * release first.
 */
#include "ResourceLists.h"

#include <cstring>

#include "HostAdapters.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

using YDFC::YDObjects::YDObject;

namespace {
constexpr int16_t kSymbolDefinitionNode = 16;
constexpr int16_t kSymbolFolderNode = 92;
constexpr int32_t kLibraryFolderSpec = 14;
constexpr int16_t kLibraryFolders = 11009;
constexpr int16_t kSymbolProperty = 1152;
const TXString kSeparator("-");

// Every name conflict of an import is answered "keep both".
int32_t KeepBoth(int32_t, void*) { return 1; }

// A null handle answers false, so results of a name lookup can be passed in unchecked.
bool IsSymbolFolder(KDObjectHandle h) { return h && YDObject(h).GetType() == kSymbolFolderNode; }
}  // namespace

TXString LibraryPath(const TXString& subfolder) {
  TXString path = StringResLoader::GetLoader(kLibraryFolders)->LoadString(1);
  if (!subfolder.IsEmpty()) path += TXString("\\") + subfolder;
  return path;
}

KDObjectHandle FindOrCreateSymbolFolder(const TXString& name, const TXStringArray& candidates) {
  if (name.IsEmpty()) return nullptr;
  // The object of that name is the folder; the candidates stand in only
  // when nothing holds the name. An object of that name that is not a
  // symbol folder would take a symbol definition among contents it cannot
  // hold, and no new folder can take its name: the symbol stays where it
  // is.
  if (KDObjectHandle named = gSDK->GetNamedObject(name)) return IsSymbolFolder(named) ? named : nullptr;
  for (size_t i = 0; i < candidates.GetSize(); ++i)
    if (KDObjectHandle c = gSDK->GetNamedObject(candidates[i]); IsSymbolFolder(c)) return c;
  return gSDK->CreateSymbolFolder(name);
}

// ---- ResourceListBase ----

void ResourceListBase::RebuildFromFolder(const TXString& folder) {
  // Released first because a build overwrites the id, after which the old host list could no
  // longer be deleted. With an empty folder name the object is left without a list.
  ReleaseList();
  if (!folder.IsEmpty()) BuildFromFolder(folder);
}
void ResourceListBase::RebuildWithoutName(const TXString& name) {
  TXStringArray one;
  one.Append(name);
  RebuildWithout(one);
}
void ResourceListBase::RebuildWithout(const TXStringArray& names) {
  ReleaseList();
  BuildWithout(names);
}
void ResourceListBase::SetSymbolProperty(const TXString& name, int16_t value) {
  KDObjectHandle object = gSDK->GetNamedObject(name);
  if (!object) return;
  TaggedValueRecord record;
  record.type = kTaggedShort;
  // The value goes into the record as its raw two bytes, matching the short type set above; the
  // two have to change together.
  std::memcpy(record.value, &value, sizeof value);
  gSDK->SetObjectProperty(object, kSymbolProperty, &record);
  gSDK->ResetObject(object);
}

// ---- RJResourceList ----

void RJResourceList::BuildList(int16_t objectType, int32_t folderSpec, const TXString& subfolder) {
  int32_t count = 0;
  fListId = gSDK->BuildResourceList(objectType, folderSpec, subfolder, count);
}

// Without a list the count is 0, so the loops over the entries do not run and need no check of the
// id themselves.
int32_t RJResourceList::EntryCount() const { return fListId < 0 ? 0 : gSDK->GetResourceListCount(fListId); }

TXString RJResourceList::GetItemName(int32_t index) const {
  TXString name;
  if (fListId >= 0) gSDK->GetResourceListItemName(fListId, index + 1, name);
  return name;
}

int32_t RJResourceList::FindIndex(const TXString& name) const {
  for (int32_t i = 0, n = EntryCount(); i < n; ++i)
    if (GetItemName(i) == name) return i;
  return 0;
}

bool RJResourceList::Contains(const TXString& name) const {
  for (int32_t i = 0, n = EntryCount(); i < n; ++i)
    if (GetItemName(i) == name) return true;
  return false;
}

int32_t RJResourceList::SeparatorPosition() const {
  // The answer has two readings: the 1-based position of "-" and, equally, the 0-based index of
  // the entry after it. For "A", "-", "B" it is 2, and index 2 is "B".
  for (int32_t i = 0, n = EntryCount(); i < n; ++i)
    if (GetItemName(i) == kSeparator) return i + 1;
  return -1;
}

TXString RJResourceList::ImportEntry(int32_t index, const TXString& targetFolder, const TXStringArray& candidates) {
  // Only an entry at or after "-" is the library's; the entries before it,
  // and every entry of a list without one, are the document's own.
  const int32_t separator = SeparatorPosition();
  // With "A", "-", "B" the separator is 2: index 0 gives 1 and is left alone, while index 2 gives
  // 3 and is imported.
  if ((separator > 0 && index + 1 >= separator) || (separator < 0 && ImportsWithoutSeparator())) {
    KDObjectHandle imported = gSDK->ImportResourceFromList(fListId, index + 1, &KeepBoth, nullptr);
    if (imported && !targetFolder.IsEmpty()) {
      KDObjectHandle folder = FindOrCreateSymbolFolder(targetFolder, candidates);
      // The import stands even when no folder can be had; the symbol then stays where the host put
      // it. The name answered is the list entry's in each case, also when the import failed.
      if (!folder) return GetItemName(index);
      if (YDObject(imported).GetParentObject() != folder) gSDK->AddObjectToContainer(imported, folder);
    }
  }
  return GetItemName(index);
}

// Frees the name in three steps: the document's object is moved to a temporary name, the library
// entry is imported under its own name, and then that copy is renamed too so the document's object
// can take its name back. The caller must go on with the answered name, which differs from the
// entry's when both objects exist.
TXString RJResourceList::ImportEntryKeepingDocumentName(int32_t index, const TXString& targetFolder,
                                                        const TXStringArray& candidates) {
  TemporaryObjectRenamer documentCopy;
  TXString name = GetItemName(index);
  documentCopy.RenameNamedObject(name);
  if (!name.IsEmpty()) {
    name = ImportEntry(index, targetFolder, candidates);
    // An empty temporary name is taken to mean that no document object was moved aside, so the
    // imported name can stay as it is.
    if (!documentCopy.GetTemporaryName().IsEmpty()) {
      // The library copy keeps a unique name of its own.
      TemporaryObjectRenamer libraryCopy;
      libraryCopy.RenameNamedObject(name);
      if (!libraryCopy.GetTemporaryName().IsEmpty()) name = libraryCopy.GetTemporaryName();
    }
  }
  // Must come after the library copy has given up the name, or the two objects would compete for
  // it.
  documentCopy.Restore();
  return name;
}

// A name the list does not hold looks up as index 0, so the name-based
// imports then act on the first entry.
TXString RJResourceList::ImportByNameRenaming(const TXString& name) {
  if (name.IsEmpty()) return name;
  return ImportRenaming(FindIndex(name));
}
void RJResourceList::ImportByName(const TXString& name) {
  if (!name.IsEmpty()) Import(FindIndex(name));
}
void RJResourceList::ImportByNames(const TXStringArray& names) {
  for (size_t i = 0; i < names.GetSize(); ++i) ImportByName(names[i]);
}

void RJResourceList::BuildDocumentSymbols(const TXStringArray&) { BuildList(kSymbolDefinitionNode, 0, TXString()); }

// An entry goes only when its name is among the given ones and the document also has an object of
// that name. The starting list comes from a virtual call, so a derived list's own filtering
// applies here as well.
void RJResourceList::BuildWithout(const TXStringArray& names) {
  BuildDocumentSymbols(names);
  for (int32_t i = EntryCount() - 1; i >= 0; --i) {
    const TXString name = GetItemName(i);
    if (gSDK->GetNamedObject(name) && names.Find(name, true) >= 0) gSDK->DeleteResourceListItem(fListId, i + 1);
  }
}

// Runs from the end because a deletion moves the later entries down by one. The test is on the
// name alone, whatever type the document's object has.
void RJResourceList::RemoveEntriesNamingDocumentObjects() {
  for (int32_t i = EntryCount() - 1; i >= 0; --i)
    if (gSDK->GetNamedObject(GetItemName(i))) gSDK->DeleteResourceListItem(fListId, i + 1);
}

void RJResourceList::BuildFromFolder(const TXString& folder) {
  BuildList(kSymbolDefinitionNode, kLibraryFolderSpec, LibraryPath(folder));
  RemoveEntriesNamingDocumentObjects();
}

void RJResourceList::CollectNames(TXStringArray& out) const {
  for (int32_t i = 0, n = EntryCount(); i < n; ++i)
    if (const TXString name = GetItemName(i); name != kSeparator) out.Append(name);
}

void RJResourceList::AddByName(const TXString& name) {
  if (KDObjectHandle object = gSDK->GetNamedObject(name); object && fListId >= 0)
    gSDK->AddObjectToResourceList(fListId, object);
}

void RJResourceList::RemoveByName(const TXString& name) {
  for (int32_t i = 0, n = EntryCount(); i < n; ++i)
    if (GetItemName(i) == name) {
      // Only the first match goes. The loop must end here, since its count n no longer fits the
      // shortened list.
      gSDK->DeleteResourceListItem(fListId, i + 1);
      return;
    }
}

// Can be called repeatedly: the id is reset to -1, which the other methods read as no list. Ids
// from 0 up count as valid.
void RJResourceList::ReleaseList() {
  if (fListId >= 0) gSDK->DeleteResourceList(fListId);
  fListId = -1;
}

void RJResourceList::ImportFirstLibraryEntry() {
  const int32_t separator = SeparatorPosition();
  // The separator's 1-based position serves as the index of the entry after it. The range check
  // covers a list that ends with "-".
  if (separator > 0 && IsValidIndex(separator)) Import(separator);
}

bool RJResourceList::ContainsResource(KDObjectHandle resource) const {
  for (int32_t i = 0, n = EntryCount(); i < n; ++i)
    if (gSDK->GetResourceListItem(fListId, i + 1) == resource) return true;
  return false;
}

void RJResourceList::KeepEntriesInFolders(const TXStringArray& folders) {
  if (folders.IsEmpty()) return;
  std::vector<int32_t> outside;
  for (int32_t i = 0, n = EntryCount(); i < n; ++i) {
    KDObjectHandle resource = gSDK->GetResourceListItem(fListId, i + 1);
    // An entry without a resource handle has no parents to check and is kept. For the others the
    // climb goes through all parents, so a symbol nested in a subfolder of a named folder also
    // stays.
    bool inside = resource == nullptr;
    for (KDObjectHandle up = resource ? gSDK->GetParentObject(resource) : nullptr; up && !inside;
         up = gSDK->GetParentObject(up)) {
      if (!IsSymbolFolder(up)) continue;
      TXString name;
      gSDK->GetObjectName(up, name);
      inside = folders.Find(name, true) >= 0;
    }
    if (!inside) outside.push_back(i);
  }
  // The indexes were collected in ascending order and are deleted in reverse: for 1 and 3, host
  // entry 4 goes first and then 2, so neither deletion shifts the other.
  for (auto it = outside.rbegin(); it != outside.rend(); ++it) gSDK->DeleteResourceListItem(fListId, *it + 1);
}

// ---- symbol lists ----

TXString YDSymbolsResourceList::GetLibraryPath() const {
  return LibraryPath(StringResLoader::GetLoader(kLibraryFolders)->LoadString(fSubfolderItem));
}
TXString YDSymbolsResourceList::GetTargetFolderName() const {
  return StringResLoader::GetLoader(fListID)->LoadString(fFolderItem);
}
TXStringArray YDSymbolsResourceList::GetFolderNames() const {
  TXStringArray names;
  IStringResLoader* loader = StringResLoader::GetLoader(fListID);
  for (int16_t item : {fFirstName, fSecondName})
    if (TXString name = loader->LoadString(item); !name.IsEmpty()) names.Append(name);
  return names;
}

TXString YDSymbolsResourceList::Import(int32_t index) {
  return ImportEntry(index, GetTargetFolderName(), GetFolderNames());
}
TXString YDSymbolsResourceList::ImportRenaming(int32_t index) {
  return ImportEntryKeepingDocumentName(index, GetTargetFolderName(), GetFolderNames());
}

void YDSymbolsResourceList::BuildFull() {
  BuildList(kSymbolDefinitionNode, kLibraryFolderSpec, GetLibraryPath());
  KeepEntriesInFolders(GetFolderNames());
}
void YDSymbolsResourceList::BuildFromDocument() {
  BuildList(kSymbolDefinitionNode, 0, TXString());
  KeepEntriesInFolders(GetFolderNames());
}

void YDSymbolsResourceList::MoveSymbolsIntoFolder(const TXStringArray& names) {
  const TXString target = GetTargetFolderName();
  const TXStringArray candidates = GetFolderNames();
  for (size_t i = 0; i < names.GetSize(); ++i) {
    if (names[i].IsEmpty()) continue;
    KDObjectHandle definition = gSDK->GetNamedObject(names[i]);
    if (!definition || YDObject(definition).GetType() != kSymbolDefinitionNode) continue;
    KDObjectHandle existing = gSDK->GetNamedObject(target);
    // A symbol already in the target folder is done. The folder is looked up or created per
    // symbol, so none is created unless a symbol needs it.
    if (IsSymbolFolder(existing) && gSDK->GetParentObject(definition) == existing) continue;
    if (KDObjectHandle folder = FindOrCreateSymbolFolder(target, candidates))
      if (gSDK->GetParentObject(definition) != folder) gSDK->AddObjectToContainer(definition, folder);
  }
}

// ---- custom defaults ----

namespace {
TXString Library(int16_t index) { return StringResLoader::GetLoader(kLibraryFolders)->LoadString(index); }
const TXString kBackslash("\\");
}  // namespace

TXString CustomDefaultsPaths::FolderPath() const { return Library(11) + kBackslash + KindFolderName(); }
TXString CustomDefaultsPaths::FileName() const { return Library(12); }
TXString CustomDefaultsPaths::DefaultsFolderPath() const { return Library(10) + kBackslash + KindFolderName(); }
TXString CustomDefaultsPaths::RootFolderName() { return Library(1); }
TXString CustomDefaultsPaths::BlankDefaultPath() { return Library(13) + kBackslash + Library(14); }
TXString ShelfCustomDefaultsPaths::KindFolderName() const { return Library(15); }
TXString CupboardCustomDefaultsPaths::KindFolderName() const { return Library(16); }
TXString WardrobeCustomDefaultsPaths::KindFolderName() const { return Library(17); }
TXString CustomMaterialSetsPaths::FolderPath() const { return Library(11) + kBackslash + Library(19); }
TXString CustomMaterialSetsPaths::FileName() const { return Library(20); }

// Below the module's root folder.
TXString YDCustomDefaultsResourceList::PathTo(const TXString& subfolder) const {
  TXString path = CustomDefaultsPaths::RootFolderName();
  if (!subfolder.IsEmpty()) path += kBackslash + subfolder;
  return path;
}

void YDCustomDefaultsResourceList::RemoveLeadingSeparator() {
  if (!IsEmpty() && GetItemName(0).EqualNoCase(kSeparator)) gSDK->DeleteResourceListItem(fListId, 1);
}

void YDCustomDefaultsResourceList::BuildFull() {
  // Without paths the list is built from the module's root folder. The paths object is held by
  // plain pointer and must still exist when this runs.
  BuildList(kSymbolDefinitionNode, kLibraryFolderSpec, PathTo(fPaths ? fPaths->FolderPath() : TXString()));
  RemoveLeadingSeparator();
}
void YDCustomDefaultsResourceList::BuildFromDocument() {
  BuildList(kSymbolDefinitionNode, 0, TXString());
  RemoveLeadingSeparator();
}
void YDCustomDefaultsResourceList::BuildFromFolder(const TXString& folder) {
  BuildList(kSymbolDefinitionNode, kLibraryFolderSpec, PathTo(folder));
  RemoveEntriesNamingDocumentObjects();
  // Comes last because dropping the document's names can bring "-" to the front: "Desk", "-",
  // "Shelf" with "Desk" in the document becomes "-", "Shelf" and then just "Shelf".
  RemoveLeadingSeparator();
}
void YDCustomDefaultsResourceList::BuildDocumentSymbols(const TXStringArray&) {
  BuildList(kSymbolDefinitionNode, 0, TXString());
  for (int32_t i = EntryCount() - 1; i >= 0; --i) {
    KDObjectHandle definition = gSDK->GetNamedObject(GetItemName(i));
    if (!definition) continue;
    // Without a filter every definition stays. An entry whose name finds no object is kept too, as
    // there is no first member to test.
    if (fFilter && !fFilter->Accepts(gSDK->GetFirstMemberObject(definition)))
      gSDK->DeleteResourceListItem(fListId, i + 1);
  }
}

}  // namespace Shelving
