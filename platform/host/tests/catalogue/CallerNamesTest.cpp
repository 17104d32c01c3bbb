// Operations and routines that the attribute-transfer tool, the geometry kit
// and the tool modules call under their own names answer as the host's
// operation or routine of that name.
#include <sstream>
#include <string>
#include <vector>

#include "Fixture.h"
#include "CustomBarItem.h"
#include "ISDK.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"
#include "ydhost/TypeProperties.h"
#include "ydhost/UIToolState.h"

namespace {

namespace Op = YDFC::SDKOps;

// The host's answer to a row; a row without one fails the test.
template <class Row>
const ydhost::SDKHandlers::Handler<Row>& Wide(ydhost::Host& host) {
  // The handler is returned by reference, so the empty fallback is static and outlives the call. A
  // missing row is recorded with EXPECT_NE because ASSERT macros return without a value and so
  // cannot be used in a function that returns one. The message carries the row's opName, which
  // tells the maintainer which operation has no answer.
  static const ydhost::SDKHandlers::Handler<Row> kNone;
  const auto* answer = host.SDK().Get<Row>();
  EXPECT_NE(answer, nullptr) << Row::opName;
  return answer ? *answer : kNone;
}

// Start and end get different styles, angles, sizes, widths and visibility, so a row wired to the
// wrong end of the line shows up at once. The start marker is written by the operation and first
// read by the plain routine, which proves that both work on the same stored marker.
TEST_F(CatalogueTest, MarkersByTheirStartAndEndNames) {
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(100, 0));
  SMarkerStyle start;
  start.style = 3, start.angle = 15, start.size = 4, start.width = 2;
  SMarkerStyle end;
  end.style = 5, end.angle = 30, end.size = 6, end.width = 1;
  Wide<Op::SetStartMarker>(host)(line, start, true);
  Wide<Op::SetEndMarker>(host)(line, end, false);
  SMarkerStyle seen;
  bool visible = false;
  ASSERT_TRUE(JD_GetObjBeginningMarker(cb, line, &seen, &visible));
  EXPECT_EQ(seen.style, 3);
  EXPECT_EQ(seen.angle, 15);
  EXPECT_EQ(seen.size, 4);
  EXPECT_TRUE(visible);
  SMarkerStyle got;
  // The flag is preset to true because the end marker was set as hidden. An operation that leaves
  // its output untouched would then fail the check for false.
  bool shown = true;
  Wide<Op::GetEndMarker>(host)(line, got, shown);
  EXPECT_EQ(got.style, 5);
  EXPECT_EQ(got.size, 6);
  EXPECT_FALSE(shown);
  // Both outputs still hold the end marker's answer, style 5 and hidden, so reading style 3 and
  // visible here means that the start row really wrote them.
  Wide<Op::GetStartMarker>(host)(line, got, shown);
  EXPECT_EQ(got.style, 3);
  EXPECT_TRUE(shown);

  // The line's markers were set directly and not from its class, so the switch must read false
  // until SetMarkerByClass turns it on. The last check of this group ties the singular name to the
  // plural one, IsMarkersByClass.
  EXPECT_FALSE(Wide<Op::IsMarkerByClass>(host)(line));
  Wide<Op::SetMarkerByClass>(host)(line);
  EXPECT_TRUE(Wide<Op::IsMarkerByClass>(host)(line));
  EXPECT_EQ(Wide<Op::IsMarkerByClass>(host)(line), Wide<Op::IsMarkersByClass>(host)(line));

  SMarkerStyle byDefault;
  byDefault.style = 7, byDefault.size = 9;
  // The default is written under the start name and read back under the beginning name first.
  // Style 7 and size 9 were not used for the line's own markers, so the default cannot be confused
  // with them.
  Wide<Op::SetDefaultStartMarker>(host)(byDefault, true);
  SMarkerStyle readBack;
  bool defaultShown = false;
  Wide<Op::GetDefaultBeginningMarker>(host)(readBack, defaultShown);
  EXPECT_EQ(readBack.style, 7);
  EXPECT_EQ(readBack.size, 9);
  EXPECT_TRUE(defaultShown);
  Wide<Op::GetDefaultStartMarker>(host)(readBack, defaultShown);
  EXPECT_EQ(readBack.style, 7);
}

