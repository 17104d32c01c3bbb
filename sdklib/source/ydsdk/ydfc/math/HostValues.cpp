/*
 * Converts, measures, scales and byte-swaps points, rects, quads and polygons whose coordinates
 * are 16-bit, 32-bit or double. Narrowing conversions from double round first, clamp into the
 * target range and return a flag that tells whether the source fitted; the output is written
 * either way. Rects and quads mostly pass their corners to the point functions, so the rounding
 * and range rules live there. Arithmetic on 16-bit edges is done in 32 bits and then wrapped or
 * clamped, depending on the method. Polygon records carry their size in bytes, which must be set
 * before the bounds are updated.
 */
#include "ydfc/math/HostValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "HostVectorOps.h"
#include "ydfc/math/HostBox2D.h"
#include "ydfc/math/MathUtils.h"

using namespace YDFC::Math;

namespace {

// Keeps the low 16 bits, so a result past the short range comes round modulo 65536: 40000 becomes
// -25536.
int16_t Wrap16(int32_t v) { return int16_t(uint16_t(uint32_t(v))); }
int16_t Clamp16(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); }
// The clamp must precede the cast, because converting a double that the integer type can't hold is
// undefined in C++.
int16_t Clamp16(double v) { return int16_t(std::clamp(v, -32768.0, 32767.0)); }
int32_t Clamp32(double v) { return int32_t(std::clamp(v, -2147483648.0, 2147483647.0)); }
bool InShort(double v) { return v >= -32768 && v <= 32767; }
bool InLong(double v) { return v >= -2147483648.0 && v <= 2147483647.0; }
// Away from zero, so that the result covers the value.
double Covering(double x) { return x < 0 ? std::floor(x) : std::ceil(x); }

}  // namespace

