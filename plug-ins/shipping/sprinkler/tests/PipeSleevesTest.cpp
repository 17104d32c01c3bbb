// Sleeves of a pipe: laid after the last one, shrunk or fewer where the path
// runs out, never moved; slots between sleeves; the stored stations read
// back, bad stored values passed over.
#include <cmath>
#include <limits>

#include "CalcFixture.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "data/AutoClass.h"
#include "data/ObjConnected.h"
#include "pipe/ExtPipeObj.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/tools/TaggedData.h"

namespace {

using sprinkler_tests::CalcTest;
using namespace Irrigation::Data;

using Intervals = std::vector<SSleeveInterval>;

void ExpectIntervals(const Intervals& got, const Intervals& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].start, want[i].start, 1e-9) << what << " #" << i;
    EXPECT_NEAR(got[i].end, want[i].end, 1e-9) << what << " #" << i;
  }
}

TEST(PipeSleeves, LaidAfterTheLastOneAndShrunkWhereThePathRunsOut) {
  struct Case {
    const char* what;
    Intervals before;
    int32_t wanted;
    double length;
    Intervals after;
  } cases[] = {
      {"room for all", {}, 3, 1000, {{0, 25.4}, {29.4, 54.8}, {58.8, 84.2}}},
      {"shrunk to fit", {}, 3, 60, {{0, 52.0 / 3}, {52.0 / 3 + 4, 2 * 52.0 / 3 + 4}, {2 * 52.0 / 3 + 8, 60}}},
      {"fewer: gaps do not fit", {}, 3, 6, {{0, 1}, {5, 6}}},
      {"one, clipped", {}, 3, 3, {{0, 3}}},
      {"fewer wanted", {{0, 25.4}, {29.4, 54.8}, {58.8, 84.2}}, 1, 1000, {{0, 25.4}}},
      {"negative: none", {{0, 25.4}, {29.4, 54.8}}, -1, 1000, {}},
      {"last at the end: nothing added", {{0, 100}}, 2, 100, {{0, 100}}},
      {"2 before the end: a zero sleeve at the end", {{0, 98}}, 2, 100, {{0, 98}, {100, 100}}},
      {"after the existing", {{0, 25.4}}, 2, 1000, {{0, 25.4}, {29.4, 54.8}}},
      {"as many as there are", {{0, 10}}, 1, 1000, {{0, 10}}},
  };
  for (const Case& c : cases) {
    Intervals got = c.before;
    LayOutSleeveIntervals(got, c.wanted, c.length, true, 25.4, 4);
    ExpectIntervals(got, c.after, c.what);
  }
  // A path without a vertex gets no last sleeve.
  Intervals none;
  LayOutSleeveIntervals(none, 1, 0, false, 25.4, 4);
  ExpectIntervals(none, {{0, 0}}, "empty path: room 0");
  // A document's huge quantity is bounded, with gaps and without.
  for (double gap : {4.0, 0.0}) {
    Intervals many;
    LayOutSleeveIntervals(many, std::numeric_limits<int32_t>::max(), gap ? 1e9 : 10, true, 25.4, gap);
    EXPECT_EQ(many.size(), size_t(kMaxPipeSleeves)) << gap;
  }
}

TEST(PipeSleeves, SlotsBetweenSleeves) {
  const Intervals two{{0, 30}, {40, 60}};
  struct Case {
    double start, end;
    bool fits;
    size_t index;
  } cases[] = {
      {30, 40, true, 1},   // touching both
      {29, 40, false, 0},  // overlaps the first
      {60, 80, true, 2},   // after the last
      {61, 101, false, 0}, // past the path's end (100)
      {-1, 0, false, 0},   // before its start
      {50, 45, false, 0},  // reversed
  };
  for (const Case& c : cases) {
    size_t index = 99;
    EXPECT_EQ(FindSleeveSlot(two, 100, c.start, c.end, index), c.fits) << c.start << "-" << c.end;
    if (c.fits) {
      EXPECT_EQ(index, c.index) << c.start << "-" << c.end;
    }
  }
  size_t index = 99;
  EXPECT_TRUE(FindSleeveSlot({{10, 20}}, 100, 0, 10, index));
  EXPECT_EQ(index, 0u);
  EXPECT_TRUE(FindSleeveSlot({}, 100, 5, 6, index));
  EXPECT_EQ(index, 0u);
}

