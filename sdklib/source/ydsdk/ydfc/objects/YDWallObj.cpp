// Walls: creation, geometry, heights, components and breaks.
#include "ydfc/objects/YDWallObj.h"

#include <cmath>
#include <cstring>

#include "ObjectsHost.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon2DRoutines.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace YDFC::YDObjects {
using namespace detail;
using Math::MathUtils;
using Math::YDArc2D;
using Math::YDLine2D;
using Math::YDPolygon2D;
using Math::YDPolygon3D;

namespace {
// Tolerance for comparing points and offsets; GetMemberPolygons also uses it as the smallest area
// worth keeping.
constexpr double kEps = 1e-7;
// Payload size in bytes, indexed by break kind 1 to 4. Slot 0 only pads the table so that the kind
// can be the index.
constexpr size_t kBreakDataSize[5] = {0, 32, 24, 16, 32};
}  // namespace

// Break records.
KDObjectHandle WallBreakRecord::GetObject() const {
  // The payload is raw bytes whose meaning depends on the break kind: the same leading bytes hold
  // a handle for a symbol break and a height for a peak. The record does not store its kind, so
  // the caller must know it. Copying with memcpy avoids alignment and aliasing trouble.
  KDObjectHandle h;
  std::memcpy(&h, data, sizeof h);
  return h;
}
void WallBreakRecord::SetObject(KDObjectHandle h) { std::memcpy(data, &h, sizeof h); }
double WallBreakRecord::GetPeakHeight() const {
  double z;
  std::memcpy(&z, data, sizeof z);
  return z;
}
void WallBreakRecord::SetPeakHeight(double height) { std::memcpy(data, &height, sizeof height); }

// Bridges the host's plain callback to a listener object, which ForEachBreak passes through
// context. Each break is copied into a local record, so a listener that wants to keep it must take
// its own copy. Every path returns false, whatever the listener did.
bool YDWallBreakDispatcher(KDObjectHandle, int32_t index, double offset, int32_t kind, void* data, CallBackBlock*,
                           void* context) {
  if (!context || !data || kind < 1 || kind > 4) return false;
  auto* listener = static_cast<IWallBreakListener*>(context);
  WallBreakRecord record;
  record.index = index;
  record.offset = offset;
  // The kind was checked above, which keeps this index inside the table. Only the bytes belonging
  // to that kind are copied, so nothing is read past a shorter payload such as the 16 bytes of
  // kind 3.
  std::memcpy(record.data, data, kBreakDataSize[kind]);
  switch (kind) {
    case 1:
      listener->OnSymbolBreak(record);
      break;
    case 2:
      listener->OnKind2Break(record);
      break;
    case 3:
      listener->OnPeakBreak(record);
      break;
    case 4:
      listener->OnKind4Break(record);
      break;
  }
  return false;
}

// Creation and identity.
YDWallObj::YDWallObj(const YDPoint2D& start, const YDPoint2D& end, double thickness)
    : YDObject(JD_CreateWall(gHostCallBack, HostPt(start), HostPt(end), thickness)) {}
YDWallObj::YDWallObj(const YDLine2D& line, double thickness) : YDWallObj(line.GetStart(), line.GetEnd(), thickness) {}
YDWallObj::YDWallObj(const YDPoint2D& start, const YDPoint2D& end, const YDPoint2D& through, double thickness)
    : YDObject(JD_CreateRoundWall(gHostCallBack, HostPt(start), HostPt(end), HostPt(through), thickness)) {}
// The wall wrapper would hand routine 563 the arc's start, middle and end in
// that order; the routine's row in the host routine table, which owns it,
// takes the wall's start, its end, then the point it passes through. The
// routine table holds: the arc's middle goes last.
YDWallObj::YDWallObj(const YDArc2D& arc, double thickness) {
  YDPoint2D s, m, e;
  arc.GetStartMidEnd(s, m, e);
  fHandle = JD_CreateRoundWall(gHostCallBack, HostPt(s), HostPt(e), HostPt(m), thickness);
}
bool YDWallObj::IsWallObject(KDObjectHandle h) {
  int16_t t = TypeOf(h);
  return t == kTypeWall || t == kTypeRoundWall;
}
bool YDWallObj::IsRoundWall(KDObjectHandle h) { return TypeOf(h) == kTypeRoundWall; }

