// 3D vectors, lines, planes and small linear systems.
#include "kx/kxgeom3d.h"

#include <cmath>

#include "kx/kxgeom2d.h"
#include "kx/kxnumeric.h"
#include "kx/kxwp3array.h"

namespace {

// Builds small 3D geometry on componentwise vector helpers, with 1e-10 as the shared limit for
// treating a value as zero. Lines are given as a point plus a direction or as two points, planes
// as an origin plus two spanning vectors. Results go out through reference parameters, and a
// degenerate case is reported by a flag, a return code or coordinates of -9876. The linear systems
// store their matrices by columns and are solved by determinants, the larger of which are expanded
// into smaller ones; the line and plane intersection runs through the 3 x 3 solver.
bool Zero(double x) { return x > -1e-10 && x < 1e-10; }
bool Eq(double a, double b) { return Zero(a - b); }
WorldPt3 Sub(const WorldPt3& a, const WorldPt3& b) { return kx_point3(a.x - b.x, a.y - b.y, a.z - b.z); }
WorldPt3 Add(const WorldPt3& a, const WorldPt3& b) { return kx_point3(a.x + b.x, a.y + b.y, a.z + b.z); }
WorldPt3 Mul(const WorldPt3& a, double s) { return kx_point3(a.x * s, a.y * s, a.z * s); }
double Dot(const WorldPt3& a, const WorldPt3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
WorldPt3 Cross(const WorldPt3& a, const WorldPt3& b) {
  return kx_point3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// Takes its argument by value, so the caller's vector keeps its length. A vector that wp3_is_zero
// accepts comes back unscaled, not as a unit vector.
WorldPt3 Unit(WorldPt3 v) {
  kx_normalize_3d(v);
  return v;
}
// An index other than 0 or 1 reads z, and Set writes z in the same way, so a caller has to check
// the range itself, as wp3_perpendicular_solve does.
double Get(const WorldPt3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void Set(WorldPt3& v, int i, double value) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value; }

}  // namespace

WorldPt3 kx_point3(double x, double y, double z) { return WorldPt3{x, y, z}; }

// With both spanning vectors equal, their cross product is zero, so a plane that was never set
// contains no point.
kx_plane::kx_plane()
    : m_origin{-9876.0, -9876.0, -9876.0}, m_u{-9876.0, -9876.0, -9876.0}, m_v{-9876.0, -9876.0, -9876.0} {}
kx_plane::kx_plane(const WorldPt3& origin, const WorldPt3& u, const WorldPt3& v) : m_origin(origin), m_u(u), m_v(v) {}
void kx_plane::set(const WorldPt3& origin, const WorldPt3& u, const WorldPt3& v) {
  m_origin = origin;
  m_u = u;
  m_v = v;
}
// The normal is not of unit length, so the projection is divided by its length. With origin 0, u =
// (2,0,0) and v = (0,3,0) the normal is (0,0,6); for p = (1,1,0.5) the dot product 3 over 6 gives
// the distance 0.5, which is off the plane.
bool kx_plane::contains(const WorldPt3& p) const {
  WorldPt3 n = Cross(m_u, m_v);
  double len = std::sqrt(Dot(n, n));
  // Written as a negated comparison so that a not-a-number length is refused along with zero,
  // which is what parallel spanning vectors give.
  if (!(len > 0) || !std::isfinite(len)) return false;
  double distance = std::fabs(Dot(Sub(p, m_origin), n)) / len;
  return distance < 1e-10;
}

void kx_midpoint_3d(const WorldPt3& a, const WorldPt3& b, WorldPt3& m) {
  m = kx_point3(kx_mean(a.x, b.x), kx_mean(a.y, b.y), kx_mean(a.z, b.z));
}
void kx_scale_3d(WorldPt3& r, const WorldPt3& v, const double& s) { r = Mul(v, s); }
void kx_normalize_3d(WorldPt3& v) {
  if (wp3_is_zero(v)) return;
  double len = std::sqrt(Dot(v, v));
  v = Mul(v, 1 / len);
}
// Compares unit vectors by component, once as they are and once with the sign turned, so opposite
// directions count as parallel. A zero vector that Unit leaves alone matches no unit vector.
bool kx_vectors_parallel_3d(const WorldPt3& u, const WorldPt3& v) {
  WorldPt3 a = Unit(u), b = Unit(v);
  bool same = Eq(a.x, b.x) && Eq(a.y, b.y) && Eq(a.z, b.z);
  bool opposite = Eq(a.x, -b.x) && Eq(a.y, -b.y) && Eq(a.z, -b.z);
  return same || opposite;
}
// Besides parallel directions, both ends of the second segment must lie in that direction from a
// reference point r on the first. r must differ from c and d, because a zero difference has no
// direction: if a coincides with one of them, b takes over, and if b coincides too, the shared
// ends settle the answer.
bool kx_segments_collinear_3d(const WorldPt3& a, const WorldPt3& b, const WorldPt3& c, const WorldPt3& d) {
  WorldPt3 dir = Sub(b, a);
  if (!kx_vectors_parallel_3d(Sub(d, c), dir)) return false;
  WorldPt3 r = a;
  if (kx_points_equal_1e10(a, c) || kx_points_equal_1e10(a, d)) {
    if (kx_points_equal_1e10(b, c) || kx_points_equal_1e10(b, d)) return true;
    r = b;
  }
  return kx_vectors_parallel_3d(Sub(c, r), dir) && kx_vectors_parallel_3d(Sub(d, r), dir);
}
// Gives the unit vector 90 degrees clockwise from v in plan, that is, along (v.y, -v.x). For v =
// (3,4,5) the start (1,-0.75,0) becomes (0.8,-0.6,0), and the sign test 3.2 + 1.8 is positive, so
// it stays. A vertical v has no plan direction and gets a fixed x direction by the sign of z; a
// zero v gives zero.
void kx_horizontal_perpendicular(const WorldPt3& v, WorldPt3& r) {
  bool zx = Zero(v.x), zy = Zero(v.y), zz = Zero(v.z);
  if (zx && zy) {
    r = zz ? kx_point3(0, 0, 0) : (v.z < 0 ? kx_point3(1, 0, 0) : kx_point3(-1, 0, 0));
    return;
  }
  if (zx) {
    r = v.y > 0 ? kx_point3(1, 0, 0) : kx_point3(-1, 0, 0);
    return;
  }
  if (zy) {
    r = v.x > 0 ? kx_point3(0, -1, 0) : kx_point3(0, 1, 0);
    return;
  }
  // The division relies on the branch above, which has already taken the case of v.y near zero.
  WorldPt3 w = Unit(kx_point3(1, -v.x / v.y, 0));
  if (w.x * v.y + w.y * -v.x < 0) w = Mul(w, -1);
  r = w;
}
// Takes the first row of the table whose pivot component of u and whose determinant are both
// nonzero. Parallel inputs make each determinant zero, so n then receives -9876 in all three
// components.
void kx_common_normal(const WorldPt3& u, const WorldPt3& v, WorldPt3& n) {
  WorldPt3 w = Cross(u, v);
  // (fixed component, pivot component of u, determinant component of w)
  static const int kChoices[6][3] = {{2, 0, 2}, {0, 2, 0}, {0, 1, 0}, {1, 0, 1}, {1, 2, 1}, {2, 1, 2}};
  for (const auto& choice : kChoices) {
    int fixed = choice[0], pivot = choice[1];
    double det = Get(w, choice[2]);
    if (Zero(Get(u, pivot)) || Zero(det)) continue;
    // With the fixed component 1, the cross product scaled so that it is 1.
    WorldPt3 r = Mul(w, 1 / det);
    // Multiplying by 1 / det can miss 1 by a rounding error; setting it makes the component exact
    // before normalizing.
    Set(r, fixed, 1);
    r = Unit(r);
    // Dividing by det has already removed the sign the cross product had, so the direction is
    // settled here: the normal never points downwards.
    if (r.z < 0) r = Mul(r, -1);
    n = r;
    return;
  }
  n = kx_point3(-9876.0, -9876.0, -9876.0);
}
// box holds one corner in elements 0 to 2 and the opposite one in 3 to 5.
void kx_cube_center(const double* box, WorldPt3& m) {
  m = kx_point3(kx_mean(box[0], box[3]), kx_mean(box[1], box[4]), kx_mean(box[2], box[5]));
}

void kx_closest_points_3d(const WorldPt3& p, const WorldPt3& d1, const WorldPt3& q, const WorldPt3& d2, double& s,
                          double& t, WorldPt3& m, bool& ok) {
  // Sets the connecting vector perpendicular to both directions and solves the two equations for s
  // and t. For p = 0, d1 = (1,0,0), q = (0,1,2), d2 = (0,1,0), g is 1, s is 0 and t is -1, so the
  // near points are (0,0,0) and (0,0,2).
  double a = Dot(d1, d1), c = Dot(d2, d2), b = Dot(d1, d2);
  WorldPt3 w = Sub(p, q);
  double g = a * c - b * b;
  // g vanishes for parallel lines and for a direction of no length; s, t and m then keep the
  // caller's values.
  if (Zero(g)) {
    ok = false;
    return;
  }
  s = (c * Dot(d1, w) * -1 + b * Dot(d2, w)) / g;
  t = (a * Dot(d2, w) - b * Dot(d1, w)) / g;
  ok = true;
  kx_midpoint_3d(Add(p, Mul(d1, s)), Add(q, Mul(d2, t)), m);
}

void kx_line_plane_intersection(const WorldPt3& p, const WorldPt3& d, const WorldPt3& o, const WorldPt3& u,
                                const WorldPt3& v, bool& parallel, bool& inPlane, double& t, double& pu, double& pv,
                                WorldPt3& x, bool check) {
  // The outputs are filled with their failure values before the inputs are read, so x must not be
  // the same object as p, d or o.
  x = kx_point3(-9876.0, -9876.0, -9876.0);
  parallel = true;
  inPlane = false;
  t = pu = pv = 0;
  // Equates p + t d with o + pu u + pv v and sorts the unknowns to one side: pu u + pv v + t (-d)
  // = p - o. Hence the negated direction as third column.
  WorldPt3 nd = Mul(d, -1);
  const double m[9] = {u.x, u.y, u.z, v.x, v.y, v.z, nd.x, nd.y, nd.z};
  WorldPt3 r = Sub(p, o);
  const double rhs[3] = {r.x, r.y, r.z};
  double solution[3];
  bool solved = false;
  kx_solve3(m, rhs, solution, solved);
  if (!solved) return;
  pu = solution[0];
  pv = solution[1];
  t = solution[2];
  parallel = false;
  x = Add(p, Mul(d, t));
  if (check) {
    kx_plane plane(o, u, v);
    // The tested point lies a further 100 d beyond the hit, so inPlane becomes true only if even
    // that step stays within the plane's tolerance.
    inPlane = plane.contains(Add(x, Mul(d, 100)));
  }
}

double kx_det2(const double& a, const double& b, const double& c, const double& d) { return a * d - b * c; }
double kx_det3(const double* m) {
  // m by columns: (m0 m1 m2), (m3 m4 m5), (m6 m7 m8); the rule of Sarrus.
  return m[0] * m[4] * m[8] + m[3] * m[7] * m[2] + m[6] * m[1] * m[5] - m[6] * m[4] * m[2] - m[0] * m[7] * m[5] -
         m[3] * m[1] * m[8];
}
namespace {
// The minor of an n x n matrix given by columns without row 0 and column c.
template <int N>
void Minor(const double* m, int col, double* out) {
  int k = 0;
  for (int c = 0; c < N; ++c) {
    if (c == col) continue;
    // Rows start at 1 because the callers expand along row 0. The minor comes out by columns too,
    // so it can be handed straight to the next smaller determinant.
    for (int r = 1; r < N; ++r) out[k++] = m[c * N + r];
  }
}
}  // namespace
double kx_det4(const double* m) {
  double sum = 0, minor[9];
  for (int c = 0; c < 4; ++c) {
    Minor<4>(m, c, minor);
    // m[c * 4] is the row 0 entry of column c, and the signs alternate starting with plus.
    sum += (c % 2 ? -1 : 1) * m[c * 4] * kx_det3(minor);
  }
  return sum;
}
double kx_det5(const double* m) {
  double sum = 0, minor[16];
  for (int c = 0; c < 5; ++c) {
    Minor<5>(m, c, minor);
    sum += (c % 2 ? -1 : 1) * m[c * 5] * kx_det4(minor);
  }
  return sum;
}
namespace {
template <int N>
void Cramer(const double* m, const double* rhs, double* x, bool& solved, double (*det)(const double*)) {
  // solved is an input as well: if it is already true, x stays untouched. A caller must set it to
  // false first, and among calls sharing one flag the first success stands.
  if (solved) return;
  double d = det(m);
  // A matrix holding an infinite or not-a-number entry has no usable
  // determinant: every variable would come out not-a-number while the
  // system reported itself solved, so it counts as unsolved like a zero one.
  if (Zero(d) || !std::isfinite(d)) {
    solved = false;
    return;
  }
  double work[N * N];
  double result[N];
  for (int v = 0; v < N; ++v) {
    // The matrix is copied afresh for each variable, since the previous round has overwritten one
    // column with the right-hand side.
    for (int i = 0; i < N * N; ++i) work[i] = m[i];
    for (int r = 0; r < N; ++r) work[v * N + r] = rhs[r];
    result[v] = det(work) / d;
  }
  // x is written only after all determinants are done, so it may share memory with rhs or m.
  for (int v = 0; v < N; ++v) x[v] = result[v];
  solved = true;
}
double Det2(const double* m) { return kx_det2(m[0], m[1], m[2], m[3]); }
}  // namespace
// The coefficients come by columns: a x + c y = e and b x + d y = f. With a=2, b=0, c=1, d=4, e=5,
// f=4 the determinant is 8, and 16/8 and 8/8 give x = 2, y = 1.
void kx_solve2(const double& a, const double& b, const double& c, const double& d, const double& e, const double& f,
               double& x, double& y, bool& solved) {
  const double m[4] = {a, b, c, d}, rhs[2] = {e, f};
  double r[2];
  // If solved was true on entry, Cramer leaves r unfilled; the remembered value keeps it from
  // being copied into x and y.
  bool was = solved;
  Cramer<2>(m, rhs, r, solved, &Det2);
  if (!was && solved) x = r[0], y = r[1];
}
void kx_solve3(const double* m, const double* rhs, double* x, bool& solved) { Cramer<3>(m, rhs, x, solved, &kx_det3); }
void kx_solve4(const double* m, const double* rhs, double* x, bool& solved) { Cramer<4>(m, rhs, x, solved, &kx_det4); }
void kx_solve5(const double* m, const double* rhs, double* x, bool& solved) { Cramer<5>(m, rhs, x, solved, &kx_det5); }

namespace {
double PlanStep(const WorldPt3& a, const WorldPt3& b) {
  if (Eq(a.x, b.x) && Eq(a.y, b.y)) return 0;
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}
}  // namespace
// Heights grow in proportion to the length walked in plan, ignoring the old z values. For plan
// steps of 3 and 7 with z0 = 0 and z1 = 20, the middle point gets 3/10 * 20 = 6. If all points
// coincide in plan, the inner ones keep their z, and a single point ends up with z1.
void kx_distribute_heights(WorldPt3* points, int32_t n, double z0, double z1) {
  if (!points || n <= 0) return;
  double total = 0;
  for (int32_t i = 1; i < n; ++i) total += PlanStep(points[i - 1], points[i]);
  points[0].z = z0;
  if (total > 0 && n >= 3) {
    double walked = 0;
    for (int32_t i = 1; i < n - 1; ++i) {
      walked += PlanStep(points[i - 1], points[i]);
      points[i].z = z0 + walked / total * (z1 - z0);
    }
  }
  points[n - 1].z = z1;
}
void kx_distribute_heights(std::vector<WorldPt3>& points, double z0, double z1) {
  kx_distribute_heights(points.data(), int32_t(points.size()), z0, z1);
}
// Only x is limited, and an undefined bound is skipped. The upper bound is applied last, so it
// wins if lo exceeds hi.
void kx_clamp_first_coordinates(double lo, double hi, WorldPt3* points, int32_t n) {
  if (!points || n < 1) return;
  for (int32_t i = 0; i < n; ++i) {
    double& v = points[i].x;
    if (kx_is_defined(lo) && lo > v) v = lo;
    if (kx_is_defined(hi) && v > hi) v = hi;
  }
}

// Looks for a point i apart from point 0 and a point j off the line through both, then tests the
// rest against the plane of these three. If there is no such i or j, the points coincide or are
// collinear and count as planar.
bool wp3_array_is_planar(const WorldPt3* points, int32_t count) {
  if (!points || count <= 3) return true;
  int32_t i = 1;
  while (i < count && kx_points_equal_1e10(points[i], points[0])) ++i;
  if (i >= count) return true;
  WorldPt3 u = Sub(points[i], points[0]);
  int32_t j = -1;
  for (int32_t k = 1; k < count; ++k) {
    // A point coinciding with point 0 gives a zero difference, which would not pass as parallel
    // and would be taken for j, leaving a plane without a normal.
    if (k == i || kx_points_equal_1e10(points[k], points[0]) || kx_points_equal_1e10(points[k], points[i])) continue;
    if (!kx_vectors_parallel_3d(Sub(points[k], points[0]), u)) {
      j = k;
      break;
    }
  }
  if (j < 0) return true;
  kx_plane plane(points[0], u, Sub(points[j], points[0]));
  for (int32_t k = 1; k < count; ++k) {
    if (k == i || k == j) continue;
    if (!plane.contains(points[k])) return false;
  }
  return true;
}
bool wp3_array_is_planar(const std::vector<WorldPt3>& points) {
  return wp3_array_is_planar(points.data(), int32_t(points.size()));
}

// The lines are endless: ta is 0 at p1 and 1 at p2 but may lie outside that range, and likewise tb
// between p3 and p4. On false none of the outputs is written.
bool wp3_lines_closest_points(const WorldPt3& p1, const WorldPt3& p2, const WorldPt3& p3, const WorldPt3& p4,
                              WorldPt3& pa, WorldPt3& pb, double& ta, double& tb) {
  WorldPt3 d21 = Sub(p2, p1), d43 = Sub(p4, p3), d13 = Sub(p1, p3);
  auto allZero = [](const WorldPt3& v) { return Zero(v.x) && Zero(v.y) && Zero(v.z); };
  if (allZero(d43) || allZero(d21)) return false;
  double d4321 = Dot(d43, d21), d2121 = Dot(d21, d21), d4343 = Dot(d43, d43);
  double denominator = d2121 * d4343 - d4321 * d4321;
  if (Zero(denominator)) return false;
  double d1343 = Dot(d13, d43), d1321 = Dot(d13, d21);
  double a = (d1343 * d4321 - d1321 * d4343) / denominator;
  double b = (d1343 + a * d4321) / d4343;
  ta = a;
  tb = b;
  pa = Add(p1, Mul(d21, a));
  pb = Add(p3, Mul(d43, b));
  return true;
}

// Returns 0 for separate parallel planes, 1 for coinciding ones and 2 for a line through a and b;
// a and b are set only with 2. For z = 5 with normal (0,0,1) and x = 2 with normal (1,0,0), c is
// (0,1,0), so a = (2,0,5) and b = (2,1,5).
int32_t wp3_planes_intersection(const WorldPt3& p1, const WorldPt3& n1, const WorldPt3& p2, const WorldPt3& n2,
                                WorldPt3& a, WorldPt3& b) {
  WorldPt3 c = Cross(n1, n2);
  if (std::fabs(c.x) + std::fabs(c.y) + std::fabs(c.z) < 1e-10) return Zero(Dot(Sub(p2, p1), n1)) ? 1 : 0;
  double d1 = -Dot(n1, p1), d2 = -Dot(n2, p2);
  // The largest component of c becomes the divisor and its coordinate is set to 0. It cannot
  // vanish here, because the sum of all three has passed the limit above.
  double ax = std::fabs(c.x), ay = std::fabs(c.y), az = std::fabs(c.z);
  WorldPt3 r{0, 0, 0};
  if (ay < ax && ax > az) {
    // x = 0: n1.y y + n1.z z = -d1, n2.y y + n2.z z = -d2; c.x = n1.y n2.z - n1.z n2.y.
    r.y = (d2 * n1.z - d1 * n2.z) / c.x;
    r.z = (d1 * n2.y - d2 * n1.y) / c.x;
  } else if (ay >= ax && ay > az) {
    // y = 0; c.y = n1.z n2.x - n1.x n2.z.
    r.z = (d2 * n1.x - d1 * n2.x) / c.y;
    r.x = (d1 * n2.z - d2 * n1.z) / c.y;
  } else {
    // z = 0; c.z = n1.x n2.y - n1.y n2.x.
    r.x = (d2 * n1.y - d1 * n2.y) / c.z;
    r.y = (d1 * n2.x - d2 * n1.x) / c.z;
  }
  a = r;
  b = Add(r, c);
  return 2;
}

// Finds v with component j equal to 1 and perpendicular to both a and b; i, j and k must be
// distinct. Component k is eliminated through a, which gives component i, and k follows from it.
// The return value is j in every case, so success shows only in done, which must be false on
// entry.
int16_t wp3_perpendicular_solve(int16_t i, int16_t j, int16_t k, const WorldPt3& a, const WorldPt3& b, WorldPt3& v,
                                bool& done) {
  if (done || i < 0 || i > 2 || j < 0 || j > 2 || k < 0 || k > 2) return j;
  double ak = Get(a, k);
  if (Zero(ak)) return j;
  double x = ak * Get(b, i) - Get(a, i) * Get(b, k);
  if (Zero(x)) return j;
  WorldPt3 r = v;
  Set(r, j, 1);
  double vi = -(Get(b, j) * ak - Get(b, k) * Get(a, j)) / x;
  Set(r, i, vi);
  Set(r, k, (-(vi * Get(a, i)) - Get(a, j)) / ak);
  v = r;
  done = true;
  return j;
}
void wp3_orient_up(WorldPt3& v) {
  if (v.z < 0) v = Mul(v, -1);
}
