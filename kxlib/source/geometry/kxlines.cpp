// Line and segment intersection and the point relations built on it.
#include "kx/kxlines.h"

#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlocale.h"
#include "kx/kxnumeric.h"
#include "kx/kxvalueformat.h"

namespace {

bool Zero(double x) { return x > -1e-10 && x < 1e-10; }
bool Eq(double a, double b) { return Zero(a - b); }
WorldPt Undefined() { return kx_point(-9876.0, -9876.0); }
WorldPt NotSet() { return kx_point(1e100, 1e100); }

struct LineFacts {
  bool vertical = false, horizontal = false;
  double m = 0, c = 0;
};

LineFacts Facts(const WorldPt& p, const WorldPt& q) {
  LineFacts f;
  f.vertical = Eq(p.x, q.x);
  f.horizontal = Eq(p.y, q.y);
  if (!f.vertical) {
    f.m = (q.y - p.y) / (q.x - p.x);
    f.c = p.y - p.x * f.m;
    if (!(f.m > -1e6 && f.m < 1e6)) f.vertical = true;
  }
  return f;
}

// The foot of the perpendicular from p on line ab, through a probe point
// at the given distance on the perpendicular.
WorldPt Foot(const WorldPt& p, const WorldPt& a, const WorldPt& b, double probe, WorldPt* probePoint = nullptr) {
  WorldPt q = kx_polar_point(p, kx_direction_angle(a, b) + kx_pi / 2, probe);
  if (probePoint) *probePoint = q;
  bool parallel = false, within = false;
  WorldPt f = NotSet();
  kx_line_intersection_2d(a, b, p, q, parallel, within, f);
  return f;
}

}  // namespace

void kx_line_intersection_2d(const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d, bool& parallel,
                             bool& within, WorldPt& p) {
  parallel = true;
  within = false;
  p = Undefined();
  if (kx_points_equal(a, b) || kx_points_equal(c, d)) return;
  LineFacts l1 = Facts(a, b), l2 = Facts(c, d);
  if (l1.vertical && l2.vertical) return;
  WorldPt r;
  if (l1.vertical) {
    r = kx_point(a.x, a.x * l2.m + l2.c);
  } else if (l2.vertical) {
    r = kx_point(c.x, c.x * l1.m + l1.c);
  } else {
    if (Zero(l1.m - l2.m)) return;
    double x = (l2.c - l1.c) / (l1.m - l2.m);
    r = kx_point(x, x * l1.m + l1.c);
  }
  // NaN coordinates fail this test too, so they never leave as a result.
  if (!(std::fabs(r.x) <= 1e100 && std::fabs(r.y) <= 1e100)) return;
  parallel = false;
  if (l1.vertical) r.x = kx_mean(a.x, b.x);
  if (l2.vertical) r.x = kx_mean(c.x, d.x);
  if (l1.horizontal) r.y = kx_mean(a.y, b.y);
  if (l2.horizontal) r.y = kx_mean(c.y, d.y);
  p = r;
  within = kx_point_in_segment_box(p, a, b) && kx_point_in_segment_box(p, c, d);
}

bool kx_point_in_segment_box(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  auto inside = [](double v, double lo, double hi) { return (v >= lo || Eq(v, lo)) && (v <= hi || Eq(v, hi)); };
  return inside(p.x, std::min(a.x, b.x), std::max(a.x, b.x)) && inside(p.y, std::min(a.y, b.y), std::max(a.y, b.y));
}

namespace {
bool Between(const WorldPt& a, const WorldPt& m, const WorldPt& b, bool& nearA, bool coincidentA, bool coincidentB) {
  if (coincidentA) {
    nearA = true;
    return true;
  }
  if (coincidentB) {
    nearA = false;
    return true;
  }
  double ab = kx_distance_2d(a, b), am = kx_distance_2d(a, m), bm = kx_distance_2d(b, m);
  if (ab > am && ab > bm) return true;
  nearA = bm > am;
  return false;
}
}  // namespace

