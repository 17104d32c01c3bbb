// The small custom value types: the integer pair with a flag, the
// container value, the colour profile value, and the date-time value's row.
#include <cmath>
#include <cstring>

#include "tessera/BaseContainer.h"
#include "tessera/CustomData.h"
#include "tessera/GeometryTags.h"
#include "tessera/HyperFile.h"
#include "zmd_customdata.h"

namespace Tessera {

// ---------------------------------------------------------------------------
// Built-in ICC profiles

namespace {

// Supplies the create, free, copy, compare, write and read functions of the custom value types and
// gathers them in one table. The functions work on untyped pointers, so each must be given objects
// of the type in its table entry. Colour profiles can also be built in memory: SetPreset runs
// BuildProfile once to measure and once to fill, and this writer puts the fields into the block in
// big-endian order. The writer does not check bounds, so the block must have the measured size.
class IccWriter {
 public:
  explicit IccWriter(uint8_t* out) : out_(out) {}
  void U16(uint32_t at, uint32_t v) {
    out_[at] = uint8_t(v >> 8);
    out_[at + 1] = uint8_t(v);
  }
  void U32(uint32_t at, uint32_t v) {
    U16(at, v >> 16);
    U16(at + 2, v & 0xFFFF);
  }
  // Copies exactly four bytes without the closing zero, so shorter signatures need trailing
  // spaces, as in "XYZ ".
  void Sig(uint32_t at, const char* s) { std::memcpy(out_ + at, s, 4); }
  // Signed 16.16 fixed point: 0.9642 becomes 63190, or 0x0000F6D6. Going through int32_t keeps
  // negative values in two's complement, so -0.0502 becomes 0xFFFFF326.
  void Fixed(uint32_t at, double v) { U32(at, static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536.0)))); }

 private:
  uint8_t* out_;
};

// One directory entry. Several entries may name the same block, as the three RGB curve tags do.
struct IccTag {
  const char* sig;
  int32_t data;  // index into the data blocks
};

