// Vectorisation: each element hands its geometry to the view's simplifier,
// in plan as outlines and texts, in 3D as shells.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "OdBim.h"
#include "OdKitAccess.h"
#include "Win32Glyphs.h"

namespace {

// Gives 0 for an element with no level, no database, or a level id that does not resolve, so the
// draw and box methods can add their own offsets to the result without testing it first.
double LevelElevation(const OdBmElement& e) {
  if (e.getLevelId().isNull() || !e.database()) return 0;
  const OdBmLevel* level = OdBmKitAccess::get<OdBmLevel>(*e.database(), e.getLevelId());
  return level ? level->elevation : 0;
}

// Has to run before the geometry it applies to, because the receiver takes the traits as the state
// for what follows. The colour is copied in when the material resolves; otherwise the traits keep
// the colour they were constructed with, while the material id is passed on either way.
void Traits(const OdBmElement& e, OdGiGeometrySimplifier& out) {
  OdGiSubEntityTraits traits;
  traits.material = e.getMaterialId();
  if (!traits.material.isNull() && e.database())
    if (const OdBmMaterial* m = OdBmKitAccess::get<OdBmMaterial>(*e.database(), traits.material)) traits.color = m->color;
  out.onTraitsModified(traits);
}

// The face list is flat: a count, then that many vertex indices, then the next count. A shell
// without texture coordinates must pass a null pointer, since currentMapper takes a non-null one
// to mean that the shell brings its own coordinates.
void DrawShell(const OdBmShell& s, OdGiGeometrySimplifier& out) {
  if (s.points.empty() || s.faces.empty()) return;
  out.shellProc(int32_t(s.points.size()), s.points.data(), int32_t(s.faces.size()), s.faces.data(),
                s.uvs.empty() ? nullptr : s.uvs.data());
}

// The faces of a shell that look up, projected, as polygons of the plan.
void DrawShellPlan(const OdBmShell& s, OdGiGeometrySimplifier& out) {
  for (size_t i = 0; i < s.faces.size();) {
    // The sign of the count is dropped, so that `i` steps over the right number of indices
    // whichever way the face is marked.
    int32_t n = std::abs(s.faces[i++]);
    // A list whose last face is cut short ends the walk here, before the indices past its end are
    // read.
    if (i + size_t(n) > s.faces.size()) break;
    std::vector<OdGePoint3d> face;
    for (int32_t k = 0; k < n; ++k) face.push_back(s.points[size_t(s.faces[i + size_t(k)])]);
    i += size_t(n);
    // Sums twice the signed area of the face seen from above. The square (0,0), (1,0), (1,1),
    // (0,1) gives 0 + 1 + 1 + 0 = 2; the same points in reverse give -2.
    double area = 0;
    for (size_t k = 0; k < face.size(); ++k) {
      const OdGePoint3d &a = face[k], &b = face[(k + 1) % face.size()];
      area += a.x * b.y - b.x * a.y;
    }
    // A positive sum means counter-clockwise from above, so the face looks up. Faces that look
    // down come out negative and upright ones come out at zero, and neither is drawn, which keeps
    // a closed solid from covering its plan twice. The points go out with their z unchanged.
    if (area > 1e-13) out.polygonProc(int32_t(face.size()), face.data());
  }
}

// A prism over a closed outline, from `bottom` to `top`.
OdBmShell Prism(const std::vector<OdGePoint2d>& outline, double bottom, double top) {
  // The vertices are laid out as two rings: 0 to n-1 at the bottom and n to 2n-1 at the top, in
  // the outline's own order. Vertex n + k therefore stands right above vertex k, and the face
  // indices below depend on that.
  OdBmShell s;
  const int32_t n = int32_t(outline.size());
  for (const OdGePoint2d& p : outline) s.points.push_back({p.x, p.y, bottom});
  for (const OdGePoint2d& p : outline) s.points.push_back({p.x, p.y, top});
  // Outline counter-clockwise seen from above: the top as given, the bottom
  // reversed, each side outwards.
  double area = 0;
  for (int32_t k = 0; k < n; ++k) {
    const OdGePoint2d &a = outline[size_t(k)], &b = outline[size_t((k + 1) % n)];
    area += a.x * b.y - b.x * a.y;
  }
  // A clockwise outline is accepted too: the vertices stay where they are, and `at` walks the ring
  // backwards instead. With n = 4 it then yields 3, 2, 1, 0, so the faces below can be written as
  // if the outline were counter-clockwise.
  bool ccw = area >= 0;
  auto at = [&](int32_t k) { return ccw ? k : n - 1 - k; };
  s.faces.push_back(n);
  for (int32_t k = 0; k < n; ++k) s.faces.push_back(n + at(k));
  s.faces.push_back(n);
  for (int32_t k = n - 1; k >= 0; --k) s.faces.push_back(at(k));
  for (int32_t k = 0; k < n; ++k) {
    // Along the bottom edge from a to b, up, and back along the top edge. For the edge (0,0) to
    // (1,0) of a counter-clockwise outline the normal is (0,-1,0), away from the solid. A
    // four-sided outline ends with 5 + 5 + 4 * 5 = 30 entries in the list.
    int32_t a = at(k), b = at((k + 1) % n);
    s.faces.insert(s.faces.end(), {4, a, b, n + b, n + a});
  }
  return s;
}

// Widens the centre line by half the width to both sides, counter-clockwise from the right-hand
// side of the start. A wall from (0,0) to (4,0) of width 0.2 gives (0,-0.1), (4,-0.1), (4,0.1),
// (0,0.1). The length test guards the division below, and callers must check for the empty result.
std::vector<OdGePoint2d> WallFootprint(const OdBmSWall& w) {
  double dx = w.end.x - w.start.x, dy = w.end.y - w.start.y, length = std::hypot(dx, dy);
  if (length <= 1e-13) return {};
  double nx = -dy / length * w.width / 2, ny = dx / length * w.width / 2;
  return {{w.start.x - nx, w.start.y - ny}, {w.end.x - nx, w.end.y - ny}, {w.end.x + nx, w.end.y + ny},
          {w.start.x + nx, w.start.y + ny}};
}

std::vector<OdGePoint3d> Lift(const std::vector<OdGePoint2d>& outline, double z) {
  std::vector<OdGePoint3d> out;
  for (const OdGePoint2d& p : outline) out.push_back({p.x, p.y, z});
  return out;
}

// Replays one stored primitive as the matching call of the simplifier. The fill flag is set for
// this primitive and cleared at the end, so a filled one does not leave the next element's curves
// filled.
void DrawPrimitive(const OdGiPrimitive& p, OdGiGeometrySimplifier& out) {
  out.setFilled(p.filled);
  // A primitive that holds fewer points than its kind uses gets default points in their place, so
  // the calls below can name point 1 or 2 without checking the size.
  const auto point = [&](size_t i) { return i < p.points.size() ? p.points[i] : OdGePoint3d(); };
  // A plain conversion by number: the values stored in the primitive must agree with those of
  // ArcType.
  const auto arcType = OdGiGeometrySimplifier::ArcType(p.arcType);
  switch (p.kind) {
    case OdGiPrimitive::kCircle: out.circleProc(p.center, p.radius, p.normal); break;
    case OdGiPrimitive::kCircle3: out.circleProc(point(0), point(1), point(2)); break;
    case OdGiPrimitive::kArc: out.circularArcProc(p.center, p.radius, p.normal, p.startVector, p.sweep, arcType); break;
    case OdGiPrimitive::kArc3: out.circularArcProc(point(0), point(1), point(2), arcType); break;
    case OdGiPrimitive::kEllipArc:
      out.ellipArcProc(p.center, p.majorAxis, p.minorAxis, p.startAngle, p.endAngle, arcType);
      break;
    case OdGiPrimitive::kNurbs:
      // This kind carries one curve, so the first is taken and an empty list draws nothing; kEdges
      // hands over the whole list as one boundary.
      if (!p.curves.empty()) out.nurbsProc(p.curves.front());
      break;
    case OdGiPrimitive::kXline: out.xlineProc(point(0), point(1)); break;
    case OdGiPrimitive::kRay: out.rayProc(point(0), point(1)); break;
    case OdGiPrimitive::kPolypoint: out.polypointProc(int32_t(p.points.size()), p.points.data()); break;
    case OdGiPrimitive::kEdges: out.edgeProc(p.curves); break;
    case OdGiPrimitive::kShape: out.shapeProc(point(0), p.direction, p.size, p.number); break;
    case OdGiPrimitive::kTtfText: out.ttfPolyDrawProc(point(0), p.direction, p.size, p.text); break;
    case OdGiPrimitive::kOwnerDraw: out.ownerDrawDc(point(0), p.majorAxis, p.minorAxis); break;
  }
  out.setFilled(false);
}

}  // namespace

// Draws from the geometry stored in the element: shells first, then curves, then primitives. The
// `in3D` flag changes how the shells are sent; curves and primitives go out the same in plan and
// in 3D.
void OdBmElement::subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const {
  Traits(*this, out);
  for (const OdBmShell& s : fShells) in3D ? DrawShell(s, out) : DrawShellPlan(s, out);
  for (const auto& c : fCurves) out.polylineProc(int32_t(c.size()), c.data());
  for (const OdGiPrimitive& p : fPrimitives) DrawPrimitive(p, out);
}

void OdBmSWall::subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const {
  Traits(*this, out);
  std::vector<OdGePoint2d> footprint = WallFootprint(*this);
  if (footprint.empty()) return;  // a wall of no length draws nothing
  // Height is measured from the level: with the level at 3 and a base offset of 0.5 the wall
  // starts at 3.5. The plan polygon lies at this z as well and ignores the wall's height.
  double base = LevelElevation(*this) + baseOffset;
  if (in3D) {
    DrawShell(Prism(footprint, base, base + height), out);
  } else {
    std::vector<OdGePoint3d> plan = Lift(footprint, base);
    out.polygonProc(int32_t(plan.size()), plan.data());
  }
}

// Uses the same footprint and base as the drawing, so the box and the picture agree. On false, for
// a wall of no length, `min` and `max` are left as the caller passed them.
bool OdBmSWall::getBBox(OdGePoint3d& min, OdGePoint3d& max) const {
  const std::vector<OdGePoint2d> footprint = WallFootprint(*this);
  if (footprint.empty()) return false;
  const double base = LevelElevation(*this) + baseOffset;
  // x and y start inside out, so that the first corner replaces them. z is final at once, and the
  // min and max keep it ordered even when the height is negative.
  min = {1e300, 1e300, std::min(base, base + height)};
  max = {-1e300, -1e300, std::max(base, base + height)};
  for (const OdGePoint2d& p : footprint) {
    min.x = std::min(min.x, p.x), min.y = std::min(min.y, p.y);
    max.x = std::max(max.x, p.x), max.y = std::max(max.y, p.y);
  }
  return true;
}

