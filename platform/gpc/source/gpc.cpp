// The clipper's C interface over Clipper's integer clipping: inputs are
// scaled onto a grid fitted to their extent, clipped with the even-odd rule
// into Clipper's tree of outer contours and holes, and written back in the
// order gpc.h documents.
#include "gpc.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Steps of the grid across the largest coordinate magnitude: well inside
// Clipper's 62-bit range, so sums and products of its tests stay exact.
constexpr int kGridBits = 50;

double MaxMagnitude(const gpc_polygon* p, double m) {
  if (!p) return m;
  for (int c = 0; c < p->num_contours; ++c) {
    const gpc_vertex_list& list = p->contour[c];
    for (int v = 0; v < list.num_vertices; ++v) {
      double x = std::fabs(list.vertex[v].x), y = std::fabs(list.vertex[v].y);
      if (std::isfinite(x)) m = std::max(m, x);
      if (std::isfinite(y)) m = std::max(m, y);
    }
  }
  return m;
}

Paths ToPaths(const gpc_polygon* p, double scale) {
  Paths out;
  if (!p) return out;
  for (int c = 0; c < p->num_contours; ++c) {
    const gpc_vertex_list& list = p->contour[c];
    Path path;
    for (int v = 0; v < list.num_vertices; ++v) {
      const gpc_vertex& pt = list.vertex[v];
      if (!std::isfinite(pt.x) || !std::isfinite(pt.y)) continue;
      path.emplace_back(cInt(std::llround(pt.x * scale)), cInt(std::llround(pt.y * scale)));
    }
    if (path.size() >= 3) out.push_back(std::move(path));
  }
  return out;
}

bool Lower(const IntPoint& a, const IntPoint& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; }

// The contour turned to the wanted orientation and started at its lowest
// vertex.
Path Normalised(Path path, bool counterClockwise) {
  if (ClipperLib::Orientation(path) != counterClockwise) std::reverse(path.begin(), path.end());
  auto lowest = std::min_element(path.begin(), path.end(), Lower);
  std::rotate(path.begin(), lowest, path.end());
  return path;
}

struct Piece {
  Path outer;
  std::vector<Path> holes;
};

void Collect(const ClipperLib::PolyNode& node, std::vector<Piece>& pieces) {
  for (const ClipperLib::PolyNode* child : node.Childs) {
    if (child->IsHole()) continue;
    Piece piece;
    piece.outer = Normalised(child->Contour, true);
    for (const ClipperLib::PolyNode* hole : child->Childs) {
      piece.holes.push_back(Normalised(hole->Contour, false));
      Collect(*hole, pieces);  // islands inside the hole
    }
    std::sort(piece.holes.begin(), piece.holes.end(), [](const Path& a, const Path& b) { return Lower(a[0], b[0]); });
    pieces.push_back(std::move(piece));
  }
}

bool AddScaled(gpc_polygon* result, const Path& path, int hole, double scale) {
  gpc_vertex_list list;
  list.num_vertices = int(path.size());
  list.vertex = static_cast<gpc_vertex*>(std::malloc(sizeof(gpc_vertex) * path.size()));
  if (!list.vertex) return false;
  for (size_t i = 0; i < path.size(); ++i) {
    list.vertex[i].x = double(path[i].X) / scale;
    list.vertex[i].y = double(path[i].Y) / scale;
  }
  int before = result->num_contours;
  gpc_add_contour(result, &list, hole);
  std::free(list.vertex);
  return result->num_contours > before;
}

}  // namespace

extern "C" {

void gpc_add_contour(gpc_polygon* polygon, gpc_vertex_list* contour, int hole) {
  if (!polygon || !contour || contour->num_vertices < 0) return;
  int n = polygon->num_contours;
  int* holes = static_cast<int*>(std::malloc(sizeof(int) * size_t(n + 1)));
  auto* lists = static_cast<gpc_vertex_list*>(std::malloc(sizeof(gpc_vertex_list) * size_t(n + 1)));
  gpc_vertex* vertices = nullptr;
  if (contour->num_vertices > 0) {
    vertices = static_cast<gpc_vertex*>(std::malloc(sizeof(gpc_vertex) * size_t(contour->num_vertices)));
  }
  if (!holes || !lists || (contour->num_vertices > 0 && !vertices)) {
    std::free(holes);
    std::free(lists);
    std::free(vertices);
    return;
  }
  if (n > 0) {
    std::memcpy(holes, polygon->hole, sizeof(int) * size_t(n));
    std::memcpy(lists, polygon->contour, sizeof(gpc_vertex_list) * size_t(n));
  }
  if (vertices) std::memcpy(vertices, contour->vertex, sizeof(gpc_vertex) * size_t(contour->num_vertices));
  holes[n] = hole;
  lists[n].num_vertices = contour->num_vertices;
  lists[n].vertex = vertices;
  std::free(polygon->hole);
  std::free(polygon->contour);
  polygon->hole = holes;
  polygon->contour = lists;
  polygon->num_contours = n + 1;
}

void gpc_polygon_clip(gpc_op set_operation, gpc_polygon* subject_polygon, gpc_polygon* clip_polygon,
                      gpc_polygon* result_polygon) {
  if (!result_polygon) return;
  result_polygon->num_contours = 0;
  result_polygon->hole = nullptr;
  result_polygon->contour = nullptr;
  ClipperLib::ClipType type;
  switch (set_operation) {
    case GPC_DIFF: type = ClipperLib::ctDifference; break;
    case GPC_INT: type = ClipperLib::ctIntersection; break;
    case GPC_XOR: type = ClipperLib::ctXor; break;
    case GPC_UNION: type = ClipperLib::ctUnion; break;
    default: return;
  }
  double extent = MaxMagnitude(clip_polygon, MaxMagnitude(subject_polygon, 0.0));
  int exponent = 0;
  if (extent > 0) std::frexp(extent, &exponent);
  double scale = std::ldexp(1.0, kGridBits - exponent);
  try {
    ClipperLib::Clipper clipper;
    Paths subject = ToPaths(subject_polygon, scale), clip = ToPaths(clip_polygon, scale);
    if (!subject.empty()) clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    if (!clip.empty()) clipper.AddPaths(clip, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    if (!clipper.Execute(type, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd)) return;
    std::vector<Piece> pieces;
    Collect(tree, pieces);
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return Lower(a.outer[0], b.outer[0]); });
    for (const Piece& piece : pieces) {
      if (!AddScaled(result_polygon, piece.outer, 0, scale)) break;
      for (const Path& hole : piece.holes) AddScaled(result_polygon, hole, 1, scale);
    }
  } catch (const std::exception&) {
    // Clipper refuses coordinates outside its range and runs out of memory by
    // exception: the result is what was written so far, never a throw into C.
  }
}

void gpc_free_polygon(gpc_polygon* polygon) {
  if (!polygon) return;
  for (int c = 0; c < polygon->num_contours; ++c) std::free(polygon->contour[c].vertex);
  std::free(polygon->hole);
  std::free(polygon->contour);
  polygon->num_contours = 0;
  polygon->hole = nullptr;
  polygon->contour = nullptr;
}

}  // extern "C"
