// Where a tag sits and how it turns: viewports and their views (sheet
// matrices, codes, scales, the drawing codes of their annotations), the
// host's text metrics behind multi-line fields, dragging a whole tag, the
// style replacement check with its remembered answer, updating the tags of
// a style, and turning a tag along the wall it tags.
#include <cmath>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DatamarkTagFixture.h"
#include "DatamarkTestHost.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IDatamarkSupport.h"
#include "IObjectDirection.h"
#include "IPickService.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/Sequences.h"
#include "datamark/utilities/TagAlignment.h"
#include "datamark/utilities/TagStyles.h"
#include "datamark/utilities/ViewportViews.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDSymbolObj.h"
#include "ydfc/objects/YDViewportObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydfc/tools/StyleSupport.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/UI.h"
#include "ydhost/UIToolState.h"

namespace {

using namespace Datamark::Utilities;
using Datamark::Data::CObjDatamark;
using Datamark::Interfaces::CDatamarkText;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDViewportObj;

class PlacementTest : public TagLayoutTest {
 protected:
  ydhost::Object* Find(KDObjectHandle h) { return host->Doc().Find(ydhost::Document::IdOf(h)); }
  std::vector<ydhost::Object*> Members(ydhost::ObjectId container) {
    std::vector<ydhost::Object*> out;
    for (ydhost::ObjectId id : host->Doc().ListOf(container, ydhost::ListKind::Members))
      out.push_back(host->Doc().Find(id));
    return out;
  }
  // The first text of the tag's placed body.
  ydhost::Object* BodyText(KDObjectHandle tag) {
    for (ydhost::Object* m : Members(ydhost::Document::IdOf(tag)))
      if (m->type == ydhost::kGroupNode && m->id != ydhost::Document::IdOf(JD_GetCustomObjectProfileGroup(gHostCallBack, tag)))
        for (ydhost::Object* t : Members(m->id))
          if (t->type == ydhost::kTextNode && t->text) return t;
    return nullptr;
  }
  std::string BodyChars(KDObjectHandle tag) {
    ydhost::Object* t = BodyText(tag);
    return t ? ydhost::ToUtf8(t->text->chars) : std::string("<none>");
  }
  // The style "Room Names", made from a label whose layout shows the
  // room's name; new tags take it until the tool's style is set to none.
  KDObjectHandle RoomNamesStyle() {
    Label("instyle", 8000);
    KDObjectHandle inStyle = Labelled("instyle");
    if (!inStyle) return nullptr;
    LayoutText("instyle", "name", "#Room#.#Name#");
    Session("plugin-style \"Data Tag\" \"Room Names\" instyle");
    return gSDK->GetParentObject(inStyle);
  }
  void Regenerate(KDObjectHandle tag) {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(tag);
  }
  // A wall up from (1000, 0) to (1000, 4000) and a tag at (3000, 3000) on it.
  void TagOnWall(KDObjectHandle& wall, KDObjectHandle& tag) {
    wall = YDFC::YDObjects::YDWallObj(YDPoint2D(1000, 0), YDPoint2D(1000, 4000), 200).GetHandle();
    ASSERT_NE(wall, nullptr);
    for (const char* line :
         {"tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}", "tool-mode 2 2", "tool-hover 3000 3000",
          "tool-click 3000 3000", "tool-hover 950 1000", "tool-click 950 1000", "tool-complete as walltag", "tool-end"})
      Session(line);
    tag = Labelled("walltag");
    ASSERT_EQ(CObjDatamark(tag).GetAssociatedObject(nullptr, false, false), wall);
  }
  static double Angle(const YDTransformMatrix& m) { return YDPoint2D(m.GetUVector().x, m.GetUVector().y).GetAngle360(); }
  // The room's "Room" record: its Name field.
  void SetRoomName(const std::u16string& name) {
    ydhost::Document& doc = host->Doc();
    for (ydhost::ObjectId id : doc.ListOf(ydhost::Document::IdOf(Labelled("room")), ydhost::ListKind::Aux))
      if (doc.Find(id)->type == ydhost::kRecordNode) doc.Change(id).record->values.at(0).text = name;
  }
};

void ExpectPoint(const YDPoint3D& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST_F(PlacementTest, AViewportsViewAnswersItsMatricesAndCodes) {
  Session("viewport vp 100 200 50 centre 1000 500 rotation 90 tilt 30 projection 3 code 7");
  KDObjectHandle vp = Labelled("vp");
  ASSERT_TRUE(YDViewportObj::IsViewport(vp));
  {
    ScopedViewportView view(vp);
    ASSERT_NE(view.Get(), 0u);
    // Model to the annotations, which lie over the view at its scale: the
    // centre lands on the location, turned a quarter turn, and a length of
    // the model keeps its length there (the sheet shows both shrunk by 50).
    const YDTransformMatrix sheet = GetViewMatrix(view.Get());
    ExpectPoint(sheet.TransformPoint(YDPoint3D(1000, 500, 0)), 100, 200, "centre");
    ExpectPoint(sheet.TransformPoint(YDPoint3D(1050, 500, 0)), 100, 250, "along x");
    const YDTransformMatrix second = GetViewSecondMatrix(view.Get());
    EXPECT_NEAR(second.GetVVector().y, std::cos(30 * M_PI / 180), 1e-12);
    EXPECT_EQ(GetViewProjectionCode(view.Get()), 3);
    EXPECT_EQ(GetViewCode11(view.Get()), 7);
  }
  EXPECT_EQ(GetViewportProjection(vp), 3);
  EXPECT_NEAR(GetViewportViewMatrix(vp).GetVVector().z, std::sin(30 * M_PI / 180), 1e-12);
  // Every view acquired on the way was released.
  sessionOutput.clear();
  Session("viewports");
  EXPECT_NE(sessionOutput.find("open views 0"), std::string::npos) << sessionOutput;
  // A top plan view is the plan whatever its view says, and its view matrix
  // keeps only the offset.
  Session("viewport plan 0 0 100 tilt 30 projection 3 top-plan");
  EXPECT_TRUE(YDViewportObj(Labelled("plan")).IsTopPlanView());
  EXPECT_FALSE(YDViewportObj(vp).IsTopPlanView());
  EXPECT_EQ(GetViewportProjection(Labelled("plan")), 6);
  // A drawing title keeps what the value record holds: 255 units.
  YDViewportObj(vp).SetDrawingTitle(TXString(std::string(300, 'T').c_str()));
  EXPECT_EQ(YDViewportObj(vp).GetDrawingTitle().GetLength(), 255u);
  EXPECT_TRUE(GetViewportViewMatrix(Labelled("plan")).IsIdentity());
  EXPECT_EQ(GetViewportProjection(nullptr), 0);
  EXPECT_EQ(GetViewportProjection(Labelled("room")), 0);
}

// A viewport that shows its model turned (its plan rotation) turns the model
// first and then views it; a top plan view still keeps only the offset, and
// a viewport without a turn is its view's matrix alone.
TEST_F(PlacementTest, AViewportsPlanRotationComesBeforeItsView) {
  Session("viewport turned 0 0 50 tilt 30 plan-rotation 90");
  Session("viewport still 0 0 50 tilt 30");
  Session("viewport plan 0 0 50 tilt 30 plan-rotation 90 top-plan");
  const double c = std::cos(30 * M_PI / 180), s = std::sin(30 * M_PI / 180);
  struct Case {
    const char* label;
    YDPoint3D u, v;  // where the model's x and y axes end up
  } cases[] = {
      {"turned", YDPoint3D(0, c, s), YDPoint3D(-1, 0, 0)},
      {"still", YDPoint3D(1, 0, 0), YDPoint3D(0, c, s)},
      {"plan", YDPoint3D(1, 0, 0), YDPoint3D(0, 1, 0)},
  };
  for (const Case& k : cases) {
    const YDTransformMatrix m = GetViewportViewMatrix(Labelled(k.label));
    ExpectPoint(m.GetUVector(), k.u.x, k.u.y, k.label);
    EXPECT_NEAR(m.GetUVector().z, k.u.z, 1e-12) << k.label;
    ExpectPoint(m.GetVVector(), k.v.x, k.v.y, k.label);
    EXPECT_NEAR(m.GetVVector().z, k.v.z, 1e-12) << k.label;
    ExpectPoint(m.GetOffset(), 0, 0, k.label);
  }
  // The host says which viewports are turned, and answers nothing for
  // what is not a viewport.
  auto host = QueryHostInterface<Yardlow::Extension::IPickService>(IID_IPickService);
  ASSERT_TRUE(host);
  EXPECT_TRUE(host->HasViewMatrix(Labelled("turned")));
  EXPECT_FALSE(host->HasViewMatrix(Labelled("still")));
  EXPECT_FALSE(host->HasViewMatrix(Labelled("room")));
  TransformMatrix untouched;
  untouched.mat[3][0] = 7;
  EXPECT_FALSE(host->GetViewMatrix(nullptr, untouched));
  EXPECT_EQ(untouched.mat[3][0], 7);
  // The host's viewports show the whole model; what is no viewport shows
  // no region.
  EXPECT_TRUE(host->IsInViewRegion(Labelled("still"), WorldPt3{1e6, -1e6, 300}));
  EXPECT_FALSE(host->IsInViewRegion(Labelled("room"), WorldPt3{}));
  EXPECT_FALSE(host->IsInViewRegion(nullptr, WorldPt3{}));
  // Every view acquired on the way was released.
  sessionOutput.clear();
  Session("viewports");
  EXPECT_NE(sessionOutput.find("open views 0"), std::string::npos) << sessionOutput;
}

TEST_F(PlacementTest, AViewportIsMadeOnASheetLayerAndPassesItsOwnStateThrough) {
  KDObjectHandle active = JD_GetActiveLayer(gHostCallBack);
  ydhost::Object* layer = host->Doc().Get(active);
  ASSERT_TRUE(layer && layer->layer);
  // Only a sheet layer takes a viewport.
  EXPECT_EQ(YDViewportObj(YDViewportObj::OnSheetLayer{active}).GetHandle(), nullptr);
  layer->layer->layerType = 2;
  YDViewportObj vp(YDViewportObj::OnSheetLayer{active});
  ASSERT_TRUE(YDViewportObj::IsViewport(vp.GetHandle()));
  const int32_t index = gSDK->CreateClass(TXString("Hidden notes"));
  ASSERT_GT(index, 0);
  int visibility = 99;
  ASSERT_TRUE(vp.GetClassVisibility(index, visibility));
  EXPECT_EQ(visibility, 0);
  ASSERT_TRUE(vp.SetClassVisibility(index, -1));
  ASSERT_TRUE(vp.GetClassVisibility(index, visibility));
  EXPECT_EQ(visibility, -1);
  // A viewport without a crop answers none; so does a missing viewport.
  KDObjectHandle crop = active;
  EXPECT_FALSE(vp.GetCropObject(crop));
  EXPECT_EQ(crop, nullptr);
  EXPECT_FALSE(YDViewportObj(nullptr).GetClassVisibility(index, visibility));

  // The viewport's own state beside its properties, the viewport first.
  KDObjectHandle group = nullptr;
  ASSERT_TRUE(vp.GetGroupOfKind(2, group));
  EXPECT_EQ(gSDK->GetAnnotationViewport(group), vp.GetHandle());
  EXPECT_FALSE(vp.GetGroupOfKind(5, group));
  EXPECT_TRUE(vp.SetMark(3, 7));
  EXPECT_TRUE(vp.HasMark(3, 7));
  EXPECT_TRUE(vp.ClearMark(3));
  EXPECT_FALSE(vp.HasMark(3, 7));
  EXPECT_TRUE(YDViewportObj::MarkForRedraw(vp.GetHandle(), 1));
  EXPECT_TRUE(vp.InsertList2Entry(0, 40));
  EXPECT_TRUE(vp.InsertList2Entry(1, 41));
  int32_t count = 0, value = 0;
  ASSERT_TRUE(vp.GetListCount(2, count));
  EXPECT_EQ(count, 2);
  ASSERT_TRUE(vp.GetList2Entry(1, value));
  EXPECT_EQ(value, 41);
  EXPECT_EQ(vp.FindList2Entry(40), 0);
  EXPECT_TRUE(vp.SetList4Entry(0, 9));
  EXPECT_TRUE(vp.SetList4Entry(1, 8));
  EXPECT_TRUE(YDViewportObj::MoveList4Entry(vp.GetHandle(), 1, 0));
  ASSERT_TRUE(vp.ReadList4Entry(0, &value));
  EXPECT_EQ(value, 8);
  EXPECT_FALSE(vp.HasList2Entry(2));

  // One call answers the pair: 1025 first, then 1024.
  const double p1024 = 12.5, p1025 = -3.25;
  TaggedValueRecord r;
  r.type = kTaggedReal;
  std::memcpy(r.value, &p1024, sizeof p1024);
  ASSERT_TRUE(gSDK->SetObjectProperty(vp.GetHandle(), 1024, &r));
  std::memcpy(r.value, &p1025, sizeof p1025);
  ASSERT_TRUE(gSDK->SetObjectProperty(vp.GetHandle(), 1025, &r));
  const size_t asked = host->Log().Count("ISDK::GetObjectProperty");
  double first = 0, second = 0;
  vp.GetProperty1024Pair(first, second);
  EXPECT_EQ(host->Log().Count("ISDK::GetObjectProperty") - asked, 1u);
  EXPECT_EQ(first, p1025);
  EXPECT_EQ(second, p1024);

  // A viewport made with a scale and a drawing title carries both.
  YDViewportObj titled(YDViewportObj::OnSheetLayer{active, 25.0, TXString("Level 2")});
  ASSERT_TRUE(YDViewportObj::IsViewport(titled.GetHandle()));
  EXPECT_EQ(titled.GetScale(), 25.0);
  EXPECT_EQ(Utf8(titled.GetDrawingTitle()), "Level 2");
}

TEST_F(PlacementTest, AViewRequestTheHostDoesNotCarryOutAnswersNothing) {
  Session("viewport vp 0 0 50 projection 6");
  KDObjectHandle vp = Labelled("vp");
  const ViewReference view = AcquireViewportView(vp);
  ASSERT_NE(view, 0u);
  // The viewport goes while its view is held: the view answers nothing.
  host->Doc().Delete(ydhost::Document::IdOf(vp));
  EXPECT_EQ(GetViewProjectionCode(view), -1);
  EXPECT_EQ(GetViewCode11(view), -1);
  const YDTransformMatrix m = GetViewMatrix(view);
  for (const YDPoint3D& row : {m.GetUVector(), m.GetVVector(), m.GetWVector(), m.GetOffset()})
    EXPECT_EQ(std::fabs(row.x) + std::fabs(row.y) + std::fabs(row.z), 0);
  ReleaseViewportView(view);
  // No view of something that is no viewport.
  EXPECT_EQ(AcquireViewportView(Labelled("room")), 0u);
}

TEST_F(PlacementTest, InAViewportsAnnotationsItsScaleApplies) {
  Session("viewport vp 0 0 50 factor 2");
  Session("rect note 0 0 10 10");
  Session("annotate note vp");
  KDObjectHandle vp = Labelled("vp"), note = Labelled("note"), room = Labelled("room");
  EXPECT_EQ(GetAnnotationViewport(note), vp);
  // The viewport holds its annotation group, which is the outermost
  // container of the note: the climb to a layer ends there.
  EXPECT_EQ(GetEnclosingLayer(note), nullptr);
  EXPECT_EQ(GetEnclosingLayer(vp), JD_GetActiveLayer(gHostCallBack));
  EXPECT_DOUBLE_EQ(GetObjectScale(note), 100);
  // Setting the scale there writes the viewport's scale only.
  SetObjectScale(note, 25);
  EXPECT_DOUBLE_EQ(YDViewportObj(vp).GetScale(), 25);
  EXPECT_DOUBLE_EQ(YDViewportObj(vp).GetScaleFactor(), 2);
  EXPECT_DOUBLE_EQ(GetObjectScale(note), 50);
  // On a design layer the layer's scale applies.
  JD_SetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), 20);
  EXPECT_EQ(GetAnnotationViewport(room), nullptr);
  EXPECT_DOUBLE_EQ(GetObjectScale(room), 20);
  // Points of the model reach the note through the viewport; two objects of
  // the same annotations see each other unchanged.
  Session("rect other 0 0 5 5");
  Session("annotate other vp");
  EXPECT_TRUE(GetCrossViewportSheetMatrix(Labelled("other"), note).IsIdentity());
  EXPECT_TRUE(GetCrossViewportSheetMatrix(note, room).IsIdentity());
  ExpectPoint(GetCrossViewportSheetMatrix(room, note).TransformPoint(YDPoint3D(100, 50, 0)), 100, 50,
              "model to the annotations");
  // The tag's two view transforms: the viewport's view and sheet matrices
  // from the model into its annotations, the identity otherwise.
  YDFC::Math::YDTransformMatrix first, second;
  GetTagViewTransforms(room, note, first, second);
  EXPECT_EQ(first, GetViewportViewMatrix(vp));
  EXPECT_EQ(second, GetViewportSheetMatrix(vp));
  GetTagViewTransforms(Labelled("other"), note, first, second);
  EXPECT_TRUE(first.IsIdentity());
  EXPECT_TRUE(second.IsIdentity());
}

