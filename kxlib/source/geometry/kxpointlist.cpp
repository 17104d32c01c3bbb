// The point list and its crossing records.
#include "kx/kxpointlist.h"

#include <cmath>

#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxnumeric.h"

namespace {

WorldPt Undefined() { return kx_point(-9876, -9876); }
bool Same(const WorldPt& a, const WorldPt& b) { return kx_points_equal(a, b); }

}  // namespace

// m_merker returns to 0 as well, so a method that rebuilds the list through clear loses its old
// value.
void wp_liste::clear() {
  m_punkte.clear();
  m_merker = 0;
}

void wp_liste::add(const WorldPt& p) {
  if (kx_point_is_defined(p)) m_punkte.push_back(p);
}
void wp_liste::add_xy(double x, double y) { add(kx_point(x, y)); }
void wp_liste::add_if_new(const WorldPt& p) {
  if (!kx_point_is_defined(p)) return;
  if (!m_punkte.empty() && Same(m_punkte.back(), p)) return;
  m_punkte.push_back(p);
}
void wp_liste::remove_last() {
  if (!m_punkte.empty()) m_punkte.pop_back();
}
// Returns the point that is last after the removal, not the one removed: from A, B, C it gives B.
// With one point or none the result is the undefined marker.
WorldPt wp_liste::pop() {
  remove_last();
  return last();
}
void wp_liste::erase(int index) {
  if (index >= 0 && index < size()) m_punkte.erase(m_punkte.begin() + index);
}
WorldPt wp_liste::get(int index) const {
  if (index < 0 || index >= size()) return Undefined();
  return m_punkte[size_t(index)];
}
double wp_liste::get_x(int index) const { return get(index).x; }
double wp_liste::get_y(int index) const { return get(index).y; }
WorldPt wp_liste::last() const { return m_punkte.empty() ? Undefined() : m_punkte.back(); }
// An index equal to the size appends through add, which drops an undefined point; other indices
// outside the list are ignored.
void wp_liste::set(int index, const WorldPt& p) {
  if (index >= 0 && index < size())
    m_punkte[size_t(index)] = p;
  else if (index == size())
    add(p);
}
void wp_liste::set_xy(int index, double x, double y) { set(index, kx_point(x, y)); }
void wp_liste::set_last(const WorldPt& p) {
  if (!m_punkte.empty()) m_punkte.back() = p;
}

bool wp_liste::append_array(const WorldPt* points, int count, bool clean) {
  if (!points) return false;
  for (int i = 0; i < count; ++i) add(points[i]);
  if (clean) remove_duplicates();
  return true;
}
bool wp_liste::append_array_reversed(const WorldPt* points, int count, bool clean) {
  if (!points) return false;
  for (int i = count - 1; i >= 0; --i) add(points[i]);
  if (clean) remove_duplicates();
  return true;
}
bool wp_liste::append(const wp_liste* other, bool clean) {
  if (!other) return false;
  std::vector<WorldPt> copy = other->m_punkte;  // other may be this list
  return append_array(copy.data(), int(copy.size()), clean);
}
bool wp_liste::append_reversed(const wp_liste* other, bool clean) {
  if (!other) return false;
  std::vector<WorldPt> copy = other->m_punkte;
  return append_array_reversed(copy.data(), int(copy.size()), clean);
}

// Both ends are inclusive and last may lie past the end: 1 to 9 of a five-point list takes points
// 1 to 4. A negative first or a last below first leaves this list untouched. Equal neighbours
// merge, so the result can be shorter than the range.
void wp_liste::copy_range(const wp_liste* other, int first, int last) {
  if (!other || last < first || first < 0) return;
  std::vector<WorldPt> source = other->m_punkte;
  clear();
  for (int i = first; i <= last && i < int(source.size()); ++i) add_if_new(source[size_t(i)]);
}

