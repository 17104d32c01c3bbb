// The offset engine: the side and distance for each collected object, the
// dispatch to the routine of its kind, and what becomes of the results (kept
// as undoable objects next to their sources, or drawn and deleted for the
// preview).
#include <cmath>
#include <vector>

#include "HostRoutines.h"
#include "IDTMSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "OffsetState.h"
#include "TaggedValueRecord.h"
#include "ydfc/math/ArcObjectGeometry.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/HostObjectGeometry.h"
#include "ydfc/math/OffsetSegment.h"
#include "ydfc/math/PolyVertexReader.h"

namespace Offset {

using YDFC::Math::OffsetSegment;

namespace {
std::vector<KDObjectHandle> gPendingScratch;
}  // namespace

void DeleteScratchLater(KDObjectHandle object) {
  if (object) gPendingScratch.push_back(object);
}

void FlushScratch() {
  std::vector<KDObjectHandle> pending;
  pending.swap(gPendingScratch);
  for (KDObjectHandle h : pending) JD_DeleteObject(gHostCallBack, h, false);
}

void NotifySiteModel(KDObjectHandle object, int16_t kind) {
  void* raw = nullptr;
  if (JD_YDQueryInterface(IID_IDTMSupport, &raw) != 0 || !raw) return;
  auto* service = static_cast<Yardlow::Extension::IDTMSupport*>(raw);
  if (service->IsEnabled()) service->NotifyObject(object, kind);
  service->Release();
}

namespace {

double Sign(double v) { return v < 0 ? -1 : 1; }

// The signed distance of p from an arc as the SDK's arc reader gives it
// (positive outside its circle, whatever the arc's direction); false when
// the object is no arc, or, when a circular one is asked for, an elliptical
// arc.
bool ArcSignedDistance(KDObjectHandle arc, const WorldPt& p, double& out, bool circularOnly) {
  const YDFC::Math::ArcObjectGeometry geometry(gHostCallBack, arc);
  if (!geometry.IsValid()) return false;
  if (circularOnly && !NearlyEqual(geometry.GetRadiusX(), geometry.GetRadiusY())) return false;
  out = geometry.SignedDistance(p);
  return true;
}

double LineSignedDistance(KDObjectHandle line, const WorldPt& p) {
  WorldPt a{}, b{};
  JD_GetEndPoints(gHostCallBack, line, &a, &b);
  return OffsetSegment(a, b).SignedDistance(p);
}

bool HostDistance(KDObjectHandle o, const WorldPt& p, double& out) {
  double d = 0;
  // Host routine 829, the point's distance from an object: signed, negative
  // inside a closed outline, positive outside or right of an open path.
  if (!JD_PointDistanceToObject(gHostCallBack, o, p, &d)) return false;
  out = d;
  return true;
}

// The signed distance of p from a polygon as the SDK's polygon reader
// gives it: negative inside a closed outline.
bool ReaderDistance(KDObjectHandle poly, const WorldPt& p, double& out) {
  const double d = YDFC::Math::PolyVertexReader(gHostCallBack, poly).SignedDistance(p);
  if (d == YDFC::Math::PolyVertexReader::kNoResult) return false;
  out = d;
  return true;
}

// The signed distance of p from a polygon made of o at a resolution, taken
// by the given measure (the polygon reader's by default).
bool PolygonDistance(KDObjectHandle o, int16_t segments, const WorldPt& p, double& out,
                     bool (*measure)(KDObjectHandle, const WorldPt&, double&) = ReaderDistance) {
  KDObjectHandle poly = gSDK->CreatePolygonFromObject(o, false, segments);
  if (!poly) return false;
  const bool ok = measure(poly, p, out);
  JD_DeleteObject(gHostCallBack, poly, false);
  return ok;
}

// A vertex path or polyline measured on its polygon at 32 segments, which is
// closed where it ends on its first corner vertex (the repeated vertex
// removed).
bool PathDistance(KDObjectHandle o, const WorldPt& p, double& out) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle poly = gSDK->CreatePolygonFromObject(o, false, 32);
  if (!poly) return false;
  const int16_t n = JD_GetPolyVertexCount(cb, poly);
  if (n > 2) {
    WorldPt a{}, b{};
    int16_t ta = 0, tb = 0;
    double ra = 0, rb = 0;
    JD_GetPolyVertex(cb, poly, 1, &a, &ta, &ra);
    JD_GetPolyVertex(cb, poly, n, &b, &tb, &rb);
    if (ta == 0 && tb == 0 && NearlyEqual(a.x, b.x) && NearlyEqual(a.y, b.y)) {
      JD_DeletePolyVertex(cb, poly, n);
      JD_SetPolyClosed(cb, poly, true);
    }
  }
  const bool ok = ReaderDistance(poly, p, out);
  JD_DeleteObject(cb, poly, false);
  return ok;
}

}  // namespace

