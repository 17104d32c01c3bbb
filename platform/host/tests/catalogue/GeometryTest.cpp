// Creating objects through the stubs and reading their geometry back.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Fixture.h"
#include "IPolygonOperations.h"
#include "ISDK.h"

namespace {

WorldRect Box(double top, double left, double bottom, double right) { return WorldRect{top, left, bottom, right}; }

struct ShapeCase {
  const char* name;
  KDObjectHandle (*make)(CallBackBlock* cb);
  int16_t type;
  WorldRect bounds;
};

KDObjectHandle MakeSquare(CallBackBlock* cb) {
  KDObjectHandle p = JD_CreatePolygon(cb);
  for (WorldPt pt : {P(0, 0), P(10, 0), P(10, 10), P(0, 10)}) JD_AddPolyVertex(cb, p, pt, 0, 0, true);
  JD_SetPolyClosed(cb, p, true);
  return p;
}

const ShapeCase kShapes[] = {
    {"line", [](CallBackBlock* cb) { return JD_CreateLine(cb, P(1, 2), P(5, -3)); }, 2, Box(2, 1, -3, 5)},
    {"rectangle", [](CallBackBlock* cb) { return JD_CreateRectangle(cb, Box(4, 0, 0, 8)); }, 3, Box(4, 0, 0, 8)},
    {"oval", [](CallBackBlock* cb) { return JD_CreateOval(cb, Box(4, 0, 0, 8)); }, 4, Box(4, 0, 0, 8)},
    {"polygon", &MakeSquare, 5, Box(10, 0, 0, 10)},
    // A quarter circle of radius 10 from 0 to 90 degrees.
    {"arc", [](CallBackBlock* cb) { return JD_CreateArc(cb, Box(10, -10, -10, 10), 0, 90); }, 6, Box(10, 0, 0, 10)},
    {"locus", [](CallBackBlock* cb) { return JD_CreateLocus(cb, P(3, 4)); }, 17, Box(4, 3, 4, 3)},
    // A wall 2 thick along the x axis.
    {"wall", [](CallBackBlock* cb) { return JD_CreateWall(cb, P(0, 0), P(10, 0), 2); }, 68, Box(1, 0, -1, 10)},
    // A round wall through (0,10): a half ring of radius 10, thickness 2.
    {"round wall", [](CallBackBlock* cb) { return JD_CreateRoundWall(cb, P(10, 0), P(-10, 0), P(0, 10), 2); }, 89,
     Box(11, -11, 0, 11)},
};

TEST_F(CatalogueTest, CreatedObjectsHaveTheirTypeBoundsAndLayer) {
  for (const auto& c : kShapes) {
    SCOPED_TRACE(c.name);
    KDObjectHandle h = c.make(cb);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(obj(h)->type, c.type);
    EXPECT_EQ(JD_GetParentObject(cb, h), JD_GetActiveLayer(cb));
    WorldRect b{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
    ASSERT_TRUE(JD_GetObjectBounds(cb, h, &b));
    EXPECT_NEAR(b.top, c.bounds.top, 1e-2);
    EXPECT_NEAR(b.left, c.bounds.left, 1e-2);
    EXPECT_NEAR(b.bottom, c.bounds.bottom, 1e-2);
    EXPECT_NEAR(b.right, c.bounds.right, 1e-2);
  }
}

TEST_F(CatalogueTest, PolygonVerticesAreOneBasedAndEditable) {
  KDObjectHandle p = MakeSquare(cb);
  EXPECT_EQ(JD_GetPolyVertexCount(cb, p), 4);
  EXPECT_TRUE(JD_GetPolyClosed(cb, p));
  JD_InsertPolyVertex(cb, p, P(5, -5), 2, 3, 2.5, true);  // before vertex 2
  JD_SetPolyVertex(cb, p, 4, P(12, 12), 0, 0, true);
  JD_DeletePolyVertex(cb, p, 5);
  WorldPt pt{1e100, 1e100};
  int16_t type = -1;
  double radius = -1;
  JD_GetPolyVertex(cb, p, 2, &pt, &type, &radius);
  EXPECT_EQ(pt.x, 5);
  EXPECT_EQ(pt.y, -5);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(radius, 2.5);
  JD_GetPolyVertex(cb, p, 4, &pt, &type, &radius);
  EXPECT_EQ(pt.x, 12);
  EXPECT_EQ(JD_GetPolyVertexCount(cb, p), 4);
  // Out of range: nothing is written.
  pt = WorldPt{1e100, 1e100};
  JD_GetPolyVertex(cb, p, 9, &pt, &type, &radius);
  EXPECT_EQ(pt.x, 1e100);
}

TEST_F(CatalogueTest, ArcVertexIsAFilletInsideTheCorner) {
  KDObjectHandle p = JD_CreatePolygon(cb);
  JD_AddPolyVertex(cb, p, P(0, 0), 0, 0, true);
  JD_AddPolyVertex(cb, p, P(10, 0), 3, 5, true);  // fillet of radius 5
  JD_AddPolyVertex(cb, p, P(10, 10), 0, 0, true);
  KDObjectHandle flat = JD_ConvertToPolygonRes(cb, p, false, 360);
  ASSERT_NE(flat, nullptr);
  EXPECT_GT(JD_GetPolyVertexCount(cb, flat), 10);
  // The fillet's middle lies 5 * (sqrt 2 - 1) inside the corner.
  double best = 1e9;
  for (int16_t i = 1; i <= JD_GetPolyVertexCount(cb, flat); ++i) {
    WorldPt v;
    int16_t t;
    double r;
    JD_GetPolyVertex(cb, flat, i, &v, &t, &r);
    best = std::min(best, std::hypot(10 - v.x, v.y));
  }
  EXPECT_NEAR(best, 5 * (std::sqrt(2.0) - 1), 1e-2);
  EXPECT_EQ(JD_NextObject(cb, p), flat);
}

// An arc made clockwise through the routine is kept as the same arc run
// counter-clockwise from its other end, the start in (0, 360]; through the
// wide interface's box form it keeps its angles.
TEST_F(CatalogueTest, AnArcMadeWithANegativeSweepKeepsItsPointsWithAPositiveSweep) {
  const struct {
    double start, sweep, keptStart, keptSweep;
  } cases[] = {{90, -90, 360, 90}, {45, -90, 315, 90}, {200, -30, 170, 30}, {30, -360, 30, 360}, {30, 60, 30, 60}};
  for (const auto& k : cases) {
    KDObjectHandle arc = JD_CreateArc(cb, Box(10, -10, -10, 10), k.start, k.sweep);
    double start = 0, sweep = 0, rx = 0, ry = 0;
    WorldPt c{1e100, 1e100};
    JD_GetArcInfo(cb, arc, &start, &sweep, &c, &rx, &ry);
    EXPECT_DOUBLE_EQ(start, k.keptStart) << k.start << " " << k.sweep;
    EXPECT_DOUBLE_EQ(sweep, k.keptSweep) << k.start << " " << k.sweep;
    // The wide interface's box form keeps the angles as given.
    KDObjectHandle asGiven =
        (*host.SDK().Get<YDFC::SDKOps::CreateArcByBox>())(Box(10, -10, -10, 10), -k.start, k.sweep);
    JD_GetArcInfo(cb, asGiven, &start, &sweep, &c, &rx, &ry);
    EXPECT_DOUBLE_EQ(start, std::fmod(-k.start, 360.0)) << k.start << " " << k.sweep;
    EXPECT_DOUBLE_EQ(sweep, k.sweep) << k.start << " " << k.sweep;
  }
}

TEST_F(CatalogueTest, ArcLocusExtrudeAndMatrixReadBack) {
  KDObjectHandle arc = JD_CreateArc(cb, Box(10, -10, -10, 10), 30, 120);
  JD_SetArcAngles(cb, arc, 45, -90);
  double start = 0, sweep = 0, rx = 0, ry = 0;
  WorldPt c{1e100, 1e100};
  JD_GetArcInfo(cb, arc, &start, &sweep, &c, &rx, &ry);
  EXPECT_EQ(start, 45);
  EXPECT_EQ(sweep, -90);
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(rx, 10);

  KDObjectHandle l3 = JD_CreateLocus3D(cb, WorldPt3{1, 2, 3});
  JD_SetLocus3DPosition(cb, l3, WorldPt3{4, 5, 6});
  WorldPt3 at{};
  JD_GetLocus3DPosition(cb, l3, &at);
  EXPECT_EQ(at.z, 6);

  KDObjectHandle ex = JD_CreateExtrude(cb, 0, 30);
  KDObjectHandle profile = JD_CreateRectangle(cb, Box(5, 0, 0, 5));
  JD_AddObjectToContainer(cb, profile, ex);
  JD_SetExtrudeValues(cb, ex, 10, 40);
  WorldCube cube{-DBL_MAX, -DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX};
  JD_GetObjectCube(cb, ex, &cube);
  EXPECT_EQ(cube.minZ, 10);
  EXPECT_EQ(cube.maxZ, 40);
  EXPECT_EQ(cube.maxX, 5);

  TransformMatrix m;
  m.mat[3][0] = 7;
  JD_SetEntityMatrix(cb, ex, m);
  TransformMatrix back;
  JD_GetEntityMatrix(cb, ex, &back);
  EXPECT_EQ(back.mat[3][0], 7);
}

// A plug-in object placed by a mirrored matrix reads the mirror back, and
// loses it when it is placed by a plain turn again.
TEST_F(CatalogueTest, AParametricObjectKeepsAMirroredPlacement) {
  JD_DefineCustomObject(cb, TXString("Mirrored"), 0);
  KDObjectHandle h = JD_CreateCustomObject(cb, TXString("Mirrored"), P(0, 0), 0);
  ASSERT_TRUE(h);
  TransformMatrix mirrored;
  mirrored.mat[0][0] = 0, mirrored.mat[0][1] = 1;   // x axis at 90 degrees
  mirrored.mat[1][0] = 1, mirrored.mat[1][1] = 0;   // y axis at 0 degrees: mirrored
  mirrored.mat[3][0] = 5, mirrored.mat[3][1] = 6;
  JD_SetEntityMatrix(cb, h, mirrored);
  TransformMatrix back;
  JD_GetEntityMatrix(cb, h, &back);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.mat[r][c], mirrored.mat[r][c], 1e-12) << r << c;
  TransformMatrix turned;
  turned.mat[0][0] = 0, turned.mat[0][1] = 1;
  turned.mat[1][0] = -1, turned.mat[1][1] = 0;
  JD_SetEntityMatrix(cb, h, turned);
  JD_GetEntityMatrix(cb, h, &back);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.mat[r][c], turned.mat[r][c], 1e-12) << r << c;
}

