// Modify by Record's list operations and its dialog's own parts in this
// process: colour by value ranges and by values (their rules, their lists
// and edit dialogs driven by a scripted user), the save-set and manage-sets
// buttons, and records, IFC entities and property sets of collected objects.
#include <algorithm>
#include <cmath>

#include "CorestageTest.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IIFCSupport.h"
#include "modifybyrecord/EditDialogs.h"
#include "modifybyrecord/ModifyByRecordCommand.h"
#include "modifybyrecord/Operations.h"
#include "modifybyrecord/SavedSets.h"
#include "modifybyrecord/SelectionContext.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/tools/StringConv.h"

namespace corestagetest {
namespace {

using namespace ModifyByRecord::Data;
using ModifyByRecord::UI::CEditColorValueDlg;
using ModifyByRecord::UI::CEditRangeDlg;
using ModifyByRecord::UI::CModifyByRecDlg;
using YDFC::Tools::CRGBColor;
using YDFC::YDObjects::kRecordKindOrdinary;
using YDFC::YDObjects::YDObjectAttr;
using YDFC::YDObjects::YDRecordFormatObj;
using YDFC::YDObjects::YDRecordObj;

constexpr int32_t kMixedKey = 534;

class ModifyByRecordListTest : public CorestageTest {
 protected:
  void TearDown() override {
    ApplicationSavedSets().clear();
    UserSavedSets().clear();
    CorestageTest::TearDown();
  }
  // A rectangle with a record "Data": a real "Value" and a text "Kind".
  KDObjectHandle Box(double v, const char* kind = "") {
    ydhost::Object& o = Doc().NewObject(ydhost::kBoxNode);
    o.box = WorldRect{10, 0, 0, 10};
    KDObjectHandle h = ydhost::Document::HandleOf(o.id);
    YDRecordFormatObj format(TXString("Data"), kRecordKindOrdinary);
    if (format.GetFieldCount() == 0) {
      format.AddFieldReal(TXString("Value"), 0);
      format.AddFieldText(TXString("Kind"), TXString());
    }
    YDRecordObj record(format.GetHandle(), h, true, kRecordKindOrdinary);
    record.SetFieldReal(TXString("Value"), v);
    record.SetFieldString(TXString("Kind"), TXString(kind));
    return h;
  }
  KDObjectHandle RecordOf(KDObjectHandle h) { return YDFC::YDObjects::YDObject(h).FindRecordByFormat(TXString("Data")); }
  static CRGBColor Kept(const CRGBColor& c) { return CRGBColor(c.GetColorIndex(false)); }
  CRGBColor Fill(KDObjectHandle h) { return YDObjectAttr(h).GetFillBackColor(); }
  void Steps(std::vector<ydhost::UIStep> steps) {
    ydhost::UIDialogScript script;
    script.steps = std::move(steps);
    UI().QueueScript(std::move(script));
  }
  static ydhost::UIStep Step(const std::string& text) {
    std::vector<ydhost::UIStep> parsed;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps(text, parsed, nullptr)) << text;
    return parsed.empty() ? ydhost::UIStep{} : parsed.front();
  }
  static ydhost::UIStep Call(std::function<void(ydhost::UIDialog&)> f) {
    ydhost::UIStep s;
    s.verb = "call";
    s.call = std::move(f);
    return s;
  }
  static std::vector<std::string> Column(ydhost::UIDialog& d, int32_t list, size_t column) {
    std::vector<std::string> out;
    for (const auto& row : d.Find(list)->list->rows) out.push_back(ydhost::ToUtf8(row.cells[column].text));
    return out;
  }
  // A start set on an operation type, reading the field "Value" of "Data".
  static CSavedSetData Start(int32_t type, const char* field = "Value") {
    CSavedSetData set;
    set.SetOperationType(type);
    SRecordChoice data;
    data.name = TXString("Data");
    set.SetRecord(data);
    set.SetString(TXString(), TXString("Data_recordFieldName"), TXString(field));
    return set;
  }
};

SColorRange Range(bool openBelow, double lower, bool openAbove, double upper, CRGBColor c = CRGBColor(0, 0, 0)) {
  SColorRange r;
  r.color = c;
  r.openBelow = openBelow;
  r.lower = lower;
  r.openAbove = openAbove;
  r.upper = upper;
  return r;
}

// ---- colour by value ranges

TEST_F(ModifyByRecordListTest, RangesMatchTheFirstInclusiveRangeAndSortOpenFirst) {
  const std::vector<SColorRange> ranges = {Range(false, 0, false, 10), Range(false, 10, false, 20)};
  struct Case {
    double v;
    int32_t range;
  } cases[] = {{10, 0}, {10.00000005, 0}, {10.1, 1}, {0, 0}, {-0.00000005, 0}, {-0.1, -1}, {20, 1}, {20.2, -1}};
  for (const Case& c : cases) EXPECT_EQ(COperationColorRanges::MatchRange(ranges, c.v), c.range) << c.v;
  const std::vector<SColorRange> open = {Range(true, 99, false, 5), Range(false, 7, true, 0)};
  EXPECT_EQ(COperationColorRanges::MatchRange(open, -1e9), 0);
  EXPECT_EQ(COperationColorRanges::MatchRange(open, 5), 0);
  EXPECT_EQ(COperationColorRanges::MatchRange(open, 6), -1);
  EXPECT_EQ(COperationColorRanges::MatchRange(open, 7), 1);
  EXPECT_EQ(COperationColorRanges::MatchRange(open, 1e9), 1);

  std::vector<SColorRange> sorted = {Range(false, 5, false, 6), Range(false, -3, false, 0), Range(true, 50, false, 60),
                                     Range(false, 1, false, 2), Range(true, 0, false, 1)};
  COperationColorRanges::SortRanges(sorted);
  ASSERT_EQ(sorted.size(), 5u);
  EXPECT_TRUE(sorted[0].openBelow && sorted[1].openBelow);
  EXPECT_EQ(sorted[0].lower, 50);  // the open ones keep their order
  EXPECT_EQ(sorted[2].lower, -3);
  EXPECT_EQ(sorted[3].lower, 1);
  EXPECT_EQ(sorted[4].lower, 5);
}

TEST_F(ModifyByRecordListTest, RangesColourTheirObjectsFromTheStore) {
  CSavedSetData store;
  const TXString s("ColorRanges");
  store.SetInt(s, TXString("ApplyTo"), 1);
  store.SetInt(s, TXString("RangesCount"), 2);
  store.SetReal(s, TXString("Range_0_UpperBound"), 10);
  store.SetBool(s, TXString("Range_0_UpperBoundInfinite"), false);  // open below: (.., 10]
  store.SetColor(s, TXString("Range_0_Color"), CRGBColor(255, 0, 0));
  store.SetReal(s, TXString("Range_1_LowerBound"), 20);
  store.SetBool(s, TXString("Range_1_LowerBoundInfinite"), false);
  store.SetReal(s, TXString("Range_1_UpperBound"), 30);
  store.SetBool(s, TXString("Range_1_UpperBoundInfinite"), false);
  store.SetColor(s, TXString("Range_1_Color"), CRGBColor(0, 0, 255));
  COperationColorRanges op(nullptr, &store, 42, 44, 45, 46, 47);
  op.LoadSettings(false);
  ASSERT_EQ(op.Ranges().size(), 2u);
  EXPECT_EQ(op.GetApplyTo(), 1);
  KDObjectHandle low = Box(-4), mid = Box(15), high = Box(30);
  const CRGBColor before = YDObjectAttr(mid).GetFillForeColor();
  EXPECT_TRUE(op.ApplyToRecord(low, SObjectPlacement{}, RecordOf(low), TXString("Value")));
  EXPECT_FALSE(op.ApplyToRecord(mid, SObjectPlacement{}, RecordOf(mid), TXString("Value")));
  EXPECT_TRUE(op.ApplyToRecord(high, SObjectPlacement{}, RecordOf(high), TXString("Value")));
  EXPECT_TRUE(YDObjectAttr(low).GetFillForeColor() == Kept(CRGBColor(255, 0, 0)));
  EXPECT_TRUE(YDObjectAttr(mid).GetFillForeColor() == before);
  EXPECT_TRUE(YDObjectAttr(high).GetFillForeColor() == Kept(CRGBColor(0, 0, 255)));
  // A text that is no number counts as 0.
  KDObjectHandle text = Box(0);
  EXPECT_TRUE(op.ApplyToValue(text, SObjectPlacement{}, TXString("tall")));
  EXPECT_TRUE(YDObjectAttr(text).GetFillForeColor() == Kept(CRGBColor(255, 0, 0)));
  // Nothing changed since loading: nothing is written.
  op.StoreSettings();
  EXPECT_EQ(store.GetValues().at(s).size(), 10u);
  // A range the file does not hold reads with the defaults (open at both
  // ends, black), and a count from a file is held to what the host numbers.
  store.SetInt(s, TXString("RangesCount"), 2000000000);
  op.LoadSettings(false);
  ASSERT_EQ(op.Ranges().size(), size_t(kMaxStoredEntries));
  const SColorRange& made = op.Ranges()[2];
  EXPECT_TRUE(made.openBelow && made.openAbove);
  EXPECT_TRUE(made.color == CRGBColor(0, 0, 0));
  EXPECT_EQ(op.Ranges()[1].lower, 20);
  // A value that is no number falls into the first range open at both ends.
  KDObjectHandle none = Box(0);
  EXPECT_TRUE(op.ApplyNumber(none, std::nan("")));
  EXPECT_TRUE(YDObjectAttr(none).GetFillForeColor() == Kept(CRGBColor(0, 0, 0)));
}

// The ranges pane: two ranges added through the range dialog (the second
// open below, so it sorts first), the second and fourth of five deleted,
// and the list and the stored keys after OK.
TEST_F(ModifyByRecordListTest, RangesAreAddedEditedAndDeletedInTheirList) {
  Box(5);
  CSavedSetData start = Start(kColorRanges);
  for (int i = 0; i < 3; ++i) {
    const std::string p = "Range_" + std::to_string(i);
    start.SetReal(TXString("ColorRanges"), TXString((p + "_LowerBound").c_str()), 100 + 10 * i);
    start.SetBool(TXString("ColorRanges"), TXString((p + "_LowerBoundInfinite").c_str()), false);
  }
  start.SetInt(TXString("ColorRanges"), TXString("RangesCount"), 3);
  std::vector<std::string> afterAdd, afterDelete, upper;
  bool editEnabled = true, deleteEnabled = true;
  Steps({Call([&](ydhost::UIDialog& d) {
           editEnabled = d.Find(46)->enabled;
           deleteEnabled = d.Find(47)->enabled;
         }),
         Step("click 45"), Step("click 45"), Call([&](ydhost::UIDialog& d) { afterAdd = Column(d, 44, 0); }),
         Step("lbselect 44 1 3"), Call([&](ydhost::UIDialog& d) {
           editEnabled = d.Find(46)->enabled;
           deleteEnabled = d.Find(47)->enabled;
         }),
         Step("click 47"), Call([&](ydhost::UIDialog& d) {
           afterDelete = Column(d, 44, 0);
           upper = Column(d, 44, 1);
         }),
         Step("ok")});
  Script("set 8 true; set 9 1; set 11 true; set 12 2.5; ok");  // [1, 2.5]
  Script("set 7 true; ok");                                    // (.., 2.5], bounds kept from the last
  UI().QueueAnswer(1);                                         // delete: yes
  CModifyByRecDlg dialog(start);
  ASSERT_EQ(dialog.RunDialogLayout(TXString("ModifyByRecordValue")), 1);
  EXPECT_FALSE(editEnabled);
  EXPECT_TRUE(deleteEnabled);  // two rows selected: only Delete
  EXPECT_EQ(afterAdd, (std::vector<std::string>{"(open)", "1.00", "100.00", "110.00", "120.00"}));
  EXPECT_EQ(afterDelete, (std::vector<std::string>{"(open)", "100.00", "120.00"}));
  EXPECT_EQ(upper, (std::vector<std::string>{"2.50", "(open)", "(open)"}));
  CSavedSetData result;
  dialog.GetResultSet(result);
  const TXString s("ColorRanges");
  EXPECT_EQ(result.GetInt(s, TXString("RangesCount"), 0), 3);
  EXPECT_TRUE(result.GetBool(s, TXString("Range_0_LowerBoundInfinite"), false));
  EXPECT_DOUBLE_EQ(result.GetReal(s, TXString("Range_0_LowerBound"), -1), 1);  // an open end keeps its number
  EXPECT_DOUBLE_EQ(result.GetReal(s, TXString("Range_0_UpperBound"), -1), 2.5);
  EXPECT_DOUBLE_EQ(result.GetReal(s, TXString("Range_2_LowerBound"), -1), 120);
  ASSERT_EQ(UI().Alerts().size(), 1u);
  EXPECT_EQ(UI().Alerts()[0].kind, "question");
}

// ---- colour by values

TEST_F(ModifyByRecordListTest, ValuesListNumbersNumericallyAndTextsAlphabetically) {
  struct Case {
    std::vector<const char*> in, out;
  } cases[] = {
      {{"10", "9", "abc", "0"}, {"0", "9", "10", "abc"}},
      {{"2.5", "-3", "100", "12"}, {"-3", "2.5", "12", "100"}},
      {{"b", "A", "c"}, {"A", "b", "c"}},
  };
  for (const Case& c : cases) {
    std::vector<SColorValueEntry> entries;
    for (const char* v : c.in) entries.push_back(SColorValueEntry{TXString(v), false, CRGBColor()});
    std::stable_sort(entries.begin(), entries.end(), &COperationColorValue::ValueBefore);
    std::vector<std::string> got;
    for (const auto& e : entries) got.push_back(e.value.GetStdString());
    EXPECT_EQ(got, std::vector<std::string>(c.out.begin(), c.out.end()));
  }
  // As many values as a list has rows: no alert.
  CSavedSetData store;
  COperationColorValue full(nullptr, &store, 50, 52, 53);
  for (int i = 0; i < 32767; ++i) full.Entries().push_back(SColorValueEntry{TXString(std::to_string(i).c_str()), true, {}});
  full.UpdateControls();
  EXPECT_EQ(full.Entries().size(), 32767u);
  EXPECT_TRUE(UI().Alerts().empty());
  // More values than a list has rows: one alert, and the rest left out.
  COperationColorValue op(nullptr, &store, 50, 52, 53);
  for (int i = 32768; i > 0; --i) op.Entries().push_back(SColorValueEntry{TXString(std::to_string(i).c_str()), true, {}});
  op.UpdateControls();
  ASSERT_EQ(op.Entries().size(), 32767u);
  EXPECT_EQ(op.Entries().front().value.GetStdString(), "1");
  EXPECT_EQ(op.Entries().back().value.GetStdString(), "32767");
  ASSERT_EQ(UI().Alerts().size(), 1u);
  EXPECT_NE(ydhost::ToUtf8(UI().Alerts()[0].texts[0]).find("32768"), std::string::npos);
  KDObjectHandle beyond = Box(0);
  EXPECT_FALSE(op.ApplyToValue(beyond, SObjectPlacement{}, TXString("32768")));
  EXPECT_TRUE(op.ApplyToValue(beyond, SObjectPlacement{}, TXString("32767")));
}

// The colour comes from the first entry marked to apply whose text equals
// the value ignoring case; an entry not marked never colours, even when it
// comes first.
TEST_F(ModifyByRecordListTest, AValueTakesTheFirstMarkedEntryOfItsText) {
  CSavedSetData store;
  store.SetInt(TXString("ColorValues"), TXString("ApplyTo"), 1);
  COperationColorValue op(nullptr, &store, 50, 52, 53);
  op.LoadSettings(false);
  op.Entries() = {SColorValueEntry{TXString("Oak"), false, CRGBColor(255, 0, 0)},
                  SColorValueEntry{TXString("oak"), true, CRGBColor(0, 255, 0)},
                  SColorValueEntry{TXString("OAK"), true, CRGBColor(0, 0, 255)},
                  SColorValueEntry{TXString("elm"), false, CRGBColor(255, 0, 0)}};
  KDObjectHandle oak = Box(0), elm = Box(0);
  const CRGBColor before = YDObjectAttr(elm).GetFillForeColor();
  EXPECT_TRUE(op.ApplyToValue(oak, SObjectPlacement{}, TXString("oAk")));
  EXPECT_TRUE(YDObjectAttr(oak).GetFillForeColor() == Kept(CRGBColor(0, 255, 0)));
  EXPECT_FALSE(op.ApplyToValue(elm, SObjectPlacement{}, TXString("ELM")));
  EXPECT_TRUE(YDObjectAttr(elm).GetFillForeColor() == before);
  // Marking the entry later makes it colour.
  op.Entries()[3].apply = true;
  EXPECT_TRUE(op.ApplyToValue(elm, SObjectPlacement{}, TXString("ELM")));
  EXPECT_TRUE(YDObjectAttr(elm).GetFillForeColor() == Kept(CRGBColor(255, 0, 0)));
}

// The values pane on the kinds "oak", "Elm", "ELM" (one value), "9" and
// "10": a click in the apply column marks a value, two values with other
// apply flags are edited together (the box opens mixed and stays so, the
// chosen colour reaches both), and OK stores the keys by record and value.
TEST_F(ModifyByRecordListTest, ValuesAreMarkedAndColouredInTheirList) {
  KDObjectHandle oak = Box(1, "oak"), elm = Box(2, "Elm"), elm2 = Box(3, "ELM"), nine = Box(4, "9"), ten = Box(5, "10");
  CSavedSetData start = Start(kColorValue, "Kind");
  start.SetBool(TXString("ColorValues"), TXString("Data_oak_Apply"), true);
  start.SetColor(TXString("ColorValues"), TXString("Data_oak_Color"), CRGBColor(0, 255, 0));
  start.SetColor(TXString("ColorValues"), TXString("Data_10_Color"), CRGBColor(0, 0, 255));
  std::vector<std::string> values;
  int64_t mixedColour = -1, mixedBox = -1;
  bool colourEnabled = false;
  Steps({Call([&](ydhost::UIDialog& d) { values = Column(d, 52, 0); }), Step("lbclick 52 0 1"),  // mark "9"
         Step("lbselect 52 0 1"), Step("click 53"), Step("ok")});
  Steps({Call([&](ydhost::UIDialog& d) {
           mixedColour = d.Find(5)->values[kMixedKey];
           int32_t state = 0;
           gSDK->GetCheckBoxState(d.id, 4, state);
           mixedBox = state;
           colourEnabled = d.Find(5)->enabled;
         }),
         Step("set 5 5"), Step("ok")});
  CModifyByRecDlg dialog(start);
  ASSERT_EQ(dialog.RunDialogLayout(TXString("ModifyByRecordValue")), 1);
  EXPECT_EQ(values, (std::vector<std::string>{"9", "10", "Elm", "oak"}));
  EXPECT_EQ(mixedColour, 1);  // black and blue
  EXPECT_EQ(mixedBox, 2);
  EXPECT_TRUE(colourEnabled);
  auto* op = dynamic_cast<COperationColorValue*>(dialog.GetOperation());
  ASSERT_NE(op, nullptr);
  ASSERT_EQ(op->Entries().size(), 4u);
  EXPECT_TRUE(op->Entries()[0].apply);   // "9": clicked
  EXPECT_FALSE(op->Entries()[1].apply);  // "10": the mixed box left it
  const CRGBColor chosen(int16_t(5));
  EXPECT_TRUE(op->Entries()[0].color == chosen);
  EXPECT_TRUE(op->Entries()[1].color == chosen);
  CSavedSetData result;
  dialog.GetResultSet(result);
  EXPECT_TRUE(result.GetBool(TXString("ColorValues"), TXString("Data_9_Apply"), false));
  EXPECT_FALSE(result.GetBool(TXString("ColorValues"), TXString("Data_10_Apply"), true));
  EXPECT_TRUE(result.GetColor(TXString("ColorValues"), TXString("Data_10_Color"), CRGBColor()) == chosen);

  dialog.GetSelectionContext().Apply(dialog.GetSelectedRecord(), dialog.GetSelectedField(), op);
  EXPECT_TRUE(Fill(nine) == Kept(chosen));
  EXPECT_TRUE(Fill(oak) == Kept(CRGBColor(0, 255, 0)));
  const CRGBColor untouched = Fill(elm);
  EXPECT_TRUE(Fill(elm2) == untouched);
  EXPECT_FALSE(Fill(ten) == Kept(chosen));  // not marked to apply
}

// Only the host's negative code (a double click) opens a row's edit from
// either list; another list event with the same data opens nothing.
TEST_F(ModifyByRecordListTest, OnlyTheNegativeCodeOpensTheEditFromTheList) {
  Box(1, "oak");
  struct Case {
    int32_t type;
    const char* field;
    int32_t list;
  } cases[] = {{kColorRanges, "Value", 44}, {kColorValue, "Kind", 52}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    CSavedSetData start = Start(c.type, c.field);
    start.SetInt(TXString("ColorRanges"), TXString("RangesCount"), 1);
    const std::string id = std::to_string(c.list);
    size_t afterEvent = 9, afterDouble = 9;
    Steps({Step("lbselect " + id + " 0"), Step("event " + id + " -5"),
           Call([&](ydhost::UIDialog&) { afterEvent = UI().PendingScripts(); }), Step("lbdouble " + id + " 0 0"),
           Call([&](ydhost::UIDialog&) { afterDouble = UI().PendingScripts(); }), Step("ok")});
    Script("ok");  // the edit dialog
    CModifyByRecDlg dialog(start);
    ASSERT_EQ(dialog.RunDialogLayout(TXString("ModifyByRecordValue")), 1);
    EXPECT_EQ(afterEvent, 1u);
    EXPECT_EQ(afterDouble, 0u);
  }
}

// ---- the edit dialogs

TEST_F(ModifyByRecordListTest, TheEditDialogsKeepWhatTheUserLeft) {
  // An open lower end keeps its number through bounded and back to open.
  SColorRange range = Range(true, 3, false, 8, CRGBColor(1, 2, 3));
  std::vector<bool> lowerEnabled;
  Steps({Call([&](ydhost::UIDialog& d) { lowerEnabled.push_back(d.Find(9)->enabled); }), Step("set 8 true"),
         Call([&](ydhost::UIDialog& d) { lowerEnabled.push_back(d.Find(9)->enabled); }), Step("set 9 77"),
         Step("set 7 true"), Step("ok")});
  {
    CEditRangeDlg dialog(range);
    ASSERT_EQ(dialog.RunDialogLayout(TXString("EditColorRange_RecordVaues")), 1);
    dialog.GetResult(range);
  }
  EXPECT_EQ(lowerEnabled, (std::vector<bool>{false, true}));
  EXPECT_TRUE(range.openBelow);
  EXPECT_EQ(range.lower, 3);
  EXPECT_FALSE(range.openAbove);
  EXPECT_EQ(range.upper, 8);

  // Rows that disagree on their colour: mixed until a colour is chosen;
  // with apply off the colour cannot be chosen.
  SColorValueEntry row{TXString("v"), false, CRGBColor(9, 9, 9)};
  std::vector<int64_t> mixed;
  std::vector<bool> enabled;
  auto look = [&](ydhost::UIDialog& d) {
    mixed.push_back(d.Find(5)->values[kMixedKey]);
    enabled.push_back(d.Find(5)->enabled);
  };
  Steps({Call(look), Step("set 4 true"), Call(look), Step("set 5 3"), Call(look), Step("ok")});
  CEditColorValueDlg dialog(row, true, false);
  ASSERT_EQ(dialog.RunDialogLayout(TXString("EditColorValue")), 1);
  EXPECT_EQ(mixed, (std::vector<int64_t>{1, 1, 0}));
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(dialog.IsApplyDefined());
  EXPECT_TRUE(dialog.IsColorDefined());
  dialog.GetResult(row);
  EXPECT_TRUE(row.apply);
  EXPECT_TRUE(row.color == CRGBColor(int16_t(3)));

  // Cancel: the caller copies nothing back, and an untouched mixed box
  // leaves the apply state undefined.
  // Rows that disagree on apply: the box opens mixed and apply counts as
  // on, so that a colour can be chosen, also after choosing one.
  std::vector<int64_t> boxStates;
  enabled.clear();
  auto lookAtBox = [&](ydhost::UIDialog& d) {
    boxStates.push_back(d.Find(4)->values[ydhost::kUIThreeStateKey]);
    enabled.push_back(d.Find(5)->enabled);
  };
  row.apply = false;
  Steps({Call(lookAtBox), Step("set 5 4"), Call(lookAtBox), Step("ok")});
  CEditColorValueDlg opened(row, false, false);
  ASSERT_EQ(opened.RunDialogLayout(TXString("EditColorValue")), 1);
  EXPECT_EQ(boxStates, (std::vector<int64_t>{2, 2}));
  EXPECT_EQ(enabled, (std::vector<bool>{true, true}));
  EXPECT_FALSE(opened.IsApplyDefined());
  EXPECT_TRUE(opened.IsColorDefined());
  SColorValueEntry result{TXString("v"), false, CRGBColor(9, 9, 9)};
  opened.GetResult(result);
  EXPECT_TRUE(result.apply);
  EXPECT_TRUE(result.color == CRGBColor(int16_t(4)));
  row.apply = true;

  Steps({Step("ok")});
  CEditColorValueDlg untouched(row, false, true);
  ASSERT_EQ(untouched.RunDialogLayout(TXString("EditColorValue")), 1);
  EXPECT_FALSE(untouched.IsApplyDefined());
  // A mixed box the user turns off is off, no longer mixed.
  Steps({Step("set 4 false"), Step("ok")});
  CEditColorValueDlg turnedOff(row, false, true);
  ASSERT_EQ(turnedOff.RunDialogLayout(TXString("EditColorValue")), 1);
  EXPECT_TRUE(turnedOff.IsApplyDefined());
  turnedOff.GetResult(row);
  EXPECT_FALSE(row.apply);
}

// ---- saved sets from the dialog

TEST_F(ModifyByRecordListTest, SetsAreSavedRenamedAndDeletedFromTheDialog) {
  Box(1);
  ApplicationSavedSets()[TXString("Shipped")] = CSavedSetData();
  std::vector<std::string> listed;
  Steps({Step("set 21 true"), Step("click 6"), Call([&](ydhost::UIDialog& d) {
           for (const auto& c : d.Find(5)->choices) listed.push_back(ydhost::ToUtf8(c));
         }),
         Step("click 7"), Step("ok")});
  Script("set 5 Lift; ok");                                            // the name of the saved set
  Script("lbselect 4 1; click 5; lbselect 4 0; click 5; ok");        // rename "Lift", then "Shipped"
  Script("set 5 Raise; ok");
  Script("set 5 Other; ok");
  CModifyByRecDlg dialog(Start(kResize));
  ASSERT_EQ(dialog.RunDialogLayout(TXString("ModifyByRecordValue")), 1);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[1], "Shipped");
  EXPECT_EQ(listed[2], "Lift");
  CSavedSetData out;
  EXPECT_FALSE(GetSavedSet(TXString("Lift"), out));
  ASSERT_TRUE(GetSavedSet(TXString("Raise"), out));
  EXPECT_EQ(out.GetOperationType(), kElevate);  // the dialog's state when saved
  EXPECT_EQ(out.GetName().GetStdString(), "Raise");
  EXPECT_TRUE(GetSavedSet(TXString("Shipped"), out));  // the application's set cannot be renamed
  EXPECT_FALSE(GetSavedSet(TXString("Other"), out));
  UI().Alerts();  // the manager reports the refused rename itself
}

