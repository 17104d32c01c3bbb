// The finishing passes of an import, run after the element pass in this
// order: walls joined as the model joins them, wall openings made holes of
// their walls, and shafts cut out of the slabs they pass through.
#include <algorithm>
#include <cmath>
#include <string>

#include "HostRoutines.h"
#include "HostWalls.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "revitimport/RevitBuildingReaders.h"
#include "revitimport/RevitConvexHull.h"
#include "revitimport/RevitImport.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace RevitImport {

namespace {

constexpr double kNearJoin = 0.1;  // mm
constexpr int kMaxHolesPerWall = 999;

// The host wall made from a model wall, by the order both were recorded in.
KDObjectHandle HostWallOf(const CRevitFileImport& state, int64_t element) {
  for (size_t i = 0; i < state.convertedWallElements.size() && i < state.createdWalls.GetSize(); ++i)
    if (state.convertedWallElements[i]->objectId().getHandle() == element) return state.createdWalls[i];
  return nullptr;
}

// A wall as the join pass sees it in plan: the ends of its location curve
// (of a curved wall, its chord) in millimetres and the driver of that
// curve; no wall for an element that is none.
struct PlanWall {
  bool wall = false, straight = false;
  YDFC::Math::YDPoint2D start, end;
  OdBmCurveDriver driver;
};

PlanWall PlanWallOf(const OdBmDatabase& db, OdBmObjectId id) {
  PlanWall plan;
  const OdBmObjectPtr o = id.openObject(&db);
  if (o && o->isKindOf(OdBmSWall::desc())) {
    plan.wall = plan.straight = true;
    plan.driver = static_cast<const OdBmSWall&>(*o).getCurveDriver();
  } else if (o && o->isKindOf(OdBmArcWall::desc())) {
    plan.wall = true;
    plan.driver = static_cast<const OdBmArcWall&>(*o).getCurveDriver();
  } else {
    return plan;
  }
  OdGePoint3d s, e;
  LocationCurveEnds(plan.driver, s, e);
  plan.start = YDFC::Math::YDPoint2D(ToMm(s.x), ToMm(s.y));
  plan.end = YDFC::Math::YDPoint2D(ToMm(e.x), ToMm(e.y));
  return plan;
}

OdBmSWallPtr StraightWall(const OdBmDatabase& db, OdBmObjectId id) {
  const OdBmObjectPtr o = id.openObject(&db);
  return o && o->isKindOf(OdBmSWall::desc()) ? OdBmSWallPtr(o) : OdBmSWallPtr();
}

// The sum of the layers of the wall's type, which must be a basic wall
// type (the kit's class error otherwise, also for a wall that names no
// type).
double WallThickness(const OdBmDatabase& db, const OdBmSWall& wall) {
  // A wall without a basic wall type is not one whose holes are cut here.
  const OdBmBasicWallTypePtr type = wall.wallType.openObject(&db);
  if (!type) throw OdError_NotThatKindOfClass("OdBmObject", OdBmBasicWallType::desc()->name());
  return ToMm(type->totalWidth());
}

double LevelElevationOf(const OdBmDatabase& db, const OdBmElement& e) {
  const OdBmLevelPtr level = e.getLevelId().openObject(&db);
  return level ? level->elevation : 0;
}

// The plan outline of a slab: its path, vertex kinds and radii included,
// as a closed polygon.
YDFC::Math::YDPolygon2D SlabOutline(KDObjectHandle slab) {
  YDFC::Math::YDPolygon2D outline;
  if (KDObjectHandle path = gSDK->GetCustomObjectPath(slab)) YDFC::YDObjects::YDPolygon2DObj(path).GetPolygon(outline);
  outline.SetClosed(true);
  return outline;
}

}  // namespace

