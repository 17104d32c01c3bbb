/*
 * Packs and unpacks the text that list controls keep as their value, and runs the two dialogs that
 * edit it. Both dialogs work on a decoded copy: the constructor parses the control's value, events
 * change the copy, and WritePresentation encodes it back. A list box row stands for the element
 * with the same index in the copy, so a change to one has to be matched in the other. Selections
 * are looked up afresh for an event, with -1 for none. In the column dialog, widths, kinds and
 * choices pass through bound fields on their way to the selected column or item.
 */
#include "dialogbuilder/ui/ListPresentation.h"

#include <utility>

#include "TXResourceString.h"
#include "TXStringArray.h"
#include "dialogbuilder/controls/ControlVocabulary.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"
#include "ydfc/ui/TextUtils.h"
#include "ydfc/ui/YDControls.h"

namespace DialogBuilder::UI {

using Controls::EscapeListText;
using Controls::UnescapeListText;

namespace {

// The parser compares with exactly "TRUE", so this spelling is part of the stored format and has
// to change in both places at once.
TXString Flag(bool on) { return TXString(on ? "TRUE" : "FALSE"); }
TXString Decimal(int32_t v) {
  TXString t;
  t << int(v);
  return t;
}
// Nested values are read by splitting again with the next delimiter: ";" between columns, "."
// inside a column, "]" between items and "," inside an item.
std::vector<TXString> Split(const TXString& text, const char* delimiter) {
  TXStringArray parts;
  TokenizeString(text, parts, TXString(delimiter));
  std::vector<TXString> out;
  for (size_t i = 0; i < parts.GetSize(); ++i) out.push_back(parts.GetAt(i));
  return out;
}

}  // namespace

// The text is cut at ";" first and each part is unescaped afterwards. In the other order, a
// separator restored by unescaping would cut its item in two.
std::vector<TXString> ParseListPresentation(const TXString& text) {
  std::vector<TXString> items;
  for (const TXString& part : Split(text, ";")) items.push_back(UnescapeListText(part));
  return items;
}

// The last item gets a ";" too: One and Two, if escaping leaves them as they are, give "One;Two;".
// An empty list gives an empty text.
TXString FormatListPresentation(const std::vector<TXString>& items) {
  TXString out;
  for (const TXString& item : items) out += EscapeListText(item) + TXString(";");
  return out;
}

// Columns are appended without clearing the vector, and an option is set only if its part is
// present. The caller therefore passes in the defaults and an empty vector.
void ParseListBrowserPresentation(const TXString& text, bool& firstOption, bool& secondOption,
                                  std::vector<PresentationColumn>& columns) {
  const std::vector<TXString> parts = Split(text, ";");
  if (parts.size() > 0) firstOption = parts[0] == "TRUE";
  if (parts.size() > 1) secondOption = parts[1] == "TRUE";
  // Part 2 is skipped, as it holds no column. "TRUE;FALSE;FALSE;Size.80.1.[Big,TRUE,2,1];" sets
  // the options to true and false, and parts[3] becomes a column Size of width 80 and kind 1, with
  // the item Big whose choices are 2 and 1.
  for (size_t p = 3; p < parts.size(); ++p) {
    PresentationColumn column;
    // This name stays if the column has no pieces or its first piece is an item block.
    column.name = TXString("column");
    const std::vector<TXString> sub = Split(parts[p], ".");
    for (size_t s = 0; s < sub.size(); ++s) {
      const TXString& piece = sub[s];
      // Items are known by their bracket and not by their position, so this test comes before the
      // positional ones. The empty check protects GetAt(0).
      if (!piece.IsEmpty() && piece.GetAt(0) == u'[') {
        // Mid(1) drops the single opening bracket: "[A,TRUE,0,1]B,FALSE,2,0]" is cut into
        // "A,TRUE,0,1" and "B,FALSE,2,0".
        for (const TXString& itemText : Split(piece.Mid(1), "]")) {
          const std::vector<TXString> fields = Split(itemText, ",");
          PresentationItem item;
          // Fields are tested one by one, so a short item keeps the struct's defaults for the
          // rest: "A,FALSE" gets the flag false and the choices 0 and 1.
          if (fields.size() > 0) item.text = UnescapeListText(fields[0]);
          if (fields.size() > 1) item.flag = fields[1] == "TRUE";
          if (fields.size() > 2) item.firstChoice = fields[2].atoi();
          if (fields.size() > 3) item.secondChoice = fields[3].atoi();
          column.items.push_back(item);
        }
      } else if (s == 0) {
        column.name = UnescapeListText(piece);
      } else if (s == 1) {
        column.width = piece.atoi();
      } else if (s == 2) {
        column.kind = piece.atoi();
      }
    }
    columns.push_back(column);
  }
}

TXString FormatListBrowserPresentation(const ListBrowserPresentation& p) {
  // The constant FALSE fills the slot the parser skips. Without it the first column would land at
  // index 2 and be lost on reading.
  TXString out = Flag(p.firstOption) + TXString(";") + Flag(p.secondOption) + TXString(";FALSE;");
  for (const PresentationColumn& c : p.columns) {
    out += EscapeListText(c.name) + TXString(".") + Decimal(c.width) + TXString(".") + Decimal(c.kind) + TXString(".");
    if (!c.items.empty()) {
      // The bracket opens once for the whole column, while the loop closes it after each item,
      // which is the form the parser splits on.
      out += TXString("[");
      for (const PresentationItem& i : c.items)
        out += EscapeListText(i.text) + TXString(",") + Flag(i.flag) + TXString(",") + Decimal(i.firstChoice) +
               TXString(",") + Decimal(i.secondChoice) + TXString("]");
    }
    out += TXString(";");
  }
  return out;
}

// ---------------------------------------------------------------- the item list dialog

namespace {
// These numbers have to agree with the control ids in layout resource 13160.
enum : TControlID { kItems = 4, kAdd = 5, kEdit = 6, kDelete = 7, kUp = 8, kDown = 9 };
TXString Str(int16_t index) { return TXIndexedResourceString(13161, index, 0).GetText(); }
}  // namespace

bool CListPresDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(13160); }

void CListPresDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kItems))
    for (const TXString& item : fItems) list->AddItem(item);
}

// A row beyond fItems counts as no selection, so callers may index fItems after testing for -1
// alone.
int16_t CListPresDlg::Selected() {
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kItems);
  const int16_t row = list ? list->GetSelectedIndex() : -1;
  return row >= 0 && size_t(row) < fItems.size() ? row : -1;
}

// The text is read from fItems, so the vector has to be changed before this call. The row is not
// checked here.
void CListPresDlg::Rewrite(int16_t row) {
  if (YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kItems)) list->SetItemText(row, fItems[size_t(row)]);
}

void CListPresDlg::OnUpdateUI() {
  const int16_t r = Selected();
  EnableControl(kEdit, r != -1);
  EnableControl(kDelete, r != -1);
  EnableControl(kUp, r > 0);
  // With three items and row 2 selected, 2 + 1 < 3 fails and kDown is off, while kUp stays on
  // because 2 > 0.
  EnableControl(kDown, r != -1 && size_t(r) + 1 < fItems.size());
}

void CListPresDlg::DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kItems);
  const int16_t r = Selected();
  switch (id) {
    case kAdd: {
      YDFC::YDUI::CStandardEditTextBoxDlg ask(Str(1), Str(2), TXString(), Str(4), Str(5));
      // A result other than 1 leaves both the vector and the list box as they were.
      if (ask.RunDialogLayout(TXString("ListPresAddItem")) == 1) {
        fItems.push_back(ask.GetText());
        if (list) list->AddItem(ask.GetText());
      }
      break;
    }
    case kEdit:
      if (r != -1) {
        YDFC::YDUI::CStandardEditTextBoxDlg ask(Str(1), Str(3), fItems[size_t(r)], Str(4), Str(5));
        if (ask.RunDialogLayout(TXString("ListPresEdit")) == 1) {
          fItems[size_t(r)] = ask.GetText();
          Rewrite(r);
        }
      }
      break;
    case kDelete:
      if (YDDialog::AlertQuestion(Str(6), TXString(), 1, TXString(), TXString(), TXString(), TXString()) == 1 &&
          r != -1) {
        fItems.erase(fItems.begin() + r);
        if (list) list->RemoveItem(r);
      }
      break;
    case kUp:
    case kDown: {
      const int16_t other = id == kUp ? int16_t(r - 1) : int16_t(r + 1);
      // The test for -1 cannot be left to the range checks: with no selection kDown gives other =
      // 0, which passes them and would index fItems with -1.
      if (r == -1 || other < 0 || size_t(other) >= fItems.size()) break;
      std::swap(fItems[size_t(r)], fItems[size_t(other)]);
      Rewrite(r);
      Rewrite(other);
      // The selection follows the moved item, so pressing the button again moves the same one
      // further.
      if (list) list->SelectItem(other);
      break;
    }
    default:
      break;
  }
  (void)eventArgs;
}

