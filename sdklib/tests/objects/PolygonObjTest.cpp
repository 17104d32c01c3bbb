// Polygon objects made from geometry and read back, rectangles, holes, and
// the type-aware transform.
#include "ObjectsFixture.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDPolygonObj.h"

using namespace YDFC::YDObjects;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDPolygon3D;

namespace {

class PolygonObjTest : public ObjectsTest {
 protected:
  // The last vertex alone is given a kind and a radius, so losing either on the way through the
  // host shows up at index 2.
  YDPolygon2D Triangle(bool closed) {
    YDPolygon2D p;
    p.AddVertex(0, 0);
    p.AddVertex(10, 0);
    p.AddVertex(5, 8, YDFC::Math::kVertexArc, 2.5);
    p.SetClosed(closed);
    return p;
  }
};

TEST_F(PolygonObjTest, GeometryRoundTripsWithKindsRadiiAndClosedFlag) {
  // Both values are tried because one of them may match what the host gives a new polygon anyway,
  // and would pass without being written.
  for (bool closed : {true, false}) {
    YDPolygon2D source = Triangle(closed);
    YDPolygon2DObj obj(source);
    YDPolygon2D back;
    obj.GetPolygon(back);
    ASSERT_EQ(back.GetVertexCount(), 3u);
    EXPECT_EQ(back.GetVertexAt(2), YDPoint2D(5, 8));
    EXPECT_EQ(back.GetVertexType(2), YDFC::Math::kVertexArc);
    EXPECT_DOUBLE_EQ(back.GetArcRadius(2), 2.5);
    EXPECT_EQ(back.IsClosed(), closed);
    EXPECT_DOUBLE_EQ(obj.GetVertexRadius(2), 2.5);
  }
}

TEST_F(PolygonObjTest, AHiddenVertexShowsAnOpenOutlineAsAHiddenLastEdge) {
  YDPolygon2D source = Triangle(false);
  source.SetVertexVisible(0, false);
  // An empty polygon made only to learn which closed flag the host gives by default.
  bool closedBefore = JD_GetPolyClosed(cb(), JD_CreatePolygon(cb()));
  YDPolygon2DObj obj(source);
  EXPECT_FALSE(obj.GetVertexVisible(0));
  EXPECT_TRUE(obj.GetVertexVisible(1));
  // Only vertex 0 was hidden in the source. Vertex 2 is hidden as well because the edge leaving it
  // is the closing one, which an open outline does not show.
  EXPECT_FALSE(obj.GetVertexVisible(2));
  EXPECT_EQ(obj.IsClosed(), closedBefore);  // no closed-flag call on this path
}

TEST_F(PolygonObjTest, RectanglesShowFourCornersOfTheirBox) {
  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{10, 0, 0, 20});
  YDPolygon2DObj obj(rect);
  EXPECT_EQ(obj.GetVertexCount(), 4u);
  // The members of WorldRect are top, left, bottom and right, and the corners run from top left by
  // way of top right: (0, 10), (20, 10), (20, 0), (0, 0).
  EXPECT_EQ(obj.GetVertex(1), YDPoint2D(20, 10));
  // An index past the last corner gives a point of 1e100 in both coordinates and no error.
  EXPECT_EQ(obj.GetVertex(4), YDPoint2D(1e100, 1e100));
  YDPolygon2D back;
  obj.GetPolygon(back);
  EXPECT_EQ(back.GetVertexAt(0), YDPoint2D(0, 10));
  EXPECT_EQ(back.GetVertexAt(3), YDPoint2D(0, 0));
  EXPECT_TRUE(back.IsClosed());
  YDPolygon3D back3;
  obj.GetPolygon(back3);
  EXPECT_EQ(back3.GetVertexAt(2), YDPoint3D(20, 0, 0));
  // A corner appended to a rectangle grows its box.
  obj.AddVertex(30, -5);
  // The box now reaches right to 30 and down to -5. The new point is corner 2, the bottom right
  // one, and the object still has four corners rather than five.
  EXPECT_EQ(obj.GetVertex(2), YDPoint2D(30, -5));
  EXPECT_TRUE(obj.IsCornerVertex(3));
  EXPECT_FALSE(obj.IsArcVertex(3));
}

