// The host polygon reader on polygon objects of the host's document, against
// the same outlines as YDPolygon2D and the exact cases of its contract.
#include <cmath>

#include "ObjectsFixture.h"
#include "ydhost/UIToolState.h"
#include "ydfc/math/PolyVertexReader.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDPolygonObj.h"

using YDFC::Math::IntersectionSearchContext;
using YDFC::Math::PolyVertexReader;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDPolygon2DObj;

namespace {

constexpr double kPi = 3.141592653589793;

// Tests get the same kind of outline in two forms, a YDPolygon2D in memory and a polygon object in
// the host's document. The in-memory one supplies expected values, and the host one is what
// PolyVertexReader is bound to.
class ReaderTest : public ObjectsTest {
 protected:
  // Makes no host object; a test that needs one for the same outline passes the result to
  // YDPolygon2DObj.
  YDPolygon2D Geometry(std::initializer_list<YDPoint2D> points, bool closed) {
    YDPolygon2D poly;
    for (const auto& p : points) poly.AddVertex(p);
    poly.SetClosed(closed);
    return poly;
  }
  // A host polygon holding the points.
  KDObjectHandle HostPolygon(std::initializer_list<YDPoint2D> points, bool closed) {
    // The closing edge is expressed by the flag alone and the first point is not repeated: the
    // square has four vertices, and its fourth edge runs from (0, 10) back to (0, 0).
    KDObjectHandle h = JD_CreatePolygon(cb());
    for (const auto& p : points) JD_AddPolyVertex(cb(), h, Pt(p.x, p.y), 0, 0, true);
    JD_SetPolyClosed(cb(), h, closed);
    return h;
  }
  // Reads the vertices back through YDPolygon2DObj, not through the reader, so an edit is checked
  // by a path other than the one that made it.
  std::vector<YDPoint2D> Points(KDObjectHandle h) {
    std::vector<YDPoint2D> out;
    YDPolygon2D poly;
    YDPolygon2DObj(h).GetPolygon(poly);
    for (size_t i = 0; i < poly.GetVertexCount(); ++i) out.push_back(poly.GetVertexAt(i));
    return out;
  }
  // Runs counter-clockwise, so the inside lies to the left of each edge. Sign checks in the tests
  // below depend on that direction.
  KDObjectHandle Square() { return HostPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true); }
  // Two edges of 10 each. Closing it would add the diagonal from (10, 10) to (0, 0), with length
  // √200.
  KDObjectHandle OpenHook() { return HostPolygon({{0, 0}, {10, 0}, {10, 10}}, false); }
};