// ---------------------------------------------------------------- the list-browser dialog

namespace {
// Ids of layout resource 13220. OnUpdateUI also switches 13, 15, 25 and 27, which have no name
// here.
enum : TControlID {
  kFirstOption = 4, kSecondOption = 5, kColumns = 7, kAddColumn = 8, kRenameColumn = 9, kDeleteColumn = 10,
  kColumnUp = 11, kColumnDown = 12, kWidth = 14, kKind = 16, kColumnItems = 18, kAddItem = 19, kRenameItem = 20,
  kDeleteItem = 21, kItemUp = 22, kItemDown = 23, kFlag = 24, kFirstChoice = 26, kSecondChoice = 28,
};
TXString BStr(int16_t index) { return TXIndexedResourceString(13221, index, 0).GetText(); }
}  // namespace

CListBrowserPresDlg::CListBrowserPresDlg(const Controls::CControlData& data) {
  ParseListBrowserPresentation(data.value, fPresentation.firstOption, fPresentation.secondOption,
                               fPresentation.columns);
}

bool CListBrowserPresDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(13220); }

void CListBrowserPresDlg::OnDDXInitialize() {
  // Both options are bound straight to the presentation, so they need no case in DispatchEvent.
  AddDDX_CheckButton(kFirstOption, &fPresentation.firstOption);
  AddDDX_CheckButton(kSecondOption, &fPresentation.secondOption);
  // Width, kind and choices are bound to members of the dialog because one control serves
  // whichever column or item is selected. A pointer into the vectors would dangle once they
  // reallocate.
  AddDDX_EditInteger(kWidth, &fWidth);
  AddDDX_PulldownMenu(kKind, &fKind);
  AddDDX_PulldownMenu(kFirstChoice, &fFirstChoice);
  AddDDX_PulldownMenu(kSecondChoice, &fSecondChoice);
  AddDDX_CheckButton(kFlag, &fFlag);
}

void CListBrowserPresDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // Both ends of the range are included: 18 to 20 gives three entries, 9 to 14 six and 15 to 17
  // three.
  auto fill = [this](TControlID id, int16_t first, int16_t last) {
    if (YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(id))
      for (int16_t i = first; i <= last; ++i) menu->AddItem(BStr(i));
  };
  fill(kKind, 18, 20);
  fill(kFirstChoice, 9, 14);
  fill(kSecondChoice, 15, 17);
  if (YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kColumns))
    for (const PresentationColumn& c : fPresentation.columns) list->AddItem(c.name);
}

