// Vertex map and colour tags, selection tags, display and compositing tags.
#include <gtest/gtest.h>

#include <thread>

#include "MaterialSupport.h"
#include "tessera/BaseContainer.h"
#include "tessera/PolygonObject.h"
#include "tessera/TagKinds.h"

using namespace Tessera;
using tessera_test::Bytes;
using tessera_test::ElementStream;
using tessera_test::ReadElement;
using tessera_test::WriteElement;

namespace {

// A unit cube: 8 points, 6 quadrangles.
PolygonObject* Cube() {
  PolygonObject* o = AllocPolygonObject(8, 6);
  Vector* p = o->GetPointsWritable();
  // The bits of i become the coordinates: bit 0 is x, bit 1 is y and bit 2 is z, so point 6
  // (binary 110) lies at (0, 1, 1).
  for (int i = 0; i < 8; ++i) p[i] = Vector(i & 1, (i >> 1) & 1, (i >> 2) & 1);
  // Corner order matters to the colour test: point 0 is the first corner of faces 0, 2 and 4, and
  // face 1 runs 4, 6, 7, 5. Reordering a face moves the corner slots that test reads and writes by
  // index.
  const CPolygon faces[6] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (int i = 0; i < 6; ++i) o->GetPolygonsWritable()[i] = faces[i];
  return o;
}

}  // namespace

TEST(TesseraVertexTags, VertexMapsResizeCopyAndStream) {
  VertexMapTag m;
  ASSERT_TRUE(m.Resize(3));
  m.GetDataWritable()[2] = 0.75f;
  // Growing must keep the values already there, so 0.75 is looked for at index 2 again after the
  // count goes from 3 to 4.
  ASSERT_TRUE(m.Resize(4));
  EXPECT_EQ(m.GetData()[2], 0.75f);
  EXPECT_EQ(m.GetInfo(), 3);
  VertexMapTag back;
  ASSERT_TRUE(ReadElement(WriteElement(m, 5682), back));
  ASSERT_EQ(back.GetCount(), 4);
  EXPECT_EQ(back.GetData()[2], 0.75f);
  // A chunk with count 0 keeps the values; copying an empty map empties.
  const Bytes zero = ElementStream(5682, 13000, [](HyperFile& hf) {
    hf.WriteChunkStart(5682, 0);
    hf.WriteInt32(0);
    hf.WriteChunkEnd();
  });
  ASSERT_TRUE(ReadElement(zero, back));
  EXPECT_EQ(back.GetCount(), 4);
  VertexMapTag empty;
  ASSERT_TRUE(empty.CopyTo(&back, 0, nullptr));
  EXPECT_EQ(back.GetCount(), 0);

  // Point resizes of the object carry the maps and colours along.
  PolygonObject* o = AllocPolygonObject(2, 1);
  // Both tags exist before the mesh is resized and are not resized themselves, so a count of 5 can
  // only have come through ResizeMesh.
  auto* map = static_cast<VertexMapTag*>(o->CreateTag(5682));
  auto* colours = static_cast<VertexColorTag*>(o->CreateTag(431000045));
  ASSERT_TRUE(o->ResizeMesh(5, -1));
  EXPECT_EQ(map->GetCount(), 5);
  EXPECT_EQ(colours->GetCount(), 5);
  DeleteObj(o);
}

