// Object points, tool points, walls, picking, the selection count and the
// flag records of objects in walls.
#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxobjectqueries.h"
#include "ydhost/Document.h"
#include "ydhost/UIToolState.h"

namespace kxtest {
namespace {

CallBackBlock* cb() { return gHostCallBack; }

class KXObjectQueriesTest : public KXTest {
 protected:
  KDObjectHandle New(int16_t type, KDObjectHandle container) {
    ydhost::ObjectId c = container ? ydhost::Document::IdOf(container) : host.Doc().State().activeLayer;
    return ydhost::Document::HandleOf(host.Doc().NewObject(type, c).id);
  }
  KDObjectHandle Polygon(int n) {
    KDObjectHandle p = JD_CreatePolygon(cb());
    for (int i = 0; i < n; ++i) JD_AddPolyVertex(cb(), p, WorldPt{double(i * i), double(i)}, 0, 0, i == n - 1);
    return p;
  }
};

// What stands in the model: 3D kinds themselves, a symbol by its
// definition, a group or definition by any member; plan objects do not.
TEST_F(KXObjectQueriesTest, ThreeDimensionalObjectsByKindDefinitionAndMembers) {
  KDObjectHandle extrude = New(24, nullptr), solid = New(84, nullptr), polygon = Polygon(3);
  KDObjectHandle flat = New(11, nullptr);
  New(5, flat);
  KDObjectHandle mixed = New(11, nullptr);
  New(5, mixed);
  KDObjectHandle inner = New(11, mixed);
  New(25, inner);
  KDObjectHandle def = JD_CreateSymbolDefinition(cb(), TXString("Post"));
  ASSERT_NE(def, nullptr);
  New(84, def);
  KDObjectHandle flatDef = JD_CreateSymbolDefinition(cb(), TXString("Sign"));
  ASSERT_NE(flatDef, nullptr);
  New(10, flatDef);
  KDObjectHandle post = JD_PlaceSymbolByName(cb(), TXString("Post"), WorldPt{0, 0}, 0);
  KDObjectHandle sign = JD_PlaceSymbolByName(cb(), TXString("Sign"), WorldPt{0, 0}, 0);
  struct Case {
    KDObjectHandle h;
    bool is3d;
  } cases[] = {{extrude, true}, {solid, true}, {polygon, false}, {flat, false}, {mixed, true},
               {def, true},     {post, true},  {sign, false},    {nullptr, false}};
  int n = 0;
  for (const Case& c : cases) EXPECT_EQ(kx_is_3d_object(cb(), c.h), c.is3d) << n++;
}

TEST_F(KXObjectQueriesTest, PointsOfObjects) {
  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{20, 0, 0, 10});
  WorldPt corners[4];
  ASSERT_TRUE(kx_get_object_corners(rect, corners));
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const WorldPt& c : corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(maxX, 10);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxY, 20);
  KDObjectHandle poly = Polygon(5);
  corners[0] = WorldPt{3, 3};
  EXPECT_FALSE(kx_get_object_corners(poly, corners));
  EXPECT_EQ(corners[0].x, 0);
  EXPECT_FALSE(kx_get_object_corners(rect, nullptr));

