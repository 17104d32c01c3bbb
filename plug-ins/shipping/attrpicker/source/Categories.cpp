#include "ModuleLink.h"
#include "Categories.h"

namespace Attrpicker {

const CategoryRow kCategories[kCategoryCount] = {
    {1, 4, "FillForeColor", "FillForegroundCheck", 1, 0, true},
    {2, 5, "FillBackColor", "FillBackgroundCheck", 1, 1, true},
    {3, 6, "FillStyle", "FillStyleCheck", 1, 2, true},
    {4, 7, "FillTexture", "FillTextureCheck", 1, 3, true},
    {6, 11, "PenForeColor", "PenForegroundCheck", 1, 4, true},
    {7, 12, "PenBackColor", "PenBackgroundCheck", 1, 5, true},
    {8, 13, "PenStyle", "PenStyleCheck", 1, 6, true},
    {10, 17, "LineWeight", "LineWeightCheck", 1, 7, true},
    {11, 18, "LineMarkers", "LineMarkersCheck", 1, 8, true},
    {12, 19, "LineMarkerSize", "LineMarkerSizeCheck", 1, 9, true},
    {14, 23, "TextFont", "TextFontCheck", 1, 10, true},
    {15, 24, "TextSize", "TextSizeCheck", 1, 11, true},
    {16, 25, "TextStyle", "TextStyleCheck", 1, 12, true},
    {17, 26, "TextAlignment", "TextAlignCheck", 1, 13, true},
    {18, 27, "TextSpacing", "TextSpacingCheck", 1, 14, true},
    {19, 60, "TextTabs", "TextTabsCheck", 3, 6, true},
    {20, 61, "TextTracking", "TextTrackingCheck", 3, 7, true},
    {22, 31, "WallSlabRoofThickness", "WallSlabRoofThicknessCheck", 1, 15, true},
    {23, 32, "WallSlabRoofComponents", "WallSlabRoofComponentsCheck", 2, 0, true},
    {24, 34, "WallSlabRoofStyle", "WallSlabRoofStyleCheck", 2, 1, true},
    {26, 36, "ViewportClassVisibilities", "ClassVisCheck", 2, 8, true},
    {27, 37, "ViewportLayerVisibilities", "LayerVisCheck", 2, 9, true},
    {28, 38, "ViewportClassOverrides", "ClassOverrideCheck", 2, 10, true},
    {29, 39, "ViewportLayerOverrides", "LayerOverrideCheck", 2, 11, false},
    {30, 42, "ViewportDataVisualizations", "DataVisualizationCheck", 2, 12, false},
    {31, 111, "ViewportRenderProperties", "RenderPropCheck", 2, 13, false},
    {32, 120, "ViewportImageEffects", "ImageEffectsPropCheck", 2, 14, false},
    {33, 40, "ViewportOtherProperties", "OtherPropCheck", 2, 15, false},
    {35, 114, "DimensionTextPosition", "DimensionTextPosition", 3, 0, true},
    {36, 115, "DimensionStandard", "DimensionStandard", 3, 1, true},
    {37, 116, "DimensionWitnessLines", "DimensionWitnessLines", 3, 2, true},
    {38, 117, "DimensionLeaderTrailerText", "DimensionLeaderTrailerText", 3, 3, true},
    {39, 118, "DimensionOther", "DimensionOther", 3, 4, true},
    {41, 44, "OtherRecord", "RecordCheck", 2, 2, false},
    {42, 45, "OtherPluginParameters", "PluginCheck", 2, 3, false},
    {43, 46, "OtherClass", "ClassCheck", 2, 4, true},
    {44, 47, "OtherIFCData", "IFCDataCheck", 2, 5, false},
    {45, 49, "PickupSetsDefault", "PickUpSetsDefaultsCheck", 2, 6, false},
    {46, 50, "UseClassAttributes", "UseClassAttributesCheck", 2, 7, true},
    {47, 95, "ObjectOpacity", "ObjectOpacityCheck", 3, 5, false},
    {48, 97, "ObjectDropShadow", "ObjectDropShadowsCheck", 3, 8, false},
    {49, 98, "OtherLabelPosition", "ObjectLabelPositionCheck", 3, 9, false},
    {50, 121, "ObjectImageEffects", "ObjectImageEffectsCheck", 3, 10, false},
};

const CategoryRow* RowOfByte(int byte) {
  for (const CategoryRow& r : kCategories)
    if (r.byte == byte) return &r;
  return nullptr;
}

bool IsOn(const CategorySelection& s, int byte) {
  const CategoryRow* r = RowOfByte(byte);
  return r && (s.words[r->word - 1] >> r->bit) & 1u;
}

void SetOn(CategorySelection& s, int byte, bool on) {
  const CategoryRow* r = RowOfByte(byte);
  if (!r) return;
  uint16_t& w = s.words[r->word - 1];
  w = on ? uint16_t(w | (1u << r->bit)) : uint16_t(w & ~(1u << r->bit));
}

void SetDefaults(CategorySelection& s) {
  for (const CategoryRow& r : kCategories) SetOn(s, r.byte, r.defaultOn);
}

bool HasEnabledCategory(const CategorySelection& s) {
  return s.words[0] != 0 || s.words[1] != 0 || (s.words[2] & 0x07FF) != 0 || s.setIndex != 0;
}

void ApplyChecks(const CategoryChecks& checks, CategorySelection& s) {
  for (const CategoryRow& r : kCategories) SetOn(s, r.byte, (checks.bytes[r.byte] & 1u) != 0);
}

CategoryChecks ChecksOf(const CategorySelection& s) {
  CategoryChecks c;
  for (const CategoryRow& r : kCategories) c.bytes[r.byte] = IsOn(s, r.byte) ? 1 : 0;
  return c;
}

}  // namespace Attrpicker