TEST_F(PlacementTest, APlaneIsHorizontalWithinItsTolerance) {
  struct Case {
    double wx, wy;
    bool horizontal;
  };
  for (const Case& c : {Case{1e-14, 0, true}, Case{1e-13, -1e-13, true}, Case{1e-12, 0, false}, Case{0, -2e-13, false}}) {
    YDTransformMatrix m;
    m.SetWVector(c.wx, c.wy, 1);
    EXPECT_EQ(IsHorizontalPlaneMatrix(m), c.horizontal) << c.wx << " " << c.wy;
  }
  // A point on the ground plane has z exactly 0 in plane coordinates.
  EXPECT_EQ(ConvertPlanePoint(0, YDPoint3D(3, 4, 1e-14), false).z, 0.0);
  EXPECT_EQ(ConvertPlanePoint(0, YDPoint3D(3, 4, 1e-12), false).z, 1e-12);
  YDPoint3D out(9, 9, 9);
  ConvertPlanePoint(out, 0, YDPoint3D(3, 4, 1e-14), false);
  EXPECT_EQ(out.x, 3.0);
  EXPECT_EQ(out.z, 0.0);
}

// A null object sits on no plane, also while the user works in a plan
// viewport's annotations, where an object of them lies flat.
TEST_F(PlacementTest, ANullObjectIsOnNoHorizontalPlane) {
  EXPECT_FALSE(IsObjectOnHorizontalPlane(nullptr, false));
  EXPECT_TRUE(IsObjectOnHorizontalPlane(Labelled("room"), false));
  Session("viewport vp 0 0 50 top-plan");
  Session("rect note 0 0 10 10");
  Session("annotate note vp");
  KDObjectHandle note = Labelled("note");
  ASSERT_TRUE(gSDK->EnterGroup(gSDK->GetParentObject(note)));
  ASSERT_EQ(GetAnnotationViewport(nullptr), Labelled("vp"));
  EXPECT_TRUE(IsActivePlaneHorizontal(false));
  EXPECT_TRUE(IsObjectOnHorizontalPlane(note, false));
  EXPECT_FALSE(IsObjectOnHorizontalPlane(nullptr, false));
  EXPECT_FALSE(IsObjectOnHorizontalPlane(nullptr, true));
}