TEST_F(CatalogueTest, MoveAndRotateCarryGroupMembers) {
  KDObjectHandle group = JD_CreateGroup(cb);
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(10, 0));
  JD_AddObjectToContainer(cb, line, group);
  JD_MoveObject(cb, group, 5, 5);
  WorldPt a, b;
  JD_GetEndPoints(cb, line, &a, &b);
  EXPECT_EQ(a.x, 5);
  EXPECT_EQ(b.y, 5);
  JD_RotateObject(cb, group, P(5, 5), 90);
  JD_GetEndPoints(cb, line, &a, &b);
  EXPECT_NEAR(b.x, 5, 1e-9);
  EXPECT_NEAR(b.y, 15, 1e-9);
}

TEST_F(CatalogueTest, CurveRoutinesSeeAPathAsOnePiece) {
  KDObjectHandle p = MakeSquare(cb);
  EXPECT_EQ(JD_GetCurvePieceCount(cb, p), 1);
  EXPECT_EQ(JD_GetCurvePointCount(cb, p, 0), 5);  // closed: back to the start
  WorldPt3 pt{1e100, 1e100, 1e100};
  EXPECT_TRUE(JD_GetCurvePoint(cb, p, 0, 2, &pt));
  EXPECT_EQ(pt.x, 10);
  EXPECT_EQ(pt.y, 10);
  double length = 0;
  EXPECT_TRUE(JD_Routine691(cb, p, 0, JD_Routine689(cb, p, 0) - 1, &length));
  EXPECT_EQ(length, 40);
  EXPECT_FALSE(JD_GetCurvePoint(cb, p, 1, 0, &pt));
}

