#include "ui/DlgSizePipes.h"

#include "calc/CalcDriver.h"
#include "ui/DlgIrrigationSettings.h"

namespace Irrigation::UI {

CDlgSizePipes::CDlgSizePipes(bool keepExistingSizes, bool sizeValves, bool sizeSysComps)
    : fKeepExisting(keepExistingSizes), fAll(!keepExistingSizes), fSizeValves(sizeValves), fSizeSysComps(sizeSysComps) {
  SetSavedSettingsTag(TXString("sprinkler"), TXString("DlgSizePipes"));
}

CDlgSizePipes::~CDlgSizePipes() = default;

bool CDlgSizePipes::CreateDialogLayout() { return CreateDialogLayoutFromYDR("sprinkler/DialogLayout/DlgSizePipes.ys"); }

// The command stores the choices itself: the controls save nothing.
void CDlgSizePipes::OnDDXInitialize() {
  AddDDX_RadioButton(kKeepExisting, &fKeepExisting);
  AddDDX_RadioButton(kSizeAll, &fAll);
  AddDDX_CheckButton(kSizeValves, &fSizeValves);
  AddDDX_CheckButton(kSizeSysComps, &fSizeSysComps);
}

EVENT_DISPATCH_MAP_BEGIN(CDlgSizePipes)
ADD_DISPATCH_EVENT(kSettingsButton, OnSettingsButton)
EVENT_DISPATCH_MAP_END

// The settings open on top; this dialog's own choices stay as they are.
void CDlgSizePipes::OnSettingsButton(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (RunIrrigationSettings()) Tools::SendEditedRequest();
}

}  // namespace Irrigation::UI
