// Tool state and worksheets through the host routines.
#include <gtest/gtest.h>

#include "ydhost/Document.h"
#include "UITestSupport.h"
#include "ydhost/Host.h"
#include "ydhost/UIToolState.h"
#include "ydhost/UIWorksheets.h"

using namespace ydhost;
namespace Info = YDFC::Routines::Info;

namespace {

using uitest::Call;

// Each test gets a new host and an empty violation list, since GoogleTest builds a fixture per
// test. Reported violations are collected as text, so a test can check that a proper call adds
// none and that a bad call adds exactly one.
class UIToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetStrict(true);
    host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  }
  Host host;
  std::vector<std::string> violations;
};

int gCalls = 0;
// The env argument is the pointer handed over at registration, here the address of a test's own
// int, which must outlive the registration. The block itself is not looked at.
void CountCall(CallBackBlock*, void* env) { ++*static_cast<int*>(env); }

TEST_F(UIToolsTest, ToolPointsAndCurrentPoint) {
  ToolState& tool = ToolState::Of(host);
  EXPECT_EQ(Call<Info::GetToolPointCount>(host), 0);
  WorldPt pt{-1, -1};
  // With no current point set the routine answers false and leaves the caller's point alone, hence
  // the -1 that is still there afterwards.
  EXPECT_FALSE(Call<Info::GetToolCurrentPoint>(host, &pt));
  EXPECT_EQ(pt.x, -1);
  tool.AddPoint(WorldPt3{1, 2, 3});
  tool.AddPoint(WorldPt3{4, 5, 6});
  tool.SetCurrentPoint(WorldPt3{7, 8, 9});
  EXPECT_EQ(Call<Info::GetToolPointCount>(host), 2);
  // Indexes count from 0, so index 1 is the second point (4, 5, 6); the 2D form drops its z.
  ASSERT_TRUE(Call<Info::GetToolPoint>(host, 1, &pt));
  EXPECT_EQ(pt.x, 4);  // the host's 2D point keeps y first
  EXPECT_EQ(pt.y, 5);
  WorldPt3 p3;
  ASSERT_TRUE(Call<Info::GetToolPoint3D>(host, 0, &p3, true));
  EXPECT_EQ(p3.z, 3);
  // Two points make 0 and 1 the valid indexes. Both 2 and -1 answer false without a violation, as
  // the empty list at the end confirms.
  EXPECT_FALSE(Call<Info::GetToolPoint>(host, 2, &pt));
  EXPECT_FALSE(Call<Info::GetToolPoint>(host, -1, &pt));
  ASSERT_TRUE(Call<Info::GetToolCurrentPoint3D>(host, &p3, true));
  EXPECT_EQ(p3.x, 7);
  EXPECT_TRUE(Call<Info::ClearToolPoints>(host));
  EXPECT_EQ(Call<Info::GetToolPointCount>(host), 0);
  // The status table is keyed by routine number: 648 answers the 3 stored here, while 644, never
  // stored, answers 0.
  tool.status[648] = 3;
  EXPECT_EQ(Call<Info::Routine648>(host), 3);
  EXPECT_EQ(Call<Info::Routine644>(host), 0);
  EXPECT_TRUE(violations.empty());
}

TEST_F(UIToolsTest, FeedbackIsRecordedInOrder) {
  KDObjectHandle obj = Document::HandleOf(host.Doc().NewObject(kLineNode).id);
  // The braces fill y first, so WorldPt{1, 0} is x 0, y 1, which is what the recorded point must
  // show.
  Call<Info::DrawLine>(host, WorldPt{1, 0}, WorldPt{2, 3});
  Call<Info::DrawLine3D>(host, WorldPt3{0, 0, 0}, WorldPt3{1, 1, 1}, true);
  Call<Info::DrawObject>(host, obj, true);
  Call<Info::Routine44>(host, WorldRect{4, 1, 0, 5});
  Call<Info::Routine652>(host);
  // A reference, not a copy: the last size check has to see whether the refused draw added an
  // entry.
  auto& f = ToolState::Of(host).feedback;
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[0].op, "line");
  EXPECT_EQ(f[0].points[0].x, 0);
  EXPECT_EQ(f[0].points[0].y, 1);
  EXPECT_EQ(f[1].op, "line3d");
  EXPECT_EQ(f[2].object, obj);
  EXPECT_TRUE(f[2].flag);
  EXPECT_EQ(f[3].values, (std::vector<double>{4, 1, 0, 5}));
  EXPECT_EQ(f[4].op, "op652");
  EXPECT_TRUE(violations.empty());
  // The address of the list is no object of the document. The draw is reported once and leaves no
  // record.
  Call<Info::DrawObject>(host, reinterpret_cast<KDObjectHandle>(&f), false);
  EXPECT_EQ(violations.size(), 1u);
  EXPECT_EQ(f.size(), 5u);
}

