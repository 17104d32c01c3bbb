// Hit tests at a point: edges, vertices, arcs, box sides and the objects
// built from them.
#include "kx/kxhittests.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxarcs.h"
#include "kx/kxbounds.h"
#include "kx/kxfillets.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxoutline.h"

namespace {

// Decides whether a point touches an object, working from the object's type code and a pick
// tolerance, and records what was hit in a kanten_treffer. objekt_kante_an_punkt is the general
// entry: it stores the object and its type, then passes on to the test for edges, arcs, box sides,
// walls or group members, calling itself for the members of an ordinary group. A tolerance of 0 or
// less is replaced by a pick distance from the host. Edge and vertex numbers start at 1, with 0
// for none. The functions in treffer work on a finished hit, finding its nearest point or
// comparing two hits.
constexpr int16_t kLine = 2, kRect = 3, kOval = 4, kPolygon = 5, kArc = 6, kPoly8 = 8, kText = 10, kGroup = 11,
                  kQuarterArc = 12, kRoundRect = 13, kBox14 = 14, kBox15 = 15, kBox16 = 16, kLocus = 17,
                  kPolyline = 21, kGroup63 = 63, kWall = 68;
constexpr int16_t kCorner = 0, kArcVertex = 3;
constexpr double kNone = -9876.0;
constexpr double kPi = 3.14159265358979323846;

CallBackBlock* Cb() { return gHostCallBack; }
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }

// A positive value passes through unchanged, so a nested test may call this again on a tolerance
// its caller has already settled.
double Tolerance(double t, int16_t which) { return t > 0 ? t : kx_host_pick_distance(Cb(), which); }

// World y grows upwards, so top is the larger value and is raised while bottom is lowered.
WorldRect Grown(const WorldRect& b, double t) { return WorldRect{b.top + t, b.left - t, b.bottom - t, b.right + t}; }

struct Vertex {
  WorldPt p;
  int16_t kind = kCorner;
  double radius = 0;
};
Vertex ReadVertex(KDObjectHandle h, int16_t i) {
  Vertex v;
  JD_GetPolyVertex(Cb(), h, i, &v.p, &v.kind, &v.radius);
  return v;
}
bool CurveOrArc(int16_t kind) { return kind >= 1 && kind <= 3; }

bool HasArcVertex(KDObjectHandle h, int16_t n) {
  for (int16_t i = 1; i <= n; ++i)
    if (ReadVertex(h, i).kind == kArcVertex) return true;
  return false;
}

