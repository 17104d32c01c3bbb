// Font face, style and size of KX texts, the font as one value, its stored
// records and its forms through the value table's cursor.
#include <nlohmann/json.hpp>
#include <cstring>
#include <functional>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXDump.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxfileid.h"
#include "kx/kxfont14.h"
#include "kx/kxmembers.h"
#include "kx/kxpreffiles.h"
#include "kx/kxhostvars.h"
#include "kx/kxvaluetable.h"
#include "ydhost/DocDump.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;

// Builds texts and plug-in objects in a test document and drives the KX font parts against them
// through the host's call-back block. The size, style and face are first checked alone, then as
// one font that carries all three. From there the font goes out and comes back by four routes:
// stored records, the value table's cursor, a settings section and the dump of the document. The
// helpers create the objects and read one character's attributes straight from the host, so a
// result does not rest on the code under test. The value -9876 marks an undefined number
// throughout, and each part carries a use switch that decides whether it is applied and compared.
class KXFont14Test : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  ObjectId New(int16_t type, ObjectId container = 0) { return host.Doc().NewObject(type, container).id; }
  KDObjectHandle Text(const char* chars, ObjectId container = 0) {
    KDObjectHandle t = H(New(ydhost::kTextNode, container));
    EXPECT_TRUE(JD_InsertTextCharacters(cb(), t, 0, TXString(chars), 0));
    return t;
  }
  // Bool variable 800 is what makes a type 86 object text-bearing here. Without it the face
  // refuses the object, as FaceToTextAndPlugin checks with a bare one.
  KDObjectHandle TextPlugin() {
    KDObjectHandle p = H(New(86));
    EXPECT_TRUE(kx_set_object_variable_bool(cb(), p, 800, true));
    return p;
  }
  // The result of the host call is dropped, so a failed read gives 0 and looks like a plain
  // character.
  uint8_t Style(KDObjectHandle t, int32_t i) {
    uint8_t s = 0;
    JD_GetTextStyle(cb(), t, i, &s);
    return s;
  }
  double Size(KDObjectHandle t, int32_t i) {
    double s = 0;
    JD_GetTextSize(cb(), t, i, &s);
    return s;
  }
  // Starts at -1 because 0 is a real index, the one an untouched text reports, so a failed read
  // stays distinguishable.
  int16_t Font(KDObjectHandle t, int32_t i) {
    int16_t f = -1;
    JD_GetTextFont(cb(), t, i, &f);
    return f;
  }
};

// One point is 25.4 / 72, about 0.3528 mm. 12 points give 4.2333 mm and 36 points give 12.7 mm.
constexpr double kMMPerPoint = 25.4 / 72.0;

// ----------------------------------------------------------------- size
TEST_F(KXFont14Test, SizeNormalisesFromTheValueItsModeNames) {
  // Mode names the field that leads: 1 is mm, 2 is points, 3 is world units. A fresh size holds 12
  // points alone, and the getters derive the other units from them when asked.
  schriftgroessekram14 fresh;
  EXPECT_EQ(fresh.mode, 2);
  EXPECT_EQ(fresh.points, 12);
  EXPECT_EQ(fresh.world, -9876.0);
  EXPECT_EQ(fresh.mm, -9876.0);
  EXPECT_NEAR(fresh.get_mm(cb()), 12 * kMMPerPoint, 1e-12);
  EXPECT_NEAR(fresh.get_world(cb()), 12 * kMMPerPoint, 1e-12);  // the document counts in mm

  // The first four members go in, the last three are expected. One wantMM serves both mm and
  // world, since the length factor here is 1.
  struct Case {
    int16_t mode;
    double world;
    int16_t points;
    double mm;
    int16_t wantMode, wantPoints;
    double wantMM;
  };
  // Points are rounded to whole numbers: 3.5 mm is 9.92 points and becomes 10, 7.0 mm is 19.84 and
  // becomes 20, 2.54 mm is 7.2 and becomes 7. The leading length itself is kept and not recomputed
  // from the rounded points, which would turn 2.54 into 2.47.
  const Case cases[] = {
      // A mode out of range is chosen from the valid values: only mm.
      {7, -9876, -9876, 3.5, 1, 10, 3.5},
      // Mode 2 without points but with world units takes world.
      {2, 7.0, 0, -9876, 2, 20, 7.0},
      // All three valid: the mode's value wins over inconsistent others.
      {3, 2.54, 40, 99.0, 3, 7, 2.54},
      {1, 50.0, 40, 2.54, 1, 7, 2.54},
      // Mode 1 with only points valid and mm missing seeks mm, world, points.
      {1, -9876, 24, -9876, 1, 24, 24 * kMMPerPoint},
  };
  for (const Case& c : cases) {
    schriftgroessekram14 s;
    // All four fields are overwritten, so none of the defaults can help a row to its result.
    s.mode = c.mode, s.world = c.world, s.points = c.points, s.mm = c.mm;
    s.normalise(cb());
    EXPECT_EQ(s.mode, c.wantMode) << c.mode << " " << c.mm;
    EXPECT_EQ(s.points, c.wantPoints) << c.mode << " " << c.mm;
    EXPECT_NEAR(s.mm, c.wantMM, 1e-9) << c.mode << " " << c.mm;
    EXPECT_NEAR(s.world, c.wantMM, 1e-9) << c.mode << " " << c.mm;
  }

  // Nothing valid: nothing is computed, a bad mode still becomes 2.
  schriftgroessekram14 none;
  // Zero and negative values count as missing just as -9876 does, and they are left as they are.
  none.mode = 9, none.points = 0, none.world = -1, none.mm = 0;
  none.normalise(cb());
  EXPECT_EQ(none.mode, 2);
  EXPECT_EQ(none.points, 0);
  EXPECT_EQ(none.mm, 0);
}

