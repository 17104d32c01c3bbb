/*
 * Finds memory blocks that appeared in the main partition between two snapshots and are still
 * there, and writes them with their stack traces to a text report. A run goes through Prepare,
 * then Start, then one of the stopping calls, while Reset abandons it. Two flags and three block
 * lists on the single instance carry the state between these calls. A call made out of order does
 * nothing or answers false. Collecting ends the run, so another one must begin with Prepare again.
 */
#include "ydfc/memory/YDMemoryLeakChecker.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "YDMM.h"

namespace {

constexpr size_t kReservedBlocks = 100000;
// Text room allowed for each recorded frame; Collect multiplies it by the partition's trace depth.
constexpr size_t kTraceBytesPerFrame = 256;
constexpr int32_t kLeakReportFolder = 12;
constexpr int16_t kReportDateFormat = 34;

void Reserve(std::vector<void*>& blocks) {
  // Clearing a vector keeps its capacity, so a later Prepare finds the room still there and
  // allocates nothing.
  if (blocks.capacity() < kReservedBlocks) blocks.reserve(kReservedBlocks);
}

std::string Stars() { return std::string(89, '*'); }

}  // namespace

YDMemoryLeakChecker& YDMemoryLeakChecker::GetInstance() {
  static YDMemoryLeakChecker instance;
  return instance;
}

// The lists get their room before the first snapshot, so filling them with up to 100000 blocks
// need not make them grow in the middle of a measurement.
void YDMemoryLeakChecker::Prepare() {
  Reserve(m_startBlocks);
  Reserve(m_endBlocks);
  Reserve(m_leakedBlocks);
  m_prepared = true;
}

void YDMemoryLeakChecker::Start() {
  // Without Prepare or a partition nothing starts and no error is given; the later stopping call
  // then answers false.
  if (!m_prepared || !gMainPartition) return;
  gMainPartition->GetAllBlocks(m_startBlocks);
  // Traces are switched on only after the opening snapshot, since blocks already in it are
  // subtracted later and need none.
  gMainPartition->EnableStackTraceInfo(true);
  m_running = true;
}

// Fills out with the size and trace of each leaked block it can read, then returns the checker to
// its unprepared state. On false, out is left untouched.
bool YDMemoryLeakChecker::Collect(SLeakResults& out) {
  if (!m_prepared || !m_running || !gMainPartition) return false;
  m_running = false;
  YDMM::Partition& partition = *gMainPartition;
  // The closing snapshot must come before the buffers and texts below are made, or they could
  // appear in it.
  partition.GetAllBlocks(m_endBlocks);
  size_t n = YDMM::Partition::SubtractBlockArrays(m_endBlocks, m_startBlocks, m_leakedBlocks);
  out.m_totalLeakedBytes = 0;
  // Recording stays on while the traces are read; the texts made here come
  // after the closing snapshot, so they are never counted as leaks.
  const uint64_t depth = partition.stackTraceDepth;
  // A depth of 32 gives 32 * 256 = 8192 bytes. A depth of 0 still leaves one byte for the
  // terminator written below.
  const size_t bufferSize = depth > 0 ? size_t(depth) * kTraceBytesPerFrame : 1;
  for (size_t i = 0; i < n && i < m_leakedBlocks.size(); ++i) {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[bufferSize]);
    // A block whose buffer cannot be allocated is left out of both the total and the results.
    if (!buffer) continue;
    // Starts as an empty text, so the conversion below has a terminated string even if no trace is
    // written.
    buffer[0] = 0;
    uint64_t size = partition.GetBlockSize(m_leakedBlocks[i]);
    out.m_totalLeakedBytes += size;
    partition.GetBlockStackTrace(m_leakedBlocks[i], buffer.get(), bufferSize);
    out.m_results.emplace(size, TXString(buffer.get(), kTXEncodingUTF8));
  }
  m_startBlocks.clear();
  m_endBlocks.clear();
  m_leakedBlocks.clear();
  partition.EnableStackTraceInfo(false);
  m_prepared = false;
  return true;
}

void YDMemoryLeakChecker::Reset() {
  // After a completed Collect the flag is already down, so calling Reset then is harmless.
  if (!m_prepared) return;
  if (gMainPartition) gMainPartition->EnableStackTraceInfo(false);
  m_prepared = false;
  m_running = false;
  m_startBlocks.clear();
  m_endBlocks.clear();
  m_leakedBlocks.clear();
}

