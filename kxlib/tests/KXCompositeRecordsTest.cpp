// The composite stored records by their own operations: the used defaults,
// their conversions into the attribute sets, the thickness record widened to
// a line, and the standard cluster record's line choice and use switches.
#include <cstring>
#include <functional>
#include <string>

#include "HostRoutines.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxattr14.h"
#include "kx/kxattrrecords.h"
#include "kx/kxfont14.h"
#include "kx/kxobjattr14.h"
#include "kx/kxsketch14.h"
#include "kx/kxstringfiles.h"
#include "kx/kxtextlayout14.h"
#include "kx/kxstrings.h"
#include "kx/kxtexture14.h"
#include "ydhost/Document.h"

// The records are packed as they are stored: a field wider than a byte may
// sit off its alignment, so checks read it by value (+field), never bind a
// reference to it.

namespace kxtest {
namespace {

// Writes a non-zero pattern over the stack below the caller, so that a
// local left uninitialised there shows up.
[[gnu::noinline]] void DirtyTheStack() {
  volatile uint8_t junk[8192];
  for (auto& b : junk) b = 0xA5;
}

class KXCompositeRecordsTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  static linienkram Line(const standardcluster_tag& r) {
    linienkram l;
    r.get_line(l);
    return l;
  }
  static void SetLine(standardcluster_tag& r, int16_t lart, int16_t ld, int16_t ldm, uint8_t dash, uint8_t bycl,
                      bool byClass) {
    linienkram l = Line(r);
    l.LART = lart, l.LD = ld, l.LDM = ldm, l.DASH = dash, l.BYCL = bycl;
    l.flags = uint8_t(byClass ? (l.flags | ldkram::kByClass) : (l.flags & ~ldkram::kByClass));
    r.set_line(l);
  }
};

TEST_F(KXCompositeRecordsTest, UsedDefaultsOfTheThreeRecords) {
  attrkram9 a9;
  a9.init();
  EXPECT_EQ(+a9.thickness.CH, 0);
  EXPECT_EQ(+a9.pattern.CH, 0);
  a9.init_used();
  EXPECT_EQ(+a9.pen.uo1, 1);
  EXPECT_EQ(+a9.fill.uo1, 0);
  EXPECT_EQ(+a9.pattern.CH, 1);
  EXPECT_EQ(+a9.thickness.CH, 1);
  EXPECT_EQ(+a9.pattern.IsFP, 1);

  attrkram10 a10;
  a10.init_used();
  EXPECT_EQ(+a10.line.CH, 1);
  EXPECT_EQ(+a10.pattern.CH, 1);
  EXPECT_EQ(+a10.pen.uo1, 1);

  standardcluster_tag s;
  s.init();
  EXPECT_FALSE(s.is_used() && s.klasse.flags != 0);
  s.init_used();
  EXPECT_EQ(+s.klasse.flags, 61);
  EXPECT_EQ(Line(s).CH, 1);
  EXPECT_TRUE(s.is_used());

  // The use switches go together; any one of them makes the record used.
  s.set_used(false);
  EXPECT_EQ(+s.color.FGC, 0);
  EXPECT_EQ(+s.color.BGC, 0);
  EXPECT_EQ(Line(s).CH, 0);
  EXPECT_EQ(+s.klasse.flags, 60);
  EXPECT_FALSE(s.is_used());
  s.color.FGC = 1;
  EXPECT_FALSE(s.is_used());  // both colours are needed
  s.color.BGC = 1;
  EXPECT_TRUE(s.is_used());
  s.set_used(false);
  s.klasse.flags = 1;
  EXPECT_TRUE(s.is_used());
  s.set_used();
  EXPECT_EQ(+s.klasse.flags, 1);
  EXPECT_EQ(Line(s).CH, 1);
  // A negative class word keeps its other bits: only the use bit changes.
  s.klasse.flags = -2;
  s.set_used(true);
  EXPECT_EQ(+s.klasse.flags, -1);
  s.set_used(false);
  EXPECT_EQ(+s.klasse.flags, -2);
}

TEST_F(KXCompositeRecordsTest, RecordsIntoTheirAttributeSets) {
  attrkram9 a9;
  a9.init();
  a9.thickness.set_by_class(true);
  attrkram14 from9;
  from9.set_full_line(true);
  a9.to_attrkram14(&from9);
  EXPECT_FALSE(from9.has_full_line());
  EXPECT_TRUE(from9.linie.is_type_by_class());
  EXPECT_TRUE(from9.linie.is_thickness_by_class());
  EXPECT_TRUE(from9.stift.is_pen);
  EXPECT_FALSE(from9.fuellung.is_pen);

  attrkram10 a10;
  a10.init();
  const int32_t values[5] = {0, 5, 6, 7, 8};
  std::memcpy(a10.values, values, sizeof values);
  attrkram14 from10;
  a10.to_attrkram14(&from10);
  EXPECT_TRUE(from10.has_full_line());
  EXPECT_EQ(+from10.reserve[0], 5);
  EXPECT_EQ(+from10.reserve[3], 8);
  a10.to_attrkram14(nullptr);  // no target: nothing

  // The stored import is the conversion plus the set's resolution.
  attrkram14 imported;
  kxerror e;
  imported.import_tag(e, &a10);
  EXPECT_TRUE(e.is_ok());
  EXPECT_TRUE(imported.has_full_line());
  EXPECT_EQ(+imported.reserve[2], 7);
}

TEST_F(KXCompositeRecordsTest, ThicknessRecordWidenedToALine) {
  attrkram9 a9;
  a9.init();
  a9.pen.FC = 17;
  a9.pattern.Pat8 = 9;
  a9.thickness.LD = 2;
  a9.thickness.set_converted(false);
  a9.thickness.CH = 1;
  attrkram10 a10;
  a10.values[2] = 44;
  EXPECT_FALSE(a10.from_attrkram9(nullptr));
  ASSERT_TRUE(a10.from_attrkram9(&a9));
  EXPECT_EQ(+a10.pen.FC, 17);
  EXPECT_EQ(+a10.pattern.Pat8, 9);
  EXPECT_EQ(+a10.line.LD, 4);  // renumbered once
  EXPECT_EQ(+a10.line.LART, 0);
  EXPECT_EQ(+a10.line.CH, 1);
  EXPECT_EQ(+a10.values[2], 0);
  EXPECT_NE(a10.line.flags & ldkram::kConverted, 0);
  // The line's padding byte (313) is the 0 of init, whatever the stack held.
  for (int i = 0; i < 2; ++i) {
    DirtyTheStack();
    attrkram10 again;
    ASSERT_TRUE(again.from_attrkram9(&a9));
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&again)[313], 0) << i;
  }
}

