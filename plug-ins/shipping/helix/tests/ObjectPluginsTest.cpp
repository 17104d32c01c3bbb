// The parametric object plug-ins that build through the host, loaded by the
// host stand-in: their definition tables, and what each object holds once
// regenerated, checked by where its geometry lands (a helix on its radius and
// pitch, a tapered solid's volume against the prismatoid formula and its top
// inset by the taper, the boxes of a text along a slanted path), the
// pathtext command (its selection, the fit of the text on the path, its
// dialog and the defaults it writes), with the refusals that must leave the
// drawing as it was.
#include <gtest/gtest.h>

// CGAL header-only (no GMP).
#define CGAL_DISABLE_GMP 1
#define CGAL_NO_GMP 1

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Surface_mesh.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "CustomBarItem.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "ToolSessionFixture.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/TypeProperties.h"
#include "ydhost/Meshes.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/UIToolState.h"

namespace ydhost {
YDHOST_API const std::vector<std::string>& ParametricGeometryLog();
}

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false>;  // counter-clockwise
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

std::string Utf8(const std::u16string& t) { return ydhost::ToUtf8(t); }
KDObjectHandle Handle(const ydhost::Object& o) { return ydhost::Document::HandleOf(o.id); }

class ObjectPluginsTest : public ToolSessionTest {
 protected:
  std::vector<const ydhost::Object*> OnLayer(int16_t type) {
    std::vector<const ydhost::Object*> out;
    for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members))
      if (const ydhost::Object* o = host.Doc().Find(id))
        if (o->type == type) out.push_back(o);
    return out;
  }
  std::vector<const ydhost::Object*> Members(const ydhost::Object& o, int16_t type) {
    std::vector<const ydhost::Object*> out;
    for (ydhost::ObjectId id : host.Doc().ListOf(o.id, ydhost::ListKind::Members))
      if (const ydhost::Object* m = host.Doc().Find(id))
        if (m->type == type) out.push_back(m);
    return out;
  }
  // Field `index` (from 0) of the object's parameter record.
  const ydhost::FieldValue* Param(const ydhost::Object& o, size_t index) {
    for (ydhost::ObjectId id : host.Doc().ListOf(o.id, ydhost::ListKind::Aux)) {
      const ydhost::Object* r = host.Doc().Find(id);
      if (r && r->type == ydhost::kRecordNode && r->record && r->record->values.size() > index)
        return &r->record->values[index];
    }
    return nullptr;
  }
  bool Hidden(const ydhost::Object& o, int16_t parameter) {
    const ydhost::Object* format = host.Doc().Find(o.definition);
    return format && format->format && format->format->hiddenParams.count(parameter) != 0;
  }
  void Label(const ydhost::Object& o, const std::string& label) {
    ydhost::Extensions::Of(host).named[label] = Handle(o);
  }
  int32_t Recalc(const ydhost::Object& o) { return ydhost::Extensions::Of(host).Recalculate(Handle(o)); }
  std::vector<std::string> Requests(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : ydhost::ParametricGeometryLog())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
};

// ---------------------------------------------------------------------------
// The tables.

struct ParamRow {
  const char* module;
  const char* universalName;
  std::vector<std::pair<std::string, int32_t>> params;  // name, field type
};

TEST_F(ObjectPluginsTest, EachObjectDeclaresItsParametersInOrderWithTheirTypes) {
  const ParamRow rows[] = {
      {"helix",
       "Helix",
       {{"Use", 8},
        {"Turns", 3},
        {"Pitch", 7},
        {"Start Radius", 7},
        {"End Radius", 7},
        {"Start Angle", 3},
        {"Reverse Direction", 2},
        {"Flatten", 2}}},
      {"taperextrude", "Taperextrude", {{"Angle", 20}, {"Height", 7}}},
      {"pathtext",
       "Pathtext",
       {{"Text Size", 8}, {"Text Type As", 8}, {"Height", 7}, {"Above Path", 2}, {"Rot About Path", 3}}},
      {"layerviewport",
       "HRX_Layerviewport",
       {{"fLockPosition", 2},
        {"fHasCrop", 14},
        {"fProject2D", 2},
        {"fSource", 14},
        {"fDescription", 4},
        {"fPlanarObjs", 2},
        {"fCropVisible", 2},
        {"fDetailLevel", 8}}},
  };
  auto& ext = ydhost::Extensions::Of(host);
  for (const ParamRow& row : rows) {
    ASSERT_NE(LoadPlugin(row.module), nullptr);
    auto* entry = ext.FindByName(IID_ExtensionKindParametric, ydhost::FromUtf8(row.universalName));
    ASSERT_NE(entry, nullptr) << row.module;
    std::vector<ydhost::Extensions::Parameter> params;
    ASSERT_TRUE(ext.ReadParameters(*entry, params)) << row.module;
    ASSERT_EQ(params.size(), row.params.size()) << row.module;
    for (size_t i = 0; i < params.size(); ++i) {
      EXPECT_EQ(Utf8(params[i].name), row.params[i].first) << row.module << " " << i;
      EXPECT_EQ(params[i].fieldType, row.params[i].second) << row.module << " " << i;
    }
  }
}

TEST_F(ObjectPluginsTest, ChoiceListsAndDefaultsAreTheTables) {
  struct Row {
    const char* module;
    const char* universalName;
    size_t param;
    std::vector<std::string> choices;
    std::string defaultText;
  };
  const Row rows[] = {
      {"helix", "Helix", 0, {"Turns", "Pitch"}, "Turns"},
      {"helix", "Helix", 1, {}, "10.0"},
      {"pathtext", "Pathtext", 0, {"Preserve Height And Width", "Scale Width Only", "Scale Height And Width"}, ""},
      {"pathtext", "Pathtext", 1, {"Curves", "Surfaces", "Extrusions"}, "Curves"},
      {"taperextrude", "Taperextrude", 0, {}, "5"},
  };
  auto& ext = ydhost::Extensions::Of(host);
  for (const Row& row : rows) {
    if (!ext.FindByName(IID_ExtensionKindParametric, ydhost::FromUtf8(row.universalName))) {
      ASSERT_NE(LoadPlugin(row.module), nullptr);
    }
    auto* entry = ext.FindByName(IID_ExtensionKindParametric, ydhost::FromUtf8(row.universalName));
    ASSERT_NE(entry, nullptr);
    std::vector<ydhost::Extensions::Parameter> params;
    ASSERT_TRUE(ext.ReadParameters(*entry, params));
    ASSERT_GT(params.size(), row.param);
    std::vector<std::string> choices;
    for (const auto& c : params[row.param].choices) choices.push_back(Utf8(c.first));
    EXPECT_EQ(choices, row.choices) << row.module << " " << row.param;
    if (!row.defaultText.empty()) {
      EXPECT_EQ(Utf8(params[row.param].defaultText), row.defaultText) << row.module;
    }
  }
}

// ---------------------------------------------------------------------------
// Helix.

