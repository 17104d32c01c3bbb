/*
 * Carries symbol coordinates from their local space to the output and replaces curves by point
 * lists. Each transform reads the shared gGeo: a point or box first goes through the symbol's own
 * angle and scale, then through the open groups from the last pushed to the first, paths before
 * composites, and last through the mirror. Callers therefore set the scaling flag, orientations
 * and bounds and push the enclosing groups before they transform a symbol. The flattening
 * functions work on the coordinates as they stand in the symbol, put the points in a new block and
 * hand that block to the symbol.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Symbols.h"

namespace wmfconv {

GeometryState gGeo;

// Converting a floating-point value that does not fit the integer type is undefined in C++, so NaN
// and both limits are sorted out before the cast. NaN is the one value that differs from itself.
// In range, the fraction is dropped: -3.7 gives -3.
int32_t TruncTo32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return int32_t(v);
}

int16_t TruncTo16(double v) {
  if (!(v == v)) return 0;
  if (v >= 32767.0) return 32767;
  if (v <= -32768.0) return -32768;
  return int16_t(v);
}

namespace {

constexpr float kPi = 3.14159f;

// Turns the point about the origin, with the angle in tenths of a degree: 900 is a quarter turn
// and takes (100, 0) to (0, -100). Both inputs are copied to dx and dy first, because the new y
// still needs the old x.
void Rotate(int32_t* x, int32_t* y, int16_t angle) {
  float t = (float(angle) / 1800.0f) * kPi;
  float s = std::sin(t), c = std::cos(t);
  float dx = float(*x), dy = float(*y);
  *x = TruncTo32(dy * s + dx * c);
  *y = TruncTo32(dy * c - dx * s);
}

// One group's share of the chain: rotate, scale, then shift by the group's anchor. A point at x =
// 100 in a group with scale 0.8 and anchorX 10 ends at 90. Without groupScaling the anchor is not
// added either, so only the rotation remains.
void GroupStep(int32_t* x, int32_t* y, const GroupEntry& g) {
  if (g.symbol->angle > 0) Rotate(x, y, g.symbol->angle);
  if (gGeo.groupScaling) {
    *x = TruncTo32(float(*x) * g.sx) + g.symbol->anchorX;
    *y = TruncTo32(float(*y) * g.sy) + g.symbol->anchorY;
  }
}

// Own scale: only groups and symbols with an extra width or height carry one.
void OwnScale(int32_t* x, int32_t* y, const ConvSymbol* s) {
  if (!gGeo.groupScaling) return;
  // Each axis is handled on its own: a symbol with an extra width but no extra height is scaled
  // and shifted in x and keeps its y as it is.
  if (s->extraWidth) {
    float sx = GroupScale(s->right - s->left, s->extraWidth);
    *x = TruncTo32(float(*x) * sx) + s->anchorX;
  }
  if (s->extraHeight) {
    float sy = GroupScale(s->bottom - s->top, s->extraHeight);
    *y = TruncTo32(float(*y) * sy) + s->anchorY;
  }
}

// Steps 3 to 5 of the chain: the open groups and the mirror.
void GroupsAndMirror(int32_t* x, int32_t* y) {
  // Reverse iteration applies the group pushed last, the innermost one, first. Only the group
  // steps run here; the mirror is applied by TransformPoint afterwards.
  for (auto it = gGeo.paths.rbegin(); it != gGeo.paths.rend(); ++it) GroupStep(x, y, *it);
  for (auto it = gGeo.composites.rbegin(); it != gGeo.composites.rend(); ++it) GroupStep(x, y, *it);
}

// A negative target orientation turns the mirror off. Otherwise x flips when exactly one of the
// two orientations is 0 or 1; FlipY does the same with 0 and 3. Source 0 and target 2 differ in
// both tests, so both axes flip, while source 0 and target 1 flip y alone.
bool FlipX() {
  if (gGeo.targetOrientation < 0) return false;
  auto right = [](int c) { return c == 0 || c == 1; };
  return right(gGeo.sourceOrientation) != right(gGeo.targetOrientation);
}
bool FlipY() {
  if (gGeo.targetOrientation < 0) return false;
  auto down = [](int c) { return c == 0 || c == 3; };
  return down(gGeo.sourceOrientation) != down(gGeo.targetOrientation);
}

// Reflects within the bounds in gGeo, so that the minimum and maximum trade places: with bounds 10
// to 110, x = 30 becomes 90.
void Mirror(int32_t* x, int32_t* y) {
  if (FlipX()) *x = gGeo.minX + gGeo.maxX - *x;
  if (FlipY()) *y = gGeo.minY + gGeo.maxY - *y;
}

// The box version of TransformPoint, with the same order of steps. It gives a true result only for
// quarter turns, since a box turned by another angle is no longer a box; NeedsPolygon tells which
// symbols must become polygons instead.
void RectChain(int32_t r[4], const ConvSymbol* s) {
  auto corners = [&](int16_t angle) {
    // An angle that is not a positive multiple of 900 leaves the box unturned.
    if (angle <= 0 || angle % 900 != 0) return;
    // All four corners are turned and their extremes taken, because after a quarter turn the old
    // top left corner need not be the new one. This also leaves left <= right and top <= bottom.
    int32_t xs[4] = {r[0], r[2], r[2], r[0]}, ys[4] = {r[1], r[1], r[3], r[3]};
    for (int i = 0; i < 4; ++i) Rotate(&xs[i], &ys[i], angle);
    r[0] = *std::min_element(xs, xs + 4);
    r[2] = *std::max_element(xs, xs + 4);
    r[1] = *std::min_element(ys, ys + 4);
    r[3] = *std::max_element(ys, ys + 4);
  };
  corners(s->angle);
  OwnScale(&r[0], &r[1], s);
  OwnScale(&r[2], &r[3], s);
  auto group = [&](const GroupEntry& g) {
    corners(g.symbol->angle);
    if (gGeo.groupScaling) {
      r[0] = TruncTo32(float(r[0]) * g.sx) + g.symbol->anchorX;
      r[2] = TruncTo32(float(r[2]) * g.sx) + g.symbol->anchorX;
      r[1] = TruncTo32(float(r[1]) * g.sy) + g.symbol->anchorY;
      r[3] = TruncTo32(float(r[3]) * g.sy) + g.symbol->anchorY;
    }
  };
  for (auto it = gGeo.paths.rbegin(); it != gGeo.paths.rend(); ++it) group(*it);
  for (auto it = gGeo.composites.rbegin(); it != gGeo.composites.rend(); ++it) group(*it);
  if (FlipX()) {
    // The mirrored right edge becomes the new left edge. Both values are worked out before either
    // is stored, so that the order of the edges survives the flip.
    int32_t l = gGeo.minX + gGeo.maxX - r[2], rr = gGeo.minX + gGeo.maxX - r[0];
    r[0] = l;
    r[2] = rr;
  }
  if (FlipY()) {
    int32_t t = gGeo.minY + gGeo.maxY - r[3], b = gGeo.minY + gGeo.maxY - r[1];
    r[1] = t;
    r[3] = b;
  }
}

// Collects the points of one walk. With out null it only counts; with out set it fills the list
// and flags overflow instead of writing past limit. ArcPoints uses it both ways.
struct Walker {
  int32_t L, T, R, B, cx, cy, rx, ry, step;
  std::vector<Point16>* out;
  size_t count = 0;
  size_t limit = 0;
  bool overflow = false;
  void Add(int32_t x, int32_t y) {
    if (out) {
      if (count >= limit) {
        overflow = true;
        return;
      }
      (*out)[count] = {int16_t(x), int16_t(y)};
    }
    ++count;
  }
};

// Quadrants with y growing downward: 1 is lower right, 2 upper right, 3 upper left, 4 lower left.
// A point on an axis belongs to the quadrant that a counterclockwise walk enters from it, so the
// bottom point gives 1. The centre has no quadrant and gives 0.
int StartQuadrant(int32_t x, int32_t y, int32_t cx, int32_t cy) {
  if (x >= cx && y > cy) return 1;
  if (x > cx && y <= cy) return 2;
  if (x <= cx && y < cy) return 3;
  if (x < cx && y >= cy) return 4;
  return 0;
}

// The counterpart for axis points: they belong to the quadrant that a counterclockwise walk has
// just finished, so the bottom point gives 4. Going clockwise, entering and finishing trade
// places, which is why Walk swaps the two functions.
int EndQuadrant(int32_t x, int32_t y, int32_t cx, int32_t cy) {
  if (x > cx && y >= cy) return 1;
  if (x >= cx && y < cy) return 2;
  if (x < cx && y <= cy) return 3;
  if (x <= cx && y > cy) return 4;
  return 0;
}

// Walks the ellipse from S to E; clockwise walks quadrants 1, 4, 3, 2.
int16_t Walk(Walker& w, int32_t sx, int32_t sy, int32_t ex, int32_t ey, bool clockwise) {
  int q = clockwise ? EndQuadrant(sx, sy, w.cx, w.cy) : StartQuadrant(sx, sy, w.cx, w.cy);
  int qe = clockwise ? StartQuadrant(ex, ey, w.cx, w.cy) : EndQuadrant(ex, ey, w.cx, w.cy);
  // A start point on the centre has no direction, so the walk cannot begin. An end point there is
  // taken to lie in the start's quadrant.
  if (q == 0) return kNotPict;
  if (qe == 0) qe = q;
  w.Add(sx, sy);
  // Per quadrant: direction of y, target y, x side, the point at its end, the next quadrant.
  struct Q {
    int dir;
    int32_t target;
    int side;
    int32_t px, py;
    int next;
  };
  // The next fields form a ring in each table: 1, 2, 3, 4 counterclockwise and 1, 4, 3, 2
  // clockwise. Entry 0 is a filler, so that quadrant numbers index the table directly.
  Q ccw[5] = {{}, {-1, w.cy, 1, w.R, w.cy, 2}, {-1, w.T, 1, w.cx, w.T, 3}, {1, w.cy, -1, w.L, w.cy, 4},
              {1, w.B, -1, w.cx, w.B, 1}};
  Q cw[5] = {{}, {1, w.B, 1, w.cx, w.B, 4}, {1, w.cy, 1, w.R, w.cy, 1}, {-1, w.T, -1, w.cx, w.T, 2},
             {-1, w.cy, -1, w.L, w.cy, 3}};
  Q* table = clockwise ? cw : ccw;
  int32_t y = sy;
  bool first = true;
  for (int round = 0; round < 6; ++round) {
    const Q& d = table[q];
    if (q == qe) {
      bool ahead = d.dir < 0 ? ey <= y : ey >= y;
      if (first && !ahead) {
        w.Add(ex, ey);
        return 0;
      }
      for (;;) {
        y += d.dir * w.step;
        // The exact end point replaces the first step that reaches or passes it, so the list
        // closes on the caller's coordinates and not on a computed neighbour.
        if ((d.dir < 0 && y <= ey) || (d.dir > 0 && y >= ey)) {
          w.Add(ex, ey);
          return 0;
        }
        w.Add(w.cx + d.side * EllipseHalfWidth(y, w.rx, w.ry, w.cy), y);
        if (w.count > 200000) return kArcOverflow;
      }
    }
    for (;;) {
      y += d.dir * w.step;
      bool before = d.dir < 0 ? y > d.target : y < d.target;
      if (!before) break;
      w.Add(w.cx + d.side * EllipseHalfWidth(y, w.rx, w.ry, w.cy), y);
    }
    // The axis point is added exactly and y restarts from it. Otherwise the leftover of the last
    // step would carry into the next quadrant, and the extreme of the ellipse could be missed.
    w.Add(d.px, d.py);
    y = d.py;
    q = d.next;
    first = false;
  }
  w.Add(ex, ey);
  return 0;
}

// Walks the arc twice, first to count the points and then to fill a list of just that size. Both
// walks get the same input and so the same count. The symbol changes only after the block exists,
// so on failure it is still an arc.
int16_t ArcPoints(ConvSymbol* s, bool clockwise) {
  int32_t L = Get<int32_t>(s, off::kArcLeft), T = Get<int32_t>(s, off::kArcTop);
  int32_t R = Get<int32_t>(s, off::kArcRight), B = Get<int32_t>(s, off::kArcBottom);
  int32_t sx = Get<int16_t>(s, off::kArcStartX), sy = Get<int16_t>(s, off::kArcStartY);
  int32_t ex = Get<int16_t>(s, off::kArcEndX), ey = Get<int16_t>(s, off::kArcEndY);
  Walker w{};
  w.L = L;
  w.T = T;
  w.R = R;
  w.B = B;
  w.cx = (L + R + 1) / 2;
  w.cy = (T + B + 1) / 2;
  w.rx = (std::abs(R - L) + 1) / 2;
  w.ry = (std::abs(B - T) + 1) / 2;
  // About ten steps per quadrant, but at least 2 units each: ry = 50 steps by 5, ry = 8 by 2. The
  // floor also keeps the step from being 0, with which the walk would not advance.
  w.step = std::max(w.ry / 10, 2);
  w.out = nullptr;
  if (int16_t st = Walk(w, sx, sy, ex, ey, clockwise)) return st;
  size_t n = w.count;
  std::vector<Point16> pts(n);
  Walker f = w;
  f.count = 0;
  f.out = &pts;
  f.limit = n;
  if (int16_t st = Walk(f, sx, sy, ex, ey, clockwise)) return st;
  if (f.overflow) return kArcOverflow;
  HGLOBAL b = NewPointBlock(pts);
  if (!b) return kNoMemory;
  s->kind = kOpenPolygon;
  SetSymbolPoints(s, b, int(n));
  return 0;
}

}  // namespace

// Empties the group stacks only; groupScaling, the orientations and the bounds keep their values.
void ResetGeometry() {
  gGeo.paths.clear();
  gGeo.composites.clear();
}

// A width of 80 with an extra 20 gives 0.8, and a negative extra enlarges: 100 with -50 gives 2.
// The test for a zero sum keeps the division defined.
float GroupScale(int32_t w, int32_t e) {
  if (e == 0 || w + e == 0) return 1.0f;
  return float(w) / float(w + e);
}

// The scales are fixed at this moment, but the angle and anchor are read through the pointer at
// each use, so the group must outlive its entry.
void PushGroup(std::vector<GroupEntry>& stack, ConvSymbol* g) {
  stack.push_back({g, GroupScale(g->right - g->left, g->extraWidth), GroupScale(g->bottom - g->top, g->extraHeight)});
}

bool NeedsPolygon(const ConvSymbol* s) {
  if (s->angle % 900 != 0) return true;
  for (const GroupEntry& g : gGeo.paths)
    if (g.symbol->angle % 900 != 0) return true;
  for (const GroupEntry& g : gGeo.composites)
    if (g.symbol->angle % 900 != 0) return true;
  return false;
}

// The order of the steps matters: rotating and then scaling unevenly gives another point than the
// reverse, and the mirror expects a point that is already placed.
void TransformPoint(int32_t* x, int32_t* y, const ConvSymbol* s) {
  if (s->angle > 0) Rotate(x, y, s->angle);
  OwnScale(x, y, s);
  GroupsAndMirror(x, y);
  Mirror(x, y);
}

void TransformPoints(Point16* p, int n, const ConvSymbol* s) {
  for (int i = 0; i < n; ++i) {
    int32_t x = p[i].x, y = p[i].y;
    TransformPoint(&x, &y, s);
    p[i].x = int16_t(x);
    p[i].y = int16_t(y);
  }
}

void TransformLine(ConvSymbol* s) {
  for (size_t at : {off::kLineStart, off::kLineEnd}) {
    int32_t x = Get<int16_t>(s, at), y = Get<int16_t>(s, at + 2);
    TransformPoint(&x, &y, s);
    Set<int16_t>(s, at, int16_t(x));
    Set<int16_t>(s, at + 2, int16_t(y));
  }
}

void TransformArc(ConvSymbol* s) {
  for (size_t at : {off::kArcStartX, off::kArcEndX}) {
    int32_t x = Get<int16_t>(s, at), y = Get<int16_t>(s, at + 2);
    TransformPoint(&x, &y, s);
    Set<int16_t>(s, at, int16_t(x));
    Set<int16_t>(s, at + 2, int16_t(y));
  }
  // The box goes through RectChain like any other box, but unlike TransformRect this leaves the
  // symbol's own left, top, right and bottom alone.
  int32_t r[4] = {Get<int32_t>(s, off::kArcLeft), Get<int32_t>(s, off::kArcTop), Get<int32_t>(s, off::kArcRight),
                  Get<int32_t>(s, off::kArcBottom)};
  RectChain(r, s);
  Set<int32_t>(s, off::kArcLeft, r[0]);
  Set<int32_t>(s, off::kArcTop, r[1]);
  Set<int32_t>(s, off::kArcRight, r[2]);
  Set<int32_t>(s, off::kArcBottom, r[3]);
}

void TransformRect(int32_t r[4], ConvSymbol* s) {
  // The chain must run before the box is stored, because OwnScale derives its factors from the
  // symbol's old box.
  RectChain(r, s);
  s->left = r[0];
  s->top = r[1];
  s->right = r[2];
  s->bottom = r[3];
}

// Scale and offset of the open groups only: text frames and text points are neither rotated nor
// mirrored here, and without groupScaling they stay as they are.
void MapTextFrame(int32_t box[4]) {
  if (!gGeo.groupScaling) return;
  auto step = [&](const GroupEntry& g) {
    box[0] = TruncTo32(float(box[0]) * g.sx) + g.symbol->left;
    box[2] = TruncTo32(float(box[2]) * g.sx) + g.symbol->left;
    box[1] = TruncTo32(float(box[1]) * g.sy) + g.symbol->top;
    box[3] = TruncTo32(float(box[3]) * g.sy) + g.symbol->top;
  };
  for (auto it = gGeo.paths.rbegin(); it != gGeo.paths.rend(); ++it) step(*it);
  for (auto it = gGeo.composites.rbegin(); it != gGeo.composites.rend(); ++it) step(*it);
}

void MapTextPoint(int32_t* x, int32_t* y) {
  if (!gGeo.groupScaling) return;
  auto step = [&](const GroupEntry& g) {
    *x = TruncTo32(float(*x) * g.sx) + g.symbol->anchorX;
    *y = TruncTo32(float(*y) * g.sy) + g.symbol->anchorY;
  };
  for (auto it = gGeo.paths.rbegin(); it != gGeo.paths.rend(); ++it) step(*it);
  for (auto it = gGeo.composites.rbegin(); it != gGeo.composites.rend(); ++it) step(*it);
}

// Half the width of the ellipse at height y, from the ellipse equation, truncated: with rx = ry =
// 10 and y five off the centre, the root of 75 gives 8. Beyond the ellipse the term turns
// negative, and the root of its size comes back negated.
int32_t EllipseHalfWidth(int32_t y, int32_t rx, int32_t ry, int32_t cy) {
  if (ry == 0) return y == cy ? rx : 0;
  double d = double(y - cy);
  double f = (1.0 - d * d / (double(ry) * ry)) * double(rx) * rx;
  if (f == 0) return 0;
  if (f > 0) return TruncTo32(std::sqrt(f));
  return -TruncTo32(std::sqrt(-f));
}

int16_t ArcToPoints(ConvSymbol* s) { return ArcPoints(s, false); }
int16_t ClockwiseArcToPoints(ConvSymbol* s) { return ArcPoints(s, true); }

int16_t OvalToPolygon(ConvSymbol* s) {
  int32_t L = Get<int32_t>(s, off::kShapeLeft), T = Get<int32_t>(s, off::kShapeTop);
  int32_t R = Get<int32_t>(s, off::kShapeRight), B = Get<int32_t>(s, off::kShapeBottom);
  int32_t ry = (std::abs(B - T) + 1) / 2, step = std::max(ry / 10, 2);
  // The number of rows, rounded up. A height of 100 gives ry = 50, step 5 and f = 20, hence 41
  // points: down the right side to index 20, up the left side, and the top point again to close
  // the shape.
  int32_t f = (2 * ry + step - 1) / step;
  int32_t cx = (L + R + 1) / 2, cy = (T + B + 1) / 2, rx = (std::abs(R - L) + 1) / 2;
  // A flat oval has ry = 0 and would get f = 0; with 1 it still has its top, bottom and closing
  // point.
  if (f < 1) f = 1;
  std::vector<Point16> p(size_t(2 * f + 1));
  p[0] = p[size_t(2 * f)] = {int16_t(cx), int16_t(T)};
  for (int32_t i = 1; i < f; ++i) {
    int32_t y = T + i * step;
    int32_t h = EllipseHalfWidth(y, rx, ry, cy);
    p[size_t(i)] = {int16_t(cx + h), int16_t(y)};
    p[size_t(2 * f - i)] = {int16_t(cx - h), int16_t(y)};
  }
  p[size_t(f)] = {int16_t(cx), int16_t(B)};
  HGLOBAL b = NewPointBlock(p);
  if (!b) return kNoMemory;
  s->kind = kClosedPolygon;
  SetSymbolPoints(s, b, int(p.size()));
  return 0;
}

int16_t FlattenBezier(ConvSymbol* s) {
  std::vector<Point16> c = SymbolPoints(s);
  // Too few points for one curve: the symbol is left as it is, and that counts as success.
  if (c.size() < 4) return 0;
  // Neighbouring curves share an end point, so 7 points make 2 segments. Points left over after
  // the last full segment are ignored.
  size_t segments = (c.size() - 1) / 3;
  std::vector<Point16> out;
  out.push_back(c[0]);
  for (size_t k = 0; k < segments; ++k) {
    const Point16* q = &c[k * 3];
    int32_t sdx = 0, sdy = 0;
    for (int i = 0; i < 3; ++i) {
      sdx += std::abs(q[i + 1].x - q[i].x);
      sdy += std::abs(q[i + 1].y - q[i].y);
    }
    int d = std::clamp(std::min(sdy, sdx) / 10, 4, 20);
    // Starts at 1 because the segment's first point is already in the list. The last pass has t =
    // 1 and adds the segment's end point; with d = 4 the values of t are 1/3, 2/3 and 1.
    for (int i = 1; i < d; ++i) {
      double t = double(i) / (d - 1), u = 1 - t;
      double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
      double x = b0 * q[0].x + b1 * q[1].x + b2 * q[2].x + b3 * q[3].x;
      double y = b0 * q[0].y + b1 * q[1].y + b2 * q[2].y + b3 * q[3].y;
      out.push_back({TruncTo16(x), TruncTo16(y)});
    }
  }
  HGLOBAL b = NewPointBlock(out);
  if (!b) return kNoMemory;
  // The old points are freed only now, so a failed allocation leaves the symbol whole.
  FreeBlock(Get<HGLOBAL>(s, off::kPoints));
  SetSymbolPoints(s, b, int(out.size()));
  return 0;
}

int16_t FlattenParabola(ConvSymbol* s) {
  Point16 p0{Get<int16_t>(s, 68), Get<int16_t>(s, 70)}, p1{Get<int16_t>(s, 72), Get<int16_t>(s, 74)},
      p2{Get<int16_t>(s, 76), Get<int16_t>(s, 78)};
  int32_t dx1 = p1.x - p0.x, dy1 = p1.y - p0.y, dx2 = p2.x - p1.x, dy2 = p2.y - p1.y;
  // The mode names the parabola's axis and vertex. In 0 the x direction turns back at p1 and x is
  // a function of y; in 1 the roles are swapped. In 2 and 3 neither direction turns back and the
  // vertex is p2, with x from y in 2 and y from x in 3. Anything else stays -1 and keeps just the
  // three points.
  int mode = -1;
  if (int64_t(dx1) * dx2 < 0 && int64_t(dy1) * dy2 > 0) mode = 0;
  else if (int64_t(dy1) * dy2 < 0 && int64_t(dx1) * dx2 > 0) mode = 1;
  else if (int64_t(dx1) * dx2 >= 0 && int64_t(dy1) * dy2 >= 0) {
    bool vertical = dx1 == 0 || dx2 == 0;
    // The test for vertical comes first, so that neither slope is divided by zero.
    mode = vertical || std::fabs(float(dy1) / float(dx1)) >= std::fabs(float(dy2) / float(dx2)) ? 3 : 2;
  }
  int32_t value = 0;
  switch (mode) {
    case 0: value = std::abs(p0.y - p1.y) + std::abs(p1.y - p2.y); break;
    case 1: value = std::abs(p0.x - p1.x) + std::abs(p1.x - p2.x); break;
    case 2:
      if (p0.x != p2.x && !(p0.y == p1.y && p1.y == p2.y)) value = std::abs(p2.y - p0.y);
      else mode = -1;
      break;
    case 3:
      if (p0.y != p2.y && !(dx1 == 0 && dx2 == 0)) value = std::abs(p2.x - p0.x);
      else mode = -1;
      break;
    default: break;
  }
  std::vector<Point16> out;
  if (mode < 0) {
    out = {p0, p1, p2};
  } else {
    int n = std::clamp(value / 10, 4, 20) + 1;
    out.resize(size_t(n));
    out.front() = p0;
    out.back() = p2;
    for (int i = 1; i < n - 1; ++i) {
      float t = float(i) / float(n - 1);
      float x = 0, y = 0;
      switch (mode) {
        case 0: {
          y = float(p0.y) + (float(p2.y) - float(p0.y)) * t;
          // Each side of the vertex has its own k, so that the curve meets both p0 and p2. For (0,
          // 0), (20, 40), (0, 80) at y = 20, k is 1600 / -20 = -80 and x is 20 + 400 / -80 = 15.
          bool p0side = (y - p1.y) * (p0.y - p1.y) > 0;
          float k = p0side ? float(p0.y - p1.y) * float(p0.y - p1.y) / float(p0.x - p1.x)
                           : float(p2.y - p1.y) * float(p2.y - p1.y) / float(p2.x - p1.x);
          x = float(p1.x) + (k != 0 ? (y - p1.y) * (y - p1.y) / k : 0);
          break;
        }
        case 1: {
          x = float(p0.x) + (float(p2.x) - float(p0.x)) * t;
          bool p0side = (x - p1.x) * (p0.x - p1.x) > 0;
          float k = p0side ? float(p0.x - p1.x) * float(p0.x - p1.x) / float(p0.y - p1.y)
                           : float(p2.x - p1.x) * float(p2.x - p1.x) / float(p2.y - p1.y);
          y = float(p1.y) + (k != 0 ? (x - p1.x) * (x - p1.x) / k : 0);
          break;
        }
        case 2: {
          y = float(p0.y) + (float(p2.y) - float(p0.y)) * t;
          float k = float(p0.y - p2.y) * float(p0.y - p2.y) / float(p0.x - p2.x);
          x = float(p2.x) + (k != 0 ? (y - p2.y) * (y - p2.y) / k : 0);
          break;
        }
        case 3: {
          x = float(p0.x) + (float(p2.x) - float(p0.x)) * t;
          float k = float(p0.x - p2.x) * float(p0.x - p2.x) / float(p0.y - p2.y);
          y = float(p2.y) + (k != 0 ? (x - p2.x) * (x - p2.x) / k : 0);
          break;
        }
      }
      out[size_t(i)] = {TruncTo16(x), TruncTo16(y)};
    }
  }
  HGLOBAL b = NewPointBlock(out);
  if (!b) return kNoMemory;
  SetSymbolPoints(s, b, int(out.size()));
  return 0;
}

HGLOBAL NewPointBlock(const std::vector<Point16>& p) {
  // Room for at least one point, so an empty list does not ask for a block of size 0. The block
  // belongs to the caller until SetSymbolPoints hands it on.
  HGLOBAL b = AllocBlock(std::max<size_t>(1, p.size()) * sizeof(Point16));
  if (!b) return nullptr;
  Locked l(b);
  if (!p.empty()) std::memcpy(l.data(), p.data(), p.size() * sizeof(Point16));
  return b;
}

std::vector<Point16> SymbolPoints(const ConvSymbol* s) {
  HGLOBAL b = Get<HGLOBAL>(s, off::kPoints);
  int n = Get<int16_t>(s, off::kPointCount);
  Locked l(b);
  if (!l || n <= 0) return {};
  // The stored count is held to what the block can contain, so a count that is too large cannot
  // read past its end.
  size_t have = std::min<size_t>(size_t(n), l.size() / sizeof(Point16));
  std::vector<Point16> p(have);
  std::memcpy(p.data(), l.data(), have * sizeof(Point16));
  return p;
}

// Overwrites the handle without freeing the block it replaces; a caller replacing points frees the
// old block first, as FlattenBezier does.
void SetSymbolPoints(ConvSymbol* s, HGLOBAL block, int count) {
  Set<HGLOBAL>(s, off::kPoints, block);
  Set<int16_t>(s, off::kPointCount, int16_t(count));
}

}  // namespace wmfconv
