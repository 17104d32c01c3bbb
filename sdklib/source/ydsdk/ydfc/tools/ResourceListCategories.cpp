// The category sources of the categorised resource list: the active
// document, the default content folders, the other open documents, the
// user's favourite files, and custom files, folder searches and actions; and
// the call-backs set on every definition of a group.
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/tools/ContentFileSearch.h"
#include "ydfc/tools/ResourceListCategorized.h"

namespace YDFC::Tools {

namespace {

TXString CategoryTitle(const char* key) {
  TXResourceString text(kResourcePopupStrings, key, 2);
  return TXString(text.GetText());
}

TXString FileNameOf(Yardlow::Filing::IFileIdentifier* file) {
  TXString name;
  if (file) file->GetFileName(name);
  return name;
}

// Copies a call-back into every definition a group holds now.
template <class Callable, class Member>
void SetOnGroup(std::vector<YDResourceListCategorized::SDefinition>& group, const Callable& callable, Member member) {
  for (auto& d : group) d.*member = callable;
}

using Definition = YDResourceListCategorized::SDefinition;

}  // namespace

// --- The active document -------------------------------------------------------

void YDResourceListCategorized::AddCurrentDocumentCategory(int8_t objectType, const TXString& extraText,
                                                           const TXString& secondText, bool expandFolders) {
  fDocumentExtraText = extraText;
  fDocumentSecondText = secondText;
  auto& group = Group(kCurrentDocument);
  group.clear();
  Definition d;
  d.kind = kCurrentDocument;
  d.title = CategoryTitle("ResourcePopupCategoryItemCurrentDoc");
  d.objectType = objectType;
  d.expandFolders = expandFolders;
  group.push_back(std::move(d));
}

void YDResourceListCategorized::AddCurrentDocumentCategory(int8_t objectType, bool expandFolders) {
  AddCurrentDocumentCategory(objectType, TXString(), TXString(), expandFolders);
}

void YDResourceListCategorized::SetDocumentListHook(ListHook hook) {
  SetOnGroup(Group(kCurrentDocument), hook, &Definition::listHook);
}
void YDResourceListCategorized::SetDocumentItemFilter(ItemFilter filter) {
  SetOnGroup(Group(kCurrentDocument), filter, &Definition::itemFilter);
}
bool YDResourceListCategorized::SetFilter(ObjectFilter filter) {
  SetDocumentObjectFilter(filter);
  SetOpenFilesObjectFilter(filter);
  ItemFilter byResource = [filter](const YDResourceList& list, int64_t index) {
    return !filter || filter(list.GetResource(index));
  };
  SetDefaultContentItemFilter(byResource);
  SetFavoritesItemFilter(byResource);
  SetCustomItemFilter(byResource);
  return true;
}

void YDResourceListCategorized::SetDocumentObjectFilter(ObjectFilter filter) {
  SetOnGroup(Group(kCurrentDocument), filter, &Definition::objectFilter);
}

// --- Folder searches -----------------------------------------------------------------

bool YDResourceListCategorized::SearchContent(int8_t objectType, int32_t folderSpec, const TXString& subFolder,
                                              int32_t kind, FileFilter fileFilter, std::vector<SDefinition>& group,
                                              const SDefinition* header) {
  CResourceContentSearch root(objectType, folderSpec, subFolder, kind, nullptr);
  root.SetFileFilter(std::move(fileFilter));
  if (!root.Search() || root.GetChildCount() == 0) return false;
  if (header) group.push_back(*header);
  root.CollectDefinitions(group);
  return true;
}

void YDResourceListCategorized::AddDefaultContentCategory(int8_t objectType, int32_t folderSpec,
                                                          const TXString& subFolder, bool searchFolders) {
  auto& group = Group(kDefaultContent);
  group.clear();
  Definition d;
  d.kind = kDefaultContent;
  d.title = CategoryTitle("ResourcePopupCategoryItemDefContent");
  d.objectType = objectType;
  d.folderSpec = folderSpec;
  d.subFolder = subFolder;
  group.push_back(std::move(d));
  if (!searchFolders) return;
  SearchContent(objectType, folderSpec, subFolder, kDefaultContent, FileFilter(), group, nullptr);
  if (group.size() > 1) group.front().selectable = false;
}

void YDResourceListCategorized::SetDefaultContentListHook(ListHook hook) {
  SetOnGroup(Group(kDefaultContent), hook, &Definition::listHook);
}
void YDResourceListCategorized::SetDefaultContentItemFilter(ItemFilter filter) {
  SetOnGroup(Group(kDefaultContent), filter, &Definition::itemFilter);
}

// --- Open documents and favourites -----------------------------------------------------

void YDResourceListCategorized::AddOpenFilesCategory(int8_t objectType) {
  TXGenericArray<Yardlow::SOpenFileInformation> files(0, 10);
  if (gSDK) gSDK->GetOpenFiles(files);
  auto& group = Group(kOpenFiles);
  group.clear();
  // The active document alone is no other open document.
  if (files.GetSize() <= 1) return;
  Definition header;
  header.kind = kOpenFiles;
  header.title = CategoryTitle("ResourcePopupCategoryItemOpenFiles");
  header.objectType = objectType;
  header.selectable = false;
  group.push_back(std::move(header));
  for (const Yardlow::SOpenFileInformation& info : files) {
    if (info.isActive) continue;
    Definition d;
    d.kind = kOpenFiles;
    d.title = FileNameOf(info.file.Get());
    d.index = int64_t(info.reference);
    d.objectType = objectType;
    d.depth = 1;
    group.push_back(std::move(d));
  }
}

void YDResourceListCategorized::SetOpenFilesListHook(ListHook hook) {
  SetOnGroup(Group(kOpenFiles), hook, &Definition::listHook);
}
void YDResourceListCategorized::SetOpenFilesItemFilter(ItemFilter filter) {
  SetOnGroup(Group(kOpenFiles), filter, &Definition::itemFilter);
}
void YDResourceListCategorized::SetOpenFilesObjectFilter(ObjectFilter filter) {
  SetOnGroup(Group(kOpenFiles), filter, &Definition::objectFilter);
}

void YDResourceListCategorized::AddFavoritesCategory(int8_t objectType, int64_t a, int64_t b) {
  TXGenericArray<YCOMPtr<Yardlow::Filing::IFileIdentifier>> files(0, 10);
  if (gSDK) gSDK->GetFavoriteFiles(files, a, b);
  auto& group = Group(kFavorites);
  group.clear();
  if (files.IsEmpty()) return;
  Definition header;
  header.kind = kFavorites;
  header.title = CategoryTitle("ResourcePopupCategoryItemFavorites");
  header.objectType = objectType;
  header.selectable = false;
  group.push_back(std::move(header));
  for (size_t i = 0; i < files.GetSize(); ++i) {
    Definition d;
    d.kind = kFavorites;
    d.title = FileNameOf(files[i].Get());
    d.index = int64_t(i);
    // The list of a favourite file is built for the object type asked for.
    d.objectType = objectType;
    d.depth = 1;
    d.files.push_back(SFileGroup{TXString(), files[i]});
    group.push_back(std::move(d));
  }
}

void YDResourceListCategorized::SetFavoritesListHook(ListHook hook) {
  SetOnGroup(Group(kFavorites), hook, &Definition::listHook);
}
void YDResourceListCategorized::SetFavoritesItemFilter(ItemFilter filter) {
  SetOnGroup(Group(kFavorites), filter, &Definition::itemFilter);
}

// --- Custom categories -------------------------------------------------------------------

void YDResourceListCategorized::SetCustomFolderCategory(int8_t objectType, int32_t folderSpec,
                                                        const TXString& subFolder, FileFilter fileFilter,
                                                        const TXString& title) {
  Group(kCustom).clear();
  AddCustomFolderCategory(objectType, folderSpec, subFolder, std::move(fileFilter), title);
}
void YDResourceListCategorized::SetCustomFolderCategory(int8_t objectType, int32_t folderSpec,
                                                        const TXString& subFolder, FileFilter fileFilter) {
  SetCustomFolderCategory(objectType, folderSpec, subFolder, std::move(fileFilter), TXString());
}
void YDResourceListCategorized::SetCustomFolderCategory(int8_t objectType, int32_t folderSpec,
                                                        const TXString& subFolder, const TXString& title) {
  SetCustomFolderCategory(objectType, folderSpec, subFolder, FileFilter(), title);
}
void YDResourceListCategorized::SetCustomFolderCategory(int8_t objectType, int32_t folderSpec,
                                                        const TXString& subFolder) {
  SetCustomFolderCategory(objectType, folderSpec, subFolder, FileFilter(), TXString());
}

void YDResourceListCategorized::ClearCustomCategories() { Group(kCustom).clear(); }

void YDResourceListCategorized::AddCustomFile(int8_t objectType, Yardlow::Filing::IFileIdentifier* file) {
  Definition d;
  d.kind = kCustom;
  d.title = FileNameOf(file);
  d.objectType = objectType;
  d.files.push_back(SFileGroup{TXString(), YCOMPtr<Yardlow::Filing::IFileIdentifier>(file)});
  Group(kCustom).push_back(std::move(d));
}

void YDResourceListCategorized::AddCustomFolderCategory(int8_t objectType, int32_t folderSpec,
                                                        const TXString& subFolder, FileFilter fileFilter,
                                                        const TXString& title) {
  Definition header;
  header.kind = kCustom;
  header.title = title.IsEmpty() ? CategoryTitle("ResourcePopupCategoryItemCustomFiles") : title;
  header.selectable = false;
  SearchContent(objectType, folderSpec, subFolder, kCustom, std::move(fileFilter), Group(kCustom), &header);
}
void YDResourceListCategorized::AddCustomFolderCategory(int8_t objectType, int32_t folderSpec,
                                                        const TXString& subFolder, FileFilter fileFilter) {
  AddCustomFolderCategory(objectType, folderSpec, subFolder, std::move(fileFilter), TXString());
}
void YDResourceListCategorized::AddCustomFolderCategory(int8_t objectType, int32_t folderSpec,
                                                        const TXString& subFolder, const TXString& title) {
  AddCustomFolderCategory(objectType, folderSpec, subFolder, FileFilter(), title);
}
void YDResourceListCategorized::AddCustomFolderCategory(int8_t objectType, int32_t folderSpec,
                                                        const TXString& subFolder) {
  AddCustomFolderCategory(objectType, folderSpec, subFolder, FileFilter(), TXString());
}

void YDResourceListCategorized::SetCustomListHook(ListHook hook) {
  SetOnGroup(Group(kCustom), hook, &Definition::listHook);
}
void YDResourceListCategorized::SetCustomItemFilter(ItemFilter filter) {
  SetOnGroup(Group(kCustom), filter, &Definition::itemFilter);
}

void YDResourceListCategorized::AddCustomAction(const TXString& title, ListHook hook) {
  Definition d;
  d.kind = kCustomAction;
  d.title = title;
  d.listHook = std::move(hook);
  Group(kCustom).push_back(std::move(d));
}

}  // namespace YDFC::Tools