TEST_F(ObjectPluginsTest, AHelixLiesOnItsRadiusAndRisesByItsPitch) {
  ASSERT_NE(LoadPlugin("helix"), nullptr);
  Run("line rail 0 0 200 0\nselect rail\ndialog-script for Helix set 8 5; set 13 20; set 15 20; ok\nmenu HelixMenu\n");
  const auto helixes = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(helixes.size(), 1u) << LastAlert();
  EXPECT_TRUE(OnLayer(ydhost::kLineNode).empty()) << "the line became the helix";
  const auto curves = Members(*helixes[0], ydhost::kPieceWiseNurbsCurveNode);
  ASSERT_EQ(curves.size(), 1u);
  ASSERT_TRUE(curves[0]->curve && curves[0]->curve->size() == 1);
  const auto& pts = curves[0]->curve->front().points;
  ASSERT_GT(pts.size(), 1000u);
  // The matrix of the object places the path's own frame: the points are
  // read relative to the first one's axis point.
  const double r = 20, pitch = 200.0 / 5, turns = 5;
  const double x0 = pts.front().x;
  double length = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const auto& p = pts[i];
    EXPECT_NEAR(std::hypot(p.y - pts.front().y + 0, p.z - pts.front().z + r), r, 1e-9) << i;
    if (i) length += std::sqrt(std::pow(p.x - pts[i - 1].x, 2) + std::pow(p.y - pts[i - 1].y, 2) +
                               std::pow(p.z - pts[i - 1].z, 2));
  }
  EXPECT_NEAR(pts.back().x - x0, 200, 1e-9);
  // One turn later the curve is one pitch further along the axis, at the
  // same angle.
  const size_t perTurn = (pts.size() - 1) / 5;
  EXPECT_NEAR(pts[perTurn].x - x0, pitch, 1e-9);
  EXPECT_NEAR(pts[perTurn].y, pts[0].y, 1e-9);
  EXPECT_NEAR(pts[perTurn].z, pts[0].z, 1e-9);
  const double expected = turns * std::sqrt(std::pow(2 * M_PI * r, 2) + pitch * pitch);
  EXPECT_NEAR(length / expected, 1, 1e-4);
  // The host's pitch for the given turns is written back.
  EXPECT_DOUBLE_EQ(Param(*helixes[0], 1)->real, 5);
  EXPECT_DOUBLE_EQ(Param(*helixes[0], 2)->real, pitch);
  EXPECT_TRUE(Hidden(*helixes[0], 3)) << "pitch hidden in turns mode";
  EXPECT_FALSE(Hidden(*helixes[0], 2));
}

TEST_F(ObjectPluginsTest, HelixTurnsAndPitchFollowEachOtherBothWays) {
  ASSERT_NE(LoadPlugin("helix"), nullptr);
  Run("line rail 0 0 200 0\nselect rail\ndialog-script for Helix set 8 4; set 13 10; set 15 10; ok\nmenu HelixMenu\n");
  const auto helixes = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(helixes.size(), 1u) << LastAlert();
  const ydhost::ObjectId id = helixes[0]->id;
  Label(*helixes[0], "h");
  struct Case {
    const char* use;
    const char* field;
    const char* value;
    double turns, pitch;
    bool pitchHidden;
  };
  const Case cases[] = {
      {"Pitch", "Pitch", "25", 8, 25, false},
      {"Turns", "Turns", "2", 2, 100, true},
      {"pitch", "Pitch", "50", 4, 50, false},  // the choice read without regard to case
  };
  for (const Case& c : cases) {
    Run(std::string("param h Use ") + c.use + "\nparam h " + c.field + " " + c.value + "\n");
    const ydhost::Object* o = host.Doc().Find(id);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(Recalc(*o), 0) << c.use;
    o = host.Doc().Find(id);
    EXPECT_NEAR(Param(*o, 1)->real, c.turns, 1e-9) << c.use;
    EXPECT_NEAR(Param(*o, 2)->real, c.pitch, 1e-9) << c.use;
    EXPECT_EQ(Hidden(*o, 3), c.pitchHidden) << c.use;
    EXPECT_EQ(Hidden(*o, 2), !c.pitchHidden) << c.use;
    // The request's pitch-given byte is 1 exactly when the pitch is given.
    ASSERT_FALSE(Requests("3475").empty());
    const std::string given = c.pitchHidden ? "pitch given 0 " : "pitch given 1 ";
    EXPECT_NE(Requests("3475").back().find(given), std::string::npos) << Requests("3475").back();
  }
}

TEST_F(ObjectPluginsTest, HelixFlattenedInPitchModeGoesOutAsTurnsAndWritesTurnsBack) {
  ASSERT_NE(LoadPlugin("helix"), nullptr);
  Run("line rail 0 0 200 0\nselect rail\ndialog-script for Helix set 8 4; set 13 10; set 15 30; ok\nmenu HelixMenu\n");
  const auto helixes = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(helixes.size(), 1u) << LastAlert();
  Label(*helixes[0], "h");
  Run("param h Use Pitch\nparam h Flatten true\n");
  const ydhost::Object* o = host.Doc().Find(helixes[0]->id);
  ASSERT_EQ(Recalc(*o), 0);
  ASSERT_FALSE(Requests("3475").empty());
  EXPECT_NE(Requests("3475").back().find("pitch given 0 reverse 0 flatten 1"), std::string::npos)
      << Requests("3475").back();
  o = host.Doc().Find(helixes[0]->id);
  EXPECT_EQ(Utf8(Param(*o, 0)->text), "Turns");
  // A flat spiral: every point in the plane square to the path at its
  // start, its radius growing from 10 to 30.
  const auto curves = Members(*o, ydhost::kPieceWiseNurbsCurveNode);
  ASSERT_EQ(curves.size(), 1u);
  const auto& pts = curves[0]->curve->front().points;
  for (const auto& p : pts) EXPECT_NEAR(p.x, pts.front().x, 1e-9);
  const double cy = pts.front().y, cz = pts.front().z - 10;  // start angle 0: straight above the axis
  EXPECT_NEAR(std::hypot(pts.back().y - cy, pts.back().z - cz), 30, 1e-9);
}

TEST_F(ObjectPluginsTest, HelixRefusesWithoutARadiusAndSendsTheAngleInRadians) {
  ASSERT_NE(LoadPlugin("helix"), nullptr);
  Run("line rail 0 0 200 0\nselect rail\ndialog-script for Helix set 8 4; set 13 10; set 15 10; ok\nmenu HelixMenu\n");
  const auto helixes = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(helixes.size(), 1u) << LastAlert();
  Label(*helixes[0], "h");
  // Turns or pitch not above 0 and both radii 0 are refused before the
  // host is asked: the regeneration answers -2, the host's `param` takes
  // the values back and regenerates the helix from them (one request).
  const char* const refused[] = {
      "param h Turns 0",
      "param h Use Pitch Pitch 0",
      "param h \"Start Radius\" 0 \"End Radius\" 0",
  };
  for (const char* line : refused) {
    const size_t sent = Requests("3475").size();
    std::ostringstream out;
    ydhost::Session session(host, out, YD_PLUGIN_DIR, outDir);
    {
      ydhost::ModuleScope asHost(host, nullptr);
      EXPECT_EQ(session.RunLine(line), 1) << line;
    }
    EXPECT_NE(session.lastError.find("(its regeneration answered -2); the value is taken back"), std::string::npos)
        << session.lastError;
    EXPECT_EQ(Requests("3475").size(), sent + 1) << "asked only for the values taken back: " << line;
    EXPECT_EQ(Recalc(*host.Doc().Find(helixes[0]->id)), 0) << line;
  }
  Run("param h \"Start Radius\" 0\n");
  // A spiral from the axis outward is built; the start angle of 180 goes
  // out as 180 x 3.1415926 / 180.
  Run("param h \"End Radius\" 1\nparam h \"Start Angle\" 180\n");
  EXPECT_EQ(Recalc(*host.Doc().Find(helixes[0]->id)), 0);
  EXPECT_NE(Requests("3475").back().find("radii 0 1 angle 3.14159 "), std::string::npos) << Requests("3475").back();
}

