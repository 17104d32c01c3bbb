// KX text files and the disk operations of KX paths through the host's file
// services.
#include <gtest/gtest.h>

#include <functional>

#include "KXTest.h"
#include "kx/kxfileid.h"
#include "kx/kxfilepath.h"
#include "ydhost/Files.h"

namespace kxtest {
namespace {

// Works in one folder under the host's standard folder 15. The folder path is set while the
// fixture is constructed, so it is ready when SetUp creates the folder on disk.
class KXFilesTest : public KXTest {
 protected:
  // Builds a path without touching the disk, so it also serves for files that must not exist. An
  // empty name yields the folder itself with a trailing separator.
  kx_file_path In(const std::string& name) { return kx_file_path(KX(dir / name)); }
  void SetUp() override { fs::create_directories(dir); }
  fs::path dir = Standard(15, true) / "files";
};

TEST_F(KXFilesTest, FreeWriteCallsAndTheirLimits) {
  kx_file_id f;
  kx_file_path path = In("w.txt");
  ASSERT_TRUE(path.open_write(&f).is_ok());
  EXPECT_EQ(Utf8(f.get_file_name()), "w.txt");
  // A text without a line end gets "\r\n" and counts as a line. The next call's "def\n" brings its
  // own end, is written unchanged and leaves the count at 1.
  EXPECT_TRUE(kx_datei_schreiben(&f, "abc").is_ok());
  EXPECT_EQ(f.line_count(), 1);
  EXPECT_TRUE(kx_datei_schreiben(&f, TXString("def\n")).is_ok());
  EXPECT_EQ(f.line_count(), 1);
  EXPECT_TRUE(kx_datei_schreiben(&f, "").is_ok());
  EXPECT_TRUE(kx_datei_return_linefeed_schreiben(&f, "rl").is_ok());
  EXPECT_TRUE(kx_datei_return_linefeed_schreiben(&f, "").is_ok());
  // The longest text accepted here is 2029 characters; 2030 is refused whole with error 55, and
  // the final comparison shows that no part of it reached the file.
  const TXString fits(std::string(2029, 'f')), tooLong(std::string(2030, 'g'));
  EXPECT_TRUE(kx_datei_schreiben(&f, fits).is_ok());
  EXPECT_EQ(Describe(kx_datei_schreiben(&f, tooLong)),
            std::string(kKXFileErrors) + "|55|kx_datei_schreiben|string|too long");
  EXPECT_TRUE(kx_datei_return_linefeed_schreiben(&f, tooLong).is_ok());  // nothing written, nothing reported
  // The length is clamped to the text: 2 writes "ab", 10 writes all of "abcd" and -1 writes
  // nothing. No line end is added, so the file ends in "ababcd".
  EXPECT_TRUE(f.write_string_part("abcd", 2).is_ok());
  EXPECT_TRUE(f.write_string_part("abcd", 10).is_ok());
  EXPECT_TRUE(f.write_string_part("abcd", -1).is_ok());
  f.close();
  // The marker is a literal of its own because a, b and c are hex digits: joined to "\xBF" they
  // would be read as part of the escape.
  EXPECT_EQ(Read(dir / "w.txt"), "\xEF\xBB\xBF" "abc\r\ndef\n\r\nrl\r\n\r\n" + std::string(2029, 'f') + "\r\nababcd");
  EXPECT_EQ(Describe(kx_datei_schreiben(nullptr, "x")), std::string(kKXFileErrors) + "|55|kx_datei_schreiben|frefnum|NULL");
}

TEST_F(KXFilesTest, ReadingDeliversWholeLinesAndStopsAtTheEnd) {
  // Three endings in one file: "\r\n", a bare "\n" and none. The middle line is longer than the
  // 2029 characters a single write takes, so that limit does not apply to reading.
  Write(dir / "r.txt", "\xEF\xBB\xBFone\r\n" + std::string(5000, 'l') + "\nlast");
  kx_file_id f;
  ASSERT_TRUE(In("r.txt").open_read(&f).is_ok());
  TXString line;
  bool atEnd = false;
  std::vector<std::string> lines;
  // The end is reported together with the last line, not by an extra empty read. Each pass
  // therefore stores its line before the flag is tested, giving three entries, not four.
  while (!atEnd) {
    ASSERT_TRUE(kx_read_line(&f, line, atEnd).is_ok());
    lines.push_back(Utf8(line));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"one", std::string(5000, 'l'), "last"}));
  int32_t counted = f.line_count();
  // Reading past the end still succeeds; it gives an empty line and must not raise the line count.
  EXPECT_TRUE(kx_read_line(&f, line, atEnd).is_ok());
  EXPECT_TRUE(line.IsEmpty());
  EXPECT_EQ(f.line_count(), counted);
  f.close();
  // Closing keeps the host's file object for the next open. Releasing it is what leaves the
  // pointer null, which the following read reports as error 55.
  f.release(true);
  EXPECT_EQ(Describe(kx_read_line(&f, line, atEnd)),
            std::string(kKXFileErrors) + "|55|kx_datei_readstring_neu|frefnum && frefnum->m_std_file_ptr|NULL");
}

