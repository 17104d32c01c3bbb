// Host request 5621: the catalogue of a resource library, written as
// "Catalog.ydcat" in the library's root folder: a first line
// "YDCATALOG 1 <group>", then one line per file below the root (path
// relative to it with '/', TAB, size in bytes), sorted. Group 0 asks the
// host's dialog, answered by the session command catalog-dialog. Outputs: 1
// built, 0 cancelled, -1 no such root folder, -2 unknown group, -3 the index
// could not be written.
#include <algorithm>
#include <deque>
#include <filesystem>

#include "HostCatalogRequest.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

namespace fs = std::filesystem;

struct DialogAnswer {
  bool confirmed = false;
  int16_t group = 0;
  std::u16string folder;
};
struct CatalogState {
  std::deque<DialogAnswer> answers;
  std::vector<std::u16string> labelsShown;  // of the last dialog
};
CatalogState& State(Host& host) { return PartStateOf<CatalogState>(host, "files.library catalogs"); }

int32_t Build(int16_t group, const fs::path& root) {
  if (group != Yardlow::kLibraryGroupPackageContent && group != Yardlow::kLibraryGroupTellisContent &&
      group != Yardlow::kLibraryGroupDefaultContent)
    return -2;
  std::error_code ec;
  if (root.empty() || !fs::is_directory(root, ec)) return -1;
  std::vector<std::pair<std::string, uintmax_t>> files;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
    std::string relative = fs::relative(it->path(), root, ec).generic_string();
    if (relative == "Catalog.ydcat" || relative == "output.txt") continue;
    files.emplace_back(relative, it->file_size(ec));
  }
  std::sort(files.begin(), files.end());
  std::string text = "YDCATALOG 1 " + std::to_string(group) + "\n";
  for (const auto& [path, size] : files) text += path + "\t" + std::to_string(size) + "\n";
  return ReplaceFileContent(root / "Catalog.ydcat", text) ? 1 : -3;
}

void InstallLibraryCatalogs(Host& host) {
  host.Requests()[Yardlow::kBuildLibraryCatalogRequest] = [&host](void* in, void* out) {
    if (!in || !out) return false;
    const auto& request = *static_cast<const Yardlow::CatalogBuildRequest*>(in);
    int32_t& result = *static_cast<int32_t*>(out);
    int16_t group = request.libraryGroup;
    std::u16string folder = Text(request.rootFolder);
    if (group == Yardlow::kLibraryGroupAsk) {
      CatalogState& state = State(host);
      state.labelsShown.clear();
      for (const auto& label : request.labels) state.labelsShown.push_back(Text(label));
      if (state.answers.empty() || !state.answers.front().confirmed) {
        if (!state.answers.empty()) state.answers.pop_front();
        result = 0;
        return true;
      }
      group = state.answers.front().group;
      folder = state.answers.front().folder;
      state.answers.pop_front();
    }
    result = Build(group, DiskPath(folder));
    return true;
  };
}
HostPart partLibraryCatalogs("library catalogs", &InstallLibraryCatalogs);

int CmdCatalogDialog(Session& s, const std::vector<std::string>& args) {
  DialogAnswer answer;
  int32_t group = 0;
  if (args.size() == 1 && args[0] == "cancel") {
    State(s.host).answers.push_back(answer);
    return 0;
  }
  if (args.size() != 2 || !ParseInteger(args[0], group)) {
    s.Fail("usage: catalog-dialog <group> <folder> | catalog-dialog cancel");
    return 1;
  }
  answer.confirmed = true;
  answer.group = int16_t(group);
  answer.folder = FromUtf8(args[1]);
  State(s.host).answers.push_back(answer);
  return 0;
}
SessionCommand catalogDialogCmd("catalog-dialog", "catalog-dialog <group> <folder> | cancel  answers the host's catalogue dialog",
                                &CmdCatalogDialog);

}  // namespace
}  // namespace ydhost
