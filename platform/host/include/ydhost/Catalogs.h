// The host's choice of a catalogue entry. Nothing waits for a person: each
// choice takes the next queued row number (from 0, in the catalogue's row
// order); a negative number, or an empty queue, chooses nothing.
#pragma once

#include <cstdint>

#include "ydhost/Host.h"

namespace ydhost {

YDHOST_API void QueueCatalogChoice(Host& host, int64_t row);
// How many choices were asked for since the host started.
YDHOST_API int32_t CatalogChoiceRuns(Host& host);

}  // namespace ydhost