int16_t CListBrowserPresDlg::Column() {
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kColumns);
  const int16_t c = list ? list->GetSelectedIndex() : -1;
  return c >= 0 && size_t(c) < fPresentation.columns.size() ? c : -1;
}

// A result other than -1 also means that Column() is valid. Handlers rely on this when they test
// only i and then index with c.
int16_t CListBrowserPresDlg::Item() {
  const int16_t c = Column();
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kColumnItems);
  const int16_t i = list && c != -1 ? list->GetSelectedIndex() : -1;
  return i >= 0 && c != -1 && size_t(i) < fPresentation.columns[size_t(c)].items.size() ? i : -1;
}

void CListBrowserPresDlg::FillItems(int16_t column) {
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kColumnItems);
  if (!list) return;
  // Clearing comes before the column test, so a negative column leaves the list empty.
  list->DeleteAllItems();
  if (column < 0) return;
  for (const PresentationItem& i : fPresentation.columns[size_t(column)].items) list->AddItem(i.text);
}

void CListBrowserPresDlg::LoadColumn(int16_t column) {
  if (column < 0) return;
  // The bound fields take the column's values before UpdateData runs. The kind is narrowed to 16
  // bits to fit its menu field.
  fWidth = fPresentation.columns[size_t(column)].width;
  fKind = int16_t(fPresentation.columns[size_t(column)].kind);
  FillItems(column);
  UpdateData(true);
}

// The out text is written only when the dialog returns 1, so callers have to test the result
// before using it.
bool CListBrowserPresDlg::Ask(int16_t title, const TXString& label, const TXString& text, const char* runName,
                              TXString& out) {
  YDFC::YDUI::CStandardEditTextBoxDlg ask(BStr(title), label, text, BStr(4), BStr(5));
  if (ask.RunDialogLayout(TXString(runName)) != 1) return false;
  out = ask.GetText();
  return true;
}

void CListBrowserPresDlg::OnUpdateUI() {
  const int16_t c = Column(), i = Item();
  const bool column = c != -1, item = column && i != -1;
  const int16_t columns = int16_t(fPresentation.columns.size());
  const int16_t items = column ? int16_t(fPresentation.columns[size_t(c)].items.size()) : 0;
  // Adding an item needs only a column, so 19 belongs to this group, while renaming and deleting
  // items wait for a selected item.
  for (TControlID id : {9, 10, 13, 14, 15, 16, 18, 19}) EnableControl(id, column);
  EnableControl(kColumnUp, column && c > 0);
  EnableControl(kColumnDown, column && c + 1 < columns);
  for (TControlID id : {20, 21, 24, 25, 26, 27, 28}) EnableControl(id, item);
  EnableControl(kItemUp, item && i > 0);
  EnableControl(kItemDown, item && i + 1 < items);
}

