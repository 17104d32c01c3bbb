// The colour, line-type, thickness, line and opacity attributes: reading
// from objects and the document defaults, applying over object trees, their
// older records and the line-type searches over the document's dash data.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "IHostColorTable.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxaccessories.h"
#include "kx/kxattr14.h"
#include "kx/kxcolors.h"
#include "kx/kxklassenkram.h"
#include "kx/kxobjects.h"
#include "ydhost/Document.h"
#include "ydhost/KxHostState.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;

// Fixture for the tests below. It turns document ids into handles and builds line types and
// thickness tables through the same host calls the attributes use, so that each test can state its
// setup in a few lines.
class KXAttr14Test : public KXTest {
 protected:
  // A container id puts the new object inside that group, which the tree tests rely on. The
  // default 0 names no group.
  ObjectId New(int16_t type, ObjectId container = 0) { return host.Doc().NewObject(type, container).id; }
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  CallBackBlock* cb() { return gHostCallBack; }
  // A line type of the document with these segment lengths: its index.
  int32_t LineType(std::vector<double> seq, uint8_t flag = 1) {
    // The host answers with a negative number for a dash line type, while the attributes keep the
    // positive index. The sign is turned here once, so a test that sets the style on an object has
    // to write -k again.
    return -gSDK->GetDashLineType(seq.data(), int16_t(seq.size()), flag);
  }
  // Looks the colour up as a table index. Components are 16 bits wide, so full red is 65535 and
  // not 255.
  int16_t Index(uint16_t r, uint16_t g, uint16_t b) { return kx_rgb_to_color_index(cb(), r, g, b); }
  // Preference 51: the document's thickness table.
  void ThicknessTable(std::vector<uint8_t> entries) {
    // The table is handed over as 1000 bytes with zeros behind the given entries. The copy does
    // not check its length, so a caller must not pass more than 1000 entries. Attributes count
    // positions from 1: with {5, 10} the value 10 is position 2.
    std::vector<uint8_t> table(1000, 0);
    std::copy(entries.begin(), entries.end(), table.begin());
    JD_SetPreference(cb(), 51, table.data());
  }
};

// ------------------------------------------------------------------ colour
TEST_F(KXAttr14Test, FreshColourDumpsItsDefaults) {
  farbkram14 f;
  char text[512];
  f.dump(text, sizeof text);
  const std::string s = text;
  EXPECT_NE(s.find("RGB(0,0,0)),BC="), std::string::npos) << s;
  EXPECT_NE(s.find("RGB(65535,65535,65535))"), std::string::npos) << s;
  EXPECT_NE(s.find("FGC=1,BGC=1,en_c=1,use_c=0,is_pen=0,uo1=0"), std::string::npos) << s;
  // The three switches that start on, FGC, BGC and en_c, share the bits 2, 4 and 8, which makes
  // the word 14.
  EXPECT_EQ(f.get_flag_word(), 2 | 4 | 8);
  farbkram14 g;
  // 14 | 1 | 16 | 32 is 63, so all six switches must come on, including the three that were off in
  // the fresh attribute.
  g.set_flag_word(f.get_flag_word() | 1 | 16 | 32);
  EXPECT_TRUE(g.use_c && g.is_pen && g.uo1 && g.en_c && g.FGC && g.BGC);
  // In two's complement -1 has all bits set, so plain masking would switch everything on. The
  // expected result is the opposite.
  g.set_flag_word(-1);  // a negative word has no bits
  EXPECT_FALSE(g.use_c || g.en_c || g.FGC || g.BGC || g.is_pen || g.uo1);
}

// Each row sets the switches, queues at most one answer for the simulated pop-up, and then checks
// both sides: what the pop-up was shown with and what the attribute holds afterwards.
TEST_F(KXAttr14Test, PickedColourGoesWhereTheSwitchesSay) {
  ydhost::KxHostSettings& settings = ydhost::KxHostSettingsOf(host);
  struct Case {
    bool foreground, uo1, en_c, use_c;
    bool answered;
    int16_t chosen;
    bool chosenByClass;
    int16_t startColor;
    bool startByClass;
    int16_t fc, bc;
    uint8_t useC, fgc, bgc;
  } cases[] = {
      // foreground: FC only, FGC on; the pop-up starts with FC
      {true, false, true, false, true, 300, false, 401, false, 300, 402, 0, 1, 0},
      // background: BC only, BGC on; starts with BC
      {false, false, true, false, true, 300, false, 402, false, 401, 300, 0, 0, 1},
      // both colours: into FC and BC, both switches on
      {false, true, true, false, true, 300, false, 402, false, 300, 300, 0, 1, 1},
      // by class chosen: the colours stay
      {true, false, true, true, true, 300, true, 401, true, 401, 402, 1, 1, 0},
      // by class not offered: starts without it, the answer cannot give it
      {true, false, false, true, true, 300, true, 401, false, 300, 402, 0, 1, 0},
      // the user closes the pop-up: nothing changes
      {true, true, true, true, false, 300, false, 401, true, 401, 402, 1, 0, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n++);
    farbkram14 f;
    // The two colours differ from each other and from the answer 300, and both switches start off,
    // so a value written to the wrong side shows up at once.
    f.FC = 401, f.BC = 402, f.FGC = 0, f.BGC = 0;
    f.uo1 = c.uo1, f.en_c = c.en_c, f.use_c = c.use_c;
    // Showings and answers pile up in the host settings. Without clearing them, the count of one
    // below would fail from the second row on.
    settings.paletteShowings.clear();
    settings.paletteChoices.clear();
    // With no answer queued, the pop-up counts as closed by the user and pick_color returns false.
    if (c.answered) settings.paletteChoices.push_back({c.chosen, c.chosenByClass});
    EXPECT_EQ(f.pick_color(cb(), 7, c.foreground, 20, 30), c.answered);
    // This has to stop the test on failure, because the next line takes element 0.
    ASSERT_EQ(settings.paletteShowings.size(), 1u);
    const auto& shown = settings.paletteShowings[0];
    EXPECT_EQ(shown.dialog, 7);
    EXPECT_EQ(shown.startColor, c.startColor);
    EXPECT_EQ(shown.startByClass, c.startByClass);
    // The class choice is offered exactly when en_c is on, whatever use_c says. In the fifth row
    // use_c is 1 but en_c is 0, so the pop-up neither offers the class nor starts with it.
    EXPECT_EQ(shown.classOffered, c.en_c);
    // at the point, at no control
    EXPECT_EQ(shown.control, 0);
    EXPECT_EQ(shown.left, 20);
    EXPECT_EQ(shown.top, 30);
    EXPECT_EQ(f.FC, c.fc);
    EXPECT_EQ(f.BC, c.bc);
    EXPECT_EQ(f.use_c, c.useC);
    EXPECT_EQ(f.FGC, c.fgc);
    EXPECT_EQ(f.BGC, c.bgc);
  }
  // A classic palette index is handed on as its colour-table entry.
  farbkram14 f;
  // The last row queued nothing, so this is the first answer in the list. 5 is a classic palette
  // index, unlike the 300 above, and must not arrive in FC as a plain 5.
  settings.paletteChoices.push_back({5, false});
  ASSERT_TRUE(f.pick_color(cb(), 7, true, 1, 1));
  EXPECT_EQ(f.FC, kx_color_to_table(cb(), 5));
  // The rectangle's corner is the point only when all four values are positive.
  struct Rect {
    // The corner counts as given once all four values are above zero, and their order is not
    // looked at: {40, 50, 60, 1} still opens at 40, 50 although its bottom lies above its top. A
    // single 0 or -1 falls back to the point 3, 4.
    int32_t left, top, right, bottom;
    int32_t atX, atY;
  } rects[] = {{40, 50, 60, 70, 40, 50}, {0, 50, 60, 70, 3, 4},  {40, 0, 60, 70, 3, 4},
               {40, 50, 0, 70, 3, 4},    {40, 50, 60, 0, 3, 4},   {40, 50, 60, -1, 3, 4},
               {40, 50, 60, 1, 40, 50},  {1, 1, 1, 1, 1, 1}};
  for (const Rect& r : rects) {
    settings.paletteShowings.clear();
    f.pick_color_in_rect(cb(), 7, false, 3, 4, r.left, r.top, r.right, r.bottom);
    ASSERT_EQ(settings.paletteShowings.size(), 1u);
    EXPECT_EQ(settings.paletteShowings[0].left, r.atX);
    EXPECT_EQ(settings.paletteShowings[0].top, r.atY);
  }
}

