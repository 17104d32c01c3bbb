// The texture attribute: names and their resolution, reading objects with
// texture parts, applying to objects and trees, its stored records, its
// settings section and its form through the value table's cursor.
#include <cstring>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxfileid.h"
#include "kx/kxattr14io.h"
#include "kx/kxhostvars.h"
#include "kx/kxklassenkram.h"
#include "kx/kxobjattr14.h"
#include "kx/kxpreffiles.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"
#include "ydhost/Document.h"
#include "ydhost/TextureMappings.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;

// Objects and resources are made directly in the host document, while the code under test reaches
// the same document through gSDK and the callback block. The helpers bridge the two: H turns a
// document id into a handle, and Texture returns the index that later shows up in mat[] and in
// GetTextureRef.
class KXTexture14Test : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  ObjectId New(int16_t type, ObjectId container = 0) { return host.Doc().NewObject(type, container).id; }
  int32_t Texture(const char16_t* name) { return int32_t(host.Doc().NewResource(97, name).id); }
  // With resolve false this gives the reference as stored, so a part by class reads -1. With
  // resolve true the class is followed and its texture index comes back.
  int32_t Ref(KDObjectHandle h, int16_t part, bool resolve = false) { return gSDK->GetTextureRef(h, part, resolve); }
};

TEST_F(KXTexture14Test, FreshStateNamesAndFlagLetters) {
  texturekram14 t;
  TXString letters;
  t.get_flag_letters(letters);
  EXPECT_EQ(Utf8(letters), "XeE");
  EXPECT_TRUE(t.is_none());  // no index yet
  t.set_name(TXString("Oak"));
  // A non-empty name puts -9876 in mat[0], the mark for a texture known by name but not yet looked
  // up. It is not 0, so is_none() turns false before any lookup has happened.
  EXPECT_EQ(t.mat[0], -9876);
  EXPECT_FALSE(t.is_none());
  t.set_name(TXString());
  EXPECT_EQ(t.mat[0], -9876);  // an empty name leaves the index

  texturekram14 u;
  // The string replaces the whole set of switches: e and E, on in a fresh attribute, go off
  // because they are missing here. The '?' matches no switch and is dropped, which is why reading
  // back gives "Xu23".
  u.set_flag_letters(TXString("Xu23?"));
  EXPECT_TRUE(u.is_used() && u.by_class() && u.sec_by_class() && u.tert_by_class());
  EXPECT_FALSE(u.class_possible() || u.is_enabled() || u.prim_by_class());
  letters = TXString();
  u.get_flag_letters(letters);
  EXPECT_EQ(Utf8(letters), "Xu23");
  EXPECT_FALSE(u.is_none());  // by class is never none

  // The none state: bit 1 says whether bit 2 counts.
  texturekram14 n;
  // Once the none state is known, the mark decides and the index does not: with mat[0] at 12 the
  // attribute still becomes none when marked. In the fresh attribute above nothing was known, so
  // the index 0 alone made it none.
  n.mat[0] = 12;
  n.set_none_known(true);
  EXPECT_FALSE(n.is_none());
  n.set_marked_none(true);
  EXPECT_TRUE(n.is_none());
}

TEST_F(KXTexture14Test, ResolutionByName) {
  const int32_t oak = Texture(u"Oak");
  // The class gives the document a name that exists but belongs to something other than a texture,
  // so a lookup by name alone would wrongly accept "Stone".
  host.Doc().NewClass(u"Stone");
  struct Case {
    const char* name;
    int32_t wantIndex;
    const char* wantName;
    bool none;
  };
  const Case cases[] = {
      {"Oak", oak, "Oak", false},
      {"None", 0, "", true},
      {"Keines", 0, "", true},
      {"none", 0, "", true},  // the localized none text
      {"Stone", 0, "Stone", false},  // a class is no texture: left unresolved
      {"Birch", 0, "Birch", false},
  };
  for (const Case& c : cases) {
    texturekram14 t;
    t.set_name(TXString(c.name));
    // The count is preset to 2 so that the check for 0 below shows resolve() clearing it. Code
    // that needs a count must set it after resolving.
    t.anzahl = 2;
    t.resolve(cb(), false);
    EXPECT_EQ(t.mat[0], c.wantIndex) << c.name;
    EXPECT_EQ(Utf8(t.cs2), c.wantName) << c.name;
    EXPECT_EQ(t.is_none(), c.none) << c.name;
    // Resolving settles the none state even when the lookup fails. That is how "Birch" ends with
    // index 0 and is still not none, while "Keines" ends with index 0 and is.
    EXPECT_TRUE(t.none_known()) << c.name;
    EXPECT_EQ(t.anzahl, 0) << c.name;
  }
  // With importing on, a missing texture that cannot be replaced becomes
  // none.
  texturekram14 missing;
  // The import runs before replacements.txt exists, because this case needs a lookup that finds no
  // replacement. Unlike the pass without importing, which keeps the name "Birch", it also empties
  // the name.
  missing.set_name(TXString("Birch"));
  missing.resolve(cb(), true);
  EXPECT_TRUE(missing.is_none());
  EXPECT_TRUE(missing.cs2.IsEmpty());
  // With a replacement texture in the components folder, the missing one
  // comes in under its own name.
  const fs::path folder = Standard(14, false) / "KX Components";
  fs::create_directories(folder);
  // A line holds the resource type, a tab and the name of the replacement. Type 97 is the one the
  // Texture helper creates.
  Write(folder / "replacements.txt", "97\tReplacement-Texture\n");
  texturekram14 replaced;
  replaced.set_name(TXString("Walnut"));
  replaced.resolve(cb(), true);
  int32_t walnut = 0;
  ASSERT_TRUE(gSDK->GetIndexByName(TXString("Walnut"), walnut));
  EXPECT_EQ(replaced.mat[0], walnut);
  EXPECT_EQ(Utf8(replaced.cs2), "Walnut");
  EXPECT_FALSE(replaced.is_none());

  TXString shown;
  texturekram14 unknown;
  // None of these three attributes is resolved first. get_display_name() and is_valid() look the
  // name up themselves, and a name without a texture is shown between question marks so that it
  // isn't lost to the user.
  unknown.set_name(TXString("Birch"));
  unknown.get_display_name(cb(), shown);
  EXPECT_EQ(Utf8(shown), "? Birch ?");
  texturekram14 known;
  known.set_name(TXString("Oak"));
  known.get_display_name(cb(), shown);
  EXPECT_EQ(Utf8(shown), "Oak");
  texturekram14 fresh;
  fresh.get_display_name(cb(), shown);
  EXPECT_EQ(Utf8(shown), "none");
  EXPECT_TRUE(known.is_valid(cb()));
  EXPECT_FALSE(unknown.is_valid(cb()));
}

