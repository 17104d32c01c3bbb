// The automated tester's context service, registered as a provider: the
// tester sets its fields while a command file runs; other modules read them
// and log through it.
#pragma once

#include "HostFiling.h"
#include "IAutomatedTesterContext.h"
#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Automation {

class CAutomatedTesterContextImpl : public YCOMImpl<Yardlow::IAutomatedTesterContext> {
 public:
  explicit CAutomatedTesterContextImpl(CallBackBlock*) {}
  ~CAutomatedTesterContextImpl() override;

  bool IsRunning() override { return fRunning; }
  void GetCurrentFilePath(TXString& out) override { out = fCurrentFilePath; }
  void AddLogTag(const TXString& tag) override;
  void AddLogLines(const TXStringArray& lines) override;
  void AddLogLine(const TXString& line) override;

  void SetRunning(bool running) { fRunning = running; }
  void SetCurrentFilePath(const TXString& path) { fCurrentFilePath = path; }
  // An empty path: no log file.
  void SetLogFile(const TXString& path);

 private:
  bool fRunning = false;
  Yardlow::Filing::IFileIdentifier* fLogFile = nullptr;
  TXString fCurrentFilePath;
};

}  // namespace Automation