// Compares x and y separately, so the limit is a square around the point and not a circle.
bool Near(const WorldPt& a, const WorldPt& b, double eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

// The direction from c to x in degrees, [0, 360).
double DirectionDeg(const WorldPt& c, const WorldPt& x) {
  double a = std::atan2(x.y - c.y, x.x - c.x) * 180.0 / kPi;
  if (a < 0) a += 360.0;
  // A tiny negative angle such as -1e-15 rounds to exactly 360 when 360 is added; this brings it
  // back to 0.
  if (a >= 360.0) a -= 360.0;
  return a;
}

// The radius the sector and rim tests use in the direction a (degrees).
double RadiusFor(double a, double r1, double r2) {
  // An ellipse is not followed exactly: the quarter turns around 90 and 270 degrees use r2, the
  // rest r1. With r1 = 10 and r2 = 4, direction 90 gives 4 and direction 30 gives 10; exactly 45
  // still gives r1.
  const bool second = std::fabs(r1 - r2) >= 1e-10 && ((a > 45 && a < 135) || (a > 225 && a < 315));
  return second ? r2 : r1;
}

// A full turn is answered first, because its start and end coincide and would leave an empty
// interval. Otherwise the end is wrapped once, so 350 plus 20 becomes 10, and both ends count as
// inside within 1e-10.
bool InAngle(double s, double w, double a) {
  if (w >= 359.9999999999) return true;
  double e = s + w;
  if (e >= 360) e -= 360;
  // kx_angle_between_directed with +1 in the hit tests' account is the
  // plane geometry's kx_in_cyclic_interval_dir, whose name holds.
  return kx_in_cyclic_interval_dir(s, a, e, 1) || std::fabs(a - s) <= 1e-10 || std::fabs(a - e) <= 1e-10;
}

// Angles arrive in degrees and are stored in radians, the unit a hit carries.
void StoreArc(kanten_treffer& hit, const WorldPt& c, double s, double w, double r) {
  hit.centre = c;
  hit.start_angle = s * kPi / 180.0;
  hit.sweep = w * kPi / 180.0;
  hit.radius = r;
}

// Centre, start, sweep (degrees) and radii of an oval, arc or quarter arc,
// read through the KX extent record (`kx_arc_extent`, which the outline's
// callers know as `kx_object_extent`): it answers type 12 from its box and
// quadrant, which the host's arc query does not.
bool ArcGeometry(KDObjectHandle h, WorldPt& c, double& s, double& w, double& r1, double& r2) {
  const int16_t type = TypeOf(h);
  if (type != kOval && type != kArc && type != kQuarterArc) return false;
  kx_arc_extent e;
  e.read_object(Cb(), h);
  if (!e.is_defined()) return false;
  c = e.centre;
  s = e.start, w = e.sweep;
  r1 = e.radius_x, r2 = e.radius_y;
  return true;
}

// The end of a polyline edge at vertex v whose neighbour on the edge is n:
// a corner is itself; an arc vertex its fillet's tangent point on the edge;
// a curve or radius vertex the midpoint with a non-corner neighbour, else the
// neighbour. o is v's neighbour on the other side.
WorldPt eckpunkt_fuer_kante(const Vertex& v, const Vertex& n, const Vertex& o) {
  if (v.kind == kCorner) return v.p;
  if (v.kind == kArcVertex) {
    // The fillet is computed on legs that run to the neighbour itself if it is a corner, otherwise
    // just to the midpoint on the way to it.
    WorldPt a = o.p, c = n.p;
    if (o.kind != kCorner) kx_midpoint_2d(o.p, v.p, a);
    if (n.kind != kCorner) kx_midpoint_2d(n.p, v.p, c);
    WorldPt centre;
    double radius = v.radius, start = 0, sweep = 0;
    // If no fillet can be computed, the edge ends at the vertex as if it were a corner.
    if (!ausrundung_berechnen(a, v.p, c, centre, radius, start, sweep)) return v.p;
    WorldPt foot;
    // The radius to a tangent point is perpendicular to the leg, so the foot dropped from the
    // centre onto the leg towards n is where the fillet begins.
    return kx_perpendicular_foot(foot, centre, v.p, c);
  }
  if (n.kind != kCorner) {
    WorldPt m;
    kx_midpoint_2d(v.p, n.p, m);
    return m;
  }
  return n.p;
}

}  // namespace

// Leaves object and object_type alone. objekt_kante_an_punkt depends on that, since it fills both
// before calling tests that reset the geometry.
void kanten_treffer::geometrie_zuruecksetzen() {
  start_angle = sweep = radius = kNone;
  index = 0;
  start_point = end_point = centre = kx_point(kNone, kNone);
}

void kanten_treffer::zuruecksetzen() { *this = kanten_treffer(); }

double kx_host_pick_distance(CallBackBlock* cb, int16_t which) {
  double v = 0;
  // The host value by number (JD_GetHostValue in the hit tests' account)
  // is host routine 188 as the routine table names it.
  JD_Routine188(cb, which, &v);
  return v;
}

// The distance to the endless line must be below t and the point closer to both ends than the
// length; around each end a circle of t / 3 counts too. For (0,0) to (10,0) with t = 3, (5,2)
// hits; (0,2) misses, being 10.2 from the far end and 2 from the near one; (10.5,0) hits through
// the end circle.
bool punkt_nahe_strecke(double t, const WorldPt& a, const WorldPt& b, const WorldPt& x) {
  const double l = kx_distance_2d(a, b);
  // The length divides below, so a segment of practically no length is never hit.
  if (l < 1e-10) return false;
  const double cross = (x.x - a.x) * (a.y - b.y) - (x.y - a.y) * (a.x - b.x);
  const double d = std::fabs(cross) / l;
  if (d > 1e10) return false;
  const double ax = kx_distance_2d(a, x), bx = kx_distance_2d(b, x);
  return (d < t && ax < l && bx < l) || ax < t / 3 || bx < t / 3;
}

