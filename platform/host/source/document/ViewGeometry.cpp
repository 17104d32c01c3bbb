// The 3D objects of the document as surfaces in document coordinates:
// extrudes and solids from the host's solid meshes, meshes from their
// committed faces, sweeps from the profile at every step of their turn,
// lofts as ruled surfaces between their outlines, bilinear surfaces as their
// patch, 3D polygons as lines (a textured one as its face too); straight walls as blocks whose top and
// bottom follow their heights and peaks, roofs as their faces.
#include "document/ViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <cstring>

#include "HostWalls.h"
#include "document/Geometry.h"
#include "document/Roofs.h"
#include "document/Revolved.h"
#include "document/SolidMeshes.h"
#include "ydhost/Meshes.h"

namespace ydhost::view {

TransformMatrix Then(const TransformMatrix& a, const TransformMatrix& b) {
  TransformMatrix r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      double v = row == 3 ? b.mat[3][col] : 0;
      for (int k = 0; k < 3; ++k) v += a.mat[row][k] * b.mat[k][col];
      r.mat[row][col] = v;
    }
  return r;
}

WorldPt3 Apply(const TransformMatrix& m, const WorldPt3& p) {
  return WorldPt3{p.x * m.mat[0][0] + p.y * m.mat[1][0] + p.z * m.mat[2][0] + m.mat[3][0],
                  p.x * m.mat[0][1] + p.y * m.mat[1][1] + p.z * m.mat[2][1] + m.mat[3][1],
                  p.x * m.mat[0][2] + p.y * m.mat[1][2] + p.z * m.mat[2][2] + m.mat[3][2]};
}

bool IsSurfaceObject(const Object& o) {
  return o.type == kExtrudeNode || o.type == kCSGTreeNode || o.type == kMeshNode || o.type == kSweepNode ||
         o.type == kNurbsSurfaceNode;
}

