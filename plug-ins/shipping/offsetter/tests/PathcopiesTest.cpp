// The pathcopies tool loaded by the host stand-in and driven by scripted
// tool input: copies along a picked line and polyline at a fixed distance and
// by number, checked against Boost.Geometry's line_interpolate at the same
// distances; copies turned along the path; a drawn path; the refusals; and
// one undo step taking every copy back.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ToolSessionFixture.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIToolState.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BLine = bg::model::linestring<BPoint>;

class PathcopiesTest : public ToolSessionTest {
 protected:
  void Load() { ASSERT_NE(LoadPlugin("pathcopies"), nullptr); }
  void Setting(const char16_t* key, double value) {
    std::ostringstream text;
    text.precision(17);
    text << value;
    ydhost::SetSavedSetting(u"Pathcopies", key, ydhost::FromUtf8(text.str()));
  }
  // A typed distance in world units, no drag, the start offset typed.
  void FixedDistance(double world, double start) {
    Setting(u"DuplicatePlacementFixedDistRdo", 1);
    Setting(u"DuplicatePlacementWithDragRdo", 0);
    Setting(u"DuplicatePlacementDistEdit", world / 25.4);
    Setting(u"StartOffsetNextClickRdo", 0);
    Setting(u"StartOffsetDistEdit", start);
  }
  void Number(int n) {
    Setting(u"DuplicatePlacementFixedDistRdo", 0);
    Setting(u"DuplicatePlacementWithDragRdo", 0);
    Setting(u"DuplicatePlacementNumberEdit", n);
    Setting(u"StartOffsetNextClickRdo", 0);
    Setting(u"StartOffsetDistEdit", 0);
  }
  // The centres of the rectangles on the layer other than the source, in
  // list order.
  std::vector<BPoint> CopyCentres(const ydhost::Object* source) {
    std::vector<BPoint> out;
    for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members))
      if (const ydhost::Object* o = host.Doc().Find(id); o && o->type == ydhost::kBoxNode && o != source)
        out.push_back(BPoint((o->box.left + o->box.right) / 2, (o->box.top + o->box.bottom) / 2));
    return out;
  }
  // Five copies of a square (its corners given) in number mode over the
  // path (0,0)-(400,0)-(400,300): the host's polygon of a three-point path
  // is closed, its outline 1200 long, the copies at every 300, the last one
  // back at the start.
  void NumberModeOverAPolyline(const std::string& square);
};

// Each copy's centre where Boost.Geometry interpolates the path at the same
// distance, in any order.
void ExpectAtDistances(std::vector<BPoint> got, const BLine& path, const std::vector<double>& distances) {
  ASSERT_EQ(got.size(), distances.size());
  for (double d : distances) {
    BPoint expected;
    bg::line_interpolate(path, d, expected);
    auto it = std::min_element(got.begin(), got.end(), [&](const BPoint& a, const BPoint& b) {
      return bg::distance(a, expected) < bg::distance(b, expected);
    });
    EXPECT_LE(bg::distance(*it, expected), 1e-9 * std::fmax(1.0, d)) << "at " << d;
    got.erase(it);
  }
}

void PathcopiesTest::NumberModeOverAPolyline(const std::string& square) {
  Number(5);
  Run("poly path 0 0 400 0 400 300\nrect s " + square + "\nselect s\ntool Pathcopies\ntool-click 200 0\n"
      "tool-move 210 0\ntool-complete\ntool-end\n");
  const ydhost::Object* path = Labelled("path");
  ASSERT_NE(path, nullptr);
  BLine line{BPoint(0, 0), BPoint(400, 0), BPoint(400, 300)};
  if (path->closed) line.push_back(BPoint(0, 0));
  const double length = bg::length(line);
  std::vector<double> at;
  for (int i = 0; i < 5; ++i) at.push_back(std::fmin(length, length * i / 4));
  ExpectAtDistances(CopyCentres(Labelled("s")), line, at);
}

