/*
 * Reduces document objects to plain 2D paths, measures them and moves or turns them in place.
 * Outline is the hub: it flattens arcs, curves, walls and boxes to points, and Area, Distance,
 * Inside and the general case of Bounds work from those points. Bounds and Cube call each other
 * and descend into members, so their type cases must stay in step. Objects store angles in
 * degrees, y grows upward, and matrices apply to row vectors.
 */
#include "document/Geometry.h"
#include "ydhost/Meshes.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace ydhost::geom {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BLine = bg::model::linestring<BPoint>;
using BRing = bg::model::ring<BPoint, false>;  // counter-clockwise

// Finds the arc that rounds the corner at p between the edges to a and b. The tangent points lie t
// from p and the radius is t * tan(half), so a radius too large for the edges is reduced, not
// refused. For a right angle with edges 10 and 6, radius 2 gives t = 2; radius 5 gives 3, half the
// shorter edge, or 5 if that edge ends an open path. On false, out is untouched.
bool FilletOf(const WorldPt& a, const WorldPt& p, const WorldPt& b, double radius, bool aIsEnd, bool bIsEnd,
              FilletArc& out) {
  double ux = a.x - p.x, uy = a.y - p.y, vx = b.x - p.x, vy = b.y - p.y;
  const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
  if (lu < 1e-12 || lv < 1e-12) return false;
  ux /= lu, uy /= lu, vx /= lv, vy /= lv;
  const double cosAngle = std::clamp(ux * vx + uy * vy, -1.0, 1.0);
  const double half = std::acos(cosAngle) / 2;
  if (half < 1e-9 || half > kPi / 2 - 1e-9) return false;  // straight on or folded back
  // The largest fillet shares each edge with the vertex at its other end.
  // A given radius may use the whole of an edge that ends an open path:
  // the end is never rounded, and a piece cut out of a rounded path so keeps
  // its arcs exactly up to the cut.
  const double maxT = std::min(lu, lv) / 2;
  const double reachT = std::min(aIsEnd ? lu : lu / 2, bIsEnd ? lv : lv / 2);
  const double t = radius > 0 ? std::min(radius / std::tan(half), reachT) : maxT;
  const double r = t * std::tan(half);
  // The sum of the two unit vectors points along the bisector, and the centre lies r / sin(half)
  // from p on it.
  const double bx = ux + vx, by = uy + vy, lb = std::hypot(bx, by);
  out.center.x = p.x + bx / lb * r / std::sin(half);
  out.center.y = p.y + by / lb * r / std::sin(half);
  out.t1.x = p.x + ux * t, out.t1.y = p.y + uy * t;
  out.t2.x = p.x + vx * t, out.t2.y = p.y + vy * t;
  out.radius = r;
  out.startAngle = std::atan2(out.t1.y - out.center.y, out.t1.x - out.center.x);
  const double a2 = std::atan2(out.t2.y - out.center.y, out.t2.x - out.center.x);
  // The difference of two atan2 results can be a full turn off: from 170 to -170 degrees gives
  // -340, which becomes 20. A negative sweep is clockwise.
  double sweep = a2 - out.startAngle;
  while (sweep > kPi) sweep -= 2 * kPi;
  while (sweep < -kPi) sweep += 2 * kPi;
  out.sweep = sweep;
  return true;
}