namespace YDFC::Math {


// The constant is slightly above one half, so a value left just under a tie by floating-point
// error still rounds outward: 2.49999999995 gives 3, and -2.5 gives -3.
double RoundHalfAway(double x) {
  if (x < 0) return std::ceil(x - 0.5000000001);
  return std::floor(x + 0.5000000001);
}

// The flag tests x before rounding, not the stored number: 32767.4 is stored as 32767 yet returns
// false. With covering, 1.2 becomes 2 and -1.2 becomes -2.
bool RealToShort(double x, int16_t& out, bool covering) {
  out = Clamp16(covering ? Covering(x) : RoundHalfAway(x));
  return InShort(x);
}

bool RealToLong(double x, int32_t& out, bool covering) {
  out = Clamp32(covering ? Covering(x) : RoundHalfAway(x));
  return InLong(x);
}

// Adding in 32 bits lets the true sum reach the clamp: 30000 + 10000 gives 32767.
int16_t AddSaturated16(int16_t a, int16_t b) { return Clamp16(int32_t(a) + int32_t(b)); }

// Unsigned addition wraps by definition, whereas signed overflow would be undefined: 2147483647 +
// 1 gives -2147483648.
int32_t AddWrapped32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// An unknown kind gets 0 for both limits, so that only the value 0 passes IsInCoordinateRange for
// it.
void GetCoordinateRange(int kind, double& largest, double& smallest) {
  switch (kind) {
    case 0:
      largest = std::numeric_limits<double>::max();
      // The lowest double is the negated max(); min() would be the smallest positive normal value.
      smallest = -std::numeric_limits<double>::max();
      break;
    case 1:
      largest = 32767.0;
      smallest = -32768.0;
      break;
    case 2:
      largest = 16777215;
      smallest = -16777215;
      break;
    case 3:
      largest = 2147483647.0;
      smallest = -2147483648.0;
      break;
    default:
      largest = smallest = 0;
  }
}

bool IsInCoordinateRange(double x, int kind) {
  // Kind 0 skips the comparison, so infinities and NaN pass as well. Under the other kinds a NaN
  // fails, since its comparisons are false.
  if (kind == 0) return true;
  double largest, smallest;
  GetCoordinateRange(kind, largest, smallest);
  return x >= smallest && x <= largest;
}

bool IsInCoordinateRange(const WorldPt& p, int kind) {
  return IsInCoordinateRange(p.y, kind) && IsInCoordinateRange(p.x, kind);
}

bool IsInCoordinateRange(const RealRect& r, int kind) {
  return IsInCoordinateRange(r.lowY, kind) && IsInCoordinateRange(r.lowX, kind) &&
         IsInCoordinateRange(r.highY, kind) && IsInCoordinateRange(r.highX, kind);
}

bool IsInCoordinateRange(const RealQuad& q, int kind) {
  return IsInCoordinateRange(q.p0, kind) && IsInCoordinateRange(q.p1, kind) && IsInCoordinateRange(q.p2, kind) &&
         IsInCoordinateRange(q.p3, kind);
}

// The squares are summed in double because two coordinates of -32768 give 2147483648, one more
// than int32_t holds. The cast drops the fraction: (2, 2) has length 2.83 and returns 2.
int32_t ShortPointLength(const ShortPoint& p) {
  const double v = p.v, h = p.h;
  return int32_t(std::sqrt(v * v + h * h));
}

double Vector2Length(double a, double b) { return std::sqrt(a * a + b * b); }

bool Vector2NearlyEqual(const WorldPt& a, const WorldPt& b) { return WorldPtNearlyEqual(a, b); }

// A null centre scales about the origin. Otherwise the offset from the centre is scaled and added
// back: x = 7 about 5 by factor 3 gives 2 * 3 + 5 = 11.
void ScaleRealPoint(WorldPt& p, double factor, const WorldPt* centre) {
  if (centre) {
    p.y = (p.y - centre->y) * factor + centre->y;
    p.x = (p.x - centre->x) * factor + centre->x;
  } else {
    p.y *= factor;
    p.x *= factor;
  }
}

namespace {

// Does the work for both public variants. The flag is tested on the rounded values, so
// 2147483647.4 rounds to the largest long and still counts as fitting.
bool ScaleLong(LongPoint& p, double factor, const LongPoint* centre, bool truncate) {
  double h = p.h, v = p.v;
  if (centre) {
    h = (h - centre->h) * factor + centre->h;
    v = (v - centre->v) * factor + centre->v;
  } else {
    h *= factor;
    v *= factor;
  }
  // floor(x + 0.5) sends ties upward, unlike RoundHalfAway: -2.5 becomes -2 here and -3 there.
  // Truncation cuts toward zero, so -2.7 becomes -2.
  h = truncate ? std::trunc(h) : std::floor(h + 0.5);
  v = truncate ? std::trunc(v) : std::floor(v + 0.5);
  p.h = Clamp32(h);
  p.v = Clamp32(v);
  return InLong(h) && InLong(v);
}

}  // namespace

bool ScaleLongPoint(LongPoint& p, double factor, const LongPoint* centre) { return ScaleLong(p, factor, centre, false); }

bool ScaleLongPointTruncated(LongPoint& p, double factor, const LongPoint* centre) {
  return ScaleLong(p, factor, centre, true);
}

WorldPt LongPointToWorldPt(const LongPoint& p) {
  WorldPt w;
  w.y = p.v;
  w.x = p.h;
  return w;
}

// Each axis is clamped on its own, and the flag looks at the unrounded coordinates. After false,
// out still holds the clamped point.
bool WorldPtToShortPoint(const WorldPt& p, ShortPoint& out) {
  out.v = Clamp16(RoundHalfAway(p.y));
  out.h = Clamp16(RoundHalfAway(p.x));
  return InShort(p.y) && InShort(p.x);
}

bool WorldPtToLongPoint(const WorldPt& p, LongPoint& out) {
  out.h = Clamp32(RoundHalfAway(p.x));
  out.v = Clamp32(RoundHalfAway(p.y));
  return InLong(p.y) && InLong(p.x);
}

namespace {

// Reverses a copy of the bytes, so a half-swapped value is never read as a T. The operation undoes
// itself: 0x1234 becomes 0x3412 and then 0x1234 again.
template <class T>
void ReverseBytes(T& value) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, &value, sizeof(T));
  std::reverse(b, b + sizeof(T));
  std::memcpy(&value, b, sizeof(T));
}

}  // namespace

void SwapShortPointBytes(ShortPoint& p) {
  ReverseBytes(p.v);
  ReverseBytes(p.h);
}

// The fields are reversed one by one and keep their places; reversing the record as a whole would
// also exchange top with right.
void SwapShortRectBytes(ShortRect& r) {
  ReverseBytes(r.top);
  ReverseBytes(r.left);
  ReverseBytes(r.bottom);
  ReverseBytes(r.right);
}

