#include "datamark/extensions/DatamarkProviders.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IDatamarkSupport.h"
#include "IPickService.h"
#include "IProviderAlignObject.h"
#include "IProviderSpecialGroups.h"
#include "ISDK.h"
#include "ISelectSimilarProvider.h"
#include "ModuleLink.h"
#include "ObjectProviders.h"
#include "TXResourceString.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/extensions/ExtObjDatamark.h"
#include "datamark/utilities/ProfileGroupChecker.h"
#include "datamark/tool/OutlineHit.h"
#include "datamark/ui/DlgDatamarkSettings.h"
#include "datamark/utilities/EligibleObjects.h"
#include "datamark/utilities/FeedbackDrawing.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/TagStyles.h"
#include "datamark/utilities/WallPlacement.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/tools/WidgetsProvider.h"

namespace Datamark {

using Data::CAssociatedObj;
using Data::CObjDatamark;
using namespace Yardlow::Extension;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;

namespace {

constexpr double kPi = 3.14159265358979323846;

YDPoint3D Preset() { return YDPoint3D(1e100, 1e100, 1e100); }

using Data::IsSlab;
using Data::MatrixOf;

IDatamarkSupport* Support() { return QueryCachedInterface_94FEF6A6(&gDatamarkSupport); }

// Moves of the tag by its origin are bracketed, so tags tied to what moves
// with it move once.
void MoveTag(KDObjectHandle tag, const YDPoint3D& by) {
  CObjDatamark d(tag);
  const bool untagged = !d.GetAssociatedObject(nullptr, false, false);
  const YDTransformMatrix before = MatrixOf(tag);
  // RemapLeaderEnd is the carrying-over its callers also know as
  // CObjDatamark::CarryLeaderEnd. The move and the carrying-over both sit
  // inside the bracket.
  IDatamarkSupport* support = Support();
  if (support) support->BeginMultipleMove();
  gSDK->MoveObject3D(tag, by.x, by.y, by.z);
  if (untagged) Utilities::RemapLeaderEnd(tag, before, MatrixOf(tag));
  if (support) support->EndMultipleMove();
}

// The tag matrix turned so that its shoulder points from the origin to m,
// the turn taken in the tag's working plane; the origin stays.
void ShoulderMatrix(KDObjectHandle tag, YDTransformMatrix& out, const YDTransformMatrix& tagMatrix,
                    const YDPoint3D& origin, const YDPoint3D& m, bool left) {
  const YDTransformMatrix plane = Utilities::GetObjectPlaneMatrix(tag);
  const YDPoint3D o = plane.InverseTransformPoint(origin);
  const YDPoint3D to = plane.InverseTransformPoint(m);
  double a = std::atan2(to.y - o.y, to.x - o.x) * 180 / kPi;
  if (a < 0) a += 360;
  if (left) a += 180;
  // The tag matrix with its rotation replaced. The SDK's rotation turns
  // clockwise: the negated angle turns the tag's X axis (its right-hand
  // shoulder) towards m.
  YDTransformMatrix turned = tagMatrix * plane.GetInverse();
  turned.SetRotationAboutAxis(-a, YDPoint3D(0, 0, 1));
  turned.SetOffset(o);
  out = turned * plane;
}

YDTransformMatrix ShoulderMatrix(KDObjectHandle tag, const YDPoint3D& m, bool left) {
  const YDTransformMatrix tagMatrix = MatrixOf(tag);
  YDTransformMatrix turned;
  ShoulderMatrix(tag, turned, tagMatrix, tagMatrix.GetOffset(), m, left);
  return turned;
}

void SetShoulderMatrix(KDObjectHandle tag, const YDPoint3D& m, bool left) {
  const YDTransformMatrix before = MatrixOf(tag), turned = ShoulderMatrix(tag, m, left);
  const bool untagged = !CObjDatamark(tag).GetAssociatedObject(nullptr, false, false);
  Data::SetMatrixOf(tag, turned);
  // RemapLeaderEnd: CObjDatamark::CarryLeaderEnd of its callers' account.
  if (untagged) Utilities::RemapLeaderEnd(tag, before, turned);
}

// A Bezier control dropped at q (tag coordinates) on the leader to the
// leader end g: the length factor of its foot on the leader, at most 1,
// and its signed distance from the leader (negative on the left or on it).
bool BezierControl(const YDPoint2D& g, const YDPoint2D& q, double& factor, double& offset) {
  const double length = std::hypot(g.x, g.y);
  if (IsZero(length)) return false;
  const YDPoint2D u = g / length;
  const double along = q.x * u.x + q.y * u.y;
  // The foot's length from the origin, whichever way along the leader.
  factor = std::fabs(along) / length;
  if (Greater(factor, 1)) factor = 1;
  const YDPoint2D foot = u * along;
  offset = std::hypot(q.x - foot.x, q.y - foot.y);
  if (g.x * q.y - g.y * q.x >= 0) offset = -offset;
  return true;
}

// The host snaps to the reference point while a control point is dragged:
// host variable 400 (2D) on a plan-view layer, else 401 (3D).
void SetSnapReference(const YDPoint3D& p) {
  if (!gSDK) return;
  KDObjectHandle layer = gSDK->GetActiveLayer();
  if (layer && gSDK->GetLayerViewProjection(layer) == 6) {
    WorldPt flat;
    flat.x = p.x;
    flat.y = p.y;
    gSDK->SetHostVariable(400, &flat);
  } else {
    const WorldPt3 point{p.x, p.y, p.z};
    gSDK->SetHostVariable(401, &point);
  }
}

template <class Interface>
class CProvider : public YCOMImpl<Interface> {
 public:
  explicit CProvider(IYDUnknown* extension) : YCOMImpl<Interface>(extension) {}
};

// ---------------------------------------------------------------------------
// Control points.

class CObjDatamark_CursorHandles final : public CProvider<IProviderCursorHandles> {
 public:
  explicit CObjDatamark_CursorHandles(IYDUnknown* extension) : CProvider(extension) {
    void* out = nullptr;
    if (JD_YDQueryInterface(IID_IPickService, &out) == 0) fPick = static_cast<IPickService*>(out);
  }
  ~CObjDatamark_CursorHandles() override {
    if (fPick) fPick->Release();
  }

