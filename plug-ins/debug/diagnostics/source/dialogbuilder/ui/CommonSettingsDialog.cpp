/*
 * Edits copies of a control's shared settings and of its alignment entries, and hands them back
 * only through the CopyInto methods, which the caller runs after OK. The settings dialog keeps its
 * alignments in a vector that the list mirrors row by row: a button changes the vector first, then
 * FillList rebuilds the rows and sets the selection. Adding and editing open the small alignment
 * dialog on a single entry, so a cancelled entry leaves the vector as it was.
 */
#include "dialogbuilder/ui/CommonSettingsDialog.h"

#include <utility>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "dialogbuilder/controls/DBControlObj.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace DialogBuilder::UI {

namespace {

enum : TControlID {
  kId = 8, kConstName = 10, kLabel = 12, kHorz = 14, kVert = 16, kHelp = 18, kAlignments = 20, kAdd = 21, kEdit = 22,
  kDelete = 23, kUp = 24, kDown = 25, kLeft = 32, kRight = 34, kTop = 36, kBottom = 38, kSpecial = 41,
};
// These IDs belong to the alignment layout 13120, those above to the settings layout 13110; both
// enums share one scope, so their names must differ.
enum : TControlID { kGroup = 5, kEdge = 7, kMode = 9 };

constexpr int16_t kStrings = 13100;
TXString Str(int16_t index) { return TXIndexedResourceString(kStrings, index, 0).GetText(); }
// The texts of the edges (0 right, 1 bottom, 2 left, 3 column) and modes.
const int16_t kEdgeTexts[] = {15, 16, 14, 66};
const int16_t kModeTexts[] = {17, 18};
// All four binding menus take these texts in this order.
const int16_t kBindTexts[] = {10, 19, 20};

// An edge outside 0 to 3 falls back to the first text: edge 2 reads string 14, edge 7 reads string
// 15.
TXString EdgeText(int32_t edge) { return Str(edge >= 0 && edge < 4 ? kEdgeTexts[edge] : kEdgeTexts[0]); }
// Only mode 1 has the second text; any other value shows the first.
TXString ModeText(int32_t mode) { return Str(mode == 1 ? kModeTexts[1] : kModeTexts[0]); }

}  // namespace

// ---------------------------------------------------------------- alignment

CAlignmentDlg::CAlignmentDlg(const Controls::SAlignment& entry)
    : fGroup(entry.group), fEdge(int16_t(entry.edge)), fMode(int16_t(entry.mode)) {}

bool CAlignmentDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(13120); }

void CAlignmentDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // The items go in by edge value, the order EdgeText indexes too, so the menu and the list name
  // an edge alike.
  if (YDFC::YDUI::YDPullDownMenuCtrl* edge = GetPullDownMenuCtrlByID(kEdge))
    for (int16_t t : kEdgeTexts) edge->AddItem(Str(t));
  if (YDFC::YDUI::YDPullDownMenuCtrl* mode = GetPullDownMenuCtrlByID(kMode))
    for (int16_t t : kModeTexts) mode->AddItem(Str(t));
}

void CAlignmentDlg::OnDDXInitialize() {
  AddDDX_EditText(kGroup, &fGroup);
  AddDDX_PulldownMenu(kEdge, &fEdge);
  AddDDX_PulldownMenu(kMode, &fMode);
}

// The entry changes only here, so the caller must skip this call when the dialog was cancelled.
void CAlignmentDlg::CopyInto(Controls::SAlignment& entry) const {
  entry.group = fGroup;
  entry.edge = fEdge;
  entry.mode = fMode;
}

// ---------------------------------------------------------------- common settings

CCommonSettingsDialog::CCommonSettingsDialog(Controls::CCommonControl& definition, const Controls::CControlData& data)
    : fDefinition(&definition),
      fId(int32_t(data.id)),
      fConstName(data.constName),
      fLabel(data.label),
      fHorzOffset(data.horzOffset),
      fVertOffset(data.vertOffset),
      fHelpText(data.helpText),
      fBind{int16_t(data.bindLeft), int16_t(data.bindRight), int16_t(data.bindTop), int16_t(data.bindBottom)},
      fAlignments(data.alignments) {}

bool CCommonSettingsDialog::CreateDialogLayout() {
  return CreateDialogLayoutFromRsrc(13110);
}

void CCommonSettingsDialog::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  for (TControlID id : {kLeft, kRight, kTop, kBottom})
    if (YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(id))
      for (int16_t t : kBindTexts) menu->AddItem(Str(t));
  if (YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kAlignments)) {
    list->AddColumn(Str(11), 50);
    list->AddColumn(Str(12), 80);
    list->AddColumn(Str(13), 80);
  }
  // The columns must exist before the rows are filled; -1 leaves no row selected.
  FillList(-1);
}

