// Incrementing sequences (codes, checks, renumbering), the field default
// values of the settings dialog and the rebuild of a tag's layout from a
// style or another tag, on tags that datamark.so places in the host.
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "DatamarkTagFixture.h"
#include "DatamarkTestHost.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "datamark/data/LettersIndexData.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/data/TagFieldDefaults.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/FieldCodes.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/ProfileGroupUpdater.h"
#include "datamark/utilities/FieldReferences.h"
#include "datamark/utilities/Sequences.h"
#include "datamark/utilities/WallPlacement.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/tools/StyleSupport.h"
#include "ydfc/tools/TaggedData.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Providers.h"

namespace {

using namespace Datamark::Utilities;
using Datamark::Data::CTagFieldDefaults;
using Datamark::Interfaces::CDatamarkText;

class SequenceTest : public DatamarkHostTest {};

std::string U(const TXString& t) { return Utf8(t); }

TEST_F(SequenceTest, CodePiecesCountEmptyInnerPiecesButNotATrailingOne) {
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"INC_INT_1_1_5", {"INC", "INT", "1", "1", "5"}},
      {"INC_INT__1_5", {"INC", "INT", "", "1", "5"}},
      {"INC_INT_1_1_", {"INC", "INT", "1", "1"}},
      {"INC", {"INC"}},
      {"", {}},
  };
  for (const auto& [inner, want] : cases) {
    std::vector<std::string> got;
    for (const TXString& p : SplitCodePieces(TXString(inner))) got.push_back(U(p));
    EXPECT_EQ(got, want) << inner;
  }
}

TEST_F(SequenceTest, ValueTextsAndTheirNumbers) {
  EXPECT_EQ(SequenceNumberOf(TXString("007"), eIntegerSequence), 7);
  EXPECT_EQ(SequenceNumberOf(TXString("-3x"), eIntegerSequence), -3);
  EXPECT_EQ(SequenceNumberOf(TXString("x3"), eIntegerSequence), 0);
  EXPECT_EQ(SequenceNumberOf(TXString("zz"), eLowerCaseSequence), 702);
  EXPECT_EQ(SequenceNumberOf(TXString("aaa"), eLowerCaseSequence), 703);
  EXPECT_EQ(SequenceNumberOf(TXString("a1"), eLowerCaseSequence), 0);
  EXPECT_EQ(SequenceNumberOf(TXString("AB"), eLowerCaseSequence), 0);
  EXPECT_EQ(SequenceNumberOf(TXString("AB"), eUpperCaseSequence), 28);
  EXPECT_EQ(KindOfCode(TXString("No. #INC_LC_a_1_b#")), eLowerCaseSequence);
  EXPECT_EQ(KindOfCode(TXString("#INC_UC_A_1_B#")), eUpperCaseSequence);
  EXPECT_EQ(KindOfCode(TXString("#INC_X_1_1_1#")), -1);
}

TEST_F(SequenceTest, AdvancingCodes) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"#INC_INT_1_1_007#", "#INC_INT_1_1_008#"},
      {"#INC_UC_A_2_Z#", "#INC_UC_A_2_AB#"},
      {"#INC_LC_a_1_z#", "#INC_LC_a_1_aa#"},
      {"#INC_INT_001_1_999#", "#INC_INT_001_1_1000#"},
      {"#INC_INT_10_-2_6#", "#INC_INT_10_-2_4#"},
      // Two codes and the text around them.
      {"No. #INC_INT_1_1_1#-#INC_LC_a_1_b# end", "No. #INC_INT_1_1_2#-#INC_LC_a_1_c# end"},
      // Not five pieces: unchanged.
      {"#INC_INT_1_1#", "#INC_INT_1_1#"},
      {"#INC_INT_1_1_5_6#x", "#INC_INT_1_1_5_6#x"},
      // An unterminated code and what follows stay as they are.
      {"a #INC_INT_1_1_5 b", "a #INC_INT_1_1_5 b"},
      {"#INC_INT_1_1_5# #INC_INT_1_1_2", "#INC_INT_1_1_6# #INC_INT_1_1_2"},
      // A value that would leave 32 bits is not advanced.
      {"#INC_INT_1_1_2147483647#", "#INC_INT_1_1_2147483647#"},
      {"plain", "plain"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(U(AdvanceIncrementCodes(TXString(in))), out) << in;
}

TEST_F(SequenceTest, MergingAStylesCodesWithATagsValues) {
  struct Case {
    const char* style;
    const char* tag;
    bool ok;
    const char* result;
  };
  const Case cases[] = {
      {"No. #INC_UC_A_1_C#", "No. #INC_INT_1_1_2#", true, "No. #INC_UC_A_1_B#"},
      {"#INC_INT_1_1_5#", "#INC_LC_a_1_c#", true, "#INC_INT_1_1_3#"},
      {"#INC_INT_1_1_5#", "#INC_UC_A_1_C#", true, "#INC_INT_1_1_3#"},
      {"#INC_UC_A_1_C#", "#INC_INT_1_1_7#", true, "#INC_UC_A_1_G#"},
      {"#INC_LC_a_1_c#", "#INC_INT_1_1_28#", true, "#INC_LC_a_1_ab#"},
      {"#INC_UC_A_1_C#", "#INC_LC_a_1_ab#", true, "#INC_UC_A_1_AB#"},
      {"#INC_LC_a_1_c#", "#INC_UC_A_1_AB#", true, "#INC_LC_a_1_ab#"},
      {"R#INC_INT_5_2_9#", "Q#INC_INT_1_1_3#", true, "R#INC_INT_5_2_3#"},
      // The style's later codes keep their own values.
      {"#INC_INT_1_1_5#/#INC_INT_1_1_8#", "#INC_INT_1_1_2#", true, "#INC_INT_1_1_2#/#INC_INT_1_1_8#"},
      // Equal texts, ignoring case, answer the style's.
      {"#inc_int_1_1_5#", "#INC_INT_1_1_5#", true, "#inc_int_1_1_5#"},
      {"#INC_INT_1_1_5", "#INC_INT_1_1_3#", false, ""},
      {"#INC_INT_1_1_5#", "#INC_INT_1_3#", false, ""},
  };
  for (const Case& c : cases) {
    TXString result;
    EXPECT_EQ(MergeIncrementCodes(TXString(c.style), TXString(c.tag), result), c.ok) << c.style;
    if (c.ok) {
      EXPECT_EQ(U(result), c.result) << c.style;
    }
  }
}

