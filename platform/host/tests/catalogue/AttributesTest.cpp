// Attributes of objects, classes and the document defaults.
#include <set>

#include "Fixture.h"
#include "ISDK.h"

namespace {

TEST_F(CatalogueTest, TheDefaultClassIsTheClassTheUserWorksIn) {
  const auto* answer = host.SDK().Get<YDFC::SDKOps::GetDefaultClassIndex>();
  ASSERT_NE(answer, nullptr);
  doc().NewClass(u"Walls");
  int32_t walls = doc().ClassIndexOf(u"Walls");
  // Making a class must not have made it active; otherwise the second half would pass without the
  // answer having changed.
  ASSERT_NE(walls, JD_GetActiveClass(cb));
  EXPECT_EQ((*answer)(), JD_GetActiveClass(cb));
  JD_SetActiveClass(cb, walls);
  EXPECT_EQ((*answer)(), walls);
}

// The rectangle is made only after the class has its attributes, uses them and is active, so it
// starts out following the class in each respect.
TEST_F(CatalogueTest, ObjectAttributesFollowTheirClassUntilSetExplicitly) {
  ydhost::ObjectId cls = doc().NewClass(u"Walls");
  int32_t index = doc().ClassIndexOf(u"Walls");
  ASSERT_TRUE(JD_IsValidClassIndex(cb, index));
  JD_SetClassColors(cb, index, ColorRecord{10, 11, 12, 13});
  JD_SetClassFillPattern(cb, index, 7);
  JD_SetClassLineWeight(cb, index, 35);
  JD_SetClassUseAttributes(cb, index, true);
  JD_SetActiveClass(cb, index);
  (void)cls;

  KDObjectHandle r = JD_CreateRectangle(cb, WorldRect{1, 0, 0, 1});
  EXPECT_EQ(JD_GetObjectClass(cb, r), index);
  EXPECT_TRUE(JD_GetFillColorByClass(cb, r));
  EXPECT_EQ(JD_GetLineWeight(cb, r), 35);
  EXPECT_EQ(JD_GetFillPattern(cb, r), 7);

  // Pairs a change with the by-class flag it must clear. The lambdas capture nothing, so they
  // convert to plain function pointers.
  struct Step {
    const char* what;
    void (*change)(CallBackBlock*, KDObjectHandle);
    bool (*byClass)(CallBackBlock*, KDObjectHandle);
  };
  const Step steps[] = {
      {"colours", [](CallBackBlock* cb, KDObjectHandle o) { JD_SetColors(cb, o, ColorRecord{1, 2, 3, 4}); },
       &JD_GetPenColorByClass},
      {"pattern", [](CallBackBlock* cb, KDObjectHandle o) { JD_SetFillPattern(cb, o, 0); }, &JD_GetFillPatternByClass},
      {"weight", [](CallBackBlock* cb, KDObjectHandle o) { JD_SetLineWeight(cb, o, 5); }, &JD_GetLineWeightByClass},
      {"arrows", [](CallBackBlock* cb, KDObjectHandle o) { JD_SetArrowHeads(cb, o, 1, 2, 3, true, false); },
       &JD_GetArrowHeadsByClass},
  };
  // The rows run one after another on the same rectangle. The flag is expected to be still set
  // before each change, which shows that the earlier rows left it alone: setting colours must not
  // detach the pattern.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_TRUE(s.byClass(cb, r));
    s.change(cb, r);
    EXPECT_FALSE(s.byClass(cb, r));
  }
  ColorRecord colors{};
  EXPECT_TRUE(JD_GetColors(cb, r, &colors));
  EXPECT_EQ(colors.penBack, 4);
  EXPECT_EQ(JD_GetLineWeight(cb, r), 5);
  // Going back to the class brings its value back too: the weight goes from the explicit 5 to the
  // class's 35.
  JD_SetLineWeightByClass(cb, r);
  EXPECT_EQ(JD_GetLineWeight(cb, r), 35);
  // Fill and pen were set by one call but return to the class separately: the fill foreground is
  // the class's 10 again, while the pen keeps its explicit 3.
  JD_SetFillColorByClass(cb, r);
  JD_GetColors(cb, r, &colors);
  EXPECT_EQ(colors.fillFore, 10);
  EXPECT_EQ(colors.penFore, 3);
}

