// Roofs and roof faces of the host stand-in read through their SDK wrappers,
// and the object functions that read them: a gable roof of two faces at
// 45 degrees over a 10 x 6 m plan, its eaves at 2.8 m.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "DatamarkTestHost.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "datamark/formula/formulaparser.h"
#include "ydfc/objects/YDRoofObj.h"
#include "ydhost/Document.h"

using namespace Datamark::Formula;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDRoofFaceObj;
using YDFC::YDObjects::YDRoofObj;

namespace {

std::map<KDObjectHandle, KDObjectHandle> gRoofTagged;
KDObjectHandle RoofTaggedOf(KDObjectHandle tag) {
  auto it = gRoofTagged.find(tag);
  return it == gRoofTagged.end() ? nullptr : it->second;
}

const double kSlopedHalf = 10000.0 * 3000.0 * std::sqrt(2.0);

class RoofTest : public DatamarkHostTest {
 protected:
  void SetUp() override {
    DatamarkHostTest::SetUp();
    CFormulaParser::SetTaggedObjectFinder(&RoofTaggedOf);
    Session("roof gable 0 0 10000 0 10000 6000 0 6000 bottom 2800 style \"Gable roof\" attributes 1 150 0 23 0");
    Session("roof-face south gable axis 0 0 10000 0 up 5000 3000 slope 1 1 elevation 2800 values 0 1 "
            "outline 0 0 10000 0 10000 3000 0 3000");
    Session("roof-face north gable axis 10000 6000 0 6000 up 5000 3000 slope 1 1 elevation 2800 values 0 1 "
            "outline 0 3000 10000 3000 10000 6000 0 6000");
  }
  void TearDown() override {
    CFormulaParser::SetTaggedObjectFinder(nullptr);
    gRoofTagged.clear();
    DatamarkHostTest::TearDown();
  }
  // A definition evaluated for a tag standing on the object.
  CFormulaParser& Evaluate(const std::string& definition, const std::string& object) {
    Session("rect tag" + std::to_string(++tags) + " 20000 0 20100 100");
    KDObjectHandle tag = Labelled("tag" + std::to_string(tags));
    gRoofTagged[tag] = Labelled(object);
    parser = std::make_unique<CFormulaParser>(CFormulaLexer(TXString(definition.c_str())), tag);
    parser->GetText();
    return *parser;
  }
  double Number(const std::string& definition, const std::string& object) {
    CFormulaParser& p = Evaluate(definition, object);
    EXPECT_TRUE(p.GetNumericResult().valid) << definition << " on " << object;
    return p.GetNumericResult().value;
  }
  std::string Text(const std::string& definition, const std::string& object) {
    return Utf8(Evaluate(definition, object).GetText());
  }
  ydhost::Object* Find(KDObjectHandle h) { return host->Doc().Find(ydhost::Document::IdOf(h)); }

