// The trapezoidation of a simple polygon by randomized incremental
// insertion of its edges, with its point-location graph, and the monotone
// pieces cut from it and their triangles. Private to the triangulation.
// The tables live on the heap and are sized once per context, the random
// order of the edges and the counters once per module; every limit of the
// tables ends the run with a failure, never an index out of range.
#pragma once

#include <cstdint>
#include <random>
#include <unordered_map>
#include <array>
#include <vector>

#include "HostTypes.h"

namespace kxtri {

// The library's nearly-equal test: relative 1e-13, absolute near zero.
bool Near(double a, double b);
inline bool NearPt(const WorldPt& p, const WorldPt& q) { return Near(p.x, q.x) && Near(p.y, q.y); }
// Whether a-b crosses an edge of the closed outline within both; edges
// that share an end with a-b (nearly equal) are passed over.
bool CrossesOutline(const WorldPt& a, const WorldPt& b, const WorldPt* outline, int32_t m);

// The edges of one closed outline in a grid of cells, for asking many
// segments whether they cross it: the same answer as CrossesOutline, but
// only the edges whose box comes near the segment's box are tested (a
// crossing lies in both boxes, within the tolerance of the test). The
// outline is copied; rebuild when it changes.
class OutlineIndex {
 public:
  void build(const WorldPt* outline, int32_t m);
  // Built for these points (same address, count and content)?
  bool built_for(const WorldPt* outline, int32_t m) const;
  // The answer is a function of the two points while the outline stays:
  // segments asked again (the same diagonal in every pass of a cutting
  // loop) are answered from a table.
  bool crosses(const WorldPt& a, const WorldPt& b) const;

 private:
  struct Key {
    uint64_t v[4];
    bool operator==(const Key& o) const { return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2] && v[3] == o.v[3]; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      uint64_t h = 0x9e3779b97f4a7c15ull;
      for (uint64_t x : k.v) h = (h ^ x) * 0x100000001b3ull, h ^= h >> 29;
      return size_t(h);
    }
  };
  mutable std::unordered_map<Key, bool, KeyHash> fAnswers;
  bool crosses_uncached(const WorldPt& a, const WorldPt& b) const;
  bool crosses_edge(const WorldPt& a, const WorldPt& b, int32_t i) const;
  void cells(double x0, double y0, double x1, double y1, int32_t& c0, int32_t& r0, int32_t& c1, int32_t& r1) const;
  bool crosses_in_cell(const WorldPt& a, const WorldPt& b, size_t cell) const;
  template <class Visit>
  bool each_line_cell(const WorldPt& a, const WorldPt& b, Visit&& visit) const;
  const WorldPt* fSource = nullptr;
  double fSlack = 0;
  std::vector<WorldPt> fPts;
  int32_t fSide = 0;
  double fX0 = 0, fY0 = 0, fCellW = 1, fCellH = 1;
  std::vector<int32_t> fStart, fEdges;  // cell -> edges (compressed rows)
  std::vector<int32_t> fEverywhere;     // edges not finite: always tested
  mutable std::vector<uint32_t> fSeen;
  mutable uint32_t fStamp = 0;
};

// Edges and vertices are numbered 1..n; entry 0 of every table is unused.
inline constexpr int32_t kMaxVertices = 9999;
inline constexpr int32_t kNodeSlots = 80000;
inline constexpr int32_t kTrapezoidSlots = 40000;
inline constexpr int32_t kLinkSlots = 40000;
inline constexpr int32_t kPieceSlots = 10000;
inline constexpr int32_t kStackSlots = 10000;

struct segment_rec {
  WorldPt from, to;
  int32_t inserted = 0;
  int32_t from_root = 0, to_root = 0;
};

struct trapezoid_rec {
  int32_t left_edge = 0, right_edge = 0;
  WorldPt top, bottom;
  int32_t up1 = 0, up2 = 0, down1 = 0, down2 = 0;
  int32_t leaf = 0;
  int32_t saved_up = 0, saved_side = 0;
  int32_t status = 0;
};

struct query_node {
  int32_t kind = 0;  // 1 edge, 2 height, 3 leaf
  int32_t edge = 0;
  WorldPt point;
  int32_t trapezoid = 0;
  int32_t parent = 0, lo_child = 0, hi_child = 0;
};

