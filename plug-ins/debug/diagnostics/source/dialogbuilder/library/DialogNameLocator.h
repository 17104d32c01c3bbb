// The universal names of the dialog layouts that a tree of C and C++ sources
// runs or attaches help to: one record per line that calls a dialog (or
// help) routine with a quoted name, as the host walks the folder.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "HostFiling.h"
#include "YCOMPtr.h"

namespace DialogBuilder::Library {

struct DialogNameRecord {
  std::string name;
  std::string file;
  std::string kind;  // "Dialog", "Special" or "Unknown"
  std::string line;  // "Line %d:" and the text read
};

class CDialogUniversalNameLocator : public Yardlow::Filing::IFolderContentListener {
 public:
  CDialogUniversalNameLocator() = default;
  ~CDialogUniversalNameLocator() override = default;

  // Consumes the reference; the records of the walk replace the earlier ones.
  void ScanFolder(YCOMPtr<Yardlow::Filing::IFolderIdentifier> folder);
  int32_t OnFolder(Yardlow::Filing::IFolderIdentifier*, intptr_t, intptr_t) override { return 0; }
  int32_t OnFile(Yardlow::Filing::IFileIdentifier* file, intptr_t, intptr_t) override;

  // The records of one open source file, read as text in pieces of at most
  // 499 bytes up to a line end, each piece counting as one line; and the
  // same over a text held in memory.
  void ScanSourceFile(std::istream& file, const std::string& path);
  void ScanSourceText(const std::string& text, const std::string& path);
  // The last quoted literal inside the parentheses of the call that starts
  // at the keyword's position; false when the line holds none.
  static bool ExtractQuotedName(const std::string& line, size_t position, std::string& out);

  const std::vector<DialogNameRecord>& GetRecords() const { return fRecords; }

 private:
  std::vector<DialogNameRecord> fRecords;
};

}  // namespace DialogBuilder::Library
