// The stored attribute records as texts and the older forms they carry: the
// gradient record into the gradient attribute, the insertion parameters in
// a fill record's name buffer, the font, sketch-style and thickness-table
// records' dump texts with the font size's three units, and the size unit
// routines under them.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxattrrecords.h"
#include "kx/kxconversions.h"
#include "kx/kxdebug.h"
#include "kx/kxhostvars.h"
#include "kx/kxobjattr14.h"
#include "kx/kxsketch14.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

// Gives each test its own bitmap of known names: "Cross", "Photo" and "Sunset" exist under three
// different resource types, so a lookup can fail both for an absent name and for a name of the
// wrong type.
class KXAttrRecordTextsTest : public KXTest {
 protected:
  // Reads the global on each call and keeps no copy, so a test gets the callback block that is
  // current at that moment.
  CallBackBlock* cb() { return gHostCallBack; }
  void SetUp() override {
    hatch = int32_t(host.Doc().NewResource(66, u"Cross").id);
    image = int32_t(host.Doc().NewResource(119, u"Photo").id);
    gradient = int32_t(host.Doc().NewResource(120, u"Sunset").id);
  }
  // Turns the char buffer into a string, so that EXPECT_EQ compares characters and not two
  // addresses.
  static std::string Text(const char* buffer) { return std::string(buffer); }
  int32_t hatch = 0, image = 0, gradient = 0;
};

// Collects debug output for as long as the object lives. The sink holds a pointer to this object,
// so it must not be copied or moved while registered. The destructor sets the sink to null and
// restores no earlier one, so two of these must not overlap.
class DebugLines {
 public:
  DebugLines() { kx_set_debug_sink(&Collect, this); }
  ~DebugLines() { kx_set_debug_sink(nullptr, nullptr); }
  std::vector<std::string> lines;

 private:
  // Static, because the sink is a plain function with a context pointer; self is the object the
  // constructor handed over. One sink call becomes one entry in lines.
  static void Collect(const TXString& text, void* self) { static_cast<DebugLines*>(self)->lines.push_back(Utf8(text)); }
};

