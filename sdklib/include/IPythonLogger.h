// What the host's Python engine hands a script's standard output and standard
// error text to.
#pragma once

namespace Yardlow::Scripting {

class IPythonLogger {
 public:
  virtual ~IPythonLogger() = default;
  // NUL-terminated UTF-8 texts.
  virtual void WriteStdOut(const char* text) = 0;
  virtual void WriteStdErr(const char* text) = 0;
};

}  // namespace Yardlow::Scripting