TEST_F(KXFont14Test, SizeWorldUnitsFollowTheModuleFactor) {
  // The factor is shared by the whole module, so the old value is kept and put back at the end. A
  // failing EXPECT does not leave the test, so the restoring line is still reached.
  const double before = kx_get_length_scale();
  kx_set_length_scale(2.0);
  schriftgroessekram14 s;
  // Takes the points as the source and fills the other two: world is 2 x 4.2333 = 8.4667, and
  // dividing by the factor again gives 4.2333 mm.
  s.compute_from(cb(), 2);
  EXPECT_NEAR(s.world, 2.0 * 12 * kMMPerPoint, 1e-12);
  EXPECT_NEAR(s.mm, 12 * kMMPerPoint, 1e-12);  // F x world / F
  kx_set_length_scale(before);
}

TEST_F(KXFont14Test, SizeEqualityByMode) {
  schriftgroessekram14 a, b;
  // Both must be in use, because two unused sizes are equal whatever they hold, as the last part
  // shows.
  a.use = b.use = 1;
  a.mode = b.mode = 1;
  // Lengths compare with a tolerance: a difference of 1e-11 passes, while the 1e-4 set next does
  // not.
  a.mm = 3.5, b.mm = 3.50000000001;
  EXPECT_TRUE(a.equals(&b));
  b.mm = 3.5001;
  EXPECT_FALSE(a.equals(&b));
  a.mode = b.mode = 2;
  a.points = b.points = 10;  // different mm, same points
  EXPECT_TRUE(a.equals(&b));
  b.points = 11;
  EXPECT_FALSE(a.equals(&b));
  b.mode = 3;
  EXPECT_FALSE(a.equals(&b));
  schriftgroessekram14 unused1, unused2;
  // 40 points against the default 12 makes no difference while neither size is in use. One used
  // and one unused size do differ.
  unused2.points = 40;
  EXPECT_TRUE(unused1.equals(&unused2));
  EXPECT_FALSE(a.equals(&unused1));
  EXPECT_FALSE(a.equals(nullptr));
}

