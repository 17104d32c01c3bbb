// installPackage as the installer program calls it: pkginstall.so loaded by
// name, packages written by PackageWriter.h, the trees it makes compared
// with GNU tar's extraction of the same inner archive, and hostile archives
// (ours, Python's tarfile, bsdtar) that must leave nothing outside the root.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PackageWriter.h"
#include "TarDecompressor.h"

namespace fs = std::filesystem;
using namespace pkgtest;

namespace {

using InstallFn = int (*)(const char*, const char*, void*, ProgressCallback);

InstallFn Install() {
  static void* lib = dlopen(PKGINSTALL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  static InstallFn fn = lib ? reinterpret_cast<InstallFn>(dlsym(lib, "installPackage")) : nullptr;
  return fn;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every path below root (relative, folders with a trailing '/') and the
// bytes of each file.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  if (!fs::exists(root)) return out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    std::string rel = fs::relative(it->path(), root).generic_string();
    if (it->is_symlink()) out[rel] = "<link>";
    else if (it->is_directory()) out[rel + "/"] = "";
    else out[rel] = ReadAll(it->path());
  }
  return out;
}

int Shell(const std::string& cmd) { return std::system(cmd.c_str()); }

class PkgInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Install(), nullptr) << dlerror();
    char pattern[] = "/tmp/pkginstall-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base = pattern;
    root = base / "root";
    fs::create_directories(root);
    package = (base / "package.pkg").string();
  }
  void TearDown() override { fs::remove_all(base); }

  int InstallBytes(const std::string& bytes, ProgressCallback progress = nullptr) {
    WriteFile(package, bytes);
    return Install()(package.c_str(), (root.string() + "/").c_str(), nullptr, progress);
  }
  // Everything that exists in base apart from the root, the package and
  // the peers' files: what an escape would have made.
  std::vector<std::string> OutsideRoot() {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(base)) {
      std::string n = e.path().filename().string();
      if (n != "root" && n != "package.pkg" && n.rfind("peer", 0) != 0) out.push_back(n);
    }
    return out;
  }

  fs::path base, root;
  std::string package;
};

const std::vector<Entry> kTree = {
    Folder("docs"),
    File("docs/readme.txt", "hello, packages\n"),
    File("bin/tool", std::string(1500, 'x') + "end"),  // parents made, three blocks
    File("empty.dat", ""),
    File("exact.bin", std::string(512, '\x7f')),
    Folder("docs/deep"),
    File("docs/deep/z\xc3\xa9ro.txt", "unicode name"),
};

TEST_F(PkgInstall, InstallsTheTreeGnuTarExtracts) {
  std::string inner = Tar(kTree);
  ASSERT_EQ(InstallBytes(Package(inner, {File("other", "skipped")}, {File("after", "skipped")})), 0);
  // The peer: GNU tar on the same inner archive.
  fs::path peer = base / "peer";
  fs::create_directories(peer);
  WriteFile((base / "peer.tar.gz").string(), Gzip(inner));
  ASSERT_EQ(Shell("tar -xzf " + (base / "peer.tar.gz").string() + " -C " + peer.string()), 0);
  auto ours = Tree(root), theirs = Tree(peer);
  EXPECT_EQ(ours, theirs);
  EXPECT_EQ(ours["bin/tool"], std::string(1500, 'x') + "end");
  EXPECT_EQ(ours.count("empty.dat"), 1u);
  EXPECT_EQ(ours["empty.dat"], "");
  EXPECT_EQ(ours.count("other"), 0u);
}

