// The model behind the host's resource pickers: the resources of one object
// type grouped into categories (the active document and its resource folders,
// the default content folders, other open documents, favourite files, custom
// files and folders), a category menu to switch between them, and the name of
// the chosen resource.
//
// Three layers of state: the category definitions, kept in six groups by
// kind; the category menu (indented names and, per menu position, a
// reference to its definition) that Refresh rebuilds from the groups; and the
// flat list of the selected category (resource lists and header rows in the
// order the pop-up shows them) with the selection within it.
//
// The list is shown in a pull-down resource pop-up of the host or bound to an
// image pop-up control of a dialog; afterwards GetSelectedList,
// GetSelectedIndex, GetCurrentName or IsExtraItemChosen tell what was chosen.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "HostFiling.h"
#include "HostResourcePopups.h"
#include "HostTypes.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "YCOMPtr.h"
#include "ydfc/tools/ResourceList.h"

namespace YDFC::YDUI {
class YDDialog;
class YDDialogEventArgs;
}  // namespace YDFC::YDUI

namespace YDFC::Tools {

// The category menu's title texts, keys of the host's string list.
inline constexpr const char* kResourcePopupStrings = "Yardlow/Strings/4000 *";

// A mode-bar label: the text itself up to 31 units, else its first 28 units
// and "...".
TXString MakePopupLabel(const TXString& text);

class YDResourceListCategorized {
 public:
  // Category kinds.
  enum : int32_t {
    kCurrentDocument = 0,
    kDefaultContent = 1,
    kOpenFiles = 2,
    kFavorites = 3,
    kCustom = 4,
    kCustomAction = 5,
  };

  struct SFileGroup {
    TXString displayName;
    YCOMPtr<Yardlow::Filing::IFileIdentifier> file;
  };

  // Keeps a resource object when it answers true.
  using ObjectFilter = std::function<bool(KDObjectHandle)>;
  // Keeps entry index of a built list when it answers true.
  using ItemFilter = std::function<bool(const YDResourceList&, int64_t)>;
  // Called for every resource list built for a definition.
  using ListHook = std::function<void(YDResourceList&)>;
  // Decides whether a file of a folder search is examined.
  using FileFilter = std::function<bool(YCOMPtr<Yardlow::Filing::IFileIdentifier>)>;

  // One entry of the category menu. Copies share the file identifiers.
  struct SDefinition {
    int32_t kind = kCurrentDocument;
    TXString title;
    // Open files: the host's open-document reference; favourites: the
    // file's position in the host's answer.
    int64_t index = -1;
    int8_t objectType = 0;
    // Current document, symbol definitions: one definition per document
    // resource folder, each showing only its folder's resources.
    bool expandFolders = true;
    TXString documentFolder;  // empty: the document's root
    int32_t folderSpec = 0;
    TXString subFolder;
    std::vector<SFileGroup> files;
    uint64_t depth = 0;      // indentation in the category menu
    bool selectable = true;  // false for a header over the definitions below it
    ObjectFilter objectFilter;
    ItemFilter itemFilter;
    ListHook listHook;
  };

  // One row group of the flat list: a header row (header not empty) or a
  // resource list.
  struct SListEntry {
    TXString header;
    YDResourceList list;
  };

  struct SCategoryRef {
    int32_t kind = kCurrentDocument;
    uint64_t index = 0;     // of the definition in its group
    uint64_t position = 0;  // of its name in the category menu
  };

  YDResourceListCategorized() = default;
  // Copies everything but the open-files and favourites groups, which a
  // copy starts without; resource lists are shared.
  YDResourceListCategorized(const YDResourceListCategorized& other);
  YDResourceListCategorized& operator=(const YDResourceListCategorized& other);
  virtual ~YDResourceListCategorized();

  // Pull-down pop-ups and image pop-up controls.
  virtual void UpdateModeBarLabel(int32_t group, const TXString& defaultLabel);
  virtual bool ShowModeBarPopup(int32_t group);
  virtual bool AttachImagePopup(int32_t dialogID, int32_t controlID);
  virtual bool AttachImagePopup(YDUI::YDDialog& dialog, int32_t controlID);
  // item: the host's item code (negative for a category event, whose data
  // is a 32-bit kind followed at offset 8 by a 64-bit value).
  virtual bool OnImagePopupEvent(int32_t dialogID, int32_t item, void* eventData);
  virtual bool OnImagePopupEvent(YDUI::YDDialog& dialog, int32_t controlID, YDUI::YDDialogEventArgs& args);
  virtual int32_t FillImagePopup(int32_t dialogID, int32_t controlID);
  virtual int32_t FillImagePopup(YDUI::YDDialog& dialog, int32_t controlID);
  virtual bool ShowPopupForTarget(int64_t target);
  virtual bool ShowPopupThroughInterface(Yardlow::IPullDownResourcePopupHost* host, int64_t value);

