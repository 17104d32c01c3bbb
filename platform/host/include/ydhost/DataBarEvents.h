// The events of a shown custom data bar: the host asks the running tool, or
// the provider whose drag shows the bar, to hand its fields over (1), to fill
// them with the current values (3), and passes on what the user typed into a
// field (4) or cleared (5). The scripted user's entries are queued by the
// session command "databar"; each event sent is logged for tests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ObjectProviders.h"
#include "ydhost/Host.h"

namespace ydhost {

struct DataBarInput {
  int32_t kind = 0;  // kDataBarEventTyped or kDataBarEventCleared
  int16_t field = 0;
  std::u16string text;
};

struct DataBarEventState {
  // Entries for the next drag that shows a custom bar.
  std::deque<DataBarInput> pending;
  // "<receiver> <kind>[ <field> <text>]", in the order sent.
  std::vector<std::string> log;
};

YDHOST_API DataBarEventState& DataBarEvents(Host& host);

// Whether a custom bar is shown.
YDHOST_API bool DataBarShown(Host& host);

// Tells the running tool (message 113) of a data-bar event when it shows a
// custom bar; an entry's text is written into the field first. False when
// no tool runs or no bar is shown.
YDHOST_API bool SendToolDataBarEvent(Host& host, int32_t kind, const DataBarInput* input = nullptr);

// During a drag, once the provider had its first track: when a bar is shown,
// asks for its fields and values, then hands it each pending entry, tracking
// again and asking for the values after each. receiver names it in the log.
YDHOST_API void RunDragDataBar(Host& host, const std::string& receiver,
                               const std::function<void(const Yardlow::Extension::DataBarEvent&)>& send,
                               const std::function<void()>& track);

}  // namespace ydhost
