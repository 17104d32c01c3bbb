// The point list: undefined points refused, the clean-ups on the rule's
// examples, arcs, thinning, transfers into lists, arrays and 3D forms, the
// horizontal cut and the order of crossing records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "Win32Time.h"
#include "kx/kxgeom2d.h"
#include "kx/kxpointlist.h"
#include "kx/kxutilities.h"

namespace {

// Literal points go through List into a wp_liste, the method under test changes it, and XY turns
// the result into pairs that are compared exactly as a whole. Several tests keep working on the
// same list, so a step's expected value depends on the steps before it. Transfers also checks raw
// arrays with a separate count, and CrossingOrder compares crossing records. The last test leaves
// lists aside and covers text, number, memory and random helpers.
WorldPt P(double x, double y) { return kx_point(x, y); }
// Stands for an undefined point: add drops it, and reads outside a list return its coordinates.
const WorldPt U = P(-9876, -9876);

// Goes through add, so an undefined point in the braces would be missing from the list.
wp_liste List(std::initializer_list<WorldPt> pts) {
  wp_liste l;
  for (const WorldPt& p : pts) l.add(p);
  return l;
}
std::vector<std::pair<double, double>> XY(const wp_liste& l) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < l.size(); ++i) out.push_back({l.get_x(i), l.get_y(i)});
  return out;
}
using V = std::vector<std::pair<double, double>>;

TEST(KXPointList, BasicsRefuseUndefinedPoints) {
  wp_liste l;
  l.add(U);
  EXPECT_EQ(l.size(), 0);
  EXPECT_EQ(l.last().x, -9876);
  l.add_xy(1, 2);
  // Differs from the last point by 5e-11 in y, which is within the tolerance for equal points, so
  // nothing is added.
  l.add_if_new(P(1, 2 + 5e-11));
  l.add_if_new(P(3, 4));
  EXPECT_EQ(XY(l), (V{{1, 2}, {3, 4}}));
  // An index equal to the size appends: with two points, set(2) makes a third. The set(4) after it
  // would leave a gap and is ignored.
  l.set(2, P(5, 6));
  l.set(4, P(7, 8));
  EXPECT_EQ(l.size(), 3);
  l.set_xy(0, 0, 0);
  EXPECT_EQ(l.get(0).x, 0);
  EXPECT_EQ(l.get(-1).x, -9876);
  EXPECT_EQ(l.get_y(3), -9876);
  l.erase(1);
  // An index past the end changes nothing.
  l.erase(7);
  EXPECT_EQ(XY(l), (V{{0, 0}, {5, 6}}));
  // Takes the first point, not the last: (0, 0) comes out and (5, 6) stays for set_last to
  // overwrite.
  EXPECT_EQ(l.pop().x, 0);
  l.set_last(P(9, 9));
  EXPECT_EQ(XY(l), (V{{9, 9}}));
  l.clamp_y_min(10);
  EXPECT_EQ(l.get_y(0), 10);
  l.clear();
  EXPECT_EQ(l.size(), 0);
  // On an empty list this has to return quietly; there is no result to compare.
  l.remove_last();
}

TEST(KXPointList, AppendsAndRanges) {
  wp_liste a = List({P(0, 0), P(1, 0)});
  wp_liste b = List({P(1, 0), P(1, 0), P(2, 0)});
  EXPECT_FALSE(a.append(nullptr, false));
  // With true, points equal to the current last point are skipped: both (1, 0) of b repeat the end
  // of a, so just (2, 0) arrives.
  ASSERT_TRUE(a.append(&b, true));
  EXPECT_EQ(XY(a), (V{{0, 0}, {1, 0}, {2, 0}}));
  // With false the repeats are kept, so all three points of b are added: 3 + 3 = 6.
  ASSERT_TRUE(a.append_reversed(&b, false));
  EXPECT_EQ(a.size(), 6);
  const WorldPt arr[] = {P(5, 5), U, P(6, 6)};
  wp_liste c;
  EXPECT_FALSE(c.append_array(nullptr, 3, false));
  // The undefined point in the middle of the array is left out while the others arrive in reverse.
  ASSERT_TRUE(c.append_array_reversed(arr, 3, false));
  EXPECT_EQ(XY(c), (V{{6, 6}, {5, 5}}));
  wp_liste d = List({P(9, 9)});
  // Both indices are included and the old content is replaced. Points 1 to 4 of a are (1, 0), (2,
  // 0), (2, 0), (1, 0); the repeated (2, 0) collapses, leaving three.
  d.copy_range(&a, 1, 4);
  EXPECT_EQ(XY(d), (V{{1, 0}, {2, 0}, {1, 0}}));
  // A range that runs backwards, or one that starts below 0 as in the next call, leaves the target
  // as it was.
  d.copy_range(&a, 3, 1);
  EXPECT_EQ(d.size(), 3);
  d.copy_range(&a, -1, 3);
  EXPECT_EQ(d.size(), 3);
}

