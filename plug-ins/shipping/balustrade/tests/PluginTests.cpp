// balustrade.so through the host: its entry and extensions, the
// regeneration of a railing from its stored settings, the path tool and the
// object's events.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "GZGeometry.h"
#include "HostRoutines.h"
#include "RailingTestHost.h"
#include "kx/kxpiotable.h"
#include "kx/kxrecords.h"
#include "ydfc/math/YDPolygon2D.h"
#include "kx/kxvalueformat.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Solids.h"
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
  // Deleting it leaves the caller's in/out object as it was.
  IYDUnknown* const created = t;
  EXPECT_EQ(host->Entry(plugin, -5, kToolClass, t), 0);
  EXPECT_EQ(t, created);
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

// The last three parameters are the path's measures, written with the
// railing's parameters: its vertex count, its perimeter as a length and its
// area as an area in the document's units.
TEST_F(PluginTest, ThePathsMeasuresAreWrittenInDocumentUnits) {
  KDObjectHandle h = PlaceRailing({{1000, 500}, {4000, 500}, {4000, 2500}, {1000, 2500}}, true);
  ASSERT_NE(h, nullptr);
  Regenerate(h, [](gelaender_zaun&) {});
  YDFC::YDObjects::YDParametricObj p(h);
  EXPECT_EQ(std::string(p.GetParamTextValue(TXString("Vertices")).GetCharPtr()), "4");
  TXString perimeter, area;
  kx_format_metres(gHostCallBack, 10.0, perimeter);
  kx_format_area(gHostCallBack, 3000.0 * 2000.0, area, true);
  ASSERT_FALSE(perimeter.IsEmpty());
  ASSERT_FALSE(area.IsEmpty());
  EXPECT_TRUE(p.GetParamTextValue(TXString("Perim")).Equal(perimeter))
      << p.GetParamTextValue(TXString("Perim")).GetCharPtr() << " " << perimeter.GetCharPtr();
  EXPECT_TRUE(p.GetParamTextValue(TXString("Area")).Equal(area))
      << p.GetParamTextValue(TXString("Area")).GetCharPtr() << " " << area.GetCharPtr();
  // A new railing's defaults carry no measures.
  railing_parameter_values values;
  values.init();
  KDObjectHandle format = JD_DefineCustomObject(gHostCallBack, TXString("balustrade"), 0);
  ASSERT_TRUE(values.write_as_defaults(gHostCallBack, format));
  YDFC::YDObjects::YDRecordFormatObj f(format, YDFC::YDObjects::kRecordKindOrdinary);
  for (const char* measure : {"Vertices", "Perim", "Area"})
    EXPECT_TRUE(f.GetFieldTextValue(TXString(measure)).IsEmpty()) << measure;
}

// The component travels as its choice's stored key: a fresh set of values
// writes "2D" with zero heights and seven true switches; a record holding
// "2D and 3D" reads as index 1, one holding no choice keeps the index.
TEST_F(PluginTest, TheComponentIsStoredAsItsChoicesKey) {
  railing_parameter_values fresh;
  fresh.init();
  db_wert_arr list;
  fresh.to_values(gHostCallBack, list, 0, nullptr);
  ASSERT_EQ(list.get_count(), 15);
  TXString text;
  list.get_text(0, text);
  EXPECT_EQ(text.GetStdString(), "2D");
  for (int16_t i : {1, 2, 3, 6}) {
    double r = 1;
    list.get_real(i, r);
    EXPECT_EQ(r, 0) << i;
  }
  for (int16_t i : {4, 5, 7, 8, 9, 10, 11}) {
    bool b = false;
    list.get_bool(i, b);
    EXPECT_TRUE(b) << i;
  }
  for (int16_t i : {12, 13, 14}) {
    list.get_text(i, text);
    EXPECT_TRUE(text.IsEmpty()) << i;
  }

  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}, {3000, 1000}, {0, 1000}});
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(fresh.write_to_object(gHostCallBack, h));
  YDFC::YDObjects::YDParametricObj p(h);
  EXPECT_EQ(std::string(p.GetParamTextValue(TXString("Component")).GetCharPtr()), "2D");
  EXPECT_EQ(std::string(p.GetParamTextValue(TXString("Vertices")).GetCharPtr()), "4");
  const struct {
    const char* stored;
    int16_t before, after;
  } cases[] = {{"2D and 3D", 0, 1}, {"2D", 1, 0}, {"3D only", 1, 1}, {"3D only", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    p.SetParamTextValue(TXString("Component"), TXString(c.stored));
    railing_parameter_values v;
    v.component = c.before;
    ASSERT_TRUE(v.read_from_object(gHostCallBack, h));
    EXPECT_EQ(v.component, c.after);
  }
  // No parametric record: nothing read, nothing written.
  KDObjectHandle line = JD_CreateLine(gHostCallBack, P(0, 0), P(1, 1));
  railing_parameter_values v;
  v.component = 1;
  EXPECT_FALSE(v.read_from_object(gHostCallBack, line));
  EXPECT_FALSE(v.write_to_object(gHostCallBack, line));
  EXPECT_EQ(v.component, 1);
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
  // Plan: the handrail band (of the host's offsets, a polyline) and six
  // post circles; model: a handrail body, six posts, frame members and bars.
  KDObjectHandle plan = Top(h, 0), model = Top(h, 1);
  EXPECT_EQ(CountNodes(plan, ydhost::kArcNode), 6);
  EXPECT_EQ(CountNodes(plan, ydhost::kPolylineNode), 1);
  std::string groups;
  for (KDObjectHandle g = JD_FirstMemberObject(gHostCallBack, model); g; g = JD_NextObject(gHostCallBack, g))
    groups += std::to_string(Members(g)) + " ";
  EXPECT_GE(Bodies(h), 1 + 6 + 3) << groups;
}

