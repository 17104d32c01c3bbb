// The stored data objects: stream bytes, record lookup and storage rules,
// the version rule, bounded reading of short or corrupt records, and the
// writer's bound.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DataObject.h"
#include "ydfc/math/YDBox3D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ShelvingFixture.h"

using namespace Shelving;

namespace {

// Checks how named data objects turn into bytes and how those bytes live as records attached to a
// host object. One test class writes a field of every primitive kind, another wraps a single write
// call, and both go through the same two passes: a sizer counts the stream, then a writer fills a
// buffer of that length. Tests on bare streams feed a reader directly; tests on records save to a
// fresh owner and then look the record up by tag and name. A new record goes to the head of its
// owner's list, so the order of attaching decides which of several equal names is found. The tag
// below marks most of the records made here, so that records of other tags on the same owner can
// be told apart.
constexpr uint32_t kProbeTag = FourCC("RJTS");

// One field of every primitive, in a fixed order.
class Probe : public YDNamedDataObject {
 public:
  // The name is both the search key for lookups and part of the stream, so changing it changes the
  // stream's length as well as which record is found.
  explicit Probe(const TXString& name = TXString()) : YDNamedDataObject(name, kProbeTag) {}
  // The order here is the format: nothing in the stream marks where a field begins. ReadFields
  // must take the fields in this same order and width, and the byte offsets used by the truncation
  // tests shift if a field is added, moved or resized.
  void WriteFields(YDDataObjectStreamer& s) override {
    s.WriteDouble(d);
    s.WriteInt16(i16);
    s.WriteInt32(i32);
    s.WriteInt64(i64);
    s.WriteSize(size);
    s.WriteString(mac, kStreamMacRoman);
    s.WriteString(utf8, kStreamUTF8);
    s.WriteReal(real);
    s.WriteBool(flag);
    s.WriteByte(byte);
    s.WriteUInt16(u16);
    WriteStringArray(s, list, kStreamUTF8);
  }
  // Carries on through all fields without checking after each one. After a failed read the
  // remaining calls leave their targets as they were, so a short stream yields the leading fields
  // and the old values for the rest.
  void ReadFields(YDDataObjectReader& r) override {
    r.ReadDouble(d);
    r.ReadInt16(i16);
    r.ReadInt32(i32);
    r.ReadInt64(i64);
    r.ReadSize(size);
    r.ReadString(mac, kStreamMacRoman);
    r.ReadString(utf8, kStreamUTF8);
    r.ReadReal(real);
    r.ReadBool(flag);
    r.ReadByte(byte);
    // The unsigned field is read through the signed 16-bit call, which takes the same two bytes.
    // The copy depends on Failed() because raw starts at 0: copying it after a failed read would
    // wipe the value u16 already had.
    int16_t raw = 0;
    r.ReadInt16(raw);
    if (!r.Failed()) u16 = uint16_t(raw);
    ReadStringArray(r, list, kStreamUTF8);
    // Records the version the reader reports while fields are being read, which is where a class
    // would branch on an older layout.
    versionSeen = r.GetVersion();
  }
  // Goes into the first four bytes of the stream. It has to be above zero, since a stored value of
  // zero or less is taken for the start of a stream without a version.
  int GetVersion() const override { return version; }

  // The defaults are picked to expose mistakes: negative numbers for sign handling, eight
  // different bytes in i64 for byte order, and 0x8001 for the top and bottom bits of a 16-bit
  // value.
  double d = 0.5;
  int16_t i16 = -2;
  int32_t i32 = 7;
  uint64_t i64 = 0x0102030405060708ull;
  uint64_t size = 42;
  // Four characters that take five bytes in UTF-8 but four in Mac Roman, so a length counted in
  // the wrong encoding shifts every field after it.
  TXString mac = "caf\xc3\xa9";  // UTF-8 source text
  // The euro sign takes three bytes in UTF-8, so this text of three characters is stored as a
  // length of 5 and five bytes.
  TXString utf8 = "\xe2\x82\xac 5";
  double real = -1.25;
  uint8_t flag = 1;
  uint8_t byte = 0xAB;
  uint16_t u16 = 0x8001;
  TXStringArray list{TXString("a"), TXString("bc")};
  int version = 3;
  // Starts at -1, which no stored version gives, so a test can tell that ReadFields has run.
  int versionSeen = -1;
};

// A data object whose fields are one primitive call, to see its bytes.
class OneField : public YDNamedDataObject {
 public:
  // Passes no name, so the stream begins with a fixed eight bytes: the version and a zero name
  // length. FieldBytes relies on that to cut them off.
  explicit OneField(std::function<void(YDDataObjectStreamer&)> write)
      : YDNamedDataObject(kProbeTag), fWrite(std::move(write)) {}
  void WriteFields(YDDataObjectStreamer& s) override { fWrite(s); }
  void ReadFields(YDDataObjectReader&) override {}

 private:
  std::function<void(YDDataObjectStreamer&)> fWrite;
};

// Runs Write twice over the same object, first to count and then to fill. The writer has no bound
// of its own, so the buffer must come from the sizer, and the object must not change between the
// passes. The final check catches a primitive whose counted size differs from what it writes.
std::vector<uint8_t> Written(YDNamedDataObject& object) {
  YDDataObjectSizer sizer;
  object.Write(sizer);
  std::vector<uint8_t> out(sizer.GetSize());
  YDDataObjectWriter writer(out.data());
  object.Write(writer);
  EXPECT_EQ(writer.Position(), out.data() + out.size());
  return out;
}

// Gives only the bytes of the wrapped call. The tests can then compare exact field bytes, or hand
// them to a reader that starts straight at the field without going through Read.
std::vector<uint8_t> FieldBytes(std::function<void(YDDataObjectStreamer&)> write) {
  OneField object(write);
  std::vector<uint8_t> all = Written(object);
  // version (4) and empty name (4) lead every stream
  return std::vector<uint8_t>(all.begin() + 8, all.end());
}

}  // namespace