TEST_F(KXFont14Test, SizeFromAndToTexts) {
  KDObjectHandle t = Text("abcdefghijkl");
  // The host call takes a first character and a count, here all 12, whereas apply_to_object takes
  // a first and a last character.
  JD_SetTextSize(cb(), t, 0, 12, 2.54);
  schriftgroessekram14 s;
  s.use = 1;
  s.read_from_object(cb(), t, 0);
  EXPECT_EQ(s.mode, 2);  // the mode is kept
  // The host's 2.54 mm is 7.2 points and is rounded to 7, while world keeps the exact length.
  EXPECT_EQ(s.points, 7);
  EXPECT_NEAR(s.world, 2.54, 1e-12);

  // Without an object: all undefined, the mode kept.
  schriftgroessekram14 n;
  n.use = 1, n.mode = 1;
  n.read_from_object(cb(), nullptr, 0);
  EXPECT_EQ(n.mode, 1);
  EXPECT_EQ(n.world, -9876.0);
  EXPECT_EQ(n.mm, -9876.0);
  EXPECT_EQ(n.points, -9876);

  // Characters flagged 0x20 keep their size on request.
  JD_SetTextStyle(cb(), t, 3, 1, 0x20);
  // This character has a second bit beside the flag, so the check for 0x20 has to test the bit and
  // not compare the whole style.
  JD_SetTextStyle(cb(), t, 7, 1, 0x21);
  schriftgroessekram14 big;
  big.use = 1, big.points = 36;
  kx_walk_params walk;
  walk.keep_flagged_size = 1;
  // The range reaches past both ends and is cut to the 12 characters of the text.
  big.apply_to_object(cb(), t, -5, 10000, &walk);
  for (int32_t i = 0; i < 12; ++i)
    EXPECT_NEAR(Size(t, i), (i == 3 || i == 7) ? 2.54 : 36 * kMMPerPoint, 1e-9) << i;
  // With no walk parameters the flag protects nothing, so character 3 now takes 12.7 mm. Character
  // 7 lies outside 2 to 4 and keeps 2.54.
  big.apply_to_object(cb(), t, 2, 4, nullptr);
  EXPECT_NEAR(Size(t, 3), 36 * kMMPerPoint, 1e-9);
  EXPECT_NEAR(Size(t, 7), 2.54, 1e-9);
  // An unused size changes nothing.
  schriftgroessekram14 off;
  // The use switch is left at its default of off, so the 6 points must not reach the text.
  off.points = 6;
  off.apply_to_object(cb(), t, 0, 11, nullptr);
  EXPECT_NEAR(Size(t, 0), 36 * kMMPerPoint, 1e-9);
}

TEST_F(KXFont14Test, SizeTextsAndDump) {
  schriftgroessekram14 s;
  s.use = 1;
  TXString out;
  s.get_display_text(cb(), out);
  EXPECT_EQ(Utf8(out), "12 pt");
  // World and points are undefined on purpose: the text has to come from the mm that mode 1 names,
  // shown with one decimal, so 3.46 reads 3.5.
  s.mode = 1, s.mm = 3.46, s.world = -9876, s.points = -9876;
  s.get_display_text(cb(), out);
  EXPECT_EQ(Utf8(out), "3.5 mm");
  schriftgroessekram14 d;
  d.dump(cb(), out);
  // N says the size is not in use. The fresh size holds no lengths, so the dump derives them from
  // the 12 points, with eight decimals for mm and ten for world units.
  EXPECT_EQ(Utf8(out), "SG (N) = 12 Pt (4.23333333 mm, 4.2333333333 WC, Modus = Pt)");
}

// ----------------------------------------------------------------- face
TEST_F(KXFont14Test, FaceLooksUpTheHostsFonts) {
  schriftartkram14 f;
  EXPECT_EQ(Utf8(f.name), "Arial");
  // -1 means not looked up yet, as opposed to -9876 for a look-up that found nothing.
  EXPECT_EQ(f.index, -1);
  f.use = 1;
  // The look-up ignores case, while equals() below tells "arial" from "Arial".
  f.set_name(TXString("courier new"));
  f.resolve(cb());
  EXPECT_EQ(f.index, gSDK->GetFontIndexByName(TXString("Courier New")));
  // Index 0 belongs to the default Arial, so a positive index shows that the named face was found
  // and not the fallback.
  EXPECT_GT(f.index, 0);

  // Unknown: -9876; normalising replaces the name by the default.
  schriftartkram14 u;
  u.use = 1;
  u.set_name(TXString("Nonesuch Sans"));
  EXPECT_EQ(u.get_index(cb()), -9876);
  // Returns the index of the face it ends up with, which is 0 for Arial.
  EXPECT_EQ(u.normalise(cb()), 0);
  EXPECT_EQ(Utf8(u.name), "Arial");

  // The host draws a missing face with its replacement.
  schriftartkram14 r;
  r.use = 1;
  r.set_name(TXString("Helvetica Neue"));
  TXString shown;
  r.get_resolved_name(shown);
  EXPECT_EQ(Utf8(shown), "Helvetica");
  EXPECT_EQ(r.index_for_apply(cb()), gSDK->GetFontIndexByName(TXString("Helvetica")));
  EXPECT_EQ(r.index, -9876);  // the replacement is not stored
  schriftartkram14 lost;
  lost.use = 1;
  lost.set_name(TXString("Nonesuch Sans"));
  // This name has neither a font nor a replacement at the host, so the result stays negative and
  // there is no index to apply.
  EXPECT_LT(lost.index_for_apply(cb()), 0);

  // Equality: names exactly, unused faces always equal.
  schriftartkram14 a, b;
  b.set_name(TXString("Verdana"));
  EXPECT_TRUE(a.equals(&b));
  a.use = b.use = 1;
  EXPECT_FALSE(a.equals(&b));
  b.set_name(TXString("arial"));
  EXPECT_FALSE(a.equals(&b));
  b.set_name(TXString("Arial"));
  EXPECT_TRUE(a.equals(&b));
}