TEST_F(PluginTest, RegenerationTable) {
  const struct {
    const char* name;
    void (*edit)(gelaender_zaun&);
    int circles, polygons, modelBodies;  // in the plan group (polygons and polylines); -1: not checked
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
      {"infill without breadth, posts hidden in plan: its bare axis",
       [](gelaender_zaun& s) {
         s.set(GZ_HANDRAIL, false);
         s.set(GZ_POSTS_IN_PLAN, false);
         s.set(GZ_POST_ENDS_IN_PLAN, false);
         s.m_gb_pop_rahmentyp_rahmen_scheibe = 1;
         s.m_pop_form_rahmen_scheibe = 1;
         s.m_pop_form_staebe_rahmen_scheibe = 1;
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
    // The bare path line is a copy of the path, a polyline.
    EXPECT_EQ(CountNodes(plan, ydhost::kPolygonNode) + CountNodes(plan, ydhost::kPolylineNode), c.polygons) << c.name;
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
  // members of 40 mm (half size 20); with bars of 20 mm and a greatest gap
  // of 100 mm the layout length is 1060 - 4 x 20 + 20 = 1000, nine steps of
  // 111.1: eight bars with clear gaps of 91.1 mm, the first beginning at the
  // first side member's inner face, 40 mm into the panel, the last ending as
  // far from the second's.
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
  EXPECT_EQ(Members(bars), 8);
  // The panel starts at the first post's face (40 mm).
  const double gap = 1000.0 / 9 - 20;
  double previousRight = 40 + 40;
  int k = 0;
  for (KDObjectHandle bar = JD_FirstMemberObject(gHostCallBack, bars); bar; bar = JD_NextObject(gHostCallBack, bar)) {
    WorldRect box{};
    gSDK->GetObjectBounds(bar, box);
    EXPECT_NEAR(box.left - previousRight, gap, 1e-6) << k;
    EXPECT_NEAR(box.right - box.left, 20, 1e-6) << k;
    previousRight = box.right;
    ++k;
  }
  EXPECT_NEAR(40 + 1060 - 40 - previousRight, gap, 1e-6);
}

// A rectangular bar that runs along the panel stands on its depth: its
// thickness across, its depth up, and the depth sets the layout. Frame top
// and bottom 40 mm (half size 20) at 100 and 740 mm: member axes at 120
// and 720, 600 - 40 + 40 = 600 to divide, five steps of 120 for a greatest
// gap of 100: four bars 40 high with clear gaps of 80 mm, also to the
// members' inner faces at 140 and 700.
TEST_F(PluginTest, HorizontalRectangularBarsStandOnTheirDepth) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {1140, 0}});
  Regenerate(h, [&](gelaender_zaun& s) {
    s.set(GZ_HANDRAIL, false);
    s.set(GZ_BARS_VERTICAL, false);
    s.set(GZ_BARS_HORIZONTAL, true);
    s.set(GZ_FRAME_SIDES, false);
    s.m_pop_form_staebe_rahmen_scheibe = 4;
    s.m_et_stabdicke_rahmen_scheibe = 0.02;
    s.m_et_stabtiefe_rahmen_scheibe = 0.04;
    s.m_et_max_abst_rahmen_scheibe = 0.1;
    s.m_et_abst_pfosten_ca = 1.1;
    gz_calculate_positions(s, h, false);
  });
  KDObjectHandle model = Top(h, 1);
  KDObjectHandle postsGroup = JD_FirstMemberObject(gHostCallBack, model);
  KDObjectHandle frame = JD_NextObject(gHostCallBack, postsGroup);
  KDObjectHandle bars = JD_NextObject(gHostCallBack, frame);
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(Members(bars), 4);
  double previousTop = 140;
  int k = 0;
  for (KDObjectHandle bar = JD_FirstMemberObject(gHostCallBack, bars); bar; bar = JD_NextObject(gHostCallBack, bar)) {
    WorldCube c{};
    JD_GetObjectCube(gHostCallBack, bar, &c);
    SCOPED_TRACE(k);
    EXPECT_NEAR(c.minZ - previousTop, 80, 1e-6);
    EXPECT_NEAR(c.maxZ - c.minZ, 40, 1e-6);
    EXPECT_NEAR(c.maxY - c.minY, 20, 1e-6);
    previousTop = c.maxZ;
    ++k;
  }
  EXPECT_NEAR(700 - previousTop, 80, 1e-6);
}

// A post record at a point with its two face points.
position_pfosten Post(WorldPt at, WorldPt before, WorldPt after, double shift = 0) {
  position_pfosten p;
  p.reset();
  p.m_position_pkt = at;
  p.m_pkt_vorher = before;
  p.m_pkt_nachher = after;
  p.m_versatz_position = shift;
  return p;
}

struct Box3 {
  double x0, x1, y0, y1, z0, z1;
};

// The bodies of the frame group (panes, frame members), each by its 3D
// bounds, in document coordinates, sorted by their least x, then y.
std::vector<Box3> FrameBoxes(KDObjectHandle h, bool handrail = false) {
  KDObjectHandle model = JD_FirstMemberObject(gHostCallBack, h);
  model = model ? JD_NextObject(gHostCallBack, model) : nullptr;
  std::vector<Box3> out;
  if (!model) return out;
  // Without a handrail the model holds the posts, the frame group and the
  // infill group; a handrail group comes first.
  KDObjectHandle posts = JD_FirstMemberObject(gHostCallBack, model);
  if (handrail && posts) posts = JD_NextObject(gHostCallBack, posts);
  KDObjectHandle frame = posts ? JD_NextObject(gHostCallBack, posts) : nullptr;
  for (KDObjectHandle m = frame ? JD_FirstMemberObject(gHostCallBack, frame) : nullptr; m;
       m = JD_NextObject(gHostCallBack, m)) {
    WorldCube c{};
    JD_GetObjectCube(gHostCallBack, m, &c);
    out.push_back({c.minX, c.maxX, c.minY, c.maxY, c.minZ, c.maxZ});
  }
  std::sort(out.begin(), out.end(), [](const Box3& a, const Box3& b) {
    return std::fabs(a.x0 - b.x0) > 1e-6 ? a.x0 < b.x0 : a.y0 < b.y0;
  });
  return out;
}

std::string Show(const std::vector<Box3>& boxes) {
  std::string s;
  char line[200];
  for (const Box3& b : boxes) {
    std::snprintf(line, sizeof line, "x %.3f..%.3f y %.3f..%.3f z %.3f..%.3f\n", b.x0, b.x1, b.y0, b.y1, b.z0, b.z1);
    s += line;
  }
  return s;
}

void ExpectBoxes(const std::vector<Box3>& got, std::vector<Box3> want, const char* name) {
  std::sort(want.begin(), want.end(), [](const Box3& a, const Box3& b) {
    return std::fabs(a.x0 - b.x0) > 1e-6 ? a.x0 < b.x0 : a.y0 < b.y0;
  });
  ASSERT_EQ(got.size(), want.size()) << name << "\n" << Show(got);
  for (size_t i = 0; i < got.size(); ++i) {
    const Box3 &g = got[i], &w = want[i];
    const double d = std::max({std::fabs(g.x0 - w.x0), std::fabs(g.x1 - w.x1), std::fabs(g.y0 - w.y0),
                               std::fabs(g.y1 - w.y1), std::fabs(g.z0 - w.z0), std::fabs(g.z1 - w.z1)});
    EXPECT_LT(d, 1e-3) << name << " pane " << i << "\n" << Show(got);
  }
}

