// The six plug-ins of the tool and object frames loaded by the host: the
// tools' definition data, the module entry's frame rules, the sinks handed
// out once, and what each tool and the path extrusion do to a document,
// checked against Boost.Geometry where the host or the tool computes.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/strategies/transform/matrix_transformers.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include "HostServices.h"
#include "ObjectProviders.h"
#include "TaggedValueRecord.h"
#include "ToolSessionFixture.h"
#include "Win32Sound.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/KxHostState.h"
#include "ydhost/Providers.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIToolState.h"

namespace ydhost {
YDHOST_API std::vector<std::pair<ObjectId, int16_t>> SiteModelNotices();
YDHOST_API const std::vector<std::string>& PathSweepRequestLog();
YDHOST_API std::vector<ObjectId> ToolHighlightedObjects();
YDHOST_API bool SweptSolidFaces(const Document& doc, ObjectId solid, std::vector<WorldPt3>& vertices,
                                std::vector<std::vector<uint32_t>>& faces);
}  // namespace ydhost

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using Yardlow::Extension::IExtensionTool;

constexpr YDIID kResize = YDIID::FromString("{4F9F6820-08A1-11E2-892E-0800200C9A66}");
constexpr YDIID kShear = YDIID::FromString("{3062ED80-0656-11E2-892E-0800200C9A66}");
constexpr YDIID kTrimmer = YDIID::FromString("{93DED245-D073-476C-836D-6D3EBAA4C5DC}");
constexpr YDIID kMeasuretape = YDIID::FromString("{DD7B87F5-B0A4-45A4-8971-24E1249C9565}");
constexpr YDIID kAnglegauge = YDIID::FromString("{BC5AA33F-E40B-43D3-AB28-17BE45B39371}");
constexpr YDIID kPathextrude = YDIID::FromString("{9589EE76-436F-4906-BF32-FCA615DB2432}");
constexpr YDIID kPathextrudeMenu = YDIID::FromString("{BC678CC0-D41D-4A9D-8237-186E5BF521C7}");
constexpr YDIID kForeign = YDIID::FromString("{00000000-1111-2222-3333-444444444444}");

std::string Utf8(const TXString& t) { return ydhost::ToUtf8(std::u16string(t.GetData(), t.GetLength())); }

class FramesTest : public ToolSessionTest {
 protected:
  void SetUp() override {
    ToolSessionTest::SetUp();
    ydwin32::ClearBeeps();
  }
  ydhost::Module* Load(const std::string& name) { return LoadPlugin(name); }
  // The live objects of the active layer of a type, in list order.
  std::vector<const ydhost::Object*> OnLayer(int16_t type) {
    std::vector<const ydhost::Object*> out;
    for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members))
      if (const ydhost::Object* o = host.Doc().Find(id))
        if (o->type == type) out.push_back(o);
    return out;
  }
  std::vector<ydhost::UIAlert> Alerts() { return ydhost::UIModel::Of(host).Alerts(); }
  std::string LastAlertText() {
    auto a = Alerts();
    return a.empty() || a.back().texts.empty() ? "" : ydhost::ToUtf8(a.back().texts[0]);
  }
};

// ---------------------------------------------------------------------------
// The frame.

struct ToolRow {
  const char* module;
  YDIID id;
  const char* universalName;
  const char* parametricName;
  bool flags[8];  // as the accessors answer
  int32_t barDisplay;
  int16_t minVersion;
  int16_t created;
  const char* icon;
  const char* cursor;
  const char* title;  // first words of the title text
};

// Flag words 3-10 as stored: 1 0 0 0 0 0 0 0 answers pick-and-update true,
// the 2D cursor true (stored 0), constrain true (0), screen hints true (0),
// planar context true (0).
const ToolRow kTools[] = {
    {"anglegauge", kAnglegauge, "Anglegauge", "Protractor", {true, false, false, true, true, false, true, true}, 1, 0,
     16, "YDCorestage/Protractor/ToolIcon.png", "", "Anglegauge"},
    {"resize", kResize, "Resize", "Resize", {true, false, false, true, true, false, true, false}, 0, 900, 16,
     "YDCorestage/Resize/ToolIcon.png", "Yardlow/Cursors/BullsEye.png", "Resize"},
    {"shear", kShear, "Shear", "Shear", {true, false, false, true, true, false, true, true}, 0, 900, 16,
     "YDCorestage/Shear/ToolIcon.png", "Yardlow/Cursors/BullsEye.png", "Shear"},
    {"trimmer", kTrimmer, "Trimmer", "", {true, false, false, true, false, false, true, false}, 0, 900, 0,
     "YDCorestage/Trim/ToolIcon.png", "Yardlow/Cursors/HandIndicating.png", "Trimmer"},
    {"measuretape", kMeasuretape, "Measuretape", "", {true, false, false, true, true, false, true, false}, 0, 900, 0,
     "YDCorestage/TapeMeasure/ToolIcon.png", "Yardlow/Cursors/SmallCrosshair.png", "Measuretape"},
};

TEST_F(FramesTest, TheFiveToolsAnswerTheirDefinitionData) {
  for (const ToolRow& row : kTools) {
    SCOPED_TRACE(row.module);
    ydhost::Module* m = Load(row.module);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->registrations.size(), 1u);
    EXPECT_EQ(m->registrations[0].classID, row.id);
    EXPECT_EQ(m->registrations[0].kind, IID_ExtensionKindTool);
    IYDUnknown* made = nullptr;
    ASSERT_EQ(host.Entry(m, -4, row.id, made), 0);
    ASSERT_NE(made, nullptr);
    {
      ydhost::ModuleScope scope(host, m);
      auto* tool = dynamic_cast<IExtensionTool*>(made);
      ASSERT_NE(tool, nullptr);
      EXPECT_EQ(Utf8(tool->GetUniversalName()), row.universalName);
      EXPECT_EQ(tool->GetFixedValue(), 1);
      EXPECT_EQ(tool->GetToolType(), 0);
      EXPECT_EQ(Utf8(tool->GetParametricName()), row.parametricName);
      const bool flags[8] = {tool->GetPickAndUpdate(), tool->GetNeedsScreenPlane(),  tool->GetNeeds3DProjection(),
                             tool->GetUse2DCursor(),   tool->GetConstrainCursor(),   tool->GetNeedsPerspective(),
                             tool->GetShowScreenHints(), tool->GetNeedsPlanarContext()};
      for (int i = 0; i < 8; ++i) EXPECT_EQ(flags[i], row.flags[i]) << "flag word " << i + 3;
      EXPECT_EQ(tool->GetBarDisplay(), row.barDisplay);
      EXPECT_EQ(tool->GetMinCompatibleVersion(), row.minVersion);
      EXPECT_EQ(tool->GetWaitMoveDistance(), 0);
      EXPECT_EQ(tool->GetConstraintFlags(), 0);
      int16_t created = -1, modified = -1, retired = -1;
      tool->GetVersionInfo(created, modified, retired);
      EXPECT_EQ(created, row.created);
      EXPECT_EQ(modified, 0);
      EXPECT_EQ(retired, 0);
      TXString icon, cursor;
      tool->GetIconSpec(icon);
      tool->GetDefaultCursorImageSpec(cursor);
      EXPECT_EQ(Utf8(icon), row.icon);
      EXPECT_EQ(Utf8(cursor), row.cursor);
      EXPECT_EQ(Utf8(tool->GetOverrideHelpID()), " ");
      EXPECT_EQ(Utf8(tool->GetTitle()).rfind(row.title, 0), 0u) << Utf8(tool->GetTitle());
      EXPECT_FALSE(Utf8(tool->GetMessage()).empty());
      EXPECT_FALSE(Utf8(tool->GetHelpText()).empty());
    }
    EXPECT_EQ(host.Entry(m, -5, row.id, made), 0);
  }
}

TEST_F(FramesTest, ModuleEntryFrameRulesForAToolAndForPathextrude) {
  for (const char* name : {"trimmer", "pathextrude"}) {
    SCOPED_TRACE(name);
    ydhost::Module* m = Load(name);
    ASSERT_NE(m, nullptr);
    const YDIID own = std::string(name) == "trimmer" ? kTrimmer : kPathextrude;
    IYDUnknown* none = nullptr;
    // -3 answers 0 whatever the host says to the registrations.
    EXPECT_EQ(host.Entry(m, -3, kForeign, none), 0);
    // The host refuses the repeated registrations; the entry still answers 0.
    EXPECT_FALSE(violations.empty());
    violations.erase(std::remove_if(violations.begin(), violations.end(),
                                    [](const std::string& v) { return v.find("registered twice") != std::string::npos; }),
                     violations.end());
    // A foreign id: nothing made, the caller's pointer untouched, 0.
    IYDUnknown* untouched = reinterpret_cast<IYDUnknown*>(uintptr_t(0x1234));
    EXPECT_EQ(host.Entry(m, -4, kForeign, untouched), 0);
    EXPECT_EQ(untouched, reinterpret_cast<IYDUnknown*>(uintptr_t(0x1234)));
    EXPECT_EQ(host.Entry(m, -5, kForeign, untouched), 0);
    IYDUnknown* made = nullptr;
    ASSERT_EQ(host.Entry(m, -4, own, made), 0);
    ASSERT_NE(made, nullptr);
    {
      ydhost::ModuleScope scope(host, m);
      auto* ext = dynamic_cast<Yardlow::Extension::IExtension*>(made);
      ASSERT_NE(ext, nullptr);
      const YDIID sinkID = own == kTrimmer ? IID_IToolEventSink : IID_IParametricEventSink;
      auto* first = ext->GetEventSink(sinkID);
      ASSERT_NE(first, nullptr);
      const uint32_t count = first->AddRef() - 1;
      first->Release();
      EXPECT_EQ(ext->GetEventSink(sinkID), first);
      EXPECT_EQ(first->AddRef() - 1, count) << "a second request takes no reference";
      first->Release();
      EXPECT_EQ(count, 1u);
      EXPECT_EQ(ext->GetEventSink(kForeign), nullptr);
      auto* pane = ext->GetEventSink(Yardlow::Extension::IID_IProviderShapePane);
      if (own == kTrimmer) {
        EXPECT_EQ(pane, nullptr) << "no pane where none is declared";
      } else {
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(ext->GetEventSink(Yardlow::Extension::IID_IProviderShapePane), pane);
        pane->Release();
        pane->Release();
        EXPECT_EQ(ext->GetFixedValue(), 2);
      }
    }
    if (own == kPathextrude) {
      // The menu extension is not the object's class: the class check
      // refuses it and frees nothing.
      IYDUnknown* menu = nullptr;
      ASSERT_EQ(host.Entry(m, -4, kPathextrudeMenu, menu), 0);
      ASSERT_NE(menu, nullptr);
      IYDUnknown* wrong = menu;
      EXPECT_EQ(host.Entry(m, -5, kPathextrude, wrong), 12);
      EXPECT_EQ(host.Entry(m, -5, kPathextrudeMenu, menu), 0);
    }
    {
      // The host's last release of an extension runs its hook, which deletes
      // the sink and pane it handed out; the object here is freed through
      // the entry alone, so the hook runs first.
      ydhost::ModuleScope scope(host, m);
      if (auto* tool = dynamic_cast<YDFC::ExtensionSupport::YDExtensionTool*>(made))
        tool->ReleaseSinks();
      else if (auto* parametric = dynamic_cast<YDFC::ExtensionSupport::YDExtensionParametric*>(made))
        parametric->ReleaseSinks();
      else
        ADD_FAILURE() << "neither a tool nor a parametric extension";
    }
    EXPECT_EQ(host.Entry(m, -5, own, made), 0);
  }
}

TEST_F(FramesTest, TheTrimmerModeSurvivesSetDownAndSetUp) {
  ASSERT_NE(Load("trimmer"), nullptr);
  Run("tool Trimmer\ntool-mode 1 2\ntool-end\ntool Trimmer\nmodebar\n");
  auto& session = ydhost::Extensions::Of(host).Tool();
  ASSERT_FALSE(session.modeBar.empty());
  EXPECT_EQ(session.modeBar[0].value, 2) << "the mode bar starts at the second button";
}

// ---------------------------------------------------------------------------
// Resize and shear.

// The affine map of each tool as a Boost.Geometry matrix about c.
std::vector<BPoint> TransformedByBoost(const std::vector<WorldPt>& pts, double a, double b, double c, double d,
                                       double e, double f) {
  bg::strategy::transform::matrix_transformer<double, 2, 2> m(a, b, e, c, d, f, 0, 0, 1);
  std::vector<BPoint> out;
  for (const WorldPt& p : pts) {
    BPoint q;
    bg::transform(BPoint(p.x, p.y), q, m);
    out.push_back(q);
  }
  return out;
}