namespace {

// Vertex types of polygons and polylines: 0 corner, 1 and 2 curve control
// points (drawn as a smooth curve through the midpoints of their edges),
// 3 and 4 arc vertices (a fillet of the vertex's radius; 0 is the largest
// that fits between the neighbouring edges).
enum : int16_t { kCorner = 0, kBezier = 1, kCubic = 2, kArcVertex = 3, kRadiusVertex = 4 };

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
WorldPt Mid(const WorldPt& a, const WorldPt& b) { return Pt((a.x + b.x) / 2, (a.y + b.y) / 2); }
double Len(double x, double y) { return std::hypot(x, y); }

// Appends n + 1 points, both ends included, so a caller that closes a full turn has to drop the
// last one. The angles count in the ellipse's own frame, before the rotation about c. A quarter
// turn at resolution 64 takes 16 steps and 17 points.
void AddArc(std::vector<WorldPt>& out, WorldPt c, double rx, double ry, double startDeg, double sweepDeg,
            double rotationDeg, int resolution) {
  int n = std::max(2, int(std::ceil(std::fabs(sweepDeg) / 360.0 * resolution)));
  double rot = rotationDeg * kDegToRad, cr = std::cos(rot), sr = std::sin(rot);
  for (int i = 0; i <= n; ++i) {
    double a = (startDeg + sweepDeg * i / n) * kDegToRad;
    double x = rx * std::cos(a), y = ry * std::sin(a);
    out.push_back(Pt(c.x + x * cr - y * sr, c.y + x * sr + y * cr));
  }
}

// Where no arc fits, the bare corner is written, so the vertex still leaves a point in the
// outline.
void AddFillet(std::vector<WorldPt>& out, const WorldPt& a, const WorldPt& p, const WorldPt& b, double radius,
               bool aIsEnd, bool bIsEnd, int resolution) {
  FilletArc f;
  if (!FilletOf(a, p, b, radius, aIsEnd, bIsEnd, f)) {
    out.push_back(p);
    return;
  }
  AddArc(out, f.center, f.radius, f.radius, f.startAngle / kDegToRad, f.sweep / kDegToRad, 0, resolution);
}

void AddCurve(std::vector<WorldPt>& out, const WorldPt& from, const WorldPt& control, const WorldPt& to,
              int resolution) {
  int n = std::max(2, resolution / 8);
  for (int i = 0; i <= n; ++i) {
    double t = double(i) / n, s = 1 - t;
    out.push_back(Pt(s * s * from.x + 2 * s * t * control.x + t * t * to.x,
                     s * s * from.y + 2 * s * t * control.y + t * t * to.y));
  }
}

// Whether vertex i ends an open path.
bool IsEnd(const std::vector<Vertex>& verts, bool closed, size_t i) {
  return !closed && (i == 0 || i + 1 == verts.size());
}

// The flattened points of the vertices. `shown` gets, per segment, the
// visibility of the edge it lies on: the points that stand for vertex i lie
// half on the edge that ends there and half on the edge that starts there.
std::vector<WorldPt> FlattenVertices(const std::vector<Vertex>& verts, bool closed, int resolution,
                                     std::vector<bool>* shown = nullptr, std::vector<size_t>* owners = nullptr) {
  std::vector<WorldPt> out;
  std::vector<size_t> owner;  // the vertex each point stands for
  size_t n = verts.size();
  for (size_t i = 0; i < n; ++i) {
    const Vertex& v = verts[i];
    bool ends = !closed && (i == 0 || i + 1 == n);
    if (v.type == kCorner || ends || n < 3) {
      out.push_back(v.pt);
    } else {
      const Vertex& before = verts[(i + n - 1) % n];
      const Vertex& after = verts[(i + 1) % n];
      const WorldPt& prev = before.pt;
      const WorldPt& next = after.pt;
      if (v.type == kBezier) {
        // A Bezier curve runs from its neighbour itself where that is a
        // corner, and from half-way to it where it is a curve too.
        // A curve that starts at the corner just written does not repeat it.
        const bool fromCorner = before.type == kCorner, toCorner = after.type == kCorner;
        const size_t start = out.size();
        AddCurve(out, fromCorner ? prev : Mid(prev, v.pt), v.pt, toCorner ? next : Mid(v.pt, next), resolution);
        if (fromCorner && start > 0 && out[start - 1].x == prev.x && out[start - 1].y == prev.y)
          out.erase(out.begin() + std::ptrdiff_t(start));
      } else if (v.type == kCubic)
        AddCurve(out, Mid(prev, v.pt), v.pt, Mid(v.pt, next), resolution);
      else
        AddFillet(out, prev, v.pt, next, v.radius, IsEnd(verts, closed, (i + n - 1) % n),
                  IsEnd(verts, closed, (i + 1) % n), resolution);
    }
    owner.resize(out.size(), i);
  }
  // With every edge visible the list stays empty, so a reader must take an empty list as all
  // shown.
  if (shown && std::any_of(verts.begin(), verts.end(), [](const Vertex& v) { return !v.visible; })) {
    shown->resize(out.size());
    for (size_t k = 0; k < out.size(); ++k) {
      size_t i = owner[k];
      // After the last point comes vertex 0, one round on. The added n makes it differ from every
      // real index, so the closing segment counts as the edge that starts at the last vertex.
      size_t next = k + 1 < out.size() ? owner[k + 1] : owner[0] + n;
      if (next != i) {
        (*shown)[k] = verts[i].visible;  // from the last point of vertex i on
        continue;
      }
      // Inside the points of one curved vertex: the first half belongs to
      // the edge that ends at it.
      size_t first = k, last = k;
      while (first > 0 && owner[first - 1] == i) --first;
      while (last + 1 < out.size() && owner[last + 1] == i) ++last;
      // Of 4 segments, 0 and 1 go to the edge before and 2 and 3 to the edge after; of 3, the
      // middle one goes to the edge before.
      bool before = k - first < (last - first) / 2.0;
      (*shown)[k] = before ? verts[(i + n - 1) % n].visible : verts[i].visible;
    }
  }
  if (owners) *owners = owner;
  return out;
}

WorldPt Rotated(const WorldPt& p, const WorldPt& c, double deg) {
  double a = deg * kDegToRad, ca = std::cos(a), sa = std::sin(a);
  double x = p.x - c.x, y = p.y - c.y;
  return Pt(c.x + x * ca - y * sa, c.y + x * sa + y * ca);
}

// Offsets the centre line by half the thickness to both sides. From (0,0) to (10,0) with thickness
// 2 the corners are (0,1), (0,-1), (10,-1), (10,1). A wall without length has no direction and
// gives an empty list.
std::vector<WorldPt> WallOutline(const WorldPt& a, const WorldPt& b, double thickness) {
  double dx = b.x - a.x, dy = b.y - a.y, l = Len(dx, dy);
  if (l < 1e-12) return {};
  double nx = -dy / l * thickness / 2, ny = dx / l * thickness / 2;
  return {Pt(a.x + nx, a.y + ny), Pt(a.x - nx, a.y - ny), Pt(b.x - nx, b.y - ny), Pt(b.x + nx, b.y + ny)};
}

}  // namespace

WorldPt Center(const WorldRect& box) { return Pt((box.left + box.right) / 2, (box.top + box.bottom) / 2); }

WorldRect BoxAround(const WorldPt& c, double rx, double ry) {
  WorldRect r;
  r.top = c.y + ry;
  r.bottom = c.y - ry;
  r.left = c.x - rx;
  r.right = c.x + rx;
  return r;
}

