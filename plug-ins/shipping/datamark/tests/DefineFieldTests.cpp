// The define-tag-field dialog run through the scripted user on a text of a
// tag layout: references built from the pop-ups with their unit formats,
// a definition read back into the pop-ups, the value kinds of sources, and
// user-entered fields checked before OK.
#include <string>

#include "DatamarkTagFixture.h"
#include "DatamarkTestHost.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "IDatamarkTextLinkSupport.h"
#include "datamark/interfaces/DatamarkSupport.h"
#include "ydhost/Extensions.h"
#include "ydhost/FieldEditor.h"
#include "ydhost/UI.h"
#include "datamark/formula/HostNumbers.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/ui/DlgDefineTagField.h"

namespace {

using Datamark::Interfaces::CDatamarkText;
using Datamark::UI::CDlgDefineTagField;
using Datamark::UI::TagFieldDefinition;

class DefineFieldTest : public TagLayoutTest {
 protected:
  void SetUp() override {
    TagLayoutTest::SetUp();
    Session("record room Door Width length 900");
    Session("record room Door Swing angle 90");
    tag = Tag("tag", 6000);
    text = LayoutText("tag", "field", "#Room#.#Name#");
  }
  // Selects the layout text and runs the define-field step with the steps
  // (the layout is the context menu's second item while the tag has data
  // to edit, else its first).
  void Define(const std::string& steps, const std::string& selection = "field", int layoutItem = 1) {
    Session("dialog-script for DefineTagField " + steps);
    Session("context-menu tag " + std::to_string(layoutItem));
    Session("edit-group");
    Session("select " + selection);
    PressDefineButton();
    sessionOutput.clear();
    Session("dialog-dump last");
    dump = sessionOutput;
    Session("exit-group");
  }
  // The text palette's define-field button, as the host presses it.
  void PressDefineButton() {
    void* out = nullptr;
    ASSERT_EQ(host->Query(IID_IDatamarkTextLinkSupport, &out), 0);
    auto* links = static_cast<Yardlow::Extension::IDatamarkTextLinkSupport*>(out);
    {
      ydhost::ModuleScope scope(*host, datamark);
      links->DefineTagFieldForSelection();
    }
    links->Release();
  }
  std::string Dump() {
    sessionOutput.clear();
    Session("dialog-dump last");
    return sessionOutput;
  }
  static void SetLink(KDObjectHandle text, bool calculated, const char* formula, int32_t type, const char* value) {
    CDatamarkText link(text);
    link.SetEnabled(true);
    link.SetCalculated(calculated);
    link.SetFormula(TXString(formula));
    link.SetDataType(type);
    link.SetValue(TXString(value));
    link.Save();
  }
  KDObjectHandle tag = nullptr, text = nullptr;
  std::string dump;
};

TEST_F(DefineFieldTest, ACalculatedFieldWithAUnitFormatIsStoredInTheTextsLink) {
  // The document lists Room, then Door.
  Define("set 5 \"Door width\"; set 8 W=; select 10 1; select 25 1; select 27 0; select 29 7; select 31 2; set 32 1; "
         "click 83; ok");
  CDatamarkText link(text);
  EXPECT_TRUE(link.IsEnabled());
  EXPECT_TRUE(link.IsCalculated());
  EXPECT_EQ(Utf8(link.GetFormula()), "W=#Door#.#Width##mm_2_1#");
  TXString shown;
  gSDK->GetTextString(shown, text);
  EXPECT_EQ(Utf8(shown), "Door width");
  // The units are offered by their names.
  const size_t units = dump.find("control 29 pull-down");
  ASSERT_NE(units, std::string::npos) << dump;
  const std::string line = dump.substr(units, dump.find('\n', units) - units);
  EXPECT_NE(line.find("\"Feet & Inches\" \"Inches\" \"Feet\""), std::string::npos) << line;
  EXPECT_NE(line.find("\"Millimeters\"*"), std::string::npos) << line;
}

// The define-field button works on fields: a text of the layout whose link
// is off is left as it is, and no dialog opens for it.
TEST_F(DefineFieldTest, ATextWhoseLinkIsOffIsNoFieldToDefine) {
  CDatamarkText off(text);
  off.SetEnabled(false);
  off.Save();
  // With no field left the layout is the context menu's first item.
  Session("context-menu tag 0");
  Session("edit-group");
  Session("select field");
  void* out = nullptr;
  ASSERT_EQ(host->Query(IID_IDatamarkTextLinkSupport, &out), 0);
  auto* links = static_cast<Yardlow::Extension::IDatamarkTextLinkSupport*>(out);
  {
    ydhost::ModuleScope scope(*host, datamark);
    links->DefineTagFieldForSelection();  // no dialog: none is scripted
  }
  links->Release();
  Session("exit-group");
  CDatamarkText link(text);
  EXPECT_FALSE(link.IsEnabled());
  EXPECT_EQ(Utf8(link.GetFormula()), "#Room#.#Name#");
}

TEST_F(DefineFieldTest, SeveralTextsTakeWhatTheUserChangedAndKeepTheRest) {
  KDObjectHandle other = LayoutText("tag", "other", "#AREA#");
  // The label typed goes into both; each keeps its own definition.
  Define("set 5 Both; ok", "field other");
  EXPECT_NE(dump.find("closed, result 1"), std::string::npos) << dump;
  EXPECT_EQ(Utf8(CDatamarkText(text).GetFormula()), "#Room#.#Name#");
  EXPECT_EQ(Utf8(CDatamarkText(other).GetFormula()), "#AREA#");
  for (KDObjectHandle t : {text, other}) {
    TXString shown;
    gSDK->GetTextString(shown, t);
    EXPECT_EQ(Utf8(shown), "Both");
  }
  // A definition typed goes into both.
  Define("set 8 \"#PERIM#\"; ok", "field other");
  EXPECT_EQ(Utf8(CDatamarkText(text).GetFormula()), "#PERIM#");
  EXPECT_EQ(Utf8(CDatamarkText(other).GetFormula()), "#PERIM#");
}

// Several selected objects are defined together as a list, also when no
// field is among them: the dialog opens with the empty list and nothing is
// written.
TEST_F(DefineFieldTest, SeveralSelectedWithoutAFieldOpenTheListOfNone) {
  KDObjectHandle other = LayoutText("tag", "other", "#AREA#");
  for (KDObjectHandle t : {text, other}) {
    CDatamarkText off(t);
    off.SetEnabled(false);
    off.Save();
  }
  TXString before;
  gSDK->GetTextString(before, text);
  Define("set 5 None; ok", "field other", 0);
  EXPECT_NE(dump.find("closed, result 1"), std::string::npos) << dump;
  TXString shown;
  gSDK->GetTextString(shown, text);
  EXPECT_EQ(Utf8(shown), Utf8(before));
  EXPECT_FALSE(CDatamarkText(text).IsEnabled());
  EXPECT_EQ(Utf8(CDatamarkText(other).GetFormula()), "#AREA#");
}

// The field's text replaces every character of the text, also when it
// differs only in letter case.
TEST_F(DefineFieldTest, TheTextTakesTheFieldsTextEvenWhenOnlyTheCaseDiffers) {
  Define("set 5 x; ok");
  EXPECT_NE(dump.find("closed, result 1"), std::string::npos) << dump;
  TXString shown;
  gSDK->GetTextString(shown, text);
  EXPECT_EQ(Utf8(shown), "x");
}

// A field is defined wherever its text stands: a linked text outside any
// tag, selected alone, opens the dialog too; of several selected objects
// the linked texts are taken in the selection's order.
TEST_F(DefineFieldTest, TheSelectedLinkedTextsAreDefinedWhereverTheyStand) {
  Session("text loose 0 0 Loose");
  Session("text plain 0 100 Plain");
  SetLink(Labelled("loose"), false, "", 0, "v");
  const auto define = [&](const std::string& steps) {
    Session("dialog-script for DefineTagField " + steps);
    PressDefineButton();
  };
  const auto shown = [&](const char* label) {
    TXString t;
    gSDK->GetTextString(t, Labelled(label));
    return Utf8(t);
  };
  Session("select loose");
  define("set 5 Defined; ok");
  EXPECT_EQ(shown("loose"), "Defined");
  // With the unlinked text selected as well, only the linked one changes.
  Session("select loose plain");
  define("set 5 Both; ok");
  EXPECT_EQ(shown("loose"), "Both");
  EXPECT_EQ(shown("plain"), "Plain");
}

// A text lies in a tag when the first plug-in object above it is a data
// tag, through any groups of the layout; the tag itself is asked of its own
// container.
TEST_F(DefineFieldTest, ATextInAGroupOfTheLayoutLiesInTheTag) {
  ydhost::Document& doc = host->Doc();
  const ydhost::ObjectId field = ydhost::Document::IdOf(text);
  const ydhost::ObjectId layout = doc.Find(field)->links.owner;
  ydhost::Object& group = doc.NewObject(ydhost::kGroupNode);
  const ydhost::ObjectId groupId = group.id;
  doc.Unlink(groupId);
  doc.LinkAtEnd(groupId, layout, ydhost::ListKind::Members);
  doc.Unlink(field);
  doc.LinkAtEnd(field, groupId, ydhost::ListKind::Members);
  Session("text loose 0 0 Loose");
  void* out = nullptr;
  ASSERT_EQ(host->Query(IID_IDatamarkTextLinkSupport, &out), 0);
  auto* links = static_cast<Yardlow::Extension::IDatamarkTextLinkSupport*>(out);
  {
    ydhost::ModuleScope scope(*host, datamark);
    EXPECT_TRUE(links->IsInDatamark(text));
    EXPECT_TRUE(links->IsInDatamark(ydhost::Document::HandleOf(groupId)));
    EXPECT_FALSE(links->IsInDatamark(tag));
    EXPECT_FALSE(links->IsInDatamark(Labelled("loose")));
  }
  links->Release();
}

TEST_F(DefineFieldTest, CancelLeavesTheLinkAsItWas) {
  Define("set 8 W=; select 10 1; select 25 1; click 83; cancel");
  EXPECT_NE(dump.find("closed, result 2"), std::string::npos) << dump;
  EXPECT_EQ(Utf8(CDatamarkText(text).GetFormula()), "#Room#.#Name#");
}

TEST_F(DefineFieldTest, AnAngleAlwaysShowsItsUnitMarkAndDocumentUnitsAddNoUnitFormat) {
  // Feet and inches show their mark (the definition before held none).
  Define("set 8 =; select 10 1; select 25 1; select 27 0; select 29 1; click 83; ok");
  EXPECT_EQ(Utf8(CDatamarkText(text).GetFormula()), "=#Door#.#Width##fi_0_1#") << dump;
  SetLink(text, true, "#Room#.#Name#", 0, "");
  // Degrees of the angle list with the mark forced on.
  Define("set 8 =; select 10 1; select 25 1; select 27 1; select 29 1; click 83; ok");
  EXPECT_EQ(Utf8(CDatamarkText(text).GetFormula()), "=#Door#.#Swing##d_0_1#") << dump;
  // Document units: the reference alone.
  Define("set 8 =; select 10 1; select 25 1; select 27 0; select 29 0; click 83; ok");
  EXPECT_EQ(Utf8(CDatamarkText(text).GetFormula()), "=#Door#.#Width#") << dump;
}

// A unit the newly chosen field's kind does not list is not put back to
// the document's units: it selects nothing, and adds no unit format. A
// degree-only precision is not lowered below the first entry of another
// angle unit.
TEST_F(DefineFieldTest, AUnitOutsideTheFieldsListSelectsNothingAndAnAnglePrecisionStaysInItsList) {
  Define("set 8 =; select 10 1; select 25 1; select 27 0; select 29 7; select 27 1; click 83; ok");
  EXPECT_EQ(Utf8(CDatamarkText(text).GetFormula()), "=#Door#.#Swing#") << dump;
  const size_t at = dump.find("control 29 ");
  ASSERT_NE(at, std::string::npos) << dump;
  const std::string units = dump.substr(at, dump.find('\n', at) - at);
  EXPECT_NE(units.find("\"r\""), std::string::npos) << units;
  EXPECT_EQ(units.find("*"), std::string::npos) << units;
  SetLink(text, true, "#Room#.#Name#", 0, "");
  Define("set 8 =; select 10 1; select 25 1; select 27 1; select 29 1; select 31 2; select 29 2; click 83; ok");
  EXPECT_EQ(Utf8(CDatamarkText(text).GetFormula()), "=#Door#.#Swing##r_0_1#") << dump;
}

// An angle read back in degrees keeps its precision: the reference added
// again carries the same unit format.
TEST_F(DefineFieldTest, AnAngleReadBackInDegreesKeepsItsPrecision) {
  SetLink(text, true, "=#Door#.#Swing##d_4_1#", 0, "");
  Define("set 8 =; click 83; ok");
  EXPECT_EQ(Utf8(CDatamarkText(text).GetFormula()), "=#Door#.#Swing##d_4_1#") << dump;
}

TEST_F(DefineFieldTest, ALinkedRecordFieldFollowsTheReferenceBehindTheArrow) {
  // The room's name written into Door's Width is not a choice the check
  // of relations accepts, but the dialog only writes the text.
  Define("set 8 =; select 10 1; select 25 1; select 27 0; select 29 7; select 31 0; set 62 1; select 64 1; "
         "select 73 0; click 83; ok");
  EXPECT_EQ(Utf8(CDatamarkText(text).GetFormula()), "=#Door#.#Width##mm_0_0#->#Room#.#Name#") << dump;
  // Reopened, the definition's link shows; once the user turns it off
  // nothing follows the reference, not even the arrow.
  Define("set 8 =; set 62 0; click 83; ok");
  EXPECT_EQ(Utf8(CDatamarkText(text).GetFormula()), "=#Door#.#Width##mm_0_0#") << dump;
}

// A field opens on what it reads: a general function on that function (any
// other field offers the first one), a record field on its format and field.
TEST_F(DefineFieldTest, TheDialogOpensOnTheFunctionOrFieldTheTextReads) {
  const struct {
    const char* formula;
    int layoutItem;  // a tag with data to edit offers its layout second
    TControlID control;
    const char* selected;
  } cases[] = {{"#SCALE#", 1, 55, "#SCALE#"},         {"#DRAWNUM#", 0, 55, "#DRAWNUM#"},
               {"#Room#.#Name#", 1, 55, "#FILEN#"},   {"#Door#.#Swing#", 1, 25, "#Door#"},
               {"#Door#.#Swing#", 1, 27, "#Swing#"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.formula) + " " + std::to_string(c.control));
    SetLink(text, true, c.formula, 0, "");
    Define("cancel", "field", c.layoutItem);
    const size_t at = dump.find("control " + std::to_string(c.control) + " ");
    ASSERT_NE(at, std::string::npos) << dump;
    const std::string line = dump.substr(at, dump.find('\n', at) - at);
    EXPECT_NE(line.find(std::string(c.selected) + "\"*"), std::string::npos) << line;
    // The source pull-down shows the pane of its source.
    // (a record field, or a general function)
    const char* pane = std::string(c.formula).find('.') != std::string::npos ? "panes 14 24* 34 46 54 57 "
                                                                              : "panes 14 24 34 46 54* 57 ";
    EXPECT_NE(dump.find(std::string("control 12 swap-control ") + pane), std::string::npos) << dump;
  }
}

