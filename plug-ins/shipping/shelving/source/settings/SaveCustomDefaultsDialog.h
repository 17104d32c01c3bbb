// Where and under what name the current settings are saved as a custom
// default: into a symbol folder of the active document (picked or made here)
// or into the custom-defaults library. The dialog fills the caller's request;
// the caller saves.
#pragma once

#include "DialogPreferences.h"
#include "MaterialList.h"
#include "ObjectIdentity.h"
#include "Presenters.h"
#include "SymbolAccess.h"
#include "TXStringArray.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace Shelving {

struct CustomDefaultRequest {
  TXString name;
  // The folder whose subfolders the list shows; the document's name is the
  // top level.
  TXString currentFolder;
  int32_t saveTarget = 1;  // 0 the active document, 1 the library
  // Item 0 the current folder, then its ancestors up to the document's name.
  TXStringArray folderPath;
  int32_t selectedSubfolder = -1;
};

class ObjectHandleFinderByName {
 public:
  KDObjectHandle Find(const TXString& name) const;
};

class ISaveCustomDefaultsDialogView {
 public:
  virtual ~ISaveCustomDefaultsDialogView() = default;
  virtual void EnableOK(bool enable) = 0;
  virtual void FocusName() = 0;
  virtual void SetDocumentRadio(bool on) = 0;
  virtual void SetLibraryRadio(bool on) = 0;
  virtual void SetPathItems(const TXStringArray& items) = 0;
  virtual void EnablePath(bool enable) = 0;
  virtual void AddListColumn(const TXString& title, int32_t width) = 0;
  virtual void EnableList(bool enable) = 0;
  virtual void DeleteAllRows() = 0;
  virtual void AddRow(const TXString& text, int32_t data) = 0;
  virtual void SelectRow(int32_t row) = 0;
  virtual void EnableNewFolder(bool enable) = 0;
  virtual void EnableOpen(bool enable) = 0;
  // The host list's general operations, as every list of the module has
  // them (widths under "<prefix>Column<i>", sort states under
  // "<prefix>Column<i>SortState"); the folder list needs none of them.
  // The number of rows; found and row tell whether and where the data is.
  virtual size_t FindRowByData(int32_t data, bool& found, size_t& row) = 0;
  virtual void SetCellText(size_t row, size_t column, const TXString& text) = 0;
  virtual void SetCellColor(size_t row, size_t column, const ListCellColour& colour) = 0;
  virtual void SetCellStyle(size_t row, size_t column, int32_t style) = 0;
  virtual void SetCellTextByData(int32_t data, size_t column, const TXString& text) = 0;
  virtual void SetCellColorByData(int32_t data, size_t column, const ListCellColour& colour) = 0;
  virtual void SetCellStyleByData(int32_t data, size_t column, int32_t style) = 0;
  virtual void AddRowOfTexts(const TXStringArray& texts, int32_t data) = 0;
  virtual void SelectRowByData(int32_t data, bool select) = 0;
  virtual void DeleteRowByData(int32_t data) = 0;
  // 0 not sorted, 1 and -1 the two directions.
  virtual void GetSortColumn(size_t& column, int32_t& state) = 0;
  virtual void SetSortState(size_t column, int32_t state) = 0;
  virtual void SaveColumnSettings(IDialogPreferences& preferences, const TXString& prefix) = 0;
  virtual void LoadColumnSettings(IDialogPreferences& preferences, const TXString& prefix) = 0;
  // The folder list's option switch of the host, which the presenter turns
  // on once the list is filled.
  virtual void TurnOnListOption() = 0;
};

class SaveCustomDefaultsDialogPresenter : public DialogPresenter {
 public:
  SaveCustomDefaultsDialogPresenter(CustomDefaultRequest& request, uint16_t variant)
      : fRequest(request), fVariant(variant) {}
  void SetView(ISaveCustomDefaultsDialogView* view) { fView = view; }
  // The stored target, the document's level, its folders, the proposed name.
  void Initialise();
  void UpdateView() override;
  void Finish() override;
  void OnNameTyped(const TXString& name);
  void OnTargetChosen(int32_t target);
  void OnPathItemChosen(int32_t index);
  // enter: go into the row's folder; else only select it (-1 none).
  void OnListEvent(int32_t row, bool enter);
  void OnNewFolder();
  void OnOpen() { EnterSelectedSubfolder(); }
  // False (alert, the dialog stays open) when a document object has the
  // name and the default goes into the document; true closes it with OK.
  bool OnOK();
  void CreateFolder(const TXString& name);
  void EnterSelectedSubfolder();
  TXString DocumentName() const;

 private:
  void ShowSubfolders();
  TXString Text(int16_t index) const;
  CustomDefaultRequest& fRequest;
  ISaveCustomDefaultsDialogView* fView = nullptr;
  YDSymbolFolders fFolders;
  ObjectHandleFinderByName fFinder;
  uint16_t fVariant;
};

