// Exact scene times as reduced fractions, calendar dates, Julian day numbers,
// local time and UTC, and the date-time value type.
#include <cmath>
#include <cstring>
#include <ctime>
#include <mutex>

#include "tessera/BaseTime.h"
#include "tessera/DebugStop.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/ParamPath.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_basetime";

// The C run time's time-zone data is set up once, before the first
// conversion that needs it. The POSIX forms stand for the 64-bit run-time
// functions of the library's first platform: tzset for _tzset, mktime and
// localtime_r on a 64-bit time_t for _mktime64 and _localtime64, and the
// zone's offset with daylight saving (tm_gmtoff) for the bias and _dstbias.
void EnsureTimeZone() {
  static std::once_flag once;
  std::call_once(once, [] { tzset(); });
}

// The C structure counts years from 1900 and months from 0. The caller picks isdst: 1 reads the
// fields as daylight saving time, 0 as standard time, and -1 lets the run time decide.
std::tm ToTm(const DateTime& d, int isdst) {
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = d.hour;
  tm.tm_min = d.minute;
  tm.tm_sec = d.second;
  tm.tm_isdst = isdst;
  return tm;
}

// The sign is kept: Frac(-1.25) is -0.25.
double Frac(double x) { return x - std::trunc(x); }

}  // namespace

// ---------------------------------------------------------------------------
// BaseTime

BaseTime::BaseTime(double n, double d) {
  // Both parts are rounded to whole numbers without their signs, and the sign then goes on the
  // numerator alone. BaseTime(-50, 100) becomes 50 and 100, then -50/100, and Reduce leaves -1/2.
  num_ = std::floor(std::fabs(n) + 0.5);
  den_ = std::floor(std::fabs(d) + 0.5);
  if (den_ < 1) {
    DebugStop(__LINE__, kSource);
    den_ = 1;
  }
  if ((n >= 0) != (d >= 0)) num_ = -num_;
  Reduce();
}

BaseTime BaseTime::FromSeconds(double s) {
  // The clamp keeps the numerator, counted in thousandths, within 1e18, the same bound Reduce
  // scales to. 1.5 seconds becomes 1500/1000 and reduces to 3/2.
  if (s > 1e15) s = 1e15;
  if (s < -1e15) s = -1e15;
  BaseTime t;
  t.num_ = std::floor(s * 1000 + 0.5);
  t.den_ = 1000;
  t.Reduce();
  return t;
}

// Only the denominator changes. The numerator is not rescaled and Reduce is not run, so the time
// itself becomes a different one.
void BaseTime::SetDenominator(double d) {
  if (d < 1) {
    DebugStop(__LINE__, kSource);
    d = 1;
  }
  den_ = d;
}

int32_t BaseTime::ToFrame(double rate) const {
  double fd = std::floor(den_);
  if (fd == 0) return 0;
  // The product is floored first and the cast then cuts towards zero. 3/2 at rate 25 gives 37.5,
  // then 37, then 18.5 and frame 18; -1/2 gives -13, then -6.5 and frame -6.
  double v = std::floor(rate * num_) / fd;
  // Written as a negated range test so that NaN also ends in 0; casting such a value to int32_t
  // would be undefined.
  if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
  return static_cast<int32_t>(v);
}

void BaseTime::SnapToFrame(double rate) {
  if (rate < 1) {
    DebugStop(__LINE__, kSource);
    rate = 1;
  }
  double fd = std::floor(den_);
  // Floors twice, so negative times go down to the earlier frame, unlike the cast in ToFrame. 3/2
  // at rate 25 becomes 18/25, while -1/2 becomes -7/25.
  num_ = fd != 0 ? std::floor(std::floor(rate * num_) / fd) : 0;
  den_ = std::floor(rate);
  Reduce();
}

