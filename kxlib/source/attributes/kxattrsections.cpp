// Settings-text sections of the stored attribute records.
#include "kx/kxattrsections.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxarrow14.h"
#include "kx/kxattrwalk.h"
#include "kx/kxcolors.h"
#include "kx/kxdebug.h"
#include "kx/kxfont14.h"
#include "kx/kxfileid.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjattr14.h"
#include "kx/kxobjects.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxsketch14.h"
#include "kx/kxstrings.h"
#include "kx/kxtextlayout14.h"
#include "kx/kxvaluetable.h"

namespace {


using Take = std::function<bool(const TXString& key, const TXString& value)>;
// Handles a nested section's start line; true when it did.
using Nest = std::function<bool(const TXString& line)>;

void Marker(kx_file_id* file, const char* text) { kx_datei_schreiben(file, TXString(text)); }

void WriteText(kx_file_id* file, const TXString& text, const char* key, kxerror& error) {
  kx_write_key_string_one_line(file, text, TXString(key), error);
}
void WriteShort(kx_file_id* f, int16_t v, const char* key, kxerror& e) { kx_write_key_long(f, v, TXString(key), e); }
void WriteLong(kx_file_id* f, int32_t v, const char* key, kxerror& e) { kx_write_key_int32(f, v, TXString(key), e); }
void WriteReal(kx_file_id* f, double v, const char* key, kxerror& e) { kx_write_key_double(f, v, TXString(key), e); }
void WriteFlag(kx_file_id* f, bool v, const char* key, kxerror& e) { kx_write_key_char(f, v, TXString(key), e); }

// The common reading loop: lines up to the end marker; the start marker is
// skipped, nested starts go to nest, key/value lines to take.
void ReadSection(kx_file_id* file, const char* start, const char* end, const Nest& nest, const Take& take,
                 kxerror& error, bool* sawEnd = nullptr, bool passReadError = false) {
  if (sawEnd) *sawEnd = false;
  if (error.failed()) return;
  bool atEnd = false;
  while (!atEnd && error.is_ok()) {
    TXString line;
    const kxerror read = kx_read_line(file, line, atEnd);
    if (read.failed()) {
      if (passReadError) error = read;
      return;
    }
    kx_trim_blanks(line);
    if (line == end) {
      if (sawEnd) *sawEnd = true;
      return;
    }
    // Without a start marker a repeated one is an ordinary bad line.
    if (start && line == start) continue;
    if (nest && nest(line)) continue;
    TXString key, value;
    if (!kx_split_key_value(line, u'=', key, value)) {
      // The line that comes with the end of the file is taken like any other;
      // only a blank one is passed over. A file whose last line is empty (it
      // ends with a line break after its last value) holds an intact section,
      // and a missing end marker is no error; taking that blank line would
      // report the section as damaged (error 69).
      if (atEnd && line.IsEmpty()) return;
      error.set_file_error_69(line);
      return;
    }
    if (!take(key, value)) {
      error.set_file_error_70(line);
      return;
    }
  }
}

// One line of a section whose keys take is tried on: the start marker (when
// the section skips it) is passed over, a line that is no key/value line is
// error 69, a key nobody takes error 70.
bool TakeLine(const TXString& line, const char* start, const Take& take, kxerror& error) {
  if (error.failed()) return false;
  if (start && line == start) return true;
  TXString key, value;
  if (!kx_split_key_value(line, u'=', key, value)) {
    error.set_file_error_69(line);
    return false;
  }
  if (take(key, value)) return true;
  error.set_file_error_70(line);
  return false;
}

// The targets may be fields of packed records: values go through a local.
bool Short(const TXString& k, const char* key, const TXString& v, void* out) {
  int16_t x;
  std::memcpy(&x, out, sizeof x);
  if (!kx_read_key_int(k, TXString(key), v, x)) return false;
  std::memcpy(out, &x, sizeof x);
  return true;
}
bool Long(const TXString& k, const char* key, const TXString& v, void* out) {
  int32_t x;
  std::memcpy(&x, out, sizeof x);
  if (!kx_read_key_ulong(k, TXString(key), v, x)) return false;
  std::memcpy(out, &x, sizeof x);
  return true;
}
bool Real(const TXString& k, const char* key, const TXString& v, void* out) {
  double x;
  std::memcpy(&x, out, sizeof x);
  if (!kx_read_key_double(k, TXString(key), v, x)) return false;
  std::memcpy(out, &x, sizeof x);
  return true;
}
bool Flag(const TXString& k, const char* key, const TXString& v, uint8_t& out) {
  return kx_read_key_bool(k, TXString(key), v, out);
}
bool FlagOrNumber(const TXString& k, const char* key, const TXString& v, uint8_t& out) {
  return kx_read_key_bool_or_number(k, TXString(key), v, out);
}
bool Text(const TXString& k, const char* key, const TXString& v, TXString& out) {
  return kx_read_key_string(k, TXString(key), v, out);
}

// The narrow text of a NUL-terminated field and back.
TXString FieldText(const char* field, size_t size) { return TXString(std::string(field, strnlen(field, size))); }
void SetField(char* field, size_t size, const TXString& text) {
  std::string s = text.GetStdString();
  if (s.size() >= size) s.clear();
  std::memset(field, 0, size);
  std::memcpy(field, s.data(), s.size());
}

void TableColour(int16_t index, HostColorRecord& out) { kx_get_table_color_record(gHostCallBack, index, out); }

}  // namespace

int kx_attribute_section_array(const TXString& line) {
  static const std::pair<const char*, int> kHeads[] = {
      {">>Schriftattribute2>>", ft12::kFk},   {"##Attribute (allg.)##", ft12::kAttrkram10},
      {"##Pfeilkram##", ft12::kPfeilkram},    {"##LD-Kram##", ft12::kLdkram},
      {"##Musterkram##", ft12::kMusterkram}, {"##Linienkram##", ft12::kLinienkram},
      {"##Farbattribute##", ft12::kFarbkram}, {"##Klasse##", ft12::kKk9},
      {"##Texturekram##", ft12::kTxtk}};
  for (auto [head, array] : kHeads)
    if (line == head) return array;
  return -1;
}

// ---- colours ----
void kx_write_cmyk_lines(kx_file_id* file, const HostColorRecord& colour, const TXString& cyanKey,
                         const TXString& yellowKey, const TXString& magentaKey, const TXString& keyKey,
                         const TXString& nameKey, kxerror& error) {
  kx_write_key_double(file, colour.c, cyanKey, error);
  kx_write_key_double(file, colour.y, yellowKey, error);
  kx_write_key_double(file, colour.m, magentaKey, error);
  kx_write_key_double(file, colour.k, keyKey, error);
  // The name line goes with an error of its own: it is written whatever
  // the section's error holds, and its failure is not reported. A name
  // with a line break would split the line and let its rest read back as
  // lines of the section, so such a name is left out like a failed line.
  const bool oneLine = colour.name.Find(u'\n') < 0 && colour.name.Find(u'\r') < 0;
  if (!colour.name.IsEmpty() && oneLine) {
    kxerror own;
    kx_write_key_quoted(file, colour.name, nameKey, own);
  }
}

namespace {
// The colour section of any colour with the six switches and two indices
// (the stored record and the attribute alike).
// The colour-table records of the two colours: the attribute fetches its
// own, a stored record looks its indices up in the table.
template <class C>
void ColourRecords(CallBackBlock*, const C& r, HostColorRecord& fg, HostColorRecord& bg) {
  TableColour(r.FC, fg);
  TableColour(r.BC, bg);
}
void ColourRecords(CallBackBlock* cb, const farbkram14& c, HostColorRecord& fg, HostColorRecord& bg) {
  c.get_fg_color_record(cb, fg);
  c.get_bg_color_record(cb, bg);
}
template <class C>
void WriteColours(CallBackBlock* cb, kx_file_id* file, const C& r, kxerror& error) {
  if (error.failed()) return;
  HostColorRecord fg{}, bg{};
  ColourRecords(cb, r, fg, bg);
  Marker(file, "##Farbattribute##");
  WriteFlag(file, r.FGC, "VG verwenden", error);
  WriteFlag(file, r.BGC, "HG verwenden", error);
  WriteFlag(file, r.use_c, "Klassenattribute verwenden", error);
  WriteFlag(file, r.en_c, "Klassenattribute moeglich", error);
  WriteFlag(file, r.is_pen, "IstStiftfarbe", error);
  WriteFlag(file, r.uo1, "NurVGVerwenden", error);
  kx_write_cmyk_lines(file, fg, TXString("FG_Cyan"), TXString("FG_Yellow"), TXString("FG_Magenta"),
                      TXString("FG_Key"), TXString("FG_ColorName"), error);
  kx_write_cmyk_lines(file, bg, TXString("BG_Cyan"), TXString("BG_Yellow"), TXString("BG_Magenta"),
                      TXString("BG_Key"), TXString("BG_ColorName"), error);
  Marker(file, "##Farbattribute Ende##");
}

// One key of the colour section: the switches, then CMYK (until an RGB line
// was taken), the direct indices, then RGB (unless CMYK was taken).
template <class C>
bool ColourKey(C& r, kx_colour_text_state& st, const TXString& k, const TXString& v) {
  uint8_t f = 0;
  if (Flag(k, "VG verwenden", v, r.FGC) || Flag(k, "HG verwenden", v, r.BGC) ||
      Flag(k, "Klassenattribute verwenden", v, r.use_c) || Flag(k, "Klassenattribute moeglich", v, r.en_c) ||
      Flag(k, "IstStiftfarbe", v, r.is_pen) || Flag(k, "NurVGVerwenden", v, r.uo1))
    return true;
  if (!st.rgb_seen) {
    float* values[8] = {&st.fg.c, &st.fg.y, &st.fg.m, &st.fg.k, &st.bg.c, &st.bg.y, &st.bg.m, &st.bg.k};
    static const char* keys[8] = {"FG_Cyan", "FG_Yellow", "FG_Magenta", "FG_Key",
                                  "BG_Cyan", "BG_Yellow", "BG_Magenta", "BG_Key"};
    for (int i = 0; i < 8; ++i) {
      double x = *values[i];
      if (Real(k, keys[i], v, &x)) return *values[i] = float(x), st.cmyk_seen = true;
    }
    if (kx_read_key_quoted(k, TXString("FG_ColorName"), v, st.fg.name) ||
        kx_read_key_quoted(k, TXString("BG_ColorName"), v, st.bg.name))
      return st.cmyk_seen = true;
  }
  if (Short(k, "Vordergrundfarbe", v, &(r.FC)) || Short(k, "Hintergrundfarbe", v, &(r.BC))) return true;
  if (Flag(k, "Farbe verwenden", v, f)) {
    r.FGC = r.BGC = f;
    return true;
  }
  if (st.cmyk_seen) return false;
  static const char* rgbKeys[6] = {"VG_Rot", "VG_Gruen", "VG_Blau", "HG_Rot", "HG_Gruen", "HG_Blau"};
  for (int i = 0; i < 6; ++i)
    if (Short(k, rgbKeys[i], v, &(st.rgb[i]))) return st.rgb_seen = true;
  return false;
}

// The colours of the form the section held, with what was read.
// The colour record takes its indices as they are; the attribute through
// its own setters.
template <class C>
void StoreColours(C& r, int16_t fg, int16_t bg) {
  r.FC = fg, r.BC = bg;
}
void StoreColours(farbkram14& r, int16_t fg, int16_t bg) {
  r.set_fg(fg);
  r.set_bg(bg);
}
template <class C>
void FinishColours(CallBackBlock* cb, C& r, const kx_colour_text_state& st) {
  if (st.cmyk_seen) {
    // The colour section's account of the KX colour services calls this
    // look-up of a colour-table record kx_cmyk_to_color_index; the KX
    // colour kit, which owns it, names it kx_color_index_of_record (the
    // index of the record's CMYK values and name, 0 when there is none).
    StoreColours(r, kx_color_index_of_record(cb, &st.fg), kx_color_index_of_record(cb, &st.bg));
  }
  if (st.rgb_seen)
    StoreColours(r, kx_rgb_to_color_index(cb, uint16_t(st.rgb[0]), uint16_t(st.rgb[1]), uint16_t(st.rgb[2])),
                 kx_rgb_to_color_index(cb, uint16_t(st.rgb[3]), uint16_t(st.rgb[4]), uint16_t(st.rgb[5])));
}

template <class C>
void ReadColours(CallBackBlock* cb, kx_file_id* file, C& r, kxerror& error) {
  if (error.failed()) return;
  kx_colour_text_state st;
  ReadSection(file, "##Farbattribute##", "##Farbattribute Ende##", nullptr,
              [&](const TXString& k, const TXString& v) { return ColourKey(r, st, k, v); }, error);
  // The conversion runs with what was read, also after an error.
  FinishColours(cb, r, st);
}
}  // namespace

