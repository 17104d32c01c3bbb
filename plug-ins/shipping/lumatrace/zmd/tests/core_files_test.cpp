// Buffered files on disk and in memory, file paths and memory files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "TestSupport.h"
#include "tessera/BaseFile.h"
#include "tessera/FilePath.h"
#include "tessera/Tools.h"

using namespace Tessera;

namespace {

// Writes small files through BaseFile, then checks them by reading the raw bytes with plain C
// input or by opening them again with BaseFile. Memory tests take the same road: a buffer or a
// MemoryFile is attached to a FilePath, and BaseFile opens that path like one on disk. Writes are
// buffered, so a test closes the file, or opens the object again, before it looks at the bytes. An
// error stays on the object after a close and is cleared by the next successful open, which is why
// one object can serve several failing cases in a row.
std::string Text(const String& s) {
  char buf[512];
  s.Encode(buf, sizeof buf, Utf8);
  return buf;
}

// A scratch folder of this test process.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the six X's, so the template has to be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/tessera_files_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // Without these tables every encoding falls back to seven-bit text, and the string tests here
    // would see "_" in place of the umlaut.
    InitCodePageTables();
  }
  // This runs even when SetUp has failed. dir_ is then still empty and the command names nothing
  // to remove.
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  FilePath Path(const char* name) const { return FilePath((dir_ + "/" + name).c_str()); }
  // Goes through stdio so that a fault in BaseFile's reading cannot hide one in its writing. A
  // missing file gives the same empty vector as an empty one.
  std::vector<uint8_t> ReadAll(const char* name) const {
    std::vector<uint8_t> v;
    if (FILE* f = std::fopen((dir_ + "/" + name).c_str(), "rb")) {
      // An int, not a char: the byte 0xFF must stay distinct from EOF or the loop would end early.
      int c;
      while ((c = std::fgetc(f)) != EOF) v.push_back(uint8_t(c));
      std::fclose(f);
    }
    return v;
  }
  std::string dir_;
};

TEST_F(FileTest, ByteOrdersOfNumbers) {
  for (int32_t order : {kBigEndian, kLittleEndian}) {
    BaseFile f;
    ASSERT_TRUE(f.Open(Path("n.bin"), kFileWrite, order));
    f.WriteInt32(0x01020304);
    f.WriteFloat64(2.5);
    ASSERT_TRUE(f.Close());
    std::vector<uint8_t> bytes = ReadAll("n.bin");
    // 4 bytes for the integer and 8 for the double, with no header or padding. It is an ASSERT
    // because the next line indexes the vector.
    ASSERT_EQ(bytes.size(), 12u);
    // 0x01020304 starts with its high byte 1 in big-endian order and with its low byte 4 in
    // little-endian order.
    EXPECT_EQ(bytes[0], order == kBigEndian ? 1 : 4);
    ASSERT_TRUE(f.Open(Path("n.bin"), kFileRead, order));
    int32_t v = 0;
    double d = 0;
    EXPECT_TRUE(f.ReadInt32(&v));
    EXPECT_TRUE(f.ReadFloat64(&d));
    EXPECT_EQ(v, 0x01020304);
    EXPECT_EQ(d, 2.5);
  }
}

TEST_F(FileTest, NonFiniteFloatsAreStoredAndReadAsZero) {
  BaseFile f;
  ASSERT_TRUE(f.Open(Path("f.bin"), kFileWrite, kBigEndian));
  f.WriteFloat32(std::numeric_limits<float>::infinity());
  f.WriteFloat64(std::nan(""));
  f.Close();
  // Infinity takes 4 bytes and the NaN 8, so the widths are kept and only the values become zero.
  EXPECT_EQ(ReadAll("f.bin"), std::vector<uint8_t>(12, 0));
  // A big-endian double with all exponent bits set and no fraction, which is plus infinity.
  // Writing could not produce it, so it is fed in from memory.
  const uint8_t infBits[8] = {0x7F, 0xF0, 0, 0, 0, 0, 0, 0};
  MemoryFile unused;
  FilePath mem;
  mem.AttachReadMemory(infBits, 8);
  ASSERT_TRUE(f.Open(mem, kFileRead, kBigEndian));
  // Starts at 1 so that the zero below must come from the read.
  double d = 1;
  EXPECT_TRUE(f.ReadFloat64(&d));
  EXPECT_EQ(d, 0.0);
}

