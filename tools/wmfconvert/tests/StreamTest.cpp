// Streams over memory blocks and files, and the global memory blocks under them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "TestUtil.h"

using namespace wmfconv;
using namespace wmftest;

// Exercises two layers: the movable global memory blocks, and ConvStream reading and writing over
// such blocks or over files. The stream tests open a ConvFileRef, which is either a memory
// reference or a path cast to that type, with a mode string that ends in m for memory. They check
// the counts and positions returned, then look at what the closed stream left behind, through the
// reference or with std::ifstream. The allocation limit and the live block count belong to no
// single handle, so a test must put back or free what it changes.
TEST(GlobalMemory, HandlesAreCheckedAndCountLocks) {
  HGLOBAL h = GlobalAlloc(GHND, 16);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 16u);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  // GHND asks for zero-filled memory, so even the last of the 16 bytes reads 0.
  EXPECT_EQ(p[15], 0);
  EXPECT_EQ(YDWin32::GlobalLockCount(h), 1);
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(YDWin32::GlobalLockCount(h), 2);
  EXPECT_NE(GlobalUnlock(h), 0);  // still locked once
  // A result of 0 means that no lock remains, not that the call failed.
  EXPECT_EQ(GlobalUnlock(h), 0);
  // The address alone leads back to its handle, even with no lock left. RefBytes needs this
  // lookup, since it knows a block only by its address.
  EXPECT_EQ(GlobalHandle(p), h);
  // A locked block cannot move; an unlocked one can grow.
  GlobalLock(h);
  EXPECT_EQ(GlobalReAlloc(h, 64, 0), nullptr);
  GlobalUnlock(h);
  // Growing keeps the handle but may move the bytes, so p is not used from here on.
  EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalSize(h), 64u);
  EXPECT_EQ(GlobalFree(h), nullptr);
  // A freed handle is refused everywhere, also after its slot is reused.
  HGLOBAL again = GlobalAlloc(GHND, 8);
  // If the two were equal, h would name the new block and the refusals below could not be told
  // from valid use.
  EXPECT_NE(again, h);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  // GlobalFree reports failure by returning the handle it was given, and success by returning
  // null.
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_EQ(GlobalLock(reinterpret_cast<HGLOBAL>(uintptr_t(0x1234))), nullptr);
  GlobalFree(again);
}

TEST(GlobalMemory, LimitMakesLargeAllocationsFail) {
  YDWin32::SetGlobalAllocLimit(100);
  // The limit is inclusive: 101 bytes fail, 100 succeed.
  EXPECT_EQ(GlobalAlloc(GHND, 101), nullptr);
  HGLOBAL h = GlobalAlloc(GHND, 100);
  EXPECT_NE(h, nullptr);
  // Left at 100, the limit would starve later tests, such as the one that writes 40000 bytes.
  YDWin32::SetGlobalAllocLimit(0);
  GlobalFree(h);
}

TEST(Stream, MemoryReadNearTheEndGivesWhatRemains) {
  Bytes data(100);
  // Each byte holds its own offset, so a value read back names the position it came from.
  for (int i = 0; i < 100; ++i) data[size_t(i)] = uint8_t(i);
  ConvFileRef ref = MemoryRef(data);
  ConvStream* s = StreamOpen(&ref, "rbm");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(reinterpret_cast<ConvMemoryRef*>(&ref)->block, nullptr);  // taken over
  // Origin 2 counts from the end: 100 - 10 = 90, which leaves 10 of the 20 bytes asked for below.
  ASSERT_EQ(StreamSeek(s, -10, 2), 0);
  uint8_t buf[20];
  EXPECT_EQ(StreamRead(buf, 1, 20, s), 10);
  EXPECT_EQ(buf[0], 90);
  EXPECT_EQ(buf[9], 99);
  // A skip may take exactly what remains, and no more.
  ASSERT_EQ(StreamSeek(s, 90, 0), 0);
  // The refused skip must leave the position at 90, or the skip of 10 that follows could not end
  // at 100.
  EXPECT_FALSE(Skip(s, 11));
  EXPECT_TRUE(Skip(s, 10));
  EXPECT_EQ(StreamTell(s), 100);
  EXPECT_FALSE(Skip(s, 1));
  EXPECT_EQ(StreamSeek(s, -1, 0), -1);
  EXPECT_EQ(StreamTell(s), 100);
  EXPECT_EQ(StreamWrite(buf, 1, 1, s), -1);  // read-only
  EXPECT_EQ(StreamRead(buf, 0, 5, s), 0);
  EXPECT_EQ(StreamClose(s), 0);
  // The close has put the block's address back into ref. RefBytes copies the bytes from there and
  // frees the block.
  Bytes back = RefBytes(ref);
  EXPECT_EQ(back, data);
}

