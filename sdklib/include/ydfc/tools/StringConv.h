// Numbers shown the way the current document shows them, read back from
// texts, and the host's RGB colour. Every conversion goes through the host's
// own formatters and parsers so that the document's unit settings apply;
// internal lengths are millimetres.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"

namespace YDFC::Tools {

// Host number kinds of the formatters.
enum HostNumberKind : uint8_t {
  kNumberLength = 5,
  kNumberAngle = 6,
  kNumberArea = 11,
  kNumberVolume = 12,
};

// The names of the drawing scales and their factors (drawing size over real
// size); "Custom" has 0.
struct ScaleTableRow {
  const char* name;
  double factor;
};
extern const ScaleTableRow kScaleTable[47];

// Holds a text or a number and converts it to the other kind; a converter that
// already holds the kind asked for answers its own value.
class YDStringConv {
 public:
  explicit YDStringConv(const TXString& text) : isText(true), text(text) {}
  explicit YDStringConv(double number) : value(number) {}
  explicit YDStringConv(int32_t number) : value(number) {}
  virtual ~YDStringConv() = default;

  double GetScaleFactor() const;
  TXString GetScaleText(double tolerance) const;
  double GetDimension() const;
  // The same reading, answering whether the host read a dimension from the
  // held text (a held number always reads); out is 0 when it did not.
  bool GetDimension(double& out) const;
  TXString GetDimensionText() const;
  TXString GetLengthTextWithUnits(int16_t unitCode, bool flag, int16_t precision) const;
  TXString GetLengthText() const;
  TXString GetLengthTextWithUnits2(int16_t unitCode, bool flag, int16_t precision) const;
  double GetAngleValue() const;
  TXString GetAngleText() const;
  TXString GetAngleTextWithUnits(int16_t unitCode, int16_t precision) const;
  // One account has this read the held text as an angle in degrees; the
  // conversion's own account reads it as an area through the host's area
  // parser, and that one defines it.
  double GetAreaValue() const;
  // The same read under the name the area fields of the irrigation dialogs
  // give it; the conversion's own name is GetAreaValue.
  double GetArea() const { return GetAreaValue(); }
  // Formats the held number even when a text is held.
  TXString GetAreaText(bool asIs) const;
  TXString GetAreaTextWithUnits(int16_t areaUnitCode, int16_t precision) const;
  double GetVolumeValue() const;
  TXString GetVolumeText() const;
  TXString GetVolumeTextWithUnits(int16_t volumeUnitCode, int16_t precision) const;
  double GetValue(uint8_t kind) const;
  TXString GetText(uint8_t kind, uint8_t b2, uint8_t b3) const;
  // Whatever is held.
  int32_t GetIntegerValue(int32_t flag) const;
  TXString GetIntegerText(int32_t flag) const;

  static double ScaleAreaByUnitFactor(double x);
  static double UnscaleAreaByUnitFactor(double x);
  static double ScaleVolumeByUnitFactor(double x);
  static double UnscaleVolumeByUnitFactor(double x);

  bool isText = false;
  TXString text;
  double value = 0;
};

TXString GetLengthUnitMark();
TXString GetAreaUnitMark();
TXString GetVolumeUnitMark();
double LengthToDocumentUnits(double x);
double LengthFromDocumentUnits(double x);
// As the document-unit forms, in feet when the document shows feet.
double LengthToDisplayUnits(double x);
double LengthFromDisplayUnits(double x);
void FormatLengthNumber(double x, TXString& out, bool withMark);
void FormatAreaNumber(double x, TXString& out, bool withMark);
void FormatVolumeNumber(double x, TXString& out, bool withMark);
void FormatDimensionNumberWithUnits(double x, TXString& out, int16_t unitCode, bool flag, int16_t precision);
void FormatAreaNumberWithUnits(double x, TXString& out, int16_t areaUnitCode, int16_t precision);
void FormatVolumeNumberWithUnits(double x, TXString& out, int16_t volumeUnitCode, int16_t precision);
TXString GetHostTextVariable();

// The host's RGB colour with 8-bit access: an 8-bit component c is stored as
// c * 257 and read back as the high byte.
class CRGBColor : public RGBColor {
 public:
  CRGBColor() = default;  // black
  CRGBColor(uint8_t r, uint8_t g, uint8_t b);
  CRGBColor(float c, float m, float y, float k);
  explicit CRGBColor(int16_t colorIndex);
  explicit CRGBColor(const TXString& text);
  CRGBColor(const RGBColor& hostColor);
  CRGBColor(const CRGBColor& other) = default;
  // Each 8-bit component (to - from) * (percent / 100) + from, truncated.
  CRGBColor(const CRGBColor& from, const CRGBColor& to, double percent);
  virtual ~CRGBColor() = default;

  CRGBColor& operator=(const RGBColor& hostColor);
  CRGBColor& operator=(const CRGBColor& other) = default;
  bool operator==(const CRGBColor& other) const;
  bool operator!=(const CRGBColor& other) const { return !(*this == other); }

  uint8_t GetRed() const { return uint8_t(red >> 8); }
  uint8_t GetGreen() const { return uint8_t(green >> 8); }
  uint8_t GetBlue() const { return uint8_t(blue >> 8); }
  void GetRGB(uint8_t& r, uint8_t& g, uint8_t& b) const;
  void SetRed(uint8_t v) { red = uint16_t(v * 257); }
  void SetGreen(uint8_t v) { green = uint16_t(v * 257); }
  void SetBlue(uint8_t v) { blue = uint16_t(v * 257); }
  void SetRGB(uint8_t r, uint8_t g, uint8_t b);
  void GetCMYK(float& c, float& m, float& y, float& k) const;
  void SetCMYK(float c, float m, float y, float k);
  void SetFromColorIndex(int16_t colorIndex);
  // "r,g,b" of 8-bit values; fewer than three parts change nothing.
  bool SetFromText(const TXString& text);
  TXString GetText() const;
  // White on a dark background, else black; the background the other way.
  void SetDefaultForeground();
  void SetDefaultBackground();
  // On a dark background the screen's black and white swap.
  int16_t GetColorIndex(bool forScreen) const;
};

void FormatThreeBytes(TXString& out, const TXString& format, uint8_t a, uint8_t b, uint8_t c);

}  // namespace YDFC::Tools
