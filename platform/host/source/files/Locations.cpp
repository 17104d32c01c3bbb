/*
 * Turns a location number and a plain file name into a file identifier, making the folder on the
 * way. FileInLocation picks the user's workspace folder or the application root, and for the
 * default workspace it also copies in the shipped file when the folder has none of that name.
 * NoteFolderChange comes before each create_directories call here. A notice about a new file
 * leaves only a line in the host's record.
 */
#include "files/Locations.h"

#include <filesystem>
#include <string>

#include "text/HostText.h"
#include "ydhost/Files.h"

namespace ydhost {
namespace fs = std::filesystem;
using namespace Yardlow::Filing;

namespace {
// A plain file name: no folder part, no drive, no parent step (dots inside a
// name, as in "Plan..ydw", are no step).
bool PlainName(const std::u16string& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (c == u'/' || c == u'\\' || c == u':' || c == 0) return false;
  return true;
}
}  // namespace

fs::path UserWorkspacesFolder(Host& host) {
  fs::path folder = StandardFolder(host, kWorkspacesFolderSpec, true, u"");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    NoteFolderChange();
    fs::create_directories(folder, ec);
  }
  return folder;
}

YDError FileInLocation(int32_t location, const TXString& fileName, IFileIdentifier** out) {
  if (!out) return kFilingBadArgument;
  *out = nullptr;
  Host* host = Host::Current();
  std::u16string name = Text(fileName);
  // The name is tested before any folder is made, so "a/b.ydw" is turned away without touching the
  // disk, with *out already null.
  if (!host || !PlainName(name)) return kFilingBadArgument;
  fs::path folder;
  if (location == kLocationUserWorkspaces)
    folder = UserWorkspacesFolder(*host);
  else if (location == kLocationDefaultWorkspace)
    folder = Roots(*host).application;
  else
    return kFilingNotSet;
  std::error_code ec;
  NoteFolderChange();
  fs::create_directories(folder, ec);
  // The application ships a default workspace; the host's resources hold it.
  if (location == kLocationDefaultWorkspace && !fs::exists(folder / DiskPath(name), ec) &&
      !host->ResourceRoot().empty()) {
    fs::path shipped = fs::path(host->ResourceRoot()) / "Yardlow" / DiskPath(name);
    if (fs::is_regular_file(shipped, ec)) fs::copy_file(shipped, folder / DiskPath(name), ec);
  }
  *out = NewFileIdentifier(folder / DiskPath(name));
  return *out ? kFilingOK : kFilingIOError;
}

YDError NotifyNewFileIn(int32_t location) {
  if (Host* host = Host::Current()) host->Record("files", "NewFileInLocation " + std::to_string(location));
  return kFilingOK;
}

}  // namespace ydhost
