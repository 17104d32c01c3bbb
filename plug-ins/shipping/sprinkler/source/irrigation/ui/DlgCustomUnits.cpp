/*
 * Lets the user define a unit group's custom unit through either of two rows, each a value with a
 * unit menu. The constructor fills both rows from the existing custom unit, and the change
 * handlers then recompute one row whenever the other is edited. GetResult writes the name and the
 * factor of the chosen row into the caller's unit.
 */
#include "ui/DlgCustomUnits.h"

#include <cmath>

#include "TXResourceString.h"
#include "ydfc/ui/YDControls.h"

namespace Irrigation::UI {

namespace {
// The limit is absolute and guards divisors: a value of 1e-14 counts as zero, and the quotient is
// then set to 0 instead of becoming huge or infinite.
constexpr double kNearZero = 1e-13;
bool NearZero(double x) { return std::fabs(x) <= kNearZero; }
}  // namespace

CDlgCustomUnits::CDlgCustomUnits(const Data::CUnitGroup& group, const Data::CUnitDef& customUnit) : fGroup(group) {
  SetSavedSettingsTag(TXString("sprinkler"), TXString("DlgCustomUnits"));
  const double c = customUnit.unitsPerX;
  fName = customUnit.name;
  fValueA = Factor(0) * c;
  fValueB = NearZero(c) ? 0 : Factor(0) / c;
}

CDlgCustomUnits::~CDlgCustomUnits() = default;

bool CDlgCustomUnits::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("sprinkler/DialogLayout/DlgCustomUnits.ys");
}

void CDlgCustomUnits::OnDDXInitialize() {
  AddDDX_EditText(kName, &fName);
  AddDDX_RadioButton(kRowA, &fRowA);
  AddDDX_EditReal(kValueA, &fValueA, 1);
  AddDDX_PulldownMenu(kUnitA, &fUnitA);
  AddDDX_RadioButton(kRowB, &fRowB);
  AddDDX_EditReal(kValueB, &fValueB, 1);
  AddDDX_PulldownMenu(kUnitB, &fUnitB);
}

void CDlgCustomUnits::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // The custom unit itself is no choice; it is expected last, so the item
  // indexes are the group's unit indexes.
  for (TControlID id : {kUnitA, kUnitB}) {
    YDFC::YDUI::YDPullDownMenuCtrl* popup = GetPullDownMenuCtrlByID(id);
    if (!popup) continue;
    for (const Data::CUnitDef& unit : fGroup.units)
      if (!unit.isCustom) popup->AddItem(unit.name);
  }
}

void CDlgCustomUnits::OnSetUpEvent() {
  YDDialog::OnSetUpEvent();
  const char* key = nullptr;
  // Any other kind leaves the key null, and the title's %0 is then replaced by empty text.
  switch (fGroup.kind) {
    case 4: key = "DlgTitleDimSize"; break;
    case 5: key = "DlgTitleDimDist"; break;
    case 6: key = "DlgTitleFlow"; break;
    case 7: key = "DlgTitlePressure"; break;
    case 8: key = "DlgTitleVelocity"; break;
    default: break;
  }
  TXString title = GetDialogTitle();
  title.Replace(TXString("%0"), key ? TXString(TXModuleStringResource("UnitNames", key, 1)) : TXString());
  SetDialogTitle(title);
}

void CDlgCustomUnits::GetResult(Data::CUnitDef& unit) const {
  unit.name = fName;
  unit.metric = false;
  // fRowA alone decides which row counts; fRowB is not consulted.
  if (fRowA)
    unit.unitsPerX = fValueA / Factor(fUnitA);
  else
    unit.unitsPerX = NearZero(fValueB) ? 0 : Factor(fUnitB) / fValueB;
}

EVENT_DISPATCH_MAP_BEGIN(CDlgCustomUnits)
ADD_DISPATCH_EVENT(kValueA, OnValueAChanged)
ADD_DISPATCH_EVENT(kValueB, OnValueBChanged)
ADD_DISPATCH_EVENT(kUnitA, OnUnitAChanged)
ADD_DISPATCH_EVENT(kUnitB, OnUnitBChanged)
EVENT_DISPATCH_MAP_END

void CDlgCustomUnits::UpdateB() {
  // With factors 2 for unit A and 6 for unit B, a value A of 1.5 gives p = 3 and a value B of 2.
  // UpdateA undoes this: 6 / 2 = 3, then 3 / 2 = 1.5.
  const double p = fValueA * Factor(fUnitA);
  fValueB = NearZero(p) ? 0 : Factor(fUnitB) / p;
  UpdateData(true, kValueB);
}

void CDlgCustomUnits::UpdateA() {
  const double q = NearZero(fValueB) ? 0 : Factor(fUnitB) / fValueB;
  fValueA = q / Factor(fUnitA);
  UpdateData(true, kValueA);
}

void CDlgCustomUnits::OnValueAChanged(TControlID, YDFC::YDUI::YDDialogEventArgs&) { UpdateB(); }

void CDlgCustomUnits::OnValueBChanged(TControlID, YDFC::YDUI::YDDialogEventArgs&) { UpdateA(); }

void CDlgCustomUnits::OnUnitAChanged(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // Rescales the value so that value times factor stays the same: 3 under a factor of 2 becomes
  // 1.5 under a factor of 4. The old factor comes from fPreviousUnitA, as fUnitA already holds the
  // new choice, so the previous index may only be updated after this line.
  fValueA = Factor(fPreviousUnitA) * fValueA / Factor(fUnitA);
  UpdateData(true, kValueA);
  UpdateB();
  fPreviousUnitA = fUnitA;
}

void CDlgCustomUnits::OnUnitBChanged(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // Here value divided by factor is what stays the same, the opposite of row A: 3 under a factor
  // of 2 becomes 6 under a factor of 4. UpdateA must follow the rescaling, because it reads the
  // new value together with the new unit.
  fValueB = Factor(fUnitB) * fValueB / Factor(fPreviousUnitB);
  UpdateData(true, kValueB);
  UpdateA();
  fPreviousUnitB = fUnitB;
}

}  // namespace Irrigation::UI