TEST_F(CatalogueTest, SolidOperationsMakeANewSolidOfCopies) {
  KDObjectHandle a = JD_CreateExtrude(cb, 0, 1);
  KDObjectHandle b = JD_CreateExtrude(cb, 0, 2);
  KDObjectHandle result = nullptr;
  // Without profiles the extrudes enclose no volume: code 2, no result.
  EXPECT_EQ(JD_AddSolid(cb, a, b, &result), 2);
  EXPECT_EQ(result, nullptr);
  JD_AddObjectToContainer(cb, MakeSquare(cb), a);
  JD_AddObjectToContainer(cb, MakeSquare(cb), b);
  EXPECT_EQ(JD_AddSolid(cb, a, b, &result), 0);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(obj(result)->type, 84);
  KDObjectHandle first = JD_FirstMemberObject(cb, result);
  EXPECT_NE(first, a);
  EXPECT_EQ(obj(first)->type, 24);
  EXPECT_TRUE(doc().IsValid(a));
}

// Geometry beyond the document's range (or not finite) never reaches the
// exact kernel: the solid routines make no solid and the host says why,
// while the same shapes inside the range are made.
TEST_F(CatalogueTest, SolidsOutsideTheDocumentsRangeAreRefused) {
  auto square = [&](double x) {
    KDObjectHandle p = JD_CreatePolygon(cb);
    for (WorldPt pt : {P(x, 0), P(x + 10, 0), P(x + 10, 10), P(x, 10)}) JD_AddPolyVertex(cb, p, pt, 0, 0, true);
    JD_SetPolyClosed(cb, p, true);
    return p;
  };
  const auto* sweep = host.SDK().Get<YDFC::SDKOps::ExtrudeAlongPath>();
  ASSERT_NE(sweep, nullptr);
  struct Case {
    double x;
    bool made;
  } cases[] = {{0, true}, {1e11, true}, {1e13, false}, {1e308, false}, {INFINITY, false}, {NAN, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const size_t before = host.Refusals().size();
    // An extrude and a solid of it with another.
    KDObjectHandle a = JD_CreateExtrude(cb, 0, 1), b = JD_CreateExtrude(cb, 0, 2);
    JD_AddObjectToContainer(cb, square(c.x), a);
    JD_AddObjectToContainer(cb, square(0), b);
    KDObjectHandle result = nullptr;
    EXPECT_EQ(JD_AddSolid(cb, a, b, &result) == 0, c.made);
    EXPECT_EQ(result != nullptr, c.made);
    // A square swept along a path from the point.
    KDObjectHandle path = JD_CreateLine(cb, P(c.x, 0), P(c.x, 1000));
    KDObjectHandle swept = (*sweep)(path, square(0), false, 1, false, false);
    EXPECT_EQ(swept != nullptr, c.made);
    if (c.made) {
      EXPECT_EQ(host.Refusals().size(), before);
    } else {
      ASSERT_GT(host.Refusals().size(), before);
      EXPECT_NE(host.Refusals().back().find("outside the document's range"), std::string::npos)
          << host.Refusals().back();
    }
  }
}

}  // namespace