void kx_write_colour_section(kx_file_id* file, const farbkram& r, kxerror& error) {
  WriteColours(gHostCallBack, file, r, error);
}
void kx_read_colour_section(kx_file_id* file, farbkram& r, kxerror& error) {
  ReadColours(gHostCallBack, file, r, error);
}

// The colour section as the attribute's own operations; the call-back goes
// on to the colour look-ups.
void farbkram14::write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const {
  kx_write_colour14_section(cb, file, *this, error);
}
void farbkram14::read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) {
  kx_read_colour14_section(cb, file, *this, error);
}
bool farbkram14::read_text_line(CallBackBlock*, const TXString& line, kxerror& error, kx_colour_text_state& state) {
  return TakeLine(line, "##Farbattribute##",
                  [&](const TXString& k, const TXString& v) { return ColourKey(*this, state, k, v); }, error);
}
void farbkram14::finish_text(CallBackBlock* cb, const kx_colour_text_state& state) { FinishColours(cb, *this, state); }

// ---- line thickness ----
void kx_write_thickness_section(kx_file_id* file, const ldkram& r, kxerror& error) {
  if (error.failed()) return;
  Marker(file, "##LD-Kram##");
  WriteLong(file, r.to_flags(), "Flags", error);
  WriteShort(file, r.LD, "Liniendicke", error);
  WriteShort(file, r.LDM, "Liniendicke in Mils", error);
  Marker(file, "##LD-Kram Ende##");
}

void kx_read_thickness_section(kx_file_id* file, ldkram& r, kxerror& error) {
  if (error.failed()) return;
  int32_t flags = r.to_flags();
  ReadSection(file, "##LD-Kram##", "##LD-Kram Ende##", nullptr,
              [&](const TXString& k, const TXString& v) {
                uint8_t n = 0;
                if (Long(k, "Flags", v, &(flags)) || Short(k, "Liniendicke", v, &(r.LD)) ||
                    Short(k, "Liniendicke in Mils", v, &(r.LDM)))
                  return true;
                if (FlagOrNumber(k, "Linie verwenden", v, n)) return kx_set_flags(flags, 1, n != 0), true;
                if (FlagOrNumber(k, "Klassenattribute verwenden", v, n)) {
                  kx_set_flags(flags, 2, kx_has_bits(n, 1));
                  kx_set_flags(flags, 8, kx_has_bits(n, 8));
                  return true;
                }
                if (FlagOrNumber(k, "Klassenattribute moeglich", v, n)) return kx_set_flags(flags, 4, n != 0), true;
                return false;
              },
              error);
  r.from_flags(flags);
  r.renumber();
}

// ---- line ----
void kx_write_line_section(kx_file_id* file, const linienkram& r, kxerror& error) {
  if (error.failed()) return;
  TXString name;
  int16_t w;
  int32_t style;
  r.host_values(gHostCallBack, w, style);
  if (style < 0) JD_InternalIndexToName(gHostCallBack, -style, name);
  Marker(file, "##Linienkram##");
  WriteLong(file, r.to_flags(), "Flags", error);
  WriteShort(file, r.LD, "Liniendicke", error);
  WriteShort(file, r.LDM, "Liniendicke in Mils", error);
  WriteLong(file, 0, "LTFlags2014", error);
  WriteLong(file, r.LART, "Linientyp2014", error);
  WriteText(file, name, "LineTypeStoredName", error);
  Marker(file, "##Linienkram Ende##");
}

void kx_read_line_section(kx_file_id* file, linienkram& r, kxerror& error) {
  if (error.failed()) return;
  int32_t flags = r.to_flags(), ltFlags = 0, lineType = r.LART;
  int16_t style = 0;
  TXString name;
  bool sawEnd = false;
  ReadSection(file, "##Linienkram##", "##Linienkram Ende##", nullptr,
              [&](const TXString& k, const TXString& v) {
                uint8_t n = 0;
                if (FlagOrNumber(k, "Dash", v, n)) return kx_set_flags(flags, 16, n != 0), true;
                if (FlagOrNumber(k, "Linie verwenden", v, n)) return kx_set_flags(flags, 1, n != 0), true;
                if (FlagOrNumber(k, "Klassenlinienmuster verwenden", v, n))
                  return kx_set_flags(flags, 2, n != 0), true;
                if (FlagOrNumber(k, "Klassenliniendicke verwenden", v, n)) {
                  kx_set_flags(flags, 4, kx_has_bits(n, 1));
                  kx_set_flags(flags, 32, kx_has_bits(n, 8));
                  return true;
                }
                if (FlagOrNumber(k, "Klassenattribute moeglich", v, n)) return kx_set_flags(flags, 8, n != 0), true;
                if (Short(k, "Liniendicke", v, &(r.LD)) || Short(k, "Liniendicke in Mils", v, &(r.LDM))) return true;
                if (Short(k, "Linienstil", v, &(style))) return lineType = style, true;
                return Long(k, "Linientyp2014", v, &(lineType)) || Long(k, "LTFlags2014", v, &(ltFlags)) ||
                       Long(k, "Flags", v, &(flags)) || Text(k, "LineTypeStoredName", v, name);
              },
              error, &sawEnd);
  r.from_flags(flags);
  r.LART = int16_t(lineType);
  // A stored name finds the line type of this document again.
  if (sawEnd && !name.IsEmpty() && gSDK) {
    int32_t index = 0;
    if (gSDK->GetIndexByName(name, index) && index > 0) r.LART = int16_t(index), r.DASH = 1;
  }
  r.renumber();
}

// ---- class ----
void kx_write_class_section(kx_file_id* file, const kk& r, kxerror& error) {
  if (error.failed()) return;
  TXString name;
  r.get_name(name);
  Marker(file, "##Klasse##");
  WriteText(file, name, "Klasse", error);
  WriteLong(file, r.flags, "Flag 1", error);
  WriteLong(file, r.value1, "Flag 2", error);
  WriteLong(file, r.value2, "Flag 3", error);
  WriteShort(file, int16_t(name.IsEmpty() ? 1 : 3), "Klassentyp", error);
  Marker(file, "##Klasse Ende##");
}

void kx_read_class_section(kx_file_id* file, kk& r, kxerror& error) {
  if (error.failed()) return;
  int16_t kind = 3;
  TXString name;
  r.get_name(name);
  ReadSection(file, "##Klasse##", "##Klasse Ende##", nullptr,
              [&](const TXString& k, const TXString& v) {
                uint8_t f = 0;
                if (Long(k, "Flag 1", v, &(r.flags)) || Long(k, "Flag 2", v, &(r.value1)) || Long(k, "Flag 3", v, &(r.value2)) ||
                    Short(k, "Klassentyp", v, &(kind)) || Text(k, "Klasse", v, name))
                  return true;
                if (Flag(k, "Klasse verwenden", v, f)) return kx_set_bit(r.flags, 0, f != 0), true;
                return false;
              },
              error);
  // The record keeps a name only for a named class.
  r.set_name(kind == 1 || kind == 2 ? TXString() : name);
}

// ---- pattern ----
void kx_write_pattern_section(kx_file_id* file, const musterkram9_tag& r, kxerror& error) {
  if (error.failed()) return;
  TXString name;
  r.get_name(name);
  Marker(file, "##Musterkram##");
  WriteFlag(file, r.UseCl, "Klassenattribute verwenden", error);
  WriteFlag(file, r.EnabCl, "Klassenattribute moeglich", error);
  WriteFlag(file, r.CH, "Muster verwenden", error);
  WriteLong(file, r.Pat8, "Muster", error);
  WriteLong(file, r.Flags, "Flag 1", error);
  WriteLong(file, r.FuellArt, "Fuellungstyp", error);
  WriteFlag(file, r.IsFP, "Muster ist Fuellmuster", error);
  WriteText(file, name, "Schraffurname", error);
  // The insertion parameters the record keeps go along as the nested
  // gradient, as the fill attribute writes them.
  verlauf14 placed;
  if (r.get_verlauf_einfuegeparameter(nullptr, &placed)) kx_write_gradient_section(file, placed, error);
  Marker(file, "##Musterkram Ende##");
}

void kx_read_pattern_section(kx_file_id* file, musterkram9_tag& r, kxerror& error) {
  if (error.failed()) return;
  r.IsHatchDummy = 0;
  TXString name;
  r.get_name(name);
  verlauf14 placed;
  bool gradientRead = false;
  ReadSection(file, "##Musterkram##", "##Musterkram Ende##",
              [&](const TXString& line) {
                // A nested gradient becomes the record's insertion text.
                if (!(line == "##Verlauf##")) return false;
                placed.init();
                kx_read_gradient_section(file, placed, error);
                gradientRead = true;
                return true;
              },
              [&](const TXString& k, const TXString& v) {
                uint8_t f = 0;
                if (Long(k, "Muster", v, &(r.Pat8)) || Long(k, "Flag 1", v, &(r.Flags)) || Long(k, "Fuellungstyp", v, &(r.FuellArt)) ||
                    Flag(k, "Klassenattribute verwenden", v, r.UseCl) ||
                    Flag(k, "Klassenattribute moeglich", v, r.EnabCl) || Flag(k, "Muster verwenden", v, r.CH))
                  return true;
                if (Flag(k, "Schraffur verwenden", v, f)) {
                  r.FuellArt = f ? 1 : 4;
                  if (f) r.Flags |= 7;
                  return true;
                }
                return Flag(k, "Muster ist Fuellmuster", v, r.IsFP) || Text(k, "Schraffurname", v, name);
              },
              error);
  r.set_name(name);
  if (gradientRead && error.is_ok()) r.set_verlauf_einfuegeparameter(gHostCallBack, &placed);
}

