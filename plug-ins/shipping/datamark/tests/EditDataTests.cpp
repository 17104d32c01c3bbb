// Editing a tag's data through its dialogs, driven by the scripted user: the
// rows the edit-tag-data dialog shows for user fields and record fields,
// what OK writes (and undo takes back), what Cancel and a refused entry
// leave, and the remembered choice of the choose-component dialog.
#include <iostream>
#include <string>

#include "DatamarkTagFixture.h"
#include "datamark/ui/DlgSequenceSettings.h"
#include "datamark/formula/formulalexer.h"
#include "datamark/formula/formulaparser.h"
#include "datamark/ui/TagDataRows.h"
#include "datamark/utilities/FieldRelations.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/Sequences.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/interfaces/DatamarkText.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "HostServices.h"
#include "IIFCSupport.h"
#include "IParametricChoiceService.h"
#include "TXStringArray.h"
#include "ydhost/UI.h"

namespace {

using Datamark::Interfaces::CDatamarkText;
using YDFC::YDObjects::YDRecordObj;

// The evaluator finds a tag's tagged object as the tag object tells it.
KDObjectHandle TaggedOfTag(KDObjectHandle tag) {
  return Datamark::Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, false);
}

class EditDataTest : public TagLayoutTest {
 protected:
  void SetUp() override {
    TagLayoutTest::SetUp();
    Datamark::Formula::CFormulaParser::SetTaggedObjectFinder(&TaggedOfTag);
  }
  void TearDown() override {
    Datamark::Formula::CFormulaParser::SetTaggedObjectFinder(nullptr);
    TagLayoutTest::TearDown();
  }
  // A tag on the room whose layout holds the room's name (a record field),
  // a Boolean, a pop-up and an integer entered by the user.
  KDObjectHandle TagWithFields() {
    Session("record room Room Seats integer 6");
    KDObjectHandle tag = Tag("tag", 6000);
    for (std::string line : {"context-menu tag 0", "edit-group", "text name 0 0 Name",
                             "text-link name \"#Room#.#Name#\"", "text flag 0 -300 Open",
                             "text use 0 -600 Use", "text seats 0 -900 Seats", "exit-group"})
      Session(line);
    UserField("flag", Datamark::Interfaces::eBooleanField, "False", {});
    UserField("use", Datamark::Interfaces::ePopupField, "Office", {"Office", "Storage"});
    UserField("seats", Datamark::Interfaces::eIntegerField, "4", {});
    return tag;
  }
  void UserField(const std::string& label, int32_t type, const char* value, std::vector<TXString> choices) {
    CDatamarkText link(Labelled(label));
    link.SetEnabled(true);
    link.SetCalculated(false);
    link.SetDataType(type);
    link.SetValue(TXString(value));
    link.SetChoices(choices);
    link.Save();
  }
  std::string Value(const std::string& label) { return Utf8(CDatamarkText(Labelled(label)).GetValue()); }
  std::string RoomField(const char* field) {
    KDObjectHandle record = YDRecordObj::FindRecordByFormatName(Labelled("room"), TXString("Room"));
    return record ? Utf8(YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).GetFieldString(TXString(field)))
                  : std::string("(no record)");
  }
  // A property of a set of the room as the IFC service reads it.
  std::string RoomIfcProperty(const char* pset, const char* property) {
    void* out = nullptr;
    EXPECT_EQ(host->Query(IID_IIFCSupport, &out), 0);
    auto* service = static_cast<IIFCSupport*>(out);
    TXString value;
    int16_t type = 0;
    const int32_t answer = service->IFC_GetPsetProp(Labelled("room"), TXString(pset), TXString(property), value, type);
    service->Release();
    return answer == 0 ? Utf8(value) : std::string("(none)");
  }
  // Runs the tag's "Edit Tag Data" item with the user's steps.
  void EditData(const std::string& steps) {
    Session("dialog-script for EditTagData " + steps);
    Session("context-menu tag 0");
    Session("dialog-dump last");
  }
  // The texts the tag draws (its regenerated members), joined by "|".
  std::string Shown(KDObjectHandle tag) {
    std::string out;
    std::vector<ydhost::ObjectId> open{ydhost::Document::IdOf(tag)};
    while (!open.empty()) {
      const ydhost::ObjectId id = open.back();
      open.pop_back();
      for (ydhost::ObjectId m : host->Doc().ListOf(id, ydhost::ListKind::Members)) {
        const ydhost::Object* o = host->Doc().Find(m);
        if (o->type == ydhost::kGroupNode) open.push_back(m);
        if (o->type == ydhost::kTextNode && o->text) out += ydhost::ToUtf8(o->text->chars) + "|";
      }
    }
    return out;
  }
  void ExpectUntouched() {
    EXPECT_EQ(RoomField("Name"), "Kitchen");
    EXPECT_EQ(Value("flag"), "False");
    EXPECT_EQ(Value("use"), "Office");
    EXPECT_EQ(Value("seats"), "4");
  }
};

TEST_F(EditDataTest, OkWritesEveryChangedRowToWhereItsValueComesFromAndUndoTakesItBack) {
  TagWithFields();
  EditData("set 3000 Pantry; set 1001 1; select 3002 1; set 3003 9; ok");
  EXPECT_NE(sessionOutput.find("\"Edit Tag Data\" from code by datamark: closed, result 1"), std::string::npos)
      << sessionOutput;
  // The record field goes into the room's record, the user fields into
  // their text links, in the forms those store.
  EXPECT_EQ(RoomField("Name"), "Pantry");
  EXPECT_EQ(Value("flag"), "True");
  EXPECT_EQ(Value("use"), "Storage");
  EXPECT_EQ(Value("seats"), "9");
  // One undo event holds it all.
  Session("undo");
  ExpectUntouched();
}

TEST_F(EditDataTest, IfcValuesAreEditedInTheirRowsAndWrittenBackOnOk) {
  for (const char* line : {"record room IfcSpace LongName text Big kitchen",
                           "record room Pset_SpaceCommon Reference text R-1"})
    Session(line);
  KDObjectHandle tag = Tag("tag", 6000);
  (void)tag;
  for (std::string line : {"context-menu tag 0", "edit-group", "text ref 0 0 Ref",
                           "text-link ref \"#IfcSpace#.#Pset_SpaceCommon#.#Reference#\"", "text long 0 -300 Long",
                           "text-link long \"#IfcSpace#.#IfcSpace#.#LongName#\"", "text gone 0 -600 Gone",
                           "text-link gone \"#IfcSpace#.#Pset_SpaceCommon#.#Category#\"", "exit-group"})
    Session(line);
  const auto ifc = [&](const char* pset, const char* property) {
    void* out = nullptr;
    EXPECT_EQ(host->Query(IID_IIFCSupport, &out), 0);
    auto* service = static_cast<IIFCSupport*>(out);
    TXString value;
    int16_t type = 0;
    const int32_t answer = std::string(pset) == "IfcSpace"
                               ? service->IFC_GetEntityProp(Labelled("room"), TXString(property), value, type)
                               : service->IFC_GetPsetProp(Labelled("room"), TXString(pset), TXString(property), value, type);
    service->Release();
    return answer == 0 ? Utf8(value) : std::string("(none)");
  };
  const size_t entityCalls = host->Log().Count("IIFCSupport::IFC_SetEntityProp"),
               propertyCalls = host->Log().Count("IIFCSupport::IFC_SetPsetProp");
  EditData("set 3000 R-2; set 3001 \"Small kitchen\"; ok");
  // Both go through the property call, the entity's attribute too.
  EXPECT_EQ(host->Log().Count("IIFCSupport::IFC_SetEntityProp"), entityCalls);
  EXPECT_EQ(host->Log().Count("IIFCSupport::IFC_SetPsetProp"), propertyCalls + 2);
  // The set's property and the entity's attribute were written; a property
  // the room lacks stays a row that cannot be edited.
  EXPECT_EQ(ifc("Pset_SpaceCommon", "Reference"), "R-2");
  EXPECT_EQ(ifc("IfcSpace", "LongName"), "Small kitchen");
  EXPECT_EQ(ifc("Pset_SpaceCommon", "Category"), "(none)");
  const size_t gone = sessionOutput.find("control 3002 ");
  ASSERT_NE(gone, std::string::npos) << sessionOutput;
  EXPECT_NE(sessionOutput.substr(gone, sessionOutput.find('\n', gone) - gone).find("disabled"), std::string::npos)
      << sessionOutput;
  // Undo takes both back.
  Session("undo");
  EXPECT_EQ(ifc("Pset_SpaceCommon", "Reference"), "R-1");
  EXPECT_EQ(ifc("IfcSpace", "LongName"), "Big kitchen");
}

// An enumerated IFC property is a pop-up of the IFC service's values with
// the undefined text last; choosing that text writes an empty value.
TEST_F(EditDataTest, AnIfcPopUpOffersTheServicesValuesAndTheUndefinedText) {
  for (const char* line : {"record room IfcDoor Name text D-1", "record room Pset_DoorCommon Status text EXISTING"})
    Session(line);
  Tag("tag", 6000);
  for (std::string line : {"context-menu tag 0", "edit-group", "text st 0 0 Status",
                           "text-link st \"#IfcDoor#.#Pset_DoorCommon#.#Status#\"", "exit-group"})
    Session(line);
  const auto status = [&]() { return RoomIfcProperty("Pset_DoorCommon", "Status"); };
  EditData("select 3000 2; ok");
  const ydhost::UIControl* popup = ydhost::UIModel::Of(*host).Dialogs().back()->Find(3000);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->kind, ydhost::UIControlKind::PullDown);
  std::vector<std::string> shown;
  for (const auto& c : popup->choices) shown.push_back(ydhost::ToUtf8(c));
  EXPECT_EQ(shown, (std::vector<std::string>{"NEW", "EXISTING", "DEMOLISH", "TEMPORARY", "<not defined>"}));
  EXPECT_EQ(status(), "DEMOLISH");
  EditData("select 3000 4; ok");
  EXPECT_EQ(status(), "");
  // An empty value opens on the undefined text.
  EditData("ok");
  EXPECT_EQ(ydhost::UIModel::Of(*host).Dialogs().back()->Find(3000)->SelectedChoice(), 4);
}