// Pins the stored form byte by byte, most significant byte first: 258 written as a size ends in 1,
// 2. Values too wide for their field are cut, not refused: 0x12345 as an int16 leaves 0x2345, and
// a count of 0x100000002 leaves 2. String lengths count encoded bytes, not characters.
TEST_F(ShelvingTest, PrimitivesWriteBigEndianBytes) {
  struct Case {
    const char* what;
    std::function<void(YDDataObjectStreamer&)> write;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"double 1.0", [](auto& s) { s.WriteDouble(1.0); }, Bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0})},
      {"real -2.0", [](auto& s) { s.WriteReal(-2.0); }, Bytes({0xC0, 0, 0, 0, 0, 0, 0, 0})},
      {"int32 1", [](auto& s) { s.WriteInt32(1); }, Bytes({0, 0, 0, 1})},
      {"int32 -2", [](auto& s) { s.WriteInt32(-2); }, Bytes({0xFF, 0xFF, 0xFF, 0xFE})},
      {"int16 1", [](auto& s) { s.WriteInt16(1); }, Bytes({0, 1})},
      {"int16 keeps the low 16 bits", [](auto& s) { s.WriteInt16(0x12345); }, Bytes({0x23, 0x45})},
      {"uint16 0x8001", [](auto& s) { s.WriteUInt16(0x8001); }, Bytes({0x80, 0x01})},
      {"int64", [](auto& s) { s.WriteInt64(0x0102030405060708ull); }, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
      {"size", [](auto& s) { s.WriteSize(258); }, Bytes({0, 0, 0, 0, 0, 0, 1, 2})},
      {"bool", [](auto& s) { s.WriteBool(1); }, Bytes({1})},
      {"byte", [](auto& s) { s.WriteByte(0xFE); }, Bytes({0xFE})},
      {"count keeps the low 32 bits", [](auto& s) { s.WriteCount(0x100000002ull); }, Bytes({0, 0, 0, 2})},
      {"3D vector x, y, z", [](auto& s) { WriteVector3D(s, WorldPt3{1.0, -2.0, 0.0}); },
       Bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"empty string", [](auto& s) { s.WriteString(TXString(), kStreamMacRoman); }, Bytes({0, 0, 0, 0})},
      {"Mac Roman e-acute", [](auto& s) { s.WriteString(TXString("\xc3\xa9"), kStreamMacRoman); },
       Bytes({0, 0, 0, 1, 0x8E})},
      {"Mac Roman has no euro sign... it has", [](auto& s) { s.WriteString(TXString("\xe2\x82\xac"), kStreamMacRoman); },
       Bytes({0, 0, 0, 1, 0xDB})},
      {"unrepresentable becomes ?", [](auto& s) { s.WriteString(TXString("\xe4\xb8\xad"), kStreamMacRoman); },
       Bytes({0, 0, 0, 1, '?'})},
      {"UTF-8 e-acute", [](auto& s) { s.WriteString(TXString("\xc3\xa9"), kStreamUTF8); },
       Bytes({0, 0, 0, 2, 0xC3, 0xA9})},
      {"ASCII as it is, both encodings", [](auto& s) {
         // Two strings in a row show that there is no terminator or padding between them: 4 + 3
         // bytes, then directly the next length and its one byte, 12 in all.
         s.WriteString(TXString("Ab~"), kStreamMacRoman);
         s.WriteString(TXString("z"), kStreamUTF8);
       },
       Bytes({0, 0, 0, 3, 'A', 'b', '~', 0, 0, 0, 1, 'z'})},
      {"ASCII then one wider unit goes through the converter", [](auto& s) {
         // The text starts as plain ASCII and turns wider at its second character, so the length
         // has to be 3 for two characters. Counting it from the ASCII part or from the characters
         // would be wrong.
         s.WriteString(TXString("a\xc3\xa9"), kStreamUTF8);
       },
       Bytes({0, 0, 0, 3, 'a', 0xC3, 0xA9})},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldBytes(c.write), c.bytes) << c.what;
  // The vector reads back in the order it was written.
  std::vector<uint8_t> vector = FieldBytes([](auto& s) { WriteVector3D(s, WorldPt3{0.5, 7, -3}); });
  YDDataObjectReader reader(vector.data(), vector.data() + vector.size());
  WorldPt3 read;
  ReadVector3D(reader, read);
  // Three doubles are 24 bytes, and all of them must be consumed; a remainder would mean the write
  // and read sides disagree on the layout.
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_EQ(read.x, 0.5);
  EXPECT_EQ(read.y, 7);
  EXPECT_EQ(read.z, -3);
}

// These functions work on a plain pointer pair, without a reader object. Each takes the position
// by reference and moves it past what it read, so the 2, 8 and 1 bytes read here use up the 11
// bytes exactly.
TEST_F(ShelvingTest, BarePositionReadersTakeBigEndianValuesAndStopAtTheEnd) {
  const std::vector<uint8_t> bytes = {0x80, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0xFE};
  const uint8_t* pos = bytes.data();
  const uint8_t* end = bytes.data() + bytes.size();
  int16_t small = 0;
  uint64_t wide = 0;
  uint8_t byte = 0;
  ASSERT_TRUE(ReadInt16(pos, end, small));
  // The bytes 0x80 0x01 come back as -32767: the top bit becomes the sign and is not lost.
  EXPECT_EQ(small, int16_t(0x8001));
  ASSERT_TRUE(ReadInt64(pos, end, wide));
  EXPECT_EQ(wide, 0x0102030405060708ull);
  ASSERT_TRUE(ReadByte(pos, end, byte));
  EXPECT_EQ(byte, 0xFE);
  EXPECT_EQ(pos, end);

  // Too few bytes left: nothing is read and the position stays.
  struct Short {
    const char* what;
    size_t left;
    // Each case starts its value at 7 and answers true if the call either succeeded or touched the
    // value, so one expectation of false covers both.
    std::function<bool(const uint8_t*&, const uint8_t*)> read;
  } cases[] = {
      {"int16 with one byte", 1, [](auto& p, auto e) { int16_t v = 7; return ReadInt16(p, e, v) || v != 7; }},
      {"int64 with seven bytes", 7, [](auto& p, auto e) { uint64_t v = 7; return ReadInt64(p, e, v) || v != 7; }},
      {"byte with none", 0, [](auto& p, auto e) { uint8_t v = 7; return ReadByte(p, e, v) || v != 7; }},
  };
  for (const Short& c : cases) {
    const uint8_t* p = bytes.data();
    // The end is set a given number of bytes after the start, one fewer than the type needs. The
    // buffer behind it is longer, so only the bound can stop the read.
    EXPECT_FALSE(c.read(p, p + c.left)) << c.what;
    EXPECT_EQ(p, bytes.data()) << c.what;
  }
  // A range with null at both ends counts as empty: the read answers false without looking at
  // memory.
  const uint8_t* none = nullptr;
  EXPECT_FALSE(ReadByte(none, none, byte));
}