TEST_F(FileTest, ReadingPastTheEnd) {
  BaseFile f;
  ASSERT_TRUE(f.Open(Path("s.bin"), kFileWrite, kBigEndian));
  f.WriteBytes("abcdef", 6);
  f.Close();
  uint8_t buf[64];
  ASSERT_TRUE(f.Open(Path("s.bin"), kFileRead, kBigEndian));
  EXPECT_EQ(f.ReadBytes(buf, 4, true), 4);
  // Four of the six bytes are used up, so two remain. The last argument true accepts a short
  // count.
  EXPECT_EQ(f.ReadBytes(buf, 4, true), 2);  // just trying: what was there
  EXPECT_EQ(f.GetError(), 0);
  EXPECT_EQ(f.ReadBytes(buf, 1, true), 0);  // at the end: nothing, still no error
  EXPECT_EQ(f.GetError(), 0);
  EXPECT_EQ(f.ReadBytes(buf, 1, false), 0);  // a read that needs the byte fails
  EXPECT_EQ(f.GetError(), kFileErrRead);
  ASSERT_TRUE(f.Open(Path("s.bin"), kFileRead, kBigEndian));
  // A read that needs all its bytes gives 0, not the six that exist, so a caller never gets a
  // partial result here.
  EXPECT_EQ(f.ReadBytes(buf, 7, false), 0);
  EXPECT_EQ(f.GetError(), kFileErrRead);
  EXPECT_TRUE(f.Close());                      // a closed file closes
  EXPECT_EQ(f.GetError(), kFileErrRead);       // and keeps its first error
  std::vector<uint8_t> big(20000, 7);
  ASSERT_TRUE(f.Open(Path("b.bin"), kFileWrite, kBigEndian));
  f.WriteBytes(big.data(), 20000);
  f.Close();
  std::vector<uint8_t> in(30000);
  ASSERT_TRUE(f.Open(Path("b.bin"), kFileRead, kBigEndian));
  // The small read above failed outright, but this large one returns a short count without an
  // error although its last argument is also false. Callers of large reads must compare the count.
  EXPECT_EQ(f.ReadBytes(in.data(), 30000, false), 20000);  // a direct read stops at the end
  EXPECT_EQ(f.GetError(), 0);
}

TEST_F(FileTest, WrongModesAreStateErrors) {
  BaseFile f;
  uint8_t b = 0;
  ASSERT_TRUE(f.Open(Path("m.bin"), kFileWrite, kBigEndian));
  // A read in write mode answers 0 bytes, the same as at the end of a file. Only the error tells
  // the two apart.
  EXPECT_EQ(f.ReadBytes(&b, 1, false), 0);
  EXPECT_EQ(f.GetError(), kFileErrState);
  ASSERT_TRUE(f.Open(Path("m.bin"), kFileRead, kBigEndian));
  EXPECT_FALSE(f.WriteBytes(&b, 1));
  EXPECT_EQ(f.GetError(), kFileErrState);
  // The folder does not exist, so the open fails, and the reason can still be asked of the object
  // that never opened.
  EXPECT_FALSE(f.Open(Path("missing/none.bin"), kFileRead, kBigEndian));
  EXPECT_EQ(f.GetError(), kFileErrOpen);
}

TEST_F(FileTest, AppendKeepsAndWriteEmpties) {
  BaseFile f;
  ASSERT_TRUE(f.Open(Path("a.bin"), kFileWrite, kBigEndian));
  f.WriteBytes("abc", 3);
  f.Close();
  ASSERT_TRUE(f.Open(Path("a.bin"), kFileAppend, kBigEndian));
  // Appending starts at the old length, so the two new bytes land behind "abc" and give five.
  EXPECT_EQ(f.GetPosition(), 3);
  f.WriteBytes("de", 2);
  f.Close();
  EXPECT_EQ(ReadAll("a.bin").size(), 5u);
  // Opening for writing is enough to empty the file; nothing has to be written.
  ASSERT_TRUE(f.Open(Path("a.bin"), kFileWrite, kBigEndian));
  f.Close();
  EXPECT_EQ(ReadAll("a.bin").size(), 0u);
}