// A class's index is its definition's internal index, one numbering with
// every other object: classes made among drawn objects never take an
// object's index, and each index finds back what gave it.
TEST_F(CatalogueTest, ClassIndicesAndObjectIndicesAreOneNumbering) {
  const auto& byIndex = *host.SDK().Get<YDFC::SDKOps::GetObjectByIndex>();
  const auto& indexOf = *host.SDK().Get<YDFC::SDKOps::GetObjectInternalIndex>();
  std::vector<KDObjectHandle> objects;
  std::vector<int32_t> classes{JD_GetNoneClassIndex(cb)};
  // Two objects are made before each class, so a numbering kept for classes alone would collide
  // with the objects' indices.
  for (const char* name : {"Doors", "Windows", "Roofs"}) {
    objects.push_back(JD_CreateRectangle(cb, WorldRect{0, 1, 1, 0}));
    objects.push_back(JD_CreateLocus(cb, WorldPt{2, 2}));
    classes.push_back(JD_GetClassByName(cb, TXString(name)));
  }
  // Both loops below share this set. insert().second is false for an index already present, so it
  // catches a clash between two classes, two objects, or one of each.
  std::set<int32_t> taken;
  for (int32_t index : classes) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(JD_IsValidClassIndex(cb, index));
    EXPECT_TRUE(taken.insert(index).second);
    KDObjectHandle definition = byIndex(index);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(obj(definition)->type, ydhost::kClassDefNode);
    EXPECT_EQ(indexOf(definition), index);
    // A caller that scans from 1 to the count must reach every class, although objects take up
    // some of the indices in between.
    EXPECT_LE(index, JD_GetClassCount(cb)) << "class indices run up to the count";
  }
  TXString none;
  JD_GetClassName(cb, JD_GetNoneClassIndex(cb), none);
  EXPECT_EQ(none.GetStdString(), "None");
  for (KDObjectHandle o : objects) {
    // An object's index must lead back to the object and yet be refused as a class, with an empty
    // name.
    const int32_t index = indexOf(o);
    SCOPED_TRACE(index);
    EXPECT_TRUE(taken.insert(index).second) << "an object shares a class's index";
    EXPECT_EQ(byIndex(index), o);
    EXPECT_FALSE(JD_IsValidClassIndex(cb, index));
    TXString name;
    JD_GetClassName(cb, index, name);
    EXPECT_TRUE(name.IsEmpty());
  }
  // A deleted class frees no other class's index.
  JD_DeleteClass(cb, TXString("Windows"));
  // classes holds None, Doors, Windows and Roofs in that order, so entry 2 is the deleted class
  // and entry 3 one made after it, whose index must not move down.
  EXPECT_FALSE(JD_IsValidClassIndex(cb, classes[2]));
  EXPECT_EQ(JD_GetClassByName(cb, TXString("Roofs")), classes[3]);
  EXPECT_EQ(indexOf(byIndex(classes[3])), classes[3]);
}

// A new document draws solid white fills on a black pen: its fill
// background, the colour a solid fill shows, is white like its foreground.
TEST_F(CatalogueTest, ANewDocumentFillsWhiteOnWhiteWithABlackPen) {
  ColorRecord d{};
  JD_GetDefaultColors(cb, &d);
  // These are colour indices, not intensities: here 0 is white and 255 is black.
  EXPECT_EQ(d.fillFore, 0);
  EXPECT_EQ(d.fillBack, 0);
  EXPECT_EQ(d.penFore, 255);
  EXPECT_EQ(d.penBack, 0);
  ColorRecord r{};
  JD_GetColors(cb, JD_CreateRectangle(cb, WorldRect{1, 0, 0, 1}), &r);
  // The defaults must also reach an object drawn with them, not just be reported.
  EXPECT_EQ(r.fillBack, 0);
  EXPECT_EQ(JD_GetFillPattern(cb, JD_CreateRectangle(cb, WorldRect{1, 0, 0, 1})), 1);
}