class SaveCustomDefaultsDialogView : public ViewBasedDialog, public ISaveCustomDefaultsDialogView, public DialogView {
 public:
  SaveCustomDefaultsDialogView(SaveCustomDefaultsDialogPresenter& presenter, uint16_t variant);
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnSetDownEvent() override;
  void OnDDXInitialize() override {}
  void OnDefaultButtonEvent() override {
    if (fPresenter->OnOK()) ViewBasedDialog::OnDefaultButtonEvent();
  }
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;

  void EnableOK(bool enable) override { EnableDefaultButton(enable); }
  void FocusName() override;
  void SetDocumentRadio(bool on) override { fIntoDocument.SetState(on); }
  void SetLibraryRadio(bool on) override { fIntoLibrary.SetState(on); }
  void SetPathItems(const TXStringArray& items) override;
  void EnablePath(bool enable) override { fPath.Enable(enable); }
  void AddListColumn(const TXString& title, int32_t width) override { fList.AddColumn(title, width); }
  void EnableList(bool enable) override { fList.Enable(enable); }
  void DeleteAllRows() override { fList.DeleteAllRows(); }
  void AddRow(const TXString& text, int32_t data) override { fList.AddRow(text, data); }
  void SelectRow(int32_t row) override;
  void EnableNewFolder(bool enable) override { fNewFolder.Enable(enable); }
  void EnableOpen(bool enable) override { fOpen.Enable(enable); }
  size_t FindRowByData(int32_t data, bool& found, size_t& row) override { return fBrowser.FindRowByData(data, found, row); }
  void SetCellText(size_t row, size_t column, const TXString& text) override { fBrowser.SetCellText(row, column, text); }
  void SetCellColor(size_t row, size_t column, const ListCellColour& colour) override { fBrowser.SetCellColor(row, column, colour); }
  void SetCellStyle(size_t row, size_t column, int32_t style) override { fBrowser.SetCellStyle(row, column, style); }
  void SetCellTextByData(int32_t data, size_t column, const TXString& text) override { fBrowser.SetCellTextByData(data, column, text); }
  void SetCellColorByData(int32_t data, size_t column, const ListCellColour& colour) override { fBrowser.SetCellColorByData(data, column, colour); }
  void SetCellStyleByData(int32_t data, size_t column, int32_t style) override { fBrowser.SetCellStyleByData(data, column, style); }
  void AddRowOfTexts(const TXStringArray& texts, int32_t data) override { fBrowser.AddRow(texts, data); }
  void SelectRowByData(int32_t data, bool select) override { fBrowser.SelectRowByData(data, select); }
  void DeleteRowByData(int32_t data) override { fBrowser.DeleteRowByData(data); }
  void GetSortColumn(size_t& column, int32_t& state) override { fBrowser.GetSortColumn(column, state); }
  void SetSortState(size_t column, int32_t state) override { fBrowser.SetSortState(column, state); }
  void SaveColumnSettings(IDialogPreferences& preferences, const TXString& prefix) override { fBrowser.SaveColumnSettings(preferences, prefix); }
  void LoadColumnSettings(IDialogPreferences& preferences, const TXString& prefix) override { fBrowser.LoadColumnSettings(preferences, prefix); }
  void TurnOnListOption() override;

 private:
  TXString Text(int16_t index) const;
  YDFC::YDUI::TEventDispatchMap<SaveCustomDefaultsDialogView>& EventMap();
  void OnNameEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnIntoDocumentEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnIntoLibraryEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnPathEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnNewFolderEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnOpenEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  std::shared_ptr<void> fEventMap;
  SaveCustomDefaultsDialogPresenter* fPresenter;
  uint16_t fVariant;
  YDFC::YDUI::YDStaticTextCtrl fNameLabel{10};
  YDFC::YDUI::YDEditTextCtrl fName{14};
  YDFC::YDUI::YDGroupBoxCtrl fTargetGroup{11};
  YDFC::YDUI::YDRadioButtonCtrl fIntoDocument{12};
  YDFC::YDUI::YDRadioButtonCtrl fIntoLibrary{13};
  YDFC::YDUI::YDStaticTextCtrl fPathLabel{18};
  YDFC::YDUI::YDPullDownMenuCtrl fPath{15};
  YDFC::YDUI::YDListBrowserCtrl fList{19};
  YDFC::YDUI::YDPushButtonCtrl fNewFolder{16};
  YDFC::YDUI::YDPushButtonCtrl fOpen{17};
  // The host list's general operations over the folder list.
  MaterialListBrowserView fBrowser{0, fList};
};

// True after OK; the request then holds the name and the place.
bool RunSaveCustomDefaultsDialog(CustomDefaultRequest& request, uint16_t variant);

}  // namespace Shelving
