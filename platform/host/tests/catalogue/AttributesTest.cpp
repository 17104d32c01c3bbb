// Attributes of objects, classes and the document defaults.
#include "Fixture.h"

namespace {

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
  JD_SetLineWeightByClass(cb, r);
  EXPECT_EQ(JD_GetLineWeight(cb, r), 35);
  JD_SetFillColorByClass(cb, r);
  JD_GetColors(cb, r, &colors);
  EXPECT_EQ(colors.fillFore, 10);
  EXPECT_EQ(colors.penFore, 3);
}

TEST_F(CatalogueTest, DefaultsGoToNewObjectsAndArrowsOfNullAreTheDefault) {
  JD_SetDefaultColors(cb, ColorRecord{5, 6, 7, 8});
  JD_SetDefaultFillPattern(cb, 0);
  JD_SetDefaultLineWeight(cb, 14);
  JD_SetArrowHeads(cb, nullptr, 4, 5, 6, false, true);
  SMarkerStyle marker{};
  marker.style = 3;
  marker.size = 2.5;
  EXPECT_TRUE(JD_SetDefaultEndMarker(cb, marker, true));
  KDObjectHandle l = JD_CreateLine(cb, P(0, 0), P(1, 1));
  EXPECT_EQ(JD_GetLineWeight(cb, l), 14);
  EXPECT_EQ(JD_GetFillPattern(cb, l), 0);
  int16_t style = 0, size = 0, v3 = 0;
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
  EXPECT_FALSE(JD_GetDefaultLineWeightByClass(cb));
  JD_SetDefaultLineWeightByClass(cb);
  EXPECT_TRUE(JD_GetDefaultLineWeightByClass(cb));
}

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
  host.SetStrict(false);
  EXPECT_FALSE(JD_GetPreference(cb, 9999, &back));
}

TEST_F(CatalogueTest, ColourTableRoundTrips) {
  for (int16_t index : {0, 2, 100, 215, 230}) {
    RGBColor rgb{1, 2, 3};
    JD_ColorIndexToRGB(cb, index, &rgb);
    int16_t back = -1;
    JD_RGBToColorIndex(cb, rgb, &back);
    EXPECT_EQ(back, index) << index;
  }
}

}  // namespace