TEST_F(CatalogueTest, DefaultsGoToNewObjectsAndArrowsOfNullAreTheDefault) {
  JD_SetDefaultColors(cb, ColorRecord{5, 6, 7, 8});
  JD_SetDefaultFillPattern(cb, 0);
  JD_SetDefaultLineWeight(cb, 14);
  // A null object addresses the document defaults, here and in the matching getter below.
  JD_SetArrowHeads(cb, nullptr, 4, 5, 6, false, true);
  SMarkerStyle marker{};
  marker.style = 3;
  marker.size = 2.5;
  EXPECT_TRUE(JD_SetDefaultEndMarker(cb, marker, true));
  KDObjectHandle l = JD_CreateLine(cb, P(0, 0), P(1, 1));
  EXPECT_EQ(JD_GetLineWeight(cb, l), 14);
  EXPECT_EQ(JD_GetFillPattern(cb, l), 0);
  int16_t style = 0, size = 0, v3 = 0;
  // The flags start out opposite to what was stored, so a getter that left f2 alone would fail the
  // check.
  bool f1 = true, f2 = false;
  JD_GetArrowHeads(cb, nullptr, &style, &size, &v3, &f1, &f2);
  EXPECT_EQ(style, 4);
  EXPECT_TRUE(f2);
  SMarkerStyle back{};
  bool visible = false;
  EXPECT_TRUE(JD_GetObjEndMarker(cb, l, &back, &visible));
  EXPECT_EQ(back.style, 3);
  EXPECT_EQ(back.size, 2.5);
  EXPECT_TRUE(visible);
  // Setting the weight to 14 above was an explicit choice, so the default no longer follows the
  // class until it is told to.
  EXPECT_FALSE(JD_GetDefaultLineWeightByClass(cb));
  JD_SetDefaultLineWeightByClass(cb);
  EXPECT_TRUE(JD_GetDefaultLineWeightByClass(cb));
}

// One pair of calls serves values of several kinds, and the selector decides how much is written:
// a double for 152, an int16_t for 251, a table of bytes for 51. The variable passed has to be of
// the matching kind.
TEST_F(CatalogueTest, PreferencesKeepTheirKind) {
  double upi = 0;
  EXPECT_TRUE(JD_GetPreference(cb, 152, &upi));
  EXPECT_EQ(upi, 25.4);
  int16_t weight = 7;
  EXPECT_TRUE(JD_SetPreference(cb, 251, &weight));
  int16_t back = 0;
  EXPECT_TRUE(JD_GetPreference(cb, 251, &back));
  EXPECT_EQ(back, 7);
  uint8_t table[100] = {};
  EXPECT_TRUE(JD_GetPreference(cb, 51, table));
  EXPECT_EQ(table[9], 10);
  // Strict mode is switched off before selector 9999 is asked for, where the expected answer is a
  // plain false.
  host.SetStrict(false);
  EXPECT_FALSE(JD_GetPreference(cb, 9999, &back));
}

TEST_F(CatalogueTest, ColourTableRoundTrips) {
  // The way back gives the first entry nearest to the colour, so an index can be listed here only
  // if no lower entry has the same colour.
  for (int16_t index : {0, 2, 100, 215, 230}) {
    RGBColor rgb{1, 2, 3};
    JD_ColorIndexToRGB(cb, index, &rgb);
    // -1 is no entry, so an output left unwritten fails.
    int16_t back = -1;
    JD_RGBToColorIndex(cb, rgb, &back);
    EXPECT_EQ(back, index) << index;
  }
}