TEST_F(PkgInstall, ResultCodesOfThePackageLayers) {
  // No such file.
  EXPECT_EQ(Install()((base / "missing.pkg").c_str(), (root.string() + "/").c_str(), nullptr, nullptr), 1);
  EXPECT_TRUE(Tree(root).empty());
  // No package or no destination named.
  EXPECT_EQ(Install()(nullptr, (root.string() + "/").c_str(), nullptr, nullptr), 1);
  EXPECT_EQ(Install()((base / "missing.pkg").c_str(), nullptr, nullptr, nullptr), 1);
  // No payload entry; one inside a folder does not match either.
  EXPECT_EQ(InstallBytes(Tar({File("readme", "x")})), 5);
  EXPECT_EQ(InstallBytes(Tar({File("sub/pkgarchive", Scrambled(Gzip(Tar(kTree))))})), 5);
  EXPECT_EQ(InstallBytes(Tar({File("./pkgarchive", Scrambled(Gzip(Tar(kTree))))})), 5);
  EXPECT_TRUE(Tree(root).empty());
  // Not scrambled: no gzip stream.
  EXPECT_EQ(InstallBytes(Tar({File("pkgarchive", Gzip(Tar(kTree)))})), 5);
  // A header with one byte of its name changed.
  std::string outer = Package(Tar(kTree));
  outer[3] ^= 1;
  EXPECT_EQ(InstallBytes(outer), 4);
  std::string inner = Tar({File("a.txt", "a")});
  inner[1] = 'X';
  EXPECT_EQ(InstallBytes(Package(inner)), 4);
  EXPECT_TRUE(Tree(root).empty());
}

