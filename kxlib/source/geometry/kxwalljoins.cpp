// Wall joins: the half break and the X join.
#include "kx/kxwalljoins.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxdebug.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjects.h"
#include "kx/kxwallintersections.h"
#include "kx/kxwallrecord.h"

namespace {

constexpr int16_t kNone = -9876;
constexpr double kStartCap = -1, kEndCap = 1e100;

CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }

// The first flag of a cap that a join writes on one of its two walls
// (partner 1 or 2): the caller's keep second; a wall made by the join (the
// copy of a split, partner 0) writes 0.
uint8_t CapFlag(const kx_wall_join_options& o, int16_t partner) {
  return (partner == 1 || partner == 2) && o.keep_second ? 1 : 0;
}

const wand_break* Cap(const wand_info& w, bool atEnd) {
  for (int16_t i = 0; i < w.m_breaks.count(); ++i) {
    const wand_break* b = w.m_breaks.at(i);
    if (b->kind == 4 && (atEnd ? b->offset >= kEndCap : b->offset <= kStartCap)) return b;
  }
  return nullptr;
}

// Every break but the caps moved along the wall by d: the host replaces
// each at its index with the same kind and data.
void ShiftBreaks(CallBackBlock*, const wand_info& w, double d) {
  if (!gSDK || !w.wall) return;
  for (int16_t i = 0; i < w.m_breaks.count(); ++i) {
    const wand_break* b = w.m_breaks.at(i);
    alignas(8) uint8_t data[32];
    if (b->kind != 4 && b->build_data(data))
      gSDK->SetBreak(w.wall, int16_t(b->index), b->offset + d, int16_t(b->kind), data);
  }
}

// A wall read from its handle into a record of its own, freed with it.
struct WallOfHandle {
  wand_info w;
  ~WallOfHandle() { w.m_breaks.free_storage(); }
  bool read(CallBackBlock* cb, KDObjectHandle h) { return h && w.read(cb, h); }
};

void Reread(CallBackBlock* cb, wand_info& w) {
  const KDObjectHandle h = w.wall;
  w.m_breaks.free_storage();
  w.read(cb, h);
}

}  // namespace

kx_wall_join_options::kx_wall_join_options()
    : first_click(kx_point(-9876.0, -9876.0)), second_click(kx_point(-9876.0, -9876.0)) {}

kx_wall_join_state::kx_wall_join_state()
    : first_click(kx_point(-9876.0, -9876.0)), second_click(kx_point(-9876.0, -9876.0)) {}

void kx_wall_join_state::swap_roles() {
  std::swap(first_click, second_click);
  std::swap(joined_at_end[0], joined_at_end[1]);
  for (int i = 0; i < 3; ++i) std::swap(chosen[0][i], chosen[1][i]);
}

int16_t kx_half_break(CallBackBlock* cb, wand_info& w, bool right, double b, double c, int16_t /*partner*/) {
  cb = Cb(cb);
  if (!w.wall) return kNone;
  // The selection as it is before the wall changes; the wall is drawn again
  // with it after each move of its ends.
  const bool selected = gSDK && gSDK->IsObjectSelected(w.wall);
  double width = std::fabs(b - c);
  if (w.is_round && w.arc.radius_x > 0)
    width = width * (w.arc.radius_x + (right ? w.half_thickness : -w.half_thickness)) / w.arc.radius_x;
  double lo = std::min(b, c), hi = std::max(b, c);
  if (lo < 0) {
    const wand_break* cap = Cap(w, false);
    if (!cap) return kNone;
    wand_break moved = *cap;
    const double shift = -lo;
    ShiftBreaks(cb, w, shift);
    // A round wall keeps its start; it is regenerated, drawn and given its
    // cap all the same, as its breaks have moved.
    if (w.is_round)
      kx_debug_trace(TXString("Half Break erzeugen: AP zurueckschieben fuer runde Waende nyi"));
    else
      JD_SetEndPoints(cb, w.wall, kx_polar_point(w.axis_start, w.direction + kx_pi, shift), w.axis_end);
    kx_reset_object(cb, w.wall);
    JD_DrawObject(cb, w.wall, selected);
    // The cap's two face offsets (the reals of its data) less the shift.
    double faces[2];
    std::memcpy(faces, moved.pair, sizeof faces);
    faces[0] -= shift, faces[1] -= shift;
    std::memcpy(moved.pair, faces, sizeof faces);
    // A rewritten cap keeps its own first flag; its second is written as 0,
    // as every cap the joins write.
    moved.flag_d = 0;
    moved.write_back(cb, w.wall, moved.offset);
    lo += shift, hi += shift;
    Reread(cb, w);
  }
  if (hi > w.length) {
    const wand_break* cap = Cap(w, true);
    if (!cap) return kNone;
    const double excess = hi - w.length;
    wand_break keep = *cap;
    keep.flag_d = 0;
    if (w.is_round)
      kx_debug_trace(TXString("Half Break erzeugen: Endpunkt vorschieben fuer runde Waende nyi"));
    else
      JD_SetEndPoints(cb, w.wall, w.axis_start, kx_polar_point(w.axis_end, w.direction, excess));
    kx_reset_object(cb, w.wall);
    JD_DrawObject(cb, w.wall, selected);
    keep.write_back(cb, w.wall, keep.offset);
    Reread(cb, w);
  }
  // Half breaks of the same side that overlap go and widen the span the new
  // break is centred in; its width stays the one asked for.
  for (bool again = true; again;) {
    again = false;
    for (int16_t i = 0; i < w.m_breaks.count(); ++i) {
      const wand_break* h = w.m_breaks.at(i);
      if (h->kind != 2 || (h->flag_a != 0) != right) continue;
      const double from = h->offset - h->value_b / 2, to = h->offset + h->value_b / 2;
      if (to < lo || from > hi) continue;
      lo = std::min(lo, from), hi = std::max(hi, to);
      if (gSDK) gSDK->DeleteBreak(w.wall, int16_t(h->index));
      Reread(cb, w);
      again = true;
      break;
    }
  }
  const double tol = w.thickness * 1e-5;
  auto snap = [&](double v) {
    if (std::fabs(v) <= tol) return 0.0;
    if (std::fabs(v - w.length) <= tol) return w.length;
    return v;
  };
  lo = snap(lo), hi = snap(hi);
  const double centre = (lo + hi) / 2;
  for (int16_t i = 0; i < w.m_breaks.count(); ++i) {
    const wand_break* s = w.m_breaks.at(i);
    if (s->kind != 1) continue;
    const double half = s->width > 0 ? s->width / 2 : 0;
    if (s->offset + half >= centre - width / 2 && s->offset - half <= centre + width / 2) return kNone;
  }
  alignas(8) uint8_t data[32] = {};
  data[0] = right ? 1 : 0;
  std::memcpy(data + 8, &width, sizeof width);
  const int16_t index = JD_AddWallBreak(cb, w.wall, centre, 2, data);
  kx_reset_object(cb, w.wall);
  Reread(cb, w);
  return index;
}

