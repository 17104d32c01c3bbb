// Fuzz target of the SDK header analyser: any bytes as a header end the
// analysis (bounded in tokens and nesting), and every class it recorded
// names only types of its table.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzWorld.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "sdkreference/SDKFileAnalyser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  diagnosticsfuzz::World();
  namespace fs = std::filesystem;
  static const fs::path header = YdFuzzScratch("sdkheader-fuzz", ".h");
  std::ofstream(header, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  auto file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (!file) return 0;
  file->Set(TXString(header.string()));
  SDKFR::Data::CSDKDefinition definition;
  SDKFR::Data::CSDKFileAnalyser analyser(file.Detach(), &definition);
  analyser.Analyse();
  for (size_t c = 0; c < definition.GetClassCount(); ++c)
    for (const SDKFR::Data::SSDKMethod& m : definition.GetClass(c).fMethods) {
      if (m.fReturnType >= definition.GetTypeCount()) std::abort();
      for (const SDKFR::Data::SSDKParam& p : m.fParams)
        if (p.fTypeIndex < 0 || uint64_t(p.fTypeIndex) >= definition.GetTypeCount()) std::abort();
    }
  return 0;
}
