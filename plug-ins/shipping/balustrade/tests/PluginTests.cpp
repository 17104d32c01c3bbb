// balustrade.so through the host: its entry and extensions, the
// regeneration of a railing from its stored settings, the path tool and the
// object's events.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "GZGeometry.h"
#include "HostRoutines.h"
#include "RailingTestHost.h"
#include "kx/kxpiotable.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/UI.h"
#include "ydfc/objects/YDObject.h"

namespace {

using ydhost::Extensions;

constexpr YDIID kToolClass = YDIID::FromString("{19F17DB6-9743-4F9D-88F9-44AFF332119F}");
constexpr YDIID kObjectClass = YDIID::FromString("{48C8E872-AE95-4AE5-9B9C-CF5959A05E2A}");

class PluginTest : public RailingTest {
 protected:
  void SetUp() override {
    RailingTest::SetUp();
    LoadPlugin();
  }
  // The members of the railing's n-th top group (0 plan, 1 model).
  KDObjectHandle Top(KDObjectHandle h, int n) {
    KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, h);
    for (int i = 0; i < n && m; ++i) m = JD_NextObject(gHostCallBack, m);
    return m;
  }
  int Members(KDObjectHandle h) {
    int n = 0;
    for (KDObjectHandle m = h ? JD_FirstMemberObject(gHostCallBack, h) : nullptr; m; m = JD_NextObject(gHostCallBack, m)) ++n;
    return n;
  }
  // The bodies of the model: the members of its part groups.
  int Bodies(KDObjectHandle h) {
    KDObjectHandle model = Top(h, 1);
    if (!model || YDFC::YDObjects::YDObject(model).GetType() != ydhost::kGroupNode) return 0;
    int n = 0;
    for (KDObjectHandle g = JD_FirstMemberObject(gHostCallBack, model); g; g = JD_NextObject(gHostCallBack, g))
      n += Members(g);
    return n;
  }
  bool Valid(KDObjectHandle h) { return host->Doc().IsValid(h); }
};

TEST_F(PluginTest, RegistersTheToolAndTheObject) {
  ASSERT_EQ(plugin->registrations.size(), 2u);
  EXPECT_EQ(plugin->registrations[0].classID, kToolClass);
  EXPECT_EQ(plugin->registrations[1].classID, kObjectClass);
  Extensions& ext = Extensions::Of(*host);
  auto* tool = ext.FindByName(IID_ExtensionKindTool, u"KXRailings");
  auto* object = ext.FindByName(IID_ExtensionKindParametric, u"balustrade");
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(object, nullptr);
  // The entry: an unknown class creates nothing; deleting a tool as the
  // object answers 12 and deletes nothing.
  IYDUnknown* out = reinterpret_cast<IYDUnknown*>(0x1);
  YDIID other = YDIID::FromString("{00000000-0000-0000-0000-000000000001}");
  EXPECT_EQ(host->Entry(plugin, -4, other, out), 0);
  EXPECT_EQ(out, reinterpret_cast<IYDUnknown*>(0x1));
  IYDUnknown* t = nullptr;
  ASSERT_EQ(host->Entry(plugin, -4, kToolClass, t), 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(host->Entry(plugin, -5, kObjectClass, t), 12);
  EXPECT_EQ(host->Entry(plugin, -5, kToolClass, t), 0);
  EXPECT_EQ(plugin->version(), 2500);
}

TEST_F(PluginTest, OffersFifteenParametersAndTwoChoices) {
  Session("parametric balustrade");
  const std::string out = Output();
  EXPECT_NE(out.find("15 parameters"), std::string::npos) << out;
  EXPECT_NE(out.find("Component type 8 default \"2D und 3D\" [2D] [2D and 3D]"), std::string::npos) << out;
  EXPECT_NE(out.find("Height Point 2 type 7 default \"0,0cm\""), std::string::npos);
  EXPECT_NE(out.find("Height Rail type 7 default \"0,0\""), std::string::npos);
  EXPECT_NE(out.find("Area type 14 default \"0\""), std::string::npos);
}

TEST_F(PluginTest, ARailingOnAPathGetsItsPostsHandrailAndInfill) {
  KDObjectHandle h = PlaceRailing({{1000, 2000}, {6000, 2000}});
  ASSERT_NE(h, nullptr);
  // First set-up: the path starts at the local origin, the matrix carries
  // the offset, the record is marked.
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h);
  WorldPt first{};
  int16_t kind = 0;
  double radius = 0;
  JD_GetPolyVertex(gHostCallBack, path, 1, &first, &kind, &radius);
  EXPECT_DOUBLE_EQ(first.x, 0);
  EXPECT_DOUBLE_EQ(first.y, 0);
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, h, &m);
  EXPECT_DOUBLE_EQ(m.mat[3][0], 1000);
  EXPECT_DOUBLE_EQ(m.mat[3][1], 2000);
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  EXPECT_TRUE(s.has(GZ_SET_UP));
  EXPECT_TRUE(gz_is_railing_object(h));
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  EXPECT_EQ(posts.count(), 6);
  // Plan: the handrail band and six post circles; model: a handrail body,
  // six posts, frame members and bars.
  KDObjectHandle plan = Top(h, 0), model = Top(h, 1);
  EXPECT_EQ(CountNodes(plan, ydhost::kArcNode), 6);
  EXPECT_EQ(CountNodes(plan, ydhost::kPolygonNode), 1);
  std::string groups;
  for (KDObjectHandle g = JD_FirstMemberObject(gHostCallBack, model); g; g = JD_NextObject(gHostCallBack, g))
    groups += std::to_string(Members(g)) + " ";
  EXPECT_GE(Bodies(h), 1 + 6 + 3) << groups;
}

