// Units of the KX library: the unit codes and factors, the units object over
// the host's units service (and that service itself), the length value
// KXXCoord and the error parameter of a measure.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostServices.h"
#include "ISDK.h"
#include "IUnits.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxcoord.h"
#include "kx/kxdebug.h"
#include "kx/kxerror.h"
#include "kx/kxfileid.h"
#include "kx/kxfilepath.h"
#include "kx/kxhostvars.h"
#include "kx/kxunit.h"
#include "ydhost/Units.h"

namespace kxtest {
namespace {

// Checks unit conversion and number formatting against a simulated host. Document settings live in
// numbered host variables; a kxunit loads them into a units object of its own, from which its
// getters, code lookups and formatters work. Setters change that object alone, and
// set_primary_unit or set_secondary_unit write it back to the document. KXXCoord builds on the
// same settings: it keeps a length in metres beside a units-per-inch factor and turns document
// text into lengths and back. Throughout, -9876 marks an undefined value, and the counts of live
// units objects show whether references are given back.
class KXUnitsTest : public KXTest {
 protected:
  // The document's primary length unit, as a plug-in writes it.
  void DocumentUnit(double unitsPerInch, const char* mark, int32_t precision, bool showMark) {
    // These writes reach the document only. A units object that already exists takes them over
    // through LoadFromDocument, so call this helper before loading.
    kx_set_host_variable_real(gHostCallBack, 152, unitsPerInch, true);
    kx_set_host_variable_string(gHostCallBack, 154, TXString(mark), true);
    kx_set_host_variable_int(gHostCallBack, 169, precision, true);
    kx_set_host_variable_bool(gHostCallBack, 163, showMark, true);
  }
  // Formats with the document's own settings and no units object, so the result shows what has
  // really arrived in the document.
  std::string Dimension(double mm) {
    TXString out;
    gSDK->FormatDimension(mm, out);
    return Utf8(out);
  }
};

// Needs no fixture because the lookups are plain arithmetic without a host. A factor becomes a
// code by comparing ratios within a tolerance, and -1 reports a miss in both directions, from
// factor to code and from code to factor.
TEST(KXUnitCodes, FactorsAndTheirCodes) {
  EXPECT_EQ(kx_length_unit_code(25.4), 2);
  // The ratio is table factor over value: 1 / 1.00005 = 0.99995 still matches, while 1 / 1.0002 =
  // 0.9998 does not. The tolerance is therefore wider for values above the factor than for values
  // below it.
  EXPECT_EQ(kx_length_unit_code(25.4 * 1.00005), 2);
  EXPECT_EQ(kx_length_unit_code(25.4 * 1.0002), -1);
  EXPECT_EQ(kx_length_unit_code(25.4 * 0.99998), -1);  // ratio 1.00002 is not below 1.00001
  EXPECT_EQ(kx_length_unit_code(0.0), -1);
  EXPECT_EQ(kx_length_unit_code(-9876.0), -1);
  EXPECT_EQ(kx_length_unit_code(1.0), 6);
  EXPECT_EQ(kx_length_unit_code(1.57828282828283e-5), 9);
  EXPECT_EQ(kx_area_unit_code(645.16), 2);
  EXPECT_EQ(kx_area_unit_code(6.4516e-6), 10);
  EXPECT_EQ(kx_area_unit_code(6.4516e-8), 11);
  EXPECT_EQ(kx_volume_unit_code(0.016387064), 1);  // never 3
  // A foot has 12 inches, so a cubic inch is 1 / (12 * 12 * 12) = 1 / 1728 of a cubic foot.
  EXPECT_EQ(kx_volume_unit_code(1.0 / 1728), 8);
  // Length codes run from 1 to 9, so 0 and 10 lie just outside. The area table goes on to 11,
  // which makes 12 its first invalid code.
  EXPECT_DOUBLE_EQ(kx_length_unit_factor(0), -1.0);
  EXPECT_DOUBLE_EQ(kx_length_unit_factor(10), -1.0);
  EXPECT_DOUBLE_EQ(kx_area_unit_factor(12), -1.0);
  EXPECT_DOUBLE_EQ(kx_area_unit_factor(3), 2.54 * 2.54);
  // Litres per cubic inch divided by litres per US gallon gives gallons per cubic inch.
  EXPECT_DOUBLE_EQ(kx_volume_unit_factor(6), 0.016387064 / 3.78541178);

  struct Snap {
    double in, out;
  };
  // No single relative tolerance explains these rows: 1.001 is 0.1 % away from 1 and stays, while
  // 25.45 is about 0.2 % away from 25.4 and snaps. A value near no known factor, such as 0.99,
  // comes back unchanged.
  const Snap snaps[] = {{1.0005, 1}, {1.001, 1.001}, {0.99, 0.99}, {25.45, 25.4}, {0.2541, 0.254}, {2.54e-5 * 1.001, 2.54e-5}};
  for (const Snap& s : snaps) {
    // The function changes its argument in place, so the constant row is copied first.
    double v = s.in;
    kx_snap_units_per_inch(v);
    EXPECT_DOUBLE_EQ(v, s.out) << s.in;
  }
}

TEST_F(KXUnitsTest, WithoutTheInterfaceEveryGetterAnswersItsDefault) {
  // Must come before the record first connects, because a record fetches its interface when it
  // needs one and then keeps it.
  host.RemoveFactory(IID_IUnits);
  kxunit u;
  EXPECT_FALSE(u.connect());
  u.load_document_units();
  u.set_units_per_inch(25.4);  // nothing to set
  EXPECT_DOUBLE_EQ(u.get_units_per_inch(), 1.0);
  EXPECT_DOUBLE_EQ(u.get_area_units_per_square_inch(), 1.0);
  EXPECT_DOUBLE_EQ(u.get_volume_units_per_cubic_inch(), 0.0);
  EXPECT_FALSE(u.get_show_unit_mark());
  EXPECT_FALSE(u.get_setting173());
  EXPECT_EQ(u.get_setting162(), 0);
  // This getter returns the stored setting, 0 when there is no interface. area_unit_code below
  // instead looks up the code that belongs to the area factor, and so finds 6 for the default 1.0.
  EXPECT_EQ(u.get_area_unit_code(), 0);
  // The output is left untouched rather than emptied, so a caller has to give it a sensible value
  // beforehand.
  TXString mark("unchanged");
  u.get_unit_mark(mark);
  EXPECT_EQ(Utf8(mark), "unchanged");
  // A fixed answer, not one derived from the default factor: 25.4 / 1.0 would give 25.4, as it
  // does for a connected record set to inches.
  EXPECT_DOUBLE_EQ(u.mm_per_unit(), 1.0);
  EXPECT_EQ(u.length_unit_code(), 6);  // the inch's factor 1
  EXPECT_EQ(u.area_unit_code(), 6);
  // The default volume factor is 0.0, which matches no table entry.
  EXPECT_EQ(u.volume_unit_code(), -1);
  EXPECT_FALSE(u.has_extra_text());
  // Nonzero means there is no interface to work with; a connected record answers 0.
  EXPECT_NE(u.pass_through(), 0);

  TXString out;
  // The undefined marker is caught even without an interface and gives an empty text. A real value
  // falls back to five decimals and no unit mark.
  u.format_value(out, -9876.0, 11);
  EXPECT_TRUE(out.IsEmpty());
  u.format_value(out, 2.5, 11);
  EXPECT_EQ(Utf8(out), "2.50000");
  u.format_dimension(12.5, out);  // the document's own formatting
  EXPECT_EQ(Utf8(out), "12.50");

  std::vector<std::string> lines;
  // The sink receives its target through the context pointer, as a lambda without captures can
  // serve as a plain function. It has to be removed again before the vector goes out of scope.
  kx_set_debug_sink([](const TXString& t, void* c) { static_cast<std::vector<std::string>*>(c)->push_back(Utf8(t)); },
                    &lines);
  // Clearing the log lets the counts below be absolute: one beep, and no variable written.
  host.Log().Clear();
  u.set_secondary_unit(gHostCallBack, true);
  kx_set_debug_sink(nullptr, nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"!!!kxunit::set_secondary_unit nyi\n"});
  EXPECT_EQ(host.Log().Count("ISDK::Beep"), 1u);
  EXPECT_EQ(host.Log().Count("ISDK::SetHostVariable"), 0u);
}

TEST_F(KXUnitsTest, DocumentUnitsAndSettersOfPairs) {
  // Object counts are compared with this baseline. The inner blocks make the destructors run
  // before the final comparison.
  size_t live = ydhost::LiveUnitsObjects();
  {
    // A record that holds no interface yet connects before it formats, and
    // formats with its own interface's settings.
    kxunit fresh;
    const size_t own = host.Log().Count("ISDK::FormatDimensionWithUnits"),
                 document = host.Log().Count("ISDK::FormatDimension");
    TXString out;
    fresh.format_dimension(12.5, out);
    EXPECT_EQ(Utf8(out), "12.50");
    EXPECT_EQ(host.Log().Count("ISDK::FormatDimensionWithUnits"), own + 1);
    // The plain document formatter stays unused here, unlike in the case without an interface,
    // where format_dimension falls back to it.
    EXPECT_EQ(host.Log().Count("ISDK::FormatDimension"), document);
    // The document's length unit from the host's units record.
    const size_t records = host.Log().Count("ISDK::GetUnitsRecord");
    EXPECT_EQ(kx_document_length_unit_code(), kx_unit_millimetre);
    EXPECT_DOUBLE_EQ(kx_document_units_value(), 1.0);
    // Two calls, two reads: neither function keeps the record from an earlier call, so a changed
    // document unit is seen at once.
    EXPECT_EQ(host.Log().Count("ISDK::GetUnitsRecord"), records + 2);
  }
  {
    kxunit u;
    u.load_document_units();
    EXPECT_EQ(ydhost::LiveUnitsObjects(), live + 1);
    EXPECT_DOUBLE_EQ(u.get_units_per_inch(), 25.4);
    EXPECT_DOUBLE_EQ(u.mm_per_unit(), 1.0);
    EXPECT_EQ(u.length_unit_code(), kx_unit_millimetre);
    EXPECT_EQ(u.area_unit_code(), 2);
    EXPECT_EQ(u.volume_unit_code(), 5);
    EXPECT_EQ(u.pass_through(), 0);
    u.set_units_per_inch(1.0);
    // Derived as 25.4 divided by the units per inch: 25.4 / 25.4 = 1 for millimetres, 25.4 / 1 =
    // 25.4 for inches.
    EXPECT_DOUBLE_EQ(u.mm_per_unit(), 25.4);
    EXPECT_EQ(u.length_unit_code(), kx_unit_inch);
    u.set_area_units_per_square_inch(-1);
    EXPECT_EQ(u.area_unit_code(), -1);

    // Borrowed from the record, so it is not released here. It gives access to the partner
    // settings that the setters of pairs write as well: 162 goes with 171, and 169 with 172.
    IUnits* i = u.interface_ptr();
    u.set_setting162(4);
    EXPECT_EQ(i->GetSetting171(), 4);
    u.set_setting169(5);
    EXPECT_EQ(i->GetSetting172(), 5);
    // Mirroring overwrites 169 with the value held by 162 and 171, so the 5 set just before
    // becomes 4.
    u.mirror_unit_settings();
    EXPECT_EQ(u.get_setting169(), 4);
    u.set_area_unit_mark(TXString("m²"));
    TXString mark;
    i->GetAreaUnitMark2(mark);
    EXPECT_EQ(mark, TXString("m²"));
    u.set_area_unit_code(3);
    // Makes the area unit the current one: its code 3 goes into setting 162, and its mark replaces
    // the length mark.
    u.select_area_unit();
    EXPECT_EQ(u.get_setting162(), 3);
    u.get_unit_mark(mark);
    EXPECT_EQ(mark, TXString("m²"));
    i->SetExtraText2(TXString("x"));
    EXPECT_TRUE(u.has_extra_text());
    // The document is not changed by the object's setters.
    kxunit fresh;
    fresh.load_document_units();
    EXPECT_DOUBLE_EQ(fresh.get_units_per_inch(), 25.4);
  }
  EXPECT_EQ(ydhost::LiveUnitsObjects(), live);
}

TEST_F(KXUnitsTest, AssignFromCopiesEverySettingAndReleasesTheReference) {
  size_t live = ydhost::LiveUnitsObjects();
  void* raw = nullptr;
  ASSERT_EQ(JD_YDQueryInterface(IID_IUnits, &raw), 0);
  IUnits* source = static_cast<IUnits*>(raw);
  source->SetSetting173(true);
  source->SetShowUnitMark(true);
  source->SetSetting191(true);
  source->SetSetting165(false);
  source->SetSetting164(false);
  source->SetSetting168(true);
  source->SetExtraFlag(true);
  // Numbers and texts all differ from one another, so a copy that mixes up two settings fails the
  // comparison instead of passing by chance.
  source->SetSetting162(1);
  source->SetSetting169(3);
  source->SetSetting171(4);
  source->SetSetting172(5);
  source->SetAreaUnitCode(6);
  source->SetVolumeUnitCode(7);
  source->SetExtraNumber1(8);
  source->SetExtraNumber2(9);
  source->SetExtraNumber3(10);
  source->SetUnitMark(TXString("m"));
  source->SetExtraText1(TXString("e1"));
  source->SetExtraText2(TXString("e2"));
  source->SetAreaUnitMark2(TXString("a2"));
  source->SetVolumeUnitMark2(TXString("v2"));
  source->SetAreaUnitMark(TXString("a"));
  source->SetVolumeUnitMark(TXString("v"));
  source->SetUnitsPerInch(0.0254);
  source->SetAreaUnitsPerSquareInch(0.00064516);
  source->SetVolumeUnitsPerCubicInch(1.6387064e-5);

  kxunit u;
  // assign_from takes the pointer by reference, releases the object and sets the pointer to null.
  // The separate variable keeps the address in source for the comparison below; source must not be
  // used for calls after the assignment.
  IUnits* given = source;
  u.assign_from(given);
  EXPECT_EQ(given, nullptr);
  IUnits& c = *u.interface_ptr();
  EXPECT_NE(&c, source);
  EXPECT_TRUE(c.GetSetting173() && c.GetShowUnitMark() && c.GetSetting191() && c.GetSetting168() && c.GetExtraFlag());
  EXPECT_FALSE(c.GetSetting165() || c.GetSetting164());
  EXPECT_EQ((std::vector<int32_t>{c.GetSetting162(), c.GetSetting169(), c.GetSetting171(), c.GetSetting172(),
                                  c.GetAreaUnitCode(), c.GetVolumeUnitCode(), c.GetExtraNumber1(), c.GetExtraNumber2(),
                                  c.GetExtraNumber3()}),
            (std::vector<int32_t>{1, 3, 4, 5, 6, 7, 8, 9, 10}));
  std::vector<std::string> texts;
  // The text getters share one signature, so their member pointers fit one list. Its order has to
  // match the expected texts.
  for (auto get : {&IUnits::GetUnitMark, &IUnits::GetExtraText1, &IUnits::GetExtraText2, &IUnits::GetAreaUnitMark2,
                   &IUnits::GetVolumeUnitMark2, &IUnits::GetAreaUnitMark, &IUnits::GetVolumeUnitMark}) {
    TXString t;
    (c.*get)(t);
    texts.push_back(Utf8(t));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"m", "e1", "e2", "a2", "v2", "a", "v"}));
  EXPECT_DOUBLE_EQ(c.GetUnitsPerInch(), 0.0254);
  EXPECT_DOUBLE_EQ(c.GetAreaUnitsPerSquareInch(), 0.00064516);
  EXPECT_DOUBLE_EQ(c.GetVolumeUnitsPerCubicInch(), 1.6387064e-5);

  // A copy holds its own object with the same settings.
  {
    kxunit copy(u);
    ASSERT_NE(copy.interface_ptr(), nullptr);
    EXPECT_NE(copy.interface_ptr(), u.interface_ptr());
    EXPECT_DOUBLE_EQ(copy.get_units_per_inch(), 0.0254);
    // One object belongs to u and one to the copy; the source was already released by the
    // assignment.
    EXPECT_EQ(ydhost::LiveUnitsObjects(), live + 2);
  }
  EXPECT_EQ(ydhost::LiveUnitsObjects(), live + 1);  // the source object went with the assignment

  // Without an interface of its own the reference is still given back.
  ASSERT_EQ(JD_YDQueryInterface(IID_IUnits, &raw), 0);
  given = static_cast<IUnits*>(raw);
  // Removed only after the reference was fetched, since no object can be obtained afterwards.
  host.RemoveFactory(IID_IUnits);
  kxunit lonely;
  lonely.assign_from(given);
  EXPECT_EQ(given, nullptr);
  EXPECT_EQ(ydhost::LiveUnitsObjects(), live + 1);
}

