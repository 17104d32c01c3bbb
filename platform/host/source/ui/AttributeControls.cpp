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

UIModel& UI() { return UIModel::Of(*Host::Current()); }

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

UIControl* AttributeControl(int32_t d, int32_t c) {
  UIControl* x = UI().Control(d, c);
  if (x && !ShowsAttribute(x->kind)) {
    UI().GetHost().Violation("control " + std::to_string(c) + " of dialog " + std::to_string(d) + " is a " +
                             UIKindName(x->kind) + ", not an attribute pop-up");
    return nullptr;
  }
  return x;
}

void InstallAttributeControls(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<Op::GetAttributeByClass>([](int32_t d, int32_t c) -> bool {
    const UIControl* x = AttributeControl(d, c);
    if (!x) return false;
    auto it = x->values.find(kAttributeByClass);
    return it != x->values.end() && it->second != 0;
  });
  sdk.On<Op::SetAttributeByClass>([](int32_t d, int32_t c, bool byClass) {
    if (UIControl* x = AttributeControl(d, c)) x->values[kAttributeByClass] = byClass ? 1 : 0;
  });
}

HostPart partAttributeControls("attribute pop-ups by class", &InstallAttributeControls);

}  // namespace

}  // namespace ydhost
