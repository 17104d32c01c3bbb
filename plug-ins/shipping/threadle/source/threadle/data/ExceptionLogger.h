// The logger a program run hands to the host's engine, the parsers that turn
// the engine's error text into reported locations, the debug target of the
// node tool and the debug values of the last run kept in the document.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "IPythonLogger.h"
#include "TXString.h"
#include "YDTypes.h"
#include "threadle/data/RunContexts.h"

namespace Threadle::Data {

class CThreadleExceptionLogger : public Yardlow::Scripting::IPythonLogger {
 public:
  void WriteStdOut(const char* text) override { fOutput.push_back(TXString(text ? text : "")); }
  void WriteStdErr(const char* text) override { fErrors.push_back(TXString(text ? text : "")); }
  void GetErrorText(TXString& out) const;
  void GetOutputText(TXString& out) const;
  bool HasErrors() const { return !fErrors.empty(); }
  bool HasOutput() const { return !fOutput.empty(); }
  void Clear() {
    fErrors.clear();
    fOutput.clear();
  }

 private:
  std::vector<TXString> fOutput;
  std::vector<TXString> fErrors;
};

// Names the node and output port whose values the user asked to see, while it lives.
class CNodeDebugContext {
 public:
  CNodeDebugContext(KDObjectHandle node, int64_t port);
  virtual ~CNodeDebugContext();
  CNodeDebugContext(const CNodeDebugContext&) = delete;
  CNodeDebugContext& operator=(const CNodeDebugContext&) = delete;
};

}  // namespace Threadle::Data

namespace Threadle {

// Lines of a text split at every line feed; a carriage return stays in its
// line and an empty last piece is dropped.
std::vector<TXString> SplitErrorLines(const TXString& text);
// All decimal digits of a text read as one number, saturating at the
// largest 64-bit value; 0 without a digit. An error text comes from the
// script run: a long run of digits in it would overflow a plain integer
// read (undefined, and a wrapped line number), so it stays the largest.
int64_t DigitsNumber(const TXString& text);

void ParseSyntaxErrorText(const TXString& text, TXString& message, std::vector<Data::SExceptLine>& lines);
void ParseTracebackText(const TXString& text, TXString& message, std::vector<Data::SExceptLine>& lines);
void ParseErrorLineText(const TXString& text, TXString& message, std::vector<Data::SExceptLine>& lines);

bool GetDebugTarget(KDObjectHandle& node, int64_t& port);

// Debug values by (node id, port), in the drawing header.
using DebugValueMap = std::map<std::pair<int32_t, int16_t>, std::vector<TXString>>;
void SaveDebugValues(const DebugValueMap& values);
void LoadDebugValues(DebugValueMap& values);
void ClearDebugValues();

}  // namespace Threadle
