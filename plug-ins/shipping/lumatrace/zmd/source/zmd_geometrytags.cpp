// Geometry tags: points, polygons, segments, tangents, UVW coordinates and
// normals, with their stream forms.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tessera/BaseFile.h"
#include "tessera/GeData.h"
#include "tessera/GeometryTags.h"
#include "tessera/HyperFile.h"
#include "tessera/Memory.h"
#include "tessera/ParamPath.h"

namespace Tessera {
namespace {

// A zero-filled array of `count` items keeping the first min(old, new) of
// `old`; the old array is freed. False (and nothing changed) when memory is
// short. A count of 0 or less leaves no array.
template <typename T>
bool ResizeArray(T** data, int32_t* count, int32_t newCount) {
  if (newCount <= 0) {
    if (*data) FreeMem(*data);
    *count = 0;
    return true;
  }
  T* fresh = static_cast<T*>(AllocMemClear(int64_t(newCount) * int64_t(sizeof(T))));
  if (!fresh) return false;
  if (*data) {
    std::memcpy(fresh, *data, size_t(std::min(*count, newCount)) * sizeof(T));
    FreeMem(*data);
  }
  *data = fresh;
  *count = newCount;
  return true;
}

// The destination's block is released and, when the source has elements,
// made anew for them.
template <typename T>
bool ReplaceArray(const T* source, int32_t count, T** data, int32_t* destCount) {
  if (*data) FreeMem(*data);
  *destCount = 0;
  if (!source || count <= 0) return true;
  *data = static_cast<T*>(AllocMem(int64_t(count) * int64_t(sizeof(T))));
  if (!*data) return false;
  std::memcpy(*data, source, size_t(count) * sizeof(T));
  *destCount = count;
  return true;
}


constexpr double kUVWLimit = 100000.0;
constexpr uint32_t kCompressedMarker = 1;

uint32_t FloatBits(double v) {
  const float f = static_cast<float>(v);
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

float BitsFloat(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// NaN stays NaN through the clamp (its sign and payload are stored).
double ClampUVW(double v) { return std::isnan(v) ? v : std::clamp(v, -kUVWLimit, kUVWLimit); }

uint32_t HalfOf(uint32_t bits) { return ((bits >> 31) << 15) | ((bits >> 8) & 0x7FFF); }

uint32_t ExponentOf(uint32_t bits) {
  const int32_t e = int32_t((bits >> 23) & 0xFF) - 112;
  return uint32_t(std::clamp(e, 0, 31));
}

float Rebuild(uint32_t half, uint32_t exponent) {
  return BitsFloat(((half >> 15) << 31) | ((exponent + 112) << 23) | ((half & 0x7FFF) << 8));
}

int16_t NormalComponent(double v) {
  const double scaled = std::trunc(v * 32000.0);
  int32_t whole;
  if (std::isnan(scaled)) whole = INT32_MIN;
  else if (scaled <= double(INT32_MIN)) whole = INT32_MIN;
  else if (scaled >= double(INT32_MAX)) whole = INT32_MAX;
  else whole = int32_t(scaled);
  return static_cast<int16_t>(static_cast<uint16_t>(uint32_t(whole) & 0xFFFF));
}

}  // namespace

// ---------------------------------------------------------------------------
// Points

PointTag::~PointTag() {
  if (points_) FreeMem(points_);
}

bool PointTag::Resize(int32_t count) { return ResizeArray(&points_, &count_, count); }

bool PointTag::CopyExtra(BaseTag* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<PointTag*>(dest);
  if (!d || !d->Resize(count_)) return false;
  if (count_ > 0) std::memcpy(d->points_, points_, size_t(count_) * sizeof(Vector));
  return true;
}

bool PointTag::Write(HyperFile* hf) {
  return BaseTag::Write(hf) && hf->WriteChunkStart(GeometryTagIds::kPoint, 0) && hf->WriteVectors(points_, count_) &&
         hf->WriteChunkEnd();
}

bool PointTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseTag::Read(hf, id, level)) return true;
  if (id != GeometryTagIds::kPoint) return false;
  if (level >= 0) {
    if (hf->GetFileVersion() > 11924) {
      int32_t n = 0;
      if (!hf->ReadInt32(&n)) return false;
      // A count of 0 or less keeps the points there are.
      if (n > 0) {
        Vector* read = hf->CountFits(n, 3) ? static_cast<Vector*>(AllocMemClear(int64_t(n) * int64_t(sizeof(Vector))))
                                              : nullptr;
        if (!read) {
          hf->SetError(kFileErrMemory);
          return false;
        }
        if (points_) FreeMem(points_);
        points_ = read;
        count_ = n;
        if (!hf->ReadArray(&read[0].x, kArrayNativeFloat, sizeof(Vector), n) ||
            !hf->ReadArray(&read[0].y, kArrayNativeFloat, sizeof(Vector), n) ||
            !hf->ReadArray(&read[0].z, kArrayNativeFloat, sizeof(Vector), n))
          return false;
      }
    } else {
      Vector* read = nullptr;
      int32_t n = 0;
      if (!hf->ReadVectorArray(&read, &n)) return false;
      if (points_) FreeMem(points_);
      points_ = read;
      count_ = read ? n : 0;
    }
  }
  hf->SkipChunk();
  return true;
}

// ---------------------------------------------------------------------------
// Polygons

PolygonTag::~PolygonTag() {
  if (polygons_) FreeMem(polygons_);
}

bool PolygonTag::Resize(int32_t count) { return count <= 0 || ResizeArray(&polygons_, &count_, count); }

void PolygonTag::Clear() { ResizeArray(&polygons_, &count_, 0); }

// An empty source leaves the destination's polygons in place (its resize
// to 0 changes nothing).
bool PolygonTag::CopyExtra(BaseTag* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<PolygonTag*>(dest);
  if (!d || !d->Resize(count_)) return false;
  if (count_ > 0) std::memcpy(d->polygons_, polygons_, size_t(count_) * sizeof(CPolygon));
  return true;
}

bool PolygonTag::Write(HyperFile* hf) {
  if (!BaseTag::Write(hf) || !hf->WriteChunkStart(GeometryTagIds::kPolygon, 0) || !hf->WriteInt32(count_)) return false;
  if (count_ > 0 && !(hf->WriteArray(&polygons_[0].a, kArrayInt32, sizeof(CPolygon), count_) &&
                      hf->WriteArray(&polygons_[0].b, kArrayInt32, sizeof(CPolygon), count_) &&
                      hf->WriteArray(&polygons_[0].c, kArrayInt32, sizeof(CPolygon), count_) &&
                      hf->WriteArray(&polygons_[0].d, kArrayInt32, sizeof(CPolygon), count_)))
    return false;
  return hf->WriteChunkEnd();
}

bool PolygonTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseTag::Read(hf, id, level)) return true;
  if (id != GeometryTagIds::kPolygon) return false;
  if (level >= 0) {
    if (hf->GetFileVersion() > 11924) {
      int32_t n = 0;
      if (!hf->ReadInt32(&n)) return false;
      if (n > 0) {
        CPolygon* read = hf->CountFits(n, 16)
                             ? static_cast<CPolygon*>(AllocMemClear(int64_t(n) * int64_t(sizeof(CPolygon))))
                             : nullptr;
        if (!read) {
          hf->SetError(kFileErrMemory);
          return false;
        }
        if (polygons_) FreeMem(polygons_);
        polygons_ = read;
        count_ = n;
        if (!hf->ReadArray(&read[0].a, kArrayInt32, sizeof(CPolygon), n) ||
            !hf->ReadArray(&read[0].b, kArrayInt32, sizeof(CPolygon), n) ||
            !hf->ReadArray(&read[0].c, kArrayInt32, sizeof(CPolygon), n) ||
            !hf->ReadArray(&read[0].d, kArrayInt32, sizeof(CPolygon), n))
          return false;
      }
    } else {
      // Old files: the tag empties first, then the legacy block fills it.
      if (polygons_) FreeMem(polygons_);
      count_ = 0;
      int32_t* quads = nullptr;
      int32_t n = 0;
      if (!hf->ReadQuadArray(&quads, &n)) return false;
      static_assert(sizeof(CPolygon) == 4 * sizeof(int32_t), "a polygon is four indexes");
      polygons_ = reinterpret_cast<CPolygon*>(quads);
      count_ = quads ? n : 0;
    }
  }
  hf->SkipChunk();
  return true;
}