// ---- general attribute sets ----
namespace {
void WriteAttrTail(kx_file_id* file, const int32_t* values, kxerror& error) {
  static const char* keys[5] = {"Flag 1", "Flag 2", "Flag 3", "Flag 4", "Flag 5"};
  for (int i = 0; i < 5; ++i) WriteLong(file, values ? values[i] : 0, keys[i], error);
}
}  // namespace

void kx_write_attr9_section(kx_file_id* file, const attrkram9& r, kxerror& error) {
  if (error.failed()) return;
  Marker(file, "##Attribute (allg.)##");
  kx_write_colour_section(file, r.pen, error);
  kx_write_colour_section(file, r.fill, error);
  kx_write_pattern_section(file, r.pattern, error);
  kx_write_thickness_section(file, r.thickness, error);
  WriteAttrTail(file, nullptr, error);
  Marker(file, "##Attribute (allg.) Ende##");
}

void kx_write_attr10_section(kx_file_id* file, const attrkram10& r, kxerror& error) {
  if (error.failed()) return;
  Marker(file, "##Attribute (allg.)##");
  kx_write_colour_section(file, r.pen, error);
  kx_write_colour_section(file, r.fill, error);
  kx_write_pattern_section(file, r.pattern, error);
  kx_write_line_section(file, r.line, error);
  int32_t values[5] = {0, r.values[0], r.values[1], r.values[2], r.values[3]};
  WriteAttrTail(file, values, error);
  Marker(file, "##Attribute (allg.) Ende##");
}

void kx_read_attr_section(kx_file_id* file, attrkram9* r9, attrkram10* r10, kxerror& error) {
  if (error.failed() || (!r9 && !r10)) return;
  farbkram& pen = r9 ? r9->pen : r10->pen;
  farbkram& fill = r9 ? r9->fill : r10->fill;
  musterkram9_tag& pattern = r9 ? r9->pattern : r10->pattern;
  int colours = 0;
  int32_t values[5] = {};
  ReadSection(file, "##Attribute (allg.)##", "##Attribute (allg.) Ende##",
              [&](const TXString& line) {
                if (line == "##Farbattribute##") {
                  kx_read_colour_section(file, colours++ == 0 ? pen : fill, error);
                } else if (line == "##Musterkram##") {
                  kx_read_pattern_section(file, pattern, error);
                } else if (line == "##Linienkram##") {
                  linienkram l;
                  if (r10) l = r10->line; else l.init();
                  kx_read_line_section(file, l, error);
                  if (r10) r10->line = l; else r9->thickness = l.to_ldkram();
                } else if (line == "##LD-Kram##") {
                  ldkram t;
                  t.init();
                  kx_read_thickness_section(file, t, error);
                  if (r9) {
                    r9->thickness = t;
                  } else {
                    r10->line.init();
                    r10->line.take_ldkram(t);
                    r10->line.BYCL = t.by_class() ? 1 : 0;
                    r10->line.renumber();
                  }
                } else {
                  return false;
                }
                return true;
              },
              [&](const TXString& k, const TXString& v) {
                static const char* keys[5] = {"Flag 1", "Flag 2", "Flag 3", "Flag 4", "Flag 5"};
                for (int i = 0; i < 5; ++i)
                  if (Long(k, keys[i], v, &(values[i]))) return true;
                return false;
              },
              error);
  if (r10)
    for (int i = 0; i < 4; ++i) r10->values[i] = values[i + 1];
  if (error.is_ok()) pen.uo1 = 1;
}

// ---- arrowheads ----
namespace {
bool ArrowFlags(const TXString& k, const TXString& v, int16_t& check, int16_t& uc, int16_t& ec) {
  uint8_t f = 0;
  if (Flag(k, "Verwenden", v, f)) return check = f, true;
  if (Flag(k, "Klassenattribute verwenden", v, f)) return uc = f, true;
  if (Flag(k, "Klassenattribute moeglich", v, f)) return ec = f, true;
  return false;
}
bool ArrowTypeKey(pfeilartkram& r, const TXString& k, const TXString& v) {
  return ArrowFlags(k, v, r.Check, r.UC, r.EC) || Short(k, "Pfeilart", v, &(r.Art));
}
// The millimetres come first: reading them asks for the host size anew.
bool ArrowSizeKey(pfeilgroessekram& r, const TXString& k, const TXString& v) {
  if (Real(k, "Pfeilgroesse", v, &(r.size_mm))) return r.size_units = -1, true;
  return ArrowFlags(k, v, r.Check, r.UC, r.EC) || Short(k, "KD-Pfeilgroesse", v, &(r.size_units));
}
bool ArrowOwnKey(pfeilkram& r, const TXString& k, const TXString& v) {
  return Real(k, "Pfeilwinkel", v, &(r.value3)) || Short(k, "Pfeil_an_Anfang", v, &(r.shown1)) ||
         Short(k, "Pfeil_an_Ende", v, &(r.shown2));
}
}  // namespace

// The older arrowhead records' sections; none of their writers tests the
// error first, so the marker lines stand in any case.
void pfeilartkram::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  Marker(file, "##Pfeilartkram##");
  WriteFlag(file, Check != 0, "Verwenden", error);
  WriteFlag(file, UC != 0, "Klassenattribute verwenden", error);
  WriteFlag(file, EC != 0, "Klassenattribute moeglich", error);
  WriteShort(file, Art, "Pfeilart", error);
  Marker(file, "##Pfeilartkram Ende##");
}
void pfeilartkram::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  ReadSection(file, "##Pfeilartkram##", "##Pfeilartkram Ende##", nullptr,
              [this](const TXString& k, const TXString& v) { return ArrowTypeKey(*this, k, v); }, error);
}
bool pfeilartkram::read_text_line(const TXString& line, kxerror& error) {
  return TakeLine(line, "##Pfeilartkram##",
                  [this](const TXString& k, const TXString& v) { return ArrowTypeKey(*this, k, v); }, error);
}
void pfeilgroessekram::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  Marker(file, "##Pfeilgroessekram##");
  WriteFlag(file, Check != 0, "Verwenden", error);
  WriteFlag(file, UC != 0, "Klassenattribute verwenden", error);
  WriteFlag(file, EC != 0, "Klassenattribute moeglich", error);
  WriteShort(file, host_size(), "KD-Pfeilgroesse", error);
  WriteReal(file, size_mm, "Pfeilgroesse", error);
  Marker(file, "##Pfeilgroessekram Ende##");
}
void pfeilgroessekram::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  ReadSection(file, "##Pfeilgroessekram##", "##Pfeilgroessekram Ende##", nullptr,
              [this](const TXString& k, const TXString& v) { return ArrowSizeKey(*this, k, v); }, error);
}
bool pfeilgroessekram::read_text_line(const TXString& line, kxerror& error) {
  return TakeLine(line, "##Pfeilgroessekram##",
                  [this](const TXString& k, const TXString& v) { return ArrowSizeKey(*this, k, v); }, error);
}
void pfeilkram::write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) {
  Marker(file, "##Pfeilkram##");
  WriteShort(file, shown1, "Pfeil_an_Anfang", error);
  WriteShort(file, shown2, "Pfeil_an_Ende", error);
  WriteReal(file, value3, "Pfeilwinkel", error);
  type.write_text(cb, file, error);
  size.write_text(cb, file, error);
  Marker(file, "##Pfeilkram Ende##");
}
void pfeilkram::read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  ReadSection(file, "##Pfeilkram##", "##Pfeilkram Ende##",
              [&](const TXString& line) {
                if (line == "##Pfeilartkram##") return type.read_text(cb, file, error), true;
                if (line == "##Pfeilgroessekram##") return size.read_text(cb, file, error), true;
                return false;
              },
              [this](const TXString& k, const TXString& v) { return ArrowOwnKey(*this, k, v); }, error);
}
bool pfeilkram::read_text_line(const TXString& line, kxerror& error) {
  return TakeLine(line, "##Pfeilkram##",
                  [this](const TXString& k, const TXString& v) { return ArrowOwnKey(*this, k, v); }, error);
}

// The table's records are written from a copy: writing computes a missing
// host size into the record written.
void kx_write_arrow_section(kx_file_id* file, const pfeilkram& r, kxerror& error) {
  pfeilkram copy = r;
  copy.write_text(gHostCallBack, file, error);
}
void kx_read_arrow_section(kx_file_id* file, pfeilkram& r, kxerror& error) { r.read_text(gHostCallBack, file, error); }

// ---- textures ----
void kx_write_texture_section(kx_file_id* file, const texturekram_b& r, kxerror& error, int32_t flags) {
  Marker(file, "##Texturekram##");
  WriteFlag(file, r.CH, "Verwenden", error);
  WriteShort(file, int16_t(r.UseC ? -1 : 0), "use_class_code", error);
  WriteFlag(file, r.ENAC, "Klassenattribute moeglich", error);
  WriteFlag(file, r.E, "Enabled", error);
  WriteShort(file, int16_t(r.part_use[0] ? -1 : 0), "use_class_prim_code", error);
  WriteShort(file, int16_t(r.part_use[1] ? -1 : 0), "use_class_sec_code", error);
  WriteShort(file, int16_t(r.part_use[2] ? -1 : 0), "use_class_tert_code", error);
  WriteLong(file, r.index[0], "Mat 1", error);
  WriteLong(file, r.index[1], "Mat 2", error);
  WriteLong(file, r.index[2], "Mat 3", error);
  WriteLong(file, flags, "Flags", error);
  WriteShort(file, r.count, "#Mat", error);
  WriteShort(file, r.TOLO, "Letztes Objekt", error);
  WriteShort(file, r.Modus, "Modus", error);
  WriteText(file, FieldText(r.cs2, sizeof r.cs2), "CS2", error);
  WriteText(file, FieldText(r.names[0], 90), "CS Prim", error);
  WriteText(file, FieldText(r.names[1], 90), "CS Sec", error);
  WriteText(file, FieldText(r.names[2], 90), "CS Tert", error);
  Marker(file, "##Texturekram Ende##");
}