// Covers the rounding between the two component widths, then the way a colour takes through the
// table index that the attribute stores.
TEST_F(KXAttr14Test, ComponentsConvertBetweenEightAndSixteenBits) {
  // One 8-bit step is 257 wide, since 255 * 257 = 65535. So 32896 = 128 * 257 gives 128, while 128
  // lies just below half a step and gives 0, and 129 just above it gives 1. Values outside the
  // range are limited: 70000 to 255, -300 to 0.
  const struct {
    int32_t in, out;
  } cases[] = {{65535, 255}, {32896, 128}, {128, 0}, {129, 1}, {0, 0}, {70000, 255}, {-300, 0}};
  for (auto c : cases) EXPECT_EQ(farbkram14::component_16_to_8(c.in), c.out) << c.in;
  EXPECT_EQ(farbkram14::component_8_to_16(255), 65535);
  farbkram14 f;
  f.set_fg_rgb8(255, 0, 0);
  uint8_t r, g, b;
  f.get_fg_rgb8(r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);

  // Host RGB values both ways, and the colour-table records of both colours.
  RGBColor green{0, 65535, 0}, blueish{0, 0, 65535};
  f.set_fg_from_rgb(green);
  f.set_bg_from_rgb(blueish);
  RGBColor fg{}, bg{};
  f.get_fg_rgb(fg);
  f.get_bg_rgb(bg);
  EXPECT_EQ(fg.green, 65535);
  EXPECT_EQ(fg.red, 0);
  EXPECT_EQ(bg.blue, 65535);
  EXPECT_EQ(bg.green, 0);
  // The records start zeroed, and the expected one is fetched by the index in BC, so the
  // comparison ties the background record to its table entry.
  HostColorRecord fore{}, back{}, expected{};
  ASSERT_TRUE(f.get_fg_color_record(cb(), fore));
  ASSERT_TRUE(f.get_bg_color_record(cb(), back));
  ASSERT_TRUE(kx_get_table_color_record(cb(), f.BC, expected));
  EXPECT_EQ(back.c, expected.c);
  EXPECT_EQ(back.k, expected.k);
  // Green and blue need different amounts of yellow, so equal values here would mean that both
  // calls described the same colour.
  EXPECT_NE(fore.y, back.y);
}

// Pen and fill colours sit in one record on the object. Writing the pen must therefore leave the
// fill's by-class state as it was, for an object as well as for the document defaults.
TEST_F(KXAttr14Test, PenColourKeepsTheFillFollowingItsClass) {
  const ObjectId rect = New(ydhost::kBoxNode);
  JD_SetFillColorByClass(cb(), H(rect));
  ASSERT_TRUE(JD_GetFillColorByClass(cb(), H(rect)));
  farbkram14 pen;
  pen.init_pen();
  pen.FC = pen.BC = Index(65535, 0, 0);
  pen.apply_pen(cb(), H(rect));
  ColorRecord c{};
  JD_GetColors(cb(), H(rect), &c);
  // The record holds unsigned indices and the lookup returns a signed one, so the cast is needed
  // for a like-for-like comparison.
  EXPECT_EQ(c.penFore, uint16_t(Index(65535, 0, 0)));
  EXPECT_TRUE(JD_GetFillColorByClass(cb(), H(rect)));
  EXPECT_FALSE(JD_GetPenColorByClass(cb(), H(rect)));

  // So does the pen of the document defaults: the defaults' fill state is
  // asked for through the wide interface.
  JD_SetDefaultFillColorByClass(cb());
  // Counts are taken before the call and compared as differences, because the log already holds
  // entries from the setup.
  const size_t asked = host.Log().Count("ISDK::GetDefaultFillColorByClass");
  const size_t numbered = host.Log().Count("JD_GetDefaultFillColorByClass");
  // A null object means the document defaults.
  pen.apply_pen(cb(), nullptr);
  EXPECT_EQ(host.Log().Count("ISDK::GetDefaultFillColorByClass"), asked + 1);
  EXPECT_EQ(host.Log().Count("JD_GetDefaultFillColorByClass"), numbered);
  EXPECT_TRUE(JD_GetDefaultFillColorByClass(cb()));
  ColorRecord d{};
  JD_GetDefaultColors(cb(), &d);
  EXPECT_EQ(d.penFore, uint16_t(Index(65535, 0, 0)));

  // Only one of the two colours used: neither read nor applied.
  farbkram14 half;
  half.init_pen();
  // FGC stays on and BGC goes off. Green is chosen because the object's pen is red: if the apply
  // went through, the record would turn green, and if the read went through, half.FC would turn
  // red.
  half.BGC = 0;
  half.FC = Index(0, 65535, 0);
  half.apply_pen(cb(), H(rect));
  JD_GetColors(cb(), H(rect), &c);
  EXPECT_EQ(c.penFore, uint16_t(Index(65535, 0, 0)));
  half.read_pen_all(cb(), H(rect));
  EXPECT_EQ(half.FC, Index(0, 65535, 0));

  farbkram14 read;
  // A fresh attribute has both colour switches on and is_pen off. Reading the pen works all the
  // same, so is_pen is no condition for it.
  read.read_pen_all(cb(), H(rect));
  EXPECT_EQ(read.FC, Index(65535, 0, 0));
  farbkram14 fill;
  fill.read_fill_all(cb(), H(rect));
  EXPECT_EQ(fill.use_c, 1);
  const bool ownOnly = true;
  // The same object gave use_c = 1 through read_fill_all just above. The pointed-to true limits
  // the read to the object's own values, and use_c drops to 0.
  fill.read_fill(cb(), H(rect), &ownOnly);  // own values only: no class state
  EXPECT_EQ(fill.use_c, 0);
  // Without the switch nothing is read.
  farbkram14 untouched;
  // 7 and 1 are marks: a null pointer as the last argument must leave both untouched.
  untouched.FC = 7, untouched.use_c = 1;
  untouched.read_fill(cb(), H(rect), nullptr);
  untouched.read_pen(cb(), H(rect), nullptr);
  EXPECT_EQ(untouched.FC, 7);
  EXPECT_EQ(untouched.use_c, 1);
}