void CRevitFileImport::JoinImportedWalls() {
  if (!database) return;
  const OdBmDatabase& db = *database;
  using YDFC::Math::YDLine2D;
  using YDFC::Math::YDPoint2D;
  for (const OdBmObjectPtr& wallElement : convertedWallElements) {
    const int64_t element = wallElement->objectId().getHandle();
    const PlanWall walked = PlanWallOf(db, OdBmObjectId(element));
    // The walls list holds straight and arc walls only.
    if (!walked.wall) {
      const OdBmObjectPtr o = OdBmObjectId(element).openObject(&db);
      throw OdError_NotThatKindOfClass(o ? o->isA()->name() : OdString("null"), OdBmArcWall::desc()->name());
    }
    for (const OdBmJoinInfo& join : walked.driver.getControlJoins()) {
      // The first two end informations name the two walls, in their order.
      const OdBmObjectId first = join.getEndInfosItem(0).getElementId();
      const OdBmObjectId second = join.getEndInfosItem(1).getElementId();
      if (first.isNull() || second.isNull()) continue;
      const PlanWall a = PlanWallOf(db, first), b = PlanWallOf(db, second);
      KDObjectHandle v = a.wall ? HostWallOf(*this, first.getHandle()) : nullptr;
      KDObjectHandle w = b.wall ? HostWallOf(*this, second.getHandle()) : nullptr;
      if (!v || !w) continue;
      bool handled = false;
      for (size_t i = 0; i < joinedFirstWalls.GetSize(); ++i)
        if ((joinedFirstWalls[i] == v && joinedSecondWalls[i] == w) || (joinedFirstWalls[i] == w && joinedSecondWalls[i] == v))
          handled = true;
      const YDPoint2D &a0 = a.start, &a1 = a.end, &b0 = b.start, &b1 = b.end;
      const YDLine2D lineA(a0, a1), lineB(b0, b1);
      // Parallel straight walls are not joined, nor recorded: the pair is
      // met again through the other wall. A curved wall is never parallel.
      const bool parallel = a.straight && b.straight && std::fabs(lineA.AngleToLineDeg(lineB)) <= 1e-13;
      if (handled || parallel) continue;
      // A point on a line: collinear with the line's two points, the point
      // in the middle.
      auto onLine = [](const YDPoint2D& p, const YDPoint2D& l0, const YDPoint2D& l1) {
        return YDFC::Math::ArePointsCollinear2D(l0, p, l1, kNearJoin);
      };
      int16_t mode = 0;
      YDPoint2D p, q, x;
      if (a0.IsNear(b0, kNearJoin)) mode = 2, p = a0, q = b0;
      else if (a0.IsNear(b1, kNearJoin)) mode = 2, p = a0, q = b1;
      else if (a1.IsNear(b0, kNearJoin)) mode = 2, p = a1, q = b0;
      else if (a1.IsNear(b1, kNearJoin)) mode = 2, p = a1, q = b1;
      else if (onLine(b0, a0, a1) || onLine(b1, a0, a1) || onLine(a0, b0, b1) || onLine(a1, b0, b1)) mode = 4, p = a0, q = b1;
      else if (lineA.IntersectSegments(lineB, x)) mode = 4, p = x, q = x;
      // The host's answer does not matter: a refused join is handled too.
      if (mode && gSDK) gSDK->JoinWalls(v, w, Pt(p.x, p.y), Pt(q.x, q.y), mode, false, false);
      joinedFirstWalls.Append(v);
      joinedSecondWalls.Append(w);
    }
  }
}

