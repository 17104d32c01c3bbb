// Walls fitted with the site model: the bottoms of the walls are draped over
// the visible site models of the bottom container (the wall's path projected
// onto the terrain, cleaned and written as its bottom profile), lifted onto
// the objects of that container that lie above the terrain, and the tops of
// the draped walls are then fitted as usual. The walls that were not draped
// take the plain passes.
#include <cmath>
#include <cstring>

#include "FitRun.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "HostWalls.h"
#include "IDTMSettings.h"
#include "IDTMSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "SiteModelFit.h"
#include "ydfc/math/IPolygonDefinition.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDWallObj.h"

namespace FitWalls {

using Yardlow::Extension::IDTMData;
using Yardlow::Extension::IDTMSupport;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDPolygon3D;
using YDFC::Math::YDTransformMatrix;

namespace {

// A fresh polygon definition of the host holding the polyline; the caller
// releases it.
IPolygonDefinition* HostPolyline(const YDPolygon3D& polyline) {
  void* raw = nullptr;
  if (JD_YDQueryInterface(IID_IPolygonDefinition, &raw) != 0 || !raw) return nullptr;
  auto* def = static_cast<IPolygonDefinition*>(static_cast<IYDUnknown*>(raw));
  def->Clear();
  for (size_t i = 0; i < polyline.GetVertexCount(); ++i) {
    const YDPoint3D& v = polyline.GetVertexAt(i);
    def->AddVertex3D(WorldPt3{v.x, v.y, v.z});
  }
  def->SetClosed(false);
  return def;
}

YDPolygon3D ReadPolyline(IPolygonDefinition* def) {
  YDPolygon3D out;
  uint32_t count = 0;
  def->GetVertexCount(&count);
  for (uint32_t i = 0; i < count; ++i) {
    WorldPt3 p{0, 0, 0};
    def->GetVertex3D(i, &p);
    out.AddVertex(p.x, p.y, p.z);
  }
  return out;
}

// The terrain's height at (x, y); 0 where the terrain gives none.
double TerrainHeight(IDTMData* terrain, const YDPoint2D& p) {
  double h = 0;
  if (!terrain || !terrain->GetHeightAt(WorldPt3{p.x, p.y, 0}, h)) return 0;
  return h;
}

// The caller owns the returned data and has to release it; it can be null.
IDTMData* TerrainOf(IDTMSupport* service, KDObjectHandle model) {
  const int32_t version = ChooseSiteModelVersion(model, service);
  return service->GetModelData(model, version == 2 ? Yardlow::Extension::kDTMProposed
                                                   : Yardlow::Extension::kDTMExisting);
}

YDTransformMatrix EntityMatrix(KDObjectHandle h) {
  YDTransformMatrix m;
  YDFC::YDObjects::YDObject(h).GetEntityMatrix(m);
  return m;
}

// The wall's path: its two end points, or its arc.
struct WallPath {
  bool round = false;
  YDPoint2D start, end, centre;
  double radius = 0, startAngle = 0, sweep = 0;