TEST(TesseraVertexTags, ColoursBetweenPointsAndPolygons) {
  VertexColorTag* fresh = VertexColorTag::Alloc(2);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->IsPerPointMode());
  // Setting the mode a tag already has is not without effect: the marker 7 under id 8000 reads 0
  // afterwards, while the colour count stays 2.
  fresh->GetDataContainer()->SetInt32(8000, 7);
  EXPECT_TRUE(fresh->SetPerPointMode(true));
  EXPECT_EQ(fresh->GetDataContainer()->GetInt32(8000), 0);
  EXPECT_EQ(fresh->GetCount(), 2);
  // Without a host there is nothing to convert against.
  EXPECT_FALSE(fresh->SetPerPointMode(false));
  VertexColorTag::Free(fresh);

  PolygonObject* cube = Cube();
  auto* tag = static_cast<VertexColorTag*>(cube->CreateTag(431000045));
  // The second argument is the size of one item in bytes. A point colour is four floats, 16 bytes;
  // a polygon colour is four such corners, 64 bytes or 16 floats, which is why polygon f starts at
  // GetData() + f * 16.
  ASSERT_TRUE(tag->Resize(8, 16));
  for (int i = 0; i < 8; ++i) {
    // Red is the point index over 8, so after the conversion a corner's red tells which point it
    // was taken from.
    float* c = tag->GetData() + i * 4;
    c[0] = float(i) / 8, c[1] = 0.5f, c[2] = 0, c[3] = 1;
  }
  ASSERT_TRUE(tag->SetPerPointMode(false));
  EXPECT_EQ(tag->GetDataContainer()->GetInt32(TagKindIds::kColorMode), 1);
  ASSERT_EQ(tag->GetCount(), 6);
  float corners[16];
  // Corner k starts at corners[k * 4]. Face 1 is 4, 6, 7, 5, so the reds at 0, 4 and 12 are 4/8,
  // 6/8 and 5/8.
  VertexColorTag::GetPolygonColors(tag->GetData(), 1, corners);  // face 4, 6, 7, 5
  EXPECT_FLOAT_EQ(corners[0], 4.0f / 8);
  EXPECT_FLOAT_EQ(corners[4], 6.0f / 8);
  EXPECT_FLOAT_EQ(corners[12], 5.0f / 8);

  // Back to points: each point averages its corners. Point 0 has corners in
  // faces 0, 2, 4: two red, one blue.
  for (int f = 0; f < 6; ++f)
    for (int k = 0; k < 4; ++k) {
      // Opaque black everywhere first, so that corners not painted below add nothing to a colour
      // but still count in the average.
      float* c = tag->GetData() + f * 16 + k * 4;
      c[0] = 0, c[1] = 0, c[2] = 0, c[3] = 1;
    }
  const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
  std::copy(red, red + 4, tag->GetData() + 0 * 16);       // face 0 corner a = point 0
  std::copy(red, red + 4, tag->GetData() + 2 * 16);       // face 2 corner a = point 0
  std::copy(blue, blue + 4, tag->GetData() + 4 * 16);     // face 4 corner a = point 0
  ASSERT_TRUE(tag->SetPerPointMode(true));
  ASSERT_EQ(tag->GetCount(), 8);
  const float* p0 = tag->GetData();
  // Point 0 averages red, red and blue: red (1 + 1 + 0) / 3, blue (0 + 0 + 1) / 3, and alpha 3 / 3
  // because the three corners are opaque.
  EXPECT_FLOAT_EQ(p0[0], 2.0f / 3);
  EXPECT_FLOAT_EQ(p0[1], 0);
  EXPECT_FLOAT_EQ(p0[2], 1.0f / 3);
  EXPECT_FLOAT_EQ(p0[3], 1);

  // Per-polygon colours on the stream, and the clamping accessors.
  ASSERT_TRUE(tag->SetPerPointMode(false));
  // The twelve values not listed are zero. 1.7 and -0.5 lie outside 0 to 1 and are stored as 1 and
  // 0; 0.25 passes unchanged and is looked for again after the round trip.
  float wild[16] = {1.7f, -0.5f, 0.25f, 1};
  VertexColorTag::SetPolygonColors(tag->GetData(), 3, wild);
  EXPECT_EQ(tag->GetData()[3 * 16], 1.0f);
  EXPECT_EQ(tag->GetData()[3 * 16 + 1], 0.0f);
  // Writing through GetData() goes round the clamp of SetPolygonColors, so the 1.7 stays in the
  // tag and it is GetPolygonColors that must bring it down to 1 on reading.
  tag->GetData()[3 * 16] = 1.7f;
  VertexColorTag::GetPolygonColors(tag->GetData(), 3, corners);
  EXPECT_EQ(corners[0], 1.0f);
  // The target cube has no tags of its own, so the colour tag found on it was made by the read.
  PolygonObject* back = Cube();
  ASSERT_TRUE(ReadElement(WriteElement(*cube, 5100), *back));
  auto* read = dynamic_cast<VertexColorTag*>(back->FindTag(431000045));
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->IsPerPointMode());
  ASSERT_EQ(read->GetCount(), 6);
  EXPECT_EQ(read->GetData()[3 * 16 + 2], 0.25f);
  // A per-polygon chunk takes its stored count: 0 empties the six colours
  // the mode conversion gave, a negative count is refused.
  struct StoredCount {
    int32_t count;
    bool ok;
    int32_t kept;
  } counts[] = {{0, true, 0}, {-1, false, 6}};
  for (const StoredCount& k : counts) {
    SCOPED_TRACE(k.count);
    const Bytes chunk = ElementStream(431000045, 13000, [&](HyperFile& hf) {
      hf.WriteChunkStart(431000045, 0);
      hf.WriteInt32(k.count);
      hf.WriteChunkEnd();
    });
    // Both rows must start from six colours. The Resize at the end of the loop puts them back
    // after the row with count 0 has emptied the tag.
    ASSERT_EQ(read->GetCount(), 6);
    int32_t error = 0;
    // The result is judged by the error code, not the return value: count 0 must leave it at 0,
    // and -1 must set it and leave the six colours in place.
    ReadElement(chunk, *read, &error);
    EXPECT_FALSE(read->IsPerPointMode());
    EXPECT_EQ(read->GetCount(), k.kept);
    EXPECT_EQ(error == 0, k.ok);
    ASSERT_TRUE(read->Resize(6, 64));
  }
  DeleteObj(cube);
  DeleteObj(back);

  // A triangle counts its repeated corner twice.
  PolygonObject* tri = AllocPolygonObject(3, 1);
  tri->GetPolygonsWritable()[0] = {0, 1, 2, 2};
  auto* t = static_cast<VertexColorTag*>(tri->CreateTag(431000045));
  // Setting the mode in the container directly makes the tag per-polygon without a conversion, so
  // the SetPerPointMode(true) below has one to do.
  t->GetDataContainer()->SetInt32(1001, 1);
  ASSERT_TRUE(t->Resize(1, 64));
  float* c = t->GetData();
  // Corners c and d are both point 2, so its red is (1 + 0) / 2. Its alpha is (0 + 1) / 2, which
  // relies on corner c's alpha being 0 after Resize.
  c[2 * 4] = 1;   // corner c: red 1
  c[3 * 4] = 0;   // corner d, the same point: red 0
  c[3 * 4 + 3] = 1;
  ASSERT_TRUE(t->SetPerPointMode(true));
  EXPECT_FLOAT_EQ(t->GetData()[2 * 4], 0.5f);
  EXPECT_FLOAT_EQ(t->GetData()[2 * 4 + 3], 0.5f);
  DeleteObj(tri);
}