// Fills the older record by hand, checks its unit scaling on a copy, then imports the unscaled
// original and follows it through metre mode, the dump and back to host units.
TEST_F(KXAttrRecordTextsTest, GradientFromTheOlderRecordAndItsDump) {
  verlaufkram r;
  r.init();
  r.lead1 = -5;
  r.lead2 = -7;
  kx_to_pstring(TXString("Sunset"), r.name);
  r.kind = 3;
  r.flags = verlauf14::kRepeat | verlauf14::kKeepRatio | verlauf14::kValid;
  // The import maps these by position: ints become word2, word3 and geometry, and the five reals
  // become x, y, i_length, j_length and angle.
  r.ints[0] = 11, r.ints[1] = 12, r.ints[2] = 4;
  const double reals[5] = {1.5, 2.5, 300, 400, 0.5};
  std::memcpy(r.reals, reals, sizeof reals);
  r.reserved[0] = 99;
  // Scaling the record's lengths once; the angle and the marker stay.
  verlaufkram scaled = r;
  // -9876 marks an unset real. Scaled like a length it would become -9.876 and no longer be
  // recognised as unset.
  scaled.reals[1] = -9876;
  scaled.set_units_scaled(cb(), true);
  // The second call must change nothing, because the record remembers its state: 1.5 becomes
  // 0.0015 once, not 0.0000015.
  scaled.set_units_scaled(cb(), true);
  EXPECT_TRUE(scaled.units_scaled());
  EXPECT_DOUBLE_EQ(scaled.reals[0], 0.0015);
  EXPECT_DOUBLE_EQ(scaled.reals[1], -9876);
  EXPECT_DOUBLE_EQ(scaled.reals[4], 0.5);
  // Switching the state off multiplies back, 0.4 to 400, and clears the remembered state.
  scaled.set_units_scaled(cb(), false);
  EXPECT_DOUBLE_EQ(scaled.reals[3], 400);
  EXPECT_FALSE(scaled.units_scaled());
  // The fixed forms.
  scaled.set_units_scaled_on(cb());
  EXPECT_TRUE(scaled.units_scaled());
  EXPECT_DOUBLE_EQ(scaled.reals[3], 0.4);
  scaled.set_units_scaled_off(cb());
  EXPECT_FALSE(scaled.units_scaled());
  EXPECT_DOUBLE_EQ(scaled.reals[3], 400);
  verlauf14 v;
  kxerror e;
  // Takes r and not the scaled copy, so the lengths arrive in host units and is_metre_mode() is
  // false below.
  v.import_tag(e, &r);
  EXPECT_TRUE(e.is_ok());
  EXPECT_EQ(v.index, -5);
  EXPECT_EQ(v.fill_index, -7);
  EXPECT_EQ(Utf8(v.name), "Sunset");
  EXPECT_EQ(v.kind, 3);
  EXPECT_TRUE(v.is_repeat() && v.is_keep_ratio() && v.is_valid());
  EXPECT_FALSE(v.is_mirror() || v.is_flip() || v.is_bit64() || v.is_metre_mode());
  EXPECT_EQ(v.word2, 11);
  EXPECT_EQ(v.word3, 12);
  EXPECT_EQ(v.geometry, 4);
  EXPECT_DOUBLE_EQ(v.x, 1.5);
  EXPECT_DOUBLE_EQ(v.j_length, 400);
  EXPECT_DOUBLE_EQ(v.angle, 0.5);

  TXString a, b, c;
  v.to_metre_mode(cb());
  v.dump(a, b, c);
  EXPECT_EQ(Utf8(a), "VL: FuellTyp = Gradient, index = -5, ind_fill = -7, Name = Sunset, Meter-Modus = J");
  EXPECT_EQ(Utf8(b), "VL: Valid = 1, Geom.-typ = 4; Repeat = 1, Mirr. = 0, Flip = 0, Maint.Rat. = 1");
  // Lengths print in metres, 300 as 0.30000. The angle is stored in radians and printed in
  // degrees: 0.5 * 180 / pi = 28.64789.
  EXPECT_EQ(Utf8(c), "VL: xoff = 0.00150, yoff = 0.00250; i_len = 0.30000, j_len = 0.40000, angle = 28.64789");
  v.set_host_units(cb(), true);
  EXPECT_TRUE(v.is_host_units());
  EXPECT_DOUBLE_EQ(v.i_length, 300);
  verlauf14 fresh;
  fresh.dump(a, b, c);
  // An attribute without an import has kind -23, which the dump names Error, and it starts in host
  // units.
  EXPECT_EQ(Utf8(a), "VL: FuellTyp = Error, index = 0, ind_fill = 0, Name = , Meter-Modus = N");

  // A null record: error 55 and the defaults.
  v.import_tag(e, nullptr);
  EXPECT_NE(Describe(e).find("|55|verlauf14::import_tag|a|NULL"), std::string::npos) << Describe(e);
  EXPECT_EQ(v.kind, -23);
  EXPECT_EQ(v.geometry, 1);
  EXPECT_TRUE(v.name.IsEmpty());

  // Names compare exactly.
  verlauf14 x, y;
  x.name = TXString("Sunset");
  y.name = TXString("SUNSET");
  EXPECT_FALSE(x.equals(&y));
  y.name = TXString("Sunset");
  // The index takes no part in equals(): 9 against the default 0 still counts as equal.
  y.index = 9;
  EXPECT_TRUE(x.equals(&y));
}