void SwapRealPointBytes(WorldPt& p) {
  ReverseBytes(p.y);
  ReverseBytes(p.x);
}

}  // namespace YDFC::Math


// ShortPoint's braces take v before h, while LongPoint's take h before v, so check the order
// whenever one is built from the other. Clamping here is not reported.
ShortPoint ShortPoint::FromLongPoint(const LongPoint& p) { return ShortPoint{Clamp16(p.v), Clamp16(p.h)}; }

// The points may be any two opposite corners. If they share a coordinate, the rect has no extent
// on that axis and IsEmpty returns true.
void ShortRect::SetFromPoints(const ShortPoint& p, const ShortPoint& q) {
  top = std::min(p.v, q.v);
  bottom = std::max(p.v, q.v);
  left = std::min(p.h, q.h);
  right = std::max(p.h, q.h);
}

void ShortRect::Set(int16_t l, int16_t t, int16_t r, int16_t b) {
  left = l;
  top = t;
  right = r;
  bottom = b;
}

// The difference is wrapped, not clamped: left -20000 and right 20000 give -25536. A negative
// width can thus mean an inverted rect or one wider than 32767.
int16_t ShortRect::Width() const { return Wrap16(int32_t(right) - left); }
int16_t ShortRect::Height() const { return Wrap16(int32_t(bottom) - top); }

ShortPoint ShortRect::Center() const {
  // The sum is taken in 32 bits and halved toward zero, so edges 1 and 4 give 2 while -3 and 0
  // give -1.
  return ShortPoint{int16_t((int32_t(top) + bottom) / 2), int16_t((int32_t(left) + right) / 2)};
}

// All four edges are excluded, so a point on the border is outside and an empty rect contains
// nothing.
bool ShortRect::Contains(const ShortPoint& p) const { return top < p.v && p.v < bottom && left < p.h && p.h < right; }

void YDFC::Math::ShortRectSetFromPoints(const ShortPoint& p, const ShortPoint& q, ShortRect& out) { out.SetFromPoints(p, q); }

bool YDFC::Math::ShortRectContains(const ShortPoint& point, const ShortRect& rect) { return rect.Contains(point); }

bool ShortRect::IsEqual(const ShortRect& o) const {
  return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
}

// Inverted rects count as empty, as do those with no extent on one axis.
bool ShortRect::IsEmpty() const { return !(top < bottom && left < right); }

// Opposite edges wrap by the same amount, so Width and Height stay the same even when an edge
// passes the short range. Clamping would squash the rect instead.
void ShortRect::Offset(int16_t dh, int16_t dv) {
  left = Wrap16(int32_t(left) + dh);
  right = Wrap16(int32_t(right) + dh);
  top = Wrap16(int32_t(top) + dv);
  bottom = Wrap16(int32_t(bottom) + dv);
}

// Clamps where Offset wraps, so an outset by negative amounts stops at the range limit. Insetting
// the edges 0 and 10 by 6 gives 6 and 4, an inverted rect that IsEmpty reports.
void ShortRect::Inset(int16_t dh, int16_t dv) {
  left = Clamp16(int32_t(left) + dh);
  right = Clamp16(int32_t(right) - dh);
  top = Clamp16(int32_t(top) + dv);
  bottom = Clamp16(int32_t(bottom) - dv);
}

// Empty rects get no special treatment: their edges take part like any others. The result is built
// in a local, so out may be either operand.
void ShortRect::Union(const ShortRect& o, ShortRect& out) const {
  ShortRect r;
  r.top = std::min(top, o.top);
  r.left = std::min(left, o.left);
  r.bottom = std::max(bottom, o.bottom);
  r.right = std::max(right, o.right);
  out = r;
}

// Rects that only touch don't intersect, because the comparisons are strict; out is then reset to
// the default rect.
bool ShortRect::Intersect(const ShortRect& o, ShortRect& out) const {
  if (!(o.top < bottom && o.left < right && left < o.right && top < o.bottom)) {
    out = ShortRect{};
    return false;
  }
  ShortRect r;
  r.top = std::max(top, o.top);
  r.left = std::max(left, o.left);
  r.bottom = std::min(bottom, o.bottom);
  r.right = std::min(right, o.right);
  out = r;
  // An inverted operand can pass the overlap test: 0..10 against top 5, bottom 2 gives top 5,
  // bottom 2. The result is then false, with those edges left in out.
  return out.bottom >= out.top && out.right >= out.left;
}