double GroupSignedDistance(KDObjectHandle group, const WorldPt& p) {
  CallBackBlock* cb = gHostCallBack;
  double best = 1e20, value = 0;
  for (KDObjectHandle m = JD_FirstMemberObject(cb, group); m; m = JD_NextObject(cb, m)) {
    switch (gSDK->GetObjectType(m)) {
      case kLine:
        value = LineSignedDistance(m, p);
        break;
      case kPolygon:
        ReaderDistance(m, p, value);
        break;
      case kRect:
      case kRoundRect:
        PolygonDistance(m, 16, p, value);
        break;
      case kVertexPath:
      case kPolyline:
        PathDistance(m, p, value);
        break;
      case kArc:
        ArcSignedDistance(m, p, value, true);
        break;
      case kGroup:
        value = GroupSignedDistance(m, p);
        break;
      default:
        break;  // the previous member's value stands
    }
    if (!NearlyZero(value) && std::fabs(value) < std::fabs(best)) best = value;
  }
  return best;
}

namespace {

// The NURBS curve of a 3D polygon, made from a copy linked after it whose
// auxiliary polylines are removed first; null when it cannot be converted.
// Host routines: 1234 links a fresh duplicate after its source, 821 converts
// an object to a NURBS curve (preference 9871 on meanwhile).
KDObjectHandle CurveOfPoly3D(KDObjectHandle o) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle copy = JD_DuplicateObject(cb, o);
  if (!copy) return nullptr;
  JD_RelinkObject(cb, copy, o);
  for (KDObjectHandle aux = JD_FirstAuxObject(cb, copy); aux;) {
    KDObjectHandle next = JD_NextObject(cb, aux);
    if (gSDK->GetObjectType(aux) == kPolyline) JD_DeleteObject(cb, aux, false);
    aux = next;
  }
  // 9871 is on only around the conversion: the caller's setting comes back.
  bool before = false;
  const bool known = JD_GetPreference(cb, 9871, &before);
  const bool on = true, off = false;
  JD_SetPreference(cb, 9871, &on);
  KDObjectHandle curve = JD_ConvertToNurbsCurve(cb, copy, true);
  JD_SetPreference(cb, 9871, known ? &before : &off);
  JD_DeleteObject(cb, copy, false);
  return curve;
}

}  // namespace

