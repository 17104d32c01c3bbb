// Relocatable memory handles in the module's main partition of the host's
// memory manager, for handle-based dynamic arrays. The block a handle
// designates may move when it is resized; the handle itself stays.
#pragma once

#include <cstddef>

#include "YDMM.h"

// Null when the partition cannot allocate.
char** MMNewHandle(size_t bytes);
void MMDisposeHandle(char** handle);
// The size is both stored into out and returned.
size_t MMGetHandleSize(char** handle, size_t& out);
// The partition's success flag. Callers that must know read the size back:
// any size other than the one asked for is a failed resize.
bool MMSetHandleSize(char** handle, size_t bytes, YDMM::Partition::HandleMover mover);
