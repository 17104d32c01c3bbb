/*
 * Builds the controls of the two material panes and carries calls and events between them and
 * their presenters. Each view hands itself to its presenter on construction and creates its
 * controls later, on the dialog passed to it. After that the presenter's calls change the
 * controls, and the Route functions send control events back, answering whether the control
 * belonged to the pane. In the details pane the slots are rows 0 to 6 and the note is row 7, so
 * name and label calls reach eight rows, pick-button and pull-down calls only seven.
 */
#include "MaterialPaneViews.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
// Texts 4 and 5 head the two frames, 14 to 20 label the slot rows and 21 labels the note.
constexpr int16_t kTexts = 11062;
constexpr int16_t kHelpTexts = 11063;
// Name field, pick button and pull-down help of the seven slot rows.
constexpr int16_t kRowHelp[7][3] = {{4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 30},
                                    {15, 16, 31}, {17, 18, 32}, {19, 20, 21}};
TControlID Next(ViewBasedDialog& d) { return TControlID(d.NextControlID()); }
}  // namespace

// ---- list ----

MaterialListView::MaterialListView(ViewBasedDialog& dialog, MaterialListPresenter* presenter)
    : MaterialListBrowserView(-1, fList), fFrame(dialog), fList(Next(dialog)), fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool MaterialListView::CreateControls(YDDialog* dialog, int16_t height) {
  DialogView::fDialog = dialog;
  if (!fFrame.CreateControl(dialog, LoadListText(kTexts, 4), true) || !fList.CreateControl(dialog, 88, height))
    return false;
  // The list base was constructed with -1; it gets the real dialog identifier here, before the
  // presenter adds columns.
  SetListDialog(dialog->GetDialogID());
  if (fPresenter) fPresenter->AddColumns();
  return true;
}

void MaterialListView::AlignBottomEdges(uint16_t group, int16_t mode) {
  fFrame.AlignBottomEdge(int16_t(group), mode);
  fList.AlignBottomEdge(int16_t(group), mode);
}

void MaterialListView::SetEdgeBindings(bool l, bool r, bool t, bool b) {
  fFrame.SetEdgeBindings(l, r, t, b);
  fList.SetEdgeBinding(l, r, t, b);
}

void MaterialListView::SetHelpTexts() { fList.SetHelpText(LoadListText(kHelpTexts, 3)); }

// An event of the list counts as handled even without a presenter, so the caller need not offer it
// elsewhere.
bool MaterialListView::RouteListEvent(TControlID id, bool negativeItemCode) {
  if (id != fList.GetControlID()) return false;
  if (fPresenter) OnListEvent(*fPresenter, negativeItemCode);
  return true;
}

// ---- details ----

std::vector<std::unique_ptr<MaterialDetailsView::SlotRow>> MaterialDetailsView::MakeRows(ViewBasedDialog& dialog) {
  std::vector<std::unique_ptr<SlotRow>> rows;
  for (int32_t r = 0; r < kSlotRows; ++r) {
    // Separate declarators are evaluated left to right. Calling Next inside the argument list of
    // make_unique would leave the order open and could swap identifiers within a row. The seven
    // rows take 28 identifiers in all.
    const TControlID a = Next(dialog), b = Next(dialog), c = Next(dialog), d = Next(dialog);
    rows.push_back(std::make_unique<SlotRow>(a, b, c, d));
  }
  return rows;
}

