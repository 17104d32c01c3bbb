#include "PolygonClipping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Trace.h"

namespace Shelving {

// --- vertex lists ----------------------------------------------------------------

GPCVertexList::GPCVertexList() {
  fList = static_cast<gpc_vertex_list*>(std::calloc(1, sizeof(gpc_vertex_list)));
}

GPCVertexList::~GPCVertexList() { Clear(); }

void GPCVertexList::Append(double x, double y) {
  if (!fList) return;
  if (fList->num_vertices == fCapacity) {
    int capacity = fCapacity + 3;
    void* grown = std::realloc(fList->vertex, sizeof(gpc_vertex) * size_t(capacity));
    if (!grown) return;
    fList->vertex = static_cast<gpc_vertex*>(grown);
    fCapacity = capacity;
  }
  fList->vertex[fList->num_vertices].x = x;
  fList->vertex[fList->num_vertices].y = y;
  ++fList->num_vertices;
}

double GPCVertexList::X(int i) const { return fList && i >= 0 && i < fList->num_vertices ? fList->vertex[i].x : 0; }
double GPCVertexList::Y(int i) const { return fList && i >= 0 && i < fList->num_vertices ? fList->vertex[i].y : 0; }
WorldPt GPCVertexList::Point(int i) const {
  WorldPt p;
  p.x = X(i);
  p.y = Y(i);
  return p;
}

void GPCVertexList::Clear() {
  if (fList) std::free(fList->vertex);
  std::free(fList);
  fList = nullptr;
  fCapacity = 0;
}

void GPCVertexList::Assign(const gpc_vertex_list& source) {
  Clear();
  fList = static_cast<gpc_vertex_list*>(std::calloc(1, sizeof(gpc_vertex_list)));
  if (!fList) return;
  if (source.num_vertices > 0) {
    fList->vertex = static_cast<gpc_vertex*>(std::malloc(sizeof(gpc_vertex) * size_t(source.num_vertices)));
    if (!fList->vertex) return;
    std::memcpy(fList->vertex, source.vertex, sizeof(gpc_vertex) * size_t(source.num_vertices));
    fList->num_vertices = source.num_vertices;
  }
  fCapacity = fList->num_vertices;
}

// --- polygons ----------------------------------------------------------------------

GPCPolygon::GPCPolygon() { InitEmpty(); }

void GPCPolygon::InitEmpty() { fPolygon = static_cast<gpc_polygon*>(std::calloc(1, sizeof(gpc_polygon))); }

GPCPolygon::GPCPolygon(const GPCPolygon& other) : GPCPolygon() {
  if (!fPolygon || !other.fPolygon) return;
  const gpc_polygon& src = *other.fPolygon;
  for (int c = 0; c < src.num_contours; ++c) {
    gpc_vertex_list list = src.contour ? src.contour[c] : gpc_vertex_list{0, nullptr};
    gpc_add_contour(fPolygon, &list, src.hole ? src.hole[c] : 0);
  }
}

GPCPolygon::GPCPolygon(const GPCVertexList& list) : GPCPolygon() { AddContour(list); }

GPCPolygon::~GPCPolygon() { Release(); }

void GPCPolygon::Release() {
  if (!fPolygon) return;
  gpc_free_polygon(fPolygon);
  std::free(fPolygon);
  fPolygon = nullptr;
}

void GPCPolygon::AddContour(const GPCVertexList& list) {
  if (!fPolygon) return;
  gpc_vertex_list empty{0, nullptr};
  gpc_add_contour(fPolygon, list.List() ? list.List() : &empty, 0);
}

int GPCPolygon::IsHole(int i) const {
  return fPolygon && fPolygon->hole && i >= 0 && i < fPolygon->num_contours ? fPolygon->hole[i] : 0;
}

void GPCPolygon::Clip(gpc_op op, const GPCPolygon& other, GPCPolygon& result) const {
  if (!fPolygon || !other.fPolygon || !result.fPolygon) return;
  // The result must come empty: the clipper overwrites it.
  gpc_free_polygon(result.fPolygon);
  gpc_polygon_clip(op, fPolygon, other.fPolygon, result.fPolygon);
}

void GPCPolygon::GetContour(int i, GPCVertexList& list) const {
  if (i < 0 || i >= GetContourCount()) return;
  list.Clear();
  list.Assign(fPolygon->contour[i]);
}

GPCPolygon GPCPolygon::GetContourAsPolygon(int i) const {
  GPCVertexList list;
  GetContour(i, list);
  return GPCPolygon(list);
}

GPCPolygon GPCPolygon::RectangleAtFirstVertex(double height, double width, double xOffset) const {
  double x0 = 0, y0 = 0;
  if (GetContourCount() > 0 && fPolygon->contour[0].num_vertices > 0) {
    x0 = fPolygon->contour[0].vertex[0].x;
    y0 = fPolygon->contour[0].vertex[0].y;
  }
  double x = x0 - xOffset;
  GPCVertexList list;
  list.Append(x, y0);
  list.Append(x, y0 + height);
  list.Append(x + width, y0 + height);
  list.Append(x + width, y0);
  return GPCPolygon(list);
}

void GPCPolygon::InspectToOutput() const {
  if (GetContourCount() == 0 || fPolygon->contour[0].num_vertices == 0) {
    Trace(4, "GPCPolygon::InspectToOutput(): EMPTY LIST");
    return;
  }
  Trace(4, "GPCPolygon::InspectToOutput()");
  const gpc_vertex_list& c = fPolygon->contour[0];
  for (int v = 0; v < c.num_vertices; ++v) Trace(4, "(%f, %f)", c.vertex[v].x, c.vertex[v].y);
}

namespace {
bool NearlyEqual(double a, double b) {
  double m = std::max(std::fabs(a), std::fabs(b));
  if (std::fabs(a) <= 1e-7 || std::fabs(b) <= 1e-7) return std::fabs(a - b) <= 1e-7;
  return std::fabs(a - b) <= 1e-7 * m;
}
void Unit(double& dx, double& dy) {
  if (std::fabs(dx) <= 1e-13 && std::fabs(dy) <= 1e-13) return;
  double length = std::hypot(dx, dy);
  dx /= length;
  dy /= length;
}
}  // namespace

void GPCPolygon::SimplifyFirstContour() {
  HandlePointArray points(2);
  if (GetContourCount() > 0) {
    GPCVertexList first;
    GetContour(0, first);
    for (int i = 0; i < first.Count(); ++i) points.Append(first.Point(i));
  }
  // Near-duplicate neighbours, the closing pair included.
  // A lone point is its own successor and goes too.
  for (int i = 0; i < points.Count();) {
    const WorldPt a = points.At(i);
    const WorldPt b = points.At((i + 1) % points.Count());
    double dx = a.x - b.x, dy = a.y - b.y;
    if (dx * dx + dy * dy < 1e-7)
      points.Delete(i);
    else
      ++i;
  }
  // Points where the outline goes straight on.
  for (int k = 0; k < points.Count();) {
    int n = points.Count();
    const WorldPt prev = points.At((k + n - 1) % n);
    const WorldPt here = points.At(k);
    const WorldPt next = points.At((k + 1) % n);
    double ix = here.x - prev.x, iy = here.y - prev.y, ox = next.x - here.x, oy = next.y - here.y;
    Unit(ix, iy);
    Unit(ox, oy);
    if (NearlyEqual(ix, ox) && NearlyEqual(iy, oy))
      points.Delete(k);
    else
      ++k;
  }
  Release();
  InitEmpty();
  GPCVertexList list;
  for (int i = 0; i < points.Count(); ++i) list.Append(points.At(i));
  AddContour(list);
}

// --- point array -------------------------------------------------------------------

bool HandlePointArray::MakeClockwiseByFirstTurn() {
  if (Count() == 0) return false;
  const int last = Count() - 1;
  const WorldPt p0 = At(0);
  const WorldPt p1 = At(std::min(1, last));
  const WorldPt p2 = At(std::min(2, last));
  double cross = (p0.x - p1.x) * (p2.y - p1.y) - (p0.y - p1.y) * (p2.x - p1.x);
  if (cross >= 0) return false;
  Reverse();
  return true;
}

// --- conversions ------------------------------------------------------------------

GPCPolygon ToGPCPolygon(const YDPolygon2D& polygon) { return ToGPCPolygon(std::vector<YDPolygon2D>{polygon}); }

GPCPolygon ToGPCPolygon(const std::vector<YDPolygon2D>& polygons) {
  GPCPolygon out;
  for (const YDPolygon2D& p : polygons) {
    GPCVertexList list;
    for (size_t i = 0; i < p.GetVertexCount(); ++i) {
      const auto& pt = p.GetVertexAt(i, false);
      list.Append(pt.x, pt.y);
    }
    out.AddContour(list);
  }
  return out;
}

std::vector<YDPolygon2D> ToPolygonList(const GPCPolygon& polygon) {
  std::vector<YDPolygon2D> out;
  const gpc_polygon* p = polygon.Get();
  for (int c = 0; p && c < p->num_contours; ++c) {
    YDPolygon2D poly;
    for (int v = 0; v < p->contour[c].num_vertices; ++v)
      poly.AddVertex(p->contour[c].vertex[v].x, p->contour[c].vertex[v].y, YDFC::Math::kVertexCorner, 0);
    poly.RemoveDuplicateVertices(1e-6);
    out.push_back(poly);
  }
  return out;
}

YDPolygon2D IntersectPolygons(const YDPolygon2D& a, const YDPolygon2D& b) {
  GPCPolygon result;
  ToGPCPolygon(a).Intersection(ToGPCPolygon(b), result);
  std::vector<YDPolygon2D> list = ToPolygonList(result);
  return list.empty() ? YDPolygon2D() : list.front();
}

std::vector<YDPolygon2D> SubtractPolygon(const YDPolygon2D& a, const YDPolygon2D& b) {
  GPCPolygon result;
  ToGPCPolygon(a).Difference(ToGPCPolygon(b), result);
  return ToPolygonList(result);
}

std::vector<YDPolygon2D> SubtractPolygons(const YDPolygon2D& a, const std::vector<YDPolygon2D>& list) {
  GPCPolygon result;
  ToGPCPolygon(a).Difference(ToGPCPolygon(list), result);
  return ToPolygonList(result);
}

YDPolygon2D SubtractPolygonKeepLargest(const YDPolygon2D& a, const YDPolygon2D& b) {
  YDPolygon2D kept;
  for (const YDPolygon2D& piece : SubtractPolygon(a, b))
    if (std::fabs(piece.GetSignedArea()) > std::fabs(kept.GetSignedArea())) kept = piece;
  return kept;
}

}  // namespace Shelving