TEST_F(KXTexture14Test, ReadingWallsAndPlainObjects) {
  const int32_t oak = Texture(u"Oak"), pine = Texture(u"Pine"), ash = Texture(u"Ash");
  KDObjectHandle wall = H(New(ydhost::kWallNode));
  gSDK->SetTextureRef(wall, texturekram14::kPrimary, oak);
  gSDK->SetTextureRef(wall, texturekram14::kSecondary, pine);
  gSDK->SetTextureRef(wall, texturekram14::kTertiary, ash);
  texturekram14 t;
  t.read_from_object(cb(), wall);
  // The type of the object last read is kept in the attribute, 68 for a wall. last_is_wall()
  // further down answers for this same reading.
  EXPECT_EQ(t.letztes_objekt, 68);
  EXPECT_EQ(t.anzahl, 1);  // variable 501 clear: one part
  EXPECT_EQ(Utf8(t.cs2), "Oak");
  // The first part is held by name, with -9876 as its index, whereas the second and third parts
  // below carry their real indices. Code that uses mat[0] after a read has to resolve it first.
  EXPECT_EQ(t.mat[0], -9876);
  // Variable 501 opens the wall's further parts. The secondary and tertiary references were set
  // before, but the first read counted one part because the variable was still clear.
  ASSERT_TRUE(kx_set_object_variable_bool(cb(), wall, 501, true));
  t.read_from_object(cb(), wall);
  EXPECT_EQ(t.anzahl, 3);
  EXPECT_EQ(t.mat[1], pine);
  EXPECT_EQ(t.mat[2], ash);
  TXString a, b, c;
  t.get_part_names(cb(), a, b, c);
  EXPECT_EQ(Utf8(a) + "|" + Utf8(b) + "|" + Utf8(c), "Oak|Pine|Ash");
  EXPECT_TRUE(t.last_is_wall());
  // Applied as read, the first texture is found by its name again.
  KDObjectHandle box = H(New(ydhost::kBoxNode));
  t.apply(cb(), box, nullptr);
  EXPECT_EQ(gSDK->GetTextureRef(box, texturekram14::kPrimary, false), oak);
  EXPECT_EQ(t.mat[0], -9876);  // the attribute itself keeps its form

  // A line has no texture parts; a null switch reads nothing.
  texturekram14 l;
  l.read_from_object(cb(), H(New(ydhost::kLineNode)));
  EXPECT_EQ(l.anzahl, 0);
  texturekram14 skip;
  skip.mat[1] = 5;
  skip.read(cb(), wall, nullptr);
  EXPECT_EQ(skip.mat[1], 5);
  EXPECT_EQ(skip.letztes_objekt, 0);
}

