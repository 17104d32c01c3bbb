// Objects found and made by name, text objects and numbers as text.
#include "Fixture.h"
#include "ISDK.h"
#include "TXString.h"
#include "TaggedValueRecord.h"
#include "TextSettingsRecord.h"
#include "Win32Text.h"
#include "ydhost/DocDump.h"

namespace {

TEST_F(CatalogueTest, NamedObjectsAreUniqueAndFoundWithoutCase) {
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Chair"));
  ASSERT_NE(def, nullptr);
  // Only the case differs, and that counts as the same name: the second definition is refused with
  // null, not answered with the first one.
  EXPECT_EQ(JD_CreateSymbolDefinition(cb, TXString("chair")), nullptr);
  EXPECT_EQ(JD_GetNamedObject(cb, TXString("CHAIR")), def);
  EXPECT_EQ(JD_GetNamedObject(cb, TXString("Table")), nullptr);
  // WorldRect is given as top, left, bottom, right, so this is the square 0..5 in both directions.
  JD_AddObjectToContainer(cb, JD_CreateRectangle(cb, WorldRect{5, 0, 0, 5}), def);
  // Turned by 90 degrees the square covers x -5..0, y 0..5; moved by 100 along x it covers x
  // 95..100, which gives the left 95 and top 5 checked below.
  KDObjectHandle s = JD_PlaceSymbolByName(cb, TXString("Chair"), P(100, 0), 90);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(JD_GetDefinition(cb, s), def);
  WorldRect b{};
  ASSERT_TRUE(JD_GetObjectBounds(cb, s, &b));
  EXPECT_NEAR(b.left, 95, 1e-9);
  EXPECT_NEAR(b.top, 5, 1e-9);
  EXPECT_EQ(JD_PlaceSymbolByName(cb, TXString("Nothing"), P(0, 0), 0), nullptr);
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(1, 1));
  // The result is an error code, not a yes: 1 when another object holds the name, 0 when the name
  // was taken. The wide form tested below answers the other way round, with true for success.
  EXPECT_EQ(JD_SetObjectName(cb, line, TXString("Chair")), 1);
  EXPECT_EQ(JD_SetObjectName(cb, line, TXString("Edge")), 0);
  EXPECT_EQ(JD_GetNamedObject(cb, TXString("edge")), line);
}

// The wide renaming answers yes or no: true when the object took the name,
// false when another object holds it or the handle is no object.
TEST_F(CatalogueTest, WideRenamingAnswersWhetherTheObjectTookTheName) {
  const auto& rename = Wide<YDFC::SDKOps::SetObjectName>(host);
  KDObjectHandle chair = JD_CreateLine(cb, P(0, 0), P(1, 1));
  KDObjectHandle edge = JD_CreateLine(cb, P(2, 0), P(3, 1));
  EXPECT_TRUE(rename(chair, TXString("Chair")));
  // Names are compared without case here too, so "chair" is taken. The refusal does not stop the
  // same object from taking a free name on the next line.
  EXPECT_FALSE(rename(edge, TXString("chair")));
  EXPECT_TRUE(rename(edge, TXString("Edge")));
  EXPECT_FALSE(rename(nullptr, TXString("Loose")));
  EXPECT_EQ(JD_GetNamedObject(cb, TXString("Loose")), nullptr);
  EXPECT_EQ(JD_GetNamedObject(cb, TXString("edge")), edge);
}

