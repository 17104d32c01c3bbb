// The boolean engine over Clipper: the groups are Clipper's subject and clip
// paths on the engine's grid, results are read from Clipper's tree of outer
// rings and holes with each hole linked into its ring, and smoothing is
// Clipper's cleaning at the smoothing distance.
#include "kbool/booleng.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;

// Clipper's full range is about 4.6e18; stay a little inside it.
constexpr double kRangeLimit = 4.0e18;

Bool_Engine* gCurrent = nullptr;

// Drops each vertex closer than marge units to the last one kept (the
// closing vertex against the first too).
Path Merged(const Path& path, cInt marge) {
  Path out;
  out.reserve(path.size());
  const long double limit = (long double)marge * (long double)marge;
  auto near = [limit](const IntPoint& a, const IntPoint& b) {
    long double dx = (long double)a.X - b.X, dy = (long double)a.Y - b.Y;
    return dx * dx + dy * dy < limit || (a.X == b.X && a.Y == b.Y);
  };
  for (const IntPoint& q : path)
    if (out.empty() || !near(out.back(), q)) out.push_back(q);
  while (out.size() > 1 && near(out.back(), out.front())) out.pop_back();
  return out;
}

Path ToClipper(const Bool_Engine::Polygon& p) {
  Path path;
  path.reserve(p.size());
  for (const Bool_Engine::Point& q : p) path.emplace_back(cInt(q.x), cInt(q.y));
  return path;
}

Bool_Engine::Polygon FromClipper(const Path& path) {
  Bool_Engine::Polygon p;
  p.reserve(path.size());
  for (const IntPoint& q : path) p.push_back({int64_t(q.X), int64_t(q.Y)});
  return p;
}

// Is q strictly inside the triangle a, b, c (either orientation)?
bool InTriangle(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& q) {
  auto cross = [](const IntPoint& o, const IntPoint& u, const IntPoint& v) {
    return (long double)(u.X - o.X) * (long double)(v.Y - o.Y) - (long double)(u.Y - o.Y) * (long double)(v.X - o.X);
  };
  long double d1 = cross(a, b, q), d2 = cross(b, c, q), d3 = cross(c, a, q);
  return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

// Links a hole into the ring: a zero-width bridge from the hole's rightmost
// vertex M along the ray to +x, to the ring vertex it can see (the end of the
// first edge the ray meets, or the ring vertex inside the triangle of M, the
// meeting point and that end that lies closest to M).
void LinkHole(Path& ring, const Path& hole) {
  if (hole.empty() || ring.empty()) return;
  size_t m = 0;
  for (size_t i = 1; i < hole.size(); ++i)
    if (hole[i].X > hole[m].X || (hole[i].X == hole[m].X && hole[i].Y < hole[m].Y)) m = i;
  const IntPoint M = hole[m];
  long double bestX = 0;
  size_t bestEdge = ring.size();
  for (size_t i = 0; i < ring.size(); ++i) {
    const IntPoint& a = ring[i];
    const IntPoint& b = ring[(i + 1) % ring.size()];
    if ((a.Y > M.Y) == (b.Y > M.Y)) continue;  // does not straddle the ray's line
    long double t = (long double)(M.Y - a.Y) / (long double)(b.Y - a.Y);
    long double x = a.X + t * (long double)(b.X - a.X);
    if (x < M.X) continue;
    if (bestEdge == ring.size() || x < bestX) bestX = x, bestEdge = i;
  }
  size_t p = 0;
  if (bestEdge == ring.size()) {
    // No edge to the right (cannot happen for a proper hole): the nearest vertex.
    long double best = -1;
    for (size_t i = 0; i < ring.size(); ++i) {
      long double dx = ring[i].X - M.X, dy = ring[i].Y - M.Y, d = dx * dx + dy * dy;
      if (best < 0 || d < best) best = d, p = i;
    }
  } else {
    size_t a = bestEdge, b = (bestEdge + 1) % ring.size();
    p = ring[a].X >= ring[b].X ? a : b;
    IntPoint I(cInt(std::llround(double(bestX))), M.Y);
    if (!(ring[p].X == I.X && ring[p].Y == I.Y)) {
      long double best = -1;
      size_t chosen = p;
      for (size_t i = 0; i < ring.size(); ++i) {
        if (i == p || !InTriangle(M, I, ring[p], ring[i])) continue;
        long double dx = ring[i].X - M.X, dy = ring[i].Y - M.Y, d = dx * dx + dy * dy;
        if (best < 0 || d < best) best = d, chosen = i;
      }
      p = chosen;
    }
  }
  Path linked;
  linked.reserve(ring.size() + hole.size() + 2);
  linked.insert(linked.end(), ring.begin(), ring.begin() + long(p) + 1);
  for (size_t k = 0; k <= hole.size(); ++k) linked.push_back(hole[(m + k) % hole.size()]);
  linked.push_back(ring[p]);
  linked.insert(linked.end(), ring.begin() + long(p) + 1, ring.end());
  ring.swap(linked);
}

cInt MaxX(const Path& p) {
  cInt x = p.empty() ? 0 : p[0].X;
  for (const IntPoint& q : p) x = std::max(x, q.X);
  return x;
}

// An outer ring with its holes linked in, then the islands inside its holes.
void Collect(const ClipperLib::PolyNode& outer, cInt marge, std::vector<Path>& out) {
  Path ring = Merged(outer.Contour, marge);
  std::vector<const ClipperLib::PolyNode*> holes(outer.Childs.begin(), outer.Childs.end());
  std::sort(holes.begin(), holes.end(), [](const ClipperLib::PolyNode* a, const ClipperLib::PolyNode* b) {
    return MaxX(a->Contour) > MaxX(b->Contour);
  });
  for (const ClipperLib::PolyNode* h : holes) LinkHole(ring, Merged(h->Contour, marge));
  if (ring.size() >= 3) out.push_back(std::move(ring));
  for (const ClipperLib::PolyNode* h : holes)
    for (const ClipperLib::PolyNode* island : h->Childs) Collect(*island, marge, out);
}

}  // namespace

