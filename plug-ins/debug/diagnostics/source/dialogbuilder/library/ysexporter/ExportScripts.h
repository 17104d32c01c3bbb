// The script exports of a layout: the Yardscript dialog script with its
// string files, the test script the host runs at once, and the Python script.
// Each builds the statement writers on one traverser of the active layer and
// writes its fixed lines around their sections.
#pragma once

#include "dialogbuilder/library/ysexporter/StatementExporters.h"
#include "dialogbuilder/library/ysexporter/TextsExporter.h"

namespace DialogBuilder::Library::YSExporter {

using Yardlow::Filing::IFileIdentifier;

class CExportYSScript {
 public:
  CExportYSScript() = default;
  virtual ~CExportYSScript() = default;

  void Export();
  void WriteScript(IFileIdentifier* file, const CLayerTraverser& traverser, bool resourcesInScript, bool embed);
  void WriteStringsFiles(IFileIdentifier* file, const CLayerTraverser& traverser);
  void WriteAltStringsFiles(IFileIdentifier* file, const CLayerTraverser& traverser);
  void EmbedStringsInPluginFile(const CLayerTraverser& traverser);

  ExportContext& Context() { return fContext; }

 private:
  void WriteStrings(IFileIdentifier* file, const CLayerTraverser& traverser, bool alternative);
  ExportContext fContext;
};

class CExportTestScript {
 public:
  CExportTestScript();
  virtual ~CExportTestScript() = default;

  // 1: new random texts; 2: the texts of the last randomized run; else the
  // layout's own texts.
  void RunTestDialog(int32_t randomMode);
  void WriteTestScript(bool randomTexts);

  static constexpr const char* kTestFileName = "_DialogBuilder6Test.ys";
  static constexpr const char* kTestProcedure = "RUN_DB6TestDialog";
  // The seed of the last randomized run, kept while the module is loaded.
  static int32_t& PreviousSeed();

 private:
  YCOMPtr<IFileIdentifier> TestFile() const;
  void WriteFullScript(Yardlow::Filing::IStdFile* file, const CLayerTraverser& traverser);

  YCOMPtr<Yardlow::Filing::IStdFile> fFile;
  ExportContext fContext;
};

class CExportPYScript {
 public:
  CExportPYScript() = default;
  virtual ~CExportPYScript() = default;

  void Export();
  void WriteScript(IFileIdentifier* file, const CLayerTraverser& traverser, bool resourcesInScript, bool embed);
  void WriteStringsFile(IFileIdentifier* file, const CLayerTraverser& traverser);
  void EmbedStringsInPluginFile(const CLayerTraverser& traverser);

  ExportContext& Context() { return fContext; }

 private:
  ExportContext fContext;
};

// Shared by the exports: the texts of a layout stored as a string table of a
// plug-in script file the user picks (string 18 of list 13005 when the file
// cannot be opened).
void StoreStringsInPluginFile(const ExportContext& context, const CLayerTraverser& traverser);

}  // namespace DialogBuilder::Library::YSExporter
