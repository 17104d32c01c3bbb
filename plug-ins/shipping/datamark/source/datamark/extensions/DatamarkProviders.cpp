#include "datamark/extensions/DatamarkProviders.h"

#include <cmath>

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
#include "ydfc/math/YDPoint2D.h"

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

YDPoint3D ClickedPoint(int16_t index) {
  WorldPt3 p{1e100, 1e100, 1e100};
  if (gSDK) gSDK->GetClickedPoint3D(index, p);
  return YDPoint3D(p);
}

using Data::MatrixOf;

IDatamarkSupport* Support() { return QueryCachedInterface_94FEF6A6(&gDatamarkSupport); }

// Moves of the tag by its origin are bracketed, so tags tied to what moves
// with it move once.
void MoveTag(KDObjectHandle tag, const YDPoint3D& by) {
  CObjDatamark d(tag);
  const bool untagged = !d.GetAssociatedObject(nullptr, false, false);
  const YDTransformMatrix before = MatrixOf(tag);
  IDatamarkSupport* support = Support();
  if (support) support->BeginMultipleMove();
  JD_MoveObject3D(gHostCallBack, tag, by.x, by.y, by.z);
  if (support) support->EndMultipleMove();
  if (untagged) CObjDatamark::CarryLeaderEnd(tag, before, MatrixOf(tag));
}