// Works out the box from the host wall's arc, because the opening itself holds distances along the
// wall and heights above its base. Without a host that resolves, or with a radius of almost
// nothing, it returns false before the division by the radius.
bool OdBmArcWallRectOpening::getBBox(OdGePoint3d& min, OdGePoint3d& max) const {
  const OdBmArcWall* wall = database() ? OdBmKitAccess::get<OdBmArcWall>(*database(), hostWall) : nullptr;
  if (!wall || wall->radius <= 1e-13) return false;
  // Along the arc as it runs, from its start.
  const double turn = wall->endAngle >= wall->startAngle ? 1 : -1;
  // A distance along the centre line divided by the radius is an angle. With radius 10, start
  // angle 0, a wall running counter-clockwise and an opening from 5 to 8, the angles are 0.5 and
  // 0.8. On a wall that runs clockwise they are subtracted, which is why the pair may need
  // swapping.
  double lo = wall->startAngle + turn * fromAlong / wall->radius, hi = wall->startAngle + turn * toAlong / wall->radius;
  if (lo > hi) std::swap(lo, hi);
  // Refuses an opening longer than a full turn. The finite test comes first because the loop over
  // the quarter points needs real bounds to end.
  if (!std::isfinite(lo) || !std::isfinite(hi) || hi - lo > 2 * M_PI) return false;
  // The band's corners and the quarter points between its ends.
  std::vector<double> angles{lo, hi};
  // An arc can reach further than its ends where it crosses an axis direction. From angle 1 to 2,
  // ceil(1 / 1.5708) = 1 gives the quarter point 1.5708, where the sine peaks; with the two ends
  // alone the box would be too small in y.
  for (double q = std::ceil(lo / (M_PI / 2)) * (M_PI / 2); q < hi; q += M_PI / 2)
    if (q > lo) angles.push_back(q);
  min = {1e300, 1e300, 0};
  max = {-1e300, -1e300, 0};
  // Both faces are measured: the outer one sets the far side of the band, while the ends of the
  // inner one can set the near side.
  for (double r : {wall->radius - wall->width / 2, wall->radius + wall->width / 2})
    for (double a : angles) {
      const double x = wall->center.x + r * std::cos(a), y = wall->center.y + r * std::sin(a);
      min.x = std::min(min.x, x), min.y = std::min(min.y, y);
      max.x = std::max(max.x, x), max.y = std::max(max.y, y);
    }
  // The wall's level and base offset count here, not a level of the opening.
  const double base = LevelElevation(*wall) + wall->baseOffset;
  min.z = base + fromUp;
  max.z = base + toUp;
  return true;
}

bool OdBmArcWall::getBBox(OdGePoint3d& min, OdGePoint3d& max) const {
  // The same three conditions under which the drawing puts out no geometry, so a wall with nothing
  // to draw reports no box.
  if (radius <= 1e-13 || std::fabs(endAngle - startAngle) <= 1e-13 || !std::isfinite(endAngle - startAngle)) return false;
  double lo = std::min(startAngle, endAngle), hi = std::max(startAngle, endAngle);
  // A sweep beyond a full turn adds no new points, so it is cut to one turn. That also keeps the
  // loop over the quarter points short however large the stored angles are.
  if (hi - lo > 2 * M_PI) hi = lo + 2 * M_PI;
  // The band's corners and the quarter points between its ends.
  std::vector<double> angles{lo, hi};
  for (double q = std::ceil(lo / (M_PI / 2)) * (M_PI / 2); q < hi; q += M_PI / 2)
    if (q > lo) angles.push_back(q);
  const double base = LevelElevation(*this) + baseOffset;
  min = {1e300, 1e300, std::min(base, base + height)};
  max = {-1e300, -1e300, std::max(base, base + height)};
  for (double r : {radius - width / 2, radius + width / 2})
    for (double a : angles) {
      const double x = center.x + r * std::cos(a), y = center.y + r * std::sin(a);
      min.x = std::min(min.x, x), min.y = std::min(min.y, y);
      max.x = std::max(max.x, x), max.y = std::max(max.y, y);
    }
  return true;
}

// `t` runs from 0 at the start angle to 1 at the end angle and follows the sign of the sweep, so a
// clockwise wall works too. A positive offset leads away from the centre. z is 0 on purpose: the
// callers supply the height themselves.
OdGePoint3d OdBmArcWall::pointAt(double t, double offset) const {
  double a = startAngle + (endAngle - startAngle) * t, r = radius + offset;
  return {center.x + r * std::cos(a), center.y + r * std::sin(a), 0};
}

// Sixteen pieces per quarter turn, at least one: in plan the band between
// the two faces, in 3D one box per piece.
void OdBmArcWall::subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const {
  Traits(*this, out);
  double sweep = endAngle - startAngle;
  if (radius <= 1e-13 || std::fabs(sweep) <= 1e-13 || !std::isfinite(sweep)) return;
  // Held to one full turn's pieces before the conversion: a huge sweep is no
  // integer.
  int pieces = int(std::max(1.0, std::min(64.0, std::ceil(std::fabs(sweep) / (M_PI / 32)))));
  double base = LevelElevation(*this) + baseOffset, half = width / 2;
  if (!in3D) {
    std::vector<OdGePoint3d> band;
    // The band is a single loop: out along the inner face, back along the outer one. Sixteen
    // pieces make 2 * 17 = 34 points. Running the second loop forwards as well would make the
    // outline cross itself.
    for (int i = 0; i <= pieces; ++i) band.push_back(pointAt(double(i) / pieces, -half));
    for (int i = pieces; i >= 0; --i) band.push_back(pointAt(double(i) / pieces, half));
    for (OdGePoint3d& p : band) p.z = base;
    out.polygonProc(int32_t(band.size()), band.data());
    return;
  }
  for (int i = 0; i < pieces; ++i) {
    double t0 = double(i) / pieces, t1 = double(i + 1) / pieces;
    // On a counter-clockwise wall these four corners run clockwise, for instance (9,0), (9,1),
    // (11,1), (11,0). Prism sorts that out from the sign of the area, so both directions of the
    // wall give outward faces. Neighbouring boxes meet exactly, as `t1` of one is `t0` of the
    // next.
    OdGePoint3d a = pointAt(t0, -half), b = pointAt(t1, -half), c = pointAt(t1, half), d = pointAt(t0, half);
    DrawShell(Prism({{a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {d.x, d.y}}, base, base + height), out);
  }
}

void OdBmFloor::subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const {
  Traits(*this, out);
  // The offset places the upper face and the thickness goes down from there: level 3, offset 0 and
  // thickness 0.2 give a slab from 2.8 to 3. In 3D the first loop is extruded; in plan the loops
  // go out as separate polygons at the top height.
  double top = LevelElevation(*this) + offset;
  if (in3D) {
    DrawShell(Prism(loops.front(), top - thickness, top), out);
  } else {
    for (const auto& loop : loops) {
      std::vector<OdGePoint3d> plan = Lift(loop, top);
      out.polygonProc(int32_t(plan.size()), plan.data());
    }
  }
}

// Raises the origin by the level's elevation, just as the drawing does, so that both put the
// instance in the same place. The transform holds the plain axes without the mirror flip; a
// mirrored placement shows in the symbol id, where the placed symbol goes before the type.
OdBmInstInfoBase OdBmFamilyInstance::getInstanceInfo() const {
  OdBmInstInfoBase info;
  info.trf.setCoordSystem({origin.x, origin.y, LevelElevation(*this) + origin.z}, xAxis, yAxis, zAxis);
  info.symbolId = placedSymbol.isNull() ? typeId : placedSymbol;
  return info;
}

std::shared_ptr<OdBmFamInstSpec> OdBmFamilyInstance::getFamInstSpec() const {
  if (insert == kDoorInsert) return std::make_shared<OdBmFamInstDoor>();
  if (insert == kWindowInsert) return std::make_shared<OdBmFamInstWindow>();
  return nullptr;
}

void OdBmFamilyInstance::subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const {
  // An invisible instance sends nothing at all, not even its traits.
  if (invisible) return;
  Traits(*this, out);
  const OdBmFamilySymbol* symbol = database() ? OdBmKitAccess::get<OdBmFamilySymbol>(*database(), typeId) : nullptr;
  if (!symbol) return;
  // The family's coordinates along the instance's axes, from its origin
  // above its level; a mirrored symbol runs its y axis the other way.
  const OdBmFamilySymbol* placed = placedSymbol.isNull() ? symbol : OdBmKitAccess::get<OdBmFamilySymbol>(*database(), placedSymbol);
  const bool mirrored = placed && placed->getMirrored();
  const double base = LevelElevation(*this), flip = mirrored ? -1 : 1;
  // The shell is copied by value because its points are moved in place. The symbol is shared by
  // its instances, and moving its own points would shift the ones drawn later.
  for (OdBmShell shell : symbol->shells) {
    for (OdGePoint3d& p : shell.points) {
      const double x = p.x, y = p.y * flip, z = p.z;
      // A sum along the three axes from the origin. With unit axes, origin (10,0,0) and a level at
      // 3, the symbol's point (1,2,0) lands at (11,2,3), or at (11,-2,3) when mirrored.
      p = {origin.x + x * xAxis.x + y * yAxis.x + z * zAxis.x, origin.y + x * xAxis.y + y * yAxis.y + z * zAxis.y,
           base + origin.z + x * xAxis.z + y * yAxis.z + z * zAxis.z};
    }
    // Flipping y turns a counter-clockwise loop into a clockwise one, so the indices of the faces
    // are reversed to make up for it. Otherwise DrawShellPlan would take the upper faces for lower
    // ones and leave them out. The vertices keep their order, so the texture coordinates still
    // fit.
    if (mirrored)  // the faces keep facing out
      for (size_t i = 0; i < shell.faces.size();) {
        const int32_t n = std::abs(shell.faces[i++]);
        if (i + size_t(n) > shell.faces.size()) break;
        std::reverse(shell.faces.begin() + long(i), shell.faces.begin() + long(i) + n);
        i += size_t(n);
      }
    in3D ? DrawShell(shell, out) : DrawShellPlan(shell, out);
  }
}

// Draws the symbol in the family's own coordinates, with no level, axes or traits applied; placing
// it is the work of the instance.
void OdBmFamilySymbol::subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const {
  for (const OdBmShell& shell : shells) in3D ? DrawShell(shell, out) : DrawShellPlan(shell, out);
}

// Turns the curve into points in drawing order. An arc with no radius, no sweep or an infinite
// sweep gives an empty list, so callers must cope with no points.
std::vector<OdGePoint3d> OdBmGCurve::tessellate() const {
  std::vector<OdGePoint3d> points;
  switch (kind) {
    case kLine:
      points = {start, end};
      break;
    case kArc: {
      const double sweep = endAngle - startAngle;
      if (radius <= 1e-13 || std::fabs(sweep) <= 1e-13 || !std::isfinite(sweep)) break;
      const int pieces = int(std::max(1.0, std::min(64.0, std::ceil(std::fabs(sweep) / (M_PI / 32)))));
      for (int i = 0; i <= pieces; ++i) {
        const double a = startAngle + sweep * i / pieces;
        points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a), center.z});
      }
      break;
    }
    case kEllipse: {
      const double l = std::hypot(xDirection.x, xDirection.y);
      // The x direction is brought to unit length in the plan and falls back to the world's x axis
      // when it has no length there. The ellipse lies flat at the centre's z, with its y axis a
      // quarter turn to the left of this direction.
      const double ux = l > 0 ? xDirection.x / l : 1, uy = l > 0 ? xDirection.y / l : 0;
      // A piece from its start to its end parameter; equal ones: the whole.
      const double from = startAngle, sweep = endAngle != startAngle ? endAngle - startAngle : 2 * M_PI;
      // 65 points for 64 pieces. On a whole ellipse the last falls on the first; edgeProc drops
      // that duplicate when it builds its loop.
      for (int i = 0; i <= 64; ++i) {
        const double a = from + sweep * i / 64, x = radiusX * std::cos(a), y = radiusY * std::sin(a);
        // Rotates the point by the x direction. With direction (0,2,0) the pair ux, uy is (0,1),
        // so at parameter 0 a radius of 3 leads from the centre to (0,3) and not to (3,0).
        points.push_back({center.x + x * ux - y * uy, center.y + x * uy + y * ux, center.z});
      }
      break;
    }
    case kNurbs:
      points = controlPoints;  // drawn as its control polygon
      break;
  }
  return points;
}

