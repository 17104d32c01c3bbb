// The offset tool loaded by the host stand-in and driven by scripted tool
// input: its definition data; offsets by distance of lines, rectangles,
// ovals, arcs and polygons on both sides, each point checked against
// Boost.Geometry; the side found from the click; the host's polygon offsets
// against Boost.Geometry's buffer; the refusals that leave the document as
// it was; by-point offsets from the dragged point; the preferences and their
// saved values read back by a second run.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cstring>
#include <array>
#include <cmath>
#include <set>
#include <sstream>

#include "IObjectDirection.h"
#include "ISDK.h"
#include "ToolSessionFixture.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydhost/Document.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Extensions.h"
#include "ydhost/DocDump.h"
#include "ydhost/Host.h"
#include "ydhost/KxGeometryObjects.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIToolState.h"

namespace ydhost {
YDHOST_API std::vector<std::pair<ObjectId, int16_t>> SiteModelNotices();
YDHOST_API const std::vector<std::string>& OffsetRequestLog();
}  // namespace ydhost

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BLine = bg::model::linestring<BPoint>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;

constexpr YDIID kOffsetter = YDIID::FromString("{55F0F7B0-1789-11E2-892E-0800200C9A66}");

WorldPt P(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

std::string Utf8(const TXString& t) { return ydhost::ToUtf8(std::u16string(t.GetData(), t.GetLength())); }

class OffsetterTest : public ToolSessionTest {
 protected:
  void SetUp() override {
    ToolSessionTest::SetUp();
    module = LoadPlugin("offsetter");
    ASSERT_NE(module, nullptr);
  }
  // Sets the saved distance the next sink starts with.
  void Distance(double d) {
    ydhost::SetSavedSetting(u"OffsetterPreferences", u"DistanceTextEdit", ydhost::FromUtf8(std::to_string(d)));
  }
  std::vector<const ydhost::Object*> OnLayer(int16_t type) {
    std::vector<const ydhost::Object*> out;
    for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members))
      if (const ydhost::Object* o = host.Doc().Find(id))
        if (o->type == type) out.push_back(o);
    return out;
  }
  size_t LayerCount() { return host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members).size(); }
  // Points along the ellipse of an arc or oval box, from one angle through a
  // sweep (degrees).
  static std::vector<WorldPt> EllipsePoints(const WorldRect& box, double start, double sweep, int n) {
    std::vector<WorldPt> out;
    const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const double rx = (box.right - box.left) / 2, ry = (box.top - box.bottom) / 2;
    for (int k = 0; k <= n; ++k) {
      const double a = (start + sweep * k / n) * M_PI / 180;
      out.push_back(P(cx + rx * std::cos(a), cy + ry * std::sin(a)));
    }
    return out;
  }

  ydhost::Module* module = nullptr;
};

BPolygon PolygonOf(const std::vector<WorldPt>& pts) {
  BPolygon poly;
  for (const WorldPt& p : pts) poly.outer().push_back(BPoint(p.x, p.y));
  bg::correct(poly);
  return poly;
}

// Every point of `made` lies at |d| from `source` (Boost.Geometry's distance
// to the source's outline), within 1e-9 relative.
void ExpectAllAt(const std::vector<WorldPt>& made, const BLine& source, double d) {
  ASSERT_FALSE(made.empty());
  for (const WorldPt& p : made)
    EXPECT_NEAR(bg::distance(BPoint(p.x, p.y), source), std::fabs(d), 1e-9 * std::fmax(1.0, std::fabs(d)))
        << p.x << "," << p.y;
}

// ---------------------------------------------------------------------------

TEST_F(OffsetterTest, DefinitionData) {
  IYDUnknown* made = nullptr;
  ASSERT_EQ(host.Entry(module, -4, kOffsetter, made), 0);
  ASSERT_NE(made, nullptr);
  {
    ydhost::ModuleScope scope(host, module);
    auto* tool = dynamic_cast<Yardlow::Extension::IExtensionTool*>(made);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(Utf8(tool->GetUniversalName()), "Offsetter");
    EXPECT_EQ(Utf8(tool->GetParametricName()), "Offsetter");
    EXPECT_EQ(tool->GetConstraintFlags(), 767);
    EXPECT_EQ(tool->GetMinCompatibleVersion(), 900);
    EXPECT_TRUE(tool->GetPickAndUpdate());
    EXPECT_FALSE(tool->GetNeedsPlanarContext()) << "flag word 10 is stored 1";
    TXString icon, cursor;
    tool->GetIconSpec(icon);
    tool->GetDefaultCursorImageSpec(cursor);
    EXPECT_EQ(Utf8(icon), "YDCorestage/Offset/ToolIcon.png");
    EXPECT_EQ(Utf8(cursor), "Yardlow/Cursors/SmallCrosshair.png");
    EXPECT_EQ(Utf8(tool->GetTitle()), "Offsetter");
  }
  EXPECT_EQ(host.Entry(module, -5, kOffsetter, made), 0);
}

// A line not along an axis, offset to each side of it: the new line lies at
// |d| on the side of the click, and the source stays.
TEST_F(OffsetterTest, ALineGoesToTheSideOfTheClick) {
  Distance(5);
  struct Case {
    const char* click;
    double side;  // signed distance of the click from the line's direction
  } cases[] = {{"50 0", 1}, {"0 50", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    Run("line l 0 0 60 80\nselect l\ntool Offsetter\ntool-click " + std::string(c.click) + "\ntool-end\n");
    const ydhost::Object* made = nullptr;
    for (const ydhost::Object* o : OnLayer(ydhost::kLineNode))
      if (o != Labelled("l")) made = o;
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->verts.size(), 2u);
    const BLine source{BPoint(0, 0), BPoint(60, 80)};
    ExpectAllAt({made->verts[0].pt, made->verts[1].pt}, source, 5);
    // Right of (0,0)->(60,80) is the normal (0.8, -0.6).
    EXPECT_NEAR(made->verts[0].pt.x, 0.8 * 5 * c.side, 1e-12);
    EXPECT_NEAR(made->verts[0].pt.y, -0.6 * 5 * c.side, 1e-12);
    EXPECT_TRUE(made->selected) << "the offset is selected";
    EXPECT_FALSE(Labelled("l")->selected) << "the source is deselected";
    EXPECT_EQ(host.Doc().LastEvent() ? ydhost::ToUtf8(host.Doc().LastEvent()->name) : "", "Offset");
    Run("undo\n");
    EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), 1u) << "one undo step takes the offset back";
    Run("select none\n");
    host.Doc().Delete(Labelled("l")->id);
  }
}

// Rectangles and circles grow outwards when clicked outside and shrink when
// clicked inside, whatever the typed sign.
TEST_F(OffsetterTest, ShapesGrowOutsideAndShrinkInside) {
  struct Case {
    const char* shape;
    const char* click;
    double typed, expected;
  } cases[] = {
      {"rect", "150 50", 10, 10}, {"rect", "50 50", 10, -10}, {"rect", "150 50", -10, 10},
      {"oval", "150 50", 10, 10}, {"oval", "50 50", 10, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " " + c.click + " " + std::to_string(c.typed));
    Distance(c.typed);
    Run(std::string(c.shape) + " s 0 0 100 100\nselect s\ntool Offsetter\ntool-click " + c.click + "\ntool-end\n");
    const int16_t type = std::string(c.shape) == "rect" ? ydhost::kBoxNode : ydhost::kOvalNode;
    const ydhost::Object* source = Labelled("s");
    ASSERT_NE(source, nullptr);
    const ydhost::Object* made = nullptr;
    for (const ydhost::Object* o : OnLayer(type))
      if (o != source) made = o;
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->selected) << "only lines, polygon pieces and curves in space are selected";
    EXPECT_NEAR(made->box.left, -c.expected, 1e-9);
    EXPECT_NEAR(made->box.right, 100 + c.expected, 1e-9);
    EXPECT_NEAR(made->box.top, 100 + c.expected, 1e-9);
    EXPECT_NEAR(made->box.bottom, -c.expected, 1e-9);
    if (type == ydhost::kOvalNode) {
      // A circle's offset is a circle at |d| from it: Boost.Geometry's
      // distance from the centre less the radius.
      for (const WorldPt& p : EllipsePoints(made->box, 0, 360, 72))
        EXPECT_NEAR(bg::distance(BPoint(p.x, p.y), BPoint(50, 50)) - 50, c.expected, 1e-9);
    }
    Run("select none\n");
    host.Doc().Delete(made->id);
    host.Doc().Delete(source->id);
  }
}

// The offset of a shape is a new shape of the host's shape service, given its
// corner, direction, height and width: a rectangle spanned upwards from its
// lower left corner and turned grows on every side, and nothing attached to
// the source comes with it.
TEST_F(OffsetterTest, AShapesOffsetIsANewShapeGrownOnEverySide) {
  KDObjectHandle h = nullptr;
  {
    ydhost::ModuleScope asHost(host, nullptr);
    void* raw = nullptr;
    host.Query(IID_IRectObjectData, &raw);
    auto* shape = static_cast<Yardlow::Extension::IRectObjectData*>(raw);
    ASSERT_NE(shape, nullptr);
    h = shape->CreateShape();
    const double r = std::sqrt(0.5);
    shape->SetOrigin(h, WorldPt{0, 0});
    shape->SetDirectionVector(h, WorldPt{r, r});
    shape->SetHeight(h, 60);
    shape->SetWidth(h, 100);
    shape->Commit(h);
    shape->Release();
    ASSERT_NE(host.Routines().Get<YDFC::Routines::Info::NewTaggedAuxData>()(h, OSType(0x6D61726B), 96), nullptr);
  }
  ydhost::Extensions::Of(host).named["s"] = h;
  Distance(10);
  Run("select s\ntool Offsetter\ntool-click 200 -100\ntool-end\n");
  const ydhost::Object* source = Labelled("s");
  ASSERT_NE(source, nullptr);
  const ydhost::Object* made = nullptr;
  for (const ydhost::Object* o : OnLayer(ydhost::kBoxNode))
    if (o != source) made = o;
  ASSERT_NE(made, nullptr);
  EXPECT_NEAR(made->rotation, 45, 1e-9);
  EXPECT_NEAR(made->box.right - made->box.left, 120, 1e-9);
  EXPECT_NEAR(made->box.top - made->box.bottom, 80, 1e-9);
  EXPECT_NEAR((made->box.left + made->box.right) / 2, (source->box.left + source->box.right) / 2, 1e-9);
  EXPECT_NEAR((made->box.top + made->box.bottom) / 2, (source->box.top + source->box.bottom) / 2, 1e-9);
  EXPECT_TRUE(host.Doc().ListOf(made->id, ydhost::ListKind::Aux).empty());
}