// Only a reference of a format and a field is a record field: one of three
// names (an IFC property) is not written back, even when its first two
// name a record of the room.
TEST_F(EditDataTest, OnlyAFormatAndAFieldMakeAnEditableRecordRow) {
  KDObjectHandle tag = TagWithFields();
  KDObjectHandle three = LayoutText("tag", "three", "#Room#.#Name#.#Extra#");
  size_t records = 0;
  for (const auto& row : Datamark::UI::BuildTagDataRows(tag, Labelled("room"))) {
    if (row.source == Datamark::UI::eRecordSource) ++records;
    if (row.text == three) EXPECT_NE(row.source, Datamark::UI::eRecordSource);
  }
  EXPECT_EQ(records, 1u);  // the room's name of the text "name"
}

TEST_F(EditDataTest, CancelWritesNothing) {
  TagWithFields();
  EditData("set 3000 Pantry; set 1001 1; select 3002 1; set 3003 9; cancel");
  EXPECT_NE(sessionOutput.find("closed, result 2"), std::string::npos) << sessionOutput;
  ExpectUntouched();
}

// A length or angle shown in a unit format is edited as its text, which is
// read in that format on OK; one without a format as the number itself.
TEST_F(EditDataTest, ANumberShownInAUnitFormatIsEditedAsItsText) {
  for (const char* line : {"record room Room Depth length 100", "record room Room Height length 100",
                           "record room Room Ratio real 3"})
    Session(line);
  Tag("tag", 6000);
  LayoutText("tag", "depth", "#Room#.#Depth##mm_2_1#");
  LayoutText("tag", "height", "#Room#.#Height#");
  // A plain number shown in a unit format is edited as its text too.
  LayoutText("tag", "ratio", "#Room#.#Ratio##mm_2_1#");
  EditData("set 3000 7.25; set 3001 8.5; set 3002 4.5; ok");
  EXPECT_EQ(RoomField("Depth"), "7.25") << sessionOutput;
  EXPECT_EQ(RoomField("Height"), "8.5") << sessionOutput;
  EXPECT_EQ(RoomField("Ratio"), "4.5") << sessionOutput;
}

TEST_F(EditDataTest, ATypedNonNumberIsRefusedWithABeepAndTheFocusOnIt) {
  TagWithFields();
  // OK with letters in the integer field keeps the dialog open; the user
  // then cancels. Nothing is written, not even the name typed before.
  EditData("set 3000 Pantry; set 3003 many; ok; cancel");
  EXPECT_NE(sessionOutput.find("closed, result 2"), std::string::npos) << sessionOutput;
  EXPECT_NE(sessionOutput.find("focus 3003"), std::string::npos) << sessionOutput;
  ExpectUntouched();
}

// A number row the user cannot edit is not checked on OK: its empty field
// could never be filled, so the dialog could never be confirmed.
TEST_F(EditDataTest, RowsShowTheValuesAndKindsOfTheirSources) {
  TagWithFields();
  EditData("cancel");
  // Labels end in ":" except the Boolean's, whose check box is the label.
  for (const char* line : {"control 1000 static-text \"Name:\"", "control 3000 edit-text \"Kitchen\"",
                           "control 1001 check-box \"Open\"", "control 3002 pull-down choices \"Office\"* \"Storage\"", "control 1003 static-text \"Seats:\"",
                           "control 3003 edit-integer \"4\""})
    EXPECT_NE(sessionOutput.find(line), std::string::npos) << line << "\n" << sessionOutput;
}

// A user field's row holds its value in the form of its kind: a Boolean
// and an integer only as such, with no value text; its flags keep their
// defaults (editable, and managed, which only a sequence row looks at).
TEST_F(EditDataTest, AUserRowKeepsItsValueInTheFormOfItsKind) {
  KDObjectHandle tag = TagWithFields();
  UserField("flag", Datamark::Interfaces::eBooleanField, "true", {});
  size_t users = 0;
  for (const auto& row : Datamark::UI::BuildTagDataRows(tag, Labelled("room"))) {
    if (row.source != Datamark::UI::eNoSource) continue;
    ++users;
    EXPECT_TRUE(row.value.editable) << Utf8(row.label);
    EXPECT_TRUE(row.value.manage) << Utf8(row.label);
    if (row.kind == Datamark::Utilities::eBooleanRow) {
      EXPECT_TRUE(row.value.boolean);
      EXPECT_EQ(Utf8(row.value.text), "");
    }
    if (row.kind == Datamark::Utilities::eIntegerRow) {
      EXPECT_EQ(row.value.integer, 4);
      EXPECT_EQ(Utf8(row.value.text), "");
    }
    if (row.kind == Datamark::Utilities::ePopupRow) {
      EXPECT_EQ(Utf8(row.value.text), "Office");
    }
  }
  EXPECT_EQ(users, 3u);
}

// Editing the data from the menu closes whatever event is still open, the
// events nested in it too, and leaves none open after it.
TEST_F(EditDataTest, EditingTheDataFromTheMenuClosesEveryOpenEventFirst) {
  TagWithFields();
  gSDK->BeginUndoEvent(21);
  gSDK->BeginUndoEvent(21);
  EditData("set 3000 Pantry; ok");
  EXPECT_EQ(RoomField("Name"), "Pantry");
  EXPECT_FALSE(gSDK->IsUndoEventOpen());
}

TEST_F(EditDataTest, ATagWithoutFieldsGetsTheAlertAndNoDialog) {
  Tag("tag", 6000);
  Session("context-menu tag");
  // Only the layout is offered; asked for its data all the same, the tag
  // answers with the alert and no dialog opens.
  EXPECT_EQ(sessionOutput.find("EditTagData"), std::string::npos) << sessionOutput;
  Session("setting DatamarkDB EditDialog 1");
  Session("special-edit tag 1");
  EXPECT_EQ(sessionOutput.find("Edit Tag Data\" from code"), std::string::npos) << sessionOutput;
  Session("alerts");
  EXPECT_NE(sessionOutput.find("The tag has no fields whose data can be edited."), std::string::npos) << sessionOutput;
}

// A tag that shows a field that cannot be edited has no data to edit: it
// gets the alert, and no dialog opens.
TEST_F(EditDataTest, ATagShowingOnlyAFieldThatCannotBeEditedGetsTheAlert) {
  Tag("tag", 6000);
  for (std::string line : {"context-menu tag 0", "edit-group", "text gone 0 0 Gone",
                           "text-link gone \"#IfcSpace#.#Pset_SpaceCommon#.#Category#\"", "exit-group"})
    Session(line);
  ASSERT_TRUE(Datamark::Utilities::CProfileGroupChecker(Labelled("tag")).HasShownField());
  Session("setting DatamarkDB EditDialog 1");
  Session("dialog-script for EditTagData cancel");
  sessionOutput.clear();
  Session("special-edit tag 1");
  EXPECT_EQ(sessionOutput.find("Edit Tag Data\" from code"), std::string::npos) << sessionOutput;
  Session("alerts");
  EXPECT_NE(sessionOutput.find("The tag has no fields whose data can be edited."), std::string::npos) << sessionOutput;
}

TEST_F(EditDataTest, TheChooseComponentDialogAsksUntilAChoiceIsRememberedThenTheChoiceStands) {
  TagWithFields();
  // Nothing saved: the dialog asks; the user keeps "data" and picks "opens
  // the Edit Tag Data dialog" as what editing does from now on.
  Session("dialog-script for ChooseTagComponent select 8 1; ok");
  Session("dialog-script for EditTagData set 3000 Pantry; ok");
  Session("special-edit tag 1");
  EXPECT_EQ(RoomField("Name"), "Pantry");
  sessionOutput.clear();
  Session("setting DatamarkDB EditDialog");
  EXPECT_NE(sessionOutput.find("EditDialog: 1"), std::string::npos) << sessionOutput;
  // The next edit goes straight to the data, and the tag is drawn again
  // with it.
  Session("dialog-script for EditTagData set 3000 Hall; ok");
  Session("special-edit tag 1");
  EXPECT_EQ(RoomField("Name"), "Hall");
  EXPECT_NE(Shown(Labelled("tag")).find("Hall|"), std::string::npos) << Shown(Labelled("tag"));
  sessionOutput.clear();
  Session("dialog-dump all");
  // One choose-component dialog, two edit-tag-data dialogs.
  const std::string chooser = "from Datamark/DialogLayout/DlgChooseComponent.ys";
  const size_t first = sessionOutput.find(chooser);
  EXPECT_NE(first, std::string::npos) << sessionOutput;
  EXPECT_EQ(sessionOutput.find(chooser, first + 1), std::string::npos) << sessionOutput;
  // A cancelled choice changes nothing and edits nothing.
  Session("setting DatamarkDB EditDialog 0");
  Session("dialog-script for ChooseTagComponent select 8 2; cancel");
  Session("special-edit tag 1");
  sessionOutput.clear();
  Session("setting DatamarkDB EditDialog");
  EXPECT_NE(sessionOutput.find("EditDialog: 0"), std::string::npos) << sessionOutput;
  EXPECT_EQ(RoomField("Name"), "Hall");
}

// The host asked to edit the tag's layout: the tag asks what to edit. The
// layout is left to the host, which prepares it before it enters; data are
// edited by the tag, which then regenerates itself.
TEST_F(EditDataTest, EditingTheTagsSpecialGroupAsksWhatToEdit) {
  TagWithFields();
  sessionOutput.clear();
  Session("dialog-script for ChooseTagComponent select 6 1; ok");
  Session("edit-special-group tag");
  EXPECT_NE(sessionOutput.find("editing the profile group of tag"), std::string::npos) << sessionOutput;
  Session("exit-group");
  sessionOutput.clear();
  Session("dialog-script for ChooseTagComponent select 5 1; ok");
  Session("dialog-script for EditTagData set 3000 Pantry; ok");
  const size_t reset = host->Log().Count("ISDK::ResetObject");
  Session("edit-special-group tag");
  EXPECT_NE(sessionOutput.find("the object's provider took the edit\n"), std::string::npos) << sessionOutput;
  EXPECT_EQ(sessionOutput.find("editing the profile group"), std::string::npos) << sessionOutput;
  EXPECT_EQ(RoomField("Name"), "Pantry");
  EXPECT_EQ(host->Log().Count("ISDK::ResetObject") - reset, 1u);
  // A cancelled edit changes nothing.
  sessionOutput.clear();
  Session("dialog-script for ChooseTagComponent select 5 1; ok");
  Session("dialog-script for EditTagData cancel");
  Session("edit-special-group tag");
  EXPECT_NE(sessionOutput.find("the object's provider took the edit"), std::string::npos) << sessionOutput;
  EXPECT_EQ(sessionOutput.find("changed it"), std::string::npos) << sessionOutput;
  EXPECT_EQ(RoomField("Name"), "Pantry");
  // An empty layout: its placeholder goes when the host enters it.
  KDObjectHandle empty = Tag("empty", 6000);
  KDObjectHandle emptyLayout = JD_GetCustomObjectProfileGroup(gHostCallBack, empty);
  ASSERT_NE(gSDK->GetFirstMemberObject(emptyLayout), nullptr);
  sessionOutput.clear();
  Session("dialog-script for ChooseTagComponent select 6 1; ok");
  Session("edit-special-group empty");
  EXPECT_NE(sessionOutput.find("editing the profile group of empty"), std::string::npos) << sessionOutput;
  EXPECT_EQ(gSDK->GetFirstMemberObject(emptyLayout), nullptr);
  Session("exit-group");
}