// Label, name field, pick button and pull-down of every slot row, then the
// note's label and field take the dialog's next identifiers in this order.
MaterialDetailsView::MaterialDetailsView(ViewBasedDialog& dialog, MaterialDetailsPresenter* presenter)
    : fOwner(dialog),
      fFrame(dialog),
      fRows(MakeRows(dialog)),
      fNoteLabel(Next(dialog)),
      fNote(Next(dialog)),
      fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool MaterialDetailsView::CreateControls(YDDialog* dialog) {
  // Stored before anything can fail; ArrangeControls, AlignOwnControls and RowFocusName do nothing
  // while it is null.
  fDialog = dialog;
  if (!fFrame.CreateControl(dialog, LoadListText(kTexts, 5), true)) return false;
  for (int32_t r = 0; r < kSlotRows; ++r) {
    SlotRow& row = *fRows[size_t(r)];
    // Row r is labelled with text 14 + r, so row 3 shows text 17. The first control that fails
    // ends the whole creation.
    if (!row.label.CreateControl(dialog, LoadListText(kTexts, int16_t(14 + r)), -1) ||
        !row.name.CreateControl(dialog, TXString(), 20, 1) ||
        !row.pick.CreateControl(dialog, TXString("Yardlow/Images/ModeViewBar/Zoom.png"), 0) ||
        !row.texture.CreateControl(dialog, 20, false, 0))
      return false;
  }
  // The flag is read here rather than in the constructor because the one-line subclass clears it
  // in its own constructor body, which runs after this class's.
  return fNoteLabel.CreateControl(dialog, LoadListText(kTexts, 21), -1) &&
         fNote.CreateControl(dialog, TXString(), 48, fMultiLineNote ? 14 : 1);
}

void MaterialDetailsView::ArrangeControls() {
  if (!fDialog) return;
  for (int32_t r = 0; r < kSlotRows; ++r) {
    SlotRow& row = *fRows[size_t(r)];
    // The first label anchors the column in the frame and each later one hangs below its
    // predecessor, so r - 1 never falls below 0.
    if (r == 0)
      fFrame.AddFirstGroupControl(row.label);
    else
      fDialog->AddBelowControl(fRows[size_t(r - 1)]->label, row.label, 0, 0);
    fDialog->AddRightControl(row.label, row.name, 0, 0);
    fDialog->AddRightControl(row.name, row.pick, -1, 0);
    fDialog->AddRightControl(row.pick, row.texture, 2, 0);
  }
  fDialog->AddBelowControl(fRows.back()->label, fNoteLabel, 0, 0);
  fDialog->AddRightControl(fNoteLabel, fNote, 0, 0);
}

void MaterialDetailsView::AlignBottomEdges(uint16_t group, int16_t mode) {
  fFrame.AlignBottomEdge(int16_t(group), mode);
  if (fMultiLineNote) fNote.AlignBottomEdge(int16_t(group), mode);
}

void MaterialDetailsView::SetEdgeBindings(bool l, bool r, bool t, bool b) {
  fFrame.SetEdgeBindings(l, r, t, b);
  // A one-line note gets no binding at all here, left and right included.
  if (fMultiLineNote) fNote.SetEdgeBinding(l, r, t, b);
}

void MaterialDetailsView::AlignOwnControls() {
  // Alignment groups come from ViewBasedDialog, so a null dialog or one of another type leaves the
  // controls unaligned.
  auto* dialog = dynamic_cast<ViewBasedDialog*>(fDialog);
  if (!dialog) return;
  // One group per column, shared by all rows, lines up the fields, buttons and pull-downs; the
  // note joins the column of name fields.
  const int16_t fields = int16_t(dialog->NextAlignmentGroup()), buttons = int16_t(dialog->NextAlignmentGroup()),
                pulls = int16_t(dialog->NextAlignmentGroup());
  for (auto& row : fRows) {
    row->name.AlignLeftEdge(fields, 1);
    row->pick.AlignEdgeByInterface(buttons, 1);
    row->texture.AlignLeftEdge(pulls, 1);
  }
  fNote.AlignLeftEdge(fields, 1);
}

void MaterialDetailsView::SetHelpTexts() {
  for (int32_t r = 0; r < kSlotRows; ++r) {
    SlotRow& row = *fRows[size_t(r)];
    row.name.SetHelpText(LoadListText(kHelpTexts, kRowHelp[r][0]));
    row.pick.SetHelpText(LoadListText(kHelpTexts, kRowHelp[r][1]));
    row.texture.SetHelpText(LoadListText(kHelpTexts, kRowHelp[r][2]));
  }
  fNote.SetHelpText(LoadListText(kHelpTexts, 22));
}

// Rows 0 to 6 give the slot's name field, row 7 the note, any other row null. The Row functions
// test for null, so a row out of range is ignored.
YDEditTextCtrl* MaterialDetailsView::NameField(int32_t row) {
  if (row >= 0 && row < kSlotRows) return &fRows[size_t(row)]->name;
  return row == kSlotRows ? &fNote : nullptr;
}