class InfillTest : public PluginTest {
 protected:
  // What is changed on a new railing's path before it is drawn.
  std::function<void(KDObjectHandle)> shape;
  // A railing with panes 20 mm thick, posts 40 mm square, from 100 mm above
  // the floor to 50 mm below the 1,000 mm post top, no handrail.
  KDObjectHandle Railing(const std::vector<std::pair<double, double>>& pts, bool closed,
                         const std::vector<position_pfosten>& list, void (*edit)(gelaender_zaun&) = nullptr) {
    KDObjectHandle h = PlaceRailing(pts, closed);
    if (shape) shape(JD_GetCustomObjectPath(gHostCallBack, h));
    tag_positionen_class posts;
    for (const auto& p : list) posts.append(p);
    EXPECT_TRUE(posts.write_to_object(h).is_ok());
    Regenerate(h, [&](gelaender_zaun& s) {
      s.set(GZ_HANDRAIL, false);
      s.set(GZ_INFILL, true);
      s.set(GZ_INFILL_ENDS_AT_POSTS, false);
      s.set(GZ_POST_AT_START, false);
      s.set(GZ_POST_AT_END, false);
      s.set(GZ_NO_INFILL_ACROSS_CORNERS, false);
      s.set(GZ_POSTS_AT_CORNERS, false);
      s.set(GZ_SLOPED, false);
      s.m_pop_basis_anzeigeart = 2;
      s.m_pop_prof_pfosten = 2;
      s.m_et_breite_rechteck_pfosten = 0.04;
      s.m_et_hoehe_rechteck_pfosten = 0.04;
      s.m_gb_pop_rahmentyp_rahmen_scheibe = 2;
      s.m_et_breite_rahmen_scheibe = 0.02;
      s.m_hoehe_pfosten = 1.0;
      s.m_et_abst_boden_rahmen_scheibe = 0.1;
      s.m_et_abst_handlauf_rahmen_scheibe = 0.05;
      s.m_et_winkel_anfang_anfang_ende = 0;
      s.m_et_winkel_ende_anfang_ende = 0;
      if (edit) edit(s);
    });
    return h;
  }
};

// A pane along x from x0 to x1 on the line y, or along y on the line x.
Box3 AlongX(double x0, double x1, double y) { return {x0, x1, y - 10, y + 10, 100, 950}; }
Box3 AlongY(double y0, double y1, double x) { return {x - 10, x + 10, y0, y1, 100, 950}; }

TEST_F(InfillTest, AClosedSquareGetsAPaneInEveryBayWhereItsEdgeRuns) {
  // Twelve posts: one at each corner and two more on each edge, listed round
  // the path; the face points of a corner post lie on its two edges.
  std::vector<position_pfosten> list;
  const WorldPt c[4] = {P(0, 0), P(3000, 0), P(3000, 3000), P(0, 3000)};
  for (int e = 0; e < 4; ++e) {
    const WorldPt a = c[e], b = c[(e + 1) % 4], before = c[(e + 3) % 4];
    auto at = [&](const WorldPt& from, const WorldPt& to, double d) {
      const double l = std::hypot(to.x - from.x, to.y - from.y);
      return P(from.x + (to.x - from.x) * d / l, from.y + (to.y - from.y) * d / l);
    };
    list.push_back(Post(a, at(a, before, 20), at(a, b, 20)));
    for (double d : {1000.0, 2000.0}) list.push_back(Post(at(a, b, d), at(a, b, d - 20), at(a, b, d + 20)));
  }
  KDObjectHandle h = Railing({{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}}, true, list);
  // Twelve panes, the last closing the square between the last post and the
  // first; each centred on its edge.
  ExpectBoxes(FrameBoxes(h),
              {AlongX(20, 980, 0), AlongX(1020, 1980, 0), AlongX(2020, 2980, 0), AlongY(20, 980, 3000),
               AlongY(1020, 1980, 3000), AlongY(2020, 2980, 3000), AlongX(2020, 2980, 3000),
               AlongX(1020, 1980, 3000), AlongX(20, 980, 3000), AlongY(2020, 2980, 0), AlongY(1020, 1980, 0),
               AlongY(20, 980, 0)},
              "corner posts");
}

TEST_F(InfillTest, BaysThatTurnACornerAreMitredOrLeftEmpty) {
  // One post in the middle of each edge: every bay turns a corner, the last
  // one the path's start.
  const std::vector<position_pfosten> list = {Post(P(1500, 0), P(1480, 0), P(1520, 0)),
                                              Post(P(3000, 1500), P(3000, 1480), P(3000, 1520)),
                                              Post(P(1500, 3000), P(1520, 3000), P(1480, 3000)),
                                              Post(P(0, 1500), P(0, 1520), P(0, 1480))};
  KDObjectHandle h = Railing({{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}}, true, list);
  ExpectBoxes(FrameBoxes(h),
              {{-10, 1480, -10, 1480, 100, 950},
               {1520, 3010, -10, 1480, 100, 950},
               {1520, 3010, 1520, 3010, 100, 950},
               {-10, 1480, 1520, 3010, 100, 950}},
              "mitred");
  KDObjectHandle none = Railing({{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}}, true, list,
                                [](gelaender_zaun& s) { s.set(GZ_NO_INFILL_ACROSS_CORNERS, true); });
  ExpectBoxes(FrameBoxes(none), {}, "no infill across corners");
  // Posts at the corners keep such bays.
  KDObjectHandle kept = Railing({{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}}, true, list, [](gelaender_zaun& s) {
    s.set(GZ_NO_INFILL_ACROSS_CORNERS, true);
    s.set(GZ_POSTS_AT_CORNERS, true);
  });
  EXPECT_EQ(FrameBoxes(kept).size(), 4u);
}

TEST_F(InfillTest, AnOpenLPathGetsItsFreeEndBaysWithPostsTakenInPathOrder) {
  // Listed out of order; the post at 1,500 is shifted and its stored face
  // points are stale.
  const std::vector<position_pfosten> list = {
      Post(P(500, 0), P(480, 0), P(520, 0)), Post(P(3000, 1000), P(3000, 980), P(3000, 1020)),
      Post(P(1500, 0), P(1200, 0), P(1300, 0), 0.1), Post(P(3000, 0), P(2980, 0), P(3000, 20))};
  KDObjectHandle h = Railing({{0, 0}, {3000, 0}, {3000, 2000}}, false, list);
  ExpectBoxes(FrameBoxes(h),
              {AlongX(0, 480, 0), AlongX(520, 1480, 0), AlongX(1520, 2980, 0), AlongY(20, 980, 3000),
               AlongY(1020, 2000, 3000)},
              "free ends");
  // Without the free-end bays when the infill ends at the posts.
  KDObjectHandle atPosts = Railing({{0, 0}, {3000, 0}, {3000, 2000}}, false, list,
                                   [](gelaender_zaun& s) { s.set(GZ_INFILL_ENDS_AT_POSTS, true); });
  ExpectBoxes(FrameBoxes(atPosts), {AlongX(520, 1480, 0), AlongX(1520, 2980, 0), AlongY(20, 980, 3000)},
              "ends at posts");
  // An angled start: the first pane is lengthened past the path's start and
  // cut there at 30 degrees, so its faces end 10 tan 30 to either side of it.
  KDObjectHandle angled = Railing({{0, 0}, {3000, 0}, {3000, 2000}}, false, list,
                                  [](gelaender_zaun& s) { s.m_et_winkel_anfang_anfang_ende = 30; });
  const std::vector<Box3> boxes = FrameBoxes(angled);
  ASSERT_EQ(boxes.size(), 5u) << Show(boxes);
  EXPECT_NEAR(boxes[0].x0, -10 * std::tan(30 * M_PI / 180), 1e-3) << Show(boxes);
  EXPECT_NEAR(boxes[0].x1, 480, 1e-3);
  EXPECT_NEAR(boxes.back().y1, 2000, 1e-3) << "the square end stays";
  // Under a handrail that stops at the posts the infill's angled start is
  // still cut at the path's own start, along its first segment.
  KDObjectHandle underRail = Railing({{0, 0}, {3000, 0}, {3000, 2000}}, false, list, [](gelaender_zaun& s) {
    s.m_et_winkel_anfang_anfang_ende = 30;
    s.set(GZ_HANDRAIL, true);
    s.set(GZ_HANDRAIL_ENDS_AT_POSTS, true);
  });
  const std::vector<Box3> railed = FrameBoxes(underRail, true);
  ASSERT_EQ(railed.size(), 5u) << Show(railed);
  EXPECT_NEAR(railed[0].x0, -10 * std::tan(30 * M_PI / 180), 1e-3) << Show(railed);
  EXPECT_NEAR(railed[0].x1, 480, 1e-3);
  EXPECT_NEAR(railed[0].y0, -10, 1e-3) << Show(railed);
  EXPECT_NEAR(railed[0].y1, 10, 1e-3);
}