TEST_F(KXCompositeRecordsTest, StandardClusterLineKinds) {
  standardcluster_tag r;
  r.init();
  EXPECT_EQ(r.line_kind(cb()), 2);  // LD 1: a solid line
  struct Case {
    int16_t lart, ld, ldm;
    uint8_t dash, bycl;
    bool byClass;
    uint8_t enaCl;
    int32_t kind;
  } cases[] = {
      {0, 1, -9876, 0, 0, false, 1, 2},  // solid
      {3, 1, -9876, 1, 0, false, 1, 3},  // dashed
      {0, 1, -9876, 1, 0, false, 1, 2},  // dash without a dash style
      {0, 1, -9876, 0, 1, false, 1, 4},  // type by class
      {0, 1, -9876, 0, 0, true, 1, 4},   // thickness by class
      {0, 1, -9876, 0, 1, true, 0, 2},   // by class not allowed
      {0, 0, -9876, 0, 0, false, 1, 1},  // no thickness: no line
      {0, -9876, 0, 0, 0, false, 1, 1},  // weight 0
      {0, -9876, 14, 0, 0, false, 1, 2},
  };
  for (const Case& c : cases) {
    r.init();
    SetLine(r, c.lart, c.ld, c.ldm, c.dash, c.bycl, c.byClass);
    linienkram l = Line(r);
    l.ENA_CL = c.enaCl;
    r.set_line(l);
    EXPECT_EQ(r.line_kind(cb()), +c.kind) << c.lart << " " << c.ld << " " << c.ldm;
    EXPECT_EQ(r.line_by_class(cb()), c.kind == 4);
  }

  // Setting each kind reads it back.
  r.init();
  r.color.use_c = 1;
  r.set_line_kind(cb(), 1);
  EXPECT_EQ(Line(r).LD, 0);
  EXPECT_EQ(Line(r).LDM, -9876);
  EXPECT_EQ(+r.color.use_c, 0);
  EXPECT_EQ(r.line_kind(cb()), 1);
  r.set_line_kind(cb(), 3);
  EXPECT_EQ(Line(r).LART, 1);
  EXPECT_EQ(Line(r).DASH, 1);
  EXPECT_EQ(Line(r).LD, 1);  // a dashed line gets a thickness
  EXPECT_EQ(r.line_kind(cb()), 3);
  r.set_line_kind(cb(), 4);
  EXPECT_EQ(+r.color.use_c, 1);
  EXPECT_EQ(+r.color.en_c, 1);
  EXPECT_NE(Line(r).flags & ldkram::kByClass, 0);
  EXPECT_EQ(r.line_kind(cb()), 4);
  r.set_line_kind(cb(), 2);
  EXPECT_EQ(Line(r).LART, 0);
  EXPECT_EQ(Line(r).BYCL, 0);
  EXPECT_EQ(Line(r).flags & ldkram::kByClass, 0);
  EXPECT_EQ(+r.color.use_c, 0);
  EXPECT_EQ(r.line_kind(cb()), 2);
  // Solid keeps the thickness it has: a mils thickness drops the index.
  SetLine(r, 0, 0, 20, 0, 0, false);
  r.set_line_kind(cb(), 2);
  EXPECT_EQ(Line(r).LD, -9876);
  EXPECT_EQ(Line(r).LDM, 20);
  SetLine(r, 0, 5, 20, 0, 0, false);
  r.set_line_kind(cb(), 2);
  EXPECT_EQ(Line(r).LD, 5);
  EXPECT_EQ(Line(r).LDM, -9876);
  const standardcluster_tag before = r;
  r.set_line_kind(cb(), 5);
  EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);

  // The host's style and weight through the line part.
  r.init();
  r.set_from_host(cb(), -3, 25);
  int32_t style = 0;
  int16_t weight = 0;
  r.host_values(cb(), style, weight);
  EXPECT_EQ(style, -3);
  EXPECT_EQ(weight, 25);
  EXPECT_EQ(Line(r).DASH, 1);
}