// A box is six doubles, the x, y, z of one corner and then of the other. Sorting happens on both
// sides: a box given by its maximum corner first is stored minimum first, and a stream in the
// other order still reads as a proper box.
TEST_F(ShelvingTest, ABoxIsStoredMinimumCornerFirstAndReadBackFromEitherOrder) {
  using YDFC::Math::YDBox3D;
  using YDFC::Math::YDPoint3D;
  // Corners given maximum first: the stream still starts with the minimum.
  const YDBox3D box(YDPoint3D(40, 25, 9), YDPoint3D(-3, 12, 2));
  std::vector<uint8_t> bytes = FieldBytes([&](auto& s) { WriteBox3D(s, box); });
  ASSERT_EQ(bytes.size(), 48u);
  std::vector<double> stored(6);
  // Reads the raw doubles one by one and not through ReadBox3D, which would sort the corners and
  // hide the order in which they were stored.
  YDDataObjectReader values(bytes.data(), bytes.data() + bytes.size());
  for (double& v : stored) values.ReadDouble(v);
  EXPECT_EQ(stored, (std::vector<double>{-3, 12, 2, 40, 25, 9}));
  // A stream written maximum first reads as the same box.
  std::vector<uint8_t> swapped = FieldBytes([](auto& s) {
    WritePoint3D(s, YDPoint3D(40, 25, 9));
    WritePoint3D(s, YDPoint3D(-3, 12, 2));
  });
  for (const std::vector<uint8_t>* stream : {&bytes, &swapped}) {
    YDDataObjectReader reader(stream->data(), stream->data() + stream->size());
    YDBox3D read;
    ReadBox3D(reader, read);
    EXPECT_FALSE(read.IsEmpty());
    EXPECT_EQ(read.GetMin(), YDPoint3D(-3, 12, 2));
    EXPECT_EQ(read.GetMax(), YDPoint3D(40, 25, 9));
  }
  // A box cut short keeps what it held.
  YDDataObjectReader shortReader(bytes.data(), bytes.data() + 40);
  // Forty bytes hold five of the six doubles. The five that can be read must not end up in the
  // box, as a mix of new and old coordinates would be a box nobody stored.
  YDBox3D kept(YDPoint3D(1, 2, 3), YDPoint3D(4, 5, 6));
  ReadBox3D(shortReader, kept);
  EXPECT_TRUE(shortReader.Failed());
  EXPECT_EQ(kept.GetMin(), YDPoint3D(1, 2, 3));
}

// The smallest kind of record: version 1, a name of two characters and no fields. The stream is 4
// + 4 + 2 = 10 bytes, and the other 84 bytes of the record are the header in front of it.
TEST_F(ShelvingTest, EmptyNamedObjectTwelveIsTenBytesAndA94ByteRecord) {
  EmptyNamedDataObject marker(TXString("12"), FourCC("RJSM"));
  EXPECT_EQ(Written(marker), Bytes({0, 0, 0, 1, 0, 0, 0, 2, 0x31, 0x32}));
  EXPECT_EQ(marker.GetRecordSize(), 94u);
  KDObjectHandle owner = NewOwner();
  marker.SaveToObject(owner);
  KDObjectHandle record = marker.FindDataBlob(owner);
  ASSERT_TRUE(record);
  EXPECT_EQ(RecordSize(record), 94u);
  EXPECT_EQ(StreamOf(record), Bytes({0, 0, 0, 1, 0, 0, 0, 2, 0x31, 0x32}));
  EXPECT_EQ(AuxTags(owner), std::vector<uint32_t>{FourCC("RJSM")});
}

TEST_F(ShelvingTest, TagsAreFourCharactersMostSignificantFirst) {
  // The characters R, J, C, F are 0x52, 0x4A, 0x43, 0x46, and the first one lands in the highest
  // byte.
  EXPECT_EQ(FourCC("RJCF"), 0x524A4346u);
  char text[5] = "LCJR";  // as a four-byte text on this machine
  uint32_t tag;
  // On a little-endian machine the first byte in memory is the lowest, so the text LCJR read as a
  // number equals the tag whose characters run the other way, RJCL. The expectation does not hold
  // on a big-endian machine.
  std::memcpy(&tag, text, 4);
  EXPECT_EQ(tag, FourCC("RJCL"));
}

// Goes the whole way through the host: saved under one spelling of the name, found under another,
// then read back. The extremes matter here: -32768 is the lowest int16, 0xFFFE has its sign bit
// set, and the list has an empty string in the middle, which must keep its place.
TEST_F(ShelvingTest, EveryPrimitiveRoundTripsThroughARecord) {
  KDObjectHandle owner = NewOwner();
  Probe out(TXString("Probe"));
  out.d = 1e300;
  out.i16 = -32768;
  out.i32 = -123456789;
  out.size = 77;
  out.u16 = 0xFFFE;
  out.list = TXStringArray{TXString("x"), TXString(), TXString("\xe2\x82\xac")};
  out.SaveToObject(owner);

  Probe in(TXString("probe"));
  // Cleared so that the values compared below can only have come from the record.
  in.d = 0;
  in.list.Clear();
  in.LoadFromObject(owner);
  EXPECT_EQ(in.GetStoredVersion(), 3);
  EXPECT_EQ(in.versionSeen, 3);
  EXPECT_EQ(in.GetName().GetStdString(), "Probe");  // the stored name replaces the search name
  EXPECT_EQ(in.d, 1e300);
  EXPECT_EQ(in.i16, -32768);
  EXPECT_EQ(in.i32, -123456789);
  EXPECT_EQ(in.i64, 0x0102030405060708ull);
  EXPECT_EQ(in.size, 77u);
  EXPECT_EQ(in.mac.GetStdString(), "caf\xc3\xa9");
  EXPECT_EQ(in.utf8.GetStdString(), "\xe2\x82\xac 5");
  EXPECT_EQ(in.real, -1.25);
  EXPECT_EQ(in.flag, 1);
  EXPECT_EQ(in.byte, 0xAB);
  EXPECT_EQ(in.u16, 0xFFFE);
  ASSERT_EQ(in.list.GetSize(), 3u);
  EXPECT_EQ(in.list[2].GetStdString(), "\xe2\x82\xac");
  // The size noted for the time of reading is back at 0 once the load has finished.
  EXPECT_EQ(in.GetRecordSizeWhileReading(), 0u);
}

