// Records of walls and roofs that cross the host boundary: a wall's top or
// bottom bound, the data of a peak break, and the edge record a roof takes
// for each vertex of its outline.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"

// A wall's top or bottom bound. Kind 2 binds the wall to a level whose
// offsets stay as they are when the wall's heights change; the level name is
// empty for the other kinds.
struct WallBoundRecord {
  int32_t kind = 0;
  int32_t value = 0;
  TXString levelName;
  double offset = 0;
  uint8_t reserved[8] = {};
};

// A height bound to a layer or a story level (ISDK::GetBoundHeight): kind
// 0 the layer's elevation, 1 the layer's top, 2 a level of a story; the
// story (0 the layer's own, 1 the one above, 255 the one below), the
// level's name, and the offset added to the height.
struct BoundHeightRecord {
  int32_t kind = 0;
  uint8_t storyOffset = 0;
  TXString levelName;
  double offset = 0;
};

// The data of a peak break (break kind 3): the wall's top or bottom passes
// through this height at the break's offset.
struct PeakBreakData {
  double height = 0;
  bool top = false;
};
static_assert(sizeof(PeakBreakData) == 16, "the 16-byte data record of a peak break");

// The data of a symbol break (break kind 1): the object inserted (a symbol
// or a plug-in object), its flips, the height of its base above the wall's
// bottom, and three codes of the host.
struct WallSymbolBreakData {
  KDObjectHandle object = nullptr;
  uint8_t flippedY = 0, flippedX = 0;
  double height = 0;
  int16_t codeA = 0, codeB = 0, codeC = 0;
};
static_assert(sizeof(WallSymbolBreakData) == 32 && offsetof(WallSymbolBreakData, height) == 16 &&
                  offsetof(WallSymbolBreakData, codeB) == 26,
              "the 32-byte data record of a symbol break");

// One vertex of a roof's outline with the slope of the edge that starts
// there (host request 2015): the point y first, the slope angle in degrees,
// the run and the height at its foot, two 16-bit values (the second the
// hole-cut style) and two values the host keeps.
struct RoofEdgeRecord {
  double y = 1e100, x = 1e100;
  double slopeAngle = 30;
  double run = 300;
  double lowerHeight = -1;
  int16_t reserved = 0;
  int16_t holeCut = 0;
  double spare[2] = {0, 0};
};
static_assert(offsetof(RoofEdgeRecord, reserved) == 40 && offsetof(RoofEdgeRecord, spare) == 48,
              "two doubles, three doubles, two 16-bit values, two doubles");

// The roof request of one edge: the roof and its edge record.
struct RoofEdgeRequest {
  KDObjectHandle roof = nullptr;
  RoofEdgeRecord edge;
};
