// Length-counted UTF-16 strings, their byte encodings and number texts.
#include <cstdio>
#include <cstring>

#include "tessera/Math.h"
#include "tessera/String.h"

namespace Tessera {
namespace {

// Windows-1252, bytes 0 to 254; 0 marks a byte without a character.
const char16_t kCp1252[255] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C,
    0x000D, 0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, 0x0018, 0x0019,
    0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F, 0x20AC, 0x0000,
    0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D,
    0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x0000, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8,
    0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5,
    0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2,
    0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC,
    0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9,
    0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6,
    0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE};

char16_t g_byteToUnicode[65536];
char16_t g_unicodeToByte[65536];
bool g_tablesReady = false;

constexpr char16_t kUnderscore = u'_';

int32_t RoundUp16(int32_t n) { return (n + 15) / 16 * 16; }

int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHex4(const uint8_t* p, char16_t* out) {
  int v = 0;
  for (int i = 0; i < 4; ++i) {
    int h = HexValue(p[i]);
    if (h < 0) return false;
    v = v * 16 + h;
  }
  *out = static_cast<char16_t>(v);
  return true;
}

bool UsesCodePage(TextEncoding e) { return g_tablesReady && e != SevenBit && e != Utf8; }

// Byte form of one unit for the code-page encodings: 0 when there is none.
char16_t CodePageEntry(char16_t u) { return g_tablesReady ? g_unicodeToByte[u] : 0; }

char16_t DecodeUtf8(const uint8_t* b, int32_t* pos, int32_t n) {
  int32_t p = *pos;
  uint8_t b0 = b[p];
  if (b0 < 0x80) {
    *pos = p + 1;
    return b0;
  }
  if (b0 < 0xC0) {
    *pos = p + 1;
    return kUnderscore;
  }
  if (b0 < 0xE0) {
    if (p + 1 >= n) {
      *pos = p + 1;
      return kUnderscore;
    }
    *pos = p + 2;
    return static_cast<char16_t>(((b0 << 6) & 0x7FF) | (b[p + 1] & 0x3F));
  }
  if (b0 < 0xF0) {
    if (p + 2 >= n) {
      *pos = p + 1;
      return kUnderscore;
    }
    *pos = p + 3;
    if (b0 == 0xE2 && b[p + 1] == 0x80 && b[p + 2] == 0x93) return u'\n';
    return static_cast<char16_t>(((b0 << 12) | ((b[p + 1] << 6) & 0xFFF) | (b[p + 2] & 0x3F)) & 0xFFFF);
  }
  int32_t extra = b0 < 0xF8 ? 3 : b0 < 0xFC ? 4 : b0 < 0xFE ? 5 : 6;
  if (p + extra >= n) {
    *pos = p + 1;
    return kUnderscore;
  }
  *pos = p + 1 + extra;
  return kUnderscore;
}

char16_t DecodeStep(const uint8_t* b, int32_t* pos, int32_t n, TextEncoding e) {
  int32_t p = *pos;
  // Until the tables are ready every encoding reads as seven-bit text.
  if (e == Utf8 && g_tablesReady) return DecodeUtf8(b, pos, n);
  char16_t u;
  if (b[p] == '\\' && p + 6 <= n && b[p + 1] == 'u' && ParseHex4(b + p + 2, &u)) {
    *pos = p + 6;
    return u;
  }
  if (e == HtmlEscaped && g_tablesReady && b[p] == '&' && p + 8 <= n && b[p + 1] == '#' && b[p + 2] == 'x' && b[p + 7] == ';' &&
      ParseHex4(b + p + 3, &u)) {
    *pos = p + 8;
    return u;
  }
  if (UsesCodePage(e)) {
    char16_t single = g_byteToUnicode[b[p]];
    if (single != 0) {
      *pos = p + 1;
      return single;
    }
    if (p + 1 < n) {
      char16_t dbl = g_byteToUnicode[b[p] * 256 + b[p + 1]];
      if (dbl != 0) {
        *pos = p + 2;
        return dbl;
      }
    }
    *pos = p + 1;
    return 1;
  }
  *pos = p + 1;
  return b[p] <= 126 ? static_cast<char16_t>(b[p]) : kUnderscore;
}

// Bytes of one unit in an encoding, written to out (up to 8); answers count.
int32_t EncodeUnit(char16_t u, TextEncoding e, uint8_t* out) {
  switch (e) {
    case CodePage: {
      if (!g_tablesReady) break;
      char16_t c = CodePageEntry(u);
      if (c == 0) {
        out[0] = '_';
        return 1;
      }
      if (c >= 256) {
        out[0] = static_cast<uint8_t>(c >> 8);
        out[1] = static_cast<uint8_t>(c & 0xFF);
        return 2;
      }
      out[0] = static_cast<uint8_t>(c);
      return 1;
    }
    case EightBit: {
      if (!g_tablesReady) break;
      char16_t c = CodePageEntry(u);
      out[0] = (c >= 1 && c <= 255) ? static_cast<uint8_t>(c) : '_';
      return 1;
    }
    case SevenBitEscaped:
    case HtmlEscaped: {
      if (!g_tablesReady) break;
      if (u < 128) {
        out[0] = u == 0 ? '_' : static_cast<uint8_t>(u);
        return 1;
      }
      char tmp[16];
      int n = std::snprintf(tmp, sizeof tmp, e == HtmlEscaped ? "&#x%4X;" : "\\u%4X", u);
      for (int i = 0; i < n; ++i) out[i] = tmp[i] == ' ' ? '0' : static_cast<uint8_t>(tmp[i]);
      return n;
    }
    case Utf8:
      if (!g_tablesReady) break;
      if (u < 0x80) {
        out[0] = static_cast<uint8_t>(u);
        return 1;
      }
      if (u < 0x800) {
        out[0] = static_cast<uint8_t>(0xC0 | (u >> 6));
        out[1] = static_cast<uint8_t>(0x80 | (u & 0x3F));
        return 2;
      }
      out[0] = static_cast<uint8_t>(0xE0 | (u >> 12));
      out[1] = static_cast<uint8_t>(0x80 | ((u >> 6) & 0x3F));
      out[2] = static_cast<uint8_t>(0x80 | (u & 0x3F));
      return 3;
    default:
      break;
  }
  out[0] = u < 128 ? static_cast<uint8_t>(u) : '_';
  return 1;
}

}  // namespace

