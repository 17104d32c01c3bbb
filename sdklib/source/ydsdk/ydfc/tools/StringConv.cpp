/*
 * Converts lengths, scales, angles, areas and volumes between numbers and text, and colours
 * between RGB, CMYK, text and the host's colour index. Lengths are held in millimetres, areas and
 * volumes in their square and cubic forms; factors read from host variables bring them to the
 * document's units just before formatting. Those variables are read afresh at each use, so a
 * change of units shows at the next call. Formatting in a unit given by code goes through a units
 * interface held for that call alone.
 */
#include "ydfc/tools/StringConv.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "CFormatString.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "IUnits.h"
#include "ModuleLink.h"
#include "TXStringArray.h"
#include "ydfc/math/ColorValue.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/ui/TextUtils.h"

namespace YDFC::Tools {

namespace {

// The second and third are 25.4 squared and cubed, so the three can only change together. They are
// both divisors and presets, which makes a conversion factor 1 when the host gives no value.
constexpr double kMillimetresPerInch = 25.4;
constexpr double kSquareMillimetresPerSquareInch = 645.16;
constexpr double kCubicMillimetresPerCubicInch = 16387.064;

// Host variables of the document's units.
enum : int16_t {
  kVarDarkBackground = 16,
  kVarLengthInFeet = 151,  // 2: lengths are shown in feet
  kVarUnitsPerInch = 152,
  kVarLengthMark = 154,
  kVarLengthPrecision = 169,
  kVarLengthDecimals = 172,
  kVarAreaUnitsPerSquareInch = 176,
  kVarAreaMark = 178,
  kVarAreaPrecision = 179,
  kVarVolumeUnitsPerCubicInch = 180,
  kVarVolumeMark = 182,
  kVarVolumePrecision = 183,
  kVarHostText = 6798,
};

// Each read presets its default; the host may leave it.
template <class T>
T HostVariable(int16_t number, T preset) {
  // The preset must be in place before the call, because value is returned whether or not the host
  // wrote it, and also when gSDK is null.
  T value = preset;
  if (gSDK) gSDK->GetHostVariable(number, &value);
  return value;
}
TXString HostTextVariable(int16_t number) {
  TXString value;
  if (gSDK) gSDK->GetHostVariable(number, &value);
  return value;
}

double UnitsPerInch() { return HostVariable<double>(kVarUnitsPerInch, kMillimetresPerInch); }
bool ShowsFeet() { return HostVariable<int16_t>(kVarLengthInFeet, 0) == 2; }
double AreaFactor() { return HostVariable<double>(kVarAreaUnitsPerSquareInch, kSquareMillimetresPerSquareInch); }
double VolumeFactor() { return HostVariable<double>(kVarVolumeUnitsPerCubicInch, kCubicMillimetresPerCubicInch); }
bool DarkBackground() { return HostVariable<bool>(kVarDarkBackground, false); }

// The host's units interface for one formatting call, released when done.
class UnitsHandle {
 public:
  UnitsHandle() {
    void* out = nullptr;
    if (JD_YDQueryInterface(IID_IUnits, &out) == 0) fUnits = static_cast<IUnits*>(out);
  }
  ~UnitsHandle() {
    if (fUnits) fUnits->Release();
  }
  // A copy would release the same interface twice.
  UnitsHandle(const UnitsHandle&) = delete;
  UnitsHandle& operator=(const UnitsHandle&) = delete;
  IUnits* operator->() const { return fUnits; }
  explicit operator bool() const { return fUnits != nullptr; }
  IUnits* Get() const { return fUnits; }

