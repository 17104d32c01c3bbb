// The Python side of one reference item: its Yardscript declaration, its
// call form in the host's module "ys", and its entry of the stub module
// that editors read for code completion.
#pragma once

#include <memory>
#include <vector>

#include "TXString.h"
#include "scriptreference/ItemData.h"
#include "scriptreference/StdFileWrapper.h"

namespace YSFR::Data {

class CPyExportBase;

class CPyExporter {
 public:
  explicit CPyExporter(const CItemData& item) : fItem(item) {}
  virtual ~CPyExporter() = default;

  TXString GetDeclaration() const;
  TXString GetCallForm() const;
  // The stub's def, documentation and dummy return value; the description
  // comes split into lines.
  void WriteStubEntry(CStdFileWrapper& writer, const std::vector<TXString>& description) const;

  // A text as the stub may hold it: TAB and printable ASCII stay, '~' and
  // the degree sign become blanks, curly double quotes straight ones, the
  // rest '_'.
  static TXString CleanStubText(const TXString& text);

  // The inside of the item's wrapper in the binding source.
  void WriteFunctionBody(CStdFileWrapper& writer) const;
  // 0 input, 1 output, 2 both; 0 for a mode without a writer.
  int32_t GetParameterDirection(size_t index) const;
  // The writer of the item's parameter by its mode, or of a result of the
  // type name on the generator's result record; null where the binding
  // has none.
  std::unique_ptr<CPyExportBase> CreateParameterWriter(size_t index) const;
  std::unique_ptr<CPyExportBase> CreateResultWriter(const TXString& typeName) const;

 private:
  void WriteStandardBody(CStdFileWrapper& writer) const;
  void WriteCriteriaBody(CStdFileWrapper& writer) const;
  const CItemData& fItem;
  CItemParam fResultRecord;
};

}  // namespace YSFR::Data
