/*
 * Collects the quoted names passed to dialog and help routines in source files. A folder walk
 * calls back once per file; files with a known source extension are opened and read piece by
 * piece, and a piece that names a routine with a quoted argument adds a record. Records pile up
 * across files until the next folder scan clears them. Text held in memory takes the same path
 * through a string stream.
 */
#include "dialogbuilder/library/DialogNameLocator.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ISDK.h"
#include "ModuleLink.h"

namespace DialogBuilder::Library {

namespace {
constexpr size_t kReadBuffer = 500;
bool IsSourceExtension(const TXString& extension) {
  for (const char* e : {"cpp", "px", "inl", "h", "cp", "c"})
    if (extension.EqualNoCase(TXString(e))) return true;
  return false;
}
}  // namespace

// The old records go even when the folder is null, so the list is then empty.
void CDialogUniversalNameLocator::ScanFolder(YCOMPtr<Yardlow::Filing::IFolderIdentifier> folder) {
  fRecords.clear();
  if (folder) folder->EnumerateContents(this, true);
}

// Files that are skipped or can't be opened return 0 just as scanned ones do.
int32_t CDialogUniversalNameLocator::OnFile(Yardlow::Filing::IFileIdentifier* file, intptr_t, intptr_t) {
  TXString extension, path;
  if (!file || file->GetFileExtension(extension) != 0 || !IsSourceExtension(extension)) return 0;
  if (file->GetFileFullPath(path) != 0) return 0;
  std::ifstream in(std::filesystem::path(path.GetStdString()));
  if (!in) return 0;
  if (gSDK) gSDK->ShowAlert(path, TXString(), true, TXString(), TXString(), TXString());
  ScanSourceFile(in, path.GetStdString());
  return 0;
}

// Finds the parenthesis that closes the call, then searches backwards from it. In
// RunNamedDialog(f(1), "Setup", 2) the inner pair raises the depth to 2 and back, the search
// passes over the 2, and the result is Setup. An empty literal counts as found and gives an empty
// name.
bool CDialogUniversalNameLocator::ExtractQuotedName(const std::string& line, size_t position, std::string& out) {
  const size_t open = line.find('(', position);
  if (open == std::string::npos) return false;
  int depth = 1;
  size_t close = std::string::npos;
  for (size_t i = open + 1; i < line.size() && close == std::string::npos; ++i) {
    if (line[i] == '(') ++depth;
    if (line[i] == ')' && --depth == 0) close = i;
  }
  if (close == std::string::npos) return false;
  size_t end = close;
  while (end > position && line[end - 1] != '\'' && line[end - 1] != '"') --end;
  if (end <= position) return false;
  // The opening mark must match the closing one, so an apostrophe within double quotes stays part
  // of the name.
  const char quote = line[end - 1];
  size_t start = end - 1;
  while (start > position && line[start - 1] != quote) --start;
  if (start <= position) return false;
  out = line.substr(start, end - 1 - start);
  return true;
}

void CDialogUniversalNameLocator::ScanSourceText(const std::string& text, const std::string& path) {
  std::istringstream in(text);
  ScanSourceFile(in, path);
}

void CDialogUniversalNameLocator::ScanSourceFile(std::istream& in, const std::string& path) {
  static const char* const dialogs[] = {"RunLayoutDialog", "RunDialogLayout", "RunNamedDialog", "RunDialog"};
  int number = 0;
  for (;;) {
    // One read: up to a line end (kept) or 499 bytes. The file is read as
    // text, so a CR LF line end reads as LF alone, as the sources' own
    // platform reads them.
    std::string line;
    while (line.size() < kReadBuffer - 1) {
      int c = in.get();
      if (c == std::char_traits<char>::eof()) break;
      // A CR without a following LF is kept as an ordinary byte and doesn't end the line.
      if (c == '\r' && in.peek() == '\n') c = in.get();
      line += char(c);
      if (c == '\n') break;
    }
    // A blank source line still holds its LF, so an empty piece means the end of the input.
    if (line.empty()) break;
    // Pieces are counted, not line ends: a line of 1200 bytes is read as 499, 499 and 202 and
    // raises the number by three.
    ++number;
    std::string name;
    const char* kind = nullptr;
    // The first keyword found in list order ends this loop, with or without a name. Without one
    // the help routines below get their turn, so a piece yields at most one record.
    for (const char* keyword : dialogs) {
      const size_t p = line.find(keyword);
      if (p == std::string::npos) continue;
      if (ExtractQuotedName(line, p, name)) kind = "Dialog";
      break;
    }
    if (!kind) {
      const size_t p = line.find("AddWhatIsThisWnd");
      if (p != std::string::npos && ExtractQuotedName(line, p, name)) kind = "Special";
    }
    if (!kind) {
      const size_t p = line.find("DisplayContextualHelp");
      if (p != std::string::npos && ExtractQuotedName(line, p, name)) kind = "Unknown";
    }
    if (kind) fRecords.push_back({name, path, kind, "Line " + std::to_string(number) + ":" + line});
  }
}

}  // namespace DialogBuilder::Library
