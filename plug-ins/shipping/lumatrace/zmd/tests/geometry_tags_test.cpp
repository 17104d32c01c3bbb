// Geometry tags: points, polygons, segments and tangents; UVW packing and
// normals, with their stream forms old and new.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>

#include "MaterialSupport.h"
#include "tessera/CustomData.h"
#include "tessera/GeData.h"
#include "tessera/GeometryTags.h"
#include "tessera/ParamPath.h"

using namespace Tessera;
using tessera_test::Bytes;
using tessera_test::ElementStream;
using tessera_test::ReadElement;
using tessera_test::WriteElement;

namespace {

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// A legacy array value: its tag, the byte count and the items big-endian.
void WriteLegacy(HyperFile& hf, uint8_t tag, const Bytes& items) {
  Bytes b{tag, uint8_t(items.size() >> 24), uint8_t(items.size() >> 16), uint8_t(items.size() >> 8),
          uint8_t(items.size())};
  b.insert(b.end(), items.begin(), items.end());
  hf.WriteRawBytes(b.data(), int64_t(b.size()), true);
}

void Push16(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}

void Push32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

}  // namespace

TEST(TesseraUVW, PlainAndCompressedForms) {
  uint32_t w[2];
  UVWTag::Pack(Vector(0.25, 0.75, 0), w);
  EXPECT_EQ(w[0], Bits(0.25f));
  EXPECT_EQ(w[1], Bits(0.75f) & ~1u);
  EXPECT_EQ(UVWTag::Unpack(w), Vector(0.25, 0.75, 0));

  UVWTag::Pack(Vector(0.5, 0.25, 1.0), w);
  EXPECT_EQ(w[0], 0u);
  EXPECT_EQ(w[1], 0x735Fu);
  EXPECT_EQ(UVWTag::Unpack(w), Vector(0.5, 0.25, 1.0));

  // Zero in the compressed form comes back as the smallest exponent.
  UVWTag::Pack(Vector(0, 0.5, 1.0), w);
  const Vector z = UVWTag::Unpack(w);
  EXPECT_FLOAT_EQ(float(z.x), std::ldexp(1.0f, -15));
  EXPECT_EQ(z.y, 0.5);

  struct Case {
    Vector in, out;
  } cases[] = {
      {{250000, -3, 0}, {100000, -3, 0}},           // clamped, plain
      {{-250000, 0.5, 2}, {-100000, 0.5, 2}},       // clamped, compressed
      {{-0.75, 0.125, -4}, {-0.75, 0.125, -4}},     // signs kept in the compressed form
      {{1.5, 0, -std::ldexp(1.0, -20)}, {1.5, std::ldexp(1.0, -15), -std::ldexp(1.0, -15)}},  // tiny: 2^-15
  };
  for (const Case& c : cases) {
    UVWTag::Pack(c.in, w);
    const Vector back = UVWTag::Unpack(w);
    EXPECT_FLOAT_EQ(float(back.x), float(c.out.x)) << c.in.x;
    EXPECT_FLOAT_EQ(float(back.y), float(c.out.y)) << c.in.y;
    EXPECT_FLOAT_EQ(float(back.z), float(c.out.z)) << c.in.z;
  }
  // A NaN w chooses the compressed form.
  UVWTag::Pack(Vector(1, 1, std::nan("")), w);
  EXPECT_EQ(w[1] & 1u, 1u);
}

TEST(TesseraUVW, EntriesResizeCopyAndParameter) {
  UVWTag t;
  ASSERT_TRUE(t.Resize(2));
  UVWTag::SetEntry(t.GetEntriesWritable(), 1, UVWCorners(Vector(0.1, 0.2, 0), Vector(1, 0, 0), Vector(0, 1, 0)));
  ASSERT_TRUE(t.Resize(3));
  UVWCorners c;
  UVWTag::GetEntry(t.GetEntries(), 1, &c);
  EXPECT_FLOAT_EQ(float(c.a.y), 0.2f);
  EXPECT_EQ(c.d, Vector(0, 0, 0));
  UVWTag::GetEntry(t.GetEntries(), 2, &c);
  EXPECT_EQ(c.a, Vector(0, 0, 0));
  UVWTag::CopyEntry(t.GetEntriesWritable(), 0, t.GetEntries(), 1);
  UVWTag::GetEntry(t.GetEntries(), 0, &c);
  EXPECT_EQ(c.b, Vector(1, 0, 0));
  UVWTag::CopyEntry(nullptr, 0, t.GetEntries(), 1);

  ASSERT_TRUE(t.SetParameter(ParamPath(1000), GeData(int32_t(5))));
  GeData v;
  ASSERT_TRUE(t.GetParameter(ParamPath(1000), &v));
  EXPECT_EQ(v.GetIntValue(), 1);
  EXPECT_TRUE(t.GetFlag());

  UVWTag copy;
  ASSERT_TRUE(t.CopyTo(&copy, 0, nullptr));
  EXPECT_EQ(copy.GetEntryCount(), 3);
  EXPECT_TRUE(copy.GetFlag());
  EXPECT_EQ(std::memcmp(copy.GetEntries(), t.GetEntries(), 3 * 32), 0);
  // An empty tag has no array, so it cannot be copied.
  UVWTag empty, target;
  EXPECT_FALSE(empty.CopyTo(&target, 0, nullptr));
  EXPECT_EQ(t.GetInfo(), 3);
}