TEST_F(DefineFieldTest, AnObjectFunctionAndAnIncrementingValueAreAppendedInTheirForms) {
  Define("set 8 A; select 10 3; select 47 0; click 83; select 10 5; click 59; click 83; ok");
  const std::string formula = Utf8(CDatamarkText(text).GetFormula());
  // Choosing a source shows its pane, and the linked source's its own.
  EXPECT_NE(dump.find("control 12 swap-control panes 14 24 34 46 54 57* "), std::string::npos) << dump;
  Define("click 62; select 64 1; cancel");
  EXPECT_NE(dump.find("control 65 swap-control panes 66 72* 77 "), std::string::npos) << dump;
  // The first object function, then a lower-case sequence from "a".
  ASSERT_EQ(formula.rfind("A#", 0), 0u) << formula;
  EXPECT_NE(formula.find("##INC_LC_a_1_a#"), std::string::npos) << formula;
}

TEST_F(DefineFieldTest, AUserEnteredDefaultIsCheckedByItsTypeBeforeOk) {
  SetLink(text, false, "", 1, "3");
  // Letters in an integer field keep the dialog open with the focus on them.
  Define("set 89 many; ok; cancel");
  EXPECT_NE(dump.find("focus 89"), std::string::npos) << dump;
  EXPECT_EQ(Utf8(CDatamarkText(text).GetValue()), "3");
  Define("set 89 12; ok");
  CDatamarkText link(text);
  EXPECT_FALSE(link.IsCalculated());
  EXPECT_EQ(link.GetDataType(), 1);
  EXPECT_EQ(Utf8(link.GetValue()), "12");
  // A boolean stores "True" or "False" from its pop-up.
  Define("select 86 2; select 90 1; ok");
  CDatamarkText flag(text);
  EXPECT_EQ(flag.GetDataType(), 2);
  EXPECT_EQ(Utf8(flag.GetValue()), "True");
}

