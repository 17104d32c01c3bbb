// Settings-text sections of the stored attribute records: a start marker
// line, "key = value" lines and an end marker line, nested where a record
// has parts. Writers do nothing once the error holds an error (their marker
// lines excepted where noted); readers take the lines after a start marker
// up to and including the end marker, and stop at the first line they
// cannot take (error 69 of the file-error strings for a line that is no
// key/value line, 70 for an unknown key). A text holding a line break is
// refused (error 27 of the tag errors): it would break the line format.
#pragma once

#include "IHostColorTable.h"
#include "TXString.h"
#include "kx/kxattr14.h"
#include "kx/kxattrrecords.h"
#include "kx/kxerror.h"

class kx_file_id;
struct CallBackBlock;

// The array of the typed value table whose section starts with the line, or
// -1; a general attribute set answers the attrkram10 array.
int kx_attribute_section_array(const TXString& line);

// What a colour section gave so far: the form its colours came in (CMYK
// with names, the written form, or 16-bit RGB components, an older one;
// never both) and their values.
struct kx_colour_text_state {
  int16_t rgb[6] = {};
  bool rgb_seen = false;
  HostColorRecord fg, bg;
  bool cmyk_seen = false;
};
// The five lines of one colour as the colour section writes them: cyan,
// yellow, magenta and key, then the name in angle brackets when it has one.
void kx_write_cmyk_lines(kx_file_id* file, const HostColorRecord& colour, const TXString& cyanKey,
                         const TXString& yellowKey, const TXString& magentaKey, const TXString& keyKey,
                         const TXString& nameKey, kxerror& error);
void kx_write_colour_section(kx_file_id* file, const farbkram& r, kxerror& error);
void kx_read_colour_section(kx_file_id* file, farbkram& r, kxerror& error);
void kx_write_thickness_section(kx_file_id* file, const ldkram& r, kxerror& error);
void kx_read_thickness_section(kx_file_id* file, ldkram& r, kxerror& error);
void kx_write_line_section(kx_file_id* file, const linienkram& r, kxerror& error);
void kx_read_line_section(kx_file_id* file, linienkram& r, kxerror& error);
void kx_write_class_section(kx_file_id* file, const kk& r, kxerror& error);
void kx_read_class_section(kx_file_id* file, kk& r, kxerror& error);
void kx_write_pattern_section(kx_file_id* file, const musterkram9_tag& r, kxerror& error);
void kx_read_pattern_section(kx_file_id* file, musterkram9_tag& r, kxerror& error);
void kx_write_attr9_section(kx_file_id* file, const attrkram9& r, kxerror& error);
void kx_write_attr10_section(kx_file_id* file, const attrkram10& r, kxerror& error);
// One of the two targets is null.
void kx_read_attr_section(kx_file_id* file, attrkram9* r9, attrkram10* r10, kxerror& error);
void kx_write_arrow_section(kx_file_id* file, const pfeilkram& r, kxerror& error);
void kx_read_arrow_section(kx_file_id* file, pfeilkram& r, kxerror& error);
// The record form has no flag word of its own: "Flags" carries the one of
// the texture attribute that is written (0 for a stored record), and is read
// into flags when one is given.
void kx_write_texture_section(kx_file_id* file, const texturekram_b& r, kxerror& error, int32_t flags = 0);
void kx_read_texture_section(kx_file_id* file, texturekram_b& r, kxerror& error, int32_t* flags = nullptr);
void kx_write_font_section(kx_file_id* file, const fontkram& r, kxerror& error);
// passReadError: a line that cannot be read fails the section.
void kx_read_font_section(kx_file_id* file, fontkram& r, kxerror& error, bool passReadError = false);
// The fields the older font keys of the composite font's section set,
// taken as read; those keys on them or on a record, and one line of that
// section.
struct kx_old_font_values {
  int16_t style = 0, points = 12;
  double world = -9876.0, mm = -9876.0;
  int32_t style_use = 0, size_use = 0, face_use = 0;
  TXString name;
};
bool kx_old_font_key(kx_old_font_values& values, const TXString& key, const TXString& value);
bool kx_old_font_key(fontkram& r, const TXString& key, const TXString& value);
bool kx_read_old_font_line(kx_old_font_values& values, const TXString& line, kxerror& error);

