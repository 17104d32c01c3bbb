// libFuzzer target: the rotor catalogue and its performance file as a
// content folder may hold them (any bytes as the catalogue, the second half
// as the performance file), read by the host's catalogue service and
// checked by the suite's performance-data test. A report is one failure
// followed only by detail lines; nothing is reported twice for the same
// files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FuzzResources.h"
#include "ISystemTest.h"
#include "ModuleLink.h"
#include "data/CatalogDefs.h"
#include "systemtest/SystemTestIrrigation.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block);

namespace {

struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Attach("sprinkler", &plugin_module_main, &plugin_module_ver, &plugin_module_deinit);
  std::filesystem::path catalogues = ydhost::StandardFolder(*host, 286, false, u"");
  std::filesystem::path performance = ydhost::StandardFolder(*host, 198, false, u"");
};

class Recorder : public Yardlow::Debug::ISystemTestEnvironment {
 public:
  void ReportFailure(const TXString& m, const TXString&, int32_t) override { lines.push_back("F" + m.GetStdString()); }
  void ReportMessage(const TXString& m, const TXString&, int32_t) override { lines.push_back("M" + m.GetStdString()); }
  int32_t GetMode() override { return 0; }
  void GetParameterText(int32_t, TXString& out) override { out = TXString(); }
  void Wait(int32_t) override {}
  bool GetTestFilesFolder(Yardlow::Filing::IFolderIdentifier*&) override { return false; }
  std::vector<std::string> lines;
};

void Write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

std::vector<std::string> Run() {
  Recorder recorder;
  Irrigation::Extensions::CSystemTestIrrigation suite;
  uint64_t count = 0;
  suite.GetFunctionCount(count);
  suite.RunFunction(2, &recorder);
  return recorder.lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  session.host->Log().Clear();
  std::filesystem::create_directories(session.catalogues);
  std::filesystem::create_directories(session.performance);
  Write(session.catalogues / "Rotors.txt", data, size);
  Write(session.performance / "RotorsPerformance.txt", data + size / 2, size - size / 2);
  ydhost::ModuleScope scope(*session.host, session.module);
  gHostCallBack = &session.module->block;
  // The catalogues read afresh from the files just written.
  Irrigation::Data::RegisterCatalogDefinitions();
  const std::vector<std::string> lines = Run();
  for (size_t i = 0; i < lines.size(); ++i)
    if ((lines[i][0] == 'F') != (i == 0)) __builtin_trap();
  if (Run() != lines) __builtin_trap();
  return 0;
}