ShortRect ShortRect::FromLongRect(const LongRect& r) {
  return ShortRect{Clamp16(r.top), Clamp16(r.left), Clamp16(r.bottom), Clamp16(r.right)};
}

// Both rects must have positive extent themselves, so an empty one never intersects, even if it
// lies inside the other.
bool LongRect::Intersects(const LongRect& o) const {
  return top < bottom && left < right && o.top < o.bottom && o.left < o.right && o.top < bottom && o.left < right &&
         left < o.right && top < o.bottom;
}

// Without an overlap, out receives a default-constructed rect. The returned reference is out
// itself, and only Intersects tells whether there was an overlap.
LongRect& LongRect::Intersection(const LongRect& o, LongRect& out) const {
  LongRect r;
  if (Intersects(o)) {
    r.top = std::max(top, o.top);
    r.left = std::max(left, o.left);
    r.bottom = std::min(bottom, o.bottom);
    r.right = std::min(right, o.right);
  }
  out = r;
  return out;
}

// Using this rect as the output works because Intersection finishes its local before it assigns.
void LongRect::IntersectWith(const LongRect& o) { Intersection(o, *this); }

namespace {

// Scales the two defining corners as points, so the rects round as ScaleLongPoint does. The
// corners aren't sorted afterwards, and a negative factor gives an inverted rect.
bool ScaleLongRect(LongRect& r, double factor, const LongPoint* centre, bool truncate) {
  LongPoint a{r.left, r.top}, b{r.right, r.bottom};
  const bool okA = truncate ? ScaleLongPointTruncated(a, factor, centre) : ScaleLongPoint(a, factor, centre);
  const bool okB = truncate ? ScaleLongPointTruncated(b, factor, centre) : ScaleLongPoint(b, factor, centre);
  r.left = a.h;
  r.top = a.v;
  r.right = b.h;
  r.bottom = b.v;
  return okA && okB;
}

}  // namespace

bool LongRect::Scale(double factor, const LongPoint* centre) { return ScaleLongRect(*this, factor, centre, false); }

bool LongRect::ScaleTruncated(double factor, const LongPoint* centre) {
  return ScaleLongRect(*this, factor, centre, true);
}

RealRect RealRect::FromLongRect(const LongRect& r) {
  return RealRect{double(r.top), double(r.left), double(r.bottom), double(r.right)};
}

void RealRect::SetFromPoints(const WorldPt& p, const WorldPt& q) {
  lowY = std::min(p.y, q.y);
  lowX = std::min(p.x, q.x);
  highY = std::max(p.y, q.y);
  highX = std::max(p.x, q.x);
}

bool RealRect::NearlyEqual(const RealRect& o) const {
  return FineEqual(lowY, o.lowY) && FineEqual(lowX, o.lowX) && FineEqual(highY, o.highY) &&
         FineEqual(highX, o.highX);
}

WorldPt RealRect::Center() const {
  WorldPt c;
  c.y = (lowY + highY) * 0.5;
  c.x = (lowX + highX) * 0.5;
  return c;
}

bool RealRect::Contains(const WorldPt& p) const { return lowY < p.y && p.y < highY && lowX < p.x && p.x < highX; }

bool RealRect::Intersects(const RealRect& o) const {
  if (!(o.lowY < highY && o.lowX < highX && lowX < o.highX && lowY < o.highY)) return false;
  // Needed for inverted operands, which can pass the strict test above and still give a low edge
  // beyond the high one.
  return std::max(lowY, o.lowY) <= std::min(highY, o.highY) && std::max(lowX, o.lowX) <= std::min(highX, o.highX);
}

bool RealRect::Intersect(const RealRect& o, RealRect& out) const {
  if (!Intersects(o)) {
    out = RealRect{};
    return false;
  }
  out = RealRect{std::max(lowY, o.lowY), std::max(lowX, o.lowX), std::min(highY, o.highY), std::min(highX, o.highX)};
  return true;
}

// Intersect evaluates the new rect fully before assigning it, so this rect can be input and
// output. Without an overlap it becomes the default rect.
void RealRect::IntersectWith(const RealRect& o) { Intersect(o, *this); }

