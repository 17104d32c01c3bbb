/*
 * Turns record field values, or plain text, into changes on drawing objects: a colour taken from a
 * gradient, a new size, an extrusion or a height. An operation reads its settings from the saved
 * set, follows the dialog's control events, and writes back only when something changed.
 * ApplyToValue and ApplyToRecord differ just in how they obtain the number; both end in one shared
 * worker per operation. LoadSettings has to run before either of them. Extrude and Elevate replace
 * objects by new ones, and their Finish then deletes the containers marked as changed.
 */
#include "modifybyrecord/Operations.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "HostQuery.h"
#include "HostServices.h"
#include "HostRoutines.h"
#include "HostUnits.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "TXResourceString.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDSymbolObj.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace ModifyByRecord::Data {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDPolygon3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::Tools::CRGBColor;
using namespace YDFC::YDObjects;
using namespace YDFC::YDUI;

namespace {

// Object type codes as GetObjectType returns them. The switches in the geometric operations depend
// on these exact values.
constexpr int16_t kLine = 2, kRectangle = 3, kOval = 4, kPolygon = 5, kArc = 6, kGroup = 11, kRoundRect = 13,
                  kSymbol = 15, kLocus2D = 17, kPolyline = 21, kExtrudeType = 24, kPolygon3D = 25, kSweep = 34,
                  kMultipleExtrude = 38, kMesh = 40, kRecord = 48, kSolid = 84, kParametric = 86;
constexpr int16_t kColorList = 12001;
constexpr int32_t kOrdinary = kRecordKindOrdinary;

// Builds a numbered key: "GradientDefData", 0 and "_Color" give "GradientDefData_0_Color".
// snprintf cuts a longer result at 127 characters and still terminates it.
TXString Key(const char* prefix, int i, const char* suffix) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%s_%d%s", prefix, i, suffix);
  return TXString(buffer);
}

// Gradient segment key G(i) followed by a suffix.
TXString GradientKey(int i, const char* suffix) { return Key("GradientDefData", i, suffix); }

const TXString kGradientSection("ColorGradient");

// 8-bit components of a colour given as three reals 0..1, truncated. A real
// the host left unset (1e100) or not a number is bounded before it becomes an
// integer: converting it as it is would be undefined.
CRGBColor ColorFromReals(double r, double g, double b) {
  auto byte = [](double c) {
    const double v = c * 255;
    // A NaN fails both comparisons and gives 0, 1e100 gives 255, and 0.5 gives 127 because 127.5
    // is truncated.
    return uint8_t(v >= 255 ? 255 : v > 0 ? int(v) : 0);
  };
  return CRGBColor(byte(r), byte(g), byte(b));
}

double UnitsPerInch() {
  // Starts at 1 so that InchesAsLength still has a usable divisor if the call leaves the variable
  // untouched.
  double u = 1;
  gSDK->GetHostVariable(152, &u);
  return u;
}

// A number of inches (feet in a feet-and-inches document) as a length.
double InchesAsLength(double v) {
  // The value counts as document units. At 1 unit per inch, 2 becomes 50.8; at 25.4 units per
  // inch, 10 stays 10. With unit kind 2 the factor 12 comes first, so 2 becomes 24 and then 609.6
  // at 1 unit per inch.
  HostDocumentUnits units;
  gSDK->GetDocumentUnits(&units);
  if (units.unitKind == 2) v *= 12;
  return v * 25.4 / UnitsPerInch();
}

// The edges are inverted on purpose: left is greater than right until real bounds are written, so
// callers can tell with one comparison whether the host filled the rectangle.
WorldRect EmptyRect() {
  WorldRect r;
  r.left = r.bottom = DBL_MAX;
  r.right = r.top = -DBL_MAX;
  return r;
}

WorldPt BoundsCentre(KDObjectHandle object) {
  WorldRect r = EmptyRect();
  gSDK->GetObjectBounds(object, r);
  WorldPt c;
  // If the bounds were not filled in, the rectangle is still inverted and the default point is
  // returned instead of a centre computed from the extremes.
  if (r.left <= r.right && r.bottom <= r.top) {
    c.x = (r.left + r.right) / 2;
    c.y = (r.bottom + r.top) / 2;
  }
  return c;
}

}  // namespace

// ---- base

int32_t COperation::DialogID() const { return fDialog ? fDialog->GetDialogID() : 0; }

int32_t COperation::ReadApplyTo(const char* section) const {
  // Only a value beyond the four kinds falls back to the first; a negative
  // one is kept and sets no colour.
  int32_t v = fStore->GetInt(TXString(section), TXString("ApplyTo"), 0);
  return v > 3 ? 0 : v;
}

void COperation::SetObjectColor(KDObjectHandle object, int32_t applyTo, const CRGBColor& color) {
  YDObjectAttr attr(object);
  // A kind outside 0 to 3 sets no colour and leaves the undo step alone;
  // the object is regenerated whatever the kind.
  if (applyTo >= kFillBack && applyTo <= kPenFore) {
    // The undo record has to be made while the object still has its old colour, so it comes before
    // the attribute is set.
    gSDK->RecordObjectBeforeChange(object);
    switch (applyTo) {
      case kFillBack: attr.SetFillBackColor(color); break;
      case kFillFore: attr.SetFillForeColor(color); break;
      case kPenBack: attr.SetPenBackColor(color); break;
      // Reached only for kPenFore, because the range test above has already excluded other values.
      default: attr.SetPenForeColor(color); break;
    }
  }
  gSDK->ResetObject(object);
}

// ---- colour by gradient