TEST_F(PkgInstall, EntriesOfTheInnerArchive) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    int code;
    std::map<std::string, std::string> tree;
  };
  // Over 512 bytes: the name spans two blocks.
  std::string longPath = std::string(120, 'p') + "/" + std::string(200, 'q') + "/" + std::string(200, 'r') + ".txt";
  std::vector<Case> cases = {
      {"long name over two blocks", {LongName(longPath), File("short", "long")}, 0,
       {{std::string(120, 'p') + "/", ""}, {std::string(120, 'p') + "/" + std::string(200, 'q') + "/", ""},
        {longPath, "long"}}},
      {"two long names in a row", {LongName("ab"), LongName("cd"), File("x", "joined")}, 0, {{"abcd", "joined"}}},
      {"empty long name", {LongName(""), File("plain", "p")}, 0, {{"plain", "p"}}},
      {"symbolic link", {File("a", "a"), {"link", '2', "", "a"}}, 2, {{"a", "a"}}},
      {"hard link", {{"hard", '1', "", "a"}}, 2, {}},
      {"device", {{"dev", '3', "", ""}}, 2, {}},
      {"fifo", {{"fifo", '6', "", ""}}, 2, {}},
      {"pax header", {{"pax", 'x', "30 path=evil\n", ""}, File("b", "b")}, 2, {}},
      {"existing folder", {Folder("f"), Folder("f")}, 3, {{"f/", ""}}},
      {"the root as a folder entry", {Folder("./"), File("a", "a")}, 3, {}},
      {"climbing folder entry", {Folder("./.."), File("a", "a")}, 5, {}},
      {"folder without parent", {Folder("no/such")}, 5, {}},
      {"twice overwrites", {File("t", "first"), File("t", "second")}, 0, {{"t", "second"}}},
      {"name composed", {File("cafe\xcc\x81.txt", "nfc")}, 0, {{"caf\xc3\xa9.txt", "nfc"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root);
    fs::create_directories(root);
    EXPECT_EQ(InstallBytes(Package(Tar(c.entries))), c.code);
    EXPECT_EQ(Tree(root), c.tree);
  }
}

// A long name is read up to its bound and refused past it.
TEST_F(PkgInstall, LongNamesUpToTheirBound) {
  // "./" components go when the path is made clean: a name of exactly the
  // bound that names a file at the root.
  std::string atBound;
  while (atBound.size() + 2 < pkginstall::kMaxLongName) atBound += "./";
  atBound += std::string(pkginstall::kMaxLongName - atBound.size(), 'n');
  ASSERT_EQ(atBound.size(), pkginstall::kMaxLongName);
  EXPECT_EQ(InstallBytes(Package(Tar({LongName(atBound), File("short", "deep")}))), 0);
  EXPECT_EQ(Tree(root), (std::map<std::string, std::string>{{"nn", "deep"}}));
  fs::remove_all(root);
  fs::create_directories(root);
  EXPECT_EQ(InstallBytes(Package(Tar({LongName(atBound + "n"), File("short", "deep")}))), 5);
  EXPECT_TRUE(Tree(root).empty());
}

// A size filling all twelve bytes of its field with digits ends at the
// field: the modification time's digits after it are not read on.
TEST_F(PkgInstall, ASizeOfTwelveDigitsEndsWithItsField) {
  std::string inner = Tar({File("a.txt", "abc")});
  std::memcpy(&inner[124], "000000000003", 12);
  std::memset(&inner[148], ' ', 8);
  unsigned sum = 0;
  for (size_t i = 0; i < 512; ++i) sum += static_cast<unsigned char>(inner[i]);
  char field[8];
  std::snprintf(field, sizeof field, "%06o", sum);
  std::memcpy(&inner[148], field, 7);
  EXPECT_EQ(InstallBytes(Package(inner)), 0);
  EXPECT_EQ(Tree(root), (std::map<std::string, std::string>{{"a.txt", "abc"}}));
}

TEST_F(PkgInstall, HostilePathsLandNowhere) {
  // Each refused with 5 before any byte of it is written; an earlier entry
  // may have landed inside the root.
  struct Case {
    const char* what;
    std::vector<Entry> entries;
  };
  std::vector<Case> cases = {
      {"parent", {File("../evil", "x")}},
      {"parent in the middle", {Folder("a"), File("a/../../evil", "x")}},
      {"parent folder", {Folder("../evildir")}},
      {"absolute", {File((fs::path("/tmp") / "pkginstall-abs-evil").string(), "x")}},
      {"rooted backslash", {File("\\evil", "x")}},
      {"backslash parent", {File("..\\evil", "x")}},
      {"drive", {File("C:evil", "x")}},
      {"dot only", {File("./", "x")}},
      {"long name climbing", {LongName("../../evil"), File("ignored", "x")}},
      {"long name too long", {LongName(std::string(5000, 'n')), File("ignored", "x")}},
      {"full path too long", {LongName(std::string(9990, 'm')), File("ignored", "x")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root);
    fs::create_directories(root);
    EXPECT_EQ(InstallBytes(Package(Tar(c.entries))), 5);
    EXPECT_EQ(OutsideRoot(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists("/tmp/pkginstall-abs-evil"));
    for (auto& [path, bytes] : Tree(root)) EXPECT_NE(bytes, "x") << path;
  }
}

TEST_F(PkgInstall, LinksOnDiskAreNotFollowed) {
  fs::path outside = base / "outside";
  fs::create_directories(outside);
  fs::create_directory_symlink(outside, root / "linkdir");
  fs::create_symlink(outside / "target", root / "linkfile");
  // Through a linked folder: refused. Onto a linked file: not written, and
  // the install fails (a file it could not write), the link left as it was.
  testing::internal::CaptureStderr();
  EXPECT_EQ(InstallBytes(Package(Tar({File("linkdir/x", "x")}))), 5);
  const std::string throughFolder = testing::internal::GetCapturedStderr();
  EXPECT_NE(throughFolder.find((root / "linkdir/x").string()), std::string::npos) << throughFolder;
  testing::internal::CaptureStderr();
  EXPECT_EQ(InstallBytes(Package(Tar({File("linkfile", "x")}))), 3);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find((root / "linkfile").string()), std::string::npos) << said;
  EXPECT_TRUE(fs::is_symlink(root / "linkfile"));
  // A folder where a file goes is no file written either.
  fs::create_directories(root / "folder");
  EXPECT_EQ(InstallBytes(Package(Tar({File("folder", "x")}))), 3);
  EXPECT_TRUE(fs::is_directory(root / "folder"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(InstallBytes(Package(Tar({Folder("linkdir/sub")}))), 5);
  const std::string folderThroughFolder = testing::internal::GetCapturedStderr();
  EXPECT_NE(folderThroughFolder.find((root / "linkdir/sub").string()), std::string::npos) << folderThroughFolder;
  // A link where a folder goes is not followed either, and is named.
  testing::internal::CaptureStderr();
  EXPECT_EQ(InstallBytes(Package(Tar({Folder("linkdir")}))), 5);
  const std::string folderOnLink = testing::internal::GetCapturedStderr();
  EXPECT_NE(folderOnLink.find((root / "linkdir").string()), std::string::npos) << folderOnLink;
  EXPECT_TRUE(fs::is_symlink(root / "linkdir"));
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_FALSE(fs::exists(outside / "target"));
}

TEST_F(PkgInstall, RootWithoutSeparatorInstallsInsideIt) {
  WriteFile(package, Package(Tar({File("inside.txt", "i")})));
  ASSERT_EQ(Install()(package.c_str(), root.c_str(), nullptr, nullptr), 0);
  EXPECT_EQ(ReadAll(root / "inside.txt"), "i");
  EXPECT_FALSE(fs::exists(base / "rootinside.txt"));
}

TEST_F(PkgInstall, SizesOfTwoGigabytesAreRefused) {
  std::string inner = TarHeader("huge", '0', uint64_t(1) << 31) + std::string(512, 'h');
  EXPECT_EQ(InstallBytes(Package(inner)), 5);
  EXPECT_FALSE(fs::exists(root / "huge"));
  // Just below: accepted as a size; the data then run out, which is a
  // package cut short: it fails and keeps no part of the file.
  std::string below = TarHeader("big", '0', (uint64_t(1) << 31) - 1) + std::string(512, 'b');
  EXPECT_EQ(InstallBytes(Package(below)), 5);
  EXPECT_FALSE(fs::exists(root / "big"));
  EXPECT_TRUE(Tree(root).empty());
}

// A file already installed stays whole when a newer package is cut short or
// damaged in the middle of it: each file is written under a temporary name
// and put in place only once it is complete. A complete package replaces it.
TEST_F(PkgInstall, APackageCutShortLeavesTheOldFileWhole) {
  const std::string old = "the old file, whole\n";
  // Bytes that do not compress, so that the package is as long as the file.
  std::string fresh;
  for (uint32_t x = 12345; fresh.size() < 20000;) fresh.push_back(char((x = x * 1103515245u + 12345u) >> 24));
  std::string inner = Tar({File("keep.txt", "kept"), File("docs/file.txt", fresh)});
  const std::string package = Package(inner);
  const size_t compressed = Gzip(inner).size();
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"inner archive ends inside the file", Package(inner.substr(0, 512 * 4))},
      {"package file cut short", package.substr(0, 512 + compressed / 2)},
      {"compressed stream cut short", Tar({File("pkgarchive", Scrambled(Gzip(inner).substr(0, compressed / 2)))})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root);
    fs::create_directories(root / "docs");
    WriteFile((root / "docs" / "file.txt").string(), old);
    EXPECT_NE(InstallBytes(c.bytes), 0);
    EXPECT_EQ(ReadAll(root / "docs" / "file.txt"), old);
    // No temporary file is left beside it.
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(root / "docs")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"file.txt"});
  }
  fs::remove_all(root);
  fs::create_directories(root / "docs");
  WriteFile((root / "docs" / "file.txt").string(), old);
  ASSERT_EQ(InstallBytes(package), 0);
  EXPECT_EQ(Tree(root), (std::map<std::string, std::string>{
                            {"docs/", ""}, {"docs/file.txt", fresh}, {"keep.txt", "kept"}}));
}

