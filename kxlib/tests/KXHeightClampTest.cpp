// The height clamp of 3D polylines on the rule's own examples, in both
// storage forms, with the insertion refusals, the open limits and the
// iteration bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx/kxdebug.h"
#include "kx/kxwp3clip.h"

namespace {

WorldPt3 Q(double x, double y, double z) { return WorldPt3{x, y, z}; }
std::vector<double> Heights(const wp3_array& pts) {
  std::vector<double> z;
  for (const WorldPt3& p : pts) z.push_back(p.z);
  return z;
}

void Collect(const TXString& text, void* context) {
  static_cast<std::vector<std::string>*>(context)->push_back(text.GetStdString());
}

TEST(KXHeightClamp, PointAtHeight) {
  WorldPt3 p = wp3_point_at_z(Q(0, 0, 0), Q(10, 0, 10), 2);
  EXPECT_DOUBLE_EQ(p.x, 2);
  EXPECT_EQ(p.z, 2);
  p = wp3_point_at_z(Q(10, 0, 10), Q(0, 0, 0), 8);
  EXPECT_DOUBLE_EQ(p.x, 8);
  // The ends themselves keep their own height.
  p = wp3_point_at_z(Q(0, 0, 1e-12), Q(10, 0, 10), 0);
  EXPECT_EQ(p.z, 1e-12);
  p = wp3_point_at_z(Q(0, 0, 5), Q(4, 2, 5), 5);
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 1);
  EXPECT_EQ(wp3_point_at_z(Q(0, 0, 5), Q(4, 2, 5), 6).x, -9876);
  EXPECT_EQ(wp3_point_at_z(Q(0, 0, 0), Q(4, 2, 5), 6).z, -9876);
}

TEST(KXHeightClamp, RuleExamples) {
  struct Case {
    const char* name;
    wp3_array in;
    double zMin, zMax;
    std::vector<double> heights;
    std::vector<double> xs;
  } cases[] = {
      {"inside", {Q(0, 0, 3), Q(1, 0, 5), Q(2, 0, 7)}, 2, 8, {3, 5, 7}, {0, 1, 2}},
      {"all above", {Q(0, 0, 9), Q(1, 0, 12), Q(2, 0, 10)}, 2, 8, {8, 8, 8}, {0, 1, 2}},
      {"all below", {Q(0, 0, 1), Q(1, 0, -3), Q(2, 0, 0)}, 2, 8, {2, 2, 2}, {0, 1, 2}},
      {"one segment", {Q(0, 0, 0), Q(10, 0, 10)}, 2, 8, {2, 2, 8, 8}, {0, 2, 8, 10}},
      // The peak is lowered where the rising segment crosses; the falling
      // segment then no longer crosses strictly.
      {"peak", {Q(0, 0, 4), Q(5, 0, 10), Q(10, 0, 4)}, 0, 8, {4, 8, 8, 4}, {0, 10.0 / 3, 5, 10}},
      // Only z_min: the run below between two points on it stays.
      {"dip, min only", {Q(0, 0, 5), Q(1, 0, 2), Q(2, 0, 0), Q(3, 0, 2), Q(4, 0, 5)}, 2, -9876,
       {5, 2, 0, 2, 5}, {0, 1, 2, 3, 4}},
      {"dip, both", {Q(0, 0, 5), Q(1, 0, 2), Q(2, 0, 0), Q(3, 0, 2), Q(4, 0, 5)}, 2, 9, {5, 2, 2, 2, 5},
       {0, 1, 2, 3, 4}},
      {"open", {Q(0, 0, -50), Q(1, 0, 50)}, -9876, -9876, {-50, 50}, {0, 1}},
  };
  for (const Case& c : cases) {
    wp3_array pts = c.in;
    wp3_array_clippen_an_z(pts, c.zMin, c.zMax);
    EXPECT_EQ(Heights(pts), c.heights) << c.name;
    ASSERT_EQ(pts.size(), c.xs.size()) << c.name;
    for (size_t i = 0; i < pts.size(); ++i) EXPECT_NEAR(pts[i].x, c.xs[i], 1e-12) << c.name;

    // The buffer form gives the same with room to spare.
    std::vector<WorldPt3> buf(c.in);
    buf.resize(16);
    int32_t count = int32_t(c.in.size());
    wp3_array_clippen_an_z(buf.data(), count, 16, c.zMin, c.zMax);
    ASSERT_EQ(size_t(count), c.heights.size()) << c.name;
    for (int32_t i = 0; i < count; ++i) EXPECT_EQ(buf[size_t(i)].z, c.heights[size_t(i)]) << c.name;
  }
}