TEST(Stream, MemoryWriteGrowsInWholePieces) {
  ConvFileRef ref = EmptyMemoryRef();
  ConvStream* s = StreamOpen(&ref, "wbm");
  ASSERT_NE(s, nullptr);
  Bytes data(40000, 7);
  EXPECT_EQ(StreamWrite(data.data(), 1, data.size(), s), 40000);
  uint8_t b;
  EXPECT_EQ(StreamRead(&b, 1, 1, s), -1);  // write-only
  EXPECT_EQ(StreamClose(s), 0);
  auto* m = reinterpret_cast<ConvMemoryRef*>(&ref);
  EXPECT_EQ(m->size, 40000u);
  HGLOBAL h = GlobalHandle(m->block);
  // The block is larger than its data, 65535 bytes for 40000 written, so the data's length has to
  // come from m->size.
  EXPECT_EQ(GlobalSize(h), 65535u);
  EXPECT_EQ(YDWin32::GlobalLockCount(h), 1);  // the address handed back stays locked
  // Called only to unlock and free the block; the copy it returns is dropped.
  RefBytes(ref);
}

TEST(Stream, ReleaseFlagFreesTheOutputBlock) {
  // Comparing with a starting count keeps the test independent of blocks that others still hold.
  size_t before = YDWin32::LiveGlobalBlocks();
  ConvFileRef ref = EmptyMemoryRef();
  // With this flag the close frees the block instead of handing its address back, so no RefBytes
  // call follows.
  reinterpret_cast<ConvMemoryRef*>(&ref)->release = 1;
  ConvStream* s = StreamOpen(&ref, "wbm");
  uint8_t x = 1;
  StreamWrite(&x, 1, 1, s);
  EXPECT_EQ(StreamClose(s), 0);
  EXPECT_EQ(YDWin32::LiveGlobalBlocks(), before);
}

TEST(Stream, FileOpenedForUpdateKeepsItsLength) {
  std::string path = TempPath("stream.bin");
  {
    // The inner scope closes the file, so its 1000 bytes are written out before the stream opens
    // it.
    std::ofstream f(path, std::ios::binary);
    Bytes data(1000, 'a');
    f.write(reinterpret_cast<const char*>(data.data()), long(data.size()));
  }
  ConvStream* s = StreamOpen(reinterpret_cast<const ConvFileRef*>(path.c_str()), "r+b");
  ASSERT_NE(s, nullptr);
  const char ten[] = "0123456789";
  EXPECT_EQ(StreamWrite(ten, 1, 10, s), 10);
  EXPECT_EQ(StreamClose(s), 0);
  std::ifstream in(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all.size(), 1000u);
  // The eleventh character is still the old 'a': the write replaced ten bytes and neither cut nor
  // shifted the rest.
  EXPECT_EQ(all.substr(0, 11), "0123456789a");
  unlink(path.c_str());
}

