// Relations of a field ("->"): which targets the check accepts, and what a
// tag's recalculation writes into records and IFC properties of the tagged
// object or, failing that, of the tag; nothing is ever created.
#include <string>

#include "DatamarkTagFixture.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/formula/formulalexer.h"
#include "datamark/formula/formulaparser.h"
#include "datamark/utilities/FieldRelations.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDTextBlockObj.h"

namespace {

using YDFC::YDObjects::YDRecordObj;

// What the plug-in's entry tells the formula engine: a tag's data come from
// the object it is tied to.
KDObjectHandle TaggedOf(KDObjectHandle tag) {
  return Datamark::Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, true);
}

class RelationTest : public TagLayoutTest {
 protected:
  void SetUp() override {
    TagLayoutTest::SetUp();
    for (const char* line : {"record room Room Label text x", "record room Room Seats integer 6",
                             "record room Room Note text 12.7", "record room Room Depth length 100",
                             "record room Room Open boolean False", "record room IfcSpace Name text K-01",
                             "record room Pset_SpaceCommon Reference text R-1",
                             "record room Pset_SpaceCommon OccupancyNumber integer 2",
                             "record room Door Height length 2100",
                             "rect door 20000 0 21000 100", "record door IfcDoor Name text D1",
                             "record door IfcDoor OverallHeight text 0",
                             // A format the room does not carry.
                             "rect other 0 0 1 1", "record other Stock Count integer 1",
                             "rect wall 0 0 10 10", "record wall IfcWall Name text W1",
                             "record wall Pset_WallCommon IsExternal boolean True"})
      Session(line);
  }
  void TearDown() override {
    Datamark::Formula::CFormulaParser::SetTaggedObjectFinder(nullptr);
    TagLayoutTest::TearDown();
  }
  static Datamark::Formula::TokenList Target(const char* path) {
    return Datamark::Formula::CFormulaLexer(TXString(path)).GetTokens();
  }
  std::string Field(const std::string& object, const char* format, const char* field) {
    KDObjectHandle record = YDRecordObj::FindRecordByFormatName(Labelled(object), TXString(format));
    return record ? Utf8(YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).GetFieldString(TXString(field)))
                  : std::string("(none)");
  }
};

TEST_F(RelationTest, TheCheckAcceptsTargetsThatTakeTheValueAndRefusesTheOthers) {
  KDObjectHandle room = Labelled("room"), wall = Labelled("wall");
  const struct {
    KDObjectHandle object;
    const char* target;
    bool valid;
    bool record;
  } cases[] = {
      {room, "#Room#.#Label#", true, true},      // text
      {room, "#Room#.#Seats#", true, true},      // integer
      {room, "#Room#.#Depth#", true, true},      // a length
      {room, "#Room#.#Open#", false, false},     // Boolean
      {room, "#Stock#.#Count#", false, false},   // a format neither the room nor the tag carries
      {room, "#Nowhere#.#Field#", false, false}, // no such format at all
      {room, "#IfcSpace#.#Pset_SpaceCommon#.#Reference#", true, false},
      {room, "#IfcSpace#.#IfcSpace#.#Name#", true, false},  // an attribute of the entity
      {Labelled("door"), "#IfcDoor#.#IfcDoor#.#OverallHeight#", true, false},  // a length
      {wall, "#IfcWall#.#Pset_WallCommon#.#IsExternal#", false, false},  // Boolean property
      {room, "#IfcWall#.#Pset_WallCommon#.#Reference#", false, false},   // not the room's entity
      // A set of the user's: the value types the host answers for its
      // fields decide.
      {room, "#IfcSpace#.#Costs#.#Rate#", true, false},     // a real
      {room, "#IfcSpace#.#Costs#.#Checked#", false, false}, // a Boolean
  };
  for (const char* line : {"record room Costs Rate real 2.5", "record room Costs Checked boolean False"})
    Session(line);
  for (const auto& c : cases) {
    const auto check = Datamark::Utilities::CheckRelationTarget(nullptr, c.object, Target(c.target));
    EXPECT_EQ(check.valid, c.valid) << c.target;
    EXPECT_EQ(check.record != nullptr, c.record) << c.target;
  }
  // A record the tag carries takes the value the tagged object cannot.
  KDObjectHandle tag = Tag("tag", 6000);
  Session("record tag Stock Count integer 0");
  const auto onTag = Datamark::Utilities::CheckRelationTarget(tag, room, Target("#Stock#.#Count#"));
  EXPECT_TRUE(onTag.valid);
  EXPECT_EQ(onTag.record, YDRecordObj::FindRecordByFormatName(tag, TXString("Stock")));
}