void kx_read_texture_section(kx_file_id* file, texturekram_b& r, kxerror& error, int32_t* flagsOut) {
  if (error.failed()) return;
  ReadSection(file, "##Texturekram##", "##Texturekram Ende##", nullptr,
              [&](const TXString& k, const TXString& v) {
                uint8_t f = 0;
                int16_t code = 0;
                int32_t unused = 0;
                int32_t& flags = flagsOut ? *flagsOut : unused;
                TXString text;
                if (Flag(k, "Verwenden", v, r.CH)) return true;
                if (Flag(k, "Klassenattribute verwenden", v, f)) return r.UseC = f, true;
                if (Short(k, "use_class_code", v, &(code))) return r.UseC = code != 0, true;
                if (Flag(k, "Klassenattribute moeglich", v, r.ENAC) || Flag(k, "Enabled", v, r.E)) return true;
                static const char* partFlags[3] = {"Erstes Mat. Klassenmat", "Zweite Mat. Klassenmat",
                                                   "Dritte Mat. Klassenmat"};
                static const char* partCodes[3] = {"use_class_prim_code", "use_class_sec_code", "use_class_tert_code"};
                for (int i = 0; i < 3; ++i)
                  if (Flag(k, partFlags[i], v, f)) return r.part_use[i] = f, true;
                for (int i = 0; i < 3; ++i)
                  if (Short(k, partCodes[i], v, &(code))) return r.part_use[i] = code != 0, true;
                static const char* mats[3] = {"Mat 1", "Mat 2", "Mat 3"};
                for (int i = 0; i < 3; ++i)
                  if (Long(k, mats[i], v, &(r.index[i]))) return true;
                if (Long(k, "Flags", v, &(flags)) || Short(k, "#Mat", v, &(r.count)) || Short(k, "Letztes Objekt", v, &(r.TOLO)) ||
                    Short(k, "Modus", v, &(r.Modus)))
                  return true;
                if (Text(k, "CS2", v, text)) return SetField(r.cs2, 89, text), true;
                static const char* names[3] = {"CS Prim", "CS Sec", "CS Tert"};
                for (int i = 0; i < 3; ++i)
                  if (Text(k, names[i], v, text)) return SetField(r.names[i], 89, text), true;
                return false;
              },
              error);
}

// ---- fonts ----
namespace {
// The keys of the face, size and style sections, each part's fields given
// one by one ("Verwenden" sets the use word to 1 or 0, "Flags" is the word).
bool FontUseKey(const TXString& k, const TXString& v, int32_t& use) {
  uint8_t f = 0;
  if (Flag(k, "Verwenden", v, f)) return use = f ? 1 : 0, true;
  return Long(k, "Flags", v, &use);
}
bool FaceKey(const TXString& k, const TXString& v, int32_t& use, TXString& name) {
  uint8_t f = 0;
  if (Flag(k, "Verwenden", v, f)) return use = f ? 1 : 0, true;
  return Text(k, "Fontname", v, name) || Text(k, "Zeichensatz", v, name) || Long(k, "Flags", v, &use);
}
bool SizeKey(const TXString& k, const TXString& v, int32_t& use, int16_t& mode, int16_t& pt, double& mm, double& wc) {
  int32_t world = 0;
  if (FontUseKey(k, v, use) || Short(k, "Modus", v, &mode) ||
      kx_read_key2_short(k, TXString("Schriftgroesse"), TXString("Schriftgr??e"), v, pt) ||
      Short(k, "Schriftgroesse_Pt", v, &pt) || Real(k, "Schriftgroesse_mm", v, &mm) ||
      Real(k, "Schriftgroesse_WC", v, &wc))
    return true;
  if (Long(k, "Schriftgroesse_WorldCoord", v, &world) ||
      kx_read_key2_int(k, TXString("Schriftgroesse_WorldCoord"), TXString("Schriftgr??e (WorldCoord)"), v, world))
    return wc = world, true;
  return false;
}
bool StyleKey(const TXString& k, const TXString& v, int32_t& use, int16_t& style) {
  return FontUseKey(k, v, use) || Short(k, "Schriftstil", v, &style);
}

// The marker lines are written whatever the error holds; the value lines
// only while it holds none.
void WriteFaceBlock(kx_file_id* file, int32_t use, const TXString& name, kxerror& error) {
  Marker(file, ">>Schriftart>>");
  WriteLong(file, use, "Flags", error);
  WriteText(file, name, "Zeichensatz", error);
  Marker(file, "<<Schriftart<<");
}
void WriteSizeBlock(kx_file_id* file, int32_t use, int16_t pt, int16_t mode, double wc, double mm, kxerror& error) {
  Marker(file, ">>Schriftgroesse>>");
  WriteLong(file, use, "Flags", error);
  WriteShort(file, pt, "Schriftgroesse_Pt", error);
  WriteShort(file, mode, "Modus", error);
  WriteReal(file, wc, "Schriftgroesse_WC", error);
  WriteReal(file, mm, "Schriftgroesse_mm", error);
  Marker(file, "<<Schriftgroesse<<");
}
void WriteStyleBlock(kx_file_id* file, int32_t use, int16_t style, kxerror& error) {
  Marker(file, ">>Schriftstil>>");
  WriteLong(file, use, "Flags", error);
  WriteShort(file, style, "Schriftstil", error);
  Marker(file, "<<Schriftstil<<");
}
void ReadFaceBlock(kx_file_id* file, int32_t& use, TXString& name, kxerror& error) {
  ReadSection(file, ">>Schriftart>>", "<<Schriftart<<", nullptr,
              [&](const TXString& k, const TXString& v) { return FaceKey(k, v, use, name); }, error);
}
void ReadSizeBlock(kx_file_id* file, int32_t& use, int16_t& mode, int16_t& pt, double& mm, double& wc,
                   kxerror& error) {
  ReadSection(file, ">>Schriftgroesse>>", "<<Schriftgroesse<<", nullptr,
              [&](const TXString& k, const TXString& v) { return SizeKey(k, v, use, mode, pt, mm, wc); }, error);
}
void ReadStyleBlock(kx_file_id* file, int32_t& use, int16_t& style, kxerror& error) {
  ReadSection(file, ">>Schriftstil>>", "<<Schriftstil<<", nullptr,
              [&](const TXString& k, const TXString& v) { return StyleKey(k, v, use, style); }, error);
}
void SetFaceName(schriftartkram& face, const TXString& name) {
  std::string s = name.GetStdString();
  if (s.size() > 255) s.resize(255);
  face.name[0] = uint8_t(s.size());
  std::memcpy(face.name + 1, s.data(), s.size());
}
}  // namespace

void kx_write_font_section(kx_file_id* file, const fontkram& r, kxerror& error) {
  TXString name(std::string(reinterpret_cast<const char*>(r.face.name + 1), r.face.name[0]));
  Marker(file, ">>Schriftattribute2>>");
  WriteFaceBlock(file, r.face.use, name, error);
  WriteSizeBlock(file, r.size.use, r.size.pt, r.size.mode, r.size.wc, r.size.mm_value, error);
  WriteStyleBlock(file, r.style.use, r.style.style, error);
  Marker(file, "<<Schriftattribute2<<");
}

// The face, size and style sections on their own, as the composite nests
// them. Writing the face leaves its index to be looked up again.
void schriftartkram14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  WriteFaceBlock(file, use, name, error);
  index = -1;
}
void kx_write_font_face_section(kx_file_id* file, schriftartkram14& f, kxerror& error) {
  WriteFaceBlock(file, f.use, f.name, error);
  f.index = -1;
}
void kx_write_font_size_section(kx_file_id* file, const schriftgroessekram14& s, kxerror& error) {
  WriteSizeBlock(file, s.use, s.points, s.mode, s.world, s.mm, error);
}
void kx_write_font_style_section(kx_file_id* file, const schriftstilkram14& s, kxerror& error) {
  WriteStyleBlock(file, s.use, int16_t(s.style), error);
}
void kx_write_composite_font_section(CallBackBlock* cb, kx_file_id* file, fontkram14& f, kxerror& error) {
  f.write_text(cb, file, error);
}
bool schriftartkram14::read_text_line(const TXString& line, kxerror& error) {
  return TakeLine(line, ">>Schriftart>>", [this](const TXString& k, const TXString& v) { return FaceKey(k, v, use, name); },
                  error);
}
void schriftartkram14::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  // The index is left as it was: only writing marks it to be looked up
  // again.
  ReadFaceBlock(file, use, name, error);
}
void schriftgroessekram14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  WriteSizeBlock(file, use, points, mode, world, mm, error);
}
bool schriftgroessekram14::read_text_line(CallBackBlock*, const TXString& line, kxerror& error) {
  return TakeLine(line, ">>Schriftgroesse>>",
                  [this](const TXString& k, const TXString& v) { return SizeKey(k, v, use, mode, points, mm, world); },
                  error);
}
void schriftgroessekram14::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  ReadSizeBlock(file, use, mode, points, mm, world, error);
}
void schriftstilkram14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  WriteStyleBlock(file, use, int16_t(style), error);
}
bool schriftstilkram14::read_text_line(const TXString& line, kxerror& error) {
  int16_t s = int16_t(style);
  const bool taken = TakeLine(
      line, ">>Schriftstil>>", [&](const TXString& k, const TXString& v) { return StyleKey(k, v, use, s); }, error);
  style = uint16_t(s);
  return taken;
}
void schriftstilkram14::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  int16_t s = int16_t(style);
  ReadStyleBlock(file, use, s, error);
  style = uint16_t(s);
}

void kx_read_font_section(kx_file_id* file, fontkram& r, kxerror& error, bool passReadError) {
  if (error.failed()) return;
  ReadSection(file, ">>Schriftattribute2>>", "<<Schriftattribute2<<",
              [&](const TXString& line) {
                if (line == "##Schriftattribute##") return true;  // the older start marker
                // The record is packed: its fields are read through copies.
                if (line == ">>Schriftart>>") {
                  TXString name;
                  int32_t use = r.face.use;
                  ReadFaceBlock(file, use, name, error);
                  r.face.use = use;
                  SetFaceName(r.face, name);
                  r.face.index = -1;
                  return true;
                }
                if (line == ">>Schriftgroesse>>") {
                  int32_t use = r.size.use;
                  int16_t mode = r.size.mode, pt = r.size.pt;
                  double mm = r.size.mm_value, wc = r.size.wc;
                  ReadSizeBlock(file, use, mode, pt, mm, wc, error);
                  r.size.use = use, r.size.mode = mode, r.size.pt = pt, r.size.mm_value = mm, r.size.wc = wc;
                  return true;
                }
                if (line == ">>Schriftstil>>") {
                  int32_t use = r.style.use;
                  int16_t style = r.style.style;
                  ReadStyleBlock(file, use, style, error);
                  r.style.use = use, r.style.style = style;
                  return true;
                }
                return false;
              },
              [&](const TXString& k, const TXString& v) { return kx_old_font_key(r, k, v); }, error, nullptr,
              passReadError);
}

