// The chart configuration record as JSON: one element in the array "data",
// its members in a fixed order. Readers are lenient: a member that is
// missing or of another kind takes its default; an integer is cut toward
// zero and kept in its member's width as the low bits of the whole number.
#include <cmath>
#include <string>

#include "TXResourceString.h"
#include "threadle/controller/NodeParam.h"
#include "threadle/data/JsonText.h"
#include "threadle/data/ModuleStrings.h"

namespace Threadle::Controller {

namespace {

// The number cut toward zero; one past 64 bits (or none) reads as 0.
int64_t WholeOf(const Json& e, const char* key) {
  const double v = JsonNumberMember(e, key);
  return v > -9.2e18 && v < 9.2e18 ? int64_t(v) : 0;
}

int32_t Int32Of(const Json& e, const char* key) { return int32_t(uint32_t(uint64_t(WholeOf(e, key)))); }
int16_t Int16Of(const Json& e, const char* key) { return int16_t(uint16_t(uint64_t(WholeOf(e, key)))); }

TXString StringOf(const Json& e, const char* key) {
  const auto it = e.find(key);
  return it != e.end() && it->is_string() ? JsonString(*it) : TXString();
}

bool BoolOf(const Json& e, const char* key) {
  const auto it = e.find(key);
  return it == e.end() || !it->is_boolean() || it->get<bool>();
}

// A colour component as stored: the host's 16-bit value; its low byte is
// the 8-bit component.
uint8_t ComponentOf(const Json& e, const char* key) {
  return uint8_t(uint64_t(WholeOf(e, key)) & 0xFF);
}

// A JSON number cannot be NaN or infinite: written as the stream gives it,
// such a value makes the whole text invalid JSON, so that the next read of
// the record fails and every member falls back to its default. It is
// written as 0 instead, what the reader makes of a number it cannot read;
// a data row keeps its other values in their places.
Json NumberJson(double v) { return std::isfinite(v) ? Json(v) : Json(0.0); }

TXString SerieKey(uint64_t index) {
  TXString key("Serie ");
  key << index;
  return key;
}

void ReadFull(const Json& e, NodeChartData& r) {
  r.nodeID = Int32Of(e, "nodeID");
  r.title = StringOf(e, "title");
  r.layout = StringOf(e, "layout");
  r.layoutIndex = Int16Of(e, "layoutIndex");
  r.chartDimIndex = Int16Of(e, "chartDimIndex");
  r.chartDim = StringOf(e, "chartDim");
  if (r.chartType.IsEmpty()) r.chartType = StringOf(e, "chartType");
  r.TitleTextStyle = Int32Of(e, "TitleTextStyle");
  r.DataLabelsTextStyle = Int32Of(e, "DataLabelsTextStyle");
  r.TitleTextStyleIndex = Int16Of(e, "TitleTextStyleIndex");
  r.TitleTextStyleName = StringOf(e, "TitleTextStyleName");
  r.DataLabelsTextStyleName = StringOf(e, "DataLabelsTextStyleName");
  r.DataLabelsTextStyleIndex = Int16Of(e, "DataLabelsTextStyleIndex");
  r.positionTitleIndex = Int16Of(e, "positionTitleIndex");
  r.positionLabelsIndex = Int16Of(e, "positionLabelsIndex");
  r.axisNameX = StringOf(e, "axisNameX");
  r.axisNameY = StringOf(e, "axisNameY");
  r.InnerObjectsLineStyle = Int32Of(e, "InnerObjectsLineStyle");
  r.InnerObjectsLineWeight = Int16Of(e, "InnerObjectsLineWeight");
  r.InnerObjectsLineStyleDashIndex = Int32Of(e, "InnerObjectsLineStyleDashIndex");
  r.GridLinesLineStyle = Int32Of(e, "GridLinesLineStyle");
  r.GridLinesLineWeight = Int16Of(e, "GridLinesLineWeight");
  r.GridLinesLineStyleDashIndex = Int32Of(e, "GridLinesLineStyleDashIndex");
  r.showGridlines = BoolOf(e, "showGridlines");
  r.showTitle = BoolOf(e, "showTitle");
  r.showAxesTitles = BoolOf(e, "showAxesTitles");
  r.showAxes = BoolOf(e, "showAxes");
  r.showDataLabels = BoolOf(e, "showDataLabels");
  r.depth = JsonNumberMember(e, "depth");
  if (r.depth <= 1e-13) r.depth = 10000;
}

void ReadDataPart(const Json& e, NodeChartData& r) {
  r.nodeID = Int32Of(e, "nodeID");
  r.height = JsonNumberMember(e, "height");
  r.width = JsonNumberMember(e, "width");
  r.marginTop = JsonNumberMember(e, "marginTop");
  r.marginBottom = JsonNumberMember(e, "marginBottom");
  r.marginLeft = JsonNumberMember(e, "marginLeft");
  r.marginRight = JsonNumberMember(e, "marginRight");
  const auto center = e.find("CenterPt");
  const Json none = Json::object();
  const Json& c = center != e.end() && center->is_object() ? *center : none;
  r.CenterPt[0] = JsonNumberMember(c, "x");
  r.CenterPt[1] = JsonNumberMember(c, "y");
  r.CenterPt[2] = JsonNumberMember(c, "z");
  auto array = [&e](const char* key) -> const Json* {
    const auto it = e.find(key);
    return it != e.end() && it->is_array() ? &*it : nullptr;
  };
  if (const Json* colors = array("Colors"))
    for (const Json& color : *colors)
      r.Colors.emplace_back(ComponentOf(color, "R"), ComponentOf(color, "G"), ComponentOf(color, "B"));
  if (const Json* series = array("Series")) {
    uint64_t i = 0;
    for (const Json& serie : *series) {
      const std::string key = SerieKey(i++).GetStdString();
      r.Series.Append(serie.is_object() ? StringOf(serie, key.c_str()) : TXString());
    }
  }
  if (const Json* rows = array("Dataset")) {
    for (const Json& row : *rows) {
      SChartDataRow data;
      if (row.is_object()) {
        data.category = StringOf(row, "category");
        const auto values = row.find("values");
        if (values != row.end() && values->is_array())
          for (const Json& v : *values)
            if (v.is_number()) data.values.push_back(v.get<double>());
      }
      r.Dataset.push_back(std::move(data));
    }
  }
}

}  // namespace

bool ParseChartData(const TXString& text, NodeChartData& record, bool full) {
  Json root;
  if (!ReadJsonText(text, root) || !root.is_object()) return false;
  const auto data = root.find("data");
  if (data != root.end() && data->is_array())
    for (const Json& element : *data) {
      // An element of another kind reads as an object without members.
      const Json none = Json::object();
      const Json& e = element.is_object() ? element : none;
      if (full)
        ReadFull(e, record);
      else
        ReadDataPart(e, record);
    }
  return true;
}

bool CNodeParam::ReadChartData(NodeChartData& record, bool full) {
  if (ParseChartData(GetParamFormattedValue(TXString("NodeChartData")), record, full)) return true;
  record.nodeID = GetNodeID();
  if (record.chartType.IsEmpty()) {
    record.chartType = GetParamString(TXString("NodeType"));
    const int64_t p = record.chartType.Find(TXString("Chart"), 0, true);
    // The kind is what precedes "Chart", without the blanks between. Cutting
    // one character more, as for "Pie Chart", would take the kind's last
    // letter from a type written without a blank ("PieChart" is no "Pi"
    // chart) and leave a blank on one written with two.
    if (p > 0) record.chartType = record.chartType.Left(size_t(p)).TrimRight();
  }
  const std::string type = record.chartType.GetStdString();
  record.title = type == "Pie"    ? ThreadleString("PieChartTitle")
                 : type == "Line" ? ThreadleString("LineChartTitle")
                 : type == "Bar"  ? ThreadleString("BarChartTitle")
                                  : TXString();
  if (record.chartType.EqualNoCase(TXString("Pie")))
    record.layout = ThreadleString("PieChL1");
  else if (record.chartType.EqualNoCase(TXString("Bar")))
    record.layout = ThreadleString("BarChL1");
  else if (record.chartType.EqualNoCase(TXString("Line")))
    record.layout = ThreadleString("LineChL1");
  record.layoutIndex = record.chartDimIndex = 0;
  record.chartDim = ThreadleString("VT1");
  record.TitleTextStyleIndex = record.DataLabelsTextStyleIndex = 0;
  record.TitleTextStyleName = record.DataLabelsTextStyleName = TXIndexedResourceString(1296, 78, 2).GetText();
  record.positionTitleIndex = record.positionLabelsIndex = 0;
  record.axisNameX = record.axisNameY = TXString();
  record.InnerObjectsLineStyle = record.GridLinesLineStyle = -2;
  record.InnerObjectsLineWeight = record.GridLinesLineWeight = 7;
  record.InnerObjectsLineStyleDashIndex = record.GridLinesLineStyleDashIndex = 2;
  record.showGridlines = record.showTitle = record.showAxesTitles = record.showAxes = record.showDataLabels = true;
  record.depth = 10000;
  return false;
}

TXString CNodeParam::WriteChartData(const NodeChartData& record, bool full) {
  return ChartDataText(record, GetNodeID(), full);
}

TXString ChartDataText(const NodeChartData& r, int32_t nodeID, bool full) {
  Json e = Json::object();
  if (full) {
    e["nodeID"] = nodeID;
    e["chartType"] = JsonOf(r.chartType);
    e["chartDim"] = JsonOf(r.chartDim);
    e["chartDimIndex"] = r.chartDimIndex;
    e["title"] = JsonOf(r.title);
    e["layout"] = JsonOf(r.layout);
    e["layoutIndex"] = r.layoutIndex;
    e["TitleTextStyle"] = r.TitleTextStyle;
    e["DataLabelsTextStyle"] = r.DataLabelsTextStyle;
    e["TitleTextStyleIndex"] = r.TitleTextStyleIndex;
    e["TitleTextStyleName"] = JsonOf(r.TitleTextStyleName);
    e["DataLabelsTextStyleName"] = JsonOf(r.DataLabelsTextStyleName);
    e["DataLabelsTextStyleIndex"] = r.DataLabelsTextStyleIndex;
    e["positionTitleIndex"] = r.positionTitleIndex;
    e["positionLabelsIndex"] = r.positionLabelsIndex;
    e["depth"] = NumberJson(r.depth);
    e["InnerObjectsLineStyle"] = r.InnerObjectsLineStyle;
    e["InnerObjectsLineWeight"] = r.InnerObjectsLineWeight;
    e["InnerObjectsLineStyleDashIndex"] = r.InnerObjectsLineStyleDashIndex;
    e["GridLinesLineStyle"] = r.GridLinesLineStyle;
    e["GridLinesLineWeight"] = r.GridLinesLineWeight;
    e["GridLinesLineStyleDashIndex"] = r.GridLinesLineStyleDashIndex;
    e["showGridlines"] = r.showGridlines;
    e["showTitle"] = r.showTitle;
    e["showAxesTitles"] = r.showAxesTitles;
    e["showAxes"] = r.showAxes;
    e["showDataLabels"] = r.showDataLabels;
    e["positionTitle"] = JsonOf(r.positionTitle);
    e["positionLabels"] = JsonOf(r.positionLabels);
    e["axisNameX"] = JsonOf(r.axisNameX);
    e["axisNameY"] = JsonOf(r.axisNameY);
  }
  e["width"] = NumberJson(r.width);
  e["height"] = NumberJson(r.height);
  e["marginTop"] = NumberJson(r.marginTop);
  e["marginBottom"] = NumberJson(r.marginBottom);
  e["marginLeft"] = NumberJson(r.marginLeft);
  e["marginRight"] = NumberJson(r.marginRight);
  e["CenterPt"] = Json{{"x", NumberJson(r.CenterPt[0])}, {"y", NumberJson(r.CenterPt[1])}, {"z", NumberJson(r.CenterPt[2])}};
  Json colors = Json::array();
  for (const YDFC::Tools::CRGBColor& c : r.Colors) colors.push_back(Json{{"R", c.red}, {"G", c.green}, {"B", c.blue}});
  e["Colors"] = std::move(colors);
  Json series = Json::array();
  for (size_t i = 0; i < r.Series.GetSize(); ++i) {
    Json serie = Json::object();
    serie[SerieKey(uint64_t(i)).GetStdString()] = JsonOf(r.Series.GetAt(i));
    series.push_back(std::move(serie));
  }
  e["Series"] = std::move(series);
  Json rows = Json::array();
  for (const SChartDataRow& row : r.Dataset) {
    Json values = Json::array();
    for (double v : row.values) values.push_back(NumberJson(v));
    rows.push_back(Json{{"category", JsonOf(row.category)}, {"values", std::move(values)}});
  }
  e["Dataset"] = std::move(rows);
  Json root = Json::object();
  root["data"] = Json::array({std::move(e)});
  TXString text;
  WriteJsonText(root, text);
  return text;
}

}  // namespace Threadle::Controller
