// Object-tree walks, vertex order, the 'KX9D' block, auxiliary objects and
// vertex measures.
#include <cmath>

#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "kx/kxobjectqueries.h"
#include "kx/kxobjects.h"
#include "kx/kxobjecttree.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

CallBackBlock* cb() { return gHostCallBack; }

class KXObjectTreeTest : public KXTest {
 protected:
  KDObjectHandle New(int16_t type, KDObjectHandle container) {
    ydhost::ObjectId c = container ? ydhost::Document::IdOf(container) : host.Doc().State().activeLayer;
    return ydhost::Document::HandleOf(host.Doc().NewObject(type, c).id);
  }
  KDObjectHandle Poly(std::initializer_list<WorldPt> pts, bool closed) {
    KDObjectHandle p = JD_CreatePolygon(cb());
    int i = 0;
    for (const WorldPt& q : pts) {
      const bool middle = i++ == 1;  // the second vertex: an arc vertex of radius 4
      JD_AddPolyVertex(cb(), p, q, middle ? 3 : 0, middle ? 4.0 : 0.0, false);
    }
    JD_SetPolyClosed(cb(), p, closed);
    return p;
  }
};

TEST(KXObjectValues, InvalidValuesAreFlagged) {
  struct Case {
    double x;
    int32_t flags;
    int16_t before;
    bool active;
    int16_t after;
  } cases[] = {
      {0, 0, 0, true, 7},      {0, 1, 0, true, 0},       {-1, 1, 0, true, 7}, {-1, 2, 0, true, 0},
      {-9876, 3, 0, true, 7},  {2.5, 0, 0, true, 0},     {0, 0, 3, true, 3},  {0, 0, -2, true, 7},
      {0, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    int16_t target = c.before;
    kx_flag_invalid_value(c.x, c.active, c.flags, 7, target);
    EXPECT_EQ(target, c.after) << c.x << " flags " << c.flags;
  }
  double x = 1.5;
  kx_clamp_unit_interval(x);
  EXPECT_EQ(x, 1);
  x = -0.5;
  kx_clamp_unit_interval(x);
  EXPECT_EQ(x, 0);
  x = 0.25;
  kx_clamp_unit_interval(x);
  EXPECT_EQ(x, 0.25);
  EXPECT_TRUE(kx_is_near_zero(9e-11));
  EXPECT_FALSE(kx_is_near_zero(1e-10));
  int32_t i = 5;
  kx_index_none(i);
  EXPECT_FALSE(kx_index_valid(i));
  EXPECT_EQ(kx_store_int(i, 0), 0);
  EXPECT_TRUE(kx_index_valid(i));
  EXPECT_EQ(kx_distance_weighted(WorldPt{0, 0}, WorldPt{3, 4}, 0), 5);
  EXPECT_NEAR(kx_distance_weighted(WorldPt{0, 0}, WorldPt{3, 4}, 1), std::sqrt(41.0), 1e-12);
  TXString t("old");
  bool done = false;
  kx_replace_if_equal(t, TXString("OLD"), TXString("new"), done);
  EXPECT_FALSE(done);
  kx_replace_if_equal(t, TXString("old"), TXString("new"), done);
  EXPECT_TRUE(done);
  kx_replace_if_equal(t, TXString("new"), TXString("third"), done);
  EXPECT_EQ(t.GetStdString(), "new");
}

TEST_F(KXObjectTreeTest, TreeWalksSetEveryMember) {
  KDObjectHandle group = New(11, nullptr);
  KDObjectHandle a = New(17, group);
  KDObjectHandle sub = New(11, group);
  KDObjectHandle b = New(17, sub);
  kx_set_flags_701_on(cb(), group);
  for (KDObjectHandle h : {group, a, sub, b}) {
    EXPECT_TRUE(kx_get_object_variable_bool(cb(), h, 701));
    EXPECT_FALSE(kx_get_object_variable_bool(cb(), h, 705));
  }
  kx_set_flags_705_on(cb(), group);
  EXPECT_FALSE(kx_get_object_variable_bool(cb(), b, 701));
  EXPECT_TRUE(kx_get_object_variable_bool(cb(), b, 705));
  kx_set_flag_702_tree(cb(), sub);
  EXPECT_TRUE(kx_get_object_variable_bool(cb(), b, 702));
  EXPECT_FALSE(kx_get_object_variable_bool(cb(), a, 702));
  const int32_t cls = JD_GetClassByName(cb(), TXString("Posts"));
  kx_set_class_tree(group, cls);
  EXPECT_EQ(JD_GetObjectClass(cb(), b), cls);
  EXPECT_EQ(JD_GetObjectClass(cb(), a), cls);

  // Level 1 reads variable 752: members without it go, the rest are kept and
  // searched.
  kx_set_level_flags(group, true, false, false);
  kx_set_object_variable_bool(cb(), a, 752, false);
  KDObjectHandle holder = group;
  kx_delete_hidden_members(1, cb(), holder);
  EXPECT_EQ(JD_FirstMemberObject(cb(), group), sub);
  EXPECT_EQ(JD_FirstMemberObject(cb(), sub), b);
  kx_delete_hidden_members(0, cb(), holder);  // variable 750 is off everywhere
  EXPECT_EQ(JD_FirstMemberObject(cb(), group), nullptr);
}

// A member of type 0 is passed over, what it holds is not; only a class
// walk stops there.
TEST_F(KXObjectTreeTest, AWalkPassesOverAnObjectOfTypeZeroButNotWhatItHolds) {
  KDObjectHandle group = New(11, nullptr);
  KDObjectHandle none = New(0, group);
  KDObjectHandle below = New(17, none);
  kx_set_flags_701_on(cb(), group);
  EXPECT_TRUE(kx_get_object_variable_bool(cb(), below, 701));
  EXPECT_FALSE(kx_get_object_variable_bool(cb(), none, 701));
  kx_set_flag_702_tree(cb(), group);
  EXPECT_TRUE(kx_get_object_variable_bool(cb(), below, 702));
  kx_set_level_flags(group, true, false, true);
  EXPECT_TRUE(kx_get_object_variable_bool(cb(), below, 752));
  EXPECT_TRUE(kx_get_object_variable_bool(cb(), below, 750));
  const int32_t before = JD_GetObjectClass(cb(), below);
  const int32_t cls = JD_GetClassByName(cb(), TXString("Posts"));
  ASSERT_NE(cls, before);
  kx_set_class_tree(group, cls);
  EXPECT_EQ(JD_GetObjectClass(cb(), group), cls);
  EXPECT_EQ(JD_GetObjectClass(cb(), below), before);
}

// Drawn in plan only: a planar type that is not 3D; a container when one of
// its members is, however deep.
TEST_F(KXObjectTreeTest, PlanarObjectsAndContainersOfThem) {
  KDObjectHandle polygon = New(5, nullptr), text = New(10, nullptr), extrude = New(24, nullptr);
  KDObjectHandle solidOnly = New(11, nullptr), empty = New(11, nullptr), mixed = New(11, nullptr);
  New(24, solidOnly);
  New(24, mixed);
  KDObjectHandle inner = New(11, mixed);
  New(17, inner);
  const struct {
    KDObjectHandle h;
    bool planar;
  } cases[] = {{polygon, true}, {text, true},   {extrude, false}, {solidOnly, false},
               {empty, false},  {mixed, true},  {inner, true},    {nullptr, false}};
  for (const auto& c : cases) EXPECT_EQ(kx_is_planar_object(c.h), c.planar) << (c.h ? gSDK->GetObjectType(c.h) : -1);
}

// The host is told of every object of a tree before it changes: each once,
// a member of type 0 and what lies below it not at all.
TEST_F(KXObjectTreeTest, AnUpdateWalkMarksEveryMemberOnce) {
  KDObjectHandle group = New(11, nullptr);
  KDObjectHandle a = New(17, group);
  KDObjectHandle sub = New(11, group);
  KDObjectHandle b = New(17, sub);
  KDObjectHandle none = New(0, sub);
  New(17, none);
  std::vector<KDObjectHandle> marked;
  host.SDK().On<YDFC::SDKOps::MarkObjectForUpdate>([&](KDObjectHandle h, bool flag) {
    if (!flag) marked.push_back(h);
  });
  kx_update_object_tree(group);
  kx_update_object_tree(nullptr);
  EXPECT_EQ(marked, (std::vector<KDObjectHandle>{group, a, sub, b}));
}

// A polygon-capable object is measured on the host's polygon of it; that
// temporary polygon leaves no object behind and, inside an undo event of
// the caller, no entry of the event (it was never recorded as new).
TEST_F(KXObjectTreeTest, AConvertedObjectsTemporaryPolygonLeavesNoTrace) {
  // Rectangles convert to polygons, as the host's type traits say.
  host.SDK().On<YDFC::SDKOps::GetTypeTraits>([](int16_t type) -> uint32_t { return type == 3 ? 0x89 : 0; });
  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{2, 0, 0, 3});
  KDObjectHandle layer = JD_GetParentObject(cb(), rect);
  auto count = [&] {
    size_t n = 0;
    for (KDObjectHandle h = JD_FirstMemberObject(cb(), layer); h; h = JD_NextObject(cb(), h)) ++n;
    return n;
  };
  const size_t before = count();
  for (bool inEvent : {false, true}) {
    if (inEvent) JD_BeginUndoEvent(cb(), 1);
    EXPECT_EQ(kx_vertex_perimeter(cb(), rect), 10) << inEvent;
    std::vector<WorldPt> v;
    EXPECT_TRUE(kx_polygon_vertices(cb(), rect, v)) << inEvent;
    EXPECT_EQ(v.size(), 4u) << inEvent;
    if (inEvent) JD_EndUndoEvent(cb());
    EXPECT_EQ(count(), before) << inEvent;
  }
  // A type that the traits do not make polygon-capable is not converted.
  host.SDK().On<YDFC::SDKOps::GetTypeTraits>([](int16_t) -> uint32_t { return 0; });
  std::vector<WorldPt> none;
  EXPECT_FALSE(kx_polygon_vertices(cb(), rect, none));
  EXPECT_TRUE(Violations().empty()) << Violations().front();
}