// A row of members with the given numbers, run through the checks in the
// manage-sequence dialog's order.
struct Checked {
  std::vector<std::string> list;  // current texts; "?" for a placeholder
  std::vector<std::string> renumbered;
  int32_t first = 0;
};

Checked Check(const char* start, int32_t increment, const std::vector<int32_t>& members,
              int32_t kind = eIntegerSequence) {
  SequenceRow row;
  row.kind = kind;
  row.startText = TXString(start);
  row.increment = increment;
  for (int32_t n : members) {
    SequenceEntry e;
    e.tag = reinterpret_cast<KDObjectHandle>(uintptr_t(0x1000 + row.entries.size()));
    e.currentNumber = n;
    e.currentText = FormatSequenceValue(n, 0, uint32_t(kind));
    row.entries.push_back(e);
  }
  SortByCurrentNumber(row);
  Checked out;
  out.first = FirstNumberOf(row);
  MarkDuplicates(row);
  AddMissingValues(row, out.first);
  PlaceOutOfRangeValues(row, out.first);
  SetFirstNumber(row, out.first);
  Renumber(row, out.first);
  for (const SequenceEntry& e : row.entries) {
    std::string flags = e.missing ? "?" : "";
    if (e.duplicate) flags += "d";
    if (e.outOfRange) flags += "o";
    out.list.push_back(U(e.currentText) + flags);
    out.renumbered.push_back(U(e.newText));
  }
  return out;
}

TEST_F(SequenceTest, ChecksAndRenumbering) {
  struct Case {
    const char* start;
    int32_t increment;
    std::vector<int32_t> members;
    std::vector<std::string> list;
    std::vector<std::string> renumbered;
  };
  const Case cases[] = {
      {"1", 1, {1, 2, 5}, {"1", "2", "3?", "4?", "5"}, {"1", "2", "", "", "3"}},
      {"1", 1, {5, 3}, {"1?", "2?", "3", "4?", "5"}, {"", "", "3", "", "4"}},
      {"1", 1, {0, 1, 2, 4}, {"1", "2", "0o", "4"}, {"1", "2", "3", "4"}},
      {"1", 1, {2, 2, 2}, {"1?", "2d", "2d", "2d"}, {"", "2", "3", "4"}},
      {"1", 2, {1, 7}, {"1", "3?", "5?", "7"}, {"1", "", "", "3"}},
      {"001", 1, {1, 2, 3}, {"1", "2", "3"}, {"001", "002", "003"}},
      {"1", 1, {9}, {"9"}, {"9"}},
      {"5", 1, {}, {}, {}},
      // A member below the start with no gap to fill goes to the end.
      {"3", 1, {1, 3, 4}, {"3", "4", "1o"}, {"3", "4", "5"}},
      // Gaps below the start are no gaps of the sequence.
      {"5", 1, {1, 2, 7}, {"7", "1o", "2o"}, {"7", "8", "9"}},
      // A falling sequence has no gaps to fill; values above its start lie
      // outside it.
      {"10", -1, {10, 7}, {"7", "10"}, {"10", "09"}},
      {"10", -1, {12, 7}, {"7", "12o"}, {"10", "09"}},
  };
  for (const Case& c : cases) {
    Checked got = Check(c.start, c.increment, c.members);
    EXPECT_EQ(got.list, c.list) << c.start << " " << c.increment << " " << c.members.size();
    // Placeholders have no new text; held members are numbered in order.
    EXPECT_EQ(got.renumbered, c.renumbered) << c.start << " " << c.increment << " " << c.members.size();
  }
  // Letters: start "A", members B and D fill C (and A in front).
  EXPECT_EQ(Check("A", 1, {2, 4}, eUpperCaseSequence).list, (std::vector<std::string>{"A?", "B", "C?", "D"}));
  EXPECT_EQ(Check("A", 1, {2, 4}, eUpperCaseSequence).renumbered, (std::vector<std::string>{"", "B", "", "C"}));
}

TEST_F(SequenceTest, AFarValueMakesABoundedListOfPlaceholders) {
  Checked got = Check("1", 1, {1, 2, 2000000000});
  EXPECT_EQ(got.list.size(), kMaxPlaceholders + 3);
  EXPECT_EQ(got.renumbered.back(), "3");
}

