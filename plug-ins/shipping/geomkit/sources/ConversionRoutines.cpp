// Simple shapes to polygons and polylines, and the revision cloud.
#include <cmath>
#include <cstdint>
#include <vector>

#include "ConversionRoutines.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Platform.h"
#include "mathutils/mathutils.h"
#include "offset/Offset.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Geomkit {

using namespace MathUtils;
using YDFC::ExtensionSupport::PluginLibraryValueRecord;

namespace {

// These are the type numbers GetObjectType returns. ConvertToPolyline switches on them, while
// Polygonize and Cloud use them to test what they were given.
constexpr int16_t kLine = 2, kPolygon = 5, kArc = 6, kPolyline = 21, kPolygon3D = 25;

// The undo record has to be made while the object still exists, so it comes before the delete.
void RemoveWithUndo(KDObjectHandle h) {
  gSDK->RecordObjectBeforeDelete(h);
  gSDK->DeleteObject(h, true);
}

// Lines and arcs: the new polygon takes the source's plane and place, the
// source goes with undo.
KDObjectHandle FinishConversion(KDObjectHandle made, KDObjectHandle source) {
  // Both calls read from the source, so its removal has to stay the last step. The source handle
  // is dead afterwards and callers go on with the returned one.
  gSDK->SetPlanarRef(made, gSDK->GetPlanarRef(source));
  JD_Routine111(gHostCallBack, made, source);
  RemoveWithUndo(source);
  return made;
}

}  // namespace

// Replaces the object by a polyline and returns the new handle. Types without a case give null and
// stay untouched.
void ConvertToPolyline(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  KDObjectHandle h = t.GetArgument(0).GetHandle();
  KDObjectHandle result = nullptr;
  // A null handle or a missing gSDK gives type 0, which falls outside the range tested next, so
  // the result stays null.
  const int16_t type = h && gSDK ? gSDK->GetObjectType(h) : 0;
  if (type >= 2 && type <= 25) switch (type) {
      case kLine: {
        WorldPt s = Pt(kUnset, kUnset), e = Pt(kUnset, kUnset);
        JD_GetEndPoints(gHostCallBack, h, &s, &e);
        KDObjectHandle p = JD_CreatePolygon(gHostCallBack);
        JD_RecordNewObjectForUndo(gHostCallBack, p);
        JD_AddPolyVertex(gHostCallBack, p, s, 0, 0, true);
        JD_AddPolyVertex(gHostCallBack, p, e, 0, 0, true);
        result = FinishConversion(p, h);
        break;
      }
      case 3:
      case 4:
      case 13: {
        // The host converts a copy placed at the source's position. The source is then removed
        // with undo, so only the returned handle is usable afterwards.
        KDObjectHandle copy = gSDK->DuplicateObject(h);
        gSDK->InsertObjectAt(copy, h);
        JD_RecordNewObjectForUndo(gHostCallBack, copy);
        result = JD_ConvertToPolyline(gHostCallBack, copy, false);
        RemoveWithUndo(h);
        break;
      }
      case kPolygon:
      case kPolyline:
        // Already a polygon or polyline: the same handle comes back, with nothing created, deleted
        // or recorded.
        result = h;
        break;
      case kArc: {
        double start = 0, sweep = 0, rx = 0, ry = 0;
        WorldPt c = Pt(kUnset, kUnset);
        JD_GetArcInfo(gHostCallBack, h, &start, &sweep, &c, &rx, &ry);
        KDObjectHandle p = JD_CreatePolygon(gHostCallBack);
        JD_RecordNewObjectForUndo(gHostCallBack, p);
        // An open arc needs three vertices: start, middle and end, all on the circle. With start 0
        // and sweep 90 they sit at 0, 45 and 90 degrees, the middle one carrying the radius. A
        // sweep of 360 would put the first and last on the same spot, so a full circle gets four
        // vertices and is closed instead.
        if (sweep != 360) {
          JD_AddPolyVertex(gHostCallBack, p, Add(c, PolarPoint(start, rx)), 0, 0, true);
          JD_AddPolyVertex(gHostCallBack, p, Add(c, PolarPoint(start + sweep / 2, rx)), kVertexRadius, rx, true);
          JD_AddPolyVertex(gHostCallBack, p, Add(c, PolarPoint(start + sweep, rx)), 0, 0, true);
          gSDK->SetPolyClosed(p, false);
        } else {
          // Clockwise from the left: left, top, right, bottom.
          JD_AddPolyVertex(gHostCallBack, p, Pt(c.x - rx, c.y), 0, 0, true);
          JD_AddPolyVertex(gHostCallBack, p, Pt(c.x, c.y + rx), kVertexRadius, rx, true);
          JD_AddPolyVertex(gHostCallBack, p, Pt(c.x + rx, c.y), 0, 0, true);
          JD_AddPolyVertex(gHostCallBack, p, Pt(c.x, c.y - rx), kVertexRadius, rx, true);
          gSDK->SetPolyClosed(p, true);
        }
        result = FinishConversion(p, h);
        break;
      }
      case kPolygon3D: {
        YDFC::Math::YDPolygon2D poly;
        YDFC::YDObjects::YDPolygon3DObj(h).GetPolygon(poly);
        YDFC::YDObjects::YDPolygon2DObj made(poly);
        result = made.GetHandle();
        // The source is removed only once the flat polygon exists, so a failed conversion returns
        // null and leaves the 3D polygon in place.
        if (result) {
          gSDK->InsertObjectAt(result, h);
          JD_RecordNewObjectForUndo(gHostCallBack, result);
          RemoveWithUndo(h);
        }
        break;
      }
      default:
        break;
    }
  t.GetResult().SetHandle(result);
}

