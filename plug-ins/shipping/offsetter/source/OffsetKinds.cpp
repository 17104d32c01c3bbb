// The offset of each object kind: lines, rectangles, ovals and rounded
// rectangles, and arcs are computed here; polygons, polylines, groups and 3D
// curves go through the host's offset, with the side of open paths and the
// closed shape between a path and its offset added here; and the feedback
// drawing of the preview.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "HostRoutines.h"
#include "IObjectDirection.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "OffsetState.h"
#include "ydfc/math/ArcObjectGeometry.h"
#include "ydfc/math/HostObjectGeometry.h"
#include "ydfc/math/OffsetSegment.h"

namespace Offset {

using YDFC::Math::OffsetSegment;

namespace {

WorldPt XY(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

bool Same(const WorldPt& a, const WorldPt& b) { return NearlyEqual(a.x, b.x) && NearlyEqual(a.y, b.y); }

void PreviewLine(const WorldPt& a, const WorldPt& b, int32_t plane) {
  if (gSDK->IsPlanarRefScreenAligned(plane))
    gSDK->DrawScreenLine(a, b);
  else
    gSDK->DrawPreviewLine(a, b, plane);
}

bool Previewing(const OffsetJob& job, double d) { return job.ByPoint() && d != 0; }

// The host's feedback pen takes an object's line weight and second colour word.
void UseFeedbackPenOf(CallBackBlock* cb, KDObjectHandle o) {
  const int16_t weight = JD_GetLineWeight(cb, o);
  ColorRecord colors;
  JD_GetColors(cb, o, &colors);
  const int16_t colour = int16_t(colors.fillBack);
  JD_SetPreference(cb, 251, &weight);
  JD_SetPreference(cb, 258, &colour);
}

}  // namespace

KDObjectHandle OffsetLine(OffsetJobItem& item, OffsetJob& job, double d, bool converted, KDObjectHandle tempLine,
                          bool commit, bool& nothingMade) {
  CallBackBlock* cb = gHostCallBack;
  const int32_t plane = gSDK->GetPlanarRef(item.source);
  WorldPt s0{}, s1{};
  JD_GetEndPoints(cb, converted ? tempLine : item.workingCopy, &s0, &s1);
  const OffsetSegment s(s0, s1);
  // The line's side comes from the cursor, not from the job's sign; on the
  // line itself it is the right.
  const double side = s.SignedDistance(job.cursor) < 0 ? -1 : 1;
  KDObjectHandle line = s.CreateOffsetLine(cb, item.workingCopy, side * std::fabs(d));
  if (!line) {
    if (tempLine) JD_DeleteObject(cb, tempLine, false);
    return nullptr;
  }
  gSDK->SetPlanarRef(line, plane);
  WorldPt p0{}, p1{};
  JD_GetEndPoints(cb, line, &p0, &p1);
  if (Previewing(job, d)) {
    gSDK->DrawPreviewLine(p0, p1, plane);
    if (job.settings.closedShape) {
      gSDK->DrawPreviewLine(s0, p0, plane);
      gSDK->DrawPreviewLine(s1, p1, plane);
    }
  }
  nothingMade = false;
  KDObjectHandle result = line;
  if (converted || job.settings.closedShape) {
    if (tempLine) JD_DeleteObject(cb, tempLine, false);
    JD_DeleteObject(cb, line, false);
    result = JD_CreatePolygon(cb);
    if (!result) return nullptr;
    if (!job.settings.closedShape || Same(p1, s1)) {
      JD_AddPolyVertex(cb, result, p0, 0, 0, false);
      JD_AddPolyVertex(cb, result, p1, 0, 0, true);
    } else {
      JD_AddPolyVertex(cb, result, s0, 0, 0, false);
      JD_AddPolyVertex(cb, result, s1, 0, 0, false);
      JD_AddPolyVertex(cb, result, p1, 0, 0, false);
      JD_AddPolyVertex(cb, result, p0, 0, 0, true);
      gSDK->SetPolyClosed(result, true);
    }
    gSDK->SetPlanarRef(result, plane);
  }
  if (commit) job.created.push_back(result);
  return result;
}

// Rectangles, ovals and rounded rectangles through the host's shape service
// of their type: a new shape grown by d on every side (shrunk for a negative
// d); only an exactly zero side is refused, so a deep inset gives the
// mirrored shape. The three services are the host's rectangle, oval and
// rounded rectangle data.
namespace {
KDObjectHandle OffsetShape(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade) {
  const int16_t type = gSDK->GetObjectType(item.workingCopy);
  const YDIID& service = type == kRect ? IID_IRectObjectData : type == kOval ? IID_IOvalObjectData
                                                                              : IID_IRoundRectObjectData;
  // The working copy's plane is read first; the new shape goes on the source's.
  const int32_t plane = gSDK->GetPlanarRef(item.workingCopy);
  void* raw = nullptr;
  if (JD_YDQueryInterface(service, &raw) != 0 || !raw) return nullptr;
  auto* shape = static_cast<Yardlow::Extension::IRectObjectData*>(raw);
  // The oval reads its values from the source, the others from the copy.
  KDObjectHandle from = type == kOval ? item.source : item.workingCopy;
  WorldPt c{}, u{1e100, 1e100};
  double w = 0, h = 0;
  KDObjectHandle made = nullptr;
  if (shape->GetCorner(from, c) && shape->GetDirection(from, u) && shape->GetHeight(from, h) &&
      shape->GetWidth(from, w)) {
    const double s = h < 0 ? -1 : 1;
    const double w2 = w + 2 * d, h2 = s * (std::fabs(h) + 2 * d);
    // The service's signed height runs along the direction turned a quarter
    // left, (-u.y, u.x), as the pick test and the rounded-rectangle tools
    // read and set it. Moved with the opposite turn, to (c.x - d*u.x -
    // s*d*u.y, c.y - d*u.y + s*d*u.x), the corner would go into the shape
    // for that height and give a copy shifted by 2d across its width side,
    // not one grown on every side; so it moves away from the shape, back
    // along u and against the height's side.
    const WorldPt c2 = XY(c.x - d * u.x + s * d * u.y, c.y - d * u.y - s * d * u.x);
    // A rounded rectangle's corner diameters grow and shrink with its sides,
    // never below nothing, and must still fit the new sides.
    auto* rounded = type == kRoundRect ? static_cast<Yardlow::Extension::IRoundRectObjectData*>(shape) : nullptr;
    double a = 0, b = 0;
    bool fits = type != kRoundRect || (rounded && rounded->GetCornerDiameters(from, a, b));
    const double a2 = std::max(0.0, a + 2 * d), b2 = std::max(0.0, b + 2 * d);
    if (rounded) fits = fits && a2 <= std::fabs(w2) && b2 <= std::fabs(h2);
    if (fits && std::fabs(w2) > 0 && std::fabs(h2) > 0) {
      shape->CreateShape(made);
      if (made) {
        shape->SetCorner(made, c2);
        shape->SetDirectionVector(made, u);
        shape->SetHeight(made, h2);
        shape->SetWidth(made, w2);
        if (rounded) rounded->SetCornerDiameters(made, a2, b2);
        gSDK->SetPlanarRef(made, gSDK->GetPlanarRef(item.source));
        shape->Commit(made);
        DrawObjectFeedback(made);
        nothingMade = false;
      }
    }
  }
  shape->Release();
  (void)job;
  (void)plane;
  return made;
}
}  // namespace

KDObjectHandle OffsetRectangle(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade) {
  return OffsetShape(item, job, d, nothingMade);
}

KDObjectHandle OffsetOval(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade) {
  return OffsetShape(item, job, d, nothingMade);
}

KDObjectHandle OffsetRoundRect(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade) {
  return OffsetShape(item, job, d, nothingMade);
}

bool IsFullCircleArc(KDObjectHandle arc) {
  double start = 0, sweep = 0;
  return gSDK->GetArcData(arc, start, sweep) && sweep == 360;
}

namespace {

// The point of an arc halfway along its sweep, as the host gives it
// (request 3657).
bool ArcMidpoint(KDObjectHandle arc, WorldPt& m) {
  KDObjectHandle in[1] = {arc};
  WorldPt out{};
  if (!JD_HostRequest(gHostCallBack, 3657, in, &out)) return false;
  m = out;
  return true;
}

// The closed shape between an arc and its offset: the first arc from start
// to end, then the second from end to start, joined by straight edges. None
// when the host gives no midpoint of either arc.
KDObjectHandle MakeClosedArcShape(KDObjectHandle a, KDObjectHandle b, int32_t plane) {
  CallBackBlock* cb = gHostCallBack;
  WorldPt ma{}, mb{};
  if (!ArcMidpoint(a, ma) || !ArcMidpoint(b, mb)) return nullptr;
  KDObjectHandle r = gSDK->CreatePolyline();
  if (!r) return nullptr;
  YDFC::Math::CopyObjectAttributes(cb, a, r);
  auto add = [&](KDObjectHandle arc, const WorldPt& m, bool reverse) {
    WorldPt s{}, t{};
    gSDK->GetLineEndpoints(arc, s, t);
    // The radius: two accounts of the wide interface's arc data differ, the
    // list of its operations giving it the arc's sweep alone and the closed
    // shape reading the radius from it. The interface answers the angles
    // only, so the radius is the SDK arc reader's.
    const YDFC::Math::ArcObjectGeometry geometry(cb, arc);
    gSDK->AddPolylineVertex(r, reverse ? t : s, 0, 0, true);
    gSDK->AddPolylineVertex(r, m, 4, geometry.GetRadiusX(), true);
    gSDK->AddPolylineVertex(r, reverse ? s : t, 0, 0, true);
  };
  add(a, ma, false);
  add(b, mb, true);
  gSDK->SetPolyClosed(r, true);
  JD_SetObjectSelected(cb, r, true);
  gSDK->SetPlanarRef(r, plane);
  return r;
}

}  // namespace

KDObjectHandle OffsetArc(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade) {
  CallBackBlock* cb = gHostCallBack;
  const int32_t plane = gSDK->GetPlanarRef(item.source);
  const YDFC::Math::ArcObjectGeometry arc(cb, item.workingCopy);
  if (!arc.IsValid() || !NearlyEqual(arc.GetRadiusX(), arc.GetRadiusY())) return nullptr;  // elliptical arcs are never offset
  KDObjectHandle made = arc.OffsetArc(d);
  if (!made) return nullptr;
  gSDK->SetPlanarRef(made, plane);
  nothingMade = false;
  if (!job.ByPoint()) {
    if (d == 0 || !job.settings.closedShape || IsFullCircleArc(made)) return made;
    if (KDObjectHandle shape = MakeClosedArcShape(item.workingCopy, made, plane)) {
      JD_DeleteObject(cb, made, false);
      return shape;
    }
    return made;
  }
  if (d != 0) {
    if (!IsFullCircleArc(item.source) && job.settings.closedShape && !IsFullCircleArc(made)) {
      WorldPt s0{}, e0{}, s1{}, e1{};
      gSDK->GetLineEndpoints(item.workingCopy, s0, e0);
      gSDK->GetLineEndpoints(made, s1, e1);
      // On the plane, also a screen-aligned one: these are no polygon's edges.
      gSDK->DrawPreviewLine(s0, s1, plane);
      gSDK->DrawPreviewLine(e0, e1, plane);
    }
    // Drawn flattened: a full circle at 64 segments; another arc at 32 a
    // circle in the layer's own frame (preference 92), else as the host
    // flattens it.
    uint8_t layerFrame = 0;
    JD_GetPreference(cb, 92, &layerFrame);
    KDObjectHandle poly = IsFullCircleArc(item.source) ? JD_ConvertToPolygonRes(cb, made, false, 64)
                          : layerFrame               ? JD_ConvertToPolygonRes(cb, made, false, 32)
                                                     : gSDK->ConvertToPolygon(made, false);
    JD_DeleteObject(cb, made, false);
    if (!poly) return nullptr;
    DrawPolygonFeedback(poly);
    return poly;
  }
  return made;
}

namespace {

bool IsOpenPath(KDObjectHandle o) {
  const int16_t t = gSDK->GetObjectType(o);
  return (t == kPolygon || t == kPolyline) && !gSDK->IsPolyClosed(o);
}

// The first member of a group the host made of several pieces, with the
// group itself dissolved: each member is relinked right behind the group
// (host routine 1234), the last one included, which the host's own
// ungrouping leaves in the group: a member left there would be deleted with
// the group, and its piece of the offset lost. Callers take the pieces from
// the group before it is dissolved.
KDObjectHandle UngroupOffsetResult(KDObjectHandle group) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle first = JD_FirstMemberObject(cb, group);
  std::vector<KDObjectHandle> members;
  for (KDObjectHandle m = first; m; m = JD_NextObject(cb, m)) members.push_back(m);
  for (KDObjectHandle m : members) JD_RelinkObject(cb, m, group);
  KDObjectHandle io[1] = {group};
  JD_HostRequest(cb, 2023, io, io);
  JD_DeleteObject(cb, group, false);
  return first;
}

// A path's preview; `limited` leaves out paths of 100 or more vertices, as
// a polygon's own offset preview does.
void DrawPathPreview(KDObjectHandle o, bool limited) {
  CallBackBlock* cb = gHostCallBack;
  const int16_t t = gSDK->GetObjectType(o);
  const int16_t n = JD_GetPolyVertexCount(cb, o);
  if (limited && n >= 100) return;
  if (t == kPolygon) {
    DrawPolygonFeedback(o);
  } else if (t == kPolyline) {
    KDObjectHandle poly = JD_ConvertToPolygonRes(cb, o, false, n > 20 ? 16 : 64);
    if (poly) {
      DrawPolygonFeedback(poly);
      JD_DeleteObject(cb, poly, false);
    }
  }
}

}  // namespace

KDObjectHandle OffsetPolygon(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade, bool commit,
                             bool& finished) {
  CallBackBlock* cb = gHostCallBack;
  TaggedValueRecord orientation{};
  JD_GetObjectVariable(cb, item.workingCopy, 652, &orientation);  // read, not used here
  if (job.settings.smoothCorners && item.storedType == kRect) {
    if (KDObjectHandle poly = JD_ConvertToPolygon(cb, item.workingCopy, false)) {
      DeleteScratchLater(item.workingCopy);
      item.workingCopy = poly;
    }
  }
  KDObjectHandle w = item.workingCopy;
  if (JD_GetPolyVertexCount(cb, w) < 2) return nullptr;
  // The cursor's side of the source: an open path goes to the side of the
  // click, whatever the sign typed.
  KDObjectHandle measure = gSDK->DuplicateObject(item.source);
  if (measure && gSDK->GetObjectType(measure) == kGroup) {
    // A group is measured through its first member.
    KDObjectHandle member = JD_FirstMemberObject(cb, measure);
    KDObjectHandle second = member ? gSDK->DuplicateObject(member) : nullptr;
    KDObjectHandle io[1] = {measure};
    JD_HostRequest(cb, 2023, io, io);
    JD_DeleteObject(cb, measure, false);
    measure = second;
  }
  if (!measure) return nullptr;
  double e = 0;
  const bool measured = JD_PointDistanceToObject(cb, measure, job.cursor, &e);
  {
    KDObjectHandle io[1] = {measure};
    JD_HostRequest(cb, 2023, io, io);
    JD_DeleteObject(cb, measure, false);
  }
  if (!measured) return nullptr;
  double distance = d;
  const bool closed = gSDK->IsPolyClosed(w);
  if (!closed) distance = job.ByPoint() ? e : (e == 0 ? 0 : (e < 0 ? -1 : 1) * std::fabs(d));
  KDObjectHandle result = gSDK->OffsetObject(w, distance, job.settings.smoothCorners);
  if (!result) return nullptr;
  if (!job.ByPoint()) nothingMade = false;
  std::vector<KDObjectHandle> pieces;
  if (gSDK->GetObjectType(result) == kGroup) {
    for (KDObjectHandle m = JD_FirstMemberObject(cb, result); m; m = JD_NextObject(cb, m)) pieces.push_back(m);
    UngroupOffsetResult(result);
  } else {
    pieces.push_back(result);
  }
  pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                              [](KDObjectHandle o) {
                                const int16_t t = gSDK->GetObjectType(o);
                                return t == 0 || t == kSkippedMember;
                              }),
               pieces.end());
  const int16_t sourceType = item.storedType;
  const bool preview = Previewing(job, d);
  KDObjectHandle first = nullptr;
  for (KDObjectHandle o : pieces) {
    if (!preview) {
      KDObjectHandle piece = o;
      if (commit && job.settings.closedShape && d != 0 && gSDK->GetObjectType(o) != kGroup && !gSDK->IsPolyClosed(w) &&
          !gSDK->IsPolyClosed(o)) {
        // The closed shape: the source's vertices, then the offset's in
        // reverse order.
        KDObjectHandle io[1] = {o};
        JD_HostRequest(cb, 2031, io, io);
        KDObjectHandle shape = gSDK->DuplicateObject(w);
        if (shape) {
          const int16_t n = JD_GetPolyVertexCount(cb, o);
          for (int16_t i = 1; i <= n; ++i) {
            WorldPt p{};
            int16_t vt = 0;
            double radius = 0;
            gSDK->GetPolylineVertex(o, i, p, vt, radius);
            gSDK->AddPolylineVertex(shape, p, vt, radius, true);
          }
          gSDK->SetPolyClosed(shape, true);
          JD_DeleteObject(cb, o, false);
          piece = shape;
        }
      }
      finished = true;
      YDFC::Math::CopyObjectAttributes(cb, w, piece);
      gSDK->SetPlanarRef(piece, gSDK->GetPlanarRef(item.source));
      gSDK->SetObjectBounds(piece, WorldRect{-1e100, 1e100, 1e100, -1e100});
      job.created.push_back(piece);
      if (sourceType != kParametric) JD_MoveObjectAfter(cb, piece, item.source);
      if (commit) JD_RecordNewObjectForUndo(cb, piece);
      if (!first) first = piece;
      const int16_t pieceType = gSDK->GetObjectType(piece);
      if (sourceType == kParametric && commit && (pieceType == kPolygon || pieceType == kPolyline)) {
        // A path object's offset is a copy of it whose path is the made
        // piece itself.
        KDObjectHandle copy = JD_DuplicateObject(cb, item.source);
        if (copy) {
          JD_MoveObjectAfter(cb, copy, item.source);
          JD_RecordNewObjectForUndo(cb, copy);
          JD_SetObjectPath(cb, copy, piece);
          JD_SetObjectSelected(cb, copy, true);
        }
      }
    } else {
      gSDK->SetPlanarRef(o, gSDK->GetPlanarRef(w));
      DrawPathPreview(o, true);
      if (job.settings.closedShape && IsOpenPath(o) && IsOpenPath(w)) {
        WorldPt a0{}, a1{}, b0{}, b1{};
        int16_t vt = 0;
        double radius = 0;
        JD_GetPolyVertex(cb, w, 1, &a0, &vt, &radius);
        JD_GetPolyVertex(cb, w, JD_GetPolyVertexCount(cb, w), &a1, &vt, &radius);
        JD_GetPolyVertex(cb, o, 1, &b0, &vt, &radius);
        JD_GetPolyVertex(cb, o, JD_GetPolyVertexCount(cb, o), &b1, &vt, &radius);
        PreviewLine(a0, b0, gSDK->GetPlanarRef(w));
        PreviewLine(a1, b1, gSDK->GetPlanarRef(w));
      }
      if (!commit) JD_DeleteObject(cb, o, false);
    }
  }
  if (preview) {
    nothingMade = false;
    return nullptr;
  }
  return first;
}

