// A separator line of a layout dialog (the rule of a header box).
#pragma once

#include <cstdint>

#include "ydfc/ui/YDControl.h"

namespace YDFC::YDUI {

class YDDialog;

class YDSeparatorCtrl : public YDControl {
 public:
  explicit YDSeparatorCtrl(TControlID id) : YDControl(id) {}
  // The host's answer is not looked at: true once attached to the dialog.
  virtual bool CreateControl(YDDialog& dialog, int16_t length);
};

}  // namespace YDFC::YDUI
