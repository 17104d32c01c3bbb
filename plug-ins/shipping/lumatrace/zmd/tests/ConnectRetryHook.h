// A test program that defines this hook sets the scene library's pause
// between refused connection attempts (0 to 1000 ms; a second without it).
// The program must export it (ENABLE_EXPORTS) when the library sits in a
// module it loads.
#pragma once

#include <cstdint>

extern "C" int32_t TesseraTestConnectRetryPauseMs();
