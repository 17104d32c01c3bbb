// The ZMD stream: a short header, then tagged values grouped in nested
// chunks, most significant byte first.
#pragma once

#include <cstdint>

#include "tessera/BaseFile.h"
#include "tessera/BaseTime.h"
#include "tessera/Math.h"
#include "tessera/String.h"

namespace Tessera {

class BaseDocument;
class BaseContainer;
class GeData;
class TransArray;
class BaseBitmap;
class PagedSelect;
struct Vector;

// Four ASCII characters as the int32 the header stores them as.
constexpr int32_t MakeIdent(char a, char b, char c, char d) {
  return int32_t((uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
                 uint32_t(uint8_t(d)));
}
constexpr int32_t kIdentDocument = MakeIdent('Z', 'M', 'D', '6');
constexpr int32_t kIdentPaint = MakeIdent('K', 'p', 'n', 't');
constexpr int32_t kIdentBugs = MakeIdent('b', 'u', 'g', 's');
constexpr int32_t kFileVersionWritten = 13000;

enum HyperTag : uint8_t {
  kTagChunkStart = 1,
  kTagChunkEnd = 2,
  kTagChar = 11,
  kTagUChar = 12,
  kTagInt16 = 13,
  kTagUInt16 = 14,
  kTagInt32 = 15,
  kTagUInt32 = 16,
  kTagInt64 = 17,
  kTagUInt64 = 18,
  kTagFloat = 19,
  kTagFloat64 = 20,
  kTagBool = 21,
  kTagTime = 22,
  kTagVector = 23,
  kTagVector64 = 24,
  kTagMatrix = 25,
  kTagMatrix64 = 26,
  kTagVector32 = 27,
  kTagMatrix32 = 28,
  kTagFloat32 = 29,
  kTagMemory = 128,
  kTagImage = 129,
  kTagString = 130,
  kTagFilename = 131,
  kTagContainer = 132,
  kTagVectorArray = 133,
  kTagQuadArray = 134,
  kTagUInt16Array = 135,
  kTagLegacyArray = 136,
  kTagFloat32Array = 137,
  kTagLegacyBlock = 138,
  kTagMemory64 = 139,
  kTagArray = 140,
};

enum HyperError : int32_t {
  kHyperErrFormat = -100,
  kHyperErrChunkList = -103,
  kHyperErrChunkSkip = -104,
};

enum ArrayElementType : int32_t {
  kArrayByte = 1,
  kArrayInt16 = 2,
  kArrayInt32 = 3,
  kArrayInt64 = 4,
  kArrayFloat32 = 5,
  kArrayFloat64 = 6,
  kArrayNativeFloat = 7,
};

class HyperFile : public LibraryObject {
 public:
  using ReadProgress = void (*)(int32_t percent, void* user);
  using WriteProgress = void (*)(int64_t position, void* user);

  explicit HyperFile(BaseDocument* doc = nullptr);
  HyperFile(const HyperFile&) = delete;
  HyperFile& operator=(const HyperFile&) = delete;
  virtual ~HyperFile();

  bool Open(int32_t ident, const FilePath& path, int32_t mode);
  bool Close();
  int32_t GetError() const { return error_; }
  void SetError(int32_t code);

  bool ReadChar(int8_t* v);
  bool WriteChar(int8_t v);
  bool ReadUChar(uint8_t* v);
  bool WriteUChar(uint8_t v);
  bool ReadInt16(int16_t* v);
  bool WriteInt16(int16_t v);
  bool ReadUInt16(uint16_t* v);
  bool WriteUInt16(uint16_t v);
  bool ReadInt32(int32_t* v);
  bool WriteInt32(int32_t v);
  bool ReadUInt32(uint32_t* v);
  bool WriteUInt32(uint32_t v);
  bool ReadInt64(int64_t* v);
  bool WriteInt64(int64_t v);
  bool ReadUInt64(uint64_t* v);
  bool ReadFloat(double* v);
  bool WriteFloat(double v);
  bool ReadFloat64(double* v);
  bool WriteFloat64(double v);
  bool ReadFloat32(float* v);
  bool WriteFloat32(float v);
  bool ReadBool(bool* v);
  bool WriteBool(bool v);
  bool ReadTime(BaseTime* t);
  bool WriteTime(const BaseTime& t);
  bool ReadVector(Vector* v);
  bool WriteVector(const Vector& v);
  bool ReadVector64(Vector* v);
  bool WriteVector64(const Vector& v);
  bool ReadVector32(Vector32* v);
  bool WriteVector32(const Vector32& v);
  bool ReadMatrix(Matrix* m);
  bool WriteMatrix(const Matrix& m);
  bool ReadMatrix64(Matrix* m);
  bool WriteMatrix64(const Matrix& m);
  bool ReadMatrix32(Matrix32* m);
  bool WriteMatrix32(const Matrix32& m);
  // The block belongs to the caller (length 0: no block).
  bool ReadMemory(void** data, int64_t* size);
  bool WriteMemory(const void* data, int64_t size);
  bool ReadString(String* s);
  bool WriteString(const String& s);
  bool ReadFilename(FilePath* f);
  bool WriteFilename(const FilePath& f);
  // Legacy forms, read only; the memory belongs to the caller.
  bool ReadVectorArray(Vector** data, int32_t* count);
  bool ReadQuadArray(int32_t** data, int32_t* count);
  // The legacy 16-bit array (tag 135) of old files.
  bool ReadUInt16Array(uint16_t** data, int32_t* count);
  bool ReadFloat32Array(float** data, int32_t* count);
  // Counted integer arrays: the count as an int32 (0 alone when there are no
  // values), then an array value of that many elements. The reads allocate a
  // new block for the caller (none for a count of 0).
  bool WriteUInt32Array(const uint32_t* data, int32_t count);
  bool ReadUInt32Array(uint32_t** data, int32_t* count);
  bool WriteUInt16Array(const uint16_t* data, int32_t count);
  // Encoded images as bytes.
  bool ReadImage(void** data, int64_t* size);
  bool WriteImage(const void* data, int64_t size);
  // Image values with bitmaps: read bytes become the bitmap's stored data
  // (nothing changes for an empty value); a bitmap with pixels is written
  // saved in `format`, one with stored data as those bytes, else empty.
  bool ReadImage(BaseBitmap* bitmap);
  bool WriteImage(const BaseBitmap* bitmap, int32_t format, const BaseContainer* settings, int32_t bits);

  bool ReadTypedValue(GeData* v);
  bool WriteTypedValue(const GeData& v);
  bool ReadContainer(BaseContainer* c, bool clearFirst);
  bool WriteContainer(const BaseContainer& c);
  bool ReadArray(void* data, int32_t elementType, int32_t stride, int32_t count);
  bool WriteArray(const void* data, int32_t elementType, int32_t stride, int32_t count);
  // Counted arrays of numbers: int32 n (0 alone without values), then the
  // typed array; vectors as three arrays, all x, all y, all z. Readers
  // allocate the array (released with FreeMem; none for a count of 0);
  // vectors and doubles of files older than 11600 come as blocks of singles.
  bool WriteInt32Pair(int32_t a, int32_t b);
  // The head of a stored object array: element count, then level.
  bool WriteArrayHeader(int32_t count, int32_t level) { return WriteInt32(count) && WriteInt32(level); }
  bool ReadArrayHeader(int32_t* count, int32_t* level) { return ReadInt32(count) && ReadInt32(level); }
  bool ReadInt32Pair(int32_t* a, int32_t* b);
  bool WriteVectors(const Vector* values, int32_t count);
  bool ReadVectors(Vector** values, int32_t* count);
  bool WriteDoubles(const double* values, int32_t count);
  bool ReadDoubles(double** values, int32_t* count);
  bool WriteSingles(const float* values, int32_t count);
  bool ReadSingles(float** values, int32_t* count);
  bool WriteByteValues(const uint8_t* values, int32_t count);
  bool ReadByteValues(uint8_t** values, int32_t* count);
  bool WriteInt32Values(const int32_t* values, int32_t count);
  bool ReadInt32Values(int32_t** values, int32_t* count);
  bool WriteInt16Values(const int16_t* values, int32_t count);
  bool WriteInt16Values(const uint16_t* values, int32_t count);
  bool ReadInt16Values(int16_t** values, int32_t* count);
  // Blocks of little-endian words in files older than 11600.
  bool ReadLegacyInt32Block(int32_t** values, int32_t* count);
  bool ReadLegacyInt16Block(int16_t** values, int32_t* count);
  // A paged selection as the int32 values of its ranges (first, last, ...).
  bool WritePagedSelect(const PagedSelect& selection);
  bool ReadPagedSelect(PagedSelect* selection);

  // Reads the next tag byte, whatever it is (false at an error or the end).
  bool ReadChunkStart(uint8_t* tag);
  // Whether the next marker starts a chunk; nothing is consumed.
  bool NextIsChunkStart();
  bool ReadChunkIds(int32_t* id, int32_t* level);
  bool ReadChunkEnd();
  bool WriteChunkStart(int32_t id, int32_t level);
  bool WriteChunkEnd();
  bool ExpectTag(uint8_t tag);
  bool SkipValue(uint8_t tag);
  bool SkipChunk();
  bool SkipBytes(int64_t n);
  bool ReadRestOfChunk(void** bytes, int64_t* length, bool excludeEnd);
  bool WriteRawBytes(const void* bytes, int64_t length, bool rawHasEnd);

  int32_t GetFileVersion() const { return version_; }
  void SetFileVersion(int32_t v) { version_ = v; }
  bool IsVersionBefore7500() const { return version_ < 7500; }
  bool IsVersionBefore11600() const { return version_ < 11600; }
  bool IsSinglePrecision() const { return single_; }
  int32_t GetMode() const { return mode_; }
  int32_t GetTargetRelease() const { return targetRelease_; }
  void SetTargetRelease(int32_t r) { targetRelease_ = r; }
  void* GetOwner() const { return owner_; }
  void SetOwner(void* o) { owner_ = o; }
  BaseDocument* GetDocument() const { return document_; }
  void SetDocument(BaseDocument* d) { document_ = d; }
  int64_t GetFileLength() const { return fileLength_; }
  int64_t GetPosition();
  // Bytes left to read; every length read from the stream is checked
  // against it before anything is allocated.
  int64_t GetRemaining();
  // Whether `count` items read from the stream, each at least `storedBytes`
  // long there, can be in what is left of it: counts are checked this way
  // before memory is taken for them.
  // The product is never formed: a count near the top of the 64-bit range
  // would overflow it and pass.
  bool CountFits(int64_t count, int64_t storedBytes) {
    if (count < 0) return false;
    if (storedBytes <= 0) return GetRemaining() >= 0;
    return count <= GetRemaining() / storedBytes;
  }
  TransArray* GetTransArray() const { return trans_; }
  void SetReadProgress(ReadProgress cb, void* user) {
    readProgress_ = cb;
    readUser_ = user;
  }
  void SetWriteProgress(WriteProgress cb, void* user) {
    writeProgress_ = cb;
    writeUser_ = user;
  }
  // Load flags of the document being read (0x400, 0x800 end a read early).
  int32_t GetLoadFlags() const { return loadFlags_; }
  void SetLoadFlags(int32_t f) { loadFlags_ = f; }

  // The id written for a link target: numbered per save in the order the
  // targets are met, not the target's address. Where a process's objects lie
  // in memory is its secret (address-space randomisation rests on it); an
  // address stored in a saved file hands that secret in the clear to whoever
  // gets the file. Readers only join links to targets by comparing ids, so a
  // count serves them alike and the file format is unchanged.
  uint64_t GetWriteAliasId(const void* target);

  // Guards against nesting that would exhaust the stack on corrupt input.
  bool EnterNesting();
  void LeaveNesting() { --nesting_; }

  static bool IsSceneFile(const FilePath& path, int32_t kinds);
  static bool PathExists(const FilePath& path, bool asDirectory);

 private:
  bool Fail(int32_t code);
  bool FileFailed();
  bool CheckLength(int64_t n);
  bool ReadRaw(void* dst, int64_t n);
  bool ReadRawFloat(double* v);
  bool WriteRawFloat(double v);
  bool ReadLegacyContainer(BaseContainer* c, bool clearFirst);
  bool ReadLegacyCount(uint8_t tag, int32_t* n);
  // The array value of a counted array whose count has been read.
  template <typename T>
  bool ReadCountedItems(int32_t n, int32_t type, T** data, int32_t* count);
  template <typename T, typename ReadItem>
  bool ReadLegacyItems(int32_t items, int32_t storedItemBytes, T** data, int32_t* count, ReadItem read);
  void CountRead();
  void CountWritten();

  BaseFile file_;
  int32_t error_ = 0;
  bool single_ = true;
  int32_t mode_ = kFileRead;
  int64_t fileLength_ = 0;
  int32_t progress_ = 0;
  void* owner_ = nullptr;
  BaseDocument* document_ = nullptr;
  int32_t version_ = 6000;
  ReadProgress readProgress_ = nullptr;
  WriteProgress writeProgress_ = nullptr;
  void* readUser_ = nullptr;
  void* writeUser_ = nullptr;
  int32_t targetRelease_ = 0;
  TransArray* trans_ = nullptr;
  int32_t nesting_ = 0;
  int32_t loadFlags_ = 0;
  // Per-save alias ids: sorted pairs of (target address, id).
  struct AliasId {
    const void* target;
    uint64_t id;
  };
  AliasId* aliasIds_ = nullptr;
  int32_t aliasIdCount_ = 0;
  int32_t aliasIdCapacity_ = 0;
};

}  // namespace Tessera