void CRevitFileImport::CreateWallHoles() {
  if (!database) return;
  const OdBmDatabase& db = *database;
  if (!gSDK) return;
  for (size_t i = 0; i < convertedWallElements.size() && i < createdWalls.GetSize(); ++i) {
    const OdBmSWallPtr wall = StraightWall(db, convertedWallElements[i]->objectId());
    KDObjectHandle host = createdWalls[i];
    if (!wall || !host) continue;
    const double h = WallThickness(db, *wall) / 2;
    // The break's height offset: the bottom of the wall's body; a wall of no
    // length has no body, and its base stands in.
    OdGePoint3d low, high;
    const double heightOffset = wall->getBBox(low, high) ? ToMm(low.z) : ToMm(LevelElevationOf(db, *wall) + wall->baseOffset);
    const TXString base(OdDbHandle(convertedWallElements[i]->objectId().getHandle()).ascii().c_str());
    TXString marker = base;
    KDObjectHandle group = gSDK->GetNamedObject(marker);
    for (int k = 1; group && k <= kMaxHolesPerWall; ++k) {
      WorldPt u, l;
      // Only a marker (a group of its two loci) makes a hole; anything else
      // of that name is the user's and stays.
      if (ReadOpeningMarker(group, u, l, true)) {
        // "-1", "-2", ... until the name is free.
        const TXString holeName = TXString("Wall hole ") + marker;
        TXString name = holeName;
        for (int n = 1; gSDK->GetNamedObject(name); ++n)
          name = holeName + TXString("-") + TXString(std::to_string(n).c_str());
        KDObjectHandle def = gSDK->CreateSymbolDefinition(name);
        const double length = u.x - l.x, bottom = l.y, top = u.y;
        if (def) {
          const WorldPt3 faces[4][5] = {
              {{0, -h, bottom}, {0, h, bottom}, {0, h, top}, {0, -h, top}, {0, -h, bottom}},
              {{0, -h, bottom}, {0, h, bottom}, {length, h, bottom}, {length, -h, bottom}, {0, -h, bottom}},
              {{length, h, bottom}, {length, -h, bottom}, {length, -h, top}, {length, h, top}, {length, h, bottom}},
              {{length, h, top}, {length, -h, top}, {0, -h, top}, {0, h, top}, {length, h, top}}};
          for (const auto& face : faces) {
            KDObjectHandle poly = gSDK->Create3DPolygon();
            if (!poly) continue;
            for (const WorldPt3& p : face) gSDK->Add3DVertex(poly, p, true);
            gSDK->ResetObject(poly);
            gSDK->AddObjectToContainer(poly, def);
          }
          createdSymbolNames.Append(name);
        }
        gSDK->DeleteObject(group, false);
        if (def) {
          gSDK->ResetObject(def);
          KDObjectHandle instance = gSDK->CreateSymbolInstanceFromDef(def, Pt(0, 0), 0);
          WallSymbolBreakData data;
          data.object = instance;
          data.height = heightOffset;
          data.codeB = 1;
          gSDK->AddWallBreak(host, l.x, 1, &data);
          if (instance) gSDK->DeleteObject(instance, false);
        }
      }
      marker = base + TXString("-") + TXString(std::to_string(k).c_str());
      group = gSDK->GetNamedObject(marker);
    }
    gSDK->ResetObject(host);
  }
}