  int32_t GetHandleMode(const CursorHandleMessage& m) override { return m.clientID == 6 ? 1 : 0; }
  void GetHandleName(const CursorHandleMessage& m, TXString& out) override {
    const char* key = m.clientID == 1   ? "ControlPointHelpLeaderEnd"
                      : m.clientID == 3 ? "ControlPointHelpShoulderEnd"
                      : m.clientID == 4 || m.clientID == 5 ? "ControlPointHelpBezier"
                      : m.clientID == 6 ? "ControlPointHelpeWarning"
                                        : nullptr;
    out = key ? TXString(TXModuleStringResource(Data::kObjectStrings, key, 1)) : TXString();
  }
  void GetHandleImage(const CursorHandleMessage& m, TXString& image, int32_t& flags) override {
    if (m.clientID != 6) return;
    image = "Datamark/Images/Warning.png";
    flags = 983059;
  }
  bool OnHandleGrab(const CursorHandleMessage& m) override {
    fEligible.clear();
    if (m.clientID == 1 || m.clientID == 6) {
      Data::CollectFieldRequirements(m.object, Data::kRecordCheckMode, fData);
      fCandidate = nullptr;
      // In a viewport's annotations the leader end may reach the objects the
      // viewport shows.
      if (Utilities::GetAnnotationViewport(m.object)) {
        fInAnnotations = true;
        const int32_t styleIndex = YDFC::YDObjects::YDParametricObj(m.object).GetPluginStyleIndex();
        bool rejected = false;
        fEligible.clear();
        // CollectTaggableObjects, with DropStyleAloneEntry, is the collection
        // its callers also know as CollectEligibleObjects; the two accounts
        // name it apart.
        PickRegionTest region(fPick);
        CollectTaggableObjects(region.Test(), fData, Utilities::eRefreshScope | Utilities::eCheckStyle, fEligible, styleIndex,
                               rejected);
        DropStyleAloneEntry(fEligible);
      }
    }
    return true;
  }

  bool OnHandleTrack(const CursorHandleMessage& m) override {
    WorldPt3 at{1e100, 1e100, 1e100};
    gSDK->GetCurrentPoint3D(at);
    const YDPoint3D M(at);
    KDObjectHandle tag = m.object;
    CObjDatamark d(tag);
    YDPoint3D reference;
    KDObjectHandle current = d.GetAssociatedObject(&reference, false, false);
    const YDTransformMatrix matrix = MatrixOf(tag);
    const YDPoint3D origin = matrix.GetOffset();
    const YDFC::YDObjects::YDObjectAttr attributes(tag);
    Utilities::ClearFeedbackObjects();
    switch (m.clientID) {
      case 2:
        TrackOrigin(d, M, current, reference, matrix, attributes);
        break;
      case 3:
        TrackShoulder(d, M, current, reference, matrix, attributes);
        break;
      case 4:
      case 5: {
        // GetTagReferencePoint is the leader end its callers also know as
        // GetLeaderEndPoint; the two accounts name it apart.
        YDPoint3D endWorld;
        Utilities::GetTagReferencePoint(endWorld, d, current, reference);
        const YDPoint3D end = matrix.InverseTransformPoint(endWorld), q = matrix.InverseTransformPoint(M);
        double f1 = d.GetParamReal("__Bezier Length Factor 1"), o1 = d.GetParamReal("__Bezier Offset1");
        double f2 = d.GetParamReal("__Bezier Length Factor 2"), o2 = d.GetParamReal("__Bezier Offset2");
        const YDPoint2D g(end.x, end.y);
        if (m.clientID == 4)
          BezierControl(g, YDPoint2D(q.x, q.y), f1, o1);
        else
          BezierControl(g, YDPoint2D(q.x, q.y), f2, o2);
        const double c = std::hypot(g.x, g.y);
        const YDPoint2D u = IsZero(c) ? YDPoint2D(1, 0) : g / c, n(u.y, -u.x);
        auto onPlane = [&](const YDPoint2D& local) {
          const YDPoint3D p = Utilities::ConvertObjectPlanePoint(tag, matrix.TransformPoint(YDPoint3D(local.x, local.y, 0)), false);
          return YDPoint2D(p.x, p.y);
        };
        YDFC::Math::YDPolygon2D curve;
        curve.AddVertex(onPlane(YDPoint2D(0, 0)), YDFC::Math::kVertexCorner);
        curve.AddVertex(onPlane(u * (f1 * c) + n * o1), YDFC::Math::kVertexBezier);
        curve.AddVertex(onPlane(u * (f2 * c) + n * o2), YDFC::Math::kVertexBezier);
        curve.AddVertex(onPlane(g), YDFC::Math::kVertexCorner);
        curve.SetClosed(false);
        // DrawFeedbackPolygon2D is the feedback its callers also know as
        // DrawPolygonFeedback; the two accounts name it apart.
        Utilities::DrawFeedbackPolygon2D(tag, curve, attributes);
        break;
      }
      case 1:
      case 6:
        TrackLeaderEnd(d, M, current, origin, attributes);
        break;
      default:
        break;
    }
    return true;
  }

