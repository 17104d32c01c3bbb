// The parameter providers over parametric objects, record formats and
// records, the generic provider's selection and neutral answers, and the
// exchange and choice members.
#include "ProvidersFixture.h"
#include "ydfc/tools/ParamProvider.h"

using namespace YDFC::YDObjects;
using namespace YDFC::Tools;
using YDFC::Math::YDPoint2D;

namespace {

// Drives the parameter providers through the Bench kind of the fixture and a small two-field
// record format, writing through a provider and reading back through it or through the object
// classes. Record supplies the format and record handles, the fixture the parametric object and
// the plain line that has no parameters. Many checks use parameter indexes, which follow the order
// in which the fixture adds its fields: Length 0, Finish 1, AnchorX 2, AnchorY 3, Arms 4, Options
// 5. The last tests cover name lists, missing plug-ins and refused host calls.
class ParamProviderTest : public ProvidersTest {
 protected:
  // A record of a plain format, attached to a line.
  KDObjectHandle Record(KDObjectHandle& format) {
    YDRecordFormatObj f(TXString("Tags"), kRecordKindDetermine);
    f.AddFieldReal(TXString("Weight"), 1.5);
    f.AddFieldText(TXString("Label"), TXString("none"));
    // Two handles come back: the format through the reference, the record as the result.
    format = f.GetHandle();
    return YDRecordObj(format, Line(), true, kRecordKindOrdinary).GetHandle();
  }
};

TEST_F(ParamProviderTest, TheGenericProviderPicksByKind) {
  KDObjectHandle format = nullptr;
  KDObjectHandle record = Record(format);
  KDObjectHandle bench = Bench();
  // realName must be the first parameter of its handle, because the loop expects index 0 for it.
  struct Case {
    const char* what;
    KDObjectHandle h;
    int32_t count;
    const char* realName;
  };
  for (const Case& c : {Case{"object", bench, 6, "Length"}, Case{"format", format, 2, "Weight"},
                        Case{"record", record, 2, "Weight"}}) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(CGenericParamProvider::IsSupported(c.h));
    CGenericParamProvider p(c.h);
    ASSERT_NE(p.GetProvider(), nullptr);
    EXPECT_EQ(p.GetObjectHandle(), c.h);
    EXPECT_EQ(p.GetParamCount(), c.count);
    EXPECT_EQ(p.GetParamIndex(TXString(c.realName)), 0);
    EXPECT_EQ(p.GetParamIndex(TXString("Nothing")), -1);
    EXPECT_EQ(p.GetParamType(TXString(c.realName)), 3);
    // Written by name and read back by index, so both ways of addressing must reach the same
    // parameter.
    p.SetParamReal(TXString(c.realName), 42.5);
    EXPECT_DOUBLE_EQ(p.GetParamRealByIndex(0), 42.5);
    EXPECT_EQ(p.GetParamName(0), TXString(c.realName));
  }
  // A format's defaults and a record's values are separate.
  EXPECT_DOUBLE_EQ(YDRecordObj(record, kRecordKindOrdinary).GetFieldReal(TXString("Weight")), 42.5);
  EXPECT_DOUBLE_EQ(YDRecordFormatObj(format, kRecordKindOrdinary).GetFieldReal(TXString("Weight")), 42.5);
}

TEST_F(ParamProviderTest, WithoutAConcreteProviderEveryAnswerIsNeutral) {
  KDObjectHandle line = Line();
  EXPECT_FALSE(CGenericParamProvider::IsSupported(line));
  CGenericParamProvider p(line);
  EXPECT_EQ(p.GetProvider(), nullptr);
  EXPECT_EQ(p.GetObjectHandle(), nullptr);
  EXPECT_EQ(p.GetParamCount(), 0);
  // This is also the type a bound provider reports for a real parameter, so the type does not tell
  // whether a provider is there.
  EXPECT_EQ(p.GetParamType(TXString("x")), 3);
  // An empty provider answers 0 here, while a bound one answers -1 for an unknown name.
  EXPECT_EQ(p.GetParamIndex(TXString("x")), 0);
  EXPECT_EQ(p.GetParamPoint(TXString("x")), YDPoint2D(0, 0));
  ParamChoiceList list{{TXString("k"), TXString("t")}};
  p.GetParamChoices(TXString("x"), list);
  EXPECT_EQ(list.size(), 1u);  // untouched
  std::vector<TXString> universal;
  EXPECT_FALSE(p.GetParamUniversalChoices(0, universal));
  // Bind on an empty provider selects; on a bound one it changes nothing.
  KDObjectHandle bench = Bench();
  p.Bind(bench);
  EXPECT_EQ(p.GetObjectHandle(), bench);
  p.Bind(line);
  EXPECT_EQ(p.GetObjectHandle(), bench);
}

