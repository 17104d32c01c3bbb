// The font and texture of the object attribute set, the by-class changes
// that take their class from a class context, and the older short texture
// record.
#include <cstring>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxattr14.h"
#include "kx/kxhostvars.h"
#include "kx/kxklassenkram.h"
#include "kx/kxobjattr14.h"
#include "kx/kxtexture14.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;

class KXAttrSetMembersTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  ObjectId New(int16_t type, ObjectId container = 0) { return host.Doc().NewObject(type, container).id; }
  // A failed insertion is recorded but does not stop the test; the handle is returned either way.
  KDObjectHandle Text(const char* chars) {
    KDObjectHandle t = H(New(ydhost::kTextNode));
    EXPECT_TRUE(JD_InsertTextCharacters(cb(), t, 0, TXString(chars), 0));
    return t;
  }
  int16_t Font(KDObjectHandle t, int32_t i) {
    // The preset -1 is what a caller gets if the routine writes nothing, so a failed query cannot
    // pass for a font index.
    int16_t f = -1;
    JD_GetTextFont(cb(), t, i, &f);
    return f;
  }
  // The resource's id is narrowed to int32_t so that it can be compared directly with what Ref
  // returns.
  int32_t Texture(const char16_t* name) { return int32_t(host.Doc().NewResource(97, name).id); }
  int32_t Ref(KDObjectHandle h) { return gSDK->GetTextureRef(h, texturekram14::kPrimary, false); }
};

TEST_F(KXAttrSetMembersTest, TheSetsSwitchesReachTheFontAndTheTexture) {
  objattrkram14 s;
  EXPECT_TRUE(s.schrift.face.use && s.schrift.style.use && s.schrift.size.use);
  EXPECT_TRUE(s.textur.is_used());
  // Any flag but 1 leaves the face off.
  s.set_all_used(2);
  EXPECT_FALSE(s.schrift.face.use);
  EXPECT_TRUE(s.schrift.style.use && s.schrift.size.use && s.textur.is_used());
  s.set_all_used(0);
  EXPECT_FALSE(s.schrift.style.use || s.schrift.size.use || s.textur.is_used());
  // Everything was just switched off, so all must be on again before the clear; otherwise the
  // checks after it would prove nothing about the clear.
  s.set_all_used(1);
  s.clear_fill_and_text_used();
  EXPECT_FALSE(s.schrift.face.use || s.schrift.style.use || s.schrift.size.use || s.textur.is_used());
  // Pen and line must survive: the clear takes only the fill, font and texture switches.
  EXPECT_TRUE(s.stift.FGC && s.linie.is_used());
}

TEST_F(KXAttrSetMembersTest, FontAndTextureAreReadFromOneObjectAndAppliedToAnother) {
  const int32_t oak = Texture(u"Oak");
  const int16_t georgia = gSDK->GetFontIndexByName(TXString("Georgia"));
  ASSERT_GT(georgia, 0);
  KDObjectHandle from = Text("abc");
  JD_SetTextFont(cb(), from, 0, 3, georgia);
  ASSERT_EQ(Font(from, 2), georgia);
  objattrkram14 font;
  font.read_from_object(cb(), from);
  EXPECT_EQ(Utf8(font.schrift.face.name), "Georgia");
  KDObjectHandle to = Text("defg");
  // The new text must not start out in Georgia, or the checks after applying would hold without
  // any change.
  ASSERT_NE(Font(to, 1), georgia);
  font.apply_to_object(cb(), to);
  EXPECT_EQ(Font(to, 0), georgia);
  // The source has three characters and the target four, so index 3 shows that the font covers the
  // target's whole length, not just the length it was read from.
  EXPECT_EQ(Font(to, 3), georgia);

  KDObjectHandle box = H(New(ydhost::kExtrudeNode));
  texturekram14 t;
  t.set_name(TXString("Oak"));
  // The texture is given by name only; resolving comes before apply so that the name "Oak" has
  // become a reference the object can take.
  t.resolve(cb(), false);
  t.apply(cb(), box, nullptr);
  ASSERT_EQ(Ref(box), oak);
  objattrkram14 textured;
  textured.read_from_object(cb(), box);
  EXPECT_EQ(Utf8(textured.textur.get_name()), "Oak");
  KDObjectHandle other = H(New(ydhost::kExtrudeNode));
  textured.apply_to_object(cb(), other);
  EXPECT_EQ(Ref(other), oak);

  // Switched off, neither is applied.
  KDObjectHandle plain = H(New(ydhost::kExtrudeNode));
  KDObjectHandle text = Text("xy");
  objattrkram14 off = textured;
  // The copied font brings its own switches, which are on, so the clear has to come after this
  // assignment. The set then holds both a texture and a font that would show if applied.
  off.schrift = font.schrift;
  off.clear_fill_and_text_used();
  off.apply_to_object(cb(), plain);
  off.apply_to_object(cb(), text);
  EXPECT_EQ(Ref(plain), 0);
  EXPECT_NE(Font(text, 0), georgia);
}

