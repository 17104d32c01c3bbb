// Walks of the standard folders by location. Each location has its root:
// the application's (location 0), a workgroup's (2) and the user's (1). The
// folder kind 20 holds the modules' own support folders, so in the
// application's location it is also looked for in the modules' built
// resource folders, where the build puts them.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "files/Locations.h"
#include "text/HostText.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace fs = std::filesystem;
using namespace Yardlow::Filing;

namespace {

constexpr int32_t kModuleSupportFolder = 20;

struct Place {
  fs::path folder;
  int32_t location;
};

// The folders of a standard folder kind, in walk order.
std::vector<Place> Places(Host& host, int32_t folderSpec) {
  std::vector<Place> out;
  const FolderRoots& roots = Roots(host);
  if (folderSpec == kModuleSupportFolder && !host.ResourceRoot().empty())
    out.push_back({fs::path(host.ResourceRoot()), kLocationApplication});
  out.push_back({StandardFolder(host, folderSpec, false, u""), kLocationApplication});
  if (!roots.workgroup.empty()) out.push_back({roots.workgroup / StandardFolderName(folderSpec), kLocationWorkgroup});
  out.push_back({StandardFolder(host, folderSpec, true, u""), kLocationUser});
  return out;
}

// A relative path that stays inside its folder; empty when it would leave it.
fs::path Inside(const TXString& relativePath) {
  fs::path rel = DiskPath(Text(relativePath)).relative_path();
  for (const auto& part : rel)
    if (part == "..") return {};
  return rel;
}

// Asks the listener about one file; true when it wants no more.
bool Tell(IStandardFileListener* listener, const fs::path& file, int32_t location) {
  IFileIdentifier* id = NewFileIdentifier(file);
  int32_t answer = listener->OnFile(id, location);
  id->Release();
  return answer == 1;
}

}  // namespace

YDError WalkStandardFileCopies(int32_t folderSpec, const TXString& relativePath, IStandardFileListener* listener) {
  Host* host = Host::Current();
  if (!host || !listener) return kFilingBadArgument;
  fs::path rel = Inside(relativePath);
  if (rel.empty()) return kFilingBadArgument;
  for (const Place& place : Places(*host, folderSpec)) {
    std::error_code ec;
    fs::path file = place.folder / rel;
    if (fs::is_regular_file(file, ec) && Tell(listener, file, place.location)) break;
  }
  return kFilingOK;
}

YDError WalkStandardFolderFiles(int32_t folderSpec, const TXString& subFolder, int32_t, IStandardFileListener* listener) {
  Host* host = Host::Current();
  if (!host || !listener) return kFilingBadArgument;
  fs::path rel = DiskPath(Text(subFolder)).relative_path();
  for (const auto& part : rel)
    if (part == "..") return kFilingBadArgument;
  for (const Place& place : Places(*host, folderSpec)) {
    std::error_code ec;
    fs::path folder = rel.empty() ? place.folder : place.folder / rel;
    if (!fs::is_directory(folder, ec)) continue;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
      if (entry.is_regular_file(ec)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // a walk in the same order on every machine
    for (const fs::path& file : files)
      if (Tell(listener, file, place.location)) return kFilingOK;
  }
  return kFilingOK;
}

YDError FindStandardFolderFile(int32_t folderSpec, const TXString& relativePath, IFileIdentifier** out,
                               bool* inUserFolder) {
  if (inUserFolder) *inUserFolder = false;
  if (!out) return kFilingBadArgument;
  *out = nullptr;
  Host* host = Host::Current();
  if (!host) return kFilingUnavailable;
  fs::path rel = Inside(relativePath);
  if (rel.empty()) return kFilingBadArgument;
  std::vector<Place> places = Places(*host, folderSpec);
  for (auto it = places.rbegin(); it != places.rend(); ++it) {
    std::error_code ec;
    fs::path file = it->folder / rel;
    if (fs::is_regular_file(file, ec)) {
      *out = NewFileIdentifier(file);
      if (inUserFolder) *inUserFolder = it->location == kLocationUser;
      return kFilingOK;
    }
  }
  return kFilingNotFound;
}

YDError FindFileBelowRoots(const TXString& relativePath, IFileIdentifier** out) {
  if (!out) return kFilingBadArgument;
  *out = nullptr;
  Host* host = Host::Current();
  if (!host) return kFilingUnavailable;
  fs::path rel = Inside(relativePath);
  if (rel.empty()) return kFilingBadArgument;
  const FolderRoots& roots = Roots(*host);
  for (const fs::path& root : {roots.user, roots.workgroup, roots.application}) {
    std::error_code ec;
    if (root.empty()) continue;
    const fs::path file = root / rel;
    if (fs::is_regular_file(file, ec)) {
      *out = NewFileIdentifier(file);
      return kFilingOK;
    }
  }
  return kFilingNotFound;
}

}  // namespace ydhost