KDObjectHandle OffsetGroup(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade, bool commit,
                           bool& finished) {
  CallBackBlock* cb = gHostCallBack;
  const int32_t plane = gSDK->GetPlanarRef(item.workingCopy);
  KDObjectHandle result = gSDK->OffsetObject(item.workingCopy, d, job.settings.smoothCorners);
  if (!result) return nullptr;
  nothingMade = false;
  gSDK->SetPlanarRef(result, plane);
  if (Previewing(job, d)) {
    std::vector<KDObjectHandle> members;
    if (gSDK->GetObjectType(result) == kGroup)
      for (KDObjectHandle m = JD_FirstMemberObject(cb, result); m; m = JD_NextObject(cb, m)) members.push_back(m);
    else
      members.push_back(result);
    for (KDObjectHandle m : members) DrawPathPreview(m, false);
    if (!commit) JD_DeleteObject(cb, result, false);
    return nullptr;
  }
  finished = true;
  // The first member of the source that can be offset gives its attributes.
  // Members in their order, a nested group's members where the group stands.
  KDObjectHandle model = nullptr;
  std::vector<KDObjectHandle> stack{JD_FirstMemberObject(cb, item.source)};
  while (!stack.empty() && !model) {
    KDObjectHandle m = stack.back();
    if (!m) {
      stack.pop_back();
      continue;
    }
    stack.back() = JD_NextObject(cb, m);
    const int16_t t = gSDK->GetObjectType(m);
    if ((t >= 2 && t <= 6) || t == kVertexPath || t == kRoundRect || t == kPolyline || t == kWall || t == kRoundWall)
      model = m;
    else if (t == kGroup)
      stack.push_back(JD_FirstMemberObject(cb, m));
  }
  if (model)
    for (KDObjectHandle m = JD_FirstMemberObject(cb, result); m; m = JD_NextObject(cb, m)) {
      const int16_t t = gSDK->GetObjectType(m);
      if (t != 0 && t != kSkippedMember) YDFC::Math::CopyObjectAttributes(cb, model, m);
    }
  JD_ResetObject(cb, result);
  JD_MoveObjectAfter(cb, result, item.source);
  if (commit) JD_RecordNewObjectForUndo(cb, result);
  return result;
}

