// Where the symbols go in a wall, the fit against the wall's ends, the
// preview boxes and the insertion as symbol breaks.
#include "WallPlacement.h"

#include <climits>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "ToolShared.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/OffsetSegment.h"

namespace DupSymInWall {

namespace {

constexpr double kTolerance = 1e-13;
constexpr int16_t kSymDef = 16, kLayer = 31;
// Offsets that mark the breaks holding a wall's end values, as opposed to real positions along the
// wall; EndValue compares against them exactly.
constexpr int16_t kStartBreak = -1;
constexpr double kEndBreak = 2147483647.0;

WorldPt XY(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
WorldPt Minus(const WorldPt& a, const WorldPt& b) { return XY(a.x - b.x, a.y - b.y); }
WorldPt Plus(const WorldPt& a, const WorldPt& b) { return XY(a.x + b.x, a.y + b.y); }
WorldPt Times(const WorldPt& a, double k) { return XY(a.x * k, a.y * k); }
bool NearlyZero(double v) { return std::fabs(v) <= kTolerance; }

// Object variable 'selector' of obj as a 16-bit value; -1 when it cannot be
// read as one.
int32_t ShortVariable(KDObjectHandle obj, int16_t selector, bool& read) {
  // The record asks for a long, yet the answer counts only if the host has set the type to short.
  // Callers must test read, since -1 can also be a stored value.
  TaggedValueRecord v{};
  v.type = kTaggedLong;
  read = obj && JD_GetObjectVariable(gHostCallBack, obj, selector, &v) && v.type == kTaggedShort;
  if (!read) return -1;
  int16_t s = 0;
  std::memcpy(&s, v.value, sizeof s);
  return s;
}

double PlaneValue() {
  WorkingPlaneRecord plane{};
  gSDK->GetWorkingPlane(plane);
  return plane.matrix.mat[0][2];
}

bool UserFrame() { return DupAlongPath::UserFrameCase(); }

// The symbol instance's extents before and after its insertion point along
// the wall; false without an instance or its bounds.
bool Extents(const PlacementRecord& r, double& before, double& after) {
  if (!r.symbol) return false;
  WorldRect b{-1e100, 1e100, 1e100, -1e100};
  if (!JD_GetObjectBounds(gHostCallBack, r.symbol, &b) || b.left > b.right || b.bottom > b.top) return false;
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, r.symbol, &m);
  const double x = m.mat[3][0];
  // With the insertion point at x = 100 and bounds from 70 to 150, before is 30 and after is 50;
  // mode1 mirrors the symbol along the wall, so the two trade places.
  before = x - b.left;
  after = b.right - x;
  if (r.mode1) std::swap(before, after);
  return true;
}

// The outline of the symbol instance at q, as the preview draws it.
void SymbolBox(const PlacementRecord& r, const WorldPt& q, const WorldPt& w, bool side) {
  CallBackBlock* cb = gHostCallBack;
  WorldRect b{-1e100, 1e100, 1e100, -1e100};
  const bool readable = JD_GetObjectBounds(cb, r.symbol, &b) && !(b.left > b.right || b.bottom > b.top);
  const bool empty = !readable;
  if (readable) {
    TransformMatrix m;
    JD_GetEntityMatrix(cb, r.symbol, &m);
    KDObjectHandle layer = gSDK->GetActiveLayer();
    bool pref92 = false;
    if (layer && gSDK->GetObjectType(layer) == kLayer && JD_GetPreference(cb, 92, &pref92) && pref92) {
      TransformMatrix lm, combined;
      JD_GetObjectMatrix(cb, layer, &lm);
      YDFC::Math::HostMatrixMultiply(combined, m, lm);
      m = combined;
    }
    // The box is made relative to the insertion point first, so that the flips below mirror about
    // that point. A left and right of -30 and 50 become -50 and 30.
    b.left -= m.mat[3][0], b.right -= m.mat[3][0];
    b.top -= m.mat[3][1], b.bottom -= m.mat[3][1];
    if (JD_GetModeBarGroupValue(cb, 1) == 1) {
      const double l = b.left;
      b.left = -b.right, b.right = -l;
    }
    if (side) {
      const double t = b.top;
      b.top = -b.bottom, b.bottom = -t;
    }
  }
  // In the user frame the box is turned to the wall's direction and drawn in 2D, and unreadable
  // bounds draw nothing. Otherwise it stays unrotated at the working plane's value, and unreadable
  // bounds shrink it to a point at q.
  if (UserFrame()) {
    if (empty) return;
    const double a = NearlyZero(w.x) && NearlyZero(w.y) ? 0 : DupAlongPath::VectorAngle(w);
    const double c = std::cos(a), s = std::sin(a);
    const WorldPt corners[4] = {XY(b.left, b.top), XY(b.right, b.top), XY(b.right, b.bottom), XY(b.left, b.bottom)};
    WorldPt p[4];
    for (int i = 0; i < 4; ++i) p[i] = Plus(q, XY(corners[i].x * c - corners[i].y * s, corners[i].x * s + corners[i].y * c));
    for (int i = 0; i < 4; ++i) JD_DrawLine(cb, p[i], p[(i + 1) % 4]);
    return;
  }
  if (empty) b = WorldRect{0, 0, 0, 0};
  const double z = PlaneValue();
  const WorldPt3 p[4] = {{q.x + b.left, q.y + b.top, z},
                         {q.x + b.right, q.y + b.top, z},
                         {q.x + b.right, q.y + b.bottom, z},
                         {q.x + b.left, q.y + b.bottom, z}};
  for (int i = 0; i < 4; ++i) gSDK->DrawLine3D(p[i], p[(i + 1) % 4]);
}

// Without a count the limit is INT32_MAX, which leaves kMaxSteps and the wall's ends to stop the
// loops.
int32_t Limit(const PlacementRecord& r) { return r.limitCount ? r.count : INT32_MAX; }

}  // namespace

// Signed length of v along the wall's direction. A wall of zero length has no usable direction, so
// the answer is 0.
double WallFrame::Along(const WorldPt& v) const { return length == 0 ? 0 : v.x * u.x + v.y * u.y; }

WallFrame FrameOf(KDObjectHandle wall) {
  WallFrame f;
  JD_GetEndPoints(gHostCallBack, wall, &f.s, &f.e);
  const YDFC::Math::OffsetSegment seg(f.s, f.e);
  f.length = std::hypot(f.e.x - f.s.x, f.e.y - f.s.y);
  f.u = seg.UnitDirection();
  f.n = seg.RightNormal();
  return f;
}

int32_t RoundToLong(double x) {
  if (x == 0) return 0;
  // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. The small excess over 0.5 also
  // lifts values that fall a hair short of a half. The range is tested before the cast because
  // converting an out-of-range double to int32_t is undefined.
  const double r = x > 0 ? x + 0.5000000001 : x - 0.5000000001;
  if (r > 2147483647.0) return INT32_MAX;
  if (r < -2147483648.0) return INT32_MIN;
  return int32_t(std::trunc(r));
}

bool OnRightSide(const WallFrame& f, const WorldPt& p) {
  WorldPt v = Minus(p, f.s);
  if (!(NearlyZero(v.x) && NearlyZero(v.y))) {
    const double len = std::hypot(v.x, v.y);
    v = Times(v, 1 / len);
  }
  // The sign of the projection on f.n decides the side. A point on the wall's axis, or at its
  // start, counts as true.
  return v.x * f.n.x + v.y * f.n.y <= 0;
}

namespace {

bool EndValue(KDObjectHandle, int32_t, double offset, int32_t kind, void* data, CallBackBlock*, void* env) {
  auto& r = *static_cast<PlacementRecord*>(env);
  if (kind != 4 || !data) return false;
  double v[2];
  std::memcpy(v, data, sizeof v);
  if (offset == kStartBreak) {
    // The two values are stored in swapped order: the first goes to index 1, which FirstPosition
    // reads when clickSide is set, and the second to index 0.
    r.start[1] = v[0], r.start[0] = v[1];
  } else if (offset == kEndBreak) {
    r.end[1] = v[0], r.end[0] = v[1];
  }
  return false;
}

}  // namespace

void ReadWallEndValues(PlacementRecord& r) {
  // The large value marks an entry that no break has filled; whatever still holds it after the
  // walk becomes 0, so a wall without end breaks is limited by its bare length.
  r.start[0] = r.start[1] = r.end[0] = r.end[1] = 2147483647.0;
  JD_ForEachWallBreak(gHostCallBack, r.wall, &EndValue, &r);
  for (double* v : {&r.start[0], &r.start[1], &r.end[0], &r.end[1]})
    if (*v == 2147483647.0) *v = 0;
}

void Limits(const PlacementRecord& r, const WallFrame& f, double& lo, double& hi) {
  // The tighter of the two sides wins at each end. End values count from the wall's end, so
  // negative ones shorten it: length 5000, starts 100 and 150, ends -100 and -50 give 150 to 4900.
  lo = std::fmax(r.start[0], r.start[1]);
  hi = f.length + std::fmin(r.end[0], r.end[1]);
}

WorldPt FirstPosition(const PlacementRecord& r, const WallFrame& f, double& l0) {
  WorldPt p0 = Times(f.u, r.offset);
  if (!r.offsetByClick) {
    // A typed offset is shifted by the value of the nearer wall end, on the clicked side. In a
    // wall of 5000, an offset of 4000 is past the middle, so with an end value of -100 the first
    // symbol lands at 3900. An offset set by click is already a position on the wall and is taken
    // as it is.
    const double shift = r.offset >= f.length / 2 ? (r.clickSide ? r.end[1] : r.end[0])
                                                  : (r.clickSide ? r.start[1] : r.start[0]);
    p0 = Plus(p0, Times(f.u, shift));
  }
  l0 = std::hypot(p0.x, p0.y);
  return p0;
}

bool Fits(const PlacementRecord& r, const WallFrame& f, double l) {
  double before = 0, after = 0;
  if (!Extents(r, before, after)) return false;
  double lo = 0, hi = 0;
  Limits(r, f, lo, hi);
  // The whole symbol must lie between the limits, touching allowed. With limits 150 and 4900,
  // before 200 and after 300, l may run from 350 to 4600. A symbol without readable bounds never
  // fits, so no row starts.
  return lo <= l - before && l + after <= hi;
}

// Updates spacing, side and offset in r from the click k and the cursor c, then draws the row. The
// fields must be set before FirstPosition and Fits read them, and InsertSymbols later relies on
// the same values.
int32_t UpdateFromCursor(const WorldPt& k, const WorldPt& c, PlacementRecord& r) {
  CallBackBlock* cb = gHostCallBack;
  const WallFrame f = FrameOf(r.wall);
  const double d = f.Along(c) - f.Along(k);
  if (r.spacingByDrag)
    r.spacing = d;
  else if (d != 0)
    r.spacing = std::copysign(std::fabs(r.spacing), d);
  r.cursorSide = OnRightSide(f, c);
  if (r.offsetByClick) r.offset = f.Along(Minus(k, f.s));

  KDObjectHandle def = JD_GetActiveSymbolDef(cb);
  const bool isDef = def && gSDK->GetObjectType(def) == kSymDef;
  bool read = false;
  const int32_t kind1 = ShortVariable(def, isDef ? 125 : 123, read);
  const int32_t kind2 = ShortVariable(def, isDef ? 126 : 124, read);
  double g = 0;
  if (kind1 == 1 || kind2 == 3) {
    double thickness = 0;
    JD_GetWallThickness(cb, r.wall, &thickness);
    // cursorSide means a projection on f.n of zero or less, so the negative half thickness moves
    // the box to the face on the cursor's side.
    g = r.cursorSide ? -thickness / 2 : thickness / 2;
  }
  double l = 0;
  WorldPt p = FirstPosition(r, f, l);
  const int32_t limit = Limit(r);
  WorldRect b{-1e100, 1e100, 1e100, -1e100};
  const double width = JD_GetObjectBounds(cb, r.symbol, &b) && b.left <= b.right ? b.right - b.left : 0;
  int32_t drawn = 0;
  // Zero spacing would draw the same box again until the cap, hence the test.
  for (int32_t i = 0; Fits(r, f, l) && r.spacing != 0 && i < limit && i < kMaxSteps; ++i) {
    // Boxes packed closer than a tenth of the symbol's width are not drawn: a symbol 500 wide
    // needs a spacing above 50. The row is still stepped through, but the returned count covers
    // drawn boxes alone.
    if (std::fabs(r.spacing) > width / 10) {
      SymbolBox(r, Plus(Plus(f.s, p), Times(f.n, g)), Minus(f.e, f.s), r.cursorSide);
      ++drawn;
    }
    p = Plus(p, Times(f.u, r.spacing));
    l = f.Along(p);
  }
  return drawn;
}

namespace {

// Acts on each break of kind 1 in the wall, the kind InsertSymbols adds, including those there
// before this insertion.
bool SymbolBreakDone(KDObjectHandle, int32_t, double, int32_t kind, void* data, CallBackBlock*, void*) {
  if (kind == 1 && data) {
    KDObjectHandle* symbol = static_cast<KDObjectHandle*>(data);
    JD_HostRequest(gHostCallBack, 3477, symbol, symbol);
  }
  return false;
}

}  // namespace

int32_t InsertSymbols(PlacementRecord& r) {
  CallBackBlock* cb = gHostCallBack;
  const WallFrame f = FrameOf(r.wall);
  KDObjectHandle def = JD_GetActiveSymbolDef(cb);
  bool read = false;
  SymbolBreakRecord rec{};
  rec.symbol = r.symbol;
  rec.firstFlag = r.cursorSide;
  // The two flips cancel: with both cursorSide and mode1 set, the second flag is false.
  rec.secondFlag = r.cursorSide != r.mode1;
  rec.value = PlaneValue();
  const int32_t k1 = ShortVariable(def, 125, read);
  // A first kind of 1 becomes 2 on the cursor side. When the variables cannot be read, the kinds
  // fall back to 0 and 1.
  rec.firstKind = read ? int16_t(k1 == 1 && r.cursorSide ? 2 : k1) : 0;
  const int32_t k2 = ShortVariable(def, 126, read);
  rec.secondKind = read ? int16_t(k2) : 1;
  rec.last = 0;
  double l = 0;
  WorldPt p = FirstPosition(r, f, l);
  const int32_t limit = Limit(r);
  int32_t i = 0;
  // Two rules meet here. The rule for this row ends it when the wall-break
  // routine answers 0, taking 0 for a break not added. The routine's own
  // description, with the host's other wall routines, has it answer the
  // index of the break it added (the number by which a break is changed or
  // deleted, 0 for a wall's first break) and -1 when the host has no
  // routine. The routine's description holds, since it defines the answer:
  // the row goes on while the answer is 0 or more. Ending at 0 would leave
  // a wall without breaks with one symbol.
  while (Fits(r, f, l) && i < limit && i < kMaxSteps && JD_AddWallBreak(cb, r.wall, l, 1, &rec) >= 0) {
    p = Plus(p, Times(f.u, r.spacing));
    l = f.Along(p);
    ++i;
  }
  // The wall is reset once, after the whole row is in, and its symbol breaks are visited after
  // that.
  JD_ResetObject(cb, r.wall);
  JD_ForEachWallBreak(cb, r.wall, &SymbolBreakDone, nullptr);
  return i;
}

}  // namespace DupSymInWall