// The conversion consumes a duplicate, so the source object stays. The second argument goes to the
// host as the resolution, and the result lands on the active layer wherever the source was.
void ConvertToPolygon(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  KDObjectHandle h = t.GetArgument(0).GetHandle();
  KDObjectHandle result = nullptr;
  if (h) {
    KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, h);
    result = copy ? JD_ConvertToPolygonRes(gHostCallBack, copy, false, t.GetArgument(1).GetShort()) : nullptr;
    if (result) {
      JD_AddObjectToContainer(gHostCallBack, result, JD_GetActiveLayer(gHostCallBack));
      JD_RecordNewObjectForUndo(gHostCallBack, copy);
    }
  }
  t.GetResult().SetHandle(result);
}

// Only polygons and polylines are accepted, others give null. The source is kept, and the result
// goes into the current container rather than the active layer that ConvertToPolygon uses.
void Polygonize(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  KDObjectHandle h = t.GetArgument(0).GetHandle();
  const double length = t.GetArgument(1).GetReal();
  const bool straight = t.GetArgument(2).GetBool();
  KDObjectHandle result = nullptr;
  const int16_t type = h && gSDK ? gSDK->GetObjectType(h) : 0;
  if (type == kPolygon || type == kPolyline) {
    KDObjectHandle copy = gSDK->DuplicateObject(h);
    if (copy) {
      // Written as a negated comparison so that NaN is caught along with zero and negative
      // lengths. These, and lengths up to 1e-13, get the host's plain conversion instead of
      // resampling.
      if (!(length > 0) || std::fabs(length) <= 1e-13) {
        result = gSDK->ConvertToPolygon(copy, false);
      } else {
        YDFC::Math::YDPolygon2D source, pieces;
        YDFC::YDObjects::YDPolygon2DObj(copy).GetPolygon(source);
        source.FlattenAndResample(pieces, length, straight);
        result = YDFC::YDObjects::YDPolygon2DObj(pieces).GetHandle();
        // The pieces are a new object, so the working copy goes without undo; it was never
        // recorded.
        JD_DeleteObject(gHostCallBack, copy, false);
      }
    }
    if (result) {
      gSDK->AddObjectToContainer(result, gSDK->GetCurrentContainer());
      JD_RecordNewObjectForUndo(gHostCallBack, result);
    }
  }
  t.GetResult().SetHandle(result);
}

namespace {

bool SamePoint(const WorldPt& a, const WorldPt& b) { return AreNearlyEqual(a.x, b.x) && AreNearlyEqual(a.y, b.y); }

// The measures of one billow, an arc of radius r standing r * hf high over its chord. theta is
// half the arc's angle, and t is the tangent length from a corner vertex to where its rounding
// begins. Radius 100 with hf 0.5 gives theta 60 degrees, chord 173.2 and t 57.7. hf has to lie
// above 0 and below 2 for a usable arc.
struct Billow {
  double r = 0, theta = 0, chord = 0, t = 0, thetaDeg = 0;
  void From(double radius, double hf) {
    r = radius;
    theta = std::acos((r - r * hf) / r);
    chord = 2 * r * std::sin(theta);
    t = r * std::tan(theta / 2);
    thetaDeg = theta * 57.29577951308232;
  }
};

}  // namespace