// Reading names only the parts the object has; the names of the others
// stay as they were and travel on with the attribute.
TEST_F(KXTexture14Test, ReadingKeepsTheNamesOfPartsTheObjectLacks) {
  const int32_t oak = Texture(u"Oak");
  KDObjectHandle extrude = H(New(ydhost::kExtrudeNode));
  gSDK->SetTextureRef(extrude, texturekram14::kPrimary, oak);
  texturekram14 t;
  // All three names are preset, so the one that is overwritten, "Old" to "Oak", stands apart from
  // the two that must survive.
  t.cs_prim = TXString("Old");
  t.cs_sec = TXString("Pine");
  t.cs_tert = TXString("Ash");
  t.read_from_object(cb(), extrude);
  ASSERT_EQ(t.anzahl, 1);
  EXPECT_EQ(Utf8(t.cs_prim), "Oak");
  EXPECT_EQ(Utf8(t.cs_sec), "Pine");
  EXPECT_EQ(Utf8(t.cs_tert), "Ash");
  // An object without texture parts leaves all three.
  texturekram14 l;
  l.cs_prim = TXString("Elm");
  l.read_from_object(cb(), H(New(ydhost::kLineNode)));
  EXPECT_EQ(l.anzahl, 0);
  EXPECT_EQ(Utf8(l.cs_prim), "Elm");
}

// The diagnostic line in full, and cut to a buffer shorter than it without
// a byte written past the buffer.
TEST_F(KXTexture14Test, TheDumpLineIsCutToItsBuffer) {
  texturekram14 t;
  t.set_name(TXString("Oak"));
  t.mat[1] = 4;
  t.cs_sec = TXString("Pine");
  char line[2048];
  t.dump(line, sizeof line);
  // The first pair shows <> although a name is set: the pairs print the part names cs_prim, cs_sec
  // and cs_tert, while set_name() filled cs2. Modus 7 and ENAC 1 are values of a fresh attribute.
  EXPECT_STREQ(line,
               "CH = J, flags = 0, cs2 = <Oak>, (-9876 <>, 4 <Pine>, 0 <>), TOLO = 0, #Textures = 0, Modus = 7, "
               "ENAC = 1, UseC = 0 (0,0,0); Keines = N");
  const std::string longName(300, 'x');
  // Four names of 254 characters make 1016, well inside the 2048 bytes of the buffer, so the cut
  // seen here comes from the limit on each name and not from the buffer.
  for (TXString* n : {&t.cs2, &t.cs_prim, &t.cs_sec, &t.cs_tert}) *n = TXString(longName);
  t.dump(line, sizeof line);
  EXPECT_EQ(std::string(line).find(std::string(255, 'x')), std::string::npos);  // each name cut to 254
  EXPECT_NE(std::string(line).find("<" + std::string(254, 'x') + ">"), std::string::npos);
  char small[40];
  // The buffer has 40 bytes but dump() is told 32. It may write 31 characters and the terminator
  // at index 31, and the '#' fill in bytes 32 to 39 shows that it stopped there.
  std::memset(small, '#', sizeof small);
  t.dump(small, 32);
  EXPECT_EQ(std::strlen(small), 31u);
  EXPECT_EQ(std::string(small, 31), std::string(line, 31));
  for (size_t i = 32; i < sizeof small; ++i) EXPECT_EQ(small[i], '#') << i;
  t.dump(nullptr, 0);
}