// A text file is outside input: a line beyond 1 Mi characters fails the
// read and ends it; a file beyond 16 MiB is not opened at all.
TEST_F(KXFilesTest, ReadingRefusesOverlongLinesAndOversizedFiles) {
  const size_t longest = size_t(1) << 20;
  Write(dir / "lines.txt", std::string(longest, 'a') + "\n" + std::string(longest + 1, 'b') + "\nafter\n");
  kx_file_id f;
  ASSERT_TRUE(In("lines.txt").open_read(&f).is_ok());
  TXString line;
  bool atEnd = false;
  ASSERT_TRUE(kx_read_line(&f, line, atEnd).is_ok());
  EXPECT_EQ(line.GetLength(), longest);
  // One character over the limit empties the line and sets the end flag although "after" is still
  // unread, so a loop that tests just the flag also stops.
  EXPECT_TRUE(kx_read_line(&f, line, atEnd).failed());
  EXPECT_TRUE(line.IsEmpty());
  EXPECT_TRUE(atEnd);
  f.close();

  const size_t largest = size_t(16) << 20;
  // With its newline this file has exactly 16777216 bytes, the largest size that opens. The next
  // one is a single byte longer and fails with error 73.
  Write(dir / "fits.txt", std::string(largest - 1, 'x') + "\n");
  EXPECT_TRUE(In("fits.txt").open_read(&f).is_ok());
  f.close();
  Write(dir / "large.txt", std::string(largest, 'x') + "\n");
  kx_file_path large = In("large.txt");
  EXPECT_EQ(Describe(large.open_read(&f)), std::string(kKXFileErrors) + "|73|" + Utf8(large.text()));
}

TEST_F(KXFilesTest, AppendingStartsANewFileWithTheMarkerOnly) {
  kx_file_id f;
  kx_file_path path = In("a.txt");
  ASSERT_TRUE(path.open_append(&f).is_ok());
  kx_datei_schreiben(&f, "1");
  f.close();
  // The file now exists, so this open must add after "1\r\n" without writing a second marker.
  ASSERT_TRUE(path.open_append(&f).is_ok());
  kx_datei_schreiben(&f, "2");
  f.close();
  EXPECT_EQ(Read(dir / "a.txt"), "\xEF\xBB\xBF" "1\r\n2\r\n");
}

TEST_F(KXFilesTest, OneHostObjectServesEveryOpenOfAFileReference) {
  Write(dir / "x.txt", "x");
  Write(dir / "y.txt", "y");
  kx_file_id f;
  In("x.txt").open_read(&f);
  f.close();
  EXPECT_TRUE(f.has_host_object());
  // Counted while the reference still holds the object from the first file. An unchanged count
  // after opening another file shows that the object was reused.
  int64_t live = ydhost::LiveFileObjects().load();
  In("y.txt").open_read(&f);
  EXPECT_EQ(ydhost::LiveFileObjects().load(), live);
  f.close();
  f.release(true);
  EXPECT_FALSE(f.has_host_object());
}

