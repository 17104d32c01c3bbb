// The geometry of extrudes and solids as the host computes it: an extrude is
// its profile between its two heights, placed by its entity matrix; a solid
// is the boolean operation it records on copies of its two operands, placed
// by its own matrix. Bounds and cubes of both come from that geometry
// (triangle meshes and their booleans through CGAL), and moving one moves
// its placement only, its content staying in its own frame.
//
// Meshes are kept once computed, under a key that holds every input of the
// computation by value (the object's and its members' geometry, matrices,
// heights and operations, all the way down), so an answer is reused only for
// the very same input and any change, however it was made, misses.
#define CGAL_DISABLE_GMP 1
#define CGAL_NO_GMP 1

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/bbox.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/copy_face_graph.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "document/Geometry.h"
#include "document/Routines.h"
#include "document/SolidMeshes.h"
#include "document/WrapperHelpers.h"
#include "ydhost/Solids.h"

namespace ydhost {
namespace {
using namespace routines;
namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point3 = Kernel::Point_3;
using Mesh = CGAL::Surface_mesh<Point3>;
namespace Info = YDFC::Routines::Info;

Point3 Place(const TransformMatrix& m, double x, double y, double z) {
  return Point3(x * m.mat[0][0] + y * m.mat[1][0] + z * m.mat[2][0] + m.mat[3][0],
                x * m.mat[0][1] + y * m.mat[1][1] + z * m.mat[2][1] + m.mat[3][1],
                x * m.mat[0][2] + y * m.mat[1][2] + z * m.mat[2][2] + m.mat[3][2]);
}

// Every point of a mesh inside the document's range: the exact kernel's
// constructions (its rationals made from doubles) fail on a value that is not
// finite and overflow beyond the range, so such a mesh goes no further.
bool InRange(const Mesh& mesh) {
  for (auto v : mesh.vertices()) {
    const Point3& p = mesh.point(v);
    if (!InDocumentRange(p.x()) || !InDocumentRange(p.y()) || !InDocumentRange(p.z())) return false;
  }
  return true;
}

// Refused geometry: the solid is not made, and the host says why.
std::nullopt_t Refused(const Object& o) {
  if (Host* host = Host::Current())
    host->Refuse("object " + std::to_string(o.id) + " (" + NodeTypeName(o.type) +
                 "): no solid: a coordinate lies outside the document's range (at most 1e12 from the origin)");
  return std::nullopt;
}

// The closed outline of the extrude's profile, counter-clockwise.
std::vector<WorldPt> ProfileOf(const Document& doc, const Object& extrude) {
  for (ObjectId id : doc.ListOf(extrude.id, ListKind::Members)) {
    const Object* m = doc.Find(id);
    if (!m) continue;
    geom::Path path = geom::Outline(doc, *m);
    // A closed curve repeats its first point at its end: a point met twice
    // in a row is one corner of the profile (kept, it gives the prism a
    // face of no width that its triangulation cannot take).
    // (Points out of range are kept as they come, for the range check.)
    auto same = [](const WorldPt& a, const WorldPt& b) {
      return std::isfinite(a.x) && std::isfinite(a.y) && a.x == b.x && a.y == b.y;
    };
    std::vector<WorldPt> corners;
    for (const WorldPt& p : path.points)
      if (corners.empty() || !same(p, corners.back())) corners.push_back(p);
    while (corners.size() > 1 && same(corners.back(), corners.front())) corners.pop_back();
    path.points = corners;
    if (path.points.size() < 3) continue;
    double area = 0;
    for (size_t i = 0, n = path.points.size(); i < n; ++i) {
      const WorldPt &a = path.points[i], &b = path.points[(i + 1) % n];
      area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(path.points.begin(), path.points.end());
    if (area != 0) return path.points;
  }
  return {};
}

std::optional<Mesh> Prism(const Document& doc, const Object& extrude) {
  std::vector<WorldPt> ring = ProfileOf(doc, extrude);
  double z0 = std::min(extrude.bottom, extrude.top), z1 = std::max(extrude.bottom, extrude.top);
  if (ring.size() < 3 || z1 - z0 <= 0) return std::nullopt;
  Mesh mesh;
  const size_t n = ring.size();
  std::vector<Mesh::Vertex_index> low, high;
  for (const WorldPt& p : ring) {
    low.push_back(mesh.add_vertex(Place(extrude.matrix, p.x, p.y, z0)));
    high.push_back(mesh.add_vertex(Place(extrude.matrix, p.x, p.y, z1)));
  }
  std::vector<Mesh::Vertex_index> bottom(low.rbegin(), low.rend());
  mesh.add_face(bottom);
  mesh.add_face(high);
  for (size_t i = 0; i < n; ++i) mesh.add_face(low[i], low[(i + 1) % n], high[(i + 1) % n], high[i]);
  if (!InRange(mesh)) return Refused(extrude);
  PMP::triangulate_faces(mesh);
  return mesh;
}

void Transform(Mesh& mesh, const TransformMatrix& m) {
  for (auto v : mesh.vertices()) {
    const Point3& p = mesh.point(v);
    mesh.point(v) = Place(m, p.x(), p.y(), p.z());
  }
}

std::optional<Mesh> Geometry(const Document& doc, const Object& o);

// Union (0), intersection (1) or difference (else) of two closed meshes.
// Operands that touch along coplanar faces (a post cut by the rail it ends
// in) make the fast kernel's rounded intersection points disagree with its
// predicates, and the corefinement then runs off its own data and crashes:
// the operands are copied into the exact kernel, where those points are
// exact, and the result is rounded back once. An operand that breaks the
// corefinement's preconditions gives no result rather than a fault.
bool Corefined(const Mesh& a, const Mesh& b, int16_t op, Mesh& out) {
  using Exact = CGAL::Exact_predicates_exact_constructions_kernel;
  using ExactMesh = CGAL::Surface_mesh<Exact::Point_3>;
  // Only closed triangle meshes go in; a self-intersection near where the
  // two meet makes the corefinement throw rather than run on (one elsewhere
  // does not matter to it).
  auto sound = [](const Mesh& m) { return CGAL::is_triangle_mesh(m) && CGAL::is_closed(m); };
  const auto checked = CGAL::parameters::throw_on_self_intersection(true);
  try {
    if (!sound(a) || !sound(b)) return false;
    ExactMesh ea, eb, result;
    CGAL::copy_face_graph(a, ea);
    CGAL::copy_face_graph(b, eb);
    bool ok = false;
    switch (op) {
      case 0:
        ok = PMP::corefine_and_compute_union(ea, eb, result, checked);
        break;
      case 1:
        ok = PMP::corefine_and_compute_intersection(ea, eb, result, checked);
        break;
      default:
        ok = PMP::corefine_and_compute_difference(ea, eb, result, checked);
        break;
    }
    if (!ok) return false;
    out.clear();
    std::map<ExactMesh::Vertex_index, Mesh::Vertex_index> to;
    for (auto v : result.vertices()) {
      const Exact::Point_3& p = result.point(v);
      to[v] = out.add_vertex(Point3(CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z())));
    }
    for (auto f : result.faces()) {
      std::vector<Mesh::Vertex_index> face;
      for (auto v : CGAL::vertices_around_face(result.halfedge(f), result)) face.push_back(to[v]);
      out.add_face(face);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<Mesh> Boolean(const Document& doc, const Object& solid) {
  std::vector<ObjectId> operands = doc.ListOf(solid.id, ListKind::Members);
  // A solid of one operand (made from an extrude) is that operand placed.
  if (operands.size() == 1 && solid.solid) {
    const Object* a = doc.Find(operands[0]);
    std::optional<Mesh> m = a ? Geometry(doc, *a) : std::nullopt;
    if (m) Transform(*m, solid.matrix);
    return m;
  }
  if (operands.size() != 2 || !solid.solid) return std::nullopt;
  const Object* a = doc.Find(operands[0]);
  const Object* b = doc.Find(operands[1]);
  std::optional<Mesh> ma = a ? Geometry(doc, *a) : std::nullopt;
  std::optional<Mesh> mb = b ? Geometry(doc, *b) : std::nullopt;
  int16_t op = solid.solid->operation;
  // An empty operand: a union is the other one, a difference the first.
  if ((ma && !InRange(*ma)) || (mb && !InRange(*mb))) return Refused(solid);
  if (!ma || !mb) {
    if (op == 0) return ma ? ma : mb;
    if (op == 2) return ma;
    return std::nullopt;
  }
  Mesh result;
  const bool ok = Corefined(*ma, *mb, op, result);
  if (!ok || result.number_of_faces() == 0) return std::nullopt;
  Transform(result, solid.matrix);
  return result;
}

// A swept solid from its path and profile, placed by its matrix.
std::optional<Mesh> Swept(const Document& doc, const Object& solid) {
  std::vector<WorldPt3> points;
  std::vector<std::vector<uint32_t>> faces;
  if (!SweptSurface(doc, solid, points, faces)) return std::nullopt;
  Mesh mesh;
  std::vector<Mesh::Vertex_index> index;
  for (const WorldPt3& p : points) index.push_back(mesh.add_vertex(Place(solid.matrix, p.x, p.y, p.z)));
  for (const auto& face : faces) {
    std::vector<Mesh::Vertex_index> f;
    for (uint32_t i : face) f.push_back(index[i]);
    if (mesh.add_face(f) == Mesh::null_face()) return std::nullopt;
  }
  if (!InRange(mesh)) return Refused(solid);
  PMP::triangulate_faces(mesh);
  if (!CGAL::is_closed(mesh)) return std::nullopt;
  if (PMP::volume(mesh) < 0) PMP::reverse_face_orientations(mesh);
  return mesh;
}

std::optional<Mesh> Compute(const Document& doc, const Object& o) {
  if (o.type == kExtrudeNode) return Prism(doc, o);
  if (o.type == kCSGTreeNode && o.solid && o.solid->operation >= 3) return Swept(doc, o);
  if (o.type == kCSGTreeNode) return Boolean(doc, o);
  return std::nullopt;
}

// The cache key: the bytes of everything a mesh is computed from.
template <class T>
void Append(std::string& key, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

constexpr int kKeyDepth = 64;  // deeper trees are computed, not kept

bool AppendKey(const Document& doc, const Object& o, std::string& key, int depth) {
  if (depth > kKeyDepth) return false;
  Append(key, o.type);
  Append(key, o.closed);
  Append(key, o.bottom);
  Append(key, o.top);
  Append(key, o.matrix);
  Append(key, o.box);
  Append(key, o.startAngle);
  Append(key, o.sweepAngle);
  Append(key, o.rotation);
  Append(key, o.location);
  Append(key, o.definition);
  Append(key, o.verts.size());
  for (const Vertex& v : o.verts) {
    Append(key, v.pt);
    Append(key, v.radius);
    Append(key, v.type);
    Append(key, v.visible);
  }
  Append(key, o.verts3.size());
  for (const WorldPt3& p : o.verts3) Append(key, p);
  Append(key, o.curve ? o.curve->size() : size_t(-1));
  if (o.curve)
    for (const CurvePiece& piece : *o.curve) {
      Append(key, piece.points.size());
      for (const WorldPt3& p : piece.points) Append(key, p);
      Append(key, piece.values.size());
      for (double v : piece.values) Append(key, v);
    }
  Append(key, o.wall ? o.wall->thickness : -1.0);
  if (o.wall) Append(key, o.wall->through);
  Append(key, o.solid ? o.solid->operation : int16_t(-1));
  std::vector<ObjectId> members = doc.ListOf(o.id, ListKind::Members);
  Append(key, members.size());
  for (ObjectId id : members) {
    const Object* m = doc.Find(id);
    if (!m) return false;
    if (!AppendKey(doc, *m, key, depth + 1)) return false;
  }
  return true;
}

struct MeshCache {
  std::mutex lock;
  bool on = true;
  std::unordered_map<std::string, std::optional<Mesh>> meshes;
  size_t faces = 0;
  size_t hits = 0, misses = 0;
  // Past this many faces kept the cache starts afresh.
  static constexpr size_t kFaceBudget = 400000;
};

MeshCache& Cache() {
  static MeshCache cache;
  return cache;
}

// A copy of the object's mesh: the booleans change their operands in place.
std::optional<Mesh> Geometry(const Document& doc, const Object& o) {
  MeshCache& cache = Cache();
  std::string key;
  bool keep;
  {
    std::lock_guard<std::mutex> guard(cache.lock);
    keep = cache.on;
  }
  keep = keep && AppendKey(doc, o, key, 0);
  if (keep) {
    std::lock_guard<std::mutex> guard(cache.lock);
    auto found = cache.meshes.find(key);
    if (found != cache.meshes.end()) {
      ++cache.hits;
      return found->second;
    }
    ++cache.misses;
  }
  std::optional<Mesh> mesh = Compute(doc, o);
  if (keep) {
    std::lock_guard<std::mutex> guard(cache.lock);
    const size_t faces = mesh ? mesh->number_of_faces() : 0;
    if (cache.faces + faces > MeshCache::kFaceBudget) {
      cache.meshes.clear();
      cache.faces = 0;
    }
    if (faces <= MeshCache::kFaceBudget && cache.meshes.emplace(std::move(key), mesh).second) cache.faces += faces;
  }
  return mesh;
}

bool IsSolidLike(const Object* o) { return o && (o->type == kExtrudeNode || o->type == kCSGTreeNode); }

Info::GetObjectCube::Fn gCube = nullptr;
Info::GetObjectBounds::Fn gBounds = nullptr;
Info::MoveObject::Fn gMove = nullptr;
Info::MoveObject3D::Fn gMove3D = nullptr;

void GetObjectCube(KDObjectHandle h, WorldCube* cube, bool flag) {
  Object* o = Obj(h);
  if (!IsSolidLike(o)) {
    if (gCube) gCube(h, cube, flag);
    return;
  }
  std::optional<Mesh> mesh = Geometry(Doc(), *o);
  if (!mesh || mesh->number_of_vertices() == 0) return;
  CGAL::Bbox_3 box = PMP::bbox(*mesh);
  Put(cube, WorldCube{box.xmax(), box.ymax(), box.zmax(), box.xmin(), box.ymin(), box.zmin()});
}
bool GetObjectBounds(KDObjectHandle h, WorldRect* bounds) {
  Object* o = Obj(h);
  if (!IsSolidLike(o)) return gBounds && gBounds(h, bounds);
  std::optional<Mesh> mesh = Geometry(Doc(), *o);
  if (!mesh || mesh->number_of_vertices() == 0) return false;
  CGAL::Bbox_3 box = PMP::bbox(*mesh);
  Put(bounds, WorldRect{box.ymax(), box.xmin(), box.ymin(), box.xmax()});
  return true;
}
void MovePlacement(Object* o, double dx, double dy, double dz) {
  TransformMatrix& m = Change(o).matrix;
  m.mat[3][0] += dx, m.mat[3][1] += dy, m.mat[3][2] += dz;
}
void MoveObject(KDObjectHandle h, double* dx, double* dy) {
  Object* o = Obj(h);
  if (IsSolidLike(o) && dx && dy)
    MovePlacement(o, *dx, *dy, 0);
  else if (gMove)
    gMove(h, dx, dy);
}
void MoveObject3D(KDObjectHandle h, double* dx, double* dy, double* dz) {
  Object* o = Obj(h);
  if (IsSolidLike(o) && dx && dy && dz)
    MovePlacement(o, *dx, *dy, *dz);
  else if (gMove3D)
    gMove3D(h, dx, dy, dz);
}

}  // namespace

void SetSolidMeshCache(bool on) {
  MeshCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.on = on;
  cache.meshes.clear();
  cache.faces = 0;
}

SolidMeshCacheCounts GetSolidMeshCacheCounts() {
  MeshCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  return SolidMeshCacheCounts{cache.hits, cache.misses, cache.meshes.size()};
}

bool SolidHasVolume(const Document& doc, ObjectId id) {
  const Object* o = doc.Find(id);
  if (!IsSolidLike(o)) return false;
  std::optional<Mesh> mesh = Geometry(doc, *o);
  return mesh && mesh->number_of_faces() > 0;
}

bool SolidTriangles(const Document& doc, ObjectId id, std::vector<WorldPt3>& vertices,
                    std::vector<uint32_t>& triangles) {
  const Object* o = doc.Find(id);
  if (!IsSolidLike(o)) return false;
  std::optional<Mesh> mesh = Geometry(doc, *o);
  if (!mesh || mesh->number_of_faces() == 0) return false;
  PMP::triangulate_faces(*mesh);
  std::map<Mesh::Vertex_index, uint32_t> index;
  for (auto v : mesh->vertices()) {
    const Point3& p = mesh->point(v);
    index[v] = uint32_t(vertices.size());
    vertices.push_back(WorldPt3{p.x(), p.y(), p.z()});
  }
  for (auto f : mesh->faces())
    for (auto v : CGAL::vertices_around_face(mesh->halfedge(f), *mesh)) triangles.push_back(index[v]);
  return true;
}

namespace {

template <class I>
typename I::Fn Previous(Host& host) {
  return host.Routines().Get<I>();
}

void InstallSolidWrappers(Host& host) {
  gCube = Previous<Info::GetObjectCube>(host);
  gBounds = Previous<Info::GetObjectBounds>(host);
  gMove = Previous<Info::MoveObject>(host);
  gMove3D = Previous<Info::MoveObject3D>(host);
  YD_ROUTINE_SET(host, GetObjectCube, GetObjectCube);
  YD_ROUTINE_SET(host, GetObjectBounds, GetObjectBounds);
  YD_ROUTINE_SET(host, MoveObject, MoveObject);
  YD_ROUTINE_SET(host, MoveObject3D, MoveObject3D);
}

// After the document's parts, whose routines it wraps.
HostPart partSolidWrappers("wrappers: solids", &InstallSolidWrappers, 1);

}  // namespace
}  // namespace ydhost