  bool OnHandleRelease(const CursorHandleMessage& m) override {
    gSDK->ClearHighlight();
    Utilities::ClearFeedbackObjects();
    KDObjectHandle tag = m.object;
    CObjDatamark d(tag);
    const YDPoint3D M = Utilities::GetClickedPoint(1);
    const YDTransformMatrix matrix = MatrixOf(tag);
    const YDPoint3D origin = matrix.GetOffset();
    YDPoint3D reference;
    KDObjectHandle tagged = d.GetAssociatedObject(&reference, false, false);
    switch (m.clientID) {
      case 2:
        MoveTag(tag, M - origin);
        break;
      case 3: {
        const double S = Data::GetTagDrawingScale(tag);
        double dist = (M - origin).Length();
        // A style that fixes the length lets the drag turn the tag only.
        if (Utilities::GetStyleParamSetting(tag, TXString("Shoulder Length")) == 1)
          dist = d.GetParamReal("Shoulder Length") * S;
        d.SetParamReal("Shoulder Length", dist / S);
        YDPoint3D end;
        Utilities::GetTagReferencePoint(end, d, tagged, reference);
        SetShoulderMatrix(tag, M, ShoulderLeft(tag, d.GetParamString("Horizontal Position"), end, origin));
        break;
      }
      case 4:
      case 5: {
        const YDPoint3D local = matrix.InverseTransformPoint(M);
        YDPoint3D leaderEnd;
        Utilities::GetTagReferencePoint(leaderEnd, d, tagged, reference);
        const YDPoint3D endLocal = matrix.InverseTransformPoint(leaderEnd);
        double v = 0, t = 0;
        if (!BezierControl(YDPoint2D(endLocal.x, endLocal.y), YDPoint2D(local.x, local.y), v, t)) break;
        d.SetParamReal(m.clientID == 4 ? "__Bezier Length Factor 1" : "__Bezier Length Factor 2", v);
        d.SetParamReal(m.clientID == 4 ? "__Bezier Offset1" : "__Bezier Offset2", t);
        break;
      }
      case 1:
      case 6: {
        if (fCandidate && fCandidate != tagged && fCandidate != tag) {
          if (tagged) gSDK->RecordObjectBeforeChange(tagged);
          gSDK->RecordObjectBeforeChange(fCandidate);
          if (tagged) Data::UnlinkTagFromObject(tagged, tag);
          Data::LinkTagToObject(fCandidate, tag);
          tagged = d.GetAssociatedObject(&reference, false, false);
        }
        if (tagged) {
          d.SetParamReal("__RefOffsetX", M.x - reference.x);
          d.SetParamReal("__RefOffsetY", M.y - reference.y);
          d.SetParamReal("__RefOffsetZ", M.z - reference.z);
          // StoreWallPlace projects through ProjectOnWall, the step its
          // callers also know as GetWallRelativePosition; the accounts differ.
          d.StoreWallPlace(tagged, M);
        } else {
          const YDPoint3D local = matrix.InverseTransformPoint(M);
          d.SetParamReal("__LeaderEndX", local.x);
          d.SetParamReal("__LeaderEndY", local.y);
        }
        break;
      }
      default:
        break;
    }
    EndDrag();
    return true;
  }

  void OnHandleTrackEnd(const CursorHandleMessage&) override {
    if (gSDK) gSDK->ClearHighlight();
    Utilities::ClearFeedbackObjects();
    EndDrag();
  }

 private:
  void EndDrag() {
    fCandidate = nullptr;
    fInAnnotations = false;
    fEligible.clear();
  }