namespace {

// A text in its type's font and size; one of no type or font in the
// default font, of no size.
void DrawTextElement(const OdBmTextElement& text, const OdBmDatabase* db, const OdGePoint3d& at,
                     OdGiGeometrySimplifier& out) {
  OdBmFont font;
  if (const OdBmTextNoteAttributes* type = text.attributesIn(db))
    if (const OdBmFontElem* f = OdBmKitAccess::get<OdBmFontElem>(*db, type->getLineAndTextAttribute().getFontId())) font = f->getFont();
  // Up is the direction turned a quarter turn in the plan, as long as the
  // font is high.
  const OdGeVector3d d = text.getBaseDirection();
  const double l = std::hypot(d.x, d.y), h = font.getSize();
  // The up vector carries the font size as its length. Direction (0,2,0) with size 2.5 gives up
  // (-2.5,0,0); the 2 is divided out. A direction without length in the plan gets up along world
  // y.
  const OdGeVector3d up = l > 0 ? OdGeVector3d{-d.y / l * h, d.x / l * h, 0} : OdGeVector3d{0, h, 0};
  out.textProc(at, d, up, text.getText(), OdGiTextStyle(font.getName()));
}

}  // namespace

void OdBmIndependentTag::subWorldDraw(OdGiGeometrySimplifier& out, bool) const {
  Traits(*this, out);
  const OdBmFamilySymbol* type = database() ? OdBmKitAccess::get<OdBmFamilySymbol>(*database(), tagType) : nullptr;
  // The label is the first text note of the tag's type. It lends its text, font and direction, but
  // it is drawn at the tag's head, so its own position does not count. A type without notes or an
  // empty text leaves just the traits sent.
  const OdBmTextNote* label = type && !type->textNotes.empty() ? type->textNotes.front().get() : nullptr;
  if (label && !label->getText().isEmpty()) DrawTextElement(*label, database(), head, out);
}

void OdBmCurveElem::subWorldDraw(OdGiGeometrySimplifier& out, bool) const {
  Traits(*this, out);
  // The flags are tested in a fixed order: ellipse, spline, then arc, with a plain line as what
  // remains. If two flags are set, the earlier test wins.
  if (isEllipse) {
    const double l = std::hypot(xDirection.x, xDirection.y);
    const double ux = l > 0 ? xDirection.x / l : 1, uy = l > 0 ? xDirection.y / l : 0;
    std::vector<OdGePoint3d> points;
    // This ellipse is drawn whole, without start and end parameters. The loop runs to 64 inclusive
    // so that the polyline comes back to its first point.
    for (int i = 0; i <= 64; ++i) {
      const double a = 2 * M_PI * i / 64, x = radiusX * std::cos(a), y = radiusY * std::sin(a);
      points.push_back({center.x + x * ux - y * uy, center.y + x * uy + y * ux, center.z});
    }
    out.polylineProc(int32_t(points.size()), points.data());
    return;
  }
  if (isNurbs) {
    // A spline drawn as its control polygon.
    out.polylineProc(int32_t(controlPoints.size()), controlPoints.data());
    return;
  }
  if (!isArc) {
    OdGePoint3d points[2] = {start, end};
    out.polylineProc(2, points);
    return;
  }
  double sweep = endAngle - startAngle;
  if (radius <= 1e-13 || std::fabs(sweep) <= 1e-13) return;
  int pieces = int(std::max(1.0, std::min(64.0, std::ceil(std::fabs(sweep) / (M_PI / 32)))));
  std::vector<OdGePoint3d> points;
  for (int i = 0; i <= pieces; ++i) {
    double a = startAngle + sweep * i / pieces;
    points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a), center.z});
  }
  out.polylineProc(int32_t(points.size()), points.data());
}

void OdBmTextNote::subWorldDraw(OdGiGeometrySimplifier& out, bool) const {
  Traits(*this, out);
  DrawTextElement(*this, database(), position, out);
}

bool OdGsBaseMaterialView::shows(const OdBmElement& element) const {
  // Without a view nothing is shown. The kinds that fall to the default below, such as sections
  // and sheets, show no model elements either.
  if (!fView) return false;
  switch (fView->kind) {
    case k3DView:
      // The model view offers every element, the notes, tags and lines
      // placed in other views too (their readers put them on those views'
      // layers); a dimension measures in its own view only.
      return !element.isKindOf(OdBmDimension::desc());
    case kPlanView:
    case kCeilingView:
      // A tag belongs to the view it was placed in.
      if (element.isKindOf(OdBmIndependentTag::desc())) {
        const OdBmObjectId owner = element.getOwnerDBViewId();
        // A tag with no owner appears in plan and ceiling views alike. One with an owner shows in
        // that view alone, whatever level it is on.
        return owner.isNull() || owner == fView->objectId();
      }
      // A view without a level takes in elements of all levels. One with a level wants an exact
      // match, so an element on no level stays out of it.
      return fView->level.isNull() || element.getLevelId() == fView->level;
    default:
      return false;
  }
}

namespace {

// The geometry between the vectoriser and the output: every point and
// vector carried by one transform (a rigid one: lengths stay).
class TransformingGeometry : public OdGiGeometrySimplifier {
 public:
  // Holds a reference to the destination, which must outlive this object; `vectorize` creates it
  // on the stack for one element. The transform is copied.
  TransformingGeometry(OdGiGeometrySimplifier& dest, const OdGeMatrix3d& m) : fDest(dest), fM(m) {}
  void onTraitsModified(const OdGiSubEntityTraits& traits) override { fDest.onTraitsModified(traits); }
  // The tolerance can be passed on as it is because lengths are the same on both sides of the
  // transform. The same holds for the radii, text heights and shape sizes sent on below: under a
  // scaling transform they would be wrong.
  double deviation() const override { return fDest.deviation(); }
  void polylineProc(int32_t count, const OdGePoint3d* points) override {
    Fill();
    const std::vector<OdGePoint3d> p = Points(count, points);
    fDest.polylineProc(int32_t(p.size()), p.data());
  }
  void polygonProc(int32_t count, const OdGePoint3d* points) override {
    Fill();
    const std::vector<OdGePoint3d> p = Points(count, points);
    fDest.polygonProc(int32_t(p.size()), p.data());
  }
  void circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override {
    Fill();
    fDest.circleProc(P(center), radius, V(normal));
  }
  void circleProc(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) override {
    Fill();
    fDest.circleProc(P(a), P(b), P(c));
  }
  void circularArcProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweep, ArcType type) override {
    Fill();
    fDest.circularArcProc(P(center), radius, V(normal), V(startVector), sweep, type);
  }
  void circularArcProc(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, ArcType type) override {
    Fill();
    fDest.circularArcProc(P(a), P(b), P(c), type);
  }
  void ellipArcProc(const OdGePoint3d& center, const OdGeVector3d& major, const OdGeVector3d& minor, double start,
                    double end, ArcType type) override {
    Fill();
    fDest.ellipArcProc(P(center), V(major), V(minor), start, end, type);
  }
  void nurbsProc(const OdBmGCurve& nurbs) override {
    Fill();
    fDest.nurbsProc(C(nurbs));
  }
  void xlineProc(const OdGePoint3d& a, const OdGePoint3d& b) override {
    Fill();
    fDest.xlineProc(P(a), P(b));
  }
  void rayProc(const OdGePoint3d& base, const OdGePoint3d& through) override {
    Fill();
    fDest.rayProc(P(base), P(through));
  }
  void polypointProc(int32_t count, const OdGePoint3d* points) override {
    Fill();
    const std::vector<OdGePoint3d> p = Points(count, points);
    fDest.polypointProc(int32_t(p.size()), p.data());
  }
  void edgeProc(const std::vector<OdBmGCurve>& edges) override {
    Fill();
    std::vector<OdBmGCurve> e;
    // The curves are moved one by one into a new list, since the caller's are const and may be
    // drawn again.
    for (const OdBmGCurve& c : edges) e.push_back(C(c));
    fDest.edgeProc(e);
  }
  void shapeProc(const OdGePoint3d& position, const OdGeVector3d& direction, double size, int32_t number) override {
    Fill();
    fDest.shapeProc(P(position), V(direction), size, number);
  }
  void ttfPolyDrawProc(const OdGePoint3d& position, const OdGeVector3d& direction, double height,
                       const OdString& text) override {
    Fill();
    fDest.ttfPolyDrawProc(P(position), V(direction), height, text);
  }
  void ownerDrawDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v) override {
    fDest.ownerDrawDc(P(origin), V(u), V(v));
  }
  void shellProc(int32_t vertexCount, const OdGePoint3d* vertices, int32_t faceListSize, const int32_t* faces,
                 const OdGePoint2d* uvs) override {
    // The points keep their order and number, so the face indices and the texture coordinates
    // still match and go on untouched.
    const std::vector<OdGePoint3d> p = Points(vertexCount, vertices);
    fDest.shellProc(int32_t(p.size()), p.data(), faceListSize, faces, uvs);
  }
  void meshProc(int32_t rows, int32_t columns, const OdGePoint3d* vertices) override {
    // Both sizes are tested before they are multiplied, as -2 rows by -3 columns would otherwise
    // count as 6 vertices.
    const std::vector<OdGePoint3d> p = Points(rows > 0 && columns > 0 ? rows * columns : 0, vertices);
    fDest.meshProc(rows, columns, p.data());
  }
  void textProc(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& upVector,
                const OdString& text, const OdGiTextStyle& style) override {
    fDest.textProc(P(position), V(direction), V(upVector), text, style);
  }

 private:
  // Copies this object's fill flag to the destination. DrawPrimitive sets the flag on the
  // simplifier it was given, which is this one, so without the copy a filled circle would arrive
  // as an outline. It is repeated before the calls whose result depends on filling.
  void Fill() { fDest.setFilled(isFilled()); }
  // A point takes the translation; the vector version below takes just the rotation. Mixing them
  // up would shift directions by the view's offset.
  OdGePoint3d P(const OdGePoint3d& p) const { return fM.transformed(p); }
  OdGeVector3d V(const OdGeVector3d& v) const { return fM.transformed(v); }
  // A null pointer or a count of zero or less gives an empty list.
  std::vector<OdGePoint3d> Points(int32_t count, const OdGePoint3d* points) const {
    std::vector<OdGePoint3d> out;
    for (int32_t i = 0; points && i < count; ++i) out.push_back(P(points[i]));
    return out;
  }
  // Copies the whole curve and then moves what has a place or a direction. Radii, angles, knots
  // and weights stay as they are: a spline's transform is the spline of its transformed control
  // points.
  OdBmGCurve C(const OdBmGCurve& c) const {
    OdBmGCurve t = c;
    t.start = P(c.start), t.end = P(c.end), t.center = P(c.center);
    t.xDirection = V(c.xDirection), t.yDirection = V(c.yDirection);
    for (OdGePoint3d& p : t.controlPoints) p = P(p);
    return t;
  }
  OdGiGeometrySimplifier& fDest;
  OdGeMatrix3d fM;
};

