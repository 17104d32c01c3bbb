// The polygon's data model: construction, copying, comparison, the bounds
// cache and its lock, vertex editing, the rectangle operations and the
// exchange with the host's polygon-definition object.
#include "ModuleLink.h"
#include "PolygonTestSupport.h"
#include "ydfc/math/YDPolygon2DRoutines.h"
#include "ydhost/PolygonDefinition.h"

namespace polytest {
namespace {

using YDFC::Math::YDRectangle2D;

// Extents in the argument order of GetBounds: both x values first, then both y values.
struct Bounds {
  double minX, maxX, minY, maxY;
};

Bounds BoundsOf(const YDPolygon2D& p) {
  Bounds b{};
  p.GetBounds(b.minX, b.maxX, b.minY, b.maxY);
  return b;
}

void ExpectBounds(const YDPolygon2D& p, double minX, double maxX, double minY, double maxY) {
  const Bounds b = BoundsOf(p);
  EXPECT_DOUBLE_EQ(b.minX, minX);
  EXPECT_DOUBLE_EQ(b.maxX, maxX);
  EXPECT_DOUBLE_EQ(b.minY, minY);
  EXPECT_DOUBLE_EQ(b.maxY, maxY);
}

// The two ways of taking a point list differ in the closed flag: the constructor leaves the
// polygon open, assignment closes it, and this holds for an empty list too.
TEST(PolygonModel, PointListsBuildOpenByConstructionAndClosedByAssignment) {
  const std::vector<YDPoint2D> pts{{1, 2}, {4, -1}, {3, 5}};
  YDPolygon2D built(pts);
  EXPECT_FALSE(built.IsClosed());
  EXPECT_FALSE(built.IsLocked());
  ExpectBounds(built, 1, 4, -1, 5);
  // Every vertex is visible although the polygon is open. Open polygons built by Poly differ here,
  // as their last vertex is hidden.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(built.GetVertexType(i), 0);
    EXPECT_TRUE(built.GetVertexVisible(i));
  }

  YDPolygon2D assigned;
  assigned = pts;
  EXPECT_TRUE(assigned.IsClosed());
  ExpectBounds(assigned, 1, 4, -1, 5);