TEST_F(PlacementTest, TagsInAViewportsAnnotationsShowItsDrawingCodesAndSeeTheModelThroughIt) {
  KDObjectHandle tag = Tag("tag", 6000);
  LayoutText("tag", "codes", "#DRAWING#|#DRAWNUM#");
  EXPECT_EQ(BodyChars(tag), "|");
  Session("viewport vp 100 200 50 centre 1000 500 title \"Ground floor\" number A-101");
  Session("annotate tag vp");
  Regenerate(tag);
  EXPECT_EQ(BodyChars(tag), "Ground floor|A-101");
  EXPECT_DOUBLE_EQ(Datamark::Data::GetTagDrawingScale(tag), 50);
  // The room's centre (2000, 1250) as the tag sees it among the
  // annotations: 1000 right of and 750 above the view's centre, which
  // stands at the viewport's location.
  YDPoint3D at;
  ASSERT_EQ(CObjDatamark(tag).GetAssociatedObject(&at, false, false), Labelled("room"));
  ExpectPoint(at, 1100, 950, "reference");
}

TEST_F(PlacementTest, TheHostsTextMetricsMeasureFromTheFirstBaselineDown) {
  Session("text m 0 0 X");
  ydhost::Object& text = host->Doc().Change(ydhost::Document::IdOf(Labelled("m")));
  text.text->chars = u"AB\rC";
  text.text->runs.assign(4, text.text->runs.at(0));
  for (auto& run : text.text->runs) run.size = 10;
  // Two lines of 10: the first baseline lies 8 below the top.
  EXPECT_DOUBLE_EQ(GetTextMeasure(Labelled("m")), 12);
  text.text->value507 = 1;
  EXPECT_DOUBLE_EQ(GetTextMeasure(Labelled("m")), 12);
  // A larger second line: 10 and 20 high, the baseline of the first still
  // 8 below the top.
  text.text->runs.back().size = 20;
  EXPECT_DOUBLE_EQ(GetTextMeasure(Labelled("m")), 22);
  EXPECT_EQ(GetTextMeasure(Labelled("room")), 0);
  EXPECT_EQ(GetTextMeasure(nullptr), 0);
}