OdGeVector3d UnitOf(const OdGeVector3d& v) {
  const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 1e-13 ? OdGeVector3d{v.x / l, v.y / l, v.z / l} : OdGeVector3d{};
}
OdGeVector3d CrossOf(const OdGeVector3d& a, const OdGeVector3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The light palette: the 255 indexed colours (1-9 the named ones, 10-249
// 24 hues at five shades each in full and half saturation, 250-255 greys),
// index 0 and 7 black.
std::vector<ODCOLORREF> LightPalette() {
  auto rgb = [](double r, double g, double b) {
    // Values are held to 0..1 before scaling, so none can spill into the next colour's byte. Red
    // goes into the lowest byte, then green, then blue: (1, 0.5, 0) becomes 0x0080FF.
    auto c = [](double v) { return ODCOLORREF(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return c(r) | c(g) << 8 | c(b) << 16;
  };
  std::vector<ODCOLORREF> p(256, 0);
  const double named[10][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1},
                               {0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {0.5, 0.5, 0.5}, {0.75, 0.75, 0.75}};
  for (int i = 0; i < 10; ++i) p[size_t(i)] = rgb(named[i][0], named[i][1], named[i][2]);
  const double shades[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
  for (int i = 10; i < 250; ++i) {
    // The tens of the index pick the hue, the pairs within them the shade, and odd numbers the
    // half saturation. Index 43: 33 / 10 = 3 gives 45 degrees, (33 % 10) / 2 = 1 gives 0.8, and
    // odd gives 0.5, which comes to (0.8, 0.7, 0.4).
    const double hue = ((i - 10) / 10) * 15.0, value = shades[((i - 10) % 10) / 2];
    const double saturation = (i % 2 == 0) ? 1.0 : 0.5;
    // `h` counts sectors of 60 degrees and `f` is the way through the current one. Within a sector
    // one component stays at `value`, one at `lo`, and the third rises along `up` or falls along
    // `down`; the switch says which is which.
    const double h = hue / 60.0, f = h - std::floor(h);
    const double lo = value * (1 - saturation), down = value * (1 - saturation * f), up = value * (1 - saturation * (1 - f));
    double r = value, g = up, b = lo;
    switch (int(h) % 6) {
      case 0: r = value, g = up, b = lo; break;
      case 1: r = down, g = value, b = lo; break;
      case 2: r = lo, g = value, b = up; break;
      case 3: r = lo, g = down, b = value; break;
      case 4: r = up, g = lo, b = value; break;
      default: r = value, g = lo, b = down; break;
    }
    p[size_t(i)] = rgb(r, g, b);
  }
  for (int i = 250; i < 256; ++i) {
    // Six even steps: 0.2, 0.36, 0.52, 0.68, 0.84 and 1. The clamp in `rgb` takes care of rounding
    // above 1 at the end.
    const double grey = 0.2 + 0.16 * (i - 250);
    p[size_t(i)] = rgb(grey, grey, grey);
  }
  return p;
}

}  // namespace

// The product applies the right-hand matrix first: (a * b) moves a point by b and then by a.
// `vectorize` relies on this order when it puts the world-to-eye transform on the right.
OdGeMatrix3d OdGeMatrix3d::operator*(const OdGeMatrix3d& o) const {
  OdGeMatrix3d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += entry[i][k] * o.entry[k][j];
      r.entry[i][j] = sum;
    }
  return r;
}

// The axes become the columns and the origin the last one, so (1,0,0) is carried to origin + x.
// The axes are used as given: ones longer than a unit would scale. The last row is written as
// well, so whatever the matrix held before is gone.
OdGeMatrix3d& OdGeMatrix3d::setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                                          const OdGeVector3d& z) {
  const double columns[4][3] = {{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}, {origin.x, origin.y, origin.z}};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) entry[i][j] = columns[j][i];
  entry[3][0] = entry[3][1] = entry[3][2] = 0;
  entry[3][3] = 1;
  return *this;
}

// The tolerance of 1e-12 is absolute and also covers the translation column, so rounding in a
// product of transforms still counts as the identity.
bool OdGeMatrix3d::isIdentity() const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(entry[i][j] - (i == j ? 1.0 : 0.0)) > 1e-12) return false;
  return true;
}

// Takes the last row to be 0, 0, 0, 1 and does not divide by a fourth coordinate, so a perspective
// matrix cannot be applied this way.
OdGePoint3d OdGeMatrix3d::transformed(const OdGePoint3d& p) const {
  return {entry[0][0] * p.x + entry[0][1] * p.y + entry[0][2] * p.z + entry[0][3],
          entry[1][0] * p.x + entry[1][1] * p.y + entry[1][2] * p.z + entry[1][3],
          entry[2][0] * p.x + entry[2][1] * p.y + entry[2][2] * p.z + entry[2][3]};
}

OdGeVector3d OdGeMatrix3d::transformed(const OdGeVector3d& v) const {
  return {entry[0][0] * v.x + entry[0][1] * v.y + entry[0][2] * v.z,
          entry[1][0] * v.x + entry[1][1] * v.y + entry[1][2] * v.z,
          entry[2][0] * v.x + entry[2][1] * v.y + entry[2][2] * v.z};
}

void OdGeExtents3d::addPoint(const OdGePoint3d& p) {
  minPoint = {std::min(minPoint.x, p.x), std::min(minPoint.y, p.y), std::min(minPoint.z, p.z)};
  maxPoint = {std::max(maxPoint.x, p.x), std::max(maxPoint.y, p.y), std::max(maxPoint.z, p.z)};
}

const ODCOLORREF* odcmAcadLightPalette() {
  // Built on the first call and kept for the rest of the program. As the vector is not changed
  // afterwards, the returned pointer to its 256 entries stays valid.
  static const std::vector<ODCOLORREF> palette = LightPalette();
  return palette.data();
}

bool OdGiMaterialTextureData::setTextureData(const OdString& file) {
  std::error_code error;
  // The error code overload turns a failed file lookup into a plain false instead of an exception.
  // On false the file set before stays in place.
  if (file.isEmpty() || !std::filesystem::is_regular_file(std::filesystem::path(file.toUtf8()), error)) return false;
  fFile = file;
  return true;
}

// Stands in for the owner's drawing with the outline of the parallelogram spanned by `u` and `v`;
// the first corner is repeated so that the polyline closes.
void OdGiGeometrySimplifier::ownerDrawDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v) {
  const std::vector<OdGePoint3d> box = {origin, origin + u, (origin + u) + v, origin + v, origin};
  polylineOut(int32_t(box.size()), box.data());
}

OdGsBaseMaterialView::OdGsBaseMaterialView() = default;
OdGsBaseMaterialView::~OdGsBaseMaterialView() = default;

OdGeMatrix3d OdGsBaseMaterialView::worldToEyeTransform() const {
  // Rows: the eye's axes in world coordinates; then the target to the
  // origin.
  const OdGeVector3d z = UnitOf(fPosition - fTarget);
  const OdGeVector3d x = UnitOf(CrossOf(fUp, z)), y = CrossOf(z, x);
  OdGeMatrix3d m;
  const OdGeVector3d axes[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    m.entry[i][0] = axes[i].x, m.entry[i][1] = axes[i].y, m.entry[i][2] = axes[i].z;
    // Minus the target's coordinate along the axis, which carries the target to (0,0,0). The
    // camera's distance does not enter: the position serves for the direction alone.
    m.entry[i][3] = -(axes[i].x * fTarget.x + axes[i].y * fTarget.y + axes[i].z * fTarget.z);
  }
  return m;
}

// Inverts by transposing the rotation and turning the negated translation back. This shortcut
// holds because the three axes are unit vectors at right angles, which setView's checks on
// direction and up make possible.
OdGeMatrix3d OdGsBaseMaterialView::eyeToWorldTransform() const {
  const OdGeMatrix3d w = worldToEyeTransform();
  OdGeMatrix3d m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.entry[i][j] = w.entry[j][i];
  for (int i = 0; i < 3; ++i) m.entry[i][3] = -(m.entry[i][0] * w.entry[0][3] + m.entry[i][1] * w.entry[1][3] +
                                                m.entry[i][2] * w.entry[2][3]);
  return m;
}

// Must come before the first draw of a run: the extents are only ever added to while drawing, so
// they have to start empty here. The eye-to-output transform goes back to the identity too, so a
// different one has to be set after this call.
void OdGsBaseMaterialView::beginViewVectorization() {
  fExtents = OdGeExtents3d();
  resetCurrentMaterial();
  fEyeToOutput = OdGeMatrix3d::kIdentity();
}

// Measures the geometry stored in the element and does not run its drawing. A geometry object is
// unwrapped to the element it belongs to; an object that is neither gives false. `extents` is
// overwritten in both cases, with an empty box on failure.
bool OdGsBaseMaterialView::computeDrawableExtents(const OdBmObject& object, OdGeExtents3d& extents) {
  OdGeExtents3d box;
  const OdBmElement* element = object.isKindOf(OdBmGeometry::desc()) ? &static_cast<const OdBmGeometry&>(object).element()
                               : object.isKindOf(OdBmElement::desc()) ? static_cast<const OdBmElement*>(&object)
                                                                      : nullptr;
  if (!element) {
    extents = box;
    return false;
  }
  const OdBmElement& drawable = *element;
  for (const OdBmShell& s : drawable.shells())
    for (const OdGePoint3d& p : s.points) box.addPoint(p);
  for (const auto& c : drawable.curves())
    for (const OdGePoint3d& p : c) box.addPoint(p);
  for (const OdGiPrimitive& p : drawable.fPrimitives) {
    for (const OdGePoint3d& q : p.points) box.addPoint(q);
    // The centre counts once a radius is set; a primitive that has none does not use its centre,
    // which would pull the box towards a meaningless point.
    if (p.radius > 0) box.addPoint(p.center);
  }
  extents = box;
  return box.isValidExtents();
}

void OdGsBaseMaterialView::computeDelayedExtents(const OdBmObject& drawable) {
  OdGeExtents3d box;
  // A box without points is left out, as its inside-out limits do not describe a place.
  if (computeDrawableExtents(drawable, box)) fExtents.addExt(box);
}

// Called by activateMaterial once for a material, when its cache item is made; here it adds
// nothing.
void OdGsBaseMaterialView::fillMaterialCache(OdGiMaterialItem&, OdBmObjectId, const OdGiMaterialTraitsData&) {}

void OdGsBaseMaterialView::renderMaterialCache(OdRxObject*, OdBmObjectId materialId) { fRenderedMaterial = materialId; }

