// Outlines the triangulation tests and benchmarks share.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "kx/kxgeom2d.h"

namespace kxtest {

// Random radii around a circle: counter-clockwise, simple, so many reflex
// corners that the ear method falls back to quadrilaterals. The same n
// gives the same outline everywhere.
inline std::vector<WorldPt> RandomStarOutline(int n) {
  std::minstd_rand gen{uint32_t(n)};
  std::uniform_real_distribution<double> radius(20, 100);
  std::vector<WorldPt> p;
  for (int i = 0; i < n; ++i) {
    double a = 2 * kx_pi * i / n, r = radius(gen);
    p.push_back(kx_point(r * std::cos(a), r * std::sin(a)));
  }
  return p;
}

// Teeth hanging down from a bar (4 teeth + 3 vertices, half of them
// reflex, many at equal heights): every cut of the ear method is an ear.
inline std::vector<WorldPt> CombOutline(int teeth) {
  std::vector<WorldPt> p = {kx_point(0, 10), kx_point(0, 0)};
  for (int i = 0; i < teeth; ++i) {
    double x = 2.0 * i;
    p.push_back(kx_point(x + 1, 0));
    p.push_back(kx_point(x + 1, 8));
    p.push_back(kx_point(x + 2, 8));
    p.push_back(kx_point(x + 2, 0));
  }
  p.back() = kx_point(2.0 * teeth + 1, 0);
  p.push_back(kx_point(2.0 * teeth + 1, 10));
  return p;
}

}  // namespace kxtest
