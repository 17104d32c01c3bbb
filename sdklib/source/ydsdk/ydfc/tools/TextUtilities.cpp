#include "ydfc/tools/TextUtilities.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Win32Compare.h"
#include "Win32Script.h"
#include "Win32Text.h"

namespace YDFC::Tools {
namespace {

constexpr size_t kPascalMax = 255;

int ClampInt(size_t n) { return n > size_t(INT_MAX) ? INT_MAX : int(n); }

// Code pages 42 (symbol) and 65001 (UTF-8) take no conversion flags.
bool TakesNoFlags(uint32_t codePage) { return codePage == 42 || codePage == CP_UTF8; }

size_t PascalRoom(size_t size) { return std::min(size - 1, kPascalMax); }

// Cached facts of the ANSI code page; 0 means not yet asked.
uint32_t gCachedACP = 0;
int gCachedDBCS = -1;

}  // namespace

bool NarrowToWide(uint32_t codePage, const char* bytes, size_t byteCount, char16_t* wide, size_t capacity,
                  size_t* written) {
  if (written) *written = 0;
  if (capacity == 0 || !wide) return false;
  if (byteCount == 0 || !bytes) {
    wide[0] = 0;
    return true;
  }
  int n = MultiByteToWideChar(codePage, TakesNoFlags(codePage) ? 0 : MB_PRECOMPOSED, bytes, ClampInt(byteCount), wide,
                              ClampInt(capacity));
  if (written) *written = size_t(n > 0 ? n : 0);
  return n > 0;
}

namespace {
bool TerminatedToWide(uint32_t codePage, const char* bytes, size_t count, char16_t* wide, size_t capacity,
                      size_t* written) {
  size_t produced = 0;
  if (capacity == 0 || !wide) {
    if (written) *written = 0;
    return false;
  }
  bool ok = NarrowToWide(codePage, bytes, count, wide, capacity - 1, &produced);
  if (ok || produced < capacity) wide[produced] = 0;
  if (written) *written = produced;
  return ok;
}
}  // namespace

bool NarrowCStringToWide(uint32_t codePage, const char* text, char16_t* wide, size_t capacity, size_t* written) {
  return TerminatedToWide(codePage, text, text ? std::strlen(text) : 0, wide, capacity, written);
}

bool PascalToWide(uint32_t codePage, const unsigned char* pascal, char16_t* wide, size_t capacity, size_t* written) {
  const char* bytes = pascal ? reinterpret_cast<const char*>(pascal + 1) : nullptr;
  return TerminatedToWide(codePage, bytes, pascal ? pascal[0] : 0, wide, capacity, written);
}

bool WideToNarrow(uint32_t codePage, const char16_t* wide, size_t unitCount, char* bytes, size_t capacity,
                  size_t* written) {
  if (written) *written = 0;
  if (capacity == 0 || !bytes) return false;
  if (unitCount == 0 || !wide) {
    bytes[0] = 0;
    return true;
  }
  // Composition applies to the code pages that take flags; UTF-8 refuses it.
  int n = WideCharToMultiByte(codePage, TakesNoFlags(codePage) ? 0 : WC_COMPOSITECHECK, wide, ClampInt(unitCount),
                              bytes, ClampInt(capacity), nullptr, nullptr);
  if (written) *written = size_t(n > 0 ? n : 0);
  return n > 0;
}

bool WideToNarrowCString(uint32_t codePage, const char16_t* wide, char* bytes, size_t capacity, size_t* written) {
  if (written) *written = 0;
  if (!bytes || capacity == 0) return false;
  size_t length = WideTextLength(wide);
  if (length == 0) {
    bytes[0] = 0;
    return true;
  }
  if (capacity == 1) {
    bytes[0] = 0;
    return false;
  }
  size_t produced = 0;
  if (!WideToNarrow(codePage, wide, length, bytes, capacity - 1, &produced)) {
    bytes[0] = 0;
    return false;
  }
  bytes[produced] = 0;
  if (written) *written = produced;
  return true;
}

bool WideToPascal(uint32_t codePage, const char16_t* wide, unsigned char* pascal, size_t size, size_t* written) {
  if (written) *written = 0;
  if (!pascal || size == 0) return false;
  pascal[0] = 0;
  size_t length = WideTextLength(wide);
  if (length == 0) return true;
  char converted[kPascalMax];
  size_t produced = 0;
  if (!WideToNarrow(codePage, wide, length, converted, kPascalMax, &produced)) return false;
  size_t room = PascalRoom(size), n = 0;
  while (n < produced && n < room && converted[n] != 0) ++n;
  std::memcpy(pascal + 1, converted, n);
  pascal[0] = static_cast<unsigned char>(n);
  if (written) *written = n;
  return n == produced;
}

size_t WideTextLength(const char16_t* wide) {
  size_t n = 0;
  if (wide)
    while (wide[n]) ++n;
  return n;
}

uint32_t GetCachedACP() {
  if (gCachedACP == 0) gCachedACP = GetACP();
  return gCachedACP;
}

bool IsDBCSCodePage() {
  if (gCachedDBCS < 0) {
    uint32_t cp = GetACP();
    gCachedDBCS = cp == 932 || cp == 936 ? 1 : 0;
  }
  return gCachedDBCS == 1;
}

void ResetCachedCodePage() {
  gCachedACP = 0;
  gCachedDBCS = -1;
}

void ClassifyDBCSBytes(const unsigned char* bytes, int* kinds, size_t count) {
  if (!bytes || !kinds) return;
  bool dbcs = IsDBCSCodePage();
  bool afterLead = false;
  for (size_t i = 0; i < count; ++i) {
    int kind = 0;
    if (dbcs) {
      int t = _mbbtype(bytes[i], afterLead ? _MBC_LEAD : _MBC_SINGLE);
      kind = t == _MBC_LEAD ? 1 : t == _MBC_TRAIL ? 2 : 0;
    }
    kinds[i] = kind;
    afterLead = kind == 1;
  }
}

void TrimTrailingLeadByte(char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  buffer[size - 1] = 0;
  if (size < 2 || !IsDBCSCodePage()) return;
  int* kinds = new int[size - 1];
  ClassifyDBCSBytes(reinterpret_cast<const unsigned char*>(buffer), kinds, size - 1);
  if (kinds[size - 2] == 1) buffer[size - 2] = 0;
  delete[] kinds;
}

void TrimTrailingLeadBytePascal(unsigned char* pascal, size_t size) {
  if (!pascal || size <= 1 || !IsDBCSCodePage()) return;
  int* kinds = new int[size - 1];
  ClassifyDBCSBytes(pascal + 1, kinds, size - 1);
  if (kinds[size - 2] == 1) pascal[size - 1] = 0;
  delete[] kinds;
}

int UpperCaseNarrowText(char* text, int length, int16_t scriptCode) {
  if (!text || length <= 0) return 0;
  return LCMapStringA(scriptCode == -2 ? LOCALE_USER_DEFAULT : LOCALE_SYSTEM_DEFAULT, LCMAP_UPPERCASE, text, length,
                      text, length);
}

// Copies and appends.

void CopyPascal(const unsigned char* source, unsigned char* target, size_t size) {
  if (!target || size == 0) return;
  size_t n = source ? std::min<size_t>(source[0], PascalRoom(size)) : 0;
  if (n) std::memmove(target + 1, source + 1, n);
  target[0] = static_cast<unsigned char>(n);
}

size_t CStringToPascal(const char* text, unsigned char* target, size_t size) {
  if (!target || size == 0) return 0;
  size_t room = PascalRoom(size), n = 0;
  if (text)
    while (n < room && text[n]) ++n;
  std::memmove(target + 1, text ? text : "", n);
  target[0] = static_cast<unsigned char>(n);
  return n;
}

void BytesToPascal(const void* bytes, size_t count, unsigned char* target, size_t size) {
  if (!target || size == 0) return;
  size_t n = bytes ? std::min(count, PascalRoom(size)) : 0;
  if (n) std::memmove(target + 1, bytes, n);
  target[0] = static_cast<unsigned char>(n);
}

void BytesToCString(const void* bytes, size_t count, char* target, size_t size) {
  if (!target || size == 0) return;
  size_t n = bytes ? std::min(count, size - 1) : 0;
  if (n) std::memmove(target, bytes, n);
  target[n] = 0;
}

void PascalToCString(const unsigned char* pascal, char* target, size_t size) {
  BytesToCString(pascal ? pascal + 1 : nullptr, pascal ? pascal[0] : 0, target, size);
}

void CopyTextTruncated(const char* text, char* target, size_t size) {
  BytesToCString(text, text ? std::strlen(text) : 0, target, size);
}

void AppendBytesToPascal(unsigned char* target, const void* bytes, size_t count, size_t size) {
  if (!target || size == 0 || !bytes) return;
  size_t length = target[0], room = PascalRoom(size);
  if (length >= room) return;
  size_t n = std::min(count, room - length);
  std::memmove(target + 1 + length, bytes, n);
  target[0] = static_cast<unsigned char>(length + n);
}

void AppendPascalToPascal(unsigned char* target, const unsigned char* source, size_t size) {
  if (source) AppendBytesToPascal(target, source + 1, source[0], size);
}

void AppendCStringToPascal(unsigned char* target, const char* text, size_t size) {
  if (text) AppendBytesToPascal(target, text, std::strlen(text), size);
}

void AppendBytesToCString(char* target, const void* bytes, size_t count, size_t size) {
  if (!target || size == 0 || !bytes) return;
  // The target's own text is looked for only inside its buffer.
  size_t length = strnlen(target, size);
  if (length >= size) return;
  size_t n = std::min(count, size - length - 1);
  std::memmove(target + length, bytes, n);
  target[length + n] = 0;
}

void AppendPascalToCString(char* target, const unsigned char* pascal, size_t size) {
  if (pascal) AppendBytesToCString(target, pascal + 1, pascal[0], size);
}

void AppendCStringToCString(char* target, const char* text, size_t size) {
  if (text) AppendBytesToCString(target, text, std::strlen(text), size);
}

void PascalInsert(const unsigned char* source, unsigned char* target, size_t position) {
  if (!source || !target || position == 0) return;
  size_t length = target[0];
  position = std::min(position, length + 1);
  size_t n = std::min<size_t>(source[0], kPascalMax - length);
  if (n == 0) return;
  std::memmove(target + position + n, target + position, length + 1 - position);
  std::memmove(target + position, source + 1, n);
  target[0] = static_cast<unsigned char>(length + n);
}

void PascalDelete(unsigned char* pascal, size_t position, size_t count) {
  if (!pascal || position == 0) return;
  size_t length = pascal[0];
  if (position > length) return;
  size_t n = std::min(count, length - position + 1);
  std::memmove(pascal + position, pascal + position + n, length + 1 - position - n);
  pascal[0] = static_cast<unsigned char>(length - n);
}

void CStringDelete(char* text, size_t position, size_t count) {
  if (!text) return;
  size_t length = std::strlen(text);
  if (position > length) return;
  size_t n = std::min(count, length - position);
  std::memmove(text + position, text + position + n, length - position - n + 1);
}

void IntToPascalText(int64_t value, unsigned char* pascal, size_t size) {
  if (!pascal || size == 0) return;
  TXString::FromInt64(value).CopyIntoPascal(pascal, size);
}

void IntToText(int64_t value, TXString& out) { out = TXString::FromInt64(value); }

void TextToInt(const unsigned char* pascal, int* out) {
  if (!out) return;
  *out = pascal ? std::atoi(TXString(pascal).GetStdString().c_str()) : 0;
}

// Comparisons.

bool TextEqual(const TXString& a, const TXString& b) { return a.Equal(b); }
bool TextEqualNoCase(const TXString& a, const TXString& b) { return a.EqualNoCase(b); }
int TextCompare(const TXString& a, const TXString& b) {
  int r = a.Compare(b);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}
int TextCompareNoCase(const TXString& a, const TXString& b) { return a.CompareNoCase(b); }

bool WideTextEqualN(const char16_t* a, size_t lengthA, const char16_t* b, size_t lengthB, uint8_t flags) {
  if (!a) lengthA = 0;
  if (!b) lengthB = 0;
  if (lengthA == 0 || lengthB == 0) return lengthA == lengthB;
  return CompareStringW(LOCALE_USER_DEFAULT, uint32_t(flags) | SORT_STRINGSORT | NORM_IGNOREWIDTH, a, ClampInt(lengthA),
                        b, ClampInt(lengthB)) == CSTR_EQUAL;
}

bool WideTextEqual(const char16_t* a, const char16_t* b, uint8_t flags) {
  return WideTextEqualN(a, WideTextLength(a), b, WideTextLength(b), flags);
}

int CompareTextLinguistic(const TXString& a, const TXString& b) {
  int r = CompareStringEx(LOCALE_NAME_USER_DEFAULT, LINGUISTIC_IGNORECASE | SORT_DIGITSASNUMBERS, a.GetData(),
                          ClampInt(a.GetLength()), b.GetData(), ClampInt(b.GetLength()), nullptr, nullptr, 0);
  return r == CSTR_LESS_THAN ? -1 : r == CSTR_EQUAL ? 0 : 1;
}

namespace {
TXString WithNeutralDashes(const TXString& text) {
  TXString out(text);
  for (size_t i = 0; i < out.GetLength(); ++i)
    if (out[i] == u'-' || out[i] < 32) out.SetAt(i, u'!');
  return out;
}
}  // namespace

int CompareTextLogical(const TXString& a, const TXString& b, bool neutralDashes) {
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty() ? 0 : (a.IsEmpty() ? 1 : -1);
  int r = neutralDashes ? StrCmpLogicalW(WithNeutralDashes(a).GetData(), WithNeutralDashes(b).GetData())
                        : StrCmpLogicalW(a.GetData(), b.GetData());
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

namespace {
// The next separating dash of a piece that starts at start: up to two dashes
// at its very start are signs of the piece.
int64_t NextSeparator(const TXString& text, size_t start) {
  int64_t p = text.Find(u'-', start);
  if (p == int64_t(start)) {
    p = text.Find(u'-', start + 1);
    if (p == int64_t(start + 1)) p = text.Find(u'-', start + 2);
  }
  return p;
}
}  // namespace

void SplitAtDashes(const TXString& text, int& count, TXStringArray& pieces) {
  count = 1;
  size_t start = 0;
  const int64_t length = int64_t(text.GetLength());
  for (int64_t sep = NextSeparator(text, 0); sep >= 0; sep = NextSeparator(text, start)) {
    if (sep >= length - 1 || count > 3) break;
    pieces.Append(text.Mid(start, size_t(sep) - start));
    ++count;
    start = size_t(sep) + 1;
  }
  pieces.Append(count == 1 ? text : text.Mid(start));
}

bool FindCharacterStop(const char16_t* text, size_t length, size_t limit, bool forward, size_t& position) {
  size_t p = std::min(length, limit);
  position = p;
  if (p == 0 || p == length) return true;
  if (!text) return false;
  size_t from = p > 8 ? p - 8 : 0, to = std::min(length, p + 8);
  constexpr int kMaxItems = 16;
  SCRIPT_ITEM items[kMaxItems + 1];
  int count = 0;
  if (ScriptItemize(text + from, int(to - from), kMaxItems + 1, nullptr, nullptr, items, &count) != S_OK) return false;
  int local = int(p - from);
  int k = 0;
  while (k + 1 < count && items[k + 1].iCharPos <= local) ++k;
  int itemStart = items[k].iCharPos, itemEnd = items[k + 1].iCharPos;
  SCRIPT_LOGATTR attrs[16];
  if (ScriptBreak(text + from + itemStart, itemEnd - itemStart, &items[k].a, attrs) != S_OK) return false;
  int q = local - itemStart;
  if (forward) {
    position = from + size_t(itemEnd);
    for (int i = q; i < itemEnd - itemStart; ++i)
      if (attrs[i].fCharStop) {
        position = from + size_t(itemStart + i);
        break;
      }
  } else {
    position = from + size_t(itemStart);
    for (int i = q; i >= 0; --i)
      if (attrs[i].fCharStop) {
        position = from + size_t(itemStart + i);
        break;
      }
  }
  return true;
}

void CopyWideTextTruncated(const char16_t* text, char16_t* buffer, size_t bufferSize) {
  if (!buffer || bufferSize < sizeof(char16_t)) return;
  size_t length = WideTextLength(text);
  size_t units = bufferSize / 2;
  if (length >= units) {
    size_t stop = units - 1;
    if (!FindCharacterStop(text, length, units - 1, false, stop)) stop = units - 1;
    length = std::min(stop, units - 1);
  }
  if (length) std::memmove(buffer, text, length * sizeof(char16_t));
  buffer[length] = 0;
}

}  // namespace YDFC::Tools
