// Plan bounds of host objects as KX code asks for them: the host's own box,
// the box around a text's turned corners, or the box computed from the
// object's geometry type by type; the active layer's matrix; and the
// removal of repeated polygon vertices.
#pragma once

#include "HostTypes.h"
#include "YDTypes.h"

struct CallBackBlock;

// A null handle gives (0, 0, 0, 0) and false. With computed, and host
// preference 92 set (or a container that needs geometry), the box is the
// one kx_object_bounds_by_type computes; otherwise the host's box, or for a
// text the box around its four corners.
bool kx_get_object_bounds(CallBackBlock* cb, KDObjectHandle h, WorldRect& box, bool computed);
// m then the active layer's matrix when preference 92 is set.
void kx_apply_layer_matrix(CallBackBlock* cb, TransformMatrix& m);
// The box from the object's own geometry; zeros first; false when none.
bool kx_object_bounds_by_type(CallBackBlock* cb, KDObjectHandle h, WorldRect& box);
// Grows the box to the point; an invalid box becomes the point.
void kx_rect_extend(WorldRect& box, const WorldPt& p);
// Deletes later repeats of 2D (1e-8) and 3D (1e-10) polygon vertices, then
// regenerates the object.
void kx_remove_duplicate_vertices(KDObjectHandle h);
// The kind the host reports for a container shown in plan: the view
// projection of its layer, 6 for the plan.
inline constexpr int16_t kx_plan_container_kind = 6;
// False when the host reports no current container or one shown in plan
// (kind 6): there the host draws the objects itself.
bool kx_container_needs_geometry();