// Builds a monitor profile (ICC 4.2, connection space XYZ) whose copyright
// text is sized so that the whole profile has exactly `target` bytes.
int64_t BuildProfile(uint8_t* out, int64_t target, bool rgb, const char* name, bool srgbCurve) {
  const double kWhite[3] = {0.9642, 1.0, 0.8249};
  const double kRed[3] = {0.4360, 0.2225, 0.0139};
  const double kGreen[3] = {0.3851, 0.7169, 0.0971};
  const double kBlue[3] = {0.1431, 0.0606, 0.7141};
  const double kAdapt[9] = {1.0479, 0.0229, -0.0502, 0.0296, 0.9904, -0.0171, -0.0092, 0.0151, 0.7519};

  enum Block { kDesc, kCprt, kWtpt, kTrc, kChad, kRxyz, kGxyz, kBxyz, kChrm, kBlockCount };
  const int32_t nameLen = static_cast<int32_t>(std::strlen(name));
  // 16 bytes of type header, one 12-byte record, then two bytes for each UTF-16 character.
  auto mlucSize = [](int32_t chars) { return 28 + 2 * chars; };
  // Tag data has to start on a four-byte boundary; 62 bytes take up 64.
  auto pad4 = [](int64_t n) { return (n + 3) & ~int64_t(3); };
  // A size of 0 marks a block this profile does not have; the layout loop below skips it.
  int64_t sizes[kBlockCount] = {};
  sizes[kDesc] = mlucSize(nameLen);
  sizes[kWtpt] = 20;
  // A parametric curve takes 12 bytes plus 4 for each parameter: five make 32, one makes 16.
  sizes[kTrc] = srgbCurve ? 32 : 16;
  if (rgb) {
    sizes[kChad] = 44;
    sizes[kRxyz] = sizes[kGxyz] = sizes[kBxyz] = 20;
    sizes[kChrm] = 36;
  }
  const IccTag greyTags[] = {{"desc", kDesc}, {"cprt", kCprt}, {"wtpt", kWtpt}, {"kTRC", kTrc}};
  const IccTag rgbTags[] = {{"desc", kDesc}, {"cprt", kCprt}, {"wtpt", kWtpt}, {"chad", kChad},
                            {"rXYZ", kRxyz}, {"bXYZ", kBxyz}, {"gXYZ", kGxyz}, {"rTRC", kTrc},
                            {"gTRC", kTrc},  {"bTRC", kTrc},  {"chrm", kChrm}};
  const IccTag* tags = rgb ? rgbTags : greyTags;
  const int32_t tagCount = rgb ? 11 : 4;
  int64_t fixedPart = 128 + 4 + 12 * tagCount;
  for (int i = 0; i < kBlockCount; ++i)
    if (i != kCprt) fixedPart += pad4(sizes[i]);
  // For the 372-byte grey preset the fixed part is 180 + 56 + 20 + 32 = 288, which leaves (372 -
  // 288 - 28) / 2 = 28 characters. The target must be large enough, and the space left a multiple
  // of four, or padding would change the total.
  int32_t cprtChars = static_cast<int32_t>((target - fixedPart - 28) / 2);
  sizes[kCprt] = mlucSize(cprtChars);

  int64_t offsets[kBlockCount] = {};
  int64_t at = 128 + 4 + 12 * tagCount;
  for (int i = 0; i < kBlockCount; ++i) {
    if (sizes[i] == 0) continue;
    offsets[i] = at;
    at += pad4(sizes[i]);
  }
  const int64_t total = at;
  // Without a buffer only the size is worked out. Both passes need the same arguments, or the
  // block would not fit.
  if (!out) return total;
  // Reserved fields and padding are not written one by one below; they depend on this clearing.
  std::memset(out, 0, static_cast<size_t>(total));
  IccWriter w(out);
  w.U32(0, static_cast<uint32_t>(total));
  w.U32(8, 0x04200000);
  w.Sig(12, "mntr");
  w.Sig(16, rgb ? "RGB " : "GRAY");
  w.Sig(20, "XYZ ");
  // The creation date is fixed and not taken from the clock, so a preset gives the same bytes each
  // time.
  w.U16(24, 2018);
  w.U16(26, 1);
  w.U16(28, 1);
  w.Sig(36, "acsp");
  w.Fixed(68, kWhite[0]);
  w.Fixed(72, kWhite[1]);
  w.Fixed(76, kWhite[2]);
  w.U32(128, static_cast<uint32_t>(tagCount));
  for (int32_t i = 0; i < tagCount; ++i) {
    uint32_t e = 132 + 12 * static_cast<uint32_t>(i);
    w.Sig(e, tags[i].sig);
    w.U32(e + 4, static_cast<uint32_t>(offsets[tags[i].data]));
    // The directory gets the true size without padding, while the offsets already include the
    // padding of earlier blocks.
    w.U32(e + 8, static_cast<uint32_t>(sizes[tags[i].data]));
  }
  auto mluc = [&](int64_t o, const char* text, int32_t chars) {
    uint32_t b = static_cast<uint32_t>(o);
    w.Sig(b, "mluc");
    w.U32(b + 8, 1);
    w.U32(b + 12, 12);
    out[b + 16] = 'e';
    out[b + 17] = 'n';
    out[b + 18] = 'U';
    out[b + 19] = 'S';
    // The record holds the text length in bytes, not characters, followed by the text's offset
    // from the start of the tag.
    w.U32(b + 20, static_cast<uint32_t>(2 * chars));
    w.U32(b + 24, 28);
    int32_t len = static_cast<int32_t>(std::strlen(text));
    for (int32_t i = 0; i < chars; ++i) w.U16(b + 28 + 2 * static_cast<uint32_t>(i), i < len ? uint8_t(text[i]) : ' ');
  };
  auto xyz = [&](int64_t o, const double* v) {
    uint32_t b = static_cast<uint32_t>(o);
    w.Sig(b, "XYZ ");
    for (int i = 0; i < 3; ++i) w.Fixed(b + 8 + 4 * i, v[i]);
  };
  mluc(offsets[kDesc], name, nameLen);
  mluc(offsets[kCprt], "No copyright, use freely", cprtChars);
  xyz(offsets[kWtpt], kWhite);
  {
    uint32_t b = static_cast<uint32_t>(offsets[kTrc]);
    w.Sig(b, "para");
    if (srgbCurve) {
      // Function type 3 takes five parameters: a power curve with a straight part below the last
      // one. An input of 0.04045 gives about 0.04045 * 0.07739 = 0.00313.
      w.U16(b + 8, 3);
      const double p[5] = {2.4, 0.94786, 0.05214, 0.07739, 0.04045};
      for (int i = 0; i < 5; ++i) w.Fixed(b + 12 + 4 * i, p[i]);
    } else {
      // Function type 0 has the exponent as its single parameter; 1.0 makes the curve linear.
      w.U16(b + 8, 0);
      w.Fixed(b + 12, 1.0);
    }
  }
  if (rgb) {
    uint32_t b = static_cast<uint32_t>(offsets[kChad]);
    w.Sig(b, "sf32");
    // The 3x3 chromatic adaptation matrix, row by row. Its negative entries need the signed
    // conversion in Fixed.
    for (int i = 0; i < 9; ++i) w.Fixed(b + 8 + 4 * i, kAdapt[i]);
    xyz(offsets[kRxyz], kRed);
    xyz(offsets[kGxyz], kGreen);
    xyz(offsets[kBxyz], kBlue);
    b = static_cast<uint32_t>(offsets[kChrm]);
    w.Sig(b, "chrm");
    w.U16(b + 8, 3);
    w.U16(b + 10, 1);
    const double xy[6] = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    // These chromaticities are unsigned fixed point and stay below 1, so they are written without
    // the signed step.
    for (int i = 0; i < 6; ++i) w.U32(b + 12 + 4 * i, static_cast<uint32_t>(std::lround(xy[i] * 65536.0)));
  }
  return total;
}

}  // namespace

