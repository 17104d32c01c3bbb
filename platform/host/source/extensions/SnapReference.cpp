// The reference point a plug-in gives the host's snapping while one of its
// control points is dragged (host variable 400 as a 2D point on a plan-view
// layer, 401 as a 3D point elsewhere), and the flag raised while a member
// is converted to a polyline for a feedback outline (9874). Both are kept
// and read back.
#include "ISDK.h"
#include "ydhost/CachedStates.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {

constexpr short kSnapReference2D = 400, kSnapReference3D = 401, kOutlineConversion = 9874;

struct SnapState {
  WorldPt point2D;
  WorldPt3 point3D{0, 0, 0};
  bool converting = false;
};
// Asked on every host variable read or write (the chain passes here first).
SnapState& SnapStateOf(Host& host) {
  thread_local CachedState<SnapState> state("extensions.snap-reference");
  return state.Part(host);
}

void InstallSnapReference(Host& host) {
  SDKHandlers& sdk = host.SDK();
  SDKHandlers::Handler<YDFC::SDKOps::SetHostVariable> setBefore;
  if (const auto* previous = sdk.Get<YDFC::SDKOps::SetHostVariable>()) setBefore = *previous;
  sdk.On<YDFC::SDKOps::SetHostVariable>([setBefore, &host](short number, const void* value) {
    SnapState& state = SnapStateOf(host);
    if (number == kSnapReference2D || number == kSnapReference3D || number == kOutlineConversion) {
      if (!value) return false;
      if (number == kSnapReference2D) state.point2D = *static_cast<const WorldPt*>(value);
      if (number == kSnapReference3D) state.point3D = *static_cast<const WorldPt3*>(value);
      if (number == kOutlineConversion) state.converting = *static_cast<const uint8_t*>(value) != 0;
      return true;
    }
    return setBefore ? setBefore(number, value) : false;
  });
  SDKHandlers::Handler<YDFC::SDKOps::GetHostVariable> getBefore;
  if (const auto* previous = sdk.Get<YDFC::SDKOps::GetHostVariable>()) getBefore = *previous;
  sdk.On<YDFC::SDKOps::GetHostVariable>([getBefore, &host](int16_t number, void* value) {
    SnapState& state = SnapStateOf(host);
    if (number == kSnapReference2D || number == kSnapReference3D || number == kOutlineConversion) {
      if (!value) return false;
      if (number == kSnapReference2D) *static_cast<WorldPt*>(value) = state.point2D;
      if (number == kSnapReference3D) *static_cast<WorldPt3*>(value) = state.point3D;
      if (number == kOutlineConversion) *static_cast<uint8_t*>(value) = state.converting ? 1 : 0;
      return true;
    }
    return getBefore ? getBefore(number, value) : false;
  });
}

HostPart partSnapReference("snap reference", &InstallSnapReference, 2);

}  // namespace
}  // namespace ydhost
