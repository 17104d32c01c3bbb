// The ZMD stream: header, tagged values, chunks, containers, arrays, and the
// skipping and raw keeping of data a reader does not understand.
#include <sys/stat.h>

#include <cstring>

#include "tessera/BaseContainer.h"
#include "tessera/BaseLink.h"
#include "tessera/DebugStop.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/Threads.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_hyperfile";
constexpr int32_t kMaxNesting = 200;

bool IsAcceptedMagic(int32_t m) {
  return m == MakeIdent('6', 'Z', 'M', 'D') || m == MakeIdent('8', 'Z', 'M', 'D') ||
         m == MakeIdent('A', 'Z', 'M', 'D') || m == MakeIdent('Q', 'Z', 'M', 'D') ||
         m == MakeIdent('X', 'Z', 'M', 'D') || m == MakeIdent('Y', 'Z', 'M', 'D');
}

int32_t ElementSize(int32_t type) {
  switch (type) {
    case kArrayByte:
      return 1;
    case kArrayInt16:
      return 2;
    case kArrayInt32:
    case kArrayFloat32:
      return 4;
    case kArrayInt64:
    case kArrayFloat64:
    case kArrayNativeFloat:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

HyperFile::HyperFile(BaseDocument* doc) : document_(doc) {}

HyperFile::~HyperFile() {
  TransArray::Free(&trans_);
  if (aliasIds_) FreeMem(aliasIds_);
  file_.Close();
}

void HyperFile::SetError(int32_t code) {
  error_ = code;
  DebugStop(__LINE__, kSource);
}

bool HyperFile::Fail(int32_t code) {
  SetError(code);
  return false;
}

bool HyperFile::FileFailed() {
  int32_t e = file_.GetError();
  return Fail(e != 0 ? e : kFileErrRead);
}

bool HyperFile::EnterNesting() {
  if (++nesting_ > kMaxNesting) {
    --nesting_;
    return Fail(kHyperErrFormat);
  }
  return true;
}

int64_t HyperFile::GetPosition() { return file_.IsOpen() ? file_.GetPosition() : 0; }

int64_t HyperFile::GetRemaining() {
  if (!file_.IsOpen() || mode_ != kFileRead) return 0;
  int64_t left = fileLength_ - file_.GetPosition();
  return left > 0 ? left : 0;
}

bool HyperFile::CheckLength(int64_t n) {
  if (n < 0) return Fail(kHyperErrFormat);
  if (mode_ == kFileRead && n > GetRemaining()) return Fail(kFileErrRead);
  return true;
}

void HyperFile::CountRead() {
  if (!readProgress_ || fileLength_ <= 0) return;
  int64_t step = fileLength_ / 500;
  if (++progress_ >= step) {
    progress_ = 0;
    int64_t pos = file_.IsOpen() ? file_.GetPosition() : fileLength_;
    readProgress_(static_cast<int32_t>(pos * 100.0 / fileLength_), readUser_);
  }
}

void HyperFile::CountWritten() {
  if (!writeProgress_) return;
  if (++progress_ >= 50000) {
    progress_ = 0;
    writeProgress_(file_.IsOpen() ? file_.GetPosition() : 0, writeUser_);
  }
}

uint64_t HyperFile::GetWriteAliasId(const void* target) {
  if (!target) return 0;
  int32_t lo = 0, hi = aliasIdCount_;
  while (lo < hi) {
    int32_t mid = (lo + hi) / 2;
    if (aliasIds_[mid].target < target)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < aliasIdCount_ && aliasIds_[lo].target == target) return aliasIds_[lo].id;
  if (aliasIdCount_ == aliasIdCapacity_) {
    int32_t cap = aliasIdCapacity_ ? aliasIdCapacity_ * 2 : 64;
    auto* n = static_cast<AliasId*>(AllocMem(int64_t(cap) * int64_t(sizeof(AliasId))));
    if (!n) {
      SetError(kFileErrMemory);
      return 0;
    }
    if (aliasIds_) {
      std::memcpy(n, aliasIds_, sizeof(AliasId) * size_t(aliasIdCount_));
      FreeMem(aliasIds_);
    }
    aliasIds_ = n;
    aliasIdCapacity_ = cap;
  }
  std::memmove(aliasIds_ + lo + 1, aliasIds_ + lo, sizeof(AliasId) * size_t(aliasIdCount_ - lo));
  uint64_t id = static_cast<uint64_t>(aliasIdCount_) + 1;
  aliasIds_[lo] = {target, id};
  ++aliasIdCount_;
  return id;
}

// ---------------------------------------------------------------------------

bool HyperFile::Open(int32_t ident, const FilePath& path, int32_t mode) {
  file_.Close();
  error_ = 0;
  fileLength_ = 0;
  progress_ = 0;
  nesting_ = 0;
  aliasIdCount_ = 0;
  TransArray::Free(&trans_);
  if (!TransArray::Alloc(&trans_)) return Fail(kFileErrMemory);
  // The stream itself only writes or reads; the file gets the caller's mode,
  // so that shared reads, appends and read-write opens keep their sharing.
  mode_ = mode == kFileWrite ? kFileWrite : kFileRead;
  if (!file_.Open(path, mode, kBigEndian)) return FileFailed();
  if (mode_ == kFileWrite) {
    bool written = false;
    if (ident == kIdentBugs) {
      single_ = true;
      written = file_.WriteInt32(MakeIdent('X', 'Z', 'M', 'D')) && file_.WriteInt32(0);
    } else {
      single_ = false;
      written = file_.WriteInt32(MakeIdent('Q', 'Z', 'M', 'D')) && file_.WriteInt32(ident) &&
                file_.WriteInt32(kFileVersionWritten) && file_.WriteUChar(0);
    }
    if (!written) {
      file_.Close();
      return Fail(kHyperErrFormat);
    }
    return true;
  }
  fileLength_ = file_.GetLength();
  int32_t magic = 0, stored = 0;
  bool ok = fileLength_ >= 8 && file_.ReadInt32(&magic) && IsAcceptedMagic(magic) && file_.ReadInt32(&stored) &&
            stored == ident;
  if (ok) {
    single_ = !(magic == MakeIdent('Q', 'Z', 'M', 'D') || magic == MakeIdent('Y', 'Z', 'M', 'D'));
    if (magic == MakeIdent('Q', 'Z', 'M', 'D')) {
      uint8_t precision = 0;
      ok = file_.ReadInt32(&version_) && file_.ReadUChar(&precision);
      single_ = precision != 0;
    }
  }
  if (!ok) {
    file_.Close();
    return Fail(kHyperErrFormat);
  }
  return true;
}

bool HyperFile::Close() {
  bool ok = file_.Close();
  aliasIdCount_ = 0;
  return ok;
}

// ---------------------------------------------------------------------------
// Tags and raw payloads

bool HyperFile::ExpectTag(uint8_t tag) {
  if (error_) return false;
  uint8_t got = 0;
  if (!file_.ReadUChar(&got)) return FileFailed();
  if (got != tag) return Fail(kHyperErrFormat);
  return true;
}

bool HyperFile::ReadRaw(void* dst, int64_t n) {
  if (n == 0) return true;
  if (file_.ReadBytes(dst, n, false) != n) return FileFailed();
  return true;
}

bool HyperFile::ReadRawFloat(double* v) {
  if (single_) {
    float f = 0;
    if (!file_.ReadFloat32(&f)) return FileFailed();
    *v = f;
    return true;
  }
  if (!file_.ReadFloat64(v)) return FileFailed();
  return true;
}

bool HyperFile::WriteRawFloat(double v) {
  bool ok = single_ ? file_.WriteFloat32(static_cast<float>(v)) : file_.WriteFloat64(v);
  return ok ? true : FileFailed();
}

#define TESSERA_READ_TAGGED(tag, expr)      \
  do {                                      \
    if (!ExpectTag(tag)) return false;      \
    if (!(expr)) return FileFailed();       \
    CountRead();                            \
    return true;                            \
  } while (0)

#define TESSERA_WRITE_TAGGED(tag, expr)                  \
  do {                                                   \
    if (error_) return false;                            \
    if (!file_.WriteUChar(tag) || !(expr)) return FileFailed(); \
    CountWritten();                                      \
    return true;                                         \
  } while (0)

bool HyperFile::ReadChar(int8_t* v) { TESSERA_READ_TAGGED(kTagChar, file_.ReadChar(v)); }
bool HyperFile::WriteChar(int8_t v) { TESSERA_WRITE_TAGGED(kTagChar, file_.WriteChar(v)); }
bool HyperFile::ReadUChar(uint8_t* v) { TESSERA_READ_TAGGED(kTagUChar, file_.ReadUChar(v)); }
bool HyperFile::WriteUChar(uint8_t v) { TESSERA_WRITE_TAGGED(kTagUChar, file_.WriteUChar(v)); }
bool HyperFile::ReadInt16(int16_t* v) { TESSERA_READ_TAGGED(kTagInt16, file_.ReadInt16(v)); }
bool HyperFile::WriteInt16(int16_t v) { TESSERA_WRITE_TAGGED(kTagInt16, file_.WriteInt16(v)); }
bool HyperFile::ReadUInt16(uint16_t* v) { TESSERA_READ_TAGGED(kTagUInt16, file_.ReadUInt16(v)); }
bool HyperFile::WriteUInt16(uint16_t v) { TESSERA_WRITE_TAGGED(kTagUInt16, file_.WriteUInt16(v)); }
bool HyperFile::ReadInt32(int32_t* v) { TESSERA_READ_TAGGED(kTagInt32, file_.ReadInt32(v)); }
bool HyperFile::WriteInt32(int32_t v) { TESSERA_WRITE_TAGGED(kTagInt32, file_.WriteInt32(v)); }
bool HyperFile::ReadUInt32(uint32_t* v) { TESSERA_READ_TAGGED(kTagUInt32, file_.ReadUInt32(v)); }
bool HyperFile::WriteUInt32(uint32_t v) { TESSERA_WRITE_TAGGED(kTagUInt32, file_.WriteUInt32(v)); }
bool HyperFile::ReadInt64(int64_t* v) { TESSERA_READ_TAGGED(kTagInt64, file_.ReadInt64(v)); }
bool HyperFile::WriteInt64(int64_t v) { TESSERA_WRITE_TAGGED(kTagInt64, file_.WriteInt64(v)); }
bool HyperFile::ReadUInt64(uint64_t* v) { TESSERA_READ_TAGGED(kTagUInt64, file_.ReadUInt64(v)); }
bool HyperFile::ReadFloat64(double* v) { TESSERA_READ_TAGGED(kTagFloat64, file_.ReadFloat64(v)); }
bool HyperFile::WriteFloat64(double v) { TESSERA_WRITE_TAGGED(kTagFloat64, file_.WriteFloat64(v)); }
bool HyperFile::ReadBool(bool* v) { TESSERA_READ_TAGGED(kTagBool, file_.ReadBool(v)); }
bool HyperFile::WriteBool(bool v) { TESSERA_WRITE_TAGGED(kTagBool, file_.WriteBool(v)); }
bool HyperFile::ReadVector64(Vector* v) { TESSERA_READ_TAGGED(kTagVector64, file_.ReadVector64(v)); }
bool HyperFile::WriteVector64(const Vector& v) { TESSERA_WRITE_TAGGED(kTagVector64, file_.WriteVector64(v)); }
bool HyperFile::ReadVector32(Vector32* v) { TESSERA_READ_TAGGED(kTagVector32, file_.ReadVector32(v)); }
bool HyperFile::WriteVector32(const Vector32& v) { TESSERA_WRITE_TAGGED(kTagVector32, file_.WriteVector32(v)); }
bool HyperFile::ReadMatrix64(Matrix* m) { TESSERA_READ_TAGGED(kTagMatrix64, file_.ReadMatrix64(m)); }
bool HyperFile::WriteMatrix64(const Matrix& m) { TESSERA_WRITE_TAGGED(kTagMatrix64, file_.WriteMatrix64(m)); }
bool HyperFile::ReadMatrix32(Matrix32* m) { TESSERA_READ_TAGGED(kTagMatrix32, file_.ReadMatrix32(m)); }
bool HyperFile::WriteMatrix32(const Matrix32& m) { TESSERA_WRITE_TAGGED(kTagMatrix32, file_.WriteMatrix32(m)); }

bool HyperFile::ReadFloat(double* v) {
  if (!ExpectTag(kTagFloat)) return false;
  if (!ReadRawFloat(v)) return false;
  CountRead();
  return true;
}

bool HyperFile::WriteFloat(double v) {
  if (error_) return false;
  if (!file_.WriteUChar(kTagFloat)) return FileFailed();
  if (!WriteRawFloat(v)) return false;
  CountWritten();
  return true;
}

bool HyperFile::ReadFloat32(float* v) {
  // Files of version 11924 or lower stored singles under the float tag.
  if (!ExpectTag(version_ <= 11924 ? kTagFloat : kTagFloat32)) return false;
  if (!file_.ReadFloat32(v)) return FileFailed();
  CountRead();
  return true;
}

bool HyperFile::WriteFloat32(float v) { TESSERA_WRITE_TAGGED(kTagFloat32, file_.WriteFloat32(v)); }

bool HyperFile::ReadTime(BaseTime* t) {
  if (!ExpectTag(kTagTime)) return false;
  double n = 0, d = 0;
  if (!ReadRawFloat(&n) || !ReadRawFloat(&d)) return false;
  *t = BaseTime(n, d);
  CountRead();
  return true;
}

bool HyperFile::WriteTime(const BaseTime& t) {
  if (error_) return false;
  if (!file_.WriteUChar(kTagTime)) return FileFailed();
  if (!WriteRawFloat(t.GetNumerator()) || !WriteRawFloat(t.GetDenominator())) return false;
  CountWritten();
  return true;
}

bool HyperFile::ReadVector(Vector* v) {
  if (!ExpectTag(kTagVector)) return false;
  if (!ReadRawFloat(&v->x) || !ReadRawFloat(&v->y) || !ReadRawFloat(&v->z)) return false;
  CountRead();
  return true;
}

bool HyperFile::WriteVector(const Vector& v) {
  if (error_) return false;
  if (!file_.WriteUChar(kTagVector)) return FileFailed();
  if (!WriteRawFloat(v.x) || !WriteRawFloat(v.y) || !WriteRawFloat(v.z)) return false;
  CountWritten();
  return true;
}

bool HyperFile::ReadMatrix(Matrix* m) {
  if (!ExpectTag(kTagMatrix)) return false;
  Vector* parts[4] = {&m->off, &m->v1, &m->v2, &m->v3};
  for (Vector* p : parts)
    if (!ReadRawFloat(&p->x) || !ReadRawFloat(&p->y) || !ReadRawFloat(&p->z)) return false;
  CountRead();
  return true;
}

bool HyperFile::WriteMatrix(const Matrix& m) {
  if (error_) return false;
  if (!file_.WriteUChar(kTagMatrix)) return FileFailed();
  const Vector* parts[4] = {&m.off, &m.v1, &m.v2, &m.v3};
  for (const Vector* p : parts)
    if (!WriteRawFloat(p->x) || !WriteRawFloat(p->y) || !WriteRawFloat(p->z)) return false;
  CountWritten();
  return true;
}

bool HyperFile::ReadMemory(void** data, int64_t* size) {
  *data = nullptr;
  *size = 0;
  if (error_) return false;
  uint8_t tag = 0;
  if (!file_.ReadUChar(&tag)) return FileFailed();
  int64_t n = 0;
  if (tag == kTagMemory) {
    int32_t n32 = 0;
    if (!file_.ReadInt32(&n32)) return FileFailed();
    n = n32;
  } else if (tag == kTagMemory64) {
    if (!file_.ReadInt64(&n)) return FileFailed();
  } else {
    return Fail(kHyperErrFormat);
  }
  if (!CheckLength(n)) return false;
  if (n == 0) {
    CountRead();
    return true;
  }
  void* block = AllocMemClear(n);
  if (!block) return Fail(kFileErrMemory);
  if (!ReadRaw(block, n)) {
    FreeMem(block);
    return false;
  }
  *data = block;
  *size = n;
  CountRead();
  return true;
}

bool HyperFile::WriteMemory(const void* data, int64_t size) {
  if (error_) return false;
  if (size < 0) size = 0;
  bool ok = size > 2147483647 ? (file_.WriteUChar(kTagMemory64) && file_.WriteInt64(size))
                              : (file_.WriteUChar(kTagMemory) && file_.WriteInt32(static_cast<int32_t>(size)));
  if (!ok || (size > 0 && !file_.WriteBytes(data, size))) return FileFailed();
  CountWritten();
  return true;
}

bool HyperFile::ReadImage(void** data, int64_t* size) {
  *data = nullptr;
  *size = 0;
  if (!ExpectTag(kTagImage)) return false;
  int32_t n = 0;
  if (!file_.ReadInt32(&n)) return FileFailed();
  if (!CheckLength(n)) return false;
  if (n == 0) return true;
  void* block = AllocMem(n);
  if (!block) return Fail(kFileErrMemory);
  if (!ReadRaw(block, n)) {
    FreeMem(block);
    return false;
  }
  *data = block;
  *size = n;
  CountRead();
  return true;
}

bool HyperFile::WriteImage(const void* data, int64_t size) {
  if (error_) return false;
  if (!data || size <= 0 || size > 2147483647) size = 0;
  if (!file_.WriteUChar(kTagImage) || !file_.WriteInt32(static_cast<int32_t>(size)) ||
      (size > 0 && !file_.WriteBytes(data, size)))
    return FileFailed();
  CountWritten();
  return true;
}

bool HyperFile::ReadString(String* s) {
  if (!ExpectTag(kTagString)) return false;
  int32_t n = 0;
  if (!file_.ReadInt32(&n)) return FileFailed();
  if (!CheckLength(n)) return false;
  s->Free();
  if (n == 0) {
    CountRead();
    return true;
  }
  int32_t units = n / 2;
  char16_t stackBuffer[511];
  char16_t* buf = stackBuffer;
  if (n > 1021) {
    buf = static_cast<char16_t*>(AllocMem(n));
    if (!buf) return Fail(kFileErrMemory);
  }
  bool ok = ReadRaw(buf, n);
  if (ok) {
    for (int32_t i = 0; i < units; ++i) buf[i] = static_cast<char16_t>((buf[i] >> 8) | (buf[i] << 8));
    s->SetUtf16(buf, units);
    if (s->GetLength() != units) ok = Fail(kFileErrMemory);
  }
  if (buf != stackBuffer) FreeMem(buf);
  if (ok) CountRead();
  return ok;
}

bool HyperFile::WriteString(const String& s) {
  if (error_) return false;
  int32_t units = s.GetLength();
  if (!file_.WriteUChar(kTagString) || !file_.WriteInt32(units * 2)) return FileFailed();
  for (int32_t i = 0; i < units; ++i)
    if (!file_.WriteUInt16(s.GetAt(i))) return FileFailed();
  CountWritten();
  return true;
}

bool HyperFile::ReadFilename(FilePath* f) {
  if (error_) return false;
  // A file path is laid out as a string under its own tag.
  uint8_t tag = 0;
  if (!file_.ReadUChar(&tag)) return FileFailed();
  if (tag != kTagFilename) return Fail(kHyperErrFormat);
  int32_t n = 0;
  if (!file_.ReadInt32(&n)) return FileFailed();
  if (!CheckLength(n)) return false;
  String s;
  if (n > 0) {
    auto* buf = static_cast<char16_t*>(AllocMem(n));
    if (!buf) return Fail(kFileErrMemory);
    if (!ReadRaw(buf, n)) {
      FreeMem(buf);
      return false;
    }
    SwapBytes16(buf, n / 2);
    s.SetUtf16(buf, n / 2);
    FreeMem(buf);
  }
  f->SetText(s);
  CountRead();
  return true;
}

bool HyperFile::WriteFilename(const FilePath& f) {
  if (error_) return false;
  const String& s = f.Text();
  int32_t units = s.GetLength();
  if (!file_.WriteUChar(kTagFilename) || !file_.WriteInt32(units * 2)) return FileFailed();
  for (int32_t i = 0; i < units; ++i)
    if (!file_.WriteUInt16(s.GetAt(i))) return FileFailed();
  CountWritten();
  return true;
}

// ---------------------------------------------------------------------------
// Legacy arrays

bool HyperFile::ReadLegacyCount(uint8_t tag, int32_t* n) {
  *n = 0;
  if (!ExpectTag(tag)) return false;
  if (!file_.ReadInt32(n)) return FileFailed();
  if (*n < 0) return Fail(kHyperErrFormat);
  return true;
}

// The items of a legacy array into a new block, once their stored size is
// known to fit in what is left of the stream.
template <typename T, typename ReadItem>
bool HyperFile::ReadLegacyItems(int32_t items, int32_t storedItemBytes, T** data, int32_t* count, ReadItem read) {
  if (!CheckLength(int64_t(items) * storedItemBytes)) return false;
  if (items == 0) return true;
  auto* block = static_cast<T*>(AllocMemClear(int64_t(items) * int64_t(sizeof(T))));
  if (!block) return Fail(kFileErrMemory);
  for (int32_t i = 0; i < items; ++i) {
    if (!read(block[i])) {
      FreeMem(block);
      return error_ ? false : FileFailed();
    }
  }
  *data = block;
  *count = items;
  return true;
}

bool HyperFile::ReadVectorArray(Vector** data, int32_t* count) {
  *data = nullptr;
  *count = 0;
  int32_t n = 0;
  if (!ReadLegacyCount(kTagVectorArray, &n)) return false;
  return ReadLegacyItems(n / 12, 3 * (single_ ? 4 : 8), data, count,
                         [&](Vector& v) { return ReadRawFloat(&v.x) && ReadRawFloat(&v.y) && ReadRawFloat(&v.z); });
}

bool HyperFile::ReadQuadArray(int32_t** data, int32_t* count) {
  *data = nullptr;
  *count = 0;
  int32_t n = 0, form = 0;
  if (!ReadLegacyCount(kTagQuadArray, &n)) return false;
  if (!file_.ReadInt32(&form)) return FileFailed();
  const int32_t quads = form != 0 ? n / 8 : n / 16;
  int32_t items = 0;
  const bool ok = ReadLegacyItems(quads * 4, form != 0 ? 2 : 4, data, &items, [&](int32_t& v) {
    if (form == 0) return file_.ReadInt32(&v);
    uint16_t u = 0;
    const bool read = file_.ReadUInt16(&u);
    v = u;
    return read;
  });
  *count = items / 4;
  return ok;
}

bool HyperFile::ReadUInt16Array(uint16_t** data, int32_t* count) {
  *data = nullptr;
  *count = 0;
  if (error_) return false;
  // One account of the stream's services has this reader take the counted
  // form as well (a tagged int32 count, then a typed array); the stream's own
  // account reads the legacy tag alone, and holds. The counted form is read
  // back by ReadInt16Values.
  int32_t n = 0;
  if (!ExpectTag(kTagUInt16Array)) return false;
  if (!file_.ReadInt32(&n)) return FileFailed();
  if (n < 0) return Fail(kHyperErrFormat);
  return ReadLegacyItems(n / 2, 2, data, count, [&](uint16_t& v) { return file_.ReadUInt16(&v); });
}

template <typename T>
bool HyperFile::ReadCountedItems(int32_t n, int32_t type, T** data, int32_t* count) {
  if (n < 0) return Fail(kHyperErrFormat);
  if (n == 0) return true;
  // The array holds at least its elements: nothing is allocated for a count
  // the rest of the stream cannot hold.
  if (!CheckLength(int64_t(n) * int64_t(sizeof(T)))) return false;
  auto* block = static_cast<T*>(AllocMemClear(int64_t(n) * int64_t(sizeof(T))));
  if (!block) return Fail(kFileErrMemory);
  if (!ReadArray(block, type, int32_t(sizeof(T)), n)) {
    FreeMem(block);
    return false;
  }
  *data = block;
  *count = n;
  return true;
}

bool HyperFile::WriteUInt32Array(const uint32_t* data, int32_t count) {
  if (count < 0 || (count > 0 && !data)) return Fail(kHyperErrFormat);
  if (!WriteInt32(count)) return false;
  return count == 0 || WriteArray(data, kArrayInt32, 4, count);
}

bool HyperFile::ReadUInt32Array(uint32_t** data, int32_t* count) {
  *data = nullptr;
  *count = 0;
  int32_t n = 0;
  if (!ReadInt32(&n)) return false;
  return ReadCountedItems(n, kArrayInt32, data, count);
}

bool HyperFile::WriteUInt16Array(const uint16_t* data, int32_t count) {
  if (count < 0 || (count > 0 && !data)) return Fail(kHyperErrFormat);
  if (!WriteInt32(count)) return false;
  return count == 0 || WriteArray(data, kArrayInt16, 2, count);
}

bool HyperFile::ReadFloat32Array(float** data, int32_t* count) {
  *data = nullptr;
  *count = 0;
  int32_t n = 0;
  if (!ReadLegacyCount(kTagFloat32Array, &n)) return false;
  return ReadLegacyItems(n / 4, 4, data, count, [&](float& v) { return file_.ReadFloat32(&v); });
}

// ---------------------------------------------------------------------------
// Typed values and containers

bool HyperFile::ReadTypedValue(GeData* v) { return v->Read(this); }
bool HyperFile::WriteTypedValue(const GeData& v) { return v.Write(this); }

bool HyperFile::WriteContainer(const BaseContainer& c) {
  if (!WriteChunkStart(kTagContainer, 1) || !WriteInt32(c.GetId())) return false;
  for (BaseContainer::Entry* e = c.First(); e; e = e->next) {
    if (e->value.GetStoredType() == kDataPointer) continue;
    if (!WriteInt32(e->id) || !WriteTypedValue(e->value)) return false;
  }
  return WriteChunkEnd();
}

bool HyperFile::ReadContainer(BaseContainer* c, bool clearFirst) {
  if (error_) return false;
  if (clearFirst) c->FlushAll();
  uint8_t tag = 0;
  if (!file_.ReadUChar(&tag)) return FileFailed();
  if (tag == kTagContainer) {
    if (!EnterNesting()) return false;
    bool ok = ReadLegacyContainer(c, clearFirst);
    LeaveNesting();
    return ok;
  }
  if (tag != kTagChunkStart) return Fail(kHyperErrFormat);
  int32_t id = 0, level = 0;
  if (!ReadChunkIds(&id, &level)) return false;
  if (id != kTagContainer) return Fail(kHyperErrFormat);
  if (level <= 0) return true;
  int32_t cid = 0;
  if (!ReadInt32(&cid)) return false;
  c->SetId(cid);
  if (!EnterNesting()) return false;
  bool result = false;
  for (;;) {
    uint8_t t = 0;
    // A stream that fails between entries keeps what was read: the error
    // stands on the stream, the read itself succeeds.
    if (!file_.ReadUChar(&t)) {
      FileFailed();
      result = true;
      break;
    }
    if (t == kTagChunkEnd) {
      result = true;
      break;
    }
    if (t != kTagInt32) break;
    int32_t entryId = 0;
    if (!file_.ReadInt32(&entryId)) {
      FileFailed();
      result = true;
      break;
    }
    // The entry is made with whatever its value read gives, even when that
    // read fails. Without clearing, a read entry replaces the stored one in
    // its place. The value read is stored as it is: a copy would give the
    // elements a value may hold (field layers) new identities on every load.
    GeData value;
    ReadTypedValue(&value);
    GeData* stored = clearFirst ? nullptr : c->GetDataPointer(entryId);
    if (stored)
      stored->TakeFrom(value);
    else
      c->InsDataTaken(entryId, value);
    if (error_) {
      // The stream's error stands; the entries read so far are kept.
      result = true;
      break;
    }
  }
  LeaveNesting();
  return result;
}

bool HyperFile::ReadLegacyContainer(BaseContainer* c, bool clearFirst) {
  int32_t unused = 0, cid = 0;
  if (!file_.ReadInt32(&unused)) return FileFailed();
  if (!ReadInt32(&cid)) return false;
  c->SetId(cid);
  for (;;) {
    int32_t entryId = 0;
    uint8_t kind = 0;
    if (!file_.ReadInt32(&entryId) || !file_.ReadUChar(&kind)) {
      FileFailed();
      return true;
    }
    GeData value;
    bool have = true;
    switch (kind) {
      case 3:
        return entryId == -1;
      case kTagInt32: {
        int32_t v = 0;
        ReadInt32(&v);
        value.InitInt(v);
        break;
      }
      case kTagFloat: {
        double v = 0;
        ReadFloat(&v);
        value.InitFloat(v);
        break;
      }
      case kTagTime: {
        BaseTime t;
        ReadTime(&t);
        value.InitTime(t);
        break;
      }
      case kTagVector: {
        Vector v;
        ReadVector(&v);
        value.SetVectorValue(v);
        break;
      }
      case kTagMatrix: {
        Matrix m;
        ReadMatrix(&m);
        value.InitMatrix(m);
        break;
      }
      case kTagMemory: {
        void* d = nullptr;
        int64_t n = 0;
        if (ReadMemory(&d, &n)) value.InitMemory(d, n);
        if (d) FreeMem(d);
        break;
      }
      case kTagString: {
        String s;
        ReadString(&s);
        value.InitString(s);
        break;
      }
      case kTagFilename: {
        FilePath f;
        ReadFilename(&f);
        value.InitFilePath(f);
        break;
      }
      case kTagContainer: {
        BaseContainer* sub = clearFirst ? nullptr : c->GetContainerInstance(entryId);
        if (!sub) {
          BaseContainer empty;
          sub = c->InsContainer(entryId, empty);
          if (!sub) {
            SetError(kFileErrMemory);
            return true;
          }
        }
        ReadContainer(sub, false);
        have = false;
        break;
      }
      default:
        have = false;  // passed over, nothing consumed
        break;
    }
    if (error_) return true;
    if (have) {
      if (clearFirst)
        c->InsData(entryId, value);
      else
        c->SetData(entryId, value);
    }
  }
}

// ---------------------------------------------------------------------------
// Typed arrays

bool HyperFile::WriteArray(const void* data, int32_t type, int32_t stride, int32_t count) {
  if (error_) return false;
  int32_t size = ElementSize(type);
  if (size == 0 || count < 0) return Fail(kHyperErrFormat);
  int32_t stored = type == kArrayNativeFloat ? kArrayFloat64 : type;
  int64_t length = int64_t(count) * size;
  bool ok = file_.WriteUChar(kTagArray);
  if (length < 2147483648LL)
    ok = ok && file_.WriteInt32(static_cast<int32_t>(length + 1)) && file_.WriteUChar(static_cast<uint8_t>(stored));
  else
    ok = ok && file_.WriteInt32(0) && file_.WriteUChar(static_cast<uint8_t>(stored)) && file_.WriteInt64(length);
  if (!ok) return FileFailed();
  const auto* p = static_cast<const uint8_t*>(data);
  for (int32_t i = 0; i < count; ++i, p += stride) {
    switch (stored) {
      case kArrayByte:
        ok = file_.WriteUChar(*p);
        break;
      case kArrayInt16: {
        int16_t v;
        std::memcpy(&v, p, 2);
        ok = file_.WriteInt16(v);
        break;
      }
      case kArrayInt32: {
        int32_t v;
        std::memcpy(&v, p, 4);
        ok = file_.WriteInt32(v);
        break;
      }
      case kArrayInt64: {
        int64_t v;
        std::memcpy(&v, p, 8);
        ok = file_.WriteInt64(v);
        break;
      }
      case kArrayFloat32: {
        float v;
        std::memcpy(&v, p, 4);
        ok = file_.WriteFloat32(v);
        break;
      }
      default: {
        double v;
        std::memcpy(&v, p, 8);
        ok = file_.WriteFloat64(v);
        break;
      }
    }
    if (!ok) return FileFailed();
    CountWritten();
  }
  CountWritten();
  return true;
}

bool HyperFile::ReadArray(void* data, int32_t type, int32_t stride, int32_t count) {
  if (!ExpectTag(kTagArray)) return false;
  uint8_t storedType = 0;
  int64_t length = 0;
  if (version_ <= 11903) {
    int32_t n = 0;
    if (!file_.ReadUChar(&storedType) || !file_.ReadInt32(&n)) return FileFailed();
    length = n;
  } else {
    int32_t m = 0;
    if (!file_.ReadInt32(&m) || !file_.ReadUChar(&storedType)) return FileFailed();
    if (m != 0) {
      length = int64_t(m) - 1;
    } else if (!file_.ReadInt64(&length)) {
      return FileFailed();
    }
  }
  int32_t storedSize = storedType <= kArrayFloat64 ? ElementSize(storedType) : 0;
  if (storedSize == 0 || length < 0 || length % storedSize != 0 || length / storedSize != count)
    return Fail(kHyperErrFormat);
  bool floats = storedType == kArrayFloat32 || storedType == kArrayFloat64;
  bool accepted = floats ? (type == kArrayFloat32 || type == kArrayFloat64 || type == kArrayNativeFloat)
                         : int32_t(storedType) == type;
  if (!accepted) return Fail(kHyperErrFormat);
  if (!CheckLength(length)) return false;
  auto* p = static_cast<uint8_t*>(data);
  for (int32_t i = 0; i < count; ++i, p += stride) {
    bool ok = true;
    switch (storedType) {
      case kArrayByte:
        ok = file_.ReadUChar(p);
        break;
      case kArrayInt16: {
        int16_t v = 0;
        ok = file_.ReadInt16(&v);
        std::memcpy(p, &v, 2);
        break;
      }
      case kArrayInt32: {
        int32_t v = 0;
        ok = file_.ReadInt32(&v);
        std::memcpy(p, &v, 4);
        break;
      }
      case kArrayInt64: {
        int64_t v = 0;
        ok = file_.ReadInt64(&v);
        std::memcpy(p, &v, 8);
        break;
      }
      default: {
        double v = 0;
        if (storedType == kArrayFloat32) {
          float f = 0;
          ok = file_.ReadFloat32(&f);
          v = f;
        } else {
          ok = file_.ReadFloat64(&v);
        }
        if (type == kArrayFloat32) {
          float f = static_cast<float>(v);
          std::memcpy(p, &f, 4);
        } else {
          std::memcpy(p, &v, 8);
        }
        break;
      }
    }
    if (!ok) return FileFailed();
    CountRead();
  }
  CountRead();
  return true;
}

// ---------------------------------------------------------------------------
// Chunks and skipping

bool HyperFile::ReadChunkStart(uint8_t* tag) {
  if (error_) return false;
  if (!file_.ReadUChar(tag)) return FileFailed();
  return true;
}

bool HyperFile::NextIsChunkStart() {
  if (error_ || mode_ != kFileRead || GetRemaining() < 1) return false;
  const int64_t at = file_.GetPosition();
  uint8_t tag = 0;
  if (!file_.ReadUChar(&tag)) return FileFailed();
  return file_.Seek(at, 0) && tag == kTagChunkStart;
}

bool HyperFile::ReadChunkIds(int32_t* id, int32_t* level) {
  if (error_) return false;
  if (!file_.ReadInt32(id) || !file_.ReadInt32(level)) return FileFailed();
  return true;
}

bool HyperFile::ReadChunkEnd() {
  if (mode_ == kFileWrite) return Fail(kFileErrWrite);
  return error_ == 0;
}

bool HyperFile::WriteChunkStart(int32_t id, int32_t level) {
  if (error_) return false;
  if (!file_.WriteUChar(kTagChunkStart) || !file_.WriteInt32(id) || !file_.WriteInt32(level)) return FileFailed();
  CountWritten();
  return true;
}

bool HyperFile::WriteChunkEnd() {
  if (error_) return false;
  if (!file_.WriteUChar(kTagChunkEnd)) return FileFailed();
  CountWritten();
  return true;
}

bool HyperFile::SkipBytes(int64_t n) {
  if (error_) return false;
  if (n < 0) return Fail(kHyperErrFormat);
  if (n == 0) return true;
  // Skipping past the end fails as reading those bytes would.
  if (n > GetRemaining()) return Fail(kFileErrRead);
  if (!file_.Seek(n, 2)) return FileFailed();
  return true;
}

bool HyperFile::SkipValue(uint8_t tag) {
  if (error_) return false;
  int64_t n = -1;
  switch (tag) {
    case kTagChunkStart:
    case kTagInt64:
    case kTagUInt64:
    case kTagFloat64:
      n = 8;
      break;
    case kTagChunkEnd:
      return true;
    case kTagChar:
    case kTagUChar:
    case kTagBool:
      n = 1;
      break;
    case kTagInt16:
    case kTagUInt16:
      n = 2;
      break;
    case kTagInt32:
    case kTagUInt32:
    case kTagFloat32:
      n = 4;
      break;
    case kTagFloat:
      n = single_ ? 4 : 8;
      break;
    case kTagTime:
      n = single_ ? 8 : 16;
      break;
    case kTagVector:
      n = single_ ? 12 : 24;
      break;
    case kTagVector64:
      n = 24;
      break;
    case kTagMatrix:
      n = single_ ? 48 : 96;
      break;
    case kTagMatrix64:
      n = 96;
      break;
    case kTagVector32:
      n = 12;
      break;
    case kTagMatrix32:
      n = 48;
      break;
    default:
      break;
  }
  if (n >= 0) {
    bool ok = SkipBytes(n);
    if (ok && readProgress_) CountRead();
    return ok;
  }
  if (tag < 128 || tag > kTagArray) return Fail(kHyperErrFormat);
  int32_t len = 0;
  if (!file_.ReadInt32(&len)) return FileFailed();
  if (tag == kTagMemory64) {
    // The large block carries an int64 length; its low half was just read
    // as the high half of it.
    int32_t low = 0;
    if (!file_.ReadInt32(&low)) return FileFailed();
    n = (int64_t(uint32_t(len)) << 32) | uint32_t(low);
  } else if (tag == kTagArray && len == 0) {
    uint8_t type = 0;
    if (!file_.ReadUChar(&type) || !file_.ReadInt64(&n)) return FileFailed();
  } else if (tag == kTagVectorArray && !single_ && version_ <= 11924) {
    n = int64_t(len) * 2;
  } else if (tag == kTagLegacyArray && !single_ && version_ <= 11924) {
    n = int64_t(len / 44) * 84;
  } else {
    n = len;
  }
  if (tag == kTagQuadArray && n >= 0) n += 4;  // the form word follows the count
  bool ok = SkipBytes(n);
  if (ok) CountRead();
  return ok;
}

bool HyperFile::SkipChunk() {
  if (error_) return false;
  int32_t depth = 0;
  for (;;) {
    if (GetRemaining() <= 0) return false;
    uint8_t tag = 0;
    if (!file_.ReadUChar(&tag)) {
      SetError(kHyperErrChunkSkip);
      return false;
    }
    if (tag == kTagChunkStart) {
      if (!SkipBytes(8)) {
        SetError(kHyperErrChunkSkip);
        return false;
      }
      ++depth;
      continue;
    }
    if (tag == kTagChunkEnd) {
      if (--depth < 0) return true;
      continue;
    }
    if (!SkipValue(tag)) {
      SetError(kHyperErrChunkSkip);
      return false;
    }
  }
}

bool HyperFile::ReadRestOfChunk(void** bytes, int64_t* length, bool excludeEnd) {
  *bytes = nullptr;
  *length = 0;
  if (error_) return false;
  int64_t start = file_.GetPosition();
  if (!SkipChunk()) return false;
  int64_t end = file_.GetPosition();
  int64_t n = end - start;
  if (excludeEnd && n >= 1) n -= 1;
  if (n < 1) return true;
  void* block = AllocMem(n);
  if (!block) return Fail(kFileErrMemory);
  if (!file_.Seek(start, 0) || file_.ReadBytes(block, n, false) != n) {
    FreeMem(block);
    return Fail(-5);
  }
  if (excludeEnd && !file_.Seek(1, 2)) {
    FreeMem(block);
    return Fail(kFileErrMemory);
  }
  *bytes = block;
  *length = n;
  return true;
}

bool HyperFile::WriteRawBytes(const void* bytes, int64_t length, bool rawHasEnd) {
  if (error_) return false;
  if ((!bytes || length <= 0) && !rawHasEnd) return WriteChunkEnd();
  if (bytes && length > 0 && !file_.WriteBytes(bytes, length)) return FileFailed();
  return true;
}

// ---------------------------------------------------------------------------

bool HyperFile::IsSceneFile(const FilePath& path, int32_t kinds) {
  if (!(kinds & 1)) return false;
  BaseFile f;
  if (!f.Open(path, kFileRead, kBigEndian)) return false;
  int32_t magic = 0, ident = 0;
  bool ok = f.GetLength() >= 1 && f.ReadInt32(&magic) && IsAcceptedMagic(magic) && f.ReadInt32(&ident) &&
            ident == kIdentDocument;
  f.Close();
  return ok;
}

bool HyperFile::PathExists(const FilePath& path, bool asDirectory) {
  String text = path.Text().SubString(0, 1022);
  if (asDirectory && text.GetLength() == 2 && text.GetAt(1) == u':') text.InsertChar(2, u'\\');
  FilePath p;
  p.SetText(text);
  char* sys = p.ToSystemPath();
  if (!sys) return false;
  struct stat st {};
  bool exists = ::stat(sys, &st) == 0;
  FreeMem(sys);
  return exists && (S_ISDIR(st.st_mode) == asDirectory);
}

}  // namespace Tessera