TEST_F(KXFont14Test, FaceToTextAndPlugin) {
  KDObjectHandle t = Text("abcdef");
  schriftartkram14 f;
  f.use = 1;
  f.set_name(TXString("Georgia"));
  const int16_t georgia = gSDK->GetFontIndexByName(TXString("Georgia"));
  // Both ends are included: characters 2 and 3 change, their neighbours 1 and 4 keep index 0.
  f.apply_to_object(cb(), t, 2, 3);
  EXPECT_EQ(Font(t, 1), 0);
  EXPECT_EQ(Font(t, 2), georgia);
  EXPECT_EQ(Font(t, 3), georgia);
  EXPECT_EQ(Font(t, 4), 0);
  schriftartkram14 back;
  back.use = 1;
  // The host gives an index for the character, and the face turns it back into a name.
  back.read_from_object(cb(), t, 3);
  EXPECT_EQ(Utf8(back.name), "Georgia");
  EXPECT_EQ(back.index, georgia);

  KDObjectHandle p = TextPlugin();
  // On a text-bearing plug-in object the face goes into short variable 28 as an index. The return
  // value tells whether the object was taken.
  EXPECT_TRUE(f.apply_to_plugin(p));
  EXPECT_EQ(kx_get_object_variable_short(cb(), p, 28), georgia);
  EXPECT_FALSE(f.apply_to_plugin(H(New(86))));
  schriftartkram14 fromPlugin;
  fromPlugin.use = 1;
  // The same read call works on the plug-in object, where the index comes from variable 28 and not
  // from a character.
  fromPlugin.read_from_object(cb(), p, 0);
  EXPECT_EQ(Utf8(fromPlugin.name), "Georgia");
}

TEST_F(KXFont14Test, FaceRecordsAndLongNames) {
  schriftartkram14 f;
  f.use = 1;
  // The record stores the length of the name in its first byte, so 300 characters cannot be
  // expressed. The record gets an empty name, but the use switch still travels.
  f.set_name(TXString(std::string(300, 'x')));
  schriftartkram r;
  ASSERT_TRUE(f.export_tag(&r).is_ok());
  // Resolving an unused or empty name keeps what there is, so the long name
  // travels to the record, which cannot hold it.
  EXPECT_EQ(r.name[0], 0);
  EXPECT_EQ(r.use, 1);
  schriftartkram14 back;
  ASSERT_TRUE(back.import_tag(&r).is_ok());
  // An empty stored name turns into the default face on import, already looked up with index 0.
  EXPECT_EQ(Utf8(back.name), "Arial");
  EXPECT_EQ(back.index, 0);

  // A stored index is replaced by a fresh look-up.
  schriftartkram g;
  g.init();
  // 77 stands for an index saved under another font list. Import must go by the name.
  g.use = 1, g.index = 77;
  const char* name = "Verdana";
  // Length byte first, then the characters without a terminating zero.
  g.name[0] = uint8_t(std::strlen(name));
  std::memcpy(g.name + 1, name, std::strlen(name));
  ASSERT_TRUE(back.import_tag(&g).is_ok());
  EXPECT_EQ(back.index, gSDK->GetFontIndexByName(TXString("Verdana")));
  EXPECT_TRUE(back.import_tag(nullptr).failed());
  EXPECT_TRUE(back.export_tag(nullptr).failed());
}