TEST_F(UIToolsTest, DrawCallbacksHotSpotsAndProperties) {
  ToolState& tool = ToolState::Of(host);
  int calls = 0;
  // Routine 865 registers a tool's own drawing, run with every feedback
  // draw until routine 866 releases its handle.
  void* handle = Call<Info::Routine865>(host, &CountCall, static_cast<void*>(&calls));
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(tool.DrawCallbackCount(), 1u);
  tool.RunDrawCallbacks();
  tool.RunDrawCallbacks();
  EXPECT_EQ(calls, 2);
  Call<Info::Routine866>(host, handle);
  EXPECT_EQ(tool.DrawCallbackCount(), 0u);
  tool.RunDrawCallbacks();
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(violations.empty());
  // The handle was released above, so a second release is a violation and not a silent no-op.
  Call<Info::Routine866>(host, handle);
  EXPECT_EQ(violations.size(), 1u);

  int64_t spot = tool.AddHotSpot();
  Call<Info::DeleteHotSpot>(host, spot);
  // Deleting hot spot 0 is accepted quietly; deleting the same real spot twice is what adds the
  // second violation.
  Call<Info::DeleteHotSpot>(host, int64_t(0));
  EXPECT_EQ(violations.size(), 1u);
  Call<Info::DeleteHotSpot>(host, spot);
  EXPECT_EQ(violations.size(), 2u);

  // The first two arguments together form the key. The boolean true is stored as the number 1 and
  // the char as its numeric value 3.
  EXPECT_TRUE(Call<Info::SetToolProperty>(host, 7, 4, true));
  EXPECT_TRUE(Call<Info::SetToolPropertyChar>(host, 7, 5, char(3)));
  EXPECT_EQ((tool.properties[{7, 4}]), 1);
  EXPECT_EQ((tool.properties[{7, 5}]), 3);
  (void)gCalls;
}

TEST_F(UIToolsTest, WorksheetCellsWrittenAndRead) {
  Worksheets& sheets = Worksheets::Of(host);
  KDObjectHandle ws = sheets.Create("ClassNameStds", 3, 4);
  EXPECT_EQ(sheets.FindByName("ClassNameStds"), ws);
  EXPECT_EQ(host.Doc().Get(ws)->type, kWorksheetNode);
  EXPECT_EQ(sheets.Create("ClassNameStds", 1, 1), nullptr);  // names are unique
  EXPECT_TRUE(sheets.Enter(ws, 1, 1, u"Wall"));
  EXPECT_TRUE(sheets.Enter(ws, 1, 2, u"12.5"));
  // B1 is row 1, column 2, which holds 12.5, so the formula is worth 25. Enter does not compute
  // it; the test stores that value further down.
  EXPECT_TRUE(sheets.Enter(ws, 1, 3, u"=B1*2"));
  EXPECT_TRUE(sheets.Enter(ws, 2, 2, u"12 mm"));
  // Rows and columns count from 1. In a sheet of 3 rows and 4 columns, row 4, column 5 and row 0
  // are all refused.
  EXPECT_FALSE(sheets.Enter(ws, 4, 1, u"outside"));
  EXPECT_FALSE(sheets.Enter(ws, 1, 5, u"outside"));
  EXPECT_FALSE(sheets.Enter(ws, 0, 1, u"outside"));

  int16_t rows = 0, columns = 0;
  Call<Info::GetWorksheetSize>(host, ws, &rows, &columns);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 4);
  struct Case {
    int16_t row, column;
    double number;
    bool isText;
  };
  const Case cases[] = {
      {1, 1, 0, true},      // a text
      {1, 2, 12.5, false},  // a number
      {1, 3, 0, false},     // a formula not yet computed
      {2, 2, 0, true},      // a text that starts with digits
      {3, 4, 0, true},      // an empty cell
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    // Starting from -1 shows that the routine really writes the 0 expected for texts, empty cells
    // and uncomputed formulas.
    double value = -1;
    Call<Info::GetWorksheetCellValue>(host, ws, WorksheetCell{c.row, c.column}, static_cast<void*>(&value));
    EXPECT_EQ(value, c.number);
    EXPECT_EQ(Call<Info::Routine721>(host, ws, WorksheetCell{c.row, c.column}), c.isText);
  }
  // The caller computes the formula and stores its value; the formula stays.
  EXPECT_TRUE(sheets.StoreValue(ws, 1, 3, 25));
  double value = 0;
  Call<Info::GetWorksheetCellValue>(host, ws, WorksheetCell{1, 3}, static_cast<void*>(&value));
  EXPECT_EQ(value, 25);
  EXPECT_EQ(sheets.Cell(ws, 1, 3)->text, u"25");
  EXPECT_EQ(sheets.Cell(ws, 1, 3)->formula, u"=B1*2");
  // Outside the worksheet the caller's value stays.
  value = -7;
  Call<Info::GetWorksheetCellValue>(host, ws, WorksheetCell{9, 9}, static_cast<void*>(&value));
  EXPECT_EQ(value, -7);
  EXPECT_TRUE(violations.empty());

  // A deleted worksheet, or another object, is not a worksheet.
  KDObjectHandle line = Document::HandleOf(host.Doc().NewObject(kLineNode).id);
  Call<Info::GetWorksheetSize>(host, line, &rows, &columns);
  host.Doc().Delete(Document::IdOf(ws));
  // Reset so that a size written for the deleted worksheet would show; the value must still be -1.
  rows = -1;
  Call<Info::GetWorksheetSize>(host, ws, &rows, &columns);
  EXPECT_EQ(rows, -1);
  EXPECT_EQ(violations.size(), 2u);
}

}  // namespace
