// The chart configuration dialog: a chart's title, size and show-flags,
// loaded from a chart configuration record and written back into it.
#pragma once

#include "TXString.h"
#include "threadle/controller/ChartData.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace Threadle::UI {

class CDlgChartConfiguration : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kTitleLabel = 4, kTitle = 5, kWidthLabel = 6, kWidth = 7, kHeightLabel = 8, kHeight = 9,
    kShowTitle = 10, kShowLegend = 11, kShowAxes = 12, kShowGridlines = 13,
  };

  CDlgChartConfiguration() = default;
  void Load(const Controller::NodeChartData& record) { fRecord = record; }
  // 1 for OK.
  int32_t Run(const TXString& help) { return RunDialogLayout(help); }
  // The dialog's values into the record; what the dialog does not show
  // stays as it was.
  void Store(Controller::NodeChartData& record) const;

 protected:
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override {}
  void OnDialogClosed(bool ok) override;

 private:
  Controller::NodeChartData fRecord;
  YDFC::YDUI::YDStaticTextCtrl fTitleLabel{kTitleLabel};
  YDFC::YDUI::YDEditTextCtrl fTitle{kTitle};
  YDFC::YDUI::YDStaticTextCtrl fWidthLabel{kWidthLabel};
  YDFC::YDUI::YDEditRealCtrl fWidth{kWidth};
  YDFC::YDUI::YDStaticTextCtrl fHeightLabel{kHeightLabel};
  YDFC::YDUI::YDEditRealCtrl fHeight{kHeight};
  YDFC::YDUI::YDCheckButtonCtrl fShowTitle{kShowTitle};
  YDFC::YDUI::YDCheckButtonCtrl fShowLabels{kShowLegend};
  YDFC::YDUI::YDCheckButtonCtrl fShowAxes{kShowAxes};
  YDFC::YDUI::YDCheckButtonCtrl fShowGridlines{kShowGridlines};
};

}  // namespace Threadle::UI
