// Files a module ships into the application's standard folders: a module's
// resource folder may hold "Application/<standard folder name>/...", which
// the host copies into its application tree when it starts, as an installer
// would have put them there.
#include <filesystem>
#include <system_error>

#include "ydhost/Files.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

namespace fs = std::filesystem;

void InstallShippedFiles(Host& host) {
  if (host.ResourceRoot().empty()) return;
  std::error_code ec;
  fs::path root(host.ResourceRoot());
  if (!fs::is_directory(root, ec)) return;
  for (const fs::directory_entry& module : fs::directory_iterator(root, ec)) {
    fs::path shipped = module.path() / "Application";
    if (!fs::is_directory(shipped, ec)) continue;
    NoteFolderChange();
    fs::copy(shipped, Roots(host).application, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
  }
}

HostPart partShippedFiles("shipped files", &InstallShippedFiles, 1);

}  // namespace
}  // namespace ydhost
