// The outlet's spray in 3D: the water's path from the nozzle to where it
// lands, turned over an arc's sweep, or stood on a strip's corners and edge
// middles and lofted between neighbours.
#include "outlet/OutletCoverage3D.h"

#include <cmath>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/AutoClass.h"
#include "data/DataOutlet.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDPolygon2DObj;

namespace {

constexpr double kTolerance = 1e-13;
constexpr int16_t kProfileSegments = 16;

bool Positive(double v) { return v > kTolerance; }

}  // namespace

double TrajectorySlope(double trajectory) {
  const double t = std::fabs(trajectory) <= kTolerance ? 25 : trajectory;
  // The arctangent of the angle in radians, not its tangent: the spray's
  // arc rises to 0.6 of the reach times that.
  return std::atan(t * M_PI / 180);
}

KDObjectHandle MakeTrajectoryProfile(double reach, double slope) {
  YDPolygon2D path;
  const double rise = 0.6 * reach * slope;
  path.AddVertex(0, 0);
  path.AddVertex(0.6 * reach, rise, YDFC::Math::kVertexBezier);
  path.AddVertex(reach, rise, YDFC::Math::kVertexBezier);
  path.AddVertex(reach, 0);
  path.SetClosed(false);
  YDPolygon2DObj source(path);
  if (!source.GetHandle()) return nullptr;
  KDObjectHandle cut = gSDK->ConvertToPolygonN(source.GetHandle(), 0, kProfileSegments);
  source.DeleteObject(false);
  return cut;
}

std::vector<YDPoint2D> StripProfilePoints(int32_t pattern, double w, double l, std::vector<SStripJoin>& joins) {
  joins.clear();
  switch (pattern) {
    case 1:
    case 2: {
      // Towards the far edge, the far corner and the near side; the far
      // corner joins each neighbour.
      const double x = pattern == 1 ? w : -w;
      joins = {{1, 0, true, false}, {1, 2, true, false}};
      return {{0, l}, {x, l}, {x, 0}};
    }
    case 3:
      joins = {{0, 1, true, false}, {1, 2, true, false}, {2, 3, true, false}};
      return {{-w / 2, 0}, {-w / 2, l}, {w / 2, l}, {w / 2, 0}};
    case 4:
      joins = {{0, 1, true, false}, {1, 2, true, false}, {2, 3, true, false}, {3, 0, true, false}};
      return {{-w / 2, -l / 2}, {w / 2, -l / 2}, {w / 2, l / 2}, {-w / 2, l / 2}};
    case 5:
      joins = {{0, 1, true, true}, {1, 2, true, false}, {2, 3, true, true}};
      return {{0, -l / 2}, {w, -l / 2}, {w, l / 2}, {0, l / 2}};
    default:
      return {};
  }
}

std::vector<YDPoint3D> StandProfile(const YDPolygon2D& profile, const YDPoint2D& toward) {
  // Stood up about the x axis (its height becomes z), then turned about z
  // to face the point.
  const double angle = std::atan2(toward.y, toward.x), c = std::cos(angle), s = std::sin(angle);
  std::vector<YDPoint3D> out;
  for (size_t i = 0; i < profile.GetVertexCount(); ++i) {
    const YDPoint2D& p = profile.GetVertexAt(i);
    out.emplace_back(p.x * c, p.x * s, p.y);
  }
  return out;
}

void DrawCoverage3D(KDObjectHandle outlet, Data::CDataOutlet& data, bool design, int32_t classKind) {
  Data::CAutomatricClass classes;
  const double slope = TrajectorySlope(data.GetReal("Nozzle Trajectory"));
  const int32_t pattern = data.GetArcPatternKind();
  if (pattern == 0) {
    const double r = data.GetEffectiveRadius(design), a = data.GetNormalizedArc();
    if (!Positive(r) || !Positive(a)) return;
    YDFC::Math::YDTransformMatrix placed;
    YDObject(outlet).GetEntityMatrix(placed);
    const YDPoint3D u = placed.GetUVector();
    KDObjectHandle sweep = gSDK->CreateSweep(std::atan2(u.y, u.x) * 180 / M_PI, a, 10, 0);
    if (!sweep) return;
    if (KDObjectHandle profile = MakeTrajectoryProfile(r, slope)) JD_AddObjectToContainer(gHostCallBack, profile, sweep);
    // Turned back by the outlet's own turn, which the start angle carries,
    // and set on its axis: the profile's height upright, its reach level.
    YDFC::Math::YDTransformMatrix frame = placed.GetInverse();
    frame.SetOffset(0, 0, 0);
    frame.RotateLocalZ(90);
    frame.RotateLocalX(90);
    YDObject(sweep).SetEntityMatrix(frame);
    classes.ApplyKindClass(sweep, classKind);
    return;
  }
  double w = 0, l = 0;
  data.GetEffectiveRadii(design, w, l);
  if (!Positive(w) || !Positive(l)) return;
  std::vector<SStripJoin> joins;
  const std::vector<YDPoint2D> points = StripProfilePoints(pattern, w, l, joins);
  std::vector<std::vector<YDPoint3D>> profiles;
  for (const YDPoint2D& p : points) {
    YDPolygon2D flat;
    if (KDObjectHandle cut = MakeTrajectoryProfile(p.Length(), slope)) {
      YDPolygon2DObj(cut).GetPolygon(flat);
      gSDK->DeleteObject(cut, false);
    }
    profiles.push_back(StandProfile(flat, p));
  }
  KDObjectHandle last = nullptr;
  for (const SStripJoin& join : joins) {
    YDFC::YDObjects::YDGroupObj group;
    if (!group.GetHandle()) continue;
    for (size_t i : {join.a, join.b}) {
      YDFC::YDObjects::YDPolygon3DObj outline{YDFC::Math::YDPolygon3D(profiles[i])};
      if (outline.GetHandle()) group.AddObject(outline.GetHandle());
    }
    if (KDObjectHandle loft = gSDK->CreateLoft(group.GetHandle(), join.flag1, join.flag2)) last = loft;
    group.DeleteObject(false);
  }
  if (last) classes.ApplyKindClass(last, classKind);
}

}  // namespace Irrigation::Extensions