// A real field with a number style takes what the user types in that style:
// an area or a volume with its unit mark.
TEST_F(DefineFieldTest, AStyledRealDefaultIsReadInItsFieldsStyle) {
  const struct {
    uint8_t style;
    const char* typed;
  } cases[] = {{11, "2m2"}, {12, "3l"}};
  for (const auto& c : cases) {
    SetLink(text, false, "", 3, "2.5");
    {
      CDatamarkText link(text);
      link.SetFieldStyle(c.style);
      link.SetFieldAccuracy(2);
      link.Save();
    }
    std::string typed = c.typed;
    double expected = 0;
    ASSERT_TRUE(Datamark::Formula::HostNumbers::ParseNumber(c.style, TXString(typed.c_str()), expected)) << typed;
    Define("set 89 \"" + typed + "\"; ok");
    EXPECT_EQ(dump.find("focus 89"), std::string::npos) << typed << "\n" << dump;
    EXPECT_EQ(Utf8(CDatamarkText(text).GetValue()),
              Utf8(Datamark::Formula::HostNumbers::FormatInFieldStyle(c.style, 2, expected)))
        << typed;
  }
}

TEST_F(DefineFieldTest, SwitchingAPopupToTextAndBackKeepsItsChoicesAndADefaultOfIndexOne) {
  for (const auto& [stored, expected] : {std::pair<const char*, const char*>{"b", "b"}, {"c", "a"}, {"a", "a"}}) {
    SetLink(text, false, "", 4, stored);
    {
      CDatamarkText link(text);
      link.SetChoices({TXString("a"), TXString("b"), TXString("c")});
      link.Save();
    }
    Define("select 86 0; select 86 4; ok");
    CDatamarkText link(text);
    EXPECT_EQ(link.GetDataType(), 4) << stored;
    EXPECT_EQ(link.GetChoices().size(), 3u) << stored;
    EXPECT_EQ(Utf8(link.GetValue()), expected) << stored << "\n" << dump;
  }
}

