// Geometry both writers share: whether a shape must become a polygon, the
// transforms through a symbol's own angle and scale and through every open
// group, the orientation mirror, and the flattening of arcs, ovals, Bézier
// curves and parabolas into point lists.
#pragma once

#include <cstdint>
#include <vector>

#include "ConvTypes.h"

namespace wmfconv {

// A floating-point coordinate as a whole number toward zero, held to the
// range of its target (NaN gives 0).
int32_t TruncTo32(double v);
int16_t TruncTo16(double v);

struct GroupEntry {
  ConvSymbol* symbol;
  float sx, sy;
};

struct GeometryState {
  std::vector<GroupEntry> paths;
  std::vector<GroupEntry> composites;
  bool groupScaling = false;
  int sourceOrientation = 0;
  int targetOrientation = -1;  // -1: mirror off
  int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
};
extern GeometryState gGeo;

void ResetGeometry();
// The scale w / (w + e) of a group's box, 1 when e is 0 or the sum is 0.
float GroupScale(int32_t w, int32_t e);
void PushGroup(std::vector<GroupEntry>& stack, ConvSymbol* group);

bool NeedsPolygon(const ConvSymbol* s);
void TransformPoint(int32_t* x, int32_t* y, const ConvSymbol* s);
void TransformPoints(Point16* points, int count, const ConvSymbol* s);
void TransformLine(ConvSymbol* s);
void TransformArc(ConvSymbol* s);
// rect: left, top, right, bottom; the symbol's box becomes the result.
void TransformRect(int32_t rect[4], ConvSymbol* s);
void MapTextFrame(int32_t box[4]);
void MapTextPoint(int32_t* x, int32_t* y);

int32_t EllipseHalfWidth(int32_t y, int32_t rx, int32_t ry, int32_t cy);
// Each makes the symbol a polygon: 0, 64, 350 or 850.
int16_t ArcToPoints(ConvSymbol* s);
int16_t ClockwiseArcToPoints(ConvSymbol* s);
int16_t OvalToPolygon(ConvSymbol* s);
int16_t FlattenBezier(ConvSymbol* s);
int16_t FlattenParabola(ConvSymbol* s);

// Point block helpers: a new block of n points, and the points of a symbol.
HGLOBAL NewPointBlock(const std::vector<Point16>& points);
std::vector<Point16> SymbolPoints(const ConvSymbol* s);
void SetSymbolPoints(ConvSymbol* s, HGLOBAL block, int count);

}  // namespace wmfconv