// Finds items that activateMaterial has already made and does not create one: a material not yet
// activated gives null.
const OdGiMaterialItem* OdGsBaseMaterialView::materialItem(OdBmObjectId materialId) const {
  auto found = fMaterialItems.find(materialId.getHandle());
  return found == fMaterialItems.end() ? nullptr : found->second.get();
}

void OdGsBaseMaterialView::activateMaterial(OdBmObjectId materialId) {
  // Neighbouring elements often share a material, and for them this ends the work at once. The id
  // is stored before the lookup, so an id that does not resolve is not looked up again straight
  // away either.
  if (materialId == fCurrentMaterial) return;
  fCurrentMaterial = materialId;
  const OdBmMaterial* material = materialId.isNull() || !fDb ? nullptr : OdBmKitAccess::get<OdBmMaterial>(*fDb, materialId);
  // No material, no database or an unknown id leaves the default traits in force, so that the
  // previous element's material does not carry over.
  if (!material) {
    fEffectiveMaterial = OdGiMaterialTraitsData();
    return;
  }
  // The index operator adds an empty slot for a new handle, and the test below fills it once.
  // Later activations reuse the item, so fillMaterialCache is not run again for it.
  std::unique_ptr<OdGiMaterialItem>& item = fMaterialItems[materialId.getHandle()];
  if (!item) {
    item = std::make_unique<OdGiMaterialItem>();
    item->traits.diffuseColor = material->color;
    if (!material->textureFile.isEmpty())
      item->traits.diffuseMapFile = fDb->folder().isEmpty() ? material->textureFile
                                                             : fDb->folder() + "/" + material->textureFile;
    // Opacity is the complement: a transparency of 0.25 gives 0.75. The traits are complete before
    // fillMaterialCache is called, which receives them along with the item.
    item->traits.opacity = 1 - material->transparency;
    fillMaterialCache(*item, materialId, item->traits);
  }
  fEffectiveMaterial = item->traits;
  renderMaterialCache(item->cachedData(), materialId);
}

void OdGsBaseMaterialView::vectorize(const OdBmElement& element, bool in3D) {
  OdGiGeometrySimplifier* dest = fOutput.destGeometry();
  if (!dest) return;
  // Activated before drawing, so the effective material is already in place when the first
  // geometry arrives. With no destination the method has returned by now and the current material
  // is unchanged.
  activateMaterial(element.getMaterialId());
  const OdGeMatrix3d m = fEyeToOutput * worldToEyeTransform();
  // In an untransformed view the element draws straight into the destination, which saves copying
  // its points.
  if (m.isIdentity()) return element.subWorldDraw(*dest, in3D);
  TransformingGeometry moved(*dest, m);
  element.subWorldDraw(moved, in3D);
}

// As for an element, but without activating a material: a symbol drawn on its own sends no traits,
// so the current material stays in force.
void OdGsBaseMaterialView::vectorize(const OdBmFamilySymbol& symbol, bool in3D) {
  OdGiGeometrySimplifier* dest = fOutput.destGeometry();
  if (!dest) return;
  const OdGeMatrix3d m = fEyeToOutput * worldToEyeTransform();
  if (m.isIdentity()) return symbol.subWorldDraw(*dest, in3D);
  TransformingGeometry moved(*dest, m);
  symbol.subWorldDraw(moved, in3D);
}

void OdGsBaseMaterialView::onTraitsModified(const OdGiSubEntityTraits& traits) {
  fEffectiveTraits = traits;
  fTraitsMapper = traits.mapper;
  activateMaterial(traits.material);
}

void OdGsBaseMaterialView::draw(const OdBmElement& element) {
  computeDelayedExtents(element);
  // An element with geometry of its own goes out as a geometry object, through the overload for
  // objects. Family instances are kept off this path, since their shape lives in the symbol and
  // must be placed by subWorldDraw.
  if (!element.isKindOf(OdBmFamilyInstance::desc()) && element.getGeometry()) {
    const OdStaticRxObject<OdBmGeometry> geometry(element);
    // The cast picks the overload for objects. That one adds the extents a second time, which
    // leaves the box as it was. The wrapper lives on the stack and must not be kept beyond the
    // call.
    return draw(static_cast<const OdBmObject&>(geometry));
  }
  vectorize(element, is3D());
}

void OdGsBaseMaterialView::draw(const OdBmObject& object) {
  // Objects that are not geometry are ignored, and that includes the view object which `update`
  // and setupLayoutViews offer.
  if (!object.isKindOf(OdBmGeometry::desc())) return;
  computeDelayedExtents(object);
  vectorize(static_cast<const OdBmGeometry&>(object).element(), is3D());
}

void OdGsBaseMaterialView::update() {
  if (!fDb || !fView) return;
  beginViewVectorization();
  draw(static_cast<const OdBmObject&>(*fView));
  for (OdBmElement* element : fDb->getElements()) {
    // Asked before each element, so a long run can be stopped midway; what has been drawn up to
    // then stays in the output.
    if (regenAbort()) return;
    if (shows(*element)) draw(*element);
  }
}

OdGsBaseVectorizeDevice::~OdGsBaseVectorizeDevice() {
  // Gives back the device's reference to each view. A view that something else still holds lives
  // on.
  for (OdGsBaseMaterialView* v : fViews) v->release();
}

OdDbBaseDatabasePE* OdDbBaseDatabasePE::cast(const OdBmDatabase* db) {
  if (!db) throw OdError(eNoDatabase);
  return static_cast<OdDbBaseDatabasePE*>(db->x(desc()));
}

OdDbBaseLayoutIterator OdDbBaseDatabasePE::layouts(const OdBmDatabase* db) const {
  if (!db) throw OdError(eNoDatabase);
  return OdDbBaseLayoutIterator(db->getViews());
}

void OdDbBaseDatabasePE::setCurrentLayout(OdBmDatabase* db, const OdString& name) const {
  if (!db) throw OdError(eNoDatabase);
  // The active drawing stays current when it has the name, so that a view
  // named like an earlier one can be made current through its drawing.
  if (const auto* active = OdBmKitAccess::get<OdBmDBView>(*db, db->getActiveViewId()); active && active->getUniqueName() == name) return;
  // The name compared is the one with the kind in front, as getUniqueName builds it. When two
  // views share it, the first in the list wins; with no match the call throws and the active view
  // stays as it was.
  for (OdBmDBView* v : db->getViews())
    if (v->getUniqueName() == name) return db->setActiveViewId(v->objectId());
  throw OdError(eKeyNotFound, name);
}

OdGsBaseVectorizeDevice* OdDbBaseDatabasePE::setupLayoutViews(OdBmDBView* drawing, OdGiContextForBmDatabase* context,
                                                             OdGsBaseVectorizeDevice* device) const {
  if (!device || !context || !context->getDatabase()) throw OdError(eInvalidInput, "a layout needs a device and a database");
  OdGsBaseMaterialView* view = device->createView(context->getDatabase(), drawing);
  // A device that makes no view is not an error: it is returned as it came.
  if (!view) return device;
  view->init(device, context->getDatabase(), drawing);
  device->addView(view);
  // Gives up the reference from creation now that the device holds the view. The view is still
  // used below, so this depends on addView having taken a reference, the one that the device's
  // destructor gives back.
  view->release();
  // The layout's view object is offered while the views are set up.
  if (drawing) view->draw(static_cast<const OdBmObject&>(*drawing));
  return device;
}