// The closed shape of a curve in space and its offset; null when there is
// none.
KDObjectHandle MakeClosedCurveShape(KDObjectHandle source, KDObjectHandle offset) {
  CallBackBlock* cb = gHostCallBack;
  const int16_t sourceType = gSDK->GetObjectType(source);
  const int16_t offsetType = gSDK->GetObjectType(offset);
  if (sourceType != kPoly3D && sourceType != kNurbsCurve) return nullptr;
  if (offsetType == kNurbsCurve) {
    // The host joins the source curve (a 3D polygon turned into one first)
    // and the offset into one curve.
    KDObjectHandle curve = sourceType == kPoly3D ? gSDK->ConvertToNURBS(source, true) : source;
    if (!curve) return nullptr;
    struct {
      KDObjectHandle first, second;
      double value;
    } in{curve, offset, 0};
    KDObjectHandle out[1] = {nullptr};
    KDObjectHandle shape = JD_HostRequest(cb, 4124, &in, out) ? out[0] : nullptr;
    // The converted copy is scratch that this undo event never made: it is
    // deleted without undo, since a delete with undo would record it and an
    // undo of the offset would bring a stray curve back.
    if (curve != source) JD_DeleteObject(cb, curve, false);
    return shape;
  }
  if (offsetType == kPoly3D) {
    // The source's vertices, then the offset's from the last to the first.
    KDObjectHandle shape = gSDK->DuplicateObject(source);
    if (!shape) return nullptr;
    const int32_t n = gSDK->GetVertexCount(offset);
    for (int32_t i = n; i >= 1; --i) {
      WorldPt3 p{};
      gSDK->GetVertex(offset, int16_t(i), p);
      gSDK->Add3DVertex(shape, p, i == 1);
    }
    JD_SetPolyClosed(cb, shape, true);
    return shape;
  }
  return nullptr;
}