  // Name, title and state.
  virtual bool SelectCurrentName();
  virtual void SetCurrentName(const TXString& name);
  // Sets the name when not initialised or when forced, and lets the next
  // refresh choose the category of that name again.
  virtual void InitCurrentName(const TXString& name, bool force);
  virtual void ResetToFirstCategory();
  virtual YDResourceList& GetSelectedList();
  virtual int32_t GetSelectedIndex();
  virtual int32_t GetSelectedCategoryKind();
  virtual bool IsExtraItemChosen();
  virtual void SetTitle(const TXString& title);

  // Category sources (each Add… of the document, default content, open files
  // and favourites replaces its group).
  virtual void AddCurrentDocumentCategory(int8_t objectType, const TXString& extraText, const TXString& secondText,
                                          bool expandFolders);
  virtual void AddCurrentDocumentCategory(int8_t objectType, bool expandFolders);
  virtual void SetDocumentListHook(ListHook hook);
  virtual void SetDocumentItemFilter(ItemFilter filter);
  virtual void SetDocumentObjectFilter(ObjectFilter filter);
  virtual void AddDefaultContentCategory(int8_t objectType, int32_t folderSpec, const TXString& subFolder,
                                         bool searchFolders);
  virtual void SetDefaultContentListHook(ListHook hook);
  virtual void SetDefaultContentItemFilter(ItemFilter filter);
  virtual void AddOpenFilesCategory(int8_t objectType);
  virtual void SetOpenFilesListHook(ListHook hook);
  virtual void SetOpenFilesItemFilter(ItemFilter filter);
  virtual void SetOpenFilesObjectFilter(ObjectFilter filter);
  // a and b go to the host unchanged.
  virtual void AddFavoritesCategory(int8_t objectType, int64_t a, int64_t b);
  virtual void SetFavoritesListHook(ListHook hook);
  virtual void SetFavoritesItemFilter(ItemFilter filter);
  // The custom group: SetCustomFolderCategory replaces it, the other forms
  // add to it in call order.
  virtual void SetCustomFolderCategory(int8_t objectType, int32_t folderSpec, const TXString& subFolder,
                                       FileFilter fileFilter, const TXString& title);
  virtual void SetCustomFolderCategory(int8_t objectType, int32_t folderSpec, const TXString& subFolder,
                                       FileFilter fileFilter);
  virtual void SetCustomFolderCategory(int8_t objectType, int32_t folderSpec, const TXString& subFolder,
                                       const TXString& title);
  virtual void SetCustomFolderCategory(int8_t objectType, int32_t folderSpec, const TXString& subFolder);
  virtual void ClearCustomCategories();
  virtual void AddCustomFile(int8_t objectType, Yardlow::Filing::IFileIdentifier* file);
  virtual void AddCustomFolderCategory(int8_t objectType, int32_t folderSpec, const TXString& subFolder,
                                       FileFilter fileFilter, const TXString& title);
  virtual void AddCustomFolderCategory(int8_t objectType, int32_t folderSpec, const TXString& subFolder,
                                       FileFilter fileFilter);
  virtual void AddCustomFolderCategory(int8_t objectType, int32_t folderSpec, const TXString& subFolder,
                                       const TXString& title);
  virtual void AddCustomFolderCategory(int8_t objectType, int32_t folderSpec, const TXString& subFolder);
  virtual void SetCustomListHook(ListHook hook);
  virtual void SetCustomItemFilter(ItemFilter filter);
  // One resource filter on every category that exists: the resources of the
  // document and open-file categories, and the entries of the library
  // categories through each entry's resource (null for an entry the host
  // holds no object of). True.
  bool SetFilter(ObjectFilter filter);
  virtual void AddCustomAction(const TXString& title, ListHook hook);
  // Hands the selected category's first file to the host's default
  // application.
  virtual void RunSelectedFileAction();

  // Rebuilds the category menu from the groups, makes the initial choice,
  // redirects header entries and rebuilds the flat list of the selection.
  void Refresh();
  // Refresh when the category menu was never built or when forced; the
  // value is kept as the one of the last rebuild asked for.
  void Refresh(int32_t value, bool forced);
  int32_t GetRebuildValue() const { return fRebuildValue; }
  // Selects the row at position (counted over all flat rows), or with a
  // negative position the first entry that knows the current name.
  bool Locate(int64_t position);
  // Rebuilds the flat list for a category.
  void SelectCategory(const SCategoryRef& category);