// Through the host: the pipe's regeneration lays the sleeves of its
// "Sleeve Quantity" and stores them; a later wrapper reads them back.
class PipeSleevesHostTest : public CalcTest {
 protected:
  // The sleeve sides the pipe's regeneration drew, in drawing order.
  std::vector<YDFC::Math::YDPolygon2D> SleeveSides(KDObjectHandle pipe) {
    return AsModule([&] {
      const TXString sleeveClass = Units().GetKindClassName(kClassPipeSleeve);
      std::vector<YDFC::Math::YDPolygon2D> sides;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(pipe); m; m = gSDK->GetNextObject(m)) {
        if (!YDFC::YDObjects::YDPolygon2DObj::IsPolygon2DObject(m)) continue;
        if (YDFC::YDObjects::YDClass(YDFC::YDObjects::YDObject(m).GetObjectClass()).GetClassName() != sleeveClass)
          continue;
        YDFC::Math::YDPolygon2D p;
        YDFC::YDObjects::YDPolygon2DObj(m).GetPolygon(p);
        sides.push_back(p);
      }
      return sides;
    });
  }
};

TEST_F(PipeSleevesHostTest, RegenerationLaysAndStoresTheSleeves) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}}, 1);
  ASSERT_TRUE(pipe);
  AsModule([&] {
    YDFC::YDObjects::YDParametricObj(pipe).SetParamLong("Sleeve Quantity", 3);
    gSDK->ResetObject(pipe);
  });
  AsModule([&] {
    CObjPipe read(pipe);
    double scale = 1;
    JD_GetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), &scale);
    ASSERT_EQ(read.GetSleeves().size(), 3u);
    EXPECT_NEAR(read.GetSleeves()[1].start, 29.4 * scale, 1e-9);
    EXPECT_NEAR(read.GetSleeves()[2].end, 84.2 * scale, 1e-9);
    // Stations as written, pair by pair.
    YDFC::Tools::CTaggedDatamark m =
        YDFC::Tools::CTaggedDataContainer(pipe, kNetworkDataTag).CreateRealTag(kPipeSleevesItem, 5);
    m.SetDoubleAt(0, std::nan(""));
    m.SetDoubleAt(1, 5);
    m.SetDoubleAt(2, 10);
    m.SetDoubleAt(3, 20);
    m.SetDoubleAt(4, 30);  // half a pair: ignored
    CObjPipe again(pipe);
    ASSERT_EQ(again.GetSleeves().size(), 2u);
    EXPECT_TRUE(std::isnan(again.GetSleeves()[0].start));
    EXPECT_EQ(again.GetSleeves()[0].end, 5);
    EXPECT_EQ(again.GetSleeves()[1].start, 10);
    EXPECT_EQ(again.GetSleeves()[1].end, 20);
  });
}

// A curved pipe: its path is the path object's with the curve flattened
// into corner vertices, and the sleeves lie on the path object.
TEST_F(PipeSleevesHostTest, ACurvedPathIsStraightenedAndSleevesLieOnIt) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}}, 1);
  ASSERT_TRUE(pipe);
  AsModule([&] {
    YDFC::Math::YDPolygon2D curved;
    curved.AddVertex(0, 0);
    curved.AddVertex(500, 500, YDFC::Math::kVertexBezier);
    curved.AddVertex(1000, 0);
    curved.SetClosed(false);
    ASSERT_TRUE(CObjPipe(pipe).SetPathPolygon(curved));
    CObjPipe read(pipe);
    const YDFC::Math::YDPolygon2D& path = read.GetPath();
    EXPECT_FALSE(path.HasCurveVertices());
    EXPECT_GT(path.GetVertexCount(), 3u);
    // The flattened curve is longer than its chord and shorter than its
    // control polygon.
    EXPECT_GT(path.GetLength(), 1000.0);
    EXPECT_LT(path.GetLength(), 1000 * std::sqrt(2.0));
    YDFC::YDObjects::YDParametricObj(pipe).SetParamLong("Sleeve Quantity", 2);
    read.LayOutSleeves(100, 50);
    ASSERT_EQ(read.GetSleeveSegments().size(), 2u);
    const auto& second = read.GetSleeveSegments()[1];
    YDFC::Math::YDPoint2D onPath;
    ASSERT_TRUE(path.PointAtDistance(250, onPath));
    EXPECT_NEAR(second.end.DistanceTo(onPath), 0, 1.0);
    EXPECT_GT(second.end.y, 100.0);
  });
}

}  // namespace