namespace {

constexpr int16_t kCornerVertex = 0, kBezierVertex = 1;

// a and b are nearly equal within 1e-13 of the larger, or of 1 when either
// is itself that small.
bool Near(double a, double b) {
  const double d = std::fabs(a - b), fa = std::fabs(a), fb = std::fabs(b);
  if (d <= 1e-13 * std::max(fa, fb)) return true;
  return (fa <= 1e-13 || fb <= 1e-13) && d <= 1e-13;
}
bool Near(const WorldPt& a, const WorldPt& b) { return Near(a.x, b.x) && Near(a.y, b.y); }

// One outline of a shaft: its vertices (millimetres) with their types.
struct ShaftLoop {
  std::vector<WorldPt> points;
  std::vector<int16_t> types;
  void Add(const WorldPt& p, int16_t type = kCornerVertex) {
    points.push_back(p);
    types.push_back(type);
  }
  bool Has(const WorldPt& p) const {
    for (const WorldPt& q : points)
      if (Near(p, q)) return true;
    return false;
  }
};

// A host arc of the centre and radius (millimetres) from the start through
// the sweep (degrees) as the host's polygon of it.
std::vector<WorldPt> ArcVertices(const WorldPt& c, double r, double start, double sweep) {
  const YDFC::YDObjects::YDArcObj arc(YDFC::Math::YDArc2D(YDFC::Math::YDPoint2D(c.x, c.y), r, start, sweep));
  return ConvertedVertices(arc.GetHandle());
}

// The closed outlines of a sketch, curve by curve in the sketch's order:
// lines by their new end points, arcs as the host's polygons of them (two
// half arcs of one circle as the whole circle), splines by their control
// points as bezier vertices, an ellipse as the host's oval. A loop closes
// when it comes back to its start S.
std::vector<ShaftLoop> ShaftLoops(const std::vector<OdBmGCurve>& curves) {
  std::vector<ShaftLoop> loops;
  ShaftLoop current;
  WorldPt start = Pt(0, 0);
  size_t first = 0;
  auto mm = [](const OdGePoint3d& p) { return Pt(ToMm(p.x), ToMm(p.y)); };
  auto close = [&](size_t i) {
    if (!current.points.empty()) loops.push_back(current);
    current = ShaftLoop();
    first = i + 1;
  };
  for (size_t i = 0; i < curves.size(); ++i) {
    const OdBmGCurve& c = curves[i];
    const bool opens = i == first;
    bool fullCircle = false;
    switch (c.kind) {
      case OdBmGCurve::kLine: {
        // Its ends: the origin plus the direction times each end parameter.
        const OdGePoint3d origin = c.getOriginPoint();
        const OdGeVector3d d = c.getDirectionVector();
        auto at = [&](double t) { return OdGePoint3d{origin.x + d.x * t, origin.y + d.y * t, origin.z + d.z * t}; };
        const WorldPt p0 = mm(at(c.getEndParamsItem(0))), p1 = mm(at(c.getEndParamsItem(1)));
        const bool new0 = !current.Has(p0), new1 = !current.Has(p1);
        if ((Near(p0, start) || Near(p1, start)) && current.points.size() > 2) {
          if (new0) current.Add(p0);
          if (new1) current.Add(p1);
          close(i);
        } else if (!new0 && !new1) {
          close(i);
        } else {
          if (new0) current.Add(p0);
          if (new1) current.Add(p1);
        }
        break;
      }
      case OdBmGCurve::kArc: {
        // Its end parameters are its angles.
        double from = c.getEndParamsItem(0) * 180 / M_PI, sweep = c.getEndParamsItem(1) * 180 / M_PI - from;
        const WorldPt centre = mm(c.center);
        const double r = ToMm(c.radius);
        const OdBmGCurve* next = i + 1 < curves.size() ? &curves[i + 1] : nullptr;
        if (next && Near(sweep, 180) && next->kind == OdBmGCurve::kArc && Near(ToMm(next->radius), r) &&
            Near(mm(next->center), centre)) {
          // Two half arcs of one circle: the whole circle, a loop of its own.
          ShaftLoop circle;
          for (const WorldPt& p : ArcVertices(centre, r, 0, 360)) circle.Add(p);
          if (!circle.points.empty()) loops.push_back(circle);
          current = ShaftLoop();
          ++i;
          first = i + 1;
          fullCircle = true;
          break;
        }
        const bool clockwise = c.yDirection.y < 0;
        if (clockwise) from = -from, sweep = -sweep;
        std::vector<WorldPt> points = ArcVertices(centre, r, from, sweep);
        if (points.empty()) break;
        points.pop_back();
        if (points.empty()) break;
        const bool forwards = (opens && clockwise) ||
                              (!opens && !current.points.empty() && Near(current.points.back(), points.front()));
        WorldPt last;
        if (forwards) {
          for (const WorldPt& p : points) current.Add(p);
          last = points.back();
        } else {
          for (size_t k = points.size() - 1; k >= 1; --k) current.Add(points[k]);
          last = points.size() > 1 ? points[1] : points.front();
        }
        if (Near(last, start)) close(i);
        break;
      }
      case OdBmGCurve::kNurbs: {
        for (const OdGePoint3d& p : c.controlPoints) current.Add(mm(p), kBezierVertex);
        if (!c.controlPoints.empty() && Near(mm(c.controlPoints.back()), start)) close(i);
        break;
      }
      case OdBmGCurve::kEllipse: {
        KDObjectHandle oval = MakeOval(c.center, c.radiusX, c.radiusY, c.xDirection);
        if (!oval) break;  // no oval service: nothing
        current = ShaftLoop();
        for (const WorldPt& p : ConvertedVertices(oval)) current.Add(p);
        close(i);
        break;
      }
    }
    // The loop's start is taken once its first curve is in.
    if (!fullCircle && opens && i == first && !current.points.empty()) start = current.points.front();
  }
  if (!current.points.empty()) loops.push_back(current);
  return loops;
}

// A loop as a closed polygon of its vertices, corners and bezier vertices.
YDFC::Math::YDPolygon2D LoopPolygon(const ShaftLoop& loop) {
  YDFC::Math::YDPolygon2D polygon;
  for (size_t v = 0; v < loop.points.size(); ++v)
    polygon.AddVertex(loop.points[v].x, loop.points[v].y,
                      v < loop.types.size() && loop.types[v] == kBezierVertex ? YDFC::Math::kVertexBezier
                                                                               : YDFC::Math::kVertexCorner);
  polygon.SetClosed(true);
  return polygon;
}

}  // namespace