namespace {

void Quad(Surface& s, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  s.triangles.insert(s.triangles.end(), {a, b, c, a, c, d});
}

// Rows of equally many points joined by quads (a sweep's steps, a loft's
// two outlines); `closed` joins each row's last point to its first.
void Rows(Surface& s, const std::vector<WorldPt3>& points, size_t perRow, bool closed) {
  if (perRow < 2 || points.size() < 2 * perRow) return;
  const uint32_t base = uint32_t(s.vertices.size());
  s.vertices.insert(s.vertices.end(), points.begin(), points.end());
  const size_t rows = points.size() / perRow;
  for (size_t r = 0; r + 1 < rows; ++r)
    for (size_t i = 0; i < perRow; ++i) {
      if (i + 1 == perRow && !closed) break;
      const size_t j = (i + 1) % perRow;
      Quad(s, uint32_t(base + r * perRow + i), uint32_t(base + r * perRow + j), uint32_t(base + (r + 1) * perRow + j),
           uint32_t(base + (r + 1) * perRow + i));
    }
}

// An outline resampled to n points by its share of the point count.
std::vector<WorldPt3> Resampled(const std::vector<WorldPt3>& in, size_t n) {
  if (in.size() == n || in.empty()) return in;
  std::vector<WorldPt3> out;
  for (size_t i = 0; i < n; ++i) {
    const double at = n == 1 ? 0 : double(i) * double(in.size() - 1) / double(n - 1);
    const size_t k = std::min(size_t(at), in.size() - 1), k1 = std::min(k + 1, in.size() - 1);
    const double f = at - double(k);
    out.push_back(WorldPt3{in[k].x + (in[k1].x - in[k].x) * f, in[k].y + (in[k1].y - in[k].y) * f,
                           in[k].z + (in[k1].z - in[k].z) * f});
  }
  return out;
}

// The height of a wall's top or bottom at an offset: through its end
// heights and the peaks of that side.
double WallProfileAt(const Object& w, bool top, double offset, double length) {
  std::vector<std::pair<double, double>> pts{{0, w.wall->heights[top ? 0 : 1]}};
  for (const WallBreak& b : w.wall->breaks) {
    if (b.kind != 3 || b.data.size() < sizeof(PeakBreakData)) continue;
    PeakBreakData p;
    std::memcpy(&p, b.data.data(), sizeof p);
    if (p.top == top) pts.push_back({std::clamp(b.offset, 0.0, length), p.height});
  }
  pts.push_back({length, w.wall->heights[top ? 2 : 3]});
  for (size_t i = 1; i < pts.size(); ++i)
    if (offset <= pts[i].first) {
      const double run = pts[i].first - pts[i - 1].first;
      return run <= 0 ? pts[i].second
                      : pts[i - 1].second + (pts[i].second - pts[i - 1].second) * (offset - pts[i - 1].first) / run;
    }
  return pts.back().second;
}

// A wall's path: a line, or the arc from its start through its through
// point to its end; the point and the left normal at an offset along it.
struct WallPath {
  WorldPt a{}, c{};
  double ux = 0, uy = 0, length = 0;
  bool round = false;
  double radius = 0, start = 0, sweep = 0;  // radians; sweep > 0 counter-clockwise
  void At(double t, double& x, double& y, double& nx, double& ny) const {
    if (!round) {
      x = a.x + ux * t, y = a.y + uy * t, nx = -uy, ny = ux;
      return;
    }
    const double angle = start + (sweep > 0 ? 1 : -1) * t / radius;
    const double rx = std::cos(angle), ry = std::sin(angle);
    x = c.x + radius * rx, y = c.y + radius * ry;
    // Left of the direction of travel: inwards on a counter-clockwise arc.
    nx = sweep > 0 ? -rx : rx, ny = sweep > 0 ? -ry : ry;
  }
};

bool PathOf(const Object& w, WallPath& path) {
  if (!w.wall || w.verts.size() != 2) return false;
  path.a = w.verts[0].pt;
  const WorldPt b = w.verts[1].pt;
  if (w.type != kRoundWallNode) {
    path.length = std::hypot(b.x - path.a.x, b.y - path.a.y);
    if (path.length < 1e-9) return false;
    path.ux = (b.x - path.a.x) / path.length, path.uy = (b.y - path.a.y) / path.length;
    return true;
  }
  // The circle through the start, the through point and the end.
  const WorldPt a = path.a, m = w.wall->through;
  if (!geom::Circumcircle(a, m, b, path.c, path.radius) || !(path.radius > 1e-9) || !std::isfinite(path.radius))
    return false;
  const double tau = 2 * M_PI;
  auto angle = [&](const WorldPt& p) { return std::atan2(p.y - path.c.y, p.x - path.c.x); };
  auto ccw = [&](double from, double to) { return std::fmod(std::fmod(to - from, tau) + tau, tau); };
  path.start = angle(a);
  const double toEnd = ccw(path.start, angle(b)), toThrough = ccw(path.start, angle(m));
  path.round = true;
  path.sweep = toThrough <= toEnd ? toEnd : -(tau - toEnd);
  path.length = path.radius * std::fabs(path.sweep);
  return path.length > 1e-9;
}

bool WallShape(const Object& w, Surface& s) {
  WallPath path;
  if (!PathOf(w, path)) return false;
  const double length = path.length, h = w.wall->thickness / 2;
  std::vector<double> offsets{0, length};
  for (const WallBreak& brk : w.wall->breaks)
    if (brk.kind == 3) offsets.push_back(std::clamp(brk.offset, 0.0, length));
  // A round wall in 32 pieces of its arc.
  if (path.round)
    for (int i = 1; i < 32; ++i) offsets.push_back(length * i / 32);
  std::sort(offsets.begin(), offsets.end());
  // Four points per offset: left bottom, right bottom, right top, left top.
  for (double t : offsets) {
    double x = 0, y = 0, nx = 0, ny = 0;
    path.At(t, x, y, nx, ny);
    const double zb = WallProfileAt(w, false, t, length), zt = WallProfileAt(w, true, t, length);
    s.vertices.push_back({x + nx * h, y + ny * h, zb});
    s.vertices.push_back({x - nx * h, y - ny * h, zb});
    s.vertices.push_back({x - nx * h, y - ny * h, zt});
    s.vertices.push_back({x + nx * h, y + ny * h, zt});
  }
  for (uint32_t i = 0; i + 1 < offsets.size(); ++i) {
    const uint32_t p = 4 * i, q = 4 * (i + 1);
    Quad(s, p + 1, q + 1, q + 2, p + 2);  // right side
    Quad(s, q + 0, p + 0, p + 3, q + 3);  // left side
    Quad(s, p + 3, p + 2, q + 2, q + 3);  // top
    Quad(s, p + 0, q + 0, q + 1, p + 1);  // bottom
  }
  const uint32_t last = uint32_t(4 * (offsets.size() - 1));
  Quad(s, 0, 1, 2, 3);
  Quad(s, last + 1, last + 0, last + 3, last + 2);
  return true;
}

bool RoofShape(const Document& doc, const Object& roof, Surface& s) {
  for (const Object* face : FacesOf(roof)) {
    std::vector<WorldPt3> pts;
    if (!RoofFaceOutline3D(*face, pts)) continue;
    const uint32_t first = uint32_t(s.vertices.size());
    s.vertices.insert(s.vertices.end(), pts.begin(), pts.end());
    for (uint32_t k = 1; k + 1 < pts.size(); ++k) s.triangles.insert(s.triangles.end(), {first, first + k, first + k + 1});
    pts.push_back(pts.front());
    s.lines.push_back(pts);
  }
  (void)doc;
  return !s.triangles.empty();
}

// A slab as a closed solid: its top and bottom (less its holes), a side per
// edge of its outline and of each hole.
bool SlabShape(const Document& doc, const Object& slab, Surface& s) {
  std::vector<WorldPt3> top, bottom;
  if (!SlabOutlines3D(doc, slab, top, bottom)) return false;
  const double drop = top.front().z - bottom.front().z;
  const std::vector<std::vector<WorldPt>> holes = SlabHoles(doc, slab);
  std::vector<WorldPt> plan;
  for (const WorldPt3& p : top) plan.push_back(WorldPt{.y = p.y, .x = p.x});
  // The top's height at a plan point: the plane through the outline.
  auto height = [&top](const WorldPt& p) {
    const WorldPt3 &a = top[0], &b = top[1 % top.size()], &c = top[2 % top.size()];
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    return std::fabs(nz) > 1e-12 ? a.z - (nx * (p.x - a.x) + ny * (p.y - a.y)) / nz : a.z;
  };
  std::vector<WorldPt3> upper = top;
  for (const auto& hole : holes)
    for (const WorldPt& p : hole) upper.push_back(WorldPt3{p.x, p.y, height(p)});
  const uint32_t n = uint32_t(upper.size()), t0 = uint32_t(s.vertices.size()), b0 = t0 + n;
  s.vertices.insert(s.vertices.end(), upper.begin(), upper.end());
  for (const WorldPt3& p : upper) s.vertices.push_back(WorldPt3{p.x, p.y, p.z - drop});
  // The top and the bottom: the plan's triangles at the top's height and
  // `drop` below it, the bottom's turned over.
  for (const auto& t : geom::TriangulateWithHoles(plan, holes)) {
    const uint32_t first = uint32_t(s.vertices.size());
    for (const WorldPt& p : t) s.vertices.push_back(WorldPt3{p.x, p.y, height(p)});
    for (const WorldPt& p : t) s.vertices.push_back(WorldPt3{p.x, p.y, height(p) - drop});
    s.triangles.insert(s.triangles.end(), {first, first + 1, first + 2, first + 3, first + 5, first + 4});
  }
  // Sides: the outline's, then each hole's, first point closing each ring.
  // Each side faces out of the solid: away from the outline's inside, into
  // a hole.
  uint32_t start = 0;
  auto sides = [&](uint32_t count, bool hole) {
    double area = 0;
    for (uint32_t k = 0; k < count; ++k) {
      const WorldPt3 &p = upper[start + k], &q = upper[start + (k + 1) % count];
      area += p.x * q.y - q.x * p.y;
    }
    const bool turn = hole ? area > 0 : area < 0;
    std::vector<WorldPt3> upperLine, lowerLine;
    for (uint32_t k = 0; k < count; ++k) {
      const uint32_t a = start + k, b = start + (k + 1) % count;
      if (turn)
        Quad(s, b0 + b, b0 + a, t0 + a, t0 + b);
      else
        Quad(s, b0 + a, b0 + b, t0 + b, t0 + a);
      upperLine.push_back(s.vertices[t0 + a]);
      lowerLine.push_back(s.vertices[b0 + a]);
    }
    upperLine.push_back(upperLine.front());
    lowerLine.push_back(lowerLine.front());
    s.lines.push_back(std::move(upperLine));
    s.lines.push_back(std::move(lowerLine));
    start += count;
  };
  sides(uint32_t(top.size()), false);
  for (const auto& hole : holes) sides(uint32_t(hole.size()), true);
  return true;
}

// Whether an object holds the mapping of a texture onto itself (the
// host's texture-space object among its auxiliary objects).
bool MapsATexture(const Document& doc, const Object& o) {
  constexpr int16_t kTextureSpaceNode = 91;
  for (ObjectId id : doc.ListOf(o.id, ListKind::Aux))
    if (const Object* a = doc.Find(id); a && a->type == kTextureSpaceNode) return true;
  return false;
}

// The triangles of a closed polygon that lies in one plane (within a
// thousandth of its size), in that plane; nothing for a bent or degenerate
// one.
void PlanarFace(const std::vector<WorldPt3>& points, Surface& s) {
  if (points.size() < 3) return;
  // The polygon's normal by Newell's sums, and its size.
  double n[3] = {0, 0, 0}, size = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const WorldPt3 &a = points[i], &b = points[(i + 1) % points.size()];
    n[0] += (a.y - b.y) * (a.z + b.z);
    n[1] += (a.z - b.z) * (a.x + b.x);
    n[2] += (a.x - b.x) * (a.y + b.y);
    size = std::max({size, std::fabs(a.x - points[0].x), std::fabs(a.y - points[0].y), std::fabs(a.z - points[0].z)});
  }
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 0) || !(size > 0) || !std::isfinite(length)) return;
  for (double& k : n) k /= length;
  const WorldPt3& o = points[0];
  for (const WorldPt3& p : points)
    if (std::fabs((p.x - o.x) * n[0] + (p.y - o.y) * n[1] + (p.z - o.z) * n[2]) > 1e-3 * size) return;
  // Two directions in the plane: u across the normal's largest part.
  double u[3] = {0, 0, 0};
  if (std::fabs(n[2]) < 0.9) u[0] = -n[1], u[1] = n[0];
  else u[1] = -n[2], u[2] = n[1];
  const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  for (double& k : u) k /= ul;
  const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
  std::vector<WorldPt> flat;
  for (const WorldPt3& p : points) {
    const double d[3] = {p.x - o.x, p.y - o.y, p.z - o.z};
    flat.push_back(WorldPt{.y = d[0] * v[0] + d[1] * v[1] + d[2] * v[2], .x = d[0] * u[0] + d[1] * u[1] + d[2] * u[2]});
  }
  for (const auto& triangle : geom::TriangulateWithHoles(flat, {})) {
    const uint32_t base = uint32_t(s.vertices.size());
    for (const WorldPt& q : triangle)
      s.vertices.push_back(WorldPt3{o.x + q.x * u[0] + q.y * v[0], o.y + q.x * u[1] + q.y * v[1], o.z + q.x * u[2] + q.y * v[2]});
    s.triangles.insert(s.triangles.end(), {base, base + 1, base + 2});
  }
}