// Geometry.
YDArc2D YDWallObj::GetArc(bool oriented) const {
  // A straight wall gets the default arc, so callers test for a round wall before relying on the
  // result.
  YDArc2D arc;
  if (!IsRoundWallObject()) return arc;
  double start = 0, sweep = 0, radius = 0;
  WorldPt c = UnsetPt();
  // The host reports two radii; both go to the same variable, as the arc built here takes one.
  JD_GetArcInfo(gHostCallBack, fHandle, &start, &sweep, &c, &radius, &radius);
  arc.Set(YDPoint2D(c), radius, start, sweep);
  // Describes the same curve walked the other way, so that the arc's start is the wall's start. An
  // arc with start 0 and sweep 90 becomes start 90 and sweep -90: same centre, same radius, ends
  // exchanged.
  if (oriented && !IsArcAlongWall()) arc.Set(YDPoint2D(c), radius, start + sweep, -sweep);
  return arc;
}
bool YDWallObj::IsArcAlongWall() const {
  if (!IsRoundWallObject()) return false;
  TaggedValueRecord v;
  ReadVariable(fHandle, 570, v);
  return BoolOf(v);
}
// For a round wall the ends come from the oriented arc, so start and end follow the wall's own
// direction. With GetArc(false) they could come out exchanged.
void YDWallObj::GetEndPoints(YDPoint2D& start, YDPoint2D& end) const {
  if (IsRoundWallObject()) {
    YDArc2D arc = GetArc(true);
    start = arc.GetStartPt();
    end = arc.GetEndPt();
    return;
  }
  // The points are preset to the unset value, so an unanswered call does not leave random
  // coordinates.
  WorldPt s = UnsetPt(), e = UnsetPt();
  JD_GetEndPoints(gHostCallBack, fHandle, &s, &e);
  start = YDPoint2D(s);
  end = YDPoint2D(e);
}
// Computes both ends and drops one, as GetEndPoint does. Call GetEndPoints once when both are
// needed.
YDPoint2D YDWallObj::GetStartPoint() const {
  YDPoint2D s, e;
  GetEndPoints(s, e);
  return s;
}
YDPoint2D YDWallObj::GetEndPoint() const {
  YDPoint2D s, e;
  GetEndPoints(s, e);
  return e;
}
int32_t YDWallObj::SetEndPoints(const YDPoint2D& start, const YDPoint2D& end) {
  return YD_SDK(0, SetEndPoints(fHandle, HostPt(start), HostPt(end)));
}
// Makes no distinction for round walls; GetPathPolygon uses it only after handling those.
YDLine2D YDWallObj::GetLine() const {
  WorldPt s = UnsetPt(), e = UnsetPt();
  JD_GetEndPoints(gHostCallBack, fHandle, &s, &e);
  return YDLine2D(YDPoint2D(s), YDPoint2D(e));
}

// Gives the wall's path as an open polygon: two points for a straight wall, a flattened arc for a
// round one. The arc is not oriented here, so the vertices of a round wall may run from its end to
// its start.
void YDWallObj::GetPathPolygon(YDPolygon2D& out) const {
  out.Clear();
  if (IsRoundWallObject()) {
    GetArc(false).AddToPolygon(out, 90);
    out.SetClosed(false);
    // The flattening is done by a document object: the arc polygon is turned into a temporary
    // object, converted, read back and deleted. Without the deletion the helper object would stay
    // in the document.
    YDPolygon2DObj temp(out);
    temp.ConvertToPolygon(16);
    temp.GetPolygon(out);
    temp.DeleteObject(false);
    return;
  }
  YDLine2D line = GetLine();
  out.AddVertex(line.GetStart());
  out.AddVertex(line.GetEnd());
  out.SetClosed(false);
}

