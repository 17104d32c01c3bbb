/*
 * Holds host state for the length of a scope and converts short values through the host. Nested
 * refresh guards share one file-wide depth, so inner guards only count and leave the host alone.
 * The bracket pairs a begin call with an end call, and each host access is skipped when gSDK is
 * null.
 */
#include "HostScopes.h"

#include "ISDK.h"
#include "ModuleLink.h"

namespace {
int64_t gScreenRefreshDepth = 0;

void SetScreenRefresh(bool on) {
  if (gSDK) gSDK->SetHostVariable(kHostVariableScreenRefresh, &on);
}
}  // namespace

namespace YDFC::Tools {

TDisableScreenRefreshState::TDisableScreenRefreshState() {
  if (gScreenRefreshDepth == 0) {
    SetScreenRefresh(false);
    gScreenRefreshDepth = 1;
  } else {
    ++gScreenRefreshDepth;
  }
}

TDisableScreenRefreshState::~TDisableScreenRefreshState() {
  // The outermost instance turns the refresh back on; so does an unbalanced
  // one, which finds the depth already 0.
  if (gScreenRefreshDepth != 0 && --gScreenRefreshDepth != 0) return;
  SetScreenRefresh(true);
}

int64_t TDisableScreenRefreshState::Depth() { return gScreenRefreshDepth; }

}  // namespace YDFC::Tools

THostScopeBracket::THostScopeBracket() {
  if (gSDK) gSDK->BeginScopeBracket();
}

THostScopeBracket::~THostScopeBracket() {
  if (gSDK) gSDK->EndScopeBracket();
}

// The value comes back unchanged when the host is absent or declines, so the result may lie
// outside the 16-bit range.
int32_t ConvertToShortValue(int32_t value) {
  int16_t result = 0;
  if (gSDK && gSDK->ConvertToShortValue(value, result)) return int32_t(result);
  return value;
}

int32_t ConvertFromShortValue(int16_t value) {
  int32_t result = 0;
  if (gSDK && gSDK->ConvertFromShortValue(value, result)) return result;
  return int32_t(value);
}