TEST_F(CatalogueTest, ClassesByNameAndLayersByName) {
  EXPECT_EQ(JD_GetNoneClassIndex(cb), 1);
  TXString name;
  JD_GetClassName(cb, 1, name);
  EXPECT_TRUE(name.Equal(TXString("None")));
  // Asking for the index only looks: an unknown name gives -1 and makes no class, unlike
  // JD_GetClassByName on the next line.
  EXPECT_EQ(JD_FindClassIndex(cb, TXString("Roof")), -1);
  int32_t roof = JD_GetClassByName(cb, TXString("Roof"));  // made on first ask
  // A class's index is its definition's id; indices run up to the count.
  EXPECT_EQ(roof, int32_t(ydhost::Document::IdOf(JD_GetNamedObject(cb, TXString("Roof")))));
  // The count equals the newest index, so it is a bound for walking the indices. Numbers below it
  // need not all be classes; JD_IsValidClassIndex tells which are.
  EXPECT_EQ(JD_GetClassCount(cb), roof);
  int32_t found = 0;
  EXPECT_TRUE(JD_FindClass(cb, TXString("roof"), &found));
  EXPECT_EQ(found, roof);
  KDObjectHandle r = JD_CreateRectangle(cb, WorldRect{1, 0, 0, 1});
  JD_SetObjectClass(cb, r, roof);
  // Deleting a class keeps its objects: the rectangle falls back to class 1, the None class, and
  // the old index stops being valid.
  JD_DeleteClass(cb, TXString("Roof"));
  EXPECT_FALSE(JD_IsValidClassIndex(cb, roof));
  EXPECT_EQ(JD_GetObjectClass(cb, r), 1);
  EXPECT_EQ(JD_GetClassCount(cb), 1);  // the highest index of a class left

  KDObjectHandle sheet = JD_CreateLayer(cb, TXString("Sheet-1"), 2);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(JD_GetLayerByName(cb, TXString("sheet-1")), sheet);
  // The name alone decides: a layer of another kind is refused as well when its name is taken.
  EXPECT_EQ(JD_CreateLayer(cb, TXString("Sheet-1"), 1), nullptr);
  TaggedValueRecord kind;
  // Variable 154 of a layer gives back the kind passed to JD_CreateLayer, in the first byte of the
  // record's value.
  EXPECT_TRUE(JD_GetObjectVariable(cb, sheet, 154, &kind));
  EXPECT_EQ(kind.value[0], 2);
  // New objects go into the active layer, so the locus made next has the sheet as its parent.
  JD_SetActiveLayer(cb, sheet);
  KDObjectHandle onSheet = JD_CreateLocus(cb, P(0, 0));
  EXPECT_EQ(JD_GetParentObject(cb, onSheet), sheet);
}

TEST_F(CatalogueTest, ParametricObjectsNeedTheirTypeAndCarryTheirRecord) {
  // Without a definition of that name nothing is made. The order matters: the same call succeeds
  // further down, once the type is defined.
  EXPECT_EQ(JD_CreateCustomObject(cb, TXString("Railing"), P(0, 0), 0), nullptr);
  KDObjectHandle format = JD_DefineCustomObject(cb, TXString("Railing"), 0);
  ASSERT_NE(format, nullptr);
  // Defining a type again is harmless: it returns the existing format and does not make a second
  // one or fail, as a repeated symbol definition does.
  EXPECT_EQ(JD_DefineCustomObject(cb, TXString("Railing"), 0), format);
  KDObjectHandle o = JD_CreateCustomObject(cb, TXString("Railing"), P(10, 20), 30);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(obj(o)->type, 86);
  EXPECT_EQ(JD_GetDefinition(cb, o), format);
  // The object's own record hangs on it as an auxiliary object of type 48. Record and object both
  // have the type's format as their definition, which is how the two are matched.
  KDObjectHandle record = JD_FindAuxObject(cb, o, 48);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(JD_GetDefinition(cb, record), format);
  TransformMatrix m;
  JD_GetEntityMatrix(cb, o, &m);
  // Row 3 of the matrix holds the placement, x then y, so [3][1] is the 20 of the insertion point.
  EXPECT_EQ(m.mat[3][1], 20);
  KDObjectHandle path = JD_CreatePolygon(cb);
  JD_AddPolyVertex(cb, path, P(0, 0), 0, 0, true);
  JD_AddPolyVertex(cb, path, P(5, 0), 0, 0, true);
  KDObjectHandle onPath = JD_Routine658(cb, TXString("Railing"), path, nullptr);
  ASSERT_NE(onPath, nullptr);
  EXPECT_EQ(JD_GetCustomObjectPath(cb, onPath), path);
  EXPECT_EQ(JD_GetAuxOwner(cb, JD_GetParentObject(cb, path)), onPath);  // in its path group
  KDObjectHandle other = JD_CreatePolygon(cb);
  // Setting a new path replaces the old one and deletes it. A handle to the former path must not
  // be used afterwards, as the IsValid check shows.
  EXPECT_TRUE(JD_SetCustomObjectPath(cb, onPath, other));
  EXPECT_EQ(JD_GetCustomObjectPath(cb, onPath), other);
  EXPECT_FALSE(doc().IsValid(path));
  KDObjectHandle profile = JD_CreateGroup(cb);
  EXPECT_TRUE(JD_SetCustomObjectProfileGroup(cb, onPath, profile));
  EXPECT_EQ(JD_GetCustomObjectProfileGroup(cb, onPath), profile);
  EXPECT_EQ(JD_GetGroupOwnerObject(cb, profile), onPath);
  // The path and profile groups lie inside the object: it is their parent.
  // Another auxiliary object (a polyline's hole) has none.
  EXPECT_EQ(JD_GetParentObject(cb, JD_GetParentObject(cb, other)), onPath);
  EXPECT_EQ(JD_GetParentObject(cb, profile), onPath);
  // The same question through the SDK's table must agree with the callback routine.
  EXPECT_EQ((*host.SDK().Get<YDFC::SDKOps::GetParentObject>())(profile), onPath);
  KDObjectHandle outline = JD_CreatePolygon(cb);
  JD_AddPolyVertex(cb, outline, P(0, 0), 0, 0, true);
  JD_AddPolyVertex(cb, outline, P(9, 0), 0, 0, true);
  JD_AddPolyVertex(cb, outline, P(9, 9), 0, 0, true);
  KDObjectHandle hole = JD_CreatePolygon(cb);
  JD_AddPolyVertex(cb, hole, P(1, 1), 0, 0, true);
  JD_AddPolyVertex(cb, hole, P(2, 1), 0, 0, true);
  JD_AddPolyVertex(cb, hole, P(2, 2), 0, 0, true);
  // The first argument is the object attached, the second its owner. The owner is then found with
  // JD_GetAuxOwner, not as a parent.
  JD_AttachAuxObject(cb, hole, outline);
  EXPECT_EQ(JD_GetAuxOwner(cb, hole), outline);
  EXPECT_EQ(JD_GetParentObject(cb, hole), nullptr);
}

