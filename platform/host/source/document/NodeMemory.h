// A user-data node's memory block: the host's 84-byte header, then its
// payload (the object's data).
#pragma once

#include <cstddef>

namespace ydhost {
constexpr size_t kUserDataHeaderBytes = 84;
}
