// 3D point lists: heights, densifying, trimming and clean-up.
#include "kx/kxwp3array.h"

#include <algorithm>
#include <cmath>

#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxnumeric.h"

namespace {

constexpr double kTolerance = 1e-13;
bool Zero(double x) { return x > -1e-10 && x < 1e-10; }
bool Eq(double a, double b) { return Zero(a - b); }
WorldPt Plan(const WorldPt3& p) { return kx_point(p.x, p.y); }

double PlanLength(const WorldPt3& a, const WorldPt3& b) {
  if (std::fabs(a.x - b.x) < 1e-10 && std::fabs(a.y - b.y) < 1e-10) return 0;
  return std::hypot(b.x - a.x, b.y - a.y);
}
double Length3(const WorldPt3& a, const WorldPt3& b) { return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z)); }

bool NearlyEqual(double a, double b) {
  double fa = std::fabs(a), fb = std::fabs(b), d = std::fabs(a - b);
  if (fa <= kTolerance || fb <= kTolerance) return d <= kTolerance;
  return d <= kTolerance * std::max(fa, fb);
}

bool Valid(const WorldPt3* points, int32_t count) { return points && count > 0; }

}  // namespace

bool wp3_nearly_equal(const WorldPt3& a, const WorldPt3& b) {
  return NearlyEqual(a.x, b.x) && NearlyEqual(a.y, b.y) && NearlyEqual(a.z, b.z);
}
bool wp3_is_zero(const WorldPt3& p) {
  return std::fabs(p.x) <= kTolerance && std::fabs(p.y) <= kTolerance && std::fabs(p.z) <= kTolerance;
}

void wp3_array_z_along_length(WorldPt3* points, int32_t count, double zFirst, double zLast) {
  if (!Valid(points, count)) return;
  double total = 0;
  for (int32_t i = 1; i < count; ++i) total += PlanLength(points[i - 1], points[i]);
  if (Zero(total)) {
    for (int32_t i = 0; i < count; ++i) points[i].z = kx_mean(zFirst, zLast);
    return;
  }
  double walked = 0;
  points[0].z = zFirst;
  for (int32_t i = 1; i < count - 1; ++i) {
    walked += PlanLength(points[i - 1], points[i]);
    points[i].z = zFirst + walked / total * (zLast - zFirst);
  }
  points[count - 1].z = zLast;
}
void wp3_array_z_along_length(wp3_array& points, double zFirst, double zLast) {
  wp3_array_z_along_length(points.data(), int32_t(points.size()), zFirst, zLast);
}

void wp3_array_z_along_direction(WorldPt3* points, int32_t count, double zFirst, double zLast, double angle) {
  if (!Valid(points, count)) return;
  double mean = kx_mean(zFirst, zLast);
  if (count == 1) {
    points[0].z = mean;
    return;
  }
  WorldPt p0 = Plan(points[0]);
  double d = kx_distance_2d(p0, Plan(points[count - 1]));
  double c, s;
  kx_unit_vector(angle, c, s);
  WorldPt q = kx_point(p0.x + 50 * d * c, p0.y + 50 * d * s);
  auto all = [&](double z) {
    for (int32_t i = 0; i < count; ++i) points[i].z = z;
  };
  if (Eq(q.x, p0.x) && Eq(q.y, p0.y)) return all(mean);
  std::vector<double> v(size_t(count), 0.0);
  double longest = 0;
  for (int32_t i = 1; i < count; ++i) {
    WorldPt foot;
    kx_perpendicular_foot(foot, Plan(points[i]), p0, q);
    v[size_t(i)] = kx_distance_2d(p0, foot);
    longest = std::max(longest, v[size_t(i)]);
  }
  if (longest <= 0) return all(mean);
  for (int32_t i = 0; i < count; ++i)
    points[i].z = Eq(v[size_t(i)], longest) ? zLast : zFirst + v[size_t(i)] / longest * (zLast - zFirst);
}
void wp3_array_z_along_direction(wp3_array& points, double zFirst, double zLast, double angle) {
  wp3_array_z_along_direction(points.data(), int32_t(points.size()), zFirst, zLast, angle);
}
void wp3_array_z_along_x(WorldPt3* points, int32_t count, double zFirst, double zLast) {
  wp3_array_z_along_direction(points, count, zFirst, zLast, 0);
}
void wp3_array_z_along_y(WorldPt3* points, int32_t count, double zFirst, double zLast) {
  wp3_array_z_along_direction(points, count, zFirst, zLast, kx_pi / 2);
}
void wp3_array_z_along_x(wp3_array& points, double zFirst, double zLast) {
  wp3_array_z_along_direction(points, zFirst, zLast, 0);
}
void wp3_array_z_along_y(wp3_array& points, double zFirst, double zLast) {
  wp3_array_z_along_direction(points, zFirst, zLast, kx_pi / 2);
}

