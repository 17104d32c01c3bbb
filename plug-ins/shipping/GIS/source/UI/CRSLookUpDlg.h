// Finds a coordinate reference system by its EPSG code or a part of its name
// in the module's EPSG database (geographic, projected and compound systems)
// and answers the chosen code and name.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "ydfc/ui/YDDialog.h"

class IHostQueryResult;

namespace UI {

class CCRSLookUpDlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kSearch = 5, kList = 7 };

  CCRSLookUpDlg();

  int64_t GetEPSGCode() const { return fCode; }
  bool GetSelection(int64_t& code, TXString& name) const;
  // The statement that finds a search text (quotes doubled, so the text
  // stays an SQL string literal).
  static TXString SearchStatement(const TXString& text);
  static TXString InitialStatement();
  const std::vector<std::vector<TXString>>& GetTable() const { return fTable; }

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override {}
  void OnSearchTextChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnListEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  DEFINE_EVENT_DISPATH_MAP

 private:
  // Runs a statement on the database; false when it cannot be opened.
  bool Fill(const TXString& statement);
  // The columns and every row of the database's first query.
  void FillInitialList();
  void ReadRows(IHostQueryResult* result);
  void RefreshList();

  TXString fSearch;
  std::vector<std::vector<TXString>> fTable;
  int64_t fCode = 0;
  TXString fName;
};

}  // namespace UI
