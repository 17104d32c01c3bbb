// Connectable faces: where a point counts as on a face, what equality looks
// at, how pairs swap their data, and faces taken to world coordinates checked
// against the same placements composed with GLM.
#include <glm/glm.hpp>

#include "ShelvingFixture.h"
#include "Surfaces.h"

using namespace Shelving;

namespace {
RJPolygon2D Rect(double w, double h) { return RJPolygon2D::MakeRectangle(0, w, 0, h); }

// A placement standing up in the x-z plane: local x along world x, local y
// along world z, the face's normal towards -y, placed at (ox, oy, oz).
RJTransformMatrix Upright(double ox, double oy, double oz) {
  RJTransformMatrix m;
  m.SetAxes(YDPoint3D(1, 0, 0), YDPoint3D(0, 0, 1), YDPoint3D(0, -1, 0), YDPoint3D(ox, oy, oz), false);
  return m;
}

// A turn about z by a degrees (counter-clockwise seen from above) then a move.
RJTransformMatrix Turned(double degrees, double ox, double oy, double oz) {
  double a = degrees * M_PI / 180;
  RJTransformMatrix m;
  m.SetAxes(YDPoint3D(std::cos(a), std::sin(a), 0), YDPoint3D(-std::sin(a), std::cos(a), 0), YDPoint3D(0, 0, 1),
            YDPoint3D(ox, oy, oz), false);
  return m;
}

// The same placement as a GLM matrix acting on column vectors.
glm::dmat4 ToGlm(const YDTransformMatrix& m) {
  auto col = [](const YDPoint3D& p, double w) { return glm::dvec4(p.x, p.y, p.z, w); };
  return glm::dmat4(col(m.GetUVector(), 0), col(m.GetVVector(), 0), col(m.GetWVector(), 0), col(m.GetOffset(), 1));
}

void ExpectAt(const YDPoint3D& p, const glm::dvec4& q) {
  EXPECT_NEAR(p.x, q.x, 1e-9);
  EXPECT_NEAR(p.y, q.y, 1e-9);
  EXPECT_NEAR(p.z, q.z, 1e-9);
}
}  // namespace

