// The six-page migration wizard: the source and destination user folders,
// the selection tree of what to migrate, the workspace options, the run and
// its summary. It works on the controller's data and holds no state of the
// migration itself.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ydfc/ui/YDDialog.h"

namespace MigrationManager {

class CMigrationController;
class CMigrationData;
struct MigrationItem;

class CDlgMigrationManager : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kTitle = 5,
    kSubtitle = 6,
    kPages = 8,
    kYearText1 = 10,
    kSources = 14,
    kBrowseSource = 15,
    kYearText2 = 16,
    kDestination = 17,
    kBrowseDestination = 18,
    kTree = 20,
    kKeepShortcuts = 24,
    kAddNew = 25,
    kRemoveLegacy = 27,
    kSummary = 32,
    kHelp = 33,
    kOpenReport = 35,
    kBack = 37,
    kNext = 38,
    kCancel = 39,
  };
  struct SelectionNode {
    bool* flag = nullptr;
    int32_t parent = -1;
    std::vector<int32_t> children;
  };

  explicit CDlgMigrationManager(CMigrationController* controller);
  ~CDlgMigrationManager() override;

  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override;
  void OnDefaultButtonEvent() override;
  void OnCancelButtonEvent() override;
  bool CreateDialogLayout() override;

  int32_t CurrentPage();
  // The report file of the run in the destination folder.
  TXString ReportFilePath() const;
  void WriteReportFile() const;
  const std::map<int32_t, SelectionNode>& TreeItems() const { return fTreeItems; }

  DEFINE_EVENT_DISPATH_MAP

 private:
  void OnSourceChosen(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnBrowseSource(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnBrowseDestination(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnTreeEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnBack(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnNext(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnCancel(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnSummaryEdited(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnOpenReport(TControlID, YDFC::YDUI::YDDialogEventArgs&);

  void Next();
  void GoTo(int32_t page);
  void SetPageTexts();
  void FillSources();
  void BuildTree();
  void AddList(int32_t root, const char* category, std::vector<MigrationItem>& list, size_t baseLength,
               bool folders);
  int32_t AddItem(const TXString& label, int32_t parent, bool* flag);
  void SetFlags(int32_t item, bool value);
  int32_t Recompute(int32_t item);
  void SetStaticText(TControlID id, const TXString& text);

  CMigrationController* fController;
  CMigrationData* fData;
  std::map<int32_t, SelectionNode> fTreeItems;
};

}  // namespace MigrationManager
