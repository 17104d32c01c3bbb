#include "Measures.h"

#include <cmath>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "mathutils/mathutils.h"
#include "ydfc/math/HostBox2D.h"

namespace Geomkit {

using namespace MathUtils;

std::vector<WorldPt> PolygonVertexPoints(KDObjectHandle polygon) {
  std::vector<WorldPt> out;
  const int n = JD_GetPolyVertexCount(gHostCallBack, polygon);
  for (int i = 1; i <= n; ++i) {
    WorldPt pt = Pt(kUnset, kUnset);
    int16_t kind = 0;
    double r = 0;
    JD_GetPolyVertex(gHostCallBack, polygon, int16_t(i), &pt, &kind, &r);
    out.push_back(pt);
  }
  return out;
}

bool PolygonCentroid(KDObjectHandle polygon, double& x, double& y) {
  const std::vector<WorldPt> P = PolygonVertexPoints(polygon);
  double sx = 0, sy = 0, A = 0;
  for (size_t i = 1; i + 1 < P.size(); ++i) {
    const double a = TriangleSignedArea(P[0], P[i], P[i + 1]);
    const WorldPt m = Scale(Add(P[0], P[i + 1]), 0.5);
    const WorldPt c = Add(m, Scale(Sub(P[i], m), 1.0 / 3));
    sx += c.x * a;
    sy += c.y * a;
    A += a;
  }
  // No area, no centroid: the division would have no weight. An area beyond
  // a double's range would answer values that are not numbers as a centroid
  // found, so it answers none either.
  if (A == 0 || !std::isfinite(A)) return false;
  x = sx / A;
  y = sy / A;
  return true;
}

bool GetObjectCentroid(KDObjectHandle h, double& x, double& y) {
  if (!h || !gSDK) return false;
  int16_t t = gSDK->GetObjectType(h);
  if (t == 6) {
    double start = 0, sweep = 0, rx = 0, ry = 0;
    WorldPt c = Pt(kUnset, kUnset);
    JD_GetArcInfo(gHostCallBack, h, &start, &sweep, &c, &rx, &ry);
    if (sweep == 360) t = 7;
  }
  switch (t) {
    case 3:
    case 4:
    case 7: {
      // The middle of opposite corners of the (possibly turned) box.
      YDFC::Math::HostCornerBox box;
      YDFC::Math::HostBoxSetUnset(box);
      if (!gSDK->GetObjectCornerBox(h, box) || YDFC::Math::HostBoxIsUnset(box)) return false;
      x = (box.p0.x + box.p3.x) / 2;
      y = (box.p0.y + box.p3.y) / 2;
      return true;
    }
    case 5:
      return PolygonCentroid(h, x, y);
    case 6:
    case 8:
    case 12:
    case 13:
    case 21: {
      // Without a polygon from the host there are no vertices to weigh, and
      // a centroid reported found would be the caller's values left as they
      // were.
      KDObjectHandle p = JD_ConvertToPolygonRes(gHostCallBack, h, true, 16);
      if (!p) return false;
      const bool ok = PolygonCentroid(p, x, y);
      JD_DeleteObject(gHostCallBack, p, false);
      return ok;
    }
    default:
      return false;
  }
}

CCalcPolyLenVertexListener::CCalcPolyLenVertexListener(KDObjectHandle h, int16_t firstIndex, int16_t lastIndex)
    : fObject(h), fVertexCount(h && gSDK ? gSDK->GetVertexCount(h) : 0), fFirstIndex(firstIndex), fLastIndex(lastIndex) {}

void CCalcPolyLenVertexListener::OnSegmentBegin() {
  fSegmentLength = 0;
  fSegmentStarted = true;
}

void CCalcPolyLenVertexListener::FirstPoint(const WorldPt& pt) {
  if (!fSegmentStarted) return;
  fFirstPoint = pt;
  fSegmentStarted = false;
  fHaveFirstPoint = true;
}

void CCalcPolyLenVertexListener::OnMoveTo(const WorldPt& pt) {
  FirstPoint(pt);
  fLastPoint = pt;
}

void CCalcPolyLenVertexListener::OnLineTo(const WorldPt& pt) {
  FirstPoint(pt);
  fSegmentLength += Distance(pt, fLastPoint);
  fLastPoint = pt;
}

void CCalcPolyLenVertexListener::OnSegmentEnd(int16_t b) {
  // The vertex the segment belongs to, 1-based; the closing piece belongs to
  // the first vertex.
  const int16_t vertex = b < fVertexCount ? int16_t(b + 1) : int16_t(1);
  WorldPt V = Pt(kUnset, kUnset);
  int16_t kind = 0;
  double radius = 0;
  if (gSDK) gSDK->GetPolylineVertex(fObject, vertex, V, kind, radius);
  if (kind != 0) {
    if (b == fFirstIndex || b == fLastIndex) {
      double wFirst = 0.5, wLast = 0.5;
      if (fHaveFirstPoint) {
        const double e = Distance(fFirstPoint, V), f = Distance(fLastPoint, V);
        // A curve whose ends both lie on its control vertex has no chord to
        // share out: 0 / 0 would make the whole length not a number, so it
        // keeps the even split (its piece is of no length anyway).
        if (e + f > 0) wFirst = f / (e + f), wLast = e / (e + f);
      }
      fLength += fSegmentLength * (b == fFirstIndex ? wFirst : wLast);
    } else if (fFirstIndex < b && b < fLastIndex) {
      fLength += fSegmentLength;
    }
    return;
  }
  if (fFirstIndex <= b - 1 && b - 1 < fLastIndex) fLength += fSegmentLength;
}

double CalcPolyLength(KDObjectHandle h, int16_t firstIndex, int16_t lastIndex) {
  if (!h || !gSDK) return 0;
  if (lastIndex == 0 || lastIndex < firstIndex) lastIndex = gSDK->GetVertexCount(h);
  if (firstIndex >= lastIndex) return 0;
  CCalcPolyLenVertexListener listener(h, firstIndex, lastIndex);
  gSDK->ForEachPolySegment(h, &listener, 0);
  return listener.GetLength();
}

}  // namespace Geomkit