int32_t BaseTime::Compare(const BaseTime& o) const {
  if (num_ == o.num_ && den_ == o.den_) return 0;
  // Cross-multiplying avoids a division and gives the right order as long as both denominators are
  // positive: 3/2 against 18/25 compares 75 with 36.
  double a = std::floor(num_ * o.den_);
  double b = std::floor(den_ * o.num_);
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}

// Divides both parts by their greatest common divisor, with integers when both fit in 32 bits and
// with doubles otherwise. Near-zero parts give the standard zero, 0/1.
void BaseTime::Reduce() {
  if (std::fabs(num_) < 0.001 || std::fabs(den_) < 0.001) {
    num_ = 0;
    den_ = 1;
    return;
  }
  if (std::fabs(num_) < 2147483520.0 && std::fabs(den_) < 2147483520.0) {
    int32_t n = static_cast<int32_t>(std::fabs(num_));
    int32_t d = static_cast<int32_t>(std::fabs(den_));
    // A denominator between 0.001 and 1 is cut to 0 by the cast, so it has no usable divisor and
    // the time becomes zero.
    if (d == 0) {
      num_ = 0;
      den_ = 1;
      return;
    }
    int32_t a = n, b = d;
    // Euclid's algorithm: for 1500 and 1000 the remainders are 500 and 0, so 500 is left in a and
    // the result is 3/2.
    while (b != 0) {
      int32_t t = a % b;
      a = b;
      b = t;
    }
    if (a != 0) {
      num_ /= a;
      den_ /= a;
    }
    return;
  }
  double mag = std::fmax(std::fabs(num_), std::fabs(den_));
  double f = 1e18 / mag;
  // Larger values are scaled down together, which keeps their ratio but may round the parts.
  if (f < 1) {
    num_ *= f;
    den_ *= f;
  }
  if (std::fabs(den_) < 1) den_ = 1;
  double a = std::fabs(num_), b = std::fabs(den_);
  for (int guard = 0; guard < 4096 && b > 0; ++guard) {
    double r = std::fmod(a, b);
    // A remainder below 0.5 counts as zero, since scaled values need not be whole; b then holds
    // the divisor. The negated test also stops on NaN, and the guard bounds the loop.
    if (!(r >= 0.5)) break;
    a = b;
    b = r;
  }
  if (b > 0) {
    num_ /= b;
    den_ /= b;
  }
}

// ---------------------------------------------------------------------------
// DateTime

bool DateTime::operator==(const DateTime& o) const {
  return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute &&
         second == o.second;
}

// Only the sign of the result has a meaning; its size is the difference of the first field that
// differs.
int32_t DateTime::Compare(const DateTime& o) const {
  if (year != o.year) return year - o.year;
  if (month != o.month) return month - o.month;
  if (day != o.day) return day - o.day;
  if (hour != o.hour) return hour - o.hour;
  if (minute != o.minute) return minute - o.minute;
  return second - o.second;
}

// Whole numbers fall on midnight here, not on noon. For 1 January 1970 the sum is 428 + 719177 + 1
// + 1720995 = 2440601, and the calendar correction of 2 - 19 + 4 makes it 2440588. January and
// February count as months of the year before.
double DateTime::ToJulianDay() const {
  double c = std::floor((month + (month < 3 ? 13 : 1)) * 30.6001);
  // There is no year zero: year -1 is counted as 0, and FromJulianDay steps back over the gap in
  // the same way.
  double yp = year + (year < 0 ? 1 : 0) - (month < 3 ? 1 : 0);
  double e = std::floor(yp * 365.25);
  double j = std::trunc(c + e + day + 1720995);
  // The limit is 15 October 1582, the first Gregorian day: 1582 * 372 + 10 * 31 + 15 = 588829.
  // Earlier dates stay in the Julian calendar.
  if (int64_t(year) * 372 + int64_t(month) * 31 + day >= 588829) {
    double g = std::trunc(yp * 0.01);
    j = j + 2 - g + std::trunc(g * 0.25);
  }
  return j + ((second / 60.0 + minute) / 60.0 + hour) / 24.0;
}