// The colour routine's answers stay those of a plain search of entries 0 to
// 255 in 16-bit units (first exactly nearest), for every entry and for
// colours between them, asked once and again.
TEST_F(CatalogueTest, ColourIndexIsThePlainSearchsAnswer) {
  // The reference to measure against: it tries each entry and keeps no state. The squares are
  // summed as doubles because they reach 3 * 65535 * 65535, about 1.3e10, more than 32 bits hold.
  auto plain = [](const RGBColor& rgb) {
    double best = 1e300;
    int16_t found = 0;
    for (int i = 0; i <= 255; ++i) {
      const RGBColor c = ydhost::PaletteColor(i);
      const double dr = double(c.red) - rgb.red, dg = double(c.green) - rgb.green, db = double(c.blue) - rgb.blue;
      const double d = dr * dr + dg * dg + db * db;
      // The strict comparison keeps the lowest index on a tie. The comma makes both assignments
      // part of the if.
      if (d < best) best = d, found = int16_t(i);
    }
    return found;
  };
  std::vector<RGBColor> colours;
  // Runs two past the entries searched, so colours 256 and 257 must be answered with an index from
  // 0 to 255.
  for (int i = 0; i < 258; ++i) colours.push_back(ydhost::PaletteColor(i));
  // Halfway between cube steps (ties), one off an entry, the extremes.
  for (uint16_t v : {uint16_t(0), uint16_t(1), uint16_t(6553), uint16_t(6554), uint16_t(6682), uint16_t(32767),
                     uint16_t(32768), uint16_t(65534), uint16_t(65535)})
    for (uint16_t w : {uint16_t(0), uint16_t(13107), uint16_t(19660), uint16_t(65535)}) {
      colours.push_back(RGBColor{v, w, v});
      colours.push_back(RGBColor{w, v, uint16_t(65535 - v)});
    }
  // A fixed start gives the same 2000 colours in each run, so a failure can be repeated. The upper
  // 16 bits are used because the low bits of such a generator repeat after short cycles.
  uint32_t state = 7;
  for (int n = 0; n < 2000; ++n) {
    auto next = [&] { return uint16_t((state = state * 1664525u + 1013904223u) >> 16); };
    const uint16_t r = next(), g = next(), b = next();
    colours.push_back(RGBColor{r, g, b});
  }
  // The second pass asks for colours already answered, so an answer remembered from the first pass
  // is checked as well.
  for (int pass = 0; pass < 2; ++pass)
    for (const RGBColor& c : colours) {
      int16_t found = -1;
      JD_RGBToColorIndex(cb, c, &found);
      ASSERT_EQ(found, plain(c)) << c.red << " " << c.green << " " << c.blue << " pass " << pass;
    }
}

// A class's arrowhead settings: style, size in host units and the third
// value, each class its own; an index that is no class leaves the outputs.
TEST_F(CatalogueTest, ClassArrowHeadsAreEachClasssOwn) {
  const int32_t rails = JD_GetClassByName(cb, TXString("Rails"));
  const int32_t posts = JD_GetClassByName(cb, TXString("Posts"));
  JD_Routine414(cb, rails, 3, 6450, 2);
  JD_Routine414(cb, posts, 5, 100, 7);
  int16_t style = 0, size = 0, third = 0;
  // Rails is read only after Posts was written, so storage shared between the classes would show
  // Posts' 5, 100 and 7 here.
  JD_GetClassArrowHeads(cb, rails, &style, &size, &third);
  EXPECT_EQ(style, 3);
  EXPECT_EQ(size, 6450);
  EXPECT_EQ(third, 2);
  JD_GetClassArrowHeads(cb, posts, &style, &size, &third);
  EXPECT_EQ(style, 5);
  EXPECT_EQ(size, 100);
  EXPECT_EQ(third, 7);
  // Three different negative values, so that a write to one of them or a swap would show.
  int16_t kept[3] = {-1, -2, -3};
  JD_GetClassArrowHeads(cb, -5, &kept[0], &kept[1], &kept[2]);
  EXPECT_EQ(kept[0], -1);
  EXPECT_EQ(kept[1], -2);
  EXPECT_EQ(kept[2], -3);
}

}  // namespace