TEST_F(PolygonObjTest, WritingFewerVerticesDeletesFromTheFront) {
  YDPolygon2D five;
  for (int i = 0; i < 5; ++i) five.AddVertex(i, 0);
  YDPolygon2DObj obj(five);
  YDPolygon2D three;
  three.AddVertex(0, 1);
  three.AddVertex(1, 1);
  three.AddVertex(2, 1);
  obj.SetPolygon(three);
  YDPolygon2D back;
  obj.GetPolygon(back);
  ASSERT_EQ(back.GetVertexCount(), 3u);
  // The old vertices all had y = 0, so y = 1 shows that the remaining ones were overwritten and
  // not just kept.
  EXPECT_EQ(back.GetVertexAt(0), YDPoint2D(0, 1));

  YDPolygon3D five3;
  for (int i = 0; i < 5; ++i) five3.AddVertex(i, 0, i);
  YDPolygon3DObj obj3(five3);
  YDPolygon3D three3;
  three3.AddVertex(9, 9, 9);
  three3.AddVertex(8, 8, 8);
  three3.AddVertex(7, 7, 7);
  obj3.SetPolygon(three3);
  EXPECT_EQ(obj3.GetVertexCount(), 3u);
  EXPECT_EQ(obj3.GetVertex(0), YDPoint3D(9, 9, 9));
  EXPECT_EQ(obj3.GetVertex(2), YDPoint3D(7, 7, 7));  // the surplus went from the end
}

// Every vertex kind from corner to radius is written with its kind; only
// kinds outside that range are passed over.
TEST_F(PolygonObjTest, WritingAPolygonKeepsEveryVertexKind) {
  YDPolygon2D five;
  for (int i = 0; i < 5; ++i) five.AddVertex(i, 0);
  YDPolygon2DObj obj(five);
  // Done before the kinds are written, so that they go into a polyline. The wrapper stays usable
  // after the conversion.
  obj.ConvertToPolyline();
  YDPolygon2D kinds;
  kinds.AddVertex(0, 0, YDFC::Math::kVertexCorner);
  kinds.AddVertex(10, 0, 1);
  kinds.AddVertex(20, 5, 2);
  kinds.AddVertex(20, 15, YDFC::Math::kVertexArc, 3);
  kinds.AddVertex(10, 20, YDFC::Math::kVertexRadius);
  kinds.AddVertex(5, 20, 7);  // no kind of a vertex
  obj.SetPolygon(kinds);
  // Six vertices were given and the one of kind 7 was left out, so the five old places are exactly
  // filled and the indices before it do not shift.
  ASSERT_EQ(obj.GetVertexCount(), 5u);
  EXPECT_TRUE(obj.IsCornerVertex(0));
  EXPECT_TRUE(obj.IsBezierVertex(1));
  EXPECT_TRUE(obj.IsCubicVertex(2));
  EXPECT_TRUE(obj.IsArcVertex(3));
  EXPECT_DOUBLE_EQ(obj.GetVertexRadius(3), 3);
  EXPECT_TRUE(obj.IsRadiusVertex(4));
  EXPECT_EQ(obj.GetVertex(4), YDPoint2D(10, 20));
}

TEST_F(PolygonObjTest, HolesArePolylinesInTheAuxiliaryList) {
  YDPolygon2D outer, hole;
  for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}}) outer.AddVertex(x, y);
  for (auto [x, y] : {std::pair{4, 4}, {6, 4}, {6, 6}}) hole.AddVertex(x, y);
  YDPolygon2DObj obj(outer);
  EXPECT_EQ(obj.GetHoleCount(), 0u);  // a polygon has no holes
  // What the host's conversion of a polygon leaves in the document.
  YDPolygon2DObj probe(outer);
  const size_t beforeProbe = doc().Size();
  // Converts a twin of the outline to count the objects a conversion adds, so that AddHole's own
  // addition can be told apart below.
  probe.ConvertToPolyline();
  const size_t conversion = doc().Size() - beforeProbe;
  KDObjectHandle before = obj.GetHandle();
  const size_t objects = doc().Size();
  obj.AddHole(hole);
  // The outline's conversion and the hole's polyline; no plain polygon of
  // the hole stays behind.
  EXPECT_EQ(doc().Size(), objects + conversion + 1);
  // Adding the hole turns the polygon into a polyline, which is a different object: a handle taken
  // before the call no longer stands for the wrapper's object.
  EXPECT_NE(obj.GetHandle(), before);
  EXPECT_TRUE(YDPolygon2DObj::IsPolylineObject(obj.GetHandle()));
  EXPECT_EQ(obj.GetHoleCount(), 1u);
  EXPECT_EQ(obj.GetHole(1), nullptr);
  std::vector<YDPolygon2D> holes;
  obj.GetHolePolygons(holes);
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_EQ(holes[0].GetVertexAt(1), YDPoint2D(6, 4));
  KDObjectHandle polyline = obj.GetHandle();
  obj.ConvertToPolyline();
  // Converting what is already a polyline changes nothing, so the handle stays.
  EXPECT_EQ(obj.GetHandle(), polyline);
}

