// The finishing passes of an import, run after the element pass in this
// order: walls joined as the model joins them, wall openings made holes of
// their walls, and shafts cut out of the slabs they pass through.
#include <cmath>
#include <string>

#include "HostRoutines.h"
#include "HostWalls.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "revitimport/RevitBuildingReaders.h"
#include "revitimport/RevitConvexHull.h"
#include "revitimport/RevitImport.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/math/YDPolygon2D.h"

namespace RevitImport {

namespace {

constexpr double kNearJoin = 0.1;  // mm
constexpr int kMaxHolesPerWall = 999;

// The host wall made from a model wall, by the order both were recorded in.
KDObjectHandle HostWallOf(const CRevitFileImport& state, int64_t element) {
  for (size_t i = 0; i < state.convertedWallElements.size() && i < state.createdWalls.size(); ++i)
    if (state.convertedWallElements[i] == element) return state.createdWalls[i];
  return nullptr;
}

WorldPt PlanStart(const OdBmSWall& w) { return Pt(ToMm(w.start.x), ToMm(w.start.y)); }
WorldPt PlanEnd(const OdBmSWall& w) { return Pt(ToMm(w.end.x), ToMm(w.end.y)); }
double Distance(const WorldPt& a, const WorldPt& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Whether p lies on the line through a and b: the unit directions from p to
// both are parallel within the tolerance.
bool OnLine(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  const double ax = a.x - p.x, ay = a.y - p.y, bx = b.x - p.x, by = b.y - p.y;
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  if (la <= 1e-13 || lb <= 1e-13) return true;
  return std::fabs((ax / la) * (by / lb) - (ay / la) * (bx / lb)) <= kNearJoin;
}

bool SegmentsCross(const WorldPt& a0, const WorldPt& a1, const WorldPt& b0, const WorldPt& b1, WorldPt& at) {
  const double rx = a1.x - a0.x, ry = a1.y - a0.y, sx = b1.x - b0.x, sy = b1.y - b0.y;
  const double d = rx * sy - ry * sx;
  if (std::fabs(d) <= 1e-13) return false;
  const double t = ((b0.x - a0.x) * sy - (b0.y - a0.y) * sx) / d, u = ((b0.x - a0.x) * ry - (b0.y - a0.y) * rx) / d;
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  at = Pt(a0.x + t * rx, a0.y + t * ry);
  return true;
}

// The angle between two lines, 0 to 90 degrees; exactly 0 when the cosine is
// within 1e-5 of 1.
double AngleBetweenDeg(const WorldPt& a0, const WorldPt& a1, const WorldPt& b0, const WorldPt& b1) {
  const double ax = a1.x - a0.x, ay = a1.y - a0.y, bx = b1.x - b0.x, by = b1.y - b0.y;
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  if (la <= 1e-13 || lb <= 1e-13) return 0;
  const double c = std::fabs(ax * bx + ay * by) / (la * lb);
  if (std::fabs(c - 1) <= 1e-5) return 0;
  return std::acos(std::min(1.0, c)) * 180 / M_PI;
}

const OdBmSWall* StraightWall(const OdBmDatabase& db, OdBmObjectId id) {
  const OdBmObject* o = db.getObject(id);
  return o && o->isKindOf(OdBmSWall::desc()) ? static_cast<const OdBmSWall*>(o) : nullptr;
}

double WallThickness(const OdBmDatabase& db, const OdBmSWall& wall) {
  if (!wall.wallType.isNull()) {
    const OdBmHostObjAttr* type = db.get<OdBmHostObjAttr>(wall.wallType);
    if (type && !type->layers.empty()) return ToMm(type->totalWidth());
  }
  return ToMm(wall.width);
}

double LevelElevationOf(const OdBmDatabase& db, const OdBmElement& e) {
  const OdBmLevel* level = e.getLevelId().isNull() ? nullptr : db.get<OdBmLevel>(e.getLevelId());
  return level ? level->elevation : 0;
}

bool LoopCrossesItself(const std::vector<WorldPt>& loop) {
  YDFC::Math::YDPolygon2D polygon;
  for (const WorldPt& p : loop) polygon.AddVertex(p.x, p.y);
  polygon.SetClosed(true);
  return polygon.IsSelfIntersecting(true);
}

// The plan outline of a slab: its first polygon.
std::vector<WorldPt> SlabOutline(KDObjectHandle slab) {
  std::vector<WorldPt> points;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(slab); m; m = gSDK->GetNextObject(m)) {
    const int16_t count = JD_GetPolyVertexCount(gHostCallBack, m);
    if (count < 3) continue;
    // Vertices count from 1.
    for (int16_t i = 1; i <= count; ++i) {
      WorldPt p;
      int16_t type = 0;
      double radius = 0;
      JD_GetPolyVertex(gHostCallBack, m, i, &p, &type, &radius);
      points.push_back(p);
    }
    break;
  }
  return points;
}

}  // namespace

void CRevitFileImport::JoinImportedWalls(const OdBmDatabase& db) {
  for (int64_t element : convertedWallElements) {
    const OdBmSWall* a = StraightWall(db, OdBmObjectId(element));
    if (!a) continue;
    for (OdBmObjectId other : a->joins) {
      const OdBmSWall* b = StraightWall(db, other);
      KDObjectHandle v = HostWallOf(*this, element), w = b ? HostWallOf(*this, other.getHandle()) : nullptr;
      if (!v || !w || v == w) continue;
      bool handled = false;
      for (size_t i = 0; i < joinedFirstWalls.size(); ++i)
        if ((joinedFirstWalls[i] == v && joinedSecondWalls[i] == w) || (joinedFirstWalls[i] == w && joinedSecondWalls[i] == v))
          handled = true;
      const WorldPt a0 = PlanStart(*a), a1 = PlanEnd(*a), b0 = PlanStart(*b), b1 = PlanEnd(*b);
      // Parallel walls are not joined, nor recorded: the pair is met again
      // through the other wall.
      if (handled || std::fabs(AngleBetweenDeg(a0, a1, b0, b1)) <= 1e-13) continue;
      int16_t mode = 0;
      WorldPt p, q;
      if (Distance(a0, b0) < kNearJoin) mode = 2, p = a0, q = b0;
      else if (Distance(a0, b1) < kNearJoin) mode = 2, p = a0, q = b1;
      else if (Distance(a1, b0) < kNearJoin) mode = 2, p = a1, q = b0;
      else if (Distance(a1, b1) < kNearJoin) mode = 2, p = a1, q = b1;
      else if (OnLine(b0, a0, a1) || OnLine(b1, a0, a1) || OnLine(a0, b0, b1) || OnLine(a1, b0, b1)) mode = 4, p = a0, q = b1;
      else if (WorldPt x; SegmentsCross(a0, a1, b0, b1, x)) mode = 4, p = x, q = x;
      if (mode) {
        WorldPt out;
        JD_JoinWalls(gHostCallBack, v, w, p, &out, mode, false, false);
        (void)q;  // the host's join takes the first wall's point
      }
      joinedFirstWalls.push_back(v);
      joinedSecondWalls.push_back(w);
    }
  }
}

void CRevitFileImport::CreateWallHoles(const OdBmDatabase& db) {
  if (!gSDK) return;
  for (size_t i = 0; i < convertedWallElements.size() && i < createdWalls.size(); ++i) {
    const OdBmSWall* wall = StraightWall(db, OdBmObjectId(convertedWallElements[i]));
    KDObjectHandle host = createdWalls[i];
    if (!wall || !host) continue;
    const double h = WallThickness(db, *wall) / 2;
    const TXString base(std::to_string(convertedWallElements[i]).c_str());
    TXString marker = base;
    KDObjectHandle group = JD_GetNamedObject(gHostCallBack, marker);
    for (int k = 1; group && k <= kMaxHolesPerWall; ++k) {
      WorldPt u, l;
      // Only a marker (a group of its two loci) makes a hole; anything else
      // of that name is the user's and stays.
      if (ReadOpeningMarker(group, u, l)) {
        TXString name = FirstFreeName(TXString("Wall hole ") + marker,
                                      [](const TXString& n) { return JD_GetNamedObject(gHostCallBack, n) != nullptr; });
        KDObjectHandle def = name.IsEmpty() ? nullptr : JD_CreateSymbolDefinition(gHostCallBack, name);
        const double length = u.x - l.x, bottom = l.y, top = u.y;
        if (def) {
          const WorldPt3 faces[4][5] = {
              {{0, -h, bottom}, {0, h, bottom}, {0, h, top}, {0, -h, top}, {0, -h, bottom}},
              {{0, -h, bottom}, {0, h, bottom}, {length, h, bottom}, {length, -h, bottom}, {0, -h, bottom}},
              {{length, h, bottom}, {length, -h, bottom}, {length, -h, top}, {length, h, top}, {length, h, bottom}},
              {{length, h, top}, {length, -h, top}, {0, -h, top}, {0, h, top}, {length, h, top}}};
          for (const auto& face : faces) {
            KDObjectHandle poly = JD_Create3DPolygon(gHostCallBack);
            if (!poly) continue;
            for (const WorldPt3& p : face) gSDK->Add3DVertex(poly, p, true);
            JD_ResetObject(gHostCallBack, poly);
            JD_AddObjectToContainer(gHostCallBack, poly, def);
          }
          createdSymbolNames.push_back(name);
        }
        JD_DeleteObject(gHostCallBack, group, false);
        if (def) {
          JD_ResetObject(gHostCallBack, def);
          KDObjectHandle instance = gSDK->CreateSymbolInstanceFromDef(def, Pt(0, 0), 0);
          WallSymbolBreakData data;
          data.object = instance;
          data.height = ToMm(LevelElevationOf(db, *wall) + wall->baseOffset);
          data.codeB = 1;
          JD_AddWallBreak(gHostCallBack, host, l.x, 1, &data);
          if (instance) JD_DeleteObject(gHostCallBack, instance, false);
        }
      }
      marker = base + TXString("-") + TXString(std::to_string(k).c_str());
      group = JD_GetNamedObject(gHostCallBack, marker);
    }
    JD_ResetObject(gHostCallBack, host);
  }
}

void CRevitFileImport::CutShaftOpenings(const OdBmDatabase& db) {
  if (!gSDK) return;
  using YDFC::Math::YDPoint2D;
  for (int64_t id : shaftOpeningSketchIds) {
    const OdBmShaftOpening* shaft = db.get<OdBmShaftOpening>(OdBmObjectId(id));
    if (!shaft) continue;
    const double bottom = ToMm(shaft->bottomOffset + shaft->planeZ), top = ToMm(shaft->topOffset + shaft->planeZ);
    for (const auto& sketch : shaft->loops) {
      std::vector<WorldPt> loop;
      for (const OdGePoint2d& p : sketch) loop.push_back(Pt(ToMm(p.x), ToMm(p.y)));
      // A loop that crosses itself is cut as its convex hull.
      if (LoopCrossesItself(loop)) {
        std::vector<YDPoint2D> points;
        for (const WorldPt& p : loop) points.emplace_back(p.x, p.y);
        loop.clear();
        for (const YDPoint2D& p : ComputeConvexHull(points)) loop.push_back(Pt(p.x, p.y));
      }
      if (loop.size() < 3) continue;
      for (KDObjectHandle slab : createdSlabs) {
        const double w = gSDK->GetSlabHeight(slab);
        if (w < bottom || w > top) continue;
        std::vector<WorldPt> outline = SlabOutline(slab);
        bool inside = !outline.empty();
        for (const WorldPt& p : loop) inside = inside && PointInPlanPolygon(p, outline, 1e-7);
        if (!inside) continue;
        int16_t n = 0;
        JD_GetNumberOfComponents(gHostCallBack, slab, &n);
        double sum = 0;
        for (int16_t c = 0; c < n; ++c) sum += gSDK->GetComponentWidth(slab, c);
        KDObjectHandle profile = JD_CreatePolygon(gHostCallBack);
        if (!profile) continue;
        for (const WorldPt& p : loop) JD_AddPolyVertex(gHostCallBack, profile, p, 0, 0, false);
        JD_SetPolyClosed(gHostCallBack, profile, true);
        YDFC::YDObjects::YDExtrudeObj cut(profile, bottom - sum, top - bottom + sum);
        KDObjectHandle volume = cut.GetHandle();
        for (int16_t c = 0; c < n && volume; ++c) gSDK->SubtractFromSlabComponent(slab, c, volume, true, true);
        JD_ResetObject(gHostCallBack, slab);
        if (volume) JD_DeleteObject(gHostCallBack, volume, false);
      }
    }
  }
}

}  // namespace RevitImport