TEST_F(KXUnitsTest, PrimaryAndSecondaryUnitGoIntoTheDocument) {
  std::vector<int16_t> numbers;
  // Copied by value because On replaces the handler. Calling the copy lets every write still reach
  // the document, which the formatting and reloading below depend on.
  auto previous = *host.SDK().Get<YDFC::SDKOps::SetHostVariable>();
  host.SDK().On<YDFC::SDKOps::SetHostVariable>([&](short number, const void* value) {
    if (number != 9871) numbers.push_back(number);
    return previous(number, value);
  });
  kxunit u;
  u.load_document_units();
  u.set_units_per_inch(1.0);
  u.set_unit_mark(TXString("in"));
  u.set_setting169(3);
  u.set_setting162(1);
  u.set_show_unit_mark(true);
  u.set_primary_unit(gHostCallBack, true);
  // The order matters as well as the set: 169 is written twice, so the later write decides its
  // final value.
  EXPECT_EQ(numbers, (std::vector<int16_t>{152, 169, 154, 163, 164, 165, 162, 173, 169, 193, 194, 179, 183, 168, 191,
                                           176, 180}));
  // 25.4 mm is one inch, shown with three decimals and the mark, now by the document itself.
  EXPECT_EQ(Dimension(25.4), "1.000in");
  kxunit loaded;
  loaded.load_document_units();
  EXPECT_EQ(loaded.get_setting162(), 1);
  TXString mark;
  loaded.get_unit_mark(mark);
  EXPECT_EQ(Utf8(mark), "in");

  numbers.clear();
  u.set_flag(true);
  u.set_primary_unit(gHostCallBack, false);
  // With the flag set and false as the last argument, 172 and 171 take the places that 193 and 194
  // had in the first run.
  EXPECT_EQ(numbers[9], 172);
  EXPECT_EQ(numbers[10], 171);
  numbers.clear();
  u.set_secondary_unit(gHostCallBack, true);
  EXPECT_EQ(numbers, (std::vector<int16_t>{202, 219, 204, 213, 214, 215, 212, 223, 219, 218, 227, 176, 180}));
  double secondary = 0;
  ASSERT_TRUE(gSDK->GetHostVariable(202, &secondary));
  EXPECT_DOUBLE_EQ(secondary, 1.0);
}

