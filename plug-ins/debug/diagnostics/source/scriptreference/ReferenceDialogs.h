// The small dialogs of the reference editor: the filter editor, the version
// chooser, the category chooser, the report dialog and the export options.
#pragma once

#include <vector>

#include "TXString.h"
#include "scriptreference/ItemsProvider.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace YSFR::UI {

// Version texts: the major release, the sub-version, then "0" ("%d%.1d0").
TXString FormatVersion(int32_t major, int32_t sub);
void ParseVersion(const TXString& text, int32_t& major, int32_t& sub);

class CVersionDlg : public YDFC::YDUI::YDDialog {
 public:
  CVersionDlg(const TXString& version, bool withEmptyEntry);
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  TXString GetVersionText() const;
  int16_t GetIndex() const { return fIndex; }
  int32_t GetSubVersion() const { return fSubVersion; }

 private:
  int16_t fIndex;
  int32_t fSubVersion = 0;
  bool fWithEmpty;
};

class CFilterEditDlg : public YDFC::YDUI::YDDialog {
 public:
  explicit CFilterEditDlg(const Data::CFunctionFilter& filter);
  bool CreateDialogLayout() override;
  void OnInitializeContent() override {}
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void StoreFilter(Data::CFunctionFilter& filter) const;

  // The four range fields, each chosen with the version chooser.
  void OnFromVersion(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnToVersion(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnFromOldVersion(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnToOldVersion(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  DEFINE_EVENT_DISPATH_MAP

 private:
  // A range field chosen with the version chooser; its partner follows.
  void OnRangeField(TXString& field, TXString& partner, bool isLower, const char* settingName);

  bool fVersionOn;
  TXString fVersionFrom, fVersionTo;
  bool fOldVersionOn;
  TXString fOldVersionFrom, fOldVersionTo;
  bool fNameOn;
  TXString fNames;
  bool fIDOn;
  int32_t fID;
  bool fAfterOn;
  int32_t fAfterYear, fAfterMonth, fAfterDay;
  bool fBeforeOn;
  int32_t fBeforeYear, fBeforeMonth, fBeforeDay;
};

class CSelClassDlg : public YDFC::YDUI::YDDialog {
 public:
  CSelClassDlg(Data::CItemsProvider& provider, const TXString& current, const TXString& emptyText);
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override {}
  TXString GetSelectedCategory() const;
  const std::vector<TXString>& Entries() const { return fEntries; }
  int16_t GetChosenIndex() const { return fChosen; }

 private:
  std::vector<TXString> fEntries;
  int16_t fChosen = -1;
};

class CInfoDialog : public YDFC::YDUI::YDDialog {
 public:
  CInfoDialog(const TXString& title, const std::vector<TXString>& lines);
  bool CreateDialogLayout() override;
  void OnSetUpEvent() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override {}
  const TXString& GetShownText() const { return fText; }

 private:
  TXString fTitle;
  std::vector<TXString> fLines;
  TXString fText;
};

class CExportOptionsDlg : public YDFC::YDUI::YDDialog {
 public:
  CExportOptionsDlg();
  bool CreateDialogLayout() override;
  // Every run starts with nothing chosen.
  int32_t RunDialogLayout(const TXString& context, bool flag) override;
  int32_t RunDialogLayout(const TXString& context) override;
  void OnInitializeContent() override {}
  void OnDDXInitialize() override {}
  void OnUpdateUI() override {}
  int32_t GetChosenOption() const { return fChosen; }
  // Every option button: its option is its ID less 3, and it closes the
  // dialog with OK at once.
  void OnOption(TControlID id, YDFC::YDUI::YDDialogEventArgs&);
  DEFINE_EVENT_DISPATH_MAP

 private:
  YDFC::YDUI::YDPushButtonCtrl fOption1, fOption2, fOption3, fOption4, fOption5, fOption6, fOption7;
  int32_t fChosen = -1;
};

}  // namespace YSFR::UI