void CRevitFileImport::CutShaftOpenings() {
  if (!database) return;
  const OdBmDatabase& db = *database;
  if (!gSDK) return;
  using YDFC::Math::YDPoint2D;
  for (const OdBmObjectId& id : shaftOpeningSketchIds) {
    // A sketch of another class, or a user that is no shaft, ends the pass
    // with the kit's error.
    const OdBmVarSketchPtr sketch = id.openObject(&db);
    if (!sketch) continue;
    const OdBmObjectId user = sketch->getSketchUserId();
    const OdBmShaftOpeningPtr shaft = user.openObject(&db);
    if (!shaft) continue;
    const double plane = sketch->getPlaneOrigin().z;
    const double bottom = ToMm(shaft->getDoubleParam(1) + plane), top = ToMm(shaft->getDoubleParam(2) + plane);
    for (ShaftLoop& loop : ShaftLoops(sketch->getAbsorbedCurves())) {
      // A loop that crosses itself is cut as its convex hull.
      if (LoopPolygon(loop).IsSelfIntersecting(true)) {
        std::vector<YDPoint2D> points;
        for (const WorldPt& p : loop.points) points.emplace_back(p.x, p.y);
        loop = ShaftLoop();
        for (const YDPoint2D& p : ComputeConvexHull(points)) loop.Add(Pt(p.x, p.y));
      }
      for (KDObjectHandle slab : createdSlabs) {
        const double w = gSDK->GetSlabHeight(slab);
        const YDFC::Math::YDPolygon2D outline = SlabOutline(slab);
        bool inside = true;
        for (const WorldPt& p : loop.points) inside = inside && outline.IsPointInside(p.x, p.y, 1e-7);
        if (!inside || w < bottom || w > top) continue;
        int16_t n = 0;
        n = gSDK->GetNumberOfComponents(slab);
        double sum = 0;
        for (int16_t c = 0; c < n; ++c) sum += gSDK->GetComponentWidth(slab, c);
        YDFC::YDObjects::YDExtrudeObj cut(LoopPolygon(loop), top - bottom + sum);
        cut.SetBottom(bottom - sum);
        KDObjectHandle volume = cut.GetHandle();
        for (int16_t c = 0; c < n && volume; ++c) gSDK->SubtractFromSlabComponent(slab, volume, true, c, true);
        gSDK->ResetObject(slab);
        if (volume) gSDK->DeleteObject(volume, false);
      }
    }
  }
}

}  // namespace RevitImport
