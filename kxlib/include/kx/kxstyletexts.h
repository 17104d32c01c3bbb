// The names of fill styles and of the old pen and fill types, and a line
// thickness written in the unit the user chose for line weights
// (preference 50: 1 millimetres, 2 mils, 3 points).
#pragma once

#include <cstdint>

#include "TXString.h"

struct CallBackBlock;

// Empty for a style outside 1 to 8.
void kx_get_fill_style_name(CallBackBlock* cb, int16_t style, TXString& out);
// The name, or the number itself for a style outside 1 to 8.
void kx_get_fill_style_text(CallBackBlock* cb, int16_t style, TXString& out);
void kx_get_old_pen_fill_type_text(CallBackBlock* cb, int16_t type, TXString& out);
// The number text of a line weight in a unit of preference 50: 1 the
// millimetres ("%.2f"), 2 the weight itself, 3 the points (a fraction when
// one fits, else "%.3f"). Weights up to 255 are entries of the host's
// weight table, larger ones mils. A negative weight gives an empty text.
void kx_line_weight_text(int16_t weight, int16_t unit, TXString& out);
// Above 255 a thickness is mils, else an entry of the host's scale.
void kx_get_line_thickness_text(CallBackBlock* cb, int16_t thickness, TXString& out);
void kx_get_thickness_template_mm(CallBackBlock* cb, TXString& out);
void kx_get_thickness_template_mils(CallBackBlock* cb, TXString& out);
void kx_get_thickness_template_points(CallBackBlock* cb, TXString& out);
