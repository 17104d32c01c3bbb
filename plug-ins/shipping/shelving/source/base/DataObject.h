// Stored furniture state: data objects whose fields turn into a big-endian
// byte stream kept in a tagged attached data record of a host object. A
// record is found by its four-character tag and the object's name, which
// leads the stream; the host's record header fills the first 84 bytes.
//
// Stream: version (int32), name (string in Mac Roman), then the fields. All
// integers big-endian, doubles as their eight IEEE bytes big-endian, strings
// as a 32-bit byte count and the bytes, no terminator, no padding.
//
// Records come from documents and other modules, so the reader never leaves
// the record: a read that would pass the end, or a length or count that is
// negative or larger than what is left, stops the reading. The values not
// yet read keep what they held (a loaded object keeps its defaults for them)
// and the failure goes to the trace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "HandleArray.h"
#include "HostTypes.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "YDTypes.h"

namespace YDFC::Math {
class YDBox3D;
class YDPoint3D;
class YDTransformMatrix;
}  // namespace YDFC::Math

namespace Shelving {

// A four-character tag, first character most significant.
constexpr uint32_t FourCC(const char (&t)[5]) {
  return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) | (uint32_t(uint8_t(t[2])) << 8) |
         uint32_t(uint8_t(t[3]));
}

// Encodings of the string primitive: only these two are stored.
inline constexpr int kStreamMacRoman = 0;
inline constexpr int kStreamUTF8 = 3;
inline constexpr size_t kRecordHeaderSize = 84;
extern const char* const kUnsupportedEncodingMessage;

// In-place byte-order swaps of the stream.
void Swap2(void* bytes);
void Swap4(void* bytes);
void Swap8(void* bytes);
void SwapDouble(void* bytes);

class YDDataObjectStreamer {
 public:
  virtual ~YDDataObjectStreamer() = default;
  virtual void WriteDouble(double value) = 0;
  virtual void WriteInt16(int value) = 0;
  virtual void WriteInt32(int value) = 0;
  virtual void WriteInt64(uint64_t value) = 0;
  virtual void WriteSize(uint64_t value) = 0;
  virtual void WriteString(const TXString& text, int encoding) = 0;
  virtual void WriteReal(double value) = 0;
  virtual void WriteBool(uint8_t value) = 0;
  virtual void WriteByte(uint8_t value) = 0;
  virtual void WriteUInt16(int value) = 0;
  // Counts of collections: the low 32 bits through WriteInt32.
  void WriteCount(uint64_t count) { WriteInt32(int(uint32_t(count))); }
};

// Counts the bytes the writer would write.
class YDDataObjectSizer : public YDDataObjectStreamer {
 public:
  void WriteDouble(double) override { fSize += 8; }
  void WriteInt16(int) override { fSize += 2; }
  void WriteInt32(int) override { fSize += 4; }
  void WriteInt64(uint64_t) override { fSize += 8; }
  void WriteSize(uint64_t value) override { WriteInt64(value); }
  void WriteString(const TXString& text, int encoding) override;
  void WriteReal(double value) override { WriteDouble(value); }
  void WriteBool(uint8_t) override { fSize += 1; }
  void WriteByte(uint8_t) override { fSize += 1; }
  void WriteUInt16(int) override { fSize += 2; }
  uint64_t GetSize() const { return fSize; }

 private:
  uint64_t fSize = 0;
};

// Writes into a caller's buffer from the position on. It checks no bound:
// the caller hands it a buffer of the size a sizer counted for the same
// writes (the two visit the same primitives in the same order).
class YDDataObjectWriter : public YDDataObjectStreamer {
 public:
  YDDataObjectWriter() = default;
  explicit YDDataObjectWriter(uint8_t* position) : fPos(position) {}
  void WriteDouble(double value) override;
  void WriteInt16(int value) override;
  void WriteInt32(int value) override;
  void WriteInt64(uint64_t value) override;
  void WriteSize(uint64_t value) override { WriteInt64(value); }
  void WriteString(const TXString& text, int encoding) override;
  void WriteReal(double value) override { WriteDouble(value); }
  void WriteBool(uint8_t value) override { Put(&value, 1); }
  void WriteByte(uint8_t value) override { Put(&value, 1); }
  void WriteUInt16(int value) override { WriteInt16(value); }
  // Where the next byte goes.
  uint8_t* Position() const { return fPos; }

 private:
  void Put(const void* bytes, size_t count);
  uint8_t* fPos = nullptr;
};

// Readers on a bare position, for code that walks a block of bytes of its
// own (a record's memory past the header). Each reads big-endian, advances
// `pos` past what it took and returns true; with fewer bytes left before `end`
// than it needs it reads nothing, leaves `pos` and `out` alone and returns
// false.
bool ReadInt16(const uint8_t*& pos, const uint8_t* end, int16_t& out);
bool ReadInt64(const uint8_t*& pos, const uint8_t* end, uint64_t& out);
bool ReadByte(const uint8_t*& pos, const uint8_t* end, uint8_t& out);