void kx_wall_face_points(CallBackBlock*, const wand_info& w, const WorldPt& p, WorldPt& leftFace, WorldPt& rightFace,
                         double& along, bool& inner) {
  const double h = w.half_thickness;
  if (w.is_round) {
    const double mean = (w.arc.radius_x + w.arc.radius_y) / 2;
    const double d = kx_distance_2d(p, w.arc.centre);
    const double angle = std::atan2(p.y - w.arc.centre.y, p.x - w.arc.centre.x);
    leftFace = kx_polar_point(w.arc.centre, angle, mean - h);
    rightFace = kx_polar_point(w.arc.centre, angle, mean + h);
    double signedPosition = 0;
    w.position_along(kx_polar_point(w.arc.centre, angle, mean), along, signedPosition);
    inner = d < mean;
    return;
  }
  const double ux = std::cos(w.direction), uy = std::sin(w.direction);
  // The point's offset to the left of the axis.
  const double o = -(p.x - w.axis_start.x) * uy + (p.y - w.axis_start.y) * ux;
  leftFace = kx_point(p.x - (h - o) * uy, p.y + (h - o) * ux);
  rightFace = kx_point(p.x + (h + o) * uy, p.y - (h + o) * ux);
  const WorldPt leftStart = kx_point(w.axis_start.x - h * uy, w.axis_start.y + h * ux);
  along = (leftFace.x - leftStart.x) * ux + (leftFace.y - leftStart.y) * uy;
  inner = kx_distance_2d(p, leftFace) < kx_distance_2d(p, rightFace);
}

bool kx_wall_face_points(CallBackBlock* cb, KDObjectHandle wall, const WorldPt& p, WorldPt& leftFace,
                         WorldPt& rightFace, double& along, bool& inner) {
  cb = Cb(cb);
  WallOfHandle owned;
  if (!owned.read(cb, wall)) return false;
  kx_wall_face_points(cb, owned.w, p, leftFace, rightFace, along, inner);
  return true;
}

int16_t kx_half_break_between(CallBackBlock* cb, KDObjectHandle wall, const WorldPt& from, const WorldPt& to,
                              double b, double c, bool inner) {
  cb = Cb(cb);
  WallOfHandle owned;
  if (!owned.read(cb, wall)) return kNone;
  wand_info& w = owned.w;
  double width = std::fabs(b - c);
  double faceLength = kx_distance_2d(from, to);
  if (w.is_round && w.arc.radius_x > 0) {
    const double scale = (w.arc.radius_x + (inner ? -w.half_thickness : w.half_thickness)) / w.arc.radius_x;
    width *= scale;
    faceLength = w.length * scale;
  }
  if (faceLength < width) return kNone;
  double centre = std::max((b + c) / 2, width / 2);
  centre = std::min(centre, faceLength - width / 2);
  if (centre < width / 2) return kNone;
  alignas(8) uint8_t data[32] = {};
  data[0] = inner ? 0 : 1;
  std::memcpy(data + 8, &width, sizeof width);
  const int16_t index = JD_AddWallBreak(cb, wall, centre, 2, data);
  kx_reset_object(cb, wall);
  return index;
}

int16_t kx_half_break_at_points(CallBackBlock* cb, wand_info& w, bool right, const WorldPt& p, const WorldPt& q) {
  const double tol = w.thickness * 1e-5;
  auto distance = [&](const WorldPt& x) {
    double d = 0, signedPosition = 0;
    if (w.is_round) {
      w.position_along(x, d, signedPosition);
    } else {
      const WorldPt& corner = right ? w.saved_right_start : w.saved_left_start;
      d = kx_distance_2d(x, corner);
      if ((x.x - corner.x) * std::cos(w.direction) + (x.y - corner.y) * std::sin(w.direction) < 0) d = -d;
    }
    if (std::fabs(d) <= tol) return 0.0;
    if (std::fabs(d - w.length) <= tol) return w.length;
    return d;
  };
  return kx_half_break(cb, w, right, distance(p), distance(q), 0);
}

int16_t kx_x_join(CallBackBlock* cb, KDObjectHandle first, KDObjectHandle second, const kx_wall_join_options& o) {
  cb = Cb(cb);
  if (!first || !second) {
    if (gSDK) gSDK->SignalFailure(3);
    kx_trace(TXString("!!!!!!!x_verbindung: pointer NULL"));
    return -1;
  }
  wand_info a, b;
  struct Free {
    wand_info &a, &b;
    ~Free() { a.m_breaks.free_storage(), b.m_breaks.free_storage(); }
  } freeBoth{a, b};
  if (!a.read(cb, first) || !b.read(cb, second)) {
    if (gSDK) gSDK->SignalFailure(3);
    kx_trace(TXString("!!!!!x-verbindung: gfo failed"));
    return -1;
  }
  wsi set;
  set.compute(a, b);
  if (set.no_intersection) return 1;
  // The distances along each wall where the other's faces cross its sides:
  // [left side of a, right side of a] then [left of b, right of b], each a
  // pair (crossed by the other's left face, by its right face).
  double alongA[2][2], alongB[2][2];
  // The four side crossings by (side of the first wall, side of the second):
  // ll, lr, rl, rr.
  WorldPt sides[4];
  // Where the first wall's axis crosses the second's left and right faces,
  // when the set has them.
  const wsi_entry* axisAt[3] = {};
  if (!a.is_round && !b.is_round) {
    const wsi_straight& s = set.straight;
    for (int k = 0; k < 4; ++k)
      if (s.along_first[k] < 0 || s.along_first[k] > a.length || s.along_second[k] < 0 ||
          s.along_second[k] > b.length)
        return 2;
    alongA[0][0] = s.along_first[wsi_straight::ll], alongA[0][1] = s.along_first[wsi_straight::lr];
    alongA[1][0] = s.along_first[wsi_straight::rl], alongA[1][1] = s.along_first[wsi_straight::rr];
    alongB[0][0] = s.along_second[wsi_straight::ll], alongB[0][1] = s.along_second[wsi_straight::rl];
    alongB[1][0] = s.along_second[wsi_straight::lr], alongB[1][1] = s.along_second[wsi_straight::rr];
    for (int k : {wsi_straight::ll, wsi_straight::lr, wsi_straight::rl, wsi_straight::rr}) sides[k] = s.points[k];
  } else {
    WorldPt mid = kx_point((o.first_click.x + o.second_click.x) / 2, (o.first_click.y + o.second_click.y) / 2);
    const int16_t axis = set.nearest_axis_crossing(mid);
    if (axis < 0) return 1;
    const wsi_entry* found[3][3] = {};
    int counts[3][3] = {};
    for (int16_t i = 0; i < set.m_anz_wws; ++i) {
      const wsi_entry& e = set.entries[i];
      if (e.partner == axis && e.side_first == kx_wall_axis && e.side_second != kx_wall_axis)
        axisAt[e.side_second] = &e;
      if (e.partner != axis || e.side_first == kx_wall_axis || e.side_second == kx_wall_axis) continue;
      ++counts[e.side_first][e.side_second];
      found[e.side_first][e.side_second] = &e;
    }
    for (int f : {0, 2})
      for (int s : {0, 2}) {
        const wsi_entry* e = found[f][s];
        if (counts[f][s] != 1 || !(e->along_first > 0 && e->along_first < a.length && e->along_second > 0 &&
                                   e->along_second < b.length))
          return 2;
      }
    alongA[0][0] = found[0][0]->along_first, alongA[0][1] = found[0][2]->along_first;
    alongA[1][0] = found[2][0]->along_first, alongA[1][1] = found[2][2]->along_first;
    alongB[0][0] = found[0][0]->along_second, alongB[0][1] = found[2][0]->along_second;
    alongB[1][0] = found[0][2]->along_second, alongB[1][1] = found[2][2]->along_second;
    sides[wsi_straight::ll] = found[0][0]->point, sides[wsi_straight::lr] = found[0][2]->point;
    sides[wsi_straight::rl] = found[2][0]->point, sides[wsi_straight::rr] = found[2][2]->point;
  }
  JD_RecordObjectBeforeChange(cb, first);
  JD_RecordObjectBeforeChange(cb, second);
  if (o.split_first) {
    // The first wall keeps its part up to the second's near face, a copy the
    // part from the far face on; the faces end where they cross the second.
    // The near face is the one crossed first along the first wall (along
    // its arc for a round wall).
    auto mid = [](const WorldPt& p, const WorldPt& q) { return kx_point((p.x + q.x) / 2, (p.y + q.y) / 2); };
    const double leftFaceAlong = alongA[0][0] + alongA[1][0], rightFaceAlong = alongA[0][1] + alongA[1][1];
    const bool leftNear = leftFaceAlong <= rightFaceAlong;
    const int nl = leftNear ? wsi_straight::ll : wsi_straight::lr, nr = leftNear ? wsi_straight::rl : wsi_straight::rr;
    const int fl = leftNear ? wsi_straight::lr : wsi_straight::ll, fr = leftNear ? wsi_straight::rr : wsi_straight::rl;
    const WorldPt* const pts = sides;
    KDObjectHandle copy = JD_DuplicateObject(cb, first);
    wand_info c;
    struct FreeCopy {
      wand_info& c;
      ~FreeCopy() { c.m_breaks.free_storage(); }
    } freeCopy{c};
    // A straight first wall's axis meets a face midway between its sides'
    // crossings; a round one where the set has its axis crossing.
    const wsi_entry* nearAxis = axisAt[leftNear ? 0 : 2];
    const wsi_entry* farAxis = axisAt[leftNear ? 2 : 0];
    const WorldPt nearEnd = a.is_round && nearAxis ? nearAxis->point : mid(pts[nl], pts[nr]);
    const WorldPt farStart = a.is_round && farAxis ? farAxis->point : mid(pts[fl], pts[fr]);
    kx_move_wall_end(cb, a, nearEnd, pts[nl], pts[nr], true, o, 1);
    if (copy && c.read(cb, copy)) {
      kx_move_wall_end(cb, c, farStart, pts[fl], pts[fr], false, o, 0);
      JD_SetObjectSelected(cb, copy, true);
      JD_DrawObject(cb, copy, true);
      JD_RecordNewObjectForUndo(cb, copy);
    }
  } else {
    kx_half_break(cb, a, false, alongA[0][0], alongA[0][1], 1);
    kx_half_break(cb, a, true, alongA[1][0], alongA[1][1], 1);
  }
  if (!o.keep_second) {
    kx_half_break(cb, b, false, alongB[0][0], alongB[0][1], 2);
    kx_half_break(cb, b, true, alongB[1][0], alongB[1][1], 2);
  }
  return -1;
}