// Committed, the result is finished by the run as any other offset is.
KDObjectHandle OffsetCurve3D(OffsetJobItem& item, OffsetJob& job, double d, bool& nothingMade, bool commit) {
  CallBackBlock* cb = gHostCallBack;
  const int32_t plane = gSDK->GetPlanarRef(item.workingCopy);
  KDObjectHandle result = gSDK->OffsetObject(item.workingCopy, d, job.settings.smoothCorners);
  if (!result) return nullptr;
  nothingMade = false;
  gSDK->SetPlanarRef(result, plane);
  if (commit) {
    if (d != 0 && job.settings.closedShape) {
      if (KDObjectHandle shape = MakeClosedCurveShape(item.source, result)) {
        JD_DeleteObject(cb, result, false);
        result = shape;
      }
    }
    job.created.push_back(result);
    return result;
  }
  if (d != 0) {
    JD_SetObjectSelected(cb, result, false);
    // The feedback in the result's own line weight and second colour word.
    UseFeedbackPenOf(cb, result);
    DrawObjectFeedback(result);
    // The closed shape to be: the two ends of the source and the result
    // joined.
    const int16_t sourceType = gSDK->GetObjectType(item.source);
    if (job.settings.closedShape && (sourceType == kPoly3D || sourceType == kNurbsCurve)) {
      const int32_t ns = gSDK->GetVertexCount(item.source), nr = gSDK->GetVertexCount(result);
      if (ns > 0 && nr > 0) {
        WorldPt3 s0{}, s1{}, r0{}, r1{};
        gSDK->GetVertex(item.source, 1, s0);
        gSDK->GetVertex(item.source, int16_t(ns), s1);
        gSDK->GetVertex(result, 1, r0);
        gSDK->GetVertex(result, int16_t(nr), r1);
        gSDK->DrawLine3D(s0, r0);
        gSDK->DrawLine3D(s1, r1);
      }
    }
  }
  return result;
}

// Feedback.

namespace {
// The edges of a polygon from its vertices: the closing edge first (only
// when it is closed), then each vertex to the next; with `screenLines` a
// screen-aligned plane takes the host's screen line, else every edge is a
// preview line on the polygon's plane.
void DrawPolygonEdges(KDObjectHandle o, const std::vector<WorldPt>& v, bool screenLines) {
  if (v.size() < 2) return;
  const int32_t plane = gSDK->GetPlanarRef(o);
  auto edge = [&](const WorldPt& a, const WorldPt& b) {
    if (screenLines)
      PreviewLine(a, b, plane);
    else
      gSDK->DrawPreviewLine(a, b, plane);
  };
  if (JD_GetPolyClosed(gHostCallBack, o)) edge(v.back(), v.front());
  for (size_t i = 0; i + 1 < v.size(); ++i) edge(v[i], v[i + 1]);
}
// A polygon drawn as the object it is reads its vertices with the host's
// polygon vertex routine and draws on its plane, screen-aligned or not.
void DrawPolygonObjectFeedback(KDObjectHandle o) {
  CallBackBlock* cb = gHostCallBack;
  const int16_t n = JD_GetPolyVertexCount(cb, o);
  if (n < 2) return;
  std::vector<WorldPt> v(static_cast<size_t>(n));
  for (int16_t i = 1; i <= n; ++i) {
    int16_t type = 0;
    double radius = 0;
    JD_GetPolyVertex(cb, o, i, &v[size_t(i - 1)], &type, &radius);
  }
  DrawPolygonEdges(o, v, false);
}
}  // namespace

