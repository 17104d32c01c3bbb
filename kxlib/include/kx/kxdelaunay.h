// Delaunay triangulation of a plane point set by incremental insertion
// (Bowyer-Watson) into one large enclosing triangle, with its circumcircle
// test and the small helpers of the point sweep.
#pragma once

#include <cstdint>

#include "HostTypes.h"

struct kx_triangle_indices {
  int32_t first = 0, second = 0, third = 0;
};

// The largest set the completed-flag table allows (2n + 1 triangles).
inline constexpr int32_t kx_delaunay_max_points = 19999;

// points: n points sorted by ascending x, with room for n + 3 (the
// enclosing triangle's corners are written at n, n + 1, n + 2). triangles:
// room for capacity records. A set that could need more than capacity
// triangles (2n + 1), or more than kx_delaunay_max_points points, is
// refused: -1, count 0. Otherwise 0 with the triangles as index triples
// into the points. The capacity is asked for because a buffer written
// without knowing its size is overrun by a larger set (memory past it is
// overwritten); a refused set writes nothing.
int32_t kx_delaunay_triangulate(int32_t n, WorldPt3* points, kx_triangle_indices* triangles, int32_t capacity,
                                int32_t& count);
// True when p lies inside or on the circumcircle; false for a triangle
// whose corners have (nearly) the same y.
bool kx_circumcircle_test(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3,
                          double& cx, double& cy, double& r);
int kx_compare_double(const void* a, const void* b);
// A value in [0, n): the C library generator's value modulo n.
int32_t kx_random_below(int32_t n);
void kx_random_below_seed(uint32_t seed);
void kx_clamp_unit(double* value);
