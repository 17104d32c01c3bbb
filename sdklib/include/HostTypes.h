// Value types in the host's layouts that cross the boundary by value or by
// address. Records whose size or field offsets the host fixes are checked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "YDTypes.h"

struct YCOMOpsTable;

// The host's 2D point: stored y first, then x.
struct WorldPt {
  double y = 0;
  double x = 0;
};
static_assert(sizeof(WorldPt) == 16 && offsetof(WorldPt, y) == 0, "WorldPt stores y first");

struct WorldPt3 {
  double x = 0;
  double y = 0;
  double z = 0;
};
static_assert(sizeof(WorldPt3) == 24);

// top is the larger y.
struct WorldRect {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
};
static_assert(sizeof(WorldRect) == 32);

// Largest x, y, z, then smallest x, y, z; empty when a smallest value is above
// its largest.
struct WorldCube {
  double maxX = 0;
  double maxY = 0;
  double maxZ = 0;
  double minX = 0;
  double minY = 0;
  double minZ = 0;
};
static_assert(sizeof(WorldCube) == 48);

// Basis rows U, V, W, then the offset O: p maps to p.x*U + p.y*V + p.z*W + O.
struct TransformMatrix {
  double mat[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
};
static_assert(sizeof(TransformMatrix) == 96);

// Four 16-bit colour indices in one 64-bit value.
struct ColorRecord {
  uint16_t fillFore = 0;
  uint16_t fillBack = 0;
  uint16_t penFore = 0;
  uint16_t penBack = 0;
};
static_assert(sizeof(ColorRecord) == 8);

// A line-end marker record.
struct SMarkerStyle {
  int16_t style = 0;
  uint8_t angle = 0;
  double size = 0;
  double width = 0;
  uint8_t thicknessBasis = 0;
  double thickness = 0;
};
static_assert(sizeof(SMarkerStyle) == 40 && offsetof(SMarkerStyle, angle) == 2 && offsetof(SMarkerStyle, size) == 8 &&
                  offsetof(SMarkerStyle, width) == 16 && offsetof(SMarkerStyle, thicknessBasis) == 24 &&
                  offsetof(SMarkerStyle, thickness) == 32,
              "marker record layout");

// The host's RGB colour: three 16-bit components.
struct RGBColor {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
};
static_assert(sizeof(RGBColor) == 6);

// The address of a worksheet cell, row first; rows and columns count from 1.
struct WorksheetCell {
  int16_t row = 0;
  int16_t column = 0;
};
static_assert(sizeof(WorksheetCell) == 4);

// The host's number of a resource (a fill pattern, a hatch, a symbol); a
// negative fill value of an object is the negated internal index.
using InternalIndex = int32_t;

// Traversal call-backs of the host routines. The object and layer walks call
// fn(item, the block the stub was given, env).
using YDObjectCallback = void (*)(KDObjectHandle item, CallBackBlock* block, void* env);
// The wall-break walk calls fn once per break: the break, its index, its
// offset along the wall, its kind (1 to 4), the kind's data record, the block
// and env; an answer of true stops the walk.
using YDWallBreakCallback = bool (*)(KDObjectHandle brk, int32_t index, double offset, int32_t kind, void* data,
                                     CallBackBlock* block, void* env);
// The tessellation call-back receives events: 0 begins an object, 1 is one
// triangle (the record holds three corners with position and normal), 2 ends.
using YDTessellationCallback = void (*)(int32_t kind, const void* record, void* env);
// A call-back the host keeps with its environment until it is released.
using YDToolCallback = void (*)(void* env);