TEST_F(KXObjectTreeTest, ReversingAndMeasuring) {
  KDObjectHandle p = Poly({WorldPt{0, 0}, WorldPt{0, 1}, WorldPt{1, 1}}, false);
  EXPECT_EQ(kx_vertex_length(cb(), p), 2);
  EXPECT_NEAR(kx_vertex_perimeter(cb(), p), 2 + std::sqrt(2.0), 1e-12);
  KDObjectHandle square = Poly({WorldPt{0, 0}, WorldPt{0, 1}, WorldPt{1, 1}, WorldPt{1, 0}}, true);
  EXPECT_EQ(kx_vertex_perimeter(cb(), square), 4);
  EXPECT_EQ(kx_vertex_perimeter(cb(), JD_CreateLocus(cb(), WorldPt{0, 0})), -9876);
  // A polygon of one vertex: the one edge back to itself measures 0.
  EXPECT_EQ(kx_vertex_perimeter(cb(), Poly({WorldPt{0, 0}}, false)), 0);

  const size_t resets = host.Log().Count("ISDK::ResetObject");
  kx_reverse_poly(cb(), p);
  EXPECT_EQ(host.Log().Count("ISDK::ResetObject"), resets + 1);
  WorldPt first, middle;
  int16_t type = 0;
  double radius = 0;
  JD_GetPolyVertex(cb(), p, 1, &first, &type, &radius);
  EXPECT_EQ(first.x, 1);
  EXPECT_EQ(first.y, 1);
  JD_GetPolyVertex(cb(), p, 2, &middle, &type, &radius);
  EXPECT_EQ(type, 3);  // the middle vertex keeps its type and radius
  EXPECT_EQ(radius, 4);

  KDObjectHandle p3 = JD_Create3DPolygon(cb());
  for (int i = 0; i < 4; ++i) JD_Add3DPolyVertex(cb(), p3, WorldPt3{double(i), 0, double(10 * i)}, i == 3);
  kx_reverse_poly3d(cb(), p3);
  WorldPt3 q;
  JD_Get3DPolyVertex(cb(), p3, 1, &q);
  EXPECT_EQ(q.z, 30);
  JD_Get3DPolyVertex(cb(), p3, 3, &q);
  EXPECT_EQ(q.z, 10);

  WorldPt a[3] = {WorldPt{1, 1}, WorldPt{2, 2}, WorldPt{3, 3}}, b[3] = {};
  kx_reverse_point_array(a, 3);
  EXPECT_EQ(a[0].x, 3);
  EXPECT_EQ(a[2].x, 1);
  int32_t na = 3, nb = 0;
  kx_swap_point_arrays(a, na, b, nb);
  EXPECT_EQ(nb, 3);
  EXPECT_EQ(na, 0);
  EXPECT_EQ(b[0].x, 3);
  EXPECT_EQ(b[2].x, 1);  // all of the larger count move
  b[0] = WorldPt{9, 9};
  a[0] = WorldPt{4, 4};
  na = 1;
  nb = 3;
  kx_swap_point_arrays(a, na, b, nb);  // the other way round: the larger count is the second
  EXPECT_EQ(na, 3);
  EXPECT_EQ(nb, 1);
  EXPECT_EQ(a[0].x, 9);
  EXPECT_EQ(a[2].x, 1);
  EXPECT_EQ(b[0].x, 4);
}