// The dialog opens on the saved choice of objects and hands it back.
TEST_F(ModifyByRecordListTest, TheDialogOpensOnTheSavedChoiceOfObjects) {
  ydhost::Object* box = Doc().Get(Box(1));
  box->selected = true;  // the selected objects also carry the record
  Doc().NoteMaybeSelected(box->id);
  for (int32_t applyTo : {0, 1}) {
    SCOPED_TRACE(applyTo);
    CSavedSetData start = Start(kResize);
    SProcessOptions options;
    options.applyTo = applyTo;
    start.SetProcessOptions(options);
    bool all = false, selected = false;
    Steps({Call([&](ydhost::UIDialog& d) {
             all = d.Find(24)->state;
             selected = d.Find(25)->state;
           }),
           Step("ok")});
    CModifyByRecDlg dialog(start);
    ASSERT_EQ(dialog.RunDialogLayout(TXString("ModifyByRecordValue")), 1);
    EXPECT_EQ(all, applyTo == 0);
    EXPECT_EQ(selected, applyTo == 1);
    CSavedSetData result;
    dialog.GetResultSet(result);
    EXPECT_EQ(result.GetProcessOptions().applyTo, applyTo);
  }
}

// OK with nothing collected (the user confirms a dialog without records):
// the message of strings 4 and 5 of list 12000, nothing changed, the undo
// step ended rather than reverted and the settings kept as the last used.
TEST_F(ModifyByRecordListTest, OkWithNothingCollectedTellsAndKeepsTheSettings) {
  StoreLastUsedSettings(Start(kResize));
  WriteUserSavedSets();
  Steps({Step("set 20 true"), Call([](ydhost::UIDialog& d) { d.Find(1)->enabled = true; }), Step("ok")});
  host.Log().Clear();
  const size_t alerts = UI().Alerts().size();
  ModifyByRecord::CMenuModifyByRecord_EventSink sink(nullptr);
  sink.RunCommand();
  ASSERT_NE(UI().Last(), nullptr);
  EXPECT_EQ(ydhost::ToUtf8(UI().Last()->context), "ModifyByRecordValue");
  EXPECT_EQ(host.Log().Count("ISDK::ShowAlert"), 1u);
  ASSERT_EQ(UI().Alerts().size(), alerts + 1);
  EXPECT_EQ(ydhost::ToUtf8(UI().Alerts().back().texts.at(0)), "No object carries the chosen record.");
  EXPECT_EQ(host.Log().Count("ISDK::EndPreviousUndoEvent"), 1u);
  EXPECT_EQ(host.Log().Count("ISDK::EndUndoEvent"), 1u);
  CSavedSetData out;
  LoadLastUsedSettings(out);
  EXPECT_EQ(out.GetOperationType(), kExtrude);
}