TEST_F(PluginTest, RegenerationTable) {
  const struct {
    const char* name;
    void (*edit)(gelaender_zaun&);
    int circles, polygons, modelBodies;  // in the plan group; -1: not checked
  } cases[] = {
      {"plan only", [](gelaender_zaun& s) { s.m_pop_basis_anzeigeart = 1; }, 6, 1, 0},
      {"no handrail, no supports",
       [](gelaender_zaun& s) {
         s.set(GZ_HANDRAIL, false);
         s.m_pop_pfosten_groubbox = 1;
       },
       0, 1, 0},
      {"posts hidden in plan, no infill",
       [](gelaender_zaun& s) {
         s.set(GZ_HANDRAIL, false);
         s.set(GZ_POSTS_IN_PLAN, false);
         s.set(GZ_INFILL, false);
         s.m_pop_basis_anzeigeart = 1;
       },
       0, 1, 0},
      {"posts only, model", [](gelaender_zaun& s) {
         s.set(GZ_HANDRAIL, false);
         s.set(GZ_INFILL, false);
       },
       6, 0, 6},
      {"wall attachments",
       [](gelaender_zaun& s) {
         s.m_pop_pfosten_groubbox = 3;
         s.m_et_abst_wandbef_pfosten_ca = 2.5;
       },
       3, 4, 4},  // one handrail body and one swept body per bracket
  };
  for (const auto& c : cases) {
    KDObjectHandle h = PlaceRailing({{0, 0}, {5000, 0}});
    ASSERT_NE(h, nullptr);
    Regenerate(h, [&](gelaender_zaun& s) {
      c.edit(s);
      if (s.m_pop_pfosten_groubbox == 3) gz_calculate_positions(s, h, false);
    });
    KDObjectHandle plan = Top(h, 0);
    EXPECT_EQ(CountNodes(plan, ydhost::kArcNode), c.circles) << c.name;
    EXPECT_EQ(CountNodes(plan, ydhost::kPolygonNode), c.polygons) << c.name;
    std::string groups;
    for (KDObjectHandle g = JD_FirstMemberObject(gHostCallBack, Top(h, 1)); g; g = JD_NextObject(gHostCallBack, g))
      groups += std::to_string(YDFC::YDObjects::YDObject(g).GetType()) + ":" + std::to_string(Members(g)) + " ";
    if (c.modelBodies >= 0) EXPECT_EQ(Bodies(h), c.modelBodies) << c.name << " " << groups;
    gelaender_zaun back;
    back.read_from_object(h);
    YDFC::YDObjects::YDParametricObj p(h);
    EXPECT_EQ(back.has(GZ_HANDRAIL), p.GetParamBool(TXString("Top Rail"))) << c.name << " " << back.has(GZ_HANDRAIL);
  }
}

