// Completing an object for a new tag: what is planned from the tag's needs,
// the questions asked (and their remembered answers), and what lands on the
// object, its symbol definition and the definition's other instances.
#include <string>

#include "DatamarkTagFixture.h"
#include "DatamarkTestHost.h"
#include "HostServices.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "datamark/data/AttachTagData.h"
#include "datamark/data/ObjDatamark.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Faults.h"
#include "ydhost/UI.h"

namespace {

using Datamark::Data::CAttachTagData;
using Datamark::Data::CTagData;
using YDFC::YDObjects::YDRecordObj;

class AttachDataTest : public TagLayoutTest {
 protected:
  void SetUp() override {
    TagLayoutTest::SetUp();
    // "Room" and "Cost" exist as formats; "Ghost" does not.
    Session("rect bare 5000 0 6000 1000");
    Session("rect priced 7000 0 8000 1000");
    Session("record priced Cost Value text 12");
  }
  bool Has(const char* label, const char* format) {
    return YDRecordObj::FindRecordByFormatName(Labelled(label), TXString(format)) != nullptr;
  }
  size_t Questions() {
    size_t n = 0;
    for (const auto& a : ydhost::UIModel::Of(*host).Alerts()) n += a.kind == "question";
    return n;
  }
  std::string LastQuestion() {
    std::string text;
    for (const auto& a : ydhost::UIModel::Of(*host).Alerts())
      if (a.kind == "question" && !a.texts.empty()) text = ydhost::ToUtf8(a.texts[0]);
    return text;
  }
  static CTagData Formats(std::initializer_list<const char*> names) {
    CTagData data;
    for (const char* n : names) data.recordFormats.insert(TXString(n));
    return data;
  }
  // Fields that read the "Cost" record of an IfcSpace.
  static CTagData CostOfASpace() {
    CTagData data = Formats({"Cost"});
    data.ifcEntities.insert(TXString("IfcSpace"));
    return data;
  }
};

TEST_F(AttachDataTest, AnObjectThatSatisfiesTheTagIsLeftAloneAndAnAnyEntityIsNeverAssigned) {
  // Needs the entity IfcSpace and "Room": the room has both.
  Session("record room IfcSpace Name text K");
  CTagData data = Formats({"Room"});
  data.ifcEntities.insert(TXString("IfcSpace"));
  EXPECT_TRUE(Datamark::Data::AttachTagDataToObject(Datamark::Data::CAssociatedObj(Labelled("room")), data, nullptr));
  EXPECT_EQ(Questions(), 0u);
  // Any entity on an object without one: planned, then dropped; nothing
  // else is needed, so nothing is asked or changed.
  CTagData any;
  any.ifcEntities.insert(TXString("AnyIFCEntity"));
  CAttachTagData attach(Labelled("bare"), TXString(), any.recordFormats, TXString("AnyIFCEntity"), any.ifcPropertySets,
                        false);
  EXPECT_TRUE(attach.Run(nullptr));
  EXPECT_TRUE(attach.PlannedEntity().IsEmpty());
  TXString entity;
  bool inherited = false;
  EXPECT_FALSE(Datamark::Utilities::GetIfcEntityName(Labelled("bare"), entity, inherited) && !entity.IsEmpty());
  EXPECT_EQ(Questions(), 0u);
}

TEST_F(AttachDataTest, AMissingEntityAndRecordGoOntoAPlainObjectAndUnknownFormatsAreNotPlanned) {
  CTagData data = Formats({"Cost", "Ghost"});
  data.ifcEntities.insert(TXString("IfcSpace"));
  CAttachTagData attach(Labelled("bare"), TXString(), data.recordFormats, TXString("IfcSpace"), data.ifcPropertySets,
                        false);
  EXPECT_TRUE(attach.Run(nullptr));
  EXPECT_EQ(attach.PlannedRecords().size(), 1u);
  EXPECT_EQ(attach.PlannedRecords().count(TXString("cost")), 1u);
  EXPECT_TRUE(attach.PlannedEntity().Equal(TXString("IfcSpace")));
  EXPECT_TRUE(Has("bare", "Cost"));
  EXPECT_FALSE(Has("bare", "Ghost"));
  TXString entity;
  bool inherited = false;
  ASSERT_TRUE(Datamark::Utilities::GetIfcEntityName(Labelled("bare"), entity, inherited));
  EXPECT_EQ(Utf8(entity), "IfcSpace");
  EXPECT_EQ(Questions(), 0u);
}

// The style carries the record the fields need: the user decides whether it
// goes onto the object or is read from the new tag, which gets the style's.
TEST_F(AttachDataTest, WhatTheStyleCarriesIsAttachedOrLeftToTheTagAsTheUserAnswers) {
  Session("rect styled 9000 0 9500 500");
  Session("record styled Cost Value text 99");
  const struct {
    int answer;
    bool attached;
  } cases[] = {{0, false}, {1, true}};
  for (const auto& c : cases) {
    const std::string label = "t" + std::to_string(c.answer);
    Session("rect " + label + " 0 5000 100 5100");
    Session("record " + label + " IfcSpace Name text X");
    const CTagData data = CostOfASpace();
    const size_t before = Questions();
    Session("alert-answer " + std::to_string(c.answer));
    EXPECT_TRUE(Datamark::Data::AttachTagDataToObject(Datamark::Data::CAssociatedObj(Labelled(label)), data, Labelled("styled"))) << c.answer;
    EXPECT_EQ(Questions(), before + 1) << c.answer;
    EXPECT_EQ(Has(label.c_str(), "Cost"), c.attached) << c.answer;
  }
  // The question lists the record as the style carries it.
  EXPECT_NE(LastQuestion().find("\xE2\x97\x8F" "Cost;"), std::string::npos) << LastQuestion();
  // Remembered: the next object is completed without asking.
  Session("rect t2 0 6000 100 6100");
  Session("record t2 IfcSpace Name text X");
  Session("alert-memory tick");
  Session("alert-answer 1");
  const CTagData data = CostOfASpace();
  ASSERT_TRUE(Datamark::Data::AttachTagDataToObject(Datamark::Data::CAssociatedObj(Labelled("t2")), data, Labelled("styled")));
  const size_t asked = Questions();
  Session("rect t3 0 7000 100 7100");
  Session("record t3 IfcSpace Name text X");
  EXPECT_TRUE(Datamark::Data::AttachTagDataToObject(Datamark::Data::CAssociatedObj(Labelled("t3")), data, Labelled("styled")));
  EXPECT_EQ(Questions(), asked);
  EXPECT_TRUE(Has("t3", "Cost"));
}

// An entity read as empty is an entity that differs from the needed one:
// a plain object then gets no entity planned, and nothing is attached.
TEST_F(AttachDataTest, AnEntityReadAsEmptyDiffersAndAPlainObjectGetsNone) {
  IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gIFCSupport);
  ASSERT_NE(ifc, nullptr);
  ydhost::ReadEmptyIfcEntity(*host, Labelled("bare"), true);
  TXString entity("unset");
  ASSERT_EQ(ifc->IFC_GetIFCEntity(Labelled("bare"), entity), 0);
  ASSERT_TRUE(entity.IsEmpty());
  CTagData data = Formats({});
  data.ifcEntities.insert(TXString("IfcSpace"));
  CAttachTagData attach(Labelled("bare"), TXString(), data.recordFormats, TXString("IfcSpace"), data.ifcPropertySets,
                        false);
  const size_t before = Questions();
  EXPECT_TRUE(attach.Run(nullptr));
  EXPECT_EQ(Questions(), before);
  ydhost::ReadEmptyIfcEntity(*host, Labelled("bare"), false);
  EXPECT_NE(ifc->IFC_GetIFCEntity(Labelled("bare"), entity), 0) << Utf8(entity);
}

