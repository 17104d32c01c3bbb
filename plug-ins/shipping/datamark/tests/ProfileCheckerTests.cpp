// The tag's field classification: which references name a record field, an
// IFC property, an incrementing value or a value of the tag's place, and
// which of them may be written from the tag; whether a layout shows a field.
#include <string>

#include "DatamarkTagFixture.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ydhost/Document.h"
#include "datamark/formula/formulalexer.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/ProfileGroupChecker.h"

namespace {

using Datamark::Interfaces::CDatamarkText;
using Datamark::Utilities::CProfileGroupChecker;
using Datamark::Utilities::FieldClassification;

class ProfileCheckerTest : public TagLayoutTest {
 protected:
  static Datamark::Formula::TokenList Tokens(const char* reference) {
    return Datamark::Formula::CFormulaLexer(TXString(reference)).GetTokens();
  }
};

TEST_F(ProfileCheckerTest, EachReferenceIsClassifiedByItsSourceAndItsEditability) {
  for (const char* line : {"record room IfcSpace Name text K-01", "record room Pset_SpaceCommon Reference text R-1",
                           "rect other 0 0 1 1",
                           "record other Stock Count integer 1"})
    Session(line);
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle room = Labelled("room");
  const struct {
    const char* reference;
    KDObjectHandle object;
    bool classified;
    int32_t kind, editable;
  } cases[] = {
      {"#Room#.#Name#", room, true, 1, 1},                         // a plain record field
      {"#Room#.#Gone#", room, false, 0, 0},                        // the format has no such field
      {"#Stock#.#Count#", room, false, 0, 0},                      // the room carries no such record
      {"#Nowhere#.#Field#", room, false, 0, 0},                    // no such format
      {"#IfcSpace#.#Pset_SpaceCommon#.#Reference#", room, true, 2, 1},
      {"#AnyIFCEntity#.#Pset_SpaceCommon#.#Reference#", room, true, 2, 1},
      {"#IfcSpace#.#IfcSpace#.#Name#", room, true, 2, 1},          // the entity's attribute
      {"#AnyIFCEntity#.#IfcSpace#.#Name#", room, false, 0, 0},     // a set "IfcSpace", which the room has not
      {"#IfcWall#.#Pset_SpaceCommon#.#Reference#", room, false, 0, 0},  // not the room's entity
      {"#IfcSpace#.#Pset_Other#.#Reference#", room, false, 0, 0},
      {"#INC_INT_1_1_5#", room, true, 3, 1},
      {"#INC_INT_1_1_5#.", room, true, 3, 0},                      // with other tokens: not editable
      {"#Name#", room, false, 0, 0},                               // an ID without "#INC_"
      {"#CD#", room, true, 4, 1},
      {"#CD#", nullptr, false, 0, 0},
      {"#LD#", room, true, 4, 1},                                  // the room lies on a layer
      {"#DRAWING#", room, false, 0, 0},                            // the tag is in no viewport
  };
  CProfileGroupChecker checker(tag);
  for (const auto& c : cases) {
    FieldClassification out;
    EXPECT_EQ(checker.ClassifyField(Tokens(c.reference), c.object, out), c.classified) << c.reference;
    EXPECT_EQ(out.kind, c.kind) << c.reference;
    EXPECT_EQ(out.editable, c.editable) << c.reference;
  }
  // The host's state of a value: an attribute the host derives is not
  // found; a derived property of a set is found and cannot be written; a
  // quantity set is no set the user's properties live in.
  Session("record room Qto_SpaceBaseQuantities NetFloorArea text 12");
  {
    ydhost::Document& doc = host->Doc();
    ydhost::Own(doc.Change(doc.FindNamed(u"IfcSpace")).format).disabledParams.insert(0);
    ydhost::Own(doc.Change(doc.FindNamed(u"Pset_SpaceCommon")).format).disabledParams.insert(0);
  }
  const struct {
    const char* reference;
    bool classified;
    int32_t editable;
  } derived[] = {
      {"#IfcSpace#.#IfcSpace#.#Name#", false, 0},
      {"#IfcSpace#.#Pset_SpaceCommon#.#Reference#", true, 0},
      {"#IfcSpace#.#Qto_SpaceBaseQuantities#.#NetFloorArea#", false, 0},
  };
  for (const auto& c : derived) {
    FieldClassification out;
    EXPECT_EQ(checker.ClassifyField(Tokens(c.reference), room, out), c.classified) << c.reference;
    EXPECT_EQ(out.editable, c.editable) << c.reference;
  }
  // A locked record format is classified, and cannot be written.
  KDObjectHandle format = gSDK->GetNamedObject(TXString("Room"));
  ASSERT_NE(format, nullptr);
  JD_SetObjectLocked(gHostCallBack, format, true);
  FieldClassification out;
  EXPECT_TRUE(checker.ClassifyField(Tokens("#Room#.#Name#"), room, out));
  EXPECT_EQ(out.kind, 1);
  EXPECT_EQ(out.editable, 0);
}

TEST_F(ProfileCheckerTest, ALayoutShowsAFieldWhenAnActiveTextIsEnteredOrDefined) {
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle text = LayoutText("tag", "field", "#Room#.#Name#");
  CProfileGroupChecker checker(tag);
  EXPECT_TRUE(checker.HasShownField());
  EXPECT_TRUE(checker.HasEditableField());
  // Every text of the layout switched off: nothing shows.
  for (KDObjectHandle t : Texts(tag)) {
    CDatamarkText link(t);
    link.SetEnabled(false);
    link.Save();
  }
  EXPECT_FALSE(checker.HasShownField());
  EXPECT_FALSE(checker.HasEditableField());
  // A text entered by the user shows and can be edited even without a definition.
  CDatamarkText link(text);
  link.SetEnabled(true);
  link.SetCalculated(false);
  link.SetFormula(TXString());
  link.Save();
  EXPECT_TRUE(checker.HasShownField());
  EXPECT_TRUE(checker.HasEditableField());
  // An object that is no data tag shows nothing.
  EXPECT_FALSE(CProfileGroupChecker(Labelled("room")).HasShownField());
}

TEST_F(ProfileCheckerTest, APlantFieldFollowsTheBitOfItsGroup) {
  // The tag carries no "__custom_value_flags": every field of the table is
  // closed, any other field open.
  KDObjectHandle tag = Tag("tag", 6000);
  for (const char* field : {"height", "Spread", "Rate", "__shadow opacity value", "SKU", "comments"})
    EXPECT_FALSE(Datamark::Utilities::IsPlantFieldEditable(tag, TXString(field))) << field;
  EXPECT_TRUE(Datamark::Utilities::IsPlantFieldEditable(tag, TXString("Name")));
}

}  // namespace