bool punkt_nahe_punkt(double t, const WorldPt& a, const WorldPt& b) { return t > kx_distance_2d(a, b); }

// For polygons and polylines, edge i runs from vertex i to vertex i + 1, and edge n closes the
// figure back to vertex 1. On a hit the index and both end points are filled in; on a miss the
// geometry fields hold their reset values, unless the outline search at the end takes over.
bool kante_an_punkt(KDObjectHandle h, double t, const WorldPt& x, kanten_treffer& hit) {
  hit.geometrie_zuruecksetzen();
  // 0 or less: host value 6, but 5 for the segment test of a polyline with
  // arc vertices.
  const double given = t;
  t = Tolerance(t, 6);
  const int16_t type = TypeOf(h);
  if (type == kLine) {
    WorldPt a, b;
    JD_GetEndPoints(Cb(), h, &a, &b);
    if (!punkt_nahe_strecke(t, a, b, x)) return false;
    hit.index = 1;
    hit.start_point = a, hit.end_point = b;
    return true;
  }
  if (type == kRect || type == kRoundRect) {
    WorldRect r{};
    kx_get_object_bounds(Cb(), h, r, false);
    double c = 0, d = 0;
    if (type == kRoundRect) {
      double dx = 0, dy = 0;
      JD_GetRoundRectDiameters(Cb(), h, &dx, &dy);
      c = dx / 2, d = dy / 2;
    }
    const double T = r.top, L = r.left, B = r.bottom, R = r.right;
    struct Side {
      WorldPt a, b, shortA, shortB;
    };
    // The hit is tested against the full side, but the stored ends are pulled in by the corner
    // radii. For a box 10 wide and 6 high with diameters 4 and 2, the top side is stored from x =
    // 2 to x = 8 and the right side from y = 5 to y = 1. A plain rectangle has c = d = 0, so both
    // pairs agree.
    const Side sides[4] = {
        {kx_point(L, T), kx_point(R, T), kx_point(L + c, T), kx_point(R - c, T)},
        {kx_point(R, T), kx_point(R, B), kx_point(R, T - d), kx_point(R, B + d)},
        {kx_point(R, B), kx_point(L, B), kx_point(R - c, B), kx_point(L + c, B)},
        {kx_point(L, B), kx_point(L, T), kx_point(L, B + d), kx_point(L, T - d)},
    };
    for (int16_t i = 0; i < 4; ++i) {
      // Sides run top, right, bottom, left, and the first match counts, so a point at a corner
      // goes to the lower number.
      if (!punkt_nahe_strecke(t, sides[i].a, sides[i].b, x)) continue;
      hit.index = int16_t(i + 1);
      hit.start_point = sides[i].shortA, hit.end_point = sides[i].shortB;
      return true;
    }
    return false;
  }
  if (type != kPolygon && type != kPoly8 && type != kPolyline) return false;
  const int16_t n = JD_GetPolyVertexCount(Cb(), h);
  if (n < 2) return false;
  int16_t found = 0;
  for (int16_t g = 2; g <= n && !found; ++g) {
    const Vertex p = ReadVertex(h, int16_t(g - 1)), q = ReadVertex(h, g);
    if (p.kind == kCorner && q.kind == kCorner) {
      if (punkt_nahe_strecke(t, p.p, q.p, x)) found = int16_t(g - 1);
      continue;
    }
    if (!CurveOrArc(q.kind)) continue;  // beside a curve: its own edge is tested there
    // The host tests the curved piece through the three vertices around it.
    KDObjectHandle temp = JD_CreatePolygon(Cb());
    if (!temp) continue;
    JD_AddPolyVertex(Cb(), temp, p.p, p.kind, p.radius, false);
    JD_AddPolyVertex(Cb(), temp, q.p, q.kind, q.radius, false);
    if (g < n) {
      const Vertex r = ReadVertex(h, int16_t(g + 1));
      JD_AddPolyVertex(Cb(), temp, r.p, r.kind, r.radius, true);
    }
    // A curved piece gets the number of the edge leading to its curve or arc vertex q, even where
    // the point touches it beyond q.
    if (JD_PointOnObject(Cb(), x, temp, t)) found = int16_t(g - 1);
    JD_DeleteObject(Cb(), temp, false);
  }
  // The closing edge is tried only after the others have missed, and as a straight line; a last
  // vertex of kind 1 or 2 rules it out.
  if (!found) {
    const Vertex last = ReadVertex(h, n), first = ReadVertex(h, 1);
    if ((last.kind == kCorner || last.kind == kArcVertex) && punkt_nahe_strecke(t, last.p, first.p, x)) found = n;
  }
  if (found) {
    hit.index = found;
    // These are the plain vertices, not the places where a fillet begins; polylinien_kante
    // supplies those for an edge number.
    hit.start_point = ReadVertex(h, found).p;
    hit.end_point = ReadVertex(h, found == n ? int16_t(1) : int16_t(found + 1)).p;
    return true;
  }
  if ((type == kPolyline || type == kPoly8) && HasArcVertex(h, n)) {
    hit.geometrie_zuruecksetzen();
    // Takes the tolerance from given, because t has already been replaced by host value 6 if the
    // caller left it open.
    return segment_kante_an_punkt(h, x, Tolerance(given, 5), hit);
  }
  return false;
}