void OdGsBaseMaterialView::setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
                                   double fieldWidth, double fieldHeight, Projection projection) {
  const OdGeVector3d direction = target - position;
  auto length = [](const OdGeVector3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
  // The cross product of up and direction, which vanishes when they are parallel and the camera
  // would have no sideways axis.
  const OdGeVector3d across{upVector.y * direction.z - upVector.z * direction.y,
                           upVector.z * direction.x - upVector.x * direction.z,
                           upVector.x * direction.y - upVector.y * direction.x};
  // The product of the lengths on the right makes the last test one of the angle alone, whatever
  // the units. The negated comparisons also catch NaN, which `<=` would let through. Since the
  // members are set after the checks, a refused call leaves the camera as it was.
  if (!(length(direction) > 1e-13) || !(length(upVector) > 1e-13) ||
      !(length(across) > 1e-13 * length(direction) * length(upVector)) || !(fieldWidth > 0) || !(fieldHeight > 0) ||
      !std::isfinite(fieldWidth) || !std::isfinite(fieldHeight))
    throw OdError(eInvalidInput, "a camera needs a direction, an up vector and a field");
  fPosition = position;
  fTarget = target;
  fUp = upVector;
  fFieldWidth = fieldWidth;
  fFieldHeight = fieldHeight;
  fProjection = projection;
}

OdGsBaseMaterialView* OdGsBaseVectorizeDevice::viewAt(int index) const {
  if (index < 0 || index >= int(fViews.size())) throw OdError_InvalidIndex();
  return fViews[size_t(index)];
}

void OdGsBaseVectorizeDevice::onSize(const OdGsDCRect& rect) { fSize = rect; }

// ---- the simplifier's own curve operations ----

namespace {

OdGeVector3d Cross(const OdGeVector3d& a, const OdGeVector3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const OdGeVector3d& a, const OdGeVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const OdGeVector3d& v) { return std::sqrt(Dot(v, v)); }
OdGeVector3d Scaled(const OdGeVector3d& v, double f) { return {v.x * f, v.y * f, v.z * f}; }
OdGeVector3d Unit(const OdGeVector3d& v) {
  const double l = Length(v);
  return l > 1e-13 ? Scaled(v, 1 / l) : OdGeVector3d{0, 0, 0};
}
// Adds up to two vectors to a point. Further down it also adds vectors to each other, by starting
// from the origin and subtracting the origin again.
OdGePoint3d Moved(const OdGePoint3d& p, const OdGeVector3d& a, const OdGeVector3d& b = {}) {
  return {p.x + a.x + b.x, p.y + a.y + b.y, p.z + a.z + b.z};
}

// Pieces of a circle's arc of that sweep so that no chord leaves the arc
// by more than the deviation; at most 1024 for a whole turn.
int ArcPieces(double radius, double sweep, double deviation) {
  double step = 2 * M_PI / 1024;
  // A chord over the angle s leaves the arc by radius * (1 - cos(s / 2)), solved here for s.
  // Radius 10 and deviation 0.1 give s = 0.283, so a full turn takes 23 pieces. A deviation of
  // zero or less, or one not below the radius, falls back to the finest step.
  if (deviation > 0 && deviation < radius) step = std::max(step, 2 * std::acos(1 - deviation / radius));
  // The small subtraction keeps a quotient such as 1024.0000000001 from being rounded up to one
  // piece more.
  return std::max(1, int(std::ceil(std::fabs(sweep) / step - 1e-9)));
}

// A circle through three points: its centre, radius and normal; false when
// they are on one line.
bool CircleThrough(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, OdGePoint3d& center,
                   double& radius, OdGeVector3d& normal) {
  const OdGeVector3d ab = b - a, ac = c - a, n = Cross(ab, ac);
  const double nn = Dot(n, n);
  // `nn` is the squared length of the cross product, near zero when the points are on a line or
  // coincide. The outputs are left untouched then, and the division below is avoided.
  if (nn <= 1e-26) return false;
  // For (0,0), (2,0), (0,2): n is (0,0,4) and nn is 16; the two terms are (0,32,0) and (32,0,0),
  // and their sum over 32 is (1,1,0), the centre as seen from the first point. The radius is its
  // length, 1.414.
  const OdGeVector3d toCenter =
      Scaled(Moved(OdGePoint3d(), Scaled(Cross(n, ab), Dot(ac, ac)), Scaled(Cross(ac, n), Dot(ab, ab))) - OdGePoint3d(),
             1 / (2 * nn));
  center = Moved(a, toCenter);
  radius = Length(toCenter);
  normal = Unit(n);
  return true;
}

// The basis of a plane: x along the hint (or any direction in the plane),
// y = normal × x.
void PlaneBasis(const OdGeVector3d& normal, const OdGeVector3d& hint, OdGeVector3d& x, OdGeVector3d& y) {
  const OdGeVector3d n = Unit(normal);
  // Takes away the hint's part along the normal, so x lies in the plane even when the hint does
  // not.
  x = Unit(Moved(OdGePoint3d(), hint, Scaled(n, -Dot(hint, n))) - OdGePoint3d());
  // Unit gives a length of either 1 or 0, so this asks whether the hint was zero or parallel to
  // the normal. The replacement is world x, or world y when the normal itself is close to x, so it
  // cannot be parallel as well.
  if (Length(x) < 0.5) {
    const OdGeVector3d other = std::fabs(n.x) < 0.9 ? OdGeVector3d{1, 0, 0} : OdGeVector3d{0, 1, 0};
    x = Unit(Moved(OdGePoint3d(), other, Scaled(n, -Dot(other, n))) - OdGePoint3d());
  }
  y = Cross(n, x);
}

// The point of a NURBS curve at a parameter (de Boor, with weights).
OdGePoint3d NurbsPoint(const OdBmGCurve& c, double t) {
  const int p = c.degree;
  const size_t n = c.controlPoints.size();
  // Finds the knot span that holds `t`. The search stops at the last span, so the end of the range
  // is still computed from real control points. The callers have checked that there are n + degree
  // + 1 knots.
  size_t k = size_t(p);
  while (k + 1 < n && t >= c.knots[k + 1]) ++k;
  std::vector<double> wx(size_t(p) + 1), wy(size_t(p) + 1), wz(size_t(p) + 1), w(size_t(p) + 1);
  for (int j = 0; j <= p; ++j) {
    const size_t i = k - size_t(p) + size_t(j);
    // Weights are used when there is one for each control point; otherwise the curve counts as
    // unweighted. Coordinates are multiplied by the weight, blended along with it, and divided by
    // the blended weight at the end.
    const double weight = c.weights.size() == n ? c.weights[i] : 1.0;
    w[size_t(j)] = weight;
    wx[size_t(j)] = c.controlPoints[i].x * weight;
    wy[size_t(j)] = c.controlPoints[i].y * weight;
    wz[size_t(j)] = c.controlPoints[i].z * weight;
  }
  // Each round blends neighbours into the next level in place. `j` runs downwards because an entry
  // needs its lower neighbour from the previous round, which an upward loop would already have
  // overwritten.
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const size_t i = k - size_t(p) + size_t(j);
      const double span = c.knots[i + size_t(p) + 1 - size_t(r)] - c.knots[i];
      // Repeated knots make a span of zero length; the factor is then 0 and there is no division
      // by zero.
      const double a = span > 0 ? (t - c.knots[i]) / span : 0;
      for (std::vector<double>* v : {&wx, &wy, &wz, &w})
        (*v)[size_t(j)] = (1 - a) * (*v)[size_t(j) - 1] + a * (*v)[size_t(j)];
    }
  const double weight = w[size_t(p)] != 0 ? w[size_t(p)] : 1;
  return {wx[size_t(p)] / weight, wy[size_t(p)] / weight, wz[size_t(p)] / weight};
}

}  // namespace

void OdGiGeometrySimplifier::Out(const std::vector<OdGePoint3d>& points, bool closed) {
  if (points.empty()) return;
  // Filling needs an area, so it takes a closed outline, the fill flag and three points at least;
  // otherwise the points go out as a polyline.
  if (closed && fFilled && points.size() >= 3)
    polygonOut(int32_t(points.size()), points.data());
  else
    polylineOut(int32_t(points.size()), points.data());
}

namespace {
// Resets the simplifier's vertex list when a shell or mesh is done.
template <class F>
void WithVertices(const OdGePoint3d*& list, int32_t& count, const OdGePoint2d*& uvs, const OdGePoint3d* vertices,
                  int32_t vertexCount, const OdGePoint2d* coords, F&& body) {
  // While the body runs, currentMapper can reach the shell's vertices and coordinates through
  // these members. They point into the caller's memory, so they are also cleared when the body
  // throws; otherwise they would dangle.
  list = vertices, count = vertexCount, uvs = coords;
  try {
    body();
  } catch (...) {
    list = nullptr, count = 0, uvs = nullptr;
    throw;
  }
  list = nullptr, count = 0, uvs = nullptr;
}
}  // namespace

void OdGiGeometrySimplifier::shellProc(int32_t vertexCount, const OdGePoint3d* vertices, int32_t faceListSize,
                                       const int32_t* faces, const OdGePoint2d* uvs) {
  if (!vertices || !faces || vertexCount <= 0) return;
  WithVertices(fVertices, fVertexCount, fUvs, vertices, vertexCount, uvs, [&] {
    std::vector<int32_t> face;
    for (int32_t i = 0; i < faceListSize;) {
      const int32_t n = faces[i++];
      const int32_t size = n < 0 ? -n : n;
      // Compares with what is left of the list, so a count that is too large ends the shell before
      // a read past the end.
      if (size > faceListSize - i) break;
      // Faces with a negative count or fewer than three corners give no output, but their indices
      // are still stepped over, so the next face is read from the right place.
      if (n >= 3) {
        face.assign(1, n);
        bool inside = true;
        // A single index outside the vertex list drops its whole face; the faces after it are
        // still drawn.
        for (int32_t k = 0; k < n; ++k) inside = inside && faces[i + k] >= 0 && faces[i + k] < vertexCount;
        if (inside) {
          face.insert(face.end(), faces + i, faces + i + n);
          // Newell's normal of the loop.
          OdGeVector3d normal;
          // Adds up over the edges, so a collinear first corner or a slightly bent face does no
          // harm. The unit square seen counter-clockwise from above gives (0,0,2), which points
          // up; its length is twice the area.
          for (int32_t k = 0; k < n; ++k) {
            const OdGePoint3d& a = vertices[faces[i + k]];
            const OdGePoint3d& b = vertices[faces[i + (k + 1) % n]];
            normal.x += (a.y - b.y) * (a.z + b.z);
            normal.y += (a.z - b.z) * (a.x + b.x);
            normal.z += (a.x - b.x) * (a.y + b.y);
          }
          const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
          if (length > 1e-300) normal = {normal.x / length, normal.y / length, normal.z / length};
          // A face without area has no direction, so a null pointer is passed and shellFaceOut
          // hands it on. The list starts with the count, followed by the indices.
          shellFaceOut(int32_t(face.size()), face.data(), length > 1e-300 ? &normal : nullptr);
        }
      }
      i += size;
    }
  });
}

void OdGiGeometrySimplifier::meshProc(int32_t rows, int32_t columns, const OdGePoint3d* vertices) {
  if (rows < 2 || columns < 2 || !vertices) return;
  std::vector<int32_t> faces;
  for (int32_t r = 0; r + 1 < rows; ++r)
    for (int32_t c = 0; c + 1 < columns; ++c) {
      // The four corners of one grid cell. With 4 columns the first cell has a = 0, b = 1, d = 4,
      // e = 5 and becomes the triangles 0 1 5 and 0 5 4. A mesh of 3 rows gives 6 cells and 12
      // triangles.
      const int32_t a = r * columns + c, b = a + 1, d = (r + 1) * columns + c, e = d + 1;
      faces.insert(faces.end(), {3, a, b, e, 3, a, e, d});
    }
  // The qualified name calls this class's version even if a derived class overrides shellProc, so
  // a mesh does not turn up there as a shell.
  OdGiGeometrySimplifier::shellProc(rows * columns, vertices, int32_t(faces.size()), faces.data(), nullptr);
}

void OdGiGeometrySimplifier::shellFaceOut(int32_t faceListSize, const int32_t* faces, const OdGeVector3d* normal) {
  if (faceListSize < 4 || !faces) return;
  // The count at the front is held to what the list really contains.
  const int32_t n = std::min(faces[0], faceListSize - 1);
  // A fan from the first corner: a face of n corners gives n - 2 triangles. For the list 4, a, b,
  // c, d these are a b c and a c d, with the face's winding kept.
  for (int32_t k = 1; k + 1 < n; ++k) {
    const int32_t triangle[3] = {faces[1], faces[1 + k], faces[2 + k]};
    triangleOut(triangle, normal);
  }
}

// A projection set in the traits goes before the shell's own coordinates; with neither, the result
// is null. The returned item is a member that the next call overwrites, and its vertex pointers
// hold while the shell is being processed.
const OdGiMapperItem* OdGiGeometrySimplifier::currentMapper() const {
  OdGiMapperItemEntry& entry = fMapperItem.fDiffuse;
  entry = OdGiMapperItemEntry{};
  fMapperItem.fHasDiffuse = false;
  if (fTraitsMapper.projection != OdGiMapper::kNone) {
    entry.fMapper = fTraitsMapper;
  } else if (fUvs && fVertices) {
    entry.fVertices = fVertices, entry.fVertexCount = fVertexCount, entry.fUvCoords = fUvs;
  } else {
    return nullptr;
  }
  fMapperItem.fHasDiffuse = true;
  return &fMapperItem;
}

