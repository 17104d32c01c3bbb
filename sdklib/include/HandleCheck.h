// The host's check of a handle before a plug-in works on it (request 2004).
// JD_CheckHandle is true when the host accepts the handle for the kind, or
// when there is no host to ask; JD_CheckObjectHandle is true only when the
// host confirms the handle, so without a host it is false.
#pragma once

#include <cstdint>

bool JD_CheckHandle(const void* handle, int64_t kind);
bool JD_CheckObjectHandle(const void* handle, int64_t kind);