// Builds a closed four-cornered outline of a straight wall from the end edges of its member
// polygons. The result stays empty for a null handle, a round wall, or a wall with no member
// polygon of more than two vertices, so callers must check for that.
void YDWallObj::GetOutlinePolygon(YDPolygon2D& out) const {
  out.Clear();
  if (!fHandle || IsRoundWallObject()) return;
  YDPoint2D S, E;
  GetEndPoints(S, E);
  KDObjectHandle startMember = nullptr, endMember = nullptr;
  double bestS = 1e300, bestE = 1e300;
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, fHandle); m; m = JD_NextObject(gHostCallBack, m)) {
    if (!YDPolygon2DObj::IsPolygon2DObject(m)) continue;
    YDPolygon2DObj poly(m);
    size_t n = poly.GetVertexCount();
    if (n <= 2) continue;
    for (size_t i = 0; i < n; ++i) {
      YDPoint2D v = poly.GetVertex(i);
      // The member owning the vertex closest to each wall end is remembered. One member may win
      // both ends, and on a tie the earlier one stays because the comparison is strict.
      if (v.DistanceTo(S) < bestS) bestS = v.DistanceTo(S), startMember = m;
      if (v.DistanceTo(E) < bestE) bestE = v.DistanceTo(E), endMember = m;
    }
  }
  if (!startMember || !endMember) return;
  // Picks the edge whose two vertices have the smallest summed distance to the point. For a wall
  // end at (0,0) with corners (0,1) and (0,-1) the end edge sums to 2, while the long side from
  // (0,1) to (10,1) sums to about 11. The modulo includes the edge from the last vertex back to
  // the first.
  auto nearestEdge = [](KDObjectHandle member, const YDPoint2D& to, YDPoint2D& a, YDPoint2D& b) {
    YDPolygon2DObj poly(member);
    size_t n = poly.GetVertexCount();
    double best = 1e300;
    for (size_t i = 0; i < n; ++i) {
      YDPoint2D p = poly.GetVertex(i), q = poly.GetVertex((i + 1) % n);
      double sum = p.DistanceTo(to) + q.DistanceTo(to);
      if (sum < best) best = sum, a = p, b = q;
    }
  };
  YDPoint2D A, B, C, D;
  nearestEdge(startMember, S, A, B);
  nearestEdge(endMember, E, C, D);
  // With several components the nearest polygon may cover only part of the wall's width. Its edge
  // then serves just for direction, and the corners are placed half a thickness to either side of
  // the wall end. The length tests come first because an edge of no length has no direction to
  // normalise.
  if (GetComponentCount() > 1 && A.DistanceTo(B) > kEps && C.DistanceTo(D) > kEps) {
    double w = GetThickness() / 2;
    YDPoint2D u = (B - A).GetNormalized(), v = (D - C).GetNormalized();
    A = S + u * w, B = S - u * w;
    C = E + v * w, D = E - v * w;
  }
  out.AddVertex(A);
  out.AddVertex(B);
  // Orders the last two corners so that the outline does not cross itself. For A(0,-1), B(0,1),
  // C(10,1), D(10,-1), the points A and D lie on one side of line BC and C goes first; with C and
  // D exchanged they lie on opposite sides and D goes first.
  if (YDLine2D(B, C).AreOnSameSide(A, D)) {
    out.AddVertex(C);
    out.AddVertex(D);
  } else {
    out.AddVertex(D);
    out.AddVertex(C);
  }
  out.SetClosed(true);
}

namespace {
// Stops at the first containment found in either direction: poly takes the place of a listed
// polygon it contains, or is dropped if a listed one contains it. Only a polygon unrelated to the
// whole list is appended.
void MergeOutermost(std::vector<YDPolygon2D>& list, const YDPolygon2D& poly) {
  for (auto& listed : list) {
    if (poly.ContainsPolygon(listed, kEps)) {
      listed = poly;
      return;
    }
    if (listed.ContainsPolygon(poly, kEps)) return;
  }
  list.push_back(poly);
}
// Walks the members recursively, with current holding the accumulated placement of the containers
// above. Symbols and parametric objects contribute their own matrix; groups pass current on
// unchanged.
void CollectMemberPolygons(KDObjectHandle container, const YDTransformMatrix& current,
                           std::vector<YDPolygon2D>& out) {
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, container); m; m = JD_NextObject(gHostCallBack, m)) {
    int16_t t = TypeOf(m);
    if (YDPolygon2DObj::IsPolygon2DObject(m)) {
      YDPolygon2D poly;
      YDPolygon2DObj(m).GetPolygon(poly);
      // Repeated vertices go first and the polygon is closed before its area is measured. The
      // absolute value is needed because the sign only reflects the vertex direction; polygons
      // with practically no area are left out.
      poly.RemoveDuplicateVertices(kEps);
      poly.SetClosed(true);
      poly.TransformBy2D(current);
      if (std::fabs(poly.GetSignedArea()) > kEps) MergeOutermost(out, poly);
    } else if (t == kTypeParametric || t == kTypeSymbol) {
      YDTransformMatrix entity;
      YDObject(m).GetEntityMatrix(entity);
      // A symbol's contents hang under its definition, whereas a parametric object holds its
      // members itself.
      KDObjectHandle inner = t == kTypeSymbol ? JD_GetDefinition(gHostCallBack, m) : m;
      CollectMemberPolygons(inner, current * entity, out);
    } else if (t == kTypeGroup) {
      CollectMemberPolygons(m, current, out);
    }
  }
}
}  // namespace

void YDWallObj::GetMemberPolygons(std::vector<YDPolygon2D>& out) const {
  // The list is not cleared: polygons already in it take part in the merging.
  CollectMemberPolygons(fHandle, YDTransformMatrix(), out);
}