// 0xC350 is 50000, too large for an int16, so it arrives as 50000 - 65536 = -15536. Casting back
// to unsigned restores it, which is the step Probe uses for its own unsigned field.
TEST_F(ShelvingTest, UInt16AboveTheSignBitReadsBackThroughInt16) {
  std::vector<uint8_t> bytes = FieldBytes([](auto& s) { s.WriteUInt16(0xC350); });
  YDDataObjectReader reader(bytes.data(), bytes.data() + bytes.size());
  int16_t raw = 0;
  reader.ReadInt16(raw);
  EXPECT_EQ(raw, int16_t(-15536));
  EXPECT_EQ(uint16_t(raw), 0xC350);
}

// Read takes the first four bytes as a version. If that is not positive, it steps back and takes
// the same four bytes as the length of the name, and the stored version stays 0. A class that gave
// its version as 0 would have its streams read this way.
TEST_F(ShelvingTest, AVersionOfZeroOrBelowIsReadAgainAsTheNameLength) {
  // 0: the four zero bytes are the empty name's length.
  std::vector<uint8_t> zero = Bytes({0, 0, 0, 0});
  EmptyNamedDataObject a(TXString("keep"), kProbeTag);
  YDDataObjectReader r1(zero.data(), zero.data() + zero.size());
  EXPECT_TRUE(a.Read(r1));
  EXPECT_EQ(a.GetStoredVersion(), 0);
  EXPECT_TRUE(a.GetName().IsEmpty());
  EXPECT_EQ(r1.GetVersion(), 0);
  // The step back returns to exactly those four bytes, wherever the stream
  // starts: the fields follow right after them.
  std::vector<uint8_t> inside = Bytes({0x7F, 0, 0, 0, 0, 0x12});
  EmptyNamedDataObject c(TXString("keep"), kProbeTag);
  // The stream starts one byte into the buffer, behind a 0x7F. Stepping back one byte too far
  // would read 0x7F000000 as the name length and fail, and too short a step would miss the field
  // byte 0x12.
  YDDataObjectReader r3(inside.data() + 1, inside.data() + inside.size());
  EXPECT_TRUE(c.Read(r3));
  EXPECT_TRUE(c.GetName().IsEmpty());
  uint8_t field = 0;
  r3.ReadByte(field);
  EXPECT_FALSE(r3.Failed());
  EXPECT_EQ(field, 0x12);
  // Negative: read again as a length, which is negative: the read stops.
  std::vector<uint8_t> negative = Bytes({0xFF, 0xFF, 0xFF, 0xFF});
  EmptyNamedDataObject b(TXString("keep"), kProbeTag);
  YDDataObjectReader r2(negative.data(), negative.data() + negative.size());
  // All bits set is -1, not a valid version and not a valid length either. The object must come
  // out unchanged, with its name still in place.
  EXPECT_FALSE(b.Read(r2));
  EXPECT_EQ(b.GetStoredVersion(), 0);
  EXPECT_EQ(b.GetName().GetStdString(), "keep");
}

// A lookup needs the tag to match and the name to be equal without regard to case, and it takes
// the first such record from the head. The list here runs foreign, first, second, other, so even
// the exact spelling SHELF gives the record named Shelf, and the foreign record ahead of it is
// passed over.
TEST_F(ShelvingTest, LookupRules) {
  KDObjectHandle owner = NewOwner();
  Probe first(TXString("Shelf")), second(TXString("SHELF")), other(TXString("Other"));
  first.i32 = 1;
  second.i32 = 2;
  other.i32 = 3;
  // Each record goes to the head of the attached list: "Shelf" ends before
  // "SHELF".
  other.AttachToObject(owner);
  second.AttachToObject(owner);
  first.AttachToObject(owner);
  EmptyNamedDataObject foreign(TXString("Shelf"), FourCC("RJXX"));
  foreign.AttachToObject(owner);

  struct Case {
    const char* name;
    int32_t found;
  } cases[] = {{"shelf", 1}, {"SHELF", 1}, {"Shelf", 1}, {"other", 3}, {"Missing", 0}};
  for (const Case& c : cases) {
    Probe probe{TXString(c.name)};
    // Zero stands for nothing loaded, as the stored records hold 1, 2 and 3.
    probe.i32 = 0;
    probe.LoadFromObject(owner);
    EXPECT_EQ(probe.i32, c.found) << c.name;
    EXPECT_EQ(probe.HasDataOnObject(owner), c.found != 0) << c.name;
  }
  // The lookup continues after a given record.
  Probe probe(TXString("shelf"));
  KDObjectHandle firstRecord = probe.FindDataBlob(owner);
  // Passing the last record found makes the search start behind it, which is how equal names are
  // walked one after another. The walk ends with null.
  KDObjectHandle secondRecord = probe.FindDataBlob(owner, firstRecord);
  ASSERT_TRUE(secondRecord);
  EXPECT_NE(firstRecord, secondRecord);
  EXPECT_EQ(probe.FindDataBlob(owner, secondRecord), nullptr);
  EXPECT_EQ(probe.FindDataBlob(nullptr), nullptr);
}