COperationColorGradient::COperationColorGradient(YDDialog* dialog, CSavedSetData* store, int32_t applyToID,
                                                 int32_t lowerID, int32_t upperID, int32_t gradientID)
    : COperation(dialog, store), fGradientPopup(gradientID) {
  // Without a dialog the control pointers are left alone, and every later use of them tests for
  // null, so the operation can also run from saved settings alone.
  if (fDialog) {
    fApplyToControl = fDialog->GetPullDownMenuCtrlByID(applyToID);
    fLowerControl = fDialog->GetEditRealCtrlByID(lowerID);
    fUpperControl = fDialog->GetEditRealCtrlByID(upperID);
  }
  // Without the host's content list the pop-up stays empty; the saved
  // gradient is still chosen in it by name.
  fContent = QueryHostInterface<Yardlow::IResourceManagerContent>(IID_IResourceManagerContent);
  if (fContent) {
    fContent->InitForType(120);
    gSDK->SetResourcePopupContent(DialogID(), fGradientPopup, fContent.Get());
  }
  const TXString name = fStore->GetString(kGradientSection, TXString("GradientName"), TXString());
  gSDK->SelectResourcePopupItem(DialogID(), fGradientPopup, name);
  if (!fContent) return;
  // Without a dialog the content is the only pop-up there is.
  if (!fDialog && !name.IsEmpty()) fContent->SelectItem(name);
}

COperationColorGradient::~COperationColorGradient() {
  if (fResourceList != 0) gSDK->DeleteResourceList(fResourceList);
  fResourceList = 0;
  fItems.clear();
  fContent.Reset();
}

// Null when there is no content list, so callers have to test the result before they use it.
KDObjectHandle COperationColorGradient::SelectedGradient() {
  return fContent ? fContent->GetSelectedResource(3) : nullptr;
}

// Besides reading the settings, this may add a gradient to the document: when the saved name has a
// stored definition and the selected gradient does not match it, the definition is built again. An
// interactive run asks first, and any answer other than 1 leaves the document as it is; a run that
// is not interactive builds it without asking.
void COperationColorGradient::LoadSettings(bool interactive) {
  fApplyTo = ReadApplyTo("ColorGradient");
  fLowerBound = fStore->GetReal(kGradientSection, TXString("LowerBound"), 0);
  fUpperBound = fStore->GetReal(kGradientSection, TXString("UpperBound"), 100);
  // The menu needs its items before UpdateControls selects one of them by index.
  FillApplyToMenu(fApplyToControl);
  TXString name = fStore->GetString(kGradientSection, TXString("GradientName"), TXString());
  if (name.IsEmpty()) return;
  KDObjectHandle gradient = SelectedGradient();
  // A gradient is compared by content and not just by name, since one of the same name may have
  // other segments. With no stored segments there is nothing to build from.
  if ((gradient && MatchesStoredDefinition(gradient)) ||
      fStore->GetInt(kGradientSection, TXString("GradientDefSegments"), 0) <= 0)
    return;
  if (interactive) {
    TXString question = TXIndexedResourceString(12000, 10, 2);
    question.Replace(TXString("^0"), name);
    if (YDDialog::AlertQuestion(question, TXIndexedResourceString(12000, 11, 2), 0, TXString(), TXString(), TXString(),
                                TXString()) != 1)
      return;
  }
  CreateGradientFromStoredDefinition(name);
}

// Compares the segment count first, then each segment's positions and colour components with a
// tolerance of 1e-6, so spots at 0.5 and 0.5000001 count as equal.
bool COperationColorGradient::MatchesStoredDefinition(KDObjectHandle gradient) const {
  const int n = gSDK->CountGradientSegments(gradient);
  if (n != fStore->GetInt(kGradientSection, TXString("GradientDefSegments"), 0)) return false;
  auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
  for (int i = 1; i <= n; ++i) {
    double spot = 0, mid = 0, r = 0, g = 0, b = 0;
    gSDK->GetGradientSegment(gradient, int16_t(i), spot, mid, r, g, b);
    // The host numbers segments from 1 and the stored keys from 0, so segment 1 is compared with
    // "GradientDefData_0_Color".
    const CRGBColor stored = fStore->GetColor(kGradientSection, GradientKey(i - 1, "_Color"), CRGBColor());
    if (!near(spot, fStore->GetReal(kGradientSection, GradientKey(i - 1, "_SpotPos"), 0)) ||
        !near(mid, fStore->GetReal(kGradientSection, GradientKey(i - 1, "_MidPos"), 0)) ||
        !near(r, stored.GetRed() / 255.0) || !near(g, stored.GetGreen() / 255.0) || !near(b, stored.GetBlue() / 255.0))
      return false;
  }
  return true;
}

