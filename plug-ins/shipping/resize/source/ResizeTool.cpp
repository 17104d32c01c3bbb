/*
 * Scales the selected objects about a reference point, with the factors taken from a second and a
 * third click. The first click sets the reference; the second must differ from it in both x and y,
 * and then opens the undo event and converts some kinds of object to polygons. Until the third
 * click OnDraw previews the result, and OnComplete applies it. Both go through Compute and
 * TransformOne and share one TransformState, whose apply bit decides between drawing lines and
 * changing objects. Leaving the tool or removing a point reverts the open event.
 */
#include "ResizeTool.h"

#include <cmath>
#include <new>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "IObjectDirection.h"
#include "ModuleLink.h"
#include "TXResourceString.h"

namespace Resize {

using namespace YDFC::ExtensionSupport;
using namespace ToolFrames;

const ToolDefinitionByIndex kResizeDefinition{
    0,     "Resize", {1, 0, 0, 0, 0, 0, 0, 1}, 11000, 1, 0, 0, 0, 900, 11000, 8, 11000, 9, 128, 16, 0, 0, " ",
    "YDCorestage/Resize/ToolIcon.png", "Yardlow/Cursors/BullsEye.png"};

namespace {

constexpr int16_t kMessages = 11000;
constexpr int16_t kDataBarLabels = 11001;
// Used both for points that count as the same and for a direction vector that counts as zero.
constexpr double kPointTolerance = 1e-13;

TXString Text(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 1); }

WorldPt XY(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

// Arcs and every curved or vertex shape of types 5 to 9, 12 and 13 become
// polygons at the second click; lines, boxes, ovals, texts, groups and
// polylines keep their kind.
bool ResizeConverts(int16_t type) { return (type >= 5 && type <= 9) || type == 12 || type == 13; }

// Carries the state through the untyped env pointer of JD_ForEachObject. It lives on Compute's
// stack, so a callback must not keep it.
struct VisitEnv {
  TransformState* state;
};

void Line(const WorldPt& a, const WorldPt& b, int32_t plane) { gSDK->DrawPreviewLine(a, b, plane); }

// The outline through mapped vertices, closed back to the first.
void PreviewOutline(const std::vector<WorldPt>& pts, int32_t plane) {
  // Written as i + 1 < size because size() - 1 would wrap round for an empty list. The closing
  // line needs three points; with two it would only repeat the first.
  for (size_t i = 0; i + 1 < pts.size(); ++i) Line(pts[i], pts[i + 1], plane);
  if (pts.size() > 2) Line(pts.back(), pts.front(), plane);
}

// Vertices count from 1. Applying writes each one back with its type and radius unchanged; a
// preview only collects the mapped points and joins them with straight lines.
void TransformVertices(TransformState& s, KDObjectHandle h, bool apply, int32_t plane) {
  const int16_t n = JD_GetPolyVertexCount(gHostCallBack, h);
  std::vector<WorldPt> mapped;
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt p;
    int16_t type = 0;
    double radius = 0;
    JD_GetPolyVertex(gHostCallBack, h, i, &p, &type, &radius);
    const WorldPt q = ScaleAbout(s, p);
    mapped.push_back(q);
    if (apply) JD_SetPolyVertex(gHostCallBack, h, i, q, type, radius, false);
  }
  if (!apply) PreviewOutline(mapped, plane);
}

// The rectangle or oval through its direction service: new corner S(g), new
// side lengths the projections of the mapped sides on d and on p.
void TransformShape(TransformState& s, KDObjectHandle h, int16_t type, bool apply, int32_t plane) {
  const YDIID& id = type == 3 ? IID_IObjectDirection3 : IID_IObjectDirection4;
  void* raw = nullptr;
  // Without the service the object stays as it is, and there is nothing to release.
  if (JD_YDQueryInterface(id, &raw) != 0 || !raw) return;
  auto* service = static_cast<Yardlow::Extension::IObjectDirection*>(raw);
  WorldPt d{1e100, 1e100}, g;
  double a = 0, b = 0;
  if (service->GetDirection(h, d) && service->GetCorner(h, g) && service->GetSideLengths(h, a, b)) {
    // Brings d to length 1, which the projections below rely on; a vector that is zero within the
    // tolerance is not divided.
    if (!NearlyEqual(d.x, 0, kPointTolerance) || !NearlyEqual(d.y, 0, kPointTolerance)) {
      const double l = std::hypot(d.x, d.y);
      if (l > 0) d = XY(d.x / l, d.y / l);
    }
    // d turned clockwise by a quarter: (1, 0) gives (0, -1), so the second side runs down from the
    // corner.
    const WorldPt p = XY(d.y, -d.x);
    const WorldPt g1 = ScaleAbout(s, g);
    const WorldPt ga = ScaleAbout(s, XY(g.x + a * d.x, g.y + a * d.y));
    const WorldPt gab = ScaleAbout(s, XY(g.x + a * d.x + b * p.x, g.y + a * d.y + b * p.y));
    // Projecting on d and p keeps the shape's direction, so a rotated rectangle stays a rectangle.
    // With corner (0, 10), d = (1, 0), sides 4 and 10, and a scale of 2 in x and 3 in y about the
    // origin, the points map to (0, 30), (8, 30) and (8, 0), giving lengths 8 and 30. A mirroring
    // factor makes a length negative.
    const double na = (ga.x - g1.x) * d.x + (ga.y - g1.y) * d.y;
    const double nb = (gab.x - ga.x) * p.x + (gab.y - ga.y) * p.y;
    if (apply) {
      service->SetCorner(h, g1);
      service->SetSideLengths(h, na, nb);
      service->UpdateObject(h);
    } else if (type == 3) {
      const WorldPt c1 = g1, c2 = XY(g1.x + na * d.x, g1.y + na * d.y),
                    c3 = XY(c2.x + nb * p.x, c2.y + nb * p.y), c4 = XY(g1.x + nb * p.x, g1.y + nb * p.y);
      PreviewOutline({c1, c2, c3, c4}, plane);
    } else {
      // An oval is previewed through a scaled duplicate turned into a polygon, so the original is
      // not touched. Both temporary objects must be deleted, as this runs on every redraw.
      KDObjectHandle scratch = gSDK->DuplicateObject(h);
      if (scratch) {
        service->SetCorner(scratch, g1);
        service->SetSideLengths(scratch, na, nb);
        service->UpdateObject(scratch);
        KDObjectHandle poly = gSDK->CreatePolygonFromObject(scratch, true, 72);
        if (poly) {
          const int16_t n = gSDK->GetVertexCount(poly);
          std::vector<WorldPt> pts(size_t(std::max<int16_t>(n, 0)));
          for (int16_t i = 1; i <= n; ++i) {
            int16_t vt = 0;
            double r = 0;
            gSDK->GetPolylineVertex(poly, i, pts[size_t(i - 1)], vt, r);
          }
          if (n >= 4) Line(pts[3], pts[0], plane);
          for (size_t i = 0; i + 1 < pts.size(); ++i) Line(pts[i], pts[i + 1], plane);
          gSDK->DeleteObject(poly, false);
        }
        gSDK->DeleteObject(scratch, false);
      }
    }
  }
  // Reached whether or not the reads succeeded, so the queried interface is released on each path.
  service->Release();
}

// Reads the bounds with the container's matrix and the group's planar reference set aside, then
// puts both back before any return, so a preview leaves them as they were.
void TransformGroup(TransformState& s, KDObjectHandle h) {
  KDObjectHandle container = gSDK->GetCurrentContainer();
  TransformMatrix saved;
  gSDK->GetLayerMatrix(container, saved);
  gSDK->SetLayerMatrix(container, TransformMatrix{});
  const int32_t ref = gSDK->GetPlanarRef(h);
  gSDK->SetPlanarRef(h, 0);
  gSDK->ResetObject(h);
  WorldRect bounds;
  const bool read = JD_GetObjectBounds(gHostCallBack, h, &bounds);
  gSDK->SetPlanarRef(h, ref);
  gSDK->ResetObject(h);
  gSDK->SetLayerMatrix(container, saved);
  if (!read || !s.Applying()) return;  // groups are not previewed
  const WorldPt a = ScaleAbout(s, XY(bounds.left, bounds.top));
  const WorldPt b = ScaleAbout(s, XY(bounds.right, bounds.bottom));
  WorldRect out;
  // A negative factor swaps the sides: left 2 and right 6 mirrored about 0 become -2 and -6, which
  // are sorted again into left -6 and right -2.
  out.left = std::fmin(a.x, b.x), out.right = std::fmax(a.x, b.x);
  out.bottom = std::fmin(a.y, b.y), out.top = std::fmax(a.y, b.y);
  gSDK->SetPlanarRef(h, 0);
  gSDK->ResetObject(h);
  JD_SetObjectBounds(gHostCallBack, h, out);
  gSDK->SetPlanarRef(h, ref);
  JD_ResetObject(gHostCallBack, h);
}

// Called for each visited object, to preview or to change it depending on the apply bit. The
// planar reference is read before anything changes.
void TransformOne(KDObjectHandle h, CallBackBlock*, void* env) {
  TransformState& s = *static_cast<VisitEnv*>(env)->state;
  const bool apply = s.Applying();
  const int16_t type = gSDK->GetObjectType(h);
  const int32_t plane = gSDK->GetPlanarRef(h);
  // Every object of the selection is recorded, also one of a kind the
  // resize leaves as it is.
  if (apply) gSDK->RecordBeforeChange(h);
  switch (type) {
    case 2: {
      WorldPt a, b;
      JD_GetEndPoints(gHostCallBack, h, &a, &b);
      const WorldPt na = ScaleAbout(s, a), nb = ScaleAbout(s, b);
      if (apply) {
        JD_SetEndPoints(gHostCallBack, h, na, nb);
        JD_ResetObject(gHostCallBack, h);
      } else {
        Line(na, nb, plane);
      }
      break;
    }
    case 3:
    case 4: TransformShape(s, h, type, apply, plane); break;
    case 5:
    case 21: {
      TransformVertices(s, h, apply, plane);
      // The search gives the first auxiliary object of type 21, but stepping on reaches siblings
      // of other types too, hence the test in the loop.
      if (type == 21)
        for (KDObjectHandle aux = JD_FindAuxObject(gHostCallBack, h, 21); aux;
             aux = JD_NextObject(gHostCallBack, aux))
          if (gSDK->GetObjectType(aux) == 21) TransformVertices(s, aux, apply, plane);
      if (apply) JD_ResetObject(gHostCallBack, h);
      break;
    }
    case 11: TransformGroup(s, h); break;
    default: return;
  }
  // A group is left out here, since TransformGroup ends with its own reset. Kinds without a case
  // have already returned.
  if (apply && type != 11) JD_DrawObject(gHostCallBack, h, true);
}

}  // namespace

