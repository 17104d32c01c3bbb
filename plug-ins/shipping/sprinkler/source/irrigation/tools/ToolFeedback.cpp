/*
 * Draws the temporary shapes that tools show while they work, by two separate routes. The feedback
 * functions each borrow the host's feedback set through WithFeedback for one call and number their
 * shapes from module-wide counters. CDragPreview instead holds the interactive-draw interface for
 * its whole life and numbers its shapes from its own counter. Both routes draw nothing when the
 * host does not supply the object they need.
 */
#include "tools/ToolFeedback.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "IInteractiveDraw.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Irrigation::Tools {

using Yardlow::Extension::IToolFeedbackObjects;

namespace {

int32_t gArcCounter = 0;
int32_t gLineCounter = 100;
int32_t gPolygonCounter = 200;

constexpr int16_t kArcType = 6, kLineType = 2, kPolylineType = 21;

// Saves the host state flag, clears it for the drawing and restores it; the
// work runs only when the host hands out a feedback set.
template <class F>
void WithFeedback(F work) {
  // The saved value is put back, not simply true, so a caller that had already cleared the flag
  // finds it still cleared.
  const bool saved = gSDK->GetHostStateFlag();
  gSDK->SetHostStateFlag(false);
  IToolFeedbackObjects* set = nullptr;
  // Success alone is not enough: the set must also be non-null, because the work gets it as a
  // reference.
  const bool got = gSDK->GetToolFeedbackObjects(&set) && set;
  if (got) work(*set);
  // The flag goes back before the set is handed back to the host.
  gSDK->SetHostStateFlag(saved);
  if (got) set->Release();
}

bool NearlyZero(double v) { return std::fabs(v) <= 1e-13; }

}  // namespace

void ClearToolFeedback() {
  WithFeedback([](IToolFeedbackObjects& set) { set.ClearAll(); });
}

void ResetAndClearPreview() {
  Yardlow::Extension::IInteractiveDraw* draw = nullptr;
  gSDK->GetInteractiveDraw(draw);
  if (!draw) return;
  draw->ResetPreview();
  draw->ClearPreview();
  draw->Release();
}

void AddFeedbackArc(const YDFC::Math::YDArc2D& arc) {
  WithFeedback([&](IToolFeedbackObjects& set) {
    const double r = arc.GetRadius(), sweep = arc.GetSweepAngle();
    // The sweep is tested by size only, so a sweep of -30 is drawn while one of 0 is not. This
    // return leaves just the lambda: WithFeedback still restores the flag and releases the set,
    // and no index is used up.
    if (r <= 0 || NearlyZero(r) || NearlyZero(sweep)) return;
    KDObjectHandle h = set.GetObject(kArcType, ++gArcCounter);
    if (!h) return;
    gSDK->SetPlanarRef(h, 0);
    YDFC::YDObjects::YDArcObj(h).SetArc(arc);
    gSDK->SetPlanarToLayerPlane(h);
  });
}

void AddFeedbackLine(const YDFC::Math::YDLine2D& line) {
  WithFeedback([&](IToolFeedbackObjects& set) {
    if (!(line.GetStart() != line.GetEnd())) return;
    KDObjectHandle h = set.GetObject(kLineType, ++gLineCounter);
    if (!h) return;
    gSDK->SetPlanarRef(h, 0);
    YDFC::YDObjects::YDLine2DObj(h).SetLine(line);
    gSDK->SetPlanarToLayerPlane(h);
  });
}

void AddFeedbackPolygon(const YDFC::Math::YDPolygon2D& polygon) {
  WithFeedback([&](IToolFeedbackObjects& set) {
    // Tested before the counter moves, so an empty polygon takes no index; a null handle from
    // GetObject does use one up.
    if (polygon.GetVertexCount() == 0) return;
    KDObjectHandle h = set.GetObject(kPolylineType, ++gPolygonCounter);
    if (!h) return;
    gSDK->SetPlanarRef(h, 0);
    YDFC::YDObjects::YDPolygon2DObj(h).SetPolygon(polygon);
    gSDK->SetPlanarToLayerPlane(h);
  });
}

constexpr int16_t kPreviewLineKind = 103;

CDragPreview::CDragPreview(KDObjectHandle dragged) {
  gSDK->GetInteractiveDraw(fDraw);
  if (!fDraw) return;
  // With no dragged object the shapes go on plane reference 0.
  fPlane = dragged ? gSDK->GetPlanarRef(dragged) : 0;
  fDraw->ResetPreview();
  fDraw->ClearPreview();
}

CDragPreview::~CDragPreview() {
  // Only the reference is given back; the preview is neither reset nor cleared here.
  if (fDraw) fDraw->Release();
}

void CDragPreview::AddPolygon(const YDFC::Math::YDPolygon2D& world) {
  if (!fDraw) return;
  // Polygons and lines share fNext, so a polygon, a line and a polygon get 1, 2 and 3. The number
  // is used up even when the host returns no object.
  KDObjectHandle h = fDraw->GetPreviewPolygon(kPolylineType, fNext++);
  if (!h) return;
  gSDK->SetPlanarRef(h, fPlane);
  YDFC::YDObjects::YDPolygon2DObj(h).SetPolygon(world);
}

void CDragPreview::AddLine(const YDFC::Math::YDLine2D& world) {
  if (!fDraw) return;
  KDObjectHandle h = fDraw->GetPreviewLine(kPreviewLineKind, fNext++);
  if (!h) return;
  gSDK->SetPlanarRef(h, fPlane);
  gSDK->SetLineEndpoints(h, *world.GetStart().AsHostPoint(), *world.GetEnd().AsHostPoint());
}

}  // namespace Irrigation::Tools