// A host service by its identifier; null when the host has none.
static void* QueryHost(ydhost::Host& host, const YDIID& iid) {
  void* out = nullptr;
  return host.Query(iid, &out) == 0 ? out : nullptr;
}

// An outline with a point far beyond any drawing (an unset 1e100 left in
// it, or a coordinate too large for the operations' grid) is refused as no
// outline: the subtraction answers its failure and makes nothing.
TEST_F(CatalogueTest, AnOutlineBeyondTheGridIsRefused) {
  auto query = [this](const YDIID& iid) { return QueryHost(host, iid); };
  auto* operations = static_cast<IPolygonSubtraction*>(query(IID_IPolygonSubtraction));
  auto* pieces = static_cast<IPolygonCollection*>(query(IID_IPolygonCollection));
  ASSERT_TRUE(operations && pieces);
  auto square = [&](double x0, double size) {
    auto* d = static_cast<IPolygonDefinition*>(query(IID_IPolygonDefinition));
    d->AddVertex(P(x0, 0), 0);
    d->AddVertex(P(x0 + size, 0), 0);
    d->AddVertex(P(x0 + size, size), 0);
    d->AddVertex(P(x0, size), 0);
    d->SetClosed(true);
    return d;
  };
  IPolygonDefinition* subject = square(0, 10);
  for (double far : {1e100, 1e12, -1e15}) {
    IPolygonDefinition* clip = square(far, 10);
    EXPECT_NE(operations->Subtract(subject, clip, pieces), 0) << far;
    EXPECT_EQ(pieces->GetCount(), 0u) << far;
    clip->Release();
  }
  // Within the grid the same call cuts.
  IPolygonDefinition* near = square(5, 10);
  EXPECT_EQ(operations->Subtract(subject, near, pieces), 0);
  EXPECT_EQ(pieces->GetCount(), 1u);
  near->Release();
  subject->Release();
  pieces->Release();
  operations->Release();
}