 private:
  IUnits* fUnits = nullptr;
};

// -1 asks for the document's own precision; another value, 0 included, is used as given.
int32_t PrecisionOr(int16_t precision, int16_t variable) {
  return precision == -1 ? HostVariable<int32_t>(variable, 1) : precision;
}

TXString FormatNumber(uint8_t kind, uint8_t b2, uint8_t b3, double x) {
  TXString out;
  JD_FormatNumber(gHostCallBack, kind, b2, b3, x, out);
  return out;
}

// Formats millimetres in the unit chosen by unitCode. With asNumber the conversion is done here
// and the host gets the finished number; without it the host gets x unchanged together with the
// units interface. The result is empty if the interface or gSDK is absent.
TXString LengthWithUnits(double x, int16_t unitCode, bool flag, int16_t precision, bool asNumber) {
  TXString out;
  UnitsHandle units;
  if (!units) return out;
  int32_t p = PrecisionOr(precision, kVarLengthPrecision);
  // The three places are length, area and volume. The two not in use take the same fixed codes
  // here as in AreaWithUnits: 6, 8 and 6.
  units->SetUnitCodes(unitCode, 8, 6);
  units->SetExtraText(TXString());
  units->SetLengthPrecision(p);
  units->SetCallerFlag(flag);
  units->SetOptionFlag(true);
  if (!gSDK) return out;
  if (asNumber) {
    // The factor comes from the interface, not from the document's variable. For 304.8 mm and a
    // factor of 1, f is 12; unit code 0 then divides by 12 and gives 1.
    double f = units->GetUnitsPerInch() * x / kMillimetresPerInch;
    if (unitCode == 0) f /= 12;
    gSDK->FormatNumberWithUnits(kNumberLength, uint8_t(p), 0, f, units.Get(), out);
  } else {
    gSDK->FormatDimensionWithUnits(x, units.Get(), out);
  }
  return out;
}

// Areas and volumes through the units interface: their unit code, their
// precision, their units per square or cubic inch.
TXString AreaWithUnits(double x, int16_t code, int16_t precision, bool volume) {
  // The volume flag picks the default precision, the place of the code, the setter, the factor and
  // the number kind; these must stay matched in both branches.
  TXString out;
  UnitsHandle units;
  if (!units) return out;
  int32_t p = PrecisionOr(precision, volume ? kVarVolumePrecision : kVarAreaPrecision);
  double f;
  if (volume) {
    units->SetUnitCodes(6, 8, code);
    units->SetVolumePrecision(p);
    units->SetOptionFlag(true);
    f = units->GetVolumeUnitsPerCubicInch() * x / kCubicMillimetresPerCubicInch;
  } else {
    units->SetUnitCodes(6, code, 6);
    units->SetAreaPrecision(p);
    units->SetOptionFlag(true);
    f = units->GetAreaUnitsPerSquareInch() * x / kSquareMillimetresPerSquareInch;
  }
  if (gSDK) gSDK->FormatNumberWithUnits(volume ? kNumberVolume : kNumberArea, uint8_t(p), 0, f, units.Get(), out);
  return out;
}

// x with the decimals of a host variable, then optionally a blank and a mark.
void FormatWithDecimals(double x, int16_t decimalsVariable, const TXString& mark, bool withMark, TXString& out) {
  int32_t decimals = HostVariable<int32_t>(decimalsVariable, 1);
  // Two passes are needed because the number of decimals is itself a variable. The doubled percent
  // sign leaves the first pass as one: 2 decimals give "%.2f", which turns 3.14159 into 3.14.
  CFormatString format(TXString("%%.%df"));
  format << decimals;
  CFormatString number(format.Format());
  number << x;
  out = number.Format();
  if (withMark) {
    out += " ";
    out += mark;
  }
}

TXString Trimmed(TXString text) {
  text.Trim();
  return text;
}

}  // namespace

// A factor is drawn size over real size in one unit: 1/4" to the foot is 0.25 / 12, about 0.0208.
// Both lookups take the first fitting row, so order matters if two rows lie within the tolerance.
// The bound is written out; fewer rows than 47 would leave zeroed ones at the end.
const ScaleTableRow kScaleTable[47] = {
    {"Custom", 0},
    {"1/32\" = 1'0\"", (1.0 / 32) / 12},
    {"1/16\" = 1'0\"", (1.0 / 16) / 12},
    {"3/32\" = 1'0\"", (3.0 / 32) / 12},
    {"1/8\" = 1'0\"", (1.0 / 8) / 12},
    {"3/16\" = 1'0\"", (3.0 / 16) / 12},
    {"1/4\" = 1'0\"", (1.0 / 4) / 12},
    {"3/8\" = 1'0\"", (3.0 / 8) / 12},
    {"1/2\" = 1'0\"", (1.0 / 2) / 12},
    {"3/4\" = 1'0\"", (3.0 / 4) / 12},
    {"1\" = 1'0\"", 1.0 / 12},
    {"1-1/2\" = 1'0\"", 1.5 / 12},
    {"2\" = 1'0\"", 2.0 / 12},
    {"3\" = 1'0\"", 3.0 / 12},
    {"1\" = 10'0\"", 1.0 / 120},
    {"1\" = 20'0\"", 1.0 / 240},
    {"1\" = 30'0\"", 1.0 / 360},
    {"1\" = 40'0\"", 1.0 / 480},
    {"1\" = 50'0\"", 1.0 / 600},
    {"1\" = 100'0\"", 1.0 / 1200},
    {"1:1", 1.0},
    {"1:2", 1.0 / 2},
    {"1:4", 1.0 / 4},
    {"1:5", 1.0 / 5},
    {"1:8", 1.0 / 8},
    {"1:10", 1.0 / 10},
    {"1:20", 1.0 / 20},
    {"1:25", 1.0 / 25},
    {"1:50", 1.0 / 50},
    {"1:100", 1.0 / 100},
    {"1:200", 1.0 / 200},
    {"1:500", 1.0 / 500},
    {"1:1000", 1.0 / 1000},
    {"1:5000", 1.0 / 5000},
    {"1:10000", 1.0 / 10000},
    {"2x", 2},
    {"3x", 3},
    {"4x", 4},
    {"5x", 5},
    {"6x", 6},
    {"8x", 8},
    {"10x", 10},
    {"15x", 15},
    {"20x", 20},
    {"50x", 50},
    {"100x", 100},
    {"500x", 500},
};

// Text is matched by name, ignoring case, and not parsed: "1:50" gives 0.02, while "1:60" has no
// row and gives 0, just as "Custom" does.
double YDStringConv::GetScaleFactor() const {
  if (!isText) return value;
  for (const auto& row : kScaleTable)
    if (text.EqualNoCase(TXString(row.name))) return row.factor;
  return 0;
}

// A factor outside the table is written as "1:" and the factor itself.
TXString YDStringConv::GetScaleText(double tolerance) const {
  if (isText) return text;
  for (const auto& row : kScaleTable)
    if (Math::MathUtils::IsNearlyEqual(value, row.factor, tolerance)) return TXString(row.name);
  // A whole number as "%d" reads it; one past the 32-bit range cannot be
  // read as one (the conversion would wrap into another number), so it is
  // printed with three decimals as any other factor.
  char buffer[400];
  // NaN fails the first comparison and infinity the range test, so neither reaches the int
  // conversion. The largest double has 309 digits before the point, which with prefix, sign,
  // decimals and NUL still fits the buffer.
  if (value == std::floor(value) && value >= double(INT32_MIN) && value <= double(INT32_MAX))
    std::snprintf(buffer, sizeof buffer, "1:%d", int(value));
  else
    std::snprintf(buffer, sizeof buffer, "1:%.3f", value);
  return TXString(buffer);
}

// Returns 0 for a zero length and for unreadable text alike; the other overload tells them apart.
double YDStringConv::GetDimension() const {
  double out = 0;
  GetDimension(out);
  return out;
}
bool YDStringConv::GetDimension(double& out) const {
  out = 0;
  if (!isText) {
    out = value;
    return true;
  }
  // Empty text fails without asking the host. After a failed call out is set back to 0, whatever
  // the host may have left there.
  if (text.IsEmpty() || !JD_DimensionTextToNumber(gHostCallBack, text, &out)) {
    out = 0;
    return false;
  }
  return true;
}

TXString YDStringConv::GetDimensionText() const {
  if (isText) return text;
  TXString out;
  JD_NumberToDimensionText(gHostCallBack, value, out);
  return out;
}

TXString YDStringConv::GetLengthTextWithUnits(int16_t unitCode, bool flag, int16_t precision) const {
  if (isText) return text;
  return LengthWithUnits(value, unitCode, flag, precision, false);
}

// Uses the document's unit and precision, so no units interface is needed. A value of 609.6 at 1
// unit per inch gives 24, or 2 when lengths are shown in feet.
TXString YDStringConv::GetLengthText() const {
  if (isText) return text;
  int32_t precision = HostVariable<int32_t>(kVarLengthPrecision, 1);
  double x = UnitsPerInch() * value / kMillimetresPerInch;
  if (ShowsFeet()) x /= 12;
  return FormatNumber(kNumberLength, uint8_t(precision), 0, x);
}

TXString YDStringConv::GetLengthTextWithUnits2(int16_t unitCode, bool flag, int16_t precision) const {
  if (isText) return text;
  return LengthWithUnits(value, unitCode, flag, precision, true);
}

double YDStringConv::GetAngleValue() const {
  if (!isText) return value;
  double out = 0;
  JD_AngleTextToNumber(gHostCallBack, text, &out);
  return out;
}

TXString YDStringConv::GetAngleText() const {
  if (isText) return text;
  TXString out;
  JD_NumberToAngleText(gHostCallBack, value, out);
  return out;
}

TXString YDStringConv::GetAngleTextWithUnits(int16_t unitCode, int16_t precision) const {
  if (isText) return text;
  TXString out;
  UnitsHandle units;
  if (!units) return out;
  // The precision is shifted before it goes to the host: -1 becomes 100, other values rise by one.
  // A unit code other than 0 adds 3 unless the shifted value is 1. So precision 2 ends as 3 or 6,
  // and precision 0 as 1 either way.
  int32_t p = precision == -1 ? 100 : precision + 1;
  units->SetAngleUnitCode(unitCode);
  units->SetOptionFlag(true);
  if (unitCode != 0 && p != 1) p += 3;
  if (gSDK) gSDK->FormatNumberWithUnits(kNumberAngle, uint8_t(p), 0, value, units.Get(), out);
  return out;
}

// The number the host's area parser reads from the text, as it reads it.
// Two accounts differ: the GIS module's account of the framework reads the text as
// an angle (the angle text routine); the text-conversion class's own
// account, its own, reads an area. The class's account holds;
// the GIS module reads its angles with the angle routine itself.
double YDStringConv::GetAreaValue() const {
  if (!isText) return value;
  double out = 0;
  if (gSDK) gSDK->ParseAreaText(text, &out);
  return out;
}

TXString YDStringConv::GetAreaText(bool asIs) const {
  int32_t precision = HostVariable<int32_t>(kVarAreaPrecision, 1);
  // asIs is for a value already in the document's area units, which would otherwise be scaled
  // twice.
  double x = asIs ? value : ScaleAreaByUnitFactor(value);
  return FormatNumber(kNumberArea, uint8_t(precision), 0, x);
}

TXString YDStringConv::GetAreaTextWithUnits(int16_t areaUnitCode, int16_t precision) const {
  if (isText) return text;
  return AreaWithUnits(value, areaUnitCode, precision, false);
}

double YDStringConv::GetVolumeValue() const {
  if (!isText) return value;
  double out = 0;
  if (gSDK) gSDK->ParseVolumeText(text, &out);
  return out;
}

TXString YDStringConv::GetVolumeText() const {
  int32_t precision = HostVariable<int32_t>(kVarVolumePrecision, 1);
  return FormatNumber(kNumberVolume, uint8_t(precision), 0, ScaleVolumeByUnitFactor(value));
}

TXString YDStringConv::GetVolumeTextWithUnits(int16_t volumeUnitCode, int16_t precision) const {
  if (isText) return text;
  return AreaWithUnits(value, volumeUnitCode, precision, true);
}

double YDStringConv::GetValue(uint8_t kind) const {
  if (!isText) return value;
  double out = 0;
  JD_StringToNumber(gHostCallBack, kind, text, &out);
  return out;
}

TXString YDStringConv::GetText(uint8_t kind, uint8_t b2, uint8_t b3) const {
  if (isText) return text;
  return FormatNumber(kind, b2, b3, value);
}

int32_t YDStringConv::GetIntegerValue(int32_t flag) const {
  int32_t out = 0;
  if (gSDK) gSDK->ParseInteger(text, flag, &out);
  return out;
}

TXString YDStringConv::GetIntegerText(int32_t flag) const {
  TXString out;
  // The cast drops the fraction, 2.9 to 2 and -2.9 to -2, and needs a value within the 32-bit
  // range.
  if (gSDK) gSDK->FormatInteger(out, int32_t(value), flag);
  return out;
}

// Scaling and unscaling are inverses: at a factor of 1, 645.16 scales to 1 and 1 unscales to
// 645.16. The factor also serves as a divisor, so it must not be 0.
double YDStringConv::ScaleAreaByUnitFactor(double x) { return x * AreaFactor() / kSquareMillimetresPerSquareInch; }
double YDStringConv::UnscaleAreaByUnitFactor(double x) { return x * kSquareMillimetresPerSquareInch / AreaFactor(); }
double YDStringConv::ScaleVolumeByUnitFactor(double x) { return x * VolumeFactor() / kCubicMillimetresPerCubicInch; }
double YDStringConv::UnscaleVolumeByUnitFactor(double x) {
  return x * kCubicMillimetresPerCubicInch / VolumeFactor();
}

// Foot and inch signs become words. The trim removes outer blanks, since FormatWithDecimals puts
// its own blank before the mark.
TXString GetLengthUnitMark() {
  TXString mark = HostTextVariable(kVarLengthMark);
  if (mark == "'")
    mark = "ft";
  else if (mark == "\"")
    mark = "in";
  return Trimmed(mark);
}

TXString GetAreaUnitMark() { return Trimmed(HostTextVariable(kVarAreaMark)); }
TXString GetVolumeUnitMark() { return Trimmed(HostTextVariable(kVarVolumeMark)); }

double LengthToDocumentUnits(double x) { return x * UnitsPerInch() / kMillimetresPerInch; }
double LengthFromDocumentUnits(double x) { return x * kMillimetresPerInch / UnitsPerInch(); }

// Feet come on top of the document's units. LengthFromDisplayUnits undoes both steps: 2 feet at 1
// unit per inch give 50.8 and then, times 12, 609.6 mm.
double LengthToDisplayUnits(double x) {
  double d = LengthToDocumentUnits(x);
  return ShowsFeet() ? d / 12 : d;
}

double LengthFromDisplayUnits(double x) {
  double d = LengthFromDocumentUnits(x);
  return ShowsFeet() ? d * 12 : d;
}

// The decimals come from another variable than the precision GetLengthText uses, so the two can
// show different numbers of digits.
void FormatLengthNumber(double x, TXString& out, bool withMark) {
  FormatWithDecimals(LengthToDisplayUnits(x), kVarLengthDecimals, withMark ? GetLengthUnitMark() : TXString(),
                     withMark, out);
}

void FormatAreaNumber(double x, TXString& out, bool withMark) {
  FormatWithDecimals(YDStringConv::ScaleAreaByUnitFactor(x), kVarAreaPrecision,
                     withMark ? GetAreaUnitMark() : TXString(), withMark, out);
}

void FormatVolumeNumber(double x, TXString& out, bool withMark) {
  FormatWithDecimals(YDStringConv::ScaleVolumeByUnitFactor(x), kVarVolumePrecision,
                     withMark ? GetVolumeUnitMark() : TXString(), withMark, out);
}

void FormatDimensionNumberWithUnits(double x, TXString& out, int16_t unitCode, bool flag, int16_t precision) {
  out = LengthWithUnits(x, unitCode, flag, precision, false);
}

void FormatAreaNumberWithUnits(double x, TXString& out, int16_t areaUnitCode, int16_t precision) {
  out = AreaWithUnits(x, areaUnitCode, precision, false);
}

void FormatVolumeNumberWithUnits(double x, TXString& out, int16_t volumeUnitCode, int16_t precision) {
  out = AreaWithUnits(x, volumeUnitCode, precision, true);
}

TXString GetHostTextVariable() { return HostTextVariable(kVarHostText); }

// ---------------------------------------------------------------------------
// Colours.

namespace {
// Writes the byte into both halves of the 16 bits: 0xAB becomes 0xABAB and 255 becomes 65535. The
// mask comes first, so 256 turns into 0 and -1 into 255.
uint16_t Wide(int32_t byte) { return uint16_t((byte & 0xFF) * 257); }
}  // namespace

CRGBColor::CRGBColor(uint8_t r, uint8_t g, uint8_t b) { SetRGB(r, g, b); }

CRGBColor::CRGBColor(float c, float m, float y, float k) { SetCMYK(c, m, y, k); }

CRGBColor::CRGBColor(int16_t colorIndex) { SetFromColorIndex(colorIndex); }

CRGBColor::CRGBColor(const TXString& text) { SetFromText(text); }

CRGBColor::CRGBColor(const RGBColor& hostColor) : RGBColor(hostColor) {}

// The base-edition library's account gives from + (to - from) x percent /
// 100; the colour class's own account, which defines the blend, gives
// (to - from) x (percent / 100) + from in double, truncated toward zero, and
// that holds: the two orders truncate differently for some inputs (0 to 100
// at 29 percent gives 28 here).
CRGBColor::CRGBColor(const CRGBColor& from, const CRGBColor& to, double percent) {
  // percent belongs between 0 and 100. Beyond that a result can leave the byte range and wrap in
  // Wide: 0 to 200 at 150 percent makes 300, kept as 44.
  auto blend = [&](uint8_t a, uint8_t b) { return Wide(int32_t((double(b) - a) * (percent / 100) + a)); };
  red = blend(from.GetRed(), to.GetRed());
  green = blend(from.GetGreen(), to.GetGreen());
  blue = blend(from.GetBlue(), to.GetBlue());
}

CRGBColor& CRGBColor::operator=(const RGBColor& hostColor) {
  red = hostColor.red;
  green = hostColor.green;
  blue = hostColor.blue;
  return *this;
}

// Compares all 16 bits, so two colours can differ here although their 8-bit parts agree.
bool CRGBColor::operator==(const CRGBColor& other) const {
  return red == other.red && green == other.green && blue == other.blue;
}

void CRGBColor::GetRGB(uint8_t& r, uint8_t& g, uint8_t& b) const {
  r = GetRed();
  g = GetGreen();
  b = GetBlue();
}

void CRGBColor::SetRGB(uint8_t r, uint8_t g, uint8_t b) {
  SetRed(r);
  SetGreen(g);
  SetBlue(b);
}

void CRGBColor::GetCMYK(float& c, float& m, float& y, float& k) const {
  Math::ColorValue colour(3, red, green, blue, 0);
  colour.GetCMYK(c, m, y, k);
}

void CRGBColor::SetCMYK(float c, float m, float y, float k) {
  Math::ColorValue colour;
  colour.SetCMYK(c, m, y, k);
  colour.GetRGB16(red, green, blue);
}

void CRGBColor::SetFromColorIndex(int16_t colorIndex) { JD_ColorIndexToRGB(gHostCallBack, colorIndex, this); }

bool CRGBColor::SetFromText(const TXString& text) {
  TXStringArray parts;
  TokenizeString(text, parts, TXString(","));
  // With fewer than three parts the colour stays as it was; parts after the third are ignored.
  // "255,128,0" gives 65535, 32896 and 0.
  if (parts.GetSize() < 3) return false;
  red = Wide(parts.GetAt(0).atoi());
  green = Wide(parts.GetAt(1).atoi());
  blue = Wide(parts.GetAt(2).atoi());
  return true;
}

TXString CRGBColor::GetText() const {
  TXString out;
  FormatThreeBytes(out, TXString("%d,%d,%d"), GetRed(), GetGreen(), GetBlue());
  return out;
}

// White on a dark background and black on a light one; SetDefaultBackground gives the opposite, so
// the two contrast.
void CRGBColor::SetDefaultForeground() {
  uint16_t v = DarkBackground() ? 0xFFFF : 0;
  red = green = blue = v;
}

void CRGBColor::SetDefaultBackground() {
  uint16_t v = DarkBackground() ? 0 : 0xFFFF;
  red = green = blue = v;
}

int16_t CRGBColor::GetColorIndex(bool forScreen) const {
  // The swap is made on a copy, so the colour keeps its own value. Only exact black and white are
  // swapped, and both tests are taken before the copy changes, so one swap cannot undo the other.
  RGBColor lookup = *this;
  if (forScreen && DarkBackground()) {
    const bool black = red == 0 && green == 0 && blue == 0;
    const bool white = red == 0xFFFF && green == 0xFFFF && blue == 0xFFFF;
    if (black) lookup = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    if (white) lookup = RGBColor{0, 0, 0};
  }
  int16_t index = 0;
  JD_RGBToColorIndex(gHostCallBack, lookup, &index);
  return index;
}

void FormatThreeBytes(TXString& out, const TXString& format, uint8_t a, uint8_t b, uint8_t c) {
  CFormatString formatter(format);
  formatter << int32_t(a) << int32_t(b) << int32_t(c);
  out = formatter.Format();
}

}  // namespace YDFC::Tools
