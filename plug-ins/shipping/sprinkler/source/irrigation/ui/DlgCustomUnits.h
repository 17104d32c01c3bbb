// The custom unit of one unit kind: its name and its relation to one of the
// kind's predefined units, stated either way round ("1 custom = A unit" or
// "1 unit = B custom"); the two rows move in step.
#pragma once

#include "data/IrrigationUnits.h"
#include "ydfc/ui/YDDialog.h"

namespace Irrigation::UI {

class CDlgCustomUnits : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kName = 5,
    kRowA = 6,
    kValueA = 8,
    kUnitA = 10,
    kRowB = 11,
    kValueB = 13,
    kUnitB = 14,
  };
  // The group must outlive the dialog.
  // The unit group and unit definition (SUnitGroup, SUnitDef) are the units
  // service's CUnitGroup and CUnitDef, by the service's names.
  CDlgCustomUnits(const Data::CUnitGroup& group, const Data::CUnitDef& customUnit);
  ~CDlgCustomUnits() override;

  // Name, a cleared metric flag and the factor; other fields stay.
  void GetResult(Data::CUnitDef& unit) const;

  void OnSetUpEvent() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override {}
  void OnDDXInitialize() override;
  bool CreateDialogLayout() override;

  double GetValueA() const { return fValueA; }
  double GetValueB() const { return fValueB; }

  DEFINE_EVENT_DISPATH_MAP

 private:
  double Factor(int32_t index) const { return fGroup.Unit(index).unitsPerX; }
  void OnValueAChanged(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnValueBChanged(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnUnitAChanged(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnUnitBChanged(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void UpdateB();
  void UpdateA();

  TXString fName;
  bool fRowA = true;
  double fValueA = 0;
  int16_t fUnitA = 0;
  bool fRowB = false;
  double fValueB = 0;
  int16_t fUnitB = 0;
  const Data::CUnitGroup& fGroup;
  int16_t fPreviousUnitA = 0;
  int16_t fPreviousUnitB = 0;
};

}  // namespace Irrigation::UI
