/*
 * Keeps the tester's current path and log file and appends log lines to that file. AddLogTag and
 * AddLogLine both end in AddLogLines, which drops the lines when no log file is set.
 */
#include "automation/AutomatedTesterContext.h"

#include "HostQuery.h"
#include "HostServices.h"

namespace Automation {

CAutomatedTesterContextImpl::~CAutomatedTesterContextImpl() {
  if (fLogFile) fLogFile->Release();
}

void CAutomatedTesterContextImpl::SetLogFile(const TXString& path) {
  // The old file goes first, so an empty or refused path leaves no log file rather than the
  // earlier one.
  if (fLogFile) {
    fLogFile->Release();
    fLogFile = nullptr;
  }
  if (path.IsEmpty()) return;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (!file || file->Set(path) != 0) return;
  fLogFile = file.Detach();
}

void CAutomatedTesterContextImpl::AddLogTag(const TXString& tag) {
  // Tag "saved" with the current path "a.txt" logs "[saved] a.txt".
  TXString line("[");
  line += tag;
  line += "] ";
  line += fCurrentFilePath;
  AddLogLine(line);
}

void CAutomatedTesterContextImpl::AddLogLine(const TXString& line) {
  TXStringArray lines;
  lines.Append(line);
  AddLogLines(lines);
}

void CAutomatedTesterContextImpl::AddLogLines(const TXStringArray& lines) {
  if (!fLogFile) return;
  YCOMPtr<Yardlow::Filing::IStdFile> file = QueryHostInterface<Yardlow::Filing::IStdFile>(IID_IStdFile);
  if (file) file->AppendLines(fLogFile, 0, lines);
}

}  // namespace Automation