  // The whole tag follows the cursor: leader, shoulder (mirrored when it
  // changes sides) and the body's outlines.
  static void TrackOrigin(CObjDatamark& d, const YDPoint3D& M, KDObjectHandle current, const YDPoint3D& reference,
                          const YDTransformMatrix& matrix, const YDFC::YDObjects::YDObjectAttr& attributes) {
    KDObjectHandle tag = d.GetHandle();
    const YDPoint3D origin = matrix.GetOffset();
    // The regeneration keeps the control points in the tag's own
    // coordinates: the shoulder end is already local.
    WorldPt3 shoulder{0, 0, 0};
    gSDK->GetCustomControlPoint(tag, 2, shoulder, 0, 0, nullptr);
    // GetTagReferencePoint is GetLeaderEndPoint, DrawFeedbackLine
    // DrawLeaderFeedback and DrawTagLayoutFeedback DrawBodyFeedback of its
    // callers' account; the two accounts name them apart.
    YDPoint3D end;
    Utilities::GetTagReferencePoint(end, d, current, reference);
    SetSnapReference(end);
    const YDPoint3D V = M - origin;
    const TXString side = d.GetParamString("Horizontal Position");
    const int32_t sign = ShoulderLeft(tag, side, end, M) == ShoulderLeft(tag, side, end, origin) ? 1 : -1;
    YDPoint3D local(shoulder);
    local.x *= sign;
    YDTransformMatrix moved = matrix;
    moved.SetOffset(M);
    Utilities::DrawFeedbackLine(tag, M, end, attributes);
    Utilities::DrawFeedbackLine(tag, M, moved.TransformPoint(local), attributes);
    Utilities::DrawTagLayoutFeedback(tag, matrix, sign, V, false);
  }

  // The shoulder's length follows the cursor, or only its direction when
  // the length is fixed (by the style, or along a wall).
  static void TrackShoulder(CObjDatamark& d, YDPoint3D M, KDObjectHandle current, const YDPoint3D& reference,
                            const YDTransformMatrix& matrix, const YDFC::YDObjects::YDObjectAttr& attributes) {
    KDObjectHandle tag = d.GetHandle();
    const YDPoint3D origin = matrix.GetOffset();
    SetSnapReference(origin);
    double dist = (M - origin).Length();
    const double L = d.GetParamReal("Shoulder Length") * Data::GetTagDrawingScale(tag);
    // IsTagOnHorizontalPlane is IsTaggedInPlanContext, ConvertObjectPlanePoint
    // ToTagPlane and GetStyleParamSetting GetStyleParameterKind of its
    // callers' account; the two accounts name them apart.
    YDFC::Math::YDTransformMatrix plane;
    if (d.GetParamBool("Align to Walls") && current && Utilities::IsTagOnHorizontalPlane(tag, &plane) &&
        Utilities::UsesWallStartPoint(tag, true)) {
      // Along a wall the shoulder keeps its direction; only its length
      // follows the cursor.
      WorldPt3 shoulder{0, 0, 0};
      gSDK->GetCustomControlPoint(tag, 2, shoulder, 0, 0, nullptr);
      const YDPoint3D o = Utilities::ConvertObjectPlanePoint(tag, origin, false);
      const YDPoint3D p = Utilities::ConvertObjectPlanePoint(tag, M, false);
      const YDPoint3D s =
          Utilities::ConvertObjectPlanePoint(tag, matrix.TransformPoint(YDPoint3D(shoulder)), false);
      auto angle = [&](const YDPoint3D& q) {
        double a = std::atan2(q.y - o.y, q.x - o.x) * 180 / kPi;
        return a < 0 ? a + 360 : a;
      };
      const double turn = (angle(s) - angle(p)) * kPi / 180;
      const double dx = p.x - o.x, dy = p.y - o.y;
      const YDPoint3D turned(o.x + dx * std::cos(turn) - dy * std::sin(turn),
                             o.y + dx * std::sin(turn) + dy * std::cos(turn), p.z);
      M = Utilities::ConvertObjectPlanePoint(tag, turned, true);
    } else if (Utilities::GetStyleParamSetting(tag, TXString("Shoulder Length")) == 1 && !NearlyEqual(dist, L) &&
               !IsZero(dist)) {
      M = origin + (M - origin) * (L / dist);
      dist = L;
    }
    YDPoint3D end;
    Utilities::GetTagReferencePoint(end, d, current, reference);
    const bool left = ShoulderLeft(tag, d.GetParamString("Horizontal Position"), end, origin);
    const YDTransformMatrix turned = ShoulderMatrix(tag, M, left);
    Utilities::DrawFeedbackLine(tag, M, origin, attributes);
    Utilities::DrawTagLayoutFeedback(tag, turned, 1, YDPoint3D((left ? -1 : 1) * (dist - L), 0, 0), true);
  }

