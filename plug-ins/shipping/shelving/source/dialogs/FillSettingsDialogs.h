// The presenters of the four fill settings dialogs (gradient, hatch, tile,
// image). Each edits the caller's copy of a settings record: the caller
// writes the copy back only after OK, which is enabled only while the axis
// lengths the kind needs are positive.
#pragma once

#include <cstdint>

#include "FillSettings.h"
#include "Presenters.h"
#include "TXStringArray.h"

namespace Shelving {

// What the presenters ask of their views.
class IFillSettingsDialogView {
 public:
  virtual ~IFillSettingsDialogView() = default;
  virtual void SetOffsetX(double v) = 0;
  virtual void SetOffsetY(double v) = 0;
  virtual void SetLengthI(double v) = 0;
  virtual void SetAngle(double v) = 0;
  virtual void EnableOk(bool enable) = 0;
};

class IFillGradientSettingsDialogView : public IFillSettingsDialogView {
 public:
  virtual void SelectGradientType(int32_t index) = 0;
  virtual int32_t SetGradientTypes(const TXStringArray& names) = 0;
  virtual void EnableLengthI(bool enable) = 0;
  virtual void EnableAngle(bool enable) = 0;
  virtual void SetGradientFlag(bool on) = 0;
  virtual void SetFlip(bool on) = 0;
};

class IFillTwoAxesDialogView : public IFillSettingsDialogView {
 public:
  virtual void SetLengthJ(double v) = 0;
  virtual void SetFlipI(bool on) = 0;
  virtual void SetFlipJ(bool on) = 0;
};

class IFillHatchSettingsDialogView : public IFillTwoAxesDialogView {
 public:
  virtual void SetMappingEnabled(bool on) = 0;
};
using IFillTileSettingsDialogView = IFillHatchSettingsDialogView;

class IFillImageSettingsDialogView : public IFillTwoAxesDialogView {
 public:
  virtual void SetImageFlag(bool on) = 0;
};

// A length counts as positive above the comparison tolerance.
bool IsPositiveLength(double length);

// The Change operations store their value; those of the lengths, the
// gradient form and the mapping switch then update the OK state.
template <class Record, class View>
class FillSettingsDialogPresenter : public DialogPresenter {
 public:
  explicit FillSettingsDialogPresenter(Record* record) : fRecord(record) {}
  void SetView(View* view) { fView = view; }
  View* GetView() const { return fView; }
  Record* GetRecord() const { return fRecord; }

  void ChangeOffsetX(double v) { fRecord->SetOffsetX(v); }
  void ChangeOffsetY(double v) { fRecord->SetOffsetY(v); }
  void ChangeLengthI(double v) {
    fRecord->SetLengthI(v);
    UpdateOkState();
  }
  void ChangeLengthJ(double v) {
    fRecord->SetLengthJ(v);
    UpdateOkState();
  }
  void ChangeAngle(double v) { fRecord->SetAngle(v); }
  void ChangeFlipI(bool on) { fRecord->SetFlipI(on); }
  void ChangeFlipJ(bool on) { fRecord->SetFlipJ(on); }
  virtual void UpdateOkState() = 0;

 protected:
  Record* fRecord;
  View* fView = nullptr;
};

class FillGradientSettingsDialogPresenter
    : public FillSettingsDialogPresenter<FillGradientSettings, IFillGradientSettingsDialogView> {
 public:
  using FillSettingsDialogPresenter::FillSettingsDialogPresenter;
  void UpdateView() override;
  // The pull-down's index, from 0.
  void ChangeGradientType(int32_t index);
  void ChangeGradientFlag(bool on) { fRecord->SetGradientFlag(on); }
  void ChangeFlip(bool on) { fRecord->SetFlipped(on); }
  // OK with form 4 or a positive first axis; no angle for form 2, no first
  // axis for form 4.
  void UpdateOkState() override;
};

class FillHatchSettingsDialogPresenter
    : public FillSettingsDialogPresenter<FillHatchSettings, IFillHatchSettingsDialogView> {
 public:
  using FillSettingsDialogPresenter::FillSettingsDialogPresenter;
  void UpdateView() override;
  void ChangeMappingEnabled(bool on);
  // OK without a mapping of its own, or with both axes positive.
  void UpdateOkState() override;
};
// The tile dialog edits the hatch's record the same way.
class FillTileSettingsDialogPresenter : public FillHatchSettingsDialogPresenter {
 public:
  using FillHatchSettingsDialogPresenter::FillHatchSettingsDialogPresenter;
};

class FillImageSettingsDialogPresenter
    : public FillSettingsDialogPresenter<FillImageSettings, IFillImageSettingsDialogView> {
 public:
  using FillSettingsDialogPresenter::FillSettingsDialogPresenter;
  void UpdateView() override;
  void ChangeImageFlag(bool on) { fRecord->SetImageFlag(on); }
  // OK only with both axes positive.
  void UpdateOkState() override;
};

}  // namespace Shelving