// The fill colours as a part record: both indices only when both are
// wanted, the by-class switch only when wanted; without an object the
// document's default colours.
TEST_F(KXAttr14Test, FillColoursIntoAPartRecord) {
  // The first box gets colours of its own, red and blue, and the second follows its class. Every
  // row asks one of the two for a different selection of parts.
  const ObjectId rect = New(ydhost::kBoxNode);
  ColorRecord c{};
  JD_GetColors(cb(), H(rect), &c);
  c.fillFore = uint16_t(Index(65535, 0, 0));
  c.fillBack = uint16_t(Index(0, 0, 65535));
  JD_SetColors(cb(), H(rect), c);
  const ObjectId byClass = New(ydhost::kBoxNode);
  JD_SetFillColorByClass(cb(), H(byClass));
  struct Case {
    ObjectId object;
    uint8_t fg, bg, byClass;
    uint16_t wantFg, wantBg;
    uint8_t wantByClass;
  } cases[] = {
      {rect, 1, 1, 1, uint16_t(Index(65535, 0, 0)), uint16_t(Index(0, 0, 65535)), 0},
      {rect, 1, 0, 0, 7, 7, 0},
      {byClass, 0, 1, 1, 7, 7, 1},
      {byClass, 1, 1, 0, 7, 7, 0},
  };
  for (const Case& k : cases) {
    kx_fill_colour_part part;
    // 7 and 9 mark fields that were not written. An index not delivered must still read 7, but
    // by_class is written in every row: when it is not wanted it comes back as 0 and not as 9.
    part.fg = part.bg = 7;
    part.by_class = 9;
    part.want_fg = k.fg, part.want_bg = k.bg, part.want_by_class = k.byClass;
    farbkram14 colour;
    colour.init_fill();
    kx_read_fill_colors(cb(), H(k.object), &colour, part);
    // Just the last row goes to the other branch, so its two expected 7s are not compared. The
    // class decides the colour there, and the test merely asks that the mark was replaced.
    if (k.object == rect || !(k.fg && k.bg)) {
      EXPECT_EQ(part.fg, k.wantFg) << int(k.fg) << int(k.bg);
      EXPECT_EQ(part.bg, k.wantBg) << int(k.fg) << int(k.bg);
    } else {
      // By class: the colours the object shows, not the 7 it was given.
      EXPECT_NE(part.fg, 7);
    }
    EXPECT_EQ(part.by_class, k.wantByClass);
    // The attribute learns the by-class state even in rows where the part record did not ask for
    // it.
    EXPECT_EQ(colour.use_c, k.object == byClass ? 1 : 0) << "the attribute read the object first";
  }
  ColorRecord defaults{};
  JD_GetDefaultColors(cb(), &defaults);
  kx_fill_colour_part part;
  part.want_fg = part.want_bg = 1;
  // The attribute may be null as well as the object. The defaults are then passed through the
  // colour table before they reach the record, so the expected values take the same step.
  kx_read_fill_colors(cb(), nullptr, nullptr, part);
  EXPECT_EQ(part.fg, uint16_t(kx_color_to_table(nullptr, int16_t(defaults.fillFore))));
  EXPECT_EQ(part.bg, uint16_t(kx_color_to_table(nullptr, int16_t(defaults.fillBack))));
}

// A text carries a colour for each character, so a pen applied to it has to reach all of them and
// not just the first.
TEST_F(KXAttr14Test, PenColourColoursEveryCharacterOfAText) {
  KDObjectHandle text = kx_create_text(cb(), TXString("Rail"), WorldPt{0, 0}, 1, nullptr);
  KDObjectHandle empty = kx_create_text(cb(), TXString(""), WorldPt{0, 0}, 1, nullptr);
  ASSERT_TRUE(text);
  farbkram14 pen;
  pen.init_pen();
  pen.FC = pen.BC = Index(0, 0, 65535);
  pen.apply_pen(cb(), text);
  // "Rail" has the positions 0 to 3. The start value -1 keeps a lookup that writes nothing from
  // passing as a match.
  for (int32_t i = 0; i < 4; ++i) {
    int16_t c = -1;
    JD_GetTextColor(cb(), text, i, &c);
    EXPECT_EQ(c, Index(0, 0, 65535)) << i;
  }
  // Creating a text without characters may yield no object, so this half runs only if there is
  // one.
  if (empty) {
    EXPECT_EQ(JD_GetTextLength(cb(), empty), 0);
    pen.apply_pen(cb(), empty);  // nothing to colour, no failure
  }
}

// Follows one fill attribute through three targets: the document defaults, the children of a
// group, and an object whose walk has already run out of time.
TEST_F(KXAttr14Test, ColoursApplyToTheDocumentDefaultsAndTrees) {
  farbkram14 fill;
  fill.init_fill();
  fill.FC = Index(65535, 65535, 0);
  fill.BC = Index(0, 0, 0);
  fill.apply_default(cb());
  ColorRecord d{};
  JD_GetDefaultColors(cb(), &d);
  EXPECT_EQ(d.fillFore, uint16_t(Index(65535, 65535, 0)));

  const ObjectId group = New(ydhost::kGroupNode);
  const ObjectId a = New(ydhost::kLineNode, group), b = New(ydhost::kBoxNode, group);
  fill.FC = Index(0, 65535, 65535);
  // The call names just the group. Both children must change, the line too, as its record also has
  // fill colours.
  fill.apply_fill_tree(cb(), H(group));
  for (ObjectId id : {a, b}) {
    ColorRecord c{};
    JD_GetColors(cb(), H(id), &c);
    EXPECT_EQ(c.fillFore, uint16_t(Index(0, 65535, 65535)));
  }
  // A walk out of time changes nothing.
  kx_walk_params stopped;
  // With the mark set before the call, red must not be written, and the child keeps the cyan from
  // the tree walk.
  stopped.timed_out = 1;
  fill.FC = Index(65535, 0, 0);
  fill.apply_fill(cb(), H(a), &stopped);
  ColorRecord c{};
  JD_GetColors(cb(), H(a), &c);
  EXPECT_EQ(c.fillFore, uint16_t(Index(0, 65535, 65535)));
}

TEST_F(KXAttr14Test, ColourEqualityIgnoresWhatIsUnused) {
  farbkram14 a, b;
  // With both colour switches off the indices carry no meaning, so 3 and 9 compare as equal.
  a.FGC = a.BGC = b.FGC = b.BGC = 0;
  a.FC = 3, b.FC = 9;
  EXPECT_TRUE(a.equals(&b));
  EXPECT_FALSE(a.equals(nullptr));
  farbkram14 c, d;
  c.uo1 = 1;  // fill colours ignore uo1
  EXPECT_TRUE(c.equals(&d));
  // Once both are pen colours, uo1 takes part: 1 against 0 is a difference, and setting it on the
  // other side removes it again.
  c.is_pen = d.is_pen = 1;
  EXPECT_FALSE(c.equals(&d));
  d.uo1 = 1;
  EXPECT_TRUE(c.equals(&d));
  d.FC = int16_t(d.FC + 1);
  EXPECT_FALSE(c.equals(&d));
}

