#include "Win32TempFile.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>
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
FILE* CreateTempFile(const std::string& folder, const char* prefix, std::string* path) {
  std::string dir = folder;
  if (dir.empty()) {
    char buf[4096];
    uint32_t n = GetTempPathA(sizeof buf, buf);
    if (n == 0 || n >= sizeof buf) return nullptr;
    dir.assign(buf, n);
  }
  if (dir.back() != '/' && dir.back() != '\\') dir += '/';
  std::string name = dir + (prefix ? prefix : "") + "XXXXXX";
  std::vector<char> templ(name.begin(), name.end());
  templ.push_back(0);
  int fd = mkstemp(templ.data());
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "wb+");
  if (!f) {
    close(fd);
    unlink(templ.data());
    return nullptr;
  }
  if (path) *path = templ.data();
  return f;
}
}  // namespace YDWin32
