// Records of the host's curve requests: 3469 (is a curve planar within a
// tolerance: the request's answer), 3470 (the curve of a drawn shape, kept by
// the host out of the drawing: the caller works on a duplicate) and 3463 (a
// feedback line drawn while a handle is dragged).
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"

inline constexpr int16_t kRequestCurveIsPlanar = 3469;
inline constexpr int16_t kRequestPathCurve = 3470;
inline constexpr int16_t kRequestFeedbackLine = 3463;

struct CurvePlanarityRecord {
  KDObjectHandle curve = nullptr;
  double tolerance = 0;
};
static_assert(sizeof(CurvePlanarityRecord) == 16 && offsetof(CurvePlanarityRecord, tolerance) == 8);

struct PathCurveRequest {
  KDObjectHandle object = nullptr;
  KDObjectHandle result = nullptr;
};
static_assert(sizeof(PathCurveRequest) == 16 && offsetof(PathCurveRequest, result) == 8);

// kind 18: a line between the two points; style: the host's line style word.
struct FeedbackLineRecord {
  int16_t kind = 18;
  const WorldPt3* ends = nullptr;  // two points
  int32_t style = 0x50005;
};
static_assert(sizeof(FeedbackLineRecord) == 24 && offsetof(FeedbackLineRecord, ends) == 8 &&
              offsetof(FeedbackLineRecord, style) == 16);