TEST_F(PluginTest, VerticalBarsKeepTheirGapsWithinTheGreatest) {
  // Posts 1,100 mm apart: a panel of 1,060 mm between their faces, side
  // members of 40 mm; with bars of 20 mm and a greatest gap of 100 mm the
  // layout length is 1060 - 160 + 20 = 920, eight steps of 115: seven bars
  // with clear gaps of 95 mm, the first beginning 80 mm into the panel.
  KDObjectHandle h = PlaceRailing({{0, 0}, {1140, 0}});
  Regenerate(h, [&](gelaender_zaun& s) {
    s.set(GZ_HANDRAIL, false);
    s.m_et_abst_pfosten_ca = 1.1;
    s.m_et_max_abst_rahmen_scheibe = 0.1;
    gz_calculate_positions(s, h, false);
  });
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  ASSERT_EQ(posts.count(), 2);
  // Model group: posts, frame, bars in their groups.
  KDObjectHandle model = Top(h, 1);
  KDObjectHandle postsGroup = JD_FirstMemberObject(gHostCallBack, model);
  KDObjectHandle frame = JD_NextObject(gHostCallBack, postsGroup);
  KDObjectHandle bars = JD_NextObject(gHostCallBack, frame);
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(Members(postsGroup), 2);
  EXPECT_EQ(Members(frame), 4);
  EXPECT_EQ(Members(bars), 7);
  // The panel starts at the first post's face (40 mm): bars from 215 to
  // 235, 350 to 370, ... 95 mm apart.
  double previousRight = 40 + 80;
  int k = 0;
  for (KDObjectHandle bar = JD_FirstMemberObject(gHostCallBack, bars); bar; bar = JD_NextObject(gHostCallBack, bar)) {
    WorldRect box{};
    gSDK->GetObjectBounds(bar, box);
    EXPECT_NEAR(box.left - previousRight, 95, 1e-6) << k;
    EXPECT_NEAR(box.right - box.left, 20, 1e-6) << k;
    previousRight = box.right;
    ++k;
  }
  EXPECT_NEAR(40 + 1060 - 80 - previousRight, 95, 1e-6);
}

TEST_F(PluginTest, AFailingRecordDrawsThePlaceholder) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {5000, 0}});
  Regenerate(h, [](gelaender_zaun& s) { s.m_et_abst_pfosten_ca = 0; });
  EXPECT_EQ(Bodies(h), 0);
  EXPECT_EQ(CountNodes(h, ydhost::kArcNode), 0);
  EXPECT_EQ(CountNodes(h, ydhost::kLineNode), 2);
  EXPECT_EQ(CountNodes(h, ydhost::kTextNode), 1);
  // The first diagonal spans the crossed box.
  KDObjectHandle frame = nullptr;
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, h); m && !frame; m = JD_NextObject(gHostCallBack, m))
    if (YDFC::YDObjects::YDObject(m).GetType() == ydhost::kLineNode) frame = m;
  ASSERT_NE(frame, nullptr);
  WorldRect box{};
  gSDK->GetObjectBounds(frame, box);
  // 50 x 6.25 mm on paper at the layer's scale.
  double scale = 0;
  JD_GetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), &scale);
  // 50 x 6.25 mm on paper at the layer's scale, centred on the origin; the
  // library's placeholder widens its box to the message where the text is
  // longer.
  EXPECT_GE(box.right - box.left, 50 * scale - 1e-9);
  EXPECT_GE(box.top - box.bottom, 6.25 * scale - 1e-9);
  EXPECT_NEAR(box.right + box.left, 0, 1e-9);
  EXPECT_NEAR(box.top + box.bottom, 0, 1e-9);
  EXPECT_NEAR(kx_paper_length_at_layer_scale(50), 50 * scale, 1e-12);
}

TEST_F(PluginTest, WithoutItsParameterRecordARailingStaysEmpty) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {5000, 0}});
  ASSERT_NE(JD_FirstMemberObject(gHostCallBack, h), nullptr);
  KDObjectHandle record = nullptr, format = nullptr;
  ASSERT_TRUE(kx_find_parametric_record(gHostCallBack, h, record, format));
  JD_DeleteObject(gHostCallBack, record, false);
  ASSERT_FALSE(kx_find_parametric_record(gHostCallBack, h, record, format));
  RecalculateAsHost(h);
  // The old members went; nothing new was drawn.
  EXPECT_EQ(JD_FirstMemberObject(gHostCallBack, h), nullptr);
}

TEST_F(PluginTest, ANewerRecordIsNeverOverwritten) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {5000, 0}});
  {
    ft12 t(h);
    ASSERT_TRUE(t.read_tag(h, kGZTag).is_ok());
    ASSERT_TRUE(t.set_sint16(0, 9));
    ASSERT_TRUE(t.set_f64(0, 123.0));
    ASSERT_TRUE(t.write_tag(h, kGZTag).is_ok());
  }
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    Extensions::Of(*host).Recalculate(h);
  }
  EXPECT_EQ(Bodies(h), 0);
  ft12 t(h);
  ASSERT_TRUE(t.read_tag(h, kGZTag).is_ok());
  int16_t v = 0;
  double first = 0;
  t.get_short(0, v);
  t.get_f64(0, first);
  EXPECT_EQ(v, 9);
  EXPECT_DOUBLE_EQ(first, 123.0);
}

