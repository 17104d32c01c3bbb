// The message of a control-point drag of a parametric object (36 begin,
// 37 drop, 38 track, 39 hover, 40 end): the identifier the plug-in gave the
// dragged control point. The cursor is the host's current point.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ydfc/pluginsupport/ExtensionMessages.h"

namespace Yardlow::Extension {

struct YD_EXPORT_TYPE ParametricCursorMessage : ParametricMessage {
  using ParametricMessage::ParametricMessage;
  int32_t fControlPointID = 0;
};
static_assert(offsetof(ParametricCursorMessage, fControlPointID) == 24);
// The name the node extensions know the message by, spelled as they spell it.
using ParametricCurosrMessage = ParametricCursorMessage;

}  // namespace Yardlow::Extension
