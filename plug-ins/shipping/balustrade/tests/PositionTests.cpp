// Post and wall-attachment positions: the worked examples of the spacing
// and count modes, the per-segment sharing, the corner rule, the stored
// lists with their versions and damaged forms, and the clean-up.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "HostRoutines.h"
#include "RailingTestHost.h"
#include "kx/kxvaluetable.h"

namespace {

gz_path Path(std::vector<std::pair<double, double>> pts, bool closed = false) {
  gz_path p;
  for (auto [x, y] : pts) {
    p.pts.push_back(P(x, y));
    p.kinds.push_back(0);
  }
  p.closed = closed;
  return p;
}

// The rotations walk path objects: a host holds them.
class RotationTest : public RailingTest {};

// The rotations over a scratch path object of the path, closed as it is.
template <class List>
void Rotate(void (*rotate)(KDObjectHandle, bool, List&), const gz_path& path, List& list) {
  KDObjectHandle scratch = path.scratch();
  ASSERT_NE(scratch, nullptr);
  rotate(scratch, path.closed, list);
  gSDK->DeleteObject(scratch, false);
}

std::vector<double> Xs(const tag_positionen_class& l) {
  std::vector<double> xs;
  for (int i = 0; i < l.count(); ++i) xs.push_back(const_cast<tag_positionen_class&>(l).at(i)->m_position_pkt.x);
  return xs;
}

TEST(PositionCalculation, WorkedExamples) {
  gelaender_zaun byCount;
  byCount.m_pop_abst_pfosten = 3;
  gelaender_zaun byCountNoEnds = byCount;
  byCountNoEnds.flags &= ~(GZ_POST_AT_START | GZ_POST_AT_END);
  byCountNoEnds.m_et_abst_pfosten_anzahl = 5;
  gelaender_zaun fixed;
  fixed.m_pop_abst_pfosten = 2;
  fixed.m_et_abst_pfosten_fix = 1.5;
  gelaender_zaun pairs;
  pairs.flags |= GZ_POST_PAIRS_AT_CORNERS;
  const struct {
    const char* name;
    gelaender_zaun settings;
    gz_path path;
    std::vector<double> xs;  // along a path on the x axis
    double along;            // distance along the path from start of the last entry
  } cases[] = {
      // 5 m with the defaults: usable 4960 mm, n = 5, six posts 992 apart.
      {"defaults", gelaender_zaun(), Path({{0, 0}, {5000, 0}}), {20, 1012, 2004, 2996, 3988, 4980}, 0},
      // Ten by count: two fixed, eight shared, 551.1 mm apart.
      {"count", byCount,
       Path({{0, 0}, {5000, 0}}),
       {20, 571.111, 1122.222, 1673.333, 2224.444, 2775.556, 3326.667, 3877.778, 4428.889, 4980},
       0},
      // Fixed 1.5 m from the start post, and the end post.
      {"fixed", fixed, Path({{0, 0}, {5000, 0}}), {20, 1520, 3020, 4520, 4980}, 0},
      // Posts beside corners on a path without one: the end post still at
      // the end, as without the option.
      {"pairs, no corner", pairs, Path({{0, 0}, {5000, 0}}), {20, 1012, 2004, 2996, 3988, 4980}, 0},
  };
  for (const auto& c : cases) {
    tag_positionen_class l;
    kxerror e;
    gz_compute_posts(c.settings, c.path, l, e);
    ASSERT_TRUE(e.is_ok()) << c.name;
    std::vector<double> xs = Xs(l);
    ASSERT_EQ(xs.size(), c.xs.size()) << c.name;
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-3) << c.name << " " << i;
  }
  // 3 m then 1 m, a post at the corner, N = 5: three on the first segment,
  // the corner, and 0.5 m beyond it.
  tag_positionen_class l;
  kxerror e;
  gz_compute_posts(byCountNoEnds, Path({{0, 0}, {3000, 0}, {3000, 1000}}), l, e);
  ASSERT_EQ(l.count(), 5);
  const double want[5][2] = {{750, 0}, {1500, 0}, {2250, 0}, {3000, 0}, {3000, 500}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(l.at(i)->m_position_pkt.x, want[i][0], 1e-6) << i;
    EXPECT_NEAR(l.at(i)->m_position_pkt.y, want[i][1], 1e-6) << i;
  }
  // The corner post takes the record's alignment, the others none.
  EXPECT_EQ(l.at(3)->m_align_post_angle, 3);
  EXPECT_EQ(l.at(0)->m_align_post_angle, 0);
}

TEST(PositionCalculation, SideHalfAPostWidthAround) {
  tag_positionen_class l;
  kxerror e;
  gz_compute_posts(gelaender_zaun(), Path({{0, 0}, {5000, 0}}), l, e);
  ASSERT_GT(l.count(), 1);
  EXPECT_NEAR(l.at(1)->m_pkt_vorher.x, 992, 1e-9);
  EXPECT_NEAR(l.at(1)->m_pkt_nachher.x, 1032, 1e-9);
  // The start post's side point before lies flush with the path's start.
  EXPECT_NEAR(l.at(0)->m_pkt_vorher.x, 0, 1e-9);
}

TEST(PositionCalculation, ApproximateSpacingWithoutEndsOrCorners) {
  gelaender_zaun s;
  s.flags &= ~(GZ_POST_AT_START | GZ_POST_AT_END | GZ_POSTS_AT_CORNERS);
  tag_positionen_class l;
  kxerror e;
  gz_compute_posts(s, Path({{0, 0}, {4000, 0}}), l, e);
  // n = 4: n - 1 posts at h + k L / n.
  EXPECT_EQ(Xs(l), (std::vector<double>{1020, 2020, 3020}));
}

TEST_F(RotationTest, ClosedPathGetsAPostAtEveryCorner) {
  gelaender_zaun s;
  s.m_et_abst_pfosten_ca = 10;  // only the corners
  tag_positionen_class l;
  kxerror e;
  gz_path square = Path({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}, true);
  gz_compute_posts(s, square, l, e);
  Rotate(&gz_rotate_posts_in_list, square, l);
  // Each segment: the start at 0 and the corner at its end; the first
  // vertex twice (kept once by the clean-up).
  ASSERT_EQ(l.count(), 8);
  int atOrigin = 0;
  for (int i = 0; i < l.count(); ++i)
    if (l.at(i)->m_position_pkt.x == 0 && l.at(i)->m_position_pkt.y == 0) ++atOrigin;
  EXPECT_EQ(atOrigin, 2);
}

TEST(PositionCalculation, ASpacingTooSmallIsRefusedNotPlacedMillionsOfTimes) {
  gelaender_zaun s;
  s.m_et_abst_pfosten_ca = 1e-6;
  tag_positionen_class l;
  kxerror e;
  gz_compute_posts(s, Path({{0, 0}, {50000, 0}}), l, e);
  EXPECT_TRUE(e.is_error(TXString(kGZAlerts), 30));
  EXPECT_EQ(l.count(), 0);
  // No spacing at all is refused the same way, not counted without end.
  s.m_et_abst_pfosten_ca = 0;
  kxerror zero;
  gz_compute_posts(s, Path({{0, 0}, {50000, 0}}), l, zero);
  EXPECT_TRUE(zero.is_error(TXString(kGZAlerts), 30));
  // A fixed count has no bound: every one of its posts is placed, the
  // start and end posts beside them.
  gelaender_zaun c;
  c.m_pop_abst_pfosten = 3;
  c.m_et_abst_pfosten_anzahl = 30000;
  kxerror e2;
  gz_compute_posts(c, Path({{0, 0}, {50000, 0}}), l, e2);
  EXPECT_TRUE(e2.is_ok());
  EXPECT_EQ(l.count(), 30000);
}