// Saving deletes one record at most, the first match, and puts the new one at the head; older
// records of the same name stay hidden behind it. Callers that want none left need
// RemoveAllFromObject.
TEST_F(ShelvingTest, SaveReplacesTheFirstMatchAndRemoveAllTakesBoth) {
  KDObjectHandle owner = NewOwner();
  Probe a(TXString("Box")), b(TXString("box"));
  a.i32 = 1;
  b.i32 = 2;
  a.AttachToObject(owner);
  b.AttachToObject(owner);
  EmptyNamedDataObject marker(TXString("m"), FourCC("RJSB"));
  marker.AttachToObject(owner);
  ASSERT_EQ(AuxTags(owner).size(), 3u);

  Probe c(TXString("BOX"));
  c.i32 = 9;
  c.SaveToObject(owner);
  // The first match went (b, attached last, so ahead of a); the new record
  // is at the head.
  EXPECT_EQ(AuxTags(owner), (std::vector<uint32_t>{kProbeTag, FourCC("RJSB"), kProbeTag}));
  Probe read(TXString("box"));
  read.LoadFromObject(owner);
  EXPECT_EQ(read.i32, 9);
  // The record behind the new one is still a with its value 1, which shows that only b was taken
  // out.
  KDObjectHandle second = read.FindDataBlob(owner, read.FindDataBlob(owner));
  ASSERT_TRUE(read.LoadFromRecord(second));
  EXPECT_EQ(read.i32, 1);

  // The removal answers what the host's deletion answered.
  using DeleteFn = ydhost::SDKHandlers::Handler<YDFC::SDKOps::DeleteAttachedData>;
  // The host's own deletion is copied before the handler is replaced, so that the replacement can
  // still carry it out and then give an answer chosen by the test.
  const DeleteFn host_delete = *host().SDK().Get<YDFC::SDKOps::DeleteAttachedData>();
  KDObjectHandle answer = nullptr;
  host().SDK().On<YDFC::SDKOps::DeleteAttachedData>([&, host_delete](KDObjectHandle record, KDObjectHandle from) {
    host_delete(record, from);
    return answer;
  });
  KDObjectHandle sentinel = NewOwner();
  answer = sentinel;
  EXPECT_EQ(c.RemoveFromObject(owner), sentinel);
  EXPECT_EQ(AuxTags(owner).size(), 2u);
  // Whatever the host answers, every record of the name goes.
  answer = nullptr;
  c.AttachToObject(owner);
  c.AttachToObject(owner);
  c.RemoveAllFromObject(owner);
  EXPECT_EQ(AuxTags(owner), std::vector<uint32_t>{FourCC("RJSB")});
  answer = sentinel;
  // The answer is set to the sentinel, yet null comes back: with no matching record there is
  // nothing to delete and the host's answer plays no part.
  EXPECT_EQ(c.RemoveFromObject(owner), nullptr);
}

// A miss is an ordinary outcome that callers use to keep defaults: the load answers false and
// touches neither the fields, the name nor the stored version. The stored version therefore tells
// of the last load that found something, not of the latest attempt.
TEST_F(ShelvingTest, LoadWithoutARecordKeepsEveryField) {
  KDObjectHandle owner = NewOwner();
  Probe stored(TXString("x"));
  stored.SaveToObject(owner);
  Probe probe(TXString("y"));
  probe.LoadFromObject(owner);  // stored version stays 0, fields stay
  EXPECT_EQ(probe.GetStoredVersion(), 0);
  EXPECT_EQ(probe.i32, 7);
  EXPECT_EQ(probe.GetName().GetStdString(), "y");
  EXPECT_FALSE(probe.LoadFromObject(owner));
  // A loaded one keeps its stored version when a later load finds nothing.
  Probe loaded(TXString("x"));
  loaded.LoadFromObject(owner);
  loaded.SetName(TXString("y"));
  loaded.LoadFromObject(owner);
  EXPECT_EQ(loaded.GetStoredVersion(), 3);
}

// The encoding is checked before anything else, so a refused call leaves no half-written string:
// the size stays 0, the writer stays at the start of its buffer, and the reader has not consumed
// the length.
TEST_F(ShelvingTest, UnsupportedEncodingThrowsBeforeWritingOrReading) {
  for (int encoding : {1, 2, 4, -1}) {
    YDDataObjectSizer sizer;
    try {
      sizer.WriteString(TXString("a"), encoding);
      ADD_FAILURE() << "no throw for " << encoding;
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), kUnsupportedEncodingMessage);
    }
    EXPECT_EQ(sizer.GetSize(), 0u);
    uint8_t buffer[16] = {};
    YDDataObjectWriter writer(buffer);
    EXPECT_THROW(writer.WriteString(TXString("a"), encoding), std::logic_error);
    EXPECT_EQ(writer.Position(), buffer);
    uint8_t stream[] = {0, 0, 0, 1, 'a'};
    YDDataObjectReader reader(stream, stream + sizeof stream);
    TXString out("kept");
    EXPECT_THROW(reader.ReadString(out, encoding), std::logic_error);
    EXPECT_EQ(reader.Offset(), 0u);
    EXPECT_EQ(out.GetStdString(), "kept");
  }
}

// Cuts the stream at every length short of the full one, so each field boundary and each point
// inside a field is tried once. Fields that fit completely are taken, the one that is cut and
// those after it keep their values, and the read as a whole answers false.
TEST_F(ShelvingTest, ATruncatedRecordStopsTheReadAndKeepsWhatWasNotRead) {
  Probe full(TXString("Probe"));
  full.i32 = 99;
  full.real = 8.5;
  std::vector<uint8_t> bytes = Written(full);
  // Offsets of the fields in the stream: version 4, name 4 + 5, double 8,
  // int16 2, int32 4 (the int32 ends at 27).
  for (size_t length = 0; length < bytes.size(); ++length) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + length);
    Probe probe(TXString("Probe"));
    probe.i32 = -1;
    probe.real = -1;
    // Emptied on each round, since a message left from the previous length would satisfy the check
    // at the end of the loop.
    trace.clear();
    YDDataObjectReader reader(cut.data(), cut.data() + cut.size());
    EXPECT_FALSE(probe.Read(reader)) << length;
    EXPECT_TRUE(reader.Failed());
    EXPECT_LE(reader.Offset(), cut.size());
    // A length of 26 leaves the int32 one byte short, so the old -1 stays; at 27 it is complete.
    EXPECT_EQ(probe.i32, length >= 27 ? 99 : -1) << length;
    // After the int64, the size and the two strings (4 + 4 and 4 + 5 bytes).
    EXPECT_EQ(probe.real, length >= 68 ? 8.5 : -1) << length;
    EXPECT_FALSE(trace.empty()) << "the failure is reported, length " << length;
  }
  Probe probe(TXString("Probe"));
  YDDataObjectReader reader(bytes.data(), bytes.data() + bytes.size());
  EXPECT_TRUE(probe.Read(reader));
  EXPECT_EQ(reader.Remaining(), 0u);
}