// The tag matrix turned so that its shoulder points from the origin to m.
void SetShoulderMatrix(KDObjectHandle tag, const YDPoint3D& m, bool left) {
  YDTransformMatrix matrix = MatrixOf(tag);
  const YDPoint3D o = matrix.GetOffset();
  double a = std::atan2(m.y - o.y, m.x - o.x) * 180 / kPi;
  if (left) a += 180;
  YDTransformMatrix turned;
  turned.SetRotationAboutAxis(a, YDPoint3D(0, 0, 1));
  turned.SetOffset(o);
  const YDTransformMatrix before = matrix;
  const bool untagged = !CObjDatamark(tag).GetAssociatedObject(nullptr, false, false);
  Data::SetMatrixOf(tag, turned);
  if (untagged) CObjDatamark::CarryLeaderEnd(tag, before, turned);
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

  bool IsSpecialHandle(const CursorHandleMessage& m) override { return m.clientID == 6; }
  void GetHelpText(const CursorHandleMessage& m, TXString& out) override {
    const char* key = m.clientID == 1   ? "ControlPointHelpLeaderEnd"
                      : m.clientID == 3 ? "ControlPointHelpShoulderEnd"
                      : m.clientID == 4 || m.clientID == 5 ? "ControlPointHelpBezier"
                      : m.clientID == 6 ? "ControlPointHelpeWarning"
                                        : nullptr;
    out = key ? TXString(TXModuleStringResource(Data::kObjectStrings, key, 1)) : TXString();
  }
  void GetImage(const CursorHandleMessage& m, TXString& image, int32_t& flags) override {
    if (m.clientID != 6) return;
    image = "Datamark/Images/Warning.png";
    flags = 983059;
  }
  bool StartDrag(const CursorHandleMessage& m) override {
    fCandidate = nullptr;
    if (m.clientID == 1 || m.clientID == 6) Data::CollectFieldRequirements(m.object, fData);
    return true;
  }
  bool TrackDrag(const CursorHandleMessage& m) override {
    CObjDatamark d(m.object);
    WorldPt3 at{1e100, 1e100, 1e100};
    gSDK->GetCurrentPoint3D(at);
    DrawFeedback(m, at);
    if (m.clientID != 1 && m.clientID != 6) return true;
    KDObjectHandle current = d.GetAssociatedObject(nullptr, false, false);
    PickResult hit;
    fCandidate = nullptr;
    if (fPick && fPick->PickObject(at, true, hit) && hit.hit) {
      KDObjectHandle candidate = Data::ChooseTaggedObject(hit.hit, hit.inner);
      if (candidate != m.object && candidate != current &&
          CAssociatedObj(candidate).IsValidIncludingTag(fData, m.object, true, false))
        fCandidate = candidate;
    }
    gSDK->ClearHighlight();
    if (fCandidate) gSDK->HighlightObject(fCandidate);
    return true;
  }
  bool CompleteDrag(const CursorHandleMessage& m) override {
    gSDK->ClearHighlight();
    KDObjectHandle tag = m.object;
    CObjDatamark d(tag);
    const YDPoint3D M = ClickedPoint(1);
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
        const double dist = std::hypot(M.x - origin.x, M.y - origin.y);
        d.SetParamReal("Shoulder Length", dist / S);
        const YDPoint3D end = d.GetLeaderEnd(tagged, reference);
        SetShoulderMatrix(tag, M, ShoulderLeft(d.GetParamString("Horizontal Position"), end.x, origin.x));
        break;
      }
      case 4:
      case 5: {
        const YDPoint3D local = matrix.InverseTransformPoint(M);
        const YDPoint3D endLocal = matrix.InverseTransformPoint(d.GetLeaderEnd(tagged, reference));
        const YDPoint2D G(endLocal.x, endLocal.y), Q(local.x, local.y);
        const double length = std::hypot(G.x, G.y);
        if (IsZero(length)) break;
        const YDPoint2D U = G / length;
        const double along = Q.x * U.x + Q.y * U.y;
        double v = along / length;
        if (Greater(v, 1)) v = 1;
        const YDPoint2D foot = U * along;
        double t = std::hypot(Q.x - foot.x, Q.y - foot.y);
        // Left of the leader (or on it) counts negative.
        if (G.x * Q.y - G.y * Q.x >= 0) t = -t;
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
    fCandidate = nullptr;
    return true;
  }
  // The leader and shoulder as they would run with the cursor where it is.
  static void DrawFeedback(const CursorHandleMessage& m, const WorldPt3& at) {
    CObjDatamark d(m.object);
    YDPoint3D reference;
    KDObjectHandle tagged = d.GetAssociatedObject(&reference, false, false);
    const YDTransformMatrix matrix = MatrixOf(m.object);
    const YDPoint3D origin = matrix.GetOffset(), end = d.GetLeaderEnd(tagged, reference);
    auto line = [](const YDPoint3D& a, const YDPoint3D& b) {
      JD_DrawLine3D(gHostCallBack, WorldPt3{a.x, a.y, a.z}, WorldPt3{b.x, b.y, b.z});
    };
    const YDPoint3D cursor(at);
    const bool leader = d.GetParamBool("Use Leader");
    if (m.clientID == 2) {
      if (leader) line(cursor, end);
      const double L = d.GetParamReal("Shoulder Length") * Data::GetTagDrawingScale(m.object);
      const bool left = ShoulderLeft(d.GetParamString("Horizontal Position"), end.x, cursor.x);
      if (leader && !IsZero(L)) line(cursor, cursor + YDPoint3D(left ? -L : L, 0, 0));
    } else if (m.clientID == 3) {
      line(cursor, origin);
    } else if ((m.clientID == 1 || m.clientID == 6) && leader) {
      line(cursor, origin);
    }
  }

  void CancelDrag(const CursorHandleMessage&) override {
    if (gSDK) gSDK->ClearHighlight();
    fCandidate = nullptr;
  }

 private:
  KDObjectHandle fCandidate = nullptr;
  IPickService* fPick = nullptr;
  Data::CTagData fData;
};

// ---------------------------------------------------------------------------
// Leader line.