TEST(PositionCalculation, WallAttachmentsFollowTheirOwnFields) {
  gelaender_zaun s;
  s.m_pop_pfosten_groubbox = 3;
  s.m_et_abst_wandbef_pfosten_ca = 2;
  tag_positionen_wandbef_class l;
  kxerror e;
  gz_compute_wall_attachments(s, Path({{0, 0}, {4000, 0}}), l, e);
  // Whole path (no corner option for attachments): 3960 / 2 -> n = 2.
  ASSERT_EQ(l.count(), 3);
  EXPECT_NEAR(l.at(0)->m_position_pkt.x, 20, 1e-9);
  EXPECT_NEAR(l.at(2)->m_position_pkt.x, 3980, 1e-9);
}

// Post places and side points on paths with short and long segments, a turn
// exactly at a post distance and a closed path, in every placement mode.
TEST(PositionCalculation, PostsAndSidePointsOnMixedAndClosedPaths) {
  // 1020 to a turn that falls on the second post, 250 short, 4000 long, 30
  // shorter than a post width, 1700.
  const gz_path open = Path({{0, 0}, {1020, 0}, {1020, 250}, {5020, 250}, {5020, 280}, {6720, 280}});
  const gz_path closed = Path({{0, 0}, {3000, 0}, {3000, 500}, {2960, 500}, {2960, 2500}, {0, 2500}}, true);
  gelaender_zaun fixedWhole;  // 1 m fixed, one stretch
  fixedWhole.m_pop_abst_pfosten = 2;
  fixedWhole.flags &= ~GZ_POSTS_AT_CORNERS;
  gelaender_zaun fixedCorners = fixedWhole;
  fixedCorners.flags |= GZ_POSTS_AT_CORNERS;
  gelaender_zaun fixedPairs = fixedWhole;
  fixedPairs.flags |= GZ_POST_PAIRS_AT_CORNERS;
  fixedPairs.m_et_abst_2_eckpkte_pfosten = 0.01;
  gelaender_zaun approxWhole;  // about 1.1 m
  approxWhole.m_et_abst_pfosten_ca = 1.1;
  approxWhole.flags &= ~GZ_POSTS_AT_CORNERS;
  gelaender_zaun approxPairs = approxWhole;
  approxPairs.flags |= GZ_POST_PAIRS_AT_CORNERS;
  approxPairs.m_et_abst_2_eckpkte_pfosten = 0.1;
  gelaender_zaun countWhole;
  countWhole.m_pop_abst_pfosten = 3;
  countWhole.m_et_abst_pfosten_anzahl = 9;
  countWhole.flags &= ~GZ_POSTS_AT_CORNERS;
  gelaender_zaun countCorners = countWhole;
  countCorners.flags |= GZ_POSTS_AT_CORNERS | GZ_POST_PAIRS_AT_CORNERS;
  countCorners.m_et_abst_pfosten_anzahl = 16;
  countCorners.m_et_abst_2_eckpkte_pfosten = 0.01;
  // Each entry: the post, its side points before and after, its alignment.
  struct Post {
    double x, y, bx, by, ax, ay;
    int16_t align;
  };
  const struct {
    const char* name;
    gelaender_zaun settings;
    const gz_path& path;
    std::vector<Post> posts;
  } cases[] = {
      {"fixed open", fixedWhole, open, {
       {20, 0, 0, 0, 40, 0, 0},
       {1020, 0, 1000, 0, 1020, 20, 0},
       {1770, 250, 1750, 250, 1790, 250, 0},
       {2770, 250, 2750, 250, 2790, 250, 0},
       {3770, 250, 3750, 250, 3790, 250, 0},
       {4770, 250, 4750, 250, 4790, 250, 0},
       {5740, 280, 5720, 280, 5760, 280, 0},
       {6700, 280, 6680, 280, 6720, 280, 0},
      }},
      {"fixed whole closed", fixedWhole, closed, {
       {0, 0, -20, 0, 20, 0, 0},
       {1000, 0, 980, 0, 1020.0000000000001, 0, 0},
       {2000, 0, 1980, 0, 2020, 0, 0},
       {3000, 0, 2980, 0, 3000, 20, 0},
       {2960, 960, 2960, 940, 2960, 980, 0},
       {2960, 1960, 2960, 1940, 2960, 1980, 0},
       {2500, 2500, 2520, 2500, 2480, 2500, 0},
       {1500, 2500, 1520, 2500, 1480, 2500, 0},
       {500, 2500, 520, 2500, 480, 2500, 0},
       {0, 2000, 0, 2020, 0, 1980, 0},
       {0, 1000, 0, 1020, 0, 980, 0},
      }},
      {"fixed corners open", fixedCorners, open, {
       {20, 0, 0, 0, 40, 0, 0},
       {1020, 0, 1000, 0, 1020, 20, 3},
       {1020, 0, 1020, -20, 1020, 20, 0},
       {1020, 250, 1020, 230, 1040, 250, 3},
       {1020, 250, 1000, 250, 1040, 250, 0},
       {2020, 250, 2000, 250, 2040, 250, 0},
       {3020, 250, 3000, 250, 3040, 250, 0},
       {4020, 250, 4000, 250, 4040, 250, 0},
       {5020, 250, 5000, 250, 5020, 270, 3},
       {5020, 250, 5020, 230, 5020, 270, 0},
       {5020, 280, 5020, 260, 5040, 280, 3},
       {5020, 280, 5000, 280, 5040, 280, 0},
       {6020, 280, 6000, 280, 6040, 280, 0},
       {6700, 280, 6680, 280, 6720, 280, 0},
      }},
      {"fixed closed", fixedCorners, closed, {
       {0, 0, -20, 0, 20, 0, 0},
       {1000, 0, 980, 0, 1020.0000000000001, 0, 0},
       {2000, 0, 1980, 0, 2020, 0, 0},
       {3000, 0, 2980, 0, 3000, 20, 3},
       {3000, 0, 3000, -20, 3000, 20, 0},
       {3000, 500, 3000, 480, 2980, 500, 3},
       {3000, 500, 3020, 500, 2980, 500, 0},
       {2960, 500, 2980, 500, 2960, 520, 3},
       {2960, 500, 2960, 480, 2960, 520, 0},
       {2960, 1500, 2960, 1480, 2960, 1520, 0},
       {2960, 2500, 2960, 2480, 2940, 2500, 3},
       {2960, 2500, 2980, 2500, 2940, 2500, 0},
       {1960, 2500, 1980, 2500, 1940, 2500, 0},
       {960, 2500, 979.99999999999977, 2500, 940, 2500, 0},
       {0, 2500, 20, 2500, 0, 2480, 3},
       {0, 2500, 0, 2520, 0, 2480, 0},
       {0, 1500, 0, 1520, 0, 1480, 0},
       {0, 500, 0, 520, 0, 479.99999999999977, 0},
       {0, 0, 0, 20, 0, 20, 3},
      }},
      {"fixed pairs open", fixedPairs, open, {
       {20, 0, 0, 0, 40, 0, 0},
       {1010, 0, 990, 0, 990, 0, 0},
       {1020, 10, 1020, -10, 1020, 30, 0},
       {1020, 240, 1020, 220, 1020, 220, 0},
       {1030, 250, 1010, 250, 1050, 250, 0},
       {2030, 250, 2010, 250, 2050, 250, 0},
       {3030, 250, 3010, 250, 3050, 250, 0},
       {4030, 250, 4010, 250, 4050, 250, 0},
       {5010, 250, 4990, 250, 4990, 250, 0},
       {5020, 260, 5020, 240, 5020, 280, 0},
       {5020, 270, 5020, 250, 5020, 250, 0},
       {5030, 280, 5010, 280, 5050, 280, 0},
       {6030, 280, 6010, 280, 6050, 280, 0},
       {6700, 280, 6680, 280, 6720, 280, 0},
      }},
      {"approx open", approxWhole, open, {
       {20, 0, 0, 0, 40, 0, 0},
       {1020, 160, 1020, 140, 1020, 180, 0},
       {2090, 250, 2070, 250, 2110, 250, 0},
       {3250, 250, 3230, 250, 3270, 250, 0},
       {4410, 250, 4390, 250, 4430, 250, 0},
       {5540, 280, 5520, 280, 5560, 280, 0},
       {6700, 280, 6680, 280, 6720, 280, 0},
      }},
      {"approx pairs open", approxPairs, open, {
       {20, 0, 0, 0, 40, 0, 0},
       {920, 0, 900, 0, 940, 0, 0},
       {1020, 100, 1020, 80, 1020, 120, 0},
       {1120, 250, 1100, 250, 1140, 250, 0},
       {2386.666666666667, 250, 2366.666666666667, 250, 2406.666666666667, 250, 0},
       {3653.3333333333335, 250, 3633.3333333333335, 250, 3673.3333333333335, 250, 0},
       {4920, 250, 4900, 250, 4940, 250, 0},
       {5120, 280, 5100, 280, 5140, 280, 0},
       {6700, 280, 6680, 280, 6720, 280, 0},
      }},
      {"approx pairs closed", approxPairs, closed, {
       {100, 0, 80, 0, 120, 0, 0},
       {1033.3333333333335, 0, 1013.3333333333335, 0, 1053.3333333333335, 0, 0},
       {1966.666666666667, 0, 1946.666666666667, 0, 1986.6666666666672, 0, 0},
       {2900.0000000000005, 0, 2880.0000000000005, 0, 2920.0000000000005, 0, 0},
       {3000, 100, 3000, 80, 3000, 120, 0},
       {2960, 600, 2960, 580, 2960, 620, 0},
       {2960, 1500, 2960, 1480, 2960, 1520, 0},
       {2960, 2400, 2960, 2380, 2960, 2420, 0},
       {2860, 2500, 2880, 2500, 2840, 2500, 0},
       {1940, 2500, 1960, 2500, 1920, 2500, 0},
       {1020, 2500, 1040, 2500, 1000, 2500, 0},
       {100, 2500, 120, 2500, 80, 2500, 0},
       {0, 2400, 0, 2420, 0, 2380, 0},
       {0, 1250, 0, 1270, 0, 1230, 0},
       {0, 100, 0, 120, 0, 80, 0},
      }},
      {"count open", countWhole, open, {
       {20, 0, 0, 0, 40, 0, 0},
       {890, 0, 870, 0, 910, 0, 0},
       {1510, 250, 1490, 250, 1530, 250, 0},
       {2380, 250, 2360, 250, 2400, 250, 0},
       {3250, 250, 3230, 250, 3270, 250, 0},
       {4120, 250, 4100, 250, 4140, 250, 0},
       {4990, 250, 4970, 250, 5010, 250, 0},
       {5830, 280, 5810, 280, 5850, 280, 0},
       {6700, 280, 6680, 280, 6720, 280, 0},
      }},
      {"count corners open", countCorners, open, {
       {20, 0, 0, 0, 40, 0, 0},
       {1010, 0, 990, 0, 990, 0, 0},
       {1020, 0, 1000, 0, 1020, 20, 3},
       {1020, 10, 1020, -10, 1020, 30, 3},
       {1020, 240, 1020, 220, 1020, 220, 0},
       {1020, 250, 1020, 230, 1040, 250, 3},
       {1030, 250, 1010, 250, 1050, 250, 3},
       {2353.333333333333, 250, 2333.333333333333, 250, 2373.333333333333, 250, 0},
       {3686.6666666666665, 250, 3666.6666666666665, 250, 3706.6666666666665, 250, 0},
       {5010, 250, 4990, 250, 4990, 250, 0},
       {5020, 250, 5000, 250, 5020, 270, 3},
       {5020, 260, 5020, 240, 5020, 280, 3},
       {5020, 270, 5020, 250, 5020, 250, 0},
       {5020, 280, 5020, 260, 5040, 280, 3},
       {5030, 280, 5010, 280, 5050, 280, 3},
       {6700, 280, 6680, 280, 6720, 280, 0},
      }},
      {"count corners closed", countCorners, closed, {
       {0, 0, 0, 0, 20, 0, 3},
       {10, 0, -10, 0, 30, 0, 3},
       {2990, 0, 2970, 0, 2970, 0, 0},
       {3000, 0, 2980, 0, 3000, 20, 3},
       {3000, 10, 3000, -10, 3000, 30, 3},
       {3000, 490, 3000, 470, 3000, 470, 0},
       {3000, 500, 3000, 480, 2980, 500, 3},
       {2990, 500, 3010, 500, 2970, 500, 3},
       {2970, 500, 2990, 500, 2990, 500, 0},
       {2960, 500, 2980, 500, 2960, 520, 3},
       {2960, 510, 2960, 490, 2960, 530, 3},
       {2960, 2490, 2960, 2470, 2960, 2470, 0},
       {2960, 2500, 2960, 2480, 2940, 2500, 3},
       {2950, 2500, 2970, 2500, 2930, 2500, 3},
       {10, 2500, 30, 2500, 30, 2500, 0},
       {0, 2500, 20, 2500, 0, 2480, 3},
      }},
  };
  for (const auto& c : cases) {
    tag_positionen_class l;
    kxerror e;
    gz_compute_posts(c.settings, c.path, l, e);
    ASSERT_TRUE(e.is_ok()) << c.name;
    ASSERT_EQ(size_t(l.count()), c.posts.size()) << c.name;
    for (int i = 0; i < l.count(); ++i) {
      const position_pfosten& p = *l.at(i);
      const Post& w = c.posts[size_t(i)];
      EXPECT_NEAR(p.m_position_pkt.x, w.x, 1e-9) << c.name << " " << i;
      EXPECT_NEAR(p.m_position_pkt.y, w.y, 1e-9) << c.name << " " << i;
      EXPECT_NEAR(p.m_pkt_vorher.x, w.bx, 1e-9) << c.name << " " << i;
      EXPECT_NEAR(p.m_pkt_vorher.y, w.by, 1e-9) << c.name << " " << i;
      EXPECT_NEAR(p.m_pkt_nachher.x, w.ax, 1e-9) << c.name << " " << i;
      EXPECT_NEAR(p.m_pkt_nachher.y, w.ay, 1e-9) << c.name << " " << i;
      EXPECT_EQ(p.m_align_post_angle, w.align) << c.name << " " << i;
    }
  }
}