// Uses host value 5 in place of a caller's tolerance and writes just hit.index: 1 or 2 for the
// ends of a line, 1 to 4 for box corners clockwise from the top left, otherwise the vertex number.
bool ecke_an_punkt(KDObjectHandle h, const WorldPt& x, kanten_treffer& hit) {
  const double t = kx_host_pick_distance(Cb(), 5);
  const int16_t type = TypeOf(h);
  hit.index = 0;
  if (type == kLine) {
    WorldPt a, b;
    JD_GetEndPoints(Cb(), h, &a, &b);
    if (punkt_nahe_punkt(t, a, x)) hit.index = 1;
    else if (punkt_nahe_punkt(t, b, x)) hit.index = 2;
  } else if (type == kRect || type == kRoundRect) {
    WorldRect r{};
    kx_get_object_bounds(Cb(), h, r, false);
    const WorldPt corners[4] = {kx_point(r.left, r.top), kx_point(r.right, r.top), kx_point(r.right, r.bottom),
                                kx_point(r.left, r.bottom)};
    for (int16_t i = 0; i < 4 && !hit.index; ++i)
      if (punkt_nahe_punkt(t, corners[i], x)) hit.index = int16_t(i + 1);
  } else if (type == kPolygon || type == kPoly8 || type == kPolyline) {
    const int16_t n = JD_GetPolyVertexCount(Cb(), h);
    for (int16_t i = 1; i <= n; ++i) {
      const Vertex v = ReadVertex(h, i);
      if (v.kind == kCorner) {
        if (punkt_nahe_punkt(t, v.p, x)) hit.index = i;
        continue;
      }
      // Vertices of kind 1 and 2 are passed over, so a curve's control vertex is never reported.
      if (v.kind != kArcVertex) continue;
      // An arc vertex is hit at the ends of its fillet whose tangents meet
      // at the vertex itself.
      kanten outline;
      if (!set_obj(outline, Cb(), h, nullptr)) {
        // A walk that failed may have made its auxiliary copy already.
        outline.hilfsobjekte_loeschen(false, false);
        continue;
      }
      bool done = false;
      for (int16_t s = 0; s < outline.anzahl() && !done; ++s) {
        segmentdaten seg;
        if (!outline.segment_holen(s, seg) || !seg.is_arc()) continue;
        // The point must sit on a fillet end almost exactly; the pick distance t plays no part for
        // arc vertices.
        if (!Near(seg.start_point, x, 1e-8) && !Near(seg.end_point, x, 1e-8)) continue;
        const WorldPt c = kx_point((seg.left + seg.right) / 2, (seg.top + seg.bottom) / 2);
        // Tangent lines at both ends: one unit along the perpendicular of the radius.
        auto tangent = [&](const WorldPt& e, WorldPt& q) {
          const double rx = e.x - c.x, ry = e.y - c.y, l = std::hypot(rx, ry);
          q = l > 0 ? kx_point(e.x - ry / l, e.y + rx / l) : e;
        };
        WorldPt q1, q2, meet;
        tangent(seg.start_point, q1);
        tangent(seg.end_point, q2);
        bool parallel = false, within = false;
        kx_line_intersection_2d(seg.start_point, q1, seg.end_point, q2, parallel, within, meet);
        // Tangents at the ends of a half circle are parallel and have no meeting point, so such a
        // segment matches no vertex.
        if (!parallel && Near(meet, v.p, 1e-8)) {
          hit.index = i;
          done = true;
        }
      }
      outline.hilfsobjekte_loeschen(false, false);
      if (done) break;
    }
  }
  return hit.index != 0;
}

