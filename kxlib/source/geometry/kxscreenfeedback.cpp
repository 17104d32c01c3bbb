/*
 * Draws lines, polygons, markers, arcs and ellipses as feedback through the host. Straight shapes
 * all end in HostLine; curves go to a host routine where it can draw them, and otherwise become 24
 * chords that take the same way. The metric functions take offsets in metres from a base point in
 * document units, scale them and turn them with a rotated plan before handing them on. The state
 * they share is the host's drawing mode: some functions set it for the length of a call through
 * ModeScope, the others draw in whatever mode is current.
 */
#include "kx/kxscreenfeedback.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxbounds.h"
#include "kx/kxgeom2d.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"

namespace {

constexpr int16_t kDrawingMode = 250;   // preference read, host variable written
constexpr int16_t kPlanRotated = 92;    // one byte: offsets and angles follow the plan rotation
constexpr int16_t kPlanRotation = 93;   // degrees
constexpr double kPi = 3.14159265358979323846;

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

WorldPt Add(const WorldPt& a, const WorldPt& b) { return Pt(a.x + b.x, a.y + b.y); }

// Reads the drawing mode, sets the given one (when one is given) for its
// lifetime and puts the one read back, also when the drawing leaves by an
// exception.
class ModeScope {
 public:
  // The mode is read even when none is to be set; fActive then keeps both constructor and
  // destructor from writing it. Nested scopes unwind in reverse order, so each puts back what it
  // found.
  ModeScope(CallBackBlock* cb, int16_t mode)
      : fActive(mode != kx_feedback_mode_current), fHeld(kx_get_preference_short(cb, kDrawingMode)) {
    if (fActive) kx_set_host_variable_short(gHostCallBack, kDrawingMode, mode, true);
  }
  ~ModeScope() {
    if (fActive) kx_set_host_variable_short(gHostCallBack, kDrawingMode, fHeld, true);
  }
  // A copy would restore the mode a second time, possibly after someone else had changed it.
  ModeScope(const ModeScope&) = delete;
  ModeScope& operator=(const ModeScope&) = delete;

 private:
  bool fActive;
  int16_t fHeld;
};

bool PlanRotated() {
  uint8_t flag = 0;
  return gSDK && gSDK->GetHostVariable(kPlanRotated, &flag) && flag != 0;
}

// Routines 188, 1378, 129 and 187 go by the names and arguments of the
// host's routine table (JD_Routine188, JD_Routine1378, JD_Routine129 with a
// point and two values, JD_Routine187), where they are defined; the feedback
// drawing knows them as JD_PixelsToLength, JD_TransformVector2D,
// JD_DrawFeedbackArc (with a rectangle) and JD_DrawFeedbackOval.
double PixelsToLength(CallBackBlock* cb, int16_t pixels) {
  double length = 0;
  JD_Routine188(cb, pixels, &length);
  return length;
}

void TurnVector(CallBackBlock* cb, WorldPt& v) { JD_Routine1378(cb, &v); }

// A line straight through the host's feedback, as two 3D points at height 0.
void HostLine(CallBackBlock*, const WorldPt& from, const WorldPt& to) {
  WorldPt3 a, b;
  a.x = from.x;
  a.y = from.y;
  a.z = 0;
  b.x = to.x;
  b.y = to.y;
  b.z = 0;
  if (gSDK) gSDK->DrawFeedbackLine(a, b);
}

// An offset in metres as document millimetres, turned with the plan when
// the host asks for it.
WorldPt MetricOffset(CallBackBlock* cb, const WorldPt& metres, bool rotated) {
  // The base point is not turned, as it is already a place in the drawing; callers add it
  // afterwards.
  WorldPt v = Pt(kx_scale_by_1000(metres.x), kx_scale_by_1000(metres.y));
  if (rotated) TurnVector(cb, v);
  return v;
}

// The host draws arcs and ovals itself only in a plan container (or when
// there is no container at all).
bool HostDrawsCurves() {
  if (!gSDK) return true;
  KDObjectHandle container = gSDK->GetCurrentContainer();
  return !container || gSDK->GetContainerKind(container) == kx_plan_container_kind;
}

bool ValidRect(const WorldRect& r) { return r.top >= r.bottom && r.right >= r.left; }

// Closes the shape by joining the last point to the first. It sets no drawing mode, so the current
// one applies.
void DrawPolygon(CallBackBlock* cb, const WorldPt* points, int count) {
  if (!points || count < 1) return;
  for (int i = 0; i < count; ++i) HostLine(cb, points[i], points[(i + 1) % count]);
}

// Draws one line on each side, offset away from the given segment, which itself is not drawn. From
// (0, 0) to (10, 0) with offset 2, left is (0, 2) and right is (0, -2). Equal points return early,
// since the length is a divisor.
void ParallelLine(CallBackBlock* cb, const WorldPt& from, const WorldPt& to, double offset) {
  if (kx_points_equal_2d(from, to)) return;
  const double length = kx_distance_2d(from, to);
  // The segment's direction turned a quarter to the left, times the offset.
  const WorldPt left = Pt(-(to.y - from.y) / length * offset, (to.x - from.x) / length * offset);
  kx_draw_feedback_line_mode3(cb, Add(from, left), Add(to, left));
  const WorldPt right = Pt(-left.x, -left.y);
  kx_draw_feedback_line_mode3(cb, Add(from, right), Add(to, right));
}

}  // namespace