DateTime DateTime::FromJulianDay(double x) {
  DateTime r;
  for (int attempt = 0; attempt < 2; ++attempt) {
    double a;
    // The same calendar change as in ToJulianDay, here as a day number; the two limits must agree
    // or dates near it would not convert back.
    if (x >= 2299161) {
      double b = std::trunc((x - 1867216 - 0.25) / 36524.25);
      a = std::trunc(x) + b - std::trunc(b * 0.25) + 1;
    } else {
      a = std::trunc(x);
    }
    double b = std::trunc((a - 2438346 - 122.1) / 365.25 + 6680);
    double c = std::trunc(b * 365 + b * 0.25);
    double d = std::trunc((a - c + 1524) / 30.6001);
    r.month = static_cast<int32_t>(d - 1 > 12 ? d - 13 : d - 1);
    r.day = static_cast<int32_t>(a - std::trunc(d * 30.6001) - c + 1524);
    r.year = static_cast<int32_t>(r.month > 2 ? b - 4716 : b - 4715);
    if (r.year <= 0) --r.year;
    double h = Frac(x) * 24;
    r.hour = static_cast<int32_t>(std::trunc(h));
    double m = Frac(h) * 60;
    r.minute = static_cast<int32_t>(std::trunc(m));
    r.second = static_cast<int32_t>(std::trunc(Frac(m) * 60 + 0.5));
    // Rounding can give 60 seconds. The moment is then moved on by a tenth of a second and
    // converted again, so 59.95 rolls into the next minute with all fields carried. 59.6 still
    // rounds to 60 and is held at 59.
    if (r.second < 60) break;
    if (attempt == 0) {
      x += 1.1574074074074074e-6;
    } else {
      r.second = 59;
    }
  }
  if (r.second > 59) r.second = 59;
  return r;
}

void DateTime::GetLocalNow(DateTime* out) {
  if (!out) return;
  EnsureTimeZone();
  AppLocalNow(*out);
}

bool DateTime::GetUtcNow(DateTime* out) {
  DateTime now;
  GetLocalNow(&now);
  // When the conversion fails, out holds the local time and the result is false.
  return now.LocalToUtc(out);
}

bool DateTime::LocalToUtc(DateTime* out) const {
  EnsureTimeZone();
  double j = ToJulianDay();
  // The accepted span runs from 02:00:01 on 1 January 1970 to 19:00 on 18 January 2038. Outside it
  // the local time is handed back unchanged with false.
  if (j < 2440588.0833449075 || j > 2465442.7916666665) {
    *out = *this;
    return false;
  }
  // Daylight saving is tried first. If it was not in force, mktime shifts the hour, for example 12
  // to 11, and the changed hour triggers a second try as standard time. The structure is rebuilt
  // for that because mktime has altered it.
  std::tm tm = ToTm(*this, 1);
  std::time_t t = std::mktime(&tm);
  if (t < 0 || tm.tm_hour != hour) {
    tm = ToTm(*this, 0);
    t = std::mktime(&tm);
  }
  std::tm utc{};
  if (t < 0 || !gmtime_r(&t, &utc)) {
    DebugStop(__LINE__, kSource);
    *out = *this;
    return false;
  }
  out->year = utc.tm_year + 1900;
  out->month = utc.tm_mon + 1;
  out->day = utc.tm_mday;
  out->hour = utc.tm_hour;
  out->minute = utc.tm_min;
  out->second = utc.tm_sec;
  return true;
}

bool DateTime::UtcToLocal(DateTime* out) const {
  EnsureTimeZone();
  double j = ToJulianDay();
  std::tm tm = ToTm(*this, -1);
  // The call is made for the offset it stores in tm_gmtoff; the seconds it returns serve only as a
  // failure test. An offset of 3600 gives h = -1, which adds one hour to j.
  if (std::mktime(&tm) == static_cast<std::time_t>(-1)) {
    DebugStop(__LINE__, kSource);
    *out = *this;
    return false;
  }
  // Hours of UTC minus local time, daylight saving included as the run time
  // decided it for that moment.
  double h = -static_cast<double>(tm.tm_gmtoff) / 3600.0;
  *out = FromJulianDay(j - h / 24.0);
  return true;
}