TEST_F(InfillTest, SlopedPanesFollowTheSlopeWithUprightEnds) {
  // Heights 0 and 500 mm at the two vertices of a 2,000 mm run: the pane
  // between the posts' faces at 520 and 1,480 rises 240 mm.
  const std::vector<position_pfosten> list = {Post(P(500, 0), P(480, 0), P(520, 0)),
                                              Post(P(1500, 0), P(1480, 0), P(1520, 0))};
  KDObjectHandle h = Railing({{0, 0}, {2000, 0}}, false, list, [](gelaender_zaun& s) {
    s.set(GZ_SLOPED, true);
    s.set(GZ_INFILL_ENDS_AT_POSTS, true);
    s.m_et_hoehe_1 = 0;
    s.m_et_hoehe_2 = 0.5;
  });
  const std::vector<Box3> faces = FrameBoxes(h);
  ASSERT_EQ(faces.size(), 6u) << Show(faces);
  double x0 = 1e9, x1 = -1e9, z0 = 1e9, z1 = -1e9;
  int upright = 0;
  for (const Box3& f : faces) {
    x0 = std::min(x0, f.x0), x1 = std::max(x1, f.x1), z0 = std::min(z0, f.z0), z1 = std::max(z1, f.z1);
    EXPECT_GE(f.y0, -10 - 1e-6);
    EXPECT_LE(f.y1, 10 + 1e-6);
    if (f.x1 - f.x0 < 1e-9) {
      ++upright;
      // An end face stands at one x from its foot to its head.
      const double z = f.x0 < 1000 ? 130 : 370;
      EXPECT_NEAR(f.z0, 100 + z, 1e-6);
      EXPECT_NEAR(f.z1, 950 + z, 1e-6);
    }
  }
  EXPECT_EQ(upright, 2) << Show(faces);
  EXPECT_NEAR(x0, 520, 1e-6);
  EXPECT_NEAR(x1, 1480, 1e-6);
  EXPECT_NEAR(z0, 230, 1e-6);
  EXPECT_NEAR(z1, 1320, 1e-6);
}

// The bays are cut at the records' own face points: where they lie off the
// path the cut yields no piece between the posts, and those bays stay empty.
TEST_F(InfillTest, FacePointsOffThePathLeaveTheirBaysEmpty) {
  const WorldPt off = P(9000, 9000);
  const std::vector<position_pfosten> list = {Post(P(500, 0), off, off), Post(P(1500, 0), off, off),
                                              Post(P(2500, 0), off, off)};
  KDObjectHandle h = Railing({{0, 0}, {3000, 0}}, false, list,
                             [](gelaender_zaun& s) { s.set(GZ_INFILL_ENDS_AT_POSTS, true); });
  ExpectBoxes(FrameBoxes(h), {}, "faces off the path");
}

// A railing whose post list is empty draws its handrail band along the
// whole path, even where the handrail is to end at the outer posts.
TEST_F(InfillTest, WithoutPostsTheHandrailBandRunsTheWholePath) {
  KDObjectHandle h = Railing({{0, 0}, {3000, 0}}, false, {}, [](gelaender_zaun& s) {
    s.set(GZ_HANDRAIL, true);
    s.set(GZ_HANDRAIL_ENDS_AT_POSTS, true);
  });
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  ASSERT_EQ(posts.count(), 0);
  WorldRect box{};
  ASSERT_TRUE(JD_GetObjectBounds(gHostCallBack, JD_FirstMemberObject(gHostCallBack, h), &box));
  EXPECT_NEAR(box.left, 0, 1e-6);
  EXPECT_NEAR(box.right, 3000, 1e-6);
}

TEST_F(InfillTest, FrameMembersStandOnTheirOwnEdge) {
  // A rectangular top tube 40 mm wide and 30 mm high in each bay of an L
  // path: along the second edge it runs on x = 3,000, not turned about the
  // origin, its axis its half height under the line 950 mm up.
  const std::vector<position_pfosten> list = {Post(P(3000, 0), P(2980, 0), P(3000, 20)),
                                              Post(P(3000, 1000), P(3000, 980), P(3000, 1020))};
  KDObjectHandle h = Railing({{0, 0}, {3000, 0}, {3000, 1000}}, false, list, [](gelaender_zaun& s) {
    s.m_gb_pop_rahmentyp_rahmen_scheibe = 1;
    s.set(GZ_INFILL_ENDS_AT_POSTS, true);
    s.set(GZ_FRAME_TOP, true);
    s.set(GZ_FRAME_BOTTOM, false);
    s.set(GZ_FRAME_SIDES, false);
    s.set(GZ_BARS_HORIZONTAL, false);
    s.set(GZ_BARS_VERTICAL, false);
    s.m_et_breite_rahmen_scheibe = 0.04;
    s.m_et_hoehe_rahmen_scheibe = 0.03;
  });
  ExpectBoxes(FrameBoxes(h), {{2980, 3020, 20, 980, 920, 950}}, "top member");
}