void OdGiMapperItemEntry::mapCoords(const OdGePoint3d points[3], const OdGeVector3d* normal, OdGePoint2d uvs[3]) const {
  if (!points || !uvs) return;
  if (fMapper.projection == OdGiMapper::kNone) {
    // The coordinates of the shell's vertex at each point.
    for (int k = 0; k < 3; ++k) {
      uvs[k] = OdGePoint2d{};
      // Finds the vertex by exact comparison, so the points must be unchanged copies of the
      // shell's vertices. The first vertex at the position supplies the coordinates; a point that
      // is not found gets (0,0).
      for (int32_t i = 0; fUvCoords && i < fVertexCount; ++i)
        if (fVertices[i].x == points[k].x && fVertices[i].y == points[k].y && fVertices[i].z == points[k].z) {
          uvs[k] = fUvCoords[i];
          break;
        }
    }
    return;
  }
  // A scale that is zero, negative or not finite counts as 1, since it divides the coordinates
  // below. With scale 2, the point (3,4,5) on an x = const plane maps to (2, 2.5).
  const double scale = fMapper.scale > 1e-13 && std::isfinite(fMapper.scale) ? fMapper.scale : 1;
  // 0: onto the plan (x, y); 1: the x = const plane (y, z); 2: y = const (x, z).
  int plane = 0;
  if (fMapper.projection == OdGiMapper::kBox) {
    OdGeVector3d n;
    if (normal) {
      n = *normal;
    } else {
      const OdGeVector3d a{points[1].x - points[0].x, points[1].y - points[0].y, points[1].z - points[0].z};
      const OdGeVector3d b{points[2].x - points[0].x, points[2].y - points[0].y, points[2].z - points[0].z};
      n = OdGeVector3d{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // The largest component of the normal picks the plane the face is closest to. Its length does
    // not matter, so the cross product above is not normalised. Ties are settled firmly: (1,1,0)
    // goes to the y plane, and a tie with z goes to the plan.
    const double x = std::fabs(n.x), y = std::fabs(n.y), z = std::fabs(n.z);
    if (x > y && x > z)
      plane = 1;
    else if (y > z && y >= x)
      plane = 2;
  }
  for (int k = 0; k < 3; ++k) {
    const OdGePoint3d& p = points[k];
    uvs[k] = plane == 1   ? OdGePoint2d{p.y / scale, p.z / scale}
             : plane == 2 ? OdGePoint2d{p.x / scale, p.z / scale}
                          : OdGePoint2d{p.x / scale, p.y / scale};
  }
}

void OdGiGeometrySimplifier::circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) {
  if (!(radius > 1e-13) || !std::isfinite(radius)) return;
  OdGeVector3d x, y;
  PlaneBasis(normal, {1, 0, 0}, x, y);
  // At least three pieces, so that a coarse deviation still leaves a polygon with an area.
  const int pieces = std::max(3, ArcPieces(radius, 2 * M_PI, deviation()));
  std::vector<OdGePoint3d> points;
  for (int i = 0; i < pieces; ++i) {
    const double a = 2 * M_PI * i / pieces;
    points.push_back(Moved(center, Scaled(x, radius * std::cos(a)), Scaled(y, radius * std::sin(a))));
  }
  Out(points, true);
}

void OdGiGeometrySimplifier::circleProc(const OdGePoint3d& first, const OdGePoint3d& second,
                                        const OdGePoint3d& third) {
  OdGePoint3d center;
  double radius = 0;
  OdGeVector3d normal;
  // Three points on a line have no circle, and this is reported as an error, whereas the version
  // with a centre silently skips a radius of nothing.
  if (!CircleThrough(first, second, third, center, radius, normal)) throw OdError(eInvalidInput, "three points on a line");
  circleProc(center, radius, normal);
}

void OdGiGeometrySimplifier::circularArcProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                             const OdGeVector3d& startVector, double sweepAngle, ArcType arcType) {
  if (!(radius > 1e-13) || !std::isfinite(radius) || !std::isfinite(sweepAngle) || std::fabs(sweepAngle) <= 1e-13)
    return;
  // More than one turn would run over the same points again, so the sweep is held to a full turn
  // either way; its sign still gives the direction.
  sweepAngle = std::max(-2 * M_PI, std::min(2 * M_PI, sweepAngle));
  OdGeVector3d x, y;
  // The start vector becomes the x axis, so angle 0 is the start of the arc. Its length has no
  // effect; the radius comes from the argument.
  PlaneBasis(normal, startVector, x, y);
  const int pieces = ArcPieces(radius, sweepAngle, deviation());
  std::vector<OdGePoint3d> points;
  for (int i = 0; i <= pieces; ++i) {
    const double a = sweepAngle * i / pieces;
    points.push_back(Moved(center, Scaled(x, radius * std::cos(a)), Scaled(y, radius * std::sin(a))));
  }
  // A sector is closed through the centre, a chord straight from end to start; a simple arc stays
  // open.
  if (arcType == kOdGiArcSector) points.push_back(center);
  Out(points, arcType != kOdGiArcSimple);
}

void OdGiGeometrySimplifier::circularArcProc(const OdGePoint3d& first, const OdGePoint3d& second,
                                             const OdGePoint3d& third, ArcType arcType) {
  OdGePoint3d center;
  double radius = 0;
  OdGeVector3d normal;
  if (!CircleThrough(first, second, third, center, radius, normal)) throw OdError(eInvalidInput, "three points on a line");
  // The normal makes first -> second -> third counter-clockwise: the sweep
  // is the angle from the first to the third about it.
  OdGeVector3d x, y;
  const OdGeVector3d start = first - center;
  PlaneBasis(normal, start, x, y);
  const OdGeVector3d end = third - center;
  double sweep = std::atan2(Dot(end, y), Dot(end, x));
  // atan2 gives angles from -pi to pi. A third point a quarter turn clockwise from the first comes
  // out as -pi/2 and is turned into 3pi/2, the long way round through the second point.
  if (sweep <= 0) sweep += 2 * M_PI;
  circularArcProc(center, radius, normal, start, sweep, arcType);
}

void OdGiGeometrySimplifier::ellipArcProc(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                                          const OdGeVector3d& minorAxis, double startAngle, double endAngle,
                                          ArcType arcType) {
  const double sweep = endAngle - startAngle;
  const double major = Length(majorAxis);
  if (!std::isfinite(sweep) || std::fabs(sweep) <= 1e-13 || !(major > 1e-13)) return;
  const double clamped = std::max(-2 * M_PI, std::min(2 * M_PI, sweep));
  // A full turn, with room for rounding, leaves out its last point, which would repeat the first.
  // It counts as closed whatever the arc type is, and it gets no centre point.
  const bool whole = std::fabs(std::fabs(clamped) - 2 * M_PI) <= 1e-9;
  const int pieces = std::max(3, ArcPieces(major, clamped, deviation()));
  std::vector<OdGePoint3d> points;
  for (int i = 0; i <= (whole ? pieces - 1 : pieces); ++i) {
    const double t = startAngle + clamped * i / pieces;
    // The axes are used at full length, so they carry the radii. The angles are parameters of the
    // ellipse, which equal true angles just at the axes.
    points.push_back(Moved(center, Scaled(majorAxis, std::cos(t)), Scaled(minorAxis, std::sin(t))));
  }
  if (!whole && arcType == kOdGiArcSector) points.push_back(center);
  Out(points, whole || arcType != kOdGiArcSimple);
}

void OdGiGeometrySimplifier::nurbsProc(const OdBmGCurve& c) {
  const size_t n = c.controlPoints.size();
  // A curve whose knots do not number control points + degree + 1 is skipped, because NurbsPoint
  // indexes the knots on the strength of this.
  if (c.degree < 1 || n < size_t(c.degree) + 1 || c.knots.size() != n + size_t(c.degree) + 1) return;
  // The curve is defined between these two knots; the ones outside them merely shape its ends.
  const double from = c.knots[size_t(c.degree)], to = c.knots[n];
  if (!(to > from)) return;
  // Sixteen pieces for each control point, up to 4096, a limit reached at 256 points. The
  // deviation plays no part here.
  const int pieces = int(std::min<size_t>(4096, 16 * n));
  std::vector<OdGePoint3d> points;
  for (int i = 0; i <= pieces; ++i) points.push_back(NurbsPoint(c, from + (to - from) * i / pieces));
  if (c.closed && points.size() > 1) points.pop_back();
  Out(points, c.closed);
}

void OdGiGeometrySimplifier::xlineProc(const OdGePoint3d& first, const OdGePoint3d& second) {
  const OdGeVector3d d = Unit(second - first);
  // Unit gives zero for two points that coincide, and without a direction there is no line to
  // draw.
  if (Length(d) < 0.5) return;
  const std::vector<OdGePoint3d> points = {Moved(first, Scaled(d, -kOdInfiniteLength)),
                                           Moved(first, Scaled(d, kOdInfiniteLength))};
  Out(points, false);
}

void OdGiGeometrySimplifier::rayProc(const OdGePoint3d& base, const OdGePoint3d& through) {
  const OdGeVector3d d = Unit(through - base);
  if (Length(d) < 0.5) return;
  Out({base, Moved(base, Scaled(d, kOdInfiniteLength))}, false);
}

void OdGiGeometrySimplifier::polypointProc(int32_t count, const OdGePoint3d* points) {
  // Points go out as polylines of one point, so a receiver of polylineOut must be ready for a
  // count of 1.
  for (int32_t i = 0; points && i < count; ++i) polylineOut(1, points + i);
}

// Strings the curves together into one loop in the order given, so they must follow one another
// head to tail; a gap is bridged by a straight line.
void OdGiGeometrySimplifier::edgeProc(const std::vector<OdBmGCurve>& edges) {
  std::vector<OdGePoint3d> loop;
  for (const OdBmGCurve& e : edges) {
    std::vector<OdGePoint3d> piece = e.kind == OdBmGCurve::kNurbs ? std::vector<OdGePoint3d>() : e.tessellate();
    // Splines are sampled here, 33 points each, because `tessellate` would give the control
    // polygon. One whose knots do not fit adds no points.
    if (e.kind == OdBmGCurve::kNurbs) {
      const size_t n = e.controlPoints.size();
      if (e.degree >= 1 && n >= size_t(e.degree) + 1 && e.knots.size() == n + size_t(e.degree) + 1)
        for (int i = 0; i <= 32; ++i)
          piece.push_back(NurbsPoint(e, e.knots[size_t(e.degree)] + (e.knots[n] - e.knots[size_t(e.degree)]) * i / 32));
    }
    for (const OdGePoint3d& p : piece)
      if (loop.empty() || !p.isEqualTo(loop.back(), OdGeContext::gTol)) loop.push_back(p);
  }
  // The last curve normally ends where the first began; the repeated point is removed, as the loop
  // is passed on as closed.
  if (loop.size() > 1 && loop.front().isEqualTo(loop.back(), OdGeContext::gTol)) loop.pop_back();
  Out(loop, true);
}

// Draws a box of the given size in place of the shape; the number is not used. The box extends
// along the direction and to its left in the plan.
void OdGiGeometrySimplifier::shapeProc(const OdGePoint3d& position, const OdGeVector3d& direction, double size,
                                       int32_t) {
  const OdGeVector3d x = Scaled(Unit(direction), size), y = Scaled(Cross({0, 0, 1}, Unit(direction)), size);
  if (!(size > 0) || Length(x) <= 0) return;
  const std::vector<OdGePoint3d> box = {position, Moved(position, x), Moved(position, x, y), Moved(position, y),
                                        position};
  polylineOut(int32_t(box.size()), box.data());
}

