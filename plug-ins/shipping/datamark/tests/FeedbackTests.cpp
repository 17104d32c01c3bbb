// The feedback a tag draws in the host's pool of feedback objects (lines,
// outlines of its body, the box of an object seen through a viewport), and
// the drags of its control points that draw it: the shoulder held by a
// style, the Bezier curve while a control moves, the leader end reaching
// only the objects a viewport shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DatamarkTagFixture.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/tool/OutlineHit.h"
#include "datamark/utilities/EligibleObjects.h"
#include "datamark/utilities/FeedbackDrawing.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/TagAlignment.h"
#include "datamark/utilities/ViewportViews.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/tools/StyleSupport.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/UIToolState.h"

namespace {

using namespace Datamark::Utilities;
using Datamark::Data::CObjDatamark;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDPolygon3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObjectAttr;

class FeedbackTest : public TagLayoutTest {
 protected:
  std::vector<ydhost::UIFeedback>& Records() { return ydhost::ToolState::Of(*host).feedback; }
  std::vector<YDPoint2D> VerticesOf(KDObjectHandle h) {
    std::vector<YDPoint2D> out;
    if (const ydhost::Object* o = host->Doc().Find(ydhost::Document::IdOf(h)))
      for (const ydhost::Vertex& v : o->verts) out.emplace_back(v.pt.x, v.pt.y);
    return out;
  }
  static std::vector<YDPoint2D> PointsOf(const ydhost::UIFeedback& record) {
    std::vector<YDPoint2D> out;
    for (const WorldPt3& p : record.points) out.emplace_back(p.x, p.y);
    return out;
  }
  // The records of feedback objects of one type (2 lines, 21 polylines).
  std::vector<ydhost::UIFeedback> OfType(int type) {
    std::vector<ydhost::UIFeedback> out;
    const std::string prefix = "feedback " + std::to_string(type) + " ";
    for (const ydhost::UIFeedback& r : Records())
      if (r.op.rfind(prefix, 0) == 0) out.push_back(r);
    return out;
  }
  // The body text's box in the tag's own frame.
  YDFC::Math::YDRectangle2D BodyBox(KDObjectHandle tag) {
    KDObjectHandle profile = JD_GetCustomObjectProfileGroup(gHostCallBack, tag);
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(tag); m; m = gSDK->GetNextObject(m))
      if (m != profile && gSDK->GetObjectType(m) == 11)
        for (KDObjectHandle t = gSDK->GetFirstMemberObject(m); t; t = gSDK->GetNextObject(t))
          if (gSDK->GetObjectType(t) == 10) return YDFC::YDObjects::YDObject(t).GetObjectBounds();
    return {};
  }
};

void ExpectPoints(const std::vector<YDPoint2D>& got, const std::vector<YDPoint2D>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " vertex " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " vertex " << i;
  }
}