TEST_F(KXCompositeRecordsTest, StandardClusterRecordIntoTheCluster) {
  standardcluster_tag r;
  r.init_all();
  r.color.FC = 23;
  r.klasse.set_name(TXString("Rails"));
  standardcluster14 c;
  c.linie.set_ld(7);
  r.to_standardcluster14(&c);
  EXPECT_EQ(c.linie.get_ld(), 1);
  TXString name;
  c.klasse.get_class_name(cb(), name);
  EXPECT_EQ(Utf8(name), "Rails");
  r.to_standardcluster14(nullptr);
  // The stored import resolves: a class the document lacks becomes none.
  standardcluster14 imported;
  EXPECT_TRUE(imported.import_tag(&r).is_ok());
  EXPECT_EQ(imported.linie.get_ld(), 1);
  imported.klasse.get_class_name(cb(), name);
  EXPECT_NE(Utf8(name), "Rails");
  host.Doc().NewClass(u"Rails");
  EXPECT_TRUE(imported.import_tag(&r).is_ok());
  imported.klasse.get_class_name(cb(), name);
  EXPECT_EQ(Utf8(name), "Rails");
}

TEST_F(KXCompositeRecordsTest, FillKindsAllowedAtOnce) {
  musterkram9_tag m;
  m.init();
  m.Flags = 8 | 2;
  m.set_all_kinds(true);
  EXPECT_EQ(+m.Flags, 15);
  m.set_all_kinds(false);
  EXPECT_EQ(+m.Flags, 8);
  m.clear_all_kinds(false);
  EXPECT_EQ(+m.Flags, 15);
  m.clear_all_kinds(true);
  EXPECT_EQ(+m.Flags, 8);
  m.Flags = -1;  // a negative word has no bits
  m.set_all_kinds(true);
  EXPECT_EQ(+m.Flags, 7);
}