CResizeTool::CResizeTool(CallBackBlock* block) : YDExtensionTool(block, kResizeDefinition) {}

const TXString& CResizeTool::GetUniversalName() {
  fUniversalName = TXString("Resize");
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* CResizeTool::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CResizeTool_EventSink(owner);
}

// The allocation may fail and leave fState null, so the handlers test it. Reset and Compute don't,
// and rely on their callers.
CResizeTool_EventSink::CResizeTool_EventSink(IYDUnknown* owner)
    : YDTool_EventSink(owner), fState(new (std::nothrow) TransformState) {}

void CResizeTool_EventSink::Reset() {
  TransformState& s = *fState;
  ResetClicks(s);
}

void CResizeTool_EventSink::ShowHelp(int16_t index) { ShowTransformHelp(index); }

// With cursor set, index is ignored. The point is moved from the active plane to that of the first
// selected object, or to plane 0 with no selection; out is written only on success.
bool CResizeTool_EventSink::ReadPoint(int32_t index, bool cursor, WorldPt& out) const {
  WorldPt p{kUnset, kUnset};
  const bool read = cursor ? JD_GetToolCurrentPoint(gHostCallBack, &p) : JD_GetToolPoint(gHostCallBack, index, &p);
  if (!read) return false;
  KDObjectHandle first = gSDK->GetFirstSelectedObject();
  out = ToObjectPlane(p, gSDK->GetActivePlanarRef(), first ? gSDK->GetPlanarRef(first) : 0);
  return true;
}