// The host's units service: fresh objects, the document's settings and the
// three formatters.
TEST_F(KXUnitsTest, HostServiceFormatsWithTheSettingsOfItsObject) {
  void* a = nullptr;
  void* b = nullptr;
  ASSERT_EQ(JD_YDQueryInterface(IID_IUnits, &a), 0);
  ASSERT_EQ(JD_YDQueryInterface(IID_IUnits, &b), 0);
  EXPECT_NE(a, b);
  IUnits* u = static_cast<IUnits*>(a);
  static_cast<IUnits*>(b)->Release();

  // A new document: millimetres, two decimals, no mark shown.
  EXPECT_EQ(Dimension(12.5), "12.50");
  TXString out;
  // Equal to the document's result although LoadFromDocument was not called: a fresh object
  // already formats like a new document.
  gSDK->FormatDimensionWithUnits(12.5, u, out);
  EXPECT_EQ(Utf8(out), "12.50");
  u->SetUnitsPerInch(1.0);
  u->SetSetting169(3);
  u->SetShowUnitMark(true);
  u->SetUnitMark(TXString("\""));
  // 12.7 / 25.4 * 1 = 0.5, written with three decimals. The mark follows directly, so a mark that
  // wants a space must bring it along, as the area mark does.
  gSDK->FormatDimensionWithUnits(12.7, u, out);
  EXPECT_EQ(Utf8(out), "0.500\"");
  // The formatter uses this code as the number of decimals for kind 11, and the volume code
  // likewise for kind 12. Kind 5 takes setting 169 and the length mark. The number itself is not
  // converted: 7.6 with 0 decimals becomes 8.
  u->SetAreaUnitCode(1);
  u->SetAreaUnitMark(TXString(" sq in"));
  u->SetVolumeUnitCode(0);
  u->SetVolumeUnitMark(TXString("cu"));
  gSDK->FormatNumberWithUnits(11, 0, 0, 2.25, u, out);
  EXPECT_EQ(Utf8(out), "2.2 sq in");  // printf rounding of 2.25 to one decimal
  gSDK->FormatNumberWithUnits(12, 0, 0, 7.6, u, out);
  EXPECT_EQ(Utf8(out), "8cu");
  gSDK->FormatNumberWithUnits(5, 0, 0, 1.5, u, out);
  EXPECT_EQ(Utf8(out), "1.500\"");
  gSDK->FormatNumberWithUnits(5, 0, 0, 1.5, nullptr, out);  // the document's settings
  EXPECT_EQ(Utf8(out), "1.50");
  u->SetSetting169(40);  // limited to twelve decimals
  gSDK->FormatDimensionWithUnits(25.4, u, out);
  EXPECT_EQ(Utf8(out), "1.000000000000\"");

  // Loading takes the document's program variables.
  DocumentUnit(0.0254, " m", 4, true);
  u->LoadFromDocument();
  EXPECT_DOUBLE_EQ(u->GetUnitsPerInch(), 0.0254);
  EXPECT_EQ(u->GetSetting169(), 4);
  // 1234.5 mm / 25.4 * 0.0254 = 1.2345.
  gSDK->FormatDimensionWithUnits(1234.5, u, out);
  EXPECT_EQ(Utf8(out), "1.2345 m");
  EXPECT_EQ(Dimension(1234.5), "1.2345 m");
  int32_t precision = 0;
  ASSERT_TRUE(gSDK->GetHostVariable(169, &precision));
  EXPECT_EQ(precision, 4);
  int16_t preference = 0;  // the preference of the same number keeps its 16 bits
  ASSERT_TRUE(JD_GetPreference(gHostCallBack, 169, &preference));
  EXPECT_EQ(preference, 4);
  u->Release();
}