void wp3_array_z_by_slope(bool fromStart, double zStart, double slope, WorldPt3* points, int32_t count) {
  if (!Valid(points, count)) return;
  if (count == 1) {
    points[0].z = zStart;
    return;
  }
  double t = std::tan(kx_deg_to_rad_value(std::fabs(slope), true));
  double walked = 0;
  for (int32_t k = 0; k < count; ++k) {
    int32_t i = fromStart ? k : count - 1 - k;
    if (k > 0) walked += PlanLength(points[fromStart ? i - 1 : i + 1], points[i]);
    points[i].z = slope > 0 ? zStart + walked * t : zStart - walked * t;
  }
}
void wp3_array_z_by_slope(bool fromStart, double zStart, double slope, wp3_array& points) {
  wp3_array_z_by_slope(fromStart, zStart, slope, points.data(), int32_t(points.size()));
}

namespace {
// Points of the densified list, written into out (count + extra places).
std::vector<WorldPt3> Densified(const WorldPt3* points, int32_t count, int32_t extra) {
  std::vector<double> length(size_t(count - 1)), weight(size_t(count - 1));
  std::vector<int32_t> added(size_t(count - 1), 0);
  for (int32_t k = 0; k + 1 < count; ++k) length[size_t(k)] = weight[size_t(k)] = Length3(points[k], points[k + 1]);
  for (int32_t n = 0; n < extra; ++n) {
    size_t best = 0;
    for (size_t k = 1; k < weight.size(); ++k)
      if (weight[k] > weight[best]) best = k;
    added[best] += 1;
    weight[best] = length[best] / added[best];
  }
  std::vector<WorldPt3> out;
  out.reserve(size_t(count + extra));
  for (int32_t k = 0; k + 1 < count; ++k) {
    const WorldPt3 &a = points[k], &b = points[k + 1];
    out.push_back(a);
    int32_t m = added[size_t(k)];
    for (int32_t j = 1; j <= m; ++j) {
      double f = double(j) / (m + 1);
      out.push_back(WorldPt3{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f});
    }
  }
  out.push_back(points[count - 1]);
  return out;
}
}  // namespace

void wp3_array_densify(int32_t extra, WorldPt3* points, int32_t capacity, int32_t& count) {
  if (extra < 1 || count >= capacity || count <= 1 || capacity <= 0 || !points) return;
  if (count + extra > capacity - 2) extra = capacity - count - 2;
  if (extra <= 0) return;
  std::vector<WorldPt3> out = Densified(points, count, extra);
  std::copy(out.begin(), out.end(), points);
  count = int32_t(out.size());
}
void wp3_array_densify(int32_t extra, wp3_array& points) {
  if (extra < 1 || points.size() < 2) return;
  points = Densified(points.data(), int32_t(points.size()), extra);
}

void wp3_segment_extend(const WorldPt3& a, const WorldPt3& b, double before, double after, WorldPt3& start,
                        WorldPt3& end) {
  double g = PlanLength(a, b);
  if (!(g > 0)) {
    // Without a plan length there is no direction: the ends stay.
    start = a;
    end = b;
    return;
  }
  double c, s;
  kx_unit_vector(kx_direction_angle(Plan(a), Plan(b)), c, s);
  WorldPt3 ns{a.x - before * c, a.y - before * s, 0};
  WorldPt3 ne{a.x + (g + after) * c, a.y + (g + after) * s, 0};
  if (a.z > b.z) {
    ns.z = a.z + (a.z - b.z) * before / g;
    ne.z = b.z - (a.z - b.z) * after / g;
  } else {
    ns.z = a.z - (b.z - a.z) * before / g;
    ne.z = b.z + (b.z - a.z) * after / g;
  }
  start = ns;
  end = ne;
}

bool wp3_point_on_segment(const WorldPt3& p, const WorldPt3& a, const WorldPt3& c) {
  if (wp3_nearly_equal(p, a) || wp3_nearly_equal(p, c)) return true;
  if (Eq(p.z, a.z) && Eq(a.z, c.z)) return kx_point_on_segment_tol(Plan(p), Plan(a), Plan(c), 1e-10);
  if (Eq(p.x, a.x) && Eq(a.x, c.x))
    return kx_point_on_segment_tol(kx_point(p.y, p.z), kx_point(a.y, a.z), kx_point(c.y, c.z), 1e-10);
  if (Eq(p.y, a.y) && Eq(a.y, c.y))
    return kx_point_on_segment_tol(kx_point(p.x, p.z), kx_point(a.x, a.z), kx_point(c.x, c.z), 1e-10);
  auto unit = [](WorldPt3 v) {
    if (wp3_is_zero(v)) return v;
    double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return WorldPt3{v.x / len, v.y / len, v.z / len};
  };
  WorldPt3 u1 = unit({p.x - a.x, p.y - a.y, p.z - a.z}), u2 = unit({c.x - a.x, c.y - a.y, c.z - a.z});
  if (std::fabs(u1.x - u2.x) >= 1e-9 || std::fabs(u1.y - u2.y) >= 1e-9 || std::fabs(u1.z - u2.z) >= 1e-9) return false;
  return Length3(a, p) <= Length3(a, c);
}