TEST_F(KXTexture14Test, ByClassPartsReadAndApply) {
  const int32_t marble = Texture(u"Marble");
  const ObjectId cls = host.Doc().NewClass(u"Stone");
  const int32_t classIndex = host.Doc().ClassIndexOf(u"Stone");
  (void)cls;
  gSDK->SetClassTexture(classIndex, marble);
  KDObjectHandle box = H(New(ydhost::kExtrudeNode));
  JD_SetObjectClass(cb(), box, classIndex);
  texturekram14 t;
  t.set_by_class(true);
  t.apply(cb(), box, nullptr);
  // By class is stored on the object as reference -1, not as the index of the class's texture, so
  // the object follows the class if that texture is changed later.
  EXPECT_EQ(Ref(box, texturekram14::kPrimary), -1);
  EXPECT_EQ(Ref(box, texturekram14::kPrimary, true), marble);
  // A new, untouched extrude supplies the expected fill, so the check does not depend on what the
  // host's default pattern is.
  EXPECT_EQ(JD_GetFillPattern(cb(), box), JD_GetFillPattern(cb(), H(New(ydhost::kExtrudeNode))));  // mat 0: fill kept

  texturekram14 back;
  back.read_from_object(cb(), box);
  EXPECT_TRUE(back.prim_by_class());
  EXPECT_TRUE(back.by_class());
  EXPECT_EQ(back.anzahl, 1);

  texturekram14 fromClass;
  fromClass.read_from_class(cb(), classIndex);
  // Reading from a class leaves the texture index in mat[2], not in the first place where most of
  // the other tests look, and puts the name in cs2.
  EXPECT_EQ(fromClass.mat[2], marble);
  EXPECT_EQ(Utf8(fromClass.cs2), "Marble");
  texturekram14 plain;
  plain.read_from_class(cb(), JD_GetNoneClassIndex(cb()));
  EXPECT_TRUE(plain.is_none());

  // Switching by class off takes the texture of the class that stands for it.
  klassenkram14 k;
  k.set_class_name(TXString("Stone"));
  kx_class_context context;
  context.init(cb());
  // The context turns the attribute's class name into an index, and the following steps rely on
  // it: set_by_class_from() asks for this class and takes its texture.
  ASSERT_EQ(context.class_for(cb(), &k), classIndex);
  texturekram14 off;
  off.set_by_class(true);
  // The final false switches by class off for the attribute and its primary part together, and
  // marble, the texture of "Stone", goes into mat[0] so that the look stays. Without a context, as
  // below, there is no class to ask and the index stays 0.
  off.set_by_class_from(cb(), &k, &context, false);
  EXPECT_FALSE(off.by_class() || off.prim_by_class());
  EXPECT_EQ(off.mat[0], marble);
  texturekram14 noContext;
  noContext.set_by_class_from(cb(), &k, nullptr, false);
  EXPECT_EQ(noContext.mat[0], 0);
  // An attribute in as-object mode stands for the object's class when
  // there is one; in active mode for the active class.
  klassenkram14 asObject = k;
  // As-object mode needs both bits, offered and chosen. The answer 77 is simply the context's
  // object_class, no class of the document, so it cannot be confused with the index of "Stone".
  asObject.set_flags(k.flags() | klassenkram14::kAsObjectOffered | klassenkram14::kAsObjectChosen);
  context.has_object_class = 1, context.object_class = 77;
  EXPECT_EQ(context.class_for(cb(), &asObject), 77);
  // Without an object class the attribute's own class index answers, and
  // an attribute whose mode bits are set has none.
  context.has_object_class = 0;
  EXPECT_EQ(context.class_for(cb(), &asObject), -1);
  klassenkram14 halfActive = k;
  // Chosen without offered is not active mode, so the active class is not used. The class name
  // "Stone" does not help either: the result is -1.
  halfActive.set_flags(k.flags() | klassenkram14::kActiveChosen);
  EXPECT_EQ(context.class_for(cb(), &halfActive), -1);
  klassenkram14 active = k;
  active.set_flags(k.flags() | klassenkram14::kActiveChosen | klassenkram14::kActiveOffered);
  context.active_class = 5;
  EXPECT_EQ(context.class_for(cb(), &active), 5);
  // An attribute with no flags set, and a null attribute, both fall back to the active class, here
  // 5. Callers therefore get a class even when they have no class attribute to pass.
  klassenkram14 unused;
  unused.set_flags(0);
  EXPECT_EQ(context.class_for(cb(), &unused), 5);
  EXPECT_EQ(context.class_for(cb(), nullptr), 5);
}

TEST_F(KXTexture14Test, ApplyingGivesAFillAndSkipsParametricObjects) {
  const int32_t oak = Texture(u"Oak");
  texturekram14 t;
  t.set_name(TXString("Oak"));
  t.resolve(cb(), false);
  ASSERT_EQ(t.mat[0], oak);

  KDObjectHandle box = H(New(ydhost::kExtrudeNode));
  // The fill is removed first so that the change to pattern 1 is visible. Applying a texture by
  // index turns an empty fill on, unlike the by-class case with mat[0] at 0.
  JD_SetFillPattern(cb(), box, 0);
  t.apply(cb(), box, nullptr);
  EXPECT_EQ(Ref(box, texturekram14::kPrimary), oak);
  EXPECT_EQ(JD_GetFillPattern(cb(), box), 1);

  // Type 86 is a parametric object. Without walk parameters it is left alone, and
  // include_parametric has to be set for apply() to reach it.
  KDObjectHandle pio = H(New(86));
  t.apply(cb(), pio, nullptr);
  EXPECT_EQ(Ref(pio, texturekram14::kPrimary), 0);
  kx_walk_params walk;
  walk.include_parametric = 1;
  t.apply(cb(), pio, &walk);
  EXPECT_EQ(Ref(pio, texturekram14::kPrimary), oak);
  // Only a marked walk hands its placement to the primary part.
  EXPECT_EQ(ydhost::TextureMappingOf(host, ydhost::Document::IdOf(pio), 3), nullptr);
  // Setting the scale alone has no effect on objects; mark() must follow before apply(). The
  // placement then lands on part 3, while part 1 gets none.
  walk.mapping.m_scale = 3.5;
  walk.mark();
  KDObjectHandle placed = H(New(ydhost::kExtrudeNode));
  t.apply(cb(), placed, &walk);
  const auto* kept = ydhost::TextureMappingOf(host, ydhost::Document::IdOf(placed), 3);
  ASSERT_NE(kept, nullptr);
  double scale = 0;
  int16_t last = 0;
  // The kept mapping is a plain byte array, so the values are copied out with memcpy instead of
  // being read through a cast pointer. The scale sits at byte 120 and the mark at byte 148.
  std::memcpy(&scale, kept->data() + 120, sizeof scale);
  std::memcpy(&last, kept->data() + 148, sizeof last);
  EXPECT_EQ(scale, 3.5);
  EXPECT_EQ(last, 1);  // marked with the walk
  EXPECT_EQ(ydhost::TextureMappingOf(host, ydhost::Document::IdOf(placed), 1), nullptr);
  // A walk can be used again after reset(), which takes the scale back to 1.0 and removes the
  // mark, so the next object does not inherit this placement.
  walk.reset();
  EXPECT_EQ(walk.mapping.m_scale, 1.0);
  EXPECT_EQ(walk.mapping.m_s148, 0);

  // An empty group and an unused attribute change nothing.
  KDObjectHandle empty = H(New(ydhost::kGroupNode));
  t.apply(cb(), empty, nullptr);
  EXPECT_EQ(Ref(empty, texturekram14::kPrimary), 0);
  texturekram14 off = t;
  // The copy still holds the index of Oak. The used switch is the only difference, so it alone
  // keeps the texture off the object.
  off.set_used(false);
  KDObjectHandle other = H(New(ydhost::kExtrudeNode));
  off.apply(cb(), other, nullptr);
  EXPECT_EQ(Ref(other, texturekram14::kPrimary), 0);
  t.apply_default(cb());  // no object: nothing, and no crash
}