bool kx_point_between(const WorldPt& a, const WorldPt& m, const WorldPt& b, bool& nearA) {
  return Between(a, m, b, nearA, kx_points_equal(m, a), kx_points_equal(m, b));
}
bool kx_point_between_tol(const WorldPt& a, const WorldPt& m, const WorldPt& b, double tol, bool& nearA) {
  return Between(a, m, b, nearA, kx_points_equal_tol(m, a, tol), kx_points_equal_tol(m, b, tol));
}

bool kx_point_on_segment_tol(const WorldPt& p, const WorldPt& a, const WorldPt& b, double tol) {
  double pa = kx_distance_2d(p, a), pb = kx_distance_2d(p, b);
  if (tol >= pa || tol >= pb) return true;
  bool atEnd = kx_points_equal_tol(p, a, tol) || kx_points_equal_tol(p, b, tol);
  if (!atEnd) {
    double ab = kx_distance_2d(a, b);
    if (!(ab > pa && ab > pb)) return false;
  }
  if (atEnd) return true;
  WorldPt f = Foot(p, a, b, 100);
  return tol >= kx_distance_2d(f, p);
}
bool kx_point_on_segment(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  return kx_point_on_segment_tol(p, a, b, 1e-10);
}

bool kx_point_right_of_line(const WorldPt& p, const WorldPt& a, const WorldPt& b, bool& onLine) {
  onLine = false;
  WorldPt q;
  WorldPt f = Foot(p, a, b, 100, &q);
  if (Eq(f.x, p.x) && Eq(f.y, p.y)) {
    onLine = true;
    return false;
  }
  double fq = kx_distance_2d(f, q), fp = kx_distance_2d(f, p), qp = kx_distance_2d(q, p);
  if (kx_points_equal(q, p) || (fq > fp && fq > qp)) return false;
  return true;
}
bool kx_point_right_of_line(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  bool onLine = false;
  return kx_point_right_of_line(p, a, b, onLine);
}

double kx_distance_to_line(const WorldPt& p, const WorldPt& a, const WorldPt& b, WorldPt& foot, bool& leftOrOn) {
  WorldPt q;
  foot = Foot(p, a, b, 10000, &q);
  double d = kx_distance_2d(p, foot);
  bool nearA = false;
  if (kx_point_between(p, foot, q, nearA))
    leftOrOn = !kx_point_right_of_line(p, a, b);
  else
    leftOrOn = kx_distance_2d(q, foot) > kx_distance_2d(p, foot);
  return d;
}
double kx_distance_to_line(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  WorldPt f;
  bool side = false;
  return kx_distance_to_line(p, a, b, f, side);
}

double kx_distance_to_segment(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  WorldPt f = NotSet();
  bool side = false;
  double d = kx_distance_to_line(p, a, b, f, side);
  bool nearA = false;
  if (kx_point_between(a, f, b, nearA)) return d;
  return nearA ? kx_distance_2d(p, a) : kx_distance_2d(p, b);
}

WorldPt& kx_perpendicular_foot(WorldPt& foot, const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  foot = Undefined();
  if (!kx_points_equal(a, b)) foot = Foot(p, a, b, 100);
  return foot;
}

bool kx_point_in_strip(const WorldPt& p, const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d) {
  if (kx_points_equal(a, b)) return false;
  WorldPt m;
  kx_midpoint_2d(c, d, m);
  bool onLine = false;
  bool r1 = kx_point_right_of_line(p, a, b, onLine);
  bool r2 = kx_point_right_of_line(m, a, b);
  if (!onLine && r1 != r2) return false;
  return kx_distance_to_line(p, a, b) <= kx_distance_to_line(m, a, b);
}

bool kx_vectors_parallel_2d(const WorldPt& u, const WorldPt& v) {
  WorldPt a = u, b = v;
  kx_normalize_2d_nearly(a);
  kx_normalize_2d_nearly(b);
  bool same = std::fabs(a.x - b.x) < 1e-8 && std::fabs(a.y - b.y) < 1e-8;
  bool opposite = std::fabs(a.x + b.x) < 1e-8 && std::fabs(a.y + b.y) < 1e-8;
  return same || opposite;
}

