// Number fields of the irrigation record formats, formatted and read through
// the irrigation module's units service when it is present (a fixture
// provider here) and by their own number style when it is not.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DatamarkTagFixture.h"
#include "DatamarkTestHost.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/formula/formulaparser.h"
#include "IIrrigationUnits.h"
#include "datamark/formula/FormulaParserHelper.h"
#include "datamark/ui/TagDataRows.h"
#include "datamark/utilities/FieldRelations.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydhost/Document.h"

using namespace Datamark::Formula;

namespace {

// Sizes (group 4) in the current unit 3: the value times ten, shown as
// "<value> u<unit>"; "Slope" is a percent field (group 2).
class FixtureUnits final : public Yardlow::Extension::IIrrigationUnits {
 public:
  // The count starts at one for the fixture's own hold, and Release never deletes, because the
  // object is a plain member of the test class.
  uint32_t AddRef() override { return ++count; }
  uint32_t Release() override { return --count; }
  int count = 1;
  // Counts the calls of ParseSize, so a test can tell a text read by the service from one read as
  // a plain number.
  int parses = 0;

  void SetVelocityUnit(int32_t) override {}
  void SetPressureUnit(int32_t) override {}
  void SetFlowUnit(int32_t) override {}
  void SetDistanceUnit(int32_t) override {}
  void SetSizeUnit(int32_t) override {}
  // Each getter answers a different number, so a unit taken from the wrong quantity shows up: a
  // size asked for in the distance unit would end in "u5".
  void GetVelocityUnit(int32_t& u) override { u = 8; }
  void GetPressureUnit(int32_t& u) override { u = 7; }
  void GetFlowUnit(int32_t& u) override { u = 6; }
  void GetDistanceUnit(int32_t& u) override { u = 5; }
  void GetSizeUnit(int32_t& u) override { u = 3; }
  // Sizes report one decimal here, yet the expected texts carry two, because FormatSize below sets
  // its own number of decimals.
  int32_t GetPrecision(int32_t group) override { return group == 4 ? 1 : 0; }
  void SetPrecision(int32_t, int32_t) override {}
  void SetFractionDisplay(bool) override {}
  // The group is cleared first, so another format kind or an unlisted field such as "Depth" leaves
  // 0 and returns false. Field names match in any case.
  bool GetParamUnitKind(int16_t kind, const TXString& name, int32_t& group) override {
    group = 0;
    if (kind != 534) return false;
    if (name.EqualNoCase(TXString("Size"))) group = 4;
    if (name.EqualNoCase(TXString("Slope"))) group = 2;
    return group != 0;
  }
  TXString GetVelocityUnitName(int32_t) override { return TXString(); }
  TXString GetPressureUnitName(int32_t) override { return TXString(); }
  TXString GetFlowUnitName(int32_t) override { return TXString(); }
  TXString GetDistanceUnitName(int32_t) override { return TXString(); }
  TXString GetSizeUnitName(int32_t) override { return TXString(); }
  TXString GetUnitName(int32_t) override { return TXString(); }
  void FormatVelocity(int32_t, double, TXString& out, bool) override { out = "velocity"; }
  double VelocityToUnit(int32_t, double v) override { return v; }
  void FormatPressure(int32_t, double, TXString& out, bool) override { out = "pressure"; }
  double PressureToUnit(int32_t, double v) override { return v; }
  void FormatFlow(int32_t, double, TXString& out, bool) override { out = "flow"; }
  double FlowToUnit(int32_t, double v) override { return v; }
  void FormatDistance(int32_t, double, TXString& out, bool) override { out = "distance"; }
  double DistanceToUnit(int32_t, double v) override { return v; }
  // The unit only enters the suffix, not the arithmetic: 2.5 becomes 25, written "25.00", and
  // "25.00 u3" with the name in unit 3.
  void FormatSize(int32_t unit, double value, TXString& out, bool withName) override {
    out = TXString::FromDouble(value * 10, 2, true);
    if (withName) out << " u" << int(unit);
  }
  double SizeToUnit(int32_t, double v) override { return v * 10; }
  void FormatValue(int32_t, double, TXString&, bool) override {}
  double ToUnit(int32_t, double) override { return 0; }
  double VelocityFromUnit(int32_t, double v) override { return v; }
  double PressureFromUnit(int32_t, double v) override { return v; }
  double FlowFromUnit(int32_t, double v) override { return v; }
  double DistanceFromUnit(int32_t, double v) override { return v; }
  double SizeFromUnit(int32_t, double v) override { return v / 10; }
  double FromUnit(int32_t, double v) override { return v; }
  double ParseVelocity(int32_t, const TXString&) override { return 0; }
  double ParsePressure(int32_t, const TXString&) override { return 0; }
  double ParseFlow(int32_t, const TXString&) override { return 0; }
  double ParseDistance(int32_t, const TXString&) override { return 0; }
  // The inverse of FormatSize in unit 3: "40" gives 4. Any other unit gives -1, which none of the
  // expected values match, so a wrong unit fails the test.
  double ParseSize(int32_t unit, const TXString& text) override {
    ++parses;
    return unit == 3 ? text.atof() / 10 : -1;
  }
  double ParseValue(int32_t, const TXString&) override { return 0; }
  void ReleaseOwner() override {}
};

class IrrigationTest : public DatamarkHostTest {
 protected:
  // The units service is not registered here. Each test calls Offer at the point where it needs
  // it, or leaves it out to see the fields' own style.
  void SetUp() override {
    DatamarkHostTest::SetUp();
    Session("rect pipe 0 0 10 10");
    Session("record pipe IrrigationPipe Size real 2.5");
    Session("record pipe IrrigationPipe Slope real 1.5");
  }
  void Offer() { host->AddService(IID_IIrrigationUnits, &units); }
  // The service is withdrawn before the count is read, so nothing held through the registration is
  // taken for a leak. This also runs for tests that never called Offer.
  void TearDown() override {
    host->RemoveService(IID_IIrrigationUnits);
    EXPECT_EQ(units.count, 1) << "every reference of the units service is released";
    DatamarkHostTest::TearDown();
  }
  // Evaluates one field of the pipe's record. With an empty override the stored number is used,
  // otherwise the given text takes its place. A failed Evaluate is reported but does not stop the
  // test, so the caller then checks a value that may be unset. The parameter name is legal, since
  // "override" is special only after a member function's declarator.
  CFormulaValue Read(const char* field, bool unchecked, const char* override = "") {
    CFormulaParserHelper helper(TXString("IrrigationPipe"), TXString(field), eRecordFieldMode);
    helper.SetUnchecked(unchecked);
    helper.SetOverrideText(TXString(override));
    CFormulaValue value;
    ResolverFlags flags = {0, 0};
    EXPECT_TRUE(helper.Evaluate(Labelled("pipe"), nullptr, 0, flags, value));
    return value;
  }
  // GoogleTest builds a new fixture object for each test, so both counters start afresh.
  FixtureUnits units;
};

TEST_F(IrrigationTest, SizesAreShownInTheCurrentUnit) {
  Offer();
  // Unchecked, the field is only a display text without a valid quantity. Checked, it stays a
  // number: real keeps the record's 2.5 while displayedReal holds the 25 shown to the user.
  CFormulaValue unchecked = Read("Size", true);
  EXPECT_EQ(unchecked.kind, eTextValue);
  EXPECT_EQ(Utf8(unchecked.text), "25.00 u3");
  EXPECT_FALSE(unchecked.quantity.valid);
  CFormulaValue checked = Read("Size", false);
  EXPECT_EQ(checked.kind, eRealValue);
  EXPECT_DOUBLE_EQ(checked.real, 2.5);
  EXPECT_DOUBLE_EQ(checked.displayedReal, 25.0);
  // A typed text is the service's parse in the current unit.
  CFormulaValue typed = Read("Size", false, "40");
  // The two reads above took the stored number and parsed nothing, so the typed text accounts for
  // the single parse. "40" becomes 4, which is formatted back as "40.00 u3".
  EXPECT_EQ(units.parses, 1);
  EXPECT_DOUBLE_EQ(typed.real, 4);
  EXPECT_EQ(Utf8(typed.text), "40.00 u3");
}

TEST_F(IrrigationTest, StatusFollowsTheCheckedFlag) {
  Offer();
  CFormulaParserHelper helper(TXString("IrrigationPipe"), TXString("Size"), eRecordFieldMode);
  // The same helper is asked before and after the flag changes, so the status must follow the
  // current flag and not one kept from the first call.
  EXPECT_EQ(helper.GetRecordFieldStatus(), 0);
  helper.SetUnchecked(false);
  EXPECT_EQ(helper.GetRecordFieldStatus(), 2);
  CFormulaValue v;
  v.kind = eRealValue;
  v.real = 1.25;
  // Formatting also fills displayedReal in the value passed in, here 1.25 times ten, so the text
  // has to be asked for before the next check.
  EXPECT_EQ(Utf8(helper.FormatRecordFieldValue(v)), "12.50 u3");
  EXPECT_DOUBLE_EQ(v.displayedReal, 12.5);
}

TEST_F(IrrigationTest, PercentFieldsReadAsNumbersOfStyle14) {
  Offer();
  // "Slope" is in group 2, so the factor of ten for sizes does not apply and the stored 1.5 comes
  // back unchanged.
  CFormulaValue slope = Read("Slope", false);
  EXPECT_EQ(slope.kind, eRealValue);
  EXPECT_EQ(slope.quantity.style, 14);
  EXPECT_TRUE(slope.quantity.valid);
  EXPECT_DOUBLE_EQ(slope.real, 1.5);
}

TEST_F(IrrigationTest, WithoutTheServiceTheFieldsOwnStyleApplies) {
  CFormulaValue size = Read("Size", false);
  EXPECT_EQ(size.kind, eRealValue);
  EXPECT_EQ(size.quantity.style, 0);
  EXPECT_TRUE(size.quantity.valid);
  EXPECT_DOUBLE_EQ(size.real, 2.5);
  // Only the absence of the service's suffix is checked, as the exact text is a matter of the
  // field's own style.
  EXPECT_EQ(Utf8(size.text).find("u3"), std::string::npos);
}

}  // namespace