TEST_F(RelationTest, ARecalculatedTagWritesEachRelatedValueInTheTargetsForm) {
  KDObjectHandle tag = Tag("tag", 6000);
  // "12.7" into an integer field is its whole part; the IFC integer takes
  // the seats so written.
  for (std::string line : {"context-menu tag 0", "edit-group", "text label 0 0 X",
                           "text-link label \"#Room#.#Name#->#Room#.#Label#\"", "text seats 0 -300 X",
                           "text-link seats \"#Room#.#Note#->#Room#.#Seats#\"", "text ifc 0 -600 X",
                           "text-link ifc \"#Room#.#Name#->#IfcSpace#.#Pset_SpaceCommon#.#Reference#\"",
                           "text count 0 -900 X",
                           "text-link count \"#Room#.#Seats#->#IfcSpace#.#Pset_SpaceCommon#.#OccupancyNumber#\"",
                           "exit-group"})
    Session(line);
  Session("recalc tag");
  EXPECT_EQ(Field("room", "Room", "Label"), "Kitchen");
  EXPECT_EQ(Field("room", "Room", "Seats"), "12");
  EXPECT_EQ(Field("room", "Pset_SpaceCommon", "Reference"), "Kitchen");
  EXPECT_EQ(Field("room", "Pset_SpaceCommon", "OccupancyNumber"), "12");
  // A value of the room written straight into a target of another object.
  Datamark::Formula::CFormulaParser::SetTaggedObjectFinder(&TaggedOf);
  const auto writes = [&](const char* shown, const char* path, const std::string& object) {
    auto elements = Datamark::Formula::CFormulaLexer(TXString(shown)).GetElements(tag, Labelled("room"));
    if (elements.size() != 1) return false;
    const auto target = Target(path);
    elements[0].AddTokens(target.begin(), target.end(), false);
    return Datamark::Utilities::WriteRelationValue(Labelled(object), tag, elements[0]);
  };
  // An IFC length is the number with six decimals: the room's door height
  // written into the door's entity attribute.
  EXPECT_TRUE(writes("#Door#.#Height#", "#IfcDoor#.#IfcDoor#.#OverallHeight#", "door"));
  EXPECT_EQ(Field("door", "IfcDoor", "OverallHeight"), "2100.000000");
  // A Boolean property met by the write (the check refuses it, so only a
  // relation accepted on another object gets here) takes the value as it
  // is shown.
  EXPECT_TRUE(writes("#Room#.#Open#", "#IfcWall#.#Pset_WallCommon#.#IsExternal#", "wall"));
  EXPECT_EQ(Field("wall", "Pset_WallCommon", "IsExternal"), "False");
  // A relation that names the record alone is a record relation: the
  // record is there, so the write is done (its empty field name takes
  // nothing); without the record nothing is done.
  EXPECT_TRUE(writes("#Room#.#Name#", "#Room#", "room"));
  EXPECT_FALSE(writes("#Room#.#Name#", "#Stock#", "room"));
  EXPECT_EQ(Field("room", "Room", "Name"), "Kitchen");
  // The arrow and its target are the relation, not shown text.
  const std::string shown = Utf8(YDFC::YDObjects::YDTextBlockObj(Labelled("label")).GetText());
  EXPECT_EQ(shown.find("->"), std::string::npos) << shown;
}