TEST_F(PathcopiesTest, CopiesAlongALineAtAFixedDistance) {
  Load();
  FixedDistance(100, 50);
  Run("line path 0 0 300 400\nrect s 100 -60 120 -40\nselect s\ntool Pathcopies\ntool-click 0 0\n"
      "tool-move 60 80\ntool-complete\ntool-end\n");
  // A line of 500 from 50 on: 50, 150, ..., 450 (550 is past the end).
  ExpectAtDistances(CopyCentres(Labelled("s")), BLine{BPoint(0, 0), BPoint(300, 400)}, {50, 150, 250, 350, 450});
  EXPECT_FALSE(Labelled("s")->selected) << "only the copies stay selected";
  EXPECT_EQ(host.Doc().LastEvent() ? ydhost::ToUtf8(host.Doc().LastEvent()->name) : "", "Copies along a path");
  Run("undo\n");
  EXPECT_TRUE(CopyCentres(Labelled("s")).empty()) << "one undo step removes every copy";
}

TEST_F(PathcopiesTest, DraggingTowardsTheStartRunsBackwards) {
  Load();
  FixedDistance(100, 450);
  Run("line path 0 0 300 400\nrect s 100 -60 120 -40\nselect s\ntool Pathcopies\ntool-click 0 0\n"
      "tool-move -60 -80\ntool-complete\ntool-end\n");
  // Negative: from the start offset towards the beginning, every 100; those
  // that would fall before it are not placed.
  ExpectAtDistances(CopyCentres(Labelled("s")), BLine{BPoint(0, 0), BPoint(300, 400)}, {450, 350, 250, 150, 50});
}

// Backwards along an open polyline the walk starts from its far end at the
// whole length less the start offset, so the first copy lands at the start
// offset and the others every step towards the beginning.
TEST_F(PathcopiesTest, BackwardsOverAnOpenOutline) {
  Load();
  FixedDistance(100, 650);
  Run("arcpoly path open 0 0 0 300 0 0 300 400 0\nrect s 1000 1000 1020 1020\nselect s\ntool Pathcopies\n"
      "tool-click 100 0\ntool-move 40 0\ntool-complete\ntool-end\n");
  ExpectAtDistances(CopyCentres(Labelled("s")), BLine{BPoint(0, 0), BPoint(300, 0), BPoint(300, 400)}, {650, 550, 450, 350, 250, 150, 50});
}

// Around a closed outline it runs backwards through every side, the closing
// one included, back to the start offset.
TEST_F(PathcopiesTest, BackwardsAroundAClosedOutline) {
  Load();
  FixedDistance(100, 50);
  Run("poly path 0 0 400 0 400 300\nrect s 1000 1000 1020 1020\nselect s\ntool Pathcopies\n"
      "tool-click 100 0\ntool-move 40 0\ntool-complete\ntool-end\n");
  std::vector<double> at;
  for (int k = 0; k < 12; ++k) at.push_back(50 + 100 * k);
  at.push_back(50);  // the walk ends where it began, one more copy there
  ExpectAtDistances(CopyCentres(Labelled("s")), BLine{BPoint(0, 0), BPoint(400, 0), BPoint(400, 300), BPoint(0, 0)}, at);
}

TEST_F(PathcopiesTest, NumberModeSpreadsCopiesOverAPolyline) {
  Load();
  NumberModeOverAPolyline("-10 -10 10 10");
}

TEST_F(PathcopiesTest, TangentCopiesTurnWithThePath) {
  Load();
  FixedDistance(200, 0);
  Setting(u"TangentToPathCheck", 1);
  Run("line path 0 0 300 400\npoly s 490 -105 510 -105 510 -95 490 -95\nselect s\ntool Pathcopies\ntool-click 0 0\n"
      "tool-move 60 80\ntool-complete\ntool-end\n");
  const double angle = std::atan2(400, 300);
  int copies = 0;
  for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members)) {
    const ydhost::Object* o = host.Doc().Find(id);
    if (!o || o->type != ydhost::kPolygonNode || o == Labelled("s") || o->verts.size() != 4) continue;
    ++copies;
    // The first edge of the 20-wide rectangle now runs along the path.
    const double dx = o->verts[1].pt.x - o->verts[0].pt.x, dy = o->verts[1].pt.y - o->verts[0].pt.y;
    EXPECT_NEAR(std::atan2(dy, dx), angle, 1e-9);
  }
  EXPECT_EQ(copies, 3);  // at 0, 200 and 400
}