// An incrementing row takes its start, increment and next value from its
// code, cut at the first '_' from the start's place and at the last '_':
// a code with a single '_' after its start has no increment text (0).
TEST_F(EditDataTest, AnIncrementingRowTakesItsSettingsFromItsCode) {
  KDObjectHandle tag = Tag("tag", 6000);
  const struct {
    const char* code;
    const char *start, *value;
    int32_t increment;
  } cases[] = {
      {"#INC_INT_1_1_5#", "1", "5", 1},
      {"#INC_INT_10_-2_006#", "10", "006", -2},
      {"#INC_LC_a_2_c#", "a", "c", 2},
      {"#INC_UC_AB_1_#", "AB", "", 1},
      {"#INC_INT_1_5#", "1", "5", 0},
  };
  for (const auto& c : cases) {
    KDObjectHandle text = LayoutText("tag", "seq", c.code);
    int rows = 0;
    for (const auto& row : Datamark::UI::BuildTagDataRows(tag, Labelled("room"))) {
      if (row.text != text) continue;
      ++rows;
      EXPECT_EQ(row.kind, Datamark::Utilities::eIncrementingRow) << c.code;
      EXPECT_EQ(Utf8(row.startText), c.start) << c.code;
      EXPECT_EQ(Utf8(row.nextValueText), c.value) << c.code;
      EXPECT_EQ(row.increment, c.increment) << c.code;
    }
    EXPECT_EQ(rows, 1) << c.code;
    Session("delete seq");
  }
}

// A typed value belongs to its sequence from the start on in the direction
// of the increment; a sequence that does not move takes its start only. A
// refused value beeps once and puts the focus on the row's value field.
class SequenceValueTest : public DatamarkHostTest {};
TEST_F(SequenceValueTest, AValueLiesInItsSequenceFromTheStartInTheIncrementsDirection) {
  const struct {
    int32_t kind;
    const char *value, *start;
    int32_t increment;
    bool valid;
  } cases[] = {
      {Datamark::Utilities::eIntegerSequence, "3", "1", 1, true},
      {Datamark::Utilities::eIntegerSequence, "1", "1", 1, true},
      {Datamark::Utilities::eIntegerSequence, "0", "1", 1, false},
      {Datamark::Utilities::eIntegerSequence, "0", "1", -1, true},
      {Datamark::Utilities::eIntegerSequence, "3", "1", -1, false},
      {Datamark::Utilities::eIntegerSequence, "1", "1", 0, true},
      {Datamark::Utilities::eIntegerSequence, "2", "1", 0, false},
      {Datamark::Utilities::eLowerCaseSequence, "C", "a", 1, true},  // put in the sequence's case
      {Datamark::Utilities::eLowerCaseSequence, "a", "c", 1, false},
      {Datamark::Utilities::eUpperCaseSequence, "b1", "A", 1, false},  // no letter text
  };
  for (const auto& c : cases) {
    Datamark::UI::STagDataRow row;
    row.sequenceKind = c.kind;
    row.value.text = TXString(c.value);
    row.startText = TXString(c.start);
    row.increment = c.increment;
    std::vector<Datamark::UI::STagDataRow> rows{Datamark::UI::STagDataRow(), row};
    const size_t beeps = host->Log().Count("ISDK::Beep"), focus = host->Log().Count("ISDK::SetFocusOnControl");
    EXPECT_EQ(Datamark::UI::ValidateSequenceRow(0, rows, 1), c.valid)
        << c.value << " from " << c.start << " by " << c.increment;
    // The focus goes to the dialog the row belongs to; none is open here.
    std::erase(violations, std::string("no dialog 0"));
    EXPECT_EQ(host->Log().Count("ISDK::Beep"), beeps + (c.valid ? 0 : 1)) << c.value;
    EXPECT_EQ(host->Log().Count("ISDK::SetFocusOnControl"), focus + (c.valid ? 0 : 1)) << c.value;
  }
}

// The tag form puts the row's value after the code's last '_'; the style
// form writes the kind the style's code holds (whatever the row's own code
// is) with the row's start, increment and next value, and leaves any other
// token, also one in other letter case, as it is.
TEST(IncrementCodeTest, TheTagFormCarriesTheValueAndTheStyleFormTheSettings) {
  using Datamark::UI::eStyleForm;
  using Datamark::UI::eTagForm;
  const struct {
    const char* token;
    Datamark::UI::IncrementForm form;
    const char* code;
  } cases[] = {
      {"#INC_INT_3_1_5#", eTagForm, "#INC_INT_3_1_7#"},
      {"#INC_UC_B_1_C#", eTagForm, "#INC_UC_B_1_7#"},
      {"#INC_INT_1_1_1#", eStyleForm, "#INC_INT_a_-2_x#"},
      {"#INC_LC_a_1_a#", eStyleForm, "#INC_LC_a_-2_x#"},
      {"#INC_UC_A_1_A#", eStyleForm, "#INC_UC_a_-2_x#"},
      {"#N#", eStyleForm, "#N#"},
      {"#inc_int_1_1_1#", eStyleForm, "#inc_int_1_1_1#"},
  };
  Datamark::UI::STagDataRow row;
  row.sequenceKind = Datamark::Utilities::eIntegerSequence;
  row.value.text = TXString("7");
  row.startText = TXString("a");
  row.increment = -2;
  row.nextValueText = TXString("x");
  for (const auto& c : cases)
    EXPECT_EQ(Utf8(Datamark::UI::NewIncrementCode(TXString(c.token), row, c.form)), c.code) << c.token;
}

// A sequence row always has its manage button; without a style text to
// manage the sequence by, the button is disabled.
TEST_F(EditDataTest, ASequenceRowWithoutAStyleTextHasItsManageButtonDisabled) {
  Tag("tag", 6000);
  for (std::string line : {"context-menu tag 0", "edit-group", "text seq 0 0 S", "text-link seq \"#INC_INT_1_1_4#\"",
                           "exit-group"})
    Session(line);
  EditData("cancel");
  EXPECT_NE(sessionOutput.find("control 4000 push-button \"Manage...\" disabled"), std::string::npos)
      << sessionOutput;
}

// The rows stand one below the other, the first row's label first; each
// value control (a sequence's group) stands right of its label, in the left
// edge's alignment group 0 and bound to the dialog's left and right edges. A
// sequence's field is the first item of its group with the manage button
// right of it, bound to the right edge only. A Boolean row is its three-state
// check box alone.
TEST_F(EditDataTest, TheRowsAreLaidOutLabelsBelowEachOtherAndValuesRightOfThem) {
  TagWithFields();
  LayoutText("tag", "seq", "#INC_INT_1_1_4#");
  EditData("cancel");
  const ydhost::UIDialog& dialog = *ydhost::UIModel::Of(*host).Dialogs().back();
  auto bound = [](const ydhost::UIControl& c, bool left, bool right) {
    return c.bindings[0] == left && c.bindings[1] == right && !c.bindings[2] && !c.bindings[3];
  };
  auto right = [](const ydhost::UIControl& c, int32_t reference) {
    return c.placement == ydhost::UIPlacement::Right && c.reference == reference && c.indent == 0 && c.spacing == 0;
  };
  int booleans = 0, sequences = 0, rows = 0;
  for (int32_t i = 0; const ydhost::UIControl* label = dialog.Find(1000 + i); ++i, ++rows) {
    if (i == 0)
      EXPECT_EQ(label->placement, ydhost::UIPlacement::First);
    else
      EXPECT_TRUE(label->placement == ydhost::UIPlacement::Below && label->reference == 999 + i &&
                  label->spacing == 0)
          << i;
    if (label->kind == ydhost::UIControlKind::CheckBox) {
      ++booleans;
      EXPECT_EQ(label->values.count(400), 1u) << i;  // three-state
      EXPECT_EQ(dialog.Find(3000 + i), nullptr) << i;
      continue;
    }
    const ydhost::UIControl* group = dialog.Find(2000 + i);
    const ydhost::UIControl* field = dialog.Find(3000 + i);
    ASSERT_NE(field, nullptr) << i;
    const ydhost::UIControl& value = group ? *group : *field;
    EXPECT_TRUE(right(value, 1000 + i)) << i;
    EXPECT_TRUE(bound(value, true, true)) << i;
    ASSERT_EQ(value.alignments.size(), 1u) << i;
    EXPECT_TRUE(value.alignments[0].edge == 'L' && value.alignments[0].group == 0 && value.alignments[0].mode == 0)
        << i;
    if (!group) continue;
    ++sequences;
    EXPECT_TRUE(field->placement == ydhost::UIPlacement::FirstInGroup && field->reference == 2000 + i) << i;
    EXPECT_TRUE(bound(*field, true, true)) << i;
    const ydhost::UIControl* manage = dialog.Find(4000 + i);
    ASSERT_NE(manage, nullptr) << i;
    EXPECT_TRUE(right(*manage, 3000 + i)) << i;
    EXPECT_TRUE(bound(*manage, false, true)) << i;
  }
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(booleans, 1);
  EXPECT_EQ(sequences, 1);
}

TEST_F(EditDataTest, ASequenceValueIsWrittenIntoTheTagsOwnCodeWhenItLiesInTheSequence) {
  Tag("tag", 6000);
  for (std::string line : {"context-menu tag 0", "edit-group", "text no 0 0 No", "text-link no \"No. #INC_INT_3_1_5#\"",
                           "text letter 0 -300 L", "text-link letter \"#INC_UC_B_1_C#\"", "exit-group"})
    Session(line);
  auto formula = [&](const char* label) { return Formula(Labelled(label)); };
  // Below the start, and digits in a letter sequence: refused, nothing written.
  // "No. " and its code are a summary row and the code's row.
  EditData("set 3001 2; ok; set 3001 9; set 3002 7; ok; cancel");
  EXPECT_NE(sessionOutput.find("closed, result 2"), std::string::npos) << sessionOutput;
  EXPECT_NE(sessionOutput.find("focus 3002"), std::string::npos) << sessionOutput;
  EXPECT_EQ(formula("no"), "No. #INC_INT_3_1_5#");
  EXPECT_EQ(formula("letter"), "#INC_UC_B_1_C#");
  // In the sequence: the code carries the new value, a letter in the
  // sequence's case.
  EditData("set 3001 12; set 3002 d; ok");
  EXPECT_NE(sessionOutput.find("closed, result 1"), std::string::npos) << sessionOutput;
  EXPECT_EQ(formula("no"), "No. #INC_INT_3_1_12#");
  EXPECT_EQ(formula("letter"), "#INC_UC_B_1_D#");
}

