// The geometry the host builds for the parametric objects that only declare
// their parameters, and its answers to their requests:
//   3475 a helix or flat spiral wound along a path: a piecewise curve (node
//        type 111) sampled from the closed form, and the one of turns and
//        pitch that follows from the other and the path's length;
//   JD_Routine678: a planar profile inset by h·tan(angle) (Clipper,
//        mitred) and joined to the base as a closed triangle mesh (CGAL);
//   JD_Routine772: a parameter shown or hidden in the palette;
//   JD_Routine471: noted (the headless host maps nothing more);
//   4001 a viewport's button or widget message: answered 0, every widget of
//        the palette shown at its preparation;
//   JD_Routine821: the host's ConvertToNURBS of a drawn shape;
//   JD_Routine551: a length given by a command or a script, unchanged
//        (document units are the internal ones);
//   3463 a feedback line
//        of a handle drag, kept in the tool state; a tapered extrusion that
//        regenerated into solids keeps a composite surface (node 114) of
//        them in its auxiliary list, none after a failed regeneration.
// Every request record is logged for tests (`parametric-requests`).
// CGAL header-only, as the host's other solids use it (no GMP).
#define CGAL_DISABLE_GMP 1
#define CGAL_NO_GMP 1

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "CurveRequests.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "TextLayoutRecord.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "document/SolidMeshes.h"
#include "document/Vector3.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Extensions.h"
#include "ydhost/Meshes.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"

