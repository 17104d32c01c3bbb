// Moving the insertion point of a rectangular plug-in object between the
// nine reference points of its outline (1 top left ... 5 centre ... 9 bottom
// right, row by row), so the object keeps its place in the drawing. An
// object inserted in a wall changes its wall break instead of moving.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "ydfc/math/YDPoint2D.h"

// The kind-1 wall break data as the KX code reads it: the object's handle
// in bytes 0-7, the mirror byte at 8, the flag byte at 9 (the break's flip
// flag) and the 16-bit alignment code (1 top row, 0 middle row, 2 bottom
// row; the side code of the flip bookkeeping, which also writes 4) at 10.
inline constexpr int kx_wall_break_mirror_byte = 8;
inline constexpr int kx_wall_break_flag_byte = 9;
inline constexpr int kx_wall_break_alignment = 10;

// The shift in the object's own axes (document millimetres), also written
// to `offset`; (0, 0) for a null handle, another object type, equal
// positions or positions outside 1 to 9.
YDFC::Math::YDPoint2D kx_move_insertion_point(YDFC::Math::YDPoint2D& offset, KDObjectHandle object, double width,
                                              double depth, int16_t from, int16_t to);