TEST_F(KXFilesTest, MissingFilesAndOpenErrors) {
  kx_file_id f;
  kx_file_path missing = In("none.txt");
  EXPECT_FALSE(missing.exists(gHostCallBack));
  EXPECT_FALSE(kx_file_path().exists(gHostCallBack));
  fs::create_directories(dir / "folder");  // the host opens no folder as a file
  EXPECT_FALSE(In("folder").exists(gHostCallBack));
  EXPECT_EQ(Describe(missing.open_read(&f)), std::string(kKXFileErrors) + "|73|" + Utf8(missing.text()));
  // The file is missing as well, yet the result is 55 and not 73: the null argument is checked
  // before the disk is asked.
  EXPECT_EQ(Describe(missing.open_read(nullptr)), std::string(kKXFileErrors) + "|55|kx_file_path::open_read|f|NULL");
}

TEST_F(KXFilesTest, NameVariantsOfSettingsFiles) {
  Write(dir / "s", "plain");
  Write(dir / "s.TXT", "upper");
  kx_file_id f;
  TXString line;
  bool atEnd = false;
  // Both "s" and "s.TXT" exist, and the upper-case extension wins over the bare name that was
  // asked for.
  ASSERT_TRUE(In("s").open_read_any_variant(&f).is_ok());
  kx_read_line(&f, line, atEnd);
  EXPECT_EQ(Utf8(line), "upper");
  f.close();
  Write(dir / "s.txt", "lower");
  // Once "s.txt" exists it comes first, even when the path names "s.TXT" explicitly.
  ASSERT_TRUE(In("s.TXT").open_read_any_variant(&f).is_ok());
  atEnd = false;
  kx_read_line(&f, line, atEnd);
  EXPECT_EQ(Utf8(line), "lower");
  f.close();

  // Writing leaves no file of the bare name.
  ASSERT_TRUE(In("s.TXT").open_write_txt(&f).is_ok());
  f.close();
  // The bare file was there from the start of the test, so opening for writing must have removed
  // it.
  EXPECT_FALSE(fs::exists(dir / "s"));
  EXPECT_TRUE(fs::exists(dir / "s.txt"));
}

TEST_F(KXFilesTest, CopyWithoutOverwriteKeepsBothFiles) {
  Write(dir / "src", "new");
  Write(dir / "dst", "old");
  kx_file_path src = In("src"), dst = In("dst");
  // Success is returned although nothing was copied, so a caller cannot tell from the result that
  // the target was kept.
  EXPECT_TRUE(src.copy_file(gHostCallBack, &dst, false).is_ok());
  EXPECT_EQ(Read(dir / "dst"), "old");
  EXPECT_TRUE(src.copy_file(gHostCallBack, &dst, true).is_ok());
  EXPECT_EQ(Read(dir / "dst"), "new");
  kx_file_path none = In("none");
  EXPECT_EQ(Describe(none.copy_file(gHostCallBack, &dst, true)),
            std::string(kKXFileErrors) + "|89|none|" + Utf8(none.text()));
}

TEST_F(KXFilesTest, RenamesKeepThePathTextAndFolderRenamesReportAnUndeletableOldFolder) {
  Write(dir / "f.txt", "f");
  kx_file_path file = In("f.txt");
  EXPECT_TRUE(file.rename_file(gHostCallBack, "g.txt").is_ok());
  // The rename changes the disk but not the path object, which afterwards names a file that is
  // gone. Code that goes on using it needs a new path.
  EXPECT_EQ(Utf8(file.text()), Utf8(KX(dir / "f.txt")));
  EXPECT_TRUE(fs::exists(dir / "g.txt"));

  fs::create_directories(dir / "empty");
  EXPECT_TRUE(In("empty").rename_folder(gHostCallBack, "moved").is_ok());
  EXPECT_FALSE(fs::exists(dir / "empty"));
  EXPECT_TRUE(fs::is_directory(dir / "moved"));

  // A folder with contents inside the host's folders is deleted whole, so it
  // moves with its contents.
  Write(dir / "full" / "inside.txt", "i");
  kx_file_path full = In("full");
  EXPECT_TRUE(full.rename_folder(gHostCallBack, "copied").is_ok());
  EXPECT_FALSE(fs::exists(dir / "full"));
  EXPECT_TRUE(fs::exists(dir / "copied" / "inside.txt"));
}

