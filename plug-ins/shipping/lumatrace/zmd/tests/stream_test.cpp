// The ZMD stream: header, value tags, chunks, arrays, containers, skipping
// and the handling of corrupt or truncated input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "TestSupport.h"
#include "tessera/BaseContainer.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/String.h"

using namespace Tessera;
using tessera_test::Body;
using tessera_test::Bytes;
using tessera_test::Concat;
using tessera_test::Header0;
using tessera_test::ReadStream;
using tessera_test::WriteStream;

namespace {

TEST(StreamHeaderTest, WrittenHeaderAndIdent) {
  // With nothing written, the stream consists of the header alone.
  EXPECT_EQ(WriteStream(0, [](HyperFile&) {}), Header0());
  // This ident shows in the first letter, X, and in the width of floats. The header is 8 bytes
  // long, and 1.0 follows its tag as the 4-byte 3F 80 00 00.
  Bytes bugs = WriteStream(kIdentBugs, [](HyperFile& hf) { hf.WriteFloat(1.0); });
  EXPECT_EQ(bugs, (Bytes{'X', 'Z', 'M', 'D', 0, 0, 0, 0, 0x13, 0x3F, 0x80, 0, 0}));
  ReadStream in(bugs, 0);
  ASSERT_TRUE(in.opened);
  double f = 0;
  EXPECT_TRUE(in.hf.ReadFloat(&f));
  EXPECT_EQ(f, 1.0);
  // Writing the header does not set the stream's version: that comes from a
  // header read, or from SetFileVersion.
  int32_t whileWriting = 0;
  WriteStream(0, [&](HyperFile& hf) { whileWriting = hf.GetFileVersion(); });
  EXPECT_EQ(whileWriting, 6000);
}

TEST(StreamHeaderTest, AHeaderThatCannotBeWrittenIsAFormatError) {
  // Budgets too small for the translation table fail with -7; the first
  // budget that leaves only the header unwritten must fail with -100.
  int32_t lastError = 0;
  // The budget grows by one until an open succeeds. The error kept at that point is the one from
  // the largest budget that still failed, which is the case of interest.
  bool opened = false;
  for (int64_t budget = 0; budget < 64 && !opened; ++budget) {
    // Every attempt gets its own memory file, path and stream, so nothing is left over from a
    // failed one.
    MemoryFile memory;
    FilePath path;
    path.AttachWriteMemory(&memory);
    HyperFile hf;
    tessera_test::FailingAllocator::Install(budget);
    opened = hf.Open(0, path, kFileWrite);
    // The allocator is removed right after the open, so that the checks below can allocate again.
    tessera_test::FailingAllocator::Remove();
    if (!opened) {
      lastError = hf.GetError();
      EXPECT_EQ(hf.GetPosition(), 0);  // the file is closed again
    }
  }
  // Had no budget below 64 been enough, lastError would say nothing about the header.
  ASSERT_TRUE(opened);
  EXPECT_EQ(lastError, kHyperErrFormat);
}

TEST(StreamHeaderTest, RejectedHeaders) {
  const Bytes empty;
  ReadStream a(empty, 0);
  EXPECT_FALSE(a.opened);
  Bytes wrongIdent = Header0();
  // Byte 7 is the low byte of the ident word after the four letters, so the stream now claims
  // ident 1 where 0 is asked for.
  wrongIdent[7] = 1;
  ReadStream b(wrongIdent, 0);
  EXPECT_FALSE(b.opened);
  EXPECT_EQ(b.hf.GetError(), kHyperErrFormat);
  Bytes wrongMagic = Header0();
  // The first letter selects the kind of file, and Z is not one that is known.
  wrongMagic[0] = 'Z';
  ReadStream c(wrongMagic, 0);
  EXPECT_EQ(c.hf.GetError(), kHyperErrFormat);
}

TEST(StreamHeaderTest, TheFileIsOpenedWithTheCallersMode) {
  // mkdtemp writes the final name over the X characters, so this must be an array that can be
  // changed and not a pointer to a literal.
  char tmpl[] = "/tmp/tessera_stream_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  InitCodePageTables();
  const std::string name = dir + "/held.zmd";
  {
    HyperFile hf;
    ASSERT_TRUE(hf.Open(0, FilePath(name.c_str()), kFileWrite));
    ASSERT_TRUE(hf.WriteInt32(7));
    // The stream is closed before the lock is taken, so no earlier handle of this process is in
    // the way.
    ASSERT_TRUE(hf.Close());
  }
  // Another writer holds the file, sharing nothing: a plain read and a
  // shared read are both kept out. Once it has gone, the shared read reads
  // the stream as a read does.
  const int holder = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  // A flock lock belongs to the open file, not to the process, so it also conflicts with files
  // opened by this same process. LOCK_NB makes the call fail at once instead of waiting.
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  {
    HyperFile plain;
    EXPECT_FALSE(plain.Open(0, FilePath(name.c_str()), kFileRead));
    HyperFile shared;
    EXPECT_FALSE(shared.Open(0, FilePath(name.c_str()), kFileSharedRead));
  }
  ::close(holder);
  {
    HyperFile shared;
    EXPECT_TRUE(shared.Open(0, FilePath(name.c_str()), kFileSharedRead));
    // Once open, a shared read reports itself as a plain read.
    EXPECT_EQ(shared.GetMode(), kFileRead);
    int32_t v = 0;
    EXPECT_TRUE(shared.ReadInt32(&v));
    EXPECT_EQ(v, 7);
  }
  // A read-write open creates a missing file, whose empty header then fails.
  const std::string missing = dir + "/new.zmd";
  HyperFile rw;
  EXPECT_FALSE(rw.Open(0, FilePath(missing.c_str()), kFileReadWrite));
  EXPECT_EQ(rw.GetError(), kHyperErrFormat);
  EXPECT_EQ(rw.GetMode(), kFileRead);
  // The failed open has left the new file on disk, which is why it has to be removed below.
  EXPECT_EQ(::access(missing.c_str(), F_OK), 0);
  // Both files go first, because rmdir removes empty directories and no others.
  std::remove(missing.c_str());
  std::remove(name.c_str());
  ::rmdir(dir.c_str());
}

TEST(StreamHeaderTest, PrecisionByMagic) {
  // The first header has a version field, and 0x32C8 is 13000. The other two are 8 bytes long with
  // no version, and such streams report 6000.
  struct Case {
    Bytes header;
    int floatBytes;
    int32_t version;
  } cases[] = {
      {{'Q', 'Z', 'M', 'D', 0, 0, 0, 0, 0, 0, 0x32, 0xC8, 1}, 4, 13000},
      {{'Y', 'Z', 'M', 'D', 0, 0, 0, 0}, 8, 6000},
      {{'A', 'Z', 'M', 'D', 0, 0, 0, 0}, 4, 6000},
  };
  for (const Case& c : cases) {
    Bytes s = c.header;
    // 19 is the tag of a float, 0x13. How many bytes follow it depends on the letter at the start
    // of the file.
    s.push_back(19);
    if (c.floatBytes == 4) {
      // 2.5 as a 4-byte float is 40 20 00 00; as a double it begins with 40 04.
      s.insert(s.end(), {0x40, 0x20, 0, 0});
    } else {
      s.insert(s.end(), {0x40, 0x04, 0, 0, 0, 0, 0, 0});
    }
    ReadStream in(s, 0);
    ASSERT_TRUE(in.opened);
    double f = 0;
    EXPECT_TRUE(in.hf.ReadFloat(&f));
    // The comparison can be exact because both widths hold 2.5 without rounding.
    EXPECT_EQ(f, 2.5);
    EXPECT_EQ(in.hf.GetFileVersion(), c.version);
  }
}

TEST(StreamValueTest, ByteTables) {
  // `write` produces one value, and `bytes` is what it must look like once Body has taken the
  // header off. Numbers are stored with the highest byte first.
  struct Case {
    const char* what;
    std::function<void(HyperFile&)> write;
    Bytes bytes;
  } cases[] = {
      {"int32", [](HyperFile& hf) { hf.WriteInt32(1); }, {0x0F, 0, 0, 0, 1}},
      {"float", [](HyperFile& hf) { hf.WriteFloat(1.0); }, {0x13, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
      {"string", [](HyperFile& hf) { hf.WriteString(String("Ab")); }, {0x82, 0, 0, 0, 4, 0, 0x41, 0, 0x62}},
      {"empty string", [](HyperFile& hf) { hf.WriteString(String()); }, {0x82, 0, 0, 0, 0}},
      {"empty memory", [](HyperFile& hf) { hf.WriteMemory(nullptr, 0); }, {0x80, 0, 0, 0, 0}},
      {"bool", [](HyperFile& hf) { hf.WriteBool(true); }, {0x15, 1}},
      {"single", [](HyperFile& hf) { hf.WriteFloat32(1.0f); }, {0x1D, 0x3F, 0x80, 0, 0}},
      {"chunk", [](HyperFile& hf) { hf.WriteChunkStart(7, 2), hf.WriteChunkEnd(); },
       {1, 0, 0, 0, 7, 0, 0, 0, 2, 2}},
      {"int array",
       [](HyperFile& hf) {
         const int32_t v[3] = {1, 2, 3};
         // The arguments are element type, distance between elements and count. The stored length
         // of 0x0D covers one type byte and 3 * 4 bytes of data.
         hf.WriteArray(v, kArrayInt32, 4, 3);
       },
       {0x8C, 0, 0, 0, 0x0D, 3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}},
      {"container",
       [](HyperFile& hf) {
         BaseContainer c(5);
         // An entry is written as three tagged values: the id 10, the type 0x0F and the value 7.
         // They stand inside a chunk with id 0x84 and level 1, after the container's own id 5.
         c.SetInt32(10, 7);
         hf.WriteContainer(c);
       },
       {1, 0, 0, 0, 0x84, 0, 0, 0, 1, 0x0F, 0, 0, 0, 5, 0x0F, 0, 0, 0, 0x0A, 0x0F, 0, 0, 0, 0x0F, 0x0F, 0, 0, 0, 7,
        2}},
  };
  for (const Case& c : cases) EXPECT_EQ(Body(WriteStream(0, c.write)), c.bytes) << c.what;
}

TEST(StreamValueTest, EveryValueReadsBack) {
  Matrix m;
  // All parts of the matrix are numbers that a 32-bit float holds exactly, so the narrow copy can
  // be compared for equality after widening.
  m.off = {1, 2, 3};
  m.v2 = {0, 0.5, 0};
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    hf.WriteChar(-3);
    hf.WriteUChar(200);
    hf.WriteInt16(-300);
    // 60000 does not fit a signed 16-bit number, nor 4000000000 a signed 32-bit one. A reader that
    // mixed up signed and unsigned forms would return negative values.
    hf.WriteUInt16(60000);
    hf.WriteInt32(-70000);
    hf.WriteUInt32(4000000000u);
    hf.WriteInt64(-5000000000LL);
    hf.WriteFloat(0.25);
    hf.WriteFloat64(-1.5);
    hf.WriteFloat32(0.75f);
    hf.WriteBool(true);
    hf.WriteTime(BaseTime(3, 4));
    hf.WriteVector(Vector(1, -2, 3));
    hf.WriteVector64(Vector(4, 5, 6));
    hf.WriteVector32(Vector32{7, 8, 9});
    hf.WriteMatrix(m);
    hf.WriteMatrix64(m);
    hf.WriteMatrix32(ToMatrix32(m));
    hf.WriteMemory("xyz", 3);
    hf.WriteFilename(FilePath("C:\\a\\b.zmd"));
  });
  ReadStream in(s);
  ASSERT_TRUE(in.opened);
  HyperFile& hf = in.hf;
  int8_t c;
  uint8_t uc;
  int16_t i16;
  uint16_t u16;
  int32_t i32;
  uint32_t u32;
  int64_t i64;
  double d, d64;
  float f32;
  bool b;
  BaseTime t;
  Vector v, v64;
  Vector32 v32;
  Matrix mm, m64;
  Matrix32 m32;
  void* mem = nullptr;
  int64_t memSize = 0;
  FilePath path;
  // The reads must follow the order of the writes. The chain stops at the first failure, and
  // ASSERT then ends the test before variables that were not filled are looked at.
  ASSERT_TRUE(hf.ReadChar(&c) && hf.ReadUChar(&uc) && hf.ReadInt16(&i16) && hf.ReadUInt16(&u16) &&
              hf.ReadInt32(&i32) && hf.ReadUInt32(&u32) && hf.ReadInt64(&i64) && hf.ReadFloat(&d) &&
              hf.ReadFloat64(&d64) && hf.ReadFloat32(&f32) && hf.ReadBool(&b) && hf.ReadTime(&t) &&
              hf.ReadVector(&v) && hf.ReadVector64(&v64) && hf.ReadVector32(&v32) && hf.ReadMatrix(&mm) &&
              hf.ReadMatrix64(&m64) && hf.ReadMatrix32(&m32) && hf.ReadMemory(&mem, &memSize) &&
              hf.ReadFilename(&path));
  EXPECT_EQ(c, -3);
  EXPECT_EQ(uc, 200);
  EXPECT_EQ(i16, -300);
  EXPECT_EQ(u16, 60000);
  EXPECT_EQ(i32, -70000);
  EXPECT_EQ(u32, 4000000000u);
  EXPECT_EQ(i64, -5000000000LL);
  EXPECT_EQ(d, 0.25);
  EXPECT_EQ(d64, -1.5);
  EXPECT_EQ(f32, 0.75f);
  EXPECT_TRUE(b);
  EXPECT_EQ(t, BaseTime(3, 4));
  EXPECT_EQ(v, Vector(1, -2, 3));
  EXPECT_EQ(v64, Vector(4, 5, 6));
  EXPECT_EQ(v32.z, 9.0f);
  EXPECT_EQ(mm, m);
  EXPECT_EQ(m64, m);
  EXPECT_EQ(ToMatrix64(m32), m);
  ASSERT_EQ(memSize, 3);
  EXPECT_EQ(std::memcmp(mem, "xyz", 3), 0);
  // The block read by ReadMemory belongs to the caller and is released with FreeMem.
  FreeMem(mem);
  EXPECT_TRUE(path == FilePath("C:\\a\\b.zmd"));
  EXPECT_EQ(hf.GetError(), 0);
}

TEST(StreamValueTest, WrongTagIsAFormatErrorAndStays) {
  Bytes s = WriteStream(0, [](HyperFile& hf) {
    hf.WriteFloat(1.0);
    hf.WriteInt32(5);
  });
  ReadStream in(s);
  int32_t v = 0;
  EXPECT_FALSE(in.hf.ReadInt32(&v));
  EXPECT_EQ(in.hf.GetError(), kHyperErrFormat);
  // The header takes 13 bytes and the tag one more, so the 8 bytes of the float have not been
  // touched.
  EXPECT_EQ(in.hf.GetPosition(), 14);  // only the tag was consumed
  double f = 0;
  // The error is kept by the stream. Without that, this read would carry on from a position inside
  // the value and could return nonsense.
  EXPECT_FALSE(in.hf.ReadFloat(&f));  // every later read fails
}

TEST(StreamValueTest, EmptyStringAndMemoryRead) {
  Bytes s = WriteStream(0, [](HyperFile& hf) {
    hf.WriteString(String());
    hf.WriteMemory(nullptr, 0);
  });
  ReadStream in(s);
  // All three outputs start with something other than the empty result, so a read that left them
  // alone would be noticed.
  String str("x");
  void* mem = reinterpret_cast<void*>(1);
  int64_t n = 9;
  EXPECT_TRUE(in.hf.ReadString(&str));
  EXPECT_EQ(str.GetLength(), 0);
  EXPECT_TRUE(in.hf.ReadMemory(&mem, &n));
  // An empty block is answered with a null pointer, so there is nothing to free.
  EXPECT_EQ(mem, nullptr);
  EXPECT_EQ(n, 0);
}

TEST(StreamArrayTest, CountsAndTypesMustMatch) {
  const int32_t ints[3] = {1, 2, 3};
  Bytes s = WriteStream(0, [&](HyperFile& hf) { hf.WriteArray(ints, kArrayInt32, 4, 3); });
  int32_t out[4] = {};
  {
    // Each attempt opens the stream anew, because an error stays with its stream and would make
    // the next read fail too.
    ReadStream in(s);
    // Four elements are asked for where three are stored. `out` has room for four, so the call
    // stays within its memory whatever it does.
    EXPECT_FALSE(in.hf.ReadArray(out, kArrayInt32, 4, 4));
    EXPECT_EQ(in.hf.GetError(), kHyperErrFormat);
  }
  {
    ReadStream in(s);
    double dout[3];
    // Count and layout are plausible, but stored int32 values are not turned into doubles.
    EXPECT_FALSE(in.hf.ReadArray(dout, kArrayFloat64, 8, 3));
    EXPECT_EQ(in.hf.GetError(), kHyperErrFormat);
  }
  {
    ReadStream in(s);
    EXPECT_TRUE(in.hf.ReadArray(out, kArrayInt32, 4, 3));
    EXPECT_EQ(out[2], 3);
  }
}

TEST(StreamArrayTest, CountedIntegerArraysReadBackIntoNewBlocks) {
  // The largest values of both widths are included, to show that no bit is lost or taken for a
  // sign.
  const uint32_t wide[3] = {0, 7, 0xFFFFFFFFu};
  const uint16_t narrow[2] = {1, 0xFFFF};
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    EXPECT_TRUE(hf.WriteUInt32Array(wide, 3));
    EXPECT_TRUE(hf.WriteUInt16Array(narrow, 2));
    EXPECT_TRUE(hf.WriteUInt32Array(nullptr, 0));
    EXPECT_TRUE(hf.WriteUInt16Array(nullptr, 0));
  });
  // The count goes first as a tagged int32; no array value follows a count of 0.
  const Bytes body = Body(s);
  ASSERT_GE(body.size(), 5u);
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 6), (Bytes{kTagInt32, 0, 0, 0, 3, kTagArray}));
  // The last ten bytes are the two empty arrays, five bytes each: a tag and a count of 0.
  EXPECT_EQ(Bytes(body.end() - 10, body.end()), (Bytes{kTagInt32, 0, 0, 0, 0, kTagInt32, 0, 0, 0, 0}));

  ReadStream in(s);
  uint32_t* w = nullptr;
  uint16_t* n = nullptr;
  int32_t count = -1;
  ASSERT_TRUE(in.hf.ReadUInt32Array(&w, &count));
  ASSERT_EQ(count, 3);
  EXPECT_EQ(w[1], 7u);
  EXPECT_EQ(w[2], 0xFFFFFFFFu);
  FreeMem(w);
  int16_t* signedUnits = nullptr;
  // This reader takes the form that WriteUInt16Array wrote, but gives signed units. 0xFFFF arrives
  // as -1, so it is cast back before comparing.
  ASSERT_TRUE(in.hf.ReadInt16Values(&signedUnits, &count));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(uint16_t(signedUnits[1]), 0xFFFF);
  FreeMem(signedUnits);
  // w still holds the address that was just freed. Reading an empty array must set it to null, so
  // that a later FreeMem does not release the block twice.
  EXPECT_TRUE(in.hf.ReadUInt32Array(&w, &count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(w, nullptr);
  // The legacy 16-bit reader takes its own tag only, not a count.
  EXPECT_FALSE(in.hf.ReadUInt16Array(&n, &count));
  // What comes next in the stream is the int32 count of the fourth array, and its tag is not the
  // one this reader takes.
  EXPECT_EQ(in.hf.GetError(), kHyperErrFormat);
  EXPECT_EQ(n, nullptr);
  // The old form stores a length in bytes after its tag: 4 bytes are two units, 0x0001 and 0xFFFF.
  const Bytes old = Concat(Header0(), Bytes{kTagUInt16Array, 0, 0, 0, 4, 0, 1, 0xFF, 0xFF});
  ReadStream legacy(old);
  ASSERT_TRUE(legacy.hf.ReadUInt16Array(&n, &count));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(n[0], 1);
  EXPECT_EQ(n[1], 0xFFFF);
  FreeMem(n);
}

TEST(StreamArrayTest, CountedArraysRefuseCountsTheirDataDoesNotHold) {
  const uint32_t wide[2] = {1, 2};
  Bytes s = WriteStream(0, [&](HyperFile& hf) { hf.WriteUInt32Array(wide, 2); });
  // A count that no longer matches its array, and one beyond the stream.
  for (int32_t count : {3, 1, -1, 0x40000000}) {
    Bytes bad = s;
    // The count starts after 13 header bytes and its tag, highest byte first: for 3 the four bytes
    // become 0, 0, 0, 3. Going through uint32_t makes -1 four bytes of 0xFF.
    for (int i = 0; i < 4; ++i) bad[13 + 1 + i] = uint8_t(uint32_t(count) >> (24 - 8 * i));
    ReadStream in(bad);
    uint32_t* w = nullptr;
    int32_t n = 0;
    // 0x40000000 elements of 4 bytes make 2^32 bytes, which is 0 in 32-bit arithmetic, so that
    // count also catches a size worked out too narrowly.
    EXPECT_FALSE(in.hf.ReadUInt32Array(&w, &n)) << count;
    // After a failure the caller must not be left with a pointer to free.
    EXPECT_EQ(w, nullptr) << count;
    EXPECT_NE(in.hf.GetError(), 0) << count;
  }
}

TEST(StreamArrayTest, DoublesReadIntoSinglesAndStrides) {
  struct Point {
    double x, y, z;
  } pts[2] = {{1, 2, 3}, {4, 5, 6}};
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    // Starting at the first y and stepping by a whole Point picks the y values alone, 2 and 5, and
    // passes over x and z.
    hf.WriteArray(&pts[0].y, kArrayNativeFloat, sizeof(Point), 2);
  });
  // Byte 5 is the element type, after the tag and the 4-byte length.
  EXPECT_EQ(Body(s)[5], kArrayFloat64);  // the native float is stored as a double
  ReadStream in(s);
  float singles[2];
  // The target type differs from the stored one, and the reader narrows the doubles as it goes.
  ASSERT_TRUE(in.hf.ReadArray(singles, kArrayFloat32, 4, 2));
  EXPECT_EQ(singles[0], 2.0f);
  EXPECT_EQ(singles[1], 5.0f);
}