void InitCodePageTables() {
  std::memset(g_byteToUnicode, 0, sizeof g_byteToUnicode);
  std::memset(g_unicodeToByte, 0, sizeof g_unicodeToByte);
  for (int b = 0; b < 255; ++b) {
    char16_t c = kCp1252[b];
    if (b != 0 && c == 0) continue;
    g_byteToUnicode[b] = c;
    g_unicodeToByte[c] = static_cast<char16_t>(b);
  }
  g_tablesReady = true;
}

bool CodePageTablesReady() { return g_tablesReady; }

char16_t ToUpperChar(char16_t u) {
  if ((u >= u'a' && u <= u'z') || u == 228 || u == 246 || u == 252) return static_cast<char16_t>(u - 32);
  return u;
}

char16_t ToLowerChar(char16_t u) {
  if ((u >= u'A' && u <= u'Z') || u == 196 || u == 214 || u == 220) return static_cast<char16_t>(u + 32);
  return u;
}

char16_t DecodeChar(const uint8_t* bytes, int32_t* pos, int32_t length, TextEncoding encoding) {
  if (!bytes || !pos || *pos < 0 || *pos >= length) return 0;
  char16_t u = DecodeStep(bytes, pos, length, encoding);
  return u == 0 ? kUnderscore : u;
}