ColorProfileData::~ColorProfileData() { Release(); }

void ColorProfileData::Release() {
  if (data) FreeMem(data);
  // A size of 0 is what copying and comparing take as an empty profile.
  size = 0;
}

void ColorProfileData::SetPreset(int32_t preset) {
  // The old profile goes first, so a failed allocation below leaves an empty profile and not the
  // previous one.
  Release();
  const char* label;
  int64_t target;
  bool rgb, srgbCurve;
  switch (preset) {
    case 372:
      label = "Grey Gamma 2.2", target = 372, rgb = false, srgbCurve = true;
      break;
    case 376:
      label = "Linear Color Space (Gray)", target = 376, rgb = false, srgbCurve = false;
      break;
    case 620:
      label = "Linear Color Space", target = 620, rgb = true, srgbCurve = false;
      break;
    default:
      // Any unknown preset number gives the 664-byte sRGB profile.
      label = "sRGB IEC61966-2.1", target = 664, rgb = true, srgbCurve = true;
      break;
  }
  // The measuring pass. For the presets above it returns the target itself.
  int64_t n = BuildProfile(nullptr, target, rgb, label, srgbCurve);
  auto* block = static_cast<uint8_t*>(AllocMem(n));
  if (!block) return;  // the profile stays empty
  BuildProfile(block, target, rgb, label, srgbCurve);
  data = block;
  size = n;
  name.SetCString(label, -1, CodePage);
}