// The distance of a point from the path's edges (the closing one too).
double OffPath(const gz_path& path, const WorldPt& p) {
  double best = HUGE_VAL;
  const size_t n = path.pts.size();
  for (size_t i = 0; i + 1 < n + (path.closed ? 1 : 0); ++i) {
    const WorldPt& a = path.pts[i];
    const WorldPt& b = path.pts[(i + 1) % n];
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
  }
  return best;
}

// Two posts beside every corner, 1 m from it, and a segment of 0.5 m
// between two corners: the posts the corner distance would put beyond its
// far corner or behind its near one are not placed (nor counted), and
// every other post stands where it stood.
TEST(PositionCalculation, PostsBesideCornersOfAShortSegmentStayOnTheRailing) {
  // 3000, then 500 between two corners, then 3000; away from the origin.
  const gz_path open = Path({{1000, 1000}, {4000, 1000}, {4000, 1500}, {7000, 1500}});
  const gz_path closed = Path({{1000, 1000}, {4000, 1000}, {4000, 1500}, {1000, 1500}}, true);
  // The short segment a hair shorter than the corner distance.
  const gz_path hair = Path({{1000, 1000}, {4000, 1000}, {4000, 1999.9999999995}, {7000, 1999.9999999995}});
  // 500, 3000, 500: the short segments are the first and the last.
  const gz_path ends = Path({{1000, 1000}, {1000, 1500}, {4000, 1500}, {4000, 2000}});
  // A last segment of 10, shorter than the end post's 20 from the end.
  const gz_path stub = Path({{1000, 1000}, {4000, 1000}, {4000, 1010}});
  gelaender_zaun fixed;  // 1 m fixed, corner posts, start and end posts
  fixed.m_pop_abst_pfosten = 2;
  fixed.flags |= GZ_POST_PAIRS_AT_CORNERS;
  gelaender_zaun count = fixed;
  count.m_pop_abst_pfosten = 3;
  count.m_et_abst_pfosten_anzahl = 12;
  gelaender_zaun countPairsOnly = count;
  countPairsOnly.flags &= ~GZ_POSTS_AT_CORNERS;
  gelaender_zaun countNoStart = countPairsOnly;
  countNoStart.flags &= ~GZ_POST_AT_START;
  struct Post {
    double x, y;
    int16_t align;
  };
  const struct {
    const char* name;
    gelaender_zaun settings;
    const gz_path& path;
    std::vector<Post> posts;
  } cases[] = {
      // The short segment has its corner post at its end and nothing else:
      // its post 1 m before the end corner would stand at 4000, 500.
      {"fixed open", fixed, open, {
       {1020, 1000, 0}, {2020, 1000, 0}, {3000, 1000, 0}, {4000, 1000, 3},
       {4000, 1500, 3}, {5000, 1500, 0}, {6000, 1500, 0}, {6980, 1500, 0},
      }},
      // p = 2 corners + 4 beside them + start + end; the six shared go three
      // and three to the long segments.
      {"count open", count, open, {
       {1020, 1000, 0}, {2013.3333333333335, 1000, 0}, {3006.6666666666665, 1000, 0}, {3000, 1000, 0},
       {4000, 1000, 3}, {4000, 1500, 3}, {5000, 1500, 3}, {4993.333333333333, 1500, 0},
       {5986.666666666667, 1500, 0}, {6980, 1500, 0},
      }},
      {"count pairs only open", countPairsOnly, open, {
       {1020, 1000, 0}, {1765, 1000, 0}, {2510, 1000, 0}, {3255, 1000, 0}, {3000, 1000, 0},
       {5000, 1500, 0}, {4745, 1500, 0}, {5490, 1500, 0}, {6235, 1500, 0}, {6980, 1500, 0},
      }},
      // p = 4 beside the corners + the end; the seven shared all go to the
      // long segment. Neither the post before the first corner (1000, 500)
      // nor the one after the last (beyond the end) is placed.
      {"count pairs only, short first and last", countNoStart, ends, {
       {2000, 1500, 0}, {1375, 1500, 0}, {1750, 1500, 0}, {2125, 1500, 0}, {2500, 1500, 0},
       {2875, 1500, 0}, {3250, 1500, 0}, {3625, 1500, 0}, {3000, 1500, 0}, {4000, 1980, 0},
      }},
      // Both posts beside its corners still reach them, the one before its
      // end corner a hair behind its start: they stay.
      {"count pairs only, a hair short", countPairsOnly, hair, {
       {1020, 1000, 0}, {1765, 1000, 0}, {2510, 1000, 0}, {3255, 1000, 0}, {3000, 1000, 0},
       {4000, 1999.9999999995, 0}, {4000, 999.9999999995, 3},
       {5000, 1999.9999999995, 0}, {4745, 1999.9999999995, 0}, {5490, 1999.9999999995, 0},
       {6235, 1999.9999999995, 0}, {6980, 1999.9999999995, 0},
      }},
      // The end post 20 before the end would stand at 4000, 990, behind the
      // last segment's start: the corner post ends the railing.
      {"fixed, a last segment shorter than the end post's distance", fixed, stub, {
       {1020, 1000, 0}, {2020, 1000, 0}, {3000, 1000, 0}, {4000, 1000, 3},
      }},
      // Twelve fixed (4 corners, 8 beside them), none shared; the two short
      // segments keep only their start corners.
      {"count closed", count, closed, {
       {1000, 1000, 3}, {2000, 1000, 3}, {3000, 1000, 0}, {4000, 1000, 3},
       {4000, 1500, 3}, {3000, 1500, 3}, {2000, 1500, 0}, {1000, 1500, 3},
      }},
  };
  for (const auto& c : cases) {
    tag_positionen_class l;
    kxerror e;
    gz_compute_posts(c.settings, c.path, l, e);
    ASSERT_TRUE(e.is_ok()) << c.name;
    for (int i = 0; i < l.count(); ++i) {
      const WorldPt& p = l.at(i)->m_position_pkt;
      EXPECT_LT(OffPath(c.path, p), 1e-6) << c.name << " " << i << ": " << p.x << ", " << p.y;
      EXPECT_FALSE(p.x == 0 && p.y == 0) << c.name << " " << i;
    }
    EXPECT_EQ(size_t(l.count()), c.posts.size()) << c.name;
    if (size_t(l.count()) != c.posts.size()) continue;
    for (int i = 0; i < l.count(); ++i) {
      const position_pfosten& p = *l.at(i);
      const Post& w = c.posts[size_t(i)];
      EXPECT_NEAR(p.m_position_pkt.x, w.x, 1e-9) << c.name << " " << i;
      EXPECT_NEAR(p.m_position_pkt.y, w.y, 1e-9) << c.name << " " << i;
      EXPECT_EQ(p.m_align_post_angle, w.align) << c.name << " " << i;
    }
  }
}

