// Document routines whose rules plug-ins meet in everyday use: vertex
// visibility, which objects a traversal visits, deleting classes, wall
// thickness and values, copies of layers, number styles of record fields.
#include <cmath>
#include <cstdint>
#include <limits>

#include "Fixture.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "TXString.h"
#include "ydhost/DocDump.h"
#include "ydhost/FurnitureObjects.h"

namespace {

using ydhost::Document;
using ydhost::Object;

std::vector<bool> Visibility(CallBackBlock* cb, KDObjectHandle poly) {
  std::vector<bool> out;
  for (int16_t i = 0; i < JD_GetPolyVertexCount(cb, poly); ++i) {
    bool v = false;
    JD_GetPolyVertexVisible(cb, poly, i, &v);
    out.push_back(v);
  }
  return out;
}

TEST_F(CatalogueTest, NewVerticesShowTheirEdgeAndAReplacedOneKeepsItsVisibility) {
  KDObjectHandle p = JD_CreatePolygon(cb);
  // Neither value of the last argument hides an edge.
  JD_AddPolyVertex(cb, p, P(0, 0), 0, 0, false);
  JD_AddPolyVertex(cb, p, P(10, 0), 0, 0, true);
  JD_AddPolyVertex(cb, p, P(10, 10), 0, 0, false);
  JD_InsertPolyVertex(cb, p, P(5, -5), 2, 0, 0, false);
  EXPECT_EQ(Visibility(cb, p), (std::vector<bool>{true, true, true, true}));

  JD_SetPolyVertexVisible(cb, p, 1, false);
  for (bool update : {true, false}) {
    JD_SetPolyVertex(cb, p, 2, P(6, -6), 3, 1.5, update);
    EXPECT_EQ(Visibility(cb, p), (std::vector<bool>{true, false, true, true})) << update;
  }
  WorldPt pt;
  int16_t type = 0;
  double radius = 0;
  JD_GetPolyVertex(cb, p, 2, &pt, &type, &radius);
  EXPECT_EQ(pt.x, 6);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(radius, 1.5);
}

struct Visit {
  std::vector<KDObjectHandle> seen;
};
void Collect(KDObjectHandle h, CallBackBlock*, void* env) { static_cast<Visit*>(env)->seen.push_back(h); }

// One meaning per bit: 1 editable only, 2 the whole document (else the
// selection), 4 hidden objects too, 32 into groups, 128 symbol definitions.
TEST_F(CatalogueTest, TraversalOptionsChooseByTheirBits) {
  KDObjectHandle a = JD_CreateLocus(cb, P(0, 0));         // selected
  KDObjectHandle locked = JD_CreateLocus(cb, P(1, 0));    // selected, locked
  KDObjectHandle hidden = JD_CreateLocus(cb, P(2, 0));    // hidden
  KDObjectHandle inClass = JD_CreateLocus(cb, P(3, 0));   // in a hidden class
  KDObjectHandle g = JD_CreateGroup(cb);                  // selected group
  KDObjectHandle member = JD_CreateLocus(cb, P(4, 4));
  JD_AddObjectToContainer(cb, member, g);
  KDObjectHandle plain = JD_CreateLocus(cb, P(5, 0));
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Def"));
  KDObjectHandle inDef = JD_CreateLocus(cb, P(6, 0));
  JD_AddObjectToContainer(cb, inDef, def);
  for (KDObjectHandle s : {a, locked, g}) JD_SetObjectSelected(cb, s, true);
  JD_SetObjectLocked(cb, locked, true);
  JD_SetObjectVisible(cb, hidden, false);
  int32_t shy = JD_GetClassByName(cb, TXString("Shy"));
  JD_SetObjectClass(cb, inClass, shy);
  Own(doc().Change(doc().ClassAt(shy)->id).classData).visible = false;

  struct Case {
    int16_t options;
    std::vector<KDObjectHandle> expected;
  };
  const Case cases[] = {
      {0, {a, locked, g}},                                  // the selection
      {1, {a, g}},                                          // the selection, editable
      {33, {a, g, member}},                                 // and into the selected group
      {37, {a, g, member}},                                 // hidden objects too: none selected
      {64, {a, locked, g}},                                 // 64 alone changes nothing
      {192, {a, locked, g}},                                // no selected object in a definition
      {2, {a, locked, g, plain}},                           // the whole document, shown only
      {3, {a, g, plain}},                                   // shown and editable
      {6, {a, locked, hidden, inClass, g, plain}},          // every object
      {38, {a, locked, hidden, inClass, g, member, plain}}, // every object, into groups
      {35, {a, locked, hidden, inClass, g, member, plain}}, // every object of a kind: a value of its own
      {134, {a, locked, hidden, inClass, g, plain, inDef}}, // and the definitions' contents
      {70, {a, locked, hidden, inClass, g, member, plain}},  // 64 over the whole document: groups too
      {326, {a, locked, hidden, inClass, g, member, plain}},
  };
  for (const auto& c : cases) {
    Visit v;
    JD_ForEachObject(cb, c.options, &Collect, &v);
    EXPECT_EQ(v.seen, c.expected) << "options " << c.options;
  }
  // A locked group locks its members for the editable traversals.
  JD_SetObjectLocked(cb, g, true);
  Visit v;
  JD_ForEachObject(cb, 1 | 2 | 4 | 32, &Collect, &v);
  EXPECT_EQ(v.seen, (std::vector<KDObjectHandle>{a, hidden, inClass, plain}));
}

// The walk of one list starts at the object it is given and takes every
// object after it, hidden and locked ones too, a group's members after the
// group, but nothing of another list.
TEST_F(CatalogueTest, AListWalkStartsAtItsObjectAndGoesIntoGroups) {
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Walk"));
  KDObjectHandle first = JD_CreateLocus(cb, P(0, 0));
  KDObjectHandle hidden = JD_CreateLocus(cb, P(1, 0));
  KDObjectHandle g = JD_CreateGroup(cb);
  KDObjectHandle member = JD_CreateLocus(cb, P(2, 2));
  JD_AddObjectToContainer(cb, member, g);
  KDObjectHandle last = JD_CreateLocus(cb, P(3, 0));
  for (KDObjectHandle h : {first, hidden, g, last}) JD_AddObjectToContainer(cb, h, def);
  JD_SetObjectVisible(cb, hidden, false);
  JD_SetObjectLocked(cb, last, true);
  JD_CreateLocus(cb, P(9, 9));  // on the layer: another list
  const auto* walk = host.SDK().Get<YDFC::SDKOps::ForEachObjectInList>();
  ASSERT_NE(walk, nullptr);
  Visit all, fromHidden, none;
  (*walk)(first, &Collect, &all);
  EXPECT_EQ(all.seen, (std::vector<KDObjectHandle>{first, hidden, g, member, last}));
  (*walk)(hidden, &Collect, &fromHidden);
  EXPECT_EQ(fromHidden.seen, (std::vector<KDObjectHandle>{hidden, g, member, last}));
  (*walk)(nullptr, &Collect, &none);
  EXPECT_TRUE(none.seen.empty());
}

// Walked from the drawing header, the document is walked whole: every
// layer and what it holds, then the symbol definitions and their members.
TEST_F(CatalogueTest, AWalkFromTheDrawingHeaderTakesEveryLayerAndTheSymbolDefinitions) {
  KDObjectHandle onFirst = JD_CreateLocus(cb, P(0, 0));
  KDObjectHandle second = JD_CreateLayer(cb, TXString("Second"), 1);
  KDObjectHandle g = JD_CreateGroup(cb);
  JD_AddObjectToContainer(cb, g, second);
  KDObjectHandle member = JD_CreateLocus(cb, P(2, 2));
  JD_AddObjectToContainer(cb, member, g);
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Header walk"));
  KDObjectHandle inDef = JD_CreateLocus(cb, P(3, 3));
  JD_AddObjectToContainer(cb, inDef, def);
  const auto* walk = host.SDK().Get<YDFC::SDKOps::ForEachObjectIn>();
  const auto* header = host.SDK().Get<YDFC::SDKOps::GetDrawingHeader>();
  ASSERT_NE(walk, nullptr);
  ASSERT_NE(header, nullptr);
  std::vector<KDObjectHandle> seen;
  (*walk)(Document::HandleOf(host.Doc().Header()), [&](KDObjectHandle h) { seen.push_back(h); });
  const auto at = [&](KDObjectHandle h) { return std::find(seen.begin(), seen.end(), h) - seen.begin(); };
  for (KDObjectHandle h : {onFirst, second, g, member, def, inDef})
    EXPECT_LT(size_t(at(h)), seen.size()) << "not walked";
  EXPECT_LT(at(onFirst), at(second));
  EXPECT_LT(at(second), at(g));
  EXPECT_LT(at(g), at(member));
  EXPECT_LT(at(member), at(def));
  EXPECT_LT(at(def), at(inDef));
  // A walk from a layer stays on it.
  seen.clear();
  (*walk)(second, [&](KDObjectHandle h) { seen.push_back(h); });
  EXPECT_EQ(seen, (std::vector<KDObjectHandle>{g, member}));
}

// The box of a text hangs below its anchor, as wide as its characters (0.6
// of each one's size) and as high as the largest.
TEST_F(CatalogueTest, ATextsBoxHangsBelowItsAnchor) {
  KDObjectHandle text = JD_CreateText(cb, TXString("Stair"), P(5, 15), false, 0);
  JD_SetTextSize(cb, text, 1, 1, 20);
  WorldRect box{};
  JD_GetObjectBounds(cb, text, &box);
  EXPECT_DOUBLE_EQ(box.top, 15);
  EXPECT_DOUBLE_EQ(box.bottom, -5);
  EXPECT_DOUBLE_EQ(box.left, 5);
  EXPECT_DOUBLE_EQ(box.right, 5 + 0.6 * (4 * 10 + 20));
}

// Routine 1458 takes a fitting's placed members, a null-ended list, with
// a value of the fitting's record: kept in order, answered true only for a
// list of objects of the document.
TEST_F(CatalogueTest, PlacedFittingMembersAreKeptWithTheirValue) {
  KDObjectHandle a = JD_CreateLine(cb, P(0, 0), P(1, 0)), b = JD_CreateLine(cb, P(0, 1), P(1, 1));
  KDObjectHandle both[] = {a, b, nullptr};
  EXPECT_TRUE(JD_Routine1458(cb, both, 8));
  KDObjectHandle none[] = {nullptr};
  EXPECT_FALSE(JD_Routine1458(cb, none, 9));
  KDObjectHandle deleted = JD_CreateLine(cb, P(0, 2), P(1, 2));
  JD_DeleteObject(cb, deleted, false);
  KDObjectHandle stale[] = {a, deleted, nullptr};
  EXPECT_FALSE(JD_Routine1458(cb, stale, 10));
  EXPECT_FALSE(JD_Routine1458(cb, nullptr, 11));
  const auto& calls = ydhost::FittingPlacementCalls(host);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].members, (std::vector<ydhost::ObjectId>{obj(a)->id, obj(b)->id}));
  EXPECT_EQ(calls[0].value, 8);
  EXPECT_TRUE(calls[1].members.empty());
  EXPECT_EQ(calls[2].value, 10);
  EXPECT_EQ(calls[2].members.size(), 2u);
}

