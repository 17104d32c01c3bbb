#include "memoryleak/LeakReportReader.h"

#include <cstdint>
#include <limits>

#include "HostQuery.h"
#include "HostServices.h"

namespace MemoryLeak {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The run of decimal digits from the first digit at or after start. The
// report's sizes and total are written as 64-bit counts; read back as 32-bit
// signed numbers, a total above 2,147,483,647 bytes (a long session's
// leaks) would come out as a wrong, even negative, figure. They are read as
// unsigned 64-bit values instead, stopping at the largest one rather than
// wrapping.
uint64_t DigitsFrom(const TXString& line, int64_t start) {
  const int64_t n = int64_t(line.GetLength());
  int64_t i = start < 0 ? 0 : start;
  while (i < n && !IsDigit(line.GetAt(i))) ++i;
  uint64_t value = 0;
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  for (; i < n && IsDigit(line.GetAt(i)); ++i) {
    const uint64_t digit = uint64_t(line.GetAt(i) - u'0');
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return value;
}

bool HasNonBlank(const TXString& line) {
  for (size_t i = 0; i < line.GetLength(); ++i)
    if (!TXString::IsWhitespace(line.GetAt(i))) return true;
  return false;
}

}  // namespace

void ParseLeakReport(const TXStringArray& lines, SLeakResults& out) {
  static const TXString kBlock("Persistent Block");
  static const TXString kDashes("---------------------");
  static const TXString kTotal("Total Leaked Memory: ");
  uint64_t size = 0;
  TXString text;
  bool inBlock = false;
  for (size_t i = 0; i < lines.GetSize(); ++i) {
    const TXString& line = lines.GetAt(i);
    if (line.Find(kBlock, 0, false) >= 0) {
      size = DigitsFrom(line, 0);
      inBlock = true;
    } else if (line.Find(kDashes, 0, false) >= 0) {
      out.m_results.emplace(size, text);
      size = 0;
      text.Clear();
      inBlock = false;
    } else if (!inBlock || line.IsEmpty()) {
      const int64_t at = line.Find(kTotal, 0, false);
      if (at >= 0) out.m_totalLeakedBytes = DigitsFrom(line, at + int64_t(kTotal.GetLength()));
    } else if (HasNonBlank(line)) {
      text += line;
      text += "\n";
    }
  }
}

bool ReadLeakReport(Yardlow::Filing::IFileIdentifier* file, SLeakResults& out) {
  YCOMPtr<Yardlow::Filing::IStdFile> reader = QueryHostInterface<Yardlow::Filing::IStdFile>(IID_IStdFile);
  if (!file || !reader || reader->OpenRead(file, false) != 0) return false;
  TXStringArray lines;
  reader->ReadLines(lines);
  reader->Close();
  ParseLeakReport(lines, out);
  return true;
}

}  // namespace MemoryLeak