TEST_F(ShelvingTest, SurfaceContainsPointsWithinHalfAUnitOfTheFace) {
  // A 600 x 720 face standing at y = 100, from x 50 to 650 and z 0 to 720;
  // its normal points to -y.
  Surface face(Rect(600, 720), Upright(50, 100, 0), 0.0, 1);
  struct Case {
    YDPoint3D point;
    bool on;
  } cases[] = {
      {{300, 100, 360}, true},    {{300, 99.6, 360}, true},  {{300, 100.4, 360}, true},
      {{300, 99.4, 360}, false},  {{300, 100.6, 360}, false}, {{49.6, 100, 360}, true},
      {{650.4, 100, 720}, true}, {{49.4, 100, 360}, false}, {{300, 100, 720.6}, false},
      {{300, 360, 100}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(face.ContainsPoint(c.point), c.on) << c.point.x << " " << c.point.y << " " << c.point.z;
  EXPECT_NEAR(std::fabs(face.DistanceToPlane(YDPoint3D(0, 40, 0))), 60, 1e-9);
  EXPECT_NEAR(face.DistanceToPlane(YDPoint3D(0, 40, 0)), -face.DistanceToPlane(YDPoint3D(7, 160, 3)), 1e-9);
  EXPECT_NEAR(face.DistanceToPlane(YDPoint3D(9, 100, -5)), 0, 1e-9);
  EXPECT_TRUE(face.FacesAway(YDPoint3D(0, 1, 0)));
  EXPECT_FALSE(face.FacesAway(YDPoint3D(0, -1, 0)));
  EXPECT_FALSE(face.FacesAway(YDPoint3D(1, 0, 0)));
  EXPECT_TRUE(face.ContainsPointFacingAway(YDPoint3D(300, 100, 10), YDPoint3D(0, 1, 0)));
  EXPECT_FALSE(face.ContainsPointFacingAway(YDPoint3D(300, 100, 10), YDPoint3D(0, -1, 0)));
  EXPECT_TRUE(face.IsNormalParallel(YDPoint3D(0, 1, 0)));
  EXPECT_TRUE(face.IsNormalParallel(YDPoint3D(0, -1, 0)));
  EXPECT_FALSE(face.IsNormalParallel(YDPoint3D(0, 0.9, 0.1)));
  EXPECT_TRUE(face.HasArea());
  EXPECT_FALSE(Surface().HasArea());
  // The placed outline's corners in world coordinates.
  YDPolygon3D placed = face.GetPlacedOutline();
  ASSERT_EQ(placed.GetVertexCount(), 4u);
  EXPECT_TRUE(placed.GetVertexAt(0) == YDPoint3D(50, 100, 0));
  EXPECT_TRUE(placed.GetVertexAt(2) == YDPoint3D(650, 100, 720));
}

TEST_F(ShelvingTest, SurfaceEqualityIgnoresFlagUsageValue3AndTheBoxFlag) {
  SurfaceDescription d(3, SurfaceSide{2.5, 1});
  d.SetExtent(10, 20, YDBox3D(), 5);
  d.SetReferencePoint(YDPoint3D(1, 2, 3));
  Surface a(Rect(100, 50), Turned(30, 5, 6, 7), d);
  Surface b(Rect(100, 50), Turned(30, 5, 6, 7), true);
  SurfaceDescription e = d;
  e.SetUsage(1);
  e.SetExtent(10, 20, YDBox3D(), 99);
  b.SetDescription(e);
  EXPECT_TRUE(a == b);
  SurfaceDescription boxed = d;
  boxed.SetExtent(10, 20, YDBox3D(YDPoint3D(0, 0, 0), YDPoint3D(0, 0, 0)), 5);  // same corners, not empty
  EXPECT_TRUE(SurfaceDescription(d) == boxed);
  // Placements within 1e-4 in every number are one placement.
  RJTransformMatrix near = Turned(30, 5 + 5e-5, 6 - 5e-5, 7);
  EXPECT_TRUE(a == Surface(Surface(Rect(100, 50), near, d), a.GetAnchor()));
  EXPECT_FALSE(a == Surface(Surface(Rect(100, 50), Turned(30, 5 + 2e-4, 6, 7), d), a.GetAnchor()));
  // Kind, side, reference point, index, offset, class and owner all count.
  auto differs = [&](auto change) {
    Surface c = a;
    change(c);
    return a != c;
  };
  EXPECT_TRUE(differs([](Surface& c) { c.Description().SetKind(4); }));
  EXPECT_TRUE(differs([](Surface& c) { c.Description().SetSide({2.5, 0}); }));
  EXPECT_TRUE(differs([](Surface& c) { c.Description().SetSide({2.5 + 1e-9, 1}); }));
  EXPECT_TRUE(differs([](Surface& c) { c.Description().SetReferencePoint(YDPoint3D(1, 2.001, 3)); }));
  EXPECT_TRUE(differs([](Surface& c) { c.Description().SetExtent(10.1, 20, YDBox3D(), 5); }));
  EXPECT_TRUE(differs([](Surface& c) { c = Surface(c, SurfaceAnchor{1, -1, nullptr}); }));
  EXPECT_TRUE(differs([](Surface& c) { c = Surface(c, SurfaceAnchor{0, 0, nullptr}); }));
  EXPECT_TRUE(differs([](Surface& c) { c.SetOwner(reinterpret_cast<KDObjectHandle>(0x10)); }));
  EXPECT_FALSE(differs([](Surface& c) { c.Description().SetExtent(10 + 1e-7, 20, YDBox3D(), 5); }));
}

TEST_F(ShelvingTest, SurfaceDescriptionPredicates) {
  struct Case {
    int32_t kind, sideCode, usage;
    bool zero, one, usageOne;
  } cases[] = {{0, 0, 2, true, false, false}, {0, 0, 1, false, false, true}, {6, 2, 2, false, true, false},
               {6, 2, 1, false, false, true}, {3, 1, 0, false, true, false}, {3, 2, 2, false, false, false}};
  for (const Case& c : cases) {
    SurfaceDescription d(c.kind, SurfaceSide{0, c.sideCode});
    d.SetUsage(c.usage);
    EXPECT_EQ(d.IsSideZero(), c.zero) << c.kind << c.sideCode << c.usage;
    EXPECT_EQ(d.IsSideOne(), c.one) << c.kind << c.sideCode << c.usage;
    EXPECT_EQ(d.IsUsageOne(), c.usageOne);
  }
  SurfaceDescription plain;
  EXPECT_EQ(plain.GetSide().sideCode, 2);
  EXPECT_EQ(plain.GetUsage(), 2);
  EXPECT_EQ(Surface().GetAnchor().surfaceClass, -1);
  EXPECT_DOUBLE_EQ(Surface(Rect(1, 1), RJTransformMatrix(), 3.0, 0).OffsetFormula(10), 6.0);
}

TEST_F(ShelvingTest, SurfacePairHoldsTheSecondFirstAndSwapsSideAndReferencePoint) {
  Surface a(Rect(10, 10), Turned(0, 0, 0, 0), SurfaceDescription(1, SurfaceSide{7, 0}));
  a.Description().SetReferencePoint(YDPoint3D(1, 1, 1));
  Surface b(Rect(20, 20), Turned(0, 100, 0, 0), SurfaceDescription(2, SurfaceSide{9, 1}));
  b.Description().SetReferencePoint(YDPoint3D(2, 2, 2));
  SurfacePair pair(a, b);
  EXPECT_EQ(pair.first.GetDescription().GetKind(), 2);
  EXPECT_EQ(pair.second.GetDescription().GetKind(), 1);
  // second carries b's side, first carries a's reference point.
  EXPECT_EQ(pair.second.GetDescription().GetSide().sideValue, 9);
  EXPECT_EQ(pair.second.GetDescription().GetSide().sideCode, 1);
  EXPECT_TRUE(pair.first.GetDescription().GetReferencePoint() == YDPoint3D(1, 1, 1));
  EXPECT_TRUE(pair.second.GetDescription().GetReferencePoint() == YDPoint3D(1, 1, 1));
  EXPECT_EQ(pair.first.GetDescription().GetSide().sideValue, 9);
  EXPECT_TRUE(pair.HasKinds());
  EXPECT_FALSE(SurfacePair().HasKinds());
  EXPECT_TRUE(pair.Contains(pair.first));
  EXPECT_FALSE(pair.Contains(a));  // a's side moved away in the pair
  // One pair of two equal members gives one distinct surface.
  SurfacePair twin;
  EXPECT_EQ(DistinctSurfacesOfPairs({twin}).size(), 1u);
  SurfaceList both = DistinctSurfacesOfPairs({pair});
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].GetDescription().GetKind(), 1);  // second first
}

