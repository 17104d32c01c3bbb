// Answers the drawing tools of the tool frame give the host alike.
#pragma once

#include <cstdint>

#include "ISDK.h"

namespace YDFC::ExtensionSupport {

// The view answer (code 118): 11 on a layer seen in view 6, else by host
// variable 1099 (11 when set, 12 when clear or unreadable). A tool that needs
// a working plane also answers 11 when none is active.
inline int32_t ToolViewAnswer(bool needsWorkingPlane) {
  if (gSDK->GetLayerView(gSDK->GetActiveLayer()) == 6) return 11;
  if (needsWorkingPlane && gSDK->GetActivePlanarRef() == 0) return 11;
  uint8_t value = 0;
  if (!gSDK->GetHostVariable(1099, &value)) return 12;
  return value ? 11 : 12;
}

// The answers of codes 118, 119 and 123 the frame tools give; false for any
// other code.
inline bool ToolFrameAnswer(int32_t action, int32_t& answer) {
  switch (action) {
    case 118: answer = ToolViewAnswer(false); return true;
    case 119: answer = 0; return true;
    case 123: answer = 17; return true;
    default: return false;
  }
}

}  // namespace YDFC::ExtensionSupport
