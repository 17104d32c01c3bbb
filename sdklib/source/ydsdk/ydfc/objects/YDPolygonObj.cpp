// 2D and 3D polygon objects and their conversions from and to the SDK's
// polygon geometry.
#include "ydfc/objects/YDPolygonObj.h"

#include <algorithm>

#include "ObjectsHost.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"

namespace YDFC::YDObjects {
using namespace detail;
using Math::kVertexArc;
using Math::kVertexBezier;
using Math::kVertexCorner;
using Math::kVertexCubic;
using Math::kVertexRadius;

namespace {
// Converts a 0-based index of this wrapper to the host's 1-based vertex position: index 0 gives 1,
// index 3 gives 4. The position is an int16_t, so the largest index that fits is 32766. The host's
// vertex visibility calls below do not go through here, because they are given the 0-based index.
int16_t Pos(size_t i) { return int16_t(i + 1); }

WorldRect ReadBox(KDObjectHandle h) {
  // The box starts out inverted, so if the host writes nothing the caller does not get a box that
  // looks like real bounds; BoxCorners and GrowBox test for an empty box before they use the
  // edges.
  WorldRect box = InvertedBox();
  JD_GetObjectBounds(gHostCallBack, h, &box);
  return box;
}
// The four corners of a box: top-left, top-right, bottom-right, bottom-left;
// all (0, 0) for an empty box.
void BoxCorners(const WorldRect& box, YDPoint2D corners[4]) {
  if (IsEmptyBox(box)) {
    for (int k = 0; k < 4; ++k) corners[k] = YDPoint2D(0, 0);
    return;
  }
  corners[0] = YDPoint2D(box.left, box.top);
  corners[1] = YDPoint2D(box.right, box.top);
  corners[2] = YDPoint2D(box.right, box.bottom);
  corners[3] = YDPoint2D(box.left, box.bottom);
}
KDObjectHandle NewPolygon() { return JD_CreatePolygon(gHostCallBack); }
}  // namespace

YDPolygon2DObj::YDPolygon2DObj() : YDObject(NewPolygon()) {}

// Builds the host polygon vertex by vertex, keeping each vertex kind, and notes on the way whether
// an edge is hidden. That decides the ending: with no hidden edge the closed flag alone describes
// the outline, otherwise visibility is written for each vertex.
YDPolygon2DObj::YDPolygon2DObj(const YDPolygon2D& geometry) : YDObject(NewPolygon()) {
  size_t n = geometry.GetVertexCount();
  bool allVisible = true;
  for (size_t i = 0; i < n; ++i) {
    const YDPoint2D& p = geometry.GetVertexAt(i);
    switch (geometry.GetVertexType(i)) {
      case kVertexCorner:
        AddVertex(p, false);
        break;
      case kVertexBezier:
      case kVertexCubic:
      case kVertexRadius:
        // These kinds carry no radius of their own, so 0 is passed; the arc case below is the one
        // that hands over the stored radius.
        JD_AddPolyVertex(gHostCallBack, fHandle, HostPt(p), geometry.GetVertexType(i), 0, false);
        break;
      case kVertexArc:
        JD_AddPolyVertex(gHostCallBack, fHandle, HostPt(p), kVertexArc, geometry.GetArcRadius(i), false);
        break;
      default:
        break;
    }
    if (!geometry.GetVertexVisible(i)) allVisible = false;
  }
  if (allVisible) {
    JD_SetPolyClosed(gHostCallBack, fHandle, geometry.IsClosed());
    return;
  }
  // An open outline shows as a hidden last edge; the closed flag stays as
  // the host gives a new polygon.
  for (size_t i = 0; i < n; ++i)
    JD_SetPolyVertexVisible(gHostCallBack, fHandle, int16_t(i), geometry.GetVertexVisible(i));
  // Hiding the last vertex's edge must come after the loop, which would otherwise overwrite it
  // with the geometry's own value. For an open outline of 4 vertices with vertex 1 hidden, the
  // loop hides index 1 and this line hides index 3, the edge that would run back to the start.
  if (!geometry.IsClosed() && n > 0) JD_SetPolyVertexVisible(gHostCallBack, fHandle, int16_t(n - 1), false);
}

// Projects the 3D outline onto the plane by dropping z, so vertices that differ only in height end
// up on the same 2D point. Each vertex becomes a corner.
YDPolygon2DObj::YDPolygon2DObj(const YDPolygon3D& geometry) : YDObject(NewPolygon()) {
  for (size_t i = 0; i < geometry.GetVertexCount(); ++i) {
    const auto& p = geometry.GetVertexAt(i);
    AddVertex(p.x, p.y, false);
  }
  JD_SetPolyClosed(gHostCallBack, fHandle, geometry.IsClosed());
}

// Adds the corners in the order BoxCorners uses, top-left, top-right, bottom-right, bottom-left,
// so an index means the same corner here as on a rect object. The result is still a polygon object
// and IsRect does not hold for it.
YDPolygon2DObj::YDPolygon2DObj(const YDRectangle2D& rect) : YDObject(NewPolygon()) {
  AddVertex(rect.GetTopLeft(), true);
  AddVertex(YDPoint2D(rect.GetRight(), rect.GetTop()), true);
  AddVertex(rect.GetBottomRight(), true);
  AddVertex(YDPoint2D(rect.GetLeft(), rect.GetBottom()), true);
  JD_SetPolyClosed(gHostCallBack, fHandle, true);
}

// A rect object has no vertex list in the host, only bounds. The methods that test this answer
// from the box or leave the host's polygon calls out.
bool YDPolygon2DObj::IsRect() const { return TypeOf(fHandle) == kTypeRect; }

// Stands in for adding a vertex on a rect object: the box is widened until it takes in the point,
// and it never shrinks. With left 0, right 10, bottom 0 and top 10, the point (15, -2) moves right
// to 15 and bottom to -2 and leaves the other two edges alone.
void YDPolygon2DObj::GrowBox(const YDPoint2D& pt) {
  WorldRect box = ReadBox(fHandle);
  if (IsEmptyBox(box)) {
    // An empty box has no edges worth comparing with, so the first point becomes the whole box.
    // The initializer takes y before x: top, left, bottom, right.
    box = WorldRect{pt.y, pt.x, pt.y, pt.x};
  } else {
    box.left = std::min(box.left, pt.x);
    box.right = std::max(box.right, pt.x);
    // y grows upward here, so bottom takes the smaller y and top the larger.
    box.bottom = std::min(box.bottom, pt.y);
    box.top = std::max(box.top, pt.y);
  }
  JD_SetObjectBounds(gHostCallBack, fHandle, box);
}

// The three Kind helpers carry the add, insert and set calls for the vertex kinds. They do not
// test for a rect; AddVertex and SetVertex do that before they come here.
void YDPolygon2DObj::AddKind(const YDPoint2D& pt, int32_t kind, double radius, bool flag) {
  JD_AddPolyVertex(gHostCallBack, fHandle, HostPt(pt), kind, radius, flag);
}
void YDPolygon2DObj::InsertKind(size_t i, const YDPoint2D& pt, int32_t kind, double radius, bool flag) {
  JD_InsertPolyVertex(gHostCallBack, fHandle, HostPt(pt), Pos(i), kind, radius, flag);
}
// The host's argument order differs between the calls: setting takes the position before the
// point, inserting takes the point before the position.
void YDPolygon2DObj::SetKind(size_t i, const YDPoint2D& pt, int32_t kind, double radius, bool flag) {
  JD_SetPolyVertex(gHostCallBack, fHandle, Pos(i), HostPt(pt), kind, radius, flag);
}

void YDPolygon2DObj::AddVertex(double x, double y, bool flag) { AddVertex(YDPoint2D(x, y), flag); }
void YDPolygon2DObj::AddVertex(const YDPoint2D& pt, bool flag) {
  if (IsRect())
    GrowBox(pt);
  else
    AddKind(pt, kVertexCorner, 0, flag);
}
void YDPolygon2DObj::InsertVertex(size_t i, const YDPoint2D& pt, bool flag) { InsertKind(i, pt, kVertexCorner, 0, flag); }
void YDPolygon2DObj::SetVertex(size_t i, const YDPoint2D& pt, bool flag) {
  if (IsRect())
    GrowBox(pt);
  else
    SetKind(i, pt, kVertexCorner, 0, flag);
}
void YDPolygon2DObj::AddBezierVertex(const YDPoint2D& pt, bool flag) { AddKind(pt, kVertexBezier, 0, flag); }
void YDPolygon2DObj::InsertBezierVertex(size_t i, const YDPoint2D& pt, bool flag) {
  InsertKind(i, pt, kVertexBezier, 0, flag);
}
void YDPolygon2DObj::SetBezierVertex(size_t i, const YDPoint2D& pt, bool flag) { SetKind(i, pt, kVertexBezier, 0, flag); }
void YDPolygon2DObj::AddCubicVertex(const YDPoint2D& pt, bool flag) { AddKind(pt, kVertexCubic, 0, flag); }
void YDPolygon2DObj::InsertCubicVertex(size_t i, const YDPoint2D& pt, bool flag) {
  InsertKind(i, pt, kVertexCubic, 0, flag);
}
void YDPolygon2DObj::SetCubicVertex(size_t i, const YDPoint2D& pt, bool flag) { SetKind(i, pt, kVertexCubic, 0, flag); }
void YDPolygon2DObj::AddArcVertex(const YDPoint2D& pt, double radius, bool flag) { AddKind(pt, kVertexArc, radius, flag); }
void YDPolygon2DObj::InsertArcVertex(size_t i, const YDPoint2D& pt, double radius, bool flag) {
  InsertKind(i, pt, kVertexArc, radius, flag);
}
void YDPolygon2DObj::SetArcVertex(size_t i, const YDPoint2D& pt, double radius, bool flag) {
  SetKind(i, pt, kVertexArc, radius, flag);
}
void YDPolygon2DObj::AddRadiusVertex(const YDPoint2D& pt, bool flag) { AddKind(pt, kVertexRadius, 0, flag); }
void YDPolygon2DObj::InsertRadiusVertex(size_t i, const YDPoint2D& pt, bool flag) {
  InsertKind(i, pt, kVertexRadius, 0, flag);
}
void YDPolygon2DObj::SetRadiusVertex(size_t i, const YDPoint2D& pt, bool flag) { SetKind(i, pt, kVertexRadius, 0, flag); }

// A rect counts as four vertices, matching the four corners GetVertex returns. For other objects a
// negative host count is raised to 0 before the cast, since as a size_t it would turn into a huge
// number.
size_t YDPolygon2DObj::GetVertexCount() const {
  if (IsRect()) return 4;
  return size_t(std::max<int16_t>(0, JD_GetPolyVertexCount(gHostCallBack, fHandle)));
}
YDPoint2D YDPolygon2DObj::GetVertex(size_t i) const {
  if (IsRect()) {
    // An index past the fourth corner gives the unset point, the same value the polygon branch
    // returns when the host leaves the point unwritten.
    if (i > 3) return YDPoint2D(UnsetPt());
    YDPoint2D corners[4];
    BoxCorners(ReadBox(fHandle), corners);
    return corners[i];
  }
  WorldPt p = UnsetPt();
  int16_t kind = 0;
  double radius = 0;
  JD_GetPolyVertex(gHostCallBack, fHandle, Pos(i), &p, &kind, &radius);
  return YDPoint2D(p);
}
YDPoint2D YDPolygon2DObj::GetVertexPoint(size_t i) const {
  WorldPt p = UnsetPt();
  int16_t kind = 0;
  double radius = 0;
  JD_Routine217(gHostCallBack, fHandle, Pos(i), &p, &kind, &radius);
  return YDPoint2D(p);
}
// Moves a vertex and keeps what else it is. On a rect, two edges move, so the neighbouring corners
// follow: with left 0, top 10, right 20 and bottom 0, moving corner 0 to (5, 8) also takes corner
// 1 to (20, 8) and corner 3 to (5, 0). An index above 3 writes the box back unchanged.
void YDPolygon2DObj::SetVertexPoint(size_t i, const YDPoint2D& pt) {
  if (IsRect()) {
    WorldRect box = ReadBox(fHandle);
    switch (i) {
      case 0:
        box.left = pt.x, box.top = pt.y;
        break;
      case 1:
        box.right = pt.x, box.top = pt.y;
        break;
      case 2:
        box.right = pt.x, box.bottom = pt.y;
        break;
      case 3:
        box.left = pt.x, box.bottom = pt.y;
        break;
      default:
        break;
    }
    YD_SDK_DO(SetObjectBounds(fHandle, box));
    return;
  }
  if (!gSDK) return;
  WorldPt old = UnsetPt();
  int16_t kind = 0;
  double radius = 0;
  // Kind and radius are read first because the write replaces the whole vertex. An arc vertex of
  // radius 5 therefore stays an arc of radius 5 at its new place.
  gSDK->GetPolylineVertex(fHandle, Pos(i), old, kind, radius);
  gSDK->SetPolylineVertex(fHandle, Pos(i), HostPt(pt), kind, radius, true);
}
// A 0-based index, handed to the host 1-based as every vertex routine of
// this wrapper does. The railing's, grade's and plant's account calls
// DeleteVertex 1-based; the two texts differ, and the object wrappers' own
// text defines it 0-based, which holds.
void YDPolygon2DObj::DeleteVertex(size_t i) { JD_DeletePolyVertex(gHostCallBack, fHandle, Pos(i)); }
void YDPolygon2DObj::DeleteAllVertices() {
  if (!gSDK) return;
  // The first position is deleted each time, since the remaining vertices move down to fill it.
  // The count is read once, so the loop ends after that many deletions even if the host refuses
  // one.
  for (int16_t n = gSDK->GetVertexCount(fHandle); n >= 1; --n) gSDK->DeleteVertex(fHandle, 1);
}

int16_t YDPolygon2DObj::VertexKind(size_t i) const {
  WorldPt p = UnsetPt();
  int16_t kind = -1;
  double radius = 0;
  JD_GetPolyVertex(gHostCallBack, fHandle, Pos(i), &p, &kind, &radius);
  return kind;
}
bool YDPolygon2DObj::IsCornerVertex(size_t i) const { return IsRect() || VertexKind(i) == kVertexCorner; }
bool YDPolygon2DObj::IsBezierVertex(size_t i) const { return !IsRect() && VertexKind(i) == kVertexBezier; }
bool YDPolygon2DObj::IsCubicVertex(size_t i) const { return !IsRect() && VertexKind(i) == kVertexCubic; }
bool YDPolygon2DObj::IsArcVertex(size_t i) const { return !IsRect() && VertexKind(i) == kVertexArc; }
bool YDPolygon2DObj::IsRadiusVertex(size_t i) const { return !IsRect() && VertexKind(i) == kVertexRadius; }

double YDPolygon2DObj::GetVertexMaxRadius(size_t i) const {
  return IsArcVertex(i) ? YD_SDK(0.0, GetVertexMaxRadius(fHandle, Pos(i))) : 0.0;
}

// Returns the stored radius, except for an arc vertex whose stored radius is about 0: there the
// SDK is asked for the radius the arc really has. An arc stored with 5 gives 5; one stored with 0
// gives the SDK's figure.
double YDPolygon2DObj::GetVertexRadius(size_t i) const {
  WorldPt p = UnsetPt();
  int16_t kind = 0;
  double radius = 0;
  JD_GetPolyVertex(gHostCallBack, fHandle, Pos(i), &p, &kind, &radius);
  if (kind == kVertexArc && Math::FineEqual(radius, 0)) return YD_SDK(0.0, GetArcVertexRadius(fHandle, Pos(i)));
  return radius;
}
// Differs from GetVertexRadius in that it asks the SDK for every arc vertex, even one with a
// stored radius, and gives 0 for other kinds.
double YDPolygon2DObj::GetComputedArcRadius(size_t i) const {
  return VertexKind(i) == kVertexArc ? YD_SDK(0.0, GetArcVertexRadius(fHandle, Pos(i))) : 0.0;
}
bool YDPolygon2DObj::GetVertexVisible(size_t i) const {
  if (IsRect()) return true;
  bool visible = false;
  // Visibility is addressed by the plain 0-based index, unlike the point and kind of the same
  // vertex, which go through Pos. Running this index through Pos would read the next vertex's
  // edge.
  JD_GetPolyVertexVisible(gHostCallBack, fHandle, int16_t(i), &visible);
  return visible;
}
void YDPolygon2DObj::SetVertexVisible(size_t i, bool visible) {
  if (!IsRect()) JD_SetPolyVertexVisible(gHostCallBack, fHandle, int16_t(i), visible);
}
// Changes the closed flag along with the edges: hiding everything also opens the outline, and
// showing everything closes it. Code that wants an open outline with visible edges has to call
// SetClosed(false) afterwards.
void YDPolygon2DObj::SetAllVerticesVisible(bool visible) {
  if (IsRect()) return;
  for (size_t i = 0, n = GetVertexCount(); i < n; ++i) SetVertexVisible(i, visible);
  JD_SetPolyClosed(gHostCallBack, fHandle, visible);
}
void YDPolygon2DObj::SetVerticesVisible(const YDPolygon2D& geometry) {
  if (IsRect()) return;
  // The shorter of the two outlines sets the limit, so vertices beyond the geometry's end keep the
  // visibility they have.
  size_t n = std::min(geometry.GetVertexCount(), GetVertexCount());
  for (size_t i = 0; i < n; ++i) SetVertexVisible(i, geometry.GetVertexVisible(i));
}
bool YDPolygon2DObj::IsClosed() const { return IsRect() || JD_GetPolyClosed(gHostCallBack, fHandle); }
void YDPolygon2DObj::SetClosed(bool closed) {
  if (!IsRect()) JD_SetPolyClosed(gHostCallBack, fHandle, closed);
}

namespace {
// Reads one vertex (point preset unset, kind, radius) and its visibility.
void ReadVertex(KDObjectHandle h, size_t i, WorldPt& p, int16_t& kind, double& radius, bool* visible) {
  p = UnsetPt();
  kind = 0;
  radius = 0;
  // The outputs are reset before the call because callers pass uninitialized variables, and a
  // failed read would otherwise leave them undefined.
  JD_GetPolyVertex(gHostCallBack, h, Pos(i), &p, &kind, &radius);
  if (visible) {
    *visible = false;
    JD_GetPolyVertexVisible(gHostCallBack, h, int16_t(i), visible);
  }
}
}  // namespace

void YDPolygon2DObj::GetPolygon(YDPolygon2D& out) const {
  // The lock lives until the method returns, so it spans the clearing and every vertex added, on
  // the rect path as well.
  YDPolygon2D::CLockForEdit lock(out);
  out.Clear();
  if (IsRect()) {
    YDPoint2D corners[4];
    BoxCorners(ReadBox(fHandle), corners);
    for (const auto& c : corners) out.AddVertex(c);
    return;
  }
  // The index is compared as a signed number, so a negative host count ends the loop at once.
  // Compared as size_t, such a count would look enormous.
  for (size_t i = 0; int64_t(i) < JD_GetPolyVertexCount(gHostCallBack, fHandle); ++i) {
    WorldPt p;
    int16_t kind;
    double radius;
    bool visible;
    ReadVertex(fHandle, i, p, kind, radius, &visible);
    out.AddVertex(YDPoint2D(p), kind, radius);
    // Visibility goes to the vertex just appended, found through the output's own count.
    out.SetVertexVisible(out.GetVertexCount() - 1, visible);
  }
  out.SetClosed(JD_GetPolyClosed(gHostCallBack, fHandle));
}

// Gives a flat copy at z 0. Vertex kinds and radii are read but dropped, so a curve's control
// points arrive as ordinary points of the outline, and visibility is not asked for at all.
void YDPolygon2DObj::GetPolygon(YDPolygon3D& out) const {
  out.Clear();
  if (IsRect()) {
    YDPoint2D corners[4];
    BoxCorners(ReadBox(fHandle), corners);
    for (const auto& c : corners) out.AddVertex(c.x, c.y, 0);
    out.SetClosed(true);
    return;
  }
  for (size_t i = 0; int64_t(i) < JD_GetPolyVertexCount(gHostCallBack, fHandle); ++i) {
    WorldPt p;
    int16_t kind;
    double radius;
    ReadVertex(fHandle, i, p, kind, radius, nullptr);
    out.AddVertex(p.x, p.y, 0);
  }
  out.SetClosed(JD_GetPolyClosed(gHostCallBack, fHandle));
}

// Reuses the vertices already present: surplus ones are deleted, existing positions are
// overwritten and the rest is appended. Going from 3 vertices to 5 sets indexes 0 to 2 and adds 3
// and 4. Edge visibility is not carried over; SetVerticesVisible does that in a separate call.
void YDPolygon2DObj::SetPolygon(const YDPolygon2D& geometry) {
  bool rect = IsRect();
  size_t old = rect ? 4 : GetVertexCount();
  size_t n = geometry.GetVertexCount();
  // Which vertices go makes little difference, because the survivors are overwritten below, so the
  // first one is removed each time. With 6 old and 4 new vertices, k runs over 6 and 5, which
  // makes two deletions.
  for (size_t k = old; k > n; --k) JD_DeletePolyVertex(gHostCallBack, fHandle, 1);
  for (size_t i = 0; i < n; ++i) {
    const YDPoint2D& p = geometry.GetVertexAt(i);
    int32_t kind = geometry.GetVertexType(i);
    if (kind < kVertexCorner || kind > kVertexRadius) continue;
    if (kind == kVertexCorner && rect) {
      GrowBox(p);
      continue;
    }
    double radius = kind == kVertexArc ? geometry.GetArcRadius(i) : 0;
    if (i < old)
      SetKind(i, p, kind, radius, false);
    else if (kind == kVertexCorner)
      AddVertex(p, false);
    else
      AddKind(p, kind, radius, false);
  }
  if (!rect) JD_SetPolyClosed(gHostCallBack, fHandle, geometry.IsClosed());
}

// Takes over the handle the host returns, so a handle fetched from this wrapper earlier may name
// another object afterwards. Nothing happens if the object already is a polyline.
void YDPolygon2DObj::ConvertToPolyline() {
  if (TypeOf(fHandle) != kTypePolyline) fHandle = JD_ConvertToPolyline(gHostCallBack, fHandle, false);
}
void YDPolygon2DObj::ConvertToPolygon(int16_t resolution) {
  if (TypeOf(fHandle) == kTypePolygon) return;
  // A resolution of 0 selects the host call that takes none; other values are passed on unchanged.
  fHandle = resolution != 0 ? JD_ConvertToPolygonRes(gHostCallBack, fHandle, false, resolution)
                            : JD_ConvertToPolygon(gHostCallBack, fHandle, false);
}
double YDPolygon2DObj::GetFirstValue() const {
  double a = 0, b = 0;
  YD_SDK_DO(GetObjectValuePair(fHandle, &a, &b));
  return a;
}
double YDPolygon2DObj::GetSecondValue() const {
  double a = 0, b = 0;
  YD_SDK_DO(GetObjectValuePair(fHandle, &a, &b));
  return b;
}

// Holes.
void YDPolygon2DObj::AddHole(const YDPolygon2D& hole) {
  // This object must be a polyline before the hole is attached, because ForEachHole looks for
  // holes on polylines only. The conversion may change fHandle, so it has to come before fHandle
  // is used as the parent.
  ConvertToPolyline();
  YDPolygon2DObj made(hole);
  // The host's conversion makes a new object beside the polygon made here,
  // which no caller holds: it goes, so that no plain copy of the hole stays.
  const KDObjectHandle polygon = made.GetHandle();
  made.ConvertToPolyline();
  // Both tests matter. A null handle means the conversion gave nothing, and an unchanged handle
  // means the polygon is itself the polyline about to be attached, so deleting it would destroy
  // the hole.
  if (made.GetHandle() && made.GetHandle() != polygon) JD_DeleteObject(gHostCallBack, polygon, false);
  JD_AttachAuxObject(gHostCallBack, made.GetHandle(), fHandle);
}
void YDPolygon2DObj::AddHole(const YDPolygon2DObj& hole) {
  ConvertToPolyline();
  // A second wrapper does the converting, so the caller's hole object keeps the handle it had,
  // even if the host returned a new one for the polyline.
  YDPolygon2DObj given(hole.GetHandle());
  given.ConvertToPolyline();
  JD_AttachAuxObject(gHostCallBack, given.GetHandle(), fHandle);
}
template <class Visit>
void YDPolygon2DObj::ForEachHole(Visit visit) const {
  // Visits the polylines attached to this one until the visitor returns false. Each further search
  // starts at the object after the current one, so the walk moves on. A visitor should not delete
  // the object it is given, since its successor is looked up afterwards.
  if (TypeOf(fHandle) != kTypePolyline) return;
  for (KDObjectHandle h = JD_FindAuxObject(gHostCallBack, fHandle, kTypePolyline); h;
       h = JD_FindNextAuxObject(gHostCallBack, JD_NextObject(gHostCallBack, h), kTypePolyline))
    if (!visit(h)) return;
}
size_t YDPolygon2DObj::GetHoleCount() const {
  size_t n = 0;
  ForEachHole([&](KDObjectHandle) { return ++n, true; });
  return n;
}
KDObjectHandle YDPolygon2DObj::GetHole(size_t i) const {
  KDObjectHandle found = nullptr;
  size_t k = 0;
  ForEachHole([&](KDObjectHandle h) {
    // The counter is compared and then raised, so hole 1 is found on the second visit: 0 differs
    // and goes on, 1 matches and stops the walk. With too few holes the result stays null.
    if (k++ != i) return true;
    found = h;
    return false;
  });
  return found;
}
void YDPolygon2DObj::GetHoles(std::vector<KDObjectHandle>& out) const {
  // Holes are appended; entries already in the caller's list stay, here and in the two polygon
  // forms below.
  ForEachHole([&](KDObjectHandle h) { return out.push_back(h), true; });
}
void YDPolygon2DObj::GetHolePolygons(std::vector<YDPolygon2D>& out) const {
  ForEachHole([&](KDObjectHandle h) {
    YDPolygon2D poly;
    YDPolygon2DObj(h).GetPolygon(poly);
    out.push_back(poly);
    return true;
  });
}
void YDPolygon2DObj::GetHolePolygons3D(std::vector<YDPolygon3D>& out) const {
  ForEachHole([&](KDObjectHandle h) {
    YDPolygon3D poly;
    YDPolygon2DObj(h).GetPolygon(poly);
    out.push_back(poly);
    return true;
  });
}

bool YDPolygon2DObj::IsPolygon2DObject(KDObjectHandle h) {
  int16_t t = TypeOf(h);
  return t == kTypeRect || t == kTypePolygon || t == kTypePolyline;
}
bool YDPolygon2DObj::IsRectOrPolygon(KDObjectHandle h) {
  int16_t t = TypeOf(h);
  return t == kTypeRect || t == kTypePolygon;
}
bool YDPolygon2DObj::IsPolylineObject(KDObjectHandle h) { return TypeOf(h) == kTypePolyline; }

// 3D polygons.
YDPolygon3DObj::YDPolygon3DObj() : YDObject(JD_Create3DPolygon(gHostCallBack)) {}
YDPolygon3DObj::YDPolygon3DObj(const YDPolygon3D& geometry) : YDObject(JD_Create3DPolygon(gHostCallBack)) {
  // The flag is true only for the last vertex: with 4 vertices, i is 3 when i + 1 equals n. The
  // constructor from a 2D polygon passes false throughout.
  for (size_t i = 0, n = geometry.GetVertexCount(); i < n; ++i) AddVertex(geometry.GetVertexAt(i), i + 1 == n);
  JD_SetPolyClosed(gHostCallBack, fHandle, geometry.IsClosed());
}
YDPolygon3DObj::YDPolygon3DObj(const YDPolygon2D& geometry, double z) : YDObject(JD_Create3DPolygon(gHostCallBack)) {
  for (size_t i = 0; i < geometry.GetVertexCount(); ++i) {
    const YDPoint2D& p = geometry.GetVertexAt(i);
    AddVertex(p.x, p.y, z, false);
  }
  JD_SetPolyClosed(gHostCallBack, fHandle, geometry.IsClosed());
}
void YDPolygon3DObj::AddVertex(double x, double y, double z, bool flag) { AddVertex(YDPoint3D(x, y, z), flag); }
void YDPolygon3DObj::AddVertex(const YDPoint3D& pt, bool flag) {
  JD_Add3DPolyVertex(gHostCallBack, fHandle, HostPt3(pt), flag);
}
// The flag goes with every point, not just the last. Reversing changes the order in which the
// points are added and leaves the caller's vector as it is.
void YDPolygon3DObj::AddVertices(const std::vector<YDPoint3D>& points, bool reverse, bool flag) {
  if (!gSDK) return;
  if (reverse)
    for (auto it = points.rbegin(); it != points.rend(); ++it) gSDK->Add3DVertex(fHandle, HostPt3(*it), flag);
  else
    for (const auto& p : points) gSDK->Add3DVertex(fHandle, HostPt3(p), flag);
}
void YDPolygon3DObj::InsertVertex(size_t i, const YDPoint3D& pt, bool flag) {
  JD_Insert3DPolyVertex(gHostCallBack, fHandle, HostPt3(pt), Pos(i), flag);
}
void YDPolygon3DObj::SetVertex(size_t i, const YDPoint3D& pt, bool flag) {
  JD_Set3DPolyVertex(gHostCallBack, fHandle, Pos(i), HostPt3(pt), flag);
}
YDPoint3D YDPolygon3DObj::GetVertex(size_t i) const {
  WorldPt3 p = UnsetPt3();
  JD_Get3DPolyVertex(gHostCallBack, fHandle, Pos(i), &p);
  return YDPoint3D(p);
}
size_t YDPolygon3DObj::GetVertexCount() const {
  return size_t(std::max<int16_t>(0, JD_GetPolyVertexCount(gHostCallBack, fHandle)));
}
void YDPolygon3DObj::DeleteVertex(size_t i) { JD_DeletePolyVertex(gHostCallBack, fHandle, Pos(i)); }
bool YDPolygon3DObj::IsClosed() const { return JD_GetPolyClosed(gHostCallBack, fHandle); }
void YDPolygon3DObj::SetClosed(bool closed) { JD_SetPolyClosed(gHostCallBack, fHandle, closed); }
void YDPolygon3DObj::GetPolygon(YDPolygon3D& out) const {
  out.Clear();
  for (size_t i = 0, n = GetVertexCount(); i < n; ++i) out.AddVertex(GetVertex(i));
  out.SetClosed(IsClosed());
}
// Drops z and marks each vertex as a corner with radius 0, since 3D vertices have no kind to carry
// over.
void YDPolygon3DObj::GetPolygon(YDPolygon2D& out) const {
  out.Clear();
  for (size_t i = 0, n = GetVertexCount(); i < n; ++i) {
    YDPoint3D p = GetVertex(i);
    out.AddVertex(p.x, p.y, kVertexCorner, 0);
  }
  out.SetClosed(IsClosed());
}
void YDPolygon3DObj::SetPolygon(const YDPolygon3D& geometry) {
  size_t n = geometry.GetVertexCount(), old = GetVertexCount();
  for (size_t j = 0; j < n; ++j) {
    if (j < old)
      SetVertex(j, geometry.GetVertexAt(j), false);
    else
      AddVertex(geometry.GetVertexAt(j), false);
  }
  // Deletes the tail after the overwriting is done. The position stays fixed because later
  // vertices move down: with 6 old and 4 new, position 5 is deleted twice.
  for (size_t k = n; k < old; ++k) JD_DeletePolyVertex(gHostCallBack, fHandle, Pos(n));
}
// Always the identity, because SetEntityMatrix works its matrix into the vertices and stores none.
// What was set can therefore not be read back.
void YDPolygon3DObj::GetEntityMatrix(YDTransformMatrix& out) { out.SetIdentity(); }
// Transforms the vertices in place, so repeated calls add up: a shift by 5 applied twice moves the
// polygon by 10. k is already the host's 1-based position and needs no Pos.
void YDPolygon3DObj::SetEntityMatrix(const YDTransformMatrix& m) {
  int16_t n = JD_GetPolyVertexCount(gHostCallBack, fHandle);
  for (int16_t k = 1; k <= n; ++k) {
    WorldPt3 p = UnsetPt3();
    JD_Get3DPolyVertex(gHostCallBack, fHandle, k, &p);
    JD_Set3DPolyVertex(gHostCallBack, fHandle, k, HostPt3(m.TransformPoint(YDPoint3D(p))), true);
  }
}
bool YDPolygon3DObj::IsPolygon3DObject(KDObjectHandle h) { return TypeOf(h) == kTypePolygon3D; }

}  // namespace YDFC::YDObjects
