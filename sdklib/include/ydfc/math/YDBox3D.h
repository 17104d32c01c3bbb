// The SDK's axis-aligned 3D box with an empty state: an accumulator of
// points and boxes with containment and overlap tests.
#pragma once

#include <vector>

#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"

namespace YDFC::Math {

class YDPolygon2D;
class YDPolygon3D;

class YDBox3D {
 public:
  // Empty, both corners (0, 0, 0).
  YDBox3D() = default;
  // Normalised from two corners; not empty.
  YDBox3D(const YDPoint3D& p1, const YDPoint3D& p2) { Set(p1, p2); }
  // min = corner, max = corner + extents, not normalised; not empty.
  YDBox3D(const YDPoint3D& corner, double dx, double dy, double dz) { Set(corner, dx, dy, dz); }
  YDBox3D(const YDBox3D& other) = default;
  YDBox3D& operator=(const YDBox3D& other) = default;
  ~YDBox3D() = default;

  // Same empty flag and both corners equal by YDPoint3D equality.
  bool operator==(const YDBox3D& other) const;
  void Set(const YDPoint3D& p1, const YDPoint3D& p2);
  void Set(const YDPoint3D& corner, double dx, double dy, double dz);
  void SetEmpty();
  bool IsEmpty() const { return fEmpty; }
  double GetWidth() const;
  double GetDepth() const;
  double GetHeight() const;
  YDPoint3D& GetMin() { return fMin; }
  const YDPoint3D& GetMin() const { return fMin; }
  YDPoint3D& GetMax() { return fMax; }
  const YDPoint3D& GetMax() const { return fMax; }

  // An empty box takes the first point; the other box's empty flag is not
  // consulted.
  void Unite(double x, double y, double z);
  void Unite(const YDPoint3D& p) { Unite(p.x, p.y, p.z); }
  // Every vertex point at height z, in vertex order.
  void Unite(const YDPolygon2D& polygon, double z);
  void Unite(const std::vector<YDPoint2D>& points, double z);
  void Unite(const YDPolygon3D& polygon);
  void Unite(const std::vector<YDPoint3D>& points);
  void Unite(const YDBox3D& box);

  // Strict on all three axes.
  bool IsPointInside(double x, double y, double z) const;
  bool IsPointInside(const YDPoint3D& p) const { return IsPointInside(p.x, p.y, p.z); }
  bool IsPointInside(double x, double y, double z, double eps) const;
  bool IsPointInside(const YDPoint3D& p, double eps) const { return IsPointInside(p.x, p.y, p.z, eps); }
  bool IsDisjoint(const YDBox3D& other) const;
  bool IsDisjoint(const YDBox3D& other, double eps) const;
  bool Contains(const YDBox3D& other) const;
  bool Contains(const YDBox3D& other, double eps) const;

 private:
  bool fEmpty = true;
  YDPoint3D fMax;
  YDPoint3D fMin;
};

}  // namespace YDFC::Math
