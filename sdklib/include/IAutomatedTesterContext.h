// The automated tester's context, a service that the diagnostics module
// registers as a provider: whether a command file is being executed, which
// document its last "open_file" named, and the automation log.
#pragma once

#include "IYDSingletonUnknown.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace Yardlow {

class YD_EXPORT_TYPE IAutomatedTesterContext : public IYDSingletonUnknown {
 public:
  virtual bool IsRunning() = 0;
  virtual void GetCurrentFilePath(TXString& out) = 0;
  // One line "[tag] current file path".
  virtual void AddLogTag(const TXString& tag) = 0;
  virtual void AddLogLines(const TXStringArray& lines) = 0;
  virtual void AddLogLine(const TXString& line) = 0;
};

}  // namespace Yardlow