  int tags = 0;
  std::unique_ptr<CFormulaParser> parser;
};

void ExpectPoint(const YDPoint2D& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

// ---------------------------------------------------------------------------
// The wrappers

TEST_F(RoofTest, ARoofReadsItsOutlineFacesAndAttributes) {
  const YDRoofObj roof(Labelled("gable"));
  ASSERT_TRUE(YDRoofObj::IsRoofObject(Labelled("gable")));
  EXPECT_FALSE(YDRoofObj::IsRoofObject(Labelled("south")));
  EXPECT_TRUE(YDRoofFaceObj::IsRoofFaceObject(Labelled("south")));
  ASSERT_EQ(roof.GetOutline().GetVertexCount(), 4u);
  ExpectPoint(roof.GetOutline().GetVertexAt(2), 10000, 6000, "third vertex");
  ASSERT_EQ(roof.GetFaceCount(), 2u);
  EXPECT_EQ(roof.GetFace(0), Labelled("south"));
  EXPECT_EQ(roof.GetFace(1), Labelled("north"));
  EXPECT_EQ(roof.GetFace(2), nullptr);
  EXPECT_TRUE(roof.GetFlag());
  EXPECT_DOUBLE_EQ(roof.GetValueA(), 150);
  // The short 23 splits into its last digit and the rest.
  EXPECT_EQ(roof.GetDigitLow(), 3);
  EXPECT_EQ(roof.GetDigitHigh(), 2);
}

TEST_F(RoofTest, AFaceFindsItsEaveSlopeAndPlane) {
  const YDRoofFaceObj face(Labelled("south"));
  EXPECT_EQ(face.GetParentRoof(), Labelled("gable"));
  // Drawn counter-clockwise, stored clockwise.
  EXPECT_LT(face.GetOutline().GetSignedArea(), 0);
  ExpectPoint(face.GetSlopeDirection(), 0, 1, "slope");
  // The eave is the roof's south edge, turned so that the slope is on its
  // right; the offset line lies the roof's value A up the slope.
  ExpectPoint(face.GetBaseLine().GetStart(), 10000, 0, "base start");
  ExpectPoint(face.GetBaseLine().GetEnd(), 0, 0, "base end");
  ExpectPoint(face.GetOffsetLine().GetStart(), 10000, 150, "offset start");
  EXPECT_DOUBLE_EQ(face.GetBaseElevation(), 2800);
  EXPECT_DOUBLE_EQ(face.GetOverhangDepth(), 0);
  // Lifted onto the 45 degree plane: the ridge 3 m above the eave.
  const auto& outline3D = face.GetOutline3D();
  ASSERT_EQ(outline3D.GetVertexCount(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const YDPoint3D& p = outline3D.GetVertexAt(i);
    EXPECT_NEAR(p.z, 2800 + p.y, 1e-6) << i;
  }
  YDTransformMatrix axes;
  face.GetPlaneAxes(axes);
  EXPECT_NEAR(axes.GetVVector().z, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(axes.GetUVector().x, -1, 1e-12);
  EXPECT_NEAR(face.GetBaseLine3DEnd().z, 2800, 1e-12);
}

TEST_F(RoofTest, ANegativeRiseLowersTheBaseByTheThicknessAcrossTheSlope) {
  Session("roof-face under gable axis 0 0 10000 0 up 5000 3000 slope -1 1 elevation 2800 values 100 0 "
          "outline 0 0 10000 0 10000 3000 0 3000");
  const YDRoofFaceObj face(Labelled("under"));
  EXPECT_NEAR(face.GetBaseElevation(), 2800 - 100 * std::sqrt(2.0), 1e-9);
  EXPECT_DOUBLE_EQ(face.GetValueT(), 100);
}

TEST_F(RoofTest, AFaceWithoutARunIsTakenAsFlat) {
  // A run of 0 would make the slope infinite (or 0 / 0 without a rise): the
  // face keeps finite heights, its base lowered by the thickness alone.
  Session("roof-face steep gable axis 0 0 10000 0 up 5000 3000 slope -1 0 elevation 2800 values 100 0 "
          "outline 0 0 10000 0 10000 3000 0 3000");
  Session("roof-face level gable axis 0 0 10000 0 up 5000 3000 slope 0 0 elevation 2800 values 100 0 "
          "outline 0 0 10000 0 10000 3000 0 3000");
  for (const char* label : {"steep", "level"}) {
    const YDRoofFaceObj face(Labelled(label));
    const double base = face.GetRise() < 0 ? 2700 : 2800;
    EXPECT_DOUBLE_EQ(face.GetBaseElevation(), base) << label;
    YDTransformMatrix axes;
    face.GetPlaneAxes(axes);
    EXPECT_DOUBLE_EQ(axes.GetVVector().z, 0) << label;
    const auto& outline3D = face.GetOutline3D();
    ASSERT_EQ(outline3D.GetVertexCount(), 4u) << label;
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(outline3D.GetVertexAt(i).z, base, 1e-9) << label << i;
  }
}

TEST_F(RoofTest, AZeroLengthAxisGivesTheIdentityPlaneAndAFlatOutline) {
  Session("roof-face dot gable axis 2000 2000 2000 2000 up 2000 2500 slope 1 1 elevation 2800 "
          "outline 1000 1000 3000 1000 3000 2500 1000 2500");
  const YDRoofFaceObj face(Labelled("dot"));
  YDTransformMatrix axes;
  face.GetPlaneAxes(axes);
  EXPECT_TRUE(axes.IsIdentity());
  for (size_t i = 0; i < face.GetOutline3D().GetVertexCount(); ++i)
    EXPECT_EQ(face.GetOutline3D().GetVertexAt(i).z, 0) << i;
  // Its base (the axis) lies inside the roof; an eave on the outline does
  // not; a face of no roof is no face of this one.
  const YDRoofObj roof(Labelled("gable"));
  EXPECT_TRUE(roof.IsFaceBaseInside(Labelled("dot")));
  EXPECT_FALSE(roof.IsFaceBaseInside(Labelled("south")));
  EXPECT_FALSE(roof.IsFaceBaseInside(size_t(7)));
  Session("rect other 0 0 10 10");
  EXPECT_FALSE(roof.IsFaceBaseInside(Labelled("other")));
}

TEST_F(RoofTest, ANewFaceWritesItsAxisAndSlope) {
  YDPolygon2D outline;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {4000.0, 0.0}, {4000.0, 2000.0}, {0.0, 2000.0}})
    outline.AddVertex(x, y);
  const YDRoofFaceObj face(0, outline, 0, YDPoint2D(0, 1), 1, 2);
  ASSERT_TRUE(YDRoofFaceObj::IsRoofFaceObject(face.GetHandle()));
  // Half the smaller side: the axis runs 1000 either side of the origin.
  ExpectPoint(face.GetAxisLine().GetStart(), 1000, 0, "axis start");
  ExpectPoint(face.GetAxisLine().GetEnd(), -1000, 0, "axis end");
  ExpectPoint(face.GetUpslopePoint(), 0, 1, "upslope");
  EXPECT_DOUBLE_EQ(face.GetRise(), 1);
  EXPECT_DOUBLE_EQ(face.GetRun(), 2);
  // Its outline member, clockwise.
  KDObjectHandle member = JD_FirstMemberObject(gHostCallBack, face.GetHandle());
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(Find(member)->type, ydhost::kPolygonNode);
  EXPECT_LT(face.GetOutline().GetSignedArea(), 0);
  EXPECT_DOUBLE_EQ(std::fabs(face.GetOutline().GetSignedArea()), 8e6);
  // Its value T is a property it reads back.
  YDRoofFaceObj(face.GetHandle()).SetValueT(35);
  EXPECT_DOUBLE_EQ(YDRoofFaceObj(face.GetHandle()).GetValueT(), 35);
}

// With the third value alone nothing of the axis or the slope is written:
// the face has its clockwise outline and the host's (unset) axis.
TEST_F(RoofTest, ANewFaceOfAThirdValueWritesNoAxis) {
  YDPolygon2D outline;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {4000.0, 0.0}, {4000.0, 2000.0}, {0.0, 2000.0}})
    outline.AddVertex(x, y);
  const YDRoofFaceObj face(0, outline, 0.5);
  ASSERT_TRUE(YDRoofFaceObj::IsRoofFaceObject(face.GetHandle()));
  KDObjectHandle member = JD_FirstMemberObject(gHostCallBack, face.GetHandle());
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(Find(member)->type, ydhost::kPolygonNode);
  EXPECT_DOUBLE_EQ(face.GetOutline().GetSignedArea(), -8e6);
  EXPECT_EQ(face.GetAxisLine().GetStart().x, 1e100);
  EXPECT_EQ(face.GetUpslopePoint().x, 1e100);
  EXPECT_EQ(Find(face.GetHandle())->variables.count(175), 0u);
  EXPECT_EQ(Find(face.GetHandle())->variables.count(178), 0u);
}

