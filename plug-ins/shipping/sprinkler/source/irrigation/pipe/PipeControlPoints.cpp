// The pipe's own control points: the sleeve ends, the jumps, the hidden
// crossings and the two label points, numbered from 0, then the network
// points of the path (start, end, warnings) after them.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "network/Crossings.h"
#include "network/ObjectSinks.h"
#include "pipe/ExtPipeObj.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::YDObjects::YDParametricObj;

namespace {
// Handle identifiers give each jump and hidden crossing its own range.
constexpr size_t kMostJumpHandles = 100;
constexpr int32_t kMostHiddenHandles = 200;

WorldPt3 Flat(const YDPoint2D& p) { return ControlPointAt(p.x, p.y); }
}  // namespace

void CExtPipeObj_EventSink::PlaceControlPoints(KDObjectHandle h, const Data::CObjPipe& pipe,
                                               const std::vector<YDPoint2D>& sleeveEnds, double scale) {
  // The record's stored jumps, as the jump drawing just left them.
  const std::vector<SStoredJump> jumps = ReadStoredJumps(pipe);
  std::vector<Data::SJumpCandidate> hidden;
  // GetHiddenCrossings is what the module's account of its services calls this; the pipe record's own account
  // names it GetHiddenJumpCandidates, and that name holds.
  pipe.GetHiddenJumpCandidates(4 * scale, hidden);
  YDParametricObj params(h);
  const bool labels = pipe.GetPath().GetVertexCount() >= 2;
  const bool size = labels && params.GetParamBool("Show Nominal Diameter");
  const bool flow = labels && params.GetParamBool("Show Flow");
  const size_t own = sleeveEnds.size() + pipe.GetJumpCount() + hidden.size() + (size ? 1 : 0) + (flow ? 1 : 0);
  AddPathControlPoints(pipe, int16_t(own));
  int32_t next = 0;
  for (size_t i = 0; i < sleeveEnds.size(); ++i)
    gSDK->SetControlPoint(h, next++, Flat(sleeveEnds[i]), true, false, EControlPoint::PipeSleeve + int32_t(i));
  for (size_t j = 0; j < jumps.size() && j < kMostJumpHandles; ++j)
    gSDK->SetControlPoint(h, next++, Flat(jumps[j].handle), true, false, EControlPoint::PipeJump + int32_t(j));
  for (const Data::SJumpCandidate& c : hidden) {
    if (c.crossingIndex >= kMostHiddenHandles) continue;
    gSDK->SetControlPoint(h, next++, Flat(c.point), true, false,
                          EControlPoint::PipeHiddenJump + int32_t(c.crossingIndex));
  }
  if (size)
    gSDK->SetControlPoint(h, next++,
                          Flat(YDPoint2D(params.GetParamReal("__ControlPtDiameterX"),
                                         params.GetParamReal("__ControlPtDiameterY"))),
                          true, false, EControlPoint::DiameterPt);
  if (flow)
    gSDK->SetControlPoint(
        h, next++, Flat(YDPoint2D(params.GetParamReal("__ControlPtFlowX"), params.GetParamReal("__ControlPtFlowY"))),
        true, false, EControlPoint::FlowPt);
}

}  // namespace Irrigation::Extensions
