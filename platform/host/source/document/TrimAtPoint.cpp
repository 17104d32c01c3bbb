// The host's trim: the piece of an object's outline that the user clicked,
// between the nearest crossings with the other objects of its layer, goes.
// Crossings come from Boost.Geometry's intersection of the outlines.
//
// Mode 0 cuts between the nearest crossing on each side of the click: an
// open outline keeps what lies before and after (up to two pieces), a closed
// one keeps the rest of its ring as one open piece. Mode 1 cuts at the one
// crossing nearest to the click and drops everything from there to the end
// of the outline on the click's side (one piece). An outline with nothing to
// cut against (a closed one needs two crossings) gives no piece: the caller
// removes the object whole.
//
// Pieces of lines that stay straight are lines; every other piece is an open
// polyline. A wall is trimmed by the host itself, along its centre line: its
// pieces are new walls that replace it within the open undo event, and no
// piece is handed back.
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ISDK.h"
#include "document/Geometry.h"
#include "document/Routines.h"

namespace ydhost {

namespace {

using namespace routines;
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BLine = bg::model::linestring<BPoint>;

constexpr double kSame = 1e-9;

struct Walk {
  std::vector<WorldPt> pts;  // a closed outline ends on its first point
  std::vector<double> at;    // arc length at each point
  bool closed = false;
  double Length() const { return at.empty() ? 0 : at.back(); }