// The fill record's name buffer has two tenants: the name at the front and, from byte 70, a text
// of nine fields between asterisks. The test writes the text, reads it back, then feeds it
// malformed and oversized input.
TEST_F(KXAttrRecordTextsTest, InsertionParametersInTheFillRecord) {
  musterkram9_tag m;
  m.init();
  m.set_name(TXString("Photo"));
  verlauf14 v;
  v.kind = 2;
  v.flags = verlauf14::kRepeat | verlauf14::kValid;
  v.word2 = 3, v.word3 = -4, v.geometry = 5;
  v.x = 1000, v.y = 2000, v.i_length = 300, v.j_length = -9876, v.angle = 0.25;
  // Writing does not look at the kind, while reading does: the text is written here under kind 4,
  // and the first read below is refused until FuellArt is 2.
  m.FuellArt = 4;
  m.set_verlauf_einfuegeparameter(cb(), &v);
  // The attribute keeps its units; the text holds metre mode.
  EXPECT_FALSE(v.is_metre_mode());
  EXPECT_DOUBLE_EQ(v.x, 1000);
  // The text area is padded with blanks, so they are trimmed before the comparison.
  const std::string text(reinterpret_cast<const char*>(m.name + 70), 185);
  // Field order is flags, word2, word3, geometry, x, y, i_length, j_length, angle. The flags 49 =
  // 32 + 16 + 1 are repeat, valid and the metre mode bit added for the text. 1000 is written as
  // 1.0, but the unset marker -9876 goes in unscaled.
  EXPECT_EQ(text.substr(0, text.find_last_not_of(' ') + 1),
            "*49*3*-4*5*1.0000000000000*2.0000000000000*0.3000000000000*-9876.0000000000000*0.2500000000*");
  TXString name;
  m.get_name(name);
  EXPECT_EQ(Utf8(name), "Photo");

  // Only images and gradients read it.
  verlauf14 back;
  EXPECT_FALSE(m.get_verlauf_einfuegeparameter(cb(), &back));
  m.FuellArt = 2;
  ASSERT_TRUE(m.get_verlauf_einfuegeparameter(cb(), &back));
  // The kind is not one of the nine fields; it comes back as 2 with the record's FuellArt of 2.
  EXPECT_EQ(back.kind, 2);
  EXPECT_EQ(back.flags, 49);
  EXPECT_EQ(back.word3, -4);
  EXPECT_EQ(back.geometry, 5);
  EXPECT_TRUE(back.is_metre_mode());
  EXPECT_DOUBLE_EQ(back.x, 1.0);
  EXPECT_DOUBLE_EQ(back.j_length, -9876);
  EXPECT_DOUBLE_EQ(back.angle, 0.25);
  back.to_host_units(cb());
  EXPECT_DOUBLE_EQ(back.i_length, 300);

  // An empty field keeps the default; a text without nine fields is no text.
  const struct {
    const char* text;
    bool ok;
    int32_t word2;
    double angle;
  } cases[] = {
      {"*1**7*2*1*2*3*4*5*", true, 0, 5},
      {"*1*2*7*2*1*2*3*4*", false, 0, 0},
      {"1*2*7*2*1*2*3*4*5*", false, 0, 0},
  };
  for (const auto& t : cases) {
    // Clears the area first, so that no rest of a longer earlier text follows a shorter one.
    m.clear_insertion_text();
    std::memcpy(m.name + 70, t.text, std::strlen(t.text));
    verlauf14 r;
    // A value that is neither the default nor in the texts: finding 0 afterwards proves that the
    // target is reset, on failure too.
    r.word2 = 77;
    EXPECT_EQ(m.get_verlauf_einfuegeparameter(cb(), &r), t.ok) << t.text;
    EXPECT_EQ(r.word2, t.word2) << t.text;
    EXPECT_DOUBLE_EQ(r.angle, t.angle) << t.text;
    if (t.ok) EXPECT_EQ(r.geometry, 2) << t.text;
    if (!t.ok) EXPECT_EQ(r.kind, -23) << t.text;
  }

  // A text longer than 182 characters leaves the record as it was.
  m.clear_insertion_text();
  const std::vector<uint8_t> before(m.name, m.name + 256);
  verlauf14 big;
  // Even divided by 1000, each length is 1e37: 38 digits, a point and 13 decimals make 52
  // characters, and four of them make 208, already beyond 182.
  big.x = big.y = big.i_length = big.j_length = 1e40;
  DebugLines debug;
  m.set_verlauf_einfuegeparameter(cb(), &big);
  EXPECT_EQ(std::vector<uint8_t>(m.name, m.name + 256), before);
  ASSERT_EQ(debug.lines.size(), 1u);
  EXPECT_EQ(debug.lines[0], "!!!!!!FEHLER: musterkram9_tag::set_verlauf_einfuegeparameter failed\n");
  EXPECT_FALSE(m.get_verlauf_einfuegeparameter(cb(), nullptr));
  EXPECT_EQ(debug.lines.back(), "musterkram9_tag::get_verlauf_einfuegeparameter: v NULL\n");
}

