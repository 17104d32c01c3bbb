// The colour classification: an RGB colour goes to one of the host's
// standard colour classes 8 to 18 by its hue, saturation and value.
#include <cmath>

#include "ydfc/math/ColorValue.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace YDFC::YDUI {

namespace {

using TableList = std::vector<std::pair<int32_t, TColorClassTable>>;

// Class for colours without a usable hue: too little saturation, or hue or saturation out of
// range.
constexpr int32_t kGrey = 16;
// Each anchor needs a row in BuildHueTable, otherwise hues near it fall back to kGrey.
constexpr int32_t kAnchors[] = {0, 60, 120, 180, 240, 300};

// A row lists steps of lowest saturation and class. With the minimum below 0.5, anchor 0 gives
// class 15 from the minimum up and class 8 from 0.5 up.
TableList BuildHueTable(const YDColorClassThresholds& t) {
  const float s = t.minimumSaturation;
  return {{0, {{s, 15}, {0.5f, 8}}}, {60, {{s, 12}}},  {120, {{s, 9}}},
          {180, {{s, 10}}},          {240, {{s, 10}}}, {300, {{s, 14}}}};
}

// Here the thresholds are upper limits and the first one that reaches the value wins, so the steps
// of a row must ascend.
TableList BuildValueTable(const YDColorClassThresholds& t) {
  const float d = t.darkValue;
  return {{8, {{d, 17}, {1.0f, 8}}},
          {9, {{d, 17}, {1.0f, 9}}},
          {10, {{d, 17}, {1.0f, 10}}},
          {11, {{d, 17}, {0.5f, 13}, {1.0f, 11}}},
          {12, {{d, 17}, {0.5f, 13}, {1.0f, 12}}},
          {13, {{d, 17}, {0.5f, 13}, {1.0f, 11}}},
          {14, {{d, 17}, {1.0f, 14}}},
          {15, {{d, 17}}},
          {16, {{d, 17}, {0.5f, 16}, {1.0f, 18}}},
          {17, {{d, 17}, {0.5f, 16}, {1.0f, 18}}},
          {18, {{d, 17}, {0.5f, 16}, {1.0f, 18}}}};
}

// Exact comparison is enough: thresholds that differ slightly merely get tables of their own.
bool IsDefault(const YDColorClassThresholds& t) {
  YDColorClassThresholds d;
  return t.minimumSaturation == d.minimumSaturation && t.darkValue == d.darkValue;
}

// The default tables are built once; other thresholds build their own.
TableList HueTable(const YDColorClassThresholds& t) {
  static const TableList defaults = BuildHueTable(YDColorClassThresholds());
  return IsDefault(t) ? defaults : BuildHueTable(t);
}
TableList ValueTable(const YDColorClassThresholds& t) {
  static const TableList defaults = BuildValueTable(YDColorClassThresholds());
  return IsDefault(t) ? defaults : BuildValueTable(t);
}

// The pointer leads into the list, so callers keep their table list in a local while they use it.
const TColorClassTable* Find(const TableList& list, int32_t key) {
  for (const auto& [k, table] : list)
    if (k == key) return &table;
  return nullptr;
}

}  // namespace

std::set<int32_t> GetHueAnchors() { return std::set<int32_t>(std::begin(kAnchors), std::end(kAnchors)); }

int32_t GetNearestHueAnchor(float hue) {
  float h = std::fmod(hue, 360.0f);
  int32_t best = kAnchors[0];
  float bestDistance = std::fabs(float(best) - h);
  for (int32_t a : kAnchors) {
    float distance = std::fabs(float(a) - h);
    // The strict comparison leaves a tie with the lower anchor: hue 30 stays at 0 and hue 90 at
    // 60.
    if (distance < bestDistance) {
      best = a;
      bestDistance = distance;
    }
  }
  return best;
}

int32_t GetColorClassByHue(float hue, float saturation, const YDColorClassThresholds& thresholds) {
  if (saturation < 0 || saturation > 1 || hue < 0 || hue >= 360) return kGrey;
  const TableList tables = HueTable(thresholds);
  const TColorClassTable* table = Find(tables, GetNearestHueAnchor(hue));
  if (!table) return kGrey;
  // Takes the highest threshold not above the saturation, whatever the order of the steps. If none
  // applies, the result stays grey.
  int32_t result = kGrey;
  float best = -1;
  for (const SColorClassStep& step : *table)
    if (step.threshold <= saturation && step.threshold > best) {
      best = step.threshold;
      result = step.colorClass;
    }
  return result;
}

// With a dark limit below 0.4, class 12 at value 0.4 passes the first step and stops at 0.5,
// giving 13. Class 15 has only the dark step, so brighter values leave it unchanged.
int32_t AdjustColorClassByValue(int32_t colorClass, float value, const YDColorClassThresholds& thresholds) {
  if (value < 0 || value > 1) return colorClass;
  const TableList tables = ValueTable(thresholds);
  const TColorClassTable* table = Find(tables, colorClass);
  if (!table) return colorClass;
  for (const SColorClassStep& step : *table)
    if (step.threshold >= value) return step.colorClass;
  return colorClass;
}

TableList GetHueSaturationClassTable(const YDColorClassThresholds& thresholds) { return HueTable(thresholds); }
TableList GetValueClassTable(const YDColorClassThresholds& thresholds) { return ValueTable(thresholds); }

int32_t GetColorClass(const YDColorClassThresholds& thresholds, uint8_t r, uint8_t g, uint8_t b) {
  float h = -1, s = 0, v = 0;
  Math::ColorValue(Math::kColorModelRGB8, r, g, b).GetHSV(h, s, v);
  if (s < 0 || s > 1) return kGrey;
  int32_t colorClass = kGrey;
  // Saturation is tested before hue, so a grey whose hue is undefined still reaches the value
  // step. With a minimum above 0, white has saturation 0 and value 1 and moves from 16 to 18.
  if (s >= thresholds.minimumSaturation) {
    if (h < 0 || h >= 360) return kGrey;
    colorClass = GetColorClassByHue(h, s, thresholds);
  }
  return AdjustColorClassByValue(colorClass, v, thresholds);
}

int32_t GetColorClass(uint8_t r, uint8_t g, uint8_t b) { return GetColorClass(YDColorClassThresholds(), r, g, b); }

int32_t GetColorClass(uint16_t r, uint16_t g, uint16_t b) {
  return GetColorClass(YDColorClassThresholds(), uint8_t(r & 0xFF), uint8_t(g & 0xFF), uint8_t(b & 0xFF));
}

COLORREF GetColorOfClass(int32_t colorClass) {
  static const COLORREF kColors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00A0FF, 0x00FFFF,
                                     0x003060, 0xFF00FF, 0xFFA0FF, 0x3F3F3F, 0x000000};
  // The table holds ten entries for classes 8 to 17, and this test keeps the index between 0 and
  // 9. A COLORREF has red in its low byte, so 0x0000FF for class 8 is red.
  if (colorClass < 8 || colorClass > 17) return 0;
  return kColors[colorClass - 8];
}

}  // namespace YDFC::YDUI
