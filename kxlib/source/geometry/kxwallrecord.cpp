// The KX wall record and its breaks: reading a wall with the host's break
// walk, the extent of the symbol a break holds, and writing one break back.
#include "kx/kxwallrecord.h"

#include <cmath>
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxbounds.h"
#include "kx/kxgeom2d.h"
#include "kx/kxhostvars.h"
#include "kx/kxlines.h"

namespace {

constexpr int16_t kWallType = 68, kRoundWallType = 89, kSymbolType = 15, kParametricType = 86;
constexpr int16_t kRoundWallVariable = 570;
constexpr int kMaxBreaks = 32767;

const WorldPt kUndefinedPoint = kx_point(kx_wall_undefined, kx_wall_undefined);

CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }

int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }

template <class T>
T At(const uint8_t* data, size_t position) {
  T v;
  std::memcpy(&v, data + position, sizeof v);
  return v;
}
template <class T>
void Put(uint8_t* data, size_t position, const T& v) {
  std::memcpy(data + position, &v, sizeof v);
}

bool CubeSet(const WorldCube& c) { return c.minX <= c.maxX && c.minY <= c.maxY && c.minZ <= c.maxZ; }

// The host leaves the box as it was when the object has no 3D part: start
// from an inverted one.
bool Cube(CallBackBlock*, KDObjectHandle h, WorldCube& c) {
  c = WorldCube{-1e100, -1e100, -1e100, 1e100, 1e100, 1e100};
  if (!h) return false;
  if (gSDK) gSDK->GetObjectCube(h, c);
  return CubeSet(c);
}

bool RectEmpty(const WorldRect& r) { return r.left > r.right || r.bottom > r.top; }
bool RectZero(const WorldRect& r) { return r.left == 0 && r.right == 0 && r.top == 0 && r.bottom == 0; }
void Widen(WorldRect& r, const WorldRect& by) {
  r.left = std::fmin(r.left, by.left);
  r.right = std::fmax(r.right, by.right);
  r.bottom = std::fmin(r.bottom, by.bottom);
  r.top = std::fmax(r.top, by.top);
}

bool OwnBoxType(int16_t t) {
  switch (t) {
    case 2: case 3: case 4: case 5: case 6: case 8: case 10: case 12: case 13: case 17: case 21: case 63:
    case 68: case 71: case 82: case 89:
      return true;
    default:
      return false;
  }
}

}  // namespace

WorldRect kx_extent_with_members(CallBackBlock* cb, KDObjectHandle h) {
  cb = Cb(cb);
  WorldRect r{};
  // An all-zero rectangle counts as "nothing yet" until something widens it,
  // and a member whose extent is all zero (a group with nothing in it)
  // adds nothing. Taking the all-zero start as a real rectangle would widen
  // every extent to take in the origin: a group far from it would answer a
  // box reaching back to (0, 0), a plainly wrong extent.
  bool have = false;
  for (KDObjectHandle m = h ? JD_FirstMemberObject(cb, h) : nullptr; m; m = JD_NextObject(cb, m)) {
    const WorldRect e = kx_extent_with_members(cb, m);
    if (RectEmpty(e) || RectZero(e)) continue;
    if (!have)
      r = e, have = true;
    else
      Widen(r, e);
  }
  if (h && OwnBoxType(TypeOf(h))) {
    WorldRect own{};
    if (kx_get_object_bounds(cb, h, own, false) && !RectEmpty(own)) {
      if (!have)
        r = own;
      else
        Widen(r, own);
    }
  }
  return r;
}

// ---- break records ----

void wand_break::read_data(const void* raw) {
  if (!raw) return;
  const auto* data = static_cast<const uint8_t*>(raw);
  switch (kind) {
    case 1:
      symbol = At<KDObjectHandle>(data, 0);
      flag_a = data[8];
      flag_b = data[9];
      value_a = At<double>(data, 16);
      short_a = At<int16_t>(data, 24);
      short_b = At<int16_t>(data, 26);
      short_b_is_one = short_b == 1 ? 1 : 0;
      not_flag_a = flag_a ? 0 : 1;
      break;
    case 2:
      flag_a = data[0];
      not_flag_a = flag_a ? 0 : 1;
      value_b = At<double>(data, 8);
      break;
    case 3:
      value_a = At<double>(data, 0);
      flag_e = data[8];
      break;
    case 4:
      std::memcpy(pair, data, sizeof pair);
      flag_c = data[16];
      flag_d = data[17];
      break;
    default:
      return;
  }
  not_flag_a = flag_a ? 0 : 1;
}

