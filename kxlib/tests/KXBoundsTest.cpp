// Object bounds through the host: by the host's box, by a text's turned
// corners, and computed type by type; duplicate vertices removed in place.
#include <cmath>
#include <random>
#include <vector>

#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxbounds.h"
#include "kx/kxgeom2d.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using namespace ydhost;

class KXBoundsTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  Document& doc() { return host.Doc(); }
  KDObjectHandle Polygon(std::initializer_list<WorldPt> pts) {
    KDObjectHandle p = JD_CreatePolygon(cb());
    for (const WorldPt& q : pts) JD_AddPolyVertex(cb(), p, q, 0, 0, true);
    return p;
  }
};

TEST_F(KXBoundsTest, HostBoxTextCornersAndComputedBoxes) {
  WorldRect box{1, 1, 1, 1};
  EXPECT_FALSE(kx_get_object_bounds(cb(), nullptr, box, true));
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 0);

  KDObjectHandle line = JD_CreateLine(cb(), kx_point(0, 0), kx_point(4, -2));
  ASSERT_TRUE(kx_object_bounds_by_type(cb(), line, box));
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.bottom, -2);
  EXPECT_EQ(box.right, 4);

  // Any other object without the computed flag: the host's own box.
  WorldRect host{};
  gSDK->GetObjectBounds(line, host);
  const size_t asked = this->host.Log().Count("ISDK::GetObjectBounds");
  ASSERT_TRUE(kx_get_object_bounds(cb(), line, box, false));
  EXPECT_EQ(this->host.Log().Count("ISDK::GetObjectBounds"), asked + 1) << "the wide interface's answer";
  EXPECT_EQ(box.top, host.top);
  EXPECT_EQ(box.left, host.left);
  EXPECT_EQ(box.bottom, host.bottom);
  EXPECT_EQ(box.right, host.right);

  // A text turned by 45 degrees: the box around its turned corners.
  KDObjectHandle text = JD_CreateText(cb(), TXString("ABCD"), kx_point(0, 0), false, 0);
  JD_SetTextOrientation(cb(), text, 45, 0);
  ASSERT_TRUE(kx_get_object_bounds(cb(), text, box, false));
  Object* t = doc().Get(text);
  double size = t->text->runs.empty() ? t->text->defaults.size : t->text->runs[0].size;
  double w = 0.6 * size * 4, s = std::sqrt(0.5);
  // Corners (0,0), (w,0), (w,-size), (0,-size) turned by 45 degrees.
  EXPECT_NEAR(box.right, (w + size) * s, 1e-9);
  EXPECT_NEAR(box.top, w * s, 1e-9);
  EXPECT_NEAR(box.left, 0, 1e-9);
  EXPECT_NEAR(box.bottom, -size * s, 1e-9);

  // A group of a line and an empty polygon: the polygon is skipped.
  KDObjectHandle group = JD_CreateGroup(cb());
  JD_AddObjectToContainer(cb(), JD_CreateLine(cb(), kx_point(1, 1), kx_point(3, 5)), group);
  JD_AddObjectToContainer(cb(), JD_CreatePolygon(cb()), group);
  ASSERT_TRUE(kx_object_bounds_by_type(cb(), group, box));
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.top, 5);
  KDObjectHandle empty = JD_CreateGroup(cb());
  EXPECT_FALSE(kx_object_bounds_by_type(cb(), empty, box));

  WorldRect r{-1, 1, 1, -1};  // invalid: becomes the point
  kx_rect_extend(r, kx_point(2, 3));
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.top, 3);
  kx_rect_extend(r, kx_point(-1, 0));
  EXPECT_EQ(r.left, -1);
  EXPECT_EQ(r.bottom, 0);

  // Without the preference the computed flag changes nothing.
  TransformMatrix m;
  m.mat[3][0] = 5;
  kx_apply_layer_matrix(cb(), m);
  EXPECT_EQ(m.mat[3][0], 5);
}