TEST(StreamChunkTest, SkipChunkLandsAfterTheOuterEnd) {
  Bytes s = WriteStream(0, [](HyperFile& hf) {
    hf.WriteChunkStart(100, 0);
    // The inner chunk has an end tag of its own, so a skip that stopped at the first end would
    // land in the middle of the outer chunk.
    hf.WriteChunkStart(200, 1);
    hf.WriteInt32(1);
    hf.WriteChunkEnd();
    hf.WriteString(String("inside"));
    // The bytes 1 and 2 are also the tags for the start and end of a chunk. A skip that searched
    // for tags instead of stepping over data by its length would be misled by them.
    const int16_t a[2] = {1, 2};
    hf.WriteArray(a, kArrayInt16, 2, 2);
    hf.WriteMemory("abc", 3);
    hf.WriteChunkEnd();
    hf.WriteInt32(42);
  });
  ReadStream in(s);
  uint8_t tag = 0;
  int32_t id, level;
  ASSERT_TRUE(in.hf.ReadChunkStart(&tag));
  ASSERT_TRUE(in.hf.ReadChunkIds(&id, &level));
  EXPECT_EQ(id, 100);
  // SkipChunk starts from inside the chunk, with the start tag, id and level already read.
  ASSERT_TRUE(in.hf.SkipChunk());
  int32_t after = 0;
  EXPECT_TRUE(in.hf.ReadInt32(&after));
  EXPECT_EQ(after, 42);
}

