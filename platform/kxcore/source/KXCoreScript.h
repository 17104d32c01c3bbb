// What the core-library stand-in answers: per routine a queue of scripted
// answers (the flag it reports, the out values it writes and the edits of the
// caller's parameter record), the numbered variables, and the log of every
// call in order.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "TXString.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"

namespace kxcore {

// One scripted change: an argument entry ("argN=VALUE") or a field of the
// record passed by address ("text@OFFSET=", "byte@", "short@", "int@",
// "real@").
struct Edit {
  enum Kind { kArg, kText, kByte, kShort, kInt, kReal } kind = kArg;
  int32_t where = 0;  // entry number or byte offset
  std::string value;
};

struct Answer {
  bool flag = true;
  std::vector<Edit> edits;
};

class Script {
 public:
  // "<routine> yes|no|1|0 [edit ...]"; false (and why) for a malformed line.
  bool Queue(const std::string& line, std::string* why = nullptr);
  // The next answer queued for the routine; false when none is.
  bool Next(const std::string& routine, Answer& out);
  size_t Pending() const;

  // Applies the edits to the table and to the record the routine received;
  // an edit outside the record's known size, a text field not on an 8-byte
  // boundary or an entry of the wrong type is refused and logged.
  void Apply(const std::string& routine, const Answer& answer,
             YDFC::ExtensionSupport::PluginLibraryValueRecord* table, void* record, size_t recordSize);

  void Log(const std::string& line) { fLog.push_back(line); }
  const std::vector<std::string>& Calls() const { return fLog; }
  void ClearCalls() { fLog.clear(); }
  void Reset();

  std::map<int32_t, int32_t> longs;
  std::map<int32_t, TXString> texts;

 private:
  std::map<std::string, std::deque<Answer>> fQueues;
  std::vector<std::string> fLog;
};

// "NAME 0=3 1=record:\"text\" 2=flag" of a call as it arrived.
std::string Describe(const std::string& routine, const YDFC::ExtensionSupport::PluginLibraryValueRecord* table);

}  // namespace kxcore