void SignedOffsetForPoint(const WorldPt& p, OffsetJob& job, int16_t& status, KDObjectHandle o) {
  double f = job.ByPoint() ? 0 : job.distance;
  bool noDistance = false;
  // A curve's distance as the host measured it; it reads 1e20 while the host
  // gave none.
  double measuredValue = 1e20;
  const int16_t type = gSDK->GetObjectType(o);
  switch (type) {
    case kLine:
      f = LineSignedDistance(o, p);
      break;
    case kRect:
    case kOval:
    case kRoundRect:
      // Measured by the host on the fine polygon, as the other outlines are.
      if (!PolygonDistance(o, 512, p, f, HostDistance)) f = 0, noDistance = true;
      break;
    case kPolygon:
    case kVertexPath:
    case kPolyline:
    case kCurveKind113:
      if (!HostDistance(o, p, f)) f = 0, noDistance = true;
      break;
    case kPoly3D:
    case kNurbsCurve: {
      // A curve in space is measured in world coordinates, a 3D polygon on
      // the curve made of it, a curve on its path.
      WorldPt3 world{};
      WorldPt q = p;
      if (gSDK->PlanarToWorldPoint(gSDK->GetPlanarRef(o), p, world)) q.x = world.x, q.y = world.y;
      KDObjectHandle measured = type == kPoly3D ? CurveOfPoly3D(o) : JD_GetObjectPath(gHostCallBack, o);
      if (measured && HostDistance(measured, q, measuredValue))
        f = measuredValue;
      else
        f = 0, noDistance = true;
      if (measured) JD_DeleteObject(gHostCallBack, measured, false);
      break;
    }
    case kArc:
      ArcSignedDistance(o, p, f, false);
      break;
    case kGroup:
      f = GroupSignedDistance(o, p);
      break;
    case kWall: {
      // A temporary line through the wall's end points, read back.
      WorldPt a{}, b{};
      JD_GetEndPoints(gHostCallBack, o, &a, &b);
      if (KDObjectHandle line = JD_CreateLine(gHostCallBack, a, b)) {
        f = LineSignedDistance(line, p);
        JD_DeleteObject(gHostCallBack, line, false);
      }
      break;
    }
    case kRoundWall: {
      KDObjectHandle in[1] = {o}, out[1] = {nullptr};
      if (JD_HostRequest(gHostCallBack, 3656, in, out) && out[0]) {
        ArcSignedDistance(out[0], p, f, false);
        JD_DeleteObject(gHostCallBack, out[0], false);
      }
      break;
    }
    default:
      f = 0;
  }
  // Mode-bar group 1 tells the mode: 1 by distance, 2 by point.
  if (JD_GetModeBarGroupValue(gHostCallBack, 1) == 1) {
    if (f != 0) {
      status = 1;
      job.distance = Sign(f) * std::fabs(job.distance);
    } else {
      status = type == kNurbsCurve && noDistance && measuredValue == 1e20 ? 2 : 0;
      job.distance = 0;
    }
  } else {
    status = 0;
    job.distance = f;
  }
}

bool CurrentPointOnObjectPlane(int32_t index, KDObjectHandle o, WorldPt& out) {
  if (!o || gSDK->GetObjectType(o) <= 0) return false;
  out.x = out.y = 1e100;
  if (index < 0)
    gSDK->GetCursorPoint(out);
  else
    gSDK->GetToolPoint(index, out);
  // The point was taken on the active (or screen) plane; it is expressed on
  // the object's plane when that is another one.
  uint8_t screen = 0;
  gSDK->GetHostVariable(409, &screen);
  const int32_t a = gSDK->GetPlanarRef(o);
  const int32_t b = screen ? gSDK->GetScreenPlanarRef() : gSDK->GetActivePlanarRef();
  if (a == b) return true;
  WorldPt3 world{};
  const auto fallback = [&] {
    gSDK->PlanarToWorldPoint(b, out, world);
    gSDK->WorldToPlanarPoint(a, world, out);
  };
  if (b == 0) {
    gSDK->LayerToWorldPoint(out, world);
    gSDK->WorldToPlanarPoint(a, world, out);
    return true;
  }
  WorldPt3 c{};
  const bool hasCursor = gSDK->GetCursorPoint3D(c);
  const bool in3D = gSDK->IsViewIn3D();
  if (a == 0) {
    // In a 3D view the cursor's own 3D point lies on the layer.
    if (in3D && hasCursor) {
      gSDK->Point3DToLayerPoint(c, out);
    } else {
      gSDK->PlanarToWorldPoint(b, out, world);
      gSDK->WorldToLayerPoint(world, out);
    }
    return true;
  }
  const int32_t clicks = gSDK->GetToolPointCount();
  WorldPt3 t{};
  const bool hasClick = clicks > 0 && gSDK->GetToolPoint3D(clicks - 1, t);
  TransformMatrix ma{}, mb{};
  const bool hasA = gSDK->GetPlanarRefMatrix(a, ma), hasB = gSDK->GetPlanarRefMatrix(b, mb);
  const auto inFrameOfA = [&] {
    WorldPt3 local{};
    YDFC::Math::HostMatrixInverseTransformPoint(c, ma, local);
    out.x = local.x, out.y = local.y;
  };
  if (in3D) {
    if (!hasCursor) {
      fallback();
      return true;
    }
    const bool onTheClick = hasClick && NearlyEqual(t.x, c.x) && NearlyEqual(t.y, c.y) && NearlyEqual(t.z, c.z);
    if (!onTheClick && hasA) {
      inFrameOfA();
      return true;
    }
  }
  // A point the plane it was taken on sees edge-on cannot be carried over.
  if (hasCursor && hasB) {
    WorldPt3 v{};
    YDFC::Math::HostMatrixInverseTransformPoint(c, mb, v);
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(NearlyZero(v.x) && NearlyZero(v.y) && NearlyZero(v.z)) && length > 0) v.z /= length;
    if (std::fabs(v.z) <= 1e-6) {
      fallback();
      return true;
    }
  }
  if (hasCursor && hasA)
    inFrameOfA();
  else
    fallback();
  return true;
}