// A file replaced by a newer package keeps the permissions it had (as it
// did when it was rewritten in place): an installed program stays
// executable, a file kept private stays private.
TEST_F(PkgInstall, AReplacedFileKeepsItsPermissions) {
  for (fs::perms mode : {fs::perms(0755), fs::perms(0600), fs::perms(0640)}) {
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    WriteFile((root / "bin" / "tool").string(), "#!/bin/sh\nold\n");
    fs::permissions(root / "bin" / "tool", mode);
    ASSERT_EQ(InstallBytes(Package(Tar({File("bin/tool", "#!/bin/sh\nnew\n")}))), 0);
    EXPECT_EQ(ReadAll(root / "bin" / "tool"), "#!/bin/sh\nnew\n");
    EXPECT_EQ(fs::status(root / "bin" / "tool").permissions() & fs::perms::mask, mode) << int(mode);
  }
}

TEST_F(PkgInstall, GzipTrailerIsChecked) {
  std::string inner = Tar(kTree);
  std::string gz = Gzip(inner);
  std::string bad = gz;
  bad[bad.size() - 8] ^= 0x40;  // the CRC-32
  EXPECT_EQ(InstallBytes(Tar({File("pkgarchive", Scrambled(bad))})), 5);
  // Every entry was written before the trailer was read.
  EXPECT_EQ(Tree(root)["docs/readme.txt"], "hello, packages\n");
  fs::remove_all(root);
  fs::create_directories(root);
  // Damage to the compressed data is reported as well.
  std::string cut = gz.substr(0, gz.size() / 2);
  EXPECT_EQ(InstallBytes(Tar({File("pkgarchive", Scrambled(cut))})), 5);
  // A complete stream whose archive lacks its end block: every complete
  // entry installed.
  fs::remove_all(root);
  fs::create_directories(root);
  EXPECT_EQ(InstallBytes(Package(Tar({File("a", "a"), File("b", "bb")}, false))), 0);
  EXPECT_EQ(Tree(root), (std::map<std::string, std::string>{{"a", "a"}, {"b", "bb"}}));
}

