// The messages of a parametric object's own handle editing: the host's
// editing mode sends the object's sink 10 (start), 12 (a hot spot taken),
// 13 (the drag moves), 14 (the drag ends), 18 (the drag's custom bar: the
// sub-code and, for a typed or cleared field, the field's record), 19 and 20
// (the bar hidden and shown again) and 11 (the end).
#pragma once

#include <cstddef>
#include <cstdint>

#include "ydfc/pluginsupport/ExtensionMessages.h"

namespace Yardlow::Extension {

enum : int32_t {
  kParametricEditStart = 10,
  kParametricEditEnd = 11,
  kParametricEditTake = 12,
  kParametricEditDrag = 13,
  kParametricEditDrop = 14,
  kParametricEditBar = 18,
  kParametricEditBarHide = 19,
  kParametricEditBarShow = 20,
};

struct YD_EXPORT_TYPE ParametricEditBarMessage : ParametricMessage {
  using ParametricMessage::ParametricMessage;
  int32_t fSubCode = 0;  // kDataBarEvent*
  const CustomBarEventRecord* fRecord = nullptr;
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(ParametricEditBarMessage, fSubCode) == 24 && offsetof(ParametricEditBarMessage, fRecord) == 32);
#pragma GCC diagnostic pop

}  // namespace Yardlow::Extension