KDObjectHandle COperationColorGradient::CreateGradientFromStoredDefinition(TXString& name) {
  KDObjectHandle gradient = gSDK->CreateGradientResource(name);
  if (!gradient) return nullptr;
  // The name is read back because the new resource may have been given another one than was asked
  // for; the caller's string then holds the real name.
  gSDK->GetObjectName(gradient, name);
  // A segment whose values are missing is added with the defaults.
  const int n = std::min(fStore->GetInt(kGradientSection, TXString("GradientDefSegments"), 0), kMaxStoredEntries);
  for (int i = 0; i < n; ++i) {
    const double spot = fStore->GetReal(kGradientSection, GradientKey(i, "_SpotPos"), 0);
    const double mid = fStore->GetReal(kGradientSection, GradientKey(i, "_MidPos"), 0);
    const CRGBColor c = fStore->GetColor(kGradientSection, GradientKey(i, "_Color"), CRGBColor());
    // The returned index tells where the host put the new segment, which the clean-up after the
    // first one needs.
    const int16_t added =
        gSDK->AddGradientSegment(gradient, spot, mid, c.GetRed() / 255.0, c.GetGreen() / 255.0, c.GetBlue() / 255.0);
    // Done once the first stored segment is in, so the gradient is not emptied on the way. Going
    // from the highest index down means a deletion cannot shift the segments still to be visited.
    if (i == 0) {
      // The new resource came with the host's own segments: only ours stay.
      for (int16_t s = gSDK->CountGradientSegments(gradient); s >= 1; --s)
        if (s != added) gSDK->DeleteGradientSegment(gradient, s);
    }
  }
  // Recorded only when all segments are in place, so the undo record covers the finished gradient.
  gSDK->RecordNewObjectForUndo(gradient);
  return gradient;
}

// A control event alone does not count as a change: fChanged is set only if the value read differs
// from the one held. It is not cleared here, so changing a value and then changing it back still
// leads to a store.
void COperationColorGradient::OnControlEvent(int32_t controlID, YDDialogEventArgs*) {
  if (fApplyToControl && controlID == fApplyToControl->GetControlID()) {
    const int32_t v = fApplyToControl->GetSelectedIndex();
    if (v != fApplyTo) fChanged = true;
    fApplyTo = v;
  } else if (fLowerControl && controlID == fLowerControl->GetControlID()) {
    const double v = fLowerControl->GetEditReal(YDEditRealCtrl::kEditControlReal);
    if (v != fLowerBound) fChanged = true;
    fLowerBound = v;
  } else if (fUpperControl && controlID == fUpperControl->GetControlID()) {
    const double v = fUpperControl->GetEditReal(YDEditRealCtrl::kEditControlReal);
    if (v != fUpperBound) fChanged = true;
    fUpperBound = v;
  }
}

void COperationColorGradient::UpdateControls() {
  if (fApplyToControl) fApplyToControl->SelectItem(int16_t(fApplyTo));
  if (fLowerControl) fLowerControl->SetEditReal(fLowerBound, YDEditRealCtrl::kEditControlReal);
  if (fUpperControl) fUpperControl->SetEditReal(fUpperBound, YDEditRealCtrl::kEditControlReal);
}

void COperationColorGradient::StoreSettings() {
  // With no change the stored section stays as it was, including its gradient definition.
  if (!fChanged) return;
  fStore->SetInt(kGradientSection, TXString("ApplyTo"), fApplyTo);
  fStore->SetReal(kGradientSection, TXString("LowerBound"), fLowerBound);
  fStore->SetReal(kGradientSection, TXString("UpperBound"), fUpperBound);
  KDObjectHandle gradient = SelectedGradient();
  // The bounds and the colour kind are already stored at this point; without a selected gradient
  // the earlier name and definition stay in the set.
  if (!gradient) return;
  TXString name;
  gSDK->GetObjectName(gradient, name);
  fStore->SetString(kGradientSection, TXString("GradientName"), name);
  const int n = gSDK->CountGradientSegments(gradient);
  if (n <= 0) return;
  // The definition is saved next to the name so that LoadSettings can build the gradient where it
  // does not exist. Keys left from a longer definition are not removed here; the count decides how
  // many entries are read.
  fStore->SetInt(kGradientSection, TXString("GradientDefSegments"), n);
  for (int i = 1; i <= n; ++i) {
    double spot = 0, mid = 0, r = 0, g = 0, b = 0;
    gSDK->GetGradientSegment(gradient, int16_t(i), spot, mid, r, g, b);
    fStore->SetReal(kGradientSection, GradientKey(i - 1, "_SpotPos"), spot);
    fStore->SetReal(kGradientSection, GradientKey(i - 1, "_MidPos"), mid);
    fStore->SetColor(kGradientSection, GradientKey(i - 1, "_Color"), ColorFromReals(r, g, b));
  }
}

bool COperationColorGradient::ApplyToValue(KDObjectHandle object, const SObjectPlacement&, const TXString& text) {
  return ApplyNumber(object, text.atof());
}

bool COperationColorGradient::ApplyToRecord(KDObjectHandle object, const SObjectPlacement&, KDObjectHandle record,
                                            const TXString& fieldName) {
  return ApplyNumber(object, FieldValueAsNumber(record, fieldName));
}

// Gives the position of t between start and end as a percentage: start 20, end 60 and t 30 give
// 25. The caller passes intervals that contain t within its tolerance.
double GradientPercent(double start, double end, double t) {
  const double span = std::fabs(end - start);
  // Two spots at one position, or equal bounds: the interval's start colour.
  if (!(span > 0)) return 0;
  return (t - start) / span * 100;
}