// Reads a stream area. Every read advances past what it consumed; after a
// failure nothing more is read and outputs stay untouched.
class YDDataObjectReader {
 public:
  YDDataObjectReader(const uint8_t* begin, const uint8_t* end) : fPos(begin), fBegin(begin), fEnd(end) {}
  void ReadDouble(double& out);
  void ReadReal(double& out) { ReadDouble(out); }
  void ReadInt16(int16_t& out);
  void ReadInt32(int32_t& out);
  void ReadInt32(int& out, int) { ReadInt32(out); }
  void ReadInt64(uint64_t& out);
  void ReadSize(uint64_t& out) { ReadInt64(out); }
  // 4 bytes sign-extended; a negative count, or one larger than the bytes
  // left (every element takes at least one), fails.
  void ReadCount(int64_t& out);
  void ReadBool(uint8_t& out);
  void ReadBool(bool& out);
  void ReadByte(uint8_t& out);
  void ReadString(TXString& out, int encoding);
  // A string's stored bytes as they stand (the same checks as ReadString);
  // false, nothing read, when it does not read.
  bool ReadStringBytes(const uint8_t*& bytes, size_t& length);
  void StepBack();
  void SetVersion(int version) { fVersion = version; }
  int GetVersion() const { return fVersion; }
  bool Failed() const { return fFailed; }
  size_t Offset() const { return size_t(fPos - fBegin); }
  size_t Remaining() const { return size_t(fEnd - fPos); }

 private:
  bool Take(void* out, size_t count);
  void Fail();
  const uint8_t* fPos;
  const uint8_t* fBegin;
  const uint8_t* fEnd;
  int fVersion = 1;
  bool fFailed = false;
};

// Composite values.
void WriteHostPoint2D(YDDataObjectStreamer& s, const WorldPt& p);
void ReadHostPoint2D(YDDataObjectReader& r, WorldPt& p);
void WritePoint3D(YDDataObjectStreamer& s, const YDFC::Math::YDPoint3D& p);
void ReadPoint3D(YDDataObjectReader& r, YDFC::Math::YDPoint3D& p);
// A 3D vector: x, y, z.
void WriteVector3D(YDDataObjectStreamer& s, const WorldPt3& v);
void ReadVector3D(YDDataObjectReader& r, WorldPt3& v);
void WriteMatrix(YDDataObjectStreamer& s, const YDFC::Math::YDTransformMatrix& m);
void ReadMatrix(YDDataObjectReader& r, YDFC::Math::YDTransformMatrix& m);
// The minimum corner, then the maximum; read back as the box of the two
// corners, whichever way round they were stored.
void WriteBox3D(YDDataObjectStreamer& s, const YDFC::Math::YDBox3D& box);
void ReadBox3D(YDDataObjectReader& r, YDFC::Math::YDBox3D& box);
void WriteStringArray(YDDataObjectStreamer& s, const TXStringArray& list, int encoding);
void ReadStringArray(YDDataObjectReader& r, TXStringArray& list, int encoding);
void WriteStringVector(YDDataObjectStreamer& s, const std::vector<TXString>& list);
void ReadStringVector(YDDataObjectReader& r, std::vector<TXString>& list, int encoding);
// 16-bit values in a handle array: count and values as WriteInt16. The
// reader empties the array first; values past the array's limit are read
// and dropped.
void WriteInt16Array(YDDataObjectStreamer& s, const HandleArray<int16_t>& values);
void ReadInt16Array(YDDataObjectReader& r, HandleArray<int16_t>& values);
// Text -> text maps in key order: count, then key and value (Mac Roman).
void WriteTextMap(YDDataObjectStreamer& s, const std::map<TXString, TXString>& map);
void ReadTextMap(YDDataObjectReader& r, std::map<TXString, TXString>& map);

class YDDataObject {
 public:
  YDDataObject() = default;
  explicit YDDataObject(uint32_t tag) : fTag(tag) {}
  virtual ~YDDataObject() = default;
  virtual void WriteFields(YDDataObjectStreamer& streamer) = 0;
  virtual void ReadFields(YDDataObjectReader& reader) = 0;
  uint32_t GetTag() const { return fTag; }

 protected:
  uint32_t fTag = 0;
};

class YDNamedDataObject : public YDDataObject {
 public:
  explicit YDNamedDataObject(uint32_t tag) : YDDataObject(tag) {}
  YDNamedDataObject(const TXString& name, uint32_t tag) : YDDataObject(tag), fName(name) {}
  YDNamedDataObject(const YDNamedDataObject&) = default;
  YDNamedDataObject& operator=(const YDNamedDataObject&) = default;
  ~YDNamedDataObject() override = default;