// Every path kind of the command's list becomes a helix on its own; the
// source goes and the helix holds its curve.
TEST_F(ObjectPluginsTest, HelixCommandTakesEveryPathKind) {
  ASSERT_NE(LoadPlugin("helix"), nullptr);
  struct Kind {
    int16_t type;
    std::function<void(ydhost::Object&)> shape;
  };
  auto verts = [](std::initializer_list<WorldPt> pts, bool closed) {
    return [pts = std::vector<WorldPt>(pts), closed](ydhost::Object& o) {
      for (const WorldPt& p : pts) {
        ydhost::Vertex v;
        v.pt = p;
        o.verts.push_back(v);
      }
      o.closed = closed;
    };
  };
  auto box = [](ydhost::Object& o) { o.box = WorldRect{0, 60, 0, 0}; };
  const Kind kinds[] = {
      {ydhost::kLineNode, verts({{0, 0}, {200, 0}}, false)},
      {ydhost::kBoxNode, box},
      {ydhost::kOvalNode, box},
      {ydhost::kPolygonNode, verts({{0, 0}, {100, 0}, {100, 50}}, true)},
      {ydhost::kArcNode,
       [](ydhost::Object& o) {
         o.box = WorldRect{0, 60, 0, 0};
         o.startAngle = 0;
         o.sweepAngle = 90;
       }},
      {13, box},
      {ydhost::kPolylineNode, verts({{0, 0}, {100, 0}, {100, 50}}, false)},
      {ydhost::kPoly3DNode,
       [](ydhost::Object& o) { o.verts3 = {{0, 0, 0}, {100, 0, 0}, {100, 50, 20}}; }},
      {ydhost::kPieceWiseNurbsCurveNode,
       [](ydhost::Object& o) {
         ydhost::CurvePiece piece;
         piece.points = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
         piece.values = {0, 100, 200};
         o.curve = std::make_shared<std::vector<ydhost::CurvePiece>>(std::vector<ydhost::CurvePiece>{piece});
       }},
  };
  for (const Kind& k : kinds) {
    Run("select none\n");
    ydhost::Object& o = host.Doc().NewObject(k.type);
    k.shape(o);
    o.selected = true;
    const ydhost::ObjectId source = o.id;
    const size_t before = OnLayer(ydhost::kParametricNode).size();
    Run("dialog-script for Helix set 8 4; set 13 10; set 15 10; ok\nmenu HelixMenu\n");
    const auto helixes = OnLayer(ydhost::kParametricNode);
    ASSERT_EQ(helixes.size(), before + 1) << "type " << k.type << ": " << LastAlert();
    EXPECT_EQ(host.Doc().Find(source), nullptr) << "type " << k.type << " kept its source";
    EXPECT_EQ(Members(*helixes.back(), ydhost::kPieceWiseNurbsCurveNode).size(), 1u) << "type " << k.type;
  }
}

// A path the host winds no helix along (a curve of one point): the helix
// without its curve is refused with its own message and nothing changes.
TEST_F(ObjectPluginsTest, AHelixTheHostCannotBuildIsToldAndDiscarded) {
  ASSERT_NE(LoadPlugin("helix"), nullptr);
  ydhost::Object& o = host.Doc().NewObject(ydhost::kPieceWiseNurbsCurveNode);
  ydhost::CurvePiece piece;
  piece.points = {{10, 10, 0}, {10, 10, 0}};
  piece.values = {0, 0};
  o.curve = std::make_shared<std::vector<ydhost::CurvePiece>>(std::vector<ydhost::CurvePiece>{piece});
  o.selected = true;
  const ydhost::ObjectId source = o.id;
  Run("dialog-script for Helix set 8 4; set 13 10; set 15 10; ok\nmenu HelixMenu\n");
  EXPECT_NE(LastAlert().find("could not be built"), std::string::npos) << LastAlert();
  EXPECT_TRUE(OnLayer(ydhost::kParametricNode).empty());
  EXPECT_NE(host.Doc().Find(source), nullptr) << "the source stays";
}

// The fixed properties of the helix's type, set when the host first sets
// up its kind.
TEST_F(ObjectPluginsTest, TheHelixTypeTakesItsFixedProperties) {
  ASSERT_NE(LoadPlugin("helix"), nullptr);
  Run("line rail 0 0 200 0\nselect rail\ndialog-script for Helix set 8 4; set 13 10; set 15 10; ok\nmenu HelixMenu\n");
  const auto helixes = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(helixes.size(), 1u) << LastAlert();
  Label(*helixes[0], "h");
  const std::string out = Run("object-info h\ntype-properties\n");
  EXPECT_NE(out.find("object-info h set up: 0"), std::string::npos) << out;
  for (const char* property : {" property 1 = 2\n", " property 7 = 1\n", " property 3 = 3\n"})
    EXPECT_NE(out.find(property), std::string::npos) << property << out;
  EXPECT_EQ(out.find(" property 8 = "), std::string::npos) << out;
}

TEST_F(ObjectPluginsTest, HelixCommandRefusesAnEmptyOrUnusableSelectionAndKeepsTheDocument) {
  ASSERT_NE(LoadPlugin("helix"), nullptr);
  Run("menu HelixMenu\n");
  EXPECT_NE(LastAlert().find("Select a path"), std::string::npos) << LastAlert();
  Run("text t 0 0 Hello\nselect t\ndialog-script for Helix ok\nmenu HelixMenu\n");
  EXPECT_NE(LastAlert().find("None of the selected"), std::string::npos) << LastAlert();
  EXPECT_EQ(OnLayer(ydhost::kTextNode).size(), 1u);
  EXPECT_TRUE(OnLayer(ydhost::kParametricNode).empty());
  // Both radii 0 are refused at OK: the dialog stays open (then cancelled).
  Run("select none\nline l 0 0 100 0\nselect l\ndialog-script for Helix set 13 0; set 15 0; ok; cancel\n"
      "menu HelixMenu\n");
  EXPECT_TRUE(OnLayer(ydhost::kParametricNode).empty());
  EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), 1u);
}