// A rounded rectangle grows or shrinks like a rectangle and its corner
// diameters with it by twice the distance, never below nothing; a source
// whose diameters no longer fit its new sides gives nothing.
TEST_F(OffsetterTest, ARoundedRectanglesCornersGrowAndShrinkWithIt) {
  struct Case {
    const char* click;
    double cornerX, cornerY, expected, madeX, madeY;
    bool made;
  } cases[] = {
      {"150 30", 10, 30, 10, 30, 50, true},
      {"50 30", 10, 30, -10, 0, 10, true},
      {"50 30", 4, 8, -10, 0, 0, true},
      {"150 30", 120, 30, 10, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.click) + " " + std::to_string(c.cornerX) + " " + std::to_string(c.cornerY));
    Distance(10);
    KDObjectHandle h = nullptr;
    {
      ydhost::ModuleScope asHost(host, nullptr);
      h = ydhost::kx_geometry::CreateRoundRect(WorldRect{60, 0, 0, 100}, c.cornerX, c.cornerY);
    }
    ASSERT_NE(h, nullptr);
    ydhost::Extensions::Of(host).named["s"] = h;
    const size_t before = LayerCount();
    Run(std::string("select s\ntool Offsetter\ntool-click ") + c.click + "\ntool-end\n");
    const ydhost::Object* source = Labelled("s");
    ASSERT_NE(source, nullptr);
    const ydhost::Object* made = nullptr;
    for (const ydhost::Object* o : OnLayer(ydhost::kx_geometry::kRoundRectNode))
      if (o != source) made = o;
    if (!c.made) {
      EXPECT_EQ(made, nullptr);
      EXPECT_EQ(LayerCount(), before);
    } else {
      ASSERT_NE(made, nullptr);
      EXPECT_NEAR(made->box.left, -c.expected, 1e-9);
      EXPECT_NEAR(made->box.right, 100 + c.expected, 1e-9);
      EXPECT_NEAR(made->box.top, 60 + c.expected, 1e-9);
      EXPECT_NEAR(made->box.bottom, -c.expected, 1e-9);
      double x = -1, y = -1;
      {
        ydhost::ModuleScope asHost(host, nullptr);
        ASSERT_TRUE(ydhost::kx_geometry::GetRoundRectCorners(ydhost::Document::HandleOf(made->id), x, y));
      }
      EXPECT_NEAR(x, c.madeX, 1e-9);
      EXPECT_NEAR(y, c.madeY, 1e-9);
      // The source keeps its own.
      {
        ydhost::ModuleScope asHost(host, nullptr);
        ASSERT_TRUE(ydhost::kx_geometry::GetRoundRectCorners(h, x, y));
      }
      EXPECT_NEAR(x, c.cornerX, 1e-9);
      EXPECT_NEAR(y, c.cornerY, 1e-9);
    }
    Run("select none\n");
    if (made) host.Doc().Delete(made->id);
    host.Doc().Delete(source->id);
  }
}

// An arc offset by its radius plus the distance: every point of the new arc
// lies at |d| from the source arc, inside its circle for a click inside and
// outside for a click outside, whichever way the arc runs.
TEST_F(OffsetterTest, AnArcIsOffsetRadially) {
  Distance(4);
  struct Case {
    double start, sweep;
    const char* click;
    double radius;
  } cases[] = {{0, 90, "10 10", 46}, {90, -90, "10 10", 46}, {90, -90, "50 50", 54}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sweep) + " " + c.click);
    ydhost::Object& arc = host.Doc().NewObject(ydhost::kArcNode);
    arc.box = WorldRect{50, -50, -50, 50};
    arc.startAngle = c.start;
    arc.sweepAngle = c.sweep;
    arc.selected = true;
    const ydhost::ObjectId source = arc.id;
    Run(std::string("tool Offsetter\ntool-click ") + c.click + "\ntool-end\n");
    const auto arcs = OnLayer(ydhost::kArcNode);
    ASSERT_EQ(arcs.size(), 2u);
    const ydhost::Object* made = arcs[0]->id == source ? arcs[1] : arcs[0];
    EXPECT_NEAR(made->box.right - made->box.left, 2 * c.radius, 1e-9);
    if (c.sweep > 0) {
      EXPECT_DOUBLE_EQ(made->startAngle, 0);
      EXPECT_DOUBLE_EQ(made->sweepAngle, 90);
    }
    // Every point of the new arc lies at 4 from the source arc, on the same
    // angles.
    for (const WorldPt& p : EllipsePoints(made->box, 0, 90, 30))
      EXPECT_NEAR(bg::distance(BPoint(p.x, p.y), BPoint(0, 0)) - 50, c.radius - 50, 1e-9);
    Run("select none\n");
    host.Doc().Delete(made->id);
    host.Doc().Delete(source);
  }
}

// A selected quarter arc about (200, 200) of radius 50, from 0 to 90 degrees.
ydhost::ObjectId SelectedQuarterArc(ydhost::Host& host) {
  ydhost::Object& arc = host.Doc().NewObject(ydhost::kArcNode);
  arc.box = WorldRect{250, 150, 150, 250};
  arc.startAngle = 0;
  arc.sweepAngle = 90;
  arc.selected = true;
  return arc.id;
}

// An arc offset with the closed-shape switch: one closed path along the
// source arc and back along the offset, each arc's middle vertex the point
// the host gives halfway along its sweep (request 3657).
TEST_F(OffsetterTest, AnArcAndItsOffsetMakeAClosedShapeThroughTheArcsMiddles) {
  Distance(10);
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"CreateClosedShapeCheck", u"1");
  const ydhost::ObjectId source = SelectedQuarterArc(host);
  const size_t asked = std::count_if(ydhost::OffsetRequestLog().begin(), ydhost::OffsetRequestLog().end(),
                                     [](const std::string& l) { return l.rfind("3657 arc ", 0) == 0; });
  Run("tool Offsetter\ntool-click 260 240\ntool-end\n");  // outside the arc
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"CreateClosedShapeCheck", u"0");
  const size_t now = std::count_if(ydhost::OffsetRequestLog().begin(), ydhost::OffsetRequestLog().end(),
                                   [](const std::string& l) { return l.rfind("3657 arc ", 0) == 0; });
  EXPECT_EQ(now - asked, 2u) << "one midpoint of each arc";
  const auto shapes = OnLayer(ydhost::kPolylineNode);
  ASSERT_EQ(shapes.size(), 1u) << LastAlert();
  const ydhost::Object& shape = *shapes[0];
  EXPECT_TRUE(shape.closed);
  ASSERT_EQ(shape.verts.size(), 6u);
  const double r45 = std::sqrt(0.5);
  const double want[6][2] = {{250, 200}, {200 + 50 * r45, 200 + 50 * r45}, {200, 250},
                             {200, 260}, {200 + 60 * r45, 200 + 60 * r45}, {260, 200}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(shape.verts[i].pt.x, want[i][0], 1e-9) << i;
    EXPECT_NEAR(shape.verts[i].pt.y, want[i][1], 1e-9) << i;
  }
  EXPECT_TRUE(host.Doc().Find(source));
}

// The by-point preview of an arc draws the offset arc flattened: by the
// host's own polygon conversion without the layer-frame preference (92), at
// 32 segments a full circle with it; a quarter arc thus shows 16 edges or 8.
TEST_F(OffsetterTest, TheArcPreviewIsFlattenedByTheLayerFramePreference) {
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetByPointRadio", u"1");
  std::vector<size_t> lines;
  for (const char* preference : {"0", "1"}) {
    SCOPED_TRACE(preference);
    const ydhost::ObjectId source = SelectedQuarterArc(host);
    Run(std::string("preference 92 ") + preference + "\ntool Offsetter\ntool-click 260 210\n");
    auto& feedback = ydhost::ToolState::Of(host).feedback;
    const size_t before = feedback.size();
    Run("tool-move 262 210\n");
    lines.push_back(feedback.size() - before);
    Run("tool-end\n");
    for (const ydhost::Object* o : OnLayer(ydhost::kArcNode)) host.Doc().Delete(o->id);
    if (host.Doc().Find(source)) host.Doc().Delete(source);
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0] - lines[1], 8u) << lines[0] << " and " << lines[1] << " lines drawn";
}

// On a screen-aligned plane a shape's feedback still runs along the plane
// as preview lines: a rectangle's offset and the rectangle itself; an arc's
// preview joins the two arcs' ends on the plane, while the flattened new
// arc takes the screen lines.
TEST_F(OffsetterTest, OnAScreenAlignedPlaneShapesAndArcEndsAreDrawnOnThePlane) {
  host.SDK().On<YDFC::SDKOps::IsPlanarRefScreenAligned>([](int32_t) { return true; });
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetByPointRadio", u"1");
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"CreateClosedShapeCheck", u"1");
  auto& feedback = ydhost::ToolState::Of(host).feedback;
  Run("rect r 0 0 100 100\nselect r\ntool Offsetter\ntool-click 120 50\n");
  size_t before = feedback.size();
  Run("tool-move 130 50\n");
  size_t preview = 0, screen = 0;
  for (size_t i = before; i < feedback.size(); ++i) {
    preview += feedback[i].op == "preview";
    screen += feedback[i].op == "screen-line";
  }
  EXPECT_GE(preview, 8u) << "the offset and the source, four edges each";
  EXPECT_EQ(screen, 0u);
  Run("tool-end\nselect none\n");
  host.Doc().Delete(Labelled("r")->id);

  SelectedQuarterArc(host);
  Run("tool Offsetter\ntool-click 260 210\n");
  before = feedback.size();
  Run("tool-move 262 210\n");
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"CreateClosedShapeCheck", u"0");
  // The arc runs from (250, 200) to (200, 250): the joining lines leave its
  // ends radially outwards.
  std::vector<std::string> ends;
  screen = 0;
  for (size_t i = before; i < feedback.size(); ++i) {
    const auto& f = feedback[i];
    screen += f.op == "screen-line";
    if (f.points.size() < 2) continue;
    const WorldPt3 &a = f.points[0], &b = f.points[1];
    if ((std::fabs(a.x - 250) < 1e-9 && std::fabs(a.y - 200) < 1e-9 && std::fabs(b.y - 200) < 1e-9 && b.x > 250) ||
        (std::fabs(a.x - 200) < 1e-9 && std::fabs(a.y - 250) < 1e-9 && std::fabs(b.x - 200) < 1e-9 && b.y > 250))
      ends.push_back(f.op);
  }
  Run("tool-end\n");
  EXPECT_EQ(ends, (std::vector<std::string>{"preview", "preview"}));
  EXPECT_GT(screen, 0u) << "the flattened new arc is drawn with screen lines";
}

