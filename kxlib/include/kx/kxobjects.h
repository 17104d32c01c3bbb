// Host objects as KX code makes them: rectangle polygons, arcs, anchored
// texts, the red error text inside a plug-in object, the module-wide 3D
// mark, and regeneration. Every operation reaches the host through its
// numbered routines and the wide interface.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"

class kxerror;
struct CallBackBlock;

// Regenerates an object; a null handle is ignored.
void kx_reset_object(CallBackBlock* cb, KDObjectHandle h);
// Scales an object by the factor in both directions about the centre.
void kx_scale_object(CallBackBlock* cb, KDObjectHandle h, WorldPt& centre, double scale);
// A closed polygon with the corners top-left, top-right, bottom-right,
// bottom-left; regenerated when reset. Not yet in a container.
KDObjectHandle kx_create_rect_polygon(CallBackBlock* cb, const WorldRect& rect, bool reset);
// An arc or circle in the square (y + r, x - r, y - r, x + r), degrees. Its
// callers name the host's ISDK::CreateArc; the builder's own call is
// ISDK::CreateArcInRect, and that name holds (the host answers both alike).
KDObjectHandle kx_create_arc(CallBackBlock* cb, const WorldPt& centre, double radius, double start, double sweep);
// Anchor kinds 1 to 9 as a 3 x 3 grid: the column gives the justification
// (1, 2, 3), the row the vertical alignment (1, 3, 5); any other kind 1, 1.
void kx_text_anchor(int32_t kind, int16_t& justification, int16_t& alignment);
// A text at the location with the anchor, in the container (the host's
// default justification and alignment are set for the creation and put
// back); null when refused.
KDObjectHandle kx_create_text(CallBackBlock* cb, const TXString& text, const WorldPt& location, int32_t anchor,
                              KDObjectHandle container);
// When the error holds an error: its message (and advice after two carriage
// returns) in red (65535, 16383, 16383), size 12, without fill, centred on
// the position, in the container. Out is null otherwise.
void kx_place_error_text(const kxerror& error, const WorldPt& position, KDObjectHandle container, KDObjectHandle& out);
void kx_create_error_text(const kxerror& error, const WorldPt& position, KDObjectHandle container, KDObjectHandle& out);
// The module-wide 3D switch: switched on by kx_mark_3d(null), never off.
// While it is on, object variable 702 = value is written on the object and
// its members, for object types 24, 34, 38, 40, 84, 95 and 113.
void kx_mark_3d(KDObjectHandle h, bool value);
bool kx_mark_3d_enabled();
// The host colour index of a 16-bit RGB colour.
int16_t kx_rgb_to_color_index(CallBackBlock* cb, uint16_t red, uint16_t green, uint16_t blue);

// The object when it is a text, else the first text among its members,
// depth first; null when none.
KDObjectHandle kx_find_text_object(KDObjectHandle h);
// Object variable 702 written with value where it differs, on the object
// and its members, for the 3D types of kx_mark_3d.
void kx_set_flag_702_deep(KDObjectHandle h, bool value);
// Colour indices 256 and 257 exchanged in an object's four colours (not in
// groups, symbol definitions and plug-in objects).
void kx_swap_colors_256_257(KDObjectHandle h);
// 256 and 257 exchanged in the four colours of h whatever its type, written
// back only when one changed; the callers choose the objects.
void kx_swap_object_colors_256_257(KDObjectHandle h);
// The union of the solids among a group's members (two, three, or halves
// united recursively through two temporary groups); null for fewer than two.
KDObjectHandle kx_unite_solids(CallBackBlock* cb, KDObjectHandle group, int32_t depth);
