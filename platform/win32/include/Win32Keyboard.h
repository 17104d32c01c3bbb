// The Windows keyboard functions the SDK calls, over a US keyboard layout,
// and the in-place upper-casing of a wide text.
#pragma once

#include <cstdint>

// MapVirtualKeyW map types.
inline constexpr uint32_t MAPVK_VK_TO_VSC = 0;
inline constexpr uint32_t MAPVK_VSC_TO_VK = 1;
inline constexpr uint32_t MAPVK_VK_TO_CHAR = 2;

// MAPVK_VK_TO_CHAR: the unshifted character of a virtual key (letters in
// upper case), 0 for a key without one. The other map types answer 0.
uint32_t MapVirtualKeyW(uint32_t code, uint32_t mapType);
// Upper-cases a zero-terminated text in place; answers the text.
char16_t* CharUpperW(char16_t* text);

// Virtual keys of the modifier tests.
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_ESCAPE = 0x1B;
// The state of a key at the current message: the high bit set while it is
// held. No keyboard here: the host (or a test) sets what is held.
int16_t GetKeyState(int virtualKey);
namespace YDWin32 {
void SetKeyHeld(int virtualKey, bool held);
}