// Under preference 92 the active layer's matrix applies after the caller's.
TEST_F(KXBoundsTest, LayerMatrixFollowsTheCallersUnderPreferenceNinetyTwo) {
  uint8_t on = 1;
  // Caller's matrix: a shift of 5 along x. Layer: a quarter turn about z
  // (x onto y) and a lift of 7.
  KDObjectHandle layer = JD_GetActiveLayer(cb());
  ASSERT_NE(layer, nullptr);
  TransformMatrix turn;  // identity
  turn.mat[0][0] = 0, turn.mat[0][1] = 1, turn.mat[1][0] = -1, turn.mat[1][1] = 0, turn.mat[2][2] = 1, turn.mat[3][2] = 7;
  gSDK->SetObjectMatrix(layer, turn);
  TransformMatrix m;  // identity
  m.mat[3][0] = 5;
  kx_apply_layer_matrix(cb(), m);  // preference off: unchanged
  EXPECT_EQ(m.mat[3][0], 5);
  EXPECT_EQ(m.mat[3][2], 0);
  ASSERT_TRUE(JD_SetPreference(cb(), 92, &on));
  kx_apply_layer_matrix(cb(), m);
  EXPECT_NEAR(m.mat[3][0], 0, 1e-12);
  EXPECT_NEAR(m.mat[3][1], 5, 1e-12);
  EXPECT_NEAR(m.mat[3][2], 7, 1e-12);
  EXPECT_NEAR(m.mat[0][1], 1, 1e-12);
}

TEST_F(KXBoundsTest, DuplicateVerticesKeepTheirFirstOccurrence) {
  KDObjectHandle p = Polygon({kx_point(0, 0), kx_point(5, 0), kx_point(5, 5), kx_point(0, 5e-9), kx_point(5, 5)});
  kx_remove_duplicate_vertices(p);
  ASSERT_EQ(gSDK->GetVertexCount(p), 3);
  KDObjectHandle q3 = JD_Create3DPolygon(cb());
  gSDK->Add3DVertex(q3, WorldPt3{0, 0, 0}, false);
  gSDK->Add3DVertex(q3, WorldPt3{1, 0, 0}, false);
  gSDK->Add3DVertex(q3, WorldPt3{0, 0, 1e-10}, false);  // apart in height by 1e-10: kept
  gSDK->Add3DVertex(q3, WorldPt3{1, 0, 5e-11}, false);  // within 1e-10: removed
  kx_remove_duplicate_vertices(q3);
  EXPECT_EQ(gSDK->GetVertexCount(q3), 3);
  size_t resets = host.Log().Count("ISDK::ResetObject");
  KDObjectHandle line = JD_CreateLine(cb(), kx_point(0, 0), kx_point(1, 1));
  kx_remove_duplicate_vertices(line);
  EXPECT_EQ(host.Log().Count("ISDK::ResetObject"), resets + 1);
}

// The walk from the last vertex to the second, each removed when an earlier
// one lies within 1e-8 in x and y, on a plain list: the reference for
// clusters and chains (a near b near c with a far from c) in any order.
std::vector<WorldPt> WalkReference(std::vector<WorldPt> p) {
  for (size_t c = p.size(); c-- > 1;)
    for (size_t n = c; n-- > 0;)
      if (std::fabs(p[c].x - p[n].x) < 1e-8 && std::fabs(p[c].y - p[n].y) < 1e-8) {
        p.erase(p.begin() + long(c));
        break;
      }
  return p;
}

