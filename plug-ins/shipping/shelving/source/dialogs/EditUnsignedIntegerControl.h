// An integer edit field that never reports a negative value and shows an
// empty field for 0 and below (the count fields of the section pane).
#pragma once

#include <cstdint>

#include "ydfc/ui/YDControls.h"

namespace Shelving {

class EditUnsignedIntegerControl : public YDFC::YDUI::YDEditIntegerCtrl {
 public:
  using YDEditIntegerCtrl::YDEditIntegerCtrl;
  // The field's integer; 0 when it is negative.
  int32_t GetUnsignedValue() const {
    const int32_t v = GetEditInteger();
    return v < 0 ? 0 : v;
  }
  // The host's read with its success flag; the value clamped to 0.
  bool GetUnsignedValue(int32_t& out) const {
    int32_t v = 0;
    const bool ok = GetEditInteger(v);
    out = v < 0 ? 0 : v;
    return ok;
  }
  void SetUnsignedValue(int32_t value) {
    if (value > 0)
      SetEditInteger(value);
    else
      SetText(TXString());
  }
};

}  // namespace Shelving
