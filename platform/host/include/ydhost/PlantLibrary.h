// Host state of the plant module's operations that tests look at: the
// folder missing library files are supplied from, the addresses the browser
// was asked to open and the object changes marked but not completed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

// The tag of the solid a plug-in object keeps as its extra geometry (in its
// auxiliary list).
inline constexpr OSType kCustomGeometryTag = ('C' << 24) | ('G' << 16) | ('E' << 8) | 'O';

YDHOST_API void SetLibrarySupply(Host& host, const std::filesystem::path& folder);

}  // namespace ydhost