// Clamps the value to the bounds, finds the interval between two neighbouring spots that holds it,
// and mixes the colours of those spots. The segment's midpoint is read with the other values but
// has no part in the mix. Returns false, with no colour set, when there is no gradient, no segment
// or no matching interval.
bool COperationColorGradient::ApplyNumber(KDObjectHandle object, double x) {
  // No interval holds a NaN; an infinite value clamps like any other.
  if (std::isnan(x)) return false;
  // With bounds 0 and 100, -5 is treated as 0 and 250 as 100, so values outside the bounds take a
  // colour from the ends of the gradient.
  const double t = x < fLowerBound ? fLowerBound : std::min(x, fUpperBound);
  KDObjectHandle gradient = SelectedGradient();
  if (!gradient) return false;
  const int n = gSDK->CountGradientSegments(gradient);
  if (n <= 0) return false;
  // Index 0 and index n + 1 are not real segments. For them the preset is returned, 0 or 1, which
  // are the two ends of the gradient.
  auto spotAt = [&](int i, double preset) {
    double spot = preset, mid = 0, r = 0, g = 0, b = 0;
    if (i >= 1 && i <= n) gSDK->GetGradientSegment(gradient, int16_t(i), spot, mid, r, g, b);
    return spot;
  };
  auto colorAt = [&](int i) {
    // The components start at 1e100, which ColorFromReals turns into 255, so a segment the host
    // does not fill in comes out white.
    double spot = 0, mid = 0, r = 1e100, g = 1e100, b = 1e100;
    gSDK->GetGradientSegment(gradient, int16_t(i), spot, mid, r, g, b);
    return ColorFromReals(r, g, b);
  };
  // Positions along the gradient map linearly onto [lower, upper].
  const double range = fUpperBound - fLowerBound;
  // n segments make n + 1 intervals. With bounds 0 and 100 and spots at 0.2 and 0.8 these are 0 to
  // 20, 20 to 80 and 80 to 100; the value 50 falls in the second and gives 50 percent. A value on
  // a shared limit takes the first interval that matches.
  for (int i = 0; i <= n; ++i) {
    const double start = fLowerBound + spotAt(i, 0) * range;
    const double end = fLowerBound + spotAt(i + 1, 1) * range;
    if (!YDFC::Math::MathUtils::IsLessOrNearlyEqual(start, t, 1e-7) ||
        !YDFC::Math::MathUtils::IsLessOrNearlyEqual(t, end, 1e-7))
      continue;
    // Before the first spot and after the last both indexes are limited to the same segment, so
    // the value 10 in the example above gets the plain colour of segment 1.
    const CRGBColor from = colorAt(std::max(i, 1));
    const CRGBColor to = colorAt(std::min(i + 1, n));
    SetObjectColor(object, fApplyTo, CRGBColor(from, to, GradientPercent(start, end, t)));
    return true;
  }
  return false;
}

// ---- the multiplier of the geometric operations

CMultiplierParameter::CMultiplierParameter(YDDialog* dialog, int32_t controlID, const char* section,
                                           const char* key)
    : fControlID(controlID), fSection(section), fKey(key) {
  if (dialog) fControl = dialog->GetEditIntegerCtrlByID(controlID);
}

void CMultiplierParameter::Load(const CSavedSetData& store) {
  // A set that lacks the key gives 1, which leaves the value from the record unscaled.
  fValue = store.GetInt(TXString(fSection), TXString(fKey), 1);
}

void CMultiplierParameter::Store(CSavedSetData& store) const { store.SetInt(TXString(fSection), TXString(fKey), fValue); }

void CMultiplierParameter::Show() const {
  if (fControl) fControl->SetEditInteger(fValue);
}

// Returns true only when the event belongs to this control and the number really changed, which
// lets the operations set fChanged directly from it.
bool CMultiplierParameter::OnControlEvent(int32_t controlID) {
  if (controlID != fControlID || !fControl) return false;
  int32_t v = fControl->GetEditInteger();
  // A zero would wipe out whatever the record holds, so it is taken as 1. If the multiplier was 1
  // before, typing 0 counts as no change.
  if (v == 0) v = 1;
  const bool changed = v != fValue;
  fValue = v;
  return changed;
}

// ---- resize

COperationResize::COperationResize(YDDialog* dialog, CSavedSetData* store, int32_t multiplierID)
    : COperation(dialog, store), fMultiplier(dialog, multiplierID, "Resize", "ResizeMultiplier") {}

void COperationResize::LoadSettings(bool) { fMultiplier.Load(*fStore); }
void COperationResize::StoreSettings() {
  // The multiplier goes back to the set only after an edit, so merely showing the operation does
  // not write a key.
  if (fChanged) fMultiplier.Store(*fStore);
}
void COperationResize::UpdateControls() { fMultiplier.Show(); }
void COperationResize::OnControlEvent(int32_t controlID, YDDialogEventArgs*) {
  if (fMultiplier.OnControlEvent(controlID)) fChanged = true;
}

bool COperationResize::ApplyToValue(KDObjectHandle object, const SObjectPlacement&, const TXString& text) {
  return ApplyFactor(object, fMultiplier.Get() * text.atof());
}

bool COperationResize::ApplyToRecord(KDObjectHandle object, const SObjectPlacement&, KDObjectHandle record,
                                     const TXString& fieldName) {
  return ApplyFactor(object, fMultiplier.Get() * FieldValueAsNumber(record, fieldName));
}

// The return value is true for every object passed in, including those whose type ScaleObject does
// not handle and those with a factor that is not finite.
bool COperationResize::ApplyFactor(KDObjectHandle object, double factor) {
  // Both calls have to come before the geometry changes, since the undo step needs the old state.
  gSDK->RecordObjectBeforeChange(object);
  gSDK->NoteObjectChange(object);
  // A factor beyond the doubles (a huge value times the multiplier) would
  // send the geometry to infinity: such an object keeps its size.
  if (std::isfinite(factor)) ScaleObject(object, factor);
  gSDK->ResetObject(object);
  return true;
}

