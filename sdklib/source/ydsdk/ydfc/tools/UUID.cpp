// 16-byte identifiers: creation, conversion, text forms.
#include <cstring>

#include "Win32Rpc.h"
#include "ydfc/math/HexPair.h"
#include "ydfc/tools/NumberUtils.h"

namespace YDFC::Tools {

void NewUUID(YDUUID& out) {
  GUID guid{};
  UuidCreateSequential(&guid);
  GUIDToUUIDBytes(guid, out);
}

void GUIDToUUIDBytes(const GUID& g, YDUUID& out) {
  out.bytes[0] = uint8_t(g.Data1 >> 24), out.bytes[1] = uint8_t(g.Data1 >> 16);
  out.bytes[2] = uint8_t(g.Data1 >> 8), out.bytes[3] = uint8_t(g.Data1);
  out.bytes[4] = uint8_t(g.Data2 >> 8), out.bytes[5] = uint8_t(g.Data2);
  out.bytes[6] = uint8_t(g.Data3 >> 8), out.bytes[7] = uint8_t(g.Data3);
  std::memcpy(out.bytes + 8, g.Data4, 8);
}

void UUIDFromBigEndianBytes(const YDUUID& u, GUID& out) {
  const uint8_t* b = u.bytes;
  out.Data1 = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
  out.Data2 = uint16_t(b[4] << 8 | b[5]);
  out.Data3 = uint16_t(b[6] << 8 | b[7]);
  std::memcpy(out.Data4, b + 8, 8);
}

namespace {
void PutLE(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}
uint32_t GetLE(const uint8_t* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24; }
}  // namespace

void UUIDFromInts(uint32_t a, uint32_t b, uint32_t c, uint32_t d, YDUUID& out) {
  PutLE(out.bytes, a), PutLE(out.bytes + 4, b), PutLE(out.bytes + 8, c), PutLE(out.bytes + 12, d);
}
void UUIDToInts(const YDUUID& u, uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d) {
  a = GetLE(u.bytes), b = GetLE(u.bytes + 4), c = GetLE(u.bytes + 8), d = GetLE(u.bytes + 12);
}
void UUIDFromBytes(const void* bytes, size_t count, YDUUID& out) {
  out = YDUUID{};
  if (bytes) std::memcpy(out.bytes, bytes, count < 16 ? count : 16);
}
size_t UUIDCopyTo(const YDUUID& u, void* buffer, size_t size) {
  if (!buffer) return 0;
  auto* b = static_cast<uint8_t*>(buffer);
  for (size_t i = 0; i < size; ++i) b[i] = i < 16 ? u.bytes[i] : 0;
  return size;
}
bool UUIDEqual(const YDUUID& a, const YDUUID& b) { return std::memcmp(a.bytes, b.bytes, 16) == 0; }

void UUIDFromText(const TXString& text, YDUUID& out) {
  bool shaped = text.GetLength() == 38 && text.GetAt(size_t(0)) == u'{' && text.GetAt(size_t(9)) == u'-' &&
                text.GetAt(size_t(14)) == u'-' && text.GetAt(size_t(19)) == u'-' && text.GetAt(size_t(24)) == u'-' &&
                text.GetAt(size_t(37)) == u'}';
  if (!shaped) {
    NewUUID(out);
    return;
  }
  static const size_t positions[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};
  for (size_t k = 0; k < 16; ++k) {
    char16_t hi = text.GetAt(positions[k]), lo = text.GetAt(positions[k] + 1);
    char pair[2] = {hi < 128 ? char(hi) : '0', lo < 128 ? char(lo) : '0'};
    out.bytes[k] = uint8_t(YDFC::Math::HexPairToByte(pair));
  }
}

TXString UUIDToText(const YDUUID& u, bool braces) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  if (braces) s += '{';
  for (int k = 0; k < 16; ++k) {
    s += digits[u.bytes[k] >> 4];
    s += digits[u.bytes[k] & 15];
    if (k == 3 || k == 5 || k == 7 || k == 9) s += '-';
  }
  if (braces) s += '}';
  return TXString(s);
}
TXString UUIDToText(const YDUUID& u) { return UUIDToText(u, true); }

void EncodeUUID(const YDUUID& u, TXString& out, const TXString& alphabet) {
  out.Clear();
  size_t n = alphabet.GetLength();
  // With no alphabet there are no digits to write.
  if (n == 0) return;
  std::string s;
  for (int w = 0; w < 4; ++w) {
    uint32_t word = GetLE(u.bytes + 4 * w);
    for (int d = 0; d < 6; ++d) {
      s += char(alphabet.GetAt(size_t(word % n)) & 0xFF);
      word = uint32_t(word / n);
    }
  }
  out = TXString(s.c_str(), s.size(), kTXEncodingMac);
}

}  // namespace YDFC::Tools