TEST_F(KXUnitsTest, FormatValueHandlesTheUnitMark) {
  TXString hostText;
  // The stub returns whatever hostText holds, so only the treatment of the mark by format_value is
  // tested. It captures by reference and thus sees each new text set in the loop.
  host.SDK().On<YDFC::SDKOps::FormatNumberWithUnits>(
      [&](uint8_t, uint8_t, uint8_t, double, IYDUnknown*, TXString& out) { out = hostText; });
  kxunit u;
  u.load_document_units();
  u.set_area_unit_mark(TXString("m²"));
  struct Case {
    bool show;
    uint8_t kind;
    const char* host;
    const char* expected;
  };
  // With the mark shown, it is appended only when missing: 12.5 becomes 12.5m², but 12.5 m² stays.
  // With it hidden, kind 11 loses the text after a plain number along with the blank, even a
  // foreign one as in 7 ft2. Texts with an exponent or starting with the mark stay whole, and so
  // does the length text 7 mm.
  const Case cases[] = {
      {true, 11, "12.5 m²", "12.5 m²"},  {true, 11, "12.5", "12.5m²"},      {true, 5, "3", "3mm"},
      {false, 11, "12.5 m²", "12.5"},    {false, 12, "1.2E+03 m²", "1.2E+03 m²"}, {false, 11, "m² 3", "m² 3"},
      {false, 11, "7 ft2", "7"},         {false, 5, "7 mm", "7 mm"},        {false, 11, "1e-3sq", "1e-3sq"},
  };
  for (const Case& c : cases) {
    u.set_show_unit_mark(c.show);
    hostText = TXString(c.host);
    TXString out;
    u.format_value(out, 1.0, c.kind);
    EXPECT_EQ(Utf8(out), c.expected) << c.host;
  }
  TXString out("x");
  u.format_value(out, -9876.0, 11);
  EXPECT_TRUE(out.IsEmpty());
}