// A "Railing" object made on a path of two points; null when the host makes
// none.
KDObjectHandle RailingOnPath(CallBackBlock* cb, KDObjectHandle& path) {
  // Safe to call when the type exists already, since a repeated definition returns the same
  // format. If it fails, path is left untouched, so callers start it at null and check the
  // returned object before using either.
  if (!JD_DefineCustomObject(cb, TXString("Railing"), 0)) return nullptr;
  path = JD_CreatePolygon(cb);
  JD_AddPolyVertex(cb, path, P(0, 0), 0, 0, true);
  JD_AddPolyVertex(cb, path, P(5, 0), 0, 0, true);
  return JD_Routine658(cb, TXString("Railing"), path, nullptr);
}

// A symbol instance given as the profile group is what the object draws:
// the host keeps it in a profile group of its own, which a group given later
// replaces (the instance goes with it); other objects are refused.
TEST_F(CatalogueTest, ASymbolInstanceGivenAsTheProfileGroupIsKeptInOne) {
  KDObjectHandle path = nullptr;
  KDObjectHandle onPath = RailingOnPath(cb, path);
  ASSERT_NE(onPath, nullptr);
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Post"));
  ASSERT_NE(def, nullptr);
  KDObjectHandle instance = JD_PlaceSymbolByName(cb, TXString("Post"), P(0, 0), 0);
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(JD_SetCustomObjectProfileGroup(cb, onPath, instance));
  KDObjectHandle profile = JD_GetCustomObjectProfileGroup(cb, onPath);
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(obj(profile)->type, 11);
  // The instance itself is moved into the new group, not copied: its handle stays good and its
  // parent is now the group.
  EXPECT_EQ(JD_GetParentObject(cb, instance), profile);
  EXPECT_EQ(JD_GetGroupOwnerObject(cb, profile), onPath);
  EXPECT_EQ(JD_GetCustomObjectPath(cb, onPath), path);
  // A refused object leaves the earlier profile group in place; the old group is not removed
  // before the new one is accepted.
  EXPECT_FALSE(JD_SetCustomObjectProfileGroup(cb, onPath, JD_CreateLocus(cb, P(1, 1))));
  EXPECT_EQ(JD_GetCustomObjectProfileGroup(cb, onPath), profile);
  KDObjectHandle group = JD_CreateGroup(cb);
  EXPECT_TRUE(JD_SetCustomObjectProfileGroup(cb, onPath, group));
  EXPECT_EQ(JD_GetCustomObjectProfileGroup(cb, onPath), group);
  EXPECT_FALSE(doc().IsValid(instance));
}

