// Fuzz target of the image-test files: any text read as a settings file (as
// a file on disk, through the host's reader) and as a results file. Every
// entry read writes a line that reads back to the same entry, and a results
// verdict passes only with rows that all read "Pass".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzWorld.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ModuleLink.h"
#include "imagetests/ImageTestSettings.h"
#include "ydfc/ui/TextUtils.h"

using namespace Yardlow::Debug;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  diagnosticsfuzz::World();
  const std::string input(reinterpret_cast<const char*>(data), size);
  TXStringArray lines;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    lines.Append(TXString(input.substr(start, end - start)));
    start = end + 1;
  }
  const ImageTestRunResult run = EvaluateImageTestResults(lines);
  if (run.fAllPassed && run.fResults.empty()) std::abort();
  for (const ImageTestResult& r : run.fResults)
    if (run.fAllPassed && !r.fPassed) std::abort();

  static const std::filesystem::path file = YdFuzzScratch("fuzz-image-settings", ".csv");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << input;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> id = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (!id || id->Set(TXString(file.string())) != 0) return 0;
  TXString note;
  ReadImageTestSettingsFile(id.Get(), note, [](const ImageTestSettings& e) {
    TXStringArray fields;
    TokenizeString(FormatImageTestSettingsLine(e), fields, TXString(","));
    const ImageTestSettings back = ParseImageTestSettingsFields(fields);
    if (back.fSensitivity != e.fSensitivity || back.fAngleTol != e.fAngleTol || back.fNumMatches != e.fNumMatches ||
        back.fSolidSearch != e.fSolidSearch || back.fEntireImage != e.fEntireImage)
      std::abort();
  });
  return 0;
}