TEST_F(KXUnitsTest, LengthValueFromTextInDocumentUnits) {
  struct Case {
    const char* text;
    double value;
    double unit;
  };
  // Values are metres whatever unit the text names, and the factor stays 0.0254, metres per inch.
  // Without a suffix the document's millimetres apply, and a comma works as the decimal sign. A
  // lone point reads as 0, whereas a lone minus sign or stray letters give the undefined marker.
  const Case mm[] = {{"12.5mm", 0.0125, 0.0254}, {"2m", 2, 0.0254},        {"10\"", 0.254, 0.0254},
                     {"12,5", 0.0125, 0.0254},   {"-12mm", -0.012, 0.0254}, {".", 0, 0.0254},
                     {"+3cm", 0.03, 0.0254},     {"abc", -9876, 0.0254},    {"1x2", -9876, 0.0254},
                     {"-", -9876, 0.0254}};
  for (const Case& c : mm) {
    KXXCoord x(gHostCallBack, TXString(c.text));
    EXPECT_NEAR(x.get_value(), c.value, 1e-12) << c.text;
    EXPECT_DOUBLE_EQ(x.get_unit(), c.unit) << c.text;
  }
  KXXCoord empty(gHostCallBack, TXString());
  EXPECT_FALSE(empty.is_defined());

  DocumentUnit(1.0, "\"", 2, false);  // inches
  KXXCoord blank(gHostCallBack, TXString("12.5 mm"));
  // 12.5 * 0.0254 = 0.3175: after the blank the suffix has no effect, and the number counts in the
  // document's inches.
  EXPECT_NEAR(blank.get_value(), 0.3175, 1e-12);
  KXXCoord plain(gHostCallBack, TXString("2"));
  EXPECT_NEAR(plain.to_document_units(gHostCallBack), 2, 1e-12);
  EXPECT_NEAR(plain.to_document_mm(gHostCallBack), 50.8, 1e-12);
  plain.take_document_unit(gHostCallBack);
  EXPECT_DOUBLE_EQ(plain.get_unit(), 1.0);
}