  // The arc length of the point of the walk nearest to p.
  double Param(const WorldPt& p) const {
    double best = 1e300, s = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const double dx = pts[i + 1].x - pts[i].x, dy = pts[i + 1].y - pts[i].y, l2 = dx * dx + dy * dy;
      double t = l2 > 0 ? ((p.x - pts[i].x) * dx + (p.y - pts[i].y) * dy) / l2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double d = std::hypot(p.x - (pts[i].x + t * dx), p.y - (pts[i].y + t * dy));
      if (d < best) best = d, s = at[i] + t * (at[i + 1] - at[i]);
    }
    return s;
  }
  WorldPt At(double s) const {
    for (size_t i = 0; i + 1 < pts.size(); ++i)
      if (s <= at[i + 1] || i + 2 == pts.size()) {
        const double span = at[i + 1] - at[i];
        const double t = span > 0 ? std::clamp((s - at[i]) / span, 0.0, 1.0) : 0;
        WorldPt p;
        p.x = pts[i].x + t * (pts[i + 1].x - pts[i].x);
        p.y = pts[i].y + t * (pts[i + 1].y - pts[i].y);
        return p;
      }
    return pts.back();
  }
  // The points from arc length a to b (a < b), both ends included.
  std::vector<WorldPt> Between(double a, double b) const {
    std::vector<WorldPt> out{At(a)};
    for (size_t i = 0; i < pts.size(); ++i)
      if (at[i] > a + kSame && at[i] < b - kSame) out.push_back(pts[i]);
    out.push_back(At(b));
    return out;
  }
};

Walk WalkOf(const geom::Path& path) {
  Walk w;
  for (const WorldPt& p : path.points)
    if (w.pts.empty() || std::hypot(p.x - w.pts.back().x, p.y - w.pts.back().y) > kSame) w.pts.push_back(p);
  w.closed = path.closed && w.pts.size() > 2;
  if (w.closed) w.pts.push_back(w.pts.front());
  double s = 0;
  for (size_t i = 0; i < w.pts.size(); ++i) {
    if (i) s += std::hypot(w.pts[i].x - w.pts[i - 1].x, w.pts[i].y - w.pts[i - 1].y);
    w.at.push_back(s);
  }
  return w;
}

BLine LineOf(const std::vector<WorldPt>& pts) {
  BLine line;
  for (const WorldPt& p : pts) line.push_back(BPoint(p.x, p.y));
  return line;
}

// The arc lengths where the other visible objects of the same list cross
// the walk, sorted, without repeats.
std::vector<double> Crossings(const Document& doc, const Object& source, const Walk& walk) {
  std::vector<double> out;
  if (source.links.list == ListKind::None) return out;
  const BLine own = LineOf(walk.pts);
  for (ObjectId id : doc.ListOf(source.links.owner, source.links.list)) {
    const Object* o = doc.Find(id);
    if (!o || id == source.id || !o->visible) continue;
    const geom::Path path = geom::Outline(doc, *o);
    if (path.points.size() < 2) continue;
    std::vector<WorldPt> pts = path.points;
    if (path.closed) pts.push_back(pts.front());
    std::vector<BPoint> hits;
    bg::intersection(own, LineOf(pts), hits);
    for (const BPoint& h : hits) {
      WorldPt p;
      p.x = h.x();
      p.y = h.y();
      out.push_back(walk.Param(p));
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end(), [](double a, double b) { return std::fabs(a - b) <= 1e-7; }),
            out.end());
  return out;
}

ObjectId NewPiece(Document& doc, const Object& source, const std::vector<WorldPt>& pts) {
  const bool line = source.type == kLineNode || source.type == kWallNode;
  Object& piece = source.type == kWallNode ? *doc.Duplicate(source.id) : doc.NewObject(line ? kLineNode : kPolylineNode);
  const ObjectId id = piece.id;
  piece.verts.clear();
  for (const WorldPt& p : pts) piece.verts.push_back(Vertex{p});
  if (line && piece.verts.size() > 2) piece.verts.erase(piece.verts.begin() + 1, piece.verts.end() - 1);
  piece.closed = false;
  piece.classIndex = source.classIndex;
  if (source.links.list != ListKind::None && doc.Find(id)->links.list == ListKind::None) doc.LinkAfter(id, source.id);
  return id;
}

bool TrimObjectAtPoint(KDObjectHandle h, const WorldPt& point, KDObjectHandle& piece1, KDObjectHandle& piece2,
                       uint8_t mode) {
  piece1 = piece2 = nullptr;
  Object* o = Obj(h);
  if (!o) return false;
  Document& doc = Doc();
  // A wall is cut along its centre line: its outline is the ring around
  // its thickness, whose pieces would not be walls.
  geom::Path outline;
  if (o->type == kWallNode) {
    if (o->verts.size() != 2 || !o->wall) return false;
    outline.points = {o->verts[0].pt, o->verts[1].pt};
  } else {
    outline = geom::Outline(doc, *o);
  }
  const Walk walk = WalkOf(outline);
  if (walk.pts.size() < 2) return false;
  const std::vector<double> cuts = Crossings(doc, *o, walk);
  const double s = walk.Param(point), total = walk.Length();
  std::vector<std::vector<WorldPt>> keep;
  if (walk.closed) {
    if (cuts.size() >= 2) {
      // The clicked arc runs from the crossing before the click to the one
      // after it (around the ring's seam when the click lies outside them).
      auto next = std::upper_bound(cuts.begin(), cuts.end(), s);
      const double after = next == cuts.end() ? cuts.front() : *next;
      const double before = next == cuts.begin() ? cuts.back() : *(next - 1);
      std::vector<WorldPt> rest;
      if (after < before) {
        rest = walk.Between(after, before);
      } else {
        rest = walk.Between(after, total);
        const std::vector<WorldPt> tail = walk.Between(0, before);
        rest.insert(rest.end(), tail.begin() + 1, tail.end());
      }
      keep.push_back(rest);
    }
  } else if (!cuts.empty()) {
    std::vector<double> inner;
    for (double c : cuts)
      if (c > kSame && c < total - kSame) inner.push_back(c);
    if (!inner.empty()) {
      auto next = std::upper_bound(inner.begin(), inner.end(), s);
      if (mode == 1) {
        const bool hasAfter = next != inner.end(), hasBefore = next != inner.begin();
        const double after = hasAfter ? *next : 1e300, before = hasBefore ? *(next - 1) : -1e300;
        if (after - s <= s - before)
          keep.push_back(walk.Between(0, after));
        else
          keep.push_back(walk.Between(before, total));
      } else {
        if (next != inner.begin()) keep.push_back(walk.Between(0, *(next - 1)));
        if (next != inner.end()) keep.push_back(walk.Between(*next, total));
      }
    }
  }
  const ObjectId source = o->id;
  std::vector<ObjectId> made;
  for (const auto& pts : keep)
    if (pts.size() >= 2) made.push_back(NewPiece(doc, *doc.Find(source), pts));
  if (doc.Find(source)->type == kWallNode) {
    // The host keeps a wall's pieces; the wall itself goes.
    doc.RecordDelete(source);
    doc.Delete(source);
    return true;
  }
  if (!made.empty()) piece1 = H(made[0]);
  if (made.size() > 1) piece2 = H(made[1]);
  return true;
}

void InstallTrimAtPoint(Host& host) { host.SDK().On<YDFC::SDKOps::TrimObjectAtPoint>(&TrimObjectAtPoint); }

HostPart partTrimAtPoint("trim at point", &InstallTrimAtPoint, 1);

}  // namespace
}  // namespace ydhost