TEST_F(KXObjectTreeTest, TaggedBlocksAndAuxiliaryObjects) {
  KDObjectHandle o = JD_CreateLocus(cb(), WorldPt{0, 0});
  kx_tag r;
  EXPECT_EQ(r.size, 0);  // none in the base
  kx_tag_init(r);
  EXPECT_EQ(r.size, 8);
  EXPECT_FALSE(kx_tag_refresh(r, cb(), o));
  EXPECT_FALSE(kx_has_kx9d_data(cb(), o));
  EXPECT_TRUE(kx_tag_ensure(r, cb(), o));
  EXPECT_TRUE(kx_has_kx9d_data(cb(), o));
  KDObjectHandle block = JD_FindTaggedAuxData(cb(), o, MakeOSType("KX9D"));
  EXPECT_TRUE(kx_tag_ensure(r, cb(), o));  // already there: nothing new
  EXPECT_EQ(JD_FindTaggedAuxData(cb(), o, MakeOSType("KX9D")), block);
  r.size = 0;
  EXPECT_FALSE(kx_tag_ensure(r, cb(), o));
  r.size = 3;
  EXPECT_TRUE(kx_tag_refresh(r, cb(), o));
  EXPECT_EQ(r.size, 8);
  EXPECT_FALSE(kx_has_kx9d_data(cb(), nullptr));

  KDObjectHandle holder = JD_CreateLocus(cb(), WorldPt{1, 1});
  KDObjectHandle target = JD_CreateLocus(cb(), WorldPt{2, 2});
  JD_AttachAuxObject(cb(), o, holder);
  EXPECT_EQ(kx_find_kx9d_aux_object(cb(), holder), o);
  EXPECT_TRUE(kx_move_aux_objects(cb(), holder, target));
  EXPECT_EQ(JD_FirstAuxObject(cb(), holder), nullptr);
  EXPECT_EQ(kx_find_kx9d_aux_object(cb(), target), o);
  kx_remove_aux_objects(cb(), target);
  EXPECT_EQ(JD_FirstAuxObject(cb(), target), nullptr);
}

