/*
 * Finds symbol definitions in a library subfolder and brings requested ones into the document,
 * filed under one symbol folder. BuildLibraryList has to run before an import, because names
 * missing from the document are looked up only in the built list. An import files just what it
 * newly brought in; definitions the document already has are moved by a separate pass.
 */
#include "SymbolResourceList.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

using YDFC::YDObjects::YDObject;

namespace {
constexpr int16_t kSymbolDefinitionNode = 16;
constexpr int16_t kSymbolFolderNode = 92;
constexpr int32_t kLibraryFolderSpec = 14;
}  // namespace

TXString YDSymbolsResourceList::GetLibraryPath() const {
  auto* folders = StringResLoader::GetLoader(11009);
  return folders->LoadString(1) + TXString("\\") + folders->LoadString(fSubfolderItem);
}

TXString YDSymbolsResourceList::GetTargetFolderName() const {
  return StringResLoader::GetLoader(fListID)->LoadString(1);
}

int64_t YDSymbolsResourceList::BuildLibraryList() {
  return fList.Build(kSymbolDefinitionNode, kLibraryFolderSpec, GetLibraryPath(), true);
}

int64_t YDSymbolsResourceList::IndexOf(const TXString& name) const {
  return fList.GetCount() > 0 ? fList.FindIndexByName(name, -1) : -1;
}

KDObjectHandle YDSymbolsResourceList::TargetFolder(bool create) {
  const TXString name = GetTargetFolderName();
  if (name.IsEmpty()) return nullptr;
  KDObjectHandle folder = YDObject::GetNamedObject(name);
  // An object of another type may already hold the folder's name. There is then no target folder,
  // and none is created.
  if (folder && YDObject(folder).GetType() != kSymbolFolderNode) return nullptr;
  if (!folder && create) folder = gSDK->CreateSymbolFolder(name);
  return folder;
}

KDObjectHandle YDSymbolsResourceList::ImportByName(const TXString& name) {
  if (name.IsEmpty()) return nullptr;
  // An object already bearing the name is returned where it stands; moving it is left to
  // MoveSymbolsIntoFolder.
  if (KDObjectHandle present = YDObject::GetNamedObject(name)) return present;
  const int64_t index = IndexOf(name);
  if (index < 0) return nullptr;
  KDObjectHandle imported = fList.GetResource(index);
  // Without a target folder the imported definition is still returned, just not moved.
  if (imported && YDObject(imported).GetType() == kSymbolDefinitionNode) {
    if (KDObjectHandle folder = TargetFolder(true)) gSDK->AddObjectToContainer(imported, folder);
  }
  return imported;
}

void YDSymbolsResourceList::ImportAll(const TXStringArray& names) {
  for (size_t i = 0; i < names.GetSize(); ++i) ImportByName(names[i]);
}

void YDSymbolsResourceList::MoveSymbolsIntoFolder(const TXStringArray& names) {
  for (size_t i = 0; i < names.GetSize(); ++i) {
    if (names[i].IsEmpty()) continue;
    KDObjectHandle definition = YDObject::GetNamedObject(names[i]);
    if (!definition || YDObject(definition).GetType() != kSymbolDefinitionNode) continue;
    KDObjectHandle folder = TargetFolder(true);
    // A definition already directly in the folder is skipped, so a repeated name causes no second
    // move.
    if (!folder || YDObject(definition).GetParentObject() == folder) continue;
    gSDK->AddObjectToContainer(definition, folder);
  }
}

}  // namespace Shelving