// A stream of `header`, one chunk holding `value`, then the int32 5: skips
// the chunk and answers the int32 read after it (-1 when anything fails).
int32_t ValueAfterSkippingAChunkHolding(const Bytes& header, const Bytes& value) {
  // The chunk has id 9 and level 0. After the value come its end tag, 2, and then the int32 with
  // its tag, 0x0F. Reading 5 means that the skip stopped at exactly the right byte.
  const Bytes s = Concat(header, Concat(Bytes{1, 0, 0, 0, 9, 0, 0, 0, 0}, Concat(value, Bytes{2, 0x0F, 0, 0, 0, 5})));
  ReadStream in(s);
  uint8_t tag = 0;
  int32_t id = 0, level = 0, after = -1;
  // The calls run in order and stop at the first failure, so SkipChunk is not tried on a chunk
  // that did not open.
  if (!in.opened || !in.hf.ReadChunkStart(&tag) || !in.hf.ReadChunkIds(&id, &level) || !in.hf.SkipChunk() ||
      !in.hf.ReadInt32(&after))
    return -1;
  return after;
}

// A legacy quad array carries a form word after its byte count; skipping
// it passes over both.
TEST(StreamChunkTest, SkippingALegacyQuadArray) {
  // The count of 16 covers the data and not the form word. A skip that missed the word would stop
  // 4 bytes short and take data for tags.
  Bytes quad = {0x86, 0, 0, 0, 16, 0, 0, 0, 0};
  quad.insert(quad.end(), 16, 0);
  EXPECT_EQ(ValueAfterSkippingAChunkHolding(Header0(), quad), 5);
}

