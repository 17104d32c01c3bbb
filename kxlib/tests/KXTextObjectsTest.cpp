// Composite texts (plain and superscript characters, the 1999-unit limit,
// runs, replacement) and the text objects made from them in the host's
// document: replacement of an object's text, a memory handle's characters,
// anchored placement, one object per run and the superscript styling.
#include <cstring>
#include <string>
#include <utility>

#include "HostRoutines.h"
#include "KXTest.h"
#include "ydhost/Resources.h"
#include "ModuleLink.h"
#include "kx/kxbuilder.h"
#include "kx/kxcomplexstring.h"
#include "kx/kxtextobjects.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using namespace ydhost;

std::string U(const TXString& t) { return Utf8(t); }
std::string E(int n) { return std::string(kKXErrors) + "|" + std::to_string(n); }

TEST(KXComplexString, LimitRunsAndReplacement) {
  se_complex_string full(TXString(std::string(2000, 'a')));
  EXPECT_EQ(U(full.text()), "string too long: " + std::string(255, 'a'));
  se_complex_string fits(TXString(std::string(1999, 'a')));
  EXPECT_EQ(fits.length(), 1999);
  kxerror e = fits.append_text(TXString("b"));
  EXPECT_EQ(Describe(e), E(59) + "|1999");
  EXPECT_EQ(fits.length(), 1999);

  se_complex_string exact(TXString(std::string(1995, 'a')));
  se_string part;
  part.set(TXString("1234"), TXString("2"));
  e = exact.append(&part);
  EXPECT_EQ(Describe(e), E(59) + "|1999");
  EXPECT_EQ(exact.length(), 1999);  // the plain part stays
  EXPECT_FALSE(exact.has_superscript());
  EXPECT_EQ(Describe(exact.append(nullptr)), E(55) + "|se_complex_string::append|s");

  se_complex_string area;
  area.append_text(TXString("m"));
  area.append_text(TXString("12"));
  area.append_superscript(TXString("2"));
  EXPECT_EQ(area.run_count(), 2);
  TXString run;
  bool sup = true;
  area.get_run(0, run, sup);
  EXPECT_EQ(U(run), "m12");
  EXPECT_FALSE(sup);
  area.get_run(1, run, sup);
  EXPECT_EQ(U(run), "2");
  EXPECT_TRUE(sup);
  area.get_run(2, run, sup);
  EXPECT_TRUE(run.IsEmpty());
  EXPECT_FALSE(sup);

  se_complex_string longRun(TXString(std::string(300, 'x')));
  TXString joined;
  longRun.joined_text(joined);
  EXPECT_EQ(joined.GetLength(), 254u);
  EXPECT_FALSE(longRun.contains(TXString(std::string(499, 'x'))));
  EXPECT_TRUE(longRun.contains(TXString(std::string(298, 'x'))));

  // A replacement that holds the search text runs exactly 101 times.
  se_complex_string grow(TXString("a"));
  se_string aa;
  aa.set(TXString("aa"), TXString(""));
  grow.replace_all(TXString("a"), &aa);
  EXPECT_EQ(grow.length(), 102);

  // Shortening leaves plain flags behind the new end.
  se_complex_string shrink;
  shrink.append_text(TXString("ab"));
  shrink.append_superscript(TXString("cd"));
  se_string x;
  x.set(TXString("X"), TXString(""));
  shrink.ersetzen_an_position_und_laenge(1, 3, &x);
  EXPECT_EQ(U(shrink.text()), "aX");
  shrink.append_text(TXString("z"));
  EXPECT_EQ(shrink.flag_at(2), 0);
  EXPECT_EQ(shrink.run_count(), 1);
  // A range that runs past the old end keeps the inserted parts whole; a gap
  // before them is padded with plain NULs; a negative count replaces nothing.
  struct Replacement {
    const char* before;
    int32_t position, count;
    const char *plain, *superscript;
    std::u16string after;
    const char* flags;
  };
  const Replacement replacements[] = {
      {"ab", 4, 0, "X", "", std::u16string(u"ab\0\0X", 5), "00000"},
      {"ab", 1, 5, "XY", "", u"aXY", "000"},
      {"abcd", 2, -1, "X", "2", u"abX2cd", "000100"},
      {"ab", 1999, 0, "X", "", u"ab", "00"},  // the padded text would reach 2000 units
  };
  for (const Replacement& r : replacements) {
    se_complex_string t(TXString(r.before));
    se_string by;
    by.set(TXString(r.plain), TXString(r.superscript));
    t.ersetzen_an_position_und_laenge(r.position, r.count, &by);
    std::u16string got;
    std::string flags;
    for (int32_t i = 0; i < t.length(); ++i) {
      got += t.text().GetAt(int64_t(i));
      flags += char('0' + t.flag_at(i));
    }
    EXPECT_EQ(got, r.after) << r.before << " " << r.position << " " << r.count;
    EXPECT_EQ(flags, r.flags) << r.before << " " << r.position << " " << r.count;
  }
  // One that would reach 2000 units changes nothing.
  se_complex_string near(TXString(std::string(1999, 'q')));
  se_string more;
  more.set(TXString("12"), TXString(""));
  near.ersetzen_an_position_und_laenge(0, 1, &more);
  EXPECT_EQ(near.length(), 1999);
  EXPECT_EQ(U(near.text()).substr(0, 2), "qq");
  EXPECT_EQ(area.find(TXString("12"), 2), 1);
  // One character with its flag copied; the target is padded to reach it.
  se_complex_string copy;
  copy.set_char_from(&area, 3, 0);
  EXPECT_EQ(U(copy.text()), "2");
  EXPECT_EQ(copy.flag_at(0), 1);
  copy.set_char_from(&area, 0, 2);
  EXPECT_EQ(copy.length(), 3);
  EXPECT_EQ(copy.text().GetAt(int64_t(1)), char16_t(0));
  EXPECT_EQ(copy.flag_at(2), 0);
  copy.set_char_from(&area, 0, 2000);
  copy.set_char_from(&area, 2000, 1);
  copy.set_char_from(nullptr, 0, 1);
  EXPECT_EQ(copy.length(), 3);
  EXPECT_EQ(copy.text().GetAt(int64_t(1)), char16_t(0));
  copy.ersetzen_an_position_und_laenge(0, 1, nullptr);
  EXPECT_EQ(U(copy.text()).substr(0, 1), "2");
  EXPECT_EQ(area.find(TXString(""), 2), -1);
  // A search text longer than the text is not found, even by a prefix that is.
  EXPECT_EQ(area.find(TXString("m1"), 2), 0);
  EXPECT_EQ(area.find(TXString("m1222"), 2), -1);
}

class KXTextObjectsTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  Object* O(KDObjectHandle h) { return host.Doc().Get(h); }
  KDObjectHandle Text(const char* s) { return JD_CreateText(cb(), TXString(s), WorldPt{0, 0}, false, 0); }
};

TEST_F(KXTextObjectsTest, ReplacingAnObjectsText) {
  KDObjectHandle t = Text("old");
  kxerror err;
  text_durch_cs_ersetzen(err, cb(), t, TXString(""), 0);
  EXPECT_TRUE(err.is_ok());
  EXPECT_EQ(O(t)->text->chars, u" ");  // never an empty text object
  text_durch_ps_ersetzen(err, cb(), t, TXString("new"), 0);
  EXPECT_EQ(O(t)->text->chars, u"new");
  // A text object without characters gets the text and stays the same
  // object under the same handle.
  KDObjectHandle empty = Text("x");
  JD_DeleteTextCharacters(cb(), empty, 0, 1);
  ASSERT_EQ(JD_GetTextLength(cb(), empty), 0);
  const KDObjectHandle same = empty;
  text_durch_cs_ersetzen(err, cb(), empty, TXString("fresh"), 0);
  EXPECT_TRUE(err.is_ok());
  EXPECT_EQ(empty, same);
  ASSERT_NE(O(same), nullptr);
  EXPECT_EQ(O(same)->text->chars, u"fresh");
  // With redraw the object goes to the host's redraw with its selection
  // state, which it keeps.
  JD_SetObjectSelected(cb(), t, true);
  const size_t redraws = host.Log().Count("ISDK::SetObjectSelectionState"),
               selects = host.Log().Count("JD_SetObjectSelected");
  text_durch_cs_ersetzen(err, cb(), t, TXString("newer"), 0, true);
  EXPECT_EQ(O(t)->text->chars, u"newer");
  EXPECT_EQ(host.Log().Count("ISDK::SetObjectSelectionState"), redraws + 1);
  EXPECT_EQ(host.Log().Count("JD_SetObjectSelected"), selects);
  EXPECT_TRUE(O(t)->selected);
  text_durch_ps_ersetzen(err, cb(), t, TXString("new"), 0);
  EXPECT_EQ(host.Log().Count("ISDK::SetObjectSelectionState"), redraws + 1);
  KDObjectHandle none = nullptr;
  text_durch_ps_ersetzen(err, cb(), none, TXString("x"), 0);
  EXPECT_EQ(Describe(err), E(55) + "|text_durch_ps_ersetzen|h");
  KDObjectHandle line = JD_CreateLine(cb(), WorldPt{0, 0}, WorldPt{1, 1});
  text_durch_ps_ersetzen(err, cb(), line, TXString("x"), 0);
  EXPECT_EQ(Describe(err), E(56));

  // A memory handle's characters: the new text survives whatever the host
  // does with the position.
  const std::u16string chars = u"Handrail";
  JDHandle h = JD_NewHandle(cb(), chars.size() * 2);
  std::memcpy(*reinterpret_cast<void**>(h), chars.data(), chars.size() * 2);
  KDObjectHandle target = Text("12345678");
  // The handle is locked while the host reads it (an unlocked one is a
  // host violation) and unlocked again afterwards.
  text_durch_handle_ersetzen(err, cb(), target, h, 5);
  EXPECT_TRUE(err.is_ok());
  EXPECT_EQ(O(target)->text->chars, chars);
  EXPECT_FALSE(ydhost::IsMemoryHandleLocked(h));
  // Refused by the host (no text object): 58, and the handle unlocked too.
  KDObjectHandle notText = JD_CreateLine(cb(), WorldPt{0, 0}, WorldPt{2, 2});
  text_durch_handle_ersetzen(err, cb(), notText, h, 0);
  EXPECT_EQ(Describe(err), E(58));
  EXPECT_FALSE(ydhost::IsMemoryHandleLocked(h));
  text_durch_handle_ersetzen(err, cb(), target, nullptr, 0);
  EXPECT_EQ(Describe(err), E(55) + "|text_durch_handle_ersetzen|paus");
  JD_DisposeHandle(cb(), h);

  // Anchor 9 puts the box's bottom right on the point; 0 acts as 1. The box
  // is the KX one: a text's from its four corners.
  KDObjectHandle a = Text("Post");
  WorldPt p;
  p.x = 100, p.y = 50;
  const size_t corners = host.Log().Count("JD_Routine1254");
  text_an_punkt_setzen(cb(), a, 9, p);
  EXPECT_EQ(host.Log().Count("JD_Routine1254"), corners + 1);
  WorldRect b;
  gSDK->GetObjectBounds(a, b);
  EXPECT_NEAR(b.right, 100, 1e-9);
  EXPECT_NEAR(b.bottom, 50, 1e-9);
  text_an_punkt_setzen(cb(), a, 0, p);
  gSDK->GetObjectBounds(a, b);
  EXPECT_NEAR(b.left, 100, 1e-9);
  EXPECT_NEAR(b.top, 50, 1e-9);
  EXPECT_EQ(O(a)->text->justification, 1);
}