  // The object under the cursor that the leader end would be tied to.
  void TrackLeaderEnd(CObjDatamark& d, const YDPoint3D& M, KDObjectHandle current, const YDPoint3D& origin,
                      const YDFC::YDObjects::YDObjectAttr& attributes) {
    KDObjectHandle tag = d.GetHandle();
    PickResult hit;
    const WorldPt3 at{M.x, M.y, M.z};
    KDObjectHandle candidate = nullptr;
    // Over a "Slab" the host's plain pick answers: the slab itself, not the
    // member under the cursor. Without the pick service the plain pick
    // answers too.
    if (!fPick || (!fInAnnotations && (IsSlab(fCandidate) || IsSlab(current)))) {
      hit.hit = gSDK->PickObjectAtPoint(*YDFC::Math::YDPoint2D(M.x, M.y).AsHostPoint());
    } else if (!fPick->PickObject(at, !fInAnnotations, hit)) {
      hit = PickResult();
    }
    if (fInAnnotations && fCandidate && !Utilities::GetAnnotationViewport(fCandidate)) {
      // A candidate outside the annotated viewport is drawn by its box: the
      // host draws it again while the cursor stays on it, else the drawing
      // is refreshed so the box goes away.
      if (hit.hit == fCandidate) {
        // The tool's drawing state: the host state that the feedback
        // drawing saves, clears and restores.
        gSDK->SetToolDrawState(true);
      } else {
        constexpr double kMax = 1.7976931348623157e308;
        gSDK->RedrawRect(WorldRect{kMax, -kMax, -kMax, kMax});
        gSDK->RedrawRect(WorldRect{});
      }
    }
    if (hit.hit) {
      if (!fInAnnotations && Data::TypeOf(hit.hit) == Data::kGroupType && hit.inner &&
          CAssociatedObj(hit.inner).IsValidIncludingTag(fData, tag, true, false))
        candidate = hit.inner;
      else
        candidate = Data::ChooseTaggedObject(hit.hit, hit.innerFound ? hit.inner : nullptr);
    }
    gSDK->ClearHighlight();
    fCandidate = nullptr;
    if (candidate && candidate != tag && candidate != current) {
      const bool valid = CAssociatedObj(candidate).IsValidIncludingTag(fData, tag, true, false);
      if (fInAnnotations) {
        const bool listed = std::find(fEligible.begin(), fEligible.end(), candidate) != fEligible.end();
        if (listed && valid) fCandidate = candidate;
      } else if (valid) {
        fCandidate = candidate;
      }
    } else {
      // Nothing new under the cursor: the first listed object that serves.
      fCandidate = Utilities::FindAcceptedEligibleObject(fEligible, fData, tag, current);
    }
    if (fCandidate) Highlight(tag, fCandidate);
    if (hit.temporary) YDObject::DeleteObject(hit.temporary, false);
    if (d.GetParamBool("Use Leader")) {
      SetSnapReference(origin);
      Utilities::DrawFeedbackLine(tag, M, origin, attributes);
    }
  }

  // An object outside the viewport whose annotations hold the tag is shown
  // by its box seen through the viewport; the host highlights the others.
  static void Highlight(KDObjectHandle tag, KDObjectHandle object) {
    KDObjectHandle viewport = Utilities::GetAnnotationViewport(tag);
    if (viewport && Utilities::GetAnnotationViewport(object) != viewport) {
      const bool top = Utilities::GetViewportProjection(viewport) == 6;
      Utilities::HighlightInViewport(object, Utilities::GetTagViewTransforms(object, tag), top, nullptr, true);
    } else {
      gSDK->HighlightObject(object);
    }
  }

