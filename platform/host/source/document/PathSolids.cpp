// What path-based objects ask of the host: the default line markers one end
// at a time, parallel copies of paths, groups, level 3D polygons and a
// wall's centre line (closed outlines offset by Clipper, open ones segment
// by segment; corners mitred or rounded), curves made from
// outlines, solids swept along a path and the subtraction of one solid from
// another.
//
// A swept solid is a solid (node type 84) of the sweep operation whose two
// members are hidden copies of the path and of the profile; its surface is
// computed from them whenever it is asked for (`SweptSurface`), so moving,
// subtracting and dumping it work as for the other solids.
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

#include "ISDK.h"
#include "TXGenericArray.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "document/SolidMeshes.h"
#include "document/Vector3.h"
#include "ydhost/Solids.h"

namespace ydhost {

namespace {
using namespace routines;
using namespace YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

using namespace vec3;

// Turns v by the rotation that takes unit a onto unit b (Rodrigues); a
// reversal keeps v.
V3 Transport(V3 v, V3 a, V3 b) {
  const V3 k = Cross(a, b);
  const double s = Len(k), c = Dot(a, b);
  if (s < 1e-12) return v;
  const V3 axis = k * (1 / s);
  return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1 - c));
}

// The points of a path object in 3D: a curve's pieces joined, otherwise the
// flattened outline (a 3D polygon with its heights); a closed outline ends
// where it started.
std::vector<V3> PointsOf(const Document& doc, const Object& o, bool& closed) {
  std::vector<V3> out;
  closed = false;
  auto add = [&](V3 p) {
    if (out.empty() || Len(p - out.back()) > 1e-9) out.push_back(p);
  };
  if (o.curve) {
    for (const CurvePiece& piece : *o.curve)
      for (const WorldPt3& p : piece.points) add(Of(p));
    if (out.size() > 2 && Len(out.front() - out.back()) <= 1e-9) {
      out.pop_back();
      closed = true;
    }
    return out;
  }
  if (o.type == kPoly3DNode) {
    for (const WorldPt3& p : o.verts3) add(Of(p));
    closed = o.closed && out.size() > 2;
    return out;
  }
  geom::Path path = geom::Outline(doc, o);
  for (const WorldPt& p : path.points) add(V3{p.x, p.y, 0});
  if (out.size() > 2 && Len(out.front() - out.back()) <= 1e-9) out.pop_back();
  closed = path.closed && out.size() > 2;
  return out;
}

constexpr int16_t kSweepSquare = 3;   // profile set square onto the path's start
constexpr int16_t kSweepInPlace = 4;  // profile taken where it lies

}  // namespace

bool SweptSurface(const Document& doc, const Object& solid, std::vector<WorldPt3>& vertices,
                  std::vector<std::vector<uint32_t>>& faces) {
  if (solid.type != kCSGTreeNode || !solid.solid) return false;
  const int16_t op = solid.solid->operation;
  if (op != kSweepSquare && op != kSweepInPlace) return false;
  std::vector<ObjectId> members = doc.ListOf(solid.id, ListKind::Members);
  if (members.size() != 2) return false;
  const Object* pathObj = doc.Find(members[0]);
  const Object* profileObj = doc.Find(members[1]);
  if (!pathObj || !profileObj) return false;
  bool closed = false, profileClosed = false;
  std::vector<V3> path = PointsOf(doc, *pathObj, closed);
  std::vector<V3> profile = PointsOf(doc, *profileObj, profileClosed);
  if (path.size() < 2 || profile.size() < 3) return false;
  const size_t n = path.size(), m = profile.size();
  const size_t segments = closed ? n : n - 1;
  std::vector<V3> dir(segments);
  for (size_t k = 0; k < segments; ++k) dir[k] = Unit(path[(k + 1) % n] - path[k]);

  // The profile's offsets from the path at the first segment, then carried
  // from segment to segment without twist.
  std::vector<std::vector<V3>> offsets(segments, std::vector<V3>(m));
  if (op == kSweepSquare) {
    V3 side = Cross(dir[0], V3{0, 0, 1});
    if (Len(side) < 1e-9) side = V3{1, 0, 0};  // a vertical start: x stays x
    side = Unit(side);
    const V3 up = Cross(side, dir[0]);
    for (size_t j = 0; j < m; ++j) offsets[0][j] = side * profile[j].x + up * profile[j].y;
  } else {
    for (size_t j = 0; j < m; ++j) offsets[0][j] = profile[j] - path[0];
  }
  const SolidData& how = *solid.solid;
  for (size_t k = 1; k < segments; ++k)
    for (size_t j = 0; j < m; ++j)
      offsets[k][j] = how.sweepLocked ? offsets[0][j] : Transport(offsets[k - 1][j], dir[k - 1], dir[k]);
  // The profile's size at each vertex by its share of the path's length (an
  // open path only: a closed one comes back to its start).
  std::vector<double> size(n, 1.0);
  if (!closed) {
    std::vector<double> along(n, 0.0);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Len(path[i] - path[i - 1]);
    for (size_t i = 0; i < n; ++i) {
      const double t = along[n - 1] > 0 ? along[i] / along[n - 1] : 0;
      size[i] = how.sweepExponential ? std::exp(-how.sweepFactor * t) : 1 + (how.sweepFactor - 1) * t;
    }
  }

  // The ring at vertex i: on the mitre plane between the segments before and
  // after it; the ends of an open path are square to their segment.
  auto ring = [&](size_t i) {
    std::vector<V3> r(m);
    const bool inner = closed || (i > 0 && i < n - 1);
    if (!inner) {
      const size_t k = i == 0 ? 0 : segments - 1;
      for (size_t j = 0; j < m; ++j) r[j] = path[i] + offsets[k][j] * size[i];
      return r;
    }
    const size_t before = (i + segments - 1) % segments, after = i % segments;
    V3 normal = Unit(dir[before] + dir[after]);
    if (Len(normal) < 1e-9) normal = dir[before];  // a reversal: square cut
    const double along = Dot(dir[before], normal);
    for (size_t j = 0; j < m; ++j) {
      const V3 q = path[i] + offsets[before][j] * size[i];
      const double t = std::fabs(along) > 1e-9 ? Dot(path[i] - q, normal) / along : 0;
      r[j] = q + dir[before] * t;
    }
    return r;
  };
  const size_t rings = n;
  const uint32_t base = uint32_t(vertices.size());
  for (size_t i = 0; i < rings; ++i)
    for (const V3& p : ring(i)) vertices.push_back(WorldPt3{p.x, p.y, p.z});
  auto at = [&](size_t i, size_t j) { return base + uint32_t((i % rings) * m + j % m); };
  for (size_t k = 0; k < segments; ++k)
    for (size_t j = 0; j < m; ++j) faces.push_back({at(k, j), at(k, j + 1), at(k + 1, j + 1), at(k + 1, j)});
  if (!closed) {
    std::vector<uint32_t> start, end;
    for (size_t j = 0; j < m; ++j) start.push_back(at(0, m - 1 - j)), end.push_back(at(n - 1, j));
    faces.push_back(start);
    faces.push_back(end);
  }
  return true;
}

