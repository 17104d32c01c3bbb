// The host's date formatting. Its styles are fixed and the same in every
// language, so what a plug-in writes does not change with the machine:
// style 35 is the date and the time of day ("2026-03-07 09:05:41"), style 19
// the date alone ("2026-03-07"). Any other style, or a date or time that
// does not exist, is refused with an empty text.
#include <cstdio>

#include "ISDK.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

constexpr int16_t kDateAndTimeStyle = 35;
constexpr int16_t kDateStyle = 19;

bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  if (day < 1 || day > DaysInMonth(year, month)) return false;
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

bool FormatDateTime(int16_t style, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                    int32_t second, TXString& out) {
  out.Clear();
  if ((style != kDateAndTimeStyle && style != kDateStyle) || !IsValid(year, month, day, hour, minute, second))
    return false;
  char buffer[32];
  if (style == kDateAndTimeStyle)
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", int(year), int(month), int(day),
                  int(hour), int(minute), int(second));
  else
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", int(year), int(month), int(day));
  out = buffer;
  return true;
}

void InstallDateTimes(Host& host) { host.SDK().On<YDFC::SDKOps::FormatDateTime>(&FormatDateTime); }

HostPart partDateTimes("date formatting", &InstallDateTimes);

}  // namespace
}  // namespace ydhost