TEST(TesseraUVW, StreamFormsNewAndOld) {
  UVWTag t;
  ASSERT_TRUE(t.Resize(2));
  UVWTag::SetEntry(t.GetEntriesWritable(), 0, UVWCorners(Vector(0.5, 0.25, 1), Vector(0.25, 0.75, 0), Vector(), Vector(1, 1, 0)));
  t.SetParameter(ParamPath(1000), GeData(int32_t(1)));
  UVWTag back;
  ASSERT_TRUE(ReadElement(WriteElement(t, 5671), back));
  ASSERT_EQ(back.GetEntryCount(), 2);
  EXPECT_EQ(std::memcmp(back.GetEntries(), t.GetEntries(), 64), 0);
  EXPECT_TRUE(back.GetFlag());
  EXPECT_EQ(back.GetName(), String("UVW"));

  // Level 2 of 11600 and later: a float array taken as the data unchanged.
  const Bytes floats = ElementStream(5671, 11600, [](HyperFile& hf) {
    hf.WriteChunkStart(5671, 2);
    Bytes items;
    for (int i = 0; i < 8; ++i) Push32(items, Bits(0.125f * float(i + 1)));
    WriteLegacy(hf, 137, items);
    hf.WriteBool(true);
    hf.WriteChunkEnd();
  });
  UVWTag f;
  ASSERT_TRUE(ReadElement(floats, f));
  ASSERT_EQ(f.GetEntryCount(), 1);
  EXPECT_EQ(f.GetEntries()[1], Bits(0.25f));  // bit 0 not cleared: no repacking
  EXPECT_EQ(f.GetEntries()[7], Bits(1.0f));
  EXPECT_TRUE(f.GetFlag());

  // Files before 11600, level 0: 16-bit values, sign, scale index, magnitude.
  const Bytes old = ElementStream(5671, 11000, [](HyperFile& hf) {
    hf.WriteChunkStart(5671, 0);
    Bytes items;
    const uint16_t values[12] = {0xA001, 0x6005, 0, 0x1FFF, 0, 0, 0, 0, 0, 0, 0, 0x8000};
    for (uint16_t v : values) Push16(items, v);
    WriteLegacy(hf, 135, items);
    hf.WriteChunkEnd();
  });
  UVWTag o;
  ASSERT_TRUE(ReadElement(old, o));
  ASSERT_EQ(o.GetEntryCount(), 1);
  UVWCorners c;
  UVWTag::GetEntry(o.GetEntries(), 0, &c);
  EXPECT_FLOAT_EQ(float(c.a.x), -0.002f);
  EXPECT_FLOAT_EQ(float(c.a.y), 1.0f);  // 5 x 0.2
  EXPECT_FLOAT_EQ(float(c.b.x), float(0x1FFF * 0.0002));
  EXPECT_FALSE(o.GetFlag());

  // A count that the rest of the stream cannot hold is refused before any
  // memory is taken for it.
  const Bytes huge = ElementStream(5671, 13000, [](HyperFile& hf) {
    hf.WriteChunkStart(5671, 4);
    hf.WriteInt32(0x7FFFFFF);
    hf.WriteChunkEnd();
  });
  UVWTag h;
  int32_t error = 0;
  EXPECT_FALSE(ReadElement(huge, h, &error));
  EXPECT_NE(error, 0);
  EXPECT_EQ(h.GetEntryCount(), 0);
}