TEST(Stream, FilePagesCarryWritesAcrossPageBoundsAndBackwards) {
  std::string path = TempPath("pages.bin");
  { std::ofstream f(path, std::ios::binary); }
  // A w mode opens only a file that exists, hence the empty one made above. The plus lets this
  // stream read back what it wrote.
  ConvStream* s = StreamOpen(reinterpret_cast<const ConvFileRef*>(path.c_str()), "wb+");
  ASSERT_NE(s, nullptr);
  Bytes data(100000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
  EXPECT_EQ(StreamWrite(data.data(), 1, data.size(), s), long(data.size()));
  ASSERT_EQ(StreamSeek(s, 32760, 0), 0);  // a write that straddles the first page's end
  const uint8_t mark[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(StreamWrite(mark, 1, 16, s), 16);
  std::memcpy(&data[32760], mark, 16);
  ASSERT_EQ(StreamSeek(s, 0, 0), 0);
  Bytes back(data.size());
  EXPECT_EQ(StreamRead(back.data(), 1, back.size(), s), long(back.size()));
  EXPECT_EQ(back, data);
  EXPECT_EQ(StreamClose(s), 0);
  // Read only after the close, so that bytes the stream still held have reached the disk.
  std::ifstream in(path, std::ios::binary);
  Bytes disk((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(disk, data);
  unlink(path.c_str());
}

TEST(Stream, FileReadAcrossPagesLoadsEachPage) {
  std::string path = TempPath("read.bin");
  Bytes data(70000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 13 + 1);
  {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), long(data.size()));
  }
  ConvStream* s = StreamOpen(reinterpret_cast<const ConvFileRef*>(path.c_str()), "rb");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(StreamSeek(s, 65530, 0), 0);  // the third page, which ends the file
  uint8_t tail[10];
  EXPECT_EQ(StreamRead(tail, 1, 10, s), 10);
  EXPECT_EQ(0, std::memcmp(tail, &data[65530], 10));
  ASSERT_EQ(StreamSeek(s, 32760, 0), 0);  // across the first page's end
  uint8_t mid[20];
  EXPECT_EQ(StreamRead(mid, 1, 20, s), 20);
  EXPECT_EQ(0, std::memcmp(mid, &data[32760], 20));
  StreamClose(s);
  unlink(path.c_str());
}

TEST(Stream, ModesAndMissingFiles) {
  ConvFileRef ref = EmptyMemoryRef();
  EXPECT_EQ(StreamOpen(&ref, "xyz"), nullptr);
  EXPECT_EQ(StreamOpen(&ref, "rbmtt"), nullptr);  // longer than four characters
  EXPECT_EQ(StreamOpen(&ref, ""), nullptr);
  std::string missing = TempPath("missing.bin");
  // Removes what an earlier run may have left, since the next check needs the file to be absent.
  unlink(missing.c_str());
  EXPECT_EQ(StreamOpen(reinterpret_cast<const ConvFileRef*>(missing.c_str()), "wb"), nullptr);  // opened, not created
  ConvStream* a = StreamOpen(reinterpret_cast<const ConvFileRef*>(missing.c_str()), "ab");
  ASSERT_NE(a, nullptr);  // append creates
  EXPECT_EQ(StreamWrite("xy", 1, 2, a), 2);
  EXPECT_EQ(StreamClose(a), 0);
  a = StreamOpen(reinterpret_cast<const ConvFileRef*>(missing.c_str()), "a+b");
  StreamSeek(a, 0, 0);
  EXPECT_EQ(StreamWrite("z", 1, 1, a), 1);  // appends whatever the position
  StreamSeek(a, 0, 0);
  // Four zeroed bytes for a read of three leave a terminator for the string comparison.
  char buf[4]{};
  EXPECT_EQ(StreamRead(buf, 1, 3, a), 3);
  EXPECT_STREQ(buf, "xyz");
  StreamClose(a);
  // A read-only file stream reports a seek beyond its data.
  ConvStream* r = StreamOpen(reinterpret_cast<const ConvFileRef*>(missing.c_str()), "rb");
  // The file holds 3 bytes. The seek to 10 returns -1 yet still moves the position, unlike the
  // refused negative seek on a memory stream, which leaves it alone.
  EXPECT_EQ(StreamSeek(r, 10, 0), -1);
  EXPECT_EQ(StreamTell(r), 10);
  StreamClose(r);
  unlink(missing.c_str());
}