TEST_F(InfillTest, EachFrameMemberStandsOnItsEdgeOfTheBay) {
  // Rectangular tubes 40 mm wide and 30 mm high (half size 15) in the bay
  // along x = 3,000 (y 20 to 980, z 100 to 950): the top and bottom ones
  // along the whole bay, their axes 15 mm inside the bay's height; the sides
  // stand 15 mm inside the bay's ends, turned with the bay (their width
  // along it), from the bottom member's axis to the top one's, all centred
  // on the path.
  struct Case {
    bool top, bottom, sides;
    std::vector<Box3> boxes;
  };
  const Case cases[] = {
      {false, true, false, {{2980, 3020, 20, 980, 100, 130}}},
      {false, false, true, {{2985, 3015, 15, 55, 100, 950}, {2985, 3015, 945, 985, 100, 950}}},
      {true, true, true,
       {{2980, 3020, 20, 980, 920, 950}, {2980, 3020, 20, 980, 100, 130}, {2985, 3015, 15, 55, 115, 935},
        {2985, 3015, 945, 985, 115, 935}}},
  };
  const std::vector<position_pfosten> list = {Post(P(3000, 0), P(2980, 0), P(3000, 20)),
                                              Post(P(3000, 1000), P(3000, 980), P(3000, 1020))};
  for (const Case& c : cases) {
    static const Case* now = nullptr;
    now = &c;
    KDObjectHandle h = Railing({{0, 0}, {3000, 0}, {3000, 1000}}, false, list, [](gelaender_zaun& s) {
      s.m_gb_pop_rahmentyp_rahmen_scheibe = 1;
      s.set(GZ_INFILL_ENDS_AT_POSTS, true);
      s.set(GZ_FRAME_TOP, now->top);
      s.set(GZ_FRAME_BOTTOM, now->bottom);
      s.set(GZ_FRAME_SIDES, now->sides);
      s.set(GZ_BARS_HORIZONTAL, false);
      s.set(GZ_BARS_VERTICAL, false);
      s.m_et_breite_rahmen_scheibe = 0.04;
      s.m_et_hoehe_rahmen_scheibe = 0.03;
    });
    ExpectBoxes(FrameBoxes(h), c.boxes, c.top ? "all three" : c.bottom ? "bottom" : "sides");
  }
}

// The closed square's runs against the axes: along -x on y = 3,000 and
// along -y on x = 0, each bay between two posts with faces 20 mm from
// them; the bays that would turn a corner stay empty. Rectangular tubes
// 40 mm wide and 30 mm high, all centred on the path, the sides turned
// with their run.
TEST_F(InfillTest, FrameMembersStandOnTheirEdgeOfBaysRunningAgainstTheAxes) {
  const std::vector<position_pfosten> list = {
      Post(P(2000, 3000), P(2020, 3000), P(1980, 3000)), Post(P(1000, 3000), P(1020, 3000), P(980, 3000)),
      Post(P(0, 2000), P(0, 2020), P(0, 1980)), Post(P(0, 1000), P(0, 1020), P(0, 980))};
  KDObjectHandle h = Railing({{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}}, true, list, [](gelaender_zaun& s) {
    s.m_gb_pop_rahmentyp_rahmen_scheibe = 1;
    s.set(GZ_INFILL_ENDS_AT_POSTS, true);
    s.set(GZ_NO_INFILL_ACROSS_CORNERS, true);
    s.set(GZ_FRAME_TOP, true);
    s.set(GZ_FRAME_BOTTOM, true);
    s.set(GZ_FRAME_SIDES, true);
    s.set(GZ_BARS_HORIZONTAL, false);
    s.set(GZ_BARS_VERTICAL, false);
    s.m_et_breite_rahmen_scheibe = 0.04;
    s.m_et_hoehe_rahmen_scheibe = 0.03;
  });
  ExpectBoxes(FrameBoxes(h),
              {// -x: x 1,980 down to 1,020 on y = 3,000.
               {1020, 1980, 2980, 3020, 920, 950}, {1020, 1980, 2980, 3020, 100, 130},
               {1945, 1985, 2985, 3015, 115, 935}, {1015, 1055, 2985, 3015, 115, 935},
               // -y: y 1,980 down to 1,020 on x = 0.
               {-20, 20, 1020, 1980, 920, 950}, {-20, 20, 1020, 1980, 100, 130},
               {-15, 15, 1945, 1985, 115, 935}, {-15, 15, 1015, 1055, 115, 935}},
              "-x and -y runs");
}

// A sloped bay: heights 0 and 500 mm at the ends of a 2,000 mm run, posts
// at 500 and 1,500 with faces 20 mm off. The rectangular tubes (30 mm high)
// are swept along the slope from a level stub at the bay's start, where
// the path stands 130 mm high: the top tube reaches down to 950 - 30 + 130
// and the bottom one to 100 + 130 there, and both rise by a quarter of
// their run to the bay's end at 1,480, where the path stands 370 mm high.
TEST_F(InfillTest, FrameMembersOfASlopedBayFollowTheSlope) {
  const std::vector<position_pfosten> list = {Post(P(500, 0), P(480, 0), P(520, 0)),
                                              Post(P(1500, 0), P(1480, 0), P(1520, 0))};
  KDObjectHandle h = Railing({{0, 0}, {2000, 0}}, false, list, [](gelaender_zaun& s) {
    s.m_gb_pop_rahmentyp_rahmen_scheibe = 1;
    s.set(GZ_SLOPED, true);
    s.set(GZ_INFILL_ENDS_AT_POSTS, true);
    s.set(GZ_FRAME_TOP, true);
    s.set(GZ_FRAME_BOTTOM, true);
    s.set(GZ_FRAME_SIDES, false);
    s.set(GZ_BARS_HORIZONTAL, false);
    s.set(GZ_BARS_VERTICAL, false);
    s.m_et_breite_rahmen_scheibe = 0.04;
    s.m_et_hoehe_rahmen_scheibe = 0.03;
    s.m_et_hoehe_1 = 0;
    s.m_et_hoehe_2 = 0.5;
  });
  const std::vector<Box3> tubes = FrameBoxes(h);
  ASSERT_EQ(tubes.size(), 2u) << Show(tubes);
  for (const Box3& t : tubes) {
    const bool top = t.z1 > 700;
    SCOPED_TRACE(top ? "top" : "bottom");
    EXPECT_NEAR(t.z0, (top ? 920 : 100) + 130, 1e-6) << Show(tubes);
    // The end is square to the slope: its upper edge reaches 15 mm times the
    // slope's sine beyond the axis' height there.
    const double rise = 0.25, c = 1 / std::sqrt(1 + rise * rise);
    EXPECT_NEAR(t.z1, (top ? 935 : 115) + 370 + 15 * c, 0.5) << Show(tubes);
    EXPECT_NEAR(t.y0, -20, 1e-6);
    EXPECT_NEAR(t.y1, 20, 1e-6);
    EXPECT_LT(std::fabs(t.x0 - 520), 2.0);
    EXPECT_LT(std::fabs(t.x1 - 1480), 4.0);
  }
}

