// Collects the lines of one generated text file in memory and writes them
// all when the file is closed: a generator builds lines from fragments
// without touching the disk, and a file it gives up on stays untouched.
#pragma once

#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "YCOMPtr.h"

namespace YSFR::Data {

class CStdFileWrapper {
 public:
  CStdFileWrapper();
  virtual ~CStdFileWrapper();
  CStdFileWrapper(const CStdFileWrapper&) = delete;
  CStdFileWrapper& operator=(const CStdFileWrapper&) = delete;

  // Mode 0 plain, any other value marked (the service's text marker first,
  // then its marked-mode line writers). Takes over
  // the caller's reference to the file and clears it. 0 on success.
  int32_t Open(Yardlow::Filing::IFileIdentifier*& file, uint8_t mode);
  void WriteLine(const TXString& text);
  void Write(const TXString& text);
  void EndLine();
  void WriteLines(const std::vector<TXString>& lines);
  void Close();

  const std::vector<TXString>& GetLines() const { return fLines; }
  bool IsLineOpen() const { return fOpenLine; }

 private:
  uint8_t fMode = 0;
  YCOMPtr<Yardlow::Filing::IStdFile> fFile;
  std::vector<TXString> fLines;
  bool fOpenLine = false;
};

}  // namespace YSFR::Data
