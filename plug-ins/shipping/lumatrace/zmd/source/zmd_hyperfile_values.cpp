// Counted number arrays, their forms in old files, and paged selections on
// the stream.
#include <cstdint>
#include <cstring>

#include "tessera/BaseSelect.h"
#include "tessera/HyperFile.h"
#include "tessera/Math.h"
#include "tessera/Memory.h"
#include "tessera/PagedSelect.h"

namespace Tessera {

namespace {

template <typename T>
bool WriteCounted(HyperFile* hf, const T* values, int32_t count, int32_t type) {
  if (!values || count <= 0) return hf->WriteInt32(0);
  return hf->WriteInt32(count) && hf->WriteArray(values, type, sizeof(T), count);
}

// The count is checked against what is left of the stream before the array
// is made for it: every element takes at least one byte.
template <typename T>
bool AllocCounted(HyperFile* hf, int32_t n, int64_t elementBytes, T** values) {
  if (!hf->CountFits(n, elementBytes)) return false;
  *values = static_cast<T*>(AllocMemClear(int64_t(n) * int64_t(sizeof(T))));
  return *values != nullptr;
}

template <typename T>
bool ReadCounted(HyperFile* hf, T** values, int32_t* count, int32_t type, int64_t storedBytes) {
  *values = nullptr;
  *count = 0;
  int32_t n = 0;
  if (!hf->ReadInt32(&n)) return false;
  // The count is the caller's as soon as it is read, also when the array
  // that follows cannot be made or read; the array then stays null.
  *count = n;
  if (n == 0) return true;
  T* block = nullptr;
  if (!AllocCounted(hf, n, storedBytes, &block)) return false;
  if (!hf->ReadArray(block, type, sizeof(T), n)) {
    FreeMem(block);
    return false;
  }
  *values = block;
  return true;
}

// A byte block of little-endian words of `Word` bytes each.
template <typename Word>
bool ReadBlockWords(HyperFile* hf, Word** values, int32_t* count) {
  *values = nullptr;
  *count = 0;
  void* block = nullptr;
  int64_t size = 0;
  if (!hf->ReadMemory(&block, &size)) return false;
  if (size / int64_t(sizeof(Word)) > INT32_MAX) {
    if (block) FreeMem(block);
    return false;
  }
  // Words are kept in the machine's order, which is little-endian here.
  *values = static_cast<Word*>(block);
  *count = int32_t(size / int64_t(sizeof(Word)));
  return true;
}

// Old files keep vectors and doubles as blocks of 32-bit singles.
bool ReadLegacySingles(HyperFile* hf, int32_t perValue, double** values, int32_t* count) {
  *values = nullptr;
  *count = 0;
  void* block = nullptr;
  int64_t size = 0;
  if (!hf->ReadMemory(&block, &size)) return false;
  const int64_t n = size / (4 * perValue);
  if (n > INT32_MAX / perValue) {
    if (block) FreeMem(block);
    return false;
  }
  if (n > 0) {
    *values = static_cast<double*>(AllocMemClear(n * perValue * int64_t(sizeof(double))));
    if (!*values) {
      FreeMem(block);
      return false;
    }
    for (int64_t i = 0; i < n * perValue; ++i) {
      float f = 0;
      std::memcpy(&f, static_cast<uint8_t*>(block) + 4 * i, 4);
      (*values)[i] = f;
    }
  }
  if (block) FreeMem(block);
  *count = int32_t(n);
  return true;
}

}  // namespace

bool HyperFile::WriteInt32Pair(int32_t a, int32_t b) { return WriteInt32(a) && WriteInt32(b); }
bool HyperFile::ReadInt32Pair(int32_t* a, int32_t* b) { return ReadInt32(a) && ReadInt32(b); }

bool HyperFile::WriteVectors(const Vector* v, int32_t n) {
  if (!v || n <= 0) return WriteInt32(0);
  return WriteInt32(n) && WriteArray(&v[0].x, kArrayNativeFloat, sizeof(Vector), n) &&
         WriteArray(&v[0].y, kArrayNativeFloat, sizeof(Vector), n) &&
         WriteArray(&v[0].z, kArrayNativeFloat, sizeof(Vector), n);
}

bool HyperFile::ReadVectors(Vector** values, int32_t* count) {
  *values = nullptr;
  *count = 0;
  if (IsVersionBefore11600()) {
    double* singles = nullptr;
    int32_t n = 0;
    if (!ReadLegacySingles(this, 3, &singles, &n)) return false;
    if (n > 0) {
      static_assert(sizeof(Vector) == 3 * sizeof(double), "a vector is three doubles");
      *values = reinterpret_cast<Vector*>(singles);
    }
    *count = n;
    return true;
  }
  int32_t n = 0;
  if (!ReadInt32(&n)) return false;
  *count = n;
  if (n == 0) return true;
  Vector* block = nullptr;
  if (!AllocCounted(this, n, 3, &block)) return false;
  if (!ReadArray(&block[0].x, kArrayNativeFloat, sizeof(Vector), n) ||
      !ReadArray(&block[0].y, kArrayNativeFloat, sizeof(Vector), n) ||
      !ReadArray(&block[0].z, kArrayNativeFloat, sizeof(Vector), n)) {
    FreeMem(block);
    return false;
  }
  *values = block;
  return true;
}

bool HyperFile::WriteDoubles(const double* v, int32_t n) { return WriteCounted(this, v, n, kArrayFloat64); }
bool HyperFile::ReadDoubles(double** v, int32_t* n) {
  if (IsVersionBefore11600()) return ReadLegacySingles(this, 1, v, n);
  return ReadCounted(this, v, n, kArrayFloat64, 4);
}
bool HyperFile::WriteSingles(const float* v, int32_t n) { return WriteCounted(this, v, n, kArrayFloat32); }
bool HyperFile::ReadSingles(float** v, int32_t* n) { return ReadCounted(this, v, n, kArrayFloat32, 4); }
bool HyperFile::WriteByteValues(const uint8_t* v, int32_t n) { return WriteCounted(this, v, n, kArrayByte); }
bool HyperFile::ReadByteValues(uint8_t** v, int32_t* n) { return ReadCounted(this, v, n, kArrayByte, 1); }
bool HyperFile::WriteInt32Values(const int32_t* v, int32_t n) { return WriteCounted(this, v, n, kArrayInt32); }
bool HyperFile::ReadInt32Values(int32_t** v, int32_t* n) { return ReadCounted(this, v, n, kArrayInt32, 4); }
bool HyperFile::WriteInt16Values(const int16_t* v, int32_t n) { return WriteCounted(this, v, n, kArrayInt16); }
bool HyperFile::WriteInt16Values(const uint16_t* v, int32_t n) {
  return WriteCounted(this, reinterpret_cast<const int16_t*>(v), n, kArrayInt16);
}
bool HyperFile::ReadInt16Values(int16_t** v, int32_t* n) { return ReadCounted(this, v, n, kArrayInt16, 2); }
bool HyperFile::ReadLegacyInt32Block(int32_t** v, int32_t* n) { return ReadBlockWords(this, v, n); }
bool HyperFile::ReadLegacyInt16Block(int16_t** v, int32_t* n) { return ReadBlockWords(this, v, n); }

bool HyperFile::WritePagedSelect(const PagedSelect& selection) {
  BaseSelect* flat = BaseSelect::Alloc();
  if (!flat) return false;
  bool ok = selection.ToBaseSelect(flat);
  if (ok) ok = WriteInt32Values(flat->GetData(), flat->GetRangeCount() * 2);
  BaseSelect::Free(flat);
  return ok;
}

bool HyperFile::ReadPagedSelect(PagedSelect* selection) {
  int32_t* values = nullptr;
  int32_t n = 0;
  if (!(IsVersionBefore11600() ? ReadLegacyInt32Block(&values, &n) : ReadInt32Values(&values, &n))) return false;
  // The values are taken in pairs; a trailing odd value is no range.
  // Every selection operation relies on ascending ranges that do not
  // overlap; neighbours may touch, as a set copied from a flat selection
  // keeps them and the writer writes them.
  int64_t previousLast = INT64_MIN;
  bool ok = true;
  for (int32_t i = 0; ok && i + 1 < n; i += 2) {
    ok = values[i + 1] >= values[i] && int64_t(values[i]) > previousLast;
    previousLast = values[i + 1];
  }
  if (!ok) {
    if (values) FreeMem(values);
    return Fail(kHyperErrFormat);
  }
  // A set that cannot be built for want of memory answers false and leaves
  // the stream's error as it was: the file itself is sound.
  BaseSelect* flat = BaseSelect::Alloc();
  ok = flat && flat->SetRanges(values, n / 2) && selection->FromBaseSelect(flat);
  BaseSelect::Free(flat);
  if (values) FreeMem(values);
  return ok;
}

}  // namespace Tessera
