#pragma once
// The graphics engine's resource operations: replacing built-in resources
// (the GLSL texts) by files from a folder on disk, and rebuilding the render
// engine's programs from the current resources, so a developer sees edited
// shaders without restarting the host.

#include <cstdint>
#include <string>
#include <vector>

namespace Quorv {

class Systems;

// Stores every file below `folder` whose path holds "Resources" and at least
// two more characters under the name after the last "Resources" (backslashes
// as slashes, double quotes removed). Unreadable and empty files are skipped.
// Nothing while "quorvNoOp" is set. Always answers 0.
int32_t LoadResourcesFromDisk(Systems& systems, const std::string& folder);

// Stores a copy of the bytes under the name, replacing an entry of that
// name. Nothing while "quorvNoOp" is set. Always answers 0.
int32_t NewResource(Systems& systems, const std::string& name, const std::vector<char>& bytes);

// Asks the render engine to rebuild its programs from the current resources
// (the lit half follows at the next frame). Nothing while "quorvNoOp" is set.
// Must run with the engine's GL context current. Always answers 0.
int32_t ReloadShaders(Systems& systems);

}  // namespace Quorv