// Old records store switches as whole bytes. Any value other than zero must come back as 1 after
// an import and export, while the colours pass unchanged.
TEST_F(KXAttr14Test, ColourRecordRoundTripMakesSwitchesBoolean) {
  farbkram r{};
  r.FC = Index(65535, 0, 0), r.BC = Index(0, 65535, 0);
  r.use_c = 7, r.FGC = 2, r.BGC = 0, r.en_c = 9, r.is_pen = 200, r.uo1 = 1;
  farbkram14 f;
  EXPECT_FALSE(f.import_tag(&r).failed());
  farbkram back{};
  EXPECT_FALSE(f.export_tag(&back).failed());
  EXPECT_EQ(back.FC, r.FC);
  EXPECT_EQ(back.BC, r.BC);
  EXPECT_EQ(back.use_c, 1);
  EXPECT_EQ(back.FGC, 1);
  EXPECT_EQ(back.BGC, 0);
  EXPECT_EQ(back.en_c, 1);
  EXPECT_EQ(back.is_pen, 1);
  EXPECT_EQ(back.uo1, 1);
  // A classic palette index becomes the table entry of its colour: black
  // (255) the first black entry, which the colour records then describe.
  const int16_t black = Index(0, 0, 0);
  // If black itself had the index 255, the checks below would hold without any conversion, so the
  // test stops here in that case.
  ASSERT_NE(black, 255);
  r.FC = 255;
  EXPECT_FALSE(f.import_tag(&r).failed());
  EXPECT_EQ(f.FC, black);
  EXPECT_FALSE(f.export_tag(&back).failed());
  EXPECT_EQ(back.FC, black);
  farbkram14 stored;
  // These fields are set directly and not through import_tag, which shows that the getters convert
  // a classic index as well.
  stored.FC = 255, stored.BC = 255;
  EXPECT_EQ(stored.get_fg(cb()), black);
  HostColorRecord fore{}, back255{}, expected{};
  ASSERT_TRUE(stored.get_fg_color_record(cb(), fore));
  ASSERT_TRUE(stored.get_bg_color_record(cb(), back255));
  ASSERT_TRUE(kx_get_table_color_record(cb(), black, expected));
  EXPECT_EQ(fore.name.GetStdString(), expected.name.GetStdString());
  EXPECT_EQ(back255.name.GetStdString(), expected.name.GetStdString());
  // A null record is reported through the returned error, whose text names the code 55, the
  // function, the argument and the value NULL.
  kxerror e = f.import_tag(nullptr);
  EXPECT_NE(Describe(e).find("|55|farbkram14::import_tag|a|NULL"), std::string::npos) << Describe(e);
  e = f.export_tag(nullptr);
  EXPECT_NE(Describe(e).find("farbkram14::export_tag"), std::string::npos);
}

// --------------------------------------------------------------- thickness
TEST_F(KXAttr14Test, ThicknessRecordsRenumberOnce) {
  ldkram r{};
  // flags = 0 means not converted, so LD 2 is moved to 4 on import and the bit is set.
  r.LD = 2, r.LDM = -9876, r.CH = 1, r.flags = 0, r.ENA_CL = 1;
  ldkram14 t;
  t.import_tag(&r);
  EXPECT_EQ(t.LD, 4);
  EXPECT_TRUE(t.is_converted());
  EXPECT_TRUE(t.is_used());
  ldkram out{};
  t.export_tag(&out);
  EXPECT_EQ(out.LD, 4);
  EXPECT_EQ(out.flags & 8, 8);
  EXPECT_EQ(out.CH, 1);
  // The same LD 2 now stays 2, because bit 8 is already there. Bit 1 is the by-class switch.
  r.flags = 8 | 1;  // converted already, by class
  t.import_tag(&r);
  EXPECT_EQ(t.LD, 2);
  EXPECT_TRUE(t.is_by_class());
  // 1 and 5 move up by two, while 0, 6 and the negative marker stay. 6 staying shows that the
  // shift ends after 5.
  const struct {
    int16_t in, out;
  } numbers[] = {{0, 0}, {1, 3}, {5, 7}, {6, 6}, {-9876, -9876}};
  for (auto n : numbers) EXPECT_EQ(kx_renumber_thickness_index(n.in), n.out);
}

TEST_F(KXAttr14Test, ThicknessFindsItsTablePosition) {
  ThicknessTable({5, 10, 14, 10, 20});
  ldkram14 t;
  // 10 stands at positions 2 and 4, and the search stops at the first. LD and LDM exclude each
  // other: the one not in use holds -9876.
  t.set_from_mils(cb(), 10);
  EXPECT_EQ(t.LD, 2);  // the first of two equal entries
  EXPECT_EQ(t.LDM, -9876);
  EXPECT_EQ(t.get_mils(cb()), 10);
  // 33 is not in the table, so the width itself goes into LDM and LD takes the marker.
  t.set_from_mils(cb(), 33);
  EXPECT_EQ(t.LD, -9876);
  EXPECT_EQ(t.LDM, 33);
  ldkram14 outside;
  // Position 100 lies beyond the five entries set above, and the answer is 0.
  outside.LD = 100;
  EXPECT_EQ(outside.get_mils(cb()), 0);
}

// Takes a width in mils to an object and back, and checks the conditions under which apply and
// read do nothing.
TEST_F(KXAttr14Test, ThicknessAppliesAndReadsBack) {
  const ObjectId group = New(ydhost::kGroupNode);
  const ObjectId a = New(ydhost::kLineNode, group);
  ldkram14 t;
  t.init_used();
  t.LDM = 28;
  t.apply_tree(cb(), H(group));
  EXPECT_EQ(JD_GetLineWeight(cb(), H(a)), 28);
  ldkram14 r;
  r.set_used(true);
  r.read(cb(), H(a));
  EXPECT_EQ(r.LDM, 28);
  // A width read from an object is kept as mils in LDM, not as a table position.
  EXPECT_EQ(r.LD, -9876);
  EXPECT_FALSE(r.is_by_class());
  // Without the own-only switch nothing is read.
  ldkram14 kept;
  kept.set_used(true);
  kept.LDM = 5;
  // An explicit null is not the same as leaving the argument out: the two-argument call above did
  // read the object.
  kept.read(cb(), H(a), nullptr);
  EXPECT_EQ(kept.LDM, 5);

  // A plug-in object is left alone without walk parameters that include it.
  const ObjectId pio = New(86);
  // The starting width 3 differs from the 28 being applied, so a skipped apply and a performed one
  // can be told apart.
  JD_SetLineWeight(cb(), H(pio), 3);
  t.apply(cb(), H(pio));
  EXPECT_EQ(JD_GetLineWeight(cb(), H(pio)), 3);
  kx_walk_params with;
  with.include_parametric = 1;
  t.apply(cb(), H(pio), &with);
  EXPECT_EQ(JD_GetLineWeight(cb(), H(pio)), 28);

  ldkram14 unused;
  // init_used was not called, so the tree walk must leave the 28 from before in place.
  unused.LDM = 1;
  unused.apply_tree(cb(), H(group));
  EXPECT_EQ(JD_GetLineWeight(cb(), H(a)), 28);
  ldkram14 a1, a2;
  a2.LDM = 99;
  // Differing widths do not matter while neither side is used. As soon as one of them is, the two
  // differ.
  EXPECT_TRUE(a1.equals(&a2));  // neither used
  a1.set_used(true);
  EXPECT_FALSE(a1.equals(&a2));
}

