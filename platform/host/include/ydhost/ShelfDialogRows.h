// What the host keeps of the settings dialog's and the 3D reshape's own
// requests: the value keys of the focused and the clickable controls on the
// dialog model, the last hot-spot drag line and how often hot-spot tracking
// was ended.
#pragma once

#include <cstdint>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

// UIDialog::values[kFocusedControlValue] is the control last focused;
// UIControl::values[kFocusedControlValue] counts the focus requests.
inline constexpr int32_t kFocusedControlValue = 0x666f6375;  // 'focu'
inline constexpr int32_t kClickableValue = 0x636c696b;       // 'clik'

struct ShelfDialogRowsState {
  std::vector<double> dragInfo;  // point, then direction
  int hotSpotTrackingEnded = 0;
};

YDHOST_API const ShelfDialogRowsState& ShelfDialogRows(Host& host);

}  // namespace ydhost