void ExpectPt(const WorldPt& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

TEST_F(ReaderTest, BindsPolygonObjectsOnly) {
  PolyVertexReader polygon(cb(), Square());
  EXPECT_TRUE(polygon.IsBound());
  EXPECT_EQ(polygon.GetCount(), 4);
  EXPECT_TRUE(polygon.IsClosed());
  // A line, a group and a null handle each leave the reader unbound, and its queries then answer
  // with fixed values and do not fail.
  for (KDObjectHandle other : {JD_CreateLine(cb(), Pt(0, 0), Pt(1, 1)), JD_CreateGroup(cb()), KDObjectHandle(nullptr)}) {
    PolyVertexReader reader(cb(), other);
    EXPECT_FALSE(reader.IsBound());
    EXPECT_EQ(reader.GetCount(), -1);
    // (0, 0) can also be a real vertex, so the point alone does not show that the reader is
    // unbound; IsBound or the count of -1 does.
    ExpectPt(reader.GetVertex(1), 0, 0);
    EXPECT_EQ(reader.DistanceToOutline(Pt(1, 1)), PolyVertexReader::kNoResult);
  }
}

TEST_F(ReaderTest, AgreesWithThePolygonGeometryOnTheSameOutline) {
  struct Case {
    // The list only refers to its points. They live as long as the cases array because the lists
    // are initialized directly inside it; a Case copied out must not outlast that array.
    std::initializer_list<YDPoint2D> points;
    bool closed;
  };
  const Case cases[] = {
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
      {{{1, 1}, {7, 2}, {9, 6}, {4, 9}, {-1, 5}}, true},
      {{{0, 0}, {10, 0}, {10, 10}}, false},
      {{{0, 0}, {3, 4}, {3, 9}, {-2, 12}}, false},
  };
  for (const Case& c : cases) {
    YDPolygon2D geometry = Geometry(c.points, c.closed);
    PolyVertexReader reader(cb(), YDPolygon2DObj(geometry).GetHandle());
    // The geometry has one measure with the closing edge and one without, while the reader has a
    // single length that follows its closed flag.
    EXPECT_NEAR(reader.GetLength(), c.closed ? geometry.GetPerimeter() : geometry.GetLength(), 1e-9);
    for (size_t i = 0; i < geometry.GetVertexCount(); ++i) {
      // The reader numbers vertices from 1 and the geometry from 0, hence i + 1.
      YDPoint2D v(reader.GetVertex(int32_t(i + 1)));
      EXPECT_EQ(v, geometry.GetVertexAt(i));
    }
    if (c.closed) {
      // Convex outlines: the fan is the enclosed area, its centre the area centroid.
      EXPECT_NEAR(reader.GetFanArea(), std::fabs(geometry.GetSignedArea()), 1e-9);
      YDPoint2D centroid(reader.GetFanCentroid());
      EXPECT_NEAR(centroid.x, geometry.GetAreaCentroid().x, 1e-9);
      EXPECT_NEAR(centroid.y, geometry.GetAreaCentroid().y, 1e-9);
      // The inner angles of a convex outline, positive for counter-clockwise.
      double inner = (double(geometry.GetVertexCount()) - 2) * 180;
      // Four corners give 360 degrees and five give 540. Both closed outlines in the table run
      // counter-clockwise, so they take the positive branch.
      EXPECT_NEAR(reader.SumVertexAnglesDeg(), geometry.GetSignedArea() > 0 ? inner : -inner, 1e-9);
    }
    // Path lengths of points on the outline, as the geometry measures them.
    for (double along : {0.5, 3.0, 11.0}) {
      YDPoint2D onPath;
      // The largest distance, 11, still lies on each outline: the shortest is the last open one, 5
      // + 5 + √34 or about 15.83 long.
      ASSERT_TRUE(geometry.PointAtDistance(along, onPath));
      ExpectPt(reader.PointAtLength(along), onPath.x, onPath.y);
      // The way back from point to length. A distance of 0 is not among the samples, since vertex
      // 1 of a closed path reads back as the full length.
      EXPECT_NEAR(reader.LengthToPoint(*onPath.AsHostPoint()), along, 1e-9);
    }
    EXPECT_EQ(reader.HasSelfIntersection(), geometry.IsSelfIntersecting(false));
  }
}

TEST_F(ReaderTest, EdgesDirectionsAndQuadrants) {
  PolyVertexReader square(cb(), Square());
  // Edge i starts at vertex i, so edge 4 is the closing one, from (0, 10) to (0, 0).
  ExpectPt(square.GetEdgeVector(4), 0, -10);
  ExpectPt(square.GetEdgeVector(0), 0, -10);  // index 0 wraps to vertex n
  // Edge 1 points along +x and its normal along +y: a unit vector to the left, which is the inside
  // of this square.
  ExpectPt(square.GetEdgeNormal(1), 0, 1);
  // Edges parallel to an axis answer with their direction in degrees; slanted ones answer with a
  // quadrant number, as the diagonal below shows.
  EXPECT_EQ(square.GetEdgeQuadrant(1), 0);
  EXPECT_EQ(square.GetEdgeQuadrant(2), 90);
  EXPECT_EQ(square.GetEdgeQuadrant(3), 180);
  EXPECT_EQ(square.GetEdgeQuadrant(5), 0);  // a bad index
  // Directions run from 0 up to a full turn: the downward edge gives 270 degrees, not -90.
  EXPECT_NEAR(square.GetEdgeDirectionRad(4), 1.5 * kPi, 1e-12);
  EXPECT_NEAR(square.GetVertexAngleRad(2), kPi / 2, 1e-12);

  PolyVertexReader diagonal(cb(), HostPolygon({{0, 0}, {1, -1}, {-1, -1}, {-1, -1}}, true));
  EXPECT_NEAR(diagonal.GetEdgeDirectionRad(1), 1.75 * kPi, 1e-12);
  EXPECT_EQ(diagonal.GetEdgeQuadrant(1), 4);
  // Vertices 3 and 4 coincide at (-1, -1), so the edge between them has no direction.
  EXPECT_EQ(diagonal.GetEdgeQuadrant(3), -1);  // a zero edge

  PolyVertexReader straight(cb(), HostPolygon({{0, 0}, {1, 0}, {2, 0}}, false));
  // A vertex in the middle of a straight run gives π, so the angle is the one between the two
  // edges and not the change of direction, which would be 0. A square corner could not tell these
  // apart.
  EXPECT_NEAR(straight.GetVertexAngleRad(2), kPi, 1e-12);
  // Starts at a value that is no answer, to show that a failed search writes 0 into it.
  int16_t index = 7;
  EXPECT_FALSE(straight.FindVertex(Pt(2, 0), index));  // vertex n is not compared
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(straight.FindVertex(Pt(1, 0), index));
  EXPECT_EQ(index, 2);
}

TEST_F(ReaderTest, FanAreaCountsEveryFanTriangle) {
  PolyVertexReader concave(cb(), HostPolygon({{0, 0}, {2, 0}, {2, 2}, {1, 0.5}, {0, 2}}, true));
  // The triangles fanned out from vertex 1 have areas 2, 0.5 and 1. The middle one turns the other
  // way but is added, giving 3.5, where the enclosed area is 2 - 0.5 + 1 = 2.5.
  EXPECT_NEAR(concave.GetFanArea(), 3.5, 1e-12);
}

TEST_F(ReaderTest, MiterVectorsAtCorners) {
  PolyVertexReader square(cb(), Square());
  // Moves corner (10, 0) to (9, 1). The vector is √2 long so that both adjoining edges shift by
  // exactly 1; a negative distance turns it outwards.
  ExpectPt(square.GetOffsetVector(2, 1), -1, 1);
  ExpectPt(square.GetOffsetVector(2, -1), 1, -1);
  PolyVertexReader open(cb(), OpenHook());
  // An end of an open path has just one edge, so the vector is that edge's left normal times the
  // distance: (0, 1) * 2 at the start, (-1, 0) * 2 at the end.
  ExpectPt(open.GetOffsetVector(1, 2), 0, 2);
  ExpectPt(open.GetOffsetVector(3, 2), -2, 0);
}

TEST_F(ReaderTest, PathLengthsOnOpenAndClosedPaths) {
  PolyVertexReader open(cb(), OpenHook());
  EXPECT_NEAR(open.GetLength(), 20, 1e-12);
  // The point need not lie on the path: it is projected onto its edge. (4, 1) drops to (4, 0), and
  // (11, 6) drops to (10, 6), which is 10 + 6 = 16 along.
  EXPECT_NEAR(open.LengthToPoint(Pt(4, 1)), 4, 1e-12);
  EXPECT_NEAR(open.LengthToPoint(Pt(11, 6)), 16, 1e-12);
  // A length that falls on a vertex belongs to the edge that starts there, so 10.0 gives edge 2
  // while 9.9 gives edge 1. A negative length has no edge and gives 0.
  for (auto [length, edge] : {std::pair{0.0, 1}, {9.9, 1}, {10.0, 2}, {-1.0, 0}})
    EXPECT_EQ(open.EdgeIndexAtLength(length), edge) << length;
  // Unlike the edge index, the point is still computed for a negative length, by extending the
  // first edge backwards.
  ExpectPt(open.PointAtLength(-2), -2, 0);
  ExpectPt(open.PointAtLength(15), 10, 5);

  PolyVertexReader closedHook(cb(), HostPolygon({{0, 0}, {10, 0}, {10, 10}}, true));
  EXPECT_NEAR(closedHook.GetLength(), 20 + std::sqrt(200.0), 1e-12);

  PolyVertexReader square(cb(), Square());
  EXPECT_NEAR(square.LengthToPoint(Pt(0, 0)), 40, 1e-12);  // vertex 1 ends a closed path
  // From (0, 5) on the closing edge, 5 down to vertex 1 and 5 more along edge 1: going forward
  // passes the start of the path.
  EXPECT_NEAR(square.LengthForward(Pt(0, 5), Pt(5, 0)), 10, 1e-12);
  PolyVertexReader openSquare(cb(), HostPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false));
  // The same four points left open have no edge through (0, 5) and no way on from vertex 4 to
  // vertex 1.
  EXPECT_EQ(openSquare.LengthForward(Pt(0, 5), Pt(5, 0)), PolyVertexReader::kNoResult);
}

