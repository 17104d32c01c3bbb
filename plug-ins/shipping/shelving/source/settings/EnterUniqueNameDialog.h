// A small modal dialog asking for a name that no object of the document
// bears yet: OK is enabled only while the field is not empty, and a taken
// name is refused with an alert, the dialog staying open.
#pragma once

#include <memory>

#include "HostAdapters.h"
#include "Presenters.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class IEnterUniqueNameDialogView {
 public:
  virtual ~IEnterUniqueNameDialogView() = default;
  virtual void EnableLabel(bool enable) = 0;
  virtual void SetLabelText(const TXString& text) = 0;
  virtual void SetNameText(const TXString& text) = 0;
  virtual void FocusNameField() = 0;
  virtual void EnableNameField(bool enable) = 0;
  virtual void ShowNameField(bool show) = 0;
  virtual void EnableOKButton(bool enable) = 0;
  virtual void OnOKButton() = 0;
};

class EnterUniqueNameDialogPresenter : public DialogPresenter {
 public:
  void SetView(IEnterUniqueNameDialogView* view) { fView = view; }
  // Initialise: the proposed name (11051/5).
  void UpdateView() override;
  void Finish() override {}
  void SetName(const TXString& text);
  // Ends the dialog with OK only for a name no object bears.
  void ConfirmName();
  const TXString& GetName() const { return fName; }

 private:
  TXString fName;
  IEnterUniqueNameDialogView* fView = nullptr;
};

class EnterUniqueNameDialogView : public ViewBasedDialog, public IEnterUniqueNameDialogView, public DialogView {
 public:
  explicit EnterUniqueNameDialogView(EnterUniqueNameDialogPresenter& presenter);
  void OnInitializeContent() override;
  void OnSetDownEvent() override;
  void OnDDXInitialize() override {}
  void OnDefaultButtonEvent() override { fPresenter->ConfirmName(); }
  // Through the view's event map, made on the first event; a control
  // without an entry goes to the base dialog's handling.
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;
  bool CreateDialogLayout() override;

  void EnableLabel(bool enable) override { fLabel.Enable(enable); }
  void SetLabelText(const TXString& text) override { fLabel.SetText(text); }
  void SetNameText(const TXString& text) override { fName.SetEditText(text); }
  void FocusNameField() override;
  void EnableNameField(bool enable) override { fName.Enable(enable); }
  void ShowNameField(bool show) override { fName.Show(show); }
  void EnableOKButton(bool enable) override { EnableDefaultButton(enable); }
  void OnOKButton() override { ViewBasedDialog::OnDefaultButtonEvent(); }

 private:
  // The map's one entry, the name field: a change of its text (event value
  // 0) becomes the presenter's name.
  void OnNameFieldEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  YDFC::YDUI::TEventDispatchMap<EnterUniqueNameDialogView>& EventMap();
  std::shared_ptr<void> fEventMap;
  YDFC::YDUI::YDStaticTextCtrl fLabel;
  YDFC::YDUI::YDEditTextCtrl fName;
  EnterUniqueNameDialogPresenter* fPresenter;
};

// After OK the name is the field's text; the caller's name is left alone
// otherwise. True after OK.
bool RunEnterUniqueNameDialog(TXString& name);

}  // namespace Shelving