bool IntPairFlagData::SetPart(int32_t part, const GeData& value) {
  // Values of other types are refused without conversion, and the pair stays as it was.
  if (value.GetType() != kDataInt) return false;
  switch (part) {
    case 0:
      value0 = value.GetIntValue();
      return true;
    case 1:
      value1 = value.GetIntValue();
      return true;
    case 2:
      flag = value.GetIntValue() != 0;
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// The six operations of each type

namespace {

template <typename T>
void* CreateOf() {
  // Used with FreeOf of the same type in the table, so that an object is released the way it was
  // made.
  return HeapNew<T>();
}
template <typename T>
void FreeOf(void* p) {
  // The cast back to T is what lets the right destructor run; a ColorProfileData frees its block
  // there.
  auto* t = static_cast<T*>(p);
  HeapDelete(t);
}

bool PairCopy(const void* s, void* d, TransArray*) {
  *static_cast<IntPairFlagData*>(d) = *static_cast<const IntPairFlagData*>(s);
  return true;
}
int32_t PairCompare(const void* a, const void* b) {
  const auto* x = static_cast<const IntPairFlagData*>(a);
  const auto* y = static_cast<const IntPairFlagData*>(b);
  // The result tells only equal (0) from different (1). It gives no order, so it cannot be used
  // for sorting.
  return (x->value0 == y->value0 && x->value1 == y->value1 && x->flag == y->flag) ? 0 : 1;
}
bool PairWrite(const void* p, HyperFile* hf) {
  const auto* v = static_cast<const IntPairFlagData*>(p);
  // value1 is stored before value0. PairRead follows the same order, and changing one alone would
  // swap the two numbers on loading.
  return hf->WriteInt32(v->value1) && hf->WriteInt32(v->value0) && hf->WriteBool(v->flag);
}
bool PairRead(void* p, HyperFile* hf, int32_t) {
  auto* v = static_cast<IntPairFlagData*>(p);
  return hf->ReadInt32(&v->value1) && hf->ReadInt32(&v->value0) && hf->ReadBool(&v->flag);
}

bool ContainerCopy(const void* s, void* d, TransArray*) {
  if (!s || !d) return false;
  static_cast<ContainerData*>(d)->container = static_cast<const ContainerData*>(s)->container;
  return true;
}
int32_t ContainerCompare(const void* a, const void* b) {
  // A missing operand is reported as equal, here and in the profile and spline comparisons.
  if (!a || !b) return 0;
  return static_cast<const ContainerData*>(a)->container == static_cast<const ContainerData*>(b)->container ? 0 : 1;
}
bool ContainerWrite(const void* p, HyperFile* hf) {
  hf->WriteContainer(static_cast<const ContainerData*>(p)->container);
  return true;
}
bool ContainerRead(void* p, HyperFile* hf, int32_t) {
  hf->ReadContainer(&static_cast<ContainerData*>(p)->container, true);
  return true;
}

bool ProfileCopy(const void* s, void* d, TransArray*) {
  const auto* src = static_cast<const ColorProfileData*>(s);
  auto* dst = static_cast<ColorProfileData*>(d);
  // An empty source is refused, and the target keeps its old profile.
  if (!src || !dst || src->size == 0) return false;
  // The target's block is reused when it is large enough: copying 372 bytes over 664 allocates
  // nothing. Otherwise the old block is released first, so a failed allocation leaves the target
  // empty.
  if (dst->size < src->size) {
    dst->Release();
    dst->data = static_cast<uint8_t*>(AllocMem(src->size));
    if (!dst->data) return false;
  }
  dst->size = src->size;
  dst->name = src->name;
  dst->attribute = src->attribute;
  std::memcpy(dst->data, src->data, static_cast<size_t>(src->size));
  return true;
}
int32_t ProfileCompare(const void* a, const void* b) {
  if (!a || !b) return 0;
  const auto* x = static_cast<const ColorProfileData*>(a);
  const auto* y = static_cast<const ColorProfileData*>(b);
  // Only the profile bytes count. Two profiles that differ just in name or attribute compare as
  // equal.
  if (x->size != y->size) return 1;
  return (x->size == 0 || std::memcmp(x->data, y->data, static_cast<size_t>(x->size)) == 0) ? 0 : 1;
}
bool ProfileWrite(const void* p, HyperFile* hf) {
  const auto* v = static_cast<const ColorProfileData*>(p);
  // The name is not stored, so a profile that is read keeps whatever name its object already had.
  return hf->WriteInt32(v->attribute) && hf->WriteMemory(v->data, v->size);
}
bool ProfileRead(void* p, HyperFile* hf, int32_t level) {
  auto* v = static_cast<ColorProfileData*>(p);
  if (level <= 0) return true;
  // Level 1 holds only the profile bytes; the attribute comes before them from level 2, the level
  // given in the table. Level 0 holds nothing to read.
  if (level >= 2) hf->ReadInt32(&v->attribute);
  void* block = nullptr;
  int64_t n = 0;
  if (!hf->ReadMemory(&block, &n)) return false;
  // The old block is released only after the new one has been read, so a failed read keeps the old
  // profile. The object then owns the block that was read.
  v->Release();
  v->data = static_cast<uint8_t*>(block);
  v->size = n;
  return true;
}

// Fits the date-time copy to the table's signature; the translation table is not used.
bool DateCopy(const void* s, void* d, TransArray*) { return DateTimeData::Copy(s, d); }

// Spline tags kept as values.
template <bool Segmented>
void* SplineTagsCreate() {
  auto* v = HeapNew<SplineTagsData>();
  if (!v) return nullptr;
  // A create function in the table takes no arguments, so the two spline types each need their own
  // instance with the flag built in.
  v->segmented = Segmented;
  v->points = static_cast<PointTag*>(AllocTag(GeometryTagIds::kPoint));
  v->tangents = static_cast<TangentTag*>(AllocTag(GeometryTagIds::kTangent));
  if (Segmented) v->segments = static_cast<SegmentTag*>(AllocTag(GeometryTagIds::kSegment));
  // Either all needed tags exist or the value is not created. The copy function relies on points
  // and tangents being there.
  if (!v->points || !v->tangents || (Segmented && !v->segments)) {
    DeleteObj(v->points);
    DeleteObj(v->tangents);
    DeleteObj(v->segments);
    HeapDelete(v);
    return nullptr;
  }
  return v;
}
void SplineTagsFree(void* p) {
  auto* v = static_cast<SplineTagsData*>(p);
  if (!v) return;
  DeleteObj(v->points);
  DeleteObj(v->tangents);
  DeleteObj(v->segments);
  HeapDelete(v);
}
bool SplineTagsCopy(const void* s, void* d, TransArray* trans) {
  const auto* src = static_cast<const SplineTagsData*>(s);
  auto* dst = static_cast<SplineTagsData*>(d);
  // Every tag that will be needed is checked before the first is copied, so a mismatch leaves the
  // target unchanged. A segmented source needs a target that has a segment tag.
  if (!src || !dst || !src->points || !src->tangents || !dst->points || !dst->tangents) return false;
  if (src->segmented && (!src->segments || !dst->segments)) return false;
  return src->points->CopyNodeTo(dst->points, 0, trans) && src->tangents->CopyNodeTo(dst->tangents, 0, trans) &&
         (!src->segmented || src->segments->CopyNodeTo(dst->segments, 0, trans));
}
template <typename Tag, typename Item, typename Same>
bool TagsDiffer(const Tag* a, const Tag* b, const Item* (Tag::*items)() const, Same same) {
  // Two missing tags count as equal, one missing tag as a difference. Counts are compared next, so
  // the loop below stays within both arrays.
  if (!a || !b) return (a == nullptr) != (b == nullptr);
  if (a->GetCount() != b->GetCount()) return true;
  const Item* x = (a->*items)();
  const Item* y = (b->*items)();
  for (int32_t i = 0; i < a->GetCount(); ++i)
    if (!same(x[i], y[i])) return true;
  return false;
}
// Compares bytes, not numbers: 0.0 and -0.0 differ, while two NaNs with the same bits are equal.
bool SameBits(const Vector& a, const Vector& b) { return std::memcmp(&a, &b, sizeof(Vector)) == 0; }
int32_t SplineTagsCompare(const void* a, const void* b) {
  if (!a || !b) return 0;
  const auto* x = static_cast<const SplineTagsData*>(a);
  const auto* y = static_cast<const SplineTagsData*>(b);
  if (TagsDiffer(x->points, y->points, &PointTag::GetPoints, SameBits)) return 1;
  if (TagsDiffer(x->tangents, y->tangents, &TangentTag::GetTangents,
                 [](const Tangent& p, const Tangent& q) { return SameBits(p.left, q.left) && SameBits(p.right, q.right); }))
    return 1;
  // Segments are compared only if the first value is segmented, by point count and closed state.
  if (x->segmented && TagsDiffer(x->segments, y->segments, &SegmentTag::GetSegments,
                                 [](const Segment& p, const Segment& q) { return p.count == q.count && p.closed == q.closed; }))
    return 1;
  return 0;
}
bool SplineTagsWrite(const void* p, HyperFile* hf) {
  const auto* v = static_cast<const SplineTagsData*>(p);
  // SplineTagsRead goes through the tags in the same order, and the segment tag takes part only in
  // the segmented type. Reordering one list would break stored values.
  BaseTag* tags[3] = {v->points, v->tangents, v->segmented ? v->segments : nullptr};
  for (BaseTag* t : tags)
    if (t) t->WriteChunk(hf, t->GetType());
  return true;
}
bool SplineTagsRead(void* p, HyperFile* hf, int32_t level) {
  auto* v = static_cast<SplineTagsData*>(p);
  if (level < 0) return true;
  BaseTag* tags[3] = {v->points, v->tangents, v->segmented ? v->segments : nullptr};
  for (BaseTag* t : tags)
    if (t) t->ReadNodeChunks(hf, true);
  return true;
}

}  // namespace

CustomDataType MakeCustomDataType(int32_t id, int32_t level, void* (*create)(), void (*free)(void*),
                                  bool (*copy)(const void*, void*, TransArray*),
                                  int32_t (*compare)(const void*, const void*),
                                  bool (*write)(const void*, HyperFile*), bool (*read)(void*, HyperFile*, int32_t)) {
  // The sub-parameter functions are not among the arguments. A type that has them sets them on the
  // returned entry.
  CustomDataType t;
  t.id = id;
  t.level = level;
  t.create = create;
  t.free = free;
  t.copy = copy;
  t.compare = compare;
  t.write = write;
  t.read = read;
  return t;
}

const CustomDataType* BuiltinCustomDataTypes(int32_t* count) {
  // Built on the first call and kept until the program ends, so callers may hold the pointer but
  // must not free it.
  static const CustomDataType types[] = {
      [] {
        // A lambda makes this entry because the two sub-parameter functions have to be added after
        // the common ones.
        CustomDataType t = MakeCustomDataType(DateTimeData::kTypeId, 0, DateTimeData::Alloc, DateTimeData::Free, DateCopy,
                                    DateTimeData::Compare, DateTimeData::Write, DateTimeData::Read);
        t.getSub = DateTimeData::GetSubParameter;
        t.setSub = DateTimeData::SetSubParameter;
        return t;
      }(),
      MakeCustomDataType(IntPairFlagData::kTypeId, 0, CreateOf<IntPairFlagData>, FreeOf<IntPairFlagData>, PairCopy,
               PairCompare, PairWrite, PairRead),
      MakeCustomDataType(ContainerData::kTypeId, 0, CreateOf<ContainerData>, FreeOf<ContainerData>, ContainerCopy,
               ContainerCompare, ContainerWrite, ContainerRead),
      MakeCustomDataType(ColorProfileData::kTypeId, 2, CreateOf<ColorProfileData>, FreeOf<ColorProfileData>, ProfileCopy,
               ProfileCompare, ProfileWrite, ProfileRead),
      MakeCustomDataType(SplineTagsData::kTypeId, 0, SplineTagsCreate<false>, SplineTagsFree, SplineTagsCopy,
               SplineTagsCompare, SplineTagsWrite, SplineTagsRead),
      MakeCustomDataType(SplineTagsData::kSegmentedTypeId, 0, SplineTagsCreate<true>, SplineTagsFree, SplineTagsCopy,
               SplineTagsCompare, SplineTagsWrite, SplineTagsRead),
  };
  *count = static_cast<int32_t>(sizeof types / sizeof types[0]);
  return types;
}

}  // namespace Tessera