TEST_F(KXTexture14Test, TreesAndWallParts) {
  const int32_t oak = Texture(u"Oak"), pine = Texture(u"Pine");
  const ObjectId group = New(ydhost::kGroupNode);
  // The tree has two branches under the group: an extrude with a box inside it, and a parametric
  // object with a box inside that. Each branch tests one of the walk's switches.
  const ObjectId box = New(ydhost::kExtrudeNode, group);
  const ObjectId inner = New(ydhost::kBoxNode, box);
  const ObjectId pio = New(86, group);
  const ObjectId pioMember = New(ydhost::kBoxNode, pio);
  texturekram14 t;
  t.mat[0] = oak;
  kx_walk_params walk;
  // The switch governs only the descent. The extrude itself still receives the texture and just
  // its member is passed over. include_parametric stays at its default, which leaves out both the
  // parametric object and its member.
  walk.descend_into_extrudes = 0;
  t.apply_to_tree(cb(), H(group), &walk);
  EXPECT_EQ(Ref(H(group), texturekram14::kPrimary), oak);
  EXPECT_EQ(Ref(H(box), texturekram14::kPrimary), oak);
  EXPECT_EQ(Ref(H(inner), texturekram14::kPrimary), 0);  // extrudes not entered
  EXPECT_EQ(Ref(H(pio), texturekram14::kPrimary), 0);
  EXPECT_EQ(Ref(H(pioMember), texturekram14::kPrimary), 0);
  walk.descend_into_extrudes = 1;
  t.apply_to_tree(cb(), H(group), &walk);
  EXPECT_EQ(Ref(H(inner), texturekram14::kPrimary), oak);

  KDObjectHandle wall = H(New(ydhost::kWallNode));
  // The variable is set before applying because the wall offers its secondary and tertiary parts
  // only with it.
  ASSERT_TRUE(kx_set_object_variable_bool(cb(), wall, 501, true));
  texturekram14 w;
  w.mat[0] = oak, w.mat[1] = pine, w.mat[2] = oak;
  // Code -1 wins over the index: mat[2] holds Oak, yet the tertiary part is stored as -1. The
  // secondary part has no such code and gets its own texture.
  w.use_class_tert_code = -1;
  w.apply(cb(), wall, nullptr);
  EXPECT_EQ(Ref(wall, texturekram14::kSecondary), pine);
  EXPECT_EQ(Ref(wall, texturekram14::kTertiary), -1);
  EXPECT_EQ(Ref(wall, texturekram14::kPrimary), oak);
}

TEST_F(KXTexture14Test, EqualityByParts) {
  texturekram14 a, b;
  a.anzahl = b.anzahl = 2;
  a.cs_prim = b.cs_prim = TXString("Oak");
  a.mat[0] = b.mat[0] = 3;
  a.cs_sec = TXString("Pine"), b.cs_sec = TXString("Ash");
  EXPECT_FALSE(a.is_equal(&b));
  b.use_class_sec_code = a.use_class_sec_code = -1;  // a part by class: its name does not count
  EXPECT_TRUE(a.is_equal(&b));
  b.cs2 = TXString("different"), b.mat[1] = 9;  // never compared
  EXPECT_TRUE(a.is_equal(&b));
  b.use_class_sec_code = a.use_class_sec_code = 0;
  b.cs_sec = TXString("PINE"), a.cs_sec = TXString("Pine");  // names compare exactly
  EXPECT_FALSE(a.is_equal(&b));
  // With the names alike again, the count set on the next line, 2 against 1, is the only thing
  // left to make the two differ.
  b.cs_sec = TXString("Pine");
  b.anzahl = 1;
  EXPECT_FALSE(a.is_equal(&b));
  texturekram14 c, d;
  // When the whole attribute is by class, the count and the part names no longer matter, but
  // whether a class is possible still does. Two unused attributes compare equal in the same way
  // whatever their count.
  c.set_by_class(true), d.set_by_class(true);
  d.anzahl = 3, d.cs_prim = TXString("x");
  EXPECT_TRUE(c.is_equal(&d));
  d.set_class_possible(false);
  EXPECT_FALSE(c.is_equal(&d));
  texturekram14 off1, off2;
  off1.set_used(false), off2.set_used(false), off2.anzahl = 3;
  EXPECT_TRUE(off1.is_equal(&off2));
  EXPECT_FALSE(off1.is_equal(&a));
  EXPECT_FALSE(a.is_equal(nullptr));
}