TEST_F(CatalogueTest, OpacitySwitchesWallThicknessAndStylesByTheCallersNames) {
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(100, 0));
  Wide<Op::SetOpacityByClass>(host)(line, true, false);
  // Each preset is the opposite of the value expected, true then false. The two flags also differ
  // from each other, so swapped outputs fail just as unwritten ones do.
  bool first = false, second = true;
  Wide<Op::GetOpacityFlags>(host)(line, first, second);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  // The presets are put back to the wrong values before the second getter runs. Without this the
  // results of GetOpacityFlags would still be in place and the second check would prove nothing.
  first = false, second = true;
  Wide<Op::GetOpacityByClass>(host)(line, first, second);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(Wide<Op::IsFillByClass>(host)(line), Wide<Op::IsFillPatternByClass>(host)(line));

  KDObjectHandle wall = JD_CreateWall(cb, P(0, 0), P(500, 0), 20);
  ASSERT_NE(wall, nullptr);
  double thickness = 0;
  Wide<Op::GetWallThickness>(host)(wall, thickness);
  EXPECT_DOUBLE_EQ(thickness, 20);
  // The change from 20 to 35 goes in through the operation and is read twice, by the routine and
  // by the operation. This shows that the new thickness reaches the wall itself and that both
  // readers see it.
  Wide<Op::SetWallThickness>(host)(wall, 35);
  double routine = 0;
  JD_GetWallThickness(cb, wall, &routine);
  EXPECT_DOUBLE_EQ(routine, 35);
  Wide<Op::GetWallThickness>(host)(wall, thickness);
  EXPECT_DOUBLE_EQ(thickness, 35);

  // An object without a plug-in style answers no style.
  int32_t ref = 5;
  // Only the answer is checked here. What the operation leaves in ref, preset to 5, is not part of
  // what this test demands.
  EXPECT_FALSE(Wide<Op::GetObjectStyleRef>(host)(line, ref));
  // The output starts as a real handle, so the later comparison with nullptr shows that the
  // operation clears it when there is no style, as well as answering false.
  KDObjectHandle style = line;
  EXPECT_FALSE(Wide<Op::GetObjectStyle>(host)(line, style));
  EXPECT_EQ(style, nullptr);

  // The object variable is the routine's.
  uint8_t record[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  uint8_t routineRecord[8] = {};
  // The two buffers start with different contents, nines against zeros, so byte 0 of both agrees
  // only if the operation delivers what the routine delivers. The other seven bytes are not
  // compared.
  EXPECT_EQ(Wide<Op::GetObjectVariable>(host)(line, 10, record), JD_GetObjectVariable(cb, line, 10, routineRecord));
  EXPECT_EQ(record[0], routineRecord[0]);
}

TEST_F(CatalogueTest, AttachedObjectsFoundByTypeAndDetached) {
  KDObjectHandle owner = JD_CreateLine(cb, P(0, 0), P(10, 0));
  KDObjectHandle aux = JD_CreateLine(cb, P(0, 5), P(10, 5));
  JD_AttachAuxObject(cb, aux, owner);
  KDObjectHandle first = JD_FirstAuxObject(cb, owner);
  ASSERT_EQ(first, aux);
  // The search starts with the object it is given and not with the one after it. The owner has a
  // single attached object, first is that object, and the operation answers it again when the type
  // matches.
  EXPECT_EQ(Wide<Op::FindNextAuxObjectOfType>(host)(first, int16_t(obj(aux)->type)), aux);
  // No attached object has type 999, so the walk runs off the end of the list and answers null.
  EXPECT_EQ(Wide<Op::FindNextAuxObjectOfType>(host)(first, 999), nullptr);
  // The attached object comes first and its owner second, the same order that JD_AttachAuxObject
  // takes. Afterwards the owner's list must be empty.
  Wide<Op::DetachAuxObject>(host)(aux, owner);
  EXPECT_EQ(JD_FirstAuxObject(cb, owner), nullptr);
}

