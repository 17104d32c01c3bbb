// File and folder identifiers: a path each, and what the disk says about it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <filesystem>
#include <system_error>
#include <vector>

#include "text/HostText.h"
#include "ydhost/CachedStates.h"
#include "ydhost/Cloud.h"
#include "ydhost/Hyperlinks.h"
#include "ydhost/Document.h"
#include "ydhost/Documents.h"
#include "ydhost/Faults.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace fs = std::filesystem;
using namespace Yardlow::Filing;

namespace {

// A standard folder and a relative path below it. A path that climbs out of
// the standard folder ("../../x") climbs no higher than the root of its tree:
// it stays in the sandbox. Empty when the path is no path.
fs::path InStandardFolder(Host& host, int32_t folderSpec, bool inUserFolder, const TXString& relativePath) {
  // The text's separators are made forward ones first, so "..\x" climbs just as "../x" does. For
  // folder 3 of the user's tree, "../../x" starts at User/Data, the first ".." gives User, the
  // second changes nothing because p is already the root, and the result is User/x.
  fs::path rel = DiskPath(Text(relativePath));
  const fs::path root = inUserFolder ? Roots(host).user : Roots(host).application;
  fs::path p = StandardFolder(host, folderSpec, inUserFolder, u"");
  // A leading separator is dropped before the parts are appended. Appending an absolute path with
  // / or /= would replace p and lose the standard folder.
  for (const fs::path& part : rel.relative_path()) {
    if (part == "." || part.empty()) continue;
    if (part == "..") {
      if (p != root && p.has_parent_path()) p = p.parent_path();
      continue;
    }
    p /= part;
  }
  return p;
}

std::u16string PathText(const fs::path& p) { return FromUtf8(p.generic_string()); }

// Extension reads (and identifier sets) asked by tests to fail: by file
// name, the calls still to fail.
struct ExtensionFaults {
  // The key is the bare file name, so a count hits a file of that name in whatever folder it lies.
  std::map<std::string, int32_t> counts;
  std::map<std::string, int32_t> sets;
};
ExtensionFaults& ExtensionFaultsOf(Host& host) {
  thread_local CachedState<ExtensionFaults> state("files.extension.faults");
  return state.Part(host);
}
// Uses up one failure per true answer: a count of 2 makes the next two calls fail and lets the
// third through. It looks the name up with find, so asking about a name adds no entry for it.
bool FaultHere(const fs::path& p, bool set) {
  Host* host = Host::Current();
  if (!host) return false;
  auto& counts = set ? ExtensionFaultsOf(*host).sets : ExtensionFaultsOf(*host).counts;
  auto it = counts.find(p.filename().string());
  if (it == counts.end() || it->second <= 0) return false;
  --it->second;
  return true;
}

// A folder path without its trailing separators (the root stays "/").
fs::path FolderPath(fs::path p) {
  // The standard library gives "a/b/" an empty filename and "a/b" as its parent. With the
  // separators gone, GetName and GetParentFolder see the real last part.
  std::string s = p.generic_string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return fs::path(s);
}

// Fills out just on success; an earlier return leaves the caller's values as they were. stat
// follows links, so a link reports what it points to, and a dangling one counts as not found.
YDError AttributesOf(const fs::path& p, SFileAttributes& out) {
  struct stat st{};
  if (p.empty()) return kFilingNotSet;
  if (::stat(p.c_str(), &st) != 0) return kFilingNotFound;
  out = SFileAttributes{};
  // This looks at the owner's write bit alone, not at whether this process could write. A file of
  // mode 0464 is therefore read-only here, though its group may write to it.
  out.readOnly = (st.st_mode & S_IWUSR) == 0;
  out.directory = S_ISDIR(st.st_mode);
  out.archive = !out.directory;
  // Since archive is false for a directory, a directory reports writable as false even when its
  // write bit is set.
  out.writable = out.archive && !out.readOnly;
  out.size = int64_t(st.st_size);
  out.modified = int64_t(st.st_mtime);
  return kFilingOK;
}

// Touches the owner's write bit and leaves the others: 0664 becomes 0464 when set and 0664 again
// when cleared. It is the same bit AttributesOf reads, so the two agree.
YDError SetReadOnly(const fs::path& p, bool readOnly) {
  std::error_code ec;
  fs::permissions(p, fs::perms::owner_write, readOnly ? fs::perm_options::remove : fs::perm_options::add, ec);
  return ec ? kFilingIOError : kFilingOK;
}

class FolderIdentifier;

// What LaunchProgram has started for one host: the paths as they were asked for, in starting
// order, and the process ids still to be waited for.
struct ProgramLaunches {
  std::vector<std::string> programs;
  std::vector<pid_t> children;  // reaped as they end
};
ProgramLaunches& LaunchesOf(Host& host) { return PartStateOf<ProgramLaunches>(host, "files.program launches"); }

// Whether p lies inside one of the host's own roots (its sandbox): the
// stand-in starts no program from anywhere else.
bool InsideHostRoots(Host& host, const fs::path& p) {
  std::error_code ec;
  // canonical needs an existing path and resolves its links, so a path that does not exist is
  // answered with false.
  fs::path real = fs::canonical(p, ec);
  if (ec) return false;
  const FolderRoots& r = Roots(host);
  for (const fs::path& root : {r.application, r.user, r.workgroup}) {
    if (root.empty()) continue;
    // The root is resolved as well, because a temporary directory may itself be reached through a
    // link. Comparing a resolved path with an unresolved root would then find no match.
    fs::path base = fs::canonical(root, ec);
    if (ec) continue;
    // The paths are compared part by part, not as texts: for root /t/User the file /t/User2/x
    // differs at its third part, while a text prefix would match. The second test below also rules
    // out the root itself.
    auto [b, f] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    if (b == base.end() && f != real.end()) return true;
  }
  return false;
}

// Starts exactly that file, with no arguments and no shell, and does not
// wait for it; ended children are reaped on the next start.
YDError LaunchProgram(Host& host, const fs::path& p) {
  // Reaping comes before the checks, so a call that ends in a refusal still clears ended children.
  ProgramLaunches& state = LaunchesOf(host);
  for (auto it = state.children.begin(); it != state.children.end();) {
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs. Its id means it has just been
    // reaped, and -1 means it can't be waited for; in both cases the entry has no more use and is
    // dropped.
    if (::waitpid(*it, &status, WNOHANG) != 0) it = state.children.erase(it);
    else ++it;
  }
  std::error_code ec;
  if (p.empty()) return kFilingNotSet;
  if (!fs::is_regular_file(p, ec)) return kFilingNotFound;
  // The checks and the start are about one file: the path with every link
  // and ".." resolved, so that what a link names cannot differ between them.
  const fs::path real = fs::canonical(p, ec);
  // From here on the resolved path is the one tested and started, while the records below name the
  // path the caller gave.
  if (ec || !fs::is_regular_file(real, ec) || !InsideHostRoots(host, real) || ::access(real.c_str(), X_OK) != 0) {
    host.Record("files", "launch refused: " + p.generic_string());
    return kFilingUnavailable;
  }
  // The string must outlive the spawn call, since argv points into its buffer. posix_spawn takes
  // the path as given and does not search PATH for it.
  std::string program = real.string();
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return kFilingIOError;
  // Reached just when the spawn succeeded, so refused or failed starts never show up in
  // LaunchedPrograms.
  state.children.push_back(pid);
  state.programs.push_back(p.generic_string());
  host.Record("files", "launch application: " + p.generic_string());
  RecordLaunch(host, "program " + p.generic_string());
  return kFilingOK;
}

// A file identifier is a path held in memory; setting or changing it does not touch the disk. The
// setters test their input before they assign, so a refused call leaves the earlier path in place.
// PathOf and SetPathOf reach the path from outside by casting to this class.
class FileIdentifier final : public HostObject<IFileIdentifier> {
 public:
  explicit FileIdentifier(fs::path p) : fPath(std::move(p)) {}
  const fs::path& Path() const { return fPath; }
  void SetPath(fs::path p) { fPath = std::move(p); }