int32_t CountDecodedChars(const uint8_t* bytes, int32_t length, TextEncoding encoding) {
  if (!bytes || length <= 0) return 0;
  int32_t pos = 0, n = 0;
  while (pos < length) {
    DecodeStep(bytes, &pos, length, encoding);
    ++n;
  }
  return n;
}

// ---------------------------------------------------------------------------

char16_t String::CharRef::Get() const {
  if (!str_ || index_ < 0 || index_ >= str_->length_) return 0;
  return str_->buffer_[index_];
}

void String::CharRef::AssignChar(char16_t unit) {
  if (!str_ || index_ < 0 || index_ >= str_->length_) return;
  str_->buffer_[index_] = unit;
}

void String::CharRef::AssignRef(const CharRef& other) { AssignChar(other.Get()); }

String::String(String&& other) noexcept
    : capacity_(other.capacity_), length_(other.length_), buffer_(other.buffer_) {
  other.capacity_ = other.length_ = 0;
  other.buffer_ = nullptr;
}

String& String::operator=(String&& other) noexcept {
  if (this != &other) {
    Free();
    capacity_ = other.capacity_;
    length_ = other.length_;
    buffer_ = other.buffer_;
    other.capacity_ = other.length_ = 0;
    other.buffer_ = nullptr;
  }
  return *this;
}

void String::Init() {
  capacity_ = length_ = 0;
  buffer_ = nullptr;
}

void String::CopyFrom(const String& other) {
  Init();
  Assign(other);
}

void String::InitFromCString(const char* bytes, int32_t length, TextEncoding encoding) {
  Init();
  SetCString(bytes, length, encoding);
}

void String::InitFromUtf16(const char16_t* units, int32_t length) {
  Init();
  SetUtf16(units, length);
}

void String::InitFilled(int32_t n, char16_t unit) {
  Init();
  SetFilled(n, unit);
}

void String::Free() {
  if (buffer_) FreeMem(buffer_);
  buffer_ = nullptr;
  capacity_ = length_ = 0;
}

bool String::ReserveExact(int32_t capacity) {
  auto* nb = static_cast<char16_t*>(AllocMemClear(static_cast<int64_t>(capacity) * 2));
  if (!nb) return false;
  if (buffer_ && length_ > 0) std::memcpy(nb, buffer_, static_cast<size_t>(length_) * 2);
  if (buffer_) FreeMem(buffer_);
  buffer_ = nb;
  capacity_ = capacity;
  return true;
}

bool String::Reserve(int32_t n) {
  if (capacity_ >= n) return true;
  return ReserveExact(RoundUp16(n));
}

void String::Assign(const String& other) {
  if (&other == this) return;
  if (other.length_ == 0) {
    length_ = 0;
    return;
  }
  if (capacity_ < other.length_) {
    auto* nb = static_cast<char16_t*>(AllocMemClear(static_cast<int64_t>(RoundUp16(other.length_)) * 2));
    if (!nb) return;
    if (buffer_) FreeMem(buffer_);
    buffer_ = nb;
    capacity_ = RoundUp16(other.length_);
  }
  std::memcpy(buffer_, other.buffer_, static_cast<size_t>(other.length_) * 2);
  length_ = other.length_;
}

void String::SetFilled(int32_t n, char16_t unit) {
  if (n <= 0) {
    length_ = 0;
    return;
  }
  if (capacity_ < n) {
    auto* nb = static_cast<char16_t*>(AllocMemClear(static_cast<int64_t>(RoundUp16(n)) * 2));
    if (!nb) return;
    if (buffer_) FreeMem(buffer_);
    buffer_ = nb;
    capacity_ = RoundUp16(n);
  }
  for (int32_t i = 0; i < n; ++i) buffer_[i] = unit;
  length_ = n;
}