bool SolidSurface(const Document& doc, ObjectId id, std::vector<WorldPt3>& vertices,
                  std::vector<uint32_t>& triangles) {
  return SolidTriangles(doc, id, vertices, triangles);
}

namespace {

// A plane point from x and y (the record keeps y first).
WorldPt XY(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

// Parallel copies. Coordinates go to Clipper in thousandths.
constexpr double kClipperScale = 1000.0;

double SignedArea(const std::vector<WorldPt>& ring) {
  double a = 0;
  for (size_t i = 0, n = ring.size(); i < n; ++i)
    a += ring[i].x * ring[(i + 1) % n].y - ring[(i + 1) % n].x * ring[i].y;
  return a / 2;
}

// The arc from a + r·(cos a0, sin a0) turning by sweep about c, without its
// first point, in steps of at most 10 degrees.
void AppendArc(std::vector<WorldPt>& out, const WorldPt& c, double r, double a0, double sweep) {
  const int steps = std::max(1, int(std::ceil(std::fabs(sweep) / (M_PI / 18))));
  for (int k = 1; k <= steps; ++k) {
    const double a = a0 + sweep * k / steps;
    out.push_back(XY(c.x + r * std::cos(a), c.y + r * std::sin(a)));
  }
}

// An open path moved to its right by d (its left for a negative d): each
// segment moved along its right normal, neighbouring segments meeting where
// their moved lines cross, or, with smooth corners, joined by an arc about
// the vertex where they part.
std::vector<WorldPt> OffsetOpen(const std::vector<WorldPt>& pts, double d, bool smooth) {
  std::vector<WorldPt> out;
  const size_t n = pts.size();
  auto normal = [&](size_t k) {
    const double dx = pts[k + 1].x - pts[k].x, dy = pts[k + 1].y - pts[k].y, l = std::hypot(dx, dy);
    return XY(dy / l, -dx / l);
  };
  for (size_t i = 0; i < n; ++i) {
    if (i == 0 || i == n - 1) {
      const WorldPt nn = normal(i == 0 ? 0 : n - 2);
      out.push_back(XY(pts[i].x + nn.x * d, pts[i].y + nn.y * d));
      continue;
    }
    const WorldPt a = normal(i - 1), b = normal(i);
    const double c = 1 + a.x * b.x + a.y * b.y;
    // The moved segments part (leave a gap) when the path turns away from
    // the offset side: the cross product of the normals has the sign of -d.
    const double cross = a.x * b.y - a.y * b.x;
    const bool parting = cross * d < 0;
    if (c < 1e-9 || (smooth && parting && std::fabs(cross) > 1e-12)) {
      out.push_back(XY(pts[i].x + a.x * d, pts[i].y + a.y * d));
      if (smooth && c >= 1e-9) {
        const double a0 = std::atan2(a.y * d, a.x * d), a1 = std::atan2(b.y * d, b.x * d);
        double sweep = a1 - a0;
        while (sweep > M_PI) sweep -= 2 * M_PI;
        while (sweep < -M_PI) sweep += 2 * M_PI;
        AppendArc(out, pts[i], std::fabs(d), a0, sweep);
      } else {
        out.push_back(XY(pts[i].x + b.x * d, pts[i].y + b.y * d));
      }
      continue;
    }
    out.push_back(XY(pts[i].x + (a.x + b.x) * d / c, pts[i].y + (a.y + b.y) * d / c));
  }
  return out;
}

// A closed outline through Clipper, grown by d (shrunk for a negative d),
// mitred or with round corners; the result keeps the turning sense of the
// source. Several rings (a narrow waist) give the largest.
// Every ring of a closed outline's offset, the largest first: an inset that
// pinches an outline in two gives two rings.
std::vector<std::vector<WorldPt>> OffsetClosedRings(std::vector<WorldPt> pts, double d, bool smooth) {
  const double area = SignedArea(pts);
  if (area == 0) return {};
  // Clipper grows a counter-clockwise outline by a positive delta.
  if (area < 0) std::reverse(pts.begin(), pts.end());
  ClipperLib::Path path;
  for (const WorldPt& p : pts)
    path.push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::llround(p.x * kClipperScale)),
                                        ClipperLib::cInt(std::llround(p.y * kClipperScale))));
  // Round corners keep within a hundredth of a unit of the true arc.
  ClipperLib::ClipperOffset offset(10.0, 0.01 * kClipperScale);
  offset.AddPath(path, smooth ? ClipperLib::jtRound : ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
  ClipperLib::Paths result;
  offset.Execute(result, d * kClipperScale);
  std::vector<std::pair<double, const ClipperLib::Path*>> byArea;
  for (const auto& r : result) {
    const double a = std::fabs(ClipperLib::Area(r));
    if (a > 0) byArea.emplace_back(a, &r);
  }
  std::stable_sort(byArea.begin(), byArea.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::vector<WorldPt>> rings;
  for (const auto& [a, r] : byArea) {
    std::vector<WorldPt> out;
    for (const auto& p : *r) out.push_back(XY(double(p.X) / kClipperScale, double(p.Y) / kClipperScale));
    if ((SignedArea(out) > 0) != (area > 0)) std::reverse(out.begin(), out.end());
    rings.push_back(std::move(out));
  }
  return rings;
}

std::vector<WorldPt> OffsetClosed(std::vector<WorldPt> pts, double d, bool smooth) {
  std::vector<std::vector<WorldPt>> rings = OffsetClosedRings(std::move(pts), d, smooth);
  return rings.empty() ? std::vector<WorldPt>{} : std::move(rings.front());
}

// The plan points of a path to offset: a wall's centre line, a level 3D
// polygon's vertices (false for one that is not level), else the outline.
bool PlanPoints(const Document& doc, const Object& o, std::vector<WorldPt>& pts, bool& closed, double& z) {
  pts.clear();
  z = 0;
  geom::Path path;
  if (o.type == kWallNode) {
    if (o.verts.size() < 2) return false;
    path.points = {o.verts[0].pt, o.verts[1].pt};
  } else if (o.type == kPoly3DNode || o.type == kPieceWiseNurbsCurveNode) {
    std::vector<WorldPt3> points = o.verts3;
    if (o.type == kPieceWiseNurbsCurveNode) {
      points.clear();
      if (o.curve)
        for (const CurvePiece& piece : *o.curve) points.insert(points.end(), piece.points.begin(), piece.points.end());
    }
    if (points.empty()) return false;
    z = points[0].z;
    for (const WorldPt3& p : points) {
      if (std::fabs(p.z - z) > 1e-9) return false;
      path.points.push_back(XY(p.x, p.y));
    }
    path.closed = o.closed;
  } else {
    path = geom::Outline(doc, o);
  }
  for (const WorldPt& p : path.points)
    if (pts.empty() || std::hypot(p.x - pts.back().x, p.y - pts.back().y) > 1e-9) pts.push_back(p);
  if (path.closed && pts.size() > 2 &&
      std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y) <= 1e-9)
    pts.pop_back();
  closed = path.closed && pts.size() > 2;
  return pts.size() >= 2;
}