// The factor is the ratio of new size to old, not an increment: 1 keeps the size and 2 doubles it.
// The fixed point depends on the type: the middle of a line or of the bounds, the circle's centre
// for an arc, or the object's own origin where a matrix places it.
void COperationResize::ScaleObject(KDObjectHandle object, double f) {
  switch (gSDK->GetObjectType(object)) {
    case kLine: {
      WorldPt a, b;
      if (!gSDK->GetLineEndpoints(object, a, b)) return;
      const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
      // A line without length has no direction, and the division below would fail on it.
      if (len <= 0) return;
      // The change in length is split between both ends so that the midpoint stays put: length 10
      // and factor 2 move each end outwards by 5.
      const double grow = (f * len - len) / 2;
      const double ux = dx / len, uy = dy / len;
      a.x -= ux * grow, a.y -= uy * grow, b.x += ux * grow, b.y += uy * grow;
      gSDK->SetEndPoints(object, a, b);
      return;
    }
    case kRectangle:
    case kOval:
    case kRoundRect: {
      WorldRect r = EmptyRect();
      gSDK->GetObjectBounds(object, r);
      if (r.left <= r.right && r.bottom <= r.top) {
        // Half of the growth goes to each side: width 10 and factor 1.5 give 2.5 on the left and
        // 2.5 on the right.
        const double gw = (f * (r.right - r.left) - (r.right - r.left)) / 2;
        const double gh = (f * (r.top - r.bottom) - (r.top - r.bottom)) / 2;
        r.left -= gw, r.right += gw, r.bottom -= gh, r.top += gh;
      }
      gSDK->SetObjectBounds(object, r);
      return;
    }
    case kPolygon:
    case kPolyline: {
      // The centre is taken before any vertex moves, because all vertices have to be scaled about
      // the same point.
      const WorldPt c = BoundsCentre(object);
      YDPolygon2DObj obj(object);
      YDPolygon2D poly;
      obj.GetPolygon(poly);
      for (size_t i = 0; i < poly.GetVertexCount(); ++i) {
        // A reference into the local polygon: the assignment changes the copy, and SetPolygon then
        // writes it back to the object.
        YDPoint2D& p = poly.GetVertexAt(i);
        p = YDPoint2D(c.x + (p.x - c.x) * f, c.y + (p.y - c.y) * f);
      }
      obj.SetPolygon(poly);
      return;
    }
    case kArc: {
      // About the centre of the arc's circle (an open arc's bounds have
      // another centre).
      WorldPt centre{1e100, 1e100};
      double start = 0, sweep = 0, rx = 0, ry = 0;
      JD_GetArcInfo(gHostCallBack, object, &start, &sweep, &centre, &rx, &ry);
      // The centre still holds its starting value, so no arc data came back and there is no point
      // to scale about.
      if (centre.x == 1e100 || centre.y == 1e100) return;
      gSDK->ScaleObject(object, centre, f, f);
      return;
    }
    case kGroup:
      // Members are scaled one by one about their own fixed points, not about the centre of the
      // group, so they grow in place while the distances between them change. Nested groups are
      // handled by the recursion.
      for (KDObjectHandle h = gSDK->GetFirstMemberObject(object); h; h = gSDK->GetNextObject(h)) ScaleObject(h, f);
      return;
    case kSymbol: {
      // The instance takes the factor as its own scale in all three
      // directions (scale mode 2).
      YDSymbolObj symbol(object);
      // The factor replaces the symbol's scale and is not multiplied into it: an instance at scale
      // 3 given the factor 2 ends at 2, and a second run with the same value changes nothing.
      symbol.SetScaleMode(2);
      symbol.SetScaleX(f);
      symbol.SetScaleY(f);
      symbol.SetScaleZ(f);
      return;
    }
    case kExtrudeType: {
      // The fixed point lies at height 0, so the height above that plane is scaled too: with
      // factor 2 a base at 10 goes to 20.
      const WorldPt c = BoundsCentre(object);
      YDObject(object).ScaleObject3D(YDPoint3D(c.x, c.y, 0), f, f, f);
      return;
    }
    case kSweep:
    case kMultipleExtrude:
    case kMesh:
    case kSolid:
    case kParametric: {
      // Placed by their matrix: its basis is scaled by the factor, so the
      // object grows about its own origin in all three directions.
      YDObject placed(object);
      YDTransformMatrix m;
      placed.GetEntityMatrix(m);
      m.SetUVector(m.GetUVector() * f);
      m.SetVVector(m.GetVVector() * f);
      m.SetWVector(m.GetWVector() * f);
      placed.SetEntityMatrix(m);
      return;
    }
    case kPolygon3D: {
      WorldCube cube;
      // Inverted like the empty rectangle above, so that the test on minX and maxX shows whether
      // the host delivered a cube. If it did not, the default point is the fixed point.
      cube.minX = cube.minY = cube.minZ = DBL_MAX;
      cube.maxX = cube.maxY = cube.maxZ = -DBL_MAX;
      gSDK->GetObjectCube(object, cube);
      YDPoint3D c;
      if (cube.minX <= cube.maxX) c = YDPoint3D((cube.minX + cube.maxX) / 2, (cube.minY + cube.maxY) / 2,
                                                (cube.minZ + cube.maxZ) / 2);
      YDPolygon3DObj obj(object);
      for (size_t i = 0; i < obj.GetVertexCount(); ++i) {
        const YDPoint3D p = obj.GetVertex(i);
        obj.SetVertex(i, YDPoint3D(c.x + (p.x - c.x) * f, c.y + (p.y - c.y) * f, c.z + (p.z - c.z) * f));
      }
      return;
    }
    default: return;
  }
}

// ---- what Extrude and Elevate share

