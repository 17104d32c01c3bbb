// Where the remaining readers put things: wall tags and text notes as
// styled texts with their boxes, family instances by their whole transform,
// doors and windows along curved walls, floors bounded by arcs, ellipses and
// splines, walls following their elevation profiles; and the 3D view sized
// to the host's drawing area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostWalls.h"
#include "KitObjects.h"
#include "IIFCSupport.h"
#include "RevitTestFixture.h"
#include "revitimport/RevitBuildingReaders.h"
#include "revitimport/RevitTextReaders.h"
#include "ydfc/tools/StringConv.h"
#include "ydhost/Session.h"
#include "ydhost/Slabs.h"

namespace {

using namespace RevitImport;
using namespace revittest;

// The types the models below share: a wall type with a text parameter, a
// wall tag type whose label is boxed and whose layout shows the type's name
// and two parameters (the second one the wall type does not have), a chair,
// a door and a window.
constexpr const char* kTypes = R"(
  "levels": [{"id": 1, "name": "Level 1", "elevation": 0}, {"id": 2, "name": "Level 2", "elevation": 10}],
  "materials": [{"id": 5, "name": "Red", "color": [255, 0, 0]}],
  "lineStyles": [{"id": 6, "color": [255, 0, 0]}, {"id": 9, "color": [0, 0, 255]}],
  "categories": [{"id": 7, "styles": [6, 9]}, {"id": 8, "styles": [9, 6]}, {"id": 10, "styles": []}],
  "textTypes": [{"id": 60, "font": "courier new", "height": 0.03, "bold": true, "italic": true, "underline": true,
                 "textCategory": 8, "leaderOffset": 0.05, "box": true},
                {"id": 61, "font": "Nonesuch Sans", "height": 0.03}],
  "hostTypes": [{"id": 40, "kind": "wall", "name": "Brick 300", "layers": [{"width": 1}], "params": {"-1001": "fire 60"}},
                {"id": 42, "kind": "floor", "name": "Slab", "layers": [{"width": 1}]}],
  "familyTypes": [
    {"id": 30, "family": "Wall Tag", "name": "Standard",
     "label": {"text": "Wall", "height": 0.01, "flags": 192, "bold": true, "italic": true, "textCategory": 7, "box": true,
               "trueWidth": 1, "lineWidth": 2, "boxHeight": 0.5, "leaderOffset": 0.1},
     "tagParams": [{"sample": "type NAME", "prefix": "T: "}, {"sample": "Fire", "param": -1001, "prefix": "[", "suffix": "]"},
                   {"sample": "None", "param": -999, "prefix": "x"}]},
    {"id": 36, "family": "Wall Tag", "name": "Two Runs",
     "label": {"fragments": ["Wall", " type"], "height": 0.01, "textCategory": 7}, "tagParams": []},
    {"id": 37, "family": "Wall Tag", "name": "No Layout", "label": {"text": "Wall", "height": 0.01}},
    {"id": 31, "family": "Chair", "name": "Oak",
     "shells": [{"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]], "faces": [[0, 2, 1], [0, 1, 3], [1, 2, 3], [2, 0, 3]]}]},
    {"id": 32, "family": "Door", "name": "Single", "category": -2000023,
     "shells": [{"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]], "faces": [[0, 2, 1], [0, 1, 3], [1, 2, 3], [2, 0, 3]]}]},
    {"id": 33, "family": "Window", "name": "Square", "category": -2000014,
     "shells": [{"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]], "faces": [[0, 2, 1], [0, 1, 3], [1, 2, 3], [2, 0, 3]]}]},
    {"id": 34, "family": "Mullion", "name": "Rect", "kind": "mullion",
     "shells": [{"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]], "faces": [[0, 2, 1], [0, 1, 3], [1, 2, 3], [2, 0, 3]]}]},
    {"id": 35, "family": "Panel", "name": "Glazed", "kind": "panel",
     "shells": [{"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]], "faces": [[0, 2, 1], [0, 1, 3], [1, 2, 3], [2, 0, 3]]}]},
    {"id": 38, "family": "Vent", "name": "Round", "cutLoops": [[[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0, 1]]],
     "shells": [{"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]], "faces": [[0, 2, 1], [0, 1, 3], [1, 2, 3], [2, 0, 3]]}]}],
)";

class RevitAnnotationTest : public RevitImportTest {
 protected:
  std::string Model(const std::string& name, const std::string& views, const std::string& elements) {
    std::string path = (std::filesystem::temp_directory_path() / ("revit91-" + name + ".rvt")).string();
    std::ofstream(path) << R"({"format": "ydbim", "version": 2022, "kind": "project",)" << kTypes << R"("views": [)"
                        << views << R"(], "activeView": 101, "elements": [)" << elements << "]}";
    return path;
  }
  static std::string Views(int planScale) {
    return R"({"id": 100, "name": "Level 1", "kind": "plan", "level": 1, "scale": )" + std::to_string(planScale) +
           R"(}, {"id": 101, "name": "{3D}", "kind": "3d"})";
  }
  bool ImportPath(const std::string& path, SRevitImportOptions options) {
    CRevitImporter importer;
    return ImportWith(importer, path, &options);
  }
  std::vector<const ydhost::Object*> Texts() { return All(ydhost::kTextNode); }
  // The texts the readers made in the 3D view: all but the first, the
  // plan's own drawing of the annotation (made first, without a reader).
  std::vector<const ydhost::Object*> ReadTexts(const char* planText) {
    auto texts = Texts();
    if (texts.empty()) return texts;
    EXPECT_EQ(Chars(texts[0]), planText);
    texts.erase(texts.begin());
    return texts;
  }
  static std::string Chars(const ydhost::Object* t) { return TXString(t->text->chars.c_str()).GetStdString(); }
};

constexpr const char* kTaggedWall =
    R"({"id": 200, "class": "Wall", "start": [0, 0], "end": [10, 0], "height": 10, "wallType": 40, "level": 1},)";

// A wall tag in a plan of scale 1: the label "  Wall" at the tag's head and
// the type's values beside it (its name, its parameter, nothing for the one
// it lacks), both styled as the label (size, the first justification flag,
// italic set last, the colour), each step given to the label and then to
// the values, spaced 1.02, and the label's box; texts and box made through
// the wide interface. The plan draws the tag as the kit does (its label's
// text and a polygon of its box) before the 3D view reads it.
TEST_F(RevitAnnotationTest, WallTagWritesLabelAndTypeValues) {
  const std::string path = Model("tag", Views(1), std::string(kTaggedWall) +
      R"({"id": 210, "class": "IndependentTag", "view": 100, "tagged": 200, "tagType": 30, "head": [5, 2]})");
  host.Log().Clear();
  ASSERT_TRUE(ImportPath(path, All3D2D(true)));
  EXPECT_EQ(host.Log().Count("ISDK::CreateText"), 3u);
  EXPECT_EQ(host.Log().Count("JD_CreateText"), 0u);
  EXPECT_EQ(host.Log().Count("ISDK::CreatePolygon"), 2u);
  EXPECT_EQ(host.Log().Count("ISDK::AddPolylineVertex"), 4u + 5u);
  // The styling calls of the module, in order: the plan's text its size,
  // then every step of the reader twice in a row.
  std::vector<std::string> steps;
  for (const ydhost::CallRecord& r : host.Log().Records())
    if (r.channel == "routine" &&
        (r.name == "JD_SetTextColor" || r.name == "JD_SetTextSize" || r.name == "JD_SetTextJustification" ||
         r.name == "JD_SetTextStyle" || r.name == "JD_Routine543"))
      steps.push_back(r.name);
  EXPECT_EQ(steps, (std::vector<std::string>{"JD_SetTextSize", "JD_SetTextColor", "JD_SetTextColor", "JD_SetTextSize",
                                             "JD_SetTextSize",
                                             "JD_SetTextJustification", "JD_SetTextJustification", "JD_SetTextStyle",
                                             "JD_SetTextStyle", "JD_SetTextStyle", "JD_SetTextStyle", "JD_Routine543",
                                             "JD_Routine543"}));
  auto texts = ReadTexts("Wall");
  ASSERT_EQ(texts.size(), 2u);
  const ydhost::Object* label = texts[0];
  const ydhost::Object* values = texts[1];
  EXPECT_EQ(Chars(label), "  Wall");
  EXPECT_EQ(Chars(values), "  T: Brick 300\r\n[fire 60]\r\n");
  EXPECT_NEAR(label->location.x, 5 * kFt, 1e-6);
  EXPECT_NEAR(label->location.y, 2 * kFt, 1e-6);
  // The values follow the label on its line.
  double width = 0;
  JD_GetTextString(gHostCallBack, ydhost::Document::HandleOf(label->id), &width);
  EXPECT_GT(width, 0);
  EXPECT_NEAR(values->location.x, label->location.x + width, 1e-6);
  EXPECT_NEAR(values->location.y, label->location.y, 1e-6);
  for (const ydhost::Object* t : texts) {
    EXPECT_NEAR(t->text->runs[0].size, 0.01 * kFt * 1.378, 1e-9);
    EXPECT_EQ(t->text->justification, 1);  // 0x40 wins over 0x80
    EXPECT_EQ(t->text->runs[0].style, 2);   // bold, then italic
    EXPECT_FLOAT_EQ(t->text->runs.back().lineSpacing, 1.02f);
    EXPECT_TRUE(t->text->value543);  // wrapped
    EXPECT_FALSE(t->selected);
  }
  // The box: from the head back and up by the offset, 2.2 by 0.7 feet.
  std::vector<const ydhost::Object*> boxes;
  for (const ydhost::Object* p : All(ydhost::kPolygonNode))
    if (p->verts.size() == 5) boxes.push_back(p);
  ASSERT_EQ(boxes.size(), 1u);
  const double expected[5][2] = {{4.9, 2.1}, {7.1, 2.1}, {7.1, 1.4}, {4.9, 1.4}, {4.9, 2.1}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(boxes[0]->verts[i].pt.x, expected[i][0] * kFt, 1e-6) << i;
    EXPECT_NEAR(boxes[0]->verts[i].pt.y, expected[i][1] * kFt, 1e-6) << i;
  }
  EXPECT_EQ(boxes[0]->attrs.fillPattern, 0);
  EXPECT_EQ(boxes[0]->attrs.colors.penFore, label->text->runs[0].color);
}

// The plan's scale 1:100 becomes the layer's scale 0.01 and the read texts' size
// 0.01 ft · 304.8 · 0.01 · 1.378; a tag without a view keeps the layer's
// scale and the factor 1 (the 3D view drawn after the plan then sets the
// layer still current to 1 / its scale of 100); a tag of a door is drawn as
// geometry (the scale set all the same).
class RevitTagScaleTest : public RevitAnnotationTest {
 protected:
  void Check(const char* name, const std::string& tag, size_t count, double size, double layerScale) {
    ASSERT_TRUE(ImportPath(Model(name, Views(100), std::string(kTaggedWall) + tag), All3D2D(true)));
    // The plan's own drawing of the tag first: its label, no values; a
    // wall's tag read in 3D after it.
    auto texts = ReadTexts("Wall");
    ASSERT_EQ(texts.size(), count - 1);
    if (count > 1) EXPECT_NEAR(texts[0]->text->runs[0].size, size, 1e-12);
    const ydhost::Object* layer = Named("Floor Plans-Level 1");
    ASSERT_TRUE(layer);
    double scale = 0;
    JD_GetLayerScale(gHostCallBack, ydhost::Document::HandleOf(layer->id), &scale);
    EXPECT_NEAR(scale, layerScale, 1e-12);
  }
};
TEST_F(RevitTagScaleTest, PlanScale) {
  Check("scaled", R"({"id": 210, "class": "IndependentTag", "view": 100, "tagged": 200, "tagType": 30, "head": [5, 2]})",
        3, 0.01 * kFt * 0.01 * 1.378, 0.01);
}
TEST_F(RevitTagScaleTest, OwnerView) {
  Check("owner", R"({"id": 210, "class": "IndependentTag", "ownerView": 100, "tagged": 200, "tagType": 30, "head": [5, 2]})",
        3, 0.01 * kFt * 0.01 * 1.378, 0.01);
}
TEST_F(RevitTagScaleTest, NoView) {
  Check("viewless", R"({"id": 210, "class": "IndependentTag", "tagged": 200, "tagType": 30, "head": [5, 2]})", 3,
        0.01 * kFt * 1.378, 0.01);
}
TEST_F(RevitTagScaleTest, DoorTagIsDrawn) {
  Check("door", R"({"id": 205, "class": "FamilyInstance", "type": 32, "origin": [3, 0, 0], "host": 200, "insert": "door"},
                   {"id": 210, "class": "IndependentTag", "view": 100, "tagged": 205, "tagType": 30, "head": [5, 2]})",
        1, NAN, 0.01);
}

TEST(RevitTagValues, LayoutEntriesInOrder) {
  OdBmTagNoteData layout;
  OdBmHostObjAttr type;
  type.name = "Brick";
  type.stringParams.params = {{OdBmObjectId(-7), "other"}, {OdBmObjectId(-5), "60 min"}};
  EXPECT_EQ(TagValueText(layout, type), "  ");  // an empty layout
  layout.formatting = {{"Type Name", "(", "", OdBmObjectId()},
                       {"other", "", "!", OdBmObjectId(-6)},
                       {"Fire", "F ", " R", OdBmObjectId(-5)}};
  EXPECT_EQ(TagValueText(layout, type), "  (Brick\r\nF 60 min R\r\n");
}

// The label is the first run of the tag type's first text element; a tag
// type without a value layout is a kit error that ends the import; the
// view a tag lies in is its element's owner view, whichever key the model
// names it by.
TEST_F(RevitAnnotationTest, WallTagLabelRunAndMissingLayout) {
  ASSERT_TRUE(ImportPath(Model("runs", Views(1), std::string(kTaggedWall) +
      R"({"id": 210, "class": "IndependentTag", "view": 100, "tagged": 200, "tagType": 36, "head": [5, 2]})"),
                         All3D2D(true)));
  auto texts = ReadTexts("Wall type");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Chars(texts[0]), "  Wall");
  EXPECT_EQ(Chars(texts[1]), "  ");
  EXPECT_FALSE(ImportPath(Model("nolayout", Views(1), std::string(kTaggedWall) +
      R"({"id": 211, "class": "IndependentTag", "view": 100, "tagged": 200, "tagType": 37, "head": [5, 2]})"),
                          All3D2D(true)));
}

// The tagged wall's type is a basic wall type: a wall whose type is a
// floor type is a kit error at the tag, before any of its texts is made
// (the tag comes first in the model, so nothing of the wall is read yet);
// only the plan's own drawing of the tag stands.
TEST_F(RevitAnnotationTest, AWallTagOfAWallWithAFloorTypeIsAKitError) {
  EXPECT_FALSE(ImportPath(Model("floortype", Views(1), R"(
    {"id": 210, "class": "IndependentTag", "view": 100, "tagged": 200, "tagType": 30, "head": [5, 2]},
    {"id": 200, "class": "Wall", "start": [0, 0], "end": [10, 0], "height": 10, "wallType": 42, "level": 1})"),
                          All3D2D(true)));
  EXPECT_TRUE(ReadTexts("Wall").empty());
}

// Text notes: their font, colour and size, wrapping as the note says, a box
// when the note's type shows one, and the layer's scale in the size. The
// note has no level: a 3D view, where readers run, reads it on the plan's
// sheet layer the plan left active, at the scale the view gives that layer
// (1:1 here); the plan itself shows it not.
TEST_F(RevitAnnotationTest, TextNoteStyleAndBox) {
  const std::string path = Model("note", R"({"id": 100, "name": "Level 1", "kind": "plan", "level": 1, "scale": 1},
                                                     {"id": 101, "name": "{3D}", "kind": "3d", "scale": 1})", R"(
    {"id": 220, "class": "TextNote", "position": [1, 1], "text": "Note", "height": 0.02, "noWrap": true,
     "textCategory": 7, "box": true, "trueWidth": 1, "boxHeight": 0.2, "direction": [0, -1, 0]})");
  ASSERT_TRUE(ImportPath(path, All3D2D(true)));
  EXPECT_GT(host.Log().Count("ISDK::CreateText"), 0u);
  EXPECT_EQ(host.Log().Count("JD_CreateText"), 0u);
  auto texts = Texts();  // the plan shows no note off its level
  ASSERT_EQ(texts.size(), 1u);
  const ydhost::Object* t = texts[0];
  EXPECT_FALSE(t->text->value543);
  EXPECT_NEAR(t->text->angle, -90, 1e-9);  // base direction (0, -1): atan2 in degrees
  EXPECT_NEAR(t->text->runs[0].size, 0.02 * kFt * 1.378, 1e-9);
  uint16_t red = uint16_t(YDFC::Tools::CRGBColor(255, 0, 0).GetColorIndex(true));
  EXPECT_EQ(t->text->runs[0].color, red);
  // The box runs down the base direction: from (1, 1) to (1, 0) and across
  // to the left of it by its height (up in the note's plane is +x).
  std::vector<const ydhost::Object*> boxes;
  for (const ydhost::Object* p : All(ydhost::kPolygonNode))
    if (p->verts.size() == 5) boxes.push_back(p);
  ASSERT_EQ(boxes.size(), 1u);
  const double expected[4][2] = {{1, 1}, {1, 0}, {0.8, 0}, {0.8, 1}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(boxes[0]->verts[i].pt.x, expected[i][0] * kFt, 1e-6) << i;
    EXPECT_NEAR(boxes[0]->verts[i].pt.y, expected[i][1] * kFt, 1e-6) << i;
  }
  // Without fill, drawn in the text's colour.
  EXPECT_EQ(boxes[0]->attrs.fillPattern, 0);
  EXPECT_EQ(boxes[0]->attrs.colors.penFore, red);
}

// Notes of one text type take what the type holds: its font, its size, its
// styles (underline set last), the colour of its category and a box at its
// gap from the text, in that colour; a note of no type keeps the host's
// font, size and colour and has no box.
TEST_F(RevitAnnotationTest, TextNotesTakeTheirTypesFontStylesColourAndBox) {
  const std::string path = Model("note-types", R"({"id": 100, "name": "Level 1", "kind": "plan", "level": 1, "scale": 1},
                                                     {"id": 101, "name": "{3D}", "kind": "3d", "scale": 1})", R"(
    {"id": 224, "class": "TextNote", "position": [1, 1], "text": "One", "textType": 60, "trueWidth": 1, "boxHeight": 0.2},
    {"id": 225, "class": "TextNote", "position": [4, 1], "text": "Two", "textType": 60, "lineWidth": 2, "boxHeight": 0.2},
    {"id": 226, "class": "TextNote", "position": [8, 1], "text": "None", "noTextType": true, "trueWidth": 1},
    {"id": 227, "class": "TextNote", "position": [12, 1], "text": "Unknown face", "textType": 61})");
  ASSERT_TRUE(ImportPath(path, All3D2D(true)));
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 4u);
  const uint16_t blue = uint16_t(YDFC::Tools::CRGBColor(0, 0, 255).GetColorIndex(true));
  // What a text the host makes now starts with.
  const ydhost::TextRun defaults =
      Doc().Find(ydhost::Document::IdOf(gSDK->CreateText(TXString("x"), Pt(0, 0), 0, 0)))->text->runs.at(0);
  for (size_t i = 0; i < 2; ++i) {
    const ydhost::TextRun& run = texts[i]->text->runs.at(0);
    EXPECT_EQ(run.font, 2) << i;  // the host's index of the type's font
    EXPECT_EQ(run.style, 4) << i;
    EXPECT_NEAR(run.size, 0.03 * kFt * 1.378, 1e-9) << i;
    EXPECT_EQ(run.color, blue) << i;
  }
  const ydhost::TextRun& plain = texts[2]->text->runs.at(0);
  EXPECT_EQ(plain.font, defaults.font);
  EXPECT_NEAR(plain.size, defaults.size, 1e-9);
  EXPECT_EQ(plain.color, defaults.color);
  EXPECT_EQ(plain.style, defaults.style);
  // A font the host has none of: the host's own font, the type's size.
  const ydhost::TextRun& unknown = texts[3]->text->runs.at(0);
  EXPECT_EQ(unknown.font, defaults.font);
  EXPECT_NEAR(unknown.size, 0.03 * kFt * 1.378, 1e-9);
  // The two boxes, 0.05 ft out from each note's text on every side.
  std::vector<const ydhost::Object*> boxes;
  for (const ydhost::Object* p : All(ydhost::kPolygonNode))
    if (p->verts.size() == 5) boxes.push_back(p);
  ASSERT_EQ(boxes.size(), 2u);
  const double corners[2][2][2] = {{{0.95, 1.05}, {2.05, 0.75}}, {{3.95, 1.05}, {6.05, 0.75}}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(boxes[i]->verts[0].pt.x, corners[i][0][0] * kFt, 1e-6) << i;
    EXPECT_NEAR(boxes[i]->verts[0].pt.y, corners[i][0][1] * kFt, 1e-6) << i;
    EXPECT_NEAR(boxes[i]->verts[2].pt.x, corners[i][1][0] * kFt, 1e-6) << i;
    EXPECT_NEAR(boxes[i]->verts[2].pt.y, corners[i][1][1] * kFt, 1e-6) << i;
    EXPECT_EQ(boxes[i]->attrs.fillPattern, 0) << i;
    EXPECT_EQ(boxes[i]->attrs.colors.penFore, blue) << i;
  }
}

// A note's level is opened as a level: an id naming an object of another
// class is the kit's class error, left to the import to catch.
TEST_F(RevitAnnotationTest, ANotesLevelOfAnotherClassIsTheKitsError) {
  const std::string path = Model("note-level", Views(1), R"(
    {"id": 228, "class": "TextNote", "position": [1, 1], "text": "Here", "level": 2})");
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(path));
  ASSERT_TRUE(db);
  const OdBmTextNote* note = OpenAs<OdBmTextNote>(db, OdBmObjectId(228));
  ASSERT_TRUE(note);
  CRevitFileImport state;
  CRvtTextNote_Reader reader;
  reader.SetImportState(&state);
  OdBmTextNote elsewhere = *note;
  elsewhere.fLevel = OdBmObjectId(5);  // the red material
  const size_t texts = Texts().size();
  EXPECT_THROW(reader.ImportElement(elsewhere), OdError_NotThatKindOfClass);
  EXPECT_EQ(Texts().size(), texts);
  // Its own level: the text on that level's layer.
  ASSERT_TRUE(reader.ImportElement(*note));
  const auto made = Texts();
  ASSERT_EQ(made.size(), texts + 1);
  EXPECT_EQ(Doc().Find(made.back()->links.owner), Named("Level 2"));
}

// A note's text is its first run alone; its colour is the first graphics
// style of its attribute's category (none without one); it is made at the
// origin, turned about it and then moved to the note's origin, on its
// level's layer.
TEST_F(RevitAnnotationTest, TextNoteFirstRunCategoryColourAndPlace) {
  const std::string path = Model("notes", Views(1), R"(
    {"id": 221, "class": "TextNote", "position": [2, 3], "fragments": ["First", " second"], "height": 0.02,
     "textCategory": 8, "level": 2, "direction": [0, 1, 0]},
    {"id": 222, "class": "TextNote", "position": [5, 3], "fragments": [""], "textCategory": 10},
    {"id": 223, "class": "TextNote", "position": [7, 3], "text": "No style", "height": 0.02, "textCategory": 7,
     "material": 5})");
  host.Log().Clear();
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  EXPECT_EQ(host.Log().Count("JD_CreateText"), 0u);
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  struct Row {
    const char* chars;
    double x, y, angle;
    uint16_t color;
    const char* layer;
  };
  const uint16_t blue = uint16_t(YDFC::Tools::CRGBColor(0, 0, 255).GetColorIndex(true));
  const uint16_t red = uint16_t(YDFC::Tools::CRGBColor(255, 0, 0).GetColorIndex(true));
  // The empty note has no characters to colour.
  const Row rows[] = {{"First", 2, 3, 90, blue, "Level 2"}, {"", 5, 3, 0, 0, nullptr}, {"No style", 7, 3, 0, red, nullptr}};
  for (size_t i = 0; i < 3; ++i) {
    const ydhost::Object* t = texts[i];
    EXPECT_EQ(Chars(t), rows[i].chars) << i;
    EXPECT_NEAR(t->location.x, rows[i].x * kFt, 1e-6) << i;
    EXPECT_NEAR(t->location.y, rows[i].y * kFt, 1e-6) << i;
    EXPECT_NEAR(t->text->angle, rows[i].angle, 1e-9) << i;
    if (rows[i].color) EXPECT_EQ(t->text->runs.at(0).color, rows[i].color) << i;
    if (rows[i].layer) EXPECT_EQ(Doc().Find(t->links.owner), Named(rows[i].layer)) << i;
  }
  // The 3D view is of a 1:100 scale, its layer's scale 0.01.
  EXPECT_NEAR(texts[0]->text->runs[0].size, 0.02 * kFt * 0.01 * 1.378, 1e-9);
}

// A family instance stands at its origin's height above its level; a
// mirrored or tilted one keeps its axes as the instance's own matrix (the
// y axis reversed for the mirror), read back as its whole transform.
TEST_F(RevitAnnotationTest, FamilyInstancesByTheirWholeTransform) {
  const std::string path = Model("instances", Views(1), R"(
    {"id": 230, "class": "FamilyInstance", "type": 31, "origin": [2, 3, 1.5], "level": 2, "rotation": 1.5707963267948966},
    {"id": 231, "class": "FamilyInstance", "type": 31, "origin": [6, 3, 0], "level": 1, "mirrored": true},
    {"id": 232, "class": "FamilyInstance", "type": 31, "origin": [9, 3, 0], "level": 1,
     "xAxis": [1, 0, 0], "yAxis": [0, 0.6, 0.8], "zAxis": [0, -0.8, 0.6]})");
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  auto symbols = All(ydhost::kSymbolNode);
  ASSERT_EQ(symbols.size(), 3u);
  EXPECT_NEAR(symbols[0]->location.x, 2 * kFt, 1e-6);
  EXPECT_NEAR(symbols[0]->location.y, 3 * kFt, 1e-6);
  EXPECT_NEAR(symbols[0]->location.z, 11.5 * kFt, 1e-6);  // level 2 at 10 ft, 1.5 above
  EXPECT_NEAR(symbols[0]->rotation, 90, 1e-9);
  EXPECT_EQ(Doc().Find(symbols[0]->links.owner), Named("Level 2"));
  EXPECT_FALSE(symbols[0]->selected);
  struct Expect {
    size_t symbol;
    double rows[3][3];
  };
  const Expect expect[] = {
      {0, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
      {1, {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}},
      {2, {{1, 0, 0}, {0, 0.6, 0.8}, {0, -0.8, 0.6}}},
  };
  for (const Expect& e : expect) {
    TransformMatrix m;
    gSDK->GetObjectMatrix(ydhost::Document::HandleOf(symbols[e.symbol]->id), m);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.mat[r][c], e.rows[r][c], 1e-9) << e.symbol << " " << r << c;
  }
  // One definition for the three.
  EXPECT_EQ(symbols[0]->definition, symbols[2]->definition);
}

// Structural framing is drawn where it stands: no definition, no symbol;
// the entity of its geometry stands on the layer.
TEST_F(RevitAnnotationTest, StructuralFramingIsNoSymbol) {
  const std::string path = Model("framing", Views(1), R"(
    {"id": 233, "class": "FamilyInstance", "type": 31, "origin": [2, 3, 0], "level": 1, "structuralFraming": true})");
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  EXPECT_TRUE(All(ydhost::kSymbolNode).empty());
  EXPECT_FALSE(Named("Chair - Oak"));
  ASSERT_EQ(Entities().size(), 1u);
  EXPECT_EQ(Doc().Find(Entities()[0]->links.owner)->type, ydhost::kLayerNode);
}

// A family type's geometry is drawn once, by its first instance, into its
// definition (the import-symbol container): an instance without parameters
// of its own through its master symbol, in the family's coordinates; one
// with parameters where it stands, its entity mapped back into the
// definition by the inverse of the instance's transform. Curtain-wall
// mullions and panels make no definition: they are drawn where they stand.
// Invisible instances make no symbol and draw nothing (their entities stay
// empty). A type with cut loops standing in no wall is an insert waiting
// for one: its definition is filled, no symbol placed.
TEST_F(RevitAnnotationTest, FamilyGeometryGoesIntoTheImportSymbolContainer) {
  const std::string path = Model("container", Views(1), R"(
    {"id": 250, "class": "FamilyInstance", "type": 31, "origin": [2, 3, 0], "level": 1, "rotation": 1.5707963267948966},
    {"id": 251, "class": "FamilyInstance", "type": 31, "origin": [6, 3, 0], "level": 1},
    {"id": 252, "class": "FamilyInstance", "type": 32, "origin": [10, 0, 0], "level": 1, "rotation": 1.5707963267948966,
     "instanceParams": [-1001]},
    {"id": 253, "class": "FamilyInstance", "type": 34, "origin": [0, 5, 0], "level": 1},
    {"id": 254, "class": "FamilyInstance", "type": 35, "origin": [0, 8, 0], "level": 1},
    {"id": 255, "class": "FamilyInstance", "type": 31, "origin": [20, 3, 0], "level": 1, "invisible": true},
    {"id": 256, "class": "FamilyInstance", "type": 33, "origin": [20, 6, 0], "level": 1, "invisible": true},
    {"id": 257, "class": "FamilyInstance", "type": 38, "origin": [30, 6, 0], "level": 1})");
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  auto symbols = All(ydhost::kSymbolNode);
  ASSERT_EQ(symbols.size(), 3u);  // two chairs and the door, not the vent
  EXPECT_FALSE(Named("Mullion - Rect"));
  EXPECT_FALSE(Named("Panel - Glazed"));
  // The vertices of an entity's meshes carried by its own placement.
  auto placed = [&](const ydhost::Object* entity) {
    std::vector<WorldPt3> out;
    const double a = entity->rotation * M_PI / 180, c = std::cos(a), s = std::sin(a);
    for (const ydhost::Object* m : Members(entity))
      if (const ydhost::MeshData* mesh = ydhost::MeshOf(*m))
        for (const WorldPt3& v : mesh->vertices)
          out.push_back({entity->location.x + v.x * c - v.y * s, entity->location.y + v.x * s + v.y * c,
                         entity->location.z + v.z});
    return out;
  };
  auto has = [](const std::vector<WorldPt3>& points, double x, double y, double z) {
    for (const WorldPt3& p : points)
      if (std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6 && std::fabs(p.z - z) < 1e-6) return true;
    return false;
  };
  // One entity for each instance but the second chair, whose type's
  // geometry is there already, in the instances' order.
  const auto entities = Entities();
  const int64_t drawn[] = {250, 252, 253, 254, 255, 256, 257};
  ASSERT_EQ(entities.size(), std::size(drawn));
  auto entityOf = [&](int64_t element) {
    return entities[size_t(std::find(std::begin(drawn), std::end(drawn), element) - std::begin(drawn))];
  };
  struct Case {
    const char* definition;
    int64_t element;
    double corner[3];  // the type's corner (1, 0, 0) ft as the definition holds it, mm
  };
  const Case cases[] = {
      {"Chair - Oak", 250, {kFt, 0, 0}},    // the family's coordinates
      {"Door - Single", 252, {kFt, 0, 0}},  // drawn where it stands, mapped back
      {"Vent - Round", 257, {kFt, 0, 0}},   // the family's coordinates, no symbol
  };
  for (const Case& c : cases) {
    const ydhost::Object* definition = Named(c.definition);
    ASSERT_TRUE(definition) << c.definition;
    auto members = Doc().ListOf(definition->id, ydhost::ListKind::Members);
    ASSERT_EQ(members.size(), 1u) << c.definition;
    const ydhost::Object* entity = entityOf(c.element);
    EXPECT_EQ(entity->id, members[0]) << c.element;
    EXPECT_EQ(entity->type, ydhost::kParametricNode);
    EXPECT_TRUE(has(placed(entity), c.corner[0], c.corner[1], c.corner[2])) << c.element;
  }
  // Invisible instances make no symbol and draw nothing, neither where they
  // stand nor into a definition: their entities stay empty.
  for (int64_t element : {255, 256}) EXPECT_TRUE(placed(entityOf(element)).empty()) << element;
  EXPECT_FALSE(Named("Window - Square"));
  // The door's entity holds the world geometry: (10, 0) ft turned a quarter,
  // its corner at (10, 1) ft; its placement is the inverse of the door's.
  const ydhost::Object* door = entityOf(252);
  std::vector<WorldPt3> world;
  for (const ydhost::Object* m : Members(door))
    if (const ydhost::MeshData* mesh = ydhost::MeshOf(*m)) world.insert(world.end(), mesh->vertices.begin(), mesh->vertices.end());
  EXPECT_TRUE(has(world, 10 * kFt, kFt, 0));
  EXPECT_NEAR(door->rotation, -90, 1e-9);
  // Mullions and panels stand on the layer where they are.
  for (int64_t element : {253, 254})
    EXPECT_EQ(Doc().Find(entityOf(element)->links.owner)->type, ydhost::kLayerNode) << element;
  WorldPt3 low, high;
  Bounds(entityOf(254), low, high);
  EXPECT_NEAR(low.y, 8 * kFt, 1e-6);
}

// With "Meshes" the faces still collected for an element are made into its
// meshes when the next element starts, before that element's reader runs:
// the chair's reader, which moves the import into the chair's definition,
// finds the generic element's mesh made already, in the element's own
// entity on the layer; the definition holds the chair's entity alone.
TEST_F(RevitAnnotationTest, AnElementsMeshIsMadeBeforeTheNextReaderMovesIntoASymbol) {
  const std::string path = Model("flush", Views(1), R"(
    {"id": 240, "class": "Generic", "level": 1,
     "shells": [{"points": [[5, 5, 0], [6, 5, 0], [6, 6, 0], [5, 6, 0]], "faces": [[0, 1, 2, 3]]}]},
    {"id": 250, "class": "FamilyInstance", "type": 31, "origin": [2, 3, 0], "level": 1})");
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  const auto entities = Entities();
  ASSERT_EQ(entities.size(), 2u);  // the generic element's, then the chair type's
  struct Case {
    const ydhost::Object* entity;
    size_t vertices;  // three per triangle: the square's two, the chair's four
  } cases[] = {{entities[0], 6}, {entities[1], 12}};
  for (const Case& c : cases) {
    const auto members = Members(c.entity);
    ASSERT_EQ(members.size(), 1u) << c.vertices;
    const ydhost::MeshData* mesh = ydhost::MeshOf(*members[0]);
    ASSERT_TRUE(mesh) << c.vertices;
    EXPECT_EQ(mesh->vertices.size(), c.vertices);
  }
  EXPECT_EQ(Doc().Find(entities[0]->links.owner)->type, ydhost::kLayerNode);
  const ydhost::Object* definition = Named("Chair - Oak");
  ASSERT_TRUE(definition);
  EXPECT_EQ(Doc().ListOf(definition->id, ydhost::ListKind::Members),
            (std::vector<ydhost::ObjectId>{entities[1]->id}));
}

// A door and a window of a wall the wall reader makes natively: the wall
// reader names their definitions and places them in the wall; each
// type's definition is filled once, by its first instance, under that name
// (no second definition of a suffixed name; a later instance drawn into it
// would put the type's geometry in it once more), and no instance places a
// symbol of its own.
// The definitions carry the IFC entities of their families' categories.
TEST_F(RevitAnnotationTest, DoorsAndWindowsOfANativeWallFillTheWallReadersDefinitions) {
  const std::string path = Model("shared", Views(1), std::string(kTaggedWall) + R"(
    {"id": 205, "class": "FamilyInstance", "type": 32, "origin": [3, 0, 0], "host": 200, "insert": "door", "level": 1},
    {"id": 206, "class": "FamilyInstance", "type": 33, "origin": [7, 0, 3], "host": 200, "insert": "window", "level": 1},
    {"id": 207, "class": "FamilyInstance", "type": 32, "origin": [5, 0, 0], "host": 200, "insert": "door", "level": 1})");
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  ASSERT_EQ(All(ydhost::kWallNode).size(), 1u);
  struct Case {
    const char* definition;
    size_t entity;  // one for each instance but the second door, in their order
    const char* ifc;
  };
  const Case cases[] = {{"Door - Single", 0, "IfcDoor"}, {"Window - Square", 1, "IfcWindow"}};
  // The second door's geometry is there already.
  const auto entities = Entities();
  ASSERT_EQ(entities.size(), 2u);
  IIFCSupport* cache = nullptr;
  IIFCSupport* ifc = QueryCachedInterface_E2B50992(&cache);
  ASSERT_TRUE(ifc);
  for (const Case& c : cases) {
    const ydhost::Object* definition = Named(c.definition);
    ASSERT_TRUE(definition) << c.definition;
    EXPECT_FALSE(Named((std::string(c.definition) + "-1").c_str())) << c.definition;
    EXPECT_EQ(Doc().Find(entities[c.entity]->links.owner), definition) << c.definition;
    // The type's geometry once, whatever the number of its instances.
    EXPECT_EQ(Doc().ListOf(definition->id, ydhost::ListKind::Members).size(), 1u) << c.definition;
    TXString got;
    EXPECT_EQ(ifc->IFC_GetIFCEntity(ydhost::Document::HandleOf(definition->id), got), 0) << c.definition;
    EXPECT_EQ(got, TXString(c.ifc)) << c.definition;
  }
  // No symbol stands on a layer.
  for (const ydhost::Object* symbol : All(ydhost::kSymbolNode))
    EXPECT_NE(Doc().Find(symbol->links.owner)->type, ydhost::kLayerNode) << symbol->id;
}

// A model line of a family goes into the import-symbol container (the
// definition its family's instance chose); a line off the plane z = 0 makes
// no host object and is not drawn either. Nothing has a level: the 3D
// view, where readers run, reads the lines on the sheet layer the plan
// left active (curves are made on sheet layers only).
TEST_F(RevitAnnotationTest, CurvesOfAFamilyAndOffThePlane) {
  ASSERT_TRUE(ImportPath(Model("familycurves", Views(1), R"(
    {"id": 250, "class": "FamilyInstance", "type": 31, "origin": [2, 3, 0]},
    {"id": 280, "class": "CurveElem", "familyId": 31, "line": [[0, 0, 0], [5, 0, 0]]},
    {"id": 281, "class": "CurveElem", "line": [[0, 2, 0.5], [5, 2, 0.5]]})"), All3D2D(true)));
  auto lines = All(ydhost::kLineNode);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->links.owner, Named("Chair - Oak")->id);
  // The chair's entity alone: the line off the plane draws nothing.
  EXPECT_EQ(Entities().size(), 1u);
}

// The import-symbol container is the host's: it answers null once its
// object is gone, and an import starts without one, so that a family's
// curve never lands in a definition of an earlier import.
TEST_F(RevitAnnotationTest, ImportSymbolContainerIsTheHosts) {
  KDObjectHandle gone = JD_CreateSymbolDefinition(gHostCallBack, TXString("Gone"));
  ASSERT_TRUE(gone);
  gSDK->SetImportSymbolContainer(gone);
  EXPECT_EQ(gSDK->GetImportSymbolContainer(), gone);
  JD_DeleteObject(gHostCallBack, gone, false);
  EXPECT_EQ(gSDK->GetImportSymbolContainer(), nullptr);
  KDObjectHandle earlier = JD_CreateSymbolDefinition(gHostCallBack, TXString("Earlier"));
  gSDK->SetImportSymbolContainer(earlier);
  ASSERT_TRUE(ImportPath(Model("stalecontainer", Views(1), R"(
    {"id": 280, "class": "CurveElem", "familyId": 31, "line": [[0, 0, 0], [5, 0, 0]]})"), All3D2D(true)));
  auto lines = All(ydhost::kLineNode);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0]->links.owner, ydhost::Document::IdOf(earlier));
  EXPECT_EQ(gSDK->GetImportSymbolContainer(), nullptr);
}

// Two imports in a row: the definition the first import's family instance
// left as the container takes nothing of the second, whose first geometry is
// a family's curve.
TEST_F(RevitAnnotationTest, TheNextImportTakesNoGeometryIntoTheLastImportsSymbol) {
  ASSERT_TRUE(ImportPath(Model("container-first", Views(1), R"(
    {"id": 250, "class": "FamilyInstance", "type": 31, "origin": [2, 3, 0], "level": 1})"), SRevitImportOptions()));
  const ydhost::Object* chair = Named("Chair - Oak");
  ASSERT_TRUE(chair);
  const ydhost::ObjectId definition = chair->id;
  ASSERT_EQ(gSDK->GetImportSymbolContainer(), ydhost::Document::HandleOf(definition));
  const size_t members = Doc().ListOf(definition, ydhost::ListKind::Members).size();
  ASSERT_TRUE(ImportPath(Model("container-second", Views(1), R"(
    {"id": 280, "class": "CurveElem", "familyId": 31, "line": [[0, 0, 0], [5, 0, 0]]})"), All3D2D(true)));
  auto lines = All(ydhost::kLineNode);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0]->links.owner, definition);
  EXPECT_EQ(Doc().ListOf(definition, ydhost::ListKind::Members).size(), members);
}

// A plan is drawn as the kit draws it, without readers: no native wall,
// symbol or text of a reader and no "RevitEntity" object; what the kit
// draws of the elements (the wall's outline, the chair, the shell, the
// note's text) stays loose in the plan's drawing, flat.
TEST_F(RevitAnnotationTest, APlanCallsNoReaderAndMakesNoEntity) {
  const std::string path = Model("planonly", R"({"id": 100, "name": "Level 1", "kind": "plan", "level": 1, "scale": 1})",
                                  std::string(kTaggedWall) + R"(
    {"id": 250, "class": "FamilyInstance", "type": 31, "origin": [2, 3, 0], "level": 1},
    {"id": 270, "class": "Generic", "level": 1, "shells": [{"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "faces": [[0, 1, 2]]}]},
    {"id": 220, "class": "TextNote", "position": [1, 1], "text": "Note", "height": 0.02, "level": 1, "box": true,
     "trueWidth": 1, "boxHeight": 0.2})");
  {  // the plan is the model's active view
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    std::string model = text.str();
    model.replace(model.find(R"("activeView": 101)"), 17, R"("activeView": 100)");
    std::ofstream(path) << model;
  }
  SRevitImportOptions options;
  options.activeView = true;
  options.model3D = false;
  ASSERT_TRUE(ImportPath(path, options));
  EXPECT_TRUE(All(ydhost::kParametricNode).empty());
  EXPECT_TRUE(All(ydhost::kWallNode).empty());
  EXPECT_TRUE(All(ydhost::kSymbolNode).empty());
  EXPECT_FALSE(Named("Chair - Oak"));
  EXPECT_TRUE(All(ydhost::kPoly3DNode).empty());
  EXPECT_TRUE(All(ydhost::kMeshNode).empty());
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);  // the kit's, not the reader's
  EXPECT_EQ(Chars(texts[0]), "Note");
  EXPECT_NEAR(texts[0]->location.y, (1 + 0.02) * kFt, 1e-9);  // raised by its height
  auto polygons = All(ydhost::kPolygonNode);
  EXPECT_GE(polygons.size(), 3u);  // the wall, the chair's faces, the shell
  for (const ydhost::Object* p : polygons) {
    EXPECT_EQ(Doc().Find(p->links.owner)->type, ydhost::kGroupNode);
    EXPECT_EQ(Doc().Find(Doc().Find(p->links.owner)->links.owner)->type, ydhost::kGroupNode);  // the view's, not an entity's
  }
}

// A 3D view sets the layer current when it starts to 1 / its scale; a plan
// is drawn without readers and keeps its layer's scale.
TEST_F(RevitAnnotationTest, ViewReaderSetsTheLayerScale) {
  const std::string views = R"({"id": 100, "name": "Level 1", "kind": "plan", "level": 1, "scale": 20},
                               {"id": 101, "name": "{3D}", "kind": "3d", "scale": 50})";
  ASSERT_TRUE(ImportPath(Model("viewscale", views, R"({"id": 270, "class": "Generic", "level": 1,
      "shells": [{"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "faces": [[0, 1, 2]]}]})"), All3D2D(true)));
  std::vector<double> scales;
  for (const ydhost::Object* layer : All(ydhost::kLayerNode)) {
    double scale = 0;
    JD_GetLayerScale(gHostCallBack, ydhost::Document::HandleOf(layer->id), &scale);
    scales.push_back(scale);
  }
  EXPECT_EQ(std::count_if(scales.begin(), scales.end(), [](double k) { return std::fabs(k - 0.02) < 1e-12; }), 1);
  EXPECT_EQ(std::count_if(scales.begin(), scales.end(), [](double k) { return std::fabs(k - 0.05) < 1e-12; }), 0);
}
// With "Native" off the view object, like any element that is not a family
// instance, goes to no reader: no layer takes the 3D view's scale.
TEST_F(RevitAnnotationTest, WithoutNativeTheViewIsNotRead) {
  const std::string views = R"({"id": 100, "name": "Level 1", "kind": "plan", "level": 1, "scale": 20},
                               {"id": 101, "name": "{3D}", "kind": "3d", "scale": 50})";
  SRevitImportOptions options = All3D2D(false);
  ASSERT_TRUE(ImportPath(Model("viewscale-off", views, R"({"id": 270, "class": "Generic", "level": 1,
      "shells": [{"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "faces": [[0, 1, 2]]}]})"), options));
  for (const ydhost::Object* layer : All(ydhost::kLayerNode)) {
    double scale = 0;
    JD_GetLayerScale(gHostCallBack, ydhost::Document::HandleOf(layer->id), &scale);
    EXPECT_GT(std::fabs(scale - 0.02), 1e-12) << layer->id;
  }
  EXPECT_EQ(Entities().size(), 1u);
}

// An element without geometry of its own makes its level's layer current,
// or, without a level, its owner view's; one with geometry does neither.
class RevitLayerChoiceTest : public RevitAnnotationTest {
 protected:
  void Check(const std::string& name, const std::string& element, bool viewLayer) {
    const std::string views = Views(1) + R"(, {"id": 102, "name": "Section A", "kind": "section"})";
    ASSERT_TRUE(ImportPath(Model("layer-" + name, views, element), SRevitImportOptions()));
    const ydhost::Object* layer = Named("Section A");
    EXPECT_EQ(layer != nullptr && layer->type == ydhost::kLayerNode, viewLayer);
  }
};
TEST_F(RevitLayerChoiceTest, OwnerView) { Check("view", R"({"id": 260, "class": "Generic", "ownerView": 102})", true); }
TEST_F(RevitLayerChoiceTest, WithGeometry) {
  Check("geometry", R"({"id": 261, "class": "Generic", "ownerView": 102,
                        "shells": [{"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "faces": [[0, 1, 2]]}]})", false);
}
// An element with geometry and no reader of its own is drawn on the current
// layer, not on its level's, with "Native" on or off: its reader only
// answers that it read nothing.
TEST_F(RevitLayerChoiceTest, AnElementWithGeometryAndNoReaderStaysOnTheCurrentLayer) {
  const std::string element = R"({"id": 263, "class": "Generic", "level": 2,
                                  "shells": [{"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "faces": [[0, 1, 2]]}]})";
  SRevitImportOptions off;
  off.native = false;
  ASSERT_TRUE(ImportPath(Model("native-off", Views(1), element), off));
  EXPECT_FALSE(Named("Level 2"));
  ASSERT_TRUE(ImportPath(Model("native-on", Views(1), element), SRevitImportOptions()));
  EXPECT_FALSE(Named("Level 2"));
  EXPECT_EQ(Entities().size(), 2u);  // one of each import
}
TEST_F(RevitLayerChoiceTest, LevelFirst) {
  Check("level", R"({"id": 262, "class": "Generic", "ownerView": 102, "level": 2})", false);
  EXPECT_TRUE(Named("Level 2"));
}

// Doors and windows of a curved wall stand in it along the arc, at the arc
// length from its start: a window more than half a turn along keeps its
// place; a window's sill goes to its "Elevation", a door's height to its
// break; a family of another kind in the wall is drawn.
TEST_F(RevitAnnotationTest, CurvedWallInsertsAlongTheArc) {
  // A 300° wall of radius 10 ft about the origin from 0°.
  const std::string path = Model("arc", Views(1), R"(
    {"id": 240, "class": "ArcWall", "wallType": 40, "center": [0, 0], "radius": 10, "startAngle": 0, "endAngle": 5.235987755982989,
     "width": 1, "height": 10, "level": 1},
    {"id": 241, "class": "FamilyInstance", "type": 32, "origin": [0, 10, 0.5], "host": 240, "insert": "door"},
    {"id": 242, "class": "FamilyInstance", "type": 33, "origin": [0, -10, 3], "host": 240, "insert": "window"},
    {"id": 243, "class": "FamilyInstance", "type": 31, "origin": [-10, 0, 0], "host": 240, "insert": "other"})");
  // What is made, in order: each door or window object before the family
  // type's definition it draws.
  std::vector<std::string> made;
  auto& sdk = host.SDK();
  const auto instance = *sdk.Get<YDFC::SDKOps::CreateSymbolInstance>();
  sdk.On<YDFC::SDKOps::CreateSymbolInstance>(
      [&, instance](const TXString& name, const WorldPt& at, double rotation, bool flag) {
        made.push_back("object " + name.GetStdString());
        return instance(name, at, rotation, flag);
      });
  const auto definition = *sdk.Get<YDFC::SDKOps::CreateSymbolDefinition>();
  sdk.On<YDFC::SDKOps::CreateSymbolDefinition>([&, definition](const TXString& name) {
    made.push_back("definition " + name.GetStdString());
    return definition(name);
  });
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  auto at = [&](const std::string& what) { return std::find(made.begin(), made.end(), what) - made.begin(); };
  EXPECT_LT(at("object Door"), at("definition Door - Single"));
  EXPECT_LT(at("object Window"), at("definition Window - Square"));
  EXPECT_LT(at("definition Window - Square"), static_cast<ptrdiff_t>(made.size()));
  auto walls = All(ydhost::kRoundWallNode);
  ASSERT_EQ(walls.size(), 1u);
  const auto& breaks = walls[0]->wall->breaks;
  ASSERT_EQ(breaks.size(), 2u);
  const double r = 10 * kFt;
  EXPECT_NEAR(breaks[0].offset, r * M_PI / 2, 1e-6);      // the door at 90°
  EXPECT_NEAR(breaks[1].offset, r * 3 * M_PI / 2, 1e-6);  // the window at 270°
  WallSymbolBreakData door, window;
  std::memcpy(&door, breaks[0].data.data(), sizeof door);
  std::memcpy(&window, breaks[1].data.data(), sizeof window);
  EXPECT_NEAR(door.height, 0.5 * kFt, 1e-6);
  EXPECT_NEAR(window.height, 0, 1e-12);
  EXPECT_FALSE(door.flippedX || door.flippedY || window.flippedX || window.flippedY);
  auto placed = All(ydhost::kParametricNode);
  size_t inWall = 0;
  for (const ydhost::Object* o : placed) inWall += o->links.owner == walls[0]->id;
  EXPECT_EQ(inWall, 2u);
  // The door and the window stand on the wall's axis where their breaks are.
  const ydhost::Object* d = Doc().Find(ydhost::Document::IdOf(door.object));
  const ydhost::Object* w = Doc().Find(ydhost::Document::IdOf(window.object));
  ASSERT_TRUE(d && w);
  EXPECT_NEAR(d->location.x, 0, 1e-3);
  EXPECT_NEAR(d->location.y, r, 1e-3);
  EXPECT_NEAR(w->location.x, 0, 1e-3);
  EXPECT_NEAR(w->location.y, -r, 1e-3);
  // The chair in the wall is a symbol of its own on the level's layer.
  const ydhost::Object* chair = Named("Chair - Oak");
  ASSERT_TRUE(chair);
  size_t chairs = 0;
  for (const ydhost::Object* o : All(ydhost::kSymbolNode))
    if (o->definition == chair->id) {
      ++chairs;
      EXPECT_NE(o->links.owner, walls[0]->id);
    }
  EXPECT_EQ(chairs, 1u);
}

// Each door, window or other family of a wall is handed to its break, put
// into the wall and deleted (with undo): the wall keeps its own, standing in
// it where the break is, and the break names it; nothing handed to a break
// is left, straight wall or curved.
TEST_F(RevitAnnotationTest, InsertsHandedToTheirWallsGoAndTheWallsKeepTheirOwn) {
  struct Handed {
    KDObjectHandle wall, object;
    bool intoWall, deleted;
  };
  std::vector<Handed> handed;
  auto& sdk = host.SDK();
  const auto addBreak = *sdk.Get<YDFC::SDKOps::AddWallBreak>();
  sdk.On<YDFC::SDKOps::AddWallBreak>([&, addBreak](KDObjectHandle wall, double offset, int16_t kind, void* data) {
    KDObjectHandle object = nullptr;
    if (kind == 1 && data) std::memcpy(&object, data, sizeof object);
    if (object) handed.push_back(Handed{wall, object, false, false});
    return addBreak(wall, offset, kind, data);
  });
  const auto add = *sdk.Get<YDFC::SDKOps::AddObjectToContainer>();
  sdk.On<YDFC::SDKOps::AddObjectToContainer>([&, add](KDObjectHandle h, KDObjectHandle container) {
    for (Handed& x : handed) x.intoWall = x.intoWall || (x.object == h && x.wall == container && !x.deleted);
    add(h, container);
  });
  const auto remove = *sdk.Get<YDFC::SDKOps::DeleteObject>();
  sdk.On<YDFC::SDKOps::DeleteObject>([&, remove](KDObjectHandle h, bool withUndo) {
    for (Handed& x : handed)
      if (x.object == h && !x.deleted) {
        EXPECT_TRUE(x.intoWall);
        EXPECT_TRUE(withUndo);
        x.deleted = true;
      }
    remove(h, withUndo);
  });
  const std::string path = Model("handed", Views(1), R"(
    {"id": 250, "class": "Wall", "start": [0, 0], "end": [20, 0], "height": 10, "wallType": 40, "level": 1},
    {"id": 251, "class": "FamilyInstance", "type": 32, "origin": [5, 0, 0], "host": 250, "insert": "door"},
    {"id": 252, "class": "FamilyInstance", "type": 33, "origin": [10, 0, 3], "host": 250, "insert": "window"},
    {"id": 253, "class": "FamilyInstance", "type": 38, "origin": [15, 0, 1], "host": 250, "insert": "other"},
    {"id": 260, "class": "ArcWall", "wallType": 40, "center": [0, 40], "radius": 10, "startAngle": 0, "endAngle": 5.235987755982989,
     "width": 1, "height": 10, "level": 1},
    {"id": 261, "class": "FamilyInstance", "type": 32, "origin": [0, 50, 0], "host": 260, "insert": "door"},
    {"id": 262, "class": "FamilyInstance", "type": 33, "origin": [-10, 40, 3], "host": 260, "insert": "window"})");
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  ASSERT_EQ(handed.size(), 5u);
  for (const Handed& x : handed) {
    EXPECT_TRUE(x.intoWall);
    EXPECT_TRUE(x.deleted);
    EXPECT_FALSE(Doc().IsValid(x.object));
  }
  // What the walls hold: one insert at each break, standing in the wall
  // where the model has it.
  std::vector<WorldPt> where = {Pt(5 * kFt, 0), Pt(10 * kFt, 0), Pt(15 * kFt, 0), Pt(0, 50 * kFt),
                                Pt(-10 * kFt, 40 * kFt)};
  for (int16_t type : {ydhost::kWallNode, ydhost::kRoundWallNode})
    for (const ydhost::Object* wall : All(type))
      for (const auto& b : wall->wall->breaks) {
        if (b.kind != 1) continue;
        WallSymbolBreakData data;
        std::memcpy(&data, b.data.data(), sizeof data);
        const ydhost::Object* insert = Doc().IsValid(data.object) ? Doc().Get(data.object) : nullptr;
        ASSERT_TRUE(insert);
        EXPECT_EQ(insert->links.owner, wall->id);
        const auto at = std::find_if(where.begin(), where.end(), [&](const WorldPt& p) {
          return std::hypot(p.x - insert->location.x, p.y - insert->location.y) < 1e-3;
        });
        ASSERT_NE(at, where.end()) << insert->location.x << " " << insert->location.y;
        where.erase(at);
      }
  EXPECT_TRUE(where.empty());
  // No door, window or vent stands anywhere else.
  size_t inserts = 0;
  for (int16_t type : {ydhost::kParametricNode, ydhost::kSymbolNode})
    for (const ydhost::Object* o : All(type)) {
      const ydhost::Object* kind = Doc().Find(o->definition);
      if (!kind || (kind->name != u"Door" && kind->name != u"Window" && kind->name != u"Vent - Round")) continue;
      const ydhost::Object* owner = Doc().Find(o->links.owner);
      ASSERT_TRUE(owner);
      EXPECT_TRUE(owner->type == ydhost::kWallNode || owner->type == ydhost::kRoundWallNode) << o->id;
      ++inserts;
    }
  EXPECT_EQ(inserts, 5u);
}

// A clockwise wall (its arc's Y direction down): its middle on the side it
// bulges to; the wall runs counter-clockwise from the model's end point, and
// its inserts are measured from there and stand where Revit has them; only
// the inserts its body's cuts name are placed.
TEST_F(RevitAnnotationTest, ClockwiseCurvedWallInsertsAlongItsTurn) {
  // 300° clockwise from 0°, radius 10 ft: it ends at 60°.
  const std::string path = Model("arccw", Views(1), R"(
    {"id": 250, "class": "ArcWall", "wallType": 40, "center": [0, 0], "radius": 10, "startAngle": 0, "endAngle": -5.235987755982989,
     "width": 1, "height": 10, "level": 1, "cutOuts": [{"instance": 251}, {"instance": 253}]},
    {"id": 251, "class": "FamilyInstance", "type": 32, "origin": [0, -10, 0.5], "host": 250, "insert": "door"},
    {"id": 252, "class": "FamilyInstance", "type": 33, "origin": [0, 10, 3], "host": 250, "insert": "window"},
    {"id": 253, "class": "FamilyInstance", "type": 33, "origin": [-10, 0, 3], "host": 250, "insert": "window"})");
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  auto walls = All(ydhost::kRoundWallNode);
  ASSERT_EQ(walls.size(), 1u);
  const double r = 10 * kFt;
  // From the model's end at 60° through the middle at 210° to its start at
  // 0°, counter-clockwise.
  ASSERT_EQ(walls[0]->verts.size(), 2u);
  EXPECT_NEAR(walls[0]->verts[0].pt.x, r * std::cos(60 * M_PI / 180), 1e-6);
  EXPECT_NEAR(walls[0]->verts[0].pt.y, r * std::sin(60 * M_PI / 180), 1e-6);
  EXPECT_NEAR(walls[0]->verts[1].pt.x, r, 1e-6);
  EXPECT_NEAR(walls[0]->verts[1].pt.y, 0, 1e-6);
  EXPECT_NEAR(walls[0]->wall->through.x, r * std::cos(210 * M_PI / 180), 1e-6);
  EXPECT_NEAR(walls[0]->wall->through.y, r * std::sin(210 * M_PI / 180), 1e-6);
  const auto& breaks = walls[0]->wall->breaks;
  ASSERT_EQ(breaks.size(), 2u);
  // The wall lists its breaks as it runs: the window at 180°, 120° on from
  // the wall's start at 60°, then the door at 270°, 210° on.
  EXPECT_NEAR(breaks[0].offset, r * 2 * M_PI / 3, 1e-6);
  EXPECT_NEAR(breaks[1].offset, r * 7 * M_PI / 6, 1e-6);
  WallSymbolBreakData door, window;
  std::memcpy(&window, breaks[0].data.data(), sizeof window);
  std::memcpy(&door, breaks[1].data.data(), sizeof door);
  // Each stands on the wall's axis where Revit has it.
  const ydhost::Object* d = Doc().Find(ydhost::Document::IdOf(door.object));
  const ydhost::Object* w = Doc().Find(ydhost::Document::IdOf(window.object));
  ASSERT_TRUE(d && w);
  EXPECT_EQ(d->links.owner, walls[0]->id);
  EXPECT_NEAR(d->location.x, 0, 1e-3);
  EXPECT_NEAR(d->location.y, -r, 1e-3);
  EXPECT_NEAR(w->location.x, -r, 1e-3);
  EXPECT_NEAR(w->location.y, 0, 1e-3);
}

// Openings of curved walls marked before their walls: the marker named
// after a wall's handle becomes an arc on the wall's outer face, about the
// wall's centre, across the opening as seen from the centre (from the
// direction of its box's upper left corner to its lower right one in the
// first quadrant; across every corner where those two do not bound it, and
// the short way round over 0°); the markers stay. A wall's second opening
// finds the name taken and draws no arc, and an object of the user's bearing
// a wall's name is no marker: that wall draws none, and the object stays.
TEST_F(RevitAnnotationTest, CurvedWallOpeningsBecomeArcsAcrossThem) {
  const double tenDegrees = M_PI / 18;
  auto along = [](double degrees) { return std::to_string(10 * degrees * M_PI / 180); };
  const std::string arcWall = R"(, "class": "ArcWall", "wallType": 40, "radius": 10, "width": 1, "height": 10, "level": 1)";
  const std::string path = Model("arcopenings", Views(1),
                                 R"({"id": 258, "class": "ArcWallOpening", "host": 260, "from": [)" + along(20) +
                                     R"(, 1], "to": [)" + along(40) + R"(, 5]},
    {"id": 259, "class": "ArcWallOpening", "host": 260, "from": [)" + along(200) + R"(, 1], "to": [)" + along(220) +
                                     R"(, 5]},
    {"id": 269, "class": "ArcWallOpening", "host": 270, "from": [)" + std::to_string(10 * (1 - tenDegrees)) +
                                     R"(, 1], "to": [)" + std::to_string(10 * (1 + tenDegrees)) + R"(, 5]},
    {"id": 289, "class": "ArcWallOpening", "host": 290, "from": [)" + along(130) + R"(, 1], "to": [)" + along(100) +
                                     R"(, 5]},
    {"id": 299, "class": "ArcWallOpening", "host": 300, "from": [)" + along(20) + R"(, 1], "to": [)" + along(40) +
                                     R"(, 5]},
    {"id": 260)" + arcWall + R"(, "center": [0, 0], "startAngle": 0, "endAngle": 5.235987755982989},
    {"id": 270)" + arcWall + R"(, "center": [40, 0], "startAngle": -1, "endAngle": 4},
    {"id": 290)" + arcWall + R"(, "center": [80, 0], "startAngle": 0, "endAngle": 5.235987755982989},
    {"id": 300)" + arcWall + R"(, "center": [120, 0], "startAngle": 0, "endAngle": 5.235987755982989})");
  // The user's own object named like the last wall (its handle text).
  KDObjectHandle mine = JD_CreateLocus(gHostCallBack, Pt(1, 2));
  JD_SetObjectName(gHostCallBack, mine, TXString("12C"));
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  // The curved walls and their markers' points come from the wide interface.
  for (const char* op : {"CreateRoundWall", "GetObjectPoint"}) EXPECT_GT(host.Log().Count(std::string("ISDK::") + op), 0u);
  EXPECT_EQ(host.Log().Count("JD_CreateRoundWall") + host.Log().Count("JD_GetLocusPosition"), 0u);
  ASSERT_EQ(All(ydhost::kRoundWallNode).size(), 4u);

  const double radius = 10.5 * kFt;
  struct Expect {
    double cx, lo, hi;  // centre x (mm), the arc's directions (degrees)
  };
  // The directions of the openings' plan boxes' corners from the centres.
  const Expect expect[] = {
      {0, 18.227045, 42.843639},
      {40 * kFt, -11.028011, 11.028011},
      {80 * kFt, 99.064238, 132.843639},
  };
  std::vector<const ydhost::Object*> arcs;
  for (const ydhost::Object* o : All(ydhost::kArcNode))
    if (std::fabs((o->box.right - o->box.left) / 2 - radius) < 1e-6) arcs.push_back(o);
  ASSERT_EQ(arcs.size(), 3u);
  std::vector<bool> found(3, false);
  for (const ydhost::Object* arc : arcs) {
    const double cx = (arc->box.left + arc->box.right) / 2, cy = (arc->box.top + arc->box.bottom) / 2;
    EXPECT_NEAR(cy, 0, 1e-6);
    EXPECT_NEAR(std::fabs(arc->box.top - arc->box.bottom) / 2, radius, 1e-6);
    double lo = arc->startAngle + std::min(0.0, arc->sweepAngle), hi = lo + std::fabs(arc->sweepAngle);
    if (hi > 180) lo -= 360, hi -= 360;
    for (size_t i = 0; i < 3; ++i)
      if (std::fabs(cx - expect[i].cx) < 1e-6 && std::fabs(lo - expect[i].lo) < 1e-5 &&
          std::fabs(hi - expect[i].hi) < 1e-5)
        found[i] = true;
  }
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(found[i]) << "opening " << i;
  // In the first quadrant the arc runs from the upper left corner's direction
  // clockwise to the lower right one's.
  for (const ydhost::Object* arc : arcs)
    if (std::fabs(arc->startAngle - 42.843639) < 1e-5) {
      EXPECT_NEAR(arc->sweepAngle, 18.227045 - 42.843639, 1e-5);
    }
  // The markers stay under their walls' names; no marker takes a name of a
  // series.
  for (const char* marker : {"104", "10E", "122"}) {
    const ydhost::Object* group = Named(marker);
    ASSERT_NE(group, nullptr) << marker;
    EXPECT_EQ(group->type, ydhost::kGroupNode) << marker;
  }
  for (const char* taken : {"104-1", "12C-1"}) EXPECT_EQ(Named(taken), nullptr) << taken;
  // The user's object stays where it was.
  const ydhost::Object* kept = Named("12C");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->type, ydhost::kLocusNode);
  EXPECT_NEAR(kept->location.x, 1, 1e-12);
}

// A curved wall met before its openings finds no marker and draws no arc;
// the markers left after it are still there.
TEST_F(RevitAnnotationTest, CurvedWallBeforeItsOpeningDrawsNoArc) {
  const std::string path = Model("arclate", Views(1), R"(
    {"id": 260, "class": "ArcWall", "wallType": 40, "center": [0, 0], "radius": 10, "startAngle": 0, "endAngle": 5.235987755982989,
     "width": 1, "height": 10, "level": 1},
    {"id": 261, "class": "ArcWallOpening", "host": 260, "from": [3.5, 1], "to": [7, 5]})");
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  ASSERT_EQ(All(ydhost::kRoundWallNode).size(), 1u);
  for (const ydhost::Object* o : All(ydhost::kArcNode))
    EXPECT_GT(std::fabs((o->box.right - o->box.left) / 2 - 10.5 * kFt), 1e-3);
  EXPECT_NE(Named("104"), nullptr);
}

// The openings of a straight wall's profile: a circle of two half turns and
// a square with a smaller square inside it become two extrusions of the
// wall's thickness in the "Wall Hole Group" symbol, stood up in the wall's
// plane from the first opening's left edge, the inner square a hole of the
// outer; the symbol goes into the wall at that edge. A second wall's group
// takes the next name; an ellipse among more lines leaves its wall to its
// geometry, the name of its symbol, made first, taken all the same.
TEST_F(RevitAnnotationTest, ProfileOpeningsBecomeAHoleGroup) {
  const std::string path = Model("holes", Views(1), R"(
    {"id": 280, "class": "Wall", "start": [2, 0], "end": [22, 0], "height": 10, "wallType": 40, "level": 1,
     "profileHoles": [
       {"curves": [{"arc": {"center": [7, 0, 4], "radius": 1, "start": 0, "end": 3.141592653589793}},
                   {"arc": {"center": [7, 0, 4], "radius": 1, "start": 3.141592653589793, "end": 6.283185307179586}}]},
       {"curves": [{"line": [[12, 0, 2], [16, 0, 2]]}, {"line": [[16, 0, 2], [16, 0, 6]]},
                   {"line": [[16, 0, 6], [12, 0, 6]]}, {"line": [[12, 0, 6], [12, 0, 2]]}]},
       {"curves": [{"line": [[13, 0, 3], [15, 0, 3]]}, {"line": [[15, 0, 3], [15, 0, 5]]},
                   {"line": [[15, 0, 5], [13, 0, 5]]}, {"line": [[13, 0, 5], [13, 0, 3]]}]}]},
    {"id": 281, "class": "Wall", "start": [0, 10], "end": [0, 20], "height": 10, "wallType": 40, "level": 1,
     "profileHoles": [{"curves": [{"line": [[0, 12, 1], [0, 14, 1]]}, {"line": [[0, 14, 1], [0, 14, 3]]},
                                  {"line": [[0, 14, 3], [0, 12, 1]]}]}]},
    {"id": 282, "class": "Wall", "start": [30, 0], "end": [40, 0], "height": 10, "wallType": 40, "level": 1,
     "profileHoles": [{"curves": [{"line": [[31, 0, 1], [33, 0, 1]]}, {"line": [[33, 0, 1], [31, 0, 3]]},
                                  {"ellipse": {"center": [35, 0, 4], "radiusX": 1, "radiusY": 0.5}}]}]})");
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  // The extrusions go into the definitions' member containers; the openings
  // nest as the host finds their centres in the outlines.
  for (const char* op : {"GetSymbolDefinitionGroup", "PointInPolygon"})
    EXPECT_GT(host.Log().Count(std::string("ISDK::") + op), 0u) << op;
  // The third wall is drawn, not made; its symbol was made before its
  // openings were read, and stays, empty.
  ASSERT_EQ(All(ydhost::kWallNode).size(), 2u);
  ASSERT_TRUE(Named("Wall Hole Group_2"));
  EXPECT_TRUE(Members(Named("Wall Hole Group_2")).empty());
  const ydhost::Object* group = Named("Wall Hole Group");
  ASSERT_TRUE(group);
  auto extrudes = Members(group);
  ASSERT_EQ(extrudes.size(), 2u);
  auto profileOf = [&](const ydhost::Object* e) -> const ydhost::Object* {
    for (ydhost::ObjectId id : Doc().ListOf(e->id, ydhost::ListKind::Members))
      if (const ydhost::Object* m = Doc().Find(id); m && !m->verts.empty()) return m;
    return nullptr;
  };
  // The circle about (7 ft along, 4 ft up), radius 1 ft, in the wall's
  // elevation from the model's origin.
  const ydhost::Object* circle = profileOf(extrudes[0]);
  ASSERT_TRUE(circle);
  ASSERT_GE(circle->verts.size(), 8u);
  double left = 1e300;
  for (const auto& v : circle->verts) {
    EXPECT_NEAR(std::hypot(v.pt.x - 7 * kFt, v.pt.y - 4 * kFt), kFt, 1e-3);
    left = std::min(left, v.pt.x);
  }
  EXPECT_NEAR(left, 6 * kFt, 1);
  // The outer square with the inner one as its hole.
  const ydhost::Object* square = profileOf(extrudes[1]);
  ASSERT_TRUE(square);
  ASSERT_EQ(square->verts.size(), 4u);
  double lo = 1e300, hi = -1e300, bottom = 1e300, top = -1e300;
  for (const auto& v : square->verts)
    lo = std::min(lo, v.pt.x), hi = std::max(hi, v.pt.x), bottom = std::min(bottom, v.pt.y), top = std::max(top, v.pt.y);
  EXPECT_NEAR(lo, 12 * kFt, 1e-6);
  EXPECT_NEAR(hi, 16 * kFt, 1e-6);
  EXPECT_NEAR(bottom, 2 * kFt, 1e-6);
  EXPECT_NEAR(top, 6 * kFt, 1e-6);
  // The holed profile and its hole are polylines, the profile alone in its
  // extrusion.
  EXPECT_EQ(square->type, ydhost::kPolylineNode);
  EXPECT_EQ(Doc().ListOf(extrudes[1]->id, ydhost::ListKind::Members).size(), 1u);
  auto holes = Doc().ListOf(square->id, ydhost::ListKind::Aux);
  ASSERT_EQ(holes.size(), 1u);
  const ydhost::Object* inner = Doc().Find(holes[0]);
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->type, ydhost::kPolylineNode);
  ASSERT_EQ(inner->verts.size(), 4u);
  for (const auto& v : inner->verts) {
    EXPECT_TRUE(std::fabs(v.pt.x - 13 * kFt) < 1e-6 || std::fabs(v.pt.x - 15 * kFt) < 1e-6) << v.pt.x;
    EXPECT_TRUE(std::fabs(v.pt.y - 3 * kFt) < 1e-6 || std::fabs(v.pt.y - 5 * kFt) < 1e-6) << v.pt.y;
  }
  EXPECT_TRUE(Doc().ListOf(circle->id, ydhost::ListKind::Aux).empty());
  // Each extrusion the wall's thickness through, centred, stood up: its
  // profile's height goes up, the thickness across; x from the left edge.
  for (const ydhost::Object* e : extrudes) {
    EXPECT_NEAR(e->bottom, -kFt / 2, 1e-9);
    EXPECT_NEAR(e->top, kFt / 2, 1e-9);
    TransformMatrix m;
    gSDK->GetObjectMatrix(ydhost::Document::HandleOf(e->id), m);
    const double rows[4][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {-left, 0, 0}};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.mat[r][c], rows[r][c], 1e-9) << r << c;
  }
  // The symbol in the first wall, 4 ft from its start (the circle's left
  // edge 6 ft from the origin, the wall from 2 ft).
  const ydhost::Object* first = nullptr;
  for (const ydhost::Object* w : All(ydhost::kWallNode))
    if (std::fabs(w->verts[0].pt.x - 2 * kFt) < 1e-6) first = w;
  ASSERT_TRUE(first);
  size_t holeBreaks = 0;
  for (const auto& b : first->wall->breaks) {
    WallSymbolBreakData data;
    std::memcpy(&data, b.data.data(), sizeof data);
    if (b.kind != 1 || data.codeB != 1) continue;
    ++holeBreaks;
    EXPECT_NEAR(b.offset, left - 2 * kFt, 1e-6);
    EXPECT_NEAR(data.height, 0, 1e-12);
    EXPECT_FALSE(data.flippedX || data.flippedY);
  }
  EXPECT_EQ(holeBreaks, 1u);
  // The second wall's group, its triangle 12 ft along the y axis.
  const ydhost::Object* second = Named("Wall Hole Group_1");
  ASSERT_TRUE(second);
  auto triangle = Members(second);
  ASSERT_EQ(triangle.size(), 1u);
  const ydhost::Object* t = profileOf(triangle[0]);
  ASSERT_TRUE(t);
  ASSERT_EQ(t->verts.size(), 3u);
  EXPECT_NEAR(t->verts[0].pt.x, 12 * kFt, 1e-6);
  EXPECT_NEAR(t->verts[0].pt.y, 1 * kFt, 1e-6);
  EXPECT_NEAR(t->verts[2].pt.y, 3 * kFt, 1e-6);
}

// The arc across an opening's plan box seen from the wall's centre (mm and
// degrees): the diagonal's directions where they bound the box, else all
// four corners', the short way round over 0°.
TEST(RevitArcWallOpeningArc, AcrossTheBox) {
  struct Case {
    const char* name;
    WorldPt low, high;
    double start, sweep;
  };
  const Case cases[] = {
      {"first quadrant", Pt(1, 1), Pt(2, 3), std::atan2(3, 1) * 180 / M_PI,
       (std::atan2(1, 2) - std::atan2(3, 1)) * 180 / M_PI},
      {"second quadrant", Pt(-3, 1), Pt(-1, 2), std::atan2(2, -1) * 180 / M_PI,
       (std::atan2(1, -3) - std::atan2(2, -1)) * 180 / M_PI},
      {"over 0°", Pt(4, -1), Pt(5, 1), 360 - std::atan2(1, 4) * 180 / M_PI, 2 * std::atan2(1, 4) * 180 / M_PI},
  };
  for (const Case& c : cases) {
    double start = 0, sweep = 0;
    CRvtArcWall_Reader::OpeningArc(Pt(0, 0), c.low, c.high, start, sweep);
    EXPECT_NEAR(start, c.start, 1e-9) << c.name;
    EXPECT_NEAR(sweep, c.sweep, 1e-9) << c.name;
  }
}

// Degenerate openings of a wall's profile give no polygon and no failure:
// a loop of two lines back and forth, an arc of no radius; a square of a
// wall along +y lands at its y; an ellipse among other curves is refused,
// one alone is an oval turned as it lies in the wall.
TEST_F(RevitImportTest, ProfileHoleLoopsDegenerateAndTurned) {
  auto line = [](OdGePoint3d a, OdGePoint3d b) {
    OdBmGCurve c;
    c.start = a, c.end = b;
    return c;
  };
  std::vector<std::vector<WorldPt>> out;
  EXPECT_TRUE(HoleLoopPolygons({line({0, 0, 1}, {0, 2, 1}), line({0, 2, 1}, {0, 0, 1})}, M_PI / 2, out));
  EXPECT_TRUE(out.empty());
  OdBmGCurve dot;
  dot.kind = OdBmGCurve::kArc;
  dot.endAngle = M_PI;
  EXPECT_TRUE(HoleLoopPolygons({dot}, 0, out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(HoleLoopPolygons({line({0, 1, 1}, {0, 3, 1}), line({0, 3, 1}, {0, 3, 2}), line({0, 3, 2}, {0, 1, 2}),
                                line({0, 1, 2}, {0, 1, 1})},
                               M_PI / 2, out));
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0].size(), 4u);
  const WorldPt want[] = {Pt(1 * kFt, 1 * kFt), Pt(3 * kFt, 1 * kFt), Pt(3 * kFt, 2 * kFt), Pt(1 * kFt, 2 * kFt)};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(out[0][i].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(out[0][i].y, want[i].y, 1e-9) << i;
  }
  // A spline of its own, as the kit walks it: from its first control point
  // to its last, within their box, in the elevation of a wall along +x.
  OdBmGCurve spline;
  spline.kind = OdBmGCurve::kNurbs;
  spline.degree = 2;
  spline.controlPoints = {{1, 0, 1}, {3, 0, 4}, {5, 0, 1}};
  spline.knots = {0, 0, 0, 1, 1, 1};
  out.clear();
  EXPECT_TRUE(HoleLoopPolygons({spline}, 0, out));
  ASSERT_EQ(out.size(), 1u);
  ASSERT_GE(out[0].size(), 3u);
  EXPECT_NEAR(out[0].front().x, 1 * kFt, 1e-6);
  EXPECT_NEAR(out[0].front().y, 1 * kFt, 1e-6);
  EXPECT_NEAR(out[0].back().x, 5 * kFt, 1e-6);
  EXPECT_NEAR(out[0].back().y, 1 * kFt, 1e-6);
  double peak = 0;
  for (const WorldPt& p : out[0]) {
    EXPECT_GE(p.x, 1 * kFt - 1e-6);
    EXPECT_LE(p.x, 5 * kFt + 1e-6);
    EXPECT_GE(p.y, 1 * kFt - 1e-6);
    EXPECT_LE(p.y, 4 * kFt + 1e-6);
    peak = std::max(peak, p.y);
  }
  // Along the curve, not its control polygon: half way it is 2.5 ft up.
  EXPECT_NEAR(peak, 2.5 * kFt, 1);
  OdBmGCurve ellipse;
  ellipse.kind = OdBmGCurve::kEllipse;
  ellipse.radiusX = 1, ellipse.radiusY = 1;
  EXPECT_FALSE(HoleLoopPolygons({line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {0, 0, 1}), ellipse}, 0, out));
  // An ellipse alone, or as its two halves, is the host's oval about its
  // centre in the wall's elevation, turned to its x radius as that lies in
  // the wall: level, upright, level in a wall along +y, and at 45°.
  const struct {
    const char* name;
    double along;
    OdGePoint3d center;
    OdGeVector3d xDirection;
    double turn;  // degrees, in the elevation
    size_t curves;
  } ellipses[] = {
      {"level", 0, {5, 0, 4}, {1, 0, 0}, 0, 1},
      {"upright", 0, {5, 0, 4}, {0, 0, 1}, 90, 1},
      {"level, wall along +y", M_PI / 2, {0, 5, 4}, {0, 1, 0}, 0, 1},
      {"at 45°", 0, {5, 0, 4}, {M_SQRT1_2, 0, M_SQRT1_2}, 45, 1},
      {"two halves", 0, {5, 0, 4}, {1, 0, 0}, 0, 2},
  };
  for (const auto& e : ellipses) {
    SCOPED_TRACE(e.name);
    OdBmGCurve oval;
    oval.kind = OdBmGCurve::kEllipse;
    oval.center = e.center;
    oval.radiusX = 2, oval.radiusY = 1;
    oval.xDirection = e.xDirection;
    out.clear();
    EXPECT_TRUE(HoleLoopPolygons(std::vector<OdBmGCurve>(e.curves, oval), e.along, out));
    ASSERT_EQ(out.size(), 1u);
    ASSERT_GE(out[0].size(), 8u);
    const double a = e.turn * M_PI / 180, cx = 5 * kFt, cy = 4 * kFt;
    double reach = 0;
    for (const WorldPt& p : out[0]) {
      const double u = (p.x - cx) * std::cos(a) + (p.y - cy) * std::sin(a);
      const double v = -(p.x - cx) * std::sin(a) + (p.y - cy) * std::cos(a);
      EXPECT_NEAR(u * u / (4 * kFt * kFt) + v * v / (kFt * kFt), 1, 1e-6) << p.x << " " << p.y;
      reach = std::max(reach, u);
    }
    EXPECT_NEAR(reach, 2 * kFt, 1e-6);
  }
  // Two half turns about centres as near as a part in ten thousand of their
  // distance from the origin are one circle.
  OdBmGCurve upper, lower;
  upper.kind = lower.kind = OdBmGCurve::kArc;
  upper.center = {100, 0, 4}, lower.center = {100.005, 0, 4};
  upper.radius = lower.radius = 1;
  upper.endAngle = lower.startAngle = M_PI;
  lower.endAngle = 2 * M_PI;
  out.clear();
  EXPECT_TRUE(HoleLoopPolygons({upper, lower}, 0, out));
  EXPECT_EQ(out.size(), 1u);
  // A quarter arc from along the wall up, or, its Y direction pointing
  // down, down: the host's arc from its start, its last vertex left out.
  for (double y : {1.0, -1.0}) {
    SCOPED_TRACE(y);
    OdBmGCurve arc;
    arc.kind = OdBmGCurve::kArc;
    arc.center = {5, 0, 5};
    arc.radius = 1;
    arc.endAngle = M_PI / 2;
    arc.yDirection = {0, y, 0};
    out.clear();
    EXPECT_TRUE(HoleLoopPolygons({arc}, 0, out));
    ASSERT_EQ(out.size(), 1u);
    ASSERT_GE(out[0].size(), 3u);
    EXPECT_NEAR(out[0].front().x, 6 * kFt, 1e-6);
    EXPECT_NEAR(out[0].front().y, 5 * kFt, 1e-6);
    for (const WorldPt& p : out[0]) {
      EXPECT_NEAR(std::hypot(p.x - 5 * kFt, p.y - 5 * kFt), kFt, 1e-6);
      EXPECT_GE(y * (p.y - 5 * kFt), -1e-6);
      // The arc's end, a quarter turn on, is not among them.
      EXPECT_GT(std::hypot(p.x - 5 * kFt, p.y - (5 + y) * kFt), 1);
    }
  }
  // Lines run on from the vertex before, whichever way the model gives them;
  // a loop that ends with an arc still has its lines as a polygon, the arc
  // one of its own.
  const std::vector<WorldPt> ring = {Pt(1 * kFt, 1 * kFt), Pt(3 * kFt, 1 * kFt), Pt(3 * kFt, 2 * kFt),
                                     Pt(1 * kFt, 2 * kFt)};
  OdBmGCurve cap;
  cap.kind = OdBmGCurve::kArc;
  cap.center = {1, 0, 1.5};
  cap.radius = 0.5;
  cap.startAngle = M_PI / 2, cap.endAngle = 3 * M_PI / 2;
  const struct {
    std::vector<OdBmGCurve> loop;
    size_t polygons;
  } rings[] = {
      {{line({1, 0, 1}, {3, 0, 1}), line({3, 0, 2}, {3, 0, 1}), line({3, 0, 2}, {1, 0, 2}), line({1, 0, 1}, {1, 0, 2})}, 1},
      {{line({1, 0, 1}, {3, 0, 1}), line({3, 0, 1}, {3, 0, 2}), line({3, 0, 2}, {1, 0, 2}), cap}, 2},
  };
  for (const auto& r : rings) {
    out.clear();
    EXPECT_TRUE(HoleLoopPolygons(r.loop, 0, out));
    ASSERT_EQ(out.size(), r.polygons);
    const std::vector<WorldPt>& lines = out.back();
    ASSERT_EQ(lines.size(), 4u) << r.polygons;
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(lines[i].x, ring[i].x, 1e-9) << r.polygons << " " << i;
      EXPECT_NEAR(lines[i].y, ring[i].y, 1e-9) << r.polygons << " " << i;
    }
  }
}

// The hole group goes into the wall where its symbol's x begins: the left
// edge of its first opening, also when the opening's first curve (a line)
// starts right of its arc.
TEST_F(RevitImportTest, AHoleGroupLandsWhereItsFirstOpeningBegins) {
  auto line = [](OdGePoint3d a, OdGePoint3d b) {
    OdBmGCurve c;
    c.start = a, c.end = b;
    return c;
  };
  OdBmGCurve arc;
  arc.kind = OdBmGCurve::kArc;
  arc.center = {14, 0, 3};
  arc.radius = 1;
  arc.startAngle = M_PI / 2, arc.endAngle = 3 * M_PI / 2;
  std::vector<std::vector<WorldPt>> polygons;
  ASSERT_TRUE(HoleLoopPolygons(
      {line({14, 0, 2}, {16, 0, 2}), line({16, 0, 2}, {16, 0, 4}), line({16, 0, 4}, {14, 0, 4}), arc}, 0, polygons));
  KDObjectHandle wall = JD_CreateWall(gHostCallBack, Pt(2 * kFt, 0), Pt(22 * kFt, 0), kFt);
  ASSERT_TRUE(wall);
  InsertHoleGroup(wall, CreateHoleGroupDefinition(), polygons, Pt(2 * kFt, 0), 0, kFt);
  const ydhost::Object* w = Doc().Find(ydhost::Document::IdOf(wall));
  ASSERT_TRUE(w && w->wall);
  ASSERT_EQ(w->wall->breaks.size(), 1u);
  EXPECT_NEAR(w->wall->breaks[0].offset, 11 * kFt, 1e-3);
  // Openings that gave no polygon: the symbol, empty, still goes into the
  // wall, at its start.
  const HoleGroupDefinition empty = CreateHoleGroupDefinition();
  ASSERT_TRUE(empty.definition);
  EXPECT_TRUE(Named("Wall Hole Group_1"));
  InsertHoleGroup(wall, empty, {}, Pt(2 * kFt, 0), 0, kFt);
  const auto& breaks = Doc().Find(ydhost::Document::IdOf(wall))->wall->breaks;
  ASSERT_EQ(breaks.size(), 2u);
  EXPECT_TRUE(std::any_of(breaks.begin(), breaks.end(), [](const auto& b) { return std::fabs(b.offset) < 1e-9; }));
  EXPECT_TRUE(Members(Named("Wall Hole Group_1")).empty());
  // No definition of the series to be made: the extrusions go into the
  // member container of the one of the name.
  host.SDK().On<YDFC::SDKOps::CreateSymbolDefinition>([](const TXString&) -> KDObjectHandle { return nullptr; });
  const size_t before = Members(Named("Wall Hole Group")).size();
  const HoleGroupDefinition none = CreateHoleGroupDefinition();
  EXPECT_FALSE(none.definition || none.members);
  InsertHoleGroup(wall, none, polygons, Pt(2 * kFt, 0), 0, kFt);
  EXPECT_GT(host.Log().Count("ISDK::GetSymbolDefinitionGroupOfNamed"), 0u);
  EXPECT_EQ(before, 2u);
  EXPECT_EQ(Members(Named("Wall Hole Group")).size(), 2 * before);
  EXPECT_EQ(Doc().Find(ydhost::Document::IdOf(wall))->wall->breaks.size(), 3u);
}

TEST(RevitArcWallOffsets, MeasuredAsTheArcRuns) {
  const WorldPt centre = Pt(0, 0), from = Pt(0, 2);
  const double r = 2 * kFt;
  // A quarter, a half and three quarters along; a point at the start; a
  // clockwise wall counts the other way round.
  const struct {
    WorldPt point;
    bool clockwise;
    double turns;
  } rows[] = {{Pt(-2, 0), false, 0.25}, {Pt(0, -2), false, 0.5}, {Pt(2, 0), false, 0.75}, {Pt(0, 2), false, 0},
              {Pt(2, 0), true, 0.25},   {Pt(0, -2), true, 0.5},   {Pt(-2, 0), true, 0.75},  {Pt(0, 2), true, 0}};
  for (const auto& row : rows)
    EXPECT_NEAR(CRvtArcWall_Reader::OffsetAlong(centre, r, from, row.point, row.clockwise), r * 2 * M_PI * row.turns,
                1e-9)
        << row.point.x << "," << row.point.y << (row.clockwise ? " clockwise" : "");
}

// Floors bounded by curves: a half-round end as the host's arc points, a
// spline's control points as bezier vertices, an ellipse's two halves as the
// host's oval; an ellipse after another curve, or alone, leaves the floor to
// its geometry.
TEST_F(RevitAnnotationTest, FloorLoopsOfCurves) {
  const std::string path = Model("floors", Views(1), R"(
    {"id": 250, "class": "Floor", "level": 1, "floorType": 42, "loops": [{"curves": [
      {"line": [[0, 0], [10, 0]]}, {"arc": {"center": [10, 5], "radius": 5, "start": -1.5707963267948966, "end": 1.5707963267948966}},
      {"line": [[10, 10], [0, 10]]}, {"line": [[0, 10], [0, 0]]}]}]},
    {"id": 251, "class": "Floor", "level": 1, "floorType": 42, "loops": [{"curves": [
      {"line": [[20, 0], [30, 0]]},
      {"nurbs": {"degree": 2, "points": [[30, 0], [35, 5], [30, 10]], "knots": [0, 0, 0, 1, 1, 1]}},
      {"line": [[30, 10], [20, 0]]}]}]},
    {"id": 252, "class": "Floor", "level": 1, "floorType": 42, "loops": [{"curves": [
      {"ellipse": {"center": [50, 5], "radiusX": 6, "radiusY": 3, "start": 0, "end": 3.141592653589793}},
      {"ellipse": {"center": [50, 5], "radiusX": 6, "radiusY": 3, "start": 3.141592653589793, "end": 6.283185307179586}}]}]},
    {"id": 254, "class": "Floor", "level": 1, "floorType": 42, "loops": [{"curves": [
      {"ellipse": {"center": [80, 5], "radiusX": 6, "radiusY": 3}}]}]},
    {"id": 253, "class": "Floor", "level": 1, "floorType": 42, "loops": [{"curves": [
      {"line": [[60, 0], [70, 0]]}, {"ellipse": {"center": [65, 5], "radiusX": 6, "radiusY": 3}}]}]})");
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  std::vector<const ydhost::Object*> slabs;
  for (const ydhost::Object* o : All(71))
    if (ydhost::IsSlab(Doc(), *o)) slabs.push_back(o);
  ASSERT_EQ(slabs.size(), 3u);
  auto outline = [&](const ydhost::Object* slab) {
    for (ydhost::ObjectId id : Doc().ListOf(slab->id, ydhost::ListKind::Members))
      if (const ydhost::Object* m = Doc().Find(id); m && m->type == ydhost::kPolygonNode) return m->verts;
    return std::vector<ydhost::Vertex>();
  };
  // The arc's points lie on its circle, right of x = 10 ft, the far one at
  // x = 15 ft.
  auto d = outline(slabs[0]);
  ASSERT_GT(d.size(), 6u);
  double farthest = 0;
  for (const auto& v : d)
    if (v.pt.x > 10 * kFt + 1e-6) {
      EXPECT_NEAR(std::hypot(v.pt.x - 10 * kFt, v.pt.y - 5 * kFt), 5 * kFt, 1e-3);
      farthest = std::max(farthest, v.pt.x);
    }
  EXPECT_NEAR(farthest, 15 * kFt, 1);
  // In the loop's order: the arc, which turns counter-clockwise, runs from
  // the bottom line's end up to the top line's start, its points rising one
  // after the other.
  double below = -1;
  size_t along = 0;
  for (const auto& v : d)
    if (v.pt.x > 10 * kFt + 1e-6) {
      EXPECT_GT(v.pt.y, below) << along;
      below = v.pt.y;
      ++along;
    }
  EXPECT_GE(along, 3u);
  for (const auto& v : d) {
    EXPECT_GE(v.pt.x, -1e-6);
    EXPECT_GE(v.pt.y, -1e-6);
    EXPECT_LE(v.pt.y, 10 * kFt + 1e-6);
  }
  // The spline as a curve through its control points' bezier vertices: it
  // bulges past x = 30 ft but stays short of its middle control point at
  // x = 35 ft, which a corner would reach.
  auto n = outline(slabs[1]);
  ASSERT_GT(n.size(), 4u);
  double bulge = 0;
  for (const auto& v : n) bulge = std::max(bulge, v.pt.x);
  EXPECT_GT(bulge, 31 * kFt);
  EXPECT_LT(bulge, 34 * kFt);
  // The ellipse: within its box and reaching its ends.
  auto e = outline(slabs[2]);
  ASSERT_GT(e.size(), 8u);
  double left = 1e300, right = -1e300;
  for (const auto& v : e) left = std::min(left, v.pt.x), right = std::max(right, v.pt.x);
  EXPECT_NEAR(left, 44 * kFt, 1);
  EXPECT_NEAR(right, 56 * kFt, 1);
  for (const auto& v : e) EXPECT_NEAR(std::pow((v.pt.x / kFt - 50) / 6, 2) + std::pow((v.pt.y / kFt - 5) / 3, 2), 1, 0.02);
}

// A gable wall's peaks in the order of its profile, a plain profile none,
// and profiles the host's walls cannot follow refused.
TEST(RevitWallProfile, PeaksAlongTheWall) {
  const WorldPt s = Pt(0, 0), e = Pt(10 * kFt, 0);
  struct Case {
    const char* name;
    std::vector<OdGePoint3d> profile;
    bool ok;
    std::vector<std::vector<double>> peaks;  // offset (ft), height (ft), top
  };
  const Case cases[] = {
      {"empty loop", {}, false, {}},
      {"plain", {{0, 0, 0}, {10, 0, 0}, {10, 0, 8}, {0, 0, 8}}, true, {}},
      {"gable", {{0, 0, 0}, {10, 0, 0}, {10, 0, 8}, {5, 0, 12}, {0, 0, 8}}, true,
       {{0, 0, 0}, {10, 0, 0}, {10, 8, 1}, {5, 12, 1}, {0, 8, 1}}},
      {"stepped bottom", {{0, 0, 0}, {4, 0, 0}, {4, 0, 1}, {10, 0, 1}, {10, 0, 8}, {0, 0, 8}}, true,
       {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {10, 1, 0}, {10, 8, 1}, {0, 8, 1}}},
      {"repeated corner", {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 8}, {5, 0, 12}, {0, 0, 8}}, true,
       {{0, 0, 0}, {10, 0, 0}, {10, 8, 1}, {5, 12, 1}, {0, 8, 1}}},
      {"sloped bottom", {{0, 0, 0}, {5, 0, 1}, {10, 0, 0}, {10, 0, 8}, {0, 0, 8}}, true,
       {{0, 0, 0}, {5, 1, 0}, {10, 0, 0}, {10, 8, 1}, {0, 8, 1}}},
      {"goes back on the bottom", {{0, 0, 0}, {6, 0, 0}, {3, 0, 0.5}, {10, 0, 0}, {10, 0, 8}, {0, 0, 8}}, false, {}},
      {"upright inside on the top", {{0, 0, 0}, {10, 0, 0}, {10, 0, 8}, {5, 0, 8}, {5, 0, 10}, {0, 0, 10}}, false, {}},
      {"off the wall", {{0, 0, 0}, {10, 0, 0}, {10, 1, 8}, {0, 0, 8}}, false, {}},
      {"never reaches the end", {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {6, 0, 8}, {6, 0, 9}}, false, {}},
      {"four corners, upright ends short of the end", {{0, 0, 0}, {5, 0, 0}, {5, 0, 8}, {0, 0, 8}}, true, {}},
      {"two corners, the second at the end", {{0, 0, 0}, {10, 0, 0}}, true, {{0, 0, 0}, {10, 0, 0}}},
      {"one corner", {{0, 0, 0}}, false, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<double, PeakBreakData>> peaks;
    EXPECT_EQ(ProfilePeaks(c.profile, s, e, peaks), c.ok) << c.name;
    if (!c.ok) continue;
    ASSERT_EQ(peaks.size(), c.peaks.size()) << c.name;
    for (size_t i = 0; i < peaks.size(); ++i) {
      EXPECT_NEAR(peaks[i].first, c.peaks[i][0] * kFt, 1e-9) << c.name << i;
      EXPECT_NEAR(peaks[i].second.height, c.peaks[i][1] * kFt, 1e-9) << c.name << i;
      EXPECT_EQ(peaks[i].second.top, c.peaks[i][2] != 0) << c.name << i;
    }
  }
  // A wall of no length has no direction to walk along: only a profile
  // standing upright where it stands follows it.
  std::vector<std::pair<double, PeakBreakData>> peaks;
  EXPECT_FALSE(ProfilePeaks(cases[2].profile, s, s, peaks));
  ASSERT_TRUE(ProfilePeaks({{0, 0, 0}, {0, 0, 8}, {0, 0, 12}}, s, s, peaks));
  ASSERT_EQ(peaks.size(), 3u);
  EXPECT_NEAR(peaks[2].second.height, 12 * kFt, 1e-9);
  EXPECT_TRUE(peaks[2].second.top);
  EXPECT_FALSE(peaks[1].second.top);
}

// A gable wall in the import: its peaks as breaks of kind 3; a wall whose
// profile the host cannot follow is drawn as geometry instead.
TEST_F(RevitAnnotationTest, WallsFollowTheirProfiles) {
  const std::string path = Model("profiles", Views(1), R"(
    {"id": 260, "class": "Wall", "start": [0, 0], "end": [10, 0], "height": 12, "wallType": 40, "level": 1,
     "profile": [[0, 0, 0], [10, 0, 0], [10, 0, 8], [5, 0, 12], [0, 0, 8]]},
    {"id": 261, "class": "Wall", "start": [0, 20], "end": [10, 20], "height": 8, "wallType": 40, "level": 1,
     "profile": [[0, 20, 0], [10, 20, 0], [10, 21, 8], [0, 20, 8]]})");
  ASSERT_TRUE(ImportPath(path, SRevitImportOptions()));
  auto walls = All(ydhost::kWallNode);
  ASSERT_EQ(walls.size(), 1u);
  std::vector<std::pair<double, PeakBreakData>> peaks;
  for (const auto& b : walls[0]->wall->breaks) {
    ASSERT_EQ(b.kind, 3);
    PeakBreakData p;
    std::memcpy(&p, b.data.data(), sizeof p);
    peaks.emplace_back(b.offset, p);
  }
  ASSERT_EQ(peaks.size(), 5u);
  // Kept in the order of their offsets: the ridge lies half way.
  bool ridge = false;
  for (const auto& [offset, p] : peaks) ridge = ridge || (std::fabs(offset - 5 * kFt) < 1e-6 && p.top && std::fabs(p.height - 12 * kFt) < 1e-6);
  EXPECT_TRUE(ridge);
  // The second wall's geometry, in an entity (the only one).
  EXPECT_EQ(Entities().size(), 1u);
}

// The 3D view's device takes the host's drawing area (left and top its
// minimum), its view shades with edges and looks down at the origin, y up,
// keeping the view's field and projection.
TEST_F(RevitAnnotationTest, ThreeDViewSizedToTheDrawingArea) {
  ASSERT_TRUE(CRevitServices::Start());
  OdBmDBView dbView;
  dbView.kind = k3DView;
  dbView.fieldWidth = 40;
  dbView.fieldHeight = 30;
  dbView.perspective = true;
  OdGsBaseMaterialView view;
  view.setView(nullptr, &dbView);
  OdGsBaseVectorizeDevice device;
  device.addView(&view);
  // The stand-in's area as a session sets it; a right edge left of the
  // left one is refused.
  std::ostringstream out;
  ydhost::Session session(host, out, "", "");
  EXPECT_EQ(session.RunLine("drawing-area 10 20 810 620"), 0);
  EXPECT_NE(session.RunLine("drawing-area 10 20 5 620"), 0);
  SetUp3DView(device);
  int16_t top = -1, left = -1, bottom = -1, right = -1;
  gSDK->GetDrawingAreaRect(top, left, bottom, right);
  EXPECT_EQ(left, 10);
  EXPECT_EQ(top, 20);
  EXPECT_EQ(right, 810);
  EXPECT_EQ(bottom, 620);
  const OdGsDCRect& size = device.getSize();
  EXPECT_EQ(size.xmin, 10);
  EXPECT_EQ(size.ymin, 20);
  EXPECT_EQ(size.xmax, 810);
  EXPECT_EQ(size.ymax, 620);
  EXPECT_EQ(view.mode(), OdGsBaseMaterialView::kFlatShadedWithWireframe);
  EXPECT_EQ(int(view.mode()), 5);
  EXPECT_DOUBLE_EQ(view.position().z, 1);
  EXPECT_DOUBLE_EQ(view.position().x, 0);
  EXPECT_DOUBLE_EQ(view.target().z, 0);
  EXPECT_DOUBLE_EQ(view.upVector().y, 1);
  EXPECT_DOUBLE_EQ(view.upVector().x, 0);
  EXPECT_DOUBLE_EQ(view.fieldWidth(), 40);
  EXPECT_DOUBLE_EQ(view.fieldHeight(), 30);
  EXPECT_TRUE(view.isPerspective());
  // A device without views is the kit's error.
  OdGsBaseVectorizeDevice empty;
  EXPECT_THROW(SetUp3DView(empty), OdError_InvalidIndex);
}

}  // namespace