// In double-precision files of version 11924 or lower a legacy array of n
// bytes stands for n / 44 records of 84 bytes.
TEST(StreamChunkTest, SkippingALegacyArrayOfAnOldFile) {
  // The stored length is 44, giving 44 / 44 = 1 record, so 84 bytes follow. Trusting the number as
  // it stands would leave 40 of them unread.
  Bytes legacy = {0x88, 0, 0, 0, 44};
  legacy.insert(legacy.end(), 84, 0);
  // This header has no version field and reports 6000, which is below 11924, and its letter Y
  // means double precision.
  const Bytes header = {'Y', 'Z', 'M', 'D', 0, 0, 0, 0};
  EXPECT_EQ(ValueAfterSkippingAChunkHolding(header, legacy), 5);
}

TEST(StreamChunkTest, RestOfChunkIsKeptByteForByte) {
  Bytes inner = Body(WriteStream(0, [](HyperFile& hf) {
    hf.WriteInt32(7);
    hf.WriteChunkStart(3, 0);
    hf.WriteString(String("raw"));
    hf.WriteChunkEnd();
    // This second end has no start in this stream. It closes chunk 1, which is opened below just
    // before these bytes are written raw.
    hf.WriteChunkEnd();
  }));
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    hf.WriteChunkStart(1, 0);
    hf.WriteRawBytes(inner.data(), int64_t(inner.size()), true);
  });
  for (bool excludeEnd : {false, true}) {
    ReadStream in(s);
    uint8_t tag;
    int32_t id, level;
    in.hf.ReadChunkStart(&tag);
    in.hf.ReadChunkIds(&id, &level);
    void* raw = nullptr;
    int64_t n = 0;
    ASSERT_TRUE(in.hf.ReadRestOfChunk(&raw, &n, excludeEnd));
    // The end tag is one byte long and is the last of the stored bytes. It is part of the answer
    // unless the caller leaves it out.
    ASSERT_EQ(n, int64_t(inner.size()) - (excludeEnd ? 1 : 0));
    EXPECT_EQ(std::memcmp(raw, inner.data(), size_t(n)), 0);
    // The stream stands behind the end tag either way; excludeEnd affects the returned bytes and
    // not how far is read.
    EXPECT_EQ(in.hf.GetPosition(), int64_t(s.size()));
    FreeMem(raw);
  }
}

