// pkginstall32.so as a 32-bit installer program calls it: the export by
// name (the caller cleans the stack), a package installed and compared
// byte for byte, hostile paths refused, cancel, and the percentages of a
// package above 42,949,672 bytes (the product with 100 formed in 64 bits).
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/PackageWriter.h"
#include "TarDecompressor.h"

namespace fs = std::filesystem;
using namespace pkgtest;

namespace {

using InstallFn = int(*)(const char*, const char*, void*, ProgressCallback);
int gPassed = 0, gFailed = 0;

// Counts a failure and carries on, so one run reports every check it reaches; main turns gFailed
// into the exit status.
void Check(bool ok, const std::string& what) {
  (ok ? gPassed : gFailed)++;
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<uintptr_t> gSeen;
// The number of progress calls answered with "go on" before one asks to stop; negative means no
// call stops. With 0, the first call makes gSeen one long, 1 > 0 holds, and the install is
// cancelled there.
int gStop = -1;
int Record(uintptr_t percent) {
  // Recorded before the comparison, so the call that stops the install is in the list too. Clear
  // gSeen before each install, or calls of an earlier one count towards gStop.
  gSeen.push_back(percent);
  return gStop >= 0 && int(gSeen.size()) > gStop;
}

}  // namespace

int main() {
  static_assert(sizeof(void*) == 4, "the 32-bit check runs in a 32-bit build");
  void* lib = dlopen(PKGINSTALL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::printf("cannot load %s: %s\n", PKGINSTALL_LIBRARY, dlerror());
    return 1;
  }
  auto install = reinterpret_cast<InstallFn>(dlsym(lib, "installPackage"));
  Check(install != nullptr, "installPackage is exported");
  if (!install) return 1;
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/pkginstall32-XXXXXX";
  fs::path base = mkdtemp(pattern);
  fs::path root = base / "root";
  fs::create_directories(root);
  std::string pkg = (base / "p.pkg").string();
  std::string dest = root.string() + "/";

  // No entry names the folder "b", so its parent has to be made for the file. The 1300 bytes take
  // three blocks, 512 + 512 + 276, and comparing the whole content shows that the padding of the
  // last one is not written.
  WriteFile(pkg, Package(Tar({Folder("d"), File("d/a.txt", "alpha"), File("b/c.bin", std::string(1300, 'c'))})));
  Check(install(pkg.c_str(), dest.c_str(), nullptr, nullptr) == 0, "a package installs");
  Check(ReadAll(root / "d/a.txt") == "alpha" && ReadAll(root / "b/c.bin") == std::string(1300, 'c'),
        "its files hold their bytes");

  // The destination is base/root/, so a followed ".." would put the file at base/evil, the path
  // looked for below.
  WriteFile(pkg, Package(Tar({File("../evil", "x")})));
  Check(install(pkg.c_str(), dest.c_str(), nullptr, nullptr) == 5 && !fs::exists(base / "evil"),
        "a climbing path is refused with 5");
  WriteFile(pkg, Package(Tar({{"l", '2', "", "/tmp"}})));
  Check(install(pkg.c_str(), dest.c_str(), nullptr, nullptr) == 2, "a link entry gives 2");
  // The header is made by hand because Tar takes the size from the data it is given, which would
  // need 2 GiB in memory. 2^31 equals kMaxEntrySize, the first size refused.
  WriteFile(pkg, Package(TarHeader("huge", '0', uint64_t(1) << 31) + std::string(512, 'h')));
  Check(install(pkg.c_str(), dest.c_str(), nullptr, nullptr) == 5 && !fs::exists(root / "huge"),
        "a size of 2^31 is refused with 5");

  // A newer package cut short inside a file leaves the installed one whole,
  // with no temporary file beside it; a whole one replaces it and keeps its
  // permissions.
  WriteFile((root / "d/a.txt").string(), "alpha");
  // 0750 differs from the 0644 that TarHeader writes into each entry, so finding it after the
  // replacement shows that it came from the old file and not from the archive.
  fs::permissions(root / "d/a.txt", fs::perms(0750));
  const std::string inner = Tar({File("d/a.txt", std::string(4000, 'n'))});
  // 1024 bytes are the header and the first 512 of the 4000 data bytes. The gzip stream around
  // them is complete with a correct trailer, so only the 3488 bytes still owed to the entry tell
  // the reader that the package is cut short.
  WriteFile(pkg, Package(inner.substr(0, 1024)));
  // The folder must hold exactly one name: a temporary file left behind would make the count 2.
  Check(install(pkg.c_str(), dest.c_str(), nullptr, nullptr) != 0 && ReadAll(root / "d/a.txt") == "alpha" &&
            std::distance(fs::directory_iterator(root / "d"), fs::directory_iterator()) == 1,
        "a package cut short fails and leaves the old file whole");
  WriteFile(pkg, Package(inner));
  Check(install(pkg.c_str(), dest.c_str(), nullptr, nullptr) == 0 && ReadAll(root / "d/a.txt") == std::string(4000, 'n') &&
            (fs::status(root / "d/a.txt").permissions() & fs::perms::mask) == fs::perms(0750),
        "a whole package replaces the file, its permissions kept");
  // A link where a file goes is not followed: the install fails with 3.
  fs::create_symlink(base / "outside", root / "linked");
  WriteFile(pkg, Package(Tar({File("linked", "x")})));
  // The link's target does not exist, so an open that followed the link would create it; its
  // absence shows that nothing was written through.
  Check(install(pkg.c_str(), dest.c_str(), nullptr, nullptr) == 3 && fs::is_symlink(root / "linked") &&
            !fs::exists(base / "outside"),
        "a link where a file goes fails the install with 3");

  gSeen.clear();
  gStop = 0;
  WriteFile(pkg, Package(Tar({File("never", "n")})));
  Check(install(pkg.c_str(), dest.c_str(), nullptr, &Record) == 6 && gSeen.size() == 1 && !fs::exists(root / "never"),
        "stopped at the first progress call: 6, nothing written");

  gSeen.clear();
  gStop = -1;
  // 45,000,000 times 100 is 4,500,000,000, above the 4,294,967,295 that 32 bits hold, so a 32-bit
  // product would wrap and the percentages would fall back. The filler stands after the payload,
  // so the highest values come from reading on past it.
  std::string big = Package(Tar({File("after", "a")}), {File("filler", std::string(45'000'000, '\0'))});
  WriteFile(pkg, big);
  big.clear();
  bool monotonic = true;
  int result = install(pkg.c_str(), dest.c_str(), nullptr, &Record);
  // Starts at 1 to compare neighbours. With no calls recorded the loop leaves monotonic true,
  // which is why the check below also asks that gSeen is not empty.
  for (size_t i = 1; i < gSeen.size(); ++i) monotonic = monotonic && gSeen[i - 1] <= gSeen[i];
  Check(result == 0 && monotonic && !gSeen.empty() && gSeen.back() >= 99 && gSeen.back() <= 100,
        "percentages of a 45 MB package rise to 99-100 without wrapping (last " +
            std::to_string(gSeen.empty() ? 0 : gSeen.back()) + ")");
  fs::remove_all(base);
  std::printf("%d passed, %d failed\n", gPassed, gFailed);
  return gFailed == 0 ? 0 : 1;
}