// Two codes in one formula: the first grows by a digit and the second,
// written after it, is found where it now stands.
TEST_F(EditDataTest, ALongerFirstCodeMovesTheSecondCodeOfTheSameFormula) {
  Tag("tag", 6000);
  for (std::string line : {"context-menu tag 0", "edit-group", "text no 0 0 No",
                           "text-link no \"#INC_INT_1_1_5# of #INC_INT_1_1_8#\"", "exit-group"})
    Session(line);
  EditData("set 3001 12; set 3002 9; ok");
  EXPECT_NE(sessionOutput.find("closed, result 1"), std::string::npos) << sessionOutput;
  EXPECT_EQ(Formula(Labelled("no")), "#INC_INT_1_1_12# of #INC_INT_1_1_9#");
}

// A field that is one reference gets one row; a reference among other text
// gets a disabled summary of the whole text and an indented row named after
// what the reference reads; text alone gets the summary only.
TEST_F(EditDataTest, AReferenceAmongTextIsSummedUpAndNamedInItsOwnRow) {
  KDObjectHandle tag = Tag("tag", 6000);
  // A record field is named by the label its format gives it.
  {
    YDFC::YDObjects::YDRecordFormatObj format(gSDK->GetNamedObject(TXString("Room")),
                                              YDFC::YDObjects::kRecordKindOrdinary);
    ASSERT_TRUE(format.SetFieldDisplayName(format.GetFieldIndexUncached(TXString("Name")), TXString("Room name")));
  }
  const struct {
    const char* definition;
    std::vector<std::string> rows;  // label, indent, editable, kind, element index, value text
  } cases[] = {
      {"#Room#.#Name#", {"X|0|1|0|0|Kitchen"}},
      {"#Room#.#Name# m", {"X|0|0|0|-1|Kitchen m", "X - Room name|2|1|0|0|Kitchen"}},
      {"#L#: #AREA#", {"X|0|0|0|-1|", "X - Layer|2|0|0|0|", "X - Area|2|0|0|2|"}},
      {"plain words", {"X|0|0|0|-1|plain words"}},
  };
  for (const auto& c : cases) {
    KDObjectHandle text = LayoutText("tag", "field", c.definition);
    std::vector<std::string> rows;
    for (const auto& row : Datamark::UI::BuildTagDataRows(tag, Labelled("room")))
      if (row.text == text) {
        // Texts that depend on the document's layer and units are not compared.
        const bool own = c.definition[1] != 'L';
        rows.push_back(Utf8(row.label) + "|" + std::to_string(row.indent) + "|" + std::to_string(row.value.editable) + "|" +
                       std::to_string(row.kind) + "|" + std::to_string(row.elementIndex) + "|" +
                       (own ? Utf8(row.value.text) : std::string()));
      }
    EXPECT_EQ(rows, c.rows) << c.definition;
    Session("delete field");
  }
}

// The tagged object's name, the scale of the tag's place and the
// descriptions of the tagged object's layer and class are edited in their
// rows and written back there.
TEST_F(EditDataTest, ValuesOfTheTagsPlaceAreWrittenWhereTheTagAllowsIt) {
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle name = LayoutText("tag", "name", "#N#");
  KDObjectHandle scale = LayoutText("tag", "scale", "#SCALE#");
  KDObjectHandle layer = LayoutText("tag", "layer", "#LD#");
  KDObjectHandle klass = LayoutText("tag", "class", "#CD#");
  int found = 0;
  for (const auto& row : Datamark::UI::BuildTagDataRows(tag, Labelled("room"))) {
    if (row.text == name || row.text == scale || row.text == layer || row.text == klass) {
      ++found;
      EXPECT_EQ(row.source, Datamark::UI::eFunctionSource);
      EXPECT_TRUE(row.value.editable);
      EXPECT_EQ(row.kind, row.text == scale ? Datamark::Utilities::eRealRow : Datamark::Utilities::eTextRow);
    }
  }
  EXPECT_EQ(found, 4);
  EditData("set 3000 Larder; set 3001 50; set 3002 \"Ground floor\"; set 3003 \"Plain rooms\"; ok");
  EXPECT_NE(sessionOutput.find("closed, result 1"), std::string::npos) << sessionOutput;
  EXPECT_EQ(Utf8(YDFC::YDObjects::YDObject(Labelled("room")).GetObjectName()), "Larder");
  EXPECT_DOUBLE_EQ(Datamark::Utilities::GetObjectScale(tag), 50);
  TXString description;
  gSDK->GetObjectDescription(Datamark::Utilities::GetEnclosingLayer(Labelled("room")), description);
  EXPECT_EQ(Utf8(description), "Ground floor");
  EXPECT_EQ(Utf8(YDFC::YDObjects::YDObject(Labelled("room")).GetObjectClass().GetDescription()), "Plain rooms");
  // The class object's type code decides whether its description is read.
  host->SDK().On<YDFC::SDKOps::GetHandleType>([](KDObjectHandle) { return int16_t(0); });
  EXPECT_EQ(Utf8(YDFC::YDObjects::YDObject(Labelled("room")).GetObjectClass().GetDescription()), "Plain rooms");
  host->SDK().On<YDFC::SDKOps::GetObjectTypeCode>([](KDObjectHandle) { return int16_t(3); });
  EXPECT_EQ(Utf8(YDFC::YDObjects::YDObject(Labelled("room")).GetObjectClass().GetDescription()), "");
}

// A record field's row kind follows its host field type, the table of
// fields whose value their object keeps, and the types the space object
// gives its fields (only for the format of exactly that name).
TEST_F(EditDataTest, RecordFieldRowsTakeTheirKindFromTheFieldType) {
  for (const char* line : {"record room Television CasingList text Oak", "record room Televisions CasingList text Oak",
                           "record room Room Seats integer 6", "record room Room Open boolean True",
                           "record room Room Zone class NoSuchClass", "record room Room Style class None",
                           "record room Room Level layer Ground", "record room Room Owner handle 0",
                           "record room Space Area real 12.5"})
    Session(line);
  KDObjectHandle tag = Tag("tag", 6000);
  const struct {
    const char* definition;
    int32_t kind;
    uint8_t style;
    const char* text;  // the value text the row starts with
    int16_t classSelection;
  } cases[] = {
      {"#Television#.#CasingList#", Datamark::Utilities::eReadOnlyRow, 0, "Oak", -1},
      // The names of the fields their object keeps are told apart ignoring case.
      {"#TELEVISION#.#casinglist#", Datamark::Utilities::eReadOnlyRow, 0, "Oak", -1},
      {"#Televisions#.#CasingList#", Datamark::Utilities::eTextRow, 0, "Oak", -1},
      {"#Room#.#Seats#", Datamark::Utilities::eIntegerRow, 0, "6", -1},
      {"#Room#.#Open#", Datamark::Utilities::eBooleanRow, 0, nullptr, -1},
      // A class text that names no class is cleared: the chooser's extra item.
      {"#Room#.#Zone#", Datamark::Utilities::eClassRow, 0, "", 1},
      {"#Room#.#Style#", Datamark::Utilities::eClassRow, 0, "None", -1},
      {"#Room#.#Level#", Datamark::Utilities::eLayerRow, 0, "Ground", -1},
      {"#Room#.#Owner#", Datamark::Utilities::eReadOnlyRow, 0, nullptr, -1},
      {"#Space#.#Area#", Datamark::Utilities::eRealRow, 11, nullptr, -1},
  };
  for (const auto& c : cases) {
    KDObjectHandle text = LayoutText("tag", "field", c.definition);
    int rows = 0;
    for (const auto& row : Datamark::UI::BuildTagDataRows(tag, Labelled("room"))) {
      if (row.text != text) continue;
      ++rows;
      EXPECT_EQ(row.source, Datamark::UI::eRecordSource) << c.definition;
      EXPECT_EQ(row.kind, c.kind) << c.definition;
      EXPECT_EQ(row.value.style, c.style) << c.definition;
      if (c.text) EXPECT_EQ(Utf8(row.value.text), c.text) << c.definition;
      EXPECT_EQ(row.value.classSelection, c.classSelection) << c.definition;
      if (c.kind == Datamark::Utilities::eBooleanRow) EXPECT_TRUE(row.value.boolean) << c.definition;
      if (c.kind == Datamark::Utilities::eRealRow) EXPECT_DOUBLE_EQ(row.value.real, 12.5) << Utf8(row.value.text);
    }
    EXPECT_EQ(rows, 1) << c.definition;
    Session("delete field");
  }
}

// A pop-up parameter of a plug-in object offers the choices its object's
// definition gives (shown by their display texts), not the format's own.
TEST_F(EditDataTest, APluginObjectsPopUpOffersItsDefinitionsChoices) {
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle text = LayoutText("tag", "leader", "#Data Tag#.#Leader Type#");
  const size_t asked = host->Log().Count("ServesFormat");
  std::vector<std::string> shown;
  for (const auto& row : Datamark::UI::BuildTagDataRows(tag, Labelled("room")))
    if (row.text == text) {
      EXPECT_EQ(row.source, Datamark::UI::eRecordSource);
      EXPECT_EQ(row.kind, Datamark::Utilities::ePopupRow);
      for (const auto& c : row.value.choices) shown.push_back(Utf8(c));
    }
  EXPECT_GT(host->Log().Count("ServesFormat"), asked);
  EXPECT_EQ(shown, (std::vector<std::string>{"Line", "Arc", "Bezier"}));
  // A format of the document's own keeps its list.
  Session("record room Room Finish popup Oak");
  {
    ydhost::Document& doc = host->Doc();
    for (auto& f : ydhost::Own(doc.Change(doc.FindNamed(u"Room")).format).fields)
      if (f.name == u"Finish") f.choices = {{u"Oak", u"Oak wood"}, {u"Ash", u"Ash wood"}};
  }
  KDObjectHandle finish = LayoutText("tag", "finish", "#Room#.#Finish#");
  shown.clear();
  for (const auto& row : Datamark::UI::BuildTagDataRows(tag, Labelled("room")))
    if (row.text == finish) {
      for (const auto& c : row.value.choices) shown.push_back(Utf8(c));
      EXPECT_EQ(Utf8(row.value.text), "Oak wood");  // the stored key shown by its text
    }
  EXPECT_EQ(shown, (std::vector<std::string>{"Oak wood", "Ash wood"}));
}

