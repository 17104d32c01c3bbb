// Module resources: each module carries a table of embedded resources (type,
// numeric id, language, bytes) that it registers once; the resource calls
// find a module by the file name it was loaded under and its resources by
// type and id. A loaded resource is a small record that names the module's
// bytes, so a player in another module can read what it was handed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Win32Window.h"

struct HRSRC__;
using HMODULE = HINSTANCE;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;
using LPVOID = void*;

inline constexpr WORD LANG_NEUTRAL = 0;
// A numeric id where a name is expected (MAKEINTRESOURCEW).
inline LPCWSTR MAKEINTRESOURCEW(WORD id) { return reinterpret_cast<LPCWSTR>(uintptr_t(id)); }

namespace ydwin32 {

struct EmbeddedResource {
  const char16_t* type;  // "WAVE", ...
  uint16_t id;
  uint16_t language;
  const uint8_t* data;
  uint32_t size;
};

// What LoadResource hands out: the resource's bytes in the module's image.
struct LoadedResource {
  uint32_t magic;  // kLoadedResourceMagic while the record is live
  uint16_t id;
  uint16_t language;
  const uint8_t* data;
  uint32_t size;
};
inline constexpr uint32_t kLoadedResourceMagic = 0x52455321;  // "RES!"

// The table of the module whose image holds `table` (registered by the
// module itself, once; later calls for the same table are ignored).
void RegisterModuleResources(const EmbeddedResource* table, size_t count);
// The record behind a handle of LoadResource, or null when the handle is
// not a live loaded resource.
const LoadedResource* AsLoadedResource(HGLOBAL handle);

}  // namespace ydwin32

// The module whose file name (without folder, letter case ignored) is
// `name`; null for a name no registered module was loaded under.
HMODULE GetModuleHandleW(LPCWSTR name);
// A resource of the module by type and numeric id (MAKEINTRESOURCEW);
// language 0 takes the resource in any language.
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Releases a handle of LoadResource; TRUE once per handle.
BOOL FreeResource(HGLOBAL loaded);