// ---------------------------------------------------------------------------
// Segments and tangents

SegmentTag::~SegmentTag() {
  if (segments_) FreeMem(segments_);
}

bool SegmentTag::Resize(int32_t pointCount, int32_t segmentCount) {
  if (pointCount < 1 && segmentCount < 1) return false;
  if (segmentCount == -1) return true;
  return ResizeArray(&segments_, &count_, segmentCount);
}

bool SegmentTag::CopyExtra(BaseTag* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<SegmentTag*>(dest);
  return d && ReplaceArray(segments_, count_, &d->segments_, &d->count_);
}

bool SegmentTag::Write(HyperFile* hf) {
  if (!BaseTag::Write(hf) || !hf->WriteChunkStart(GeometryTagIds::kSegment, 0) || !hf->WriteInt32(count_)) return false;
  for (int32_t i = 0; i < count_; ++i)
    if (!hf->WriteInt32(segments_[i].count) || !hf->WriteBool(segments_[i].closed)) return false;
  return hf->WriteChunkEnd();
}

bool SegmentTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseTag::Read(hf, id, level)) return true;
  if (id != GeometryTagIds::kSegment) return false;
  if (level >= 0) {
    int32_t n = 0;
    if (!hf->ReadInt32(&n)) return false;
    if (segments_) FreeMem(segments_);
    count_ = 0;
    if (n > 0) {
      // A segment takes at least seven bytes of the stream (two tagged values).
      if (!hf->CountFits(n, 7) || !(segments_ = static_cast<Segment*>(AllocMemClear(int64_t(n) * int64_t(sizeof(Segment)))))) {
        hf->SetError(kFileErrMemory);
        return false;
      }
      count_ = n;
      for (int32_t i = 0; i < n; ++i)
        if (!hf->ReadInt32(&segments_[i].count) || !hf->ReadBool(&segments_[i].closed)) return false;
    }
  }
  hf->SkipChunk();
  return true;
}

