// The host's tessellation of objects into triangles (routines 1121-1123):
// meshes by their faces (fans from the first corner), walls as the boxes of
// their outline and heights (round walls one box per piece of their arc),
// slabs as the 3D views draw them, symbols by their definitions' members turned
// and moved where the instance stands. Other objects give no triangles.
#include <algorithm>
#include <cmath>
#include <memory>

#include "HostTessellation.h"
#include "document/Roofs.h"
#include "document/Routines.h"
#include "document/ViewGeometry.h"
#include "ydhost/Meshes.h"

namespace ydhost {
namespace {
using namespace routines;

struct Tessellator {
  int16_t options = 0;
};

struct Placement {
  double angle = 0;  // degrees about z
  WorldPt3 offset{};
  WorldPt3 Apply(const WorldPt3& p) const {
    double a = angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
    return {offset.x + p.x * c - p.y * s, offset.y + p.x * s + p.y * c, offset.z + p.z};
  }
};

WorldPt3 Normal(const WorldPt3& a, const WorldPt3& b, const WorldPt3& c) {
  WorldPt3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
  WorldPt3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  return l > 0 ? WorldPt3{n.x / l, n.y / l, n.z / l} : WorldPt3{};
}

void Triangle(const WorldPt3& a, const WorldPt3& b, const WorldPt3& c, YDTessellationCallback fn, void* env) {
  WorldPt3 n = Normal(a, b, c);
  if (n.x == 0 && n.y == 0 && n.z == 0) return;  // degenerate
  YDTessellationTriangle t{{{a, n}, {b, n}, {c, n}}};
  fn(kTessellationTriangle, &t, env);
}

// A polygon face as a fan from its first corner.
void Fan(const std::vector<WorldPt3>& face, YDTessellationCallback fn, void* env) {
  for (size_t k = 1; k + 1 < face.size(); ++k) Triangle(face[0], face[k], face[k + 1], fn, env);
}

// One wall piece from s to e (its outline and heights) as a closed box.
void WallBox(const WorldPt& s, const WorldPt& e, double half, const double* h, const Placement& at,
             YDTessellationCallback fn, void* env) {
  double dx = e.x - s.x, dy = e.y - s.y, length = std::hypot(dx, dy);
  if (length <= 0) return;
  double nx = -dy / length * half, ny = dx / length * half;
  WorldPt3 b[4] = {{s.x - nx, s.y - ny, h[1]}, {e.x - nx, e.y - ny, h[3]}, {e.x + nx, e.y + ny, h[3]},
                   {s.x + nx, s.y + ny, h[1]}};
  WorldPt3 t[4] = {{s.x - nx, s.y - ny, h[0]}, {e.x - nx, e.y - ny, h[2]}, {e.x + nx, e.y + ny, h[2]},
                   {s.x + nx, s.y + ny, h[0]}};
  for (auto& p : b) p = at.Apply(p);
  for (auto& p : t) p = at.Apply(p);
  Fan({t[0], t[1], t[2], t[3]}, fn, env);
  Fan({b[3], b[2], b[1], b[0]}, fn, env);
  for (int k = 0; k < 4; ++k) Fan({b[k], b[(k + 1) % 4], t[(k + 1) % 4], t[k]}, fn, env);
}

// A round wall: the arc from its start through its middle point to its end,
// in pieces of at most 1/64 turn, each a box (collinear points: one box).
void RoundWall(const Object& o, const Placement& at, YDTessellationCallback fn, void* env) {
  const WorldPt &a = o.verts[0].pt, &b = o.verts[1].pt, &m = o.wall->through;
  double d = 2 * (a.x * (m.y - b.y) + m.x * (b.y - a.y) + b.x * (a.y - m.y));
  const double half = o.wall->thickness / 2;
  if (std::fabs(d) < 1e-12) {
    WallBox(a, b, half, o.wall->heights, at, fn, env);
    return;
  }
  double a2 = a.x * a.x + a.y * a.y, m2 = m.x * m.x + m.y * m.y, b2 = b.x * b.x + b.y * b.y;
  double cx = (a2 * (m.y - b.y) + m2 * (b.y - a.y) + b2 * (a.y - m.y)) / d;
  double cy = (a2 * (b.x - m.x) + m2 * (a.x - b.x) + b2 * (m.x - a.x)) / d;
  double r = std::hypot(a.x - cx, a.y - cy);
  double t0 = std::atan2(a.y - cy, a.x - cx), t1 = std::atan2(b.y - cy, b.x - cx), tm = std::atan2(m.y - cy, m.x - cx);
  auto ccw = [](double from, double to) {
    double s = std::fmod(to - from, 2 * M_PI);
    return s < 0 ? s + 2 * M_PI : s;
  };
  // The sweep that passes the middle point.
  double sweep = ccw(t0, tm) <= ccw(t0, t1) ? ccw(t0, t1) : ccw(t0, t1) - 2 * M_PI;
  int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (M_PI / 32))));
  double heights[4];
  for (int i = 0; i < pieces; ++i) {
    double u0 = double(i) / pieces, u1 = double(i + 1) / pieces;
    WorldPt p, q;
    p.x = cx + r * std::cos(t0 + sweep * u0), p.y = cy + r * std::sin(t0 + sweep * u0);
    q.x = cx + r * std::cos(t0 + sweep * u1), q.y = cy + r * std::sin(t0 + sweep * u1);
    const double* h = o.wall->heights;
    heights[0] = h[0] + (h[2] - h[0]) * u0, heights[1] = h[1] + (h[3] - h[1]) * u0;
    heights[2] = h[0] + (h[2] - h[0]) * u1, heights[3] = h[1] + (h[3] - h[1]) * u1;
    WallBox(p, q, half, heights, at, fn, env);
  }
}