// Polygons go through the host's offset; a click outside grows the polygon,
// inside shrinks it. The result covers what Boost.Geometry's buffer with the
// same join covers: mitred to within 1e-6 of the area; with smooth corners
// round, where the two flatten the arcs differently (the host to within a
// hundredth of a unit), to within 1e-4.
TEST_F(OffsetterTest, APolygonOnBothSidesAgainstBoostBuffer) {
  const std::vector<WorldPt> ell = {P(0, 0), P(0, 400), P(100, 400), P(100, 300), P(300, 300), P(300, 0)};
  struct Case {
    const char* click;
    double expected;
    bool smooth;
  } cases[] = {{"500 500", 20, false}, {"50 50", -20, false}, {"500 500", 20, true}, {"50 50", -20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.click) + (c.smooth ? " smooth" : ""));
    Distance(20);
    ydhost::SetSavedSetting(u"OffsetterPreferences", u"SmoothCornersCheck", c.smooth ? u"1" : u"0");
    host.UnloadAll();
    module = LoadPlugin("offsetter");  // a new sink reads the switch
    std::string poly = "poly p";
    for (const WorldPt& p : ell) poly += " " + std::to_string(p.x) + " " + std::to_string(p.y);
    Run(poly + "\nselect p\ntool Offsetter\ntool-click " + c.click + "\ntool-end\n");
    const ydhost::Object* source = Labelled("p");
    ASSERT_NE(source, nullptr);
    std::vector<const ydhost::Object*> made;
    for (const ydhost::Object* o : OnLayer(ydhost::kPolylineNode)) made.push_back(o);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->closed);
    std::vector<WorldPt> ring;
    for (const ydhost::Vertex& v : made[0]->verts) ring.push_back(v.pt);
    BMulti theirs;
    if (c.smooth)
      bg::buffer(PolygonOf(ell), theirs, bg::strategy::buffer::distance_symmetric<double>(c.expected),
                 bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_round(3600),
                 bg::strategy::buffer::end_flat(), bg::strategy::buffer::point_square());
    else
      bg::buffer(PolygonOf(ell), theirs, bg::strategy::buffer::distance_symmetric<double>(c.expected),
                 bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_miter(10),
                 bg::strategy::buffer::end_flat(), bg::strategy::buffer::point_square());
    BMulti difference;
    bg::sym_difference(PolygonOf(ring), theirs, difference);
    EXPECT_LE(bg::area(difference), (c.smooth ? 1e-4 : 1e-6) * bg::area(theirs));
    if (c.smooth) EXPECT_GT(ring.size(), ell.size() + 4) << "the outer corners are rounded";
    Run("select none\n");
    host.Doc().Delete(made[0]->id);
    host.Doc().Delete(source->id);
  }
}

// An inset that pinches an outline in two gives both pieces, each on the
// layer on its own; none is left behind in the host's group.
TEST_F(OffsetterTest, ASplitInsetKeepsEveryPiece) {
  Distance(20);
  Run("poly p 0 0 0 200 200 200 200 110 300 110 300 200 500 200 500 0 300 0 300 90 200 90 200 0\n"
      "select p\ntool Offsetter\ntool-click 50 50\ntool-end\n");
  const auto made = OnLayer(ydhost::kPolylineNode);
  ASSERT_EQ(made.size(), 2u);
  for (const ydhost::Object* piece : made) {
    EXPECT_TRUE(piece->closed);
    std::vector<WorldPt> ring;
    for (const ydhost::Vertex& v : piece->verts) ring.push_back(v.pt);
    EXPECT_NEAR(std::fabs(bg::area(PolygonOf(ring))), 160.0 * 160.0, 1e-3);
  }
  EXPECT_TRUE(OnLayer(ydhost::kGroupNode).empty());
}

// An open polyline goes to the side of the click even with a negative typed
// distance; with the closed-shape switch the result is one closed path of the
// source's vertices and the offset's reversed.
TEST_F(OffsetterTest, AnOpenPathTakesTheClickSideAndMakesAClosedShape) {
  Distance(-10);
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"CreateClosedShapeCheck", u"1");
  ydhost::Object& path = host.Doc().NewObject(ydhost::kPolylineNode);
  for (WorldPt p : {P(0, 0), P(100, 0), P(100, 100)}) path.verts.push_back(ydhost::Vertex{p});
  path.selected = true;
  const ydhost::ObjectId source = path.id;
  Run("tool Offsetter\ntool-click 50 -30\ntool-end\n");  // below: the right of the path
  std::vector<const ydhost::Object*> made;
  for (const ydhost::Object* o : OnLayer(ydhost::kPolylineNode))
    if (o->id != source) made.push_back(o);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(made[0]->closed);
  ASSERT_EQ(made[0]->verts.size(), 6u);
  // The source runs along +x, then up; the offset to its right lies below
  // and to the right of it: (0,-10), (110,-10), (110,100), reversed after
  // the source's own vertices.
  const WorldPt v0 = made[0]->verts[0].pt, v3 = made[0]->verts[3].pt;
  EXPECT_NEAR(v0.x, 0, 1e-9);
  EXPECT_NEAR(v0.y, 0, 1e-9);
  EXPECT_NEAR(v3.x, 110, 1e-9);
  EXPECT_NEAR(v3.y, 100, 1e-9);
  EXPECT_NEAR(made[0]->verts[5].pt.x, 0, 1e-9);
  EXPECT_NEAR(made[0]->verts[5].pt.y, -10, 1e-9);
}

// Refusals: each leaves the document as it was (the dump compared) with
// its alert.
TEST_F(OffsetterTest, RefusalsLeaveTheDocumentAsItWas) {
  struct Case {
    const char* name;
    const char* setup;
    const char* click;
    const char* alert;
    size_t ended;  // refused at the click: the tool action is ended
  } cases[] = {
      {"nothing selected", "line l 0 0 100 0\n", "tool-click 10 10", "Nothing is selected.", 1},
      {"a text beside a line", "line l 0 0 100 0\ntext t 50 50 words\nselect l t\n", "tool-click 10 10",
       "Some of the selected objects cannot be offset", 0},
      {"only a text", "text t 50 50 words\nselect t\n", "tool-click 10 10", "None of the selected objects", 1},
      {"a click on the line", "line l 0 0 100 0\nselect l\n", "tool-click 50 0", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Distance(5);
    Run(c.setup);
    const std::string before = ydhost::DumpJson(host.Doc());
    const size_t alerts = AlertTexts().size();
    host.Log().Clear();
    Run(std::string("tool Offsetter\n") + c.click + "\ntool-end\n");
    const std::string after = ydhost::DumpJson(host.Doc());
    // A refusal at the click ends the tool action through the host's
    // routine, never by cancelling it; the preview's refusal does neither.
    size_t ended = 0, cancelled = 0;
    for (const ydhost::CallRecord& r : host.Log().Records()) {
      ended += r.channel == "routine" && r.selector == 1801;
      cancelled += r.name == "ISDK::CancelToolAction";
    }
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(cancelled, 0u);
    if (std::string(c.name) != "a click on the line") {
      ASSERT_GT(AlertTexts().size(), alerts);
      EXPECT_NE(LastAlert().find(c.alert), std::string::npos) << LastAlert();
      EXPECT_EQ(before, after);
    }
    Run("select none\n");
    for (const char* label : {"l", "t"})
      if (ydhost::Object* o = Labelled(label)) host.Doc().Delete(o->id);
  }
}

// An elliptical arc is never offset; a click beside it by distance keeps the
// job's distance, so the user hears that nothing came of the offset, not that
// the click lies on the arc.
TEST_F(OffsetterTest, AnEllipticalArcByDistanceMakesNothingWithoutBlamingTheClick) {
  Distance(5);
  ydhost::Object& arc = host.Doc().NewObject(ydhost::kArcNode);
  arc.box = WorldRect{30, -50, -30, 50};
  arc.startAngle = 0;
  arc.sweepAngle = 90;
  arc.selected = true;
  const size_t alerts = AlertTexts().size();
  Run("tool Offsetter\ntool-click 200 200\ntool-end\n");
  EXPECT_EQ(OnLayer(ydhost::kArcNode).size(), 1u);
  ASSERT_GT(AlertTexts().size(), alerts);
  EXPECT_NE(LastAlert().find("Nothing came of the offset."), std::string::npos) << LastAlert();
}

// A click on the line itself gives no side: nothing is made and the user is
// told, unless host preference 0 asks for quiet.
TEST_F(OffsetterTest, AClickOnTheLineMakesNothing) {
  Distance(5);
  Run("line l 0 0 100 0\nselect l\ntool Offsetter\ntool-click 50 0\ntool-end\n");
  EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), 1u);
  EXPECT_NE(LastAlert().find("lies on the object itself"), std::string::npos) << LastAlert();
}

// An object on the layer plane picked while a working plane the host cannot
// place is active: in plan the click is carried through that plane (and
// lands on the origin, on the line); in a 3D view the cursor's own 3D point
// gives the side.
TEST_F(OffsetterTest, InA3DViewTheCursorsOwnPointGivesTheSide) {
  Distance(5);
  struct Case {
    const char* projection;
    size_t lines;
  } cases[] = {{"7", 1u}, {"0", 2u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.projection);
    Run(std::string("view-projection ") + c.projection + "\nactive-planar-ref 999999\n");
    Run("line l 0 0 60 80\nselect l\ntool Offsetter\ntool-click 50 0\ntool-end\n");
    EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), c.lines);
    for (const ydhost::Object* o : OnLayer(ydhost::kLineNode))
      if (o != Labelled("l")) {
        // Right of (0,0)->(60,80), where the click is.
        EXPECT_NEAR(o->verts[0].pt.x, 4, 1e-9);
        EXPECT_NEAR(o->verts[0].pt.y, -3, 1e-9);
      }
    Run("active-planar-ref 0\nview-projection 7\nselect none\n");
    for (const ydhost::Object* o : OnLayer(ydhost::kLineNode)) host.Doc().Delete(o->id);
  }
}

// A zero distance opens the preferences; cancelled, nothing is made and no
// alert is shown; confirmed with a distance, the offset is made with it and
// the settings are saved for the next run.
TEST_F(OffsetterTest, AZeroDistanceAsksForTheDistance) {
  Distance(0);
  Run("line l 0 0 100 0\nselect l\ndialog-script for OffsetPreferences cancel\ntool Offsetter\n"
      "tool-click 50 10\ntool-end\n");
  EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), 1u);
  EXPECT_TRUE(AlertTexts().empty());
  Run("select l\ndialog-script for OffsetPreferences set 7 12; set 17 1; ok\ntool Offsetter\n"
      "tool-click 50 10\ntool-end\n");
  const auto lines = OnLayer(ydhost::kLineNode);
  ASSERT_EQ(lines.size(), 2u);
  const ydhost::Object* made = lines[0] == Labelled("l") ? lines[1] : lines[0];
  EXPECT_NEAR(made->verts[0].pt.y, 12, 1e-12);
  std::u16string value;
  ASSERT_TRUE(ydhost::GetSavedSetting(u"OffsetterPreferences", u"DistanceTextEdit", value));
  EXPECT_EQ(ydhost::ToUtf8(value), "12");
  ASSERT_TRUE(ydhost::GetSavedSetting(u"OffsetterPreferences", u"SmoothCornersCheck", value));
  EXPECT_EQ(ydhost::ToUtf8(value), "1");
}