// ---------------------------------------------------------------- style
TEST_F(KXFont14Test, StyleKeepsFlaggedCharactersOnRequest) {
  KDObjectHandle t = Text("abcdefghijkl");
  JD_SetTextStyle(cb(), t, 0, 12, 2);
  JD_SetTextStyle(cb(), t, 3, 1, 0x20);
  // 0x22 is the flag together with the old style 2. After applying style 1 it must read 0x21: the
  // flag stays, the old bits go and the new ones come in.
  JD_SetTextStyle(cb(), t, 7, 1, 0x22);
  schriftstilkram14 s;
  s.set_used(true);
  s.set_style(1);
  kx_walk_params walk;
  walk.keep_flagged_style = 1;
  s.apply_to_object(cb(), t, -5, 10000, &walk);
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(Style(t, i), (i == 3 || i == 7) ? 0x21 : 1) << i;
  // Without the request the flag goes too.
  kx_walk_params plain;
  plain.keep_flagged_style = 0;
  // The pair -1, -1 is not an empty range: it reaches character 3 as well.
  s.apply_to_object(cb(), t, -1, -1, &plain);
  EXPECT_EQ(Style(t, 3), 1);
  // An empty range changes nothing.
  schriftstilkram14 bold;
  bold.set_used(true), bold.set_style(2);
  // A last character before the first one makes the range empty, unlike the pair of -1 above.
  bold.apply_to_object(cb(), t, 5, 4, nullptr);
  EXPECT_EQ(Style(t, 5), 1);
  // Only texts and type 63 take a style.
  KDObjectHandle box = H(New(ydhost::kBoxNode));
  bold.apply_to_object(cb(), box, -1, -1, nullptr);
  schriftstilkram14 read;
  read.set_used(true);
  read.read_from_object(cb(), t, 4);
  EXPECT_EQ(read.style, 1);
}

TEST_F(KXFont14Test, StyleTexts) {
  schriftstilkram14 s;
  TXString out;
  s.get_display_text(cb(), out);
  EXPECT_EQ(Utf8(out), "plain");
  // 7 is 1 + 2 + 4, bold, italic and underline, and the words come out in that order.
  s.set_style(7);
  s.get_display_text(cb(), out);
  EXPECT_EQ(Utf8(out), "bold italic underline");
  // Bit 8 has no word of its own in the display text, so 12 reads like 4.
  s.set_style(4 | 8);
  s.get_display_text(cb(), out);
  EXPECT_EQ(Utf8(out), "underline");
}

// ----------------------------------------------------------------- font
TEST_F(KXFont14Test, UseSwitches) {
  fontkram14 f;
  // The argument is not a plain truth value: 2 switches on style and size but leaves the face off,
  // 1 switches on all three, 0 switches all off.
  f.set_used(2);
  EXPECT_EQ(f.face.use, 0);
  EXPECT_EQ(f.style.use, 1);
  EXPECT_EQ(f.size.use, 1);
  f.set_used(1);
  EXPECT_EQ(f.face.use, 1);
  f.set_used(0);
  EXPECT_EQ(f.style.use + f.size.use + f.face.use, 0);
}