TEST_F(KXUnitsTest, LengthValueArithmeticAndDecimals) {
  KXXCoord x;
  // A distance of 1e-13 from 3 is rounding noise and is snapped away; the 1e-8 further down is a
  // real difference and is kept.
  x.set(2.9999999999999, 0.0254);
  x.snap_integral();
  EXPECT_DOUBLE_EQ(x.get_value(), 3);
  x.set(2.99999999, 0.0254);
  x.snap_integral();
  EXPECT_DOUBLE_EQ(x.get_value(), 2.99999999);
  x.set(-0.0, 0.0254);
  x.snap_integral();
  // Equality cannot tell -0.0 from 0.0, so the sign bit is checked.
  EXPECT_FALSE(std::signbit(x.get_value()));

  KXXCoord a, b;
  EXPECT_FALSE(a.equals(b));  // both undefined
  a.set_metres(1);
  b.set_metres(1 + 1e-11);
  EXPECT_TRUE(a.equals(b));
  a.add(KXXCoord());  // an undefined operand changes nothing
  EXPECT_DOUBLE_EQ(a.get_value(), 1);
  EXPECT_DOUBLE_EQ(a.add_document_mm(gHostCallBack, 254), 1.254);
  // Returns the marker but leaves the stored 1.254 alone, which the mean below shows.
  EXPECT_DOUBLE_EQ(a.add_document_mm(gHostCallBack, -9876), -9876);
  KXXCoord mean;
  mean.set_mean(a, KXXCoord());
  EXPECT_DOUBLE_EQ(mean.get_value(), (1.254 - 9876) * 0.5);
  EXPECT_DOUBLE_EQ(KXXCoord().set_from_document_mm(gHostCallBack, -9876), -9876);

  // The second argument is a minimum: 0.3 needs one decimal but gets 2, while 0.125 is raised from
  // 1 to 3. A value that never ends, such as one third, stops at 10.
  EXPECT_EQ(kx_decimals_needed(0.3, 2), 2);
  EXPECT_EQ(kx_decimals_needed(0.125, 1), 3);
  EXPECT_EQ(kx_decimals_needed(1.0 / 3, 2), 10);
  EXPECT_EQ(kx_decimals_needed(5, 0), 0);
}