void kx_write_cap(CallBackBlock* cb, wand_info& w, double end, double left, double right, uint8_t flag) {
  cb = Cb(cb);
  const wand_break* cap = Cap(w, end >= kEndCap);
  wand_break rec;
  if (cap) rec = *cap;
  rec.kind = 4;
  const double faces[2] = {left, right};
  std::memcpy(rec.pair, faces, sizeof faces);
  rec.flag_c = flag;
  rec.flag_d = 0;
  alignas(8) uint8_t data[32];
  rec.build_data(data);
  if (cap)
    JD_SetWallBreak(cb, w.wall, int16_t(cap->index), end, 4, data);
  else
    JD_AddWallBreak(cb, w.wall, end, 4, data);
  Reread(cb, w);
}

int16_t kx_t_join(CallBackBlock* cb, KDObjectHandle first, KDObjectHandle second, kx_wall_join_options& o) {
  cb = Cb(cb);
  if (!first || !second) return 5;
  wand_info a, b;
  struct Free {
    wand_info &a, &b;
    ~Free() { a.m_breaks.free_storage(), b.m_breaks.free_storage(); }
  } freeBoth{a, b};
  if (!a.read(cb, first) || !b.read(cb, second)) return 6;
  wsi set;
  set.compute(a, b);
  if (set.no_intersection) return 1;
  if (a.is_round || b.is_round) {
    // The axis crossing nearest the second click, and the first crossings
    // (in entry order) of a's left side, right side and axis with a face of
    // b that belong to it; a round first wall takes its crossings the same
    // way.
    const int16_t axis = set.nearest_axis_crossing(o.second_click);
    if (axis < 0) return 11;
    auto pick = [&](int16_t side) -> const wsi_entry* {
      for (int16_t i = 0; i < set.m_anz_wws; ++i) {
        const wsi_entry& e = set.entries[i];
        if (e.partner == axis && e.side_first == side && e.side_second != kx_wall_axis && e.usable) return &e;
      }
      return nullptr;
    };
    const wsi_entry* left = nullptr;
    const wsi_entry* right = nullptr;
    const wsi_entry* centre = nullptr;
    if (!a.is_round) {
      left = pick(kx_wall_left);
      if (!left) return 7;
      right = pick(kx_wall_right);
      if (!right) return 8;
      centre = pick(kx_wall_axis);
      if (!centre) return 9;
    } else {
      // A round first wall's sides and axis may cross both faces of the
      // second near the axis crossing: the face its axis meets nearest the
      // end that moves is taken, and each side's crossing with that face
      // nearest the axis's.
      auto nearest = [&](int16_t side, int16_t face, const WorldPt& to) -> const wsi_entry* {
        const wsi_entry* best = nullptr;
        for (int16_t i = 0; i < set.m_anz_wws; ++i) {
          const wsi_entry& e = set.entries[i];
          if (e.partner != axis || e.side_first != side || e.side_second == kx_wall_axis || !e.usable) continue;
          if (face >= 0 && e.side_second != face) continue;
          if (!best || kx_distance_2d(e.point, to) < kx_distance_2d(best->point, to)) best = &e;
        }
        return best;
      };
      double t = 0, signedT = 0;
      a.position_along(set.entries[axis].point, t, signedT);
      bool atEnd = signedT >= 0;
      if (signedT >= 0 && signedT <= a.length && kx_point_is_defined(o.first_click)) {
        double c = 0, signedC = 0;
        a.position_along(o.first_click, c, signedC);
        atEnd = signedC < signedT;
      }
      // The missing crossings answer in the order left side, right side,
      // axis; without an axis crossing the sides take the face of either.
      centre = nearest(kx_wall_axis, -1, atEnd ? a.axis_end : a.axis_start);
      const int16_t face = centre ? centre->side_second : int16_t(-1);
      const WorldPt at = centre ? centre->point : set.entries[axis].point;
      left = nearest(kx_wall_left, face, at);
      right = nearest(kx_wall_right, face, at);
      if (!left) return 7;
      if (!right) return 8;
      if (!centre) return 9;
    }
    if (left->side_second != right->side_second || left->side_second != centre->side_second) return 10;
    for (const wsi_entry* e : {left, right})
      if (!(e->along_second > 0 && e->along_second < b.length)) return 2;
    o.second_is_right = right->side_second == kx_wall_right;
    if (o.change_first) {
      JD_RecordObjectBeforeChange(cb, first);
      double t = 0, signedT = 0;
      a.position_along(centre->point, t, signedT);
      bool moveEnd = signedT >= 0;
      if (signedT >= 0 && signedT <= a.length) {
        double c = 0, signedC = 0;
        a.position_along(o.first_click, c, signedC);
        moveEnd = kx_point_is_defined(o.first_click) && signedC >= 0 && signedC <= a.length
                      ? signedC < signedT
                      : kx_distance_2d(o.first_click, a.axis_start) <= kx_distance_2d(o.first_click, a.axis_end);
      }
      kx_move_wall_end(cb, a, centre->point, left->point, right->point, moveEnd, o, 1);
    }
    if (o.change_second && !o.keep_second) {
      JD_RecordObjectBeforeChange(cb, second);
      kx_half_break(cb, b, o.second_is_right, left->along_second, right->along_second, 2);
    }
    return kx_join_done;
  }
  const wsi_straight& s = set.straight;
  for (int k = 0; k < 4; ++k)
    if (s.along_second[k] < 0 || s.along_second[k] > b.length) return 2;
  JD_RecordObjectBeforeChange(cb, first);
  // Which end of a moves: beyond a's axis the end on the crossing's side;
  // within it the part on the click's side stays (for a click off the wall,
  // the part towards the axis end nearer the click).
  double t = 0, signedT = 0;
  a.position_along(s.points[wsi_straight::cc], t, signedT);
  bool moveEnd = true;
  if (signedT < 0) {
    moveEnd = false;
  } else if (signedT > a.length) {
    moveEnd = true;
  } else {
    double c = 0, signedC = 0;
    a.position_along(o.first_click, c, signedC);
    const bool clickOnWall = kx_point_is_defined(o.first_click) && signedC >= 0 && signedC <= a.length;
    const bool startStays = clickOnWall ? signedC < signedT
                                        : kx_distance_2d(o.first_click, a.axis_start) <=
                                              kx_distance_2d(o.first_click, a.axis_end);
    moveEnd = startStays;
  }
  const WorldPt kept = moveEnd ? a.axis_start : a.axis_end;
  // b's face nearer a's kept end: its left face (crossed by a's sides at ll
  // and rl) or its right face (lr and rr).
  auto mid = [](const WorldPt& p, const WorldPt& q) { return kx_point((p.x + q.x) / 2, (p.y + q.y) / 2); };
  const bool leftFace = kx_distance_2d(kept, mid(s.points[wsi_straight::ll], s.points[wsi_straight::rl])) <=
                        kx_distance_2d(kept, mid(s.points[wsi_straight::lr], s.points[wsi_straight::rr]));
  const int onLeft = leftFace ? wsi_straight::ll : wsi_straight::lr;   // a's left side on that face
  const int onRight = leftFace ? wsi_straight::rl : wsi_straight::rr;  // a's right side on that face
  const WorldPt newAxisEnd = mid(s.points[onLeft], s.points[onRight]);
  const double leftAlong = s.along_first[onLeft], rightAlong = s.along_first[onRight];
  const double newPos = (leftAlong + rightAlong) / 2;
  if (moveEnd) {
    for (int16_t i = int16_t(a.m_breaks.count() - 1); i >= 0; --i) {
      const wand_break* x = a.m_breaks.at(i);
      if (x->kind != 4 && x->offset > newPos) JD_DeleteWallBreak(cb, first, int16_t(x->index));
    }
    JD_SetEndPoints(cb, first, a.axis_start, newAxisEnd);
  } else {
    for (int16_t i = int16_t(a.m_breaks.count() - 1); i >= 0; --i) {
      const wand_break* x = a.m_breaks.at(i);
      if (x->kind != 4 && x->offset < newPos) JD_DeleteWallBreak(cb, first, int16_t(x->index));
    }
    Reread(cb, a);
    ShiftBreaks(cb, a, -newPos);
    JD_SetEndPoints(cb, first, newAxisEnd, a.axis_end);
  }
  kx_reset_object(cb, first);
  Reread(cb, a);
  // The cap: how far each face end lies from the new axis end along a.
  kx_write_cap(cb, a, moveEnd ? kEndCap : kStartCap, leftAlong - newPos, rightAlong - newPos, CapFlag(o, 1));
  if (!o.keep_second) {
    JD_RecordObjectBeforeChange(cb, second);
    kx_half_break(cb, b, !leftFace, s.along_second[onLeft], s.along_second[onRight], 2);
  }
  return kx_join_done;
}