void ExpectNear(double value, double expected) {
  EXPECT_LE(std::fabs(value - expected), 1e-9 * std::fmax(1.0, std::fabs(expected))) << value << " vs " << expected;
}

TEST_F(FramesTest, ResizeMovesPolygonVerticesAsBoostGeometryTransforms) {
  ASSERT_NE(Load("resize"), nullptr);
  Run("poly p 10 10 40 10 40 30 10 30\nselect p\ntool Resize\ntool-click 0 0\ntool-click 20 20\ntool-click 50 30\n"
      "tool-complete\ntool-end\n");
  const auto polys = OnLayer(ydhost::kPolygonNode);
  ASSERT_EQ(polys.size(), 1u);
  const std::vector<WorldPt> source = {WorldPt{10, 10}, WorldPt{10, 40}, WorldPt{30, 40}, WorldPt{30, 10}};
  // Scale x 50/20, y 30/20 about (0, 0).
  const auto expected = TransformedByBoost(source, 2.5, 0, 0, 1.5, 0, 0);
  ASSERT_EQ(polys[0]->verts.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ExpectNear(polys[0]->verts[i].pt.x, expected[i].x());
    ExpectNear(polys[0]->verts[i].pt.y, expected[i].y());
  }
  EXPECT_EQ(host.Doc().LastEvent() ? ydhost::ToUtf8(host.Doc().LastEvent()->name) : "", "Resize");
}

// About a reference away from the origin: each factor is the distance
// from the reference to the target over that to the from point.
TEST_F(FramesTest, ResizeScalesAboutAReferenceAwayFromTheOrigin) {
  ASSERT_NE(Load("resize"), nullptr);
  Run("poly p 10 10 40 10 40 30 10 30\n");
  std::vector<WorldPt> before;
  for (const auto& v : OnLayer(ydhost::kPolygonNode)[0]->verts) before.push_back(v.pt);
  // Reference (5, 5), from (25, 25), to (55, 35): x 50 / 20, y 30 / 20.
  Run("select p\ntool Resize\ntool-click 5 5\ntool-click 25 25\ntool-click 55 35\ntool-complete\ntool-end\n");
  const auto polys = OnLayer(ydhost::kPolygonNode);
  ASSERT_EQ(polys.size(), 1u);
  ASSERT_EQ(polys[0]->verts.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    ExpectNear(polys[0]->verts[i].pt.x, 5 + 2.5 * (before[i].x - 5));
    ExpectNear(polys[0]->verts[i].pt.y, 5 + 1.5 * (before[i].y - 5));
  }
}

// Host variable 476 is put back as it was before the reference click, a
// value other than 0 and 1 included.
TEST_F(FramesTest, ResizeGivesBackHostVariable476AsItWas) {
  ASSERT_NE(Load("resize"), nullptr);
  ydhost::ModuleScope scope(host, nullptr);
  const auto* get = host.SDK().Get<YDFC::SDKOps::GetHostVariable>();
  const auto* set = host.SDK().Get<YDFC::SDKOps::SetHostVariable>();
  ASSERT_TRUE(get && set);
  for (const uint8_t was : {uint8_t(0), uint8_t(2)}) {
    SCOPED_TRACE(int(was));
    ASSERT_TRUE((*set)(476, &was));
    Run("poly p 10 10 40 10 40 30 10 30\nselect p\ntool Resize\ntool-click 5 5\n");
    uint8_t during = 0;
    (*get)(476, &during);
    EXPECT_EQ(during, 1);
    Run("tool-click 25 25\ntool-click 55 35\ntool-complete\ntool-end\n");
    uint8_t after = 9;
    (*get)(476, &after);
    EXPECT_EQ(after, was);
  }
}

TEST_F(FramesTest, AFromPointNearlyLevelWithTheReferenceKeepsTheVerticalFactor) {
  ASSERT_NE(Load("resize"), nullptr);
  // From y differs from the reference's by 1e-6 (within 1e-7 relative of
  // 100): accepted by the exact test, but the vertical factor stays 1.
  Run("poly p 10 110 40 110 40 130 10 130\nselect p\ntool Resize\ntool-click 0 100\ntool-click 20 100.000001\n"
      "tool-click 40 200\ntool-complete\ntool-end\n");
  const auto polys = OnLayer(ydhost::kPolygonNode);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_NEAR(polys[0]->verts[0].pt.y, 110, 1e-9);
  EXPECT_NEAR(polys[0]->verts[0].pt.x, 20, 1e-9);
}

TEST_F(FramesTest, ShearMovesVerticesAsBoostGeometryTransforms) {
  ASSERT_NE(Load("shear"), nullptr);
  // Reference (0, 0), from (10, 10), to (14, 12): shear x 0.4, shear y 0.2.
  Run("poly p 10 0 20 0 20 10 10 10\nselect p\ntool Shear\ntool-click 0 0\ntool-click 10 10\ntool-click 14 12\n"
      "tool-complete\ntool-end\n");
  const auto polys = OnLayer(ydhost::kPolygonNode);
  ASSERT_EQ(polys.size(), 1u);
  const double sx = 0.4, sy = 0.2;
  // H(p) = (x + sx (y + sy x), y + sy x): the matrix [[1 + sx sy, sx], [sy, 1]].
  const std::vector<WorldPt> source = {WorldPt{0, 10}, WorldPt{0, 20}, WorldPt{10, 20}, WorldPt{10, 10}};
  const auto expected = TransformedByBoost(source, 1 + sx * sy, sx, sy, 1, 0, 0);
  ASSERT_EQ(polys[0]->verts.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ExpectNear(polys[0]->verts[i].pt.x, expected[i].x());
    ExpectNear(polys[0]->verts[i].pt.y, expected[i].y());
  }
}

// The tool's data bar, laid out once the second point makes two factors,
// for each of the host's bar modes: the fields by number with their kinds
// (mode 0 two, mode 1 four, mode 2 six).
TEST_F(FramesTest, ResizeLaysOutItsDataBarForEachMode) {
  ASSERT_NE(Load("resize"), nullptr);
  const std::vector<std::vector<std::pair<int16_t, int32_t>>> expected = {
      {{1, 3}, {2, 4}},
      {{1, 3}, {2, 4}, {3, 5}, {4, 6}},
      {{1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 1}, {6, 2}},
  };
  for (size_t m = 0; m < expected.size(); ++m) {
    SCOPED_TRACE(m);
    Run("poly p" + std::to_string(m) + " 10 10 40 10 40 30 10 30\nselect p" + std::to_string(m) + "\ndata-bar-mode " + std::to_string(m) +
        "\ntool Resize\ntool-click 0 0\ntool-click 20 20\n");
    const auto& bar = ydhost::ToolState::Of(host).dataBar;
    std::vector<std::pair<int16_t, int32_t>> fields;
    for (const auto& field : bar) {
      fields.emplace_back(field.first, field.second.kind);
      EXPECT_FALSE(ydhost::ToUtf8(field.second.label).empty()) << field.first;
    }
    EXPECT_EQ(fields, expected[m]);
    Run("tool-end\n");
  }
}

// The help line follows the run: the second point is asked for after the
// reference, and the completion asks for a new reference.
TEST_F(FramesTest, ResizeHelpAsksForEachPointInTurn) {
  ASSERT_NE(Load("resize"), nullptr);
  Run("poly p 10 10 40 10 40 30 10 30\nselect p\ntool Resize\ntool-click 0 0\n");
  EXPECT_NE(Run("interaction\n").find("tool help : Click a point to resize from"), std::string::npos);
  Run("tool-click 20 20\ntool-click 50 30\ntool-complete\n");
  EXPECT_NE(Run("interaction\n").find("tool help : Click the reference point of the resize"), std::string::npos);
  Run("tool-end\n");
}

TEST_F(FramesTest, ResizeRefusesASecondPointOnOrInLineWithTheReference) {
  ASSERT_NE(Load("resize"), nullptr);
  Run("poly p 10 10 40 10 40 30 10 30\nselect p\ntool Resize\n");
  struct Case {
    const char* second;
    const char* message;
  } cases[] = {
      {"5 5", "must not lie on the reference"},
      {"5 9", "straight above or below"},
      {"9 5", "level with"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    Run(std::string("tool-click 5 5\ntool-click ") + c.second + "\n");
    EXPECT_NE(LastAlertText().find(c.message), std::string::npos) << LastAlertText();
    EXPECT_EQ(ydhost::ToolState::Of(host).points.size(), 0u) << "the click sequence is cleared";
  }
}

TEST_F(FramesTest, RemovingTheSecondResizePointRevertsTheArcConversion) {
  ASSERT_NE(Load("resize"), nullptr);
  Run("poly p 10 10 40 10 40 30 10 30\n");
  // An oval is no polygon: only polygons count below.
  ydhost::Object& arc = host.Doc().NewObject(ydhost::kArcNode);
  arc.box = WorldRect{20, 0, 0, 20};
  arc.selected = true;
  const size_t before = OnLayer(ydhost::kPolygonNode).size();
  Run("tool Resize\ntool-click 0 0\ntool-click 20 20\n");
  EXPECT_EQ(OnLayer(ydhost::kArcNode).size(), 0u) << "the arc became a polygon at the second click";
  EXPECT_EQ(OnLayer(ydhost::kPolygonNode).size(), before + 1);
  ydhost::ToolState::Of(host).points.pop_back();
  {
    auto& session = ydhost::Extensions::Of(host).Tool();
    Yardlow::Extension::ToolPointRemovedMessage removed(106);
    session.Send(removed);
  }
  EXPECT_EQ(OnLayer(ydhost::kArcNode).size(), 1u);
  EXPECT_EQ(OnLayer(ydhost::kPolygonNode).size(), before);
}

TEST_F(FramesTest, ResizeKeepsARotatedRectanglesDirection) {
  ASSERT_NE(Load("resize"), nullptr);
  ydhost::Object& box = host.Doc().NewObject(ydhost::kBoxNode);
  box.box = WorldRect{20, 0, 0, 40};
  box.rotation = 30;
  box.selected = true;
  const ydhost::ObjectId id = box.id;
  Run("tool Resize\ntool-click 0 0\ntool-click 10 10\ntool-click 20 10\ntool-complete\ntool-end\n");
  const ydhost::Object* o = host.Doc().Find(id);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->type, ydhost::kBoxNode);
  EXPECT_DOUBLE_EQ(o->rotation, 30);
  // Scale x 2 about the origin: the width along the 30 degree direction
  // grows by the projection of the mapped side.
  const double c = std::cos(30 * M_PI / 180), s = std::sin(30 * M_PI / 180);
  const double a = 40 * (2 * c * c + s * s);
  EXPECT_NEAR(o->box.right - o->box.left, a, 1e-9);
}

// Applying hands every selected object to the undo record before it is
// changed, a text the resize leaves alone too; the preview records nothing.
TEST_F(FramesTest, ResizeRecordsEverySelectedObjectBeforeApplying) {
  ASSERT_NE(Load("resize"), nullptr);
  Run("poly p 10 10 40 10 40 30 10 30\ntext t 50 50 Hi\nselect p t\ntool Resize\ntool-click 0 0\n"
      "tool-click 20 20\ntool-hover 30 25\n");
  EXPECT_EQ(host.Log().Count("resize", "ISDK::RecordBeforeChange"), 0u);
  Run("tool-click 50 30\ntool-complete\ntool-end\n");
  EXPECT_EQ(host.Log().Count("resize", "ISDK::RecordBeforeChange"), 2u);
}

TEST_F(FramesTest, ResizeScalesAGroupByItsBounds) {
  ASSERT_NE(Load("resize"), nullptr);
  Run("rect r1 0 0 10 10\nrect r2 20 0 30 10\ngroup g r1 r2\nselect g\n"
      "tool Resize\ntool-click 0 0\ntool-click 30 10\ntool-click 60 10\ntool-complete\ntool-end\n");
  const ydhost::Object* g = Labelled("g");
  ASSERT_NE(g, nullptr);
  WorldRect bounds{};
  bool first = true;
  for (ydhost::ObjectId m : host.Doc().ListOf(g->id, ydhost::ListKind::Members)) {
    const WorldRect& b = host.Doc().Find(m)->box;
    if (first) bounds = b, first = false;
    bounds.left = std::min(bounds.left, b.left), bounds.right = std::max(bounds.right, b.right);
  }
  EXPECT_NEAR(bounds.left, 0, 1e-9);
  EXPECT_NEAR(bounds.right, 60, 1e-9);
}

// ---------------------------------------------------------------------------
// Trimmer.