// The define button opens the host's field editor on a scratch format: a
// real's display format and a pop-up's choices come back on confirm, stay
// on cancel; the scratch format goes. While a format of the user's has its
// name, the step is refused and that format is left alone.
TEST_F(DefineFieldTest, TheDefineButtonEditsTheFieldInTheHostsFieldEditor) {
  SetLink(text, false, "", 3, "2.5");
  {
    CDatamarkText link(text);
    link.SetFieldStyle(5);
    link.SetFieldAccuracy(2);
    link.Save();
  }
  ydhost::FieldEditorAnswer real;
  real.confirmed = true;
  real.numStyle = 6;
  real.accuracy = 4;
  ydhost::QueueFieldEditorAnswer(*host, real);
  Define("click 87; ok");
  // The precisions are the host's words for them.
  EXPECT_NE(dump.find("control 21 pull-down choices \"1\"* \"0.1\" \"0.01\""), std::string::npos) << dump;
  const auto& runs = ydhost::FieldEditorRuns(*host);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(ydhost::ToUtf8(runs[0].format), "HRX_TEMP_FORMAT");
  EXPECT_EQ(ydhost::ToUtf8(runs[0].field), "HRX_TEMP_PARAM");
  EXPECT_EQ(runs[0].numStyle, 5);
  EXPECT_EQ(runs[0].accuracy, 2);
  {
    CDatamarkText link(text);
    EXPECT_EQ(link.GetFieldStyle(), 6);
    EXPECT_EQ(link.GetFieldAccuracy(), 4);
  }
  EXPECT_EQ(gSDK->GetNamedObject(TXString("HRX_TEMP_FORMAT")), nullptr);
  // Cancelled, the display format stays.
  ydhost::QueueFieldEditorAnswer(*host, ydhost::FieldEditorAnswer{});
  Define("click 87; ok");
  EXPECT_EQ(CDatamarkText(text).GetFieldStyle(), 6);

  // A pop-up: the editor is shown the choices and gives back new ones.
  SetLink(text, false, "", 4, "b");
  {
    CDatamarkText link(text);
    link.SetChoices({TXString("a"), TXString("b")});
    link.Save();
  }
  ydhost::FieldEditorAnswer popup;
  popup.confirmed = true;
  popup.choices = std::vector<std::u16string>{u"x", u"y", u"z"};
  ydhost::QueueFieldEditorAnswer(*host, popup);
  Define("click 87; select 90 2; ok");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[2].type, 8);
  ASSERT_EQ(runs[2].choices.size(), 2u);
  EXPECT_EQ(ydhost::ToUtf8(runs[2].choices[1]), "b");
  {
    CDatamarkText link(text);
    ASSERT_EQ(link.GetChoices().size(), 3u);
    EXPECT_EQ(Utf8(link.GetChoices()[2]), "z");
    EXPECT_EQ(Utf8(link.GetValue()), "z");
  }
  // Choosing pop-up as the type of a field without choices opens the editor
  // at once; cancelled, there are no choices.
  KDObjectHandle fresh = LayoutText("tag", "fresh", "");
  SetLink(fresh, false, "", 0, "");
  ydhost::QueueFieldEditorAnswer(*host, ydhost::FieldEditorAnswer{});
  Define("select 86 4; ok", "fresh");
  ASSERT_EQ(runs.size(), 4u) << dump;
  EXPECT_TRUE(CDatamarkText(fresh).GetChoices().empty());
  // A format of the user's with the scratch name: nothing is edited.
  Session("record room HRX_TEMP_FORMAT Note text kept");
  KDObjectHandle users = gSDK->GetNamedObject(TXString("HRX_TEMP_FORMAT"));
  ASSERT_NE(users, nullptr);
  SetLink(text, false, "", 3, "2.5");
  Define("click 87; ok");
  EXPECT_EQ(runs.size(), 4u);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("HRX_TEMP_FORMAT")), users);
  EXPECT_EQ(CDatamarkText(text).GetFieldStyle(), 6);
}

