// Where the outlet tool puts the outlets of an array: at the vertices of a
// path, at even distances along it, or on a rectangular or triangular grid
// over an area, spaced by the active array mode of the irrigation settings.
// One routine serves the preview and the creation: it calls back for every
// position.
#pragma once

#include <cstdint>
#include <functional>

#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Irrigation::Extensions {

enum EArrayPlacement : int32_t {
  kPlaceSingle = 0,
  kPlaceAtVertices = 1,
  kPlaceAlongPath = 2,
  kPlaceRectangular = 3,
  kPlaceTriangular = 4,
};

enum EArrayMode : int32_t {
  kArrayOverlap = 0,
  kArrayFixed = 1,
  kArrayBestFitByDistance = 2,
  kArrayBestFitByOverlap = 3,
  kArrayByCount = 4,
};

struct SArrayInput {
  YDFC::Math::YDPoint2D reference;
  YDFC::Math::YDPolygon2D path;  // closed for the area placements
  int32_t placement = kPlaceSingle;
  bool massCreate = false;  // the grid's base line runs along the x axis
  int32_t mode = kArrayOverlap;
  double value = 0;         // the mode's value K
  double radius = 0;        // an arc's radius, or a strip's width
  bool strip = false;       // a strip (else an arc)
  double length = 0;        // a strip's length
  bool stripFromFarEnd = false;
};

// At most this many grid points (and path steps) are placed.
inline constexpr int32_t kMaxArrayPoints = 5000;

using ArrayCallback = std::function<void(const YDFC::Math::YDPoint2D& at, bool useDirection,
                                         const YDFC::Math::YDPoint2D& direction)>;

// Calls back for every position; answers how many there were.
int32_t ForEachArrayPosition(const SArrayInput& input, const ArrayCallback& visit);

}  // namespace Irrigation::Extensions
