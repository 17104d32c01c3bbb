// The 43 attribute categories of the attribute-transfer tool, each known as a
// byte of the settings record, a dialog item, a set-file key, a preference key
// and one bit of the category words; one table maps them onto each other.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TXString.h"

namespace Attrpicker {

// The category words in force and the settings set they came from.
struct CategorySelection {
  uint16_t words[3] = {0, 0, 0};
  int16_t setIndex = 0;  // 0: the settings made in the dialog; 1..n: the saved sets
  TXString setText;
};

// One check byte per category (the group bytes 0, 5, 9, 13, 21, 25, 34 and
// 40 carry none) and the texts the settings dialog keeps.
struct CategoryChecks {
  uint8_t bytes[51] = {};
  TXString texts[3];
};

struct CategoryRow {
  uint8_t byte;
  int16_t item;
  const char* setKey;
  const char* preferenceKey;
  uint8_t word;  // 1, 2 or 3
  uint8_t bit;
  bool defaultOn;
};

inline constexpr size_t kCategoryCount = 43;
extern const CategoryRow kCategories[kCategoryCount];

// The row of a check byte; null for a group byte or a byte past the record.
const CategoryRow* RowOfByte(int byte);

// Category bytes by name.
enum Category : uint8_t {
  kFillForeColor = 1, kFillBackColor = 2, kFillStyle = 3, kFillTexture = 4,
  kPenForeColor = 6, kPenBackColor = 7, kPenStyle = 8,
  kLineWeight = 10, kLineMarkers = 11, kLineMarkerSize = 12,
  kTextFont = 14, kTextSize = 15, kTextStyle = 16, kTextAlignment = 17, kTextSpacing = 18, kTextTabs = 19,
  kTextTracking = 20,
  kWallSlabRoofThickness = 22, kWallSlabRoofComponents = 23, kWallSlabRoofStyle = 24,
  kViewportClassVisibilities = 26, kViewportDataVisualizations = 30, kViewportImageEffects = 32,
  kViewportOtherProperties = 33,
  kDimensionTextPosition = 35, kDimensionOther = 39,
  kOtherRecord = 41, kOtherPluginParameters = 42, kOtherClass = 43, kOtherIFCData = 44, kPickupSetsDefault = 45,
  kUseClassAttributes = 46, kObjectOpacity = 47, kObjectDropShadow = 48, kOtherLabelPosition = 49,
  kObjectImageEffects = 50,
};

bool IsOn(const CategorySelection& s, int byte);
void SetOn(CategorySelection& s, int byte, bool on);
// The default words: every category at its default.
void SetDefaults(CategorySelection& s);
// Any category on, or a saved set chosen.
bool HasEnabledCategory(const CategorySelection& s);
// Every category bit from the lowest bit of its byte; group bytes are
// ignored, and the unused bits 11-15 of word 3 keep their value.
void ApplyChecks(const CategoryChecks& checks, CategorySelection& s);
// The record of the words: 1 or 0 per category byte, group bytes 0.
CategoryChecks ChecksOf(const CategorySelection& s);

// Preference categories and keys beside the per-category keys.
inline constexpr const char* kPreferenceCategory = "EyedropperPreferences";
inline constexpr const char* kSelectedSetIndexKey = "SelectedSetIndex";
inline constexpr const char* kToolPreferenceCategory = "Attrpicker";
inline constexpr const char* kModeKey = "eyedropperMode";
inline constexpr const char* kUniversalName = "attrpicker";

}  // namespace Attrpicker