// Walks the outline and sets billows end to end, each with a random radius, the last one sized to
// close on the first point. If that yields fewer than four, the outline is done again with half
// circles.
KDObjectHandle BuildCloud(KDObjectHandle P, double rMin, double rMax, double hf, bool convex,
                          bool removeIntersections) {
  int n = JD_GetPolyVertexCount(gHostCallBack, P);
  if (n <= 2) return nullptr;
  auto vertex = [&](int i) { return PolyVertexPoint(P, i); };
  // A repeated first vertex is dropped from the polygon itself, so the walk
  // and the polygon agree on where the outline starts.
  if (SamePoint(vertex(1), vertex(2))) {
    JD_DeletePolyVertex(gHostCallBack, P, 1);
    --n;
  }
  bool flag = false;
  if (!JD_GetObjectVariable(gHostCallBack, P, 652, &flag)) flag = false;
  // sign picks the side of the direction of travel on which billows bulge; the polygon's flag and
  // convex each reverse it.
  const double dir = flag ? -1 : 1, sign = convex ? dir : -dir;
  // This is host memory that nothing releases automatically, so each return from here on has to
  // free it.
  auto* pts = static_cast<WorldPt*>(JD_AllocateMemory(gHostCallBack, size_t(n) * sizeof(WorldPt)));
  if (!pts) return nullptr;
  for (int i = 0; i < n; ++i) pts[i] = vertex(1 + i);
  int64_t pint = 0;
  for (int i = 0; i + 1 < n; ++i) pint += int32_t(Distance(pts[i], pts[i + 1]));
  Billow b;
  b.From(YDFC::Math::MathUtils::RandomInRange(rMin, rMax), hf);
  KDObjectHandle C = JD_CreatePolygon(gHostCallBack);
  if (!C) {
    JD_FreeMemory(gHostCallBack, pts);
    return nullptr;
  }
  JD_AddPolyVertex(gHostCallBack, C, pts[0], 0, 0, true);
  WorldPt cur = pts[0], prev{};
  const int N = n + 1;
  int pending = 0, billows = 0;
  // Targets count from 2 to N, and N stands for the first point again, which closes the outline.
  auto target = [&](int i) { return i == N ? pts[0] : pts[i - 1]; };
  // Adds one billow from cur in the direction of off; only the angle of off counts, not its
  // length. Two corner vertices, each rounded with radius r, form the arc, and the three legs t,
  // 2t and t advance by exactly one chord: for r 100 and hf 0.5 that is 28.9 + 115.5 + 28.9 =
  // 173.2. The next random radius is drawn here, so b already describes the following billow on
  // return.
  auto place = [&](const WorldPt& off) {
    const double a = VectorAngle(off);
    const WorldPt V1 = Add(cur, Scale(PolarPoint(a - sign * b.thetaDeg, 1), b.t));
    const WorldPt V2 = Add(V1, Scale(PolarPoint(a, 1), 2 * b.t));
    const WorldPt E = Add(V2, Scale(PolarPoint(a + sign * b.thetaDeg, 1), b.t));
    JD_AddPolyVertex(gHostCallBack, C, V1, kVertexArc, b.r, true);
    JD_AddPolyVertex(gHostCallBack, C, V2, kVertexArc, b.r, true);
    JD_AddPolyVertex(gHostCallBack, C, E, 0, 0, true);
    cur = E;
    ++billows;
    b.From(YDFC::Math::MathUtils::RandomInRange(rMin, rMax), hf);
  };
  bool tooMany = false;
  for (int i = 2; i <= N; ++i) {
    const WorldPt T = target(i);
    const WorldPt d = Sub(T, cur);
    const double dist = Length(d);
    if (dist <= 0) break;
    // The billow fits before this target. On the last target an exact fit is left to the closing
    // branch, hence the strict comparison there.
    if ((b.chord <= dist && i < N) || (i == N && b.chord < dist)) {
      WorldPt off;
      if (pending == 0) {
        WorldPt u;
        off = Scale(UnitVector2D(d, u), b.chord);
      } else {
        const double pl = Length(prev);
        // One or more vertices were passed within reach, so the aim is at a point between the last
        // passed vertex and the target, interpolated by distance from cur. With pl 60, dist 160
        // and chord 100, k is 0.4.
        const double k = dist == pl ? 0 : (b.chord - pl) / (dist - pl);
        off = Add(prev, Scale(Sub(d, prev), k));
      }
      // Cancels the loop's increment, so the same target is tried again from the new position and
      // a long edge takes several billows.
      --i;
      pending = 0;
      place(off);
    } else if (i == N) {
      // Solves the chord formula for the radius, so that the last billow spans exactly the
      // remaining distance: 173.2 with hf 0.5 gives radius 100. This radius may fall below rMin.
      b.From(dist / (2 * std::sqrt((2 - hf) * hf)), hf);
      place(d);
    } else {
      ++pending;
      prev = d;
    }
    // Each billow adds three vertices to the first one, so the 4000th makes 12001 and stops the
    // walk. The cap also ends a walk whose chord is zero and which would never advance.
    if (JD_GetPolyVertexCount(gHostCallBack, C) > 12000) {
      tooMany = true;
      break;
    }
  }
  if (tooMany) {
    JD_DeleteObject(gHostCallBack, C, false);
    JD_FreeMemory(gHostCallBack, pts);
    return nullptr;
  }
  // Too few billows for a cloud: C is cut back to its first vertex and rebuilt with half circles.
  // A square of side 100 gives a chord of 300 / 3 = 100, so each side gets one half circle of
  // radius 50.
  if (billows < 4) {
    while (JD_GetPolyVertexCount(gHostCallBack, C) > 1) JD_DeletePolyVertex(gHostCallBack, C, 2);
    const double chord = double(pint / 3);
    WorldPt S = cur, Q = pts[0];
    double acc = 0;
    for (int i = 2; i <= N; ++i) {
      const WorldPt T = target(i);
      const WorldPt d = Sub(T, Q);
      const double dist = Length(d), sum = dist + acc;
      if (chord <= sum || i == N) {
        const double step = i == N ? dist : chord - acc;
        WorldPt u;
        const WorldPt E = Add(Q, Scale(UnitVector2D(d, u), step));
        WorldPt w;
        UnitVector2D(Sub(E, S), w);
        const double half = Distance(E, S) / 2;
        const WorldPt left = Pt(-w.y * half, w.x * half);
        JD_AddPolyVertex(gHostCallBack, C, Add(S, left), kVertexArc, half, true);
        JD_AddPolyVertex(gHostCallBack, C, Add(E, left), kVertexArc, half, true);
        JD_AddPolyVertex(gHostCallBack, C, E, 0, 0, true);
        S = E;
        acc = dist - step;
      } else {
        acc = sum;
      }
      Q = T;
    }
  }
  if (removeIntersections && C) {
    // An offset by a hair with sharp corners takes the crossings out.
    offset::COffsetPolyRoutine routine(gHostCallBack);
    KDObjectHandle made = routine.DoOffsetPoly(C, 0.001, 1, true, true, 16, 0.001);
    // If the offset yields nothing, the cloud is returned with its crossings.
    if (made) {
      JD_DeleteObject(gHostCallBack, C, false);
      C = made;
    }
  }
  JD_FreeMemory(gHostCallBack, pts);
  return C;
}

void Cloud(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  Platform::SeedRandomFromTime();
  KDObjectHandle h = t.GetArgument(0).GetHandle();
  KDObjectHandle result = nullptr;
  if (h && gSDK) {
    KDObjectHandle P = h;
    bool converted = false;
    if (gSDK->GetObjectType(h) != kPolygon) {
      P = JD_ConvertToPolygon(gHostCallBack, h, true);
      converted = true;
      // A conversion that hands back h itself is refused, because P is deleted below and that
      // would delete the caller's object.
      if (!P || P == h || gSDK->GetObjectType(P) != kPolygon) P = nullptr;
    }
    if (P) {
      result = BuildCloud(P, DocumentToMillimetres(t.GetArgument(1).GetReal()),
                          DocumentToMillimetres(t.GetArgument(2).GetReal()), t.GetArgument(3).GetReal(),
                          t.GetArgument(4).GetBool(), t.GetArgument(5).GetBool());
      if (converted) JD_DeleteObject(gHostCallBack, P, false);
    }
  }
  t.GetResult().SetHandle(result);
}

}  // namespace Geomkit
