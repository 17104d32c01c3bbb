// How the extension bases load the texts their definition records refer to.
#pragma once

#include <cstdint>

#include "TXResourceString.h"
#include "TXString.h"

namespace YDFC::ExtensionSupport::Detail {

// A text of one of the plug-in's named string files; empty when either part
// of the reference is missing.
inline TXString NamedResourceText(const char* file, const char* key, int32_t kind) {
  if (file == nullptr || key == nullptr) return TXString();
  return TXModuleStringResource(file, key, kind);
}

// Index `index` of the numbered string list `list`.
inline TXString IndexedResourceText(int16_t list, int16_t index, int32_t kind) {
  return TXIndexedResourceString(list, index, kind);
}

// The plug-in's help text number `index`.
inline TXString HelpResourceText(int16_t index) { return TXIndexedResourceString(index); }

}  // namespace YDFC::ExtensionSupport::Detail