  WorldPt pts[8], user[8];
  int16_t count = -1;
  ASSERT_TRUE(kx_get_object_points(poly, 2, pts, user, count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(pts[1].x, 1);
  EXPECT_EQ(pts[1].y, 1);
  EXPECT_EQ(user[1].x, 1);
  ASSERT_TRUE(kx_get_object_points(poly, 8, pts, user, count));
  EXPECT_EQ(count, 5);
  EXPECT_EQ(pts[4].y, 16);
  EXPECT_FALSE(kx_get_object_points(rect, 3, pts, user, count));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(kx_get_object_points(rect, 4, pts, user, count));
  EXPECT_EQ(count, 4);
  KDObjectHandle locus = JD_CreateLocus(cb(), WorldPt{7, 6});
  EXPECT_TRUE(kx_get_object_points(locus, 1, pts, user, count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(pts[0].x, 6);
  EXPECT_EQ(pts[0].y, 7);
  // Without room a locus still answers, with nothing read: count 0.
  pts[0] = WorldPt{3, 3};
  EXPECT_TRUE(kx_get_object_points(locus, 0, pts, user, count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(pts[0].x, 3);
  EXPECT_FALSE(kx_get_object_points(JD_CreateLine(cb(), WorldPt{0, 0}, WorldPt{1, 1}), 4, pts, user, count));
  EXPECT_FALSE(kx_get_object_points(nullptr, 4, pts, user, count));
}

TEST_F(KXObjectQueriesTest, CurvesAndMoves) {
  KDObjectHandle line = JD_CreatePolygon(cb());
  EXPECT_FALSE(kx_polyline_has_curves(line));  // a polygon, not a polyline
  KDObjectHandle locus = JD_CreateLocus(cb(), WorldPt{0, 0});
  kx_move_by_user_offset(locus, 5, -2);
  WorldPt p;
  JD_GetLocusPosition(cb(), locus, &p);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, -2);
  kx_rotate_by_plan_rotation(locus, WorldPt{0, 0});  // preference 92 off: stays
  JD_GetLocusPosition(cb(), locus, &p);
  EXPECT_EQ(p.x, 5);
  EXPECT_FALSE(kx_is_closed_shape(locus));
}

TEST_F(KXObjectQueriesTest, ToolPoints) {
  ydhost::ToolState& tool = ydhost::ToolState::Of(host);
  tool.Reset();
  WorldPt p;
  WorldPt3 q;
  EXPECT_FALSE(kx_get_tool_current_point(p, q));
  EXPECT_FALSE(kx_get_tool_point(0, p, q));
  EXPECT_EQ(q.z, -9876);
  tool.AddPoint(WorldPt3{1, 2, 3});
  ASSERT_TRUE(kx_get_tool_point(0, p, q));
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 2);
  EXPECT_EQ(q.z, 3);
  tool.SetCurrentPoint(WorldPt3{4, 5, 6});
  uint8_t on = 1;
  JD_SetPreference(cb(), 92, &on);
  ASSERT_TRUE(kx_get_tool_point(kKXCurrentToolPoint, p, q));
  EXPECT_EQ(q.x, 4);
  EXPECT_EQ(q.y, 5);
  EXPECT_EQ(q.z, 6);
}

TEST_F(KXObjectQueriesTest, WallsPickingAndTheSelectionCount) {
  KDObjectHandle wall = New(68, nullptr);
  KDObjectHandle round = New(89, nullptr);
  KDObjectHandle door = New(86, wall);
  KDObjectHandle window = New(86, wall);
  KDObjectHandle nested = New(11, wall);
  KDObjectHandle inner = New(17, nested);
  EXPECT_TRUE(kx_is_wall_type(wall));
  EXPECT_TRUE(kx_is_wall_type(round));
  EXPECT_FALSE(kx_is_wall_type(door));
  EXPECT_FALSE(kx_is_wall_type(nullptr));
  EXPECT_TRUE(kx_is_inside_wall(door));
  EXPECT_TRUE(kx_is_inside_wall(inner));
  EXPECT_FALSE(kx_is_inside_wall(wall));

  gSDK->DeselectAllObjects();
  gSDK->SetObjectSelected(wall, true);
  gSDK->SetObjectSelected(door, true);
  gSDK->SetObjectSelected(window, true);
  EXPECT_EQ(kx_selected_count(), 2);  // the doors and windows of the one wall
  gSDK->SetObjectSelected(window, false);
  EXPECT_EQ(kx_selected_count(), 1);
  gSDK->SetObjectSelected(round, true);
  EXPECT_EQ(kx_selected_count(), 2);  // two objects: the plain count

  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{10, 100, 0, 110});
  EXPECT_EQ(kx_pick_wall_at(WorldPt{5, 105}), nullptr);  // the rectangle is no wall
  EXPECT_EQ(gSDK->PickObjectAtPoint(WorldPt{5, 105}), rect);
  EXPECT_EQ(kx_wall_under_cursor(), nullptr);

  // The active layer is shown in plan (kind 6).
  EXPECT_FALSE(kx_check_current_container());
}

TEST(KXWallFlags, KeepAndSideRecords) {
  kx_keep_record r{nullptr, 1, 9};
  bool flipped = false;
  kx_apply_keep_flag(false, r, flipped);
  EXPECT_TRUE(flipped);
  EXPECT_EQ(r.flag, 0);
  EXPECT_EQ(r.second, 0);
  r.second = 4;
  kx_apply_keep_flag(true, r, flipped);
  EXPECT_FALSE(flipped);
  EXPECT_EQ(r.flag, 0);
  EXPECT_EQ(r.second, 0);

  struct Case {
    kx_side_flags in;
    uint8_t d, e, f;
  } cases[] = {
      {{1, 0, 0, 7, 7, 9}, 7, 7, 0},
      {{0, 0, 0, 7, 7, 9}, 7, 7, 1},
      {{1, 0, 1, 1, 7, 9}, 1, 7, 0},
      {{1, 0, 1, 0, 7, 9}, 0, 7, 0},
      {{0, 1, 1, 0, 7, 9}, 1, 0, 1},
  };
  for (const Case& c : cases) {
    kx_side_flags f = c.in;
    kx_resolve_side_flags(f);
    EXPECT_EQ(f.d, c.d);
    EXPECT_EQ(f.e, c.e);
    EXPECT_EQ(f.f, c.f);
  }
}

}  // namespace
}  // namespace kxtest
