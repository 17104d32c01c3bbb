// Settings-text sections of the gradient, text alignment, line spacing,
// sketch style and the document's line-thickness table: written and read
// back, older key forms, and reads that fail leaving the attribute alone.
#include <cstring>
#include <string>

#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxarrow14.h"
#include "kx/kxattrsections.h"
#include "kx/kxfileid.h"
#include "kx/kxfont14.h"
#include "kx/kxobjattr14.h"
#include "kx/kxpreffiles.h"
#include "kx/kxsketch14.h"
#include "kx/kxtextlayout14.h"

namespace kxtest {
namespace {

using KXTextLayoutSectionsTest = KXSettingsFileTest;

// Takes one gradient through three paths that must agree: the free writer and reader, the
// attribute's own write_text, and read_text_line fed single lines. The last part reads a section
// with an unknown key to fix what a failed read leaves behind.
TEST_F(KXTextLayoutSectionsTest, GradientRoundTrip) {
  verlauf14 g;
  g.index = 7, g.fill_index = -3, g.name = TXString("Sunset"), g.kind = 3;
  // The metre flag is set here, so the lengths are already in the form the writer puts out.
  // Without it the writer would scale them first, as TheGradientIsWrittenInMetres shows with 250
  // becoming 0.25.
  g.flags = verlauf14::kMetreMode | verlauf14::kValid, g.word2 = 5, g.word3 = 6, g.geometry = 2;
  g.x = 0.25, g.y = -1.5, g.i_length = 2, g.j_length = 3, g.angle = 45;
  const std::string text = Written([&](kx_file_id* f, kxerror& e) { kx_write_gradient_section(f, g, e); });
  EXPECT_EQ(text.find("##Verlauf##"), 0u) << text;
  EXPECT_LT(text.find("VL_Index"), text.find("VL_Angle"));
  kx_file_id f;
  Lines(text, f);
  verlauf14 back;
  kxerror e;
  kx_read_gradient_section(&f, back, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(back.equals(&g));
  EXPECT_EQ(Utf8(back.name), "Sunset");
  EXPECT_TRUE(back.is_metre_mode());
  EXPECT_EQ(back.angle, 45);
  // The attribute's own operations write and take the same lines.
  verlauf14 own = g;
  // Writing a copy of a gradient that has been written before must give the same text. That also
  // shows the metre flag stops a second scaling: lengths divided by 1000 again would change the
  // lines.
  EXPECT_EQ(Written([&](kx_file_id* of, kxerror& oe) { own.write_text(cb(), of, oe); }), text);
  verlauf14 single;
  kxerror se;
  // The start marker counts as an accepted line and sets nothing, so a caller may pass the section
  // line by line from its first line. A key in the right form that the section does not know
  // returns false and leaves error 70.
  EXPECT_TRUE(single.read_text_line(cb(), TXString("##Verlauf##"), se));
  EXPECT_TRUE(single.read_text_line(cb(), TXString("VL_Geo = 4"), se));
  EXPECT_EQ(single.geometry, 4);
  EXPECT_FALSE(single.read_text_line(cb(), TXString("VL_Farbe = 1"), se));
  EXPECT_TRUE(se.is_error(TXString(kKXFileErrors), 70)) << Describe(se);

  // An unknown key stops the read; what came before it is kept, what came
  // after it is not read.
  kx_file_id bad;
  Lines("##Verlauf##\nVL_Index = 9\nVL_Farbe = 1\nVL_Angle = 10\n##Verlauf Ende##\n", bad);
  // Starting from g makes both halves of the check visible. Index goes from 7 to 9 because its
  // line stands before the unknown key, while angle stays at 45 because VL_Angle = 10 comes after
  // it. A failed read is not rolled back.
  verlauf14 kept = g;
  kx_read_gradient_section(&bad, kept, e);
  EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), 70)) << Describe(e);
  EXPECT_EQ(kept.index, 9);
  EXPECT_EQ(kept.angle, 45);
}