TEST(KXHeightClamp, PairsDoNotChain) {
  // A, B, C at z_max with points below between A and B and above between B
  // and C: C opens a new pair, so the run above stays.
  wp3_array pts = {Q(0, 0, 8), Q(1, 0, 6), Q(2, 0, 8), Q(3, 0, 9), Q(4, 0, 8)};
  bool changed = false;
  wp3_array_flatten_between(pts, 0, 8, changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(pts[3].z, 9);
  wp3_array pts2 = {Q(0, 0, 8), Q(1, 0, 9), Q(2, 0, 8)};
  wp3_array_flatten_between(pts2, 0, 8, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(pts2[1].z, 8);
}

TEST(KXHeightClamp, InsertionRefusals) {
  wp3_array pts = {Q(0, 0, 0), Q(1, 0, 0)};
  wp3_array_insert_after(pts, 0, Q(1, 0, 5e-11));
  EXPECT_EQ(pts.size(), 2u);
  wp3_array_insert_after(pts, 0, Q(0.5, 0, 0));
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[1].x, 0.5);
  wp3_array_insert_after(pts, -1, Q(-1, 0, 0));
  EXPECT_EQ(pts[0].x, -1);
  WorldPt3 buf[4] = {Q(0, 0, 0), Q(1, 0, 0), Q(2, 0, 0)};
  int32_t count = 3;
  wp3_array_insert_after(buf, count, 3, 0, Q(0.5, 0, 0));
  EXPECT_EQ(count, 3);
  // The buffer form refuses a repeat of either neighbour too.
  wp3_array_insert_after(buf, count, 4, 0, Q(1, 0, 5e-11));
  wp3_array_insert_after(buf, count, 4, 1, Q(1, 0, 0));
  EXPECT_EQ(count, 3);
  wp3_array_insert_after(buf, count, 4, -1, Q(-1, 0, 0));
  ASSERT_EQ(count, 4);
  EXPECT_EQ(buf[0].x, -1);
  EXPECT_EQ(buf[3].x, 2);

  // A full buffer ends the clamp after the iteration; the vertex whose
  // crossing was refused is on the limit already.
  WorldPt3 tight[2] = {Q(0, 0, 0), Q(10, 0, 10)};
  count = 2;
  wp3_array_clippen_an_z(tight, count, 2, 2, 8);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(tight[0].z, 2);
  EXPECT_EQ(tight[1].z, 10);
}

TEST(KXHeightClamp, CoincidingCrossingIsNotInsertedButTheEndMoves) {
  // A segment vertical in plan: its crossing is where its lower end is
  // raised to, so it is refused and only the end moves.
  wp3_array pts = {Q(3, 4, 0), Q(3, 4, 10)};
  wp3_array_clippen_an_z(pts, 2, -9876);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[0].z, 2);
  EXPECT_EQ(pts[1].z, 10);
}

TEST(KXHeightClamp, IterationBoundTraces) {
  std::vector<std::string> lines;
  kx_set_debug_sink(&Collect, &lines);
  // Within 1e-10 of the start by its fraction, the crossing is a copy of
  // the start at its old height: inserted after the raised start, it makes
  // a new crossing every time, until the bound ends the run.
  wp3_array pts = {Q(0, 0, 0), Q(1, 0, 1e6)};
  wp3_array_clippen_an_z(pts, 1e-5, -9876);
  EXPECT_EQ(pts.size(), 5002u);
  kx_set_debug_sink(nullptr, nullptr);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "wp3_array_clippen_an_z: Endlosschleife...\n");
  lines.clear();
  wp3_array small = {Q(0, 0, -10), Q(1, 0, 10), Q(2, 0, -10)};
  kx_set_debug_sink(&Collect, &lines);
  wp3_array_clippen_an_z(small, -5, 5);
  kx_set_debug_sink(nullptr, nullptr);
  EXPECT_TRUE(lines.empty());
  for (const WorldPt3& p : small) {
    EXPECT_GE(p.z, -5);
    EXPECT_LE(p.z, 5);
  }
}

}  // namespace
