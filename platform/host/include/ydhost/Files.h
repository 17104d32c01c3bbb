// The host's file services: file and folder identifiers, the application's
// standard folders, raw, standard and XML files (HostFiling.h holds the
// interfaces). Every Host works in a sandbox of its own: an application
// root and a user root in a fresh temporary folder, removed with the host,
// unless a test or session points the roots elsewhere.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "HostFiling.h"
#include "ydhost/Host.h"

namespace ydhost {

// A counted object the host makes for one caller: it starts with the
// caller's reference and deletes itself at the last release. The host counts
// the live ones, so a test can see that every reference came back.
YDHOST_API std::atomic<int64_t>& LiveFileObjects();

template <class Interface>
using HostObject = HostFresh<Interface, LiveFileObjects>;

struct FolderRoots {
  std::filesystem::path application;
  std::filesystem::path user;
  std::filesystem::path workgroup;  // empty: no workgroup folder
  std::filesystem::path sandbox;    // removed with the host when not empty
};

// The roots of the host's standard folders (made on first use).
YDHOST_API const FolderRoots& Roots(Host& host);
// Points the roots elsewhere (the folders are created); the previous sandbox
// is removed.
YDHOST_API void SetRoots(Host& host, const std::filesystem::path& application, const std::filesystem::path& user,
                         const std::filesystem::path& workgroup = {});
// Gives the host a workgroup folder (created), or none for an empty path;
// the other roots stay as they are.
YDHOST_API void SetWorkgroupRoot(Host& host, const std::filesystem::path& workgroup);

// Whether a path lies inside the host's roots (or its sandbox). The last
// component is not resolved, so a link inside the roots counts as inside
// whatever it points to.
YDHOST_API bool InsideRoots(Host& host, const std::filesystem::path& path);
// Deletes a folder and its contents. A folder with contents is deleted only
// inside the host's roots; links inside are removed as links, never followed.
YDHOST_API Yardlow::Filing::YDError DeleteFolderTree(Host& host, const std::filesystem::path& folder);

// Replaces a file's content through a temporary file beside it and a
// rename, so that a failed write leaves the old file as it was.
YDHOST_API bool ReplaceFileContent(const std::filesystem::path& path, const std::string& content, std::string* error = nullptr);

// What the host keeps of the disk (resolved resource paths, string files,
// library folder listings) is checked against the disk at most once per
// folder epoch. The epoch moves on at every command, tool session and session
// line, and at every change the host itself makes on disk: the host's own
// writes show at once, changes made outside it from the next command on.
YDHOST_API uint64_t FolderEpoch();
YDHOST_API void NoteFolderChange();

// The name of a standard folder below the roots ("Standard<n>" for numbers
// the host does not name); negative numbers name the same folder.
YDHOST_API std::string StandardFolderName(int32_t folderSpec);
// The folder of a specifier and a sub-folder path in one tree.
YDHOST_API std::filesystem::path StandardFolder(Host& host, int32_t folderSpec, bool inUserFolder,
                                                const std::u16string& subFolder);

// A path text as the host takes it: '\' becomes '/'.
YDHOST_API std::filesystem::path DiskPath(const std::u16string& text);
// A folder's path text: ends with '/'.
YDHOST_API std::u16string FolderText(const std::filesystem::path& folder);

// New counted identifiers (what a query of their interfaces answers).
YDHOST_API Yardlow::Filing::IFileIdentifier* NewFileIdentifier(const std::filesystem::path& path = {});
YDHOST_API Yardlow::Filing::IFolderIdentifier* NewFolderIdentifier(const std::filesystem::path& path = {});
// The disk path an identifier of the host names; empty for a foreign or
// unset one.
YDHOST_API std::filesystem::path PathOf(Yardlow::Filing::IFileIdentifier* file);
YDHOST_API std::filesystem::path PathOf(Yardlow::Filing::IFolderIdentifier* folder);
// Points an identifier of the host at a path; false for a foreign one.
YDHOST_API bool SetPathOf(Yardlow::Filing::IFileIdentifier* file, const std::filesystem::path& path);
YDHOST_API bool SetPathOf(Yardlow::Filing::IFolderIdentifier* folder, const std::filesystem::path& path);

}  // namespace ydhost
