/*
 * Converts between internal values and the document's units, using host variables for the unit and
 * the host's own text routines for numbers. When the host gives no answer, each query falls back
 * to a value that its caller chooses.
 */
#include "tools/DocumentUnits.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/TagLabelData.h"
#include "ydfc/tools/StringConv.h"

namespace Irrigation::Tools {

namespace {
double UnitsPerInch(double fallback) {
  double v = fallback;
  if (!gSDK || !gSDK->GetHostVariable(152, &v)) return fallback;
  return v;
}

// The host's texts of numbers carry the unit mark while its switch is on:
// set for one text, then put back as it was.
template <typename Text>
void WithUnitMark(bool withUnit, TXString& out, Text text) {
  // The scope lasts until the function ends, so text() has to run in here; a string made
  // beforehand would miss the switch.
  const Data::CUnitMarkScope marks(withUnit);
  out = text();
}

}  // namespace

void FormatLengthText(double value, TXString& out, bool withUnit) {
  WithUnitMark(withUnit, out, [value] { return YDFC::Tools::YDStringConv(value).GetDimensionText(); });
}

void FormatAreaText(double value, TXString& out, bool withUnit) {
  WithUnitMark(withUnit, out, [value] { return YDFC::Tools::YDStringConv(value).GetAreaText(false); });
}

void FormatVolumeText(double value, TXString& out, bool withUnit) {
  WithUnitMark(withUnit, out, [value] { return YDFC::Tools::YDStringConv(value).GetVolumeText(); });
}

bool IsDocumentMetric() {
  double perInch = UnitsPerInch(1.0);
  // The fallback of 1.0 matches none of these, so without a host answer the document is not
  // metric.
  for (double metric : {0.000254, 0.00254, 0.0254, 0.254, 2.54, 25.4, 254.0})
    if (std::fabs(perInch - metric) <= 1e-4) return true;
  return false;
}

double MillimetresToDocumentUnit(double millimetres) {
  // With the 25.4 fallback the millimetres come back unchanged.
  double v = millimetres * UnitsPerInch(25.4) / 25.4;
  int16_t kind = 0;
  // At 1 unit per inch, 304.8 mm gives 12, and the division makes it 1.
  if (gSDK && gSDK->GetHostVariable(151, &kind) && kind == 2) v /= 12.0;
  return v;
}

}  // namespace Irrigation::Tools

namespace YDStringConv {
double GetDimension(const TXString& text) {
  if (text.IsEmpty()) return 0;
  double v = 0;
  if (!JD_DimensionTextToNumber(gHostCallBack, text, &v)) return 0;
  return v;
}
}  // namespace YDStringConv
