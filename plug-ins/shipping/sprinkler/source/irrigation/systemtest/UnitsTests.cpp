// The units service test: conversions into a display unit and back,
// formatting with the unit's name and parsing of texts with and without a
// unit name, for lengths, flows, pressures and velocities, against fixed
// values of the shipped unit definitions.
#include <cstring>
#include <string>
#include <utility>

#include "HostQuery.h"
#include "IIrrigationUnits.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "systemtest/SystemTestIrrigation.h"

namespace Irrigation::Extensions {

namespace {

// The four helpers below treat velocity as their default case, so a new quantity needs its own
// case in each of them or it would be handled as a velocity.
enum EQuantity { kLength, kFlow, kPressure, kVelocity };
// kRoundTrip converts a value to the unit and back, kFormat compares a formatted text, and kParse
// compares the number read from a text.
enum ECheck { kRoundTrip, kFormat, kParse };

// A check: the text is the parse input or the expected text's number part,
// followed by the named unit (none when null).
struct UnitsCheck {
  EQuantity quantity;
  // The display unit under test, numbered separately for each quantity. As the rows show, lengths
  // use 0 for mm, 1 for cm and 2 for in; flows 0 for lpm and 1 for gpm; pressures 0 for kPa, 1 for
  // psi and 2 for bar; velocities 0 for mPs and 1 for ftPs.
  int32_t unit;
  ECheck check;
  // Ends in a space where a unit name follows, because the name is appended directly to it. Null
  // in the round-trip rows, which use no text.
  const char* text;
  // A key into the names list of TestIrrigationUnits, not the text shown to users; that comes from
  // the module's string resources.
  const char* unitName;
  // Read by kParse alone, and given in the quantity's unit 0 whatever the display unit is. For
  // example, "12.3 in" expects 312.42, since 12.3 * 25.4 = 312.42 mm.
  double expected;
  // Fixed text that is not built from expected, so a changed expected value has to be changed here
  // as well.
  const char* failure;
  int32_t line;  // of the check here, which a failure reports
};

constexpr const char* kRoundTripFailure = "Fail: DoublesAreNearlyEqual( value, value2 )";

// In the parse rows a unit written in the text wins over the display unit, and a bare number takes
// the display unit. With cm as the display unit, "1/2 in" gives 12.7 mm but "1/2" gives 5 mm. The
// marks \" and ' count as inches and feet, with or without a space before them: 1.2' is 1.2 *
// 304.8 = 365.76 mm.
const UnitsCheck kUnitsChecks[] = {
    {kLength, 1, kRoundTrip, nullptr, nullptr, 3.456, kRoundTripFailure, __LINE__},
    {kLength, 1, kFormat, "0.35 ", "cm", 0, "Fail: strValue == TXString( \"0.35 \" + kStr_cm )", __LINE__},
    {kLength, 1, kParse, "12.3 ", "in", 312.42, "Fail: DoublesAreNearlyEqual( value, 312.42 )", __LINE__},
    {kLength, 1, kParse, "1/2 ", "in", 12.7, "Fail: DoublesAreNearlyEqual( value, 12.69999999999999999 )", __LINE__},
    {kLength, 1, kParse, "1.2\"", nullptr, 30.48, "Fail: DoublesAreNearlyEqual( value, 30.47999999999999999 )", __LINE__},
    {kLength, 1, kParse, "1.2 \"", nullptr, 30.48, "Fail: DoublesAreNearlyEqual( value, 30.47999999999999999 )", __LINE__},
    {kLength, 1, kParse, "1.2'", nullptr, 365.76, "Fail: DoublesAreNearlyEqual( value, 365.7599999999999999 )", __LINE__},
    {kLength, 1, kParse, "1.2 '", nullptr, 365.76, "Fail: DoublesAreNearlyEqual( value, 365.7599999999999999 )", __LINE__},
    {kLength, 1, kParse, "12.3", nullptr, 123.0, "Fail: DoublesAreNearlyEqual( value, 123.0 )", __LINE__},
    {kLength, 1, kParse, "1/2", nullptr, 5.0, "Fail: DoublesAreNearlyEqual( value, 5.0 )", __LINE__},
    {kLength, 0, kRoundTrip, nullptr, nullptr, 3.456, kRoundTripFailure, __LINE__},
    {kLength, 0, kFormat, "3.46 ", "mm", 0, "Fail: strValue == TXString( \"3.46 \" + kStr_mm )", __LINE__},
    {kLength, 0, kParse, "12.3 ", "cm", 123.0, "Fail: DoublesAreNearlyEqual( value, 123 )", __LINE__},
    {kLength, 0, kParse, "1/2 ", "cm", 5.0, "Fail: DoublesAreNearlyEqual( value, 5.0 )", __LINE__},
    {kLength, 0, kParse, "12.3", nullptr, 12.3, "Fail: DoublesAreNearlyEqual( value, 12.3 )", __LINE__},
    {kLength, 0, kParse, "1/2", nullptr, 0.5, "Fail: DoublesAreNearlyEqual( value, 0.5 )", __LINE__},
    {kLength, 2, kRoundTrip, nullptr, nullptr, 3.456, kRoundTripFailure, __LINE__},
    {kLength, 2, kFormat, "0.14 ", "in", 0, "Fail: strValue == TXString( \"0.14 \" + kStr_in )", __LINE__},
    {kLength, 2, kParse, "12.3", nullptr, 312.42, "Fail: DoublesAreNearlyEqual( value, 312.42 )", __LINE__},
    {kLength, 2, kParse, "1/2", nullptr, 12.7, "Fail: DoublesAreNearlyEqual( value, 12.69999999999999999 )", __LINE__},
    {kFlow, 1, kRoundTrip, nullptr, nullptr, 3.456, kRoundTripFailure, __LINE__},
    {kFlow, 1, kFormat, "0.91 ", "gpm", 0, "Fail: strValue == TXString( \"0.91 \" + kStr_gpm )", __LINE__},
    {kFlow, 1, kParse, "3.456 ", "lpm", 3.456, "Fail: DoublesAreNearlyEqual( value, 3.456 )", __LINE__},
    {kFlow, 1, kParse, "0.91", nullptr, 3.4447140000000362, "Fail: DoublesAreNearlyEqual( value, 3.4447140000000362 )", __LINE__},
    {kFlow, 1, kParse, "1/4 ", "lpm", 0.25, "Fail: DoublesAreNearlyEqual( value, 1.0/4.0 )", __LINE__},
    {kFlow, 1, kParse, "1/4", nullptr, 0.94635, "Fail: DoublesAreNearlyEqual( value, 0.94635 )", __LINE__},
    {kFlow, 0, kRoundTrip, nullptr, nullptr, 3.456, kRoundTripFailure, __LINE__},
    {kFlow, 0, kFormat, "3.46 ", "lpm", 0, "Fail: strValue == TXString( \"3.46 \" + kStr_lpm )", __LINE__},
    {kFlow, 0, kParse, "0.91 ", "gpm", 3.4447140000000362, "Fail: DoublesAreNearlyEqual( value, 3.4447140000000362 )", __LINE__},
    {kFlow, 0, kParse, "3.456", nullptr, 3.456, "Fail: DoublesAreNearlyEqual( value, 3.456 )", __LINE__},
    {kFlow, 0, kParse, "1/4 ", "gpm", 0.94635, "Fail: DoublesAreNearlyEqual( value, 0.94635 )", __LINE__},
    {kFlow, 0, kParse, "1/4", nullptr, 0.25, "Fail: DoublesAreNearlyEqual( value, 1.0/4.0 )", __LINE__},
    {kPressure, 2, kRoundTrip, nullptr, nullptr, 3.456, kRoundTripFailure, __LINE__},
    {kPressure, 2, kFormat, "0.03 ", "bar", 0, "Fail: strValue == TXString( \"0.03 \" + kStr_bar )", __LINE__},
    {kPressure, 2, kParse, "3.46 ", "kPa", 3.46, "Fail: DoublesAreNearlyEqual( value, 3.46 )", __LINE__},
    {kPressure, 2, kParse, "0.03", nullptr, 3.0, "Fail: DoublesAreNearlyEqual( value, 3.0 )", __LINE__},
    {kPressure, 2, kParse, "1/4 ", "kPa", 0.25, "Fail: DoublesAreNearlyEqual( value, 1.0/4.0 )", __LINE__},
    {kPressure, 2, kParse, "1/4", nullptr, 25.0, "Fail: DoublesAreNearlyEqual( value, 25.0 )", __LINE__},
    {kPressure, 0, kRoundTrip, nullptr, nullptr, 3.456, kRoundTripFailure, __LINE__},
    {kPressure, 0, kFormat, "3.46 ", "kPa", 0, "Fail: strValue == TXString( \"3.46 \" + kStr_kPa )", __LINE__},
    {kPressure, 0, kParse, "0.5 ", "psi", 3.4473786465841805, "Fail: DoublesAreNearlyEqual( value, 3.4473786465841805 )", __LINE__},
    {kPressure, 0, kParse, "3.456", nullptr, 3.456, "Fail: DoublesAreNearlyEqual( value, 3.456 )", __LINE__},
    {kPressure, 0, kParse, "1/4 ", "psi", 1.7236893232920902, "Fail: DoublesAreNearlyEqual( value, 1.7236893232920902 )", __LINE__},
    {kPressure, 0, kParse, "1/4", nullptr, 0.25, "Fail: DoublesAreNearlyEqual( value, 1.0/4.0 )", __LINE__},
    {kPressure, 1, kRoundTrip, nullptr, nullptr, 3.456, kRoundTripFailure, __LINE__},
    {kPressure, 1, kFormat, "0.50 ", "psi", 0, "Fail: strValue == TXString( \"0.50 \" + kStr_psi )", __LINE__},
    {kPressure, 1, kParse, "3.46 ", "kPa", 3.46, "Fail: DoublesAreNearlyEqual( value, 3.46 )", __LINE__},
    {kPressure, 1, kParse, "0.5", nullptr, 3.4473786465841805, "Fail: DoublesAreNearlyEqual( value, 3.4473786465841805 )", __LINE__},
    {kPressure, 1, kParse, "1/4 ", "bar", 25.0, "Fail: DoublesAreNearlyEqual( value, 25.0 )", __LINE__},
    {kPressure, 1, kParse, "1/4", nullptr, 1.7236893232920902, "Fail: DoublesAreNearlyEqual( value, 1.7236893232920902 )", __LINE__},
    {kVelocity, 1, kRoundTrip, nullptr, nullptr, 3.456, kRoundTripFailure, __LINE__},
    {kVelocity, 1, kFormat, "11.34 ", "ftPs", 0, "Fail: strValue == TXString( \"11.34 \" + kStr_ftPs )", __LINE__},
    {kVelocity, 1, kParse, "3.46 ", "mPs", 3.46, "Fail: DoublesAreNearlyEqual( value, 3.46 )", __LINE__},
    {kVelocity, 1, kParse, "11.34", nullptr, 3.4564320000138253, "Fail: DoublesAreNearlyEqual( value, 3.4564320000138253 )", __LINE__},
    {kVelocity, 1, kParse, "1/4 ", "mPs", 0.25, "Fail: DoublesAreNearlyEqual( value, 0.25 )", __LINE__},
    {kVelocity, 1, kParse, "1/4", nullptr, 0.0762000000003048, "Fail: DoublesAreNearlyEqual( value, 0.076200000000304802 )", __LINE__},
    {kVelocity, 0, kRoundTrip, nullptr, nullptr, 3.456, kRoundTripFailure, __LINE__},
    {kVelocity, 0, kFormat, "3.46 ", "mPs", 0, "Fail: strValue == TXString( \"3.46 \" + kStr_mPs )", __LINE__},
    {kVelocity, 0, kParse, "11.34 ", "ftPs", 3.4564320000138253, "Fail: DoublesAreNearlyEqual( value, 3.4564320000138253 )", __LINE__},
    {kVelocity, 0, kParse, "3.456", nullptr, 3.456, "Fail: DoublesAreNearlyEqual( value, 3.456 )", __LINE__},
    {kVelocity, 0, kParse, "1/4 ", "ftPs", 0.0762000000003048, "Fail: DoublesAreNearlyEqual( value, 0.076200000000304802 )", __LINE__},
    {kVelocity, 0, kParse, "1/4", nullptr, 0.25, "Fail: DoublesAreNearlyEqual( value, 0.25 )", __LINE__},
};
// Stops the build when a row is added or dropped without updating the count.
static_assert(std::size(kUnitsChecks) == 62, "the units test runs 62 checks");

// Takes a value in the quantity's unit 0 and returns it in the given unit: a length of 3.456 mm
// with unit 1 becomes 0.3456 cm.
double ToUnit(Yardlow::Extension::IIrrigationUnits& u, EQuantity q, int32_t unit, double v) {
  switch (q) {
    case kLength: return u.LengthToUnit(unit, v);
    case kFlow: return u.FlowToUnit(unit, v);
    case kPressure: return u.PressureToUnit(unit, v);
    default: return u.VelocityToUnit(unit, v);
  }
}
// The inverse of ToUnit, going back to the quantity's unit 0. The round-trip checks rely on both
// choosing the same pair of service calls for a quantity.
double FromUnit(Yardlow::Extension::IIrrigationUnits& u, EQuantity q, int32_t unit, double v) {
  switch (q) {
    case kLength: return u.LengthFromUnit(unit, v);
    case kFlow: return u.FlowFromUnit(unit, v);
    case kPressure: return u.PressureFromUnit(unit, v);
    default: return u.VelocityFromUnit(unit, v);
  }
}
// Passes true as the last argument because the expected texts end in the unit's name.
void Format(Yardlow::Extension::IIrrigationUnits& u, EQuantity q, int32_t unit, double v, TXString& out) {
  switch (q) {
    case kLength: u.FormatLength(unit, v, out, true); break;
    case kFlow: u.FormatFlow(unit, v, out, true); break;
    case kPressure: u.FormatPressure(unit, v, out, true); break;
    default: u.FormatVelocity(unit, v, out, true); break;
  }
}
// Returns the parsed number in the quantity's unit 0; unit is what a text without a unit name is
// read in. "1/4" with unit 1 is 0.25 psi as a pressure, so about 1.72369 kPa is returned.
double Parse(Yardlow::Extension::IIrrigationUnits& u, EQuantity q, int32_t unit, const TXString& text) {
  switch (q) {
    case kLength: return u.ParseLength(unit, text);
    case kFlow: return u.ParseFlow(unit, text);
    case kPressure: return u.ParsePressure(unit, text);
    default: return u.ParseVelocity(unit, text);
  }
}

// Looks the name up in the module's "UnitNames" strings, so the expected texts follow the resource
// instead of a spelling fixed in this test.
TXString UnitName(const char* key) { return TXModuleStringResource("UnitNames", key, 2); }

}  // namespace

// Builds each row's text, runs the one check the row asks for and reports a failure under the
// row's own line. A failed check does not stop the loop, so one run reports all failing rows.
void TestIrrigationUnits(CSystemTestIrrigation& test) {
  YCOMPtr<Yardlow::Extension::IIrrigationUnits> units =
      QueryHostInterface<Yardlow::Extension::IIrrigationUnits>(IID_IIrrigationUnits);
  // Without the units service there is nothing to check, and the test returns without reporting a
  // failure.
  if (!units) return;
  // The ten unit names, loaded once before the checks.
  const TXString kStr_mm = UnitName("mm"), kStr_cm = UnitName("cm"), kStr_in = UnitName("in"),
                 kStr_gpm = UnitName("gpm"), kStr_lpm = UnitName("lpm"), kStr_kPa = UnitName("kPa"),
                 kStr_bar = UnitName("bar"), kStr_psi = UnitName("psi"), kStr_ftPs = UnitName("ftPs"),
                 kStr_mPs = UnitName("mPs");
  // Maps the keys used in the rows to the loaded names. It stores pointers to the strings above,
  // so those must stay alive as long as this list.
  const std::pair<const char*, const TXString*> names[] = {
      {"mm", &kStr_mm},   {"cm", &kStr_cm},   {"in", &kStr_in},     {"gpm", &kStr_gpm}, {"lpm", &kStr_lpm},
      {"kPa", &kStr_kPa}, {"bar", &kStr_bar}, {"psi", &kStr_psi}, {"ftPs", &kStr_ftPs}, {"mPs", &kStr_mPs}};
  // The input of the round-trip and format checks. The format rows' texts are worked out from it,
  // for example 3.456 / 25.4 = 0.136, shown as "0.14", so changing it means recomputing each of
  // them.
  constexpr double kValue = 3.456;
  for (const UnitsCheck& c : kUnitsChecks) {
    TXString text = c.text ? TXString(c.text) : TXString();
    if (c.unitName) {
      // A key that is missing from names adds nothing, and the row would then be checked without
      // its unit. A new unit therefore needs an entry there as well as its row.
      for (const auto& [key, name] : names)
        if (std::strcmp(key, c.unitName) == 0) text += *name;
    }
    // Starts as false, so a check kind without a case in the switch is reported as a failure
    // instead of passing unnoticed.
    bool passed = false;
    switch (c.check) {
      case kRoundTrip:
        // Compares with a tolerance because converting there and back may change the last digits
        // of the value.
        passed = DoublesAreNearlyEqual(kValue, FromUnit(*units, c.quantity, c.unit,
                                                        ToUnit(*units, c.quantity, c.unit, kValue)));
        break;
      case kFormat: {
        TXString strValue;
        Format(*units, c.quantity, c.unit, kValue, strValue);
        // The match is on the full text, so the two decimals, the space and the unit name must all
        // agree.
        passed = strValue == text;
        break;
      }
      case kParse:
        passed = DoublesAreNearlyEqual(Parse(*units, c.quantity, c.unit, text), c.expected);
        break;
    }
    if (!passed) test.ReportFailure(TXString(c.failure), __FILE__, c.line);
  }
}

}  // namespace Irrigation::Extensions