// A polyline of corners and three-point arc vertices (type 3, each between
// two corners) moved to its right by d, its arcs kept as arcs: a straight
// piece moves along its right normal, an arc keeps its centre and its radius
// grows by d when it turns counter-clockwise (its centre on its left) and
// shrinks by d when it turns clockwise. Neighbouring pieces meet where the
// moved pieces cross (nearest the gap between their moved ends); where they
// do not cross they are joined straight. An arc shrunk to nothing gives no
// path.
struct PathPiece {
  WorldPt a, b;
  bool arc = false;
  WorldPt c{};
  double r = 0;
  bool ccw = false;
};

bool ArcThrough(const WorldPt& a, const WorldPt& m, const WorldPt& b, PathPiece& piece) {
  const double d = 2 * (a.x * (m.y - b.y) + m.x * (b.y - a.y) + b.x * (a.y - m.y));
  if (std::fabs(d) < 1e-12) return false;
  const double a2 = a.x * a.x + a.y * a.y, m2 = m.x * m.x + m.y * m.y, b2 = b.x * b.x + b.y * b.y;
  piece.c = XY((a2 * (m.y - b.y) + m2 * (b.y - a.y) + b2 * (a.y - m.y)) / d,
               (a2 * (b.x - m.x) + m2 * (a.x - b.x) + b2 * (m.x - a.x)) / d);
  piece.r = std::hypot(a.x - piece.c.x, a.y - piece.c.y);
  piece.ccw = (m.x - a.x) * (b.y - m.y) - (m.y - a.y) * (b.x - m.x) > 0;
  return piece.r > 0;
}

