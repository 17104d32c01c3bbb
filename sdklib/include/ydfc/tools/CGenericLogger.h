// A file logger: time-stamped lines collected in memory and appended to a
// text file in a host folder when flushed or destroyed. It takes a Python
// script's standard output and error through IPythonLogger. One module-wide
// mutex guards the lines and the file writes of every logger, so loggers may
// be used from several threads.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "HostFiling.h"
#include "IPythonLogger.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "YCOMPtr.h"

namespace YDFC::Tools {

class CGenericLogger : public Yardlow::Scripting::IPythonLogger {
 public:
  // The file in one of the host's standard folders.
  CGenericLogger(int32_t folderKind, const TXString& fileName);
  // The file in a host folder (borrowed).
  CGenericLogger(Yardlow::Filing::IFolderIdentifier* folder, const TXString& fileName);
  // The file in one of the host's standard folders, found only when lines
  // are first written: a logger made on a thread that must not call the host
  // collects its lines there, and the thread that writes them finds the file.
  struct SFindFileLater {};
  CGenericLogger(int32_t folderKind, const TXString& fileName, SFindFileLater);
  ~CGenericLogger() override;
  CGenericLogger(const CGenericLogger&) = delete;
  CGenericLogger& operator=(const CGenericLogger&) = delete;

  void WriteStdOut(const char* text) override;
  void WriteStdErr(const char* text) override;
  void AddLine(const TXString& text);
  void LogException(const std::exception& e);
  // Appends the collected lines to the file and empties the list.
  void Flush();
  bool HasErrorOutput() const { return fHasErrorOutput; }
  // Whether the host gave the logger a file identifier.
  bool HasFile() const { return bool(fFile); }

 private:
  static YCOMPtr<Yardlow::Filing::IFileIdentifier> FindFile(int32_t folderKind, const TXString& fileName);

  YCOMPtr<Yardlow::Filing::IFileIdentifier> fFile;
  int32_t fLaterFolderKind = -1;  // a file still to be found, in this folder
  TXString fLaterFileName;
  TXStringArray fLines;
  TXString fPrefix;
  bool fHasErrorOutput = false;
  std::vector<TXString> fContext;
};

}  // namespace YDFC::Tools