TEST_F(KXTextLayoutSectionsTest, AlignmentAndSpacing) {
  text_adj_kram14 a;
  // 70000 does not fit into 16 bits: a cut value would come back as 70000 - 65536 = 4464. It is
  // checked through the text section and again through the stored record, since the two are
  // separate conversions.
  a.use = 1, a.alignment = 3, a.value3 = 70000;
  const std::string text = Written([&](kx_file_id* f, kxerror& e) { kx_write_text_alignment_section(f, a, e); });
  kx_file_id f;
  Lines(text, f);
  text_adj_kram14 back;
  kxerror e;
  kx_read_text_alignment_section(&f, back, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(back.alignment, 3);
  EXPECT_EQ(back.use, 1);
  EXPECT_EQ(back.value3, 70000);  // the third value travels whole, all 32 bits
  text_adj_kram stored;
  ASSERT_TRUE(back.export_tag(&stored).is_ok());
  text_adj_kram14 fromTag;
  ASSERT_TRUE(fromTag.import_tag(&stored).is_ok());
  EXPECT_EQ(fromTag.value3, 70000) << "the stored record keeps it whole too";

  text_zabst_kram14 s;
  // No field is left at a plain default, the reserved one included, so a key missing from either
  // the writer or the reader would show in the comparison below.
  s.use = 1, s.kind = 4, s.value = 1.75, s.unit = 3, s.reserved = 9;
  const std::string spacing = Written([&](kx_file_id* f, kxerror& e) { kx_write_line_spacing_section(f, s, e); });
  kx_file_id g;
  Lines(spacing, g);
  text_zabst_kram14 sb;
  kx_read_line_spacing_section(&g, sb, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(sb.equals(&s));
  EXPECT_EQ(sb.value, 1.75);
  EXPECT_EQ(sb.reserved, 9);

  // The umlaut form of the kind key; another section's marker inside fails.
  kx_file_id old;
  // The bytes C3 BC are the UTF-8 form of the umlaut u. Settings text with this spelling of the
  // key must still set kind, so the reader's key comparison has to keep accepting it.
  Lines(">>Zeilenabstand>>\nZeilenabstand-Men\xc3\xbcwert = 3\n<<Zeilenabstand<<\n", old);
  text_zabst_kram14 o;
  kx_read_line_spacing_section(&old, o, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(o.kind, 3);
  kx_file_id nested;
  // The start marker of the alignment section stands where a spacing key is expected. It is
  // refused with 69, the number a line without a key gets too, and not with the 70 of an unknown
  // key.
  Lines(">>Zeilenabstand>>\n>>Textausrichtung>>\n<<Zeilenabstand<<\n", nested);
  text_zabst_kram14 n;
  kx_read_line_spacing_section(&nested, n, e);
  EXPECT_NE(Describe(e).find("69"), std::string::npos) << Describe(e);
}

// The alignment, spacing and sketch style read and write their sections as
// operations of their own, line by line too.
TEST_F(KXTextLayoutSectionsTest, LayoutAttributesCarryTheirSectionOperations) {
  text_adj_kram14 a;
  a.use = 1, a.alignment = 2, a.value3 = 7;
  // The member and the free function must give the same text, character for character. Whoever
  // changes one of them has to keep the other in step.
  EXPECT_EQ(Written([&](kx_file_id* f, kxerror& e) { a.write_text(cb(), f, e); }),
            Written([&](kx_file_id* f, kxerror& e) { kx_write_text_alignment_section(f, a, e); }));
  text_adj_kram14 ab;
  kxerror e;
  EXPECT_TRUE(ab.read_text_line(TXString(">>Textausrichtung>>"), e));
  EXPECT_TRUE(ab.read_text_line(TXString("Textausrichtung = 2"), e));
  EXPECT_TRUE(ab.read_text_line(TXString("Verwenden = J"), e));
  EXPECT_EQ(ab.alignment, 2);
  EXPECT_EQ(ab.use, 1);
  // Two failures are told apart by number: a line that has no key and value form gives 69, a
  // well-formed line with an unknown key gives 70, as the Bogus line does further down.
  EXPECT_FALSE(ab.read_text_line(TXString("no key here"), e));
  EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), 69)) << Describe(e);

  text_zabst_kram14 z;
  z.use = 1, z.kind = 4, z.value = 2.5, z.unit = 2;
  const std::string spacing = Written([&](kx_file_id* f, kxerror& we) { z.write_text(cb(), f, we); });
  kx_file_id g;
  Lines(spacing, g);
  text_zabst_kram14 zb;
  kxerror re;
  zb.read_text(cb(), &g, re);
  ASSERT_TRUE(re.is_ok()) << Describe(re);
  EXPECT_TRUE(zb.equals(&z));
  kxerror le;
  // This key has spaces inside it, so a line must be split at the equals sign and not at the first
  // blank. The object was filled by the section read before, and the single line replaces value
  // alone: 2.5 becomes 4.5.
  EXPECT_TRUE(zb.read_text_line(TXString("Wert sonstige = 4.5"), le));
  EXPECT_EQ(zb.value, 4.5);
  EXPECT_FALSE(zb.read_text_line(TXString("Bogus = 1"), le));
  EXPECT_TRUE(le.is_error(TXString(kKXFileErrors), 70)) << Describe(le);

  kxsketchstyle14 k;
  k.name = TXString("Pen"), k.flags = 1, k.values[2] = 4;
  const std::string sketch = Written([&](kx_file_id* f, kxerror& we) { k.write_text(cb(), f, we); });
  kx_file_id h;
  Lines(sketch, h);
  kxsketchstyle14 kb;
  kxerror ke;
  kb.read_text(cb(), &h, ke);
  ASSERT_TRUE(ke.is_ok()) << Describe(ke);
  EXPECT_TRUE(kb.equals(&k));
  kxerror kl;
  // The number in the key is not the array index. Flag 5 is stored in values[3], two lower, so a
  // change to the numbering has to be made in the writer and the reader together.
  EXPECT_TRUE(kb.read_text_line(cb(), TXString("Flag 5 = 11"), kl));
  EXPECT_EQ(kb.values[3], 11);
}

TEST_F(KXTextLayoutSectionsTest, SketchStyle) {
  kxsketchstyle14 s;
  s.name = TXString("Pencil");
  s.flags = 1, s.values[0] = 2, s.values[3] = 5;
  const std::string text = Written([&](kx_file_id* f, kxerror& e) { kx_write_sketch_style_section(f, s, e); });
  kx_file_id f;
  Lines(text, f);
  kxsketchstyle14 back;
  kxerror e;
  kx_read_sketch_style_section(&f, back, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(back.equals(&s));
  kx_file_id empty;
  // The object read above is used again on purpose. It still holds the name Pencil, so an empty
  // name afterwards proves that a key with nothing behind the equals sign clears the name and is
  // not skipped.
  Lines("##Skizzenstil##\nSketchStyleName = \n##Skizzenstil Ende##\n", empty);
  kx_read_sketch_style_section(&empty, back, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(back.name.IsEmpty());
  // A name with a line break cannot be written.
  kxsketchstyle14 broken;
  // The section format is one key to a line, so a line break inside the name would split it into
  // two lines, the second without a key. The writer has to report this as an error instead of
  // writing text that cannot be read back.
  broken.name = TXString("a\nb");
  kx_file_id out;
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "broken", &out).is_ok());
  kxerror we;
  kx_write_sketch_style_section(&out, broken, we);
  out.close();
  EXPECT_TRUE(we.failed());
}

