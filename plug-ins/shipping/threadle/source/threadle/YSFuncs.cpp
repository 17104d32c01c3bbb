#include "threadle/YSFuncs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HostServices.h"
#include "IPythonEngine.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "threadle/controller/ChartRegeneration.h"
#include "threadle/controller/ContentTools.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/data/TextStyles.h"
#include "threadle/ui/DlgChartConfiguration.h"
#include "threadle/data/PyExecuteScript.h"
#include "threadle/data/ScriptText.h"

namespace Threadle {

using namespace YDFC::ExtensionSupport;

namespace {

// Codes: 1 short, 5 real, 8 real of the third kind, 16 bool, 18 string,
// 22 text, 25 handle, 26 handle out, 49 data record.
const SFunctionDef kFunctions[] = {
    {"Threadle_LinkObject", "", "", 0, 0, 1, {{"hNode", 25}, {"hObj", 25}, {"RETURN", 16}, {nullptr, 0}}},
    {"Threadle_DisposeObj", "", "", 0, 0, 0, {{"hObj", 25}, {nullptr, 0}}},
    {"Thrdl_OIPCtrlRegStr", "", "", 0, 0, 0,
     {{"varName", 18}, {"text", 18}, {"type", 1}, {"value", 22}, {"description", 22}, {nullptr, 0}}},
    {"Thrdl_OIPCtrlRegInt", "", "", 0, 0, 0,
     {{"varName", 18}, {"text", 18}, {"type", 1}, {"value", 1}, {"description", 22}, {nullptr, 0}}},
    {"Thrdl_OIPCtrlRegReal", "", "", 0, 0, 0,
     {{"varName", 18}, {"text", 18}, {"type", 1}, {"value", 5}, {"description", 22}, {nullptr, 0}}},
    {"Thrdl_OIPCtrlRegPup", "", "", 0, 0, 0,
     {{"varName", 18}, {"text", 18}, {"type", 1}, {"value", 22}, {"choices", 22}, {"description", 22}, {nullptr, 0}}},
    {"Thrdl_NodeDefinition", "", "", 0, 0, 0,
     {{"name", 18}, {"localizedName", 18}, {"help", 22}, {"listAbsorb", 16}, {nullptr, 0}}},
    {"Thrdl_PortDefinition", "", "", 0, 0, 0,
     {{"input", 16}, {"name", 18}, {"locName", 18}, {"description", 22}, {nullptr, 0}}},
    {"Thrdl_PortValueSz", "", "", 0, 0, 0, {{"h", 25}, {"input", 16}, {"port", 1}, {"valueCnt", 1}, {nullptr, 0}}},
    {"Threadle_SetDebug", "", "", 0, 0, 0, {{"level", 1}, {nullptr, 0}}},
    {"Thrdl_DbgReportAdd", "", "", 0, 0, 0, {{"str", 22}, {nullptr, 0}}},
    {"Thrdl_DbgReportShow", "", "", 0, 0, 0, {{"h", 25}, {"port", 1}, {"blocked", 16}, {nullptr, 0}}},
    {"Thrdl_GetNodeHandle", "", "", 0, 0, 1, {{"id", 1}, {"RETURN", 26}, {nullptr, 0}}},
    {"Thrdl_ExceptAdd", "", "", 0, 0, 0,
     {{"file", 22}, {"lineNum", 1}, {"func", 22}, {"lineTxt", 22}, {nullptr, 0}}},
    {"Thrdl_ExportLocalizeFile", "", "", 0, 0, 0, {{"folderFullPath", 18}, {nullptr, 0}}},
    {"Thrdl_RefreshNodeDef", "", "", 0, 0, 0, {{"handle", 25}, {nullptr, 0}}},
    {"Thrdl_ExceptReport", "", "", 0, 0, 0, {{"exceptValue", 22}, {nullptr, 0}}},
    {"Thrdl_OIPCtrlRegSlid", "", "", 0, 0, 0,
     {{"varName", 18}, {"text", 18}, {"type", 1}, {"value", 5}, {"description", 22}, {"minValue", 5},
      {"maxValue", 5}, {nullptr, 0}}},
    {"Thrdl_ExportNodeScriptInFile", "", "", 0, 0, 0, {{"folderFullPath", 18}, {nullptr, 0}}},
    {"Thrdl_DbgReportAdd2", "", "", 0, 0, 0, {{"h", 25}, {"port", 1}, {"str", 22}, {nullptr, 0}}},
    {"Thrdl_OIPCtrlModifyValue", "", "", 0, 0, 0,
     {{"varName", 18}, {"text", 18}, {"type", 1}, {"value", 22}, {"description", 22}, {nullptr, 0}}},
    {"Thrdl_ControlPoint", "", "", 0, 0, 0,
     {{"hObj", 25}, {"coordX", 8}, {"coordY", 8}, {"coordZ", 8}, {"Is2DOnly", 16}, {nullptr, 0}}},
    {"Thrdl_SetParamBool", "", "", 0, 0, 0, {{"handle", 25}, {"paramname", 18}, {"paramvalue", 16}, {nullptr, 0}}},
    {"Thrdl_PlotIt", "charts", "", 0, 0, 1,
     {{"h", 25}, {"chartType", 18}, {"sizing", 49}, {"colors", 49}, {"RETURN", 26}, {nullptr, 0}}},
    {"Thrdl_SetDataFrame", "", "", 0, 0, 0, {{"h", 25}, {"category", 18}, {"row", 49}, {nullptr, 0}}},
    {"Thrdl_SerieAdd", "", "", 0, 0, 0, {{"serieName", 18}, {nullptr, 0}}},
    {"Thrdl_ClearData", "", "", 0, 0, 0, {{"data", 1}, {nullptr, 0}}},
    {"Thrdl_ChartConfiguration", "", "", 0, 0, 0, {{"handle", 25}, {"chartType", 18}, {nullptr, 0}}},
    {"Thrdl_GetValSize", "", "", 0, 0, 1, {{"handle", 25}, {"port", 1}, {"RETURN", 18}, {nullptr, 0}}},
    {nullptr, nullptr, nullptr, 0, 0, 0, {{nullptr, 0}}},
};

constexpr int16_t kSymbolDefinitionType = 16;

int32_t Short(YDPluginLibraryArgTable& t, int i) { return int32_t(t.GetArgument(i).GetShort()); }

Data::SOIPControlCallbackData ControlData(YDPluginLibraryArgTable& t) {
  Data::SOIPControlCallbackData d;
  d.varName = t.GetArgument(0).GetString();
  d.text = t.GetArgument(1).GetString();
  d.type = t.GetArgument(2).GetShort();
  return d;
}

}  // namespace

std::vector<double> ReadNumberList(YDPluginLibraryArgument& argument) {
  std::vector<double> out;
  if (argument.GetType() != kArgDataRecord) return out;
  const uint16_t type = argument.GetDataRecordWord();
  const int32_t count = argument.GetDataRecordSecond();
  void* second = nullptr;
  const uint8_t* data = static_cast<const uint8_t*>(argument.GetDataRecordPointers(&second));
  const uint64_t size = uint64_t(reinterpret_cast<uintptr_t>(second));
  if (!data || count <= 0 || size == 0) return out;
  const uint64_t stride = size / uint64_t(count);
  const uint64_t width = type == 1 ? 2 : type == 3 ? 4 : type == 5 ? 8 : 0;
  // Elements of another type are skipped; a stride too short for the
  // element's width reads nothing.
  if (width == 0 || stride < width) return out;
  for (uint64_t i = 0; i < uint64_t(count) && (i + 1) * stride <= size; ++i) {
    const uint8_t* p = data + i * stride;
    if (type == 1) {
      int16_t v;
      std::memcpy(&v, p, 2);
      out.push_back(v);
    } else if (type == 3) {
      int32_t v;
      std::memcpy(&v, p, 4);
      out.push_back(v);
    } else {
      double v;
      std::memcpy(&v, p, 8);
      out.push_back(v);
    }
  }
  return out;
}

CExtYSFuncs::CExtYSFuncs(CallBackBlock* block) : YDExtensionYSFunctions(block, kFunctions), fName("CExtYSFuncs") {
  // The package is in place before any script of the host imports it. The
  // library would have a temporary runner prepare the environment here; the
  // runner, which owns that preparation, gives it as this free function,
  // called by every run and once here, and its form holds.
  InstallThreadleModule();
}

Yardlow::Extension::IYSFunctionsEventSink* CExtYSFuncs::CreateEventSink(IYDUnknown* owner) {
  return new YDYSFunctions_EventSink(owner);
}

void CExtYSFuncs::RegisterRoutines() {
  if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink())) sink->AddRoutines(new CMyYSRoutines, false);
}