TEST_F(KXAttrSetMembersTest, TheGuardSavesTheDefaultFontOnlyWhenItsMaskSaysSo) {
  TXString before;
  kx_get_host_variable_string(cb(), 100, before);
  ASSERT_FALSE(before == "Georgia");
  {
    // The inner block sets the guard's lifetime: the old font is back once the block ends, which
    // is why the name is read again only after it.
    kx_default_attr_guard guard(kx_default_attr_guard::kStandard);  // with the font
    EXPECT_EQ(Utf8(guard.saved().schrift.face.name), Utf8(before));
    fontkram14 f;
    f.face.use = 1;
    f.face.set_name(TXString("Georgia"));
    f.face.write_to_document(cb());
    TXString now;
    kx_get_host_variable_string(cb(), 100, now);
    // Proves that the default really changed inside the block; without this the restored name
    // could simply be one that never moved.
    ASSERT_EQ(Utf8(now), "Georgia");
  }
  TXString after;
  kx_get_host_variable_string(cb(), 100, after);
  EXPECT_EQ(Utf8(after), Utf8(before));
  {
    // With this mask the face is not saved, so the name written inside the block outlives the
    // guard.
    kx_default_attr_guard guard(kx_default_attr_guard::kWithoutFont);
    EXPECT_FALSE(guard.saved().schrift.face.use);
    EXPECT_FALSE(guard.saved().textur.is_used());
    schriftartkram14 g;
    g.use = 1;
    g.set_name(TXString("Georgia"));
    g.write_to_document(cb());
  }
  kx_get_host_variable_string(cb(), 100, after);
  EXPECT_EQ(Utf8(after), "Georgia");
}