TEST_F(FramesTest, TrimmerCutsTheLinePieceBetweenTwoCrossings) {
  ASSERT_NE(Load("trimmer"), nullptr);
  Run("line a 0 0 100 0\nline b 30 -10 30 10\nline c 70 -10 70 10\nselect a\nsite-model on\n"
      "tool Trimmer\ntool-click 50 0\n");
  auto selections = [&]() {  // calls of host routine 7, selecting or deselecting an object
    const auto& records = host.Log().Records();
    return std::count_if(records.begin(), records.end(),
                         [](const ydhost::CallRecord& r) { return r.channel == "routine" && r.selector == 7; });
  };
  const auto before = selections();
  Run("tool-complete\ntool-end\n");
  // The two pieces take the source's selection; the source, cut, is deleted
  // as it is.
  EXPECT_EQ(selections() - before, 2);
  const auto lines = OnLayer(ydhost::kLineNode);
  std::vector<std::pair<double, double>> horizontal;
  for (const ydhost::Object* l : lines)
    if (l->verts.size() == 2 && l->verts[0].pt.y == 0 && l->verts[1].pt.y == 0) {
      horizontal.emplace_back(std::min(l->verts[0].pt.x, l->verts[1].pt.x), std::max(l->verts[0].pt.x, l->verts[1].pt.x));
      EXPECT_TRUE(l->selected) << "a selected object's pieces are selected";
    }
  std::sort(horizontal.begin(), horizontal.end());
  ASSERT_EQ(horizontal.size(), 2u);
  EXPECT_NEAR(horizontal[0].first, 0, 1e-9);
  EXPECT_NEAR(horizontal[0].second, 30, 1e-9);
  EXPECT_NEAR(horizontal[1].first, 70, 1e-9);
  EXPECT_NEAR(horizontal[1].second, 100, 1e-9);
  EXPECT_EQ(Labelled("a"), nullptr) << "the source line is gone";
  // Two pieces made, one source deleted.
  int made = 0, deleted = 0;
  for (const auto& [id, kind] : ydhost::SiteModelNotices()) (kind == 1 ? made : deleted) += kind == 1 || kind == 4;
  EXPECT_EQ(made, 2);
  EXPECT_EQ(deleted, 1);
  ASSERT_NE(host.Doc().LastEvent(), nullptr);
  EXPECT_EQ(ydhost::ToUtf8(host.Doc().LastEvent()->name), "Trim");
  // Undo brings the whole line back.
  Run("undo\n");
  EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), 3u);
}

TEST_F(FramesTest, TrimmerDeletesALineWithNothingToCutAgainst) {
  ASSERT_NE(Load("trimmer"), nullptr);
  Run("line a 0 0 100 0\ntool Trimmer\ntool-click 50 0\ntool-complete\ntool-end\n");
  EXPECT_TRUE(OnLayer(ydhost::kLineNode).empty());
}

TEST_F(FramesTest, TrimmerLeavesALockedObjectWithTheRightNote) {
  ASSERT_NE(Load("trimmer"), nullptr);
  Run("line a 0 0 100 0\nline b 30 -10 30 10\nlock a\ntool Trimmer\ntool-click 50 0\ntool-complete\n");
  EXPECT_EQ(LastAlertText(), "The object is locked.") << "nothing selected: note 2";
  Run("select b\ntool-click 50 0\ntool-complete\ntool-end\n");
  EXPECT_NE(LastAlertText().find("unlock it"), std::string::npos) << LastAlertText();
  EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), 2u);
}

// ---------------------------------------------------------------------------
// Measuretape and anglegauge.

TEST_F(FramesTest, MeasuretapeTotalsAsBoostGeometryLength) {
  ASSERT_NE(Load("measuretape"), nullptr);
  Run("tool Measuretape\ntool-click 0 0\ntool-click 30 40\ntool-click 30 100\ntool-move 60 100\n");
  {
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(host).Tool().Send(moved);
  }
  bg::model::linestring<BPoint> walk{{0, 0}, {30, 40}, {30, 100}, {60, 100}};
  const auto& bar = ydhost::ToolState::Of(host).dataBar;
  ASSERT_TRUE(bar.count(2));
  const double total = std::stod(ydhost::ToUtf8(bar.at(2).value));
  const double segment = std::stod(ydhost::ToUtf8(bar.at(1).value));
  EXPECT_NEAR(total, bg::length(walk), 1e-3);
  EXPECT_NEAR(segment, 30, 1e-3);
  Run("tool-complete\ntool-end\n");
}

// The tape's bar: the segment in field 1, the total in field 2, the
// layer's scale in field 3, each under its own label.
TEST_F(FramesTest, MeasuretapeLabelsItsBarFields) {
  ASSERT_NE(Load("measuretape"), nullptr);
  Run("tool Measuretape\ntool-click 0 0\ntool-click 30 40\ntool-move 30 100\n");
  {
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(host).Tool().Send(moved);
  }
  const auto& bar = ydhost::ToolState::Of(host).dataBar;
  const std::vector<std::pair<int16_t, std::string>> labels = {{1, "Segment"}, {2, "Total"}, {3, "Scale"}};
  for (const auto& label : labels) {
    SCOPED_TRACE(label.first);
    ASSERT_TRUE(bar.count(label.first));
    EXPECT_EQ(ydhost::ToUtf8(bar.at(label.first).label), label.second);
  }
  EXPECT_NEAR(std::stod(ydhost::ToUtf8(bar.at(1).value)), 60, 1e-3);
  EXPECT_NEAR(std::stod(ydhost::ToUtf8(bar.at(2).value)), 110, 1e-3);
  EXPECT_FALSE(ydhost::ToUtf8(bar.at(3).value).empty());
  Run("tool-complete\ntool-end\n");
}

// On an active working plane the tape reads its points in 3D: a step
// along all three axes.
TEST_F(FramesTest, MeasuretapeMeasuresInSpaceOnAWorkingPlane) {
  ASSERT_NE(Load("measuretape"), nullptr);
  ydhost::KxHostSettingsOf(host).activePlanarRef = -1;
  Run("tool Measuretape\ntool-click 1 2 3\ntool-click 4 6 15\ntool-move 4 6 15\n");
  {
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(host).Tool().Send(moved);
  }
  const auto& bar = ydhost::ToolState::Of(host).dataBar;
  ASSERT_TRUE(bar.count(2));
  EXPECT_NEAR(std::stod(ydhost::ToUtf8(bar.at(2).value)), 13, 1e-3);  // sqrt(3^2 + 4^2 + 12^2)
  Run("tool-complete\ntool-end\n");
  ydhost::KxHostSettingsOf(host).activePlanarRef = 0;
}

// Each mode tells its own way of measuring, back and forth.
TEST_F(FramesTest, AnglegaugeHelpFollowsTheMode) {
  ASSERT_NE(Load("anglegauge"), nullptr);
  Run("tool Anglegauge\n");
  for (int mode : {2, 1, 2}) {
    SCOPED_TRACE(mode);
    Run("tool-mode 1 " + std::to_string(mode) + "\n");
    const std::string out = Run("interaction\n");
    const char* wanted = mode == 1 ? "tool help Two edges: Click an edge, then point at a second edge that meets it"
                                   : "tool help Three points: Click two points; the angle is measured at the second";
    EXPECT_NE(out.find(wanted), std::string::npos) << out;
  }
  Run("tool-end\n");
}

TEST_F(FramesTest, AnglegaugeMeasuresThreePointsAndBeepsOnNothing) {
  ASSERT_NE(Load("anglegauge"), nullptr);
  Run("tool Anglegauge\ntool-click 50 50\n");
  auto beeps = ydwin32::Beeps();
  ASSERT_EQ(beeps.size(), 1u) << "a click on empty space beeps";
  EXPECT_EQ(beeps[0], UINT(-1));
  EXPECT_TRUE(ydhost::ToolState::Of(host).points.empty()) << "and the point is rejected";
  Run("tool-mode 1 2\ntool-click 10 0\ntool-click 0 0\ntool-move 0 10\n");
  {
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(host).Tool().Send(moved);
  }
  const auto& bar = ydhost::ToolState::Of(host).dataBar;
  ASSERT_TRUE(bar.count(1));
  EXPECT_NE(ydhost::ToUtf8(bar.at(1).value).find("90"), std::string::npos) << ydhost::ToUtf8(bar.at(1).value);
  // An arm whose square is below 0.001 gives 0.
  Run("tool-current 0.03 0\n");
  {
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(host).Tool().Send(moved);
  }
  std::string shortArm;
  {
    ydhost::ModuleScope scope(host, nullptr);
    TXString zero;
    shortArm = ydhost::ToUtf8(ydhost::ToolState::Of(host).dataBar.at(1).value);
  }
  EXPECT_EQ(shortArm.rfind("0", 0), 0u) << shortArm;
  EXPECT_EQ(shortArm.find("90"), std::string::npos) << shortArm;
  Run("tool-end\n");
}

// ---------------------------------------------------------------------------
// Path extrusion.

TEST_F(FramesTest, ACircleSweptAlongALineHasTheCylindersArea) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  const double r = 5, length = 80;
  Run("oval c -5 -5 5 5\nline p 0 0 80 0\nselect c p\n"
      "dialog-script for Pathextrude click 7; ok\nmenu PathextrudeMenu\n");
  const auto objects = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(objects.size(), 1u) << LastAlertText();
  double area = 0;
  int surfaces = 0;
  for (ydhost::ObjectId m : host.Doc().ListOf(objects[0]->id, ydhost::ListKind::Members)) {
    const ydhost::Object* surface = host.Doc().Find(m);
    if (surface->type != ydhost::kNurbsSurfaceNode) continue;
    ++surfaces;
    for (ydhost::ObjectId s : host.Doc().ListOf(m, ydhost::ListKind::Members)) {
      std::vector<WorldPt3> v;
      std::vector<std::vector<uint32_t>> faces;
      ASSERT_TRUE(ydhost::SweptSolidFaces(host.Doc(), s, v, faces));
      for (const auto& f : faces) {
        if (f.size() != 4) continue;  // the two end caps
        auto sub = [&](uint32_t a, uint32_t b) {
          return WorldPt3{v[a].x - v[b].x, v[a].y - v[b].y, v[a].z - v[b].z};
        };
        auto half = [&](uint32_t a, uint32_t b, uint32_t c) {
          const WorldPt3 u = sub(b, a), w = sub(c, a);
          const double x = u.y * w.z - u.z * w.y, y = u.z * w.x - u.x * w.z, z = u.x * w.y - u.y * w.x;
          return std::sqrt(x * x + y * y + z * z) / 2;
        };
        area += half(f[0], f[1], f[2]) + half(f[0], f[2], f[3]);
      }
    }
  }
  EXPECT_EQ(surfaces, 1);
  // The oval's 64-segment outline falls short of the circle by the polygon's
  // perimeter ratio.
  const double ratio = 64 * std::sin(M_PI / 64) / M_PI;
  EXPECT_NEAR(area, 2 * M_PI * r * length * ratio, 1e-3);
  EXPECT_NEAR(area, 2 * M_PI * r * length, 2 * M_PI * r * length * 2e-3);
}

TEST_F(FramesTest, PathextrudeRefusesALockedObjectAndLeavesTheDocument) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  Run("oval c -5 -5 5 5\nline p 0 0 80 0\nselect c p\nlock c\nmenu PathextrudeMenu\n");
  EXPECT_NE(LastAlertText().find("cannot be used"), std::string::npos) << LastAlertText();
  EXPECT_TRUE(OnLayer(ydhost::kParametricNode).empty());
  EXPECT_EQ(OnLayer(ydhost::kOvalNode).size(), 1u);
  EXPECT_FALSE(Labelled("c")->selected) << "the locked object is deselected";
  EXPECT_TRUE(Labelled("p")->selected);
}

TEST_F(FramesTest, PathextrudeCancelAndTheNoSurfaceDiscardLeaveTheDocument) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  Run("oval c -5 -5 5 5\nline p 0 0 80 0\nselect c p\ndialog-script for Pathextrude cancel\n"
      "menu PathextrudeMenu\n");
  EXPECT_TRUE(OnLayer(ydhost::kParametricNode).empty());
  EXPECT_EQ(OnLayer(ydhost::kOvalNode).size(), 1u);
  EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), 1u);
  // One object alone: an empty profile group, no surface, the event
  // discarded: the deleted path comes back.
  Run("select none\nselect p\ndialog-script for Pathextrude ok\nmenu PathextrudeMenu\n");
  EXPECT_NE(LastAlertText().find("No surface"), std::string::npos) << LastAlertText();
  EXPECT_TRUE(OnLayer(ydhost::kParametricNode).empty());
  EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), 1u);
}

// The parameter record of a path extrusion object: Scale, Factor, Lock
// Profile Plane, Fix Profile.
ydhost::FieldValue* Param(ydhost::Host& host, const ydhost::Object& o, size_t index) {
  for (ydhost::ObjectId id : host.Doc().ListOf(o.id, ydhost::ListKind::Aux)) {
    ydhost::Object* r = host.Doc().Find(id);
    if (r && r->type == ydhost::kRecordNode && r->record && r->record->values.size() > index)
      return &ydhost::Own(host.Doc().Change(id).record).values[index];
  }
  return nullptr;
}