double YDWallObj::Length() const {
  // The sweep may be negative, hence the absolute value.
  if (IsRoundWallObject()) return std::fabs(GetArc(false).GetArcLength());
  YDPoint2D s, e;
  GetEndPoints(s, e);
  return s.DistanceTo(e);
}

void YDWallObj::CollectPeaks(WallBreakList& top, WallBreakList& bottom) const {
  WallPeakBreaks peaks;
  GetBreaks(peaks);
  top.clear();
  bottom.clear();
  for (const auto& p : peaks) (p.IsTopPeak() ? top : bottom).push_back(p);
}

// Draws the wall's side view with x along the wall and y as height above base. It follows the top
// edge from start to end, then the bottom edge back. With length 10, heights 3 and 0, base 0 and a
// top peak of 4 at offset 5, the vertices are (0,3), (5,4), (10,3), (10,0), (0,0). This relies on
// the peaks arriving in order of offset.
bool YDWallObj::GetSideProfile(YDPolygon2D& out, bool extend) const {
  out.Clear();
  WallPeakBreaks peaks;
  GetBreaks(peaks);
  double L = Length();
  double first = 0, base = 0;
  YD_SDK_DO(GetObjectLevels(fHandle, &first, &base));
  double st = 0, sb = 0, et = 0, eb = 0;
  GetHeights(st, sb, et, eb);
  double x0 = 0, x1 = L;
  if (extend) {
    WallKind4Breaks ends;
    GetBreaks(ends);
    // The ends move only when there are exactly two kind 4 breaks, the first taken for the start
    // and the second for the end. Each shift is the mean of the payload's first two doubles: means
    // of -0.1 and 0.1 on a length of 10 give x from -0.1 to 10.1.
    if (ends.size() == 2) {
      auto mean = [](const WallBreakRecord& r) {
        double a, b;
        std::memcpy(&a, r.data, 8);
        std::memcpy(&b, r.data + 8, 8);
        return (a + b) / 2;
      };
      x0 = mean(ends[0]);
      x1 = L + mean(ends[1]);
    }
  }
  out.AddVertex(x0, st - base);
  for (const auto& p : peaks)
    if (p.IsTopPeak()) out.AddVertex(p.offset, p.GetPeakHeight() - base);
  out.AddVertex(x1, et - base);
  out.AddVertex(x1, eb - base);
  // Walked backwards because the outline is now returning from the wall's end to its start.
  for (auto it = peaks.rbegin(); it != peaks.rend(); ++it)
    if (!it->IsTopPeak()) out.AddVertex(it->offset, it->GetPeakHeight() - base);
  out.AddVertex(x0, sb - base);
  out.SetClosed(true);
  return true;
}

// Changes the wall itself to get the contour: the fill becomes solid and the symbol breaks are
// deleted, and neither is put back here. The wall is recorded before the first change, and a
// caller that wants to keep it as it was must restore it. The two host variables are switched on
// around the work and off again in reverse order, so an early return added in between would leave
// them on.
KDObjectHandle YDWallObj::ExtractFootprintCopy() {
  if (!fHandle || !gSDK) return nullptr;
  bool on = true, off = false;
  gSDK->SetHostVariable(9872, &on);
  gSDK->SetHostVariable(550, &on);
  gSDK->RecordObjectBeforeChange(fHandle);
  GetObjectAttr().SetFillSolid();
  WallSymbolBreaks symbols;
  GetBreaks(symbols);
  // Deleted from the last to the first, so that removing one break does not shift the index of
  // another still to be deleted.
  for (auto it = symbols.rbegin(); it != symbols.rend(); ++it) DeleteBreak(int16_t(it->index));
  // The rebuild must precede the member walk, which would otherwise look at contours made with the
  // breaks still in place.
  ResetObject();
  KDObjectHandle best = nullptr;
  double bestMeasure = 0;
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, fHandle); m; m = JD_NextObject(gHostCallBack, m)) {
    int16_t t = TypeOf(m);
    if (t != kTypePolygon && t != kTypePolyline) continue;
    double measure = 0;
    JD_Routine282(gHostCallBack, m, &measure);
    // The largest measure wins. Starting from 0 with a strict comparison means that a member
    // measuring 0 is never chosen.
    if (measure > bestMeasure) bestMeasure = measure, best = m;
  }
  KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, best);
  gSDK->SetHostVariable(550, &off);
  gSDK->SetHostVariable(9872, &off);
  return copy;
}