  const TXString& GetCurrentName() const { return fCurrentName; }
  const TXString& GetTitle() const { return fTitle; }
  const TXString& GetDefaultLabel() const { return fDefaultLabel; }
  const TXStringArray& GetCategoryNames() const { return fCategoryNames; }
  const std::vector<SCategoryRef>& GetCategoryRefs() const { return fCategoryRefs; }
  const std::vector<SListEntry>& GetFlatList() const { return fFlatList; }
  const SCategoryRef& GetSelectedCategory() const { return fSelectedCategory; }
  const SCategoryRef& GetShownCategory() const { return fShownCategory; }
  int32_t GetSelectionPosition() const { return fSelectionPosition; }
  bool IsInitialised() const { return fInitialised; }
  // The group that holds a kind (every unknown kind: the current document's).
  const std::vector<SDefinition>& GetGroup(int32_t kind) const { return fGroups[GroupIndex(kind)]; }

 protected:
  static size_t GroupIndex(int32_t kind) { return kind >= 1 && kind <= 5 ? size_t(kind) : 0; }
  std::vector<SDefinition>& Group(int32_t kind) { return fGroups[GroupIndex(kind)]; }

  void ScanDocumentFolders(const ObjectFilter& filter, KDObjectHandle folder, uint64_t depth);
  void AppendCategoryNames(const std::vector<SDefinition>& group, int64_t& selectedPosition);
  bool FindCurrentNameCategory();
  void ChooseInitialCategory(int64_t rememberedPosition);
  void RedirectHeaders();
  void BuildFlatList(const SDefinition& definition);
  void ClearSelection();
  // Locates a row (-1: the current name) and takes the located entry's list
  // name as the current name; false when no row is there.
  bool LocateAndTakeName(int64_t row);

  // The pull-down pop-up; show answers the host's row for a description.
  using ShowFn = std::function<int32_t(Yardlow::SShowPullDownResourcePopup&, const TXString& title,
                                       const TXStringArray& categories, int64_t position)>;
  bool RunPullDown(const ShowFn& show, int32_t modeBarGroup);
  void FillPopupDescription(Yardlow::SShowPullDownResourcePopup& popup, const SCategoryRef& category);
  // The current name, or the default label when it is empty, as a label.
  TXString CurrentLabel() const;

  // The image pop-up.
  void SendCategoryMenu(int32_t dialogID, int32_t controlID);
  void FillImageItems(int32_t dialogID, int32_t controlID);
  // Selects the current name's row (item 1 when no entry knows it); row is
  // the row found, 0 when none; answers the host's answer.
  int32_t SelectImageItem(int32_t dialogID, int32_t controlID, int64_t& row);
  bool OnItemChosen(int32_t dialogID, int32_t controlID);
  bool OnCategoriesRefresh(int32_t dialogID, int32_t controlID);
  bool OnCategoryChosen(int32_t dialogID, int32_t controlID);
  bool PositionInRefs() const { return fSelectedCategory.position < fCategoryRefs.size(); }
  // Runs a content-folder search and collects what it found into group;
  // false when the search could not run or found nothing below its root.
  bool SearchContent(int8_t objectType, int32_t folderSpec, const TXString& subFolder, int32_t kind,
                     FileFilter fileFilter, std::vector<SDefinition>& group, const SDefinition* header);
  void CopyFrom(const YDResourceListCategorized& other);

  TXString fTitle;
  TXString fDefaultLabel;
  TXString fDocumentExtraText;
  TXString fDocumentSecondText;
  // current document, default content, open files, favourites, custom, sixth
  std::vector<SDefinition> fGroups[6];
  YDResourceList fEmptyList;
  std::vector<SListEntry> fFlatList;
  bool fInitialised = false;
  bool fResetToFirst = false;
  int32_t fRebuildValue = 0;
  TXString fCurrentName;
  SCategoryRef fSelectedCategory;
  int32_t fSelectionPosition = -1;
  uint64_t fSelectedEntry = UINT64_MAX;
  int32_t fSelectedIndex = -1;
  bool fExtraChosen = false;
  TXStringArray fCategoryNames;
  std::vector<SCategoryRef> fCategoryRefs;
  SCategoryRef fShownCategory{kCurrentDocument, 0, UINT64_MAX};
};

}  // namespace YDFC::Tools
