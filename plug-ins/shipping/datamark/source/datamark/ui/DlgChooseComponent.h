// Which part of a tag an edit opens (its data or its layout), and what
// editing a tag does from now on (the behaviour pull-down).
#pragma once

#include <cstdint>

#include "ydfc/ui/YDDialog.h"

namespace Datamark::UI {

class CDlgChooseComponent : public YDFC::YDUI::YDDialog {
 public:
  explicit CDlgChooseComponent(int16_t editChoice);

  int GetEditChoice() const { return fEditChoice; }
  bool IsTagDataSelected() const { return fTagData; }

 protected:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnDefaultButtonEvent() override;

 private:
  bool fTagData = true;
  bool fTagLatout = false;
  int16_t fEditChoice;
};

}  // namespace Datamark::UI
