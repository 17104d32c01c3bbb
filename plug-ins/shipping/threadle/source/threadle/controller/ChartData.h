// The configuration of a chart node, kept as JSON text in its parameter
// "NodeChartData": chart kind, dimension, layout, text and line styles,
// show-flags, size, margins, centre, colours, series names and data rows.
// Read and written by CNodeParam::ReadChartData and WriteChartData.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "TXStringArray.h"
#include "ydfc/tools/StringConv.h"

namespace Threadle::Controller {

struct SChartDataRow {
  TXString category;
  std::vector<double> values;
};

// The script functions and the chart dialog call this record ChartData; the
// record's own definition names it NodeChartData, and that name holds.
struct NodeChartData {
  int32_t nodeID = 0;
  // Two accounts of this record differ. Its own definition lists the members
  // below from nodeID on, all starting at 0, and nothing else. The chart
  // drawing builds its node base from the record's node handle, which it
  // calls the record's first field, and draws axis and legend labels in the
  // record's label text style (-1 none), which the chart script function
  // sets from its sixth size. The definition holds for the stored form:
  // neither member is written or read in the JSON. They stay in memory, for
  // without them the chart would have no node and the label style a script
  // asks for would be lost.
  KDObjectHandle node = nullptr;
  int32_t LabelTextStyle = -1;
  TXString chartType;
  TXString title;
  TXString chartDim;
  int16_t chartDimIndex = 0;
  TXString layout;
  int16_t layoutIndex = 0;
  int32_t TitleTextStyle = 0, DataLabelsTextStyle = 0;
  TXString TitleTextStyleName, DataLabelsTextStyleName;
  int16_t TitleTextStyleIndex = 0, DataLabelsTextStyleIndex = 0;
  int32_t InnerObjectsLineStyle = 0, GridLinesLineStyle = 0;
  int32_t InnerObjectsLineStyleDashIndex = 0, GridLinesLineStyleDashIndex = 0;
  int16_t InnerObjectsLineWeight = 0, GridLinesLineWeight = 0;
  double width = 0, height = 0, depth = 0;
  double marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;
  bool showGridlines = false, showTitle = false, showAxesTitles = false, showAxes = false, showDataLabels = false;
  TXString positionTitle, positionLabels;
  int16_t positionTitleIndex = 0, positionLabelsIndex = 0;
  TXString axisNameX, axisNameY;
  double CenterPt[3] = {0, 0, 0};
  std::vector<YDFC::Tools::CRGBColor> Colors;
  TXStringArray Series;
  std::vector<SChartDataRow> Dataset;
};

// The record's JSON text and back, apart from a node: false when the text is
// no JSON object (the record is then left as it was).
bool ParseChartData(const TXString& text, NodeChartData& record, bool full);
TXString ChartDataText(const NodeChartData& record, int32_t nodeID, bool full);

}  // namespace Threadle::Controller
