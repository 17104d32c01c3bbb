/*
 * Turns a NodeChartData record into drawing objects gathered in one group. A factory picks the
 * class by chart kind; the base constructor derives plot area, colours, series names and axes, and
 * the base Regenerate checks the data, draws the title and sets the axis ranges before the pie,
 * line and bar classes draw their shapes. The horizontal axis must be drawn before the vertical
 * one, whose grid lines take its length. The saved working plane and the front plane reference are
 * file-wide variables, so charts must be drawn one at a time and plane pushes must not nest.
 */
#include "threadle/controller/ChartRegeneration.h"

#include <algorithm>
#include <cmath>

#include "IHostCurveSupport.h"
#include "IPolygonOperations.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "threadle/data/ModuleStrings.h"
#include "ydfc/math/HostBox2D.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectAttr.h"

namespace Threadle::Controller {

using YDFC::YDObjects::YDArcObj;
using YDFC::YDObjects::YDLine2DObj;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDObjectAttr;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDTextBlockObj;

// Equality within 1e-13, absolute when either number is that close to zero and relative to the
// larger one otherwise. So 0 and 5e-14 are equal, and so are 1000 and 1000 + 5e-11, where the
// tolerance has grown to 1e-10.
bool ChartEqual(double a, double b) {
  constexpr double kTol = 1e-13;
  if (std::fabs(a) <= kTol || std::fabs(b) <= kTol) return std::fabs(a - b) <= kTol;
  return std::fabs(a - b) <= kTol * std::max(std::fabs(a), std::fabs(b));
}

// Rejects zero, negative numbers, NaN and positive values within 1e-13 of zero, so a size that
// passes can be divided and scaled.
bool ChartPositive(double v) { return v > 0 && !ChartEqual(v, 0); }

// Hands out the colours in turn and starts over when they run out. With three colours the fourth
// call returns the first again and leaves the cursor at 1, so the fifth returns the second. An
// empty list gives a default colour.
CRGBColor ChartColors::Next() {
  if (fColors.empty()) return CRGBColor();
  if (fCursor >= fColors.size()) {
    fCursor = 1;
    return fColors.front();
  }
  return fColors[fCursor++];
}

namespace {

// The front plane's reference, read once per chart; the saved working plane
// and host variable 476 of the open push.
int32_t gFrontPlaneRef = 0;
// One slot for one open push. A second push before the pop would overwrite it with the chart's own
// plane, and the user's plane could no longer be restored.
WorkingPlaneRecord gSavedPlane;
uint8_t gSaved476 = 0;

// A chart piece's colour: a solid fill, which the host paints in the fill
// back colour.
void FillColor(KDObjectHandle h, const CRGBColor& c) {
  YDObjectAttr attr(h);
  attr.SetFillSolid();
  attr.SetFillBackColor(c);
}

// Both pen colours are set, so the line shows the same colour whichever of the two its pattern
// paints.
void PenColor(KDObjectHandle h, const CRGBColor& c) {
  YDObjectAttr attr(h);
  attr.SetPenForeColor(c);
  attr.SetPenBackColor(c);
}

void LineAttributes(const LineStyleScope& styles, KDObjectHandle h, int32_t dashIndex, int16_t weight) {
  YDObjectAttr attr(h);
  attr.SetLineStyle(styles.GetLineStyle(dashIndex));
  attr.SetPenPattern(weight);
}

// Ties an object to the upright plane whose reference the base constructor has read; before a
// chart has been constructed the reference is still 0.
void OnFrontPlane(KDObjectHandle h) {
  if (h && gSDK) gSDK->SetPlanarRef(h, gFrontPlaneRef);
}

void ApplyStyle(KDObjectHandle text, int32_t style) {
  // The style for the whole text: from its first character, all of them.
  if (text && gSDK)
    gSDK->SetTextStyleRef(text, 0, int32_t(YDFC::YDObjects::YDTextBlockObj(text).GetText().GetLength()), style);
}

TXString Format(double v, int16_t precision, int16_t flags) {
  TXString out;
  if (gSDK) gSDK->FormatNumber(0, precision, flags, v, out);
  return out;
}

// The y axis points up, so callers pass the larger y as top. There is no host check here as in the
// neighbouring helpers: the caller must know that the host is there.
KDObjectHandle Oval(double left, double top, double right, double bottom) {
  WorldRect box;
  box.left = left, box.top = top, box.right = right, box.bottom = bottom;
  return gSDK->CreateOval(box);
}

KDObjectHandle Polygon3D(const std::vector<YDPoint3D>& points) {
  YDFC::YDObjects::YDPolygon3DObj poly;
  for (const YDPoint3D& p : points) poly.AddVertex(p);
  return poly.GetHandle();
}

// Takes the upright bounding box, so a rotated text would give its extent along y and not its line
// height; callers measure before they rotate.
double Height(YDObject object) { return object.GetObjectBounds().GetHeight(); }

double Distance(const YDPoint2D& a, const YDPoint2D& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// The view, its layer's view settings, projection and render mode kept while
// a chart draws.
ChartViewState::ChartViewState() {
  // Records the view for the destructor to put back. The pie, line and bar charts hold one as a
  // local for the whole drawing, so an early return restores the view as well. The fHave flags
  // note what the host really gave, and the destructor writes back just that.
  if (!gSDK) return;
  // The centre stays "not set" when the host has no view.
  gSDK->GetViewState(fRecord);
  KDObjectHandle layer = gSDK->GetActiveLayer();
  if (layer) gSDK->GetLayerViewSettings(layer, fRecord.settings);
  fHaveVariable500 = gSDK->GetHostVariable(500, &fRecord.zoom);
  if (!layer) return;
  fHaveLayer = true;
  fProjection = gSDK->GetLayerProjection(layer);
  // The charts are drawn under projection 6; the layer's own projection was read first, because
  // this call replaces it.
  if (fProjection != 6) gSDK->SetLayerProjection(layer, 6, false, false);
  fRenderMode = gSDK->GetLayerRenderMode(layer);
}

ChartViewState::~ChartViewState() {
  if (!gSDK) return;
  // The view record (its centre and its zoom) first, then the active layer's
  // view settings, view and render mode. A centre the host did not fill is
  // still the "not set" preset, and a zoom it did not give is no zoom at all:
  // writing either back would move the view far off the drawing or set a
  // zoom of 0, so those two are skipped and the view stays as the host has it.
  if (fRecord.centre.x != 1e100 || fRecord.centre.y != 1e100) gSDK->SetViewState(fRecord);
  if (fHaveVariable500) gSDK->SetHostVariable(500, &fRecord.zoom);
  if (!fHaveLayer) return;
  // The active layer is asked for again and not remembered, so the drawing code must leave the
  // same layer active for these settings to return to where they came from.
  KDObjectHandle layer = gSDK->GetActiveLayer();
  if (!layer) return;
  gSDK->SetLayerViewSettings(fRecord.settings, false);
  gSDK->SetLayerProjection(layer, fProjection, false, false);
  gSDK->SetLayerRenderMode(layer, fRenderMode, false, false);
}

// ---------------------------------------------------------------- axis

ChartAxis::ChartAxis(int32_t orientation, KDObjectHandle group, bool is3D, bool showGrid, bool showLine,
                     int32_t labelStyle, const CRGBColor& gridColor, int32_t gridDashIndex, int16_t gridLineWeight)
    : gridDashIndex(gridDashIndex),
      gridLineWeight(gridLineWeight),
      showGrid(showGrid),
      showLine(showLine),
      orientation(orientation),
      is3D(is3D),
      labelStyle(labelStyle),
      gridColor(gridColor),
      group(group) {}

// Finds the value range that the axis covers. The range is stretched to include 0, gets 5 % of
// headroom above and, when there are negative values, 10 % below, and is cut into ten steps.
// Values 20 and 100 give 0 to 105 with a step of 10.5; values -40 and 100 give -44 to 105 with a
// step of 14.9.
void ChartAxis::ComputeRange(const std::vector<SChartDataRow>& rows, bool stacked) {
  min = max = 0;
  if (!rows.empty() && !rows.front().values.empty()) min = max = rows.front().values.front();
  for (const SChartDataRow& row : rows) {
    // Stacked bars grow upwards and downwards separately, so a row counts with the sum of its
    // positive values and the sum of its negative ones. A row of 30, 50 and -20 reaches 80 and
    // -20, which gives a range of -22 to 84.
    if (stacked) {
      double positive = 0, negative = 0;
      for (double v : row.values) (v > 0 ? positive : negative) += v;
      if (positive > max && !ChartEqual(positive, max)) max = positive;
      if (negative < min && !ChartEqual(negative, min)) min = negative;
    }
    for (double v : row.values) {
      if (!stacked && v > max && !ChartEqual(v, max)) max = v;
      if (v < min && !ChartEqual(v, min)) min = v;
    }
  }
  if (min > 0) min = 0;
  max = max + max * 0.05;
  // Values that are all 0 would leave an empty range, and Draw divides by its size; such data gets
  // the range 0 to 1.
  if (std::fabs(max - min) <= 1e-13) max = 1, min = 0;
  if (min != 0) min = min * 1.1;
  step = (max - min) / 10;
}

// Width of one category in a clustered bar chart, which depends on its number of bars. Draw must
// have set the length and the row counts must have been added. With length 1000 and two rows of 1
// and 3 bars, the gaps are 1 and 10, a bar is (1000 - 4 - 20) / 4 = 244 wide, and the categories
// take 254 and 744.
double ChartAxis::GetCategoryWidth(size_t i) const {
  const double n = double(labels.GetSize()), T = double(totalValues), C = length / 1000, D = length / 100;
  // An index with no counted row, or an axis with no values, would read past
  // the counts or divide by zero; such a category takes only the gap D.
  if (i >= rowValueCounts.size() || T <= 0) return D;
  const double k = double(rowValueCounts[i]);
  const double barWidth = ((length - T * C) - n * D) / T;
  return (k - 1) * C + k * barWidth + D;
}

// Draws the axis line, then a value scale when the axis has no labels or the category names when
// it has some, then the title. End points and range must be set before. It leaves behind length,
// scale, gridPoints and titleBottom, which the line and bar charts read afterwards.
void ChartAxis::Draw() {
  const LineStyleScope styles;
  // The axis line; collapsed to the origin when it is not to show.
  YDLine2DObj line(start, end);
  if (KDObjectHandle h = line.GetHandle()) {
    YDObjectAttr(h).SetMarkersByClass();
    // The line is created even when it is hidden: both its ends move to the origin, and it still
    // joins the group.
    if (!showLine) YDParametricObj(h).SetEndPoints(YDPoint2D(0, 0), YDPoint2D(0, 0));
    if (is3D) OnFrontPlane(h);
    YDObject(h).AddToContainer(group);
  }
  length = Distance(start, end);
  // Drawing units per unit of value: a length of 2100 over the range 0 to 105 gives 20.
  // ComputeRange keeps max apart from min, so it has to run before this division.
  scale = length / (max - min);
  // Tick size and label distances follow the axis length. For a length of 2000 a tick has radius
  // 10 and labels stand 20 off the axis, or 120 below it with low labels, which leaves room for
  // data labels under the axis.
  const double d = length / 200, e = 2 * d, f = lowLabels ? 12 * d : 2 * d;
  // The running position on the axis; advance moves it along x, y or z according to the
  // orientation, so the loops below need not know the direction.
  YDPoint3D c(start.x, start.y, 0);
  auto advance = [&](double by) {
    if (orientation == 0) c.x += by;
    else if (orientation == 1) c.y += by;
    else c.z += by;
  };
  double w = 0;
  // Keeps the widest label drawn so far, because the vertical axis title has to stand clear of the
  // labels.
  auto widen = [&w](const YDTextBlockObj& text) {
    const double width = text.GetTextWidth();
    if (width > w && !ChartEqual(width, w)) w = width;
  };
  const size_t n = labels.GetSize();
  if (n == 0) {
    gridPoints.clear();
    // Ten steps need eleven marks, the first at min and the last at max. The range 0 to 105 is
    // labelled 0, 10.5, 21 and so on up to 105.
    for (int i = 0; i <= 10; ++i) {
      const TXString number = Format(i * step + min, 2, 2);
      if (showLabels) {
        KDObjectHandle tick = Oval(c.x - d, c.y + d, c.x + d, c.y - d);
        if (tick) {
          if (is3D) OnFrontPlane(tick);
          YDObject(tick).AddToContainer(group);
          YDObjectAttr(tick).SetFillNone();
        }
        YDTextBlockObj text(number, YDPoint2D(c.x - e, c.y - f));
        if (KDObjectHandle h = text.GetHandle()) {
          YDObjectAttr(h).SetFillNone();
          if (labelStyle != -1) ApplyStyle(h, labelStyle);
          text.SetTextJustification(3);
          if (is3D) OnFrontPlane(h);
          text.AddToContainer(group);
          widen(text);
        }
      }
      // The ends of the value line are recorded even when no line is drawn here. In 3D this method
      // draws none, and the line and bar charts build the lines on the back and the side of the
      // chart from these pairs. Both ends are pushed together, so readers step through the list by
      // two. The grid length has to be set from the horizontal axis first.
      const YDPoint2D a(start.x, c.y), b(start.x + gridLength, c.y);
      gridPoints.push_back(a);
      gridPoints.push_back(b);
      if (showGrid && !is3D) {
        YDLine2DObj grid(a, b);
        if (KDObjectHandle h = grid.GetHandle()) {
          YDObjectAttr(h).SetFillNone();
          LineAttributes(styles, h, gridDashIndex, gridLineWeight);
          PenColor(h, gridColor);
          grid.AddToContainer(group);
        }
      }
      advance(length / 10);
    }
  } else {
    // Half a category slot, which centres a label between two slot borders. With length 1200 and
    // three categories the slots are 400 wide and u is 200.
    const double u = length / (2 * double(n));
    // A second position for clustered bar charts, whose categories differ in width; c keeps moving
    // in equal slots.
    YDPoint3D c2 = c;
    // A floor line running back from the front of the chart at x. In a 3D chart start.y holds the
    // height of the axis, because the axis is laid out in the upright front plane; that is why it
    // is passed as z.
    auto wall = [&](double x) {
      KDObjectHandle h = Polygon3D({YDPoint3D(x, gridOrigin[1], start.y), YDPoint3D(x, gridOrigin[1] + gridDepth, start.y)});
      if (!h) return;
      PenColor(h, gridColor);
      YDObject(h).AddToContainer(group);
    };
    for (size_t i = 0; i < n; ++i) {
      const TXString& label = labels.GetAt(i);
      if (showLabels && !label.IsEmpty() && orientation != 2) {
        if (orientation == 0) {
          YDPoint2D at(c.x - e + u, c.y - f);
          // In the clustered bar layout a category with more bars is wider, so its label is
          // centred on the width from GetCategoryWidth. Widths of 254 and 744 put the labels at
          // 127 and 626 from the start, where equal slots of 500 would miss the bars.
          if (chartType.GetStdString() == "Bar" && layout.EqualNoCase(ThreadleString("BarChL1"))) {
            const double g = GetCategoryWidth(i);
            at = YDPoint2D(c2.x + g * 0.5, c2.y - f);
            c2.x += g;
          }
          YDTextBlockObj text(label, at);
          if (KDObjectHandle h = text.GetHandle()) {
            YDObjectAttr(h).SetFillNone();
            if (labelStyle != -1) ApplyStyle(h, labelStyle);
            text.SetTextJustification(2);
            text.SetTextVerticalAlignment(1);
            if (is3D) OnFrontPlane(h);
            text.AddToContainer(group);
          }
        } else {
          YDTextBlockObj text(label, YDPoint2D(c.x - e, c.y - e + u));
          if (KDObjectHandle h = text.GetHandle()) {
            YDObjectAttr(h).SetFillNone();
            if (labelStyle != -1) ApplyStyle(h, labelStyle);
            if (is3D) OnFrontPlane(h);
            text.AddToContainer(group);
            widen(text);
          }
        }
      }
      if (showGrid && is3D && orientation == 0) wall(c.x);
      advance(length / double(n));
    }
    // The loop draws a line at the start of each slot, so the end of the last slot needs one more:
    // n categories have n + 1 borders.
    if (showGrid && is3D) wall(c.x);
  }
  if (!showLabels) w = 0;
  if (showTitle && !title.IsEmpty() && orientation != 2) {
    YDTextBlockObj text(title);
    KDObjectHandle h = text.GetHandle();
    if (!h) return;
    if (orientation == 0) {
      // The title's distance is counted in its own text heights: two below the axis, or four when
      // low labels take up the space between.
      const double height = Height(text);
      text.SetTextOrigin(YDPoint2D(start.x + length * 0.5, start.y - height * (lowLabels ? 4 : 2)));
    } else {
      // Without labels there is no width to clear, so twice the title's height stands in for it.
      // The height is read before the rotation, after which the bounds would give the length of
      // the title.
      if (!showLabels) w = 2 * Height(text);
      const YDPoint2D at(start.x - 2 * w, start.y + length * 0.5);
      text.SetTextOrigin(at);
      text.RotateObject(at, 90);
    }
    YDObjectAttr(h).SetFillNone();
    if (labelStyle != -1) ApplyStyle(h, labelStyle);
    if (is3D) OnFrontPlane(h);
    text.AddToContainer(group);
    // The bar chart passes this lower edge on to DrawSeriesKey, so that the key is placed under
    // the axis title.
    if (orientation == 0) titleBottom = text.GetTextOrigin().y - CNodeChartRegeneration::GetTextExtent(text, 0);
  }
}

// ---------------------------------------------------------------- base

CNodeChartRegeneration::CNodeChartRegeneration(const NodeChartData& record)
    : CNodeParamExecution(record.node), data(record), axisColor(127, 0, 0) {
  group = gSDK ? gSDK->CreateGroup() : nullptr;
  if (!group) group = YDFC::YDObjects::YDGroupObj().GetHandle();
  // The lower left front corner of the chart. The height is taken off y and off z, since a flat
  // chart rises along y and a 3D one along z. A centre of 0, 0, 0 with width 4000 and height 3000
  // gives -2000, -1500, -1500.
  origin = YDPoint3D(data.CenterPt[0] - data.width * 0.5, data.CenterPt[1] - data.height * 0.5,
                     data.CenterPt[2] - data.height * 0.5);
  // Has to be read before anything is tied to the front plane, as OnFrontPlane uses the variable
  // as it stands.
  gFrontPlaneRef = GetFrontPlaneRef();
  plotOrigin = YDPoint3D(origin.x + data.marginLeft, origin.y + data.marginBottom, origin.z + data.marginBottom);
  plotWidth = data.width - data.marginLeft - data.marginRight;
  plotHeight = data.height - data.marginTop - data.marginBottom;
  rowCount = data.Dataset.size();
  // The longest row decides how many series there are; shorter rows just lack values in the later
  // ones.
  for (const SChartDataRow& row : data.Dataset) {
    totalValues += row.values.size();
    maxRowValues = std::max<uint64_t>(maxRowValues, row.values.size());
  }
  colors.SetCursor(0);
  const int kind = GetChartKind(data);
  if (!data.Colors.empty()) {
    for (const CRGBColor& c : data.Colors) colors.Add(c);
    // A pie needs one colour for each value, the other kinds one for each series. Too few colours
    // bring up a message and no more: drawing goes on and Next repeats the list.
    const uint64_t needed = kind == 0 ? totalValues : maxRowValues;
    if (colors.Count() < needed && gSDK)
      gSDK->ShowAlert(ThreadleString("NotEnoughColorsForChart"), TXString(), false, TXString(), TXString(), TXString());
  } else {
    // Without colours of its own the chart gets evenly spaced hues that start at red. Four colours
    // have the hues 0, 90, 180 and 270, all with red's saturation of 1 and lightness of 0.5.
    const uint64_t n = kind == 2 ? maxRowValues : kind == 0 ? totalValues : std::min(maxRowValues, rowCount);
    const CRGBColor red(255, 0, 0);
    colors.Add(red);
    double hue = 0, saturation = 0, lightness = 0;
    RGBToHSL(red, hue, saturation, lightness);
    for (uint64_t i = 1; n > 1 && i < n; ++i) {
      hue += 360.0 / double(n);
      // With more than ten colours neighbouring hues come close together, so saturation and
      // lightness also change in a cycle of three: lightness 0.5, then 0.75, then 0.35. Twelve
      // hues lie just 30 degrees apart, yet neighbours still differ in brightness.
      if (n > 10) {
        const uint64_t m = i % 3;
        saturation = m == 0 ? 1.0 : 0.75;
        lightness = m == 0 ? 0.35 : m == 1 ? 0.5 : 0.75;
      }
      colors.Add(HSLToRGB(hue, saturation, lightness));
    }
  }
  seriesNames.assign(data.Series.begin(), data.Series.end());
  if (kind != 0) {
    // Series without a name are called S and their number, counted from 1. One given name and
    // three series result in that name followed by two made-up ones, numbered 2 and 3. A pie is
    // left out because its slices are labelled by category.
    while (seriesNames.size() < maxRowValues) {
      TXString name("S");
      name += Format(double(seriesNames.size() + 1), 1, 1);
      seriesNames.push_back(name);
    }
  }
  const bool is3D = IsChart3D(data);
  // The three axes differ here in their orientation alone; labels, end points and ranges come
  // later, from the factory and from Regenerate.
  for (int o = 0; o < 3; ++o) {
    ChartAxis axis(o, group, is3D, data.showGridlines, data.showAxes, data.LabelTextStyle, axisColor,
                   data.GridLinesLineStyleDashIndex, data.GridLinesLineWeight);
    (o == 0 ? axisX : o == 1 ? axisY : axisZ) = axis;
  }
  axisX.SetGridDepth(data.depth);
}

// Creates the chart object for a record. Pies, Gantt charts, legends and unknown kinds return at
// once. Line and bar charts also get the row categories as labels of the horizontal axis, and it
// is these labels that make ChartAxis::Draw lay out categories there and not a value scale. They
// are added after construction because the base constructor assigns fresh axes.
std::unique_ptr<CNodeChartRegeneration> CreateChartRegeneration(const NodeChartData& record) {
  std::unique_ptr<CNodeChartRegeneration> chart;
  switch (CNodeChartRegeneration::GetChartKind(record)) {
    case 0:
      return std::make_unique<CPieChartRegeneration>(record);
    case 1:
      chart = std::make_unique<CLineChartRegeneration>(record);
      break;
    case 2:
      chart = std::make_unique<CBarChartRegeneration>(record);
      break;
    case 3:
      return std::make_unique<CGanttChartRegeneration>(record);
    case 4:
      return std::make_unique<CLegendRegeneration>(record);
    default:
      return std::make_unique<CNodeChartRegeneration>(record);
  }
  for (const SChartDataRow& row : record.Dataset) chart->axisX.AddLabel(row.category);
  return chart;
}

// The position in the table is the kind number that the constructor, the factory and Regenerate
// compare with, so the order must not change. Letter case is ignored, and an unknown type gives
// -1.
int CNodeChartRegeneration::GetChartKind(const NodeChartData& record) {
  static const char* const kKinds[] = {"Pie", "Line", "Bar", "Gantt", "Legend"};
  for (int i = 0; i < 5; ++i)
    if (record.chartType.EqualNoCase(TXString(kKinds[i]))) return i;
  return -1;
}

// Decided by the stored text and not by chartDimIndex. Changing the module string would change
// which existing records count as 3D.
bool CNodeChartRegeneration::IsChart3D(const NodeChartData& record) {
  return record.chartDim == ThreadleString("VT2");
}

void CNodeChartRegeneration::Add(KDObjectHandle object) const {
  if (object && group) YDObject(object).AddToContainer(group);
}

// The common first half of drawing: it checks the record, draws the title and prepares the axes.
// The derived classes go on when it returns true. When it returns false, a red message at the
// chart's centre has taken the place of the chart and nothing more may be drawn.
bool CNodeChartRegeneration::Regenerate() {
  const bool sizeOk = ChartPositive(data.width) && ChartPositive(data.height);
  bool dataOk = true;
  const int kind = GetChartKind(data);
  // A pie slice stands for one value, so one row with two or more values makes the whole pie
  // unusable. An empty row is accepted here and skipped later.
  if (data.chartType.EqualNoCase(TXString("Pie")))
    for (const SChartDataRow& row : data.Dataset)
      if (row.values.size() > 1) dataOk = false;
  const bool is3D = IsChart3D(data);
  if (!data.Dataset.empty() && sizeOk && dataOk) {
    titleBottoms.clear();
    if (!data.title.IsEmpty() && data.showTitle) {
      YDTextBlockObj text(data.title);
      if (KDObjectHandle h = text.GetHandle()) {
        ApplyStyle(h, data.TitleTextStyle);
        YDPoint2D at;
        GetTitlePosition(at, text, is3D);
        if (is3D && kind != 0) {
          // A 3D line or bar chart stands upright, so its title is placed at the front, at y =
          // origin.y, and tied to the front plane.
          PushChartWorkingPlane(origin.y, 0);
          text.SetTextOrigin(at);
          gSDK->SetPlanarRef(h, GetFrontPlaneRef());
          PopChartWorkingPlane();
        } else if (is3D) {
          // Inside a wrapper a 3D pie gets a second title for the plan. It is positioned as for a
          // flat chart and carries planar reference 0.
          if (insideWrapper) {
            YDTextBlockObj flat(data.title);
            if (KDObjectHandle f = flat.GetHandle()) {
              YDPoint2D flatAt;
              GetTitlePosition(flatAt, flat, false);
              flat.SetTextOrigin(flatAt);
              gSDK->SetPlanarRef(f, 0);
              flat.SetTextJustification(2);
              if (data.TitleTextStyle != -1)
                ApplyStyle(f, data.TitleTextStyle);
              else
                YDObjectAttr(f).SetFillNone();
              Add(f);
            }
          }
          // A 3D pie lies flat and is extruded upwards, so its title goes on the plane at height
          // depth, level with the top of the slices. The plane starts at the centre's y, which
          // fits the centre-relative y that GetTitlePosition returns for 3D.
          PushChartWorkingPlane(data.CenterPt[1], data.depth);
          text.SetTextOrigin(at);
          gSDK->SetPlanarRef(h, gSDK->GetWorkingPlaneRef());
          PopChartWorkingPlane();
        } else {
          text.SetTextOrigin(at);
        }
        // A title below the chart is in the way of the series key; its lower edge is noted so that
        // DrawSeriesKey can go beneath it.
        if (data.positionTitleIndex == 2) titleBottoms.push_back(at.y - GetTextExtent(text, 0));
        text.SetTextJustification(2);
        if (data.TitleTextStyle == -1) YDObjectAttr(h).SetFillNone();
        Add(h);
      }
    }
    if (kind != 0) {
      const bool stacked = data.layout == ThreadleString("BarChL2") && kind == 2;
      axisX.ComputeRange(data.Dataset, stacked);
      // The axes work in two dimensions. Their vertical coordinate is y in a flat chart and z in a
      // 3D one, so from here on start.y of an axis means height above the ground in 3D.
      const double v = data.chartDim == ThreadleString("VT1") ? plotOrigin.y : plotOrigin.z;
      axisX.SetEndPoints(YDPoint2D(plotOrigin.x, v), YDPoint2D(plotOrigin.x + plotWidth, v));
      axisY.SetEndPoints(YDPoint2D(plotOrigin.x, v), YDPoint2D(plotOrigin.x, v + plotHeight));
      axisY.ComputeRange(data.Dataset, stacked);
      if (is3D) {
        axisZ.SetEndPoints(YDPoint2D(plotOrigin.x, plotOrigin.y), YDPoint2D(plotOrigin.x, plotOrigin.y + plotHeight));
        axisZ.ComputeRange(data.Dataset, stacked);
      }
    }
    return true;
  }
  // If several checks fail, the last assignment wins: badly formed data is reported before a bad
  // size, and a bad size before an empty dataset.
  TXString message = ThreadleString("EmptyChartDataset");
  if (!sizeOk) message = ThreadleString("Improper Size");
  if (!dataOk) message = ThreadleString("DataNotFormattedProperly");
  YDTextBlockObj text(message);
  if (KDObjectHandle h = text.GetHandle()) {
    text.SetTextColor(CRGBColor(255, 0, 0));
    text.SetTextOrigin(YDPoint2D(data.CenterPt[0], data.CenterPt[1]));
    text.SetTextVerticalAlignment(3);
    text.SetTextJustification(2);
    Add(h);
  }
  return false;
}

// Puts the title above (0), left (1), below (2) or right (3) of the chart, at a distance counted
// in text heights or widths. For 3D the y result is relative to the working plane, for a flat
// chart it is absolute; x is absolute in both. With text height 200, chart height 3000 and axis
// titles shown, position 0 lies 400 + 1500 = 1900 above the centre.
YDPoint2D& CNodeChartRegeneration::GetTitlePosition(YDPoint2D& out, const YDTextBlockObj& text, bool as3D) {
  out = YDPoint2D(data.CenterPt[0], data.CenterPt[1]);
  const double h = GetTextExtent(text, 0), w = GetTextExtent(text, 1);
  switch (data.positionTitleIndex) {
    case 0: {
      const double b = h * (data.showAxesTitles ? 2 : 1) + data.height * 0.5;
      out.y = as3D ? b : out.y + b;
      break;
    }
    case 1:
    case 3:
      out.x = data.positionTitleIndex == 1 ? out.x - (data.width * 0.5 + w) : out.x + data.width * 0.5 + w;
      if (as3D) out.y = data.height * 0.5;
      break;
    case 2: {
      double b = h * (data.showAxesTitles ? 3.5 : 2);
      // Pie layouts 1 and 3 are half circles that fill just the upper half, so a title below them
      // starts from the centre line and not from the lower edge of the chart.
      if (!(GetChartKind(data) == 0 && (data.layoutIndex == 1 || data.layoutIndex == 3))) b += data.height * 0.5;
      out.y = as3D ? -b : out.y - b;
      break;
    }
    default:
      break;
  }
  return out;
}

// The host gives a text's box corners top-left, top-right, bottom-left,
// bottom-right: the height runs down the left side (corner 0 to 2), the
// width along the bottom (corner 2 to 3). A box the host leaves unset
// measures 0.
double CNodeChartRegeneration::GetTextExtent(const YDTextBlockObj& text, int side) {
  YDFC::Math::HostBox2D box;
  YDFC::Math::HostBoxSetUnset(box);
  text.GetBoxCorners(&box.p0);
  // Measuring between corners, and not by the differences in x and y, gives the same result for a
  // rotated text.
  auto dist = [](const WorldPt& a, const WorldPt& b) { return std::hypot(b.x - a.x, b.y - a.y); };
  if (side == 0) return dist(box.p0, box.p2);
  if (side == 1) return dist(box.p2, box.p3);
  return 0;
}

// Turns the working plane upright by swapping the y and z axes, reads its reference and then sets
// the standard axes. The axes in force before are not kept, so a caller who needs them must save
// them, as the title code does by calling this between push and pop.
int32_t CNodeChartRegeneration::GetFrontPlaneRef() {
  if (!gSDK) return 0;
  WorldPt3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  gSDK->SetWorkingPlaneAxes(x, z, y);
  const int32_t ref = gSDK->GetWorkingPlaneRef();
  gSDK->SetWorkingPlaneAxes(x, y, z);
  return ref;
}

// Moves the working plane to the given y and z, with x at 0, and switches host variable 476 on.
// Each call needs its PopChartWorkingPlane before the next push, because there is a single place
// for the saved plane.
void CNodeChartRegeneration::PushChartWorkingPlane(double y, double z) {
  if (!gSDK) return;
  gSDK->GetWorkingPlane(gSavedPlane);
  // Cleared first, so that a variable the host does not return is put back as 0 and not as the
  // value of an earlier push.
  gSaved476 = 0;
  gSDK->GetHostVariable(476, &gSaved476);
  WorkingPlaneRecord plane;
  plane.matrix.mat[3][0] = 0;
  plane.matrix.mat[3][1] = y;
  plane.matrix.mat[3][2] = z;
  plane.planarRef = gSavedPlane.planarRef;
  gSDK->SetWorkingPlane(plane);
  const uint8_t on = 1;
  gSDK->SetHostVariable(476, &on);
}

void CNodeChartRegeneration::PopChartWorkingPlane() {
  if (!gSDK) return;
  gSDK->SetWorkingPlane(gSavedPlane);
  gSDK->SetHostVariable(476, &gSaved476);
  gSavedPlane = WorkingPlaneRecord();
}

// Gives the hue in degrees from 0 to 360, saturation and lightness from 0 to 1. For 255, 128, 0
// the largest and smallest channels are 1 and 0, so the lightness is 0.5, the saturation 1 and the
// hue about 30.
void CNodeChartRegeneration::RGBToHSL(const CRGBColor& color, double& hue, double& saturation, double& lightness) {
  const double r = color.GetRed() / 255.0, g = color.GetGreen() / 255.0, b = color.GetBlue() / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  lightness = (mx + mn) / 2;
  // Greys have no hue, and black and white would make the saturation's divisor 0; leaving here
  // covers all three.
  if (d == 0) {
    hue = saturation = 0;
    return;
  }
  saturation = d / (1 - std::fabs(2 * lightness - 1));
  if (ChartEqual(mx, r)) {
    hue = (g - b) / d;
    // Reds that lean towards blue come out negative and are moved up one full turn: 255, 0, 128
    // gives about -0.5, then 5.5, which is a hue of about 330.
    if (hue < 0) hue += 6;
    hue *= 60;
  } else if (ChartEqual(mx, g)) {
    hue = 60 * ((b - r) / d + 2);
  } else {
    hue = 60 * ((r - g) / d + 4);
  }
}

// One channel of a colour at t, in turns round the colour circle, between the low level p and the
// high level q. It climbs during the first sixth, stays at q up to a half, falls until two thirds
// and then rests at p. With p = 0 and q = 1, t = 1/12 gives 0.5. The wrap corrects one turn at
// most, enough for hues from 0 to 360 shifted by a third.
double CNodeChartRegeneration::HueToChannel(double t, double p, double q) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (6 * t < 1) return p + (q - p) * 6 * t;
  if (2 * t < 1) return q;
  if (3 * t < 2) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

CRGBColor CNodeChartRegeneration::HSLToRGB(double hue, double saturation, double lightness) {
  const double q = (lightness < 0.5 || ChartEqual(lightness, 0.5)) ? lightness * (1 + saturation)
                                                                    : lightness + saturation - lightness * saturation;
  const double p = 2 * lightness - q, h = hue / 360;
  // Clamped before the conversion, since a result that rounding pushed slightly above 1 could
  // exceed 255 and wrap round to a dark value in 8 bits.
  auto channel = [&](double t) { return uint8_t(std::lround(std::clamp(HueToChannel(t, p, q), 0.0, 1.0) * 255)); };
  return CRGBColor(channel(h + 1.0 / 3), channel(h), channel(h - 1.0 / 3));
}

// Draws the key as one line of coloured dots and series names. The colours come from usedColors,
// which the chart fills while drawing, so this has to be called last. The loop ends with the
// shorter of the two lists.
void CNodeChartRegeneration::DrawSeriesKey() {
  if (seriesNames.empty()) return;
  const bool is3D = IsChart3D(data);
  YDPoint2D p(origin.x, origin.y);
  double m = 0;
  bool first = true;
  for (double b : titleBottoms)
    if (first || (b < m && !ChartEqual(b, m))) m = b, first = false;
  // The line sits 200 below the lowest recorded title, or 1000 below the chart's origin when m is
  // 0, the value it has when no title was recorded.
  p.y = ChartEqual(m, 0) ? p.y - 1000 : m - 200;
  for (size_t i = 0; i < seriesNames.size() && i < usedColors.size(); ++i) {
    const CRGBColor& c = usedColors[i];
    KDObjectHandle swatch = Oval(p.x - 50, p.y + 50, p.x + 50, p.y - 50);
    if (swatch) {
      if (is3D) {
        PushChartWorkingPlane(origin.y, 0);
        OnFrontPlane(swatch);
        PopChartWorkingPlane();
      }
      FillColor(swatch, c);
      YDObjectAttr(swatch).SetLineStyle2();
      PenColor(swatch, c);
      Add(swatch);
    }
    YDTextBlockObj text(seriesNames[i]);
    if (KDObjectHandle h = text.GetHandle()) {
      ApplyStyle(h, -1);
      if (is3D) {
        PushChartWorkingPlane(origin.y, 0);
        OnFrontPlane(h);
        PopChartWorkingPlane();
      }
      YDObjectAttr(h).SetFillNone();
      text.SetTextOrigin(YDPoint2D(p.x + 100, p.y + 50));
      Add(h);
      // The next entry starts after this name: a text 400 wide moves the position by 650, of which
      // 100 lie between the dot's centre and the text.
      p.x += GetTextExtent(text, 1) + 250;
    }
  }
}

// ---------------------------------------------------------------- pie

CPieChartRegeneration::CPieChartRegeneration(const NodeChartData& record) : CNodeChartRegeneration(record) {
  center = YDPoint2D(record.CenterPt[0], record.CenterPt[1]);
  // The circle has to fit both ways: 4000 by 3000 gives a radius of 1500.
  radius = ChartEqual(record.width, record.height) ? record.width * 0.5 : std::min(record.width, record.height) * 0.5;
}

// Chosen by the layout text, not by layoutIndex. With an unknown text the result is -1, and
// Regenerate draws the title without slices.
int CPieChartRegeneration::GetPieLayout() const {
  static const char* const kKeys[] = {"PieChL1", "PieChL2", "PieChL3", "PieChL4"};
  for (int i = 0; i < 4; ++i)
    if (data.layout.EqualNoCase(ThreadleString(kKeys[i]))) return i;
  return -1;
}

// Adds to what sum already holds, so callers must start it at 0. Empty rows contribute nothing.
void CPieChartRegeneration::SumFirstValues(double& sum) const {
  for (const SChartDataRow& row : data.Dataset)
    if (!row.values.empty()) sum += row.values.front();
}

bool CPieChartRegeneration::Regenerate() {
  // Declared before the base call, so the view returns to its old state on the failing path too.
  ChartViewState view;
  const bool ok = CNodeChartRegeneration::Regenerate();
  if (!ok) return false;
  switch (GetPieLayout()) {
    case 0: DrawPie(false); break;
    case 1: DrawPie(true); break;
    case 2: DrawRing(true); break;
    case 3: DrawRing(false); break;
    default: break;
  }
  return ok;
}

namespace {

// The point halfway along a slice's arc, at a radius the caller picks: a share of the pie's radius
// lands inside the slice, more than the radius lands beside it.
YDPoint2D ArcMiddle(const YDPoint2D& center, double radius, double start, double sweep) {
  return YDFC::Math::YDArc2D(center, radius, start, sweep).GetMidPoint();
}

// A slice's outline as a closed polyline, converted in place: the arc's
// curve closed through the centre, so that its area is the slice's.
KDObjectHandle SliceOutline(KDObjectHandle arc, const YDPoint2D& center) {
  KDObjectHandle poly = arc ? gSDK->ConvertToPolyline(arc, false) : nullptr;
  if (!poly) return nullptr;
  YDFC::YDObjects::YDPolygon2DObj outline(poly);
  // An arc that already comes back as a closed outline takes no centre vertex.
  if (!outline.IsClosed()) outline.AddVertex(center);
  gSDK->SetPolyClosed(poly, true);
  return poly;
}

// The 3D body of a slice: its outline, closed and coloured, extruded to the
// chart's depth. A ring's profile is reset before it is extruded, a pie's
// body after.
enum class SliceReset { Body, Profile };
void ExtrudeSlice(KDObjectHandle profile, const CRGBColor& c, double depth, KDObjectHandle group, SliceReset reset) {
  if (!profile) return;
  gSDK->SetPolyClosed(profile, true);
  FillColor(profile, c);
  YDObjectAttr(profile).SetLineStyle2();
  PenColor(profile, c);
  if (reset == SliceReset::Profile) YDObject::ResetObject(profile);
  YDFC::YDObjects::YDExtrudeObj body(profile, 0, depth);
  if (body.GetHandle()) {
    if (reset == SliceReset::Body) body.ResetObject();
    body.AddToContainer(group);
  }
}

}  // namespace

// Writes the category and its percentage at the inner or the outer point. Inside a wrapper it
// makes two texts: one with planar reference 0 for the plan, and one that in a 3D chart is raised
// to the top of the slices.
void CPieChartRegeneration::DrawLabels(const SChartDataRow& row, double fraction, const YDPoint2D& inside,
                                       const YDPoint2D& outside) {
  if (!data.showDataLabels) return;
  TXString label = row.category;
  label += " ";
  label += Format(fraction * 100, 2, 2);
  label += " %";
  const YDPoint2D& at = data.positionLabelsIndex == 0 ? inside : outside;
  auto make = [&](bool onLayer) {
    YDTextBlockObj text(label);
    KDObjectHandle h = text.GetHandle();
    if (!h) return;
    text.SetTextOrigin(at);
    text.SetTextStyle(1);
    text.SetTextJustification(2);
    YDObjectAttr(h).SetFillNone();
    if (onLayer) gSDK->SetPlanarRef(h, 0);
    if (data.DataLabelsTextStyle != -1) ApplyStyle(h, data.DataLabelsTextStyle);
    if (!onLayer && IsChart3D(data)) {
      PushChartWorkingPlane(0, data.depth);
      gSDK->SetPlanarRef(h, gSDK->GetWorkingPlaneRef());
      PopChartWorkingPlane();
    }
    Add(h);
  };
  if (insideWrapper) make(true);
  make(false);
}

// Draws the slices one after another from angle 0, a full circle or the upper half. Values 1, 1
// and 2 are fractions 0.25, 0.25 and 0.5: as a full pie they sweep 90, 90 and 180 degrees and
// start at 0, 90 and 180. A sum that is not positive makes the fractions 0, so no slice is drawn.
void CPieChartRegeneration::DrawPie(bool half) {
  const LineStyleScope styles;
  double sum = 0;
  SumFirstValues(sum);
  colors.SetCursor(0);
  double start = 0;
  for (const SChartDataRow& row : data.Dataset) {
    if (row.values.empty()) continue;
    const double v = row.values.front();
    const double fraction = sum > 0 ? v / sum : 0;
    // Skipped before colors.Next is called, so a zero value uses up no colour and gets no label.
    if (ChartEqual(fraction, 0)) continue;
    const double sweep = fraction * (half ? 180 : 360);
    YDArcObj slice(center, radius);
    KDObjectHandle h = slice.GetHandle();
    if (!h) continue;
    slice.SetArcAngles(start, sweep);
    const CRGBColor c = colors.Next();
    // The fill is cleared first and set to solid by FillColor afterwards; in the opposite order
    // the slice would end up empty.
    YDObjectAttr(h).SetFillNone();
    LineAttributes(styles, h, data.InnerObjectsLineStyleDashIndex, data.InnerObjectsLineWeight);
    FillColor(h, c);
    slice.ResetObject();
    Add(h);
    DrawLabels(row, fraction, ArcMiddle(center, 0.5 * radius, start, sweep),
               ArcMiddle(center, 1.25 * radius, start, sweep));
    if (IsChart3D(data)) {
      // Inside a wrapper the flat slice stays for the plan and a copy becomes
      // the profile; otherwise the slice itself does.
      KDObjectHandle profile = SliceOutline(insideWrapper ? gSDK->DuplicateObject(h) : h, center);
      ExtrudeSlice(profile, c, data.depth, group, SliceReset::Body);
    }
    start += sweep;
  }
}

// Like DrawPie, but each slice loses its inner half of the radius. Fractions are built from
// absolute values, and the angles start at 360, so that the half ring lies in the upper half.
void CPieChartRegeneration::DrawRing(bool full) {
  const LineStyleScope styles;
  double sum = 0;
  SumFirstValues(sum);
  colors.SetCursor(0);
  double start = 360;
  for (const SChartDataRow& row : data.Dataset) {
    if (row.values.empty()) continue;
    const double v = row.values.front();
    const double fraction = std::fabs(sum) > 0 ? std::fabs(v) / std::fabs(sum) : 0;
    if (ChartEqual(fraction, 0)) continue;
    const double sweep = fraction * (full ? 360 : 180);
    YDArcObj outer(center, radius), inner(center, 0.5 * radius);
    if (!outer.GetHandle() || !inner.GetHandle()) continue;
    outer.SetArcAngles(start, sweep);
    inner.SetArcAngles(start, sweep);
    // Labels go in the middle of the band, between 0.5 and 1 times the radius, or just outside the
    // ring.
    const YDPoint2D outside = ArcMiddle(center, 1.0625 * radius, start, sweep);
    const YDPoint2D inside = ArcMiddle(center, 0.75 * radius, start, sweep);
    KDObjectHandle outerPoly = SliceOutline(outer.GetHandle(), center);
    KDObjectHandle innerPoly = SliceOutline(inner.GetHandle(), center);
    KDObjectHandle segment = outerPoly;
    // The call deletes the outer slice and puts the cut piece in segment, so outerPoly must not be
    // used from here on. If the subtraction does not succeed, segment remains the uncut outer
    // slice. The inner slice stays with this method and is deleted next.
    PolygonBooleanOp(3, segment, innerPoly, true);
    if (innerPoly) gSDK->DeleteObject(innerPoly, false);
    if (!segment) {
      // A slice that left no piece still takes its angle, otherwise the following ones would move
      // into its place.
      start += sweep;
      continue;
    }
    gSDK->SetPolyClosed(segment, true);
    const CRGBColor c = colors.Next();
    YDObjectAttr(segment).SetFillNone();
    LineAttributes(styles, segment, data.InnerObjectsLineStyleDashIndex, data.InnerObjectsLineWeight);
    FillColor(segment, c);
    YDObjectAttr(segment).SetLineStyle2();
    PenColor(segment, c);
    YDObject::ResetObject(segment);
    Add(segment);
    DrawLabels(row, fraction, inside, outside);
    if (IsChart3D(data)) {
      // The body's profile is a polyline of the segment (of a copy inside a
      // wrapper, whose plan keeps the flat segment).
      KDObjectHandle source = insideWrapper ? gSDK->DuplicateObject(segment) : segment;
      KDObjectHandle profile = source ? gSDK->ConvertToPolyline(source, false) : nullptr;
      ExtrudeSlice(profile, c, data.depth, group, SliceReset::Profile);
    }
    start += sweep;
  }
}

// Combines two outlines and returns the piece chosen from the result, or null. With replace set
// and the operation done, the first object is deleted and its handle is overwritten by the result,
// which is null when no piece came out. The second object is left to the caller. If a step before
// that fails, both objects stay as they were.
KDObjectHandle PolygonBooleanOp(int operation, KDObjectHandle& first, KDObjectHandle second, bool replace) {
  if (!first || !second) return nullptr;
  void* out = nullptr;
  IHostCurveSupport* converter = nullptr;
  IPolygonSubtraction* operations = nullptr;
  if (JD_YDQueryInterface(IID_IHostCurveSupport, &out) == 0 && out) converter = static_cast<IHostCurveSupport*>(out);
  out = nullptr;
  if (JD_YDQueryInterface(IID_IPolygonSubtraction, &out) == 0 && out)
    operations = static_cast<IPolygonSubtraction*>(out);
  auto definition = []() -> IPolygonDefinition* {
    void* p = nullptr;
    return JD_YDQueryInterface(IID_IPolygonDefinition, &p) == 0 ? static_cast<IPolygonDefinition*>(p) : nullptr;
  };
  IPolygonDefinition* a = definition();
  IPolygonDefinition* b = definition();
  IPolygonCollection* pieces = nullptr;
  out = nullptr;
  if (JD_YDQueryInterface(IID_IPolygonCollection, &out) == 0 && out) pieces = static_cast<IPolygonCollection*>(out);
  KDObjectHandle result = nullptr;
  bool produced = false;
  // Works just when the host has given every interface and both objects could be converted;
  // otherwise control falls through to the releases at the end.
  if (converter && operations && a && b && pieces && converter->ObjectToPolygon(first, a) &&
      converter->ObjectToPolygon(second, b)) {
    // 1 the union, 2 the intersection, 3 the first less the second.
    const int32_t answer = operation == 1   ? operations->Unite(a, b, pieces)
                           : operation == 2 ? operations->Intersect(a, b, pieces)
                           : operation == 3 ? operations->Subtract(a, b, pieces)
                                            : -1;
    if (answer == 0) {
      produced = true;
      // The piece of the largest positive signed area (the first of equal
      // ones); the first piece when none is positive.
      IPolygonDefinition* best = nullptr;
      double bestArea = 0;
      bool bestPositive = false;
      for (uint32_t i = 0; i < pieces->GetCount(); ++i) {
        IPolygonDefinition* piece = pieces->GetPolygon(i);
        if (!piece) continue;
        uint32_t n = 0;
        piece->GetVertexCount(&n);
        // The area is taken from the vertices alone, so curved edges count as their straight
        // connections. That is enough to compare the pieces.
        YDFC::Math::YDPolygon2D poly;
        for (uint32_t k = 0; k < n; ++k) {
          WorldPt p{};
          piece->GetVertex(k, &p);
          poly.AddVertex(p.x, p.y);
        }
        const double area = poly.GetSignedArea();
        // The first piece is taken whatever its area, then a positive one beats a non-positive one
        // and a larger positive one beats a smaller. Areas -5, 3 and 8 end with 8; areas -5 and -9
        // stay with -5. The loser is released at once, the winner after its conversion.
        const bool better = !best || (area > 0 && (!bestPositive || (area > bestArea && !ChartEqual(area, bestArea))));
        if (better) {
          if (best) best->Release();
          best = piece;
          bestArea = area;
          bestPositive = area > 0;
        } else {
          piece->Release();
        }
      }
      if (best) {
        result = converter->PolygonToObject(best);
        best->Release();
      }
    }
  }
  if (produced && replace) {
    JD_DeleteObject(gHostCallBack, first, false);
    first = result;
  }
  if (pieces) pieces->Release();
  if (a) a->Release();
  if (b) b->Release();
  if (operations) operations->Release();
  if (converter) converter->Release();
  return result;
}

// ---------------------------------------------------------------- line

CLineChartRegeneration::CLineChartRegeneration(const NodeChartData& record) : CNodeChartRegeneration(record) {}

namespace {

void GridStyle(const LineStyleScope& styles, KDObjectHandle h, const NodeChartData& data, const CRGBColor& color) {
  YDObjectAttr(h).SetFillNone();
  LineAttributes(styles, h, data.GridLinesLineStyleDashIndex, data.GridLinesLineWeight);
  PenColor(h, color);
}

}  // namespace

// Draws the axes, in 3D the grid on the side and the back, and then one line for each series with
// markers and labels. The key comes last because it needs the colours used.
bool CLineChartRegeneration::Regenerate() {
  const LineStyleScope styles;
  ChartViewState view;
  if (!CNodeChartRegeneration::Regenerate()) return false;
  usedColors.clear();
  colors.SetCursor(0);
  const bool is3D = IsChart3D(data);
  if (!data.Dataset.empty()) {
    if (is3D) PushChartWorkingPlane(origin.y, 0);
    axisX.SetGridOrigin(origin.x, origin.y);
    axisX.SetShowLabels(data.showAxes);
    axisX.SetTitle(data.axisNameX);
    axisX.SetShowTitle(data.showAxesTitles);
    axisX.Draw();
    // Needs the length that axisX.Draw has just computed; drawn first, the vertical axis would
    // make its value lines without it.
    axisY.SetGridLength(axisX.length);
    axisY.SetShowLabels(data.showAxes);
    axisY.SetTitle(data.axisNameY);
    axisY.SetShowTitle(data.showAxesTitles);
    axisY.Draw();
    if (is3D) PopChartWorkingPlane();
  }
  const double x0 = axisX.start.x, base = axisX.start.y;
  // The final 1 keeps the divisor above zero.
  const double slot = axisX.length / double(std::max<uint64_t>(std::max(rowCount, maxRowValues), 1));
  const double half = slot * 0.5;
  const std::vector<YDPoint2D>& grid = axisY.gridPoints;
  if (is3D && data.showGridlines) {
    // The grid list holds pairs of a start and an end point. The start of each pair gives the
    // height at which a line runs back along the side of the chart; its y is passed as z.
    for (size_t k = 0; k + 1 < grid.size(); k += 2) {
      const YDPoint2D& a = grid[k];
      KDObjectHandle h = Polygon3D({YDPoint3D(a.x, origin.y, a.y), YDPoint3D(a.x, origin.y + data.depth, a.y)});
      if (!h) continue;
      GridStyle(styles, h, data, axisColor);
      Add(h);
    }
  }
  // The value lines belong on the back, so the plane is moved by the full depth before they are
  // tied to it.
  PushChartWorkingPlane(origin.y + data.depth, 0);
  if (is3D && data.showGridlines) {
    for (size_t k = 0; k + 1 < grid.size(); k += 2) {
      YDLine2DObj line(grid[k], grid[k + 1]);
      KDObjectHandle h = line.GetHandle();
      if (!h) continue;
      GridStyle(styles, h, data, axisColor);
      OnFrontPlane(h);
      Add(h);
    }
  }
  PopChartWorkingPlane();
  // Spreads the series over the depth so that the last one stands half a step in front of the
  // back. Depth 10000 with three series gives a step of 4000: lines at 0, 4000 and 8000, and grid
  // lines half a step behind them, the last at 10000. Without values the step is negative, but
  // then the loop does not run.
  const double depthStep = data.depth / (double(maxRowValues) - 0.5);
  double m = origin.y;
  // Rows are categories and their values are the series, so this walks the data by column: pass i
  // takes the value at position i from each row.
  for (uint64_t i = 0; i < maxRowValues; ++i) {
    double x = x0;
    std::vector<YDPoint3D> points3;
    std::vector<YDPoint2D> points2;
    for (const SChartDataRow& row : data.Dataset) {
      if (i < row.values.size()) {
        const double v = row.values[i];
        if (is3D) {
          if (data.showGridlines && !grid.empty()) {
            const double e = m + depthStep * 0.5, g = grid.front().x;
            for (const auto& line : {std::vector<YDPoint3D>{YDPoint3D(g, e, base), YDPoint3D(g, e, base + axisY.length)},
                                     std::vector<YDPoint3D>{YDPoint3D(g, e, base), YDPoint3D(g + axisX.length, e, base)}}) {
              if (KDObjectHandle h = Polygon3D(line)) {
                GridStyle(styles, h, data, axisColor);
                Add(h);
              }
            }
          }
          // Height of a value above the axis line: with min 0 and scale 20 the value 50 lies 1000
          // above base.
          const double y = (v - axisY.min) * axisY.scale + base;
          const YDPoint2D P(x + half, y);
          // Marker and label belong to the depth of their own series, so the plane moves to m for
          // each point.
          PushChartWorkingPlane(m, 0);
          if (KDObjectHandle marker = Oval(P.x - 50, P.y + 50, P.x + 50, P.y - 50)) {
            OnFrontPlane(marker);
            Add(marker);
          }
          points3.push_back(YDPoint3D(P.x, m, y));
          if (data.showDataLabels) {
            YDTextBlockObj text(Format(v, 2, 2));
            if (KDObjectHandle h = text.GetHandle()) {
              if (data.DataLabelsTextStyle != -1) ApplyStyle(h, data.DataLabelsTextStyle);
              if (data.positionLabelsIndex == 0)
                text.SetTextOrigin(YDPoint2D(P.x, y + GetTextExtent(text, 0)));
              else if (data.positionLabelsIndex == 1)
                text.SetTextOrigin(P);
              text.SetTextJustification(2);
              YDObjectAttr(h).SetFillNone();
              OnFrontPlane(h);
              Add(h);
            }
          }
          PopChartWorkingPlane();
        } else {
          const double y = base + (v - axisY.min) * axisY.scale;
          const YDPoint2D P(x + half, y);
          YDArcObj marker(P, 100);
          if (KDObjectHandle h = marker.GetHandle()) {
            marker.SetArcAngles(0, 360);
            Add(h);
          }
          points2.push_back(P);
          if (data.showDataLabels) {
            YDTextBlockObj text(Format(v, 2, 2));
            if (KDObjectHandle h = text.GetHandle()) {
              if (data.positionLabelsIndex == 0)
                text.SetTextOrigin(YDPoint2D(P.x, y + 2 * GetTextExtent(text, 0)));
              else if (data.positionLabelsIndex == 1)
                text.SetTextOrigin(YDPoint2D(P.x, y - 50));
              if (data.DataLabelsTextStyle != -1) ApplyStyle(h, data.DataLabelsTextStyle);
              YDObjectAttr(h).SetFillNone();
              text.SetTextJustification(2);
              Add(h);
            }
          }
        }
      }
      // Moves on even when the row has no value for this series, so later points stay with their
      // categories; the line then joins its neighbours across the gap.
      x += slot;
    }
    m += depthStep;
    // One colour for each series, saved in the same order as the series names, as DrawSeriesKey
    // pairs the two by position.
    const CRGBColor c = colors.Next();
    KDObjectHandle series = nullptr;
    if (is3D) {
      series = Polygon3D(points3);
    } else if (!points2.empty()) {
      YDFC::YDObjects::YDPolygon2DObj poly;
      for (const YDPoint2D& p : points2) poly.AddCornerVertex(p);
      poly.SetAllVerticesVisible(true);
      // Left open, so that the last point is not joined to the first.
      poly.SetClosed(false);
      series = poly.GetHandle();
    }
    if (series) {
      PenColor(series, c);
      YDObjectAttr(series).SetFillNone();
      YDObjectAttr(series).SetPenPattern(25);
      LineAttributes(styles, series, data.InnerObjectsLineStyleDashIndex, data.InnerObjectsLineWeight);
      if (is3D) YDObject::ResetObject(series);
      Add(series);
    }
    usedColors.push_back(c);
  }
  DrawSeriesKey();
  return true;
}

// ---------------------------------------------------------------- bar

CBarChartRegeneration::CBarChartRegeneration(const NodeChartData& record) : CNodeChartRegeneration(record) {}

// Returns 1 for stacked bars; any other layout text counts as clustered.
int CBarChartRegeneration::GetBarLayout() const { return data.layout.EqualNoCase(ThreadleString("BarChL2")) ? 1 : 0; }

// How far a label's origin has to move from the end of its bar so that the text stands above it
// (position 0) or below it. This depends on which part of the text the origin marks: with text
// height 200, alignment 3 gives 100 or -100, alignment 1 gives 200 or 0, and alignment 5 gives 0
// or -200.
double CBarChartRegeneration::GetLabelOffset(const YDTextBlockObj& text, int16_t position) {
  const double h = GetTextExtent(text, 0);
  YDFC::Math::HostBox2D box;
  YDFC::Math::HostBoxSetUnset(box);
  text.GetBoxCorners(&box.p0);
  // The lower edge: the mean of the two bottom corners. A text whose box the
  // host leaves unset has no lower edge to measure: its corners are the
  // "not set" value, which would throw the label far off the chart, so the
  // offset from the edge is taken as 0 there.
  const double a = HostBoxIsUnset(box) ? 0 : text.GetTextOrigin().y - (box.p2.y + box.p3.y) / 2;
  int16_t alignment = 0;
  gSDK->GetTextVerticalAlignment(text.GetHandle(), alignment);
  const bool above = position == 0;
  switch (alignment) {
    case 1: return above ? h : 0;
    case 2: return above ? a : -(h - a);
    case 3: return above ? h / 2 : -h / 2;
    case 4: return above ? a : -a;
    case 5: return above ? 0 : -h;
    default: return 0;
  }
}

// Draws the axes, then the bars row by row, and the key last. Bars start at the height of the
// value 0, which lies above the axis line when there are negative values.
bool CBarChartRegeneration::Regenerate() {
  const LineStyleScope styles;
  ChartViewState view;
  const double w = data.width;
  if (!CNodeChartRegeneration::Regenerate()) return false;
  colors.SetCursor(0);
  usedColors.clear();
  const bool is3D = IsChart3D(data);
  if (!data.Dataset.empty()) {
    if (is3D) PushChartWorkingPlane(origin.y, 0);
    // Must come before axisX.Draw, which uses these counts to place labels under clusters of
    // different width.
    for (const SChartDataRow& row : data.Dataset) axisX.AddRowValueCount(row.values.size());
    axisX.SetGridOrigin(origin.x, origin.y);
    axisX.SetShowLabels(data.showAxes);
    axisX.SetTitle(data.axisNameX);
    axisX.SetShowTitle(data.showAxesTitles);
    axisX.SetLowLabels(data.positionLabelsIndex == 1 && data.showAxesTitles && data.layoutIndex == 1);
    axisX.SetChartTypeAndLayout(data.chartType, data.layout);
    axisX.Draw();
    if (data.showAxesTitles) titleBottoms.push_back(axisX.titleBottom);
    axisX.SetLowLabels(false);
    axisY.SetGridLength(axisX.length);
    axisY.SetShowLabels(data.showAxes);
    axisY.SetTitle(data.axisNameY);
    axisY.SetShowTitle(data.showAxesTitles);
    axisY.Draw();
    if (is3D) PopChartWorkingPlane();
  }
  YDPoint2D p = axisX.start;
  // With min -44 and scale 10 the value 0 lies 440 above the axis line.
  const double zeroLine = axisY.min < 0 ? axisX.start.y - axisY.min * axisY.scale : axisX.start.y;
  p.y = zeroLine;
  rowCount = data.Dataset.size();
  const bool stacked = GetBarLayout() == 1;
  const double barGap = w / 1000, categoryGap = w / 100;
  // The number of bar widths that share the axis: one for each row when stacked, one for each
  // value when clustered. With chart width 4000, axis length 3704 and two rows of three values,
  // the gaps take 6 * 4 + 2 * 40 = 104, so a bar is 3600 / 6 = 600 wide, or 3600 / 2 = 1800 when
  // stacked.
  const double across = stacked ? double(rowCount) : double(axisX.totalValues);
  const double barWidth =
      across > 0 ? (axisX.length - barGap * double(axisX.totalValues) - categoryGap * double(rowCount)) / across : 0;
  const std::vector<YDPoint2D>& grid = axisY.gridPoints;
  if (is3D && data.showGridlines) {
    PushChartWorkingPlane(origin.y + data.depth, 0);
    for (size_t k = 0; k + 1 < grid.size(); k += 2) {
      YDLine2DObj line(grid[k], grid[k + 1]);
      if (KDObjectHandle h = line.GetHandle()) {
        GridStyle(styles, h, data, axisColor);
        OnFrontPlane(h);
        Add(h);
      }
    }
    PopChartWorkingPlane();
    for (size_t k = 0; k + 1 < grid.size(); k += 2) {
      const YDPoint2D& a = grid[k];
      if (KDObjectHandle h = Polygon3D({YDPoint3D(a.x, origin.y, a.y), YDPoint3D(a.x, origin.y + data.depth, a.y)})) {
        GridStyle(styles, h, data, axisColor);
        Add(h);
      }
    }
  }
  // Positive and negative values run separately, both from the zero line. In a stack of 30, -20
  // and 50 at scale 10, the first bar goes up to 300, the second down to -200, and the third
  // continues from 300 to 800.
  YDPoint2D posRun = p, negRun = p;
  for (const SChartDataRow& row : data.Dataset) {
    // Begins again with the first colour, so that a series has the same colour in each category.
    colors.SetCursor(0);
    struct Held {
      TXString text;
      YDPoint2D at;
    };
    std::vector<Held> held;
    for (double v : row.values) {
      YDPoint2D& run = v < 0 ? negRun : posRun;
      p = run;
      // The signed height of the bar. With negative values it is measured from the zero line, so
      // -40 at scale 10 gives -400 and the bar hangs down. Otherwise min is 0 and both forms
      // agree.
      const double M = axisY.min < 0 ? v * axisY.scale : (v - axisY.min) * axisY.scale;
      const CRGBColor c = colors.Next();
      usedColors.push_back(c);
      if (is3D) {
        // The base of the bar on the ground, as deep as it is wide; the extrusion then runs from
        // the bar's start height by its signed height.
        YDFC::Math::YDPolygon2D square;
        square.AddVertex(p.x, origin.y);
        square.AddVertex(p.x, origin.y + barWidth);
        square.AddVertex(p.x + barWidth, origin.y + barWidth);
        square.AddVertex(p.x + barWidth, origin.y);
        square.SetClosed(true);
        YDFC::YDObjects::YDExtrudeObj body(square, p.y, M);
        if (KDObjectHandle h = body.GetHandle()) {
          FillColor(h, c);
          YDObjectAttr(h).SetPenForeColor(c);
          Add(h);
        }
        if (data.showDataLabels && !ChartEqual(v, 0)) {
          PushChartWorkingPlane(origin.y, 0);
          YDTextBlockObj text(Format(v, 2, 2));
          if (KDObjectHandle h = text.GetHandle()) {
            if (data.DataLabelsTextStyle != -1) ApplyStyle(h, data.DataLabelsTextStyle);
            text.SetTextOrigin(YDPoint2D(p.x + barWidth * 0.5, p.y + M + GetLabelOffset(text, data.positionLabelsIndex)));
            YDObjectAttr(h).SetFillNone();
            text.SetTextJustification(2);
            if (v <= 0) text.SetTextVerticalAlignment(5);
            OnFrontPlane(h);
            Add(h);
          }
          PopChartWorkingPlane();
        }
      } else {
        YDFC::YDObjects::YDPolygon2DObj bar;
        bar.AddCornerVertex(p.x, p.y);
        bar.AddCornerVertex(p.x, p.y + M);
        bar.AddCornerVertex(p.x + barWidth, p.y + M);
        bar.AddCornerVertex(p.x + barWidth, p.y);
        bar.SetClosed(true);
        if (KDObjectHandle h = bar.GetHandle()) {
          YDObjectAttr(h).SetFillNone();
          LineAttributes(styles, h, data.InnerObjectsLineStyleDashIndex, data.InnerObjectsLineWeight);
          FillColor(h, c);
          Add(h);
        }
        // Kept back until the bars of the row exist, so that the labels join the group after them.
        if (data.showDataLabels && !ChartEqual(v, 0)) held.push_back({Format(v, 2, 2), YDPoint2D(p.x + barWidth * 0.5, p.y + M)});
      }
      if (stacked)
        p.y += M;
      else
        p.x += barWidth + barGap;
      run = p;
      // In the clustered layout the two signs share the row's slots in turn.
      if (!stacked) (v < 0 ? posRun : negRun).x = p.x;
    }
    for (const Held& label : held) {
      YDTextBlockObj text(label.text);
      KDObjectHandle h = text.GetHandle();
      if (!h) continue;
      ApplyStyle(h, data.DataLabelsTextStyle);
      YDPoint2D at = label.at;
      at.y += GetLabelOffset(text, data.positionLabelsIndex);
      text.SetTextOrigin(at);
      if (data.DataLabelsTextStyle == -1) YDObjectAttr(h).SetFillNone();
      text.SetTextJustification(2);
      ApplyStyle(h, data.DataLabelsTextStyle);
      Add(h);
    }
    // Moves to the next category. Clustered bars have already advanced x, so just the category gap
    // is added: with bars of 600 and gaps of 4 and 40, three bars starting at 100 lead to 1952.
    // Stacked bars have moved in height alone, so the bar width is added as well. Both runs then
    // return to the zero line.
    p = stacked ? posRun : YDPoint2D(std::max(posRun.x, negRun.x), p.y);
    p.x += categoryGap;
    if (stacked) {
      p.x += barWidth;
      p.y = zeroLine;
    }
    if (!stacked) p.y = zeroLine;
    posRun = negRun = p;
  }
  DrawSeriesKey();
  return true;
}

// ---------------------------------------------------------------- legend

CLegendRegeneration::CLegendRegeneration(const NodeChartData& record) : CNodeChartRegeneration(record) {
  // One entry for each series name, coloured in the order of the chart's colours; the base
  // constructor has left the colour cursor at the start.
  const bool is3D = IsChart3D(record);
  for (const TXString& name : record.Series) {
    LegendEntry entry;
    entry.color = colors.Next();
    entry.name = name;
    entry.group = group;
    entry.is3D = is3D;
    entry.textStyle = record.LabelTextStyle;
    entries.push_back(entry);
  }
  startPoint = YDPoint2D(record.CenterPt[0], record.CenterPt[1]);
}

// Does not call the base version, so a legend needs neither size nor data rows and has no title.
// Entries are drawn from the last to the first, upwards from the start point, so the first name
// ends up on top: with three lines of 200 they lie at 400, 200 and 0.
bool CLegendRegeneration::Regenerate() {
  YDPoint2D p = startPoint;
  for (size_t i = entries.size(); i-- > 0;) {
    entries[i].point = p;
    p.y += entries[i].Draw();
  }
  return true;
}

// Draws one coloured square with its name and returns the height it took, by which the caller
// moves up. A temporary letter in the entry's style gives the line height; it is deleted again at
// once. With height 200 the square measures 150 and the name starts 250 to the right. Without a
// name the height of the letter is returned.
double LegendEntry::Draw() {
  YDTextBlockObj measure(TXString("W"));
  double h = 0, last = 0;
  if (KDObjectHandle m = measure.GetHandle()) {
    if (textStyle != -1) ApplyStyle(m, textStyle);
    h = Height(measure);
    gSDK->DeleteObject(m, false);
  }
  last = h;
  const double s = 0.75 * h;
  YDFC::YDObjects::YDPolygon2DObj swatch;
  swatch.AddArcVertex(YDPoint2D(point.x, point.y), 1, true);
  swatch.AddArcVertex(YDPoint2D(point.x, point.y + s), 1, true);
  swatch.AddArcVertex(YDPoint2D(point.x + s, point.y + s), 1, true);
  swatch.AddArcVertex(YDPoint2D(point.x + s, point.y), 1, true);
  if (KDObjectHandle sw = swatch.GetHandle()) {
    // The swatch keeps the document's fill pattern and shows the entry's
    // colour in both fill colours.
    YDObjectAttr attr(sw);
    attr.SetFillForeColor(color);
    attr.SetFillBackColor(color);
    if (is3D) {
      CNodeChartRegeneration::PushChartWorkingPlane(point.y, 0);
      OnFrontPlane(sw);
      CNodeChartRegeneration::PopChartWorkingPlane();
    }
    swatch.AddToContainer(group);
  }
  if (!name.IsEmpty()) {
    YDTextBlockObj text(name, YDPoint2D(point.x + 1.25 * h, point.y));
    if (KDObjectHandle t = text.GetHandle()) {
      gSDK->SetFillPattern(t, 0);
      if (textStyle != -1) ApplyStyle(t, textStyle);
      text.SetTextVerticalAlignment(5);
      if (is3D) {
        CNodeChartRegeneration::PushChartWorkingPlane(point.y, 0);
        OnFrontPlane(t);
        CNodeChartRegeneration::PopChartWorkingPlane();
      }
      text.AddToContainer(group);
      last = Height(text);
    }
  }
  return last;
}

}  // namespace Threadle::Controller
