// The small modal dialog that asks for the name a material set is saved
// under: one labelled text field, OK only while the field is not empty.
#pragma once

#include "Presenters.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class MaterialSaveDialogModel {
 public:
  virtual ~MaterialSaveDialogModel() = default;
  TXString GetName() const { return fName; }
  void SetName(const TXString& name) { fName = name; }

 private:
  TXString fName;
};

class IMaterialSaveDialog {
 public:
  virtual ~IMaterialSaveDialog() = default;
  virtual void EnableNameLabel(bool enable) = 0;
  virtual void SetNameLabelText(const TXString& text) = 0;
  // SetName and SetNameText both set the name field's text.
  virtual void SetName(const TXString& text) = 0;
  virtual void SetNameText(const TXString& text) = 0;
  virtual void FocusName() = 0;
  virtual void EnableNameField(bool enable) = 0;
  virtual void ShowNameField(bool show) = 0;
  virtual void EnableOkButton(bool enable) = 0;
};

class MaterialSaveDialogPresenter : public DialogPresenter {
 public:
  explicit MaterialSaveDialogPresenter(MaterialSaveDialogModel& model) : fModel(&model) {}
  void SetView(IMaterialSaveDialog* view) { fView = view; }
  void UpdateView() override { Initialize(); }
  virtual void Initialize();
  virtual void OnSetDown() {}
  void OnNameEdited(const TXString& text);
  void UpdateOkButton();

 private:
  MaterialSaveDialogModel* fModel;
  IMaterialSaveDialog* fView = nullptr;
};

class MaterialSaveDialog : public ViewBasedDialog, public IMaterialSaveDialog, public DialogView {
 public:
  explicit MaterialSaveDialog(MaterialSaveDialogPresenter& presenter);
  void OnSetDownEvent() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override {}
  // Both look the control up in the dialog's own event-handler map, made on
  // the first dispatched event.
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  bool CreateDialogLayout() override;
  void SetHelpTexts() override;
  // A control without a handler in the map; nothing in this dialog.
  virtual void OnUnmappedEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&) {}
  // Its list-browser counterpart; nothing in this dialog either.
  virtual void OnUnmappedListBrowserEvent(TControlID, YDFC::YDUI::YDListBrowserEventArgs&) {}

  void EnableNameLabel(bool enable) override { fLabel.Enable(enable); }
  void SetNameLabelText(const TXString& text) override { fLabel.SetText(text); }
  void SetName(const TXString& text) override { fName.SetEditText(text); }
  void SetNameText(const TXString& text) override { fName.SetEditText(text); }
  void FocusName() override;
  void EnableNameField(bool enable) override { fName.Enable(enable); }
  void ShowNameField(bool show) override { fName.Show(show); }
  void EnableOkButton(bool enable) override { EnableDefaultButton(enable); }

 private:
  void InitEventDispatchMap();
  void OnNameEdited(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  YDFC::YDUI::YDStaticTextCtrl fLabel;
  YDFC::YDUI::YDEditTextCtrl fName;
  MaterialSaveDialogPresenter* fPresenter;
};

// Runs the dialog with the name as proposal; after OK the name is the
// field's text exactly. Answers whether the dialog ended with OK.
bool RunMaterialSaveDialog(TXString& name);

}  // namespace Shelving