void wp3_array_remove_collinear(WorldPt3* points, int32_t& count) {
  if (!points || count < 3) return;
  for (int pass = 0; pass < 10000 && count > 2; ++pass) {
    bool removed = false;
    for (int32_t i = 1; i + 1 < count; ++i) {
      if (wp3_point_on_segment(points[i], points[i - 1], points[i + 1])) {
        std::move(points + i + 1, points + count, points + i);
        --count;
        removed = true;
        break;
      }
    }
    if (!removed) break;
  }
}
void wp3_array_remove_collinear(wp3_array& points) {
  auto count = int32_t(points.size());
  wp3_array_remove_collinear(points.data(), count);
  points.resize(size_t(count));
}

double wp3_array_length(const WorldPt3* points, int32_t count, int32_t from, int32_t to) {
  if (!points || from >= to || from < 0 || to >= count) return 0;
  double sum = 0;
  for (int32_t i = from; i < to; ++i) sum += Length3(points[i], points[i + 1]);
  return sum;
}
double wp3_array_length(const wp3_array& points, int32_t from, int32_t to) {
  return wp3_array_length(points.data(), int32_t(points.size()), from, to);
}

void wp3_array_cut_start_at_line(const WorldPt& l1, const WorldPt& l2, double maxLength, WorldPt3* points,
                                 int32_t& count) {
  if (!points || count < 2) return;
  if (!kx_point_is_defined(l1) || !kx_point_is_defined(l2) || kx_points_equal(l1, l2)) return;
  if (maxLength <= 0) maxLength = 1e20;
  double walked = 0;
  for (int32_t i = 0; i + 1 < count; ++i) {
    const WorldPt3 &p = points[i], &q = points[i + 1];
    double a = PlanLength(p, q);
    if (a == 0) continue;
    bool parallel = false, within = false;
    WorldPt x;
    kx_line_intersection_2d(l1, l2, Plan(p), Plan(q), parallel, within, x);
    if (!parallel && kx_point_on_segment_tol(x, Plan(p), Plan(q), 1e-10)) {
      double d = kx_distance_2d(Plan(p), x);
      if (walked + d >= maxLength) return;
      WorldPt3 cut{x.x, x.y, p.z + d / a * (q.z - p.z)};
      points[i] = cut;
      std::move(points + i, points + count, points);
      count -= i;
      return;
    }
    walked += a;
    if (walked >= maxLength) return;
  }
}
void wp3_array_cut_start_at_line(const WorldPt& l1, const WorldPt& l2, double maxLength, wp3_array& points) {
  auto count = int32_t(points.size());
  wp3_array_cut_start_at_line(l1, l2, maxLength, points.data(), count);
  points.resize(size_t(count));
}
void wp3_array_cut_end_at_line(const WorldPt& l1, const WorldPt& l2, double maxLength, WorldPt3* points,
                               int32_t& count) {
  if (!points || count < 2) return;
  wp3_array_reverse(points, count);
  wp3_array_cut_start_at_line(l2, l1, maxLength, points, count);
  wp3_array_reverse(points, count);
}
void wp3_array_cut_end_at_line(const WorldPt& l1, const WorldPt& l2, double maxLength, wp3_array& points) {
  auto count = int32_t(points.size());
  wp3_array_cut_end_at_line(l1, l2, maxLength, points.data(), count);
  points.resize(size_t(count));
}

void wp3_array_reverse(WorldPt3* points, int32_t count) {
  if (points && count > 1) std::reverse(points, points + count);
}
void wp3_array_reverse(wp3_array& points) { std::reverse(points.begin(), points.end()); }

void wp3_array_assign(const WorldPt3* points, int32_t count, wp3_array& out) {
  if (!points) return;
  out.assign(points, points + std::max(count, 0));
}
void wp3_array_copy_out(int32_t capacity, const wp3_array& points, WorldPt3* out, int32_t& count) {
  if (!out || capacity < 0 || size_t(capacity) < points.size()) return;
  std::copy(points.begin(), points.end(), out);
  count = int32_t(points.size());
}