namespace {

// The containers whose objects were replaced go with them.
void DeleteChangedContainers(const std::vector<SContainerEntry>& containers) {
  // Runs after the objects have been worked on. Entries that are not marked as changed, or have no
  // container, are left alone, and the deletion is recorded first so that undo can bring the
  // container back.
  for (const SContainerEntry& entry : containers) {
    if (!entry.changed || !entry.container) continue;
    gSDK->RecordObjectBeforeDelete(entry.container);
    gSDK->DeleteObject(entry.container, true);
  }
}

// The object to work on: a moved copy for one inside a symbol definition.
KDObjectHandle WorkingObject(KDObjectHandle object, const SObjectPlacement& placement) {
  // An ordinary object is returned itself, not as a copy. Callers compare the result with the
  // original to find out whether they hold a temporary copy that they must delete when they give
  // up.
  if (!placement.inSymbol) return object;
  KDObjectHandle copy = gSDK->DuplicateObject(object);
  // Positions inside a definition do not include the place of the instance; the offset moves the
  // copy there. The object in the definition is not touched.
  if (copy) gSDK->MoveObject(copy, placement.offsetX, placement.offsetY);
  return copy;
}

// The records of one object attached as copies to another.
void CopyRecords(KDObjectHandle from, KDObjectHandle to) {
  // Has to run before the source object is deleted. Only auxiliary objects of the record type are
  // copied; others attached to the source are not carried over.
  for (KDObjectHandle aux = gSDK->GetFirstAuxObject(from); aux; aux = gSDK->GetNextObject(aux)) {
    if (gSDK->GetObjectType(aux) != kRecord) continue;
    if (KDObjectHandle copy = gSDK->DuplicateObject(aux)) gSDK->AttachAuxObject(copy, to);
  }
}

}  // namespace

// ---- extrude

COperationExtrude::COperationExtrude(YDDialog* dialog, CSavedSetData* store, int32_t multiplierID)
    : COperation(dialog, store), fMultiplier(dialog, multiplierID, "Extrude", "ExtrudeMultiplier") {}

void COperationExtrude::LoadSettings(bool) { fMultiplier.Load(*fStore); }
void COperationExtrude::StoreSettings() {
  if (fChanged) fMultiplier.Store(*fStore);
}
void COperationExtrude::UpdateControls() { fMultiplier.Show(); }
void COperationExtrude::OnControlEvent(int32_t controlID, YDDialogEventArgs*) {
  if (fMultiplier.OnControlEvent(controlID)) fChanged = true;
}
void COperationExtrude::Finish(std::vector<SContainerEntry>& containers) { DeleteChangedContainers(containers); }

bool COperationExtrude::ApplyToValue(KDObjectHandle object, const SObjectPlacement& placement, const TXString& text) {
  return ApplyHeight(object, placement, TextAsLength(text));
}

bool COperationExtrude::ApplyToRecord(KDObjectHandle object, const SObjectPlacement& placement, KDObjectHandle record,
                                      const TXString& fieldName) {
  return ApplyHeight(object, placement, FieldValueAsLength(record, fieldName));
}

// Builds a profile from the object, extrudes it, moves the records across and deletes the object
// it worked on. Each return of false comes before that deletion, so the original is still there.
bool COperationExtrude::ApplyHeight(KDObjectHandle original, SObjectPlacement placement, const double& value) {
  // A value of 100 with the multiplier 2 gives 200. Only finiteness is tested afterwards, so zero
  // and negative heights go on to the extrude.
  const double height = fMultiplier.Get() * value;
  // A height beyond the doubles (a huge value times the multiplier, or a
  // "nan" text) would make an extrude with no finite top: the object is
  // left as it was rather than replaced by broken geometry.
  if (!std::isfinite(height)) return false;
  KDObjectHandle object = WorkingObject(original, placement);
  if (!object) return false;
  // Clean-up for the early returns: it deletes only a temporary copy, not the original. Throughout
  // the two operations temporaries are deleted with false, and objects recorded beforehand with
  // true.
  auto dropCopy = [&] {
    if (object != original) gSDK->DeleteObject(object, false);
  };
  YDTransformMatrix matrix;
  double base = 0;
  KDObjectHandle profile = nullptr;
  switch (gSDK->GetObjectType(object)) {
    // An existing extrude is built anew from a copy of its profile. Its matrix is kept so the new
    // one stands in the same place, and the new height replaces the old one instead of adding to
    // it.
    case kExtrudeType: {
      YDExtrudeObj extrude(object);
      extrude.GetEntityMatrix(matrix);
      if (KDObjectHandle p = extrude.GetProfileHandle()) profile = gSDK->DuplicateObject(p);
      break;
    }
    case kRectangle:
    case kPolygon:
    case kPolyline: profile = gSDK->DuplicateObject(object); break;
    case kPolygon3D: {
      YDPolygon3DObj poly(object);
      if (poly.GetVertexCount() == 0) break;
      // The first vertex sets the base height and the other heights are dropped, because the
      // profile is flat. With a first vertex at 5 and a height of 10 the extrude is created from 5
      // to 15.
      base = poly.GetVertex(0).z;
      YDPolygon2DObj flat;
      for (size_t i = 0; i < poly.GetVertexCount(); ++i) flat.AddVertex(poly.GetVertex(i).x, poly.GetVertex(i).y);
      flat.SetClosed(poly.IsClosed());
      profile = flat.GetHandle();
      break;
    }
    default: {
      // Other types are tried as a polygon. Only a result with at least three vertices can enclose
      // an area; with fewer the profile stays null and the object is left unchanged.
      KDObjectHandle converted = gSDK->ConvertToPolygon(object, true);
      if (!converted) break;
      if (gSDK->GetObjectType(converted) == kPolygon && gSDK->GetVertexCount(converted) >= 3)
        profile = gSDK->DuplicateObject(converted);
      gSDK->DeleteObject(converted, false);
      break;
    }
  }
  if (!profile) {
    dropCopy();
    return false;
  }
  KDObjectHandle extrude = gSDK->CreateExtrude(base, base + height);
  // The profile is not yet inside a container here, so it has to be deleted separately or it would
  // remain in the drawing.
  if (!extrude) {
    gSDK->DeleteObject(profile, false);
    dropCopy();
    return false;
  }
  gSDK->AddObjectToContainer(profile, extrude);
  YDExtrudeObj wrapped(extrude);
  // The matrix is the default one unless the object was already an extrude.
  wrapped.SetEntityMatrix(matrix);
  wrapped.SetHeight(height);
  wrapped.ResetObject();
  // Records are copied while the source still exists; otherwise the new extrude would lose the
  // field values that drove it.
  CopyRecords(object, extrude);
  gSDK->RecordNewObjectForUndo(extrude);
  gSDK->RecordObjectBeforeDelete(object);
  // For an object inside a symbol definition this deletes the working copy; the definition keeps
  // its own object.
  gSDK->DeleteObject(object, true);
  return true;
}