TEST_F(KXUnitsTest, LengthValueTextsAndErrorMeasures) {
  TXString out("x");
  KXXCoord().format_second(gHostCallBack, out);
  EXPECT_TRUE(out.IsEmpty());
  KXXCoord marker;
  marker.set(-9876, 0.0254);
  marker.format_first(gHostCallBack, out);
  EXPECT_TRUE(out.IsEmpty());

  KXXCoord x;
  x.set_metres(0.0125);
  x.format_second(gHostCallBack, out);
  EXPECT_EQ(Utf8(out), "12.50");
  kx_set_host_variable_int(gHostCallBack, 162, 0, true);  // the first precision
  x.format_first(gHostCallBack, out);
  EXPECT_EQ(Utf8(out), "12");  // printf rounds 12.5 to even
  // Raises the precision from 0 to the one decimal that 12.5 needs, so nothing is rounded away.
  x.format_first_raised(gHostCallBack, out);
  EXPECT_EQ(Utf8(out), "12.5");
  x.set_metres(1.0 / 3 * 0.001);
  x.format(gHostCallBack, false, nullptr, out, true);
  EXPECT_EQ(Utf8(out), "0.3333333333");
  kxunit document;
  document.load_document_units();
  EXPECT_EQ(document.get_setting169(), 2);  // the copy was raised, not the document

  TXString coord;
  kx_format_coord(gHostCallBack, 1234.567, coord);
  EXPECT_EQ(Utf8(coord), "1234.57");
  kxerror e;
  e.add_param_measure(1234.567);
  e.add_param_measure(-9876.0);
  // A measure is written like a coordinate, with the document's two decimals; the undefined marker
  // appears as question marks.
  EXPECT_EQ(Describe(e), "||1234.57|???");
}