bool wand_break::build_data(uint8_t* out) const {
  std::memset(out, 0, 32);
  switch (kind) {
    case 1:
      Put(out, 0, symbol);
      out[8] = flag_a;
      out[9] = flag_b;
      Put(out, 16, value_a);
      Put(out, 24, short_a);
      Put(out, 26, short_b);
      Put(out, 28, int16_t(0));
      return true;
    case 2:
      out[0] = flag_a;
      Put(out, 8, value_b);
      Put(out, 16, uint64_t(0));
      return true;
    case 3:
      Put(out, 0, value_a);
      out[8] = flag_e;
      return true;
    case 4:
      std::memcpy(out, pair, sizeof pair);
      out[16] = flag_c;
      out[17] = flag_d;
      Put(out, 24, uint64_t(0));
      return true;
    default:
      return false;
  }
}

void wand_break::write_back(CallBackBlock* cb, KDObjectHandle wall, double at) const {
  if (!wall) return;
  alignas(8) uint8_t data[32];
  if (!build_data(data)) return;
  JD_SetWallBreak(Cb(cb), wall, int16_t(index), at, int16_t(kind), data);
}

// The sixth word of the walk is unused: the host gives it no meaning, so
// the collector asks its own module's block.
bool kx_wand_break_collector(KDObjectHandle, int32_t index, double offset, int32_t kind, void* data,
                             CallBackBlock* /*unused*/, void* env) {
  auto* list = static_cast<wand_break_list*>(env);
  if (!list) return false;
  wand_break rec;
  rec.kind = kind;
  rec.index = index;
  rec.offset = offset;
  rec.read_data(data);
  list->breaks.add_item(&rec);
  if (kind != 1 || list->breaks.size() > kMaxBreaks) return false;

  CallBackBlock* cb = gHostCallBack;
  double width = 0, height = 0, left = 0;
  const KDObjectHandle sym = data ? rec.symbol : nullptr;
  const int16_t firstType = TypeOf(sym);
  KDObjectHandle object = sym;
  if (firstType == kSymbolType)
    if (KDObjectHandle def = JD_GetDefinition(cb, sym)) object = def;
  WorldCube cube;
  const bool has3D = Cube(cb, object, cube);
  if (has3D || firstType == kParametricType) {
    KDObjectHandle kept = sym && gSDK ? gSDK->GetParametricPath(sym) : nullptr;
    WorldCube keptCube;
    if (kept && Cube(cb, kept, keptCube)) cube = keptCube;
    else Cube(cb, object, cube);
  }
  if (CubeSet(cube)) {
    width = std::fabs(cube.maxX - cube.minX);
    height = std::fabs(cube.maxZ - cube.minZ);
    left = cube.minX;
  } else {
    WorldRect r{};
    if (firstType == kSymbolType)
      kx_get_object_bounds(cb, object, r, false);
    else if (firstType == kParametricType)
      r = kx_extent_with_members(cb, sym);
    width = r.right - r.left;
    height = 0;
    left = r.left;
  }
  wand_break* last = list->breaks.item_at(list->breaks.size() - 1);
  const double depth = std::fabs(list->depth);
  width = std::fabs(width);
  height = std::fabs(height);
  last->width = width;
  last->depth = depth;
  last->centre_offset = left + width / 2;
  last->plan_area = depth * width;
  last->plan_perimeter = 2 * (depth + width);
  last->volume = height * depth * width;
  last->face_area_1 = last->face_area_2 = height * width;
  return false;
}

// ---- the wall record ----