CMyYSRoutines::~CMyYSRoutines() {
  fDebugLines.clear();
  fExceptLines.clear();
  fFrames.clear();
  fSeries.Clear();
}

void CMyYSRoutines::Execute(int32_t index, YDPluginLibraryArgTable& t) {
  if (index < 0 || size_t(index) >= sizeof kFunctions / sizeof kFunctions[0] - 1) return;
  const char* name = kFunctions[index].name;
  Data::RunSlots& slots = Data::Slots();
  auto is = [name](const char* n) { return std::strcmp(name, n) == 0; };
  if (is("Threadle_LinkObject")) {
    KDObjectHandle node = t.GetArgument(0).GetHandle(), object = t.GetArgument(1).GetHandle();
    bool linked = false;
    // Objects are linked only while the host's object-id lookup is there and
    // both handles are set. The graph engine's own list of the script
    // functions links whenever the first handle is a node object; the
    // function library, which defines this function, asks for the lookup
    // first, and its rule holds.
    void* out = nullptr;
    if (JD_YDQueryInterface(IID_IObjectIdLookup, &out) == 0 && out) {
      auto* service = static_cast<IObjectIdLookup*>(out);
      if (node && object && IsNodeObject(node)) {
        Data::CNodeDataAccessorContext scope;
        linked = Controller::CNodeParamExecution(node).LinkObject(object);
      }
      service->Release();
    }
    t.GetResult().SetBool(linked);
  } else if (is("Threadle_DisposeObj")) {
    KDObjectHandle object = t.GetArgument(0).GetHandle();
    if (slots.lazyDispose) {
      slots.lazyDispose(object);
    } else if (object) {
      Controller::DeleteWithUndo(object);
    }
  } else if (is("Thrdl_OIPCtrlRegStr") || is("Thrdl_OIPCtrlRegInt") || is("Thrdl_OIPCtrlRegReal") ||
             is("Thrdl_OIPCtrlRegPup") || is("Thrdl_OIPCtrlRegSlid")) {
    if (!slots.oipControl) return;
    Data::SOIPControlCallbackData d = ControlData(t);
    if (is("Thrdl_OIPCtrlRegStr") || is("Thrdl_OIPCtrlRegPup"))
      d.value = YDVariant(t.GetArgument(3).GetText());
    else if (is("Thrdl_OIPCtrlRegInt"))
      d.value = YDVariant(t.GetArgument(3).GetShort());
    else
      d.value = YDVariant(t.GetArgument(3).GetReal());
    if (is("Thrdl_OIPCtrlRegPup")) {
      d.choices = t.GetArgument(4).GetText();
      d.description = t.GetArgument(5).GetText();
    } else {
      d.description = t.GetArgument(4).GetText();
    }
    if (is("Thrdl_OIPCtrlRegSlid")) {
      d.minValue = YDVariant(t.GetArgument(5).GetReal());
      d.maxValue = YDVariant(t.GetArgument(6).GetReal());
    }
    slots.oipControl(d);
  } else if (is("Thrdl_OIPCtrlModifyValue")) {
    if (!slots.oipModifyValue) return;
    Data::SOIPControlCallbackData d = ControlData(t);
    d.value = YDVariant(t.GetArgument(3).GetText());
    d.description = t.GetArgument(4).GetText();
    slots.oipModifyValue(d);
  } else if (is("Thrdl_NodeDefinition")) {
    if (slots.nodeDefinition)
      slots.nodeDefinition(t.GetArgument(0).GetString(), t.GetArgument(1).GetString(), t.GetArgument(2).GetText(),
                           t.GetArgument(3).GetBool());
  } else if (is("Thrdl_PortDefinition")) {
    if (slots.dataPort)
      slots.dataPort(t.GetArgument(0).GetBool(), t.GetArgument(1).GetString(), t.GetArgument(2).GetString(),
                     t.GetArgument(3).GetText());
  } else if (is("Thrdl_PortValueSz")) {
    if (slots.portValueSize)
      slots.portValueSize(t.GetArgument(0).GetHandle(), t.GetArgument(1).GetBool(), Short(t, 2), Short(t, 3));
  } else if (is("Threadle_SetDebug")) {
    TXString level;
    level << int64_t(Short(t, 0));
    SetThreadleSetting("DebugLevel", level);
  } else if (is("Thrdl_DbgReportAdd")) {
    if (slots.debugReport) fDebugLines.push_back(t.GetArgument(0).GetText());
  } else if (is("Thrdl_DbgReportShow")) {
    if (!slots.debugReport) return;
    slots.debugReport(t.GetArgument(0).GetHandle(), Short(t, 1), fDebugLines, t.GetArgument(2).GetBool());
    fDebugLines.clear();
  } else if (is("Thrdl_GetNodeHandle")) {
    const int32_t id = Short(t, 0);
    KDObjectHandle h = nullptr;
    if (id != 0) {
      void* out = nullptr;
      if (JD_YDQueryInterface(IID_IObjectIdLookup, &out) == 0 && out) {
        auto* service = static_cast<IObjectIdLookup*>(out);
        h = service->GetNodeHandle(id);
        service->Release();
      }
      if (!IsNodeObject(h)) h = nullptr;
    }
    t.GetResult().SetHandle(h);
  } else if (is("Thrdl_ExceptAdd")) {
    Data::SExceptLine line;
    line.file = t.GetArgument(0).GetText();
    line.lineNumber = Short(t, 1);
    line.function = t.GetArgument(2).GetText();
    line.lineText = t.GetArgument(3).GetText();
    fExceptLines.push_back(line);
  } else if (is("Thrdl_ExceptReport")) {
    if (!slots.exception || fExceptLines.empty()) return;
    slots.exception(t.GetArgument(0).GetText(), fExceptLines);
    fExceptLines.clear();
  } else if (is("Thrdl_ExportLocalizeFile")) {
    // An empty path updates the default content folder.
    Tools::CContentFilesUpdater updater;
    updater.UpdateContent(t.GetArgument(0).GetString());
  } else if (is("Thrdl_ExportNodeScriptInFile")) {
    Tools::CScriptExporter exporter;
    exporter.ExportFolder(t.GetArgument(0).GetString());
  } else if (is("Thrdl_RefreshNodeDef")) {
    KDObjectHandle node = t.GetArgument(0).GetHandle();
    if (!IsNodeObject(node)) return;
    Data::CNodeDataAccessorContext scope;
    Data::SNodeData fallback(nullptr);
    Data::CNodeDefinition& definition = Data::CNodeDataAccessorContext::GetNodeDefinition(fallback, node);
    definition.WriteAll();
    if (!gSDK) return;
    gSDK->ResetObject(node);
    // A library node's definition is named after the node it holds.
    KDObjectHandle container = gSDK->GetParentObject(node);
    if (container && gSDK->GetObjectType(container) == kSymbolDefinitionType) {
      gSDK->SetObjectName(container, definition.GetNodeLocalizedType());
      gSDK->ResetObject(container);
    }
  } else if (is("Thrdl_DbgReportAdd2")) {
    if (slots.debugCache) slots.debugCache(t.GetArgument(0).GetHandle(), Short(t, 1), t.GetArgument(2).GetText());
  } else if (is("Thrdl_ControlPoint")) {
    if (!slots.controlPoint) return;
    Data::SControlPoint point;
    point.hObj = t.GetArgument(0).GetHandle();
    point.coordX = t.GetArgument(1).GetReal();
    point.coordY = t.GetArgument(2).GetReal();
    point.coordZ = t.GetArgument(3).GetReal();
    point.is2DOnly = t.GetArgument(4).GetBool();
    slots.controlPoint(point);
  } else if (is("Thrdl_SetParamBool")) {
    KDObjectHandle h = t.GetArgument(0).GetHandle();
    if (h) YDFC::YDObjects::YDParametricObj(h).SetParamBool(t.GetArgument(1).GetString(), t.GetArgument(2).GetBool());
  } else if (is("Thrdl_SetDataFrame")) {
    SChartDataFrame frame;
    frame.node = t.GetArgument(0).GetHandle();
    frame.category = t.GetArgument(1).GetString();
    frame.row = ReadNumberList(t.GetArgument(2));
    fFrames.push_back(std::move(frame));
  } else if (is("Thrdl_SerieAdd")) {
    fSeries.Append(t.GetArgument(0).GetString());
  } else if (is("Thrdl_ClearData")) {
    const int32_t which = Short(t, 0);
    if (which == 1) fSeries.Clear();
    if (which == 2) fFrames.clear();
  } else if (is("Thrdl_GetValSize")) {
    KDObjectHandle node = t.GetArgument(0).GetHandle();
    const int32_t port = Short(t, 1);
    TXString sizes;
    if (IsNodeObject(node) && gSDK) {
      Data::CNodeDataAccessorContext scope;
      Controller::CNodeParam param(node);
      if (port >= 0 && size_t(port) < param.GetInputPorts().size()) {
        for (const Data::SInputLink& link : param.GetInputPorts()[size_t(port)].links) {
          KDObjectHandle up = gSDK->GetObjectByIndex(link.sourceNodeID);
          Data::SNodeData fallback(nullptr);
          int32_t size = 0;
          if (up && IsNodeObject(up))
            size = Data::CNodeDataAccessorContext::GetNodeDefinition(fallback, up).GetPortValueSize(false, link.sourceOutput);
          sizes << int64_t(size);
          sizes += ",";
        }
        if (!sizes.IsEmpty()) sizes.DeleteLast();
      }
    }
    t.GetResult().SetString(sizes);
  }
  else if (is("Thrdl_PlotIt")) {
    PlotIt(t);
  } else if (is("Thrdl_ChartConfiguration")) {
    KDObjectHandle node = t.GetArgument(0).GetHandle();
    Data::CNodeDataAccessorContext scope;
    Controller::CNodeParamExecution param(node);
    Controller::NodeChartData record;
    const TXString chartType = t.GetArgument(1).GetString();
    record.chartType = chartType;
    param.ReadChartData(record, true);
    param.ReadChartData(record, false);
    // The dialog is made for the kind the script names.
    UI::CDlgChartConfiguration dialog(chartType);
    dialog.LoadFromChartData(record);
    if (dialog.RunDialogLayout(TXString("d_ChartConfiguration")) != 1) return;
    dialog.SaveToChartData(record);
    param.SetParamFormattedValue(TXString("NodeChartData"), param.WriteChartData(record, true));
  }
}