void kx_move_wall_end(CallBackBlock* cb, wand_info& w, const WorldPt& axisEnd, const WorldPt& leftFace,
                      const WorldPt& rightFace, bool atEnd, const kx_wall_join_options& o, int16_t partner) {
  cb = Cb(cb);
  const uint8_t flag = CapFlag(o, partner);
  if (!w.wall) return;
  if (w.is_round) {
    // The moved end takes the angle of the new axis end about the centre;
    // the arc keeps running counter-clockwise from its start.
    const double angle = std::atan2(axisEnd.y - w.arc.centre.y, axisEnd.x - w.arc.centre.x) * 180 / kx_pi;
    double start = w.arc.start, end = 0;
    if (!atEnd) {
      start = angle < 0 ? angle + 360 : angle;
      end = std::fmod(w.arc.start + w.arc.sweep, 360);
      if (start > end) end += 360;
    } else {
      end = angle < 0 ? angle + 360 : angle;
      if (end <= start) end += 360;
    }
    double along = 0, at = 0;
    w.position_along(axisEnd, along, at);
    JD_SetArcAngles(cb, w.wall, start, end - start);
    kx_reset_object(cb, w.wall);
    Reread(cb, w);
    if (atEnd) {
      for (int16_t i = int16_t(w.m_breaks.count() - 1); i >= 0; --i) {
        const wand_break* x = w.m_breaks.at(i);
        if (x->kind != 4 && x->offset > w.length) JD_DeleteWallBreak(cb, w.wall, int16_t(x->index));
      }
    } else {
      // Breaks before the new start go; the others keep their place.
      for (int16_t i = int16_t(w.m_breaks.count() - 1); i >= 0; --i) {
        const wand_break* x = w.m_breaks.at(i);
        if (x->kind != 4 && x->offset < at) JD_DeleteWallBreak(cb, w.wall, int16_t(x->index));
      }
      Reread(cb, w);
      ShiftBreaks(cb, w, -at);
    }
    kx_reset_object(cb, w.wall);
    Reread(cb, w);
    // The faces' positions along the wall, from the moved axis end.
    const double from = atEnd ? w.length : 0;
    auto offset = [&](const WorldPt& p) {
      double a = 0, signedPosition = 0;
      w.position_along(p, a, signedPosition);
      return signedPosition - from;
    };
    kx_write_cap(cb, w, atEnd ? kEndCap : kStartCap, offset(leftFace), offset(rightFace), flag);
    return;
  }
  const WorldPt stays = atEnd ? w.axis_start : w.axis_end;
  const double newLength = kx_distance_2d(axisEnd, stays);
  // Signed position of the new end along the old axis.
  double along = 0, at = 0;
  w.position_along(axisEnd, along, at);
  if (atEnd) {
    for (int16_t i = int16_t(w.m_breaks.count() - 1); i >= 0; --i) {
      const wand_break* x = w.m_breaks.at(i);
      if (x->kind != 4 && x->offset > newLength) JD_DeleteWallBreak(cb, w.wall, int16_t(x->index));
    }
    JD_SetEndPoints(cb, w.wall, w.axis_start, axisEnd);
  } else {
    for (int16_t i = int16_t(w.m_breaks.count() - 1); i >= 0; --i) {
      const wand_break* x = w.m_breaks.at(i);
      if (x->kind != 4 && x->offset < at) JD_DeleteWallBreak(cb, w.wall, int16_t(x->index));
    }
    Reread(cb, w);
    ShiftBreaks(cb, w, -at);
    JD_SetEndPoints(cb, w.wall, axisEnd, w.axis_end);
  }
  kx_reset_object(cb, w.wall);
  Reread(cb, w);
  // The faces' offsets from the new axis end, positive towards the end.
  const double dir = w.direction;
  auto offset = [&](const WorldPt& p) {
    return (p.x - axisEnd.x) * std::cos(dir) + (p.y - axisEnd.y) * std::sin(dir);
  };
  kx_write_cap(cb, w, atEnd ? kEndCap : kStartCap, offset(leftFace), offset(rightFace), flag);
}

