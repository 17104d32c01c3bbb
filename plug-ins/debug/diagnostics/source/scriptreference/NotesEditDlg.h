// The notes editor: adds, renames, edits and removes the notes of one map,
// on a working copy that the caller reads back after OK.
#pragma once

#include "TXString.h"
#include "scriptreference/ItemData.h"
#include "ydfc/ui/YDDialog.h"

namespace YSFR::UI {

class CNotesEditDlg : public YDFC::YDUI::YDDialog {
 public:
  explicit CNotesEditDlg(const Data::NotesMap& notes);

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override {}
  void OnUpdateUI() override;

  void GetNotes(Data::NotesMap& out) const;
  const Data::NotesMap& WorkingCopy() const { return fNotes; }

  DEFINE_EVENT_DISPATH_MAP

 private:
  void FillNotesList();
  void ShowNote(const TXString& tag);
  void ShowReference(const TXString& tag);
  TXString SelectedTag(bool& selected);
  void OnNoteSelected(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnTagEdited(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnReferenceEdited(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnTextEdited(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnCommentEdited(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnAddNote(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnRemoveNote(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void StoreField(TControlID field);

  Data::NotesMap fNotes;
};

}  // namespace YSFR::UI
