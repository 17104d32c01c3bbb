// Fillets at polyline arc vertices and the shared polyline utilities.
#include "kx/kxfillets.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxobjects.h"
#include "kx/kxsegments.h"
#include "ydfc/tools/NumberUtils.h"

namespace {

constexpr double kUndefined = -9876.0;
constexpr double kTwoPi = 2 * kx_pi;
constexpr int16_t kPolygonType = 5, kPolylineType = 21, kPoly3DType = 25;

double Wrap(double a) {
  while (a < 0) a += kTwoPi;
  while (a >= kTwoPi) a -= kTwoPi;
  return a;
}
WorldPt Polar(const WorldPt& p, double angle, double distance) { return kx_polar_point(p, angle, distance); }
// The crossing of the lines a-b and c-d; false when parallel.
bool Cross(const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d, WorldPt& p) {
  bool parallel = false, within = false;
  kx_line_intersection_2d(a, b, c, d, parallel, within, p);
  return !parallel;
}
// The side test of C against the line A-V: true when the path A-V-C turns
// clockwise at V (C to the right of A-V); collinear answers false in onLine.
// The fillet's centre must lie inside the corner, on A's side of leg V-C and
// on C's side of leg A-V. For a clockwise turn that is the side reached from
// leg C by turning its direction through -pi/2, and the arc runs from the
// C side to the A side; taking those choices when C lies to the left of A-V
// would put the centre outside the corner and the arc on the wrong side of
// both legs, so the test that selects them is "C to the right".
bool SideTest(const WorldPt& c, const WorldPt& a, const WorldPt& v, bool& onLine) {
  // kx_side_of_line in the fillet's account is the plane geometry's
  // kx_point_right_of_line, whose name holds.
  const bool right = kx_point_right_of_line(c, a, v, onLine);
  return !onLine && right;
}
CallBackBlock* Cb() { return gHostCallBack; }
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }

}  // namespace

bool ausrundung_berechnen(const WorldPt& a, const WorldPt& v, const WorldPt& c, WorldPt& centre, double& r,
                          double& start, double& sweep) {
  start = sweep = kUndefined;
  const double aA = kx_direction_angle(v, a), aC = kx_direction_angle(v, c);
  bool onLine = false;
  const bool side = SideTest(c, a, v, onLine);
  if (onLine) return false;
  const WorldPt pa = Polar(v, aA, 100), pc = Polar(v, aC, 100);
  const WorldPt m = kx_point((pa.x + pc.x) / 2, (pa.y + pc.y) / 2);
  WorldPt ta, m0 = centre;
  double angleC = 0;
  const double dA = kx_distance_2d(v, a), dC = kx_distance_2d(v, c);
  if (r <= 0) {
    WorldPt tc;
    if (dC > dA)
      tc = Polar(v, aC, dA), ta = a;
    else
      tc = c, ta = Polar(v, aA, dC);
    if (!Cross(v, m, tc, Polar(tc, aC + kx_pi / 2, 100), m0)) return false;
    r = kx_distance_2d(m0, tc);
    angleC = kx_direction_angle(m0, tc);
  } else {
    const WorldPt end = dA > dC ? c : a;
    const double d = (dA > dC ? aC : aA) + kx_pi / 2;
    WorldPt x;
    if (Cross(v, m, end, Polar(end, d, 100), x)) {
      const double largest = kx_distance_2d(end, x);
      if (r > largest) r = largest;
    }
    const double h = side ? -kx_pi / 2 : kx_pi / 2;
    const WorldPt p0 = Polar(c, aC + h, r);
    if (!Cross(v, m, p0, Polar(p0, aC, 100), m0)) return false;
    const double cv = kx_distance_2d(m0, v);
    const double t = std::sqrt(std::fmax(0.0, cv * cv - r * r));
    ta = Polar(v, aA, t);
    angleC = Wrap(aC - h);
  }
  const double angleA = kx_direction_angle(m0, ta);
  start = side ? angleC : angleA;
  const double end = side ? angleA : angleC;
  sweep = end >= start ? end - start : kTwoPi - start + end;
  centre = m0;
  return true;
}

