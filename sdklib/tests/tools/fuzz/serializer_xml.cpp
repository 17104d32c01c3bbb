// libFuzzer target: the serializer's XML reader over the host stand-in's XML
// service. Any text must give a clear answer; no entity or DTD is followed.
#include <cstdint>
#include <memory>
#include <string>

#include "ModuleLink.h"
#include "ydfc/tools/DataSerializer.h"
#include "ydhost/Host.h"

using YDFC::Tools::YDDataSerializer;

namespace {
int FuzzModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}
struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>();
  ydhost::Module* module = host->Attach("toolsfuzz", &FuzzModuleMain, &plugin_module_ver, &plugin_module_deinit);
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  // The host is set up once; its call log would grow by every call of every
  // input, and that growth alone makes libFuzzer run a full leak check after
  // each input.
  session.host->Log().Clear();
  ydhost::ModuleScope scope(*session.host, session.module);
  gHostCallBack = &session.module->block;
  YDDataSerializer s;
  TXString xml(reinterpret_cast<const char*>(data), size, kTXEncodingUTF8);
  if (s.ReadXMLString(xml)) {
    TXString out;
    s.WriteXMLString(out);
  }
  return 0;
}
