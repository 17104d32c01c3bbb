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

// 0/1: whether the object lies flat on its plane (planar types; a symbol
// whose definition is not flagged; a plug-in object whose property 803 is
// the short 0).
int16_t kx_is_planar_kind(KDObjectHandle object);
// 4 the screen plane, 2 the plane of the object's own layer, 3 another
// plane; without one the yes/no value of property 710 (0 when unreadable).
int16_t kx_get_plane_state(KDObjectHandle object);
bool kx_copy_plane_from_container(KDObjectHandle object);

void kx_feedback_object(KDObjectHandle object);
void kx_feedback_polyline(const WorldPt* points, int32_t count, bool closed);
void kx_feedback_points(const WorldPt* p1, const WorldPt* p2, const WorldPt* p3 = nullptr, const WorldPt* p4 = nullptr,
                        const WorldPt* p5 = nullptr, const WorldPt* p6 = nullptr);
// An arc of the radius about the centre from the start angle over the sweep
// (degrees), drawn as one curved polyline piece per at most 170 degrees.
void kx_feedback_arc(const WorldPt& centre, double radius, double startDegrees, double sweepDegrees);