void kx_draw_feedback_line(CallBackBlock* cb, const WorldPt& from, const WorldPt& to, int16_t mode) {
  ModeScope scope(cb, mode);
  HostLine(cb, from, to);
}

void kx_draw_feedback_line_mode3(CallBackBlock* cb, const WorldPt& from, const WorldPt& to) {
  kx_draw_feedback_line(cb, from, to, kx_feedback_mode_tool);
}

void kx_draw_feedback_line_plain(CallBackBlock* cb, const WorldPt& from, const WorldPt& to) {
  kx_draw_feedback_line(cb, from, to, kx_feedback_mode_current);
}

void kx_draw_feedback_polygon(CallBackBlock* cb, const WorldPt* points, int16_t count) {
  DrawPolygon(cb, points, count);
}

void kx_draw_feedback_triangle(CallBackBlock* cb, const WorldPt& a, const WorldPt& b, const WorldPt& c) {
  const WorldPt points[3] = {a, b, c};
  kx_draw_feedback_polygon(cb, points, 3);
}

// Draws the polygon and smaller copies of it shrunk towards the average of its vertices. The
// caller's array serves as working space for the copies and gets its points back at the end, so it
// must be writable. Counts outside 1 to 19 draw nothing.
void kx_draw_feedback_highlight(CallBackBlock* cb, WorldPt* points, int16_t count) {
  if (!points || count < 1 || count > 19) return;
  DrawPolygon(cb, points, count);
  WorldPt c = Pt(0, 0);
  for (int i = 0; i < count; ++i) {
    c.x += points[i].x;
    c.y += points[i].y;
  }
  c.x /= count;
  c.y /= count;
  std::vector<double> angle(count), distance(count);
  double mean = 0;
  for (int i = 0; i < count; ++i) {
    angle[i] = kx_direction_angle(c, points[i]);
    distance[i] = kx_distance_2d(c, points[i]);
    mean += distance[i];
  }
  mean /= count;
  const std::vector<WorldPt> kept(points, points + count);
  // The rings stay at least three pixels apart where the polygon is large
  // enough: at most 11, at least 4.
  const double threePixels = PixelsToLength(cb, 3);
  // With three pixels worth 10 units and a mean distance of 70, the count falls from 11 to 7,
  // where 70 / 7 is no longer below 10. The loop below then draws six inner rings, as the outline
  // is already there.
  int rings = 11;
  while (threePixels > mean / rings && rings > 4) --rings;
  for (int k = 1; k < rings; ++k) {
    // Each ring is computed from the stored angles and distances and not from the ring before, so
    // rounding does not add up.
    for (int i = 0; i < count; ++i) kx_polar_point_2d(c, angle[i], k * distance[i] / rings, points[i]);
    DrawPolygon(cb, points, count);
  }
  std::copy(kept.begin(), kept.end(), points);
}

void kx_draw_feedback_highlight_triangle(CallBackBlock* cb, const WorldPt& a, const WorldPt& b, const WorldPt& c) {
  WorldPt points[3] = {a, b, c};
  kx_draw_feedback_highlight(cb, points, 3);
}

