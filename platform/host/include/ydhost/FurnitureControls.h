// What the host keeps of the furniture dialogs' own controls, for those who
// look at a dialog's controls (tests, the session dump).
#pragma once

#include <cstdint>

namespace ydhost {

// The numbered kind of a symbol display (a generic control).
inline constexpr int32_t kSymbolDisplayKind = 9100;

// Keys of UIControl::values.
inline constexpr int32_t kRightAlignedText = 9101;  // 1 on a right-aligned static text
// The fields of the last settings record of a symbol display.
inline constexpr int32_t kSymbolDisplayWidth = 9110;
inline constexpr int32_t kSymbolDisplayHeight = 9111;
inline constexpr int32_t kSymbolDisplayThird = 9112;
inline constexpr int32_t kSymbolDisplaySettingA = 9113;
inline constexpr int32_t kSymbolDisplaySettingB = 9114;
inline constexpr int32_t kSymbolDisplayByte16 = 9115;
inline constexpr int32_t kSymbolDisplayValue20 = 9116;
inline constexpr int32_t kSymbolDisplayFlag24 = 9117;
inline constexpr int32_t kSymbolDisplayUpdates = 9118;  // records received (creation counts)

}  // namespace ydhost