  YDError SetInFolder(IFolderIdentifier* folder, const TXString& fileName) override {
    fs::path dir = PathOf(folder);
    // A name relative to the folder may begin with a separator ("/name"):
    // it stays inside the folder.
    fs::path name = DiskPath(Text(fileName)).relative_path();
    if (dir.empty() || name.empty()) return kFilingBadArgument;
    fPath = dir / name;
    return kFilingOK;
  }
  YDError SetInStandardFolder(int32_t folderSpec, bool inUserFolder, const TXString& relativePath) override {
    Host* host = Host::Current();
    if (!host || DiskPath(Text(relativePath)).empty()) return kFilingBadArgument;
    fPath = InStandardFolder(*host, folderSpec, inUserFolder, relativePath);
    return kFilingOK;
  }
  YDError SetFullPath(const TXString& fullPath) override {
    fs::path p = DiskPath(Text(fullPath));
    // "a/b/" has no filename and is refused as a file path. The test comes before the fault check,
    // so a bad argument does not use up one of the failures asked for by a test.
    if (p.empty() || p.filename().empty()) return kFilingBadArgument;
    if (FaultHere(p, true)) return kFilingIOError;
    fPath = p;
    return kFilingOK;
  }
  YDError Clear() override {
    fPath.clear();
    return kFilingOK;
  }
  YDError IsValid(bool& valid) override {
    // Validity is about the path's form; whether the file exists is the question of ExistsOnDisk.
    valid = !fPath.empty() && !fPath.filename().empty();
    return kFilingOK;
  }
  YDError ExistsOnDisk(bool& exists) override {
    if (fPath.empty()) return kFilingNotSet;
    std::error_code ec;
    // A folder, a missing file or an error of the query all give false with kFilingOK.
    exists = fs::is_regular_file(fPath, ec);
    return kFilingOK;
  }
  YDError GetFileFullPath(TXString& out) override { return Put(out, PathText(fPath)); }
  YDError GetFileName(TXString& out) override { return Put(out, PathText(fPath.filename())); }
  YDError GetFileExtension(TXString& out) override {
    if (FaultHere(fPath, false)) {
      out.Clear();
      return kFilingIOError;
    }
    // The text after the last dot, without the dot: "plan.tar.gz" gives "gz". A name that merely
    // starts with a dot, such as ".profile", has no extension by the library's rule and gives an
    // empty text.
    std::string ext = fPath.extension().generic_string();
    if (!ext.empty()) ext.erase(0, 1);
    return Put(out, FromUtf8(ext));
  }
  YDError SetFileName(const TXString& name) override {
    fs::path n = DiskPath(Text(name));
    if (fPath.empty()) return kFilingNotSet;
    // A name holding a separator would move the file to another folder, so it is refused.
    if (n.empty() || n.has_parent_path()) return kFilingBadArgument;
    fPath.replace_filename(n);
    return kFilingOK;
  }
  YDError SetFileExtension(const TXString& extension) override {
    if (fPath.empty()) return kFilingNotSet;
    std::string ext = ToUtf8(Text(extension));
    // "txt" and ".txt" come to the same. An empty text stays empty, and replace_extension then
    // removes the extension there was.
    if (!ext.empty() && ext[0] != '.') ext.insert(0, ".");
    fPath.replace_extension(ext);
    return kFilingOK;
  }
  YDError GetFileNameWithoutExtension(TXString& out) override { return Put(out, PathText(fPath.stem())); }
  YDError GetFolder(IFolderIdentifier** out) override {
    if (!out) return kFilingBadArgument;
    *out = nullptr;
    // A path that is a bare name has an empty parent: the caller then still gets an identifier,
    // but one without a path. The caller releases what it receives.
    if (fPath.empty()) return kFilingNotSet;
    *out = NewFolderIdentifier(fPath.parent_path());
    return kFilingOK;
  }
  YDError GetAttributes(SFileAttributes& out) override { return AttributesOf(fPath, out); }
  // A file on disk is locked when it is read-only, when opening it for
  // writing is refused, or when another process holds a lock on it. The
  // test opens without truncating and takes no lock of its own.
  YDError IsLocked(bool& locked) override {
    locked = false;
    if (fPath.empty()) return kFilingNotSet;
    std::error_code ec;
    if (!fs::is_regular_file(fPath, ec)) return kFilingOK;
    SFileAttributes attributes;
    // The attribute is tested before the open because a privileged process can open a read-only
    // file for writing, so the open alone would not show it.
    if (const YDError e = AttributesOf(fPath, attributes); e != kFilingOK) return e;
    if (attributes.readOnly) {
      locked = true;
      return kFilingOK;
    }
    // O_CLOEXEC keeps the descriptor out of a program that another thread may start in the
    // meantime.
    const int fd = ::open(fPath.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      locked = true;
      return kFilingOK;
    }
    // Zeroed on purpose: start and length 0 mean the whole file, to its end however long, and the
    // open-file-description commands require l_pid to be 0.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // The probe asks whether a write lock could be placed, which a read lock held elsewhere also
    // prevents. With no lock in the way the kernel sets l_type to F_UNLCK; if the query itself
    // fails, the file counts as not locked.
    if (::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) locked = true;
    ::close(fd);
    return kFilingOK;
  }
  // The date of the last change, in universal time; the host keeps no
  // other date of a file.
  YDError GetFileDate(int32_t selector, uint32_t (&date)[6]) override {
    if (selector != 2) return kFilingUnavailable;
    SFileAttributes attributes;
    if (const YDError e = AttributesOf(fPath, attributes); e != kFilingOK) return e;
    const time_t when = time_t(attributes.modified);
    struct tm parts {};
    if (!gmtime_r(&when, &parts)) return kFilingBadData;
    // struct tm counts years from 1900 and months from 0. A change time of 0 thus gives 1970, 1,
    // 1, 0, 0, 0.
    date[0] = uint32_t(parts.tm_year + 1900), date[1] = uint32_t(parts.tm_mon + 1), date[2] = uint32_t(parts.tm_mday);
    date[3] = uint32_t(parts.tm_hour), date[4] = uint32_t(parts.tm_min), date[5] = uint32_t(parts.tm_sec);
    return kFilingOK;
  }
  // Of all the attributes passed in, just readOnly is applied; the others are ignored.
  YDError SetAttributes(const SFileAttributes& attributes) override {
    bool exists = false;
    if (ExistsOnDisk(exists) != kFilingOK || !exists) return kFilingNotFound;
    return SetReadOnly(fPath, attributes.readOnly);
  }
  YDError DeleteOnDisk() override {
    std::error_code ec;
    if (fPath.empty()) return kFilingNotSet;
    if (!fs::is_regular_file(fPath, ec)) return kFilingNotFound;
    // Moves the folder epoch on, so that a holder of an earlier FolderEpoch value can tell that
    // the disk may have changed. It moves even when the removal then fails.
    NoteFolderChange();
    return fs::remove(fPath, ec) && !ec ? kFilingOK : kFilingIOError;
  }
  // The identifier keeps its old path after a successful rename. A caller who wants to go on with
  // the renamed file has to set the new name, for example with SetFileName.
  YDError RenameOnDisk(const TXString& newName) override {
    fs::path n = DiskPath(Text(newName));
    std::error_code ec;
    if (fPath.empty()) return kFilingNotSet;
    if (n.empty() || n.has_parent_path()) return kFilingBadArgument;
    if (!fs::is_regular_file(fPath, ec)) return kFilingNotFound;
    fs::path target = fPath.parent_path() / n;
    // A POSIX rename silently replaces an existing target, hence the question beforehand.
    if (fs::exists(target, ec)) return kFilingExists;
    NoteFolderChange();
    fs::rename(fPath, target, ec);
    return ec ? kFilingIOError : kFilingOK;
  }
  YDError DuplicateOnDisk(IFileIdentifier* destination, bool overwrite) override {
    // Empty for a null destination and for an identifier of another implementation, so both end as
    // a bad argument.
    fs::path target = PathOf(destination);
    std::error_code ec;
    if (fPath.empty() || target.empty()) return kFilingBadArgument;
    if (!fs::is_regular_file(fPath, ec)) return kFilingNotFound;
    if (!overwrite && fs::exists(target, ec)) return kFilingExists;
    NoteFolderChange();
    // The overwrite option can stand here in both cases, because an existing target without leave
    // to overwrite was turned away above.
    fs::copy_file(fPath, target, fs::copy_options::overwrite_existing, ec);
    if (ec) return kFilingIOError;
    if (Host* host = Host::Current()) NoteFileCopied(*host, fPath, target);
    return kFilingOK;
  }
  YDError OpenInDefaultApplication() override {
    // Nothing is started from the stand-in; the request is logged.
    Host* host = Host::Current();
    if (!host || fPath.empty()) return kFilingNotSet;
    host->Record("files", "open in default application: " + fPath.generic_string());
    RecordLaunch(*host, "open " + fPath.generic_string());
    return kFilingOK;
  }
  YDError LaunchApplication() override {
    Host* host = Host::Current();
    if (!host) return kFilingUnavailable;
    return LaunchProgram(*host, fPath);
  }