// The vertical bars of a sloped bay (heights 0 and 500 mm over 2,000 mm)
// stand upright, each foot at 100 mm over the path and each head 950 mm
// over it where the bar stands, within the bay between the side members.
TEST_F(InfillTest, BarsOfASlopedBayStandUprightOnTheSlope) {
  const std::vector<position_pfosten> list = {Post(P(500, 0), P(480, 0), P(520, 0)),
                                              Post(P(1500, 0), P(1480, 0), P(1520, 0))};
  KDObjectHandle h = Railing({{0, 0}, {2000, 0}}, false, list, [](gelaender_zaun& s) {
    s.m_gb_pop_rahmentyp_rahmen_scheibe = 1;
    s.set(GZ_SLOPED, true);
    s.set(GZ_INFILL_ENDS_AT_POSTS, true);
    s.set(GZ_FRAME_TOP, false);
    s.set(GZ_FRAME_BOTTOM, false);
    s.set(GZ_FRAME_SIDES, true);
    s.set(GZ_BARS_HORIZONTAL, false);
    s.set(GZ_BARS_VERTICAL, true);
    s.m_et_breite_rahmen_scheibe = 0.04;
    s.m_et_hoehe_rahmen_scheibe = 0.03;
    s.m_et_max_abst_rahmen_scheibe = 0.1;
    s.m_et_hoehe_1 = 0;
    s.m_et_hoehe_2 = 0.5;
  });
  KDObjectHandle model = JD_NextObject(gHostCallBack, JD_FirstMemberObject(gHostCallBack, h));
  ASSERT_NE(model, nullptr);
  KDObjectHandle frame = JD_NextObject(gHostCallBack, JD_FirstMemberObject(gHostCallBack, model));
  KDObjectHandle bars = frame ? JD_NextObject(gHostCallBack, frame) : nullptr;
  ASSERT_NE(bars, nullptr);
  // Rectangular bars 20 mm thick, each an upright body standing on the
  // slope where its axis stands; the side tubes (half size 15) keep them
  // 30 mm inside the bay's ends.
  int count = 0;
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, bars); m; m = JD_NextObject(gHostCallBack, m)) {
    WorldCube c{};
    JD_GetObjectCube(gHostCallBack, m, &c);
    ++count;
    const double x = (c.minX + c.maxX) / 2;
    EXPECT_NEAR(c.maxX - c.minX, 20, 1e-6) << x;
    EXPECT_GE(c.minX, 550 - 1e-6);
    EXPECT_LE(c.maxX, 1450 + 1e-6);
    EXPECT_NEAR(c.minZ, 100 + 0.25 * x, 1e-6) << x;
    EXPECT_NEAR(c.maxZ, 950 + 0.25 * x, 1e-6) << x;
  }
  EXPECT_GT(count, 0);
}

// The members of the n-th part group of a railing's model without a
// handrail (0 posts, 1 frame, 2 bars).
std::vector<KDObjectHandle> PartMembers(KDObjectHandle h, int n) {
  KDObjectHandle model = JD_NextObject(gHostCallBack, JD_FirstMemberObject(gHostCallBack, h));
  KDObjectHandle part = model ? JD_FirstMemberObject(gHostCallBack, model) : nullptr;
  for (int i = 0; i < n && part; ++i) part = JD_NextObject(gHostCallBack, part);
  std::vector<KDObjectHandle> out;
  for (KDObjectHandle m = part ? JD_FirstMemberObject(gHostCallBack, part) : nullptr; m; m = JD_NextObject(gHostCallBack, m))
    out.push_back(m);
  return out;
}

std::vector<WorldPt3> Vertices3D(KDObjectHandle h) {
  std::vector<WorldPt3> out;
  const int16_t n = JD_GetPolyVertexCount(gHostCallBack, h);
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt3 p{};
    JD_Get3DPolyVertex(gHostCallBack, h, i, &p);
    out.push_back(p);
  }
  return out;
}

// A bay along an arc follows the curve, not the arc vertex's corner, and is
// no corner bay: bare top lines (form 1) at 950 mm from the first post's
// face on the straight start to the second's on the straight end, every
// point on the path as drawn.
TEST_F(InfillTest, ABayAlongAnArcFollowsTheCurve) {
  const std::vector<position_pfosten> list = {Post(P(500, 0), P(480, 0), P(520, 0)),
                                              Post(P(2000, 1500), P(2000, 1480), P(2000, 1520))};
  // A fillet of 500 mm at the corner: the curve runs from (1,500, 0) to
  // (2,000, 500) about (1,500, 500).
  shape = [](KDObjectHandle path) { JD_SetPolyVertex(gHostCallBack, path, 2, P(2000, 0), 3, 500, true); };
  KDObjectHandle h = Railing({{0, 0}, {2000, 0}, {2000, 2000}}, false, list, [](gelaender_zaun& s) {
    s.m_gb_pop_rahmentyp_rahmen_scheibe = 1;
    s.m_pop_form_rahmen_scheibe = 1;
    s.set(GZ_INFILL_ENDS_AT_POSTS, true);
    s.set(GZ_NO_INFILL_ACROSS_CORNERS, true);
    s.set(GZ_FRAME_TOP, true);
    s.set(GZ_FRAME_BOTTOM, false);
    s.set(GZ_FRAME_SIDES, false);
    s.set(GZ_BARS_HORIZONTAL, false);
    s.set(GZ_BARS_VERTICAL, false);
  });
  const std::vector<KDObjectHandle> frame = PartMembers(h, 1);
  ASSERT_EQ(frame.size(), 1u);
  const std::vector<WorldPt3> line = Vertices3D(frame[0]);
  ASSERT_GT(line.size(), 4u);
  EXPECT_NEAR(line.front().x, 520, 1e-6);
  EXPECT_NEAR(line.front().y, 0, 1e-6);
  EXPECT_NEAR(line.back().x, 2000, 1e-6);
  EXPECT_NEAR(line.back().y, 1480, 1e-6);
  int onCurve = 0;
  for (const WorldPt3& q : line) {
    EXPECT_NEAR(q.z, 950, 1e-6);
    const double r = std::hypot(q.x - 1500, q.y - 500);
    const bool straight = (std::fabs(q.y) < 1e-6 && q.x <= 1500 + 1e-6) || (std::fabs(q.x - 2000) < 1e-6 && q.y >= 500 - 1e-6);
    EXPECT_TRUE(straight || std::fabs(r - 500) < 1e-3) << q.x << " " << q.y;
    onCurve += !straight;
    EXPECT_GT(std::hypot(q.x - 2000, q.y), 100) << "not through the corner vertex";
  }
  EXPECT_GT(onCurve, 2);
}

// A pane along an arc is made from the host's offsets of its segment
// path: its two faces run on the arc's concentric circles 10 mm either side
// (20 mm panes), not on chords of it.
TEST_F(InfillTest, APaneAlongAnArcKeepsTheCurve) {
  const std::vector<position_pfosten> list = {Post(P(500, 0), P(480, 0), P(520, 0)),
                                              Post(P(2000, 1500), P(2000, 1480), P(2000, 1520))};
  shape = [](KDObjectHandle path) { JD_SetPolyVertex(gHostCallBack, path, 2, P(2000, 0), 3, 500, true); };
  KDObjectHandle h = Railing({{0, 0}, {2000, 0}, {2000, 2000}}, false, list,
                             [](gelaender_zaun& s) { s.set(GZ_INFILL_ENDS_AT_POSTS, true); });
  const std::vector<KDObjectHandle> panes = PartMembers(h, 1);
  ASSERT_EQ(panes.size(), 1u);
  std::vector<WorldPt3> v;
  std::vector<uint32_t> t;
  ASSERT_TRUE(ydhost::SolidSurface(host->Doc(), ydhost::Document::IdOf(panes[0]), v, t));
  int onCurve = 0;
  for (const WorldPt3& q : v) {
    const bool straight = (std::fabs(std::fabs(q.y) - 10) < 1e-6 && q.x <= 1500 + 1e-6) ||
                          (std::fabs(std::fabs(q.x - 2000) - 10) < 1e-6 && q.y >= 500 - 1e-6);
    if (straight) continue;
    const double r = std::hypot(q.x - 1500, q.y - 500);
    EXPECT_LT(std::min(std::fabs(r - 490), std::fabs(r - 510)), 1e-3) << q.x << " " << q.y;
    ++onCurve;
  }
  EXPECT_GT(onCurve, 4);
}

