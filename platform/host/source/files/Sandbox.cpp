// What the host lets a plug-in do to folders of the disk: a folder with
// contents is deleted only inside the host's roots, and the walk removes
// links as links, so nothing outside is ever touched through one. The
// session command "folders" points the roots at folders that outlast one
// host run (the saved settings live in the user root).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "ydhost/Files.h"
#include "ydhost/Session.h"

using namespace Yardlow::Filing;

namespace ydhost {
namespace fs = std::filesystem;

namespace {
// The absolute, normalised path with every component but the last resolved.
fs::path Located(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec).lexically_normal();
  if (absolute.filename().empty()) absolute = absolute.parent_path();
  fs::path parent = fs::weakly_canonical(absolute.parent_path(), ec);
  return ec ? fs::path() : parent / absolute.filename();
}
bool Below(const fs::path& path, const fs::path& root) {
  if (root.empty()) return false;
  std::error_code ec;
  fs::path r = fs::weakly_canonical(root, ec);
  if (ec) return false;
  auto [end, rest] = std::mismatch(r.begin(), r.end(), path.begin(), path.end());
  return end == r.end() && rest != path.end();  // strictly below: never a root itself
}
}  // namespace

bool InsideRoots(Host& host, const fs::path& path) {
  fs::path p = Located(path);
  if (p.empty()) return false;
  const FolderRoots& roots = Roots(host);
  const fs::path* all[] = {&roots.sandbox, &roots.application, &roots.user, &roots.workgroup};
  // A root is no folder inside the roots, even where it lies below another.
  std::error_code ec;
  for (const fs::path* root : all)
    if (!root->empty() && fs::weakly_canonical(*root, ec) == p) return false;
  for (const fs::path* root : all)
    if (Below(p, *root)) return true;
  return false;
}

Yardlow::Filing::YDError DeleteFolderTree(Host& host, const fs::path& folder) {
  std::error_code ec;
  if (folder.empty()) return kFilingNotSet;
  fs::file_status link = fs::symlink_status(folder, ec);
  if (ec || !fs::exists(link)) return kFilingNotFound;
  if (fs::is_symlink(link)) {
    // A link to a folder: the link goes, what it names stays.
    NoteFolderChange();
    return fs::remove(folder, ec) && !ec ? kFilingOK : kFilingIOError;
  }
  if (!fs::is_directory(link)) return kFilingNotFound;
  if (fs::is_empty(folder, ec) && !ec) return fs::remove(folder, ec) && !ec ? kFilingOK : kFilingIOError;
  if (!InsideRoots(host, folder)) {
    host.Record("files", "refused to delete the folder tree " + folder.string() + " outside the host's folders");
    return kFilingUnavailable;
  }
  // remove_all removes a link inside the tree as a link.
  NoteFolderChange();
  fs::remove_all(folder, ec);
  return ec ? kFilingIOError : kFilingOK;
}

bool ReplaceFileContent(const fs::path& path, const std::string& content, std::string* error) {
  fs::path temp = path;
  temp += ".tmp";
  std::error_code ec;
  // Whatever happens below, what the host kept of this folder is checked again.
  struct Noted {
    ~Noted() { NoteFolderChange(); }
  } noted;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << content;
    out.flush();
    if (!out) {
      if (error) *error = "cannot write " + temp.string();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (!ec) return true;
  if (error) *error = "cannot replace " + path.string() + ": " + ec.message();
  fs::remove(temp, ec);
  return false;
}

namespace {
// folders <application> <user> [workgroup]: the host's roots from now on.
int CmdFolders(Session& s, const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 3) {
    s.Fail("usage: folders <application> <user> [workgroup]");
    return 1;
  }
  auto resolve = [&](const std::string& p) {
    fs::path path(p);
    return path.is_relative() ? fs::absolute(fs::path(s.outDir) / path) : path;
  };
  SetRoots(s.host, resolve(args[0]), resolve(args[1]), args.size() == 3 ? resolve(args[2]) : fs::path());
  s.out << "folders " << Roots(s.host).application.string() << " " << Roots(s.host).user.string() << "\n";
  return 0;
}
SessionCommand foldersCmd("folders", "folders <application> <user> [workgroup]  the host's roots", &CmdFolders);
}  // namespace

}  // namespace ydhost

namespace ydhost {
namespace {
// folder-delete <folder>: deletes a folder as a plug-in's request would.
int CmdFolderDelete(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: folder-delete <folder>");
    return 1;
  }
  YDError result = DeleteFolderTree(s.host, fs::path(args[0]));
  s.out << "folder-delete " << args[0] << ": " << (result == kFilingOK ? "deleted" : "refused (" + std::to_string(result) + ")")
        << "\n";
  return 0;
}
SessionCommand folderDeleteCmd("folder-delete", "folder-delete <folder>", &CmdFolderDelete);

// output-files <folder>: the files a module wrote into a folder of the
// output, by name; a folder that is missing or empty fails
// the line (the module wrote nothing where the session expects its files).
int CmdOutputFiles(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: output-files <folder in the output>");
    return 1;
  }
  const fs::path folder = fs::path(s.outDir) / args[0];
  std::error_code error;
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error)) files.push_back(fs::relative(it->path(), folder).generic_string());
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    s.Fail("output-files: nothing was written into " + args[0]);
    return 1;
  }
  s.out << "output-files " << args[0] << ":\n";
  for (const auto& name : files) s.out << "  " << name << "\n";
  return 0;
}
SessionCommand outputFilesCmd("output-files", "output-files <folder>  the files written into a folder of the output",
                              &CmdOutputFiles);
}  // namespace
}  // namespace ydhost
