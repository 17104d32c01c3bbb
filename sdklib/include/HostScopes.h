// Small helpers that sit directly on the host: screen-refresh suspension
// that nests, a bracket around a series of host operations, and the host's
// translation of 32-bit values to a 16-bit stored form and back.
#pragma once

#include <cstdint>

// The host variable that switches the screen refresh (one-byte boolean).
inline constexpr short kHostVariableScreenRefresh = 6799;

namespace YDFC::Tools {

// Refresh is off from the first instance until the outermost one ends; the
// host is told only at those two transitions. The depth is module-wide.
class TDisableScreenRefreshState {
 public:
  TDisableScreenRefreshState();
  virtual ~TDisableScreenRefreshState();
  TDisableScreenRefreshState(const TDisableScreenRefreshState&) = delete;
  TDisableScreenRefreshState& operator=(const TDisableScreenRefreshState&) = delete;
  static int64_t Depth();
};

}  // namespace YDFC::Tools

class THostScopeBracket {
 public:
  THostScopeBracket();
  ~THostScopeBracket();
  THostScopeBracket(const THostScopeBracket&) = delete;
  THostScopeBracket& operator=(const THostScopeBracket&) = delete;
};

// The host's 16-bit form of value, sign-extended; value itself when the host
// declines.
int32_t ConvertToShortValue(int32_t value);
// The host's 32-bit value of a 16-bit form; the form sign-extended when the
// host declines.
int32_t ConvertFromShortValue(int16_t value);