void DrawPolygonFeedback(KDObjectHandle o) {
  const int16_t n = JD_GetPolyVertexCount(gHostCallBack, o);
  if (n < 2) return;
  std::vector<WorldPt> v(static_cast<size_t>(n));
  for (int16_t i = 1; i <= n; ++i) {
    int16_t type = 0;
    double radius = 0;
    gSDK->GetPolylineVertex(o, i, v[size_t(i - 1)], type, radius);
  }
  DrawPolygonEdges(o, v, true);
}

KDObjectHandle OffsetStraightWall(OffsetJobItem& item, OffsetJob& job, bool commit) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle wall = item.workingCopy;
  // The side distance from the cursor, on a copy of the job: the job's own
  // distance stays as the other items left it.
  OffsetJob probe;
  probe.settings = job.settings;
  probe.distance = job.distance;
  int16_t status = 0;
  SignedOffsetForPoint(job.cursor, probe, status, wall);
  double c = probe.distance;
  WorldPt s{}, e{};
  JD_GetEndPoints(cb, wall, &s, &e);
  struct {
    KDObjectHandle wall;
    double value;
  } thickness{wall, 0};
  JD_HostRequest(cb, 3655, &thickness, nullptr);
  const double t = thickness.value;
  WorldPt foot{};
  YDFC::Math::PointSegmentDistance(job.cursor, s, e, foot);
  WorldPt n = XY(job.cursor.x - foot.x, job.cursor.y - foot.y);
  const double len = std::hypot(n.x, n.y);
  n = len > 0 ? XY(n.x / len, n.y / len) : XY(0, 0);
  const bool moveEnds = job.settings.nearEdge && job.settings.byPointConfirmed;
  if (job.settings.nearEdge) {
    if (moveEnds) {
      s = XY(s.x + n.x * t / 2, s.y + n.y * t / 2);
      e = XY(e.x + n.x * t / 2, e.y + n.y * t / 2);
      c = std::copysign(std::fabs(c) - t / 2, c);
    } else {
      c = std::copysign(std::fabs(c) + t, c);
    }
  }
  KDObjectHandle line = OffsetSegment(s, e).CreateOffsetLine(cb, nullptr, c);
  if (!line) return nullptr;
  WorldPt a{}, b{};
  JD_GetEndPoints(cb, line, &a, &b);
  JD_DeleteObject(cb, line, false);
  if (!commit) {
    if (job.ByPoint() && c != 0) PreviewLine(a, b, -1);
    return nullptr;
  }
  if (moveEnds) {
    a = XY(a.x + n.x * t / 2, a.y + n.y * t / 2);
    b = XY(b.x + n.x * t / 2, b.y + n.y * t / 2);
  }
  KDObjectHandle made = JD_DuplicateObject(cb, item.source);
  if (!made) return nullptr;
  JD_SetEndPoints(cb, made, a, b);
  JD_HostRequest(cb, 3660, &made, nullptr);
  JD_MoveObjectAfter(cb, made, item.source);
  JD_RecordNewObjectForUndo(cb, made);
  return made;
}

namespace {

// A scratch object deleted with the host's preview updating off.
void DeleteQuietly(KDObjectHandle o) {
  CallBackBlock* cb = gHostCallBack;
  const bool updating = JD_GetHostUpdating(cb);
  JD_SetHostUpdating(cb, false);
  JD_DeleteObject(cb, o, false);
  JD_SetHostUpdating(cb, updating);
}

// The object flattened to a polygon at 16 segments a circle, put on the
// plane, drawn as a polygon object and deleted.
void DrawFlattenedFeedback(KDObjectHandle o, int32_t plane) {
  KDObjectHandle poly = JD_ConvertToPolygonRes(gHostCallBack, o, true, 16);
  if (!poly) return;
  gSDK->SetPlanarRef(poly, plane);
  DrawPolygonObjectFeedback(poly);
  DeleteQuietly(poly);
}

// A curve drawn as the polygon pieces the host makes of it (64 segments for
// a curve of fewer than 21 vertices, else 16), each opened and on the plane.
void DrawCurveFeedback(KDObjectHandle curve, int32_t plane) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle made = JD_ConvertToPolygonRes(cb, curve, true, gSDK->GetVertexCount(curve) < 21 ? 64 : 16);
  if (!made) return;
  std::vector<KDObjectHandle> pieces;
  if (gSDK->GetObjectType(made) == kGroup)
    for (KDObjectHandle m = JD_FirstMemberObject(cb, made); m; m = JD_NextObject(cb, m)) pieces.push_back(m);
  else
    pieces.push_back(made);
  for (KDObjectHandle piece : pieces) {
    const bool updating = JD_GetHostUpdating(cb);
    JD_SetHostUpdating(cb, false);
    JD_SetPolyClosed(cb, piece, false);
    JD_SetHostUpdating(cb, updating);
    gSDK->SetPlanarRef(piece, plane);
    // Drawn on the plane as a polygon object, screen-aligned or not.
    DrawPolygonObjectFeedback(piece);
  }
  DeleteQuietly(made);
}

}  // namespace