TEST_F(KXFont14Test, TreesChangeTextsButNotPluginObjects) {
  fontkram14 f;
  f.init_all_used();
  f.face.set_name(TXString("Times New Roman"));
  f.style.set_style(2);
  f.size.points = 20;
  const int16_t times = gSDK->GetFontIndexByName(TXString("Times New Roman"));

  // A text-bearing plug-in object keeps its variables.
  KDObjectHandle p = TextPlugin();
  ASSERT_TRUE(kx_set_object_variable_short(cb(), p, 28, 4));
  ASSERT_TRUE(kx_set_object_variable_real(cb(), p, 17, 3.0));
  // Applied as a whole, the font must leave the 4 and the 3.0 set just above in place. Its face
  // and size applied singly do overwrite them.
  f.apply_to_object(cb(), p, nullptr);
  EXPECT_EQ(kx_get_object_variable_short(cb(), p, 28), 4);
  EXPECT_EQ(kx_get_object_variable_real(cb(), p, 17), 3.0);
  // The parts one by one do write them.
  fontkram14 g = f;
  g.face.apply_to_object(cb(), p);
  g.size.apply_to_object(cb(), p);
  EXPECT_EQ(kx_get_object_variable_short(cb(), p, 28), times);
  EXPECT_NEAR(kx_get_object_variable_real(cb(), p, 17), 20 * kMMPerPoint, 1e-9);

  const ObjectId group = New(ydhost::kGroupNode);
  KDObjectHandle loose = Text("one", group);
  // This object has no variable 800 yet, so the walk has to go down through a plain plug-in object
  // to reach the inner text.
  const ObjectId plugin = New(86, group);
  KDObjectHandle inner = Text("two", plugin);
  f.apply_to_tree(cb(), H(group));
  for (KDObjectHandle t : {loose, inner}) {
    EXPECT_EQ(Font(t, 0), times);
    EXPECT_EQ(Style(t, 2), 2);
    EXPECT_NEAR(Size(t, 1), 20 * kMMPerPoint, 1e-9);
  }
  // The text of a text-bearing plug-in object is the first text inside it.
  ASSERT_TRUE(kx_set_object_variable_bool(cb(), H(plugin), 800, true));
  EXPECT_EQ(kx_text_object_of(H(plugin)), inner);
  EXPECT_EQ(kx_text_object_of(loose), loose);
  EXPECT_EQ(kx_find_text_member(H(plugin)), inner);
  EXPECT_EQ(kx_find_text_member(loose), loose);
  // Without a text inside, the plug-in object itself is the text member.
  const ObjectId bare = New(86);
  ASSERT_TRUE(kx_set_object_variable_bool(cb(), H(bare), 800, true));
  EXPECT_EQ(kx_find_text_member(H(bare)), H(bare));
}

TEST_F(KXFont14Test, OldRecordPointsOutsideTheRangeBecomeTwelve) {
  struct Case {
    int16_t pt, want;
  };
  // 6 and 99 are the ends of the accepted range, 5 and 100 their neighbours just outside.
  for (Case c : {Case{5, 12}, Case{6, 6}, Case{99, 99}, Case{100, 12}}) {
    schriftkram_alt r{};
    r.points = c.pt;
    r.style = 3;
    // Only 1 switches the face on: the 2 stored here comes back as 0.
    r.face_use = 2, r.style_use = 1, r.size_use = 0;
    const char* name = "Verdana";
    r.name[0] = uint8_t(std::strlen(name));
    std::memcpy(r.name + 1, name, std::strlen(name));
    fontkram14 f;
    f.import_old_record(&r);
    EXPECT_EQ(f.size.points, c.want) << c.pt;
    EXPECT_EQ(f.size.mode, 2);
    EXPECT_EQ(f.face.use, 0);
    EXPECT_EQ(Utf8(f.face.name), "Arial");  // a face not in use takes the default
    EXPECT_EQ(f.style.use, 1);
    EXPECT_EQ(f.size.use, 0);
  }
  schriftkram_alt used{};
  used.face_use = 1;
  // "Verdana" has 7 letters. With the face in use its name is kept and its index looked up during
  // the import.
  used.name[0] = 7;
  std::memcpy(used.name + 1, "Verdana", 7);
  fontkram14 f;
  f.import_old_record(&used);
  EXPECT_EQ(Utf8(f.face.name), "Verdana");
  EXPECT_EQ(f.face.index, gSDK->GetFontIndexByName(TXString("Verdana")));
}