// Every OK press saves the dialog's choices, also one refused for a distance
// that is not a number (the dialog stays open on the field).
TEST_F(OffsetterTest, AnOkRefusedForItsDistanceStillSavesTheChoices) {
  Distance(5);
  Run("line l 0 0 100 0\nselect l\ntool Offsetter\n"
      "dialog-script for OffsetPreferences set 7 tall; set 17 1; set 18 1; ok; cancel\ntool-mode 3 1\n");
  // Read before the set-down writes the tool's own settings back.
  std::u16string value;
  ASSERT_TRUE(ydhost::GetSavedSetting(u"OffsetterPreferences", u"SmoothCornersCheck", value));
  EXPECT_EQ(ydhost::ToUtf8(value), "1");
  ASSERT_TRUE(ydhost::GetSavedSetting(u"OffsetterPreferences", u"CreateClosedShapeCheck", value));
  EXPECT_EQ(ydhost::ToUtf8(value), "1");
  // The distance stays what it was.
  ASSERT_TRUE(ydhost::GetSavedSetting(u"OffsetterPreferences", u"DistanceTextEdit", value));
  EXPECT_EQ(ydhost::ToUtf8(value), "5");
  Run("tool-end\n");
}

// Saved values that are missing, not numbers or not exactly 1 read as the
// defaults.
TEST_F(OffsetterTest, SavedSwitchesReadTrueOnlyForOne) {
  struct Case {
    const char16_t* text;
    bool on;
  } cases[] = {{u"1", true}, {u"2", false}, {u"yes", false}, {u"", false}, {u"1.0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ydhost::ToUtf8(c.text));
    ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetByPointRadio", c.text);
    host.UnloadAll();
    std::string error;
    module = host.Load(std::string(YD_PLUGIN_DIR) + "/offsetter.so", &error);
    ASSERT_NE(module, nullptr);
    Run("tool Offsetter\n");
    auto& session = ydhost::Extensions::Of(host).Tool();
    ASSERT_FALSE(session.modeBar.empty());
    EXPECT_EQ(session.modeBar[0].value, c.on ? 2 : 1);
    Run("tool-end\n");
  }
}

// By point: the press collects, the drag previews at the cursor's distance,
// the completion makes the offset there.
TEST_F(OffsetterTest, ByPointFollowsTheDraggedPoint) {
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetByPointRadio", u"1");
  Run("rect r 0 0 100 100\nselect r\ntool Offsetter\ntool-click 120 50\ntool-move 130 50\n");
  const auto& feedback = ydhost::ToolState::Of(host).feedback;
  bool previewed = false;
  for (const auto& f : feedback) previewed = previewed || !f.points.empty();
  EXPECT_TRUE(previewed) << "the preview draws the offset";
  Run("tool-complete\ntool-end\n");
  const auto boxes = OnLayer(ydhost::kBoxNode);
  ASSERT_EQ(boxes.size(), 2u);
  const ydhost::Object* made = boxes[0] == Labelled("r") ? boxes[1] : boxes[0];
  EXPECT_NEAR(made->box.right, 130, 1e-6);
  EXPECT_NEAR(made->box.left, -30, 1e-6);
}

// Dragged by point, a rectangle or an oval is measured by the host's distance
// routine on its fine polygon, as every other outline.
TEST_F(OffsetterTest, ByPointAShapeIsMeasuredByTheHostsDistanceRoutine) {
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetByPointRadio", u"1");
  for (const char* shape : {"rect", "oval"}) {
    SCOPED_TRACE(shape);
    Run(std::string(shape) + " s 0 0 100 100\nselect s\ntool Offsetter\ntool-click 120 50\n");
    host.Log().Clear();
    Run("tool-move 130 50\n");
    size_t measured = 0;
    for (const ydhost::CallRecord& r : host.Log().Records()) measured += r.channel == "routine" && r.selector == 829;
    EXPECT_GT(measured, 0u);
    Run("tool-end\nselect none\n");
    for (const ydhost::Object* o : OnLayer(std::string(shape) == "rect" ? ydhost::kBoxNode : ydhost::kOvalNode))
      host.Doc().Delete(o->id);
  }
}

// The mode bar's first group decides how a distance is taken: after by point
// was chosen in the preferences dialog, the group still reads by distance,
// so the typed distance is kept, on the side of the cursor.
TEST_F(OffsetterTest, TheModeBarsFirstGroupDecidesHowTheDistanceIsTaken) {
  Distance(10);
  Run("rect r 0 0 100 100\nselect r\ntool Offsetter\ndialog-script for OffsetPreferences set 5 1; ok\n"
      "tool-mode 3 1\ntool-click 120 50\ntool-move 130 50\ntool-complete\ntool-end\n");
  const auto boxes = OnLayer(ydhost::kBoxNode);
  ASSERT_EQ(boxes.size(), 2u) << LastAlert();
  const ydhost::Object* made = boxes[0] == Labelled("r") ? boxes[1] : boxes[0];
  EXPECT_NEAR(made->box.right, 110, 1e-6);
  EXPECT_NEAR(made->box.left, -10, 1e-6);
}

// The data bar: the first click shows a one-field bar labelled "Distance";
// a distance typed into it while dragging by point is locked: the offset is
// made at it, not at the cursor's distance, and it becomes the saved
// distance; text that is no dimension changes nothing; clearing the field
// unlocks it; the bar goes when the action ends.
TEST_F(OffsetterTest, ADistanceTypedIntoTheDataBarIsLocked) {
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetByPointRadio", u"1");
  Run("rect r 0 0 100 100\nselect r\ntool Offsetter\ntool-click 120 50\ntool-move 130 50\n");
  std::string bars = Run("custombars\n");
  EXPECT_NE(bars.find("custom bars: 1, shown 1"), std::string::npos) << bars;
  EXPECT_NE(bars.find("0 Distance = "), std::string::npos) << bars;
  Run("databar type 0 abc\n");
  EXPECT_EQ(Run("custombars\n").find("(locked)"), std::string::npos) << "no dimension, no lock";
  Run("databar type 0 10\n");
  bars = Run("custombars\n");
  EXPECT_NE(bars.find("0 Distance = 10 (locked)"), std::string::npos) << bars;
  Run("tool-move 170 50\ntool-complete\ntool-end\n");
  const auto boxes = OnLayer(ydhost::kBoxNode);
  ASSERT_EQ(boxes.size(), 2u);
  const ydhost::Object* made = boxes[0] == Labelled("r") ? boxes[1] : boxes[0];
  EXPECT_NEAR(made->box.right, 110, 1e-6) << "the locked 10, not the cursor's 70";
  EXPECT_NEAR(made->box.left, -10, 1e-6);
  EXPECT_NEAR(made->box.top, 110, 1e-6);
  std::u16string saved;
  ASSERT_TRUE(ydhost::GetSavedSetting(u"OffsetterPreferences", u"DistanceTextEdit", saved));
  EXPECT_EQ(std::stod(ydhost::ToUtf8(saved)), 10);
  EXPECT_NE(Run("custombars\n").find("custom bars: 0"), std::string::npos) << "released with the action";

  // Cleared: the next drag follows the cursor again.
  Run("select r\ntool Offsetter\ntool-click 120 50\ntool-move 130 50\ndatabar type 0 10\ndatabar clear 0\n");
  EXPECT_EQ(Run("custombars\n").find("(locked)"), std::string::npos);
  Run("tool-move 140 50\ntool-complete\ntool-end\n");
  bool grownTo40 = false;
  for (const ydhost::Object* b : OnLayer(ydhost::kBoxNode)) grownTo40 = grownTo40 || std::fabs(b->box.right - 140) < 1e-6;
  EXPECT_TRUE(grownTo40);

  // Every point of an action taken back: the bar goes with them.
  Run("select r\ntool Offsetter\ntool-click 120 50\n");
  EXPECT_NE(Run("custombars\n").find("custom bars: 1"), std::string::npos);
  Run("tool-reset\n");
  Yardlow::Extension::ToolPointRemovedMessage removed(106);
  ydhost::Extensions::Of(host).Tool().Send(removed);
  EXPECT_NE(Run("custombars\n").find("custom bars: 0, shown 0"), std::string::npos);
  Run("tool-end\n");
}

// A source with a texture of its own hands its part-3 texture to the
// offset; one without gives the offset none.
TEST_F(OffsetterTest, TheOffsetTakesTheSourcesOwnTexture) {
  const auto* set = host.SDK().Get<YDFC::SDKOps::SetObjectTextureRef>();
  const auto* get = host.SDK().Get<YDFC::SDKOps::GetObjectTexturePart>();
  ASSERT_TRUE(set && get);
  Distance(10);
  for (int32_t texture : {0, 42}) {
    SCOPED_TRACE(texture);
    Run("select none\nrect s 0 0 100 100\n");
    const ydhost::Object* source = Labelled("s");
    ASSERT_NE(source, nullptr);
    if (texture) (*set)(ydhost::Document::HandleOf(source->id), texture, 3);
    std::set<ydhost::ObjectId> before;
    for (const ydhost::Object* o : OnLayer(ydhost::kBoxNode)) before.insert(o->id);
    Run("select s\ntool Offsetter\ntool-click 150 50\ntool-end\n");
    const ydhost::Object* made = nullptr;
    for (const ydhost::Object* o : OnLayer(ydhost::kBoxNode))
      if (!before.count(o->id) && std::fabs(o->box.right - 110) < 1e-9) made = o;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ((*get)(ydhost::Document::HandleOf(made->id), 3), texture);
  }
}

// A path object is offset along its path: a copy of it whose path is the
// offset of the path (25 outside the closed outline here), selected, after
// the source; the source keeps its own path; one undo step takes it back.
TEST_F(OffsetterTest, APathObjectGetsACopyAlongTheOffsetPath) {
  Distance(25);
  Run("site-model on\npoly p 0 0 400 0 400 300 0 300\npath-object Pathextrude p as po\nselect po\ntool Offsetter\n"
      "tool-click 200 -100\ntool-end\nsite-model off\n");
  const auto objects = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(objects.size(), 2u) << Run("alerts\n");
  const ydhost::Object* made = objects[0] == Labelled("po") ? objects[1] : objects[0];
  EXPECT_TRUE(made->selected);
  auto pathOf = [&](const ydhost::Object* o) -> const ydhost::Object* {
    for (ydhost::ObjectId g : host.Doc().ListOf(o->id, ydhost::ListKind::Aux))
      for (ydhost::ObjectId m : host.Doc().ListOf(g, ydhost::ListKind::Members)) return host.Doc().Find(m);
    return nullptr;
  };
  const ydhost::Object* path = pathOf(made);
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(path->closed);
  bool pathTold = false;
  for (const auto& [id, kind] : ydhost::SiteModelNotices()) pathTold = pathTold || (id == path->id && kind == 1);
  EXPECT_TRUE(pathTold) << "the made path is a created object, handed to the site model";
  std::vector<WorldPt> pts;
  for (const auto& v : path->verts) pts.push_back(v.pt);
  ASSERT_EQ(pts.size(), 4u);
  for (const WorldPt& p : pts) {
    EXPECT_NEAR(std::fabs(p.x - 200), 225, 1e-9);
    EXPECT_NEAR(std::fabs(p.y - 150), 175, 1e-9);
  }
  ExpectAllAt(pts, BLine{BPoint(0, 0), BPoint(400, 0), BPoint(400, 300), BPoint(0, 300), BPoint(0, 0)},
              25 * std::sqrt(2.0));
  const ydhost::Object* own = pathOf(Labelled("po"));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->type, ydhost::kPieceWiseNurbsCurveNode) << "the source keeps its path";
  Run("undo\n");
  EXPECT_EQ(OnLayer(ydhost::kParametricNode).size(), 1u);
}