double ausrundung_mit_radius(const WorldPt& a, const WorldPt& v, const WorldPt& c, WorldPt& centre, double& r,
                             double& start, double& sweep) {
  start = sweep = kUndefined;
  const double aA = kx_direction_angle(v, a), aC = kx_direction_angle(v, c);
  double w = Wrap(aA - aC);
  if (w > kx_pi) w = kTwoPi - w;
  const double b1 = Wrap(aA + w / 2), b2 = Wrap(aA - w / 2);
  auto spread = [&](double b) {
    const WorldPt q = Polar(v, b, 100);
    return kx_distance_2d(q, a) + kx_distance_2d(q, c);
  };
  const double b = spread(b1) <= spread(b2) ? b1 : b2;
  const WorldPt bis = Polar(v, b, 100);
  const double dA = kx_distance_2d(v, a), dC = kx_distance_2d(v, c);
  WorldPt m0 = centre, endPoint;
  double t = std::fabs(r) >= 1e-10 ? std::fabs(r / std::tan(std::fabs(w / 2))) : 0;
  if (std::fabs(r) >= 1e-10 && dA >= t && dC >= t) {
    const WorldPt ta = Polar(v, aA, t);
    if (!Cross(v, bis, ta, Polar(ta, aA + kx_pi / 2, 100), m0)) return sweep;
    start = kx_direction_angle(m0, ta);
    endPoint = Polar(v, aC, t);
  } else {
    // The shorter leg's far end is the tangent point on that leg.
    const bool aShorter = dA <= dC;
    const WorldPt tp = aShorter ? a : c;
    const double legAngle = aShorter ? aA : aC;
    if (!Cross(v, bis, tp, Polar(tp, legAngle + kx_pi / 2, 100), m0)) return sweep;
    r = kx_distance_2d(m0, tp);
    t = aShorter ? dA : dC;
    const WorldPt ta = aShorter ? a : Polar(v, aA, t);
    endPoint = aShorter ? Polar(v, aC, t) : c;
    start = kx_direction_angle(m0, ta);
  }
  const double end = kx_direction_angle(m0, endPoint);
  r = std::fabs(r);
  double s = end - start;
  if (s > kx_pi)
    s = -(start + kTwoPi - end);
  else if (s <= -kx_pi)
    s = kTwoPi - start + end;
  centre = m0;
  start = start * 180 / kx_pi;
  if (start >= 360) start -= 360;
  sweep = s * 180 / kx_pi;
  return sweep;
}

bool kreismittelpunkt_aus_tangenten(const WorldPt& v, const WorldPt& p, const WorldPt& q, WorldPt& centre) {
  const WorldPt p1 = Polar(p, kx_direction_angle(v, p) + kx_pi / 2, 100);
  const WorldPt q1 = Polar(q, kx_direction_angle(v, q) + kx_pi / 2, 100);
  return Cross(p, p1, q, q1, centre);
}

bool ausrundung_als_segment(const WorldPt& a, const WorldPt& v, double& r, const WorldPt& c, segmentdaten& out) {
  out = segmentdaten();
  WorldPt centre;
  double start = 0, sweep = 0;
  if (!ausrundung_berechnen(a, v, c, centre, r, start, sweep)) {
    out.kind = kx_segment_line;
    out.start_point = v;
    out.end_point = c;
    return true;
  }
  bool onLine = false;
  out.kind = kx_segment_arc;
  out.reversed = SideTest(c, a, v, onLine);
  out.start_angle = start * 180 / kx_pi;
  out.sweep = sweep * 180 / kx_pi;
  out.top = centre.y + r;
  out.bottom = centre.y - r;
  out.left = centre.x - r;
  out.right = centre.x + r;
  out.endpunkte_berechnen(out.start_point, out.end_point);
  return true;
}

bool punkt_auf_ausrundung(const WorldPt& x, const WorldPt& a, const WorldPt& v, const WorldPt& c, double& r,
                          WorldPt& centre, double& start, double& sweep, double tolerance) {
  if (!ausrundung_berechnen(a, v, c, centre, r, start, sweep)) return false;
  if (std::fabs(r - kx_distance_2d(x, centre)) > tolerance) return false;
  const double d = kx_direction_angle(centre, x);
  if (start + sweep > kTwoPi) return d >= start || d <= start + sweep - kTwoPi;
  return d >= start && d <= start + sweep;
}

bool bogen_neben_kurve(int16_t k1, int16_t k2) {
  auto curve = [](int16_t k) { return k == 1 || k == 2; };
  return (k1 == 3 && curve(k2)) || (k2 == 3 && curve(k1));
}

int16_t erster_eckpunkt(KDObjectHandle h) {
  if (!h) return -1;
  const int16_t n = JD_GetPolyVertexCount(Cb(), h);
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt p;
    int16_t kind = -1;
    double radius = 0;
    JD_GetPolyVertex(Cb(), h, i, &p, &kind, &radius);
    if (kind == 0) return i;
  }
  return -1;
}

bool polylinie_ist_endlich(KDObjectHandle h) {
  if (!h || !gSDK) return false;
  const int16_t n = gSDK->GetVertexCount(h);
  // Zero (0), normal (-1) or subnormal (-2).
  auto finite = [](double d) {
    const int c = YDFC::Tools::ClassifyDouble(d);
    return c == 0 || c == -1 || c == -2;
  };
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt p;
    int16_t kind = 0;
    double radius = 0;
    gSDK->GetPolylineVertex(h, i, p, kind, radius);
    if (!finite(p.x) || !finite(p.y)) return false;
  }
  return true;
}

