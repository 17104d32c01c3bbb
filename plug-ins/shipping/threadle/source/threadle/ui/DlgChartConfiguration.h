// The chart configuration dialog: whether a chart is flat or 3D, its layout
// variant, title and axis names, what it shows, where its title and data
// labels sit, their text styles, the line attributes of the chart's objects
// and of its grid lines, and the depth of a 3D chart. Made for one chart
// kind ("Pie", "Line" or "Bar"), loaded from a chart configuration record and
// written back into it after OK.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "threadle/controller/ChartData.h"
#include "ydfc/ui/YDDialog.h"

namespace Threadle::UI {

class CDlgChartConfiguration : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kTitle = 7, kDimension = 9, kDepth = 12, kLayout = 14, kAxisXLabel = 17, kAxisX = 18, kAxisYLabel = 20,
    kAxisY = 21, kInnerLinesLabel = 23, kInnerLines = 24, kGridLinesLabel = 25, kGridLines = 26, kShowTitle = 28,
    kShowDataLabels = 29, kShowGridlines = 30, kShowAxes = 31, kShowAxesTitles = 32, kTitleStyle = 35,
    kLabelStyle = 37, kTitlePosition = 40, kLabelPosition = 42,
  };

  explicit CDlgChartConfiguration(const TXString& chartKind);
  ~CDlgChartConfiguration() override = default;

  void LoadFromChartData(const Controller::NodeChartData& record);
  void SaveToChartData(Controller::NodeChartData& record) const;

 protected:
  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override;
  void OnDefaultButtonEvent() override;
  bool CreateDialogLayout() override;
  DEFINE_EVENT_DISPATH_MAP

 private:
  int16_t fLabelStyleIndex = 0, fTitleStyleIndex = 0;
  TXString fTitleStyleName, fLabelStyleName;
  int32_t fLabelStyle = -1, fTitleStyle = 0;
  int32_t fInnerLineStyle = -8;
  int16_t fInnerLineWeight = 7;
  int32_t fGridLineStyle = -8;
  int16_t fGridLineWeight = 7;
  size_t fLayoutIndex = 0;
  TXString fLayout;
  size_t fDimensionIndex = 0;
  TXString fDimension;
  bool fShowGridlines = false, fShowTitle = false, fShowDataLabels = false, fShowAxes = false, fShowAxesTitles = false;
  TXString fTitle;
  double fDepth = 0;
  int16_t fTitlePositionIndex = 0;
  TXString fTitlePosition;
  int16_t fLabelPositionIndex = 0;
  TXString fLabelPosition;
  TXString fAxisNameX, fAxisNameY;
  TXString fChartKind;
};

}  // namespace Threadle::UI
