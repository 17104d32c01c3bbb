// A control that shows a symbol's preview image; the host draws it from the
// symbol and a settings record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TXString.h"
#include "ydfc/ui/YDControl.h"

namespace YDFC::YDUI {

class YDDialog;

// The record the symbol display hands to the host (its layout, little-endian;
// the meaning of the settings and constants is the host's).
struct SymbolDisplaySettings {
  int32_t width = -1;
  int32_t height = -1;
  int32_t third = -1;
  int16_t settingA = 0;
  int16_t settingB = 0;
  uint8_t constant16 = 4;
  uint8_t padding[3] = {0, 0, 0};
  int32_t constant20 = 2;
  uint8_t flag = 0;
};
static_assert(offsetof(SymbolDisplaySettings, settingA) == 12 && offsetof(SymbolDisplaySettings, settingB) == 14 &&
              offsetof(SymbolDisplaySettings, constant16) == 16 && offsetof(SymbolDisplaySettings, constant20) == 20 &&
              offsetof(SymbolDisplaySettings, flag) == 24);

class YDSymbolDisplayCtrl : public YDControl {
 public:
  explicit YDSymbolDisplayCtrl(TControlID id) : YDControl(id) {}
  // An empty display of that size; the host's answer is not looked at: true
  // once attached to the dialog.
  virtual bool CreateControl(YDDialog& dialog, int16_t width, int16_t height, int16_t third);
  // Shows the symbol; needs the dialog CreateControl attached. The first
  // setting goes to the record's setting B, the second to setting A.
  virtual bool SetSymbol(const TXString& symbolName, int16_t firstSetting, int16_t secondSetting);

  // The records the two operations send.
  static SymbolDisplaySettings CreationSettings(int16_t width, int16_t height, int16_t third);
  static SymbolDisplaySettings UpdateSettings(int16_t firstSetting, int16_t secondSetting);
};

}  // namespace YDFC::YDUI