namespace {

// Which end of a wall is joined at a crossing: beyond the wall's axis the
// end on the crossing's side; within it the end away from the click (a
// click off the wall keeps the axis end nearer to it); without a click the
// given default.
bool JoinedAtEnd(const wand_info& w, const WorldPt& at, const WorldPt& click, bool byDefault) {
  double t = 0, signedT = 0;
  w.position_along(at, t, signedT);
  if (signedT < 0) return false;
  if (signedT > w.length) return true;
  if (!kx_point_is_defined(click)) return byDefault;
  double c = 0, signedC = 0;
  w.position_along(click, c, signedC);
  if (signedC >= 0 && signedC <= w.length) return signedC < signedT;
  return kx_distance_2d(click, w.axis_start) <= kx_distance_2d(click, w.axis_end);
}

// A point of the wall's axis a little way from `at` towards the part that
// stays: along a round wall's circle, so that the corner's angles follow
// the wall where it leaves the corner rather than its chord.
WorldPt TowardsKeptPart(const wand_info& w, const WorldPt& at, bool joinedAtEnd) {
  if (!w.is_round) return joinedAtEnd ? w.axis_start : w.axis_end;
  const double r = kx_distance_2d(at, w.arc.centre);
  const double step = std::min(0.05, r > 0 ? w.thickness / r : 0.05);
  // The arc runs counter-clockwise from its start: the kept part of a wall
  // joined at its end lies clockwise of the corner.
  const double angle = std::atan2(at.y - w.arc.centre.y, at.x - w.arc.centre.x) + (joinedAtEnd ? -step : step);
  return kx_point(w.arc.centre.x + r * std::cos(angle), w.arc.centre.y + r * std::sin(angle));
}

// Selection modes 5 and 6 for one wall of an L join: the crossings paired
// with the chosen axis crossing, grouped by (side on this wall, side on the
// other), ranked by where they lie along this wall. out: left side, axis,
// right side entry indices, -9876 for none.
struct ChoiceAfterClick {
  const wsi& set;
  const wand_info& w;
  bool first, atEnd;

  double Along(int16_t i) const { return first ? set.entries[i].along_first : set.entries[i].along_second; }
  double Signed(int16_t i) const { return first ? set.entries[i].signed_first : set.entries[i].signed_second; }
  void Unchosen(int16_t i, int16_t j, const char* why) const {
    char line[160];
    std::snprintf(line, sizeof line, ">>>naher_index: ind1 = %d, ind2 = %d, selbst = %d, anderer = %d, wl = %d", i, j,
                  first ? 1 : 2, first ? 2 : 1, w.is_round ? 1 : 0);
    kx_debug_trace(TXString(line));
    kx_debug_trace(TXString(why));
  }
  // The winner of two candidates, -1 for none (a missing one loses).
  int16_t naher_index(int16_t i, int16_t j) const {
    if (i < 0) return j;
    if (j < 0) return i;
    if (atEnd) {
      if (!w.is_round) {
        const bool ni = Signed(i) < 0, nj = Signed(j) < 0;
        if (ni && nj) {
          Unchosen(i, j, "Beide Schnittpunkte der geraden Wand liegen vor dem Anfang (???)");
          return -1;
        }
        if (ni != nj) return ni ? j : i;
      }
      return Along(i) < Along(j) ? i : j;  // a tie goes to the second
    }
    if (!w.is_round) {
      const bool bi = Along(i) > w.length, bj = Along(j) > w.length;
      if (bi && bj) {
        Unchosen(i, j, "Beide Schnittpunkte der geraden Wand liegen hinter dem Ende (???)");
        return -1;
      }
      if (bi != bj) return bi ? j : i;
    } else {
      const bool ni = Signed(i) < 0, nj = Signed(j) < 0;
      if (ni && nj) return Signed(i) >= Signed(j) ? i : j;
      if (ni != nj) return ni ? j : i;
    }
    return Along(i) >= Along(j) ? i : j;  // a tie goes to the first
  }
  // Best and runner-up of the candidates of two groups.
  void Rank(const std::vector<int16_t>& g1, const std::vector<int16_t>& g2, int16_t& best, int16_t& second) const {
    best = second = -1;
    if (g1.size() <= 1 && g2.size() <= 1) {
      const int16_t i = g1.empty() ? -1 : g1[0], j = g2.empty() ? -1 : g2[0];
      best = naher_index(i, j);
      second = best < 0 ? -1 : best == i ? j : i;
      return;
    }
    std::vector<int16_t> all(g1);
    all.insert(all.end(), g2.begin(), g2.end());
    std::vector<int> wins(all.size(), 0);
    for (size_t x = 0; x < all.size(); ++x)
      for (size_t y = x + 1; y < all.size(); ++y) {
        const int16_t winner = naher_index(all[x], all[y]);
        if (winner == all[x]) ++wins[x];
        else if (winner == all[y]) ++wins[y];
      }
    std::vector<size_t> order(all.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return wins[x] > wins[y]; });
    best = all[order[0]];
    second = order.size() > 1 ? all[order[1]] : -1;
  }
  void Choose(int16_t axis, int16_t mode, int16_t out[3]) const {
    out[0] = out[2] = kx_join_done;
    out[1] = axis;
    std::vector<int16_t> groups[3][3];  // [side on this wall][side on the other]
    for (int16_t i = 0; i < set.m_anz_wws && i < wsi::kMaxEntries; ++i) {
      const wsi_entry& e = set.entries[i];
      if (e.partner != axis || i == axis) continue;
      const int16_t mine = first ? e.side_first : e.side_second, other = first ? e.side_second : e.side_first;
      if (mine < 0 || mine > 2 || other < 0 || other > 2 || (mine == kx_wall_axis && other == kx_wall_axis)) continue;
      if (groups[mine][other].size() < 2) {
        groups[mine][other].push_back(i);
      } else {
        // A third is dropped, and said so.
        static const char kSide[] = {'l', 'c', 'r'};
        const char name[] = {'w', 's', 'i', ':', ' ', 'f', 's', 'r', 'n', ':', ' ', 'a', 'n', 'z', '_',
                             kSide[mine], kSide[other], 0};
        kx_debug_trace(TXString(name) + TXString(" zu gross???"));
      }
    }
    for (int16_t line = 0; line < 3; ++line) {
      const auto& g1 = groups[line][kx_wall_left];
      const auto& g2 = groups[line][kx_wall_right];
      int16_t best = -1, second = -1;
      Rank(g1, g2, best, second);
      int16_t pick = best;
      if (mode == 6) pick = second >= 0 ? second : (g1.empty() || g2.empty() ? best : -1);
      if (pick >= 0)
        out[line] = pick;
      else if (line != kx_wall_axis)
        out[line] = kx_join_done;
    }
  }
};

