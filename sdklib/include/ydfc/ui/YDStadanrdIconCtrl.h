// A dialog control that shows one of the host's standard icons, for example
// beside the message of an error dialog. The name keeps its historical
// spelling: callers use it. The icon number is passed to the host when the
// control is created and not kept.
#pragma once

#include <cstdint>

#include "ydfc/ui/YDControl.h"

namespace YDFC::YDUI {

class YDDialog;

class YDStadanrdIconCtrl : public YDControl {
 public:
  explicit YDStadanrdIconCtrl(TControlID id) : YDControl(id) {}
  ~YDStadanrdIconCtrl() override = default;
  // Always true: without the host's routine the dialog simply shows no icon.
  virtual bool CreateControl(YDDialog* dialog, int32_t icon);
};

}  // namespace YDFC::YDUI
