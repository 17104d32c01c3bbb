// Exact scene times, calendar dates and the date-time value type.
#pragma once

#include <cstdint>

#include "tessera/String.h"

namespace Tessera {

class HyperFile;
class ParamPath;
class GeData;

// A time as a reduced fraction of seconds.
class BaseTime {
 public:
  BaseTime() = default;
  BaseTime(double numerator, double denominator);  // the fraction constructor
  static BaseTime FromFraction(double numerator, double denominator) { return BaseTime(numerator, denominator); }
  static BaseTime FromSeconds(double seconds);

  double ToSeconds() const { return den_ == 0 ? 0.0 : num_ / den_; }
  double GetNumerator() const { return num_; }
  double GetDenominator() const { return den_; }
  void SetNumerator(double n) { num_ = n; }
  void SetDenominator(double d);
  int32_t ToFrame(double rate) const;
  void SnapToFrame(double rate);
  int32_t Compare(const BaseTime& other) const;

  static bool IsEqual(const BaseTime& a, const BaseTime& b) { return a.Compare(b) == 0; }
  static bool NotEqual(const BaseTime& a, const BaseTime& b) { return a.Compare(b) != 0; }
  static bool IsLess(const BaseTime& a, const BaseTime& b) { return a.Compare(b) < 0; }
  static bool IsGreater(const BaseTime& a, const BaseTime& b) { return a.Compare(b) > 0; }
  bool operator==(const BaseTime& o) const { return Compare(o) == 0; }
  bool operator!=(const BaseTime& o) const { return Compare(o) != 0; }
  bool operator<(const BaseTime& o) const { return Compare(o) < 0; }
  bool operator>(const BaseTime& o) const { return Compare(o) > 0; }
  bool operator<=(const BaseTime& o) const { return Compare(o) <= 0; }
  bool operator>=(const BaseTime& o) const { return Compare(o) >= 0; }

 private:
  void Reduce();
  double num_ = 0;
  double den_ = 1;
};

// A calendar date and time; years before 1 are negative (no year 0).
struct DateTime {
  int32_t year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  bool operator==(const DateTime& o) const;
  bool operator!=(const DateTime& o) const { return !(*this == o); }
  bool operator<(const DateTime& o) const { return Compare(o) < 0; }
  bool operator>(const DateTime& o) const { return Compare(o) > 0; }
  bool operator<=(const DateTime& o) const { return Compare(o) <= 0; }
  bool operator>=(const DateTime& o) const { return Compare(o) >= 0; }
  int32_t Compare(const DateTime& o) const;

  double ToJulianDay() const;
  static DateTime FromJulianDay(double x);
  static void GetLocalNow(DateTime* out);
  static bool GetUtcNow(DateTime* out);
  bool LocalToUtc(DateTime* out) const;
  bool UtcToLocal(DateTime* out) const;
};

// 0 = Monday ... 6 = Sunday; -1 (second form: 0) for a month outside 1-12 or
// a year outside 1700-2299.
int32_t DayOfWeek(int32_t year, int32_t month, int32_t day);
int32_t DayOfWeekOrZero(int32_t year, int32_t month, int32_t day);
bool IsLeapYear(int32_t year);
String FormatDate(const char* format, const DateTime& dt);
uint8_t* NewUniqueId(uint8_t out[16]);
void CopyDateTimeParts(DateTime* dst, const DateTime& src, bool date, bool time);
uint32_t DateTimeToSeconds(const DateTime* local);
DateTime DateTimeFromSeconds(const DateTime& dt, uint32_t seconds, bool date, bool time);

// The date-time value type (custom data type 1009398) of the typed value.
namespace DateTimeData {
constexpr int32_t kTypeId = 1009398;
void* Alloc();
void Free(void* payload);
bool Copy(const void* src, void* dst);
int32_t Compare(const void* a, const void* b);
bool Write(const void* payload, HyperFile* hf);
bool Read(void* payload, HyperFile* hf, int32_t level);
bool GetSubParameter(const void* payload, const ParamPath& path, GeData* out, int32_t* flags);
bool SetSubParameter(void* payload, const ParamPath& path, const GeData& value, int32_t* flags);
}  // namespace DateTimeData

}  // namespace Tessera