// A profile group given as null takes the old group away and leaves the
// object with none; undo brings the old group back.
TEST_F(CatalogueTest, AProfileGroupClearedWithNullIsRemoved) {
  KDObjectHandle path = nullptr;
  KDObjectHandle onPath = RailingOnPath(cb, path);
  ASSERT_NE(onPath, nullptr);
  KDObjectHandle profile = JD_CreateGroup(cb);
  KDObjectHandle marker = JD_CreateLocus(cb, P(2, 0));
  // The marker gives the group a member, to show that clearing deletes the content with the group
  // and that undo restores both.
  JD_AddObjectToContainer(cb, marker, profile);
  ASSERT_TRUE(JD_SetCustomObjectProfileGroup(cb, onPath, profile));
  // The whole document as text is the measure for the undo: any leftover or missing node makes the
  // dumps differ.
  const std::string held = ydhost::DumpJson(doc());

  // Closes off the setup, so that the event begun next holds the clearing alone and a single Undo
  // must lead back to the dump in held.
  JD_EndPreviousUndoEvent(cb);
  JD_BeginUndoEvent(cb, 21);
  EXPECT_TRUE(JD_SetCustomObjectProfileGroup(cb, onPath, nullptr));
  EXPECT_TRUE(JD_EndUndoEvent(cb));
  EXPECT_EQ(JD_GetCustomObjectProfileGroup(cb, onPath), nullptr);
  EXPECT_FALSE(doc().IsValid(profile));
  EXPECT_FALSE(doc().IsValid(marker));
  EXPECT_EQ(JD_GetCustomObjectPath(cb, onPath), path);  // the path group stays
  // Clearing what is already clear changes nothing and is no failure.
  const std::string cleared = ydhost::DumpJson(doc());
  EXPECT_TRUE(JD_SetCustomObjectProfileGroup(cb, onPath, nullptr));
  EXPECT_EQ(ydhost::DumpJson(doc()), cleared);
  // Only a parametric object has a profile group to clear.
  EXPECT_FALSE(JD_SetCustomObjectProfileGroup(cb, path, nullptr));
  // Null as the object is refused, while null as the group is a valid request; the two must not be
  // confused.
  EXPECT_FALSE(JD_SetCustomObjectProfileGroup(cb, nullptr, nullptr));

  // One step is enough: the repeated clearing and the two refused calls came after the event and
  // must have left nothing to undo first.
  ASSERT_TRUE(doc().Undo());
  EXPECT_EQ(ydhost::DumpJson(doc()), held);
  // The group returns under its old handle, so handles kept from before the clearing are valid
  // again.
  EXPECT_EQ(JD_GetCustomObjectProfileGroup(cb, onPath), profile);
}