TEST_F(FeedbackTest, EachShapeTakesTheNextIndexOfItsKindAndEmptyShapesDrawNothing) {
  KDObjectHandle room = Labelled("room");
  const YDObjectAttr attributes(room);
  Records().clear();
  const FeedbackCounters before = GetFeedbackCounters();
  DrawFeedbackLine(room, YDPoint3D(5, 5, 0), YDPoint3D(5, 5, 0), attributes);
  DrawFeedbackPolygon2D(room, YDPolygon2D(), attributes);
  DrawFeedbackPolygon3D(room, YDPolygon3D(), attributes);
  EXPECT_TRUE(Records().empty());
  FeedbackCounters now = GetFeedbackCounters();
  EXPECT_EQ(now.lines, before.lines);
  EXPECT_EQ(now.polygons2D, before.polygons2D);
  EXPECT_EQ(now.polygons3D, before.polygons3D);

  // The drawing switch is left as it was found, whichever way it stood.
  gSDK->SetHostStateFlag(false);
  DrawFeedbackLine(room, YDPoint3D(0, 0, 0), YDPoint3D(10, 20, 0), attributes);
  EXPECT_FALSE(gSDK->GetHostStateFlag());
  gSDK->SetHostStateFlag(true);
  DrawFeedbackPolygon3D(room, YDPolygon3D(YDPoint3D(0, 0, 0), YDPoint3D(10, 0, 0), YDPoint3D(0, 10, 0)), attributes);
  EXPECT_TRUE(gSDK->GetHostStateFlag());
  YDPolygon2D square;
  for (const YDPoint2D& p : {YDPoint2D(0, 0), YDPoint2D(4, 0), YDPoint2D(4, 4), YDPoint2D(0, 4)}) square.AddVertex(p);
  DrawFeedbackPolygon2D(room, square, attributes);

  ASSERT_EQ(Records().size(), 3u);
  EXPECT_EQ(Records()[0].op, "feedback 2 " + std::to_string(before.lines));
  EXPECT_EQ(Records()[1].op, "feedback 21 " + std::to_string(before.polygons3D));
  EXPECT_EQ(Records()[2].op, "feedback 21 " + std::to_string(before.polygons2D));
  now = GetFeedbackCounters();
  EXPECT_EQ(now.lines, before.lines + 1);
  EXPECT_EQ(now.polygons2D, before.polygons2D + 1);
  EXPECT_EQ(now.polygons3D, before.polygons3D + 1);
  ExpectPoints(VerticesOf(Records()[0].object), {{0, 0}, {10, 20}}, "line");
  ExpectPoints(VerticesOf(Records()[2].object), {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, "2D polygon");
  const KDObjectHandle triangle = Records()[1].object;
  ClearFeedbackObjects();
  EXPECT_EQ(Records().back().op, "feedback clear");
  EXPECT_EQ(host->Doc().Find(ydhost::Document::IdOf(triangle)), nullptr);
  ExpectPoints(PointsOf(Records()[1]), {{0, 0}, {10, 0}, {0, 10}}, "3D polygon, as cleared");
}

TEST_F(FeedbackTest, AGroupGivesTheBoxOfItsTextAndTheOutlinesOfItsNestedMembers) {
  Session("text t 100 200 Hello");
  Session("rect r 0 0 50 30");
  Session("group inner r");
  Session("group outer t inner");
  const size_t objects = host->Doc().SlotCount();
  CMemberOutlines outlines;
  CollectGroupOutlines(Labelled("outer"), outlines);
  ASSERT_EQ(outlines.size(), 2u);
  WorldRect b;
  gSDK->GetObjectBounds(Labelled("t"), b);
  std::vector<YDPoint2D> text;
  for (size_t i = 0; i < outlines[0].outline.GetVertexCount(); ++i) text.push_back(outlines[0].outline.GetVertexAt(i));
  ExpectPoints(text, {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}}, "text box");
  EXPECT_EQ(outlines[0].attributes.GetHandle(), Labelled("t"));
  EXPECT_EQ(outlines[1].attributes.GetHandle(), Labelled("r"));
  // The rectangle's outline holds its four corners.
  for (const YDPoint2D& corner : {YDPoint2D(0, 0), YDPoint2D(50, 0), YDPoint2D(50, 30), YDPoint2D(0, 30)}) {
    bool found = false;
    for (size_t i = 0; i < outlines[1].outline.GetVertexCount(); ++i)
      found = found || (outlines[1].outline.GetVertexAt(i) - corner).Length() < 1e-9;
    EXPECT_TRUE(found) << corner.x << "," << corner.y;
  }
  // The polyline made for the outline is gone again.
  size_t live = 0;
  for (ydhost::ObjectId id = 1; id < host->Doc().SlotCount(); ++id) live += host->Doc().Find(id) ? 1 : 0;
  size_t liveBefore = 0;
  for (ydhost::ObjectId id = 1; id < objects; ++id) liveBefore += host->Doc().Find(id) ? 1 : 0;
  EXPECT_EQ(live, liveBefore);
}