RealRect RealRect::Intersection(const RealRect& o) const {
  RealRect r;
  Intersect(o, r);
  return r;
}

// Low and high are scaled as points and not sorted again, so a negative factor leaves low above
// high.
void RealRect::Scale(double factor, const WorldPt* centre) {
  WorldPt low, high;
  low.y = lowY;
  low.x = lowX;
  high.y = highY;
  high.x = highX;
  ScaleRealPoint(low, factor, centre);
  ScaleRealPoint(high, factor, centre);
  *this = RealRect{low.y, low.x, high.y, high.x};
}

// With covering, low edges go down and high edges go up, so the result encloses the source:
// 1.2..3.1 becomes 1..4, whereas plain rounding gives 1..3. The flag tests the unrounded edges.
bool RealRect::ToShortRect(ShortRect& out, bool covering) const {
  auto low = [covering](double v) { return covering ? std::floor(v) : RoundHalfAway(v); };
  auto high = [covering](double v) { return covering ? std::ceil(v) : RoundHalfAway(v); };
  out = ShortRect{Clamp16(low(lowY)), Clamp16(low(lowX)), Clamp16(high(highY)), Clamp16(high(highX))};
  return InShort(lowY) && InShort(lowX) && InShort(highY) && InShort(highX);
}

bool RealRect::ToLongRect(LongRect& out, bool covering) const {
  auto low = [covering](double v) { return covering ? std::floor(v) : RoundHalfAway(v); };
  auto high = [covering](double v) { return covering ? std::ceil(v) : RoundHalfAway(v); };
  out = LongRect{Clamp32(low(lowY)), Clamp32(low(lowX)), Clamp32(high(highY)), Clamp32(high(highX))};
  return InLong(lowY) && InLong(lowX) && InLong(highY) && InLong(highX);
}

// A record is 10 bytes followed by 4 per point, so size 22 means 3 points. Leftover bytes short of
// a full point are ignored by the division.
int16_t ShortPolygon::PointCount() const { return int16_t((size - 10) / 4); }

// The result wraps above 8189 points: 8189 needs 32766 bytes, but 8190 needs 32770 and gives
// -32766.
int16_t ShortPolygon::SizeForCount(int16_t n) { return Wrap16(4 * int32_t(n) + 10); }

void ShortPolygon::UpdateBounds() {
  // A 16-bit size never exceeds the largest record, so only a record without
  // a point (a size below 14, negative sizes included) has no bounds.
  if (size < 14) {
    bounds = ShortRect{};
    return;
  }
  const ShortPoint* p = Points();
  // Starting from the first point, not from zero, keeps the origin out of the bounds.
  bounds = ShortRect{p[0].v, p[0].h, p[0].v, p[0].h};
  for (int16_t i = 1; i < PointCount(); ++i) {
    bounds.top = std::min(bounds.top, p[i].v);
    bounds.bottom = std::max(bounds.bottom, p[i].v);
    bounds.left = std::min(bounds.left, p[i].h);
    bounds.right = std::max(bounds.right, p[i].h);
  }
}

// Pushes each side outward by d along the quad's own directions, then closes the outline again.
// For a square with corners 0 and 10 and d = 2, s is (-2, 0) and t is (0, -2) in (v, h), so the
// corners end at -2 and 12.
void ShortQuad::Outset(int16_t d) {
  auto step = [d](int16_t dv, int16_t dh) {
    // The lower limit of 1 avoids a division by zero when two corners coincide; their step is then
    // zero.
    const double len = std::max(1.0, std::sqrt(double(dv) * dv + double(dh) * dh));
    return ShortPoint{int16_t(std::floor(dv / len * d)), int16_t(std::floor(dh / len * d))};
  };
  auto move = [](ShortPoint& p, const ShortPoint& s, int sign) {
    p.v = Wrap16(int32_t(p.v) + sign * s.v);
    p.h = Wrap16(int32_t(p.h) + sign * s.h);
  };
  // Both directions come from the corners as they were.
  const ShortPoint s = step(Wrap16(int32_t(p0.v) - p3.v), Wrap16(int32_t(p0.h) - p3.h));
  const ShortPoint t = step(Wrap16(int32_t(p0.v) - p1.v), Wrap16(int32_t(p0.h) - p1.h));
  // The p0-p1 side takes s and the p2-p3 side takes its negative, so both move equally far despite
  // the rounding down in step.
  move(p0, s, 1);
  move(p1, s, 1);
  move(p2, s, -1);
  move(p3, s, -1);
  move(p0, t, 1);
  move(p3, t, 1);
  move(p1, t, -1);
  move(p2, t, -1);
  // p4 repeats the first corner and must follow it whenever p0 changes.
  p4 = p0;
}

