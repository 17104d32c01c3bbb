// The boolean engine's rules: integer grid and snapping margin, the
// operations on the two groups, holes linked into their rings, smoothing at
// grid x aberration x dgrid, and errors through the current engine's hook.
#include "kbool/booleng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct XY {
  double x, y;
};

// Callers list each corner once, without repeating the first. When AddPoint throws, EndPolygon is
// not reached for that polygon.
void Add(Bool_Engine& e, Bool_Engine::Group g, const std::vector<XY>& pts) {
  e.BeginPolygon(g);
  for (const XY& p : pts) e.AddPoint(p.x, p.y);
  e.EndPolygon();
}

std::vector<XY> Square(double x, double y, double s) { return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}; }

// Shoelace area in drawing units.
double Area(const Bool_Engine& e, const Bool_Engine::Polygon& p) {
  const double u = double(e.GetGrid()) * e.GetDGrid();
  long double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Bool_Engine::Point &q = p[i], &r = p[(i + 1) % p.size()];
    // The factors go to long double before multiplying: the far corner at 15 in the squares below
    // is 1.5e11 units, and its square, 2.25e22, would overflow a 64-bit integer.
    a += (long double)q.x * r.y - (long double)r.x * q.y;
  }
  return double(std::fabs(a) / 2 / u / u);
}

double TotalArea(const Bool_Engine& e) {
  double a = 0;
  // Each area counts as positive, so a hole returned as a polygon of its own would be added, not
  // subtracted.
  for (const Bool_Engine::Polygon& p : e.Results()) a += Area(e, p);
  return a;
}

Bool_Engine& Configured(Bool_Engine& e) {
  // The margin is in drawing units: 1e-7 of one is 1000 of the 1e10 integer units that grid times
  // dgrid, 100 x 1e8, gives it.
  e.SetMarge(1e-7);
  e.SetGrid(100);
  e.SetDGrid(1e8);
  return e;
}

TEST(BoolEngine, OperationsOnTheTwoGroups) {
  // Two 10 x 10 squares share a 5 x 5 corner: Or is 100 + 100 - 25 = 175, ExclusiveOr 175 - 25 =
  // 150 and each difference 100 - 25 = 75.
  struct Case {
    Bool_Engine::Operation op;
    double area;
  } cases[] = {{Bool_Engine::Operation::Or, 175},         {Bool_Engine::Operation::And, 25},
               {Bool_Engine::Operation::ExclusiveOr, 150}, {Bool_Engine::Operation::ASubtractB, 75},
               {Bool_Engine::Operation::BSubtractA, 75}};
  for (const Case& c : cases) {
    Bool_Engine e;
    Configured(e);
    Add(e, Bool_Engine::Group::A, Square(0, 0, 10));
    Add(e, Bool_Engine::Group::B, Square(5, 5, 10));
    e.Run(c.op);
    EXPECT_NEAR(TotalArea(e), c.area, 1e-9) << int(c.op);
  }
}

TEST(BoolEngine, GridAndSnappingMargin) {
  Bool_Engine e;
  Configured(e);
  // 10^10 integer units per drawing unit.
  e.BeginPolygon(Bool_Engine::Group::A);
  e.AddPoint(1.5, -2.25);
  e.AddPoint(1.5 + 5e-8, -2.25);  // within the margin of the point before: merged
  e.AddPoint(3, 0);
  e.AddPoint(1.5, 2);
  e.EndPolygon();
  Add(e, Bool_Engine::Group::B, Square(100, 100, 1));
  e.Run(Bool_Engine::Operation::Or);
  ASSERT_EQ(e.Results().size(), 2u);
  // The order of the results is not assumed: the snapped point is searched in both polygons, and
  // the vertex counts are checked as a sum.
  bool found = false;
  for (const Bool_Engine::Polygon& p : e.Results())
    for (const Bool_Engine::Point& q : p)
      if (q.x == 15000000000 && q.y == -22500000000) found = true;
  EXPECT_TRUE(found);
  EXPECT_EQ(e.Results()[0].size() + e.Results()[1].size(), 3u + 4u);
  // A wider gap than the margin stays.
  Bool_Engine f;
  Configured(f);
  Add(f, Bool_Engine::Group::A, {{0, 0}, {1e-6, 1e-6}, {3, 0}, {0, 2}});
  Add(f, Bool_Engine::Group::B, Square(100, 100, 1));
  f.Run(Bool_Engine::Operation::Or);
  ASSERT_EQ(f.Results().size(), 2u);
  EXPECT_EQ(f.Results()[0].size() + f.Results()[1].size(), 4u + 4u);
}

