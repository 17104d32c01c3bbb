#include "Placement.h"

#include <cmath>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ToolShared.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/OffsetSegment.h"

namespace DupAlongPath {

namespace {

constexpr double kTolerance = 1e-13;
constexpr int16_t kLine = 2, kPolygon = 5, kSymbol = 15, kLayer = 31;

WorldPt XY(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
bool NearlyZero(double v) { return std::fabs(v) <= kTolerance; }
bool NearlyZero(const WorldPt& v) { return NearlyZero(v.x) && NearlyZero(v.y); }
WorldPt Minus(const WorldPt& a, const WorldPt& b) { return XY(a.x - b.x, a.y - b.y); }
double Length(const WorldPt& v) { return std::hypot(v.x, v.y); }
// The unit vector, left as it is when both components are nearly zero.
WorldPt Unit(const WorldPt& v) {
  if (NearlyZero(v)) return v;
  const double l = Length(v);
  return XY(v.x / l, v.y / l);
}

WorldPt ToUser(WorldPt p) {
  JD_ConvertPointToUserFrame(gHostCallBack, &p);
  return p;
}
WorldPt FromUser(WorldPt p) {
  JD_ConvertPointFromUserFrame(gHostCallBack, &p);
  return p;
}

std::vector<WorldPt> Vertices(KDObjectHandle poly) {
  std::vector<WorldPt> out;
  const int16_t n = JD_GetPolyVertexCount(gHostCallBack, poly);
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt p{};
    int16_t type = 0;
    double radius = 0;
    JD_GetPolyVertex(gHostCallBack, poly, i, &p, &type, &radius);
    out.push_back(p);
  }
  return out;
}

// The path's vertices as the walk sees them: in the user's frame in the
// user-frame case (the path itself is left as it is).
std::vector<WorldPt> WalkVertices(KDObjectHandle poly) {
  std::vector<WorldPt> v = Vertices(poly);
  if (UserFrameCase())
    for (WorldPt& p : v) p = ToUser(p);
  return v;
}

bool HostVariable92() {
  bool v = false;
  gSDK->GetHostVariable(92, &v);
  return v;
}

void PreviewBox(const PlacementRecord& r, const WorldPt& p, const WorldPt& u);

// One copy of source o at p.
void MakeCopy(const PlacementRecord& r, KDObjectHandle o, const WorldPt& p0, const WorldPt& u) {
  CallBackBlock* cb = gHostCallBack;
  const bool userFrame = UserFrameCase();
  WorldPt p = p0;
  int32_t ownPlane = 0;
  // An object without a planar reference keeps world coordinates: with
  // points of the layer's own frame and a working plane active, the path's
  // point is taken into the world.
  if (!userFrame && HostVariable92() && !gSDK->GetObjectPlanarRef(o, ownPlane) && gSDK->GetActivePlanarRef() != 0) {
    WorldPt3 world{};
    if (gSDK->LayerToWorldPoint(p0, world)) p = XY(world.x, world.y);
  }
  WorldPt move = XY(p.x - r.reference.x, p.y - r.reference.y);
  if (userFrame) gSDK->WorldToLayerVector(move);
  KDObjectHandle copy = JD_DuplicateObject(cb, o);
  if (!copy) return;
  gSDK->SetPlanarRef(copy, gSDK->GetPlanarRef(o));
  // Host routine 1234 links the fresh copy after its source.
  JD_Routine1234(cb, copy, o);
  JD_RecordNewObjectForUndo(cb, copy);
  JD_SetObjectSelected(cb, copy, true);
  JD_ResetObject(cb, copy);
  const int32_t plane = gSDK->GetPlanarRef(o);
  if (userFrame || plane == 0) {
    gSDK->MoveObject(copy, move.x, move.y);
  } else {
    // A move on the object's plane is a 3D move.
    WorldPt3 v{}, origin{};
    if (gSDK->PlanarPointTo3D(plane, move, v) && gSDK->PlanarPointTo3D(plane, XY(0, 0), origin))
      gSDK->MoveObject3D(copy, v.x - origin.x, v.y - origin.y, v.z - origin.z);
  }
  if (r.tangent) {
    // Turned about p in the container's own frame, on the layer plane.
    KDObjectHandle container = gSDK->GetCurrentContainer();
    TransformMatrix saved{};
    gSDK->GetLayerMatrix(container, saved);
    gSDK->SetLayerMatrix(container, TransformMatrix{});
    gSDK->SetPlanarRef(copy, 0);
    JD_ResetObject(cb, copy);
    // In the user's frame the copy turns about the layer point of p, by the
    // angle the path's direction has on the layer: the turn is made with the
    // container's matrix cleared, on the layer itself, where the user-frame
    // point and angle would swing the copy off the path.
    WorldPt centre = p, along = u;
    if (userFrame) {
      centre = FromUser(p);
      gSDK->WorldToLayerVector(along);
    }
    JD_RotateObject(cb, copy, centre, VectorAngle(along) * 57.29577951308232);
    gSDK->SetPlanarRef(copy, plane);
    JD_ResetObject(cb, copy);
    gSDK->SetLayerMatrix(container, saved);
  }
}

void Place(const PlacementRecord& r, const WorldPt& p, const WorldPt& u, bool preview) {
  if (preview) {
    PreviewBox(r, p, u);
    return;
  }
  for (int16_t i = 0; i < r.count; ++i) MakeCopy(r, r.selection[i], p, u);
}

struct Walk {
  double remaining = 0, leftover = 0;
};

// Copies every x along a -> b, the first at `remaining` from a; copies may
// reach one pixel past b.
void WalkSegment(const PlacementRecord& r, const WorldPt& a0, const WorldPt& b0, double x, Walk& w, bool preview) {
  WorldPt a = a0, b = b0;
  // The first segment of a drawn path has no path object yet: its points
  // are the layer's and are taken into the user's frame.
  if (preview && !r.path && UserFrameCase()) {
    WorldPt3 wa{}, wb{};
    if (gSDK->LayerToWorldPoint(a0, wa)) a = XY(wa.x, wa.y);
    if (gSDK->LayerToWorldPoint(b0, wb)) b = XY(wb.x, wb.y);
  }
  const WorldPt d = Minus(b, a);
  const double len = Length(d);
  double pix = 0;
  // ISDK::PixelsToWorld is JD_PixelsToWorldLength.
  pix = gSDK->PixelsToWorld(1);
  if (std::fabs(x) <= kTolerance) return;
  if (w.remaining < -kTolerance) return;
  if (len <= 0 || len <= kTolerance) return;
  if (NearlyZero(x / (len + pix - (std::fabs(w.remaining) + std::fabs(x))))) return;
  if (len < w.remaining) {
    w.leftover += len;
    w.remaining -= len;
    return;
  }
  const WorldPt u = Unit(d);
  double at = w.remaining;
  while (at <= len + pix) {
    Place(r, XY(a.x + at * u.x, a.y + at * u.y), u, preview);
    w.leftover = len - at;
    at += x;
  }
  w.remaining = x - w.leftover;
}

void PreviewBox(const PlacementRecord& r, const WorldPt& p, const WorldPt& u) {
  WorldRect box = r.box;
  if (!BoxEmpty(box) && box.right == box.left && box.top == box.bottom) {
    double grow = 0;
    grow = gSDK->PixelsToWorld(5);  // JD_PixelsToWorldLength
    box.left -= grow, box.right += grow, box.top += grow, box.bottom -= grow;
  }
  if (UserFrameCase()) {
    if (BoxEmpty(box)) return;
    if (!r.tangent) {
      // Not turned: the box moved onto the placement point, handed to the
      // host as a rectangle of the user's frame.
      const double dx = p.x - r.reference.x, dy = p.y - r.reference.y;
      JD_DrawRect(gHostCallBack, WorldRect{box.top + dy, box.left + dx, box.bottom + dy, box.right + dx});
      return;
    }
    // Turned along the path: the corners about the reference point, taken
    // back from the user's frame before they are drawn.
    const double a = !NearlyZero(u) ? VectorAngle(u) : 0;
    const double c = std::cos(a), sn = std::sin(a);
    const WorldPt corner[4] = {XY(box.left, box.bottom), XY(box.left, box.top), XY(box.right, box.top),
                               XY(box.right, box.bottom)};
    WorldPt q[4];
    for (int i = 0; i < 4; ++i) {
      const WorldPt v = Minus(corner[i], r.reference);
      q[i] = FromUser(XY(p.x + v.x * c - v.y * sn, p.y + v.x * sn + v.y * c));
    }
    for (int i = 0; i < 4; ++i) JD_DrawLine(gHostCallBack, q[i], q[(i + 1) % 4]);
    return;
  }
  const double dx = p.x - r.reference.x, dy = p.y - r.reference.y;
  WorldPt c[4] = {XY(0, 0), XY(0, 0), XY(0, 0), XY(0, 0)};
  if (!BoxEmpty(box)) {
    c[0] = XY(box.left + dx, box.bottom + dy);
    c[1] = XY(box.left + dx, box.top + dy);
    c[2] = XY(box.right + dx, box.top + dy);
    c[3] = XY(box.right + dx, box.bottom + dy);
  }
  KDObjectHandle planeOf = r.path ? r.path : gSDK->GetFirstSelectedObject();
  const int32_t plane = planeOf ? gSDK->GetPlanarRef(planeOf) : 0;
  for (int i = 0; i < 4; ++i) {
    if (plane)
      gSDK->DrawPreviewLine(c[i], c[(i + 1) % 4], plane);
    else
      gSDK->DrawScreenLine(c[i], c[(i + 1) % 4]);
  }
}

void CollectCallback(KDObjectHandle o, CallBackBlock*, void* env) {
  auto& r = *static_cast<PlacementRecord*>(env);
  if (r.count >= kMaxSelection) return;
  WorldRect b{-1e100, 1e100, 1e100, -1e100};
  int32_t plane = 0;
  if (UserFrameCase() || !gSDK->GetObjectPlanarRef(o, plane)) {
    gSDK->GetObjectBounds(o, b);
  } else {
    // An object on a plane counts with the x and y extent of its 3D box.
    WorldCube cube{};
    cube.minX = cube.minY = cube.minZ = 1e100;
    cube.maxX = cube.maxY = cube.maxZ = -1e100;
    gSDK->GetObjectCube(o, cube);
    if (cube.minX <= cube.maxX && cube.minY <= cube.maxY) b = WorldRect{cube.maxY, cube.minX, cube.minY, cube.maxX};
  }
  if (BoxEmpty(r.box))
    r.box = b;
  else if (!BoxEmpty(b)) {
    r.box.left = std::fmin(r.box.left, b.left), r.box.bottom = std::fmin(r.box.bottom, b.bottom);
    r.box.right = std::fmax(r.box.right, b.right), r.box.top = std::fmax(r.box.top, b.top);
  }
  r.selection[r.count++] = o;
}

}  // namespace

bool BoxEmpty(const WorldRect& r) { return r.left > r.right || r.bottom > r.top; }

void CollectSelection(PlacementRecord& r) {
  r.count = 0;
  r.box = WorldRect{-1e100, 1e100, 1e100, -1e100};
  JD_ForEachObject(gHostCallBack, 0, &CollectCallback, &r);
}

void SetReferencePoint(PlacementRecord& r) {
  KDObjectHandle first = JD_FirstSelectedObject(gHostCallBack);
  if (r.count == 1 && first && gSDK->GetObjectType(first) == kSymbol) {
    TransformMatrix m{};
    JD_GetEntityMatrix(gHostCallBack, first, &m);
    bool layerFrame = false;
    JD_GetPreference(gHostCallBack, 92, &layerFrame);
    if (layerFrame) {
      // The symbol's placement within its layer's own frame
      // (ISDK::GetParentObject is JD_GetParentObject, ISDK::GetObjectMatrix
      // is JD_GetObjectMatrix).
      KDObjectHandle layer = gSDK->GetParentObject(first);
      while (layer && gSDK->GetObjectType(layer) != kLayer) layer = gSDK->GetParentObject(layer);
      if (layer) {
        TransformMatrix lm{}, both{};
        gSDK->GetObjectMatrix(layer, lm);
        YDFC::Math::HostMatrixMultiply(both, m, lm);
        m = both;
      }
    }
    r.reference = XY(m.mat[3][0], m.mat[3][1]);
    // The entity matrix gives the point on the layer, but the walk places
    // in the user's frame: taken as it is, each copy's move would mix the
    // two frames and every copy would miss the path.
    if (!layerFrame && UserFrameCase()) r.reference = ToUser(r.reference);
    return;
  }
  r.reference = BoxEmpty(r.box) ? XY(0, 0) : XY((r.box.left + r.box.right) / 2, (r.box.top + r.box.bottom) / 2);
}

double PathLength(KDObjectHandle path, bool closed) {
  const int16_t t = gSDK->GetObjectType(path);
  if (t == kLine || t == 68) {
    WorldPt a{}, b{};
    JD_GetEndPoints(gHostCallBack, path, &a, &b);
    return Length(Minus(b, a));
  }
  if (t != kPolygon && t != 21) return 0;
  const std::vector<WorldPt> v = Vertices(path);
  double sum = 0;
  for (size_t i = 1; i < v.size(); ++i) sum += Length(Minus(v[i], v[i - 1]));
  if (closed && v.size() > 1) sum += Length(Minus(v.front(), v.back()));
  return sum;
}

int32_t CopiesFor(const PlacementRecord& r) { return !r.fixedDistance && !r.drag ? r.number : 0; }

void PlacementWalk(PlacementRecord& r, int32_t n, bool preview) {
  CallBackBlock* cb = gHostCallBack;
  if (!r.path) return;
  const int16_t t = gSDK->GetObjectType(r.path);
  if (t != kLine && t != kPolygon) return;
  double step = r.distance;
  if (n >= 1) {
    const double length = PathLength(r.path, JD_GetPolyClosed(cb, r.path));
    step = n == 1 ? 0 : (length - r.startOffset) / (n - 1);
    if (r.distance < 0) step = -step;
    r.distance = step;
  }
  if (std::fabs(step) <= kTolerance) return;
  Walk w;
  if (t == kLine) {
    WorldPt s{}, e{};
    JD_GetEndPoints(cb, r.path, &s, &e);
    if (UserFrameCase()) s = ToUser(s), e = ToUser(e);
    if (step >= 0) {
      w.remaining = r.startOffset;
      WalkSegment(r, s, e, step, w, preview);
    } else {
      w.remaining = Length(Minus(e, s)) - r.startOffset;
      WalkSegment(r, e, s, -step, w, preview);
    }
    return;
  }
  const std::vector<WorldPt> v = WalkVertices(r.path);
  const size_t m = v.size();
  if (m < 2) return;
  const bool closed = JD_GetPolyClosed(cb, r.path);
  const WorldPt e1 = Minus(v[1], v[0]);
  const WorldPt u1 = Unit(e1);
  const WorldPt s0 = XY(v[0].x + r.startOffset * u1.x, v[0].y + r.startOffset * u1.y);
  auto at = [&](long j) { return v[size_t(((j - 1) % long(m) + long(m)) % long(m))]; };  // 1-based, wrapping
  if (step >= 0) {
    w.remaining = r.startOffset;
    for (size_t i = 1; i < m; ++i) WalkSegment(r, at(long(i)), at(long(i) + 1), step, w, preview);
    if (closed) {
      WalkSegment(r, at(long(m)), at(1), step, w, preview);
      WalkSegment(r, at(1), s0, step, w, preview);
    }
  } else if (closed) {
    w.remaining = Length(e1) - r.startOffset;
    for (long j = 2; j >= 3 - long(m); --j) WalkSegment(r, at(j), at(j - 1), -step, w, preview);
    WalkSegment(r, at(2), s0, -step, w, preview);
  } else {
    double open = 0;
    for (size_t i = 1; i < m; ++i) open += Length(Minus(v[i], v[i - 1]));
    w.remaining = open - r.startOffset;
    for (long j = long(m); j >= 2; --j) WalkSegment(r, at(j), at(j - 1), -step, w, preview);
  }
}

void Mode1Preview(const WorldPt& k0, const WorldPt& c0, PlacementRecord& r) {
  CallBackBlock* cb = gHostCallBack;
  if (!r.path) return;
  // A polygon's outline is read in the user's frame in the user-frame case;
  // the clicked points go with it: the nearest edge and the length along it
  // are measured between points of one frame, and a click measured against
  // the turned outline would pick another edge and another length.
  const bool userPolygon = UserFrameCase() && gSDK->GetObjectType(r.path) == kPolygon;
  const WorldPt k = userPolygon ? ToUser(k0) : k0, c = userPolygon ? ToUser(c0) : c0;
  const int16_t t = gSDK->GetObjectType(r.path);
  const WorldPt drag = Minus(c, k);
  double p = 0;
  WorldPt s{}, e{};
  std::vector<WorldPt> v;
  size_t edge = 0;  // 0-based first vertex of the nearest edge
  if (t == kLine) {
    JD_GetEndPoints(cb, r.path, &s, &e);
  } else if (t == kPolygon) {
    v = WalkVertices(r.path);
    if (v.size() < 2) return;
    const bool closed = JD_GetPolyClosed(cb, r.path);
    const size_t edges = closed ? v.size() : v.size() - 1;
    double best = 1e300;
    for (size_t i = 0; i < edges; ++i) {
      const WorldPt a = v[i], b = v[(i + 1) % v.size()];
      const WorldPt ab = Minus(b, a);
      const double len2 = ab.x * ab.x + ab.y * ab.y;
      if (len2 <= 0) continue;
      const double tt = ((k.x - a.x) * ab.x + (k.y - a.y) * ab.y) / len2;
      if (tt < 0 || tt > 1) continue;
      const double dist = std::fabs(YDFC::Math::OffsetSegment(a, b).SignedDistance(k));
      if (dist < best) best = dist, edge = i;
    }
    s = v[edge];
    e = v[(edge + 1) % v.size()];
  } else {
    return;
  }
  const YDFC::Math::OffsetSegment seg(s, e);
  p = seg.Projection(drag);
  // Whether the drag runs across the path is told by the path's own edge and
  // the clicked points as they were.
  WorldPt across = drag, es = s, ee = e;
  if (t == kPolygon) {
    const std::vector<WorldPt> own = Vertices(r.path);
    if (own.size() == v.size()) {
      es = own[edge];
      ee = own[(edge + 1) % own.size()];
    }
    across = Minus(c0, k0);
  }
  const WorldPt ud = Unit(across), ue = YDFC::Math::OffsetSegment(es, ee).UnitDirection();
  if (NearlyZero(ud.x * ue.x + ud.y * ue.y)) p = 0;
  if (r.drag)
    r.distance = p;
  else if (p != 0)
    r.distance = std::copysign(std::fabs(r.distance), p);
  if (r.startAtClick) {
    if (t == kLine) {
      r.startOffset = seg.Projection(Minus(k, s));
    } else {
      // From the beginning of the nearest edge's outline, turned to begin
      // there on a closed path.
      double along = 0;
      for (size_t i = 0; i < edge; ++i) along += Length(Minus(v[i + 1], v[i]));
      const bool closed = JD_GetPolyClosed(cb, r.path);
      if (closed) along = 0;
      along += std::fabs(seg.Projection(Minus(k, s)));
      r.startOffset = NearlyZero(Length(Minus(k, v[closed ? edge : 0]))) ? 0 : along;
    }
  }
  const int32_t n = CopiesFor(r);
  if (std::fabs(r.distance) > (r.box.right - r.box.left) / 4 || n > 0) PlacementWalk(r, n, true);
}

namespace {

// A point clicked on the active plane, expressed on the plane of x (left as
// it is when both are the same; into an object's own plane unless `keep`).
WorldPt OntoPlaneOf(KDObjectHandle x, const WorldPt& p, bool keep) {
  const int32_t active = gSDK->GetActivePlanarRef();
  const int32_t own = x ? gSDK->GetPlanarRef(x) : 0;
  if (active == own) return p;
  WorldPt3 world{};
  WorldPt out = p;
  if (own == 0) {
    if (gSDK->PlanarToWorldPoint(active, p, world)) gSDK->WorldToLayerPoint(world, out);
    return out;
  }
  if (keep) return p;
  const bool ok = active == 0 ? gSDK->LayerToWorldPoint(p, world) : gSDK->PlanarToWorldPoint(active, p, world);
  if (ok) gSDK->WorldToPlanarPoint(own, world, out);
  return out;
}

}  // namespace

void FirstSegmentPreview(const WorldPt& k0, const WorldPt& c0, PlacementRecord& r) {
  if (NearlyZero(Length(Minus(c0, k0)))) return;
  KDObjectHandle x = r.path ? r.path : gSDK->GetFirstSelectedObject();
  // The conversion into x's plane is skipped only with points of the
  // layer's own frame in the user-frame case.
  const bool keep = HostVariable92() && UserFrameCase();
  const WorldPt k = OntoPlaneOf(x, k0, keep), c = OntoPlaneOf(x, c0, keep);
  const int32_t n = CopiesFor(r);
  const double step = n > 1 ? Length(Minus(k, c)) / (n - 1) : r.distance;
  Walk w;
  w.remaining = r.startOffset;
  WalkSegment(r, k, c, step, w, true);
  const int32_t plane = x ? gSDK->GetPlanarRef(x) : 0;
  if (HostVariable92())
    gSDK->DrawScreenLine(k0, c0);
  else if (plane)
    gSDK->DrawPreviewLine(k, c, plane);
  else
    gSDK->DrawScreenLine(k, c);
}

WorldPt OntoPlaneOfObject(KDObjectHandle x, const WorldPt& p) { return OntoPlaneOf(x, p, HostVariable92()); }

bool PointsInLayerFrame() { return HostVariable92(); }

void DrawnPathPreview(const WorldPt& c, PlacementRecord& r) {
  CallBackBlock* cb = gHostCallBack;
  if (!r.path || gSDK->GetObjectType(r.path) != kPolygon) return;
  const int16_t n = JD_GetPolyVertexCount(cb, r.path);
  // The cursor on the path's plane, whatever host variable 92 says.
  const int32_t plane = gSDK->GetPlanarRef(r.path), active = gSDK->GetActivePlanarRef();
  WorldPt at = c;
  WorldPt3 world{};
  if (plane != 0) {
    if (active == 0 ? gSDK->LayerToWorldPoint(c, world) : gSDK->PlanarToWorldPoint(active, c, world))
      gSDK->WorldToPlanarPoint(plane, world, at);
  } else if (active != 0 && gSDK->PlanarToWorldPoint(active, c, world)) {
    gSDK->WorldToLayerPoint(world, at);
  }
  JD_SetPolyVertex(cb, r.path, n, at, 0, 0, true);
  const std::vector<WorldPt> v = Vertices(r.path);
  const bool screen = HostVariable92() || plane == 0;
  for (size_t i = 0; i + 1 < v.size(); ++i) {
    if (!screen)
      gSDK->DrawPreviewLine(v[i], v[i + 1], plane);
    else
      gSDK->DrawScreenLine(v[i], v[i + 1]);
  }
  PlacementWalk(r, CopiesFor(r), true);
}

}  // namespace DupAlongPath
