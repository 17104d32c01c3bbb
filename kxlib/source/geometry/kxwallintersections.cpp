// The wall intersection set: the crossings of two walls' sides and axes for
// straight and round walls, their positions along both walls and the
// pairing of side crossings with axis crossings.
#include "kx/kxwallintersections.h"

#include <cmath>
#include <utility>

#include "kx/kxcircles.h"
#include "kx/kxdebug.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxwallrecord.h"

namespace {

// Marks a value that has not been computed. Defined compares it exactly, so it must be stored
// unchanged. kNone is negative, so a test for an index below 0 catches it too.
constexpr double kUndefined = -9876.0;
constexpr int16_t kNone = -9876;
constexpr double kFar = 1e100;
// Largest difference between two distances, in drawing units, at which pair_entries cannot tell
// which crossing belongs to the axis crossing.
constexpr double kAmbiguous = 20;
const WorldPt kUndefinedPoint = kx_point(kUndefined, kUndefined);

bool Same(const WorldPt& a, const WorldPt& b) { return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10; }
// Both coordinates must hold the mark, so a real point with just one coordinate at -9876 still
// counts as defined.
bool Defined(const WorldPt& p) { return !(p.x == kUndefined && p.y == kUndefined); }

// The crossing of two segments' lines; false for parallel lines or a point
// at infinity.
bool LineLine(const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d, WorldPt& p) {
  // Shared ends are tested before the intersection call because walls in one line would be refused
  // there as parallel. (0,0)-(5,0) and (5,0)-(9,0) give c, the point (5, 0).
  if (Same(a, c) || Same(a, d)) {
    p = a;
  } else if (Same(c, d) || Same(c, b)) {
    p = c;
  } else {
    bool parallel = false, within = false;
    // within is not looked at: a crossing beyond the ends of the segments counts as well.
    kx_line_intersection_2d(a, b, c, d, parallel, within, p);
    if (parallel) return false;
  }
  return std::fabs(p.x) <= kFar && std::fabs(p.y) <= kFar;
}

// 0 at the segment's start, its length at its end, otherwise the distance
// from the start, negative for a point before the start.
double SignedAlong(const WorldPt& a, const WorldPt& b, const WorldPt& p) {
  const double length = kx_distance_2d(a, b);
  if (Same(p, a)) return 0;
  if (Same(p, b)) return length;
  const double fromStart = kx_distance_2d(a, p), fromEnd = kx_distance_2d(p, b);
  // For a segment from (0, 0) to (10, 0), the point (-3, 0) is 3 from the start and 13 from the
  // end, which gives -3. The point (14, 0) is 14 and 4 away and stays at 14.
  return fromEnd > length && fromStart < fromEnd ? -fromStart : fromStart;
}

// The left side lies inside the arc and the right side outside: radius 500 with half thickness 10
// gives 490 and 510. Any other side code gives the axis radius, as Line gives the axis.
double Radius(const wand_info& w, int16_t side) {
  return side == kx_wall_left ? w.arc.radius_x - w.half_thickness
                              : side == kx_wall_right ? w.arc.radius_x + w.half_thickness : w.arc.radius_x;
}

void Line(const wand_info& w, int16_t side, WorldPt& a, WorldPt& b) {
  if (side == kx_wall_left) {
    a = w.saved_left_start, b = w.saved_left_end;
  } else if (side == kx_wall_right) {
    a = w.saved_right_start, b = w.saved_right_end;
  } else {
    a = w.axis_start, b = w.axis_end;
  }
}

struct SidePair {
  int16_t first, second;
};
constexpr int16_t L = kx_wall_left, C = kx_wall_axis, R = kx_wall_right;

}  // namespace

void wsi_entry::reset() {
  point = kUndefinedPoint;
  along_first = along_second = signed_first = signed_second = kUndefined;
  side_first = side_second = partner = kNone;
  usable = true;
}

void wsi_straight::reset() {
  for (WorldPt& p : points) p = kUndefinedPoint;
  for (int i = 0; i < 4; ++i) along_first[i] = along_second[i] = kUndefined, valid[i] = false;
  all_valid = false;
}

void wsi::reset() {
  no_intersection = straight_result = false;
  straight.reset();
  first_round = second_round = false;
  first_length = second_length = 0;
  for (wsi_entry& e : entries) e.reset();
  m_anz_wws = 0;
}