TEST_F(FileTest, SeekWithinAndOutsideTheBuffer) {
  BaseFile f;
  ASSERT_TRUE(f.Open(Path("k.bin"), kFileWrite, kBigEndian));
  for (int32_t i = 0; i < 10000; ++i) f.WriteInt32(i);
  f.Close();
  ASSERT_TRUE(f.Open(Path("k.bin"), kFileRead, kBigEndian));
  int32_t v = 0;
  // Origin 0 counts from the start. Each value equals its index, so offset 4 * 9000 = 36000 holds
  // 9000.
  ASSERT_TRUE(f.Seek(4 * 9000, 0));
  ASSERT_TRUE(f.ReadInt32(&v));
  EXPECT_EQ(v, 9000);
  // Origin 2 counts from the current position, not from the end. The last read stopped at 36004; 8
  // back is 35996 = 4 * 8999.
  ASSERT_TRUE(f.Seek(-8, 2));
  ASSERT_TRUE(f.ReadInt32(&v));
  EXPECT_EQ(v, 8999);
  ASSERT_TRUE(f.Seek(4, 0));
  ASSERT_TRUE(f.ReadInt32(&v));
  EXPECT_EQ(v, 1);
  // Origin 1 is refused in read mode, even with a zero offset, and leaves a state error.
  EXPECT_FALSE(f.Seek(0, 1));
  EXPECT_EQ(f.GetError(), kFileErrState);
}

TEST_F(FileTest, ReadWriteMode) {
  BaseFile f;
  // The folder is fresh, so this mode must also create a file that is not there yet.
  ASSERT_TRUE(f.Open(Path("rw.bin"), kFileReadWrite, kBigEndian));
  f.WriteInt32(11);
  f.WriteInt32(22);
  // Moves from the write position 8 back to the second number before the direction changes from
  // writing to reading.
  ASSERT_TRUE(f.Seek(4, 0));
  int32_t v = 0;
  ASSERT_TRUE(f.ReadInt32(&v));
  EXPECT_EQ(v, 22);
  EXPECT_EQ(f.GetLength(), 8);
  // The length follows the writes: it is not kept from the first answer.
  ASSERT_TRUE(f.Seek(0, 2));
  f.WriteInt32(33);
  // Asked before the close, so the four bytes just written already count: 8 + 4 = 12.
  EXPECT_EQ(f.GetLength(), 12);
  EXPECT_TRUE(f.Close());
}

// The sharing of the open modes: readers, shared readers among them, let
// other readers in and keep writers out; a writer keeps everyone out.
TEST_F(FileTest, OpenModesShareAsTheirTableSays) {
  {
    // Makes the file that the reading holders need. The inner scope ends the writer, whose
    // destructor must let go of the file or the first row could not open it.
    BaseFile f;
    ASSERT_TRUE(f.Open(Path("s.bin"), kFileWrite, kBigEndian));
  }
  const struct {
    int32_t holder, opener;
    bool opens;
  } rows[] = {
      {kFileSharedRead, kFileRead, true},       {kFileRead, kFileSharedRead, true},
      {kFileSharedRead, kFileSharedRead, true}, {kFileSharedRead, kFileWrite, false},
      {kFileSharedRead, kFileAppend, false},    {kFileSharedRead, kFileReadWrite, false},
      {kFileWrite, kFileSharedRead, false},     {kFileReadWrite, kFileSharedRead, false},
      {kFileRead, kFileWrite, false},
  };
  for (const auto& row : rows) {
    // Both are made anew for each row, so no hold from one row reaches into the next. They live in
    // one process, so the sharing must work between two open files and not just between processes.
    BaseFile holder, opener;
    ASSERT_TRUE(holder.Open(Path("s.bin"), row.holder, kBigEndian)) << row.holder;
    EXPECT_EQ(opener.Open(Path("s.bin"), row.opener, kBigEndian), row.opens) << row.holder << " " << row.opener;
    EXPECT_EQ(opener.GetError(), row.opens ? kFileOk : kFileErrOpen);
  }
  // The shared reader reads like a reader and is recorded as one.
  BaseFile f;
  ASSERT_TRUE(f.Open(Path("s.bin"), kFileWrite, kBigEndian));
  f.WriteInt32(1);
  f.Close();
  int32_t v = 0;
  ASSERT_TRUE(f.Open(Path("s.bin"), kFileSharedRead, kBigEndian));
  EXPECT_EQ(f.GetMode(), kFileRead);
  EXPECT_TRUE(f.ReadInt32(&v));
  EXPECT_EQ(v, 1);
}