TEST(StreamContainerTest, RawPointersAreNotWritten) {
  BaseContainer c(1);
  c.SetInt32(1, 1);
  // An address has no meaning in another run, so this entry is left out while its neighbours on
  // both sides are kept.
  c.SetPointer(2, &c);
  c.SetString(3, String("s"));
  Bytes s = WriteStream(0, [&](HyperFile& hf) { hf.WriteContainer(c); });
  ReadStream in(s);
  BaseContainer back;
  ASSERT_TRUE(in.hf.ReadContainer(&back, true));
  // Three entries went in and two come back, with nothing in place of the pointer.
  EXPECT_EQ(back.GetEntryCount(), 2);
  EXPECT_EQ(back.FindIndex(2), -1);
}

TEST(StreamContainerTest, ReadingWithoutClearingReplacesInPlace) {
  BaseContainer stored(1);
  stored.SetInt32(1, 1);
  stored.SetInt32(2, 2);
  stored.SetInt32(3, 3);
  BaseContainer update(7);
  update.SetString(2, String("two"));
  update.SetInt32(4, 4);
  Bytes s = WriteStream(0, [&](HyperFile& hf) { hf.WriteContainer(update); });
  ReadStream in(s);
  // With false the existing entries stay and the stored ones are merged into them. The container's
  // own id is taken from the stream.
  ASSERT_TRUE(in.hf.ReadContainer(&stored, false));
  EXPECT_EQ(stored.GetId(), 7);
  // Entry 2 keeps its position although its type changes from int32 to string. Id 4 is new and
  // goes to the end, at index 3.
  EXPECT_EQ(stored.GetIndexId(1), 2);
  EXPECT_EQ(stored.GetString(2), String("two"));
  EXPECT_EQ(stored.GetIndexId(3), 4);
  EXPECT_EQ(stored.GetInt32(1), 1);
}

