// Single files of fixed locations: the user's workspace folder and the
// default workspace beside the application.
#pragma once

#include <filesystem>

#include "HostFiling.h"

namespace ydhost {

class Host;

// The standard folder of the workspaces.
inline constexpr int32_t kWorkspacesFolderSpec = 4;
// The user's copy of it, made when missing.
std::filesystem::path UserWorkspacesFolder(Host& host);

Yardlow::Filing::YDError FileInLocation(int32_t location, const TXString& fileName,
                                        Yardlow::Filing::IFileIdentifier** out);
Yardlow::Filing::YDError NotifyNewFileIn(int32_t location);

// Copies of files of the standard folders by location: the application's
// (for folder 20 also the modules' built resource folders), a workgroup's
// and the user's.
Yardlow::Filing::YDError WalkStandardFileCopies(int32_t folderSpec, const TXString& relativePath,
                                                Yardlow::Filing::IStandardFileListener* listener);
Yardlow::Filing::YDError WalkStandardFolderFiles(int32_t folderSpec, const TXString& subFolder, int32_t flags,
                                                 Yardlow::Filing::IStandardFileListener* listener);
Yardlow::Filing::YDError FindStandardFolderFile(int32_t folderSpec, const TXString& relativePath,
                                                Yardlow::Filing::IFileIdentifier** out, bool* inUserFolder = nullptr);
// A file named by a path relative to the root of the user's tree, the
// workgroup's or the application's, looked for in that order.
Yardlow::Filing::YDError FindFileBelowRoots(const TXString& relativePath, Yardlow::Filing::IFileIdentifier** out);

}  // namespace ydhost
