// TXString storage, construction, appending, access and narrow conversions.
#include "TXString.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

#include "ModuleLink.h"
#include "Win32Text.h"
#include "YDMM.h"

namespace YDFC::Memory {

YDMM::Partition* StringPartition() {
  if (gMainPartition) return gMainPartition;
  // Before the first entry call (or in the host, which has no entry call) the
  // partition is found by its name; it is the same partition object.
  static YDMM::Partition* named = YDMM::Partition::GetPartitionByIdentifier("YDMainPartition", true);
  return named;
}

void* AllocateStringBlock(size_t bytes) {
  YDMM::Partition* partition = StringPartition();
  return partition ? partition->TXStringAllocate(bytes) : nullptr;
}

void FreeStringBlock(void* block) {
  if (!block) return;
  if (YDMM::Partition* partition = StringPartition()) partition->TXStringDeallocate(block);
}

}  // namespace YDFC::Memory

namespace {

// Out-of-range indexing answers a reference to one of these, zeroed first.
char16_t gOutOfRangeSigned = 0;
char16_t gOutOfRangeUnsigned = 0;
char16_t gOutOfRangeLast = 0;

constexpr char16_t kQuestion = u'?';

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Units of a code point: 0 for one above U+10FFFF.
size_t CodePointUnits(char32_t cp, char16_t out[2]) {
  if (cp > 0x10FFFF) return 0;
  if (cp > 0xFFFF) {
    out[0] = char16_t(0xD7C0 + (cp >> 10));
    out[1] = char16_t(0xDC00 + (cp & 0x3FF));
    return 2;
  }
  out[0] = char16_t(cp);
  return 1;
}

uint32_t CodePageOf(TXStringEncoding encoding) {
  switch (encoding) {
    case kTXEncodingMac:
      return CP_MACCP;
    case kTXEncodingANSI:
    case kTXEncodingSystem:
      return CP_ACP;
    default:
      return CP_UTF8;
  }
}

// The system refuses a replacement character and the precomposed flag for
// UTF-8; the ANSI code page may be UTF-8 itself.
bool IsUTF8CodePage(uint32_t codePage) { return codePage == CP_UTF8 || (codePage == CP_ACP && GetACP() == CP_UTF8); }

template <class Int>
void AppendDecimal(TXWideString& out, Int value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  for (const char* p = digits; p < result.ptr; ++p) out.push_back(char16_t(*p));
}

}  // namespace

// --- construction ---------------------------------------------------------

TXString::TXString(const TXString& other) : TDebugObject(), fWide(other.fWide) {}
TXString::TXString(TXString&& other) noexcept : TDebugObject(), fWide(std::move(other.fWide)) { other.fWide.clear(); }
TXString::TXString(const TXWideString& text) : fWide(text) {}
TXString::TXString(TXWideString&& text) noexcept : fWide(std::move(text)) {}
TXString::TXString(const std::string& text, TXStringEncoding encoding) {
  AssignEncoded(text.data(), text.size(), encoding);
}
TXString::TXString(const std::u16string& text) : fWide(text.c_str()) {}
TXString::TXString(size_t zeroUnits) : fWide(zeroUnits, char16_t(0)) {}
// From an int: that many zero units. The base-edition library's account of
// the SDK services it uses says an integer gives its decimal digits; the
// string class's own account, which defines its constructors, gives the
// count of zero units, and that holds (digits come from `FromInt64`).
TXString::TXString(int zeroUnits) : fWide(size_t(std::max(zeroUnits, 0)), char16_t(0)) {}
TXString::TXString(const char* text, TXStringEncoding encoding) {
  if (text) AssignEncoded(text, std::strlen(text), encoding);
}
TXString::TXString(const char* text, size_t count, TXStringEncoding encoding) {
  if (text && count != npos) AssignEncoded(text, count, encoding);
}
TXString::TXString(const unsigned char* pascal, TXStringEncoding encoding) {
  if (pascal && pascal[0]) AssignEncoded(reinterpret_cast<const char*>(pascal + 1), pascal[0], encoding);
}
TXString::TXString(const char16_t* text) {
  if (text) fWide = text;
}
TXString::TXString(const char16_t* text, size_t count, int mode) {
  if (!text) return;
  if (mode == 1) {
    fWide.assign(text, count);
  } else if (mode == 0) {
    size_t n = 0;
    while (n < count && text[n]) ++n;
    fWide.assign(text, n);
  }
}
TXString::TXString(char c, size_t repeat) : fWide(repeat, char16_t(static_cast<unsigned char>(c))) {}
TXString::TXString(unsigned char c, size_t repeat) : fWide(repeat, char16_t(c)) {}
TXString::TXString(char16_t c, size_t repeat) : fWide(repeat, c) {}

