// The custom defaults pane: a category pull-down (the design the dialog was
// opened with, the document's other designs of the kind, the user's saved
// custom defaults, the shipped defaults), a thumbnail pop-up of the chosen
// category's designs and a save button. Choosing a design loads it into the
// dialog's working model at once; leaving the opening design parks it in a
// symbol of its own, coming back restores it, and closing the dialog
// removes the parked symbol, so nothing of the browsing stays behind.
#pragma once

#include <cstdint>
#include <memory>

#include "AttributesConstructionGroups.h"
#include "ClassModel.h"
#include "CustomDefaultsCategories.h"
#include "CustomDefaultsCreator.h"
#include "DialogSupport.h"
#include "FurnitureControls.h"
#include "FurnitureModel.h"
#include "FurnitureObjectUpdaters.h"
#include "Presenters.h"
#include "ResourceLists.h"
#include "TXStringArray.h"
#include "ThumbnailPopupCtrl.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class SectionSelectionModel;
class GeneralDimensionPresenter;
class MaterialListPresenter;
struct CustomDefaultRequest;

class ICustomDefaultsView {
 public:
  virtual ~ICustomDefaultsView() = default;
  virtual void SelectCategory(int32_t index) = 0;
  // Empties the pull-down and appends each text; the count appended.
  virtual int32_t SetCategories(const TXStringArray& texts) = 0;
  virtual void EnableCategories(bool enable) = 0;
  // Item index of the browse list (the pop-up counts from 1).
  virtual bool SelectItem(int32_t index) = 0;
  virtual void SetItemList(int32_t listId) = 0;
  virtual void EnableItems(bool enable) = 0;
  virtual void EnableSaveButton(bool enable) = 0;
  virtual void ShowSaveButton(bool show) = 0;
  virtual void EnableLabel(bool enable) = 0;
  virtual void SetLabelText(const TXString& text) = 0;
};

struct SelectedCustomDefault {
  TXString name;
  int32_t category = 0;
};

class CustomDefaultsPresenter : public DialogPresenter {
 public:
  // The lists are the run's; each is given the updater as its symbol filter.
  CustomDefaultsPresenter(std::unique_ptr<CustomDefaultsPaths> paths, IResourceList& document,
                          IResourceList& customDefaults, IResourceList& browse, FurnitureModel& model,
                          ClassModel& classes, ISymbolDefinition& symbols, IFurniturePluginObjectUpdater& updater,
                          AttributesConstructionGroupPresenter* groups, uint16_t saveDialogTable,
                          bool skipConfirmation);
  // The parked symbol goes, as on closing.
  ~CustomDefaultsPresenter() override;

  void SetView(ICustomDefaultsView* view) { fView = view; }
  void SetSelectionState(SectionSelectionModel* selection) { fSelectionState = selection; }
  const CustomDefaultsPaths& Paths() const { return *fPaths; }
  // The string table of the save dialog this kind opens.
  uint16_t GetSaveDialogTable() const { return fSaveDialogTable; }
  const SelectedCustomDefault& Selection() const { return fSelection; }
  const TXString& ParkedName() const { return fParkedName; }

  void UpdateView() override { Initialise(); }
  void Finish() override;
  virtual void Initialise();
  virtual void OnDialogClosing();

  // The handlers of the pull-down, the pop-up (its index counted from 0)
  // and the save button.
  void OnCategoryChosen(int32_t index);
  void OnItemChosen(int32_t index);
  void OnSave();
  // The save itself, once the save dialog has answered.
  void SaveIntoDocument(const TXString& name, const TXString& folderName);
  void SaveAsCustomDefault(const TXString& name, const TXString& folderName);

  virtual void ShowSavedNotice(const TXString& path);
  virtual void ShowSaveFailedAlert();
  virtual void FillCategories(TXStringArray& texts);
  virtual void DeleteSymbolDefinition(const TXString& name);

 protected:
  // Whether the document holds designs of the kind besides the parked one.
  bool DocumentShown();
  // The folder the current category lists; empty for none.
  TXString CurrentFolder();
  void LoadBrowseList();
  // The design loads into the model except what keep holds back.
  void ApplyItem(int32_t index, const KeepFlags& keep);
  // The category list rebuilt into the view.
  void RefillCategories();
  void SelectChosenItem();
  void DeleteParkedSymbol();
  // The save dialog; true after OK.
  virtual bool RunSaveDialog(CustomDefaultRequest& request);
  // The keep-flags question before another design replaces the model's;
  // keep receives what the user keeps of the model.
  virtual bool Confirm(KeepFlags& keep);
  // Keeps the chosen category by its text in the kind's own category list.
  virtual std::unique_ptr<SelectedCategoryPreserver> MakeCategoryPreserver();

  std::unique_ptr<CustomDefaultsPaths> fPaths;
  IResourceList& fDocument;
  IResourceList& fCustom;
  IResourceList& fBrowse;
  TXString fParkedName;
  std::unique_ptr<ClassModel> fParkedClasses;
  ICustomDefaultsView* fView = nullptr;
  SelectedCustomDefault fSelection;
  FurnitureModel& fModel;
  ClassModel& fClasses;
  ISymbolDefinition& fSymbols;
  IFurniturePluginObjectUpdater& fUpdater;
  AttributesConstructionGroupPresenter* fGroups;
  uint16_t fSaveDialogTable;
  bool fSkipConfirmation;
  SectionSelectionModel* fSelectionState = nullptr;
};

