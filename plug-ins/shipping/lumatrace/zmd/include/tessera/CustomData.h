// Small custom value types of the typed value.
#pragma once

#include <cstdint>

#include "tessera/BaseContainer.h"
#include "tessera/GeData.h"
#include "tessera/String.h"

namespace Tessera {

class PointTag;
class TangentTag;
class SegmentTag;

// Type 1009369: two integers and a flag, stored second value first.
struct IntPairFlagData {
  static constexpr int32_t kTypeId = 1009369;
  int32_t value0 = 0;
  int32_t value1 = 0;
  bool flag = false;
  // Part 0 and 1 set the integers, part 2 the flag; only from an integer.
  bool SetPart(int32_t part, const GeData& value);
};

// Type 1009372: one parameter container.
struct ContainerData {
  static constexpr int32_t kTypeId = 1009372;
  BaseContainer container;
};

// Type 200000266: an embedded ICC colour profile.
struct ColorProfileData {
  static constexpr int32_t kTypeId = 200000266;
  uint8_t* data = nullptr;
  int64_t size = 0;
  String name;
  int32_t attribute = 0;

  ~ColorProfileData();
  // 372 "Grey Gamma 2.2", 376 "Linear Color Space (Gray)", 620 "Linear Color
  // Space", any other number "sRGB IEC61966-2.1" (664 bytes).
  void SetPreset(int32_t preset);
  void Release();
};

// Types 100004811 and 1029123: the point and tangent tags of a spline kept
// as a value, the second also with its segment tag. The value owns them.
struct SplineTagsData {
  static constexpr int32_t kTypeId = 100004811;
  static constexpr int32_t kSegmentedTypeId = 1029123;
  PointTag* points = nullptr;
  TangentTag* tangents = nullptr;
  SegmentTag* segments = nullptr;  // the segmented form only
  bool segmented = false;
  void GetTags(PointTag** p, TangentTag** t, SegmentTag** s) const {
    if (p) *p = points;
    if (t) *t = tangents;
    if (s) *s = segments;
  }
};
using SegmentedSplineTagsData = SplineTagsData;

}  // namespace Tessera
