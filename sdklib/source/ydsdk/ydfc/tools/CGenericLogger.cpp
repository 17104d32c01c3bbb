// The generic file logger.
#include "ydfc/tools/CGenericLogger.h"

#include <ctime>
#include <mutex>

#include "HostQuery.h"

namespace YDFC::Tools {

namespace {

// One lock for the lines and file writes of every logger of the module.
std::mutex gLogFileMutex;

TXString TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // "Thu Dec 17 01:09:16 2026" and a line break, which goes; the re-entrant
  // form, since loggers stamp their lines on several threads.
  char text[64] = {};
  asctime_r(&local, text);
  TXString stamp(text);
  stamp.Replace(TXString("\n"), TXString(), false);
  return stamp;
}

}  // namespace

// The file identifier is kept as soon as the host gives one; a host that
// gives no folder or file identifier leaves the logger without a file.
CGenericLogger::CGenericLogger(int32_t folderKind, const TXString& fileName)
    : fFile(FindFile(folderKind, fileName)), fPrefix("PythonScript: ") {}

CGenericLogger::CGenericLogger(int32_t folderKind, const TXString& fileName, SFindFileLater)
    : fLaterFolderKind(folderKind), fLaterFileName(fileName), fPrefix("PythonScript: ") {}

YCOMPtr<Yardlow::Filing::IFileIdentifier> CGenericLogger::FindFile(int32_t folderKind, const TXString& fileName) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<Yardlow::Filing::IFolderIdentifier> folder =
      QueryHostInterface<Yardlow::Filing::IFolderIdentifier>(IID_IFolderIdentifier);
  if (!folder) return file;
  folder->SetStandardFolder(folderKind, true);
  if (file) file->SetFolderAndName(folder.Get(), fileName);
  return file;
}

CGenericLogger::CGenericLogger(Yardlow::Filing::IFolderIdentifier* folder, const TXString& fileName)
    : fFile(QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier)), fPrefix("PythonScript: ") {
  if (fFile && folder) fFile->SetFolderAndName(folder, fileName);
}

CGenericLogger::~CGenericLogger() {
  Flush();
  fContext.clear();
  fFile.Reset();
}

void CGenericLogger::AddLine(const TXString& text) {
  TXString line = TimeStamp() + TXString(" ");
  if (!fContext.empty()) line += fContext.back();
  line += text;
  std::lock_guard<std::mutex> lock(gLogFileMutex);
  fLines.Append(line);
}

void CGenericLogger::WriteStdOut(const char* text) {
  AddLine(fPrefix + TXString("StdOut: ") + TXString(text ? text : ""));
}

void CGenericLogger::WriteStdErr(const char* text) {
  AddLine(fPrefix + TXString("StdErr: ") + TXString(text ? text : ""));
  fHasErrorOutput = true;
}

void CGenericLogger::LogException(const std::exception& e) { AddLine(TXString("EXCEPTION: ") + TXString(e.what())); }

void CGenericLogger::Flush() {
  std::lock_guard<std::mutex> lock(gLogFileMutex);
  // A file still to be found is looked for only when there is something to
  // write, so a logger that collected nothing never calls the host.
  if (!fFile && fLaterFolderKind >= 0 && !fLines.IsEmpty()) {
    fFile = FindFile(fLaterFolderKind, fLaterFileName);
    fLaterFolderKind = -1;
  }
  if (fFile) {
    // One call appends the whole list (an empty one included), so lines of
    // loggers sharing the file never interleave.
    if (YCOMPtr<Yardlow::Filing::IStdFile> out = QueryHostInterface<Yardlow::Filing::IStdFile>(IID_IStdFile))
      out->WriteLines(fFile.Get(), 0, fLines);
  }
  fLines.Clear();
}

}  // namespace YDFC::Tools