std::vector<uintptr_t> gSeen;
int gStopAt = -1;
int Record(uintptr_t percent) {
  gSeen.push_back(percent);
  return gStopAt >= 0 && int(gSeen.size()) > gStopAt ? 1 : 0;
}

TEST_F(PkgInstall, ProgressAndCancel) {
  std::string bytes = Package(Tar(kTree), {File("filler", std::string(20000, 'f'))});
  gSeen.clear();
  gStopAt = -1;
  ASSERT_EQ(InstallBytes(bytes, &Record), 0);
  ASSERT_FALSE(gSeen.empty());
  for (size_t i = 1; i < gSeen.size(); ++i) EXPECT_LE(gSeen[i - 1], gSeen[i]);
  EXPECT_LE(gSeen.back(), 100u);
  EXPECT_EQ(gSeen.front(), 512u * 100 / bytes.size());
  // Stopped at the first call: nothing installed when the payload is first.
  fs::remove_all(root);
  fs::create_directories(root);
  gSeen.clear();
  gStopAt = 0;
  EXPECT_EQ(InstallBytes(Package(Tar(kTree)), &Record), 6);
  EXPECT_EQ(gSeen.size(), 1u);
  EXPECT_TRUE(Tree(root).empty());
  // Stopped later: what was written stays.
  gSeen.clear();
  gStopAt = int(bytes.size() / 512) - 4;
  EXPECT_EQ(InstallBytes(bytes, &Record), 6);
  gStopAt = -1;
}

