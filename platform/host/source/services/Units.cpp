// The host's units service. Every query of IID_IUnits answers a new object
// with the host's factory settings (those of a new document);
// LoadFromDocument takes the document's primary unit from its program
// variables (ProgramVariables.h). The settings change only the object;
// plug-ins write them into the document as program variables themselves.
//
// Texts are formatted plainly: a length given in millimetres becomes
// value * units per inch / 25.4 with the length precision (Setting169) as
// the number of decimals and a '.' as the decimal point; an area or a volume
// number is written as given with the area or volume precision (the
// settings named AreaUnitCode and VolumeUnitCode). When the unit mark is
// shown, the kind's mark follows the number directly (a mark that wants a
// blank holds it). A document counting in feet writes lengths in feet and
// inches. Without a units object the document's settings apply.
#include "ydhost/Units.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "document/Routines.h"
#include "text/HostText.h"
#include "ISDK.h"
#include "IUnits.h"
#include "services/ProgramVariables.h"

namespace ydhost {
namespace {

std::atomic<int64_t>& LiveUnits() {
  static std::atomic<int64_t> live{0};
  return live;
}

// Number kinds of the formatter that are not lengths.
constexpr uint8_t kKindArea = 11;
constexpr uint8_t kKindVolume = 12;

struct Settings {
  int16_t codes[3] = {0, 0, 0};
  bool showMark = false, s191 = false, s165 = true, s164 = true, s168 = false, extraFlag = false, s173 = false;
  int32_t s162 = 2, s169 = 2, s171 = 2, s172 = 2, areaCode = 2, volumeCode = 2;
  int32_t extra1 = 0, extra2 = 0, extra3 = 0;
  std::u16string mark, extraText1, extraText2, areaMark2, volumeMark2, areaMark, volumeMark;
  double unitsPerInch = 25.4, areaPerSqInch = 645.16, volumePerCuInch = 16387.064;
  bool optionFlag = false;
  int16_t angleCode = 0;
};

// The document's primary unit; with no variable written, the host's factory
// settings.
Settings FromDocument() {
  Settings s;
  s.showMark = ProgramFlag(163);
  s.s191 = ProgramFlag(191);
  s.s165 = ProgramFlag(165);
  s.s164 = ProgramFlag(164);
  s.s168 = ProgramFlag(168);
  s.s173 = ProgramFlag(173);
  s.s162 = int32_t(ProgramNumber(162));
  s.s169 = int32_t(ProgramNumber(169));
  s.s171 = int32_t(ProgramNumber(171));
  s.s172 = int32_t(ProgramNumber(172));
  s.areaCode = int32_t(ProgramNumber(179));
  s.volumeCode = int32_t(ProgramNumber(183));
  s.mark = ProgramText(154);
  s.areaMark = s.areaMark2 = ProgramText(178);
  s.volumeMark = s.volumeMark2 = ProgramText(182);
  s.unitsPerInch = ProgramNumber(152);
  s.areaPerSqInch = ProgramNumber(176);
  s.volumePerCuInch = ProgramNumber(180);
  s.angleCode = int16_t(ProgramNumber(174));
  return s;
}

// The settings that formatting uses, from any units interface.
Settings FromUnits(IUnits& u) {
  Settings s;
  TXString text;
  s.showMark = u.GetShowUnitMark();
  s.s169 = u.GetSetting169();
  s.areaCode = u.GetAreaUnitCode();
  s.volumeCode = u.GetVolumeUnitCode();
  u.GetUnitMark(text);
  s.mark = Text(text);
  text.Clear();
  u.GetAreaUnitMark(text);
  s.areaMark = Text(text);
  text.Clear();
  u.GetVolumeUnitMark(text);
  s.volumeMark = Text(text);
  s.unitsPerInch = u.GetUnitsPerInch();
  return s;
}

std::u16string Number(double value, int32_t decimals) {
  char text[512];
  std::snprintf(text, sizeof(text), "%.*f", std::clamp(decimals, 0, 12), value);
  return FromUtf8(text);
}

// A document counting in feet writes its lengths in feet and inches
// (5'-6.00"), the inches with the length precision; the marks belong to the
// form, so no unit mark follows.
bool CountsInFeet(const Settings& s) { return std::fabs(s.unitsPerInch * 12 - 1) < 1e-9; }
std::u16string FeetAndInches(double inches, int32_t decimals) {
  const int32_t d = std::clamp(decimals, 0, 12);
  const double step = std::pow(10.0, d);
  // Rounded first, so that a rest that rounds up to 12 inches makes a foot.
  const double total = std::round(std::fabs(inches) * step) / step;
  const double feet = std::floor(total / 12 + 1e-12);
  const double rest = std::max(total - feet * 12, 0.0);
  char text[512];
  std::snprintf(text, sizeof(text), "%s%.0f'-%.*f\"", inches < 0 && total > 0 ? "-" : "", feet, d, rest);
  return FromUtf8(text);
}

std::u16string FormatLength(double millimetres, const Settings& s) {
  if (CountsInFeet(s) && std::isfinite(millimetres)) return FeetAndInches(millimetres / 25.4, s.s169);
  std::u16string out = Number(millimetres * s.unitsPerInch / 25.4, s.s169);
  return s.showMark ? out + s.mark : out;
}

std::u16string FormatNumber(uint8_t kind, double value, const Settings& s) {
  if (kind == kKindArea) return Number(value, s.areaCode) + (s.showMark ? s.areaMark : u"");
  if (kind == kKindVolume) return Number(value, s.volumeCode) + (s.showMark ? s.volumeMark : u"");
  return Number(value, s.s169) + (s.showMark ? s.mark : u"");
}

Settings SettingsOf(IYDUnknown* units) {
  auto* u = dynamic_cast<IUnits*>(units);
  return u ? FromUnits(*u) : FromDocument();
}

class HostUnits final : public HostFresh<IUnits, LiveUnits> {
 public:
  void SetUnitCodes(int16_t length, int16_t area, int16_t volume) override {
    s.codes[0] = length, s.codes[1] = area, s.codes[2] = volume;
  }
  void LoadFromDocument() override {
    Settings loaded = FromDocument();
    loaded.extraFlag = s.extraFlag;
    loaded.extra1 = s.extra1, loaded.extra2 = s.extra2, loaded.extra3 = s.extra3;
    loaded.extraText1 = s.extraText1, loaded.extraText2 = s.extraText2;
    s = loaded;
  }
  int32_t QueryState() override { return 0; }