TEST_F(FramesTest, PathextrudeRegenerationCorrectsTheStoredScaling) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  Run("oval c -5 -5 5 5\nline p 0 0 80 0\nselect c p\ndialog-script for Pathextrude click 7; ok\n"
      "menu PathextrudeMenu\n");
  auto objects = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(objects.size(), 1u);
  const ydhost::ObjectId id = objects[0]->id;
  ydhost::Extensions::Of(host).named["pe"] = ydhost::Document::HandleOf(id);
  struct Case {
    const char* scale;
    double stored;
    const char* expectScale;
    double expectFactor;
    const char* swept;  // the factor the sweep request got
  } cases[] = {
      {"Uniform", 0, "Uniform", 1, "exponential 0 factor 1 "},
      {"Exponential", 25, "Exponential", 10, "exponential 1 factor 10 "},
      {"Exponential", 15, "Exponential", 10, "exponential 1 factor 10 "},
      {"Exponential", 10, "Exponential", 10, "exponential 1 factor 10 "},
      {"Uniform", 2.5, "Uniform", 2.5, "exponential 0 factor 2.5 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ydhost::FieldValue* scale = Param(host, *host.Doc().Find(id), 0);
    ydhost::FieldValue* factor = Param(host, *host.Doc().Find(id), 1);
    ASSERT_TRUE(scale && factor);
    scale->text = ydhost::FromUtf8(c.scale);
    factor->real = c.stored;
    Run("recalc pe\n");
    EXPECT_EQ(ydhost::ToUtf8(Param(host, *host.Doc().Find(id), 0)->text), c.expectScale);
    EXPECT_DOUBLE_EQ(Param(host, *host.Doc().Find(id), 1)->real, c.expectFactor);
    const auto& log = ydhost::PathSweepRequestLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find(c.swept), std::string::npos) << log.back();
  }
  // A record that holds no factor (nor anything after it) is swept with the
  // defaults: a factor of 1 and no locked plane.
  Param(host, *host.Doc().Find(id), 0)->text = ydhost::FromUtf8("Exponential");
  for (ydhost::ObjectId aux : host.Doc().ListOf(id, ydhost::ListKind::Aux)) {
    ydhost::Object* r = host.Doc().Find(aux);
    if (r && r->type == ydhost::kRecordNode && r->record && r->record->values.size() > 1)
      ydhost::Own(host.Doc().Change(aux).record).values.resize(1);
  }
  ASSERT_EQ(Param(host, *host.Doc().Find(id), 1), nullptr);
  Run("recalc pe\n");
  const auto& log = ydhost::PathSweepRequestLog();
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("exponential 1 factor 1 "), std::string::npos) << log.back();
}

// What the dialog chose becomes the new object's parameters, through the
// defaults of its format: each option, and both scaling kinds. The second
// run starts from what the first saved (the profile plane stays locked).
TEST_F(FramesTest, PathextrudeTheDialogsChoicesBecomeTheNewObjectsParameters) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  struct Case {
    const char* steps;  // after choosing the line as the path
    const char* scale;
    double factor;
    bool lock;
    const char* fix;  // the text of "Fix Profile"
  } cases[] = {
      {"click 13; set 15 3; click 19", "Exponential", 3, true, "No"},
      {"click 10; set 12 2.5; click 21", "Uniform", 2.5, true, "Yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    Run("select none\noval c -5 -5 5 5\nline p 0 0 80 0\nselect c p\ndialog-script for Pathextrude click 7; " +
        std::string(c.steps) + "; ok\nmenu PathextrudeMenu\n");
    auto objects = OnLayer(ydhost::kParametricNode);
    ASSERT_FALSE(objects.empty()) << LastAlertText();
    const ydhost::Object& made = *objects.back();
    EXPECT_EQ(ydhost::ToUtf8(Param(host, made, 0)->text), c.scale);
    EXPECT_DOUBLE_EQ(Param(host, made, 1)->real, c.factor);
    EXPECT_EQ(Param(host, made, 2)->boolean, c.lock);
    EXPECT_EQ(ydhost::ToUtf8(Param(host, made, 3)->text), c.fix);
  }
}

// The sweep's options where the surface lands: a circle of radius 5 swept
// along a line 80 long grows to the uniform factor at the end or falls off
// as e^(-k) with the shape factor k; along an L the profile turns with the
// path, unless its plane is locked.
TEST_F(FramesTest, PathextrudeTheSweepScalesAndLocksTheProfileAsAsked) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  // The swept solid's vertices that stand at a point of the path.
  auto ringAt = [this](ydhost::ObjectId object, double x, double y) {
    std::vector<WorldPt3> ring;
    for (ydhost::ObjectId m : host.Doc().ListOf(object, ydhost::ListKind::Members))
      for (ydhost::ObjectId solid : host.Doc().ListOf(m, ydhost::ListKind::Members)) {
        std::vector<WorldPt3> v;
        std::vector<std::vector<uint32_t>> faces;
        if (!ydhost::SweptSolidFaces(host.Doc(), solid, v, faces)) continue;
        const size_t perRing = faces.back().size();  // the end cap
        const size_t rings = v.size() / perRing;
        for (size_t r = 0; r < rings; ++r) {
          double cx = 0, cy = 0;
          for (size_t j = 0; j < perRing; ++j) cx += v[r * perRing + j].x, cy += v[r * perRing + j].y;
          cx /= double(perRing), cy /= double(perRing);
          if (std::hypot(cx - x, cy - y) < 1e-6)
            ring.insert(ring.end(), v.begin() + long(r * perRing), v.begin() + long((r + 1) * perRing));
        }
      }
    return ring;
  };
  auto radius = [](const std::vector<WorldPt3>& ring, double x, double y) {
    double r = 0;
    for (const WorldPt3& p : ring) r = std::max(r, std::sqrt((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) + p.z * p.z));
    return r;
  };
  Run("oval c -5 -5 5 5\nline p 0 0 80 0\nselect c p\ndialog-script for Pathextrude click 7; ok\n"
      "menu PathextrudeMenu\n");
  auto objects = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(objects.size(), 1u) << LastAlertText();
  const ydhost::ObjectId id = objects[0]->id;
  ydhost::Extensions::Of(host).named["pe"] = ydhost::Document::HandleOf(id);
  struct Case {
    const char* scale;
    double factor;
    double startRadius, endRadius;
  } cases[] = {
      {"Uniform", 1, 5, 5},
      {"Uniform", 2, 5, 10},
      {"Uniform", 0.5, 5, 2.5},
      {"Exponential", 1, 5, 5 * std::exp(-1.0)},
      {"Exponential", 0, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scale) + " " + std::to_string(c.factor));
    Param(host, *host.Doc().Find(id), 0)->text = ydhost::FromUtf8(c.scale);
    Param(host, *host.Doc().Find(id), 1)->real = c.factor;
    Run("recalc pe\n");
    const std::vector<WorldPt3> start = ringAt(id, 0, 0), end = ringAt(id, 80, 0);
    ASSERT_FALSE(start.empty());
    ASSERT_FALSE(end.empty());
    EXPECT_NEAR(radius(start, 0, 0), c.startRadius, 1e-9);
    EXPECT_NEAR(radius(end, 80, 0), c.endRadius, 1e-9);
  }

  // Along an L: the end ring stands square to the second leg (it spreads
  // along x), or, locked, in the plane of the start (it spreads along y).
  {
    ydhost::Object& leg = host.Doc().NewObject(ydhost::kPolylineNode);
    for (const auto& [x, y] : {std::pair{0.0, 100.0}, std::pair{50.0, 100.0}, std::pair{50.0, 150.0}})
      leg.verts.push_back(ydhost::Vertex{WorldPt{y, x}});
    leg.closed = false;
    ydhost::Extensions::Of(host).named["l"] = ydhost::Document::HandleOf(leg.id);
  }
  // The path made first is the dialog's first candidate.
  Run("oval c2 -2 -2 2 2\nselect none\nselect c2 l\ndialog-script for Pathextrude ok\nmenu PathextrudeMenu\n");
  objects = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(objects.size(), 2u) << LastAlertText();
  const ydhost::ObjectId l = objects[1]->id;
  ydhost::Extensions::Of(host).named["pl"] = ydhost::Document::HandleOf(l);
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "turning");
    Param(host, *host.Doc().Find(l), 2)->boolean = locked;
    Run("recalc pl\n");
    const std::vector<WorldPt3> end = ringAt(l, 50, 150);
    ASSERT_FALSE(end.empty());
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const WorldPt3& p : end)
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    EXPECT_NEAR(locked ? maxY - minY : maxX - minX, 4, 1e-9);
    EXPECT_NEAR(locked ? maxX - minX : maxY - minY, 0, 1e-9);
  }
}

// A drawn shape or curve in the profile group that the host cannot sweep
// fails the whole regeneration; any other kind is passed over.
TEST_F(FramesTest, PathextrudeAnUnsweepableShapeFailsTheRegenerationAndOtherKindsAreSkipped) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  Run("oval c -5 -5 5 5\nline p 0 0 80 0\nselect c p\ndialog-script for Pathextrude click 7; ok\n"
      "menu PathextrudeMenu\n");
  auto objects = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(objects.size(), 1u) << LastAlertText();
  const ydhost::ObjectId id = objects[0]->id;
  ydhost::Document& doc = host.Doc();
  ydhost::ObjectId group = 0;
  for (ydhost::ObjectId a : doc.ListOf(id, ydhost::ListKind::Aux))
    if (const ydhost::Object* g = doc.Find(a); g && g->type == ydhost::kGroupNode && g->tag == MakeOSType("prog"))
      group = a;
  ASSERT_NE(group, 0u);
  // Shapes too small to sweep: a profile needs three distinct points.
  auto degenerate = [](ydhost::Object& o) {
    o.verts = {ydhost::Vertex{WorldPt{0, 0}}, ydhost::Vertex{WorldPt{0, 0}}};
    o.verts3 = {WorldPt3{0, 0, 0}, WorldPt3{0, 0, 0}};
    o.box = WorldRect{0, 0, 0, 0};
    o.sweepAngle = 90;
  };
  struct Kind {
    int16_t type;
    bool fails;
  } kinds[] = {
      {ydhost::kLineNode, true},     {ydhost::kBoxNode, true},     {ydhost::kOvalNode, true},
      {ydhost::kPolygonNode, true},  {ydhost::kArcNode, true},     {13, true},
      {ydhost::kPolylineNode, true}, {ydhost::kPoly3DNode, true},  {ydhost::kPieceWiseNurbsCurveNode, true},
      {ydhost::kTextNode, false},    {ydhost::kLocusNode, false},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.type);
    ydhost::Object& member = doc.NewObject(k.type, group);
    degenerate(member);
    if (k.type == ydhost::kPieceWiseNurbsCurveNode) {
      ydhost::CurvePiece piece;
      piece.points = {{0, 0, 0}, {0, 0, 0}};
      piece.values = {0, 0};
      member.curve = std::make_shared<std::vector<ydhost::CurvePiece>>(std::vector<ydhost::CurvePiece>{piece});
    }
    const ydhost::ObjectId memberId = member.id;
    EXPECT_EQ(ydhost::Extensions::Of(host).Recalculate(ydhost::Document::HandleOf(id)), k.fails ? -2 : 0);
    doc.Delete(memberId);
  }
}

// A drawn member with no geometry at all (a freehand polygon with no
// points, a polygon emptied of its vertices) is refused by the sweep: the
// regeneration fails at once instead of the host running away with memory.
TEST_F(FramesTest, PathextrudeAnEmptyProfileMemberIsRefusedByTheSweep) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  Run("oval c -5 -5 5 5\nline p 0 0 80 0\nselect c p\ndialog-script for Pathextrude click 7; ok\n"
      "menu PathextrudeMenu\n");
  auto objects = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(objects.size(), 1u) << LastAlertText();
  const ydhost::ObjectId id = objects[0]->id;
  ydhost::Document& doc = host.Doc();
  ydhost::ObjectId group = 0;
  for (ydhost::ObjectId a : doc.ListOf(id, ydhost::ListKind::Aux))
    if (const ydhost::Object* g = doc.Find(a); g && g->type == ydhost::kGroupNode && g->tag == MakeOSType("prog"))
      group = a;
  ASSERT_NE(group, 0u);
  // A freehand polygon is not a kind the object sweeps: it is passed over
  // and the oval still makes the surface; the drawn kinds fail.
  struct Kind {
    int16_t type;
    int32_t result;
  } kinds[] = {{7, 0}, {ydhost::kPolygonNode, -2}, {ydhost::kPolylineNode, -2}, {ydhost::kPoly3DNode, -2}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.type);
    const size_t before = ydhost::PathSweepRequestLog().size();
    const ydhost::ObjectId memberId = doc.NewObject(k.type, group).id;
    const size_t members = doc.ListOf(group, ydhost::ListKind::Members).size();
    EXPECT_EQ(ydhost::Extensions::Of(host).Recalculate(ydhost::Document::HandleOf(id)), k.result);
    // No copy of a profile is left behind in the group.
    EXPECT_EQ(doc.ListOf(group, ydhost::ListKind::Members).size(), members);
    doc.Delete(memberId);
    // The request was made and answered with no result.
    const auto& log = ydhost::PathSweepRequestLog();
    ASSERT_GT(log.size(), before);
    EXPECT_NE(log.back().find("result null"), std::string::npos) << log.back();
  }
}

