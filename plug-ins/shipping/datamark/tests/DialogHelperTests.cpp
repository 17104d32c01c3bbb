// The data-parameter dialog helper: which source a name triple denotes
// (object parameter, record field, IFC property, function or incrementing
// code, none), plain and with decorated names, and the keys it reads back
// from display texts.
#include <cctype>
#include <string>

#include "DatamarkTestHost.h"
#include "HostRoutines.h"
#include "IPickService.h"
#include "datamark/formula/FunctionCodes.h"
#include "datamark/ui/DataParamsDialogHelper.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDDialog.h"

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
  // The host's IFC service is the module's cached one: asked for once.
  const size_t queries = host->Log().Count("QueryInterface IIFCSupport");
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
  EXPECT_LE(host->Log().Count("QueryInterface IIFCSupport") - queries, 1u);
}

// The fields of a record format found by its name through the numbered
// host routine; an unknown format gives no fields and an empty result.
TEST_F(DialogHelperTest, TheFieldsOfARecordFormatFoundByItsName) {
  CDataParamsDialogHelper helper;
  helper.Initialize(nullptr, TXString(), TXString());
  const size_t routine = host->Log().Count("JD_GetNamedObject");
  const size_t wide = host->Log().Count("ISDK::GetNamedObject");
  TXString result;
  helper.FillRecordFields(20, TXString("Room"), true, TXString("seats"), result);
  EXPECT_EQ(Utf8(result), "seats");
  helper.FillRecordFields(20, TXString("Room"), false, TXString("Seats"), result);
  EXPECT_EQ(Utf8(result), "Name");
  helper.FillRecordFields(20, TXString("Nowhere"), false, TXString(), result);
  EXPECT_EQ(Utf8(result), "");
  EXPECT_EQ(host->Log().Count("JD_GetNamedObject") - routine, 3u);
  EXPECT_EQ(host->Log().Count("ISDK::GetNamedObject"), wide);
}

// The document's record formats come from the host's utility service (the
// document's folder scope); without the service there are none.
TEST_F(DialogHelperTest, TheRecordFormatsAreTheUtilityServicesListAndNoneWithoutIt) {
  auto names = [](const CDataParamsDialogHelper& helper) {
    std::string out;
    for (const auto& [name, shown] : helper.GetRecordFormats()) out += Utf8(name) + "=" + Utf8(shown) + " ";
    return out;
  };
  CDataParamsDialogHelper listed;
  listed.Initialize(nullptr, TXString(), TXString());
  EXPECT_NE(names(listed).find("Room=Room "), std::string::npos) << names(listed);
  EXPECT_TRUE(violations.empty());
  host->RemoveService(IID_IHostUtilityService);
  CDataParamsDialogHelper none;
  none.Initialize(nullptr, TXString(), TXString());
  EXPECT_EQ(names(none), "");
}

// With no property set of any entity (an empty IFC catalogue) the
// property pull-down of "AnyIFCEntity" is empty, and so is its result.
TEST_F(DialogHelperTest, AnyEntityWithoutPropertiesEmptiesThePropertyResult) {
  host->RemoveService(IID_IIFCSupport);
  CDataParamsDialogHelper helper;
  TXString psetResult("Pset_SpaceCommon"), propertyResult("Reference");
  helper.FillAnyEntityPsets(37, 39, TXString("Pset_SpaceCommon"), TXString("Reference"), psetResult, propertyResult);
  EXPECT_EQ(Utf8(psetResult), "");
  EXPECT_EQ(Utf8(propertyResult), "");
}

// A dialog of one searchable pull-down that the helper fills with the
// object functions while the dialog sets up its content.
class FunctionsDialog : public YDFC::YDUI::YDDialog {
 public:
  FunctionsDialog(CDataParamsDialogHelper& helper, const TXString& selection)
      : fHelper(helper), fSelection(selection) {}
  bool CreateDialogLayout() override {
    if (!CreateLayout(TXString("Functions"), TXString("OK"), TXString("Cancel"), true, false, false)) return false;
    GetSearchablePulldownCtrlByID(kPulldown)->CreateControl(this, 20);
    return JD_CheckDialogLayout(gHostCallBack, GetDialogID());
  }
  void OnDDXInitialize() override { AddDDX_SearchablePulldownMenu(kPulldown, &result); }
  void OnInitializeContent() override {
    fHelper.Initialize(this, TXString(" - "), TXString("#"));
    fHelper.FillFunctions(kPulldown, true, fSelection, result);
    filled = result;
    GetSearchablePulldownCtrlByID(kPulldown)->GetSelectedItem(shown);
  }
  static constexpr TControlID kPulldown = 20;
  // The bound variable; what the fill wrote there; what the pull-down
  // showed selected after the fill.
  TXString result, filled, shown;

 private:
  CDataParamsDialogHelper& fHelper;
  TXString fSelection;
};

// The function the pull-down shows selected is the result, whatever the
// caller wrote.
TEST_F(DialogHelperTest, TheFunctionResultIsWhatThePulldownShowsSelected) {
  const auto choices = Datamark::Formula::GetObjectFunctionChoices(true);
  ASSERT_GE(choices.size(), 2u);
  const TXString code = choices[1].first;
  const TXString key = code.Mid(1, code.GetLength() - 2);
  std::string lower = Utf8(key);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_NE(lower, Utf8(key));
  for (const TXString& selection : {key, TXString(lower.c_str()), TXString("NoSuchFunction")}) {
    SCOPED_TRACE(Utf8(selection));
    CDataParamsDialogHelper helper;
    FunctionsDialog dialog(helper, selection);
    Session("dialog-script for Functions ok");
    dialog.RunDialogLayout(TXString("Functions"));
    EXPECT_EQ(Utf8(dialog.filled), Utf8(dialog.shown));
    if (Utf8(selection) == Utf8(key)) EXPECT_EQ(Utf8(dialog.shown), Utf8(key));
  }
}

}  // namespace