void DrawObjectFeedback(KDObjectHandle o) {
  CallBackBlock* cb = gHostCallBack;
  const int16_t t = gSDK->GetObjectType(o);
  const int32_t plane = gSDK->GetPlanarRef(o);
  switch (t) {
    case kLine:
    case kWall: {
      WorldPt a{}, b{};
      JD_GetEndPoints(cb, o, &a, &b);
      if (t == kWall && gSDK->IsPlanarRefScreenAligned(plane))
        gSDK->DrawWallLine(a, b, -1);
      else
        PreviewLine(a, b, plane);
      return;
    }
    case kRect:
    case kOval:
    case kRoundRect:
    case kPolyline:
      DrawFlattenedFeedback(o, plane);
      return;
    case kArc:
    case kRoundWall: {
      // In the layer's own frame (preference 92) the flattened shape is
      // drawn as it lies; else on the object's plane (a round wall's is the
      // layer's).
      uint8_t layerFrame = 0;
      JD_GetPreference(cb, 92, &layerFrame);
      KDObjectHandle poly = JD_ConvertToPolygonRes(cb, o, true, 16);
      if (!poly) return;
      if (!layerFrame) gSDK->SetPlanarRef(poly, t == kRoundWall ? -1 : plane);
      DrawPolygonObjectFeedback(poly);
      DeleteQuietly(poly);
      return;
    }
    case kGroup: {
      // A group of curves: its leading curves one by one, in the first
      // one's line weight and second colour word, each on the group's plane.
      KDObjectHandle first = JD_FirstMemberObject(cb, o);
      if (!first || gSDK->GetObjectType(first) != kNurbsCurve) return;
      UseFeedbackPenOf(cb, first);
      gSDK->SetPlanarRef(first, plane);
      for (KDObjectHandle m = first; m && gSDK->GetObjectType(m) == kNurbsCurve; m = JD_NextObject(cb, m))
        DrawCurveFeedback(m, gSDK->GetPlanarRef(m));
      return;
    }
    case kNurbsCurve:
      DrawCurveFeedback(o, plane);
      return;
    case kPolygon:
      DrawPolygonObjectFeedback(o);
      return;
    case kPoly3D: {
      const int32_t n = gSDK->GetVertexCount(o);
      std::vector<WorldPt3> v;
      for (int32_t i = 1; i <= n; ++i) {
        WorldPt3 p{};
        JD_Get3DPolyVertex(cb, o, int16_t(i), &p);
        v.push_back(p);
      }
      for (size_t i = 0; i + 1 < v.size(); ++i) JD_DrawLine3D(cb, v[i], v[i + 1]);
      if (v.size() > 2 && JD_GetPolyClosed(cb, o)) JD_DrawLine3D(cb, v.back(), v.front());
      return;
    }
    case kCurveKind113:
      // The host draws the surface itself as feedback.
      JD_DrawHostFeedback(cb, o);
      return;
    default:
      break;
  }
  WorldRect r{-1e100, 1e100, 1e100, -1e100};
  if (!JD_GetObjectBounds(cb, o, &r) || r.left > r.right || r.bottom > r.top) return;
  const WorldPt c[4] = {XY(r.left, r.top), XY(r.right, r.top), XY(r.right, r.bottom), XY(r.left, r.bottom)};
  // On the object's plane; a screen-aligned plane takes the host's plain line.
  const bool screen = gSDK->IsPlanarRefScreenAligned(plane);
  for (int i = 0; i < 4; ++i) {
    if (screen)
      JD_DrawLine(cb, c[i], c[(i + 1) % 4]);
    else
      gSDK->DrawPreviewLine(c[i], c[(i + 1) % 4], plane);
  }
}

}  // namespace Offset

// Walls.

namespace Offset {

namespace {

struct WallValue {
  KDObjectHandle wall;
  double value;
};
struct TwoWalls {
  KDObjectHandle first, second;
  double value;
};
struct WallsFromPath {
  KDObjectHandle path;
  KDObjectHandle first;
  int32_t count;
};

double WallThickness(KDObjectHandle wall) {
  WallValue r{wall, 0};
  JD_HostRequest(gHostCallBack, 3655, &r, nullptr);
  return r.value;
}

// A temporary arc on a round wall's circle; null when the host gives none.
KDObjectHandle RoundWallArc(KDObjectHandle wall) {
  KDObjectHandle in[1] = {wall}, out[1] = {nullptr};
  if (!JD_HostRequest(gHostCallBack, 3656, in, out)) return nullptr;
  return out[0];
}

// The wall given the circular arc of an arc object.
bool GiveWallArc(KDObjectHandle wall, KDObjectHandle arc) {
  TaggedValueRecord v{};
  v.type = kTaggedHandle;
  std::memcpy(v.value, &arc, sizeof arc);
  return JD_SetObjectVariable(gHostCallBack, wall, 617, &v);
}

// Flattened as an arc's preview is: a full circle at 64 segments; another arc
// at 32 with the layer's own frame (preference 92), else as the host
// flattens it.
void DrawArcPreview(KDObjectHandle arc) {
  CallBackBlock* cb = gHostCallBack;
  uint8_t layerFrame = 0;
  JD_GetPreference(cb, 92, &layerFrame);
  KDObjectHandle poly = IsFullCircleArc(arc) ? JD_ConvertToPolygonRes(cb, arc, false, 64)
                        : layerFrame         ? JD_ConvertToPolygonRes(cb, arc, false, 32)
                                             : gSDK->ConvertToPolygon(arc, false);
  if (!poly) return;
  gSDK->SetPlanarRef(poly, -1);
  DrawPolygonFeedback(poly);
  JD_DeleteObject(cb, poly, false);
}

struct PathVertex {
  WorldPt p;
  int16_t type;
  double radius;
};

std::vector<PathVertex> PathVertices(KDObjectHandle path) {
  CallBackBlock* cb = gHostCallBack;
  std::vector<PathVertex> v;
  const int16_t n = JD_GetPolyVertexCount(cb, path);
  for (int16_t i = 1; i <= n; ++i) {
    PathVertex x{};
    JD_GetPolyVertex(cb, path, i, &x.p, &x.type, &x.radius);
    v.push_back(x);
  }
  return v;
}

bool Between(double v, double a, double b) {
  const double lo = std::min(a, b), hi = std::max(a, b);
  return (v > lo || NearlyEqual(v, lo)) && (v < hi || NearlyEqual(v, hi));
}

}  // namespace

// Corner vertices on the line through their neighbours (and between them)
// go, and a spike that comes back to where it started loses its tip; then
// arc vertices whose corner neighbours lie closer than 1% of the path's
// length.
void CleanWallPath(std::vector<WallPathVertex>& v, bool closed, double length) {
  auto corner = [&](size_t i) { return v[i].type == 0; };
  for (bool changed = true; changed && v.size() >= 3;) {
    changed = false;
    const size_t n = v.size();
    const size_t runs = closed ? n : n - 2;
    for (size_t k = 0; k < runs && v.size() >= 3; ++k) {
      const size_t i = k % n, j = (k + 1) % n, l = (k + 2) % n;
      if (!corner(i) || !corner(j) || !corner(l)) continue;
      const WorldPt a = v[i].p, b = v[j].p, c = v[l].p;
      if (Same(a, c)) {
        // The second and the third go (the third first, so the second's
        // index stands).
        if (l > j) {
          v.erase(v.begin() + long(l));
          v.erase(v.begin() + long(j));
        } else {
          v.erase(v.begin() + long(j));
          v.erase(v.begin() + long(l));
        }
        changed = true;
        break;
      }
      WorldPt foot{};
      const double off = YDFC::Math::PointSegmentDistance(b, XY(a.x - (c.x - a.x) * 1e11, a.y - (c.y - a.y) * 1e11),
                                                           XY(c.x + (c.x - a.x) * 1e11, c.y + (c.y - a.y) * 1e11), foot);
      if (off <= 1e-7 && Between(b.x, a.x, c.x) && Between(b.y, a.y, c.y)) {
        v.erase(v.begin() + long(j));
        changed = true;
        break;
      }
    }
  }
  for (size_t j = 0; j < v.size(); ++j) {
    if (v[j].type != 3) continue;
    const bool hasPrev = j > 0 || closed, hasNext = j + 1 < v.size() || closed;
    if (!hasPrev || !hasNext) continue;
    const size_t before = (j + v.size() - 1) % v.size(), after = (j + 1) % v.size();
    if (!corner(before) || !corner(after)) continue;
    const WorldPt& a = v[before].p;
    const WorldPt& b = v[after].p;
    if (std::hypot(a.x - b.x, a.y - b.y) < 0.01 * length) v.erase(v.begin() + long(j--));
  }
}

KDObjectHandle OffsetRoundWall(OffsetJobItem& item, OffsetJob& job, bool commit) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle wall = item.workingCopy;
  OffsetJob probe;
  probe.settings = job.settings;
  probe.distance = job.distance;
  int16_t status = 0;
  SignedOffsetForPoint(job.cursor, probe, status, wall);
  double c = probe.distance;
  const double t = WallThickness(wall);
  KDObjectHandle arc = RoundWallArc(wall);
  if (!arc) return nullptr;
  // The near face: as for a straight wall, the arc first moves half the
  // thickness towards the cursor when the point is the face's (and the
  // committed arc once more), else the distance counts the whole thickness.
  // Growing the arc by half the thickness whichever side the cursor is on
  // would put an inside copy's face a whole thickness away from the point
  // dragged, and an outside copy's centre line on it: the face follows the
  // point on both sides, as a straight wall's does.
  const bool moveEnds = job.settings.nearEdge && job.settings.byPointConfirmed;
  const double toward = c < 0 ? -1 : 1;
  if (job.settings.nearEdge) {
    if (moveEnds) {
      KDObjectHandle moved = YDFC::Math::ArcObjectGeometry(cb, arc).OffsetArc(toward * t / 2);
      JD_DeleteObject(cb, arc, false);
      if (!moved) return nullptr;
      arc = moved;
      c = std::copysign(std::fabs(c) - t / 2, c);
    } else {
      c = std::copysign(std::fabs(c) + t, c);
    }
  }
  // The radial offset.
  KDObjectHandle made = YDFC::Math::ArcObjectGeometry(cb, arc).OffsetArc(moveEnds && commit ? c + toward * t / 2 : c);
  JD_DeleteObject(cb, arc, false);
  if (!made) return nullptr;
  gSDK->SetPlanarRef(made, -1);
  if (!commit) {
    if (job.ByPoint() && c != 0) DrawArcPreview(made);
    JD_DeleteObject(cb, made, false);
    return nullptr;
  }
  KDObjectHandle copy = JD_DuplicateObject(cb, item.source);
  const bool given = copy && GiveWallArc(copy, made);
  JD_DeleteObject(cb, made, false);
  if (!given) {
    if (copy) JD_DeleteObject(cb, copy, false);
    return nullptr;
  }
  JD_HostRequest(cb, 3660, &copy, nullptr);
  JD_MoveObjectAfter(cb, copy, item.source);
  JD_RecordNewObjectForUndo(cb, copy);
  return copy;
}

