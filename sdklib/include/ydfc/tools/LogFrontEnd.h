// The log front end: lines and structured entries sent to the host's log
// service, a monotonic stopwatch, a scope timer that reports slow work, sets
// of channel numbers and a per-category channel. Every call queries the
// service afresh and sends nothing when the host has none.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "ILogService.h"
#include "TXString.h"

namespace YDFC::Tools {

// Entry types: 2 "ERROR", 1 "WARN", any other "INFO".
inline constexpr int16_t kLogTypeInfo = 0;
inline constexpr int16_t kLogTypeWarning = 1;
inline constexpr int16_t kLogTypeError = 2;
// The longest text a line carries; longer ones are cut.
inline constexpr int kLogTextMax = 1023;

// Formats into a 1,024-character buffer, at most 1,023 characters and the
// terminating NUL. The buffer is zeroed first: what a failing formatter
// leaves in it is then always a terminated text of what it wrote, never
// bytes of the stack. Answers the formatter's result (negative on an error,
// else the length the whole text would have).
int FormatBounded(char (&buffer)[kLogTextMax + 1], const char* format, va_list args);
void LogTextAtLevel(uint16_t channel, uint8_t level, const char* text);
void LogText0(uint16_t channel, const char* text);
void LogText1(uint16_t channel, const char* text);
int LogFormatV(uint16_t channel, uint8_t level, const char* format, va_list args);
int LogFormat0(uint16_t channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
int LogFormat1(uint16_t channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
// "TIMER: <seconds> sec | " and the format, expanded with the arguments.
void LogTimer(uint16_t channel, double seconds, const char* format, ...);
TXString LogTypeName(int16_t type);
void SendLogEntry(uint16_t channel, int16_t type, const TXString& category, const TXString& message);
void SendTimedLogEntry(uint16_t channel, int16_t type, double seconds, const TXString& category,
                       const TXString& message);
void SendLogEntryF(uint16_t channel, int16_t type, const TXString& category, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void SendTimedLogEntryF(uint16_t channel, int16_t type, double seconds, const TXString& category,
                        const char* format, va_list args);
void SendLogFields(uint16_t channel, int16_t type, const TXString& category, LogRecord record);
void SendTimedLogFields(uint16_t channel, int16_t type, double seconds, const TXString& category, LogRecord record);
void SendLogRecord(uint16_t channel, const LogRecord& record);
// True when value is one of the further values before the closing 0.
bool IsOneOf(int32_t value, ...);

// A reading of the monotonic clock, in nanoseconds.
struct PerfCounter {
  int64_t reading = 0;
  int64_t reserved = 0;
};
static_assert(sizeof(PerfCounter) == 16);

void StartPerfCounter(PerfCounter& counter);
void RestartPerfCounter(PerfCounter& counter);
double ElapsedSeconds(PerfCounter& counter, bool restart);
double SecondsBetween(const PerfCounter& start, const PerfCounter& end);

// Channels 0 to 2047, one bit each.
class LogChannelSet {
 public:
  static constexpr uint16_t kChannels = 2048;
  LogChannelSet() = default;
  LogChannelSet(uint16_t c0, uint16_t c1 = kChannels, uint16_t c2 = kChannels, uint16_t c3 = kChannels,
                uint16_t c4 = kChannels, uint16_t c5 = kChannels, uint16_t c6 = kChannels, uint16_t c7 = kChannels,
                uint16_t c8 = kChannels, uint16_t c9 = kChannels);
  void Clear();
  void Assign(const LogChannelSet& other) { *this = other; }
  bool Contains(uint16_t channel) const;
  void Add(uint16_t channel);
  void Remove(uint16_t channel);
  void AddAll(const LogChannelSet& other);
  void RemoveAll(const LogChannelSet& other);

 private:
  uint32_t fWords[kChannels / 32] = {};
};

// A category's channel and entry type.
struct LogChannel {
  TXString category;
  uint16_t channel = 0;
  int16_t type = kLogTypeInfo;

  void Log(const TXString& message) const;
  void LogF(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  void LogTimed(double seconds, const TXString& message) const;
  void LogTimedF(double seconds, const char* format, ...) const __attribute__((format(printf, 3, 4)));
  void LogFields(LogRecord record) const;
  void LogTimedFields(double seconds, LogRecord record) const;
};

// Reports the scope's duration on its channel when it took longer than the
// threshold. The text is not copied and must outlive the timer.
class LogScopeTimer {
 public:
  LogScopeTimer(uint16_t channel, const char* text, double thresholdSeconds);
  ~LogScopeTimer();
  LogScopeTimer(const LogScopeTimer&) = delete;
  LogScopeTimer& operator=(const LogScopeTimer&) = delete;

 private:
  uint16_t fChannel;
  const char* fText;
  double fThreshold;
  PerfCounter* fCounter;
};

}  // namespace YDFC::Tools