TEST_F(FeedbackTest, TheLayoutOutlineIsMirroredBeforeTheMatrixAndTheReferenceAddedBeforeOrAfterIt) {
  KDObjectHandle tag = Tag("tag", 6000);
  LayoutText("tag", "name", "#Room#.#Name#");
  const YDFC::Math::YDRectangle2D box = BodyBox(tag);
  ASSERT_LT(box.GetLeft(), box.GetRight());
  YDTransformMatrix m;
  m.SetRotationAboutAxis(90, YDPoint3D(0, 0, 1));
  m.SetOffset(YDPoint3D(6000, 3000, 0));
  ASSERT_NEAR(m.TransformPoint(YDPoint3D(1, 0, 0)).y, 3000 - 1, 1e-9);
  const YDPoint3D reference(100, 0, 0);
  struct Case {
    bool referenceFirst;
    double dx, dy;  // where the reference point lands
  } cases[] = {{true, 0, -100}, {false, 100, 0}};
  for (const Case& c : cases) {
    Records().clear();
    DrawTagLayoutFeedback(tag, m, -1, reference, c.referenceFirst);
    const auto outlines = OfType(21);
    ASSERT_EQ(outlines.size(), 1u) << c.referenceFirst;
    // (x, y) of the box mirrored to (-x, y); the matrix turns (a, b) to
    // (b, -a), so the mirrored point lands at (y, x).
    std::vector<YDPoint2D> want;
    for (const YDPoint2D& p : {YDPoint2D(box.GetLeft(), box.GetTop()), YDPoint2D(box.GetRight(), box.GetTop()),
                               YDPoint2D(box.GetRight(), box.GetBottom()), YDPoint2D(box.GetLeft(), box.GetBottom())})
      want.emplace_back(6000 + p.y + c.dx, 3000 + p.x + c.dy);
    ExpectPoints(VerticesOf(outlines[0].object), want, c.referenceFirst ? "reference first" : "reference after");
  }
  ClearFeedbackObjects();
}

TEST_F(FeedbackTest, BoundingCornersOfThePlanRectangleOrTheCube) {
  Session("rect r 0 0 50 30");
  YDTransformMatrix m;
  m.SetOffset(YDPoint3D(1000, 0, 0));
  std::vector<YDPoint3D> corners;
  Records().clear();
  GetBoundingCorners(Labelled("r"), m, true, &corners, true);
  ASSERT_EQ(corners.size(), 4u);
  std::vector<YDPoint2D> flat;
  for (const YDPoint3D& p : corners) flat.emplace_back(p.x, p.y);
  ExpectPoints(flat, {{1000, 0}, {1050, 0}, {1000, 30}, {1050, 30}}, "corners 1 to 4");
  // The four sides: 1-2, 2-4, 4-3, 3-1.
  ASSERT_EQ(Records().size(), 4u);
  ExpectPoints(PointsOf(Records()[1]), {{1050, 0}, {1050, 30}}, "side 2-4");
  ExpectPoints(PointsOf(Records()[2]), {{1050, 30}, {1000, 30}}, "side 4-3");
  Records().clear();
  GetBoundingCorners(Labelled("r"), m, false, &corners, true);
  EXPECT_EQ(corners.size(), 8u);
  EXPECT_EQ(Records().size(), 12u);
  // A list alone draws nothing; it is emptied first.
  Records().clear();
  GetBoundingCorners(nullptr, m, true, &corners, false);
  EXPECT_TRUE(corners.empty());
  EXPECT_TRUE(Records().empty());
}

TEST_F(FeedbackTest, DraggingABezierControlDrawsTheCurveItWouldMake) {
  KDObjectHandle tag = Tag("tag", 6000);
  CObjDatamark d(tag);
  d.SetParamString("Leader Type", "Bezier");
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(tag);
  }
  const double kept = d.GetParamReal("__Bezier Length Factor 2");
  Records().clear();
  Session("control-point tag 3 4000 2125");
  const auto curves = OfType(21);
  ASSERT_EQ(curves.size(), 1u);
  const std::vector<YDPoint2D> curve = PointsOf(curves[0]);
  ASSERT_EQ(curve.size(), 4u);
  ExpectPoints({curve.front(), curve.back()}, {{6000, 3000}, {2000, 1250}}, "from the origin to the leader end");
  // The dragged control halfway along the leader, on it.
  EXPECT_NEAR(curve[1].x, 4000, 1e-9);
  EXPECT_NEAR(curve[1].y, 2125, 1e-9);
  EXPECT_NEAR(d.GetParamReal("__Bezier Length Factor 1"), 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(d.GetParamReal("__Bezier Length Factor 2"), kept);
}

