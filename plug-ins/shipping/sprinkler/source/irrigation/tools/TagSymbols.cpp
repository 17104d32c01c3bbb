/*
 * Lists the symbol definitions held in tag symbol content files and brings a chosen one into the
 * drawing. A caller fills a resource list with one of the two listing functions, then passes that
 * same list and an index to ImportTagSymbol. The handle it returns can go straight to
 * MoveToTagSymbolFolder, since null is accepted there.
 */
#include "tools/TagSymbols.h"

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "YCOMPtr.h"
#include "tools/ConfigValues.h"
#include "ydfc/tools/ResourceList.h"

namespace Irrigation::Tools {

namespace {
constexpr int32_t kTagSymbolFolder = 199;
constexpr int16_t kSymbolDefinitionType = 16;
}  // namespace

bool ListTagSymbolFile(const TXString& fileName, YDFC::Tools::YDResourceList& list) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file = FindApplicationFile(kTagSymbolFolder, fileName);
  // A file that is found but yields no symbol definition gives false as well.
  return file && list.BuildFromContent(kSymbolDefinitionType, file.Get()) > 0;
}

bool ListUserOrApplicationTagSymbolFile(const TXString& fileName, YDFC::Tools::YDResourceList& list) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (!file || fileName.IsEmpty()) return false;
  bool exists = false;
  // The second lookup runs when the first path cannot be set, the disk check fails or the file is
  // not there. The second path gets no disk check, so the answer then rests on the count from
  // BuildFromContent.
  if (file->SetInStandardFolder(kTagSymbolFolder, true, fileName) != 0 || file->ExistsOnDisk(exists) != 0 || !exists)
    if (file->SetInStandardFolder(kTagSymbolFolder, false, fileName) != 0) return false;
  return list.BuildFromContent(kSymbolDefinitionType, file.Get()) > 0;
}

KDObjectHandle ImportTagSymbol(YDFC::Tools::YDResourceList& list, int64_t index) {
  if (index < 0) return nullptr;
  KDObjectHandle imported = list.CallForResource(index);
  // An object of another type is asked for once more with the extra argument 1. The type is tested
  // again below, so the caller gets a symbol definition or null, never another kind of object.
  if (imported && gSDK->GetObjectType(imported) != kSymbolDefinitionType) imported = list.CallForResource(index, 1);
  return imported && gSDK->GetObjectType(imported) == kSymbolDefinitionType ? imported : nullptr;
}

void MoveToTagSymbolFolder(KDObjectHandle definition) {
  if (!definition) return;
  const TXString name(TXModuleStringResource("ContentInfo", "Tag Symbols Resource Folder Name", 2));
  KDObjectHandle folder = name.IsEmpty() ? nullptr : gSDK->GetNamedObject(name);
  if (!folder && !name.IsEmpty()) {
    folder = gSDK->CreateSymbolFolder(name);
    if (folder) gSDK->RecordNewObjectForUndo(folder);
  }
  if (!folder) return;
  // The two records must bracket the container change, one before it and one after.
  gSDK->RecordObjectBeforeMove(definition);
  gSDK->AddObjectToContainer(definition, folder);
  gSDK->RecordObjectAfterMove(definition);
}

}  // namespace Irrigation::Tools
