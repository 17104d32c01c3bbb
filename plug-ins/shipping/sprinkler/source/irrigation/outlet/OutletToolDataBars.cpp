// The outlet tool's three data bars: the arc bar (radius, start, sweep) and
// the strip bar (width, length) while the coverage is being drawn, then the
// array bar (the length of the path's last leg and the array mode's value).
// A value typed into a field wins over the drawn one until the field is
// cleared or the definition starts again.
#include <cmath>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/IrrigationUnits.h"
#include "outlet/OutletArray.h"
#include "poc/ExtPointTools.h"
#include "tools/ToolFeedback.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;

namespace {

TXString Label(const char* key) { return TXString(TXModuleStringResource("ExtOutlet", key, 1)); }

TXString LengthText(double millimetres) {
  TXString text;
  JD_NumberToDimensionText(gHostCallBack, millimetres, text);
  return text;
}

TXString AngleText(double degrees) {
  TXString text;
  JD_NumberToAngleText(gHostCallBack, degrees, text);
  return text;
}

bool ParseLength(const TXString& text, double& out) {
  double v = 0;
  if (text.IsEmpty() || !JD_DimensionTextToNumber(gHostCallBack, text, &v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseAngle(const TXString& text, double& out) {
  double v = 0;
  if (text.IsEmpty() || !JD_AngleTextToNumber(gHostCallBack, text, &v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A percentage or a count, with or without a trailing "%".
bool ParseWholeNumber(const TXString& text, double& out) {
  std::string s = text.GetStdString();
  while (!s.empty() && (s.back() == ' ' || s.back() == '%')) s.pop_back();
  if (!ParseLength(TXString(s.c_str()), out)) return false;
  out = std::round(out);
  return true;
}

bool ModeIsLength(int32_t mode) { return mode == kArrayFixed || mode == kArrayBestFitByDistance; }

const char* ModeLabelKey(int32_t mode) {
  switch (mode) {
    case kArrayFixed: return "ToolCustomBar_DistFixed";
    case kArrayBestFitByDistance: return "ToolCustomBar_DistBestFit";
    case kArrayBestFitByOverlap: return "ToolCustomBar_OverlapBestFit";
    case kArrayByCount: return "ToolCustomBar_By Count";
    default: return "ToolCustomBar_Overlap";
  }
}

int32_t ActiveArrayMode(const Data::CUnitsServiceRef& units) {
  return units ? units->GetArrayMode() : kArrayOverlap;
}

}  // namespace

void CExtPointObjTool_EventSink::CreateDataBars() {
  if (fArcBar.IsCreated()) return;
  for (const char* key : {"ToolCustomBar_Radius", "ToolCustomBar_Start", "ToolCustomBar_Sweep"}) fArcBar.AddItem(Label(key));
  for (const char* key : {"ToolCustomBar_Width", "ToolCustomBar_Height"}) fStripBar.AddItem(Label(key));
  fArrayBar.AddItem(Label("ToolCustomBar_Length"));
  fArrayBar.AddItem(Label(ModeLabelKey(ActiveArrayMode(fUnits))));
  for (CParametricCustomBar* bar : {&fArcBar, &fStripBar, &fArrayBar})
    if (bar->Create()) bar->UpdateItems();
}

void CExtPointObjTool_EventSink::LabelArrayModeField() {
  fArrayBar.ClearItems();
  fArrayBar.AddItem(Label("ToolCustomBar_Length"));
  fArrayBar.AddItem(Label(ModeLabelKey(ActiveArrayMode(fUnits))));
  fArrayBar.UpdateItems();
}

// The bar for what the next click defines: the coverage's own bar until it
// is drawn, then the array bar. Picking up shows none.
void CExtPointObjTool_EventSink::ResetDataBars() {
  if (!IsOutlet() || !fArcBar.IsCreated()) return;
  EDataBar wanted = kArrayBar;
  if (fAction == 1)
    wanted = kNoBar;
  else if (fAction == 0 && !fEmitter && GetToolPointCount() < DefinitionPoints())
    wanted = fCoverage.IsStrip() ? kStripBar : kArcBar;
  fShownBar = wanted;
  switch (wanted) {
    case kArcBar: fArcBar.Show(); break;
    case kStripBar: fStripBar.Show(); break;
    case kArrayBar:
      LabelArrayModeField();
      fArrayBar.Show();
      break;
    default: gSDK->ActivateCustomBar(0); break;
  }
}

void CExtPointObjTool_EventSink::FillDataBar() {
  YDPoint2D cursor;
  const bool haveCursor = GetCurrentToolPoint2D(cursor);
  const int32_t n = GetToolPointCount();
  switch (fShownBar) {
    case kArcBar: {
      const double radius = fCoverage.typedRadius ? *fCoverage.typedRadius
                                                  : (fCoverage.radius > 0 ? fCoverage.radius : fPreviewRadius);
      double start = fCoverage.start;
      if (fCoverage.typedStart) {
        start = *fCoverage.typedStart;
      } else if (n == 1 && haveCursor) {
        const YDPoint2D d = cursor - GetToolPoint2D(0, false);
        if (d.x != 0 || d.y != 0) start = std::atan2(d.y, d.x) * 180 / M_PI;
      }
      fArcBar.SetItemText(0, LengthText(radius));
      fArcBar.SetItemText(1, AngleText(start));
      fArcBar.SetItemText(2, AngleText(fCoverage.typedSweep ? *fCoverage.typedSweep : fCoverage.sweep));
      break;
    }
    case kStripBar:
      fStripBar.SetItemText(0, LengthText(std::fabs(fCoverage.typedWidth ? *fCoverage.typedWidth : fCoverage.width)));
      fStripBar.SetItemText(1, LengthText(std::fabs(fCoverage.typedLength ? *fCoverage.typedLength : fCoverage.length)));
      break;
    case kArrayBar: {
      double leg = 0;
      if (fTypedArrayLength)
        leg = *fTypedArrayLength;
      else if (n > 0 && haveCursor)
        // The leg runs from the path's last point: the first click until a
        // click follows the coverage's.
        leg = cursor.DistanceTo(GetToolPoint2D(n > DefinitionPoints() ? n - 1 : 0, false));
      fArrayBar.SetItemText(0, LengthText(leg));
      TXString mode;
      if (fPlacement >= kPlaceAlongPath && fPlacement <= kPlaceTriangular) {
        const Data::CUnitsServiceRef& units = fUnits;
        if (units) {
          const int32_t m = units->GetArrayMode();
          const double value = units->GetArrayModeValue(m);
          if (ModeIsLength(m))
            mode = LengthText(value);
          else if (m == kArrayByCount)
            mode = TXString(std::to_string(std::lround(value)).c_str());
          else
            mode = TXString((std::to_string(std::lround(value)) + "%").c_str());
        }
      }
      fArrayBar.SetItemText(1, mode);
      break;
    }
    default: break;
  }
}

void CExtPointObjTool_EventSink::OnCustomBarEvent1() {
  if (!IsOutlet()) return;
  for (CParametricCustomBar* bar : {&fArcBar, &fStripBar, &fArrayBar}) bar->UpdateItems();
}

void CExtPointObjTool_EventSink::OnCustomBarEvent3() {
  if (IsOutlet()) FillDataBar();
}

void CExtPointObjTool_EventSink::OnCustomBarEvent4Item(int16_t itemID, const void* itemData) {
  if (!IsOutlet() || !itemData) return;
  const TXString& text = *static_cast<const TXString*>(itemData);
  double v = 0;
  bool taken = false;
  switch (fShownBar) {
    case kArcBar:
      if (itemID == 0 && ParseLength(text, v) && v > 0) {
        fCoverage.typedRadius = v;
        taken = true;
      } else if ((itemID == 1 || itemID == 2) && ParseAngle(text, v)) {
        (itemID == 1 ? fCoverage.typedStart : fCoverage.typedSweep) = v;
        taken = true;
      }
      if (taken) fArcBar.SetItemLocked(uint16_t(itemID), true);
      break;
    case kStripBar:
      // The size only, as typed, 0 too; the drawn strip keeps its side.
      if ((itemID == 0 || itemID == 1) && ParseLength(text, v)) {
        (itemID == 0 ? fCoverage.typedWidth : fCoverage.typedLength) = std::fabs(v);
        fStripBar.SetItemLocked(uint16_t(itemID), true);
        taken = true;
      }
      break;
    case kArrayBar:
      // Any length is taken: the leg to the cursor is scaled to it, and a
      // leg of 0 is its start point alone.
      if (itemID == 0 && ParseLength(text, v)) {
        fTypedArrayLength = v;
        fArrayBar.SetItemLocked(0, true);
        taken = true;
      } else if (itemID == 1) {
        const Data::CUnitsServiceRef& units = fUnits;
        if (!units) break;
        const int32_t mode = units->GetArrayMode();
        if (ModeIsLength(mode) ? ParseLength(text, v) : ParseWholeNumber(text, v)) {
          units->SetArrayModeValue(mode, v);
          units->SaveSettingsToDocument();
          taken = true;
        }
      }
      break;
    default: break;
  }
  if (!taken) return;
  Tools::ClearToolFeedback();
  PreviewOutletTool();
}

void CExtPointObjTool_EventSink::OnCustomBarEvent5Id(int16_t itemID) {
  if (!IsOutlet()) return;
  switch (fShownBar) {
    case kArcBar:
      if (itemID == 0) fCoverage.typedRadius.reset();
      if (itemID == 1) fCoverage.typedStart.reset();
      if (itemID == 2) fCoverage.typedSweep.reset();
      fArcBar.SetItemLocked(uint16_t(itemID), false);
      break;
    case kStripBar:
      if (itemID == 0) fCoverage.typedWidth.reset();
      if (itemID == 1) fCoverage.typedLength.reset();
      fStripBar.SetItemLocked(uint16_t(itemID), false);
      break;
    case kArrayBar:
      if (itemID == 0) fTypedArrayLength.reset();
      fArrayBar.SetItemLocked(uint16_t(itemID), false);
      break;
    default: return;
  }
  Tools::ClearToolFeedback();
  PreviewOutletTool();
}

// A click: the array length typed for the leg before it is used up, the bar
// for the next click shown, the clicks so far shown as one outline until the
// cursor moves on, and the click is the snapping reference.
void CExtPointObjTool_EventSink::OnEvent100() {
  CConnectedPointTool_EventSink::OnEvent100();
  if (!IsOutlet()) return;
  fTypedArrayLength.reset();
  ResetDataBars();
  const int32_t n = GetToolPointCount();
  if (n > 1) {
    YDFC::Math::YDPolygon2D clicks;
    for (const YDPoint2D& p : ClickedPoints()) clicks.AddVertex(p);
    Tools::ClearToolFeedback();
    Tools::AddFeedbackPolygon(clicks);
  }
  if (n > 0) {
    const YDPoint2D last = GetToolPoint2D(n - 1, false);
    WorldPt flat;
    flat.x = last.x;
    flat.y = last.y;
    gSDK->SetHostVariable(400, &flat);
  }
}

// Set down for a while (restore set): the bars stay and come back at the
// next set-up; set down for good: the host's bars are left to the host.
void CExtPointObjTool_EventSink::OnSetDown(bool restore, IToolModeBarInitProvider* provider) {
  CConnectedPointTool_EventSink::OnSetDown(restore, provider);
  if (!IsOutlet()) return;
  // A set-down ends the definition as a full reset does.
  ResetCoverage();
  fMassPath = YDFC::Math::YDPolygon2D();
  fTypedArrayLength.reset();
  fShownBar = kNoBar;
  if (restore) {
    // Set down for a while: the host shows none of the bars; they stay for
    // the next set-up.
    for (CParametricCustomBar* bar : {&fArcBar, &fStripBar, &fArrayBar})
      if (bar->IsCreated()) gSDK->ActivateCustomBar(0);
  }
}

}  // namespace Irrigation::Extensions
