// The geometry library's offset service: objects and point lists offset by
// a signed distance (positive outwards), in one or more levels.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Yardlow::Geomkit {

inline constexpr YDIID kOffsetRoutineIID = YDIID::FromString("{22ABC0F3-CAD7-4A9B-8EC1-67C39514F8D9}");

using OffsetPointList = std::vector<WorldPt>;

// Slot order: destructor, AddRef, Release, OffsetObject, OffsetObjectNoUndo,
// OffsetPoints. Release never deletes the object; the module does when the
// host asks.
class YD_EXPORT_TYPE IOffsetRoutine : public IYDUnknown {
 public:
  // The new object (or null) through result; one undo step. Answers 0.
  virtual int32_t OffsetObject(KDObjectHandle object, double distance, int32_t offsetCount, bool consolidateVertices,
                               bool restoreCorners, int16_t conversionResolution, double tolerance,
                               KDObjectHandle* result) = 0;
  // The same without undo, selection change or copy path. Answers 0.
  virtual int32_t OffsetObjectNoUndo(KDObjectHandle object, double distance, int32_t offsetCount,
                                     bool consolidateVertices, bool restoreCorners, int16_t conversionResolution,
                                     double tolerance, KDObjectHandle* result) = 0;
  // The points offset at +distance into outer and at -distance into inner,
  // arcs written as five points each: 0, or 1 when the computation failed.
  virtual int32_t OffsetPoints(const OffsetPointList& points, bool closed, double distance, int32_t offsetCount,
                               bool consolidateVertices, bool restoreCorners, int16_t conversionResolution,
                               double tolerance, OffsetPointList& outer, OffsetPointList& inner) = 0;
};

}  // namespace Yardlow::Geomkit
