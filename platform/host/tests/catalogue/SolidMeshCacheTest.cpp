// The host keeps solids' meshes between requests: every change of a solid,
// of its operands, their profiles, heights, matrices or operation must give
// the new mesh, whichever way the change was made.
#include <functional>

#include "Fixture.h"
#include "ydhost/Solids.h"

namespace {

KDObjectHandle Square(CallBackBlock* cb, double x0, double y0, double x1, double y1) {
  KDObjectHandle p = JD_CreatePolygon(cb);
  for (WorldPt pt : {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)}) JD_AddPolyVertex(cb, p, pt, 0, 0, true);
  JD_SetPolyClosed(cb, p, true);
  return p;
}

KDObjectHandle Block(CallBackBlock* cb, double x0, double y0, double x1, double y1, double z0, double z1) {
  KDObjectHandle e = JD_CreateExtrude(cb, z0, z1);
  JD_AddObjectToContainer(cb, Square(cb, x0, y0, x1, y1), e);
  return e;
}

// The enclosed volume of a solid's triangles (divergence theorem); -1
// without a surface.
double Volume(ydhost::Document& doc, KDObjectHandle h) {
  std::vector<WorldPt3> v;
  std::vector<uint32_t> t;
  if (!ydhost::SolidSurface(doc, ydhost::Document::IdOf(h), v, t)) return -1;
  double six = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const WorldPt3 &a = v[t[i]], &b = v[t[i + 1]], &c = v[t[i + 2]];
    six += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
  }
  return six / 6;
}

// The index-th member of an object.
KDObjectHandle MemberOf(CallBackBlock* cb, KDObjectHandle h, int index = 0) {
  KDObjectHandle m = JD_FirstMemberObject(cb, h);
  while (m && index-- > 0) m = JD_NextObject(cb, m);
  return m;
}

class SolidMeshCacheTest : public CatalogueTest {
 protected:
  void SetUp() override { ydhost::SetSolidMeshCache(true); }
  void TearDown() override { ydhost::SetSolidMeshCache(true); }
  KDObjectHandle Member(KDObjectHandle h, int index = 0) { return ::MemberOf(cb, h, index); }
  // The volume as the cache answers it, checked against a fresh computation.
  double CheckedVolume(KDObjectHandle h) {
    const double cached = Volume(doc(), h);
    ydhost::SetSolidMeshCache(false);
    const double fresh = Volume(doc(), h);
    ydhost::SetSolidMeshCache(true);
    EXPECT_NEAR(cached, fresh, 1e-9);
    return cached;
  }
  // The lowest x of the solid's surface, as the cache answers it.
  double LowestX(KDObjectHandle h) {
    WorldCube cube{};
    JD_GetObjectCube(cb, h, &cube);
    return cube.minX;
  }
};

// A closed curve as the profile of an extrude, its first point repeated at
// its end as the host's curve of a closed polygon has it: the prism of the
// square it outlines.
TEST_F(SolidMeshCacheTest, AClosedCurveProfileGivesThePrismOfItsOutline) {
  ydhost::Object& curve = doc().NewObject(ydhost::kPieceWiseNurbsCurveNode);
  ydhost::CurvePiece piece;
  double along = 0;
  const WorldPt3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
  for (const WorldPt3& p : corners) {
    piece.points.push_back(p);
    piece.values.push_back(along);
    along += 10;
  }
  curve.curve = std::make_shared<std::vector<ydhost::CurvePiece>>(std::vector<ydhost::CurvePiece>{piece});
  KDObjectHandle profile = ydhost::Document::HandleOf(curve.id);
  KDObjectHandle e = JD_CreateExtrude(cb, 0, 4);
  JD_AddObjectToContainer(cb, profile, e);
  EXPECT_NEAR(CheckedVolume(e), 400, 1e-6);
}

TEST_F(SolidMeshCacheTest, RepeatedRequestsReuseTheMesh) {
  KDObjectHandle a = Block(cb, 0, 0, 10, 10, 0, 10);
  KDObjectHandle b = Block(cb, 5, 0, 15, 10, 0, 10);
  KDObjectHandle cut = nullptr;
  ASSERT_EQ(JD_Routine341(cb, a, b, &cut), 0);
  EXPECT_NEAR(Volume(doc(), cut), 500, 1e-6);
  const ydhost::SolidMeshCacheCounts before = ydhost::GetSolidMeshCacheCounts();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Volume(doc(), cut), 500, 1e-6);
  const ydhost::SolidMeshCacheCounts after = ydhost::GetSolidMeshCacheCounts();
  EXPECT_EQ(after.misses, before.misses);
  EXPECT_EQ(after.hits, before.hits + 3);
  // Off, nothing is kept or looked up.
  ydhost::SetSolidMeshCache(false);
  EXPECT_NEAR(Volume(doc(), cut), 500, 1e-6);
  EXPECT_EQ(ydhost::GetSolidMeshCacheCounts().kept, 0u);
  EXPECT_EQ(ydhost::GetSolidMeshCacheCounts().hits, after.hits);
}

