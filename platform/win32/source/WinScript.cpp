#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <cstring>

#include "Win32Script.h"
#include "Win32Text.h"

namespace {

const UChar* U(const char16_t* p) { return reinterpret_cast<const UChar*>(p); }

bool Neutral(UScriptCode s) { return s == USCRIPT_COMMON || s == USCRIPT_INHERITED || s == USCRIPT_INVALID_CODE; }

bool RightToLeft(UChar32 c) {
  UCharDirection d = u_charDirection(c);
  return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC;
}

SCRIPT_ANALYSIS Analysis(UScriptCode script, bool rtl) {
  SCRIPT_ANALYSIS a{};
  a.eScript = uint16_t(script < 0 ? 0 : script) & 0x3FF;
  a.fRTL = rtl;
  a.fLayoutRTL = rtl;
  return a;
}

// Marks the positions a break iterator of one kind reports.
template <class Mark>
bool MarkBreaks(UBreakIteratorType kind, const char16_t* text, int count, Mark mark) {
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* it = ubrk_open(kind, YDWin32::UserLocale(), U(text), count, &status);
  if (U_FAILURE(status)) return false;
  for (int32_t p = ubrk_first(it); p != UBRK_DONE; p = ubrk_next(it))
    if (p < count) mark(p, ubrk_getRuleStatus(it));
  ubrk_close(it);
  return true;
}

}  // namespace

HRESULT ScriptItemize(const char16_t* text, int count, int maxItems, const SCRIPT_CONTROL*, const SCRIPT_STATE*,
                      SCRIPT_ITEM* items, int* itemCount) {
  if (!text || count <= 0 || maxItems < 2 || !items || !itemCount) return E_INVALIDARG;
  int n = 0;
  UScriptCode current = USCRIPT_INVALID_CODE;
  bool currentRtl = false;
  int32_t i = 0;
  while (i < count) {
    int32_t start = i;
    UChar32 c;
    U16_NEXT(text, i, count, c);
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode s = uscript_getScript(c, &status);
    bool rtl = RightToLeft(c);
    // Neutral characters (blanks, digits, marks) join the run they stand in.
    if (n > 0 && (Neutral(s) || (s == current && rtl == currentRtl))) continue;
    if (n > 0 && Neutral(current)) {
      // A run that began with neutrals takes the first real script.
      items[n - 1].a = Analysis(s, rtl);
      current = s;
      currentRtl = rtl;
      continue;
    }
    if (n + 1 >= maxItems) return E_OUTOFMEMORY;
    items[n].iCharPos = start;
    items[n].a = Analysis(Neutral(s) ? USCRIPT_COMMON : s, rtl);
    ++n;
    current = s;
    currentRtl = rtl;
  }
  items[n].iCharPos = count;
  items[n].a = Analysis(USCRIPT_COMMON, false);
  *itemCount = n;
  return S_OK;
}

HRESULT ScriptBreak(const char16_t* text, int count, const SCRIPT_ANALYSIS*, SCRIPT_LOGATTR* attributes) {
  if (!text || count <= 0 || !attributes) return E_INVALIDARG;
  std::memset(attributes, 0, size_t(count));
  bool ok = MarkBreaks(UBRK_CHARACTER, text, count, [&](int32_t p, int32_t) { attributes[p].fCharStop = 1; }) &&
            MarkBreaks(UBRK_WORD, text, count,
                       [&](int32_t p, int32_t rule) {
                         // A word stop where a word (not blanks or punctuation) begins.
                         (void)rule;
                         UChar32 c;
                         U16_GET(text, 0, p, count, c);
                         if (!u_isUWhiteSpace(c) && !u_ispunct(c)) attributes[p].fWordStop = 1;
                       }) &&
            MarkBreaks(UBRK_LINE, text, count, [&](int32_t p, int32_t) {
              if (p > 0) attributes[p].fSoftBreak = 1;
            });
  if (!ok) return E_INVALIDARG;
  for (int32_t i = 0; i < count; ++i) {
    UChar32 c;
    U16_GET(text, 0, i, count, c);
    attributes[i].fWhiteSpace = u_isUWhiteSpace(c) ? 1 : 0;
    // An unpaired surrogate is no character.
    if (U16_IS_SURROGATE(text[i]) && !U_IS_SUPPLEMENTARY(c)) attributes[i].fInvalid = 1;
  }
  return S_OK;
}
