// Before a custom default replaces the edited furniture's settings the user
// is warned, then asked category by category what the furniture keeps: the
// seven keep flags, remembered in the dialog preferences across runs.
#pragma once

#include <array>

#include "FurnitureModel.h"
#include "Presenters.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class IFurniturePluginObjectUpdaterDialogView {
 public:
  virtual ~IFurniturePluginObjectUpdaterDialogView() = default;
  // Flag k's check box (IDs 14 + k).
  virtual void SetChecked(int32_t flag, bool checked) = 0;
  virtual void ShowCheck(int32_t flag, bool show) = 0;
  virtual void EnableCheck(int32_t flag, bool enable) = 0;
  // Push buttons 22 (select all) and 23 (clear all).
  virtual void EnableButton(TControlID button, bool enable) = 0;
  virtual void ShowButton(TControlID button, bool show) = 0;
  virtual void EnableOK(bool enable) = 0;
  // Static texts 12 and 13 (never placed in the layout).
  virtual void EnableText(TControlID text, bool enable) = 0;
  virtual void SetText(TControlID text, const TXString& value) = 0;
};

class FurniturePluginObjectUpdaterDialogPresenter : public DialogPresenter {
 public:
  explicit FurniturePluginObjectUpdaterDialogPresenter(KeepFlags& flags) : fFlags(flags) {}
  void SetView(IFurniturePluginObjectUpdaterDialogView* view) { fView = view; }
  // The stored flags that are 0 or 1 replace the caller's; then the view.
  void Load();
  // Every flag under its key, after OK and after Cancel.
  void Save();
  void UpdateView() override;
  void Finish() override { Save(); }
  void OnCheckClicked(int32_t flag, bool checked);
  // Select all (1) or clear all (0), flag 6 included.
  void SetAll(uint8_t value);
  // Nothing is left to take when flags 0 to 5 are all set.
  bool CanTakeSomething() const;

 private:
  void UpdateOK();
  KeepFlags& fFlags;
  IFurniturePluginObjectUpdaterDialogView* fView = nullptr;
};

class FurniturePluginObjectUpdaterDialogView : public ViewBasedDialog,
                                               public IFurniturePluginObjectUpdaterDialogView,
                                               public DialogView {
 public:
  FurniturePluginObjectUpdaterDialogView(FurniturePluginObjectUpdaterDialogPresenter& presenter,
                                         uint16_t overrideList);
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnSetDownEvent() override;
  void OnDDXInitialize() override {}
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;

  void SetChecked(int32_t flag, bool checked) override;
  void ShowCheck(int32_t flag, bool show) override;
  void EnableCheck(int32_t flag, bool enable) override;
  void EnableButton(TControlID button, bool enable) override;
  void ShowButton(TControlID button, bool show) override;
  void EnableOK(bool enable) override { EnableDefaultButton(enable); }
  void EnableText(TControlID text, bool enable) override;
  void SetText(TControlID text, const TXString& value) override;

 private:
  TXString Text(int16_t index) const;
  YDFC::YDUI::YDPushButtonCtrl* Button(TControlID id);
  YDFC::YDUI::YDStaticTextCtrl* StaticText(TControlID id);
  FurniturePluginObjectUpdaterDialogPresenter* fPresenter;
  uint16_t fOverrideList;
  YDFC::YDUI::YDGroupBoxCtrl fGroup{11};
  YDFC::YDUI::YDGroupBoxCtrl fUnplacedGroup{10};
  std::array<YDFC::YDUI::YDCheckButtonCtrl, 7> fChecks{
      YDFC::YDUI::YDCheckButtonCtrl{14}, YDFC::YDUI::YDCheckButtonCtrl{15}, YDFC::YDUI::YDCheckButtonCtrl{16},
      YDFC::YDUI::YDCheckButtonCtrl{17}, YDFC::YDUI::YDCheckButtonCtrl{18}, YDFC::YDUI::YDCheckButtonCtrl{19},
      YDFC::YDUI::YDCheckButtonCtrl{20}};
  YDFC::YDUI::YDPushButtonCtrl fSelectAll{22};
  YDFC::YDUI::YDPushButtonCtrl fClearAll{23};
  YDFC::YDUI::YDStaticTextCtrl fFirstText{12};
  YDFC::YDUI::YDStaticTextCtrl fSecondText{13};
};

class FurniturePluginObjectUpdaterDialogViewHandler {
 public:
  // skip: the dialog edits a type's defaults, not a placed object.
  FurniturePluginObjectUpdaterDialogViewHandler(KeepFlags& flags, uint16_t overrideList, bool skip)
      : fFlags(&flags), fOverrideList(overrideList), fSkip(skip) {}
  virtual ~FurniturePluginObjectUpdaterDialogViewHandler() = default;
  // The warning, then the dialog; true after OK. The flags keep what the
  // user left, after OK and after Cancel.
  virtual bool ShowDialog();
  // True at once, flags untouched, when skipped.
  virtual bool Confirm() { return fSkip || ShowDialog(); }

 private:
  KeepFlags* fFlags;
  uint16_t fOverrideList;
  bool fSkip;
};

}  // namespace Shelving
