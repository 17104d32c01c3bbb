// A program text with the character range of each node's code in it, and
// the script locations reported while it ran: what maps an error back to the
// node and line that produced it.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "threadle/data/RunContexts.h"

namespace Threadle::Data {

struct SNodeCodeRange {
  int64_t start = 0;
  int64_t end = 0;
  KDObjectHandle node = nullptr;
  int32_t kind = 0;  // 0 class code, 1 call code
  int64_t startLine = -1;
  int64_t endLine = -1;
};

struct SScriptCodeMap {
  TXString programText;
  std::vector<SNodeCodeRange> ranges;
  std::vector<SExceptLine> exceptionLines;

  void AddNodeCodeRange(int64_t start, int64_t end, int32_t kind, KDObjectHandle node) {
    ranges.push_back({start, end, node, kind, -1, -1});
  }
  void ShiftCallRanges(int64_t offset) {
    for (SNodeCodeRange& r : ranges)
      if (r.kind == 1) {
        r.start += offset;
        r.end += offset;
      }
  }
  void SetExceptionLines(const std::vector<SExceptLine>& lines) {
    if (&lines != &exceptionLines) exceptionLines = lines;
  }
  void Clear() {
    ranges.clear();
    exceptionLines.clear();
    programText = TXString();
  }
};

}  // namespace Threadle::Data

namespace Threadle {

// Reports an engine error text against the code map (the exception dialog).
void ParseScriptError(Data::SScriptCodeMap& codeMap, const TXString& errorText);
// The report text of the exception dialog; the nodes its entries name come
// back in order. Empty when no reported line lies in a node's code.
TXString BuildExceptionReport(Data::SScriptCodeMap& codeMap, const std::vector<Data::SExceptLine>& lines,
                              std::vector<KDObjectHandle>& nodes);
void ShowExceptionReport(Data::SScriptCodeMap& codeMap, const TXString& message,
                         const std::vector<Data::SExceptLine>& lines);
void ShowScriptWarnings(const TXString& text);

}  // namespace Threadle