// ---- elevate

COperationElevate::COperationElevate(YDDialog* dialog, CSavedSetData* store, int32_t multiplierID)
    : COperation(dialog, store), fMultiplier(dialog, multiplierID, "Elevate", "ElevateMultiplier") {}

void COperationElevate::LoadSettings(bool) { fMultiplier.Load(*fStore); }
void COperationElevate::StoreSettings() {
  if (fChanged) fMultiplier.Store(*fStore);
}
void COperationElevate::UpdateControls() { fMultiplier.Show(); }
void COperationElevate::OnControlEvent(int32_t controlID, YDDialogEventArgs*) {
  if (fMultiplier.OnControlEvent(controlID)) fChanged = true;
}
void COperationElevate::Finish(std::vector<SContainerEntry>& containers) { DeleteChangedContainers(containers); }

bool COperationElevate::ApplyToValue(KDObjectHandle object, const SObjectPlacement& placement, const TXString& text) {
  // The multiplier is applied before the call, so ApplyHeight receives the final height and can
  // test it for finiteness in one place.
  return ApplyHeight(object, placement, TextAsLength(text) * fMultiplier.Get());
}

bool COperationElevate::ApplyToRecord(KDObjectHandle object, const SObjectPlacement& placement, KDObjectHandle record,
                                      const TXString& fieldName) {
  return ApplyHeight(object, placement, FieldValueAsLength(record, fieldName) * fMultiplier.Get());
}

// Collects the object's vertices, gives them their height and creates a 3D polygon, or a 3D locus
// for a single point, in place of the object. Types that have no such form are moved upwards
// instead.
bool COperationElevate::ApplyHeight(KDObjectHandle original, SObjectPlacement placement, const double& value) {
  // A height beyond the doubles (a huge value times the multiplier, or a
  // "nan" text) would put vertices, or a moved object, at no finite height:
  // the object is left as it was rather than replaced by broken geometry.
  if (!std::isfinite(value)) return false;
  KDObjectHandle object = WorkingObject(original, placement);
  if (!object) return false;
  std::vector<YDPoint3D> vertices;
  // relative decides how the height is used: false sets it, true adds it to the height a vertex
  // already has.
  bool relative = false, closed = false;
  auto takePolygon = [&](KDObjectHandle h) {
    YDPolygon2DObj poly(h);
    YDPolygon2D geometry;
    poly.GetPolygon(geometry);
    for (size_t i = 0; i < geometry.GetVertexCount(); ++i)
      vertices.emplace_back(geometry.GetVertexAt(i).x, geometry.GetVertexAt(i).y, 0);
    closed = poly.IsClosed();
  };
  switch (gSDK->GetObjectType(object)) {
    case kLine: {
      WorldPt a, b;
      gSDK->GetLineEndpoints(object, a, b);
      vertices = {YDPoint3D(a.x, a.y, 0), YDPoint3D(b.x, b.y, 0)};
      break;
    }
    case kLocus2D: {
      const YDPoint2D p = YDLocus2DObj(object).GetPosition();
      // One vertex is enough here, since a single point becomes a 3D locus further down.
      vertices = {YDPoint3D(p.x, p.y, 0)};
      break;
    }
    case kRectangle:
      // The rectangle's own polygon, always closed.
      takePolygon(object);
      closed = true;
      break;
    case kPolygon: takePolygon(object); break;
    case kOval:
    case kArc:
    case kRoundRect:
    case kPolyline: {
      // Curved shapes are taken over as the vertices of a converted polygon, so the result has
      // straight edges. If the conversion gives nothing, the vertex list stays empty and the
      // object is left alone.
      KDObjectHandle converted = gSDK->ConvertToPolygon(object, true);
      if (converted && gSDK->GetObjectType(converted) == kPolygon) {
        takePolygon(converted);
        gSDK->DeleteObject(converted, false);
      }
      break;
    }
    case kPolygon3D: {
      YDPolygon3DObj poly(object);
      for (size_t i = 0; i < poly.GetVertexCount(); ++i) vertices.push_back(poly.GetVertex(i));
      closed = poly.IsClosed();
      // A 3D polygon already has heights of its own, so its shape is kept and the whole of it is
      // shifted.
      relative = true;
      break;
    }
    // An ordinary object of another type is moved by the value, so running this again raises it
    // further. The return is false all the same, as no new object took its place. A temporary copy
    // is dropped without effect.
    default:
      if (object != original) {
        gSDK->DeleteObject(object, false);
      } else {
        gSDK->RecordObjectBeforeChange(object);
        gSDK->MoveObject3D(object, 0, 0, value);
      }
      return false;
  }
  if (vertices.empty()) {
    if (object != original) gSDK->DeleteObject(object, false);
    return false;
  }
  // With the value 10 a flat vertex ends at 10, while a 3D polygon's vertex at 3 ends at 13.
  for (YDPoint3D& v : vertices) v.z = relative ? v.z + value : value;
  KDObjectHandle created = nullptr;
  // The count decides, not the original type, so a 3D polygon with a single vertex becomes a locus
  // as well.
  if (vertices.size() == 1) {
    created = YDLocus3DObj(vertices[0]).GetHandle();
  } else {
    YDPolygon3D geometry(vertices);
    geometry.SetClosed(closed);
    created = YDPolygon3DObj(geometry).GetHandle();
  }
  if (!created) return false;
  CopyRecords(object, created);
  gSDK->ResetObject(created);
  gSDK->RecordNewObjectForUndo(created);
  gSDK->RecordObjectBeforeDelete(object);
  gSDK->DeleteObject(object, true);
  return true;
}