TEST_F(KXFont14Test, RecordRoundTripAndLayout) {
  fontkram14 f;
  f.init_all_used();
  f.face.set_name(TXString("Courier New"));
  f.style.set_style(5);
  // Only the mm are given, so the points found after the round trip must have been computed: 3.5
  // mm is 9.92 points, hence 10.
  f.size.mode = 1, f.size.mm = 3.5, f.size.points = -9876, f.size.world = -9876;
  fontkram r;
  ASSERT_TRUE(f.export_tag(&r).is_ok());
  // The record is checked byte by byte because its layout is a stored format: a moved or resized
  // member would make existing records unreadable. Copying out with memcpy also avoids misaligned
  // reads.
  unsigned char bytes[sizeof r];
  std::memcpy(bytes, &r, sizeof r);
  int32_t use = 0;
  // The name begins at byte 8 with its length, and the switch checked here follows 256 bytes
  // later.
  std::memcpy(&use, bytes + 264, 4);
  EXPECT_EQ(use, 1);
  int16_t style = 0, mode = 0;
  std::memcpy(&style, bytes + 268, 2);
  std::memcpy(&mode, bytes + 288, 2);
  EXPECT_EQ(style, 5);
  EXPECT_EQ(mode, 1);
  double mm = 0;
  std::memcpy(&mm, bytes + 280, 8);
  EXPECT_EQ(mm, 3.5);
  EXPECT_EQ(bytes[8], 11);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 9), 11), "Courier New");
  fontkram14 back, fresh;
  ASSERT_TRUE(back.import_tag(&r).is_ok());
  EXPECT_TRUE(back.equals(&f));
  EXPECT_EQ(back.size.points, 10);
  back.style.set_style(4);
  EXPECT_FALSE(back.equals(&f));
  // A null record gives an error that names the method and the argument, and it also resets the
  // font to its defaults instead of leaving the last import in place.
  const kxerror e = back.import_tag(nullptr);
  EXPECT_NE(Describe(e).find("|55|fontkram14::import_tag|a|NULL"), std::string::npos) << Describe(e);
  EXPECT_EQ(back.style.style, fresh.style.style);  // the defaults, not the style 4 set above
  EXPECT_EQ(back.size.points, 12);
  EXPECT_EQ(back.face.use, 0);
}

TEST_F(KXFont14Test, DisplayTextTemplates) {
  fontkram14 f;
  f.face.set_name(TXString("Verdana"));
  TXString out;
  f.get_display_text(cb(), out);
  // The display text disregards the use switches, and a style of 0 adds nothing to it.
  EXPECT_EQ(Utf8(out), "Verdana, 12 pt");
  f.style.set_style(2);
  f.get_display_text(cb(), out);
  EXPECT_EQ(Utf8(out), "Verdana, 12 pt, italic");
  f.dump(cb(), out);
  EXPECT_EQ(Utf8(out), "SA (N) = <Arial> SG (N) = 12 Pt (4.23333333 mm, 4.2333333333 WC, Modus = Pt) ");
}

TEST_F(KXFont14Test, ThroughTheCursorAndTheTag) {
  fontkram14 f;
  f.init_all_used();
  f.face.set_name(TXString("Georgia"));
  f.style.set_style(3);
  f.size.points = 18;
  f.size.normalise(cb());
  ft12 t;
  kxerror e;
  // A cursor starts in write mode. The same kx_transfer call later reads, once set_read_mode has
  // been called, so both directions keep one field order.
  ft12_io w;
  kx_transfer(f, t, w, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(w.counter(ft12_io::cSI32), 4);
  EXPECT_EQ(w.counter(ft12_io::cSI16), 3 + 1);  // and the name's piece count
  EXPECT_EQ(w.counter(ft12_io::cF64), 2);
  // The cursor has counted the elements it wrote per type. The table takes over these counts
  // before it is stored under the tag.
  w.apply_counts(&t);
  const ObjectId owner = New(ydhost::kBoxNode);
  ASSERT_TRUE(t.write_tag(H(owner), 'KXF1').is_ok());
  ft12 stored;
  ASSERT_TRUE(stored.read_tag(H(owner), 'KXF1').is_ok());
  ft12_io r;
  r.set_read_mode();
  fontkram14 back;
  kx_transfer(back, stored, r, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(back.equals(&f));
  EXPECT_EQ(back.face.index, gSDK->GetFontIndexByName(TXString("Georgia")));

  // Older tables keep the whole record in its own array.
  ft12 old;
  // Version 6 selects the older format. The font then takes one slot in the record array and no
  // separate integers, which the counters below confirm.
  old.m_version = 6;
  old.set_format_from_version();
  ASSERT_FALSE(old.m_no_fk);
  ASSERT_TRUE(old.m_dynamic);
  ft12_io w2;
  kx_transfer(f, old, w2, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(w2.counter(ft12_io::cFk), 1);
  EXPECT_EQ(w2.counter(ft12_io::cSI32), 0);
  ft12_io r2;
  r2.set_read_mode();
  fontkram14 b2;
  kx_transfer(b2, old, r2, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(b2.equals(&f));
}

TEST_F(KXFont14Test, SettingsSection) {
  fontkram14 f;
  f.init_all_used();
  f.face.set_name(TXString("Georgia"));
  f.style.set_style(6);
  f.size.mode = 1, f.size.mm = 5.0, f.size.points = -9876, f.size.world = -9876;
  kx_file_id out;
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "font", &out).is_ok());
  kxerror e;
  f.write_text(cb(), &out, e);
  // The file is closed before the error is checked, because a failing ASSERT leaves the test at
  // once, and the same file is opened again for reading below.
  out.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(f.face.index, -1);  // looked up again on the next use
  kx_file_id in;
  ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "font", &in, false).is_ok());
  fontkram14 back;
  back.read_text(cb(), &in, e);
  in.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(back.equals(&f));
  EXPECT_EQ(back.size.mode, 1);
  EXPECT_EQ(back.face.index, gSDK->GetFontIndexByName(TXString("Georgia")));
  EXPECT_EQ(back.style.use, 1);
}