// A ring's segment is the slice of the outer radius less the slice of half
// that radius over the same angles. The two slices share their sides from
// the centre, and their vertices come to the operation's grid each on its
// own: the difference must still end at the inner arc, with no spike back
// along a shared side to the centre and no sliver beside it.
TEST_F(CatalogueTest, ASliceLessAnInnerSliceOfTheSameAnglesIsARingSegment) {
  auto query = [this](const YDIID& iid) { return QueryHost(host, iid); };
  auto* operations = static_cast<IPolygonSubtraction*>(query(IID_IPolygonSubtraction));
  auto* pieces = static_cast<IPolygonCollection*>(query(IID_IPolygonCollection));
  ASSERT_TRUE(operations && pieces);
  const double cx = 1234.5678, cy = -987.6543, r = 100;
  // A slice as the host converts an arc: its curve in steps, closed through
  // the centre.
  auto slice = [&](double radius, double start, double sweep) {
    auto* d = static_cast<IPolygonDefinition*>(query(IID_IPolygonDefinition));
    const int steps = std::max(2, int(std::ceil(std::fabs(sweep) / 5)));
    for (int i = 0; i <= steps; ++i) {
      const double a = (start + sweep * i / steps) * M_PI / 180;
      d->AddVertex(P(cx + radius * std::cos(a), cy + radius * std::sin(a)), 0);
    }
    d->AddVertex(P(cx, cy), 0);
    d->SetClosed(true);
    return d;
  };
  for (int k = 0; k < 72; ++k) {
    const double start = 360 - 7.3 * k, sweep = k % 3 == 0 ? 90 : k % 3 == 1 ? 45 : 137.5;
    IPolygonDefinition* outer = slice(r, start, sweep);
    IPolygonDefinition* inner = slice(0.5 * r, start, sweep);
    ASSERT_EQ(operations->Subtract(outer, inner, pieces), 0);
    ASSERT_EQ(pieces->GetCount(), 1u) << start << " " << sweep;
    IPolygonDefinition* segment = pieces->GetPolygon(0);
    uint32_t n = 0;
    segment->GetVertexCount(&n);
    double nearest = 1e300, area = 0;
    for (uint32_t i = 0; i < n; ++i) {
      WorldPt a{}, b{};
      segment->GetVertex(i, &a);
      segment->GetVertex((i + 1) % n, &b);
      nearest = std::min(nearest, std::hypot(a.x - cx, a.y - cy));
      area += (a.x - cx) * (b.y - cy) - (b.x - cx) * (a.y - cy);
    }
    EXPECT_GT(nearest, 0.5 * r - 1e-3) << start << " " << sweep;
    // Three quarters of the slice of radius r, within the chords' shortfall.
    const double expected = 0.75 * M_PI * r * r * sweep / 360;
    EXPECT_NEAR(std::fabs(area) / 2, expected, expected * 0.01) << start << " " << sweep;
    segment->Release();
    outer->Release();
    inner->Release();
  }
  pieces->Release();
  operations->Release();
}