// The older font keys the composite takes directly inside its section.
bool kx_old_font_key(kx_old_font_values& w, const TXString& k, const TXString& v) {
  uint8_t f = 0;
  if (kx_read_key_int(k, TXString("Schriftstil"), v, w.style)) return true;
  if (kx_read_key2_short(k, TXString("Schriftgroesse"), TXString("Schriftgr??e"), v, w.points))
    return w.world = w.mm = -9876.0, true;
  if (Flag(k, "Stil verwenden", v, f)) return w.style_use = f, true;
  if (kx_read_key2_bool(k, TXString("Groesse verwenden"), TXString("Gr??e verwenden"), v, f))
    return w.size_use = f, true;
  if (Flag(k, "Font verwenden", v, f)) return w.face_use = f, true;
  return Text(k, "Fontname", v, w.name);
}

namespace {
// The older keys' fields of a (packed) font record, through copies.
kx_old_font_values OldValuesOf(const fontkram& r) {
  kx_old_font_values w;
  w.style = r.style.style, w.points = r.size.pt, w.world = r.size.wc, w.mm = r.size.mm_value;
  w.style_use = r.style.use, w.size_use = r.size.use, w.face_use = r.face.use;
  kx_pstring_to_string(r.face.name, w.name);
  return w;
}
void TakeOldValues(fontkram& r, const kx_old_font_values& w) {
  r.style.style = w.style, r.size.pt = w.points, r.size.wc = w.world, r.size.mm_value = w.mm;
  r.style.use = w.style_use, r.size.use = w.size_use, r.face.use = w.face_use;
  std::string n = w.name.GetStdString();
  if (n.size() > 255) n.resize(255);
  r.face.name[0] = uint8_t(n.size());
  std::memcpy(r.face.name + 1, n.data(), n.size());
}
}  // namespace

bool kx_old_font_key(fontkram& r, const TXString& k, const TXString& v) {
  kx_old_font_values w = OldValuesOf(r);
  if (!kx_old_font_key(w, k, v)) return false;
  TakeOldValues(r, w);
  return true;
}

// One line of the composite font's section (its own start markers passed
// over): the older font keys.
bool kx_read_old_font_line(kx_old_font_values& w, const TXString& line, kxerror& error) {
  if (error.failed()) return false;
  if (line == "##Schriftattribute##") return true;
  return TakeLine(line, ">>Schriftattribute2>>",
                  [&w](const TXString& k, const TXString& v) { return kx_old_font_key(w, k, v); }, error);
}

// ---- the attribute classes' own sections ----
namespace {
bool Long32(const TXString& k, const char* key, const TXString& v, int32_t& out) {
  return kx_read_key_ulong(k, TXString(key), v, out);
}
bool Short16(const TXString& k, const char* key, const TXString& v, int16_t& out) {
  return kx_read_key_int(k, TXString(key), v, out);
}
}  // namespace

void kx_write_line_type_section(kx_file_id* file, const lartkram14& a, kxerror& error) {
  if (error.failed()) return;
  Marker(file, "##LArt-Kram##");
  WriteLong(file, a.get_type_flags(), "LTFlags2014", error);
  WriteLong(file, a.get_index(), "Linientyp2014", error);
  WriteLong(file, a.flags(), "Flags", error);
  WriteText(file, a.get_name(), "LineTypeStoredName", error);
  Marker(file, "##LArt-Kram Ende##");
}
namespace {
// The fields a line-type or line section reads, taken from the attribute
// and handed back to it once the lines are read.
struct LineFields {
  int32_t flags = 0, ltFlags = 0, index = 0;
  int16_t ld = 1, ldm = -9876;
  TXString name;
};
// An older line-style number: the index and the name the host gives it.
bool LineStyleKey(LineFields& w, const TXString& k, const TXString& v) {
  int16_t style = 0;
  if (!Short16(k, "Linienstil", v, style)) return false;
  line_type_2014 t;
  t.set_index(style);
  w.index = t.get_index();
  w.name = t.get_name();
  return true;
}
bool LineTypeKey(LineFields& w, const TXString& k, const TXString& v) {
  uint8_t n = 0;
  const std::pair<const char*, int32_t> bits[] = {
      {"Linie verwenden", 1}, {"Dash", 8}, {"Klassenattribute verwenden", 2}, {"Klassenattribute moeglich", 4}};
  for (auto [key, bit] : bits)
    if (k == key) {
      if (!Flag(k, key, v, n)) return false;
      return kx_set_flags(w.flags, bit, n != 0), true;
    }
  return LineStyleKey(w, k, v) || Long32(k, "Linientyp2014", v, w.index) || Long32(k, "LTFlags2014", v, w.ltFlags) ||
         Text(k, "LineTypeStoredName", v, w.name) || Long32(k, "Flags", v, w.flags);
}
LineFields FieldsOf(const lartkram14& a) {
  LineFields w;
  w.flags = a.flags(), w.ltFlags = a.get_type_flags(), w.index = a.get_index(), w.name = a.get_name();
  return w;
}
void TakeFields(lartkram14& a, const LineFields& w) {
  a.set_flags(w.flags);
  a.set_type_flags(w.ltFlags);
  a.set_index_only(w.index);
  a.set_name(w.name);
}
}  // namespace

void kx_read_line_type_section(kx_file_id* file, lartkram14& a, kxerror& error) {
  if (error.failed()) return;
  LineFields w = FieldsOf(a);
  bool sawEnd = false;
  ReadSection(file, "##LArt-Kram##", "##LArt-Kram Ende##", nullptr,
              [&](const TXString& k, const TXString& v) { return LineTypeKey(w, k, v); }, error, &sawEnd);
  TakeFields(a, w);
  if (sawEnd) a.resolve_stored();
}

void kx_write_thickness14_section(kx_file_id* file, const ldkram14& t, kxerror& error) {
  if (error.failed()) return;
  Marker(file, "##LD-Kram##");
  WriteLong(file, t.flags, "Flags", error);
  WriteShort(file, t.LD, "Liniendicke", error);
  WriteShort(file, t.LDM, "Liniendicke in Mils", error);
  Marker(file, "##LD-Kram Ende##");
}
namespace {
// The keys of the thickness section, the older ones included.
bool ThicknessKey(ldkram14& t, const TXString& k, const TXString& v) {
  uint8_t n = 0;
  if (Long32(k, "Flags", v, t.flags) || Short16(k, "Liniendicke", v, t.LD) ||
      Short16(k, "Liniendicke in Mils", v, t.LDM))
    return true;
  if (FlagOrNumber(k, "Linie verwenden", v, n)) return kx_set_flags(t.flags, 1, n != 0), true;
  if (FlagOrNumber(k, "Klassenattribute verwenden", v, n)) {
    kx_set_flags(t.flags, 2, kx_has_bits(n, 1));
    kx_set_flags(t.flags, 8, kx_has_bits(n, 8));
    return true;
  }
  if (FlagOrNumber(k, "Klassenattribute moeglich", v, n)) return kx_set_flags(t.flags, 4, n != 0), true;
  return false;
}
}  // namespace

void kx_read_thickness14_section(kx_file_id* file, ldkram14& t, kxerror& error) {
  if (error.failed()) return;
  // A file written before the converted bit existed has no flag word, and
  // a fresh thickness carries the bit: kept, it would take such a file's
  // old positions 1..5 for current ones and give the wrong thickness. The
  // bit is cleared first, so only a flag word read from the file spares
  // the renumbering.
  t.set_converted(false);
  ReadSection(file, "##LD-Kram##", "##LD-Kram Ende##", nullptr,
              [&](const TXString& k, const TXString& v) { return ThicknessKey(t, k, v); }, error);
  t.ensure_converted();
}

void kx_write_line14_section(kx_file_id* file, const linienkram14& l, kxerror& error) {
  if (error.failed()) return;
  Marker(file, "##Linienkram##");
  WriteLong(file, l.get_flag_word(), "Flags", error);
  WriteShort(file, l.get_ld(), "Liniendicke", error);
  WriteShort(file, l.get_ldm(), "Liniendicke in Mils", error);
  WriteLong(file, l.get_type_flags(), "LTFlags2014", error);
  WriteLong(file, l.get_index(), "Linientyp2014", error);
  WriteText(file, l.get_name(), "LineTypeStoredName", error);
  Marker(file, "##Linienkram Ende##");
}
namespace {
bool LineKey(LineFields& w, const TXString& k, const TXString& v) {
  uint8_t n = 0;
  if (FlagOrNumber(k, "Dash", v, n)) return kx_set_flags(w.flags, 16, n != 0), true;
  if (FlagOrNumber(k, "Linie verwenden", v, n)) return kx_set_flags(w.flags, 1, n != 0), true;
  if (FlagOrNumber(k, "Klassenlinienmuster verwenden", v, n)) return kx_set_flags(w.flags, 2, n != 0), true;
  if (FlagOrNumber(k, "Klassenliniendicke verwenden", v, n)) {
    kx_set_flags(w.flags, 4, kx_has_bits(n, 1));
    kx_set_flags(w.flags, 32, kx_has_bits(n, 8));
    return true;
  }
  if (FlagOrNumber(k, "Klassenattribute moeglich", v, n)) return kx_set_flags(w.flags, 8, n != 0), true;
  if (Short16(k, "Liniendicke", v, w.ld) || Short16(k, "Liniendicke in Mils", v, w.ldm)) return true;
  return LineStyleKey(w, k, v) || Long32(k, "Linientyp2014", v, w.index) || Long32(k, "LTFlags2014", v, w.ltFlags) ||
         Long32(k, "Flags", v, w.flags) || Text(k, "LineTypeStoredName", v, w.name);
}
LineFields FieldsOf(const linienkram14& l) {
  LineFields w;
  w.flags = l.get_flag_word(), w.ltFlags = l.get_type_flags(), w.index = l.get_index(), w.name = l.get_name();
  w.ld = l.get_ld(), w.ldm = l.get_ldm();
  return w;
}
void TakeFields(linienkram14& l, const LineFields& w) {
  l.set_flag_word(w.flags);
  l.set_type_flags(w.ltFlags);
  l.set_index_only(w.index);
  l.set_name(w.name);
  l.set_ld(w.ld), l.set_ldm(w.ldm);
}
}  // namespace

void kx_read_line14_section(kx_file_id* file, linienkram14& l, kxerror& error) {
  if (error.failed()) return;
  LineFields w = FieldsOf(l);
  // As for the thickness: only a flag word read from the file that holds
  // the converted bit spares an older file's positions the renumbering.
  kx_set_flags(w.flags, linienkram14::kConverted, false);
  bool sawEnd = false;
  ReadSection(file, "##Linienkram##", "##Linienkram Ende##", nullptr,
              [&](const TXString& k, const TXString& v) { return LineKey(w, k, v); }, error, &sawEnd);
  TakeFields(l, w);
  if (sawEnd) l.resolve_stored();
  l.ensure_converted();
}