TEST_F(KXCompositeRecordsTest, TextureRecordsConvertOnTheirOwnSide) {
  txtk t;
  t.init();
  t.index[0] = 4, t.count = 3, t.TOLO = 68, t.CH = 5, t.UseC = 0, t.part_use[2] = 7;
  std::strcpy(t.cs2, "Oak");
  std::strcpy(t.names[0], "Brick");
  std::strcpy(t.names[1], "Plaster");
  std::strcpy(t.names[2], "Tile");
  texturekram_b b;
  b.init();
  EXPECT_FALSE(t.to_texturekram_b(nullptr));
  ASSERT_TRUE(t.to_texturekram_b(&b));
  EXPECT_EQ(+b.CH, 1);
  EXPECT_EQ(+b.part_use[2], 1);
  EXPECT_EQ(+b.index[0], 4);
  txtk back;
  back.init();
  EXPECT_FALSE(back.from_texturekram_b(nullptr));
  ASSERT_TRUE(back.from_texturekram_b(&b));
  EXPECT_EQ(+back.CH, 1);
  EXPECT_STREQ(back.names[1], "Plaster");

  TXString whole, first, second, third;
  b.names_to(whole, first, second, third);
  EXPECT_EQ(Utf8(whole), "Oak");
  EXPECT_EQ(Utf8(third), "Tile");
  b.name_to_string(whole);
  EXPECT_EQ(Utf8(whole), "Oak");
  uint8_t p1[256], p2[256], p3[256];
  b.part_names(p1, p2, p3);
  EXPECT_EQ(p1[0], 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p3 + 1), p3[0]), "Tile");
  b.count = 1;  // only the first part is in use
  b.part_names(p1, p2, p3);
  EXPECT_EQ(p1[0], 5);
  EXPECT_EQ(p2[0], 0);
  EXPECT_EQ(p3[0], 0);

  // The stored form goes into the attribute as it is: no reset.
  texturekram14 a;
  a.cs_prim = TXString("Kept");
  a.klassen_paare[3] = 9;
  t.UseC = 1;
  ASSERT_TRUE(t.to_texturekram14(&a));
  EXPECT_FALSE(t.to_texturekram14(nullptr));
  EXPECT_EQ(Utf8(a.cs2), "Oak");
  EXPECT_EQ(Utf8(a.cs_prim), "Brick");
  EXPECT_EQ(+a.use_class_code, -1);
  EXPECT_EQ(+a.use_class_tert_code, -1);
  EXPECT_EQ(+a.use_class_sec_code, 0);
  EXPECT_EQ(+a.klassen_paare[3], 9);
  EXPECT_EQ(+a.mat[0], 4);
  // The working form resets the attribute and carries its class pairs.
  b.pairs[3] = 2;
  b.to_texturekram14(&a);
  EXPECT_EQ(+a.klassen_paare[3], 2);
  b.to_texturekram14(nullptr);
}

