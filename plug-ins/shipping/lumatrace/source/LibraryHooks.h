// The scene-file library's application hooks of the rendering module: its
// memory from the C run-time heap and its identity as the writer of every
// document (application id 310003000, "Yardlow 2018"), and the node data
// of the object kinds it renders (polygon and point geometry, the kinds that
// keep only their parameters) before the library's own kinds.
#pragma once

namespace Lumatrace {

// Installs the hooks once per module (later calls do nothing).
void InstallLibraryHooks();

}  // namespace Lumatrace