// The cursor answers every distance as the path's own search does, bit for
// bit, whatever order the distances come in: forwards by small and large
// steps, backwards, on and a hair around vertices, before the start, past
// the end, not a number; on a path with a zero-length edge, on one whose
// lengths are not finite, on a single point and on edges shorter than the
// tolerance.
TEST(PathCursor, AnswersAsPointAtInAnyOrder) {
  std::vector<std::pair<double, double>> zig;
  for (int i = 0; i < 40; ++i) zig.emplace_back(1200.0 * i, (i % 3) * 900.0);
  zig.insert(zig.begin() + 7, zig[6]);  // an edge of length 0
  gz_path nan = Path({{0, 0}, {1000, 0}, {std::nan(""), 5}, {3000, 0}});
  // Edges far shorter than the tolerance, so that the end with the
  // tolerance added and taken off again lies a hair beyond the last vertex.
  std::vector<std::pair<double, double>> tiny;
  for (int i = 0; i < 12; ++i) tiny.emplace_back(1.3e-11 * i, 0);
  const gz_path paths[] = {Path(zig), Path({{0, 0}, {1000, 0}}), nan, Path({{5, 5}}), Path({{0, 0}, {0, 0}}),
                           Path(tiny)};
  for (const gz_path& path : paths) {
    const double L = path.length();
    std::vector<double> ds;
    // Every vertex distance, exactly and within and beyond the tolerance.
    double run = 0;
    for (size_t i = 0; i < path.pts.size(); ++i) {
      if (i > 0) run += std::hypot(path.pts[i].x - path.pts[i - 1].x, path.pts[i].y - path.pts[i - 1].y);
      for (double e : {0.0, -5e-10, 5e-10, -1e-9, 1e-9, -2e-9, 2e-9}) ds.push_back(run + e);
    }
    for (double d = 0; d < L + 3000; d += 370) ds.push_back(d);      // forwards, a step shorter than an edge
    for (double d = L; d > -3000; d -= 2900) ds.push_back(d);        // backwards, edges at a time
    for (double d = 0; d < L; d += 7777) ds.push_back(d);            // forwards, many edges at a time
    for (double d : {-0.0, -1.0, 0.0, L, L + 1e-9, L + 1e-8, std::nan(""), 10.0, HUGE_VAL, 5.0}) ds.push_back(d);
    gz_path::cursor walk(path);
    for (size_t k = 0; k < ds.size(); ++k) {
      WorldPt want{-1, -2}, got{-1, -2};
      const bool found = path.point_at(ds[k], want);
      ASSERT_EQ(walk.point_at(ds[k], got), found) << k << " at " << ds[k];
      // Bit for bit (not a number equal to not a number).
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
          << k << " at " << ds[k] << ": " << got.x << "," << got.y << " for " << want.x << "," << want.y;
    }
    if (!std::isnan(L)) {
      EXPECT_EQ(walk.length(), L);
    }
    // From a cursor left on each edge, every edge's middle, every vertex
    // exactly once the tolerance is taken off, and the end with the
    // tolerance: each search from there must bracket its answer itself.
    std::vector<double> at{0}, targets{L + 1e-9};
    for (size_t i = 1; i < path.pts.size(); ++i)
      at.push_back(at.back() + std::hypot(path.pts[i].x - path.pts[i - 1].x, path.pts[i].y - path.pts[i - 1].y));
    for (size_t i = 0; i < at.size(); ++i) {
      double d = at[i] + 1e-9;
      while (d - 1e-9 < at[i]) d = std::nextafter(d, HUGE_VAL);
      while (d - 1e-9 > at[i]) d = std::nextafter(d, -HUGE_VAL);
      targets.push_back(d);
      if (i > 0) targets.push_back((at[i - 1] + at[i]) / 2);
    }
    for (double first : targets)
      for (double d : targets) {
        gz_path::cursor from(path);
        WorldPt want{-1, -2}, got{-1, -2}, ignored;
        from.point_at(first, ignored);
        const bool found = path.point_at(d, want);
        ASSERT_EQ(from.point_at(d, got), found) << d << " after " << first;
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << d << " after " << first;
      }
  }
}

