// Circle constructions of the KX geometry: a line or a circle cut with a
// circle, tangents from a point and common tangents of two circles, the
// circle through three points and the measures of a curved band cut by a
// chord; with the two result records, a pair of points with valid flags and
// a compacted set of up to four points. Failed constructions answer false
// (or a count of 0) and leave the undefined point; nothing reports an error.
#pragma once

#include "HostTypes.h"

struct kx_point_pair {
  WorldPt first;
  bool first_valid = false;
  WorldPt second;
  bool second_valid = false;
};

struct kx_intersection_set {
  WorldPt points[4];
  bool valid[4];
  bool on_segment[4];

  kx_intersection_set();
  void clear();
  void assign(const kx_point_pair* pair);
  // Valid points to the front, their flags with them.
  void compact();
  // By distance from A's end of the line AB towards B (ties keep order).
  void sort_along(const WorldPt& a, const WorldPt& b);
  int count() const;
  WorldPt nearest(const WorldPt& p) const;
  bool lowest_y(WorldPt& out) const;
  bool lowest_x(WorldPt& out) const;
  bool highest_y(WorldPt& out) const;
  bool highest_x(WorldPt& out) const;
};

// A line within 0.5 % of the radius of touching counts as a tangent.
void kx_line_circle_intersection(const WorldPt& a, const WorldPt& b, const WorldPt& c, const double& r,
                                 kx_point_pair& out);
void kx_line_circle_intersection_set(const WorldPt& a, const WorldPt& b, const WorldPt& c, const double& r,
                                     kx_intersection_set* set);
bool kx_circle_circle_intersection(const WorldPt& c1, const double& r1, const WorldPt& c2, const double& r2,
                                   kx_point_pair& out);
bool kx_circle_circle_intersection_set(const WorldPt& c1, const double& r1, const WorldPt& c2, const double& r2,
                                       kx_intersection_set* set);
// 0 (p inside), 1 (p on the circle: t1 = p) or 2.
int kx_tangent_points(const WorldPt& p, const WorldPt& c, double r, WorldPt& t1, WorldPt& t2);
bool kx_outer_tangents(const WorldPt& c1, double r1, const WorldPt& c2, double r2, WorldPt& t1a, WorldPt& t2a,
                       WorldPt& t1b, WorldPt& t2b);
bool kx_inner_tangents(const WorldPt& c1, double r1, const WorldPt& c2, double r2, WorldPt& t1a, WorldPt& t2a,
                       WorldPt& t1b, WorldPt& t2b);
// r = -1 and m undefined when the points are collinear.
bool kx_circumcircle(const WorldPt& a, const WorldPt& b, const WorldPt& c, WorldPt& m, double& r);
// A band of width w about a circle of radius r round the origin, cut by the
// vertical line x = -c/2.
bool kx_band_chord_measures(double w, double r, double c, double& cut, double& drop, double& rise);
