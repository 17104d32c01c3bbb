// The shared paths and the search for the host's window.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Bridge.h"
#include "Win32Desktop.h"

namespace fmbridge {

bool PrepareExchangeFolder(const std::string& folder) {
  if (folder.empty()) return false;
  std::string dir = folder;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  // lstat: a link put in the folder's place is refused, not followed.
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (st.st_uid != geteuid()) return false;
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return false;
  return true;
}

const std::string& CommFolder() {
  // The exchange files are not put in the temporary folder itself nor in a
  // fixed fallback folder: those are shared by every user of the machine, so
  // another user could plant a request file there, whose SQL statements would
  // then run in this user's database, or read the requests and results with
  // the data they carry (input handled unsafely). The folder is the user's
  // own, made private and checked; every process of the user shares it.
  // Without a folder that can be made safe nothing is read or written.
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && tmp[0] == '/' && std::strlen(tmp) < 260 ? tmp : "/tmp";
    if (base.back() != '/') base += '/';
    std::string f = base + "yardlow-fm-" + std::to_string(geteuid()) + "/";
    return PrepareExchangeFolder(f) ? f : std::string();
  }();
  return folder;
}

std::string InCommFolder(const std::string& name) {
  const std::string& folder = CommFolder();
  if (folder.empty()) return {};
  if (folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + "/" + name;
}

const std::string& CommInFilePath() {
  static const std::string p = InCommFolder("YardlowFMCommInFile.txt");
  return p;
}
const std::string& CommOutFilePath() {
  static const std::string p = InCommFolder("YardlowFMCommOutFile.txt");
  return p;
}
const std::string& FocusNotifyFilePath() {
  static const std::string p = InCommFolder("YDFMFocusNotify.txt");
  return p;
}

std::string ModuleFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  if (path.size() >= 1024) path.resize(1023);
  size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool IsContainedName(const std::string& name, bool oneLevel) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive
  if (oneLevel && name.find_first_of("/\\") != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part == ".." || (oneLevel && part == ".")) return false;
    start = end + 1;
  }
  return true;
}

bool MatchHostWindow(const char* title) {
  static const char* const kEditions[] = {"Yardlow Compendia ", "Yardlow Terravant ", "Yardlow Corestage ",
                                          "Yardlow Edifex "};
  if (!title) return false;
  const char* rest = nullptr;
  for (const char* edition : kEditions) {
    const char* at = std::strstr(title, edition);
    if (at) {
      rest = at + std::strlen(edition);
      break;
    }
  }
  if (!rest || !*rest) return false;
  errno = 0;
  char* end = nullptr;
  long long number = std::strtoll(rest, &end, 10);
  if (end == rest || errno == ERANGE || number > INT32_MAX || number < INT32_MIN) return false;
  return number >= 2016;
}

namespace {

BOOL MatchCallback(HWND window, LPARAM data) {
  char title[255] = {};
  GetWindowTextA(window, title, 255);
  if (!MatchHostWindow(title)) return TRUE;
  *reinterpret_cast<HWND*>(data) = window;
  return FALSE;
}

}  // namespace

bool ActivateHostWindow() {
  HWND found = nullptr;
  EnumWindows(&MatchCallback, reinterpret_cast<LPARAM>(&found));
  if (!found) return false;
  return SetForegroundWindow(found) != FALSE;
}

}  // namespace fmbridge
