// Temporary files. The folder comes from the environment (TMPDIR, else /tmp)
// and ends with a separator. A temporary file is created and opened in one
// step under a unique name, so no other process can take the name between
// naming and opening.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The temporary folder with a trailing '/', into buffer (size bytes); answers
// the length written, or the size needed (terminator included) when buffer is
// too small, 0 on failure.
uint32_t GetTempPathA(uint32_t size, char* buffer);

namespace YDWin32 {
// Creates a new empty file named folder + prefix + a unique part, opened for
// reading and writing ("wb+"). An empty folder means the temporary folder; a
// folder without a trailing separator gets one. Null on failure; path receives
// the file's name.
FILE* CreateTempFile(const std::string& folder, const char* prefix, std::string* path);
}  // namespace YDWin32