void wand_info::reset() {
  arc.reset();
  is_round = round_wall_flag = false;
  wall = nullptr;
  for (WorldPt* p : {&start, &end, &axis_start, &axis_end, &left_start, &right_start, &left_end, &right_end,
                     &saved_left_start, &saved_right_start, &saved_left_end, &saved_right_end})
    *p = kUndefinedPoint;
  direction = left_direction = right_direction = 0;
  thickness = half_thickness = length = 0;
  m_breaks.breaks.clear();
}

bool wand_info::read(CallBackBlock* cb, KDObjectHandle h, bool withBreaks) {
  reset();
  if (!h) return false;
  cb = Cb(cb);
  const int16_t type = TypeOf(h);
  if (type != kWallType && type != kRoundWallType) return false;
  is_round = type == kRoundWallType;
  arc.reset();
  if (is_round) {
    arc.read_object(cb, h);
    round_wall_flag = kx_get_object_variable_bool(cb, h, kRoundWallVariable);
  }
  wall = h;
  JD_GetEndPoints(cb, h, &start, &end);
  if (is_round) {
    const WorldPt arcStart = kx_polar_point(arc.centre, arc.start_rad, arc.radius_x);
    const WorldPt arcEnd = kx_polar_point(arc.centre, arc.start_rad + arc.sweep_rad, arc.radius_x);
    if (kx_distance_2d(start, arcStart) + kx_distance_2d(end, arcEnd) >
        kx_distance_2d(start, arcEnd) + kx_distance_2d(end, arcStart))
      std::swap(start, end);
  }
  axis_start = start;
  axis_end = end;
  length = is_round ? arc.radius_x * arc.sweep_rad : kx_distance_2d(start, end);
  JD_GetWallThickness(cb, h, &thickness);
  half_thickness = 0.5 * thickness;
  if (is_round) {
    direction = left_direction = right_direction = 0;
    const double inner = arc.radius_x - half_thickness, outer = arc.radius_x + half_thickness;
    left_start = kx_polar_point(arc.centre, arc.start_rad, inner);
    right_start = kx_polar_point(arc.centre, arc.start_rad, outer);
    left_end = kx_polar_point(arc.centre, arc.start_rad + arc.sweep_rad, inner);
    right_end = kx_polar_point(arc.centre, arc.start_rad + arc.sweep_rad, outer);
  } else {
    direction = kx_direction_angle(axis_start, axis_end);
    left_direction = direction + kx_pi / 2;
    right_direction = direction - kx_pi / 2;
    kx_polar_point_2d(axis_start, left_direction, half_thickness, left_start);
    kx_polar_point_2d(axis_start, right_direction, half_thickness, right_start);
    kx_polar_point_2d(axis_end, left_direction, half_thickness, left_end);
    kx_polar_point_2d(axis_end, right_direction, half_thickness, right_end);
  }
  saved_left_start = left_start;
  saved_right_start = right_start;
  saved_left_end = left_end;
  saved_right_end = right_end;
  if (withBreaks) {
    m_breaks.breaks.clear();
    m_breaks.depth = thickness;
    if (gSDK) gSDK->ForEachBreak(h, &kx_wand_break_collector, &m_breaks);
  }
  return true;
}

void wand_info::position_along(const WorldPt& p, double& along, double& signedPosition) const {
  if (is_round) {
    double angle = std::atan2(p.y - arc.centre.y, p.x - arc.centre.x) - arc.start_rad;
    while (angle < 0) angle += 2 * kx_pi;
    while (angle >= 2 * kx_pi) angle -= 2 * kx_pi;
    along = arc.radius_x * angle;
    const double circumference = 2 * kx_pi * arc.radius_x;
    signedPosition = along > (circumference + length) / 2 ? along - circumference : along;
    return;
  }
  WorldPt side, foot;
  kx_polar_point_2d(p, left_direction, 100, side);
  bool parallel = false, within = false;
  kx_line_intersection_2d(axis_start, axis_end, p, side, parallel, within, foot);
  along = kx_distance_2d(axis_start, foot);
  bool nearStart = false;
  if (!kx_point_between(axis_start, foot, axis_end, nearStart) && nearStart) along = -along;
  signedPosition = along;
}