 private:
  // The common end of the text getters: without a path they answer kFilingNotSet and leave out as
  // it was.
  YDError Put(TXString& out, const std::u16string& text) {
    if (fPath.empty()) return kFilingNotSet;
    SetText(out, text);
    return kFilingOK;
  }
  fs::path fPath;
};

// A folder identifier keeps its path without trailing separators, whichever way it was set, and
// the constructor and setters go through FolderPath for that. GetFullPath puts one separator back,
// so the text a caller reads differs from the path stored.
class FolderIdentifier final : public HostObject<IFolderIdentifier> {
 public:
  explicit FolderIdentifier(fs::path p) : fPath(p.empty() ? p : FolderPath(std::move(p))) {}
  const fs::path& Path() const { return fPath; }
  void SetPath(fs::path p) { fPath = p.empty() ? p : FolderPath(std::move(p)); }

  YDError Clear() override {
    fPath.clear();
    return kFilingOK;
  }
  YDError IsValid(bool& valid) override {
    valid = !fPath.empty();
    return kFilingOK;
  }
  YDError SetBySpecifier(int32_t folderSpec, bool inUserFolder, const TXString& subFolder) override {
    Host* host = Host::Current();
    if (!host) return kFilingUnavailable;
    // A sub-folder climbs as a file's relative path does, within the tree.
    fs::path p = FolderPath(InStandardFolder(*host, folderSpec, inUserFolder, subFolder));
    // Shares the counts of FailFileIdentifierSets with files, matched here against the folder's
    // last part. On a failure the earlier path stays.
    if (FaultHere(p, true)) return kFilingIOError;
    fPath = p;
    return kFilingOK;
  }
  YDError Set(const TXString& fullPath) override {
    fs::path p = DiskPath(Text(fullPath));
    if (p.empty()) return kFilingBadArgument;
    fPath = FolderPath(p);
    return kFilingOK;
  }
  YDError SetFromParent(IFolderIdentifier* parent, const TXString& name) override {
    fs::path dir = PathOf(parent), n = DiskPath(Text(name));
    if (dir.empty() || n.empty()) return kFilingBadArgument;
    fPath = FolderPath(dir / n);
    return kFilingOK;
  }
  YDError ExistsOnDisk(bool& exists) override {
    if (fPath.empty()) return kFilingNotSet;
    std::error_code ec;
    exists = fs::is_directory(fPath, ec);
    return kFilingOK;
  }
  YDError GetFullPath(TXString& out) override {
    if (fPath.empty()) return kFilingNotSet;
    SetText(out, FolderText(fPath));
    return kFilingOK;
  }
  YDError GetName(TXString& out) override {
    if (fPath.empty()) return kFilingNotSet;
    // The root "/" has no last part, so its name is an empty text with kFilingOK.
    SetText(out, PathText(fPath.filename()));
    return kFilingOK;
  }
  YDError GetParentFolder(IFolderIdentifier** out) override {
    if (!out) return kFilingBadArgument;
    *out = nullptr;
    // The parent of "/" is "/" again. Without the last test a caller climbing from parent to
    // parent would never reach an end.
    if (fPath.empty() || !fPath.has_parent_path() || fPath.parent_path() == fPath) return kFilingNotFound;
    *out = NewFolderIdentifier(fPath.parent_path());
    return kFilingOK;
  }
  YDError EnumerateContents(IFolderContentListener* listener, bool recursive) override {
    if (!listener) return kFilingBadArgument;
    if (fPath.empty()) return kFilingNotSet;
    std::error_code ec;
    if (!fs::is_directory(fPath, ec)) return kFilingNotFound;
    return Enumerate(fPath, listener, recursive, 0);
  }
  YDError GetAttributes(SFileAttributes& out) override { return AttributesOf(fPath, out); }
  YDError CreateOnDisk() override {
    std::error_code ec;
    if (fPath.empty()) return kFilingNotSet;
    NoteFolderChange();
    fs::create_directories(fPath, ec);
    // create_directories reports no error for a folder that is already there, so creating an
    // existing folder succeeds.
    return ec || !fs::is_directory(fPath, ec) ? kFilingIOError : kFilingOK;
  }
  YDError DeleteOnDisk() override {
    std::error_code ec;
    if (fPath.empty()) return kFilingNotSet;
    if (!fs::is_directory(fPath, ec)) return kFilingNotFound;
    return DeleteFolderTree(*Host::Current(), fPath);
  }
  // Reads nothing from the disk: it moves the folder epoch on and logs the request, even for a
  // folder that does not exist.
  YDError Refresh() override {
    if (fPath.empty()) return kFilingNotSet;
    NoteFolderChange();
    if (Host* host = Host::Current()) host->Record("files", "folder refreshed: " + fPath.generic_string());
    return kFilingOK;
  }
  YDError DuplicateOnDisk(IFolderIdentifier* destination, bool overwrite, bool) override {
    fs::path target = PathOf(destination);
    std::error_code ec;
    if (fPath.empty() || target.empty()) return kFilingBadArgument;
    if (!fs::is_directory(fPath, ec)) return kFilingNotFound;
    if (!overwrite && fs::exists(target, ec)) return kFilingExists;
    NoteFolderChange();
    // Copying onto an existing folder merges: files of the same name are replaced, and others
    // already in the target stay.
    fs::copy(fPath, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return ec ? kFilingIOError : kFilingOK;
  }

 private:
  // Folders first, then files, each in name order; links are not followed
  // into folders, so a loop of links cannot make the walk endless. A
  // listener's non-zero answer ends the whole walk, in a sub-folder too.
  static YDError Enumerate(const fs::path& dir, IFolderContentListener* listener, bool recursive, int depth) {
    // One flag is shared by all levels of the recursion, because a stopped walk also returns
    // kFilingOK and the return value could not tell the levels above.
    bool stopped = false;
    return Enumerate(dir, listener, recursive, depth, stopped);
  }
  static YDError Enumerate(const fs::path& dir, IFolderContentListener* listener, bool recursive, int depth,
                           bool& stopped) {
    // The starting folder has depth 0. Folders found at depth 64 are still reported to the
    // listener but no longer entered.
    constexpr int kMaxDepth = 64;
    std::vector<fs::path> folders, files;
    std::error_code ec;
    // The whole folder is read before the listener is first called, so a listener that creates or
    // deletes files does not disturb the iteration. A read error means that none of this folder's
    // entries are reported.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      // A link to a folder passes neither test and is left out, while a link to a regular file is
      // listed as a file.
      if (it->is_directory(ec) && !it->is_symlink(ec))
        folders.push_back(it->path());
      else if (it->is_regular_file(ec))
        files.push_back(it->path());
    }
    if (ec) return kFilingIOError;
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    for (const auto& f : folders) {
      IFolderIdentifier* folder = NewFolderIdentifier(f);
      // A folder is announced before its contents. The walk gives up its own reference right after
      // the call, so a listener that wants to keep the identifier must take one itself.
      int32_t answer = listener->OnFolder(folder, 0, 0);
      folder->Release();
      if (answer != 0) {
        stopped = true;
        return kFilingOK;
      }
      // The result is dropped on purpose of the loop's progress: a sub-folder that can't be read
      // is passed over and its neighbours are still walked.
      if (recursive && depth < kMaxDepth) Enumerate(f, listener, true, depth + 1, stopped);
      if (stopped) return kFilingOK;
    }
    for (const auto& f : files) {
      IFileIdentifier* file = NewFileIdentifier(f);
      int32_t answer = listener->OnFile(file, 0, 0);
      file->Release();
      if (answer != 0) {
        stopped = true;
        return kFilingOK;
      }
    }
    return kFilingOK;
  }