  KDObjectHandle fCandidate = nullptr;
  IPickService* fPick = nullptr;
  Data::CTagData fData;
  bool fInAnnotations = false;
  std::vector<KDObjectHandle> fEligible;
};

// ---------------------------------------------------------------------------
// Leader line.

class CExtObjDatamark_LeaderLine final : public CProvider<ILeaderLineProvider> {
 public:
  using CProvider::CProvider;
  // A tag aligned to its object in a plan context: an align command must not
  // turn its shoulder away from the object.
  static bool KeepsItsShoulder(KDObjectHandle tag) {
    CObjDatamark d(tag);
    return d.GetParamBool("Align to Walls") && Utilities::UsesWallStartPoint(tag, true) &&
           d.GetAssociatedObject(nullptr, false, false) != nullptr;
  }
  int32_t GetShoulderPoint(KDObjectHandle tag, WorldPt& out) override {
    if (!Data::IsDatamark(tag)) return 1;
    YDPoint3D o = MatrixOf(tag).GetOffset();
    out.x = o.x;
    out.y = o.y;
    return 0;
  }
  int32_t SetShoulderPoint(KDObjectHandle tag, const WorldPt& point) override {
    if (!Data::IsDatamark(tag)) return 1;
    YDPoint3D o = MatrixOf(tag).GetOffset();
    MoveTag(tag, YDPoint3D(point.x - o.x, point.y - o.y, 0));
    return 0;
  }
  int32_t GetLabelPoint(KDObjectHandle tag, WorldPt& out) override {
    if (!Data::IsDatamark(tag) || !CObjDatamark(tag).GetParamBool("Use Leader") || KeepsItsShoulder(tag)) return 1;
    WorldPt3 local{};
    if (!gSDK->GetCustomControlPoint(tag, 2, local, 0, 0, nullptr)) return 1;
    YDPoint3D w = MatrixOf(tag).TransformPoint(YDPoint3D(local));
    out.x = w.x;
    out.y = w.y;
    return 0;
  }
  int32_t SetLabelPoint(KDObjectHandle tag, const WorldPt& point) override {
    if (!Data::IsDatamark(tag)) return 1;
    CObjDatamark d(tag);
    if (!d.GetParamBool("Use Leader") || KeepsItsShoulder(tag)) return 1;
    YDPoint3D reference;
    KDObjectHandle tagged = d.GetAssociatedObject(&reference, false, false);
    // Length and side are measured in the tag's working plane.
    const YDPoint3D at = Utilities::ConvertObjectPlanePoint(tag, YDPoint3D(point.x, point.y, 0), false);
    const YDPoint3D o = Utilities::ConvertObjectPlanePoint(tag, MatrixOf(tag).GetOffset(), false);
    YDPoint3D leaderEnd;
    Utilities::GetTagReferencePoint(leaderEnd, d, tagged, reference);
    const YDPoint3D end = Utilities::ConvertObjectPlanePoint(tag, leaderEnd, false);
    d.SetParamReal("Shoulder Length", std::hypot(at.x - o.x, at.y - o.y) / Data::GetTagDrawingScale(tag));
    // Without tolerance: the side the align commands ask for.
    const TXString position = d.GetParamString("Horizontal Position");
    const bool left = position == "Left" || (position == "Auto" && end.x > o.x);
    SetShoulderMatrix(tag, YDPoint3D(point.x, point.y, 0), left);
    YDObject::ResetObject(tag);
    return 0;
  }
  int32_t GetLeaderStartPoint(KDObjectHandle tag, WorldPt& out) override {
    if (!Data::IsDatamark(tag)) return 1;
    CObjDatamark d(tag);
    if (!d.GetParamBool("Use Leader")) return 1;
    YDPoint3D reference;
    KDObjectHandle tagged = d.GetAssociatedObject(&reference, false, false);
    YDPoint3D end;
    Utilities::GetTagReferencePoint(end, d, tagged, reference);
    out.x = end.x;
    out.y = end.y;
    return 0;
  }
};

// ---------------------------------------------------------------------------
// Alignment rectangle and select-similar key.

class CExtObjDatamark_AlignObject final : public CProvider<IProviderAlignObject> {
 public:
  using CProvider::CProvider;
  int32_t GetAlignBox(KDObjectHandle tag, WorldRect& out) override {
    if (!Data::IsDatamark(tag)) return 0;
    const YDTransformMatrix m = AlignMatrix(tag);
    KDObjectHandle body = nullptr, last = nullptr, beforeLast = nullptr;
    for (KDObjectHandle h = gSDK->GetFirstMemberObject(tag); h; h = gSDK->GetNextObject(h)) {
      if (gSDK->GetObjectType(h) == Data::kGroupType) body = h;
      beforeLast = last;
      last = h;
    }
    const KDObjectHandle lastLine = beforeLast && gSDK->GetObjectType(beforeLast) == kLineType ? beforeLast : nullptr;
    if (body) {
      WorldRect b;
      JD_GetObjectBounds(gHostCallBack, body, &b);
      if (b.left > b.right || b.bottom > b.top) b = WorldRect{};
      // The members are drawn in the tag's frame: the bounds' corners
      // through the tag matrix.
      const YDPoint2D corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
      bool first = true;
      for (const YDPoint2D& c : corners) {
        YDPoint3D w = m.TransformPoint(YDPoint3D(c, 0));
        if (first || w.x < out.left) out.left = w.x;
        if (first || w.x > out.right) out.right = w.x;
        if (first || w.y > out.top) out.top = w.y;
        if (first || w.y < out.bottom) out.bottom = w.y;
        first = false;
      }
      return 0;
    }
    // Without a body the tag aligns by its shoulder's free end (the line
    // just before the tag's last member, the shoulder), else by its origin.
    YDPoint3D at = m.GetOffset();
    if (lastLine) {
      WorldPt start{}, end{};
      JD_GetEndPoints(gHostCallBack, lastLine, &start, &end);
      const YDPoint3D s = m.TransformPoint(YDPoint3D(start.x, start.y, 0)), e = m.TransformPoint(YDPoint3D(end.x, end.y, 0));
      at = s.IsNear(at, 1e-13) ? e : s;
    }
    out.left = out.right = at.x;
    out.top = out.bottom = at.y;
    return 0;
  }

 private:
  static constexpr int16_t kLineType = 2;