namespace {

template <class Rect, class Point>
Rect BoundsOf(const Point& a, const Point& b, const Point& c, const Point& d) {
  Rect r;
  r.top = std::min({a.v, b.v, c.v, d.v});
  r.bottom = std::max({a.v, b.v, c.v, d.v});
  r.left = std::min({a.h, b.h, c.h, d.h});
  r.right = std::max({a.h, b.h, c.h, d.h});
  return r;
}

// Decides from three corners with exact equality: p1 level with p0 and to its right, p3 straight
// below p0. An upright rectangle listed from another corner is therefore not recognised.
template <class Point>
bool QuadIsRect(const Point& p0, const Point& p1, const Point& p3) {
  return p0.v == p1.v && p0.h == p3.h && p0.v < p3.v && p0.h < p1.h;
}

}  // namespace

ShortRect ShortQuad::GetBounds() const { return BoundsOf<ShortRect>(p0, p1, p2, p3); }

bool ShortQuad::IsRect() const { return QuadIsRect(p0, p1, p3); }

ShortQuad ShortQuad::FromLongQuad(const LongQuad& q) {
  ShortQuad r;
  // Five points including the closing p4 take 10 + 5 * 4 = 30 bytes, which agrees with
  // ShortPolygon::SizeForCount(5).
  r.size = 30;
  r.p0 = ShortPoint::FromLongPoint(q.p0);
  r.p1 = ShortPoint::FromLongPoint(q.p1);
  r.p2 = ShortPoint::FromLongPoint(q.p2);
  r.p3 = ShortPoint::FromLongPoint(q.p3);
  r.p4 = r.p0;
  return r;
}

LongRect LongQuad::GetBounds() const { return BoundsOf<LongRect>(p0, p1, p2, p3); }

bool LongQuad::IsRect() const { return QuadIsRect(p0, p1, p3); }