void CCommonSettingsDialog::OnDDXInitialize() {
  AddDDX_EditInteger(kId, &fId);
  AddDDX_EditText(kConstName, &fConstName);
  AddDDX_EditText(kLabel, &fLabel);
  AddDDX_EditText(kHorz, &fHorzOffset);
  AddDDX_EditText(kVert, &fVertOffset);
  AddDDX_EditText(kHelp, &fHelpText);
  AddDDX_PulldownMenu(kLeft, &fBind[0]);
  AddDDX_PulldownMenu(kRight, &fBind[1]);
  AddDDX_PulldownMenu(kTop, &fBind[2]);
  AddDDX_PulldownMenu(kBottom, &fBind[3]);
}

// Row i always shows fAlignments[i], because the rows are thrown away and rebuilt in vector order.
// Call it after each change of the vector, with the row to select or -1.
void CCommonSettingsDialog::FillList(int16_t select) {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kAlignments);
  if (!list) return;
  list->DeleteAllRows();
  for (size_t i = 0; i < fAlignments.size(); ++i) {
    const int16_t row = list->InsertRow(int16_t(i), fAlignments[i].group);
    list->EnsureRow(row, 0).SetItemText(fAlignments[i].group);
    list->EnsureRow(row, 1).SetItemText(EdgeText(fAlignments[i].edge));
    list->EnsureRow(row, 2).SetItemText(ModeText(fAlignments[i].mode));
  }
  if (select != -1) list->SetRowSelection(select, true);
}

// Returns -1 for a missing list, no selection or a row past the vector, so a caller may index
// fAlignments with any other result.
int16_t CCommonSettingsDialog::SelectedRow() {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kAlignments);
  const int16_t row = list ? list->GetFirstSelectedRow() : -1;
  return row >= 0 && size_t(row) < fAlignments.size() ? row : -1;
}

void CCommonSettingsDialog::OnUpdateUI() {
  const int16_t r = SelectedRow();
  const int16_t n = int16_t(fAlignments.size());
  EnableControl(kEdit, r != -1);
  EnableControl(kDelete, r != -1);
  EnableControl(kUp, r != -1 && r != 0);
  // The last entry cannot move down: with three entries, row 2 gives 2 + 1 < 3, which is false.
  EnableControl(kDown, r != -1 && r + 1 < n);
  bool first = false, second = false;
  // Both flags must be passed, but only the first decides the button. The definition is held by
  // pointer and has to outlive the dialog.
  if (fDefinition) fDefinition->GetButtonFlags(first, second);
  EnableControl(kSpecial, fDefinition && first);
}

void CCommonSettingsDialog::DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  const int16_t r = SelectedRow();
  switch (id) {
    case kAdd: {
      // A new entry starts in group "4" with edge 0 and mode 0, and joins the vector only after
      // OK.
      Controls::SAlignment entry{TXString("4"), 0, 0};
      CAlignmentDlg dialog(entry);
      if (dialog.RunDialogLayout(TXString("CommonSettingsAddAlign")) == 1) {
        dialog.CopyInto(entry);
        fAlignments.push_back(entry);
        FillList(int16_t(fAlignments.size() - 1));
      }
      break;
    }
    case kEdit:
      if (r != -1) {
        CAlignmentDlg dialog(fAlignments[size_t(r)]);
        if (dialog.RunDialogLayout(TXString("CommonSettingsEditAlign")) == 1) {
          dialog.CopyInto(fAlignments[size_t(r)]);
          FillList(r);
        }
      }
      break;
    case kDelete:
      if (r != -1) {
        const TXString none;
        // Only the answer 1 deletes; the entries behind move up and no row stays selected.
        if (JD_AlertQuestion(gHostCallBack, Str(21), none, 0, none, none, none, none, none, none, none) == 1) {
          fAlignments.erase(fAlignments.begin() + r);
          FillList(-1);
        }
      }
      break;
    case kUp:
      if (r > 0) {
        // The selection follows the moved entry, so repeated presses carry it further: row 2
        // changes places with row 1, and row 1 is selected.
        std::swap(fAlignments[size_t(r)], fAlignments[size_t(r - 1)]);
        FillList(int16_t(r - 1));
      }
      break;
    case kDown:
      if (r != -1 && size_t(r) + 1 < fAlignments.size()) {
        std::swap(fAlignments[size_t(r)], fAlignments[size_t(r + 1)]);
        FillList(int16_t(r + 1));
      }
      break;
    default:
      YDDialog::DispatchEvent(id, eventArgs);
      break;
  }
}

// The alignments are replaced as a whole, so deletions and the new order reach the data too.
void CCommonSettingsDialog::CopyInto(Controls::CControlData& data) const {
  data.id = fId;
  data.constName = fConstName;
  data.label = fLabel;
  data.helpText = fHelpText;
  data.horzOffset = fHorzOffset;
  data.vertOffset = fVertOffset;
  data.bindLeft = fBind[0];
  data.bindRight = fBind[1];
  data.bindTop = fBind[2];
  data.bindBottom = fBind[3];
  data.alignments = fAlignments;
}

}  // namespace DialogBuilder::UI