  bool Contains(const YDPoint2D& p, double tol) const {
    if (!round) return IsPointOnSegment(p, start, end, tol);
    return IsOnArc(p, centre, radius, startAngle, sweep, tol);
  }
  // The nearest point of the path's line or circle; false when it does not
  // lie on the path itself.
  bool Project(const YDPoint2D& p, YDPoint2D& out) const {
    if (!round) {
      const YDPoint2D d = end - start;
      const double l2 = d.DotProduct(d);
      if (l2 <= 0) return false;
      // The foot on the infinite line is not clamped; the Contains test at the end turns away feet
      // beyond the ends. On a path from (0,0) to (10,0), the point (4,1) gives (4,0) and true,
      // while (12,1) gives (12,0) and false.
      out = start + d * ((p - start).DotProduct(d) / l2);
    } else {
      const YDPoint2D v = p - centre;
      const double l = v.Length();
      if (l <= 0) return false;
      out = centre + v * (radius / l);
    }
    return Contains(out, 1e-7);
  }
};

WallPath PathOf(const WallDefinition& def) {
  WallPath path;
  WorldPt a, b;
  a.x = a.y = b.x = b.y = 0;
  // The ends come from the host, since def.start and def.end may have been moved to the reference
  // line by PrepareWallDefinition.
  JD_GetEndPoints(gHostCallBack, def.wall, &a, &b);
  path.start = YDPoint2D(a), path.end = YDPoint2D(b);
  path.round = def.isRound;
  if (path.round) path.centre = def.centre, path.radius = def.radius;
  path.startAngle = def.arcStartAngle, path.sweep = def.arcSweep;
  return path;
}

bool SamePlan(const YDPoint3D& a, const YDPoint2D& b, double tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

bool IsSiteModel(KDObjectHandle h) {
  if (!YDFC::YDObjects::YDParametricObj::IsParametricObject(h)) return false;
  YDFC::YDObjects::YDParametricObj p(h);
  return p.GetParametricName().EqualNoCase(TXString("DTM6")) && JD_IsObjectVisible(gHostCallBack, h);
}

}  // namespace

// Returns 2 for the proposed terrain and 1 for the existing one, and falls back to 1 when the
// settings cannot be read.
int32_t ChooseSiteModelVersion(KDObjectHandle model, IDTMSupport* service) {
  IYDUnknown* raw = nullptr;
  if (!service || service->GetObjectInterface(model, IID_IDTMSettings, &raw) != 0 || !raw) return 1;
  auto* settings = static_cast<IDTMSettings*>(raw);
  uint8_t record[80] = {};
  const int32_t size = 80;
  // The record starts with its own size, which has to be filled in before the call.
  std::memcpy(record, &size, sizeof size);
  const bool read = settings->GetSurfaceSettings(record) == 0;
  settings->Release();
  if (!read) return 1;
  int32_t shown = 0, fitted = 0;
  std::memcpy(&shown, record + 4, sizeof shown);
  std::memcpy(&fitted, record + 28, sizeof fitted);
  return shown == 2 || shown == 3 || fitted == 2 ? 2 : 1;
}

// Empty when the service or the terrain is missing. Otherwise the outline is taken through the
// model's entity matrix, so that it can be compared with the wall's path.
YDPolygon2D GetSiteModelBoundary(KDObjectHandle model, IDTMSupport* service) {
  YDPolygon2D boundary;
  const YDTransformMatrix m = EntityMatrix(model);
  IDTMData* terrain = service ? TerrainOf(service, model) : nullptr;
  if (!terrain) return boundary;
  const int32_t count = terrain->GetBoundaryCount();
  if (count > 0) {
    std::vector<WorldPt> points(size_t(count) + 1);
    for (WorldPt& p : points) p.x = p.y = 1e100;
    if (terrain->GetBoundary(points.data(), count))
      for (int32_t i = 0; i < count; ++i) boundary.AddVertex(YDPoint2D(points[size_t(i)]));
    boundary.SetClosed(true);
    boundary.TransformBy2D(m);
  }
  terrain->Release();
  return boundary;
}

// Tells whether the terrain rises above the wall's top, in which case the wall is not draped and
// takes the plain passes. One height h, from GetHighestTopPeak, is compared with the terrain at
// different points.
bool IsBuriedInSiteModel(WallDefinition& def, IDTMData* terrain) {
  WallPeak highest;
  highest.point = YDPoint2D(0, 0);
  bool found = false;
  const double ends = std::max(def.initialTopStart, def.initialTopEnd);
  for (const WallPeak& p : def.topPeaks) found = found || p.initialHeight > ends;
  const double h = def.GetHighestTopPeak(highest);
  // Below means by at least about 1e-5: with h = 3, terrain at 3.000005 does not bury the wall,
  // terrain at 3.1 does.
  auto below = [&](const YDPoint2D& at) { return !IsGreaterOrNearlyEqual(h, TerrainHeight(terrain, at), 1e-5); };
  if (!def.topPeaks.empty()) return below(found ? highest.point : YDPoint2D(0, 0));
  // A level top is judged at one vertex; a sloped one is not buried as soon as one vertex of its
  // top faces has terrain that does not rise above h.
  if (IsNearlyEqual(def.initialTopStart, def.initialTopEnd, 1e-5)) {
    if (def.GetTopFaceCount() == 0 || def.GetTopFace(0).GetVertexCount() == 0) return false;
    const YDPoint3D& v = def.GetTopFace(0).GetVertex(0);
    return below(YDPoint2D(v.x, v.y));
  }
  for (unsigned f = 0; f < def.GetTopFaceCount(); ++f) {
    const CFitPolygon3D& face = def.GetTopFace(f);
    for (size_t i = 0; i < face.GetVertexCount(); ++i)
      if (!below(YDPoint2D(face.GetVertex(i).x, face.GetVertex(i).y))) return false;
  }
  return true;
}

// Turns the raw draped polyline into a bottom profile: no closing duplicate, usable heights at
// both ends, vertices on the wall's path and the path's end point last. Expects heights before the
// layer elevation is added, because z near 0 outside the boundary marks an end without terrain.
void CleanDrapedProfile(const WallDefinition& def, YDPolygon3D& polyline, const YDPolygon2D& boundary) {
  double startTop = 0, startBottom = 0, endTop = 0, endBottom = 0;
  JD_GetWallHeights(gHostCallBack, def.wall, &startTop, &startBottom, &endTop, &endBottom);
  const WallPath path = PathOf(def);
  size_t n = polyline.GetVertexCount();
  if (n == 0) return;
  if (n > 1) {
    const YDPoint3D& first = polyline.GetVertexAt(0);
    if (SamePlan(polyline.GetVertexAt(n - 1), YDPoint2D(first.x, first.y), 1e-7)) polyline.RemoveVertex(--n);
  }
  auto outsideAtZero = [&](const YDPoint3D& v) {
    return !boundary.IsPointInside(YDPoint2D(v.x, v.y), 1e-7) && std::fabs(v.z) <= 1e-7;
  };
  // An end that lies off the terrain takes the wall's present bottom height instead of dropping to
  // 0.
  if (outsideAtZero(polyline.GetVertexAt(0))) polyline.GetVertexAt(0).z = startBottom;
  if (outsideAtZero(polyline.GetVertexAt(n - 1))) polyline.GetVertexAt(n - 1).z = endBottom;
  for (size_t i = 0; i + 1 < n; ++i) {
    YDPoint3D& v = polyline.GetVertexAt(i);
    YDPoint2D onPath;
    // A vertex whose foot misses the path stays where it is, and the next loop removes it.
    if (!path.Contains(YDPoint2D(v.x, v.y), 1e-7) && path.Project(YDPoint2D(v.x, v.y), onPath))
      v.x = onPath.x, v.y = onPath.y;
  }
  // Running backwards keeps the indexes still to be visited valid after a removal. Vertex 0 is not
  // tested, so the profile keeps at least one vertex.
  for (size_t i = n - 1; i >= 1; --i) {
    const YDPoint3D& v = polyline.GetVertexAt(i);
    if (!path.Contains(YDPoint2D(v.x, v.y), 1e-7)) polyline.RemoveVertex(i);
  }
  n = polyline.GetVertexCount();
  // Moves the vertex at the path's end to the last place: with the end at x = 10, the order 0, 10,
  // 5 becomes 0, 5, 10. The choice of start index keeps the unsigned n - 2 from wrapping in short
  // lists.
  for (size_t i = n >= 2 ? n - 2 : 0; i >= 1 && n >= 3; --i)
    if (SamePlan(polyline.GetVertexAt(i), path.end, 1e-5)) {
      // A copy, since the next call overwrites that vertex.
      const YDPoint3D last = polyline.GetVertexAt(n - 1);
      polyline.SetVertexAt(n - 1, polyline.GetVertexAt(i));
      polyline.SetVertexAt(i, last);
      break;
    }
}

// Runs after SetBottomProfile, so that the definition and the wall's bound follow the new profile.
// The bound takes the higher end: 1.2 for ends at 1.2 and 0.8.
void ReadBottomHeights(WallDefinition& def) {
  double startTop = 0, endTop = 0;
  JD_GetWallHeights(gHostCallBack, def.wall, &startTop, &def.bottomStartHeight, &endTop, &def.bottomEndHeight);
  WallBoundRecord bound;
  bound.kind = 0;
  bound.value = 0;
  bound.offset = IsGreaterOrNearlyEqual(def.bottomStartHeight, def.bottomEndHeight, 1e-7) ? def.bottomStartHeight
                                                                                          : def.bottomEndHeight;
  gSDK->SetWallBound(def.wall, false, bound);
}

// Lifts each profile vertex that lies under one of the objects' polygons onto it. Vertices only
// move up, so with level polygons at 2 and 1.5 over a vertex at 1 the result is 2 in either order.
void RaiseDrapedProfileOntoObjects(WallDefinition& def, KDObjectHandle bottom, double elevation,
                                   YDPolygon3D& polyline) {
  std::vector<WallDefinition> one{def};
  std::vector<CFitPolygon3D> polygons;
  CollectBottomFitPolygons(bottom, &elevation, one, polygons);
  YDFC::YDObjects::YDWallObj wall(def.wall);
  for (CFitPolygon3D& polygon : polygons) {
    // A clockwise outline gives a Newell normal that points down, so a positive n.v + o below
    // means that the vertex is under the plane.
    if (!polygon.IsClockwise()) polygon.Reverse();
    YDPoint3D n;
    double o = 0;
    if (!polygon.GetNewellPlane(n, o)) continue;
    for (size_t i = 0; i < polyline.GetVertexCount(); ++i) {
      YDPoint3D& v = polyline.GetVertexAt(i);
      if (!IsDefinitelyGreater(n.DotProduct(v) + o, 0, 1e-5)) continue;
      const YDPoint3D up = ProjectVerticallyOntoPlane(n, v, o, true);
      if (polygon.IsInsidePlan(YDPoint2D(up.x, up.y), 1e-5)) v.z = up.z;
    }
    wall.SetBottomProfile(polyline, false);
    ReadBottomHeights(def);
  }
}

// Returns false, with the bottom profile untouched, when no terrain is found for the path or the
// wall is buried in it; the wall is then left to the plain passes.
bool DrapeWallOnSiteModel(KDObjectHandle bottom, WallDefinition& def, KDObjectHandle model, IDTMSupport* service,
                          const YDPolygon2D& boundary) {
  YDFC::YDObjects::YDWallObj wall(def.wall);
  YDPolygon2D path;
  wall.GetPathPolygon(path);
  YDPolygon3D polyline(path, 0);
  polyline.SetClosed(false);
  const YDTransformMatrix m = EntityMatrix(model);
  const double elevation = YDFC::YDObjects::YDLayerObj(YDFC::YDObjects::YDObject(model).GetParentLayer()).GetElevation();
  IPolygonDefinition* asked = HostPolyline(polyline);
  KDObjectHandle served = asked ? service->GetSiteModelForPath(asked) : nullptr;
  if (asked) asked->Release();
  IDTMData* terrain = served ? TerrainOf(service, served) : nullptr;
  if (!terrain) return false;
  struct Release {
    IDTMData* p;
    ~Release() { p->Release(); }
  } release{terrain};
  if (IsBuriedInSiteModel(def, terrain)) return false;
  // The terrain works in the model's own coordinates: the path goes in through the inverse matrix
  // and the result comes back through the matrix itself.
  polyline.InverseTransformBy(m);
  IPolygonDefinition* draped = HostPolyline(polyline);
  if (!draped) return false;
  terrain->DrapePolyline(draped);
  polyline = ReadPolyline(draped);
  draped->Release();
  polyline.TransformBy(m);
  // A straight wall that got no vertices counts as draped but keeps its bottom.
  if (!def.isRound && polyline.GetVertexCount() == 0) return true;
  // The order matters: with an elevation of 3 added first, ends without terrain would stand at 3
  // and CleanDrapedProfile would not recognise them.
  CleanDrapedProfile(def, polyline, boundary);
  polyline.MoveBy(0, 0, elevation);
  wall.SetBottomProfile(polyline, false);
  ReadBottomHeights(def);
  RaiseDrapedProfileOntoObjects(def, bottom, elevation, polyline);
  return true;
}

void DrapeWallsOnSiteModels(KDObjectHandle bottom, std::vector<WallDefinition>& walls,
                            std::vector<WallDefinition>& others, std::vector<WallDefinition>& draped) {
  others.clear();
  draped.clear();
  void* raw = nullptr;
  IDTMSupport* service = nullptr;
  if (JD_YDQueryInterface(IID_IDTMSupport, &raw) == 0 && raw) service = static_cast<IDTMSupport*>(raw);
  if (bottom)
    for (KDObjectHandle h = gSDK->GetFirstMemberObject(bottom); h; h = JD_NextObject(gHostCallBack, h)) {
      if (!IsSiteModel(h)) continue;
      const YDPolygon2D boundary = GetSiteModelBoundary(h, service);
      if (!service) continue;
      for (WallDefinition& def : walls) {
        JD_RecordObjectBeforeChange(gHostCallBack, def.wall);
        const bool done = DrapeWallOnSiteModel(bottom, def, h, service, boundary);
        JD_ResetObject(gHostCallBack, def.wall);
        (done ? draped : others).push_back(def);
      }
    }
  if (service) service->Release();
}

void FitTopsOfDrapedWalls(const std::vector<WallDefinition>& walls, const int32_t* referenceLine, KDObjectHandle top,
                          KDObjectHandle current, const double* topOffset, const double* segment,
                          const double* tolerance) {
  std::vector<WallDefinition> defs;
  // Draping has changed the bottoms, so the definitions are read again before the base levels are
  // taken from them.
  RebuildWallDefinitions(walls, defs, *referenceLine);
  std::vector<CFitPolygon3D> topList, bottomList;
  // Null for the bottom container leaves the bottoms alone: they already follow the terrain.
  CollectFitPolygons(top, nullptr, current, defs, topList, bottomList);
  std::vector<RidgeLine> ridges;
  BuildRidgeLines(ridges, topList);
  if (topList.empty()) return;
  for (WallDefinition& def : defs) {
    const double x = def.GetLowestInitialBottom() - 1;
    JD_RecordObjectBeforeChange(gHostCallBack, def.wall);
    FitTop(def, *topOffset, *segment, topList, ridges, x, *tolerance);
    JD_ResetObject(gHostCallBack, def.wall);
  }
}

void FitWallsWithSiteModel(KDObjectHandle bottom, std::vector<WallDefinition>& walls, KDObjectHandle current,
                           const double* segment, const int32_t* referenceLine, const double* tolerance,
                           const double* topOffset, KDObjectHandle top) {
  std::vector<WallDefinition> others, draped;
  DrapeWallsOnSiteModels(bottom, walls, others, draped);
  if (top && !draped.empty()) {
    const std::vector<WallDefinition> copy = draped;
    FitTopsOfDrapedWalls(copy, referenceLine, top, current, topOffset, segment, tolerance);
  }
  // With walls given, both lists are empty when no site model could be tried: no bottom container,
  // no service or no visible model. All the walls then take the plain passes.
  if (others.empty() && draped.empty()) others = walls;
  // The walls left over take both plain passes, the bottom pass rebuilt
  // from these walls themselves.
  if (!others.empty()) FitWallPasses(others, *referenceLine, top, bottom, current, *topOffset, *segment, *tolerance, false);
}

}  // namespace FitWalls