TEST_F(KXTexture14Test, PartReductionAndModes) {
  texturekram14 t;
  t.anzahl = 3, t.letztes_objekt = 68;
  t.mat[0] = 1, t.mat[1] = 2, t.mat[2] = 3;
  t.cs_tert = TXString("Ash");
  t.use_class_tert_code = -1;
  bool a, b, c;
  // The three results stand for primary, secondary and tertiary. The numbers run against the order
  // of the parts: mode 2 picks the tertiary part and mode 3 the secondary, and a false first
  // argument turns all three off.
  t.parts_for_mode(true, 2, &a, &b, &c);
  EXPECT_TRUE(!a && !b && c);
  t.parts_for_mode(true, 3, &a, &b, &c);
  EXPECT_TRUE(!a && b && !c);
  t.parts_for_mode(false, 7, &a, &b, &c);
  EXPECT_TRUE(!a && !b && !c);
  texturekram14 k = t;
  // The tertiary part moves into first place with its index 3 and its name, and the count drops to
  // 1. Its by-class code does not move unchanged: -1 turns into -5, in the primary code and in the
  // overall code.
  k.keep_tertiary();
  EXPECT_EQ(k.anzahl, 1);
  EXPECT_EQ(k.mat[0], 3);
  EXPECT_EQ(Utf8(k.cs_prim), "Ash");
  EXPECT_EQ(k.use_class_prim_code, -5);
  EXPECT_EQ(k.use_class_code, -5);
  texturekram14 s = t;
  // This starts from a fresh copy of t, because keep_tertiary() has already reduced k to one part.
  // The secondary part's code was 0 and arrives as 0.
  s.keep_secondary();
  EXPECT_EQ(s.mat[0], 2);
  EXPECT_EQ(s.use_class_prim_code, 0);
  texturekram14 one;
  one.anzahl = 1, one.letztes_objekt = 3;
  one.parts_for_mode(true, 6, &a, &b, &c);
  EXPECT_TRUE(a && !b && !c);
  one.keep_tertiary();  // only with three parts
  EXPECT_EQ(one.mat[0], 0);
}

TEST_F(KXTexture14Test, StoredRecords) {
  const int32_t oak = Texture(u"Oak");
  texturekram14 t;
  t.set_name(TXString("Oak"));
  t.cs_prim = TXString(std::string(120, 'p'));
  t.set_sec_by_class(true);
  t.modus = 5;
  // The pairs are filled with 7 so that any that reached the record would show up in the zero
  // check over bytes 385 to 884.
  std::memset(t.klassen_paare, 7, sizeof t.klassen_paare);
  texturekram_b r;
  // The attribute was never resolved, yet the record begins with the index of Oak: exporting looks
  // the name up, so -9876 does not get into the stored record.
  ASSERT_TRUE(t.export_tag(&r).is_ok());
  unsigned char bytes[sizeof r];
  // The record is checked by byte offset and not through its members, since stored data depends on
  // the layout. A moved or resized field would fail here even if export and import still agreed
  // with each other.
  std::memcpy(bytes, &r, sizeof r);
  int32_t index = 0;
  std::memcpy(&index, bytes, 4);
  EXPECT_EQ(index, oak);
  int16_t modus = 0;
  std::memcpy(&modus, bytes + 16, 2);
  EXPECT_EQ(modus, 5);
  EXPECT_EQ(bytes[18], 1);
  EXPECT_EQ(bytes[19], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 22)), "Oak");
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(bytes + 112)), 88u);  // cut to 88 bytes
  EXPECT_EQ(bytes[382], 0);
  EXPECT_EQ(bytes[383], 1);
  for (size_t i = 385; i < 885; ++i) ASSERT_EQ(bytes[i], 0) << i;  // the pairs are not written

  texturekram14 back;
  ASSERT_TRUE(back.import_tag(&r).is_ok());
  EXPECT_EQ(back.mat[0], oak);
  EXPECT_TRUE(back.sec_by_class());
  EXPECT_EQ(back.modus, 5);

  // The second record form holds the same attribute at other offsets and keeps these switches as
  // 16-bit values: enabled at byte 24, the secondary by-class switch at byte 388.
  txtk s;
  ASSERT_TRUE(t.export_tag(&s).is_ok());
  std::memcpy(bytes, &s, sizeof s);
  int16_t enabled = 0;
  std::memcpy(&enabled, bytes + 24, 2);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 26)), "Oak");
  int16_t sec = 0;
  std::memcpy(&sec, bytes + 388, 2);
  EXPECT_EQ(sec, 1);
  texturekram14 fromShort;
  ASSERT_TRUE(fromShort.import_tag(&s).is_ok());
  EXPECT_EQ(fromShort.mat[0], oak);
  EXPECT_TRUE(fromShort.sec_by_class());
  // The cast chooses between the overloads, since a bare nullptr would fit both record types. The
  // error text names the method and the argument that was null.
  const kxerror e = fromShort.import_tag(static_cast<const txtk*>(nullptr));
  EXPECT_NE(Describe(e).find("|55|texturekram14::import_tag|a|NULL"), std::string::npos) << Describe(e);
}