void OffsetJob::DetectSide() {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle g = gSDK->CreateGroup();
  if (!g) return;
  // The open paths, held apart: the first one alone, each further one
  // placed at the stacking position of the one before it. The chain enters
  // the group in the items' order, whatever their stacking.
  std::vector<KDObjectHandle> chain;
  bool giveUp = false;
  for (int16_t i = 0; i < itemCount && !giveUp; ++i) {
    KDObjectHandle copy = gSDK->DuplicateObject(items[size_t(i)].workingCopy);
    if (!copy) continue;
    const int16_t t = gSDK->GetObjectType(copy);
    double start = 0, sweep = 0;
    const bool closedPath = (t == kPolygon || t == kPolyline) && gSDK->IsPolyClosed(copy);
    const bool fullArc = t == kArc && gSDK->GetArcData(copy, start, sweep) && sweep == 360;
    if (t == kPoly3D || t == kNurbsCurve || t == kCurveKind113) {
      JD_DeleteObject(cb, copy, false);
      giveUp = true;
    } else if (closedPath || fullArc || (t != kLine && t != kPolygon && t != kPolyline && t != kArc)) {
      gSDK->AddObjectToContainer(copy, g);
    } else {
      if (!chain.empty()) gSDK->InsertObjectAt(copy, chain.back());
      chain.push_back(copy);
    }
  }
  if (!giveUp) {
    const double c = GroupSignedDistance(g, cursor);
    double result;
    if (JD_FirstMemberObject(cb, g) && gSDK->IsPointInObject(g, cursor)) {
      result = -std::fabs(c);
    } else if (!chain.empty()) {
      for (KDObjectHandle m : chain) gSDK->AddObjectToContainer(m, g);
      chain.clear();
      result = GroupSignedDistance(g, cursor);
    } else {
      result = std::fabs(c);
    }
    distance = result;
  }
  for (KDObjectHandle m : chain) JD_DeleteObject(cb, m, false);
  JD_DeleteObject(cb, g, false);
}

