// A board before it is a part: a profile in the board's own plane, the
// placement of that plane in the furniture's coordinates (its W axis is the
// board normal) and the thickness along W. Furniture coordinates: x along
// the width from the left outer face, y along the depth from the front, z up
// from the underside of the corpus; front views are drawn in (x, z).
#pragma once

#include <vector>

#include "Geometry.h"

namespace Shelving {

class PartShape {
 public:
  PartShape() = default;
  PartShape(const YDPolygon2D& profile, const YDTransformMatrix& placement, double thickness)
      : fProfile(profile), fPlacement(placement), fThickness(thickness) {}

  const YDPolygon2D& GetProfile() const { return fProfile; }
  void SetProfile(const YDPolygon2D& p) { fProfile = p; }
  const RJTransformMatrix& GetPlacement() const { return fPlacement; }
  void SetPlacement(const YDTransformMatrix& m) { fPlacement = m; }
  double GetThickness() const { return fThickness; }
  void SetThickness(double t) { fThickness = t; }

  // Every profile vertex placed at depth 0 of its plane, as (x, z).
  YDPolygon2D GetFrontViewPolygon() const;
  // Extents of the placed profile vertices; an empty profile leaves both.
  void GetRangeX(double& min, double& max) const { Range(0, min, max); }
  void GetRangeY(double& min, double& max) const { Range(1, min, max); }
  void GetRangeZ(double& min, double& max) const { Range(2, min, max); }
  void Translate(double dx, double dy, double dz) { fPlacement.Translate(dx, dy, dz); }

 private:
  void Range(int axis, double& min, double& max) const;
  YDPolygon2D fProfile;
  RJTransformMatrix fPlacement;
  double fThickness = 20.0;
};

// The closed rectangle (a, 0), (0, 0), (0, b), (a, b).
YDPolygon2D RectanglePolygon(double a, double b);

}  // namespace Shelving
