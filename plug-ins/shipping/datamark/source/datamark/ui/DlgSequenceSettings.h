// The settings of an incrementing field's sequence (start, increment, next
// value), checked against each other on OK, and the renumber-all dialog
// that picks the positional order in which a whole sequence is renumbered.
#pragma once

#include <cstdint>
#include <memory>

#include "TXString.h"
#include "datamark/utilities/Sequences.h"
#include "ydfc/ui/YDDialog.h"

namespace Datamark::UI {

class CDlgSequenceSettings : public YDFC::YDUI::YDDialog {
 public:
  CDlgSequenceSettings(bool withRenumber, Utilities::SequenceKind kind, const TXString& start, int32_t increment,
                       const TXString& next);
  void GetSettings(TXString& start, int32_t& increment, TXString& next, int32_t& pattern) const;

 protected:
  bool CreateDialogLayout() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override;
  void OnDefaultButtonEvent() override;
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;

 private:
  // The map of both dispatch slots, made on the first event.
  void MakeEventMap();
  bool Refuse(TControlID control);
  void OnRenumberAll(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  std::shared_ptr<void> fEventHandlers;
  bool fWithRenumber;
  Utilities::SequenceKind fKind;
  TXString fStart;
  int32_t fIncrement;
  TXString fNext;
  int32_t fPattern = 0;
};

class CDlgRenumberAll : public YDFC::YDUI::YDDialog {
 public:
  CDlgRenumberAll();
  int32_t GetPattern() const { return fPattern; }

 protected:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override {}
  void OnDefaultButtonEvent() override;
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;

 private:
  // The map of both dispatch slots, made on the first event.
  void MakeEventMap();
  void ShowOptions();
  void OnOptionClick(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  std::shared_ptr<void> fEventHandlers;
  int32_t fPattern = 0;
};

}  // namespace Datamark::UI
