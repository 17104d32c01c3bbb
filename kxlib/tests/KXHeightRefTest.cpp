// Heights from layers and story levels, on a document with three stories.
#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxheightref.h"
#include "kx/kxstringfiles.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydhost/Document.h"
#include "ydhost/Stories.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;

class KXHeightRefTest : public KXTest {
 protected:
  KXHeightRefTest() {
    // Stories at 0, 3000 and 6000 mm; the middle one holds "Floor 1" (at
    // 3000) and has the levels "Slab" (3200, no layer of its own), "Top"
    // (on layer "Top 1" at 5500) and "Sill" (3900).
    ydhost::Document& doc = host.Doc();
    below = ydhost::AddStory(host, u"Ground", 0);
    middle = ydhost::AddStory(host, u"First", 3000);
    above = ydhost::AddStory(host, u"Second", 6000);
    floor1 = doc.NewLayer(u"Floor 1").id;
    ObjectId top = doc.NewLayer(u"Top 1").id;
    ObjectId ground = doc.NewLayer(u"Ground floor").id;
    ydhost::AddStoryLayer(host, middle, floor1);
    ydhost::AddStoryLayer(host, middle, top);
    ydhost::AddStoryLayer(host, below, ground);
    ydhost::AddStoryLevel(host, middle, u"Slab", 3200);
    ydhost::AddStoryLevel(host, middle, u"Top", 5500, top);
    ydhost::AddStoryLevel(host, below, u"Slab", 200);
    ydhost::AddStoryLevel(host, above, u"Slab", 6300);
    SetLayer(floor1, 3000, 2800);
    SetLayer(top, 5500, 0);
    SetLayer(ground, 0, 2800);
    // An object on "Floor 1".
    object = ydhost::Document::HandleOf(doc.NewObject(ydhost::kLocusNode, floor1).id);
  }
  static void SetLayer(ObjectId layer, double elevation, double thickness) {
    YDFC::YDObjects::YDLayerObj l(ydhost::Document::HandleOf(layer));
    l.SetElevation(elevation);
    l.SetThickness(thickness);
  }
  static kx_hoehenbezug Ref(int16_t kind, int16_t storyOffset, const char* level, double offset) {
    kx_hoehenbezug r;
    r.m_kind = kind;
    r.m_story_offset = storyOffset;
    r.m_level = TXString(level);
    r.m_offset = offset;
    return r;
  }

  ObjectId below = 0, middle = 0, above = 0, floor1 = 0;
  KDObjectHandle object = nullptr;
};

TEST_F(KXHeightRefTest, HeightsOfALayerByKind) {
  struct Case {
    int16_t kind, storyOffset;
    const char* level;
    double height, extra;
  } cases[] = {
      {0, 0, "", 3.0, 0},             // the layer's elevation
      {1, 0, "", 5.8, 2.8},           // plus its height value
      {2, 0, "Top", 5.5, 2.5},        // a level with a layer of its own
      {2, 0, "Slab", 6.2, 3.2},       // the level's elevation on top of the story's
      {2, -1, "Slab", 0.2, 0},        // below: the level plus g - m = 3 - 3
      {2, 1, "Slab", 6.3 + 3.0 + 3.0, 0},  // above: plus g + m
      {2, 2, "Slab", -9876, 0},       // no story two up
      {2, 0, "Roof", -9876, 0},       // no such level
  };
  for (const Case& c : cases) {
    kx_hoehenbezug r = Ref(c.kind, c.storyOffset, c.level, 0);
    double extra = -1;
    // Kind 2 asks for the layer's story once, by the operation's own name.
    const size_t asked = host.Log().Count("ISDK::GetStoryOfLayer"), other = host.Log().Count("ISDK::GetLayerStory");
    double h = r.height_of_layer(TXString("Floor 1"), &extra);
    EXPECT_EQ(host.Log().Count("ISDK::GetStoryOfLayer"), asked + (c.kind == 2 ? 1 : 0)) << c.level;
    EXPECT_EQ(host.Log().Count("ISDK::GetLayerStory"), other) << c.level;
    EXPECT_NEAR(h, c.height, 1e-9) << c.kind << " " << c.storyOffset << " " << c.level;
    if (c.height != -9876 && c.kind != 0) EXPECT_NEAR(extra, h - 3.0, 1e-9) << c.level;
  }
}

