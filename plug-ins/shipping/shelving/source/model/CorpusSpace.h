// The corpus as the sections, the back and the fronts see it from the front,
// and one door or drawer front as the section lays it out.
#pragma once

#include <utility>

#include "BoxAddress.h"
#include "FrontGap.h"
#include "HandleSettings.h"
#include "Material.h"
#include "PartShape.h"

namespace Shelving {

// Sides: 0 left, 1 right, 2 top, 3 bottom.
struct CorpusSpace {
  // (0, 0)..(width, corpus height) in the front view (x, z).
  YDPolygon2D outer;
  // The opening between the sides and between top and bottom.
  YDPolygon2D inner;
  double depth = 0;
  // The depth the back takes; the back model sets it.
  double backAllowance = 0;
  double thickness[4] = {0, 0, 0, 0};
  int32_t kind[4] = {0, 0, 0, 0};
  // Added around the fronts at the corpus edges (left, right, top, bottom).
  double allowance[4] = {0, 0, 0, 0};

  const YDPolygon2D& GetOuterPolygon() const { return outer; }
  void SetOuterPolygon(const YDPolygon2D& p) { outer = p; }
  const YDPolygon2D& GetInnerPolygon() const { return inner; }
  void SetInnerPolygon(const YDPolygon2D& p) { inner = p; }
  double GetDepth() const { return depth; }
  void SetDepth(double d) { depth = d; }
  double GetBackAllowance() const { return backAllowance; }
  void SetBackAllowance(double a) { backAllowance = a; }
  // side: 0 left, 1 right, 2 top, 3 bottom.
  double GetThickness(int32_t side) const { return thickness[side]; }
  void SetThickness(int32_t side, double t) { thickness[side] = t; }
  int32_t GetKind(int32_t side) const { return kind[side]; }
  void SetKind(int32_t side, int32_t k) { kind[side] = k; }

  double UsableDepth() const { return depth - backAllowance; }
  double InnerLeft() const { return Bounds(inner).GetLeft(); }
  double InnerRight() const { return Bounds(inner).GetRight(); }
  double InnerBottom() const { return Bounds(inner).GetBottom(); }
  double InnerTop() const { return Bounds(inner).GetTop(); }
  // The opening's (left, right) and (bottom, top).
  std::pair<double, double> InnerLeftRight() const { return {InnerLeft(), InnerRight()}; }
  std::pair<double, double> InnerBottomTop() const { return {InnerBottom(), InnerTop()}; }
  // Raises both outlines (by the plinth height).
  void MoveOutlinesBy(double dy);
  static YDRectangle2D Bounds(const YDPolygon2D& p);
};
using CorpusGeometry = CorpusSpace;
using CorpusFrame = CorpusSpace;

// Doors: kinds 1 to 3; drawers: 4 to 8; 0 no front.
class FrontDescription {
 public:
  FrontDescription() : fMaterial(20.0) {}
  const BoxAddress& GetCell() const { return fCell; }
  void SetCell(const BoxAddress& cell) { fCell = cell; }
  bool HasHandle() const { return kind != 0; }
  bool HasHandleName() const { return fHandle.HasHandle(); }
  // The handle on this front's board: whether a symbol of the footprint
  // (x, y) fits on it, its placement on the leaf of the variant, and the
  // fitting's value (the handle's turn on that leaf). The fit is that of the
  // first leaf.
  bool HandleFits(double x, double y) const;
  YDTransformMatrix GetHandleMatrix(double x, double y, int16_t variant) const;
  double GetHandleValue(int16_t variant) const;
  // Inset fronts (mounting 1) sit at their inset depth less the depth gap;
  // the others stand the depth gap and their board's thickness in front of
  // the corpus.
  double GetFrontPosition() const;
  // For an inset front the allowances widen the first four gaps.
  FrontGap GetEffectiveGaps() const;

  YDPolygon2D outline;
  int32_t kind = 0;
  PartShape shape;
  Material& GetMaterial() { return fMaterial; }
  const Material& GetMaterial() const { return fMaterial; }
  HandleSettings& Handle() { return fHandle; }
  const HandleSettings& Handle() const { return fHandle; }
  FrontGap gaps;
  int32_t mounting = 2;
  double insetDepth = 0;
  double setback = 0;
  double projection = 0;
  double allowance[4] = {0, 0, 0, 0};  // left, right, top, bottom

 private:
  Material fMaterial;
  HandleSettings fHandle;
  BoxAddress fCell{-1, -1};
};

// Which board a point of the front view hits: -1 nothing, 0 the corpus top,
// 1 the corpus bottom, 2 a shelf (column, shelf index).
class TopBottomShelfSelection {
 public:
  bool IsValid() const { return fKind != -1; }
  bool IsTop() const { return fKind == 0; }
  bool IsBottom() const { return fKind == 1; }
  bool IsShelf() const { return fKind == 2; }
  void SetTop() { fKind = 0; }
  void SetBottom() { fKind = 1; }
  void SetShelf(const BoxAddress& cell) { fKind = 2, fCell = cell; }
  const BoxAddress& GetCell() const { return fCell; }

 private:
  int32_t fKind = -1;
  BoxAddress fCell{0, 0};
};

}  // namespace Shelving