TEST_F(FeedbackTest, AStyleThatFixesTheShoulderLengthLetsItsEndTurnTheTagOnly) {
  KDObjectHandle inStyle = Tag("instyle", 6000);
  Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
  KDObjectHandle style = gSDK->GetParentObject(inStyle);
  {
    YDFC::Tools::YDStyleSupport s;
    ASSERT_TRUE(s.LoadFromStyle(style));
    ASSERT_TRUE(s.SetParamSetting(TXString("Shoulder Length"), 1));
    ASSERT_TRUE(s.SaveToStyle());
  }
  Session("rect hall 0 3000 3000 5000");
  Session("record hall Room Name text Hall");
  for (const char* line :
       {"tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}", "tool-mode 2 2", "tool-hover 10000 3000",
        "tool-click 10000 3000", "tool-hover 1500 4000", "tool-click 1500 4000", "tool-complete as tag", "tool-end"})
    Session(line);
  KDObjectHandle tag = Labelled("tag");
  ASSERT_NE(tag, nullptr);
  CObjDatamark d(tag);
  const double length = d.GetParamReal("Shoulder Length");
  ASSERT_GT(length, 0);
  Records().clear();
  // Straight up from the origin, three times as far as the shoulder reaches.
  const double L = length * Datamark::Data::GetTagDrawingScale(tag);
  Session("control-point tag 2 10000 " + std::to_string(3000 + 3 * L));
  EXPECT_DOUBLE_EQ(d.GetParamReal("Shoulder Length"), length);
  const YDTransformMatrix m = Datamark::Data::MatrixOf(tag);
  // Turned a quarter: the right-hand shoulder points up, to the cursor.
  EXPECT_NEAR(m.GetUVector().y, 1, 1e-9);
  EXPECT_NEAR(m.GetUVector().x, 0, 1e-9);
  // While dragging, the shoulder ran from the origin to the circle of its length.
  const auto lines = OfType(2);
  ASSERT_FALSE(lines.empty());
  ExpectPoints(PointsOf(lines[0]), {{10000, 3000 + L}, {10000, 3000}}, "shoulder feedback");
}

TEST_F(FeedbackTest, InAViewportsAnnotationsTheLeaderEndReachesOnlyWhatTheViewportShows) {
  Session("rect hall 0 3000 3000 5000");
  Session("record hall Room Name text Hall");
  Session("rect shed 9000 0 9500 500");
  KDObjectHandle tag = Tag("tag", 6000);
  LayoutText("tag", "name", "#Room#.#Name#");
  Datamark::Data::CTagData data;
  Datamark::Data::CollectFieldRequirements(tag, data);
  std::vector<KDObjectHandle> eligible;
  bool rejected = false;
  EXPECT_FALSE(Datamark::CollectTaggableObjects(nullptr, data, eRefreshScope | eCheckStyle, eligible, 0, rejected));
  EXPECT_EQ(eligible, (std::vector<KDObjectHandle>{Labelled("room"), Labelled("hall")}));

  Session("viewport vp 0 0 50");
  Session("rect note 100 100 200 200");
  Session("record note Room Name text Note");
  Session("annotate tag vp");
  Session("annotate note vp");
  KDObjectHandle annotations = gSDK->GetParentObject(tag);
  host->SDK().On<YDFC::SDKOps::GetCurrentContainer>([annotations]() { return annotations; });
  // The collection adds to the caller's list.
  const KDObjectHandle held = Labelled("shed");
  eligible = {held};
  EXPECT_TRUE(Datamark::CollectTaggableObjects(nullptr, data, eRefreshScope | eCheckStyle, eligible, 0, rejected));
  ASSERT_FALSE(eligible.empty());
  EXPECT_EQ(eligible.front(), held);
  eligible.erase(eligible.begin());
  // What is drawn over the view comes first, then what the viewport shows
  // of the model; the shed has no "Room" record.
  EXPECT_EQ(eligible, (std::vector<KDObjectHandle>{Labelled("note"), Labelled("room"), Labelled("hall")}));
  EXPECT_EQ(FindAcceptedEligibleObject(eligible, data, tag, Labelled("note")), Labelled("room"));
  EXPECT_EQ(FindAcceptedEligibleObject(eligible, data, tag, nullptr), Labelled("note"));
  EXPECT_EQ(FindAcceptedEligibleObject({Labelled("shed")}, data, tag, nullptr), nullptr);
}