namespace {

// Drawing: each sleeve is two lines beside the pipe at "Sleeve Offset", in
// the sleeve class; its end points lie on the chosen side.
TEST_F(PipeSleevesHostTest, SleevesAreDrawnBesideThePipe) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}}, 1);
  ASSERT_TRUE(pipe);
  AsModule([&] {
    YDFC::YDObjects::YDParametricObj(pipe).SetParamLong("Sleeve Quantity", 2);
    YDFC::YDObjects::YDParametricObj(pipe).SetParamReal("Sleeve Offset", 5);
    host->Log().Clear();
    gSDK->ResetObject(pipe);
  });
  // The path is cut at the sleeves by the host's polyline split.
  auto splits = [&](const std::string& name) {
    size_t n = 0;
    for (const ydhost::CallRecord& r : host->Log().Records()) n += r.channel == "isdk" && r.name == name;
    return n;
  };
  EXPECT_EQ(splits("ISDK::SplitPolyline"), 1u);
  EXPECT_EQ(splits("ISDK::SplitObjectAtPoints"), 0u);
  const std::vector<YDFC::Math::YDPolygon2D> sides = SleeveSides(pipe);
  AsModule([&] {
    double scale = 1;
    JD_GetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), &scale);
    ASSERT_EQ(sides.size(), 4u);
    // Sleeve 1 from 0 to 25.4 s, sleeve 2 from 29.4 s to 54.8 s; +5 first.
    const double expected[4][3] = {{0, 25.4, 5}, {0, 25.4, -5}, {29.4, 54.8, 5}, {29.4, 54.8, -5}};
    for (size_t i = 0; i < 4; ++i) {
      ASSERT_EQ(sides[i].GetVertexCount(), 2u) << i;
      const auto& a = sides[i].GetVertexAt(0);
      const auto& b = sides[i].GetVertexAt(1);
      EXPECT_NEAR(a.x, expected[i][0] * scale, 1e-9) << i;
      EXPECT_NEAR(b.x, expected[i][1] * scale, 1e-9) << i;
      EXPECT_NEAR(a.y, expected[i][2], 1e-9) << i;
      EXPECT_NEAR(b.y, expected[i][2], 1e-9) << i;
    }
    const auto points = Irrigation::Extensions::CExtPipeObj_EventSink::DrawSleeves(
        pipe, CObjPipe(pipe).GetPath(), scale, [&] {
          CObjPipe p(pipe);
          p.LayOutSleeves(25.4 * scale, 4 * scale);
          return p;
        }());
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NEAR(points[0].y, 5, 1e-9);
    EXPECT_NEAR(points[3].x, 54.8 * scale, 1e-9);
  });
}

