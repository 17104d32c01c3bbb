// The object-info pane of the node objects: the fixed buttons and texts of
// an ordinary node or a wrapper, and one widget per control of the node's
// definition, ordered by the numbers their labels may begin with.
#pragma once

#include <cstdint>
#include <vector>

#include "threadle/data/NodeDefinition.h"

namespace Threadle {

// Controls whose labels begin with a number (digits and spaces) come first,
// in ascending number order and otherwise in their order; the number is cut
// from a label that holds more than it. The others follow in their order.
void OrderControls(std::vector<Data::SOIPControl>& controls);

// The host widget kind that shows a control of the given type.
uint32_t WidgetKindOfControl(int32_t type);

// A slider value brought into [minValue, maxValue]; a value that equals a
// bound within the tolerance of the reals is that bound.
double ClampSliderValue(double value, double minValue, double maxValue);

// The text a node name may not be: only decimal digits. Such a name gets
// the default letter in front.
bool IsOnlyDigits(const TXString& text);

}  // namespace Threadle