TEST_F(RoofTest, ANewFaceOnAPlaneTakesItsSlopeFromThePlane) {
  YDPolygon2D outline;
  for (const auto& [x, y] : {std::pair{-2000.0, -1000.0}, {2000.0, -1000.0}, {2000.0, 1000.0}, {-2000.0, 1000.0}})
    outline.AddVertex(x, y);
  const double a = 30 * M_PI / 180;
  YDTransformMatrix plane;
  plane.SetAxes(YDPoint3D(1, 0, 0), YDPoint3D(0, std::cos(a), std::sin(a)),
                YDPoint3D(0, -std::sin(a), std::cos(a)), YDPoint3D(0, 0, 100), false);
  const YDRoofFaceObj face(0, outline, plane);
  EXPECT_NEAR(face.GetRise() / face.GetRun(), std::tan(a), 1e-9);
  EXPECT_NEAR(face.GetRun(), 1000, 1e-9);
  ExpectPoint(face.GetUpslopePoint(), 0, 1000, "upslope");
  ExpectPoint(face.GetSlopeDirection(), 0, 1, "slope");
}

TEST_F(RoofTest, MovingTheBaseLineOfAFlatFaceKeepsItsElevation) {
  Session("roof-face flat gable axis 0 0 10000 0 up 5000 3000 slope 0 1 elevation 2800 values 50 0 "
          "outline 0 0 10000 0 10000 3000 0 3000");
  YDRoofFaceObj flat(Labelled("flat"));
  flat.SetBaseLine(YDPoint2D(0, 500), YDPoint2D(10000, 500));
  EXPECT_DOUBLE_EQ(flat.GetBaseElevation(), 2800);
  // On a slope the elevation follows the distance moved.
  YDRoofFaceObj south(Labelled("south"));
  south.SetBaseLine(YDPoint2D(0, 500), YDPoint2D(10000, 500));
  EXPECT_DOUBLE_EQ(south.GetBaseElevation(), 2300);
  ExpectPoint(south.GetBaseLine().GetStart(), 10000, 500, "turned");
}