// Where two moved pieces cross, the candidate nearest `near`; false when
// they do not cross.
bool PiecesCross(const PathPiece& p, const PathPiece& q, const WorldPt& near, WorldPt& at) {
  std::vector<WorldPt> hits;
  auto lineCircle = [&](const PathPiece& line, const PathPiece& circle) {
    const double dx = line.b.x - line.a.x, dy = line.b.y - line.a.y;
    const double fx = line.a.x - circle.c.x, fy = line.a.y - circle.c.y;
    const double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - circle.r * circle.r;
    const double disc = B * B - 4 * A * C;
    if (A <= 0 || disc < 0) return;
    for (double sgn : {-1.0, 1.0}) {
      const double t = (-B + sgn * std::sqrt(disc)) / (2 * A);
      hits.push_back(XY(line.a.x + t * dx, line.a.y + t * dy));
    }
  };
  if (!p.arc && !q.arc) {
    const double d1x = p.b.x - p.a.x, d1y = p.b.y - p.a.y, d2x = q.b.x - q.a.x, d2y = q.b.y - q.a.y;
    const double den = d1x * d2y - d1y * d2x;
    if (std::fabs(den) <= 1e-12 * std::hypot(d1x, d1y) * std::hypot(d2x, d2y)) return false;
    const double t = ((q.a.x - p.a.x) * d2y - (q.a.y - p.a.y) * d2x) / den;
    hits.push_back(XY(p.a.x + t * d1x, p.a.y + t * d1y));
  } else if (p.arc != q.arc) {
    lineCircle(p.arc ? q : p, p.arc ? p : q);
  } else {
    const double dx = q.c.x - p.c.x, dy = q.c.y - p.c.y, L = std::hypot(dx, dy);
    if (L <= 0 || L > p.r + q.r || L < std::fabs(p.r - q.r)) return false;
    const double along = (p.r * p.r - q.r * q.r + L * L) / (2 * L);
    const double h = std::sqrt(std::max(0.0, p.r * p.r - along * along));
    const WorldPt m = XY(p.c.x + dx * along / L, p.c.y + dy * along / L);
    hits.push_back(XY(m.x - dy * h / L, m.y + dx * h / L));
    hits.push_back(XY(m.x + dy * h / L, m.y - dx * h / L));
  }
  if (hits.empty()) return false;
  auto gap = [&](const WorldPt& x) { return std::hypot(x.x - near.x, x.y - near.y); };
  at = *std::min_element(hits.begin(), hits.end(), [&](auto& x, auto& y) { return gap(x) < gap(y); });
  return true;
}

bool OffsetArcPath(const std::vector<Vertex>& verts, bool closed, double d, std::vector<Vertex>& out) {
  std::vector<Vertex> v = verts;
  if (closed) v.push_back(v.front());
  std::vector<PathPiece> pieces;
  for (size_t i = 0; i + 1 < v.size();) {
    PathPiece piece;
    piece.a = v[i].pt;
    if (v[i + 1].type == 3 && i + 2 < v.size() && v[i + 2].type != 3) {
      piece.b = v[i + 2].pt;
      piece.arc = ArcThrough(piece.a, v[i + 1].pt, piece.b, piece);
      i += 2;
    } else {
      if (v[i + 1].type == 3) return false;
      piece.b = v[i + 1].pt;
      i += 1;
    }
    if (std::hypot(piece.b.x - piece.a.x, piece.b.y - piece.a.y) <= 1e-9) continue;
    pieces.push_back(piece);
  }
  if (pieces.empty()) return false;
  for (PathPiece& p : pieces) {
    if (p.arc) {
      const double r = p.ccw ? p.r + d : p.r - d;
      if (!(r > 1e-9)) return false;
      const double k = r / p.r;
      p.a = XY(p.c.x + (p.a.x - p.c.x) * k, p.c.y + (p.a.y - p.c.y) * k);
      p.b = XY(p.c.x + (p.b.x - p.c.x) * k, p.c.y + (p.b.y - p.c.y) * k);
      p.r = r;
    } else {
      const double dx = p.b.x - p.a.x, dy = p.b.y - p.a.y, l = std::hypot(dx, dy);
      const WorldPt n = XY(dy / l * d, -dx / l * d);
      p.a = XY(p.a.x + n.x, p.a.y + n.y);
      p.b = XY(p.b.x + n.x, p.b.y + n.y);
    }
  }
  // The joins: each piece's end meets the next one's start.
  const size_t n = pieces.size(), joins = closed ? n : n - 1;
  std::vector<bool> straightAfter(n, false);
  for (size_t k = 0; k < joins; ++k) {
    PathPiece &p = pieces[k], &q = pieces[(k + 1) % n];
    const WorldPt near = XY((p.b.x + q.a.x) / 2, (p.b.y + q.a.y) / 2);
    WorldPt at{};
    if (std::hypot(p.b.x - q.a.x, p.b.y - q.a.y) <= 1e-9) {
      q.a = p.b;
    } else if (PiecesCross(p, q, near, at)) {
      p.b = q.a = at;
    } else {
      straightAfter[k] = true;
    }
  }
  out.clear();
  auto corner = [&](const WorldPt& pt) {
    if (out.empty() || std::hypot(pt.x - out.back().pt.x, pt.y - out.back().pt.y) > 1e-9) out.push_back(Vertex{pt});
  };
  for (size_t k = 0; k < n; ++k) {
    const PathPiece& p = pieces[k];
    corner(p.a);
    if (p.arc) {
      // The through point halfway round the trimmed arc, in its sense.
      const double a0 = std::atan2(p.a.y - p.c.y, p.a.x - p.c.x), a1 = std::atan2(p.b.y - p.c.y, p.b.x - p.c.x);
      double sweep = a1 - a0;
      if (p.ccw) {
        while (sweep <= 0) sweep += 2 * M_PI;
      } else {
        while (sweep >= 0) sweep -= 2 * M_PI;
      }
      Vertex m{XY(p.c.x + p.r * std::cos(a0 + sweep / 2), p.c.y + p.r * std::sin(a0 + sweep / 2))};
      m.type = 3;
      out.push_back(m);
    }
    if (!closed || k + 1 < n || straightAfter[k]) {
      Vertex e{p.b};
      out.push_back(e);
    }
  }
  if (closed && out.size() > 2 && std::hypot(out.front().pt.x - out.back().pt.x, out.front().pt.y - out.back().pt.y) <= 1e-9)
    out.pop_back();
  return out.size() >= 2;
}

ObjectId OffsetOne(Document& doc, ObjectId source, double distance, bool smooth);

// A group: each member that can be offset gives its piece, collected in a
// new group; members that cannot are left out; null when none can.
ObjectId OffsetGroup(Document& doc, ObjectId source, double distance, bool smooth) {
  std::vector<ObjectId> pieces;
  for (ObjectId m : doc.ListOf(source, ListKind::Members))
    if (ObjectId piece = OffsetOne(doc, m, distance, smooth)) pieces.push_back(piece);
  if (pieces.empty()) return 0;
  Object& group = doc.NewObject(kGroupNode);
  const ObjectId id = group.id;
  for (ObjectId piece : pieces) {
    doc.Unlink(piece);
    doc.LinkAtEnd(piece, id, ListKind::Members);
  }
  return id;
}