// A read that stops before the letters of the switches leaves the switches
// as the value held them.
TEST_F(KXTexture14Test, AReadThatStopsBeforeTheSwitchesKeepsThem) {
  ft12 table;
  kxerror e;
  ft12_io w;
  int32_t index = 7;
  // A complete attribute takes five of these long values and its texts. This table ends after
  // four, so the read gets its indices and then runs out.
  for (int i = 0; i < 4; ++i) w.transfer_si32(index, table, TXString(), e);  // the reference and three indices
  w.apply_counts(&table);
  ASSERT_TRUE(e.is_ok());
  texturekram14 back;
  back.verwenden = 1;
  back.klasse_moeglich = 1;
  back.set_by_class(true);
  ft12_io r;
  r.set_read_mode();
  r.set_preset_error(kxerror(TXString(kKXTagErrors), int16_t(9)));
  kx_transfer(back, table, r, TXString(), e);
  ASSERT_TRUE(e.failed());
  EXPECT_EQ(back.mat[0], 7);  // what was read stays
  // The unary plus hands the check a promoted copy of the member instead of the member itself.
  EXPECT_EQ(+back.verwenden, 1);
  EXPECT_EQ(+back.klasse_moeglich, 1);
  EXPECT_TRUE(back.by_class());
}

TEST_F(KXTexture14Test, ThroughTheCursorAndTheTag) {
  const int32_t oak = Texture(u"Oak");
  texturekram14 t;
  t.set_name(TXString("Oak"));
  t.resolve(cb(), false);
  // The count and the part name come after resolve(), which sets the count back to 0.
  t.anzahl = 1, t.cs_prim = TXString("Oak");
  t.set_tert_by_class(true);
  const ObjectId owner = New(ydhost::kBoxNode);
  ft12 table(H(owner));
  kxerror e;
  ft12_io w;
  kx_transfer(t, table, w, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(w.counter(ft12_io::cSI32), 5);  // reference, three indices, flags
  EXPECT_EQ(w.counter(ft12_io::cSI16), 3 + 5);  // and the piece counts of the five texts
  // The counts gathered while writing go to the table before it is stored as a tag, so the tag is
  // written from a table that knows its final sizes.
  w.apply_counts(&table);
  ASSERT_TRUE(table.write_tag(H(owner), 'KXX1').is_ok());
  int32_t reference = 0;
  // The first long value is the reference to the texture resource. It is the index of Oak here and
  // -1 further down, where the attribute is by class.
  ASSERT_TRUE(table.get_long(0, reference));
  EXPECT_EQ(reference, oak);

  ft12 stored;
  ASSERT_TRUE(stored.read_tag(H(owner), 'KXX1').is_ok());
  ft12_io r;
  r.set_read_mode();
  texturekram14 back;
  kx_transfer(back, stored, r, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(back.is_equal(&t));
  EXPECT_EQ(back.mat[0], oak);
  EXPECT_TRUE(back.tert_by_class());
  EXPECT_EQ(Utf8(back.cs_prim), "Oak");

  // Without a texture of its own the reference is -1.
  texturekram14 byClass;
  byClass.set_by_class(true);
  ft12 t2;
  ft12_io w2;
  kx_transfer(byClass, t2, w2, TXString(), e);
  ASSERT_TRUE(t2.get_long(0, reference));
  EXPECT_EQ(reference, -1);

  // Older tables hold the record in its own array.
  ft12 old;
  // The version alone changes nothing until set_format_from_version() derives the format from it.
  // Version 5 then leads kx_transfer to store one whole record, where the newer form wrote
  // separate values.
  old.m_version = 5;
  old.set_format_from_version();
  ASSERT_FALSE(old.m_no_txtk);
  ASSERT_TRUE(old.m_dynamic);
  ft12_io w3;
  kx_transfer(t, old, w3, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(w3.counter(ft12_io::cTxtk), 1);
  ft12_io r3;
  r3.set_read_mode();
  texturekram14 b3;
  kx_transfer(b3, old, r3, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(b3.mat[0], oak);
}

TEST_F(KXTexture14Test, SettingsSection) {
  Texture(u"Oak");
  texturekram14 t;
  t.set_name(TXString("Oak"));
  t.set_prim_by_class(true);
  t.set_none_known(true);
  kx_file_id f;
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "tex", &f).is_ok());
  kxerror e;
  t.write_text(cb(), &f, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  f.close();
  kx_file_id in;
  ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "tex", &in, false).is_ok());
  texturekram14 back;
  back.read_text(cb(), &in, e);
  // Closing comes before the assertion because a failed ASSERT leaves the test at once and would
  // skip the close.
  in.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(Utf8(back.cs2), "Oak");
  EXPECT_TRUE(back.prim_by_class());
  // The flag word travels in its own line.
  EXPECT_EQ(back.flags, t.flags);
  EXPECT_TRUE(back.none_known());
  // The fields go as they are: a texture still named keeps -9876 and its
  // count, a part code other than -1 keeps its value; a key the section
  // lacks keeps what the attribute held.
  texturekram14 coded;
  coded.set_name(TXString("Oak"));
  coded.anzahl = 2;
  coded.use_class_sec_code = -4;
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "tex", &f).is_ok());
  coded.write_text(cb(), &f, e);
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  // The written file is read as plain text to pin down the keys. They count from one, so "Mat 1"
  // is mat[0], and "#Mat" is the part count.
  const std::string written = Read(Pref(0) / "Railings" / "tex.txt");
  EXPECT_NE(written.find("Mat 1 = -9876"), std::string::npos) << written;
  EXPECT_NE(written.find("#Mat = 2"), std::string::npos) << written;
  EXPECT_NE(written.find("use_class_sec_code = -4"), std::string::npos) << written;
  ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "tex", &in, false).is_ok());
  texturekram14 again;
  again.read_text(cb(), &in, e);
  in.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(again.mat[0], -9876);
  EXPECT_EQ(again.anzahl, 2);
  EXPECT_EQ(again.use_class_sec_code, -4);
}

