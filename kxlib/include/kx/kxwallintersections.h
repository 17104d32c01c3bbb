// The KX wall intersection set: where the lines of two walls cross (left
// side, axis and right side; for a round wall its inner, axis and outer
// circles), each crossing with its position along both walls, and the
// pairing of side crossings with the axis crossing they belong to. The wall
// joins pick from it the points where each wall is cut or extended.
#pragma once

#include <cstdint>

#include "HostTypes.h"

struct wand_info;

// Side codes of a wall's three lines.
inline constexpr int16_t kx_wall_left = 0, kx_wall_axis = 1, kx_wall_right = 2;

struct wsi_entry {
  WorldPt point;
  double along_first, along_second;
  double signed_first, signed_second;
  int16_t side_first, side_second;
  int16_t partner;
  bool usable;
  wsi_entry() { reset(); }
  void reset();
};

// The crossings of two straight walls: ll, lr, rl, rr and the axes (cc);
// for the four side points their distances along each wall's side.
struct wsi_straight {
  enum { ll, lr, rl, rr, cc, kPoints };
  WorldPt points[kPoints];
  double along_first[4], along_second[4];
  bool valid[4];
  bool all_valid;
  void reset();
};

class wsi {
 public:
  static constexpr int16_t kMaxEntries = 18;

  wsi() { reset(); }
  void reset();
  // Fills the set for two walls read with their records.
  void compute(const wand_info& first, const wand_info& second);
  // Appends each found candidate as a crossing of the two sides.
  void add_intersections(const wand_info& first, const wand_info& second, const WorldPt& p1, bool found1,
                         const WorldPt& p2, bool found2, int16_t sideFirst, int16_t sideSecond);
  // Exchanges the two walls' roles in every entry and record.
  void swap_roles();
  // The axis-axis crossing nearest to the point; -1 when there is none.
  int16_t nearest_axis_crossing(const WorldPt& p) const;
  int16_t count_sides(int16_t sideFirst, int16_t sideSecond) const;
  // Ties each side crossing to its nearest axis crossing and marks the
  // ambiguous ones unusable (compute does this when a wall is round).
  void pair_entries();

  bool no_intersection;
  bool straight_result;
  wsi_straight straight;
  bool first_round, second_round;
  double first_length, second_length;
  wsi_entry entries[kMaxEntries];
  int16_t m_anz_wws;

 private:
  void compute_round_round(const wand_info& a, const wand_info& b);
  void compute_round_straight(const wand_info& a, const wand_info& b);
  void compute_straight(const wand_info& a, const wand_info& b);
};
