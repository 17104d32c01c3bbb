// The cursor moving over the drawing while a tool runs, without a click.
#pragma once

#include <cstdint>

#include "HostTypes.h"

namespace ydhost {

class Host;

// Sets the cursor point, sends the running tool the cursor message (101) and
// then a draw (103), whose answer is returned. While the running tool drives
// the built-in polygon tool and has clicked, the message carries the polygon
// drawn so far (the clicks and the cursor, closed): an object of the tool's
// own, outside the drawing, deleted once the message has been heard.
int32_t HoverRunningTool(Host& host, const WorldPt3& point);

}  // namespace ydhost