TEST(TesseraNormalTag, EncodingResizeCopyAndStreams) {
  NormalTag t;
  ASSERT_TRUE(t.Resize(3));
  NormalTag::SetEntry(t.GetEntriesWritable(), 2,
                      NormalCorners(Vector(1, -0.5, 0), Vector(0.99999, -1, 0), Vector(2e6, -2e6, 1e-6), Vector()));
  const int16_t* e = t.GetEntries() + 24;
  EXPECT_EQ(e[0], 32000);
  EXPECT_EQ(e[1], -16000);
  EXPECT_EQ(e[3], 31999);  // truncated toward zero
  EXPECT_EQ(e[4], -32000);
  EXPECT_EQ(e[6], int16_t(-1));  // saturated at 2^31 - 1, low 16 bits
  EXPECT_EQ(e[7], 0);            // -2^31 has zero low bits
  EXPECT_EQ(e[8], 0);
  NormalCorners c;
  NormalTag::GetEntry(t.GetEntries(), 2, &c);
  EXPECT_EQ(c.a.x, 1.0);
  EXPECT_EQ(c.a.y, -0.5);

  ASSERT_TRUE(t.Resize(5));
  EXPECT_EQ(t.GetEntries()[24], 32000);
  for (int i = 36; i < 60; ++i) EXPECT_EQ(t.GetEntries()[i], 0);
  NormalTag copy;
  ASSERT_TRUE(t.CopyTo(&copy, 0, nullptr));
  EXPECT_EQ(copy.GetEntryCount(), 5);
  EXPECT_EQ(copy.GetEntries()[25], -16000);
  EXPECT_EQ(t.GetInfo(), 1);

  NormalTag back;
  ASSERT_TRUE(ReadElement(WriteElement(t, 5711), back));
  ASSERT_EQ(back.GetEntryCount(), 5);
  EXPECT_EQ(std::memcmp(back.GetEntries(), t.GetEntries(), 5 * 24), 0);
  // Files of 11924 and older: one 16-bit array.
  const Bytes old = ElementStream(5711, 11924, [](HyperFile& hf) {
    hf.WriteChunkStart(5711, 0);
    Bytes items;
    for (int i = 0; i < 12; ++i) Push16(items, uint16_t(int16_t(i == 2 ? -32000 : i)));
    WriteLegacy(hf, 135, items);
    hf.WriteChunkEnd();
  });
  NormalTag o;
  ASSERT_TRUE(ReadElement(old, o));
  ASSERT_EQ(o.GetEntryCount(), 1);
  EXPECT_EQ(o.GetEntries()[2], -32000);
}

TEST(TesseraGeometryTags, PointsPolygonsSegmentsAndTangents) {
  BaseTag* made[6] = {AllocTag(5600), AllocTag(5604), AllocTag(5672), AllocTag(5617), AllocTag(5671), AllocTag(5711)};
  EXPECT_NE(dynamic_cast<PointTag*>(made[0]), nullptr);
  EXPECT_NE(dynamic_cast<PolygonTag*>(made[1]), nullptr);
  EXPECT_NE(dynamic_cast<SegmentTag*>(made[2]), nullptr);
  EXPECT_NE(dynamic_cast<TangentTag*>(made[3]), nullptr);
  EXPECT_NE(dynamic_cast<UVWTag*>(made[4]), nullptr);
  EXPECT_NE(dynamic_cast<NormalTag*>(made[5]), nullptr);
  for (BaseTag*& t : made) BaseTag::Free(t);

  PointTag p;
  ASSERT_TRUE(p.Resize(3));
  p.GetPointsWritable()[1] = Vector(1, 2, 3);
  p.GetPointsWritable()[2] = Vector(-4, 5.5, 1e10);
  ASSERT_TRUE(p.Resize(2));
  EXPECT_EQ(p.GetPoints()[1], Vector(1, 2, 3));
  PointTag pb;
  ASSERT_TRUE(ReadElement(WriteElement(p, 5600), pb));
  ASSERT_EQ(pb.GetCount(), 2);
  EXPECT_EQ(pb.GetPoints()[1], Vector(1, 2, 3));
  BaseTag* clone = static_cast<BaseTag*>(p.GetClone(0, nullptr));
  ASSERT_NE(dynamic_cast<PointTag*>(clone), nullptr);
  EXPECT_EQ(static_cast<PointTag*>(clone)->GetPoints()[1], Vector(1, 2, 3));
  BaseTag::Free(clone);

  PolygonTag q;
  ASSERT_TRUE(q.Resize(2));
  q.GetPolygonsWritable()[0] = {0, 1, 2, 2};
  q.GetPolygonsWritable()[1] = {3, 4, 5, 6};
  EXPECT_TRUE(q.Resize(0));  // changes nothing
  EXPECT_EQ(q.GetCount(), 2);
  PolygonTag qb;
  ASSERT_TRUE(ReadElement(WriteElement(q, 5604), qb));
  ASSERT_EQ(qb.GetCount(), 2);
  EXPECT_EQ(qb.GetPolygons()[1].d, 6);
  EXPECT_EQ(qb.GetPolygons()[0].c, 2);
  // A polygon count larger than the rest of the stream is refused.
  const Bytes huge = ElementStream(5604, 13000, [](HyperFile& hf) {
    hf.WriteChunkStart(5604, 0);
    hf.WriteInt32(100000000);
    hf.WriteChunkEnd();
  });
  PolygonTag qh;
  EXPECT_FALSE(ReadElement(huge, qh));
  EXPECT_EQ(qh.GetCount(), 0);

  SegmentTag s;
  EXPECT_FALSE(s.Resize(0, 0));
  ASSERT_TRUE(s.Resize(10, 2));
  s.GetSegmentsWritable()[1] = {4, 1};
  EXPECT_TRUE(s.Resize(10, -1));
  EXPECT_EQ(s.GetCount(), 2);
  ASSERT_TRUE(s.Resize(0, 3));
  EXPECT_EQ(s.GetSegments()[1].count, 4);
  EXPECT_EQ(s.GetSegments()[2].count, 0);

  TangentTag tg;
  ASSERT_TRUE(tg.Resize(4));
  tg.GetTangentsWritable()[3].right = Vector(0, 0, 1);
  ASSERT_TRUE(tg.Resize(5));
  EXPECT_EQ(tg.GetTangents()[3].right, Vector(0, 0, 1));
  EXPECT_EQ(tg.GetCount(), 5);
}