void wp_liste::add_arc(const WorldPt& centre, const WorldPt& start, const WorldPt& end, double maxStepDegrees,
                       bool reversed) {
  double r = kx_distance_2d(centre, start);
  double a0 = kx_direction_angle(centre, start), a1 = kx_direction_angle(centre, end);
  double sweep = a1 - a0;
  // The sweep follows rising angles: a start at 350 and an end at 10 degrees give -340 + 360 = 20.
  // Equal directions give 0, and then only the two ends are added, not a full circle.
  if (sweep < 0) sweep += 2 * kx_pi;
  double t = kx_deg_to_rad_value(maxStepDegrees, true);
  wp_liste arc;
  if (std::fabs(t) < 1e-10) {
    add(start);
    add(end);
    return;
  }
  int32_t n = kx_round(sweep / t);
  // At least one step keeps the division valid when n is 0. A sweep of 90 degrees at 30 gives
  // three steps, with points at 30 and 60 degrees between the ends, which go in as given.
  int32_t m = n > 1 ? n : 1;
  double step = sweep / m;
  arc.add(start);
  if (n > 1)
    for (int32_t i = 1; i < m; ++i) {
      WorldPt p;
      kx_polar_point_2d(centre, a0 + i * step, r, p);
      arc.add(p);
    }
  arc.add(end);
  if (reversed)
    append_reversed(&arc, false);
  else
    append(&arc, false);
}

void wp_liste::clamp_y_min(double y0) {
  for (WorldPt& p : m_punkte)
    if (p.y < y0) p.y = y0;
}

// Each point is compared with the last one kept, so A, A, B becomes A, B while A, B, A stays.
// Rounds repeat until one drops nothing.
void wp_liste::remove_duplicates() {
  bool changed = true;
  while (changed) {
    changed = false;
    std::vector<WorldPt> copy = m_punkte;
    clear();
    WorldPt last = Undefined();
    for (const WorldPt& p : copy) {
      if (Same(p, last)) {
        changed = true;
        continue;
      }
      add(p);
      last = p;
    }
  }
}

// Three neighbours sharing x or y lose the middle one, even where the path turns back: (0,0),
// (5,0), (3,0) becomes (0,0), (3,0). Each removal restarts the scan, because a, b and c refer into
// the vector and the triples shift.
void wp_liste::remove_redundant() {
  for (bool found = true; found;) {
    found = false;
    for (int i = 0; i + 2 < size(); ++i) {
      const WorldPt &a = m_punkte[size_t(i)], &b = m_punkte[size_t(i + 1)], &c = m_punkte[size_t(i + 2)];
      bool sameX = kx_is_equal(a.x, b.x) && kx_is_equal(b.x, c.x);
      bool sameY = kx_is_equal(a.y, b.y) && kx_is_equal(b.y, c.y);
      if (sameX || sameY) {
        erase(i + 1);
        found = true;
        break;
      }
    }
  }
  // The first loop sees only runs along an axis; this one uses segment tests and can also act on
  // slanting ones.
  for (bool found = true; found;) {
    found = false;
    for (int j = 0; j + 2 < size(); ++j) {
      const WorldPt &a = m_punkte[size_t(j)], &b = m_punkte[size_t(j + 1)], &c = m_punkte[size_t(j + 2)];
      if (kx_point_on_segment_tol(a, b, c, 1e-10) || kx_point_on_segment_tol(c, a, b, 1e-10)) {
        erase(j + 1);
        found = true;
        break;
      }
    }
  }
}

// From (0,0), (2,0), (5,0), (5,4) the loop first drops (2,0), then (0,0), and the list begins at
// (5,0). It stops at two points, so a wholly level list keeps its last two.
void wp_liste::strip_leading_horizontal() {
  for (;;) {
    int n = size();
    const std::vector<WorldPt>& p = m_punkte;
    if (n >= 4 && kx_is_equal(p[0].y, p[1].y) && kx_is_equal(p[1].y, p[2].y) && kx_is_equal(p[2].x, p[3].x))
      erase(1);
    else if (n >= 3 && kx_is_equal(p[0].y, p[1].y))
      erase(0);
    else
      return;
  }
}