TEST_F(KXTextObjectsTest, ObjectsPerRunAndSuperscriptStyling) {
  se_complex_string area;
  area.append_text(TXString("12.5 m"));
  area.append_superscript(TXString("2"));
  area.append_text(TXString(" net"));
  KDObjectHandle group = JD_CreateGroup(cb());
  textobjekt_parameter par(group, nullptr, WorldPt{0, 0}, 1);
  par.set_hochgestellt_im_text(false);
  ASSERT_TRUE(area.textobjekte_erzeugen(cb(), par).is_ok());
  ASSERT_EQ(par.get_anzahl_objekte(), 3);
  WorldRect r0, r1, r2;
  gSDK->GetObjectBounds(par.get_objekt(0), r0);
  gSDK->GetObjectBounds(par.get_objekt(1), r1);
  gSDK->GetObjectBounds(par.get_objekt(2), r2);
  // The superscript sits at half the first object's height, the third on
  // the first one's bottom line, each after the one before.
  EXPECT_NEAR(r1.bottom, r0.bottom + (r0.top - r0.bottom) / 2, 1e-9);
  EXPECT_NEAR(r1.left, r0.right, 1e-9);
  EXPECT_NEAR(r2.bottom, r0.bottom, 1e-9);
  EXPECT_NEAR(r2.left, r1.right, 1e-9);

  // The record's attribute set goes onto every object made, and onto a
  // text object whose text is replaced; a reset set changes nothing.
  {
    attribute_set pen;
    pen.has_pen = true;
    pen.pen.FC = 6;
    textobjekt_parameter coloured(group, nullptr, WorldPt{40, 25}, 1);
    coloured.set_hochgestellt_im_text(false);
    coloured.set_attribute(pen);
    ASSERT_TRUE(area.textobjekte_erzeugen(cb(), coloured).is_ok());
    ASSERT_EQ(coloured.get_anzahl_objekte(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(O(coloured.get_objekt(i))->attrs.colors.penFore, 6) << i;
    textobjekt_parameter single(group, nullptr, WorldPt{40, 25}, 1);
    single.set_attribute(pen);
    ASSERT_TRUE(area.textobjekte_erzeugen(cb(), single).is_ok());
    ASSERT_EQ(single.get_anzahl_objekte(), 1);
    EXPECT_EQ(O(single.get_objekt(0))->attrs.colors.penFore, 6);
    KDObjectHandle replaced = Text("old");
    const int32_t before = O(replaced)->attrs.colors.penFore;
    textobjekt_parameter plain(replaced, nullptr);
    ASSERT_TRUE(area.textobjekt_ersetzen(cb(), plain).is_ok());
    EXPECT_EQ(O(replaced)->attrs.colors.penFore, before);
    plain.set_attribute(pen);
    ASSERT_TRUE(area.textobjekt_ersetzen(cb(), plain).is_ok());
    EXPECT_EQ(O(replaced)->attrs.colors.penFore, 6);
  }

  // With a line break every run goes into one object, the superscript
  // character styled.
  se_complex_string broken;
  broken.append_text(TXString("a\rb"));
  broken.append_superscript(TXString("2"));
  textobjekt_parameter one(group, nullptr, WorldPt{0, 0}, 1);
  one.set_hochgestellt_im_text(false);
  ASSERT_TRUE(broken.textobjekte_erzeugen(cb(), one).is_ok());
  ASSERT_EQ(one.get_anzahl_objekte(), 1);
  uint8_t style = 0;
  JD_GetTextStyle(cb(), one.get_objekt(0), 3, &style);
  EXPECT_TRUE(style & 0x20);
  JD_GetTextStyle(cb(), one.get_objekt(0), 0, &style);
  EXPECT_FALSE(style & 0x20);

  // A prefix and a suffix are written around the text and come back.
  textobjekt_parameter framed(group, nullptr, WorldPt{0, 0}, 1);
  framed.set_texts(TXString("A = "), TXString(" !"));
  ASSERT_TRUE(area.textobjekte_erzeugen(cb(), framed).is_ok());
  EXPECT_EQ(O(framed.get_objekt(0))->text->chars, u"A = 12.5 m2 net !");
  TXString pre, post;
  framed.get_texts(pre, post);
  EXPECT_EQ(U(pre), "A = ");

  // An se_string into an existing object, superscript as its own objects.
  // The object stands away from the origin, so that each new object's place
  // is its own move from where the duplicate starts.
  KDObjectHandle dim = Text("x");
  JD_MoveObject(cb(), dim, 200, 30);
  textobjekt_parameter rep(dim, nullptr);
  rep.set_hochgestellt_im_text(false);
  rep.set_texts(TXString(""), TXString(" net"));
  se_string s;
  s.set(TXString("4 m"), TXString("2"));
  ASSERT_TRUE(s.textobjekt_ersetzen(cb(), &rep).is_ok());
  EXPECT_EQ(O(dim)->text->chars, u"4 m");
  ASSERT_NE(rep.get_obj_hochgestellt(), nullptr);
  EXPECT_EQ(O(rep.get_obj_hochgestellt())->text->chars, u"2");
  ASSERT_NE(rep.get_obj_nachgestellt(), nullptr);
  EXPECT_EQ(O(rep.get_obj_nachgestellt())->text->chars, u" net");
  {
    WorldRect m, sup, after;
    gSDK->GetObjectBounds(dim, m);
    gSDK->GetObjectBounds(rep.get_obj_hochgestellt(), sup);
    gSDK->GetObjectBounds(rep.get_obj_nachgestellt(), after);
    ASSERT_GT(m.top, m.bottom);
    EXPECT_NEAR(m.left, 200, 1e-9);
    // The superscript right after the text, raised by half its height; the
    // suffix after the superscript, back on the text's bottom line.
    EXPECT_NEAR(sup.left, m.right, 1e-9);
    EXPECT_NEAR(sup.bottom, m.bottom + (m.top - m.bottom) / 2, 1e-9);
    EXPECT_NEAR(after.left, sup.right, 1e-9);
    EXPECT_NEAR(after.bottom, m.bottom, 1e-9);
  }
  // Without a superscript container the superscript goes at the text's place
  // and the suffix at the superscript's, each in front of the other: text,
  // superscript, suffix.
  EXPECT_EQ(gSDK->GetNextObject(dim), rep.get_obj_hochgestellt());
  EXPECT_EQ(gSDK->GetNextObject(rep.get_obj_hochgestellt()), rep.get_obj_nachgestellt());
  {
    // With one the superscript goes into it and the suffix at the text's
    // place. The caller's record keeps its extra handles when a prefix or a
    // suffix is given to the composite form.
    KDObjectHandle sups = JD_CreateGroup(cb());
    KDObjectHandle word = Text("y");
    textobjekt_parameter into(word, sups);
    into.set_hochgestellt_im_text(false);
    into.set_texts(TXString(""), TXString(" net"));
    ASSERT_TRUE(s.textobjekt_ersetzen(cb(), &into).is_ok());
    ASSERT_NE(into.get_obj_hochgestellt(), nullptr);
    EXPECT_EQ(gSDK->GetFirstMemberObject(sups), into.get_obj_hochgestellt());
    EXPECT_EQ(gSDK->GetNextObject(word), into.get_obj_nachgestellt());

    textobjekt_parameter framedAgain(word, nullptr);
    framedAgain.m_obj_hochgestellt = sups;
    framedAgain.m_obj_nachgestellt = dim;
    framedAgain.set_texts(TXString("A = "), TXString(""));
    ASSERT_TRUE(area.textobjekt_ersetzen(cb(), framedAgain).is_ok());
    EXPECT_EQ(O(word)->text->chars, u"A = 12.5 m2 net");
    EXPECT_EQ(framedAgain.get_obj_hochgestellt(), sups);
    EXPECT_EQ(framedAgain.get_obj_nachgestellt(), dim);
  }
  {
    // The superscript object is sized and reset at every percent above 0,
    // 100 included.
    auto made = [&](double percent) {
      KDObjectHandle t = Text("z");
      textobjekt_parameter sized(t, nullptr);
      sized.set_hochgestellt_im_text(false);
      sized.set_prozent_hochgestellt(percent);
      const size_t sizes = host.Log().Count("JD_SetTextSize"), resets = host.Log().Count("JD_ResetObject");
      EXPECT_TRUE(s.textobjekt_ersetzen(cb(), &sized).is_ok());
      return std::pair{host.Log().Count("JD_SetTextSize") - sizes, host.Log().Count("JD_ResetObject") - resets};
    };
    const auto half = made(50), whole = made(100);
    EXPECT_EQ(whole.first, 1u);
    EXPECT_EQ(whole, half);
  }
  se_string plain;
  plain.set(TXString("7"), TXString(""));
  textobjekt_parameter none(dim, nullptr);
  none.set_hochgestellt_im_text(false);
  ASSERT_TRUE(plain.textobjekt_ersetzen(cb(), &none).is_ok());
  EXPECT_EQ(none.get_obj_hochgestellt(), nullptr);
  EXPECT_EQ(none.get_obj_nachgestellt(), nullptr);

  // Through the builder: the record's position is converted for the call.
  pio_erzeugen_par b;
  textobjekt_parameter at(group, nullptr, WorldPt{0, 0}, 1);
  at.m_position.x = 1.5;
  kxerror err;
  KDObjectHandle first = b.add_text_objects(cb(), nullptr, &at, err);
  EXPECT_EQ(first, nullptr);
  TXString label("L");
  first = b.add_text_objects(cb(), &label, &at, err);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(O(first)->location.x, 1500);
  EXPECT_EQ(at.m_position.x, 1.5);
}

}  // namespace
}  // namespace kxtest