TEST(TesseraGeometryTags, StoredFormsAndTheirReadingRules) {
  // Two points: chunk 5600 at level 0, the count, then all x, all y, all z.
  PointTag p;
  ASSERT_TRUE(p.Resize(2));
  p.GetPointsWritable()[0] = Vector(1, 2, 3);
  p.GetPointsWritable()[1] = Vector(4, 5, 6);
  const Bytes written = WriteElement(p, 5600);
  const Bytes chunk = {1, 0, 0, 0x15, 0xE0, 0, 0, 0, 0};
  // The element chunk has the same id; the tag's own chunk is the second.
  auto at = std::search(written.begin(), written.end(), chunk.begin(), chunk.end());
  ASSERT_NE(at, written.end());
  at = std::search(at + 1, written.end(), chunk.begin(), chunk.end());
  ASSERT_NE(at, written.end());
  const Bytes count2 = {0x0F, 0, 0, 0, 2};
  EXPECT_TRUE(std::equal(count2.begin(), count2.end(), at + 9));
  // The first array holds the two x values (1 and 4) as 64-bit floats.
  const Bytes x1 = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, x4 = {0x40, 0x10, 0, 0, 0, 0, 0, 0};
  auto first = std::search(at, written.end(), x1.begin(), x1.end());
  ASSERT_NE(first, written.end());
  EXPECT_TRUE(std::equal(x4.begin(), x4.end(), first + 8));

  // A count of 0 keeps the points there are; a negative level reads nothing.
  const Bytes zero = ElementStream(5600, 13000, [](HyperFile& hf) {
    hf.WriteChunkStart(5600, 0);
    hf.WriteInt32(0);
    hf.WriteChunkEnd();
  });
  ASSERT_TRUE(ReadElement(zero, p));
  EXPECT_EQ(p.GetCount(), 2);
  const Bytes skipped = ElementStream(5604, 13000, [](HyperFile& hf) {
    hf.WriteChunkStart(5604, -1);
    hf.WriteInt32(3);
    hf.WriteChunkEnd();
  });
  PolygonTag q;
  ASSERT_TRUE(q.Resize(1));
  ASSERT_TRUE(ReadElement(skipped, q));
  EXPECT_EQ(q.GetCount(), 1);
  // A polygon chunk of an old file empties the tag before its block.
  const Bytes old = ElementStream(5604, 11924, [](HyperFile& hf) {
    hf.WriteChunkStart(5604, 0);
    const Bytes empty = {134, 0, 0, 0, 0, 0, 0, 0, 0};  // no bytes, form word 0
    hf.WriteRawBytes(empty.data(), int64_t(empty.size()), true);
    hf.WriteChunkEnd();
  });
  ASSERT_TRUE(ReadElement(old, q));
  EXPECT_EQ(q.GetCount(), 0);

  // Segments and tangents keep their own forms.
  SegmentTag s;
  EXPECT_FALSE(s.Resize(0, 0));
  ASSERT_TRUE(s.Resize(5, 2));
  s.GetSegmentsWritable()[1] = {4, true};
  EXPECT_TRUE(s.Resize(5, -1));
  EXPECT_EQ(s.GetCount(), 2);
  SegmentTag sb;
  ASSERT_TRUE(ReadElement(WriteElement(s, 5672), sb));
  ASSERT_EQ(sb.GetCount(), 2);
  EXPECT_EQ(sb.GetSegments()[1].count, 4);
  EXPECT_TRUE(sb.GetSegments()[1].closed);
  EXPECT_FALSE(sb.GetSegments()[0].closed);

  TangentTag t;
  ASSERT_TRUE(t.Resize(3));
  t.GetTangentsWritable()[2] = {Vector(1, 0, 0), Vector(0, -2, 0)};
  TangentTag tb;
  ASSERT_TRUE(ReadElement(WriteElement(t, 5617), tb));
  ASSERT_EQ(tb.GetCount(), 3);
  EXPECT_EQ(tb.GetTangents()[2].right, Vector(0, -2, 0));
  // A tangent chunk must hold a count a block can be made for: a negative
  // one fails the read, and the tangents are gone.
  const Bytes negative = ElementStream(5617, 13000, [](HyperFile& hf) {
    hf.WriteChunkStart(5617, 0);
    hf.WriteInt32(-1);
    hf.WriteChunkEnd();
  });
  int32_t error = 0;
  EXPECT_FALSE(ReadElement(negative, tb, &error));
  EXPECT_NE(error, 0);
  EXPECT_EQ(tb.GetCount(), 0);
  // Copying an empty tangent tag onto one with tangents leaves none;
  // allocating drops the old ones.
  TangentTag empty, ten;
  ASSERT_TRUE(ten.Resize(10));
  ASSERT_TRUE(empty.CopyTo(&ten, 0, nullptr));
  EXPECT_EQ(ten.GetCount(), 0);
  ASSERT_TRUE(t.Allocate(4));
  EXPECT_EQ(t.GetTangents()[2].left, Vector(0, 0, 0));
  // Copying an empty polygon tag keeps the destination's polygons.
  PolygonTag none, kept;
  ASSERT_TRUE(kept.Resize(2));
  ASSERT_TRUE(none.CopyTo(&kept, 0, nullptr));
  EXPECT_EQ(kept.GetCount(), 2);
}

