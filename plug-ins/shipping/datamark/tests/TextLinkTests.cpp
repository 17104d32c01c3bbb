// The text link record 'tidt' on text objects of the host's document.
#include <gtest/gtest.h>

#include "DatamarkTestHost.h"
#include "datamark/interfaces/DatamarkText.h"
#include "ydfc/tools/DataSerializerSimple.h"
#include "ydhost/Document.h"

using Datamark::Interfaces::CDatamarkText;

namespace {

// Checks that a text object's link settings survive being written to its record and read back.
// Each test makes a fresh text node, sets values through CDatamarkText, and calls Save before a
// second instance built on the same handle can see them. Two tests go further into how the choice
// list ends: one writes the record directly with a gap in it, the other saves lists of changing
// length over one another.
class TextLinkTest : public DatamarkHostTest {
 protected:
  KDObjectHandle NewText() {
    ydhost::Object& o = host->Doc().NewObject(ydhost::kTextNode);
    return ydhost::Document::HandleOf(o.id);
  }
};

// The calculated flag is the one default that is true, so a reader must test IsEnabled first to
// tell a field from plain text.
TEST_F(TextLinkTest, ATextWithoutRecordIsNoField) {
  CDatamarkText link(NewText());
  EXPECT_FALSE(link.IsEnabled());
  EXPECT_TRUE(link.IsCalculated());
  EXPECT_EQ(link.GetDataType(), 0);
  EXPECT_TRUE(link.GetFormula().IsEmpty());
  EXPECT_TRUE(link.GetValue().IsEmpty());
  EXPECT_TRUE(link.GetChoices().empty());
}

TEST_F(TextLinkTest, SavedLinkLoadsBack) {
  KDObjectHandle text = NewText();
  {
    CDatamarkText link(text);
    link.SetEnabled(true);
    link.SetCalculated(false);
    link.SetFormula(TXString("#Room#.#Name# #INC_INT_1_1_3#"));
    link.SetValue(TXString("B"));
    link.SetDataType(4);
    link.SetFieldStyle(5);
    link.SetFieldAccuracy(3);
    link.SetChoices({TXString("A"), TXString("B"), TXString("C")});
    // Nothing is stored before Save.
    EXPECT_FALSE(CDatamarkText(text).IsEnabled());
    link.Save();
  }
  CDatamarkText loaded(text);
  EXPECT_TRUE(loaded.IsEnabled());
  EXPECT_FALSE(loaded.IsCalculated());
  EXPECT_EQ(Utf8(loaded.GetFormula()), "#Room#.#Name# #INC_INT_1_1_3#");
  EXPECT_EQ(Utf8(loaded.GetValue()), "B");
  EXPECT_EQ(loaded.GetDataType(), 4);
  EXPECT_EQ(loaded.GetFieldStyle(), 5);
  EXPECT_EQ(loaded.GetFieldAccuracy(), 3);
  ASSERT_EQ(loaded.GetChoices().size(), 3u);
  EXPECT_EQ(Utf8(loaded.GetChoices()[2]), "C");
  // A user-entered field is no sequence field, whatever its formula says.
  EXPECT_FALSE(loaded.HasIncrementingValue());
  // The formula is unchanged here, so the flag alone turns the answer to true.
  loaded.SetCalculated(true);
  EXPECT_TRUE(loaded.HasIncrementingValue());
  // The token is matched by case: the same text in lower case does not count as incrementing.
  loaded.SetFormula(TXString("#inc_int_1_1_3#"));
  EXPECT_FALSE(loaded.HasIncrementingValue());
}

TEST_F(TextLinkTest, ChoicesLoadUpToTheFirstMissingKey) {
  KDObjectHandle text = NewText();
  YDFC::Tools::YDDataSerializerSimple record(text, Datamark::Interfaces::kTextLinkTag);
  // Both paths share the first element 4096; the second separates the choices (0) from the single
  // fields (-1).
  const YDFC::Tools::YDDataSerializerSimple::Path choices{4096, 0}, fields{4096, -1};
  record.SetBool(fields, 0, true);
  record.SetText(choices, 0, TXString("A"));
  record.SetText(choices, 1, TXString("B"));
  // Key 2 is left out on purpose, so loading gives A and B and stops before D.
  record.SetText(choices, 3, TXString("D"));
  ASSERT_TRUE(record.Save(false));
  CDatamarkText link(text);
  EXPECT_TRUE(link.IsEnabled());
  ASSERT_EQ(link.GetChoices().size(), 2u);
  EXPECT_EQ(Utf8(link.GetChoices()[1]), "B");
  // Saving keeps what the members do not cover.
  link.SetValue(TXString("x"));
  link.Save();
  YDFC::Tools::YDDataSerializerSimple again(text, Datamark::Interfaces::kTextLinkTag);
  // The default passed below is empty, so a D lost in saving would show as a mismatch.
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(Utf8(again.GetText(choices, 3, TXString())), "D");
}

TEST_F(TextLinkTest, AShortenedOrEmptiedChoiceListStaysShort) {
  KDObjectHandle text = NewText();
  CDatamarkText link(text);
  link.SetEnabled(true);
  link.SetChoices({TXString("A"), TXString("B"), TXString("C")});
  link.Save();
  // Two entries over three: the old C at index 2 must not reappear on loading.
  link.SetChoices({TXString("X"), TXString("Y")});
  link.Save();
  ASSERT_EQ(CDatamarkText(text).GetChoices().size(), 2u);
  EXPECT_EQ(Utf8(CDatamarkText(text).GetChoices()[1]), "Y");
  link.SetChoices({});
  link.Save();
  EXPECT_TRUE(CDatamarkText(text).GetChoices().empty());
  // Growing again reads every new choice.
  link.SetChoices({TXString("P"), TXString("Q"), TXString("R"), TXString("S")});
  link.Save();
  EXPECT_EQ(CDatamarkText(text).GetChoices().size(), 4u);
}

}  // namespace