void kx_draw_feedback_double_line(CallBackBlock* cb, const kx_feedback_segment& segment) {
  if (kx_points_equal_2d(segment.from, segment.to)) return;
  // One and a half pixels to either side leave three pixels between the lines.
  ParallelLine(cb, segment.from, segment.to, 1.5 * PixelsToLength(cb, 1));
}

void kx_draw_feedback_double_line_wide(CallBackBlock* cb, const WorldPt& from, const WorldPt& to, int16_t widthPixels) {
  if (kx_points_equal_2d(from, to)) return;
  ParallelLine(cb, from, to, widthPixels * PixelsToLength(cb, 1) * 0.5);
}

// sizePixels is the reach from the centre along each axis, so the cross spans twice that. Its arms
// go through TurnVector without a look at PlanRotated, unlike the metric offsets.
void kx_draw_feedback_x_marker(CallBackBlock* cb, const WorldPt& centre, int16_t sizePixels) {
  if (sizePixels < 1) return;
  const double b = PixelsToLength(cb, sizePixels);
  WorldPt v[4] = {Pt(b, b), Pt(-b, -b), Pt(-b, b), Pt(b, -b)};
  for (WorldPt& p : v) TurnVector(cb, p);
  kx_draw_feedback_line_plain(cb, Add(centre, v[0]), Add(centre, v[1]));
  kx_draw_feedback_line_plain(cb, Add(centre, v[2]), Add(centre, v[3]));
}

void kx_draw_feedback_line_metric(CallBackBlock* cb, const WorldPt& base, const WorldPt& a, const WorldPt& b) {
  const bool rotated = PlanRotated();
  kx_draw_feedback_line_mode3(cb, Add(base, MetricOffset(cb, a, rotated)), Add(base, MetricOffset(cb, b, rotated)));
}

void kx_draw_feedback_rect_metric(CallBackBlock* cb, const WorldPt& base, const WorldPt& a, const WorldPt& b) {
  // a and b are opposite corners. All four are formed before any turning, so the rectangle turns
  // as a whole with the plan.
  const WorldPt corners[4] = {a, Pt(b.x, a.y), b, Pt(a.x, b.y)};
  for (int i = 0; i < 4; ++i) kx_draw_feedback_line_metric(cb, base, corners[i], corners[(i + 1) % 4]);
}

void kx_draw_feedback_polyline_metric(CallBackBlock* cb, const WorldPt& base, const WorldPt* points, int32_t count) {
  if (!points || count < 2) return;
  const bool rotated = PlanRotated();
  WorldPt previous = Add(base, MetricOffset(cb, points[0], rotated));
  for (int32_t i = 1; i < count; ++i) {
    const WorldPt next = Add(base, MetricOffset(cb, points[i], rotated));
    kx_draw_feedback_line_mode3(cb, previous, next);
    previous = next;
  }
}

// Centre and radius are in metres, angles in degrees. On a rotated plan the centre offset is
// turned and the start angle reduced by the plan rotation; the sweep is relative and stays. A null
// pointer draws nothing.
void kx_draw_feedback_circle_arc_metric(CallBackBlock* cb, const WorldPt& base, const WorldPt& centre,
                                        const double* radius, const double* startDegrees,
                                        const double* sweepDegrees) {
  if (!radius || !startDegrees || !sweepDegrees) return;
  const double r = kx_scale_by_1000(*radius);
  const bool rotated = PlanRotated();
  double start = *startDegrees;
  const WorldPt offset = MetricOffset(cb, centre, rotated);
  if (rotated) start -= kx_get_preference_real(cb, kPlanRotation);
  const WorldPt m = Add(base, offset);
  WorldRect square;
  square.top = m.y + r;
  square.left = m.x - r;
  square.bottom = m.y - r;
  square.right = m.x + r;
  // The arc function sets no mode itself, so the scope has to be open around the call.
  ModeScope scope(cb, kx_feedback_mode_tool);
  kx_draw_feedback_arc_in_rect(cb, square, start, *sweepDegrees);
}

