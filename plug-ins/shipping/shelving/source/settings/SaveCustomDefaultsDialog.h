// Where and under what name the current settings are saved as a custom
// default: into a symbol folder of the active document (picked or made here)
// or into the custom-defaults library. The dialog fills the caller's request;
// the caller saves.
#pragma once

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
  // The folder list's option switch of the host (routine 1093).
  virtual void TurnOnListOption() {}
  virtual void SelectRow(int32_t row) = 0;
  virtual void EnableNewFolder(bool enable) = 0;
  virtual void EnableOpen(bool enable) = 0;
  virtual void CloseWithOK() = 0;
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
  // Refused (alert, the dialog open) when a document object has the name
  // and the default goes into the document.
  void OnOK();
  void CreateFolder(const TXString& name);
  void EnterSelectedSubfolder();
  TXString DocumentName() const;

 private:
  void ShowSubfolders();
  TXString Text(int16_t index) const;
  CustomDefaultRequest& fRequest;
  uint16_t fVariant;
  ISaveCustomDefaultsDialogView* fView = nullptr;
  YDSymbolFolders fFolders;
  ObjectHandleFinderByName fFinder;
};

class SaveCustomDefaultsDialogView : public ViewBasedDialog, public ISaveCustomDefaultsDialogView, public DialogView {
 public:
  SaveCustomDefaultsDialogView(SaveCustomDefaultsDialogPresenter& presenter, uint16_t variant);
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnSetDownEvent() override;
  void OnDDXInitialize() override {}
  void OnDefaultButtonEvent() override { fPresenter->OnOK(); }
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;

  void EnableOK(bool enable) override { EnableDefaultButton(enable); }
  void FocusName() override;
  void SetDocumentRadio(bool on) override { fIntoDocument.SetState(on); }
  void SetLibraryRadio(bool on) override { fIntoLibrary.SetState(on); }
  void SetPathItems(const TXStringArray& items) override;
  void EnablePath(bool enable) override { fPath.Enable(enable); }
  void AddListColumn(const TXString& title, int32_t width) override { fList.AddColumn(title, width); }
  void TurnOnListOption() override { fList.Set1093(true); }
  void EnableList(bool enable) override { fList.Enable(enable); }
  void DeleteAllRows() override { fList.DeleteAllRows(); }
  void AddRow(const TXString& text, int32_t data) override { fList.AddRow(text, data); }
  void SelectRow(int32_t row) override;
  void EnableNewFolder(bool enable) override { fNewFolder.Enable(enable); }
  void EnableOpen(bool enable) override { fOpen.Enable(enable); }
  void CloseWithOK() override { ViewBasedDialog::OnDefaultButtonEvent(); }

 private:
  TXString Text(int16_t index) const;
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
};

// True after OK; the request then holds the name and the place.
bool RunSaveCustomDefaultsDialog(CustomDefaultRequest& request, uint16_t variant);

}  // namespace Shelving
