// The command file of the automation: a command word is a whole line
// (compared without case), its argument the next line; other lines are
// passed over. The reading is apart from the host calls, so that the same
// interpreter serves the tester and the fuzz target.
#pragma once

#include "TXString.h"

namespace Automation {

class ILineSource {
 public:
  virtual ~ILineSource() = default;
  // The next line without its end; false at the end of the file.
  virtual bool ReadLine(TXString& out) = 0;
};

class ICommandSink {
 public:
  virtual ~ICommandSink() = default;
  // false stops the command file.
  virtual bool OpenFile(const TXString& path) = 0;
  virtual void SaveFile(const TXString& path) = 0;
  virtual void CloseFile() = 0;
  virtual void ExportSavedViews(const TXString& prefix) = 0;
  virtual void ExportDocument(const TXString& path) = 0;
  // text: every line before "end_script", each followed by "\n".
  virtual void RunYardscript(const TXString& text) = 0;
  virtual void RunPython(const TXString& text) = 0;
  virtual void RunScriptFile(const TXString& path) = 0;
  // An empty path: no log file.
  virtual void SetLogFile(const TXString& path) = 0;
};

// Executes the commands up to the end of the lines or a failed "open_file".
void ExecuteCommandFile(ILineSource& lines, ICommandSink& sink);

}  // namespace Automation
