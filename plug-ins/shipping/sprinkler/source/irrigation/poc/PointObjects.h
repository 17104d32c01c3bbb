// What the point of connection and the system component share: the symbol
// geometry copied from the profile group, the footprint, and the flow and
// pressure info labels with their movable control points.
#pragma once

#include "data/ObjConnected.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Irrigation::Extensions {

// The parameters of one object kind's two info labels.
struct SInfoLabels {
  const char* showFlow;        // "Show Flow"
  const char* showPressure;    // "Show Pressure" or "Show Input Pressure"
  const char* designFlow;      // "Flow"
  const char* calcFlow;        // "Calc Flow"
  const char* designPressure;  // "Required Pressure" or "Input Pressure"
  const char* calcPressure;    // "Output Pressure" or "Calc Input Pressure"
};

// Copies the members of the profile group into the object, scaled by
// "Symbol Scale"; answers the symbol definition's name ("" for none). An
// object without a symbol draws a plain circle, so that it can be seen and
// picked.
TXString RebuildSymbolGeometry(KDObjectHandle object, double fallbackRadius);
// The footprint of the drawn members in the object frame: the four corners
// (left, top), (right, top), (right, bottom), (left, bottom); the single
// vertex (0, 0) when nothing counts.
YDFC::Math::YDPolygon2D GetBoundsPolygon(KDObjectHandle object);
// Draws the shown labels and answers how many were drawn (0, 1 or 2).
int16_t DrawInfoLabels(KDObjectHandle object, const YDFC::Math::YDPolygon2D& footprint, const SInfoLabels& labels);
void AddInfoLabelControlPoints(KDObjectHandle object, const SInfoLabels& labels);

}  // namespace Irrigation::Extensions