TEST_F(KXTextLayoutSectionsTest, ThicknessTable) {
  liniendickentabelle14 t;
  t.version = 7, t.flags = 3, t.count = 3;
  // The third thickness is chosen to be too large for a signed 16-bit number: 40000 taken as one
  // is 40000 - 65536 = -25536. The reader passes over negative entries, so this value does not
  // survive the round trip.
  t.entries[0] = 5, t.entries[1] = 10, t.entries[2] = 40000;
  const std::string text = Written([&](kx_file_id* f, kxerror& e) { kx_write_thickness_table_section(f, t, e); });
  EXPECT_EQ(text.find("LDT_START"), 0u) << text;
  // Keys count from 1 while the array counts from 0, so entries[0] is written as 1 = 5 and
  // entries[1] as 2 = 10.
  EXPECT_LT(text.find("1 = 5"), text.find("2 = 10"));
  EXPECT_EQ(text.find("4 ="), std::string::npos) << text;  // only the counted entries
  kx_file_id f;
  Lines(text, f);
  liniendickentabelle14 back;
  // A value set beforehand tells an ignored line from one that was read: if the reader stored
  // anything for key 3, be it the negative number or a zero, the 77 would be gone.
  back.entries[2] = 77;
  kxerror e;
  kx_read_thickness_table_section(&f, back, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(back.version, 10);  // read as version 10
  EXPECT_EQ(back.flags, 3);
  EXPECT_EQ(back.count, 3);
  EXPECT_EQ(back.entries[0], 5);
  EXPECT_EQ(back.entries[1], 10);
  EXPECT_EQ(back.entries[2], 77);  // 40000 went out negative and is ignored

  kx_file_id keys;
  Lines("LDT_START\n07 = 12\n100 = 1\n3 = -1\nVersion = 4\nLDT_ENDE\n", keys);
  liniendickentabelle14 k;
  k.entries[2] = 8;
  kx_read_thickness_table_section(&keys, k, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(k.entries[6], 12);
  EXPECT_EQ(k.entries[99], 1);
  EXPECT_EQ(k.entries[2], 8);
  kx_file_id beyond;
  Lines("LDT_START\nVersion = 7\n5 = 9\n101 = 1\nLDT_ENDE\n", beyond);
  liniendickentabelle14 b;
  kx_read_thickness_table_section(&beyond, b, e);
  EXPECT_NE(Describe(e).find("70"), std::string::npos) << Describe(e);
  EXPECT_EQ(b.entries[4], 9);  // the entries before the failing line stay read
  EXPECT_EQ(b.version, 10);    // and the table is of version 10 all the same
}

// The writer changes the gradient it is given, not just the text. Without the metre flag it
// divides the lengths by 1000, so 1500 becomes 1.5, and then sets the flag so that the next write
// leaves them as they are. The angle is not a length and is not scaled.
TEST_F(KXTextLayoutSectionsTest, TheGradientIsWrittenInMetres) {
  verlauf14 g;
  g.flags = verlauf14::kValid;
  g.x = 250, g.y = -9876.0, g.i_length = 1500, g.j_length = 40, g.angle = 30;
  const std::string text = Written([&](kx_file_id* f, kxerror& e) { kx_write_gradient_section(f, g, e); });
  EXPECT_TRUE(g.is_metre_mode());
  EXPECT_DOUBLE_EQ(g.x, 0.25);
  EXPECT_EQ(g.y, -9876.0);  // the unset marker stays
  EXPECT_DOUBLE_EQ(g.i_length, 1.5);
  EXPECT_EQ(g.angle, 30);
  EXPECT_NE(text.find("VL_X =      0.25000000000000000000"), std::string::npos) << text;
}

TEST_F(KXTextLayoutSectionsTest, PatternSectionsCarryTheirGradientAndTheOlderHatchKey) {
  musterkram14 m;
  m.muster = 7;
  m.fuellart = musterkram14::kGradient;
  m.schraffurname = TXString("Dawn");
  verlauf14 g;
  g.name = TXString("Dawn"), g.x = 0.5, g.angle = 60;
  // Setting the flag keeps x at 0.5 when the pattern writes its gradient. Unset, 0.5 would be
  // taken as an unscaled length and divided by 1000.
  g.flags |= verlauf14::kMetreMode;
  m.set_verlauf(cb(), &g);
  m.set_by_class(true);
  std::string text = Written([&](kx_file_id* f, kxerror& e) { m.write_text(cb(), f, e); });
  EXPECT_LT(text.find("Muster ist Fuellmuster"), text.find("##Verlauf##")) << text;
  EXPECT_LT(text.find("##Verlauf Ende##"), text.find("##Musterkram Ende##")) << text;
  EXPECT_NE(text.find("VL_Typ = 3"), std::string::npos) << text;
  {
    kx_file_id f;
    // The first line, the start marker, is cut off because this read is given the text that
    // follows the marker. The gradient block stays nested inside, and the pattern's reader has to
    // hand those lines on and carry on after the block's end marker.
    Lines(text.substr(text.find('\n') + 1), f);
    musterkram14 back;
    // The gradient is cleared before reading, so has_verlauf below can be true just because the
    // nested section was read.
    back.clear_verlauf();
    kxerror e;
    back.read_text(cb(), &f, e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(back.muster, 7);
    EXPECT_EQ(back.fuellart, musterkram14::kGradient);
    EXPECT_TRUE(back.by_class());
    EXPECT_TRUE(back.has_verlauf());
    EXPECT_EQ(Utf8(back.verlauf.name), "Dawn");
    EXPECT_EQ(back.verlauf.angle, 60);
  }
  // A pattern fill writes no gradient, whatever its bits say.
  m.fuellart = musterkram14::kPattern;
  text = Written([&](kx_file_id* f, kxerror& e) { m.write_text(cb(), f, e); });
  EXPECT_EQ(text.find("##Verlauf##"), std::string::npos) << text;

  struct Case {
    const char* lines;
    int32_t kind;
    int16_t error;
  };
  // The older yes/no key picks hatch for J and pattern for N. A fill type given after it wins, so
  // J followed by 5 ends as tile. In the last two cases the read fails: the hatch from the line
  // before the unknown key is kept, and where the very first line fails the kind stays the
  // gradient set below.
  const Case cases[] = {
      {"Schraffur verwenden = J\n##Musterkram Ende##\n", musterkram14::kHatch, 0},
      {"Schraffur verwenden = J\nFuellungstyp = 5\n##Musterkram Ende##\n", musterkram14::kTile, 0},
      {"Schraffur verwenden = N\n##Musterkram Ende##\n", musterkram14::kPattern, 0},
      {"Schraffur verwenden = J\nmuster = 3\n", musterkram14::kHatch, 70},
      {"Muster\n", musterkram14::kGradient, 69},
  };
  for (const Case& c : cases) {
    kx_file_id f;
    Lines(c.lines, f);
    musterkram14 p;
    p.fuellart = musterkram14::kGradient;
    // Both bits are set before the read so that their removal can be seen. The hatch dummy bit is
    // gone in all five cases, the failing ones included, so it is dropped whether or not the read
    // succeeds.
    p.flags = musterkram14::kTileForbidden | musterkram14::kHatchDummy;
    kxerror e;
    p.read_text(cb(), &f, e);
    EXPECT_EQ(p.fuellart, c.kind) << c.lines;
    EXPECT_FALSE(p.flags & musterkram14::kHatchDummy) << c.lines;
    if (c.error) {
      EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), c.error)) << c.lines << Describe(e);
    } else {
      EXPECT_TRUE(e.is_ok()) << c.lines << Describe(e);
    }
    if (c.kind == musterkram14::kHatch) {
      // A hatch chosen by the older key also sets the three lowest flag bits and lifts the ban on
      // tiles. This holds too in the case that fails one line later, so the flags are changed when
      // the key is read and not at the end of the section.
      EXPECT_EQ(p.flags & 7, 7) << c.lines;
      EXPECT_FALSE(p.flags & musterkram14::kTileForbidden) << c.lines;
    }
  }
}

