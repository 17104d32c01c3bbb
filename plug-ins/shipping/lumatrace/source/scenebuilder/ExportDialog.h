// The export options dialog: a copy of the host's export options edited by
// the user and written back when confirmed.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "IChoicePopupService.h"
#include "IZentrikRender.h"
#include "ydfc/ui/YDDialog.h"

namespace Lumatrace {

// True when the user confirmed and the values were written back. For FBX
// (2) and COLLADA (3) three options are set off on the object first.
bool RunExportOptionsDialog(Zentrik::IZMDExportOptions* options, int32_t mode);

class ZMDExportDialog : public YDFC::YDUI::YDDialog {
 public:
  explicit ZMDExportDialog(Zentrik::IZMDExportOptions* options);
  ~ZMDExportDialog() override;

  void ApplyToOptions(Zentrik::IZMDExportOptions* options);
  void OnFormatSettings(TControlID control, YDFC::YDUI::YDDialogEventArgs& args);

  void OnSetUpEvent() override;
  void OnSetDownEvent() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override;
  void DispatchListBrowserEvent(TControlID control, YDFC::YDUI::YDListBrowserEventArgs& args) override;
  void DispatchEvent(TControlID control, YDFC::YDUI::YDDialogEventArgs& args) override;
  bool CreateDialogLayout() override;

  int32_t fMode = 1;

 private:
#define ZENTRIK_EXPORT_FIELD(name) bool f##name = false;
  ZENTRIK_EXPORT_FLAGS(ZENTRIK_EXPORT_FIELD)
#undef ZENTRIK_EXPORT_FIELD
  int32_t fChoice = 0, fSetting = 0;
  TXString fTitle;
  IChoicePopupService* fChoices = nullptr;

  using ControlHandler = void (ZMDExportDialog::*)(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  using ListHandler = void (ZMDExportDialog::*)(TControlID, YDFC::YDUI::YDListBrowserEventArgs&);
  static const std::map<TControlID, std::pair<ControlHandler, ListHandler>>& EventMap();
};

}  // namespace Lumatrace