TEST_F(ShelvingTest, SurfaceListFiltersAndCounts) {
  Surface plain(Rect(10, 10), Turned(0, 0, 0, 0), 0.0, 0);
  Surface face(Rect(10, 10), Turned(0, 50, 0, 0), 0.0, 1);
  Surface none(Rect(10, 10), Turned(0, 100, 0, 0));
  EXPECT_TRUE(AllFaces({}));
  EXPECT_TRUE(AllFaces({face, face}));
  EXPECT_FALSE(AllFaces({face, none}));
  EXPECT_TRUE(HasOnePlain({plain, face, none}));
  EXPECT_FALSE(HasOnePlain({face, none}));
  EXPECT_TRUE(HasTwoPlain({plain, plain, face}));
  EXPECT_EQ(PlainSurfaces({face, plain, none}).size(), 1u);
  EXPECT_EQ(FaceSurfaces({face, plain, face}).size(), 2u);
  EXPECT_TRUE(FirstFaceSurface({plain, face}) == face);
  EXPECT_TRUE(FirstPlainSurface({face, plain}) == plain);
  EXPECT_EQ(DistinctSurfaces({plain, face, plain, none, face}).size(), 3u);
  Surface other = FirstDifferentSurface({face, face}, face);
  EXPECT_EQ(other.GetAnchor().surfaceClass, 0);
  EXPECT_TRUE(FirstDifferentSurface({face, plain}, face) == plain);
  EXPECT_TRUE(FirstSurfaceContaining({plain, face}, YDPoint3D(55, 5, 0)) == face);
  EXPECT_EQ(FirstSurfaceContaining({plain, face}, YDPoint3D(30, 5, 0)).GetAnchor().surfaceClass, -1);
  EXPECT_EQ(SurfacesContaining({plain, face, none}, YDPoint3D(10, 10, 0.2)).size(), 1u);
  SurfaceList kinds;
  AppendIfKind(kinds, plain);
  AppendIfKind(kinds, Surface(SurfaceDescription(5)));
  ASSERT_EQ(kinds.size(), 1u);
  EXPECT_EQ(kinds[0].GetDescription().GetKind(), 5);
  AppendAll(kinds, {plain, face});
  EXPECT_TRUE(SizeIs1({plain}) && SizeIs2({plain, face}) && !SizeIs4(kinds) && kinds.size() == 3);
  Surface standing(Rect(10, 10), Upright(0, 0, 0), 0.0, 0);
  EXPECT_EQ(SurfacesWithNormal({plain, standing}, YDPoint3D(0, -1, 0)).size(), 1u);
  // At a placement: its origin on the face and its W axis along the normal
  // either way.
  RJTransformMatrix at = Turned(0, 5, 5, 0);
  EXPECT_EQ(SurfacesAtPlacement({plain, standing, face}, at).size(), 1u);
  KDObjectHandle owner = NewOwner();
  Surface owned = face;
  owned.SetOwner(owner);
  EXPECT_EQ(SurfacesOwnedBy({face, owned, plain}, owner).size(), 1u);
  EXPECT_TRUE(owned.HasOtherOwner(face));
  EXPECT_EQ(owned.OwnerParametric(), nullptr);  // loose on the layer
}