TEST_F(ObjectPluginsTest, HelixDialogFlattenSwitchesToTurnsAndPitchClearsFlatten) {
  ASSERT_NE(LoadPlugin("helix"), nullptr);
  // Pitch chosen, then flatten toggled: back to turns, the pitch radio off.
  const std::string out = Run(
      "line rail 0 0 200 0\nselect rail\ndialog-script for Helix click 9; click 19; ok\nmenu HelixMenu\n"
      "dialog-dump last\nsetting Helix IsPitch\nsetting Helix IsFlat\n");
  EXPECT_NE(out.find("control 9 radio-button \"Pitch:\" state 0"), std::string::npos) << out;
  EXPECT_NE(out.find("control 6 radio-button \"Turns:\" state 1"), std::string::npos) << out;
  EXPECT_NE(out.find("IsPitch: 0"), std::string::npos) << out;
  EXPECT_NE(out.find("IsFlat: 1"), std::string::npos) << out;
  // Flatten on, then pitch chosen: flatten goes off.
  const std::string again = Run(
      "select none\nline l 0 50 200 50\nselect l\ndialog-script for Helix click 9; ok\nmenu HelixMenu\n"
      "dialog-dump last\nsetting Helix IsPitch\nsetting Helix IsFlat\n");
  EXPECT_NE(again.find("control 19 check-box \"Flatten into a spiral\" state 0"), std::string::npos) << again;
  EXPECT_NE(again.find("IsPitch: 1"), std::string::npos) << again;
  EXPECT_NE(again.find("IsFlat: 0"), std::string::npos) << again;
  // A saved 0 leaves its check box off: reverse stays off over both runs.
  EXPECT_NE(again.find("control 18 check-box"), std::string::npos) << again;
  EXPECT_EQ(again.find("control 18 check-box \"Reverse direction\" state 1"), std::string::npos) << again;
  EXPECT_NE(Run("setting Helix Reverse\n").find("Reverse: 0"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Tapered extrusion.

// The prismatoid check of a closed triangle mesh between z = 0 and z = h:
// its volume (CGAL) against h/6 (A0 + 4 Am + A1), the areas of its two end
// rings and of its mid-section (Boost.Geometry).
struct TaperMeasure {
  double volume = 0, prismatoid = 0;
  double topMinX = 1e300, topMaxX = -1e300, topMinY = 1e300, topMaxY = -1e300;
};

double RingArea(std::vector<BPoint> ring) {
  // Points in angular order about their centre make the ring of a convex
  // section.
  double cx = 0, cy = 0;
  for (const BPoint& p : ring) cx += p.x(), cy += p.y();
  cx /= double(ring.size()), cy /= double(ring.size());
  std::sort(ring.begin(), ring.end(), [&](const BPoint& a, const BPoint& b) {
    return std::atan2(a.y() - cy, a.x() - cx) < std::atan2(b.y() - cy, b.x() - cx);
  });
  BPolygon poly;
  for (const BPoint& p : ring) poly.outer().push_back(p);
  bg::correct(poly);
  return bg::area(poly);
}

TaperMeasure Measure(const ydhost::MeshData& data, double h) {
  TaperMeasure m;
  Mesh mesh;
  std::vector<Mesh::Vertex_index> v;
  for (const auto& p : data.vertices) v.push_back(mesh.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
  std::vector<BPoint> bottom, top, mid;
  std::set<std::pair<uint64_t, uint64_t>> edges;
  for (const auto& f : data.faces) {
    std::vector<Mesh::Vertex_index> face;
    for (uint32_t k = 0; k < f.count; ++k) face.push_back(v[data.indices[f.first + k]]);
    mesh.add_face(face);
    for (uint32_t k = 0; k < f.count; ++k) {
      uint64_t a = data.indices[f.first + k], b = data.indices[f.first + (k + 1) % f.count];
      edges.insert({std::min(a, b), std::max(a, b)});
    }
  }
  m.volume = CGAL::Polygon_mesh_processing::volume(mesh);
  for (const auto& p : data.vertices) {
    if (std::fabs(p.z) < 1e-12) bottom.emplace_back(p.x, p.y);
    if (std::fabs(p.z - h) < 1e-12) {
      top.emplace_back(p.x, p.y);
      m.topMinX = std::min(m.topMinX, p.x), m.topMaxX = std::max(m.topMaxX, p.x);
      m.topMinY = std::min(m.topMinY, p.y), m.topMaxY = std::max(m.topMaxY, p.y);
    }
  }
  // The mid-section crosses every edge from the bottom to the top at its
  // middle.
  for (const auto& [a, b] : edges) {
    const auto& p = data.vertices[a];
    const auto& q = data.vertices[b];
    if (std::fabs(std::fabs(p.z - q.z) - h) < 1e-12) mid.emplace_back((p.x + q.x) / 2, (p.y + q.y) / 2);
  }
  m.prismatoid = h / 6 * (RingArea(bottom) + 4 * RingArea(mid) + RingArea(top));
  return m;
}

TEST_F(ObjectPluginsTest, ATaperedSolidHasThePrismatoidsVolumeAndItsTopInsetByTheTaper) {
  ASSERT_NE(LoadPlugin("taperextrude"), nullptr);
  struct Case {
    const char* profile;
    double angle, height;
    double minX, maxX, minY, maxY;  // the profile's box
  };
  const Case cases[] = {
      {"poly3d p 0 0 0 80 0 0 80 80 0 0 80 0", 20, 60, 0, 80, 0, 80},
      {"poly3d p 0 0 0 60 -30 0 120 0 0 120 40 0 0 40 0", 5, 25.4, 0, 120, -30, 40},
      {"poly3d p 0 0 0 50 0 0 50 50 0 0 50 0", 0, 10, 0, 50, 0, 50},
  };
  for (const Case& c : cases) {
    Run(std::string("select none\n") + c.profile + "\npath-object Taperextrude - p as t\nparam t Angle " +
        std::to_string(c.angle) + "\nparam t Height " + std::to_string(c.height) + "\n");
    const ydhost::Object* t = Labelled("t");
    ASSERT_NE(t, nullptr);
    const auto surfaces = Members(*t, ydhost::kNurbsSurfaceNode);
    ASSERT_EQ(surfaces.size(), 1u) << c.profile;
    const auto meshes = Members(*surfaces[0], ydhost::kMeshNode);
    ASSERT_EQ(meshes.size(), 1u);
    const ydhost::MeshData* data = ydhost::MeshOf(*meshes[0]);
    ASSERT_NE(data, nullptr);
    const TaperMeasure m = Measure(*data, c.height);
    EXPECT_GT(m.volume, 0);
    EXPECT_NEAR(m.volume / m.prismatoid, 1, 1e-9) << c.profile;
    // The square's top: the profile's box less h·tan(angle) on every side
    // (Clipper works to a thousandth).
    if (std::string(c.profile).find("80 80") != std::string::npos || c.angle == 0) {
      const double d = c.height * std::tan(c.angle * M_PI / 180);
      EXPECT_NEAR(m.topMinX, c.minX + d, 1e-3) << c.profile;
      EXPECT_NEAR(m.topMaxX, c.maxX - d, 1e-3) << c.profile;
      EXPECT_NEAR(m.topMinY, c.minY + d, 1e-3) << c.profile;
      EXPECT_NEAR(m.topMaxY, c.maxY - d, 1e-3) << c.profile;
    }
  }
}

TEST_F(ObjectPluginsTest, TaperRegenerationDropsAZeroHeightAndRefusesAScreenPlaneShape) {
  ASSERT_NE(LoadPlugin("taperextrude"), nullptr);
  Run("poly3d p 0 0 0 80 0 0 80 80 0 0 80 0\npath-object Taperextrude - p as t\n");
  const ydhost::Object* t = Labelled("t");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(Members(*t, ydhost::kNurbsSurfaceNode).size(), 1u) << "the default angle and height build";
  {
    // A height of 0 typed by the user: the regeneration refuses it, the
    // host's `param` takes it back and the taper keeps its surface.
    std::ostringstream out;
    ydhost::Session session(host, out, YD_PLUGIN_DIR, outDir);
    ydhost::ModuleScope asHost(host, nullptr);
    EXPECT_EQ(session.RunLine("param t Height 0"), 1);
    EXPECT_NE(session.lastError.find("param: t refused Height = \"0\" (its regeneration answered -2)"),
              std::string::npos)
        << session.lastError;
    EXPECT_EQ(Members(*Labelled("t"), ydhost::kNurbsSurfaceNode).size(), 1u);
    // Set without the palette's regeneration, the height of 0 is dropped.
    ASSERT_TRUE(ydhost::SetSessionParameter(session, Handle(*Labelled("t")), "Height", "0"));
  }
  EXPECT_EQ(Recalc(*Labelled("t")), -2);
  EXPECT_TRUE(Members(*Labelled("t"), ydhost::kNurbsSurfaceNode).empty());
  // Without a profile group there is nothing to taper.
  Run("path-object Taperextrude - as empty\n");
  ASSERT_NE(Labelled("empty"), nullptr);
  EXPECT_EQ(Recalc(*Labelled("empty")), -2);
  // A rectangle in the screen plane as profile fails the regeneration.
  Run("rect r 0 0 50 50\npath-object Taperextrude - r as s\n");
  ASSERT_NE(Labelled("s"), nullptr);
  EXPECT_EQ(Recalc(*Labelled("s")), -2);
  // The command refuses it and leaves it where it was.
  Run("select none\nselect r\nmenu TaperextrudeMenu\n");
  EXPECT_NE(LastAlert().find("cannot be tapered"), std::string::npos) << LastAlert();
  EXPECT_EQ(OnLayer(ydhost::kBoxNode).size(), 1u);
}

// The type's default values are the default record of its format, which
// holds the format's field defaults: the dialog starts from them and its OK
// stores the dialog's values there.
TEST_F(ObjectPluginsTest, TaperPreferencesEditTheDefaultRecordOfTheFormat) {
  ASSERT_NE(LoadPlugin("taperextrude"), nullptr);
  Run("rect r 0 0 50 50\npath-object Taperextrude - r as t\n");
  ydhost::Document& doc = host.Doc();
  const ydhost::ObjectId formatId = doc.FindNamed(u"Taperextrude");
  ASSERT_NE(doc.Find(formatId), nullptr);
  ASSERT_TRUE(doc.Find(formatId)->format);
  auto fieldDefaults = [&]() {
    std::vector<double> out;
    for (const auto& f : doc.Find(formatId)->format->fields) out.push_back(f.defaultValue.real);
    return out;
  };
  ASSERT_EQ(fieldDefaults().size(), 2u);
  auto& fields = ydhost::Own(doc.Change(formatId).format).fields;
  fields[0].defaultValue.real = 4;   // Angle
  fields[1].defaultValue.real = 20;  // Height
  // Shown and taken back unchanged.
  Run("dialog-script for CreateExtrude_Tapered ok\npreferences Taperextrude\n");
  EXPECT_EQ(fieldDefaults(), (std::vector<double>{4, 20}));
  Run("dialog-script for CreateExtrude_Tapered set 8 3; set 9 7; ok\npreferences Taperextrude\n");
  EXPECT_EQ(fieldDefaults(), (std::vector<double>{7, 3}));
  // The default record the dialog wrote holds them.
  const ydhost::Object* own = doc.Find(doc.FirstOf(formatId, ydhost::ListKind::Aux));
  ASSERT_TRUE(own && own->type == ydhost::kRecordNode && own->record);
  ASSERT_EQ(own->record->values.size(), 2u);
  EXPECT_EQ((std::vector<double>{own->record->values[0].real, own->record->values[1].real}),
            (std::vector<double>{7, 3}));
}

TEST_F(ObjectPluginsTest, TaperCommandMakesOneObjectOfTheSelectionAndTheScaleCommandDoublesTheHeight) {
  ASSERT_NE(LoadPlugin("taperextrude"), nullptr);
  Run("poly3d a 0 0 0 40 0 0 40 40 0 0 40 0\npoly3d b 100 0 0 140 0 0 140 40 0\nselect a b\n"
      "menu TaperextrudeMenu\n");
  const auto objects = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(objects.size(), 1u) << LastAlert();
  EXPECT_TRUE(OnLayer(ydhost::kPoly3DNode).empty()) << "the profiles are the object's now";
  EXPECT_EQ(Members(*objects[0], ydhost::kNurbsSurfaceNode).size(), 2u);
  const double height = Param(*objects[0], 1)->real;
  const double angle = Param(*objects[0], 0)->real;
  struct Case {
    int32_t type;
    double factor;
    int32_t answer;
    double height;
  };
  const Case cases[] = {{0, 2, 1, 2 * height}, {0, 0, 0, 2 * height}, {1, 3, 0, 2 * height}};
  for (const Case& c : cases) {
    double factor = c.factor;
    Yardlow::Extension::ObjectCommand command(42, Handle(*objects[0]));
    command.fCommandType = c.type;
    command.fCommand = reinterpret_cast<int64_t>(&factor);
    EXPECT_EQ(ydhost::Extensions::Of(host).SendParametric(Handle(*objects[0]), command), c.answer);
    EXPECT_DOUBLE_EQ(Param(*host.Doc().Find(objects[0]->id), 1)->real, c.height);
    EXPECT_DOUBLE_EQ(Param(*host.Doc().Find(objects[0]->id), 0)->real, angle);
  }
}

// Editing a taper by its handles (the host's editing mode, edit-handles).

class TaperEditTest : public ObjectPluginsTest {
 protected:
  void SetUp() override {
    ObjectPluginsTest::SetUp();
    ASSERT_NE(LoadPlugin("taperextrude"), nullptr);
  }
  // A 100 x 40 profile on the layer plane as taper t.
  void Make(double angle, double height, double width = 100, double depth = 40) {
    std::ostringstream session;
    session << "poly3d p 0 0 0 " << width << " 0 0 " << width << " " << depth << " 0 0 " << depth
            << " 0\npath-object Taperextrude - p as t\nparam t Angle " << angle << " Height " << height << "\n";
    Run(session.str());
  }
  std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }
  double Height() { return Param(*Labelled("t"), 1)->real; }
  double Angle() { return Param(*Labelled("t"), 0)->real; }
};

TEST_F(TaperEditTest, AnUntaperedBoxShowsFourHandlesOnItsBaseAndTop) {
  Make(0, 10);
  const std::string out = Run("edit-handles t\n");
  EXPECT_EQ(Lines(out, "hot spot"),
            (std::vector<std::string>{"hot spot 1 at (50,20,0) \"Yardlow/Cursors/Move_Vertical.png\"",
                                      "hot spot 2 at (0,20,0) \"Yardlow/Cursors/Move_Horizontal.png\"",
                                      "hot spot 3 at (50,20,10) \"Yardlow/Cursors/Move_Vertical.png\"",
                                      "hot spot 4 at (0,20,10) \"Yardlow/Cursors/Move_Horizontal.png\""}))
      << out;
}

TEST_F(TaperEditTest, ATaperedBoxShowsItsTopInsetByTheTaper) {
  // Angle 5 and height 1 on 10 x 4: the top is 10 - 2 tan 5 by 4 - 2 tan 5,
  // so its edge handle stands tan 5 in from the base edge.
  Make(5, 1, 10, 4);
  const std::string out = Run("edit-handles t\n");
  const std::vector<std::string> spots = Lines(out, "hot spot");
  ASSERT_EQ(spots.size(), 2u) << out;
  EXPECT_EQ(spots[0], "hot spot 1 at (5,2,1) \"Yardlow/Cursors/Move_Vertical.png\"");
  std::ostringstream edge;
  edge << "hot spot 2 at (" << std::tan(5 * M_PI / 180) << ",2,1) \"Yardlow/Cursors/Move_Horizontal.png\"";
  EXPECT_EQ(spots[1], edge.str());
}

TEST_F(TaperEditTest, DragsSetTheHeightMoveTheBaseAndATypedHeightHolds) {
  const struct {
    double height;
    std::string drag;
    double newHeight;
    double z;  // the object's location after it
  } cases[] = {
      {1, "drag 3 50 20 3", 3, 0},              // the top up by 2
      {3, "drag 1 50 20 -1", 4, -1},            // the base down by 1: it moves
      {1, "drag 3 50 20 40 type 5", 5, 0},      // a typed height wins over the cursor
      {2, "drag 3 50 20 0", 2, 0},              // a height of 0 is dropped
      {3, "drag 1 50 20 3", 3, 0},              // and the base is not moved either
      {1, "drag 3 50 20 40 type abc", 40, 0},   // an unreadable text locks nothing
      {1, "drag 3 50 20 40 type 5 clear", 40, 0},  // a cleared field unlocks the height
  };
  for (const auto& c : cases) {
    for (const ydhost::Object* o : OnLayer(ydhost::kParametricNode)) host.Doc().Delete(o->id);
    Make(0, c.height);
    const double z0 = Labelled("t")->location.z;
    const std::string out = Run("edit-handles t " + c.drag + "\n");
    EXPECT_DOUBLE_EQ(Height(), c.newHeight) << c.drag << "\n" << out;
    EXPECT_DOUBLE_EQ(Angle(), 0) << c.drag;
    EXPECT_DOUBLE_EQ(Labelled("t")->location.z - z0, c.z) << c.drag;
    EXPECT_FALSE(Members(*Labelled("t"), ydhost::kNurbsSurfaceNode).empty()) << c.drag;
  }
}

TEST_F(TaperEditTest, AfterADropTheHandlesAreReplacedWhereTheNewValuesPutThem) {
  // The top up from 20 to 50, then its edge 10 in: a taper of atan(10 / 50);
  // the untapered box's four handles give way to the tapered one's two.
  Make(0, 20, 80, 60);
  const std::string out = Run("edit-handles t drag 3 40 30 50 drag 4 10 30 50\n");
  EXPECT_DOUBLE_EQ(Height(), 50);
  EXPECT_NEAR(Angle(), std::atan(10.0 / 50) * 180 / M_PI, 1e-9) << out;
  const std::vector<std::string> spots = Lines(out, "hot spot");
  ASSERT_EQ(spots.size(), 4u + 4u + 2u) << out;
  EXPECT_EQ(spots[8], "hot spot 1 at (40,30,50) \"Yardlow/Cursors/Move_Vertical.png\"");
  EXPECT_EQ(spots[9], "hot spot 2 at (10,30,50) \"Yardlow/Cursors/Move_Horizontal.png\"");
}

TEST_F(TaperEditTest, TheTopEdgeDragSetsTheAngleAndNothingIsDrawnPastTheCentre) {
  Make(0, 10);
  // The top edge at (0, 20, 10) dragged in by 10 towards the centre (50, 20):
  // tan a = 10 / 10, a = 45 degrees.
  const std::string out = Run("edit-handles t drag 4 10 20 10\n");
  EXPECT_NEAR(Angle(), 45, 1e-9) << out;
  EXPECT_DOUBLE_EQ(Height(), 10);
  EXPECT_EQ(Lines(out, "drag 4"), (std::vector<std::string>{"drag 4 to (10,20,10): 12 preview lines, 3 guide lines"}));
  // A typed angle holds wherever the cursor goes.
  for (const ydhost::Object* o : OnLayer(ydhost::kParametricNode)) host.Doc().Delete(o->id);
  Make(0, 10);
  Run("edit-handles t drag 4 5 20 10 type 30\n");
  EXPECT_NEAR(Angle(), 30, 1e-9);
  // Across the centre nothing is drawn (the drag still applies its angle).
  for (const ydhost::Object* o : OnLayer(ydhost::kParametricNode)) host.Doc().Delete(o->id);
  Make(0, 10);
  const std::string across = Run("edit-handles t drag 4 70 20 10\n");
  EXPECT_EQ(Lines(across, "drag 4"), (std::vector<std::string>{"drag 4 to (70,20,10): 0 preview lines, 0 guide lines"}))
      << across;
}

// The box preview of a top-centre drag on a tapered box: the base, the top
// inset by the new height's taper and the four side edges, each where the
// corners put it.
TEST_F(TaperEditTest, TheTopCentreDragPreviewsTheBoxAtTheNewHeight) {
  Make(5, 10, 100, 40);
  auto& feedback = ydhost::ToolState::Of(host).feedback;
  feedback.clear();
  Run("edit-handles t drag 1 50 20 12\n");
  using Segment = std::pair<std::array<double, 3>, std::array<double, 3>>;
  std::set<Segment> drawn;
  auto round = [](double v) { return std::round(v * 1e9) / 1e9 + 0.0; };
  for (const auto& f : feedback)
    if (f.op == "line3d" && f.points.size() == 2)
      drawn.insert({{round(f.points[0].x), round(f.points[0].y), round(f.points[0].z)},
                    {round(f.points[1].x), round(f.points[1].y), round(f.points[1].z)}});
  const double t = 12 * std::tan(5 * M_PI / 180);
  const std::array<double, 3> base[4] = {{0, 0, 0}, {0, 40, 0}, {100, 40, 0}, {100, 0, 0}};
  const std::array<double, 3> top[4] = {{t, t, 12}, {t, 40 - t, 12}, {100 - t, 40 - t, 12}, {100 - t, t, 12}};
  std::set<Segment> expected;
  auto r3 = [&](const std::array<double, 3>& p) { return std::array<double, 3>{round(p[0]), round(p[1]), round(p[2])}; };
  for (int i = 0; i < 4; ++i) {
    expected.insert({r3(base[i]), r3(base[(i + 1) % 4])});
    expected.insert({r3(top[i]), r3(top[(i + 1) % 4])});
    expected.insert({r3(top[i]), r3(base[i])});
  }
  EXPECT_EQ(drawn, expected);
}

// The bar a drag puts up: its label, and the value it shows as the cursor
// moves (the height for the vertical handles, the start height less the
// drag for the base, the angle for the edges).
TEST_F(TaperEditTest, TheDragsBarShowsItsLabelAndTheValueUnderTheCursor) {
  const struct {
    double angle, height;
    std::string drag;
    std::string bar;
  } cases[] = {
      {0, 10, "drag 3 50 20 12", "bar \"Height\" value 12"},
      {0, 3, "drag 1 50 20 -1", "bar \"Height\" value 4"},
      {0, 10, "drag 4 10 20 10", "bar \"Angle\" angle 45"},
  };
  for (const auto& c : cases) {
    for (const ydhost::Object* o : OnLayer(ydhost::kParametricNode)) host.Doc().Delete(o->id);
    Make(c.angle, c.height);
    const std::string out = Run("edit-handles t " + c.drag + "\n");
    EXPECT_EQ(Lines(out, "bar "), std::vector<std::string>{c.bar}) << c.drag << "\n" << out;
  }
}

// Unlocking writes the cleared field description under the angle bar's id:
// 0 while the height bar is up, the angle bar's own id during an edge drag.
TEST_F(TaperEditTest, AClearedFieldGoesUnderTheAngleBarsId) {
  using YDFC::SDKOps::SetCustomBarItem;
  std::vector<std::pair<int64_t, bool>> written;  // bar id, locked flag
  const auto set = *host.SDK().Get<SetCustomBarItem>();
  host.SDK().On<SetCustomBarItem>([&](int64_t id, uint16_t index, const SCustomBarItem* item) {
    written.emplace_back(id, item && item->locked);
    return set(id, index, item);
  });
  const struct {
    std::string drag;
    bool angleBar;
  } cases[] = {
      {"drag 3 50 20 40 type 5 clear", false},
      {"drag 4 10 20 10 type 30 clear", true},
  };
  for (const auto& c : cases) {
    for (const ydhost::Object* o : OnLayer(ydhost::kParametricNode)) host.Doc().Delete(o->id);
    Make(0, 10);
    written.clear();
    const std::string out = Run("edit-handles t " + c.drag + "\n");
    // The label (sub-code 1) goes to the bar that was put up; the unlock last.
    ASSERT_GE(written.size(), 2u) << c.drag << "\n" << out;
    const int64_t shown = written.front().first;
    EXPECT_NE(shown, 0) << c.drag;
    EXPECT_EQ(written.back().first, c.angleBar ? shown : 0) << c.drag;
    EXPECT_FALSE(written.back().second) << c.drag;
  }
}

// A curve profile that is not planar stands on the world axes: the top
// handles straight above the base ones.
TEST_F(TaperEditTest, ANonPlanarCurveProfileStandsOnTheWorldAxes) {
  ydhost::Object& curve = host.Doc().NewObject(ydhost::kPieceWiseNurbsCurveNode);
  ydhost::CurvePiece piece;
  piece.points = {{0, 0, 0}, {100, 0, 0}, {100, 40, 5}, {0, 40, 0}, {0, 0, 0}};
  piece.values = {0, 100, 140, 240, 280};
  curve.curve = std::make_shared<std::vector<ydhost::CurvePiece>>(std::vector<ydhost::CurvePiece>{piece});
  Label(curve, "c");
  Run("path-object Taperextrude - c as t\nparam t Angle 0\nparam t Height 10\n");
  ASSERT_NE(Labelled("t"), nullptr);
  const std::string out = Run("edit-handles t\n");
  const std::vector<std::string> spots = Lines(out, "hot spot");
  ASSERT_EQ(spots.size(), 4u) << out;
  EXPECT_EQ(spots[0], "hot spot 1 at (50,20,0) \"Yardlow/Cursors/Move_Vertical.png\"");
  EXPECT_EQ(spots[2], "hot spot 3 at (50,20,10) \"Yardlow/Cursors/Move_Vertical.png\"");
}

// ---------------------------------------------------------------------------
// Pathtext.

TEST_F(ObjectPluginsTest, PathtextSetsOneBoxPerCharacterAlongASlantedPath) {
  ASSERT_NE(LoadPlugin("pathtext"), nullptr);
  Run("text caption 0 0 Along\nline track 0 0 200 100\npath-object Pathtext track caption as along\n");
  const ydhost::Object* o = Labelled("along");
  ASSERT_NE(o, nullptr);
  const auto boxes = Members(*o, ydhost::kPoly3DNode);
  ASSERT_EQ(boxes.size(), 5u);
  // Each box stands on the path: its first two corners on the line's
  // direction (2, 1) from the path's start, in reading order, the other two
  // above it (to the left of the direction).
  const double ux = 2 / std::sqrt(5.0), uy = 1 / std::sqrt(5.0);
  const WorldPt3 start = boxes[0]->verts3[0];
  double along = -1;
  for (const ydhost::Object* b : boxes) {
    ASSERT_EQ(b->verts3.size(), 4u);
    for (int k = 0; k < 2; ++k) {
      const double dx = b->verts3[k].x - start.x, dy = b->verts3[k].y - start.y;
      EXPECT_NEAR(dx * uy - dy * ux, 0, 1e-9) << "on the path";
      EXPECT_GE(dx * ux + dy * uy, along - 1e-9) << "in reading order";
      along = dx * ux + dy * uy;
    }
    const double ex = b->verts3[3].x - b->verts3[0].x, ey = b->verts3[3].y - b->verts3[0].y;
    EXPECT_GT(ex * -uy + ey * ux, 0) << "above the path";
    EXPECT_NEAR(ex * ux + ey * uy, 0, 1e-9) << "square to it";
  }
  EXPECT_TRUE(Hidden(*o, 3)) << "the height only for extrusions";
  Run("param along \"Text Type As\" Extrusions\nparam along Height 5\n");
  EXPECT_EQ(Recalc(*Labelled("along")), 0);
  EXPECT_FALSE(Hidden(*Labelled("along"), 3));
  EXPECT_EQ(Members(*Labelled("along"), ydhost::kMeshNode).size(), 5u);
  EXPECT_NE(Requests("3478").back().find("output 2 height 5"), std::string::npos) << Requests("3478").back();
}

TEST_F(ObjectPluginsTest, PathtextWithoutATextRefuses) {
  ASSERT_NE(LoadPlugin("pathtext"), nullptr);
  Run("line track 0 0 200 100\nline other 0 10 10 10\npath-object Pathtext track other as along\n");
  ASSERT_NE(Labelled("along"), nullptr);
  EXPECT_EQ(Recalc(*Labelled("along")), -2);
}

// ---------------------------------------------------------------------------
// Pathtext command.

class PathtextCommandTest : public ObjectPluginsTest {
 protected:
  void SetUp() override {
    ObjectPluginsTest::SetUp();
    ASSERT_NE(LoadPlugin("pathtext"), nullptr);
  }
  double TextWidth(const std::string& label) {
    double width = 0;
    auto* get = host.SDK().Get<YDFC::SDKOps::GetTextWidth>();
    EXPECT_TRUE((*get)(Handle(*Labelled(label)), width));
    return width;
  }
  // What new Pathtext objects get for a field: the type's default record
  // when it has one, else the format's field default.
  const ydhost::FieldValue* Default(size_t index) {
    const ydhost::Object* format = host.Doc().Find(host.Doc().FindNamed(u"Pathtext"));
    if (!format || !format->format || format->format->fields.size() <= index) return nullptr;
    for (ydhost::ObjectId id : host.Doc().ListOf(format->id, ydhost::ListKind::Aux))
      if (const ydhost::Object* r = host.Doc().Find(id); r && r->record && r->record->values.size() > index)
        return &r->record->values[index];
    return &format->format->fields[index].defaultValue;
  }
  std::string DefaultText(size_t index) {
    const ydhost::FieldValue* v = Default(index);
    return v ? Utf8(v->text) : "no field";
  }
};

TEST_F(PathtextCommandTest, APathAndATextBecomeOneObjectWithTheDialogsChoicesAsDefaults) {
  Run("text caption 0 0 Along\nline track 0 0 200 100\nselect track caption\n"
      "dialog-script for Pathtext click 6; click 12; set 14 50; click 16; ok\nmenu PathtextMenu\n");
  const auto objects = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(objects.size(), 1u) << LastAlert();
  EXPECT_TRUE(OnLayer(ydhost::kLineNode).empty()) << "the path was replaced";
  EXPECT_TRUE(OnLayer(ydhost::kTextNode).empty()) << "the text was replaced";
  EXPECT_TRUE(OnLayer(ydhost::kGroupNode).empty()) << "the working group is gone";
  EXPECT_TRUE(OnLayer(ydhost::kPieceWiseNurbsCurveNode).empty()) << "the working curve is gone";
  EXPECT_EQ(Utf8(host.Doc().Find(objects[0]->definition)->name), "Pathtext");
  EXPECT_EQ(DefaultText(0), "Scale Width Only");
  EXPECT_EQ(DefaultText(1), "Extrusions");
  ASSERT_NE(Default(2), nullptr);
  EXPECT_DOUBLE_EQ(Default(2)->real, 50);
  EXPECT_FALSE(Default(3)->boolean) << "the above-path box starts on and was clicked off";
  EXPECT_DOUBLE_EQ(Default(4)->real, 0);
  // The object holds the text: it sets one piece per character.
  EXPECT_EQ(Members(*objects[0], ydhost::kMeshNode).size(), 5u);
  // The next run opens with extrusions and that height: the height field is
  // enabled without a click, and confirming keeps 50.
  Run("text caption2 0 300 Next\nline track2 0 300 300 300\nselect track2 caption2\n"
      "dialog-script for Pathtext ok\nmenu PathtextMenu\n");
  ASSERT_EQ(OnLayer(ydhost::kParametricNode).size(), 2u) << LastAlert();
  // Its radio buttons show the remembered choices.
  const std::string shown = Run("dialog-dump last\n");
  EXPECT_NE(shown.find("control 6 radio-button \"Scale width only\" state 1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("control 5 radio-button \"Preserve height and width\" state 0"), std::string::npos) << shown;
  EXPECT_NE(shown.find("control 12 radio-button \"Extrusions, height:\" state 1"), std::string::npos) << shown;
  EXPECT_EQ(DefaultText(1), "Extrusions");
  EXPECT_DOUBLE_EQ(Default(2)->real, 50);
  EXPECT_TRUE(Default(3)->boolean) << "above the path again at each set-up";
  // One undo step takes the whole command back.
  Run("undo\n");
  EXPECT_EQ(OnLayer(ydhost::kParametricNode).size(), 1u);
  EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), 1u);
  EXPECT_EQ(OnLayer(ydhost::kTextNode).size(), 1u);
}

TEST_F(PathtextCommandTest, AnUnusableSelectionIsRefusedAndLeavesTheDrawing) {
  struct Case {
    const char* name;
    const char* setup;  // labels of each case are its own
    const char* alert;
  };
  const Case cases[] = {
      {"two paths", "line a1 0 0 200 0\nline b1 0 50 200 50\ntext t1 0 0 Hi\nselect a1 b1 t1\n",
       "Select one path and one text to set along it."},
      {"two texts", "line a2 0 0 200 0\ntext t2 0 0 Hi\ntext u2 0 20 Ho\nselect a2 t2 u2\n",
       "Select one path and one text to set along it."},
      {"a group is neither", "line a3 0 0 200 0\nline g3 0 0 10 10\ngroup grp3 g3\ntext t3 0 0 Hi\nselect a3 grp3 t3\n",
       "Select one path and one text to set along it."},
      {"no path", "text t4 0 0 Hi\nselect t4\n", ""},
      {"a text longer than the path", "line a5 0 0 5 0\ntext t5 0 0 Longer\nselect a5 t5\n",
       "The text is longer than the path."},
      {"cancelled", "line a6 0 0 200 0\ntext t6 0 0 Hi\nselect a6 t6\ndialog-script for Pathtext cancel\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.setup);
    const size_t lines = OnLayer(ydhost::kLineNode).size(), texts = OnLayer(ydhost::kTextNode).size(),
                 groups = OnLayer(ydhost::kGroupNode).size();
    const size_t alertsBefore = AlertTexts().size();
    Run("menu PathtextMenu\n");
    EXPECT_TRUE(OnLayer(ydhost::kParametricNode).empty());
    EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), lines);
    EXPECT_EQ(OnLayer(ydhost::kTextNode).size(), texts);
    EXPECT_EQ(OnLayer(ydhost::kGroupNode).size(), groups);
    EXPECT_TRUE(OnLayer(ydhost::kPieceWiseNurbsCurveNode).empty());
    if (*c.alert) {
      ASSERT_GT(AlertTexts().size(), alertsBefore);
      EXPECT_EQ(LastAlert(), c.alert);
    } else {
      EXPECT_EQ(AlertTexts().size(), alertsBefore);
    }
  }
  // The refused second path stays deselected; the first comes back selected.
  Run("select a1 b1 t1\nmenu PathtextMenu\n");
  EXPECT_TRUE(Labelled("a1")->selected);
  EXPECT_FALSE(Labelled("b1")->selected);
}