TEST_F(KXUnitsTest, LengthValueSettingsSection) {
  fs::path dir = Standard(15, true) / "coord";
  fs::create_directories(dir);
  kx_file_path path(KX(dir / "c.txt"));
  kx_file_id f;
  ASSERT_TRUE(path.open_write(&f).is_ok());
  KXXCoord x;
  x.set_metres(0.5);
  kxerror e;
  x.write(&f, e);
  ASSERT_TRUE(e.is_ok());
  // Writing on after the section shows that write leaves the file open and ends its own last line.
  kx_datei_schreiben(&f, TXString("after"));
  f.close();
  // Twenty decimals bring out the double nearest to 0.0254, hence the trailing 897; reading the
  // text back gives an equal length.
  EXPECT_EQ(Read(dir / "c.txt"), "\xEF\xBB\xBF>>KXXCoord>>\r\nKXXC_WERT =      0.50000000000000000000\r\n"
                                 "KXXC_EINHEIT =      0.02539999999999999897\r\n<<KXXCoord<<\r\nafter\r\n");
  ASSERT_TRUE(path.open_read(&f).is_ok());
  TXString first;
  bool atEnd = false;
  // The opening line is consumed by the caller, and read starts at the first field. The bodies
  // below therefore have no opening line.
  kx_read_line(&f, first, atEnd);
  KXXCoord back;
  back.read(&f, e);
  EXPECT_TRUE(e.is_ok());
  EXPECT_TRUE(back.equals(x));
  f.close();

  struct Case {
    const char* body;
    const char* error;
  };
  // Error 69 reports a line without an equals sign. Error 70 reports one that has it but lacks a
  // value or the exact keyword, whose case counts. The offending line travels along as the
  // parameter.
  const Case cases[] = {
      {"KXXC_WERT =\r\n<<KXXCoord<<\r\n", "|70|KXXC_WERT ="},
      {"KXXC_WERT 1\r\n<<KXXCoord<<\r\n", "|69|KXXC_WERT 1"},
      {"kxxc_wert = 1\r\n<<KXXCoord<<\r\n", "|70|kxxc_wert = 1"},
      // The file's last line, without the end line after it, is still read.
      {"KXXC_WERT = 1\r\nKXXC_WERT 1", "|69|KXXC_WERT 1"},
  };
  for (const Case& c : cases) {
    Write(dir / "bad.txt", c.body);
    kx_file_id g;
    ASSERT_TRUE(kx_file_path(KX(dir / "bad.txt")).open_read(&g).is_ok());
    kxerror bad;
    KXXCoord y;
    y.read(&g, bad);
    EXPECT_EQ(Describe(bad), std::string(kKXFileErrors) + c.error) << c.body;
    g.close();
  }
  // Without the unit line the value stays undefined.
  Write(dir / "half.txt", "KXXC_WERT = 2\r\n<<KXXCoord<<\r\n");
  kx_file_id h;
  ASSERT_TRUE(kx_file_path(KX(dir / "half.txt")).open_read(&h).is_ok());
  KXXCoord z;
  kxerror ok;
  // A missing field is no error, but a length counts as defined only when both the value and the
  // unit have been read.
  z.read(&h, ok);
  EXPECT_TRUE(ok.is_ok());
  EXPECT_FALSE(z.is_defined());
  h.close();
  // A section cut after the unit line keeps both fields, with or without a
  // final line break.
  for (const char* cut : {"KXXC_WERT = 2\r\nKXXC_EINHEIT = 0.0254", "KXXC_WERT = 2\r\nKXXC_EINHEIT = 0.0254\r\n"}) {
    Write(dir / "cut.txt", cut);
    kx_file_id k;
    ASSERT_TRUE(kx_file_path(KX(dir / "cut.txt")).open_read(&k).is_ok());
    KXXCoord w;
    kxerror fine;
    w.read(&k, fine);
    EXPECT_TRUE(fine.is_ok()) << cut;
    EXPECT_TRUE(w.is_defined()) << cut;
    EXPECT_DOUBLE_EQ(w.get_value(), 2) << cut;
    EXPECT_DOUBLE_EQ(w.get_unit(), 0.0254) << cut;
    k.close();
  }
}

}  // namespace
}  // namespace kxtest
