// Line-based session scripts for the host stand-in. Each line is a command
// and its arguments; '#' starts a comment. Commands register themselves with
// a static SessionCommand object, so each part of the host adds its own.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

class YDHOST_API Session {
 public:
  Session(Host& host, std::ostream& out, std::string pluginDir, std::string outDir);
  ~Session();
  // Answers 0 when every line succeeded; stops at the first failing line.
  int RunFile(const std::string& path);
  int RunLine(const std::string& line);

  Host& host;
  std::ostream& out;
  std::string pluginDir;
  std::string outDir;
  std::map<std::string, IYDUnknown*> objects;  // named objects the session holds a reference to
  int lineNumber = 0;

  // A module named by its library: a path, or a name in the plug-in folder.
  // A name that misses only by its case gives the exact one in *hint.
  std::string ResolvePlugin(const std::string& name, std::string* hint = nullptr) const;
  // A failure found while a line runs, by code the line called (a chooser
  // handed a file that does not exist): reported at once, and the line fails
  // when it returns.
  void FailLater(const std::string& why);
  // The session file being run (empty for lines run one by one).
  std::string scriptPath;
  // Reports a failing line: "error (line N): why" on the error stream (the
  // output when there is none). When the line named an object by a label
  // that stands for nothing, a usage message gives way to "no object <label>".
  void Fail(const std::string& why);
  // Noted by the label resolver (LabelledObject) for the line being run.
  void NoteUnknownLabel(const std::string& label);
  std::string lastError;
  // Where failures go: `ydhost run` sets standard error; without it they go
  // to the output with everything else.
  std::ostream* err = nullptr;
  std::string unknownLabel;  // the first label of the current line that named nothing
  bool failedLater = false;  // FailLater was called during the current line
  // Values later lines name as {name} (a server's address, say).
  std::map<std::string, std::string> values;
};

using SessionCommandFn = int (*)(Session& session, const std::vector<std::string>& args);

// What a part of the host still holds of the scripted user when a session
// file has run to its end (an answer queued for a dialog that never came):
// one text per leftover, each a violation of the session.
using SessionLeftoverFn = void (*)(Host& host, std::vector<std::string>& leftovers);
struct YDHOST_API SessionLeftovers {
  explicit SessionLeftovers(SessionLeftoverFn fn);
};
// What was still under way when a session file ended and is no mistake of
// the host's rules (a tool still running, its clicks never completed): one
// line each on the error stream, "note: the session ended with ...".
struct YDHOST_API SessionEndNotices {
  explicit SessionEndNotices(SessionLeftoverFn fn);
};

struct YDHOST_API SessionCommand {
  SessionCommand(const char* name, const char* usage, SessionCommandFn fn);
};

// Prints what a module registered: one line per class.
YDHOST_API void PrintModule(const Module& module, std::ostream& out);
YDHOST_API std::vector<std::string> SplitWords(const std::string& line);
// Whether every quote of a line is closed (a '#' comment already removed).
YDHOST_API bool QuotesClosed(const std::string& line);
// A whole argument as a number; false for an empty text, trailing characters,
// a value that is not finite ("inf", "nan", 1e400) or an integer outside 32
// bits.
YDHOST_API bool ParseNumber(const std::string& text, double& out);

// The first unquoted word of a line that reads as a number outside the
// document's range (kDocumentRange) (or not finite), or an empty text when there is none.
YDHOST_API std::string NumberOutOfRange(const std::string& line);
YDHOST_API bool ParseInteger(const std::string& text, int32_t& out);

}  // namespace ydhost
