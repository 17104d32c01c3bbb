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
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;

  void GetNotes(Data::NotesMap& out) const;
  const Data::NotesMap& WorkingCopy() const { return fNotes; }

 private:
  void FillNotesList();
  void ShowNote(const TXString& tag);
  void ShowReference(const TXString& tag);
  TXString SelectedTag(bool& selected);
  void OnTagEdited();
  void OnAddNote();
  void OnRemoveNote();
  void OnFieldEdited(TControlID field);

  Data::NotesMap fNotes;
};

}  // namespace YSFR::UI