namespace {

// Glyph outlines are read at this em in device units and scaled to the
// text's height, so the fixed-point rounding stays far below a drawing unit.
constexpr LONG kGlyphEm = 2048;

// A 16.16 number: the whole part is signed and the fraction counts up from it. A value of 2 with
// fraction 32768 is 2.5, and -2 with 32768 is -1.5.
double FixedValue(const FIXED& f) { return f.value + f.fract / 65536.0; }

// The contours of one glyph from the native outline buffer, the quadratic
// B-splines flattened (eight pieces per curve piece), in em units, y up.
std::vector<std::vector<OdGePoint2d>> GlyphContours(const std::vector<uint8_t>& buffer) {
  std::vector<std::vector<OdGePoint2d>> contours;
  size_t at = 0;
  while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
    TTPOLYGONHEADER header;
    // Copied out byte by byte, because a record in the buffer need not be aligned for its type.
    std::memcpy(&header, buffer.data() + at, sizeof header);
    const size_t end = at + header.cb;
    // `cb` covers the header and its curves. A smaller value would read wrongly, and zero would
    // keep the loop on the same spot for good.
    if (header.cb < sizeof header || end > buffer.size()) break;
    std::vector<OdGePoint2d> loop = {{FixedValue(header.pfxStart.x), FixedValue(header.pfxStart.y)}};
    size_t c = at + sizeof header;
    // A curve record opens with two 16-bit words, the kind and the number of points, and the
    // points follow.
    while (c + 4 <= end) {
      WORD kind = 0, count = 0;
      std::memcpy(&kind, buffer.data() + c, 2);
      std::memcpy(&count, buffer.data() + c + 2, 2);
      if (c + 4 + size_t(count) * sizeof(POINTFX) > end) break;
      std::vector<OdGePoint2d> points;
      for (WORD i = 0; i < count; ++i) {
        POINTFX p;
        std::memcpy(&p, buffer.data() + c + 4 + size_t(i) * sizeof p, sizeof p);
        points.push_back({FixedValue(p.x), FixedValue(p.y)});
      }
      if (kind == TT_PRIM_QSPLINE && count >= 2) {
        // Every point but the last is off the curve; between two of them
        // the curve passes through their middle.
        for (size_t i = 0; i + 1 < points.size(); ++i) {
          const OdGePoint2d a = loop.back(), q = points[i];
          // A run with the controls (2,2) and (4,2) that ends at (6,0) is two pieces: the first
          // ends at the middle (3,2), the second at the last point. Each adds eight points.
          const OdGePoint2d b = i + 2 == points.size() ? points[i + 1]
                                                       : OdGePoint2d{(q.x + points[i + 1].x) / 2,
                                                                     (q.y + points[i + 1].y) / 2};
          // Starts at 1, since the piece's first point is already the last one in the loop.
          for (int k = 1; k <= 8; ++k) {
            const double t = k / 8.0, u = 1 - t;
            loop.push_back({u * u * a.x + 2 * u * t * q.x + t * t * b.x, u * u * a.y + 2 * u * t * q.y + t * t * b.y});
          }
        }
      } else {
        loop.insert(loop.end(), points.begin(), points.end());
      }
      c += 4 + size_t(count) * sizeof(POINTFX);
    }
    if (loop.size() > 1 && loop.front().x == loop.back().x && loop.front().y == loop.back().y) loop.pop_back();
    if (loop.size() >= 3) contours.push_back(std::move(loop));
    at = end;
  }
  return contours;
}

// Signed, positive for counter-clockwise. GlyphAreas compares absolute values, because holes run
// the other way round.
double LoopArea(const std::vector<OdGePoint2d>& loop) {
  double a = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const OdGePoint2d &p = loop[i], &q = loop[(i + 1) % loop.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// Counts the edges crossed by a ray towards positive x; an odd number means inside. The first
// condition lets through just edges with ends on different sides of the point's y, so the division
// cannot be by zero, and a corner at exactly that height is not counted twice.
bool InsideLoop(const OdGePoint2d& p, const std::vector<OdGePoint2d>& loop) {
  bool inside = false;
  for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
    if ((loop[i].y > p.y) != (loop[j].y > p.y) &&
        p.x < (loop[j].x - loop[i].x) * (p.y - loop[i].y) / (loop[j].y - loop[i].y) + loop[i].x)
      inside = !inside;
  return inside;
}

// The filled areas of a glyph, one loop each: a contour inside an odd number
// of others is a hole and is joined to the smallest contour around it by a
// seam between their nearest vertices, so the loop fills around the hole
// under either fill rule (the hole runs the other way round).
std::vector<std::vector<OdGePoint2d>> GlyphAreas(std::vector<std::vector<OdGePoint2d>> contours) {
  const size_t n = contours.size();
  // The depth is the number of contours around this one, tested with its first vertex, which is
  // enough as long as contours do not cross. In an O the outer ring has 0 and the inner 1; a shape
  // inside that hole has 2 and is filled again.
  std::vector<int> depth(n, 0);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      if (i != j && InsideLoop(contours[i][0], contours[j])) ++depth[i];
  std::vector<std::vector<OdGePoint2d>> areas(n);
  for (size_t i = 0; i < n; ++i)
    if (depth[i] % 2 == 0) areas[i] = contours[i];
  for (size_t h = 0; h < n; ++h) {
    if (depth[h] % 2 == 0) continue;
    size_t around = n;
    for (size_t o = 0; o < n; ++o)
      if (depth[o] % 2 == 0 && depth[o] < depth[h] && InsideLoop(contours[h][0], contours[o]) &&
          (around == n || std::fabs(LoopArea(contours[o])) < std::fabs(LoopArea(contours[around]))))
        around = o;
    if (around == n) continue;
    std::vector<OdGePoint2d>& outer = areas[around];
    const std::vector<OdGePoint2d>& hole = contours[h];
    size_t bi = 0, bj = 0;
    double best = -1;
    // Searches the area as it has grown so far, so a second hole may be joined to a vertex of the
    // first one.
    for (size_t i = 0; i < outer.size(); ++i)
      for (size_t j = 0; j < hole.size(); ++j) {
        const double d = std::hypot(outer[i].x - hole[j].x, outer[i].y - hole[j].y);
        if (best < 0 || d < best) best = d, bi = i, bj = j;
      }
    // Out to the seam, once round the hole and back to where it was entered, then on from the same
    // outer vertex. Both seam ends appear twice: an outer contour of 4 and a hole of 4 make 10
    // points.
    std::vector<OdGePoint2d> joined(outer.begin(), outer.begin() + long(bi) + 1);
    for (size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(bj + k) % hole.size()]);
    joined.insert(joined.end(), outer.begin() + long(bi), outer.end());
    outer = std::move(joined);
  }
  // Holes left empty places in the list. These are removed last, because the loops above need
  // `areas` and `contours` to share their indices.
  areas.erase(std::remove_if(areas.begin(), areas.end(), [](const auto& a) { return a.empty(); }), areas.end());
  return areas;
}

// The code points of 16-bit text: a pair of surrogates is one code point, a
// lone surrogate stands for itself.
std::vector<uint32_t> CodePoints(const std::u16string& t) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < t.size(); ++i) {
    // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The second half is
    // consumed here, so it does not come up again as a character of its own.
    uint32_t c = t[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (t[++i] - 0xDC00u);
    out.push_back(c);
  }
  return out;
}

// A memory context with the kit's outline font selected, released at the end.
struct GlyphFont {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = nullptr;
  GlyphFont() {
    LOGFONTW lf{};
    // A negative height asks for the size of the em and not of the whole line cell, which is what
    // the scaling by kGlyphEm counts on.
    lf.lfHeight = -kGlyphEm;
    lf.lfWeight = FW_NORMAL;
    const char16_t name[] = u"Arial";
    std::copy(std::begin(name), std::end(name), lf.lfFaceName);
    font = CreateFontIndirectW(&lf);
    if (dc && font) SelectObject(dc, font);
  }
  ~GlyphFont() {
    // The context goes first: a font must not be deleted while it is still selected into one.
    if (dc) DeleteDC(dc);
    if (font) DeleteObject(font);
  }
};

}  // namespace

void OdGiGeometrySimplifier::ttfPolyDrawProc(const OdGePoint3d& position, const OdGeVector3d& direction,
                                             double height, const OdString& text) {
  const OdGeVector3d along = Unit(direction), up = Cross({0, 0, 1}, along);
  if (!(height > 0) || Length(along) <= 0) return;
  const bool filled = fFilled;
  // Glyphs are areas, so filling is switched on whatever the caller has set, and the old value is
  // put back after the last character.
  fFilled = true;
  GlyphFont font;
  // FIXED stores the fraction before the whole part, so {0, 1} is 1.0 and this is the identity
  // matrix.
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  // From font units to drawing units: at a height of 5, an advance of 1024 becomes 2.5.
  const double scale = height / kGlyphEm;
  OdGePoint3d at = position;
  for (const uint32_t c : CodePoints(text.str())) {
    WORD index = 0xFFFF;
    // The font calls take one 16-bit unit, so a code point above 0xFFFF is not asked for and ends
    // up as a box.
    const WCHAR unit = c <= 0xFFFF ? WCHAR(c) : WCHAR(0xFFFF);
    const bool known = c <= 0xFFFF && GetGlyphIndicesW(font.dc, &unit, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
                       index != 0xFFFF;
    GLYPHMETRICS metrics{};
    // With no buffer the call returns the size needed. Zero means a glyph without an outline, such
    // as a space, whose advance is still in `metrics`; the second call then fetches the outline
    // itself.
    const DWORD size = known ? GetGlyphOutlineW(font.dc, unit, GGO_NATIVE, &metrics, 0, nullptr, &identity) : GDI_ERROR;
    std::vector<uint8_t> buffer(size == GDI_ERROR ? 0 : size);
    if (size != GDI_ERROR && size > 0 &&
        GetGlyphOutlineW(font.dc, unit, GGO_NATIVE, &metrics, size, buffer.data(), &identity) == size) {
      for (const auto& area : GlyphAreas(GlyphContours(buffer))) {
        std::vector<OdGePoint3d> loop;
        for (const OdGePoint2d& p : area) loop.push_back(Moved(at, Scaled(along, p.x * scale), Scaled(up, p.y * scale)));
        Out(loop, true);
      }
      at = Moved(at, Scaled(along, metrics.gmCellIncX * scale));
    } else if (size == 0) {
      at = Moved(at, Scaled(along, metrics.gmCellIncX * scale));  // a blank
    } else {
      // A character the font has no glyph for (or no font at all): a box.
      if (c != ' ') {
        // The box is 0.6 of the height wide and the step 0.7, which leaves a gap between
        // neighbours: at height 10 it is 6 wide and the next character starts at 7. A space gets
        // the step without a box.
        const OdGeVector3d w = Scaled(along, 0.6 * height), h = Scaled(up, height);
        Out({at, Moved(at, w), Moved(at, w, h), Moved(at, h)}, true);
      }
      at = Moved(at, Scaled(along, 0.7 * height));
    }
  }
  fFilled = filled;
}

OdString OdBmDBView::getUniqueName() const {
  static const char* const kKinds[] = {"View",  "Floor Plan", "Ceiling Plan", "Section",
                                       "3D View", "Sheet",      "Legend",       "Schedule"};
  // The names follow the numeric order of the view kinds, so a new kind needs its entry at the
  // matching place. A kind outside the range takes the first entry, the plain "View".
  const int k = kind >= kPlanView && kind <= kScheduleView ? int(kind) : 0;
  return OdString(kKinds[k]) + ": " + name;
}

// Kinds without a case of their own give 0.
int32_t OdBmDBView::getBaseViewNameFormat() const {
  switch (kind) {
    case kPlanView: return kFormatFloorPlan;
    case kCeilingView: return kFormatCeilingPlan;
    case kSectionView: return kFormatSection;
    case k3DView: return kFormat3D;
    case kSheetView: return kFormatSheet;
    case kLegendView: return kFormatLegend;
    case kScheduleView: return kFormatSchedule;
  }
  return 0;
}