TEST(TesseraTagKinds, SelectionDisplayAndCompositingTags) {
  SelectionTag s(5673);
  // The range includes both ends: 2, 3 and 4 are each looked for below, on the read tag or on the
  // copy.
  s.GetSelection()->SelectAll(2, 4);
  EXPECT_EQ(s.GetInfo(), 3);
  SelectionTag back(5673);
  ASSERT_TRUE(ReadElement(WriteElement(s, 5673), back));
  EXPECT_TRUE(back.GetSelection()->IsSelected(3));
  SelectionTag copy(5673);
  ASSERT_TRUE(s.CopyTo(&copy, 0, nullptr));
  EXPECT_TRUE(copy.GetSelection()->IsSelected(4));
  // Level -1 is skipped and the selection stays.
  const Bytes skipped = ElementStream(5673, 13000, [](HyperFile& hf) {
    hf.WriteChunkStart(110011, -1);
    hf.WriteInt32(1);
    hf.WriteChunkEnd();
  });
  ASSERT_TRUE(ReadElement(skipped, back));
  EXPECT_TRUE(back.GetSelection()->IsSelected(2));

  DisplayTag d;
  EXPECT_EQ(d.GetInfo(), 5);
  EXPECT_TRUE(d.GetDataContainer()->GetBool(1015));
  EXPECT_EQ(d.GetDataContainer()->GetInt32(10006), 40);
  EXPECT_DOUBLE_EQ(d.GetDataContainer()->GetVector(20001).y, 170 / 255.0);
  // An old display chunk of level 1 from version 8000 with old mode 3.
  auto oldChunk = [](int32_t version) {
    // The chunk is the same for both callers and only the file version differs, so different
    // results for old mode 3 come from the version: 8000 gives display 6 and shading 1, 9000 gives
    // 0 and 0.
    return ElementStream(5613, version, [](HyperFile& hf) {
      hf.WriteChunkStart(110009, 1);
      hf.WriteInt32(3);
      hf.WriteBool(true);
      hf.WriteBool(true);
      hf.WriteBool(false);  // 1001
      hf.WriteBool(true);   // 1002
      hf.WriteBool(true);   // 1010
      hf.WriteFloat(0.5);   // 1004
      hf.WriteChunkEnd();
    });
  };
  DisplayTag old;
  ASSERT_TRUE(ReadElement(oldChunk(8000), old));
  const BaseContainer* c = old.GetDataContainer();
  EXPECT_EQ(c->GetInt32(1000), 6);
  EXPECT_EQ(c->GetInt32(1013), 1);
  EXPECT_FALSE(c->GetBool(1001));
  EXPECT_TRUE(c->GetBool(1010));
  EXPECT_EQ(c->GetFloat(1004), 0.5);
  for (int32_t id : {1007, 1008, 1009}) EXPECT_TRUE(c->GetBool(id)) << id;
  DisplayTag newer;
  ASSERT_TRUE(ReadElement(oldChunk(9000), newer));
  EXPECT_EQ(newer.GetDataContainer()->GetInt32(1000), 0);
  EXPECT_EQ(newer.GetDataContainer()->GetInt32(1013), 0);
  struct Mode {
    int32_t old, display, shading;
  } modes[] = {{1, 2, 0}, {2, 6, 0}, {4, 2, 2}, {6, 6, 3}, {8, 1, 1}, {10, 3, 1}, {11, 0, 0}, {0, 0, 0}};
  for (const Mode& m : modes) {
    // A new tag for each row keeps one row's result from showing up in the next, which matters for
    // modes 11 and 0, where both values are expected to be 0.
    DisplayTag t;
    DisplayTag::ConvertOldDisplayMode(m.old, &t);
    EXPECT_EQ(t.GetDataContainer()->GetInt32(1000), m.display) << m.old;
    EXPECT_EQ(t.GetDataContainer()->GetInt32(1013), m.shading) << m.old;
  }
  // An empty tag chunk leaves what follows it to the reader.
  DisplayTag empty;
  const Bytes bare = ElementStream(5613, 9000, [](HyperFile& hf) {
    hf.WriteChunkStart(5613, 0);
    hf.WriteChunkEnd();
    // The level 0 form is shorter than the level 1 form above: a mode and four flags, without the
    // fifth flag and the float. The fourth flag goes to 1002, so false there shows that this
    // second chunk was reached.
    hf.WriteChunkStart(110009, 0);
    hf.WriteInt32(0);
    for (bool b : {true, true, false, false}) hf.WriteBool(b);
    hf.WriteChunkEnd();
  });
  EXPECT_TRUE(ReadElement(bare, empty));
  EXPECT_FALSE(empty.GetDataContainer()->GetBool(1002));  // the chunk after it was read

  // Compositing: level 0 sets only 1000-1004.
  CompositingTag comp;
  EXPECT_EQ(comp.GetInfo(), 5);
  EXPECT_EQ(comp.GetDataContainer()->GetInt32(1115), 6);
  EXPECT_EQ(comp.GetDataContainer()->GetInt32(1125), 12);
  const Bytes level0 = ElementStream(5637, 9000, [](HyperFile& hf) {
    hf.WriteChunkStart(5637, 0);
    // Four false flags and then a true one: 1000 must read false and 1004 true, while 1007, which
    // the chunk does not hold, stays at 2.
    for (int i = 0; i < 5; ++i) hf.WriteBool(i == 4);
    hf.WriteChunkEnd();
  });
  ASSERT_TRUE(ReadElement(level0, comp));
  EXPECT_FALSE(comp.GetDataContainer()->GetBool(1000));
  EXPECT_TRUE(comp.GetDataContainer()->GetBool(1004));
  EXPECT_EQ(comp.GetDataContainer()->GetInt32(1007), 2);
  // The pause puts at least 3 ms between the two constructions, so that an id under 1157 drawn
  // from a millisecond clock cannot come out the same.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  CompositingTag later;
  EXPECT_NE(later.GetDataContainer()->GetInt32(1157), comp.GetDataContainer()->GetInt32(1157));
}