// A text of two lines cannot be set along a path (the host's layout of it
// has a second line start).
TEST_F(PathtextCommandTest, ATextOfTwoLinesIsRefused) {
  auto create = host.Routines().Get<YDFC::Routines::Info::CreateText>();
  ASSERT_NE(create, nullptr);
  WorldPt at;
  double value = 0;
  KDObjectHandle text = create(TXString(u"Up\rDown"), at, false, &value);
  ASSERT_NE(text, nullptr);
  Label(*host.Doc().Get(text), "two");
  Run("line a 0 0 500 0\nselect a two\nmenu PathtextMenu\n");
  EXPECT_TRUE(OnLayer(ydhost::kParametricNode).empty());
  EXPECT_EQ(LastAlert(), "The text could not be set along the path: use a text of one line.");
  EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), 1u);
  EXPECT_EQ(OnLayer(ydhost::kTextNode).size(), 1u);
}

// The width of the text against the length of the path, at the bound.
TEST_F(PathtextCommandTest, ATextExactlyAsLongAsThePathFits) {
  Run("text t 0 0 Fits\ntext u 0 100 Fits\n");
  const double width = TextWidth("t");
  ASSERT_GT(width, 0);
  struct Case {
    const char* text;
    double length;
    size_t made;
  };
  for (const Case& c : {Case{"t", width, 1}, Case{"u", width * (1 - 1e-9), 0}}) {
    std::ostringstream setup;
    setup.precision(17);
    setup << "line p" << c.text << " 0 0 " << c.length << " 0\nselect p" << c.text << " " << c.text << "\n";
    if (c.made) setup << "dialog-script for Pathtext ok\n";
    setup << "menu PathtextMenu\n";
    Run(setup.str());
    EXPECT_EQ(OnLayer(ydhost::kParametricNode).size(), 1u) << c.length;
    if (!c.made) EXPECT_EQ(LastAlert(), "The text is longer than the path.");
  }
}

