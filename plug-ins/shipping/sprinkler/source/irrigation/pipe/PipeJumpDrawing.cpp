// The pipe's jumps: where another pipe crosses it and the crossing is shown
// here, the drawn path is cut by a circle about the crossing and an arc over
// the crossing drawn instead. Kept jumps keep their handle; the other pipes
// touched are regenerated so that their drawing follows.
#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "network/Crossings.h"
#include "pipe/ExtPipeObj.h"
#include "tools/PathGeometry.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDArc2D;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDArcObj;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDPolygon2DObj;

namespace {

// The most pieces one cut gives.
constexpr int32_t kMaxParts = 16;

bool IsPathType(KDObjectHandle h) {
  const int16_t type = gSDK->GetObjectType(h);
  return type == 3 || type == 5 || type == 21;
}

YDPolygon2D PolygonOf(KDObjectHandle h) {
  YDPolygon2D p;
  if (IsPathType(h)) YDPolygon2DObj(h).GetPolygon(p);
  return p;
}

// Cuts one piece by the circle about p through the apex; the arc drawn and
// its handle answered. The circle is met on the piece, its meetings placed
// along the pipe's path about the passage of the crossing (the second one
// at a path's crossing with itself): a piece the circle does not both enter
// and leave is not cut.
// Two accounts of the crossing's flag disagree. The jump drawing calls
// it a from-end flag and stores a jump's distance measured from the path's
// end when it is set. The pipe record, which owns the crossings and the
// stored jumps, defines it as the second passage of the path through a
// point where it crosses itself, measures every crossing's station from
// the path's start (to that second passage when the flag is set), and
// compares the stored jumps' distances with those stations when it decides
// which hidden crossings a jump covers and which stored jump a crossing
// keeps. The record's meaning holds, here and wherever a jump's distance is
// measured: a distance from the end would be compared with one from the
// start.
bool MakeJumpArc(const YDPoint2D& p, const YDPoint2D& apex, KDObjectHandle piece, bool old, bool secondPass,
                 double scale, KDObjectHandle pipe, const YDPolygon2D& path, std::vector<KDObjectHandle>& made,
                 YDPoint2D& handle) {
  const double r = p.DistanceTo(apex);
  if (!(r > 0) || !std::isfinite(r)) return false;
  const double tolerance = 0.01 * scale;
  // The circle about the crossing becomes the jump's arc once the piece is
  // cut; it goes again when nothing is cut.
  YDArcObj circle(p, r);
  if (!circle.GetHandle()) return false;
  auto fail = [&] {
    YDObject::DeleteObject(circle.GetHandle(), false);
    return false;
  };
  YDPoint2D q1, q2;
  bool before = false, after = false;
  // The module's account of the path geometry calls this look-up
  // IntersectCircleWithPath; the geometry code that owns it names it
  // ArcCrossingsAroundCenter, and that name holds.
  if (!Tools::ArcCrossingsAroundCenter(piece, circle.GetHandle(), q1, q2, before, after, secondPass ? 2 : 1, &path,
                                       tolerance))
    return fail();
  WorldPt breaks[2];
  breaks[0].x = q2.x;
  breaks[0].y = q2.y;
  breaks[1].x = q1.x;
  breaks[1].y = q1.y;
  KDObjectHandle parts[kMaxParts] = {};
  int32_t count = 0;
  if (!gSDK->SplitPolyline(piece, breaks, 2, parts, kMaxParts, count) || count <= 0) return fail();
  for (int32_t i = 0; i < std::min(count, kMaxParts); ++i) {
    const YDPolygon2D part = PolygonOf(parts[i]);
    const size_t n = part.GetVertexCount();
    const bool inside = n >= 2 && ((part.GetVertexAt(0).IsNear(q1, tolerance) && part.GetVertexAt(n - 1).IsNear(q2, tolerance)) ||
                                   (part.GetVertexAt(0).IsNear(q2, tolerance) && part.GetVertexAt(n - 1).IsNear(q1, tolerance)));
    if (n < 2 || inside) {
      YDObject::DeleteObject(parts[i], false);
    } else {
      gSDK->InsertObjectAt(parts[i], piece);
      made.push_back(parts[i]);
    }
  }
  YDPoint2D o = p + (apex - p).GetNormalized() * r;
  // An apex on the pipe itself: the jump goes to the perpendicular side,
  // the direction of travel turned clockwise.
  if (o.IsNear(q1, Tools::kPathTolerance) || o.IsNear(q2, Tools::kPathTolerance))
    o = p + (q2 - q1).Perpendicular().GetNormalized() * r;
  const YDArc2D arc(q1, o, q2);
  circle.SetArc(arc);
  CExtPipeObj_EventSink::ApplyPipeClass(circle.GetHandle(), pipe);
  circle.GetObjectAttr().SetFillNone();
  handle = old ? o : arc.GetMidPoint();
  return true;
}

}  // namespace