struct vertex_rec {
  WorldPt pt;
  int32_t next_vertex[4] = {0, 0, 0, 0};
  int32_t link_at[4] = {0, 0, 0, 0};
  int32_t used = 0;
};

struct chain_link {
  int32_t vertex = 0, succ = 0, pred = 0;
  bool done = false;
};

struct triangle {
  int32_t v[3];
};

class Seidel {
 public:
  Seidel();

  // Segment i runs from points[i - 1] to points[i] (the last back to the
  // first); the outline must run counter-clockwise in (x, y). False when
  // n is outside 3..9999 or a table overflowed; the triangles (vertex
  // numbers 1..n) are in triangles() either way.
  bool run(const WorldPt* points, int32_t n, std::minstd_rand& random);
  const std::vector<triangle>& triangles() const { return fTriangles; }
  // After run: inside a valid trapezoid bounded by two edges whose right
  // edge points upward. p as (x, y); points on the outline get no
  // consistent answer.
  bool point_in_triangulated_polygon(const WorldPt& p) const;

  // The steps, public for the front end's own order of calls.
  void load(const WorldPt* points, int32_t n);
  void shuffle_segments(int32_t n, std::minstd_rand& random);
  bool build_trapezoids(int32_t n);
  int32_t split_into_monotone(int32_t n);
  bool triangulate_monotone_pieces(int32_t pieces);
  bool failed() const { return fFailed; }

  static bool above(const WorldPt& p, const WorldPt& q);
  static bool above_or_level(const WorldPt& p, const WorldPt& q);
  static bool below(const WorldPt& p, const WorldPt& q);
  static bool equal(const WorldPt& p, const WorldPt& q);
  static double pseudo_angle(const WorldPt& p0, const WorldPt& next, const WorldPt& p1);

 private:
  int32_t new_node();
  int32_t new_trapezoid();
  int32_t start_structure(int32_t s);
  bool insert_segment(int32_t s);
  void merge_split_trapezoids(int32_t s, int32_t first, int32_t last, int side);
  int32_t locate_point(const WorldPt& p, const WorldPt& other, int32_t start) const;
  bool point_left_of_segment(int32_t s, const WorldPt& p) const;
  void refresh_roots(int32_t s);
  int32_t prev_segment(int32_t s) const { return s == 1 ? fCount : s - 1; }
  int32_t next_segment(int32_t s) const { return s % fCount + 1; }
  bool inside(int32_t t) const;
  bool walk_trapezoids(int32_t piece, int32_t t, int32_t from, int32_t dir);
  int32_t cut_monotone_piece(int32_t piece, int32_t a, int32_t b);
  bool triangulate_monotone_piece(int32_t top, int side);
  // Bounds-checked table access: a bad number sets the failure and answers
  // a scratch entry.
  trapezoid_rec& T(int32_t t);
  query_node& Q(int32_t q);
  const trapezoid_rec& T(int32_t t) const;

  // The tables are fixed arrays sized for 9,999 edges; the triangles found
  // and the walk's stack have room for as many, reserved once.
  std::array<segment_rec, size_t(kMaxVertices) + 1> fSegments{};
  std::array<trapezoid_rec, size_t(kTrapezoidSlots)> fTrapezoids{};
  std::array<query_node, size_t(kNodeSlots)> fNodes{};
  std::array<vertex_rec, size_t(kMaxVertices) + 1> fVertices{};
  std::array<chain_link, size_t(kLinkSlots)> fLinks{};
  std::array<int32_t, size_t(kPieceSlots)> fPieceStart{};
  std::array<uint8_t, size_t(kTrapezoidSlots)> fVisited{};
  std::vector<triangle> fTriangles;
  std::vector<int32_t> fStack;
  trapezoid_rec fScratchTrapezoid;
  query_node fScratchNode;
  int32_t fCount = 0;
  // The random order of the edges and the counters of the next free node
  // and trapezoid and of the position in that order are module-wide, as the
  // structure's building has them: one triangulation at a time, a second
  // one starts them afresh.
  int32_t fLinkCount = 0, fPieceCount = 0;
  int32_t fRoot = 0;
  mutable bool fFailed = false;
};

}  // namespace kxtri
