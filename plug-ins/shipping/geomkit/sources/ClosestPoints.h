// The closest points of two drawing objects: both broken into points,
// segments and arcs, every pair compared.
#pragma once

#include <cstddef>
#include <vector>

#include "HostTypes.h"

namespace Geomkit {

struct SDistanceElement {
  KDObjectHandle object = nullptr;
  int32_t kind = 0;  // 1 point, 2 segment, 3 arc; 0 switched off
  WorldPt pt1{1e100, 1e100};
  WorldPt pt2{1e100, 1e100};
  double radius = 0;
  double startAngle = 0;
  double sweepAngle = 0;
};

void ExtractElements(KDObjectHandle h, std::vector<SDistanceElement>& out);

// The running result of the comparisons; distance -1 until the first offer.
struct SClosestResult {
  WorldPt3 a{0, 0, 0}, b{0, 0, 0};
  double distance = -1;
};

void CompareElements(const SDistanceElement& e1, const SDistanceElement& e2, SClosestResult& r);

// Every element of the first list compared with every element of the
// second, in that order (CompareElements for each pair), with the result
// of that walk; pairs too far apart to change it are passed over.
void CompareAllElements(const std::vector<SDistanceElement>& e1, const std::vector<SDistanceElement>& e2,
                        SClosestResult& r);
// The same walk over every pair without passing any over.
void CompareEveryPair(const std::vector<SDistanceElement>& e1, const std::vector<SDistanceElement>& e2,
                      SClosestResult& r);

}  // namespace Geomkit
