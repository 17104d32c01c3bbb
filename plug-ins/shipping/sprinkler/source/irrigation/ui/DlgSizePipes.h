// The choices asked before the network's pipes are sized: size every pipe
// anew or keep sizes that suffice, and whether valves and system components
// are sized too. A button opens the irrigation settings on top.
#pragma once

#include "ydfc/ui/YDDialog.h"

namespace Irrigation::UI {

class CDlgSizePipes : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kKeepExisting = 10,
    kSizeAll = 11,
    kSizeValves = 14,
    kSizeSysComps = 15,
    kSettingsButton = 12605,
  };
  CDlgSizePipes(bool keepExistingSizes, bool sizeValves, bool sizeSysComps);
  ~CDlgSizePipes() override;

  bool IsKeepExistingSizes() const { return !fAll; }
  bool GetSizeValves() const { return fSizeValves; }
  bool GetSizeSysComps() const { return fSizeSysComps; }

  void OnInitializeContent() override {}
  void OnUpdateUI() override {}
  void OnDDXInitialize() override;
  bool CreateDialogLayout() override;

  DEFINE_EVENT_DISPATH_MAP

 private:
  void OnSettingsButton(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  bool fKeepExisting = false;
  bool fAll = true;
  bool fSizeValves = true;
  bool fSizeSysComps = true;
};

}  // namespace Irrigation::UI
