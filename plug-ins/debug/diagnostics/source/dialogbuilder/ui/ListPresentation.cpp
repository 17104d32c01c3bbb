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

TXString Flag(bool on) { return TXString(on ? "TRUE" : "FALSE"); }
TXString Decimal(int32_t v) {
  TXString t;
  t << int(v);
  return t;
}
std::vector<TXString> Split(const TXString& text, const char* delimiter) {
  TXStringArray parts;
  TokenizeString(text, parts, TXString(delimiter));
  std::vector<TXString> out;
  for (size_t i = 0; i < parts.GetSize(); ++i) out.push_back(parts.GetAt(i));
  return out;
}

}  // namespace

std::vector<TXString> ParseListPresentation(const TXString& text) {
  std::vector<TXString> items;
  for (const TXString& part : Split(text, ";")) items.push_back(UnescapeListText(part));
  return items;
}

TXString FormatListPresentation(const std::vector<TXString>& items) {
  TXString out;
  for (const TXString& item : items) out += EscapeListText(item) + TXString(";");
  return out;
}

void ParseListBrowserPresentation(const TXString& text, bool& firstOption, bool& secondOption,
                                  std::vector<PresentationColumn>& columns) {
  const std::vector<TXString> parts = Split(text, ";");
  if (parts.size() > 0) firstOption = parts[0] == "TRUE";
  if (parts.size() > 1) secondOption = parts[1] == "TRUE";
  for (size_t p = 3; p < parts.size(); ++p) {
    PresentationColumn column;
    column.name = TXString("column");
    const std::vector<TXString> sub = Split(parts[p], ".");
    for (size_t s = 0; s < sub.size(); ++s) {
      const TXString& piece = sub[s];
      if (!piece.IsEmpty() && piece.GetAt(0) == u'[') {
        for (const TXString& itemText : Split(piece.Mid(1), "]")) {
          const std::vector<TXString> fields = Split(itemText, ",");
          PresentationItem item;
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
  TXString out = Flag(p.firstOption) + TXString(";") + Flag(p.secondOption) + TXString(";FALSE;");
  for (const PresentationColumn& c : p.columns) {
    out += EscapeListText(c.name) + TXString(".") + Decimal(c.width) + TXString(".") + Decimal(c.kind) + TXString(".");
    if (!c.items.empty()) {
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
enum : TControlID { kItems = 4, kAdd = 5, kEdit = 6, kDelete = 7, kUp = 8, kDown = 9 };
TXString Str(int16_t index) { return TXIndexedResourceString(13161, index, 0).GetText(); }
}  // namespace

bool CListPresDlg::CreateDialogLayout() { return CreateDialogLayoutFromYDR("diagnostics/DialogLayout/DBListPresentation.ys"); }

void CListPresDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kItems))
    for (const TXString& item : fItems) list->AddItem(item);
}

int16_t CListPresDlg::Selected() {
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kItems);
  const int16_t row = list ? list->GetSelectedIndex() : -1;
  return row >= 0 && size_t(row) < fItems.size() ? row : -1;
}

void CListPresDlg::Rewrite(int16_t row) {
  if (YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kItems)) list->SetItemText(row, fItems[size_t(row)]);
}

void CListPresDlg::OnUpdateUI() {
  const int16_t r = Selected();
  EnableControl(kEdit, r != -1);
  EnableControl(kDelete, r != -1);
  EnableControl(kUp, r > 0);
  EnableControl(kDown, r != -1 && size_t(r) + 1 < fItems.size());
}

void CListPresDlg::DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kItems);
  const int16_t r = Selected();
  switch (id) {
    case kAdd: {
      YDFC::YDUI::CStandardEditTextBoxDlg ask(Str(1), Str(2), TXString(), Str(4), Str(5));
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
      if (r == -1 || other < 0 || size_t(other) >= fItems.size()) break;
      std::swap(fItems[size_t(r)], fItems[size_t(other)]);
      Rewrite(r);
      Rewrite(other);
      if (list) list->SelectItem(other);
      break;
    }
    default:
      break;
  }
  (void)eventArgs;
}

}  // namespace DialogBuilder::UI