TEST_F(PlacementTest, AMultiLineValueHangsFromTheTopOfItsText) {
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle layout = LayoutText("tag", "name", "#Room#.#Name#");
  Regenerate(tag);
  ASSERT_NE(BodyText(tag), nullptr);
  const double y0 = BodyText(tag)->location.y;
  const double size = BodyText(tag)->text->runs.at(0).size;
  SetRoomName(u"Kitchen\rPantry");
  // Two lines: the text is 2 sizes high and its first baseline lies 0.8 of
  // a size below its top.
  struct Case {
    int16_t alignment;
    double up;
  };
  for (const Case& c : {Case{1, 0}, Case{3, size}, Case{5, 2 * size}, Case{2, 0.8 * size}, Case{4, 0.8 * size}}) {
    JD_SetTextVerticalAlignment(gHostCallBack, layout, c.alignment);
    Regenerate(tag);
    ydhost::Object* placed = BodyText(tag);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(ydhost::ToUtf8(placed->text->chars), "Kitchen\rPantry");
    EXPECT_EQ(placed->text->verticalAlignment, 1) << c.alignment;
    EXPECT_NEAR(placed->location.y - y0, c.up, 1e-9) << c.alignment;
  }
  // A single line keeps the alignment it was drawn with.
  SetRoomName(u"Kitchen");
  JD_SetTextVerticalAlignment(gHostCallBack, layout, 5);
  Regenerate(tag);
  EXPECT_EQ(BodyText(tag)->text->verticalAlignment, 5);
  EXPECT_NEAR(BodyText(tag)->location.y, y0, 1e-9);
}

TEST_F(PlacementTest, DraggingATagDrawsItsLeaderShoulderAndBodyWhereTheyWillBe) {
  KDObjectHandle tag = Tag("tag", 6000);
  LayoutText("tag", "name", "#Room#.#Name#");
  const double L = CObjDatamark(tag).GetParamReal("Shoulder Length");
  ASSERT_GT(L, 0);
  ydhost::Object* body = BodyText(tag);
  ASSERT_NE(body, nullptr);
  // The body's box in the tag's own coordinates (the tag is not turned).
  YDFC::Math::YDRectangle2D box = YDFC::YDObjects::YDObject(ydhost::Document::HandleOf(body->id)).GetObjectBounds();
  sessionOutput.clear();
  Session("drag tag 6000 3000 6100 3200");
  // Two lines and the body's outline.
  EXPECT_NE(sessionOutput.find("drag tag: -8, 3 feedback drawings"), std::string::npos) << sessionOutput;
  ExpectPoint(Datamark::Data::MatrixOf(tag).GetOffset(), 6100, 3200, "moved by the host");
  // Dragged to the other side of the leader end: the shoulder and the body
  // turn to the left.
  sessionOutput.clear();
  Session("drag tag 6100 3200 1100 3200");
  // The feedback objects' indices grow for the module's life: compared
  // without them.
  const std::string shown = std::regex_replace(sessionOutput, std::regex("feedback (\\d+) \\d+"), "feedback $1");
  std::ostringstream want;
  want << "drag tag: -8, 3 feedback drawings\n  feedback 2 (1100,3200) (2000,1250)\n  feedback 2 (1100,3200) ("
       << 1100 - L << ",3200)\n  feedback 21 (" << 1100 - box.GetLeft() << "," << 3200 + box.GetTop() << ") ("
       << 1100 - box.GetRight() << "," << 3200 + box.GetTop() << ") (" << 1100 - box.GetRight() << ","
       << 3200 + box.GetBottom() << ") (" << 1100 - box.GetLeft() << "," << 3200 + box.GetBottom() << ")\n";
  EXPECT_NE(shown.find(want.str()), std::string::npos) << want.str() << "\n" << sessionOutput;
  // On a working plane turned half round the sides are the plane's: back
  // at the right of the leader end the shoulder stays on the left.
  sessionOutput.clear();
  const TransformMatrix turned{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, 0}}};
  OnWorkingPlane(tag, turned, [&] { Session("drag tag 1100 3200 6100 3200"); });
  // The feedback shows the plane's coordinates; the shoulder runs the tag's
  // -x, L short of the origin.
  const std::string onPlane = std::regex_replace(sessionOutput, std::regex("feedback (\\d+) \\d+"), "feedback $1");
  std::ostringstream left;
  left << "feedback 2 (-6100,-3200) (" << -(6100 - L) << ",-3200)";
  EXPECT_NE(onPlane.find(left.str()), std::string::npos) << left.str() << "\n" << sessionOutput;
  // Without leader the host drags the tag alone.
  CObjDatamark(tag).SetParamBool("Use Leader", false);
  sessionOutput.clear();
  Session("drag tag 1100 3200 1200 3200");
  EXPECT_NE(sessionOutput.find("drag tag: 0, 0 feedback drawings"), std::string::npos) << sessionOutput;
}