TEST_F(CatalogueTest, ChoicesCountedAndRemovedAndAModeBarListAppended) {
  const int32_t d = JD_CreateLayoutDialog(cb, TXString("Choices"), true, TXString("OK"), TXString("Cancel"));
  Wide<Op::CreatePullDownMenu>(host)(d, 4, 20);
  // The entries go in at positions 0, 1 and 2, each at the current end of the list. Three are
  // counted, then removing position 1 leaves two.
  for (int16_t i = 0; i < 3; ++i) Wide<Op::InsertChoice>(host)(d, 4, TXString("entry"), i);
  int16_t count = 0;
  Wide<Op::GetPullDownChoiceCount>(host)(d, 4, count);
  EXPECT_EQ(count, 3);
  Wide<Op::RemoveChoice>(host)(d, 4, 1);
  Wide<Op::GetPullDownChoiceCount>(host)(d, 4, count);
  EXPECT_EQ(count, 2);

  const int32_t group = Wide<Op::AddModeBarPullDown>(host)(TXString("Sets"));
  Wide<Op::AddModeBarPullDownItem>(host)(int16_t(group), TXString("One"));
  Wide<Op::AddModeBarPullDownItem>(host)(int16_t(group), TXString("Two"));
  const auto& bar = ydhost::Extensions::Of(host).Tool().modeBar;
  // Group numbers count from one while the vector counts from zero, so group 1 is bar[0]. Both
  // bounds are asserted before the element is read, since an index outside the vector would be
  // undefined behaviour.
  ASSERT_GE(group, 1);
  ASSERT_LE(size_t(group), bar.size());
  // The title given to AddModeBarPullDown is itself the first item, and the two appended entries
  // follow it in the order of the calls.
  EXPECT_EQ(bar[size_t(group) - 1].items, (std::vector<std::u16string>{u"Sets", u"One", u"Two"}));
}

TEST_F(CatalogueTest, TheThreeModifierKeysAreTheKeysBits) {
  int32_t keys = 0;
  // The host's own reading of the keyboard is replaced by a lambda, so the test decides which keys
  // are down. The lambda holds a reference to the local variable keys, so it is good only while
  // this test body runs.
  host.SDK().On<Op::GetModifierKeys>([&keys]() { return keys; });
  for (int32_t bits : {0, 1, 2, 4, 6, 7}) {
    keys = bits;
    // Each flag starts as the opposite of its expected value, so the operation has to write all
    // three. With bits 6, a starts true and must become false, while b and c start false and must
    // become true.
    bool a = !(bits & 1), b = !(bits & 2), c = !(bits & 4);
    Wide<Op::GetModifierKeyStates>(host)(a, b, c);
    EXPECT_EQ(a, (bits & 1) != 0) << bits;
    EXPECT_EQ(b, (bits & 2) != 0) << bits;
    EXPECT_EQ(c, (bits & 4) != 0) << bits;
  }
}

TEST_F(CatalogueTest, PlanePointsPolygonsAndVertices) {
  // A point of a plane goes through the plane's matrix; a plane without one
  // keeps the caller's preset.
  host.SDK().On<Op::GetPlanarRefMatrix>([](int32_t ref, TransformMatrix& m) {
    // Reference 7 is the one plane that has a matrix here. The false answer for other references
    // is what leads to the second case below, where the caller's point is kept.
    if (ref != 7) return false;
    // The first three rows are the directions of the plane's axes and the last is the offset. The
    // point (3, 4) becomes 3 * (0, 1, 0) + 4 * (0, 0, 1) + (10, 20, 30), which is (10, 23, 34).
    m = TransformMatrix{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {10, 20, 30}}};
    return true;
  });
  WorldPt3 out{1, 2, 99};
  Wide<Op::PlanePointToWorld3D>(host)(7, P(3, 4), out);
  EXPECT_EQ(out.x, 10);
  EXPECT_EQ(out.y, 23);
  EXPECT_EQ(out.z, 34);
  // The preset (3, 4, 0) differs from the plane point (5, 6), so an operation that merely copied
  // the point across when the matrix is missing would fail.
  out = WorldPt3{3, 4, 0};
  Wide<Op::PlanePointToWorld3D>(host)(987654, P(5, 6), out);
  EXPECT_EQ(out.x, 3);
  EXPECT_EQ(out.y, 4);
  EXPECT_EQ(out.z, 0);

  KDObjectHandle poly = Wide<Op::CreateEmptyPoly>(host)();
  ASSERT_NE(poly, nullptr);
  // The new object must already be a polygon with no vertices, because the three vertices added
  // next are what give vertex number 2 something to refer to.
  EXPECT_EQ(obj(poly)->type, ydhost::kPolygonNode);
  EXPECT_EQ(JD_GetPolyVertexCount(cb, poly), 0);
  JD_AddPolyVertex(cb, poly, P(0, 0), 0, 0, false);
  JD_AddPolyVertex(cb, poly, P(10, 0), 0, 0, false);
  JD_AddPolyVertex(cb, poly, P(10, 10), 0, 0, false);
  // The preset is true so that the first reading must actually deliver false. The setter and the
  // reader are given the same vertex number, and switching it back on shows that the change works
  // in both directions.
  bool visible = true;
  Wide<Op::SetVertexVisible>(host)(poly, 2, false);
  JD_GetPolyVertexVisible(cb, poly, 2, &visible);
  EXPECT_FALSE(visible);
  Wide<Op::SetVertexVisible>(host)(poly, 2, true);
  JD_GetPolyVertexVisible(cb, poly, 2, &visible);
  EXPECT_TRUE(visible);
}

