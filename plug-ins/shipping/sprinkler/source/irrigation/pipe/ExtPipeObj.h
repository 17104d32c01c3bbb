// The pipe: a main line, lateral or run of drip tubing drawn along a path.
// Its regeneration draws the path in the class of its type, writes its 3D
// length, the size and flow labels, its jumps and sleeves and its network control
// points, and stores its connections.
#pragma once

#include <vector>

#include "data/IrrigationUnits.h"
#include "data/ObjConnected.h"
#include "ydfc/math/YDPoint3D.h"
#include "network/Crossings.h"
#include "network/ObjectKinds.h"
#include "network/ObjectSinks.h"
#include "network/ExtConnectedObj.h"
#include "tools/PathGeometry.h"

namespace Irrigation::Extensions {

class CExtPipeObj_EventSink : public CConnectedPolygonObjectParametric_EventSink {
 public:
  explicit CExtPipeObj_EventSink(IYDUnknown* owner);
  ~CExtPipeObj_EventSink() override;
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t codeRef) override;

  // The pipe's own control points (sleeve ends, jumps, hidden crossings,
  // label points) from index 0, then the path's start, end and warnings.
  static void PlaceControlPoints(KDObjectHandle h, const Data::CObjPipe& pipe,
                                 const std::vector<YDFC::Math::YDPoint2D>& sleeveEnds, double scale);
  // Copies the 2D lines of the pipe's profile group into the pipe.
  static void CopyProfileLines(KDObjectHandle h);
  // The drawing scale of the pipe: the scale of its layer (the active layer
  // when it has none), 1 when the host answers none. Shared with the other
  // network code, which asks the same of any object.
  static double GetDrawingScale(KDObjectHandle pipe) { return Tools::GetDrawingScale(pipe); }
  // The automatic class of the pipe's "Type".
  static void ApplyPipeClass(KDObjectHandle drawn, KDObjectHandle pipe);
  // The path as an open polygon in the pipe's frame (a closed path is opened
  // and written back).
  static YDFC::Math::YDPolygon2D BuildPathPolygon(KDObjectHandle pipe);
  // The path in 3D, in path order: its ends at their elevations, the inner
  // vertices on the sloped plane through both ends.
  static std::vector<YDFC::Math::YDPoint3D> BuildPath3D(const Data::CObjConnected& pipe);
  // The length of the path between the two end elevations.
  static double ComputePathLength3D(const Data::CObjConnected& pipe);
  // Draws that 3D path into the pipe, in its class.
  static void DrawPath3D(KDObjectHandle h, const Data::CObjConnected& pipe);
  // With "Show Flow Direction": an arrow (a line of one unit with the pipe's
  // marker at its head) at the middle of each segment, moved out of jump
  // gaps onto the drawn pieces.
  static void DrawFlowArrows(KDObjectHandle h, const std::vector<KDObjectHandle>& pieces,
                             const Data::CObjConnected& pipe);
  // The document's fitting record format, made when it is missing.
  static void EnsureFittingFormat();
  // Draws the jumps over the crossings shown in this pipe: pieces holds the
  // drawn path on entry and the pieces it was cut into on return (the arcs
  // are not in it). Answers the jumps now stored with the pipe.
  static std::vector<SStoredJump> DrawJumps(KDObjectHandle h, std::vector<KDObjectHandle>& pieces, double scale,
                                            Data::CObjPipe& pipe);
  // Draws the sleeves of the pipe along its path (object frame, s the
  // drawing scale); answers the sleeve end points, two for each sleeve
  // drawn, on the side chosen for it.
  static std::vector<YDFC::Math::YDPoint2D> DrawSleeves(KDObjectHandle h, const YDFC::Math::YDPolygon2D& path,
                                                         double scale, const Data::CObjPipe& pipe);
  // A piece of the path offset to both sides (positive first); around its
  // own crossings when the plain offset does not come out 2 x offset apart.
  static bool OffsetSleevePiece(KDObjectHandle piece, double offset, double tolerance,
                                YDFC::Math::YDPolygon2D& positive, YDFC::Math::YDPolygon2D& negative);
  // Both offset sides of a sleeve drawn in the sleeve class, and the sleeve's
  // two end points (the ends of the side chosen) appended; false, with
  // nothing drawn, when no side can be chosen.
  static bool AddSleeveSides(const YDFC::Math::YDPolygon2D& positive, const YDFC::Math::YDPolygon2D& negative,
                             std::vector<YDFC::Math::YDPoint2D>& points);
  // A crossing shown in this pipe, waiting for its jump: its global crossing
  // index, its point (pipe frame), whether it is the second passage of the
  // path through a point where the path crosses itself, whether the other
  // pipe is this one, its station along the path and the jump radius and
  // direction it keeps from an earlier drawing.
  struct SOpenCrossing {
    size_t number = 0;
    YDFC::Math::YDPoint2D at;
    bool secondPass = false;
    bool own = false;
    double distance = 0;
    double jumpRadius = 0;
    YDFC::Math::YDPoint2D jumpDirection;
  };
  // Pairs the stored jumps, in order, with the open crossings within
  // 0.01 x s of their crossing point (at a crossing of the path with itself
  // the stations must agree too): each pair keeps the stored handle point,
  // and its crossing leaves the open list.
  static std::vector<std::pair<SOpenCrossing, YDFC::Math::YDPoint2D>> MatchStoredJumps(
      const std::vector<SStoredJump>& stored, std::vector<SOpenCrossing>& open, double scale);
  // Draws one jump: the first piece the circle about the crossing through
  // the apex cuts is replaced by its outer parts, the arc drawn over the
  // gap, the jump appended to jumps and its radius and direction written to
  // the crossing. False when the crossing is not found or no piece is cut.
  static bool ApplyJump(const SOpenCrossing& crossing, const YDFC::Math::YDPoint2D& apex, bool old, double scale,
                        KDObjectHandle h, Data::CObjPipe& pipe, std::vector<KDObjectHandle>& pieces,
                        std::vector<SStoredJump>& jumps);
  // Which offset side carries a sleeve's end points: false when both sides
  // are empty.
  static bool ChooseSleeveSide(const YDFC::Math::YDPolygon2D& positive, const YDFC::Math::YDPolygon2D& negative,
                               const std::vector<YDFC::Math::YDPoint2D>& placed, bool& usePositive);

 private:
  // Held from the sink's making to its end; null when the query failed.
  Data::CIrrigationUnitsImpl* fUnits = nullptr;
};

class CExtPipeObj : public CExtConnectedObj<CExtPipeObj_EventSink> {
 public:
  explicit CExtPipeObj(CallBackBlock* block);
  void CreateProvider() override;
};

// The pipe's object-info pane.
Yardlow::Extension::IEventSink* CreatePipeShapePane(IYDUnknown* extension);

}  // namespace Irrigation::Extensions
