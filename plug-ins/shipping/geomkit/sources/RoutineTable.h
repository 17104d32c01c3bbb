// The definition table of the module's named routines.
#pragma once

#include <cstddef>

#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

namespace Geomkit {

// 69 rows and the closing row whose name is null.
extern const YDFC::ExtensionSupport::SFunctionDef kRoutineTable[];
inline constexpr size_t kRoutineCount = 69;

}  // namespace Geomkit