// A planar 3D path that is not level is offset in its own plane, seen from
// the side its normal points to (upwards; for an upright plane towards +y,
// then +x), with the plan's sign rules; 0 when it is not planar or spans no
// plane.
ObjectId OffsetInPlane(Document& doc, ObjectId source, double distance, bool smooth) {
  using vec3::V3;
  const Object& o = *doc.Find(source);
  std::vector<WorldPt3> raw = o.verts3;
  if (o.type == kPieceWiseNurbsCurveNode) {
    raw.clear();
    if (o.curve)
      for (const CurvePiece& piece : *o.curve) raw.insert(raw.end(), piece.points.begin(), piece.points.end());
  }
  std::vector<V3> p;
  for (const WorldPt3& q : raw)
    if (p.empty() || vec3::Len(V3{q.x, q.y, q.z} - p.back()) > 1e-9) p.push_back(V3{q.x, q.y, q.z});
  bool closed = o.closed;
  if (p.size() > 2 && vec3::Len(p.front() - p.back()) <= 1e-9) {
    p.pop_back();
    closed = true;
  }
  if (p.size() < 3) return 0;
  V3 n{0, 0, 0};
  double scale = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const V3& a = p[i];
    const V3& b = p[(i + 1) % p.size()];
    n = n + V3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    scale = std::fmax(scale, vec3::Len(a - p[0]));
  }
  if (vec3::Len(n) <= 1e-12 * std::fmax(1.0, scale * scale)) return 0;
  n = vec3::Unit(n);
  constexpr double kFlat = 1e-12;
  if (n.z < -kFlat || (std::fabs(n.z) <= kFlat && (n.y < -kFlat || (std::fabs(n.y) <= kFlat && n.x < 0)))) n = n * -1.0;
  for (const V3& q : p)
    if (std::fabs(vec3::Dot(q - p[0], n)) > 1e-9 * std::fmax(1.0, scale)) return 0;
  V3 u = p[1] - p[0];
  u = vec3::Unit(u - n * vec3::Dot(u, n));
  const V3 v = vec3::Cross(n, u);
  std::vector<WorldPt> flat;
  for (const V3& q : p) flat.push_back(XY(vec3::Dot(q - p[0], u), vec3::Dot(q - p[0], v)));
  const std::vector<WorldPt> out = closed ? OffsetClosed(flat, distance, smooth) : OffsetOpen(flat, distance, smooth);
  if (out.size() < 2) return 0;
  std::vector<WorldPt3> back;
  for (const WorldPt& q : out) {
    const V3 w = p[0] + u * q.x + v * q.y;
    back.push_back(WorldPt3{w.x, w.y, w.z});
  }
  const int16_t type = o.type;
  Object& made = doc.NewObject(type);
  const ObjectId id = made.id;
  const Object& from = *doc.Find(source);
  made.classIndex = from.classIndex;
  made.attrs = from.attrs;
  made.closed = closed;
  if (type == kPieceWiseNurbsCurveNode) {
    CurvePiece piece;
    double along = 0;
    for (size_t i = 0; i < back.size(); ++i) {
      if (i) along += std::hypot(std::hypot(back[i].x - back[i - 1].x, back[i].y - back[i - 1].y), back[i].z - back[i - 1].z);
      piece.points.push_back(back[i]);
      piece.values.push_back(along);
    }
    made.curve = std::make_shared<std::vector<CurvePiece>>(std::vector<CurvePiece>{piece});
  } else {
    made.verts3 = back;
  }
  if (from.links.list != ListKind::None) doc.LinkAfter(id, source);
  return id;
}

// The offset of a polyline whose arc vertices round their corners, as the
// host draws them: the vertices move where the moved edges meet (mitred),
// and each rounded corner keeps its centre, its radius grown by the
// distance on the outside of the turn and shrunk on the inside (a corner
// when nothing is left of it). d moves to the right of the path. False when
// the offset cannot be drawn so (another kind of curve vertex, a repeated
// point, an edge folded back, or a rounding the moved edges are too short
// for); the caller then offsets the drawn points.
bool OffsetRoundedCorners(const std::vector<Vertex>& verts, bool closed, double d, std::vector<Vertex>& out) {
  const size_t n = verts.size();
  out.clear();
  if (n < 2 || (closed && n < 3)) return false;
  for (const Vertex& v : verts)
    if (v.type != 0 && v.type != 3) return false;
  const size_t edges = closed ? n : n - 1;
  std::vector<WorldPt> normal(edges);
  for (size_t k = 0; k < edges; ++k) {
    const WorldPt &a = verts[k].pt, &b = verts[(k + 1) % n].pt;
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    if (!(l > 1e-9)) return false;
    normal[k] = XY(dy / l, -dx / l);
  }
  std::vector<WorldPt> moved(n);
  for (size_t i = 0; i < n; ++i) {
    const WorldPt& p = verts[i].pt;
    if (!closed && (i == 0 || i + 1 == n)) {
      const WorldPt& m = normal[i == 0 ? 0 : n - 2];
      moved[i] = XY(p.x + m.x * d, p.y + m.y * d);
      continue;
    }
    const WorldPt &a = normal[(i + edges - 1) % edges], &b = normal[i % edges];
    const double c = 1 + a.x * b.x + a.y * b.y;
    if (c < 1e-9) return false;
    moved[i] = XY(p.x + (a.x + b.x) * d / c, p.y + (a.y + b.y) * d / c);
  }
  out = verts;
  for (size_t i = 0; i < n; ++i) {
    Vertex& v = out[i];
    v.pt = moved[i];
    if (verts[i].type != 3 || (!closed && (i == 0 || i + 1 == n))) continue;
    // The rounding as the drawing makes it (half the shorter edge at most).
    const WorldPt &prev = verts[(i + n - 1) % n].pt, &p = verts[i].pt, &next = verts[(i + 1) % n].pt;
    double ux = prev.x - p.x, uy = prev.y - p.y, vx = next.x - p.x, vy = next.y - p.y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    ux /= lu, uy /= lu, vx /= lv, vy /= lv;
    const double half = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0)) / 2;
    if (half < 1e-9 || half > M_PI / 2 - 1e-9) continue;  // drawn as a corner either way
    const double maxT = std::min(lu, lv) / 2;
    const double t = verts[i].radius > 0 ? std::min(verts[i].radius / std::tan(half), maxT) : maxT;
    const double r = t * std::tan(half);
    // The centre lies on the inside of the turn, along the bisector.
    const bool inside = (moved[i].x - p.x) * (ux + vx) + (moved[i].y - p.y) * (uy + vy) > 0;
    const double radius = inside ? r - std::fabs(d) : r + std::fabs(d);
    if (!(radius > 1e-9)) {
      v.type = 0;
      v.radius = 0;
      continue;
    }
    const WorldPt &mp = moved[(i + n - 1) % n], &mn = moved[(i + 1) % n];
    const double room = std::min(std::hypot(mp.x - v.pt.x, mp.y - v.pt.y), std::hypot(mn.x - v.pt.x, mn.y - v.pt.y)) / 2;
    if (radius / std::tan(half) > room + 1e-9) return false;
    v.radius = radius;
  }
  return true;
}