void String::Compact() {
  if (length_ == 0) {
    Free();
    return;
  }
  if (capacity_ - length_ > 16) {
    int32_t keep = length_;
    auto* nb = static_cast<char16_t*>(AllocMemClear(static_cast<int64_t>(RoundUp16(keep)) * 2));
    if (!nb) return;
    std::memcpy(nb, buffer_, static_cast<size_t>(keep) * 2);
    FreeMem(buffer_);
    buffer_ = nb;
    capacity_ = RoundUp16(keep);
  }
}

String::CharRef String::At(int32_t index) {
  return CharRef(this, (index >= 0 && index < length_) ? index : -1);
}

String String::Concat(const String& a, const String& b) {
  String r(a);
  r.Append(b);
  return r;
}

void String::Append(const String& s) { Insert(length_, s, 0, -1); }

void String::Insert(int32_t pos, const String& s, int32_t start, int32_t end) {
  if (start < 0) start = 0;
  if (end < 0 || end > s.length_) end = s.length_;
  if (pos < 0 || pos > length_ || s.length_ == 0 || start >= end) return;
  int32_t n = end - start;
  if (&s == this) {
    String copy(s);
    Insert(pos, copy, start, end);
    return;
  }
  if (!Reserve(length_ + n)) return;
  std::memmove(buffer_ + pos + n, buffer_ + pos, static_cast<size_t>(length_ - pos) * 2);
  std::memcpy(buffer_ + pos, s.buffer_ + start, static_cast<size_t>(n) * 2);
  length_ += n;
}

void String::InsertChar(int32_t pos, char16_t unit) {
  if (pos < 0 || pos > length_) return;
  if (length_ + 1 > capacity_ && !ReserveExact(capacity_ + 16)) return;
  std::memmove(buffer_ + pos + 1, buffer_ + pos, static_cast<size_t>(length_ - pos) * 2);
  buffer_[pos] = unit;
  ++length_;
}

void String::Delete(int32_t pos, int32_t n) {
  if (!buffer_ || pos < 0 || n <= 0 || pos >= length_) return;
  if (n > length_ - pos) n = length_ - pos;
  std::memmove(buffer_ + pos, buffer_ + pos + n, static_cast<size_t>(length_ - pos - n) * 2);
  length_ -= n;
  std::memset(buffer_ + length_, 0, static_cast<size_t>(n) * 2);
}

String String::SubString(int32_t pos, int32_t n) const {
  String r;
  if (pos < 0 || pos > length_ || n <= 0) return r;
  if (n > length_ - pos) n = length_ - pos;
  r.SetUtf16(buffer_ + pos, n);
  return r;
}

namespace {

int32_t CompareUnits(const char16_t* a, int32_t na, const char16_t* b, int32_t nb, bool fold) {
  int32_t n = na < nb ? na : nb;
  for (int32_t i = 0; i < n; ++i) {
    int32_t ua = fold ? ToUpperChar(a[i]) : a[i];
    int32_t ub = fold ? ToUpperChar(b[i]) : b[i];
    if (ua != ub) return ua - ub;
  }
  if (na > nb) return fold ? ToUpperChar(a[n]) : a[n];
  if (nb > na) return -(fold ? ToUpperChar(b[n]) : b[n]);
  return 0;
}

}  // namespace

int32_t String::Compare(const String& s) const { return CompareUnits(buffer_, length_, s.buffer_, s.length_, false); }

int32_t String::ComparePart(const String& s, int32_t n, int32_t pos) const {
  if (pos < 0) pos = 0;
  int32_t avail = pos <= length_ ? length_ - pos : 0;
  int32_t na = n < avail ? n : avail;
  int32_t nb = n < s.length_ ? n : s.length_;
  if (na < 0) na = 0;
  if (nb < 0) nb = 0;
  return CompareUnits(buffer_ ? buffer_ + pos : nullptr, na, s.buffer_, nb, false);
}

int32_t String::CompareIgnoreCase(const String& s) const {
  return CompareUnits(buffer_, length_, s.buffer_, s.length_, true);
}