// The candidate buttons follow the position in the list, the candidate
// is the one highlighted, and nothing stays highlighted after the run.
TEST_F(FramesTest, PathextrudeStepsThroughTheCandidatesWithTheirButtonsAndHighlight) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  Run("oval a -5 -5 5 5\noval b 20 -5 30 5\nline p 0 0 80 0\nselect a b p\n");
  const std::string a = "highlighted " + std::to_string(Labelled("a")->id);
  const std::string b = "highlighted " + std::to_string(Labelled("b")->id);
  const std::string dump = "do dialog-dump last; do tool-frames-log";
  for (const char* last : {"cancel", "ok"}) {
    SCOPED_TRACE(last);
    const std::string out = Run("dialog-script for Pathextrude " + dump + "; click 7; " + dump + "; click 7; " + dump +
                                "; click 8; " + dump + "; click 8; " + dump + "; click 7; click 7; " + last +
                                "\nmenu PathextrudeMenu\n");
    // Each dump's two buttons, in order: previous (8), next (7).
    std::vector<std::string> states;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("control 8 push-button") != std::string::npos || line.find("control 7 push-button") != std::string::npos)
        states.push_back(std::string(line.find("control 8") != std::string::npos ? "previous" : "next") +
                         (line.find(" disabled") != std::string::npos ? " off" : " on"));
    }
    const std::vector<std::string> expected = {"previous off", "next on",  "previous on", "next on",
                                               "previous on",  "next off", "previous on", "next on",
                                               "previous off", "next on"};
    EXPECT_EQ(states, expected) << out;
    // The highlighted candidate after each step: a, b, p, b, a.
    std::vector<std::string> highlighted;
    for (size_t at = out.find("highlighted "); at != std::string::npos; at = out.find("highlighted ", at + 1))
      highlighted.push_back(out.substr(at, out.find('\n', at) - at));
    ASSERT_EQ(highlighted.size(), 5u) << out;
    EXPECT_EQ(highlighted[0], a);
    EXPECT_EQ(highlighted[1], b);
    EXPECT_NE(highlighted[2], a);
    EXPECT_NE(highlighted[2], b);
    EXPECT_EQ(highlighted[3], b);
    EXPECT_EQ(highlighted[4], a);
    EXPECT_TRUE(ydhost::ToolHighlightedObjects().empty()) << "nothing stays highlighted after " << last;
  }
}

// No surface after the profiles went into the group: the discarded event
// brings back every selected object, profiles too.
TEST_F(FramesTest, PathextrudeWithoutASurfaceBringsBackItsProfiles) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  // A line is no profile the host can sweep.
  Run("line q 0 20 0 30\nline p 0 0 80 0\nselect q p\ndialog-script for Pathextrude click 7; ok\n"
      "menu PathextrudeMenu\n");
  EXPECT_NE(LastAlertText().find("No surface"), std::string::npos) << LastAlertText();
  EXPECT_TRUE(OnLayer(ydhost::kParametricNode).empty());
  EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), 2u) << "the profile and the path come back";
}

TEST_F(FramesTest, PathextrudeAlongAClosedPathForcesUniformScaling) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  Run("oval c -2 -2 2 2\nrect path 10 10 50 40\nselect c path\n"
      "dialog-script for Pathextrude click 7; ok\nmenu PathextrudeMenu\n");
  auto objects = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(objects.size(), 1u) << LastAlertText();
  EXPECT_EQ(ydhost::ToUtf8(Param(host, *objects[0], 0)->text), "Uniform");
  EXPECT_DOUBLE_EQ(Param(host, *objects[0], 1)->real, 1);
  // The dialog's settings wait for the next run.
  const std::string out = Run("setting Pathextrude IsExponential\nsetting Pathextrude ScaleFactor\n");
  EXPECT_NE(out.find("IsExponential: 0"), std::string::npos) << out;
  EXPECT_NE(out.find("ScaleFactor: 1.000000"), std::string::npos) << out;
}

TEST_F(FramesTest, AnglegaugeMeasuresTwoSidesOfARectangle) {
  ASSERT_NE(Load("anglegauge"), nullptr);
  // Click the left side, then point at the top side: they meet at a corner.
  Run("rect r 0 0 40 20\ntool Anglegauge\ntool-click 0 10\ntool-current 20 20\n");
  {
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(host).Tool().Send(moved);
  }
  const auto& bar = ydhost::ToolState::Of(host).dataBar;
  ASSERT_TRUE(bar.count(1));
  EXPECT_NE(ydhost::ToUtf8(bar.at(1).value).find("90"), std::string::npos) << ydhost::ToUtf8(bar.at(1).value);
  EXPECT_EQ(bar.at(1).kind, 65) << "the first edge labels field 1";
  EXPECT_EQ(ydhost::ToUtf8(bar.at(1).label), "Angle");
  EXPECT_TRUE(ydwin32::Beeps().empty());
  Run("tool-end\n");
}

TEST_F(FramesTest, MeasuretapeScalesByTheClickedObjectsProperty) {
  ASSERT_NE(Load("measuretape"), nullptr);
  // Property 1003 of this host: a viewport's scale; a rectangle has none, so
  // the lengths stay unscaled and the scale field shows 1 / the layer scale.
  Run("rect r 0 0 100 100\ntool Measuretape\ntool-click 10 10\ntool-click 40 50\n");
  {
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(host).Tool().Send(moved);
  }
  const auto& bar = ydhost::ToolState::Of(host).dataBar;
  ASSERT_TRUE(bar.count(2) && bar.count(3));
  EXPECT_NEAR(std::stod(ydhost::ToUtf8(bar.at(2).value)), 50, 1e-3);
  EXPECT_FALSE(ydhost::ToUtf8(bar.at(3).value).empty());
  Run("tool-complete\ntool-end\n");
}

TEST_F(FramesTest, ATrimmedPolylineGivesItsAuxiliaryPolylinesToTheFirstPieceAndItsAttributesToBoth) {
  ASSERT_NE(Load("trimmer"), nullptr);
  Run("line b 30 -10 30 10\nline c 70 -10 70 10\n");
  ydhost::Document& doc = host.Doc();
  ydhost::Object& poly = doc.NewObject(ydhost::kPolylineNode);
  const ydhost::ObjectId polyId = poly.id;
  poly.verts = {ydhost::Vertex{WorldPt{0, 0}}, ydhost::Vertex{WorldPt{0, 100}}};
  poly.attrs.lineWeight = 35;
  poly.attrs.fillPattern = 0;
  poly.attrs.byClass = ydhost::kPenColorsByClass | ydhost::kLineTypeByClass;
  ydhost::Object& aux = doc.NewObject(ydhost::kPolylineNode);
  const ydhost::ObjectId auxId = aux.id;
  aux.verts = {ydhost::Vertex{WorldPt{5, 0}}, ydhost::Vertex{WorldPt{5, 100}}};
  doc.Unlink(auxId);
  doc.LinkAtEnd(auxId, polyId, ydhost::ListKind::Aux);
  Run("tool Trimmer\ntool-click 50 0\ntool-complete\ntool-end\n");
  EXPECT_EQ(doc.Find(polyId), nullptr);
  const auto pieces = OnLayer(ydhost::kPolylineNode);
  ASSERT_EQ(pieces.size(), 2u);
  size_t withAux = 0;
  for (const ydhost::Object* piece : pieces) {
    EXPECT_EQ(piece->attrs.lineWeight, 35);
    EXPECT_EQ(piece->attrs.fillPattern, 0);
    EXPECT_EQ(piece->attrs.byClass & (ydhost::kPenColorsByClass | ydhost::kLineTypeByClass),
              ydhost::kPenColorsByClass | ydhost::kLineTypeByClass);
    EXPECT_EQ(piece->attrs.byClass & ydhost::kFillPatternByClass, 0);
    size_t polylines = 0;
    for (ydhost::ObjectId a : doc.ListOf(piece->id, ydhost::ListKind::Aux))
      if (doc.Find(a)->type == ydhost::kPolylineNode) ++polylines;
    if (polylines) {
      ++withAux;
      EXPECT_NEAR(piece->verts.front().pt.x, 0, 1e-9) << "the first piece runs from the start";
      EXPECT_NEAR(piece->verts.back().pt.x, 30, 1e-9);
    }
  }
  EXPECT_EQ(withAux, 1u) << "only the first piece gets the auxiliary copies";
}

TEST_F(FramesTest, PathextrudeRefusesProfilesThatMixPlanes) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  Run("line p 0 0 80 0\noval c -5 -5 5 5\n");
  ydhost::Object& poly3 = host.Doc().NewObject(ydhost::kPoly3DNode);
  poly3.verts3 = {WorldPt3{0, 0, 0}, WorldPt3{0, 5, 5}, WorldPt3{0, 0, 10}};
  poly3.closed = true;
  Run("select p c\n");
  host.Doc().Change(poly3.id).selected = true;
  const size_t before = host.Doc().Size();
  Run("dialog-script for Pathextrude ok\nmenu PathextrudeMenu\n");
  EXPECT_NE(LastAlertText().find("mix screen-plane"), std::string::npos) << LastAlertText();
  EXPECT_TRUE(OnLayer(ydhost::kParametricNode).empty());
  EXPECT_EQ(host.Doc().Size(), before) << "the discarded event leaves the document as it was";
}

// A shear about a reference away from the origin: the preview draws each
// polygon's outline (closed back to its first vertex) and each line through
// the sheared points toward the cursor, the completion moves the vertices
// of a polyline's auxiliary polylines with it, and the help and object mark
// follow the clicks.
TEST_F(FramesTest, ShearPreviewsAndAppliesAboutTheClickedReference) {
  ASSERT_NE(Load("shear"), nullptr);
  ydhost::Document& doc = host.Doc();
  auto P = [](double x, double y) {
    WorldPt p;
    p.x = x;
    p.y = y;
    return p;
  };
  Run("poly p 10 0 20 0 20 10 10 10\nline l 0 20 10 20\n");
  ydhost::Object& pl = doc.NewObject(ydhost::kPolylineNode);
  const ydhost::ObjectId plId = pl.id;
  pl.verts = {ydhost::Vertex{P(30, 0)}, ydhost::Vertex{P(30, 10)}};
  ydhost::Object& aux = doc.NewObject(ydhost::kPolylineNode);
  const ydhost::ObjectId auxId = aux.id;
  aux.verts = {ydhost::Vertex{P(35, 0)}, ydhost::Vertex{P(35, 10)}};
  doc.Unlink(auxId);
  doc.LinkAtEnd(auxId, plId, ydhost::ListKind::Aux);
  for (const char* label : {"p", "l"}) doc.Change(Labelled(label)->id).selected = true;
  doc.Change(plId).selected = true;
  // Reference c (2, 1), from b (12, 11), to a (16, 13): shear x 4 / 10, shear y 2 / 10.
  const WorldPt c = P(2, 1);
  const double sx = 0.4, sy = 0.2;
  auto H = [&](WorldPt p) {
    const double dy = (p.y - c.y) + sy * (p.x - c.x);
    return P(p.x + sx * dy, c.y + dy);
  };
  Run("tool Shear\ntool-click 2 1\n");
  EXPECT_NE(Run("interaction\n").find("tool help : Click a point to shear from"), std::string::npos);
  Run("tool-click 12 11\n");
  auto& feedback = ydhost::ToolState::Of(host).feedback;
  feedback.clear();
  Run("tool-move 16 13\n");
  std::vector<std::pair<WorldPt, WorldPt>> lines;
  for (const ydhost::UIFeedback& f : feedback)
    if (f.op == "preview" && f.points.size() == 2)
      lines.push_back({P(f.points[0].x, f.points[0].y), P(f.points[1].x, f.points[1].y)});
  // The polygon was replaced by its polygon conversion at the second click.
  ASSERT_EQ(OnLayer(ydhost::kPolygonNode).size(), 1u);
  const ydhost::Object* poly = OnLayer(ydhost::kPolygonNode)[0];
  std::vector<std::pair<WorldPt, WorldPt>> expected;
  for (size_t i = 0; i < poly->verts.size(); ++i)
    expected.push_back({H(poly->verts[i].pt), H(poly->verts[(i + 1) % poly->verts.size()].pt)});
  expected.push_back({H(P(0, 20)), H(P(10, 20))});
  expected.push_back({H(P(30, 0)), H(P(30, 10))});
  expected.push_back({H(P(35, 0)), H(P(35, 10))});
  ASSERT_EQ(lines.size(), expected.size()) << "four sides of the polygon, the line, the polyline, its auxiliary";
  for (const auto& e : expected) {
    const bool drawn = std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
      return std::hypot(l.first.x - e.first.x, l.first.y - e.first.y) < 1e-9 &&
             std::hypot(l.second.x - e.second.x, l.second.y - e.second.y) < 1e-9;
    });
    EXPECT_TRUE(drawn) << "(" << e.first.x << ", " << e.first.y << ") - (" << e.second.x << ", " << e.second.y << ")";
  }
  const std::vector<WorldPt> before = [&] {
    std::vector<WorldPt> v;
    for (const auto& vert : poly->verts) v.push_back(vert.pt);
    return v;
  }();
  Run("tool-click 16 13\ntool-complete\n");
  EXPECT_NE(Run("tool-frames-log\n").find("mark none on"), std::string::npos);
  Run("tool-end\n");
  ASSERT_EQ(OnLayer(ydhost::kPolygonNode).size(), 1u);
  poly = OnLayer(ydhost::kPolygonNode)[0];
  ASSERT_EQ(poly->verts.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    ExpectNear(poly->verts[i].pt.x, H(before[i]).x);
    ExpectNear(poly->verts[i].pt.y, H(before[i]).y);
  }
  for (const auto& [id, x] : {std::pair{plId, 30.0}, std::pair{auxId, 35.0}}) {
    const ydhost::Object* o = doc.Find(id);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->verts.size(), 2u);
    const double at = x;
    ExpectNear(o->verts[1].pt.x, H(P(at, 10)).x);
    ExpectNear(o->verts[1].pt.y, H(P(at, 10)).y);
  }
}