// The corner's two face crossings (a mitre): one on each of the first
// wall's faces, on different faces of the second wall (ll with rr, or lr
// with rl as the angle test chose). Of the pairs of their candidates (at
// most two crossings each, paired with the chosen axis crossing), a pair
// whose two crossings do not lie on one line with the axis crossing, within
// 10, is rejected: the line through the axis crossing and the pair's
// farther crossing must pass the nearer one within 10. Of the pairs kept,
// the one nearest the axis crossing (the sum of both distances) makes the
// corner; when none is kept (a tight curve bends the mitre more than that),
// the nearest pair all the same, so that the walls still meet.
// Whether two face crossings lie on one line with the corner within 10: the
// line from the corner through the farther one passes the nearer within 10.
bool PairOnLineWithCorner(const WorldPt& corner, const WorldPt& a, const WorldPt& b) {
  const bool aNearer = kx_distance_2d(a, corner) <= kx_distance_2d(b, corner);
  const WorldPt& nearer = aNearer ? a : b;
  const WorldPt& farther = aNearer ? b : a;
  return kx_distance_2d(farther, corner) <= 1e-12 || kx_distance_to_line(nearer, corner, farther) <= 10;
}

void MitrePair(const wsi& set, int16_t axis, bool crossPair, const wsi_entry*& p, const wsi_entry*& q) {
  const WorldPt corner = set.entries[axis].point;
  auto group = [&](int16_t sideA, int16_t sideB) {
    std::vector<const wsi_entry*> out;
    for (int16_t i = 0; i < set.m_anz_wws && i < wsi::kMaxEntries && out.size() < 2; ++i) {
      const wsi_entry& e = set.entries[i];
      if (e.partner == axis && e.side_first == sideA && e.side_second == sideB && e.usable) out.push_back(&e);
    }
    return out;
  };
  const auto ps = crossPair ? group(kx_wall_left, kx_wall_right) : group(kx_wall_left, kx_wall_left);
  const auto qs = crossPair ? group(kx_wall_right, kx_wall_left) : group(kx_wall_right, kx_wall_right);
  if (ps.empty() || qs.empty()) return;  // a missing face crossing: the caller's own corner
  const wsi_entry *bestKept = nullptr, *bestKeptQ = nullptr, *bestAny = nullptr, *bestAnyQ = nullptr;
  double keptSum = 0, anySum = 0;
  for (const wsi_entry* a : ps)
    for (const wsi_entry* b : qs) {
      const double da = kx_distance_2d(a->point, corner), db = kx_distance_2d(b->point, corner);
      const bool onLine = PairOnLineWithCorner(corner, a->point, b->point);
      if (!bestAny || da + db < anySum) bestAny = a, bestAnyQ = b, anySum = da + db;
      if (onLine && (!bestKept || da + db < keptSum)) bestKept = a, bestKeptQ = b, keptSum = da + db;
    }
  if (!bestKept) kx_debug_trace(TXString("Keines der Paare ist OK (???)"));
  p = bestKept ? bestKept : bestAny;
  q = bestKept ? bestKeptQ : bestAnyQ;
}

// The L join of walls of which one or both are round: both axes end at the
// axis crossing nearest the second click (without a click each line ends
// at its wanted crossing nearest the joined end), and each wall's faces at the side
// crossings that make the corner there, chosen between the pairs ll/rr and
// lr/rl as for straight walls. The state is decided in the walls' own
// roles; the case runs with the first wall straight or both round.
// `partner` gives the case's two walls their places in the join (1 first,
// 2 second), exchanged with the roles.
void RoundLJoinCase(CallBackBlock* cb, wand_info& a, wand_info& b, const wsi& set, const kx_wall_join_options& o,
                    kx_wall_join_state& st, const int16_t partner[2]);

void RoundLJoin(CallBackBlock* cb, wand_info& a, wand_info& b, const wsi& set, const kx_wall_join_options& o) {
  kx_wall_join_state st;
  st.first_click = o.first_click;
  st.second_click = o.second_click;
  // Without a click the first wall is joined at its end when it is straight
  // or its round-wall flag is set, the second at its end when it is round
  // with the flag clear.
  const bool aDefault = !a.is_round || a.round_wall_flag, bDefault = b.is_round && !b.round_wall_flag;
  // With a click the corner is the axis crossing nearest to the second
  // click, and nothing changes without one; the automatic choice needs no
  // axis crossing.
  st.automatic = !kx_point_is_defined(o.first_click) && !kx_point_is_defined(o.second_click);
  if (!st.automatic) {
    st.axis = set.nearest_axis_crossing(o.second_click);
    if (st.axis < 0) {
      kx_debug_trace(TXString("vas: Unvollstaendige Schnittpunkte II->Abbruch"));
      return;
    }
    const WorldPt corner = set.entries[st.axis].point;
    st.joined_at_end[0] = JoinedAtEnd(a, corner, o.first_click, aDefault);
    st.joined_at_end[1] = JoinedAtEnd(b, corner, o.second_click, bDefault);
  } else {
    st.joined_at_end[0] = aDefault;
    st.joined_at_end[1] = bDefault;
  }
  st.ends_differ = st.joined_at_end[0] != st.joined_at_end[1];
  if (!(a.is_round && !b.is_round)) {
    const int16_t partner[2] = {1, 2};
    RoundLJoinCase(cb, a, b, set, o, st, partner);
    return;
  }
  // A round first wall against a straight second one is the straight-round
  // case with the roles exchanged: the set, the options and the state swap
  // their walls' parts, the case runs, and everything is exchanged back.
  wsi swapped = set;
  swapped.swap_roles();
  kx_wall_join_options so = o;
  std::swap(so.first_click, so.second_click);
  std::swap(so.change_first, so.change_second);
  std::swap(so.selection_mode[0], so.selection_mode[1]);
  st.swap_roles();
  if (swapped.first_round != b.is_round) kx_debug_trace(TXString("vrg: indizes (1) inkonsistent!!!"));
  if (swapped.second_round != a.is_round) kx_debug_trace(TXString("vrg: indizes (2) inkonsistent!!!"));
  const int16_t partner[2] = {2, 1};
  RoundLJoinCase(cb, b, a, swapped, so, st, partner);
  st.swap_roles();
}

