// The host's named colour palettes: the palettes the stand-in starts with,
// and what tests and sessions change (palettes, the sort kind).
#pragma once

#include <string>
#include <vector>

#include "IHostColorTable.h"
#include "ydhost/Host.h"

namespace ydhost {

struct HostPalette {
  std::u16string name;
  std::vector<HostColorRecord> colors;
};

// The palettes of the host, in the host's order.
YDHOST_API std::vector<HostPalette>& ColorPalettesOf(Host& host);
// 0 by index, 1 by colour, 2 by name, 3 by name descending (default 0).
YDHOST_API void SetPaletteSortKind(Host& host, int32_t kind);

}  // namespace ydhost