TEST_F(FramesTest, ShearSlantsAPolylineAndRefusesTheReferencePointItself) {
  ASSERT_NE(Load("shear"), nullptr);
  ydhost::Object& pl = host.Doc().NewObject(ydhost::kPolylineNode);
  pl.verts = {ydhost::Vertex{WorldPt{0, 0}}, ydhost::Vertex{WorldPt{10, 10}}};
  pl.selected = true;
  const ydhost::ObjectId id = pl.id;
  Run("tool Shear\ntool-click 0 0\ntool-click 0 0\n");
  EXPECT_NE(LastAlertText().find("must not lie on the reference"), std::string::npos) << LastAlertText();
  EXPECT_TRUE(ydhost::ToolState::Of(host).points.empty());
  // A second point level with the reference: shear x needs a height, so
  // only the vertical shear (0.5) acts.
  Run("tool-click 0 0\ntool-click 10 0\ntool-click 10 5\ntool-complete\ntool-end\n");
  const ydhost::Object* o = host.Doc().Find(id);
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(o->verts.size(), 2u);
  ExpectNear(o->verts[1].pt.x, 10);
  ExpectNear(o->verts[1].pt.y, 15);
}

TEST_F(FramesTest, PathextrudeTakesA3DPolygonPathWithOneScreenProfileButNotASecond3DPolygon) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  auto poly3 = [this](double x) {
    ydhost::Object& p = host.Doc().NewObject(ydhost::kPoly3DNode);
    p.verts3 = {WorldPt3{x, 0, 0}, WorldPt3{x, 40, 0}, WorldPt3{x, 80, 20}};
    p.selected = true;
    return p.id;
  };
  poly3(0);
  Run("oval c -5 -5 5 5\n");
  host.Doc().Change(Labelled("c")->id).selected = true;
  Run("dialog-script for Pathextrude ok\nmenu PathextrudeMenu\n");
  EXPECT_EQ(OnLayer(ydhost::kParametricNode).size(), 1u) << LastAlertText();
  // Again with a second 3D polygon among the profiles: refused.
  Run("select none\noval d 95 -5 105 5\n");
  poly3(100);
  poly3(120);
  host.Doc().Change(Labelled("d")->id).selected = true;
  // The oval comes first; the next candidate is the first 3D polygon.
  Run("dialog-script for Pathextrude click 7; ok\nmenu PathextrudeMenu\n");
  EXPECT_NE(LastAlertText().find("mix screen-plane"), std::string::npos) << LastAlertText();
  EXPECT_EQ(OnLayer(ydhost::kParametricNode).size(), 1u);
}

// ---------------------------------------------------------------------------
// The routes and discards the first tests left open.

TEST_F(FramesTest, ShearWithNothingItChangesDiscardsItsUndoEvent) {
  ASSERT_NE(Load("shear"), nullptr);
  // A text is none of the sheared kinds: the completed shear records nothing.
  Run("text t 20 20 Label\nselect t\n");
  const size_t depth = host.Doc().UndoDepth();
  const WorldPt3 at = Labelled("t")->location;
  Run("tool Shear\ntool-click 0 0\ntool-click 10 0\ntool-click 10 5\ntool-complete\ntool-end\n");
  EXPECT_EQ(host.Doc().UndoDepth(), depth) << "an event without changes is discarded";
  EXPECT_FALSE(host.Doc().EventOpen());
  EXPECT_EQ(Labelled("t")->location.x, at.x);
  EXPECT_EQ(Labelled("t")->location.y, at.y);
  // The same shear on a line keeps its event.
  Run("select none\nline l 0 0 10 10\nselect l\n"
      "tool Shear\ntool-click 0 0\ntool-click 10 0\ntool-click 10 5\ntool-complete\ntool-end\n");
  EXPECT_EQ(host.Doc().UndoDepth(), depth + 1);
  const ydhost::Object* l = Labelled("l");
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->verts.size(), 2u);
  ExpectNear(l->verts[1].pt.y, 15);
}

TEST_F(FramesTest, TrimmerCutsAWallThroughTheHostsOwnPieces) {
  ASSERT_NE(Load("trimmer"), nullptr);
  Run("wall w 0 0 100 0\nline b 30 -10 30 10\nline c 70 -10 70 10\n");
  const ydhost::ObjectId wall = Labelled("w")->id;
  const size_t depth = host.Doc().UndoDepth();
  Run("tool Trimmer\ntool-click 50 0\ntool-complete\ntool-end\n");
  EXPECT_EQ(host.Doc().Find(wall), nullptr) << "the clicked wall goes";
  auto walls = OnLayer(ydhost::kWallNode);
  std::vector<std::pair<double, double>> spans;
  for (const ydhost::Object* w : walls) {
    ASSERT_EQ(w->verts.size(), 2u);
    spans.emplace_back(std::min(w->verts[0].pt.x, w->verts[1].pt.x), std::max(w->verts[0].pt.x, w->verts[1].pt.x));
  }
  std::sort(spans.begin(), spans.end());
  ASSERT_EQ(spans.size(), 2u) << "the host keeps the two outer pieces";
  EXPECT_NEAR(spans[0].first, 0, 1e-9);
  EXPECT_NEAR(spans[0].second, 30, 1e-9);
  EXPECT_NEAR(spans[1].first, 70, 1e-9);
  EXPECT_NEAR(spans[1].second, 100, 1e-9);
  EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), 2u) << "the cutting lines stay";
  ASSERT_EQ(host.Doc().UndoDepth(), depth + 1);
  EXPECT_EQ(ydhost::ToUtf8(host.Doc().LastEvent()->name), "Trim");
  Run("undo\n");
  EXPECT_NE(host.Doc().Find(wall), nullptr);
  EXPECT_EQ(OnLayer(ydhost::kWallNode).size(), 1u);
  // A locked wall is left without a note.
  const size_t alerts = Alerts().size();
  Run("lock w\ntool Trimmer\ntool-click 50 0\ntool-complete\ntool-end\n");
  EXPECT_EQ(OnLayer(ydhost::kWallNode).size(), 1u);
  EXPECT_EQ(Alerts().size(), alerts);
}

TEST_F(FramesTest, MeasuretapeMultipliesByTheObjectsScaleWhenEveryClickLandsOnIt) {
  ASSERT_NE(Load("measuretape"), nullptr);
  // A viewport carries its scale as property 1003; here a rectangle on a
  // sheet layer is given one, so that the clicks land on it.
  Run("new-layer sheet1 sheet\nactive-layer sheet1\nrect r 0 0 100 100\n");
  {
    ydhost::ModuleScope scope(host, nullptr);
    const auto* set = host.SDK().Get<YDFC::SDKOps::SetObjectProperty>();
    ASSERT_NE(set, nullptr);
    TaggedValueRecord half;
    const double value = 0.5;
    std::memcpy(half.value, &value, sizeof value);
    half.type = kTaggedReal;
    ASSERT_TRUE((*set)(ydhost::Document::HandleOf(Labelled("r")->id), 1003, &half));
  }
  Run("tool Measuretape\ntool-click 10 10\ntool-click 40 50\n");
  {
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(host).Tool().Send(moved);
  }
  const auto& bar = ydhost::ToolState::Of(host).dataBar;
  ASSERT_TRUE(bar.count(2) && bar.count(3));
  EXPECT_NEAR(std::stod(ydhost::ToUtf8(bar.at(2).value)), 50 * 0.5, 1e-3) << "lengths times the viewport's scale";
  EXPECT_NEAR(std::stod(ydhost::ToUtf8(bar.at(3).value)), 2, 1e-3) << "on a sheet layer the scale field shows its inverse";
  // A click off the viewport drops the scale.
  Run("tool-click 5000 5000\n");
  {
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(host).Tool().Send(moved);
  }
  const double unscaled = 50 + std::hypot(5000 - 40, 5000 - 50);
  EXPECT_NEAR(std::stod(ydhost::ToUtf8(ydhost::ToolState::Of(host).dataBar.at(2).value)), unscaled, 1e-2);
  EXPECT_EQ(ydhost::ToUtf8(ydhost::ToolState::Of(host).dataBar.at(3).value), "1") << "and the scale field follows";
  // Taking that click back: the remaining clicks share the object again.
  ydhost::ToolState::Of(host).points.pop_back();
  {
    Yardlow::Extension::ToolPointRemovedMessage removed(106);
    ydhost::Extensions::Of(host).Tool().Send(removed);
  }
  Run("tool-current 40 50\n");
  {
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(host).Tool().Send(moved);
  }
  EXPECT_NEAR(std::stod(ydhost::ToUtf8(ydhost::ToolState::Of(host).dataBar.at(2).value)), 25, 1e-3)
      << "the scale is back";
  Run("tool-complete\ntool-end\n");
}

TEST_F(FramesTest, PathextrudesPaneEnablesScalingOnlyForAPathThatAllowsIt) {
  ASSERT_NE(Load("pathextrude"), nullptr);
  Run("line p 0 0 80 0\noval c -5 -5 5 5\nselect p c\ndialog-script for Pathextrude ok\nmenu PathextrudeMenu\n"
      "select none\nrect q 200 0 260 40\noval d 195 -5 205 5\nselect q d\n"
      "dialog-script for Pathextrude click 7; ok\nmenu PathextrudeMenu\nselect none\nline other 0 100 50 100\n");
  const auto objects = OnLayer(ydhost::kParametricNode);
  ASSERT_EQ(objects.size(), 2u) << LastAlertText();
  const ydhost::ObjectId open = objects[0]->id, closed = objects[1]->id;
  ydhost::Document& doc = host.Doc();
  auto select = [&](std::initializer_list<ydhost::ObjectId> ids) {
    for (ydhost::ObjectId id : doc.ListOf(doc.State().activeLayer, ydhost::ListKind::Members))
      if (doc.Find(id)->selected) doc.Change(id).selected = false;
    for (ydhost::ObjectId id : ids) doc.Change(id).selected = true;
  };
  // Widgets 1 and 2 (scale, factor) follow the answer; 3 and 4 are bound to
  // their parameters and left alone.
  auto enabled = [&](ydhost::ObjectId shown, const uint8_t* activation) {
    std::string error;
    EXPECT_TRUE(ydhost::ShowShapePane(host, shown, &error, activation)) << error;
    ydhost::WidgetList* list = ydhost::ShapePaneWidgets(host, shown);
    EXPECT_NE(list, nullptr);
    const ydhost::HostWidget* scale = list ? list->Find(1) : nullptr;
    const ydhost::HostWidget* factor = list ? list->Find(2) : nullptr;
    EXPECT_TRUE(scale && factor);
    EXPECT_EQ(scale && scale->record.flag2, factor && factor->record.flag2);
    return scale && scale->record.flag2;
  };
  const uint8_t on[6] = {1, 0, 0, 0, 0, 0}, second[6] = {0, 1, 0, 0, 0, 0}, off[6] = {0, 0, 0, 0, 0, 0};
  const ydhost::ObjectId other = Labelled("other")->id;
  struct Case {
    std::vector<ydhost::ObjectId> selection;
    const uint8_t* activation;
    bool allowed;
    const char* what;
  };
  const Case cases[] = {
      {{open}, on, true, "an open path allows scaling"},
      {{open}, second, true, "either activation byte counts"},
      {{open}, off, false, "both bytes zero: disabled without the selection"},
      {{closed}, on, false, "a closed path does not"},
      {{other, closed, open}, on, true, "one allowing object among others is enough"},
      {{other}, on, false, "no path extrusion selected"},
  };
  for (const Case& c : cases) {
    select({});
    for (ydhost::ObjectId id : c.selection) doc.Change(id).selected = true;
    EXPECT_EQ(enabled(open, c.activation), c.allowed) << c.what;
  }
  const ydhost::HostWidget* lock = ydhost::ShapePaneWidgets(host, open)->Find(3);
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(ydhost::ToUtf8(lock->name), "Lock Profile Plane");
}