TEST_F(CatalogueTest, TextObjectsKeepAStylePerCharacter) {
  KDObjectHandle t = JD_CreateText(cb, TXString("Helo"), P(0, 0), false, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(JD_GetTextLength(cb, t), 4);
  // The range is a start and a count: characters 0 to 3 get size 20.
  JD_SetTextSize(cb, t, 0, 4, 20);
  // Two characters from position 2, the "lo" of "Helo", get style 1; the first two keep style 0.
  JD_SetTextStyle(cb, t, 2, 2, 1);
  EXPECT_TRUE(JD_InsertTextCharacters(cb, t, 3, TXString("l"), 0));
  // 9 is neither of the styles expected, so a call that writes nothing is noticed.
  uint8_t style = 9;
  JD_GetTextStyle(cb, t, 3, &style);
  EXPECT_EQ(style, 1);  // the style of the character before
  JD_GetTextStyle(cb, t, 0, &style);
  EXPECT_EQ(style, 0);
  JD_DeleteTextCharacters(cb, t, 0, 1);
  EXPECT_EQ(obj(t)->text->chars, u"ello");
  // A character is 0.6 of its size wide, 0.6 x 20 = 12. The point at 13 lies in the second one, 12
  // to 24, whose index is 1.
  EXPECT_EQ(JD_GetCharNumFromPoint(cb, t, P(13, 0)), 1);  // 12 units a character
  JD_SetTextOrientation(cb, t, 30, 2);
  double angle = 0;
  int16_t flip = 0;
  JD_GetTextOrientation(cb, t, &angle, &flip);
  EXPECT_EQ(angle, 30);
  EXPECT_EQ(flip, 2);
  JD_Routine541(cb, t, 2.5);
  // JD_GetTextString fills a double here: it gives back the 2.5 stored by JD_Routine541, not the
  // characters.
  double v = 0;
  EXPECT_TRUE(JD_GetTextString(cb, t, &v));
  EXPECT_EQ(v, 2.5);
  // A position beyond the end is refused, not moved to the end; the text has four characters left.
  EXPECT_FALSE(JD_InsertTextCharacters(cb, t, 99, TXString("x"), 0));
}

TEST_F(CatalogueTest, NumbersAsTextRoundTrip) {
  struct Case {
    const char* text;
    double value;
    bool ok;
  };
  // Results are in millimetres: 3 cm is 30 and 2 inches are 2 x 25.4 = 50.8, while a bare number
  // is taken as it stands. The space before the unit may be left out. An unknown unit fails the
  // whole text, although it starts with a number.
  const Case lengths[] = {{"12.5", 12.5, true}, {"3 cm", 30, true}, {"2\"", 50.8, true}, {"1m", 1000, true},
                          {"abc", 0, false},    {"5 parsecs", 0, false}};
  for (const auto& c : lengths) {
    double v = -1;
    EXPECT_EQ(JD_DimensionTextToNumber(cb, TXString(c.text), &v), c.ok) << c.text;
    // On failure only the answer is checked; what the output then holds is left open.
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  TXString out;
  // Rounded to four decimals, not cut: 1234.56789 becomes 1234.5679.
  JD_NumberToDimensionText(cb, 1234.56789, out);
  EXPECT_TRUE(out.Equal(TXString("1234.5679")));
  // The angle's text is not fixed here, only that the host reads back what it wrote.
  JD_NumberToAngleText(cb, 45, out);
  double degrees = 0;
  EXPECT_TRUE(JD_AngleTextToNumber(cb, out, &degrees));
  EXPECT_EQ(degrees, 45);
  JD_FormatNumber(cb, 11, 2, 0, 3.14159, out);
  EXPECT_TRUE(out.Equal(TXString("3.14")));
}

// The host's numbers take the decimal separator of the user's number format.
TEST_F(CatalogueTest, FormattedNumbersUseTheUsersDecimalSeparator) {
  struct Case {
    const char* locale;
    uint8_t kind, decimals;
    double value;
    const char* text;
  };
  // The decimals are an upper limit for kind 1: 2.5 with three gives "2,5" without trailing zeros,
  // and 12 with none shows no separator. Values are rounded, so -1.26 with one decimal gives
  // "-1,3".
  const Case cases[] = {{"en_US", 1, 2, 0.01, "0.01"}, {"de_DE", 1, 2, 0.01, "0,01"}, {"de_DE", 1, 3, 2.5, "2,5"},
                        {"de_DE", 11, 2, 3.14159, "3,14"}, {"de_DE", 1, 0, 12, "12"},   {"fr_FR", 11, 1, -1.26, "-1,3"}};
  // The locale is set outside the host, so it has to be put back for tests that expect a point.
  // The loop uses EXPECT, which goes on after a failure; an ASSERT would return before the
  // restoring line.
  const std::string saved = YDWin32::UserLocale();
  for (const Case& c : cases) {
    YDWin32::SetUserLocale(c.locale);
    TXString out;
    JD_FormatNumber(cb, c.kind, c.decimals, 0, c.value, out);
    EXPECT_EQ(out.GetStdString(), c.text) << c.locale << " " << c.value;
  }
  YDWin32::SetUserLocale(saved.c_str());
}

TEST_F(CatalogueTest, TaggedValueRecordTextIsCutAt255Units) {
  TaggedValueRecord r;
  std::string longText(300, 'x');
  r.SetText(TXString(longText));
  TXString back("unchanged");
  EXPECT_TRUE(r.GetText(back));
  EXPECT_EQ(back.GetLength(), 255u);
  TaggedValueRecord other;
  // A record of another type has no text to give: GetText answers false and leaves the caller's
  // string as it was.
  other.type = kTaggedReal;
  TXString kept("kept");
  EXPECT_FALSE(other.GetText(kept));
  EXPECT_TRUE(kept.Equal(TXString("kept")));
  // A text variable keeps its text through the host.
  KDObjectHandle o = JD_CreateLocus(cb, P(0, 0));
  // SetText returns a reference, so its result's address can be passed on. The record held 255
  // characters before; the shorter text must come back without any of them.
  EXPECT_TRUE(JD_SetObjectVariable(cb, o, 80, &r.SetText(TXString("Sheet title"))));
  TaggedValueRecord read;
  EXPECT_TRUE(JD_GetObjectVariable(cb, o, 80, &read));
  EXPECT_TRUE(read.GetText(back));
  EXPECT_TRUE(back.Equal(TXString("Sheet title")));
}

// A plain TEST without the fixture: no host takes part, so these values come from the record's own
// construction.
TEST(TextSettingsRecord, StartsWithAnEmptyTextAndItsFirstValues) {
  TextSettingsRecord r;
  EXPECT_TRUE(r.text.IsEmpty());
  EXPECT_EQ(r.value1, 0);
  EXPECT_EQ(r.size, 12.0);
  EXPECT_EQ(r.value2, 2);
  EXPECT_EQ(r.value3, 0);
  EXPECT_EQ(r.value4, 0x10001);
  EXPECT_EQ(r.value5, 0);
  EXPECT_EQ(r.value6, 0);
}

}  // namespace