  YDPolygon2D emptyBuilt{std::vector<YDPoint2D>{}};
  EXPECT_FALSE(emptyBuilt.IsClosed());
  // With no vertices the bounds read as four zeros, which can't be told apart from a single vertex
  // at the origin.
  ExpectBounds(emptyBuilt, 0, 0, 0, 0);
  YDPolygon2D emptyAssigned(pts);
  emptyAssigned = std::vector<YDPoint2D>{};
  EXPECT_TRUE(emptyAssigned.IsClosed());
  EXPECT_EQ(emptyAssigned.GetVertexCount(), 0u);
}

TEST(PolygonModel, AssignmentFromPointsClearsALockAGuardSet) {
  YDPolygon2D p;
  YDPolygon2D::CLockForEdit lock(p);
  // The assignment drops the lock while the guard is still in scope and refreshes the bounds
  // immediately, so the guard later ends on a polygon that is already unlocked.
  p = std::vector<YDPoint2D>{{0, 0}, {2, 3}};
  EXPECT_FALSE(p.IsLocked());
  ExpectBounds(p, 0, 2, 0, 3);
}

TEST(PolygonModel, ComparisonLooksAtVerticesOnly) {
  YDPolygon2D a = Poly({{0, 0}, {1, 0}, {1, 1, 3, 0.5}});
  YDPolygon2D b = Poly({{0, 0}, {1, 0}, {1, 1, 3, 0.5}}, false);
  // Poly hid the last vertex because this polygon is open. Visibility takes part in the
  // comparison, so it is restored to leave the closed flag as the only difference.
  b.SetVertexVisible(2, true);
  EXPECT_TRUE(a == b) << "closed flags differ, vertices do not";

  YDPolygon2D nearly = a;
  // Coordinates compare with a tolerance: an offset of 0.5e-7 still counts as equal, and the
  // second step brings it to 1.5e-7, which does not.
  nearly.GetVertexAt(1).x += 0.5e-7;
  EXPECT_TRUE(a == nearly);
  nearly.GetVertexAt(1).x += 1e-7;
  EXPECT_TRUE(a != nearly);

  YDPolygon2D radius = a;
  radius.SetArcRadius(2, 0.5 + 1e-12);
  EXPECT_FALSE(a == radius) << "radii compare exactly";

  YDPolygon2D hidden = a;
  hidden.SetVertexVisible(0, false);
  EXPECT_NE(a, hidden);
  EXPECT_NE(a, Poly({{0, 0}, {1, 0}}));
}

// Copy construction takes the lock state along with the vertices. Assignment takes the vertices
// and their bounds but leaves the target unlocked.
TEST(PolygonModel, CopiesCarryTheLockAssignmentsDoNot) {
  YDPolygon2D locked = Poly({{0, 0}, {1, 1}});
  YDPolygon2D::CLockForEdit lock(locked);
  YDPolygon2D copy(locked);
  EXPECT_TRUE(copy.IsLocked());

  YDPolygon2D target;
  target = locked;
  EXPECT_FALSE(target.IsLocked());
  ExpectBounds(target, 0, 1, 0, 1);

  YDPolygon2D self = Poly({{0, 0}, {3, 1}});
  // Self-assignment must not clear the vertices before reading them.
  self = self;
  EXPECT_EQ(self.GetVertexCount(), 2u);
}

TEST(PolygonModel, ALockDefersTheBoundsToTheEndOfTheGuard) {
  YDPolygon2D p = Poly({{0, 0}});
  {
    YDPolygon2D::CLockForEdit lock(p);
    // After these two calls the vertices are (-2, 1), (0, 0), (5, 7), but the cached bounds still
    // describe the single original point.
    p.AddVertex(5, 7);
    p.InsertVertex(0, -2, 1);
    ExpectBounds(p, 0, 0, 0, 0);
    // Removal refreshes at once, lock or not.
    p.RemoveVertex(2);
    // Removing (5, 7) recomputes from what is left, which also brings in the (-2, 1) that was
    // inserted under the lock.
    ExpectBounds(p, -2, 0, 0, 1);
    // Makes the cache stale once more, so the check after the scope shows that the guard's end
    // refreshes it.
    p.AddVertex(9, 9);
  }
  EXPECT_FALSE(p.IsLocked());
  ExpectBounds(p, -2, 9, 0, 9);
}

TEST(PolygonModel, EditingKeepsOrderAndAttributes) {
  YDPolygon2D p = Poly({{0, 0}, {1, 0}});
  YDPolygon2D other = Poly({{5, 5, 1}, {6, 6, 3, 2.5}}, false);
  // The new vertices go in before index 1, moving (1, 0) to index 3, and they bring type, radius
  // and visibility with them.
  p.InsertVertices(1, other);
  EXPECT_TRUE(SamePoints(PointsOf(p), {{0, 0}, {5, 5}, {6, 6}, {1, 0}}));
  EXPECT_EQ(p.GetVertexType(1), 1);
  EXPECT_EQ(p.GetVertexType(2), 3);
  EXPECT_DOUBLE_EQ(p.GetArcRadius(2), 2.5);
  EXPECT_FALSE(p.GetVertexVisible(2)) << "the hidden last vertex of the open polyline came along";

  // Source and destination are the same polygon, so the append must take exactly the four original
  // vertices while the list grows.
  p.AddVertices(p);
  EXPECT_EQ(p.GetVertexCount(), 8u);
  // An index equal to the count is accepted and appends. Larger indices are ignored, as the next
  // test shows.
  p.InsertVertex(8, YDPoint2D(9, 9));
  EXPECT_THAT(p.GetVertexAt(8), NearPoint(9, 9));
  EXPECT_TRUE(p.HasCurveVertices());
  EXPECT_FALSE(Poly({{0, 0}, {1, 0}}).HasCurveVertices());
}

TEST(PolygonModel, AccessorsWrapOnRequestAndIgnoreIndicesOutOfRange) {
  YDPolygon2D p = Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  // With wrapping, index 6 on four vertices becomes 6 mod 4 = 2. Without it, an index out of range
  // reads as the point (0, 0).
  EXPECT_THAT(p.GetVertexAt(4 + 2, true), NearPoint(2, 0));
  EXPECT_THAT(p.GetVertexAt(9), NearPoint(0, 0));
  p.SetVertexType(9, 2);
  p.RemoveVertex(9);
  p.InsertVertex(9, 1, 1);
  EXPECT_EQ(p.GetVertexCount(), 4u);
  EXPECT_EQ(p.GetVertexType(9), 0);

  YDPolygon2D empty;
  // Wrapping on an empty polygon must not divide by the zero count, so it yields the origin.
  EXPECT_THAT(empty.GetVertexAt(3, true), NearPoint(0, 0));
  EXPECT_TRUE(empty.HasFewerThanTwoVertices());
}

TEST(PolygonModel, SegmentsAndTheClosedFlag) {
  YDPolygon2D open = Poly({{0, 0}, {2, 0}, {2, 2}}, false);
  // The last vertex's visibility stands for the closing side: hidden while open, shown again by
  // SetClosed(true).
  EXPECT_FALSE(open.GetVertexVisible(2));
  // GetSegment returns the side from the last vertex back to vertex 0 even though the polygon is
  // open.
  const auto closing = open.GetSegment(2);
  EXPECT_THAT(closing.GetStart(), NearPoint(2, 2));
  EXPECT_THAT(closing.GetEnd(), NearPoint(0, 0));
  open.SetClosed(true);
  EXPECT_TRUE(open.GetVertexVisible(2));
  open.SetAllVerticesVisible(false);
  EXPECT_FALSE(open.GetVertexVisible(0));
}

TEST(PolygonModel, BoundingBoxAndCentre) {
  YDPolygon2D p = Poly({{-1, 2}, {3, 4}, {1, -6}});
  const YDRectangle2D box = p.GetBoundingBox();
  EXPECT_DOUBLE_EQ(box.GetLeft(), -1);
  EXPECT_DOUBLE_EQ(box.GetRight(), 3);
  EXPECT_DOUBLE_EQ(box.GetTop(), 4);
  EXPECT_DOUBLE_EQ(box.GetBottom(), -6);
  // The middle of the box, not the average of the vertices: ((-1 + 3) / 2, (4 - 6) / 2) = (1, -1),
  // while the average would be (1, 0).
  EXPECT_THAT(p.GetBoundsCenter(), NearPoint(1, -1));
}

TEST(PolygonModel, RectanglesToAndFromPolygons) {
  YDPolygon2D p;
  YDRectangle2D(0, 2, 0, 1).ToPolygon(p);
  EXPECT_TRUE(p.IsClosed());
  // The corners start at the top left and go right, then down, which makes the result clockwise,
  // opposite to the counter-clockwise squares of the measuring tests.
  EXPECT_TRUE(SamePoints(PointsOf(p), {{0, 1}, {2, 1}, {2, 0}, {0, 0}}));
  EXPECT_TRUE(p.IsClockwise());

  YDRectangle2D box;
  // An empty polygon must add nothing. If its zero bounds were united as a point at the origin,
  // the bottom checked below would be 0 instead of 4.
  box.Unite(YDPolygon2D());
  EXPECT_TRUE(box.IsEmpty());
  box.Unite(Poly({{3, 4}, {-1, 6}, {2, 5}}));
  EXPECT_DOUBLE_EQ(box.GetLeft(), -1);
  EXPECT_DOUBLE_EQ(box.GetRight(), 3);
  EXPECT_DOUBLE_EQ(box.GetBottom(), 4);
  EXPECT_DOUBLE_EQ(box.GetTop(), 6);
}

// ---- host exchange ----

class HostExchange : public ::testing::Test {
 protected:
  // Counting live host objects before and after each test catches a missing Release. References
  // held in a test body's locals are gone by the time TearDown runs.
  void SetUp() override { fLiveBefore = ydhost::LivePolygonDefinitions(); }
  void TearDown() override { EXPECT_EQ(ydhost::LivePolygonDefinitions(), fLiveBefore) << "a reference leaked"; }
  size_t fLiveBefore = 0;
};

TEST_F(HostExchange, ExportAsksTheHostForAnObjectAndRoundTrips) {
  YDPolygon2D source = Poly({{0, 0}, {4, 0, 3, 1.5}, {4, 3, 4, 7}, {0, 3, 1}}, false);
  IPolyDefRef host;
  // The reference is null on entry, and the export fills it with a new host object.
  source.ExportToHostPoly(host);
  ASSERT_TRUE(host);

  uint32_t count = 0;
  host->GetVertexCount(&count);
  ASSERT_EQ(count, 4u);
  double radius = -1;
  host->GetArcRadius(1, &radius);
  EXPECT_DOUBLE_EQ(radius, 1.5) << "an arc vertex goes out with its radius";
  // Starting from -1 shows that the 0 is really delivered by the host. The radius 7 of the type 4
  // vertex is lost in the export.
  radius = -1;
  host->GetArcRadius(2, &radius);
  EXPECT_DOUBLE_EQ(radius, 0) << "a radius vertex goes out with its code only";
  int32_t code = -1;
  host->GetVertexType(2, &code);
  EXPECT_EQ(code, 4);
  WorldPt pt;
  host->GetVertex(1, &pt);
  EXPECT_DOUBLE_EQ(pt.x, 4);
  EXPECT_DOUBLE_EQ(pt.y, 0);
  bool closed = true;
  host->GetClosed(&closed);
  EXPECT_FALSE(closed);
  EXPECT_EQ(host->IsVertexHidden(3), 0) << "visibility is not written";

  // Set directly on the host object, because the export doesn't carry visibility. Reading back
  // does honour the flag.
  host->SetVertexHidden(0, 1);
  YDPolygon2D back(host);  // a copy of the reference, released by the constructor
  EXPECT_EQ(back.GetVertexCount(), 4u);
  EXPECT_FALSE(back.GetVertexVisible(0));
  EXPECT_TRUE(back.GetVertexVisible(3));
  EXPECT_FALSE(back.IsClosed());
  EXPECT_EQ(back.GetVertexType(1), 3);
  EXPECT_DOUBLE_EQ(back.GetArcRadius(1), 1.5);
  EXPECT_DOUBLE_EQ(back.GetBoundingBox().GetRight(), 4);

  // Writing again replaces the host's vertices and keeps the object.
  IPolygonDefinition* same = host.Get();
  Poly({{1, 1}, {2, 2}}).ExportToHostPoly(host);
  EXPECT_EQ(host.Get(), same);
  host->GetVertexCount(&count);
  EXPECT_EQ(count, 2u);
  host->GetClosed(&closed);
  EXPECT_TRUE(closed);
}

TEST_F(HostExchange, ANullReferenceReadsAsAnEmptyClosedPolygon) {
  YDPolygon2D p = Poly({{0, 0}, {1, 1}}, false);
  p.SetFromHostPoly(IPolyDefRef());
  EXPECT_EQ(p.GetVertexCount(), 0u);
  EXPECT_TRUE(p.IsClosed());
}

TEST_F(HostExchange, ReadingReleasesItsReference) {
  IPolyDefRef host;
  Poly({{0, 0}, {1, 0}, {1, 1}}).ExportToHostPoly(host);
  // AddRef returns the new count, and the matching Release undoes it, so this serves as a probe of
  // the count. A leaked reference would raise the second reading, and one Release too many would
  // lower it.
  const uint32_t before = host->AddRef();
  host->Release();
  YDPolygon2D read;
  read.SetFromHostPoly(host);
  EXPECT_EQ(read.GetVertexCount(), 3u);
  EXPECT_EQ(host->AddRef(), before) << "the by-value reference was released once";
  host->Release();
  // Reading fetches the points through GetVertex, one call per vertex.
  EXPECT_GE(TestHost().Log().Count("IPolygonDefinition::GetVertex"), 3u);
}

TEST_F(HostExchange, EveryQueryAnswersAFreshObjectThatKeepsHeights) {
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(JD_YDQueryInterface(IID_IPolygonDefinition, &first), 0);
  ASSERT_EQ(JD_YDQueryInterface(IID_IPolygonDefinition, &second), 0);
  // The untyped pointer is turned back into the base interface before the downcast. The wrapper
  // takes over the reference from the query: no Release follows here, yet TearDown expects both
  // objects to be gone.
  IPolyDefRef a(static_cast<IPolygonDefinition*>(static_cast<IYDUnknown*>(first)));
  IPolyDefRef b(static_cast<IPolygonDefinition*>(static_cast<IYDUnknown*>(second)));
  EXPECT_NE(a.Get(), b.Get());
  EXPECT_EQ(ydhost::LivePolygonDefinitions(), fLiveBefore + 2);

  a->AddVertex3D(WorldPt3{1, 2, 3});
  WorldPt3 pt{};
  a->GetVertex3D(0, &pt);
  EXPECT_DOUBLE_EQ(pt.z, 3);
  // The flat getter returns the same vertex without its height.
  WorldPt flat;
  a->GetVertex(0, &flat);
  EXPECT_DOUBLE_EQ(flat.x, 1);
  EXPECT_DOUBLE_EQ(flat.y, 2);
  // Starting from 9 shows that the count is written, and 0 shows that adding to the first object
  // did not reach the second.
  uint32_t count = 9;
  b->GetVertexCount(&count);
  EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace polytest