// Heights, thickness, components.
void YDWallObj::GetHeights(double& startTop, double& startBottom, double& endTop, double& endBottom) const {
  // The order is start top, start bottom, end top, end bottom. The callers that use an array h[4]
  // depend on it, with index 0 and 2 for the top edge and 1 and 3 for the bottom.
  JD_GetWallHeights(gHostCallBack, fHandle, &startTop, &startBottom, &endTop, &endBottom);
}
bool YDWallObj::SetHeights(double startTop, double startBottom, double endTop, double endBottom) {
  return JD_SetWallHeights(gHostCallBack, fHandle, startTop, startBottom, endTop, endBottom);
}
double YDWallObj::GetStartTopHeight() const {
  double h[4] = {0, 0, 0, 0};
  GetHeights(h[0], h[1], h[2], h[3]);
  return h[0];
}
double YDWallObj::GetStartBottomHeight() const {
  double h[4] = {0, 0, 0, 0};
  GetHeights(h[0], h[1], h[2], h[3]);
  return h[1];
}
double YDWallObj::GetThickness() const {
  double t = 0;
  JD_GetWallThickness(gHostCallBack, fHandle, &t);
  return t;
}
bool YDWallObj::SetThickness(double thickness) { return JD_SetWallThickness(gHostCallBack, fHandle, thickness); }
// The wall value goes to routine 826 unchanged, its 64 bits in the routine's
// address-sized second argument. Routine 828 takes only the wall and hands
// nothing back: the host routine catalogue, which defines the routine, gives
// it no result and no out-argument, where the wall wrapper's description
// reads the value through it; so the read calls the routine and answers 0.
int64_t YDWallObj::GetWallValue() const {
  JD_Routine828(gHostCallBack, fHandle);
  return 0;
}
void YDWallObj::SetWallValue(int64_t value) {
  JD_Routine826(gHostCallBack, fHandle, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}
int16_t YDWallObj::GetComponentCount() const {
  int16_t count = 0;
  JD_GetNumberOfComponents(gHostCallBack, fHandle, &count);
  return count;
}

namespace {
using Tools::CRGBColor;
// Component records hold RGB colours while the host calls take palette indices; this and IndexOf
// convert at that border.
CRGBColor ColorFromIndex(int16_t index) {
  CRGBColor c;
  c.SetFromColorIndex(index);
  return c;
}
int16_t IndexOf(const CRGBColor& c) { return c.GetColorIndex(true); }
}  // namespace

// Gathers one component through a series of separate host calls. SetComponent writes the same
// fields in the same order, so a field added to one needs its counterpart in the other.
WallComponentRecord YDWallObj::GetComponent(int16_t index) const {
  WallComponentRecord r;
  JD_GetComponentName(gHostCallBack, fHandle, index, r.name);
  JD_Routine1083(gHostCallBack, fHandle, index, &r.value);
  JD_Routine1405(gHostCallBack, fHandle, index, &r.valueA);
  uint8_t valueB = 0;
  JD_Routine1419(gHostCallBack, fHandle, index, &valueB);
  r.valueB = valueB;
  JD_GetComponentFill(gHostCallBack, fHandle, index, &r.fill);
  int16_t fore = 0, back = 0;
  JD_GetComponentFillColors(gHostCallBack, fHandle, index, &fore, &back);
  r.fillFore = ColorFromIndex(fore);
  r.fillBack = ColorFromIndex(back);
  JD_Routine1422(gHostCallBack, fHandle, index, &r.leftByteA, &r.rightByteA);
  // The four slots are left fore, left back, right fore, right back, the order
  // SetComponentPenColors is given as well.
  int16_t pens[4] = {0, 0, 0, 0};
  JD_GetComponentPenColors(gHostCallBack, fHandle, index, &pens[0], &pens[1], &pens[2], &pens[3]);
  r.leftPenFore = ColorFromIndex(pens[0]);
  r.leftPenBack = ColorFromIndex(pens[1]);
  r.rightPenFore = ColorFromIndex(pens[2]);
  r.rightPenBack = ColorFromIndex(pens[3]);
  YD_SDK_DO(GetComponentSideValues(fHandle, index, &r.leftValue, &r.rightValue));
  JD_Routine1085(gHostCallBack, fHandle, index, &r.leftByteB, &r.rightByteB);
  return r;
}
void YDWallObj::SetComponent(int16_t index, const WallComponentRecord& r) {
  JD_SetComponentName(gHostCallBack, fHandle, index, r.name);
  JD_Routine1077(gHostCallBack, fHandle, index, r.value);
  JD_Routine1406(gHostCallBack, fHandle, index, r.valueA);
  JD_Routine1420(gHostCallBack, fHandle, index, uint8_t(r.valueB));
  JD_SetComponentFill(gHostCallBack, fHandle, index, r.fill);
  JD_SetComponentFillColors(gHostCallBack, fHandle, index, IndexOf(r.fillFore), IndexOf(r.fillBack));
  JD_Routine1421(gHostCallBack, fHandle, index, r.leftByteA, r.rightByteA);
  JD_SetComponentPenColors(gHostCallBack, fHandle, index, IndexOf(r.leftPenFore), IndexOf(r.leftPenBack),
                           IndexOf(r.rightPenFore), IndexOf(r.rightPenBack));
  YD_SDK_DO(SetComponentSideValues(fHandle, index, r.leftValue, r.rightValue));
  JD_Routine1081(gHostCallBack, fHandle, index, r.leftByteB, r.rightByteB);
}
bool YDWallObj::InsertComponent(int16_t index, const WallComponentRecord& r) {
  bool inserted =
      YD_SDK(false, InsertComponent(fHandle, index, r.value, r.fill, r.leftByteB, r.rightByteB, r.leftValue, r.rightValue));
  // The insertion call carries only part of the record, so SetComponent fills in the name, colours
  // and remaining values. It must not run after a failed insertion, as it would overwrite the
  // component already at that index.
  if (inserted) SetComponent(index, r);
  return inserted;
}
bool YDWallObj::DeleteComponent(int16_t index) { return JD_Routine1078(gHostCallBack, fHandle, index); }

// Breaks.
void YDWallObj::ForEachBreak(IWallBreakListener& listener) const {
  // The listener travels as a void pointer and the dispatcher casts it back to IWallBreakListener.
  // The address must therefore be taken from that base type, as here, and not from a derived
  // class.
  JD_ForEachWallBreak(gHostCallBack, fHandle, &YDWallBreakDispatcher, &listener);
}
// The enumerator takes its target lists in the order symbol, kind 2, kind 4, peak, which is not
// the numeric order of the kinds. Each GetBreaks overload fills one slot, passes null for the rest
// and clears its list first.
void YDWallObj::GetBreaks(WallSymbolBreaks& out) const {
  out.clear();
  YDWallDefaultBreakEnumerator e(&out, nullptr, nullptr, nullptr);
  ForEachBreak(e);
}
void YDWallObj::GetBreaks(WallKind2Breaks& out) const {
  out.clear();
  YDWallDefaultBreakEnumerator e(nullptr, &out, nullptr, nullptr);
  ForEachBreak(e);
}
void YDWallObj::GetBreaks(WallKind4Breaks& out) const {
  out.clear();
  YDWallDefaultBreakEnumerator e(nullptr, nullptr, &out, nullptr);
  ForEachBreak(e);
}
void YDWallObj::GetBreaks(WallPeakBreaks& out) const {
  out.clear();
  YDWallDefaultBreakEnumerator e(nullptr, nullptr, nullptr, &out);
  ForEachBreak(e);
}
int16_t YDWallObj::AddBreak(const WallBreakRecord& record, int16_t kind) {
  // The host call takes a writable payload, so it gets a copy and the caller's record stays
  // unchanged. The kind must match what the payload holds.
  WallBreakRecord copy = record;
  return JD_AddWallBreak(gHostCallBack, fHandle, record.offset, kind, copy.data);
}
int32_t YDWallObj::SetBreak(const WallBreakRecord& record, int16_t kind) {
  // The break is addressed by the index stored in the record, so the record must come from an
  // enumeration made since the last insertion or deletion.
  return YD_SDK(0, SetWallBreak(fHandle, int16_t(record.index), record.offset, kind, record.data));
}
void YDWallObj::DeleteBreak(int16_t index) { JD_DeleteWallBreak(gHostCallBack, fHandle, index); }
// Returns the first break holding this object; out is written only when one is found.
bool YDWallObj::FindSymbolBreak(KDObjectHandle object, WallBreakRecord& out) const {
  WallSymbolBreaks symbols;
  GetBreaks(symbols);
  for (const auto& r : symbols)
    if (r.GetObject() == object) {
      out = r;
      return true;
    }
  return false;
}

// Profiles of the top and bottom edge.
bool YDWallObj::MatchProfileToWall(YDPolygon3D& profile) const {
  size_t n = profile.GetVertexCount();
  if (n == 0) return false;
  YDPoint2D S, E;
  GetEndPoints(S, E);
  auto xy = [&](size_t i) { return profile.GetVertexAt(i).AsPoint2D(); };
  auto isEnd = [&](const YDPoint2D& p) { return p.IsNear(S, kEps) || p.IsNear(E, kEps); };
  if (!isEnd(xy(0)) || !isEnd(xy(n - 1))) return false;
  bool round = IsRoundWallObject();
  YDArc2D arc = GetArc(true);
  YDLine2D line(S, E);
  for (size_t i = 0; i < n; ++i)
    if (round ? !arc.IsPointOnArc(xy(i), kEps) : !line.IsPointOnSegment(xy(i), kEps)) return false;
  if (xy(0).IsNear(E, kEps) && !xy(0).IsNear(S, kEps)) profile.Reverse();
  return true;
}
// The tolerant variant: the two end vertices must still match opposite wall ends, but inner
// vertices off the path are projected onto it. Only x and y move, z stays. A failure part of the
// way may leave earlier vertices already moved, so pass a copy, as SetEdgeProfile does.
bool YDWallObj::FitProfileToWall(YDPolygon3D& profile) const {
  size_t n = profile.GetVertexCount();
  if (n == 0) return false;
  YDPoint2D S, E;
  GetEndPoints(S, E);
  YDPoint2D first = profile.GetVertexAt(0).AsPoint2D(), last = profile.GetVertexAt(n - 1).AsPoint2D();
  bool forward = first.IsNear(S, kEps) && last.IsNear(E, kEps);
  bool backward = first.IsNear(E, kEps) && last.IsNear(S, kEps);
  if (!forward && !backward) return false;
  bool round = IsRoundWallObject();
  YDArc2D arc = GetArc(true);
  YDLine2D line(S, E);
  for (size_t i = 0; i < n; ++i) {
    Math::YDPoint3D& v = profile.GetVertexAt(i);
    YDPoint2D p = v.AsPoint2D();
    bool on = round ? arc.IsPointOnArc(p, kEps) : line.IsPointOnSegment(p, kEps);
    if (on) continue;
    YDPoint2D q = round ? arc.ProjectOnCircle(p) : line.ProjectPoint(p);
    // A projection lands on the full circle or the endless line, so it must be tested again for
    // lying within the wall itself.
    bool onPath = round ? arc.IsPointOnArc(q, kEps) : line.IsPointOnSegment(q, kEps);
    if (!onPath) return false;
    v.x = q.x, v.y = q.y;
  }
  if (backward) profile.Reverse();
  return true;
}

namespace {
// The height of the other edge at an offset: between its nearest peaks
// before and after (or the wall's end heights).
double OtherEdgeAt(double o, const WallBreakList& peaks, double length, double startHeight, double endHeight) {
  // The wall's ends act as the outermost peaks until a nearer one is found. With length 10, end
  // heights 3 and a peak of 4 at offset 5, an offset of 7.5 lies between (5,4) and (10,3) and
  // gives 3.5.
  double beforeOffset = 0, beforeHeight = startHeight, bestBefore = length;
  double afterOffset = length, afterHeight = endHeight, bestAfter = length;
  bool haveBefore = false, haveAfter = false;
  for (const auto& p : peaks) {
    if (MathUtils::IsGreaterOrNearlyEqual(o, p.offset, kEps) && o - p.offset < bestBefore) {
      bestBefore = o - p.offset, beforeOffset = p.offset, beforeHeight = p.GetPeakHeight(), haveBefore = true;
    }
    if (MathUtils::IsLessOrNearlyEqual(o, p.offset, kEps) && p.offset - o < bestAfter) {
      bestAfter = p.offset - o, afterOffset = p.offset, afterHeight = p.GetPeakHeight(), haveAfter = true;
    }
  }
  (void)haveBefore;
  (void)haveAfter;
  // At a peak's own offset the same peak is found on both sides, and interpolating would divide by
  // zero.
  if (MathUtils::IsNearlyEqual(beforeOffset, afterOffset, kEps)) return beforeHeight;
  return beforeHeight + (afterHeight - beforeHeight) * (o - beforeOffset) / (afterOffset - beforeOffset);
}
}  // namespace

// Decides whether a bottom peak may be added at offset o: it must lie strictly after p, the last
// accepted offset, and strictly before the wall's end. The height is corrected and not refused:
// with the top edge at 3, a z of 3.2 becomes 2.999, so the edges never meet.
bool YDWallObj::CheckBottomPeak(double o, double& z, const WallBreakList& topPeaks, double p, double L) const {
  if (!MathUtils::IsDefinitelyGreater(o, p, kEps) || !MathUtils::IsDefinitelyLess(o, L, kEps)) return false;
  double st = 0, sb = 0, et = 0, eb = 0;
  GetHeights(st, sb, et, eb);
  double top = OtherEdgeAt(o, topPeaks, L, st, et);
  if (!MathUtils::IsDefinitelyLess(z, top, 0.001)) z = top - 0.001;
  return true;
}
// Mirror of CheckBottomPeak, lifting z to 0.001 above the bottom edge. Both read the end heights
// from the wall, so new heights must be set before they are called.
bool YDWallObj::CheckTopPeak(double o, double& z, const WallBreakList& bottomPeaks, double p, double L) const {
  if (!MathUtils::IsDefinitelyGreater(o, p, kEps) || !MathUtils::IsDefinitelyLess(o, L, kEps)) return false;
  double st = 0, sb = 0, et = 0, eb = 0;
  GetHeights(st, sb, et, eb);
  double bottom = OtherEdgeAt(o, bottomPeaks, L, sb, eb);
  if (!MathUtils::IsDefinitelyGreater(z, bottom, 0.001)) z = bottom + 0.001;
  return true;
}

double YDWallObj::OffsetOf(const Math::YDPoint3D& vertex) const {
  YDPoint2D p = vertex.AsPoint2D();
  if (IsRoundWallObject()) {
    double length = 0;
    GetArc(false).IsPointOnArc(p, kEps, length);
    return length;
  }
  // For a straight wall the distance from the start equals the offset, because the profile's
  // vertices were matched or projected onto the wall beforehand.
  return GetStartPoint().DistanceTo(p);
}

// Replaces one edge of the wall by a profile: its first and last heights become the wall's end
// heights and its inner vertices become peaks. With moveOther the opposite edge is shifted along,
// which keeps the wall's height at the start.
void YDWallObj::SetEdgeProfile(const YDPolygon3D& source, bool top, bool moveOther) {
  YDPolygon3D profile(source);
  // Fitting is tried only when the strict match fails. If both fail, the wall has not been touched
  // or recorded yet.
  if (!MatchProfileToWall(profile) && !FitProfileToWall(profile)) return;
  size_t n = profile.GetVertexCount();
  if (n == 0) return;
  YD_SDK_DO(RecordObjectBeforeChange(fHandle));
  double h[4] = {0, 0, 0, 0};  // start top, start bottom, end top, end bottom
  GetHeights(h[0], h[1], h[2], h[3]);
  const int self = top ? 0 : 1, other = top ? 1 : 0;
  // The shift is measured at the wall's start, before h is overwritten. If the top started at 3
  // and the profile starts at 3.5, d is 0.5 and a bottom at 0 moves to 0.5.
  double d = profile.GetVertexAt(0).z - h[self];
  h[self] = profile.GetVertexAt(0).z;
  h[self + 2] = profile.GetVertexAt(n - 1).z;
  if (moveOther) h[other] += d, h[other + 2] += d;

  WallPeakBreaks peaks;
  GetBreaks(peaks);
  // Going backwards keeps the remaining indices valid while peaks of the edited edge are deleted.
  // Peaks of the other edge are kept and moved by d, or left alone without moveOther.
  for (auto it = peaks.rbegin(); it != peaks.rend(); ++it) {
    if (it->IsTopPeak() == top) {
      DeleteBreak(int16_t(it->index));
    } else if (moveOther) {
      WallBreakRecord moved = *it;
      moved.SetPeakHeight(moved.GetPeakHeight() + d);
      SetBreak(moved, 3);
    }
  }
  // Read again because the peaks fetched above still hold the old heights. The checks below need
  // the other edge as it now stands.
  WallBreakList topPeaks, bottomPeaks;
  CollectPeaks(topPeaks, bottomPeaks);
  SetHeights(h[0], h[1], h[2], h[3]);

  const double L = Length();
  double previous = 0;
  // The first and last vertices are already the end heights, so only those between become peaks: 1
  // and 2 for a profile of four, none for one or two.
  for (size_t j = 1; j + 1 < n; ++j) {
    const Math::YDPoint3D& v = profile.GetVertexAt(j);
    double o = OffsetOf(v), z = v.z;
    bool add = top ? CheckTopPeak(o, z, bottomPeaks, previous, L) : CheckBottomPeak(o, z, topPeaks, previous, L);
    // A refused vertex is skipped without moving previous on, so the next one is compared with the
    // last peak really added.
    if (!add) continue;
    WallBreakRecord peak;
    peak.offset = o;
    peak.SetPeakHeight(z);
    peak.SetTopPeak(top);
    AddBreak(peak, 3);
    previous = o;
  }
  // One rebuild after all the changes, so the wall is not regenerated from half-edited heights and
  // peaks.
  ResetObject();
}
// The caller chooses whether the top follows a new bottom; SetTopProfile always takes the bottom
// along.
void YDWallObj::SetBottomProfile(const YDPolygon3D& profile, bool moveTop) { SetEdgeProfile(profile, false, moveTop); }
void YDWallObj::SetTopProfile(const YDPolygon3D& profile) { SetEdgeProfile(profile, true, true); }

}  // namespace YDFC::YDObjects