// A format the host's definition service serves stores the string before
// the last one of its key and display list that equals the chosen text: of
// two choices showing the same text, the later one's key.
TEST_F(EditDataTest, AServedPopUpStoresTheKeyBeforeTheLastStringEqualToTheChoice) {
  class Served final : public IParametricChoiceService {
   public:
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    bool GetChoices(int16_t id, size_t, TXStringArray& out, bool) override {
      if (id != 7) return false;
      out.Clear();
      for (const char* s : {"k-office", "Office", "k-store", "Storage", "k-late", "Office"}) out.Append(TXString(s));
      return true;
    }
    void GetObjectTypes(std::vector<PluginObjectTypeEntry>& out) override { out.clear(); }
    void GetTypeParameters(int32_t, std::vector<PluginParameterEntry>& out) override { out.clear(); }
    bool GetFolderPath(int32_t, int32_t, const TXString&, TXString&) override { return false; }
    void SetScriptProgressShown(bool) override {}
    int32_t ServesFormat(const TXString& name, int16_t& id) override {
      if (!name.EqualNoCase(TXString("Room"))) return 1;
      id = 7;
      return 0;
    }
  };
  static Served served;
  Session("record room Room Use popup k-store");
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle use = LayoutText("tag", "use", "#Room#.#Use#");
  host->AddService(IID_IParametricChoiceService, &served);
  std::vector<Datamark::UI::STagDataRow> rows = Datamark::UI::BuildTagDataRows(tag, Labelled("room"));
  size_t found = 0;
  for (auto& row : rows)
    if (row.text == use) {
      ++found;
      ASSERT_EQ(row.kind, Datamark::Utilities::ePopupRow);
      EXPECT_EQ(Utf8(row.value.text), "Storage");  // the stored key shown by its text
      row.value.text = TXString("office");
    }
  ASSERT_EQ(found, 1u);
  ASSERT_TRUE(Datamark::UI::WriteTagData(tag, Labelled("room"), rows));
  EXPECT_EQ(RoomField("Use"), "k-late");
}

// Only the rows the user changed go into records: an untouched number was
// read back from the rounded text the tag shows, and writing it would put
// that rounding into the record in place of the stored value.
TEST_F(EditDataTest, AnUntouchedRecordNumberKeepsItsStoredValue) {
  Session("record room Room Ratio real 2.3456789");
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle ratio = LayoutText("tag", "ratio", "#Room#.#Ratio#");
  KDObjectHandle name = LayoutText("tag", "name", "#Room#.#Name#");
  const std::string stored = RoomField("Ratio");
  std::vector<Datamark::UI::STagDataRow> rows = Datamark::UI::BuildTagDataRows(tag, Labelled("room"));
  for (auto& row : rows) {
    if (row.text == ratio) {
      ASSERT_EQ(row.kind, Datamark::Utilities::eRealRow);
      EXPECT_NE(Utf8(row.value.text), stored) << "the tag shows the number rounded";
    }
    if (row.text == name) row.value.text = TXString("Pantry");
  }
  ASSERT_TRUE(Datamark::UI::WriteTagData(tag, Labelled("room"), rows));
  EXPECT_EQ(RoomField("Name"), "Pantry");
  EXPECT_EQ(RoomField("Ratio"), stored);
}

// Nor does an untouched IFC real: it would go back as "%f", six decimals,
// and lose the digits beyond them.
TEST_F(EditDataTest, AnUntouchedIfcRealKeepsItsStoredValue) {
  for (const char* line : {"record room IfcSpace LongName text Big kitchen",
                           "record room Pset_SpaceCommon GrossPlannedArea real 2.3456789"})
    Session(line);
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle area = LayoutText("tag", "area", "#IfcSpace#.#Pset_SpaceCommon#.#GrossPlannedArea#");
  KDObjectHandle name = LayoutText("tag", "name", "#Room#.#Name#");
  const std::string stored = RoomIfcProperty("Pset_SpaceCommon", "GrossPlannedArea");
  ASSERT_EQ(stored, "2.3456789");
  std::vector<Datamark::UI::STagDataRow> rows = Datamark::UI::BuildTagDataRows(tag, Labelled("room"));
  size_t found = 0;
  for (auto& row : rows) {
    if (row.text == area) {
      ++found;
      EXPECT_EQ(row.source, Datamark::UI::eIfcSource);
      EXPECT_EQ(row.kind, Datamark::Utilities::eRealRow);
      EXPECT_TRUE(row.value.editable);
    }
    if (row.text == name) {
      ++found;
      row.value.text = TXString("Pantry");
    }
  }
  ASSERT_EQ(found, 2u);
  ASSERT_TRUE(Datamark::UI::WriteTagData(tag, Labelled("room"), rows));
  EXPECT_EQ(RoomField("Name"), "Pantry");
  EXPECT_EQ(RoomIfcProperty("Pset_SpaceCommon", "GrossPlannedArea"), stored);
}

// The change test compares the class chooser's selection itself: a class
// row whose chooser was set counts as changed and is written, also with
// the text it had (here one the record no longer holds).
TEST_F(EditDataTest, AClassRowWhoseChooserWasSetCountsAsChanged) {
  Session("record room Room Zone class Other");
  KDObjectHandle tag = Tag("tag", 6000);
  Datamark::UI::STagDataRow row;
  row.text = LayoutText("tag", "zone", "#Room#.#Zone#");
  row.kind = Datamark::Utilities::eClassRow;
  row.source = Datamark::UI::eRecordSource;
  row.record = TXString("Room");
  row.field = TXString("Zone");
  row.initial.text = row.value.text = TXString("None");
  row.value.classSelection = 3;
  EXPECT_TRUE(Datamark::UI::IsRowChanged(row));
  std::vector<Datamark::UI::STagDataRow> rows{row};
  ASSERT_TRUE(Datamark::UI::WriteTagData(tag, Labelled("room"), rows));
  EXPECT_EQ(RoomField("Zone"), "None");
}

// A scale of zero is no scale: the viewport whose annotations hold the tag
// keeps its own; a scale above zero is written.
TEST_F(EditDataTest, AScaleOfZeroLeavesTheViewportsScale) {
  KDObjectHandle tag = Tag("tag", 6000);
  Datamark::UI::STagDataRow row;
  row.text = LayoutText("tag", "scale", "#SCALE#");
  Session("viewport vp 0 0 50");
  Session("annotate tag vp");
  const double scale = Datamark::Utilities::GetObjectScale(tag);
  ASSERT_GT(scale, 0);
  row.element = Datamark::Formula::CFormulaLexer(TXString("#SCALE#")).GetElements(nullptr, nullptr).front();
  row.kind = Datamark::Utilities::eRealRow;
  row.source = Datamark::UI::eFunctionSource;
  row.initial.real = scale;
  for (const double typed : {0.0, 25.0}) {
    row.value.real = typed;
    std::vector<Datamark::UI::STagDataRow> rows{row};
    ASSERT_TRUE(Datamark::UI::WriteTagData(tag, nullptr, rows));
    EXPECT_DOUBLE_EQ(Datamark::Utilities::GetObjectScale(tag), typed > 0 ? typed : scale) << typed;
  }
}

// "Space" is compared exactly: a format "space" keeps the host's type.
TEST_F(EditDataTest, OnlyTheFormatNamedSpaceExactlyTakesTheSpaceFieldTypes) {
  Session("record room space Area text 12.5");
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle text = LayoutText("tag", "field", "#space#.#Area#");
  int rows = 0;
  for (const auto& row : Datamark::UI::BuildTagDataRows(tag, Labelled("room")))
    if (row.text == text) {
      ++rows;
      EXPECT_EQ(row.kind, Datamark::Utilities::eTextRow);
    }
  EXPECT_EQ(rows, 1);
}

// The class chooser offers the extra item, selected for a class text that
// names no class; choosing it stores an empty text, a class its name. The
// layer chooser offers the document's layers.
TEST_F(EditDataTest, ClassAndLayerFieldsAreChosenInTheirChoosers) {
  for (const char* line : {"record room Room Zone class NoSuchClass", "record room Room Level layer Nowhere"}) Session(line);
  KDObjectHandle tag = Tag("tag", 6000);
  LayoutText("tag", "zone", "#Room#.#Zone#");
  LayoutText("tag", "level", "#Room#.#Level#");
  (void)tag;
  EditData("ok");
  const ydhost::UIDialog* dialog = ydhost::UIModel::Of(*host).Dialogs().back().get();
  const ydhost::UIControl* zone = dialog->Find(3000);
  const ydhost::UIControl* level = dialog->Find(3001);
  ASSERT_NE(zone, nullptr);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(zone->kind, ydhost::UIControlKind::PullDown);
  ASSERT_EQ(level->kind, ydhost::UIControlKind::PullDown);
  std::vector<std::string> classes, layers;
  for (const auto& c : zone->choices) classes.push_back(ydhost::ToUtf8(c));
  for (const auto& c : level->choices) layers.push_back(ydhost::ToUtf8(c));
  ASSERT_GT(classes.size(), 1u) << sessionOutput;
  EXPECT_EQ(classes[size_t(zone->SelectedChoice())], "<Object Class>") << sessionOutput;
  EXPECT_FALSE(layers.empty());
  // Nothing changed: the stored texts stay.
  EXPECT_EQ(RoomField("Zone"), "NoSuchClass");
  EXPECT_EQ(RoomField("Level"), "Nowhere");
  // A class chosen is stored by its name; the extra item as an empty text.
  size_t none = 0;
  while (none < classes.size() && classes[none] != "None") ++none;
  ASSERT_LT(none, classes.size()) << sessionOutput;
  EditData("select 3000 " + std::to_string(none) + "; select 3001 0; ok");
  EXPECT_EQ(RoomField("Zone"), "None");
  EXPECT_EQ(RoomField("Level"), layers.front());
  size_t extra = 0;
  while (extra < classes.size() && classes[extra] != "<Object Class>") ++extra;
  EditData("select 3000 " + std::to_string(extra) + "; ok");
  EXPECT_EQ(RoomField("Zone"), "");
}