  void SetShowUnitMark(bool v) override { s.showMark = v; }
  bool GetShowUnitMark() override { return s.showMark; }
  void SetSetting191(bool v) override { s.s191 = v; }
  bool GetSetting191() override { return s.s191; }
  void SetSetting165(bool v) override { s.s165 = v; }
  bool GetSetting165() override { return s.s165; }
  void SetSetting164(bool v) override { s.s164 = v; }
  bool GetSetting164() override { return s.s164; }
  void SetSetting168(bool v) override { s.s168 = v; }
  bool GetSetting168() override { return s.s168; }
  void SetExtraFlag(bool v) override { s.extraFlag = v; }
  bool GetExtraFlag() override { return s.extraFlag; }
  void SetSetting162(int32_t v) override { s.s162 = v; }
  int32_t GetSetting162() override { return s.s162; }
  void SetSetting169(int32_t v) override { s.s169 = v; }
  int32_t GetSetting169() override { return s.s169; }
  void SetSetting171(int32_t v) override { s.s171 = v; }
  int32_t GetSetting171() override { return s.s171; }
  void SetSetting172(int32_t v) override { s.s172 = v; }
  int32_t GetSetting172() override { return s.s172; }
  void SetAreaUnitCode(int32_t v) override { s.areaCode = v; }
  int32_t GetAreaUnitCode() override { return s.areaCode; }
  void SetVolumeUnitCode(int32_t v) override { s.volumeCode = v; }
  int32_t GetVolumeUnitCode() override { return s.volumeCode; }
  void SetExtraNumber1(int32_t v) override { s.extra1 = v; }
  int32_t GetExtraNumber1() override { return s.extra1; }
  void SetExtraNumber2(int32_t v) override { s.extra2 = v; }
  int32_t GetExtraNumber2() override { return s.extra2; }
  void SetExtraNumber3(int32_t v) override { s.extra3 = v; }
  int32_t GetExtraNumber3() override { return s.extra3; }
  void SetUnitMark(const TXString& v) override { s.mark = Text(v); }
  void GetUnitMark(TXString& out) override { SetText(out, s.mark); }
  void SetExtraText1(const TXString& v) override { s.extraText1 = Text(v); }
  void GetExtraText1(TXString& out) override { SetText(out, s.extraText1); }
  void SetExtraText2(const TXString& v) override { s.extraText2 = Text(v); }
  void GetExtraText2(TXString& out) override { SetText(out, s.extraText2); }
  void SetAreaUnitMark2(const TXString& v) override { s.areaMark2 = Text(v); }
  void GetAreaUnitMark2(TXString& out) override { SetText(out, s.areaMark2); }
  void SetVolumeUnitMark2(const TXString& v) override { s.volumeMark2 = Text(v); }
  void GetVolumeUnitMark2(TXString& out) override { SetText(out, s.volumeMark2); }
  void SetAreaUnitMark(const TXString& v) override { s.areaMark = Text(v); }
  void GetAreaUnitMark(TXString& out) override { SetText(out, s.areaMark); }
  void SetVolumeUnitMark(const TXString& v) override { s.volumeMark = Text(v); }
  void GetVolumeUnitMark(TXString& out) override { SetText(out, s.volumeMark); }
  bool GetSetting173() override { return s.s173; }
  void SetSetting173(bool v) override { s.s173 = v; }
  void SetUnitsPerInch(double v) override { s.unitsPerInch = v; }
  double GetUnitsPerInch() override { return s.unitsPerInch; }
  void SetAreaUnitsPerSquareInch(double v) override { s.areaPerSqInch = v; }
  double GetAreaUnitsPerSquareInch() override { return s.areaPerSqInch; }
  void SetVolumeUnitsPerCubicInch(double v) override { s.volumePerCuInch = v; }
  double GetVolumeUnitsPerCubicInch() override { return s.volumePerCuInch; }
  void SetOptionFlag(bool v) override { s.optionFlag = v; }
  void SetAngleUnitCode(int16_t code) override { s.angleCode = code; }
  int16_t GetAngleUnitCode() override { return s.angleCode; }