// Finds the point equally far from a, b and c. d is four times the signed area of their triangle,
// so it vanishes when they lie on one line; the result is then false, and center and radius keep
// their old values.
bool Circumcircle(const WorldPt& a, const WorldPt& b, const WorldPt& c, WorldPt& center, double& radius) {
  double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  if (std::fabs(d) < 1e-12) return false;
  double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
  center = Pt((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
              (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d);
  radius = Len(a.x - center.x, a.y - center.y);
  return true;
}

// While any is false, the old content of box is overwritten, not merged. Callers may therefore
// pass a box without initial values, but must carry the same flag through the whole run of calls.
void Include(WorldRect& box, const WorldPt& pt, bool& any) {
  if (!any) {
    box.top = box.bottom = pt.y;
    box.left = box.right = pt.x;
    any = true;
    return;
  }
  box.top = std::max(box.top, pt.y);
  box.bottom = std::min(box.bottom, pt.y);
  box.left = std::min(box.left, pt.x);
  box.right = std::max(box.right, pt.x);
}

// Rows 0 and 1 hold where the x and y axes go, and row 3 the location. At 90 degrees row 0 becomes
// (0, 1), the same turn that Place makes.
TransformMatrix PlacementMatrix(const ObjectData& o) {
  TransformMatrix m;
  double a = o.rotation * kDegToRad;
  m.mat[0][0] = std::cos(a);
  m.mat[0][1] = std::sin(a);
  m.mat[1][0] = -std::sin(a);
  m.mat[1][1] = std::cos(a);
  m.mat[3][0] = o.location.x;
  m.mat[3][1] = o.location.y;
  m.mat[3][2] = o.location.z;
  return m;
}

// Turns about the object's own origin first and shifts afterwards; the other order would swing the
// location too. With rotation 90 and location (10, 0), the point (1, 0) ends at (10, 1).
WorldPt Place(const ObjectData& o, const WorldPt& p) {
  WorldPt r = Rotated(p, Pt(0, 0), o.rotation);
  return Pt(r.x + o.location.x, r.y + o.location.y);
}

// Undoes Place by taking its steps in reverse: (10, 1) in that example returns to (1, 0).
WorldPt Unplace(const ObjectData& o, const WorldPt& p) {
  return Rotated(Pt(p.x - o.location.x, p.y - o.location.y), Pt(0, 0), -o.rotation);
}

// Keeps the closing rule and smallest resolution of Outline, so the points match its polygon and
// polyline points, each with the index of its vertex.
std::vector<WorldPt> FlattenOwned(const Object& o, int resolution, std::vector<size_t>& owner) {
  return FlattenVertices(o.verts, o.closed && o.verts.size() > 2, std::max(4, resolution), nullptr, &owner);
}

// A NURBS piece that carries its knots and weights (values: the knots,
// points + degree + 1 of them, then one weight per point) drawn along the
// curve, `resolution` points per span; false for a piece of its points
// alone.
static bool CurveAlong(const CurvePiece& piece, int resolution, std::vector<WorldPt>& out) {
  const size_t n = piece.points.size();
  if (n < 2 || piece.values.size() < 2 * n + 2) return false;
  // The degree is implied by the size: n + degree + 1 knots and n weights make 2n + degree + 1
  // values. 4 points with 12 values give degree 3.
  const size_t degree = piece.values.size() - 2 * n - 1;
  const double* knots = piece.values.data();
  const double* weights = knots + n + degree + 1;
  // The curve runs only between these two knots. With knots in ascending order, the test below
  // also turns away a degree of n or more, for which n - degree would be zero or wrap around.
  const double from = knots[degree], to = knots[n];
  if (!(to > from)) return false;
  const size_t steps = size_t(resolution) * (n - degree);
  for (size_t k = 0; k <= steps; ++k) {
    const double u = k == steps ? to : from + (to - from) * double(k) / double(steps);
    // Finds the last span that starts at or before u. Stopping at n - 1 keeps the end parameter
    // inside the last span.
    size_t span = degree;
    while (span + 1 < n && u >= knots[span + 1]) ++span;
    // De Boor on the weighted points of the span.
    std::vector<double> x(degree + 1), y(degree + 1), w(degree + 1);
    for (size_t j = 0; j <= degree; ++j) {
      const size_t i = span - degree + j;
      w[j] = weights[i];
      x[j] = piece.points[i].x * w[j];
      y[j] = piece.points[i].y * w[j];
    }
    // j runs downwards because each value is blended with the one at j - 1 from the previous
    // round, which an upward loop would already have overwritten.
    for (size_t r = 1; r <= degree; ++r)
      for (size_t j = degree; j >= r; --j) {
        const size_t i = span - degree + j;
        const double d = knots[i + degree - r + 1] - knots[i];
        const double a = d > 0 ? (u - knots[i]) / d : 0;
        x[j] = (1 - a) * x[j - 1] + a * x[j];
        y[j] = (1 - a) * y[j - 1] + a * y[j];
        w[j] = (1 - a) * w[j - 1] + a * w[j];
      }
    // A point with zero weight cannot be divided out. Earlier points are already in out by then,
    // so the caller must discard them on false, as Outline does with its local list.
    if (!(w[degree] != 0)) return false;
    out.push_back(Pt(x[degree] / w[degree], y[degree] / w[degree]));
  }
  return true;
}

// Gives the object's plan outline, with path.closed telling whether the last point joins the
// first. A type without a case leaves an empty open path, for which Area gives 0 and Distance and
// Inside give false.
Path Outline(const Document& doc, const Object& o, int resolution) {
  Path path;
  resolution = std::max(4, resolution);
  switch (o.type) {
    case kLineNode:
      for (const auto& v : o.verts) path.points.push_back(v.pt);
      break;
    case kPolygonNode:
    case kPolylineNode:
      path.closed = o.closed && o.verts.size() > 2;
      path.points = FlattenVertices(o.verts, path.closed, resolution, &path.shown);
      break;
    case kPoly3DNode:
      for (const auto& p : o.verts3) path.points.push_back(Pt(p.x, p.y));
      path.closed = o.closed;
      break;
    case kPieceWiseNurbsCurveNode:
      if (o.curve)
        for (const CurvePiece& piece : *o.curve) {
          std::vector<WorldPt> along;
          if (CurveAlong(piece, resolution, along))
            path.points.insert(path.points.end(), along.begin(), along.end());
          else
            for (const WorldPt3& p : piece.points) path.points.push_back(Pt(p.x, p.y));
        }
      break;
    case kBoxNode:
    case kImageNode: {
      WorldPt c = Center(o.box);
      for (WorldPt p : {Pt(o.box.left, o.box.bottom), Pt(o.box.right, o.box.bottom), Pt(o.box.right, o.box.top),
                        Pt(o.box.left, o.box.top)})
        path.points.push_back(Rotated(p, c, o.rotation));
      path.closed = true;
      break;
    }
    case 13: {
      // A rounded rectangle: its box with quarter ellipses of the corner
      // diameters (object variables -2202 and -2203) at the corners.
      auto diameter = [&o](int16_t number) {
        auto it = o.variables.find(number);
        double v = 0;
        if (it != o.variables.end() && it->second.bytes.size() == sizeof(double))
          std::memcpy(&v, it->second.bytes.data(), sizeof(double));
        return std::isfinite(v) ? std::fabs(v) : 0.0;
      };
      const double w = o.box.right - o.box.left, h = o.box.top - o.box.bottom;
      // Each radius is capped at half its side so that neighbouring arcs do not overlap. A box of
      // 10 by 4 with both diameters 6 gets rx = 3 and ry = 2.
      const double rx = std::min(diameter(-2202) / 2, w / 2), ry = std::min(diameter(-2203) / 2, h / 2);
      const WorldPt c = Center(o.box);
      // The order must match the arcs below, where arc i starts at 90 * i degrees: top right
      // first, then counter-clockwise. The straight sides arise where one arc's end joins the next
      // one's start.
      const WorldPt centres[4] = {Pt(o.box.right - rx, o.box.top - ry), Pt(o.box.left + rx, o.box.top - ry),
                                  Pt(o.box.left + rx, o.box.bottom + ry), Pt(o.box.right - rx, o.box.bottom + ry)};
      std::vector<WorldPt> corners;
      for (int i = 0; i < 4; ++i) AddArc(corners, centres[i], rx, ry, 90.0 * i, 90, 0, resolution);
      // The turn is about the centre of the whole box; a rotation passed to AddArc would turn each
      // corner about its own centre.
      for (const WorldPt& p : corners) path.points.push_back(Rotated(p, c, o.rotation));
      path.closed = true;
      break;
    }
    case kOvalNode:
    case kArcNode: {
      double rx = (o.box.right - o.box.left) / 2, ry = (o.box.top - o.box.bottom) / 2;
      bool full = o.type == kOvalNode || std::fabs(o.sweepAngle) >= 360 - 1e-9;
      AddArc(path.points, Center(o.box), rx, ry, full ? 0 : o.startAngle, full ? 360 : o.sweepAngle, o.rotation,
             resolution);
      // A full turn ends on its starting point, and the closed flag already joins the two.
      if (full) path.points.pop_back();
      path.closed = full;
      break;
    }
    case kWallNode:
      if (o.verts.size() == 2 && o.wall) {
        path.points = WallOutline(o.verts[0].pt, o.verts[1].pt, o.wall->thickness);
        path.closed = !path.points.empty();
      }
      break;
    case kRoundWallNode:
      if (o.verts.size() == 2 && o.wall) {
        WorldPt c;
        double r;
        if (!Circumcircle(o.verts[0].pt, o.wall->through, o.verts[1].pt, c, r)) {
          path.points = WallOutline(o.verts[0].pt, o.verts[1].pt, o.wall->thickness);
        } else {
          auto angle = [&](const WorldPt& p) { return std::atan2(p.y - c.y, p.x - c.x) / kDegToRad; };
          double a0 = angle(o.verts[0].pt), at = angle(o.wall->through), a1 = angle(o.verts[1].pt);
          auto ccw = [](double from, double to) { return std::fmod(to - from + 720, 360); };
          double sweep = ccw(a0, a1);
          // With ends at 0 and 90 degrees and the middle point at 180, the counter-clockwise sweep
          // of 90 misses that point, so the sweep becomes -270.
          if (ccw(a0, at) > sweep) sweep -= 360;  // the wall runs clockwise through the middle point
          double h = o.wall->thickness / 2;
          AddArc(path.points, c, r + h, r + h, a0, sweep, 0, resolution);
          std::vector<WorldPt> inner;
          AddArc(inner, c, std::max(r - h, 0.0), std::max(r - h, 0.0), a0, sweep, 0, resolution);
          // The inner arc is appended backwards, so that both sides form one ring instead of
          // crossing from end to end.
          path.points.insert(path.points.end(), inner.rbegin(), inner.rend());
        }
        path.closed = true;
      }
      break;
    default:
      break;
  }
  (void)doc;
  return path;
}

namespace {
// Adds the boxes of an owner's members to box, passing over those that are gone or have no bounds.
// With placed, all four corners are carried over, since two opposite ones no longer span a turned
// box. What is enclosed are boxes, not shapes, so the result can be larger than a tight fit.
bool MembersBounds(const Document& doc, ObjectId owner, WorldRect& box, bool& any, const ObjectData* placed) {
  for (ObjectId id : doc.ListOf(owner, ListKind::Members)) {
    const Object* m = doc.Find(id);
    WorldRect b;
    if (!m || !Bounds(doc, *m, b)) continue;
    if (placed) {
      for (WorldPt p : {Pt(b.left, b.bottom), Pt(b.right, b.bottom), Pt(b.right, b.top), Pt(b.left, b.top)})
        Include(box, Place(*placed, p), any);
    } else {
      Include(box, Pt(b.left, b.top), any);
      Include(box, Pt(b.right, b.bottom), any);
    }
  }
  return any;
}
}  // namespace

// Finds the point at offset along the centre line from the first vertex, and the unit vector
// square to the wall there: to the left on a straight wall, away from the centre on a round one.
// Offsets are not limited to the wall's length, so others land on its continuation.
bool WallPoint(const Object& o, double offset, WorldPt& at, WorldPt& across) {
  if (o.verts.size() != 2 || !o.wall) return false;
  const WorldPt& a = o.verts[0].pt;
  const WorldPt& b = o.verts[1].pt;
  WorldPt c;
  double r;
  if (o.type == kRoundWallNode && Circumcircle(a, o.wall->through, b, c, r)) {
    auto angle = [&](const WorldPt& p) { return std::atan2(p.y - c.y, p.x - c.x) / kDegToRad; };
    double a0 = angle(a), at0 = angle(o.wall->through), a1 = angle(b);
    auto ccw = [](double from, double to) { return std::fmod(to - from + 720, 360); };
    double sign = ccw(a0, at0) > ccw(a0, a1) ? -1 : 1;
    // The offset is a length along the arc, so offset / r is the turn in radians: 5 on a radius of
    // 10 is 0.5, about 28.6 degrees.
    double t = (a0 + sign * offset / r / kDegToRad) * kDegToRad;
    across = Pt(std::cos(t), std::sin(t));
    at = Pt(c.x + r * across.x, c.y + r * across.y);
    return true;
  }
  double dx = b.x - a.x, dy = b.y - a.y, l = Len(dx, dy);
  if (l < 1e-12) return false;
  at = Pt(a.x + dx / l * offset, a.y + dy / l * offset);
  across = Pt(-dy / l, dx / l);
  return true;
}

bool RoundWallArc(const Object& o, WorldPt& c, double& r, double& start, double& sweep) {
  if (o.type != kRoundWallNode || o.verts.size() != 2 || !o.wall) return false;
  const WorldPt& a = o.verts[0].pt;
  const WorldPt& b = o.verts[1].pt;
  if (!Circumcircle(a, o.wall->through, b, c, r)) return false;
  auto angle = [&](const WorldPt& p) { return std::atan2(p.y - c.y, p.x - c.x) / kDegToRad; };
  auto ccw = [](double from, double to) { return std::fmod(std::fmod(to - from, 360) + 720, 360); };
  const double a0 = angle(a), at = angle(o.wall->through), a1 = angle(b);
  start = a0;
  // The clockwise sweep is the counter-clockwise way from the end back to the start, negated: 0 to
  // 90 through 180 gives -270.
  sweep = ccw(a0, at) > ccw(a0, a1) ? -ccw(a1, a0) : ccw(a0, a1);
  return true;
}

// Puts the wall on the given arc but keeps the way it ran, whatever the sign of sweep. A wall that
// had no arc counts as counter-clockwise. Input that is refused changes nothing.
bool SetRoundWallAngles(Object& wall, const WorldPt& c, double radius, double start, double sweep) {
  if (wall.type != kRoundWallNode || !wall.wall || !(radius > 0) || sweep == 0 || !std::isfinite(sweep) ||
      !std::isfinite(start))
    return false;
  // A full turn would put both ends on one spot, and the three stored points would no longer fix a
  // circle.
  sweep = std::clamp(sweep, -359.999, 359.999);
  auto at = [&](double degrees) {
    return Pt(c.x + radius * std::cos(degrees * kDegToRad), c.y + radius * std::sin(degrees * kDegToRad));
  };
  WorldPt s = at(start), e = at(start + sweep);
  WorldPt oc;
  double or_ = 0, ostart = 0, osweep = 1;
  // The old direction has to be read before the vertices change. For a clockwise wall, start 0 and
  // sweep 90 are stored with the first vertex at 90 degrees and the second at 0.
  const bool clockwise = RoundWallArc(wall, oc, or_, ostart, osweep) && osweep < 0;
  if (clockwise != (sweep < 0)) std::swap(s, e);
  if (wall.verts.size() != 2) wall.verts.resize(2);
  wall.verts[0].pt = s;
  wall.verts[1].pt = e;
  Own(wall.wall).through = at(start + sweep / 2);
  return true;
}

// Accepts only a circular arc, whose radii differ by no more than a billionth, because the wall is
// stored as three points of a circle.
bool SetRoundWallArc(Object& wall, const Object& arc) {
  if (arc.type != kArcNode) return false;
  const double rx = (arc.box.right - arc.box.left) / 2, ry = (arc.box.top - arc.box.bottom) / 2;
  if (!(rx > 0) || std::fabs(rx - ry) > 1e-9 * rx) return false;
  return SetRoundWallAngles(wall, Center(arc.box), rx, arc.startAngle, arc.sweepAngle);
}

TextExtent TextBox(const Object& o) {
  TextExtent e;
  if (!o.text || o.text->runs.empty()) {
    e.height = o.text ? o.text->defaults.size : 10.0;
    return e;
  }
  for (const TextLine& line : TextLines(o)) {
    e.width = std::max(e.width, line.width);
    e.height += line.height;
  }
  return e;
}

// Gives the top left corner of the unturned text box relative to the text's location; the box
// reaches down from there. For two lines of height 10, alignment 2 puts the top 8 above the
// location, 3 puts it 10, 4 puts it 18 and 5 puts it 20; other values leave it level.
WorldPt TextBoxCorner(const Object& o) {
  const TextExtent e = TextBox(o);
  if (!o.text) return Pt(0, 0);
  double x = 0, y = 0;
  if (o.text->justification == 2) x = -e.width / 2;
  if (o.text->justification == 3) x = -e.width;
  const std::vector<TextLine> lines = TextLines(o);
  switch (o.text->verticalAlignment) {
    case 2:
      y = 0.8 * lines.front().height;
      break;
    case 3:
      y = e.height / 2;
      break;
    case 4:
      y = e.height - 0.2 * lines.back().height;
      break;
    case 5:
      y = e.height;
      break;
    default:
      break;
  }
  return Pt(x, y);
}

// Splits the text at carriage returns, without wrapping to a width, and takes each character as
// 0.6 of its size wide, an estimate that no font is asked for. At size 10, AB, a break and C give
// a line of width 12, then one that starts at index 3 with width 6.
std::vector<TextLine> TextLines(const Object& o) {
  std::vector<TextLine> lines(1);
  if (!o.text) return lines;
  const TextData& t = *o.text;
  double size = t.defaults.size;
  for (size_t i = 0; i < t.runs.size(); ++i) {
    size = t.runs[i].size;
    if (i < t.chars.size() && t.chars[i] == u'\r') {
      // A line of no characters is as high as the break that ends it.
      if (lines.back().height <= 0) lines.back().height = size;
      // A line feed right after the carriage return belongs to the same break; otherwise it would
      // count as a character of the next line.
      if (i + 1 < t.runs.size() && i + 1 < t.chars.size() && t.chars[i + 1] == u'\n') ++i;
      lines.emplace_back();
      lines.back().first = i + 1;
      continue;
    }
    lines.back().width += 0.6 * size;
    lines.back().height = std::max(lines.back().height, size);
    lines.back().count = i + 1 - lines.back().first;
  }
  if (lines.back().height <= 0) lines.back().height = size;
  return lines;
}

// False means there is nothing to bound, and box is then not to be used. Curves are bounded by
// their flattened points, so they can reach slightly past the box.
bool Bounds(const Document& doc, const Object& o, WorldRect& box) {
  bool any = false;
  switch (o.type) {
    case kLocusNode:
    case kLocus3DNode:
      Include(box, Pt(o.location.x, o.location.y), any);
      return true;
    case kTextNode: {
      TextExtent e = TextBox(o);
      const WorldPt at = Pt(o.location.x, o.location.y), corner = TextBoxCorner(o);
      const WorldPt c = Pt(at.x + corner.x, at.y + corner.y);
      for (WorldPt p : {c, Pt(c.x + e.width, c.y), Pt(c.x + e.width, c.y - e.height), Pt(c.x, c.y - e.height)})
        Include(box, Rotated(p, at, o.text ? o.text->angle : 0), any);
      return true;
    }
    case kSymbolNode:
      return o.definition && MembersBounds(doc, o.definition, box, any, &o);
    case kParametricNode:
      return MembersBounds(doc, o.id, box, any, &o);
    case kExtrudeNode:
    case kCSGTreeNode: {
      // Their content lies in their own frame: bounded where the placement
      // puts it.
      WorldCube c;
      // Cube handles these two types before it reaches its own call of Bounds; otherwise the two
      // would call each other without end.
      if (!Cube(doc, o, c)) return false;
      box = WorldRect{c.maxY, c.minX, c.minY, c.maxX};
      return true;
    }
    case kGroupNode:
    case kSymDefNode:
    case kLayerNode:
      return MembersBounds(doc, o.id, box, any, nullptr);
    default:
      break;
  }
  // An outline of corners only is bounded by its vertices: no path is built.
  if ((o.type == kPolygonNode || o.type == kPolylineNode) &&
      std::all_of(o.verts.begin(), o.verts.end(), [](const Vertex& v) { return v.type == kCorner; })) {
    for (const auto& v : o.verts) Include(box, v.pt, any);
    return any;
  }
  Path path = Outline(doc, o);
  for (const auto& p : path.points) Include(box, p, any);
  if (o.type == kArcNode && !path.points.empty() && path.points.size() < 2) return false;
  return any;
}

// Tries the types with a depth of their own first, then joins the plan box of Bounds with a range
// of heights. Objects that no case names lie flat at height 0. False means there is nothing to
// measure.
bool Cube(const Document& doc, const Object& o, WorldCube& cube) {
  WorldRect box;
  double zmin = 0, zmax = 0;
  bool any = false;
  // A mesh's vertices are where they are drawn (as its dump's bounds).
  if (o.type == kMeshNode || o.type == kPoly3DNode) {
    const std::vector<WorldPt3>& verts = o.type == kMeshNode && o.mesh ? o.mesh->vertices : o.verts3;
    if (o.type == kMeshNode && !o.mesh) return false;
    for (const auto& p : verts) {
      if (!any) {
        cube = WorldCube{p.x, p.y, p.z, p.x, p.y, p.z};
        any = true;
      }
      cube.maxX = std::max(cube.maxX, p.x), cube.maxY = std::max(cube.maxY, p.y), cube.maxZ = std::max(cube.maxZ, p.z);
      cube.minX = std::min(cube.minX, p.x), cube.minY = std::min(cube.minY, p.y), cube.minZ = std::min(cube.minZ, p.z);
    }
    return any;
  }
  // A group or symbol definition of 3D meshes only spans its members' cubes.
  if (o.type == kGroupNode || o.type == kSymDefNode) {
    // An empty list leaves this true, and the loop below then returns false. A missing member
    // clears it, which is why that loop can use the result of Find without a check.
    bool meshesOnly = true;
    for (ObjectId id : doc.ListOf(o.id, ListKind::Members))
      if (const Object* m = doc.Find(id); !m || (m->type != kMeshNode && m->type != kGroupNode)) meshesOnly = false;
    if (meshesOnly) {
      for (ObjectId id : doc.ListOf(o.id, ListKind::Members)) {
        WorldCube c;
        if (!Cube(doc, *doc.Find(id), c)) continue;
        if (!any) cube = c;
        cube.maxX = std::max(cube.maxX, c.maxX), cube.maxY = std::max(cube.maxY, c.maxY);
        cube.maxZ = std::max(cube.maxZ, c.maxZ), cube.minX = std::min(cube.minX, c.minX);
        cube.minY = std::min(cube.minY, c.minY), cube.minZ = std::min(cube.minZ, c.minZ);
        any = true;
      }
      return any;
    }
  }
  // The depth the members span, from their own cubes.
  auto membersDepth = [&] {
    bool anyZ = false;
    for (ObjectId id : doc.ListOf(o.id, ListKind::Members)) {
      WorldCube c;
      if (!doc.Find(id) || !Cube(doc, *doc.Find(id), c)) continue;
      zmin = anyZ ? std::min(zmin, c.minZ) : c.minZ;
      zmax = anyZ ? std::max(zmax, c.maxZ) : c.maxZ;
      anyZ = true;
    }
  };
  if (o.type == kExtrudeNode || o.type == kCSGTreeNode) {
    // The content's own box, at the extrude's heights or the members'
    // depths, with its eight corners carried through the placement.
    if (!MembersBounds(doc, o.id, box, any, nullptr)) return false;
    if (o.type == kExtrudeNode) {
      zmin = std::min(o.bottom, o.top), zmax = std::max(o.bottom, o.top);
    } else {
      membersDepth();
    }
    const auto& m = o.matrix.mat;
    bool first = true;
    // Once the placement turns the box, any corner can be the outermost, so all eight are
    // compared.
    for (double x : {box.left, box.right})
      for (double y : {box.bottom, box.top})
        for (double z : {zmin, zmax}) {
          const double wx = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
          const double wy = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
          const double wz = x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
          if (first) cube = WorldCube{wx, wy, wz, wx, wy, wz}, first = false;
          cube.maxX = std::max(cube.maxX, wx), cube.maxY = std::max(cube.maxY, wy), cube.maxZ = std::max(cube.maxZ, wz);
          cube.minX = std::min(cube.minX, wx), cube.minY = std::min(cube.minY, wy), cube.minZ = std::min(cube.minZ, wz);
        }
    return true;
  }
  if (!Bounds(doc, o, box)) return false;
  if (o.type == kSymbolNode) {
    // An instance spans its definition's depth above its insertion point
    // (definitions placing one another are followed a bounded depth).
    static thread_local int depth = 0;
    // An instance at z = 100 whose definition spans 0 to 50 spans 100 to 150; without a definition
    // it stays flat at 100.
    zmin = zmax = o.location.z;
    const Object* def = doc.Find(o.definition);
    WorldCube d;
    if (def && def->type == kSymDefNode && depth < 32) {
      ++depth;
      if (Cube(doc, *def, d)) zmin = o.location.z + d.minZ, zmax = o.location.z + d.maxZ;
      --depth;
    }
  } else if (o.type == kLocus3DNode || o.type == kParametricNode) {
    zmin = zmax = o.location.z;
  } else if ((o.type == kWallNode || o.type == kRoundWallNode) && o.wall) {
    zmin = std::min({o.wall->heights[0], o.wall->heights[1], o.wall->heights[2], o.wall->heights[3]});
    zmax = std::max({o.wall->heights[0], o.wall->heights[1], o.wall->heights[2], o.wall->heights[3]});
  } else if (o.type == kGroupNode || o.type == kSymDefNode || o.type == kLayerNode) {
    membersDepth();
  }
  cube = WorldCube{box.right, box.top, zmax, box.left, box.bottom, zmin};
  return true;
}

// Measures the flattened outline, so the area of a curved shape is approximate. An open path or
// fewer than three points gives 0.
double Area(const Document& doc, const Object& o) {
  Path path = Outline(doc, o);
  if (!path.closed || path.points.size() < 3) return 0;
  BRing ring;
  for (const auto& p : path.points) ring.push_back(BPoint(p.x, p.y));
  // Closes the ring and turns it the way the ring type expects, neither of which Outline ensures.
  bg::correct(ring);
  return std::fabs(bg::area(ring));
}

// Measures to the outline, not to the surface: the middle of a 10 by 10 box is 5 away, not 0.
// Edges marked as not shown count too.
bool Distance(const Document& doc, const Object& o, const WorldPt& pt, double& distance) {
  Path path = Outline(doc, o);
  if (path.points.empty()) return false;
  BLine line;
  for (const auto& p : path.points) line.push_back(BPoint(p.x, p.y));
  if (path.closed) line.push_back(line.front());
  distance = line.size() == 1 ? bg::distance(BPoint(pt.x, pt.y), line.front()) : bg::distance(BPoint(pt.x, pt.y), line);
  return true;
}

// A point exactly on the outline is not inside, as within leaves out the border; an open path has
// no inside.
bool Inside(const Document& doc, const Object& o, const WorldPt& pt) {
  Path path = Outline(doc, o);
  if (!path.closed || path.points.size() < 3) return false;
  BRing ring;
  for (const auto& p : path.points) ring.push_back(BPoint(p.x, p.y));
  bg::correct(ring);
  return bg::within(BPoint(pt.x, pt.y), ring);
}

// Shifts the stored coordinates without asking which of them the type uses, then the members of a
// group, which lie in the same frame as the group. An unknown id changes nothing.
void Move(Document& doc, ObjectId id, double dx, double dy, double dz) {
  Object* found = doc.Find(id);
  if (!found) return;
  Object& o = doc.Change(id);
  // Extrudes and solids hold their content in their own frame: their
  // placement alone moves (as the host's move routines do for them), or a
  // group around one would move it twice.
  if (o.type == kExtrudeNode || o.type == kCSGTreeNode) {
    o.matrix.mat[3][0] += dx, o.matrix.mat[3][1] += dy, o.matrix.mat[3][2] += dz;
    return;
  }
  for (auto& v : o.verts) v.pt.x += dx, v.pt.y += dy;
  for (auto& p : o.verts3) p.x += dx, p.y += dy, p.z += dz;
  o.box.left += dx, o.box.right += dx, o.box.top += dy, o.box.bottom += dy;
  o.location.x += dx, o.location.y += dy, o.location.z += dz;
  // The own matrix of a symbol or a plug-in object places its content before
  // its location does: the location alone moves it, or it would move twice.
  // A locus is its position alone; its matrix stays as it was given, so a
  // matrix applied to its position after a move does not move it twice.
  if (o.type != kSymbolNode && o.type != kParametricNode && o.type != kImageNode && o.type != kLocusNode &&
      o.type != kLocus3DNode)
    o.matrix.mat[3][0] += dx, o.matrix.mat[3][1] += dy, o.matrix.mat[3][2] += dz;
  if (o.wall) {
    WallData& w = Own(o.wall);
    // The middle point has to travel with the two ends, or the wall would bend into another arc.
    w.through.x += dx, w.through.y += dy;
    for (double& h : w.heights) h += dz;
  }
  if (o.curve)
    for (auto& piece : Own(o.curve))
      for (auto& p : piece.points) p.x += dx, p.y += dy, p.z += dz;
  // Symbols and parametric objects carry their content in their own frame.
  if (o.type == kGroupNode)
    for (ObjectId m : doc.ListOf(id, ListKind::Members)) Move(doc, m, dx, dy, dz);
}

// Turns counter-clockwise in plan for positive degrees. The type decides whether the turn ends up
// in the points, the matrix or a stored angle.
void Rotate(Document& doc, ObjectId id, const WorldPt& c, double deg) {
  if (!doc.Find(id)) return;
  Object& o = doc.Change(id);
  // An extrude's or a solid's placement turns: its axes and its origin.
  if (o.type == kExtrudeNode || o.type == kCSGTreeNode) {
    const double a = deg * kDegToRad, cs = std::cos(a), sn = std::sin(a);
    // Rows 0 to 2 are directions and turn about zero; only the origin in row 3 turns about c.
    for (int row = 0; row < 3; ++row) {
      const double x = o.matrix.mat[row][0], y = o.matrix.mat[row][1];
      o.matrix.mat[row][0] = x * cs - y * sn, o.matrix.mat[row][1] = x * sn + y * cs;
    }
    const WorldPt origin = Rotated(Pt(o.matrix.mat[3][0], o.matrix.mat[3][1]), c, deg);
    o.matrix.mat[3][0] = origin.x, o.matrix.mat[3][1] = origin.y;
    return;
  }
  for (auto& v : o.verts) v.pt = Rotated(v.pt, c, deg);
  for (auto& p : o.verts3) {
    WorldPt r = Rotated(Pt(p.x, p.y), c, deg);
    p.x = r.x, p.y = r.y;
  }
  WorldPt loc = Rotated(Pt(o.location.x, o.location.y), c, deg);
  o.location.x = loc.x, o.location.y = loc.y;
  if (o.type == kBoxNode || o.type == kOvalNode || o.type == kArcNode) {
    WorldPt center = Rotated(Center(o.box), c, deg);
    double rx = (o.box.right - o.box.left) / 2, ry = (o.box.top - o.box.bottom) / 2;
    o.box = BoxAround(center, rx, ry);
    // On a circle the start angle can take the turn: 30 turned by 90 is 120. On an ellipse that
    // angle counts from the ellipse's own axes, so the axes turn instead.
    if (o.type == kArcNode && std::fabs(rx - ry) < 1e-12)
      o.startAngle = std::fmod(o.startAngle + deg, 360.0);
    else
      o.rotation = std::fmod(o.rotation + deg, 360.0);
  } else if (o.type == kSymbolNode || o.type == kParametricNode || o.type == kTextNode) {
    // Text keeps its turn in its own data, where Bounds reads it. fmod keeps the sign, so a stored
    // angle can be negative.
    if (o.type == kTextNode && o.text)
      Own(o.text).angle = std::fmod(o.text->angle + deg, 360.0);
    else
      o.rotation = std::fmod(o.rotation + deg, 360.0);
  }
  if (o.wall) {
    WallData& w = Own(o.wall);
    w.through = Rotated(w.through, c, deg);
  }
  if (o.type == kGroupNode)
    for (ObjectId m : doc.ListOf(id, ListKind::Members)) Rotate(doc, m, c, deg);
}

}  // namespace ydhost::geom