namespace {

// Written back from the edit-tag-data rows: a text or real row of an
// irrigation size is typed in the user's unit and stored in the record's;
// another kind of row is stored as it stands.
TEST_F(IrrigationTest, TagDataRowsOfAnIrrigationSizeAreStoredInTheRecordsOwnUnit) {
  Offer();
  // The text row goes through ParseSize, so "40" is stored as 4. The integer row has no text and
  // its 40 is stored without the division by ten.
  const struct {
    int32_t kind;
    const char* typed;
    double stored;
  } cases[] = {{Datamark::Utilities::eTextRow, "40", 4}, {Datamark::Utilities::eIntegerRow, "", 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Datamark::UI::STagDataRow row;
    row.kind = c.kind;
    row.source = Datamark::UI::eRecordSource;
    row.record = TXString("IrrigationPipe");
    row.field = TXString("Size");
    // The initial values differ from the new ones in both members, so the row counts as edited
    // whichever member its kind uses.
    row.initial.text = TXString("25.00 u3");
    row.initial.integer = 25;
    row.value.text = TXString(c.typed);
    row.value.integer = 40;
    std::vector<Datamark::UI::STagDataRow> rows{row};
    ASSERT_TRUE(Datamark::UI::WriteTagData(nullptr, Labelled("pipe"), rows));
    KDObjectHandle record = YDFC::YDObjects::YDRecordObj::FindRecordByFormatName(Labelled("pipe"), TXString("IrrigationPipe"));
    ASSERT_NE(record, nullptr);
    // Read straight from the record, past the units service, so this is the stored number. The
    // expected values 4 and 40 differ from each other and from the initial 2.5, so a write that
    // changed nothing would fail in either round.
    EXPECT_DOUBLE_EQ(YDFC::YDObjects::YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).GetFieldReal(TXString("Size")),
                     c.stored);
  }
}

TEST_F(IrrigationTest, ATypedIrrigationNumberIsStoredInTheRecordsOwnUnit) {
  TXString out("unchanged");
  // The pipe record is irrigation kind 534; another format is none.
  int16_t pipe = 0, other = 0;
  // The format is found although its name is written in lower case, and the kind it yields is the
  // one handed to the conversions below.
  ASSERT_TRUE(FindIrrigationFormatKind(TXString("irrigationpipe"), pipe));
  EXPECT_EQ(pipe, 534);
  EXPECT_FALSE(FindIrrigationFormatKind(TXString("Room"), other));
  // Without the service nothing is converted.
  EXPECT_FALSE(ConvertIrrigationText(pipe, TXString("Size"), TXString("40"), out));
  Offer();
  // 40 in the user's size unit (the fixture's tenths) is 4 in the record,
  // written as the host's plain number text.
  const size_t formatted = host->Log().Count("ISDK::FormatNumber");
  ASSERT_TRUE(ConvertIrrigationText(pipe, TXString("Size"), TXString("40"), out));
  EXPECT_EQ(Utf8(out), "4");
  EXPECT_EQ(units.parses, 1);
  EXPECT_EQ(host->Log().Count("ISDK::FormatNumber"), formatted + 1);
  // A value the plain text would round is kept whole: 40.5 tenths are
  // 4.05, not 4.
  ASSERT_TRUE(ConvertIrrigationText(pipe, TXString("Size"), TXString("40.5"), out));
  EXPECT_EQ(Utf8(out), "4.05");
  // The host's plain text is asked for here too, even though the result keeps the digits that text
  // would lose.
  EXPECT_EQ(host->Log().Count("ISDK::FormatNumber"), formatted + 2);
  // A percent field has no irrigation unit.
  EXPECT_FALSE(ConvertIrrigationText(pipe, TXString("Slope"), TXString("40"), out));
  // A refused conversion leaves the output alone, so it still holds the text of the previous one.
  EXPECT_EQ(Utf8(out), "4.05");
}


// The rows of an irrigation record's numbers: a percentage is a number row
// of the irrigation style, a size a text row that shows the user's unit,
// a number the service knows no group of keeps the field's own style.
class IrrigationRowsTest : public TagLayoutTest {
 protected:
  void SetUp() override {
    TagLayoutTest::SetUp();
    // The finder is set through a static function and would outlast this test, which is why
    // TearDown sets it back to null.
    CFormulaParser::SetTaggedObjectFinder(&TaggedOfTag);
    for (const char* line : {"record room IrrigationPipe Size real 2.5", "record room IrrigationPipe Slope real 1.5",
                             "record room IrrigationPipe Depth real 3"})
      Session(line);
  }
  void TearDown() override {
    host->RemoveService(IID_IIrrigationUnits);
    EXPECT_EQ(units.count, 1) << "every reference of the units service is released";
    CFormulaParser::SetTaggedObjectFinder(nullptr);
    TagLayoutTest::TearDown();
  }
  // Static, so that its address can be passed as a plain function pointer. It asks for the linked
  // object itself, without a location and without narrowing to a component.
  static KDObjectHandle TaggedOfTag(KDObjectHandle tag) {
    return Datamark::Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, false);
  }
  FixtureUnits units;
};