  // The tag matrix as aligning sees it: on a rotated plan, turned about the
  // world Z axis as the host turns the tag's layer.
  static YDTransformMatrix AlignMatrix(KDObjectHandle tag) {
    const YDTransformMatrix m = MatrixOf(tag);
    if (!gSDK->IsLayerMatrixActive()) return m;
    KDObjectHandle layer = gSDK->GetParentObject(tag);
    for (int depth = 0; layer && gSDK->GetObjectType(layer) != Data::kLayerType && depth < 64; ++depth)
      layer = gSDK->GetParentObject(layer);
    if (!layer) return m;
    TransformMatrix host{};
    gSDK->GetLayerMatrix(layer, host);
    const YDPoint3D u = YDTransformMatrix(host).GetUVector();
    if (IsZero(u.x) && IsZero(u.y)) return m;
    YDTransformMatrix turn;
    // The SDK's rotation turns clockwise: the negated angle turns as the
    // layer does.
    turn.SetRotationAboutAxis(-std::atan2(u.y, u.x) * 180 / kPi, YDPoint3D(0, 0, 1));
    return m * turn;
  }
};

class CExtObjDatamark_SelectSimilar final : public CProvider<ISelectSimilarProvider> {
 public:
  using CProvider::CProvider;
  int32_t GetCriterionCount() override { return 1; }
  int32_t GetSimilarityKey(KDObjectHandle tag, TXString& out) override {
    if (!Data::IsDatamark(tag)) return 1;
    // Tags of one style are alike; tags without a plug-in style keep the
    // text untouched.
    const int32_t styleIndex = YDFC::YDObjects::YDParametricObj(tag).GetPluginStyleIndex();
    if (styleIndex > 0 && gSDK) gSDK->GetNameByIndex(styleIndex, out);
    return 0;
  }
};

// ---------------------------------------------------------------------------
// Special groups: the layout being edited.

class CObjDatamark_SpecialGroups final : public CProvider<IProviderSpecialGroups>, public ISpecialGroupsHooks {
 public:
  using CProvider::CProvider;
  void GetExitText(int32_t index, TXString& out) override {
    out = TXString(TXModuleStringResource(Data::kObjectStrings, index == 0 ? "ExitEditGeometryStr0" : index == 1 ? "ExitEditGeometryStr1" : "ExitEditGeometryStr2", 1));
  }
  // Before the host enters the tag's layout, the placeholder locus of an
  // empty layout goes. RemoveProfileGroupMarker is the step its callers
  // also know as PrepareLayoutEditing; the two accounts name it apart.
  bool OnEnterGroup(KDObjectHandle tag) override {
    Utilities::RemoveProfileGroupMarker(gSDK->GetCustomObjectProfileGroup(tag));
    return true;
  }
  // The user asked the host to edit the tag's layout: the tag's edit flow
  // asks what to edit, every choice asked and every switch on. Data are
  // edited (and the tag regenerated) by the flow; a layout edit is left to
  // the host, which the flow's out flag tells through the tag-changed
  // query. EditDatamark is the flow its callers also know as EditTag; the
  // two accounts name it apart.
  bool OnEditGroup(KDObjectHandle tag, KDObjectHandle, bool& finished) override {
    finished = false;
    fTagChangedOnExit = false;
    if (!Data::IsDatamark(tag)) return true;
    int result = 0;
    EditDatamark(tag, true, true, true, true, &fTagChangedOnExit, &result);
    return true;
  }
  bool HasGroupChanged() override {
    const bool changed = fTagChangedOnExit;
    fTagChangedOnExit = false;
    return changed;
  }

 private:
  bool fTagChangedOnExit = false;
};

// ---------------------------------------------------------------------------
// Shape pane: widgets of the leader and scaling parameters.

// The widget records' flags as the pane sets them: the first flag byte
// shows the widget, the second enables it; the style mark is apart.
void SetState(YDFC::ExtensionSupport::IWidgetProvider* widgets, uint32_t id, bool enabled, bool shown) {
  if (auto* record = widgets ? widgets->GetWidget(id) : nullptr) {
    record->flag1 = shown;
    record->flag2 = enabled;
  }
}

class CObjDatamark_ShapePane final : public CProvider<IProviderShapePane> {
 public:
  using CProvider::CProvider;

  // The widgets, once per object type, in the order 1, 2-10, 14-17, 12, 13.
  void InitWidgets(int32_t objectType, IExtendedProps* props) override {
    if (!props) return;
    YDFC::ExtensionSupport::CWidgetsEditProvider widgets(props, objectType, -1);
    widgets.AddWidget(1, 12, ObjectText("Settings"));
    const char* params[] = {"Use Leader", "Leader Type", "Shoulder Length", "Leader Radius", "Leader/Shoulder Class",
                            "Horizontal Position", "Move Behaviour", "Allow Mult Att Points", "Align to Walls"};
    for (uint32_t i = 0; i < 9; ++i) widgets.AddParamWidget(2 + i, TXString(params[i]));
    const char* scaling[] = {"Scaling", "Scale Text", "X Scale", "Y Scale"};
    for (uint32_t i = 0; i < 4; ++i) widgets.AddParamWidget(14 + i, TXString(scaling[i]));
    widgets.AddNamedWidget(12, 12, TXString("__Edit Tag Layout"), ObjectText("EditLayout"));
    widgets.AddWidget(13, 12, ObjectText("EditData"));
  }
  void Activate(KDObjectHandle object, const uint8_t*) override {
    fObject = object;
    fParameters.Bind(object, TXString(Data::kDatamarkName));
  }
  void Deactivate() override { fObject = nullptr; }

