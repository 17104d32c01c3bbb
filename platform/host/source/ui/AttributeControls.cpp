// The "by class" state of attribute pop-ups in dialogs. Only controls that
// show an attribute have it; asking another control is a violation, as for
// the pop-ups' own values.
#include <string>

#include "ISDK.h"
#include "ydhost/AttributeControls.h"
#include "ydhost/Host.h"
#include "ydhost/UI.h"

namespace ydhost {

namespace {

namespace Op = YDFC::SDKOps;

// Looks up the current host on every call, so the handlers below need no captured host; one must
// be current when they run.
UIModel& UI() { return UIModel::Of(*Host::Current()); }

// A kind not listed here falls to the default, and both by-class operations then report a
// violation for it.
bool ShowsAttribute(UIControlKind kind) {
  switch (kind) {
    case UIControlKind::ColorPopup:
    case UIControlKind::PatternPopup:
    case UIControlKind::MarkerPopup:
    case UIControlKind::LineWeightPopup:
    case UIControlKind::LineStylePopup:
    case UIControlKind::LineAttributePopup:
      return true;
    default:
      return false;
  }
}

// Null means either that the model has no such control, which adds no violation here, or that the
// control is of another kind, which does; callers test only for null.
UIControl* AttributeControl(int32_t d, int32_t c) {
  UIControl* x = UI().Control(d, c);
  if (x && !ShowsAttribute(x->kind)) {
    UI().GetHost().Violation("control " + std::to_string(c) + " of dialog " + std::to_string(d) + " is a " +
                             UIKindName(x->kind) + ", not an attribute pop-up");
    return nullptr;
  }
  return x;
}

// The marker pop-up's own value; another control is a violation.
UIControl* MarkerControl(int32_t d, int32_t c) {
  UIControl* x = UI().Control(d, c);
  // Narrower than ShowsAttribute: a color pop-up passes AttributeControl but is refused here.
  if (x && x->kind != UIControlKind::MarkerPopup) {
    UI().GetHost().Violation("control " + std::to_string(c) + " of dialog " + std::to_string(d) + " is a " +
                             UIKindName(x->kind) + ", not a marker pop-up");
    return nullptr;
  }
  return x;
}

void InstallAttributeControls(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<Op::GetAttributeByClass>([](int32_t d, int32_t c) -> bool {
    const UIControl* x = AttributeControl(d, c);
    if (!x) return false;
    // A control whose state was never set has no entry and reads as false, the same as a stored 0;
    // find adds no entry.
    auto it = x->values.find(kAttributeByClass);
    return it != x->values.end() && it->second != 0;
  });
  sdk.On<Op::SetAttributeByClass>([](int32_t d, int32_t c, bool byClass) {
    if (UIControl* x = AttributeControl(d, c)) x->values[kAttributeByClass] = byClass ? 1 : 0;
  });
  sdk.On<Op::GetMarkerPopupValue>([](int32_t d, int32_t c, int16_t& style, uint8_t& angle, double& size,
                                     double& width, uint8_t& basis, double& thickness) {
    const UIControl* x = MarkerControl(d, c);
    // Leaves before any output is written, so the caller's six variables keep what they held.
    if (!x) return;
    style = x->marker.style, angle = x->marker.angle, size = x->marker.size, width = x->marker.width;
    basis = x->marker.thicknessBasis, thickness = x->marker.thickness;
  });
  sdk.On<Op::SetMarkerPopupValue>([](int32_t d, int32_t c, int16_t style, uint8_t angle, double size, double width,
                                     uint8_t basis, double thickness) {
    // Replaces the whole marker at once; the values fill SMarkerStyle by position, so their order
    // must follow its members.
    if (UIControl* x = MarkerControl(d, c)) x->marker = SMarkerStyle{style, angle, size, width, basis, thickness};
  });
}

HostPart partAttributeControls("attribute pop-ups by class", &InstallAttributeControls);

}  // namespace

}  // namespace ydhost