// Groups go through the host's offset: the pieces of the members that can be
// offset, in one group.
TEST_F(OffsetterTest, AGroupGivesAGroupOfPieces) {
  Distance(5);
  Run("poly a 0 0 0 100 100 100 100 0\npoly b 0 200 0 300 100 300 100 200\ngroup g a b\nselect g\n"
      "tool Offsetter\ntool-click 0 -500\ntool-end\n");
  const auto groups = OnLayer(ydhost::kGroupNode);
  ASSERT_EQ(groups.size(), 2u);
  const ydhost::Object* made = groups[0] == Labelled("g") ? groups[1] : groups[0];
  EXPECT_FALSE(made->selected) << "a new group is not selected";
  const auto members = host.Doc().ListOf(made->id, ydhost::ListKind::Members);
  ASSERT_EQ(members.size(), 2u);
  for (ydhost::ObjectId m : members) {
    const ydhost::Object* piece = host.Doc().Find(m);
    ASSERT_NE(piece, nullptr);
    ASSERT_FALSE(piece->verts.empty());
    double left = 1e100, right = -1e100;
    for (const ydhost::Vertex& v : piece->verts) left = std::min(left, v.pt.x), right = std::max(right, v.pt.x);
    EXPECT_NEAR(left, -5, 1e-6);
    EXPECT_NEAR(right, 105, 1e-6) << "each square grows by 5 on every side";
  }
}

// The pieces of a group take the attributes of the first member that can be
// offset, in the group's order, a nested group's members where it stands.
TEST_F(OffsetterTest, AGroupsPiecesTakeTheFirstMembersAttributes) {
  Distance(5);
  Run("poly a 0 0 0 100 100 100 100 0\npoly b 0 200 0 300 100 300 100 200\nattributes a weight 7\n"
      "attributes b weight 3\ngroup inner a\ngroup g inner b\nselect g\ntool Offsetter\ntool-click 0 -500\n"
      "tool-end\n");
  const ydhost::Object* made = nullptr;
  for (const ydhost::Object* o : OnLayer(ydhost::kGroupNode))
    if (o != Labelled("g")) made = o;
  ASSERT_NE(made, nullptr);
  size_t pieces = 0;
  std::vector<ydhost::ObjectId> todo = host.Doc().ListOf(made->id, ydhost::ListKind::Members);
  while (!todo.empty()) {
    const ydhost::Object* m = host.Doc().Find(todo.back());
    todo.pop_back();
    ASSERT_NE(m, nullptr);
    if (m->type == ydhost::kGroupNode) {
      for (ydhost::ObjectId n : host.Doc().ListOf(m->id, ydhost::ListKind::Members)) todo.push_back(n);
      continue;
    }
    ++pieces;
    EXPECT_EQ(m->attrs.lineWeight, 7) << "piece " << m->id;
  }
  EXPECT_GE(pieces, 2u);
}

// A 3D polygon that is not flat is refused; a level one is offset in its
// plane.
TEST_F(OffsetterTest, ThreeDPolygonsMustBeFlat) {
  Distance(5);
  for (bool flat : {false, true}) {
    SCOPED_TRACE(flat);
    ydhost::Object& p = host.Doc().NewObject(ydhost::kPoly3DNode);
    p.verts3 = {WorldPt3{0, 0, 10}, WorldPt3{100, 0, 10}, WorldPt3{100, 100, flat ? 10.0 : 30.0},
                WorldPt3{0, 100, 10}};
    p.closed = true;
    p.selected = true;
    const ydhost::ObjectId id = p.id;
    const size_t before = OnLayer(ydhost::kPoly3DNode).size();
    Run("tool Offsetter\ntool-click 200 50\ntool-end\n");
    if (!flat) {
      EXPECT_NE(LastAlert().find("not flat"), std::string::npos) << LastAlert();
      EXPECT_EQ(OnLayer(ydhost::kPoly3DNode).size(), before);
    } else {
      const auto polys = OnLayer(ydhost::kPoly3DNode);
      ASSERT_EQ(polys.size(), before + 1);
      const ydhost::Object* made = polys.back()->id == id ? polys[polys.size() - 2] : polys.back();
      for (const WorldPt3& v : made->verts3) EXPECT_DOUBLE_EQ(v.z, 10);
    }
    Run("select none\n");
    host.Doc().Delete(id);
  }
}

// A selected closed square on the slanted plane z = x.
ydhost::ObjectId SelectedSlantedSquare(ydhost::Host& host) {
  ydhost::Object& p = host.Doc().NewObject(ydhost::kPoly3DNode);
  p.verts3 = {WorldPt3{0, 0, 0}, WorldPt3{100, 0, 100}, WorldPt3{100, 100, 100}, WorldPt3{0, 100, 0}};
  p.closed = true;
  p.selected = true;
  return p.id;
}

// The curve conversion of a 3D polygon turns preference 9871 on only around
// itself: a setting that was on before stays on.
TEST_F(OffsetterTest, AThreeDPolygonOffsetKeepsPreference9871) {
  Distance(5);
  SelectedSlantedSquare(host);
  Run("preference 9871 1\ntool Offsetter\ntool-click 200 50\ntool-end\n");
  EXPECT_EQ(host.Doc().State().preferences.at(9871), std::vector<uint8_t>{1});
}

// A flat 3D polygon on a slanted plane (z = x) is offset in that plane: the
// offset's corners stay on the plane, each 5 from both sides of its corner
// (a mitred corner, 5 times the square root of 2 away), outside the square.
TEST_F(OffsetterTest, ASlantedFlatPolygonIsOffsetInItsPlane) {
  Distance(5);
  const ydhost::ObjectId id = SelectedSlantedSquare(host);
  Run("tool Offsetter\ntool-click 200 50\ntool-end\n");
  const auto polys = OnLayer(ydhost::kPoly3DNode);
  ASSERT_EQ(polys.size(), 2u) << LastAlert();
  const ydhost::Object* made = polys[0]->id == id ? polys[1] : polys[0];
  ASSERT_EQ(made->verts3.size(), 4u);
  const ydhost::Object* source = host.Doc().Find(id);
  for (const WorldPt3& v : made->verts3) {
    EXPECT_NEAR(v.z, v.x, 1e-9) << "on the plane";
    double nearest = 1e300;
    for (const WorldPt3& c : source->verts3)
      nearest = std::fmin(nearest, std::sqrt((v.x - c.x) * (v.x - c.x) + (v.y - c.y) * (v.y - c.y) + (v.z - c.z) * (v.z - c.z)));
    // Within the grid of the host's integer clipper (the plane's own
    // coordinates of this square are irrational).
    EXPECT_NEAR(nearest, 5 * std::sqrt(2.0), 1e-3);
    // Outside: beyond the square's own extent along the plane.
    EXPECT_TRUE(v.y < 0 || v.y > 100);
  }
}

// A selected level curve at height 5 from (x, y) along +x by 100, then up
// by 100.
ydhost::ObjectId SelectedLevelCurve(ydhost::Host& host, double x, double y) {
  ydhost::Object& c = host.Doc().NewObject(ydhost::kPieceWiseNurbsCurveNode);
  ydhost::CurvePiece piece;
  piece.points = {WorldPt3{x, y, 5}, WorldPt3{x + 100, y, 5}, WorldPt3{x + 100, y + 100, 5}};
  piece.values = {0, 100, 200};
  c.curve = std::make_shared<std::vector<ydhost::CurvePiece>>(std::vector<ydhost::CurvePiece>{piece});
  c.selected = true;
  return c.id;
}

// A curve the host cannot measure (a single point has no course) gives no
// side: by distance the user is told that the curve's side was not found.
TEST_F(OffsetterTest, ACurveWithoutADistanceTellsThatItsSideWasNotFound) {
  Distance(10);
  const ydhost::ObjectId source = SelectedLevelCurve(host, 300, 200);
  host.Doc().Change(source).curve->front().points.resize(1);
  host.Doc().Change(source).curve->front().values.resize(1);
  const size_t alerts = AlertTexts().size();
  Run("tool Offsetter\ntool-click 350 170\ntool-end\n");
  EXPECT_EQ(OnLayer(ydhost::kPieceWiseNurbsCurveNode).size(), 1u);
  ASSERT_GT(AlertTexts().size(), alerts);
  EXPECT_NE(LastAlert().find("The side of the curve could not be found."), std::string::npos) << LastAlert();
}

// The click side of a path in space is measured on a curve: a 3D polygon on
// the NURBS curve made of a copy of it (host routine 821), a NURBS curve on
// its path (host routine 1233); the offset lies on the click's side and no
// scratch curve is left behind.
TEST_F(OffsetterTest, APathInSpaceIsMeasuredOnItsCurve) {
  Distance(10);
  for (bool nurbs : {false, true}) {
    SCOPED_TRACE(nurbs ? "NURBS curve" : "3D polygon");
    ydhost::ObjectId source = 0;
    if (nurbs) {
      source = SelectedLevelCurve(host, 300, 200);
    } else {
      ydhost::Object& path = host.Doc().NewObject(ydhost::kPoly3DNode);
      path.verts3 = {WorldPt3{300, 200, 5}, WorldPt3{400, 200, 5}, WorldPt3{400, 300, 5}};
      path.selected = true;
      source = path.id;
    }
    const int16_t type = nurbs ? ydhost::kPieceWiseNurbsCurveNode : ydhost::kPoly3DNode;
    const size_t before = OnLayer(type).size();
    host.Log().Clear();
    Run("tool Offsetter\ntool-click 350 170\ntool-end\n");  // right of the first leg
    size_t asked = 0;
    for (const ydhost::CallRecord& r : host.Log().Records())
      if (r.channel == "routine" && r.selector == (nurbs ? 1233 : 821)) ++asked;
    EXPECT_GE(asked, 1u);
    const auto made = OnLayer(type);
    ASSERT_EQ(made.size(), before + 1) << LastAlert();
    const ydhost::Object* offset = made.back()->id == source ? made[made.size() - 2] : made.back();
    if (nurbs) {
      ASSERT_TRUE(offset->curve);
      EXPECT_NEAR(offset->curve->front().points.front().y, 190, 1e-9);
    } else {
      ASSERT_FALSE(offset->verts3.empty());
      EXPECT_NEAR(offset->verts3.front().y, 190, 1e-9);
      EXPECT_TRUE(OnLayer(ydhost::kPieceWiseNurbsCurveNode).empty()) << "the measured curve is deleted";
    }
    Run("select none\n");
    host.Doc().Delete(offset->id);
    host.Doc().Delete(source);
  }
}