// Without a host a fill record keeps its insertion text and a class record
// answers class 0, though the module has a host of its own.
TEST_F(KXAttrRecordTextsTest, ANullHostWritesNothingAndAnswersZero) {
  // The premise of the test: with a global host present, a routine that fell back on it for a null
  // argument would be caught.
  ASSERT_NE(gHostCallBack, nullptr);
  const int32_t posts = JD_GetClassByName(cb(), TXString("Posts"));
  JD_SetActiveClass(cb(), posts);
  // Class 0 is also the answer without a host, so an active class of 0 would make both runs of the
  // class case look alike.
  ASSERT_NE(posts, 0);
  musterkram9_tag m;
  m.init();
  m.FuellArt = 2;
  verlauf14 v;
  v.kind = 2;
  kk k;
  k.init();
  const struct {
    const char* what;
    // Answers true if the call had its effect with the given host; the loop expects true for the
    // real one and false for null.
    std::function<bool(CallBackBlock*)> written;
  } cases[] = {
      {"insertion text",
       [&](CallBackBlock* host) {
         // Without this the asterisk left by the run with a host would still be there in the null
         // run and pass for a fresh write.
         m.clear_insertion_text();
         m.set_verlauf_einfuegeparameter(host, &v);
         return m.name[70] == '*';
       }},
      {"class index", [&](CallBackBlock* host) { return k.class_index_or_active(host) == posts; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.written(cb()));
    EXPECT_FALSE(c.written(nullptr));
  }
  // The loop shows just that the answer differs from the active class; this pins it to 0.
  EXPECT_EQ(k.class_index_or_active(nullptr), 0);
}

// Checks the resource lookup by kind, the pulldown menu entry chosen for a fill, and the dump
// text.
TEST_F(KXAttrRecordTextsTest, FillRecordResourceCheckAndMenu) {
  struct Case {
    int32_t kind;
    const char* name;
    bool used, byClass, ok;
  };
  // Kinds 1, 2 and 3 look for a hatch, an image and a gradient, so "Sunset" passes as kind 3 and
  // fails as kind 1. A fill that is unused, by class or of kind 4 passes even with a missing name.
  const Case cases[] = {
      {1, "Cross", true, false, true},   {1, "Sunset", true, false, false}, {3, "Sunset", true, false, true},
      {2, "Photo", true, false, true},   {2, "Cross", true, false, false},  {1, "Missing", true, false, false},
      {1, "Missing", false, false, true}, {1, "Missing", true, true, true}, {4, "Missing", true, false, true},
  };
  for (const Case& c : cases) {
    musterkram9_tag m;
    m.init();
    m.FuellArt = c.kind;
    m.CH = c.used;
    m.UseCl = c.byClass;
    m.set_name(TXString(c.name));
    EXPECT_EQ(m.check_resource(cb()), c.ok) << c.kind << c.name;
    TXString marked;
    m.mark_missing_name(cb(), marked);
    EXPECT_EQ(Utf8(marked), c.ok ? std::string(c.name) : "? " + std::string(c.name) + " ?");
  }

  struct Menu {
    uint8_t byClass;
    int32_t kind, pattern, index;
  };
  // By class wins over the kind and gives 8. Kind 4 depends on the pattern: 0 gives 1, 1 gives 2,
  // and 5 gives 3. The kinds 5 and -23 end at 2.
  const Menu menus[] = {{1, 1, 1, 8}, {0, 1, 1, 4}, {0, 2, 1, 7}, {0, 3, 1, 6}, {0, 4, 0, 1},
                        {0, 4, 1, 2}, {0, 4, 5, 3}, {0, 5, 1, 2}, {0, -23, 0, 2}};
  for (const Menu& t : menus) {
    musterkram9_tag m;
    m.init();
    m.UseCl = t.byClass, m.FuellArt = t.kind, m.Pat8 = t.pattern;
    EXPECT_EQ(m.menu_index(), t.index) << t.kind << " " << t.pattern;
    TXString text;
    m.menu_text(cb(), text);
    TXString expected;
    kx_get_string_nr(cb(), expected,
                     TXString("RUZovededIzedodizu1/Strings/14539 kKXFillstylePulldownMenuStrings.ydstrings"),
                     int16_t(t.index));
    // Guards the next comparison, which two empty strings would also pass.
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(Utf8(text), Utf8(expected));
  }

  musterkram9_tag m;
  m.init();
  m.set_name(TXString("Cross"));
  m.FuellArt = 1, m.CH = 1, m.Flags = 5;
  char buffer[400];
  m.dump(buffer, sizeof buffer);
  EXPECT_EQ(Text(buffer),
            "Pat8=1,Hatch=<Cross>,CH=1,IsHatchDummy=0,UseCl=0,EnabCl=1,EnabHatch=1,EnabGradient=0,EnabImage=1,IsFP=1,"
            "FuellArt=1,Flags=5");
}

TEST_F(KXAttrRecordTextsTest, FontRecordTextsAndSizeUnits) {
  // Millimetres per point: an inch has 25.4 mm and 72 points, so 10 points are about 3.528 mm.
  const double p = 25.4 / 72;
  // Points 10, both reals unset: millimetres and world from the points.
  schriftgroessekram_tag s;
  s.init();
  s.pt = 10;
  s.normalise(cb());
  EXPECT_DOUBLE_EQ(s.mm_value, 10 * p);
  EXPECT_NEAR(s.wc, kx_points_to_world(cb(), 10), 1e-12);
  EXPECT_EQ(s.mode, 2);
  // Mode 1 without millimetres takes the world size.
  schriftgroessekram_tag w;
  w.init();
  // 0 points count as no size and the millimetres are still unset, which leaves the world size as
  // the one source for the other two.
  w.mode = 1, w.pt = 0, w.wc = 3 * 25.4 / 72 * 12;
  w.normalise(cb());
  EXPECT_NEAR(w.mm_value, kx_world_to_mm(cb(), w.wc), 1e-12);
  EXPECT_EQ(w.pt, int16_t(kx_mm_to_points(cb(), w.mm_value)));
  EXPECT_EQ(w.mode, 1);
  // Nothing valid: nothing changes.
  schriftgroessekram_tag none;
  none.init();
  none.pt = 0;
  none.normalise(cb());
  EXPECT_EQ(none.wc, -9876.0);

  char buffer[400];
  s.use = 1;
  s.dump(cb(), buffer, sizeof buffer);
  char expected[200];
  std::snprintf(expected, sizeof expected, "SG (J) = 10 Pt (%.8f mm, %.10f WC, Modus = pt)", 10 * p,
                kx_points_to_world(cb(), 10));
  EXPECT_EQ(Text(buffer), expected);

  // A font missing here dumps as the default font; a present one stays.
  fontkram f;
  f.init();
  f.face.use = 1;
  kx_to_pstring(TXString("Nowhere Sans"), f.face.name);
  f.style.use = 1, f.style.style = 3;
  f.dump(cb(), buffer, sizeof buffer);
  std::snprintf(expected, sizeof expected, "SA (J) = <Arial> SG (N) = 12 Pt (%.8f mm, %.10f WC, Modus = pt) Stil (J) = <3>",
                12 * p, kx_points_to_world(cb(), 12));
  EXPECT_EQ(Text(buffer), expected);
  // Dumping is not read-only: it stores the substitute font's index in the record.
  EXPECT_EQ(f.face.index, gSDK->GetFontIndexByName(TXString("Arial")));
  schriftartkram g;
  g.init();
  g.use = 1;
  kx_to_pstring(TXString("Georgia"), g.name);
  g.dump(cb(), buffer, sizeof buffer);
  EXPECT_EQ(Text(buffer), "SA (J) = <Georgia>");
  kx_to_pstring(TXString("Nowhere Sans"), g.name);
  // resolve() itself does not substitute; a missing font answers the unset marker, and the default
  // font comes in with the dump.
  EXPECT_EQ(g.resolve(cb()), -9876);

  // The size routines: the host's document units here are millimetres.
  const double f1 = kx_get_length_scale();
  EXPECT_DOUBLE_EQ(kx_points_to_mm(cb(), 12), 12 * p);
  // Points are rounded to the nearest whole number: 4.3 mm is 12.19 and gives 12, 4.1 mm is 11.62
  // and gives 12, 3.9 mm is 11.06 and gives 11.
  EXPECT_DOUBLE_EQ(kx_mm_to_points(cb(), 4.3), 12);
  EXPECT_DOUBLE_EQ(kx_mm_to_points(cb(), 4.1), 12);
  EXPECT_DOUBLE_EQ(kx_mm_to_points(cb(), 3.9), 11);
  // The world size is the host's own conversion times the module's length scale, so both factors
  // must stay in step.
  EXPECT_NEAR(kx_points_to_world(cb(), 72), f1 * JD_PointsToWorld(cb(), 72.0), 1e-12);
  EXPECT_NEAR(kx_world_to_mm(cb(), kx_mm_to_world(cb(), 12.5)), 12.5, 1e-9);
  EXPECT_NEAR(kx_points_to_mm_via_world(cb(), 12), 12 * p, 1e-9);
  EXPECT_DOUBLE_EQ(kx_world_to_points(cb(), kx_points_to_world(cb(), 14)), 14);
  EXPECT_DOUBLE_EQ(kx_mm_to_points_via_world(cb(), 12 * p), 12);
}

TEST_F(KXAttrRecordTextsTest, SketchStyleAndThicknessTableTexts) {
  skizzenstilkram s;
  s.init();
  char buffer[400];
  s.dump(buffer, sizeof buffer);
  EXPECT_EQ(Text(buffer), "Dokumentskizzenstil");
  // Flag 4 takes precedence over flag 1: together they dump as None, while flag 1 alone shows the
  // name.
  s.flags = 1 | 4;
  s.dump(buffer, sizeof buffer);
  EXPECT_EQ(Text(buffer), "None");
  s.flags = 1;
  std::strcpy(s.name, "Rough");
  s.values[2] = 7;
  s.dump(buffer, sizeof buffer);
  EXPECT_EQ(Text(buffer), "Name: <Rough>");
  kxsketchstyle14 k;
  s.to_kxsketchstyle14(&k);
  EXPECT_EQ(Utf8(k.name), "Rough");
  EXPECT_EQ(k.flags, 1);
  EXPECT_EQ(k.values[2], 7);

  liniendickentabelle t;
  t.init();
  t.count = 2;
  t.mils[0] = 10, t.mils[1] = 50;
  t.flags = 3;
  t.dump(buffer, sizeof buffer);
  // The dump puts no separator between the count and the first entry, so count 2 and thickness 10
  // read as "210". The brackets hold millimetres: 10 mils * 0.0254 = 0.254.
  EXPECT_EQ(Text(buffer), "Version = 10, Flags = 3, #LD = 2" "10 (0.25400) / 50 (1.27000) / ");
  // The text stays below 254 characters.
  t.count = 100;
  for (int16_t& m : t.mils) m = 1000;
  t.dump(buffer, sizeof buffer);
  EXPECT_LT(std::strlen(buffer), 254u);
  EXPECT_GT(std::strlen(buffer), 230u);
  liniendickentabelle14 c;
  t.to_liniendickentabelle14(&c);
  EXPECT_EQ(c.count, 100);
  // The entry number may equal the count: 100 is still valid, and 101 answers 0.
  EXPECT_EQ(c.get_entry(100), 1000);
  EXPECT_EQ(c.get_entry(101), 0);
}

TEST_F(KXAttrRecordTextsTest, CompositeRecordFrameGoesToTheDebugOutput) {
  attrkram10 a;
  a.init();
  DebugLines debug;
  a.dump_frame(TXString("Rahmen"));
  // Opening and closing line arrive as two separate sink calls, each with its own line end.
  EXPECT_EQ(debug.lines, (std::vector<std::string>{"##>Rahmen: Attrkram10>##\n", "##<Rahmen: Attrkram10 ENDE<##\n"}));
}

// The fill attribute carries its insertion parameters through the record.
TEST_F(KXAttrRecordTextsTest, FillAttributeKeepsItsInsertionParametersThroughTheRecord) {
  musterkram14 m;
  m.set_used(true);
  m.set_kind(musterkram14::kImage);
  m.set_name(TXString("Photo"));
  verlauf14 v;
  v.kind = 2;
  v.x = 120, v.i_length = 800, v.angle = 1.25;
  v.set_repeat(true);
  v.set_valid(true);
  m.set_verlauf(cb(), &v);
  musterkram9_tag r{};
  kxerror e;
  m.export_tag(e, &r);
  ASSERT_TRUE(e.is_ok());
  EXPECT_EQ(r.name[70], '*');
  musterkram14 back;
  back.import_tag(e, &r);
  ASSERT_TRUE(e.is_ok());
  EXPECT_TRUE(back.has_verlauf());
  verlauf14 got;
  ASSERT_TRUE(back.get_verlauf(cb(), &got));
  // The record's text holds metres, 120 as 0.12, so the lengths are brought to host units before
  // they are compared.
  got.to_host_units(cb());
  EXPECT_DOUBLE_EQ(got.x, 120);
  EXPECT_DOUBLE_EQ(got.i_length, 800);
  EXPECT_DOUBLE_EQ(got.angle, 1.25);
  EXPECT_TRUE(got.is_repeat());
  // A record without the text gives the defaults of a resolved fill.
  musterkram9_tag plain{};
  plain.init();
  plain.FuellArt = 2;
  plain.CH = 1;
  plain.set_name(TXString("Photo"));
  musterkram14 other;
  other.import_tag(e, &plain);
  verlauf14 defaults;
  other.get_verlauf(cb(), &defaults);
  EXPECT_DOUBLE_EQ(defaults.i_length, 0);
}

TEST_F(KXAttrRecordTextsTest, ArrowheadRecordTextsAndHostSize) {
  pfeilartkram a;
  a.init();
  // Check is dumped as a yes/no value, so 5 prints as 1.
  a.Art = 3, a.Check = 5;
  char buffer[200];
  a.dump(buffer, sizeof buffer);
  EXPECT_EQ(Text(buffer), "Art = 3, Check = 1, EC = 1, UC = 0");
  pfeilgroessekram g;
  g.init();
  const struct {
    double mm;
    int16_t units;
  } sizes[] = {{10, 6450}, {50, 32252}, {110, 32767}, {-1, -9876}};
  for (const auto& c : sizes) {
    g.size_mm = c.mm;
    // Back to unset, since a size already stored would be returned without looking at the
    // millimetres.
    g.size_units = -1;
    EXPECT_EQ(g.host_size(), c.units) << c.mm;
    EXPECT_EQ(g.size_units, c.units < 0 ? -1 : c.units) << c.mm;
  }
  g.size_mm = 10, g.size_units = 7, g.Check = 1;
  // The stored 7 wins, although 10 mm would compute to 6450.
  EXPECT_EQ(g.host_size(), 7);
  g.dump(buffer, sizeof buffer);
  EXPECT_EQ(Text(buffer), "Groesse[mm,KD] = [10.000,7], Check = 1, EC = 1, UC = 0");
}

TEST_F(KXAttrRecordTextsTest, TextureRecordPartsNamesAndResource) {
  const int32_t brick = int32_t(host.Doc().NewResource(97, u"Brick").id);
  texturekram_b t;
  t.init();
  // The first name goes to cs2, the other three to the parts. 88 characters still fit; a name of
  // 89 is left out entirely and not shortened.
  t.names_from(TXString("Brick"), TXString(std::string(88, 'a')), TXString(std::string(89, 'b')), TXString("Tile"));
  EXPECT_EQ(std::string(t.cs2), "Brick");
  EXPECT_EQ(std::strlen(t.names[0]), 88u);
  EXPECT_EQ(std::strlen(t.names[1]), 0u);
  EXPECT_EQ(std::string(t.names[2]), "Tile");

  // Which parts a selector addresses.
  struct Case {
    int16_t tolo, count;
    int32_t selector;
    bool first, second, third;
  };
  // The selector is not a part number, and its reading depends on TOLO: with 68, selector 2 means
  // the third part, with 89, selector 3 means the second. 7 takes the parts that count allows, and
  // a selector that does not belong to the TOLO takes none.
  const Case cases[] = {
      {68, 3, 1, true, false, false}, {68, 3, 2, false, false, true}, {89, 3, 3, false, true, false},
      {68, 3, 7, true, true, true},   {68, 3, 6, false, false, false}, {83, 2, 4, true, false, false},
      {83, 2, 5, false, true, false}, {83, 2, 7, true, true, false},  {24, 3, 6, true, false, false},
      {68, 1, 7, true, false, false}, {68, 0, 7, false, false, false}, {68, 2, 1, false, false, false},
  };
  for (const Case& c : cases) {
    t.TOLO = c.tolo, t.count = c.count;
    // All three start true, so parts_for must also clear the parts it does not address.
    bool a = true, b = true, d = true;
    t.parts_for(c.selector, a, b, d);
    EXPECT_EQ(std::vector<bool>({a, b, d}), std::vector<bool>({c.first, c.second, c.third}))
        << c.tolo << " " << c.count << " " << c.selector;
  }
  t.CH = 0;
  bool a = true, b = true, d = true;
  t.parts_for(7, a, b, d);
  EXPECT_FALSE(a || b || d);
  t.CH = 1;

  // Three parts to one.
  t.count = 3;
  t.index[2] = 42;
  t.part_use[2] = 1;
  // Moves index, name and use flag of the third part into the first slot and sets the count to 1.
  t.keep_third_part();
  EXPECT_EQ(t.count, 1);
  EXPECT_EQ(t.index[0], 42);
  EXPECT_EQ(std::string(t.names[0]), "Tile");
  EXPECT_EQ(t.part_use[0], 1);
  t.index[1] = 7;
  t.keep_second_part();  // one part: nothing
  EXPECT_EQ(t.index[0], 42);
  t.set_use_class(true);
  // The class flag and all three part flags are set, 1 + 3 = 4, even though count is 1 here.
  EXPECT_EQ(t.UseC + t.part_use[0] + t.part_use[1] + t.part_use[2], 4);
  t.set_use_class(false);

  // The whole-object texture in the document.
  t.index[0] = brick;
  EXPECT_TRUE(t.check_resource(cb()));
  TXString shown;
  t.mark_missing_name(cb(), shown);
  EXPECT_EQ(Utf8(shown), "Brick");
  // index[0] still points to the brick texture, yet the check fails: it goes by the name in cs2.
  std::strcpy(t.cs2, "Cross");  // a hatch, not a texture
  EXPECT_FALSE(t.check_resource(cb()));
  t.mark_missing_name(cb(), shown);
  EXPECT_EQ(Utf8(shown), "? Cross ?");
  t.UseC = 1;
  EXPECT_TRUE(t.check_resource(cb()));
  t.UseC = 0, t.index[0] = 0;
  TXString none;
  kx_get_string_nr(cb(), none,
                   TXString("RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings"), 15);
  // The text comes from the string file and its length is not known here, so the copy is bounded
  // by the size of cs2.
  std::snprintf(t.cs2, sizeof t.cs2, "%s", none.GetStdString().c_str());
  EXPECT_TRUE(t.check_resource(cb()));
  t.mark_missing_name(cb(), shown);
  EXPECT_EQ(Utf8(shown), Utf8(none));

  texturekram_b d2;
  d2.init();
  std::strcpy(d2.cs2, "Brick");
  d2.index[0] = 5;
  d2.TOLO = 68, d2.count = 3, d2.part_use[1] = 1;
  char buffer[600];
  d2.dump(buffer, sizeof buffer);
  // The angle brackets after each index hold the part names, empty here, and the last group lists
  // the three part flags, of which the second is set.
  EXPECT_EQ(Text(buffer),
            "CH = 1, cs2= <Brick>, (5 <>, 0 <>, 0 <>), TOLO = 68, #Textures = 3, Modus = 7, ENAC = 0, UseC = 0 (0,1,0)");
  char name[300];
  kx_texture_name_by_index(brick, name, sizeof name);
  EXPECT_EQ(std::string(name), "Brick");
}

}  // namespace
}  // namespace kxtest
