/*
 * Shows a named symbol in a dialog: CreateControl makes the display with an empty name and fixed
 * starting settings, and SetSymbol later sends the name with new settings.
 */
#include "ydfc/ui/YDSymbolDisplayCtrl.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {

SymbolDisplaySettings YDSymbolDisplayCtrl::CreationSettings(int16_t width, int16_t height, int16_t third) {
  SymbolDisplaySettings s;
  s.width = width;  // widened with the sign
  s.height = height;
  s.third = third;
  s.settingA = 9;
  s.settingB = 2;
  return s;
}

// The two settings cross over: the first goes to settingB and the second to settingA.
// SetSymbol(name, 2, 9) thus sends settingA 9 and settingB 2, the same pair that CreationSettings
// uses.
SymbolDisplaySettings YDSymbolDisplayCtrl::UpdateSettings(int16_t firstSetting, int16_t secondSetting) {
  SymbolDisplaySettings s;
  s.settingA = secondSetting;
  s.settingB = firstSetting;
  return s;
}

bool YDSymbolDisplayCtrl::CreateControl(YDDialog& dialog, int16_t width, int16_t height, int16_t third) {
  const SymbolDisplaySettings settings = CreationSettings(width, height, third);
  if (gSDK) gSDK->CreateSymbolDisplay(dialog.GetControlID(), fControlID, TXString(), &settings);
  return SetParentDialog(&dialog);
}

bool YDSymbolDisplayCtrl::SetSymbol(const TXString& symbolName, int16_t firstSetting, int16_t secondSetting) {
  if (!gSDK) return false;
  const SymbolDisplaySettings settings = UpdateSettings(firstSetting, secondSetting);
  return gSDK->UpdateSymbolDisplay(DialogID(), fControlID, symbolName, &settings);
}

}  // namespace YDFC::YDUI