std::string YDMemoryLeakChecker::ReportText(const SLeakResults& results, const std::string& dateTime) {
  // Both must be empty: a leaked block of size 0 adds nothing to the total but still calls for a
  // report.
  if (results.m_totalLeakedBytes == 0 && results.m_results.empty()) return "No Yardlow memory leaks detected.\n";
  std::string text;
  text += "YARDLOW MEMORY LEAK DETECTED!\n";
  text += Stars() + "\n";
  text += "**********************       Memory Leak Report: " + dateTime + "\n";
  text += "**********************       Number of leaked blocks: " + std::to_string(results.m_results.size()) + "\n";
  // The megabyte figure is a whole-number division that rounds down: 3000000 bytes show as 2 MB,
  // and anything under 1048576 as 0.
  text += "**********************       Total Leaked Memory: " + std::to_string(results.m_totalLeakedBytes) +
          " (Bytes) == " + std::to_string(results.m_totalLeakedBytes / 1048576) + " (MB) \n";
  text += Stars() + "\n";
  for (const auto& [size, trace] : results.m_results) {
    text += "\n";
    text += "---------------------Persistent Block: (size= " + std::to_string(size) + " ) StackTrace:\n";
    std::string lines = trace.GetStdString(kTXEncodingUTF8);
    text += lines;
    if (!lines.empty() && lines.back() != '\n') text += "\n";
    text += "---------------------\n";
  }
  return text;
}

// Takes over the caller's reference to file and releases it whether or not the path can be read or
// the stream opened.
void YDMemoryLeakChecker::WriteReport(Yardlow::Filing::IFileIdentifier* file, const SLeakResults& results) {
  if (!file) return;
  TXString path;
  if (file->GetFileFullPath(path) == 0) {
    std::string utf8 = path.GetStdString(kTXEncodingUTF8);
    TXString when;
    if (gSDK) gSDK->GetDateTimeString(when, kReportDateFormat, false);
    std::ofstream out(utf8, std::ios::binary | std::ios::trunc);
    if (out) out << ReportText(results, when.GetStdString(kTXEncodingUTF8));
  }
  file->Release();
}

// Uses up the reference to file on every path, so the caller must not release it again. The answer
// tells whether the leaks were collected.
bool YDMemoryLeakChecker::StopAndReport(Yardlow::Filing::IFileIdentifier* file) {
  if (!m_prepared || !m_running) {
    if (file) file->Release();
    return false;
  }
  SLeakResults results;
  bool collected = Collect(results);
  if (collected) {
    WriteReport(file, results);
  } else if (file) {
    file->Release();
  }
  return collected;
}

// A failure before the final call leaves the run going, so the caller can still stop it another
// way.
bool YDMemoryLeakChecker::StopAndReportToFolder() {
  if (!m_prepared || !m_running) return false;
  Yardlow::Filing::IApplicationFolders* folders = nullptr;
  Yardlow::Filing::IFolderIdentifier* folder = nullptr;
  Yardlow::Filing::IFileIdentifier* file = nullptr;
  JD_YDQueryInterface(IID_IApplicationFolders, reinterpret_cast<void**>(&folders));
  JD_YDQueryInterface(IID_IFolderIdentifier, reinterpret_cast<void**>(&folder));
  JD_YDQueryInterface(IID_IFileIdentifier, reinterpret_cast<void**>(&file));
  bool ok = folders && folder && file && folders->GetFolder(kLeakReportFolder, folder) == 0;
  // A fresh installation has no such folder yet: the report written into it
  // would then be lost while the answer still says it was made, so the
  // folder is made first, and a folder that cannot be made answers false.
  if (ok) {
    bool exists = false;
    // A failed query counts as a missing folder, so creation is tried then too.
    if (folder->ExistsOnDisk(exists) != 0 || !exists) ok = folder->CreateOnDisk() == 0;
  }
  if (ok) {
    // Takes the first free name, so earlier reports are kept: YDLeakReport.txt, then
    // YDLeakReport1.txt, YDLeakReport2.txt and so on.
    for (int i = 0;; ++i) {
      std::string name = "YDLeakReport" + (i > 0 ? std::to_string(i) : std::string()) + ".txt";
      bool exists = true;
      if (file->Set(folder, TXString(name.c_str(), kTXEncodingUTF8)) != 0 || file->ExistsOnDisk(exists) != 0) {
        ok = false;
        break;
      }
      if (!exists) break;
    }
  }
  if (folders) folders->Release();
  if (folder) folder->Release();
  if (!ok) {
    if (file) file->Release();
    return false;
  }
  // StopAndReport releases file, which is why only the failure path above does so.
  return StopAndReport(file);
}
