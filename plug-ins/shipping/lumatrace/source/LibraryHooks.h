// The scene-file library's application hooks of the rendering module: its
// memory from the C run-time heap and its identity as the writer of every
// document (application id 310003000, "Yardlow 2018"). The node data of the
// library's own kinds stay the library's.
#pragma once

namespace Lumatrace {

// Installs the hooks once per module (later calls do nothing).
void InstallLibraryHooks();

}  // namespace Lumatrace
