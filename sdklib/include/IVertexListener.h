// The listener through which the host reports an object's outline segment by
// segment (ISDK::ForEachPolySegment): for each segment OnSegmentBegin, OnMoveTo
// with its start, OnLineTo for each further point (curves come as several
// straight steps) and OnSegmentEnd with the index of the vertex the segment
// belongs to. The caller owns the listener.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "IYDUnknown.h"

namespace Yardlow {

class YD_EXPORT_TYPE IVertexListener {
 public:
  virtual ~IVertexListener() = default;
  virtual void OnSegmentBegin() = 0;
  virtual void OnSegmentEnd(int16_t segmentIndex) = 0;
  virtual void OnMoveTo(const WorldPt& pt) = 0;
  virtual void OnLineTo(const WorldPt& pt) = 0;
};

}  // namespace Yardlow