TEST_F(PlacementTest, ReplacingAStyleTheTaggedObjectCannotServeAsksOnceItIsRemembered) {
  KDObjectHandle style = RoomNamesStyle();
  ASSERT_NE(style, nullptr);
  SetLayoutByStyle(style);
  Tag("placed", 6000);
  Session("plugin-style \"Data Tag\" none");
  auto answer = [&](const std::string& line) {
    sessionOutput.clear();
    Session(line);
    const size_t at = sessionOutput.rfind(": ");
    return at == std::string::npos ? std::string() : sessionOutput.substr(at + 2, sessionOutput.size() - at - 3);
  };
  // The room has the record the style reads: the host replaces as usual,
  // and the style now lies in the styles' folder.
  EXPECT_EQ(answer("style-event placed 75 \"Room Names\""), "-3");
  KDObjectHandle folder = gSDK->GetParentObject(style);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(folder), 92);
  EXPECT_EQ(folder, GetStyleFolder());
  // A shed has none: the user is asked.
  Session("rect shed 5000 0 6000 1000");
  Session("function DT_AssociateWithObj placed shed");
  ydhost::UIModel& ui = ydhost::UIModel::Of(*host);
  const size_t asked = ui.Alerts().size();
  Session("alert-answer 0");
  EXPECT_EQ(answer("style-event placed 75 \"Room Names\""), "-5");
  ASSERT_EQ(ui.Alerts().size(), asked + 1);
  EXPECT_EQ(ydhost::ToUtf8(ui.Alerts().back().texts.at(0)), "The tagged object lacks the data the new style needs.");
  EXPECT_EQ(ydhost::ToUtf8(ui.Alerts().back().texts.at(2)), "Continue");
  EXPECT_EQ(ydhost::ToUtf8(ui.Alerts().back().texts.at(5)), "Do not show this again");
  // Only the continue button continues.
  Session("alert-answer 2");
  EXPECT_EQ(answer("style-event placed 75 \"Room Names\""), "-5");
  Session("alert-answer 1");
  EXPECT_EQ(answer("style-event placed 75 \"Room Names\""), "0");
  // Continued with the box ticked: later replacements are not asked.
  Session("alert-memory tick");
  Session("alert-answer 1");
  EXPECT_EQ(answer("style-event placed 75 \"Room Names\""), "0");
  EXPECT_EQ(answer("style-event placed 75 \"Room Names\""), "0");
  EXPECT_EQ(ui.Alerts().size(), asked + 4);
  EXPECT_EQ(ui.PendingAnswers(), 0u);
  // A definition that is no tag style is not the tag's to check.
  Session("style-event placed 75");
  EXPECT_NE(sessionOutput.find("style-event 75 placed: -1"), std::string::npos) << sessionOutput;
}

TEST_F(PlacementTest, ATagOfAStyleThatSetsTheLayoutTakesTheStylesLayoutWhenItHasNone) {
  KDObjectHandle style = RoomNamesStyle();
  ASSERT_NE(style, nullptr);
  Tag("placed", 6000);
  KDObjectHandle placed = Labelled("placed");
  Session("plugin-style \"Data Tag\" none");
  for (const int16_t setting : {int16_t(1), int16_t(0)}) {
    SetLayoutByStyle(style, setting);
    // The tag loses its layout: the regeneration gives it one again.
    JD_SetCustomObjectProfileGroup(gHostCallBack, placed, nullptr);
    ASSERT_EQ(JD_GetCustomObjectProfileGroup(gHostCallBack, placed), nullptr);
    Regenerate(placed);
    ASSERT_NE(JD_GetCustomObjectProfileGroup(gHostCallBack, placed), nullptr);
    if (setting == 1) {
      // The style's layout, its field filled for this tag's room.
      ASSERT_EQ(Texts(placed).size(), 1u);
      EXPECT_EQ(Formula(Texts(placed)[0]), "#Room#.#Name#");
      EXPECT_EQ(BodyChars(placed), "Kitchen");
    } else {
      // A style that leaves the layout to its tags: the empty layout.
      EXPECT_TRUE(Texts(placed).empty());
    }
  }
}

// The style's layout comes in as a plain copy: a field the user fills keeps
// no link to the style's text, so a later style update does not carry the
// tag's own value over.
TEST_F(PlacementTest, AStylesLayoutComesIntoATagAsAPlainCopy) {
  KDObjectHandle style = RoomNamesStyle();
  ASSERT_NE(style, nullptr);
  CDatamarkText field(Labelled("name"));
  field.SetCalculated(false);
  field.SetValue(TXString("Fixed"));
  field.Save();
  SetLayoutByStyle(style);
  KDObjectHandle placed = Tag("placed", 6000);
  Session("plugin-style \"Data Tag\" none");
  JD_SetCustomObjectProfileGroup(gHostCallBack, placed, nullptr);
  Regenerate(placed);
  ASSERT_EQ(Texts(placed).size(), 1u);
  EXPECT_EQ(BodyChars(placed), "Fixed");
  EXPECT_EQ(GetStyleLink(Texts(placed)[0]), -1);
}

// A mirrored tag with "Use Leader" on has its body turned back, also in a
// style definition, where no leader is drawn.
TEST_F(PlacementTest, AMirroredTagOfAStyleWithUseLeaderOnHasItsBodyTurnedBack) {
  ASSERT_NE(RoomNamesStyle(), nullptr);
  KDObjectHandle proto = Labelled("instyle");
  ASSERT_TRUE(Datamark::Data::IsTagInStyleDefinition(proto));
  Find(proto)->matrix = TransformMatrix{{{1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, 0}}};
  auto body = [&](bool useLeader) {
    CObjDatamark(proto).SetParamBool("Use Leader", useLeader);
    Regenerate(proto);
    ydhost::Object* text = BodyText(proto);
    WorldRect r{};
    if (text) gSDK->GetObjectBounds(ydhost::Document::HandleOf(text->id), r);
    return r;
  };
  const WorldRect off = body(false), on = body(true);
  ASSERT_GT(off.right - off.left, 0);
  EXPECT_NEAR(on.left, -off.right, 1e-6);
  EXPECT_NEAR(on.right, -off.left, 1e-6);
}

