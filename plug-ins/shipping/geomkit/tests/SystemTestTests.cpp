// The polygon segment system test: registered under its class, run by the
// host's runner, and its slot rules.
#include "GeomkitTestHost.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ModuleLink.h"
#include "mathutils/SystemTestYDFC.h"
#include "ydhost/Document.h"
#include "ydhost/SystemTests.h"

namespace {

class SystemTest : public GeomkitHostTest {};

struct Collect : Yardlow::Debug::ISystemTestEnvironment {
  std::vector<std::string> failures;
  void ReportFailure(const TXString& m, const TXString& file, int32_t) override {
    failures.push_back(ydhost::ToUtf8(std::u16string(m.GetData(), m.GetLength())) + " @ " +
                       ydhost::ToUtf8(std::u16string(file.GetData(), file.GetLength())));
  }
  void ReportMessage(const TXString&, const TXString&, int32_t) override {}
  int32_t GetMode() override { return 0; }
  void GetParameterText(int32_t, TXString&) override {}
  void Wait(int32_t) override {}
  bool GetTestFilesFolder(Yardlow::Filing::IFolderIdentifier*&) override { return false; }
};

TEST_F(SystemTest, HostRunnerRunsTheFourCasesWithoutFailures) {
  const auto names = ydhost::SystemTestNames(*host);
  ASSERT_NE(std::find(names.begin(), names.end(), u"SDK YDFC General Test"), names.end());
  ydhost::SystemTestRun run;
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    run = ydhost::RunSystemTest(*host, u"SDK YDFC General Test", {});
  }
  ASSERT_TRUE(run.found);
  EXPECT_EQ(run.result, 0);
  for (const auto& line : ydhost::SystemTestLines(run)) ADD_FAILURE() << line;
}

TEST_F(SystemTest, EachCaseRunsAloneInTheActiveDocumentAndDrawsItsSegments) {
  MathUtils::CSystemTestYDFC test;
  uint64_t count = 0;
  ASSERT_EQ(test.GetFunctionCount(count), 0);
  ASSERT_EQ(count, 4u);
  const char* names[] = {"YDPolygon::GetSegment - Circle Polyline", "YDPolygon::GetSegment - Round Rectangle",
                         "YDPolygon::GetSegment - Irregular Open", "YDPolygon::GetSegment - Irregular Close"};
  // The polygon and its segment objects of each case.
  const size_t objects[] = {1 + 4, 1 + 8, 1 + 12, 1 + 9};
  for (uint64_t i = 0; i < 4; ++i) {
    TXString name;
    ASSERT_EQ(test.GetFunctionName(i, name), 0);
    EXPECT_EQ(ydhost::ToUtf8(std::u16string(name.GetData(), name.GetLength())), names[i]);
    const size_t before = LayerObjects().size();
    Collect env;
    EXPECT_EQ(test.RunFunction(i, &env), 0);
    EXPECT_TRUE(env.failures.empty()) << names[i] << ": " << env.failures.front();
    EXPECT_EQ(LayerObjects().size() - before, objects[i]) << names[i];
  }
  TXString name, contact;
  int32_t type = -1;
  EXPECT_EQ(test.GetName(name, type), 0);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(ydhost::ToUtf8(std::u16string(name.GetData(), name.GetLength())), "SDK YDFC General Test");
  EXPECT_EQ(test.GetEMail(contact), 0);
  EXPECT_FALSE(contact.IsEmpty());
}

TEST_F(SystemTest, IndexPastTheListRunsNothing) {
  MathUtils::CSystemTestYDFC test;
  TXString name;
  Collect env;
  const size_t before = LayerObjects().size();
  for (uint64_t index : {4u, 5u, 100u}) {
    EXPECT_EQ(test.GetFunctionName(index, name), 1) << index;
    EXPECT_EQ(test.RunFunction(index, &env), 1) << index;
  }
  EXPECT_EQ(LayerObjects().size(), before);
}

// The cases' checks fail on a segment that is off in any one value: an arc
// about (10, 20) of radius 5 from 30 degrees through 60, and a line from
// (1, 2) to (3, 4).
TEST_F(SystemTest, TheChecksRefuseASegmentOffInAnyOneValue) {
  KDObjectHandle arc = JD_CreateArc(gHostCallBack, WorldRect{20 + 5, 10 - 5, 20 - 5, 10 + 5}, 30, 60);
  ASSERT_NE(arc, nullptr);
  const struct {
    const char* what;
    MathUtils::ArcCheck e;
    bool ok;
  } arcs[] = {{"as made", {10, 20, 30, 60, 5}, true},        {"start a turn later", {10, 20, 390, 60, 5}, false},
              {"centre x", {10.001, 20, 30, 60, 5}, false}, {"centre y", {10, 20.001, 30, 60, 5}, false},
              {"start", {10, 20, 30.001, 60, 5}, false},    {"sweep", {10, 20, 30, 60.001, 5}, false},
              {"radius", {10, 20, 30, 60, 5.001}, false}};
  for (const auto& c : arcs) {
    bool ok = !c.ok;
    MathUtils::CheckArc(YDFC::YDObjects::YDArcObj(arc), c.e, ok);
    EXPECT_EQ(ok, c.ok) << c.what;
  }
  KDObjectHandle line = JD_CreateLine(gHostCallBack, WorldPt{2, 1}, WorldPt{4, 3});
  ASSERT_NE(line, nullptr);
  const struct {
    const char* what;
    MathUtils::LineCheck e;
    bool ok;
  } lines[] = {{"as made", {1, 2, 3, 4}, true}, {"x0", {1.001, 2, 3, 4}, false}, {"y0", {1, 2.001, 3, 4}, false},
               {"x1", {1, 2, 3.001, 4}, false}, {"y1", {1, 2, 3, 4.001}, false}};
  for (const auto& c : lines) {
    bool ok = !c.ok;
    MathUtils::CheckLine(YDFC::YDObjects::YDLine2DObj(line), c.e, ok);
    EXPECT_EQ(ok, c.ok) << c.what;
  }
}

TEST_F(SystemTest, SegmentsOfAnOpenPolylineStartAndEndWithItsEndVertices) {
  // The open polyline of the third case: a straight head from the first
  // vertex and a straight tail to the last, arcs between.
  KDObjectHandle h = MakePolygon({{20, 20, 3, 12.7}, {32, 13, 3, 12.7}, {43, 20, 3, 12.7}, {35, 30, 3, 12.7}}, false);
  YDFC::Math::YDPolygon2D poly;
  YDFC::YDObjects::YDPolygon2DObj(h).GetPolygon(poly);
  std::vector<YDFC::YDObjects::YDObject> out;
  MathUtils::CreateSegmentObjects(poly, out);
  ASSERT_GE(out.size(), 3u);
  WorldPt a{1e100, 1e100}, b{1e100, 1e100};
  JD_GetEndPoints(gHostCallBack, out.front().GetHandle(), &a, &b);
  EXPECT_DOUBLE_EQ(a.x, 20);
  EXPECT_DOUBLE_EQ(a.y, 20);
  JD_GetEndPoints(gHostCallBack, out.back().GetHandle(), &a, &b);
  EXPECT_DOUBLE_EQ(b.x, 35);
  EXPECT_DOUBLE_EQ(b.y, 30);
}

}  // namespace
