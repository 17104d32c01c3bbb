// The dialog controls of the furniture dialogs on the host's UI model: the
// size a picture control takes from its image, the right-aligned static
// text and the symbol display. A symbol display is kept as a numbered
// generic control: its text is the symbol shown, its values the fields of
// the last settings record it received (keys below).
#include <cstring>

#include "ISDK.h"
#include "text/HostText.h"
#include "ydhost/FurnitureControls.h"
#include "ydhost/Host.h"
#include "ydhost/UI.h"
#include "ydhost/UIOps.h"

namespace ydhost {

namespace {

namespace Op = YDFC::SDKOps;

UIModel& UI() { return UIModel::Of(*Host::Current()); }

template <class T>
T Field(const void* record, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, sizeof v);
  return v;
}

// Reads the 25-byte settings record into the control's values.
void KeepSettings(UIControl& x, const void* record) {
  x.values[kSymbolDisplayWidth] = Field<int32_t>(record, 0);
  x.values[kSymbolDisplayHeight] = Field<int32_t>(record, 4);
  x.values[kSymbolDisplayThird] = Field<int32_t>(record, 8);
  x.values[kSymbolDisplaySettingA] = Field<int16_t>(record, 12);
  x.values[kSymbolDisplaySettingB] = Field<int16_t>(record, 14);
  x.values[kSymbolDisplayByte16] = Field<uint8_t>(record, 16);
  x.values[kSymbolDisplayValue20] = Field<int32_t>(record, 20);
  x.values[kSymbolDisplayFlag24] = Field<uint8_t>(record, 24);
  ++x.values[kSymbolDisplayUpdates];
}

void InstallFurnitureControls(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<Op::SetControlSize>([](int32_t d, int32_t c, int16_t width, int16_t height) {
    if (!UI().Control(d, c)) return;
    // Negative extents are the host's "no size": the control keeps its own.
    uiops::SetItemSize(UI(), d, c, width, height);
  });
  sdk.On<Op::CreateRightStaticText>([](int32_t d, int32_t c, const TXString& text, int16_t widthChars) {
    if (UIControl* x = uiops::Create(UI(), d, c, UIControlKind::StaticText, Text(text), widthChars))
      x->values[kRightAlignedText] = 1;
  });
  sdk.On<Op::CreateSymbolDisplay>([](int32_t d, int32_t c, const TXString& symbol, const void* settings) -> bool {
    if (!settings) return false;
    UIControl* x = uiops::CreateNumbered(UI(), d, c, kSymbolDisplayKind, Text(symbol), 0);
    if (!x) return false;
    KeepSettings(*x, settings);
    return true;
  });
  sdk.On<Op::UpdateSymbolDisplay>([](int32_t d, int32_t c, const TXString& symbol, const void* settings) -> bool {
    UIControl* x = UI().Control(d, c);
    if (!x || !settings) return false;
    if (x->kind != UIControlKind::Generic || x->genericKind != kSymbolDisplayKind) {
      Host::Current()->Violation("control " + std::to_string(c) + " of dialog " + std::to_string(d) +
                                 " is no symbol display");
      return false;
    }
    x->text = Text(symbol);
    KeepSettings(*x, settings);
    return true;
  });
}

HostPart partFurnitureControls("furniture dialog controls", &InstallFurnitureControls, 1);

}  // namespace
}  // namespace ydhost