int32_t String::MatchScore(const String& s) const {
  if (Compare(s) == 0) return 100000;
  int32_t n = length_ < s.length_ ? length_ : s.length_;
  int32_t score = 0, bonus = 10;
  for (int32_t i = 0; i < n; ++i) {
    if (ToUpperChar(buffer_[i]) != ToUpperChar(s.buffer_[i])) break;
    score += 100;
    if (buffer_[i] == s.buffer_[i]) score += bonus;
    if (bonus > 1) --bonus;
  }
  return score;
}

namespace {

bool MatchAt(const char16_t* text, const char16_t* needle, int32_t n, bool upperNeedle) {
  // An empty needle has no unit to compare, so it matches anywhere.
  if (n == 0) return true;
  if (!upperNeedle) return std::memcmp(text, needle, static_cast<size_t>(n) * 2) == 0;
  if (text[0] != needle[0] && text[0] != ToLowerChar(needle[0])) return false;
  for (int32_t i = 1; i < n; ++i)
    if (ToUpperChar(text[i]) != needle[i]) return false;
  return true;
}

bool FindForward(const String& h, const String& s, int32_t* pos, int32_t start, bool upper) {
  if (pos) *pos = -1;
  int32_t n = s.GetLength(), len = h.GetLength();
  if (n == 0 || start < 0 || start >= len || start + n > len) return false;
  for (int32_t i = start; i <= len - n; ++i) {
    if (MatchAt(h.Units() + i, s.Units(), n, upper)) {
      if (pos) *pos = i;
      return true;
    }
  }
  return false;
}

bool FindBackward(const String& h, const String& s, int32_t* pos, int32_t start, bool upper) {
  if (pos) *pos = -1;
  int32_t n = s.GetLength(), len = h.GetLength();
  if (start == -1) start = len - n;
  if (start < 0 || start >= len || n > len) return false;
  int32_t i = start < len - n ? start : len - n;
  for (; i >= 0; --i) {
    if (MatchAt(h.Units() + i, s.Units(), n, upper)) {
      if (pos) *pos = i;
      return true;
    }
  }
  return false;
}

}  // namespace

bool String::FindFirst(const String& s, int32_t* pos, int32_t start) const {
  return FindForward(*this, s, pos, start, false);
}
bool String::FindLast(const String& s, int32_t* pos, int32_t start) const {
  return FindBackward(*this, s, pos, start, false);
}
bool String::FindFirstUpper(const String& s, int32_t* pos, int32_t start) const {
  return FindForward(*this, s, pos, start, true);
}
bool String::FindLastUpper(const String& s, int32_t* pos, int32_t start) const {
  return FindBackward(*this, s, pos, start, true);
}

bool String::FindFirstChar(char16_t unit, int32_t* pos, int32_t start) const {
  if (pos) *pos = -1;
  if (start < 0 || start >= length_) return false;
  for (int32_t i = start; i < length_; ++i) {
    if (buffer_[i] == unit) {
      if (pos) *pos = i;
      return true;
    }
  }
  return false;
}

bool String::FindLastChar(char16_t unit, int32_t* pos, int32_t start) const {
  if (pos) *pos = -1;
  if (start == -1) start = length_ - 1;
  if (start < 0 || start >= length_) return false;
  for (int32_t i = start; i >= 0; --i) {
    if (buffer_[i] == unit) {
      if (pos) *pos = i;
      return true;
    }
  }
  return false;
}

String String::ToUpper() const {
  String r(*this);
  for (int32_t i = 0; i < r.length_; ++i) r.buffer_[i] = ToUpperChar(r.buffer_[i]);
  return r;
}

String String::ToLower() const {
  String r(*this);
  for (int32_t i = 0; i < r.length_; ++i) r.buffer_[i] = ToLowerChar(r.buffer_[i]);
  return r;
}

