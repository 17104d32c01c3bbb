// The user-visible texts of a layout (title, OK and Cancel with their help,
// every control's label and help) collected by control ID and written as a
// script's lookup function, help statements, a strings file or a positional
// list of texts; and the same for the controls' alternative texts.
#pragma once

#include <string>
#include <vector>

#include "TXStringArray.h"
#include "dialogbuilder/library/LayerTraverser.h"
#include "dialogbuilder/library/ysexporter/ExportContext.h"

namespace DialogBuilder::Library::YSExporter {

struct TextEntry {
  int64_t id = 0;
  TXString name;
  TXString label;
  TXString help;
};

class CTextsExporter : public IElementsListener {
 public:
  explicit CTextsExporter(const ExportContext& context) : fContext(context) {}
  void OnEnd() override;
  void OnElement(CDBControl* control) override;

  void WritePluginStringFunction(Yardlow::Filing::IStdFile* file, int32_t labelBase, int32_t helpBase, bool python);
  void WriteHelpTextStatements(Yardlow::Filing::IStdFile* file, bool python) const;
  void WriteStringsFile(Yardlow::Filing::IStdFile* file, Yardlow::Filing::IStdFile* helpFile) const;
  void WriteTableStrings(Yardlow::Filing::IStdFile* file, int32_t& counter, const Controls::SStringTable& table) const;
  void FillStringArray(TXStringArray& out) const;

  const std::vector<TextEntry>& GetEntries() const { return fEntries; }
  // The IDs met more than once; each is written for its first control only.
  const std::vector<int64_t>& GetDuplicates() const { return fDuplicates; }

 protected:
  void Add(CDBControl* control, bool alternative);
  const ExportContext& fContext;
  std::vector<TextEntry> fEntries;
  std::vector<int64_t> fDuplicates;
};

class CAltTextsExporter : public CTextsExporter {
 public:
  using CTextsExporter::CTextsExporter;
  void OnElement(CDBControl* control) override { Add(control, true); }
};

// The random label of n letters and a colon, and the random help of n "a",
// drawn from the C library's generator as the test run seeds it.
TXString RandomLabel(int r);
TXString RandomHelp(int r);

}  // namespace DialogBuilder::Library::YSExporter