// The corners run top left, top right, bottom right, bottom left, the order QuadIsRect relies on.
LongQuad LongQuad::FromLongRect(const LongRect& r) {
  return LongQuad{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
}

LongQuad LongQuad::FromShortQuad(const ShortQuad& q) {
  auto widen = [](const ShortPoint& p) { return LongPoint{p.h, p.v}; };
  return LongQuad{widen(q.p0), widen(q.p1), widen(q.p2), widen(q.p3)};
}

// The results are stored before they are combined, because && on the calls themselves would stop
// at the first corner that didn't fit and leave the rest unscaled.
bool LongQuad::Scale(double factor, const LongPoint* centre) {
  const bool a = ScaleLongPoint(p0, factor, centre), b = ScaleLongPoint(p1, factor, centre);
  const bool c = ScaleLongPoint(p2, factor, centre), d = ScaleLongPoint(p3, factor, centre);
  return a && b && c && d;
}

bool LongQuad::ScaleTruncated(double factor, const LongPoint* centre) {
  const bool a = ScaleLongPointTruncated(p0, factor, centre), b = ScaleLongPointTruncated(p1, factor, centre);
  const bool c = ScaleLongPointTruncated(p2, factor, centre), d = ScaleLongPointTruncated(p3, factor, centre);
  return a && b && c && d;
}

namespace {

// A WorldPt from (vertical, horizontal).
WorldPt VH(double y, double x) { return HostOps::Pt(x, y); }

}  // namespace

RealRect RealQuad::GetBounds() const {
  return RealRect{std::min({p0.y, p1.y, p2.y, p3.y}), std::min({p0.x, p1.x, p2.x, p3.x}),
                  std::max({p0.y, p1.y, p2.y, p3.y}), std::max({p0.x, p1.x, p2.x, p3.x})};
}

bool RealQuad::IsRect() const { return p0.y == p1.y && p0.x == p3.x && p0.y < p3.y && p0.x < p1.x; }

// Low y takes the place of the top here, so a rect with positive extent gives a quad for which
// IsRect is true.
RealQuad RealQuad::FromRealRect(const RealRect& r) {
  return RealQuad{VH(r.lowY, r.lowX), VH(r.lowY, r.highX), VH(r.highY, r.highX), VH(r.highY, r.lowX)};
}

RealQuad RealQuad::FromShortQuad(const ShortQuad& q) {
  auto conv = [](const ShortPoint& p) { return VH(p.v, p.h); };
  return RealQuad{conv(q.p0), conv(q.p1), conv(q.p2), conv(q.p3)};
}

RealQuad RealQuad::FromLongQuad(const LongQuad& q) {
  return RealQuad{LongPointToWorldPt(q.p0), LongPointToWorldPt(q.p1), LongPointToWorldPt(q.p2),
                  LongPointToWorldPt(q.p3)};
}

// All four corners are converted even if an early one is out of range, so out is complete after
// false as well.
bool RealQuad::ToLongQuad(LongQuad& out) const {
  const bool a = WorldPtToLongPoint(p0, out.p0), b = WorldPtToLongPoint(p1, out.p1);
  const bool c = WorldPtToLongPoint(p2, out.p2), d = WorldPtToLongPoint(p3, out.p3);
  return a && b && c && d;
}

// Fills the four corners of an existing record and touches neither its size nor p4.
bool RealQuad::ToShortQuad(ShortQuad& record) const {
  const bool a = WorldPtToShortPoint(p0, record.p0), b = WorldPtToShortPoint(p1, record.p1);
  const bool c = WorldPtToShortPoint(p2, record.p2), d = WorldPtToShortPoint(p3, record.p3);
  return a && b && c && d;
}

void RealQuad::Scale(double factor, const WorldPt* centre) {
  ScaleRealPoint(p0, factor, centre);
  ScaleRealPoint(p1, factor, centre);
  ScaleRealPoint(p2, factor, centre);
  ScaleRealPoint(p3, factor, centre);
}

// The largest record the signed 32-bit size can describe.
static constexpr int32_t kRealPolygonMaxPoints = 134217725;

// A record has 36 bytes ahead of the points, 4 for the size and 32 for the bounds, then 16 per
// point: size 68 means 2 points. The size is copied out bytewise, which puts no demand on its
// alignment.
int32_t RealPolygon::PointCount() const {
  int32_t s;
  std::memcpy(&s, &size, sizeof s);
  return (s - 36) / 16;
}

int32_t RealPolygon::SizeForCount(int32_t n) {
  // The limit needs 16 * 134217725 + 36 = 2147483636 bytes; one more point would overflow int32_t.
  // A return of 0 marks a count that is too large.
  if (n > kRealPolygonMaxPoints) return 0;
  return 16 * n + 36;
}

// Points start at offset 36, which isn't a multiple of 8, hence the copy instead of a double
// access in place. The index isn't checked: the caller keeps it from 0 to PointCount() - 1.
WorldPt RealPolygon::GetPoint(int32_t i) const {
  WorldPt p;
  std::memcpy(&p, reinterpret_cast<const char*>(this) + 36 + 16 * size_t(i), sizeof p);
  return p;
}

void RealPolygon::SetPoint(int32_t i, const WorldPt& p) {
  std::memcpy(reinterpret_cast<char*>(this) + 36 + 16 * size_t(i), &p, sizeof p);
}

// Reads the size already stored in the record and writes the bounds back at offset 4. A record
// with no point gets EmptyWorldRect().
void RealPolygon::UpdateBounds() {
  int32_t s;
  std::memcpy(&s, &size, sizeof s);
  WorldRect b = EmptyWorldRect();
  // 52 bytes is the header plus one point, and 68 is the header plus two, below which the loop has
  // nothing to compare.
  if (s >= 52 && s <= SizeForCount(kRealPolygonMaxPoints)) {
    const WorldPt first = GetPoint(0);
    b = WorldRect{first.y, first.x, first.y, first.x};
    if (s >= 68) {
      for (int32_t i = 1; i < PointCount(); ++i) {
        const WorldPt p = GetPoint(i);
        // In a WorldRect the top is the largest y, the opposite of ShortRect, so max and min
        // change places here.
        b.top = std::max(b.top, p.y);
        b.bottom = std::min(b.bottom, p.y);
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
      }
    }
  }
  std::memcpy(reinterpret_cast<char*>(this) + 4, &b, sizeof b);
}