// An IFC Boolean without a value starts in the check box's third state,
// keyed by the field's definition; left so, nothing is written; set by the
// user, it is written even when set to off.
TEST_F(EditDataTest, AnUndefinedIfcBooleanStartsInTheThirdState) {
  for (const char* line : {"record room IfcWall Name text W1", "record room Pset_WallCommon IsExternal text \"\""})
    Session(line);
  const char* definition = "#IfcWall#.#Pset_WallCommon#.#IsExternal#";
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle text = LayoutText("tag", "ext", definition);
  int rows = 0;
  for (const auto& row : Datamark::UI::BuildTagDataRows(tag, Labelled("room")))
    if (row.text == text) {
      ++rows;
      EXPECT_EQ(row.source, Datamark::UI::eIfcSource);
      EXPECT_EQ(row.kind, Datamark::Utilities::eBooleanRow);
      EXPECT_FALSE(row.value.defined);
      EXPECT_EQ(Utf8(row.value.undefinedKey), definition);
      EXPECT_TRUE(row.value.editable);
    }
  ASSERT_EQ(rows, 1);
  const auto stored = [&]() { return RoomIfcProperty("Pset_WallCommon", "IsExternal"); };
  // Left in its third state (another row changed), the value stays empty.
  LayoutText("tag", "name", "#Room#.#Name#");
  EditData("set 3001 Pantry; ok");
  ASSERT_NE(sessionOutput.find("closed, result 1"), std::string::npos) << sessionOutput;
  const ydhost::UIControl* box = ydhost::UIModel::Of(*host).Dialogs().back()->Find(1000);
  ASSERT_NE(box, nullptr);
  const auto mixed = box->values.find(ydhost::kUIThreeStateKey);
  ASSERT_NE(mixed, box->values.end()) << sessionOutput;
  EXPECT_EQ(mixed->second, 2) << sessionOutput;
  EXPECT_EQ(RoomField("Name"), "Pantry");
  EXPECT_EQ(stored(), "");
  // Set by the user, even to off, it is written.
  EditData("set 1000 0; ok");
  EXPECT_EQ(stored(), "0");
}

// A real goes back in the document's units and with the precision of its
// place: a user field's accuracy; a record field's unit format (its
// precision + 4), else the document's precision of its style.
TEST_F(EditDataTest, RealsAreWrittenInTheDocumentsUnitsWithThePrecisionOfTheirPlace) {
  for (const char* line : {"record room Room Depth length 100", "record room Room Floor area 1"}) Session(line);
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle user = LayoutText("tag", "width", "");
  UserField("width", Datamark::Interfaces::eRealField, "0", {});
  {
    CDatamarkText link(user);
    link.SetFieldStyle(5);
    link.SetFieldAccuracy(1);
    link.Save();
  }
  const int32_t lengthPrecision = 3, areaPrecision = 1;
  const double areaFactor = 4 * 645.16;
  ASSERT_TRUE(gSDK->SetHostVariable(169, &lengthPrecision));
  ASSERT_TRUE(gSDK->SetHostVariable(179, &areaPrecision));
  ASSERT_TRUE(gSDK->SetHostVariable(176, &areaFactor));
  const struct {
    const char* definition;  // empty: the user field
    const char* field;
    uint8_t style;
    const char* typed;
    double real;
    const char* stored;
  } cases[] = {
      {"#Room#.#Depth#", "Depth", 5, "1.23456789", 1.23456789, "1.235"},        // document length precision
      {"#Room#.#Depth##mm_2_1#", "Depth", 5, "1.23456789", 0, "1.234568"},     // the unit format's 2 + 4
      {"#Room#.#Depth##cm_2_1#", "Depth", 5, "2", 0, "20"},                    // read in the format's unit
      {"#Room#.#Floor#", "Floor", 11, "2.5371", 0, "10.1"},                    // read, scaled, area precision
      {"", nullptr, 5, "25.44", 25.44, "25.4"},                                // the field's accuracy
  };
  for (const auto& c : cases) {
    Datamark::UI::STagDataRow row;
    row.kind = Datamark::Utilities::eRealRow;
    row.value.style = c.style;
    row.value.text = TXString(c.typed);
    row.value.real = c.real;
    row.initial.real = -1;
    if (c.field) {
      row.text = LayoutText("tag", c.field, c.definition);
      row.source = Datamark::UI::eRecordSource;
      row.record = TXString("Room");
      row.field = TXString(c.field);
      row.element = Datamark::Formula::CFormulaLexer(TXString(c.definition)).GetElements(nullptr, nullptr).front();
    } else {
      row.text = user;
      row.source = Datamark::UI::eNoSource;
    }
    std::vector<Datamark::UI::STagDataRow> rows{row};
    ASSERT_TRUE(Datamark::UI::WriteTagData(tag, Labelled("room"), rows)) << c.definition;
    EXPECT_EQ(c.field ? RoomField(c.field) : Value("width"), c.stored) << c.definition;
  }
  // Only the low byte of a precision counts: a host variable with bits above
  // it set still gives its low byte's precision.
  {
    const int32_t highBits = 0x300 + 2;
    ASSERT_TRUE(gSDK->SetHostVariable(169, &highBits));
    Datamark::UI::STagDataRow row;
    row.kind = Datamark::Utilities::eRealRow;
    row.value.style = 5;
    row.value.real = 1.23456789;
    row.initial.real = -1;
    row.text = LayoutText("tag", "Depth", "#Room#.#Depth#");
    row.source = Datamark::UI::eRecordSource;
    row.record = TXString("Room");
    row.field = TXString("Depth");
    row.element = Datamark::Formula::CFormulaLexer(TXString("#Room#.#Depth#")).GetElements(nullptr, nullptr).front();
    std::vector<Datamark::UI::STagDataRow> rows{row};
    ASSERT_TRUE(Datamark::UI::WriteTagData(tag, Labelled("room"), rows));
    EXPECT_EQ(RoomField("Depth"), "1.23");
  }
  // A length typed in a document measured in inches is stored in inches.
  const double inch = 1;
  ASSERT_TRUE(gSDK->SetHostVariable(152, &inch));
  Datamark::UI::STagDataRow row;
  row.kind = Datamark::Utilities::eRealRow;
  row.text = user;
  row.source = Datamark::UI::eNoSource;
  row.value.style = 5;
  row.value.real = 254;
  std::vector<Datamark::UI::STagDataRow> rows{row};
  ASSERT_TRUE(Datamark::UI::WriteTagData(tag, Labelled("room"), rows));
  EXPECT_EQ(Value("width"), "10");
}

}  // namespace

namespace {

using Datamark::UI::CDlgRenumberAll;
using Datamark::UI::CDlgSequenceSettings;

class SequenceDialogTest : public DatamarkHostTest {
 protected:
  void SetUp() override {
    DatamarkHostTest::SetUp();
    std::string error;
    ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/datamark.so", &error), nullptr) << error;
  }
  // The settings dialog run with the user's steps: its answer, and the
  // control the focus went to when OK was refused.
  int Run(CDlgSequenceSettings& dialog, const std::string& steps) {
    Session("dialog-script for SequenceSettings " + steps);
    return dialog.RunDialogLayout(TXString("SequenceSettings"));
  }
};

TEST_F(SequenceDialogTest, TheSettingsAreCheckedAgainstEachOtherBeforeOkCloses) {
  using Datamark::Utilities::eIntegerSequence;
  using Datamark::Utilities::eLowerCaseSequence;
  const struct {
    Datamark::Utilities::SequenceKind kind;
    const char *start, *increment, *next;
    bool accepted;
    const char* focus;  // of a refused entry
  } cases[] = {
      {eIntegerSequence, "0", "1", "3", true, ""},
      {eIntegerSequence, "00", "1", "3", true, ""},
      {eIntegerSequence, "a", "1", "3", false, "focus 5"},
      {eIntegerSequence, "1", "1", "12abc", true, ""},
      {eIntegerSequence, "1", "0", "3", false, "focus 7"},
      {eIntegerSequence, "5", "1", "3", false, "focus 9"},
      {eIntegerSequence, "5", "-1", "3", true, ""},
      {eLowerCaseSequence, "B", "1", "c", true, ""},
      {eLowerCaseSequence, "b1", "1", "c", false, "focus 5"},
  };
  for (const auto& c : cases) {
    CDlgSequenceSettings dialog(false, c.kind, TXString("1"), 1, TXString("1"));
    const std::string steps = std::string("set 5 ") + c.start + "; set 7 " + c.increment + "; set 9 " + c.next +
                              "; ok" + (c.accepted ? "" : "; cancel");
    EXPECT_EQ(Run(dialog, steps), c.accepted ? 1 : 2) << c.start << " " << c.increment << " " << c.next;
    if (!c.accepted) {
      sessionOutput.clear();
      Session("dialog-dump last");
      EXPECT_NE(sessionOutput.find(c.focus), std::string::npos) << c.start << "\n" << sessionOutput;
      continue;
    }
    TXString start, next;
    int32_t increment = 0, pattern = -1;
    dialog.GetSettings(start, increment, next, pattern);
    EXPECT_EQ(pattern, 0);
    if (c.kind == eLowerCaseSequence) EXPECT_EQ(Utf8(start), "b");  // put in the sequence's case
  }
}

TEST_F(SequenceDialogTest, RenumberAllRemembersItsPatternAndHandsItToTheSettings) {
  CDlgSequenceSettings dialog(true, Datamark::Utilities::eIntegerSequence, TXString("1"), 1, TXString("4"));
  Session("dialog-script for RenumberAll click 7; ok");
  EXPECT_EQ(Run(dialog, "click 10; ok"), 1);
  TXString start, next;
  int32_t increment = 0, pattern = 0;
  dialog.GetSettings(start, increment, next, pattern);
  EXPECT_EQ(pattern, 3);
  // The next run starts with that option on; Cancel keeps the pattern.
  CDlgRenumberAll again;
  Session("dialog-script for RenumberAll cancel");
  EXPECT_EQ(again.RunDialogLayout(TXString("RenumberAll")), 2);
  sessionOutput.clear();
  Session("dialog-dump last");
  EXPECT_NE(sessionOutput.find("\"Columns from the left, top to bottom\" state 1"), std::string::npos) << sessionOutput;
  EXPECT_NE(sessionOutput.find("\"Rows from the top, left to right\" state 0"), std::string::npos) << sessionOutput;
  // A saved pattern is taken as its number, whatever it is.
  for (const char* key : {"Datamark/DlgRenumberAll", "DatamarkDlgRenumberAll"})
    gSDK->SetSavedSetting(TXString(key), TXString("fPatternMode"), TXString("5"));
  CDlgRenumberAll saved;
  Session("dialog-script for RenumberAll ok");
  EXPECT_EQ(saved.RunDialogLayout(TXString("RenumberAll")), 1);
  EXPECT_EQ(saved.GetPattern(), 5);
}

// The renumber button is switched on when OK hands a pattern back; a
// cancelled run leaves it as the user set it.
TEST_F(SequenceDialogTest, ACancelledRenumberLeavesTheRenumberButtonAsItWas) {
  CDlgSequenceSettings dialog(true, Datamark::Utilities::eIntegerSequence, TXString("1"), 1, TXString("4"));
  Session("dialog-script for RenumberAll cancel");
  EXPECT_EQ(Run(dialog, "click 10; ok"), 1);
  sessionOutput.clear();
  Session("dialog-dump all");
  EXPECT_NE(sessionOutput.find("\"Renumber All...\" state 1"), std::string::npos) << sessionOutput;
  // Clicked off again, a pattern handed back by OK switches it on.
  CDlgSequenceSettings again(true, Datamark::Utilities::eIntegerSequence, TXString("1"), 1, TXString("4"));
  Session("dialog-script for RenumberAll click 7; ok");
  Session("dialog-script for RenumberAll click 7; ok");
  EXPECT_EQ(Run(again, "click 10; click 10; ok"), 1);
  sessionOutput.clear();
  Session("dialog-dump all");
  // The box of the last settings dialog.
  const size_t box = sessionOutput.rfind("\"Renumber All...\" state ");
  ASSERT_NE(box, std::string::npos) << sessionOutput;
  EXPECT_EQ(sessionOutput.substr(box, 25), "\"Renumber All...\" state 1") << sessionOutput;
}

}  // namespace