bool Shape(const Document& doc, const Object& o, Surface& s) {
  switch (o.type) {
    case 71:
      return SlabShape(doc, o, s);
    case kWallNode:
    case kRoundWallNode:
      return WallShape(o, s);
    case 83:
      return RoofShape(doc, o, s);
    case kExtrudeNode:
    case kCSGTreeNode:
      return SolidTriangles(doc, o.id, s.vertices, s.triangles);
    case kMeshNode: {
      const MeshData* mesh = MeshOf(o);
      if (!mesh) return false;
      s.vertices = mesh->vertices;
      bool faceColours = false;
      for (const MeshFace& f : mesh->faces)
        for (uint32_t k = 1; k + 1 < f.count; ++k) {
          const uint64_t a = f.first, b = f.first + k, c = f.first + k + 1;
          if (c >= mesh->indices.size()) break;
          const uint64_t ia = mesh->indices[a], ib = mesh->indices[b], ic = mesh->indices[c];
          if (std::max({ia, ib, ic}) >= s.vertices.size()) continue;
          s.triangles.insert(s.triangles.end(), {uint32_t(ia), uint32_t(ib), uint32_t(ic)});
          s.faceColours.push_back(f.hasColors ? Surface::FaceColours{int16_t(f.colors.fillBack), int16_t(f.colors.penFore)}
                                              : Surface::FaceColours{});
          faceColours = faceColours || f.hasColors;
        }
      if (!faceColours) s.faceColours.clear();
      return !s.triangles.empty();
    }
    case kSweepNode: {
      std::vector<WorldPt3> points;
      if (!SweepSurfacePoints(doc, o, points)) return false;
      std::vector<ObjectId> members = doc.ListOf(o.id, ListKind::Members);
      const Object* profile = members.empty() ? nullptr : doc.Find(members.front());
      if (!profile) return false;
      const geom::Path path = geom::Outline(doc, *profile);
      Rows(s, points, path.points.size(), path.closed);
      return !s.triangles.empty();
    }
    case kNurbsSurfaceNode: {
      std::vector<ObjectId> members = doc.ListOf(o.id, ListKind::Members);
      if (members.empty()) {
        // A bilinear patch: its four control points (i * 2 + j).
        if (o.verts3.size() != 4) return false;
        s.vertices = o.verts3;
        Quad(s, 0, 1, 3, 2);
        return true;
      }
      // A sweep's surface (host request 3474): the one solid it holds.
      if (members.size() == 1) {
        const Object* only = doc.Find(members[0]);
        return only && only->type != kNurbsSurfaceNode && IsSurfaceObject(*only) && Shape(doc, *only, s);
      }
      std::vector<WorldPt3> points;
      if (!LoftSurfacePoints(doc, o, points) || members.size() != 2) return false;
      const Object* a = doc.Find(members[0]);
      const Object* b = doc.Find(members[1]);
      if (!a || !b || a->verts3.size() < 2 || b->verts3.size() < 2) return false;
      const size_t na = a->verts3.size(), nb = b->verts3.size(), n = std::max(na, nb);
      std::vector<WorldPt3> first(points.begin(), points.begin() + long(na)), second(points.begin() + long(na), points.end());
      first = Resampled(first, n);
      second = Resampled(second, n);
      first.insert(first.end(), second.begin(), second.end());
      Rows(s, first, n, a->closed && b->closed);
      return !s.triangles.empty();
    }
    case kPieceWiseNurbsCurveNode: {
      if (!o.curve) return false;
      for (const CurvePiece& piece : *o.curve)
        if (piece.points.size() >= 2) s.lines.push_back(piece.points);
      return !s.lines.empty();
    }
    case kPoly3DNode: {
      if (o.verts3.size() < 2) return false;
      std::vector<WorldPt3> line = o.verts3;
      if (o.closed) line.push_back(line.front());
      s.lines.push_back(std::move(line));
      // A closed 3D polygon that carries a texture (an image prop's plane) is
      // the face its picture is mapped onto, when it lies in one plane: the
      // face shows in its fill colour (the headless host keeps no pixels).
      if (o.closed && doc.EffectiveAttributes(o).fillPattern != 0 && MapsATexture(doc, o)) PlanarFace(o.verts3, s);
      return true;
    }
    default:
      return false;
  }
}