TEST(KXPointList, CleanUps) {
  wp_liste l = List({P(0, 0), P(0, 0), P(1, 1)});
  l.remove_duplicates();
  EXPECT_EQ(XY(l), (V{{0, 0}, {1, 1}}));

  l = List({P(0, 0), P(1, 0), P(2, 0), P(2, 1)});
  l.remove_redundant();
  EXPECT_EQ(XY(l), (V{{0, 0}, {2, 0}, {2, 1}}));
  // A spike on a horizontal line: the path runs to 2 and back to 1, so the turning point goes and
  // the end point stays.
  l = List({P(0, 0), P(2, 0), P(1, 0)});
  l.remove_redundant();
  EXPECT_EQ(XY(l), (V{{0, 0}, {1, 0}}));
  // A spike that is neither horizontal nor vertical.
  l = List({P(0, 0), P(2, 2), P(1, 1), P(1, 5)});
  l.remove_redundant();
  EXPECT_EQ(XY(l), (V{{0, 0}, {1, 1}, {1, 5}}));

  l = List({P(0, 0), P(1, 0), P(2, 0), P(2, 1)});
  // Drops the points before the end of the opening horizontal run, so the list starts at (2, 0),
  // where the path turns up.
  l.strip_leading_horizontal();
  EXPECT_EQ(XY(l), (V{{2, 0}, {2, 1}}));

  // Going out and back along the same line: the turning point goes.
  l = List({P(0, 0), P(5, 0), P(5, 5), P(8, 5), P(5, 5), P(0, 5)});
  l.remove_returns();
  EXPECT_EQ(XY(l), (V{{0, 0}, {5, 0}, {5, 5}, {0, 5}}));
  // A list that its duplicates bring below three points keeps both.
  l = List({P(0, 0), P(0, 0), P(1, 1)});
  l.remove_returns();
  EXPECT_EQ(XY(l), (V{{0, 0}, {1, 1}}));

  // Two straight runs, a diagonal and a horizontal: the inner points (1, 1) and (3, 2) go, the
  // corners between the runs stay.
  l = List({P(0, 0), P(1, 1), P(2, 2), P(3, 2), P(4, 2), P(4, 0)});
  l.remove_collinear();
  EXPECT_EQ(XY(l), (V{{0, 0}, {2, 2}, {4, 2}, {4, 0}}));

  l.clear();
  for (int i = 0; i < 10; ++i) l.add_xy(i, 0);
  // thin_out works in place, so a copy lets both fractions start from the same ten points.
  wp_liste kept = l;
  kept.thin_out(0.999);
  EXPECT_EQ(kept.size(), 10);
  // Six of the ten points remain; the first and the last are among them.
  l.thin_out(0.5);
  EXPECT_EQ(XY(l), (V{{0, 0}, {1, 0}, {3, 0}, {5, 0}, {7, 0}, {9, 0}}));
}

