/*
 * Finds the grades that break the global limits and selects them. The work starts in
 * grade_select_critical, which has the document's grades gathered and read into parallel arrays,
 * one index per grade. Their segments then go through a sweep that flags crossings, and each
 * readable record is judged against the limits together with its crossing flag. Nothing is kept
 * between calls.
 */
#include "HBNetwork.h"

#include "HBGrade.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"

#include <algorithm>
#include <cmath>

namespace {

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

bool SamePoint(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) < 1e-8 && std::fabs(ay - by) < 1e-8;
}

// Whether two segments touch in a way a grade network forbids: a proper
// crossing, an end lying inside the other segment, or a common stretch on
// one line. Meeting at a common end point only is allowed.
bool Conflict(const grade_segment& a, const grade_segment& b) {
  const double rx = a.x2 - a.x1, ry = a.y2 - a.y1, sx = b.x2 - b.x1, sy = b.y2 - b.y1;
  const double la = std::hypot(rx, ry), lb = std::hypot(sx, sy);
  // Keeps the divisions by la and lb below defined; an unread grade, left as an all-zero segment,
  // also ends here.
  if (la < 1e-8 || lb < 1e-8) return false;
  const double denom = Cross(rx, ry, sx, sy);
  const double qpx = b.x1 - a.x1, qpy = b.y1 - a.y1;
  const double eps = 1e-9 * std::max(la, lb);
  // The cross product is la * lb times the sine of the angle, so this test depends on direction
  // alone, not on length.
  if (std::fabs(denom) <= 1e-12 * la * lb) {
    // Parallel: a conflict only on one line with a common stretch.
    if (std::fabs(Cross(qpx, qpy, rx, ry)) / la > eps) return false;
    // Positions of b's ends along a, where 0 is a's start and 1 its end. With a from (0,0) to
    // (10,0) and b from (4,0) to (14,0), t0 is 0.4 and t1 is 1.4; clipped to 0.4..1 they share 6
    // units, a conflict. With b starting at (10,0) the shared length is 0, so end-to-end grades
    // pass.
    const double t0 = (qpx * rx + qpy * ry) / (la * la);
    const double t1 = t0 + (sx * rx + sy * ry) / (la * la);
    const double lo = std::max(0.0, std::min(t0, t1)), hi = std::min(1.0, std::max(t0, t1));
    return (hi - lo) * la > eps;
  }
  const double t = Cross(qpx, qpy, sx, sy) / denom, u = Cross(qpx, qpy, rx, ry) / denom;
  // eps is a length, while t and u are fractions of a segment, hence the division.
  const double ta = eps / la, tb = eps / lb;
  if (t < -ta || t > 1 + ta || u < -tb || u > 1 + tb) return false;
  const double px = a.x1 + t * rx, py = a.y1 + t * ry;
  const bool endOfA = SamePoint(px, py, a.x1, a.y1) || SamePoint(px, py, a.x2, a.y2);
  const bool endOfB = SamePoint(px, py, b.x1, b.y1) || SamePoint(px, py, b.x2, b.y2);
  // With a from (0,0) to (10,0) and b from (5,0) to (5,5), t is 0.5 and u is 0: the point ends b
  // but not a, so it conflicts.
  return !(endOfA && endOfB);
}

}  // namespace

std::vector<bool> grade_crossing_grades(const std::vector<grade_segment>& grades) {
  std::vector<bool> out(grades.size(), false);
  // Sweep over x: only grades whose x ranges overlap are compared.
  std::vector<size_t> order(grades.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto lowX = [&](size_t i) { return std::min(grades[i].x1, grades[i].x2); };
  auto highX = [&](size_t i) { return std::max(grades[i].x1, grades[i].x2); };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lowX(a) < lowX(b); });
  for (size_t k = 0; k < order.size(); ++k) {
    const size_t i = order[k];
    const double end = highX(i) + 1e-8;
    const double loY = std::min(grades[i].y1, grades[i].y2) - 1e-8, hiY = std::max(grades[i].y1, grades[i].y2) + 1e-8;
    // Ascending low x lets the first grade beyond end stop the loop, as later ones start no
    // further left.
    for (size_t m = k + 1; m < order.size() && lowX(order[m]) <= end; ++m) {
      const size_t j = order[m];
      if (std::max(grades[j].y1, grades[j].y2) < loY || std::min(grades[j].y1, grades[j].y2) > hiY) continue;
      if (Conflict(grades[i], grades[j])) out[i] = out[j] = true;
    }
  }
  return out;
}

bool grade_is_critical(const hoehenpunkte& g, const hoehenpunkte& o, bool crosses) {
  if (!g.has_global(8)) return false;
  // The limits themselves are allowed: with a range of 0 to 1, a slope of 1 passes.
  if (g.has_global(1) && (o.m_neigung_in_proz < g.neigung_von_glob || o.m_neigung_in_proz > g.neigung_bis_glob))
    return true;
  if (g.has_global(2) && (o.m_pkt_1 < g.hoehe_von_glob || o.m_pkt_1 > g.hoehe_bis_glob ||
                          o.m_pkt_2 < g.hoehe_von_glob || o.m_pkt_2 > g.hoehe_bis_glob))
    return true;
  return g.has_global(4) && crosses;
}

void grade_collect_grades(KDObjectHandle h, CallBackBlock*, void* env) {
  if (is_grade_object(h)) static_cast<handles_in_zeichnung_array*>(env)->add_item(&h);
}

void grade_collect_all(int16_t options, handles_in_zeichnung_array& out) {
  out.clear();
  gSDK->ForEachObject(options, grade_collect_grades, &out);
}

void grade_read_for_checks(int16_t options, grade_checks& out) {
  grade_collect_all(options, out.grades);
  const size_t n = size_t(out.grades.size());
  out.records.assign(n, hoehenpunkte());
  out.readable.assign(n, false);
  std::vector<grade_segment> segments(n);
  for (size_t i = 0; i < n; ++i) {
    const KDObjectHandle o = *out.grades.item_at(int(i));
    out.readable[i] = out.records[i].aus_objekt_lesen(o).is_ok();
    // The segment stays zero-length, so indexes keep matching and the grade crosses nothing.
    if (!out.readable[i]) continue;
    TransformMatrix m;
    JD_GetEntityMatrix(gHostCallBack, o, &m);
    const double ox = m.mat[3][0], oy = m.mat[3][1];
    const hoehenpunkte& r = out.records[i];
    segments[i] = grade_segment{r.m_start_pkt.x + ox, r.m_start_pkt.y + oy, r.m_end_pkt.x + ox, r.m_end_pkt.y + oy};
  }
  out.crossing = grade_crossing_grades(segments);
}

// The grades breaking the slope range (global bit 1), else the height range
// (bit 2), else crossing or overlapping another grade (bit 4) become the
// selection; whether the marks are shown (bit 8) does not matter here.
void grade_select_critical(CallBackBlock*, const hoehenpunkte& limits) {
  hoehenpunkte g = limits;
  // A negative value would count as having high bits set; from 0, only bit 8 is added and no limit
  // applies.
  if (g.m_flags_globals < 0) g.m_flags_globals = 0;
  g.m_flags_globals |= 8;
  grade_checks c;
  grade_read_for_checks(38, c);
  gSDK->DeselectAllObjects();
  for (int i = 0; i < c.grades.size(); ++i)
    if (c.readable[size_t(i)] && grade_is_critical(g, c.records[size_t(i)], c.crossing[size_t(i)]))
      JD_SetObjectSelected(gHostCallBack, *c.grades.item_at(i), true);
}