// The line sections as the attributes' own operations.
void lartkram14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  kx_write_line_type_section(file, *this, error);
}
void lartkram14::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  kx_read_line_type_section(file, *this, error);
}
bool lartkram14::read_text_line(const TXString& line, kxerror& error) {
  LineFields w = FieldsOf(*this);
  const bool taken =
      TakeLine(line, "##LArt-Kram##", [&w](const TXString& k, const TXString& v) { return LineTypeKey(w, k, v); }, error);
  if (taken) TakeFields(*this, w);
  return taken;
}
void ldkram14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  kx_write_thickness14_section(file, *this, error);
}
void ldkram14::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  kx_read_thickness14_section(file, *this, error);
}
bool ldkram14::read_text_line(const TXString& line, kxerror& error) {
  return TakeLine(line, "##LD-Kram##", [this](const TXString& k, const TXString& v) { return ThicknessKey(*this, k, v); },
                  error);
}
void linienkram14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  kx_write_line14_section(file, *this, error);
}
void linienkram14::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  kx_read_line14_section(file, *this, error);
}
bool linienkram14::read_text_line(const TXString& line, kxerror& error) {
  LineFields w = FieldsOf(*this);
  const bool taken =
      TakeLine(line, "##Linienkram##", [&w](const TXString& k, const TXString& v) { return LineKey(w, k, v); }, error);
  if (taken) TakeFields(*this, w);
  return taken;
}

void kx_write_opacity_section(kx_file_id* file, const kx_opacity& o, kxerror& error) {
  Marker(file, ">>Opacity>>");
  WriteShort(file, o.get_pen(), "PercentPen", error);
  WriteShort(file, o.get_fill(), "PercentFill", error);
  WriteLong(file, o.flags(), "Flags", error);
  Marker(file, "<<Opacity<<");
}
bool kx_read_opacity_line(kx_opacity& o, const TXString& line, const kxerror& unrecognised, kxerror& error,
                          bool& sawOldKey) {
  TXString key, value;
  int16_t n = 0;
  int32_t flags = o.flags();
  bool taken = false;
  if (kx_split_key_value(line, u'=', key, value)) {
    if (Short16(key, "Proz.", value, n)) {
      o.set_pen(n), o.set_fill(n);
      sawOldKey = taken = true;
    } else if (Short16(key, "PercentFill", value, n)) {
      o.set_fill(n), taken = true;
    } else if (Short16(key, "PercentPen", value, n)) {
      o.set_pen(n), taken = true;
    } else if (Long32(key, "Flags", value, flags)) {
      o.set_flags(flags), taken = true;
    }
  } else if (line == ">>Opacity>>") {
    return true;
  }
  if (taken) return true;
  if (unrecognised.failed()) {
    error = unrecognised;
  } else {
    error.set_file_error_99(line);
  }
  return false;
}
void kx_read_opacity_section(kx_file_id* file, kx_opacity& o, const kxerror& unrecognised, kxerror& error) {
  if (error.failed()) return;
  bool atEnd = false, sawOldKey = false;
  while (!atEnd && error.is_ok()) {
    TXString line;
    if (kx_read_line(file, line, atEnd).failed()) break;
    kx_trim_blanks(line);
    if (line == "<<Opacity<<") break;
    // A blank line that comes with the end of the file is no line of the
    // section: taken, it would report an intact file as damaged (error 69).
    if (atEnd && line.IsEmpty()) break;
    if (!kx_read_opacity_line(o, line, unrecognised, error, sawOldKey)) break;
  }
  if (sawOldKey) {
    int32_t flags = o.flags();
    kx_set_flags(flags, kx_opacity::kPenByClass, kx_has_flag(flags, kx_opacity::kFillByClass));
    o.set_flags(flags);
  }
}

void kx_opacity::write(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  kx_write_opacity_section(file, *this, error);
}
void kx_opacity::read(CallBackBlock*, kx_file_id* file, const kxerror& unrecognised, kxerror& error) {
  kx_read_opacity_section(file, *this, unrecognised, error);
}
void kx_opacity::read(CallBackBlock* cb, kx_file_id* file, kxerror& error) { read(cb, file, kxerror(), error); }
bool kx_opacity::read_key_line(CallBackBlock*, const TXString& line, const kxerror& unrecognised, kxerror& error,
                               bool& sawOldKey) {
  if (error.failed()) return false;
  return kx_read_opacity_line(*this, line, unrecognised, error, sawOldKey);
}

// The colour and fill classes through their records' sections (the same
// keys): the record holds every value the section carries.
void kx_write_colour14_section(CallBackBlock* cb, kx_file_id* file, const farbkram14& c, kxerror& error) {
  WriteColours(cb, file, c, error);
}
void kx_read_colour14_section(CallBackBlock* cb, kx_file_id* file, farbkram14& c, kxerror& error) {
  ReadColours(cb, file, c, error);
}

// ---- gradient, text layout, sketch style and the thickness table ----
// A section that fails part-way keeps the values read before the failing
// line, as every section does.
void kx_write_gradient_section(kx_file_id* file, verlauf14& g, kxerror& error) {
  if (error.failed()) return;
  // The text holds the position values in metres, whatever the document's
  // units: a file moves between documents.
  g.set_metre_mode(true);
  Marker(file, "##Verlauf##");
  WriteLong(file, g.index, "VL_Index", error);
  WriteLong(file, g.fill_index, "VL_IndFill", error);
  WriteText(file, g.name, "VL_Name", error);
  WriteShort(file, g.kind, "VL_Typ", error);
  WriteLong(file, g.flags, "VL_F1", error);
  WriteLong(file, g.word2, "VL_F2", error);
  WriteLong(file, g.word3, "VL_F3", error);
  WriteLong(file, g.geometry, "VL_Geo", error);
  WriteReal(file, g.x, "VL_X", error);
  WriteReal(file, g.y, "VL_Y", error);
  WriteReal(file, g.i_length, "VL_I", error);
  WriteReal(file, g.j_length, "VL_J", error);
  WriteReal(file, g.angle, "VL_Angle", error);
  Marker(file, "##Verlauf Ende##");
}
namespace {
bool GradientKey(verlauf14& w, const TXString& k, const TXString& v) {
  return Long32(k, "VL_Index", v, w.index) || Long32(k, "VL_IndFill", v, w.fill_index) ||
         Text(k, "VL_Name", v, w.name) || Short16(k, "VL_Typ", v, w.kind) || Long32(k, "VL_F1", v, w.flags) ||
         Long32(k, "VL_F2", v, w.word2) || Long32(k, "VL_F3", v, w.word3) || Long32(k, "VL_Geo", v, w.geometry) ||
         Real(k, "VL_X", v, &w.x) || Real(k, "VL_Y", v, &w.y) || Real(k, "VL_I", v, &w.i_length) ||
         Real(k, "VL_J", v, &w.j_length) || Real(k, "VL_Angle", v, &w.angle);
}
}  // namespace
void kx_read_gradient_section(kx_file_id* file, verlauf14& g, kxerror& error) {
  if (error.failed()) return;
  ReadSection(file, "##Verlauf##", "##Verlauf Ende##", nullptr,
              [&](const TXString& k, const TXString& v) { return GradientKey(g, k, v); }, error);
}
void verlauf14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  kx_write_gradient_section(file, *this, error);
}
void verlauf14::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  kx_read_gradient_section(file, *this, error);
}
bool verlauf14::read_text_line(CallBackBlock*, const TXString& line, kxerror& error) {
  return TakeLine(line, "##Verlauf##",
                  [this](const TXString& k, const TXString& v) { return GradientKey(*this, k, v); }, error);
}

namespace {
void WriteAlignmentBlock(kx_file_id* file, const text_adj_kram14& a, kxerror& error) {
  Marker(file, ">>Textausrichtung>>");
  WriteFlag(file, a.use == 1, "Verwenden", error);
  WriteShort(file, a.alignment, "Textausrichtung", error);
  WriteLong(file, a.value3, "Flags", error);
  Marker(file, "<<Textausrichtung<<");
}
}  // namespace
void kx_write_text_alignment_section(kx_file_id* file, const text_adj_kram14& a, kxerror& error) {
  WriteAlignmentBlock(file, a, error);
}
namespace {
bool AlignmentKey(text_adj_kram14& w, const TXString& k, const TXString& v) {
  uint8_t f = 0;
  if (Short16(k, "Textausrichtung", v, w.alignment)) return true;
  if (Long32(k, "Flags", v, w.value3)) return true;
  if (Flag(k, "Verwenden", v, f)) return w.use = f ? 1 : 0, true;
  return false;
}
bool SpacingKey(text_zabst_kram14& w, const TXString& k, const TXString& v) {
  uint8_t f = 0;
  if (kx_read_key2_short(k, TXString("Zeilenabstand-Menuewert"), TXString("Zeilenabstand-Men?wert"), v, w.kind))
    return true;
  if (Short16(k, "Einheit sonstige", v, w.unit) || Real(k, "Wert sonstige", v, &w.value) ||
      Long32(k, "Flags", v, w.reserved))
    return true;
  if (Flag(k, "Verwenden", v, f)) return w.use = f ? 1 : 0, true;
  return false;
}
bool SketchKey(kxsketchstyle14& w, const TXString& k, const TXString& v) {
  return Long32(k, "Flag 1", v, w.flags) || Long32(k, "Flag 2", v, w.values[0]) ||
         Long32(k, "Flag 3", v, w.values[1]) || Long32(k, "Flag 4", v, w.values[2]) ||
         Long32(k, "Flag 5", v, w.values[3]) || Text(k, "SketchStyleName", v, w.name);
}
}  // namespace

void kx_read_text_alignment_section(kx_file_id* file, text_adj_kram14& a, kxerror& error) {
  if (error.failed()) return;
  ReadSection(file, ">>Textausrichtung>>", "<<Textausrichtung<<", nullptr,
              [&](const TXString& k, const TXString& v) { return AlignmentKey(a, k, v); }, error);
}

void kx_write_line_spacing_section(kx_file_id* file, const text_zabst_kram14& s, kxerror& error) {
  Marker(file, ">>Zeilenabstand>>");
  WriteFlag(file, s.use == 1, "Verwenden", error);
  WriteShort(file, s.kind, "Zeilenabstand-Menuewert", error);
  WriteShort(file, s.unit, "Einheit sonstige", error);
  WriteReal(file, s.value, "Wert sonstige", error);
  WriteLong(file, s.reserved, "Flags", error);
  Marker(file, "<<Zeilenabstand<<");
}
void kx_read_line_spacing_section(kx_file_id* file, text_zabst_kram14& s, kxerror& error) {
  if (error.failed()) return;
  ReadSection(file, ">>Zeilenabstand>>", "<<Zeilenabstand<<", nullptr,
              [&](const TXString& k, const TXString& v) { return SpacingKey(s, k, v); }, error);
}