// A symbol in a scaled body keeps its definition: the instance grows by its
// own factors, and its insertion point lands where the scaled body puts it.
TEST_F(PlacementTest, ASymbolInAScaledBodyGrowsByItsOwnFactorsAtItsScaledPlace) {
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle layout = JD_GetCustomObjectProfileGroup(gHostCallBack, tag);
  ASSERT_NE(layout, nullptr);
  ASSERT_DOUBLE_EQ(Datamark::Data::GetTagDrawingScale(tag), 1);
  KDObjectHandle definition = JD_CreateSymbolDefinition(gHostCallBack, TXString("Mark"));
  ASSERT_NE(definition, nullptr);
  JD_AddObjectToContainer(gHostCallBack, JD_CreateLocus(gHostCallBack, WorldPt{0, 0}), definition);
  WorldPt at;
  at.x = 100, at.y = 50;
  KDObjectHandle mark = JD_PlaceSymbolByName(gHostCallBack, TXString("Mark"), at, 0);
  ASSERT_NE(mark, nullptr);
  JD_AddObjectToContainer(gHostCallBack, mark, layout);
  // The placed instance and where it stands.
  auto placed = [&](TransformMatrix& m) -> KDObjectHandle {
    for (ydhost::Object* g : Members(ydhost::Document::IdOf(tag)))
      if (g->type == ydhost::kGroupNode && g->id != ydhost::Document::IdOf(layout))
        for (ydhost::Object* o : Members(g->id))
          if (o->type == ydhost::kSymbolNode) {
            KDObjectHandle h = ydhost::Document::HandleOf(o->id);
            JD_GetEntityMatrix(gHostCallBack, h, &m);
            return h;
          }
    return nullptr;
  };
  CObjDatamark d(tag);
  d.SetParamString("Scaling", TXString("None"));
  Regenerate(tag);
  TransformMatrix plain;
  ASSERT_NE(placed(plain), nullptr);
  d.SetParamString("Scaling", TXString("Asymmetric"));
  d.SetParamReal("X Scale", 2);
  d.SetParamReal("Y Scale", 3);
  Regenerate(tag);
  TransformMatrix scaled;
  KDObjectHandle instance = placed(scaled);
  ASSERT_NE(instance, nullptr);
  // The scale kind (3: x and y apart) and the two factors.
  const YDFC::YDObjects::YDSymbolObj scaledInstance(instance);
  EXPECT_EQ(scaledInstance.GetScaleMode(), 3);
  EXPECT_EQ(scaledInstance.GetScaleX(), 2);
  EXPECT_EQ(scaledInstance.GetScaleY(), 3);
  // The insertion point moved out by the factors, on whichever side the
  // shoulder puts the body.
  EXPECT_NEAR(std::fabs(scaled.mat[3][0] - plain.mat[3][0]), 100, 1e-9);
  EXPECT_NEAR(scaled.mat[3][1] - plain.mat[3][1], 100, 1e-9);
  // On a left shoulder the body is mirrored in x only: the x part of the
  // displacement turns round, the y part stays.
  d.SetParamString("Horizontal Position", TXString("Left"));
  d.SetParamString("Scaling", TXString("None"));
  Regenerate(tag);
  ASSERT_NE(placed(plain), nullptr);
  d.SetParamString("Scaling", TXString("Asymmetric"));
  Regenerate(tag);
  ASSERT_NE(placed(scaled), nullptr);
  EXPECT_NEAR(std::fabs(scaled.mat[3][0] - plain.mat[3][0]), 100, 1e-9);
  EXPECT_NEAR(scaled.mat[3][1] - plain.mat[3][1], 100, 1e-9);
}

TEST_F(PlacementTest, TheToolsStylePopupShowsTheStyleNewTagsTake) {
  auto shown = [this]() {
    Session("tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}");
    const auto& bar = ydhost::Extensions::Of(*host).Tool().modeBar;
    std::u16string text = !bar.empty() && bar[0].kind == "popup" && !bar[0].items.empty() ? bar[0].items[0] : u"<none>";
    Session("tool-end");
    return ydhost::ToUtf8(text);
  };
  EXPECT_EQ(shown(), "");
  Tag("instyle", 6000);
  Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
  EXPECT_EQ(shown(), "Room Tags");
  Session("plugin-style \"Data Tag\" none");
  EXPECT_EQ(shown(), "");
}

TEST_F(PlacementTest, AStyleNothingInTheDrawingCanServeSaysWhatItNeeds) {
  Tag("instyle", 6000);
  LayoutText("instyle", "name", "#Room#.#Name#");
  Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
  SetLayoutByStyle(gSDK->GetParentObject(Labelled("instyle")));
  const auto& alerts = ydhost::UIModel::Of(*host).Alerts();
  // The tool comes up and goes; answers the alerts it showed.
  auto activate = [&]() {
    const size_t before = alerts.size();
    for (const char* line : {"tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}", "tool-end"}) Session(line);
    std::string shown;
    for (size_t i = before; i < alerts.size(); ++i)
      for (const auto& t : alerts[i].texts) shown += ydhost::ToUtf8(t) + "|";
    return shown;
  };
  // The room serves: the tool starts without a word.
  EXPECT_EQ(activate(), "");
  YDFC::YDObjects::YDObject::DeleteObject(Labelled("room"), false);
  // The style group 0 shows already: no new word when the tool comes back.
  EXPECT_EQ(activate(), "");
  // A style the tool did not show yet says what it needs.
  Session("plugin-style \"Data Tag\" none");
  EXPECT_EQ(activate(), "");
  Session("plugin-style \"Data Tag\" \"Room Tags\"");
  const std::string said = activate();
  EXPECT_NE(said.find("No object in the drawing can be tagged with this style."), std::string::npos) << said;
  EXPECT_NE(said.find("The style needs <Room>."), std::string::npos) << said;
}

