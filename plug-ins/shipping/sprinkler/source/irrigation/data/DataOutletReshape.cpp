// Reshaping an outlet's coverage by its handles: one drag per record, with
// the catalogue family's snapping and the values typed into the data bar.
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/DataOutlet.h"
#include "data/DataOutletSearchContext.h"
#include "data/ObjConnected.h"
#include "poc/PointObjects.h"
#include "tools/ToolFeedback.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDSymbolObj.h"
#include "ydfc/tools/StringConv.h"

namespace Irrigation::Data {

using Key = CDataOutletSearchContext::SSearchKey;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDTransformMatrix;

namespace {

// Short names for the slots of fEdits, which hold the typed or last computed value of each
// quantity.
constexpr CDataOutlet::ETypedValue kStart = CDataOutlet::kTypedStart, kSweep = CDataOutlet::kTypedSweep,
                                   kRadius = CDataOutlet::kTypedRadius, kWidth = CDataOutlet::kTypedWidth,
                                   kLength = CDataOutlet::kTypedLength;

// Indexed by handle id minus one, so the order must follow the ids: 1 to 3 shape an arc, 4 and 5 a
// strip's width and length.
const char* const kNames[] = {"kCtrlPtID_ArcStart", "kCtrlPtID_ArcEnd", "kCtrlPtID_ArcCenter", "kCtrlPtID_RectWidth",
                              "kCtrlPtID_RectHeight"};

TXString Label(const char* key) { return TXString(TXModuleStringResource("ExtOutlet", key, 2)); }

// Degrees of a direction in [0, 360).
double AngleOf(const YDPoint2D& p) { return p.GetAngle360(); }

// The fields of each handle's data bar: (typed value, label key).
struct SField {
  CDataOutlet::ETypedValue value;
  const char* label;
};
// The position in this list is also the field's index in the data bar. BeginControlPointDrag adds
// the items in this order, and ShowCustomBarValues and SetCustomBarValue count on it.
std::vector<SField> FieldsOf(int32_t id) {
  switch (id) {
    case 1: return {{kStart, "ToolCustomBar_Start"}, {kRadius, "ToolCustomBar_Radius"}};
    case 2: return {{kSweep, "ToolCustomBar_Sweep"}, {kRadius, "ToolCustomBar_Radius"}};
    case 3: return {{kRadius, "ToolCustomBar_Radius"}};
    case 4: return {{kWidth, "ToolCustomBar_Width"}};
    case 5: return {{kLength, "ToolCustomBar_Height"}};
    default: return {};
  }
}

double ObjectRotation(KDObjectHandle h) {
  YDTransformMatrix m;
  YDFC::YDObjects::YDObject(h).GetEntityMatrix(m);
  // Subtracting the mapped origin removes the object's position and leaves the direction of its x
  // axis, whose angle is the rotation.
  const YDPoint2D u = m.TransformPoint2D(YDPoint2D(1, 0)) - m.TransformPoint2D(YDPoint2D(0, 0));
  return u.GetAngleDeg();
}

}  // namespace

bool CDataOutlet::GetControlPointName(int32_t id, TXString& out) {
  if (!IsOwnControlPoint(id)) return false;
  out = Label(kNames[id - 1]);
  return true;
}

bool CDataOutlet::BeginControlPointDrag(int32_t id) {
  // Drops what the previous drag left behind, so that a refused handle cannot go on with an old
  // context.
  fSearchContext.reset();
  fArcKey.reset();
  if (!IsOwnControlPoint(id)) return false;
  fSearchContext = std::make_shared<CDataOutletSearchContext>();
  // A failed search leaves the context empty. The drag still begins and returns true, but
  // ComputeDrag then refuses each move.
  if (!fSearchContext->Initialize(fObject.GetHandle())) fSearchContext.reset();
  fCustomBar.ClearItems();
  for (const SField& f : FieldsOf(id)) fCustomBar.AddItem(Label(f.label));
  // Moving the start or the centre handle keeps the sweep, so the radius may snap only to rows
  // offering that sweep. The end handle changes the sweep itself and gets no such filter, nor does
  // an outlet without a nozzle model.
  if ((id == 1 || id == 3) && !GetText("Nozzle Model").IsEmpty())
    fArcKey = std::make_shared<Key>(Key::Single(std::fabs(GetNormalizedArc())));
  if (fCustomBar.IsCreated()) fCustomBar.Remove();
  if (fCustomBar.Create()) fCustomBar.Show();
  // Values typed in an earlier drag must not hold back the cursor in this one.
  for (STypedValue& typed : fEdits) typed = STypedValue();
  YDTransformMatrix m;
  fObject.GetEntityMatrix(m);
  const auto origin = m.GetOffset();
  WorldPt3 at{origin.x, origin.y, origin.z};
  gSDK->SetHostVariable(400, &at);
  return true;
}

void CDataOutlet::ClearTypedValues() {
  // Only the mark is cleared; the number stays for the data bar until the next move overwrites it.
  for (STypedValue& typed : fEdits) typed.set = false;
}

double CDataOutlet::UseTyped(ETypedValue which, double fromCursor) {
  STypedValue& typed = fEdits[which];
  // A typed value wins over the cursor until its mark is cleared. Otherwise the cursor's value is
  // stored, so that the data bar can show it.
  if (!typed.set) typed.value = fromCursor;
  return typed.value;
}

// Turns the cursor, given in the object's own coordinates, into a snapped shape for both the
// preview and the commit. It also writes the snapped values into fEdits for the data bar, without
// touching their typed marks.
bool CDataOutlet::ComputeDrag(int32_t id, const YDPoint2D& cursor, SDragShape& shape) {
  if (!fSearchContext) return false;
  const CDataOutletSearchContext& search = *fSearchContext;
  auto use = [this](ETypedValue which, double fromCursor) { return UseTyped(which, fromCursor); };
  if (id <= 3) {
    shape.radius = search.SnapRadius(use(kRadius, std::hypot(cursor.x, cursor.y)), fArcKey.get());
    fEdits[kRadius].value = shape.radius;
    if (id == 2) {
      // The sweep runs from the object's own x axis, so the cursor's angle is the sweep and the
      // start stays 0.
      shape.sweep = search.SnapArc(use(kSweep, AngleOf(cursor)), nullptr);
      fEdits[kSweep].value = shape.sweep;
      shape.start = 0;
    } else {
      shape.sweep = GetNormalizedArc();
      // The start handle turns the whole arc and keeps its sweep; the centre handle changes the
      // radius alone.
      shape.start = id == 3 ? 0 : use(kStart, AngleOf(cursor));
    }
    return true;
  }
  const int32_t kind = GetArcPatternKind();
  double w0 = 0, l0 = 0;
  // The side that is not dragged keeps its present size, and the dragged side snaps to sizes the
  // catalogue has with it.
  GetEffectiveRadii(true, w0, l0);
  shape.width = w0;
  shape.length = l0;
  // The strip is turned so that the dragged side runs towards the cursor:
  // along that turned direction the cursor's coordinate is its distance.
  // Its coordinate along the side as it lay before the turn would give a
  // strip that ends short of the dropped handle, and one of no size when
  // the cursor stands square to that side.
  const double reach = std::hypot(cursor.x, cursor.y);
  if (id == 4) {
    // In a side or centre strip the outlet sits in the middle of the width, so the handle is half
    // a width away. A reach of 1500 asks for 3000; if that snaps to 2700, 1350 is kept as the
    // typed value.
    const bool doubled = kind == 3 || kind == 4;
    double value = use(kWidth, reach);
    if (doubled) value *= 2;
    shape.width = search.SnapStripWidth(value, kind, &l0);
    // Kept in the typed value's own measure, so that a typed value is not
    // doubled again on the next move.
    fEdits[kWidth].value = doubled ? shape.width / 2 : shape.width;
    // A right strip runs towards the negative x axis, so its width handle starts at 180 degrees.
    // Another half turn brings an unmoved handle back to a turn of 0.
    shape.turn = AngleOf(cursor) + (kind == 2 ? 180 : 0);
  } else {
    // The same halving for the length, in centre and end strips, where the outlet lies midway
    // along it.
    const bool doubled = kind == 4 || kind == 5;
    double value = use(kLength, reach);
    if (doubled) value *= 2;
    shape.length = search.SnapStripLength(value, kind, &w0);
    fEdits[kLength].value = doubled ? shape.length / 2 : shape.length;
    // The length side runs along the y axis, so a cursor at 90 degrees means no turn.
    shape.turn = AngleOf(cursor) - 90;
  }
  return true;
}

YDPoint2D CDataOutlet::CursorInObject() {
  WorldPt now{1e100, 1e100};
  gSDK->GetCursorPoint(now);
  YDTransformMatrix m;
  fObject.GetEntityMatrix(m);
  // Undoing the object's matrix measures the cursor from the outlet's origin and in its
  // orientation, as ComputeDrag expects.
  return m.InverseTransformPoint2D(YDPoint2D(now.x, now.y));
}

void CDataOutlet::RefreshCustomBar() { fCustomBar.UpdateItems(); }

bool CDataOutlet::ShowDragPreview(int32_t id) {
  const YDPoint2D cursor = CursorInObject();
  SDragShape shape;
  if (!ComputeDrag(id, cursor, shape)) return false;
  YDTransformMatrix m;
  fObject.GetEntityMatrix(m);
  Tools::ClearToolFeedback();
  if (id <= 3) {
    const YDFC::Math::YDArc2D local(YDPoint2D(0, 0), shape.radius, shape.start, shape.sweep);
    const YDPoint2D c = m.TransformPoint2D(YDPoint2D(0, 0));
    // The arc is built directly in drawing coordinates, so the object's rotation is added to its
    // start: 45 in an object turned by 30 is drawn from 75. The two edges get it from the matrix
    // instead.
    const double turn = ObjectRotation(fObject.GetHandle());
    Tools::AddFeedbackArc(YDFC::Math::YDArc2D(c, shape.radius, shape.start + turn, shape.sweep));
    Tools::AddFeedbackLine(YDFC::Math::YDLine2D(c, m.TransformPoint2D(local.GetStartPt())));
    Tools::AddFeedbackLine(YDFC::Math::YDLine2D(c, m.TransformPoint2D(local.GetEndPt())));
    return true;
  }
  const int32_t kind = GetArcPatternKind();
  // A right strip lies on the other side of the dragged one.
  const double w = kind == 2 && id == 5 ? -shape.width : shape.width,
               l = kind == 2 && id == 4 ? -shape.length : shape.length;
  // Moves the rectangle so that the outlet lies mid-width, mid-length or both, as the strip kind
  // demands.
  const double dx = (kind == 3 || kind == 4) ? -w / 2 : 0, dy = (kind == 4 || kind == 5) ? -l / 2 : 0;
  YDTransformMatrix turn;
  // This uses the cursor's plain angle even for a right strip. The half turn that ComputeDrag adds
  // is matched here by the negated length, which covers the same ground.
  turn.RotateLocalZ(id == 4 ? AngleOf(cursor) : AngleOf(cursor) - 90);
  YDFC::Math::YDPolygon2D rect;
  for (YDPoint2D p : {YDPoint2D(0, 0), YDPoint2D(w, 0), YDPoint2D(w, l), YDPoint2D(0, l)})
    rect.AddVertex(m.TransformPoint2D(turn.TransformPoint2D(YDPoint2D(p.x + dx, p.y + dy))));
  rect.SetClosed(true);
  Tools::AddFeedbackPolygon(rect);
  return true;
}

bool CDataOutlet::CommitControlPointDrag(int32_t id) {
  const YDPoint2D cursor = CursorInObject();
  SDragShape shape;
  if (!ComputeDrag(id, cursor, shape)) {
    fCustomBar.Remove();
    return false;
  }
  const CDataOutletSearchContext& search = *fSearchContext;
  const bool catalogue = !GetText("Nozzle Model").IsEmpty();
  YDTransformMatrix m;
  fObject.GetEntityMatrix(m);
  const bool strip = id > 3;
  // For an arc only the start handle gives a turn other than 0; a strip may turn with either of
  // its handles.
  const double turn = strip ? shape.turn : shape.start;
  const bool turned = !NearlyEqual(turn, 0);
  if (turned) m.RotateLocalZ(turn);
  // An arc is turned before its size is set, a strip after.
  if (turned && !strip) fObject.SetEntityMatrix(m);
  if (!strip) {
    // The catalogue row is written first and the size after it, so the dragged size has the last
    // word over what the row brings.
    if (catalogue)
      if (const ::CatalogRow* row = search.FindRow(Key::Single(shape.radius), Key::Single(std::fabs(shape.sweep))))
        WriteNozzleValues(*row);
    SetRadiusAndArc(shape.radius, shape.sweep);
  } else {
    const int32_t kind = GetArcPatternKind();
    if (catalogue) {
      // Strips are filed under width and length as a pair, with the strip kind in place of the
      // arc.
      const Key size{true, std::fabs(shape.width), std::fabs(shape.length), true};
      if (const ::CatalogRow* row = search.FindRow(size, Key::Single(kind, true))) {
        WriteNozzleValues(*row);
        fLoaded = false;
      }
    }
    SetStripSize(kind, shape.width, shape.length);
    if (turned) fObject.SetEntityMatrix(m);
  }
  if (KDObjectHandle definition = GetSymbolDefinition(TXString())) {
    const YDFC::YDObjects::YDSymbolObj instance(definition, YDTransformMatrix());
    if (instance.GetHandle()) gSDK->SetCustomObjectProfileGroup(fObject.GetHandle(), instance.GetHandle());
  }
  fCustomBar.Remove();
  // The reset comes last, so that the object is rebuilt with its new matrix, size and profile.
  gSDK->ResetObject(fObject.GetHandle());
  return true;
}

bool CDataOutlet::EndControlPointDrag() {
  // True only if the drag had a working catalogue search. The context itself is kept until the
  // next drag begins.
  const bool had = bool(fSearchContext);
  if (had) Tools::ClearToolFeedback();
  if (fCustomBar.IsCreated()) fCustomBar.Remove();
  return had;
}

void CDataOutlet::ShowCustomBarValues(int32_t id) {
  if (!fCustomBar.IsCreated()) return;
  const std::vector<SField> fields = FieldsOf(id);
  const double turn = ObjectRotation(fObject.GetHandle());
  // The labels first: writing the fields whole would blank their values.
  fCustomBar.UpdateItems();
  for (size_t i = 0; i < fields.size(); ++i) {
    double v = fEdits[fields[i].value].value;
    // The inverse of SetCustomBarValue: the start is kept relative to the object and shown
    // relative to the drawing.
    if (fields[i].value == kStart) v += turn;
    // Angles in the drawing's angle units, distances in its length units.
    const YDFC::Tools::YDStringConv number(v);
    const bool angle = fields[i].value == kStart || fields[i].value == kSweep;
    fCustomBar.SetItemText(uint16_t(i), angle ? number.GetAngleText() : number.GetDimensionText());
    fCustomBar.SetItemNumber(uint16_t(i), v);
  }
}

void CDataOutlet::SetCustomBarValue(int32_t id, int32_t field, const TXString& text) {
  const std::vector<SField> fields = FieldsOf(id);
  // An index outside this handle's fields is ignored.
  if (field < 0 || size_t(field) >= fields.size()) return;
  const ETypedValue which = fields[size_t(field)].value;
  const bool angle = which == kStart || which == kSweep;
  const YDFC::Tools::YDStringConv typed(text);
  double v = angle ? typed.GetAngleValue() : typed.GetDimension();
  // The start is typed in the drawing's orientation and kept in the
  // object's.
  if (which == kStart) v -= ObjectRotation(fObject.GetHandle());
  // The mark makes UseTyped prefer this value over the cursor on the following moves.
  fEdits[which] = {v, true};
}

}  // namespace Irrigation::Data