TEST_F(KXObjectTreeTest, WallOrOwner) {
  KDObjectHandle wall = New(68, nullptr);
  KDObjectHandle pio = New(86, wall);
  KDObjectHandle inner = New(17, pio);
  KDObjectHandle found = nullptr, owner = nullptr;
  EXPECT_TRUE(kx_find_wall_or_owner(inner, found, owner));
  EXPECT_EQ(found, wall);
  EXPECT_EQ(owner, pio);
  found = owner = nullptr;
  EXPECT_FALSE(kx_find_wall_or_owner(JD_CreateLocus(cb(), WorldPt{0, 0}), found, owner));
  EXPECT_EQ(found, nullptr);
}

// Resets, selection refreshes, new polygons and texts go through the wide
// interface; a reset puts the module's interface back, and the text
// defaults are written inside the host's bracket.
// A scale by one factor in both directions about the given centre.
TEST_F(KXObjectTreeTest, AnObjectIsScaledByOneFactorAboutTheCentre) {
  KDObjectHandle rect = kx_create_rect_polygon(gHostCallBack, WorldRect{10, 0, 0, 20}, false);
  ASSERT_NE(rect, nullptr);
  WorldPt centre;
  centre.x = 10;
  centre.y = 5;
  kx_scale_object(gHostCallBack, rect, centre, 2);
  WorldRect box{};
  ASSERT_TRUE(gSDK->GetObjectBounds(rect, box));
  EXPECT_NEAR(box.top, 15, 1e-9);
  EXPECT_NEAR(box.left, -10, 1e-9);
  EXPECT_NEAR(box.bottom, -5, 1e-9);
  EXPECT_NEAR(box.right, 30, 1e-9);
}