void kx_write_sketch_style_section(kx_file_id* file, const kxsketchstyle14& s, kxerror& error) {
  if (error.failed()) return;
  Marker(file, "##Skizzenstil##");
  WriteLong(file, s.flags, "Flag 1", error);
  WriteLong(file, s.values[0], "Flag 2", error);
  WriteLong(file, s.values[1], "Flag 3", error);
  WriteLong(file, s.values[2], "Flag 4", error);
  WriteLong(file, s.values[3], "Flag 5", error);
  WriteText(file, s.name, "SketchStyleName", error);
  Marker(file, "##Skizzenstil Ende##");
}
void kx_read_sketch_style_section(kx_file_id* file, kxsketchstyle14& s, kxerror& error) {
  if (error.failed()) return;
  ReadSection(file, "##Skizzenstil##", "##Skizzenstil Ende##", nullptr,
              [&](const TXString& k, const TXString& v) { return SketchKey(s, k, v); }, error);
}

// The same sections as the attributes' own operations.
void text_adj_kram14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  WriteAlignmentBlock(file, *this, error);
}
void text_adj_kram14::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  kx_read_text_alignment_section(file, *this, error);
}
bool text_adj_kram14::read_text_line(const TXString& line, kxerror& error) {
  return TakeLine(line, ">>Textausrichtung>>",
                  [this](const TXString& k, const TXString& v) { return AlignmentKey(*this, k, v); }, error);
}
void text_zabst_kram14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  kx_write_line_spacing_section(file, *this, error);
}
void text_zabst_kram14::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  kx_read_line_spacing_section(file, *this, error);
}
bool text_zabst_kram14::read_text_line(const TXString& line, kxerror& error) {
  return TakeLine(line, ">>Zeilenabstand>>",
                  [this](const TXString& k, const TXString& v) { return SpacingKey(*this, k, v); }, error);
}
void kxsketchstyle14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  kx_write_sketch_style_section(file, *this, error);
}
void kxsketchstyle14::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  kx_read_sketch_style_section(file, *this, error);
}
bool kxsketchstyle14::read_text_line(CallBackBlock*, const TXString& line, kxerror& error) {
  return TakeLine(line, "##Skizzenstil##",
                  [this](const TXString& k, const TXString& v) { return SketchKey(*this, k, v); }, error);
}

void kx_write_thickness_table_section(kx_file_id* file, const liniendickentabelle14& t, kxerror& error) {
  if (error.failed()) return;
  Marker(file, "LDT_START");
  WriteShort(file, t.version, "Version", error);
  WriteLong(file, t.flags, "LDTFLAGS", error);
  WriteShort(file, t.count, "ANZ", error);
  // The table has 100 entries: a larger count writes those.
  const int32_t n = std::min<int32_t>(t.count, 100);
  for (int32_t i = 1; i <= n; ++i) WriteShort(file, int16_t(t.entries[i - 1]), std::to_string(i).c_str(), error);
  Marker(file, "LDT_ENDE");
}
namespace {
// The keys of the thickness-table section: its header values and the
// entries numbered 1 to 100.
bool ThicknessTableKey(liniendickentabelle14& w, const TXString& k, const TXString& v) {
  const int entry = std::atoi(k.GetStdString().c_str());
  if (entry >= 1 && entry <= 100) {
    const long value = std::atol(v.GetStdString().c_str());
    if (value >= 0) w.entries[entry - 1] = uint16_t(value);
    return true;
  }
  return Short16(k, "Version", v, w.version) || Long32(k, "LDTFLAGS", v, w.flags) || Short16(k, "ANZ", v, w.count);
}
}  // namespace

void kx_read_thickness_table_section(kx_file_id* file, liniendickentabelle14& t, kxerror& error) {
  if (error.failed()) return;
  liniendickentabelle14& w = t;
  ReadSection(file, "LDT_START", "LDT_ENDE", nullptr,
              [&](const TXString& k, const TXString& v) { return ThicknessTableKey(w, k, v); }, error);
  // Tables written before version 10 are read as version 10, also when a
  // line stopped the section.
  w.version = 10;
}
void liniendickentabelle14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  kx_write_thickness_table_section(file, *this, error);
}
void liniendickentabelle14::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  kx_read_thickness_table_section(file, *this, error);
}
bool liniendickentabelle14::read_text_line(const TXString& line, kxerror& error) {
  return TakeLine(line, "LDT_START", [this](const TXString& k, const TXString& v) { return ThicknessTableKey(*this, k, v); },
                  error);
}

// ---- the pattern, the general attribute set and the standard cluster ----
void musterkram14::write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const {
  if (error.failed()) return;
  Marker(file, "##Musterkram##");
  WriteFlag(file, by_class(), "Klassenattribute verwenden", error);
  WriteFlag(file, class_possible(), "Klassenattribute moeglich", error);
  WriteFlag(file, is_used(), "Muster verwenden", error);
  WriteLong(file, muster, "Muster", error);
  WriteLong(file, flags, "Flag 1", error);
  WriteLong(file, fuellart, "Fuellungstyp", error);
  WriteFlag(file, is_fill_pattern(), "Muster ist Fuellmuster", error);
  WriteText(file, schraffurname, "Schraffurname", error);
  verlauf14 part;
  if (get_verlauf(cb, &part)) {
    part.kind = int16_t(fuellart);
    part.write_text(cb, file, error);
  }
  Marker(file, "##Musterkram Ende##");
}

bool musterkram14::read_text_line(CallBackBlock*, const TXString& line, kxerror& error) {
  if (error.failed()) return false;
  if (line == "##Musterkram##") return true;
  TXString k, v;
  if (!kx_split_key_value(line, u'=', k, v)) {
    error.set_file_error_69(line);
    return false;
  }
  uint8_t f = 0;
  if (Long32(k, "Muster", v, muster) || Long32(k, "Flag 1", v, flags) || Long32(k, "Fuellungstyp", v, fuellart))
    return true;
  if (Flag(k, "Klassenattribute verwenden", v, f)) return set_by_class(f != 0), true;
  if (Flag(k, "Klassenattribute moeglich", v, f)) return set_class_possible(f != 0), true;
  if (Flag(k, "Muster verwenden", v, f)) return set_used(f != 0), true;
  if (Flag(k, "Schraffur verwenden", v, f)) {
    if (f) {
      fuellart = kHatch;
      set_all_kinds_allowed(true);
      set_hatch_dummy(false);
    } else {
      fuellart = kPattern;
    }
    return true;
  }
  if (Flag(k, "Muster ist Fuellmuster", v, f)) return set_fill_pattern(f != 0), true;
  if (Text(k, "Schraffurname", v, schraffurname)) return true;
  error.set_file_error_70(line);
  return false;
}

void musterkram14::read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  flags &= ~kHatchDummy;
  verlauf14 part;
  bool gradientRead = false;
  bool atEnd = false;
  while (!atEnd && error.is_ok()) {
    TXString line;
    if (kx_read_line(file, line, atEnd).failed()) break;
    kx_trim_blanks(line);
    if (line == "##Musterkram Ende##") break;
    // A blank line that comes with the end of the file is no line of the
    // section: taken, it would report an intact file as damaged (error 69).
    if (atEnd && line.IsEmpty()) break;
    if (line == "##Verlauf##") {
      part.init();
      part.read_text(cb, file, error);
      gradientRead = true;
      continue;
    }
    if (!read_text_line(cb, line, error)) break;
  }
  if (error.is_ok() && gradientRead) set_verlauf(cb, &part);
}

void attrkram14::write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const {
  if (error.failed()) return;
  Marker(file, "##Attribute (allg.)##");
  stift.write_text(cb, file, error);
  fuellung.write_text(cb, file, error);
  muster.write_text(cb, file, error);
  linie.write_text(cb, file, error);
  WriteLong(file, flags, "Flag 1", error);
  static const char* keys[4] = {"Flag 2", "Flag 3", "Flag 4", "Flag 5"};
  for (int i = 0; i < 4; ++i) WriteLong(file, reserve[i], keys[i], error);
  Marker(file, "##Attribute (allg.) Ende##");
}

bool attrkram14::read_text_line(CallBackBlock*, const TXString& line, kxerror& error) {
  if (error.failed()) return false;
  if (line == "##Attribute (allg.)##") return true;
  TXString k, v;
  if (!kx_split_key_value(line, u'=', k, v)) {
    error.set_file_error_69(line);
    return false;
  }
  if (Long32(k, "Flag 1", v, flags)) return true;
  static const char* keys[4] = {"Flag 2", "Flag 3", "Flag 4", "Flag 5"};
  for (int i = 0; i < 4; ++i)
    if (Long32(k, keys[i], v, reserve[i])) return true;
  error.set_file_error_70(line);
  return false;
}

void attrkram14::read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  int colours = 0;
  bool atEnd = false;
  while (!atEnd && error.is_ok()) {
    TXString line;
    if (kx_read_line(file, line, atEnd).failed()) break;
    kx_trim_blanks(line);
    if (line == "##Attribute (allg.) Ende##") break;
    // A blank line that comes with the end of the file is no line of the
    // section: taken, it would report an intact file as damaged (error 69).
    if (atEnd && line.IsEmpty()) break;
    if (line == "##Farbattribute##") {
      (colours++ == 0 ? stift : fuellung).read_text(cb, file, error);
    } else if (line == "##Musterkram##") {
      muster.read_text(cb, file, error);
    } else if (line == "##Linienkram##") {
      linie.read_text(cb, file, error);
    } else if (line == "##LD-Kram##") {
      // Older files hold only the thickness: the line takes its values.
      ldkram14 t;
      t.read_text(cb, file, error);
      const int32_t w = t.get_flag_word();
      linie.init();
      int32_t lw = linie.get_flag_word();
      kx_set_flags(lw, linienkram14::kUsed, kx_has_flag(w, ldkram14::kUsed));
      kx_set_flags(lw, linienkram14::kConverted, kx_has_flag(w, ldkram14::kConverted));
      kx_set_flags(lw, linienkram14::kClassAllowed, kx_has_flag(w, ldkram14::kClassAllowed));
      kx_set_flags(lw, linienkram14::kTypeByClass, kx_has_flag(w, ldkram14::kByClass));
      kx_set_flags(lw, linienkram14::kThicknessByClass, kx_has_flag(w, ldkram14::kByClass));
      linie.set_flag_word(lw);
      linie.set_ld(t.LD);
      linie.set_ldm(t.LDM);
      linie.ensure_converted();
    } else if (!read_text_line(cb, line, error)) {
      break;
    }
  }
  if (error.is_ok()) stift.uo1 = 1;
  resolve(cb, true);
}

void standardcluster14::write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  resolve(cb);
  Marker(file, "##Standardcluster##");
  farbe.write_text(cb, file, error);
  linie.write_text(cb, file, error);
  klasse.write_text(cb, file, error);
  Marker(file, "##Standardcluster Ende##");
}