TEST_F(PluginTest, RailHeightMovesThePostHeight) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {5000, 0}});
  Regenerate(h, [](gelaender_zaun& s) { s.m_et_durchmesser_rund_handlauf = 0.05; });
  YDFC::YDObjects::YDParametricObj p(h);
  p.SetParamReal(TXString("Height Rail"), 1000);
  Yardlow::Extension::ObjectState changed(44, h);
  changed.fState = 3;
  changed.fData = reinterpret_cast<void*>(intptr_t(4));
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    Extensions::Of(*host).SendParametric(h, changed);
  }
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  EXPECT_DOUBLE_EQ(s.m_et_hoehe_handlauf, 1.0);
  EXPECT_NEAR(s.m_hoehe_pfosten, 0.95, 1e-12);
  EXPECT_NEAR(p.GetParamReal(TXString("Height Posts")), 950, 1e-9);
}

TEST_F(PluginTest, ReshapingALineRailingKeepsTwoVertices) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}, {3000, 2000}, {5000, 2000}});
  Regenerate(h, [](gelaender_zaun& s) { s.set(GZ_SLOPED, true); });
  const size_t alerts = ydhost::UIModel::Of(*host).Alerts().size();
  Yardlow::Extension::ObjectState shaped(44, h);
  shaped.fState = 6;
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h);
  // One vertex removed per shape change, with the alert each time.
  for (int16_t want : {int16_t(3), int16_t(2), int16_t(2)}) {
    {
      ydhost::ModuleScope asHost(*host, nullptr);
      Extensions::Of(*host).SendParametric(h, shaped);
    }
    path = JD_GetCustomObjectPath(gHostCallBack, h);
    EXPECT_EQ(JD_GetPolyVertexCount(gHostCallBack, path), want);
    EXPECT_FALSE(JD_GetPolyClosed(gHostCallBack, path));
  }
  EXPECT_EQ(ydhost::UIModel::Of(*host).Alerts().size(), alerts + 2);
  // The second vertex went: the path keeps its first and last points.
  WorldPt last{};
  int16_t kind = 0;
  double radius = 0;
  JD_GetPolyVertex(gHostCallBack, path, 2, &last, &kind, &radius);
  EXPECT_DOUBLE_EQ(last.x, 5000);
  EXPECT_DOUBLE_EQ(last.y, 2000);
  // A state change of kind 0 makes the next recalculation do nothing.
  Yardlow::Extension::ObjectState skip(44, h);
  skip.fState = 0;
  ydhost::ModuleScope asHost(*host, nullptr);
  Extensions::Of(*host).SendParametric(h, skip);
  Extensions::Of(*host).Recalculate(h);
  EXPECT_EQ(JD_FirstMemberObject(gHostCallBack, h), nullptr);
  Extensions::Of(*host).Recalculate(h);
  EXPECT_NE(JD_FirstMemberObject(gHostCallBack, h), nullptr);
}

TEST_F(PluginTest, TheToolDrawsARailingAndRefusesACrossingPath) {
  Session("tool KXRailings");
  Session("tool-click 0 0");
  Session("tool-click 6000 0");
  Session("tool-click 6000 3000");
  Session("tool-click 8000 3000");
  Session("tool-complete as railing");
  Session("tool-end");
  KDObjectHandle h = Labelled("railing");
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(Valid(h));
  EXPECT_TRUE(gz_is_railing_object(h));
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  EXPECT_EQ(posts.count(), 12);
  EXPECT_TRUE(JD_IsObjectSelected(gHostCallBack, h));

  // The first and third segments cross: the alert, and nothing stays.
  const size_t alerts = ydhost::UIModel::Of(*host).Alerts().size();
  Session("tool KXRailings");
  Session("tool-click 0 0");
  Session("tool-click 4000 0");
  Session("tool-click 4000 4000");
  Session("tool-click 2000 -2000");
  Session("tool-complete as crossing");
  Session("tool-end");
  KDObjectHandle bad = Labelled("crossing");
  EXPECT_TRUE(!bad || !Valid(bad));
  EXPECT_EQ(ydhost::UIModel::Of(*host).Alerts().size(), alerts + 1);
}