// The IFC format group opens on the first reference's names whatever their
// category: a record field that holds a length offers the length units
// there too.
TEST_F(DefineFieldTest, TheIfcFormatGroupOpensOnTheFirstReferencesNames) {
  SetLink(text, true, "#Door#.#Width#", 0, "");
  Define("cancel");
  const size_t at = dump.find("control 41 ");
  ASSERT_NE(at, std::string::npos) << dump;
  const std::string units = dump.substr(at, dump.find('\n', at) - at);
  EXPECT_NE(units.find("\"Millimeters\""), std::string::npos) << units;
  // An angle field offers the angle units.
  SetLink(text, true, "#Door#.#Swing#", 0, "");
  Define("cancel");
  const size_t angle = dump.find("control 41 ");
  ASSERT_NE(angle, std::string::npos) << dump;
  const std::string angles = dump.substr(angle, dump.find('\n', angle) - angle);
  EXPECT_NE(angles.find("\"r\""), std::string::npos) << angles;
  EXPECT_EQ(angles.find("\"Millimeters\""), std::string::npos) << angles;
}

TEST_F(DefineFieldTest, ADefinitionIsReadBackIntoItsSourceUnitAndLink) {
  const struct {
    const char* definition;
    int16_t category;
    const char *name1, *name2;
    int32_t kind;
    int16_t unit, precision;
    bool mark, linked;
  } cases[] = {
      {"#Door#.#Width##mm_2_1#->#Room#.#Name#", 1, "Door", "Width", 1, 7, 2, true, true},
      // A space before the arrow ends the reading.
      {"#Door#.#Width##mm_2_1# ->#Room#.#Name#", 1, "Door", "Width", 1, 7, 2, true, false},
      // A unit that is in no table leaves the format alone.
      {"#Door#.#Width##zz_2_1#", 1, "Door", "Width", 0, 0, 0, false, false},
      {"#Door#.#Swing##r_3_0#", 1, "Door", "Swing", 4, 2, 3, false, false},
      {"", 0, "", "", 0, 0, 0, false, false},
      // The first unit of each list.
      {"#Door#.#Width##fi_0_0#", 1, "Door", "Width", 1, 1, 0, false, false},
      {"#Door#.#Swing##d_4_1#", 1, "Door", "Swing", 4, 1, 4, true, false},
      {"#AREA##sq in_0_0#", 3, "#AREA#", "", 2, 1, 0, false, false},
      {"#AREA##sq m_1_1#", 3, "#AREA#", "", 2, 9, 1, true, false},
      // Tokens 3 and 4 give a name even where tokens 1 and 2 do not: the
      // two names read together are no source the document knows.
      {"#HLENGTH#*#Door#.#Width#", 0, "", "#Width#", 0, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    TagFieldDefinition d;
    d.definition = TXString(c.definition);
    CDlgDefineTagField dialog(d);
    dialog.ReadDefinition();
    EXPECT_EQ(dialog.GetCategory(), c.category) << c.definition;
    EXPECT_EQ(Utf8(dialog.GetName(0)), c.name1) << c.definition;
    EXPECT_EQ(Utf8(dialog.GetName(1)), c.name2) << c.definition;
    if (c.category > 3) continue;
    const auto& f = dialog.GetFormat(c.category);
    EXPECT_EQ(f.kind, c.kind) << c.definition;
    EXPECT_EQ(f.unit, c.unit) << c.definition;
    EXPECT_EQ(f.precision, c.precision) << c.definition;
    EXPECT_EQ(f.showUnitMark, c.mark) << c.definition;
    EXPECT_EQ(dialog.IsLinked(), c.linked) << c.definition;
  }
}

TEST_F(DefineFieldTest, TheValueKindOfASource) {
  const struct {
    const char *s1, *s2;
    int32_t kind;
  } cases[] = {
      {"#AREA#", "", 2},        {"#surfarea#", "", 2}, {"#IPX#", "", 1}, {"#WALLTHICK#", "", 1},
      {"#L#", "", 0},           {"#Door#", "#Width#", 1}, {"#Door#", "#Swing#", 4}, {"#Room#", "#Name#", 0},
      {"#Door#", "#Nothing#", 0}, {"", "", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CDlgDefineTagField::ValueKindOf(TXString(c.s1), TXString(c.s2)), c.kind) << c.s1 << c.s2;
  // A record field is of the kind a record of its format gives it: the
  // space object's own types, and none for a field its object keeps.
  Session("record room Space Area text 12.5");
  Session("record room Television CasingList length 5");
  EXPECT_EQ(CDlgDefineTagField::ValueKindOf(TXString("#Space#"), TXString("#Area#")), 2);
  EXPECT_EQ(CDlgDefineTagField::ValueKindOf(TXString("#Television#"), TXString("#CasingList#")), 0);
  // An IFC property is a length when the schema types it so (an entity's
  // own attribute is named with the entity in the set's place).
  const struct {
    const char *entity, *pset, *property;
    int32_t kind;
  } ifc[] = {
      {"#IfcSpace#", "#Qto_SpaceBaseQuantities#", "#Height#", 1},
      {"#IfcDoor#", "#IfcDoor#", "#OverallWidth#", 1},
      {"#IfcSpace#", "#Pset_SpaceCommon#", "#Reference#", 0},
      {"#IfcSpace#", "#Qto_SpaceBaseQuantities#", "#NetFloorArea#", 0},
  };
  for (const auto& c : ifc)
    EXPECT_EQ(CDlgDefineTagField::ValueKindOf(TXString(c.entity), TXString(c.pset), TXString(c.property)), c.kind)
        << c.entity << c.pset << c.property;
  TXString delta("#");
  delta += std::u16string{u'\u0394', u'Y', u'#'};
  EXPECT_EQ(CDlgDefineTagField::ValueKindOf(delta, TXString()), 1);
}

TEST_F(DefineFieldTest, AnIfcPropertyIsChosenThroughTheEntityChooser) {
  // The entity pop-up offers "choose new entity" and "any entity"; the
  // host's chooser answers IfcWall, whose own attributes come first.
  Session("ifc-choose IfcWall");
  Define("set 8 I=; select 10 2; select 35 0; click 83; ok");
  {
    CDatamarkText link(text);
    const std::string formula = Utf8(link.GetFormula());
    EXPECT_EQ(formula.rfind("I=#IfcWall#.#IfcWall#.#", 0), 0u) << formula;
    EXPECT_EQ(formula.back(), '#') << formula;
    EXPECT_EQ(formula.find('#', 23), formula.size() - 1) << formula;
  }
}

// "Any entity" offers the property sets of every entity, sorted by their
// display texts, and the properties of the first.
TEST_F(DefineFieldTest, AnyEntityOffersThePropertySetsOfEveryEntity) {
  Define("set 8 I=; select 10 2; select 35 1; click 83; ok");
  const size_t sets = dump.find("control 37 ");
  ASSERT_NE(sets, std::string::npos) << dump;
  const std::string line = dump.substr(sets, dump.find('\n', sets) - sets);
  EXPECT_NE(line.find("choices \"Door Common - #Pset_DoorCommon#\"* \"Slab Common - #Pset_SlabCommon#\" "
                      "\"Space Base Quantities - #Qto_SpaceBaseQuantities#\" \"Space Common - #Pset_SpaceCommon#\" "
                      "\"Wall Common - #Pset_WallCommon#\" at"),
            std::string::npos)
      << line;
  CDatamarkText link(text);
  EXPECT_EQ(Utf8(link.GetFormula()), "I=#AnyIFCEntity#.#Pset_DoorCommon#.#FireRating#");
}

TEST_F(DefineFieldTest, AnIfcPropertyOfTheDefinitionComesBackIntoItsPopUps) {
  // Read back into the three pop-ups, the add button appends the same
  // reference again.
  SetLink(text, true, "#IfcSpace#.#Pset_SpaceCommon#.#Reference#", 0, "");
  Define("click 83; ok", "field", 0);
  CDatamarkText link(text);
  EXPECT_EQ(Utf8(link.GetFormula()),
            "#IfcSpace#.#Pset_SpaceCommon#.#Reference##IfcSpace#.#Pset_SpaceCommon#.#Reference#");
}

// The entity chooser cancelled, the entity stays "any entity" with the
// property sets of every entity: what is added refers to any entity.
TEST_F(DefineFieldTest, WithTheEntityChooserCancelledTheEntityStaysAnyEntity) {
  Session("ifc-choose none");
  Define("set 8 I=; select 10 2; select 35 0; ok");
  // The chooser's own item heads the list with its own text alone.
  EXPECT_NE(dump.find("control 35 pull-down choices \"Choose New Entity...\" "
                      "\"Any IFC Entity - #AnyIFCEntity#\"*"),
            std::string::npos)
      << dump;
  EXPECT_EQ(dump.find("control 83 push-button \"Add to Definition\" disabled"), std::string::npos) << dump;
  CDatamarkText link(text);
  EXPECT_EQ(Utf8(link.GetFormula()), "I=");
  Define("select 10 2; select 35 0; click 83; ok", "field", 0);
  EXPECT_EQ(Utf8(CDatamarkText(text).GetFormula()), "I=#AnyIFCEntity#.#Pset_DoorCommon#.#FireRating#");
}

TEST_F(DefineFieldTest, ALinkedIfcPropertyIsReadBackAndAppendedBehindTheArrow) {
  SetLink(text, true, "#Room#.#Name#->#IfcSpace#.#Pset_SpaceCommon#.#Reference#", 0, "");
  Define("click 83; ok");
  CDatamarkText link(text);
  EXPECT_EQ(Utf8(link.GetFormula()),
            "#Room#.#Name#->#IfcSpace#.#Pset_SpaceCommon#.#Reference#"
            "#Room#.#Name#->#IfcSpace#.#Pset_SpaceCommon#.#Reference#");
}

// A link to any entity is read back as any entity: what is appended refers
// to any entity, not to the entity chooser's own item.
TEST_F(DefineFieldTest, ALinkToAnyEntityIsReadBackAsAnyEntity) {
  SetLink(text, true, "#Room#.#Name#->#AnyIFCEntity#.#Pset_DoorCommon#.#FireRating#", 0, "");
  Define("click 83; ok");
  EXPECT_EQ(Utf8(CDatamarkText(text).GetFormula()),
            "#Room#.#Name#->#AnyIFCEntity#.#Pset_DoorCommon#.#FireRating#"
            "#Room#.#Name#->#AnyIFCEntity#.#Pset_DoorCommon#.#FireRating#")
      << dump;
}

// The linked source's caption, category and panes follow the link switch.
TEST_F(DefineFieldTest, TheLinkedSourceControlsAreOnOnlyWithTheLink) {
  for (const char* steps : {"set 8 =; ok", "set 8 =; set 62 1; ok", "set 8 =; set 62 1; click 84; ok"}) {
    SetLink(text, true, "#Room#.#Name#", 0, "");
    Define(steps);
    const bool on = std::string(steps) == "set 8 =; set 62 1; ok";
    for (const char* id : {"control 63 ", "control 64 ", "control 65 "}) {
      const size_t at = dump.find(id);
      ASSERT_NE(at, std::string::npos) << dump;
      const std::string line = dump.substr(at, dump.find('\n', at) - at);
      EXPECT_EQ(line.find(" disabled") == std::string::npos, on) << steps << ": " << line;
    }
  }
}

// An entity found through the linked reference's chooser is offered in the
// first reference's entity pop-up as well.
TEST_F(DefineFieldTest, AnEntityChosenForTheLinkIsOfferedForTheFirstReference) {
  Session("ifc-choose IfcWall");
  Define("set 8 I=; set 62 1; select 64 2; select 78 0; ok");
  const size_t at = dump.find("control 35 ");
  ASSERT_NE(at, std::string::npos) << dump;
  const std::string line = dump.substr(at, dump.find('\n', at) - at);
  EXPECT_NE(line.find("#IfcWall#"), std::string::npos) << line;
  EXPECT_NE(line.find("\"Any IFC Entity - #AnyIFCEntity#\"*"), std::string::npos) << line;
}

// Without renumbering the sequence settings' layout hides its renumber-all
// button, as the dialog tells it through the script engine.
TEST_F(DefineFieldTest, TheSequenceSettingsOfAFieldShowNoRenumberAllButton) {
  Session("dialog-script for SequenceSettings ok");
  Define("set 8 =; select 10 5; click 61; ok");
  sessionOutput.clear();
  Session("dialog-dump all");
  const size_t at = sessionOutput.find("control 10 check-box");
  ASSERT_NE(at, std::string::npos) << sessionOutput;
  const std::string line = sessionOutput.substr(at, sessionOutput.find('\n', at) - at);
  EXPECT_NE(line.find("hidden"), std::string::npos) << line;
}

}  // namespace
