// The label control points of entertainment objects: a pick-up keeps the
// source's universal name and its points (or, for lighting devices, its
// label-handle texts); a put-down sets them on an object of the same name
// that takes the same number of points.
#include <cmath>

#include "ModuleLink.h"
#include "EyedropperState.h"
#include "ISDK.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Attrpicker {

namespace {

using YDFC::YDObjects::YDParametricObj;

constexpr int16_t kParametric = 86;

// The points are numbered consecutively from first: {3, 1} means ControlPoint03X alone, {1, 6}
// means ControlPoint01X to ControlPoint06X.
struct LabelKind {
  const char* name;
  int first, count;  // ControlPoint<first>X ..
};
// Lighting devices have no row because both callers handle them before the lookup.
constexpr LabelKind kKinds[] = {
    {"Soft Goods", 3, 1},      {"Video Screen", 1, 6},      {"Blended Screen", 1, 2}, {"LED Screen", 1, 2},
    {"Television", 1, 2},      {"HoistOriginYD", 1, 1},     {"Speaker", 1, 1},        {"Speaker Array", 1, 1},
    {"Stage Deck", 1, 1},      {"Stage Lift", 1, 1},        {"Stage Plug", 1, 1},     {"Stage Ramp", 1, 1},
    {"Stage Steps", 1, 1},     {"Rope and Stanchion", 1, 1}, {"HoistYD", 1, 2},
};

// Whole names are compared, so "Speaker" does not match "Speaker Array" and the order of the rows
// does not matter.
const LabelKind* KindOf(const TXString& name) {
  for (const LabelKind& k : kKinds)
    if (name.EqualNoCase(TXString(k.name))) return &k;
  return nullptr;
}

// The number is padded to two digits: 3 gives "ControlPoint03X".
TXString PointName(int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "ControlPoint%02dX", n);
  return TXString(buf);
}

// The 2x2 part of an object's matrix, or its inverse.
struct Turn {
  // The defaults form the identity, which leaves points unchanged for kinds that need no turning.
  double a = 1, b = 0, c = 0, d = 1;
  // The point is a row vector times the matrix: with a = 0, b = 1, c = -1, d = 0, the point (1, 0)
  // becomes (0, 1). The object's position is not added.
  WorldPt Apply(const WorldPt& p) const {
    WorldPt q;
    q.x = a * p.x + c * p.y;
    q.y = b * p.x + d * p.y;
    return q;
  }
};
Turn TurnOf(KDObjectHandle h, bool inverse) {
  TransformMatrix m;
  gSDK->GetObjectMatrix(h, m);
  Turn t{m.mat[0][0], m.mat[0][1], m.mat[1][0], m.mat[1][1]};
  if (!inverse) return t;
  const double det = t.a * t.d - t.b * t.c;
  // A matrix that cannot be inverted yields the identity instead of a division by zero.
  if (std::fabs(det) < 1e-300) return Turn{};
  return Turn{t.d / det, -t.b / det, -t.c / det, t.a / det};
}

bool IsName(const TXString& a, const char* b) { return a.EqualNoCase(TXString(b)); }

}  // namespace

// When the category is off or the source is no plug-in object, the labels of the previous pick-up
// stay.
void PickUpLabels(KDObjectHandle source, EyedropperState& state) {
  PickedRecord& p = state.picked;
  if (!IsOn(state.current, kOtherLabelPosition) || !source || gSDK->GetObjectType(source) != kParametric) return;
  YDParametricObj obj(source);
  p.labelName = obj.GetParametricName();
  // Cleared before the kind is known, so a source without a row leaves no points from an earlier
  // pick-up under its name.
  p.labelPoints.clear();
  if (IsName(p.labelName, "Lighting Device")) {
    p.labelTexts[0] = obj.GetParamFormattedValue(TXString("__LabelHandlesData"));
    p.labelTexts[1] = obj.GetParamFormattedValue(TXString("__LabelHandles3DData"));
    p.labelTexts[2] = obj.GetParamFormattedValue(TXString("Use Legend"));
    return;
  }
  const LabelKind* kind = KindOf(p.labelName);
  if (!kind) return;
  const bool hoist = IsName(p.labelName, "HoistYD");
  // A hoist's points are stored turned by the source's matrix, and ApplyLabels undoes the target's
  // own. From a source turned by 90 degrees, (1, 0) is kept as (0, 1), and an unturned target
  // receives (0, 1).
  const Turn turn = hoist ? TurnOf(source, false) : Turn{};
  for (int i = 0; i < kind->count; ++i) {
    const YDFC::Math::YDPoint2D pt = obj.GetParamPoint(PointName(kind->first + i));
    WorldPt at;
    at.x = pt.x, at.y = pt.y;
    p.labelPoints.push_back(turn.Apply(at));
  }
}

void ApplyLabels(KDObjectHandle target, EyedropperState& state) {
  const PickedRecord& p = state.picked;
  if (!IsOn(state.current, kOtherLabelPosition) || !target || gSDK->GetObjectType(target) != kParametric) return;
  YDParametricObj obj(target);
  const TXString name = obj.GetParametricName();
  if (!name.EqualNoCase(p.labelName)) return;
  if (IsName(name, "Lighting Device")) {
    // The handle texts move only between devices whose "Use Legend" texts agree; that setting
    // itself is not changed.
    if (obj.GetParamFormattedValue(TXString("Use Legend")).Compare(p.labelTexts[2]) != 0) return;
    obj.SetParamFormattedValue(TXString("__LabelHandlesData"), p.labelTexts[0]);
    obj.SetParamFormattedValue(TXString("__LabelHandles3DData"), p.labelTexts[1]);
    return;
  }
  const LabelKind* kind = KindOf(name);
  // The loop below indexes labelPoints by the row's count, so the sizes must be equal before it
  // starts.
  if (!kind || p.labelPoints.size() != size_t(kind->count)) return;
  const Turn back = IsName(name, "HoistYD") ? TurnOf(target, true) : Turn{};
  for (int i = 0; i < kind->count; ++i) {
    const WorldPt pt = back.Apply(p.labelPoints[size_t(i)]);
    obj.SetParamPoint(PointName(kind->first + i), YDFC::Math::YDPoint2D(pt.x, pt.y));
  }
}

}  // namespace Attrpicker
