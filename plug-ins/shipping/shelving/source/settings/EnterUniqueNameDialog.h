// A small modal dialog asking for a name that no object of the document
// bears yet: OK is enabled only while the field is not empty, and a taken
// name is refused with an alert, the dialog staying open.
#pragma once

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
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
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
  YDFC::YDUI::YDStaticTextCtrl fLabel;
  YDFC::YDUI::YDEditTextCtrl fName;
  EnterUniqueNameDialogPresenter* fPresenter;
};

// After OK the name is the field's text; the caller's name is left alone
// otherwise. True after OK.
bool RunEnterUniqueNameDialog(TXString& name);

}  // namespace Shelving
