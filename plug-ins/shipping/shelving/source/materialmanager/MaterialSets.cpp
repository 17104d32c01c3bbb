/*
 * Opens the two set folders, joins their contents into one list of names and turns a position back
 * into the entry to import. GetSetNames reopens the folders itself, while LocateSet and ImportSet
 * work on the lists as last filled, so a position holds only until the next refill.
 * ReadMaterialSet stands apart and reads the materials of a furniture object its caller passes in.
 */
#include "MaterialSets.h"

#include "FurnitureModel.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Objects.h"
#include "StringResLoader.h"

namespace Shelving {
namespace {
constexpr int16_t kLibraryFolders = 11009;
const TXString kSeparator("-");

TXString FolderPath(int16_t folder, int16_t file) {
  IStringResLoader* loader = StringResLoader::GetLoader(kLibraryFolders);
  return loader->LoadString(folder) + TXString("\\") + loader->LoadString(file);
}

void OpenWithoutSeparator(RJResourceList& list, const TXString& path) {
  list.RebuildFromFolder(path);
  if (list.Contains(kSeparator)) list.RemoveByName(kSeparator);
}

// An empty list adds no separator either, which is why LocateSet skips its subtraction when there
// are no custom sets.
void AppendBlock(TXStringArray& out, const RJResourceList& list) {
  if (list.IsEmpty()) return;
  out.Append(kSeparator);
  list.CollectNames(out);
}
}  // namespace

MaterialSetsResources::MaterialSetsResources()
    : defaultSets(std::make_unique<YDMaterialSetsResourceList>()),
      customSets(std::make_unique<YDMaterialSetsResourceList>()) {}

MaterialSetsResources::~MaterialSetsResources() {
  customSets->ReleaseList();
  customSets.reset();
  defaultSets->ReleaseList();
  defaultSets.reset();
}

TXStringArray MaterialSetsResources::GetSetNames() {
  OpenFolders();
  TXStringArray names;
  AppendBlock(names, *customSets);
  AppendBlock(names, *defaultSets);
  return names;
}

std::pair<RJResourceList*, int32_t> MaterialSetsResources::LocateSet(int32_t position) const {
  if (customSets->IsValidIndex(position)) return {customSets.get(), position};
  // The extra one stands for the separator before the default block: with two custom sets,
  // position 4 becomes 1 in the default list.
  if (!customSets->IsEmpty()) position -= customSets->EntryCount() + 1;
  if (defaultSets->IsValidIndex(position)) return {defaultSets.get(), position};
  return {nullptr, -1};
}

// A document object of the set's name carries a temporary name for the
// time of the import; the answer is the name the copy has in the document.
TXString MaterialSetsResources::ImportSet(int32_t position) {
  auto [list, index] = LocateSet(position);
  return list ? list->ImportRenaming(index) : TXString();
}

// The result counts the names passed in, including those without a document object, which are not
// added.
int32_t MaterialSetsResources::Fill(RJResourceList& list, const TXStringArray& names) {
  list.ReleaseList();
  for (size_t i = 0; i < names.GetSize(); ++i)
    if (gSDK->GetNamedObject(names[i])) list.AddByName(names[i]);
  return int32_t(names.GetSize());
}

void YDMaterialSetsResources::OpenFolders() {
  OpenWithoutSeparator(*customSets, FolderPath(11, 19));
  OpenWithoutSeparator(*defaultSets, FolderPath(10, 18));
}

bool ReadMaterialSet(KDObjectHandle furniture, ConstructionGroupMaterials& materials) {
  if (!furniture) return false;
  FurnitureModelHolder holder;
  FurnitureModel* model = holder.Load(furniture);
  if (!model) return false;
  ConstructionGroupMaterials read;
  read.ReadFromModel(*model);
  if (read.empty()) return false;
  materials = read;
  return true;
}

}  // namespace Shelving