ObjectId OffsetOne(Document& doc, ObjectId source, double distance, bool smooth) {
  const Object* o = doc.Find(source);
  if (!o) return 0;
  if (o->type == kGroupNode) return OffsetGroup(doc, source, distance, smooth);
  static const int16_t kTypes[] = {kPolygonNode, kPolylineNode, kLineNode,   kBoxNode,
                                   kOvalNode,    kArcNode,      kWallNode,   kPoly3DNode,
                                   kPieceWiseNurbsCurveNode};
  if (std::find(std::begin(kTypes), std::end(kTypes), o->type) == std::end(kTypes)) return 0;
  std::vector<WorldPt> pts;
  bool closed = false;
  double z = 0;
  if (!PlanPoints(doc, *o, pts, closed, z))
    return o->type == kPoly3DNode || o->type == kPieceWiseNurbsCurveNode ? OffsetInPlane(doc, source, distance, smooth)
                                                                          : 0;
  // A polyline with arc vertices keeps its arcs: rounded corners as the
  // host draws them, or, on the path of a chain of walls, arcs through their
  // vertices.
  if (o->type == kPolylineNode &&
      std::any_of(o->verts.begin(), o->verts.end(), [](const Vertex& v) { return v.type == 3; })) {
    // Outside a closed outline is its right when it turns counter-clockwise.
    const double right = o->closed && SignedArea(pts) < 0 ? -distance : distance;
    const bool through = o->tag == geom::kWallChainPathTag;
    const bool closedPath = o->closed && o->verts.size() > 2;
    std::vector<Vertex> arcs;
    if (through ? OffsetArcPath(o->verts, closedPath, right, arcs) : OffsetRoundedCorners(o->verts, closedPath, right, arcs)) {
      Object& copy = doc.NewObject(kPolylineNode);
      const ObjectId id = copy.id;
      const Object& from = *doc.Find(source);
      copy.classIndex = from.classIndex;
      copy.attrs = from.attrs;
      copy.closed = from.closed && arcs.size() > 2;
      copy.verts = arcs;
      if (through) copy.tag = geom::kWallChainPathTag;
      if (from.links.list != ListKind::None) doc.LinkAfter(id, source);
      return id;
    }
  }
  // A plan outline that the offset splits gives a group of its pieces, the
  // largest first.
  if (closed && (o->type == kPolygonNode || o->type == kPolylineNode)) {
    std::vector<std::vector<WorldPt>> rings = OffsetClosedRings(pts, distance, smooth);
    if (rings.size() > 1) {
      Object& group = doc.NewObject(kGroupNode);
      const ObjectId id = group.id;
      for (const std::vector<WorldPt>& ring : rings) {
        Object& piece = doc.NewObject(kPolylineNode);
        const ObjectId pieceId = piece.id;
        const Object& from = *doc.Find(source);
        piece.classIndex = from.classIndex;
        piece.attrs = from.attrs;
        piece.closed = true;
        for (const WorldPt& p : ring) piece.verts.push_back(Vertex{p});
        doc.LinkAtEnd(pieceId, id, ListKind::Members);
      }
      if (doc.Find(source)->links.list != ListKind::None) doc.LinkAfter(id, source);
      return id;
    }
  }
  std::vector<WorldPt> out = closed ? OffsetClosed(pts, distance, smooth) : OffsetOpen(pts, distance, smooth);
  if (out.size() < 2) return 0;
  if (o->type == kPieceWiseNurbsCurveNode) {
    // A level curve gives a curve through the offset points at its height.
    CurvePiece piece;
    double along = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      if (i) along += std::hypot(out[i].x - out[i - 1].x, out[i].y - out[i - 1].y);
      piece.points.push_back(WorldPt3{out[i].x, out[i].y, z});
      piece.values.push_back(along);
    }
    Object& curve = doc.NewObject(kPieceWiseNurbsCurveNode);
    const ObjectId id = curve.id;
    const Object& from = *doc.Find(source);
    curve.classIndex = from.classIndex;
    curve.attrs = from.attrs;
    curve.closed = closed;
    curve.curve = std::make_shared<std::vector<CurvePiece>>(std::vector<CurvePiece>{piece});
    if (from.links.list != ListKind::None) doc.LinkAfter(id, source);
    return id;
  }
  const bool spatial = o->type == kPoly3DNode;
  Object& copy = doc.NewObject(spatial ? kPoly3DNode : kPolylineNode);
  const ObjectId id = copy.id;
  const Object& from = *doc.Find(source);
  copy.classIndex = from.classIndex;
  copy.attrs = from.attrs;
  copy.closed = closed;
  for (const WorldPt& p : out) {
    if (spatial)
      copy.verts3.push_back(WorldPt3{p.x, p.y, z});
    else
      copy.verts.push_back(Vertex{p});
  }
  if (from.links.list != ListKind::None) doc.LinkAfter(id, source);
  return id;
}