int32_t String::ToInt32(bool* error) const {
  char* bytes = EncodeCopy(CodePage);
  if (!bytes) {
    if (error) *error = true;
    return 0;
  }
  int64_t value = 0;
  int32_t sign = 1;
  bool digits = false;
  for (const char* p = bytes; *p; ++p) {
    char c = *p;
    if (c >= '0' && c <= '9') {
      int64_t next = value * 10 + (c - '0');
      if (next > 2147483647LL) {
        if (error) *error = true;
        digits = true;
        break;
      }
      value = next;
      digits = true;
    } else if (digits) {
      break;
    } else {
      sign = c == '-' ? -1 : 1;
    }
  }
  FreeMem(bytes);
  if (!digits) {
    if (error) *error = true;
    return 0;
  }
  return static_cast<int32_t>(sign * value);
}

String String::FromInt64(int64_t v) {
  char tmp[32];
  std::snprintf(tmp, sizeof tmp, "%lld", static_cast<long long>(v));
  return String(tmp, SevenBit);
}
String String::FromUInt64(uint64_t v) {
  char tmp[32];
  std::snprintf(tmp, sizeof tmp, "%llu", static_cast<unsigned long long>(v));
  return String(tmp, SevenBit);
}
String String::FromInt32(int32_t v) { return FromInt64(v); }
String String::FromUInt32(uint32_t v) { return FromUInt64(v); }

String String::FromFloat(double value, int32_t digits, int32_t precision, bool exponent, char16_t fill) {
  const bool trim = precision < 0 || digits == -2;
  const int32_t givenPrecision = precision;
  if (digits < 0) digits = 0;
  if (precision < 0) precision = 3;
  int32_t width = digits + (exponent ? 4 : 0);
  if (givenPrecision == 0) width -= 1;
  char tmp[512];
  std::snprintf(tmp, sizeof tmp, exponent ? "%*.*E" : "%*.*f", width + precision + 1, precision, value);
  String s(tmp, SevenBit);
  int32_t blanks = 0;
  while (blanks < s.length_ && s.buffer_[blanks] == u' ') ++blanks;
  if (width != 0) {
    for (int32_t i = 0; i < blanks; ++i) s.buffer_[i] = fill;
    if (blanks > 0 && blanks < s.length_ && s.buffer_[blanks] == u'-') {
      s.buffer_[blanks] = fill;
      s.buffer_[0] = u'-';
    }
  } else if (blanks > 0) {
    s.Delete(0, blanks);
  }
  if (trim) {
    int32_t dot = -1;
    if (s.FindFirstChar(u'.', &dot, 0)) {
      int32_t e = -1;
      int32_t endPos = s.length_;
      if (exponent && s.FindFirstChar(u'E', &e, dot)) endPos = e;
      int32_t cut = endPos;
      while (cut > dot && (s.buffer_[cut - 1] == u'0' || s.buffer_[cut - 1] == u'.')) {
        --cut;
        if (s.buffer_[cut] == u'.') break;
      }
      s.Delete(cut, endPos - cut);
    }
    if (s.length_ == 2 && s.buffer_[0] == u'-' && s.buffer_[1] == u'0') s.Delete(0, 1);
  }
  return s;
}

namespace {
String VectorText(double x, double y, double z, int32_t precision) {
  String r(u"(");
  r.Append(String::FromFloat(x, -1, precision, false, u'0'));
  r.Append(String(u";"));
  r.Append(String::FromFloat(y, -1, precision, false, u'0'));
  r.Append(String(u";"));
  r.Append(String::FromFloat(z, -1, precision, false, u'0'));
  r.Append(String(u")"));
  return r;
}
}  // namespace

String String::FromVector32(const Vector32& v, int32_t precision) { return VectorText(v.x, v.y, v.z, precision); }
String String::FromVector64(const Vector& v, int32_t precision) { return VectorText(v.x, v.y, v.z, precision); }

int32_t String::GetEncodedLength(TextEncoding encoding) const {
  int32_t total = 0;
  uint8_t tmp[8];
  for (int32_t i = 0; i < length_; ++i) total += EncodeUnit(buffer_[i], encoding, tmp);
  return total;
}