TEST_F(CatalogueTest, CustomBarFieldsByTheirNames) {
  int64_t bar = 0;
  // The bar's number comes back through the second argument and the return value only says whether
  // the bar was made. The later calls in this test need that number, hence the ASSERT.
  ASSERT_NE(Wide<Op::CreateCustomBar>(host)(3, &bar, nullptr), 0);
  SCustomBarItem field{};
  field.locked = true;
  EXPECT_TRUE(Wide<Op::SetCustomBarFieldInfo>(host)(bar, 1, field));
  SCustomBarItem seen{};
  EXPECT_TRUE(Wide<Op::GetCustomBarFieldInfo>(host)(bar, 1, seen));
  EXPECT_TRUE(seen.locked);
  // The same position is read through a second operation, which must see the lock that
  // SetCustomBarFieldInfo stored.
  SCustomBarItem item{};
  EXPECT_TRUE(Wide<Op::GetCustomBarItem>(host)(bar, 1, item));
  EXPECT_TRUE(item.locked);
  const double length = 42;
  Wide<Op::SetCustomBarFieldValue>(host)(bar, 1, &length);
  // The bar shown, hidden and released, as the session lists it.
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, std::string(YD_BINARY_DIR));
  // The log is emptied before each command, so a search finds only the latest listing and not a
  // line left by an earlier one. The session works on the same host, so it sees what the
  // operations changed.
  auto listed = [&]() {
    log.str("");
    session.RunLine("custombars");
    return log.str();
  };
  Wide<Op::InstallCustomBar>(host)(bar);
  EXPECT_NE(listed().find("shown " + std::to_string(bar)), std::string::npos) << log.str();
  // Installing bar number 0 hides the shown bar without releasing it. It is listed as shown 0, and
  // only the release afterwards brings the number of bars down to zero.
  Wide<Op::InstallCustomBar>(host)(0);
  EXPECT_NE(listed().find("shown 0"), std::string::npos) << log.str();
  Wide<Op::ReleaseCustomBar>(host)(bar);
  EXPECT_NE(listed().find("custom bars: 0"), std::string::npos) << log.str();
}

TEST_F(CatalogueTest, ADimensionInAStyleIsTheDocumentsLength) {
  TXString plain, styled;
  Wide<Op::FormatDimension>(host)(1234.5, plain);
  Wide<Op::FormatDimension_2>(host)(1234.5, 3, styled);
  // The styled text must hold something before it is compared, otherwise two operations that both
  // wrote nothing would count as equal.
  EXPECT_FALSE(styled.IsEmpty());
  EXPECT_EQ(styled.GetStdString(), plain.GetStdString());
}