KDObjectHandle ClassHandle(Document& doc, int32_t index) { return Document::HandleOf(doc.ClassAt(index)->id); }

TEST_F(CatalogueTest, DeletingAClassObjectMovesItsObjectsToNoneAndKeepsNone) {
  int32_t walls = JD_GetClassByName(cb, TXString("Walls"));
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(1, 0));
  JD_SetObjectClass(cb, line, walls);
  JD_SetActiveClass(cb, walls);
  JD_DeleteObject(cb, ClassHandle(doc(), walls), false);
  EXPECT_EQ(doc().ClassAt(walls), nullptr);
  EXPECT_EQ(JD_GetObjectClass(cb, line), 1);
  EXPECT_EQ(JD_GetActiveClass(cb), 1);
  int32_t again = JD_GetClassByName(cb, TXString("Walls"));  // made anew on asking
  EXPECT_GT(again, walls);
  EXPECT_EQ(again, JD_GetClassCount(cb));

  // "None" stays, whoever asks.
  JD_DeleteObject(cb, ClassHandle(doc(), 1), false);
  ASSERT_NE(doc().ClassAt(1), nullptr);
  EXPECT_EQ(ydhost::ToUtf8(doc().ClassAt(1)->name), "None");
  EXPECT_NE(ydhost::DumpJson(doc()).find("\"class\": \"None\""), std::string::npos);
}