void TXString::FreeNarrow() const {
  if (fNarrow) YDFC::Memory::FreeStringBlock(fNarrow);
  fNarrow = nullptr;
  fNarrowCapacity = 0;
}

// --- assignment -----------------------------------------------------------

TXString& TXString::operator=(const TXString& other) {
  if (this != &other) fWide = other.fWide;
  return *this;
}
TXString& TXString::operator=(TXString&& other) noexcept {
  if (this != &other) {
    fWide = std::move(other.fWide);
    other.fWide.clear();
  }
  return *this;
}
TXString& TXString::operator=(const std::string& text) { return AssignEncoded(text.data(), text.size(), kTXEncodingUTF8); }
TXString& TXString::operator=(const std::u16string& text) {
  fWide = text.c_str();
  return *this;
}
TXString& TXString::operator=(const char* text) {
  if (!text) {
    fWide.clear();
    return *this;
  }
  return AssignEncoded(text, std::strlen(text), kTXEncodingUTF8);
}
TXString& TXString::operator=(const unsigned char* pascal) {
  if (!pascal || !pascal[0]) {
    fWide.clear();
    return *this;
  }
  return AssignEncoded(reinterpret_cast<const char*>(pascal + 1), pascal[0], kTXEncodingUTF8);
}
TXString& TXString::operator=(const char16_t* text) {
  if (text)
    fWide = text;
  else
    fWide.clear();
  return *this;
}
TXString& TXString::operator=(char c) { return *this = static_cast<unsigned char>(c); }
TXString& TXString::operator=(unsigned char c) {
  fWide.assign(1, char16_t(c));
  return *this;
}
TXString& TXString::operator=(char16_t c) {
  fWide.assign(1, c);
  return *this;
}
TXString& TXString::operator=(char32_t codePoint) {
  char16_t units[2];
  size_t n = CodePointUnits(codePoint, units);
  fWide.assign(units, n);
  return *this;
}

// --- appending ------------------------------------------------------------

void TXString::AppendUTF8(const char* bytes, size_t count) {
  size_t old = fWide.size();
  fWide.resize(old + count);
  size_t n = DecodeUTF8(bytes, count, fWide.data() + old);
  fWide.resize(old + n);
}