// The sections of the attribute classes: line type ("##LArt-Kram##"),
// thickness and line (the record sections' keys, with the line type's
// flags, index and stored name), resolved against the document when the
// end marker is read; an LD not yet converted is renumbered after reading.
void kx_write_line_type_section(kx_file_id* file, const lartkram14& a, kxerror& error);
void kx_read_line_type_section(kx_file_id* file, lartkram14& a, kxerror& error);
void kx_write_thickness14_section(kx_file_id* file, const ldkram14& t, kxerror& error);
void kx_read_thickness14_section(kx_file_id* file, ldkram14& t, kxerror& error);
void kx_write_line14_section(kx_file_id* file, const linienkram14& l, kxerror& error);
void kx_read_line14_section(kx_file_id* file, linienkram14& l, kxerror& error);
// ">>Opacity>>": written whatever the error holds (its value lines are
// skipped after an error); a line no key takes ends reading with the
// caller's prepared error, or error 99 of the file errors when it holds none.
// The old key "Proz." sets both percentages, and the pen then follows the
// class as the fill does.
void kx_write_opacity_section(kx_file_id* file, const kx_opacity& o, kxerror& error);
void kx_read_opacity_section(kx_file_id* file, kx_opacity& o, const kxerror& unrecognised, kxerror& error);
bool kx_read_opacity_line(kx_opacity& o, const TXString& line, const kxerror& unrecognised, kxerror& error,
                          bool& sawOldKey);
// "##Farbattribute##" of a colour attribute.
void kx_write_colour14_section(CallBackBlock* cb, kx_file_id* file, const farbkram14& c, kxerror& error);
void kx_read_colour14_section(CallBackBlock* cb, kx_file_id* file, farbkram14& c, kxerror& error);

// Sections of the gradient, text layout, sketch style and the document's
// line-thickness table ("LDT_START" ... "LDT_ENDE", entries keyed by their
// number 1..100; a table read is of version 10). A reader that fails keeps
// the values read before the failing line.
class verlauf14;
class text_adj_kram14;
class text_zabst_kram14;
class kxsketchstyle14;
class liniendickentabelle14;
// Writing switches the gradient to metre mode first.
void kx_write_gradient_section(kx_file_id* file, verlauf14& g, kxerror& error);
void kx_read_gradient_section(kx_file_id* file, verlauf14& g, kxerror& error);
class schriftartkram14;
class schriftgroessekram14;
class schriftstilkram14;
class fontkram14;
// The font writers beside the attributes' own write_text: the face, size
// and style ones (and the alignment's below) do the same as the member,
// the composite one leads to fontkram14::write_text, as the spacing's member
// leads to its writer here. All of them write their markers also after an
// error.
void kx_write_font_face_section(kx_file_id* file, schriftartkram14& f, kxerror& error);
void kx_write_font_size_section(kx_file_id* file, const schriftgroessekram14& s, kxerror& error);
void kx_write_font_style_section(kx_file_id* file, const schriftstilkram14& s, kxerror& error);
void kx_write_composite_font_section(CallBackBlock* cb, kx_file_id* file, fontkram14& f, kxerror& error);
// The alignment and spacing writers write their markers also after an error.
void kx_write_text_alignment_section(kx_file_id* file, const text_adj_kram14& a, kxerror& error);
void kx_read_text_alignment_section(kx_file_id* file, text_adj_kram14& a, kxerror& error);
void kx_write_line_spacing_section(kx_file_id* file, const text_zabst_kram14& s, kxerror& error);
void kx_read_line_spacing_section(kx_file_id* file, text_zabst_kram14& s, kxerror& error);
void kx_write_sketch_style_section(kx_file_id* file, const kxsketchstyle14& s, kxerror& error);
void kx_read_sketch_style_section(kx_file_id* file, kxsketchstyle14& s, kxerror& error);
void kx_write_thickness_table_section(kx_file_id* file, const liniendickentabelle14& t, kxerror& error);
void kx_read_thickness_table_section(kx_file_id* file, liniendickentabelle14& t, kxerror& error);

// The record of the general attribute sets before the tenth table format;
// its sections are no longer read.
struct attrkram8 {
  static void laden(CallBackBlock* cb, kx_file_id* file, kxerror& error);
};