class CExtObjDatamark_LeaderLine final : public CProvider<ILeaderLineProvider> {
 public:
  using CProvider::CProvider;
  int32_t GetTagOrigin(KDObjectHandle tag, WorldPt& out) override {
    if (!Data::IsDatamark(tag)) return 1;
    YDPoint3D o = MatrixOf(tag).GetOffset();
    out.x = o.x;
    out.y = o.y;
    return 0;
  }
  int32_t SetTagOrigin(KDObjectHandle tag, const WorldPt& point) override {
    if (!Data::IsDatamark(tag)) return 1;
    YDPoint3D o = MatrixOf(tag).GetOffset();
    MoveTag(tag, YDPoint3D(point.x - o.x, point.y - o.y, 0));
    return 0;
  }
  int32_t GetShoulderEnd(KDObjectHandle tag, WorldPt& out) override {
    if (!Data::IsDatamark(tag) || !CObjDatamark(tag).GetParamBool("Use Leader")) return 1;
    WorldPt3 local{};
    if (!gSDK->GetCustomControlPoint(tag, 2, local, 0, 0, nullptr)) return 1;
    YDPoint3D w = MatrixOf(tag).TransformPoint(YDPoint3D(local));
    out.x = w.x;
    out.y = w.y;
    return 0;
  }
  int32_t SetShoulderEnd(KDObjectHandle tag, const WorldPt& point) override {
    if (!Data::IsDatamark(tag)) return 1;
    CObjDatamark d(tag);
    if (!d.GetParamBool("Use Leader")) return 1;
    YDPoint3D reference;
    KDObjectHandle tagged = d.GetAssociatedObject(&reference, false, false);
    const YDPoint3D o = MatrixOf(tag).GetOffset();
    const YDPoint3D end = d.GetLeaderEnd(tagged, reference);
    d.SetParamReal("Shoulder Length", std::hypot(point.x - o.x, point.y - o.y) / Data::GetTagDrawingScale(tag));
    // Without tolerance: the side the align commands ask for.
    const TXString position = d.GetParamString("Horizontal Position");
    const bool left = position == "Left" || (position == "Auto" && end.x > o.x);
    SetShoulderMatrix(tag, YDPoint3D(point.x, point.y, 0), left);
    YDObject::ResetObject(tag);
    return 0;
  }
  int32_t GetLeaderEnd(KDObjectHandle tag, WorldPt& out) override {
    if (!Data::IsDatamark(tag)) return 1;
    CObjDatamark d(tag);
    if (!d.GetParamBool("Use Leader")) return 1;
    YDPoint3D reference;
    KDObjectHandle tagged = d.GetAssociatedObject(&reference, false, false);
    YDPoint3D end = d.GetLeaderEnd(tagged, reference);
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
  int32_t GetAlignRect(KDObjectHandle tag, WorldRect& out) override {
    if (!Data::IsDatamark(tag)) return 0;
    const YDTransformMatrix m = MatrixOf(tag);
    KDObjectHandle body = nullptr;
    for (KDObjectHandle h = gSDK->GetFirstMemberObject(tag); h; h = gSDK->GetNextObject(h))
      if (gSDK->GetObjectType(h) == Data::kGroupType) body = h;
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
    const YDPoint3D o = m.GetOffset();
    out.left = out.right = o.x;
    out.top = out.bottom = o.y;
    return 0;
  }
};

class CExtObjDatamark_SelectSimilar final : public CProvider<ISelectSimilarProvider> {
 public:
  using CProvider::CProvider;
  int32_t GetCriterionCount() override { return 1; }
  int32_t GetSimilarityKey(KDObjectHandle tag, TXString& out) override {
    if (!Data::IsDatamark(tag)) return 1;
    // Tags without a plug-in style keep the text untouched.
    return 0;
  }
};

// ---------------------------------------------------------------------------
// Special groups: the layout being edited.

class CObjDatamark_SpecialGroups final : public CProvider<IProviderSpecialGroups> {
 public:
  using CProvider::CProvider;
  void GetExitText(int32_t index, TXString& out) override {
    out = TXString(TXModuleStringResource(Data::kObjectStrings, index == 0 ? "ExitEditGeometryStr0" : index == 1 ? "ExitEditGeometryStr1" : "ExitEditGeometryStr2", 1));
  }
  // The placeholder locus of an empty layout goes once the user draws in it.
  void OnEnterGroup(KDObjectHandle, KDObjectHandle group) override {
    KDObjectHandle first = group ? gSDK->GetFirstMemberObject(group) : nullptr;
    if (!first || gSDK->GetObjectType(first) != Data::kLocusType) return;
    void* storage = nullptr;
    if (gSDK->GetTaggedDataValue(first, 0x746C6463, 1, 0, 0, &storage)) YDObject::DeleteObject(first, false);
  }
  void OnExitGroup(KDObjectHandle tag, KDObjectHandle) override { YDObject::ResetObject(tag); }
};

// ---------------------------------------------------------------------------
// Shape pane: widgets of the leader and scaling parameters.

// The widget records' flags as the pane sets them: enabled, shown, and the
// mark of a value its style fixes.
void SetState(YDFC::ExtensionSupport::IWidgetProvider* widgets, uint32_t id, bool enabled, bool shown) {
  if (auto* record = widgets ? widgets->GetWidget(id) : nullptr) {
    record->flag1 = enabled;
    record->flag2 = shown;
  }
}

class CObjDatamark_ShapePane final : public CProvider<IProviderShapePane> {
 public:
  using CProvider::CProvider;