// Cancel after saving a set: the set still reaches the user file, and the
// last-used settings stay as they were.
TEST_F(ModifyByRecordListTest, ASetSavedBeforeCancelIsWritten) {
  Box(1);
  CSavedSetData last = Start(kResize);
  StoreLastUsedSettings(last);
  WriteUserSavedSets();
  Steps({Step("set 20 true"), Step("click 6"), Step("cancel")});
  Script("set 5 Kept; ok");
  ModifyByRecord::CMenuModifyByRecord_EventSink sink(nullptr);
  host.Log().Clear();
  sink.RunCommand();
  EXPECT_EQ(host.Log().Count("ISDK::EndPreviousUndoEvent"), 1u);
  EXPECT_EQ(host.Log().Count("ISDK::UndoAndDiscardEvent"), 1u);
  UserSavedSets().clear();
  LoadSavedSets();
  CSavedSetData out;
  ASSERT_TRUE(GetSavedSet(TXString("Kept"), out));
  EXPECT_EQ(out.GetOperationType(), kExtrude);
  LoadLastUsedSettings(out);
  EXPECT_EQ(out.GetOperationType(), kResize);
}

// ---- IFC entities and property sets

TEST_F(ModifyByRecordListTest, IfcEntitiesAndPropertySetsAreChoicesWithValues) {
  YCOMPtr<IIFCSupport> ifc = QueryHostInterface<IIFCSupport>(IID_IIFCSupport);
  ASSERT_TRUE(ifc);
  auto wall = [&](const char* name, const char* rating, const char* u) {
    ydhost::Object& o = Doc().NewObject(ydhost::kBoxNode);
    o.box = WorldRect{10, 0, 0, 10};
    KDObjectHandle h = ydhost::Document::HandleOf(o.id);
    ifc->IFC_SetIFCEntity(h, TXString("IfcWall"));
    ifc->IFC_SetEntityProp(h, TXString("Name"), TXString(name));
    EXPECT_EQ(ifc->IFC_AttachPset(h, TXString("Pset_WallCommon")), 0);
    ifc->IFC_SetPsetProp(h, TXString("Pset_WallCommon"), TXString("FireRating"), TXString(rating));
    ifc->IFC_SetPsetProp(h, TXString("Pset_WallCommon"), TXString("ThermalTransmittance"), TXString(u));
    return h;
  };
  KDObjectHandle a = wall("North", "F30", "0.2"), b = wall("South", "F90", "0.8");
  KDObjectHandle plain = Box(7);
  // The IFC support hands out its hidden interface, which tells objects
  // with IFC data apart; it has no other.
  void* out = &out;
  EXPECT_NE(ifc->QueryInterface(IID_IIFCSupport, &out), 0);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(ifc->QueryInterface(IID_IIFCSupportHidden, &out), 0);
  ASSERT_TRUE(out);
  auto* hidden = static_cast<IIFCSupportHidden*>(out);
  bool has = false;
  EXPECT_EQ(hidden->HasIfcData(a, has), 0);
  EXPECT_TRUE(has);
  EXPECT_EQ(hidden->HasIfcData(plain, has), 0);
  EXPECT_FALSE(has);
  EXPECT_NE(hidden->HasIfcData(nullptr, has), 0);
  hidden->Release();
  CSelectionContext context;
  host.Log().Clear();
  context.Collect(SProcessOptions{0, true, true});
  ASSERT_EQ(context.GetObjects().size(), 3u);
  // Every object has a record: the hidden interface is not asked for them.
  EXPECT_EQ(host.Log().Count("IIFCSupport::QueryInterface"), 0u);
  // The host keeps an object's IFC data in one hidden record: the records
  // listed are the user's, and the entity and its property set are listed
  // as the hidden interface's data make them.
  std::vector<SRecordChoice> choices;
  context.CollectRecordChoices(choices, false);
  // The hidden interface is asked of the IFC support, not of the host.
  EXPECT_GT(host.Log().Count("IIFCSupport::QueryInterface"), 0u);
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0].name.GetStdString(), "Data");
  EXPECT_EQ(choices[0].displayName.GetStdString(), "Data");
  EXPECT_TRUE(choices[0].fields.empty());
  EXPECT_EQ(choices[1].name.GetStdString(), "IfcWall");
  EXPECT_EQ(choices[1].displayName.GetStdString(), "Wall");
  EXPECT_TRUE(choices[1].ifcParentName.IsEmpty());
  EXPECT_EQ(choices[2].name.GetStdString(), "Pset_WallCommon");
  EXPECT_EQ(choices[2].displayName.GetStdString(), "Wall-Wall Common");
  EXPECT_EQ(choices[2].ifcParentName.GetStdString(), "IfcWall");
  std::set<TXString> names, ratings;
  context.CollectFieldValues(choices[1], TXString("Name"), names);
  context.CollectFieldValues(choices[2], TXString("FireRating"), ratings);
  EXPECT_EQ(names.size(), 2u);
  ASSERT_EQ(ratings.size(), 2u);
  EXPECT_EQ(ratings.begin()->GetStdString(), "F30");

  // The IFC choices as the hidden interface's data make them: the entity
  // with its attributes, the property set under its entity. Their values
  // come from the IFC data.
  const SRecordChoice entity{TXString("IfcWall"), TXString("Wall"), TXString(),
                             {{TXString("Name"), TXString()}}};
  const SRecordChoice set{TXString("Pset_WallCommon"), TXString("Wall-Wall Common"), TXString("IfcWall"),
                          {{TXString("FireRating"), TXString()}}};
  names.clear();
  ratings.clear();
  context.CollectFieldValues(entity, TXString("Name"), names);
  context.CollectFieldValues(set, TXString("FireRating"), ratings);
  EXPECT_EQ(names.size(), 2u);
  ASSERT_EQ(ratings.size(), 2u);
  EXPECT_EQ(ratings.rbegin()->GetStdString(), "F90");

  // Colour by ranges of a property: the walls by their transmittance.
  CSavedSetData store;
  const TXString s("ColorRanges");
  store.SetInt(s, TXString("RangesCount"), 1);
  store.SetBool(s, TXString("Range_0_UpperBoundInfinite"), false);
  store.SetReal(s, TXString("Range_0_UpperBound"), 0.5);
  store.SetColor(s, TXString("Range_0_Color"), CRGBColor(255, 0, 0));
  COperationColorRanges op(nullptr, &store, 42, 44, 45, 46, 47);
  op.LoadSettings(false);
  const CRGBColor before = Fill(b);
  context.Apply(choices[2], TXString("ThermalTransmittance"), &op);
  EXPECT_TRUE(Fill(a) == Kept(CRGBColor(255, 0, 0)));
  EXPECT_TRUE(Fill(b) == before);
  EXPECT_FALSE(Fill(plain) == Kept(CRGBColor(255, 0, 0)));
  // The same through the IFC data, with another colour: a takes it, b,
  // above the only bound, stays.
  store.SetColor(s, TXString("Range_0_Color"), CRGBColor(0, 0, 255));
  op.LoadSettings(false);
  context.Apply(set, TXString("ThermalTransmittance"), &op);
  EXPECT_TRUE(Fill(a) == Kept(CRGBColor(0, 0, 255)));
  EXPECT_TRUE(Fill(b) == before);
}