TEST_F(FramesTest, AnglegaugeMeasuresAnEdgeOnAnotherPlaneThroughAScratchCopy) {
  ASSERT_NE(Load("anglegauge"), nullptr);
  Run("new-layer upper\n");
  ydhost::Document& doc = host.Doc();
  const ydhost::ObjectId first = doc.State().activeLayer;
  ydhost::ObjectId upper = 0;
  for (ydhost::ObjectId id = 1; id < doc.SlotCount(); ++id)
    if (const ydhost::Object* o = doc.Find(id); o && o->type == ydhost::kLayerNode && id != first) upper = id;
  ASSERT_NE(upper, 0u);
  // The first edge lies on the active layer's plane, the second line on the
  // other layer's plane: both planes are level at height 0, so they are the
  // same plane under two ids. Line b crosses line a at X = (125, 0).
  Run("line a 0 0 200 0\nline b 100 -50 150 50\n");
  {
    ydhost::ModuleScope scope(host, nullptr);
    const auto* set = host.SDK().Get<YDFC::SDKOps::SetPlanarRef>();
    ASSERT_NE(set, nullptr);
    (*set)(ydhost::Document::HandleOf(Labelled("a")->id), int32_t(first));
    (*set)(ydhost::Document::HandleOf(Labelled("b")->id), int32_t(upper));
  }
  const size_t objects = doc.Size(), depth = doc.UndoDepth();
  const ydhost::ObjectId slots = doc.SlotCount();
  auto angleAt = [&](double x, double y) {
    Run("tool-current " + std::to_string(x) + " " + std::to_string(y) + "\n");
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(host).Tool().Send(moved);
    const auto& bar = ydhost::ToolState::Of(host).dataBar;
    return bar.count(1) ? std::stod(ydhost::ToUtf8(bar.at(1).value)) : -1.0;
  };
  // The angle between the rays from X towards the click's foot on a and
  // towards the cursor's foot on b: the side of X each lies on counts.
  const double steep = std::atan2(50, 25) * 180 / M_PI;  // b against +x
  struct Case {
    double click, x, y, degrees;
  };
  for (const Case& c : {Case{50, 137.5, 25, 180 - steep}, Case{50, 112.5, -25, steep}, Case{150, 137.5, 25, steep},
                        Case{150, 112.5, -25, 180 - steep}}) {
    Run("tool Anglegauge\ntool-click " + std::to_string(c.click) + " 0\n");
    EXPECT_NEAR(angleAt(c.x, c.y), c.degrees, 0.01) << c.click << " " << c.x << " " << c.y;
    Run("tool-end\n");
  }
  EXPECT_GT(doc.SlotCount(), slots) << "copies and loci were made";
  EXPECT_EQ(doc.Size(), objects) << "and all are gone";
  EXPECT_EQ(doc.UndoDepth(), depth);
  EXPECT_EQ(OnLayer(ydhost::kLineNode).size(), 2u);
}

namespace {
// The angle field after the cursor moved to (x, y, z).
double AngleAt(ydhost::Host& host, const std::function<void(const std::string&)>& run, double x, double y, double z) {
  std::ostringstream at;
  at << "tool-current " << x << " " << y << " " << z << "\n";
  run(at.str());
  Yardlow::Extension::ToolMessage moved(101);
  ydhost::Extensions::Of(host).Tool().Send(moved);
  const auto& bar = ydhost::ToolState::Of(host).dataBar;
  return bar.count(1) ? std::stod(ydhost::ToUtf8(bar.at(1).value)) : -1.0;
}
}  // namespace

// A 3D edge of a 3D polygon against a line: the angle in the plane through
// both edges, not in plan.
TEST_F(FramesTest, AnglegaugeMeasuresA3DEdgeInThePlaneOfBothEdges) {
  ASSERT_NE(Load("anglegauge"), nullptr);
  Run("line a 0 0 100 100\npoly3d p 0 0 0 0 100 500 -300 100 500\ntool Anglegauge\ntool-click 50 50\n");
  auto run = [&](const std::string& line) { Run(line); };
  // (1, 1, 0) against (0, 1, 5): acos(1 / (sqrt 2 sqrt 26)).
  EXPECT_NEAR(AngleAt(host, run, 0, 50, 250), std::acos(1 / std::sqrt(52.0)) * 180 / M_PI, 0.01);
  Run("tool-end\n");
}

// Over a site model the terrain's edge comes first, its directions level,
// although a 3D polygon lies under the cursor too.
TEST_F(FramesTest, AnglegaugeTakesTheSiteModelsEdgeFirstAndLevel) {
  ASSERT_NE(Load("anglegauge"), nullptr);
  Run("site-model on\ndtm-model m existing 0 0 0 100 100 0 0 100 300\n"
      "line a 0 0 100 100\npoly3d p 0 0 0 0 100 500 -300 100 500\ntool Anglegauge\ntool-click 50 50\n");
  auto run = [&](const std::string& line) { Run(line); };
  // The terrain's edge (0 0 0)-(0 100 300) in plan against the diagonal: 45.
  EXPECT_NEAR(AngleAt(host, run, 0, 50, 0), 45, 0.01);
  Run("tool-end\n");
}

// The click is taken into the plane of the clicked object: with the user's
// origin at (200, 0) and a working plane active, the click at (50, 0) lies
// at (250, 0) on the line, beyond the crossing with the 3D edge at x = 125.
TEST_F(FramesTest, AnglegaugeTakesTheClickIntoTheObjectsPlane) {
  ASSERT_NE(Load("anglegauge"), nullptr);
  const ydhost::ObjectId layer = host.Doc().State().activeLayer;
  Run("line a 0 0 400 0\npoly3d p 125 0 0 225 100 100 125 200 0\nuser-frame 200 0 0\nactive-planar-ref " +
      std::to_string(layer) + "\ntool Anglegauge\ntool-click 50 0\n");
  auto run = [&](const std::string& line) { Run(line); };
  // The rays from the crossing: +x along the line, (1, 1, 1) along the edge.
  EXPECT_NEAR(AngleAt(host, run, 175, 50, 50), std::acos(1 / std::sqrt(3.0)) * 180 / M_PI, 0.01);
  Run("tool-end\n");
}

// The snapping preferences (402 to 404, 32 bits) and the data-bar layout
// (406, 16 bits) each mode sets, and the mode buttons' names and help.
TEST_F(FramesTest, AnglegaugeSetsTheSnapPreferencesAndBarLayoutOfEachMode) {
  ASSERT_NE(Load("anglegauge"), nullptr);
  auto pref32 = [&](int16_t n) {
    const auto& bytes = host.Doc().State().preferences.at(n);
    int32_t v = -99;
    std::memcpy(&v, bytes.data(), sizeof v);
    return v;
  };
  auto pref16 = [&](int16_t n) {
    const auto& bytes = host.Doc().State().preferences.at(n);
    int16_t v = -99;
    std::memcpy(&v, bytes.data(), sizeof v);
    return v;
  };
  Run("tool Anglegauge\n");
  EXPECT_EQ(pref32(402), 0);
  EXPECT_EQ(pref32(403), 0);
  EXPECT_EQ(pref32(404), 2);
  EXPECT_EQ(pref16(406), 25) << "two edges: the bar is shown";
  const std::string help = Run("tool-help\n");
  EXPECT_NE(help.find("help \"Two edges\" \"Angle between two edges that meet.\""), std::string::npos) << help;
  EXPECT_NE(help.find("help \"Three points\" \"Angle at the second of three points.\""), std::string::npos) << help;
  Run("tool-mode 1 2\n");
  EXPECT_EQ(pref32(402), 3);
  EXPECT_EQ(pref32(403), 2);
  EXPECT_EQ(pref32(404), 1);
  EXPECT_EQ(pref16(406), 1) << "three points, none clicked: no bar";
  Run("tool-click 10 0\n");
  EXPECT_EQ(pref16(406), 1) << "one point: still no bar";
  Run("tool-click 0 0\n");
  EXPECT_EQ(pref16(406), 25);
  const auto& bar = ydhost::ToolState::Of(host).dataBar;
  ASSERT_EQ(bar.size(), 1u) << "fields 2 to 6 cleared, field 1 the angle";
  EXPECT_EQ(bar.begin()->first, 1);
  EXPECT_EQ(bar.begin()->second.kind, 65);
  EXPECT_EQ(ydhost::ToUtf8(bar.begin()->second.label), "Angle");
  Run("tool-end\ntool Anglegauge\ntool-mode 1 1\n");
  EXPECT_EQ(pref32(402), 0);
  EXPECT_EQ(pref32(403), 0);
  EXPECT_EQ(pref32(404), 2);
  Run("tool-end\n");
}

// Pointing at an edge: before the first click the edge under the cursor is
// highlighted alone; after it the first edge stays highlighted and a second
// edge is taken only when it meets the first (a parallel one is refused).
TEST_F(FramesTest, AnglegaugeHighlightsOnlyASecondEdgeThatMeetsTheFirst) {
  ASSERT_NE(Load("anglegauge"), nullptr);
  Run("line a 0 0 200 0\nline b 100 -50 150 50\nline c 0 30 200 30\ntool Anglegauge\n");
  auto hover = [&](double x, double y, std::vector<std::vector<WorldPt3>>& lit) {
    Run("tool-current " + std::to_string(x) + " " + std::to_string(y) + "\n");
    auto& state = ydhost::ToolState::Of(host);
    state.feedback.clear();
    Yardlow::Extension::ToolMessage m(5);
    const int32_t answer = ydhost::Extensions::Of(host).Tool().Send(m);
    lit.clear();
    for (const auto& f : state.feedback)
      if (f.op == "highlight" || f.op == "highlight3d") lit.push_back(f.points);
    return answer;
  };
  auto same = [](const std::vector<WorldPt3>& seg, double ax, double ay, double bx, double by) {
    return seg.size() == 2 && std::fabs(seg[0].x - ax) < 1e-9 && std::fabs(seg[0].y - ay) < 1e-9 &&
           std::fabs(seg[1].x - bx) < 1e-9 && std::fabs(seg[1].y - by) < 1e-9;
  };
  std::vector<std::vector<WorldPt3>> lit;
  EXPECT_EQ(hover(50, 0.5, lit), 103);
  ASSERT_EQ(lit.size(), 1u) << "no first edge yet: only the edge under the cursor";
  EXPECT_TRUE(same(lit[0], 0, 0, 200, 0));
  EXPECT_EQ(hover(50, 10, lit), 147) << "nothing under the cursor";
  Run("tool-click 50 0\n");
  EXPECT_EQ(hover(137.5, 25, lit), 103) << "b crosses a at (125, 0)";
  ASSERT_EQ(lit.size(), 2u);
  EXPECT_TRUE(same(lit[0], 0, 0, 200, 0)) << "the first edge";
  EXPECT_TRUE(same(lit[1], 100, -50, 150, 50)) << "and the one pointed at";
  EXPECT_EQ(hover(100, 30, lit), 147) << "c runs parallel to a";
  Run("tool-end\n");
}

// The edge of a polygon that the cursor is on: the nearest point must lie on
// that very side (an open outline has no closing side, and a side on the same
// line as an earlier one is not the earlier one).
TEST_F(FramesTest, AnglegaugeTakesThePolygonSideUnderTheCursor) {
  ASSERT_NE(Load("anglegauge"), nullptr);
  Run("arcpoly s open 0 0 0 50 0 0 50 50 0 100 50 0 100 0 0 150 0 0\n"
      "arcpoly u open 200 0 0 300 0 0 300 100 0\ntool Anglegauge\n");
  struct Case {
    double x, y, ax, ay, bx, by;
  };
  for (const Case& c : {Case{125, 0.5, 100, 0, 150, 0}, Case{25, 0.5, 0, 0, 50, 0}, Case{75, 50.5, 50, 50, 100, 50},
                        Case{299.3, 98.8, 300, 0, 300, 100}}) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
    Run("tool-current " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n");
    auto& state = ydhost::ToolState::Of(host);
    state.feedback.clear();
    Yardlow::Extension::ToolMessage m(5);
    EXPECT_EQ(ydhost::Extensions::Of(host).Tool().Send(m), 103);
    std::vector<WorldPt3> seg;
    for (const auto& f : state.feedback)
      if (f.op == "highlight" || f.op == "highlight3d") seg = f.points;
    ASSERT_EQ(seg.size(), 2u);
    EXPECT_NEAR(seg[0].x, c.ax, 1e-9);
    EXPECT_NEAR(seg[0].y, c.ay, 1e-9);
    EXPECT_NEAR(seg[1].x, c.bx, 1e-9);
    EXPECT_NEAR(seg[1].y, c.by, 1e-9);
  }
  Run("tool-end\n");
}

