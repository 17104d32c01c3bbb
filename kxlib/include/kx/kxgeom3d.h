// 3D geometry of the KX library: vectors, the closest points of two lines,
// a line meeting a plane, two planes meeting in a line, planarity of a point
// list, determinants and Cramer solvers of two to five unknowns, and the KX
// plane (an origin and two directions). A vector is nearly zero when each
// component is within 1e-13 of 0; equality otherwise follows the 1e-10 rule.
// Unsolvable systems clear their flag; parallel cases are reported through
// flags; nothing here reports an error or writes a NaN result.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"

// The KX plane: origin and two directions; every value -9876 when created.
class kx_plane {
 public:
  kx_plane();
  kx_plane(const WorldPt3& origin, const WorldPt3& u, const WorldPt3& v);
  void set(const WorldPt3& origin, const WorldPt3& u, const WorldPt3& v);
  // The point's distance from the plane is below 1e-10; false when the
  // plane has no normal.
  bool contains(const WorldPt3& p) const;
  const WorldPt3& origin() const { return m_origin; }
  const WorldPt3& u() const { return m_u; }
  const WorldPt3& v() const { return m_v; }

 private:
  WorldPt3 m_origin, m_u, m_v;
};

WorldPt3 kx_point3(double x, double y, double z);

void kx_midpoint_3d(const WorldPt3& a, const WorldPt3& b, WorldPt3& m);
void kx_scale_3d(WorldPt3& r, const WorldPt3& v, const double& s);
void kx_normalize_3d(WorldPt3& v);
bool kx_vectors_parallel_3d(const WorldPt3& u, const WorldPt3& v);
bool kx_segments_collinear_3d(const WorldPt3& a, const WorldPt3& b, const WorldPt3& c, const WorldPt3& d);
// The unit plan direction of v turned clockwise by 90 degrees.
void kx_horizontal_perpendicular(const WorldPt3& v, WorldPt3& r);
// The unit normal of u and v with z >= 0; undefined when they are parallel.
void kx_common_normal(const WorldPt3& u, const WorldPt3& v, WorldPt3& n);
// box: x1, y1, z1, x2, y2, z2.
void kx_cube_center(const double* box, WorldPt3& m);

// Lines p + s d1 and q + t d2; ok false (nothing written) when parallel.
void kx_closest_points_3d(const WorldPt3& p, const WorldPt3& d1, const WorldPt3& q, const WorldPt3& d2, double& s,
                          double& t, WorldPt3& m, bool& ok);
// X = p + t d on the plane o + u U + v V.
void kx_line_plane_intersection(const WorldPt3& p, const WorldPt3& d, const WorldPt3& o, const WorldPt3& u,
                                const WorldPt3& v, bool& parallel, bool& inPlane, double& t, double& pu, double& pv,
                                WorldPt3& x, bool check = true);

// Matrices are given column after column, each column top to bottom.
double kx_det2(const double& a, const double& b, const double& c, const double& d);
double kx_det3(const double* m);
double kx_det4(const double* m);
double kx_det5(const double* m);
// Solve m x = rhs for n = 2..5; nothing when solved is already true; solved
// false and x untouched for a determinant of zero (1e-10 rule).
void kx_solve2(const double& a, const double& b, const double& c, const double& d, const double& e, const double& f,
               double& x, double& y, bool& solved);
void kx_solve3(const double* m, const double* rhs, double* x, bool& solved);
void kx_solve4(const double* m, const double* rhs, double* x, bool& solved);
void kx_solve5(const double* m, const double* rhs, double* x, bool& solved);

// Heights by plan length walked; the ends only when the path has no length.
void kx_distribute_heights(WorldPt3* points, int32_t n, double z0, double z1);
void kx_distribute_heights(std::vector<WorldPt3>& points, double z0, double z1);
void kx_clamp_first_coordinates(double lo, double hi, WorldPt3* points, int32_t n);

// Planes and lines through points.
bool wp3_array_is_planar(const WorldPt3* points, int32_t count);
bool wp3_array_is_planar(const std::vector<WorldPt3>& points);
bool wp3_lines_closest_points(const WorldPt3& p1, const WorldPt3& p2, const WorldPt3& p3, const WorldPt3& p4,
                              WorldPt3& pa, WorldPt3& pb, double& ta, double& tb);
// 0 parallel planes, 1 the same plane, 2 a line through a and b.
int32_t wp3_planes_intersection(const WorldPt3& p1, const WorldPt3& n1, const WorldPt3& p2, const WorldPt3& n2,
                                WorldPt3& a, WorldPt3& b);
int16_t wp3_perpendicular_solve(int16_t i, int16_t j, int16_t k, const WorldPt3& a, const WorldPt3& b, WorldPt3& v,
                                bool& done);
void wp3_orient_up(WorldPt3& v);
