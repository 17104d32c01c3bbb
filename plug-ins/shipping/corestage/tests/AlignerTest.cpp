// The leader-line alignment and distributions on point lists, against points
// worked out by hand; the alignment lines run steeply, not along +x.
#include <gtest/gtest.h>

#include "CorestageTest.h"
#include "alignleaderlines/LeaderLinesAligner.h"

namespace corestagetest {
namespace {

using AlignLeaderLines::CLeaderLinesAligner;
using AlignLeaderLines::LabelList;
using AlignLeaderLines::PointList;
using AlignLeaderLines::SLabelPoint;
using AlignLeaderLines::YDLine2D;
using AlignLeaderLines::YDPoint2D;

// One row is one call: index i in starts, shoulders and labels is the same leader, so the three
// lists need equal lengths, with kNone holding the place of a missing label.
struct Layout {
  const char* what;
  // moveShoulder also steers labels: in the equal-spacing rows without a line, labels follow their
  // shoulders when it is false and stay when it is true. The parallel row without a line has it
  // true, and there the label follows.
  bool alignShoulder, alignLabel, moveShoulder;
  // 0 leaves the heights alone, 1 makes the leaders parallel to the top one, 2 repeats the
  // vertical gap between the top two down the list.
  int32_t distribute;
  // When false, Distribute runs instead of Align and line is only a filler.
  bool withLine;
  YDLine2D line;
  PointList starts, shoulders;
  LabelList labels;
  PointList expectShoulders;
  LabelList expectLabels;
};

SLabelPoint L(double x, double y) { return SLabelPoint{YDPoint2D(x, y), true}; }
const SLabelPoint kNone{};

class AlignerTest : public CorestageTest {};

TEST_F(AlignerTest, LayoutsLandWhereWorkedOut) {
  // x = y / 2, and x = 10 + y / 2.
  const YDLine2D steep(0, 0, 10, 20), shifted(10, 0, 20, 20);
  // Aligning keeps a point's y and solves the line for x: on steep, (30, 10) goes to (5, 10).
  // Equal spacing takes its gap from the top two, 10 - 8 = 2, so the rest land at 6 and 4. The
  // parallel row with a line uses the top leader's direction after its shoulder has moved: (30, 0)
  // to (15, 10) gives (-15, 10), and from (40, -4) that meets x = 10 + y / 2 at (16, 12). In the
  // "shoulders stay" row the second shoulder coincides with its label, so it still goes along to
  // (4, 8).
  const Layout layouts[] = {
      {"both onto the line; labels keep the top label's offset", true, true, true, 0, true, steep,
       {{20, 0}, {25, 5}, {15, 2}}, {{30, 10}, {35, 4}, {22, 7}}, {L(40, 10), L(45, 5), kNone},
       {{5, 10}, {2, 4}, {3.5, 7}}, {L(15, 10), L(12, 4), kNone}},
      {"shoulders onto the line, labels keep their own offsets", true, false, true, 0, true, steep,
       {{0, 0}, {0, 0}}, {{30, 10}, {35, 4}}, {L(40, 12), L(38, 3)},
       {{5, 10}, {2, 4}}, {L(15, 12), L(5, 3)}},
      {"equal spacing along the line", true, true, true, 2, true, steep,
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{10, 10}, {20, 8}, {30, 5}, {40, 1}},
       {L(12, 11), L(22, 9), L(32, 6), L(42, 2)},
       {{5, 10}, {4, 8}, {3, 6}, {2, 4}}, {L(7, 11), L(6, 9), L(5, 7), L(4, 5)}},
      {"parallel leaders meet the line along the top leader's direction", true, false, true, 1, true, shifted,
       {{30, 0}, {40, -4}}, {{40, 10}, {50, 6}}, {kNone, kNone},
       {{15, 10}, {16, 12}}, {kNone, kNone}},
      {"labels onto the line, shoulders travel with them", false, true, true, 0, true, steep,
       {{0, 0}}, {{30, 10}}, {L(40, 10)},
       {{-5, 10}}, {L(5, 10)}},
      {"labels onto the line, shoulders stay", false, true, false, 0, true, steep,
       {{0, 0}, {0, 0}}, {{30, 10}, {44, 8}}, {L(40, 10), L(44, 8)},
       {{30, 10}, {4, 8}}, {L(5, 10), L(4, 8)}},
      {"equal spacing without a line, labels follow", false, false, false, 2, false, steep,
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{1, 10}, {2, 8}, {3, 5}, {4, 1}},
       {L(6, 10), L(7, 8), L(8, 5), L(9, 1)},
       {{1, 10}, {2, 8}, {3, 6}, {4, 4}}, {L(6, 10), L(7, 8), L(8, 6), L(9, 4)}},
      {"equal spacing without a line, labels stay", false, false, true, 2, false, steep,
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{1, 10}, {2, 8}, {3, 5}, {4, 1}},
       {L(6, 10), L(7, 8), L(8, 5), L(9, 1)},
       {{1, 10}, {2, 8}, {3, 6}, {4, 4}}, {L(6, 10), L(7, 8), L(8, 5), L(9, 1)}},
      {"equal spacing needs three leaders", false, false, false, 2, false, steep,
       {{0, 0}, {0, 0}}, {{1, 10}, {2, 3}}, {kNone, kNone},
       {{1, 10}, {2, 3}}, {kNone, kNone}},
      {"parallel leaders without a line slide vertically", false, false, true, 1, false, steep,
       {{0, 0}, {10, 0}}, {{10, 10}, {30, 3}}, {kNone, L(35, 3)},
       {{10, 10}, {30, 20}}, {kNone, L(35, 20)}},
      {"parallel leaders need a top leader of some length", false, false, true, 1, false, steep,
       {{10, 10}, {10, 0}}, {{10, 10}, {30, 3}}, {kNone, kNone},
       {{10, 10}, {30, 3}}, {kNone, kNone}},
  };
  for (const Layout& c : layouts) {
    SCOPED_TRACE(c.what);
    CLeaderLinesAligner aligner;
    aligner.alignShoulder = c.alignShoulder;
    aligner.alignLabel = c.alignLabel;
    aligner.moveShoulder = c.moveShoulder;
    aligner.vertDistribute = c.distribute;
    // Both calls change the lists in place, so they work on copies of the const row.
    PointList shoulders = c.shoulders;
    LabelList labels = c.labels;
    if (c.withLine) {
      YDPoint2D offset;
      // The top label's offset has to be measured before Align moves the shoulders and labels it
      // comes from.
      CLeaderLinesAligner::FindLabelOffset(shoulders, labels, offset);
      // Align does the distribution as well; rows with a line never call Distribute.
      ASSERT_TRUE(aligner.Align(c.line, c.starts, shoulders, labels, offset));
    } else {
      aligner.Distribute(c.starts, shoulders, labels);
    }
    // Fatal on a mismatch, because the loop below indexes the expected list by the actual size.
    ASSERT_EQ(shoulders.size(), c.expectShoulders.size());
    for (size_t i = 0; i < shoulders.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(shoulders[i].x, c.expectShoulders[i].x, 1e-9);
      EXPECT_NEAR(shoulders[i].y, c.expectShoulders[i].y, 1e-9);
      ASSERT_EQ(labels[i].present, c.expectLabels[i].present);
      // A missing label has no position worth comparing.
      if (!labels[i].present) continue;
      EXPECT_NEAR(labels[i].point.x, c.expectLabels[i].point.x, 1e-9);
      EXPECT_NEAR(labels[i].point.y, c.expectLabels[i].point.y, 1e-9);
    }
  }
}