// The chart of a chart node from the sizes, colours, rows and series names a
// script handed over; the chart's group is the result.
void CMyYSRoutines::PlotIt(YDPluginLibraryArgTable& t) {
  KDObjectHandle node = t.GetArgument(0).GetHandle();
  if (!gSDK) return;
  Controller::NodeChartData record;
  record.node = node;
  record.chartType = t.GetArgument(1).GetString();
  const std::vector<double> sizing = ReadNumberList(t.GetArgument(2));
  if (sizing.size() == 5 || sizing.size() == 6) {
    record.width = LengthToMillimetres(sizing[0]);
    record.height = LengthToMillimetres(sizing[1]);
    for (int i = 0; i < 3; ++i) record.CenterPt[i] = sizing[size_t(2 + i)];
    // The sixth number is kept as an integer and mapped to the style it
    // names. A number that is not finite or whose truncation does not fit
    // the 32-bit member has no integer: converting it would be undefined, so
    // it leaves the labels unstyled.
    // The script functions' account keeps the integer in the chart record as
    // well; the record's own definition has no member for it, and that
    // holds: only the style it maps to is kept.
    if (sizing.size() == 6 && std::isfinite(sizing[5]) && sizing[5] > -2147483649.0 && sizing[5] < 2147483648.0)
      record.LabelTextStyle = GetTextStyleNumberAt(int32_t(sizing[5]));
  } else {
    record.width = record.height = LengthToMillimetres(0);
  }
  const std::vector<double> colors = ReadNumberList(t.GetArgument(3));
  // Each value is truncated to an integer; one outside 0-255 (or no number)
  // would wrap into another colour's byte, so it is held to the byte's range.
  auto channel = [](double v) { return uint8_t(std::isfinite(v) ? std::clamp(v, 0.0, 255.0) : 0.0); };
  for (size_t i = 0; i + 3 <= colors.size(); i += 3)
    record.Colors.emplace_back(channel(colors[i]), channel(colors[i + 1]), channel(colors[i + 2]));
  // A value that is no finite number would put the chart's objects nowhere:
  // it is drawn as 0, as the chart record writes it, so every later value
  // of its row stays in its own series; a centre of no finite number is 0.
  // The script functions' account copies each frame's node handle into the
  // chart data as well; the record's own definition makes a row a category
  // and its values, and that holds.
  for (const SChartDataFrame& frame : fFrames) {
    Controller::SChartDataRow row{frame.category, {}};
    for (double v : frame.row) row.values.push_back(std::isfinite(v) ? v : 0.0);
    record.Dataset.push_back(std::move(row));
  }
  for (double& c : record.CenterPt)
    if (!std::isfinite(c)) c = 0;
  for (size_t i = 0; i < fSeries.GetSize(); ++i) record.Series.Append(fSeries.GetAt(i));
  KDObjectHandle container = gSDK->GetParentObject(node);
  if (!container) return;
  Data::CNodeDataAccessorContext scope;
  bool insideWrapper = false;
  if (gSDK->GetObjectType(container) == 11) {
    KDObjectHandle outer = gSDK->GetParentObject(container);
    const bool wrapped = outer && (IsWrapperNode(outer) || (IsNodeObject(outer) && HasWrappedNetwork(outer)));
    if (!wrapped) return;
    Controller::CNodeParam(node).ReadChartData(record, true);
    insideWrapper = YDFC::YDObjects::YDParametricObj(outer).GetParamBool(TXString("ParametricWrapper"));
  } else {
    Controller::CNodeParamExecution(node).ReadChartData(record, true);
  }
  auto chart = Controller::CreateChartRegeneration(record);
  chart->SetInsideWrapper(insideWrapper);
  chart->Regenerate();
  t.GetResult().SetHandle(chart->GetGroup());
}

}  // namespace Threadle