TEST_F(ParamProviderTest, NamedFormatsForObjectsThatAreNotParametric) {
  KDObjectHandle format = nullptr;
  Record(format);
  KDObjectHandle bench = Bench();
  // The line has no parameters of its own, so the named format is bound instead. The bench is
  // parametric and wins over the name.
  EXPECT_EQ(CGenericParamProvider(Line(), TXString("Tags")).GetObjectHandle(), format);
  EXPECT_EQ(CGenericParamProvider(Line(), format).GetObjectHandle(), format);
  EXPECT_EQ(CGenericParamProvider(bench, TXString("Tags")).GetObjectHandle(), bench);
}

TEST_F(ParamProviderTest, PointsPairAnXNameWithItsYName) {
  KDObjectHandle bench = Bench();
  CObjectParamProvider p(bench);
  // The Y name is made from the X name by putting Y in place of the last character, so one name is
  // enough to read (10, 20).
  EXPECT_EQ(p.GetParamPoint(TXString("AnchorX")), YDPoint2D(10, 20));
  p.SetParamPoint(TXString("AnchorX"), YDPoint2D(3, 4));
  EXPECT_DOUBLE_EQ(p.GetParamReal(TXString("AnchorY")), 4);
  EXPECT_EQ(p.GetParamPointByIndex(2, 3), YDPoint2D(3, 4));
  // Any last character is replaced: "AnchorZ" pairs with "AnchorY".
  EXPECT_DOUBLE_EQ(p.GetParamPoint(TXString("AnchorZ")).y, 4);
  // Emptied first, so that the log holds only what the next call causes.
  host().Log().Clear();
  EXPECT_EQ(p.GetParamPoint(TXString()), YDPoint2D(0, 0));
  EXPECT_TRUE(host().Log().Records().empty());  // no host call
}

// With true, an exchange loads the parameter into the variable. With false, it compares the
// variable with the old value passed next and writes the parameter only if the two differ.
TEST_F(ParamProviderTest, ExchangeWritesOnlyRealChanges) {
  KDObjectHandle bench = Bench();
  CObjectParamProvider p(bench);
  TXString finish;
  p.ExchangeText(true, finish, TXString(), TXString("Finish"));
  EXPECT_EQ(finish, TXString("Oak"));
  TXString upper("OAK");
  p.ExchangeText(false, upper, finish, TXString("Finish"));
  EXPECT_TRUE(p.GetParamTextValue(TXString("Finish")).Equal(TXString("Oak")));  // case alone is not written
  TXString ash("Ash");
  p.ExchangeText(false, ash, finish, TXString("Finish"));
  EXPECT_EQ(p.GetParamTextValue(TXString("Finish")), TXString("Ash"));

  struct Case {
    double variable;
    double expected;
  };
  // Reals are compared with a tolerance: a difference of 5e-8 from the old value 1.0 is not
  // written and the 7 stays, while 2e-7 is written.
  for (const Case& c : {Case{1.00000005, 7.0}, Case{1.0000002, 1.0000002}}) {
    // A value unlike both the variable and the old value shows whether the exchange wrote.
    p.SetParamReal(TXString("Length"), 7);
    double v = c.variable;
    p.ExchangeReal(false, v, 1.0, TXString("Length"));
    EXPECT_DOUBLE_EQ(p.GetParamReal(TXString("Length")), c.expected) << c.variable;
  }

  bool arms = true;
  // The variable equals the old value, so Arms keeps its default false although the variable is
  // true. The next call passes false as the old value and does write.
  p.ExchangeBool(false, arms, true, TXString("Arms"));
  EXPECT_FALSE(p.GetParamBool(TXString("Arms")));
  p.ExchangeBool(false, arms, false, TXString("Arms"));
  EXPECT_TRUE(p.GetParamBool(TXString("Arms")));
  uint32_t options = 9;
  p.ExchangeLong(false, options, 0u, TXString("Options"));
  EXPECT_EQ(p.GetParamLong(TXString("Options")), 9);
  YDPoint2D anchor(5, 6);
  // Equal points are not written even though the stored anchor (10, 20) differs: the comparison is
  // with the old value passed in, not with the parameter.
  p.ExchangePoint(false, anchor, YDPoint2D(5, 6), TXString("AnchorX"), TXString("AnchorY"));
  EXPECT_EQ(p.GetParamPoint(TXString("AnchorX")), YDPoint2D(10, 20));
  p.ExchangePoint(false, anchor, YDPoint2D(0, 0), TXString("AnchorX"), TXString("AnchorY"));
  EXPECT_EQ(p.GetParamPoint(TXString("AnchorX")), YDPoint2D(5, 6));
}

