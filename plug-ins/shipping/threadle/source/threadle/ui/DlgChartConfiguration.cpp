#include "threadle/ui/DlgChartConfiguration.h"

#include <cmath>

#include "TXResourceString.h"

namespace Threadle::UI {

namespace {
TXString Label(const char* key) { return TXString(TXModuleStringResource("DlgChartConfiguration", key, 1)); }
constexpr int16_t kReal = YDFC::YDUI::YDEditRealCtrl::kEditControlDimension;
}  // namespace

bool CDlgChartConfiguration::CreateDialogLayout() {
  if (!CreateLayout(Label("dialog_title"), Label("ok_button"), Label("cancel_button"), false, true, false))
    return false;
  if (!fTitleLabel.CreateControl(this, Label("title_label"), 30) || !fTitle.CreateControl(this, fRecord.title, 40, 1) ||
      !fWidthLabel.CreateControl(this, Label("width_label"), 30) ||
      !fWidth.CreateControl(this, fRecord.width, 12, kReal) ||
      !fHeightLabel.CreateControl(this, Label("height_label"), 30) ||
      !fHeight.CreateControl(this, fRecord.height, 12, kReal) ||
      !fShowTitle.CreateControl(this, Label("show_title"), false) ||
      !fShowLabels.CreateControl(this, Label("show_data_labels"), false) ||
      !fShowAxes.CreateControl(this, Label("show_axes"), false) ||
      !fShowGridlines.CreateControl(this, Label("show_gridlines"), false))
    return false;
  fShowTitle.SetState(fRecord.showTitle);
  fShowLabels.SetState(fRecord.showDataLabels);
  fShowAxes.SetState(fRecord.showAxes);
  fShowGridlines.SetState(fRecord.showGridlines);
  AddFirstLayoutControl(fTitleLabel);
  AddBelowControl(fTitleLabel, fTitle, 0, 0);
  AddBelowControl(fTitle, fWidthLabel, 0, 0);
  AddBelowControl(fWidthLabel, fWidth, 0, 0);
  AddBelowControl(fWidth, fHeightLabel, 0, 0);
  AddBelowControl(fHeightLabel, fHeight, 0, 0);
  AddBelowControl(fHeight, fShowTitle, 0, 0);
  AddBelowControl(fShowTitle, fShowLabels, 0, 0);
  AddBelowControl(fShowLabels, fShowAxes, 0, 0);
  AddBelowControl(fShowAxes, fShowGridlines, 0, 0);
  return true;
}

void CDlgChartConfiguration::OnDialogClosed(bool ok) {
  if (!ok) return;
  fRecord.title = fTitle.GetEditText();
  double v = 0;
  // A size that is no positive number keeps the one the chart had.
  if (fWidth.GetEditReal(kReal, v) && std::isfinite(v) && v > 0) fRecord.width = v;
  if (fHeight.GetEditReal(kReal, v) && std::isfinite(v) && v > 0) fRecord.height = v;
  fRecord.showTitle = fShowTitle.GetState();
  fRecord.showDataLabels = fShowLabels.GetState();
  fRecord.showAxes = fShowAxes.GetState();
  fRecord.showGridlines = fShowGridlines.GetState();
}

void CDlgChartConfiguration::Store(Controller::NodeChartData& record) const { record = fRecord; }

}  // namespace Threadle::UI