// The wide interface's conversion to a polyline: in place with flag false
// (the handle answered, an arc taking the vertices of its curve, a polygon
// keeping its own), a new polyline beside the object with flag true.
TEST_F(CatalogueTest, ConversionToAPolylineIsInPlaceUnlessACopyIsAsked) {
  const auto& convert = *host.SDK().Get<YDFC::SDKOps::ConvertToPolyline>();
  KDObjectHandle arc = JD_CreateArc(cb, Box(10, -10, -10, 10), 0, 90);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(convert(arc, false), arc);
  EXPECT_EQ(obj(arc)->type, 21);
  ASSERT_GT(obj(arc)->verts.size(), 2u);
  EXPECT_NEAR(obj(arc)->verts.front().pt.x, 10, 1e-9);
  EXPECT_NEAR(obj(arc)->verts.back().pt.y, 10, 1e-9);
  EXPECT_EQ(convert(arc, false), arc);  // a polyline stays as it is
  KDObjectHandle polygon = JD_CreatePolygon(cb);
  JD_AddPolyVertex(cb, polygon, P(0, 0), 0, 0, true);
  JD_AddPolyVertex(cb, polygon, P(5, 0), 0, 0, true);
  JD_AddPolyVertex(cb, polygon, P(5, 5), 0, 0, true);
  EXPECT_EQ(convert(polygon, false), polygon);
  EXPECT_EQ(obj(polygon)->type, 21);
  EXPECT_EQ(obj(polygon)->verts.size(), 3u);
  KDObjectHandle oval = JD_CreateOval(cb, Box(10, -10, -10, 10));
  KDObjectHandle line = convert(oval, true);
  ASSERT_NE(line, nullptr);
  EXPECT_NE(line, oval);
  EXPECT_EQ(obj(line)->type, 21);
  EXPECT_NE(obj(oval)->type, 21);
  EXPECT_EQ(convert(nullptr, false), nullptr);
}

// An extrude is made from its profile: the first profile put into an empty
// extrude gives it its attributes; later members change nothing.
TEST_F(CatalogueTest, AnExtrudeTakesTheAttributesOfItsFirstProfile) {
  auto square = [this](double x, int32_t pattern, int16_t weight) {
    KDObjectHandle p = JD_CreatePolygon(cb);
    for (const WorldPt& at : {P(x, 0), P(x, 5), P(x + 5, 5), P(x + 5, 0)}) JD_AddPolyVertex(cb, p, at, 0, 0, true);
    ydhost::Attributes& a = doc().Change(ydhost::Document::IdOf(p)).attrs;
    a.fillPattern = pattern;
    a.lineWeight = weight;
    return p;
  };
  KDObjectHandle body = JD_CreateExtrude(cb, 0, 10);
  ASSERT_NE(body, nullptr);
  const ydhost::Attributes before = obj(body)->attrs;
  KDObjectHandle first = square(0, 0, 35);
  ASSERT_NE(before.lineWeight, 35);
  JD_AddObjectToContainer(cb, first, body);
  EXPECT_EQ(obj(body)->attrs.fillPattern, 0);
  EXPECT_EQ(obj(body)->attrs.lineWeight, 35);
  JD_AddObjectToContainer(cb, square(10, 1, 20), body);
  EXPECT_EQ(obj(body)->attrs.lineWeight, 35);
  // A group is no profile.
  KDObjectHandle other = JD_CreateExtrude(cb, 0, 10);
  JD_AddObjectToContainer(cb, JD_CreateGroup(cb), other);
  EXPECT_EQ(obj(other)->attrs.lineWeight, before.lineWeight);
}