namespace {

// Three tags of a style whose layout holds a sequence starting at 1: the
// first two share the value 2, the third has 5, so 1, 3 and 4 are missing.
class ManageSequenceTest : public TagLayoutTest {
 protected:
  void SetUp() override {
    TagLayoutTest::SetUp();
    KDObjectHandle inStyle = Tag("instyle", 6000);
    LayoutText("instyle", "seq", "#INC_INT_1_1_1#");
    Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
    KDObjectHandle style = gSDK->GetParentObject(inStyle);
    ASSERT_NE(style, nullptr);
    SetLayoutByStyle(style);
    for (int i = 0; i < 3; ++i) tags.push_back(Tag("placed" + std::to_string(i), 7000 + 2000 * i));
    SetCode(0, "#INC_INT_1_1_2#");
    SetCode(1, "#INC_INT_1_1_2#");
    SetCode(2, "#INC_INT_1_1_5#");
  }
  void SetCode(size_t tag, const char* code) {
    CDatamarkText link(Texts(tags[tag])[0]);
    link.SetFormula(TXString(code));
    link.Save();
  }
  std::string Code(size_t tag) { return Formula(Texts(tags[tag])[0]); }
  std::vector<KDObjectHandle> tags;
};

// A tag whose style owns its layout: editing the layout says so and opens
// the style's layout; a view to be kept is handed on as a one-byte mark on
// the style's tag.
TEST_F(ManageSequenceTest, TheLayoutEditOfAStyledTagOpensTheStylesLayoutAndMarksTheViewToKeep) {
  bool keepView = true;
  gSDK->SetHostVariable(94, &keepView);
  Session("setting DatamarkDB EditDialog 2");
  Session("special-edit placed0 1");
  sessionOutput.clear();
  Session("alerts");
  EXPECT_NE(sessionOutput.find("The layout of this tag is set by its style."), std::string::npos) << sessionOutput;
  KDObjectHandle styleTag = gSDK->GetFirstMemberObject(gSDK->GetParentObject(Labelled("instyle")));
  ASSERT_NE(styleTag, nullptr);
  const ydhost::Object* o = host->Doc().Get(styleTag);
  ASSERT_EQ(o->tagged.count(0x75766474), 1u);  // 'uvdt'
  ASSERT_EQ(o->tagged.at(0x75766474).items.count(1), 1u);
  const ydhost::TaggedItem& mark = o->tagged.at(0x75766474).items.at(1);
  EXPECT_EQ(mark.dataType, 1);
  EXPECT_EQ(mark.bytes, std::vector<uint8_t>{'1'});
  ASSERT_TRUE(gSDK->GetHostVariable(94, &keepView));
  EXPECT_FALSE(keepView);
  Session("exit-group");
}

// Asked by the host to edit a styled tag's layout, the tag opens its
// style's layout, and the host enters no other group.
TEST_F(ManageSequenceTest, TheHostsLayoutEditOfAStyledTagLeavesTheStylesLayoutOpen) {
  KDObjectHandle styleTag = gSDK->GetFirstMemberObject(gSDK->GetParentObject(Labelled("instyle")));
  ASSERT_NE(styleTag, nullptr);
  KDObjectHandle layout = gSDK->GetCustomObjectProfileGroup(styleTag);
  ASSERT_NE(layout, nullptr);
  Session("dialog-script for ChooseTagComponent select 6 1; ok");
  sessionOutput.clear();
  Session("edit-special-group placed0");
  EXPECT_NE(sessionOutput.find("the object's provider entered group " + std::to_string(ydhost::Document::IdOf(layout))),
            std::string::npos)
      << sessionOutput;
  EXPECT_EQ(gSDK->GetCurrentContainer(), layout);
  Session("exit-group");
}

TEST_F(ManageSequenceTest, DuplicatesAndGapsAreMarkedAndOkRenumbersTheWholeSequence) {
  Session("dialog-script for ManageSequence ok");
  Session("dialog-script for EditTagData click 4000; ok");
  const size_t before = host->Log().Records().size();
  Session("context-menu placed1 0");
  // The list is made multi-row and draggable before its columns are looked at.
  {
    const auto& records = host->Log().Records();
    size_t drag = records.size(), columns = records.size();
    for (size_t i = records.size(); i-- > before;) {
      if (records[i].selector == 934) drag = i;
      if (records[i].selector == 917) columns = i;
    }
    ASSERT_LT(drag, records.size());
    EXPECT_LT(drag, columns);
  }
  sessionOutput.clear();
  Session("dialog-dump all");
  EXPECT_NE(sessionOutput.find("(duplicate)"), std::string::npos) << sessionOutput;
  // The first row, a gap, is selected: gaps may be removed, nothing moves up.
  EXPECT_NE(sessionOutput.find("control 11 push-button \"Remove Gaps\" at"), std::string::npos) << sessionOutput;
  EXPECT_NE(sessionOutput.find("control 9 push-button \"Move Up\" disabled"), std::string::npos) << sessionOutput;
  // The gaps are rows of their own with no new value; the members are
  // numbered in list order from the first number (here the lowest member's,
  // 2, as the first value 1 is missing).
  // Marked rows show their counter and current value in red.
  for (const char* row : {"row 0*: \"1\" colour 255,0,0 | \"1 (missing)\" colour 255,0,0 | \"\"",
                          "row 1: \"2\" colour 255,0,0 | \"2 (duplicate)\" colour 255,0,0 | \"2\"",
                          "row 2: \"3\" colour 255,0,0 | \"2 (duplicate)\" colour 255,0,0 | \"3\"",
                          "row 3: \"4\" colour 255,0,0 | \"3 (missing)\" colour 255,0,0 | \"\"",
                          "row 5: \"6\" | \"5\" | \"4\""})
    EXPECT_NE(sessionOutput.find(row), std::string::npos) << row << "\n" << sessionOutput;
  // The counter column is given the host's number kind, once.
  EXPECT_EQ(host->Log().Count("datamark", "JD_Routine931"), 1u);
  EXPECT_EQ(host->Log().Count("datamark", "JD_Routine1116"), 1u);
  // Each filling sets the list's option 563 off first.
  EXPECT_GE(host->Log().Count("datamark", "ISDK::SetListBrowserFlag563"), 1u);
  // Every member's code carries its new value, the edited tag's too.
  EXPECT_EQ(Code(0), "#INC_INT_1_1_2#");
  EXPECT_EQ(Code(1), "#INC_INT_1_1_3#");
  EXPECT_EQ(Code(2), "#INC_INT_1_1_4#");
}

TEST_F(ManageSequenceTest, RenumberAllFromTheRightNumbersTheTagsByTheirPlaces) {
  Session("dialog-script for RenumberAll click 8; ok");
  Session("dialog-script for SequenceSettings click 10; ok");
  Session("dialog-script for ManageSequence click 12; ok");
  Session("dialog-script for EditTagData click 4000; ok");
  Session("context-menu placed1 0");
  // Columns from the right: the tag at x 11000 first.
  EXPECT_EQ(Code(2), "#INC_INT_1_1_1#");
  EXPECT_EQ(Code(1), "#INC_INT_1_1_2#");
  EXPECT_EQ(Code(0), "#INC_INT_1_1_3#");
}

TEST_F(ManageSequenceTest, NewSettingsShowInTheManageDialogAtOnce) {
  Session("dialog-script for SequenceSettings set 5 3; set 7 2; set 9 9; ok");
  Session("dialog-script for ManageSequence click 12; cancel");
  Session("dialog-script for EditTagData click 4000; cancel");
  Session("context-menu placed1 0");
  sessionOutput.clear();
  Session("dialog-dump all");
  EXPECT_NE(sessionOutput.find("control 5 static-text \"3\""), std::string::npos) << sessionOutput;
  EXPECT_NE(sessionOutput.find("control 7 static-text \"2\""), std::string::npos) << sessionOutput;
}

TEST_F(ManageSequenceTest, MovedMembersAreRenumberedInTheirNewOrderAndGapsCanBeRemoved) {
  // The last member (5) moved up three rows, past two gaps and the second
  // member: ph1, 2, 5, 2, ph3, ph4. The gaps then removed.
  Session("dialog-script for ManageSequence lbselect 8 5; click 9; click 9; click 9; lbselect 8 4 5; click 11; ok");
  Session("dialog-script for EditTagData click 4000; ok");
  Session("context-menu placed1 0");
  EXPECT_EQ(Code(0), "#INC_INT_1_1_2#");
  EXPECT_EQ(Code(2), "#INC_INT_1_1_3#");
  EXPECT_EQ(Code(1), "#INC_INT_1_1_4#");
  sessionOutput.clear();
  Session("dialog-dump all");
  EXPECT_NE(sessionOutput.find("4 rows"), std::string::npos) << sessionOutput;
}

TEST_F(ManageSequenceTest, CancellingTheManageDialogLeavesEveryMemberAsItWas) {
  // A gap and a member selected: the gaps cannot be removed.
  Session("dialog-script for ManageSequence lbselect 8 0 1; click 12; cancel");
  Session("dialog-script for SequenceSettings cancel");
  Session("dialog-script for EditTagData click 4000; cancel");
  Session("context-menu placed1 0");
  sessionOutput.clear();
  Session("dialog-dump all");
  EXPECT_NE(sessionOutput.find("control 11 push-button \"Remove Gaps\" disabled"), std::string::npos) << sessionOutput;
  EXPECT_EQ(Code(0), "#INC_INT_1_1_2#");
  EXPECT_EQ(Code(1), "#INC_INT_1_1_2#");
  EXPECT_EQ(Code(2), "#INC_INT_1_1_5#");
}

TEST_F(ManageSequenceTest, DraggedMembersLandAtTheRowTheyAreDroppedOn) {
  // Rows: gap 1, 2 (first tag), 2 (second), gap 3, gap 4, 5 (third tag).
  // The third tag dragged up onto row 1 comes before the first tag; the
  // members are numbered in their new order from 2.
  Session("dialog-script for ManageSequence lbselect 8 5; lbdrop 8 1; ok");
  Session("dialog-script for EditTagData click 4000; ok");
  Session("context-menu placed1 0");
  EXPECT_EQ(Code(2), "#INC_INT_1_1_2#");
  EXPECT_EQ(Code(0), "#INC_INT_1_1_3#");
  EXPECT_EQ(Code(1), "#INC_INT_1_1_4#");
  sessionOutput.clear();
  Session("dialog-dump all");
  // The dragged row stays chosen where it landed; it is no duplicate, so it
  // is not red.
  EXPECT_NE(sessionOutput.find("row 1*: \"2\" | \"5\" | \"2\""), std::string::npos) << sessionOutput;
}

TEST_F(ManageSequenceTest, ADragDownLandsAfterTheRowAndNoRowIsLost) {
  // The first tag dragged down onto the last row ends last; two rows
  // dragged onto a row before them keep their order.
  Session("dialog-script for ManageSequence lbselect 8 1; lbdrop 8 5; ok");
  Session("dialog-script for EditTagData click 4000; ok");
  Session("context-menu placed1 0");
  EXPECT_EQ(Code(1), "#INC_INT_1_1_2#");
  EXPECT_EQ(Code(2), "#INC_INT_1_1_3#");
  EXPECT_EQ(Code(0), "#INC_INT_1_1_4#");
  // Now: gap 1, 2 (second tag), 3 (third), 4 (first). The last two
  // dragged onto the gap go before it, in their order.
  Session("dialog-script for ManageSequence lbselect 8 2 3; lbdrop 8 0; ok");
  Session("dialog-script for EditTagData click 4000; ok");
  Session("context-menu placed1 0");
  EXPECT_EQ(Code(2), "#INC_INT_1_1_2#");
  EXPECT_EQ(Code(0), "#INC_INT_1_1_3#");
  EXPECT_EQ(Code(1), "#INC_INT_1_1_4#");
  sessionOutput.clear();
  Session("dialog-dump all");
  EXPECT_NE(sessionOutput.find("4 rows"), std::string::npos) << sessionOutput;
}

TEST_F(ManageSequenceTest, ADragRecordOutOfOrderAndWithRepeatsMovesEachRowOnce) {
  // The host's record names gap 3, the first tag and gap 3 again, dropped
  // onto the last row: each row moves once, in the record's order, and no
  // entry is lost or doubled. Now: gap 1, 2 (second tag), gap 4, 5 (third),
  // gap 3, 2 (first).
  Session("dialog-script for ManageSequence lbdrop 8 5 3 1 3; ok");
  Session("dialog-script for EditTagData click 4000; ok");
  Session("context-menu placed1 0");
  EXPECT_EQ(Code(1), "#INC_INT_1_1_2#");
  EXPECT_EQ(Code(2), "#INC_INT_1_1_3#");
  EXPECT_EQ(Code(0), "#INC_INT_1_1_4#");
  sessionOutput.clear();
  Session("dialog-dump all");
  EXPECT_NE(sessionOutput.find("6 rows"), std::string::npos) << sessionOutput;
  // Every gap once: 4 stays, 3 moved to the rows landed, chosen there.
  for (const char* row : {"row 2: \"3\" colour 255,0,0 | \"4 (missing)\"",
                          "row 4*: \"5\" colour 255,0,0 | \"3 (missing)\"",
                          "row 5*: \"6\" colour 255,0,0 | \"2 (duplicate)\" colour 255,0,0 | \"4\""})
    EXPECT_NE(sessionOutput.find(row), std::string::npos) << row << "\n" << sessionOutput;
}

TEST_F(ManageSequenceTest, RowsDroppedOntoThemselvesStayWhereTheyAre) {
  Session("dialog-script for ManageSequence lbselect 8 1 2; lbdrop 8 2; ok");
  Session("dialog-script for EditTagData click 4000; ok");
  Session("context-menu placed1 0");
  sessionOutput.clear();
  Session("dialog-dump all");
  EXPECT_NE(sessionOutput.find("row 1*: \"2\" colour 255,0,0 | \"2 (duplicate)\""), std::string::npos) << sessionOutput;
  EXPECT_NE(sessionOutput.find("row 2*: \"3\" colour 255,0,0 | \"2 (duplicate)\""), std::string::npos) << sessionOutput;
  EXPECT_NE(sessionOutput.find("row 3: \"4\" colour 255,0,0 | \"3 (missing)\""), std::string::npos) << sessionOutput;
}

// The style's code keeps the kind it holds, whatever kind the edited tag's
// own code counts in.
TEST_F(ManageSequenceTest, TheStylesCodeKeepsTheKindItHolds) {
  KDObjectHandle style = Datamark::UI::GetStyleText(Texts(tags[1])[0]);
  ASSERT_NE(style, nullptr);
  {
    CDatamarkText link(style);
    link.SetFormula(TXString("#INC_UC_A_1_A#"));
    link.Save();
  }
  Session("dialog-script for EditTagData ok");
  Session("context-menu placed1 0");
  Session("dialog-dump last");
  EXPECT_NE(sessionOutput.find("closed, result 1"), std::string::npos) << sessionOutput;
  EXPECT_EQ(Formula(style), "#INC_UC_A_1_A#");
}

// Every OK rewrites the other members of the sequence and regenerates them,
// whether or not a value changed.
TEST_F(ManageSequenceTest, OkRegeneratesTheOtherMembersEvenWhenNothingChanged) {
  Session("dialog-script for EditTagData ok");
  host->Log().Clear();
  Session("context-menu placed1 0");
  EXPECT_EQ(Code(0), "#INC_INT_1_1_2#");
  EXPECT_EQ(Code(2), "#INC_INT_1_1_5#");
  // At least the edited tag itself and its two fellow members (a
  // regeneration may reset more on its own).
  EXPECT_GE(host->Log().Count("datamark", "JD_ResetObject"), 3u);
}

}  // namespace