void RoundLJoinCase(CallBackBlock* cb, wand_info& a, wand_info& b, const wsi& set, const kx_wall_join_options& o,
                    kx_wall_join_state& st, const int16_t partner[2]) {
  const int16_t axis = st.axis;
  const bool automatic = st.automatic;
  const bool aEnd = st.joined_at_end[0], bEnd = st.joined_at_end[1];
  const char* configuration = a.is_round && b.is_round ? "ev rund rund" : "ev gerade rund";
  auto invalid = [&](int wall) {
    kx_debug_trace(TXString(configuration) + TXString(": keine gueltigen Schnittpunktindizes ") +
                   TXString(wall == 0 ? "1. Wand" : "2. Wand"));
  };
  // Where the first wall's axis ends after the move, for the straight-round
  // snap below.
  auto snapStraightRound = [&](bool movedA, bool movedB) {
    if (a.is_round || !b.is_round || !movedA || !movedB) return;
    const WorldPt aAxis = aEnd ? a.axis_end : a.axis_start, bAxis = bEnd ? b.axis_end : b.axis_start;
    if (kx_distance_2d(aAxis, bAxis) > 1e-4) return;
    if (aEnd)
      JD_SetEndPoints(cb, a.wall, a.axis_start, bAxis);
    else
      JD_SetEndPoints(cb, a.wall, bAxis, a.axis_end);
    kx_reset_object(cb, a.wall);
    Reread(cb, a);
  };
  if (automatic) {
    // Without a click: per line of a wall (left side, axis, right side) the
    // crossing of its wanted pair nearest to the wall's joined axis end;
    // ll, cc, rr when the joined ends differ, else lr, cc, rl.
    const bool differ = st.ends_differ;
    auto choose = [&](const wand_info& w, bool first, bool atEnd, const wsi_entry* out[3]) {
      const WorldPt end = atEnd ? w.axis_end : w.axis_start;
      for (int16_t line : {kx_wall_left, kx_wall_axis, kx_wall_right}) {
        const int16_t other = line == kx_wall_axis ? kx_wall_axis : differ ? line : int16_t(2 - line);
        out[line] = nullptr;
        for (int16_t i = 0; i < set.m_anz_wws && i < wsi::kMaxEntries; ++i) {
          const wsi_entry& e = set.entries[i];
          const int16_t mine = first ? e.side_first : e.side_second, theirs = first ? e.side_second : e.side_first;
          if (mine != line || theirs != other) continue;
          if (!out[line] || kx_distance_2d(e.point, end) < kx_distance_2d(out[line]->point, end)) out[line] = &e;
        }
      }
    };
    // Both walls' crossings are chosen first and their pairs tested
    // together: a wall's two face crossings on one line with its axis
    // crossing, as for the mitre after a click. The choice stands either way.
    const wsi_entry* chosen[2][3];
    bool fits = false;
    for (int k = 0; k < 2; ++k) {
      const wsi_entry** c = chosen[k];
      choose(k == 0 ? a : b, k == 0, k == 0 ? aEnd : bEnd, c);
      for (int line = 0; line < 3; ++line) st.chosen[k][line] = c[line] ? int16_t(c[line] - set.entries) : kx_join_done;
      if (!c[0] || !c[1] || !c[2])
        invalid(k);
      else
        fits = fits || PairOnLineWithCorner(c[1]->point, c[0]->point, c[2]->point);
    }
    if (!fits) kx_debug_trace(TXString("Keines der Paare ist OK (???)"));
    bool moved[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
      wand_info& w = k == 0 ? a : b;
      const bool atEnd = k == 0 ? aEnd : bEnd;
      const wsi_entry* const* c = chosen[k];
      if (k == 0 ? !o.change_first : !o.change_second) continue;
      JD_RecordObjectBeforeChange(cb, w.wall);
      kx_move_wall_end(cb, w, c[1] ? c[1]->point : (atEnd ? w.axis_end : w.axis_start),
                       c[0] ? c[0]->point : (atEnd ? w.saved_left_end : w.saved_left_start),
                       c[2] ? c[2]->point : (atEnd ? w.saved_right_end : w.saved_right_start), atEnd, o,
                       partner[k]);
      kx_delete_breaks_outside_caps(cb, w);
      moved[k] = true;
    }
    snapStraightRound(moved[0], moved[1]);
    return;
  }
  const WorldPt corner = set.entries[axis].point;
  // The side crossings paired with the corner, each nearest to it.
  auto crossing = [&](int16_t sideA, int16_t sideB) -> const wsi_entry* {
    const wsi_entry* best = nullptr;
    for (int16_t i = 0; i < set.m_anz_wws && i < wsi::kMaxEntries; ++i) {
      const wsi_entry& e = set.entries[i];
      if (e.partner != axis || e.side_first != sideA || e.side_second != sideB || !e.usable) continue;
      if (!best || kx_distance_2d(e.point, corner) < kx_distance_2d(best->point, corner)) best = &e;
    }
    return best;
  };
  const wsi_entry* ll = crossing(kx_wall_left, kx_wall_left);
  const wsi_entry* lr = crossing(kx_wall_left, kx_wall_right);
  const wsi_entry* rl = crossing(kx_wall_right, kx_wall_left);
  const wsi_entry* rr = crossing(kx_wall_right, kx_wall_right);
  const double aa = kx_direction_angle(corner, TowardsKeptPart(a, corner, aEnd));
  const double ac = kx_direction_angle(corner, TowardsKeptPart(b, corner, bEnd));
  bool crossPair = false;  // lr and rl
  if (ll && rr) {
    // kx_angle_between with mode 1 in the walls' account is the plane
    // geometry's kx_in_cyclic_interval, whose name holds.
    const bool rrIn = kx_in_cyclic_interval(aa, kx_direction_angle(corner, rr->point), ac);
    const bool llIn = kx_in_cyclic_interval(aa, kx_direction_angle(corner, ll->point), ac);
    crossPair = rrIn == llIn;
  } else {
    crossPair = lr && rl;
  }
  const wsi_entry* p = crossPair ? lr : ll;  // on a's left side
  const wsi_entry* q = crossPair ? rl : rr;  // on a's right side
  MitrePair(set, axis, crossPair, p, q);
  // A missing crossing is replaced by the wall's own corner at that end.
  auto face = [&](const wsi_entry* e, const WorldPt& own) { return e ? e->point : own; };
  // Selection modes 5 and 6 take each wall's three crossings by rank along
  // it; mode 7 (and any other) the corner's own pair above.
  auto entry = [&](int16_t i) -> const wsi_entry* { return i >= 0 && i < set.m_anz_wws ? &set.entries[i] : nullptr; };
  for (int k = 0; k < 2; ++k) {
    const int16_t mode = o.selection_mode[k];
    if (mode != 5 && mode != 6) continue;
    wand_info& w = k == 0 ? a : b;
    const bool atEnd = k == 0 ? aEnd : bEnd;
    if (k == 0 ? !o.change_first : !o.change_second) continue;
    int16_t idx[3];
    ChoiceAfterClick{set, w, k == 0, atEnd}.Choose(axis, mode, idx);
    std::copy(idx, idx + 3, st.chosen[k]);
    if (!entry(idx[0]) || !entry(idx[1]) || !entry(idx[2])) invalid(k);
    const wsi_entry* axisEntry = entry(idx[kx_wall_axis]);
    JD_RecordObjectBeforeChange(cb, w.wall);
    kx_move_wall_end(cb, w, axisEntry ? axisEntry->point : corner,
                     face(entry(idx[kx_wall_left]), atEnd ? w.saved_left_end : w.saved_left_start),
                     face(entry(idx[kx_wall_right]), atEnd ? w.saved_right_end : w.saved_right_start), atEnd, o,
                     partner[k]);
    kx_delete_breaks_outside_caps(cb, w);
  }
  const bool modeA = o.selection_mode[0] == 5 || o.selection_mode[0] == 6;
  const bool modeB = o.selection_mode[1] == 5 || o.selection_mode[1] == 6;
  auto index = [&](const wsi_entry* e) { return e ? int16_t(e - set.entries) : kx_join_done; };
  // b's left face ends at whichever of the two lies on b's left side.
  const wsi_entry* bl = p && p->side_second == kx_wall_left ? p : q;
  const wsi_entry* br = bl == p ? q : p;
  if (!modeA) st.chosen[0][0] = index(p), st.chosen[0][1] = axis, st.chosen[0][2] = index(q);
  if (!modeB) st.chosen[1][0] = index(bl), st.chosen[1][1] = axis, st.chosen[1][2] = index(br);
  // A wall of the mitre that lacks one of its face crossings has no three
  // valid crossings either.
  if (!modeA && (!p || !q)) invalid(0);
  if (!modeB && (!bl || !br)) invalid(1);
  if (o.change_first && !modeA) {
    JD_RecordObjectBeforeChange(cb, a.wall);
    kx_move_wall_end(cb, a, corner, face(p, aEnd ? a.saved_left_end : a.saved_left_start),
                     face(q, aEnd ? a.saved_right_end : a.saved_right_start), aEnd, o, partner[0]);
  }
  if (o.change_second && !modeB) {
    JD_RecordObjectBeforeChange(cb, b.wall);
    kx_move_wall_end(cb, b, corner, face(bl, bEnd ? b.saved_left_end : b.saved_left_start),
                     face(br, bEnd ? b.saved_right_end : b.saved_right_start), bEnd, o, partner[1]);
  }
  // The changed walls lose the breaks their new ends left outside.
  if (o.change_first && !modeA) kx_delete_breaks_outside_caps(cb, a);
  if (o.change_second && !modeB) kx_delete_breaks_outside_caps(cb, b);
  snapStraightRound(o.change_first, o.change_second);
}

}  // namespace