TEST_F(CatalogueTest, RoutinesUnderTheCallersNamesAreTheCatalogues) {
  doc().NewClass(u"Roof");
  const int32_t roof = doc().ClassIndexOf(u"Roof");
  // A new class starts out visible, which this routine reports as 1. The steps below change the
  // state through one name and read it through the others, which shows that they share one stored
  // visibility.
  EXPECT_EQ(JD_Selector266(cb, roof), 1);
  EXPECT_TRUE(JD_IsClassVisible(cb, roof));
  JD_Selector267(cb, roof, 0);
  EXPECT_EQ(JD_Selector266(cb, roof), 0);
  EXPECT_FALSE(JD_IsClassVisible(cb, roof));
  EXPECT_FALSE(JD_GetClassVisibility(cb, roof));
  JD_SetClassVisible(cb, roof, true);
  EXPECT_EQ(JD_Selector266(cb, roof), 1);
  // The value is not limited to 0 and 1: after 5 is written the class still reads as visible.
  JD_Selector267(cb, roof, 5);
  EXPECT_TRUE(JD_IsClassVisible(cb, roof));

  KDObjectHandle text = JD_CreateText(cb, TXString("Wide words"), P(0, 0), false, 0);
  // The two presets differ, so a pair of routines that wrote nothing could not pass as equal.
  // JD_GetTextString fills a double here and must give the same width as JD_GetTextWidth.
  double width = -1, routineWidth = -2;
  JD_GetTextWidth(cb, text, &width);
  JD_GetTextString(cb, text, &routineWidth);
  EXPECT_GT(width, 0);
  EXPECT_EQ(width, routineWidth);

  EXPECT_EQ(JD_TextSizeToInches(cb, 24), JD_Routine102Result(cb, 24));
  // The presets differ for the same reason. Each pair of conversions below gets the same input
  // under two names, and the results must match exactly, not just within a tolerance.
  double a = 0, b = 1;
  JD_InchesToWorldLength(cb, 2, &a);
  JD_Routine553(cb, 2, &b);
  EXPECT_EQ(a, b);
  JD_WorldLengthToInches(cb, 50.8, &a);
  JD_WorldToInchesAlt(cb, 50.8, &b);
  EXPECT_EQ(a, b);
  JD_TextInchesToWorldLength(cb, 1, &a);
  JD_InchesToWorld(cb, 1, &b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(JD_GetHostUpdating(cb), JD_Routine175(cb));
  JD_SetHostUpdating(cb, false);
  EXPECT_FALSE(JD_GetHostUpdating(cb));
  JD_SetHostUpdating(cb, true);
  EXPECT_TRUE(JD_Routine175(cb));
  // JD_SetHostSwitch and JD_SetHostUpdating act on one state: turning the switch off is also seen
  // by JD_Routine175, which answered for the updating flag just above. It is turned on again
  // before the test goes on.
  JD_SetHostSwitch(cb, false);
  EXPECT_FALSE(JD_GetHostSwitch(cb));
  EXPECT_FALSE(JD_Routine175(cb));
  JD_SetHostSwitch(cb, true);
  EXPECT_TRUE(JD_GetHostSwitch(cb));

  // The conversion to 3D polygons is the wide operation's, as a routine.
  KDObjectHandle wall = JD_CreateWall(cb, P(0, 0), P(500, 0), 20);
  KDObjectHandle faces = JD_ConvertTo3DPolygons(cb, wall, true);
  ASSERT_NE(faces, nullptr);
  int members = 0;
  // The conversion answers a container, and the polygons are its members. Each one must be a 3D
  // polygon, and the count is a lower bound, so a wall cut into more faces still passes.
  for (KDObjectHandle m = JD_FirstMemberObject(cb, faces); m; m = JD_NextObject(cb, m)) {
    EXPECT_EQ(obj(m)->type, ydhost::kPoly3DNode);
    ++members;
  }
  EXPECT_GE(members, 6);  // the faces of the wall's box
  JD_DeleteObject(cb, faces, false);

  // Ending the tool action is the host's cancel of it, whichever part
  // answers the cancel at the time.
  int cancels = 0;
  // The host's cancel handler is replaced by a counter. A count of exactly 1 shows that the
  // routine passes through this operation and does so once.
  host.SDK().On<Op::CancelToolAction>([&cancels]() { ++cancels; });
  JD_EndToolAction(cb);
  EXPECT_EQ(cancels, 1);
}

// The byte attribute set under the visual-scripting module's name is the
// one the attribute reader answers.
TEST_F(CatalogueTest, TheByteAttributeUnderItsSecondName) {
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(100, 0));
  Wide<Op::SetObjectByteAttribute>(host)(line, 7);
  EXPECT_EQ(Wide<Op::GetObjectByteAttr>(host)(line), 7);
  // The second setter overwrites the 7 stored by the first, and the one getter sees both values.
  // The two setter names therefore share a single attribute.
  Wide<Op::SetObjectByteAttr>(host)(line, 3);
  EXPECT_EQ(Wide<Op::GetObjectByteAttr>(host)(line), 3);
}

// The replace-by-symbol command reads the active view's projection under its
// own name, and the slope plan sets its grade type's properties under the
// object property setter's name with a type id.
TEST_F(CatalogueTest, TheViewKindIsTheViewsProjection) {
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, std::string(YD_BINARY_DIR));
  // A host that has had no projection command answers 7. The loop below starts with 3 and ends
  // with 7, so that the final 7 is a change from 6 and not the initial value left in place.
  EXPECT_EQ(Wide<Op::GetViewKind>(host)(), 7);
  for (const char* code : {"3", "6", "7"}) {
    ASSERT_EQ(session.RunLine(std::string("view-projection ") + code), 0) << log.str();
    EXPECT_EQ(Wide<Op::GetViewKind>(host)(), std::stoi(code));
    EXPECT_EQ(Wide<Op::GetViewKind>(host)(), Wide<Op::GetViewProjection>(host)());
  }
}

