// The registry calls of the Windows API over the registry file of
// Win32Com.h: keys opened by path below a root, 32-bit numbers (REG_DWORD)
// and texts (REG_SZ, UTF-16 with its zero) as values. A text value written
// through ydwin32::RegSetValue reads as REG_SZ; numbers are kept as
// "dword:<decimal>".
#pragma once

#include <cstdint>

#define YDWIN32REG_API __attribute__((visibility("default")))

struct HKEY__;
using HKEY = HKEY__*;
using LSTATUS = int32_t;
using REGSAM = uint32_t;

#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(uintptr_t(0x80000001)))

inline constexpr LSTATUS ERROR_SUCCESS = 0;
inline constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
inline constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
inline constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
inline constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
inline constexpr LSTATUS ERROR_MORE_DATA = 234;

inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_DWORD = 4;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_READ = 0x20019;

// The key must exist; out receives a handle that RegCloseKey frees.
YDWIN32REG_API LSTATUS RegOpenKeyEx(HKEY root, const char16_t* subKey, uint32_t options, REGSAM access, HKEY* out);
// size in: the buffer's bytes; out: the value's bytes (data may be null to
// ask for the size). ERROR_MORE_DATA when the buffer is too small.
YDWIN32REG_API LSTATUS RegQueryValueEx(HKEY key, const char16_t* name, uint32_t* reserved, uint32_t* type,
                                       uint8_t* data, uint32_t* size);
// Needs a key opened with KEY_SET_VALUE.
YDWIN32REG_API LSTATUS RegSetValueEx(HKEY key, const char16_t* name, uint32_t reserved, uint32_t type,
                                     const uint8_t* data, uint32_t size);
YDWIN32REG_API LSTATUS RegCloseKey(HKEY key);
// Keys opened and not closed yet (tests).
YDWIN32REG_API int64_t OpenRegistryKeys();