// A length or count comes from the stream and must be held against the bytes that are left before
// it is used. A negative one fails, and so does 0x7FFFFFFF, which must not lead to an attempt to
// allocate that much.
TEST_F(ShelvingTest, LengthsAndCountsPastTheEndOrNegativeStopTheRead) {
  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
  } cases[] = {
      {"name longer than the record", Bytes({0, 0, 0, 1, 0, 0, 0, 9, 'a', 'b'})},
      {"name length negative", Bytes({0, 0, 0, 1, 0x80, 0, 0, 0, 'a'})},
      {"huge name length", Bytes({0, 0, 0, 1, 0x7F, 0xFF, 0xFF, 0xFF})},
  };
  for (const Case& c : cases) {
    EmptyNamedDataObject object(TXString("kept"), kProbeTag);
    YDDataObjectReader reader(c.stream.data(), c.stream.data() + c.stream.size());
    EXPECT_FALSE(object.Read(reader)) << c.what;
    EXPECT_EQ(object.GetName().GetStdString(), "kept") << c.what;
  }
  // The counts are -2, a huge number, and 2 with a single byte behind it. In the first two the
  // count alone rules the list out, so the default element must survive; for the third only the
  // failure is checked.
  for (std::vector<uint8_t> count : {Bytes({0xFF, 0xFF, 0xFF, 0xFE}), Bytes({0x7F, 0, 0, 0}), Bytes({0, 0, 0, 2, 0})}) {
    YDDataObjectReader reader(count.data(), count.data() + count.size());
    TXStringArray list{TXString("default")};
    ReadStringArray(reader, list, kStreamUTF8);
    EXPECT_TRUE(reader.Failed());
    if (count.size() == 4) EXPECT_EQ(list.GetSize(), 1u);
  }
}

TEST_F(ShelvingTest, ARecordTooShortOnTheHostIsReadAsTruncated) {
  KDObjectHandle owner = NewOwner();
  Probe probe(TXString("p"));
  probe.SaveToObject(owner);
  KDObjectHandle record = probe.FindDataBlob(owner);
  ASSERT_TRUE(record);
  // Make the last byte of the stream a promise of more: the string-array
  // count now claims elements past the end.
  uint8_t* bytes = RecordBytes(record);
  size_t size = RecordSize(record);
  std::vector<uint8_t> stream = StreamOf(record);
  // The array is written last: count 2, "a", "bc" = 4 + 5 + 6 bytes.
  size_t countAt = size - 15;
  bytes[countAt] = 0x00;
  // The count is big-endian, so its last byte turns 2 into 0x30, or 48 elements. Only 11 bytes
  // follow, while 48 strings would need at least 4 bytes each for their lengths.
  bytes[countAt + 3] = 0x30;
  Probe read(TXString("p"));
  read.list = TXStringArray{TXString("default")};
  EXPECT_FALSE(read.LoadFromObject(owner));
  EXPECT_EQ(read.list.GetSize(), 1u);
  EXPECT_EQ(read.i32, 7);
}

// The writer takes a position only and checks no bound: it fills exactly
// the bytes the sizer counted, and nothing after them.
TEST_F(ShelvingTest, TheWriterFillsWhatTheSizerCounted) {
  Probe probe(TXString("Probe"));
  // Four characters that take six bytes in UTF-8 and four in Mac Roman, so the sizer has to count
  // the encoded text to agree with the writer.
  probe.mac = TXString("Gr\xC3\xBC\xC3\x9F");  // two characters beyond ASCII
  YDDataObjectSizer sizer;
  probe.Write(sizer);
  // Eight spare bytes of a known value follow the counted size; a write past the end would change
  // them.
  std::vector<uint8_t> buffer(sizer.GetSize() + 8, 0xEE);
  YDDataObjectWriter writer(buffer.data());
  probe.Write(writer);
  EXPECT_EQ(writer.Position(), buffer.data() + sizer.GetSize());
  for (size_t i = sizer.GetSize(); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE) << i;
  Probe read;
  YDDataObjectReader reader(buffer.data(), buffer.data() + sizer.GetSize());
  // Read takes the name from the stream without comparing it to the object's own, which is empty
  // here. Matching names is the lookup's task.
  ASSERT_TRUE(read.Read(reader));
  EXPECT_EQ(read.mac, probe.mac);
  EXPECT_EQ(read.GetName().GetStdString(), "Probe");
  YDDataObjectWriter unplaced;
  EXPECT_EQ(unplaced.Position(), nullptr);
}

