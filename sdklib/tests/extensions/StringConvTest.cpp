// Numbers as the document shows them and the host's RGB colour, with the
// host's variables, formatters and units interface answered by the test.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ExtensionTestHost.h"
#include "IUnits.h"
#include "TXString.h"
#include "ydfc/tools/StringConv.h"
#include "ydhost/Host.h"

namespace {

using namespace YDFC::Tools;

std::u16string U(const TXString& s) { return std::u16string(s.GetData(), s.GetLength()); }

// Names and factors are tested in both directions. An architectural name is paper inches over
// twelve real inches: 1/32" to a foot is 1 / (32 * 12) = 1/384, and 1-1/2" is 1.5 / 12 = 0.125.
TEST(StringConv, ScaleNamesAndFactors) {
  struct Case {
    double factor;
    const char* text;
  };
  const Case cases[] = {
      {0.02, "1:50"}, {0, "Custom"}, {3, "3x"}, {1.0 / 384, "1/32\" = 1'0\""}, {0.125, "1-1/2\" = 1'0\""},
      // Outside the table: "1:" and the factor itself.
      {0.0125, "1:0.013"}, {7, "1:7"}, {7.5, "1:7.500"}, {0.3, "1:0.300"}, {-2, "1:-2"},
      // Whole factors as whole numbers up to the 32-bit range, beyond it
      // with decimals (a whole number there would wrap into another).
      {2e9, "1:2000000000"}, {2147483647, "1:2147483647"}, {2147483648.0, "1:2147483648.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(U(YDStringConv(c.factor).GetScaleText(1e-6)), U(TXString(c.text))) << c.factor;
  // A conversion made from a text gives that text back as it is, with no lookup by factor.
  EXPECT_EQ(U(YDStringConv(TXString("my text")).GetScaleText(1e-6)), u"my text");

  // Names are looked up without regard to case: "15X" and "custom" find their entries. Zero is
  // both the factor of Custom and the answer for an unknown name such as "1:51", so a caller
  // cannot tell the two apart by the number.
  EXPECT_DOUBLE_EQ(YDStringConv(TXString("1:50")).GetScaleFactor(), 0.02);
  EXPECT_DOUBLE_EQ(YDStringConv(TXString("15X")).GetScaleFactor(), 15);
  EXPECT_EQ(YDStringConv(TXString("custom")).GetScaleFactor(), 0);
  EXPECT_EQ(YDStringConv(TXString("1:51")).GetScaleFactor(), 0);
  EXPECT_EQ(YDStringConv(2.5).GetScaleFactor(), 2.5);
  // These pin positions in the table, not just its contents: an entry inserted or moved before
  // them changes what an index stands for.
  EXPECT_DOUBLE_EQ(kScaleTable[27].factor, 0.04);
  EXPECT_DOUBLE_EQ(kScaleTable[19].factor, 1.0 / 1200);
}

TEST(StringConv, ColoursByComponentTextAndBlend) {
  CRGBColor c;
  // A component of 0 to 255 is widened by multiplying with 257, so 255 becomes 0xFFFF and 128
  // becomes 128 * 257 = 0x8080.
  EXPECT_TRUE(c.SetFromText(TXString("255,128,0")));
  EXPECT_EQ(c.red, 0xFFFF);
  EXPECT_EQ(c.green, 0x8080);
  EXPECT_EQ(c.blue, 0);
  EXPECT_TRUE(c.SetFromText(TXString("300,0,0")));
  EXPECT_EQ(c.red, 44 * 257);  // 300 modulo 256
  // A text with too few components is refused before anything is stored: the red of the previous
  // call is still there.
  EXPECT_FALSE(c.SetFromText(TXString("1,2")));
  EXPECT_EQ(c.red, 44 * 257);

  CRGBColor high;
  // The text shows the high byte, 0xFF. A truncating division by 257 would give 254 for this value
  // instead.
  high.red = 0xFF80;
  EXPECT_EQ(U(high.GetText()), u"255,0,0");
  CRGBColor blend(CRGBColor(0, 0, 0), CRGBColor(255, 255, 255), 50);
  EXPECT_EQ(blend.GetRed(), 127);  // 127.5 truncated
  // The truncation comes before the widening to 16 bits, so the stored component is 127 * 257 =
  // 32639 and not half of 65535.
  EXPECT_EQ(blend.blue, 127 * 257);
  EXPECT_TRUE(CRGBColor(1, 2, 3) == CRGBColor(TXString("1,2,3")));
  EXPECT_TRUE(CRGBColor(1, 2, 3) != CRGBColor(1, 2, 4));

  // No cyan and no black with full magenta and yellow is pure red, and the way back gives the same
  // magenta and black.
  CRGBColor cmyk(0.f, 1.f, 1.f, 0.f);
  EXPECT_EQ(cmyk.red, 0xFFFF);
  EXPECT_EQ(cmyk.green, 0);
  float cc, m, y, k;
  cmyk.GetCMYK(cc, m, y, k);
  EXPECT_FLOAT_EQ(m, 1);
  EXPECT_FLOAT_EQ(k, 0);
}

// The units interface the host hands out, recording what it is told.
class FakeUnits : public IUnits {
 public:
  // One list for all recorded setters, so that a test can compare their order as well as their
  // values. Getters and the setters with empty bodies leave no entry.
  std::vector<std::string> calls;
  // The count starts at 0 because the object is a member of the fixture and does not delete
  // itself. After balanced queries it is back at 0.
  int refs = 0;
  uint32_t AddRef() override { return uint32_t(++refs); }
  uint32_t Release() override { return uint32_t(--refs); }
  void SetUnitCodes(int16_t a, int16_t b, int16_t c) override {
    calls.push_back("codes " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  void LoadFromDocument() override {}
  int32_t QueryState() override { return 0; }
// Expands to a setter that logs the setting's name with its value and a getter that answers the
// type's zero value. The type also picks the Show overload.
#define YD_FAKE_SETTING(Name, Type)                                    \
  void Set##Name(Type v) override { calls.push_back(#Name " " + Show(v)); } \
  Type Get##Name() override { return Type{}; }
  YD_FAKE_SETTING(ShowUnitMark, bool)
  YD_FAKE_SETTING(Setting191, bool)
  YD_FAKE_SETTING(Setting165, bool)
  YD_FAKE_SETTING(Setting164, bool)
  YD_FAKE_SETTING(Setting168, bool)
  YD_FAKE_SETTING(ExtraFlag, bool)
  YD_FAKE_SETTING(Setting162, int32_t)
  YD_FAKE_SETTING(Setting169, int32_t)
  YD_FAKE_SETTING(Setting171, int32_t)
  YD_FAKE_SETTING(Setting172, int32_t)
  YD_FAKE_SETTING(AreaUnitCode, int32_t)
  YD_FAKE_SETTING(VolumeUnitCode, int32_t)
  YD_FAKE_SETTING(ExtraNumber1, int32_t)
  YD_FAKE_SETTING(ExtraNumber2, int32_t)
  YD_FAKE_SETTING(ExtraNumber3, int32_t)
#undef YD_FAKE_SETTING
#define YD_FAKE_TEXT(Name)                                                          \
  void Set##Name(const TXString& v) override { calls.push_back(#Name " \"" + std::string(v.GetCharPtr()) + "\""); } \
  void Get##Name(TXString&) override {}
  YD_FAKE_TEXT(UnitMark)
  YD_FAKE_TEXT(ExtraText1)
  YD_FAKE_TEXT(ExtraText2)
  YD_FAKE_TEXT(AreaUnitMark2)
  YD_FAKE_TEXT(VolumeUnitMark2)
  YD_FAKE_TEXT(AreaUnitMark)
  YD_FAKE_TEXT(VolumeUnitMark)
#undef YD_FAKE_TEXT
  bool GetSetting173() override { return false; }
  void SetSetting173(bool) override {}
  void SetUnitsPerInch(double) override {}
  double GetUnitsPerInch() override { return 1; }  // inches
  void SetAreaUnitsPerSquareInch(double) override {}
  // The area factor is this number divided by the 645.16 square millimetres of a square inch, here
  // 2, so an area of 10 is formatted as 20.
  double GetAreaUnitsPerSquareInch() override { return 645.16 * 2; }
  void SetVolumeUnitsPerCubicInch(double) override {}
  double GetVolumeUnitsPerCubicInch() override { return 16387.064; }
  void SetOptionFlag(bool v) override { calls.push_back("OptionFlag " + Show(v)); }
  void SetAngleUnitCode(int16_t code) override { calls.push_back("AngleUnitCode " + std::to_string(code)); }

 private:
  // Separate overloads keep flags readable in the log: a bool appears as true or false, not as 1
  // or 0.
  static std::string Show(bool v) { return v ? "true" : "false"; }
  static std::string Show(int32_t v) { return std::to_string(v); }
};

struct FormatCall {
  // A kind of -1 marks a call of the dimension formatter, which is given no kind or precision of
  // its own.
  int kind, precision, b3;
  double value;
};

class StringConvHost : public ExtensionTest {
 protected:
  void SetUp() override {
    ExtensionTest::SetUp();
    // The units objects come from the test alone.
    host->RemoveFactory(IID_IUnits);
    // Texts are looked up before numbers. The maps are read on every call, so a test can change an
    // answer between two conversions.
    host->SDK().On<YDFC::SDKOps::GetHostVariable>([this](int16_t number, void* value) -> bool {
      if (texts.count(number)) {
        *static_cast<TXString*>(value) = TXString(texts[number].c_str());
        return true;
      }
      // Answering false without touching the value lets the code under test fall back on its
      // default, which the tests without answers rely on.
      if (!numbers.count(number)) return false;
      double v = numbers[number];
      // The value arrives as an untyped pointer, so the type written must be the one the caller
      // reserved for that variable number. Storing a double where a 16-bit number is expected
      // would overwrite its neighbours.
      switch (number) {
        case 16:
          *static_cast<bool*>(value) = v != 0;
          break;
        case 151:
          *static_cast<int16_t*>(value) = int16_t(v);
          break;
        case 152:
        case 176:
        case 180:
          *static_cast<double*>(value) = v;
          break;
        default:
          *static_cast<int32_t*>(value) = int32_t(v);
      }
      return true;
    });
    // The routine table takes plain function pointers, and a lambda that converts to one cannot
    // capture. This static pointer leads it to the vector of the running test and is set anew in
    // every SetUp.
    static std::vector<FormatCall>* sCalls;
    sCalls = &formats;
    host->Routines().Set<YDFC::Routines::Info::FormatNumber>(
        +[](uint8_t kind, uint8_t b2, uint8_t b3, double value, TXString& out) {
          sCalls->push_back(FormatCall{kind, b2, b3, value});
          out = "formatted";
        });
    host->SDK().On<YDFC::SDKOps::FormatNumberWithUnits>(
        [this](uint8_t kind, uint8_t precision, uint8_t b3, double value, IYDUnknown* units, TXString& out) {
          // Shows that the interface obtained from the host is the one passed on to the formatter.
          EXPECT_EQ(units, static_cast<IYDUnknown*>(&fake));
          formats.push_back(FormatCall{kind, precision, b3, value});
          out = "with units";
        });
    host->SDK().On<YDFC::SDKOps::FormatDimensionWithUnits>([this](double value, IYDUnknown* units, TXString& out) {
      formats.push_back(FormatCall{-1, 0, 0, value});
      out = "dimension";
    });
  }

  std::map<int16_t, double> numbers;
  std::map<int16_t, std::string> texts;
  std::vector<FormatCall> formats;
  FakeUnits fake;
};

TEST_F(StringConvHost, LengthsInDocumentUnits) {
  // One unit per inch makes the document unit an inch. Variable 169 supplies the precision for the
  // host's formatter and 172 the two decimals of FormatLengthNumber.
  numbers = {{152, 1}, {169, 3}, {172, 2}};  // inches
  texts = {{154, "\""}};
  AsModule([&] {
    EXPECT_EQ(U(YDStringConv(254.0).GetLengthText()), u"formatted");
    TXString out;
    // 254 mm / 25.4 = 10 inches. The mark is not the document's quote sign but "in", and the last
    // argument decides whether it is added.
    FormatLengthNumber(254, out, true);
    EXPECT_EQ(U(out), u"10.00 in");
    FormatLengthNumber(25.4, out, false);
    EXPECT_EQ(U(out), u"1.00");
    // Variable 151 affects the display conversions alone: 304.8 mm shows as 1 foot, while the same
    // length in document units remains 12 inches.
    numbers[151] = 2;  // shown in feet
    EXPECT_DOUBLE_EQ(LengthToDisplayUnits(304.8), 1);
    EXPECT_DOUBLE_EQ(LengthFromDisplayUnits(1), 304.8);
    EXPECT_DOUBLE_EQ(LengthToDocumentUnits(304.8), 12);
  });
  // FormatLengthNumber builds its text itself, so GetLengthText accounts for the single call to
  // the host's formatter.
  ASSERT_EQ(formats.size(), 1u);
  EXPECT_EQ(formats[0].kind, 5);
  EXPECT_EQ(formats[0].precision, 3);
  EXPECT_DOUBLE_EQ(formats[0].value, 10);
}

TEST_F(StringConvHost, MarksAreasAndDefaultsWithoutAnswers) {
  // The foot sign is turned into "ft", the area mark loses its surrounding blanks, and a variable
  // without an answer gives an empty mark.
  texts = {{154, "'"}, {178, "  sq m "}};
  AsModule([&] {
    EXPECT_EQ(U(GetLengthUnitMark()), u"ft");
    EXPECT_EQ(U(GetAreaUnitMark()), u"sq m");
    EXPECT_EQ(U(GetVolumeUnitMark()), u"");
    // Without answers the defaults hold: millimetres per inch, precision 1.
    EXPECT_DOUBLE_EQ(YDStringConv::ScaleAreaByUnitFactor(10), 10);
    EXPECT_DOUBLE_EQ(LengthToDocumentUnits(7), 7);
    // Four times 645.16 makes the factor 4, so 10 becomes 40 and the inverse takes 40 back to 10.
    numbers[176] = 645.16 * 4;
    EXPECT_DOUBLE_EQ(YDStringConv::ScaleAreaByUnitFactor(10), 40);
    EXPECT_DOUBLE_EQ(YDStringConv::UnscaleAreaByUnitFactor(40), 10);
    YDStringConv(TXString("text")).GetAreaText(false);  // formats the number even for a text
  });
  // An area or volume text reads back as the host's parser answers it.
  numbers = {{176, 645.16 * 4}, {180, 16387.064 * 1000}};
  // The comma expression stores the parsed number and then answers true. With the factors 4 and
  // 1000 set above, a conversion applied to the result would show: 40 would turn into 10 or 160.
  host->SDK().On<YDFC::SDKOps::ParseAreaText>([](const TXString&, double* out) { return *out = 40, true; });
  host->SDK().On<YDFC::SDKOps::ParseVolumeText>([](const TXString&, double* out) { return *out = 5000, true; });
  AsModule([&] {
    EXPECT_DOUBLE_EQ(YDStringConv(TXString("40")).GetAreaValue(), 40);
    EXPECT_DOUBLE_EQ(YDStringConv(7.0).GetAreaValue(), 7);
    EXPECT_DOUBLE_EQ(YDStringConv(TXString("5000")).GetVolumeValue(), 5000);
    EXPECT_DOUBLE_EQ(YDStringConv(7.0).GetVolumeValue(), 7);  // a held number as it is
  });
  // The one formatting call comes from the conversion holding a text: its number is 0, and the
  // precision is the default 1 because no host variable supplied another.
  ASSERT_EQ(formats.size(), 1u);
  EXPECT_EQ(formats[0].kind, 11);
  EXPECT_EQ(formats[0].precision, 1);
  EXPECT_EQ(formats[0].value, 0);
}

TEST_F(StringConvHost, UnitsInterfaceIsSetUpThenReleased) {
  // Without the interface the texts stay empty.
  AsModule([&] { EXPECT_TRUE(YDStringConv(5.0).GetLengthTextWithUnits(3, true, 2).IsEmpty()); });
  // When the interface cannot be had, the conversion gives up before it calls a formatter.
  EXPECT_TRUE(formats.empty());

  host->AddService(IID_IUnits, &fake);
  // These stand in where a call passes -1 as its last argument: the first call below takes the 4
  // of variable 169, while the second passes its own 2.
  numbers = {{169, 4}, {179, 2}};
  AsModule([&] {
    EXPECT_EQ(U(YDStringConv(5.0).GetLengthTextWithUnits(3, true, -1)), u"dimension");
    EXPECT_EQ(U(YDStringConv(25.4).GetLengthTextWithUnits2(0, false, 2)), u"with units");
    EXPECT_EQ(U(YDStringConv(10.0).GetAreaTextWithUnits(7, -1)), u"with units");
    EXPECT_EQ(U(YDStringConv(90.0).GetAngleTextWithUnits(1, 2)), u"with units");
  });
  // The log is compared in order: unit codes and settings first, the option flag last, then the
  // formatting. A length code goes into the first slot with 8 and 6 in the others; the area code 7
  // goes into the second slot. The angle call sets its code through a setter of its own.
  const std::vector<std::string> expected = {
      "codes 3 8 6", "ExtraText1 \"\"", "Setting169 4", "ExtraFlag true", "OptionFlag true",
      "codes 0 8 6", "ExtraText1 \"\"", "Setting169 2", "ExtraFlag false", "OptionFlag true",
      "codes 6 7 6", "AreaUnitCode 2", "OptionFlag true",
      "AngleUnitCode 1", "OptionFlag true"};
  EXPECT_EQ(fake.calls, expected);
  EXPECT_EQ(fake.refs, 0);  // every query given back
  ASSERT_EQ(formats.size(), 4u);
  EXPECT_EQ(formats[0].kind, -1);
  EXPECT_DOUBLE_EQ(formats[1].value, 1.0 / 12);  // one inch, in feet for unit code 0
  EXPECT_EQ(formats[2].kind, 11);
  EXPECT_DOUBLE_EQ(formats[2].value, 20);
  EXPECT_EQ(formats[3].kind, 6);
  EXPECT_EQ(formats[3].precision, 6);  // 2 + 1, and 3 more for a unit code
  // The fake is a member of this fixture, so the host must not hold on to it after the test.
  host->RemoveService(IID_IUnits);
}

TEST_F(StringConvHost, ScreenColourIndexOnADarkBackground) {
  // As in the fixture, a static pointer stands in for the capture that a plain function pointer
  // cannot have.
  static std::vector<RGBColor>* sLookups;
  std::vector<RGBColor> lookups;
  sLookups = &lookups;
  // The index tells which colour was asked for: 1 for one without red, such as black, and 2 for
  // one with red, such as white.
  host->Routines().Set<YDFC::Routines::Info::RGBToColorIndex>(+[](const RGBColor& rgb, int16_t* index) {
    sLookups->push_back(rgb);
    *index = rgb.red == 0 ? 1 : 2;
  });
  // Variable 16 set to true is the dark background. Black is then swapped for white before the
  // lookup, provided the caller passes true.
  numbers = {{16, 1}};
  AsModule([&] {
    CRGBColor black;
    EXPECT_EQ(black.GetColorIndex(true), 2);   // looked up as white
    EXPECT_EQ(black.GetColorIndex(false), 1);
    CRGBColor foreground;
    foreground.SetDefaultForeground();
    EXPECT_EQ(foreground.red, 0xFFFF);
    // With variable 16 unanswered the background no longer counts as dark, so the default
    // foreground turns black and white is looked up unchanged.
    numbers.clear();
    foreground.SetDefaultForeground();
    EXPECT_EQ(foreground.red, 0);
    EXPECT_EQ(CRGBColor(255, 255, 255).GetColorIndex(true), 2);
  });
  // The three GetColorIndex calls account for all lookups; setting the default foreground needs
  // none.
  ASSERT_EQ(lookups.size(), 3u);
  EXPECT_EQ(lookups[0].red, 0xFFFF);
}

}  // namespace