TEST_F(PathcopiesTest, ADrawnPathLeavesNoPathBehind) {
  Load();
  FixedDistance(50, 0);
  Run("rect s -5 -5 5 5\nselect s\ntool Pathcopies\ntool-mode 1 2\ntool-click 0 100\ntool-click 100 100\n"
      "tool-click 100 200\ntool-move 100 200\ntool-complete\ntool-end\n");
  // The drawn path: (0,100) -> (100,100) -> (100,200) and the cursor vertex.
  ExpectAtDistances(CopyCentres(Labelled("s")), BLine{BPoint(0, 100), BPoint(100, 100), BPoint(100, 200)},
                    {0, 50, 100, 150, 200});
  for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members))
    EXPECT_NE(host.Doc().Find(id)->type, ydhost::kPolygonNode) << "the hidden path polygon is gone";
}

TEST_F(PathcopiesTest, Refusals) {
  Load();
  FixedDistance(100, 0);
  Run("line path 0 0 300 400\nrect s 100 -60 120 -40\ntool Pathcopies\ntool-click 0 0\ntool-end\n");
  ASSERT_FALSE(AlertTexts().empty());
  EXPECT_NE(AlertTexts().back().find("Select the objects"), std::string::npos) << AlertTexts().back();
  Run("select s\ntool Pathcopies\ntool-click 900 900\ntool-end\n");
  EXPECT_NE(AlertTexts().back().find("no object under the click"), std::string::npos) << AlertTexts().back();
  EXPECT_TRUE(CopyCentres(Labelled("s")).empty());
}

TEST_F(PathcopiesTest, SettingsStartAsTheTableSays) {
  Load();
  Run("rect s -5 -5 5 5\nselect s\ndialog-script for DuplicateToolControl ok\ntool Pathcopies\n"
      "tool-mode 2 1\ntool-end\n");
  // OK writes all seven, the defaults among them.
  std::u16string value;
  ASSERT_TRUE(ydhost::GetSavedSetting(u"Pathcopies", u"DuplicatePlacementWithDragRdo", value));
  EXPECT_EQ(ydhost::ToUtf8(value), "1");
  ASSERT_TRUE(ydhost::GetSavedSetting(u"Pathcopies", u"StartOffsetNextClickRdo", value));
  EXPECT_EQ(ydhost::ToUtf8(value), "1");
  ASSERT_TRUE(ydhost::GetSavedSetting(u"Pathcopies", u"TangentToPathCheck", value));
  EXPECT_EQ(ydhost::ToUtf8(value), "0");
}

// OK in number mode drops dragging: the next opening shows the typed
// distance chosen, although the saved setting keeps the drag.
TEST_F(PathcopiesTest, OkInNumberModeLeavesTheDragOff) {
  Load();
  Number(5);
  Setting(u"DuplicatePlacementWithDragRdo", 1);
  Run("rect s -5 -5 5 5\nselect s\ndialog-script for DuplicateToolControl ok\ntool Pathcopies\n"
      "tool-mode 2 1\ntool-end\n");
  std::u16string value;
  ASSERT_TRUE(ydhost::GetSavedSetting(u"Pathcopies", u"DuplicatePlacementWithDragRdo", value));
  EXPECT_EQ(ydhost::ToUtf8(value), "1");
  const std::string out =
      Run("dialog-script for DuplicateToolControl cancel\ntool Pathcopies\ntool-mode 2 1\ndialog-dump last\n"
          "tool-end\n");
  const size_t typed = out.find("control 8 "), dragged = out.find("control 9 ");
  ASSERT_NE(typed, std::string::npos) << out;
  ASSERT_NE(dragged, std::string::npos) << out;
  EXPECT_NE(out.substr(typed, out.find('\n', typed) - typed).find("state 1"), std::string::npos) << out;
  EXPECT_NE(out.substr(dragged, out.find('\n', dragged) - dragged).find("state 0"), std::string::npos) << out;
}

// A picked path is converted in its container's own frame: the container's
// matrix is cleared around the conversion and put back after it.
TEST_F(PathcopiesTest, APickedPathIsConvertedWithTheContainersMatrixCleared) {
  Load();
  FixedDistance(100, 0);
  Run("line path 0 0 300 400\nrect s 100 -60 120 -40\nselect s\ntool Pathcopies\n");
  host.Log().Clear();
  Run("tool-click 0 0\n");
  std::vector<std::string> calls;
  for (const ydhost::CallRecord& c : host.Log().Records())
    if (c.module == "pathcopies" && (c.name == "ISDK::SetLayerMatrix" || c.name == "JD_ConvertToPolygonRes"))
      calls.push_back(c.name);
  EXPECT_EQ(calls, (std::vector<std::string>{"ISDK::SetLayerMatrix", "JD_ConvertToPolygonRes", "ISDK::SetLayerMatrix"}));
  Run("tool-end\n");
}