TEST(KXPointList, Arcs) {
  wp_liste l;
  // The arguments are centre, start, end and step in degrees. The half circle in steps of 90 has
  // one point between its ends, at (0, 1).
  l.add_arc(P(0, 0), P(1, 0), P(-1, 0), 90, false);
  ASSERT_EQ(l.size(), 3);
  EXPECT_NEAR(l.get_x(1), 0, 1e-15);
  EXPECT_NEAR(l.get_y(1), 1, 1e-15);
  // The end is compared exactly because it has to be the given point, not one computed from the
  // angle.
  EXPECT_EQ(l.get_x(2), -1);
  l.clear();
  // A step of 0 adds just the two end points.
  l.add_arc(P(0, 0), P(1, 0), P(-1, 0), 0, true);
  EXPECT_EQ(XY(l), (V{{1, 0}, {-1, 0}}));
  l.clear();
  // From (0, 1) to (1, 0) counter-clockwise: three quarters, steps of 30.
  l.add_arc(P(0, 0), P(0, 1), P(1, 0), 30, true);
  // 270 degrees in steps of 30 are 9 steps, hence 10 points. The last argument turns the order
  // round here: the list begins at (1, 0) and ends at (0, 1), so index 8 lies at 120 degrees,
  // where x is -0.5.
  ASSERT_EQ(l.size(), 10);
  EXPECT_EQ(l.get_x(0), 1);
  EXPECT_EQ(l.get_y(9), 1);
  EXPECT_NEAR(l.get_x(8), -0.5, 1e-12);
}

TEST(KXPointList, Transfers) {
  wp_liste a = List({P(1, 1), P(2, 2), P(3, 3)});
  wp_liste target = List({P(3, 3)});
  // Reversed, the list starts with (3, 3), which the target already ends with, so it is not added
  // twice.
  a.append_to(&target, true);
  EXPECT_EQ(XY(target), (V{{3, 3}, {2, 2}, {1, 1}}));
  a.append_to(nullptr, false);

  WorldPt arr[5] = {P(0, 0)};
  int count = 1;
  a.append_to_array_forward(5, arr, count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(arr[3].x, 3);
  // A result that would exactly fill the capacity changes nothing.
  WorldPt tight[4] = {P(0, 0)};
  count = 1;
  a.append_to_array(4, tight, count, false);
  EXPECT_EQ(count, 1);

  wp3_array plan;
  // The plan form keeps x and y and puts the given value in z; the section form below keeps x,
  // moves y to z and puts the given value in y.
  a.to_3d_plan(7, plan, false);
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[2].z, 7);
  EXPECT_EQ(plan[2].y, 3);
  wp3_array section;
  a.to_3d_section(4, section, true);
  ASSERT_EQ(section.size(), 3u);
  EXPECT_EQ(section[0].x, 3);
  EXPECT_EQ(section[0].y, 4);
  EXPECT_EQ(section[0].z, 3);
  WorldPt3 buf[5] = {{1, 1, 7}};
  count = 1;
  a.to_3d_plan_array(5, 7, buf, count);
  EXPECT_EQ(count, 3);  // (1, 1, 7) repeats the array's last point
  count = 1;
  // One point plus three does not fit a capacity of 3, so the count stays.
  a.to_3d_section_array(3, 0, buf, count);
  EXPECT_EQ(count, 1);
}

TEST(KXPointList, HorizontalCut) {
  wp_liste l = List({P(0, 0), P(5, 5), P(10, 0)});
  double from = -1, to = -1;
  // The return value does not tell whether a cut was found: it is true when the height runs along
  // a horizontal edge. Plain crossings return false and still fill from and to.
  EXPECT_FALSE(l.horizontal_cut(2.5, from, to));
  EXPECT_NEAR(from, 2.5, 1e-12);
  EXPECT_NEAR(to, 7.5, 1e-12);
  from = to = -1;
  EXPECT_FALSE(l.horizontal_cut(5, from, to));
  EXPECT_NEAR(from, 5, 1e-12);
  EXPECT_NEAR(to, 5, 1e-12);
  from = to = -1;
  // Above the peak nothing is crossed and both outputs keep their old values, which is why they
  // are reset first.
  EXPECT_FALSE(l.horizontal_cut(9, from, to));
  EXPECT_EQ(from, -1);
  wp_liste flat = List({P(0, 0), P(0, 3), P(6, 3), P(6, 0)});
  EXPECT_TRUE(flat.horizontal_cut(3, from, to));
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 6);
  // The edge at height 3 runs from x = 6 to x = 2, and the cut is reported in that direction, not
  // sorted.
  wp_liste back = List({P(0, 0), P(6, 3), P(2, 3), P(8, 0)});
  EXPECT_TRUE(back.horizontal_cut(3, from, to));
  EXPECT_EQ(from, 6);
  EXPECT_EQ(to, 2);
}