// Writing in place keeps the record and its handle, which is possible only while the new stream
// fits. SaveInPlace falls back to a new record otherwise, so a handle kept from before the call
// may no longer be valid.
TEST_F(ShelvingTest, SaveInPlaceRewritesOrRecreatesALongerStream) {
  KDObjectHandle owner = NewOwner();
  Probe probe(TXString("p"));
  probe.SaveToObject(owner);
  KDObjectHandle record = probe.FindDataBlob(owner);
  size_t size = RecordSize(record);
  // Same length: in place, same record.
  probe.i32 = 1234;
  probe.SaveInPlace(owner);
  EXPECT_EQ(probe.FindDataBlob(owner), record);
  Probe read(TXString("p"));
  read.LoadFromObject(owner);
  EXPECT_EQ(read.i32, 1234);
  // Longer: a new record of the exact size replaces it.
  probe.mac = TXString("a much longer text than before");
  // A stream that does not fit is refused as a whole, and the record keeps its old size.
  EXPECT_FALSE(probe.WriteInPlace(record));
  EXPECT_EQ(StreamOf(record).size(), size - kRecordHeaderSize);
  probe.SaveInPlace(owner);
  KDObjectHandle now = probe.FindDataBlob(owner);
  ASSERT_TRUE(now);
  EXPECT_EQ(RecordSize(now), probe.GetRecordSize());
  EXPECT_EQ(AuxTags(owner).size(), 1u);
  read.LoadFromObject(owner);
  EXPECT_EQ(read.mac.GetStdString(), "a much longer text than before");
  // No record yet: saved as new.
  KDObjectHandle other = NewOwner();
  probe.SaveInPlace(other);
  EXPECT_TRUE(probe.HasDataOnObject(other));
}