bool CResizeTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider*) {
  if (!fState) return false;
  if (!restore) Reset();
  const uint8_t on = 1;
  JD_SetPreference(gHostCallBack, 411, &on);
  ShowHelp(10);
  return true;
}

void CResizeTool_EventSink::RevertOpenEvent() {
  if (fState) RevertTransformEvent(*fState);
}

void CResizeTool_EventSink::OnSetDown(bool restore, IToolModeBarInitProvider*) {
  // With restore set, the open event and its clicks are kept for the tool's return.
  if (!restore) RevertOpenEvent();
}

// Without its state record the tool does nothing: the cursor is left as the
// host set it and no status is given.
void CResizeTool_EventSink::OnGetCursor(TXString& cursorSpec) {
  if (fState) cursorSpec = TXString(TransformCursor(GetToolPointCount()));
}

int32_t CResizeTool_EventSink::OnGetStatus(IToolStatusProvider*) {
  return fState ? TransformStatus(GetToolPointCount()) : 0;
}

void CResizeTool_EventSink::LayOutDataBar() {
  // ISDK::GetDataBarMode is JD_GetDataBarMode and ISDK::ClearDataBar is
  // JD_ResetDataBar.
  const int32_t m = gSDK->GetDataBarMode();
  // Cleared first, so that no field of an earlier mode is left over. Modes other than 0, 1 and 2
  // leave the bar empty.
  gSDK->ClearDataBar();
  auto field = [](int16_t number, int32_t kind, int16_t label) {
    JD_SetDataBarField(gHostCallBack, number, kind, Text(kDataBarLabels, label));
  };
  if (m == 0) {
    field(1, 3, 3);
    field(2, 4, 4);
  } else if (m == 1 || m == 2) {
    // Label and kind share one number: fields 1 to 4 take 3 to 6, and mode 2 adds 1 and 2 as
    // fields 5 and 6.
    for (int16_t f = 1; f <= 4; ++f) field(f, f + 2, int16_t(f + 2));
    if (m == 2) {
      field(5, 1, 1);
      field(6, 2, 2);
    }
  }
  // Host routine 216: the data bar's flag, off once the fields are labelled.
  JD_Routine216(gHostCallBack, false);
}