TEST_F(KXAttrSetMembersTest, ByClassChangesTakeTheClassTheContextGives) {
  // The attribute names "Walls"; the context stands for the object's class
  // "Glass" when the attribute is in the as-object mode.
  const ObjectId walls = host.Doc().NewClass(u"Walls");
  const ObjectId glass = host.Doc().NewClass(u"Glass");
  (void)walls, (void)glass;
  const int32_t wallsIndex = host.Doc().ClassIndexOf(u"Walls"), glassIndex = host.Doc().ClassIndexOf(u"Glass");
  // The arguments are fill, then pen: Walls gets 30 and 40, Glass 70 and 80. No number is shared
  // between the classes, so each result shows which class it came from.
  gSDK->SetClassOpacity(wallsIndex, 30, 40);
  gSDK->SetClassOpacity(glassIndex, 70, 80);
  JD_SetClassLineWeight(cb(), wallsIndex, 10);
  JD_SetClassLineWeight(cb(), glassIndex, 25);
  ColorRecord wallsColours{}, glassColours{};
  wallsColours.penFore = 300, wallsColours.penBack = 301, wallsColours.fillFore = 302, wallsColours.fillBack = 303;
  glassColours.penFore = 310, glassColours.penBack = 311, glassColours.fillFore = 312, glassColours.fillBack = 313;
  JD_SetClassColors(cb(), wallsIndex, wallsColours);
  JD_SetClassColors(cb(), glassIndex, glassColours);
  klassenkram14 klasse;
  klasse.set_class_name(TXString("Walls"));
  kx_class_context context;
  context.init(cb());
  context.has_object_class = 1;
  context.object_class = glassIndex;

  struct Case {
    const char* what;
    bool asObject;
    int16_t fill, pen, weight, penFore, fillBack;
  };
  const Case cases[] = {{"own class", false, 30, 40, 10, 300, 303}, {"object's class", true, 70, 80, 25, 310, 313}};
  for (const Case& c : cases) {
    klassenkram14 k = klasse;
    // Bits 3 and 4 (8 + 16 = 24) are added to the flags already present. The name stays "Walls",
    // so 70 and 80 in the second case can only come from the context's class.
    k.set_flags(c.asObject ? k.flags() | (1 << 3) | (1 << 4) : k.flags());
    kx_opacity o;
    o.set_by_class_from(cb(), &k, &context, true);
    EXPECT_TRUE(o.is_pen_by_class() && o.is_fill_by_class()) << c.what;
    // Switching by-class off leaves the class's values behind as the object's own: fill 30 and pen
    // 40 in the first case.
    o.set_by_class_from(cb(), &k, &context, false);
    EXPECT_FALSE(o.is_pen_by_class() || o.is_fill_by_class()) << c.what;
    EXPECT_EQ(o.get_fill(), c.fill) << c.what;
    EXPECT_EQ(o.get_pen(), c.pen) << c.what;

    attrkram14 set;
    set.linie.init_used();
    set.linie.set_ldm(1);
    set.set_by_class_from(cb(), &k, &context, false);
    EXPECT_FALSE(set.linie.is_type_by_class() || set.linie.is_thickness_by_class()) << c.what;
    EXPECT_EQ(set.linie.get_mils(cb()), c.weight) << c.what;
    EXPECT_EQ(set.stift.FC, c.penFore) << c.what;
    EXPECT_EQ(set.fuellung.BC, c.fillBack) << c.what;
    EXPECT_EQ(set.stift.use_c, 0) << c.what;

    farbkram14 pen;
    pen.init_pen();
    // Here the context comes before the class, the reverse of set_by_class_from.
    pen.set_by_class(cb(), &context, &k, true);
    EXPECT_EQ(pen.use_c, 1) << c.what;
    pen.set_by_class(cb(), &context, &k, false);
    EXPECT_EQ(pen.use_c, 0) << c.what;
    EXPECT_EQ(pen.FC, c.penFore) << c.what;
  }

  // Without a context nothing is read: only the switches change.
  kx_opacity o;
  o.set_fill(55);
  o.set_by_class_from(cb(), &klasse, static_cast<const kx_class_context*>(nullptr), false);
  EXPECT_EQ(o.get_fill(), 55);
  // The form without a context argument behaves like a null context: after going on and off again
  // the fill is still 55, not the 30 of Walls.
  o.set_by_class_from(cb(), &klasse, true);
  o.set_by_class_from(cb(), &klasse, false);
  EXPECT_FALSE(o.is_pen_by_class() || o.is_fill_by_class());
  EXPECT_EQ(o.get_fill(), 55);
  linienkram14 l;
  l.init_used();
  l.set_ldm(3);
  l.set_by_class_from(cb(), &klasse, static_cast<const kx_class_context*>(nullptr), false);
  EXPECT_EQ(l.get_ldm(), 3);
  farbkram14 pen;
  pen.init_pen();
  // use_c starts at 1 so that its fall to 0 is a visible change, while the colour 260 has to stay.
  pen.FC = 260, pen.use_c = 1;
  pen.set_by_class(cb(), nullptr, &klasse, false);
  EXPECT_EQ(pen.use_c, 0);
  EXPECT_EQ(pen.FC, 260);
  attrkram14 set;
  set.stift.FC = 261;
  set.set_by_class_from(cb(), &klasse, false);
  EXPECT_EQ(set.stift.FC, 261);
}