TEST_F(CatalogueTest, AWallThicknessIsAFiniteLengthWhoeverSetsIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    double thickness;
    bool valid;
  } cases[] = {{0, true}, {12.5, true}, {-0.001, false}, {nan, false}, {inf, false}, {-inf, false}};
  KDObjectHandle kept = JD_CreateWall(cb, P(0, 0), P(10, 0), 3);
  ASSERT_NE(kept, nullptr);
  for (const auto& c : cases) {
    KDObjectHandle w = JD_CreateWall(cb, P(0, 0), P(10, 0), c.thickness);
    KDObjectHandle r = JD_CreateRoundWall(cb, P(0, 0), P(10, 0), P(5, 3), c.thickness);
    EXPECT_EQ(w != nullptr, c.valid) << c.thickness;
    EXPECT_EQ(r != nullptr, c.valid) << c.thickness;
    EXPECT_EQ(JD_SetWallThickness(cb, kept, c.thickness), c.valid) << c.thickness;
    if (c.valid) {
      double t = -1;
      JD_GetWallThickness(cb, kept, &t);
      EXPECT_EQ(t, c.thickness);
    }
  }
}

TEST_F(CatalogueTest, AWallValueTravelsUnchanged) {
  KDObjectHandle w = JD_CreateWall(cb, P(0, 0), P(10, 0), 3);
  ASSERT_TRUE(obj(w)->wall);
  EXPECT_EQ(obj(w)->wall->value, 0);
  for (int64_t value : {int64_t(0x123456789ABCDEF0), int64_t(-2), INT64_MIN, int64_t(0)}) {
    JD_Routine826(cb, w, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
    EXPECT_EQ(obj(w)->wall->value, value);
    JD_Routine828(cb, w);  // reads nothing back and changes nothing
    EXPECT_EQ(obj(w)->wall->value, value);
  }
  JD_Routine826(cb, w, reinterpret_cast<void*>(intptr_t(77)));
  EXPECT_NE(ydhost::DumpJson(doc()).find("\"wall value\": 77"), std::string::npos);
}

TEST_F(CatalogueTest, ACopyOfALayerTakesTheFirstFreeNameOfItsStem) {
  KDObjectHandle first = JD_GetActiveLayer(cb);
  JD_CreateLocus(cb, P(1, 1));
  KDObjectHandle plan = JD_CreateLayer(cb, TXString("Plan"), 1);
  JD_CreateLayer(cb, TXString("Layer-3"), 1);
  const struct {
    KDObjectHandle layer;
    const char* name;
  } cases[] = {{first, "Layer-2"}, {first, "Layer-4"}, {plan, "Plan-2"}, {plan, "Plan-3"}};
  for (const auto& c : cases) {
    KDObjectHandle copy = JD_DuplicateObject(cb, c.layer);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ydhost::ToUtf8(obj(copy)->name), c.name);
    EXPECT_EQ(JD_GetLayerByName(cb, TXString(c.name)), copy);
  }
  // The copy holds copies of the original's objects.
  KDObjectHandle copy = JD_GetLayerByName(cb, TXString("Layer-2"));
  ASSERT_NE(JD_FirstMemberObject(cb, copy), nullptr);
  EXPECT_NE(JD_FirstMemberObject(cb, copy), JD_FirstMemberObject(cb, first));
}