// Each change is made to the subtraction of b (5..15 x 0..10 x 0..10) from
// a (0..10 x 0..10 x 0..10) once its mesh is kept: volume 500, lowest x 0.
struct Change {
  const char* name;
  std::function<void(ydhost::Document&, CallBackBlock*, KDObjectHandle cut)> apply;
  double volume, lowestX;
};

TEST_F(SolidMeshCacheTest, EveryChangeGivesTheNewMesh) {
  const Change changes[] = {
      // a's first vertex to (-10, 0): a trapezoid of area 150, 50 of it in b.
      {"a profile vertex moved through the host",
       [](ydhost::Document&, CallBackBlock* cb, KDObjectHandle cut) {
         JD_SetPolyVertex(cb, MemberOf(cb, MemberOf(cb, cut, 0)), 1, P(-10, 0), 0, 0, true);
       },
       1000, -10},
      // a narrowed to 0..4: nothing of it in b.
      {"profile vertices changed in place, past the document's change log",
       [](ydhost::Document& d, CallBackBlock* cb, KDObjectHandle cut) {
         ydhost::Object* profile = d.Get(MemberOf(cb, MemberOf(cb, cut, 0)));
         profile->verts[1].pt = P(4, 0);
         profile->verts[2].pt = P(4, 10);
       },
       400, 0},
      {"the operand's heights",
       [](ydhost::Document&, CallBackBlock* cb, KDObjectHandle cut) {
         JD_SetExtrudeValues(cb, MemberOf(cb, cut, 0), 0, 4);
       },
       200, 0},
      {"the subtracted operand's matrix",
       [](ydhost::Document&, CallBackBlock* cb, KDObjectHandle cut) {
         TransformMatrix m{};
         m.mat[0][0] = m.mat[1][1] = m.mat[2][2] = 1;
         m.mat[3][0] = 2;  // b from 7
         JD_SetEntityMatrix(cb, MemberOf(cb, cut, 1), m);
       },
       700, 0},
      {"the solid's operation",
       [](ydhost::Document& d, CallBackBlock*, KDObjectHandle cut) { d.Get(cut)->solid->operation = 0; },
       1500, 0},
      {"the operands' order",  // b minus a: 10..15
       [](ydhost::Document& d, CallBackBlock* cb, KDObjectHandle cut) {
         const ydhost::ObjectId first = ydhost::Document::IdOf(MemberOf(cb, cut, 0));
         d.Unlink(first);
         d.LinkAtEnd(first, ydhost::Document::IdOf(cut), ydhost::ListKind::Members);
       },
       500, 10},
      {"the solid's own matrix",  // scaled by 2 about the origin
       [](ydhost::Document& d, CallBackBlock*, KDObjectHandle cut) {
         ydhost::Object* o = d.Get(cut);
         o->matrix.mat[0][0] = o->matrix.mat[1][1] = o->matrix.mat[2][2] = 2;
         o->matrix.mat[3][0] = -4;
       },
       4000, -4},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    KDObjectHandle a = Block(cb, 0, 0, 10, 10, 0, 10);
    KDObjectHandle b = Block(cb, 5, 0, 15, 10, 0, 10);
    KDObjectHandle cut = nullptr;
    ASSERT_EQ(JD_Routine341(cb, a, b, &cut), 0);
    ASSERT_NEAR(CheckedVolume(cut), 500, 1e-6);
    ASSERT_NEAR(LowestX(cut), 0, 1e-9);
    c.apply(doc(), cb, cut);
    EXPECT_NEAR(CheckedVolume(cut), c.volume, 1e-6);
    EXPECT_NEAR(LowestX(cut), c.lowestX, 1e-9);
  }
}

// A solid inside a solid: a change two levels down reaches the outer mesh,
// and an undo brings the old one back.
TEST_F(SolidMeshCacheTest, ChangesDeepInsideAndUndoAreSeen) {
  KDObjectHandle a = Block(cb, 0, 0, 10, 10, 0, 10);
  KDObjectHandle b = Block(cb, 5, 0, 15, 10, 0, 10);
  KDObjectHandle inner = nullptr, outer = nullptr;
  ASSERT_EQ(JD_Routine341(cb, a, b, &inner), 0);
  KDObjectHandle c = Block(cb, 0, 0, 10, 10, 5, 10);
  ASSERT_EQ(JD_Routine341(cb, inner, c, &outer), 0);  // 0..5 x 0..10 x 0..5
  ASSERT_NEAR(CheckedVolume(outer), 250, 1e-6);
  doc().BeginUndoEvent(0);
  KDObjectHandle innerCopy = Member(outer, 0);
  JD_SetExtrudeValues(cb, Member(innerCopy, 1), 0, 2);  // b only up to 2
  doc().EndUndoEvent();
  // a 0..10 x 0..10 x 0..5 minus b 5..15 x 0..10 x 0..2: 500 - 100.
  EXPECT_NEAR(CheckedVolume(outer), 400, 1e-6);
  ASSERT_TRUE(doc().Undo());
  EXPECT_NEAR(CheckedVolume(outer), 250, 1e-6);
}

}  // namespace