// --------------------------------------------------------------- line type
TEST_F(KXAttr14Test, LegacyDashSequencesAreTheTable) {
  // The caller supplies the room. Style 14 fills ten values, so a much smaller array would be
  // overrun.
  double s[16];
  int32_t n = 0;
  uint8_t flag = 0;
  line_type_2014::legacy_dash_sequence(6, s, n, flag);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(flag, 1);
  EXPECT_DOUBLE_EQ(s[0], 0.005);
  EXPECT_DOUBLE_EQ(s[1], 0.03);
  line_type_2014::legacy_dash_sequence(14, s, n, flag);
  EXPECT_EQ(n, 10);
  line_type_2014::legacy_dash_sequence(16, s, n, flag);
  EXPECT_EQ(n, 2);
  EXPECT_DOUBLE_EQ(s[0], 0.097214);
  // The last valid call left n at 2, so 0 here means that the count is written for unknown styles
  // too. A caller can rely on it without clearing it first.
  for (int32_t none : {0, 17, -1}) {
    line_type_2014::legacy_dash_sequence(none, s, n, flag);
    EXPECT_EQ(n, 0) << none;
  }
}

// A placeholder stands for a dash pattern that has no index yet. Resolving it must settle on the
// exact sequence even if the document holds similar ones.
TEST_F(KXAttr14Test, PlaceholdersResolveToExactOrNearestLineTypes) {
  // Two decoys: one begins with the wanted lengths but has a third segment, the other has the
  // right count but 0.125 in place of 0.12.
  const int32_t three = LineType({0.12, 0.03, 0.01});
  const int32_t near = LineType({0.125, 0.03});
  lartkram14 a;
  a.set_dashed();
  a.set_used(true);
  // The dashed sequence 0.12/0.03: the host adds it, and the exact search
  // finds it before the near one.
  a.resolve_placeholder();
  EXPECT_FALSE(a.is_placeholder());
  EXPECT_NE(a.get_index(), near);
  EXPECT_NE(a.get_index(), three);
  const double dashed[] = {0.12, 0.03};
  EXPECT_EQ(a.get_index(), line_type_2014::find_exact(dashed, 2, 1));
  EXPECT_FALSE(a.get_name().IsEmpty());

  // The nearest search: same count and flag only, the smaller error wins.
  const double want[] = {0.124, 0.03};
  EXPECT_EQ(line_type_2014::find_exact(want, 2, 1), -1);
  const int32_t nearest = line_type_2014::find_nearest(want, 2, 1);
  EXPECT_EQ(nearest, near);
  const double three_want[] = {0.12, 0.03, 0.011};
  EXPECT_EQ(line_type_2014::find_nearest(three_want, 3, 1), three);
  // The flag has to match too. All types here were made with flag 1, so a search with 0 finds
  // nothing and answers -1.
  EXPECT_EQ(line_type_2014::find_nearest(want, 2, 0), -1);
}

TEST_F(KXAttr14Test, NearestSearchTakesTheEarlierOfEqualErrors) {
  const int32_t first = LineType({0.10, 0.03});
  LineType({0.14, 0.03});
  const double want[] = {0.12, 0.03};
  EXPECT_EQ(line_type_2014::find_nearest(want, 2, 1), first);
}

TEST_F(KXAttr14Test, NearestSearchLooksAtTheFirst199LineTypes) {
  // These fill the first 199 places with long dashes, which puts the matching type beyond the
  // reach of the nearest search. The exact search still finds it there, so the two searches differ
  // in how far they look.
  for (int i = 0; i < 199; ++i) LineType({1.0 + i, 0.5});
  const int32_t late = LineType({0.12, 0.03});
  const double want[] = {0.12, 0.03};
  EXPECT_EQ(line_type_2014::find_exact(want, 2, 1), late);
  EXPECT_NE(line_type_2014::find_nearest(want, 2, 1), late);
}

TEST_F(KXAttr14Test, HostStylesBecomeLineTypes) {
  line_type_2014 lt;
  // Starting from a dash type makes the change to solid visible.
  lt.set_index(LineType({0.3, 0.1}));
  lt.set_from_host_style(0, true);
  EXPECT_TRUE(lt.is_solid());
  EXPECT_TRUE(lt.get_name().IsEmpty());
  const int32_t dotted = LineType({0.005, 0.03});
  // The sign does not matter for a legacy style: -6 finds the sequence of style 6, 0.005 / 0.03.
  lt.set_from_host_style(-6, true);
  EXPECT_EQ(lt.get_index(), dotted);
  // Without a line type of style 12's sequence and without force: solid.
  lt.set_from_host_style(12, false);
  EXPECT_TRUE(lt.is_solid());
}

// A legacy style is taken as the document line type of its sequence only
// when the default content (not the document) holds at least 9 line types
// and the style is among them; a forced one always is.
TEST_F(KXAttr14Test, LegacyStylesCountTheDefaultContentsLineTypes) {
  const int32_t dashed = LineType({0.12, 0.03});
  // Together with the dashed type the document now has ten line types. Style 1 is nevertheless
  // refused below, which shows that the document's own count is not what decides.
  for (int i = 0; i < 9; ++i) LineType({0.5 + i, 0.25});
  line_type_2014 lt;
  lt.set_from_host_style(1, false);  // an empty default content
  EXPECT_TRUE(lt.is_solid());
  lt.set_from_host_style(1, true);
  EXPECT_EQ(lt.get_index(), dashed);

  std::string list;
  for (int i = 1; i <= 9; ++i) list += "96\tDefault type " + std::to_string(i) + "\n";
  // The folder has to exist before the list can be written into it.
  fs::create_directories(Standard(174, false));
  Write(Standard(174, false) / "linetypes.txt", list);
  EXPECT_EQ(kx_count_default_line_types(), 9);
  // Back to solid first, as the forced call above already left the dashed index behind and would
  // make the next check pass by itself.
  lt.reset_to_solid();
  // Now nine default types are counted, so style 1 is accepted without force, again with either
  // sign.
  lt.set_from_host_style(-1, false);
  EXPECT_EQ(lt.get_index(), dashed);
  EXPECT_FALSE(lt.get_name().IsEmpty());
  lt.set_from_host_style(12, false);  // no line type of its sequence
  EXPECT_TRUE(lt.is_solid());
}