TangentTag::~TangentTag() {
  if (tangents_) FreeMem(tangents_);
}

bool TangentTag::Resize(int32_t count) { return ResizeArray(&tangents_, &count_, count); }

bool TangentTag::Allocate(int32_t count) {
  if (tangents_) FreeMem(tangents_);
  count_ = 0;
  // No block can be made for a negative count.
  if (count <= 0) return count == 0;
  tangents_ = static_cast<Tangent*>(AllocMemClear(int64_t(count) * int64_t(sizeof(Tangent))));
  if (!tangents_) return false;
  count_ = count;
  return true;
}

bool TangentTag::CopyExtra(BaseTag* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<TangentTag*>(dest);
  return d && ReplaceArray(tangents_, count_, &d->tangents_, &d->count_);
}

bool TangentTag::Write(HyperFile* hf) {
  if (!BaseTag::Write(hf) || !hf->WriteChunkStart(GeometryTagIds::kTangent, 0) || !hf->WriteInt32(count_)) return false;
  for (int32_t i = 0; i < count_; ++i)
    if (!hf->WriteVector(tangents_[i].left) || !hf->WriteVector(tangents_[i].right)) return false;
  return hf->WriteChunkEnd();
}

bool TangentTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseTag::Read(hf, id, level)) return true;
  if (id != GeometryTagIds::kTangent) return false;
  if (level >= 0) {
    int32_t n = 0;
    if (!hf->ReadInt32(&n)) return false;
    // A tangent takes at least two tagged vectors of the stream.
    if ((n > 0 && !hf->CountFits(n, 2 * 13)) || !Allocate(n) || (n > 0 && !tangents_)) {
      hf->SetError(kFileErrMemory);
      return false;
    }
    for (int32_t i = 0; i < count_; ++i)
      if (!hf->ReadVector(&tangents_[i].left) || !hf->ReadVector(&tangents_[i].right)) return false;
  }
  hf->SkipChunk();
  return true;
}