// Frame members by form: bare lines uncut and not lengthened; tubes their
// half size inside the panel's height and ends; at an angled free start
// the first panel's top is lengthened past the path's start and cut there,
// and has no side member.
TEST_F(InfillTest, FrameMemberFormsAndAnAngledFreeStart) {
  struct Case {
    const char* name;
    int16_t form;
    double startAngle;
    bool top, bottom, sides;
    size_t members;  // in the three panels 0-980, 1020-1980, 2020-3000
  };
  const Case cases[] = {
      {"lines", 1, 0, true, true, true, 12},
      {"lines at an angled start", 1, 30, true, true, true, 11},
      {"tube on top", 3, 0, true, false, false, 3},
      {"tubes at an angled start", 3, 30, true, false, true, 8},
  };
  const std::vector<position_pfosten> list = {Post(P(1000, 0), P(980, 0), P(1020, 0)),
                                              Post(P(2000, 0), P(1980, 0), P(2020, 0))};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    static const Case* now = nullptr;
    now = &c;
    KDObjectHandle h = Railing({{0, 0}, {3000, 0}}, false, list, [](gelaender_zaun& s) {
      s.m_gb_pop_rahmentyp_rahmen_scheibe = 1;
      s.m_pop_form_rahmen_scheibe = now->form;
      s.m_et_winkel_anfang_anfang_ende = now->startAngle;
      s.set(GZ_FRAME_TOP, now->top);
      s.set(GZ_FRAME_BOTTOM, now->bottom);
      s.set(GZ_FRAME_SIDES, now->sides);
      s.set(GZ_BARS_HORIZONTAL, false);
      s.set(GZ_BARS_VERTICAL, false);
      s.m_et_breite_rahmen_scheibe = 0.04;
    });
    const std::vector<Box3> boxes = FrameBoxes(h);
    ASSERT_EQ(boxes.size(), c.members) << Show(boxes);
    if (c.form == 1) {
      // Lines at their lines' heights, the first panel's from the path's
      // start whatever the angle; its start side only at a square start.
      EXPECT_NEAR(boxes[0].x0, 0, 1e-6) << Show(boxes);
      for (const Box3& b : boxes) {
        EXPECT_NEAR(b.y0, 0, 1e-6);
        EXPECT_TRUE(b.z1 - b.z0 < 1e-6 || (std::fabs(b.z0 - 100) < 1e-6 && std::fabs(b.z1 - 950) < 1e-6)) << Show(boxes);
      }
      continue;
    }
    // A tube of 40 mm on top: its axis 20 mm under 950.
    EXPECT_NEAR(boxes[0].z0, 910, 1e-6) << Show(boxes);
    EXPECT_NEAR(boxes[0].z1, 950, 1e-6);
    if (c.startAngle == 0) {
      EXPECT_NEAR(boxes[0].x0, 0, 1e-6) << Show(boxes);
      continue;
    }
    // Cut at 30 degrees through the path's start: the tube's sides end
    // 20 tan 30 to either side of it.
    EXPECT_NEAR(boxes[0].x0, -20 * std::tan(30 * M_PI / 180), 0.1) << Show(boxes);
    // The sides stand 20 mm inside their panels' ends, none at the start.
    std::vector<double> sides;
    for (const Box3& b : boxes)
      if (b.x1 - b.x0 < 100) sides.push_back((b.x0 + b.x1) / 2);
    std::sort(sides.begin(), sides.end());
    const std::vector<double> want = {960, 1040, 1960, 2040, 2980};
    ASSERT_EQ(sides.size(), want.size()) << Show(boxes);
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(sides[k], want[k], 1e-6) << k;
  }
}

// Diagonal bars on a straight level panel 1,000 mm long and 900 mm high, a
// greatest gap of 95 mm, bare lines: 1,900 / 95 + 1 = 21 steps of r, twenty
// rising bars, the first from r below the top on the start edge to the top
// r from the start, at 45 degrees.
TEST_F(InfillTest, DiagonalBarsOfAStraightPanelRiseAtTheirStep) {
  const std::vector<position_pfosten> list = {Post(P(0, 0), P(-20, 0), P(20, 0)),
                                              Post(P(1040, 0), P(1020, 0), P(1060, 0))};
  KDObjectHandle h = Railing({{-100, 0}, {1140, 0}}, false, list, [](gelaender_zaun& s) {
    s.m_gb_pop_rahmentyp_rahmen_scheibe = 1;
    s.set(GZ_INFILL_ENDS_AT_POSTS, true);
    s.set(GZ_FRAME_TOP, false);
    s.set(GZ_FRAME_BOTTOM, false);
    s.set(GZ_FRAME_SIDES, false);
    s.set(GZ_BARS_HORIZONTAL, true);
    s.set(GZ_BARS_VERTICAL, false);
    s.set(GZ_BARS_DIAGONAL, true);
    s.m_pop_form_staebe_rahmen_scheibe = 1;
    s.m_et_max_abst_rahmen_scheibe = 0.095;
    s.m_et_abst_handlauf_rahmen_scheibe = 0;
  });
  const std::vector<KDObjectHandle> bars = PartMembers(h, 2);
  ASSERT_EQ(bars.size(), 20u);
  const double r = 1900.0 / 21;
  const std::vector<WorldPt3> first = Vertices3D(bars[0]);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NEAR(first[0].x, 20, 1e-6);
  EXPECT_NEAR(first[0].z, 1000 - r, 1e-6);
  EXPECT_NEAR(first[1].x, 20 + r, 1e-6);
  EXPECT_NEAR(first[1].z, 1000, 1e-6);
  // The last ends on the end edge r above the bottom.
  const std::vector<WorldPt3> last = Vertices3D(bars.back());
  ASSERT_EQ(last.size(), 2u);
  EXPECT_NEAR(last[0].x, 1020 - r, 1e-6);
  EXPECT_NEAR(last[0].z, 100, 1e-6);
  EXPECT_NEAR(last[1].x, 1020, 1e-6);
  EXPECT_NEAR(last[1].z, 100 + r, 1e-6);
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

// Both position lists are read: a railing on posts whose stored wall list
// cannot be read shows the placeholder, as one whose post list cannot.
TEST_F(PluginTest, AnUnreadablePositionListDrawsThePlaceholderWhateverItsSupports) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {5000, 0}});
  ASSERT_GT(Bodies(h), 0);
  tag_positionen_wandbef_class walls;
  ASSERT_TRUE(walls.write_to_object(h).is_ok());
  RecalculateAsHost(h);
  ASSERT_GT(Bodies(h), 0) << "an empty wall list is read";
  {
    ft12 t(h);
    ASSERT_TRUE(t.read_tag(h, kGZWallTag).is_ok());
    ASSERT_TRUE(t.set_sint16(0, 9));  // a version no reader knows
    ASSERT_TRUE(t.write_tag(h, kGZWallTag).is_ok());
  }
  ASSERT_FALSE(walls.read_from_object(h).is_ok());
  RecalculateAsHost(h);
  EXPECT_EQ(Bodies(h), 0);
  EXPECT_EQ(CountNodes(h, ydhost::kTextNode), 1);
}

