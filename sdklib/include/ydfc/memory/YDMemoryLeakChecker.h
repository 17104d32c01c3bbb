// The allocator leak checker: the blocks of the module's main partition that
// were allocated between a start and a stop and are still allocated at the
// stop, each with the allocation stack trace the memory manager recorded,
// and the plain-text leak report written from them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"

struct SLeakResults {
  // The sum of the sizes of every leaked block whose trace could be taken.
  uint64_t m_totalLeakedBytes = 0;
  // Block size to its stack trace, largest first, one entry per size.
  std::map<uint64_t, TXString, std::greater<uint64_t>> m_results;
};

class YDMemoryLeakChecker {
 public:
  static YDMemoryLeakChecker& GetInstance();

  void Prepare();
  void Start();
  // False, and nothing collected, unless prepared and running.
  bool Collect(SLeakResults& out);
  void Reset();
  // Writes the report; releases the caller's reference to file.
  void WriteReport(Yardlow::Filing::IFileIdentifier* file, const SLeakResults& results);
  // Collect and WriteReport; file is released in every case.
  bool StopAndReport(Yardlow::Filing::IFileIdentifier* file);
  // The same into the first free "YDLeakReport[N].txt" of application folder 12.
  bool StopAndReportToFolder();

  bool IsPrepared() const { return m_prepared; }
  bool IsRunning() const { return m_running; }
  // The report's text for results (the lines WriteReport writes, each ended
  // by "\n"); dateTime is the text of its date line.
  static std::string ReportText(const SLeakResults& results, const std::string& dateTime);

 private:
  YDMemoryLeakChecker() = default;
  std::vector<void*> m_startBlocks;
  std::vector<void*> m_endBlocks;
  std::vector<void*> m_leakedBlocks;
  bool m_prepared = false;
  bool m_running = false;
};
