// The application's standard folders in a sandbox of each host: an
// application root, a user root and (when set) a workgroup root.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include <unistd.h>

#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "files/Locations.h"
#include "Win32TempFile.h"

namespace ydhost {
namespace fs = std::filesystem;
using namespace Yardlow::Filing;

namespace {

std::atomic<uint64_t> gFolderEpoch{1};
constexpr int32_t kRevitFolder = 15;

// The sandboxes of hosts still alive, each with the process that made it. A
// program that ends without destroying its host (a fuzz target keeps one for
// its whole run) still leaves no folder behind: what it made is removed as it
// exits (a forked child that exits leaves its parent's alone). The list is
// never destroyed, so a host destroyed after that still finds it.
struct LiveSandboxes {
  std::mutex lock;
  std::map<fs::path, pid_t> paths;
};

LiveSandboxes& Live() {
  static LiveSandboxes* live = [] {
    auto* made = new LiveSandboxes;
    std::atexit([] {
      LiveSandboxes& l = Live();
      std::lock_guard<std::mutex> hold(l.lock);
      for (const auto& [path, maker] : l.paths) {
        std::error_code ec;
        if (maker == ::getpid()) fs::remove_all(path, ec);
      }
      l.paths.clear();
    });
    return made;
  }();
  return *live;
}

struct FolderState {
  FolderRoots roots;
  bool made = false;
  ~FolderState() { RemoveSandbox(); }
  void RemoveSandbox() {
    if (roots.sandbox.empty()) return;
    std::error_code ec;
    fs::remove_all(roots.sandbox, ec);
    {
      LiveSandboxes& l = Live();
      std::lock_guard<std::mutex> hold(l.lock);
      l.paths.erase(roots.sandbox);
    }
    roots.sandbox.clear();
  }
};

// The user's tree comes with its data folder (3), where the modules keep
// their settings and data files, as the application's set-up leaves it.
void MakeUserDataFolder(const fs::path& user) {
  std::error_code ec;
  if (!user.empty()) fs::create_directories(user / StandardFolderName(3), ec);
}

FolderState& StateOf(Host& host) {
  FolderState& state = PartStateOf<FolderState>(host, "files.folders");
  if (!state.made) {
    state.made = true;
    const std::string made = YDWin32::CreateTempFolder((fs::temp_directory_path() / "ydhost-").string());
    if (!made.empty()) {
      state.roots.sandbox = made;
      {
        LiveSandboxes& l = Live();
        std::lock_guard<std::mutex> hold(l.lock);
        l.paths[state.roots.sandbox] = ::getpid();
      }
      state.roots.application = state.roots.sandbox / "Application";
      state.roots.user = state.roots.sandbox / "User";
      std::error_code ec;
      fs::create_directories(state.roots.application, ec);
      fs::create_directories(state.roots.user, ec);
      MakeUserDataFolder(state.roots.user);
      // The application's "Revit" folder below folder 15: the building-model
      // kit's export templates, from the host's resources.
      const fs::path revit = fs::path(host.ResourceRoot()) / "Yardlow" / "Revit";
      if (!host.ResourceRoot().empty() && fs::is_directory(revit, ec)) {
        const fs::path target = state.roots.application / StandardFolderName(kRevitFolder) / "Revit";
        fs::create_directories(target, ec);
        fs::copy(revit, target, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
      }
    }
  }
  return state;
}

fs::path RootOf(Host& host, bool inUserFolder) {
  const FolderRoots& r = Roots(host);
  return inUserFolder ? r.user : r.application;
}

class ApplicationFolders final : public HostCounted<IApplicationFolders> {
 public:
  YDError GetFolderName(int32_t folderSpec, TXString& out) override {
    SetText(out, FromUtf8(StandardFolderName(folderSpec)));
    return kFilingOK;
  }
  YDError EnumerateFolder(int32_t folderSpec, const TXString& subFolder, bool, IFolderContentListener* listener) override {
    Host* host = Host::Current();
    if (!host || !listener) return kFilingBadArgument;
    bool any = false;
    for (bool user : {false, true}) {
      std::error_code ec;
      fs::path dir = StandardFolder(*host, folderSpec, user, Text(subFolder));
      if (!fs::is_directory(dir, ec)) continue;
      any = true;
      IFolderIdentifier* folder = NewFolderIdentifier(dir);
      folder->EnumerateContents(listener, false);
      folder->Release();
    }
    return any ? kFilingOK : kFilingNotFound;
  }
  YDError SetFileInStandardFolder(int32_t folderSpec, const TXString& fileName, IFileIdentifier* inOut) override {
    if (!inOut) return kFilingBadArgument;
    return inOut->SetInStandardFolder(folderSpec, true, fileName);
  }
  // The locations of single files (files/Locations.cpp), else the copy of a
  // standard folder (files/FolderWalks.cpp).
  YDError GetStandardFolderFile(int32_t folderSpec, const TXString& relativePath, IFileIdentifier** out) override {
    if (folderSpec == kLocationUserWorkspaces || folderSpec == kLocationDefaultWorkspace)
      return FileInLocation(folderSpec, relativePath, out);
    return FindStandardFolderFile(folderSpec, relativePath, out);
  }
  YDError GetStandardFolderInUserRoot(int32_t folderSpec, IFolderIdentifier* inOut) override {
    if (!inOut) return kFilingBadArgument;
    // The user's workspaces folder is always there: new workspaces are
    // written into it.
    Host* host = Host::Current();
    if (host && folderSpec == kWorkspacesFolderSpec) return SetPath(inOut, UserWorkspacesFolder(*host));
    return SetTo(inOut, folderSpec, true);
  }
  YDError GetStandardFolderInApplicationRoot(int32_t folderSpec, IFolderIdentifier* inOut) override {
    return SetTo(inOut, folderSpec, false);
  }
  YDError GetApplicationFolder(IFolderIdentifier* inOut) override { return SetPath(inOut, Roots(*Host::Current()).application); }
  YDError GetUserFolder(IFolderIdentifier* inOut) override { return SetPath(inOut, Roots(*Host::Current()).user); }
  YDError NotifyNewFileInLocation(int32_t location) override { return NotifyNewFileIn(location); }
  YDError GetWorkgroupFolderCount(int32_t& count) override {
    count = Roots(*Host::Current()).workgroup.empty() ? 0 : 1;
    return kFilingOK;
  }
  YDError GetWorkgroupFolder(int32_t number, IFolderIdentifier* inOut) override {
    const FolderRoots& r = Roots(*Host::Current());
    if (number != 1 || r.workgroup.empty()) return kFilingNotFound;
    return SetPath(inOut, r.workgroup);
  }
  YDError FindFileInHostFolders(const TXString& relativePath, IFileIdentifier** out) override {
    return FindFileBelowRoots(relativePath, out);
  }
  // The walks of the standard folders by location (files/FolderWalks.cpp).
  YDError ForEachFileInStandardFolder(int32_t folderSpec, const TXString& relativePath,
                                      IStandardFileListener* listener) override {
    return WalkStandardFileCopies(folderSpec, relativePath, listener);
  }
  YDError ForEachFileInFolder(int32_t folderSpec, const TXString& subFolder, int32_t flags,
                              IStandardFileListener* listener) override {
    return WalkStandardFolderFiles(folderSpec, subFolder, flags, listener);
  }
  YDError GetBaseFolder(IFolderIdentifier* inOut, bool inUserFolder) override {
    const FolderRoots& r = Roots(*Host::Current());
    return SetPath(inOut, inUserFolder ? r.user : r.application);
  }
  // A search of the standard folder's copies, whatever the code.
  YDError FindFileInStandardFolders(int32_t folderSpec, const TXString& relativePath, IFileIdentifier** out,
                                    bool* inUserFolder) override {
    return FindStandardFolderFile(folderSpec, relativePath, out, inUserFolder);
  }

 private:
  static YDError SetTo(IFolderIdentifier* inOut, int32_t folderSpec, bool user) {
    if (!inOut) return kFilingBadArgument;
    return SetPath(inOut, StandardFolder(*Host::Current(), folderSpec, user, u""));
  }
  static YDError SetPath(IFolderIdentifier* inOut, const fs::path& p) {
    if (!inOut || p.empty()) return kFilingBadArgument;
    // Only the host's own identifiers can be pointed at a folder here.
    return SetPathOf(inOut, p) ? kFilingOK : kFilingBadArgument;
  }
};

void InstallFolders(Host& host) {
  static ApplicationFolders folders;
  host.AddService(IID_IApplicationFolders, &folders);
}
HostPart partFolders("application folders", &InstallFolders);

}  // namespace

const FolderRoots& Roots(Host& host) { return StateOf(host).roots; }

void SetRoots(Host& host, const fs::path& application, const fs::path& user, const fs::path& workgroup) {
  FolderState& state = StateOf(host);
  state.RemoveSandbox();
  state.roots.application = application;
  state.roots.user = user;
  state.roots.workgroup = workgroup;
  NoteFolderChange();
  std::error_code ec;
  for (const fs::path& p : {application, user, workgroup})
    if (!p.empty()) fs::create_directories(p, ec);
  MakeUserDataFolder(user);
}

void SetWorkgroupRoot(Host& host, const fs::path& workgroup) {
  StateOf(host).roots.workgroup = workgroup;
  NoteFolderChange();
  std::error_code ec;
  if (!workgroup.empty()) fs::create_directories(workgroup, ec);
}

std::string StandardFolderName(int32_t folderSpec) {
  // Folder 4 is the workspaces folder: the user's copy is where new and
  // migrated workspaces are made, the same folder the user's workspace
  // location names, and the application's copy holds the default
  // workspaces. Folder 3 keeps the modules' settings and data files.
  static const std::map<int32_t, std::string> names = {
      {1, "Settings"},  {2, "Plug-ins"},   {3, "Data"},    {4, "Workspaces"}, {5, "Libraries"},
      {6, "Textures"},  {7, "Symbols"},    {8, "Objects"}, {9, "Favorites"},  {10, "Help"},
      {217, "Catalogs"}};
  int32_t n = folderSpec < 0 ? -folderSpec : folderSpec;
  auto it = names.find(n);
  return it != names.end() ? it->second : "Standard" + std::to_string(n);
}

uint64_t FolderEpoch() { return gFolderEpoch.load(std::memory_order_acquire); }
void NoteFolderChange() { gFolderEpoch.fetch_add(1, std::memory_order_acq_rel); }

fs::path StandardFolder(Host& host, int32_t folderSpec, bool inUserFolder, const std::u16string& subFolder) {
  // Folder 12 of the user's tree is the user folder itself.
  fs::path dir = folderSpec == 12 && inUserFolder ? RootOf(host, true) : RootOf(host, inUserFolder) / StandardFolderName(folderSpec);
  fs::path sub = DiskPath(subFolder).relative_path();
  // A sub-folder never leaves the standard folder.
  for (const auto& part : sub)
    if (part == "..") return dir;
  return sub.empty() ? dir : dir / sub;
}

}  // namespace ydhost
