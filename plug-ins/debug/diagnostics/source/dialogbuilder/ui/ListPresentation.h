// The presentation values of list controls, packed into a control's "value":
// plain item lists (list boxes, pop-ups, pull-down groups) and list-browser
// columns with their items; the dialog that edits a plain item list.
#pragma once

#include <vector>

#include "TXString.h"
#include "dialogbuilder/controls/ControlData.h"
#include "ydfc/ui/YDDialog.h"

namespace DialogBuilder::UI {

// Member order matters to the brace initialisation in DispatchEvent. The defaults stand in for
// fields absent from the packed text.
struct PresentationItem {
  bool flag = true;
  int32_t firstChoice = 0;
  int32_t secondChoice = 1;
  TXString text;
};

// A width or kind absent from the packed text keeps the default given here.
struct PresentationColumn {
  TXString name;
  int32_t width = 60;
  int32_t kind = 0;
  std::vector<PresentationItem> items;
};

struct ListBrowserPresentation {
  bool firstOption = false;
  bool secondOption = false;
  std::vector<PresentationColumn> columns;
};

// Reverses FormatListPresentation, so a change to separators or escaping concerns both.
std::vector<TXString> ParseListPresentation(const TXString& text);
TXString FormatListPresentation(const std::vector<TXString>& items);
// Adds to the columns it is given, and leaves an option untouched if the text is too short to hold
// it.
void ParseListBrowserPresentation(const TXString& text, bool& firstOption, bool& secondOption,
                                  std::vector<PresentationColumn>& columns);
TXString FormatListBrowserPresentation(const ListBrowserPresentation& presentation);

// Edits its own copy of the items; the control data changes only when WritePresentation is called.
class CListPresDlg : public YDFC::YDUI::YDDialog {
 public:
  explicit CListPresDlg(const Controls::CControlData& data) : fItems(ParseListPresentation(data.value)) {}
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override {}
  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void WritePresentation(Controls::CControlData& data) const { data.value = FormatListPresentation(fItems); }
  const std::vector<TXString>& GetItems() const { return fItems; }

 private:
  // Gives -1 unless the selected row has an item in fItems.
  int16_t Selected();
  void Rewrite(int16_t row);

  // Kept in the same order as the list box rows, since the row number serves as the index.
  std::vector<TXString> fItems;
};

// The columns of a list browser and the items of each.
class CListBrowserPresDlg : public YDFC::YDUI::YDDialog {
 public:
  explicit CListBrowserPresDlg(const Controls::CControlData& data);
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void WritePresentation(Controls::CControlData& data) const {
    data.value = FormatListBrowserPresentation(fPresentation);
  }
  const ListBrowserPresentation& GetPresentation() const { return fPresentation; }

 private:
  int16_t Column();
  int16_t Item();
  // Does nothing for a negative column, so the result of Column() can be passed in directly.
  void LoadColumn(int16_t column);
  void FillItems(int16_t column);
  bool Ask(int16_t title, const TXString& label, const TXString& text, const char* runName, TXString& out);

  ListBrowserPresentation fPresentation;
  // Holds the value of the width control for the selected column; the stored width is in
  // fPresentation.
  int32_t fWidth = 60;
  int16_t fKind = 0, fFirstChoice = 0, fSecondChoice = 1;
  bool fFlag = false;
};

}  // namespace DialogBuilder::UI