// Positive distances go outside a closed outline and to the right of an open
// path's direction; a group gives a group of its members' pieces.
KDObjectHandle OffsetObject(KDObjectHandle h, double distance, bool smooth) {
  Object* o = Obj(h);
  if (!o || !std::isfinite(distance)) return nullptr;
  const ObjectId id = OffsetOne(Doc(), o->id, distance, smooth);
  return id ? H(id) : nullptr;
}

KDObjectHandle ConvertToNURBS(KDObjectHandle h, bool) {
  Object* o = Obj(h);
  if (!o) return nullptr;
  Document& doc = Doc();
  bool closed = false;
  std::vector<V3> pts = PointsOf(doc, *o, closed);
  if (pts.size() < 2) return nullptr;
  if (closed) pts.push_back(pts.front());
  CurvePiece piece;
  double along = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i) along += Len(pts[i] - pts[i - 1]);
    piece.points.push_back(WorldPt3{pts[i].x, pts[i].y, pts[i].z});
    piece.values.push_back(along);
  }
  const ObjectId source = o->id;
  Object& curve = doc.NewObject(kPieceWiseNurbsCurveNode);
  const ObjectId id = curve.id;
  curve.classIndex = o->classIndex;
  curve.attrs = o->attrs;
  curve.curve = std::make_shared<std::vector<CurvePiece>>(std::vector<CurvePiece>{piece});
  if (doc.Find(source)->links.list != ListKind::None) doc.LinkAfter(id, source);
  return H(id);
}

KDObjectHandle ExtrudeAlongPath(KDObjectHandle path, KDObjectHandle profile, bool exponential, double factor,
                                bool lockPlane, bool final) {
  Object* p = Obj(path);
  Object* q = Obj(profile);
  if (!p || !q || path == profile) return nullptr;
  Document& doc = Doc();
  Object& solid = doc.NewObject(kCSGTreeNode);
  const ObjectId id = solid.id;
  SolidData& data = Own(solid.solid);
  data.operation = final ? kSweepInPlace : kSweepSquare;
  // A factor that cannot be one (not finite; uniform at zero or below) keeps
  // the profile's size.
  data.sweepExponential = exponential && std::isfinite(factor);
  data.sweepFactor = std::isfinite(factor) && (exponential || factor > 0) ? factor : 1;
  data.sweepLocked = lockPlane;
  for (KDObjectHandle operand : {path, profile}) {
    Object* copy = doc.Duplicate(Document::IdOf(operand));
    if (!copy) continue;
    copy->visible = false;  // what the solid is made of, not what it shows
    doc.LinkAtEnd(copy->id, id, ListKind::Members);
  }
  if (!SolidHasVolume(doc, id)) {
    doc.Delete(id);
    return nullptr;
  }
  return H(id);
}

