/*
 * Builds the category list of the pull-down and maps an index in it back to a folder. Two entries
 * are optional, so an index has no fixed meaning: CategoryFolder must be given the conditions the
 * list was filled under, and SelectedCategoryPreserver keeps the choice by its text.
 */
#include "CustomDefaultsCategories.h"

#include "CustomDefaultsPane.h"

#include "StringResLoader.h"

namespace Shelving {

namespace {
constexpr uint16_t kCategoryTexts = 11036;
TXString Category(int16_t index) { return StringResLoader::GetLoader(kCategoryTexts)->LoadString(index); }
}  // namespace

bool DocumentHasOtherDesigns(IResourceList& documentList, const TXString& parkedName) {
  documentList.RebuildWithoutName(parkedName);
  const bool some = !documentList.IsEmpty();
  documentList.ReleaseList();
  return some;
}

void FillCustomDefaultsCategories(TXStringArray& texts, int16_t first, IResourceList& custom, IResourceList& document,
                                  const TXString& parked) {
  texts.Append(Category(first));
  if (DocumentHasOtherDesigns(document, parked)) texts.Append(Category(4));
  texts.Append(TXString("-"));
  if (!custom.IsEmpty()) texts.Append(Category(2));
  texts.Append(Category(3));
}

TXString CategoryFolder(int32_t category, bool documentShown, bool customShown, const CustomDefaultsPaths& paths) {
  TXStringArray folders;
  if (customShown) folders.Append(paths.FolderPath());
  folders.Append(paths.DefaultsFolderPath());
  // k is the separator's index. With both optional entries shown it is 2, so category 3 gives the
  // custom folder and 4 the defaults folder; without the document entry these are 2 and 3.
  const int32_t k = documentShown ? 2 : 1;
  const int32_t n = int32_t(folders.GetSize());
  if (category > k && category <= k + n) return folders[size_t(category - k - 1)];
  if (n == 1 && category == 4 && documentShown) return folders[0];
  return TXString();
}

void SelectedCategoryPreserver::Remember(int32_t index) {
  TXStringArray texts;
  Categories(texts);
  // An index out of range, such as the -1 of a null selection record, is remembered as an empty
  // text.
  fRemembered = index >= 0 && size_t(index) < texts.GetSize() ? texts[size_t(index)] : TXString();
}

int32_t SelectedCategoryPreserver::Restore() {
  TXStringArray texts;
  Categories(texts);
  return int32_t(texts.Find(fRemembered, false));
}

void SelectCategoryIndex(int32_t index, SelectedCustomDefault* selection, ICustomDefaultsView* view) {
  if (selection) selection->category = index;
  if (view) view->SelectCategory(index);
}

int32_t SelectedCategoryIndex(const SelectedCustomDefault* selection) { return selection ? selection->category : -1; }

}  // namespace Shelving