// An object's outline is drawn as feedback lines: the four corners of its
// plan rectangle as a quadrilateral, the eight of its box as twelve edges;
// any other count draws nothing.
TEST_F(FeedbackTest, AnOutlineOfFourOrEightCornersIsDrawnAsItsEdges) {
  auto corners = [](size_t n) {
    std::vector<YDPoint3D> out;
    for (size_t i = 0; i < n; ++i) out.emplace_back(double(i), double(10 * i), double(100 * i));
    return out;
  };
  // Each line by the indices of its two corners.
  auto drawn = [this]() {
    std::vector<std::pair<int, int>> out;
    for (const ydhost::UIFeedback& r : Records())
      if (r.op == "line3d" && r.points.size() == 2) out.emplace_back(int(r.points[0].x), int(r.points[1].x));
    return out;
  };
  const std::vector<std::pair<size_t, std::vector<std::pair<int, int>>>> cases = {
      {4, {{0, 1}, {1, 3}, {3, 2}, {2, 0}}},
      {8, {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7}, {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}},
      {5, {}},
      {3, {}},
      {0, {}},
  };
  for (const auto& [count, lines] : cases) {
    Records().clear();
    Datamark::DrawObjectOutline(corners(count));
    EXPECT_EQ(drawn(), lines) << count << " corners";
  }
  // The lines keep the corners' heights.
  Records().clear();
  Datamark::DrawObjectOutline(corners(8));
  ASSERT_FALSE(Records().empty());
  EXPECT_EQ(Records()[0].points[1].z, 100);
}

// While a viewport's annotations are edited, the object under the cursor is
// the one, of those the viewport shows, with the smallest outline through
// the view that the tag's fields accept; its outline is drawn when the pick
// changes. Outside viewports nothing is picked this way.
TEST_F(FeedbackTest, UnderTheCursorInAViewportTheSmallestAcceptedOutlineIsPicked) {
  Session("rect hall 1000 1000 3000 2000");
  Session("record hall Room Name text Hall");
  Session("rect twin 1000 1000 3000 2000");
  Session("record twin Room Name text Twin");
  Session("rect shed 1500 1200 1600 1300");
  KDObjectHandle tag = Tag("tag", 6000);
  LayoutText("tag", "name", "#Room#.#Name#");
  Datamark::Data::CTagData data;
  Datamark::Data::CollectFieldRequirements(tag, data);
  KDObjectHandle room = Labelled("room"), hall = Labelled("hall"), twin = Labelled("twin"), shed = Labelled("shed");
  const std::vector<KDObjectHandle> candidates = {room, twin, hall, shed};
  // The cursor over the model point (1550, 1250), as the view shows it.
  auto hover = [this](KDObjectHandle viewport, double x, double y) {
    YDTransformMatrix view;
    {
      ScopedViewportView reference(viewport);
      view = GetViewportViewMatrix(viewport) * GetViewMatrix(reference.Get());
    }
    const YDPoint3D at = view.TransformPoint(YDPoint3D(x, y, 0));
    ydhost::ToolState::Of(*host).SetCurrentPoint(WorldPt3{at.x, at.y, at.z});
  };
  auto outlines = [this]() {
    return std::count_if(Records().begin(), Records().end(), [](const ydhost::UIFeedback& r) { return r.op == "line3d"; });
  };
  Session("viewport vp 0 0 50");
  KDObjectHandle vp = Labelled("vp");
  hover(vp, 1550, 1250);
  // Not in a viewport's annotations: nothing.
  EXPECT_EQ(Datamark::PickObjectUnderCursor(candidates, data, nullptr), nullptr);
  Session("annotate tag vp");
  KDObjectHandle annotations = gSDK->GetParentObject(tag);
  host->SDK().On<YDFC::SDKOps::GetCurrentContainer>([annotations]() { return annotations; });
  Records().clear();
  // The room and the hall hold the point; the hall is smaller, and its twin
  // of the same size comes first. The shed is smaller still, but carries no
  // "Room" record.
  EXPECT_EQ(Datamark::PickObjectUnderCursor(candidates, data, nullptr), twin);
  EXPECT_EQ(outlines(), 4);
  EXPECT_EQ(Datamark::PickObjectUnderCursor({room, hall, twin}, data, nullptr), hall);
  // The same pick as before draws nothing again.
  Records().clear();
  EXPECT_EQ(Datamark::PickObjectUnderCursor(candidates, data, twin), twin);
  EXPECT_EQ(outlines(), 0);
  // Outside the hall only the room is under the cursor.
  hover(vp, 3500, 500);
  EXPECT_EQ(Datamark::PickObjectUnderCursor(candidates, data, twin), room);
  EXPECT_EQ(outlines(), 4);
  // Outside everything: nothing picked, and no outline drawn.
  hover(vp, 9000, 9000);
  Records().clear();
  EXPECT_EQ(Datamark::PickObjectUnderCursor(candidates, data, room), nullptr);
  EXPECT_EQ(outlines(), 0);
  // What lies itself in a viewport's annotations is never picked, however
  // small.
  Session("rect note 1500 1200 1600 1300");
  Session("record note Room Name text Note");
  Session("annotate note vp");
  hover(vp, 1550, 1250);
  EXPECT_EQ(Datamark::PickObjectUnderCursor({Labelled("note"), room}, data, nullptr), room);
}

