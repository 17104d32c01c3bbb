// Value types of the host's layouts that cross the boundary by value or
// address. Records whose size or field offsets are fixed are checked here.
#pragma once

#include <cstdint>

#include "YDTypes.h"

struct YCOMOpsTable;
