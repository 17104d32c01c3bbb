// The irrigation methods hydrozones offer: shown numbered, added, renamed,
// deleted, two swapped by dragging one onto the other, and the current
// method chosen by a click on its row. A name equal to one shown (letter
// case ignored) is refused. Cancel discards every change.
#pragma once

#include <vector>

#include "TXString.h"
#include "ydfc/ui/YDDialog.h"

namespace Irrigation::UI {

class CDlgHydrozoneMethodList : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kList = 4, kAdd = 5, kEdit = 6, kDelete = 7 };
  CDlgHydrozoneMethodList(const std::vector<TXString>& methods, const TXString& current);
  ~CDlgHydrozoneMethodList() override;

  void GetResult(std::vector<TXString>& methods, TXString& current) const;

  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override {}
  bool CreateDialogLayout() override;

  DEFINE_EVENT_DISPATH_MAP

 private:
  void OnListEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnAddMethod(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnEditMethod(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnDeleteMethod(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void FillList();
  // The name as the list names it: its text in the hydrozone's strings,
  // else the name itself.
  static TXString DisplayText(const TXString& name);
  bool IsShown(const TXString& text) const;
  TXString SelectedName();
  // The edit-text dialog of a name; false unless the user confirmed.
  bool AskName(const char* titleKey, const TXString& initial, TXString& out);

  std::vector<TXString> fMethods;
  TXString fCurrent;
};

}  // namespace Irrigation::UI