TEST_F(KXFilesTest, AFolderRenameReportsAnOldFolderTheHostWillNotDelete) {
  // Outside the host's folders a folder with contents is not deleted: the
  // copy is made and the old folder stays, reported after the parameters of
  // the failed deletion.
  std::string pattern = (fs::temp_directory_path() / "kxfiles-XXXXXX").string();
  // mkdtemp replaces the X characters in place, hence the writable string. The resulting folder
  // lies outside the fixture's folder, so the test removes it itself at the end.
  const fs::path outside = ::mkdtemp(pattern.data());
  Write(outside / "full" / "inside.txt", "i");
  kx_file_path full(KX(outside / "full"));
  kxerror e = full.rename_folder(gHostCallBack, "copied");
  EXPECT_EQ(Describe(e), std::string(kKXFileErrors) + "|93|kx_file_path::delete_folder|IFolderIdentifier:DeleteOnDisk|8|full|copied|" +
                             Utf8(full.text()));
  EXPECT_TRUE(fs::exists(outside / "full" / "inside.txt"));
  EXPECT_TRUE(fs::exists(outside / "copied" / "inside.txt"));
  std::error_code ec;
  fs::remove_all(outside, ec);
}

TEST_F(KXFilesTest, SizesAndAttributes) {
  Write(dir / "n", std::string(1234, 'n'));
  int32_t size = -1;
  EXPECT_TRUE(In("n").get_file_size_in_bytes(gHostCallBack, size).is_ok());
  EXPECT_EQ(size, 1234);
  kx_file_path none = In("none");
  EXPECT_EQ(Describe(none.get_file_size_in_bytes(gHostCallBack, size)),
            std::string(kKXFileErrors) + "|79|kx_file_path::get_file_size_in_bytes|" + Utf8(none.text()));
  // The size was 1234 from the call before; a failed query resets it to 0 instead of leaving the
  // old value.
  EXPECT_EQ(size, 0);

  fs::permissions(dir / "n", fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_TRUE(In("n").make_writable().is_ok());
  EXPECT_NE(fs::status(dir / "n").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(KXFilesTest, TheEmptyDefaultFileComesFromTheFirstWorkgroupThatHasIt) {
  kx_file_path found;
  ASSERT_TRUE(found.find_empty_default_file(gHostCallBack).is_ok());
  EXPECT_EQ(Utf8(found.text()), Utf8(KX(Standard(14, false) / "KX Components" / "KX Empty.ydx")));

  // This workgroup gets no default file, so the search has to pass over it and reach the second
  // one.
  AddWorkgroup();
  fs::path second = AddWorkgroup();
  // A workgroup mirrors the folder layout of the user root, so the standard folder's path relative
  // to that root is appended to the workgroup's path.
  fs::path relative = fs::relative(Standard(14, true), ydhost::Roots(host).user);
  Write(second / relative / "KX Components" / "KX Empty.ydx", "doc");
  ASSERT_TRUE(found.find_empty_default_file(gHostCallBack).is_ok());
  EXPECT_EQ(Utf8(found.text()), Utf8(KX(second / relative / "KX Components" / "KX Empty.ydx")));

  // The target path is a folder and the file name is passed separately. Reading "doc" back shows
  // that the workgroup's file was the source.
  kx_file_path target = In("");
  ASSERT_TRUE(target.copy_empty_default_file(gHostCallBack, "new.ydx").is_ok());
  EXPECT_EQ(Read(dir / "new.ydx"), "doc");
}

}  // namespace
}  // namespace kxtest