// While a curve is offset by point, the curve itself is drawn as the host
// flattens it, piece by piece: along its own course, not as the rectangle
// of its bounds; on a screen-aligned plane too, as preview lines on the
// curve's plane.
TEST_F(OffsetterTest, ACurveBeingOffsetByPointIsDrawnAlongItsCourse) {
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetByPointRadio", u"1");
  for (bool screenAligned : {false, true}) {
    SCOPED_TRACE(screenAligned);
    host.SDK().On<YDFC::SDKOps::IsPlanarRefScreenAligned>([=](int32_t) { return screenAligned; });
    const ydhost::ObjectId source = SelectedLevelCurve(host, 300, 200);
    Run("tool Offsetter\ntool-click 350 170\n");
    auto& feedback = ydhost::ToolState::Of(host).feedback;
    const size_t before = feedback.size();
    Run("tool-move 350 160\n");
    bool alongFirstLeg = false, boundsEdge = false;
    size_t screen = 0;
    for (size_t i = before; i < feedback.size(); ++i) {
      screen += feedback[i].op == "screen-line";
      const auto& p = feedback[i].points;
      if (p.size() < 2) continue;
      const WorldPt3 &a = p[0], &b = p[1];
      alongFirstLeg = alongFirstLeg || (std::fabs(a.y - 200) < 1e-6 && std::fabs(b.y - 200) < 1e-6 &&
                                        a.x >= 300 - 1e-6 && b.x <= 400 + 1e-6 && a.x != b.x);
      // The left edge of the curve's bounds, which the curve never runs along.
      boundsEdge =
          boundsEdge || (std::fabs(a.x - 300) < 1e-6 && std::fabs(b.x - 300) < 1e-6 && std::fabs(a.y - b.y) > 50);
    }
    Run("tool-end\nselect none\n");
    host.Doc().Delete(source);
    EXPECT_TRUE(alongFirstLeg) << "the curve's own course is drawn";
    EXPECT_FALSE(boundsEdge) << "not its bounds";
    EXPECT_EQ(screen, 0u) << "drawn on the curve's plane";
  }
}

// A group member of a hundred vertices or more is still drawn while the
// group is offset by point: the limit is a polygon's own.
TEST_F(OffsetterTest, AGroupsManyVertexMemberIsPreviewed) {
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetByPointRadio", u"1");
  std::string poly = "poly a";
  for (int k = 0; k < 120; ++k)
    poly += " " + std::to_string(100 * std::cos(2 * M_PI * k / 120)) + " " + std::to_string(100 * std::sin(2 * M_PI * k / 120));
  Run(poly + "\ngroup g a\nselect g\ntool Offsetter\ntool-click 0 150\n");
  auto& feedback = ydhost::ToolState::Of(host).feedback;
  const size_t before = feedback.size();
  Run("tool-move 0 140\n");
  const size_t drawn = feedback.size() - before;
  Run("tool-end\n");
  EXPECT_GE(drawn, 100u) << "the offset member's edges are drawn";
}

// A 3D polygon offset into a curve with the closed-shape switch: the
// polygon is turned into a curve to be joined with the offset; that curve
// is scratch, and an undo of the offset leaves only the source.
TEST_F(OffsetterTest, AThreeDPolygonsScratchCurveDoesNotComeBackOnUndo) {
  Distance(10);
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"CreateClosedShapeCheck", u"1");
  const auto offset = *host.SDK().Get<YDFC::SDKOps::OffsetObject>();
  const auto toCurve = *host.SDK().Get<YDFC::SDKOps::ConvertToNURBS>();
  host.SDK().On<YDFC::SDKOps::OffsetObject>([&](KDObjectHandle o, double d, bool smooth) -> KDObjectHandle {
    KDObjectHandle r = offset(o, d, smooth);
    if (!r || host.Doc().Find(ydhost::Document::IdOf(r))->type != ydhost::kPoly3DNode) return r;
    KDObjectHandle curve = toCurve(r, false);
    host.Doc().Delete(ydhost::Document::IdOf(r));
    return curve;
  });
  ydhost::Object& p = host.Doc().NewObject(ydhost::kPoly3DNode);
  p.verts3 = {WorldPt3{0, 0, 5}, WorldPt3{100, 0, 5}, WorldPt3{100, 100, 5}};
  p.selected = true;
  Run("tool Offsetter\ntool-click 50 -30\ntool-end\n");
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"CreateClosedShapeCheck", u"0");
  bool joined = false;
  for (const std::string& line : ydhost::OffsetRequestLog()) joined = joined || line.rfind("4124 ", 0) == 0;
  ASSERT_TRUE(joined) << "the closed curve is made by the host";
  EXPECT_EQ(OnLayer(ydhost::kPieceWiseNurbsCurveNode).size(), 1u) << "the closed curve alone";
  Run("undo\n");
  EXPECT_TRUE(OnLayer(ydhost::kPieceWiseNurbsCurveNode).empty()) << "no scratch curve comes back";
  EXPECT_EQ(OnLayer(ydhost::kPoly3DNode).size(), 1u);
}

// The by-point preview of a 3D path's offset is drawn in the offset's line
// weight (host preference 251); with the closed-shape switch the two ends
// of the path and of its offset are joined by 3D lines.
TEST_F(OffsetterTest, AThreeDPathsOffsetPreviewTakesItsWeightAndJoinsTheEnds) {
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetByPointRadio", u"1");
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"CreateClosedShapeCheck", u"1");
  ydhost::Object& path = host.Doc().NewObject(ydhost::kPoly3DNode);
  path.verts3 = {WorldPt3{300, 200, 5}, WorldPt3{400, 200, 5}, WorldPt3{400, 300, 5}};
  path.attrs.lineWeight = 7;
  path.selected = true;
  Run("tool Offsetter\ntool-click 350 170\n");
  auto& feedback = ydhost::ToolState::Of(host).feedback;
  const size_t before = feedback.size();
  Run("tool-move 350 190\n");  // 10 right of the first leg
  const auto& bytes = host.Doc().State().preferences.at(251);
  int16_t weight = 0;
  std::memcpy(&weight, bytes.data(), std::min(bytes.size(), sizeof weight));
  bool startJoined = false, endJoined = false;
  std::ostringstream seen;
  for (size_t i = before; i < feedback.size(); ++i) {
    const auto& p = feedback[i].points;
    for (const WorldPt3& q : p) seen << " (" << q.x << "," << q.y << "," << q.z << ")";
    seen << "\n";
    if (p.size() < 2) continue;
    auto at = [](const WorldPt3& q, double x, double y) { return std::fabs(q.x - x) < 1e-6 && std::fabs(q.y - y) < 1e-6; };
    startJoined = startJoined || (at(p[0], 300, 200) && at(p[1], 300, 190));
    endJoined = endJoined || (at(p[0], 400, 300) && at(p[1], 410, 300));
  }
  Run("tool-end\n");
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"CreateClosedShapeCheck", u"0");
  EXPECT_EQ(weight, 7);
  EXPECT_TRUE(startJoined) << seen.str();
  EXPECT_TRUE(endJoined) << seen.str();
}

// A level curve offset with the closed-shape switch: one closed curve, the
// source's points followed by the offset's from its last to its first (the
// host joins them); no scratch curve is left behind.
TEST_F(OffsetterTest, ACurveAndItsOffsetMakeOneClosedCurve) {
  Distance(10);
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"CreateClosedShapeCheck", u"1");
  const ydhost::ObjectId source = SelectedLevelCurve(host, 0, 0);
  Run("tool Offsetter\ntool-click 50 -30\ntool-end\n");
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"CreateClosedShapeCheck", u"0");
  const auto curves = OnLayer(ydhost::kPieceWiseNurbsCurveNode);
  ASSERT_EQ(curves.size(), 2u) << LastAlert();
  const ydhost::Object* made = curves[0]->id == source ? curves[1] : curves[0];
  EXPECT_TRUE(made->closed);
  ASSERT_TRUE(made->curve);
  ASSERT_EQ(made->curve->size(), 1u);
  const auto& pts = made->curve->front().points;
  ASSERT_EQ(pts.size(), 7u);
  const double want[7][2] = {{0, 0}, {100, 0}, {100, 100}, {110, 100}, {110, -10}, {0, -10}, {0, 0}};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_NEAR(pts[i].x, want[i][0], 1e-9) << i;
    EXPECT_NEAR(pts[i].y, want[i][1], 1e-9) << i;
    EXPECT_EQ(pts[i].z, 5) << i;
  }
  Run("undo\n");
  EXPECT_EQ(OnLayer(ydhost::kPieceWiseNurbsCurveNode).size(), 1u);
}

}  // namespace

namespace {

// One straight wall by distance: a copy of the wall (its thickness kept)
// along the offset of its centre line on the click's side; with the
// near-edge switch (read when the tool's sink is made, so a fresh plug-in
// load each) the typed distance is the gap between the facing faces.
class OffsetterWallTest : public OffsetterTest {
 protected:
  void Check(const char* click, bool nearEdge, double y) {
    SCOPED_TRACE(std::string(click) + (nearEdge ? " near edge" : ""));
    Run("wall w 0 0 3000 0 thickness 200\nselect w\ntool Offsetter\ntool-click " + std::string(click) +
        "\ntool-end\n");
    const auto walls = OnLayer(ydhost::kWallNode);
    ASSERT_EQ(walls.size(), 2u);
    const ydhost::Object* made = walls[0] == Labelled("w") ? walls[1] : walls[0];
    EXPECT_FALSE(made->selected) << "a new wall is not selected";
    ASSERT_EQ(made->verts.size(), 2u);
    EXPECT_NEAR(made->verts[0].pt.x, 0, 1e-9);
    EXPECT_NEAR(made->verts[0].pt.y, y, 1e-9);
    EXPECT_NEAR(made->verts[1].pt.x, 3000, 1e-9);
    EXPECT_NEAR(made->verts[1].pt.y, y, 1e-9);
    ASSERT_TRUE(made->wall);
    EXPECT_EQ(made->wall->thickness, 200);
    Run("undo\n");
    EXPECT_EQ(OnLayer(ydhost::kWallNode).size(), 1u) << "one undo step takes the new wall back";
    Run("select none\n");
    host.Doc().Delete(Labelled("w")->id);
  }
};

TEST_F(OffsetterWallTest, AStraightWallIsCopiedAlongItsOffset) {
  Distance(500);
  Check("1000 300", false, 500);
  Check("1000 -300", false, -500);
}

// A wall with another object after it in its list goes through the host's
// path of the walls and its walls from that path; a wall with nothing after
// it is copied on its own.
TEST_F(OffsetterWallTest, AWallWithAnObjectAfterItIsRebuiltFromItsPath) {
  Distance(500);
  for (bool followed : {false, true}) {
    SCOPED_TRACE(followed);
    const size_t logged = ydhost::OffsetRequestLog().size();
    Run(std::string("wall w 0 0 3000 0 thickness 200\n") + (followed ? "line l 0 5000 100 5000\n" : "") +
        "select w\ntool Offsetter\ntool-click 1000 300\ntool-end\n");
    bool built = false;
    const auto& log = ydhost::OffsetRequestLog();
    for (size_t i = logged; i < log.size(); ++i) built = built || log[i].rfind("3659 ", 0) == 0;
    EXPECT_EQ(built, followed);
    const auto walls = OnLayer(ydhost::kWallNode);
    ASSERT_EQ(walls.size(), 2u);
    const ydhost::Object* made = walls[0] == Labelled("w") ? walls[1] : walls[0];
    ASSERT_EQ(made->verts.size(), 2u);
    EXPECT_NEAR(made->verts[0].pt.y, 500, 1e-6);
    EXPECT_NEAR(made->verts[1].pt.y, 500, 1e-6);
    Run("select none\n");
    host.Doc().Delete(made->id);
    host.Doc().Delete(Labelled("w")->id);
    if (followed) host.Doc().Delete(Labelled("l")->id);
  }
}

TEST_F(OffsetterWallTest, TheNearEdgeSwitchKeepsTheGapBetweenTheFaces) {
  host.UnloadAll();
  Distance(500);
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetNearEdgeRadio", u"1");
  ASSERT_NE(LoadPlugin("offsetter"), nullptr);
  // 500 between the faces of two walls 200 thick: centre lines 700 apart.
  Check("1000 300", true, 700);
  Check("1000 -300", true, -700);
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetNearEdgeRadio", u"0");
}

}  // namespace