namespace {
WorldPt Minus(const WorldPt& p, const WorldPt& q) { return kx_point(p.x - q.x, p.y - q.y); }
}  // namespace

bool kx_segments_collinear(const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d) {
  WorldPt dir = Minus(b, a);
  if (!kx_vectors_parallel_2d(Minus(d, c), dir)) return false;
  WorldPt r = a;
  if (kx_points_equal(a, c) || kx_points_equal(a, d)) {
    if (kx_points_equal(b, c) || kx_points_equal(b, d)) return true;
    r = b;
  }
  return kx_vectors_parallel_2d(Minus(c, r), dir) && kx_vectors_parallel_2d(Minus(d, r), dir);
}

void kx_line_coefficients(const WorldPt& p, const WorldPt& q, double& a, double& b, double& c) {
  if (Zero(q.x - p.x)) {
    a = 1, b = 0, c = -p.x;
    return;
  }
  double m = (q.y - p.y) / (q.x - p.x);
  a = m, b = -1, c = p.y - p.x * m;
}
double kx_line_y_at_x(const WorldPt& a, const WorldPt& b, const double& x) {
  if (Eq(a.x, b.x)) return -9876.0;
  if (Eq(x, a.x)) return a.y;
  if (Eq(x, b.x)) return b.y;
  double m = (b.y - a.y) / (b.x - a.x);
  return x * m + (a.y - a.x * m);
}
double kx_line_y_at_x(const double& x1, const double& y1, const double& x2, const double& y2, const double& x) {
  return kx_line_y_at_x(kx_point(x1, y1), kx_point(x2, y2), x);
}
double kx_line_y_from_coefficients(double a, double b, double c, double x) {
  return Zero(b) ? -9876.0 : (-c - a * x) / b;
}