// A stored line type the document lacks comes in from the default content
// under its name; without one there the index stays.
TEST_F(KXAttr14Test, AStoredLineTypeMissingFromTheDocumentIsImported) {
  fs::create_directories(Standard(174, false));
  Write(Standard(174, false) / "linetypes.txt", "96\tRail dash\n");
  lartkram14 a;
  a.set_used(true);
  // 777 is no index of this document, so the name is what leads to the line type.
  a.set_index_only(777);
  a.set_name(TXString("Rail dash"));
  a.resolve_stored();
  int32_t index = 0;
  ASSERT_TRUE(gSDK->GetIndexByName(TXString("Rail dash"), index));
  // The import gives the type a place in the document, and the attribute must end up with that
  // index in place of 777.
  EXPECT_GT(index, 0);
  EXPECT_EQ(a.get_index(), index);
  EXPECT_EQ(Utf8(a.get_name()), "Rail dash");

  lartkram14 b;
  b.set_used(true);
  b.set_index_only(778);
  b.set_name(TXString("Nowhere dash"));
  b.resolve_stored();
  EXPECT_EQ(b.get_index(), 778);
}

// Covers the three forms of a host line style: a negative number is a document line type, 2 the
// solid line and 0 no line. The attribute keeps solid and dash as separate facts, which is how it
// tells 2 from 0.
TEST_F(KXAttr14Test, LineTypeAttributeReadsAndApplies) {
  const int32_t k = LineType({0.24, 0.03});
  const ObjectId line = New(ydhost::kLineNode);
  gSDK->SetLineStyle(H(line), -k);
  lartkram14 a;
  a.set_used(true);
  a.read(cb(), H(line));
  EXPECT_EQ(a.get_index(), k);
  EXPECT_TRUE(a.is_dash());
  TXString resource, stored;
  a.get_names(resource, stored);
  EXPECT_FALSE(resource.IsEmpty());
  EXPECT_EQ(Utf8(resource), Utf8(stored));

  gSDK->SetLineStyle(H(line), 2);
  a.read(cb(), H(line));
  EXPECT_TRUE(a.is_solid());
  EXPECT_TRUE(a.is_dash());
  gSDK->SetLineStyle(H(line), 0);
  a.read(cb(), H(line));
  EXPECT_TRUE(a.is_solid());
  EXPECT_FALSE(a.is_dash());

  a.set_index(k);
  a.apply(cb(), H(line));
  EXPECT_EQ(gSDK->GetLineStyle(H(line)), -k);
  a.reset_to_solid();
  a.apply(cb(), H(line));
  // A solid attribute is written as style 2, so the line remains drawn.
  EXPECT_EQ(gSDK->GetLineStyle(H(line)), 2);
  a.refresh_name();
  EXPECT_TRUE(a.get_name().IsEmpty());
  // Applying changes the attribute itself: afterwards it holds the index found and is no longer a
  // placeholder.
  a.set_dotted();  // resolved on applying: the host adds the dotted type
  a.apply(cb(), H(line));
  EXPECT_LT(gSDK->GetLineStyle(H(line)), 0);
  EXPECT_FALSE(a.is_placeholder());
}