// ---------------------------------------------------------------------------
// UVW coordinates

UVWTag::~UVWTag() {
  if (data_) FreeMem(data_);
}

void UVWTag::Pack(const Vector& uvw, uint32_t words[2]) {
  if (uvw.z == 0) {
    words[0] = FloatBits(ClampUVW(uvw.x));
    words[1] = FloatBits(ClampUVW(uvw.y)) & ~kCompressedMarker;
    return;
  }
  const uint32_t u = FloatBits(ClampUVW(uvw.x)), v = FloatBits(ClampUVW(uvw.y)), w = FloatBits(ClampUVW(uvw.z));
  words[0] = (HalfOf(u) << 16) | HalfOf(v);
  words[1] = (HalfOf(w) << 16) | (ExponentOf(u) << 11) | (ExponentOf(v) << 6) | (ExponentOf(w) << 1) | kCompressedMarker;
}

Vector UVWTag::Unpack(const uint32_t words[2]) {
  if (!(words[1] & kCompressedMarker)) return Vector(BitsFloat(words[0]), BitsFloat(words[1]), 0);
  return Vector(Rebuild(words[0] >> 16, (words[1] >> 11) & 31), Rebuild(words[0] & 0xFFFF, (words[1] >> 6) & 31),
                Rebuild(words[1] >> 16, (words[1] >> 1) & 31));
}

bool UVWTag::Resize(int32_t count) {
  struct Entry {
    uint32_t w[kEntryWords];
  };
  Entry* entries = reinterpret_cast<Entry*>(data_);
  int32_t n = count_;
  if (!ResizeArray(&entries, &n, count)) return false;
  data_ = reinterpret_cast<uint32_t*>(entries);
  count_ = n;
  return true;
}

void UVWTag::GetEntry(const uint32_t* data, int32_t index, UVWCorners* out) {
  const uint32_t* e = data + int64_t(index) * kEntryWords;
  out->a = Unpack(e);
  out->b = Unpack(e + 2);
  out->c = Unpack(e + 4);
  out->d = Unpack(e + 6);
}

void UVWTag::SetEntry(uint32_t* data, int32_t index, const UVWCorners& corners) {
  uint32_t* e = data + int64_t(index) * kEntryWords;
  Pack(corners.a, e);
  Pack(corners.b, e + 2);
  Pack(corners.c, e + 4);
  Pack(corners.d, e + 6);
}

void UVWTag::CopyEntry(uint32_t* dest, int32_t destIndex, const uint32_t* source, int32_t sourceIndex) {
  if (!dest || !source) return;
  std::memcpy(dest + int64_t(destIndex) * kEntryWords, source + int64_t(sourceIndex) * kEntryWords, kEntryWords * 4);
}

bool UVWTag::GetParameter(const ParamPath& id, GeData* out) {
  if (id.GetLevel(0).id != GeometryTagIds::kUVWFlag) return BaseTag::GetParameter(id, out);
  out->SetInt(flag_ ? 1 : 0);
  return true;
}

bool UVWTag::SetParameter(const ParamPath& id, const GeData& value) {
  if (id.GetLevel(0).id != GeometryTagIds::kUVWFlag) return BaseTag::SetParameter(id, value);
  flag_ = value.GetBool();
  return true;
}

bool UVWTag::CopyExtra(BaseTag* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<UVWTag*>(dest);
  if (!d) return false;
  d->Resize(count_);
  d->flag_ = flag_;
  if (!data_ || !d->data_) return false;
  std::memcpy(d->data_, data_, size_t(count_) * kEntryWords * 4);
  return true;
}

void UVWTag::Replace(uint32_t* data, int32_t count) {
  if (data_) FreeMem(data_);
  data_ = data;
  count_ = data ? count : 0;
}