TEST_F(PluginTest, LineModeTakesTheClickedHeights) {
  Session("tool KXRailings");
  Session("tool-mode 1 2");
  Session("tool-click 0 0 1500");
  Session("tool-click 3000 0 2100");
  Session("tool-complete as line");
  Session("tool-end");
  // Line mode makes its own two-vertex path.
  gelaender_zaun s;
  KDObjectHandle h = nullptr;
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, JD_GetActiveLayer(gHostCallBack)); m;
       m = JD_NextObject(gHostCallBack, m))
    if (gz_is_railing_object(m)) h = m;
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  EXPECT_TRUE(s.has(GZ_SLOPED));
  EXPECT_DOUBLE_EQ(s.m_et_hoehe_1, 1.5);
  EXPECT_DOUBLE_EQ(s.m_et_hoehe_2, 2.1);
}

}  // namespace

namespace {

struct PathVertex {
  WorldPt p;
  int16_t kind;
  double radius;
};
std::vector<PathVertex> PathVertices(KDObjectHandle path) {
  std::vector<PathVertex> out;
  const int16_t n = JD_GetPolyVertexCount(gHostCallBack, path);
  for (int16_t i = 1; i <= n; ++i) {
    PathVertex v{};
    JD_GetPolyVertex(gHostCallBack, path, i, &v.p, &v.kind, &v.radius);
    out.push_back(v);
  }
  return out;
}

}  // namespace

TEST_F(PluginTest, EachRegenerationGivesTheRailingAFreshCopyOfItsPath) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}, {3000, 2000}}, closed);
    ASSERT_NE(h, nullptr);
    KDObjectHandle before = JD_GetCustomObjectPath(gHostCallBack, h);
    ASSERT_NE(before, nullptr);
    // An arc vertex keeps its kind and radius in the copy.
    WorldPt corner{};
    int16_t kind = 0;
    double radius = 0;
    JD_GetPolyVertex(gHostCallBack, before, 2, &corner, &kind, &radius);
    JD_SetPolyVertex(gHostCallBack, before, 2, corner, int16_t(YDFC::Math::kVertexArc), 400, true);
    const std::vector<PathVertex> was = PathVertices(before);
    RecalculateAsHost(h);
    KDObjectHandle after = JD_GetCustomObjectPath(gHostCallBack, h);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_FALSE(Valid(before));
    EXPECT_EQ(JD_GetPolyClosed(gHostCallBack, after), closed);
    const std::vector<PathVertex> now = PathVertices(after);
    ASSERT_EQ(now.size(), was.size());
    for (size_t i = 0; i < was.size(); ++i) {
      EXPECT_DOUBLE_EQ(now[i].p.x, was[i].p.x) << i;
      EXPECT_DOUBLE_EQ(now[i].p.y, was[i].p.y) << i;
      EXPECT_EQ(now[i].kind, was[i].kind) << i;
      EXPECT_DOUBLE_EQ(now[i].radius, was[i].radius) << i;
    }
    EXPECT_EQ(now[1].kind, YDFC::Math::kVertexArc);
    // The railing is drawn again along it.
    EXPECT_GT(Bodies(h), 0);
  }
}

TEST_F(PluginTest, TheDrawingIsAskedAtTheScaleOfTheRailingsLayer) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {5000, 0}});
  ASSERT_NE(h, nullptr);
  KDObjectHandle layer = YDFC::YDObjects::YDObject(h).GetParentLayer();
  ASSERT_NE(layer, nullptr);
  for (double scale : {50.0, 20.0, 1.0}) {
    JD_SetLayerScale(gHostCallBack, layer, scale);
    const regen_context c = gz_regen_context(h);
    EXPECT_DOUBLE_EQ(c.layer_scale, scale);
    EXPECT_EQ(c.object, JD_GetParentObject(gHostCallBack, h));
    EXPECT_EQ(c.run_check, 1);
    EXPECT_FALSE(c.failed);
  }
  // Without an object there is no layer: scale 1.
  JD_SetLayerScale(gHostCallBack, layer, 50);
  EXPECT_DOUBLE_EQ(gz_regen_context(nullptr).layer_scale, 1.0);
  EXPECT_EQ(gz_regen_context(nullptr).object, nullptr);
  // A railing drawn at that scale is still drawn.
  RecalculateAsHost(h);
  EXPECT_GT(Bodies(h), 0);
}
