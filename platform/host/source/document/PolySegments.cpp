// An object's outline walked segment by segment for a module's listener, and
// the hidden-line geometry of a 3D object cut at a height.
//
// The walk reports, per piece, the index of the vertex the piece belongs to:
// the end vertex of a straight piece, the control vertex of a curved piece
// (its points run from the end of the piece before through the curve), and
// the vertex count for the piece that closes a closed outline. Objects
// without vertices (rectangles, ovals, arcs, 3D polygons) report each step
// of their outline as a piece numbered from 1.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ISDK.h"
#include "IVertexListener.h"
#include "document/Geometry.h"
#include "document/Routines.h"

namespace ydhost {
namespace {

using namespace routines;

void Piece(Yardlow::IVertexListener& l, const std::vector<WorldPt>& run, int16_t index) {
  if (run.size() < 2) return;
  l.OnSegmentBegin();
  l.OnMoveTo(run.front());
  for (size_t k = 1; k < run.size(); ++k) l.OnLineTo(run[k]);
  l.OnSegmentEnd(index);
}

void ForEachPolySegment(KDObjectHandle h, Yardlow::IVertexListener* listener, int32_t) {
  const Object* o = Obj(h);
  if (!o || !listener) return;
  if (o->type == kPolygonNode || o->type == kPolylineNode) {
    const size_t n = o->verts.size();
    if (n < 2) return;
    std::vector<size_t> owner;
    const std::vector<WorldPt> pts = geom::FlattenOwned(*o, geom::kDefaultResolution, owner);
    // The points of each vertex, in order.
    std::vector<std::vector<WorldPt>> of(n);
    for (size_t k = 0; k < pts.size(); ++k) of[owner[k]].push_back(pts[k]);
    for (size_t i = 1; i < n; ++i) {
      if (of[i - 1].empty() || of[i].empty()) continue;
      std::vector<WorldPt> run{of[i - 1].back()};
      run.insert(run.end(), of[i].begin(), of[i].end());
      Piece(*listener, run, int16_t(i));
    }
    if (o->closed && n > 2 && !of[n - 1].empty() && !of[0].empty()) {
      std::vector<WorldPt> run{of[n - 1].back()};
      run.insert(run.end(), of[0].begin(), of[0].end());
      Piece(*listener, run, int16_t(n));
    }
    return;
  }
  const geom::Path path = geom::Outline(Doc(), *o);
  const size_t m = path.points.size();
  for (size_t k = 1; k < m; ++k) Piece(*listener, {path.points[k - 1], path.points[k]}, int16_t(k));
  if (path.closed && m > 2) Piece(*listener, {path.points[m - 1], path.points[0]}, int16_t(m));
}

// Whether a plan point lies strictly inside a face's plan outline.
bool InsidePlan(const std::vector<WorldPt3>& face, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = face.size() - 1; i < face.size(); j = i++) {
    const WorldPt3 &a = face[i], &b = face[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// The height of a face's plane over a plan point; false for a face standing
// upright.
bool FaceZ(const std::vector<WorldPt3>& f, double x, double y, double& z) {
  double nx = 0, ny = 0, nz = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    const WorldPt3 &a = f[i], &b = f[(i + 1) % f.size()];
    nx += (a.y - b.y) * (a.z + b.z);
    ny += (a.z - b.z) * (a.x + b.x);
    nz += (a.x - b.x) * (a.y + b.y);
  }
  if (std::fabs(nz) < 1e-12) return false;
  z = f[0].z - (nx * (x - f[0].x) + ny * (y - f[0].y)) / nz;
  return true;
}

// The edges of the object's faces on one side of the cut (below it when
// bottomOfCutPlane, as a plan looks down on it; above it otherwise), cut at
// the height and laid flat; an edge whose middle another face covers on the
// side the plan is seen from is hidden. A group of lines, null when nothing
// shows.
KDObjectHandle CreateHiddenLineGeometry(KDObjectHandle h, double cut, bool below) {
  Host* host = Host::Current();
  const auto* convert = host->SDK().Get<YDFC::SDKOps::ConvertTo3DPolygons>();
  const Object* o = Obj(h);
  if (!o || !convert || !std::isfinite(cut)) return nullptr;
  KDObjectHandle faces = (*convert)(h, true);
  if (!faces) return nullptr;
  Document& doc = Doc();
  const ObjectId facesId = Document::IdOf(faces);
  std::vector<std::vector<WorldPt3>> polys;
  for (ObjectId id : doc.ListOf(facesId, ListKind::Members))
    if (const Object* m = doc.Find(id); m && m->type == kPoly3DNode && m->verts3.size() >= 3) polys.push_back(m->verts3);
  doc.Delete(facesId);
  struct Edge {
    WorldPt a, b;
  };
  std::vector<Edge> edges;
  auto same = [](const WorldPt& p, const WorldPt& q) { return std::hypot(p.x - q.x, p.y - q.y) < 1e-7; };
  for (size_t f = 0; f < polys.size(); ++f) {
    const auto& poly = polys[f];
    for (size_t i = 0; i < poly.size(); ++i) {
      WorldPt3 p = poly[i], q = poly[(i + 1) % poly.size()];
      const bool pIn = below ? p.z <= cut : p.z >= cut, qIn = below ? q.z <= cut : q.z >= cut;
      if (!pIn && !qIn) continue;
      if (pIn != qIn) {
        const double t = (cut - p.z) / (q.z - p.z);
        const WorldPt3 c{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, cut};
        (pIn ? q : p) = c;
      }
      WorldPt a, b;
      a.x = p.x, a.y = p.y, b.x = q.x, b.y = q.y;
      if (same(a, b)) continue;
      const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2, mz = (p.z + q.z) / 2;
      bool hidden = false;
      for (size_t g = 0; g < polys.size() && !hidden; ++g) {
        double z = 0;
        if (g == f || !InsidePlan(polys[g], mx, my) || !FaceZ(polys[g], mx, my, z)) continue;
        if (below ? z > mz + 1e-7 && z <= cut : z < mz - 1e-7 && z >= cut) hidden = true;
      }
      if (hidden) continue;
      bool dup = false;
      for (const Edge& e : edges)
        if ((same(e.a, a) && same(e.b, b)) || (same(e.a, b) && same(e.b, a))) dup = true;
      if (!dup) edges.push_back({a, b});
    }
  }
  if (edges.empty()) return nullptr;
  Object& group = doc.NewObject(kGroupNode, o->links.owner);
  const ObjectId groupId = group.id;
  for (const Edge& e : edges) {
    Object& line = doc.NewObject(kLineNode, groupId);
    line.verts = {Vertex{e.a}, Vertex{e.b}};
  }
  return H(groupId);
}

void InstallPolySegments(Host& host) {
  host.SDK().On<YDFC::SDKOps::ForEachPolySegment>(&ForEachPolySegment);
  host.SDK().On<YDFC::SDKOps::CreateHiddenLineGeometry>(&CreateHiddenLineGeometry);
}

HostPart partPolySegments("outline segments and hidden lines", &InstallPolySegments, 3);

}  // namespace
}  // namespace ydhost