TEST_F(KXFont14Test, OlderKeysInTheSection) {
  // The reader adds folder and extension itself: place 1 with the name "old" is Railings/old.txt.
  // J is the yes of these files.
  Write(Pref(0) / "Railings" / "old.txt",
        ">>Schriftattribute2>>\n##Schriftattribute##\nFontname = Verdana\nFont verwenden = J\n"
        "Schriftgroesse = 10\nStil verwenden = J\nSchriftstil = 2\n<<Schriftattribute2<<\n");
  kx_file_id in;
  ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "old", &in, false).is_ok());
  fontkram14 f;
  // Leftover lengths that contradict the file. The 10 points read must replace them, giving 3.5278
  // mm.
  f.size.world = 99, f.size.mm = 99;
  kxerror e;
  f.read_text(cb(), &in, e);
  in.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(Utf8(f.face.name), "Verdana");
  EXPECT_EQ(f.face.use, 1);
  EXPECT_EQ(f.size.points, 10);
  EXPECT_NEAR(f.size.mm, 10 * kMMPerPoint, 1e-9);  // normalised from the points
  EXPECT_EQ(f.style.style, 2);

  // A key the section does not know fails the read there: the lines before
  // it stay read, those after it are not.
  Write(Pref(0) / "Railings" / "bad.txt",
        ">>Schriftattribute2>>\nFontname = Georgia\nSchriftbreite = 3\nSchriftgroesse = 30\n<<Schriftattribute2<<\n");
  ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "bad", &in, false).is_ok());
  // The font still holds the values of the first file, so the 10 points checked below prove that
  // the 30 after the unknown key was not read.
  f.read_text(cb(), &in, e);
  in.close();
  EXPECT_TRUE(e.failed());
  EXPECT_EQ(Utf8(f.face.name), "Georgia");
  EXPECT_EQ(f.size.points, 10);
}

TEST_F(KXFont14Test, AppliedFontsReadBackFromTheDump) {
  using Json = nlohmann::ordered_json;
  const ObjectId layer = host.Doc().State().activeLayer;
  const ObjectId group = New(ydhost::kGroupNode, layer);
  KDObjectHandle text = Text("Rail", group);
  const ObjectId textId = ydhost::Document::IdOf(text);
  fontkram14 f;
  f.init_all_used();
  f.face.set_name(TXString("Courier New"));
  f.style.set_style(1);
  f.size.points = 24;
  f.apply_to_tree(cb(), H(group));
  const Json found = DumpedObject(host.Doc(), textId);
  ASSERT_TRUE(found.contains("runs")) << found.dump();
  // All four letters share font, style and size, so they form a single run. The ASSERT also guards
  // the access to the first run.
  ASSERT_EQ(found["runs"].size(), 1u) << found.dump();
  const Json& run = found["runs"][0];
  EXPECT_EQ(run["count"], 4);
  EXPECT_EQ(run["font"], gSDK->GetFontIndexByName(TXString("Courier New")));
  EXPECT_EQ(run["style"], 1);
  EXPECT_NEAR(run["size"].get<double>(), 24 * kMMPerPoint, 1e-9);
}

}  // namespace
}  // namespace kxtest
