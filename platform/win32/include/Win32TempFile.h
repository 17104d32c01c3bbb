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

// Creates a new empty folder named stem + a unique part (stem is a path and
// the start of a name); answers its path, empty on failure.
std::string CreateTempFolder(const std::string& stem);

// Whether the unique parts of temporary names are counted (000001, 000002,
// ... in this process, skipping names taken) rather than random: set by
// YD_COUNTED_TEMP_NAMES=1 for a run that must go the same way every time
// (the fuzz stage), where a random name in a path steers what reads it.
bool CountedTempNames();
}  // namespace YDWin32