namespace {

// Whether a new wall parallels a source wall at the offset distance f: a
// round one by the distance of their centres (within 0.2 of f), a straight
// one by the distance of the source's midpoint from the new wall's line
// (within 0.001 of f, relative).
bool MatchesSource(KDObjectHandle made, KDObjectHandle source, double f) {
  CallBackBlock* cb = gHostCallBack;
  const int16_t t = gSDK->GetObjectType(made);
  if (t != gSDK->GetObjectType(source) || !(f > 0)) return false;
  if (t == kRoundWall) {
    TwoWalls r{made, source, 0};
    return JD_HostRequest(cb, 3661, &r, nullptr) && std::fabs(r.value / f) <= 0.2;
  }
  WorldPt a{}, b{}, s{}, e{};
  JD_GetEndPoints(cb, made, &a, &b);
  JD_GetEndPoints(cb, source, &s, &e);
  const double dx = b.x - a.x, dy = b.y - a.y;
  const WorldPt far0 = XY(a.x - dx * 1e11, a.y - dy * 1e11), far1 = XY(b.x + dx * 1e11, b.y + dy * 1e11);
  WorldPt foot{};
  const double L = YDFC::Math::PointSegmentDistance(XY((s.x + e.x) / 2, (s.y + e.y) / 2), far0, far1, foot);
  return std::fabs((L - f) / f) <= 0.001;
}

}  // namespace