TEST_F(PolygonObjTest, TransformByTypeMovesRectanglesAndArcs) {
  YDTransformMatrix shift;
  shift.SetOffset(5, 5, 0);
  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{10, 0, 0, 10});
  // The call goes through the plain YDObject wrapper, so the rectangle has to be recognized from
  // the host object and not from the C++ type.
  YDObject(rect).TransformObject(shift, true, true);
  YDPolygon2DObj moved(rect);
  EXPECT_EQ(moved.GetVertex(0), YDPoint2D(5, 15));

  YDArcObj arc(YDPoint2D(1, 2), 3);
  double start, sweep;
  arc.GetArcAngles(start, sweep);
  // An arc made from a centre and a radius alone is a full circle.
  EXPECT_EQ(sweep, 360);
  double rx, ry;
  arc.GetRadii(rx, ry);
  EXPECT_EQ(rx, 3);
  arc.TransformObject(shift, true, true);
  EXPECT_EQ(arc.GetCenter(), YDPoint2D(6, 7));

  YDPolygon3D poly3;
  poly3.AddVertex(0, 0, 0);
  poly3.AddVertex(1, 0, 0);
  YDPolygon3DObj obj3(poly3);
  YDTransformMatrix up;
  up.SetOffset(0, 0, 4);
  obj3.TransformObject(up, true, false);
  EXPECT_EQ(obj3.GetVertex(1), YDPoint3D(1, 0, 4));
  YDTransformMatrix identity;
  obj3.GetEntityMatrix(identity);
  // The shift of 4 went into the vertices, as the z above shows; the object's own matrix is still
  // the identity.
  EXPECT_TRUE(identity.IsIdentity());
}

TEST_F(PolygonObjTest, GroupMembersMoveLeafByLeaf) {
  YDGroupObj outer, inner;
  YDLine2DObj a(0, 0, 1, 0), b(0, 1, 1, 1);
  inner.AddObject(b.GetHandle());
  outer.AddObject(a.GetHandle());
  outer.AddObject(inner.GetHandle());
  // The inner group's line moves along with the outer group's. Both start at x = 10, which shows
  // that the nested member was moved once and not twice.
  outer.MoveMembers(YDPoint2D(10, 0));
  EXPECT_EQ(a.GetStartPoint(), YDPoint2D(10, 0));
  EXPECT_EQ(b.GetStartPoint(), YDPoint2D(10, 1));
  EXPECT_EQ(outer.FindMemberOfType(kTypeGroup), inner.GetHandle());
  // Deleting without undo when the host cannot record it.
  outer.DeleteAllMembers(true);
  EXPECT_EQ(outer.GetFirstMember(), nullptr);
}

TEST_F(PolygonObjTest, LinesOfCoincidentPointsAreNotMade) {
  // Points 0.00000005 apart count as the same and no object is made; 0.001 apart is enough for a
  // line.
  EXPECT_EQ(YDLine2DObj(0, 0, 0.00000005, 0).GetHandle(), nullptr);
  YDLine2DObj line(0, 0, 0.001, 0);
  ASSERT_NE(line.GetHandle(), nullptr);
  line.SetStartPoint(YDPoint2D(-1, -1));
  // Moving the start leaves the end in place, so the line is stretched rather than shifted.
  EXPECT_EQ(line.GetEndPoint(), YDPoint2D(0.001, 0));
  EXPECT_EQ(line.GetStartPoint(), YDPoint2D(-1, -1));
}

}  // namespace