TEST_F(ShelvingTest, SurfacesTakenToWorldAgreeWithGlm) {
  const RJTransformMatrix placements[] = {Upright(50, 100, 0), Turned(30, 5, 6, 7), Turned(-120, -300, 40, 720)};
  const RJTransformMatrix toWorld[] = {Turned(90, 1000, 0, 0), Turned(45, 0, -250, 100), Upright(10, 20, 30)};
  for (const auto& placement : placements)
    for (const auto& world : toWorld) {
      SurfaceList list{Surface(Rect(600, 400), placement, 0.0, 1)};
      TransformAll(list, world);
      glm::dmat4 composed = ToGlm(world) * ToGlm(placement);
      YDPolygon3D placed = list[0].GetPlacedOutline();
      const double corners[4][2] = {{0, 0}, {600, 0}, {600, 400}, {0, 400}};
      for (int i = 0; i < 4; ++i) ExpectAt(placed.GetVertexAt(i), composed * glm::dvec4(corners[i][0], corners[i][1], 0, 1));
      // The closest point of a point off the face: inside the outline it is
      // the foot on the plane; beyond the corner it is the corner.
      glm::dvec4 above = composed * glm::dvec4(200, 100, 35, 1);
      ExpectAt(list[0].ClosestPoint(YDPoint3D(above.x, above.y, above.z)), composed * glm::dvec4(200, 100, 0, 1));
      glm::dvec4 beyond = composed * glm::dvec4(700, 500, -20, 1);
      ExpectAt(list[0].ClosestPoint(YDPoint3D(beyond.x, beyond.y, beyond.z)), composed * glm::dvec4(600, 400, 0, 1));
      glm::dvec3 n = glm::normalize(glm::dvec3(composed * glm::dvec4(0, 0, 1, 0)));
      ExpectAt(list[0].GetNormal(), glm::dvec4(n, 0));
      // A pair moves both members.
      SurfacePairList pairs{SurfacePair(Surface(Rect(10, 10), placement), Surface(Rect(10, 10), placement))};
      TransformAll(pairs, world);
      ExpectAt(pairs[0].first.GetPlacement().GetOffset(), composed * glm::dvec4(0, 0, 0, 1));
      ExpectAt(pairs[0].GetSecondPlacement().GetOffset(), composed * glm::dvec4(0, 0, 0, 1));
    }
}

TEST_F(ShelvingTest, NearestSurfaceAndPairAtPoint) {
  Surface left(Rect(100, 100), Turned(0, 0, 0, 0), SurfaceDescription(1));
  Surface right(Rect(100, 100), Turned(0, 300, 0, 0), SurfaceDescription(2));
  Surface far(Rect(100, 100), Turned(0, 1000, 0, 0), SurfaceDescription(3));
  EXPECT_EQ(NearestSurface({left, right, far}, YDPoint3D(250, 50, 10)).GetDescription().GetKind(), 2);
  EXPECT_EQ(NearestSurface({left, right, far}, YDPoint3D(150, 50, 10)).GetDescription().GetKind(), 1);
  EXPECT_EQ(NearestSurface({left, right, far}, YDPoint3D(200, 50, 10)).GetDescription().GetKind(), 1);  // tie: the earlier
  EXPECT_EQ(NearestSurface({right, left, far}, YDPoint3D(200, 50, 10)).GetDescription().GetKind(), 2);
  EXPECT_EQ(NearestSurface({far, right}, YDPoint3D(-50, 50, 0)).GetDescription().GetKind(), 2);
  EXPECT_TRUE(left.OriginInPlaneOf(right));
  EXPECT_FALSE(left.OriginInPlaneOf(Surface(Rect(1, 1), Turned(0, 0, 0, 5))));
  EXPECT_TRUE(left.OutlineOverlaps(Surface(Rect(100, 100), Turned(0, 50, 50, 0))));
  EXPECT_TRUE(left.OutlineOverlaps(left));
  EXPECT_FALSE(left.OutlineOverlaps(right));
  RJTransformMatrix flipped = Turned(0, 0, 0, 0);
  flipped.SetWVector(0, 0, -1);
  EXPECT_TRUE(left.NormalsOpposite(Surface(Rect(1, 1), flipped)));
  EXPECT_FALSE(left.NormalsOpposite(right));
  SurfacePairList pairs{SurfacePair(left, right), SurfacePair(far, right), SurfacePair(left, far)};
  // (320, 50) lies on right: of the two pairs holding it, (left, right) has
  // the smaller sum of squared distances.
  SurfacePair at = PairAtPoint(pairs, YDPoint3D(320, 50, 0));
  EXPECT_EQ(at.second.GetDescription().GetKind(), 1);
  EXPECT_EQ(at.first.GetDescription().GetKind(), 2);
  // Nowhere on a face: a default pair.
  EXPECT_EQ(PairAtPoint(pairs, YDPoint3D(600, 50, 0)).first.GetDescription().GetKind(), 0);
  EXPECT_EQ(NearestPair({}, YDPoint3D(0, 0, 0)).second.GetDescription().GetKind(), 0);
}