// Opening a file object that is still open closes the old file first: its
// buffered writes reach the disk and its handle is given back.
TEST_F(FileTest, OpeningAgainClosesTheOpenFile) {
  BaseFile f;
  ASSERT_TRUE(f.Open(Path("first.bin"), kFileWrite, kBigEndian));
  f.WriteInt32(0x01020304);
  ASSERT_TRUE(f.Open(Path("second.bin"), kFileWrite, kBigEndian));
  // The object now has the second file open and nobody called Close, so these bytes can only come
  // from the implied close.
  EXPECT_EQ(ReadAll("first.bin"), (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_TRUE(f.Close());
}

TEST_F(FileTest, StringsInTheCodePage) {
  BaseFile f;
  ASSERT_TRUE(f.Open(Path("t.bin"), kFileWrite, kBigEndian));
  const char16_t text[] = {u'A', 0xE4, 0};
  f.WriteString(String(text));
  f.WriteString(String());
  f.Close();
  std::vector<uint8_t> bytes = ReadAll("t.bin");
  // The count includes the closing zero: 3 for two characters. The empty string is a bare count of
  // 0 with no terminator, so the sizes are 7 + 4 = 11.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 3, 'A', 0xE4, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(f.Open(Path("t.bin"), kFileRead, kBigEndian));
  // The second string starts non-empty to show that reading a zero count clears it.
  String a, b("x");
  EXPECT_TRUE(f.ReadString(&a));
  EXPECT_TRUE(f.ReadString(&b));
  EXPECT_EQ(a, String(text));
  EXPECT_EQ(b.GetLength(), 0);
  EXPECT_EQ(f.GetPosition(), 11);
}

TEST_F(FileTest, StringCountBeyondTheFileIsAReadError) {
  // The count reads as 2147483647, yet one byte follows. The expected result is a read error, not
  // a memory error.
  const uint8_t bytes[] = {0x7F, 0xFF, 0xFF, 0xFF, 'a'};
  FilePath mem;
  mem.AttachReadMemory(bytes, sizeof bytes);
  BaseFile f;
  ASSERT_TRUE(f.Open(mem, kFileRead, kBigEndian));
  String s;
  EXPECT_FALSE(f.ReadString(&s));
  EXPECT_EQ(f.GetError(), kFileErrRead);
}

TEST(MemoryFileTest, BlocksGrowAndJoin) {
  MemoryFile m;
  std::vector<uint8_t> a(120000, 1), b(40000, 2);
  ASSERT_TRUE(m.Append(a.data(), int64_t(a.size())));
  ASSERT_EQ(m.BlockCount(), 1);
  const uint8_t* d = nullptr;
  int64_t n = 0;
  ASSERT_TRUE(m.GetBlock(0, &d, &n));
  EXPECT_EQ(n, 120000);
  // A block holds 150000 bytes. The first takes 30000 of these 40000 and a second block gets the
  // other 10000.
  ASSERT_TRUE(m.Append(b.data(), int64_t(b.size())));
  EXPECT_EQ(m.BlockCount(), 2);
  ASSERT_TRUE(m.GetBlock(0, &d, &n));
  EXPECT_EQ(n, 150000);
  ASSERT_TRUE(m.GetBlock(1, &d, &n));
  EXPECT_EQ(n, 10000);
  EXPECT_FALSE(m.GetBlock(2, &d, &n));
  // Joining gives one continuous run of 160000 bytes. The checks look at both sides of 120000,
  // where the first append ended and the second began.
  ASSERT_TRUE(m.JoinBlocks(&d, &n));
  ASSERT_EQ(n, 160000);
  EXPECT_EQ(d[119999], 1);
  EXPECT_EQ(d[120000], 2);
  EXPECT_EQ(d[159999], 2);
}

TEST(MemoryFileTest, AFailedWriteDiscardsEverything) {
  MemoryFile m;
  FilePath path;
  path.AttachWriteMemory(&m);
  BaseFile f;
  ASSERT_TRUE(f.Open(path, kFileWrite, kBigEndian));
  ASSERT_TRUE(f.WriteInt32(1));
  // From here the library's allocator grants no block at all. The std::vector below still gets its
  // memory, since it does not use that allocator.
  tessera_test::FailingAllocator::Install(0);
  std::vector<uint8_t> big(60000, 3);
  EXPECT_FALSE(f.WriteBytes(big.data(), int64_t(big.size())));
  tessera_test::FailingAllocator::Remove();
  EXPECT_EQ(f.GetError(), kFileErrMemory);
  // The integer written before had succeeded, but it is not kept either: after a failed write
  // there is no half-filled file.
  EXPECT_EQ(m.BlockCount(), 0);
}

TEST(MemoryFileTest, ReadingAndSeekingMemory) {
  const uint8_t data[] = {1, 2, 3};
  FilePath path;
  path.AttachReadMemory(data, 3);
  BaseFile f;
  ASSERT_TRUE(f.Open(path, kFileRead, kBigEndian));
  EXPECT_EQ(f.GetLength(), 3);
  // Offset 3 would be the end of the data; 4 lies beyond it and is a state error, not a read
  // error.
  EXPECT_FALSE(f.Seek(4, 0));
  EXPECT_EQ(f.GetError(), kFileErrState);
  ASSERT_TRUE(f.Open(path, kFileRead, kBigEndian));
  uint8_t buf[4];
  EXPECT_EQ(f.ReadBytes(buf, 4, false), 0);
  EXPECT_EQ(f.GetError(), kFileErrRead);
}

TEST(FilePathTest, SeparatorsAndParts) {
  InitCodePageTables();
  FilePath p("C:\\scenes\\");
  EXPECT_EQ(Text(p.GetText()), "C:\\scenes");
  FilePath preset("preset://lib//");
  // Only one closing separator is removed, so the second slash stays.
  EXPECT_EQ(Text(preset.GetText()), "preset://lib/");
  EXPECT_TRUE(preset.IsPresetPath());
  FilePath f("C:\\scenes\\house.render  ");
  EXPECT_EQ(Text(f.GetText()), "C:\\scenes\\house.render");
  EXPECT_EQ(Text(f.DirectoryPart().GetText()), "C:\\scenes");
  EXPECT_EQ(Text(f.FilePartText()), "house.render");
  EXPECT_EQ(Text(f.Extension()), "render");
  // "render" with six characters counts as an extension, seven do not. StripExtension follows the
  // same limit, while StripLastExtension cuts at the last dot whatever follows it.
  FilePath seven("C:\\a\\name.abcdefg");
  EXPECT_EQ(Text(seven.Extension()), "");
  seven.StripExtension();
  EXPECT_EQ(Text(seven.GetText()), "C:\\a\\name.abcdefg");
  seven.StripLastExtension();
  EXPECT_EQ(Text(seven.GetText()), "C:\\a\\name");
  EXPECT_TRUE(FilePath("x\\photo.jpg").HasExtension(String("JPG")));
  // The dot belongs to the folder, so the file itself has no extension.
  EXPECT_FALSE(FilePath("x.jpg\\photo").HasExtension(String("jpg")));
  // Only the file part of the argument is used: its folder "d" and the closing blank are dropped.
  EXPECT_EQ(Text(f.ReplaceFilePart(FilePath("d\\other.zmd ")).GetText()), "C:\\scenes\\other.zmd");
  // Here too the folder "a" is dropped, and the preset base makes the joint a slash instead of a
  // backslash.
  EXPECT_EQ(Text(JoinPath(String("preset://x"), FilePath("a\\b.zmd")).GetText()), "preset://x/b.zmd");
  EXPECT_TRUE(FilePath("C:\\A.ZMD") == FilePath("c:\\a.zmd"));
  FilePath mem("preset://x");
  const uint8_t b[1] = {0};
  mem.AttachReadMemory(b, 1);
  // Attached memory outweighs the prefix in the text.
  EXPECT_FALSE(mem.IsPresetPath());
  // Its separator is therefore the backslash: a closing slash stays, a
  // closing backslash goes.
  mem.SetText(String("preset://x/"));
  EXPECT_EQ(Text(mem.GetText()), "preset://x/");
  mem.SetText(String("preset://x\\"));
  EXPECT_EQ(Text(mem.GetText()), "preset://x");
}

TEST(FilePathTest, CopiesShareButNeverFreeTheData) {
  MemoryFile m;
  FilePath writer;
  writer.AttachWriteMemory(&m);
  {
    BaseFile f;
    ASSERT_TRUE(f.Open(writer, kFileWrite, kBigEndian));
    f.WriteInt32(42);
    f.Close();
  }
  {
    FilePath copy(writer);
    // The copy points at the very same blocks, so freeing them with the copy would leave the
    // MemoryFile with dangling pointers.
    EXPECT_EQ(copy.GetMemoryDescriptor()->blocks, m.blocks);
  }
  EXPECT_EQ(m.BlockCount(), 1);  // still there after the copy is gone
}

TEST_F(FileTest, FileTimes) {
  BaseFile f;
  ASSERT_TRUE(f.Open(Path("time.bin"), kFileWrite, kBigEndian));
  f.Close();
  TimeStamp ts;
  EXPECT_TRUE(GetFileTime(Path("time.bin"), 1, &ts));
  EXPECT_GE(ts.year, 2020);
  // Selector 1 is the last write, 0 the creation; 7 is unknown and refused. A path in memory has
  // no file time at all.
  EXPECT_FALSE(GetFileTime(Path("time.bin"), 7, &ts));
  FilePath mem;
  const uint8_t b[1] = {0};
  mem.AttachReadMemory(b, 1);
  EXPECT_FALSE(GetFileTime(mem, 1, &ts));
}

TEST_F(FileTest, CreationTimeIsTheBirthTime) {
  BaseFile f;
  ASSERT_TRUE(f.Open(Path("born.bin"), kFileWrite, kBigEndian));
  f.Close();
  const std::string name = dir_ + "/born.bin";
  struct statx sx {};
  ASSERT_EQ(::statx(AT_FDCWD, name.c_str(), 0, STATX_BTIME, &sx), 0);
  // The mask tells which fields the kernel really filled in. Without a birth time there is nothing
  // to compare, so the test is skipped, not failed.
  if (!(sx.stx_mask & STATX_BTIME)) GTEST_SKIP() << "this file system keeps no birth time";
  // The inode changes a second later; the file was made, and last written,
  // before.
  ::usleep(1100 * 1000);
  // Changing the mode moves only the inode change time. If that were reported as the creation
  // time, it would now be at least a second later than the last write.
  ASSERT_EQ(::chmod(name.c_str(), 0600), 0);
  TimeStamp created, written;
  ASSERT_TRUE(GetFileTime(Path("born.bin"), 0, &created));
  ASSERT_TRUE(GetFileTime(Path("born.bin"), 1, &written));
  EXPECT_EQ(std::make_tuple(created.day, created.hour, created.minute, created.second),
            std::make_tuple(written.day, written.hour, written.minute, written.second));
}

}  // namespace
