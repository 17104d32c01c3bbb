// The pipe: a main line, lateral or run of drip tubing drawn along a path.
// Its regeneration draws the path in the class of its type, writes its 3D
// length, the size and flow labels, its jumps and sleeves and its network control
// points, and stores its connections.
#pragma once

#include <vector>

#include "data/ObjConnected.h"
#include "network/Crossings.h"
#include "network/ObjectKinds.h"
#include "network/ObjectSinks.h"
#include "network/ExtConnectedObj.h"

namespace Irrigation::Extensions {

class CExtPipeObj_EventSink : public CConnectedPolygonObjectParametric_EventSink {
 public:
  explicit CExtPipeObj_EventSink(IYDUnknown* owner);
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t codeRef) override;

  // The automatic class of the pipe's "Type".
  static void ApplyPipeClass(KDObjectHandle drawn, KDObjectHandle pipe);
  // The path as an open polygon in the pipe's frame (a closed path is opened
  // and written back).
  static YDFC::Math::YDPolygon2D BuildPathPolygon(KDObjectHandle pipe);
  // The length of the path between the two end elevations.
  static double ComputePathLength3D(const Data::CObjConnected& pipe);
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
  // Which offset side carries a sleeve's end points: false when both sides
  // are empty.
  static bool ChooseSleeveSide(const YDFC::Math::YDPolygon2D& positive, const YDFC::Math::YDPolygon2D& negative,
                               const std::vector<YDFC::Math::YDPoint2D>& placed, bool& usePositive);
};

class CExtPipeObj : public CExtConnectedObj<CExtPipeObj_EventSink> {
 public:
  explicit CExtPipeObj(CallBackBlock* block);
};

}  // namespace Irrigation::Extensions