TEST_F(ParamProviderTest, ConvertedLongsUseTheStoredForm) {
  CObjectParamProvider p(Bench());
  int32_t v = -12;
  // Index 5 is Options.
  p.ExchangeConvertedLongByIndex(false, v, 0, 5);
  EXPECT_EQ(p.GetParamLongByIndex(5), -12);
  // The host declines a value beyond 16 bits: written unchanged, read back
  // as its sign-extended low 16 bits.
  v = 70000;
  p.ExchangeConvertedLongByIndex(false, v, 0, 5);
  EXPECT_EQ(p.GetParamLongByIndex(5), 70000);
  p.ExchangeConvertedLongByIndex(true, v, 0, 5);
  // 70000 - 65536 = 4464 is what the low 16 bits give.
  EXPECT_EQ(v, int32_t(int16_t(70000)));
  // The conversions are the host's short-value pair: a host that stores
  // tenths is followed both ways.
  host().SDK().On<YDFC::SDKOps::ConvertToShortValue>([](int32_t value, int16_t& result) {
    result = int16_t(value / 10);
    return true;
  });
  host().SDK().On<YDFC::SDKOps::ConvertFromShortValue>([](int16_t value, int32_t& result) {
    result = int32_t(value) * 10;
    return true;
  });
  v = 450;
  // 450 is stored as 45, and the read below multiplies it back to 450.
  p.ExchangeConvertedLongByIndex(false, v, 0, 5);
  EXPECT_EQ(p.GetParamLongByIndex(5), 45);
  // Reset, so the 450 expected below can only come from the read.
  v = 0;
  p.ExchangeConvertedLongByIndex(true, v, 1, 5);
  EXPECT_EQ(v, 450);
}

// The choice members over a fixed list of universal values.
class FixedChoices : public CGenericParamProvider {
 public:
  std::vector<TXString> choices;
  bool available = true;
  bool GetParamUniversalChoices(int, std::vector<TXString>& out) override {
    // The list is filled even when the answer is false, so a caller that ignored the result would
    // still find choices.
    out = choices;
    return available;
  }
};

TEST_F(ParamProviderTest, ChoiceMembers) {
  FixedChoices p;
  p.choices = {TXString("none"), TXString("Left"), TXString("right")};
  // Case is ignored, and the third argument is the answer when nothing matches.
  EXPECT_EQ(p.FindChoiceIndex(0, TXString("LEFT"), -1), 1);
  EXPECT_EQ(p.FindChoiceIndex(0, TXString("up"), -1), -1);
  // Index 5 is past the three choices, so the fallback index 0 is used. A fallback that is out of
  // range too gives an empty text.
  EXPECT_EQ(p.GetChoiceValue(0, 5, 0), TXString("none"));
  EXPECT_TRUE(p.GetChoiceValue(0, 5, 7).IsEmpty());
  EXPECT_TRUE(p.GetChoiceValue(0, unsigned(-1), 7).IsEmpty());
  p.available = false;
  // "Left" is still in the list at 1, but the false answer makes the search return the default 4.
  EXPECT_EQ(p.FindChoiceIndex(0, TXString("Left"), 4), 4);

  // The null pointer ends the list; the functions take no length.
  const char* const names[] = {"Stahl", "Holz", "Glas", nullptr};
  EXPECT_EQ(CParamProviderAbstract::FindInNameList(names, TXString("holz"), -1), 1);
  EXPECT_EQ(CParamProviderAbstract::FindInNameList(names, TXString("Stein"), -1), -1);
  EXPECT_EQ(CParamProviderAbstract::FindInNameList(nullptr, TXString("Holz"), 9), 9);
  EXPECT_EQ(CParamProviderAbstract::GetFromNameList(names, 2, 0), TXString("Glas"));
  // Index 8 lies past the end, so fallback 0 gives the first name. Fallback 3 is the position of
  // the end mark and gives an empty text.
  EXPECT_EQ(CParamProviderAbstract::GetFromNameList(names, 8, 0), TXString("Stahl"));
  EXPECT_TRUE(CParamProviderAbstract::GetFromNameList(names, 8, 3).IsEmpty());
}

TEST_F(ParamProviderTest, UniversalChoicesNeedTheDefiningPlugin) {
  // The kind was defined by no loaded plug-in: no extension, no choices.
  CObjectParamProvider p(Bench());
  // Starts filled to show that a failed query also clears the list.
  std::vector<TXString> out{TXString("stale")};
  EXPECT_FALSE(p.GetParamUniversalChoices(1, out));
  EXPECT_TRUE(out.empty());
}

TEST_F(ParamProviderTest, ARefusedItemOperationWritesNothingBack) {
  // The stand-in's record items refuse the update and data-write slots.
  failOnViolation = false;
  KDObjectHandle format = nullptr;
  KDObjectHandle record = Record(format);
  CRecordParamProvider r(record);
  r.UpdateParamItem(TXString("Weight"));
  // Only its address is needed, as the host refuses the write.
  int data = 0;
  r.WriteParamData(TXString("Label"), &data, true);
  EXPECT_DOUBLE_EQ(r.GetParamReal(TXString("Weight")), 1.5);
  EXPECT_EQ(r.GetParamTextValue(TXString("Label")), TXString("none"));
  // One violation for each of the two calls, in call order.
  ASSERT_EQ(violations.size(), 2u);
  EXPECT_NE(violations[0].find("slot 10"), std::string::npos);
  EXPECT_NE(violations[1].find("slot 18"), std::string::npos);
  r.UpdateParamItem(TXString("Nothing"));  // no field: no host item at all
  EXPECT_EQ(violations.size(), 2u);
}

}  // namespace