TEST_F(KXCompositeRecordsTest, FontRecordsCompareResolveAndConvert) {
  // The oldest record's size: 6..99 points are taken.
  struct Case {
    int16_t points;
    int16_t taken;
    int32_t answer;
  } cases[] = {{5, 12, -9876}, {6, 6, 0}, {10, 10, 4}, {99, 99, 93}, {100, 12, -9876}};
  for (const Case& c : cases) {
    schriftkram_alt old{};
    kx_to_pstring(TXString("NoSuchFont"), old.name);
    old.points = c.points;
    old.style = 3;
    old.face_use = 1, old.style_use = 1, old.size_use = 0;
    fontkram f;
    f.init();
    EXPECT_EQ(f.from_schriftkram_alt(cb(), &old), +c.answer) << c.points;
    EXPECT_EQ(+f.size.pt, +c.taken);
    EXPECT_EQ(+f.size.mode, 2);
    EXPECT_EQ(+f.size.mm_value, -9876.0);
    EXPECT_EQ(+f.style.style, 3);
    EXPECT_EQ(+f.size.use, 0);
    EXPECT_EQ(+f.face.index, -9876);  // resolved: the host lacks the font
  }

  // Sizes compare by their mode's value only.
  schriftgroessekram_tag a, b;
  a.init(), b.init();
  a.use = b.use = 1;
  a.pt = b.pt = 10;
  a.mm_value = 3.5, b.mm_value = 4;
  EXPECT_TRUE(a.equal(b));
  b.pt = 11;
  EXPECT_FALSE(a.equal(b));
  a.mode = b.mode = 1;
  EXPECT_FALSE(a.equal(b));
  b.mm_value = 3.5 + 1e-11;
  EXPECT_TRUE(a.equal(b));
  a.use = 0;
  EXPECT_FALSE(a.equal(b));
  b.use = 0;
  EXPECT_TRUE(a.equal(b));

  // Getters normalise a missing value; scaling works in millimetres.
  schriftgroessekram_tag s;
  s.init();
  s.pt = 10;
  EXPECT_NEAR(s.mm(cb()), 10 * 0.35277777777777775, 1e-12);
  s.scale(cb(), 2);
  EXPECT_EQ(+s.mode, 2);
  EXPECT_NEAR(+s.mm_value, 20 * 0.35277777777777775, 1e-12);
  EXPECT_EQ(s.points(cb()), 20);

  // A missing font keeps its name through the record's resolution.
  fontkram f;
  f.init_used();
  EXPECT_EQ(+f.size.use, 1);
  kx_to_pstring(TXString("NoSuchFont"), f.face.name);
  f.face.index = 5;
  EXPECT_EQ(f.face.font_index(cb()), 5);
  f.face.index = -1;
  EXPECT_EQ(f.face.font_index(cb()), -9876);
  TXString name;
  kx_pstring_to_string(f.face.name, name);
  EXPECT_EQ(Utf8(name), "NoSuchFont");
  f.resolve(cb());
  kx_pstring_to_string(f.face.name, name);
  EXPECT_EQ(Utf8(name), "NoSuchFont");
  EXPECT_EQ(+f.face.index, -9876);
  fontkram g = f;
  EXPECT_TRUE(f.equal(g));
  kx_to_pstring(TXString("nosuchfont"), g.face.name);
  EXPECT_FALSE(f.equal(g));  // names compare exactly
  g.face.use = 0, f.face.use = 0;
  EXPECT_TRUE(f.face.equal(g.face));

  // Into the attribute without resolving.
  f.face.use = 1;
  f.face.index = 7;
  f.style.use = 1, f.style.style = 2;
  f.size.pt = 20, f.size.mm_value = -9876.0;
  fontkram14 out;
  out.size.points = 40;
  f.to_fontkram14(&out);
  EXPECT_EQ(Utf8(out.face.name), "NoSuchFont");
  EXPECT_EQ(+out.face.index, 7);
  EXPECT_EQ(+out.style.style, 2);
  EXPECT_EQ(+out.size.points, 20);
  EXPECT_EQ(+out.size.mm, -9876.0);  // not normalised
  f.to_fontkram14(nullptr);
}