// Walks the object as an outline of segments and lets the outline fill the hit. Auxiliary objects
// are deleted on both ways out, on success only after the search has used them.
bool segment_kante_an_punkt(KDObjectHandle h, const WorldPt& x, double t, kanten_treffer& hit) {
  kanten outline;
  if (!set_obj(outline, Cb(), h, nullptr)) {
    outline.hilfsobjekte_loeschen(false, false);
    return false;
  }
  const bool ok = outline.segment_an_punkt(t, x, hit);
  outline.hilfsobjekte_loeschen(false, false);
  return ok;
}

// Returns -9984 outside the box grown by t, -9983 inside it if sides are not asked for, 1 if a
// side was found and 0 if the point is near none. side is 1 top, 2 right, 3 bottom, 4 left, and
// stays -9876 without a match.
int16_t rahmen_seite(const WorldRect& b, const WorldPt& x, double t, bool testSides, int16_t& side) {
  side = -9876;
  t = Tolerance(t, 6);
  if (!kx_point_in_rect(x, Grown(b, t))) return -9984;
  if (!testSides) return -9983;
  const double x1 = x.y, x2 = x.x;  // against top/bottom, against left/right
  bool nearTop = std::fabs(x1 - b.top) <= t, nearBottom = std::fabs(x1 - b.bottom) <= t;
  bool nearLeft = std::fabs(x2 - b.left) <= t, nearRight = std::fabs(x2 - b.right) <= t;
  double h = -1;
  // In a box so low that both are within t, the half the point lies in decides. h keeps the
  // distance to the side chosen; while it is -1 there was no such conflict.
  if (nearTop && nearBottom) {
    if (x1 < (b.top + b.bottom) / 2) {
      h = std::fabs(x1 - b.bottom);
      nearTop = false;
    } else {
      h = std::fabs(b.top - x1);
      nearBottom = false;
    }
  }
  if (nearLeft && nearRight) {
    double v;
    if (x2 < (b.left + b.right) / 2) {
      v = std::fabs(x2 - b.left);
      nearRight = false;
    } else {
      v = std::fabs(b.right - x2);
      nearLeft = false;
    }
    // Small in both directions: the nearer of the two remaining sides wins, a tie going to left or
    // right. In a box from 0 to 2 both ways with t = 3, the point (0.5, 0.8) has h = 0.8 to the
    // bottom and v = 0.5 to the left, so side is 4.
    if (h >= 0) {
      if (h >= v) {
        side = nearLeft ? 4 : 2;
        return 1;
      }
      nearLeft = nearRight = false;
    }
  }
  // At a corner of a larger box two sides can be near at once; top and bottom then take precedence
  // over left and right.
  if (nearTop) side = 1;
  else if (nearBottom) side = 3;
  else if (nearLeft) side = 4;
  else if (nearRight) side = 2;
  return side > 0 ? 1 : 0;
}