TEST_F(SequenceTest, RenumberingStopsAtTheEndOfTheNumberRangeInsteadOfWrapping) {
  SequenceRow row;
  row.kind = eIntegerSequence;
  row.startText = TXString("1");
  row.increment = 1000000000;
  for (int i = 0; i < 3; ++i) {
    SequenceEntry e;
    e.tag = reinterpret_cast<KDObjectHandle>(uintptr_t(0x1000 + i));
    row.entries.push_back(e);
  }
  Renumber(row, 2000000000);
  EXPECT_EQ(row.entries[0].newNumber, 2000000000);
  EXPECT_EQ(row.entries[1].newNumber, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(U(row.entries[2].newText), "2147483647");
}

TEST_F(SequenceTest, SortingByPosition) {
  SequenceRow row;
  const YDFC::Math::YDPoint2D at[] = {{5, 10}, {0, 0}, {0, 10}};
  for (int i = 0; i < 3; ++i) {
    SequenceEntry e;
    e.tag = reinterpret_cast<KDObjectHandle>(uintptr_t(i + 1));
    row.entries.push_back(e);
  }
  SequenceEntry hole;
  hole.missing = true;
  row.entries.insert(row.entries.begin(), hole);
  auto order = [&](int16_t pattern) {
    SequenceRow r = row;
    SortByPosition(r, pattern, [&](KDObjectHandle h) { return at[uintptr_t(h) - 1]; });
    std::vector<int> out;
    for (const SequenceEntry& e : r.entries) out.push_back(e.tag ? int(uintptr_t(e.tag)) : 0);
    return out;
  };
  // Rows from the top, then columns; the placeholder goes last.
  EXPECT_EQ(order(1), (std::vector<int>{3, 1, 2, 0}));
  EXPECT_EQ(order(2), (std::vector<int>{1, 3, 2, 0}));
  EXPECT_EQ(order(3), (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(order(4), (std::vector<int>{1, 3, 2, 0}));
  EXPECT_EQ(order(0), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(SequenceTest, CommitKeepsTheNewValuesAndDropsPlaceholders) {
  SequenceRow row;
  row.text = reinterpret_cast<KDObjectHandle>(uintptr_t(7));
  row.kind = eIntegerSequence;
  row.startText = TXString("1");
  for (int32_t n : {4, 6}) {
    SequenceEntry e;
    e.tag = reinterpret_cast<KDObjectHandle>(uintptr_t(n));
    e.text = reinterpret_cast<KDObjectHandle>(uintptr_t(n + 1));
    e.currentNumber = n;
    e.currentText = FormatSequenceValue(n, 0, 0);
    e.duplicate = true;
    row.entries.push_back(e);
  }
  AddMissingValues(row, 1);
  Renumber(row, 1);
  Commit(row);
  ASSERT_EQ(row.entries.size(), 2u);
  EXPECT_EQ(U(row.entries[0].currentText), "1");
  EXPECT_EQ(row.entries[1].currentNumber, 2);
  EXPECT_FALSE(row.entries[1].duplicate);
  EXPECT_EQ(U(row.ownNewValue), "2");  // the entry whose text is the row's
}

// Tags placed by the tool around one room, their layouts and the host's
// answers.
TEST_F(TagLayoutTest, FieldDefaultsListSequencesAndDefinedFields) {
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle seq = LayoutText("tag", "seq", "No. #INC_INT_5_1_7#-#INC_UC_A_1_C#");
  KDObjectHandle pick = LayoutText("tag", "pick", "x");
  KDObjectHandle flag = LayoutText("tag", "flag", "x");
  KDObjectHandle one = LayoutText("tag", "one", "#INC_LC_a_1_b#");
  for (auto [text, type, value] : {std::tuple<KDObjectHandle, int32_t, const char*>{pick, 4, "b"},
                                   std::tuple<KDObjectHandle, int32_t, const char*>{flag, 2, "True"}}) {
    CDatamarkText link(text);
    link.SetCalculated(false);
    link.SetDataType(type);
    link.SetValue(TXString(value));
    link.SetChoices({TXString("a"), TXString("b")});
    link.Save();
  }
  CTagFieldDefaults defaults(JD_GetCustomObjectProfileGroup(gHostCallBack, tag));
  for (KDObjectHandle t : {seq, pick, flag, one}) defaults.AddTextItem(t);
  ASSERT_EQ(defaults.RowCount(), 5u);
  TXString label, value;
  ASSERT_TRUE(defaults.GetRow(0, label, value));
  EXPECT_EQ(U(label), "X (1)");
  EXPECT_EQ(U(value), "7");
  ASSERT_TRUE(defaults.GetRow(1, label, value));
  EXPECT_EQ(U(label), "X (2)");
  EXPECT_EQ(U(value), "C");
  // A single sequence of a text is labelled with the text alone.
  ASSERT_TRUE(defaults.GetRow(4, label, value));
  EXPECT_EQ(U(label), "X");
  EXPECT_EQ(U(value), "b");
  EXPECT_FALSE(defaults.GetRow(5, label, value));
  EXPECT_EQ(defaults.GetRowEditKind(0), 2);
  EXPECT_EQ(defaults.GetRowEditKind(1), 1);
  EXPECT_EQ(defaults.GetRowEditKind(2), 18);
  // Start 5, step 1: 5 and 12 fit, 4 and "-3" do not; zeros stay as typed.
  for (const auto& [text, ok] : std::vector<std::pair<const char*, bool>>{
           {"4", false}, {"-3", false}, {"x", false}, {"12x", false}, {"5", true}, {"0012", true}})
    EXPECT_EQ(defaults.SetRowValue(0, TXString(text)), ok) << text;
  EXPECT_FALSE(defaults.SetRowValue(1, TXString("c")));  // not upper case
  EXPECT_TRUE(defaults.SetRowValue(1, TXString("AA")));
  std::vector<TXString> choices;
  int32_t position = 0;
  ASSERT_TRUE(defaults.GetRowChoices(2, choices, position));
  EXPECT_EQ(position, 1);
  EXPECT_FALSE(defaults.SetRowValue(2, TXString("c")));
  EXPECT_TRUE(defaults.SetRowValue(2, TXString("a")));
  ASSERT_TRUE(defaults.GetRowChoices(3, choices, position));
  EXPECT_EQ(position, 1);
  ASSERT_TRUE(defaults.GetRow(3, label, value));
  EXPECT_EQ(U(value), "True");
  // A Boolean entry takes only a Boolean's text.
  EXPECT_FALSE(defaults.SetRowValue(3, TXString("maybe")));
  EXPECT_TRUE(defaults.SetRowValue(3, TXString("False")));
  EXPECT_FALSE(defaults.GetRowChoices(0, choices, position));
  EXPECT_EQ(position, -1);
  defaults.Commit();
  EXPECT_EQ(Formula(seq), "No. #INC_INT_5_1_0012#-#INC_UC_A_1_AA#");
  EXPECT_EQ(U(CDatamarkText(pick).GetValue()), "a");
  EXPECT_EQ(U(CDatamarkText(flag).GetValue()), "False");
}

TEST_F(SequenceTest, TheLettersOfAShorterAlphabet) {
  Datamark::Data::CLettersIndexData letters;
  letters.SetAlphabet(TXString("ABCDEFGHJKLMNPQRSTUVWXYZ"), true);
  EXPECT_EQ(letters.IndexOf(TXString("Z"), true), 24);
  EXPECT_EQ(letters.IndexOf(TXString("AA"), true), 25);
  EXPECT_EQ(letters.IndexOf(TXString("I"), true), 0);
}

TEST_F(TagLayoutTest, RebuildingFromAnotherTagKeepsTheTagsOwnValues) {
  KDObjectHandle source = Tag("source", 6000);
  KDObjectHandle seq = LayoutText("source", "seq", "#INC_INT_1_1_3#");
  KDObjectHandle pick = LayoutText("source", "pick", "x");
  KDObjectHandle plain = LayoutText("source", "plain", "#Room#.#Name#");
  // An ordinary field that carries a link of its own (left by an earlier
  // rebuild) is copied without it.
  SetStyleLink(plain, 4711);
  {
    CDatamarkText link(pick);
    link.SetCalculated(false);
    link.SetDataType(4);
    link.SetChoices({TXString("a"), TXString("b")});
    link.SetValue(TXString("a"));
    link.Save();
  }
  KDObjectHandle target = Tag("target", 9000);
  ASSERT_TRUE(CProfileGroupUpdater(source, target, true, false, false).Update());
  std::vector<KDObjectHandle> copies = Texts(target);
  ASSERT_EQ(copies.size(), 3u);
  // The copies lead back to the source's texts; an ordinary field has no
  // link of its own.
  EXPECT_EQ(GetStyleLink(copies[0]), RequestObjectUpdate21010(seq));
  EXPECT_EQ(gSDK->GetObjectByIndex(GetStyleLink(copies[0])), seq);
  EXPECT_EQ(GetStyleLink(copies[1]), RequestObjectUpdate21010(pick));
  EXPECT_EQ(GetStyleLink(copies[2]), -1);
  // Stored as a single 32-bit value.
  EXPECT_EQ(YDFC::Tools::CTaggedDataContainer(copies[0], kStyleLinkTag).GetTag(YDFC::Tools::kTaggedDataInt32, 0).GetSize(), 1);
  EXPECT_EQ(Formula(copies[0]), "#INC_INT_1_1_3#");
  (void)plain;
  // The tag's own values survive a style change.
  {
    CDatamarkText own(copies[0]);
    own.SetFormula(TXString("#INC_INT_1_1_7#"));
    own.Save();
    CDatamarkText value(copies[1]);
    value.SetValue(TXString("b"));
    value.Save();
    CDatamarkText style(seq);
    style.SetFormula(TXString("#INC_UC_A_1_C#"));
    style.Save();
  }
  ASSERT_TRUE(CProfileGroupUpdater(source, target, true, true, false).Update());
  copies = Texts(target);
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(Formula(copies[0]), "#INC_UC_A_1_G#");
  EXPECT_EQ(U(CDatamarkText(copies[1]).GetValue()), "b");
  // The source is not advanced without the increment switch.
  EXPECT_EQ(Formula(seq), "#INC_UC_A_1_C#");
  // A value no longer among the choices gives way to the source's.
  {
    CDatamarkText style(pick);
    style.SetChoices({TXString("a"), TXString("c")});
    style.Save();
  }
  ASSERT_TRUE(CProfileGroupUpdater(source, target, true, true, false).Update());
  EXPECT_EQ(U(CDatamarkText(Texts(target)[1]).GetValue()), "a");
  // Without the user-values switch the source's values stand.
  ASSERT_TRUE(CProfileGroupUpdater(source, target, true, false, false).Update());
  EXPECT_EQ(Formula(Texts(target)[0]), "#INC_UC_A_1_C#");
  // A real number keeps its value only while its display bytes agree.
  {
    CDatamarkText style(pick);
    style.SetDataType(3);
    style.SetFieldStyle(1);
    style.SetFieldAccuracy(2);
    style.SetValue(TXString("1.5"));
    style.Save();
  }
  ASSERT_TRUE(CProfileGroupUpdater(source, target, true, false, false).Update());
  {
    CDatamarkText own(Texts(target)[1]);
    own.SetValue(TXString("7.25"));
    own.Save();
  }
  ASSERT_TRUE(CProfileGroupUpdater(source, target, true, true, false).Update());
  EXPECT_EQ(U(CDatamarkText(Texts(target)[1]).GetValue()), "7.25");
  {
    CDatamarkText style(pick);
    style.SetFieldAccuracy(3);
    style.Save();
  }
  ASSERT_TRUE(CProfileGroupUpdater(source, target, true, true, false).Update());
  EXPECT_EQ(U(CDatamarkText(Texts(target)[1]).GetValue()), "1.5");
}

// The references of a style are those of its layout whenever its layout
// setting is not 0 (by style or per instance).
// A layout's tag fields are its texts and those inside every container of
// it (sub-groups, extrudes, plug-in objects), in drawing order.
TEST_F(TagLayoutTest, ALayoutsFieldsAreFoundInEveryContainerOfItInDrawingOrder) {
  KDObjectHandle tag = Tag("fields", 6000);
  KDObjectHandle direct = LayoutText("fields", "direct", "#INC_INT_1_1_1#");
  KDObjectHandle nested = LayoutText("fields", "nested", "#INC_INT_1_1_2#");
  KDObjectHandle inside = LayoutText("fields", "inside", "#INC_INT_1_1_3#");
  KDObjectHandle layout = JD_GetCustomObjectProfileGroup(gHostCallBack, tag);
  ASSERT_NE(layout, nullptr);
  YDFC::YDObjects::YDGroupObj sub;
  ASSERT_NE(sub.GetHandle(), nullptr);
  JD_AddObjectToContainer(gHostCallBack, sub.GetHandle(), layout);
  JD_AddObjectToContainer(gHostCallBack, nested, sub.GetHandle());
  KDObjectHandle solid = gSDK->CreateExtrude(0, 100);
  ASSERT_NE(solid, nullptr);
  JD_AddObjectToContainer(gHostCallBack, solid, layout);
  JD_AddObjectToContainer(gHostCallBack, inside, solid);
  ASSERT_EQ(gSDK->GetParentObject(inside), solid);
  KDObjectHandle holder = Label("holder", 9000);
  KDObjectHandle inPlugin = LayoutText("fields", "inplugin", "#INC_INT_1_1_4#");
  JD_AddObjectToContainer(gHostCallBack, holder, layout);
  JD_AddObjectToContainer(gHostCallBack, inPlugin, holder);
  ASSERT_EQ(gSDK->GetParentObject(inPlugin), holder);
  EXPECT_EQ(LayoutTexts(layout), (std::vector<KDObjectHandle>{direct, nested, inside, inPlugin}));
}

TEST_F(TagLayoutTest, AStylesReferencesAreThoseOfItsLayoutUnlessItHasNoLayoutSetting) {
  KDObjectHandle inStyle = Tag("instyle", 6000);
  LayoutText("instyle", "field", "#Room#.#Name#");
  KDObjectHandle style = JD_CreateSymbolDefinition(gHostCallBack, TXString("Tag Style"));
  ASSERT_NE(style, nullptr);
  JD_AddObjectToContainer(gHostCallBack, inStyle, style);
  for (int16_t setting : {int16_t(0), int16_t(1), int16_t(2)}) {
    YDFC::Tools::YDStyleSupport s;
    ASSERT_TRUE(s.LoadFromStyle(style));
    ASSERT_TRUE(s.SetParamSetting(TXString("__Edit Tag Layout"), setting));
    ASSERT_TRUE(s.SaveToStyle());
    Datamark::Utilities::CFieldReferences refs;
    Datamark::Utilities::CollectFieldReferences(style, false, refs);
    EXPECT_EQ(refs.recordFormats.size(), setting == 0 ? 0u : 1u) << setting;
  }
}

TEST_F(TagLayoutTest, PlacingFromAStyleHandsOutItsNextValues) {
  KDObjectHandle inStyle = Tag("instyle", 6000);
  KDObjectHandle seq = LayoutText("instyle", "seq", "#INC_INT_1_1_1#");
  KDObjectHandle two = LayoutText("instyle", "two", "#INC_INT_001_1_009#/#INC_LC_a_1_z#");
  KDObjectHandle style = JD_CreateSymbolDefinition(gHostCallBack, TXString("Tag Style"));
  ASSERT_NE(style, nullptr);
  JD_AddObjectToContainer(gHostCallBack, inStyle, style);
  auto setLayoutByStyle = [&](int16_t setting) {
    YDFC::Tools::YDStyleSupport s;
    ASSERT_TRUE(s.LoadFromStyle(style));
    ASSERT_TRUE(s.SetParamSetting(TXString("__Edit Tag Layout"), setting));
    ASSERT_TRUE(s.SaveToStyle());
  };
  setLayoutByStyle(1);
  const std::vector<std::pair<std::string, std::string>> want = {
      {"#INC_INT_1_1_1#", "#INC_INT_001_1_009#/#INC_LC_a_1_z#"},
      {"#INC_INT_1_1_2#", "#INC_INT_001_1_010#/#INC_LC_a_1_aa#"},
      {"#INC_INT_1_1_3#", "#INC_INT_001_1_011#/#INC_LC_a_1_ab#"},
  };
  for (size_t i = 0; i < want.size(); ++i) {
    KDObjectHandle tag = Tag("placed" + std::to_string(i), 7000 + 1000 * int(i));
    ASSERT_TRUE(CProfileGroupUpdater(style, tag, true, false, true).Update());
    std::vector<KDObjectHandle> copies = Texts(tag);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(Formula(copies[0]), want[i].first);
    EXPECT_EQ(Formula(copies[1]), want[i].second);
  }
  EXPECT_EQ(Formula(seq), "#INC_INT_1_1_4#");
  EXPECT_EQ(Formula(two), "#INC_INT_001_1_012#/#INC_LC_a_1_ac#");
  // A style whose layout is not set by style changes no tag.
  setLayoutByStyle(0);
  KDObjectHandle last = Labelled("placed2");
  EXPECT_FALSE(CProfileGroupUpdater(style, last, true, false, true).Update());
  EXPECT_EQ(Texts(last).size(), 2u);
  EXPECT_EQ(Formula(seq), "#INC_INT_1_1_4#");
  // Neither a missing source nor a target that is no tag is rebuilt.
  EXPECT_FALSE(CProfileGroupUpdater(nullptr, last, true, false, true).Update());
  EXPECT_FALSE(CProfileGroupUpdater(inStyle, Labelled("room"), true, false, true).Update());
}

TEST_F(TagLayoutTest, TheToolPlacesTagsFromTheDefaultStyleAndTheirSequenceIsGathered) {
  KDObjectHandle inStyle = Tag("instyle", 6000);
  KDObjectHandle seq = LayoutText("instyle", "seq", "#INC_INT_1_1_1#");
  Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
  KDObjectHandle style = gSDK->GetParentObject(inStyle);
  ASSERT_NE(style, nullptr);
  SetLayoutByStyle(style);
  int32_t index = 0;
  ASSERT_TRUE(gSDK->GetPluginDefaultStyle(TXString("Data Tag"), index));
  EXPECT_EQ(gSDK->GetObjectByIndex(index), style);
  std::vector<KDObjectHandle> tags;
  for (int i = 0; i < 3; ++i) tags.push_back(Tag("placed" + std::to_string(i), 7000 + 2000 * i));
  for (size_t i = 0; i < tags.size(); ++i) {
    int32_t own = 0;
    EXPECT_TRUE(gSDK->GetPluginStyleIndex(tags[i], own));
    EXPECT_EQ(own, index);
    ASSERT_EQ(Texts(tags[i]).size(), 1u);
    EXPECT_EQ(Formula(Texts(tags[i])[0]), "#INC_INT_1_1_" + std::to_string(i + 1) + "#");
  }
  EXPECT_EQ(Formula(seq), "#INC_INT_1_1_4#");
  // The members of the sequence, seen from the second tag, in number order;
  // then renumbered from the right.
  SequenceRow row;
  row.text = Texts(tags[1])[0];
  row.elementIndex = 0;
  row.kind = eIntegerSequence;
  row.startText = TXString("1");
  GatherSequenceEntries(row, tags[1]);
  ASSERT_EQ(row.entries.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(row.entries[i].tag, tags[i]);
    EXPECT_EQ(row.entries[i].currentNumber, int32_t(i + 1));
    EXPECT_EQ(U(row.entries[i].currentText), std::to_string(i + 1));
  }
  SortByPosition(row, 2);
  Renumber(row, 1);
  EXPECT_EQ(row.entries[0].tag, tags[2]);
  EXPECT_EQ(U(row.entries[0].newText), "1");
  // Without a default style a new tag keeps its own empty layout.
  Session("plugin-style \"Data Tag\" none");
  EXPECT_TRUE(Texts(Tag("plain", 14000)).empty());
  EXPECT_EQ(Formula(seq), "#INC_INT_1_1_4#");
}

TEST_F(TagLayoutTest, EligibleObjectsModeTagsWhatTheStylesFieldsCanRead) {
  Session("rect hall 0 3000 3000 5000");
  Session("record hall Room Name text Hall");
  Session("rect shed 5000 0 6000 1000");
  // The style's tag is a label: it describes no object itself.
  Label("instyle", 8000);
  KDObjectHandle inStyle = Labelled("instyle");
  ASSERT_NE(inStyle, nullptr);
  LayoutText("instyle", "name", "#Room#.#Name#");
  Session("plugin-style \"Data Tag\" \"Room Names\" instyle");
  SetLayoutByStyle(gSDK->GetParentObject(inStyle));
  for (const char* line : {"tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}", "tool-mode 2 3", "tool-hover 2000 1250",
                           "tool-click 2000 1250", "tool-complete as first", "tool-end"})
    Session(line);
  auto tagsOf = [](KDObjectHandle h) {
    int tags = 0;
    for (int16_t i = 0; i < gSDK->GetObjectLinkCount(h); ++i) {
      int16_t kind = 0;
      int32_t second = 0;
      gSDK->GetObjectLink(h, i, kind, second);
      tags += kind == 36;
    }
    return tags;
  };
  EXPECT_EQ(tagsOf(Labelled("room")), 1);
  EXPECT_EQ(tagsOf(Labelled("hall")), 1);
  EXPECT_EQ(tagsOf(Labelled("shed")), 0);
  // A second pass places no second tag of the style on an object: a click
  // on a room that has one is refused; a click on a new room tags only it.
  Session("rect pantry 0 6000 1000 7000");
  Session("record pantry Room Name text Pantry");
  sessionOutput.clear();
  for (const char* line : {"tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}", "tool-mode 2 3", "tool-hover 2000 1250",
                           "tool-click 2000 1250", "alerts"})
    Session(line);
  EXPECT_NE(sessionOutput.find("Click an object that the tag can describe."), std::string::npos) << sessionOutput;
  for (const char* line : {"tool-hover 500 6500", "tool-click 500 6500", "tool-complete as second", "tool-end"})
    Session(line);
  EXPECT_EQ(tagsOf(Labelled("room")), 1);
  EXPECT_EQ(tagsOf(Labelled("hall")), 1);
  EXPECT_EQ(tagsOf(Labelled("pantry")), 1);
}

TEST_F(TagLayoutTest, StyleMessagesAndTheLayoutOwner) {
  Label("instyle", 8000);
  KDObjectHandle inStyle = Labelled("instyle");
  ASSERT_NE(inStyle, nullptr);
  KDObjectHandle seq = LayoutText("instyle", "seq", "#INC_INT_1_1_1#");
  KDObjectHandle pick = LayoutText("instyle", "pick", "x");
  {
    CDatamarkText link(pick);
    link.SetCalculated(false);
    link.SetValue(TXString("a"));
    link.Save();
  }
  Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
  KDObjectHandle style = gSDK->GetParentObject(inStyle);
  SetLayoutByStyle(style);
  KDObjectHandle placed = Tag("placed", 7000);
  // The style owns the layout: only the data can be edited.
  sessionOutput.clear();
  Session("context-menu placed");
  EXPECT_NE(sessionOutput.find("(EditTagData)"), std::string::npos) << sessionOutput;
  EXPECT_EQ(sessionOutput.find("(EditTagLayout)"), std::string::npos) << sessionOutput;
  // Hidden parameters become per-instance parameters of the style.
  sessionOutput.clear();
  for (const char* line : {"style-event placed 63 \"Room Tags\"", "style-event placed 63",
                           "dialog-script for DatamarkStyle ok", "style-event placed 60 \"Room Tags\"",
                           "style-event placed 60", "dialog-script for DatamarkStyle cancel",
                           "style-event placed 60 \"Room Tags\""})
    Session(line);
  EXPECT_NE(sessionOutput.find("style-event 63 placed: 0\nstyle-event 63 placed: -1\n"), std::string::npos)
      << sessionOutput;
  // Editing the style runs the settings dialog: OK answers 0, a message
  // without a style -1 (no dialog), Cancel -5.
  EXPECT_NE(sessionOutput.find("style-event 60 placed: 0\nstyle-event 60 placed: -1\n"), std::string::npos)
      << sessionOutput;
  EXPECT_NE(sessionOutput.find("style-event 60 placed: -5\n"), std::string::npos) << sessionOutput;
  {
    YDFC::Tools::YDStyleSupport s;
    ASSERT_TRUE(s.LoadFromStyle(style));
    int16_t setting = 0;
    for (const char* name : {"__LeaderEndX", "__RefWallCenterOffse", "__IsBubbleFlipped"}) {
      ASSERT_TRUE(s.GetParamSetting(TXString(name), setting)) << name;
      EXPECT_EQ(setting, 2) << name;
    }
    ASSERT_TRUE(s.GetParamSetting(TXString("__Edit Tag Layout"), setting));
    EXPECT_EQ(setting, 1);
  }
  // Applying the changed style keeps the tag's own values.
  {
    CDatamarkText own(Texts(placed)[1]);
    own.SetValue(TXString("mine"));
    own.Save();
    CDatamarkText styled(seq);
    styled.SetFormula(TXString("#INC_UC_A_1_E#"));
    styled.Save();
  }
  // A message without a tag style answers -1 and changes nothing.
  const std::string unapplied = Formula(Texts(placed)[0]);
  ASSERT_NE(unapplied, "#INC_UC_A_1_A#");
  sessionOutput.clear();
  Session("style-event placed 64");
  EXPECT_NE(sessionOutput.find("style-event 64 placed: -1"), std::string::npos) << sessionOutput;
  EXPECT_EQ(Formula(Texts(placed)[0]), unapplied);
  sessionOutput.clear();
  Session("style-event placed 64 \"Room Tags\"");
  EXPECT_NE(sessionOutput.find("style-event 64 placed: 0"), std::string::npos) << sessionOutput;
  ASSERT_EQ(Texts(placed).size(), 2u);
  EXPECT_EQ(Formula(Texts(placed)[0]), "#INC_UC_A_1_A#");
  EXPECT_EQ(U(CDatamarkText(Texts(placed)[1]).GetValue()), "mine");
  EXPECT_EQ(Formula(seq), "#INC_UC_A_1_E#");
  // A tag without a style owns its layout.
  Session("plugin-style \"Data Tag\" none");
  Tag("own", 12000);
  sessionOutput.clear();
  Session("context-menu own");
  EXPECT_NE(sessionOutput.find("(EditTagLayout)"), std::string::npos) << sessionOutput;
  sessionOutput.clear();
  Session("style-event own 64");
  EXPECT_NE(sessionOutput.find("style-event 64 own: -1"), std::string::npos) << sessionOutput;
}

TEST_F(SequenceTest, PlacesRelativeToAStraightWall) {
  using YDFC::Math::YDPoint2D;
  YDFC::Math::YDTransformMatrix identity;
  KDObjectHandle wall = YDFC::YDObjects::YDWallObj(YDPoint2D(1000, 0), YDPoint2D(1000, 4000), 200).GetHandle();
  ASSERT_NE(wall, nullptr);
  struct Case {
    YDPoint2D point;
    double along;
    bool left;
    double distance;
  };
  // The wall runs up the y axis at x = 1000: left is towards smaller x.
  const Case cases[] = {
      {{900, 1000}, 1000, true, 100},
      {{1300, 2500}, 2500, false, 300},
      {{1000, -500}, -500, true, 0},
      {{700, -250}, -250, true, 300},
  };
  for (const Case& c : cases) {
    double along = 1, distance = 1;
    bool left = !c.left;
    ProjectOnWall(wall, c.point, identity, along, left, distance);
    EXPECT_NEAR(along, c.along, 1e-9) << c.point.x << " " << c.point.y;
    EXPECT_EQ(left, c.left) << c.point.x << " " << c.point.y;
    EXPECT_NEAR(distance, c.distance, 1e-9);
    YDFC::Math::YDPoint3D back(1e100, 1e100, 1e100);
    EXPECT_EQ(&GetWallOffsetPoint(back, wall, along, left, distance, identity), &back);
    EXPECT_NEAR(back.x, c.point.x, 1e-9);
    EXPECT_NEAR(back.y, c.point.y, 1e-9);
    EXPECT_EQ(back.z, 0);
  }
  // Through a matrix the wall's line moves with it.
  YDFC::Math::YDTransformMatrix moved;
  moved.SetOffset(0, 100, 0);
  double along = 0, distance = 0;
  bool left = false;
  ProjectOnWall(wall, YDPoint2D(900, 1000), moved, along, left, distance);
  EXPECT_NEAR(along, 900, 1e-9);
  // Anything but a straight wall answers zeros.
  Session("rect box 0 0 10 10");
  along = distance = 5;
  left = true;
  ProjectOnWall(Labelled("box"), YDPoint2D(3, 3), identity, along, left, distance);
  EXPECT_EQ(along, 0);
  EXPECT_FALSE(left);
  EXPECT_EQ(distance, 0);
  YDFC::Math::YDPoint3D none(1e100, 1e100, 1e100);
  GetWallOffsetPoint(none, Labelled("box"), 5, true, 5, identity);
  EXPECT_EQ(none, YDFC::Math::YDPoint3D(0, 0, 0));
}

TEST_F(TagLayoutTest, ALeaderEndOnAWallKeepsItsPlaceAlongTheWall) {
  using YDFC::Math::YDPoint2D;
  KDObjectHandle wall = YDFC::YDObjects::YDWallObj(YDPoint2D(1000, 0), YDPoint2D(1000, 4000), 200).GetHandle();
  ASSERT_NE(wall, nullptr);
  KDObjectHandle tag = Tag("walltag", 3000, 950, 1000);
  ASSERT_NE(tag, nullptr);
  Datamark::Data::CObjDatamark d(tag);
  ASSERT_EQ(d.GetAssociatedObject(nullptr, false, false), wall);
  EXPECT_NEAR(d.GetParamReal("__RefWallOffset"), 1000, 1e-9);
  EXPECT_TRUE(d.GetParamBool("__IsRefWallLeftSide"));
  EXPECT_NEAR(d.GetParamReal("__RefOffsetFromWall"), 50, 1e-9);
  auto leaderEnd = [&]() {
    {
      ydhost::ModuleScope asHost(*host, nullptr);
      ydhost::Extensions::Of(*host).Recalculate(tag);
    }
    return ydhost::ControlPoints(*host, ydhost::Document::IdOf(tag))->at(1).position;
  };
  EXPECT_NEAR(leaderEnd().x, -2050, 1e-9);
  EXPECT_NEAR(leaderEnd().y, -2000, 1e-9);
  // The place along the wall decides, not the offset from its reference.
  d.SetParamReal("__RefOffsetX", 500);
  d.SetParamReal("__RefWallOffset", 2000);
  d.SetParamBool("__IsRefWallLeftSide", false);
  EXPECT_NEAR(leaderEnd().x, 1050 - 3000, 1e-9);
  EXPECT_NEAR(leaderEnd().y, 2000 - 3000, 1e-9);
}

// Where a tag's leader ends: the tagged object's point plus the stored
// offsets (the point given, or the association's when none is given), on a
// straight wall in plan the place kept along the wall, and for a tag that
// tags nothing its stored end through the tag's matrix.
TEST_F(TagLayoutTest, TheReferencePointIsWhereTheLeaderEnds) {
  using YDFC::Math::YDPoint2D;
  using YDFC::Math::YDPoint3D;
  auto expectPoint = [](const YDPoint3D& p, double x, double y, double z, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
    EXPECT_NEAR(p.z, z, 1e-9) << what;
  };
  Datamark::Data::CObjDatamark tag(Tag("tag", 6000));
  YDPoint3D reference;
  KDObjectHandle room = tag.GetAssociatedObject(&reference, false, false);
  ASSERT_EQ(room, Labelled("room"));
  tag.SetParamReal("__RefOffsetX", 10);
  tag.SetParamReal("__RefOffsetY", -20);
  tag.SetParamReal("__RefOffsetZ", 30);
  YDPoint3D out(99, 99, 99);
  EXPECT_EQ(&GetTagReferencePoint(out, tag, nullptr, YDPoint3D(7, 7, 7)), &out);
  expectPoint(out, reference.x + 10, reference.y - 20, reference.z + 30, "asked of the tag");
  GetTagReferencePoint(out, tag, room, YDPoint3D(1, 2, 3));
  expectPoint(out, 11, -18, 33, "the given point");

  // A tag that tags nothing: its stored end in its own coordinates.
  Datamark::Data::CObjDatamark label(Label("label", 7000));
  YDFC::Math::YDTransformMatrix turned;
  turned.SetRotationAboutAxis(-90, YDPoint3D(0, 0, 1));
  turned.SetOffset(100, 200, 0);
  Datamark::Data::SetMatrixOf(label.GetHandle(), turned);
  label.SetParamReal("__LeaderEndX", 5);
  label.SetParamReal("__LeaderEndY", -7);
  label.SetParamReal("__RefOffsetX", 1000);
  const YDPoint3D expected = turned.TransformPoint(YDPoint3D(5, -7, 0));
  GetTagReferencePoint(out, label, nullptr, YDPoint3D(1, 2, 3));
  expectPoint(out, expected.x, expected.y, 0, "untagged");
  EXPECT_GT(std::abs(expected.x - 105) + std::abs(expected.y - 193), 1) << "the matrix turns the end";

  // On a straight wall in plan the place along it decides, not the offsets.
  KDObjectHandle wall = YDFC::YDObjects::YDWallObj(YDPoint2D(1000, 0), YDPoint2D(1000, 4000), 200).GetHandle();
  ASSERT_NE(wall, nullptr);
  tag.SetParamReal("__RefWallOffset", -500);
  tag.SetParamBool("__IsRefWallLeftSide", false);
  tag.SetParamReal("__RefOffsetFromWall", 50);
  GetTagReferencePoint(out, tag, wall, YDPoint3D(1, 2, 3));
  expectPoint(out, 1050, -500, 0, "along the wall");
  tag.SetParamBool("__IsRefWallLeftSide", true);
  GetTagReferencePoint(out, tag, wall, YDPoint3D(1, 2, 3));
  expectPoint(out, 950, -500, 0, "left of the wall");
}

}  // namespace
