// Settings-text sections of the gradient, text alignment, line spacing,
// sketch style and the document's line-thickness table: written and read
// back, older key forms, and reads that fail leaving the attribute alone.
#include <string>

#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxattrsections.h"
#include "kx/kxfileid.h"
#include "kx/kxobjattr14.h"
#include "kx/kxpreffiles.h"
#include "kx/kxsketch14.h"
#include "kx/kxtextlayout14.h"

namespace kxtest {
namespace {

using KXTextLayoutSectionsTest = KXSettingsFileTest;

TEST_F(KXTextLayoutSectionsTest, GradientRoundTrip) {
  verlauf14 g;
  g.index = 7, g.fill_index = -3, g.name = TXString("Sunset"), g.kind = 3;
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

  // An unknown key fails the read and the gradient stays as it was.
  kx_file_id bad;
  Lines("##Verlauf##\nVL_Index = 9\nVL_Farbe = 1\n##Verlauf Ende##\n", bad);
  verlauf14 kept = g;
  kx_read_gradient_section(&bad, kept, e);
  EXPECT_TRUE(e.failed());
  EXPECT_EQ(kept.index, 7);
}

TEST_F(KXTextLayoutSectionsTest, AlignmentAndSpacing) {
  text_adj_kram14 a;
  a.use = 1, a.alignment = 3, a.value3 = 12;
  const std::string text = Written([&](kx_file_id* f, kxerror& e) { kx_write_text_alignment_section(f, a, e); });
  kx_file_id f;
  Lines(text, f);
  text_adj_kram14 back;
  kxerror e;
  kx_read_text_alignment_section(&f, back, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(back.alignment, 3);
  EXPECT_EQ(back.use, 1);
  EXPECT_EQ(back.value3, 12);  // the third value travels

  text_zabst_kram14 s;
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
  Lines(">>Zeilenabstand>>\nZeilenabstand-Men\xc3\xbcwert = 3\n<<Zeilenabstand<<\n", old);
  text_zabst_kram14 o;
  kx_read_line_spacing_section(&old, o, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(o.kind, 3);
  kx_file_id nested;
  Lines(">>Zeilenabstand>>\n>>Textausrichtung>>\n<<Zeilenabstand<<\n", nested);
  text_zabst_kram14 n;
  kx_read_line_spacing_section(&nested, n, e);
  EXPECT_NE(Describe(e).find("69"), std::string::npos) << Describe(e);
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
  Lines("##Skizzenstil##\nSketchStyleName = \n##Skizzenstil Ende##\n", empty);
  kx_read_sketch_style_section(&empty, back, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(back.name.IsEmpty());
  // A name with a line break cannot be written.
  kxsketchstyle14 broken;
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
  t.entries[0] = 5, t.entries[1] = 10, t.entries[2] = 40000;
  const std::string text = Written([&](kx_file_id* f, kxerror& e) { kx_write_thickness_table_section(f, t, e); });
  EXPECT_EQ(text.find("LDT_START"), 0u) << text;
  EXPECT_LT(text.find("1 = 5"), text.find("2 = 10"));
  EXPECT_EQ(text.find("4 ="), std::string::npos) << text;  // only the counted entries
  kx_file_id f;
  Lines(text, f);
  liniendickentabelle14 back;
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
  Lines("LDT_START\n5 = 9\n101 = 1\nLDT_ENDE\n", beyond);
  liniendickentabelle14 b;
  kx_read_thickness_table_section(&beyond, b, e);
  EXPECT_NE(Describe(e).find("70"), std::string::npos) << Describe(e);
  EXPECT_EQ(b.entries[4], 0);  // a failed read leaves the table
}

}  // namespace
}  // namespace kxtest
