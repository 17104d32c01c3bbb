/*
 * Lines gather in fLines, with fOpenLine telling whether the last one may still grow, and only
 * Close passes them to the host's file object. Open comes first, since it opens the file for
 * writing and keeps the mode by which Close picks its line writers.
 */
#include "scriptreference/StdFileWrapper.h"

#include "HostQuery.h"

namespace YSFR::Data {

using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IStdFile;

CStdFileWrapper::CStdFileWrapper() : fFile(QueryHostInterface<IStdFile>(IID_IStdFile)) {}

CStdFileWrapper::~CStdFileWrapper() = default;

int32_t CStdFileWrapper::Open(IFileIdentifier*& file, uint8_t mode) {
  fMode = mode;
  int32_t result = -1;
  if (fFile && file) result = fFile->OpenNewWrite(file);
  // The reference is given up even when opening fails, so the caller has nothing left to release.
  if (file) file->Release();
  file = nullptr;
  return result;
}

void CStdFileWrapper::WriteLine(const TXString& text) {
  if (fOpenLine)
    fLines.back() += text;
  else
    fLines.push_back(text);
  fOpenLine = false;
}

void CStdFileWrapper::Write(const TXString& text) {
  if (!fOpenLine) {
    fLines.emplace_back();
    fOpenLine = true;
  }
  fLines.back() += text;
}

void CStdFileWrapper::EndLine() {
  // With no line open this adds an empty one, which is how callers get a blank line.
  if (!fOpenLine) fLines.emplace_back();
  fOpenLine = false;
}

void CStdFileWrapper::WriteLines(const std::vector<TXString>& lines) {
  if (lines.empty()) return;
  // The first text completes an open line: after Write of "a", the lines "b" and "c" give "ab" and
  // "c".
  WriteLine(lines.front());
  for (size_t i = 1; i < lines.size(); ++i) fLines.push_back(lines[i]);
}

void CStdFileWrapper::Close() {
  if (fFile) {
    fFile->SetLineOutput(1);
    const bool marked = fMode != 0;
    if (marked) fFile->WriteUTF8Marker();
    for (const TXString& line : fLines) {
      if (marked)
        line.IsEmpty() ? fFile->WriteMarkedNewLine() : fFile->WriteMarkedStringLine(line);
      else
        line.IsEmpty() ? fFile->WriteNewLine() : fFile->WriteStringLine(line);
    }
    fFile->Close();
  }
  fLines.clear();
  fOpenLine = false;
}

}  // namespace YSFR::Data