bool UVWTag::Write(HyperFile* hf) {
  return BaseTag::Write(hf) && hf->WriteChunkStart(GetType(), 4) && hf->WriteInt32(count_) &&
         hf->WriteArray(data_, kArrayInt32, 4, data_ ? count_ * kEntryWords : 0) &&
         hf->WriteBool(flag_) && hf->WriteBool(false) && hf->WriteChunkEnd();
}

bool UVWTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseTag::Read(hf, id, level)) {
    if (id == 110050 && GetName().GetLength() == 0) SetName(String("UVW"));
    return true;
  }
  if (id != GeometryTagIds::kUVW) return false;
  if (hf->GetFileVersion() >= 11600) {
    if (level == 2) {
      float* floats = nullptr;
      int32_t n = 0;
      if (!hf->ReadFloat32Array(&floats, &n)) {
        hf->SetError(kFileErrMemory);
        return false;
      }
      // The floats are the plain form's words already.
      Replace(reinterpret_cast<uint32_t*>(floats), n / kEntryWords);
    } else {
      int32_t n = 0;
      if (!hf->ReadInt32(&n)) return false;
      uint32_t* read = nullptr;
      if (n < 0) {
        hf->SetError(kFileErrMemory);
        return false;
      }
      if (n > 0) {
        if (n > INT32_MAX / kEntryWords || !hf->CountFits(n, 4 * kEntryWords) ||
            !(read = static_cast<uint32_t*>(AllocMemClear(int64_t(n) * kEntryWords * 4)))) {
          hf->SetError(kFileErrMemory);
          return false;
        }
      }
      if (!hf->ReadArray(read, kArrayInt32, 4, n * kEntryWords)) {
        if (read) FreeMem(read);
        hf->SetError(kFileErrMemory);
        return false;
      }
      Replace(read, n);
    }
  } else {
    uint16_t* values = nullptr;
    int32_t n = 0;
    if (!hf->ReadUInt16Array(&values, &n)) return false;
    if (level == 0) {
      const int32_t polygons = n / 12;
      uint32_t* packed = polygons > 0 ? static_cast<uint32_t*>(AllocMemClear(int64_t(polygons) * kEntryWords * 4)) : nullptr;
      if (polygons > 0 && !packed) {
        FreeMem(values);
        hf->SetError(kFileErrMemory);
        return false;
      }
      static const double kScale[4] = {0.0002, 0.002, 0.02, 0.2};
      auto decode = [](uint16_t s) {
        const double magnitude = (s & 0x1FFF) * kScale[(s >> 13) & 3];
        return (s & 0x8000) ? -magnitude : magnitude;
      };
      for (int32_t p = 0; p < polygons; ++p) {
        Vector c[4];
        for (int32_t k = 0; k < 4; ++k) {
          const uint16_t* s = values + p * 12 + k * 3;
          c[k] = Vector(decode(s[0]), decode(s[1]), decode(s[2]));
        }
        SetEntry(packed, p, UVWCorners(c[0], c[1], c[2], c[3]));
      }
      Replace(packed, polygons);
    }
    if (values) FreeMem(values);
    if (level >= 1) {
      Vector* vectors = nullptr;
      int32_t nv = 0;
      if (!hf->ReadVectorArray(&vectors, &nv)) {
        hf->SetError(kFileErrMemory);
        return false;
      }
      const int32_t polygons = nv / 4;
      uint32_t* packed = polygons > 0 ? static_cast<uint32_t*>(AllocMemClear(int64_t(polygons) * kEntryWords * 4)) : nullptr;
      if (polygons > 0 && !packed) {
        FreeMem(vectors);
        hf->SetError(kFileErrMemory);
        return false;
      }
      for (int32_t p = 0; p < polygons; ++p)
        SetEntry(packed, p, UVWCorners(vectors[p * 4], vectors[p * 4 + 1], vectors[p * 4 + 2], vectors[p * 4 + 3]));
      if (vectors) FreeMem(vectors);
      Replace(packed, polygons);
    }
  }
  bool b = false;
  if (level >= 2 && hf->ReadBool(&b)) flag_ = b;
  if (level >= 4) hf->ReadBool(&b);
  hf->SkipChunk();
  return true;
}

