/*
 * Edits the notes of one map through a list and a few text fields, working on fNotes, where each
 * note is keyed by its own tag. Text and comment hold real line ends while the dialog is open and
 * [[BR]] markers outside it: the constructor converts one way, GetNotes the other. Handlers that
 * act on an existing note ask SelectedTag for the list row, look that tag up in fNotes and do
 * nothing if it isn't there. The list shows the map's keys, so adding, renaming and removing must
 * change the map and the rows together.
 */
#include "scriptreference/NotesEditDlg.h"

#include "CFormatString.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"
#include "ydfc/ui/YDControls.h"

namespace YSFR::UI {

using namespace YSFR::Data;

namespace {

constexpr int16_t kStrings = 22002;
enum : TControlID { kList = 4, kTag = 6, kReference = 8, kText = 10, kComment = 12, kAdd = 13, kRemove = 14 };

TXString Str(int16_t index) { return TXIndexedResourceString(kStrings, index, 0).GetText(); }

TXString ToLines(TXString text) {
  text.Replace(TXString("[[BR]]"), TXString("\r\n"));
  return text;
}

TXString ToMarkers(TXString text) {
  // The two-character line ends must come first: if a lone "\r" were replaced earlier, "a\r\nb"
  // would end up with two markers instead of one.
  for (const char* lineEnd : {"\r\n", "\n\r", "\r", "\n"}) text.Replace(TXString(lineEnd), TXString("[[BR]]"));
  return text;
}

TXString FieldText(YDFC::YDUI::YDDialog& dialog, TControlID id) {
  YDFC::YDUI::YDEditTextCtrl* edit = dialog.GetEditTextCtrlByID(id);
  return edit ? edit->GetEditText() : TXString();
}

void SetField(YDFC::YDUI::YDDialog& dialog, TControlID id, const TXString& text) {
  if (YDFC::YDUI::YDEditTextCtrl* edit = dialog.GetEditTextCtrlByID(id)) edit->SetEditText(text);
}

}  // namespace

CNotesEditDlg::CNotesEditDlg(const NotesMap& notes) {
  for (const auto& [key, note] : notes) {
    CNoteData copy = note;
    copy.Text = ToLines(note.Text);
    copy.Comment = ToLines(note.Comment);
    // The key of the given map is dropped for the note's own tag; of two notes with the same tag,
    // the later one stays.
    fNotes[note.Tag] = copy;
  }
}

bool CNotesEditDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(22002); }

void CNotesEditDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  FillNotesList();
}

// Converts copies, so fNotes keeps its line ends and the dialog can go on using it. Whatever out
// held before is lost.
void CNotesEditDlg::GetNotes(NotesMap& out) const {
  out.clear();
  for (const auto& [key, note] : fNotes) {
    CNoteData copy = note;
    copy.Text = ToMarkers(note.Text);
    copy.Comment = ToMarkers(note.Comment);
    out[note.Tag] = copy;
  }
}

// The flag, not the returned text, tells whether a row is selected: an empty tag is allowed, so an
// empty string can also be a real key.
TXString CNotesEditDlg::SelectedTag(bool& selected) {
  TXString tag;
  selected = false;
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kList);
  if (!list) return tag;
  const int16_t row = list->GetSelectedIndex();
  if (row < 0) return tag;
  list->GetItemText(row, tag);
  selected = true;
  return tag;
}

void CNotesEditDlg::FillNotesList() {
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kList);
  if (!list) return;
  bool selected = false;
  // Must be read before the rows are deleted, as the selection is kept in the list alone.
  const TXString remembered = SelectedTag(selected);
  list->DeleteAllItems();
  int16_t select = -1;
  for (const auto& [key, note] : fNotes) {
    // The count before AddItem is the index the new row will get: the third key finds two rows and
    // is remembered as 2.
    if (selected && key == remembered) select = list->GetItemCount();
    list->AddItem(key);
  }
  list->DeselectAll();
  if (select >= 0) list->SelectItem(select);
}

void CNotesEditDlg::ShowNote(const TXString& tag) {
  auto it = fNotes.find(tag);
  if (it != fNotes.end()) {
    SetField(*this, kTag, it->second.Tag);
    SetField(*this, kText, it->second.Text);
    SetField(*this, kComment, it->second.Comment);
  }
  ShowReference(tag);
}