// The hidden IFC interface is asked once for each object without a record,
// and given back each time. Its data is taken as it comes: a property set
// named again is left out, and a failed read keeps what it gave, so its
// entities are still listed while no value comes from it.
TEST_F(ModifyByRecordListTest, TheHiddenIfcDataIsTakenAsTheHostGivesIt) {
  struct Hidden final : ydhost::HostCounted<IIFCSupportHidden> {
    bool fail = false;
    int asked = 0;
    void GetDefinitions(std::vector<IfcEntityDefinition>&, int16_t) override {}
    int32_t HasIfcData(KDObjectHandle, bool& has) override {
      ++asked;
      has = true;
      return 0;
    }
    int32_t GetObjectsIfcData(const std::vector<KDObjectHandle>& objects, std::vector<SIfcObjectData>& out) override {
      out.clear();
      for (size_t i = 0; i < objects.size(); ++i) {
        SIfcObjectData d;
        d.entityName = TXString("IfcSlab");
        d.entityDisplayName = TXString("Slab");
        d.isIfcObject = true;
        d.propertySets.push_back(SIfcPropertySet{TXString("Pset_A"), TXString("A"), {{TXString("Load"), TXString("first")}}});
        d.propertySets.push_back(SIfcPropertySet{TXString("Pset_A"), TXString("A"),
                                                 {{TXString("Load"), TXString("second")}, {TXString("Span"), TXString("4")}}});
        out.push_back(d);
      }
      return fail ? 1 : 0;
    }
  } hidden;
  host.AddService(IID_IIFCSupportHidden, &hidden);
  for (int i = 0; i < 2; ++i) {
    ydhost::Object& o = Doc().NewObject(ydhost::kBoxNode);
    o.box = WorldRect{10, 0, 0, 10};
  }
  CSelectionContext context;
  host.Log().Clear();
  context.Collect(SProcessOptions{0, true, true});
  EXPECT_EQ(context.GetObjects().size(), 2u);
  EXPECT_EQ(hidden.asked, 2);
  EXPECT_EQ(host.Log().Count("IIFCSupport::QueryInterface"), 2u);
  EXPECT_EQ(hidden.RefCount(), 1);
  const SRecordChoice set{TXString("Pset_A"), TXString("Slab-A"), TXString("IfcSlab"), {{TXString("Load"), TXString()}}};
  std::set<TXString> loads, spans;
  context.CollectFieldValues(set, TXString("Load"), loads);
  context.CollectFieldValues(set, TXString("Span"), spans);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads.begin()->GetStdString(), "first");
  EXPECT_TRUE(spans.empty());

  hidden.fail = true;
  context.Collect(SProcessOptions{0, true, true});
  std::vector<SRecordChoice> choices;
  context.CollectRecordChoices(choices, false);
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].name.GetStdString(), "IfcSlab");
  EXPECT_EQ(choices[1].name.GetStdString(), "Pset_A");
  context.CollectFieldValues(set, TXString("Load"), loads);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(hidden.RefCount(), 1);
  host.RemoveService(IID_IIFCSupportHidden);
}

}  // namespace
}  // namespace corestagetest
