// The demo's package tool (not shipped):
//   pkgtool pack <folder> <package>      a package of the folder's tree
//   pkgtool install <package> <folder>   installPackage, with its progress
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PackageWriter.h"
#include "TarDecompressor.h"

namespace fs = std::filesystem;

namespace {
// Starting at -1 prints nothing for percentages 0 to 9, because -1 / 10 truncates to 0 just as 5 /
// 10 does. The first line appears once the tens digit changes, for instance when 9 is followed by
// 10.
int gLast = -1;
int Progress(uintptr_t percent) {
  if (int(percent) / 10 != gLast / 10) std::printf("progress %u%%\n", unsigned(percent));
  gLast = int(percent);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: pkgtool pack <folder> <package> | install <package> <folder>\n");
    return 2;
  }
  std::string command = argv[1];
  if (command == "pack") {
    std::vector<fs::path> paths;
    for (auto& e : fs::recursive_directory_iterator(argv[2])) paths.push_back(e.path());
    // The directory iterator gives no fixed order. Sorting puts a folder ahead of what lies in it
    // ("d" before "d/x"), which the install needs: a folder entry whose parent does not exist yet
    // fails with code 5.
    std::sort(paths.begin(), paths.end());
    std::vector<pkgtest::Entry> entries;
    for (const fs::path& p : paths) {
      std::string rel = fs::relative(p, argv[2]).generic_string();
      if (fs::is_directory(p)) {
        entries.push_back(pkgtest::Folder(rel + "/"));
      } else {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        // The header's name field has 100 bytes, and cutting at 99 leaves it a closing zero. A
        // path of 120 bytes is therefore carried whole as the data of an 'L' entry, which must
        // come directly before the file it names.
        if (rel.size() > 99) entries.push_back(pkgtest::LongName(rel));
        entries.push_back(pkgtest::File(rel.size() > 99 ? rel.substr(0, 99) : rel, s.str()));
      }
    }
    pkgtest::WriteFile(argv[3], pkgtest::Package(pkgtest::Tar(entries)));
    std::printf("packed %zu entries into %s\n", entries.size(), argv[3]);
    return 0;
  }
  if (command == "install") {
    void* lib = dlopen(PKGINSTALL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // Stays null both when the library does not load and when it lacks the symbol, so one test
    // below covers the two.
    auto install = lib ? reinterpret_cast<int (*)(const char*, const char*, void*, ProgressCallback)>(
                             dlsym(lib, "installPackage"))
                       : nullptr;
    if (!install) {
      std::fprintf(stderr, "pkgtool: cannot load the installer\n");
      return 1;
    }
    int result = install(argv[2], argv[3], nullptr, &Progress);
    std::printf("installPackage: %d\n", result);
    return result;
  }
  return 2;
}
