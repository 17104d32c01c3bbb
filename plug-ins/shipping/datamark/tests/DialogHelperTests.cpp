// The data-parameter dialog helper: which source a name triple denotes
// (object parameter, record field, IFC property, function or incrementing
// code, none), plain and with decorated names, and the keys it reads back
// from display texts.
#include <string>

#include "DatamarkTestHost.h"
#include "datamark/ui/DataParamsDialogHelper.h"

namespace {

using Datamark::UI::CDataParamsDialogHelper;

class DialogHelperTest : public DatamarkHostTest {
 protected:
  void SetUp() override {
    DatamarkHostTest::SetUp();
    for (const char* line : {"rect room 0 0 4000 2500", "record room Room Name text Kitchen",
                             "record room Room Seats integer 6", "record room IfcSpace Name text K-01",
                             "record room Pset_SpaceCommon Reference text R-117"})
      Session(line);
  }
};

TEST_F(DialogHelperTest, TheKindOfASourceFollowsItsNames) {
  CDataParamsDialogHelper helper;
  const struct {
    const char *a, *b, *c;
    int32_t kind;
  } cases[] = {
      {"Room", "Name", "", Yardlow::kRecordFormat},
      {"room", "SEATS", "", Yardlow::kRecordFormat},  // case is ignored
      {"Room", "Nope", "", Yardlow::kNoDataParamSource},
      {"Nowhere", "Name", "", Yardlow::kNoDataParamSource},
      {"IfcSpace", "Pset_SpaceCommon", "Reference", Yardlow::kIFCEntity},
      {"IfcSpace", "IfcSpace", "LongName", Yardlow::kIFCEntity},  // the entity's own attribute
      {"IfcSpace", "Pset_SpaceCommon", "Nope", Yardlow::kNoDataParamSource},
      {"IfcSpace", "Pset_WallCommon", "Reference", Yardlow::kNoDataParamSource},
      {"AnyIFCEntity", "Pset_SpaceCommon", "Reference", Yardlow::kIFCEntity},
      {"AnyIFCEntity", "Pset_Nowhere", "Reference", Yardlow::kNoDataParamSource},
      {"L", "", "", Yardlow::kObjectFunction},
      {"", "C", "", Yardlow::kNoDataParamSource},  // only the first name is a code
      {"MMDDYY", "", "", Yardlow::kGeneralFunction},
      {"INC_INT_1_1_1", "", "", Yardlow::kIncrementingValue},
      {"NOSUCHCODE", "", "", Yardlow::kNoDataParamSource},
  };
  for (const auto& c : cases)
    EXPECT_EQ(helper.GetParameterKind(TXString(c.a), TXString(c.b), TXString(c.c)), c.kind)
        << c.a << "." << c.b << "." << c.c;
}

TEST_F(DialogHelperTest, DecoratedNamesBetweenQuotesCountAsTheBareNames) {
  CDataParamsDialogHelper helper;
  helper.Initialize(nullptr, TXString(" - "), TXString("#"));
  EXPECT_EQ(helper.GetParameterKind(TXString("#Room#"), TXString("#Name#"), TXString()), Yardlow::kRecordFormat);
  EXPECT_EQ(helper.GetParameterKind(TXString("#IfcSpace#"), TXString("#Pset_SpaceCommon#"), TXString("#Reference#")),
            Yardlow::kIFCEntity);
  // The document's formats are offered by name.
  bool room = false;
  for (const auto& [name, shown] : helper.GetRecordFormats()) room = room || Utf8(name) == "Room";
  EXPECT_TRUE(room);
  // Keys read back from display texts.
  EXPECT_EQ(Utf8(helper.ExtractKey(TXString("Space - #IfcSpace#"), false, false)), "Space");
  EXPECT_EQ(Utf8(helper.ExtractKey(TXString("Space - #IfcSpace#"), true, true)), "IfcSpace");
  EXPECT_EQ(Utf8(helper.ExtractKey(TXString("#Room#"), true, false)), "Room");
}

TEST_F(DialogHelperTest, PropertiesOfAnEntityOrOfAnyEntityWithTheSet) {
  CDataParamsDialogHelper helper;
  ASSERT_TRUE(helper.CollectProperties(TXString("IfcSpace"), TXString("IfcSpace")));
  bool longName = false;
  for (const auto& [name, shown] : helper.GetPropertyChoices()) longName = longName || Utf8(name) == "LongName";
  EXPECT_TRUE(longName);
  ASSERT_TRUE(helper.CollectProperties(TXString("AnyIFCEntity"), TXString("Pset_WallCommon")));
  bool external = false;
  for (const auto& [name, shown] : helper.GetPropertyChoices()) external = external || Utf8(name) == "IsExternal";
  EXPECT_TRUE(external);
  EXPECT_FALSE(helper.CollectProperties(TXString("IfcSpace"), TXString("Pset_WallCommon")));
  EXPECT_TRUE(helper.GetPropertyChoices().empty());
}

TEST_F(DialogHelperTest, TheHostsChooserOffersAnEntityOfTheCatalogue) {
  CDataParamsDialogHelper helper;
  const auto offered = [&](const char* name) {
    for (const auto& [entity, shown] : helper.GetOfferedEntities())
      if (Utf8(entity) == name) return true;
    return false;
  };
  TXString entity("IfcSpace"), entityResult, psetResult, propertyResult;
  // Chosen: the entity is offered and becomes the choice, with its own
  // properties.
  Session("ifc-choose IfcWall");
  EXPECT_TRUE(helper.ChooseNewIfcEntity(35, 37, 39, entity, entityResult, psetResult, propertyResult));
  EXPECT_EQ(Utf8(entity), "IfcWall");
  EXPECT_EQ(Utf8(entityResult), "IfcWall");
  EXPECT_EQ(Utf8(psetResult), "IfcWall");
  EXPECT_TRUE(offered("IfcWall"));
  // An entity the catalogue lacks changes nothing, though one was chosen.
  Session("ifc-choose IfcNoSuchThing");
  EXPECT_TRUE(helper.ChooseNewIfcEntity(35, 37, 39, entity, entityResult, psetResult, propertyResult));
  EXPECT_EQ(Utf8(entity), "IfcWall");
  EXPECT_FALSE(offered("IfcNoSuchThing"));
  // Cancelled: false, and the previous entity stays the result.
  Session("ifc-choose none");
  entityResult = TXString();
  EXPECT_FALSE(helper.ChooseNewIfcEntity(35, 37, 39, entity, entityResult, psetResult, propertyResult));
  EXPECT_EQ(Utf8(entity), "IfcWall");
  EXPECT_EQ(Utf8(entityResult), "IfcWall");
}

}  // namespace