  virtual void Write(YDDataObjectStreamer& streamer);
  virtual void SaveToObject(KDObjectHandle owner);
  // True when the whole stream was read; false when it ended early or was
  // malformed (what was read before stays read).
  virtual bool Read(YDDataObjectReader& reader);
  // What Read answered; false when no record was found (the fields are
  // then left as they were).
  virtual bool LoadFromObject(KDObjectHandle owner);
  // What the host's deletion answered; null when there was no record.
  virtual KDObjectHandle RemoveFromObject(KDObjectHandle owner);
  virtual void AttachToObject(KDObjectHandle owner);
  // AttachToObject answering the record made (null when none was).
  KDObjectHandle AttachRecord(KDObjectHandle owner);
  virtual void RemoveAllFromObject(KDObjectHandle owner);
  virtual int GetVersion() const { return 1; }
  virtual TXString GetText() const { return TXString(); }

  KDObjectHandle FindDataBlob(KDObjectHandle owner, KDObjectHandle after = nullptr) const;
  bool HasDataOnObject(KDObjectHandle owner) const { return FindDataBlob(owner) != nullptr; }
  bool LoadFromRecord(KDObjectHandle record);
  // Rewrites a matching record in place when the new stream fits its stream
  // area exactly or with room to spare; otherwise replaces it as SaveToObject.
  void SaveInPlace(KDObjectHandle owner);
  void Save(KDObjectHandle owner) { SaveToObject(owner); }
  // False (nothing written) when the stream does not fit the record.
  bool WriteInPlace(KDObjectHandle record);
  // True when the record's stream area holds exactly the stream this object
  // writes now (same size, same bytes).
  bool RecordHolds(KDObjectHandle record);
  // SaveToObject, except that a first record of this name that already holds
  // exactly this stream is left as it is (no record deleted and made again,
  // so nothing an undo would have to bring back). Answers the record left,
  // or null when the object was saved anew.
  KDObjectHandle SaveIfChanged(KDObjectHandle owner);
  TXString ReadRecordName(KDObjectHandle record) const;
  // ReadRecordName(record) == GetName(), without decoding a stored name that
  // cannot be equal.
  bool IsRecordNamed(KDObjectHandle record) const;
  static TXString ReadHeader(YDDataObjectReader& reader);
  static void ReadVersion(YDDataObjectReader& reader, int32_t& out);
  uint64_t GetStreamSize();
  uint64_t GetRecordSize() { return GetStreamSize() + kRecordHeaderSize; }
  bool ExistsFrom(KDObjectHandle owner, uint32_t firstTag) const;

  const TXString& GetName() const { return fName; }
  void SetName(const TXString& name) { fName = name; }
  int32_t GetStoredVersion() const { return fStoredVersion; }
  void EnableUndo() { fUndo = true; }
  bool IsUndoEnabled() const { return fUndo; }
  uint64_t GetRecordSizeWhileReading() const { return fRecordSize; }
  static constexpr size_t RecordHeaderSize = kRecordHeaderSize;

 private:
  TXString fName;
  int32_t fStoredVersion = 0;
  uint64_t fRecordSize = 0;
  bool fUndo = false;
};

// A record without fields: a marker, and an owner of nested records.
class EmptyNamedDataObject : public YDNamedDataObject {
 public:
  EmptyNamedDataObject(const TXString& name, uint32_t tag) : YDNamedDataObject(name, tag) {}
  void WriteFields(YDDataObjectStreamer&) override {}
  void ReadFields(YDDataObjectReader&) override {}
};

// The records of one tag attached to an owner, in their order, each name
// read once: finding many names among them walks the owner's records once,
// not once a name. Valid while no record of the tag is added to the owner
// or removed from it.
class NamedRecordIndex {
 public:
  NamedRecordIndex(KDObjectHandle owner, uint32_t tag);
  // The first record of that name, as YDNamedDataObject::FindDataBlob
  // finds it; null when there is none.
  KDObjectHandle Find(const TXString& name) const;
  // A record just attached to the owner under a name no record had.
  void Add(const TXString& name, KDObjectHandle record) { fRecords.emplace_back(name, record); }
  // Every record of the tag on the owner with its name, in their order.
  const std::vector<std::pair<TXString, KDObjectHandle>>& Records() const { return fRecords; }

 private:
  std::vector<std::pair<TXString, KDObjectHandle>> fRecords;
};

// The record named by a decimal index: nodes of record trees.
class NumberedMarker {
 public:
  NumberedMarker(uint32_t tag, int64_t index) : fTag(tag), fIndex(index) {}
  TXString Name() const;
  void CreateOn(KDObjectHandle owner) const;
  void LoadFrom(KDObjectHandle owner) const;
  KDObjectHandle FindOn(KDObjectHandle owner) const;
  // FindOn through an index of the owner's records of this marker's tag;
  // a missing marker is made (as CreateOn makes it) and added to the index.
  KDObjectHandle FindOrCreateIn(KDObjectHandle owner, NamedRecordIndex& index) const;

 private:
  uint32_t fTag;
  int64_t fIndex;
};

TXString FormatDouble(double value);

// The bytes of a record handle's block and its size (0 for null).
uint8_t* RecordBytes(KDObjectHandle record);
size_t RecordSize(KDObjectHandle record);

}  // namespace Shelving