int32_t String::Encode(char* buffer, int32_t size, TextEncoding encoding) const {
  if (!buffer || size <= 0) return 0;
  int32_t limit = size - 1, written = 0;
  uint8_t tmp[8];
  for (int32_t i = 0; i < length_ && written < limit; ++i) {
    int32_t n = EncodeUnit(buffer_[i], encoding, tmp);
    if (written + n > limit) {
      // A form that no longer fits: escapes and double bytes fall back to "_",
      // UTF-8 skips the unit and tries the next one.
      if (encoding == Utf8) continue;
      tmp[0] = '_';
      n = 1;
    }
    std::memcpy(buffer + written, tmp, static_cast<size_t>(n));
    written += n;
  }
  buffer[written] = 0;
  return written;
}

char* String::EncodeCopy(TextEncoding encoding) const {
  int32_t n = GetEncodedLength(encoding);
  if (n == 0) return nullptr;
  auto* out = static_cast<char*>(AllocMemClear(static_cast<int64_t>(n) + 2));
  if (!out) return nullptr;
  Encode(out, n + 1, encoding);
  return out;
}

void String::SetCString(const char* bytes, int32_t length, TextEncoding encoding) {
  if (!bytes) {
    length_ = 0;
    return;
  }
  if (length < 0) length = static_cast<int32_t>(std::strlen(bytes));
  if (length == 0) {
    length_ = 0;
    return;
  }
  const auto* b = reinterpret_cast<const uint8_t*>(bytes);
  int32_t count = CountDecodedChars(b, length, encoding);
  if (capacity_ < count) {
    auto* nb = static_cast<char16_t*>(AllocMemClear(static_cast<int64_t>(RoundUp16(count)) * 2));
    if (!nb) return;
    if (buffer_) FreeMem(buffer_);
    buffer_ = nb;
    capacity_ = RoundUp16(count);
  }
  int32_t pos = 0, i = 0;
  while (pos < length && i < count) buffer_[i++] = DecodeChar(b, &pos, length, encoding);
  length_ = i;
}

void String::SetUtf16(const char16_t* units, int32_t length) {
  if (!units) {
    length_ = 0;
    return;
  }
  if (length < 0) {
    length = 0;
    while (units[length]) ++length;
  }
  if (length == 0) {
    length_ = 0;
    return;
  }
  if (units >= buffer_ && units < buffer_ + capacity_) {
    String copy(units, length);
    Assign(copy);
    return;
  }
  if (capacity_ < length) {
    auto* nb = static_cast<char16_t*>(AllocMemClear(static_cast<int64_t>(RoundUp16(length)) * 2));
    if (!nb) return;
    if (buffer_) FreeMem(buffer_);
    buffer_ = nb;
    capacity_ = RoundUp16(length);
  }
  std::memcpy(buffer_, units, static_cast<size_t>(length) * 2);
  length_ = length;
}

void String::CopyToUtf16(char16_t* buffer, int32_t size) const {
  if (!buffer || size < 1) return;
  int32_t n = length_ < size ? length_ : size;
  if (n > 0) std::memcpy(buffer, buffer_, static_cast<size_t>(n) * 2);
  buffer[n < size ? n : size - 1] = 0;
}

char16_t* String::Utf16Copy() const {
  auto* out = static_cast<char16_t*>(AllocMemClear((static_cast<int64_t>(length_) + 1) * 2));
  if (!out) return nullptr;
  if (length_ > 0) std::memcpy(out, buffer_, static_cast<size_t>(length_) * 2);
  return out;
}

void String::CopyUtf16Units(char16_t* buffer, int32_t n) const {
  if (!buffer || n <= 0) return;
  int32_t k = n < length_ ? n : length_;
  if (k > 0) std::memcpy(buffer, buffer_, static_cast<size_t>(k) * 2);
}

}  // namespace Tessera
