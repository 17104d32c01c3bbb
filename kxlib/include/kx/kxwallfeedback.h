// The rest of the KX object queries: a wall's style, the wall break an
// object causes, whether an object lies flat on its plane, the state of its
// working plane and its plane taken from its container, and the feedback a
// running tool shows (only while preference 1007 is on): objects, polylines,
// open point chains and arcs.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"

// Zeroes both; true when the object is a wall whose style the host reports
// and whose style object exists.
bool kx_get_wall_style(KDObjectHandle wall, int32_t& styleIndex, KDObjectHandle& style);
// The symbol break the object causes in the wall: its offset (the second
// 8-byte field) and the raw fifth 8-byte field; false when there is none.
bool kx_get_object_wall_break(KDObjectHandle object, KDObjectHandle wall, double& offset, uint64_t& fifth);
// Writes that break back with the given offset and the fifth field replaced
// by the new value; false without a break or for a null object or wall.
bool kx_set_object_wall_break(KDObjectHandle object, KDObjectHandle wall, double offset, uint64_t fifth);

// The flip bookkeeping of an object inserted in a wall. The caller sets the
// object, the wall and the request flags; the record receives whether the
// object's matrix was mirrored (or singular), the break's flip flag, the
// whole break record (48 bytes: index, offset, data) as found and as
// written back, and whether the break was found.
struct kx_wall_insertion {
  KDObjectHandle object = nullptr;
  KDObjectHandle wall = nullptr;
  uint8_t no_flip = 0;
  uint8_t fix_mirror = 0;
  uint8_t keep = 0;
  uint8_t flip_side = 0;
  uint8_t toggle = 0;
  uint8_t side_4 = 0;
  uint8_t side_2 = 0;

  bool was_mirrored = false;
  uint8_t flip_flag = 0;
  uint8_t break_found[48] = {};
  uint8_t break_written[48] = {};
  bool found = false;
};
// A mirrored matrix gets its U vector negated with fix-mirror; the break:
// flip-side clears its flip flag, else toggle inverts it; no-flip clears
// its mirror byte; side-4 / side-2 set its side code. The break is written
// back (the host's flag update) when flip-side, no-flip, keep or toggle is
// asked or a side code changed, and only when the break's mirror byte or
// one of flip-side, toggle, side-4 and side-2 is set.
void kx_update_wall_insertion(kx_wall_insertion& record);
// No-flip, fix-mirror and keep: whether the matrix was mirrored.
bool kx_check_wall_insertion_mirror(KDObjectHandle object, KDObjectHandle wall);
// The same with flip-side from the argument; also the break's flip flag.
bool kx_check_wall_insertion_flip(KDObjectHandle object, KDObjectHandle wall, bool flipSide, bool& flipFlag);

// 0/1: whether the object lies flat on its plane (planar types; a symbol
// whose definition is not flagged; a plug-in object whose property 803 is
// the short 0).
int16_t kx_is_planar_kind(KDObjectHandle object);
// 4 the screen plane, 2 the plane of the object's own layer, 3 another
// plane; without one the yes/no value of property 710 (0 when unreadable).
int16_t kx_get_plane_state(KDObjectHandle object);
bool kx_copy_plane_from_container(KDObjectHandle object);

// (kx_highlight_object to the grade tool: the object highlighted only while
// preselection highlighting, preference 1007, is on.)
void kx_feedback_object(KDObjectHandle object);
void kx_feedback_polyline(const WorldPt* points, int32_t count, bool closed);
void kx_feedback_points(const WorldPt* p1, const WorldPt* p2, const WorldPt* p3 = nullptr, const WorldPt* p4 = nullptr,
                        const WorldPt* p5 = nullptr, const WorldPt* p6 = nullptr);
// An arc of the radius about the centre from the start angle over the sweep
// (degrees), drawn as one curved polyline piece per at most 170 degrees.
void kx_feedback_arc(const WorldPt& centre, double radius, double startDegrees, double sweepDegrees);
