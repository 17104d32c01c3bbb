// The Windows script itemizer and break analysis the SDK calls, over ICU's
// script property and break iterators.
#pragma once

#include <cstdint>

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_INVALIDARG = int32_t(0x80070057);
inline constexpr HRESULT E_OUTOFMEMORY = int32_t(0x8007000E);

struct SCRIPT_CONTROL {
  uint32_t value = 0;
};
struct SCRIPT_STATE {
  uint16_t value = 0;
};
// What an item is: here its script code (ICU's UScriptCode) and whether it
// runs right to left.
struct SCRIPT_ANALYSIS {
  uint16_t eScript : 10;
  uint16_t fRTL : 1;
  uint16_t fLayoutRTL : 1;
  uint16_t fLinkBefore : 1;
  uint16_t fLinkAfter : 1;
  uint16_t fLogicalOrder : 1;
  uint16_t fNoGlyphIndex : 1;
  SCRIPT_STATE s;
};
struct SCRIPT_ITEM {
  int iCharPos;
  SCRIPT_ANALYSIS a;
};
struct SCRIPT_LOGATTR {
  uint8_t fSoftBreak : 1;  // a line may break before this unit
  uint8_t fWhiteSpace : 1;
  uint8_t fCharStop : 1;   // a cursor may stop before this unit
  uint8_t fWordStop : 1;   // a word starts here
  uint8_t fInvalid : 1;
  uint8_t fReserved : 3;
};
static_assert(sizeof(SCRIPT_LOGATTR) == 1, "one byte per unit");

// Splits count units into runs of one script; items[*itemCount] closes the
// last run at count, so maxItems must leave room for it. E_OUTOFMEMORY when
// the runs do not fit.
HRESULT ScriptItemize(const char16_t* text, int count, int maxItems, const SCRIPT_CONTROL* control,
                      const SCRIPT_STATE* state, SCRIPT_ITEM* items, int* itemCount);
// The break attributes of each unit of one item.
HRESULT ScriptBreak(const char16_t* text, int count, const SCRIPT_ANALYSIS* analysis, SCRIPT_LOGATTR* attributes);