TXString& TXString::operator+=(const TXString& other) {
  fWide.append(other.fWide);
  return *this;
}
TXString& TXString::operator+=(const std::u16string& text) {
  fWide.append(text.data(), text.size());
  return *this;
}
TXString& TXString::operator+=(const char* text) {
  if (text && *text) AppendUTF8(text, std::strlen(text));
  return *this;
}
TXString& TXString::operator+=(const unsigned char* pascal) {
  if (pascal && pascal[0]) AppendUTF8(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
  return *this;
}
TXString& TXString::operator+=(const char16_t* text) {
  if (text) fWide.append(text);
  return *this;
}
TXString& TXString::operator+=(char c) { return *this += static_cast<unsigned char>(c); }
TXString& TXString::operator+=(unsigned char c) {
  fWide.push_back(char16_t(c));
  return *this;
}
TXString& TXString::operator+=(char16_t c) {
  fWide.push_back(c);
  return *this;
}
TXString& TXString::operator+=(char32_t codePoint) {
  char16_t units[2];
  fWide.append(units, CodePointUnits(codePoint, units));
  return *this;
}
TXString& TXString::operator<<(const char* text) { return *this += text; }
TXString& TXString::operator<<(const unsigned char* pascal) { return *this += pascal; }
TXString& TXString::operator<<(const char16_t* text) { return *this += text; }
TXString& TXString::operator<<(char c) { return *this += c; }
TXString& TXString::operator<<(unsigned char c) { return *this += c; }
TXString& TXString::operator<<(char16_t c) { return *this += c; }
TXString& TXString::operator<<(int value) {
  AppendDecimal(fWide, value);
  return *this;
}
TXString& TXString::operator<<(int64_t value) {
  AppendDecimal(fWide, value);
  return *this;
}
TXString& TXString::operator<<(unsigned int value) {
  AppendDecimal(fWide, value);
  return *this;
}
TXString& TXString::operator<<(uint64_t value) {
  AppendDecimal(fWide, value);
  return *this;
}
TXString& TXString::operator<<(long long value) {
  AppendDecimal(fWide, value);
  return *this;
}
TXString& TXString::operator<<(unsigned long long value) {
  AppendDecimal(fWide, value);
  return *this;
}
TXString& TXString::operator<<(double value) { return *this += FromDouble(value); }

// --- insertion ------------------------------------------------------------

void TXString::InsertUnits(size_t pos, const char16_t* units, size_t count) {
  if (pos >= fWide.size())
    fWide.append(units, count);
  else
    fWide.insert(pos, units, count);
}

TXString& TXString::Insert(size_t pos, const TXString& text) {
  InsertUnits(pos, text.fWide.data(), text.fWide.size());
  return *this;
}
TXString& TXString::Insert(size_t pos, const char* text) {
  if (text && *text) {
    TXString decoded(text, kTXEncodingUTF8);
    InsertUnits(pos, decoded.fWide.data(), decoded.fWide.size());
  }
  return *this;
}
TXString& TXString::Insert(size_t pos, const unsigned char* pascal) {
  if (pascal && pascal[0]) {
    TXString decoded(pascal, kTXEncodingUTF8);
    InsertUnits(pos, decoded.fWide.data(), decoded.fWide.size());
  }
  return *this;
}
TXString& TXString::Insert(size_t pos, const char16_t* text) {
  if (text) InsertUnits(pos, text, std::char_traits<char16_t>::length(text));
  return *this;
}
TXString& TXString::Insert(size_t pos, char c) { return Insert(pos, static_cast<unsigned char>(c)); }
TXString& TXString::Insert(size_t pos, unsigned char c) {
  char16_t unit = c;
  InsertUnits(pos, &unit, 1);
  return *this;
}
TXString& TXString::Insert(size_t pos, char16_t c) {
  InsertUnits(pos, &c, 1);
  return *this;
}
TXString& TXString::Insert(size_t pos, char32_t codePoint) {
  char16_t units[2];
  size_t n = CodePointUnits(codePoint, units);
  if (n == 0) {
    units[0] = kQuestion;
    n = 1;
  }
  InsertUnits(pos, units, n);
  return *this;
}

// --- size and access ------------------------------------------------------

size_t TXString::GetEncodingLength(TXStringEncoding encoding) const {
  if (encoding == kTXEncodingUTF16) return fWide.size();
  if (!PrepareCharBuffer(encoding)) return 0;
  return std::strlen(fNarrow);
}

TXString& TXString::SetLength(size_t length) {
  fWide.resize(length);
  return DropTrailingHighSurrogate();
}
TXString& TXString::SetLength(size_t length, char16_t fill) {
  fWide.resize(length, fill);
  return DropTrailingHighSurrogate();
}
TXString& TXString::Truncate(size_t length) {
  if (length < fWide.size()) {
    fWide.resize(length);
    DropTrailingHighSurrogate();
  }
  return *this;
}
TXString& TXString::Clear() {
  fWide.clear();
  return *this;
}

char16_t& TXString::operator[](int64_t index) {
  if (index < 0 || uint64_t(index) >= fWide.size()) {
    gOutOfRangeSigned = 0;
    return gOutOfRangeSigned;
  }
  return fWide[size_t(index)];
}
char16_t& TXString::operator[](size_t index) {
  if (index >= fWide.size()) {
    gOutOfRangeUnsigned = 0;
    return gOutOfRangeUnsigned;
  }
  return fWide[index];
}
char16_t TXString::GetAt(int64_t index) const {
  return index < 0 || uint64_t(index) >= fWide.size() ? char16_t(0) : fWide[size_t(index)];
}
char16_t TXString::GetAt(size_t index) const { return index >= fWide.size() ? char16_t(0) : fWide[index]; }
char16_t& TXString::Last() {
  if (fWide.empty()) {
    gOutOfRangeLast = 0;
    return gOutOfRangeLast;
  }
  return fWide.back();
}
char16_t TXString::GetLast() const { return fWide.empty() ? char16_t(0) : fWide.back(); }
TXString& TXString::SetAt(size_t index, char16_t unit) {
  if (index < fWide.size()) fWide[index] = unit;
  return *this;
}
std::u16string TXString::GetStdWString() const { return std::u16string(fWide.c_str()); }
TXString& TXString::Delete(size_t pos, size_t count) {
  if (pos >= fWide.size()) return *this;
  fWide.erase(pos, std::min(count, fWide.size() - pos));
  return *this;
}
TXString& TXString::DeleteLast() {
  if (!fWide.empty()) fWide.pop_back();
  return *this;
}
void TXString::Swap(TXString& other) { fWide.swap(other.fWide); }

// --- narrow conversions ---------------------------------------------------

size_t TXString::DecodeUTF8(const char* bytes, size_t count, char16_t* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  size_t i = 0, n = 0;
  while (i < count) {
    unsigned char lead = p[i];
    if (lead < 0x80) {
      // Runs of plain ASCII go eight bytes at a time.
      while (i + 8 <= count) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull) break;
        for (int k = 0; k < 8; ++k) out[n + k] = p[i + k];
        n += 8;
        i += 8;
      }
      while (i < count && p[i] < 0x80) out[n++] = p[i++];
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      if (count - i < 2) break;
      out[n++] = char16_t(((lead & 0x1F) << 6) + (p[i + 1] & 0x3F));
      i += 2;
    } else if ((lead & 0xF0) == 0xE0) {
      if (count - i < 3) break;
      out[n++] = char16_t(((lead & 0x0F) << 12) + ((p[i + 1] & 0x3F) << 6) + (p[i + 2] & 0x3F));
      i += 3;
    } else if ((lead & 0xF8) == 0xF0) {
      if (count - i < 4) break;
      char32_t cp = (char32_t(lead & 0x07) << 18) + (char32_t(p[i + 1] & 0x3F) << 12) +
                    (char32_t(p[i + 2] & 0x3F) << 6) + char32_t(p[i + 3] & 0x3F);
      if (cp <= 0xFFFF) {
        out[n++] = char16_t(cp);
      } else if (cp > 0x10FFFF) {
        out[n++] = kQuestion;
      } else {
        out[n++] = char16_t(0xD7C0 + (cp >> 10));
        out[n++] = char16_t(0xDC00 + (cp & 0x3FF));
      }
      i += 4;
    } else {
      out[n++] = kQuestion;  // a stray continuation byte, or 11111xxx
      ++i;
    }
  }
  // A sequence cut off by the end: each remaining byte is one "?".
  for (; i < count; ++i) out[n++] = kQuestion;
  return n;
}