int16_t rahmen_kante_an_punkt(KDObjectHandle h, const WorldPt& x, double t, bool testSides, int16_t& side) {
  WorldRect b{};
  kx_get_object_bounds(Cb(), h, b, false);
  return rahmen_seite(b, x, Tolerance(t, 6), testSides, side);
}

// Hits the whole sector from the centre out to the radius, rim included.
bool bogen_flaeche_an_punkt(const WorldPt& c, double s, double w, double r1, double r2, const WorldPt& x,
                            kanten_treffer& hit) {
  hit.geometrie_zuruecksetzen();
  const double a = DirectionDeg(c, x);
  if (kx_distance_2d(c, x) > RadiusFor(a, r1, r2)) return false;
  if (!InAngle(s, w, a)) return false;
  // Only r1 goes into the hit, so an ellipse is recorded as a circle of its first radius.
  StoreArc(hit, c, s, w, r1);
  return true;
}

bool bogenrand_an_punkt(const WorldPt& c, double s, double w, double r1, double r2, const WorldPt& x, double t,
                        kanten_treffer& hit) {
  hit.geometrie_zuruecksetzen();
  const double a = DirectionDeg(c, x);
  // The negated comparison turns a not-a-number distance into a miss. The band reaches less than t
  // to either side of the rim.
  if (!(std::fabs(kx_distance_2d(c, x) - RadiusFor(a, r1, r2)) < t)) return false;
  if (!InAngle(s, w, a)) return false;
  StoreArc(hit, c, s, w, r1);
  return true;
}

// If the object yields no arc geometry, hit keeps its old contents, because the reset happens in
// the test called below; the rim test for an object behaves alike.
bool bogen_an_punkt(KDObjectHandle h, const WorldPt& x, kanten_treffer& hit) {
  WorldPt c;
  double s = 0, w = 0, r1 = 0, r2 = 0;
  if (!ArcGeometry(h, c, s, w, r1, r2)) return false;
  return bogen_flaeche_an_punkt(c, s, w, r1, r2, x, hit);
}

bool bogenrand_an_punkt(KDObjectHandle h, const WorldPt& x, double t, kanten_treffer& hit) {
  WorldPt c;
  double s = 0, w = 0, r1 = 0, r2 = 0;
  if (!ArcGeometry(h, c, s, w, r1, r2)) return false;
  return bogenrand_an_punkt(c, s, w, r1, r2, x, Tolerance(t, 6), hit);
}

// Judges direction alone, whatever the distance from the centre. An oval accepts each direction,
// while a quarter arc is refused.
bool punkt_im_bogenwinkel(KDObjectHandle h, const WorldPt& x) {
  const int16_t type = TypeOf(h);
  if (type == kOval) return true;
  if (type != kArc) return false;
  double s = 0, w = 0, rx = 0, ry = 0;
  WorldPt c;
  JD_GetArcInfo(Cb(), h, &s, &w, &c, &rx, &ry);
  // Measures the angle from the arc's start, so that the sweep is the one limit left. With start
  // 350, sweep 20 and direction 5, -345 wraps to 15 and lies inside. The start itself counts, the
  // end does not.
  double a = (DirectionDeg(c, x) - s) * kPi / 180.0;
  if (a < 0) a += 2 * kPi;
  return a < w * kPi / 180.0;
}

bool wand_kante_an_punkt(KDObjectHandle wall, double t, const WorldPt& x) {
  t = Tolerance(t, 6);
  WorldPt a, b;
  JD_GetEndPoints(Cb(), wall, &a, &b);
  double thickness = 0;
  JD_GetWallThickness(Cb(), wall, &thickness);
  // Left of the axis is +90 degrees from its direction. A wall whose axis has
  // no length still has its two caps, each as long as the wall is thick.
  const double half = thickness / 2, d = kx_direction_angle(a, b);
  // Half the thickness along the left normal. For an axis from (0,0) to (10,0) and thickness 2
  // this is (0,1), which puts the left side at y = 1 and the right side at y = -1.
  const double nx = -std::sin(d) * half, ny = std::cos(d) * half;
  const WorldPt al = kx_point(a.x + nx, a.y + ny), ar = kx_point(a.x - nx, a.y - ny);
  const WorldPt bl = kx_point(b.x + nx, b.y + ny), br = kx_point(b.x - nx, b.y - ny);
  // Goes round the outline: cap at a, right side, cap at b, left side. A point deep inside a thick
  // wall is near none of them and misses.
  return punkt_nahe_strecke(t, al, ar, x) || punkt_nahe_strecke(t, ar, br, x) || punkt_nahe_strecke(t, br, bl, x) ||
         punkt_nahe_strecke(t, bl, al, x);
}

