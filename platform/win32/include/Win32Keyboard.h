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

// The keys held (GetKeyState, the VK_ names) are the window layer's
// (Win32Window.h): one state for the process, which the host sets, not a copy
// in each module.