TEST_F(CatalogueTest, AnObjectPropertySetWithATypeIdIsTheTypesProperty) {
  const int32_t type = 4711;
  int32_t value = 0;
  // A property that was never set is reported as absent. That is different from one set to false,
  // which is present with the value 0, as the second half of the test shows.
  EXPECT_FALSE(ydhost::ObjectTypeProperty(host, type, 12, value));
  EXPECT_TRUE(Wide<Op::SetObjectProperty_2>(host)(type, 12, true));
  ASSERT_TRUE(ydhost::ObjectTypeProperty(host, type, 12, value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(Wide<Op::SetObjectProperty_2>(host)(type, 12, false));
  ASSERT_TRUE(ydhost::ObjectTypeProperty(host, type, 12, value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(ydhost::ObjectTypeProperty(host, type, 8, value)) << "only the property set is set";
}

TEST_F(CatalogueTest, TheCallersNamesCarryTheirSlots) {
  struct Row {
    const char* name;
    int slot, expected;
  };
  // The expected numbers are written out by hand, so a slot changed in an operation's declaration
  // fails here until this table is changed too. A new caller's name needs a line with its own
  // opName, wideSlot and number.
  const Row rows[] = {
      {Op::AddModeBarPullDownItem::opName, Op::AddModeBarPullDownItem::wideSlot, 682},
      {Op::DetachAuxObject::opName, Op::DetachAuxObject::wideSlot, 253},
      {Op::FindNextAuxObjectOfType::opName, Op::FindNextAuxObjectOfType::wideSlot, 251},
      {Op::GetDefaultStartMarker::opName, Op::GetDefaultStartMarker::wideSlot, 26},
      {Op::SetDefaultStartMarker::opName, Op::SetDefaultStartMarker::wideSlot, 59},
      {Op::GetStartMarker::opName, Op::GetStartMarker::wideSlot, 194},
      {Op::GetEndMarker::opName, Op::GetEndMarker::wideSlot, 195},
      {Op::SetStartMarker::opName, Op::SetStartMarker::wideSlot, 217},
      {Op::SetEndMarker::opName, Op::SetEndMarker::wideSlot, 218},
      {Op::IsMarkerByClass::opName, Op::IsMarkerByClass::wideSlot, 176},
      {Op::SetMarkerByClass::opName, Op::SetMarkerByClass::wideSlot, 201},
      {Op::IsFillByClass::opName, Op::IsFillByClass::wideSlot, 188},
      {Op::GetFontName::opName, Op::GetFontName::wideSlot, 975},
      {Op::GetModifierKeyStates::opName, Op::GetModifierKeyStates::wideSlot, 982},
      {Op::GetObjectStyleRef::opName, Op::GetObjectStyleRef::wideSlot, 1878},
      {Op::GetObjectStyle::opName, Op::GetObjectStyle::wideSlot, 1932},
      {Op::GetObjectVariable::opName, Op::GetObjectVariable::wideSlot, 746},
      {Op::GetOpacityByClass::opName, Op::GetOpacityByClass::wideSlot, 1855},
      {Op::SetOpacityByClass::opName, Op::SetOpacityByClass::wideSlot, 1854},
      {Op::GetWallThickness::opName, Op::GetWallThickness::wideSlot, 1043},
      {Op::SetWallThickness::opName, Op::SetWallThickness::wideSlot, 1042},
      {Op::SetWallUnstyled::opName, Op::SetWallUnstyled::wideSlot, 706},
      {Op::PlanePointToWorld3D::opName, Op::PlanePointToWorld3D::wideSlot, 1273},
      {Op::CreateEmptyPoly::opName, Op::CreateEmptyPoly::wideSlot, 313},
      {Op::GetCustomBarFieldInfo::opName, Op::GetCustomBarFieldInfo::wideSlot, 876},
      {Op::InstallCustomBar::opName, Op::InstallCustomBar::wideSlot, 877},
      {Op::ReleaseCustomBar::opName, Op::ReleaseCustomBar::wideSlot, 878},
      {Op::SetCustomBarFieldInfo::opName, Op::SetCustomBarFieldInfo::wideSlot, 880},
      {Op::SetCustomBarFieldValue::opName, Op::SetCustomBarFieldValue::wideSlot, 881},
      {Op::GetObjectUnderCursor_3::opName, Op::GetObjectUnderCursor_3::wideSlot, 920},
      {Op::SetObjectByteAttribute::opName, Op::SetObjectByteAttribute::wideSlot, 219},
      // The attribute tool's mode bar, texts, tabs, shadows and structures.
      {Op::AddModeBarPullDown::opName, Op::AddModeBarPullDown::wideSlot, 683},
      {Op::AddTabStop::opName, Op::AddTabStop::wideSlot, 1670},
      {Op::CreateClass::opName, Op::CreateClass::wideSlot, 594},
      {Op::GetCharColor::opName, Op::GetCharColor::wideSlot, 818},
      {Op::GetCharIndexAtPoint::opName, Op::GetCharIndexAtPoint::wideSlot, 816},
      {Op::GetCharStyle::opName, Op::GetCharStyle::wideSlot, 825},
      {Op::GetComponentCount::opName, Op::GetComponentCount::wideSlot, 743},
      {Op::GetDefaultWallThickness::opName, Op::GetDefaultWallThickness::wideSlot, 87},
      {Op::GetDropShadowData::opName, Op::GetDropShadowData::wideSlot, 1891},
      {Op::GetModeGroupValue::opName, Op::GetModeGroupValue::wideSlot, 686},
      {Op::GetTabStop::opName, Op::GetTabStop::wideSlot, 1668},
      {Op::GetTextHAlign::opName, Op::GetTextHAlign::wideSlot, 820},
      {Op::GetTextSpacing::opName, Op::GetTextSpacing::wideSlot, 827},
      {Op::GetTextTracking::opName, Op::GetTextTracking::wideSlot, 1672},
      {Op::GetTextVAlign::opName, Op::GetTextVAlign::wideSlot, 826},
      {Op::IsDropShadowOn::opName, Op::IsDropShadowOn::wideSlot, 1895},
      {Op::ProtectsTexturesAndComponents::opName, Op::ProtectsTexturesAndComponents::wideSlot, 1636},
      {Op::RemoveDropShadowData::opName, Op::RemoveDropShadowData::wideSlot, 1893},
      {Op::RemoveTabStop::opName, Op::RemoveTabStop::wideSlot, 1671},
      {Op::SetDefaultRoofStyle::opName, Op::SetDefaultRoofStyle::wideSlot, 1762},
      {Op::SetDefaultSlabStyle::opName, Op::SetDefaultSlabStyle::wideSlot, 1301},
      {Op::SetDefaultWallStyle::opName, Op::SetDefaultWallStyle::wideSlot, 86},
      {Op::SetDefaultWallThickness::opName, Op::SetDefaultWallThickness::wideSlot, 71},
      {Op::SetDropShadowData::opName, Op::SetDropShadowData::wideSlot, 1892},
      {Op::SetDropShadowOn::opName, Op::SetDropShadowOn::wideSlot, 1896},
      {Op::SetModeBarPullDownIndex::opName, Op::SetModeBarPullDownIndex::wideSlot, 689},
      {Op::SetModeGroupValue::opName, Op::SetModeGroupValue::wideSlot, 688},
      {Op::SetRoofUnstyled::opName, Op::SetRoofUnstyled::wideSlot, 1760},
      {Op::SetSlabUnstyled::opName, Op::SetSlabUnstyled::wideSlot, 1299},
      {Op::SetTabStop::opName, Op::SetTabStop::wideSlot, 1669},
      {Op::SetTextHAlign::opName, Op::SetTextHAlign::wideSlot, 1452},
      {Op::SetTextSpacing::opName, Op::SetTextSpacing::wideSlot, 837},
      {Op::SetTextTracking::opName, Op::SetTextTracking::wideSlot, 1673},
      {Op::SetTextVAlign::opName, Op::SetTextVAlign::wideSlot, 1453},
      {Op::ShowInfoMessage::opName, Op::ShowInfoMessage::wideSlot, 510},
  };
  // EXPECT keeps the loop going after a mismatch, so one run names each wrong row.
  for (const Row& r : rows) EXPECT_EQ(r.slot, r.expected) << r.name;
}

// The object under the tool cursor with its part: a window of a wall is
// the wall's part 6 with the window as the sub-object; the wall elsewhere
// and a plain object are themselves, part kind not 6, no sub-object; empty
// space is nothing.
TEST_F(CatalogueTest, TheObjectUnderTheCursorWithItsWallPart) {
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, std::string(YD_BINARY_DIR));
  // The order matters, since later commands use the labels of earlier ones: the pane becomes the
  // symbol Window, which is placed as win and then set into wall w at 500. Each line must answer
  // 0, or the scene would lack the objects the checks look for.
  for (const char* line : {"wall w 0 0 3000 0 thickness 200", "rect pane -40 -10 40 10", "scene-symbol Window pane",
                           "scene-place-symbol win Window 0 0", "wall-symbol w win 500", "rect r 0 1000 100 1100"})
    ASSERT_EQ(session.RunLine(line), 0) << line << ": " << log.str();
  const KDObjectHandle wall = ydhost::LabelledObject(session, "w"), win = ydhost::LabelledObject(session, "win"),
                       rect = ydhost::LabelledObject(session, "r");
  ASSERT_TRUE(wall && win && rect);
  // The tool's current point is set first because the operation takes no position of its own. The
  // sub-object starts as the rectangle, so a null result has to be written by the operation.
  auto under = [&](double x, double y, KDObjectHandle& sub) {
    ydhost::ToolState::Of(host).SetCurrentPoint(WorldPt3{x, y, 0});
    KDObjectHandle object = rect;
    int16_t part = -1;
    sub = rect;
    Wide<Op::GetObjectUnderCursor_3>(host)(object, part, sub);
    return std::make_pair(object, part);
  };
  KDObjectHandle sub = nullptr;
  // The window sits at 500 along the wall and its outline reaches 40 to each side and 10 up and
  // down, so (500, 5) hits it. The sub-object is checked in a separate statement, after the call
  // has filled it.
  EXPECT_EQ(under(500, 5, sub), std::make_pair(wall, int16_t(6)));
  EXPECT_EQ(sub, win);
  // The wall is 200 thick and runs along y = 0, so y = 50 is inside its half thickness of 100, and
  // x = 1500 is well away from the window.
  auto onWall = under(1500, 50, sub);
  EXPECT_EQ(onWall.first, wall);
  EXPECT_NE(onWall.second, 6);
  EXPECT_EQ(sub, nullptr);
  EXPECT_EQ(under(50, 1050, sub).first, rect);
  EXPECT_EQ(sub, nullptr);
  EXPECT_EQ(under(5000, 5000, sub).first, nullptr);
  EXPECT_EQ(sub, nullptr);
}

}  // namespace

namespace {

namespace Op = YDFC::SDKOps;

// The defaults' by-class switches and a class's opacity come pen first; a
// class's percentages as bytes.
TEST_F(CatalogueTest, TheOpacityOfTheDefaultsAndOfAClassPenFirst) {
  auto& sdk = host.SDK();
  (*sdk.Get<Op::SetDefaultOpacityByClass>())(true, false);
  // The presets are the opposite of the first expected pair. The second round then swaps both
  // switches, so neither can be stuck at one value.
  bool pen = false, fill = true;
  (*sdk.Get<Op::GetDefaultOpacityByClass>())(pen, fill);
  EXPECT_TRUE(pen);
  EXPECT_FALSE(fill);
  (*sdk.Get<Op::SetDefaultOpacityByClass>())(false, true);
  (*sdk.Get<Op::GetDefaultOpacityByClass>())(pen, fill);
  EXPECT_FALSE(pen);
  EXPECT_TRUE(fill);

  doc().NewClass(u"Glass");
  const int32_t glass = doc().ClassIndexOf(u"Glass");
  (*sdk.Get<Op::SetClassOpacity>())(glass, 30, 70);  // fill, pen
  // The setter takes fill before pen while the getter gives pen before fill. Writing 30 and 70
  // must therefore read back as pen 70 and fill 30.
  uint8_t penPercent = 0, fillPercent = 0;
  (*sdk.Get<Op::GetClassOpacity>())(glass, penPercent, fillPercent);
  EXPECT_EQ(penPercent, 70);
  EXPECT_EQ(fillPercent, 30);
  (*sdk.Get<Op::SetClassOpacity>())(glass, 300, -4);
  (*sdk.Get<Op::GetClassOpacity>())(glass, penPercent, fillPercent);
  // Values outside a byte are limited and not wrapped: the pen's -4 becomes 0 and the fill's 300
  // becomes 255. Plain narrowing to a byte would have given 252 and 44.
  EXPECT_EQ(penPercent, 0);
  EXPECT_EQ(fillPercent, 255);
}

}  // namespace