// Looks at direct members and accepts lines, groups and texts; members of other types are passed
// over. A nested group counts by its bounding box as it stands, a text by its box grown by host
// value 6 even if t was given.
bool gruppe_63_an_punkt(KDObjectHandle h, double t, const WorldPt& x) {
  t = Tolerance(t, 6);
  for (KDObjectHandle m = JD_FirstMemberObject(Cb(), h); m; m = JD_NextObject(Cb(), m)) {
    const int16_t type = TypeOf(m);
    // Type 0 means the object could not be identified, and the walk ends there.
    if (type == 0) break;
    WorldRect b{};
    if (type == kLine) {
      WorldPt a, e;
      JD_GetEndPoints(Cb(), m, &a, &e);
      if (punkt_nahe_strecke(t, a, e, x)) return true;
    } else if (type == kGroup) {
      if (kx_get_object_bounds(Cb(), m, b, false) && kx_point_in_rect(x, b)) return true;
    } else if (type == kText) {
      if (kx_get_object_bounds(Cb(), m, b, false) && kx_point_in_rect(x, Grown(b, kx_host_pick_distance(Cb(), 6))))
        return true;
    }
  }
  return false;
}

bool text_an_punkt(KDObjectHandle h, const WorldPt& x, kanten_treffer& hit) {
  if (TypeOf(h) != kText) return false;
  WorldRect b{};
  if (!kx_get_object_bounds(Cb(), h, b, false)) return false;
  if (!kx_point_in_rect(x, Grown(b, kx_host_pick_distance(Cb(), 6)))) return false;
  // Object and type are entered only on success, so a miss leaves the caller's hit as it was.
  hit.object = h;
  hit.object_type = kText;
  return true;
}

// The hit is cleared first and carries the object and its type even when the answer is false, so
// the return value decides, not a filled field.
bool objekt_kante_an_punkt(KDObjectHandle h, double t, const WorldPt& x, kanten_treffer& hit) {
  hit.zuruecksetzen();
  hit.object = h;
  if (!h) return false;
  const int16_t type = TypeOf(h);
  hit.object_type = type;
  WorldRect b{};
  kx_get_object_bounds(Cb(), h, b, false);
  t = Tolerance(t, 6);
  int16_t side = 0;
  switch (type) {
    case kLine: case kRect: case kPolygon: case kRoundRect:
      return kante_an_punkt(h, t, x, hit);
    case kOval: case kArc: case kQuarterArc:
      // Ovals and arcs are hit anywhere in their area; t has no effect on them.
      return bogen_an_punkt(h, x, hit);
    case kPoly8:
      // If the vertex test is what succeeds, hit.index is a vertex number and not an edge number.
      return kante_an_punkt(h, t, x, hit) || ecke_an_punkt(h, x, hit);
    case kText:
      return kx_point_in_rect(x, Grown(b, t));
    case kGroup:
      for (KDObjectHandle m = JD_FirstMemberObject(Cb(), h); m; m = JD_NextObject(Cb(), m)) {
        // Each member is tested into a record of its own, so misses do not disturb hit. The first
        // member hit replaces it entirely, and hit.object then names the member, not the group. If
        // none is hit, the sides of the group's box are tried and the hit stays with the group.
        kanten_treffer member;
        if (objekt_kante_an_punkt(m, t, x, member)) {
          hit = member;
          return true;
        }
      }
      return rahmen_seite(b, x, t, true, side) == 1;
    case kBox14: case kBox15: case kBox16:
      return rahmen_seite(b, x, t, true, side) == 1;
    case kLocus: {
      WorldPt p;
      JD_GetLocusPosition(Cb(), h, &p);
      // Stored before the test because naechster_punkt and ist_gleich read a locus from centre
      // alone.
      hit.centre = p;
      return punkt_nahe_punkt(t, p, x);
    }
    case kPolyline: {
      // The handle stays locked while its vertices are read, so there must be no return between
      // the lock and the unlock.
      JD_LockHandle(Cb(), reinterpret_cast<JDHandle>(h));
      const bool ok = kante_an_punkt(h, t, x, hit);
      JD_UnlockHandle(Cb(), reinterpret_cast<JDHandle>(h));
      return ok;
    }
    case kGroup63:
      // Neither this test nor the wall test receives the hit, so a success here tells the object
      // and its type but no edge.
      return gruppe_63_an_punkt(h, t, x);
    case kWall:
      return wand_kante_an_punkt(h, t, x);
    default:
      return false;
  }
}