// The path is measured by the host's numbered curve-length routine between
// the first knot of its first piece and the last knot of its last piece.
TEST_F(PathtextCommandTest, ThePathIsMeasuredByTheNumberedCurveLengthRoutine) {
  Run("text t 0 0 Hi\nline a 0 0 200 0\nselect a t\n");
  host.Log().Clear();
  Run("dialog-script for Pathtext ok\nmenu PathtextMenu\n");
  ASSERT_EQ(OnLayer(ydhost::kParametricNode).size(), 1u) << LastAlert();
  EXPECT_EQ(host.Log().Count("pathtext", "JD_Routine863"), 1u);
  EXPECT_EQ(host.Log().Count("pathtext", "ISDK::GetNurbsLengthBetween"), 0u);
}

TEST_F(PathtextCommandTest, AHeightThatDoesNotParseKeepsTheDialogOpen) {
  Run("text t 0 0 Hi\nline a 0 0 200 0\nselect a t\n"
      "dialog-script for Pathtext click 12; set 14 tall; ok; set 14 30; ok\nmenu PathtextMenu\n");
  ASSERT_EQ(OnLayer(ydhost::kParametricNode).size(), 1u) << LastAlert();
  EXPECT_DOUBLE_EQ(Default(2)->real, 30);
  // Curves or surfaces carry no height.
  Run("text u 0 100 Hi\nline b 0 100 200 100\nselect b u\n"
      "dialog-script for Pathtext click 11; ok\nmenu PathtextMenu\n");
  ASSERT_EQ(OnLayer(ydhost::kParametricNode).size(), 2u) << LastAlert();
  EXPECT_EQ(DefaultText(1), "Surfaces");
  EXPECT_DOUBLE_EQ(Default(2)->real, 0);
}