  void InitWidgets(int32_t, IExtendedProps*) override {}
  void Activate(KDObjectHandle object, const uint8_t*) override { fObject = object; }
  void Deactivate() override { fObject = nullptr; }

  void UpdateWidgets(YDFC::ExtensionSupport::IWidgetProvider* widgets) override {
    if (!widgets) return;
    if (!widgets->GetWidget(1)) {
      // Created once per object type, in the order 1, 2-10, 14-17, 12, 13.
      widgets->AddWidget(1, 12, ObjectText("Settings"));
      const char* params[] = {"Use Leader", "Leader Type", "Shoulder Length", "Leader Radius", "Leader/Shoulder Class",
                              "Horizontal Position", "Move Behaviour", "Allow Mult Att Points", "Align to Walls"};
      for (uint32_t i = 0; i < 9; ++i) widgets->AddParamWidget(2 + i, TXString(params[i]));
      const char* scaling[] = {"Scaling", "Scale Text", "X Scale", "Y Scale"};
      for (uint32_t i = 0; i < 4; ++i) widgets->AddParamWidget(14 + i, TXString(scaling[i]));
      widgets->AddNamedWidget(12, 12, TXString("__Edit Tag Layout"), ObjectText("EditLayout"));
      widgets->AddWidget(13, 12, ObjectText("EditData"));
    }
    if (!Data::IsDatamark(fObject)) return;
    CObjDatamark d(fObject);
    const int32_t selected = JD_GetSelectionCount(gHostCallBack);
    const bool one = selected <= 1;
    const bool u = d.GetParamBool("Use Leader");
    const bool arc = d.GetParamString("Leader Type") == "Arc";
    const TXString scaling = d.GetParamString("Scaling");
    const bool sym = scaling == "Symmetric", asym = scaling == "Asymmetric";
    SetState(widgets, 1, one, true);
    SetState(widgets, 2, true, true);
    for (uint32_t id : {3u, 4u, 6u, 7u, 8u, 9u}) SetState(widgets, id, u, true);
    SetState(widgets, 5, u && arc, true);
    // Walls are aligned to only in plan contexts, which this host has none of.
    SetState(widgets, 10, false, true);
    SetState(widgets, 12, one, true);
    SetState(widgets, 13, one && HasEditableData(fObject), true);
    SetState(widgets, 14, true, true);
    SetState(widgets, 15, true, sym || asym);
    SetState(widgets, 16, true, sym || asym);
    SetState(widgets, 17, true, asym);
  }

  bool OnWidgetChange(const ShapePaneWidgetChange& change, bool& regenerate, bool& rebuild) override {
    regenerate = rebuild = true;
    if (!Data::IsDatamark(fObject)) {
      regenerate = rebuild = false;
      return true;
    }
    switch (change.widgetID) {
      case 1:
        // The settings dialog comes with the tag's dialogs: cancelled.
        regenerate = rebuild = false;
        break;
      case 12:
        EditTagLayout(fObject);
        regenerate = false;
        break;
      case 13:
        if (!EditDatamarkData(fObject)) regenerate = rebuild = false;
        break;
      case 16:
      case 17: {
        TXString text;
        if (change.value) change.value->GetText(text);
        double v = 0;
        if (!text.ToDouble(v) || v <= 0) {
          regenerate = rebuild = false;
          break;
        }
        CObjDatamark(fObject).SetParamReal(change.widgetID == 16 ? "X Scale" : "Y Scale", v);
        break;
      }
      default:
        break;
    }
    return true;
  }

 private:
  static TXString ObjectText(const char* key) { return TXString(TXModuleStringResource(Data::kObjectStrings, key, 1)); }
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