// The colour blocks carry no name, so their order decides where they go: the first is the pen's,
// and the fill ends up with the 7 of the third block, not the 6 of the second.
TEST_F(KXTextLayoutSectionsTest, GeneralAttributeSetsSortTheirColoursAndTakeAnOlderThickness) {
  kx_file_id f;
  Lines(
      "##Farbattribute##\nVordergrundfarbe = 5\nNurVGVerwenden = N\n##Farbattribute Ende##\n"
      "##Farbattribute##\nVordergrundfarbe = 6\n##Farbattribute Ende##\n"
      "##Farbattribute##\nVordergrundfarbe = 7\n##Farbattribute Ende##\n"
      "##LD-Kram##\nFlags = 15\nLiniendicke = 4\nLiniendicke in Mils = 13\n##LD-Kram Ende##\n"
      "Flag 1 = 0\nFlag 3 = -2\n##Attribute (allg.) Ende##\n",
      f);
  attrkram14 a;
  kxerror e;
  a.read_text(cb(), &f, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(a.stift.FC, 5);
  EXPECT_EQ(a.fuellung.FC, 7);
  // The text says N and the field is still 1, so the value does not follow the line. The unary
  // plus turns the small field into an int, which the macro can bind to and print as a number.
  EXPECT_EQ(+a.stift.uo1, 1);
  EXPECT_EQ(a.flags, 0);
  // Flag 3 is kept in reserve[1], while Flag 1 is the flags field itself, so the key number is two
  // above the index in reserve. The value is signed and must come back as -2.
  EXPECT_EQ(a.reserve[1], -2);
  EXPECT_EQ(a.linie.get_ld(), 4);  // already converted: not renumbered
  EXPECT_EQ(a.linie.get_ldm(), 13);
  // The older line block holds Flags = 15, the four lowest bits. After reading, the four switches
  // for use and class are set, and the converted bit is set as well, so that the thickness number
  // 4 is not renumbered later.
  const int32_t w = a.linie.get_flag_word();
  EXPECT_TRUE(w & linienkram14::kUsed);
  EXPECT_TRUE(w & linienkram14::kTypeByClass);
  EXPECT_TRUE(w & linienkram14::kThicknessByClass);
  EXPECT_TRUE(w & linienkram14::kClassAllowed);
  EXPECT_TRUE(w & linienkram14::kConverted);

  // Written and read back.
  const std::string text = Written([&](kx_file_id* out, kxerror& err) { a.write_text(cb(), out, err); });
  EXPECT_EQ(text.find("##Attribute (allg.)##"), 0u) << text;
  EXPECT_LT(text.find("##Linienkram Ende##"), text.find("Flag 1 = 0")) << text;
  EXPECT_NE(text.find("Flag 3 = -2"), std::string::npos) << text;
  kx_file_id in;
  Lines(text, in);
  attrkram14 back;
  back.read_text(cb(), &in, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(back.stift.FC, a.stift.FC);
  EXPECT_EQ(back.fuellung.FC, a.fuellung.FC);
  EXPECT_EQ(back.linie.get_ld(), 4);
  EXPECT_EQ(back.reserve[1], -2);
}

// This section is more lenient than the others: Dash = 1 is a key it does not know, and the read
// goes on without error 70. The older line keys stand directly in the cluster, outside a line
// block, and are passed to its line part.
TEST_F(KXTextLayoutSectionsTest, StandardClustersPassOverUnknownKeysAndTakeOlderLineKeys) {
  {
    kx_file_id f;
    Lines(
        "##Farbattribute##\nNurVGVerwenden = N\n##Farbattribute Ende##\nDash = 1\n"
        "Linie verwenden = J\nLiniendicke in Mils = 20\n##Klasse##\nKlasse = Walls\nKlassentyp = 1\n"
        "##Klasse Ende##\n##Standardcluster Ende##\n",
        f);
    standardcluster14 c;
    kxerror e;
    c.read_text(cb(), &f, e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(+c.farbe.uo1, 1);
    EXPECT_TRUE(c.linie.get_flag_word() & linienkram14::kUsed);
    EXPECT_EQ(c.linie.get_ldm(), 20);
    EXPECT_TRUE(c.klasse.get_name().IsEmpty());  // the kind without a class
  }
  kx_file_id f;
  // Being lenient about unknown keys does not extend to the form of a line. Without an equals sign
  // the read still stops, with error 69.
  Lines("Linie verwenden\n", f);
  standardcluster14 c;
  kxerror e;
  c.read_text(cb(), &f, e);
  EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), 69)) << Describe(e);

  standardcluster14 w;
  // Writing sets this field to 1 in the object itself and not just in the text, so a cluster is
  // changed by being written.
  w.farbe.uo1 = 0;
  const std::string text = Written([&](kx_file_id* out, kxerror& err) { w.write_text(cb(), out, err); });
  EXPECT_EQ(+w.farbe.uo1, 1);
  EXPECT_LT(text.find("##Farbattribute Ende##"), text.find("##Linienkram##")) << text;
  EXPECT_LT(text.find("##Linienkram Ende##"), text.find("##Klasse##")) << text;
  EXPECT_NE(text.find("##Standardcluster Ende##"), std::string::npos) << text;
}