namespace {

// Round walls and chains of joined walls: a round wall's copy lies on the
// arc offset radially to the click's side; a chain goes through the host's
// path of the centre lines, and each new wall is a copy of the source wall
// it parallels, joined to the next at their corner.
class OffsetterWallChainTest : public OffsetterTest {
 protected:
  // The walls on the layer that are not the labelled sources.
  std::vector<const ydhost::Object*> MadeWalls(std::initializer_list<const char*> sources) {
    std::vector<const ydhost::Object*> out;
    for (int16_t type : {ydhost::kWallNode, ydhost::kRoundWallNode})
      for (const ydhost::Object* w : OnLayer(type)) {
        bool source = false;
        for (const char* s : sources) source = source || w == Labelled(s);
        if (!source) out.push_back(w);
      }
    return out;
  }
  static void ExpectAt(const ydhost::Object* w, double x0, double y0, double x1, double y1) {
    ASSERT_EQ(w->verts.size(), 2u);
    EXPECT_NEAR(w->verts[0].pt.x, x0, 1e-6);
    EXPECT_NEAR(w->verts[0].pt.y, y0, 1e-6);
    EXPECT_NEAR(w->verts[1].pt.x, x1, 1e-6);
    EXPECT_NEAR(w->verts[1].pt.y, y1, 1e-6);
  }
  size_t Joins() {
    size_t n = 0;
    for (const std::string& line : ydhost::OffsetRequestLog()) n += line.rfind("join ", 0) == 0;
    return n;
  }
};

// A half circle of radius 1000 about the origin, running clockwise from
// (-1000, 0) over (0, 1000) to (1000, 0): a click outside gives radius 1300,
// inside 700; the copy keeps the wall's thickness and turning sense.
// A round wall's preview is flattened as an arc's is: at 32 segments with
// the layer's own frame (preference 92), else as the host flattens it.
TEST_F(OffsetterWallChainTest, TheRoundWallPreviewIsFlattenedByTheLayerFramePreference) {
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetByPointRadio", u"1");
  std::vector<size_t> lines;
  for (const char* preference : {"0", "1"}) {
    SCOPED_TRACE(preference);
    Run(std::string("preference 92 ") + preference +
        "\nwall r -1000 0 1000 0 through 0 1000 thickness 250\nselect r\ntool Offsetter\ntool-click 0 1500\n");
    auto& feedback = ydhost::ToolState::Of(host).feedback;
    const size_t before = feedback.size();
    Run("tool-move 0 1400\n");
    lines.push_back(feedback.size() - before);
    Run("tool-end\nselect none\n");
    for (const ydhost::Object* w : MadeWalls({"r"})) host.Doc().Delete(w->id);
    host.Doc().Delete(Labelled("r")->id);
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0], lines[1]) << lines[0] << " and " << lines[1] << " lines drawn";
}

TEST_F(OffsetterWallChainTest, ARoundWallIsCopiedOnTheOffsetArc) {
  Distance(300);
  struct Case {
    const char* click;
    double radius;
  } cases[] = {{"0 1500", 1300}, {"0 500", 700}, {"-300 -200", 700}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    Run("wall r -1000 0 1000 0 through 0 1000 thickness 250\nselect r\ntool Offsetter\ntool-click " +
        std::string(c.click) + "\ntool-end\n");
    const auto made = MadeWalls({"r"});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->type, ydhost::kRoundWallNode);
    ExpectAt(made[0], -c.radius, 0, c.radius, 0);
    ASSERT_TRUE(made[0]->wall);
    EXPECT_NEAR(made[0]->wall->through.x, 0, 1e-6);
    EXPECT_NEAR(made[0]->wall->through.y, c.radius, 1e-6);
    EXPECT_EQ(made[0]->wall->thickness, 250);
    Run("undo\n");
    EXPECT_TRUE(MadeWalls({"r"}).empty()) << "one undo step";
    Run("select none\n");
    host.Doc().Delete(Labelled("r")->id);
  }
}

TEST_F(OffsetterWallChainTest, TheNearEdgeSwitchCountsARoundWallsThickness) {
  host.UnloadAll();
  Distance(300);
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetNearEdgeRadio", u"1");
  ASSERT_NE(LoadPlugin("offsetter"), nullptr);
  Run("wall r -1000 0 1000 0 through 0 1000 thickness 200\nselect r\ntool Offsetter\ntool-click 0 1500\ntool-end\n");
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetNearEdgeRadio", u"0");
  const auto made = MadeWalls({"r"});
  ASSERT_EQ(made.size(), 1u);
  // 300 between the facing faces: the centre lines 500 apart.
  ExpectAt(made[0], -1500, 0, 1500, 0);
}

// With the near-edge switch and by point as confirmed in the preferences, a
// round wall's copy follows the dragged point on either side alike: its
// near face through the point.
TEST_F(OffsetterWallChainTest, ANearEdgeRoundWallByPointIsAlikeOnBothSides) {
  struct Case {
    const char* drag;
    double radius;
  } cases[] = {{"0 1500", 1600}, {"0 500", 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    Run("wall r -1000 0 1000 0 through 0 1000 thickness 200\nselect r\ntool Offsetter\n"
        "dialog-script for OffsetPreferences set 5 1; set 16 1; ok\ntool-mode 3 1\ntool-mode 1 2\n"
        "tool-click " + std::string(c.drag) + "\ntool-move " + c.drag + "\ntool-complete\ntool-end\n");
    const auto made = MadeWalls({"r"});
    ASSERT_EQ(made.size(), 1u) << LastAlert();
    ExpectAt(made[0], -c.radius, 0, c.radius, 0);
    Run("select none\n");
    host.Doc().Delete(made[0]->id);
    host.Doc().Delete(Labelled("r")->id);
  }
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetNearEdgeRadio", u"0");
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetByPointRadio", u"0");
}

// An L of two walls of different thickness, offset 500 towards the inside
// of the corner: two new walls, each a copy of the wall it parallels (its
// thickness), meeting at (2500, 500) and joined there.
TEST_F(OffsetterWallChainTest, AChainOfWallsGivesCopiesJoinedAtTheirCorners) {
  Distance(500);
  const size_t joins = Joins();
  const auto resolution = host.Doc().State().preferences.at(55);
  Run("wall a 0 0 3000 0 thickness 200\nwall b 3000 0 3000 2000 thickness 300\nselect a b\ntool Offsetter\n"
      "tool-click 1000 300\ntool-end\n");
  EXPECT_EQ(host.Doc().State().preferences.at(55), resolution) << "the curve resolution is restored";
  auto made = MadeWalls({"a", "b"});
  ASSERT_EQ(made.size(), 2u);
  std::sort(made.begin(), made.end(), [](auto* p, auto* q) { return p->wall->thickness < q->wall->thickness; });
  ExpectAt(made[0], 0, 500, 2500, 500);
  ExpectAt(made[1], 2500, 500, 2500, 2000);
  EXPECT_EQ(made[0]->wall->thickness, 200);
  EXPECT_EQ(made[1]->wall->thickness, 300);
  EXPECT_EQ(Joins(), joins + 1);
  EXPECT_EQ(OnLayer(ydhost::kPolylineNode).size(), 0u) << "the host's paths are gone";
  Run("undo\n");
  EXPECT_TRUE(MadeWalls({"a", "b"}).empty()) << "one undo step takes every new wall back";
  // The other side, outwards round the corner.
  Run("select a b\ntool Offsetter\ntool-click 1000 -300\ntool-end\n");
  made = MadeWalls({"a", "b"});
  ASSERT_EQ(made.size(), 2u);
  std::sort(made.begin(), made.end(), [](auto* p, auto* q) { return p->wall->thickness < q->wall->thickness; });
  ExpectAt(made[0], 0, -500, 3500, -500);
  ExpectAt(made[1], 3500, -500, 3500, 2000);
}

// Walls the host builds on the path that parallel no source wall stay as
// the host made them and are not joined; they are still placed and recorded
// with the rest, so that the one undo step takes them back too. The source
// walls count as offset all the same: when the sources are moved, they go.
TEST_F(OffsetterWallChainTest, NewWallsThatParallelNoSourceStayUnjoinedAndUndoTakesThemBack) {
  Distance(500);
  auto& requests = host.Requests();
  const ydhost::HostRequestHandler original = requests.at(3659);
  requests[3659] = [&, original](void* in, void* out) {
    std::set<ydhost::ObjectId> before;
    for (const ydhost::Object* w : OnLayer(ydhost::kWallNode)) before.insert(w->id);
    const bool made = original(in, out);
    // Moved off the offset line: no source is 500 away from them any more.
    for (const ydhost::Object* w : OnLayer(ydhost::kWallNode))
      if (!before.count(w->id))
        for (ydhost::Vertex& v : host.Doc().Change(w->id).verts) v.pt.x += 77, v.pt.y += 77;
    return made;
  };
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "sources moved" : "sources kept");
    host.UnloadAll();
    ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetOriginalRadio", move ? u"1" : u"0");
    ASSERT_NE(LoadPlugin("offsetter"), nullptr);
    const size_t joins = Joins();
    Run("wall a 0 0 3000 0 thickness 200\nwall b 3000 0 3000 2000 thickness 300\nselect a b\ntool Offsetter\n"
        "tool-click 1000 300\ntool-end\n");
    ASSERT_EQ(MadeWalls({"a", "b"}).size(), 2u) << "the host's walls stay";
    EXPECT_EQ(Joins(), joins) << "walls that parallel no source are not joined";
    EXPECT_EQ(Labelled("a") == nullptr, move);
    EXPECT_EQ(Labelled("b") == nullptr, move);
    Run("undo\n");
    EXPECT_TRUE(MadeWalls({"a", "b"}).empty()) << "the undo step takes the unmatched walls back";
    ASSERT_NE(Labelled("a"), nullptr);
    ASSERT_NE(Labelled("b"), nullptr);
    Run("select none\n");
    host.Doc().Delete(Labelled("a")->id);
    host.Doc().Delete(Labelled("b")->id);
  }
  // A path the host cannot turn into walls makes nothing: the walls were not
  // offset, and a move keeps them.
  requests[3659] = [](void*, void*) { return false; };
  Run("wall a 0 0 3000 0 thickness 200\nwall b 3000 0 3000 2000 thickness 300\nselect a b\ntool Offsetter\n"
      "tool-click 1000 300\ntool-end\n");
  EXPECT_TRUE(MadeWalls({"a", "b"}).empty());
  EXPECT_NE(Labelled("a"), nullptr);
  EXPECT_NE(Labelled("b"), nullptr);
  EXPECT_NE(LastAlert().find("Nothing came of the offset."), std::string::npos) << LastAlert();
  requests[3659] = original;
  ydhost::SetSavedSetting(u"OffsetterPreferences", u"OffsetOriginalRadio", u"0");
}