TEST_F(ReaderTest, NearestEdgesAndDistances) {
  PolyVertexReader square(cb(), Square());
  double distance = 0;
  EXPECT_EQ(square.FindNearestEdge(Pt(5, 3), distance), 1);
  EXPECT_NEAR(distance, 3, 1e-12);
  PolyVertexReader open(cb(), OpenHook());
  // The foot of the perpendicular falls outside both edges. The index still comes back as 1, so
  // only the distance of kNoResult tells that nothing was found.
  EXPECT_EQ(open.FindNearestEdge(Pt(-5, -5), distance), 1);
  EXPECT_EQ(distance, PolyVertexReader::kNoResult);

  EXPECT_NEAR(open.DistanceToOutline(Pt(15, 5)), 5, 1e-12);
  // No edge has a foot for this point, and the result is measured to the last vertex (10, 10): 2²
  // + 13² = 173.
  EXPECT_NEAR(open.DistanceToOutline(Pt(12, -3)), std::sqrt(173.0), 1e-12);
  PolyVertexReader closedHook(cb(), HostPolygon({{0, 0}, {10, 0}, {10, 10}}, true));
  // With the closing edge present the point has a foot on it, at (4.5, 4.5), so the distance is 15
  // / √2 = 7.5 * √2.
  EXPECT_NEAR(closedHook.DistanceToOutline(Pt(12, -3)), 7.5 * std::sqrt(2.0), 1e-9);

  EXPECT_TRUE(square.IsPointOnOutline(Pt(5, 0)));
  EXPECT_FALSE(square.IsPointOnOutline(Pt(5, 0.5)));
  PolyVertexReader diagonal(cb(), HostPolygon({{0, 0}, {10, 10}}, false));
  // The point is 0.5 above the diagonal, about 0.35 from it at right angles, and counts as on it.
  // (2, 8) is inside the edge's bounding box but more than 4 away, so the box alone does not
  // decide.
  EXPECT_TRUE(diagonal.IsPointOnOutline(Pt(5, 5.5)));
  EXPECT_FALSE(diagonal.IsPointOnOutline(Pt(2, 8)));

  // Signed zone distance: positive on the left of the outline.
  EXPECT_NEAR(square.SignedZoneDistance(Pt(5, 2)), 2, 1e-12);
  EXPECT_NEAR(square.SignedZoneDistance(Pt(5, -2)), -2, 1e-12);

  // Signed distance from the nearest edge point: a closed outline negative
  // inside, positive outside (a corner measured to the vertex); an open one
  // negative left of the nearest edge's direction.
  EXPECT_NEAR(square.SignedDistance(Pt(5, 2)), -2, 1e-12);
  // On this counter-clockwise square the sign is the reverse of SignedZoneDistance: (5, -2) gives
  // 2 here and -2 there.
  EXPECT_NEAR(square.SignedDistance(Pt(5, -2)), 2, 1e-12);
  // Beyond the corner (10, 10) by 3 and 4, hence 5.
  EXPECT_NEAR(square.SignedDistance(Pt(13, 14)), 5, 1e-12);
  EXPECT_NEAR(open.SignedDistance(Pt(5, 2)), -2, 1e-12);
  EXPECT_NEAR(open.SignedDistance(Pt(5, -2)), 2, 1e-12);
  // A single vertex makes no edge to measure from.
  EXPECT_EQ(PolyVertexReader(cb(), HostPolygon({{0, 0}}, false)).SignedDistance(Pt(1, 1)), PolyVertexReader::kNoResult);
}