void doppelte_punkte_entfernen_3d(KDObjectHandle h) {
  if (!h) return;
  CallBackBlock* cb = Cb();
  const int16_t n = JD_GetPolyVertexCount(cb, h);
  auto same = [](const WorldPt3& p, const WorldPt3& q, double tol) {
    return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol && std::fabs(p.z - q.z) <= tol;
  };
  if (n > 1) {
    for (int16_t e = int16_t(n - 1); e >= 1; --e) {
      WorldPt3 p, q;
      JD_Get3DPolyVertex(cb, h, e, &p);
      JD_Get3DPolyVertex(cb, h, int16_t(e + 1), &q);
      if (same(p, q, 1e-10)) JD_DeletePolyVertex(cb, h, int16_t(e + 1));
    }
  }
  // The closing check compares the first vertex with the last: for a
  // polygon left with one vertex those are the same vertex, which would be
  // deleted as its own repeat and leave the polygon empty, so it needs two.
  const int16_t m = JD_GetPolyVertexCount(cb, h);
  if (m > 1 && JD_GetPolyClosed(cb, h)) {
    WorldPt3 first, last;
    JD_Get3DPolyVertex(cb, h, 1, &first);
    JD_Get3DPolyVertex(cb, h, m, &last);
    if (same(first, last, 1e-8)) JD_DeletePolyVertex(cb, h, m);
  }
  kx_reset_object(cb, h);
}

void doppelte_punkte_entfernen(KDObjectHandle h) {
  if (!h) return;
  if (TypeOf(h) == kPoly3DType) {
    doppelte_punkte_entfernen_3d(h);
    return;
  }
  CallBackBlock* cb = Cb();
  const int16_t n = JD_GetPolyVertexCount(cb, h);
  auto vertex = [&](int16_t i, WorldPt& p, int16_t& kind) {
    double radius = 0;
    JD_GetPolyVertex(cb, h, i, &p, &kind, &radius);
  };
  if (n > 1) {
    for (int16_t e = int16_t(n - 1); e >= 1; --e) {
      WorldPt p, q;
      int16_t kp = 0, kq = 0;
      vertex(e, p, kp);
      vertex(int16_t(e + 1), q, kq);
      if (kp == kq && std::fabs(p.x - q.x) <= 1e-10 && std::fabs(p.y - q.y) <= 1e-10)
        JD_DeletePolyVertex(cb, h, int16_t(e + 1));
    }
  }
  // Two vertices at least, as for the 3D polygon.
  const int16_t m = JD_GetPolyVertexCount(cb, h);
  if (m > 1 && JD_GetPolyClosed(cb, h)) {
    WorldPt first, last;
    int16_t k1 = 0, k2 = 0;
    vertex(1, first, k1);
    vertex(m, last, k2);
    if (std::fabs(first.x - last.x) <= 1e-8 && std::fabs(first.y - last.y) <= 1e-8) JD_DeletePolyVertex(cb, h, m);
  }
  JD_ResetObject(cb, h);
}

kxerror append_poly(KDObjectHandle p1, KDObjectHandle p2) {
  kxerror result;
  auto fail = [&](const char* why) {
    result.set(kKXFileErrors, 55);
    result.add_param("append_poly");
    result.add_param("poly1, poly2");
    result.add_param(why);
    return result;
  };
  if (!p1 || !p2) return fail("NULL");
  auto polygonal = [](KDObjectHandle h) {
    const int16_t t = TypeOf(h);
    return t == kPolygonType || t == kPolylineType;
  };
  if (!polygonal(p1) || !polygonal(p2)) return fail("type = polyline/polygon");
  CallBackBlock* cb = Cb();
  const int16_t n1 = JD_GetPolyVertexCount(cb, p1);
  WorldPt last;
  int16_t lastKind = -1;
  double lastRadius = 0;
  const bool haveLast = n1 > 0;
  if (haveLast) JD_GetPolyVertex(cb, p1, n1, &last, &lastKind, &lastRadius);
  const int16_t n2 = JD_GetPolyVertexCount(cb, p2);
  for (int16_t i = 1; i <= n2; ++i) {
    WorldPt p;
    int16_t kind = 0;
    double radius = 0;
    JD_GetPolyVertex(cb, p2, i, &p, &kind, &radius);
    if (haveLast && kind == lastKind && std::fabs(p.x - last.x) <= 1e-10 && std::fabs(p.y - last.y) <= 1e-10) continue;
    JD_AddPolyVertex(cb, p1, p, kind, radius, true);
  }
  return result;
}