// A pipe shorter than one sleeve: its one sleeve spans the whole pipe, and
// is drawn there like any other (a split at the path's own ends leaves the
// whole path as the one piece).
TEST_F(PipeSleevesHostTest, ASleeveSpanningTheWholePipeIsDrawn) {
  const double scale = AsModule([&] {
    double s = 1;
    JD_GetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), &s);
    return s;
  });
  const double length = 10 * scale;
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {length, 0}}, 1);
  ASSERT_TRUE(pipe);
  AsModule([&] {
    YDFC::YDObjects::YDParametricObj(pipe).SetParamLong("Sleeve Quantity", 1);
    YDFC::YDObjects::YDParametricObj(pipe).SetParamReal("Sleeve Offset", 5);
    gSDK->ResetObject(pipe);
  });
  const std::vector<YDFC::Math::YDPolygon2D> sides = SleeveSides(pipe);
  ASSERT_EQ(sides.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_EQ(sides[i].GetVertexCount(), 2u) << i;
    EXPECT_NEAR(sides[i].GetVertexAt(0).x, 0, 1e-9) << i;
    EXPECT_NEAR(sides[i].GetVertexAt(1).x, length, 1e-9) << i;
    EXPECT_NEAR(std::fabs(sides[i].GetVertexAt(0).y), 5, 1e-9) << i;
  }
}

// A polyline split with no break inside the path answers the path as its
// one piece, a new object, and the path itself stays.
TEST_F(PipeSleevesHostTest, APolylineSplitWithNoBreakInsideAnswersTheWholePath) {
  AsModule([&] {
    KDObjectHandle path = gSDK->CreatePolyline();
    ASSERT_TRUE(path);
    YDFC::Math::YDPolygon2D line;
    line.SetClosed(false);
    line.AddVertex(YDFC::Math::YDPoint2D(0, 0));
    line.AddVertex(YDFC::Math::YDPoint2D(100, 0));
    YDFC::YDObjects::YDPolygon2DObj(path).SetPolygon(line);
    const WorldPt atTheEnd{100, 0};
    KDObjectHandle pieces[4] = {};
    int32_t count = 0;
    EXPECT_TRUE(gSDK->SplitPolyline(path, &atTheEnd, 1, pieces, 4, count));
    ASSERT_EQ(count, 1);
    ASSERT_TRUE(pieces[0]);
    EXPECT_NE(pieces[0], path);
    YDFC::Math::YDPolygon2D piece;
    YDFC::YDObjects::YDPolygon2DObj(pieces[0]).GetPolygon(piece);
    ASSERT_EQ(piece.GetVertexCount(), 2u);
    EXPECT_NEAR(piece.GetVertexAt(0).x, 0, 1e-9);
    EXPECT_NEAR(piece.GetVertexAt(1).x, 100, 1e-9);
    EXPECT_TRUE(YDFC::YDObjects::YDPolygon2DObj::IsPolygon2DObject(path));
  });
}

// The side that carries a sleeve's points continues the previous sleeve's.
TEST(PipeSleeves, SideChoice) {
  using Irrigation::Extensions::CExtPipeObj_EventSink;
  using YDFC::Math::YDPoint2D;
  using YDFC::Math::YDPolygon2D;
  const YDPolygon2D up(std::vector<YDPoint2D>{{0, 1}, {10, 1}}), down(std::vector<YDPoint2D>{{0, -1}, {10, -1}});
  bool positive = false;
  EXPECT_FALSE(CExtPipeObj_EventSink::ChooseSleeveSide(YDPolygon2D(), YDPolygon2D(), {}, positive));
  ASSERT_TRUE(CExtPipeObj_EventSink::ChooseSleeveSide(YDPolygon2D(), down, {}, positive));
  EXPECT_FALSE(positive);
  ASSERT_TRUE(CExtPipeObj_EventSink::ChooseSleeveSide(up, down, {}, positive));
  EXPECT_TRUE(positive);
  ASSERT_TRUE(CExtPipeObj_EventSink::ChooseSleeveSide(up, down, {{-5, -1}}, positive));
  EXPECT_FALSE(positive);
  ASSERT_TRUE(CExtPipeObj_EventSink::ChooseSleeveSide(up, down, {{-5, 1}}, positive));
  EXPECT_TRUE(positive);
  // Equally far: the negative side.
  ASSERT_TRUE(CExtPipeObj_EventSink::ChooseSleeveSide(up, down, {{-5, 0}}, positive));
  EXPECT_FALSE(positive);
}

}  // namespace