size_t TXString::EncodeUTF8(const char16_t* units, size_t count, char* bytes, size_t capacity) {
  if (capacity == 0) return 0;
  auto* out = reinterpret_cast<unsigned char*>(bytes);
  size_t i = 0, n = 0;
  // The plain ASCII at the start (most drawing texts are nothing else) goes
  // eight units at a time, up to a NUL unit.
  while (i + 8 <= count && n + 8 < capacity) {
    uint64_t w0, w1;
    std::memcpy(&w0, units + i, 8);
    std::memcpy(&w1, units + i + 4, 8);
    if ((w0 | w1) & 0xFF80FF80FF80FF80ull) break;
    if (((w0 - 0x0001000100010001ull) & ~w0) & 0x8000800080008000ull) break;
    if (((w1 - 0x0001000100010001ull) & ~w1) & 0x8000800080008000ull) break;
    for (int k = 0; k < 8; ++k) out[n + k] = static_cast<unsigned char>(units[i + k]);
    n += 8;
    i += 8;
  }
  while (i < count && units[i] != 0 && units[i] < 0x80 && n + 1 < capacity) out[n++] = static_cast<unsigned char>(units[i++]);
  if (i == count || units[i] == 0 || n + 1 >= capacity) {
    out[n] = 0;
    return n;
  }
  // The rest by the system's full rules (a surrogate without its partner
  // becomes U+FFFD), up to the terminating NUL.
  const int rest = WideCharToMultiByte(CP_UTF8, 0, units + i, -1, bytes + n, int(std::min<size_t>(capacity - n, INT_MAX)),
                                       nullptr, nullptr);
  if (rest <= 0) {
    out[n] = 0;
    return n;
  }
  return n + size_t(rest) - 1;
}

TXString& TXString::AssignEncoded(const char* bytes, size_t count, TXStringEncoding encoding) {
  if (count == 0 || !bytes || bytes[0] == 0) {
    fWide.clear();
    return *this;
  }
  if (encoding == kTXEncodingUTF8) {
    fWide.resize(count);
    fWide.resize(DecodeUTF8(bytes, count, fWide.data()));
    return *this;
  }
  // A byte count the converter cannot take gives the empty text of a failed
  // conversion instead of a wrapped count read past the bytes.
  if (!YDFC::Memory::FitsConverterCount(count)) {
    fWide.clear();
    return *this;
  }
  uint32_t codePage = encoding == kTXEncodingMac ? CP_MACCP : CP_ACP;
  uint32_t flags = IsUTF8CodePage(codePage) ? 0 : MB_PRECOMPOSED;
  fWide.resize(count + 1);
  int n = MultiByteToWideChar(codePage, flags, bytes, int(count), fWide.data(), int(count + 1));
  fWide.resize(n > 0 ? size_t(n) : 0);
  return *this;
}