void wp_liste::remove_returns() {
  while (size() >= 3) {
    // Dropping a turning point leaves its two equal neighbours side by side: A, B, C, D, C, E
    // loses D, and the next round's cleaning turns A, B, C, C, E into A, B, C, E.
    remove_duplicates();
    int n = size();
    // With two points left the cyclic look compares a point with itself (the
    // point two places before point 0 is point 0) and would drop the other
    // point as a return that is none; such a list has no return to remove.
    if (n < 3) return;
    int skip = -1;
    for (int i = 0; i < n && skip < 0; ++i) {
      // The index wraps, so the list is treated as closed and a return across its ends is found
      // too.
      int before = (i - 2 + n) % n;
      if (Same(m_punkte[size_t(before)], m_punkte[size_t(i)])) skip = (i - 1 + n) % n;
    }
    std::vector<WorldPt> copy = m_punkte;
    clear();
    for (int i = 0; i < n; ++i)
      if (i != skip) add(copy[size_t(i)]);
    if (skip < 0) return;
  }
}

void wp_liste::remove_collinear() {
  std::vector<WorldPt> copy = m_punkte;
  clear();
  int n = int(copy.size());
  if (n == 0) return;
  add(copy[0]);
  WorldPt taken = copy[0];
  for (int i = 1; i + 1 < n; ++i) {
    // The incoming direction is measured from the last point kept, so on a slow bend small changes
    // add up until a point stays. From (0,0), (1,0), (2,0), (2,3) only (1,0) is dropped.
    double in = kx_direction_angle(taken, copy[size_t(i)]);
    double out = kx_direction_angle(copy[size_t(i)], copy[size_t(i + 1)]);
    if (kx_is_equal_1e8(in, out)) continue;
    add(copy[size_t(i)]);
    taken = copy[size_t(i)];
  }
  if (n > 1) add(copy[size_t(n - 1)]);
}

void wp_liste::thin_out(double fraction) {
  if (fraction >= 0.999) return;
  std::vector<WorldPt> copy = m_punkte;
  clear();
  int n = int(copy.size());
  if (n == 0) return;
  add(copy[0]);
  double d = fraction, c = 1 - fraction, e = 1, k = 1;
  for (int i = 1; i + 1 < n; ++i) {
    if (d > c) {
      e += 1;
      d = fraction / e;
    } else {
      add(copy[size_t(i)]);
      k += 1;
      c = (1 - fraction) / k;
    }
  }
  // The test on n keeps a one-point list from receiving its only point twice.
  if (n > 1) add(copy[size_t(n - 1)]);
}

// The comparison starts with the target's last point, so a shared joint appears once: a target
// ending in B, given B, C, receives only C. The copy lets the target be this list.
void wp_liste::append_to(wp_liste* target, bool reversed) const {
  if (!target) return;
  std::vector<WorldPt> copy = m_punkte;
  WorldPt previous = target->last();
  int n = int(copy.size());
  for (int k = 0; k < n; ++k) {
    const WorldPt& p = copy[size_t(reversed ? n - 1 - k : k)];
    if (Same(p, previous)) continue;
    previous = p;
    target->add(p);
  }
}

void wp_liste::append_to_array(int capacity, WorldPt* array, int& count, bool reversed) const {
  if (!array || count < 0) return;
  wp_liste scratch;
  for (int i = 0; i < count; ++i) scratch.add(array[i]);
  int gathered = scratch.size();
  append_to(&scratch, reversed);
  // Nothing is written unless the whole result stays below capacity: with 10, six held and three
  // new points are stored, six and four are not. Only a changed count tells the caller that points
  // were added.
  if (scratch.size() > gathered && scratch.size() < capacity) {
    for (int i = gathered; i < scratch.size(); ++i) array[i] = scratch.m_punkte[size_t(i)];
    count = scratch.size();
  }
}

