// The grade dialogs: the new height of a grade's end point (a fixed height
// for this point, or a shift of the current or of all grades).
#pragma once

#include <cstdint>

#include "HostTypes.h"

// The choice of the new-height dialog.
inline constexpr int16_t kHBFixedHeight = 4, kHBShiftCurrent = 5, kHBShiftAll = 6;

// The new-height dialog over the four values (heights in metres); true on
// OK, and only then are the values replaced by the dialog's.
bool grade_new_height_dialog(CallBackBlock* cb, double& fixedHeight, double& shiftCurrent, double& shiftAll,
                             int16_t& choice);