// A number field takes a value in the number style it declares: areas,
// lengths, angles, volumes and plain numbers; the value is stored in the
// document's units with the document's precision of that style.
TEST_F(RelationTest, ANumberFieldTakesTheValueInItsOwnNumberStyle) {
  for (const char* line : {"record room Room Floor real 0", "record room Room Code real 0"}) Session(line);
  KDObjectHandle record = YDRecordObj::FindRecordByFormatName(Labelled("room"), TXString("Room"));
  ASSERT_NE(record, nullptr);
  YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).SetFieldNumStyle(TXString("Floor"), 11);
  YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).SetFieldNumStyle(TXString("Code"), 7);
  EXPECT_TRUE(Datamark::Utilities::CheckRelationTarget(nullptr, Labelled("room"), Target("#Room#.#Floor#")).valid);
  EXPECT_FALSE(Datamark::Utilities::CheckRelationTarget(nullptr, Labelled("room"), Target("#Room#.#Code#")).valid);
  const int32_t areaPrecision = 1;
  const double areaFactor = 1.234 * 645.16;
  ASSERT_TRUE(gSDK->SetHostVariable(179, &areaPrecision));
  ASSERT_TRUE(gSDK->SetHostVariable(176, &areaFactor));
  Tag("tag", 6000);
  LayoutText("tag", "floor", "#Room#.#Note#->#Room#.#Floor#");
  Session("recalc tag");
  EXPECT_EQ(Field("room", "Room", "Floor"), "15.7");  // 12.7 x 1.234
}

TEST_F(RelationTest, ARecordThatIsNotThereReceivesNothingAndIsNeverCreated) {
  Tag("tag", 6000);
  LayoutText("tag", "stock", "#Room#.#Seats#->#Stock#.#Count#");
  Session("recalc tag");
  EXPECT_EQ(Field("room", "Stock", "Count"), "(none)");
  EXPECT_EQ(Field("other", "Stock", "Count"), "1");
  // With the record on the tag itself, the tag receives the value.
  Session("record tag Stock Count integer 0");
  Session("recalc tag");
  EXPECT_EQ(Field("tag", "Stock", "Count"), "6");
  EXPECT_EQ(Field("room", "Stock", "Count"), "(none)");
}

}  // namespace

namespace {

// A recalculation that writes a related value into the tagged object resets
// that object afterwards, once; one that writes nothing leaves it alone.
TEST_F(RelationTest, ATaggedObjectWrittenByTheTagIsResetAfterTheBody) {
  KDObjectHandle tag = Tag("tag", 6000);
  for (std::string line : {"context-menu tag 0", "edit-group", "text label 0 0 X",
                           "text-link label \"#Room#.#Name#->#Room#.#Label#\"", "exit-group"})
    Session(line);
  auto resets = [&]() {
    host->Log().Clear();
    Session("recalc tag");
    return host->Log().Count("datamark", "JD_ResetObject");
  };
  const size_t writing = resets();
  EXPECT_EQ(Field("room", "Room", "Label"), "Kitchen");
  Session("text-link label \"#Room#.#Name#\"");
  const size_t reading = resets();
  EXPECT_EQ(writing, reading + 1) << writing << " " << reading;
  (void)tag;
}

}  // namespace

namespace {

// Every recalculation stores each related value again, also one the target
// already holds.
TEST_F(RelationTest, EveryRecalculationStoresTheRelatedValuesAgain) {
  Tag("tag", 6000);
  LayoutText("tag", "ifc", "#Room#.#Name#->#IfcSpace#.#Pset_SpaceCommon#.#Reference#");
  Session("recalc tag");
  ASSERT_EQ(Field("room", "Pset_SpaceCommon", "Reference"), "Kitchen");
  const size_t before = host->Log().Count("IIFCSupport::IFC_SetPsetProp");
  Session("recalc tag");
  EXPECT_EQ(host->Log().Count("IIFCSupport::IFC_SetPsetProp"), before + 1);
  EXPECT_EQ(Field("room", "Pset_SpaceCommon", "Reference"), "Kitchen");
}

}  // namespace