TEST_F(FeedbackTest, ALeaderEndDraggedInAViewportsAnnotationsIsNotTiedToWhatTheViewportDoesNotShow) {
  KDObjectHandle tag = Tag("tag", 6000);
  LayoutText("tag", "name", "#Room#.#Name#");
  Session("viewport vp 0 0 50");
  Session("annotate tag vp");
  // The hall could carry the tag's data, but it lies on a sheet layer: no
  // viewport shows it.
  Session("rect hall 0 3000 3000 5000");
  Session("record hall Room Name text Hall");
  ydhost::Object& layer = host->Doc().Change(host->Doc().State().activeLayer);
  ydhost::Own(layer.layer).layerType = 2;
  CObjDatamark d(tag);
  ASSERT_EQ(d.GetAssociatedObject(nullptr, false, false), Labelled("room"));
  // The user edits the viewport's annotations.
  KDObjectHandle annotations = gSDK->GetParentObject(tag);
  auto& sdk = host->SDK();
  auto previous = *sdk.Get<YDFC::SDKOps::GetCurrentContainer>();
  sdk.On<YDFC::SDKOps::GetCurrentContainer>([annotations]() { return annotations; });
  Session("control-point tag 1 1500 4000");
  EXPECT_EQ(d.GetAssociatedObject(nullptr, false, false), Labelled("room"));
  sdk.On<YDFC::SDKOps::GetCurrentContainer>(previous);
  // Outside the annotations the same drag ties the tag to the hall.
  Session("rect hall2 0 6000 3000 8000");
  Session("record hall2 Room Name text Hall");
  KDObjectHandle plain = Tag("plain", 9000);
  Session("control-point plain 1 1500 7000");
  EXPECT_EQ(CObjDatamark(plain).GetAssociatedObject(nullptr, false, false), Labelled("hall2"));
}

// A viewport that does not draw its model whole asks the host which objects
// lie in the region it shows: a leader end dropped on such an object in its
// annotations is tied to it.
TEST_F(FeedbackTest, ALeaderEndDraggedInARegionViewportsAnnotationsIsTiedToWhatTheViewportShows) {
  KDObjectHandle tag = Tag("tag", 6000);
  LayoutText("tag", "name", "#Room#.#Name#");
  Session("viewport vp 0 0 50");
  SetViewportBool("vp", 1034, true);
  SetViewportBool("vp", 1043, false);
  Session("rect hall 0 3000 3000 5000");
  Session("record hall Room Name text Hall");
  EditAnnotationsOf("tag", "vp");
  Session("control-point tag 1 1500 4000");
  EXPECT_EQ(CObjDatamark(tag).GetAssociatedObject(nullptr, false, false), Labelled("hall"));
}

}  // namespace