bool kx_offset_segment(const WorldPt& a, const WorldPt& b, double d, WorldPt& a2, WorldPt& b2) {
  WorldPt ca = a, cb = b;
  a2 = Undefined();
  b2 = Undefined();
  if (kx_points_equal(ca, cb)) return false;
  if (Zero(d)) {
    a2 = ca, b2 = cb;
    return true;
  }
  double angle = kx_direction_angle(ca, cb) + (d > 0 ? kx_pi / 2 : -kx_pi / 2);
  a2 = kx_polar_point(ca, angle, std::fabs(d));
  b2 = kx_polar_point(cb, angle, std::fabs(d));
  return true;
}
void kx_extend_segment(const WorldPt& a, const WorldPt& b, double before, double after, WorldPt& a2, WorldPt& b2) {
  WorldPt ca = a, cb = b;
  double angle = kx_direction_angle(ca, cb), len = kx_distance_2d(ca, cb);
  b2 = kx_polar_point(ca, angle, len + after);
  a2 = kx_polar_point(ca, angle, -before);
}
void kx_extend_segment(const WorldPt& a, const WorldPt& b, double d, WorldPt& a2, WorldPt& b2) {
  kx_extend_segment(a, b, d, d, a2, b2);
}
double kx_extend_segment_exact(const WorldPt3& a, const WorldPt3& b, double before, double after, WorldPt3& a2,
                               WorldPt3& b2) {
  const WorldPt3 ca = a, cb = b;
  const double dx = cb.x - ca.x, dy = cb.y - ca.y;
  double run = std::hypot(dx, dy);
  if (run < 1e-10) run = 0;
  double deg = run > 0 ? std::atan2(dy, dx) * 180 / kx_pi : 0;
  if (deg < 0) deg += 360;
  // Along an axis the step is exact, free of the sine's and cosine's last
  // bits.
  double ux = std::cos(deg * kx_pi / 180), uy = std::sin(deg * kx_pi / 180);
  const double axes[][3] = {{0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {270, 0, -1}, {360, 1, 0}};
  for (const auto& axis : axes)
    if (std::fabs(deg - axis[0]) < 1e-10) ux = axis[1], uy = axis[2];
  const double slope = run > 0 ? (cb.z - ca.z) / run : 0;
  a2.x = ca.x - before * ux, a2.y = ca.y - before * uy, a2.z = ca.z - before * slope;
  b2.x = ca.x + (run + after) * ux, b2.y = ca.y + (run + after) * uy, b2.z = cb.z + after * slope;
  return run;
}
void kx_extend_segment_outward(const WorldPt& a, const WorldPt& b, double d, WorldPt& a2, WorldPt& b2) {
  WorldPt m;
  kx_midpoint_2d(a, b, m);
  a2 = kx_points_equal(m, a) ? a : kx_polar_point(a, kx_direction_angle(m, a), d);
  b2 = kx_points_equal(m, b) ? b : kx_polar_point(b, kx_direction_angle(m, b), d);
}
void kx_shorten_segment(const WorldPt& a, const WorldPt& b, double d, WorldPt& a2, WorldPt& b2) {
  kx_extend_segment(a, b, -d, -d, a2, b2);
}
void kx_shorten_segment(const WorldPt& a, const WorldPt& b, double before, double after, WorldPt& a2, WorldPt& b2) {
  kx_extend_segment(a, b, -before, -after, a2, b2);
}
void kx_shorten_segment_about_middle(WorldPt& a, WorldPt& b, double d) {
  if (std::fabs(d) < 1e-8) return;
  WorldPt m;
  kx_midpoint_2d(a, b, m);
  double half = kx_distance_2d(a, b) / 2;
  WorldPt na = kx_polar_point(m, kx_direction_angle(m, a), half - d);
  WorldPt nb = kx_polar_point(m, kx_direction_angle(m, b), half - d);
  a = na, b = nb;
}
bool kx_perpendicular_bisector(const WorldPt& a, const WorldPt& b, WorldPt& p1, WorldPt& p2) {
  if (kx_points_equal(a, b) || !kx_point_is_defined(a) || !kx_point_is_defined(b)) {
    p1 = Undefined(), p2 = Undefined();
    return false;
  }
  WorldPt m;
  kx_midpoint_2d(a, b, m);
  double angle = kx_direction_angle(a, b);
  p1 = kx_polar_point(m, angle + kx_pi / 2, 100);
  p2 = kx_polar_point(m, angle - kx_pi / 2, 100);
  return true;
}

void kx_slope_text(CallBackBlock* cb, int16_t kind, int16_t decimals, const WorldPt& a, const WorldPt& b,
                   TXString& text) {
  text.Clear();
  double deg = kx_direction_angle_deg(a, b);
  double dx = b.x - a.x;
  WorldPt v = kx_point(std::fabs(dx), dx < 0 ? -(b.y - a.y) : b.y - a.y);
  WorldPt u = kx_polar_point(kx_point(0, 0), kx_direction_angle(kx_point(0, 0), v), 1);
  JD_ConvertPointToUserFrame(cb ? cb : gHostCallBack, &u);
  double s = Zero(u.x) ? 1e10 : std::fabs(u.y / u.x * 100);
  char16_t separator = kx_decimal_separator();
  auto number = [&](double value) {
    TXString t;
    kx_format_number(value, t, int16_t(decimals - 1), int16_t(separator));
    kx_apply_number_display(cb, t, int16_t(decimals - 1), 0);
    return t;
  };
  const TXString infinity(u"\u221E");
  switch (kind) {
    case 1:
    case 2: {
      if (Eq(s, 1e10)) {
        text = infinity;
        break;
      }
      TXString n = number(kind == 1 ? s : 10 * s);
      if (!n.IsEmpty()) text = n + TXString(kind == 1 ? u"%%" : u"\u2030");
      break;
    }
    case 3:
      if (s == 1e10)
        text = infinity;
      else if (u.y == 0)
        text = TXString(u"1:") + infinity;
      else
        text = TXString(u"1:") + number(100 / s);
      break;
    case 4: {
      double v4 = kx_direction_angle_deg(kx_point(0, 0), u);
      if (v4 > 90) v4 = 360 - v4;
      text = number(v4) + TXString(u"\u00B0");
      break;
    }
    case 5:
      text = number(deg) + TXString(u"\u00B0");
      break;
    default:
      text = TXString(u"???");
  }
}