// The record handlers reach the host's record object factory through the
// operations table.
class FieldStyleTest : public CatalogueTest {
 protected:
  FieldStyleTest() { gYCOMOps = host.OpsTable(); }
  ~FieldStyleTest() override {
    plugin_module_deinit();
    gYCOMOps = nullptr;
  }
};

TEST_F(FieldStyleTest, NumberStyleAndAccuracyAreBytes) {
  TFormatHandler handler(TXString("Sizes"));
  ASSERT_NE(handler.GetFormatObject(), nullptr);
  TRecordItem real(3, false, false);
  ASSERT_GT(handler.AddField(TXString("Width"), real), 0);
  const struct {
    uint8_t style, accuracy;
  } cases[] = {{0, 0}, {7, 3}, {127, 16}, {10, 255}};
  for (const auto& c : cases) {
    ASSERT_TRUE(handler.SetFieldFlagPair(1, c.style, c.accuracy));
    uint8_t style = 99, accuracy = 99;
    ASSERT_TRUE(handler.GetFieldFlagPair(1, style, accuracy));
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(accuracy, c.accuracy);
  }
  uint8_t style = 99, accuracy = 99;
  EXPECT_FALSE(handler.GetFieldFlagPair(2, style, accuracy));  // no such field
  EXPECT_EQ(style, 99);
}