TEST(BoolEngine, HolesComeBackLinkedIntoTheirRing) {
  Bool_Engine e;
  Configured(e);
  Add(e, Bool_Engine::Group::A, Square(0, 0, 10));
  Add(e, Bool_Engine::Group::B, Square(3, 3, 2));
  e.Run(Bool_Engine::Operation::ASubtractB);
  ASSERT_EQ(e.Results().size(), 1u);
  // Four outer corners, the hole's four with its first repeated to close it, and the outer vertex
  // where the link starts visited again: 10. The link runs out and back, so it adds no area and
  // 100 - 4 = 96 remains.
  EXPECT_EQ(e.Results()[0].size(), 4u + 5u + 1u);
  EXPECT_NEAR(Area(e, e.Results()[0]), 96, 1e-9);
}

TEST(BoolEngine, SmoothingDistanceIsGridTimesAberrationTimesDGrid) {
  // In drawing units the distance is 100 x aberration x 1e8 / 1e10, the aberration itself. The
  // bottom midpoint is 0.001 off its edge and the top one 0.5, so 0.0001 keeps both, 0.01 drops
  // the first and 1 drops both.
  const std::vector<XY> jagged{{0, 0}, {5, 0.001}, {10, 0}, {10, 10}, {5, 10.5}, {0, 10}};
  struct Case {
    double aberration;
    size_t vertices;
  } cases[] = {{0.0001, 6}, {0.01, 5}, {1, 4}};
  for (const Case& c : cases) {
    Bool_Engine e;
    Configured(e);
    e.SetSmoothingAberration(c.aberration);
    Add(e, Bool_Engine::Group::A, jagged);
    e.Run(Bool_Engine::Operation::Smoothen);
    ASSERT_EQ(e.Results().size(), 1u);
    EXPECT_EQ(e.Results()[0].size(), c.vertices) << c.aberration;
  }
}

struct Recording : Bool_Engine {
  std::vector<std::string> seen;
  void Error(const std::string& text) override {
    // Recorded first, because the base call is expected to throw and nothing after it would run.
    seen.push_back(text);
    Bool_Engine::Error(text);
  }
};

TEST(BoolEngine, ErrorsGoThroughTheCurrentEnginesHook) {
  Recording current, other;
  Configured(other);
  Bool_Engine::SetCurrent(&current);
  EXPECT_THROW(Add(other, Bool_Engine::Group::A, {{0, 0}, {std::numeric_limits<double>::infinity(), 1}}),
               Bool_Engine_Error);
  // 1e9 x 1e10 is 1e19, beyond the 9.2e18 or so a signed 64-bit integer holds.
  EXPECT_THROW(Add(other, Bool_Engine::Group::A, {{0, 0}, {1e9, 1}}), Bool_Engine_Error);
  other.SetSmoothingAberration(-1);
  EXPECT_THROW(other.Run(Bool_Engine::Operation::Smoothen), Bool_Engine_Error);
  EXPECT_EQ(current.seen.size(), 3u);
  EXPECT_TRUE(other.seen.empty());
  // With no engine current, the engine's own hook.
  Bool_Engine::SetCurrent(nullptr);
  other.Clear();
  EXPECT_THROW(other.AddPoint(1, 1), Bool_Engine_Error);
  EXPECT_EQ(other.seen.size(), 1u);
  // A deleted engine is no longer current.
  {
    Bool_Engine gone;
    Bool_Engine::SetCurrent(&gone);
    EXPECT_EQ(Bool_Engine::Current(), &gone);
  }
  EXPECT_EQ(Bool_Engine::Current(), nullptr);
}

}  // namespace