bool Shown(const Document& doc, const Object& o) {
  const Object* cls = doc.ClassAt(o.classIndex);
  return o.visible && !(cls && cls->classData && !cls->classData->visible);
}

void Walk(const Document& doc, ObjectId owner, const TransformMatrix& placement, std::vector<Surface>& out, int depth);

void WalkOne(const Document& doc, const Object& o, const TransformMatrix& placement, std::vector<Surface>& out,
             int depth) {
  if (!Shown(doc, o)) return;
  switch (o.type) {
    case kGroupNode:
      Walk(doc, o.id, placement, out, depth + 1);
      break;
    case kSymbolNode:
      // An instance placed by a matrix turns its content by that matrix
      // before its location and turn place it.
      if (o.definition)
        Walk(doc, o.definition, Then(Then(o.matrix, geom::PlacementMatrix(o)), placement), out, depth + 1);
      break;
    case kParametricNode:
      Walk(doc, o.id, Then(geom::PlacementMatrix(o), placement), out, depth + 1);
      break;
    default: {
      Surface s;
      if (SurfaceOf(doc, o, placement, s)) out.push_back(std::move(s));
      // The plug-in objects and symbols a wall holds in its breaks (doors,
      // windows, columns) stand where the wall placed them.
      if (o.type == kWallNode || o.type == kRoundWallNode)
        for (ObjectId id : doc.ListOf(o.id, ListKind::Members))
          if (const Object* m = doc.Find(id); m && (m->type == kParametricNode || m->type == kSymbolNode))
            WalkOne(doc, *m, placement, out, depth + 1);
    }
  }
}

