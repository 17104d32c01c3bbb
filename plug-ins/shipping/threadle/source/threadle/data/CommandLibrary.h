// The command library: one document file of the host whose symbol
// definitions are the stored menu commands, each holding a copy of a
// network's wrapper node with the network's program in "menuScript".
#pragma once

#include "HostFiling.h"
#include "TXString.h"

namespace Threadle {

// The folder of the user's data (the application folder of kind 14), with
// its trailing separator; empty when the host has none.
TXString GetUserDataFolder();
// The module's folder in the user's data folder, the file in it.
TXString GetCommandLibraryPath();
// Both take over the caller's reference to the identifier and point it at
// the command library first.
bool CommandLibraryFileExists(Yardlow::Filing::IFileIdentifier* file);
// Makes the library as a new empty document saved under its path (its folder
// made first when missing); true when the file is there afterwards.
bool CreateCommandLibraryFile(Yardlow::Filing::IFileIdentifier* file);

}  // namespace Threadle