namespace ydhost {

namespace {

using namespace routines;
namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

struct HelixRecord {
  KDObjectHandle path;
  KDObjectHandle result;
  double startRadius;
  double endRadius;
  double startAngle;
  double* pitch;
  double* turns;
  uint8_t pitchGiven;
  uint8_t reverse;
  uint8_t flatten;
  uint8_t pad[5];
};
static_assert(sizeof(HelixRecord) == 64 && offsetof(HelixRecord, result) == 8 &&
              offsetof(HelixRecord, startAngle) == 32 && offsetof(HelixRecord, pitch) == 40 &&
              offsetof(HelixRecord, turns) == 48 && offsetof(HelixRecord, pitchGiven) == 56 &&
              offsetof(HelixRecord, reverse) == 57 && offsetof(HelixRecord, flatten) == 58);

// Samples per turn: enough that the chords' length is within 1e-4 of the
// curve's; the whole curve keeps to a bounded number of points.
constexpr double kSamplesPerTurn = 256;
constexpr double kMaxSamples = 200000;
// The largest coordinate of a profile the taper takes (Clipper's integers
// hold it in thousandths).
constexpr double kLargestCoordinate = 1e12;

struct ParametricGeometryState {
  std::vector<std::string> log;
};
ParametricGeometryState& State() {
  return PartStateOf<ParametricGeometryState>(*Host::Current(), "document.parametric-geometry");
}

std::string Id(KDObjectHandle h) { return h ? std::to_string(Document::IdOf(h)) : "null"; }

using namespace vec3;

// The points of a path: a curve's own points, else its outline in the plan.
std::vector<V3> PathPoints(const Document& doc, const Object& o) {
  std::vector<V3> out;
  if (o.curve) {
    for (const CurvePiece& piece : *o.curve)
      for (const WorldPt3& p : piece.points)
        if (out.empty() || Len(V3{p.x, p.y, p.z} - out.back()) > 1e-12) out.push_back({p.x, p.y, p.z});
    return out;
  }
  const geom::Path path = geom::Outline(doc, o);
  for (const WorldPt& p : path.points) out.push_back({p.x, p.y, 0});
  if (path.closed && !out.empty()) out.push_back(out.front());
  return out;
}

// A frame square to a tangent: the normal as near the vertical as the
// tangent allows (the x axis for a vertical tangent), the binormal after it.
void FrameOf(V3 t, V3& n, V3& b) {
  V3 up{0, 0, 1};
  if (std::fabs(Dot(t, up)) > 1 - 1e-9) up = {1, 0, 0};
  n = Unit(up - t * Dot(up, t));
  b = Cross(t, n);
}

bool HelixRequest(void* in) {
  auto* r = static_cast<HelixRecord*>(in);
  if (!r) return false;
  r->result = nullptr;
  std::ostringstream line;
  const Object* path = Obj(r->path);
  line << "3475 path " << Id(r->path) << " radii " << r->startRadius << " " << r->endRadius << " angle "
       << r->startAngle << " pitch given " << int(r->pitchGiven) << " reverse " << int(r->reverse) << " flatten "
       << int(r->flatten);
  std::vector<V3> pts = path ? PathPoints(Doc(), *path) : std::vector<V3>{};
  std::vector<double> along{0};
  for (size_t i = 1; i < pts.size(); ++i) along.push_back(along.back() + Len(pts[i] - pts[i - 1]));
  const double length = along.back();
  double pitch = r->pitch ? *r->pitch : 0, turns = r->turns ? *r->turns : 0;
  CurvePiece piece;
  bool usable = pts.size() >= 2 && length > 0 && r->pitch && r->turns &&
                (r->pitchGiven ? pitch > 0 && std::isfinite(pitch) : turns > 0 && std::isfinite(turns)) &&
                std::isfinite(r->startRadius) && std::isfinite(r->endRadius) && std::isfinite(r->startAngle);
  if (usable) {
    if (r->pitchGiven)
      turns = length / pitch;
    else
      pitch = length / turns;
    // The one that follows must be a number too (a pitch of a few units of
    // the last place gives infinitely many turns).
    usable = std::isfinite(turns) && std::isfinite(pitch) && turns > 0 && pitch > 0;
  }
  if (usable) {
    const double samples = std::clamp(std::ceil(turns * kSamplesPerTurn), 2.0, kMaxSamples);
    const size_t n = size_t(samples);
    const double r0 = std::max(r->startRadius, 0.0), r1 = std::max(r->endRadius, 0.0);
    const double sense = r->reverse ? -1 : 1;
    size_t segment = 0;
    for (size_t i = 0; i <= n; ++i) {
      const double t = double(i) / double(n);
      const double s = r->flatten ? 0 : t * length;
      while (segment + 2 < pts.size() && along[segment + 1] < s) ++segment;
      const double span = along[segment + 1] - along[segment];
      const V3 tangent = Unit(pts[segment + 1] - pts[segment]);
      const V3 at = pts[segment] + tangent * (span > 0 ? s - along[segment] : 0);
      V3 normal, binormal;
      FrameOf(tangent, normal, binormal);
      const double theta = r->startAngle + sense * 2 * M_PI * turns * t;
      const double radius = r0 + (r1 - r0) * t;
      const V3 p = at + (normal * std::cos(theta) + binormal * std::sin(theta)) * radius;
      if (!piece.points.empty()) {
        const WorldPt3& q = piece.points.back();
        piece.values.push_back(piece.values.back() + Len(p - V3{q.x, q.y, q.z}));
      } else {
        piece.values.push_back(0);
      }
      piece.points.push_back(WorldPt3{p.x, p.y, p.z});
    }
    // Radii beyond the range of the numbers give no curve.
    usable = std::isfinite(piece.values.back());
  }
  if (usable) {
    Document& doc = Doc();
    Object& curve = doc.NewObject(kPieceWiseNurbsCurveNode);
    curve.classIndex = path->classIndex;
    curve.attrs = path->attrs;
    curve.curve = std::make_shared<std::vector<CurvePiece>>(std::vector<CurvePiece>{std::move(piece)});
    r->result = H(curve.id);
    *r->pitch = pitch;
    *r->turns = turns;
  }
  line << " turns " << turns << " pitch " << pitch << " result " << Id(r->result);
  State().log.push_back(line.str());
  return r->result != nullptr;
}

double SignedArea(const std::vector<WorldPt>& pts) {
  double a = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const WorldPt& p = pts[i];
    const WorldPt& q = pts[(i + 1) % pts.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// The side of a tapered solid: the base ring and the inset top ring joined
// by triangles, each step advancing on the ring whose next point is nearer,
// so rings of different counts (corners the inset swallowed) still close.
void JoinRings(Mesh& mesh, const std::vector<Mesh::Vertex_index>& base, const std::vector<Mesh::Vertex_index>& top) {
  const size_t n = base.size(), m = top.size();
  auto point = [&mesh](Mesh::Vertex_index v) { return mesh.point(v); };
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    const auto a = base[i % n], b = top[j % m];
    const auto a1 = base[(i + 1) % n], b1 = top[(j + 1) % m];
    bool advanceBase = j >= m;
    if (i < n && j < m)
      advanceBase = CGAL::squared_distance(point(a1), point(b)) <= CGAL::squared_distance(point(a), point(b1));
    if (advanceBase && i < n) {
      mesh.add_face(a, a1, b);
      ++i;
    } else {
      mesh.add_face(a, b1, b);
      ++j;
    }
  }
}

KDObjectHandle CreateTaperSolid(KDObjectHandle profile, double angle, double height) {
  const Object* o = Obj(profile);
  std::ostringstream line;
  line << "taper profile " << Id(profile) << " angle " << angle << " height " << height;
  KDObjectHandle result = nullptr;
  if (o && std::isfinite(angle) && std::isfinite(height) && height != 0 && std::fabs(angle) < 90) {
    Document& doc = Doc();
    geom::Path path = geom::Outline(doc, *o);
    std::vector<WorldPt> base = path.points;
    if (path.closed || (base.size() > 2 && base.front().x == base.back().x && base.front().y == base.back().y)) {
      if (base.size() > 1 && base.front().x == base.back().x && base.front().y == base.back().y) base.pop_back();
      if (SignedArea(base) < 0) std::reverse(base.begin(), base.end());
    } else {
      base.clear();
    }
    // The sides lean inward going up: a negative height builds downward and
    // insets all the same.
    const double inset = std::fabs(height) * std::tan(angle * M_PI / 180);
    // Clipper works in integers: a profile beyond its range, or an inset
    // wider than the profile (nothing would be left of the top), builds
    // nothing.
    double extent = 0;
    bool inRange = true;
    for (const WorldPt& p : base) {
      inRange = inRange && std::fabs(p.x) < kLargestCoordinate && std::fabs(p.y) < kLargestCoordinate;
      extent = std::max({extent, std::fabs(p.x - base[0].x), std::fabs(p.y - base[0].y)});
    }
    if (!inRange || !std::isfinite(inset) || std::fabs(inset) > extent) base.clear();
    std::vector<WorldPt> top = base.size() >= 3 ? OffsetClosedOutline(base, -inset, false) : std::vector<WorldPt>{};
    if (top.size() >= 3) {
      if (SignedArea(top) < 0) std::reverse(top.begin(), top.end());
      // The top ring starts at the point nearest the base's first point.
      size_t start = 0;
      double best = 1e300;
      for (size_t k = 0; k < top.size(); ++k) {
        const double d = std::hypot(top[k].x - base[0].x, top[k].y - base[0].y);
        if (d < best) best = d, start = k;
      }
      std::rotate(top.begin(), top.begin() + long(start), top.end());
      Mesh mesh;
      std::vector<Mesh::Vertex_index> b, t;
      for (const WorldPt& p : base) b.push_back(mesh.add_vertex(Kernel::Point_3(p.x, p.y, 0)));
      for (const WorldPt& p : top) t.push_back(mesh.add_vertex(Kernel::Point_3(p.x, p.y, height)));
      std::vector<Mesh::Vertex_index> bottom(b.rbegin(), b.rend());
      const bool capped = mesh.add_face(bottom) != Mesh::null_face() && mesh.add_face(t) != Mesh::null_face();
      if (capped) JoinRings(mesh, b, t);
      if (capped && CGAL::is_closed(mesh) && PMP::triangulate_faces(mesh)) {
        if (PMP::volume(mesh) < 0) PMP::reverse_face_orientations(mesh);
        MeshData data;
        std::map<Mesh::Vertex_index, uint64_t> index;
        for (auto v : mesh.vertices()) {
          index[v] = data.vertices.size();
          const auto& p = mesh.point(v);
          data.vertices.push_back(WorldPt3{p.x(), p.y(), p.z()});
        }
        for (auto f : mesh.faces()) {
          MeshFace face;
          face.first = data.indices.size();
          for (auto v : CGAL::vertices_around_face(mesh.halfedge(f), mesh)) data.indices.push_back(index[v]);
          face.count = uint32_t(data.indices.size() - face.first);
          data.faces.push_back(face);
        }
        // A surface whose one member is the mesh: what a solid of the host
        // counts as among an object's members.
        Object& solid = doc.NewObject(kMeshNode);
        solid.classIndex = o->classIndex;
        solid.attrs = o->attrs;
        solid.mesh = std::make_shared<MeshData>(std::move(data));
        const ObjectId solidId = solid.id;
        Object& surface = doc.NewObject(kNurbsSurfaceNode);
        surface.classIndex = o->classIndex;
        surface.attrs = o->attrs;
        const ObjectId surfaceId = surface.id;
        doc.Unlink(solidId);
        doc.LinkAtEnd(solidId, surfaceId, ListKind::Members);
        result = H(surfaceId);
        line << " base " << base.size() << " top " << top.size() << " volume " << PMP::volume(mesh);
      }
    }
  }
  line << " result " << Id(result);
  State().log.push_back(line.str());
  return result;
}

// The palette's hidden parameters are the format's (the host's visibility
// routine 771): showing one takes it out of them.
void SetParameterVisibility(KDObjectHandle obj, int16_t index, bool show) {
  if (index < 1) return;
  if (auto visible = Host::Current()->Routines().Get<YDFC::Routines::Info::SetParameterVisible>())
    visible(obj, index, show);
}

void PrepareTextureMapping(KDObjectHandle obj, int16_t part) {
  State().log.push_back("prepare mapping " + Id(obj) + " part " + std::to_string(part));
}

// Lengths a command remembers or a script passes are in document units,
// which are this host's internal units: the conversion hands them back
// unchanged.
void ConvertLength(double value, double* out) {
  if (out) *out = value;
}

struct PathTextRecord {
  KDObjectHandle path;
  KDObjectHandle text;
  KDObjectHandle result;
  int16_t scaling;
  int16_t output;
  double height;
  uint8_t abovePath;
  double rotation;
  uint8_t atElevationZero;
};
static_assert(sizeof(PathTextRecord) == 64 && offsetof(PathTextRecord, result) == 16 &&
              offsetof(PathTextRecord, scaling) == 24 && offsetof(PathTextRecord, output) == 26 &&
              offsetof(PathTextRecord, height) == 32 && offsetof(PathTextRecord, abovePath) == 40 &&
              offsetof(PathTextRecord, rotation) == 48 && offsetof(PathTextRecord, atElevationZero) == 56);

// Where arc length s lies on a polyline and its direction there.
void AlongPath(const std::vector<V3>& pts, const std::vector<double>& along, double s, V3& at, V3& tangent) {
  size_t k = 0;
  while (k + 2 < pts.size() && along[k + 1] < s) ++k;
  tangent = Unit(pts[k + 1] - pts[k]);
  at = pts[k] + tangent * (s - along[k]);
}

// 3478: one box per character of the text's first line, set along the path
// from the host's own layout of the text (request 3471): each box as wide as
// the character advances the pen and as high as the text, standing on the
// path (or hanging below it), turned about the path by the rotation. Curves
// are closed 3D polygons, surfaces bilinear patches, extrusions boxes as
// deep as the height. The pieces follow each other in one list.
bool PathTextRequest(Host& host, void* in) {
  auto* r = static_cast<PathTextRecord*>(in);
  if (!r) return false;
  r->result = nullptr;
  std::ostringstream line;
  line << "3478 path " << Id(r->path) << " text " << Id(r->text) << " scaling " << r->scaling << " output "
       << r->output << " height " << r->height << " above " << int(r->abovePath) << " rotation " << r->rotation
       << " elevation zero " << int(r->atElevationZero);
  const Object* path = Obj(r->path);
  const Object* text = Obj(r->text);
  TextLayoutRecord layoutIn, layout;
  layoutIn.text = r->text;
  auto request = host.Requests().find(kRequestTextLayout);
  const bool laidOut = path && text && text->type == kTextNode && request != host.Requests().end() &&
                       request->second(&layoutIn, &layout) && layout.advances && layout.characters;
  std::vector<V3> pts = path ? PathPoints(Doc(), *path) : std::vector<V3>{};
  std::vector<double> along{0};
  for (size_t i = 1; i < pts.size(); ++i) along.push_back(along.back() + Len(pts[i] - pts[i - 1]));
  if (laidOut && pts.size() >= 2 && along.back() > 0 && std::isfinite(r->rotation) && std::isfinite(r->height)) {
    const auto* chars = *reinterpret_cast<const char16_t* const*>(layout.characters);
    const size_t count = layout.lineCount > 1 ? layout.lineStarts[1] : text->text->chars.size();
    double width = 0;
    for (size_t i = 0; i < count; ++i) width += layout.advances[i];
    double boxHeight = layout.bounds.top - layout.bounds.bottom;
    const double length = along.back();
    double sx = 1, sy = 1;
    if (width > 0 && r->scaling == 2) sx = length / width;
    if (width > 0 && r->scaling == 3) sx = sy = length / width;
    boxHeight *= sy;
    Document& doc = Doc();
    Object& holder = doc.NewObject(kGroupNode);
    const ObjectId holderId = holder.id;
    doc.Unlink(holderId);
    double s = 0;
    for (size_t i = 0; i < count; ++i) {
      const double advance = layout.advances[i] * sx;
      if (chars[i] == u'\r' || advance <= 0 || s + advance > length + 1e-9) {
        s += advance;
        continue;
      }
      V3 a, ta, b, tb;
      AlongPath(pts, along, s, a, ta);
      AlongPath(pts, along, s + advance, b, tb);
      // Up from the path: its left in the plan, turned about the path.
      const V3 left = Unit(Cross({0, 0, 1}, Unit(b - a)));
      const double rad = r->rotation * M_PI / 180;
      V3 up = left * std::cos(rad) + V3{0, 0, 1} * std::sin(rad);
      if (!r->abovePath) up = up * -1;
      const V3 c = b + up * boxHeight, d = a + up * boxHeight;
      std::vector<WorldPt3> corners;
      for (const V3& p : {a, b, c, d}) corners.push_back(WorldPt3{p.x, p.y, p.z});
      ObjectId piece = 0;
      if (r->output == 1) {
        Object& patch = doc.NewObject(kNurbsSurfaceNode, holderId);
        patch.verts3 = {corners[0], corners[1], corners[3], corners[2]};  // control points i * 2 + j
        piece = patch.id;
      } else if (r->output == 2) {
        const V3 depth = Unit(Cross(Unit(b - a), up)) * r->height;
        std::vector<V3> box = {a, b, c, d, a + depth, b + depth, c + depth, d + depth};
        MeshData data;
        for (const V3& p : box) data.vertices.push_back(WorldPt3{p.x, p.y, p.z});
        const uint64_t faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        for (const auto& f : faces) {
          MeshFace face;
          face.first = data.indices.size();
          face.count = 4;
          data.indices.insert(data.indices.end(), f, f + 4);
          data.faces.push_back(face);
        }
        Object& mesh = doc.NewObject(kMeshNode, holderId);
        mesh.mesh = std::make_shared<MeshData>(std::move(data));
        piece = mesh.id;
      } else {
        Object& poly = doc.NewObject(kPoly3DNode, holderId);
        poly.verts3 = corners;
        poly.closed = true;
        piece = poly.id;
      }
      if (Object* p = doc.Find(piece)) {
        doc.Change(piece).classIndex = text->classIndex;
        doc.Change(piece).attrs = text->attrs;
        if (!r->result) r->result = H(p->id);
      }
      s += advance;
    }
    line << " pieces " << doc.ListOf(holderId, ListKind::Members).size();
  }
  line << " result " << Id(r->result);
  State().log.push_back(line.str());
  return r->result != nullptr;
}

// A curve made of a drawn shape, in the drawing after it: the host's own
// conversion (ConvertToNURBS); the caller deletes it.
KDObjectHandle ConvertToNurbsCurve(KDObjectHandle obj, bool) {
  const auto* convert = Host::Current()->SDK().Get<YDFC::SDKOps::ConvertToNURBS>();
  return convert && Obj(obj) ? (*convert)(obj, true) : nullptr;
}

// A viewport's button press is answered 0; at the widget preparation the
// host shows and enables every widget of the palette it hands over.
bool ViewportRequest(void* in, void* out) {
  auto* message = static_cast<Yardlow::Extension::ParametricMessage*>(in);
  if (!message) return false;
  if (out) *static_cast<int32_t*>(out) = 0;
  if (auto* prep = dynamic_cast<Yardlow::Extension::OnObjectWidgetPrepCall*>(message))
    if (WidgetList* list = WidgetListForContext(*Host::Current(), prep->fWidgetProvider))
      for (const auto& w : list->Widgets()) w->record.flag1 = w->record.flag2 = true;
  State().log.push_back("4001 action " + std::to_string(message->fAction) + " object " + Id(message->fObject));
  return true;
}

bool FeedbackLine(void* in) {
  auto* r = static_cast<FeedbackLineRecord*>(in);
  if (!r || !r->ends || r->kind != 18) return false;
  UIFeedback line;
  line.op = "guide";
  line.points = {r->ends[0], r->ends[1]};
  line.values = {double(r->style)};
  ToolState::Of(*Host::Current()).feedback.push_back(line);
  return true;
}

constexpr int16_t kCompositeSurface = 114;

void InstallParametricGeometry(Host& host) {
  // The tag-association request shares the number: its table starts with
  // operation 19 or 20 where a feedback line's record starts with kind 18.
  HostRequestHandler shared = host.Requests()[kRequestFeedbackLine];
  host.Requests()[kRequestFeedbackLine] = [shared](void* in, void* out) {
    if (in && *static_cast<const int16_t*>(in) == FeedbackLineRecord{}.kind) return FeedbackLine(in);
    return shared ? shared(in, out) : false;
  };
  Extensions::Of(host).afterRegeneration[FoldCase(u"Taperextrude")] = [](KDObjectHandle object, int32_t answer) {
    Document& doc = Doc();
    const ObjectId id = Document::IdOf(object);
    if (answer != 0 || doc.ListOf(id, ListKind::Members).empty()) return;
    for (ObjectId aux : doc.ListOf(id, ListKind::Aux))
      if (const Object* a = doc.Find(aux); a && a->type == kCompositeSurface) return;
    Object& joined = doc.NewObject(kCompositeSurface);
    const ObjectId made = joined.id;
    doc.Unlink(made);
    doc.LinkAtEnd(made, id, ListKind::Aux);
  };
  host.Requests()[3475] = [](void* in, void*) { return HelixRequest(in); };
  host.Requests()[3478] = [&host](void* in, void*) { return PathTextRequest(host, in); };
  host.Requests()[4001] = [](void* in, void* out) { return ViewportRequest(in, out); };
  YD_ROUTINE_SET(host, Routine678, CreateTaperSolid);
  YD_ROUTINE_SET(host, Routine821, ConvertToNurbsCurve);
  YD_ROUTINE_SET(host, Routine772, SetParameterVisibility);
  YD_ROUTINE_SET(host, Routine471, PrepareTextureMapping);
  YD_ROUTINE_SET(host, Routine551, ConvertLength);
}

HostPart partParametricGeometry("parametric geometry", &InstallParametricGeometry, 2);

// parametric-requests: the helix, taper, mapping and viewport records so far.
int CmdParametricRequests(Session& s, const std::vector<std::string>&) {
  for (const std::string& line : State().log) s.out << line << "\n";
  return 0;
}
SessionCommand parametricRequestsCmd("parametric-requests",
                                     "parametric-requests  the helix, taper, mapping and viewport requests so far",
                                     &CmdParametricRequests);

// path-object <universal name> <path>|- [<profile> ...] [as <label>]: a
// path-based parametric object made by the host's CreatePathObject of a
// curve copy of the path (none for -) and a group of copies of the
// profiles; the path and the profiles stay as they are.
int CmdPathObject(Session& s, const std::vector<std::string>& args) {
  std::vector<std::string> names(args);
  std::string label;
  if (names.size() >= 2 && names[names.size() - 2] == "as") {
    label = names.back();
    names.resize(names.size() - 2);
  }
  if (names.size() < 2) {
    s.Fail("usage: path-object <universal name> <path> [<profile> ...] [as <label>]");
    return 1;
  }
  std::vector<KDObjectHandle> objects;
  for (size_t i = 1; i < names.size(); ++i) {
    if (i == 1 && names[i] == "-") {
      objects.push_back(nullptr);
      continue;
    }
    KDObjectHandle h = LabelledObject(s, names[i]);
    if (!h) {
      s.Fail("no object " + names[i]);
      return 1;
    }
    objects.push_back(h);
  }
  auto* toCurve = s.host.SDK().Get<YDFC::SDKOps::ConvertToNURBS>();
  auto* create = s.host.SDK().Get<YDFC::SDKOps::CreatePathObject>();
  Document& doc = s.host.Doc();
  const Object* source = objects[0] ? Obj(objects[0]) : nullptr;
  KDObjectHandle curve = nullptr;
  if (source && source->type == kPieceWiseNurbsCurveNode) {
    if (Object* copy = doc.Duplicate(source->id)) curve = H(copy->id);
  } else if (toCurve && source) {
    curve = (*toCurve)(objects[0], false);
  }
  if (curve) doc.Unlink(Document::IdOf(curve));
  const bool pathless = objects[0] == nullptr;
  KDObjectHandle group = nullptr;
  if (objects.size() > 1) {
    Object& g = doc.NewObject(kGroupNode);
    const ObjectId groupId = g.id;
    doc.Unlink(groupId);
    for (size_t i = 1; i < objects.size(); ++i)
      if (Object* copy = doc.Duplicate(Document::IdOf(objects[i]))) {
        doc.Unlink(copy->id);
        doc.LinkAtEnd(copy->id, groupId, ListKind::Members);
      }
    group = H(groupId);
  }
  const std::u16string universal = FromUtf8(names[0]);
  KDObjectHandle object =
      (curve || pathless) && create ? (*create)(TXString(universal.c_str()), curve, group) : nullptr;
  if (!object) {
    s.Fail("could not make \"" + names[0] + "\" along " + names[1]);
    return 1;
  }
  if (!label.empty()) Extensions::Of(s.host).named[label] = object;
  s.out << "path object " << names[0] << " " << Document::IdOf(object) << "\n";
  return 0;
}
SessionCommand pathObjectCmd("path-object", "path-object <universal name> <path> [<profile> ...] [as <label>]",
                             &CmdPathObject);

// poly3d <label> <x> <y> <z> ...: a closed 3D polygon (at least three
// points), a profile that lies in no screen plane.
int CmdPoly3D(Session& s, const std::vector<std::string>& args) {
  std::vector<WorldPt3> points;
  bool ok = args.size() >= 10 && (args.size() - 1) % 3 == 0;
  for (size_t i = 1; ok && i + 2 < args.size(); i += 3) {
    char* end = nullptr;
    WorldPt3 p;
    double* v[3] = {&p.x, &p.y, &p.z};
    for (size_t k = 0; k < 3 && ok; ++k) {
      *v[k] = std::strtod(args[i + k].c_str(), &end);
      ok = end && *end == 0 && std::isfinite(*v[k]);
    }
    points.push_back(p);
  }
  if (!ok) {
    s.Fail("usage: poly3d <label> <x> <y> <z> <x> <y> <z> <x> <y> <z> ...");
    return 1;
  }
  Object& o = s.host.Doc().NewObject(kPoly3DNode);
  o.verts3 = points;
  o.closed = true;
  Extensions::Of(s.host).named[args[0]] = H(&o);
  s.out << "poly3d " << args[0] << " with " << points.size() << " vertices\n";
  return 0;
}
SessionCommand poly3dCmd("poly3d", "poly3d <label> <x> <y> <z> <x> <y> <z> <x> <y> <z> ...", &CmdPoly3D);

}  // namespace

YDHOST_API const std::vector<std::string>& ParametricGeometryLog() { return State().log; }

}  // namespace ydhost