// With y fixed, a horizontal line offers no single x to move to, so Align has to refuse before it
// changes a point: false, both lists as they were, and exactly one alert.
TEST_F(AlignerTest, HorizontalLineMovesNothingAndSaysSo) {
  CLeaderLinesAligner aligner;
  PointList starts{{0, 0}}, shoulders{{3, 4}};
  LabelList labels{L(5, 4)};
  EXPECT_FALSE(aligner.Align(YDLine2D(0, 7, 50, 7), starts, shoulders, labels, YDPoint2D(2, 0)));
  EXPECT_EQ(shoulders[0], YDPoint2D(3, 4));
  EXPECT_EQ(labels[0].point, YDPoint2D(5, 4));
  ASSERT_EQ(UI().Alerts().size(), 1u);
  EXPECT_EQ(ydhost::ToUtf8(UI().Alerts()[0].texts[0]), "The alignment line must not be horizontal.");
}

// The highest two by y (ties keep the earlier), and the rest by their
// distance from the second, ties in list order.
TEST_F(AlignerTest, TopTwoAndOrderByDistance) {
  struct Case {
    PointList points;
    // Indices into points, -1 where the list is too short to have one.
    int64_t top, second;
    std::vector<int64_t> order;
  };
  // In the fifth row 10 + 1e-9 does not displace the earlier 10, so so small a difference counts
  // as a tie. In the last, the second is at 7; indices 2 and 4 are both 2 away and keep list
  // order, ahead of index 0 at 4.
  const Case cases[] = {
      {{}, -1, -1, {}},
      {{{0, 5}}, 0, -1, {}},
      {{{0, 5}, {0, 5}}, 0, 1, {}},
      {{{0, 1}, {0, 9}, {0, 9}, {0, 4}}, 1, 2, {3, 0}},
      {{{0, 2}, {0, 10}, {0, 8}, {0, 6}, {0, 10 + 1e-9}}, 1, 4, {2, 3, 0}},
      {{{0, 3}, {0, 7}, {0, 5}, {0, 9}, {0, 5}}, 3, 1, {2, 4, 0}},
  };
  for (const Case& c : cases) {
    // Starting at 0 rather than -1 shows that FindTopTwo itself writes -1 for an empty list.
    int64_t top = 0, second = 0;
    CLeaderLinesAligner::FindTopTwo(c.points, top, second);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(second, c.second);
    // The top two are left out of the order, and an index of -1 must be accepted, giving an empty
    // order for lists of none or one.
    EXPECT_EQ(CLeaderLinesAligner::OrderByDistance(top, second, c.points), c.order);
  }
}

}  // namespace
}  // namespace corestagetest