void CResizeTool_EventSink::OnEvent100() {
  if (!fState) return;
  TransformState& s = *fState;
  const int32_t n = GetToolPointCount();
  if (n == 1) {
    if (!BeginAtReference(s)) return;
    ShowHelp(3);
    return;
  }
  if (n != 2) return;
  WorldPt reference, from;
  if (ReadPoint(0, false, reference) && ReadPoint(1, false, from)) {
    s.reference = reference;
    s.point1 = from;
    // Exact first: only a point off both coordinates makes two factors.
    if (from.x != reference.x && from.y != reference.y) {
      LayOutDataBar();
      // The event is opened before the conversion, so that reverting it can also bring back the
      // original shapes.
      OpenTransformEvent(s);
      ConvertSelectionToPolygons(&ResizeConverts);
      return;
    }
    // With the reference at (0, 0), a click at (0, 5) gives message 5 and one at (5, 0) message 6;
    // (1e-14, 0) counts as the same point and gives message 4.
    if (NearlyEqual(from.x, reference.x, kPointTolerance) && NearlyEqual(from.y, reference.y, kPointTolerance))
      gSDK->AlertMessage(Text(kMessages, 4));
    else if (from.x == reference.x)
      gSDK->AlertMessage(Text(kMessages, 5));
    else
      gSDK->AlertMessage(Text(kMessages, 6));
  }
  // Also reached when a point could not be read: the clicks are dropped and the tool starts again.
  JD_ClearToolPoints(gHostCallBack);
  ShowHelp(10);
}

void CResizeTool_EventSink::OnPointRemoved(bool) { RevertOpenEvent(); }

// The caller must set or clear the apply bit beforehand. If the selection is not in one plane, no
// object is touched and the clicks are dropped.
void CResizeTool_EventSink::Compute(const WorldPt& from, const WorldPt& to) {
  TransformState& s = *fState;
  ComputeScale(s, from, to);
  if (SelectionCoplanar(s)) {
    VisitEnv env{&s};
    JD_ForEachObject(gHostCallBack, 37, &TransformOne, &env);
  } else {
    gSDK->AlertMessage(Text(kMessages, 7));
    JD_ClearToolPoints(gHostCallBack);
  }
}

void CResizeTool_EventSink::OnDraw(IToolDrawProvider*) {
  if (!fState || GetToolPointCount() != 2) return;
  WorldPt from, to;
  if (!ReadPoint(1, false, from) || !ReadPoint(0, true, to)) return;
  JD_SetHostUpdating(gHostCallBack, false);
  // Cleared before Compute, so that moving the cursor can only draw and never change an object.
  fState->flags &= uint16_t(~kApplyBit);
  Compute(from, to);
  JD_SetHostUpdating(gHostCallBack, true);
}

void CResizeTool_EventSink::OnComplete() {
  if (!fState) return;
  TransformState& s = *fState;
  WorldPt from, to;
  if (GetToolPointCount() == 3 && ReadPoint(1, false, from) && ReadPoint(2, false, to)) {
    s.flags |= kApplyBit;
    Compute(from, to);
    s.flags &= uint16_t(~kApplyBit);
    ShowHelp(10);
  }
  // Done at any point count, so an unfinished resize also leaves the object plane and closes its
  // undo event. Clearing undoOpen keeps it from being ended twice.
  LeaveObjectPlane(s);
  if (s.undoOpen) {
    JD_EndUndoEvent(gHostCallBack);
    s.undoOpen = false;
  }
}

}  // namespace Resize
