#include "ydfc/math/HostObjectGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HostRoutines.h"
#include "TaggedValueRecord.h"
#include "HostVectorOps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/PlanVectors.h"
#include "ydfc/math/PolyVertexReader.h"

namespace YDFC::Math {

using namespace HostOps;

namespace {

// The object type codes these routines test.
constexpr int16_t kLineObject = 2;

bool InSegmentBox(const WorldPt& p, const WorldPt& a, const WorldPt& b) { return IsPointInSegmentBox(p, a, b); }

WorldPt Mid(const WorldPt& a, const WorldPt& b) {
  WorldPt m;
  MidPointWorldPt(m, a, b);
  return m;
}

}  // namespace

void DrawCircleMarker(CallBackBlock* cb, const WorldPt& centre, double radius) {
  const WorldRect box{centre.y + radius, centre.x - radius, centre.y - radius, centre.x + radius};
  KDObjectHandle circle = JD_CreateArc(cb, box, 0, 360);
  JD_SetFillPattern(cb, circle, 0);
  JD_DrawObject(cb, circle, false);
}

bool IntersectSegmentCircleNearest(CallBackBlock* cb, const WorldPt& centre, double radius, const WorldPt& p1,
                                   const WorldPt& p2, WorldPt& out) {
  const double r = std::fabs(radius);
  WorldRect box{centre.y + r, centre.x - r, centre.y - r, centre.x + r};
  WorldPt from = p1, to = p2;
  LineOvalResult result;
  result.SetPoint1(Pt(kUnsetValue, kUnsetValue));
  result.SetPoint2(Pt(kUnsetValue, kUnsetValue));
  JD_Routine213(cb, &from, &to, &box, &result);
  const WorldPt pt1 = result.Point1(), pt2 = result.Point2();
  const bool first = result.ok1 && InSegmentBox(pt1, p1, p2);
  const bool second = result.ok2 && InSegmentBox(pt2, p1, p2);
  if (!first && !second) return false;
  bool takeFirst = first;
  if (first && second) takeFirst = !(Length(Sub(pt2, p1)) < Length(Sub(pt1, p1)));
  out = takeFirst ? pt1 : pt2;
  DrawCircleMarker(cb, out, takeFirst ? 200 : 500);
  return true;
}

bool IsPointOnLineObject(CallBackBlock* cb, const WorldPt& p, KDObjectHandle object) {
  if (!gSDK || gSDK->GetObjectType(object) != kLineObject) return false;
  WorldPt start = Pt(kUnsetValue, kUnsetValue), end = start;
  JD_GetEndPoints(cb, object, &start, &end);
  if (!InSegmentBox(p, start, end)) return false;
  // The start point has no direction of its own; it lies on the line.
  if (WorldPt::IsZero(Sub(p, start))) return true;
  return AngleBetweenVectors(Sub(p, start), Sub(end, start)) < 1;
}

bool IsVertexNearlyStraight(CallBackBlock* cb, KDObjectHandle polygon, int32_t vertex, double maxDegrees) {
  const PolyVertexReader reader(cb, polygon);
  const WorldPt at = reader.GetVertex(vertex);
  const WorldPt u = Sub(at, reader.GetVertex(vertex + 1));
  const WorldPt w = Sub(reader.GetVertex(vertex - 1), at);
  return maxDegrees > AngleBetweenVectors(w, u) * kRadToDeg;
}

namespace {

// The object flag that tells whether an object carries line markers.
constexpr int kMarkerFlag = 10;
// The object variables copied with the attributes: the first decides, by its
// kind on the target, whether the rest goes along.
constexpr short kAttributeKindVariable = 696;
constexpr short kAttributeSwitchVariable = 697;
constexpr short kAttributeVariables[] = {79, 69, 74, 72, 73, 75, 76, 77, 78};
constexpr int32_t kBooleanValue = 0;
constexpr int32_t kShortValue = 1;

int16_t ShortValue(const TaggedValueRecord& r) {
  int16_t v;
  std::memcpy(&v, r.value, sizeof v);
  return v;
}

void CopyVariable(CallBackBlock* cb, KDObjectHandle source, KDObjectHandle target, short variable) {
  TaggedValueRecord record;
  JD_GetObjectVariable(cb, source, variable, &record);
  JD_SetObjectVariable(cb, target, variable, &record);
}

}  // namespace

void CopyObjectAttributes(CallBackBlock* cb, KDObjectHandle source, KDObjectHandle target) {
  if (!source || !target) return;
  if (gSDK) gSDK->SetLineStyle(target, gSDK->GetLineStyle(source));
  JD_SetFillPattern(cb, target, JD_GetFillPattern(cb, source));
  JD_SetLineWeight(cb, target, JD_GetLineWeight(cb, source));
  ColorRecord colors;
  JD_GetColors(cb, source, &colors);
  JD_SetColors(cb, target, colors);
  if (gSDK) {
    int16_t fill = 100, pen = 100;
    gSDK->GetObjectOpacity(source, fill, pen);
    gSDK->SetObjectOpacity(target, fill, pen);
    bool first = false, second = false;
    gSDK->GetOpacityFlags(source, first, second);
    gSDK->SetOpacityFlags(target, first, second);
  }
  bool hasMarkers = false;
  JD_Routine898(cb, source, kMarkerFlag, &hasMarkers);
  if (hasMarkers) {
    SMarkerStyle marker;
    bool visible = false;
    JD_GetObjBeginningMarker(cb, source, &marker, &visible);
    JD_SetObjBeginningMarker(cb, target, marker, visible);
    marker = SMarkerStyle{};
    visible = false;
    JD_GetObjEndMarker(cb, source, &marker, &visible);
    JD_SetObjEndMarker(cb, target, marker, visible);
  }
  JD_SetObjectClass(cb, target, JD_GetObjectClass(cb, source));
  if (JD_GetFillPatternByClass(cb, source)) JD_SetFillPatternByClass(cb, target);
  if (JD_GetFillColorByClass(cb, source)) JD_SetFillColorByClass(cb, target);
  if (JD_GetLineTypeByClass(cb, source)) JD_SetLineTypeByClass(cb, target);
  if (JD_GetPenColorByClass(cb, source)) JD_SetPenColorByClass(cb, target);
  if (JD_GetLineWeightByClass(cb, source)) JD_SetLineWeightByClass(cb, target);
  if (JD_GetArrowHeadsByClass(cb, source)) JD_SetArrowHeadsByClass(cb, target);

  TaggedValueRecord kind;
  JD_GetObjectVariable(cb, target, kAttributeKindVariable, &kind);
  const int16_t k = ShortValue(kind);
  if (kind.type != kShortValue || (k != 4 && k != 6 && k != 7)) return;
  TaggedValueRecord onOff;
  JD_GetObjectVariable(cb, source, kAttributeSwitchVariable, &onOff);
  if (k == 4 && !(onOff.type == kBooleanValue && onOff.value[0] != 0)) return;
  JD_SetObjectVariable(cb, target, kAttributeSwitchVariable, &onOff);
  for (short variable : kAttributeVariables) CopyVariable(cb, source, target, variable);
}

BezierSplit SplitQuadraticBezier(const WorldPt& p1, const WorldPt& p2, const WorldPt& p3) {
  BezierSplit s;
  s.q = Mid(p1, p2);
  s.r = Mid(p2, p3);
  s.m = Mid(s.q, s.r);
  return s;
}

double BezierControlAreaSum(CallBackBlock* cb, const WorldPt& p1, const WorldPt& p2, const WorldPt& p3,
                            double level) {
  const BezierSplit s = SplitQuadraticBezier(p1, p2, p3);
  JD_DrawLine(cb, s.q, s.r);
  if (level < 3)
    return BezierControlAreaSum(cb, p1, s.q, s.m, level + 1) + BezierControlAreaSum(cb, s.m, s.r, p3, level + 1);
  return HalfCrossProduct(Sub(p2, p1), Sub(p3, p2));
}

void DrawBezierConstruction(CallBackBlock* cb, const WorldPt& p1, const WorldPt& p2, const WorldPt& p3,
                            double level, double maxLevel) {
  const BezierSplit s = SplitQuadraticBezier(p1, p2, p3);
  const WorldPt ends[3][2] = {{s.q, s.r}, {p1, s.m}, {s.m, p3}};
  for (const auto& e : ends) JD_DrawObject(cb, JD_CreateLine(cb, e[0], e[1]), false);
  if (level < maxLevel) {
    DrawBezierConstruction(cb, p1, s.q, s.m, level + 1, maxLevel);
    DrawBezierConstruction(cb, s.m, s.r, p3, level + 1, maxLevel);
  }
}

void DrawBezierCurve(CallBackBlock* cb, const WorldPt& p1, const WorldPt& p2, const WorldPt& p3, double level,
                     double maxLevel) {
  const BezierSplit s = SplitQuadraticBezier(p1, p2, p3);
  if (level >= maxLevel) {
    JD_DrawLine(cb, s.q, s.r);
    return;
  }
  DrawBezierCurve(cb, p1, s.q, s.m, level + 1, maxLevel);
  DrawBezierCurve(cb, s.m, s.r, p3, level + 1, maxLevel);
}

bool IsPointInBezierHull(CallBackBlock* cb, const WorldPt& p1, const WorldPt& p2, const WorldPt& p3,
                         const WorldPt& pt, double level, double maxLevel) {
  if (!(level < maxLevel)) return IsPointInTriangleBySides(pt, p1, p2, p3);
  const BezierSplit s = SplitQuadraticBezier(p1, p2, p3);
  const bool a = IsPointInBezierHull(cb, p1, s.q, s.m, pt, level + 1, maxLevel);
  const bool b = IsPointInBezierHull(cb, s.m, s.r, p3, pt, level + 1, maxLevel);
  return a || b;
}

int DrawTriangleSubdivision(CallBackBlock* cb, const WorldPt& p1, const WorldPt& p2, const WorldPt& p3,
                            const WorldPt& extra, bool flag, double level) {
  const WorldPt edges[3][2] = {{p1, p2}, {p3, p2}, {p1, p3}};
  for (const auto& e : edges) JD_DrawObject(cb, JD_CreateLine(cb, e[0], e[1]), false);
  if (level >= 5) return 1;
  const WorldPt m12 = Mid(p1, p2), m23 = Mid(p2, p3), m13 = Mid(p1, p3);
  return DrawTriangleSubdivision(cb, m12, p1, m13, extra, flag, level + 1) +
         DrawTriangleSubdivision(cb, m12, p2, m23, extra, flag, level + 1) +
         DrawTriangleSubdivision(cb, m23, p3, m13, extra, flag, level + 1) +
         DrawTriangleSubdivision(cb, m12, m23, m13, extra, flag, level + 1);
}

WorldPt PointInObjectPlane(const WorldPt& p, int32_t activeRef, int32_t objectRef) {
  if (activeRef == objectRef || !gSDK) return p;
  WorldPt3 world;
  const bool up = activeRef == 0 ? gSDK->LayerToWorldPoint(p, world) : gSDK->PlanarToWorldPoint(activeRef, p, world);
  if (!up) return p;
  WorldPt out = p;
  if (objectRef == 0)
    gSDK->WorldToLayerPoint(world, out);
  else
    gSDK->WorldToPlanarPoint(objectRef, world, out);
  return out;
}

}  // namespace YDFC::Math
