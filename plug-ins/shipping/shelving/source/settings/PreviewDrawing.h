// What the settings dialog's front preview draws with: outlines as lists
// of 16-bit points in preview pixels, the opening symbols of door and drawer
// panels, the rectangle a fitting's symbol covers in a view, and the two
// pop-up models of the 3D symbol preview.
#pragma once

#include <cstdint>
#include <vector>

#include "Fittings.h"
#include "Geometry.h"
#include "TXString.h"

namespace Shelving {

// ---- 16-bit point lists ----

// Low 16 bits the vertical v, high 16 bits the horizontal h, both signed.
class PreviewPoint {
 public:
  PreviewPoint() = default;
  PreviewPoint(int16_t v, int16_t h) : fBits((uint32_t(uint16_t(h)) << 16) | uint16_t(v)) {}
  int16_t V() const { return int16_t(uint16_t(fBits & 0xFFFF)); }
  int16_t H() const { return int16_t(uint16_t(fBits >> 16)); }
  uint32_t Bits() const { return fBits; }
  bool operator==(const PreviewPoint& o) const { return fBits == o.fBits; }

 private:
  uint32_t fBits = 0;
};

// The size a preview's drawing control is made with: width and height, and
// a third value the symbol display takes.
struct PreviewSizeRecord {
  int16_t width, height;
  int32_t third;
};

// The largest v, the smallest h, the smallest v, the largest h.
struct PreviewRect {
  int16_t maxV = 0, minH = 0, minV = 0, maxH = 0;
  bool operator==(const PreviewRect& o) const {
    return maxV == o.maxV && minH == o.minH && minV == o.minV && maxH == o.maxH;
  }
};

class PreviewOutline {
 public:
  size_t Count() const { return fPoints.size(); }
  PreviewPoint At(size_t i) const { return fPoints[i]; }
  void Set(size_t i, const PreviewPoint& p) { fPoints[i] = p; }
  void Append(const PreviewPoint& p) { fPoints.push_back(p); }

 private:
  std::vector<PreviewPoint> fPoints;
};

// An outline without points gives the zero rectangle.
PreviewRect GetBounds(const PreviewOutline& outline);
// Points on the smallest h (v) move one pixel right (down), tested against
// the minima found before any change.
void NudgeMinimumEdges(PreviewOutline& outline);
bool IsAxisParallelRectangle(const PreviewOutline& outline);
// A pixel coordinate narrowed to 16 bits: clamped, never wrapped.
int16_t ClampToPreview(double pixel);

// ---- opening symbols ----

// Both diagonals joined by the bottom edge, as an open polyline.
YDPolygon2D GetDrawerOpeningSymbol(const YDPolygon2D& outline);
// From the corners of one vertical edge to the middle of the other edge.
YDPolygon2D GetDoorOpeningSymbolRight(const YDPolygon2D& outline);
YDPolygon2D GetDoorOpeningSymbolLeft(const YDPolygon2D& outline);
// The outline, then the open chevron.
std::vector<YDPolygon2D> GetDoorOutlineWithSymbolRight(const YDPolygon2D& outline);
std::vector<YDPolygon2D> GetDoorOutlineWithSymbolLeft(const YDPolygon2D& outline);

// ---- symbol areas ----

class PreviewArea {
 public:
  virtual ~PreviewArea() = default;
  // The host's cube: c0..c5.
  virtual void ProjectCube(const double cube[6], double& firstV, double& secondH, double& secondV,
                           double& firstH) const = 0;
  // The rectangle the named symbol covers once placed with the matrix; the
  // 50 by 50 default for a name that names no symbol definition.
  YDRectangle2D GetSymbolArea(const YDTransformMatrix& placement, const TXString& symbolName) const;
  // The second vertical value when it lies below 0, else 0.
  double GetSymbolFrontExtent(const TXString& symbolName) const;

 private:
  bool Project(const TXString& symbolName, double& firstV, double& secondH, double& secondV, double& firstH) const;
};

class FrontPreviewArea : public PreviewArea {
 public:
  void ProjectCube(const double c[6], double& firstV, double& secondH, double& secondV, double& firstH) const override {
    firstV = c[2], secondH = c[3], secondV = c[5], firstH = c[0];
  }
};
class TopPreviewArea : public PreviewArea {
 public:
  void ProjectCube(const double c[6], double& firstV, double& secondH, double& secondV, double& firstH) const override {
    firstV = c[1], secondH = c[3], secondV = c[4], firstH = c[0];
  }
};

// A fitting's symbol seen from the front, placed with the fitting's matrix,
// and how far the symbol reaches below its origin there.
YDRectangle2D GetFittingFrontArea(const Fitting& fitting);
double GetFittingFrontExtent(const Fitting& fitting);

// ---- pop-up models of the 3D preview ----

class EnumBasedPopupModel {
 public:
  EnumBasedPopupModel(int32_t value, const int32_t* table, int32_t count)
      : fValue(value), fTable(table), fCount(count) {}
  virtual ~EnumBasedPopupModel() = default;
  int32_t GetValue() const { return fValue; }
  void SetValue(int32_t value) { fValue = value; }
  // An index outside the table changes nothing.
  void SelectItem(int32_t index) {
    if (index >= 0 && index < fCount) fValue = fTable[index];
  }
  // The count when no item stands for the value.
  int32_t IndexOf(int32_t value) const;
  int32_t GetCount() const { return fCount; }

 private:
  int32_t fValue;
  const int32_t* fTable;
  int32_t fCount;
};

class RenderModeModel : public EnumBasedPopupModel {
 public:
  explicit RenderModeModel(int32_t value);
};
class RenderViewModel : public EnumBasedPopupModel {
 public:
  explicit RenderViewModel(int32_t value);
};

}  // namespace Shelving