TEST(TesseraGeometryTags, SplineTagsAsValues) {
  for (int32_t type : {SplineTagsData::kTypeId, SplineTagsData::kSegmentedTypeId}) {
    GeData v;
    ASSERT_TRUE(v.InitCustomEmpty(type)) << type;
    auto* data = static_cast<SplineTagsData*>(v.GetCustomData());
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->points, nullptr);
    ASSERT_NE(data->tangents, nullptr);
    EXPECT_EQ(data->segments != nullptr, type == SplineTagsData::kSegmentedTypeId);
    ASSERT_TRUE(data->points->Resize(2));
    data->points->GetPointsWritable()[1] = Vector(0, 3, 0);
    ASSERT_TRUE(data->tangents->Resize(2));
    data->tangents->GetTangentsWritable()[0].right = Vector(1, 0, 0);
    if (data->segments) {
      ASSERT_TRUE(data->segments->Resize(2, 1));
      data->segments->GetSegmentsWritable()[0] = {2, true};
    }
    // Through the stream and back as one typed value.
    const Bytes s = tessera_test::WriteStream(0, [&](HyperFile& hf) { hf.WriteTypedValue(v); });
    tessera_test::ReadStream in(s);
    ASSERT_TRUE(in.opened);
    GeData back;
    ASSERT_TRUE(in.hf.ReadTypedValue(&back)) << type;
    auto* read = static_cast<SplineTagsData*>(back.GetCustomData());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->points->GetCount(), 2);
    EXPECT_EQ(read->points->GetPoints()[1], Vector(0, 3, 0));
    EXPECT_EQ(read->tangents->GetTangents()[0].right, Vector(1, 0, 0));
    if (data->segments) EXPECT_TRUE(read->segments->GetSegments()[0].closed);
    EXPECT_TRUE(back == v);
    // Tangents that differ in count make the values differ; copies are equal.
    GeData copy(v);
    EXPECT_TRUE(copy == v);
    ASSERT_TRUE(read->tangents->Resize(3));
    EXPECT_FALSE(back == v);
    if (data->segments) {
      GeData other(v);
      static_cast<SplineTagsData*>(other.GetCustomData())->segments->GetSegmentsWritable()[0].closed = false;
      EXPECT_FALSE(other == v);
    }
  }
}