TEST_F(PlacementTest, AnEditedStyleUpdatesTheOtherTagsOfIt) {
  KDObjectHandle inStyle = Tag("instyle", 6000);
  KDObjectHandle styled = LayoutText("instyle", "name", "#Room#.#Name#");
  Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
  KDObjectHandle style = gSDK->GetParentObject(inStyle);
  SetLayoutByStyle(style);
  // One tag of a style per object: the second tags the hall.
  Session("rect hall 0 3000 3000 5000");
  Session("record hall Room Name text Hall");
  KDObjectHandle first = Tag("first", 8000);
  for (const char* line :
       {"tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}", "tool-mode 2 2", "tool-hover 10000 3000",
        "tool-click 10000 3000", "tool-hover 1500 4000", "tool-click 1500 4000", "tool-complete as second", "tool-end"})
    Session(line);
  KDObjectHandle second = Labelled("second");
  Session("plugin-style \"Data Tag\" none");
  KDObjectHandle other = Tag("other", 12000);
  ASSERT_EQ(Texts(second).size(), 1u);
  CDatamarkText link(styled);
  link.SetFormula(TXString("#Room#.#Name#!"));
  link.Save();
  UpdateTagsOfStyle(first, style);
  EXPECT_EQ(Formula(Texts(first)[0]), "#Room#.#Name#");
  EXPECT_EQ(Formula(Texts(second)[0]), "#Room#.#Name#!");
  EXPECT_EQ(BodyChars(second), "Hall!");
  EXPECT_TRUE(Texts(other).empty());
}

// In a viewport's annotations whose view is not the plan, the ground plane
// still lies flat: the wall's angle is computed.
TEST_F(PlacementTest, InASideViewsAnnotationsTheGroundPlaneStillLiesFlat) {
  KDObjectHandle wall = nullptr, tag = nullptr;
  ASSERT_NO_FATAL_FAILURE(TagOnWall(wall, tag));
  Session("viewport vp 0 0 1 projection 3");
  Session("annotate walltag vp");
  KDObjectHandle annotations = gSDK->GetParentObject(tag);
  host->SDK().On<YDFC::SDKOps::GetCurrentContainer>([annotations]() { return annotations; });
  ASSERT_EQ(gSDK->GetActivePlanarRef(), 0);
  EXPECT_NEAR(GetObjectAngleAtTag(wall, tag, true, true, YDPoint2D(3000, 3000), false), 90, 1e-9);
}

// A rectangle direction service that leaves the caller's preset, or gives
// a zero vector.
class UnsetDirection final : public ydhost::HostCounted<Yardlow::Extension::IObjectDirection> {
 public:
  explicit UnsetDirection(bool zero) : fZero(zero) {}
  void CreateShape(KDObjectHandle& made) override { made = nullptr; }
  void Commit(KDObjectHandle) override {}
  bool GetCorner(KDObjectHandle, WorldPt&) override { return false; }
  bool SetCorner(KDObjectHandle, const WorldPt&) override { return false; }
  void SetDirectionVector(KDObjectHandle, const WorldPt&) override {}
  bool GetDirection(KDObjectHandle, WorldPt& d) override {
    if (!fZero) return false;
    d.x = d.y = 0;
    return true;
  }
  bool GetHeight(KDObjectHandle, double&) override { return false; }
  void SetHeight(KDObjectHandle, double) override {}
  bool GetWidth(KDObjectHandle, double&) override { return false; }
  void SetWidth(KDObjectHandle, double) override {}
  bool GetCornerDiameters(KDObjectHandle, double&, double&) override { return false; }
  void SetCornerDiameters(KDObjectHandle, double, double) override {}
  bool GetSideLengths(KDObjectHandle, double&, double&) override { return false; }
  bool SetSideLengths(KDObjectHandle, double, double) override { return false; }
  void UpdateObject(KDObjectHandle) override {}

 private:
  bool fZero;
};

// Without a direction from the host the preset pair is the direction, its
// angle 45 degrees; a zero vector has the angle 0.
TEST_F(PlacementTest, AnAngleWithoutADirectionIsThatOfThePreset) {
  KDObjectHandle wall = nullptr, tag = nullptr;
  ASSERT_NO_FATAL_FAILURE(TagOnWall(wall, tag));
  const YDPoint2D at(3000, 3000);
  host->SDK().On<YDFC::SDKOps::GetWallDirectionAtPoint>(
      [](KDObjectHandle, const WorldPt&, WorldPt&) { return false; });
  EXPECT_NEAR(GetObjectAngleAtTag(wall, tag, true, true, at, false), 45, 1e-9);
  EXPECT_NEAR(GetObjectAngleAtTag(wall, tag, true, false, at, false), -135, 1e-9);
  Session("rect note 0 0 10 10");
  KDObjectHandle note = Labelled("note");
  for (const bool zero : {false, true}) {
    UnsetDirection service(zero);
    host->AddService(IID_IObjectDirection3, &service);
    EXPECT_NEAR(GetObjectAngleAtTag(note, tag, true, true, at, false), zero ? 0 : 45, 1e-9) << zero;
    host->RemoveService(IID_IObjectDirection3);
  }
}