// A real item given its field's number style reads what is typed as the
// document reads numbers of that style; without one it takes a plain
// number (with a length mark at most).
// A real item given a number style reads back as the document shows that
// style's numbers, with the item's accuracy; without one as a plain number.
TEST_F(FieldStyleTest, AStyledRealReadsBackInItsStyle) {
  const struct {
    uint8_t style, accuracy;
  } cases[] = {{0, 2}, {2, 1}, {11, 3}, {11, 0}};
  for (const auto& c : cases) {
    // An area keeps every decimal of its accuracy, as areas are shown.
    TXString expected;
    if (c.style == 11)
      JD_FormatNumber(cb, c.style, c.accuracy, 0, 1.23456, expected);
    else
      Wide<YDFC::SDKOps::FormatNumber>(host)(c.style, c.accuracy, 0, 1.23456, expected);
    TRecordItem styled(3, false, false);
    styled.SetNumberStyle(c.style, c.accuracy);
    ASSERT_TRUE(styled.SetValue(1.23456));
    TXString back;
    ASSERT_TRUE(styled.GetFormattedValue(back));
    EXPECT_STREQ(back.GetCharPtr(), expected.GetCharPtr()) << int(c.style);
  }
  TXString dimension;
  Wide<YDFC::SDKOps::FormatDimension>(host)(18, dimension);
  TRecordItem length(3, false, false);
  length.SetNumberStyle(5, 2);
  ASSERT_TRUE(length.SetValue(18.0));
  TXString back;
  ASSERT_TRUE(length.GetFormattedValue(back));
  EXPECT_STREQ(back.GetCharPtr(), dimension.GetCharPtr());
}

TEST_F(FieldStyleTest, AStyledRealReadsItsTextInItsStyle) {
  const auto& parse = Wide<YDFC::SDKOps::ParseNumber>(host);
  const struct {
    uint8_t style;
    const char* typed;
  } cases[] = {{11, "2 m2"}, {12, "3 l"}, {5, "1'6\""}, {0, "3/4"}};
  for (const auto& c : cases) {
    double expected = 0;
    ASSERT_TRUE(parse(c.style, TXString(c.typed), expected)) << c.typed;
    TRecordItem plain(3, false, false);
    EXPECT_FALSE(plain.SetFormattedValue(TXString(c.typed))) << c.typed;
    TRecordItem styled(3, false, false);
    styled.SetNumberStyle(c.style, 2);
    ASSERT_TRUE(styled.SetFormattedValue(TXString(c.typed))) << c.typed;
    double read = 0;
    ASSERT_TRUE(styled.GetValue(read));
    EXPECT_DOUBLE_EQ(read, expected) << c.typed;
    // A copy keeps the style.
    TRecordItem copy(styled);
    EXPECT_TRUE(copy.SetFormattedValue(TXString(c.typed))) << c.typed;
  }
  TRecordItem area(3, false, false);
  area.SetNumberStyle(11, 2);
  EXPECT_FALSE(area.SetFormattedValue(TXString("two"))) << "no number in any style";
  // Only a real takes a style: a text item keeps what it is given.
  TRecordItem text(4, false, false);
  text.SetNumberStyle(11, 2);
  ASSERT_TRUE(text.SetFormattedValue(TXString("2 m2")));
  TXString back;
  ASSERT_TRUE(text.GetTextValue(back));
  EXPECT_STREQ(back.GetCharPtr(), "2 m2");
}

}  // namespace
