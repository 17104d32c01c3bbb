/*
 * Has the host create a separator in the given dialog, then returns what SetParentDialog makes of
 * that dialog.
 */
#include "ydfc/ui/YDSeparatorCtrl.h"

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {

bool YDSeparatorCtrl::CreateControl(YDDialog& dialog, int16_t length) {
  JD_CreateSeparator(gHostCallBack, dialog.GetControlID(), fControlID, int32_t(length));
  return SetParentDialog(&dialog);
}

}  // namespace YDFC::YDUI