// Adds up to two crossings of one side pair, with their positions along both walls. Points not
// found are skipped, and once kMaxEntries are held further ones are dropped without a message.
void wsi::add_intersections(const wand_info& first, const wand_info& second, const WorldPt& p1, bool found1,
                            const WorldPt& p2, bool found2, int16_t sideFirst, int16_t sideSecond) {
  if (m_anz_wws < 0) {
    kx_debug_trace(TXString("wsi: add_intersections: m_anz_wws < 0???"));
    m_anz_wws = 0;
  }
  for (const auto& [p, found] : {std::pair<WorldPt, bool>{p1, found1}, std::pair<WorldPt, bool>{p2, found2}}) {
    if (!found || m_anz_wws >= kMaxEntries) continue;
    wsi_entry& e = entries[m_anz_wws++];
    e.reset();
    e.point = p;
    e.side_first = sideFirst;
    e.side_second = sideSecond;
    first.position_along(p, e.along_first, e.signed_first);
    second.position_along(p, e.along_second, e.signed_second);
  }
}

// Exchanges what an entry holds for each wall. Its point, partner and usable flag concern both
// walls together and stay. A second call restores the first state.
void wsi::swap_roles() {
  for (int16_t i = 0; i < m_anz_wws && i < kMaxEntries; ++i) {
    wsi_entry& e = entries[i];
    std::swap(e.along_first, e.along_second);
    std::swap(e.signed_first, e.signed_second);
    std::swap(e.side_first, e.side_second);
  }
  for (int i = 0; i < 4; ++i) std::swap(straight.along_first[i], straight.along_second[i]);
  std::swap(first_round, second_round);
  std::swap(first_length, second_length);
}

// Answers an index into entries, or -1 for an undefined point or when no axis crossing lies nearer
// than 1e10. Of two equally near ones the first is taken.
int16_t wsi::nearest_axis_crossing(const WorldPt& p) const {
  if (!Defined(p)) return -1;
  double best = 1e10;
  int16_t found = -1;
  for (int16_t i = 0; i < m_anz_wws && i < kMaxEntries; ++i) {
    const wsi_entry& e = entries[i];
    if (e.side_first != kx_wall_axis || e.side_second != kx_wall_axis) continue;
    const double d = kx_distance_2d(p, e.point);
    if (d < best) best = d, found = i;
  }
  return found;
}

int16_t wsi::count_sides(int16_t sideFirst, int16_t sideSecond) const {
  int16_t n = 0;
  for (int16_t i = 0; i < m_anz_wws && i < kMaxEntries; ++i)
    if (entries[i].side_first == sideFirst && entries[i].side_second == sideSecond) ++n;
  return n;
}

void wsi::compute_round_round(const wand_info& a, const wand_info& b) {
  const SidePair order[] = {{L, L}, {L, R}, {R, R}, {R, L}, {C, C}, {C, L}, {C, R}, {L, C}, {R, C}};
  for (const SidePair& s : order) {
    kx_point_pair out;
    // Only centres and radii go in, so a crossing may lie on a part of the circle that the wall's
    // arc does not cover. Nine side pairs with two points each can give 18 entries.
    kx_circle_circle_intersection(a.arc.centre, Radius(a, s.first), b.arc.centre, Radius(b, s.second), out);
    add_intersections(a, b, out.first, out.first_valid, out.second, out.second_valid, s.first, s.second);
  }
}

// The first argument must be the round wall, since its arc is read; compute exchanges the walls
// when the round one comes second.
void wsi::compute_round_straight(const wand_info& a, const wand_info& b) {
  const SidePair order[] = {{L, L}, {C, L}, {C, R}, {R, L}, {L, R}, {R, R}, {C, C}, {L, C}, {R, C}};
  for (const SidePair& s : order) {
    WorldPt p, q;
    Line(b, s.second, p, q);
    // The walls' callers name this kx_circle_line_intersection with a
    // kx_intersection_result: that record is the circles' kx_intersection_set
    // (four points, found and on-segment flags), filled by
    // kx_line_circle_intersection_set. The wall crossings read only the found
    // flags, so the two-point kx_line_circle_intersection and its
    // kx_point_pair serve here.
    kx_point_pair out;
    kx_line_circle_intersection(p, q, a.arc.centre, Radius(a, s.first), out);
    add_intersections(a, b, out.first, out.first_valid, out.second, out.second_valid, s.first, s.second);
  }
}