TEST_F(KXObjectTreeTest, ResetsRefreshesAndNewObjectsAskTheWideInterface) {
  auto asked = [&](const char* name) { return host.Log().Count(name); };
  const size_t polygons = asked("ISDK::CreatePolygon");
  KDObjectHandle rect = kx_create_rect_polygon(gHostCallBack, WorldRect{10, 0, 0, 20}, true);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(asked("ISDK::CreatePolygon"), polygons + 1);
  EXPECT_EQ(JD_GetPolyVertexCount(gHostCallBack, rect), 4);
  const size_t resets = asked("ISDK::ResetObject"), states = asked("ISDK::SetObjectSelectionState");
  ISDK* module = gSDK;
  kx_reset_object(gHostCallBack, rect);
  EXPECT_EQ(gSDK, module);
  EXPECT_EQ(asked("ISDK::ResetObject"), resets + 1);
  kx_reset_select_refresh(rect);
  EXPECT_EQ(asked("ISDK::SetObjectSelectionState"), states + 1);
  const int16_t justification = kx_get_preference_short(gHostCallBack, 82);
  const int16_t alignment = kx_get_preference_short(gHostCallBack, 83);
  // Anchor 9: right (3) and bottom (5); each default that differs is
  // written and put back, each time as raise, write, lower.
  const size_t changed = size_t(justification != 3) + size_t(alignment != 5);
  ASSERT_GT(changed, 0u);
  const size_t writes = asked("ISDK::SetHostVariable");
  KDObjectHandle text = kx_create_text(gHostCallBack, TXString("T"), WorldPt{0, 0}, 9, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(asked("ISDK::SetHostVariable"), writes + 6 * changed);
  EXPECT_EQ(kx_get_preference_short(gHostCallBack, 82), justification);
  EXPECT_EQ(kx_get_preference_short(gHostCallBack, 83), alignment);
}

}  // namespace
}  // namespace kxtest