// A record that holds exactly the stream is left; any other difference (a
// value, the length, the last byte) replaces it with one of the new stream.
TEST_F(ShelvingTest, SaveIfChangedLeavesOnlyARecordThatHoldsTheStream) {
  struct Case {
    const char* what;
    void (*change)(Probe&);
    bool kept;
  };
  const Case cases[] = {
      {"unchanged", [](Probe&) {}, true},
      {"a value of the same size", [](Probe& p) { p.i32 = 99; }, false},
      {"the first field", [](Probe& p) { p.d = 2.5; }, false},
      {"the last byte", [](Probe& p) { p.list = TXStringArray{TXString("a"), TXString("bd")}; }, false},
      {"a longer text", [](Probe& p) { p.mac = TXString("longer than before"); }, false},
      {"a shorter text", [](Probe& p) { p.mac = TXString(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KDObjectHandle owner = NewOwner();
    Probe probe(TXString("p"));
    probe.mac = TXString("text");
    probe.SaveToObject(owner);
    KDObjectHandle record = probe.FindDataBlob(owner);
    ASSERT_TRUE(record);
    // Checked before the change is made, to show that the comparison holds for a record just saved
    // and that a later difference comes from the change alone.
    EXPECT_TRUE(probe.RecordHolds(record));
    // The record's node: a handle freed may be handed out again, a node
    // number is not.
    auto node = [&] { return doc().ListOf(doc().Get(owner)->id, ydhost::ListKind::Aux).at(0); };
    const ydhost::ObjectId first = node();
    c.change(probe);
    EXPECT_EQ(probe.RecordHolds(record), c.kept);
    const size_t objects = doc().Size();
    KDObjectHandle left = probe.SaveIfChanged(owner);
    EXPECT_EQ(left, c.kept ? record : nullptr);
    EXPECT_EQ(doc().Size(), objects);  // replaced, not added
    KDObjectHandle now = probe.FindDataBlob(owner);
    ASSERT_TRUE(now);
    // The node number tells a kept record from a new one at the same address, which comparing
    // handles cannot do.
    EXPECT_EQ(node() == first, c.kept);
    EXPECT_EQ(RecordSize(now), probe.GetRecordSize());
    EXPECT_TRUE(probe.RecordHolds(now));
    EXPECT_EQ(AuxTags(owner).size(), 1u);
  }
  // No record yet: saved as new; a null owner gets nothing.
  Probe probe(TXString("p"));
  KDObjectHandle other = NewOwner();
  EXPECT_EQ(probe.SaveIfChanged(other), nullptr);
  EXPECT_TRUE(probe.RecordHolds(probe.FindDataBlob(other)));
  EXPECT_EQ(probe.SaveIfChanged(nullptr), nullptr);
  EXPECT_FALSE(probe.RecordHolds(nullptr));
}

// Records can carry records of their own. The tree here is owner, section, numbered markers, then
// the element, and each lookup sees only what is attached directly to the object it is given.
// Finding an element means walking down one level at a time, with the number as the marker's name.
TEST_F(ShelvingTest, NumberedMarkersBuildRecordTrees) {
  KDObjectHandle owner = NewOwner();
  EmptyNamedDataObject section(TXString("Sections"), FourCC("RJSM"));
  section.SaveToObject(owner);
  KDObjectHandle sectionRecord = section.FindDataBlob(owner);
  ASSERT_TRUE(sectionRecord);
  for (int i = 0; i < 3; ++i) NumberedMarker(FourCC("RJSB"), i).CreateOn(sectionRecord);
  NumberedMarker second(FourCC("RJSB"), 1);
  EXPECT_EQ(second.Name().GetStdString(), "1");
  KDObjectHandle node = second.FindOn(sectionRecord);
  ASSERT_TRUE(node);
  Probe element(TXString("element"));
  element.i32 = 11;
  element.SaveToObject(node);
  Probe read(TXString("element"));
  read.LoadFromObject(NumberedMarker(FourCC("RJSB"), 1).FindOn(sectionRecord));
  EXPECT_EQ(read.i32, 11);
  EXPECT_EQ(NumberedMarker(FourCC("RJSB"), 3).FindOn(sectionRecord), nullptr);
  // Marker 0 exists, but under the section, so a search on the owner does not find it.
  EXPECT_EQ(NumberedMarker(FourCC("RJSB"), 0).FindOn(owner), nullptr);
  // ExistsFrom searches from the first record of another tag.
  EmptyNamedDataObject two(TXString("2"), FourCC("RJSB"));
  EXPECT_TRUE(two.ExistsFrom(sectionRecord, FourCC("RJSB")));
  EXPECT_FALSE(EmptyNamedDataObject(TXString("9"), FourCC("RJSB")).ExistsFrom(sectionRecord, FourCC("RJSB")));
}

// A stored name is found as the text comparison finds it (case-blind,
// accents and punctuation through the collator, the first of equal names),
// whether it is looked up alone or through an index of the owner's records;
// a record whose name does not read has the empty name.
TEST_F(ShelvingTest, StoredNamesAreComparedAsTextsAreAloneAndThroughAnIndex) {
  KDObjectHandle owner = NewOwner();
  const std::vector<TXString> stored = {TXString("Shelf"), TXString("SHELF"), TXString(u"\u00DCber"), TXString("x-y"),
                                        TXString("10"), TXString("1"), TXString(std::string(70, 'q')),
                                        TXString("Part 2"), TXString("broken")};
  std::vector<KDObjectHandle> records;
  for (const TXString& name : stored) {
    // A new record goes to the head of the attached list: the first match.
    EmptyNamedDataObject(name, kProbeTag).AttachToObject(owner);
    // Looked up right after attaching, while the new record is still at the head. This matters for
    // SHELF, which is equal to the name before it.
    records.push_back(EmptyNamedDataObject(name, kProbeTag).FindDataBlob(owner));
  }
  EmptyNamedDataObject(TXString("1"), FourCC("RJXX")).AttachToObject(owner);
  // The last name's length now claims more bytes than the record holds.
  uint8_t* broken = RecordBytes(records.back()) + kRecordHeaderSize + 4;
  broken[0] = 0x7F, broken[1] = broken[2] = broken[3] = 0xFF;
  ASSERT_TRUE(EmptyNamedDataObject(TXString(), kProbeTag).ReadRecordName(records.back()).IsEmpty());

  // Built after the name is damaged, so the index and the plain lookup work from the same records.
  // Both must give the same result for every name below, or code that changes from one to the
  // other would pick different records.
  const NamedRecordIndex index(owner, kProbeTag);
  struct Case {
    TXString name;
    int found;  // index into the stored records, -1 for none
  } cases[] = {{TXString("shelf"), 1},        {TXString("SHELF"), 1},          {TXString(u"\u00FCBER"), 2},
               {TXString("Uber"), -1},        {TXString("X-Y"), 3},            {TXString("xy"), -1},
               {TXString("10"), 4},           {TXString("1"), 5},              {TXString("01"), -1},
               {TXString(std::string(70, 'Q')), 6}, {TXString(std::string(69, 'q')), -1}, {TXString("part 2"), 7},
               {TXString("Part  2"), -1},     {TXString(), 8},                 {TXString("broken"), -1}};
  for (const Case& c : cases) {
    KDObjectHandle expected = c.found < 0 ? nullptr : records[size_t(c.found)];
    EXPECT_EQ(EmptyNamedDataObject(c.name, kProbeTag).FindDataBlob(owner), expected) << c.name.GetStdString();
    EXPECT_EQ(index.Find(c.name), expected) << c.name.GetStdString();
  }
  EXPECT_EQ(NamedRecordIndex(owner, FourCC("RJXX")).Find(TXString("1")),
            EmptyNamedDataObject(TXString("1"), FourCC("RJXX")).FindDataBlob(owner));
  EXPECT_EQ(NamedRecordIndex(nullptr, kProbeTag).Find(TXString("1")), nullptr);

  // A text's stored bytes are its encoded form in both encodings, ASCII
  // (controls too) or not.
  for (const TXString& text : {TXString("Part 2"), TXString("\t\r~\x7F"), TXString(u"\u00DCber"), TXString(u"\u20AC")})
    for (int encoding : {kStreamMacRoman, kStreamUTF8}) {
      const std::string bytes = text.GetStdString(TXStringEncoding(encoding));
      std::vector<uint8_t> expected = {0, 0, 0, uint8_t(bytes.size())};
      expected.insert(expected.end(), bytes.begin(), bytes.end());
      EXPECT_EQ(FieldBytes([&](YDDataObjectStreamer& s) { s.WriteString(text, encoding); }), expected)
          << text.GetStdString();
    }

  // Markers found or made through an index: an existing one is found, a
  // missing one is made once and found again by the plain lookup.
  NamedRecordIndex markers(owner, FourCC("RJSB"));
  NumberedMarker(FourCC("RJSB"), 0).CreateOn(owner);
  // Built again because marker 0 was attached directly to the owner, without going through the
  // index made before it.
  markers = NamedRecordIndex(owner, FourCC("RJSB"));
  KDObjectHandle zero = NumberedMarker(FourCC("RJSB"), 0).FindOrCreateIn(owner, markers);
  EXPECT_EQ(zero, NumberedMarker(FourCC("RJSB"), 0).FindOn(owner));
  KDObjectHandle three = NumberedMarker(FourCC("RJSB"), 3).FindOrCreateIn(owner, markers);
  ASSERT_TRUE(three);
  EXPECT_EQ(three, NumberedMarker(FourCC("RJSB"), 3).FindOn(owner));
  // The same index is used again without being rebuilt, so the marker made by the first call must
  // have been entered in it. Otherwise this call would attach a second marker with the number 3.
  EXPECT_EQ(NumberedMarker(FourCC("RJSB"), 3).FindOrCreateIn(owner, markers), three);
  EXPECT_EQ(NumberedMarker(FourCC("RJSB"), 0).FindOrCreateIn(owner, markers), zero);
}

// Undo is switched on for the object before the save, and the save happens between the begin and
// end of an undo event, so the host has the new record to take back as one step.
TEST_F(ShelvingTest, UndoOfASavedRecordTakesItAwayAgain) {
  KDObjectHandle owner = NewOwner();
  Probe probe(TXString("u"));
  probe.EnableUndo();
  EXPECT_TRUE(probe.IsUndoEnabled());
  JD_BeginUndoEvent(gHostCallBack, 1);
  probe.SaveToObject(owner);
  JD_EndUndoEvent(gHostCallBack);
  EXPECT_TRUE(probe.HasDataOnObject(owner));
  ASSERT_TRUE(doc().Undo());
  EXPECT_FALSE(probe.HasDataOnObject(owner));
}

TEST_F(ShelvingTest, FormatDoubleUsesSixDecimals) {
  EXPECT_EQ(FormatDouble(2.5).GetStdString(), "2.500000");
  // The value rounds to zero at six decimals but keeps its minus sign, so texts made from tiny
  // negative numbers and from zero are not equal.
  EXPECT_EQ(FormatDouble(-1e-7).GetStdString(), "-0.000000");
}