// Monday is 0 and Sunday 6; an invalid month or a year outside 1700 to 2299 gives -1. For 1
// January 1970: 14 + 3 + 6 + 1 = 24, plus 1 for the century is 25, modulo 7 is 4, and the last
// step gives 3, a Thursday.
int32_t DayOfWeek(int32_t year, int32_t month, int32_t day) {
  static const int32_t kOffsets[12] = {6, 2, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 1 || month > 12 || year < 1700 || year > 2299) return -1;
  int32_t y = (year % 100) % 28;
  int32_t d = y + y / 4 + kOffsets[month - 1] + day;
  // The month offsets assume the leap day has passed, so January and February of a leap year take
  // one off.
  if (month <= 2 && IsLeapYear(year)) d -= 1;
  static const int32_t kCentury[6] = {5, 3, 1, 0, -2, -4};
  d += kCentury[(year - 1700) / 100];
  d %= 7;
  // The century term can push the sum below zero: 1 May 2200 gives 1 - 4 = -3, and % keeps that
  // sign.
  if (d < 0) d += 7;
  return (d + 6) % 7;
}

// An unsupported date comes back as 0, which cannot be told apart from a Monday.
int32_t DayOfWeekOrZero(int32_t year, int32_t month, int32_t day) {
  int32_t d = DayOfWeek(year, month, day);
  return d < 0 ? 0 : d;
}

bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

String FormatDate(const char* format, const DateTime& dt) {
  EnsureTimeZone();
  std::tm tm = ToTm(dt, 0);
  // strftime takes the weekday from the structure and does not work it out. DayOfWeek starts on
  // Monday and tm_wday on Sunday, hence the shift by one.
  tm.tm_wday = (DayOfWeekOrZero(dt.year, dt.month, dt.day) + 1) % 7;
  char buffer[512];
  size_t n = std::strftime(buffer, sizeof buffer, format ? format : "", &tm);
  // strftime returns 0 when the text does not fit, and the buffer content is then unspecified. The
  // terminator at position 0 turns that case into an empty string.
  buffer[n < sizeof buffer ? n : sizeof buffer - 1] = 0;
  return String(buffer, CodePage);
}

uint8_t* NewUniqueId(uint8_t out[16]) {
  std::memset(out, 0, 16);
  if (!AppNewGuid(out)) {
    // Cleared again because a failed call may have written some of the bytes.
    std::memset(out, 0, 16);
    DebugStop(__LINE__, kSource);
  }
  return out;
}

void CopyDateTimeParts(DateTime* dst, const DateTime& src, bool date, bool time) {
  if (!dst) return;
  if (date) {
    dst->year = src.year;
    dst->month = src.month;
    dst->day = src.day;
  }
  if (time) {
    dst->hour = src.hour;
    dst->minute = src.minute;
    dst->second = src.second;
  }
}

// Uses the same two tries as LocalToUtc but has no range test. A null pointer gives 0xFFFFFFFF,
// and so does a final -1 from mktime.
uint32_t DateTimeToSeconds(const DateTime* local) {
  if (!local) return 0xFFFFFFFFu;
  EnsureTimeZone();
  std::tm tm = ToTm(*local, 1);
  std::time_t t = std::mktime(&tm);
  if (tm.tm_hour != local->hour) {
    tm = ToTm(*local, 0);
    t = std::mktime(&tm);
  }
  return static_cast<uint32_t>(t);
}