// ---------------------------------------------------------------------------
// Design-layer viewport.

TEST_F(ObjectPluginsTest, ViewportPaletteIsLaidOutInOrderWithThreeDetailLevels) {
  ASSERT_NE(LoadPlugin("layerviewport"), nullptr);
  Run("place HRX_Layerviewport 0 0 as vp\n");
  const ydhost::Object* vp = Labelled("vp");
  ASSERT_NE(vp, nullptr);
  const std::string info = Run("object-info vp\n");
  EXPECT_NE(info.find("set up: 0"), std::string::npos) << info;
  void* out = nullptr;
  ASSERT_EQ(host.Query(IID_IExtendedProps, &out), 0);
  auto* props = static_cast<IExtendedProps*>(out);
  int32_t codeRef = 0;
  EXPECT_EQ(props->GetCodeRefID(Handle(*vp), codeRef), 0);
  props->Release();
  // The type's fixed properties, set while the host initialises it.
  for (int32_t property : {7, 12}) {
    int32_t value = -1;
    EXPECT_TRUE(ydhost::ObjectTypeProperty(host, codeRef, property, value)) << property;
    EXPECT_EQ(value, 1) << property;
  }
  ydhost::WidgetList* list = ydhost::WidgetListOf(host, codeRef);
  ASSERT_NE(list, nullptr);
  std::vector<uint32_t> ids;
  for (const auto& w : list->Widgets()) ids.push_back(w->id);
  EXPECT_EQ(ids, (std::vector<uint32_t>{20, 21, 22, 24, 25, 26, 28, 27, 29, 30}));
  const ydhost::HostWidget* detail = list->Find(27);
  ASSERT_NE(detail, nullptr);
  auto* popup = dynamic_cast<ydhost::WidgetPopupData*>(detail->data.get());
  ASSERT_NE(popup, nullptr);
  std::vector<std::string> stored, shown;
  for (const auto& c : popup->choices) stored.push_back(Utf8(c.first)), shown.push_back(Utf8(c.second));
  EXPECT_EQ(stored, (std::vector<std::string>{"Low", "Medium", "High"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"Low", "Medium", "High"}));
  EXPECT_EQ(list->Find(24)->kind, 12u);
  // A button press goes to the host's request 4001, whose answer comes back.
  Yardlow::Extension::ParametricUIButtonHitMessage hit(35, Handle(*vp));
  EXPECT_EQ(ydhost::Extensions::Of(host).SendParametric(Handle(*vp), hit), 0);
  ASSERT_FALSE(Requests("4001").empty());
  EXPECT_EQ(Requests("4001").back(), "4001 action 35 object " + std::to_string(vp->id));
  EXPECT_EQ(Recalc(*vp), 0);
}

}  // namespace