// A break stays while its place along the wall lies between the end caps:
// from the axis start to the axis end, within the snapping tolerance of the
// half breaks (thickness x 1e-5). The caps' face offsets are not counted,
// so that a break is never kept in a part of the wall that its axis no
// longer covers.
void kx_delete_breaks_outside_caps(CallBackBlock* cb, wand_info& w) {
  cb = Cb(cb);
  if (!w.wall) return;
  Reread(cb, w);
  const double tol = w.thickness * 1e-5;
  for (int16_t i = int16_t(w.m_breaks.count() - 1); i >= 0; --i) {
    const wand_break* x = w.m_breaks.at(i);
    if (x->kind == 4 || (x->offset >= -tol && x->offset <= w.length + tol)) continue;
    JD_DeleteWallBreak(cb, w.wall, int16_t(x->index));
  }
  // The changed wall is regenerated whether or not a break went.
  kx_reset_object(cb, w.wall);
  Reread(cb, w);
}

void kx_l_join(CallBackBlock* cb, wand_info& a, wand_info& b, const wsi& set, const kx_wall_join_options& o) {
  cb = Cb(cb);
  if (a.is_round || b.is_round) {
    RoundLJoin(cb, a, b, set, o);
    return;
  }
  if (!set.straight_result) return;
  const wsi_straight& s = set.straight;
  auto mid = [](const WorldPt& p, const WorldPt& q) { return kx_point((p.x + q.x) / 2, (p.y + q.y) / 2); };
  const WorldPt corner = mid(s.points[wsi_straight::ll], s.points[wsi_straight::rr]);
  // Which end of a wall is joined: as for a T join (beyond its axis the end
  // on the corner's side, within it the end away from the click); without a
  // click the first wall's end and the second wall's start.
  const bool aEnd = JoinedAtEnd(a, corner, o.first_click, true), bEnd = JoinedAtEnd(b, corner, o.second_click, false);
  const WorldPt aKeep = aEnd ? a.axis_start : a.axis_end, bKeep = bEnd ? b.axis_start : b.axis_end;
  const double aa = kx_direction_angle(corner, aKeep), ac = kx_direction_angle(corner, bKeep);
  // kx_angle_between with mode 1 (the walls' name) is kx_in_cyclic_interval.
  const bool rrIn = kx_in_cyclic_interval(aa, kx_direction_angle(corner, s.points[wsi_straight::rr]), ac);
  const bool llIn = kx_in_cyclic_interval(aa, kx_direction_angle(corner, s.points[wsi_straight::ll]), ac);
  const WorldPt p = rrIn == llIn ? s.points[wsi_straight::lr] : s.points[wsi_straight::ll];
  const WorldPt q = rrIn == llIn ? s.points[wsi_straight::rl] : s.points[wsi_straight::rr];
  // Straight walls always take the mitre pair; the selection modes choose
  // among the crossings of round walls only. Of the pair, the crossing
  // nearer the wall's left face ends that face.
  auto move = [&](wand_info& w, bool atEnd, int16_t partner) {
    JD_RecordObjectBeforeChange(cb, w.wall);
    const double dp = kx_distance_to_line(p, w.saved_left_start, w.saved_left_end);
    const double dq = kx_distance_to_line(q, w.saved_left_start, w.saved_left_end);
    kx_move_wall_end(cb, w, corner, dp <= dq ? p : q, dp <= dq ? q : p, atEnd, o, partner);
  };
  if (o.change_first) move(a, aEnd, 1);
  if (o.change_second) move(b, bEnd, 2);
}

void kx_l_join(CallBackBlock* cb, wand_info& a, wand_info& b, const wsi& set, const WorldPt& firstClick,
               const WorldPt& secondClick) {
  kx_l_join(cb, a, b, set, firstClick, secondClick, 7, 7);
}

void kx_l_join(CallBackBlock* cb, wand_info& a, wand_info& b, const wsi& set, const WorldPt& firstClick,
               const WorldPt& secondClick, int16_t firstMode, int16_t secondMode) {
  kx_wall_join_options o;
  o.first_click = firstClick;
  o.second_click = secondClick;
  o.selection_mode[0] = firstMode;
  o.selection_mode[1] = secondMode;
  kx_l_join(cb, a, b, set, o);
}