namespace {

// A sequence whose definition relates a record field of the tagged object:
// the relation belongs to the reference only where the object has the
// record. The first and last tags tag a hut without it, the middle one the
// room; the hut's tags find their codes at another element of their own
// split.
class RelatedSequenceTest : public TagLayoutTest {
 protected:
  static constexpr const char* kDefinition = "#Room#.#Name#->#Room#.#Name# #INC_INT_1_1_";
  void SetUp() override {
    TagLayoutTest::SetUp();
    for (const char* line : {"rect shed 6000 0 9000 2500", "record shed Room Name text Shed", "rect barn 10000 0 13000 2500",
                             "record barn Room Name text Barn", "rect hut 20000 0 23000 2500"})
      Session(line);
    KDObjectHandle inStyle = Tag("instyle", 6000);
    LayoutText("instyle", "seq", std::string(kDefinition) + "1#");
    Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
    KDObjectHandle style = gSDK->GetParentObject(inStyle);
    ASSERT_NE(style, nullptr);
    SetLayoutByStyle(style);
    // One tag on each object that has the record; the first and the last
    // are then moved onto the hut, which has none.
    const char* targets[] = {"7500 1250", "2000 1250", "11500 1250"};
    for (int i = 0; i < 3; ++i) {
      const std::string label = "placed" + std::to_string(i);
      for (std::string line :
           {std::string("tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}"), std::string("tool-mode 2 2"),
            "tool-hover " + std::to_string(7000 + 2000 * i) + " 3000",
            "tool-click " + std::to_string(7000 + 2000 * i) + " 3000", "tool-hover " + std::string(targets[i]),
            "tool-click " + std::string(targets[i]), "tool-complete as " + label, std::string("tool-end")})
        Session(line);
      tags.push_back(Labelled(label));
    }
    for (size_t i : {size_t(0), size_t(2)}) {
      const KDObjectHandle was = Datamark::Data::CObjDatamark(tags[i]).GetAssociatedObject(nullptr, false, false);
      ASSERT_NE(was, nullptr);
      Datamark::Data::UnlinkTagFromObject(was, tags[i]);
      Datamark::Data::LinkTagToObject(Labelled("hut"), tags[i]);
    }
    for (size_t i = 0; i < 3; ++i) {
      ASSERT_FALSE(Texts(tags[i]).empty()) << i;
      CDatamarkText link(Texts(tags[i])[0]);
      link.SetFormula(TXString((std::string(kDefinition) + (i == 2 ? "5#" : "2#")).c_str()));
      link.Save();
    }
  }
  std::string Code(size_t tag) { return Formula(Texts(tags[tag])[0]); }
  std::vector<KDObjectHandle> tags;
};

// The members' codes are found where the edited tag finds its own, so the
// renumbered values reach the tags of the hut as well.
TEST_F(RelatedSequenceTest, MembersOnOtherObjectsAreRenumberedWhereTheEditedTagFindsItsCode) {
  ASSERT_EQ(Datamark::Data::CObjDatamark(tags[1]).GetAssociatedObject(nullptr, false, false), Labelled("room"));
  ASSERT_EQ(Datamark::Data::CObjDatamark(tags[2]).GetAssociatedObject(nullptr, false, false), Labelled("hut"));
  Session("dialog-script for ManageSequence ok");
  Session("dialog-script for EditTagData click 4002; ok");
  Session("context-menu placed1 0");
  Session("dialog-dump last");
  EXPECT_NE(sessionOutput.find("closed, result 1"), std::string::npos) << sessionOutput;
  EXPECT_EQ(Code(0), std::string(kDefinition) + "2#");
  EXPECT_EQ(Code(1), std::string(kDefinition) + "3#");
  EXPECT_EQ(Code(2), std::string(kDefinition) + "4#");
}

}  // namespace