void OffsetJob::Run(bool commit, bool& nothingMade) {
  CallBackBlock* cb = gHostCallBack;
  double d = distance;
  DetectSide();
  if ((distance < 0) != (d < 0) && distance != 0 && d != 0) d = -d;
  distance = d;
  nothingMade = true;
  bool wallSeen = false;
  // The first wall is this run's: a run after the working copies were made
  // again must not keep a handle of the last one's.
  firstWall = nullptr;
  KDObjectHandle lastWall = nullptr;
  KDObjectHandle firstWallSource = nullptr;  // the wall step's model and anchor
  for (int16_t i = 0; i < itemCount; ++i) {
    OffsetJobItem& item = items[size_t(i)];
    item.processed = 1;
    KDObjectHandle w = item.workingCopy;
    int16_t t = gSDK->GetObjectType(w);
    KDObjectHandle made = nullptr;
    bool finished = false;
    bool converted = false;
    KDObjectHandle tempLine = nullptr;
    if (t == kWall || t == kRoundWall) {
      // Walls are rebuilt after every other object, in one step; they are
      // brought together in their list for the host's path of them (host
      // routine 110 puts an object right behind another in its list).
      if (!firstWall) {
        firstWall = w;
        firstWallSource = item.source;
      } else
        JD_MoveObjectAfter(cb, w, lastWall);
      lastWall = w;
      wallSeen = true;
      if (ByPoint()) break;
      continue;
    }
    if (t == kPolygon || t == kPolyline) {
      const int16_t n = JD_GetPolyVertexCount(cb, w);
      if (n < 2) return;  // one vertex anywhere stops the whole run
      if (n == 2) {
        WorldPt a{}, b{};
        int16_t type = 0;
        double radius = 0;
        JD_GetPolyVertex(cb, w, 1, &a, &type, &radius);
        JD_GetPolyVertex(cb, w, 2, &b, &type, &radius);
        tempLine = JD_CreateLine(cb, a, b);
        converted = tempLine != nullptr;
        if (converted) t = kLine;
      }
    }
    if (t == kRect && settings.smoothCorners) t = kPolygon;
    switch (t) {
      case kLine:
        made = OffsetLine(item, *this, d, converted, tempLine, commit, nothingMade);
        break;
      case kRect:
        made = OffsetRectangle(item, *this, d, nothingMade);
        break;
      case kOval:
        made = OffsetOval(item, *this, d, nothingMade);
        break;
      case kRoundRect:
        made = OffsetRoundRect(item, *this, d, nothingMade);
        break;
      case kPolygon:
      case kVertexPath:
      case kPolyline:
        made = OffsetPolygon(item, *this, d, nothingMade, commit, finished);
        break;
      case kArc:
        made = OffsetArc(item, *this, d, nothingMade);
        break;
      case kGroup:
        made = OffsetGroup(item, *this, d, nothingMade, commit, finished);
        break;
      case kPoly3D:
      case kNurbsCurve:
      case kCurveKind113:
        made = OffsetCurve3D(item, *this, d, nothingMade, commit);
        break;
      default:
        break;
    }
    if (!made) item.processed = 0;
    if (made && !commit) {
      JD_DeleteObject(cb, made, false);
    } else if (made && commit && !finished) {
      YDFC::Math::CopyObjectAttributes(cb, item.source, made);
      TaggedValueRecord v{};
      if (JD_GetObjectVariable(cb, w, 500, &v) && v.type == kTaggedBool && v.value[0] != 0) {
        gSDK->SetObjectTexture(made, gSDK->GetNewObjectTexture(w, 3, true), 3);
      }
      gSDK->SetPlanarRef(made, gSDK->GetPlanarRef(item.source));
      JD_MoveObjectAfter(cb, made, item.source);
      NotifySiteModel(made, 1);
      JD_RecordNewObjectForUndo(cb, made);
    }
    // The created objects, which are selected at the end, are the ones the
    // routines put there themselves: lines, polygon pieces and curves in
    // space; new shapes, arcs, groups and walls are not among them.
    if (ByPoint()) break;
  }
  if (!wallSeen) return;
  nothingMade = false;
  // The host's paths of the walls' centre lines: of the walls standing
  // together from the first.
  struct WallPath {
    KDObjectHandle first;
    int32_t count;
  } in{firstWall, 0}, out{nullptr, 0};
  for (int16_t i = 0; i < itemCount; ++i) {
    const int16_t t = gSDK->GetObjectType(items[size_t(i)].workingCopy);
    in.count += t == kWall || t == kRoundWall;
  }
  wallPath = JD_HostRequest(cb, 3658, &in, &out) ? out.first : nullptr;
  wallPathCount = wallPath ? out.count : 0;
  OffsetWalls(*this, firstWallSource, commit);
}

void OffsetJob::SelectCreated() {
  for (KDObjectHandle o : created) {
    gSDK->SetObjectSelected(o, true);
    NotifySiteModel(o, 1);
  }
}

void OffsetJob::DiscardWorkingCopies(bool commit) {
  CallBackBlock* cb = gHostCallBack;
  for (int16_t i = 0; i < itemCount; ++i) {
    OffsetJobItem& item = items[size_t(i)];
    if (item.workingCopy && item.workingCopy != firstWall) DeleteScratchLater(item.workingCopy);
    item.workingCopy = nullptr;
    if (commit && item.processed) {
      if (settings.offsetSource) {
        JD_RecordObjectBeforeDelete(cb, item.source);
        NotifySiteModel(item.source, 4);
        JD_DeleteObject(cb, item.source, true);
      } else {
        JD_RecordObjectBeforeChange(cb, item.source);
        JD_SetObjectSelected(cb, item.source, false);
      }
    }
  }
  if (firstWall) DeleteScratchLater(firstWall);
  firstWall = nullptr;
  if (wallPath) DeleteScratchLater(wallPath);
  wallPath = nullptr;
  for (KDObjectHandle o = gSDK->GetFirstSelectedObject(); o; o = gSDK->GetNextObject(o))
    // JD_IsObjectSelected is the host's ISDK::IsObjectSelected.
    if (JD_IsObjectSelected(cb, o)) gSDK->ResetObject(o);
}

}  // namespace Offset