TEST(StreamContainerTest, LevelZeroAndLegacyForms) {
  Bytes levelZero = Concat(Header0(), Bytes{1, 0, 0, 0, 0x84, 0, 0, 0, 0});
  {
    ReadStream in(levelZero);
    BaseContainer c(9);
    // The container starts with an entry, so the count of 0 below proves that it was cleared.
    c.SetInt32(1, 1);
    EXPECT_TRUE(in.hf.ReadContainer(&c, true));
    EXPECT_EQ(c.GetEntryCount(), 0);
  }
  // The legacy form: tag 132, an unused int32, the id, entries with a kind
  // byte, and kind 3 under id -1 at the end.
  Bytes legacy = Concat(Header0(), Bytes{0x84, 0, 0, 0, 0, 0x0F, 0, 0, 0, 8,          // id 8
                                         0, 0, 0, 5, 0x0F, 0x0F, 0, 0, 0, 0x2A,       // 5: 42
                                         0, 0, 0, 6, 0x82, 0x82, 0, 0, 0, 2, 0, 0x41,  // 6: "A"
                                         0xFF, 0xFF, 0xFF, 0xFF, 3});
  ReadStream in(legacy);
  BaseContainer c;
  ASSERT_TRUE(in.hf.ReadContainer(&c, true));
  EXPECT_EQ(c.GetId(), 8);
  EXPECT_EQ(c.GetInt32(5), 42);
  EXPECT_EQ(c.GetString(6), String("A"));
}

TEST(StreamContainerTest, EntriesEndingInAnotherTagFail) {
  // After the container's id the reader may meet the int32 tag of another entry or the end of the
  // chunk. The tag 0x13 is neither.
  Bytes s = Concat(Header0(), Bytes{1, 0, 0, 0, 0x84, 0, 0, 0, 1, 0x0F, 0, 0, 0, 1, 0x13});
  ReadStream in(s);
  BaseContainer c;
  EXPECT_FALSE(in.hf.ReadContainer(&c, true));
}