  fs::path fPath;
};


}  // namespace

std::atomic<int64_t>& LiveFileObjects() {
  static std::atomic<int64_t> live{0};
  return live;
}

// Turns a host text into a disk path with forward separators: "Data\a.txt" becomes Data/a.txt. A
// backslash that is really part of a POSIX file name can therefore not be expressed.
fs::path DiskPath(const std::u16string& text) {
  std::string s = ToUtf8(text);
  std::replace(s.begin(), s.end(), '\\', '/');
  return fs::path(s);
}

std::u16string FolderText(const fs::path& folder) {
  std::string s = folder.generic_string();
  // An empty path would come out as "/", which is why GetFullPath turns it away before calling
  // this.
  if (s.empty() || s.back() != '/') s += '/';
  return FromUtf8(s);
}

IFileIdentifier* NewFileIdentifier(const fs::path& path) { return new FileIdentifier(path); }
IFolderIdentifier* NewFolderIdentifier(const fs::path& path) { return new FolderIdentifier(path); }

fs::path PathOf(IFileIdentifier* file) {
  // The cast gives null both for a null pointer and for a foreign implementation, so callers see
  // one result for either: an empty path.
  if (auto* f = dynamic_cast<FileIdentifier*>(file)) return f->Path();
  return {};
}
fs::path PathOf(IFolderIdentifier* folder) {
  if (auto* f = dynamic_cast<FolderIdentifier*>(folder)) return f->Path();
  return {};
}

