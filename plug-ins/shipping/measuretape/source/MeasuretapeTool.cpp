/*
 * Measures the path through the clicked points and on to the cursor, and shows the last segment,
 * the total and a scale in the data bar. The tool object creates an event sink, and the host
 * drives that sink through its events. The sink keeps a list of the objects picked along the way
 * and one scale. That scale is nonzero only while the picks all lie on the same object, and it
 * then multiplies both lengths. Laying out the data bar also decides whether the scale field
 * follows the picked object, so it has to run before the lengths are shown.
 */
#include "MeasuretapeTool.h"

#include <cmath>
#include <cstring>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/ToolFrameAnswers.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDLayerObj.h"

namespace TapeMeasureModule {

using namespace YDFC::ExtensionSupport;

const ToolDefinitionByIndex kMeasuretapeDefinition{
    0,     "", {1, 0, 0, 0, 0, 0, 0, 1}, 11004, 3, 0, 0, 0, 900, 11004, 1, 11004, 2, 11004, 0, 0, 0, " ",
    "YDCorestage/TapeMeasure/ToolIcon.png", "Yardlow/Cursors/SmallCrosshair.png"};

namespace {

// The string list behind Text. Entries 1 to 3 label the data bar fields, 4 is the help text while
// measuring and 5 the one set on reset.
constexpr int16_t kTexts = 11002;
constexpr int32_t kFieldKind = 65;
constexpr int16_t kNumberStyle = 9;

TXString Text(int16_t index) { return TXIndexedResourceString(kTexts, index, 1); }

double Distance(const WorldPt3& a, const WorldPt3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// A clicked point (or the cursor, index -1) in 3D on a working plane, else
// in 2D with z 0.
bool ReadPoint(int32_t index, WorldPt3& out) {
  if (gSDK->GetActivePlanarRef() != 0)
    return index < 0 ? gSDK->GetCursorPoint3D(out) : gSDK->GetToolPoint3D(index, out);
  // GetCursorPoint returns no status here, so p starts at an impossible coordinate; if x is still
  // 1e100 afterwards, no cursor position was delivered.
  WorldPt p{1e100, 1e100};
  if (index < 0) {
    gSDK->GetCursorPoint(p);
    if (p.x == 1e100) return false;
  } else if (!gSDK->GetToolPoint(index, p)) {
    return false;
  }
  out = WorldPt3{p.x, p.y, 0};
  return true;
}

}  // namespace

// Returns 0 for "no scale": a null object, a missing property or a value that is not a real
// number. Callers test for 0 before they multiply or divide.
double ObjectScale(KDObjectHandle object) {
  TaggedValueRecord value;
  if (!object || !gSDK->GetObjectProperty(object, 1003, &value) || value.type != kTaggedReal) return 0;
  double scale = 0;
  // The real is held as raw bytes in the record; copying them avoids alignment and aliasing
  // trouble that a pointer cast could bring.
  std::memcpy(&scale, value.value, sizeof scale);
  return scale;
}

CExtMeasuretape::CExtMeasuretape(CallBackBlock* block) : YDExtensionTool(block, kMeasuretapeDefinition) {}

const TXString& CExtMeasuretape::GetUniversalName() {
  // The string is kept in a member because the function returns a reference, which would dangle if
  // it named a local.
  fUniversalName = TXString("Measuretape");
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* CExtMeasuretape::CreateEventSink(IYDUnknown* owner) {
  // Returns null when memory runs out; no exception crosses into the host.
  return new (std::nothrow) CMeasuretape_EventSink(owner);
}

// Adds up the clicked segments, then the live one to the cursor. With points (0, 0) and (3, 4) and
// the cursor at (3, 10), segment is 6 and total is 5 + 6 = 11; a scale of 2 makes them 12 and 22.
// Without a readable first point both stay 0.
void CMeasuretape_EventSink::Lengths(double& segment, double& total) const {
  segment = total = 0;
  const int32_t n = gSDK->GetToolPointCount();
  WorldPt3 first;
  if (n < 1 || !gSDK->GetToolPoint3D(0, first)) return;
  WorldPt3 last;
  if (!ReadPoint(0, last)) return;
  for (int32_t i = 1; i < n; ++i) {
    WorldPt3 next;
    // On a failed read, last stays at the last good point, and the live segment is measured from
    // there.
    if (!ReadPoint(i, next)) break;
    total += Distance(last, next);
    last = next;
  }
  WorldPt3 cursor;
  if (ReadPoint(-1, cursor)) segment = Distance(last, cursor);
  // The live segment is added before scaling, so each length is multiplied exactly once.
  total += segment;
  if (fScale != 0) {
    segment *= fScale;
    total *= fScale;
  }
}

void CMeasuretape_EventSink::ShowLengths() {
  double segment = 0, total = 0;
  Lengths(segment, total);
  TXString text;
  gSDK->FormatDimension(segment, text);
  gSDK->SetDataBarFieldText(1, text);
  gSDK->FormatDimension(total, text);
  gSDK->SetDataBarFieldText(2, text);
  // On other layers the third field keeps the layer scale written by LayOutDataBar. On a sheet
  // layer it follows the picked object, so it is refreshed here. A scale of 4 is shown as 0.25,
  // and no scale as 1.
  if (fSheetLayer) {
    gSDK->FormatNumber(kNumberStyle, 0, 0, fScale != 0 ? 1 / fScale : 1, text);
    gSDK->SetDataBarFieldText(3, text);
  }
}

void CMeasuretape_EventSink::LayOutDataBar() {
  YDFC::YDObjects::YDLayerObj layer(gSDK->GetCurrentContainer());
  // Kept in a member because ShowLengths relies on it later to decide who owns the third field.
  fSheetLayer = layer.GetLayerType() == 2;
  gSDK->ClearDataBar();
  gSDK->SetDataBarFieldLabel(1, kFieldKind, Text(2));
  gSDK->SetDataBarFieldLabel(2, kFieldKind, Text(1));
  gSDK->SetDataBarFieldNumber(1, 0);
  gSDK->SetDataBarFieldNumber(2, 0);
  gSDK->SetDataBarFieldLabel(3, kFieldKind, Text(3));
  TXString text;
  if (fSheetLayer) {
    gSDK->FormatNumber(kNumberStyle, 0, 0, fScale != 0 ? 1 / fScale : 1, text);
  } else {
    const double scale = layer.GetScale();
    gSDK->FormatNumber(kNumberStyle, 0, 0, scale != 0 ? 1 / scale : 1, text);
  }
  gSDK->SetDataBarFieldText(3, text);
  gSDK->SetDataBarOption(0);
  gSDK->SetToolHelpText(TXString(), Text(4));
}

// Returns the sink to its state before the first point. It clears the scale, so lengths that
// should still be shown must be written before this call.
void CMeasuretape_EventSink::Reset() {
  gSDK->SetToolHelpText(TXString(), Text(5));
  fPicked.clear();
  fScale = 0;
  fSheetLayer = false;
  gSDK->ClearHighlight();
}

// The host reads the selector's value as the integer passed in place of the
// pointer.
int32_t CMeasuretape_EventSink::TouchVariable9999() {
  return gSDK->SetHostVariable(9999, reinterpret_cast<const void*>(intptr_t(1))) ? 1 : 0;
}

void CMeasuretape_EventSink::OnInitProperties(IToolPropertiesProvider* provider) {
  if (provider) provider->SetProperty(4, true);
}

bool CMeasuretape_EventSink::OnSetup(bool, IToolModeBarInitProvider*) {
  TouchVariable9999();
  // Points may already exist when the tool is set up; the bar is then rebuilt at once.
  if (gSDK->GetToolPointCount() > 0) LayOutDataBar();
  return true;
}

int32_t CMeasuretape_EventSink::OnGetStatus(IToolStatusProvider*) {
  const int32_t n = gSDK->GetToolPointCount();
  if (n == 0) return 5;
  if (n == 1) return gSDK->GetStatusForOnePoint();
  return 6;
}

void CMeasuretape_EventSink::OnEvent100() {
  KDObjectHandle o = gSDK->FindObjectUnderCursor(0);
  if (o) {
    const int32_t index = gSDK->GetObjectInternalIndex(o);
    if (fPicked.empty()) {
      // The first pick alone sets the scale. A later pick on another object zeroes it, and it
      // stays zero after that: for picks 7, 8, 8 the third matches the second, but the scale is
      // not read again.
      fScale = ObjectScale(o);
      gSDK->HighlightObject(o);
    } else if (index != fPicked.back()) {
      fScale = 0;
      gSDK->ClearHighlight();
    }
    fPicked.push_back(index);
  } else {
    fScale = 0;
    gSDK->ClearHighlight();
    // A pick on empty space still adds an entry, 0, so the list stays in step with the points and
    // OnPointRemoved can drop one entry per point.
    fPicked.push_back(0);
  }
  if (gSDK->GetToolPointCount() == 1) LayOutDataBar();
  SetResult(TouchVariable9999());
}

void CMeasuretape_EventSink::OnEvent101() {
  if (gSDK->GetToolPointCount() == 0) {
    gSDK->ClearHighlight();
    if (KDObjectHandle o = gSDK->FindObjectUnderCursor(0)) gSDK->HighlightObject(o);
    return;
  }
  ShowLengths();
}

void CMeasuretape_EventSink::OnPointRemoved(bool) {
  if (!fPicked.empty()) fPicked.pop_back();
  if (fPicked.empty()) {
    gSDK->ClearHighlight();
  } else {
    const int32_t e = fPicked.back();
    KDObjectHandle r = gSDK->GetObjectByIndex(e);
    if (!r) {
      fScale = 0;
    } else {
      fScale = ObjectScale(r);
      // The scale is worked out again from the remaining picks. Going from 7, 8 back to 7 brings
      // back the scale of 7, while going from 7, 8, 8 to 7, 8 leaves it at 0.
      for (int32_t entry : fPicked)
        if (entry != e) fScale = 0;
      if (fScale != 0) gSDK->HighlightObject(r);
    }
  }
  if (gSDK->GetToolPointCount() > 0) {
    // The layout zeroes the length fields, so the lengths have to be written after it.
    LayOutDataBar();
    ShowLengths();
  } else {
    gSDK->ClearDataBar();
    const int16_t one = 1;  // a 16-bit host variable
    gSDK->SetHostVariable(406, &one);
    Reset();
  }
}

void CMeasuretape_EventSink::OnDraw(IToolDrawProvider*) {
  if (gSDK->GetToolPointCount() < 1) return;
  if (gSDK->GetActivePlanarRef() != 0)
    gSDK->DrawDefaultToolFeedback3D();
  else
    gSDK->DrawDefaultToolFeedback();
}

void CMeasuretape_EventSink::OnComplete() {
  // Must come before Reset, which clears the scale and the sheet layer flag that the final figures
  // depend on.
  ShowLengths();
  Reset();
}

int32_t CMeasuretape_EventSink::OnOtherEvent(Yardlow::Extension::ToolMessage* message) {
  int32_t answer = 0;
  // The shared frame answers go first; only messages they do not cover reach the base class.
  if (ToolFrameAnswer(message->fAction, answer)) return answer;
  return YDTool_EventSink::OnOtherEvent(message);
}

}  // namespace TapeMeasureModule