// A stream that stops between two entries or inside an entry id: the
// entries read so far are kept, the read succeeds and the error stands.
TEST(StreamContainerTest, AStreamEndingBetweenEntriesKeepsThemAndItsError) {
  // Both containers begin with the same entry, so their streams agree up to the last byte of
  // `one`, where `two` goes on with its second entry.
  BaseContainer one(3), two(3);
  one.SetInt32(5, 42);
  two.SetInt32(5, 42);
  two.SetInt32(6, 7);
  const Bytes a = WriteStream(0, [&](HyperFile& hf) { hf.WriteContainer(one); });
  // The second entry of this stream begins at a.size() - 1, where the other has its end tag. A cut
  // at a.size() + 2 thus keeps 3 bytes of that entry: the tag and half of the id.
  const Bytes b = WriteStream(0, [&](HyperFile& hf) { hf.WriteContainer(two); });
  // Cut before the closing tag, and inside the next entry's id.
  for (const Bytes& cut : {Bytes(a.begin(), a.end() - 1), Bytes(b.begin(), b.begin() + long(a.size()) + 2)}) {
    ReadStream in(cut);
    BaseContainer c;
    EXPECT_TRUE(in.hf.ReadContainer(&c, true)) << cut.size();
    // Success by itself does not mean that all was read. Callers have to look at the error as
    // well.
    EXPECT_NE(in.hf.GetError(), 0) << cut.size();
    EXPECT_EQ(c.GetInt32(5), 42) << cut.size();
  }
  // Cut inside the second entry's value: that entry is made all the same.
  const Bytes inValue(b.begin(), b.begin() + long(a.size()) - 1 + 5 + 5 + 2);
  ReadStream in(inValue);
  BaseContainer c;
  EXPECT_TRUE(in.hf.ReadContainer(&c, true));
  EXPECT_NE(in.hf.GetError(), 0);
  ASSERT_EQ(c.GetEntryCount(), 2);
  EXPECT_EQ(c.GetIndexId(1), 6);
}

// A large byte block carries an int64 length; a skip passes over all of it.
TEST(StreamChunkTest, SkippingALargeByteBlock) {
  Bytes block = {139, 0, 0, 0, 0, 0, 0, 0, 6};
  // The filling has the value of the int32 tag, so a skip that ended early would find what looks
  // like a number and return a wrong one.
  block.insert(block.end(), 6, 0x0F);
  EXPECT_EQ(ValueAfterSkippingAChunkHolding(Header0(), block), 5);
}

// Lengths that promise more than the stream holds fail before anything is
// allocated for them.
TEST(StreamCorruptionTest, LengthsBeyondTheDataAreReadErrors) {
  // Each body starts a value whose data is not there, and `read` calls the matching reader. The
  // outputs are local because just the failure matters.
  struct Case {
    const char* what;
    Bytes body;
    std::function<bool(HyperFile&)> read;
  } cases[] = {
      {"memory", {0x80, 0x7F, 0xFF, 0xFF, 0xFF, 1, 2},
       [](HyperFile& hf) {
         void* m = nullptr;
         int64_t n;
         return hf.ReadMemory(&m, &n);
       }},
      {"large memory", {0x8B, 0x7F, 0, 0, 0, 0, 0, 0, 0},
       [](HyperFile& hf) {
         void* m = nullptr;
         int64_t n;
         return hf.ReadMemory(&m, &n);
       }},
      {"string", {0x82, 0x7F, 0xFF, 0xFF, 0xFE, 0, 0x41},
       [](HyperFile& hf) {
         String s;
         return hf.ReadString(&s);
       }},
      {"array", {0x8C, 0x00, 0, 0, 0, 3, 0x10, 0, 0, 0, 0, 0, 0, 0},
       [](HyperFile& hf) {
         return hf.ReadArray(nullptr, kArrayInt32, 4, 0x04000000);  // matching count, no data
       }},
      {"legacy vectors", {0x85, 0x7F, 0, 0, 0},
       [](HyperFile& hf) {
         Vector* v = nullptr;
         int32_t n;
         return hf.ReadVectorArray(&v, &n);
       }},
      {"skipped block", {0x01, 0, 0, 0, 1, 0, 0, 0, 0, 0x80, 0x7F, 0, 0, 0, 0x02},
       [](HyperFile& hf) {
         // The length here belongs to a block inside the chunk, so SkipChunk has to check it too,
         // although it keeps none of the data.
         uint8_t tag;
         int32_t id, level;
         return hf.ReadChunkStart(&tag) && hf.ReadChunkIds(&id, &level) && hf.SkipChunk();
       }},
  };
  for (const Case& c : cases) {
    Bytes s = Concat(Header0(), c.body);
    ReadStream in(s);
    ASSERT_TRUE(in.opened) << c.what;
    EXPECT_FALSE(c.read(in.hf)) << c.what;
    // The reason must be recorded as well, since code further up may look at nothing but the
    // stream's error.
    EXPECT_NE(in.hf.GetError(), 0) << c.what;
  }
}

// Counts read from a stream are checked against the bytes left; a count
// whose byte size overflows 64 bits must be refused, not wrap and pass.
TEST(StreamCorruptionTest, CountsAreBoundedByWhatIsLeft) {
  Bytes s = Concat(Header0(), Bytes(48, 0));
  ReadStream in(s);
  ASSERT_TRUE(in.opened);
  // The limits are worked out from this number, so the cases stay right on both sides of the
  // border. With 48 bytes left, 2 elements of 24 fit and 3 do not.
  const int64_t left = in.hf.GetRemaining();
  ASSERT_GE(left, 48);
  struct Case {
    int64_t count, bytes;
    bool fits;
  } cases[] = {
      {0, 24, true},
      {left / 24, 24, true},
      {left / 24 + 1, 24, false},
      {left, 1, true},
      {left + 1, 1, false},
      {-1, 4, false},
      {1080863910821560320, 24, false},
      {INT64_MAX, 2, false},
      {INT64_MAX / 3 + 1, 3, false},
  };
  // Taken as a signed 64-bit product, INT64_MAX * 2 would wrap to -2, which is below any number of
  // bytes left. The check must refuse it before such a product is trusted.
  for (const Case& c : cases) EXPECT_EQ(in.hf.CountFits(c.count, c.bytes), c.fits) << c.count << " x " << c.bytes;
}