// Tells by its result whether the path was taken over; false means a null or foreign identifier.
// The path is not checked as SetFullPath would check it.
bool SetPathOf(IFileIdentifier* file, const fs::path& path) {
  auto* f = dynamic_cast<FileIdentifier*>(file);
  if (f) f->SetPath(path);
  return f != nullptr;
}
bool SetPathOf(IFolderIdentifier* folder, const fs::path& path) {
  auto* f = dynamic_cast<FolderIdentifier*>(folder);
  if (f) f->SetPath(path);
  return f != nullptr;
}

namespace {

// The wide interface's folder walk: the files a folder identifier's walk
// meets, each handed to the caller's callback with its path, name and
// extension as UTF-8 texts; the callback's 2 ends the walk and is its answer.
class CallbackWalk final : public IFolderContentListener {
 public:
  CallbackWalk(FolderWalkCallback callback, void* context) : fCallback(callback), fContext(context) {}
  // 0 lets the walk go on; whether sub-folders are entered is decided by the recursive flag given
  // to EnumerateContents.
  int32_t OnFolder(IFolderIdentifier*, intptr_t, intptr_t) override { return 0; }
  int32_t OnFile(IFileIdentifier* file, intptr_t, intptr_t) override {
    TXString path, name, extension;
    if (!file || file->GetFileFullPath(path) != kFilingOK) return 0;
    file->GetFileName(name);
    file->GetFileExtension(extension);
    // These strings own the characters passed to the callback and end with this call, so a
    // callback must copy what it wants to keep.
    const std::string p = ToUtf8(Text(path)), n = ToUtf8(Text(name)), e = ToUtf8(Text(extension));
    if (fCallback(p.c_str(), n.c_str(), e.c_str(), 0, fContext) != kFolderWalkStop) return 0;
    fResult = kFolderWalkStop;
    // Enumerate ends on an answer other than 0; the callback's own stop value is kept in fResult
    // for Result.
    return 1;
  }
  int32_t Result() const { return fResult; }