void Tessellate(const Object& o, const Placement& at, YDTessellationCallback fn, void* env, int depth) {
  if (depth > 16) return;
  if (const MeshData* mesh = MeshOf(o)) {
    for (const MeshFace& f : mesh->faces) {
      std::vector<WorldPt3> face;
      for (uint32_t k = 0; k < f.count && f.first + k < mesh->indices.size(); ++k) {
        uint64_t i = mesh->indices[f.first + k];
        if (i < mesh->vertices.size()) face.push_back(at.Apply(mesh->vertices[i]));
      }
      Fan(face, fn, env);
    }
  } else if (o.type == kWallNode && o.wall && o.verts.size() == 2) {
    WallBox(o.verts[0].pt, o.verts[1].pt, o.wall->thickness / 2, o.wall->heights, at, fn, env);
  } else if (o.type == kRoundWallNode && o.wall && o.verts.size() == 2) {
    RoundWall(o, at, fn, env);
  } else if (IsSlab(Doc(), o)) {
    // A slab as the 3D views draw it: its top and bottom less its holes, and
    // its sides.
    view::Surface surface;
    if (!view::SurfaceOf(Doc(), o, TransformMatrix{}, surface)) return;
    for (size_t t = 0; t + 2 < surface.triangles.size(); t += 3)
      Triangle(at.Apply(surface.vertices[surface.triangles[t]]), at.Apply(surface.vertices[surface.triangles[t + 1]]),
               at.Apply(surface.vertices[surface.triangles[t + 2]]), fn, env);
  } else if (o.type == kSymbolNode) {
    const Object* def = Doc().Find(o.definition);
    if (!def) return;
    Placement inner;
    inner.angle = at.angle + o.rotation;
    inner.offset = at.Apply(o.location);
    for (ObjectId id : Doc().ListOf(def->id, ListKind::Members))
      if (const Object* member = Doc().Find(id)) Tessellate(*member, inner, fn, env, depth + 1);
  } else if (o.type == kGroupNode || o.type == kParametricNode) {
    // A plug-in object's content is drawn where it stands, as a group's.
    for (ObjectId id : Doc().ListOf(o.id, ListKind::Members))
      if (const Object* member = Doc().Find(id)) Tessellate(*member, at, fn, env, depth + 1);
  }
}

void* CreateTessellator(int16_t options) {
  auto* t = new Tessellator;
  t->options = options;
  return t;
}
void DeleteTessellator(void* context) { delete static_cast<Tessellator*>(context); }
bool TessellateObject(void* context, void* object, YDTessellationCallback fn, void* env) {
  const Object* o = Obj(static_cast<KDObjectHandle>(object));
  if (!context || !o || !fn) return false;
  fn(kTessellationBegin, nullptr, env);
  Tessellate(*o, Placement{}, fn, env, 0);
  fn(kTessellationEnd, nullptr, env);
  return true;
}

void InstallTessellation(Host& host) {
  YD_ROUTINE_SET(host, Routine1121, CreateTessellator);
  YD_ROUTINE_SET(host, Routine1122, DeleteTessellator);
  YD_ROUTINE_SET(host, Routine1123, TessellateObject);
}

HostPart partTessellation("document tessellation", &InstallTessellation);

}  // namespace
}  // namespace ydhost