// Before a path is picked the tool highlights what the click would pick
// (host variable 1007 on); once it has its path it highlights nothing.
TEST_F(PathcopiesTest, TheObjectUnderTheCursorIsHighlightedUntilThePathIsPicked) {
  Load();
  FixedDistance(100, 0);
  Run("line path 0 0 300 400\nrect s 100 -60 120 -40\nselect s\ntool Pathcopies\ntool-move 150 200\n");
  auto cursor = [&]() {
    Yardlow::Extension::ToolGetCursorMessage m(121);
    ydhost::ModuleScope asHost(host, nullptr);
    ydhost::Extensions::Of(host).Tool().Send(m);
  };
  const std::string highlighted = "highlighted " + std::to_string(Labelled("path")->id);
  cursor();
  EXPECT_NE(Run("interaction\n").find(highlighted), std::string::npos);
  Run("tool-click 150 200\ntool-move 200 250\n");
  cursor();
  EXPECT_EQ(Run("interaction\n").find(highlighted), std::string::npos);
  Run("tool-end\n");
}

// The user's frame: the layer's plan shown turned by 30 degrees about
// (1000, 500). With the host's edit mode 7 and the layer showing its plan the
// tool computes in that frame; the copies must still land on the path.
class PathcopiesUserFrameTest : public PathcopiesTest {
 protected:
  static constexpr double kAngle = 30 * M_PI / 180;
  void UserFrame() {
    const ydhost::Object* layer = host.Doc().Find(host.Doc().State().activeLayer);
    ASSERT_NE(layer, nullptr);
    std::string view = "layer-view " + ydhost::ToUtf8(layer->name) + " 6";
    for (int i = 0; i < 16; ++i) view += " 0";
    Run("edit-mode 7\nuser-frame 1000 500 30\n" + view + "\n");
  }
  // The layer point p as the user sees it.
  static BPoint Seen(const BPoint& p) {
    const double x = p.x() - 1000, y = p.y() - 500;
    return BPoint(x * std::cos(kAngle) + y * std::sin(kAngle), -x * std::sin(kAngle) + y * std::cos(kAngle));
  }
  // The extrudes' profile centres other than the source's, in list order.
  std::vector<BPoint> ExtrudeCentres(const ydhost::Object* source) {
    std::vector<BPoint> out;
    for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members)) {
      const ydhost::Object* o = host.Doc().Find(id);
      if (!o || o->type != ydhost::kExtrudeNode || o == source) continue;
      for (ydhost::ObjectId m : host.Doc().ListOf(id, ydhost::ListKind::Members)) {
        const ydhost::Object* profile = host.Doc().Find(m);
        if (!profile || profile->verts.empty()) continue;
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const auto& v : profile->verts)
          x0 = std::fmin(x0, v.pt.x), x1 = std::fmax(x1, v.pt.x), y0 = std::fmin(y0, v.pt.y), y1 = std::fmax(y1, v.pt.y);
        // An extrude's profile lies in its own frame, placed by its matrix.
        out.push_back(BPoint((x0 + x1) / 2 + o->matrix.mat[3][0], (y0 + y1) / 2 + o->matrix.mat[3][1]));
      }
    }
    return out;
  }
};

