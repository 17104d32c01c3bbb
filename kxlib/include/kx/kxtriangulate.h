// Triangulation of host polygons: the vertex and triangle records and their
// lists, and the triangulation context. The context reads a 2D or 3D
// polygon, projects it onto the coordinate plane in which it spreads most,
// refuses self-intersecting outlines and outlines of more than 9,999
// vertices, turns the outline counter-clockwise and cuts it into triangles
// by trapezoids and monotone pieces. The context keeps large tables: make
// it once and reuse it; one run at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <array>
#include <random>
#include <vector>

#include "HostTypes.h"
#include "YDTypes.h"
#include "kx/kxarray.h"

namespace kxtri {
class Seidel;
class OutlineIndex;
class EarRing;
}

struct poly_koords {
  WorldPt3 pt{1e100, 1e100, 1e100};
  int32_t vertex_index = 0;
  int32_t vertex_type = 0;
  double arc_radius = 0;
};

struct trian_poly {
  bool is_2d = false;
  WorldPt corner_2d[3];
  WorldPt3 corner_3d[3];
  trian_poly();
};

class poly_koords_array : public kxarray<poly_koords> {
 public:
  poly_koords_array();
  ~poly_koords_array() override;
  void spare1() override {}

  // Empty, grow step 100, projection 1.
  void reset();
  // The record's point at index (growing the array to index + 1), keeping
  // its other fields; false for a negative index or a held error.
  bool set_point(int index, const WorldPt3& pt);
  // The 2D point of the record under the projection: 1 (x, y), 2 (z, y),
  // 3 (x, z); false with (0, 0) for another projection or index.
  bool point_2d(int index, WorldPt& out) const;

  int16_t projection = 1;
};

class trian_poly_array : public kxarray<trian_poly> {
 public:
  trian_poly_array();
  ~trian_poly_array() override;
  void reset();
};

// The largest outline the tables take.
inline constexpr int32_t kx_triangulation_max_vertices = 9999;

class poly_triangulator {
 public:
  poly_triangulator();
  ~poly_triangulator();
  poly_triangulator(const poly_triangulator&) = delete;
  poly_triangulator& operator=(const poly_triangulator&) = delete;

  void create_arrays();
  void release_arrays();
  bool fill_from_object(KDObjectHandle object);
  void choose_projection();
  bool polygon_self_intersects(KDObjectHandle object, const WorldPt* points, int32_t count) const;
  // Polygons (5) and 3D polygons (25) only. Refused outlines (crossing
  // edges, more than 9,999 vertices, a table overflow) count a failure.
  bool triangulate_polygon(KDObjectHandle object, int32_t& successes, int32_t& failures);
  // Ears cut next to reflex corners, the convex rest by Delaunay; the
  // quadrilateral method where no ear can be cut.
  bool triangulate_by_ears(KDObjectHandle object, int32_t& successes, int32_t& failures);
  // Quadrilaterals cut off a working copy and split along a diagonal. A
  // pass that can cut nothing, even a single triangle, ends in a failure.
  bool triangulate_by_quads(KDObjectHandle object, int32_t& successes, int32_t& failures);

  // The steps of the two methods, on the coordinate array's points P(k).
  bool diagonal_inside(KDObjectHandle polygon, const WorldPt& a, const WorldPt& b) const;
  bool quad_is_clockwise(int i0, int i1, int i2, int i3) const;
  bool quad_acceptable(KDObjectHandle work, int j) const;
  bool diagonal_crosses_outline(int j, const WorldPt* outline, int count) const;
  KDObjectHandle cut_quad(KDObjectHandle work, int j);
  void split_quad(KDObjectHandle quad, bool both);
  // The position of the vertex cut off, or -1 when no triangle can be cut.
  int cut_single_triangle(KDObjectHandle work);
  bool find_reflex_vertex(bool clockwise, const std::vector<WorldPt>& points, int& out) const;
  // The ear next to reflex vertex r of the ring, tested against the scratch
  // polygon of the ring's points; the number of the cut vertex or -1.
  int cut_ear_near(KDObjectHandle work, KDObjectHandle scratch, int r, const kxtri::EarRing& ring,
                   const std::vector<WorldPt>& p2, const std::vector<WorldPt3>& p3);
  void triangulate_convex_rest(KDObjectHandle work, const std::vector<WorldPt>& p2, const std::vector<WorldPt3>& p3,
                               int16_t projection);

  poly_koords_array* koords = nullptr;
  trian_poly_array* triangles = nullptr;
  int32_t triangle_count = 0;
  uint8_t status = 0;

  // The segment order draws from this generator; seeded, so a run gives the
  // same triangles on every machine.
  std::minstd_rand& random() { return fRandom; }
  // The triangles of an outline already counter-clockwise in (x, y), as
  // vertex numbers 1..n; false when refused.
  bool triangulate_outline(const WorldPt* points, int32_t n, std::vector<std::array<int32_t, 3>>& out);

 private:
  WorldPt P(int k) const;
  bool start_run(KDObjectHandle object, int32_t& failures);
  bool is_3d() const { return fType == 25; }
  void refill_from(KDObjectHandle h);
  void add_record(const poly_koords* a, const poly_koords* b, const poly_koords* c);
  void add_record_from_object(KDObjectHandle h);
  double missing_coordinate(const WorldPt& q, const std::vector<WorldPt3>& p3, int16_t projection) const;
  KDObjectHandle scratch_polygon(const std::vector<WorldPt>& points) const;

  std::unique_ptr<kxtri::Seidel> fSeidel;
  // The outline last asked about, indexed: many diagonals are tested
  // against the same outline.
  mutable std::unique_ptr<kxtri::OutlineIndex> fOutline;
  // Set while the quadrilateral loop keeps fOutline built for its outline
  // list, so that no diagonal compares the list with the index's copy.
  bool fOutlineKept = false;
  // While the quadrilateral loop runs: a scratch polygon of the coordinate
  // array's points, which the inside test of a quadrilateral asks.
  KDObjectHandle fMirror = nullptr;
  // ... and a copy of the working copy cut down to its first four vertices,
  // while those stay, from which each quadrilateral is copied.
  KDObjectHandle fQuadStart = nullptr;
  void drop_quad_start();
  int16_t fType = 0;
  std::minstd_rand fRandom;
};