  void UpdateWidgets(YDFC::ExtensionSupport::IWidgetProvider* widgets) override {
    if (!widgets) return;
    if (!Data::IsDatamark(fObject)) return;
    CObjDatamark d(fObject);
    const bool one = JD_GetSelectionCount(gHostCallBack) == 1;
    const bool u = d.GetParamBool("Use Leader");
    const bool arc = d.GetParamString("Leader Type") == "Arc";
    const TXString scaling = d.GetParamString("Scaling");
    const bool sym = scaling == "Symmetric", asym = scaling == "Asymmetric";
    SetState(widgets, 1, one, true);
    SetState(widgets, 2, true, true);
    for (uint32_t id : {3u, 4u, 6u, 7u, 8u, 9u}) SetState(widgets, id, u, true);
    SetState(widgets, 5, u && arc, true);
    // Walls are aligned to only in plan contexts.
    SetState(widgets, 10, Utilities::UsesWallStartPoint(fObject, true), true);
    SetState(widgets, 12, one, true);
    // HasEditableField is the question its callers also know as
    // HasEditableData; the two accounts name it apart.
    SetState(widgets, 13, one && Utilities::CProfileGroupChecker(fObject).HasEditableField(), true);
    SetState(widgets, 14, true, true);
    SetState(widgets, 15, true, sym || asym);
    SetState(widgets, 16, true, sym || asym);
    SetState(widgets, 17, true, asym);
    // One factor scales both ways.
    widgets->SetWidgetText(16, ObjectText(sym ? "Factor" : "XScale"));
  }

  // What the tag's style fixes is not the tag's to change: marked, and
  // disabled or hidden as the host asks.
  bool UpdateStyleMarks(YDFC::ExtensionSupport::IWidgetProvider* widgets, bool hideFixed) override {
    if (!widgets || !Data::IsDatamark(fObject)) return true;
    const bool styled = YDFC::YDObjects::YDParametricObj(fObject).GetPluginStyle() != nullptr;
    const std::pair<uint32_t, const char*> fixable[] = {
        {2, "Use Leader"},        {3, "Leader Type"},           {4, "Shoulder Length"},
        {5, "Leader Radius"},     {6, "Leader/Shoulder Class"}, {7, "Horizontal Position"},
        {8, "Move Behaviour"},    {9, "Allow Mult Att Points"}, {10, "Align to Walls"},
        {11, "Always Display ETD Dialog"}, {12, "__Edit Tag Layout"}, {14, "Scaling"},
        {15, "Scale Text"},       {16, "X Scale"},              {17, "Y Scale"}};
    for (const auto& [id, parameter] : fixable) {
      const bool fixed = styled && Utilities::GetStyleParamSetting(fObject, TXString(parameter)) == 1;
      widgets->SetWidgetStyleMark(id, fixed);
      if (auto* record = fixed ? widgets->GetWidget(id) : nullptr) (hideFixed ? record->flag1 : record->flag2) = false;
    }
    return true;
  }

  bool OnWidgetChange(const ShapePaneWidgetChange& change, bool& regenerate, bool& rebuild) override {
    regenerate = rebuild = true;
    if (!Data::IsDatamark(fObject)) {
      regenerate = rebuild = false;
      return true;
    }
    switch (change.widgetID) {
      case 1: {
        // On OK the undo event is named before the dialog's values go in.
        const TXString undoName = ObjectText("SettingsUndoName");
        if (!UI::RunSettingsDialog(fObject, TXString("DatamarkSettings"), &undoName)) regenerate = rebuild = false;
        break;
      }
      case 12:
        // EditTagLayout prepares the layout through RemoveProfileGroupMarker
        // and finishes through FitViewToGroup, the steps its callers also
        // know as PrepareLayoutEditing and FinishLayoutEditing; the
        // accounts name them apart.
        EditTagLayout(fObject);
        regenerate = false;
        break;
      case 13:
        // EditDatamarkData is the dialog its callers also know as
        // EditTagData; the two accounts name it apart.
        if (!EditDatamarkData(fObject)) regenerate = rebuild = false;
        break;
      case 16:
      case 17: {
        TXString text;
        if (change.value) change.value->GetText(text);
        double v = 0;
        if (!text.ToDouble(v) || v <= 0) regenerate = rebuild = false;
        break;
      }
      default:
        break;
    }
    return true;
  }

 private:
  static TXString ObjectText(const char* key) { return TXString(TXModuleStringResource(Data::kObjectStrings, key, 1)); }
  YDFC::Tools::CGenericParamProvider fParameters;
  KDObjectHandle fObject = nullptr;
};

}  // namespace

IEventSink* CreateDatamarkProvider(const YDIID& iid, IYDUnknown* extension) {
  if (iid == IID_IProviderShapePane) return new CObjDatamark_ShapePane(extension);
  if (iid == IID_IProviderCursorHandles) return new CObjDatamark_CursorHandles(extension);
  if (iid == IID_IProviderSpecialGroups) return new CObjDatamark_SpecialGroups(extension);
  if (iid == IID_ILeaderLineProvider) return new CExtObjDatamark_LeaderLine(extension);
  if (iid == IID_IProviderAlignObject) return new CExtObjDatamark_AlignObject(extension);
  if (iid == IID_ISelectSimilarProvider) return new CExtObjDatamark_SelectSimilar(extension);
  return nullptr;
}

}  // namespace Datamark
