// The host's check of a handle before a plug-in works on it (request 2004):
// true when the host accepts the handle for the kind, or when there is no
// host to ask.
#pragma once

#include <cstdint>

bool JD_CheckHandle(const void* handle, int64_t kind);
// The same check under the name the object callers give it.
inline bool JD_CheckObjectHandle(const void* handle, int64_t kind) { return JD_CheckHandle(handle, kind); }