void kx_draw_feedback_arc_3points_metric(CallBackBlock* cb, const WorldPt& base, const WorldPt& centre,
                                         const WorldPt& start, const WorldPt& end, bool fullCircle,
                                         bool clockwise) {
  const double radius = kx_distance_2d(centre, start);
  double a = 0, sweep = 360;
  if (!fullCircle) {
    a = kx_direction_angle_deg(centre, start);
    // Only the direction of end counts; the radius comes from start. Directions of 350 and 10 give
    // e = -340, which stays for clockwise and becomes 20 otherwise. With e = 0 a clockwise arc is
    // a full turn and the other has no sweep.
    const double e = kx_direction_angle_deg(centre, end) - a;
    if (clockwise)
      sweep = e >= 0 ? -(360 - e) : e;
    else
      sweep = e < 0 ? e + 360 : e;
  }
  kx_draw_feedback_circle_arc_metric(cb, base, centre, &radius, &a, &sweep);
}

void kx_draw_feedback_arc_in_rect(CallBackBlock* cb, const WorldRect& rect, double startDegrees,
                                  double sweepDegrees) {
  if (!PlanRotated() && HostDrawsCurves()) {
    // The routine reads the whole rectangle at the address of its first
    // point: two host points in a row have the rectangle's layout.
    const WorldPt box[2] = {Pt(rect.left, rect.top), Pt(rect.right, rect.bottom)};
    static_assert(sizeof(box) == sizeof(WorldRect));
    JD_Routine129(cb, box[0], startDegrees, sweepDegrees);
    return;
  }
  WorldPt c = Pt(0, 0);
  double hx = 0, hy = 0;
  if (ValidRect(rect)) {
    c = Pt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    hx = (rect.right - rect.left) / 2;
    hy = (rect.top - rect.bottom) / 2;
  }
  // The curve is a circle of the smaller half extent, stretched along the longer axis: hx = 30 and
  // hy = 10 give r0 = 10 and sx = 3. A radius near zero keeps both factors at 1 and avoids the
  // division.
  const double r0 = std::min(hx, hy);
  double sx = 1, sy = 1;
  if (std::fabs(r0) >= 1e-10) {
    if (hx > hy)
      sx = hx / hy;
    else
      sy = hy / hx;
  }
  // fmod keeps the sign of its argument, so -30 stays negative and becomes 330 here.
  double start = std::fmod(startDegrees, 360.0);
  if (start < 0) start += 360.0;
  start = start * kPi / 180.0;
  const double direction = sweepDegrees < 0 ? -1.0 : 1.0;
  const double magnitude = std::fabs(sweepDegrees);
  // From 359.9 degrees on, the sweep counts as one full turn. The exact comparison with 2 * kPi in
  // the loop works because this same expression assigns the value.
  const double swept = magnitude < 359.9 ? magnitude * kPi / 180.0 : 2 * kPi;
  auto at = [&](double t) { return Pt(c.x + r0 * std::cos(t) * sx, c.y + r0 * std::sin(t) * sy); };
  WorldPt previous = at(start);
  for (int k = 1; k <= 24; ++k) {
    // The last vertex of a full turn is the first one, exactly.
    const WorldPt next = swept == 2 * kPi && k == 24 ? at(start) : at(start + direction * k * swept / 24);
    kx_draw_feedback_line_plain(cb, previous, next);
    previous = next;
  }
}

void kx_draw_feedback_ellipse(CallBackBlock* cb, const WorldPt& centre, double halfX, double halfY, bool mode3) {
  // Only the mode-3 form reads and sets the drawing mode.
  std::optional<ModeScope> scope;
  if (mode3) scope.emplace(cb, kx_feedback_mode_tool);
  WorldRect r;
  r.top = centre.y + halfY;
  r.left = centre.x - halfX;
  r.bottom = centre.y - halfY;
  r.right = centre.x + halfX;
  // The same test as in the arc function, so a call made from here takes the chord branch there.
  if (PlanRotated() || !HostDrawsCurves())
    kx_draw_feedback_arc_in_rect(cb, r, 0, 360);
  else
    JD_Routine187(cb, r);
}

void kx_draw_feedback_circle(CallBackBlock* cb, const WorldPt& centre, double radius) {
  kx_draw_feedback_ellipse(cb, centre, radius, radius, false);
}

void kx_draw_feedback_ellipse_plain(CallBackBlock* cb, const WorldPt& centre, double halfX, double halfY) {
  kx_draw_feedback_ellipse(cb, centre, halfX, halfY, false);
}

void kx_draw_feedback_ellipse_mode3(CallBackBlock* cb, const WorldPt& centre, double halfX, double halfY) {
  kx_draw_feedback_ellipse(cb, centre, halfX, halfY, true);
}