TEST(Division, SharesGoToTheWidestSpacingTheEarlierOnTies) {
  const struct {
    int32_t n;
    int32_t first, second;
  } cases[] = {{3, 3, 0}, {4, 3, 1}, {0, 0, 0}};
  for (const auto& c : cases) {
    aufteilung_pfosten_wandbef_pro_segment_array t;
    aufteilung_pfosten_wandbef_pro_segment a{0, 3000, 3000, 2}, b{0, 1000, 1000, 2};
    t.add_item(&a);
    t.add_item(&b);
    gz_share_items(t, c.n);
    EXPECT_EQ(t.item_at(0)->m_anzahl, c.first) << c.n;
    EXPECT_EQ(t.item_at(1)->m_anzahl, c.second) << c.n;
  }
  // Equal lengths: in turn, in path order.
  aufteilung_pfosten_wandbef_pro_segment_array t;
  for (int i = 0; i < 3; ++i) {
    aufteilung_pfosten_wandbef_pro_segment e{0, 1000, 1000, 2};
    t.add_item(&e);
  }
  gz_share_items(t, 4);
  EXPECT_EQ(t.item_at(0)->m_anzahl, 2);
  EXPECT_EQ(t.item_at(1)->m_anzahl, 1);
  EXPECT_EQ(t.item_at(2)->m_anzahl, 1);
}

// The list operations of both position lists: append, get, set and insert,
// with the list's own error refusing growth.
template <class Array>
void ListOperations(const char* name) {
  SCOPED_TRACE(name);
  using Entry = std::remove_pointer_t<decltype(std::declval<Array&>().item_at(0))>;
  auto entry = [](double x) {
    Entry e;
    e.m_position_pkt = P(x, 0);
    return e;
  };
  auto xs = [](Array& a) {
    std::vector<double> out;
    for (int i = 0; i < a.size(); ++i) out.push_back(a.item_at(i)->m_position_pkt.x);
    return out;
  };
  Array a;
  const Entry one = entry(1), two = entry(2), three = entry(3), nine = entry(9);
  EXPECT_FALSE(a.add_item(nullptr));
  EXPECT_TRUE(a.add_item(&one));
  EXPECT_TRUE(a.add_item(&three));
  // Insert before an index: the entries from there on move up one place.
  EXPECT_TRUE(a.insert_item(1, &two));
  EXPECT_EQ(xs(a), (std::vector<double>{1, 2, 3}));
  // At the count it appends.
  EXPECT_TRUE(a.insert_item(3, &nine));
  EXPECT_EQ(xs(a), (std::vector<double>{1, 2, 3, 9}));
  EXPECT_FALSE(a.insert_item(-1, &nine));
  EXPECT_FALSE(a.insert_item(0, nullptr));
  // Past the end the entry is kept at its index, not lost beyond the count.
  EXPECT_TRUE(a.insert_item(6, &one));
  ASSERT_EQ(a.size(), 7);
  EXPECT_EQ(a.item_at(6)->m_position_pkt.x, 1);
  Entry out = entry(-5);
  EXPECT_TRUE(a.get_item(6, &out));
  EXPECT_EQ(out.m_position_pkt.x, 1);
  EXPECT_FALSE(a.get_item(7, &out));
  EXPECT_FALSE(a.get_item(-1, &out));
  EXPECT_TRUE(a.set_item(8, &three));
  EXPECT_EQ(a.size(), 9);
  EXPECT_FALSE(a.set_item(-1, &three));
  // While the list holds an error nothing grows.
  a.list_error().set(kKXErrors, 3);
  EXPECT_FALSE(a.add_item(&one));
  EXPECT_FALSE(a.insert_item(0, &one));
  EXPECT_FALSE(a.set_item(9, &one));
  EXPECT_EQ(a.size(), 9);
}

TEST(PositionLists, AppendGetSetAndInsert) {
  ListOperations<position_pfosten_array>("posts");
  ListOperations<position_wandbef_array>("wall attachments");
}

TEST(CornerRule, RotateAtCorner) {
  const struct {
    int16_t rule;
    double degrees;
  } cases[] = {{0, 0}, {1, 0}, {2, 90}, {3, 45}, {7, 45}};
  for (const auto& c : cases) {
    position_pfosten p;
    p.reset();
    p.m_align_post_angle = c.rule;
    EXPECT_NEAR(p.rotate_at_corner(P(0, 0), P(10, 0), P(10, 10)), c.degrees, 1e-9) << c.rule;
    EXPECT_NEAR(p.m_rotation, c.degrees, 1e-9);
  }
  // A left turn the other way round: the bisector of a 90 degree corner.
  position_pfosten q;
  q.reset();
  q.m_align_post_angle = 3;
  EXPECT_NEAR(q.rotate_at_corner(P(0, 0), P(10, 0), P(10, -10)), 315, 1e-9);
}