TEST_F(PlacementTest, ATagTurnsAlongTheWallItTags) {
  KDObjectHandle wall = nullptr, tag = nullptr;
  ASSERT_NO_FATAL_FAILURE(TagOnWall(wall, tag));
  CObjDatamark d(tag);
  const YDPoint2D at(3000, 3000);
  // The wall runs up: 90 degrees, turned back without a leader.
  EXPECT_NEAR(GetObjectAngleAtTag(wall, tag, true, true, at, false), 90, 1e-9);
  EXPECT_NEAR(GetObjectAngleAtTag(wall, tag, true, false, at, false), -90, 1e-9);
  EXPECT_EQ(GetObjectAngleAtTag(wall, tag, false, true, at, false), 0);
  EXPECT_EQ(GetObjectAngleAtTag(nullptr, tag, true, true, at, false), 0);
  // Other objects answer the turn of their own matrix.
  KDObjectHandle turned = Tag("turned", 9000);
  YDTransformMatrix m;
  m.SetRotationAboutAxis(-30, YDPoint3D(0, 0, 1));
  m.SetOffset(9000, 3000, 0);
  Datamark::Data::SetMatrixOf(turned, m);
  EXPECT_NEAR(GetObjectAngleAtTag(turned, tag, true, true, at, false), 30, 1e-9);
  // Turning the tag: along the wall with a leader; a leaderless tag is
  // turned back, unless it compensates.
  struct Case {
    bool leader, compensate;
    double angle;
  };
  for (const Case& c : {Case{true, false, 90}, Case{false, false, 270}, Case{false, true, 90}, Case{true, true, 90}}) {
    d.SetParamBool("Use Leader", c.leader);
    d.SetParamBool("__IsCompensateAngleUsed", c.compensate);
    ASSERT_TRUE(AlignTagToObject(tag));
    EXPECT_NEAR(Angle(Datamark::Data::MatrixOf(tag)), c.angle, 1e-9) << c.leader << c.compensate;
    ExpectPoint(Datamark::Data::MatrixOf(tag).GetOffset(), 3000, 3000, "kept in place");
  }
  // Aligned to the wall without a leader, a flipped bubble or a compensated
  // angle reads from the wall's other side: the axes swap and the tag turns
  // a quarter on, its first axis down the wall or up it.
  struct Swap {
    bool flipped, compensate;
    double angle;
  };
  d.SetParamBool("Use Leader", false);
  d.SetParamBool("Align to Walls", true);
  for (const Swap& c : {Swap{false, true, 270}, Swap{true, false, 90}, Swap{true, true, 90}}) {
    d.SetParamBool("__IsBubbleFlipped", c.flipped);
    d.SetParamBool("__IsCompensateAngleUsed", c.compensate);
    ASSERT_TRUE(AlignTagToObject(tag));
    const YDTransformMatrix m = Datamark::Data::MatrixOf(tag);
    EXPECT_NEAR(Angle(m), c.angle, 1e-9) << c.flipped << c.compensate;
    ExpectPoint(m.GetOffset(), 3000, 3000, "kept in place");
  }
  d.SetParamBool("Align to Walls", false);
  d.SetParamBool("__IsBubbleFlipped", false);
  // A tag that tags nothing is not turned.
  Label("label", 7000);
  const YDTransformMatrix before = Datamark::Data::MatrixOf(Labelled("label"));
  EXPECT_FALSE(AlignTagToObject(Labelled("label")));
  EXPECT_TRUE(Datamark::Data::MatrixOf(Labelled("label")) == before);
  // "Align to Walls" turns the tag when it is regenerated, and the tag's
  // origin is kept relative to the wall: 3000 up it, 2000 to its right.
  d.SetParamBool("Use Leader", true);
  d.SetParamBool("__IsCompensateAngleUsed", false);
  Datamark::Data::SetMatrixOf(tag, YDTransformMatrix(YDPoint3D(3000, 3000, 0)));
  d.SetParamBool("Align to Walls", true);
  Regenerate(tag);
  EXPECT_NEAR(Angle(Datamark::Data::MatrixOf(tag)), 90, 1e-9);
  EXPECT_NEAR(d.GetParamReal("__RefWallCenterOffse"), 3000, 1e-9);
  EXPECT_FALSE(d.GetParamBool("__IsRefWallCenterLeftSide"));
  EXPECT_NEAR(d.GetParamReal("__RefCenterOffsetFromWall"), 2000, 1e-9);
}

// A leaderless tag on a wall in a plan keeps its place by the wall: along
// it and off it, not by its plain offsets, when the wall changes.
TEST_F(PlacementTest, ALeaderlessTagOnAWallKeepsItsPlaceAlongTheWall) {
  KDObjectHandle wall = nullptr, tag = nullptr;
  ASSERT_NO_FATAL_FAILURE(TagOnWall(wall, tag));
  CObjDatamark d(tag);
  d.SetParamBool("Use Leader", false);
  d.SetParamBool("Align to Walls", false);
  d.SetParamReal("__RefWallCenterOffse", 2500);
  d.SetParamBool("__IsRefWallCenterLeftSide", false);
  d.SetParamReal("__RefCenterOffsetFromWall", 1500);
  for (const char* name : {"__RefCenterX", "__RefCenterY", "__RefCenterZ"}) d.SetParamReal(name, 0);
  Datamark::Data::SetMatrixOf(tag, YDTransformMatrix(YDPoint3D(6000, 700, 0)));
  void* out = nullptr;
  ASSERT_EQ(host->Query(IID_IDatamarkSupport, &out), 0);
  auto* support = static_cast<Yardlow::Extension::IDatamarkSupport*>(out);
  support->UpdateTaggedTags(wall);
  // 2500 up the wall from its start, 1500 to its right.
  ExpectPoint(Datamark::Data::MatrixOf(tag).GetOffset(), 2500, 2500, "by the wall");
  // Off its place by 1.13e-7 (0.8e-7 on each axis), the tag is no longer
  // near it and is put back.
  Datamark::Data::SetMatrixOf(tag, YDTransformMatrix(YDPoint3D(2500 + 0.8e-7, 2500 + 0.8e-7, 0)));
  support->UpdateTaggedTags(wall);
  ExpectPoint(Datamark::Data::MatrixOf(tag).GetOffset(), 2500, 2500, "put back from just off its place");
  // In the annotations of a viewport that shows no plan and is not drawn
  // flat, the tag is left where it is.
  Session("viewport vp 0 0 50 projection 1");
  Session("annotate walltag vp");
  Datamark::Data::SetMatrixOf(tag, YDTransformMatrix(YDPoint3D(6000, 700, 0)));
  support->UpdateTaggedTags(wall);
  support->Release();
  ExpectPoint(Datamark::Data::MatrixOf(tag).GetOffset(), 6000, 700, "not in a plan");
}

// A tag in the annotations of a turned viewport follows its object's move
// as the viewport shows it, within the sheet's plane.
TEST_F(PlacementTest, ATagInAViewportsAnnotationsMovesAsTheViewportTurnsTheMove) {
  KDObjectHandle tag = Tag("tag", 6000);
  Session("viewport vp 0 0 50 rotation 90 tilt 30 projection 3");
  Session("annotate tag vp");
  void* out = nullptr;
  ASSERT_EQ(host->Query(IID_IDatamarkSupport, &out), 0);
  auto* support = static_cast<Yardlow::Extension::IDatamarkSupport*>(out);
  WorldPt3 move{0, 10, 0};
  CObjDatamark d(tag);
  {
    ydhost::ModuleScope scope(*host, datamark);
    support->BeginMultipleMove();
    support->UpdateTagForObjectChange(tag, true, move, false);
  }
  // The pending offset, before the bracket ends.
  const YDPoint3D by(d.GetParamReal("__MoveOffsetX"), d.GetParamReal("__MoveOffsetY"), d.GetParamReal("__MoveOffsetZ"));
  {
    ydhost::ModuleScope scope(*host, datamark);
    support->EndMultipleMove();
  }
  support->Release();
  const YDTransformMatrix view = GetViewportViewMatrix(Labelled("vp"));
  const YDPoint3D turned = view.TransformPoint(YDPoint3D(0, 10, 0)) - view.GetOffset();
  EXPECT_NEAR(by.x, turned.x, 1e-9);
  EXPECT_NEAR(by.y, turned.y, 1e-9);
  EXPECT_NEAR(by.z, 0, 1e-9);
  EXPECT_GT(std::fabs(turned.y - 10), 1);  // the view does turn the move
}

}  // namespace