void CNotesEditDlg::ShowReference(const TXString& tag) {
  auto it = fNotes.find(tag);
  if (it == fNotes.end()) return;
  SetField(*this, kReference, TXString("[[note:") + it->first + TXString("]]"));
}

void CNotesEditDlg::OnTagEdited(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  bool selected = false;
  const TXString tag = SelectedTag(selected);
  auto it = fNotes.find(tag);
  if (!selected || it == fNotes.end()) return;
  const TXString renamed = FieldText(*this, kTag);
  // A tag another note already has would merge two notes into one key:
  // the rename waits until the tag is unique.
  auto other = fNotes.find(renamed);
  if (other != fNotes.end() && other != it) return;
  // The copy is needed because erase invalidates the iterator, and a key can't be changed inside
  // the map.
  CNoteData note = it->second;
  fNotes.erase(it);
  note.Tag = renamed;
  fNotes[renamed] = note;
  // Just the text of the row changes. The list isn't refilled, so the row keeps its place even
  // where the new tag sorts elsewhere in the map.
  if (YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kList)) list->SetItemText(list->GetSelectedIndex(), renamed);
}

void CNotesEditDlg::OnTextEdited(TControlID, YDFC::YDUI::YDDialogEventArgs&) { StoreField(kText); }
void CNotesEditDlg::OnCommentEdited(TControlID, YDFC::YDUI::YDDialogEventArgs&) { StoreField(kComment); }

// Stores the text with its line ends as typed; GetNotes turns them into markers later.
void CNotesEditDlg::StoreField(TControlID field) {
  bool selected = false;
  const TXString tag = SelectedTag(selected);
  auto it = fNotes.find(tag);
  if (!selected || it == fNotes.end()) return;
  (field == kText ? it->second.Text : it->second.Comment) = FieldText(*this, field);
}

void CNotesEditDlg::OnAddNote(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // Asks again until the tag is new or the user cancels; a tag already in use brings the alert and
  // another round.
  for (;;) {
    YDFC::YDUI::CStandardEditTextBoxDlg entry(Str(30), Str(32), Str(30), Str(1), Str(2));
    entry.SetAllowEmpty(true);
    if (entry.RunDialogLayout(TXString("NotesEditAdd")) != YDFC::YDUI::kDialogItemOK) return;
    const TXString tag = entry.GetText();
    if (fNotes.find(tag) == fNotes.end()) {
      CNoteData note;
      note.Tag = tag;
      fNotes[tag] = note;
      FillNotesList();
      ShowNote(tag);
      return;
    }
    AlertInform(Str(33), TXString(), false);
  }
}

void CNotesEditDlg::OnRemoveNote(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (AlertQuestion(Str(29), TXString(), 0, TXString(), TXString(), TXString(), TXString()) != 1) return;
  bool selected = false;
  const TXString tag = SelectedTag(selected);
  auto it = fNotes.find(tag);
  if (!selected || it == fNotes.end()) return;
  fNotes.erase(it);
  // Clears the selection first, so that FillNotesList has no tag to restore.
  if (YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kList)) list->DeselectAll();
  FillNotesList();
}

void CNotesEditDlg::OnNoteSelected(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  bool selected = false;
  const TXString tag = SelectedTag(selected);
  if (selected) ShowNote(tag);
}

void CNotesEditDlg::OnReferenceEdited(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  bool selected = false;
  const TXString tag = SelectedTag(selected);
  // Writes the marker again over whatever was typed, so the field never keeps a change.
  if (selected) ShowReference(tag);
}

EVENT_DISPATCH_MAP_BEGIN(CNotesEditDlg)
ADD_DISPATCH_EVENT(kList, OnNoteSelected)
ADD_DISPATCH_EVENT(kTag, OnTagEdited)
ADD_DISPATCH_EVENT(kReference, OnReferenceEdited)
ADD_DISPATCH_EVENT(kText, OnTextEdited)
ADD_DISPATCH_EVENT(kComment, OnCommentEdited)
ADD_DISPATCH_EVENT(kAdd, OnAddNote)
ADD_DISPATCH_EVENT(kRemove, OnRemoveNote)
EVENT_DISPATCH_MAP_END

void CNotesEditDlg::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  bool selected = false;
  SelectedTag(selected);
  // With no row selected there is no note to write to, and OnTagEdited and StoreField would drop
  // the input.
  for (TControlID id : {kRemove, kTag, kReference, kText, kComment}) EnableControl(id, selected);
}

}  // namespace YSFR::UI
