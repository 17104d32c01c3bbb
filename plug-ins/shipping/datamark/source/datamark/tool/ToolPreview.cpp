// What the data tag tool does while the cursor moves: it finds the object
// under the cursor (or, in eligible-objects mode, keeps the outlines of
// every eligible object for the click), highlights the target, and draws
// the leader, shoulder and layout of the tag it would place.
#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "IPickService.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/tool/ExtToolDatamark.h"
#include "datamark/tool/OutlineHit.h"
#include "datamark/utilities/EligibleObjects.h"
#include "datamark/utilities/FeedbackDrawing.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/TagAlignment.h"
#include "datamark/utilities/TagStyles.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydfc/tools/StyleSupport.h"

namespace Datamark {

using Data::CAssociatedObj;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {

constexpr int16_t kGroupType = 11, kSymbolType = 15, kWallType = 68, kParametricType = 86, kRoundWallType = 89;
constexpr int16_t kViewAngleVariable = 93;
constexpr int16_t kTopView = 6;
constexpr double kSamePoint = 1e-4;
constexpr double kPi = 3.14159265358979323846;

bool IsWall(KDObjectHandle h) {
  const int16_t type = h ? Data::TypeOf(h) : 0;
  return type == kWallType || type == kRoundWallType;
}

using Data::IsSlab;

YDPoint3D Turned(const YDPoint3D& p, const YDPoint3D& centre, double degrees) {
  const double r = degrees * kPi / 180, c = std::cos(r), s = std::sin(r);
  const double x = p.x - centre.x, y = p.y - centre.y;
  return YDPoint3D(centre.x + x * c - y * s, centre.y + x * s + y * c, p.z);
}

bool Near(const YDPoint3D& a, const YDPoint3D& b) {
  return std::abs(a.x - b.x) <= kSamePoint && std::abs(a.y - b.y) <= kSamePoint;
}

double ViewAngle() {
  double v = 0;
  if (gSDK && !gSDK->GetHostVariable(kViewAngleVariable, &v)) v = 0;
  return std::isfinite(v) ? v : 0;
}

// The matrix of a plug-in object holding the object (the identity else).
YDTransformMatrix MatrixOf(KDObjectHandle object) {
  TransformMatrix m{};
  gSDK->GetObjectMatrix(object, m);
  return YDTransformMatrix(m);
}

// The matrix of a plug-in object holding the object (the identity else).
YDTransformMatrix ContainerMatrix(KDObjectHandle object) {
  KDObjectHandle container = object ? gSDK->GetParentObject(object) : nullptr;
  return container && Data::TypeOf(container) == kParametricType ? MatrixOf(container) : YDTransformMatrix();
}

}  // namespace

// The plan check: the viewport whose annotations are edited shows a top
// view, else the active working plane looks straight down (front views not
// accepted). IsActivePlaneHorizontal is the test its callers also know as
// IsPlanView; the two accounts name it apart.
bool CToolDatamark_EventSink::IsPlanView() const { return Utilities::IsActivePlaneHorizontal(false); }

bool CToolDatamark_EventSink::IsEditingStyleLayout() const {
  KDObjectHandle style = ActiveStyle();
  if (!style || !gSDK) return false;
  int depth = 0;
  for (KDObjectHandle c = gSDK->GetCurrentContainer(); c && depth < 64; c = gSDK->GetParentObject(c), ++depth)
    if (c == style) return true;
  return false;
}

void CToolDatamark_EventSink::OnEvent101() { CursorMoved(); }

void CToolDatamark_EventSink::CursorMoved() {
  YDPoint3D p;
  if (!gSDK || !GetCurrentToolPoint3D(p)) return;
  // Each movement draws its highlight outlines and preview afresh.
  Utilities::ClearFeedbackObjects();
  const int32_t clicks = GetToolPointCount();
  // GetAnnotationViewport is the viewport its callers also know as
  // GetAnnotatedViewport; the two accounts name it apart.
  KDObjectHandle viewport = Utilities::GetAnnotationViewport(nullptr);
  if (contentMode == 1) {
    if (ToolModuleState::Get().styleChanged) {
      if (viewport) RefreshEligibleObjects(true);
      ToolModuleState::Get().styleChanged = false;
    }
    if (leaderDirection == 0 && (useLeader || placement == 1)) {
      // The first click places the tag; the target is the object under the
      // cursor after it.
      if (clicks >= 1) PickUnderCursor(p, viewport);
    } else if (fTarget && clicks >= 1) {
      fTargetLocked = true;
    } else {
      fTargetLocked = false;
      PickUnderCursor(p, viewport);
      if (!fTarget && clicks >= 1) Restart(false);
    }
  } else if (contentMode == 2) {
    const ToolModuleState& state = ToolModuleState::Get();
    if (state.candidatesStale || state.builtInViewport != (viewport != nullptr)) RebuildOutlineCache(viewport);
    if (!(clicks >= 1 && fTarget)) {
      fTargetLocked = false;
      fTarget = PickPlain(p);
      if ((!fTarget && clicks >= 1) || IsEditingStyleLayout()) Restart(false);
    }
  }
  DrawPreview(p);
}

KDObjectHandle CToolDatamark_EventSink::PickPlain(const YDPoint3D& p) {
  if (!fPick) return nullptr;
  Yardlow::Extension::PickResult hit;
  const WorldPt3 at{p.x, p.y, p.z};
  if (!fPick->PickObject(at, true, hit) || !hit.hit) return nullptr;
  KDObjectHandle target = nullptr;
  if (hit.innerFound && hit.inner && CAssociatedObj(hit.inner).IsValid(fTagData, false, false))
    target = hit.inner;
  else
    target = Data::ChooseTaggedObject(hit.hit, nullptr);
  if (hit.temporary) YDObject::DeleteObject(hit.temporary, false);
  return target;
}

void CToolDatamark_EventSink::PickUnderCursor(const YDPoint3D& p, KDObjectHandle viewport) {
  fTarget = nullptr;
  KDObjectHandle show = nullptr;
  Yardlow::Extension::PickResult hit;
  const WorldPt3 at{p.x, p.y, p.z};
  if (fPick && fPick->PickObject(at, true, hit) && hit.hit) {
    KDObjectHandle inner = hit.inner;
    bool found = hit.innerFound && inner;
    // Inside a group or a plug-in object (other than a slab) the container
    // as a whole is what the tag describes.
    const int16_t hitType = Data::TypeOf(hit.hit);
    if (hit.inContainer && (hitType == kGroupType || (hitType == kParametricType && !IsSlab(hit.hit)))) {
      inner = hit.hit;
      found = true;
    }
    if (!found) {
      fTarget = hit.temporary ? hit.hit : Data::ChooseTaggedObject(hit.hit, hit.inner);
      show = hit.temporary ? hit.temporary : fTarget;
    } else if (IsValidTarget(inner)) {
      fTarget = inner;
      if (hitType == kGroupType || !hit.temporary) {
        show = inner;
      } else {
        // The copy of the inner object stands in the container's space: it
        // is shown where the container puts it.
        Data::SetMatrixOf(hit.temporary, Data::MatrixOf(hit.temporary) * Data::MatrixOf(hit.hit));
        show = hit.temporary;
      }
    } else {
      fTarget = hit.hit;
      show = hit.hit;
    }
  }
  gSDK->ClearHighlight();
  fOutlineCache.clear();
  HighlightTarget(viewport, show, gSDK->GetCurrentContainer());
  if (!fTarget && viewport) {
    // What lies outside the viewport is found by its box through it.
    fTarget = Utilities::FindAcceptedEligibleObject(fOutsideCandidates, fTagData, ActiveStyle(), nullptr);
  }
  if (hit.temporary) YDObject::DeleteObject(hit.temporary, false);
}

void CToolDatamark_EventSink::HighlightTarget(KDObjectHandle viewport, KDObjectHandle show,
                                              KDObjectHandle container) {
  if (fTarget && (!IsValidTarget(fTarget) || IsEditingStyleLayout())) fTarget = nullptr;
  if (!fTarget) return;
  if (viewport && Utilities::GetAnnotationViewport(fTarget) != viewport) {
    if (std::find(fOutsideCandidates.begin(), fOutsideCandidates.end(), fTarget) == fOutsideCandidates.end()) {
      fTarget = nullptr;
      return;
    }
    const YDTransformMatrix transform = ContainerMatrix(fTarget) * Utilities::GetTagViewTransforms(fTarget, container);
    // The host's drawing state is off while the outline is drawn (the
    // feedback pool switches it) and comes back after.
    Utilities::HighlightInViewport(fTarget, transform, Utilities::GetViewportProjection(viewport) == kTopView, nullptr,
                                   true);
  } else {
    gSDK->HighlightObject(show ? show : fTarget);
  }
}

void CToolDatamark_EventSink::RebuildOutlineCache(KDObjectHandle viewport) {
  gSDK->ClearHighlight();
  fOutlineCache.clear();
  std::vector<KDObjectHandle> eligible;
  bool rejected = false;
  // CollectTaggableObjects, with DropStyleAloneEntry, is the collection
  // its callers also know as CollectEligibleObjects; the two accounts name it
  // apart.
  PickRegionTest region(fPick);
  CollectTaggableObjects(region.Test(), fTagData, Utilities::ePlacingScope | Utilities::eCheckStyle, eligible,
                         ActiveStyleIndex(), rejected);
  DropStyleAloneEntry(eligible);
  for (KDObjectHandle h : eligible) {
    KDObjectHandle container = gSDK->GetParentObject(h);
    const bool outside = viewport && Utilities::GetAnnotationViewport(h) != viewport;
    std::vector<YDPoint3D> corners;
    if (outside || IsSlab(container)) {
      const YDTransformMatrix transform =
          MatrixOf(h) * ContainerMatrix(h) * Utilities::GetTagViewTransforms(h, gSDK->GetCurrentContainer());
      Utilities::HighlightInViewport(h, transform, Utilities::GetViewportProjection(viewport) == kTopView, &corners,
                                     true);
    } else {
      // The view kind of the object's own layer.
      KDObjectHandle layer = Utilities::GetEnclosingLayer(h);
      const bool top = !layer || gSDK->GetLayerViewProjection(layer) == kTopView;
      Utilities::HighlightInViewport(h, YDTransformMatrix(), top, &corners, false);
      gSDK->HighlightObject(h);
    }
    fOutlineCache[h] = std::move(corners);
  }
  ToolModuleState::Get().candidatesStale = false;
  ToolModuleState::Get().builtInViewport = viewport != nullptr;
}

KDObjectHandle CToolDatamark_EventSink::FindOutlineHit(const YDPoint3D& point) const {
  return PickFirstOutline(fOutlineCache, YDPoint2D(point.x, point.y));
}

YDPoint2D CToolDatamark_EventSink::GetWallDirectionAt(KDObjectHandle wall, const YDPoint3D& at) const {
  WorldPt point, direction;
  point.x = at.x;
  point.y = at.y;
  if (!gSDK || !gSDK->GetWallDirectionAtPoint(wall, point, direction)) return YDPoint2D(1, 0);
  return YDPoint2D(direction.x, direction.y);
}

YDPoint2D CToolDatamark_EventSink::GetShoulderDirection(const YDPoint3D& s, const YDPoint3D& q) const {
  YDPoint2D d = useLeader ? YDPoint2D(1, 0) : YDPoint2D(0, 1);
  if (Near(s, q)) return d;
  if (useLeader) {
    const double angle = std::atan2(q.y - s.y, q.x - s.x) * 180 / kPi;
    if (horizontalPosition == 0 || (horizontalPosition == 2 && angle > -90 && angle < 90)) d = YDPoint2D(-d.x, -d.y);
  } else if (IsWall(fTarget)) {
    const YDPoint2D w = GetWallDirectionAt(fTarget, s);
    const double wallAngle = std::atan2(w.y, w.x) * 180 / kPi;
    d = w;
    const YDPoint3D end = Turned(q, s, wallAngle);
    if (s.y > end.y) d = YDPoint2D(-d.x, -d.y);
  }
  return d;
}

bool CToolDatamark_EventSink::IsBubbleFlipped(const YDPoint3D& click, const YDPoint3D& tag) const {
  if (useLeader || Near(click, tag) || !IsWall(fTarget)) return false;
  const YDPoint2D w = GetWallDirectionAt(fTarget, tag);
  const YDPoint3D turned = Turned(click, tag, std::atan2(w.y, w.x) * 180 / kPi);
  return placement == 1 ? tag.x > turned.x : tag.x < turned.x;
}

YDPoint3D CToolDatamark_EventSink::SnapToWallAlignment(const YDPoint3D& point) const {
  if (!alignToWalls || !IsWall(fTarget) || wallAlignment.EqualNoCase(TXString("Unconstrained"))) return point;
  const YDTransformMatrix m = Utilities::GetTagViewTransforms(fTarget, gSDK ? gSDK->GetCurrentContainer() : nullptr);
  const YDFC::YDObjects::YDWallObj wall(fTarget);
  if (Data::TypeOf(fTarget) == kWallType) {
    const YDFC::Math::YDLine2D line = wall.GetLine();
    const YDPoint3D start = m.TransformPoint(YDPoint3D(line.GetStart(), 0));
    const YDPoint3D end = m.TransformPoint(YDPoint3D(line.GetEnd(), 0));
    return OffsetStraightWallPoint(point, YDFC::Math::YDLine2D(YDPoint2D(start.x, start.y), YDPoint2D(end.x, end.y)),
                                   fTarget);
  }
  // Of the arc only its centre moves with the transforms: the offset needs
  // its centre, radius and turning sense.
  YDFC::Math::YDArc2D arc = wall.GetArc(true);
  const YDPoint3D centre = m.TransformPoint(YDPoint3D(arc.GetCenter(), 0));
  arc.GetCenter() = YDPoint2D(centre.x, centre.y);
  return OffsetRoundWallPoint(point, arc, fTarget);
}

namespace {
// +1 to the wall's left, -1 to its right, 0 on its line.
double AlignmentSide(const TXString& alignment) {
  return alignment.EqualNoCase(TXString("Left Edge"))    ? 1
         : alignment.EqualNoCase(TXString("Right Edge")) ? -1
                                                          : 0;
}
double HalfThickness(KDObjectHandle wall) { return wall ? YDFC::YDObjects::YDWallObj(wall).GetThickness() / 2 : 0; }
}  // namespace

YDPoint3D CToolDatamark_EventSink::OffsetStraightWallPoint(const YDPoint3D& point, const YDFC::Math::YDLine2D& line,
                                                           KDObjectHandle wall) const {
  const YDPoint2D d = line.GetDirection();
  // Minus the right-hand normal (the direction turned by -90 degrees).
  const YDPoint2D left(-d.y, d.x);
  const YDPoint2D snapped =
      line.ProjectPoint(YDPoint2D(point.x, point.y)) + left * (HalfThickness(wall) * AlignmentSide(wallAlignment));
  return YDPoint3D(snapped.x, snapped.y, point.z);
}

YDPoint3D CToolDatamark_EventSink::OffsetRoundWallPoint(const YDPoint3D& point, const YDFC::Math::YDArc2D& arc,
                                                        KDObjectHandle wall) const {
  const YDPoint2D centre = arc.GetCenter();
  const YDPoint2D out = YDPoint2D(point.x, point.y) - centre;
  const double length = std::hypot(out.x, out.y);
  const YDPoint2D unit = length > 0 ? YDPoint2D(out.x / length, out.y / length) : YDPoint2D(1, 0);
  const YDPoint2D foot = centre + unit * arc.GetRadius();
  // Walking a counter-clockwise arc, its centre lies to the left.
  const double turn = arc.GetSweepAngle() >= 0 ? 1 : -1;
  const YDPoint2D snapped = foot - unit * (HalfThickness(wall) * AlignmentSide(wallAlignment) * turn);
  return YDPoint3D(snapped.x, snapped.y, point.z);
}

void CToolDatamark_EventSink::DrawPreview(const YDPoint3D& p) {
  if (contentMode == 2 || !gSDK) return;
  const int32_t clicks = GetToolPointCount();
  // GetActiveScale is the scale its callers also know as
  // GetAnnotationScale; the two accounts name it apart.
  const double s = Utilities::GetActiveScale();
  const double v = alignToWalls && fTarget ? 0 : ViewAngle();
  const YDPoint3D first = clicks >= 1 ? Utilities::GetClickedPoint(0) : p;
  YDPoint3D anchor = first;
  // Without leader a wall's tag sits on the wall's chosen edge; once
  // clicked, that point is taken onto the working plane.
  if (!useLeader && IsWall(fTarget) && IsPlanView()) {
    anchor = SnapToWallAlignment(anchor);
    if (clicks >= 1) anchor = Utilities::ConvertPlanePoint(gSDK->GetActivePlanarRef(), anchor, true);
  }
  const double a =
      Utilities::GetTagAlignmentAngle(fTarget, nullptr, alignToWalls, useLeader, YDPoint2D(anchor.x, anchor.y), true);
  const double turn = a - v;

  YDPoint3D tagPoint = anchor;
  YDPoint3D shoulderEnd = anchor;
  YDPoint2D direction = useLeader ? YDPoint2D(1, 0) : YDPoint2D(0, 1);
  if (useLeader) {
    // Towards the tag no line is drawn before the click that places it; the
    // layout still hangs from the anchor's shoulder along +x.
    const bool lines = clicks >= 1 || leaderDirection == 0;
    if (clicks >= 1) {
      Utilities::DrawPreviewLine(0, first, p);
      tagPoint = leaderDirection == 1 ? p : first;
      direction = GetShoulderDirection(tagPoint, leaderDirection == 1 ? first : p);
    } else {
      tagPoint = p;
    }
    const double length = shoulderLength * s;
    // The layout hangs from the shoulder's end before turning.
    shoulderEnd = YDPoint3D(tagPoint.x + direction.x * length, tagPoint.y + direction.y * length, tagPoint.z);
    if (lines) Utilities::DrawPreviewLine(1, tagPoint, Turned(shoulderEnd, tagPoint, turn));
  } else if (placement == 1) {
    tagPoint = clicks >= 1 ? (leaderDirection == 1 ? p : first) : p;
  }
  // Without a leader the layout stands up along (0, 1); a wall's tag in
  // plan stands along the shoulder direction between the two points, and
  // its height follows that direction's y.
  if (!useLeader && alignToWalls && IsWall(fTarget) && IsPlanView())
    direction = GetShoulderDirection(tagPoint, placement == 1 && leaderDirection == 1 && clicks >= 1 ? first : p);

  // The layout of the style group 0 shows, when the style owns it.
  KDObjectHandle style = fShownStyle.IsEmpty() ? nullptr : gSDK->GetNamedObject(fShownStyle);
  if (!style || !YDFC::YDObjects::YDSymbolDefObj::IsSymbolDefObject(style)) return;
  YDFC::Tools::YDStyleSupport support;
  int16_t setting = 0;
  if (!support.LoadFromStyle(style) || !support.GetParamSetting(TXString("__Edit Tag Layout"), setting) ||
      setting != 1)
    return;
  KDObjectHandle layout = gSDK->GetCustomObjectProfileGroup(support.GetStyleObject());
  if (!layout) return;
  WorldRect bounds;
  bounds.left = bounds.bottom = 1.7976931348623157e308;
  bounds.right = bounds.top = -1.7976931348623157e308;
  gSDK->GetObjectBounds(layout, bounds);
  if (!(bounds.left <= bounds.right && bounds.bottom <= bounds.top)) return;
  double sx = s * xScale, sy = s * yScale;
  YDPoint3D origin = tagPoint;
  if (useLeader) {
    if (direction.x < 0) sx = -sx;
    origin = shoulderEnd;
  } else {
    if (IsBubbleFlipped(p, tagPoint)) sx = -sx;
    sy *= direction.y;
  }
  Utilities::CMemberOutlines outlines;
  Utilities::CollectGroupOutlines(layout, outlines);
  int32_t slot = 2;
  for (const Utilities::CMemberOutline& o : outlines) {
    YDPolygon2D placed;
    for (size_t i = 0; i < o.outline.GetVertexCount(); ++i) {
      const YDPoint2D q = o.outline.GetVertexAt(i);
      const YDPoint3D at = Turned(YDPoint3D(origin.x + q.x * sx, origin.y + q.y * sy, origin.z), tagPoint, turn);
      placed.AddVertex(YDPoint2D(at.x, at.y));
    }
    placed.SetClosed(o.outline.IsClosed());
    Utilities::DrawPreviewPolygon(slot++, placed, o.attributes);
  }
}

}  // namespace Datamark