TEST_F(RotationTest, InnerCornerLastEntryAndWallAttachments) {
  gz_path path = Path({{0, 0}, {10, 0}, {10, 10}});
  tag_positionen_class l;
  position_pfosten a, corner, end;
  a.reset();
  a.m_position_pkt = P(5, 0);
  corner.reset();
  corner.m_position_pkt = P(10, 0);
  corner.m_align_post_angle = 3;
  end.reset();
  end.m_position_pkt = P(10, 5);
  l.append(a);
  l.append(corner);
  l.append(end);
  // The path of corners is walked on its polygon conversion too.
  const size_t conversions = host->Log().Count("ISDK::ConvertToPolygon");
  Rotate(&gz_rotate_posts_in_list, path, l);
  EXPECT_EQ(host->Log().Count("ISDK::ConvertToPolygon"), conversions + 1);
  EXPECT_NEAR(l.at(0)->m_rotation, 0, 1e-9);
  EXPECT_NEAR(l.at(1)->m_rotation, 45, 1e-9);
  EXPECT_NEAR(l.at(2)->m_rotation, 90, 1e-9);
  // The same corner post as the last entry takes the incoming edge.
  tag_positionen_class last;
  last.append(corner);
  Rotate(&gz_rotate_posts_in_list, path, last);
  EXPECT_NEAR(last.at(0)->m_rotation, 0, 1e-9);
  // A wall attachment on the inner vertex takes the incoming edge.
  tag_positionen_wandbef_class w;
  position_wandbef b;
  b.reset();
  b.m_position_pkt = P(10, 0);
  w.append(b);
  Rotate(&gz_rotate_wall_attachments_in_list, path, w);
  EXPECT_NEAR(w.at(0)->m_rotation, 0, 1e-9);
}

TEST(CrossingPaths, OnlySegmentsTwoApartAreTested) {
  EXPECT_FALSE(gz_path_crosses_itself(Path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)));
  // The first and third segments cross.
  EXPECT_TRUE(gz_path_crosses_itself(Path({{0, 0}, {10, 0}, {10, 10}, {5, -5}})));
  EXPECT_FALSE(gz_path_crosses_itself(Path({{0, 0}, {10, 0}, {0, 0.5}})));
  EXPECT_TRUE(gz_path_crosses_itself(Path({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true)));
  EXPECT_FALSE(gz_path_crosses_itself(Path({{0, 0}, {10, 0}, {10, 10}, {20, -10}}, true)));
}

// On a path with an arc the posts and wall attachments stand on the curve
// the host draws, spaced along it, and turn along it: a quarter circle of
// 1000 mm about (1000, 1000) (the largest fillet of the vertex at
// (2000, 0)) between two straight metres, by every division mode, walked
// whole and segment by segment.
TEST_F(RailingTest, PostsStandOnTheCurveOfAnArc) {
  gz_path path = Path({{0, 0}, {2000, 0}, {2000, 2000}});
  path.kinds[1] = 3;
  const std::vector<WorldPt> curve = path.walked_points();
  ASSERT_GT(curve.size(), 10u);
  gz_path drawn;
  drawn.pts = curve;
  const double length = drawn.length();
  EXPECT_NEAR(length, 2000 + M_PI / 2 * 1000, 2);
  // The distance along the drawn curve of a point on it, -1 off it.
  auto along = [&](const WorldPt& q) { return drawn.length_to_point(q, 1e-6); };
  auto onArc = [](const WorldPt& q) { return q.x > 1000 + 1e-6 && q.y < 1000 - 1e-6; };
  gelaender_zaun approx;  // 1 m, start, end and corner posts: segment by segment
  gelaender_zaun whole = approx;
  whole.flags &= ~GZ_POSTS_AT_CORNERS;
  whole.m_pop_abst_pfosten = 2;
  whole.m_et_abst_pfosten_fix = 0.5;
  gelaender_zaun count = approx;
  count.m_pop_abst_pfosten = 3;
  count.m_et_abst_pfosten_anzahl = 8;
  const struct {
    const char* name;
    gelaender_zaun settings;
    double spacing;  // along the curve between inner posts
  } cases[] = {{"approx", approx, (length - 40) / std::round((length - 40) / 1000)},
               {"fixed whole", whole, 500},
               {"count", count, (length - 40) / 7}};
  for (const auto& c : cases) {
    tag_positionen_class l;
    kxerror e;
    gz_compute_posts(c.settings, path, l, e);
    ASSERT_TRUE(e.is_ok()) << c.name;
    Rotate(&gz_rotate_posts_in_list, path, l);
    ASSERT_GT(l.count(), 3) << c.name;
    int arc = 0;
    double before = -1;
    for (int i = 0; i < l.count(); ++i) {
      const position_pfosten& p = *l.at(i);
      const double d = along(p.m_position_pkt);
      ASSERT_GE(d, 0) << c.name << " " << i << ": " << p.m_position_pkt.x << "," << p.m_position_pkt.y;
      if (i > 0 && i + 1 < l.count()) EXPECT_NEAR(d - before, c.spacing, 1e-6) << c.name << " " << i;
      before = d;
      // Its side points lie on the curve half a post width on either side.
      EXPECT_NEAR(along(p.m_pkt_nachher) - d, 20, 1e-6) << c.name << " " << i;
      if (i > 0) EXPECT_NEAR(d - along(p.m_pkt_vorher), 20, 1e-6) << c.name << " " << i;
      if (!onArc(p.m_position_pkt)) continue;
      ++arc;
      const double phi = std::atan2(p.m_position_pkt.y - 1000, p.m_position_pkt.x - 1000) * 180 / M_PI;
      EXPECT_NEAR(std::hypot(p.m_position_pkt.x - 1000, p.m_position_pkt.y - 1000), 1000, 1.3) << c.name << " " << i;
      // Turned along the curve's chord it stands on.
      EXPECT_NEAR(p.m_rotation, phi + 90, 360.0 / 64) << c.name << " " << i;
    }
    EXPECT_GT(arc, 0) << c.name;
  }
  // Wall attachments as well.
  gelaender_zaun walls;
  walls.m_pop_pfosten_groubbox = 3;
  walls.m_et_abst_wandbef_pfosten_ca = 0.5;
  tag_positionen_wandbef_class w;
  kxerror e;
  gz_compute_wall_attachments(walls, path, w, e);
  ASSERT_GT(w.count(), 3);
  for (int i = 0; i < w.count(); ++i) EXPECT_GE(along(w.at(i)->m_position_pkt), 0) << i;
}

class ListTest : public RailingTest {};

TEST_F(ListTest, CornerRuleNamesFromTheirList) {
  // No rule has no name.
  const struct {
    int16_t rule;
    const char* name;
  } cases[] = {{0, ""}, {1, "Along the incoming segment"}, {2, "Along the outgoing segment"},
               {3, "Bisecting the corner"}};
  for (const auto& c : cases) {
    position_pfosten p;
    p.reset();
    p.m_align_post_angle = c.rule;
    EXPECT_EQ(p.corner_rule_name().GetStdString(), c.name) << c.rule;
  }
}

TEST_F(ListTest, ListsRoundTripInOrderWithTheirVersions) {
  KDObjectHandle h = JD_CreatePolygon(gHostCallBack);
  tag_positionen_class l;
  for (int i = 0; i < 3; ++i) {
    position_pfosten p;
    p.reset();
    p.m_position_pkt = P(100.0 * i, 7);
    p.m_rotation = 10.0 * i;
    p.m_align_post_angle = int16_t(i);
    p.m_index_in_path_poly = int16_t(i + 1);
    p.m_versatz_unten = 0.25;
    l.append(p);
  }
  l.m_gz_positionen_flags = 0x55;
  ASSERT_TRUE(l.write_to_object(h).is_ok());
  tag_positionen_class r;
  ASSERT_TRUE(r.read_from_object(h).is_ok());
  ASSERT_EQ(r.count(), 3);
  EXPECT_EQ(r.m_gz_positionen_flags, 0x55);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(r.at(i)->m_position_pkt.x, 100.0 * i);
    EXPECT_DOUBLE_EQ(r.at(i)->m_rotation, 10.0 * i);
    EXPECT_EQ(r.at(i)->m_align_post_angle, i);
    EXPECT_EQ(r.at(i)->m_index_in_path_poly, i + 1);
  }
  // A list whose own error is set takes the stored entries all the same:
  // the read empties it and resets that error first.
  tag_positionen_class failed;
  failed.list.list_error().set(TXString(kGZAlerts), int16_t(2));
  ft12 stored(h);
  ASSERT_TRUE(stored.read_tag(h, kGZPostTag).is_ok());
  ASSERT_TRUE(failed.load_from_table(stored).is_ok());
  EXPECT_EQ(failed.count(), 3);
  // The stored arrays: per entry three SHORTs and nine reals.
  ft12 t(h);
  ASSERT_TRUE(t.read_tag(h, kGZPostTag).is_ok());
  int16_t s = 0;
  EXPECT_TRUE(t.get_short(0, s));
  EXPECT_EQ(s, 2);
  EXPECT_TRUE(t.get_short(1 + 1 + 3 * 3 - 1, s));
  EXPECT_EQ(s, 3);  // the last entry's index in the path
  EXPECT_FALSE(t.get_short(1 + 1 + 3 * 3, s));
  double d = 0;
  EXPECT_TRUE(t.get_f64(26, d));
  EXPECT_FALSE(t.get_f64(27, d));
}