TEST_F(RoofTest, HolesAreRectanglesAlongTheEave) {
  YDRoofFaceObj face(Labelled("south"));
  YDPolygon2D hole;
  for (const auto& [x, y] : {std::pair{2000.0, 1000.0}, {3000.0, 1000.0}, {3000.0, 2000.0}, {2000.0, 2000.0}})
    hole.AddVertex(x, y);
  gSDK->BeginUndoEvent(21);
  face.SetHoles(hole);
  // The outline member became a polyline that carries the hole polyline.
  KDObjectHandle member = JD_FirstMemberObject(gHostCallBack, face.GetHandle());
  EXPECT_EQ(Find(member)->type, ydhost::kPolylineNode);
  ASSERT_EQ(YDRoofFaceObj(face.GetHandle()).GetHoles().size(), 1u);
  const YDPolygon2D& rect = face.GetHoles()[0];
  ASSERT_EQ(rect.GetVertexCount(), 4u);
  // From the vertex nearest the eave's start along the eave, across from
  // the nearest to the farthest distance.
  ExpectPoint(rect.GetVertexAt(0), 3000, 1000, "first");
  ExpectPoint(rect.GetVertexAt(1), 2000, 1000, "second");
  ExpectPoint(rect.GetVertexAt(2), 2000, 2000, "third");
  ExpectPoint(rect.GetVertexAt(3), 3000, 2000, "fourth");
  face.DeleteHoles();
  gSDK->EndUndoEvent();
  EXPECT_TRUE(face.GetHoles().empty());
  EXPECT_TRUE(YDRoofFaceObj(face.GetHandle()).GetHoles().empty());
  EXPECT_EQ(JD_FirstAuxObject(gHostCallBack, member), nullptr);
}

TEST_F(RoofTest, ANewOutlineAndCrossingsWithIt) {
  YDRoofFaceObj face(Labelled("south"));
  std::vector<YDPoint2D> crossings;
  face.IntersectWithOutline(YDPoint2D(5000, -1000), YDPoint2D(0, 5000), crossings);
  ASSERT_EQ(crossings.size(), 2u);
  EXPECT_NEAR(crossings[0].y + crossings[1].y, 3000, 1e-9);
  // A single crossing gives nothing.
  face.IntersectWithOutline(YDPoint2D(5000, 1000), YDPoint2D(0, 5000), crossings);
  EXPECT_TRUE(crossings.empty());
  // The axis runs along the eave: it crosses the outline at the eave's
  // ends only.
  EXPECT_TRUE(face.IsAxisFootOnOutline(YDPoint2D(10000, 700)));
  EXPECT_FALSE(face.IsAxisFootOnOutline(YDPoint2D(5000, 700)));
  EXPECT_FALSE(face.IsAxisFootOnOutline(YDPoint2D(12000, 700)));

  YDPolygon2D half;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {5000.0, 0.0}, {5000.0, 3000.0}, {0.0, 3000.0}}) half.AddVertex(x, y);
  face.SetOutline(half);
  EXPECT_DOUBLE_EQ(std::fabs(face.GetOutline().GetSignedArea()), 15e6);
  EXPECT_NEAR(Number("#AREA#", "south"), kSlopedHalf / 2, 1e-3);
}