bool TXString::PrepareCharBuffer(TXStringEncoding encoding) const {
  uint32_t codePage = CodePageOf(encoding);
  // Four bytes a unit and the zero byte, a signed 32-bit size for the
  // converter. A text too long for that size would wrap it and the
  // conversion would write past the block: it converts to an empty narrow
  // text instead (a fault only a text of 2^29 units shows).
  if (!YDFC::Memory::FitsConverterCount(4 * uint64_t(fWide.size()))) {
    if (fNarrow) fNarrow[0] = 0;
    return fNarrow != nullptr;
  }
  const int64_t needed = 4 * int64_t(fWide.size()) + 1;
  if (fNarrowCapacity < needed) {
    FreeNarrow();
    fNarrow = static_cast<char*>(YDFC::Memory::AllocateStringBlock(size_t(needed)));
    if (!fNarrow) return false;
    fNarrowCapacity = int32_t(needed);
  }
  if (IsUTF8CodePage(codePage)) {
    EncodeUTF8(fWide.c_str(), fWide.size(), fNarrow, size_t(needed));
    return true;
  }
  const char* replacement = "?";
  int n = WideCharToMultiByte(codePage, 0, fWide.c_str(), -1, fNarrow, int(needed), replacement, nullptr);
  if (n <= 0) fNarrow[0] = 0;
  return true;
}

const char* TXString::GetCharPtr() const { return PrepareCharBuffer(kTXEncodingUTF8) ? fNarrow : ""; }

const unsigned char* TXString::GetPascalString() const {
  static const unsigned char kEmptyPascal[2] = {0, 0};
  if (!PrepareCharBuffer(kTXEncodingUTF8)) return kEmptyPascal;
  size_t bytes = std::strlen(fNarrow);
  size_t n = std::min<size_t>(bytes, 255);
  std::memmove(fNarrow + 1, fNarrow, n);
  fNarrow[0] = char(n);
  return reinterpret_cast<const unsigned char*>(fNarrow);
}

std::string TXString::GetStdString(TXStringEncoding encoding) const {
  if (!PrepareCharBuffer(encoding)) return std::string();
  return std::string(fNarrow);
}

void TXString::CopyInto(char* buffer, size_t size, TXStringEncoding encoding) const {
  if (!buffer || size == 0) return;
  size_t n = 0;
  if (PrepareCharBuffer(encoding)) {
    n = std::min(std::strlen(fNarrow), size - 1);
    std::memcpy(buffer, fNarrow, n);
  }
  buffer[n] = 0;
}

unsigned char* TXString::CopyIntoPascal(unsigned char* buffer, size_t size, TXStringEncoding encoding) const {
  if (!buffer || size == 0) return nullptr;
  size_t n = 0;
  if (PrepareCharBuffer(encoding)) {
    n = std::min({size - 1, std::strlen(fNarrow), size_t(255)});
    std::memcpy(buffer + 1, fNarrow, n);
  }
  buffer[0] = static_cast<unsigned char>(n);
  return buffer + 1;
}

void TXString::CopyInto(char16_t* buffer, size_t size) const {
  if (!buffer || size == 0) return;
  if (fWide.size() < size) {
    std::copy(fWide.begin(), fWide.end(), buffer);
    buffer[fWide.size()] = 0;
  } else {
    std::copy_n(fWide.begin(), size - 1, buffer);
    buffer[size - 1] = 0;
  }
}

// --- surrogates -----------------------------------------------------------

TXString& TXString::DropTrailingHighSurrogate() {
  if (!fWide.empty() && IsHigh(fWide.back())) fWide.pop_back();
  return *this;
}
TXString& TXString::DropLeadingLowSurrogate() {
  if (!fWide.empty() && IsLow(fWide.front())) fWide.erase(0, 1);
  return *this;
}
TXString& TXString::DropSplitSurrogates() {
  DropLeadingLowSurrogate();
  return DropTrailingHighSurrogate();
}
bool TXString::IsSurrogatePairAt(size_t index) const {
  if (fWide.size() < 2 || index >= fWide.size() - 1) return false;
  return IsHigh(fWide[index]) && IsLow(fWide[index + 1]);
}
bool TXString::HasSurrogatePair() const {
  for (size_t i = 0; i + 1 < fWide.size(); ++i)
    if (IsHigh(fWide[i]) && IsLow(fWide[i + 1])) return true;
  return false;
}