TEST_F(PkgInstall, PercentagesOfLargePackagesDoNotWrap) {
  // Over 42,949,672 bytes: the product with 100 needs more than 32 bits.
  std::string bytes = Package(Tar({File("a", "a")}), {File("filler", std::string(45'000'000, '\0'))});
  gSeen.clear();
  gStopAt = -1;
  ASSERT_EQ(InstallBytes(bytes, &Record), 0);
  uintptr_t previous = 0;
  for (uintptr_t p : gSeen) {
    ASSERT_GE(p, previous);
    previous = p;
  }
  EXPECT_GE(gSeen.back(), 99u);
  EXPECT_LE(gSeen.back(), 100u);
}

TEST_F(PkgInstall, LongPackagePathIsRefused) {
  std::string path = "/tmp/" + std::string(9993, 'p');  // 9,998 units
  EXPECT_EQ(Install()(path.c_str(), (root.string() + "/").c_str(), nullptr, nullptr), 1);
  EXPECT_EQ(Install()("\xff\xfe", (root.string() + "/").c_str(), nullptr, nullptr), 1);
}

TEST_F(PkgInstall, OnlyInstallPackageIsExported) {
  void* lib = dlopen(PKGINSTALL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr);
  std::string cmd = "nm -D --defined-only " + std::string(PKGINSTALL_LIBRARY) +
                    " | awk '$2 ~ /[TDBW]/ {print $3}' > " + (base / "exports.txt").string();
  ASSERT_EQ(Shell(cmd), 0);
  EXPECT_EQ(ReadAll(base / "exports.txt"), "installPackage\n");
  dlclose(lib);
}

// Hostile inner archives made by Python's tarfile and by bsdtar.
TEST_F(PkgInstall, HostileArchivesOfOtherWriters) {
  fs::path made = base / "peer-archives";
  fs::create_directories(made);
  ASSERT_EQ(Shell("/usr/bin/python3 " + std::string(PKGINSTALL_HOSTILE_SCRIPT) + " " + made.string()), 0);
  // bsdtar: an absolute member and a member beginning with "..".
  fs::path src = base / "peer-src";
  fs::create_directories(src / "d");
  WriteFile((src / "d" / "f.txt").string(), "bsd");
  ASSERT_EQ(Shell("cd " + (src / "d").string() + " && bsdtar --format ustar -cPf " + (made / "bsd-abs.tar").string() +
                " " + (src / "d" / "f.txt").string() + " && bsdtar --format ustar -cf " +
                (made / "bsd-dotdot.tar").string() + " ../d/f.txt"),
            0);
  int archives = 0;
  for (auto& e : fs::directory_iterator(made)) {
    SCOPED_TRACE(e.path().filename().string());
    ++archives;
    fs::remove_all(root);
    fs::create_directories(root);
    int code = InstallBytes(Package(ReadAll(e.path())));
    EXPECT_NE(code, 0);
    EXPECT_EQ(OutsideRoot(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists("/tmp/pkginstall-py-evil"));
    EXPECT_EQ(ReadAll(src / "d" / "f.txt"), "bsd");
  }
  EXPECT_GE(archives, 8);
}

TEST(TarPaths, Normalising) {
  struct Case {
    const char* path;
    bool ok;
    std::vector<std::string> parts;
  };
  std::vector<Case> cases = {
      {"a/b/c", true, {"a", "b", "c"}},    {"./a//b/", true, {"a", "b"}},   {"a\\b", true, {"a", "b"}},
      {"a/./b", true, {"a", "b"}},         {"..", false, {}},               {"a/..", false, {}},
      {"a/../b", false, {}},               {"/a", false, {}},               {"\\a", false, {}},
      {"c:/a", false, {}},                 {"", false, {}},                 {"./.", false, {}},
      {"..a/b..", true, {"..a", "b.."}},   {"C:", false, {}},               {"C", true, {"C"}},
      {"ab:", true, {"ab:"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> parts;
    EXPECT_EQ(pkginstall::NormaliseEntryPath(c.path, parts), c.ok) << c.path;
    if (c.ok) EXPECT_EQ(parts, c.parts) << c.path;
  }
}

}  // namespace