// The entries of the module's alert list (11038) that a save into the
// library shows: each kind names its own saved notice, the failure is
// common to all.
constexpr int16_t kSavedNotice = 1;
constexpr int16_t kSaveFailedText = 2;
constexpr int16_t kSaveFailedAdvice = 3;
constexpr int16_t kCupboardSavedNotice = 6;
constexpr int16_t kWardrobeSavedNotice = 7;

// One kind's presenter: its paths, its category loader and the notice the
// user sees after a save into the library (list 11038).
template <class PathsT, class LoaderT, int16_t SavedNoticeIndex>
class CustomDefaultsPresenterTemplate : public CustomDefaultsPresenter {
 public:
  // Built as the dialog components wire it: the three lists, the model, the
  // class model, the updater, the symbol definition, a new paths object,
  // the construction groups, two string tables (the updater dialog's, then
  // the save dialog's), the general dimension presenter, the material list
  // presenter and the defaults flag. Two rules differ on what is kept: the
  // wiring has the presenter keep the first table, unread, while the
  // presenter's own list of fields holds only the save dialog's table and
  // neither the general dimensions (reached as one of its children) nor
  // the material list. The presenter's account defines its fields, so the
  // three are taken and not kept.
  CustomDefaultsPresenterTemplate(IResourceList& document, IResourceList& customDefaults, IResourceList& browse,
                                  FurnitureModel& model, ClassModel& classes, IFurniturePluginObjectUpdater& updater,
                                  ISymbolDefinition& symbols, std::unique_ptr<PathsT> paths,
                                  AttributesConstructionGroupPresenter* groups, uint16_t /*updaterDialogTable*/,
                                  uint16_t saveDialogTable, GeneralDimensionPresenter* /*dimensions*/,
                                  MaterialListPresenter* /*materialList*/, bool skipConfirmation)
      : CustomDefaultsPresenter(std::move(paths), document, customDefaults, browse, model, classes, symbols, updater,
                                groups, saveDialogTable, skipConfirmation) {}
  void FillCategories(TXStringArray& texts) override { LoaderT(fCustom, fDocument, fParkedName).Fill(texts); }
  std::unique_ptr<SelectedCategoryPreserver> MakeCategoryPreserver() override {
    return std::make_unique<SelectedCategoryPreserverWithModelAndView<LoaderT>>(fCustom, fDocument, fParkedName,
                                                                                &fSelection, fView);
  }
  void ShowSavedNotice(const TXString& path) override { ShowSavedNoticeOf(SavedNoticeIndex, path); }
  static void ShowSavedNoticeOf(int16_t index, const TXString& path);
};

void ShowCustomDefaultSavedNotice(int16_t index, const TXString& path);

template <class PathsT, class LoaderT, int16_t SavedNoticeIndex>
void CustomDefaultsPresenterTemplate<PathsT, LoaderT, SavedNoticeIndex>::ShowSavedNoticeOf(int16_t index,
                                                                                       const TXString& path) {
  ShowCustomDefaultSavedNotice(index, path);
}

using ShelfCustomDefaultsPresenter =
    CustomDefaultsPresenterTemplate<ShelfCustomDefaultsPaths, ShelfCustomDefaultsCategoriesLoader, kSavedNotice>;
// The cupboard's and the wardrobe's open on their own current-design
// category and keep their designs in their own folders.
using CupboardCustomDefaultsPresenter =
    CustomDefaultsPresenterTemplate<CupboardCustomDefaultsPaths, CupboardCustomDefaultsCategoriesLoader,
                                    kCupboardSavedNotice>;
using WardrobeCustomDefaultsPresenter =
    CustomDefaultsPresenterTemplate<WardrobeCustomDefaultsPaths, WardrobeCustomDefaultsCategoriesLoader,
                                    kWardrobeSavedNotice>;

// The pane's controls: a header box, the "Defaults:" label with the category
// pull-down to its right, the thumbnail pop-up and the save button below.
class CustomDefaultsView : public ICustomDefaultsView, public DialogView {
 public:
  // The header box takes three IDs from the dialog, then the pull-down, the
  // pop-up, the button and the label one each.
  CustomDefaultsView(CustomDefaultsPresenter* presenter, ViewBasedDialog& dialog);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override { fHeader.AlignRightEdges(int16_t(group), mode); }
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fHeader.SetEdgeBindings(l, r, t, b); }
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }
  // The pane's control events; false for another control's.
  bool RouteEvent(TControlID id, int32_t eventData);

  void SelectCategory(int32_t index) override { fCategories.SelectItem(int16_t(index)); }
  int32_t SetCategories(const TXStringArray& texts) override;
  void EnableCategories(bool enable) override { fCategories.Enable(enable); }
  bool SelectItem(int32_t index) override { return fItems.SelectIndex(index); }
  void SetItemList(int32_t listId) override;
  void EnableItems(bool enable) override { fItems.Enable(enable); }
  void EnableSaveButton(bool enable) override { fSave.Enable(enable); }
  void ShowSaveButton(bool show) override { fSave.Show(show); }
  void EnableLabel(bool enable) override { fLabel.Enable(enable); }
  void SetLabelText(const TXString& text) override { fLabel.SetText(text); }

  TControlID CategoriesID() const { return fCategories.GetControlID(); }
  TControlID ItemsID() const { return fItems.GetControlID(); }
  TControlID SaveID() const { return fSave.GetControlID(); }

 private:
  ViewBasedDialog& fOwner;
  YDHeaderBoxCtrl fHeader;
  YDFC::YDUI::YDPullDownMenuCtrl fCategories;
  ThumbnailPopupCtrl fItems;
  YDFC::YDUI::YDPushButtonCtrl fSave;
  YDRightStaticTextCtrl fLabel;
  CustomDefaultsPresenter* fPresenter;
};

}  // namespace Shelving