// Fields not asked for keep their values from dt, and if localtime_r fails all of them do. The
// seconds are widened as unsigned, so values from 0x80000000 up mean times after January 2038, not
// before 1970.
DateTime DateTimeFromSeconds(const DateTime& dt, uint32_t seconds, bool date, bool time) {
  EnsureTimeZone();
  DateTime r = dt;
  std::time_t t = static_cast<std::time_t>(static_cast<uint64_t>(seconds));
  std::tm tm{};
  if (localtime_r(&t, &tm)) {
    if (date) {
      r.year = tm.tm_year + 1900;
      r.month = tm.tm_mon + 1;
      r.day = tm.tm_mday;
    }
    if (time) {
      r.hour = tm.tm_hour;
      r.minute = tm.tm_min;
      r.second = tm.tm_sec;
    }
  }
  return r;
}

// ---------------------------------------------------------------------------
// The date-time value type

namespace DateTimeData {

// The block comes from AllocMemClear and so has to go back through Free below, not through delete.
// The result is null when memory is short.
void* Alloc() {
  void* p = AllocMemClear(sizeof(DateTime));
  if (p) new (p) DateTime();
  return p;
}

void Free(void* payload) {
  if (payload) FreeMem(payload);
}

bool Copy(const void* src, void* dst) {
  if (!src || !dst) return false;
  *static_cast<DateTime*>(dst) = *static_cast<const DateTime*>(src);
  return true;
}

// Tests equality only: 1 means different and says nothing about which is later. A null on either
// side counts as equal.
int32_t Compare(const void* a, const void* b) {
  if (!a || !b) return 0;
  return *static_cast<const DateTime*>(a) == *static_cast<const DateTime*>(b) ? 0 : 1;
}

// Six 32-bit values without a header; Read takes them in this same order.
bool Write(const void* payload, HyperFile* hf) {
  const auto* d = static_cast<const DateTime*>(payload);
  hf->WriteInt32(d->year);
  hf->WriteInt32(d->month);
  hf->WriteInt32(d->day);
  hf->WriteInt32(d->hour);
  hf->WriteInt32(d->minute);
  hf->WriteInt32(d->second);
  return true;
}

bool Read(void* payload, HyperFile* hf, int32_t) {
  auto* d = static_cast<DateTime*>(payload);
  hf->ReadInt32(&d->year);
  hf->ReadInt32(&d->month);
  hf->ReadInt32(&d->day);
  hf->ReadInt32(&d->hour);
  hf->ReadInt32(&d->minute);
  hf->ReadInt32(&d->second);
  return true;
}

bool GetSubParameter(const void* payload, const ParamPath& path, GeData* out, int32_t* flags) {
  if (!payload) return false;
  double j = static_cast<const DateTime*>(payload)->ToJulianDay();
  int32_t id = path.GetLevel(0).id;
  // Id 10001 is the time of day as a fraction of a day, so noon is 0.5. Id 10002 is the number of
  // days since 1 January 1970, whose day number is 2440588.
  if (id == 10001) out->SetFloat(j - std::trunc(j));
  if (id == 10002) out->SetInt(static_cast<int32_t>(std::trunc(j) - 2440588));
  if (flags) *flags |= 2;
  return true;
}

bool SetSubParameter(void* payload, const ParamPath& path, const GeData& value, int32_t* flags) {
  if (!payload) return false;
  auto* d = static_cast<DateTime*>(payload);
  double j = d->ToJulianDay();
  int32_t id = path.GetLevel(0).id;
  // Each id replaces one half of the day number and keeps the other. Setting 10001 to 0.5 moves
  // the time to noon on the same date; setting 10002 to 1 gives 2 January 1970 at the same time.
  if (id == 10001) j = std::trunc(j) + value.GetFloat();
  if (id == 10002) j = value.GetFloat() + (j - std::trunc(j)) + 2440588;
  *d = DateTime::FromJulianDay(j);
  if (flags) *flags |= 2;
  return true;
}

}  // namespace DateTimeData
}  // namespace Tessera