// Without a handrail or an infill band in plan the railing has no axis
// ends: its angled ends cut no post, and the outer square posts stand whole.
TEST_F(PluginTest, WithoutABandInPlanTheOuterPostsStandWhole) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {5000, 0}});
  Regenerate(h, [](gelaender_zaun& s) {
    s.set(GZ_HANDRAIL, false);
    s.set(GZ_INFILL, false);
    s.set(GZ_POSTS_IN_PLAN, true);
    s.m_pop_prof_pfosten = 2;
    s.m_et_breite_rechteck_pfosten = 0.04;
    s.m_et_hoehe_rechteck_pfosten = 0.04;
    s.m_et_winkel_anfang_anfang_ende = 30;
    s.m_et_winkel_ende_anfang_ende = 30;
  });
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  ASSERT_GE(posts.count(), 2);
  double area = 0;
  int squares = 0;
  std::function<void(KDObjectHandle)> walk = [&](KDObjectHandle c) {
    for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, c); m; m = JD_NextObject(gHostCallBack, m)) {
      if (YDFC::YDObjects::YDObject(m).GetType() == ydhost::kPolygonNode) {
        area += std::fabs(RingArea(Vertices(m)));
        ++squares;
      }
      walk(m);
    }
  };
  walk(Top(h, 0));
  EXPECT_EQ(squares, posts.count());
  EXPECT_NEAR(area, 1600.0 * posts.count(), 1e-6);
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

// A regeneration leaves the railing selected.
TEST_F(PluginTest, RegenerationSelectsTheRailing) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {5000, 0}});
  gSDK->DeselectAllObjects();
  ASSERT_FALSE(JD_IsObjectSelected(gHostCallBack, h));
  RecalculateAsHost(h);
  EXPECT_TRUE(JD_IsObjectSelected(gHostCallBack, h));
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
  const int bodies = Bodies(h);
  ASSERT_GT(bodies, 0);
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    Extensions::Of(*host).Recalculate(h);
  }
  // The railing's kind keeps its content: a record it may not overwrite
  // leaves the drawn railing as it was, nothing deleted and nothing added.
  EXPECT_EQ(Bodies(h), bodies);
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
  const int bodies = Bodies(h);
  KDObjectHandle model = Top(h, 1);
  Extensions::Of(*host).Recalculate(h);
  // Skipped: the railing as it was, its model group untouched.
  EXPECT_EQ(Top(h, 1), model);
  EXPECT_EQ(Bodies(h), bodies);
  Extensions::Of(*host).Recalculate(h);
  // Drawn again: a new model group in place of the old one.
  EXPECT_NE(JD_FirstMemberObject(gHostCallBack, h), nullptr);
  EXPECT_NE(Top(h, 1), model);
}

// A path that lost all but one vertex keeps no positions of its old shape.
TEST_F(PluginTest, APathOfOneVertexLeavesEmptyLists) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {4000, 0}});
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  ASSERT_TRUE(gz_calculate_positions(s, h, true));
  tag_positionen_class posts;
  tag_positionen_wandbef_class walls;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  ASSERT_TRUE(walls.read_from_object(h).is_ok());
  ASSERT_GT(posts.count(), 0);
  ASSERT_GT(walls.count(), 0);
  JD_DeletePolyVertex(gHostCallBack, JD_GetCustomObjectPath(gHostCallBack, h), 2);
  ASSERT_TRUE(gz_calculate_positions(s, h, true));
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  ASSERT_TRUE(walls.read_from_object(h).is_ok());
  EXPECT_EQ(posts.count(), 0);
  EXPECT_EQ(walls.count(), 0);
}

TEST_F(PluginTest, TheToolDrawsARailingAndRefusesACrossingPath) {
  Session("tool KXRailings");
  Session("tool-click 0 0");
  Session("tool-click 6000 0");
  Session("tool-click 6000 3000");
  Session("tool-click 8000 3000");
  Session("tool-complete as railing");
  Session("tool-end");
  // The host's default tool was asked to prepare its completion first.
  EXPECT_EQ(host->Log().Count("default completion prepared"), 1u);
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

// A click in the arc mode of the polygon tool's mode bar makes an arc
// vertex: the railing's path rounds that corner, a quarter circle of 2 m
// from (2000, 0) to (4000, 2000) about (2000, 2000), and the posts on it
// stand on the curve.
TEST_F(PluginTest, TheToolDrawsARoundedCornerAndThePostsFollowIt) {
  Session("tool KXRailings");
  Session("tool-click 0 0");
  Session("modebar choose 2 6");
  Session("tool-click 4000 0");
  Session("modebar choose 2 1");
  Session("tool-click 4000 4000");
  Session("tool-complete as curved");
  Session("tool-end");
  KDObjectHandle h = Labelled("curved");
  ASSERT_NE(h, nullptr);
  const gz_path path = gz_path::of_object(h);
  ASSERT_EQ(path.kinds, (std::vector<int16_t>{0, 3, 0}));
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  int onArc = 0;
  for (int i = 0; i < posts.count(); ++i) {
    const WorldPt& p = posts.at(i)->m_position_pkt;
    if (!(p.x > 2000 + 1e-6 && p.y < 2000 - 1e-6)) continue;
    ++onArc;
    EXPECT_NEAR(std::hypot(p.x - 2000, p.y - 2000), 2000, 2.5) << p.x << "," << p.y;
  }
  EXPECT_GE(onArc, 2);
}

TEST_F(PluginTest, LineModeTakesTheClickedHeights) {
  Session("tool KXRailings");
  Session("tool-mode 1 2");
  Session("tool-click 0 0 1500");
  // The first click is the host's 3D start point from then on.
  EXPECT_EQ(host->Log().Count("start point 0 0 1500"), 1u);
  Session("tool-click 3000 0 2100");
  EXPECT_EQ(host->Log().Count("start point 3000 0 2100"), 0u);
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
  // Its path: an open polyline of the two clicks.
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(path), ydhost::kPolylineNode);
  EXPECT_EQ(JD_GetPolyVertexCount(gHostCallBack, path), 2);
  EXPECT_FALSE(JD_GetPolyClosed(gHostCallBack, path));
  // The railing is made in one undo step named after the tool.
  ASSERT_NE(host->Doc().LastEvent(), nullptr);
  EXPECT_EQ(ydhost::ToUtf8(host->Doc().LastEvent()->name), "Railing Tool");
  EXPECT_TRUE(host->Doc().LastEvent()->touched.count(ydhost::Document::IdOf(h)));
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
