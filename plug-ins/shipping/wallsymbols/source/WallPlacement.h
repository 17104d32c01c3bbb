// Symbols in a wall: the placement record of one action, the limits the
// wall's end breaks set, the first position, the fit test, the preview walk
// drawn while the user drags and the insertion of the symbols as breaks.
#pragma once

#include <cstdint>

#include "HostTypes.h"

namespace DupSymInWall {

struct PlacementRecord {
  KDObjectHandle wall = nullptr;
  double offset = 0;  // world units, from the wall's start point
  bool offsetByClick = false;
  double spacing = 0;  // signed, world units
  bool spacingByDrag = false;
  KDObjectHandle symbol = nullptr;  // the temporary instance at (0, 0)
  double start[2] = {0, 0};         // s1, s2
  double end[2] = {0, 0};           // e1, e2
  bool cursorSide = false;
  bool clickSide = false;
  bool mode1 = false;
  int32_t count = 0;
  bool limitCount = false;
};

// The data of a symbol break (kind 1), as the wall keeps it.
struct SymbolBreakRecord {
  KDObjectHandle symbol;
  uint8_t firstFlag;
  uint8_t secondFlag;
  double value;
  int16_t firstKind;
  int16_t secondKind;
  int16_t last;
};
static_assert(sizeof(SymbolBreakRecord) == 32, "the wall's symbol break data");

// The wall's geometry as the placement sees it: S, E, L, u and n.
struct WallFrame {
  WorldPt s{}, e{};
  double length = 0;
  WorldPt u{}, n{};
  // The dot product of v with the unit vector of S -> E; 0 for a wall of no
  // length.
  double Along(const WorldPt& v) const;
};
WallFrame FrameOf(KDObjectHandle wall);

// R(x): rounded half away from zero to a 32-bit integer, held to its range.
int32_t RoundToLong(double x);
// The side test of a point against the wall: set when the unit vector from S
// to p (left as it is when nearly zero) points to the right of S -> E or
// along the line.
bool OnRightSide(const WallFrame& f, const WorldPt& p);

void ReadWallEndValues(PlacementRecord& r);
// lo and hi of the along values a symbol may span.
void Limits(const PlacementRecord& r, const WallFrame& f, double& lo, double& hi);
// The first symbol's position p0 (a vector from S) and its along value.
WorldPt FirstPosition(const PlacementRecord& r, const WallFrame& f, double& l0);
bool Fits(const PlacementRecord& r, const WallFrame& f, double l);
// The preview from click point k and cursor c (the record takes the spacing,
// the offset and the cursor side); returns the number of boxes drawn.
int32_t UpdateFromCursor(const WorldPt& k, const WorldPt& c, PlacementRecord& r);
// The symbols added as breaks; returns how many.
int32_t InsertSymbols(PlacementRecord& r);

// The bound of the preview walk and of the insertion: a spacing so small that
// a wall would take more symbols than this stops there (break indices are 16-bit).
inline constexpr int32_t kMaxSteps = 10000;

}  // namespace DupSymInWall
