#include "Win32TempFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

uint32_t GetTempPathA(uint32_t size, char* buffer) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = dir && *dir ? dir : "/tmp";
  if (path.back() != '/') path += '/';
  if (!buffer || size < path.size() + 1) return uint32_t(path.size() + 1);
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return uint32_t(path.size());
}

namespace YDWin32 {

bool CountedTempNames() {
  const char* v = std::getenv("YD_COUNTED_TEMP_NAMES");
  return v && std::string_view(v) == "1";
}

namespace {

// Makes a new file or folder named stem + a counted unique part through make
// (which fails with EEXIST on a name taken); the name made, empty on failure.
template <class Make>
std::string MakeCounted(const std::string& stem, Make make) {
  static std::atomic<unsigned> next{0};
  for (int tries = 0; tries < 100000; ++tries) {
    char part[16];
    std::snprintf(part, sizeof part, "%06u", ++next);
    std::string name = stem + part;
    if (make(name)) return name;
    if (errno != EEXIST) return std::string();
  }
  return std::string();
}

}  // namespace

FILE* CreateTempFile(const std::string& folder, const char* prefix, std::string* path) {
  std::string dir = folder;
  if (dir.empty()) {
    char buf[4096];
    uint32_t n = GetTempPathA(sizeof buf, buf);
    if (n == 0 || n >= sizeof buf) return nullptr;
    dir.assign(buf, n);
  }
  if (dir.back() != '/' && dir.back() != '\\') dir += '/';
  int fd = -1;
  std::string made;
  if (CountedTempNames()) {
    made = MakeCounted(dir + (prefix ? prefix : ""), [&fd](const std::string& name) {
      fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      return fd >= 0;
    });
  } else {
    std::string name = dir + (prefix ? prefix : "") + "XXXXXX";
    std::vector<char> templ(name.begin(), name.end());
    templ.push_back(0);
    fd = mkstemp(templ.data());
    if (fd >= 0) made = templ.data();
  }
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "wb+");
  if (!f) {
    close(fd);
    unlink(made.c_str());
    return nullptr;
  }
  if (path) *path = made;
  return f;
}

std::string CreateTempFolder(const std::string& stem) {
  if (CountedTempNames())
    return MakeCounted(stem, [](const std::string& name) { return ::mkdir(name.c_str(), 0700) == 0; });
  std::string pattern = stem + "XXXXXX";
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace YDWin32
