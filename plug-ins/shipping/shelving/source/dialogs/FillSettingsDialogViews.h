// The four fill settings dialogs (gradient, hatch, tile, image): one design
// of labels with edit fields beside them and check boxes below, built from
// each kind's control table. The view hands every edit to its presenter.
#pragma once

#include <memory>
#include <vector>

#include "FillSettingsDialogs.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

enum class FillDialogKind { Gradient, Hatch, Tile, Image };

class FillSettingsDialogView : public ViewBasedDialog,
                               public IFillGradientSettingsDialogView,
                               public IFillHatchSettingsDialogView,
                               public IFillImageSettingsDialogView {
 public:
  // The view gives itself to the presenter.
  explicit FillSettingsDialogView(FillGradientSettingsDialogPresenter& presenter);
  FillSettingsDialogView(FillDialogKind kind, FillHatchSettingsDialogPresenter& presenter);
  explicit FillSettingsDialogView(FillImageSettingsDialogPresenter& presenter);
  ~FillSettingsDialogView() override;

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override {}
  // Through the view's event map, made on the first event: each control the
  // view handles has its entry; an id without one goes to UnhandledEvent.
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;
  virtual void UnhandledEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&) {}

  void SetOffsetX(double v) override;
  void SetOffsetY(double v) override;
  void SetLengthI(double v) override;
  void SetLengthJ(double v) override;
  void SetAngle(double v) override;
  void EnableOk(bool enable) override { EnableDefaultButton(enable); }
  void SelectGradientType(int32_t index) override;
  int32_t SetGradientTypes(const TXStringArray& names) override;
  void EnableLengthI(bool enable) override;
  void EnableAngle(bool enable) override;
  void SetGradientFlag(bool on) override;
  void SetFlip(bool on) override;
  void SetFlipI(bool on) override;
  void SetFlipJ(bool on) override;
  void SetMappingEnabled(bool on) override;
  void SetImageFlag(bool on) override;

  // What a control stands for.
  enum class Role { Label, Type, Mapping, OffsetX, OffsetY, LengthI, LengthJ, Angle, GradientFlag, Flip, FlipI, FlipJ, ImageFlag };
  struct Entry {
    TControlID id;
    Role role;
    int16_t text;  // index in the layout texts, 0 for none
    int16_t help;  // index in the help texts, 0 for none
  };

  // The operations of every field of the kind, by what it stands for (the
  // presenters use only the typed ones above); a role the kind lacks does
  // nothing and has control id 0.
  void SetFieldText(Role role, const TXString& text);
  // The keyboard focus to an edit field, its whole text selected.
  void FocusField(Role role);
  void EnableField(Role role, bool enable);
  void ShowField(Role role, bool show);
  TControlID GetFieldControlId(Role role);
  void EnableGradientType(bool enable) { EnableField(Role::Type, enable); }
  // The labels, counted from 0 in their order.
  void EnableLabel(int32_t index, bool enable);
  void SetLabelText(int32_t index, const TXString& text);

 private:
  struct Control;
  void Build();
  Control* Find(Role role);
  Control* Label(int32_t index);
  void SetReal(Role role, double v);
  void SetCheck(Role role, bool on);

  FillDialogKind fKind;
  FillGradientSettingsDialogPresenter* fGradient = nullptr;
  FillHatchSettingsDialogPresenter* fHatch = nullptr;
  FillImageSettingsDialogPresenter* fImage = nullptr;
  std::vector<std::unique_ptr<Control>> fControls;
  YDFC::YDUI::TEventDispatchMap<FillSettingsDialogView>& EventMap();
  // The handler of every control in the map.
  void OnControlEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  std::shared_ptr<void> fEventMap;
};

// The four settings dialogs by name: the shared view in the kind's layout.
class FillGradientSettingsDialogView : public FillSettingsDialogView {
 public:
  explicit FillGradientSettingsDialogView(FillGradientSettingsDialogPresenter& presenter)
      : FillSettingsDialogView(presenter) {}
};
class FillHatchSettingsDialogView : public FillSettingsDialogView {
 public:
  explicit FillHatchSettingsDialogView(FillHatchSettingsDialogPresenter& presenter)
      : FillSettingsDialogView(FillDialogKind::Hatch, presenter) {}
};
class FillTileSettingsDialogView : public FillSettingsDialogView {
 public:
  explicit FillTileSettingsDialogView(FillTileSettingsDialogPresenter& presenter)
      : FillSettingsDialogView(FillDialogKind::Tile, presenter) {}
};
class FillImageSettingsDialogView : public FillSettingsDialogView {
 public:
  explicit FillImageSettingsDialogView(FillImageSettingsDialogPresenter& presenter)
      : FillSettingsDialogView(presenter) {}
};

// Runs a dialog of the kind on a copy of the record; after OK the copy goes
// back. Answers the dialog's result (1 OK, 2 Cancel, 0 no layout).
// A positive contextHelp is the entry of the contextual help list 11004 the
// dialog runs with; otherwise its title serves.
int32_t RunFillGradientSettingsDialog(FillGradientSettings& record, int16_t contextHelp = 0);
int32_t RunFillHatchSettingsDialog(FillDialogKind kind, FillHatchSettings& record, int16_t contextHelp = 0);
int32_t RunFillImageSettingsDialog(FillImageSettings& record, int16_t contextHelp = 0);

}  // namespace Shelving
