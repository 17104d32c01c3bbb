// Chart nodes draw their chart from one configuration record: a chart object
// made by kind (pie, line, bar, Gantt, legend) puts every object it draws
// into one new group, which the caller takes as the chart's result. The base
// draws the title (or the message of data that cannot be drawn), hands out
// the colours, names the series and lays out the three axes; the kinds draw
// the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "HostScopes.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "threadle/controller/ChartData.h"
#include "threadle/controller/NetworkRun.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/StringConv.h"

namespace Threadle::Controller {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Tools::CRGBColor;

// Doubles equal within 1e-13: absolute near zero, else relative.
bool ChartEqual(double a, double b);
bool ChartPositive(double v);

// Colours handed out in turn; past the end the list starts again.
class ChartColors {
 public:
  CRGBColor Next();
  void Add(const CRGBColor& c) { fColors.push_back(c); }
  size_t Count() const { return fColors.size(); }
  void SetCursor(size_t cursor) { fCursor = cursor; }
  const std::vector<CRGBColor>& All() const { return fColors; }

 private:
  std::vector<CRGBColor> fColors;
  size_t fCursor = 0;
};

// The host's line-style lookup, open while a chart draws its lines: a
// record's dash index to the line style the host draws, the index itself
// where the host has none.
class LineStyleScope {
 public:
  int32_t GetLineStyle(int32_t dashIndex) const { return ConvertFromShortValue(int16_t(dashIndex)); }

 private:
  THostScopeBracket fBracket;
};

// The host view, the active layer's view settings, projection and render
// mode saved while a chart draws and put back when it ends (also when the
// drawing fails).
class ChartViewState {
 public:
  ChartViewState();
  ~ChartViewState();
  ChartViewState(const ChartViewState&) = delete;
  ChartViewState& operator=(const ChartViewState&) = delete;

 private:
  // The view (its centre), the layer's view settings and the view's zoom
  // (host variable 500), read and written back as one record.
  ViewState fRecord{};
  int16_t fProjection = 0, fRenderMode = 0;
  bool fHaveLayer = false, fHaveVariable500 = false;
};

// One axis of a line or bar chart.
class ChartAxis {
 public:
  ChartAxis() = default;
  ChartAxis(int32_t orientation, KDObjectHandle group, bool is3D, bool showGrid, bool showLine, int32_t labelStyle,
            const CRGBColor& gridColor, int32_t gridDashIndex, int16_t gridLineWeight);

  void ComputeRange(const std::vector<SChartDataRow>& rows, bool stacked);
  void Draw();

  void SetEndPoints(const YDPoint2D& start, const YDPoint2D& end) {
    this->start = start;
    this->end = end;
  }
  void AddLabel(const TXString& text) { labels.Append(text); }
  void SetGridLength(double v) { gridLength = v; }
  void SetGridDepth(double v) { gridDepth = v; }
  void SetGridOrigin(double x, double y) { gridOrigin[0] = x, gridOrigin[1] = y; }
  void SetShowLabels(bool v) { showLabels = v; }
  bool GetShowLabels() const { return showLabels; }
  void SetTitle(const TXString& v) { title = v; }
  const TXString& GetTitle() const { return title; }
  void SetShowTitle(bool v) { showTitle = v; }
  bool GetShowTitle() const { return showTitle; }
  void SetLowLabels(bool v) { lowLabels = v; }
  bool GetLowLabels() const { return lowLabels; }
  void SetChartTypeAndLayout(const TXString& type, const TXString& lay) { chartType = type, layout = lay; }
  void SetLabelStyle(int32_t v) { labelStyle = v; }
  int32_t GetLabelStyle() const { return labelStyle; }
  uint64_t AddRowValueCount(uint64_t count) {
    rowValueCounts.push_back(count);
    totalValues += count;
    return count;
  }
  double GetCategoryWidth(size_t i) const;

  YDPoint2D start, end;
  double length = 0, scale = 0, min = 0, max = 0;
  int32_t gridDashIndex = 0;
  int16_t gridLineWeight = 0;
  double titleBottom = 0;
  std::vector<YDPoint2D> gridPoints;
  bool showGrid = false, showLabels = false, showTitle = false, showLine = false, lowLabels = false;
  TXString title;
  double step = 0;
  int32_t orientation = 0;
  bool is3D = false;
  double gridLength = 0, gridDepth = 0;
  uint64_t totalValues = 0;
  double gridOrigin[2] = {0, 0};
  int32_t labelStyle = 0;
  CRGBColor gridColor;
  TXString chartType, layout;
  TXStringArray labels;
  KDObjectHandle group = nullptr;
  std::vector<uint64_t> rowValueCounts;
};

class CNodeChartRegeneration : public CNodeParamExecution {
 public:
  explicit CNodeChartRegeneration(const NodeChartData& record);
  ~CNodeChartRegeneration() override = default;