TEST_F(IrrigationRowsTest, TheUnitGroupOfAFieldDecidesItsRow) {
  KDObjectHandle tag = Tag("tag", 6000);
  LayoutText("tag", "size", "#IrrigationPipe#.#Size#");
  LayoutText("tag", "slope", "#IrrigationPipe#.#Slope#");
  LayoutText("tag", "depth", "#IrrigationPipe#.#Depth#");
  // Builds the rows anew on each call, so the same lambda shows the state before and after the
  // service is added. A row is found by the handle of its layout text; a missing one is reported
  // and an empty row returned, so the remaining checks still run.
  const auto rowOf = [&](const char* label) {
    for (auto& row : Datamark::UI::BuildTagDataRows(tag, Labelled("room")))
      if (row.text == Labelled(label)) return row;
    ADD_FAILURE() << "no row for " << label;
    return Datamark::UI::STagDataRow();
  };
  // Without the irrigation module every number is a number of its field.
  EXPECT_EQ(rowOf("size").kind, Datamark::Utilities::eRealRow);
  EXPECT_EQ(rowOf("slope").value.style, 0);
  // Added only now, since the two checks above need the rows as they are without the service.
  host->AddService(IID_IIrrigationUnits, &units);
  const Datamark::UI::STagDataRow size = rowOf("size"), slope = rowOf("slope"), depth = rowOf("depth");
  EXPECT_EQ(size.kind, Datamark::Utilities::eTextRow);
  EXPECT_EQ(Utf8(size.value.text), "25.00 u3");
  EXPECT_EQ(slope.kind, Datamark::Utilities::eRealRow);
  EXPECT_EQ(slope.value.style, 14);
  EXPECT_EQ(depth.kind, Datamark::Utilities::eRealRow);
  EXPECT_EQ(depth.value.style, 0);
  EXPECT_DOUBLE_EQ(depth.value.real, 3);
}

}  // namespace