// The outline drawn: every edge in order, the closing one only for a
// closed outline.
TEST_F(ReaderTest, TheOutlineIsDrawnClosedOnlyWhenItIsClosed) {
  // A reference to the host's own list of drawing feedback, so what DrawOutline adds shows up here
  // directly.
  auto& feedback = ydhost::ToolState::Of(host()).feedback;
  struct Case {
    KDObjectHandle h;
    std::vector<std::pair<YDPoint2D, YDPoint2D>> lines;
  } cases[] = {
      {Square(), {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}}},
      {OpenHook(), {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}}},
  };
  for (const Case& c : cases) {
    // The list is shared by both cases, so lines left from the square would otherwise be counted
    // for the hook.
    feedback.clear();
    PolyVertexReader(cb(), c.h).DrawOutline();
    std::vector<std::pair<YDPoint2D, YDPoint2D>> drawn;
    for (const auto& f : feedback)
      if (f.op == "line" && f.points.size() == 2)
        drawn.push_back({YDPoint2D(f.points[0].x, f.points[0].y), YDPoint2D(f.points[1].x, f.points[1].y)});
    // Compares order and direction too: an edge drawn from its end to its start would not match.
    EXPECT_EQ(drawn, c.lines);
  }
}

TEST_F(ReaderTest, EditingGoesStraightIntoTheHostObject) {
  KDObjectHandle h = HostPolygon({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, false);
  PolyVertexReader reader(cb(), h);
  // Vertex 3 becomes the first, and the two before it move behind the old end.
  reader.RotateStart(3);
  EXPECT_EQ(Points(h), (std::vector<YDPoint2D>{{3, 0}, {4, 0}, {5, 0}, {1, 0}, {2, 0}}));
  // Index 0 stands for the last vertex, so the list turns by one step and (2, 0) comes to the
  // front.
  reader.RotateStart(0);
  EXPECT_EQ(Points(h), (std::vector<YDPoint2D>{{2, 0}, {3, 0}, {4, 0}, {5, 0}, {1, 0}}));
  reader.Reverse();
  EXPECT_EQ(Points(h), (std::vector<YDPoint2D>{{1, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}}));

  KDObjectHandle dupes = HostPolygon({{0, 0}, {0, 0}, {0, 0}, {1, 0}, {2, 0}}, false);
  PolyVertexReader(cb(), dupes).RemoveDuplicateVertices();
  EXPECT_EQ(Points(dupes), (std::vector<YDPoint2D>{{0, 0}, {1, 0}, {2, 0}}));
  KDObjectHandle repeatsFirst = HostPolygon({{0, 0}, {1, 0}, {2, 0}, {0, 0}}, false);
  PolyVertexReader(cb(), repeatsFirst).RemoveDuplicateVertices();
  // The first and last vertices coincide, and it is the first that goes, even though the polygon
  // is not closed; the path now starts at (1, 0).
  EXPECT_EQ(Points(repeatsFirst), (std::vector<YDPoint2D>{{1, 0}, {2, 0}, {0, 0}}));

  KDObjectHandle six = HostPolygon({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, false);
  PolyVertexReader range(cb(), six);
  // Equal bounds delete nothing, although 2 to 4 below removes both end vertices and the one
  // between.
  range.DeleteVertexRange(2, 2);
  EXPECT_EQ(range.GetCount(), 6);
  range.DeleteVertexRange(2, 4);
  EXPECT_EQ(Points(six), (std::vector<YDPoint2D>{{1, 0}, {5, 0}, {6, 0}}));
}

TEST_F(ReaderTest, RotatingALongOutlineTakesTwoPassesOfTheBuffer) {
  KDObjectHandle h = JD_CreatePolygon(cb());
  for (int i = 1; i <= 300; ++i) JD_AddPolyVertex(cb(), h, Pt(i, 0), 0, 0, true);
  PolyVertexReader reader(cb(), h);
  // Vertices 280 to 300 fill places 0 to 20, and the 279 vertices before them follow from place
  // 21. The checks below sit on both sides of that seam.
  reader.RotateStart(280);
  std::vector<YDPoint2D> points = Points(h);
  ASSERT_EQ(points.size(), 300u);
  EXPECT_EQ(points[0], YDPoint2D(280, 0));
  EXPECT_EQ(points[20], YDPoint2D(300, 0));
  EXPECT_EQ(points[21], YDPoint2D(1, 0));
}

TEST_F(ReaderTest, RegularPolygonsFillOnlyEmptyObjects) {
  KDObjectHandle h = JD_CreatePolygon(cb());
  PolyVertexReader reader(cb(), h);
  // Four corners at radius 1 around the origin, the first at angle 0, going counter-clockwise. The
  // comparison needs a tolerance because the computed coordinates need not be exactly 0.
  reader.MakeRegularPolygon(Pt(0, 0), 4, 1, 0);
  std::vector<YDPoint2D> points = Points(h);
  ASSERT_EQ(points.size(), 4u);
  const YDPoint2D expected[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(points[i].IsNear(expected[i], 1e-12)) << i;
  EXPECT_TRUE(JD_GetPolyClosed(cb(), h));
  EXPECT_FALSE(reader.IsClosed()) << "the reader keeps the flag it read when bound";
  // Each side is √2 long, and only three are counted because this reader still takes the outline
  // for open.
  EXPECT_DOUBLE_EQ(reader.GetLength(), 3 * std::sqrt(2.0));
  // The object already has vertices, so asking for six corners leaves its four in place.
  reader.MakeRegularPolygon(Pt(0, 0), 6, 1, 0);
  EXPECT_EQ(Points(h).size(), 4u);
}

TEST_F(ReaderTest, OffsetPolygonsAndSelfCrossings) {
  KDObjectHandle square = Square();
  PolyVertexReader reader(cb(), square);
  // An offset of 0 makes no object at all, in contrast to the empty polygon that a single vertex
  // yields below.
  EXPECT_EQ(reader.CreateOffsetPolygon(0, false), nullptr);
  KDObjectHandle inner = reader.CreateOffsetPolygon(1, false);
  ASSERT_NE(inner, nullptr);
  // A positive distance moves edges to their left, which is inwards on this square.
  EXPECT_EQ(Points(inner), (std::vector<YDPoint2D>{{1, 1}, {9, 1}, {9, 9}, {1, 9}}));
  EXPECT_TRUE(JD_GetPolyClosed(cb(), inner));
  EXPECT_FALSE(reader.HasSelfIntersection());
  // One vertex is its own closing vertex: it is dropped and the new polygon is empty.
  PolyVertexReader single(cb(), HostPolygon({{5, 5}}, false));
  KDObjectHandle none = single.CreateOffsetPolygon(1, false);
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(Points(none).empty());
  // Edges 1 and 3 are the two diagonals and cross at (5, 5).
  PolyVertexReader eight(cb(), HostPolygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true));
  EXPECT_TRUE(eight.HasSelfIntersection());

  // A large inward offset of a thin notch makes a loop that is cut out.
  PolyVertexReader notch(cb(), HostPolygon({{0, 0}, {20, 0}, {20, 20}, {11, 20}, {11, 4}, {9, 4}, {9, 20}, {0, 20}}, true));
  // The strip under the notch is 4 high, so its lower and upper edges, each moved by 2, both land
  // on y = 2.
  KDObjectHandle cut = notch.CreateOffsetPolygon(2, true);
  PolyVertexReader result(cb(), cut);
  EXPECT_FALSE(result.HasSelfIntersection());
}

TEST_F(ReaderTest, SplittingAtAVertex) {
  KDObjectHandle path = HostPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 20}}, false);
  PolyVertexReader reader(cb(), path);
  KDObjectHandle first = nullptr, second = nullptr;
  reader.SplitAtVertex(3, first, second);
  // The vertex at the split belongs to both parts: (10, 10) ends the first and starts the second.
  EXPECT_EQ(Points(first), (std::vector<YDPoint2D>{{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_EQ(Points(second), (std::vector<YDPoint2D>{{10, 10}, {0, 10}, {0, 20}}));
  // Cleared before each split so that a handle from the previous one cannot pass for a new result.
  first = second = nullptr;
  reader.SplitAtVertex(2, first, second);
  // A part of just two points, here (0, 0) and (10, 0), comes back as an object of type 2.
  EXPECT_EQ(gSDK->GetObjectType(first), 2);
  first = second = nullptr;
  reader.SplitAtVertex(5, first, second);
  // Vertex 5 is the end of the path and would leave nothing behind it, so the cut falls at vertex
  // 4 and the second part is the last edge.
  EXPECT_EQ(Points(first), (std::vector<YDPoint2D>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_EQ(gSDK->GetObjectType(second), 2);

  PolyVertexReader square(cb(), Square());
  first = second = nullptr;
  square.SplitAtVertex(3, first, second);
  // On a closed outline the second part runs on over the closing edge to vertex 1.
  EXPECT_EQ(Points(second), (std::vector<YDPoint2D>{{10, 10}, {0, 10}, {0, 0}}));

  PolyVertexReader two(cb(), HostPolygon({{0, 0}, {1, 0}}, false));
  first = second = nullptr;
  two.SplitAtVertex(1, first, second);
  // Two vertices leave no inner vertex to split at, so neither handle is set.
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);
}

TEST_F(ReaderTest, SplittingAtTwoPointsInsertsTheFirstIntoTheSource) {
  KDObjectHandle path = HostPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 20}}, false);
  PolyVertexReader reader(cb(), path);
  KDObjectHandle first = nullptr, second = nullptr, third = nullptr;
  ASSERT_TRUE(reader.SplitAtTwoPoints(Pt(2, 0), Pt(10, 5), first, second, third));
  EXPECT_EQ(gSDK->GetObjectType(first), 2);
  EXPECT_EQ(Points(second), (std::vector<YDPoint2D>{{2, 0}, {10, 0}, {10, 5}}));
  EXPECT_EQ(Points(third), (std::vector<YDPoint2D>{{10, 5}, {10, 10}, {0, 10}, {0, 20}}));
  // Five vertices become six: (2, 0) now belongs to the source path, while (10, 5) occurs only in
  // the parts.
  EXPECT_EQ(Points(path).size(), 6u);
  // The two ends of the path make no split.
  KDObjectHandle a = nullptr, b = nullptr, c = nullptr;
  EXPECT_FALSE(reader.SplitAtTwoPoints(Pt(0, 20), Pt(0, 0), a, b, c));
}

TEST_F(ReaderTest, NeighbourCrossingsOfTheDrawingAlongTheOutline) {
  KDObjectHandle path = HostPolygon({{0, 0}, {100, 0}}, false);
  // Selected crossing lines at 20, 40 and 70 along the path; the search
  // traversal visits the selection, so the line at 45 does not count.
  for (double x : {20.0, 40.0, 70.0}) JD_SetObjectSelected(cb(), JD_CreateLine(cb(), Pt(x, -5), Pt(x, 5)), true);
  // Not selected. If it counted, 45 would replace 40 as the nearest crossing before 50.
  JD_CreateLine(cb(), Pt(45, -5), Pt(45, 5));
  PolyVertexReader reader(cb(), path);
  WorldPt before, after;
  EXPECT_TRUE(reader.FindNeighbourIntersections(Pt(50, 0), before, after));
  ExpectPt(before, 40, 0);
  ExpectPt(after, 70, 0);

  KDObjectHandle lonely = HostPolygon({{0, 50}, {10, 50}}, false);
  PolyVertexReader alone(cb(), lonely);
  IntersectionSearchContext context;
  // Only the starting state is looked at: before any crossing is found, the neighbours are the two
  // ends of the path.
  alone.InitIntersectionSearch(Pt(5, 50), context);
  ExpectPt(context.before, 0, 50);
  ExpectPt(context.after, 10, 50);
}

}  // namespace