// Fills straight and leaves entries untouched.
void wsi::compute_straight(const wand_info& a, const wand_info& b) {
  struct Row {
    SidePair sides;
    int point;
  } order[] = {{{L, L}, wsi_straight::ll}, {{L, R}, wsi_straight::lr}, {{R, R}, wsi_straight::rr},
               {{R, L}, wsi_straight::rl}, {{C, C}, wsi_straight::cc}};
  for (const Row& row : order) {
    WorldPt a0, a1, b0, b1, p;
    Line(a, row.sides.first, a0, a1);
    Line(b, row.sides.second, b0, b1);
    // One parallel pair ends the whole calculation. Points of earlier pairs may already be stored
    // by then, so test straight_result before using them.
    if (!LineLine(a0, a1, b0, b1, p)) {
      no_intersection = true;
      return;
    }
    straight.points[row.point] = p;
    // The axis crossing keeps only its point, because the along values exist for the four side
    // pairs alone.
    if (row.point != wsi_straight::cc) {
      straight.along_first[row.point] = SignedAlong(a0, a1, p);
      straight.along_second[row.point] = SignedAlong(b0, b1, p);
    }
  }
  for (bool& v : straight.valid) v = true;
  straight.all_valid = true;
  straight_result = true;
}

// Gives each side crossing the nearest axis crossing as its partner, then settles the cases where
// two crossings of the same side pair claim the same one. Two places are enough for axis, as two
// circles, or a circle and a line, cross at most twice.
void wsi::pair_entries() {
  int16_t axis[2];
  int16_t axisCount = 0;
  for (int16_t i = 0; i < m_anz_wws; ++i) {
    entries[i].usable = true;
    if (entries[i].side_first == kx_wall_axis && entries[i].side_second == kx_wall_axis && axisCount < 2)
      axis[axisCount++] = i;
  }
  auto isAxis = [](const wsi_entry& e) { return e.side_first == kx_wall_axis && e.side_second == kx_wall_axis; };
  for (int16_t i = 0; i < m_anz_wws; ++i) {
    wsi_entry& e = entries[i];
    if (isAxis(e)) continue;
    double best = 1e10;
    e.partner = kNone;
    for (int16_t k = 0; k < axisCount; ++k) {
      const double d = kx_distance_2d(e.point, entries[axis[k]].point);
      if (d < best) best = d, e.partner = axis[k];
    }
  }
  if (axisCount == 0) return;
  auto distance = [this](const wsi_entry& e) { return kx_distance_2d(e.point, entries[e.partner].point); };
  for (int16_t i = 0; i < m_anz_wws; ++i)
    for (int16_t j = int16_t(i + 1); j < m_anz_wws; ++j) {
      wsi_entry& a = entries[i];
      wsi_entry& b = entries[j];
      if (isAxis(a) || a.side_first != b.side_first || a.side_second != b.side_second || a.partner != b.partner)
        continue;
      // Two entries without a partner both hold kNone and so pass the equality test above. They
      // must stop here, because distance uses partner as an index.
      if (a.partner < 0 || a.partner >= m_anz_wws) continue;
      const double da = distance(a), db = distance(b);
      // With one axis crossing, distances of 5 and 12 differ by 7, so neither can be preferred and
      // both become unusable. With 5 and 60 the nearer keeps its partner and the farther loses it.
      if (axisCount == 1) {
        if (std::fabs(da - db) <= kAmbiguous) {
          a.usable = b.usable = false;
        } else {
          (db > da ? b : a).partner = kNone;
        }
      } else {
        // The farther one belongs to the other axis crossing.
        wsi_entry& farther = db > da ? b : a;
        farther.partner = farther.partner == axis[0] ? axis[1] : axis[0];
      }
    }
}

// Clears old results first, so one object can serve many wall pairs. Two straight walls return
// early: their result is in straight, with no entries to count or pair.
void wsi::compute(const wand_info& a, const wand_info& b) {
  reset();
  first_round = a.is_round;
  second_round = b.is_round;
  first_length = a.length;
  second_length = b.length;
  if (a.is_round && b.is_round) {
    compute_round_round(a, b);
  } else if (a.is_round) {
    compute_round_straight(a, b);
  } else if (b.is_round) {
    // No entries exist yet, so this first swap matters for the round flags and lengths. The second
    // one turns the new entries back so that first means a again, and restores the flags and
    // lengths: 300 and 500 become 500 and 300, then 300 and 500.
    swap_roles();
    compute_round_straight(b, a);
    swap_roles();
  } else {
    compute_straight(a, b);
    return;
  }
  // With a round wall, no crossing in any of the nine side pairs means no intersection. Straight
  // walls set the flag at their first parallel pair instead.
  no_intersection = m_anz_wws == 0;
  pair_entries();
}