TEST_F(KXHeightRefTest, OffsetsAndTheFallbackToTheCurrentContainer) {
  kx_hoehenbezug r = Ref(0, 0, "", 0.5);
  // The layer is asked for by name through the wide interface.
  const size_t asked = host.Log().Count("ISDK::GetLayerByName"), numbered = host.Log().Count("JD_GetLayerByName");
  EXPECT_NEAR(r.height_with_offset(TXString("Floor 1")), 3.5, 1e-12);
  EXPECT_EQ(host.Log().Count("ISDK::GetLayerByName"), asked + 1);
  EXPECT_EQ(host.Log().Count("JD_GetLayerByName"), numbered);
  // A name of no layer falls back to the current container: the active
  // layer (elevation 0), or a group edited in place, which has no height.
  EXPECT_NEAR(r.height_of_layer(TXString("No such layer")), 0.0, 1e-12);
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  ASSERT_TRUE(gSDK->EnterGroup(group));
  EXPECT_EQ(r.height_of_layer(TXString("No such layer")), -9876);
  EXPECT_NEAR(r.height_of_layer(TXString("Floor 1")), 3.0, 1e-12);
  gSDK->ExitGroup();
  EXPECT_NEAR(r.height_of_layer(TXString("No such layer")), 0.0, 1e-12);
  r.m_offset = -9876;
  EXPECT_EQ(r.height_with_offset(TXString("Floor 1")), -9876);
  kx_hoehenbezug none = Ref(2, 2, "Slab", 0.5);
  EXPECT_EQ(none.height_with_offset(TXString("Floor 1")), -9876);
}

TEST_F(KXHeightRefTest, HeightsForAnObject) {
  EXPECT_NE(kx_find_owning_container(gHostCallBack, object), nullptr);
  EXPECT_EQ(kx_find_owning_container(gHostCallBack, object), ydhost::Document::HandleOf(floor1));
  // A layer's elevation, handed the layer or an object on it.
  EXPECT_DOUBLE_EQ(kx_layer_elevation(ydhost::Document::HandleOf(floor1)), 3000);
  EXPECT_DOUBLE_EQ(kx_layer_elevation(object), 3000);
  EXPECT_DOUBLE_EQ(kx_layer_elevation(nullptr), 0);

  double height = -1, relative = -1;
  kx_hoehenbezug top = Ref(2, 0, "Top", 0);
  EXPECT_NEAR(top.height_for_object(object, &height, &relative), 5.5, 1e-9);
  EXPECT_NEAR(relative, 2.5, 1e-9);
  EXPECT_NEAR(top.height_relative_to_object(object), 2.5, 1e-9);
  // The height and relative outputs are optional, on both the level-layer
  // and the story path.
  EXPECT_NEAR(top.height_for_object(object, nullptr, nullptr), 5.5, 1e-9);
  EXPECT_NEAR(Ref(2, 0, "Slab", 0).height_for_object(object, nullptr, nullptr), 6.2, 1e-9);

  // No level layer: the story elevations and the level's, from the object.
  kx_hoehenbezug slab = Ref(2, 0, "Slab", 0);
  EXPECT_NEAR(slab.height_for_object(object, &height, &relative), (3000 + 0 + 3200) * 0.001, 1e-9);
  EXPECT_NEAR(relative, 3.2, 1e-9);
  kx_hoehenbezug upper = Ref(2, 1, "Slab", 0.25);
  EXPECT_NEAR(upper.height_for_object(object, &height, &relative), (6000 + 3000 + 6300) * 0.001, 1e-9);
  // Relative to the object: the adjusted story's elevation plus the offset.
  EXPECT_NEAR(upper.height_relative_to_object(object), 6.0 + 0.25 - 3.0, 1e-9);
  EXPECT_EQ(upper.height_for_object(nullptr, &height, &relative), 0);

  kx_hoehenbezug layerTop = Ref(1, 0, "", 0);
  EXPECT_NEAR(layerTop.height_for_object(object, &height, &relative), 5.8, 1e-9);
  EXPECT_NEAR(height, 2.8, 1e-9);

  // An override layer stands in for the object's own.
  kx_set_height_override_layer(JD_GetLayerByName(gHostCallBack, TXString("Ground floor")));
  kx_hoehenbezug elevation = Ref(0, 0, "", 0);
  EXPECT_NEAR(elevation.height_for_object(object, &height, &relative), 0.0, 1e-9);
  // The relative height too: "Top 1" has no height value, "Floor 1" 2.8.
  kx_set_height_override_layer(JD_GetLayerByName(gHostCallBack, TXString("Top 1")));
  EXPECT_NEAR(layerTop.height_relative_to_object(object), 0.0, 1e-9);
  kx_set_height_override_layer(nullptr);
  EXPECT_NEAR(elevation.height_for_object(object, &height, &relative), 3.0, 1e-9);
  EXPECT_NEAR(layerTop.height_relative_to_object(object), 2.8, 1e-9);
}