TEST_F(PathcopiesUserFrameTest, CopiesAlongALineLandOnTheLayersLine) {
  Load();
  ASSERT_NO_FATAL_FAILURE(UserFrame());
  FixedDistance(100, 50);
  Run("line path 0 0 300 400\nrect s 100 -60 120 -40\nselect s\ntool Pathcopies\ntool-click 0 0\n");
  ydhost::ToolState::Of(host).feedback.clear();
  Run("tool-move 60 80\n");
  // The preview boxes stand upright in the user's frame: one rectangle of
  // that frame at each of the five places, the first about the first place,
  // 50 along the line.
  std::vector<ydhost::UIFeedback> rects;
  for (const auto& f : ydhost::ToolState::Of(host).feedback) {
    EXPECT_NE(f.op, "screen-line");
    EXPECT_NE(f.op, "line");
    if (f.op == "rect44") rects.push_back(f);
  }
  ASSERT_EQ(rects.size(), 5u);
  ASSERT_EQ(rects[0].values.size(), 4u);  // top, left, bottom, right
  const BPoint first = Seen(BPoint(30, 40));
  EXPECT_NEAR((rects[0].values[1] + rects[0].values[3]) / 2, first.x(), 1e-9);
  EXPECT_NEAR((rects[0].values[0] + rects[0].values[2]) / 2, first.y(), 1e-9);
  EXPECT_LT(rects[0].values[1], rects[0].values[3]);
  EXPECT_GT(rects[0].values[0], rects[0].values[2]);
  Run("tool-complete\ntool-end\n");
  // Computed in the turned frame, moved back onto the layer: the same
  // places as without a frame.
  ExpectAtDistances(CopyCentres(Labelled("s")), BLine{BPoint(0, 0), BPoint(300, 400)}, {50, 150, 250, 350, 450});
  Run("undo\n");
  EXPECT_TRUE(CopyCentres(Labelled("s")).empty());
}

// One symbol taken alone is placed by its insertion point; in the user's
// frame that point is taken into the frame with the path, so the copies
// still land on the line where they land without a frame.
TEST_F(PathcopiesUserFrameTest, ASymbolsCopiesLandOnTheLayersLineByItsInsertionPoint) {
  Load();
  auto copies = [&]() {
    std::vector<BPoint> out;
    for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members))
      if (const ydhost::Object* o = host.Doc().Find(id); o && o->type == ydhost::kSymbolNode && o != Labelled("s"))
        out.push_back(BPoint(o->location.x, o->location.y));
    return out;
  };
  FixedDistance(100, 50);
  Run("rect leaf -10 -10 10 10\nscene-symbol door leaf\nscene-place-symbol s door 100 -50\n");
  for (bool frame : {false, true}) {
    SCOPED_TRACE(frame ? "in the user's frame" : "on the layer");
    if (frame) ASSERT_NO_FATAL_FAILURE(UserFrame());
    Run("line path 0 0 300 400\nselect s\ntool Pathcopies\ntool-click 0 0\ntool-move 60 80\ntool-complete\ntool-end\n");
    ExpectAtDistances(copies(), BLine{BPoint(0, 0), BPoint(300, 400)}, {50, 150, 250, 350, 450});
    Run("undo\n");
    EXPECT_TRUE(copies().empty());
  }
}

TEST_F(PathcopiesUserFrameTest, NumberModeOverAPolylineLandsOnTheLayersOutline) {
  Load();
  ASSERT_NO_FATAL_FAILURE(UserFrame());
  NumberModeOverAPolyline("100 -60 120 -40");
}

TEST_F(PathcopiesUserFrameTest, TangentCopiesTurnWithThePathOnTheLayer) {
  Load();
  ASSERT_NO_FATAL_FAILURE(UserFrame());
  FixedDistance(200, 0);
  Setting(u"TangentToPathCheck", 1);
  Run("line path 0 0 300 400\npoly s 490 -105 510 -105 510 -95 490 -95\nselect s\ntool Pathcopies\ntool-click 0 0\n"
      "tool-move 60 80\ntool-complete\ntool-end\n");
  const double angle = std::atan2(400, 300);
  std::vector<BPoint> centres;
  for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members)) {
    const ydhost::Object* o = host.Doc().Find(id);
    if (!o || o->type != ydhost::kPolygonNode || o == Labelled("s") || o->verts.size() != 4) continue;
    const double dx = o->verts[1].pt.x - o->verts[0].pt.x, dy = o->verts[1].pt.y - o->verts[0].pt.y;
    EXPECT_NEAR(std::atan2(dy, dx), angle, 1e-9) << "turned by the path's angle on the layer, not the user's";
    double cx = 0, cy = 0;
    for (const auto& v : o->verts) cx += v.pt.x / 4, cy += v.pt.y / 4;
    centres.push_back(BPoint(cx, cy));
  }
  // Turned about their own placement point: each centre stays on the path.
  ExpectAtDistances(centres, BLine{BPoint(0, 0), BPoint(300, 400)}, {0, 200, 400});
}