TEST_F(ListTest, AVersionOneListAndDamagedLists) {
  KDObjectHandle h = JD_CreatePolygon(gHostCallBack);
  // A version-1 list: one SHORT per entry.
  {
    ft12 t(h);
    ft12_io io;
    io.set_write_mode();
    kxerror e;
    int16_t v = 1, deleted = 0, orig = 1;
    int32_t flags = 0, count = 2;
    io.transfer_si16(v, t, TXString(), e);
    io.transfer_si16(deleted, t, TXString(), e);
    io.transfer_si32(flags, t, TXString(), e);
    io.transfer_si32(count, t, TXString(), e);
    for (int i = 0; i < 2; ++i) {
      io.transfer_si16(orig, t, TXString(), e);
      for (int k = 0; k < 9; ++k) {
        double x = k == 0 ? 5.0 + i : 0;
        io.transfer_f64(x, t, TXString(), e);
      }
    }
    io.apply_counts(&t);
    ASSERT_TRUE(t.write_tag(h, kGZPostTag).is_ok());
  }
  tag_positionen_class r;
  ASSERT_TRUE(r.read_from_object(h).is_ok());
  ASSERT_EQ(r.count(), 2);
  EXPECT_EQ(r.at(1)->m_align_post_angle, 0);
  EXPECT_EQ(r.at(1)->m_index_in_path_poly, -1);
  EXPECT_DOUBLE_EQ(r.at(1)->m_position_pkt.x, 6);
  EXPECT_EQ(r.version, 2);
  // Written back in the current form.
  ASSERT_TRUE(r.write_to_object(h).is_ok());
  ft12 t(h);
  ASSERT_TRUE(t.read_tag(h, kGZPostTag).is_ok());
  int16_t stored = 0;
  t.get_short(0, stored);
  EXPECT_EQ(stored, 2);

  // A count beyond the values: error 5, an empty list.
  {
    ft12 c(h);
    ASSERT_TRUE(c.read_tag(h, kGZPostTag).is_ok());
    ASSERT_TRUE(c.set_long(1, 1000000));
    ASSERT_TRUE(c.write_tag(h, kGZPostTag).is_ok());
  }
  tag_positionen_class big;
  EXPECT_TRUE(big.read_from_object(h).is_error(TXString(kGZPositionAlerts), 5));
  EXPECT_EQ(big.count(), 0);
  // A negative count: an empty list; the count field keeps what was stored.
  {
    ft12 c(h);
    ASSERT_TRUE(c.read_tag(h, kGZPostTag).is_ok());
    ASSERT_TRUE(c.set_long(1, -7));
    ASSERT_TRUE(c.write_tag(h, kGZPostTag).is_ok());
  }
  tag_positionen_class negative;
  negative.read_from_object(h);
  EXPECT_EQ(negative.count(), 0);
  EXPECT_EQ(negative.m_gz_anz_pos_pkte, -7);
  // Versions 0 and 99.
  for (int16_t v : {int16_t(0), int16_t(99)}) {
    tag_positionen_class ok;
    position_pfosten p;
    p.reset();
    ok.append(p);
    ASSERT_TRUE(ok.write_to_object(h).is_ok());
    ft12 c(h);
    ASSERT_TRUE(c.read_tag(h, kGZPostTag).is_ok());
    c.set_sint16(0, v);
    ASSERT_TRUE(c.write_tag(h, kGZPostTag).is_ok());
    tag_positionen_class q;
    kxerror e = q.read_from_object(h);
    EXPECT_TRUE(e.is_error(TXString(kGZPositionAlerts), v == 0 ? 3 : 2)) << v;
    EXPECT_EQ(q.count(), v == 0 ? 0 : 1) << v;
  }
  // No tag at all.
  tag_positionen_wandbef_class none;
  EXPECT_TRUE(none.read_from_object(JD_CreatePolygon(gHostCallBack)).failed());
  EXPECT_EQ(none.count(), 0);
  EXPECT_TRUE(none.read_from_object(nullptr).is_error(TXString(kGZPositionAlerts), 4));
  // A list that held entries and an old version, read with no object: error
  // 4, an empty list in the current version.
  tag_positionen_class held;
  position_pfosten p;
  p.reset();
  held.append(p);
  held.version = 1;
  held.m_gz_positionen_flags = 9;
  EXPECT_TRUE(held.read_from_object(nullptr).is_error(TXString(kGZPositionAlerts), 4));
  EXPECT_EQ(held.count(), 0);
  EXPECT_EQ(held.version, 2);
  EXPECT_EQ(held.m_gz_positionen_flags, 0);
}

// A list's table starts with the arrays of a settings record, every kind
// (a table of fixed size allocates what it is prepared with).
TEST_F(ListTest, ATableForWritingStartsWithTheSettingsRecordsArrays) {
  auto Fixed = [](ft12& t) {
    t.m_dynamic = 0;
    t.m_alloc_arrays = 1;
  };
  ft12 record, list;
  Fixed(record);
  Fixed(list);
  ASSERT_TRUE(record.init_object_record_arrays(kxerror()).is_ok());
  tag_positionen_wandbef_class l;
  ASSERT_TRUE(l.size_table(list).is_ok());
  EXPECT_EQ(list.array(ft12::kFarbkram).capacity, 15);
  for (int a = 0; a < ft12::kArrayCount; ++a) {
    EXPECT_EQ(list.array(a).capacity, record.array(a).capacity) << a;
    EXPECT_EQ(list.array(a).data != nullptr, record.array(a).data != nullptr) << a;
  }
}