TEST_F(KXCompositeRecordsTest, SketchStyleTextLayoutAndThicknessTableRecords) {
  skizzenstilkram k;
  k.init();
  k.set_from_index(cb(), -2);
  EXPECT_EQ(+k.flags, 1 | 4);
  EXPECT_EQ(k.index(cb()), -2);
  k.set_from_index(cb(), 0);
  EXPECT_EQ(+k.flags, 1 | 2);
  EXPECT_EQ(k.index(cb()), 0);
  const int32_t cross = int32_t(host.Doc().NewResource(66, u"Cross").id);
  k.set_from_index(cb(), cross);
  EXPECT_EQ(+k.flags, 1);
  EXPECT_STREQ(k.name, "Cross");
  TXString text;
  k.display_text(cb(), text);
  EXPECT_EQ(Utf8(text), "Cross");
  k.set_from_index(cb(), cross + 1000);  // no such resource: an empty name
  EXPECT_EQ(+k.flags, 1 | 4);
  EXPECT_EQ(+k.name[0], 0);
  skizzenstilkram other = k;
  EXPECT_TRUE(k.equal(other));
  other.values[3] = 1;
  EXPECT_FALSE(k.equal(other));

  text_adj_kram a, b;
  a.init(), b.init_variant();
  EXPECT_EQ(+b.value2, 1);
  EXPECT_TRUE(a.equal(&b));  // only the alignment counts
  EXPECT_FALSE(a.equal(nullptr));
  b.alignment = 3;
  EXPECT_FALSE(a.equal(&b));

  text_zabst_kram z;
  z.init();
  z.spacing = 12, z.unit = 1;
  double mm = 0, inches = 0, points = 0;
  EXPECT_EQ(z.values(mm, inches, points), 1);
  EXPECT_NEAR(inches, 0.167, 1e-12);
  EXPECT_NEAR(mm, 4.2418, 1e-9);
  EXPECT_EQ(points, 12);
  z.unit = 2, z.spacing = 0.5;
  EXPECT_EQ(z.values(mm, inches, points), 36);  // inches answer the points
  z.unit = 7;
  mm = 1;
  EXPECT_EQ(z.values(mm, inches, points), 7);
  EXPECT_EQ(mm, 1);
  z.spacing = -9876.0;
  EXPECT_EQ(z.values(mm, inches, points), -9876);
  EXPECT_EQ(points, -9876.0);
  // Millimetres of the three units, without any layer scale.
  z.unit = 3, z.spacing = 5;
  EXPECT_NEAR(z.mm(cb()), 5, 1e-12);
  z.unit = 2, z.spacing = -9876.0;
  EXPECT_EQ(z.mm(cb()), -9876.0);
  text_zabst_kram y = z;
  z.kind = y.kind = 4;
  z.spacing = 1, y.spacing = 2;
  EXPECT_TRUE(z.equal(cb(), y));
  z.kind = y.kind = 0;
  EXPECT_FALSE(z.equal(cb(), y));
  y.spacing = 1;
  EXPECT_TRUE(z.equal(cb(), y));
  // The value text is empty for an unset value; kind 4 shows its value.
  z.kind = 4, z.unit = 3, z.spacing = 2.5;
  TXString value, menu, unit;
  z.value_text(cb(), value);
  EXPECT_EQ(Utf8(value).substr(0, 4), "2.50");
  z.menu_text(cb(), menu);
  EXPECT_NE(Utf8(menu).find("[" + Utf8(value) + "]"), std::string::npos);
  z.menu_text_for(cb(), 1, menu);
  EXPECT_EQ(Utf8(menu).find("["), std::string::npos);
  z.spacing = -9876.0;
  z.value_text(cb(), value);
  kx_get_string(cb(), unit, TXString("RUZovededIzedodizu1/Strings/14516 kKXTextLineSpacingUnitPullDownMenuStrings.ydstrings"),
                TXString("3"));
  EXPECT_EQ(Utf8(value), Utf8(unit));

  liniendickentabelle t;
  t.init();
  t.count = 2, t.mils[0] = 7, t.mils[1] = 9;
  EXPECT_EQ(t.entry(0), 0);
  EXPECT_EQ(t.entry(2), 9);
  EXPECT_EQ(t.entry(3), 0);
  liniendickentabelle u = t;
  u.reserved[1] = 4;
  EXPECT_TRUE(t.equal(u));  // reserved values are not compared
  u.mils[1] = 8;
  EXPECT_FALSE(t.equal(u));
  t.read_from_document(cb());
  EXPECT_EQ(+t.version, 10);
  liniendickentabelle14 from;
  from.read_from_document(cb());
  EXPECT_EQ(+t.count, +from.count);
  for (int i = 1; i <= t.count; ++i) EXPECT_EQ(t.entry(i), from.get_entry(i));
}

