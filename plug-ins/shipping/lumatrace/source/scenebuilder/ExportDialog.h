// The export options dialog: a copy of the host's export options edited by
// the user and written back when confirmed.
#pragma once

#include <cstdint>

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
  // The event map of the SDK's dispatch: one shared map per dialog object,
  // built on its first event.
  DEFINE_EVENT_DISPATH_MAP
 public:
  bool CreateDialogLayout() override;

  int32_t fMode = 1;

 private:
#define ZENTRIK_EXPORT_FIELD(name) bool f##name = false;
  ZENTRIK_EXPORT_FLAGS(ZENTRIK_EXPORT_FIELD)
#undef ZENTRIK_EXPORT_FIELD
  int32_t fChoice = 0, fSetting = 0;
  TXString fTitle;
  IChoicePopupService* fChoices = nullptr;
};

}  // namespace Lumatrace