// An old railing's posts brought up to date: posts at corners take the
// bisector alignment, a post shifted along the path the direction of its
// edge; nothing changes without posts at every corner.
TEST_F(ListTest, MigrationMarksCornerPostsAndTurnsShiftedPosts) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}, {3000, 2000}});
  tag_positionen_class l;
  const struct {
    double x, y, shift;
  } posts[] = {{3000.4, 0, 0}, {3000.6, 0, 0}, {1000, 0, 200}, {3000, 1000, 200}, {3000, 1500, 0}};
  for (const auto& q : posts) {
    position_pfosten p;
    p.reset();
    p.m_position_pkt = P(q.x, q.y);
    p.m_versatz_position = q.shift;
    p.m_rotation = 45;
    l.append(p);
  }
  ASSERT_TRUE(l.write_to_object(h).is_ok());
  gelaender_zaun s;
  s.set_defaults();
  s.set(GZ_POSTS_AT_CORNERS, false);
  gz_migrate_post_alignment(s, h);
  tag_positionen_class same;
  ASSERT_TRUE(same.read_from_object(h).is_ok());
  for (int i = 0; i < same.count(); ++i) EXPECT_EQ(same.at(i)->m_align_post_angle, 0) << i;
  s.set(GZ_POSTS_AT_CORNERS, true);
  gz_migrate_post_alignment(s, h);
  tag_positionen_class r;
  ASSERT_TRUE(r.read_from_object(h).is_ok());
  ASSERT_EQ(r.count(), 5);
  EXPECT_EQ(r.at(0)->m_align_post_angle, 3);  // 0.4 from the corner
  EXPECT_EQ(r.at(0)->m_index_in_path_poly, 2);
  EXPECT_EQ(r.at(1)->m_align_post_angle, 0);  // 0.6 away
  EXPECT_NEAR(r.at(2)->m_rotation, 0, 1e-9);   // shifted along the first edge
  // Shifted along the open path's last edge, whose corner has no next vertex.
  EXPECT_NEAR(r.at(3)->m_rotation, 0, 1e-9);
  EXPECT_NEAR(r.at(4)->m_rotation, 45, 1e-9);  // not shifted: kept
  // Run again, it changes no entry and so writes nothing: the stored count,
  // lowered by hand to four, still stands before the five entries' values
  // (a write would have stored four entries).
  {
    ft12 c(h);
    ASSERT_TRUE(c.read_tag(h, kGZPostTag).is_ok());
    ASSERT_TRUE(c.set_long(1, 4));
    ASSERT_TRUE(c.write_tag(h, kGZPostTag).is_ok());
  }
  gz_migrate_post_alignment(s, h);
  ft12 after(h);
  ASSERT_TRUE(after.read_tag(h, kGZPostTag).is_ok());
  double fifth = 0;
  EXPECT_TRUE(after.get_f64(4 * 9, fifth));
  EXPECT_EQ(fifth, 3000);
}

// On a closed railing the closing edge is part of the path: a shifted post
// standing on it is turned anew like any other.
TEST_F(ListTest, MigrationMeasuresAClosedPathWithItsClosingEdge) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}}, true);
  tag_positionen_class l;
  position_pfosten p;
  p.reset();
  p.m_position_pkt = P(0, 1000);
  p.m_versatz_position = 200;
  p.m_rotation = 45;
  l.append(p);
  ASSERT_TRUE(l.write_to_object(h).is_ok());
  gelaender_zaun s;
  s.set_defaults();
  s.set(GZ_POSTS_AT_CORNERS, true);
  gz_migrate_post_alignment(s, h);
  tag_positionen_class r;
  ASSERT_TRUE(r.read_from_object(h).is_ok());
  ASSERT_EQ(r.count(), 1);
  EXPECT_NEAR(r.at(0)->m_rotation, 0, 1e-9);
}

TEST_F(ListTest, DuplicatesLeaveTheFirstInListOrder) {
  KDObjectHandle h = JD_CreatePolygon(gHostCallBack);
  tag_positionen_class l;
  const double xs[] = {0, 5, 5, 5 + 1e-9, 5 + 1e-7};
  for (int i = 0; i < 5; ++i) {
    position_pfosten p;
    p.reset();
    p.m_position_pkt = P(xs[i], 0);
    p.m_rotation = i;
    l.append(p);
  }
  ASSERT_TRUE(l.write_to_object(h).is_ok());
  gz_remove_duplicate_posts(h);
  tag_positionen_class r;
  ASSERT_TRUE(r.read_from_object(h).is_ok());
  ASSERT_EQ(r.count(), 3);
  EXPECT_DOUBLE_EQ(r.at(1)->m_rotation, 1);
  EXPECT_DOUBLE_EQ(r.at(2)->m_position_pkt.x, 5 + 1e-7);
}

}  // namespace

namespace {

// Every field of every entry, bit for bit.
bool SameEntries(tag_positionen_class& a, tag_positionen_class& b) {
  if (a.count() != b.count()) return false;
  for (int i = 0; i < a.count(); ++i) {
    const position_pfosten &p = *a.at(i), &q = *b.at(i);
    const double pv[] = {p.m_position_pkt.x, p.m_position_pkt.y, p.m_versatz_position, p.m_versatz_unten,
                         p.m_rotation,       p.m_pkt_vorher.x,   p.m_pkt_vorher.y,     p.m_pkt_nachher.x,
                         p.m_pkt_nachher.y};
    const double qv[] = {q.m_position_pkt.x, q.m_position_pkt.y, q.m_versatz_position, q.m_versatz_unten,
                         q.m_rotation,       q.m_pkt_vorher.x,   q.m_pkt_vorher.y,     q.m_pkt_nachher.x,
                         q.m_pkt_nachher.y};
    if (std::memcmp(pv, qv, sizeof pv) != 0 || p.m_ist_orig_pkt != q.m_ist_orig_pkt ||
        p.m_align_post_angle != q.m_align_post_angle || p.m_index_in_path_poly != q.m_index_in_path_poly)
      return false;
  }
  return true;
}

}  // namespace

// The distance table a path keeps after its first calculation gives a second
// calculation on the same path the entries a fresh copy of the path gives,
// with and without post width, open and closed, whole path and per segment.
TEST(PositionCalculation, KeptPathGivesTheFreshPathsEntries) {
  const gz_path open = Path({{0, 0}, {1234.5, 377.25}, {2001, -410.5}, {3333.3, 0}, {5100, 999.9}});
  const gz_path closed = Path({{0, 0}, {4100.7, 0}, {4100.7, 2900.3}, {0, 3300.1}}, true);
  struct Case {
    const char* name;
    int16_t mode;
    int32_t flags;
    double width;
  };
  const Case cases[] = {
      {"fixed, no width", 2, 0, 0},
      {"fixed, width, ends", 2, GZ_POST_AT_START | GZ_POST_AT_END, 0.06},
      {"approx, corners", 1, GZ_POSTS_AT_CORNERS | GZ_POST_AT_START | GZ_POST_AT_END, 0.04},
      {"fixed, pairs", 2, GZ_POST_PAIRS_AT_CORNERS, 0.05},
      {"count, no width", 3, GZ_POST_AT_START, 0},
  };
  for (const Case& c : cases)
    for (const gz_path* path : {&open, &closed}) {
      gelaender_zaun s;
      s.m_pop_abst_pfosten = c.mode;
      s.flags = c.flags;
      s.m_et_abst_pfosten_fix = 0.7;
      s.m_et_abst_pfosten_ca = 0.9;
      s.m_et_abst_pfosten_anzahl = 9;
      s.m_et_durchmesser_rund_pfosten = c.width;
      kxerror e;
      tag_positionen_class first, again, fresh;
      gz_compute_posts(s, *path, first, e);
      gz_compute_posts(s, *path, again, e);
      gz_path copy;
      copy.pts = path->pts;
      copy.kinds = path->kinds;
      copy.closed = path->closed;
      gz_compute_posts(s, copy, fresh, e);
      ASSERT_TRUE(e.is_ok()) << c.name;
      EXPECT_GT(first.count(), 3) << c.name;
      EXPECT_TRUE(SameEntries(first, again)) << c.name << (path->closed ? " closed" : " open");
      EXPECT_TRUE(SameEntries(first, fresh)) << c.name << (path->closed ? " closed" : " open");
      // With a width the side points stand apart from the post; without one
      // both are the post's own point.
      if (c.width > 0) EXPECT_NE(first.at(1)->m_pkt_vorher.x, first.at(1)->m_position_pkt.x) << c.name;
      for (int i = 0; c.width == 0 && i < first.count(); ++i) {
        const position_pfosten& p = *first.at(i);
        EXPECT_TRUE(p.m_pkt_vorher.x == p.m_position_pkt.x && p.m_pkt_vorher.y == p.m_position_pkt.y) << c.name << i;
        EXPECT_TRUE(p.m_pkt_nachher.x == p.m_position_pkt.x && p.m_pkt_nachher.y == p.m_position_pkt.y) << c.name << i;
      }
    }
}
