// The server-list editor: a modal dialog over CListEditRecords<T> (its own
// copy of the records, the selection and the text index). Add and Edit ask
// for a text in a prompt whose OK needs a text; Delete asks first; dragged
// rows bring the records into their new order. After OK the caller takes
// the records and the selection back; after Cancel it keeps its own list.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "ESRI/ListEdit.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace ESRI::UI {

template <typename T>
class CDlgGenericListEdit : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kList = 4, kAdd = 5, kEdit = 6, kDelete = 7 };
  enum ETexts { kTitle, kTitleAdd, kTitleEdit, kOK, kCancel, kColNum, kColText, kBtnAdd, kBtnEdit, kBtnDel,
                kAddLabel, kEditLabel, kDeleteYes, kDeleteConfirm, kOKHelp, kCancelHelp, kListHelp, kAddHelp,
                kEditHelp, kDelHelp, kTextCount };
  using TRecords = CListEditRecords<T>;

  CDlgGenericListEdit(const std::vector<T>& records, size_t selected, typename TRecords::TItemToText toText,
                      typename TRecords::TTextToItem toItem)
      : fRecords(records, selected, toText, std::move(toItem)), fToText(std::move(toText)),
        fList(kList), fAddButton(kAdd), fEditButton(kEdit), fDeleteButton(kDelete) {
    SetSavedSettingsTag(TXString("GIS"), TXString("CDlgGenericListEdit<T>"));
  }

  // Texts 1 to 14 (title to delete question).
  void SetTexts(const std::vector<TXString>& texts) {
    for (size_t i = 0; i < texts.size() && i < size_t(kOKHelp); ++i) fTexts[i] = texts[i];
  }
  // The six help texts: OK, Cancel, the list and the three buttons.
  void SetHelpTexts(const std::vector<TXString>& texts) {
    for (size_t i = 0; i < texts.size() && size_t(kOKHelp) + i < size_t(kTextCount); ++i) fTexts[kOKHelp + i] = texts[i];
  }
  void GetItems(std::vector<T>& out) const {
    if (&out != &fRecords.Records()) out = fRecords.Records();
  }
  size_t GetSelectedIndex() const { return fRecords.Selected(); }

  bool CreateDialogLayout() override {
    if (!CreateLayout(fTexts[kTitle], fTexts[kOK], fTexts[kCancel], true, true, true)) return false;
    fList.CreateControl(this, 45, 12);
    fAddButton.CreateControl(this, fTexts[kBtnAdd]);
    fEditButton.CreateControl(this, fTexts[kBtnEdit]);
    fDeleteButton.CreateControl(this, fTexts[kBtnDel]);
    AddFirstLayoutControl(fList);
    AddBelowControl(fList, fAddButton, 0, 0);
    AddRightControl(fAddButton, fEditButton, 0, 0);
    AddRightControl(fEditButton, fDeleteButton, 0, 0);
    // The list grows with the dialog; the buttons stay at its lower left.
    fList.SetEdgeBinding(true, true, true, true);
    for (YDFC::YDUI::YDPushButtonCtrl* button : {&fAddButton, &fEditButton, &fDeleteButton})
      button->SetEdgeBinding(true, false, false, true);
    SetControlHelpText(1, fTexts[kOKHelp]);
    SetControlHelpText(2, fTexts[kCancelHelp]);
    fList.SetHelpText(fTexts[kListHelp]);
    fAddButton.SetHelpText(fTexts[kAddHelp]);
    fEditButton.SetHelpText(fTexts[kEditHelp]);
    fDeleteButton.SetHelpText(fTexts[kDelHelp]);
    return true;
  }
  void OnInitializeContent() override {
    YDDialog::OnInitializeContent();
    // Rows the user can drag into a new order: the list's settings 934 off,
    // 1075 and 1093 on, the number column of kind 6.
    fList.SetOption934(false);
    fList.SetOption1075(true);
    fList.SetOption1093(true);
    YDFC::YDUI::YDListBrowserColumn number = fList.AddColumn(fTexts[kColNum], TXString("fColNum"), 60);
    fList.AddColumn(fTexts[kColText], TXString("fColName"), 200);
    number.Setting931(6);
    (void)number.Setting1116();
    number.Setting997(false);
    FillList();
  }
  void OnDDXInitialize() override {}
  void OnUpdateUI() override {
    YDDialog::OnUpdateUI();
    const bool any = fRecords.Selected() != TRecords::kNone;
    EnableControl(kEdit, any);
    EnableControl(kDelete, any);
  }
  void DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args) override {
    switch (id) {
      case kList: OnListEvent(args); break;
      case kAdd: OnAddButton(); break;
      case kEdit: OnEditButton(); break;
      case kDelete: OnDeleteButton(); break;
      default: YDDialog::DispatchEvent(id, args); break;
    }
  }

 private:
  void FillList() {
    fList.DeleteAllRows();
    const auto& records = fRecords.Records();
    for (size_t i = 0; i < records.size(); ++i) {
      char number[24];
      std::snprintf(number, sizeof number, "%d", int(i + 1));
      const int16_t row = fList.AddRow(TXString(number), int32_t(i));
      fList.EnsureRow(row, 1).SetItemText(fToText(records[i]));
    }
    if (fRecords.Selected() != TRecords::kNone) fList.SetRowSelection(int16_t(fRecords.Selected()), true);
  }
  // The text of a prompt; false when the user cancelled.
  bool Ask(const TXString& title, const TXString& label, const TXString& initial, TXString& out) {
    YDFC::YDUI::CStandardEditTextBoxDlg prompt(title, label, initial, fTexts[kOK], fTexts[kCancel]);
    if (prompt.RunDialogLayout(TXString("ManageArcGISURLList")) != 1) return false;
    out = prompt.GetText();
    return !out.IsEmpty();
  }
  void SelectFirstRow() {
    const int16_t row = fList.GetFirstSelectedRow();
    fRecords.Select(row < 0 ? TRecords::kNone : size_t(row));
  }
  void OnAddButton() {
    TXString text;
    if (!Ask(fTexts[kTitleAdd], fTexts[kAddLabel], TXString(), text)) return;
    if (fRecords.Add(text)) FillList();
  }
  void OnEditButton() {
    SelectFirstRow();
    const size_t at = fRecords.Selected();
    if (at >= fRecords.Records().size()) return;
    TXString text;
    if (!Ask(fTexts[kTitleEdit], fTexts[kEditLabel], fToText(fRecords.Records()[at]), text)) return;
    if (fRecords.Edit(text)) FillList();
  }
  void OnDeleteButton() {
    SelectFirstRow();
    if (fRecords.Selected() >= fRecords.Records().size()) return;
    if (AlertQuestion(fTexts[kDeleteConfirm], TXString(), 1, fTexts[kDeleteYes], TXString(), TXString(), TXString()) != 1)
      return;
    fRecords.Delete();
    fRecords.Select(TRecords::kNone);
    FillList();
  }
  // The list follows the host's drag of rows; on the drop the list already
  // shows the rows in their new order, and the records follow the texts of
  // the rows. The record at the row selected after the drop stays selected
  // under its new number.
  void OnListEvent(YDFC::YDUI::YDDialogEventArgs& args) {
    SelectFirstRow();
    if (!fList.HandleDragReorder(args)) return;
    std::vector<TXString> shown;
    for (int16_t row = 0; row < fList.GetNumRows(); ++row) shown.push_back(fList.EnsureRow(row, 1).GetItemText());
    fRecords.ReorderFromRows(shown);
    SelectFirstRow();
    FillList();
  }

  TRecords fRecords;
  typename TRecords::TItemToText fToText;
  TXString fTexts[kTextCount];
  YDFC::YDUI::YDListBrowserCtrl fList;
  YDFC::YDUI::YDPushButtonCtrl fAddButton, fEditButton, fDeleteButton;
};

}  // namespace ESRI::UI
