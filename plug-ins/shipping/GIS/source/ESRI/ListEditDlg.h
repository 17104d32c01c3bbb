// The server-list editor: a modal dialog over its own copy of the records,
// the selection and the text index. Add and Edit ask for a text in a prompt
// whose OK needs a text; Delete asks first; dragged rows bring the records
// into their new order. After OK the caller takes the records and the
// selection back; after Cancel it keeps its own list. A typed text is taken
// as it is: the prompt refuses only an empty one. What an address may lead
// to is the HTTP client's concern, which opens http and https addresses
// only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace ESRI::UI {

// The text index's keys: equal when TXString's equality says so (which
// ignores case), hashed over the UTF-16 code units. The units are hashed
// case-folded: a hash of the raw units would put texts the equality takes
// as one into different buckets, so a lookup could miss the record and the
// first of two equal texts would not keep its place.
struct SListEditTextHash {
  size_t operator()(const TXString& text) const {
    TXString folded(text);
    folded.MakeLower();
    size_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < folded.GetLength(); ++i) hash = (hash ^ size_t(folded.GetData()[i])) * 1099511628211ull;
    return hash;
  }
};
struct SListEditTextEqual {
  bool operator()(const TXString& a, const TXString& b) const { return a == b; }
};

template <typename T>
class CDlgGenericListEdit : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kList = 4, kAdd = 5, kEdit = 6, kDelete = 7 };
  enum ETexts { kTitle, kTitleAdd, kTitleEdit, kOK, kCancel, kColNum, kColText, kBtnAdd, kBtnEdit, kBtnDel,
                kAddLabel, kEditLabel, kDeleteYes, kDeleteConfirm, kOKHelp, kCancelHelp, kListHelp, kAddHelp,
                kEditHelp, kDelHelp, kTextCount };
  using TItemToText = std::function<TXString(const T&)>;
  using TTextToItem = std::function<void(T&, const TXString&)>;
  static constexpr size_t kNone = static_cast<size_t>(-1);

  CDlgGenericListEdit(const std::vector<T>& records, size_t selected, TItemToText itemToText,
                      TTextToItem textToItem)
      : fRecords(records), fSelected(selected), fTextIndex(kIndexBuckets), ItemToText(std::move(itemToText)),
        TextToItem(std::move(textToItem)), fList(kList), fAddButton(kAdd), fEditButton(kEdit),
        fDeleteButton(kDelete) {
    SetSavedSettingsTag(TXString("GIS"), TXString("CDlgGenericListEdit<T>"));
    RebuildTextIndex();
  }

  // Texts 1 to 14 (title to delete question).
  void SetTexts(const TXString& title, const TXString& titleAdd, const TXString& titleEdit, const TXString& ok,
                const TXString& cancel, const TXString& colNum, const TXString& colText, const TXString& btnAdd,
                const TXString& btnEdit, const TXString& btnDel, const TXString& addLabel, const TXString& editLabel,
                const TXString& deleteYes, const TXString& deleteConfirm) {
    const TXString* texts[] = {&title,  &titleAdd, &titleEdit, &ok,       &cancel,    &colNum,    &colText,
                               &btnAdd, &btnEdit,  &btnDel,    &addLabel, &editLabel, &deleteYes, &deleteConfirm};
    for (size_t i = 0; i < std::size(texts); ++i) fTexts[kTitle + i] = *texts[i];
  }
  // The six help texts: OK, Cancel, the list and the three buttons.
  void SetHelpTexts(const TXString& ok, const TXString& cancel, const TXString& list, const TXString& add,
                    const TXString& edit, const TXString& del) {
    const TXString* texts[] = {&ok, &cancel, &list, &add, &edit, &del};
    for (size_t i = 0; i < std::size(texts); ++i) fTexts[kOKHelp + i] = *texts[i];
  }
  void GetItems(std::vector<T>& out) const {
    if (&out != &fRecords) out = fRecords;
  }
  size_t GetSelectedIndex() const { return fSelected; }

  // The edits behind the buttons and the drags, on the editor's own copy.
  const std::vector<T>& Records() const { return fRecords; }
  size_t Selected() const { return fSelected; }
  // The row the user selected (kNone for none).
  void Select(size_t index) { fSelected = index; }
  // The first record's index for a text (ignoring case), kNone when none.
  size_t IndexOf(const TXString& text) const {
    const auto found = fTextIndex.find(text);
    return found == fTextIndex.end() ? kNone : found->second;
  }
  // The new record is a default one appended to the records, then given
  // the text; it becomes the selection.
  bool Add(const TXString& text) {
    fSelected = fRecords.size();
    fRecords.emplace_back();
    TextToItem(fRecords.back(), text);
    RebuildTextIndex();
    return true;
  }
  bool Edit(const TXString& text) {
    if (fSelected >= fRecords.size()) return false;
    TextToItem(fRecords[fSelected], text);
    RebuildTextIndex();
    return true;
  }
  bool Delete() {
    if (fSelected >= fRecords.size()) return false;
    fRecords.erase(fRecords.begin() + static_cast<std::ptrdiff_t>(fSelected));
    if (fSelected >= fRecords.size()) fSelected = fRecords.empty() ? kNone : fRecords.size() - 1;
    RebuildTextIndex();
    return true;
  }
  // A row dragged from one place to another; the selection follows it.
  bool Move(size_t from, size_t to) {
    if (from >= fRecords.size() || to >= fRecords.size()) return false;
    T record = fRecords[from];
    fRecords.erase(fRecords.begin() + static_cast<std::ptrdiff_t>(from));
    fRecords.insert(fRecords.begin() + static_cast<std::ptrdiff_t>(to), record);
    fSelected = to;
    RebuildTextIndex();
    return true;
  }
  // The records brought into the order of the texts the list's rows show
  // after the host moved them (one or several rows at once). Each row's
  // text finds its record through the text index; the index holds the first
  // of equal texts only, so records with equal texts are taken in their old
  // order, and none is lost or doubled. Texts that are not a rearrangement
  // of the records' texts change nothing.
  bool ReorderFromRows(const std::vector<TXString>& rows) {
    if (rows.size() != fRecords.size()) return false;
    std::vector<bool> taken(fRecords.size(), false);
    std::vector<size_t> order;
    for (const TXString& text : rows) {
      size_t from = IndexOf(text);
      while (from < fRecords.size() && (taken[from] || !(ItemToText(fRecords[from]) == text))) ++from;
      if (from >= fRecords.size()) return false;
      taken[from] = true;
      order.push_back(from);
    }
    std::vector<T> reordered;
    reordered.reserve(fRecords.size());
    for (size_t from : order) reordered.push_back(fRecords[from]);
    fRecords.swap(reordered);
    RebuildTextIndex();
    return true;
  }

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
    const bool any = fSelected != kNone;
    EnableControl(kEdit, any);
    EnableControl(kDelete, any);
  }
  // Both dispatchers build the handler map on the first event and call the
  // control's entry; an ID without one does nothing.
  void DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args) override {
    BuildEventMap();
    YDFC::YDUI::DispatchMappedEvent<CDlgGenericListEdit>(this, EventMapSlot(), id, args);
  }
  void DispatchListBrowserEvent(TControlID id, YDFC::YDUI::YDListBrowserEventArgs& args) override {
    BuildEventMap();
    YDFC::YDUI::DispatchMappedListBrowserEvent<CDlgGenericListEdit>(this, EventMapSlot(), id, args);
  }

 private:
  static constexpr size_t kIndexBuckets = 8;

  void BuildEventMap() {
    YDFC::YDUI::TEventDispatchMap<CDlgGenericListEdit>* map = nullptr;
    if (!YDFC::YDUI::MakeEventDispatchMap<CDlgGenericListEdit>(EventMapSlot(), map)) return;
    YDFC::YDUI::AddDispatchEvent<CDlgGenericListEdit>(*map, kList, &CDlgGenericListEdit::OnListEvent);
    YDFC::YDUI::AddDispatchEvent<CDlgGenericListEdit>(*map, kAdd, &CDlgGenericListEdit::OnAddButton);
    YDFC::YDUI::AddDispatchEvent<CDlgGenericListEdit>(*map, kEdit, &CDlgGenericListEdit::OnEditButton);
    YDFC::YDUI::AddDispatchEvent<CDlgGenericListEdit>(*map, kDelete, &CDlgGenericListEdit::OnDeleteButton);
  }
  // Record text to record index; when two records have the same text the
  // first index stays.
  void RebuildTextIndex() {
    fTextIndex = TTextIndex(kIndexBuckets);
    for (size_t i = 0; i < fRecords.size(); ++i) fTextIndex.emplace(ItemToText(fRecords[i]), i);
  }
  void FillList() {
    fList.DeleteAllRows();
    const auto& records = fRecords;
    for (size_t i = 0; i < records.size(); ++i) {
      char number[24];
      std::snprintf(number, sizeof number, "%d", int(i + 1));
      const int16_t row = fList.AddRow(TXString(number), int32_t(i));
      fList.EnsureRow(row, 1).SetItemText(ItemToText(records[i]));
    }
    if (fSelected != kNone) fList.SetRowSelection(int16_t(fSelected), true);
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
    fSelected = row < 0 ? kNone : size_t(row);
  }
  void OnAddButton(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
    TXString text;
    if (!Ask(fTexts[kTitleAdd], fTexts[kAddLabel], TXString(), text)) return;
    if (Add(text)) FillList();
  }
  void OnEditButton(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
    SelectFirstRow();
    const size_t at = fSelected;
    if (at >= fRecords.size()) return;
    TXString text;
    if (!Ask(fTexts[kTitleEdit], fTexts[kEditLabel], ItemToText(fRecords[at]), text)) return;
    if (Edit(text)) FillList();
  }
  void OnDeleteButton(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
    SelectFirstRow();
    if (fSelected >= fRecords.size()) return;
    if (AlertQuestion(fTexts[kDeleteConfirm], TXString(), 1, fTexts[kDeleteYes], TXString(), TXString(), TXString()) != 1)
      return;
    Delete();
    fSelected = kNone;
    FillList();
  }
  // The list follows the host's drag of rows; on the drop the list already
  // shows the rows in their new order, and the records follow the texts of
  // the rows. The record at the row selected after the drop stays selected
  // under its new number.
  void OnListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
    SelectFirstRow();
    if (!fList.HandleDragReorder(args)) return;
    std::vector<TXString> shown;
    for (int16_t row = 0; row < fList.GetNumRows(); ++row) shown.push_back(fList.EnsureRow(row, 1).GetItemText());
    ReorderFromRows(shown);
    SelectFirstRow();
    FillList();
  }

  using TTextIndex = std::unordered_map<TXString, size_t, SListEditTextHash, SListEditTextEqual>;

  std::vector<T> fRecords;
  size_t fSelected;
  TTextIndex fTextIndex;
  TXString fTexts[kTextCount];
  TItemToText ItemToText;
  TTextToItem TextToItem;
  YDFC::YDUI::YDListBrowserCtrl fList;
  YDFC::YDUI::YDPushButtonCtrl fAddButton, fEditButton, fDeleteButton;
};

}  // namespace ESRI::UI