// ---- field values

double TextAsLength(const TXString& text) { return InchesAsLength(text.atof()); }

namespace {

// Reads a field through the getter that fits its type code. asLength affects only code 3 and the
// text fallback; codes 7, 10 and 11 are converted to a length in either case, and code 20 in
// neither.
double ByType(YDRecordObj& record, const TXString& field, int16_t type, bool asLength) {
  auto lengthOf = [](double v) { return InchesAsLength(v); };
  switch (type) {
    case 1: return double(record.GetFieldLong(field));
    case 2: return record.GetFieldBool(field) ? 1 : 0;
    case 3: return asLength ? lengthOf(record.GetFieldReal(field)) : record.GetFieldReal(field);
    case 20: return record.GetFieldReal(field);
    case 7:
    case 10:
    case 11: return lengthOf(record.GetFieldReal(field));
    // Areas and volumes are never lengths.
    case 21: {
      // Starts equal to the divisor, so the ratio is 1 and the field value passes unchanged if the
      // host leaves the variable alone. The volume case below works the same way.
      double factor = 645.16;
      gSDK->GetHostVariable(176, &factor);
      return record.GetFieldReal(field) * factor / 645.16;
    }
    case 22: {
      double factor = 16387.064;
      gSDK->GetHostVariable(180, &factor);
      return record.GetFieldReal(field) * factor / 16387.064;
    }
    default: {
      // Text is read up to the first character that does not fit a number: "12 kg" gives 12, and
      // text without a leading number gives 0.
      const double v = std::atof(record.GetFieldString(field).GetCharPtr());
      return asLength ? lengthOf(v) : v;
    }
  }
}

}  // namespace

double FieldValueAsNumber(KDObjectHandle record, const TXString& fieldName) {
  // A missing record counts as 0 instead of as a failure, so the caller goes on with that number.
  if (!record) return 0;
  YDRecordObj rec(record, kOrdinary);
  return ByType(rec, fieldName, rec.GetFieldType(fieldName), false);
}

// Like FieldValueAsNumber, but a field of code 3 is first looked up in the record's format,
// because the kind stored there decides whether the number is to be converted. If the format is
// not found the code stays 3 and the value is treated as a length.
double FieldValueAsLength(KDObjectHandle record, const TXString& fieldName) {
  if (!record) return 0;
  YDRecordObj rec(record, kOrdinary);
  int16_t type = rec.GetFieldType(fieldName);
  if (type == 3) {
    // A plain number field takes its kind from the format's number kind: the
    // field is found by name among the format's fields, case ignored.
    if (KDObjectHandle format = JD_GetNamedObject(gHostCallBack, rec.GetFormatName())) {
      TFormatHandler handler(format);
      // Stays 0 when no field name matches, which leads to the default branch below and keeps code
      // 3.
      uint8_t kind = 0;
      const int16_t count = handler.GetNumFields();
      // Fields are numbered from 1. The first name that matches ends the search.
      for (int16_t i = 1; i <= count; ++i) {
        TXString name;
        if (!handler.GetFieldName(i, name) || !name.EqualNoCase(fieldName)) continue;
        uint8_t accuracy = 0;
        handler.GetFieldFlagPair(i, kind, accuracy);
        break;
      }
      // Maps the kind to a code that ByType understands. Code 4 has no case of its own there, so
      // those kinds are read as text and then converted; kinds 11 and 12 take the area and volume
      // branches.
      switch (kind) {
        case 5: case 10: type = 7; break;
        case 6: type = 20; break;
        case 8: type = 2; break;
        case 11: type = 21; break;
        case 12: type = 22; break;
        case 4: case 7: case 9: case 13: type = 4; break;
        default: type = 3; break;
      }
    }
  }
  return ByType(rec, fieldName, type, true);
}

void FillApplyToMenu(YDPullDownMenuCtrl* menu) {
  if (!menu) return;
  // Emptied first, so that loading the settings again does not append the items a second time.
  menu->DeleteAllItems();
  // The strings are numbered from 1, while the index of the chosen item becomes fApplyTo, which
  // runs from 0 to 3. The order in the list therefore has to follow the colour kinds in
  // SetObjectColor.
  for (int16_t i = 1; i <= 4; ++i) menu->AddItem(TXIndexedResourceString(kColorList, i, 2));
}

}  // namespace ModifyByRecord::Data
