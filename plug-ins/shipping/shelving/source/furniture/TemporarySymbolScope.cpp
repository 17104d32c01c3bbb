/*
 * Creates placeholder symbol definitions and the folders they need, and remembers both so that
 * they can be removed again. Creating a symbol asks EnsureFolder for its destination, which reuses
 * a suitable folder before making one. Nothing is removed until Cleanup is called; it deletes the
 * symbols before the folders, since a folder goes only when it holds nothing.
 */
#include "TemporarySymbolScope.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"
#include "SymbolAccess.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

using YDFC::YDObjects::YDObject;

namespace {
constexpr int16_t kSymbolDefinitionNode = 16;
constexpr int16_t kSymbolFolderNode = 92;

int16_t TypeOf(KDObjectHandle h) { return h ? YDObject(h).GetType() : int16_t(-1); }
TXString TemporaryRoot() { return StringResLoader::GetLoader(11009)->LoadString(4); }
}  // namespace

KDObjectHandle TemporarySymbolScope::EnsureFolder(const TXString& folder, const TXStringArray& candidates) {
  if (KDObjectHandle h = gSDK->GetNamedObject(folder); TypeOf(h) == kSymbolFolderNode) return h;
  // The candidates are tried in order and the first that is a symbol folder wins.
  for (size_t i = 0; i < candidates.GetSize(); ++i)
    if (KDObjectHandle h = gSDK->GetNamedObject(candidates[i]); TypeOf(h) == kSymbolFolderNode) return h;
  // A name held by an object of another type cannot serve as a folder, so the new symbol is then
  // not moved.
  if (folder.IsEmpty() || gSDK->GetNamedObject(folder)) return nullptr;
  YDSymbolFolders folders;
  const TXString root = TemporaryRoot();
  if (!gSDK->GetNamedObject(root)) folders.CreateFolder(root);
  KDObjectHandle made = folders.CreateFolderIn(folder, root);
  // Only a folder made here is recorded; a reused one stays off Cleanup's list.
  if (made) fFolders.Append(folder);
  return made;
}

void TemporarySymbolScope::CreatePlaceholderSymbol(const TXString& name, const TXString& folder,
                                                   const TXStringArray& candidates) {
  KDObjectHandle made = nullptr;
  if (!name.IsEmpty() && TypeOf(gSDK->GetNamedObject(name)) != kSymbolDefinitionNode && !gSDK->GetNamedObject(name)) {
    made = gSDK->CreateSymbolDefinition(name);
    if (made) {
      gSDK->RecordNewObjectForUndo(made);
      if (KDObjectHandle target = EnsureFolder(folder, candidates)) gSDK->AddObjectToContainer(made, target);
    }
  }
  // Each call adds one entry, null included, so the entries line up with the calls made since the
  // last Cleanup.
  fSymbols.push_back(made);
}

bool FolderHoldsNothing(KDObjectHandle folder) {
  KDObjectHandle first = gSDK->GetFirstMemberObject(folder);
  const int16_t type = TypeOf(first);
  return !first || type == 0 || type == 90;
}

void DeleteFolderIfRemovable(const TXString& name) {
  KDObjectHandle folder = gSDK->GetNamedObject(name);
  if (TypeOf(folder) != kSymbolFolderNode) return;
  if (!FolderHoldsNothing(folder)) return;
  gSDK->RecordObjectBeforeDelete(folder);
  gSDK->DeleteObject(folder, true);
}

void TemporarySymbolScope::Cleanup() {
  for (KDObjectHandle h : fSymbols)
    if (h) {
      gSDK->RecordObjectBeforeDelete(h);
      gSDK->DeleteObject(h, true);
    }
  for (size_t i = 0; i < fFolders.GetSize(); ++i) DeleteFolderIfRemovable(fFolders[i]);
  // The root comes last because the folders made inside it would keep it from being empty.
  DeleteFolderIfRemovable(TemporaryRoot());
  fSymbols.clear();
  fFolders.Clear();
}

}  // namespace Shelving