TEST_F(KXBoundsTest, DuplicateVerticesMatchTheWalkOnLargeOutlines) {
  std::minstd_rand gen{7};
  std::uniform_int_distribution<int> cell(0, 40);
  std::uniform_int_distribution<int> jitter(0, 3);
  for (int round = 0; round < 4; ++round) {
    std::vector<WorldPt> pts;
    for (int i = 0; i < 600; ++i)
      // Steps of 0.6e-8 make chains: neighbours within the tolerance, the
      // second next beyond it.
      pts.push_back(kx_point(cell(gen) + jitter(gen) * 0.6e-8, (round % 2 ? 3.0 : cell(gen)) + jitter(gen) * 0.6e-8));
    pts.push_back(kx_point(std::nan(""), 1));
    pts.push_back(kx_point(std::nan(""), 1));
    KDObjectHandle p = JD_CreatePolygon(cb());
    for (const WorldPt& q : pts) JD_AddPolyVertex(cb(), p, q, 0, 0, true);
    kx_remove_duplicate_vertices(p);
    std::vector<WorldPt> want = WalkReference(pts);
    ASSERT_EQ(gSDK->GetVertexCount(p), int16_t(want.size())) << round;
    ASSERT_LT(want.size(), pts.size());
    for (size_t i = 0; i < want.size(); ++i) {
      WorldPt got;
      int16_t kind = 0;
      double radius = 0;
      gSDK->GetPolylineVertex(p, int16_t(i + 1), got, kind, radius);
      if (std::isnan(want[i].x)) {
        EXPECT_TRUE(std::isnan(got.x)) << i;
        continue;
      }
      EXPECT_EQ(got.x, want[i].x) << round << " " << i;
      EXPECT_EQ(got.y, want[i].y) << round << " " << i;
    }
  }
}

}  // namespace
}  // namespace kxtest

#include "kx/kxhostvars.h"
#include "kx/kxobjecttypes.h"