TEST(KXPointList, CrossingOrder) {
  wp_liste l0 = List({P(0, 0), P(10, 0), P(10, 10)});
  wp_liste l1 = List({P(5, -5), P(5, 5)});
  wp_schnittpunkt a, b;
  EXPECT_EQ(a.index[0], -1);
  EXPECT_EQ(a.point.x, -9876);
  a.index[0] = 0, a.point = P(7, 0);
  b.index[0] = 0, b.point = P(3, 0);
  // Both records lie on segment 0 of the first list, so the distance from its start decides: x = 3
  // comes before x = 7.
  EXPECT_FALSE(wp_schnittpunkt_vor(0, l0, l1, a, b));
  EXPECT_TRUE(wp_schnittpunkt_vor(0, l0, l1, b, a));
  // A lower segment index now wins, whatever the positions on the segments.
  b.index[0] = 1;
  EXPECT_TRUE(wp_schnittpunkt_vor(0, l0, l1, a, b));
  a.index[1] = 0, a.point = P(5, 0);
  b.index[1] = 0, b.point = P(5, -4);
  // The first argument picks the list to order along. On the second, which starts at (5, -5), b is
  // 1 away and a is 5 away.
  EXPECT_TRUE(wp_schnittpunkt_vor(1, l0, l1, b, a));
  wp_schnittpunkt_liste list;
  list.count = 3;
  list.reset();
  EXPECT_EQ(list.count, 0);
}

}  // namespace

TEST(KXUtilities, TextsNumbersAndBlocks) {
  struct Caret {
    const char* text;
    const char* expected;
  };
  // A caret followed by 0 to 3 is replaced; one before another character or at the end stays. In
  // "^^1" the first caret has no digit after it, so it remains.
  for (const Caret& c : {Caret{"a^0b^3c", "aXbXc"}, Caret{"^4 ^x ^", "^4 ^x ^"}, Caret{"^^1", "^X"},
                         Caret{"", ""}, Caret{"^2^2", "XX"}}) {
    TXString text(c.text);
    kx_replace_caret_placeholders(text, TXString("X"));
    EXPECT_EQ(text.GetStdString(), c.expected) << c.text;
  }
  EXPECT_DOUBLE_EQ(kx_string_to_real(TXString("12,5")), 12.5);
  EXPECT_DOUBLE_EQ(kx_string_to_real(TXString("-0.25")), -0.25);
  EXPECT_EQ(kx_compare_strings(TXString("a"), TXString("b")), -1);
  EXPECT_EQ(kx_compare_strings(TXString("b"), TXString("B")), 1);  // by code units: 'b' after 'B'
  EXPECT_EQ(kx_compare_strings(TXString("abc"), TXString("abc")), 0);
  EXPECT_EQ(kx_memory_block_size(nullptr), 0u);
  void* block = std::malloc(100);
  // The allocator may hand out more than was asked for, so the size is a lower bound.
  EXPECT_GE(kx_memory_block_size(block), 100u);
  std::free(block);
  // The same seed gives the same sequence as the C library's own.
  std::srand(7);
  const int first = std::rand();
  std::srand(7);
  EXPECT_EQ(kx_random(), first);
  // The seed is the system's millisecond tick count.
  uint32_t tick = 7;
  // The replaced tick source reads 7 through the pointer, so seeding from it must repeat the first
  // value drawn after srand(7). It is reset before the comparison, once the seed has been taken.
  ydwin32::SetTickSource([](void* at) { return *static_cast<uint32_t*>(at); }, &tick);
  kx_random_seed();
  ydwin32::ResetTickSource(&tick);
  EXPECT_EQ(kx_random(), first);
}

