// The installed font families as a device context enumerates them (over
// fontconfig: every family name of every installed font, once), and the
// running Windows version with its test. The version is a setting of the
// process environment, "YDWIN32_WINDOWS_VERSION" = "major.minor.servicepack"
// (10.0.0 when unset), so that callers' branches by version can be tried.
#pragma once

#include <cstdint>

#include "Win32Window.h"

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  uint8_t lfItalic;
  uint8_t lfUnderline;
  uint8_t lfStrikeOut;
  uint8_t lfCharSet;
  uint8_t lfOutPrecision;
  uint8_t lfClipPrecision;
  uint8_t lfQuality;
  uint8_t lfPitchAndFamily;
  WCHAR lfFaceName[32];
};

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmWeight;
};

// Answers 0 to stop the enumeration.
using FONTENUMPROCW = int (*)(const LOGFONTW* font, const TEXTMETRICW* metric, DWORD type, LPARAM data);
inline constexpr DWORD TRUETYPE_FONTTYPE = 4;

// With no family: one call per installed family, in name order; with a
// family: one call per face of it. Answers the last callback's answer, 1
// when nothing was enumerated.
YDWIN32_API int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW callback, LPARAM data);

using DWORDLONG = uint64_t;

struct OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  uint8_t wProductType;
  uint8_t wReserved;
};

inline constexpr DWORD VER_MINORVERSION = 0x1;
inline constexpr DWORD VER_MAJORVERSION = 0x2;
inline constexpr DWORD VER_SERVICEPACKMINOR = 0x10;
inline constexpr DWORD VER_SERVICEPACKMAJOR = 0x20;
inline constexpr uint8_t VER_EQUAL = 1;
inline constexpr uint8_t VER_GREATER = 2;
inline constexpr uint8_t VER_GREATER_EQUAL = 3;
inline constexpr uint8_t VER_LESS = 4;
inline constexpr uint8_t VER_LESS_EQUAL = 5;

YDWIN32_API DWORDLONG VerSetConditionMask(DWORDLONG mask, DWORD typeMask, uint8_t condition);
// Major version, minor version and major service pack compared as one
// version when all are asked with the same condition, each on its own
// otherwise.
YDWIN32_API BOOL VerifyVersionInfoW(OSVERSIONINFOEXW* info, DWORD typeMask, DWORDLONG conditionMask);
