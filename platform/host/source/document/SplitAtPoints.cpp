// A polyline or polygon cut at points, its arcs kept: a cut inside an arc
// vertex's arc leaves on each side an arc vertex at the meeting point of the
// two tangents that bound the part of the arc, with the arc's radius, so a
// piece draws exactly the part of the curve it covers. A curve of control
// points (vertex kinds 1 and 2) is kept as its drawn points. A closed path
// is cut open at its first vertex.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ISDK.h"
#include "document/Geometry.h"
#include "document/Routines.h"

namespace ydhost {
namespace {

using namespace routines;
using YDFC::SDKOps::SplitPolylineAtPoints;

constexpr int16_t kCorner = 0;

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
double Dist(const WorldPt& a, const WorldPt& b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool Same(const WorldPt& a, const WorldPt& b) { return Dist(a, b) <= 1e-7; }

// The path as a run of elements: the straight span from vertex i (after its
// arc) to vertex i + 1 (before its arc) is element 2i; the arc of vertex
// i + 1 is element 2i + 1 (empty for a corner).
struct Walk {
  std::vector<Vertex> verts;
  std::vector<geom::FilletArc> arcs;  // by vertex
  std::vector<bool> rounded;          // by vertex

  WorldPt SpanStart(size_t i) const { return rounded[i] ? arcs[i].t2 : verts[i].pt; }
  WorldPt SpanEnd(size_t i) const { return rounded[i + 1] ? arcs[i + 1].t1 : verts[i + 1].pt; }
};

// A place on the walk: the element and the place along it (0..1), and the
// point there.
struct Place {
  size_t element = 0;
  double along = 0;
  WorldPt at{};
  bool operator<(const Place& o) const { return element != o.element ? element < o.element : along < o.along; }
};

Walk WalkOf(const Object& o) {
  Walk w;
  w.verts = o.verts;
  if (o.closed && w.verts.size() > 2) {
    // Cut open at the first vertex: it comes again at the end, both ends
    // drawn sharp as an open path's are.
    w.verts.push_back(w.verts.front());
  }
  const size_t n = w.verts.size();
  w.arcs.resize(n);
  w.rounded.assign(n, false);
  for (size_t i = 1; n >= 3 && i + 1 < n; ++i)
    if (w.verts[i].type == 3 || w.verts[i].type == 4)
      w.rounded[i] = geom::FilletOf(w.verts[i - 1].pt, w.verts[i].pt, w.verts[i + 1].pt, w.verts[i].radius, i == 1,
                                    i + 2 == n, w.arcs[i]);
  return w;
}

// The nearest place on the walk to p and its distance.
double Locate(const Walk& w, const WorldPt& p, Place& best) {
  double bestDistance = std::numeric_limits<double>::infinity();
  const size_t n = w.verts.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const WorldPt a = w.SpanStart(i), b = w.SpanEnd(i);
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    const WorldPt foot = Pt(a.x + t * dx, a.y + t * dy);
    if (Dist(foot, p) < bestDistance) bestDistance = Dist(foot, p), best = Place{2 * i, t, foot};
    if (i + 1 + 1 >= n || !w.rounded[i + 1]) continue;
    const geom::FilletArc& f = w.arcs[i + 1];
    double u = std::atan2(p.y - f.center.y, p.x - f.center.x) - f.startAngle;
    if (f.sweep < 0) u = -u;
    while (u < 0) u += 2 * geom::kPi;
    while (u >= 2 * geom::kPi) u -= 2 * geom::kPi;
    const double span = std::fabs(f.sweep);
    if (u > span) continue;  // the arc's ends are the spans' ends, met above
    const double angle = f.startAngle + (f.sweep < 0 ? -u : u);
    const WorldPt on = Pt(f.center.x + f.radius * std::cos(angle), f.center.y + f.radius * std::sin(angle));
    if (Dist(on, p) < bestDistance) bestDistance = Dist(on, p), best = Place{2 * i + 1, u / span, on};
  }
  return bestDistance;
}

// The arc vertex that draws the part of vertex k's arc between two of its
// points: at the meeting point of the tangents there, with the arc's radius.
Vertex PartArc(const Walk& w, size_t k, const WorldPt& from, const WorldPt& to) {
  const geom::FilletArc& f = w.arcs[k];
  const double a = std::atan2(from.y - f.center.y, from.x - f.center.x);
  const double b = std::atan2(to.y - f.center.y, to.x - f.center.x);
  double half = (b - a) / 2;
  while (half > geom::kPi / 2) half -= geom::kPi;
  while (half < -geom::kPi / 2) half += geom::kPi;
  const double mid = a + half, reach = f.radius / std::cos(half);
  Vertex v = w.verts[k];
  v.pt = Pt(f.center.x + reach * std::cos(mid), f.center.y + reach * std::sin(mid));
  v.radius = f.radius;
  return v;
}

Vertex CornerAt(const WorldPt& p, bool visible) {
  Vertex v;
  v.pt = p;
  v.visible = visible;
  return v;
}

// The vertices of the walk from place a to place b (a before b).
std::vector<Vertex> PieceBetween(const Walk& w, const Place& a, const Place& b) {
  std::vector<Vertex> out;
  const size_t n = w.verts.size();
  auto push = [&](const Vertex& v) {
    if (out.empty() || !Same(out.back().pt, v.pt) || v.type != kCorner) out.push_back(v);
  };
  auto vertexOf = [](size_t element) { return element / 2 + 1; };  // for an arc element
  size_t span;  // the span the walk goes on with
  if (a.element % 2 == 1) {
    const size_t k = vertexOf(a.element);
    push(CornerAt(a.at, w.verts[k].visible));
    if (b.element == a.element) {
      push(PartArc(w, k, a.at, b.at));
      push(CornerAt(b.at, true));
      return out;
    }
    push(PartArc(w, k, a.at, w.arcs[k].t2));
    span = k;
  } else {
    span = a.element / 2;
    push(CornerAt(a.at, w.verts[span].visible));
  }
  for (;; ++span) {
    if (b.element == 2 * span) {
      push(CornerAt(b.at, true));
      return out;
    }
    const size_t k = span + 1;
    if (k + 1 >= n) {
      push(CornerAt(w.verts[k].pt, w.verts[k].visible));
      return out;
    }
    if (!w.rounded[k]) {
      // A corner, or a curve of control points kept as it is.
      push(w.verts[k]);
      continue;
    }
    if (b.element == 2 * span + 1) {
      push(PartArc(w, k, w.arcs[k].t1, b.at));
      push(CornerAt(b.at, true));
      return out;
    }
    Vertex v = w.verts[k];
    v.radius = w.arcs[k].radius;  // the radius it is drawn with, kept exactly
    push(v);
  }
}

bool SplitAtPoints(KDObjectHandle h, const std::vector<WorldPt>& points, double tolerance,
                   std::vector<KDObjectHandle>& pieces) {
  pieces.clear();
  Object* o = ObjOf(h, {kPolylineNode, kPolygonNode});
  if (!o || o->verts.size() < 2) return false;
  const Walk w = WalkOf(*o);
  const size_t n = w.verts.size();
  // A curve of control points is kept as its drawn points, so the cuts
  // fall on what the plan shows.
  Walk flat;
  const Walk* walk = &w;
  if (std::any_of(w.verts.begin() + 1, w.verts.end() - 1, [](const Vertex& v) { return v.type == 1 || v.type == 2; })) {
    Object open = *o;
    open.verts = w.verts;
    open.closed = false;
    for (const WorldPt& p : geom::Outline(Doc(), open).points) flat.verts.push_back(CornerAt(p, true));
    flat.arcs.resize(flat.verts.size());
    flat.rounded.assign(flat.verts.size(), false);
    walk = &flat;
  }
  std::vector<Place> cuts;
  const Place start{0, 0, walk->verts.front().pt};
  const Place end{2 * (walk->verts.size() - 2), 1, walk->verts.back().pt};
  for (const WorldPt& p : points) {
    Place at;
    if (!(Locate(*walk, p, at) <= std::max(tolerance, 1e-7))) continue;  // off the path: no cut
    if (Same(at.at, start.at) || Same(at.at, end.at)) continue;           // at an end: nothing to cut
    if (std::any_of(cuts.begin(), cuts.end(), [&](const Place& c) { return Same(c.at, at.at); })) continue;
    cuts.push_back(at);
  }
  if (cuts.empty() || n < 2) return false;
  std::sort(cuts.begin(), cuts.end());
  cuts.insert(cuts.begin(), start);
  cuts.push_back(end);
  Document& doc = Doc();
  ObjectId after = o->id;
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    std::vector<Vertex> part = PieceBetween(*walk, cuts[i], cuts[i + 1]);
    if (part.size() < 2) continue;
    Object* copy = doc.Duplicate(o->id);
    if (!copy) break;
    const ObjectId id = copy->id;
    Object& made = doc.Change(id);
    made.verts = std::move(part);
    made.closed = false;
    doc.Unlink(id);
    doc.LinkAfter(id, after);
    doc.RecordNew(id);
    after = id;
    pieces.push_back(H(id));
  }
  return !pieces.empty();
}

void InstallSplitAtPoints(Host& host) {
  host.SDK().On<SplitPolylineAtPoints>(
      [](KDObjectHandle h, const std::vector<WorldPt>& points, bool, double tolerance,
         std::vector<KDObjectHandle>& pieces) { return SplitAtPoints(h, points, tolerance, pieces); });
}

HostPart partSplitAtPoints("polylines cut at points with their arcs", &InstallSplitAtPoints, 3);

}  // namespace
}  // namespace ydhost