void CListBrowserPresDlg::DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  YDFC::YDUI::YDListBoxCtrl* columns = GetListBoxCtrlByID(kColumns);
  YDFC::YDUI::YDListBoxCtrl* items = GetListBoxCtrlByID(kColumnItems);
  auto& cols = fPresentation.columns;
  const int16_t c = Column(), i = Item();
  TXString text;
  switch (id) {
    case kColumns:
      LoadColumn(c);
      break;
    case kAddColumn:
      if (Ask(1, TXString("Name:"), TXString(), "ListBrowserPresAddCol", text)) {
        // The braces follow the member order of PresentationColumn: name, width, kind, items.
        cols.push_back(PresentationColumn{text, 60, 0, {}});
        // Matches the width just given to the new column; the field would otherwise still hold the
        // one shown before.
        fWidth = 60;
        if (columns) {
          columns->AddItem(text);
          columns->SelectItem(int16_t(cols.size() - 1));
        }
        UpdateData(true);
      }
      break;
    case kRenameColumn:
      if (c != -1 && Ask(2, TXString("Name:"), cols[size_t(c)].name, "ListBrowserPresEditCol", text)) {
        cols[size_t(c)].name = text;
        if (columns) columns->SetItemText(c, text);
      }
      break;
    case kDeleteColumn:
      if (c != -1 && YDDialog::AlertQuestion(BStr(3), TXString(), 1, TXString(), TXString(), TXString(), TXString()) == 1) {
        cols.erase(cols.begin() + c);
        if (columns) columns->RemoveItem(c);
      }
      break;
    case kColumnUp:
    case kColumnDown: {
      const int16_t other = id == kColumnUp ? int16_t(c - 1) : int16_t(c + 1);
      // Has to come before the swap: at column 0, kColumnUp gives other = -1.
      if (c == -1 || other < 0 || size_t(other) >= cols.size()) break;
      std::swap(cols[size_t(c)], cols[size_t(other)]);
      if (columns) {
        // Rows show nothing but names, so rewriting these two after the swap brings the list back
        // in step.
        columns->SetItemText(c, cols[size_t(c)].name);
        columns->SetItemText(other, cols[size_t(other)].name);
        columns->SelectItem(other);
      }
      LoadColumn(other);
      break;
    }
    case kWidth:
      // Edits go into the column as they happen, so choosing another column needs no separate
      // saving step.
      if (c != -1) cols[size_t(c)].width = fWidth;
      break;
    case kKind:
      if (c != -1) cols[size_t(c)].kind = fKind;
      break;
    case kColumnItems:
      if (i != -1) {
        fFirstChoice = int16_t(cols[size_t(c)].items[size_t(i)].firstChoice);
        fSecondChoice = int16_t(cols[size_t(c)].items[size_t(i)].secondChoice);
        UpdateData(true);
      }
      break;
    case kAddItem:
      if (c != -1 && Ask(6, TXString("Name:"), TXString(), "ListBrowserPresAddItem", text)) {
        // The text comes last in PresentationItem, although it is written first in the packed
        // form.
        cols[size_t(c)].items.push_back(PresentationItem{true, 0, 1, text});
        if (items) {
          items->AddItem(text);
          items->SelectItem(int16_t(cols[size_t(c)].items.size() - 1));
        }
        UpdateData(true);
      }
      break;
    case kRenameItem:
      if (i != -1 && Ask(7, TXString("Name:"), cols[size_t(c)].items[size_t(i)].text, "ListBrowserPresEditItem", text)) {
        cols[size_t(c)].items[size_t(i)].text = text;
        if (items) items->SetItemText(i, text);
        UpdateData(true);
      }
      break;
    case kDeleteItem:
      if (i != -1 && YDDialog::AlertQuestion(BStr(8), TXString(), 1, TXString(), TXString(), TXString(), TXString()) == 1) {
        cols[size_t(c)].items.erase(cols[size_t(c)].items.begin() + i);
        if (items) items->RemoveItem(i);
      }
      break;
    case kItemUp:
    case kItemDown: {
      // Leaving here also covers a missing column, so cols can be indexed with c on the next line.
      if (i == -1) break;
      auto& list = cols[size_t(c)].items;
      const int16_t other = id == kItemUp ? int16_t(i - 1) : int16_t(i + 1);
      if (other < 0 || size_t(other) >= list.size()) break;
      std::swap(list[size_t(i)], list[size_t(other)]);
      if (items) {
        items->SetItemText(i, list[size_t(i)].text);
        items->SetItemText(other, list[size_t(other)].text);
        items->SelectItem(other);
      }
      break;
    }
    case kFirstChoice:
      if (i != -1) cols[size_t(c)].items[size_t(i)].firstChoice = fFirstChoice;
      break;
    case kSecondChoice:
      if (i != -1) cols[size_t(c)].items[size_t(i)].secondChoice = fSecondChoice;
      break;
    default:
      break;
  }
  (void)eventArgs;
}

}  // namespace DialogBuilder::UI
