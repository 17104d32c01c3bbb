// libFuzzer target: a performance text as a catalogue writes it into an
// object, read strictly and then as the pipe record reads its size table
// through the units service and the host's catalogue service. Any text
// must give a clear answer: a table or none, never a crash or a hang.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzResources.h"
#include "HostRoutines.h"
#include "ModuleLink.h"
#include "data/DataPipe.h"
#include "data/IrrigationUnits.h"
#include "data/ParamDefs.h"
#include "data/Performance.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block);

namespace {

using namespace Irrigation::Data;

struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Attach("sprinkler", &plugin_module_main, &plugin_module_ver, &plugin_module_deinit);
  CIrrigationUnitsImpl* units = nullptr;
  KDObjectHandle pipe = nullptr;
  Session() {
    ydhost::ModuleScope scope(*host, module);
    units = QueryUnitsService();
    TXString name("IrrigationPipe");
    KDObjectHandle type = JD_DefineCustomObject(gHostCallBack, name, 0);
    YDFC::YDObjects::YDRecordFormatObj format(type, 1);
    format.AddFieldText("Type", "Lateral");
    format.AddFieldText("Pipe Performance", "");
    format.AddFieldReal("Pipe Size", 25);
    pipe = JD_CreateCustomObject(gHostCallBack, name, WorldPt{0, 0}, 0);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  session.host->Log().Clear();
  ydhost::ModuleScope scope(*session.host, session.module);
  gHostCallBack = &session.module->block;
  TXString text(reinterpret_cast<const char*>(data), size, kTXEncodingUTF8);
  PerformanceJson value;
  if (ParsePerformanceText(text, value)) {
    for (const PerformanceJson& row : GetPerformanceRows(value)) GetMemberText(row, "Size", "0");
  }
  CDataPipe record(session.pipe);
  record.SetText("Pipe Performance", text);
  record.UpdateDiametersFromSize();
  record.SnapPipeSize();
  return 0;
}