 private:
  Settings s;
};

void InstallUnits(Host& host) {
  host.AddFactory(IID_IUnits, [] { return static_cast<IYDUnknown*>(static_cast<IUnits*>(new HostUnits)); });
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::FormatDimension>(
      [](double value, TXString& out) { SetText(out, FormatLength(value, FromDocument())); });
  sdk.On<YDFC::SDKOps::LengthToDocumentUnits>(
      [](double length) { return length * FromDocument().unitsPerInch / 25.4; });
  sdk.On<YDFC::SDKOps::FormatDimensionWithUnits>(
      [](double value, IYDUnknown* units, TXString& out) { SetText(out, FormatLength(value, SettingsOf(units))); });
  sdk.On<YDFC::SDKOps::FormatNumberWithUnits>(
      [](uint8_t kind, uint8_t, uint8_t, double value, IYDUnknown* units, TXString& out) {
        SetText(out, FormatNumber(kind, value, SettingsOf(units)));
      });
  // A plain number in the document's precision, without a unit mark, in
  // every style the stand-in knows.
  sdk.On<YDFC::SDKOps::NumberToText>([](int16_t, double value, TXString& out) {
    SetText(out, Number(value, FromDocument().s169));
    return true;
  });
}

HostPart partUnits("units", &InstallUnits);

}  // namespace

size_t LiveUnitsObjects() { return size_t(LiveUnits().load()); }

}  // namespace ydhost
