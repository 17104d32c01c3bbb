// Fuzz target of the leak report reader: any text read as a report gives
// results whose traces are whole lines that the report held inside a block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWorld.h"
#include "memoryleak/LeakReportReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  diagnosticsfuzz::World();
  std::string input(reinterpret_cast<const char*>(data), size);
  TXStringArray lines;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    lines.Append(TXString(input.substr(start, end - start)));
    start = end + 1;
  }
  SLeakResults results;
  MemoryLeak::ParseLeakReport(lines, results);
  for (const auto& [blockSize, trace] : results.m_results)
    if (!trace.IsEmpty() && trace.GetAt(trace.GetLength() - 1) != u'\n') std::abort();
  return 0;
}