// Through the checked subtraction routine, so an operand without volume or
// an empty result makes nothing.
// The part of a planar polygon on one side of the plane n.p = c (outside:
// n.p >= c, else n.p <= c), clipped edge by edge.
std::vector<V3> ClipByPlane(const std::vector<V3>& in, const V3& n, double c, bool outside) {
  std::vector<V3> out;
  auto side = [&](const V3& p) {
    const double d = Dot(n, p) - c;
    return outside ? d : -d;
  };
  for (size_t i = 0; i < in.size(); ++i) {
    const V3 &a = in[i], &b = in[(i + 1) % in.size()];
    const double da = side(a), db = side(b);
    if (da >= 0) out.push_back(a);
    if ((da < 0) != (db < 0) && da != db) out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

double PolygonArea(const std::vector<V3>& p) {
  V3 n{0, 0, 0};
  for (size_t i = 0; i < p.size(); ++i) n = n + Cross(p[i], p[(i + 1) % p.size()]);
  return Len(n) / 2;
}

// A face of a body built from 3D polygons loses what a convex solid (an end
// cutter, say) covers: the polygon is clipped by the solid's face planes,
// and what lies outside each of them, inside the ones before, is kept. The
// pieces are placed after the face: one 3D polygon, or a group of them.
// Answers 1 with the result, 0 when nothing is left, the solid is not
// convex or an operand is neither.
int16_t SubtractFromFace(KDObjectHandle tool, KDObjectHandle face, KDObjectHandle& result) {
  result = nullptr;
  Document& doc = Doc();
  const Object* f = Obj(face);
  if (!f || f->type != kPoly3DNode || f->verts3.size() < 3 || f->verts3.size() > 100000) return 0;
  std::vector<WorldPt3> v;
  std::vector<uint32_t> t;
  if (!SolidSurface(doc, Document::IdOf(tool), v, t) || t.size() < 12) return 0;
  double scale = 1;
  for (const WorldPt3& q : v) scale = std::fmax(scale, std::fmax(std::fabs(q.x), std::fmax(std::fabs(q.y), std::fabs(q.z))));
  const double eps = 1e-9 * scale;
  struct Plane {
    V3 n;
    double c;
  };
  std::vector<Plane> planes;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const V3 a{v[t[i]].x, v[t[i]].y, v[t[i]].z}, b{v[t[i + 1]].x, v[t[i + 1]].y, v[t[i + 1]].z},
        c{v[t[i + 2]].x, v[t[i + 2]].y, v[t[i + 2]].z};
    const V3 n = Cross(b - a, c - a);
    if (Len(n) <= 1e-12 * scale * scale) continue;
    const V3 u = Unit(n);
    const double d = Dot(u, a);
    bool seen = false;
    for (const Plane& p : planes) seen = seen || (Len(p.n - u) < 1e-9 && std::fabs(p.c - d) <= eps);
    if (seen) continue;
    // Convex: every corner of the solid on the inner side of the plane.
    for (const WorldPt3& q : v)
      if (Dot(u, V3{q.x, q.y, q.z}) - d > 1e-6 * scale) return 0;
    planes.push_back(Plane{u, d});
  }
  if (planes.size() < 4) return 0;
  std::vector<V3> rest;
  for (const WorldPt3& q : f->verts3) rest.push_back(V3{q.x, q.y, q.z});
  const double whole = PolygonArea(rest);
  std::vector<std::vector<V3>> pieces;
  for (const Plane& p : planes) {
    if (rest.size() < 3) break;
    std::vector<V3> out = ClipByPlane(rest, p.n, p.c, true);
    if (out.size() >= 3 && PolygonArea(out) > 1e-9 * std::fmax(whole, 1.0)) pieces.push_back(out);
    rest = ClipByPlane(rest, p.n, p.c, false);
  }
  if (pieces.empty()) return 0;
  const ObjectId source = Document::IdOf(face);
  std::vector<ObjectId> made;
  for (const std::vector<V3>& piece : pieces) {
    Object& o = doc.NewObject(kPoly3DNode);
    const Object& from = *doc.Find(source);
    o.attrs = from.attrs;
    o.classIndex = from.classIndex;
    o.closed = true;
    for (const V3& q : piece) o.verts3.push_back(WorldPt3{q.x, q.y, q.z});
    made.push_back(o.id);
  }
  ObjectId id = made.front();
  if (made.size() > 1) {
    Object& group = doc.NewObject(kGroupNode);
    id = group.id;
    for (ObjectId m : made) doc.LinkAtEnd(m, id, ListKind::Members);
  }
  if (doc.Find(source)->links.list != ListKind::None) doc.LinkAfter(id, source);
  result = H(id);
  return 1;
}

int16_t SubtractSolids(KDObjectHandle a, KDObjectHandle b, bool, bool, KDObjectHandle& result) {
  result = nullptr;
  if (const Object* face = Obj(b); face && face->type == kPoly3DNode) return SubtractFromFace(a, b, result);
  auto subtract = Host::Current()->Routines().Get<Info::Routine341>();
  if (!subtract || subtract(b, a, &result) != 0 || !result) {
    result = nullptr;
    return 0;
  }
  return 1;
}

int16_t SubtractSolidArray(KDObjectHandle solid, const TXGenericArray<KDObjectHandle>& tools, bool,
                           KDObjectHandle& result) {
  result = nullptr;
  auto subtract = Host::Current()->Routines().Get<Info::Routine341>();
  if (!subtract || !Obj(solid)) return 0;
  KDObjectHandle current = solid;
  int16_t cuts = 0;
  for (size_t i = 0; i < tools.GetSize(); ++i) {
    KDObjectHandle cut = nullptr;
    if (!Obj(tools[i]) || subtract(current, tools[i], &cut) != 0 || !cut) continue;
    current = cut;
    ++cuts;
  }
  if (cuts) result = current;
  return cuts;
}

void InstallPathSolids(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<GetDefaultBeginningMarker>([](SMarkerStyle& style, bool& visible) {
    const MarkerSetting& m = Doc().State().defaults.beginMarker;
    style = m.style, visible = m.visible;
  });
  sdk.On<GetDefaultEndMarker>([](SMarkerStyle& style, bool& visible) {
    const MarkerSetting& m = Doc().State().defaults.endMarker;
    style = m.style, visible = m.visible;
  });
  sdk.On<SetDefaultBeginningMarker>([](const SMarkerStyle& style, bool visible) {
    Doc().ChangeState().defaults.beginMarker = MarkerSetting{style, visible};
  });
  sdk.On<SetDefaultEndMarker>([](const SMarkerStyle& style, bool visible) {
    Doc().ChangeState().defaults.endMarker = MarkerSetting{style, visible};
  });
  sdk.On<YDFC::SDKOps::OffsetObject>(&OffsetObject);
  // The modeller's offset of a polygon or polyline is the same offset.
  sdk.On<YDFC::SDKOps::OffsetPolygonWithModeler>(&OffsetObject);
  sdk.On<YDFC::SDKOps::ConvertToNURBS>(&ConvertToNURBS);
  sdk.On<YDFC::SDKOps::ExtrudeAlongPath>(&ExtrudeAlongPath);
  sdk.On<YDFC::SDKOps::SubtractSolids>(&SubtractSolids);
  sdk.On<YDFC::SDKOps::SubtractSolids_2>(&SubtractSolidArray);
}

HostPart partPathSolids("path solids", &InstallPathSolids, 1);

}  // namespace

std::vector<WorldPt> OffsetClosedOutline(const std::vector<WorldPt>& pts, double d, bool smooth) {
  return OffsetClosed(pts, d, smooth);
}
}  // namespace ydhost
