// Code page, byte order, default font and local time.
#include "kx/kxplatform.h"

#include "kx/kxhoststate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "Win32Locale.h"
#include "Win32Text.h"
#include "ydfc/tools/NumberUtils.h"

namespace {

void Reverse(void* p, size_t n) {
  if (!p) return;
  auto* b = static_cast<uint8_t*>(p);
  std::reverse(b, b + n);
}

kx_system_time Now() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  kx_system_time s;
  s.year = uint16_t(local.tm_year + 1900);
  s.month = uint16_t(local.tm_mon + 1);
  s.day_of_week = uint16_t(local.tm_wday);
  s.day = uint16_t(local.tm_mday);
  s.hour = uint16_t(local.tm_hour);
  s.minute = uint16_t(local.tm_min);
  s.second = uint16_t(local.tm_sec);
  s.milliseconds = uint16_t(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return s;
}

}  // namespace

bool kx_is_cp1252_special(uint8_t b) {
  if (GetACP() != 1252) return false;
  return (b >= 128 && b <= 159) || b == 167 || b == 174 || b == 175 || b == 190 || b == 191 ||
         (b >= 203 && b <= 207) || b == 216 || b == 217 || (b >= 229 && b <= 239) || (b >= 241 && b <= 244);
}

bool kx_utf8_to_system_bytes(const TXString& s, std::string& bytes) {
  bytes.clear();
  std::string utf8 = s.GetStdString(kTXEncodingUTF8);
  if (utf8.size() > 1999) utf8.resize(1999);
  if (utf8.empty()) return true;
  int units = MultiByteToWideChar(65001, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  if (units <= 0) return false;
  std::vector<char16_t> wide(static_cast<size_t>(units));
  if (MultiByteToWideChar(65001, 0, utf8.data(), int(utf8.size()), wide.data(), units) != units) return false;
  int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return false;
  bytes.resize(size_t(size));
  if (WideCharToMultiByte(CP_ACP, 0, wide.data(), units, bytes.data(), size, nullptr, nullptr) != size) {
    bytes.clear();
    return false;
  }
  return true;
}

bool kx_utf8_to_system_codepage(TXString& s) {
  if (s.IsEmpty()) return true;
  if (s.GetLength() >= 2000) return false;
  std::string bytes;
  if (!kx_utf8_to_system_bytes(s, bytes)) return false;
  s = TXString(bytes, kTXEncodingUTF8);
  return true;
}

bool kx_system_codepage_to_utf8(TXString&) { return true; }

void kx_default_font_name(int32_t language, TXString& out) {
  out = language == 7 ? "MS UI Gothic" : (language == 10 ? "SimHei" : "Arial");
}
void kx_default_font_name(TXString& out) { kx_default_font_name(kx_get_language(), out); }

void kx_swap_bytes_2(void* p) { Reverse(p, 2); }
void kx_swap_bytes_4(void* p) { Reverse(p, 4); }
void kx_swap_bytes_8(void* p) { Reverse(p, 8); }
void kx_swap_bytes_10(void* p) { Reverse(p, 10); }
void kx_swap_bytes_2x4(void* p) {
  if (!p) return;
  Reverse(p, 4);
  Reverse(static_cast<uint8_t*>(p) + 4, 4);
}
void kx_swap_bytes_2x8(void* p) {
  if (!p) return;
  Reverse(p, 8);
  Reverse(static_cast<uint8_t*>(p) + 8, 8);
}

void kx_double_to_extended_be(uint8_t* buffer, double v) {
  if (!buffer) return;
  YDFC::Tools::Extended80 e;
  YDFC::Tools::DoubleToExtended(v, e);
  YDFC::Tools::ReverseExtendedBytes(e);
  std::copy(e.bytes, e.bytes + 10, buffer);
}

double kx_extended_be_to_double(uint8_t* buffer) {
  if (!buffer) return 0;
  YDFC::Tools::Extended80 e;
  std::copy(buffer, buffer + 10, e.bytes);
  YDFC::Tools::ReverseExtendedBytes(e);
  return YDFC::Tools::ExtendedToDouble(e);
}

void kx_date_text(const kx_system_time& t, int16_t format, TXString& out) {
  if (format < 0 || format > 2) {
    out = TXString("Illegal Format ") + TXString::FromInt64(format);
    return;
  }
  // The host writes the text: style 35 for format 0, style 19 for 1 and 2.
  out.Clear();
  if (gSDK)
    gSDK->FormatDateTime(format == 0 ? 35 : 19, t.year, t.month, t.day, t.hour, t.minute, t.second, out);
}
void kx_local_date_text(int16_t format, TXString& out) { kx_date_text(Now(), format, out); }
void kx_time_text(const kx_system_time& t, TXString& out) {
  const SYSTEMTIME st{t.year, t.month, t.day_of_week, t.day, t.hour, t.minute, t.second, t.milliseconds};
  char buffer[255];
  // The user's default locale, its own format.
  if (GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, buffer, int(sizeof buffer)) <= 0) buffer[0] = 0;
  out = TXString(std::string(buffer), kTXEncodingUTF8);
}
void kx_local_time_text(TXString& out) { kx_time_text(Now(), out); }
void kx_local_date(int16_t& year, int16_t& month, int16_t& day) {
  year = month = day = -1;
  kx_system_time t = Now();
  year = int16_t(t.year), month = int16_t(t.month), day = int16_t(t.day);
}
void kx_local_clock(int16_t& hour, int16_t& minute, int16_t& second) {
  hour = minute = second = 0;
  kx_system_time t = Now();
  hour = int16_t(t.hour), minute = int16_t(t.minute), second = int16_t(t.second);
}
double kx_now_ms() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return double(ms / 1000) * 1000 + double(ms % 1000);
}
