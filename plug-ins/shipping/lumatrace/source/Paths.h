// Host texts and paths in the scene-file library's own strings and file
// names, and files of the host's installation found by folder and name.
#pragma once

#include "TXString.h"
#include "tessera/FilePath.h"
#include "tessera/String.h"

namespace Lumatrace {

Tessera::String& ToTesseraString(Tessera::String& out, const TXString& text);
// The full path of the file named fileName in the sub-folder folderName of
// the host's application folder; empty when the host cannot name it. The
// file need not exist.
void ResolveApplicationFilePath(const TXString& folderName, const TXString& fileName, Tessera::FilePath& out);
// The full path of the file named fileName in the host's standard folder
// 166 (the user's copy), into `out`; empty when the host cannot name it.
Tessera::FilePath& ResolveStandardFolderFilePath(Tessera::FilePath& out, const TXString& fileName);
// The library's file name of a path the host hands over.
Tessera::FilePath ToTesseraPath(const TXString& path);

}  // namespace Lumatrace