// A straight wall leading into a half-round wall (radius 1000 about
// (3000, 1000), turning counter-clockwise from (3000, 0) to (3000, 2000)):
// offset 300 towards the outside the round wall's copy stays round, on
// radius 1300 about the same centre, and the straight copy runs 300 below
// into it; towards the inside, radius 700. The pieces land where the arc
// lands, not as short straight walls.
TEST_F(OffsetterWallChainTest, ARoundWallInAChainIsCopiedRound) {
  Distance(300);
  struct Case {
    const char* click;
    double y, radius;
  } cases[] = {{"1000 -200", -300, 1300}, {"1000 200", 300, 700}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    Run("wall a 0 0 3000 0 thickness 200\nwall r 3000 0 3000 2000 through 4000 1000 thickness 250\n"
        "select a r\ntool Offsetter\ntool-click " + std::string(c.click) + "\ntool-end\n");
    auto made = MadeWalls({"a", "r"});
    ASSERT_EQ(made.size(), 2u) << "one straight and one round copy";
    std::sort(made.begin(), made.end(), [](auto* p, auto* q) { return p->type < q->type; });
    ASSERT_EQ(made[1]->type, ydhost::kRoundWallNode);
    ExpectAt(made[0], 0, c.y, 3000, c.y);
    ExpectAt(made[1], 3000, 1000 - c.radius, 3000, 1000 + c.radius);
    ASSERT_TRUE(made[1]->wall);
    EXPECT_NEAR(made[1]->wall->through.x, 3000 + c.radius, 1e-6);
    EXPECT_NEAR(made[1]->wall->through.y, 1000, 1e-6);
    EXPECT_EQ(made[1]->wall->thickness, 250) << "a copy of the round wall";
    EXPECT_EQ(made[0]->wall->thickness, 200);
    Run("undo\nselect none\n");
    host.Doc().Delete(Labelled("a")->id);
    host.Doc().Delete(Labelled("r")->id);
  }
}

// A straight wall meeting a half-round wall at a right angle (clockwise
// round (4000, 0), radius 1000, from (3000, 0) up over (4000, 1000)):
// offset 300 outside the corner, the straight copy along y -300 runs on to
// where it meets the round copy's circle (radius 700, x = 4000 -
// sqrt(700^2 - 300^2)), and the round copy starts there, its through point
// halfway round to its end (4700, 0).
TEST_F(OffsetterWallChainTest, ARoundWallAtACornerMeetsTheStraightCopyOnItsCircle) {
  Distance(300);
  Run("wall a 0 0 3000 0 thickness 200\nwall r 3000 0 5000 0 through 4000 1000 thickness 250\n"
      "select a r\ntool Offsetter\ntool-click 1000 -200\ntool-end\n");
  auto made = MadeWalls({"a", "r"});
  ASSERT_EQ(made.size(), 2u);
  std::sort(made.begin(), made.end(), [](auto* p, auto* q) { return p->type < q->type; });
  ASSERT_EQ(made[1]->type, ydhost::kRoundWallNode);
  const double x = 4000 - std::sqrt(700.0 * 700.0 - 300.0 * 300.0);
  ExpectAt(made[0], 0, -300, x, -300);
  ExpectAt(made[1], x, -300, 4700, 0);
  ASSERT_TRUE(made[1]->wall);
  // Clockwise from the start angle down to 0 (less a full turn).
  const double start = std::atan2(-300.0, x - 4000), mid = (start - 2 * M_PI) / 2;
  EXPECT_NEAR(made[1]->wall->through.x, 4000 + 700 * std::cos(mid), 1e-6);
  EXPECT_NEAR(made[1]->wall->through.y, 700 * std::sin(mid), 1e-6);
}

// A closed D of a straight wall down the y axis and a half-round wall back
// round (1000, 0) (radius 1000 about the origin), inset 200 from a click
// inside: the straight copy along x 200 and the round copy on radius 800
// meet where that line crosses the circle, y = ±sqrt(800^2 - 200^2).
TEST_F(OffsetterWallChainTest, AClosedChainWithARoundWallIsInsetRound) {
  Distance(200);
  const size_t joins = Joins();
  Run("wall s 0 1000 0 -1000 thickness 100\nwall r 0 -1000 0 1000 through 1000 0 thickness 100\n"
      "select s r\ntool Offsetter\ntool-click 300 0\ntool-end\n");
  EXPECT_EQ(Joins(), joins + 2) << "joined at both corners, the last to the first too";
  auto made = MadeWalls({"s", "r"});
  ASSERT_EQ(made.size(), 2u);
  std::sort(made.begin(), made.end(), [](auto* p, auto* q) { return p->type < q->type; });
  ASSERT_EQ(made[1]->type, ydhost::kRoundWallNode);
  const double y = std::sqrt(800.0 * 800.0 - 200.0 * 200.0);
  ExpectAt(made[0], 200, y, 200, -y);
  ExpectAt(made[1], 200, -y, 200, y);
  ASSERT_TRUE(made[1]->wall);
  EXPECT_NEAR(made[1]->wall->through.x, 800, 1e-6);
  EXPECT_NEAR(made[1]->wall->through.y, 0, 1e-6);
}

// Two walls in line and a third round the corner: the offset path's corner
// between the two in line is no corner and goes, so one new wall spans
// both (a copy of the first it parallels).
TEST_F(OffsetterWallChainTest, WallsInLineGiveOneNewWall) {
  Distance(500);
  Run("wall a 0 0 1000 0 thickness 100\nwall b 1000 0 2000 0 thickness 100\nwall c 2000 0 2000 1000 thickness 150\n"
      "select a b c\ntool Offsetter\ntool-click 500 200\ntool-end\n");
  auto made = MadeWalls({"a", "b", "c"});
  ASSERT_EQ(made.size(), 2u);
  std::sort(made.begin(), made.end(), [](auto* p, auto* q) { return p->wall->thickness < q->wall->thickness; });
  ExpectAt(made[0], 0, 500, 1500, 500);
  ExpectAt(made[1], 1500, 500, 1500, 1000);
  EXPECT_EQ(made[1]->wall->thickness, 150);
}

// By point: the new walls follow the dragged point's distance from the
// walls' path (the preview's), not the distance from the item nearest by
// signed distance (the second wall, 2000 away); an unselected round wall
// standing after them in the list takes no part.
TEST_F(OffsetterWallChainTest, ByPointTheChainFollowsTheDraggedPoint) {
  Run("wall a 0 0 3000 0 thickness 200\nwall b 3000 0 3000 2000 thickness 300\n"
      "wall r -1000 0 -3000 0 through -2000 1000 thickness 100\nselect a b\ntool Offsetter\ntool-mode 1 2\n"
      "tool-click 1000 300\ntool-move 1000 400\ntool-complete\ntool-end\n");
  auto made = MadeWalls({"a", "b", "r"});
  ASSERT_EQ(made.size(), 2u);
  std::sort(made.begin(), made.end(), [](auto* p, auto* q) { return p->wall->thickness < q->wall->thickness; });
  ExpectAt(made[0], 0, 400, 2600, 400);
  ExpectAt(made[1], 2600, 400, 2600, 2000);
  EXPECT_EQ(made[1]->wall->thickness, 300) << "a copy of the wall it parallels";
  ExpectAt(Labelled("r"), -1000, 0, -3000, 0);
}

// By point only the first item is previewed, a wall as any other object:
// with a wall nearest the press, no offset of the line selected with it is
// drawn.
TEST_F(OffsetterWallChainTest, ByPointOnlyTheFirstItemIsPreviewedEvenAWall) {
  Run("wall a 0 0 3000 0 thickness 200\nline l 0 2000 1000 2000\nselect a l\ntool Offsetter\ntool-mode 1 2\n"
      "tool-click 1000 300\n");
  auto& feedback = ydhost::ToolState::Of(host).feedback;
  const size_t before = feedback.size();
  Run("tool-move 1000 400\n");
  bool wallDrawn = false, lineDrawn = false;
  for (size_t i = before; i < feedback.size(); ++i)
    for (const WorldPt3& q : feedback[i].points) {
      wallDrawn = wallDrawn || std::fabs(q.y - 400) < 1e-6;
      lineDrawn = lineDrawn || (q.y > 1500 && std::fabs(q.y - 2000) > 1e-6);  // the line itself stays drawn
    }
  Run("tool-end\n");
  EXPECT_TRUE(wallDrawn);
  EXPECT_FALSE(lineDrawn);
}

// A closed square of four walls with the click inside: an inset square 300
// in, its last wall joined to its first; collinear pieces of a wall split in
// two become one wall.
TEST_F(OffsetterWallChainTest, AClosedChainIsInsetAndClosedAgain) {
  Distance(300);
  const size_t joins = Joins();
  Run("wall s1 0 0 1000 0 thickness 100\nwall s2a 1000 0 1000 400 thickness 100\n"
      "wall s2b 1000 400 1000 1000 thickness 100\nwall s3 1000 1000 0 1000 thickness 100\n"
      "wall s4 0 1000 0 0 thickness 100\nselect s1 s2a s2b s3 s4\ntool Offsetter\ntool-click 500 500\ntool-end\n");
  auto made = MadeWalls({"s1", "s2a", "s2b", "s3", "s4"});
  ASSERT_EQ(made.size(), 4u) << "the split side gives one wall";
  // Every new wall lies 300 inside along one side of the square.
  std::vector<std::array<double, 4>> got;
  for (const ydhost::Object* w : made)
    got.push_back({w->verts[0].pt.x, w->verts[0].pt.y, w->verts[1].pt.x, w->verts[1].pt.y});
  const std::array<double, 4> sides[] = {
      {300, 300, 700, 300}, {700, 300, 700, 700}, {700, 700, 300, 700}, {300, 700, 300, 300}};
  for (const auto& side : sides) {
    bool found = false;
    for (const auto& g : got) {
      bool same = true, reversed = true;
      for (int k = 0; k < 4; ++k) {
        same = same && std::fabs(g[size_t(k)] - side[size_t(k)]) < 1e-6;
        reversed = reversed && std::fabs(g[size_t((k + 2) % 4)] - side[size_t(k)]) < 1e-6;
      }
      found = found || same || reversed;
    }
    EXPECT_TRUE(found) << side[0] << "," << side[1] << " to " << side[2] << "," << side[3];
  }
  EXPECT_EQ(Joins(), joins + 4) << "three corners along the chain and the closing one";
}

}  // namespace