void wp_liste::to_3d(bool section, double value, wp3_array& target, bool reversed) const {
  int n = size();
  for (int k = 0; k < n; ++k) {
    const WorldPt& p = m_punkte[size_t(reversed ? n - 1 - k : k)];
    // In a section the value becomes the second coordinate and the list's y the third: (3, 2) with
    // 7 gives (3, 7, 2), and in plan (3, 2, 7).
    WorldPt3 q = section ? WorldPt3{p.x, value, p.y} : WorldPt3{p.x, p.y, value};
    if (!target.empty() && kx_points_equal_1e10(target.back(), q)) continue;
    target.push_back(q);
  }
}
void wp_liste::to_3d_plan(double z, wp3_array& target, bool reversed) const { to_3d(false, z, target, reversed); }
void wp_liste::to_3d_section(double y3, wp3_array& target, bool reversed) const {
  to_3d(true, y3, target, reversed);
}

void wp_liste::to_3d_array(bool section, int capacity, double value, WorldPt3* array, int& count,
                           bool reversed) const {
  if (!array || count < 0 || count > capacity) return;
  wp3_array scratch(array, array + count);
  to_3d(section, value, scratch, reversed);
  if (int(scratch.size()) < capacity) {
    for (size_t i = size_t(count); i < scratch.size(); ++i) array[i] = scratch[i];
    count = int(scratch.size());
  }
}
void wp_liste::to_3d_plan_array(int capacity, double z, WorldPt3* array, int& count, bool reversed) const {
  to_3d_array(false, capacity, z, array, count, reversed);
}
void wp_liste::to_3d_section_array(int capacity, double y3, WorldPt3* array, int& count, bool reversed) const {
  to_3d_array(true, capacity, y3, array, count, reversed);
}

// The result is true only when an edge lies level at h, with xFrom and xTo in list order.
// Crossings are delivered through xFrom and xTo with a result of false; if there are none, both
// keep the caller's values.
bool wp_liste::horizontal_cut(double h, double& xFrom, double& xTo) const {
  int n = size();
  if (n < 2) return false;
  WorldPt a = kx_point(m_punkte[0].x - 10, h), b = kx_point(m_punkte[size_t(n - 1)].x + 10, h);
  WorldPt found[2];
  int crossings = 0;
  for (int i = 1; i < n; ++i) {
    const WorldPt &s = m_punkte[size_t(i - 1)], &e = m_punkte[size_t(i)];
    if (kx_is_equal(s.y, e.y)) {
      if (kx_is_equal(s.y, h)) {
        xFrom = s.x;
        xTo = e.x;
        return true;
      }
      continue;
    }
    bool parallel = false, within = false;
    WorldPt p;
    kx_line_intersection_2d(a, b, s, e, parallel, within, p);
    if (parallel || !within) continue;
    // A cut through a shared corner can turn up on both adjoining edges, so a second point equal
    // to the first is not counted. Crossings after the second are ignored, which keeps found
    // within its two places.
    if (crossings == 0 || (crossings == 1 && !Same(p, found[0]))) found[crossings++] = p;
  }
  if (crossings == 2) {
    xFrom = std::fmin(found[0].x, found[1].x);
    xTo = std::fmax(found[0].x, found[1].x);
  } else if (crossings == 1) {
    xFrom = xTo = found[0].x;
  }
  return false;
}

void wp_schnittpunkt::reset() {
  index[0] = index[1] = -1;
  point = Undefined();
  value = 0;
}

// Orders crossings along one list: first by index, then by distance from the point at that index.
// With both at index 2, one 3 away comes before one 5 away. Equal crossings give false both ways,
// as a sort predicate must.
bool wp_schnittpunkt_vor(int16_t k, const wp_liste& list0, const wp_liste& list1, const wp_schnittpunkt& a,
                         const wp_schnittpunkt& b) {
  int side = k == 1 ? 1 : 0;
  const wp_liste& list = side == 0 ? list0 : list1;
  if (a.index[side] != b.index[side]) return a.index[side] < b.index[side];
  WorldPt start = list.get(a.index[side]);
  return kx_distance_2d(start, a.point) < kx_distance_2d(start, b.point);
}
