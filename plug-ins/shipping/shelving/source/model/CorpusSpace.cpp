/*
 * Measures and shifts the front-view outlines, and works out a front's depth position, gaps and
 * handle placement from its own settings.
 */
#include "CorpusSpace.h"

#include "HandleSettings.h"

namespace Shelving {

// The first vertex seeds all four limits, so the initial zeros survive only for an empty polygon.
YDRectangle2D CorpusSpace::Bounds(const YDPolygon2D& p) {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) {
    const YDPoint2D& v = p.GetVertexAt(i);
    if (i == 0 || v.x < minX) minX = v.x;
    if (i == 0 || v.x > maxX) maxX = v.x;
    if (i == 0 || v.y < minY) minY = v.y;
    if (i == 0 || v.y > maxY) maxY = v.y;
  }
  return YDRectangle2D(minX, maxX, minY, maxY);
}

void CorpusSpace::MoveOutlinesBy(double dy) {
  for (YDPolygon2D* p : {&outer, &inner}) {
    YDPolygon2D moved;
    for (size_t i = 0; i < p->GetVertexCount(); ++i) moved.AddVertex(p->GetVertexAt(i).x, p->GetVertexAt(i).y + dy);
    // The rebuilt polygon must take over the closed state, since only vertices were copied.
    moved.SetClosed(p->IsClosed());
    *p = moved;
  }
}

double FrontDescription::GetFrontPosition() const {
  // Inset depth 5 with gap 2 gives 3; otherwise gap 2 and thickness 19 give -21, in front of the
  // corpus.
  if (mounting == 1) return insetDepth - gaps.FrontDistance();
  return -(gaps.FrontDistance() + shape.GetThickness());
}

bool FrontDescription::HandleFits(double x, double y) const {
  return HandlePlacement(fHandle, shape, kind, 0).HandleFits(x, y);
}

YDTransformMatrix FrontDescription::GetHandleMatrix(double x, double y, int16_t variant) const {
  return HandlePlacement(fHandle, shape, kind, variant).HandleTransform(x, y);
}

double FrontDescription::GetHandleValue(int16_t variant) const {
  return HandlePlacement(fHandle, shape, kind, variant).SignedRotation();
}

FrontGap FrontDescription::GetEffectiveGaps() const {
  // Widening a copy keeps the stored gaps unchanged, so repeated calls do not accumulate
  // allowances.
  FrontGap g = gaps;
  if (mounting != 1) return g;
  g.SetLeft(g.Left() + allowance[0]);
  g.SetRight(g.Right() + allowance[1]);
  g.SetTop(g.Top() + allowance[2]);
  g.SetBottom(g.Bottom() + allowance[3]);
  return g;
}

}  // namespace Shelving