// Gives the ends of edge d as drawn, cut back for fillets and curves. It needs more than two
// vertices and d from 1 to n; otherwise the geometry stays reset.
bool polylinien_kante(KDObjectHandle h, int16_t d, kanten_treffer& hit) {
  hit.geometrie_zuruecksetzen();
  const int16_t n = JD_GetPolyVertexCount(Cb(), h);
  if (n <= 2 || d < 1 || d > n) return false;
  // Wraps round the closed figure: with n = 4, position 0 becomes vertex 4 and position 6 becomes
  // vertex 2. Adding n keeps the remainder from going negative.
  auto at = [&](int i) { return ReadVertex(h, int16_t((i - 1 + n) % n + 1)); };
  const Vertex before = at(d - 1), a = at(d), b = at(d + 1), after = at(d + 2);
  hit.index = d;
  hit.start_point = eckpunkt_fuer_kante(a, b, before);
  // The arguments are mirrored for the far end: the neighbour on the edge comes second, the one
  // outside it third.
  hit.end_point = eckpunkt_fuer_kante(b, a, after);
  return true;
}

namespace treffer {

// Draws the point straight towards or away from the centre onto the full circle, without regard to
// the arc's angles. For centre (0,0), radius 5 and x = (6,8) the distance is 10 and the result
// (3,4). At the centre itself there is no direction, so the centre is returned.
void naechster_punkt(const kanten_treffer& hit, const WorldPt& x, WorldPt& result) {
  if (hit.object_type == kLocus) {
    result = hit.centre;
    return;
  }
  if (hit.ist_bogen()) {
    const double l = kx_distance_2d(hit.centre, x);
    result = l > 0 ? kx_point(hit.centre.x + (x.x - hit.centre.x) / l * hit.radius,
                              hit.centre.y + (x.y - hit.centre.y) / l * hit.radius)
                   : hit.centre;
    return;
  }
  bool leftOrOn = false;
  kx_distance_to_line(x, hit.start_point, hit.end_point, result, leftOrOn);
}

// Compares the geometry underneath, not the objects. Arcs are equal with the same centre and
// radius even if their angles differ, and straight edges are compared by their line coefficients
// instead of their end points. An arc never equals a straight edge.
bool ist_gleich(const kanten_treffer& hit, const kanten_treffer* other) {
  if (!other) return false;
  if (hit.object_type == kLocus && other->object_type == kLocus) return Near(hit.centre, other->centre, 1e-10);
  if (hit.ist_bogen() != other->ist_bogen()) return false;
  if (hit.ist_bogen())
    return Near(hit.centre, other->centre, 1e-8) && std::fabs(hit.radius - other->radius) <= 1e-8;
  double a1, b1, c1, a2, b2, c2;
  kx_line_coefficients(hit.start_point, hit.end_point, a1, b1, c1);
  kx_line_coefficients(other->start_point, other->end_point, a2, b2, c2);
  return std::fabs(a1 - a2) <= 1e-10 && std::fabs(b1 - b2) <= 1e-10 && std::fabs(c1 - c2) <= 1e-10;
}

}  // namespace treffer