TEST_F(KXAttrSetMembersTest, TheShortTextureRecordIsTakenAsItStands) {
  texturekram_k r;
  r.init();
  EXPECT_EQ(r.Modus, 7);
  EXPECT_EQ(r.CH, 1);
  EXPECT_EQ(r.E, 1);
  r.index[0] = 41, r.index[1] = 42, r.index[2] = 43;
  // Modus moves from 7 to 2, and E below from 1 to 0, so values left over from init cannot satisfy
  // the later checks.
  r.count = 3, r.TOLO = 68, r.Modus = 2;
  r.UseC = 1, r.ENAC = 1, r.E = 0;
  r.set_name(TXString("Oak"));
  // Only the letters are copied, without a terminator; the name ends correctly because the rest of
  // the field is still zero. names[1] is left alone and must arrive empty.
  std::memcpy(r.names[0], "Brick", 5);
  std::memcpy(r.names[2], "Plaster", 7);
  // Only the middle part is switched, so a mix-up of the part order would show in the primary or
  // tertiary check.
  r.part_use[1] = 1;
  // Entries 0 and 79 mark both ends of the copied range; entry 80 of the target must remain 0.
  r.pairs[0] = 9, r.pairs[79] = 8;
  texturekram14 t;
  ASSERT_TRUE(t.from_short_record(&r).is_ok());
  EXPECT_EQ(t.mat[0], 41);  // taken, not resolved
  EXPECT_EQ(t.mat[2], 43);
  EXPECT_EQ(t.anzahl, 3);
  EXPECT_EQ(t.letztes_objekt, 68);
  EXPECT_EQ(t.modus, 2);
  EXPECT_TRUE(t.is_used() && t.by_class() && t.class_possible());
  EXPECT_FALSE(t.is_enabled());
  EXPECT_FALSE(t.prim_by_class() || t.tert_by_class());
  EXPECT_TRUE(t.sec_by_class());
  EXPECT_EQ(Utf8(t.cs2), "Oak");
  EXPECT_EQ(Utf8(t.cs_prim), "Brick");
  EXPECT_TRUE(t.cs_sec.IsEmpty());
  EXPECT_EQ(Utf8(t.cs_tert), "Plaster");
  EXPECT_EQ(t.klassen_paare[0], 9);
  EXPECT_EQ(t.klassen_paare[79], 8);
  EXPECT_EQ(t.klassen_paare[80], 0);

  // A name of 40 bytes fills its field without a terminator: it is cut
  // to 37 when stored, and a full field reads no further than its end.
  const std::string forty(40, 'n');
  r.set_name(TXString(forty.c_str()));
  // The length is bounded by the field's size, so the check itself cannot run past cs2 even if no
  // terminator were there.
  EXPECT_EQ(std::string(r.cs2, strnlen(r.cs2, sizeof r.cs2)), std::string(37, 'n'));
  // Writing the bytes directly gets round the cut in set_name and fills all 40, leaving no
  // terminator to stop at.
  std::memset(r.names[2], 'p', sizeof r.names[2]);
  ASSERT_TRUE(t.from_short_record(&r).is_ok());
  EXPECT_EQ(Utf8(t.cs_tert), std::string(40, 'p'));
  // A null record is reported as an error with number 55 and is not read.
  EXPECT_NE(Describe(t.from_short_record(nullptr)).find("|55|"), std::string::npos);
}

}  // namespace
}  // namespace kxtest