void Walk(const Document& doc, ObjectId owner, const TransformMatrix& placement, std::vector<Surface>& out, int depth) {
  if (depth > 64) return;  // a symbol that holds itself
  for (ObjectId id : doc.ListOf(owner, ListKind::Members))
    if (const Object* o = doc.Find(id)) WalkOne(doc, *o, placement, out, depth);
}

}  // namespace

std::vector<Surface> ByFaceColours(const Surface& s) {
  if (s.faceColours.empty()) return {s};
  std::vector<Surface> parts;
  for (size_t t = 0; t * 3 + 2 < s.triangles.size(); ++t) {
    const Surface::FaceColours& own = t < s.faceColours.size() ? s.faceColours[t] : Surface::FaceColours{};
    const int16_t fill = own.fill >= 0 ? own.fill : s.fillColor, pen = own.pen >= 0 ? own.pen : s.penColor;
    auto part = std::find_if(parts.begin(), parts.end(),
                             [&](const Surface& p) { return p.fillColor == fill && p.penColor == pen; });
    if (part == parts.end()) {
      Surface made;
      made.id = s.id;
      made.vertices = s.vertices;
      made.fillColor = fill, made.penColor = pen, made.filled = s.filled;
      parts.push_back(std::move(made));
      part = parts.end() - 1;
    }
    part->triangles.insert(part->triangles.end(), s.triangles.begin() + long(t * 3), s.triangles.begin() + long(t * 3 + 3));
  }
  // The lines go with the first part.
  if (!parts.empty()) parts.front().lines = s.lines;
  return parts;
}

