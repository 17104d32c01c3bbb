// The batch import's dialogs: its choices (the family files or a folder of
// them, with or without its subfolders; into the current document or one
// new document per family in a folder) and its result (the counts and the
// run's log).
#pragma once

#include <vector>

#include "TXGenericArray.h"
#include "TXString.h"
#include "ydfc/ui/YDControl.h"
#include "ydfc/ui/YDDialog.h"

namespace RevitImport {

class CBatchRevitImportDlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kOneOrMoreFiles = 5,
    kSelectionInfo = 7,
    kChooseFiles = 8,
    kAllFilesInFolder = 9,
    kChooseSourceFolder = 10,
    kSourceFolderText = 11,
    kIncludeSubfolders = 12,
    kCurrentFile = 14,
    kNewFileInFolder = 15,
    kChooseDestinationFolder = 16,
    kDestinationFolderText = 17,
  };
  CBatchRevitImportDlg();
  ~CBatchRevitImportDlg() override;

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void OnDefaultButtonEvent() override;

  // The folders remembered in the user's "RVT/Import/RevitBatchImportOptions.xml".
  void LoadOptionsFile();
  void SaveOptionsFile();
  void OnChooseFiles(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnChooseSourceFolder(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnChooseDestinationFolder(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  bool GetOneOrMoreFiles() const { return fOneOrMoreFiles; }
  bool GetAllFilesInFolder() const { return fAllFilesInFolder; }
  bool GetIncludeSubfolders() const { return fIncludeSubfolders; }
  bool GetCurrentFile() const { return fCurrentFile; }
  bool GetNewFileInFolder() const { return fNewFileInFolder; }
  TXGenericArray<TXString> GetSelectedFiles() const { return fSelectedFiles; }
  TXString GetSourceFolderPath() const { return fSourceFolderPath; }
  TXString GetDestinationFolderPath() const { return fDestinationFolderPath; }

  DEFINE_EVENT_DISPATH_MAP

 private:
  // A folder chooser's answer into the path and its shown text; false when
  // nothing was chosen.
  bool ChooseFolder(const char* titleKey, const char* placeholderKey, TXString& path, TXString& text, TControlID textId);

  bool fOneOrMoreFiles = false, fAllFilesInFolder = false, fIncludeSubfolders = false, fCurrentFile = false,
       fNewFileInFolder = false;
  TXGenericArray<TXString> fSelectedFiles;
  TXString fSourceFolderPath, fDestinationFolderPath;
  TXString fSelectionInfo, fSourceFolderText, fDestinationFolderText;
};

class CRevitBatchImportResultDialog : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kExamined = 7,
    kImported = 8,
    kNotImported = 9,
    kNotRFA = 10,
    kFailure = 11,
    kDetails = 16,
    kClose = 17,
  };
  CRevitBatchImportResultDialog();

  bool CreateDialogLayout() override;
  void OnInitializeContent() override {}
  void OnUpdateUI() override {}
  void OnDDXInitialize() override;

  // The counts as decimal texts (not imported: failed and not RFA together)
  // and the log's path, possibly empty.
  void SetResults(uint32_t examined, uint32_t imported, uint32_t failure, uint32_t notRFA, const TXString& logPath);
  void OnDetails(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnClose(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  const TXString& ExaminedText() const { return fExamined; }
  const TXString& NotImportedText() const { return fNotImported; }

  DEFINE_EVENT_DISPATH_MAP

 private:
  TXString fExamined, fImported, fNotImported, fFailure, fNotRFA, fLogPath;
};

}  // namespace RevitImport