// A container style carries its members' records only where they count as
// its own: a plain group's member's record is not the style's, so nothing
// is asked and the record goes onto the object.
TEST_F(AttachDataTest, AGroupStyleDoesNotCarryItsMembersRecords) {
  Session("rect inner 9000 0 9500 500");
  Session("record inner Cost Value text 99");
  Session("group box inner");
  Session("rect t 0 5000 100 5100");
  Session("record t IfcSpace Name text X");
  const CTagData data = CostOfASpace();
  const size_t before = Questions();
  Session("alert-answer 2");
  EXPECT_TRUE(Datamark::Data::AttachTagDataToObject(Datamark::Data::CAssociatedObj(Labelled("t")), data, Labelled("box")));
  EXPECT_EQ(Questions(), before);
  EXPECT_TRUE(Has("t", "Cost"));
}

TEST_F(AttachDataTest, TheRecordsLineOfTheDataListIsBulletedAndCommaSeparated) {
  CTagData data;
  CAttachTagData attach(nullptr, TXString(), data.recordFormats, TXString(), data.ifcPropertySets, false);
  Datamark::Utilities::NameSet records{TXString("B"), TXString("A")};
  EXPECT_EQ(Utf8(attach.DataList(TXString(), {}, records)), "\xE2\x97\x8F" "A,\xE2\x97\x8F" "B;\n");
  EXPECT_EQ(Utf8(attach.DataList(TXString(), {}, {})), "");
}

