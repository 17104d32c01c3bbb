// The attribute classes through the value table's cursor. Each transfer
// moves one value in the cursor's direction: older tables keep it as one
// fixed record of its kind's array, tables written now as its fields in a
// fixed order with the additions the table's format switches on (line-type
// flags, index, name and resource reference of a line; the resource
// reference and long name of a fill; pen and fill opacity apart). A
// transfer does nothing once the error holds an error.
#pragma once

#include "TXString.h"
#include "kx/kxarrow14.h"
#include "kx/kxattr14.h"
#include "kx/kxerror.h"
#include "kx/kxkindvalue.h"
#include "kx/kxobjattr14.h"
#include "kx/kxtextlayout14.h"

class ft12;
class ft12_io;

void kx_transfer(farbkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
void kx_transfer(ldkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
void kx_transfer(linienkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
void kx_transfer(verlauf14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
void kx_transfer(musterkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
void kx_transfer(kx_opacity& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
// The general attribute set in its older form (the line's thickness alone)
// and in its current form (the whole line and five 32-bit values).
void kx_transfer9(attrkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
void kx_transfer10(attrkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
// Colour, line and class.
void kx_transfer(standardcluster14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
// An arrowhead: the size part, the shown flags, angle, width, thickness
// basis and thickness, the type part; older tables (format below 9) hold
// the older arrowhead record. Made plausible after reading.
void kx_transfer(pfeilkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
void kx_transfer(pfeilgroessekram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
// The text alignment (alignment, use, then the last two members as one
// 32-bit value) and the line spacing (use, kind, value, unit, reserved).
void kx_transfer(text_adj_kram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
void kx_transfer(text_zabst_kram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
// The kind and the two values; tables with coordinate units add the two
// further members. The kind is read through its setter.
void kx_transfer(kx_kind_value& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);

// Three small records of the same family, moved member by member in order:
// four 16-bit values; a leading real, a 16-bit value, a flag byte and two
// reals; two 16-bit values, a text (one length-prefixed string in tables
// of format 46 or lower) and a real.
struct kx_four_values {
  int16_t values[4] = {0, 0, 0, 0};
};
struct kx_real_flag_values {
  double lead = 0;
  int16_t value = 0;
  uint8_t flag = 0;
  double first = 0, second = 0;
};
struct kx_values_text_real {
  int16_t first = 0, second = 0;
  TXString text;
  double real = 0;
};
void kx_transfer(kx_four_values& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
void kx_transfer(kx_real_flag_values& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
void kx_transfer(kx_values_text_real& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e);
// The same without a key, as the family's other records have them.
void kx_transfer(kx_four_values& v, ft12& t, ft12_io& io, kxerror& e);
void kx_transfer(kx_real_flag_values& v, ft12& t, ft12_io& io, kxerror& e);
void kx_transfer(kx_values_text_real& v, ft12& t, ft12_io& io, kxerror& e);
