// The two small dialogs of Modify by Record's list operations: the apply
// flag and colour of one or more listed values, and the two ends and the
// colour of one value range. The operations copy the result back only when
// the dialog ends with OK.
#pragma once

#include "modifybyrecord/Operations.h"
#include "ydfc/ui/YDDialog.h"

namespace ModifyByRecord::UI {

class CEditColorValueDlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kApply = 4, kColor = 5 };
  // The flags say whether the rows being edited agree on the apply flag and
  // on the colour.
  CEditColorValueDlg(const Data::SColorValueEntry& row, bool applyDefined, bool colorDefined);

  bool CreateDialogLayout() override;
  void OnDDXInitialize() override;
  void OnInitializeContent() override;
  void OnSetUpEvent() override;
  void OnUpdateUI() override;
  void OnDefaultButtonEvent() override;
  void OnColorChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  void GetResult(Data::SColorValueEntry& row) const;
  bool IsApplyDefined() const { return fApplyDefined; }
  bool IsColorDefined() const { return fColorDefined; }

  DEFINE_EVENT_DISPATH_MAP

 private:
  bool IsBoxMixed();
  // On while the rows are opened mixed, so that a colour can still be
  // chosen; the box itself then shows the mixed state.
  bool fApply;
  YDFC::Tools::CRGBColor fColor;
  bool fApplyDefined;
  bool fColorDefined;
};

class CEditRangeDlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kColor = 5,
    kLowerOpen = 7,
    kLowerBounded = 8,
    kLower = 9,
    kUpperBounded = 11,
    kUpper = 12,
    kUpperOpen = 13,
  };
  explicit CEditRangeDlg(const Data::SColorRange& range);

  bool CreateDialogLayout() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;

  // An open end keeps the number the range had.
  void GetResult(Data::SColorRange& range) const;

 private:
  bool fLowerOpen;
  bool fLowerBounded;
  double fLower;
  bool fUpperBounded;
  bool fUpperOpen;
  double fUpper;
  YDFC::Tools::CRGBColor fColor;
};

}  // namespace ModifyByRecord::UI