TEST_F(KXTexture14Test, WritingNotesTheResourcesUsed) {
  Texture(u"Oak");
  const int32_t hatch = int32_t(host.Doc().NewResource(66, u"Mesh").id);
  (void)hatch;
  const double seq[] = {0.12, 0.03};
  // The host hands out a number for the dash pattern, and the line attribute below takes it
  // negated to mean a dashed line.
  const int32_t lt = gSDK->GetDashLineType(seq, 2, 1);
  ft12 t;
  kxerror e;
  ft12_io w;
  texturekram14 oak;
  oak.set_name(TXString("Oak"));
  kx_transfer(oak, t, w, TXString(), e);
  // The same texture goes into the same table twice on purpose: the list of used names must hold
  // it once.
  kx_transfer(oak, t, w, TXString(), e);
  texturekram14 keines;
  keines.set_name(TXString("Keines"));
  kx_transfer(keines, t, w, TXString(), e);
  texturekram14 byClass;
  byClass.set_name(TXString("Oak"));
  byClass.set_by_class(true);
  kx_transfer(byClass, t, w, TXString(), e);
  texturekram14 missing;
  // A texture the document lacks is still transferred without an error. It just isn't noted as
  // used, as there is no resource to name.
  missing.set_name(TXString("Birch"));
  kx_transfer(missing, t, w, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  ASSERT_EQ(t.accessory_names(0).size(), 1u);  // once, and nothing for none, by class or missing
  EXPECT_EQ(Utf8(t.accessory_names(0)[0]), "Oak");

  musterkram14 m;
  m.set_kind(musterkram14::kHatch);
  m.set_name(TXString("Mesh"));
  m.resolve(cb(), false);
  kx_transfer(m, t, w, TXString(), e);
  // The by-class copy is not written to this table. It goes straight to add_pattern_accessory() on
  // an empty one below, where an entry could not be hidden by the "Mesh" already listed here.
  musterkram14 classed = m;
  classed.set_by_class(true);
  linienkram14 line;
  line.set_index(-lt);
  kx_transfer(line, t, w, TXString(), e);
  linienkram14 solid;
  kx_transfer(solid, t, w, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  ASSERT_EQ(t.accessory_names(1).size(), 1u);
  EXPECT_EQ(Utf8(t.accessory_names(1)[0]), "Mesh");
  ASSERT_EQ(t.accessory_names(5).size(), 1u);
  // The expected name is asked from the attribute, as the test never names the line type itself.
  // The solid line written after it adds nothing, so the list stays at one entry.
  EXPECT_EQ(Utf8(t.accessory_names(5)[0]), Utf8(line.get_name()));
  EXPECT_TRUE(t.accessory_names(2).empty());

  ft12 u;
  u.add_pattern_accessory(classed, e);
  EXPECT_TRUE(u.accessory_names(1).empty());  // a pattern by class uses nothing of its own
  u.add_class_name(TXString("Posts"));
  u.add_class_name(TXString("Posts"));
  u.add_symbol_name(TXString("Baluster"));
  EXPECT_EQ(u.accessory_names(7).size(), 1u);
  EXPECT_EQ(Utf8(u.accessory_names(6)[0]), "Baluster");
  // List 6 exists and already holds "Baluster", but symbols and classes get in only through their
  // own add methods.
  u.export_zubehoer_ps(e, 6, TXString("ignored"));
  EXPECT_EQ(u.accessory_names(6).size(), 1u);  // kinds above 5 add nothing
  u.clear_name_lists();
  EXPECT_TRUE(u.accessory_names(7).empty());
}

}  // namespace
}  // namespace kxtest