TEST_F(KXTextLayoutSectionsTest, ArrowheadAttributeSectionsTakeTheirOwnAndTheOlderKeys) {
  struct TypeCase {
    const char* lines;
    int32_t art;
  };
  // Pfeilart holds an older number that is translated: 2 becomes 1280, and 7, which has no
  // counterpart, becomes 0 without an error. Pfeilart13 holds the current number and is taken as
  // it is, so the two keys must not share one conversion.
  const TypeCase types[] = {
      {"Pfeilart = 2\n##Pfeilartkram Ende##\n", 1280},
      {"Pfeilart = 7\n##Pfeilartkram Ende##\n", 0},
      {"Pfeilart13 = 1280\n##Pfeilartkram Ende##\n", 1280},
  };
  for (const TypeCase& c : types) {
    kx_file_id f;
    Lines(c.lines, f);
    pfeilartkram14 t;
    kxerror e;
    t.read_text(cb(), &f, e);
    ASSERT_TRUE(e.is_ok()) << c.lines << Describe(e);
    EXPECT_EQ(t.art, c.art) << c.lines;
  }
  struct SizeCase {
    const char* lines;
    double inches;
  };
  // Pfeilgroesse is in millimetres and the field in inches: 3.175 / 25.4 = 0.125. PfeilgroesseInch
  // is taken without conversion. The KD-Pfeilgroesse line is accepted but does not touch the size,
  // or the 99 would show. None of the texts has an end marker, and the reads still succeed.
  const SizeCase sizes[] = {
      {"Pfeilgroesse = 3.175\nKD-Pfeilgroesse = 99\n", 0.125},
      {"Pfeilgroesse = 0\n", 0.0},
      {"PfeilgroesseInch = 0.5\n", 0.5},
  };
  for (const SizeCase& c : sizes) {
    kx_file_id f;
    Lines(c.lines, f);
    pfeilgroessekram14 g;
    // The size starts at 9 so that the case with 0 proves that a zero is stored and not taken for
    // a missing value.
    g.groesse = 9;
    kxerror e;
    g.read_text(cb(), &f, e);
    ASSERT_TRUE(e.is_ok()) << c.lines << Describe(e);
    EXPECT_NEAR(g.groesse, c.inches, 1e-12) << c.lines;
  }

  // The older end switches and thickness.
  {
    kx_file_id f;
    // The older text has one switch for each end, the record a single shown bit. One end switched
    // on is enough to set it; the next block shows that it stays clear when both are 0.
    Lines("Pfeil_an_Anfang = 0\nPfeil_an_Ende = 1\nPfeilThickness = 3\n##Pfeilkram Ende##\n", f);
    pfeilkram14 p;
    p.groesse_teil.groesse = 0.25;
    kxerror e;
    p.read_text(cb(), &f, e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_TRUE(p.flags & pfeilkram14::kShown);
    EXPECT_EQ(p.dicke, 3.0);
  }
  {
    kx_file_id f;
    // Both thickness keys are present. The F64 line comes after the whole number and replaces it,
    // so the fraction 0.7 is kept and not the 3.
    Lines("Pfeil_an_Anfang = 0\nPfeil_an_Ende = 0\nPfeilThickness = 3\nPfeilThicknessF64 = 0.7\n", f);
    pfeilkram14 p;
    p.groesse_teil.groesse = 0.25;
    kxerror e;
    p.read_text(cb(), &f, e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_FALSE(p.flags & pfeilkram14::kShown);
    EXPECT_EQ(p.dicke, 0.7);
  }

  // Written and read back: the three flag words stay in their sections.
  pfeilkram14 a;
  a.flags = pfeilkram14::kShown;
  a.winkel = 30, a.breite = 0.2, a.dicken_basis = 2, a.dicke = 1.5;
  a.art_teil.art = 1280, a.art_teil.flags = pfeilartkram14::kChecked;
  a.groesse_teil.groesse = 0.25, a.groesse_teil.flags = pfeilgroessekram14::kByClass;
  const std::string text = Written([&](kx_file_id* f, kxerror& e) { a.write_text(cb(), f, e); });
  EXPECT_LT(text.find("Pfeilwinkel"), text.find("##Pfeilartkram##")) << text;
  EXPECT_LT(text.find("##Pfeilartkram Ende##"), text.find("##Pfeilgroessekram##")) << text;
  kx_file_id in;
  Lines(text, in);
  pfeilkram14 back;
  kxerror e;
  back.read_text(cb(), &in, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(back.flags, a.flags);
  EXPECT_EQ(back.art_teil.flags, a.art_teil.flags);
  EXPECT_EQ(back.groesse_teil.flags, a.groesse_teil.flags);
  EXPECT_EQ(back.winkel, 30);
  EXPECT_EQ(back.dicken_basis, 2);
  EXPECT_NEAR(back.groesse_teil.groesse, 0.25, 1e-12);
  // Writers write their markers also when an error is held.
  kxerror held(TXString(kKXErrors), int16_t(30));
  const std::string markers = Written([&](kx_file_id* f, kxerror&) { a.art_teil.write_text(cb(), f, held); });
  EXPECT_NE(markers.find("##Pfeilartkram##"), std::string::npos) << markers;
  EXPECT_NE(markers.find("##Pfeilartkram Ende##"), std::string::npos) << markers;
  EXPECT_EQ(markers.find("Pfeilart13"), std::string::npos) << markers;
}

// The older arrowhead records: written and read back they are the same but
// for the host size, which reading asks for anew; writing computes a missing
// one into the record; markers stand also when an error is held.
TEST_F(KXTextLayoutSectionsTest, OlderArrowheadRecordsCarryTheirSectionOperations) {
  pfeilkram r;
  r.init();
  r.shown1 = 1, r.value3 = 45;
  r.type.Art = 258, r.type.Check = 1;
  // -1 stands for a host size not computed yet. The writer needs the number for its own line, so
  // it fills it in on the record, which is why r has changed after the write.
  r.size.size_mm = 3.175, r.size.size_units = -1, r.size.Check = 1;
  const std::string text = Written([&](kx_file_id* f, kxerror& e) { r.write_text(cb(), f, e); });
  EXPECT_GE(r.size.size_units, 0);  // computed while writing
  EXPECT_LT(text.find("KD-Pfeilgroesse"), text.find("Pfeilgroesse ="));
  kx_file_id in;
  Lines(text, in);
  pfeilkram back;
  back.init();
  kxerror e;
  back.read_text(cb(), &in, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(back.type.Art, 258);
  EXPECT_EQ(back.shown1, 1);
  EXPECT_EQ(back.size.size_mm, 3.175);
  EXPECT_EQ(back.size.size_units, -1);

  pfeilartkram t;
  t.init();
  kxerror le;
  EXPECT_TRUE(t.read_text_line(TXString("##Pfeilartkram##"), le));
  EXPECT_TRUE(t.read_text_line(TXString("Pfeilart = 3"), le));
  EXPECT_EQ(t.Art, 3);
  // The older record stores Pfeilart as it stands, so 3 stays 3, and refuses Pfeilart13. The newer
  // pfeilartkram14 takes both keys and translates the first, so the two readers cannot be
  // exchanged.
  EXPECT_FALSE(t.read_text_line(TXString("Pfeilart13 = 3"), le));
  EXPECT_TRUE(le.is_error(TXString(kKXFileErrors), 70)) << Describe(le);
  kxerror held(TXString(kKXErrors), int16_t(30));
  const std::string markers = Written([&](kx_file_id* f, kxerror&) { r.write_text(cb(), f, held); });
  EXPECT_NE(markers.find("##Pfeilkram##"), std::string::npos) << markers;
  EXPECT_NE(markers.find("##Pfeilgroessekram Ende##"), std::string::npos) << markers;
  EXPECT_EQ(markers.find("Pfeilwinkel"), std::string::npos) << markers;
}

TEST_F(KXTextLayoutSectionsTest, OlderFontAndTextureSectionsReadIntoTheirRecords) {
  {
    kx_file_id f;
    // The literals are cut before the letter e because a hex escape takes in every hex digit that
    // follows: written together, the last byte and the e would become one escape.
    Lines("Fontname = " + std::string(300, 'f') +
              "\nSchriftgr\xC3\xB6\xC3\x9F"
              "e = 14\nGr\xC3\xB6\xC3\x9F"
              "e verwenden = J\nFont verwenden = J\n##Schriftattribute Ende##\n",
          f);
    schriftkram_alt r{};
    kxerror e;
    r.read_text(cb(), &f, e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    // The name is a length byte followed by its characters. The length byte can count to 255 at
    // most, so of the 300 letters 255 are kept, and the last one sits at index 255.
    EXPECT_EQ(+r.name[0], 255);
    EXPECT_EQ(r.name[255], 'f');
    EXPECT_EQ(r.points, 14);
    EXPECT_EQ(+r.size_use, 1);
    EXPECT_EQ(+r.face_use, 1);
  }
  {
    kx_file_id f;
    // This read begins behind the start marker, so finding the marker again is an error here. The
    // single-line reader of the composite font differs: it passes the same marker over.
    Lines("##Schriftattribute##\n", f);
    schriftkram_alt r{};
    kxerror e;
    r.read_text(cb(), &f, e);
    EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), 69)) << Describe(e);
  }
  {
    // The composite font record reads the same older keys, umlauts too.
    kx_file_id f;
    Lines("Gr\xC3\xB6\xC3\x9F" "e verwenden = J\n<<Schriftattribute2<<\n", f);
    fontkram r;
    r.init();
    kxerror e;
    kx_read_font_section(&f, r, e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(+r.size.use, 1);  // by value: the record is packed
  }
  kx_file_id f;
  Lines("CS Prim = " + std::string(50, 'p') + "\nMat 2 = 12\nErstes Mat. Klassenmat = J\n##Texturekram Ende##\n", f);
  texturekram_k t;
  t.init();
  // No line in the text names this field. Its value has to survive, which shows that the read
  // fills in what it finds and does not reset the record first.
  std::strcpy(t.cs2, "Oak");
  kxerror e;
  t.read_text(cb(), &f, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  // The 50 letters are cut to 39 and the string stays terminated, so a name that is too long is
  // shortened without an error.
  EXPECT_EQ(std::string(t.names[0]), std::string(39, 'p'));
  EXPECT_STREQ(t.cs2, "Oak");
  EXPECT_EQ(t.index[1], 12);
  EXPECT_EQ(+t.part_use[0], 1);
  EXPECT_EQ(+t.part_use[1], 0);
  // A single line that is the start marker is passed over.
  kxerror le;
  EXPECT_TRUE(t.read_text_line(TXString("##Texturekram##"), le));
  EXPECT_TRUE(le.is_ok()) << Describe(le);
  kx_file_id bad;
  Lines("Texture = Oak\n", bad);
  t.read_text(cb(), &bad, e);
  EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), 70)) << Describe(e);
}

// The composite writes its parts' fields as they are (a face not used
// keeps its empty name, the size its mode), and a face block without a
// name line leaves the face's name as it was.
TEST_F(KXTextLayoutSectionsTest, TheCompositeFontWritesAndReadsItsPartsAsTheyAre) {
  fontkram14 font;
  font.face.use = 0, font.face.name = TXString();
  font.size.use = 1, font.size.mode = schriftgroessekram14::kPoints, font.size.points = 12;
  font.size.world = -9876.0, font.size.mm = -9876.0;
  const std::string text = Written([&](kx_file_id* f, kxerror& e) { font.write_text(cb(), f, e); });
  const size_t faceLine = text.find("Zeichensatz=");
  ASSERT_NE(faceLine, std::string::npos) << text;
  // The search text is 12 characters long, so this looks at the character right behind the equals
  // sign. It has to be a line end, in either form, for the name to be empty.
  EXPECT_TRUE(text[faceLine + 12] == '\r' || text[faceLine + 12] == '\n') << text;
  const size_t mmLine = text.find("Schriftgroesse_mm =");
  ASSERT_NE(mmLine, std::string::npos) << text;
  // The search is limited to this one line. The world size holds the same unset number, so looking
  // through the whole text could find that one instead.
  EXPECT_NE(text.substr(mmLine, text.find('\n', mmLine) - mmLine).find("-9876"), std::string::npos) << text;

  kx_file_id f;
  Lines(">>Schriftart>>\nFlags = 1\n<<Schriftart<<\n<<Schriftattribute2<<\n", f);
  fontkram14 back;
  back.face.use = 1, back.face.name = TXString("Georgia");
  kxerror e;
  back.read_text(cb(), &f, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(Utf8(back.face.name), "Georgia");
}

// Face, size and style have sections of their own, the same blocks the
// composite nests; every font writer writes its marker lines whatever the
// error holds.
TEST_F(KXTextLayoutSectionsTest, FaceSizeAndStyleSectionsStandAloneAndInTheComposite) {
  schriftartkram14 face;
  face.use = 1, face.name = TXString("Georgia"), face.index = 5;
  const std::string faceText = Written([&](kx_file_id* f, kxerror& e) { face.write_text(cb(), f, e); });
  EXPECT_EQ(faceText.find(">>Schriftart>>"), 0u) << faceText;
  EXPECT_LT(faceText.find("Flags"), faceText.find("Zeichensatz")) << faceText;
  EXPECT_NE(faceText.find("<<Schriftart<<"), std::string::npos) << faceText;
  EXPECT_EQ(face.index, -1) << "looked up again at the next use";
  {
    kx_file_id f;
    Lines(faceText, f);
    schriftartkram14 back;
    // The writer resets the index to -1 but the reader must leave it alone, so a number other than
    // -1 is put in before reading.
    back.index = 7;
    kxerror e;
    back.read_text(cb(), &f, e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(Utf8(back.name), "Georgia");
    EXPECT_EQ(back.use, 1);
    EXPECT_EQ(back.index, 7) << "reading sets the name only";
    // One line at a time: the older keys, and a key nobody takes.
    kxerror le;
    EXPECT_TRUE(back.read_text_line(TXString("Verwenden = N"), le));
    EXPECT_EQ(back.use, 0);
    EXPECT_TRUE(back.read_text_line(TXString("Fontname = Verdana"), le));
    EXPECT_EQ(Utf8(back.name), "Verdana");
    EXPECT_FALSE(back.read_text_line(TXString("Bogus = 1"), le));
    EXPECT_TRUE(le.is_error(TXString(kKXFileErrors), 70)) << Describe(le);
  }
  schriftgroessekram14 size;
  // The mode is millimetres, yet points, world and mm all hold values of their own. The section
  // carries every one of them, not just the size the mode selects, and none is worked out from
  // another.
  size.use = 1, size.points = 14, size.mode = schriftgroessekram14::kMM, size.world = 3.5, size.mm = 4.9;
  const std::string sizeText = Written([&](kx_file_id* f, kxerror& e) { size.write_text(cb(), f, e); });
  {
    kx_file_id f;
    Lines(sizeText, f);
    schriftgroessekram14 back;
    kxerror e;
    back.read_text(cb(), &f, e);
    ASSERT_TRUE(e.is_ok()) << Describe(e) << sizeText;
    EXPECT_EQ(back.use, 1);
    EXPECT_EQ(back.points, 14);
    EXPECT_EQ(back.mode, schriftgroessekram14::kMM);
    EXPECT_DOUBLE_EQ(back.world, 3.5);
    EXPECT_DOUBLE_EQ(back.mm, 4.9);
    kxerror le;
    EXPECT_TRUE(back.read_text_line(cb(), TXString("Schriftgroesse_WorldCoord = 7"), le));
    EXPECT_DOUBLE_EQ(back.world, 7.0);
  }
  schriftstilkram14 style;
  style.use = 1, style.style = 3;
  const std::string styleText = Written([&](kx_file_id* f, kxerror& e) { style.write_text(cb(), f, e); });
  {
    kx_file_id f;
    Lines(styleText, f);
    schriftstilkram14 back;
    kxerror e;
    back.read_text(cb(), &f, e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(back.use, 1);
    EXPECT_EQ(back.style, 3);
  }
  // The composite nests exactly these three blocks.
  fontkram14 font;
  font.face = face, font.size = size, font.style = style;
  const std::string composite = Written([&](kx_file_id* f, kxerror& e) { font.write_text(cb(), f, e); });
  // The line ending is taken from the written text, so the exact comparisons below hold with
  // either form.
  const std::string nl = faceText.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  // (the size is written as it is, so the composite holds the part's own
  // section).
  EXPECT_EQ(composite.find(">>Schriftattribute2>>" + nl + faceText + ">>Schriftgroesse>>" + nl), 0u) << composite;
  EXPECT_NE(composite.find("<<Schriftgroesse<<" + nl + styleText + "<<Schriftattribute2<<" + nl), std::string::npos)
      << composite;
  // An error held: the marker lines only.
  kxerror held(TXString(kKXErrors), int16_t(30));
  const std::string markers = Written([&](kx_file_id* f, kxerror&) { font.write_text(cb(), f, held); });
  std::string expected;
  // Eight lines in nesting order and an exact comparison: with an error held, not one field line
  // may appear, and each nested part must still open and close its block.
  for (const char* m : {">>Schriftattribute2>>", ">>Schriftart>>", "<<Schriftart<<", ">>Schriftgroesse>>",
                        "<<Schriftgroesse<<", ">>Schriftstil>>", "<<Schriftstil<<", "<<Schriftattribute2<<"})
    expected += m + nl;
  EXPECT_EQ(markers, expected);
  // The writers beside the members write the same sections.
  schriftartkram14 face2 = face;
  // Writing the face above left its index at -1, so the copy gets 5 again. Otherwise the check
  // below would pass even if this writer did not reset the index.
  face2.index = 5;
  EXPECT_EQ(Written([&](kx_file_id* f, kxerror& e) { kx_write_font_face_section(f, face2, e); }), faceText);
  EXPECT_EQ(face2.index, -1);
  EXPECT_EQ(Written([&](kx_file_id* f, kxerror& e) { kx_write_font_size_section(f, size, e); }), sizeText);
  EXPECT_EQ(Written([&](kx_file_id* f, kxerror& e) { kx_write_font_style_section(f, style, e); }), styleText);
  EXPECT_EQ(Written([&](kx_file_id* f, kxerror& e) { kx_write_composite_font_section(cb(), f, font, e); }), composite);
}

TEST_F(KXTextLayoutSectionsTest, TheCompositeFontPassesAReadFailureOnAndKeepsWhatItRead) {
  {
    kx_file_id never;  // not open: its first line cannot be read
    fontkram14 f;
    kxerror e;
    f.read_text(cb(), &never, e);
    EXPECT_TRUE(e.failed());
  }
  kx_file_id f;
  // The unknown key follows a complete face block. The error is passed on to the caller, but the
  // name and the use flag read from that block stay in the font.
  Lines(">>Schriftart>>\nFlags = 1\nZeichensatz = Verdana\n<<Schriftart<<\nBogus = 1\n<<Schriftattribute2<<\n", f);
  fontkram14 font;
  kxerror e;
  font.read_text(cb(), &f, e);
  EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), 70)) << Describe(e);
  EXPECT_EQ(Utf8(font.face.name), "Verdana");
  EXPECT_EQ(font.face.use, 1);
}

// The composite font takes single lines of its section: the older font keys
// directly inside it, its start markers passed over, other keys refused.
TEST_F(KXTextLayoutSectionsTest, TheCompositeFontTakesSingleOlderLines) {
  fontkram14 font;
  // Both sizes are given values first because a size in points makes the stored world size out of
  // date. Reading the older key must set world back to the unset number -9876 and not leave the 5.
  font.size.world = 5, font.size.mm = 2;
  kxerror e;
  EXPECT_TRUE(font.read_text_line(cb(), TXString(">>Schriftattribute2>>"), e));
  EXPECT_TRUE(font.read_text_line(cb(), TXString("##Schriftattribute##"), e));
  EXPECT_TRUE(font.read_text_line(cb(), TXString("Schriftgroesse = 10"), e));
  EXPECT_TRUE(font.read_text_line(cb(), TXString("Fontname=Courier"), e));
  EXPECT_TRUE(font.read_text_line(cb(), TXString("Stil verwenden = J"), e));
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(font.size.points, 10);
  EXPECT_EQ(font.size.world, -9876.0);
  EXPECT_EQ(Utf8(font.face.name), "Courier");
  EXPECT_EQ(font.style.use, 1);
  // A new name from a line keeps the face's index until the section resolves.
  font.face.index = 7;
  EXPECT_TRUE(font.read_text_line(cb(), TXString("Fontname=Verdana"), e));
  EXPECT_EQ(Utf8(font.face.name), "Verdana");
  EXPECT_EQ(font.face.index, 7);
  // This key belongs inside the nested face block. Directly in the composite section the older
  // Fontname is the key for the name, so the line is refused with 70.
  EXPECT_FALSE(font.read_text_line(cb(), TXString("Zeichensatz = Arial"), e));
  EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), 70)) << Describe(e);
  // A fresh error object is used because e already holds the 70 from the line before, and the 69
  // expected here has to come from this call.
  kxerror e2;
  EXPECT_FALSE(font.read_text_line(cb(), TXString("no key here"), e2));
  EXPECT_TRUE(e2.is_error(TXString(kKXFileErrors), 69)) << Describe(e2);
}

}  // namespace
}  // namespace kxtest