  // The factory fills the category labels of the line and bar charts.
  friend std::unique_ptr<CNodeChartRegeneration> CreateChartRegeneration(const NodeChartData& record);
  // "Pie" 0, "Line" 1, "Bar" 2, "Gantt" 3, "Legend" 4 (case ignored), -1 none.
  static int GetChartKind(const NodeChartData& record);
  static bool IsChart3D(const NodeChartData& record);

  virtual bool Regenerate();
  KDObjectHandle GetGroup() const { return group; }
  void SetInsideWrapper(bool inside) { insideWrapper = inside; }
  void DrawSeriesKey();
  YDPoint2D& GetTitlePosition(YDPoint2D& out, const YDFC::YDObjects::YDTextBlockObj& text, bool as3D);
  static double GetTextExtent(const YDFC::YDObjects::YDTextBlockObj& text, int side);

  static int32_t GetFrontPlaneRef();
  static void PushChartWorkingPlane(double y, double z);
  static void PopChartWorkingPlane();

  static void RGBToHSL(const CRGBColor& color, double& hue, double& saturation, double& lightness);
  static double HueToChannel(double t, double p, double q);
  static CRGBColor HSLToRGB(double hue, double saturation, double lightness);

  // Read by tests and the kinds.
  const std::vector<CRGBColor>& Colors() const { return colors.All(); }
  const std::vector<TXString>& SeriesNames() const { return seriesNames; }
  const ChartAxis& AxisX() const { return axisX; }
  const ChartAxis& AxisY() const { return axisY; }
  const ChartAxis& AxisZ() const { return axisZ; }
  const std::vector<CRGBColor>& UsedColors() const { return usedColors; }

 protected:
  // Adds a drawn object to the chart's group.
  void Add(KDObjectHandle object) const;

  KDObjectHandle group = nullptr;
  YDPoint3D origin;
  double plotWidth = 0, plotHeight = 0;
  YDPoint3D plotOrigin;
  ChartAxis axisX, axisY, axisZ;
  ChartColors colors;
  uint64_t totalValues = 0, maxRowValues = 0, rowCount = 0;
  NodeChartData data;
  CRGBColor axisColor;
  bool insideWrapper = false;
  std::vector<double> titleBottoms;
  std::vector<CRGBColor> usedColors;
  std::vector<TXString> seriesNames;
};

// The chart object of the record's kind; the caller owns it.
std::unique_ptr<CNodeChartRegeneration> CreateChartRegeneration(const NodeChartData& record);

class CPieChartRegeneration : public CNodeChartRegeneration {
 public:
  explicit CPieChartRegeneration(const NodeChartData& record);
  ~CPieChartRegeneration() override = default;
  bool Regenerate() override;
  void DrawPie(bool half);
  void DrawRing(bool full);
  int GetPieLayout() const;
  void SumFirstValues(double& sum) const;
  const YDPoint2D& Center() const { return center; }
  double Radius() const { return radius; }

 private:
  void DrawLabels(const SChartDataRow& row, double fraction, const YDPoint2D& inside, const YDPoint2D& outside);
  YDPoint2D center;
  double radius = 0;
};

// The first polygon minus the second (operation 3) through the host's
// polygon converter and polygon operations; the largest positive piece as a
// new object, which replaces first when replace is set.
KDObjectHandle PolygonBooleanOp(int operation, KDObjectHandle& first, KDObjectHandle second, bool replace);

class CLineChartRegeneration : public CNodeChartRegeneration {
 public:
  explicit CLineChartRegeneration(const NodeChartData& record);
  ~CLineChartRegeneration() override = default;
  bool Regenerate() override;
};

class CBarChartRegeneration : public CNodeChartRegeneration {
 public:
  explicit CBarChartRegeneration(const NodeChartData& record);
  ~CBarChartRegeneration() override = default;
  bool Regenerate() override;
  int GetBarLayout() const;
  static double GetLabelOffset(const YDFC::YDObjects::YDTextBlockObj& text, int16_t position);
};

class CGanttChartRegeneration : public CNodeChartRegeneration {
 public:
  explicit CGanttChartRegeneration(const NodeChartData& record) : CNodeChartRegeneration(record) {}
  ~CGanttChartRegeneration() override = default;
};

struct LegendEntry {
  CRGBColor color;
  TXString name;
  YDPoint2D point;
  KDObjectHandle group = nullptr;
  bool is3D = false;
  int32_t textStyle = -1;
  double Draw();
};

class CLegendRegeneration : public CNodeChartRegeneration {
 public:
  explicit CLegendRegeneration(const NodeChartData& record);
  ~CLegendRegeneration() override = default;
  bool Regenerate() override;
  const std::vector<LegendEntry>& Entries() const { return entries; }

 private:
  YDPoint2D startPoint;
  std::vector<LegendEntry> entries;
};

}  // namespace Threadle::Controller
