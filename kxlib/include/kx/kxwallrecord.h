// The KX wall record: one straight or round wall of the document read into a
// flat structure (axis end points, the four outline corners, direction,
// thickness, axis length, the arc of a round wall) with the list of its
// breaks. A break that holds a symbol also carries the opening's width,
// height and depth and the quantities derived from them. A break record is
// written back to its wall at its own index, which is how a symbol inserted
// in a wall is exchanged for another.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"
#include "kx/kxarcs.h"
#include "kx/kxarray.h"

struct CallBackBlock;

inline constexpr double kx_wall_undefined = -9876.0;

// One host break, copied by value. The host's data record of a kind:
//   1: 0 symbol handle, 8 flag a, 9 flag b, 16 value a, 24 short a,
//      26 short b, 28 16 bits written as 0 (32 bytes)
//   2: 0 flag a, 8 value b, 16 8 bytes written as 0 (24 bytes)
//   3: 0 value a, 8 flag e (16 bytes)
//   4: 0 pair (16 bytes), 16 flag c, 17 flag d, 24 8 bytes written as 0
//      (32 bytes)
struct wand_break {
  int32_t kind = -9876;  // 1 symbol, 2 half break, 3 and 4 the host's others
  int32_t index = -1;    // the host's index of the break in its wall
  double offset = 0;     // distance along the wall
  double centre_offset = 0;
  KDObjectHandle symbol = nullptr;
  uint8_t flag_a = 0;
  uint8_t not_flag_a = 0;
  uint8_t flag_b = 0;
  double value_a = 0;
  uint8_t short_b_is_one = 0;
  double value_b = 0;
  uint64_t pair[2] = {0, 0};
  uint8_t flag_c = 0, flag_d = 0;
  uint8_t flag_e = 0;
  int16_t short_a = -1, short_b = -1;
  double plan_perimeter = kx_wall_undefined;
  double plan_area = kx_wall_undefined;
  double volume = kx_wall_undefined;
  double face_area_1 = kx_wall_undefined, face_area_2 = kx_wall_undefined;
  double width = kx_wall_undefined;
  double depth = kx_wall_undefined;

  // Fills the kind's fields from the host's data (null data: defaults stay).
  void read_data(const void* data);
  // The host's data record of the record's kind; false for an unknown kind.
  // out holds 32 bytes.
  bool build_data(uint8_t* out) const;
  // Replaces the wall's break of this record's index by a break of the
  // record's kind at offset; nothing for a null wall.
  void write_back(CallBackBlock* cb, KDObjectHandle wall, double offset) const;
};

// The breaks of one wall in host order, with the depth symbol openings get.
struct wand_break_list {
  double depth = 0;
  kxarray<wand_break> breaks;

  int16_t count() const { return int16_t(breaks.size()); }
  const wand_break* at(int16_t i) const { return breaks.item_at(i); }
  void free_storage() { breaks.clear_all(); }
};

// The break collector the host calls once per break (env: the break list).
bool kx_wand_break_collector(KDObjectHandle brk, int32_t index, double offset, int32_t kind, void* data,
                             CallBackBlock* block, void* env);

struct wand_info {
  KDObjectHandle wall = nullptr;
  WorldPt start, end;
  WorldPt axis_start, axis_end;
  WorldPt left_start, right_start, left_end, right_end;
  WorldPt saved_left_start, saved_right_start, saved_left_end, saved_right_end;
  // Radians in [0, 2 pi), as `kx_direction_angle` answers: 0 to the right
  // (+x), pi/2 upwards (+y). WorldPt keeps the vertical coordinate first,
  // so a point's two fields are named the other way round from x then y;
  // the corners and directions come out the same either way.
  double direction = 0;
  double left_direction = 0, right_direction = 0;
  double thickness = 0, half_thickness = 0;
  double length = 0;
  kx_arc_extent arc;  // the KX extent record (the walls' kx_object_extent)
  bool is_round = false;
  bool round_wall_flag = false;  // object variable 570 of a round wall
  wand_break_list m_breaks;

  wand_info() { reset(); }
  // Empties the record; the break array keeps its storage.
  void reset();
  // False for a null handle or an object that is neither a wall (68) nor a
  // round wall (89); the record is then reset.
  bool read(CallBackBlock* cb, KDObjectHandle h, bool withBreaks);
  bool read(CallBackBlock* cb, KDObjectHandle h) { return read(cb, h, true); }
  // Where a point lies along the axis: its distance from the start (negative
  // before the start of a straight wall) and its signed position (for a
  // round wall a point in the gap nearer the start lies before it).
  void position_along(const WorldPt& p, double& along, double& signedPosition) const;
};

// The 2D extent of an object with its members: the members' extents by the
// same rule, widened by the object's own box for the drawn types.
WorldRect kx_extent_with_members(CallBackBlock* cb, KDObjectHandle h);