bool standardcluster14::read_text_line(CallBackBlock*, const TXString& line, kxerror& error) {
  if (error.failed()) return false;
  if (line == "##Standardcluster##") return true;
  TXString k, v;
  if (!kx_split_key_value(line, u'=', k, v)) {
    error.set_file_error_69(line);
    return false;
  }
  // The line's values of older files stood in the cluster itself; any
  // other key is passed over.
  uint8_t f = 0;
  int16_t n = 0;
  int32_t word = 0;
  TXString text;
  if (Flag(k, "Linie verwenden", v, f)) {
    word = linie.get_flag_word();
    kx_set_flags(word, linienkram14::kUsed, f != 0);
    linie.set_flag_word(word);
  } else if (Short16(k, "Liniendicke", v, n)) {
    linie.set_ld(n);
  } else if (Short16(k, "Liniendicke in Mils", v, n)) {
    linie.set_ldm(n);
  } else if (Short16(k, "Linienstil", v, n)) {
    linie.set_index(n);
  } else if (Long32(k, "Linientyp2014", v, word)) {
    linie.set_index_only(word);
  } else if (Text(k, "LineTypeStoredName", v, text)) {
    linie.set_name(text);
  } else if (Long32(k, "LTFlags2014", v, word)) {
    linie.set_type_flags(word);
  }
  return true;
}

void standardcluster14::read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  bool atEnd = false;
  while (!atEnd && error.is_ok()) {
    TXString line;
    if (kx_read_line(file, line, atEnd).failed()) break;
    kx_trim_blanks(line);
    if (line == "##Standardcluster Ende##") break;
    // A blank line that comes with the end of the file is no line of the
    // section: taken, it would report an intact file as damaged (error 69).
    if (atEnd && line.IsEmpty()) break;
    if (line == "##Farbattribute##") {
      farbe.read_text(cb, file, error);
    } else if (line == "##Linienkram##") {
      linie.read_text(cb, file, error);
    } else if (line == "##Klasse##") {
      klasse.read_text(cb, file, error);
    } else if (!read_text_line(cb, line, error)) {
      break;
    }
  }
  if (error.is_ok()) resolve(cb);
}

// ---- the arrowheads' attribute sections ----
// The type, size and arrowhead of the attribute classes under the markers of
// the stored records, with their own keys ("...13") and the older record
// keys read into them.
void pfeilartkram14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  Marker(file, "##Pfeilartkram##");
  WriteLong(file, art, "Pfeilart13", error);
  WriteLong(file, flags, "PfeilFlag13", error);
  Marker(file, "##Pfeilartkram Ende##");
}
bool pfeilartkram14::read_key(const TXString& k, const TXString& v) {
  uint8_t f = 0;
  int16_t kind = 0;
  if (Long32(k, "Pfeilart13", v, art) || Long32(k, "PfeilFlag13", v, flags)) return true;
  if (Flag(k, "Verwenden", v, f)) return is_checked(f != 0), true;
  if (Flag(k, "Klassenattribute verwenden", v, f)) return by_class(f != 0), true;
  if (Flag(k, "Klassenattribute moeglich", v, f)) return class_possible(f != 0), true;
  if (Short16(k, "Pfeilart", v, kind)) return art = kx_arrow_kind_to_marker_style(kind), true;
  return false;
}
bool pfeilartkram14::read_text_line(const TXString& line, kxerror& error) {
  return TakeLine(line, "##Pfeilartkram##", [this](const TXString& k, const TXString& v) { return read_key(k, v); }, error);
}
void pfeilartkram14::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  ReadSection(file, "##Pfeilartkram##", "##Pfeilartkram Ende##", nullptr,
              [&](const TXString& k, const TXString& v) { return read_key(k, v); }, error);
  if (error.is_ok()) normalise();
}

void pfeilgroessekram14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) const {
  Marker(file, "##Pfeilgroessekram##");
  WriteLong(file, flags, "PfeilFlag13", error);
  WriteReal(file, groesse, "PfeilgroesseInch", error);
  Marker(file, "##Pfeilgroessekram Ende##");
}
bool pfeilgroessekram14::read_key(const TXString& k, const TXString& v) {
  uint8_t f = 0;
  int16_t units = 0;
  double mm = 0;
  if (Long32(k, "PfeilFlag13", v, flags) || Real(k, "PfeilgroesseInch", v, &groesse)) return true;
  if (Flag(k, "Verwenden", v, f)) return is_checked(f != 0), true;
  if (Real(k, "Pfeilgroesse", v, &mm)) return set_groesse_mm(mm), true;
  if (Short16(k, "KD-Pfeilgroesse", v, units)) return true;  // the millimetres decide
  if (Flag(k, "Klassenattribute verwenden", v, f)) return by_class(f != 0), true;
  if (Flag(k, "Klassenattribute moeglich", v, f)) return class_possible(f != 0), true;
  return false;
}
bool pfeilgroessekram14::read_text_line(const TXString& line, kxerror& error) {
  return TakeLine(line, "##Pfeilgroessekram##", [this](const TXString& k, const TXString& v) { return read_key(k, v); }, error);
}
void pfeilgroessekram14::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  ReadSection(file, "##Pfeilgroessekram##", "##Pfeilgroessekram Ende##", nullptr,
              [&](const TXString& k, const TXString& v) { return read_key(k, v); }, error);
}

void pfeilkram14::write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) const {
  Marker(file, "##Pfeilkram##");
  WriteLong(file, flags, "PfeilFlag13", error);
  WriteReal(file, breite, "PfeilWidth", error);
  WriteShort(file, int16_t(dicken_basis), "PfeilThickBasis", error);
  WriteReal(file, dicke, "PfeilThicknessF64", error);
  WriteReal(file, winkel, "Pfeilwinkel", error);
  art_teil.write_text(cb, file, error);
  groesse_teil.write_text(cb, file, error);
  Marker(file, "##Pfeilkram Ende##");
}
bool pfeilkram14::read_key(const TXString& k, const TXString& v) {
  int16_t n = 0;
  if (Real(k, "Pfeilwinkel", v, &winkel)) return true;
  // The older switches of the two ends: either one shows the arrowhead.
  if (Short16(k, "Pfeil_an_Anfang", v, n) || Short16(k, "Pfeil_an_Ende", v, n)) {
    if (n != 0) flags |= kShown;
    return true;
  }
  if (Long32(k, "PfeilFlag13", v, flags) || Real(k, "PfeilWidth", v, &breite)) return true;
  if (Short16(k, "PfeilThickBasis", v, n)) return dicken_basis = uint16_t(n), true;
  if (Short16(k, "PfeilThickness", v, n)) return dicke = double(n), true;
  return Real(k, "PfeilThicknessF64", v, &dicke);
}
bool pfeilkram14::read_text_line(const TXString& line, kxerror& error) {
  return TakeLine(line, "##Pfeilkram##", [this](const TXString& k, const TXString& v) { return read_key(k, v); }, error);
}
void pfeilkram14::read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  ReadSection(file, "##Pfeilkram##", "##Pfeilkram Ende##",
              [&](const TXString& line) {
                if (line == "##Pfeilartkram##") {
                  art_teil.read_text(cb, file, error);
                  return true;
                }
                if (line == "##Pfeilgroessekram##") {
                  groesse_teil.read_text(cb, file, error);
                  return true;
                }
                return false;
              },
              [&](const TXString& k, const TXString& v) { return read_key(k, v); }, error);
  if (error.is_ok()) make_plausible();
}

// ---- older record sections, read only ----
bool schriftkram_alt::read_key(const TXString& k, const TXString& v) {
  // A packed record: the fields go through locals.
  uint8_t f = 0;
  int16_t n = 0;
  if (Short16(k, "Schriftstil", v, n)) return style = n, true;
  if (kx_read_key2_short(k, TXString("Schriftgroesse"), TXString("Schriftgr??e"), v, n)) return points = n, true;
  if (Flag(k, "Stil verwenden", v, f)) return style_use = f, true;
  if (kx_read_key2_bool(k, TXString("Groesse verwenden"), TXString("Gr??e verwenden"), v, f)) return size_use = f, true;
  if (Flag(k, "Font verwenden", v, f)) return face_use = f, true;
  TXString text;
  if (Text(k, "Fontname", v, text)) {
    std::string utf8 = text.GetStdString();
    if (utf8.size() > 255) utf8.resize(255);
    kx_cstr_to_pstr(utf8.c_str(), name);
    return true;
  }
  return false;
}
bool schriftkram_alt::read_text_line(const TXString& line, kxerror& error) {
  return TakeLine(line, nullptr, [this](const TXString& k, const TXString& v) { return read_key(k, v); }, error);
}
void schriftkram_alt::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  ReadSection(file, nullptr, "##Schriftattribute Ende##", nullptr,
              [&](const TXString& k, const TXString& v) { return read_key(k, v); }, error);
}

bool texturekram_k::read_key(const TXString& k, const TXString& v) {
  uint8_t f = 0;
  int16_t n = 0;
  int32_t l = 0;
  TXString text;
  if (Flag(k, "Verwenden", v, f)) return CH = f, true;
  if (Flag(k, "Klassenattribute verwenden", v, f)) return UseC = f, true;
  if (Flag(k, "Klassenattribute moeglich", v, f)) return ENAC = f, true;
  if (Flag(k, "Enabled", v, f)) return E = f, true;
  static const char* parts[3] = {"Erstes Mat. Klassenmat", "Zweite Mat. Klassenmat", "Dritte Mat. Klassenmat"};
  for (int i = 0; i < 3; ++i)
    if (Flag(k, parts[i], v, f)) return part_use[i] = f, true;
  static const char* mats[3] = {"Mat 1", "Mat 2", "Mat 3"};
  for (int i = 0; i < 3; ++i)
    if (Long32(k, mats[i], v, l)) return index[i] = l, true;
  if (Short16(k, "#Mat", v, n)) return count = n, true;
  if (Short16(k, "Letztes Objekt", v, n)) return TOLO = n, true;
  if (Short16(k, "Modus", v, n)) return Modus = n, true;
  char* fields[4] = {cs2, names[0], names[1], names[2]};
  static const char* keys[4] = {"CS2", "CS Prim", "CS Sec", "CS Tert"};
  for (int i = 0; i < 4; ++i) {
    if (!Text(k, keys[i], v, text)) continue;
    std::string utf8 = text.GetStdString();
    if (utf8.size() > 39) utf8.resize(39);
    std::memset(fields[i], 0, 40);
    std::memcpy(fields[i], utf8.data(), utf8.size());
    return true;
  }
  return false;
}
bool texturekram_k::read_text_line(const TXString& line, kxerror& error) {
  return TakeLine(line, "##Texturekram##", [this](const TXString& k, const TXString& v) { return read_key(k, v); },
                  error);
}
void texturekram_k::read_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  ReadSection(file, "##Texturekram##", "##Texturekram Ende##", nullptr,
              [&](const TXString& k, const TXString& v) { return read_key(k, v); }, error);
}

void attrkram8::laden(CallBackBlock*, kx_file_id*, kxerror&) {
  kx_debug_trace(TXString("attrkram8::laden: wird nicht mehr unterstuetzt"));
}