TEST(StreamCorruptionTest, AnOddStringLengthReadsWholeUnitsAndTheNextValue) {
  // Three bytes are one unit and a byte left over; the value after them
  // still reads.
  for (const uint8_t tag : {kTagString, kTagFilename}) {
    // The length of 3 covers the unit 0x0041 and one more byte. That byte has to be consumed too,
    // or it would be taken for the tag of the next value.
    Bytes s = Concat(Header0(), Bytes{tag, 0, 0, 0, 3, 0, 0x41, 0, kTagInt32, 0, 0, 0, 9});
    ReadStream in(s);
    String str;
    FilePath f;
    EXPECT_TRUE(tag == kTagString ? in.hf.ReadString(&str) : in.hf.ReadFilename(&f));
    // From here on both forms are checked as the same String.
    if (tag == kTagFilename) str = f.GetText();
    EXPECT_EQ(str.GetLength(), 1);
    EXPECT_EQ(str.GetAt(0), u'A');
    int32_t next = 0;
    EXPECT_TRUE(in.hf.ReadInt32(&next));
    EXPECT_EQ(next, 9);
  }
}

TEST(StreamCorruptionTest, DeepNestingIsRefused) {
  // A container inside a container, a thousand levels deep.
  Bytes body;
  for (int i = 0; i < 1000; ++i) {
    // One level is 24 bytes: the start of a container chunk, its id 0, then an entry with id 1
    // whose type is again a container. The next level supplies that entry's value, and no chunk is
    // ever closed.
    Bytes level = {1, 0, 0, 0, 0x84, 0, 0, 0, 1, 0x0F, 0, 0, 0, 0, 0x0F, 0, 0, 0, 1, 0x0F, 0, 0, 0, 0x84};
    body.insert(body.end(), level.begin(), level.end());
  }
  Bytes s = Concat(Header0(), body);
  ReadStream in(s);
  BaseContainer c;
  // Either a false answer or a recorded error counts as refusal, because reading a container can
  // answer true and still leave an error behind.
  EXPECT_FALSE(in.hf.ReadContainer(&c, true) && in.hf.GetError() == 0);
  EXPECT_NE(in.hf.GetError(), 0);
}

TEST(StreamCorruptionTest, TruncatedStreamsFailAtEveryCut) {
  BaseContainer c(3);
  c.SetString(1, String("text"));
  c.SetVector(2, Vector(1, 2, 3));
  BaseContainer sub(4);
  sub.SetFloat(1, 0.5);
  // A container inside the container lets some cuts fall into a nested chunk as well.
  c.SetContainer(3, sub);
  Bytes full = WriteStream(0, [&](HyperFile& hf) { hf.WriteContainer(c); });
  // The cuts start right behind the 13 header bytes, so opening works in each round and the
  // failure belongs to the container.
  for (size_t cut = 13; cut < full.size(); ++cut) {
    Bytes part(full.begin(), full.begin() + long(cut));
    ReadStream in(part);
    ASSERT_TRUE(in.opened);
    BaseContainer back;
    bool ok = in.hf.ReadContainer(&back, true);
    // Some cuts fall between entries, where the read answers true but leaves its error. A silent
    // success is what must not happen.
    EXPECT_TRUE(!ok || in.hf.GetError() != 0) << cut;
  }
  ReadStream in(full);
  BaseContainer back;
  // The uncut stream reads without trouble, which shows that the failures above come from the
  // cuts.
  ASSERT_TRUE(in.hf.ReadContainer(&back, true));
  EXPECT_TRUE(back == c);
}

TEST(StreamProgressTest, CallbacksReportPositions) {
  struct Seen {
    int reads = 0;
    int writes = 0;
  } seen;
  MemoryFile memory;
  FilePath path;
  path.AttachWriteMemory(&memory);
  HyperFile out;
  ASSERT_TRUE(out.Open(0, path, kFileWrite));
  // A lambda without captures is used, so the counter is reached through the user pointer that is
  // handed back with each call.
  out.SetWriteProgress([](int64_t, void* u) { ++static_cast<Seen*>(u)->writes; }, &seen);
  // Each number takes 5 bytes with its tag, which makes 500,000 bytes after the header.
  for (int i = 0; i < 100000; ++i) out.WriteInt32(i);
  // The stream is closed before the memory is joined, so that everything written has reached it.
  out.Close();
  EXPECT_EQ(seen.writes, 2);
  const uint8_t* d;
  int64_t n;
  ASSERT_TRUE(memory.JoinBlocks(&d, &n));
  FilePath rpath;
  // The path reads from the joined bytes of `memory`, which stays alive until the end of the test.
  rpath.AttachReadMemory(d, n);
  HyperFile in;
  ASSERT_TRUE(in.Open(0, rpath, kFileRead));
  in.SetReadProgress([](int32_t, void* u) { ++static_cast<Seen*>(u)->reads; }, &seen);
  int32_t v;
  // The loop ends with the first failed read, at the end of the data.
  while (in.ReadInt32(&v)) {
  }
  EXPECT_GE(seen.reads, 99);
}

}  // namespace
