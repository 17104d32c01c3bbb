// The running tool's mode bar as a test or a session reads it, and the
// events a scripted user sends back to the tool through it. Groups are
// numbered from 1, as the host counts.
#pragma once

#include <string>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

// The mode bar, one line a group: "<n> <kind> value=<v> [items...]".
YDHOST_API std::string DescribeModeBar(Host& host);
// The host calls the tool made that only pass their arguments on (the
// mode-bar and tool-sink forwarding calls), one line each in order.
YDHOST_API const std::vector<std::string>& ModeBarCalls(Host& host);

// The scripted user: a click on a button or a check button (a check button
// toggles), a choice in a radio or value group (1-based), a text typed into
// an edit field. Each sends the tool its mode event; answers the tool's
// answer, or kNoExtension when no tool runs or the group does not exist.
YDHOST_API int32_t ModeBarClick(Host& host, int32_t group);
YDHOST_API int32_t ModeBarChoose(Host& host, int32_t group, int32_t value);
YDHOST_API int32_t ModeBarEdit(Host& host, int32_t group, const std::u16string& text);

}  // namespace ydhost