 private:
  FolderWalkCallback fCallback;
  void* fContext;
  int32_t fResult = kFolderWalkContinue;
};

void InstallIdentifiers(Host& host) {
  host.AddFactory(IID_IFileIdentifier, [] { return NewFileIdentifier(); });
  host.AddFactory(IID_IFolderIdentifier, [] { return NewFolderIdentifier(); });
  // A folder that cannot be walked is walked as an empty one.
  host.SDK().On<YDFC::SDKOps::ForEachFileInFolder>(
      [](FolderWalkCallback callback, IFolderIdentifier* folder, bool includeSubfolders, void* context) -> int32_t {
        if (!callback || !folder) return kFolderWalkContinue;
        CallbackWalk walk(callback, context);
        // The walk finishes before this call returns, so the listener can live on the stack. The
        // error code is not passed on, and Result then still holds kFolderWalkContinue.
        folder->EnumerateContents(&walk, includeSubfolders);
        return walk.Result();
      });
}
HostPart partIdentifiers("file and folder identifiers", &InstallIdentifiers);
}  // namespace

}  // namespace ydhost

namespace ydhost {
// Refers to the host's own list, which grows with later launches; a caller who needs a fixed
// picture copies it.
const std::vector<std::string>& LaunchedPrograms(Host& host) { return LaunchesOf(host).programs; }
}  // namespace ydhost

namespace ydhost {
void FailFileExtensionReads(Host& host, const std::string& fileName, int32_t count) {
  // Sets the count anew and does not add to what is left: 3 followed by 1 leaves one failure. 0 or
  // a negative number ends the failures for that name.
  ExtensionFaultsOf(host).counts[fileName] = count < 0 ? 0 : count;
}
void FailFileIdentifierSets(Host& host, const std::string& fileName, int32_t count) {
  // Kept apart from the extension reads, so a file name can have failures of both kinds waiting,
  // each used up by its own calls.
  ExtensionFaultsOf(host).sets[fileName] = count < 0 ? 0 : count;
}
}  // namespace ydhost
