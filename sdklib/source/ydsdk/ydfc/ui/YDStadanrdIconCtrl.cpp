// The standard icon control.
#include "ydfc/ui/YDStadanrdIconCtrl.h"

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {

bool YDStadanrdIconCtrl::CreateControl(YDDialog* dialog, int32_t icon) {
  // A null dialog reaches the host as id 0, while SetParentDialog still gets the null pointer and
  // decides the result.
  int32_t dialogID = dialog ? dialog->GetControlID() : 0;
  JD_CreateStandardIconControl(gHostCallBack, dialogID, fControlID, icon);
  return SetParentDialog(dialog);
}

}  // namespace YDFC::YDUI
