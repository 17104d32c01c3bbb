// The tar reader's header handling and its safe output (TarDecompressor.h).
#include "TarDecompressor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#ifdef PKGINSTALL_HAVE_ICU
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#endif

namespace pkginstall {

DecompressException::~DecompressException() = default;
const char* DecompressException::what() const noexcept { return "Error during decompression, see error code."; }

// The file being written goes under a temporary name in its folder and is
// renamed over its own name only once its data are complete, so a package
// cut short or damaged leaves an older file whole: written in place, a
// failed install would leave a half-written file over a good one (lost
// data).
struct TarOutput {
  FILE* file = nullptr;
  int rootFd = -1;
  int dirFd = -1;          // the folder of the file being written
  std::string leaf, temp;  // its name and its temporary name there
  void Abandon() {
    if (file) std::fclose(file);
    file = nullptr;
    if (dirFd >= 0) {
      if (!temp.empty()) ::unlinkat(dirFd, temp.c_str(), 0);
      ::close(dirFd);
    }
    dirFd = -1;
    temp.clear();
  }
  ~TarOutput() {
    Abandon();
    if (rootFd >= 0) ::close(rootFd);
  }
};

namespace {

// An octal field: leading characters other than 0-7 skipped, then digits
// up to the first other character or the field's end. Accumulated in 64
// bits; a value of 2^31 or more is refused.
int64_t Octal(const unsigned char* field, size_t length) {
  size_t i = 0;
  while (i < length && (field[i] < '0' || field[i] > '7')) ++i;
  int64_t value = 0;
  for (; i < length && field[i] >= '0' && field[i] <= '7'; ++i) {
    value = value * 8 + (field[i] - '0');
    if (value >= kMaxEntrySize) throw DecompressException(kOtherFailure);
  }
  return value;
}

// The path in Unicode normalisation form C, as the entry names it on disk.
std::string NormalisedC(const std::string& path) {
#ifdef PKGINSTALL_HAVE_ICU
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return path;
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(path);
  icu::UnicodeString normal = nfc->normalize(text, status);
  if (U_FAILURE(status)) return path;
  std::string out;
  normal.toUTF8String(out);
  return out;
#else
  return path;
#endif
}

// Opens the folder of components[0..count) below root, making the missing
// ones when make is set; never follows a link. -1 with errno on failure.
int OpenFolder(int rootFd, const std::vector<std::string>& components, size_t count, bool make) {
  int fd = ::dup(rootFd);
  if (fd < 0) return -1;
  for (size_t i = 0; i < count; ++i) {
    int next = ::openat(fd, components[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT && make) {
      if (::mkdirat(fd, components[i].c_str(), 0755) != 0 && errno != EEXIST) {
        int e = errno;
        ::close(fd);
        errno = e;
        return -1;
      }
      next = ::openat(fd, components[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    int e = errno;
    ::close(fd);
    if (next < 0) {
      errno = e;
      return -1;
    }
    fd = next;
  }
  return fd;
}

}  // namespace

bool NormaliseEntryPath(const std::string& path, std::vector<std::string>& components) {
  components.clear();
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  // A drive ("C:") is rooted as well.
  if (path.size() >= 2 && path[1] == ':') return false;
  std::string part;
  auto flush = [&]() -> bool {
    if (part == "..") return false;
    if (!part.empty() && part != ".") components.push_back(part);
    part.clear();
    return true;
  };
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!flush()) return false;
    } else {
      part += c;
    }
  }
  if (!flush()) return false;
  return !components.empty();
}

TarDecompressor::TarDecompressor(std::string selectName, std::string destRoot, uint8_t scrambleByte,
                                 ProgressCallback progress, uint64_t totalBytes)
    : out(std::make_shared<TarOutput>()),
      selectName(std::move(selectName)),
      scrambleByte(scrambleByte),
      destRoot(std::move(destRoot)),
      progress(progress),
      totalBytes(totalBytes) {
  // A root given without a trailing separator gets one. Glued to the root as
  // it stands, each entry path would extend the root's last name ("dest" and
  // "a.txt" make "desta.txt"), so the archive's entries would be written
  // beside the root, outside the folder the install was given: files the
  // package names land where the caller never allowed writing. With the
  // separator every entry stays inside the given folder.
  if (this->selectName.empty() && !this->destRoot.empty() && this->destRoot.back() != '/' &&
      this->destRoot.back() != '\\')
    this->destRoot += '/';
}

std::string TarDecompressor::FullPath(const std::string& entryPath) const { return destRoot + entryPath; }

void TarDecompressor::CloseOutput() {
  if (out) out->Abandon();
}

void TarDecompressor::FinishOutput() {
  if (!out || !out->file) return;
  const bool written = std::fflush(out->file) == 0;
  const bool closed = std::fclose(out->file) == 0;
  out->file = nullptr;
  // The name must still be free or a plain file: a link or a folder that
  // appeared there is not replaced.
  struct stat st{};
  const bool taken = ::fstatat(out->dirFd, out->leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode);
  if (!written || !closed || taken ||
      ::renameat(out->dirFd, out->temp.c_str(), out->dirFd, out->leaf.c_str()) != 0) {
    out->Abandon();
    FailWrite(failedPath);
  }
  out->temp.clear();
  out->Abandon();
}

void TarDecompressor::FailWrite(const std::string& path, int code) {
  // The one place that names the file an install could not write.
  std::fprintf(stderr, "pkginstall: cannot write %s\n", path.c_str());
  throw DecompressException(code);
}

void TarDecompressor::WriteBlock(size_t count) {
  if (!out->file) return;
  if (std::fwrite(block, 1, count, out->file) != count) {
    CloseOutput();
    FailWrite(failedPath);
  }
}

void TarDecompressor::BlockDone() {
  consumedBytes += 512;
  if (progress) {
    // A total of 0 (a size the system did not give) would divide by zero:
    // the percentage is 0 then.
    uint64_t percent = totalBytes == 0 ? 0 : (consumedBytes * 100) / totalBytes;
    if (progress(uintptr_t(percent)) != 0) throw DecompressException(kCancelled);
  }
  blockPos = 0;
  blockFill = 0;
}

void TarDecompressor::FinishHeader() {
  // The checksum: every byte unsigned, the field itself as spaces.
  int64_t sum = 0;
  for (int i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? 0x20 : block[i];
  if (sum != Octal(block + 148, 8)) {
    CloseOutput();
    throw DecompressException(kBadChecksum);
  }
  size_t nameLength = 0;
  while (nameLength < 100 && block[nameLength] != 0) ++nameLength;
  std::string name(reinterpret_cast<const char*>(block), nameLength);
  char type = char(block[156]);
  int64_t size = Octal(block + 124, 12);
  if (type == '0' || type == 0) {
    remaining = size;
    std::string entryPath = longName.empty() ? name : longName;
    longName.clear();
    if (!selectName.empty()) {
      state = NormalisedC(destRoot + entryPath) == selectName ? EntryData : SkipData;
    } else {
      OpenFile(entryPath);
      state = EntryData;
    }
    if (remaining == 0) {
      FinishOutput();
      state = ExpectHeader;
    }
  } else if (type == '5') {
    remaining = 0;
    std::string entryPath = longName.empty() ? name : longName;
    longName.clear();
    if (selectName.empty()) MakeFolder(entryPath);
  } else if (type == 'L') {
    remaining = size;
    if (size > 0) state = LongNameData;
  } else {
    CloseOutput();
    throw DecompressException(kUnsupportedEntry);
  }
}

void TarDecompressor::OpenFile(const std::string& entryPath) {
  CloseOutput();
  std::vector<std::string> parts;
  std::string normal = NormalisedC(entryPath);
  if (!NormaliseEntryPath(normal, parts) || FullPath(normal).size() > kMaxFullPath)
    throw DecompressException(kOtherFailure);
  if (out->rootFd < 0) {
    out->rootFd = ::open(destRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (out->rootFd < 0) throw DecompressException(kOtherFailure);
  }
  const std::string& leaf = parts.back();
  failedPath = FullPath(normal);
  int dir = OpenFolder(out->rootFd, parts, parts.size() - 1, false);
  if (dir < 0) dir = OpenFolder(out->rootFd, parts, parts.size() - 1, true);
  // A folder on the way that is a link (or no folder) is not followed.
  if (dir < 0) FailWrite(failedPath, kOtherFailure);
  // A link (or a folder) standing where the file goes is not followed and
  // not replaced: the install fails and says which file it could not write.
  struct stat st{};
  const bool replaces = ::fstatat(dir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (replaces && !S_ISREG(st.st_mode)) {
    ::close(dir);
    FailWrite(failedPath);
  }
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = "." + leaf.substr(0, 200) + ".pkg";
    uint64_t seed = (uint64_t(::getpid()) << 32) ^ uint64_t(reinterpret_cast<uintptr_t>(this)) ^
                    (uint64_t(attempt) * 0x9E3779B97F4A7C15ull) ^ uint64_t(::time(nullptr));
    for (int k = 0; k < 8; ++k, seed = seed * 6364136223846793005ull + 1442695040888963407ull)
      temp += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
    fd = ::openat(dir, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  // A file that cannot be written fails the install (code 3) and is named:
  // skipped without a word, the install would answer success with the file
  // missing (a failure reported as success).
  if (fd < 0) {
    ::close(dir);
    FailWrite(failedPath);
  }
  // A file replaced keeps its permissions (an installed program stays
  // executable), the bits a rewrite in place would have kept; a new file
  // gets what the system gives new files.
  if (replaces) ::fchmod(fd, st.st_mode & 07777);
  out->file = ::fdopen(fd, "wb+");
  if (!out->file) {
    ::close(fd);
    ::unlinkat(dir, temp.c_str(), 0);
    ::close(dir);
    FailWrite(failedPath);
  }
  out->dirFd = dir;
  out->leaf = leaf;
  out->temp = temp;
}

void TarDecompressor::MakeFolder(const std::string& entryPath) {
  std::vector<std::string> parts;
  std::string normal = NormalisedC(entryPath);
  if (!NormaliseEntryPath(normal, parts) || FullPath(normal).size() > kMaxFullPath) {
    CloseOutput();
    // "./" names the root itself: a folder that exists, as the archive's
    // own first entry often is.
    bool root = !normal.empty() && normal[0] == '.' &&
                normal.find_first_not_of("./\\") == std::string::npos && normal.find("..") == std::string::npos;
    throw DecompressException(root ? kWriteFailed : kOtherFailure);
  }
  if (out->rootFd < 0) {
    out->rootFd = ::open(destRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (out->rootFd < 0) throw DecompressException(kOtherFailure);
  }
  // Exactly that one folder, not its parents.
  int dir = OpenFolder(out->rootFd, parts, parts.size() - 1, false);
  if (dir < 0) FailWrite(FullPath(normal), kOtherFailure);
  int made = ::mkdirat(dir, parts.back().c_str(), 0755);
  int e = errno;
  struct stat st{};
  bool isFolder = made != 0 && e == EEXIST && ::fstatat(dir, parts.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                  S_ISDIR(st.st_mode);
  ::close(dir);
  if (made == 0) return;
  if (isFolder) {
    CloseOutput();
    throw DecompressException(kWriteFailed);
  }
  FailWrite(FullPath(normal), kOtherFailure);
}

}  // namespace pkginstall