TEST_F(RoofTest, TheBaseEdgeMeetsASegmentAndTheOutline) {
  YDRoofFaceObj face(Labelled("south"));
  // The eave and the ridge are the edges parallel to the axis; the sides
  // touch either only at its ends.
  EXPECT_FALSE(face.DoesBaseEdgeMeetOutline());
  struct Case {
    YDPoint2D start, end;
    bool meets;
  } cases[] = {
      {{5000, -1000}, {5000, 1000}, true},   // across the axis
      {{5000, 2500}, {5000, 3500}, true},    // across the ridge, the first parallel outline edge
      {{5000, 1000}, {5000, 2000}, false},   // between them
      {{12000, -100}, {12000, 100}, false},  // beyond the axis's end
  };
  for (const Case& c : cases)
    EXPECT_EQ(face.DoesSegmentMeetBaseEdge(c.start, c.end), c.meets) << c.start.x << "," << c.start.y;
  // A tooth below the eave: the axis runs into the tooth's far side.
  YDPolygon2D toothed;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {4000.0, 0.0}, {4000.0, -500.0}, {6000.0, -500.0}, {6000.0, 0.0},
                             {10000.0, 0.0}, {10000.0, 3000.0}, {0.0, 3000.0}})
    toothed.AddVertex(x, y);
  face.SetOutline(toothed);
  EXPECT_TRUE(face.DoesBaseEdgeMeetOutline());
}

// ---------------------------------------------------------------------------
// Object functions

TEST_F(RoofTest, AreaOfARoofAndOfItsFacesIsTheSlopedArea) {
  EXPECT_NEAR(Number("#AREA#", "gable"), 2 * kSlopedHalf, 1e-3);
  EXPECT_NEAR(Number("#AREA#", "south"), kSlopedHalf, 1e-3);
  // A face of another kind than 1 is measured as any object: the host has
  // no plan area for it.
  Session("roof-face other gable axis 0 0 10000 0 up 5000 3000 slope 1 1 elevation 2800 values 0 2 "
          "outline 0 0 10000 0 10000 3000 0 3000");
  EXPECT_EQ(Number("#AREA#", "other"), 0);
}

TEST_F(RoofTest, StyleOfARoofAndOfItsFaces) {
  EXPECT_EQ(Text("#OSTYLE#", "gable"), "Gable roof");
  EXPECT_EQ(Text("#OSTYLE#", "north"), "Gable roof");
  // A roof without a style still applies: the name of index 0 is empty.
  Session("roof plain 0 0 10 0 10 10");
  CFormulaParser& p = Evaluate("[#OSTYLE#]", "plain");
  EXPECT_EQ(Utf8(p.GetText()), "[]");
  // An object that has no style at all shows nothing either.
  EXPECT_EQ(Text("[#OSTYLE#]", "tag1"), "[]");
}

TEST_F(RoofTest, PerimeterAndInsertionPoint) {
  EXPECT_NEAR(Number("#PERIM#", "gable"), 32000, 1e-6);
  // The face goes round its outline on the slope.
  EXPECT_NEAR(Number("#PERIM#", "south"), 20000 + 2 * 3000 * std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(Number("#IPX#", "gable"), 0, 1e-9);
  EXPECT_NEAR(Number("#IPY#", "gable"), 0, 1e-9);
  EXPECT_NEAR(Number("#IPZ#", "gable"), 2800, 1e-9);
  // The face's first vertex once stored clockwise is the upper left corner.
  EXPECT_NEAR(Number("#IPX#", "south"), 0, 1e-9);
  EXPECT_NEAR(Number("#IPY#", "south"), 3000, 1e-9);
  EXPECT_NEAR(Number("#IPZ#", "south"), 5800, 1e-6);
  // The box of the roof reaches from the eaves to the ridge.
  EXPECT_NEAR(Number("#ΔZ#", "gable"), 3000, 1e-6);
}

}  // namespace
