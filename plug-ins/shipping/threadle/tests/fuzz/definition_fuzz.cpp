// libFuzzer target: a stored node definition of any bytes read as the
// controls and as the ports text, written back and read again; and the same
// bytes read as the number list of a data-record argument of any element
// type, count and byte size; as a control-point record and as a chart
// configuration; as the texts the stored-data translator converts; and as a
// node type named into a file and a text of the localized strings. Any
// input must give lists, never a crash.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzResources.h"
#include "ModuleLink.h"
#include "threadle/YSFuncs.h"
#include "threadle/controller/ChartData.h"
#include "threadle/controller/ChartRegeneration.h"
#include "threadle/controller/ContentTools.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/data/NodeDefinition.h"
#include "threadle/data/PyExecuteScript.h"
#include "threadle/data/ThreadleTranslate.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Threadle"; }

namespace {

int FuzzModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

struct Module {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Attach("threadlefuzz", &FuzzModuleMain, &plugin_module_ver, &plugin_module_deinit);
  // The module's code stays in the process: its cached engine goes while
  // the host still answers.
  ~Module() { Threadle::Data::ReleaseCachedEngine(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Module m;
  ydhost::ModuleScope scope(*m.host, m.module);
  const TXString text(reinterpret_cast<const char*>(data), size);
  Threadle::Data::CNodeDefinition definition(nullptr);
  if (definition.ReadControls(text)) {
    Threadle::Data::CNodeDefinition again(nullptr);
    if (!again.ReadControls(definition.WriteControls())) __builtin_trap();
    if (again.GetControls().size() != definition.GetControls().size()) __builtin_trap();
  }
  if (definition.ReadPorts(text)) {
    Threadle::Data::CNodeDefinition again(nullptr);
    if (!again.ReadPorts(definition.WritePorts())) __builtin_trap();
  }
  // The same bytes as a control-point record: what is read is written and
  // read back to the same table.
  Threadle::Controller::ControlPointTable points;
  if (Threadle::Controller::ParseControlPointsRecord(text, points)) {
    Threadle::Controller::ControlPointTable again;
    if (!Threadle::Controller::ParseControlPointsRecord(Threadle::Controller::ControlPointsRecordText(points), again))
      __builtin_trap();
    if (again.size() != points.size()) __builtin_trap();
  }
  // As a chart configuration: both readings, and the data part written
  // and read back with the same lists.
  Threadle::Controller::NodeChartData chart;
  Threadle::Controller::ParseChartData(text, chart, true);
  if (Threadle::Controller::ParseChartData(text, chart, false)) {
    Threadle::Controller::NodeChartData again;
    if (!Threadle::Controller::ParseChartData(Threadle::Controller::ChartDataText(chart, 1, false), again, false))
      __builtin_trap();
    if (again.Colors.size() != chart.Colors.size() || again.Series.GetSize() != chart.Series.GetSize() ||
        again.Dataset.size() != chart.Dataset.size())
      __builtin_trap();
  }
  // Drawn, when small enough to draw quickly: every kind takes any record
  // without failing, and what it drew is removed again.
  bool small = chart.Dataset.size() <= 32 && chart.Series.GetSize() <= 32;
  for (const auto& row : chart.Dataset) small = small && row.values.size() <= 32;
  if (small && Threadle::Controller::CNodeChartRegeneration::GetChartKind(chart) >= 0) {
    auto drawn = Threadle::Controller::CreateChartRegeneration(chart);
    drawn->Regenerate();
    if (KDObjectHandle group = drawn->GetGroup()) gSDK->DeleteObject(group, false);
  }
  // A data record over the input: element type and count from its first bytes.
  if (size >= 8) {
    YDFC::ExtensionSupport::PluginLibraryValueRecord record;
    record.type = YDFC::ExtensionSupport::kArgDataRecord;
    uint16_t type;
    int32_t count;
    std::memcpy(&type, data, 2);
    std::memcpy(&count, data + 2, 4);
    record.value.data.word = uint16_t(type % 8);
    record.value.data.second = count;
    record.value.data.pointer1 = const_cast<uint8_t*>(data + 8);
    record.value.data.pointer2 = reinterpret_cast<void*>(uintptr_t(size - 8));
    YDFC::ExtensionSupport::YDPluginLibraryArgument argument(&record);
    const std::vector<double> numbers = Threadle::ReadNumberList(argument);
    if (numbers.size() > size) __builtin_trap();
  }
  // As a stored one-byte text and as a UTF-16 text, converted into buffers
  // of every small byte size: always terminated inside the buffer.
  {
    static Threadle::Data::CThreadleTranslate translate;
    const std::string oneByte(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    std::u16string wide(size / 2, u'\0');
    if (!wide.empty()) std::memcpy(wide.data(), data, wide.size() * 2);
    wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
    const size_t wideBytes = translate.GetUTF16TextSize(oneByte.c_str());
    const size_t oneBytes = translate.GetOneByteTextSize(wide.c_str());
    if (wideBytes < 2 || wideBytes % 2 || oneBytes < 1) __builtin_trap();
    for (size_t bytes : {size_t(0), size_t(1), size_t(2), size_t(5), size_t(8), wideBytes}) {
      std::u16string units(bytes / 2 + 1, u'\x7');
      translate.ToUTF16Text(oneByte.c_str(), units.data(), bytes);
      if (bytes >= 2 && std::char_traits<char16_t>::length(units.c_str()) >= bytes / 2) __builtin_trap();
    }
    for (size_t bytes : {size_t(0), size_t(1), size_t(3), size_t(8), oneBytes}) {
      std::string out(bytes + 1, '\x7');
      translate.ToOneByteText(wide.c_str(), out.data(), bytes);
      if (bytes >= 1 && strnlen(out.c_str(), bytes + 1) >= bytes) __builtin_trap();
    }
  }
  // As a node type naming an exported source file: never a separator, a
  // control character or a leading dot, never empty; and as a localized
  // text: the strings-file entry holds no bare line break or quotation mark.
  {
    const TXString safe = Threadle::Tools::FileSafeName(text);
    if (safe.IsEmpty() || safe[size_t(0)] == u'.') __builtin_trap();
    for (size_t i = 0; i < safe.GetLength(); ++i)
      if (safe[i] == u'/' || safe[i] == u'\\' || safe[i] < 32) __builtin_trap();
    const TXString escaped = Threadle::Tools::EscapeDescription(text);
    for (size_t i = 0; i < escaped.GetLength(); ++i) {
      if (escaped[i] == u'\n' || escaped[i] == u'\r') __builtin_trap();
      if (escaped[i] == u'"' && (i == 0 || escaped[i - 1] != u'\\')) __builtin_trap();
    }
  }
  m.host->Log().Clear();
  return 0;
}
