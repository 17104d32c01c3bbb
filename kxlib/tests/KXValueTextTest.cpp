// The settings-text form of a typed value table and the attribute record
// sections it embeds: layout, round trips, older files and refused lines.
#include <cstring>
#include <string>

#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxattrsections.h"
#include "kx/kxfileid.h"
#include "kx/kxfont14.h"
#include "kx/kxobjattr14.h"
#include "kx/kxpreffiles.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"

namespace kxtest {
namespace {

class KXValueTextTest : public KXTest {
 protected:
  fs::path File() { return Pref(0) / "Railings" / "table.txt"; }
  kxerror Save(ft12& t) {
    kx_file_id f;
    kxerror e = kx_open_pref_file_write(gHostCallBack, 1, "table", &f);
    if (e.failed()) return e;
    t.write_settings_text(e, gHostCallBack, &f);
    f.close();
    return e;
  }
  kxerror Load(ft12& t) {
    kx_file_id f;
    kxerror e = kx_open_pref_file_read(gHostCallBack, 1, "table", &f, false);
    if (e.failed()) return e;
    t.read_settings_text(e, gHostCallBack, &f);
    f.close();
    return e;
  }
  // The file's text without its byte-order mark and with "\n" line ends.
  std::string Text() {
    std::string s = Read(File());
    if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
    std::string out;
    for (char c : s)
      if (c != '\r') out += c;
    return out;
  }
  void PutText(const std::string& text) { Write(File(), text); }
};

TEST_F(KXValueTextTest, APlainTableWritesItsSectionsAndReadsBack) {
  ft12 t;
  t.set_f64(0, 1.25);
  t.set_f64(1, -3.5);
  t.array(ft12::kF64).used = 2;
  ASSERT_TRUE(Save(t).is_ok());
  EXPECT_EQ(Text(),
            "VersionsnummerFT12 = 60\nKXEXTVERSION = -1\n>+++>F64>+++>\n0 =      1.25000000000000000000\n"
            "1 =     -3.50000000000000000000\n<+++<F64<+++<\n>+++>SHORT>+++>\n<+++<SHORT<+++<\n>+++>LONG>+++>\n"
            "<+++<LONG<+++<\n>>ENDE<<\n");
  ft12 back;
  ASSERT_TRUE(Load(back).is_ok());
  EXPECT_EQ(back.array(ft12::kF64).used, 2);
  double d;
  back.get_f64(1, d);
  EXPECT_EQ(d, -3.5);
  EXPECT_EQ(+back.m_owner, nullptr);
  EXPECT_TRUE(back.m_text_read);
}

TEST_F(KXValueTextTest, EveryKindOfValueAndRecordTravelsThroughTheText) {
  ft12 t;
  t.m_file_version = 3;
  kxerror e;
  ft12_io w;
  int16_t s = -12;
  int32_t l = 70000;
  uint8_t yes = 1;
  TXString name("Geländer <a> b"), empty;
  w.transfer_si16(s, t, TXString(), e);
  w.transfer_si32(l, t, TXString(), e);
  w.transfer_boolean(yes, t, TXString(), e);
  w.transfer_cs(name, t, TXString(), e);
  w.transfer_cs(empty, t, TXString(), e);
  w.apply_counts(&t);
  t.set_boolean(0, 1);
  t.set_boolean(1, 0);
  t.array(ft12::kBoolean).used = 2;
  t.m_no_farbkram = t.m_no_linienkram = t.m_no_kk9 = t.m_no_attrkram10 = t.m_no_pfeilkram = 0;
  farbkram c;
  c.init_pen();
  c.FC = 5;
  c.BC = 0;
  c.use_c = 1;
  t.set_farbkram_record(0, c);
  linienkram line;
  line.init();
  line.CH = 1;
  line.LD = 4;
  line.LDM = 20;
  line.BYCL = 1;
  t.set_linienkram_record(0, line);
  kk cls;
  cls.init();
  cls.flags = kx_class_use | kx_class_create;
  cls.set_name(TXString("Handrail = top"));
  t.set_kk9_record(0, cls);
  attrkram10 set;
  set.init();
  set.pattern.CH = 1;
  set.pattern.Pat8 = 5;
  set.values[2] = 9;
  t.set_attrkram10_record(0, set);
  pfeilkram p;
  p.init();
  p.type.Check = 1;
  p.type.Art = 258;
  p.size.size_mm = 3.0;
  p.shown2 = 1;
  t.set_pfeilkram(0, p);
  for (int a : {ft12::kFarbkram, ft12::kLinienkram, ft12::kKk9, ft12::kAttrkram10, ft12::kPfeilkram}) t.array(a).used = 1;
  ASSERT_TRUE(e.is_ok());
  ASSERT_TRUE(Save(t).is_ok());
  const std::string text = Text();
  for (const char* part : {">+++>BOOL>+++>\n0 = J\n1 = N\n<+++<BOOL<+++<", ">+++>STRINGS>+++>\n0 = <Geländer <a> b>\n1 = <>\n",
                           "##Klasse##\nKlasse=Handrail = top\nFlag 1 = 33\n", "+++++FT12Attr9Start++++++\n+++++FT12Attr10Start++++++\n##Attribute (allg.)##",
                           "##Linienkram##\nFlags = 43\nLiniendicke = 4\nLiniendicke in Mils = 20\n",
                           "##Pfeilkram##\nPfeil_an_Anfang = 0\nPfeil_an_Ende = 1\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;

  ft12 back;
  ASSERT_TRUE(Load(back).is_ok()) << text;
  EXPECT_EQ(+back.m_file_version, 3);
  back.m_no_farbkram = back.m_no_linienkram = back.m_no_kk9 = back.m_no_attrkram10 = back.m_no_pfeilkram = 0;
  ft12_io r;
  r.set_read_mode();
  int16_t rs = 0;
  int32_t rl = 0;
  uint8_t ry = 0;
  TXString rn("x"), re("x");
  r.transfer_si16(rs, back, TXString(), e);
  r.transfer_si32(rl, back, TXString(), e);
  r.transfer_boolean(ry, back, TXString(), e);
  r.transfer_cs(rn, back, TXString(), e);
  r.transfer_cs(re, back, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(rs, -12);
  EXPECT_EQ(rl, 70000);
  EXPECT_EQ(ry, 1);
  EXPECT_EQ(Utf8(rn), "Geländer <a> b");
  EXPECT_TRUE(re.IsEmpty());
  farbkram rc;
  ASSERT_TRUE(back.get_farbkram_record(0, rc));
  EXPECT_TRUE(rc.equal(c));
  linienkram rline;
  ASSERT_TRUE(back.get_linienkram_record(0, rline));
  EXPECT_TRUE(rline.equal(line));
  EXPECT_EQ(+rline.LD, 4);
  kk rk;
  ASSERT_TRUE(back.get_kk9_record(0, rk));
  TXString kn;
  rk.get_name(kn);
  EXPECT_EQ(Utf8(kn), "Handrail = top");
  attrkram10 rset;
  ASSERT_TRUE(back.get_attrkram10_record(0, rset));
  EXPECT_EQ(+rset.pattern.Pat8, 5);
  EXPECT_EQ(+rset.values[2], 9);
  EXPECT_EQ(+rset.pen.uo1, 1);
  pfeilkram rp;
  ASSERT_TRUE(back.get_pfeilkram(0, rp));
  EXPECT_EQ(+rp.type.Art, 258);
  EXPECT_EQ(+rp.size.size_mm, 3.0);
  EXPECT_EQ(+rp.shown2, 1);
}

// A fill record's insertion parameters travel as the nested gradient of its
// pattern section and come back into the record.
TEST_F(KXValueTextTest, AFillRecordKeepsItsInsertionParametersThroughTheText) {
  host.Doc().NewResource(120, u"Sunset");
  ft12 t;
  t.m_no_musterkram = 0;
  musterkram9_tag m;
  m.init();
  m.CH = 1, m.FuellArt = 3;
  m.set_name(TXString("Sunset"));
  verlauf14 v;
  v.kind = 3;
  v.flags = verlauf14::kRepeat | verlauf14::kValid;
  v.geometry = 2, v.x = 1000, v.y = 2000, v.i_length = 300, v.j_length = 400, v.angle = 0.25;
  m.set_verlauf_einfuegeparameter(gHostCallBack, &v);
  t.set_musterkram_record(0, m);
  t.array(ft12::kMusterkram).used = 1;
  ASSERT_TRUE(Save(t).is_ok());
  const std::string text = Text();
  EXPECT_NE(text.find("Schraffurname=Sunset\n##Verlauf##\n"), std::string::npos) << text;

  ft12 back;
  ASSERT_TRUE(Load(back).is_ok()) << text;
  musterkram9_tag r;
  ASSERT_TRUE(back.get_musterkram_record(0, r));
  verlauf14 got;
  ASSERT_TRUE(r.get_verlauf_einfuegeparameter(gHostCallBack, &got));
  EXPECT_EQ(got.geometry, 2);
  EXPECT_DOUBLE_EQ(got.angle, 0.25);
  EXPECT_NEAR(got.x, 1.0, 1e-9);  // held in metre mode, as the record holds it
  EXPECT_NEAR(got.j_length, 0.4, 1e-9);
}

TEST_F(KXValueTextTest, LinesThatDoNotBelongStopTheReading) {
  struct Case {
    const char* name;
    std::string text;
    const char* file;
    int32_t error;
    int32_t version;  // the table's version afterwards
    bool firstLong;   // whether the value line before the failing one stays
  };
  const Case cases[] = {
      {"door file", "TuerPrefdateiVersion = 3\n>+++>LONG>+++>\n0 = 1\n", kKXTagErrors, 20, 60, false},
      {"window file", "FensterPrefdateiVersion = 3\n", kKXTagErrors, 21, 60, false},
      {"unknown key", "VersionsnummerFT12 = 60\nSomething = 1\n", kKXTagErrors, 22, 60, false},
      {"no separator", "VersionsnummerFT12 = 60\n>+++>LONG>+++>\n0 = 1\nnonsense\n1 = 2\n", kKXFileErrors, 69, 60, true},
      {"empty line", "VersionsnummerFT12 = 60\n>+++>LONG>+++>\n0 = 1\n\n1 = 2\n", kKXFileErrors, 69, 60, true},
      {"newer version", "VersionsnummerFT12 = 61\n>+++>LONG>+++>\n0 = 1\n", kKXTagErrors, 19, 61, false},
      {"attributes after their block",
       "VersionsnummerFT12 = 60\n+++++FT12Attr10Ende++++++\n##Attribute (allg.)##\n##Attribute (allg.) Ende##\n",
       kKXTagErrors, 18, 60, false},
      {"unknown key in a section", "VersionsnummerFT12 = 60\n##Klasse##\nflag 1 = 3\n##Klasse Ende##\n", kKXFileErrors, 70,
       60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutText(c.text);
    ft12 t;
    kxerror e = Load(t);
    EXPECT_TRUE(e.is_error(TXString(c.file), c.error)) << Describe(e);
    // What was read before the failing line stays; nothing after it is read.
    int32_t l = 0;
    EXPECT_EQ(t.array(ft12::kSI32).used, c.firstLong ? 1 : 0);
    if (c.firstLong) {
      ASSERT_TRUE(t.get_long(0, l));
      EXPECT_EQ(l, 1);
    }
    EXPECT_EQ(+t.m_version, c.version);
  }
  // An unknown key is reported without the key.
  PutText("VersionsnummerFT12 = 60\nSomething = 1\n");
  ft12 u;
  EXPECT_EQ(Load(u).params().count(), 0);
}

TEST_F(KXValueTextTest, AFailedReadKeepsWhatItReadBeforeTheFailingLine) {
  ft12 t;
  t.set_long(0, 5);
  t.set_cs(0, "kept");
  t.array(ft12::kSI32).used = 1;
  PutText("VersionsnummerFT12 = 60\n>+++>LONG>+++>\n0 = 1\n1 = 2\nbroken\n");
  EXPECT_TRUE(Load(t).is_error(TXString(kKXFileErrors), 69));
  int32_t l = 0;
  ASSERT_TRUE(t.get_long(0, l));
  EXPECT_EQ(l, 1);
  ASSERT_TRUE(t.get_long(1, l));
  EXPECT_EQ(l, 2);
  EXPECT_EQ(t.array(ft12::kSI32).used, 2);
  char s[256];
  ASSERT_TRUE(t.get_cs(0, s));
  EXPECT_STREQ(s, "kept");
}

// The record arrays end with the sections the file holds, and a packed
// string keeps more than the 255 bytes its getters hand out.
TEST_F(KXValueTextTest, RecordCountsFollowTheFileAndLongStringsStayWhole) {
  ft12 t;
  linienkram14 line;
  line.init_used();
  ASSERT_TRUE(t.set_linienkram(2, line));
  t.array(ft12::kLinienkram).used = 3;
  t.array(ft12::kPfeilgroessekram).used = 2;  // an array without a section
  const std::string long400(400, 's');
  PutText("VersionsnummerFT12 = 60\n>+++>STRINGS>+++>\n0 = <" + long400 + ">\n<+++<STRINGS<+++<\n>>ENDE<<\n");
  ASSERT_TRUE(Load(t).is_ok());
  EXPECT_EQ(t.array(ft12::kLinienkram).used, 0);
  EXPECT_EQ(t.array(ft12::kPfeilgroessekram).used, 2);
  EXPECT_EQ(+t.m_cs_len[0], 400);
  // Only the escaped form (from version 12) is cut to 598 bytes; an older
  // packed table takes the value unchanged, brackets and all.
  const struct {
    int version;
    int length;
  } forms[] = {{60, 598}, {10, 702}};
  for (const auto& f : forms) {
    ft12 u;
    PutText("VersionsnummerFT12 = " + std::to_string(f.version) + "\n>+++>STRINGS>+++>\n0 = <" +
            std::string(700, 's') + ">\n<+++<STRINGS<+++<\n>>ENDE<<\n");
    ASSERT_TRUE(Load(u).is_ok()) << f.version;
    EXPECT_TRUE(u.m_packed) << f.version;
    EXPECT_EQ(+u.m_cs_len[0], f.length) << f.version;
  }
}

TEST_F(KXValueTextTest, OlderFilesSwitchToTheFixedLayout) {
  // A string too long for its slot leaves the slot empty but counts.
  PutText(Read(fs::path(YD_TEST_DATA_DIR) / "valuetable" / "table_v4.txt") + ">+++>STRINGS>+++>\n7 = <" +
          std::string(400, 's') + ">\n<+++<STRINGS<+++<\n>+++>F64>+++>\n4999 = 2.5\n5000 = 1\n");
  ft12 t;
  ASSERT_TRUE(Load(t).is_ok());  // no end marker: read to the end
  EXPECT_FALSE(t.m_packed);
  EXPECT_EQ(+t.m_max_len_cs, 300);
  EXPECT_EQ(t.array(ft12::kF64).capacity, 5000);
  char s[256];
  ASSERT_TRUE(t.get_cs(0, s));
  EXPECT_STREQ(s, "abc");
  EXPECT_EQ(t.array(ft12::kCS).used, 8);
  ASSERT_TRUE(t.get_cs(7, s));
  EXPECT_STREQ(s, "");
  double d;
  ASSERT_TRUE(t.get_f64(4999, d));
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(t.array(ft12::kF64).used, 5000);  // index 5000 was dropped

  // A dynamic table grows once for an index beyond it and drops one beyond
  // that.
  PutText("VersionsnummerFT12 = 60\n>+++>F64>+++>\n0 = 1\n250 = 2\n>+++>BOOL>+++>\n3 = yes\n4 = N\n>>ENDE<<\n");
  ft12 g;
  ASSERT_TRUE(Load(g).is_ok());
  EXPECT_EQ(g.array(ft12::kF64).capacity, 200);  // grown once by one step
  EXPECT_EQ(g.array(ft12::kF64).used, 1);
  const int16_t* b = static_cast<const int16_t*>(g.array(ft12::kBoolean).data);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(+b[3], 1);
  EXPECT_EQ(+b[4], 0);
}

// The attribute entries go through their classes: a texture section
// carries the flag word of the texture attribute, and reading it back gives
// the attribute that was stored.
TEST_F(KXValueTextTest, AttributeEntriesAreWrittenAndReadByTheirClasses) {
  const ydhost::ObjectId oak = host.Doc().NewResource(97, u"Oak").id;
  ft12 t;
  t.m_no_txtk = 0;
  texturekram14 none;
  none.set_none();
  texturekram14 wood;
  wood.set_name(TXString("Oak"));
  wood.resolve(gHostCallBack, false);
  ASSERT_TRUE(t.set_txtk(0, none));
  ASSERT_TRUE(t.set_txtk(1, wood));
  t.array(ft12::kTxtk).used = 2;
  texturekram14 stored;
  ASSERT_TRUE(t.get_txtk(0, stored));
  ASSERT_NE(stored.flags, 0);
  ASSERT_TRUE(Save(t).is_ok());
  EXPECT_NE(Text().find("Flags = " + std::to_string(stored.flags) + "\n"), std::string::npos) << Text();
  ft12 back;
  back.m_no_txtk = 0;
  ASSERT_TRUE(Load(back).is_ok());
  ASSERT_EQ(back.array(ft12::kTxtk).used, 2);
  texturekram14 a, b;
  back.get_txtk(0, a);
  back.get_txtk(1, b);
  EXPECT_TRUE(a.is_none());
  EXPECT_EQ(Utf8(b.get_name()), "Oak");
  EXPECT_EQ(b.mat[0], int32_t(oak));
}

TEST_F(KXValueTextTest, ATextWithALineBreakIsRefusedNotWritten) {
  ft12 t;
  t.set_cs(0, "first line\nsecond = line");
  kxerror e = Save(t);
  EXPECT_TRUE(e.is_error(TXString(kKXTagErrors), 27)) << Describe(e);
  EXPECT_EQ(Text().find("second = line"), std::string::npos);
  // The attribute sections after the refusal are still begun and ended by
  // their writers, without their value lines.
  ft12 later;
  later.set_cs(0, "first line\nsecond = line");
  fontkram14 font;
  ASSERT_TRUE(later.set_fk(0, font));
  later.array(ft12::kFk).used = 1;
  e = Save(later);
  EXPECT_TRUE(e.is_error(TXString(kKXTagErrors), 27)) << Describe(e);
  EXPECT_NE(Text().find(">>Schriftattribute2>>"), std::string::npos) << Text();
  EXPECT_NE(Text().find("<<Schriftattribute2<<"), std::string::npos) << Text();
  // The same in a section (the class is the document's: a class the
  // document lacks is resolved away before it is written).
  host.Doc().NewClass(u"a\rb");
  ft12 c;
  c.m_no_kk9 = 0;
  kk k;
  k.init();
  k.set_name(TXString("a\rb"));
  c.set_kk9_record(0, k);
  c.array(ft12::kKk9).used = 1;
  e = Save(c);
  EXPECT_TRUE(e.is_error(TXString(kKXTagErrors), 27)) << Describe(e);
}

TEST_F(KXValueTextTest, SectionRulesOfTheRecords) {
  // Thickness: without a Flags line the index is renumbered, with the
  // converted bit it stays.
  PutText("##LD-Kram##\nLiniendicke = 2\n##LD-Kram Ende##\n##LD-Kram##\nFlags = 8\nLiniendicke = 2\n##LD-Kram Ende##\n"
          "##Linienkram##\nKlassenliniendicke verwenden = 9\nLiniendicke = 2\nDash = x\n##Linienkram Ende##\n"
          "##Farbattribute##\nVG_Rot = -1\nVG_Gruen = 0\nVG_Blau = 0\nFG_Cyan = 1\n##Farbattribute Ende##\n");
  kx_file_id f;
  ASSERT_TRUE(kx_open_pref_file_read(gHostCallBack, 1, "table", &f, false).is_ok());
  kxerror e;
  TXString head;
  bool atEnd = false;
  ldkram a, b;
  a.init(), b.init();
  a.flags = 0;
  kx_read_line(&f, head, atEnd);
  kx_read_thickness_section(&f, a, e);
  kx_read_line(&f, head, atEnd);
  kx_read_thickness_section(&f, b, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(+a.LD, 4);
  EXPECT_TRUE(a.converted());
  EXPECT_EQ(+b.LD, 2);
  linienkram l;
  l.init();
  kx_read_line(&f, head, atEnd);
  kx_read_line_section(&f, l, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(+l.LD, 2);  // bit 8 of 9 marks it converted
  EXPECT_EQ(+l.DASH, 0);
  EXPECT_TRUE(l.flags & ldkram::kByClass);
  farbkram c;
  c.init_fill();
  kx_read_line(&f, head, atEnd);
  kx_read_colour_section(&f, c, e);
  f.close();
  // A CMYK line after RGB lines is refused, and the RGB colour still counts.
  EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), 70));
  EXPECT_NE(+c.FC, 255);
}

}  // namespace
}  // namespace kxtest