// -------------------------------------------------------------------- line
// The diagnostic entries of the line-type, thickness, line and opacity
// attributes write an empty text.
TEST_F(KXAttr14Test, DiagnosticEntriesWriteAnEmptyText) {
  const ldkram14 thickness;
  const linienkram14 line;
  const lartkram14 type;
  const kx_opacity opacity;
  const std::function<void(char*, size_t)> dumps[] = {
      [&](char* b, size_t n) { thickness.dump(b, n); },
      [&](char* b, size_t n) { line.dump(b, n); },
      [&](char* b, size_t n) { type.dump(b, n); },
      [&](char* b, size_t n) { opacity.dump(b, n); },
  };
  for (const auto& dump : dumps) {
    // The buffer starts with text, so an entry that does nothing at all would be noticed.
    char buffer[8] = "filled";
    dump(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    // A null buffer with size 0 has to be accepted.
    dump(nullptr, 0);
  }
}

// The line attribute contains a thickness half. Converted into a thickness attribute, it must
// match a fresh one in flags, LD and LDM.
TEST_F(KXAttr14Test, FreshLineMatchesAFreshThickness) {
  linienkram14 l;
  EXPECT_TRUE(l.is_solid());
  EXPECT_EQ(l.get_ld(), 1);
  EXPECT_EQ(l.get_ldm(), -9876);
  EXPECT_EQ(l.get_flag_word(), linienkram14::kClassAllowed | linienkram14::kConverted);
  ldkram14 t = l.to_ldkram14(), fresh;
  EXPECT_EQ(t.flags, fresh.flags);
  EXPECT_EQ(t.LD, fresh.LD);
  EXPECT_EQ(t.LDM, fresh.LDM);
}

TEST_F(KXAttr14Test, LineReadsStyleAndWeight) {
  // The table lacks 18 but has 10 at position 2. The test needs both, one width kept in mils and
  // one stored as a position.
  ThicknessTable({5, 10});
  const int32_t k = LineType({0.24, 0.03, 0.06, 0.03});
  const ObjectId line = New(ydhost::kLineNode);
  gSDK->SetLineStyle(H(line), -k);
  JD_SetLineWeight(cb(), H(line), 18);
  linienkram14 l;
  l.set_used(true);
  l.read(cb(), H(line));
  EXPECT_EQ(l.get_index(), k);
  EXPECT_FALSE(l.get_name().IsEmpty());
  EXPECT_TRUE(l.is_dash());
  EXPECT_EQ(l.get_ldm(), 18);
  EXPECT_EQ(l.get_ld(), -9876);
  int32_t style = 0;
  int16_t weight = 0;
  // The way back yields exactly the pair that was read: the negative style and the width in mils.
  l.get_host_values(cb(), style, weight);
  EXPECT_EQ(style, -k);
  EXPECT_EQ(weight, 18);
  // Host style 2 is the solid line (drawn, a dash flag set), 0 no line style.
  gSDK->SetLineStyle(H(line), 2);
  l.read(cb(), H(line));
  EXPECT_TRUE(l.is_solid());
  EXPECT_TRUE(l.is_dash());
  gSDK->SetLineStyle(H(line), 0);
  l.read(cb(), H(line));
  EXPECT_TRUE(l.is_solid());
  EXPECT_FALSE(l.is_dash());

  l.set_from_host_values(cb(), 2, 0);
  EXPECT_TRUE(l.is_solid());
  EXPECT_EQ(l.get_ld(), 0);
  EXPECT_EQ(l.get_ldm(), -9876);
  // -9876 means leave as it is, for style and width separately. Nothing changes here, while the
  // call with 77 further down changes the width and keeps the line type k.
  l.set_from_host_values(cb(), -9876, -9876);
  EXPECT_TRUE(l.is_solid());
  EXPECT_EQ(l.get_ld(), 0);
  l.set_from_host_values(cb(), -k, 10);
  EXPECT_EQ(l.get_index(), k);
  EXPECT_EQ(l.get_ld(), 2);  // 10 mils is table position 2
  l.set_from_host_values(cb(), -9876, 77);
  EXPECT_EQ(l.get_ld(), -9876);
  EXPECT_EQ(l.get_ldm(), 77);
  EXPECT_EQ(l.get_index(), k);
}

// The small records convert into their attributes themselves: the thickness
// record as it is (no renumbering), its short form as converted, the short
// line-type record with its used switch only.
TEST_F(KXAttr14Test, SmallRecordsConvertIntoTheirAttributes) {
  ldkram t;
  t.init();
  // LD 2 would become 4 in import_tag. These direct conversions keep it, even though the record is
  // marked as not converted.
  t.LD = 2, t.LDM = 18, t.CH = 1, t.ENA_CL = 2;
  t.set_converted(false), t.set_by_class(true);
  ldkram14 a;
  t.to_ldkram14(&a);
  EXPECT_EQ(a.LD, 2);
  EXPECT_EQ(a.LDM, 18);
  EXPECT_TRUE(a.is_used());
  EXPECT_TRUE(a.is_by_class());
  EXPECT_TRUE(a.is_class_allowed());  // the whole byte counts
  EXPECT_FALSE(a.is_converted());
  ldkram14 s;
  // The short form has no by-class state to pass on, so the switch is off although it is set in t.
  // It also counts as converted.
  t.short_to_ldkram14(&s);
  EXPECT_EQ(s.LD, 2);
  EXPECT_FALSE(s.is_by_class());
  EXPECT_TRUE(s.is_class_allowed());
  EXPECT_TRUE(s.is_converted());
  t.to_ldkram14(nullptr);  // nothing to fill

  lartkram_kurz k;
  k.init();
  EXPECT_EQ(k.LART, 2);
  k.LART = 0, k.CH = 1;
  lartkram14 l;
  // Dash is switched on beforehand to show that the short record clears it.
  l.set_dash(true);
  k.to_lartkram14(&l);
  EXPECT_TRUE(l.is_used());
  EXPECT_FALSE(l.is_dash());
  EXPECT_TRUE(l.is_class_allowed());
  EXPECT_TRUE(l.is_solid());
  lartkram full;
  full.init();
  full.LART = 0, full.CH = 1, full.DASH = 1, full.BYCL = 1;
  lartkram14 fl;
  full.to_lartkram14(&fl);
  EXPECT_TRUE(fl.is_dash());
  EXPECT_TRUE(fl.is_by_class());

  farbkram c;
  c.init_pen();
  c.FC = 300, c.use_c = 1;
  farbkram14 fc;
  c.to_farbkram14(&fc);
  EXPECT_EQ(fc.FC, 300);  // above 255: passed unchanged
  EXPECT_TRUE(fc.use_c);
  EXPECT_TRUE(fc.is_pen);
}

TEST_F(KXAttr14Test, LineRecordsConvertAndCompareWithoutNames) {
  linienkram r{};
  // The padding byte gets one value here and another in the output record. The output keeps its
  // own 0x77, so the export neither copies nor clears it.
  r.LART = 0, r.LD = 2, r.LDM = -9876, r.CH = 1, r.BYCL = 0, r.flags = 0, r.ENA_CL = 1, r.DASH = 1, r.padding = 0x5A;
  linienkram14 l;
  kxerror e;
  l.import_tag(e, &r);
  EXPECT_FALSE(e.failed());
  EXPECT_EQ(l.get_ld(), 4);
  EXPECT_TRUE(l.is_dash());
  EXPECT_TRUE(l.is_used());
  linienkram out{};
  out.padding = 0x77;
  l.export_tag(e, &out);
  EXPECT_EQ(out.LD, 4);
  EXPECT_EQ(out.flags, 8);
  EXPECT_EQ(out.DASH, 1);
  EXPECT_EQ(out.padding, 0x77);  // never written
  l.import_tag(e, nullptr);
  EXPECT_NE(Describe(e).find("|55|linienkram14::import_tag|a|NULL"), std::string::npos);
  // The export's error starts clear, as every record conversion's does.
  l.export_tag(e, &out);
  EXPECT_FALSE(e.failed()) << Describe(e);

  linienkram14 a, b;
  a.set_used(true), b.set_used(true);
  // Names are left out of the comparison, while a differing LD counts.
  a.set_name(TXString("one")), b.set_name(TXString("two"));
  EXPECT_TRUE(a.equals(&b));
  b.set_ld(9);
  EXPECT_FALSE(a.equals(&b));

  linienkram14 none;
  none.set_no_thickness();
  EXPECT_TRUE(none.is_invisible(cb()));
  // Without a thickness the line is invisible. If its type comes from the class, the attribute
  // alone can no longer say so.
  none.set_type_by_class(true);
  EXPECT_FALSE(none.is_invisible(cb()));
}

// Line type and thickness are two halves of one attribute. Both must reach every child, and an
// unused attribute must reach none.
TEST_F(KXAttr14Test, LineAppliesBothHalvesOverATree) {
  const int32_t k = LineType({0.12, 0.18});
  const ObjectId group = New(ydhost::kGroupNode);
  const ObjectId a = New(ydhost::kLineNode, group), b = New(ydhost::kBoxNode, group);
  linienkram14 unused;
  unused.set_ldm(40);
  unused.set_index(k);
  unused.apply_tree(cb(), H(group));
  EXPECT_NE(JD_GetLineWeight(cb(), H(a)), 40);

  linienkram14 l;
  l.init_used();
  // LD gets the marker so that the width in LDM counts and not a table position.
  l.set_ld(-9876);
  l.set_ldm(40);
  l.set_index(k);
  l.apply_tree(cb(), H(group));
  for (ObjectId id : {a, b}) {
    EXPECT_EQ(JD_GetLineWeight(cb(), H(id)), 40);
    EXPECT_EQ(gSDK->GetLineStyle(H(id)), -k);
  }
  // Switches both halves to the class at once. The object a alone is named in the apply, so b
  // keeps its own line type.
  l.set_by_class(true);
  l.apply(cb(), H(a));
  EXPECT_TRUE(JD_GetLineWeightByClass(cb(), H(a)));
  EXPECT_TRUE(JD_GetLineTypeByClass(cb(), H(a)));
  EXPECT_FALSE(JD_GetLineTypeByClass(cb(), H(b)));
}

TEST_F(KXAttr14Test, LineTakesItsClassesValues) {
  host.Doc().NewClass(u"Rails");
  const int32_t rails = host.Doc().ClassIndexOf(u"Rails");
  const int32_t k = LineType({0.24, 0.03, 0.005, 0.03});
  JD_SetClassLineWeight(cb(), rails, 35);
  // The line type goes straight into the class data, with the negative sign that host styles carry
  // for document line types.
  host.Doc().Change(host.Doc().ClassAt(rails)->id).classData->attrs.lineType = int16_t(-k);
  linienkram14 l;
  l.init_used();
  l.set_by_class(true);
  klassenkram14 klasse;
  klasse.set_class_name(TXString("Rails"));
  klasse.set_flags(klassenkram14::kUse);
  int32_t style = 0;
  int16_t weight = 0;
  // The attribute follows its class, so style and width come from Rails and not from the
  // attribute's own fields.
  l.get_host_values_with_class(cb(), &klasse, style, weight);
  EXPECT_EQ(weight, 35);
  EXPECT_EQ(style, -k);
  // Copies the class values into the attribute and, with false, turns both by-class switches off.
  // The line then looks the same but no longer follows the class.
  l.set_by_class_from(cb(), &klasse, false);
  EXPECT_FALSE(l.is_type_by_class());
  EXPECT_FALSE(l.is_thickness_by_class());
  EXPECT_EQ(l.get_ldm(), 35);
  EXPECT_EQ(l.get_index(), k);
  EXPECT_FALSE(l.get_name().IsEmpty());
}

// ----------------------------------------------------------------- opacity
TEST_F(KXAttr14Test, FreshOpacityAndItsLimits) {
  kx_opacity o;
  EXPECT_TRUE(o.is_used());
  EXPECT_EQ(o.get_fill(), 100);
  EXPECT_EQ(o.get_pen(), 100);
  EXPECT_FALSE(o.is_pen_by_class() || o.is_fill_by_class());
  EXPECT_TRUE(o.is_class_allowed());
  EXPECT_TRUE(o.is_linked());
  o.set_pen(-5);
  EXPECT_EQ(o.get_pen(), 0);
  o.set_fill(250);
  EXPECT_EQ(o.get_fill(), 100);
  // Stored the other way round: the flag is set when the class choice is not allowed.
  o.set_class_allowed(false);
  EXPECT_EQ(o.flags() & kx_opacity::kClassHidden, kx_opacity::kClassHidden);

  kx_opacity fresh;
  fresh.set_fill(40);
  // While linked, the pen takes the fill's 40. After unlinking, the same call leaves it at 40
  // although the fill has moved to 70.
  fresh.link_pen_to_fill();
  EXPECT_EQ(fresh.get_pen(), 40);
  fresh.set_linked(false);
  fresh.set_fill(70);
  fresh.link_pen_to_fill();
  EXPECT_EQ(fresh.get_pen(), 40);
}

TEST_F(KXAttr14Test, OpacityEqualityAndTexts) {
  kx_opacity a, b;
  // A pen that follows its class has no value of its own to compare, so 10 and 90 are equal here.
  a.set_pen_by_class(true), b.set_pen_by_class(true);
  a.set_pen(10), b.set_pen(90);
  EXPECT_TRUE(a.equals(&b));
  // The fill is still compared: 100 against 99. equals_pen ignores that difference.
  b.set_fill(99);
  EXPECT_FALSE(a.equals(&b));
  EXPECT_TRUE(a.equals_pen(&b));
  kx_opacity u1, u2;
  u1.set_used(false), u2.set_used(false), u2.set_fill(3);
  EXPECT_TRUE(u1.equals(&u2));

  const struct {
    int32_t v;
    const char* text;
  } cases[] = {{100, "100%"}, {55, "55%"}, {0, "0%"}, {101, ""}, {-1, ""}};
  for (auto c : cases) {
    TXString t;
    kx_opacity::percent_text(c.v, t);
    EXPECT_EQ(Utf8(t), c.text) << c.v;
  }
  kx_opacity o;
  o.set_fill(80);
  TXString t;
  // The fill comes first, then the pen. A half that follows its class shows that in words in place
  // of its number.
  o.text(t);
  EXPECT_EQ(Utf8(t), "80%/100%");
  o.set_pen_by_class(true);
  o.text(t);
  EXPECT_EQ(Utf8(t), "80%/by class");
}

// Pen and fill opacity share host calls that write both together, so applying one half must carry
// the other over from the object.
TEST_F(KXAttr14Test, OpacityHalvesApplyApart) {
  const ObjectId rect = New(ydhost::kBoxNode);
  // The order of arguments differs between the two calls: values are fill first, by-class switches
  // are pen first. Mixing them up would swap the halves without an error.
  gSDK->SetObjectOpacity(H(rect), 30, 60);
  gSDK->SetObjectOpacityByClass(H(rect), false, true);  // pen first: the fill follows the class
  kx_opacity o;
  o.set_pen(15);
  o.set_fill(90);
  // The by-class switches travel through their own operations, pen first.
  const size_t got = host.Log().Count("ISDK::GetObjectOpacityByClass"), set = host.Log().Count("ISDK::SetObjectOpacityByClass");
  const size_t flags = host.Log().Count("ISDK::GetOpacityFlags") + host.Log().Count("ISDK::SetOpacityFlags");
  o.apply_pen(cb(), H(rect));
  EXPECT_EQ(host.Log().Count("ISDK::GetObjectOpacityByClass"), got + 1);
  EXPECT_EQ(host.Log().Count("ISDK::SetObjectOpacityByClass"), set + 1);
  EXPECT_EQ(host.Log().Count("ISDK::GetOpacityFlags") + host.Log().Count("ISDK::SetOpacityFlags"), flags);
  int16_t fill = 0, pen = 0;
  // Both start with the opposite of what is expected, so a call that writes nothing cannot pass.
  bool fillByClass = false, penByClass = true;
  gSDK->GetObjectOpacity(H(rect), fill, pen);
  gSDK->GetObjectOpacityByClass(H(rect), penByClass, fillByClass);
  // The attribute asked for fill 90, but the pen half alone was applied, so the object keeps its
  // 30.
  EXPECT_EQ(fill, 30);
  EXPECT_EQ(pen, 15);
  EXPECT_TRUE(fillByClass);
  EXPECT_FALSE(penByClass);
  // The fill half keeps the object's pen switch.
  kx_opacity f;
  f.set_fill_by_class(false);
  f.set_pen_by_class(true);
  gSDK->SetObjectOpacityByClass(H(rect), true, true);
  f.apply_fill(cb(), H(rect));
  gSDK->GetObjectOpacityByClass(H(rect), penByClass, fillByClass);
  EXPECT_TRUE(penByClass);
  EXPECT_FALSE(fillByClass);
  // Puts the object back to fill 30 by class and pen 15, the state the reading checks below
  // expect.
  gSDK->SetObjectOpacityByClass(H(rect), false, true);
  gSDK->SetObjectOpacity(H(rect), 30, 15);

  kx_opacity r;
  r.read(cb(), H(rect));
  EXPECT_EQ(r.get_fill(), 30);
  EXPECT_EQ(r.get_pen(), 15);
  EXPECT_TRUE(r.is_fill_by_class());
  EXPECT_FALSE(r.is_linked());  // read values count as set apart
  r.link_pen_to_fill();
  EXPECT_EQ(r.get_pen(), 15);

  // o still has pen 15 and fill 90 from the start of the test, and both halves go into the
  // defaults.
  o.apply_default(cb());
  kx_opacity d;
  d.read_default(cb());
  EXPECT_EQ(d.get_fill(), 90);
  EXPECT_EQ(d.get_pen(), 15);

  host.Doc().NewClass(u"Glass");
  const int32_t glass = host.Doc().ClassIndexOf(u"Glass");
  // 120 is above the range on purpose: taking it over must limit the fill to 100. The pen's 45
  // passes as it is.
  gSDK->SetClassOpacity(glass, 120, 45);
  kx_opacity c;
  c.set_fill_by_class(true);
  c.take_from_class(glass);
  EXPECT_EQ(c.get_fill(), 100);
  EXPECT_EQ(c.get_pen(), 45);
  EXPECT_FALSE(c.is_fill_by_class());
  kx_opacity invalid;
  // No such class exists here. The attribute must stay as it was created, linked and with pen 100.
  invalid.take_from_class(9999);
  EXPECT_EQ(invalid.get_pen(), 100);
  EXPECT_TRUE(invalid.is_linked());
}

}  // namespace
}  // namespace kxtest