// ---------------------------------------------------------------------------
// Normals

NormalTag::~NormalTag() {
  if (data_) FreeMem(data_);
}

bool NormalTag::Resize(int32_t count) {
  struct Entry {
    int16_t v[kEntryValues];
  };
  Entry* entries = reinterpret_cast<Entry*>(data_);
  int32_t n = count_;
  if (!ResizeArray(&entries, &n, count)) return false;
  data_ = reinterpret_cast<int16_t*>(entries);
  count_ = n;
  return true;
}

void NormalTag::GetEntry(const int16_t* data, int32_t index, NormalCorners* out) {
  const int16_t* e = data + int64_t(index) * kEntryValues;
  Vector* corners[4] = {&out->a, &out->b, &out->c, &out->d};
  for (int32_t k = 0; k < 4; ++k)
    *corners[k] = Vector(e[k * 3] * 3.125e-5, e[k * 3 + 1] * 3.125e-5, e[k * 3 + 2] * 3.125e-5);
}

void NormalTag::SetEntry(int16_t* data, int32_t index, const NormalCorners& c) {
  int16_t* e = data + int64_t(index) * kEntryValues;
  const Vector* corners[4] = {&c.a, &c.b, &c.c, &c.d};
  for (int32_t k = 0; k < 4; ++k) {
    e[k * 3] = NormalComponent(corners[k]->x);
    e[k * 3 + 1] = NormalComponent(corners[k]->y);
    e[k * 3 + 2] = NormalComponent(corners[k]->z);
  }
}

void NormalTag::CopyEntry(int16_t* dest, int32_t destIndex, const int16_t* source, int32_t sourceIndex) {
  if (!dest || !source) return;
  std::memcpy(dest + int64_t(destIndex) * kEntryValues, source + int64_t(sourceIndex) * kEntryValues,
              kEntryValues * 2);
}

bool NormalTag::CopyExtra(BaseTag* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<NormalTag*>(dest);
  if (!d) return false;
  if (d->data_) FreeMem(d->data_);
  d->count_ = 0;
  if (count_ > 0) {
    d->data_ = static_cast<int16_t*>(AllocMemClear(int64_t(count_) * kEntryValues * 2));
    if (!d->data_) return false;
  }
  if (!data_) return false;
  d->count_ = count_;
  std::memcpy(d->data_, data_, size_t(count_) * kEntryValues * 2);
  return true;
}

bool NormalTag::Write(HyperFile* hf) {
  if (!BaseTag::Write(hf) || !hf->WriteChunkStart(GeometryTagIds::kNormal, 0) || !hf->WriteInt32(count_)) return false;
  if (count_ > 0 && !hf->WriteArray(data_, kArrayInt16, 2, count_ * kEntryValues)) return false;
  return hf->WriteChunkEnd();
}

bool NormalTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseTag::Read(hf, id, level)) return true;
  if (id != GeometryTagIds::kNormal) return false;
  int16_t* read = nullptr;
  int32_t n = 0;
  if (hf->GetFileVersion() > 11924) {
    if (!hf->ReadInt32(&n)) return false;
    if (n > 0) {
      if (n > INT32_MAX / kEntryValues || !hf->CountFits(n, 2 * kEntryValues) ||
          !(read = static_cast<int16_t*>(AllocMemClear(int64_t(n) * kEntryValues * 2)))) {
        hf->SetError(kFileErrMemory);
        return false;
      }
      if (!hf->ReadArray(read, kArrayInt16, 2, n * kEntryValues)) {
        FreeMem(read);
        return false;
      }
    }
  } else {
    uint16_t* values = nullptr;
    int32_t count = 0;
    if (!hf->ReadUInt16Array(&values, &count)) return false;
    read = reinterpret_cast<int16_t*>(values);
    n = count / kEntryValues;
  }
  if (data_) FreeMem(data_);
  data_ = read;
  count_ = read ? n : 0;
  hf->SkipChunk();
  return true;
}

}  // namespace Tessera
