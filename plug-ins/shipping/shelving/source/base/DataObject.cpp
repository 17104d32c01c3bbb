/*
 * Stores named records as data attached to host objects: a big-endian byte stream behind a header
 * of kRecordHeaderSize bytes. One Write method emits version, name and fields; run on the sizer it
 * measures the stream, run on the writer it fills the block, so both runs must emit the same
 * sequence. The reader remembers its first failure, after which reads leave their targets alone,
 * so callers can read many values and test Failed() once. Records are found by tag and then by
 * name, and saving, loading and removing on an owner start from that search.
 */
#include "DataObject.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "Trace.h"
#include "Win32Text.h"
#include "ydfc/math/YDBox3D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Shelving {

const char* const kUnsupportedEncodingMessage =
    "Unsupported encoding! In Brantwick, we had MacEncoded streams in the past and now we want UTF-8 encoded ones!";

namespace {

void CheckEncoding(int encoding) {
  // A wrong encoding is a programming error and throws, whereas damaged data only marks the reader
  // as failed.
  if (encoding != kStreamMacRoman && encoding != kStreamUTF8) throw std::logic_error(kUnsupportedEncodingMessage);
}

// Both encodings keep the ASCII units as they are: such a text (the names
// and keys of nearly every record) needs no converter, and its stored length
// is its own.
bool IsPlainAscii(const TXString& text) {
  const char16_t* units = text.GetData();
  // A zero unit also counts as not plain, so such a text goes through the converter.
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (units[i] == 0 || units[i] >= 0x80) return false;
  return true;
}

std::string Encoded(const TXString& text, int encoding) {
  // Checked before the ASCII shortcut, so a wrong encoding throws for plain texts too.
  CheckEncoding(encoding);
  if (!IsPlainAscii(text)) return text.GetStdString(TXStringEncoding(encoding));
  std::string ascii(text.GetLength(), '\0');
  for (size_t i = 0; i < ascii.size(); ++i) ascii[i] = char(text.GetData()[i]);
  return ascii;
}

// Must give exactly the byte count that the writer's WriteString stores, since the block is
// allocated from it.
size_t EncodedSize(const TXString& text, int encoding) {
  CheckEncoding(encoding);
  return IsPlainAscii(text) ? text.GetLength() : Encoded(text, encoding).size();
}

// The name of a tag for the trace: its four characters.
std::string TagText(uint32_t tag) {
  // The highest byte comes first, and control or non-ASCII characters become question marks:
  // 0x41420143 gives "AB?C". A zero byte is left alone and ends the text early.
  char t[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
  for (char& c : t)
    if (c && (c < 0x20 || c > 0x7E)) c = '?';
  return t;
}

}  // namespace

void Swap2(void* bytes) {
  auto* b = static_cast<uint8_t*>(bytes);
  std::swap(b[0], b[1]);
}
void Swap4(void* bytes) {
  auto* b = static_cast<uint8_t*>(bytes);
  std::swap(b[0], b[3]);
  std::swap(b[1], b[2]);
}
void Swap8(void* bytes) {
  auto* b = static_cast<uint8_t*>(bytes);
  for (int i = 0; i < 4; ++i) std::swap(b[i], b[7 - i]);
}
// Reverses the bytes unconditionally, which yields the stream's big-endian form on a little-endian
// machine. Reading and writing use the same swap, so a value survives the round trip.
void SwapDouble(void* bytes) { Swap8(bytes); }

// --- sizer and writer ------------------------------------------------------

void YDDataObjectSizer::WriteString(const TXString& text, int encoding) { fSize += 4 + EncodedSize(text, encoding); }

// There is no check against the end of the buffer: the caller must have sized it with the same
// Write on a sizer.
void YDDataObjectWriter::Put(const void* bytes, size_t count) {
  std::memcpy(fPos, bytes, count);
  fPos += count;
}

void YDDataObjectWriter::WriteDouble(double value) {
  uint8_t b[8];
  std::memcpy(b, &value, 8);
  SwapDouble(b);
  Put(b, 8);
}
void YDDataObjectWriter::WriteInt16(int value) {
  // Only the low 16 bits are stored, high byte first: 258 becomes the bytes 1, 2, and -2 becomes
  // 0xFF, 0xFE.
  uint16_t v = uint16_t(value);
  uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
  Put(b, 2);
}
void YDDataObjectWriter::WriteInt32(int value) {
  uint32_t v = uint32_t(value);
  uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  Put(b, 4);
}
void YDDataObjectWriter::WriteInt64(uint64_t value) {
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(value >> (56 - 8 * i));
  Put(b, 8);
}
void YDDataObjectWriter::WriteString(const TXString& text, int encoding) {
  CheckEncoding(encoding);
  if (IsPlainAscii(text)) {
    // Written straight from the text's units: no copy of it is made.
    const size_t length = text.GetLength();
    // The length counts bytes; for plain ASCII that equals the number of units, so it agrees with
    // EncodedSize.
    WriteInt32(int(uint32_t(length)));
    const char16_t* units = text.GetData();
    for (size_t i = 0; i < length; ++i) fPos[i] = uint8_t(units[i]);
    fPos += length;
    return;
  }
  std::string bytes = Encoded(text, encoding);
  WriteInt32(int(uint32_t(bytes.size())));
  Put(bytes.data(), bytes.size());
}

// --- reader ------------------------------------------------------------------

void YDDataObjectReader::Fail() {
  // Traced for the first failure only; later calls leave the message and its offset as the record
  // of where the trouble began.
  if (!fFailed) Trace(3, "YDDataObjectReader: the stream ends early or is malformed at byte %zu of %zu", Offset(),
                      size_t(fEnd - fBegin));
  fFailed = true;
}

// All or nothing: with too few bytes left, neither the target nor the position changes, and each
// later call returns false at once.
bool YDDataObjectReader::Take(void* out, size_t count) {
  if (fFailed) return false;
  if (Remaining() < count) {
    Fail();
    return false;
  }
  std::memcpy(out, fPos, count);
  fPos += count;
  return true;
}

void YDDataObjectReader::ReadDouble(double& out) {
  uint8_t b[8];
  if (!Take(b, 8)) return;
  SwapDouble(b);
  std::memcpy(&out, b, 8);
}
bool ReadInt16(const uint8_t*& pos, const uint8_t* end, int16_t& out) {
  // The position is null in a reader made for a missing or undersized record; that counts as
  // having no bytes.
  if (!pos || end - pos < 2) return false;
  out = int16_t(uint16_t((pos[0] << 8) | pos[1]));
  pos += 2;
  return true;
}
bool ReadInt64(const uint8_t*& pos, const uint8_t* end, uint64_t& out) {
  if (!pos || end - pos < 8) return false;
  // Each step shifts the earlier bytes up by eight bits, so the first byte read ends as the
  // highest.
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | pos[i];
  out = v;
  pos += 8;
  return true;
}
bool ReadByte(const uint8_t*& pos, const uint8_t* end, uint8_t& out) {
  if (!pos || end - pos < 1) return false;
  out = *pos++;
  return true;
}

void YDDataObjectReader::ReadInt16(int16_t& out) {
  if (fFailed) return;
  if (!Shelving::ReadInt16(fPos, fEnd, out)) Fail();
}
void YDDataObjectReader::ReadInt32(int32_t& out) {
  uint8_t b[4];
  if (Take(b, 4)) out = int32_t((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]);
}
void YDDataObjectReader::ReadInt64(uint64_t& out) {
  if (fFailed) return;
  if (!Shelving::ReadInt64(fPos, fEnd, out)) Fail();
}
void YDDataObjectReader::ReadCount(int64_t& out) {
  int32_t raw = 0;
  // Kept so that a bad count puts the position back to its first byte, and the trace names the
  // offset of the count itself.
  const uint8_t* start = fPos;
  if (fFailed) return;
  ReadInt32(raw);
  if (fFailed) return;
  int64_t count = raw;  // sign-extended
  // Every counted entry takes at least one byte, so a count above the bytes left cannot be true.
  // With 12 bytes left, 13 fails here, before a caller sizes a list by it.
  if (count < 0 || uint64_t(count) > Remaining()) {
    fPos = start;
    Fail();
    return;
  }
  out = count;
}
// Keeps the stored byte as it is, while the overload for bool turns any nonzero byte into true.
void YDDataObjectReader::ReadBool(uint8_t& out) { Take(&out, 1); }
void YDDataObjectReader::ReadBool(bool& out) {
  uint8_t b;
  if (Take(&b, 1)) out = b != 0;
}
void YDDataObjectReader::ReadByte(uint8_t& out) {
  if (fFailed) return;
  if (!Shelving::ReadByte(fPos, fEnd, out)) Fail();
}
void YDDataObjectReader::ReadString(TXString& out, int encoding) {
  CheckEncoding(encoding);
  if (fFailed) return;
  const uint8_t* start = fPos;
  int32_t length = 0;
  ReadInt32(length);
  if (fFailed) return;
  // The length is in encoded bytes and is checked before the text is touched: on failure the
  // target keeps its old value. A length of zero is valid and gives an empty text.
  if (length < 0 || size_t(length) > Remaining()) {
    fPos = start;
    Fail();
    return;
  }
  out.AssignEncoded(reinterpret_cast<const char*>(fPos), size_t(length), TXStringEncoding(encoding));
  fPos += length;
}
bool YDDataObjectReader::ReadStringBytes(const uint8_t*& bytes, size_t& length) {
  if (fFailed) return false;
  const uint8_t* start = fPos;
  int32_t stored = 0;
  ReadInt32(stored);
  if (fFailed) return false;
  if (stored < 0 || size_t(stored) > Remaining()) {
    fPos = start;
    Fail();
    return false;
  }
  // Points into the stream itself, without a copy, so it is usable only while the record's memory
  // stays in place.
  bytes = fPos;
  length = size_t(stored);
  fPos += stored;
  return true;
}
void YDDataObjectReader::StepBack() {
  // Goes back over one 32-bit value. After a failure it does nothing, because the failed read
  // consumed no bytes.
  if (!fFailed && fPos - fBegin >= 4) fPos -= 4;
}

// --- composite values ----------------------------------------------------------

void WriteHostPoint2D(YDDataObjectStreamer& s, const WorldPt& p) {
  s.WriteDouble(p.x);
  s.WriteDouble(p.y);
}
void ReadHostPoint2D(YDDataObjectReader& r, WorldPt& p) {
  r.ReadDouble(p.x);
  r.ReadDouble(p.y);
}
void WritePoint3D(YDDataObjectStreamer& s, const YDFC::Math::YDPoint3D& p) {
  s.WriteDouble(p.x);
  s.WriteDouble(p.y);
  s.WriteDouble(p.z);
}
void ReadPoint3D(YDDataObjectReader& r, YDFC::Math::YDPoint3D& p) {
  r.ReadDouble(p.x);
  r.ReadDouble(p.y);
  r.ReadDouble(p.z);
}
void WriteVector3D(YDDataObjectStreamer& s, const WorldPt3& v) {
  s.WriteDouble(v.x);
  s.WriteDouble(v.y);
  s.WriteDouble(v.z);
}
void ReadVector3D(YDDataObjectReader& r, WorldPt3& v) {
  r.ReadDouble(v.x);
  r.ReadDouble(v.y);
  r.ReadDouble(v.z);
}
void WriteMatrix(YDDataObjectStreamer& s, const YDFC::Math::YDTransformMatrix& m) {
  // Row by row, in the order of the host's matrix; ReadMatrix must walk it in the same order.
  for (const auto& row : m.GetHostMatrix()->mat)
    for (double v : row) s.WriteDouble(v);
}
void ReadMatrix(YDDataObjectReader& r, YDFC::Math::YDTransformMatrix& m) {
  for (auto& row : m.GetHostMatrix()->mat)
    for (double& v : row) r.ReadDouble(v);
}
void WriteBox3D(YDDataObjectStreamer& s, const YDFC::Math::YDBox3D& box) {
  WritePoint3D(s, box.GetMin());
  WritePoint3D(s, box.GetMax());
}
void ReadBox3D(YDDataObjectReader& r, YDFC::Math::YDBox3D& box) {
  YDFC::Math::YDPoint3D a, b;
  ReadPoint3D(r, a);
  ReadPoint3D(r, b);
  // Set only when both corners were read, so a short stream leaves the box unchanged rather than
  // half new.
  if (!r.Failed()) box.Set(a, b);
}
void WriteStringArray(YDDataObjectStreamer& s, const TXStringArray& list, int encoding) {
  s.WriteCount(list.GetSize());
  for (const TXString& t : list) s.WriteString(t, encoding);
}
void ReadStringArray(YDDataObjectReader& r, TXStringArray& list, int encoding) {
  int64_t count = 0;
  r.ReadCount(count);
  if (r.Failed()) return;
  // Sized before the texts are read, so a failure part-way leaves the list at the stored count
  // with the later texts unread.
  list.SetSize(size_t(count));
  for (int64_t i = 0; i < count && !r.Failed(); ++i) r.ReadString(list[size_t(i)], encoding);
}
void WriteStringVector(YDDataObjectStreamer& s, const std::vector<TXString>& list) {
  s.WriteCount(list.size());
  // The encoding is fixed here but a parameter of ReadStringVector: a list written by this
  // function must be read with kStreamMacRoman.
  for (const TXString& t : list) s.WriteString(t, kStreamMacRoman);
}
void ReadStringVector(YDDataObjectReader& r, std::vector<TXString>& list, int encoding) {
  int64_t count = 0;
  r.ReadCount(count);
  for (int64_t i = 0; i < count && !r.Failed(); ++i) {
    TXString t;
    r.ReadString(t, encoding);
    // Appends to what the list already holds; a caller wanting only the stored texts passes an
    // empty one.
    if (!r.Failed()) list.push_back(t);
  }
}
void WriteInt16Array(YDDataObjectStreamer& s, const HandleArray<int16_t>& values) {
  // The count takes two bytes here, not the four that ReadCount expects, so this array must be
  // read by ReadInt16Array.
  s.WriteInt16(values.Count());
  for (int16_t v : values) s.WriteInt16(v);
}
void ReadInt16Array(YDDataObjectReader& r, HandleArray<int16_t>& values) {
  int16_t count = 0;
  r.ReadInt16(count);
  if (r.Failed()) return;
  // Cleared only once the count has been read, so a failure there keeps the old values. A negative
  // count leaves the array empty.
  values.Clear();
  for (int i = 0; i < count && !r.Failed(); ++i) {
    int16_t v = 0;
    r.ReadInt16(v);
    if (!r.Failed()) values.Append(v);
  }
}
void WriteTextMap(YDDataObjectStreamer& s, const std::map<TXString, TXString>& map) {
  s.WriteCount(map.size());
  for (const auto& [key, value] : map) {
    s.WriteString(key, kStreamMacRoman);
    s.WriteString(value, kStreamMacRoman);
  }
}
void ReadTextMap(YDDataObjectReader& r, std::map<TXString, TXString>& map) {
  int64_t count = 0;
  r.ReadCount(count);
  for (int64_t i = 0; i < count && !r.Failed(); ++i) {
    TXString key, value;
    r.ReadString(key, kStreamMacRoman);
    r.ReadString(value, kStreamMacRoman);
    // Entries are merged into the map, and keys already there but not in the stream stay.
    if (!r.Failed()) map[key] = value;  // a later entry of the same key wins
  }
}

// --- records -------------------------------------------------------------------

uint8_t* RecordBytes(KDObjectHandle record) { return record ? *reinterpret_cast<uint8_t**>(record) : nullptr; }

// The whole size, header included; 0 for a null record or without the host.
size_t RecordSize(KDObjectHandle record) {
  size_t bytes = 0;
  if (record && gSDK) gSDK->GetObjectMemorySize(record, bytes);
  return bytes;
}

namespace {
// A reader over a record's stream area; an area too small for a header is
// an empty one.
YDDataObjectReader ReaderOn(KDObjectHandle record) {
  uint8_t* bytes = RecordBytes(record);
  size_t size = RecordSize(record);
  if (!bytes || size < kRecordHeaderSize) return YDDataObjectReader(nullptr, nullptr);
  return YDDataObjectReader(bytes + kRecordHeaderSize, bytes + size);
}
}  // namespace

void YDNamedDataObject::ReadVersion(YDDataObjectReader& reader, int32_t& out) {
  int32_t version = 0;
  reader.ReadInt32(version);
  // A first value of zero or less is not taken as a version: the reader goes back, and the same
  // four bytes are then read as the length of the name. The version is reported as 0.
  if (version <= 0) {
    version = 0;
    reader.StepBack();
  }
  out = version;
  reader.SetVersion(version);
}

TXString YDNamedDataObject::ReadHeader(YDDataObjectReader& reader) {
  int32_t version = 0;
  ReadVersion(reader, version);
  TXString name;
  reader.ReadString(name, kStreamMacRoman);
  return name;
}

TXString YDNamedDataObject::ReadRecordName(KDObjectHandle record) const {
  YDDataObjectReader reader = ReaderOn(record);
  return ReadHeader(reader);
}

// The order is the stored format: Read, ReadHeader and IsRecordNamed all expect the version first
// and the name next.
void YDNamedDataObject::Write(YDDataObjectStreamer& streamer) {
  streamer.WriteInt32(GetVersion());
  streamer.WriteString(fName, kStreamMacRoman);
  WriteFields(streamer);
}

bool YDNamedDataObject::Read(YDDataObjectReader& reader) {
  int32_t version = fStoredVersion;
  reader.ReadInt32(version);
  if (reader.Failed()) return false;
  if (version <= 0) {
    version = 0;
    reader.StepBack();
  }
  fStoredVersion = version;
  // Set before the fields are read, so that ReadFields can follow the layout of the stored
  // version.
  reader.SetVersion(version);
  // The stored name replaces the object's own without a comparison; choosing the right record is
  // up to FindDataBlob.
  reader.ReadString(fName, kStreamMacRoman);
  if (reader.Failed()) return false;
  ReadFields(reader);
  if (reader.Failed()) {
    // False does not mean untouched: the version, the name and the fields before the break already
    // hold stored values.
    Trace(3, "YDNamedDataObject: record '%s' of tag '%s' ends early; the fields not read keep their values",
          fName.GetCharPtr(), TagText(fTag).c_str());
    return false;
  }
  return true;
}

// Compares the name inside the record's bytes, without building a TXString for the usual short
// ASCII name. Names that are longer, hold other bytes or cannot be read go through ReadRecordName
// instead.
bool YDNamedDataObject::IsRecordNamed(KDObjectHandle record) const {
  YDDataObjectReader reader = ReaderOn(record);
  int32_t version = 0;
  ReadVersion(reader, version);
  const uint8_t* bytes = nullptr;
  size_t length = 0;
  if (!reader.ReadStringBytes(bytes, length)) return ReadRecordName(record) == fName;
  // Mac Roman keeps the ASCII units as they are, one unit a byte; the names
  // are compared as TXString compares them (same length, then case-blind).
  // Names with other bytes are decoded.
  constexpr size_t kShort = 64;
  char16_t units[kShort + 1];
  if (length > kShort) return ReadRecordName(record) == fName;
  for (size_t i = 0; i < length; ++i) {
    if (bytes[i] == 0 || bytes[i] >= 0x80) return ReadRecordName(record) == fName;
    units[i] = char16_t(bytes[i]);
  }
  // The comparison below needs a terminated text; the array has one unit more than kShort, so a
  // name of 64 still fits.
  units[length] = 0;
  if (length != fName.GetLength()) return false;
  return lstrcmpiW(units, fName.GetData()) == 0;
}

KDObjectHandle YDNamedDataObject::FindDataBlob(KDObjectHandle owner, KDObjectHandle after) const {
  if (!owner || !gSDK) return nullptr;
  KDObjectHandle record = nullptr;
  if (after) {
    // The search resumes behind the given record, so passing the last result finds the next record
    // of the same name.
    KDObjectHandle next = gSDK->GetNextObject(after);
    record = next ? gSDK->FindAttachedDataFrom(next, int32_t(fTag)) : nullptr;
  } else {
    record = gSDK->FindAttachedData(owner, int32_t(fTag));
  }
  while (record) {
    if (IsRecordNamed(record)) return record;
    // Stepping past the rejected record first is what makes the loop advance.
    KDObjectHandle next = gSDK->GetNextObject(record);
    if (!next) return nullptr;
    record = gSDK->FindAttachedDataFrom(next, int32_t(fTag));
  }
  return nullptr;
}

bool YDNamedDataObject::LoadFromRecord(KDObjectHandle record) {
  if (!record) return false;
  // The size asked of the host once, for the reader and the record size both.
  fRecordSize = RecordSize(record);
  uint8_t* bytes = RecordBytes(record);
  YDDataObjectReader reader = !bytes || fRecordSize < kRecordHeaderSize
                                  ? YDDataObjectReader(nullptr, nullptr)
                                  : YDDataObjectReader(bytes + kRecordHeaderSize, bytes + fRecordSize);
  bool whole = Read(reader);
  // The size holds a value only while Read is running, for use by the fields being read.
  fRecordSize = 0;
  return whole;
}

bool YDNamedDataObject::LoadFromObject(KDObjectHandle owner) { return LoadFromRecord(FindDataBlob(owner)); }

KDObjectHandle YDNamedDataObject::RemoveFromObject(KDObjectHandle owner) {
  // Removes the first record of this tag and name; RemoveAllFromObject is the one that repeats the
  // search.
  KDObjectHandle record = FindDataBlob(owner);
  if (!record) return nullptr;
  if (fUndo) gSDK->RecordObjectBeforeDelete(record);
  return gSDK->DeleteAttachedData(record, owner);
}

void YDNamedDataObject::RemoveAllFromObject(KDObjectHandle owner) {
  // Until no record is found, whatever the host answers for each deletion.
  while (KDObjectHandle record = FindDataBlob(owner)) {
    if (fUndo) gSDK->RecordObjectBeforeDelete(record);
    gSDK->DeleteAttachedData(record, owner);
  }
}

void YDNamedDataObject::AttachToObject(KDObjectHandle owner) { AttachRecord(owner); }

KDObjectHandle YDNamedDataObject::AttachRecord(KDObjectHandle owner) {
  if (!owner || !gSDK) return nullptr;
  YDDataObjectSizer sizer;
  Write(sizer);
  uint64_t size = sizer.GetSize();
  // Allocated at the exact size of the stream plus the header, which is why the measuring pass has
  // to come first.
  KDObjectHandle record = gSDK->CreateAttachedData(owner, int32_t(fTag), size_t(size + kRecordHeaderSize));
  if (!record) return nullptr;
  if (fUndo) gSDK->RecordNewObjectForUndo(record);
  YDDataObjectWriter writer(RecordBytes(record) + kRecordHeaderSize);
  Write(writer);
  return record;
}

void YDNamedDataObject::SaveToObject(KDObjectHandle owner) {
  if (!owner) return;
  // The old record goes first; otherwise the search would have two of the same name to choose
  // from.
  RemoveFromObject(owner);
  AttachToObject(owner);
}

bool YDNamedDataObject::WriteInPlace(KDObjectHandle record) {
  uint8_t* bytes = RecordBytes(record);
  size_t size = RecordSize(record);
  // A shorter stream is accepted and leaves old bytes at the end. In an area of 40 bytes a stream
  // of 32 is written and the last 8 stay; the reader does not reach them, as the fields end
  // earlier.
  if (!bytes || size < kRecordHeaderSize || GetStreamSize() > size - kRecordHeaderSize) return false;
  YDDataObjectWriter writer(bytes + kRecordHeaderSize);
  Write(writer);
  return true;
}

bool YDNamedDataObject::RecordHolds(KDObjectHandle record) {
  const uint8_t* bytes = RecordBytes(record);
  const size_t size = RecordSize(record);
  // Equal size is required, so a record with leftover bytes from WriteInPlace counts as different
  // even when its fields match.
  if (!bytes || size < kRecordHeaderSize || GetStreamSize() != size - kRecordHeaderSize) return false;
  std::vector<uint8_t> stream(size - kRecordHeaderSize);
  YDDataObjectWriter writer(stream.data());
  Write(writer);
  return std::memcmp(stream.data(), bytes + kRecordHeaderSize, stream.size()) == 0;
}

// Returns the record only if it already held the same bytes. Null also follows a save, so it must
// not be read as a failure.
KDObjectHandle YDNamedDataObject::SaveIfChanged(KDObjectHandle owner) {
  if (!owner) return nullptr;
  KDObjectHandle record = FindDataBlob(owner);
  if (record && RecordHolds(record)) return record;
  SaveToObject(owner);
  return nullptr;
}

void YDNamedDataObject::SaveInPlace(KDObjectHandle owner) {
  KDObjectHandle record = FindDataBlob(owner);
  if (record && WriteInPlace(record)) return;
  // No record, or one too short for the new stream: a new one of the exact size.
  SaveToObject(owner);
}

uint64_t YDNamedDataObject::GetStreamSize() {
  YDDataObjectSizer sizer;
  Write(sizer);
  return sizer.GetSize();
}

bool YDNamedDataObject::ExistsFrom(KDObjectHandle owner, uint32_t firstTag) const {
  if (!owner || !gSDK) return false;
  // Only records from the first one of this tag onward are considered; a matching record attached
  // before it is not reported.
  KDObjectHandle start = gSDK->FindAttachedData(owner, int32_t(firstTag));
  if (!start) return false;
  KDObjectHandle record = gSDK->FindAttachedDataFrom(start, int32_t(fTag));
  while (record) {
    if (IsRecordNamed(record)) return true;
    KDObjectHandle next = gSDK->GetNextObject(record);
    record = next ? gSDK->FindAttachedDataFrom(next, int32_t(fTag)) : nullptr;
  }
  return false;
}

TXString NumberedMarker::Name() const {
  char text[32];
  std::snprintf(text, sizeof text, "%d", int(fIndex));
  return TXString(text);
}
// Goes through SaveToObject, so an existing marker of the same number is replaced, not doubled.
void NumberedMarker::CreateOn(KDObjectHandle owner) const { EmptyNamedDataObject(Name(), fTag).SaveToObject(owner); }
void NumberedMarker::LoadFrom(KDObjectHandle owner) const { EmptyNamedDataObject(Name(), fTag).LoadFromObject(owner); }
KDObjectHandle NumberedMarker::FindOn(KDObjectHandle owner) const {
  return EmptyNamedDataObject(Name(), fTag).FindDataBlob(owner);
}

// The index must have been built for this same owner and the marker's tag, as it alone decides
// whether a record exists.
KDObjectHandle NumberedMarker::FindOrCreateIn(KDObjectHandle owner, NamedRecordIndex& index) const {
  const TXString name = Name();
  if (KDObjectHandle found = index.Find(name)) return found;
  // No record of the tag has this name (so CreateOn would remove none): the
  // new record is the only one of its name, the one a lookup finds.
  KDObjectHandle made = EmptyNamedDataObject(name, fTag).AttachRecord(owner);
  // Added at once, so that a second request for the same number through this index finds the new
  // record.
  if (made) index.Add(name, made);
  return made;
}

NamedRecordIndex::NamedRecordIndex(KDObjectHandle owner, uint32_t tag) {
  if (!owner || !gSDK) return;
  for (KDObjectHandle record = gSDK->FindAttachedData(owner, int32_t(tag)); record;) {
    YDDataObjectReader reader = ReaderOn(record);
    // Only the version and name are read, in one pass over the records, so later lookups by name
    // need no host calls.
    fRecords.emplace_back(YDNamedDataObject::ReadHeader(reader), record);
    KDObjectHandle next = gSDK->GetNextObject(record);
    record = next ? gSDK->FindAttachedDataFrom(next, int32_t(tag)) : nullptr;
  }
}

KDObjectHandle NamedRecordIndex::Find(const TXString& name) const {
  // The first match wins, in the order the host lists the records, as with FindDataBlob.
  for (const auto& [recordName, record] : fRecords)
    if (recordName == name) return record;
  return nullptr;
}

TXString FormatDouble(double value) {
  char text[512];
  // Six decimals: 2.5 gives "2.500000". The largest double needs 309 digits before the point,
  // which the buffer holds.
  std::snprintf(text, sizeof text, "%lf", value);
  return TXString(text);
}

}  // namespace Shelving