bool SurfaceOf(const Document& doc, const Object& o, const TransformMatrix& placement, Surface& s) {
  s = Surface{};
  if (!Shape(doc, o, s)) return false;
  for (WorldPt3& p : s.vertices) p = Apply(placement, p);
  for (auto& line : s.lines)
    for (WorldPt3& p : line) p = Apply(placement, p);
  const Attributes a = doc.EffectiveAttributes(o);
  s.id = o.id;
  s.fillColor = int16_t(FillPaintColor(a));
  s.penColor = a.colors.penFore;
  s.filled = a.fillPattern != 0;
  return true;
}

std::vector<Surface> Surfaces(const Document& doc) {
  std::vector<Surface> out;
  for (ObjectId id : doc.ListOf(0, ListKind::Layers)) {
    const Object* layer = doc.Find(id);
    if (!layer || (layer->layer && layer->layer->layerType != 1) || !layer->visible) continue;
    Walk(doc, id, TransformMatrix{}, out, 0);
  }
  return out;
}

std::vector<Surface> SurfacesOf(const Document& doc, const Object& o) {
  std::vector<Surface> out;
  WalkOne(doc, o, TransformMatrix{}, out, 0);
  return out;
}

std::vector<std::array<uint32_t, 2>> FeatureEdges(const Surface& s, double creaseDegrees, const WorldPt3* toViewer) {
  // Vertices welded by position, so that faces meeting at copies of a point
  // share their edge.
  std::map<std::tuple<long long, long long, long long>, uint32_t> weld;
  std::vector<uint32_t> canonical(s.vertices.size());
  for (size_t i = 0; i < s.vertices.size(); ++i) {
    const WorldPt3& p = s.vertices[i];
    auto key = std::make_tuple(std::llround(p.x * 1000), std::llround(p.y * 1000), std::llround(p.z * 1000));
    canonical[i] = weld.emplace(key, uint32_t(i)).first->second;
  }
  std::map<std::pair<uint32_t, uint32_t>, std::vector<WorldPt3>> sides;
  for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
    uint32_t v[3] = {canonical[s.triangles[t]], canonical[s.triangles[t + 1]], canonical[s.triangles[t + 2]]};
    if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;
    const WorldPt3 &a = s.vertices[v[0]], &b = s.vertices[v[1]], &c = s.vertices[v[2]];
    WorldPt3 u{b.x - a.x, b.y - a.y, b.z - a.z}, w{c.x - a.x, c.y - a.y, c.z - a.z};
    WorldPt3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (len <= 0) continue;
    n = WorldPt3{n.x / len, n.y / len, n.z / len};
    for (int k = 0; k < 3; ++k) {
      uint32_t p = v[k], q = v[(k + 1) % 3];
      sides[{std::min(p, q), std::max(p, q)}].push_back(n);
    }
  }
  const double limit = std::cos(creaseDegrees * geom::kDegToRad);
  std::vector<std::array<uint32_t, 2>> edges;
  for (const auto& [edge, normals] : sides) {
    bool shown = normals.size() != 2;
    if (!shown) {
      const WorldPt3 &n0 = normals[0], &n1 = normals[1];
      shown = n0.x * n1.x + n0.y * n1.y + n0.z * n1.z < limit;
    }
    // Seen from one side, an edge shows when a face beside it faces the viewer.
    if (shown && toViewer)
      shown = std::any_of(normals.begin(), normals.end(), [&](const WorldPt3& n) {
        return n.x * toViewer->x + n.y * toViewer->y + n.z * toViewer->z > 1e-9;
      });
    if (shown) edges.push_back({edge.first, edge.second});
  }
  return edges;
}

}  // namespace ydhost::view