Bool_Engine::Bool_Engine() = default;
Bool_Engine::~Bool_Engine() {
  if (gCurrent == this) gCurrent = nullptr;
}

void Bool_Engine::SetCurrent(Bool_Engine* engine) { gCurrent = engine; }
Bool_Engine* Bool_Engine::Current() { return gCurrent; }

void Bool_Engine::SetMarge(double marge) { fMarge = marge; }
void Bool_Engine::SetGrid(int64_t grid) { fGrid = grid; }
void Bool_Engine::SetDGrid(double dgrid) { fDGrid = dgrid; }
void Bool_Engine::SetCorrectionAberration(double aberration) { fCorrectionAberration = aberration; }
void Bool_Engine::SetCorrectionFactor(double factor) { fCorrectionFactor = factor; }
void Bool_Engine::SetSmoothingAberration(double aberration) { fSmoothingAberration = aberration; }
void Bool_Engine::SetMaxLineMerge(double length) { fMaxLineMerge = length; }
void Bool_Engine::SetRoundFactor(double factor) { fRoundFactor = factor; }

void Bool_Engine::Error(const std::string& text) { throw Bool_Engine_Error(text); }

void Bool_Engine::Report(const std::string& text) {
  (gCurrent ? gCurrent : this)->Error(text);
  // A hook that returns does not let the operation go on.
  throw Bool_Engine_Error(text);
}

int64_t Bool_Engine::Snap(double v) {
  if (fGrid <= 0 || !(fDGrid > 0)) Report("the grid must be positive");
  const double units = v * fDGrid * double(fGrid);
  if (!std::isfinite(units) || std::fabs(units) > kRangeLimit) Report("a coordinate is out of the engine's range");
  return std::llround(units);
}

int64_t Bool_Engine::MargeUnits() const {
  const double m = fMarge * fDGrid * double(fGrid);
  return std::isfinite(m) && m > 0 ? int64_t(std::min(m, kRangeLimit)) : 0;
}

void Bool_Engine::BeginPolygon(Group group) {
  std::vector<Polygon>& g = group == Group::A ? fGroupA : fGroupB;
  g.emplace_back();
  fAdding = &g.back();
}

void Bool_Engine::AddPoint(double x, double y) {
  if (!fAdding) Report("a point was added outside a polygon");
  fAdding->push_back({Snap(x), Snap(y)});
}

void Bool_Engine::EndPolygon() {
  if (!fAdding) Report("no polygon is being added");
  Path merged = Merged(ToClipper(*fAdding), MargeUnits());
  *fAdding = FromClipper(merged);
  fAdding = nullptr;
}

void Bool_Engine::Clear() {
  fGroupA.clear();
  fGroupB.clear();
  fAdding = nullptr;
  fResults.clear();
}

void Bool_Engine::Run(Operation op) {
  if (fAdding) Report("a polygon is still being added");
  std::vector<Polygon> a = std::move(fGroupA), b = std::move(fGroupB);
  fGroupA.clear();
  fGroupB.clear();
  fResults.clear();
  const cInt marge = MargeUnits();
  if (op == Operation::Smoothen) {
    const double distance = double(fGrid) * fSmoothingAberration * fDGrid;
    if (!std::isfinite(distance) || distance < 0) Report("the smoothing distance must be finite and not negative");
    for (const Polygon& p : a) {
      Path path = ToClipper(p);
      ClipperLib::CleanPolygon(path, distance);
      path = Merged(path, marge);
      if (path.size() >= 3) fResults.push_back(FromClipper(path));
    }
    return;
  }
  ClipperLib::ClipType type = ClipperLib::ctUnion;
  switch (op) {
    case Operation::Or: type = ClipperLib::ctUnion; break;
    case Operation::And: type = ClipperLib::ctIntersection; break;
    case Operation::ExclusiveOr: type = ClipperLib::ctXor; break;
    case Operation::ASubtractB:
    case Operation::BSubtractA:
    case Operation::Smoothen: type = ClipperLib::ctDifference; break;
  }
  // B minus A is A minus B with the groups swapped.
  if (op == Operation::BSubtractA) std::swap(a, b);
  ClipperLib::PolyTree tree;
  bool done = false;
  try {
    ClipperLib::Clipper clipper;
    for (const Polygon& p : a) clipper.AddPath(ToClipper(p), ClipperLib::ptSubject, true);
    for (const Polygon& p : b) clipper.AddPath(ToClipper(p), ClipperLib::ptClip, true);
    done = clipper.Execute(type, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  } catch (const std::exception& e) {
    Report(e.what());
  }
  if (!done) Report("the operation failed");
  std::vector<Path> rings;
  for (const ClipperLib::PolyNode* outer : tree.Childs) Collect(*outer, marge, rings);
  for (const Path& ring : rings) fResults.push_back(FromClipper(ring));
}