void OffsetWalls(OffsetJob& job, KDObjectHandle firstSource, bool commit) {
  CallBackBlock* cb = gHostCallBack;
  std::vector<OffsetJobItem*> walls;
  for (int16_t i = 0; i < job.itemCount; ++i) {
    const int16_t t = gSDK->GetObjectType(job.items[size_t(i)].workingCopy);
    if (t == kWall || t == kRoundWall) walls.push_back(&job.items[size_t(i)]);
  }
  std::vector<KDObjectHandle> paths, allPaths;
  for (KDObjectHandle p = job.wallPath; p && int32_t(paths.size()) < job.wallPathCount; p = JD_NextObject(cb, p))
    paths.push_back(p);
  allPaths = paths;
  // The new walls are counted here: they are not among the created objects,
  // which are selected at the end.
  size_t wallsMade = 0;
  // One wall is a first wall with nothing after it in its list. The host
  // puts the paths it made of the walls right behind the first wall: they
  // are not its neighbours.
  KDObjectHandle next = job.firstWall ? JD_NextObject(cb, job.firstWall) : nullptr;
  while (next && std::find(allPaths.begin(), allPaths.end(), next) != allPaths.end()) next = JD_NextObject(cb, next);
  const bool oneWall = !next;
  if (oneWall) {
    OffsetJobItem& item = *walls.front();
    const bool round = gSDK->GetObjectType(item.workingCopy) == kRoundWall;
    if (round ? OffsetRoundWall(item, job, commit) : OffsetStraightWall(item, job, commit)) ++wallsMade;
    paths.clear();  // the host's path of one wall is not used
  }
  const double t = oneWall ? 0 : WallThickness(job.firstWall);
  // The paths are measured and offset at a curve resolution of 64 (host
  // preference 55), restored afterwards; host variable 9871 is on around
  // each write.
  int16_t resolution = 0;
  const bool keepResolution = !paths.empty() && JD_GetPreference(cb, 55, &resolution);
  auto writeResolution = [&](int16_t value) {
    const bool on = true, off = false;
    gSDK->SetHostVariable(9871, &on);
    JD_SetPreference(cb, 55, &value);
    gSDK->SetHostVariable(9871, &off);
  };
  if (keepResolution) writeResolution(64);
  for (KDObjectHandle path : paths) {
    // The side and distance from the cursor on the path's polygon.
    double h = 0;
    const bool closed = gSDK->IsPolyClosed(path);
    if (KDObjectHandle poly = JD_ConvertToPolygon(cb, path, false)) {
      OffsetJob probe;
      probe.settings = job.settings;
      // A by-point commit takes the distance the preview showed: the
      // cursor's from the path, not the first item's.
      probe.settings.byPoint = job.settings.byPoint || job.byPointCommit;
      probe.distance = job.distance;
      int16_t status = 0;
      SignedOffsetForPoint(job.cursor, probe, status, poly);
      h = probe.distance;
      if (closed) h = JD_IsPointInPolygon(cb, job.cursor, poly) ? -std::fabs(h) : std::fabs(h);
      JD_DeleteObject(cb, poly, false);
    }
    if (job.settings.nearEdge) h = std::copysign(std::fabs(h) + t, h);
    // The distance the new walls stand from their sources: the job's (with
    // the thickness at the near edge) by distance, the cursor's by point.
    const double f = std::fabs(h);
    KDObjectHandle result = gSDK->OffsetObject(path, h, job.settings.smoothCorners);
    if (!result) continue;
    std::vector<KDObjectHandle> pieces;
    if (gSDK->GetObjectType(result) == kGroup) {
      for (KDObjectHandle m = JD_FirstMemberObject(cb, result); m; m = JD_NextObject(cb, m)) pieces.push_back(m);
      UngroupOffsetResult(result);
    } else {
      pieces.push_back(result);
    }
    TaggedValueRecord sourceFlag{}, flag{};
    const bool sourceKnown = JD_GetObjectVariable(cb, path, 652, &sourceFlag);
    for (KDObjectHandle o : pieces) {
      if (sourceKnown && JD_GetObjectVariable(cb, o, 652, &flag) && flag.value[0] != sourceFlag.value[0]) {
        KDObjectHandle io[1] = {o};
        JD_HostRequest(cb, 2031, io, io);
      }
      gSDK->SetPlanarRef(o, -1);
      if (!commit) {
        if (job.ByPoint() && h != 0) DrawPathPreview(o, false);
        JD_DeleteObject(cb, o, false);
        continue;
      }
      // The offset path without doubled and collinear vertices.
      double length = 0;
      JD_GetObjectLength(cb, o, &length);
      std::vector<WallPathVertex> v;
      for (const PathVertex& x : PathVertices(o)) v.push_back(WallPathVertex{x.p, x.type, x.radius});
      const bool pathClosed = gSDK->IsPolyClosed(o);
      CleanWallPath(v, pathClosed, length);
      JD_DeleteObject(cb, o, false);
      KDObjectHandle clean = gSDK->CreatePolyline();
      if (!clean) continue;
      for (const WallPathVertex& x : v) gSDK->AddPolylineVertex(clean, x.p, x.type, x.radius, true);
      gSDK->SetPolyClosed(clean, pathClosed);
      WallsFromPath built{clean, nullptr, 0};
      std::vector<KDObjectHandle> made;
      if (JD_HostRequest(cb, 3659, &built, nullptr))
        for (KDObjectHandle b = built.first; b && int32_t(made.size()) < built.count; b = JD_NextObject(cb, b))
          made.push_back(b);
      JD_DeleteObject(cb, clean, false);
      // Each new wall becomes a copy of the source wall it parallels, or
      // stays as the host made it with the first source's thickness.
      KDObjectHandle model = nullptr;
      bool matched = false;
      for (KDObjectHandle& b : made) {
        KDObjectHandle match = nullptr;
        for (OffsetJobItem* w : walls)
          if (MatchesSource(b, w->source, f)) {
            match = w->source;
            break;
          }
        if (match) {
          KDObjectHandle copy = JD_DuplicateObject(cb, match);
          bool placed = false;
          if (copy && gSDK->GetObjectType(b) == kRoundWall) {
            if (KDObjectHandle arc = RoundWallArc(b)) {
              placed = GiveWallArc(copy, arc);
              JD_DeleteObject(cb, arc, false);
            }
          } else if (copy) {
            WorldPt s{}, e{};
            JD_GetEndPoints(cb, b, &s, &e);
            JD_SetEndPoints(cb, copy, s, e);
            placed = true;
          }
          if (placed) {
            KDObjectHandle io[1] = {b};
            JD_HostRequest(cb, 2023, io, io);
            JD_DeleteObject(cb, b, false);
            b = copy;
            matched = true;
            if (!model) model = match;
          } else if (copy) {
            JD_DeleteObject(cb, copy, false);
          }
        } else {
          TaggedValueRecord thickness{};
          thickness.type = kTaggedReal;
          std::memcpy(thickness.value, &t, sizeof t);
          JD_SetObjectVariable(cb, b, 618, &thickness);
        }
      }
      // Where no new wall parallels a source wall the joining step is left
      // out: the host's walls stay unjoined and as it made them. They are
      // still placed and recorded: the host made them inside this undo
      // event, and walls left out of it would stay in the drawing after an
      // undo of the offset.
      KDObjectHandle after = firstSource ? firstSource : walls.front()->source;
      for (size_t i = 0; i < made.size(); ++i) {
        KDObjectHandle b = made[i];
        JD_MoveObjectAfter(cb, b, after);
        after = b;
        if (!matched) {
          JD_RecordNewObjectForUndo(cb, b);
          ++wallsMade;
          continue;
        }
        if (i + 1 < made.size()) {
          WorldPt s{}, e{};
          JD_GetEndPoints(cb, b, &s, &e);
          // Both walls are joined at the corner they share.
          JD_JoinWalls(cb, b, made[i + 1], e, e, 2, false, false);
          bool off = false;
          JD_SetPreference(cb, 9871, &off);
        }
        KDObjectHandle io[1] = {b};
        JD_HostRequest(cb, 2023, io, io);
        JD_HostRequest(cb, 3660, &b, nullptr);
        JD_RecordNewObjectForUndo(cb, b);
        YDFC::Math::CopyObjectAttributes(cb, model, b);
        ++wallsMade;
      }
      // A wall is not joined to itself.
      if (matched && pathClosed && made.size() > 1) {
        JD_RecordObjectBeforeChange(cb, made.back());
        JD_RecordObjectBeforeChange(cb, made.front());
        WorldPt s{}, e{};
        JD_GetEndPoints(cb, made.back(), &s, &e);
        JD_JoinWalls(cb, made.back(), made.front(), e, e, 2, false, false);
      }
    }
  }
  if (keepResolution) writeResolution(resolution);
  for (KDObjectHandle p : allPaths) JD_DeleteObject(cb, p, false);
  job.wallPath = nullptr;
  job.wallPathCount = 0;
  // The walls came into the step counted as offset; a step that made no
  // wall at all (the host's offset or its walls failed) leaves them not
  // offset, so that the tool reports it and a move keeps the sources.
  if (commit && wallsMade == 0)
    for (OffsetJobItem* w : walls) w->processed = 0;
}

}  // namespace Offset