TEST_F(KXHeightRefTest, LayerNamesAndLevelsThatExist) {
  TXString name;
  KDObjectHandle story = nullptr, adjusted = nullptr;
  Ref(2, 0, "Top", 0).reference_layer_name(object, name, &story, &adjusted);
  EXPECT_EQ(Utf8(name), "Top 1");
  EXPECT_EQ(story, ydhost::Document::HandleOf(middle));
  EXPECT_EQ(adjusted, ydhost::Document::HandleOf(middle));
  name.Clear();
  Ref(2, -1, "Top", 0).reference_layer_name(object, name, &story, &adjusted);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(adjusted, ydhost::Document::HandleOf(below));
  Ref(0, 0, "", 0).reference_layer_name(object, name, &story, &adjusted);
  EXPECT_EQ(Utf8(name), "Floor 1");
  EXPECT_EQ(story, nullptr);

  uint8_t out[2] = {9, 9};
  EXPECT_TRUE(Ref(2, 0, "Top", 0).level_exists(object, false, out));
  EXPECT_EQ(out[0] + out[1], 0);
  EXPECT_FALSE(Ref(2, 0, "Roof", 0).level_exists(object, false, out));
  EXPECT_EQ(out[1], 1);
  // Level names are compared exactly.
  out[1] = 0;
  EXPECT_FALSE(Ref(2, 0, "top", 0).level_exists(object, false, out));
  EXPECT_EQ(out[1], 1);
  EXPECT_FALSE(Ref(2, 2, "Slab", 0).level_exists(object, false, out));
  EXPECT_EQ(out[0], 1);
  EXPECT_TRUE(Ref(0, 0, "Roof", 0).level_exists(object, false, out));
}

TEST_F(KXHeightRefTest, TheHostRecordAndComparison) {
  kx_story_bound host{2, -1, TXString("Slab"), 250};
  kx_hoehenbezug r;
  r.from_host(&host);
  EXPECT_EQ(r.m_kind, 2);
  EXPECT_EQ(r.m_story_offset, -1);
  EXPECT_NEAR(r.m_offset, 0.25, 1e-12);
  kx_story_bound back;
  r.to_host(&back);
  EXPECT_EQ(back.kind, 2);
  EXPECT_EQ(back.story_offset, -1);
  EXPECT_NEAR(back.offset, 250, 1e-9);
  r.from_host(nullptr);
  EXPECT_EQ(r.m_kind, 2);

  kx_hoehenbezug same = r;
  EXPECT_TRUE(r.equals(same));
  same.m_offset += 1e-11;
  EXPECT_TRUE(r.equals(same));
  same.m_offset += 1e-6;
  EXPECT_FALSE(r.equals(same));
  kx_hoehenbezug copy;
  copy.copy_reference(r);
  EXPECT_EQ(copy.m_kind, 2);
  EXPECT_EQ(copy.m_offset, 0);

  TXString text("kept");
  Ref(2, 0, "Slab", 0).description(gHostCallBack, text);
  EXPECT_EQ(Utf8(text), "Slab");
  Ref(1, 0, "", 0).description(gHostCallBack, text);
  EXPECT_EQ(Utf8(text), "Slab");
  Ref(2, 1, "Slab", 0).description(gHostCallBack, text);
  EXPECT_EQ(Utf8(text).rfind("Slab [", 0), 0u);
  EXPECT_EQ(Utf8(text).back(), ']');
  // The story above names entry 407 of the palette's texts, the story
  // below 408.
  const TXString palette("Yardlow/Strings/700 ObjInfo Palette.ydstrings");
  TXString above, below;
  kx_get_string(gHostCallBack, above, palette, TXString("407"));
  kx_get_string(gHostCallBack, below, palette, TXString("408"));
  ASSERT_NE(Utf8(above), Utf8(below));
  Ref(2, 1, "Slab", 0).description(gHostCallBack, text);
  EXPECT_EQ(Utf8(text), "Slab [" + Utf8(above) + "]");
  Ref(2, -1, "Slab", 0).description(gHostCallBack, text);
  EXPECT_EQ(Utf8(text), "Slab [" + Utf8(below) + "]");
}

}  // namespace
}  // namespace kxtest