// Every switch of the small records by its getter and setter: a boolean
// byte reads any non-zero value as set and is stored as 0 or 1; a bit of a
// flag byte or word changes alone.
TEST_F(KXCompositeRecordsTest, RecordSwitchesReadAnyNonZeroAndStoreZeroOrOne) {
  struct Switch {
    const char* name;
    size_t offset;
    uint32_t mask;  // 0: the whole byte is the switch
    size_t width;   // of the byte or word holding the bit
    std::function<bool(const void*)> get;
    std::function<void(void*, bool)> set;
  };
#define KX_SWITCH(R, getter, setter, offset, mask, width)                                   \
  Switch {                                                                                 \
    #R "::" #setter, offset, mask, width,                                                  \
        [](const void* p) { return static_cast<const R*>(p)->getter(); },                  \
        [](void* p, bool on) { static_cast<R*>(p)->setter(on); }                           \
  }
  const Switch switches[] = {
      KX_SWITCH(farbkram, get_use_c, set_use_c, 4, 0, 1),
      KX_SWITCH(farbkram, get_fgc, set_fgc, 5, 0, 1),
      KX_SWITCH(farbkram, get_bgc, set_bgc, 6, 0, 1),
      KX_SWITCH(farbkram, get_en_c, set_en_c, 7, 0, 1),
      KX_SWITCH(farbkram, get_is_pen, set_is_pen, 8, 0, 1),
      KX_SWITCH(farbkram, get_uo1, set_uo1, 9, 0, 1),
      KX_SWITCH(ldkram, get_ch, set_ch, 4, 0, 1),
      KX_SWITCH(ldkram, by_class, set_by_class, 6, 1, 1),
      KX_SWITCH(ldkram, converted, set_converted, 6, 8, 1),
      KX_SWITCH(ldkram, get_ena_cl, set_ena_cl, 7, 1, 1),
      KX_SWITCH(lartkram, get_ch, set_ch, 2, 0, 1),
      KX_SWITCH(lartkram, get_bycl, set_bycl, 4, 0, 1),
      KX_SWITCH(lartkram, get_ena_cl, set_ena_cl, 5, 0, 1),
      KX_SWITCH(lartkram, get_dash, set_dash, 6, 0, 1),
      KX_SWITCH(linienkram, get_ch, set_ch, 6, 0, 1),
      KX_SWITCH(linienkram, get_bycl, set_bycl, 7, 0, 1),
      KX_SWITCH(linienkram, by_class, set_by_class, 8, 1, 1),
      KX_SWITCH(linienkram, converted, set_converted, 8, 8, 1),
      KX_SWITCH(linienkram, get_ena_cl, set_ena_cl, 9, 0, 1),
      KX_SWITCH(linienkram, get_dash, set_dash, 10, 0, 1),
      KX_SWITCH(musterkram9_tag, enab_hatch, set_enab_hatch, 266, 1, 4),
      KX_SWITCH(musterkram9_tag, enab_gradient, set_enab_gradient, 266, 2, 4),
      KX_SWITCH(musterkram9_tag, enab_image, set_enab_image, 266, 4, 4),
      KX_SWITCH(verlaufkram, is_repeat, set_repeat, 268, 1, 4),
      KX_SWITCH(verlaufkram, is_mirror, set_mirror, 268, 2, 4),
      KX_SWITCH(verlaufkram, is_flip, set_flip, 268, 4, 4),
      KX_SWITCH(verlaufkram, is_keep_ratio, set_keep_ratio, 268, 8, 4),
      KX_SWITCH(verlaufkram, is_valid, set_valid, 268, 16, 4),
  };
#undef KX_SWITCH
  // Every byte 0x5A: bits 1, 3, 4 and 6 set, bits 0 and 2 clear.
  constexpr uint8_t kFill = 0x5A;
  const auto value = [](const uint8_t* p, size_t width) {
    uint32_t v = 0;
    std::memcpy(&v, p, width);
    return v;
  };
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.name);
    uint8_t record[sizeof(verlaufkram)];
    std::memset(record, kFill, sizeof record);
    const uint32_t preset = value(record + s.offset, s.width);
    if (!s.mask) EXPECT_TRUE(s.get(record)) << "a byte of 0x5A reads set";
    for (bool on : {true, false, true}) {
      s.set(record, on);
      EXPECT_EQ(s.get(record), on);
      const uint32_t expected = s.mask ? (on ? preset | s.mask : preset & ~s.mask) : (on ? 1u : 0u);
      EXPECT_EQ(value(record + s.offset, s.width), expected) << on;
      for (size_t i = 0; i < sizeof record; ++i)
        if (i < s.offset || i >= s.offset + s.width) ASSERT_EQ(record[i], kFill) << "byte " << i;
    }
  }
}

// The older font record's defaults: no name, style 0, 12 points and no use
// flags, which the font record takes as its 12 points.
TEST_F(KXCompositeRecordsTest, OlderFontRecordDefaults) {
  schriftkram_alt old;
  std::memset(&old, 0x5A, sizeof old);
  old.init();
  EXPECT_EQ(old.name[0], 0);
  EXPECT_EQ(+old.style, 0);
  EXPECT_EQ(+old.points, 12);
  EXPECT_EQ(old.face_use + old.style_use + old.size_use, 0);
  fontkram f;
  f.init();
  EXPECT_EQ(f.from_schriftkram_alt(cb(), &old), 6);
  EXPECT_EQ(+f.size.pt, 12);
  EXPECT_EQ(+f.style.style, 0);
  EXPECT_EQ(+f.size.use, 0);
}

}  // namespace
}  // namespace kxtest