std::vector<std::pair<CExtPipeObj_EventSink::SOpenCrossing, YDPoint2D>> CExtPipeObj_EventSink::MatchStoredJumps(
    const std::vector<SStoredJump>& stored, std::vector<SOpenCrossing>& open, double scale) {
  const double tolerance = 0.01 * scale;
  // At a crossing of the path with itself the distance along the path tells
  // the two passages apart.
  auto sameDistance = [](double a, double b) {
    return std::fabs(a - b) <= 0.01 * std::max(std::fabs(a), std::fabs(b));
  };
  std::vector<std::pair<SOpenCrossing, YDPoint2D>> kept;
  for (const SStoredJump& jump : stored) {
    for (size_t k = 0; k < open.size(); ++k) {
      if (!open[k].at.IsNear(jump.crossing, tolerance)) continue;
      if (open[k].own && !sameDistance(open[k].distance, jump.distance)) continue;
      kept.emplace_back(open[k], jump.handle);
      open.erase(open.begin() + long(k));
      break;
    }
  }
  return kept;
}

bool CExtPipeObj_EventSink::ApplyJump(const SOpenCrossing& c, const YDPoint2D& apex, bool old, double scale,
                                      KDObjectHandle h, Data::CObjPipe& pipe, std::vector<KDObjectHandle>& pieces,
                                      std::vector<SStoredJump>& jumps) {
  // A crossing that cannot be found is drawn with no jump.
  int32_t other = 0;
  size_t position = 0;
  // GetCrossingKey is what the module's account of its services calls this; the pipe record's own account names
  // it GetCrossingAt, and that name holds.
  pipe.GetCrossingAt(c.number, other, position);
  Data::SPipeCrossing crossing;
  if (!pipe.GetCrossing(other, position, crossing)) return false;
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::vector<KDObjectHandle> made;
    YDPoint2D handle;
    if (!MakeJumpArc(c.at, apex, pieces[i], old, c.secondPass, scale, h, pipe.GetPath(), made, handle)) continue;
    YDObject::DeleteObject(pieces[i], false);
    pieces.erase(pieces.begin() + long(i));
    pieces.insert(pieces.end(), made.begin(), made.end());
    jumps.push_back(
        // PositionOnPath is what the module's account of its services calls this; the path geometry's own account
        // names it DistanceAlongPath, and that name holds.
        {c.at, handle, int32_t(c.number), Tools::DistanceAlongPath(pipe.GetPath(), c.at, c.secondPass ? 2 : 1)});
    crossing.jumpRadius = handle.DistanceTo(c.at);
    crossing.jumpDirection = (handle - c.at).GetNormalized();
    pipe.SetCrossing(other, position, crossing);
    return true;
  }
  return false;
}

std::vector<SStoredJump> CExtPipeObj_EventSink::DrawJumps(KDObjectHandle h, std::vector<KDObjectHandle>& pieces,
                                                          double scale, Data::CObjPipe& pipe) {
  std::vector<KDObjectHandle> touched;
  std::vector<Data::SJumpCandidate> visible;
  // FindCrossings is what the module's account of its services calls this; the pipe record's own account names it
  // UpdateCrossings, and that name holds.
  pipe.UpdateCrossings(visible, touched);

  // The shown crossings in the pipe's frame, by their global crossing index.
  std::vector<SOpenCrossing> open;
  for (const Data::SJumpCandidate& c : visible) {
    int32_t other = 0;
    size_t position = 0;
    // GetCrossingKey is what the module's account of its services calls this; the pipe record's own account names
    // it GetCrossingAt, and that name holds.
    pipe.GetCrossingAt(size_t(c.crossingIndex), other, position);
    open.push_back({size_t(c.crossingIndex), c.point, c.isSecondPass, other == pipe.GetRefNumber(), c.station,
                    c.jumpRadius, c.jumpDirection});
  }

  // Stored jumps whose crossing is still there keep their handle.
  const auto kept = MatchStoredJumps(ReadStoredJumps(pipe), open, scale);
  std::vector<SStoredJump> jumps;
  for (const auto& [c, handle] : kept) ApplyJump(c, handle, true, scale, h, pipe, pieces, jumps);
  for (const SOpenCrossing& c : open) {
    YDPoint2D apex = c.at + YDPoint2D(10 * scale, 10 * scale);
    if (std::fabs(c.jumpRadius) > 1e-13) apex = c.at + c.jumpDirection.GetNormalized() * c.jumpRadius;
    ApplyJump(c, apex, false, scale, h, pipe, pieces, jumps);
  }
  pipe.SetCrossingsFrozen(false);
  // The jumps and the radii drawn go into the record, saved once.
  WriteStoredJumps(pipe, jumps);

  // The other pipes follow, each regenerated without searching again. Their
  // network data are stored with Save, the connected-object record's own
  // name for what the module's account of its services calls
  // StoreConnections.
  for (KDObjectHandle other : touched) {
    Data::CObjPipe neighbour(other);
    neighbour.SetNeighbourFlag(true);
    neighbour.Save();
  }
  for (KDObjectHandle other : touched) {
    gSDK->ResetObject(other);
    Data::CObjPipe neighbour(other);
    neighbour.SetNeighbourFlag(false);
    neighbour.Save();
  }
  return jumps;
}

}  // namespace Irrigation::Extensions