void MaterialDetailsView::RowEnableLabel(int32_t row, bool enable) {
  if (row >= 0 && row < kSlotRows)
    fRows[size_t(row)]->label.Enable(enable);
  else if (row == kSlotRows)
    fNoteLabel.Enable(enable);
}
void MaterialDetailsView::RowSetLabelText(int32_t row, const TXString& text) {
  if (row >= 0 && row < kSlotRows)
    fRows[size_t(row)]->label.SetText(text);
  else if (row == kSlotRows)
    fNoteLabel.SetText(text);
}
void MaterialDetailsView::RowShowName(int32_t row, bool show) {
  if (YDEditTextCtrl* field = NameField(row)) field->Show(show);
}
void MaterialDetailsView::RowSetNameText(int32_t row, const TXString& text) {
  if (YDEditTextCtrl* field = NameField(row)) field->SetEditText(text);
}
void MaterialDetailsView::RowEnableName(int32_t row, bool enable) {
  if (YDEditTextCtrl* field = NameField(row)) field->Enable(enable);
}
// The note has neither pick button nor pull-down, so row 7 is ignored here and in the texture
// functions.
void MaterialDetailsView::RowEnablePickButton(int32_t row, bool enable) {
  if (row >= 0 && row < kSlotRows) fRows[size_t(row)]->pick.Enable(enable);
}
void MaterialDetailsView::RowSelectTexture(int32_t row, int32_t index) {
  if (row >= 0 && row < kSlotRows) fRows[size_t(row)]->texture.SelectItem(int16_t(index));
}
// Replaces the whole list and answers how many items were added, 0 for a row without a pull-down.
// Choosing an entry is left to RowSelectTexture.
int32_t MaterialDetailsView::RowSetTextureItems(int32_t row, const TXStringArray& items) {
  if (row < 0 || row >= kSlotRows) return 0;
  YDPullDownMenuCtrl& pull = fRows[size_t(row)]->texture;
  pull.DeleteAllItems();
  for (size_t i = 0; i < items.GetSize(); ++i) pull.AddItem(items[i]);
  return int32_t(items.GetSize());
}
void MaterialDetailsView::RowEnableTexture(int32_t row, bool enable) {
  if (row >= 0 && row < kSlotRows) fRows[size_t(row)]->texture.Enable(enable);
}

void MaterialDetailsView::RowFocusName(int32_t row) {
  YDEditTextCtrl* field = NameField(row);
  if (!field || !fDialog || !gSDK) return;
  gSDK->FocusEditField(fDialog->GetDialogID(), field->GetControlID());
  // With the whole text selected, the next typing replaces it.
  field->SelectText();
}

bool MaterialDetailsView::RouteEvent(TControlID id, int32_t eventData) {
  // Runs one past the slot rows so that the note is matched as row 7. NameField is not null for
  // any of these rows, hence no test.
  for (int32_t r = 0; r <= kSlotRows; ++r) {
    YDEditTextCtrl* field = NameField(r);
    if (id == field->GetControlID()) {
      // Event data 0 reports an edit and 1 leaving the field; other values are taken as handled
      // without any action.
      if (eventData == 0 && fPresenter) fPresenter->OnNameChanged(r, field->GetEditText());
      // Leaving the field commits what was typed.
      if (eventData == 1) {
        fOwner.FireFocusLostAction(id);
        if (fPresenter) fPresenter->OnNameFieldLeft(r);
      }
      return true;
    }
    // The note's pass must end here, as fRows has no element 7.
    if (r == kSlotRows) break;
    SlotRow& row = *fRows[size_t(r)];
    if (id == row.pick.GetControlID()) {
      // The pending focus-lost action runs before the presenter acts on the click, and likewise
      // for the pull-down below.
      fOwner.FireFocusLostAction(id);
      if (fPresenter) fPresenter->OnPickButton(r);
      return true;
    }
    if (id == row.texture.GetControlID()) {
      fOwner.FireFocusLostAction(id);
      // The event carries the chosen item; the listeners hear of it after
      // the row handled it.
      if (fPresenter) {
        fPresenter->OnTextureChosen(r, eventData);
        fPresenter->NotifyModelChanged(PresenterUpdateNotice(0));
      }
      return true;
    }
  }
  return false;
}

}  // namespace Shelving
