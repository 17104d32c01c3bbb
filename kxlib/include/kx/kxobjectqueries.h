// Points of objects, the points a tool has collected, the wall that holds an
// object or lies under a point or the cursor, the selection count as KX tools
// see it, and two small flag records of objects inserted in walls.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"

struct CallBackBlock;

inline constexpr int32_t kKXCurrentToolPoint = 1508333;

// The four corners of a four-cornered object (type 3); zeros and false
// otherwise.
// The outline's list of KX services gives it a leading KX context; the KX
// library's own text takes none. The two texts differ and the library's
// defines it.
bool kx_get_object_corners(KDObjectHandle object, WorldPt* corners);
// Corners (type 3, capacity at least 4), polygon vertices (type 5, up to the
// capacity) or the locus position (type 17), also in the user frame; the
// count is limited to the capacity.
bool kx_get_object_points(KDObjectHandle object, int16_t capacity, WorldPt* points, WorldPt* userPoints,
                          int16_t& count);
// Rotates about the centre by minus the plan rotation when preference 92 is on.
void kx_rotate_by_plan_rotation(KDObjectHandle object, const WorldPt& centre);
void kx_move_by_user_offset(KDObjectHandle object, double dx, double dy);
bool kx_polyline_has_curves(KDObjectHandle polyline);
// A 3D object: a 3D locus, an extrude, a 3D polygon, a mesh or a solid; a
// symbol instance by its definition, a group or symbol definition by any of
// its members.
bool kx_is_3d_object(CallBackBlock* cb, KDObjectHandle object);
// For a type-111 object: whether its polyline form is closed.
bool kx_is_closed_shape(KDObjectHandle object);

// Point n of the running tool (kKXCurrentToolPoint: the cursor point), in 2D
// and 3D; with preference 92 on, x and y of the 3D point are the 2D point's.
bool kx_get_tool_point(int32_t number, WorldPt& point, WorldPt3& point3);
bool kx_get_tool_current_point(WorldPt& point, WorldPt3& point3);

bool kx_is_wall_type(KDObjectHandle object);
bool kx_is_inside_wall(KDObjectHandle object);
KDObjectHandle kx_pick_wall_at(const WorldPt& point);
KDObjectHandle kx_wall_under_cursor();
// The selection count; for exactly one selected wall, the selected plug-in
// objects among its members.
int32_t kx_selected_count();
// False without a current container or for one shown in plan (kind 6); the
// same test as kx_container_needs_geometry.
bool kx_check_current_container();

// flipped = !keep; without keep the flag byte is inverted; the second byte
// becomes 0.
struct kx_keep_record {
  KDObjectHandle object;
  uint8_t flag;
  uint8_t second;
};
void kx_apply_keep_flag(bool keep, kx_keep_record& record, bool& flipped);
// f = !a; with c set, d = (d == a); with b set, e = 0.
struct kx_side_flags {
  uint8_t a, b, c;
  uint8_t d, e, f;
};
void kx_resolve_side_flags(kx_side_flags& flags);

// Whether an object has a 3D part: a symbol instance by its definition; an
// object whose type the host flags as 3D (0x10); a container (0x4) when any
// member has one.
bool kx_has_3d_part(CallBackBlock* cb, KDObjectHandle h);
// Whether an object is drawn in plan only: its type flagged planar (0x8) by
// the host and not 3D (0x10), a symbol instance by its definition; a
// container (0x4) when one of its members is.
bool kx_is_planar_object(KDObjectHandle h);