namespace kxtest {
namespace {

TEST_F(KXBoundsTest, TypeTraitsSubtypesAndDeepTests) {
  KDObjectHandle circle = JD_CreateArc(cb(), WorldRect{1, -1, -1, 1}, 0, 360);
  KDObjectHandle arc = JD_CreateArc(cb(), WorldRect{1, -1, -1, 1}, 0, 90);
  int16_t sub = 0;
  EXPECT_EQ(kx_get_object_type_and_subtype(cb(), circle, sub), 6);
  EXPECT_EQ(sub, 2);
  kx_get_object_type_and_subtype(cb(), arc, sub);
  EXPECT_EQ(sub, 1);
  EXPECT_EQ(kx_get_object_type_and_subtype(cb(), nullptr, sub), -9876);
  EXPECT_EQ(sub, -9876);
  TXString name;
  kx_get_object_subtype_name(cb(), 6, 2, name);
  EXPECT_EQ(Utf8(name), "circle");
  EXPECT_TRUE(kx_is_wall_type(89));
  EXPECT_FALSE(kx_is_wall_type(71));
  // A group holding an arc converts to a polygon; an empty group does not.
  KDObjectHandle group = JD_CreateGroup(cb());
  EXPECT_FALSE(kx_object_is_polygon_convertible_deep(cb(), group));
  JD_AddObjectToContainer(cb(), arc, group);
  EXPECT_TRUE(kx_object_is_polygon_convertible_deep(cb(), group));
  EXPECT_FALSE(kx_object_is_polygon_convertible_deep(cb(), nullptr));
  // The type name of an object under both its names; none for no object.
  TXString first, second;
  kx_get_object_type_name_of_object(cb(), arc, first);
  kx_object_type_name(cb(), arc, second);
  EXPECT_FALSE(first.IsEmpty());
  EXPECT_TRUE(first == second);
  kx_object_type_name(cb(), nullptr, second);
  EXPECT_TRUE(second.IsEmpty());
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

TEST_F(KXBoundsTest, VariableEightHundredIndexedHandlesAndTheLayerScope) {
  Object& pio = doc().NewObject(kParametricNode);
  KDObjectHandle plugin = Document::HandleOf(pio.id);
  KDObjectHandle line = JD_CreateLine(cb(), kx_point(0, 0), kx_point(1, 1));
  EXPECT_FALSE(kx_object_variable_800(plugin));
  ASSERT_TRUE(kx_set_object_variable_bool(cb(), plugin, 800, true));
  ASSERT_TRUE(kx_set_object_variable_bool(cb(), line, 800, true));
  EXPECT_TRUE(kx_object_variable_800(plugin));
  EXPECT_FALSE(kx_object_variable_800(line));  // only plug-in objects
  EXPECT_FALSE(kx_object_variable_800(nullptr));

  kx_indexed_handle entry;
  EXPECT_EQ(entry.index, -1);
  entry.set(line, 4);
  EXPECT_EQ(entry.handle, line);
  EXPECT_EQ(entry.index, 4);
  entry.reset();
  EXPECT_EQ(entry.handle, nullptr);
  EXPECT_EQ(entry.index, -1);

  KDObjectHandle first = JD_GetActiveLayer(cb());
  KDObjectHandle second = Document::HandleOf(doc().NewLayer(u"Second").id);
  kx_layer_units_scope scope;
  EXPECT_EQ(scope.scale(), 1.0);
  scope.activate_layer(cb(), second);
  EXPECT_EQ(JD_GetActiveLayer(cb()), second);
  EXPECT_EQ(scope.previous_layer(), first);
  EXPECT_EQ(scope.scale(), 1000);
  // Millimetre documents: 25.4 units per inch / 0.0254 / 1000 = 1.
  EXPECT_NEAR(scope.units_per_mm(), 1.0, 1e-12);
  scope.activate_layer(cb(), second);  // the same layer: nothing
  EXPECT_EQ(scope.previous_layer(), first);
  scope.restore_layer(cb());
  EXPECT_EQ(JD_GetActiveLayer(cb()), first);
  scope.reset();
  EXPECT_EQ(scope.layer(), nullptr);
  EXPECT_EQ(scope.units_per_mm(), 1.0);
  scope.activate_layer(cb(), nullptr);  // no layer: nothing made active
  EXPECT_EQ(JD_GetActiveLayer(cb()), first);
  EXPECT_EQ(scope.scale(), 1.0);
}

TEST_F(KXBoundsTest, LayerTextsAndNameLookups) {
  KDObjectHandle line = JD_CreateLine(cb(), kx_point(0, 0), kx_point(1, 1));
  TXString text;
  kx_get_layer_name_of_object(cb(), line, text, true);
  EXPECT_EQ(Utf8(text), "Layer-1");
  kx_get_layer_name_of_object(cb(), nullptr, text, true);
  EXPECT_TRUE(text.IsEmpty());
  KDObjectHandle def = JD_CreateSymbolDefinition(cb(), TXString("Baluster"));
  KDObjectHandle inDef = JD_CreateLine(cb(), kx_point(0, 0), kx_point(1, 0));
  JD_AddObjectToContainer(cb(), inDef, def);
  kx_get_layer_name_of_object(cb(), inDef, text, true);
  EXPECT_EQ(Utf8(text), "Baluster");
  kx_get_layer_name_of_object(cb(), inDef, text, false);
  EXPECT_EQ(Utf8(text), "no layer");
  kx_get_layer_caption_of_object(cb(), line, text);
  EXPECT_EQ(Utf8(text), "design layer");
  kx_get_layer_related_text_2(cb(), text);
  EXPECT_EQ(Utf8(text), "active layer");
  EXPECT_EQ(kx_get_layer_by_name(cb(), TXString("")), nullptr);
  EXPECT_NE(kx_get_layer_by_name(cb(), TXString("Layer-1")), nullptr);

  EXPECT_FALSE(kx_object_name_exists(cb(), TXString("")));
  EXPECT_FALSE(kx_object_name_exists(cb(), TXString("Rail")));
  JD_SetObjectName(cb(), line, TXString("Rail"));
  EXPECT_TRUE(kx_object_name_exists(cb(), TXString("Rail")));
  EXPECT_FALSE(kx_object_name_exists(cb(), TXString("rail")));  // exact
  EXPECT_EQ(kx_find_selected_object(cb()), nullptr);
  JD_SetObjectSelected(cb(), line, true);
  EXPECT_EQ(kx_find_selected_object(cb()), line);
}

}  // namespace
}  // namespace kxtest