// The clicks of a drawn path are brought onto the plane of the selection:
// on the layer plane with a working plane active, each click becomes its
// layer point.
TEST_F(PathcopiesUserFrameTest, ADrawnPathTakesItsClicksOntoTheSelectionsPlane) {
  Load();
  FixedDistance(50, 0);
  // The working plane of the layer itself, active; the square on the
  // layer plane.
  const std::string plane = std::to_string(host.Doc().State().activeLayer);
  Run("rect s -5 -5 5 5\nselect s\nuser-frame 1000 500 30\nactive-planar-ref " + plane +
      "\ntool Pathcopies\ntool-mode 1 2\ntool-click 0 100\ntool-click 100 100\ntool-click 100 200\n");
  const ydhost::Object* drawn = nullptr;
  for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members))
    if (const ydhost::Object* o = host.Doc().Find(id); o && o->type == ydhost::kPolygonNode) drawn = o;
  ASSERT_NE(drawn, nullptr);
  ASSERT_GE(drawn->verts.size(), 3u);
  const BPoint clicks[3] = {BPoint(0, 100), BPoint(100, 100), BPoint(100, 200)};
  for (size_t i = 0; i < 3; ++i) {
    const BPoint seen = Seen(BPoint(drawn->verts[i].pt.x, drawn->verts[i].pt.y));
    EXPECT_NEAR(seen.x(), clicks[i].x(), 1e-9) << i;
    EXPECT_NEAR(seen.y(), clicks[i].y(), 1e-9) << i;
  }
  Run("tool-end\n");
}

TEST_F(PathcopiesUserFrameTest, WithoutEditMode7TheFrameIsNotUsed) {
  Load();
  Run("user-frame 1000 500 30\n");  // a frame, but edit mode 0
  FixedDistance(100, 50);
  Run("line path 0 0 300 400\nrect s 100 -60 120 -40\nselect s\ntool Pathcopies\ntool-click 0 0\n"
      "tool-move 60 80\ntool-complete\ntool-end\n");
  ExpectAtDistances(CopyCentres(Labelled("s")), BLine{BPoint(0, 0), BPoint(300, 400)}, {50, 150, 250, 350, 450});
}

// A 3D object has no planar reference and keeps world coordinates (the
// frame shown to the user). With points of the layer's own frame (host
// variable 92) and a working plane active, each placement point on the
// layer's path is taken into the world: the copies land at the world image
// of the path; without either they land at the layer's points.
TEST_F(PathcopiesUserFrameTest, ObjectsWithoutAPlanarReferenceGoToTheWorldPointOfThePath) {
  Load();
  FixedDistance(100, 50);
  const std::string copy =
      "line path 0 0 300 400\nscene-extrude e 0 100 100 -60 120 -60 120 -40 100 -40\nselect e\ntool Pathcopies\n"
      "tool-click 0 0\ntool-move 60 80\ntool-complete\ntool-end\n";
  Run("user-frame 1000 500 30\npreference 92 1\nactive-planar-ref 7\n" + copy);
  const BLine path{BPoint(0, 0), BPoint(300, 400)};
  std::vector<BPoint> got = ExtrudeCentres(Labelled("e"));
  ASSERT_EQ(got.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    BPoint on;
    bg::line_interpolate(path, 50 + 100.0 * i, on);
    const BPoint world = Seen(on);
    // In any order: the copy nearest the expected point lies on it.
    auto it = std::min_element(got.begin(), got.end(), [&](const BPoint& a, const BPoint& b) {
      return bg::distance(a, world) < bg::distance(b, world);
    });
    EXPECT_LE(bg::distance(*it, world), 1e-9) << "at " << 50 + 100 * i;
    got.erase(it);
  }
  Run("undo\n");
  EXPECT_TRUE(ExtrudeCentres(Labelled("e")).empty());

  // No working plane active: the layer's points.
  Run("active-planar-ref 0\nselect e\ntool Pathcopies\ntool-click 0 0\ntool-move 60 80\ntool-complete\ntool-end\n");
  ExpectAtDistances(ExtrudeCentres(Labelled("e")), path, {50, 150, 250, 350, 450});
}

}  // namespace