TEST_F(AttachDataTest, AParametricObjectOfAnotherNameGetsNothingPlanned) {
  CTagData data = Formats({"Cost"});
  KDObjectHandle tagLike = YDFC::YDObjects::YDParametricObj(TXString("Data Tag"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  ASSERT_NE(tagLike, nullptr);
  CAttachTagData attach(tagLike, TXString("Door"), data.recordFormats, TXString(), data.ifcPropertySets, false);
  EXPECT_TRUE(attach.Run(nullptr));
  EXPECT_TRUE(attach.PlannedRecords().empty());
  EXPECT_FALSE(YDRecordObj::FindRecordByFormatName(tagLike, TXString("Cost")));
  // Of the needed name, the missing record is planned and attached.
  CAttachTagData same(tagLike, TXString("data tag"), data.recordFormats, TXString(), data.ifcPropertySets, false);
  EXPECT_TRUE(same.Run(nullptr));
  EXPECT_EQ(same.PlannedRecords().size(), 1u);
  EXPECT_TRUE(YDRecordObj::FindRecordByFormatName(tagLike, TXString("Cost")));
}

// A symbol placed three times on the layer (once inserted in a wall) and
// once inside a group: this instance only, all instances (the definition
// and the three, not the grouped one), or cancel (nothing at all).
TEST_F(AttachDataTest, ASymbolInstanceIsCompletedAloneOrWithItsDefinitionAndEveryInstance) {
  const KDObjectHandle wall =
      YDFC::YDObjects::YDWallObj(YDFC::Math::YDPoint2D(0, 8000), YDFC::Math::YDPoint2D(5000, 8000), 200).GetHandle();
  ASSERT_NE(wall, nullptr);
  Session("rect leaf 0 0 900 50");
  Session("scene-symbol Door leaf");
  Session("scene-place-symbol a Door 0 3000");
  Session("scene-place-symbol b Door 2000 3000");
  Session("scene-place-symbol inwall Door 1000 8000");
  Session("scene-place-symbol grouped Door 4000 3000");
  Session("rect other 6000 3000 6100 3100");
  Session("group pair grouped other");
  host->Doc().Unlink(ydhost::Document::IdOf(Labelled("inwall")));
  host->Doc().LinkAtEnd(ydhost::Document::IdOf(Labelled("inwall")), ydhost::Document::IdOf(wall),
                        ydhost::ListKind::Members);
  const CTagData data = Formats({"Cost"});

  Session("alert-answer 0");  // cancel
  EXPECT_FALSE(Datamark::Data::AttachTagDataToObject(Datamark::Data::CAssociatedObj(Labelled("a")), data, nullptr));
  EXPECT_FALSE(Has("a", "Cost"));
  EXPECT_NE(LastQuestion().find("\xE2\x97\x8F" "Cost;"), std::string::npos) << LastQuestion();

  Session("alert-answer 1");  // this instance only
  EXPECT_TRUE(Datamark::Data::AttachTagDataToObject(Datamark::Data::CAssociatedObj(Labelled("a")), data, nullptr));
  EXPECT_TRUE(Has("a", "Cost"));
  EXPECT_FALSE(Has("b", "Cost"));

  Session("alert-answer 2");  // all instances
  EXPECT_TRUE(Datamark::Data::AttachTagDataToObject(Datamark::Data::CAssociatedObj(Labelled("b")), data, nullptr));
  KDObjectHandle definition = gSDK->GetNamedObject(TXString("Door"));
  ASSERT_NE(definition, nullptr);
  EXPECT_TRUE(YDRecordObj::FindRecordByFormatName(definition, TXString("Cost")));
  EXPECT_TRUE(Has("b", "Cost"));
  EXPECT_TRUE(Has("inwall", "Cost"));
  EXPECT_FALSE(Has("grouped", "Cost"));
}

// A parametric object of the needed name with another entity: the user is
// asked before the entity is replaced; cancelling leaves it, Continue
// assigns the planned one. The question names both by display name.
TEST_F(AttachDataTest, AParametricObjectsOtherEntityIsReplacedOnlyAfterTheQuestion) {
  IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gIFCSupport);
  ASSERT_NE(ifc, nullptr);
  KDObjectHandle pio = YDFC::YDObjects::YDParametricObj(TXString("Data Tag"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  ASSERT_NE(pio, nullptr);
  ifc->IFC_SetIFCEntity(pio, TXString("IfcSpace"));
  const CTagData data;
  const struct {
    int answer;
    bool done;
    const char* entity;
  } cases[] = {{0, false, "IfcSpace"}, {1, true, "IfcWall"}};
  for (const auto& c : cases) {
    const size_t before = Questions();
    Session("alert-answer " + std::to_string(c.answer));
    CAttachTagData attach(pio, TXString("Data Tag"), data.recordFormats, TXString("IfcWall"), data.ifcPropertySets,
                          false);
    EXPECT_EQ(attach.Run(nullptr), c.done) << c.answer;
    EXPECT_EQ(Questions(), before + 1) << c.answer;
    TXString entity;
    ASSERT_EQ(ifc->IFC_GetIFCEntity(pio, entity), 0);
    EXPECT_EQ(Utf8(entity), c.entity) << c.answer;
  }
  const std::string question = LastQuestion();
  EXPECT_NE(question.find("Wall"), std::string::npos) << question;
  EXPECT_NE(question.find("Space"), std::string::npos) << question;
  EXPECT_EQ(question.find("^"), std::string::npos) << question;
  // Now of the needed entity: nothing is planned or asked.
  const size_t asked = Questions();
  CAttachTagData again(pio, TXString("Data Tag"), data.recordFormats, TXString("IfcWall"), data.ifcPropertySets, false);
  EXPECT_TRUE(again.Run(nullptr));
  EXPECT_EQ(Questions(), asked);
}

// A missing entity and its property sets: the entity is assigned and of the
// planned sets only those the entity offers are attached.
TEST_F(AttachDataTest, PropertySetsOfTheAssignedEntityAreAttached) {
  IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gIFCSupport);
  ASSERT_NE(ifc, nullptr);
  CTagData data;
  data.ifcPropertySets.insert(TXString("Pset_DoorCommon"));
  data.ifcPropertySets.insert(TXString("Pset_SpaceCommon"));
  CAttachTagData attach(Labelled("bare"), TXString(), data.recordFormats, TXString("IfcDoor"), data.ifcPropertySets,
                        false);
  EXPECT_TRUE(attach.Run(nullptr));
  EXPECT_EQ(attach.PlannedPropertySets().size(), 2u);
  TXString entity;
  ASSERT_EQ(ifc->IFC_GetIFCEntity(Labelled("bare"), entity), 0);
  EXPECT_EQ(Utf8(entity), "IfcDoor");
  int16_t count = 0;
  ASSERT_EQ(ifc->IFC_GetNumAttachedPsets(Labelled("bare"), count), 0);
  ASSERT_EQ(count, 1);
  TXString set;
  ASSERT_EQ(ifc->IFC_GetAttachedPsetName(Labelled("bare"), 1, set), 0);
  EXPECT_EQ(Utf8(set), "Pset_DoorCommon");
  EXPECT_EQ(Questions(), 0u);

  // Any entity on an object that has its own: both needed sets are planned,
  // only the one its entity offers is attached.
  Session("rect door 0 8000 100 8100");
  ifc->IFC_SetIFCEntity(Labelled("door"), TXString("IfcDoor"));
  CAttachTagData any(Labelled("door"), TXString(), data.recordFormats, TXString("AnyIFCEntity"), data.ifcPropertySets,
                     false);
  EXPECT_TRUE(any.Run(nullptr));
  EXPECT_EQ(any.PlannedPropertySets().size(), 2u);
  ASSERT_EQ(ifc->IFC_GetNumAttachedPsets(Labelled("door"), count), 0);
  ASSERT_EQ(count, 1);
  ASSERT_EQ(ifc->IFC_GetAttachedPsetName(Labelled("door"), 1, set), 0);
  EXPECT_EQ(Utf8(set), "Pset_DoorCommon");
}

}  // namespace