// The trimmer's two modes: the buttons' names and help, the help under each
// mode (a change in another group leaves the mode alone), and the object the
// cursor would trim highlighted only when it can be trimmed.
TEST_F(FramesTest, TrimmerTellsEachModeAndHighlightsOnlyWhatItMayTrim) {
  ASSERT_NE(Load("trimmer"), nullptr);
  Run("line a 0 0 100 0\nline b 0 50 100 50\nlock b\ntool Trimmer\n");
  const std::string buttons = Run("tool-help\n");
  EXPECT_NE(buttons.find("help \"Trim to crossings\" \"Cuts the clicked piece between its nearest crossings.\""),
            std::string::npos)
      << buttons;
  EXPECT_NE(buttons.find("help \"Trim and keep pieces\" \"Cuts the clicked piece and keeps each remaining piece.\""),
            std::string::npos)
      << buttons;
  auto lastHelp = [&]() {
    const std::string out = Run("interaction\n");
    const size_t at = out.rfind("tool help ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  };
  EXPECT_EQ(lastHelp(), "tool help Trim to crossings: Click the part of an object to cut away");
  Run("tool-mode 1 2\n");
  EXPECT_EQ(lastHelp(),
            "tool help Trim and keep pieces: Click the part of an object to cut away; the rest keeps its own object");
  Run("tool-mode 2 1\n");
  EXPECT_EQ(lastHelp(),
            "tool help Trim and keep pieces: Click the part of an object to cut away; the rest keeps its own object")
      << "another group's change keeps the mode";
  Run("tool-mode 1 1\n");
  EXPECT_EQ(lastHelp(), "tool help Trim to crossings: Click the part of an object to cut away");
  auto highlighted = [&](double x, double y) {
    Run("tool-current " + std::to_string(x) + " " + std::to_string(y) + "\n");
    Yardlow::Extension::ToolGetCursorMessage m(121);
    ydhost::Extensions::Of(host).Tool().Send(m);
    std::vector<std::string> ids;
    std::istringstream in(Run("interaction\n"));
    for (std::string line; std::getline(in, line);)
      if (line.rfind("highlighted ", 0) == 0) ids.push_back(line.substr(12));
    return ids;
  };
  EXPECT_EQ(highlighted(50, 0), std::vector<std::string>{std::to_string(Labelled("a")->id)});
  EXPECT_TRUE(highlighted(50, 50).empty()) << "a locked line is not highlighted";
  EXPECT_TRUE(highlighted(50, 25).empty()) << "nothing under the cursor";
  Run("tool-end\n");
}

// A line's pieces keep its markers at both ends; a click beyond the last
// crossing leaves one piece, which is kept (only no piece at all deletes the
// line outright); a wall under the cursor is highlighted like a shape.
TEST_F(FramesTest, TrimmerPiecesKeepTheLinesMarkersAndALoneRemainingPiece) {
  ASSERT_NE(Load("trimmer"), nullptr);
  Run("line a 0 0 100 0\nline b 30 -10 30 10\nline c 70 -10 70 10\n");
  {
    ydhost::Object& a = host.Doc().Change(Labelled("a")->id);
    a.attrs.beginMarker.style.style = 3;
    a.attrs.beginMarker.style.size = 0.25;
    a.attrs.beginMarker.visible = true;
    a.attrs.endMarker.style.style = 5;
    a.attrs.endMarker.visible = true;
  }
  const ydhost::MarkerSetting a0 = Labelled("a")->attrs.endMarker;
  Run("tool Trimmer\ntool-click 50 0\ntool-complete\ntool-end\n");
  size_t pieces = 0;
  for (const ydhost::Object* l : OnLayer(ydhost::kLineNode)) {
    if (l->verts[0].pt.y != 0 || l->verts[1].pt.y != 0) continue;
    ++pieces;
    EXPECT_EQ(l->attrs.beginMarker.style.style, 3);
    EXPECT_DOUBLE_EQ(l->attrs.beginMarker.style.size, 0.25);
    EXPECT_TRUE(l->attrs.beginMarker.visible);
    EXPECT_EQ(l->attrs.endMarker.style.style, 5);
    EXPECT_TRUE(l->attrs.endMarker.visible);
  }
  EXPECT_EQ(pieces, 2u);
  // One crossing at 30: a click at 10 cuts the start away and keeps 30-100.
  Run("line d 0 100 100 100\nline e 30 90 30 110\n");
  host.Doc().Change(Labelled("d")->id).attrs.endMarker = a0;
  Run("tool Trimmer\ntool-click 10 100\ntool-complete\ntool-end\n");
  std::vector<std::pair<double, double>> kept;
  for (const ydhost::Object* l : OnLayer(ydhost::kLineNode))
    if (l->verts[0].pt.y == 100 && l->verts[1].pt.y == 100) {
      kept.emplace_back(std::min(l->verts[0].pt.x, l->verts[1].pt.x), std::max(l->verts[0].pt.x, l->verts[1].pt.x));
      EXPECT_EQ(l->attrs.endMarker.style.style, 5) << "the lone piece takes the line's attributes too";
      EXPECT_TRUE(l->attrs.endMarker.visible);
    }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NEAR(kept[0].first, 30, 1e-9);
  EXPECT_NEAR(kept[0].second, 100, 1e-9);
  // A wall is highlighted as something the tool can cut.
  Run("wall w 0 200 100 200\ntool Trimmer\ntool-current 50 200\n");
  Yardlow::Extension::ToolGetCursorMessage m(121);
  ydhost::Extensions::Of(host).Tool().Send(m);
  EXPECT_NE(Run("interaction\n").find("highlighted " + std::to_string(Labelled("w")->id) + "\n"), std::string::npos);
  Run("tool-end\n");
}

// A kind the tool cannot cut (a 3D polygon) is left as it is, with the alert
// that names the kinds it can.
TEST_F(FramesTest, TrimmerNamesTheKindsItCutsForAnotherKind) {
  ASSERT_NE(Load("trimmer"), nullptr);
  ydhost::Object& p = host.Doc().NewObject(ydhost::kPoly3DNode);
  const ydhost::ObjectId id = p.id;
  p.verts3 = {WorldPt3{0, 0, 0}, WorldPt3{100, 0, 5}, WorldPt3{100, 50, 5}};
  const size_t alerts = Alerts().size();
  Run("tool Trimmer\ntool-click 50 0\ntool-complete\ntool-end\n");
  EXPECT_NE(host.Doc().Find(id), nullptr);
  const auto a = Alerts();
  ASSERT_EQ(a.size(), alerts + 1);
  ASSERT_EQ(a.back().texts.size() >= 2, true);
  EXPECT_EQ(ydhost::ToUtf8(a.back().texts[0]), "This object cannot be trimmed.");
  EXPECT_EQ(ydhost::ToUtf8(a.back().texts[1]),
            "Lines, rectangles, ovals, polygons, arcs, polylines and walls can be trimmed.");
}

// The tape's first click lays out the bar with the inverse of the layer's
// scale and asks for the next point; with one point the segment to the
// cursor is the whole length; finishing asks for a first point again.
TEST_F(FramesTest, MeasuretapeShowsTheLayerScaleAndAsksForEachPoint) {
  ASSERT_NE(Load("measuretape"), nullptr);
  {
    ydhost::Object& layer = host.Doc().Change(host.Doc().State().activeLayer);
    ASSERT_TRUE(layer.layer);
    layer.layer = std::make_shared<ydhost::LayerData>(*layer.layer);
    layer.layer->scale = 0.25;
  }
  auto lastHelp = [&]() {
    const std::string out = Run("interaction\n");
    const size_t at = out.rfind("tool help ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  };
  Run("tool Measuretape\ntool-click 0 0\n");
  const auto& bar = ydhost::ToolState::Of(host).dataBar;
  ASSERT_TRUE(bar.count(3));
  EXPECT_EQ(ydhost::ToUtf8(bar.at(3).value), "4") << "1 / 0.25";
  EXPECT_EQ(lastHelp(), "tool help : Click the next point; double-click to finish");
  ASSERT_TRUE(bar.count(1) && bar.count(2));
  EXPECT_EQ(std::stod(ydhost::ToUtf8(bar.at(1).value)), 0) << "both lengths start at 0";
  EXPECT_EQ(std::stod(ydhost::ToUtf8(bar.at(2).value)), 0);
  Run("tool-move 3 4\n");
  {
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(host).Tool().Send(moved);
  }
  ASSERT_TRUE(bar.count(1) && bar.count(2));
  EXPECT_NEAR(std::stod(ydhost::ToUtf8(bar.at(1).value)), 5, 1e-9);
  EXPECT_NEAR(std::stod(ydhost::ToUtf8(bar.at(2).value)), 5, 1e-9);
  Run("tool-click 3 4\ntool-complete\n");
  EXPECT_EQ(lastHelp(), "tool help : Click the first point to measure from");
  Run("tool-end\n");
  // On a sheet layer, clicks on nothing that carries a scale show 1.
  Run("new-layer sheet2 sheet\nactive-layer sheet2\ntool Measuretape\ntool-click 0 0\n");
  ASSERT_TRUE(bar.count(3));
  EXPECT_EQ(ydhost::ToUtf8(bar.at(3).value), "1");
  Run("tool-move 3 4\n");
  {
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(host).Tool().Send(moved);
  }
  EXPECT_EQ(ydhost::ToUtf8(bar.at(3).value), "1");
  Run("tool-end\n");
}

// While the target point moves, the preview is the selection scaled from
// the second click to the cursor about the first; the line's change is part
// of the undo event; the status the tool answers at each count of points.
TEST_F(FramesTest, ResizePreviewsFromTheSecondClickAndUndoesALine) {
  ASSERT_NE(Load("resize"), nullptr);
  Run("line l 10 10 30 20\nselect l\ntool Resize\n");
  auto status = [&]() {
    Yardlow::Extension::ToolMessage m(105);
    return ydhost::Extensions::Of(host).Tool().Send(m);
  };
  Run("tool-click 0 0\n");
  EXPECT_EQ(status(), 6) << "one point: the host's status 6";
  Run("tool-click 20 20\n");
  auto& prefs = host.Doc().ChangeState().preferences;
  prefs[0] = {1};
  EXPECT_EQ(status(), 7) << "two points with preference 0 on";
  prefs[0] = {0};
  EXPECT_NE(status(), 7);
  ydhost::ToolState::Of(host).status[648] = 31;
  EXPECT_EQ(status(), 31) << "otherwise the host's point tool status, routine 648";
  auto& feedback = ydhost::ToolState::Of(host).feedback;
  feedback.clear();
  Run("tool-move 50 30\n");
  {
    Yardlow::Extension::ToolMessage draw(103);
    ydhost::Extensions::Of(host).Tool().Send(draw);
  }
  std::vector<std::vector<WorldPt3>> lines;
  for (const ydhost::UIFeedback& f : feedback)
    if (f.op == "preview" && f.points.size() == 2) lines.push_back(f.points);
  ASSERT_FALSE(lines.empty());
  // x 50 / 20, y 30 / 20 about (0, 0).
  EXPECT_NEAR(lines.back()[0].x, 25, 1e-9);
  EXPECT_NEAR(lines.back()[0].y, 15, 1e-9);
  EXPECT_NEAR(lines.back()[1].x, 75, 1e-9);
  EXPECT_NEAR(lines.back()[1].y, 30, 1e-9);
  Run("tool-click 50 30\ntool-complete\ntool-end\n");
  const ydhost::Object* l = Labelled("l");
  ASSERT_NE(l, nullptr);
  EXPECT_NEAR(l->verts[1].pt.x, 75, 1e-9);
  Run("undo\n");
  l = Labelled("l");
  ASSERT_NE(l, nullptr);
  EXPECT_NEAR(l->verts[0].pt.x, 10, 1e-9) << "undo puts the line back";
  EXPECT_NEAR(l->verts[1].pt.x, 30, 1e-9);
  EXPECT_NEAR(l->verts[1].pt.y, 20, 1e-9);
}

}  // namespace
