// The log front end over the host's log service.
#include "ydfc/tools/LogFrontEnd.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "HostQuery.h"
#include "Win32Time.h"

namespace YDFC::Tools {

namespace {

// The host link is refreshed before every query, as the entry call does.
YCOMPtr<ILogService> LogService() {
  if (gHostCallBack) ModuleInit(gHostCallBack);
  return QueryHostInterface<ILogService>(IID_ILogService);
}

// Built when the module is loaded; LogTypeName hands out copies.
const TXString gLogTypeError("ERROR"), gLogTypeWarning("WARN"), gLogTypeInfo("INFO");

// Any type other than error and warning, including an unknown number, reads as INFO.
const TXString& TypeName(int16_t type) {
  return type == kLogTypeError ? gLogTypeError : type == kLogTypeWarning ? gLogTypeWarning : gLogTypeInfo;
}

void AddHeader(LogRecord& record, int16_t type, const TXString& category) {
  record.emplace(TXString("cat"), LogValue(category));
  record.emplace(TXString("type"), LogValue(LogTypeName(type)));
}

// A formatter error gives an empty message. A longer text is cut to kLogTextMax characters, since
// the buffer has room for just one more, the terminator.
TXString FormatMessage(const char* format, va_list args) {
  char buffer[kLogTextMax + 1];
  return FormatBounded(buffer, format, args) < 0 ? TXString() : TXString(buffer);
}

}  // namespace

// Returns what vsnprintf returns: the length the whole text would need, which may exceed the
// buffer, or a negative number on error. A caller must check it against kLogTextMax before using
// it as an index.
int FormatBounded(char (&buffer)[kLogTextMax + 1], const char* format, va_list args) {
  // Zeroing first means that a null format still leaves a terminated, empty string behind.
  std::memset(buffer, 0, sizeof buffer);
  if (!format) return 0;
  return std::vsnprintf(buffer, sizeof buffer, format, args);
}

// Without a log service the text is dropped silently, and a null text is sent as an empty string.
void LogTextAtLevel(uint16_t channel, uint8_t level, const char* text) {
  if (YCOMPtr<ILogService> service = LogService()) service->LogText(channel, level, text ? text : "");
}
void LogText0(uint16_t channel, const char* text) { LogTextAtLevel(channel, 0, text); }
void LogText1(uint16_t channel, const char* text) { LogTextAtLevel(channel, 1, text); }

// Returns the clipped length, or 0 when the text is empty or the format null, in which case
// nothing is sent. A text of 2,000 characters is logged as its first 1,023 and the result is 1023.
int LogFormatV(uint16_t channel, uint8_t level, const char* format, va_list args) {
  errno = 0;
  char buffer[kLogTextMax + 1];
  int n = FormatBounded(buffer, format, args);
  // A text that did not fit, or a formatter error, is cut at 1,023.
  if (n < 0 || n > kLogTextMax) n = kLogTextMax;
  // After a formatter error this is what guarantees a terminator, because n was set to the last
  // position of the buffer.
  buffer[n] = 0;
  if (n == 0) return 0;
  LogTextAtLevel(channel, level, buffer);
  return n;
}

int LogFormat0(uint16_t channel, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = LogFormatV(channel, 0, format, args);
  va_end(args);
  return n;
}

int LogFormat1(uint16_t channel, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = LogFormatV(channel, 1, format, args);
  va_end(args);
  return n;
}

// Formatting takes two passes. The first writes the seconds and copies the caller's format
// unexpanded; LogFormatV then expands that with the arguments. With 0.25 seconds, "%d items" and
// 3, the first pass gives "TIMER: 0.250000 sec | %d items" and the second ends it in "3 items".
void LogTimer(uint16_t channel, double seconds, const char* format, ...) {
  char combined[1144];
  std::snprintf(combined, sizeof combined, "TIMER: %f sec | %s", seconds, format ? format : "");
  va_list args;
  // The arguments still line up with the combined format, because the finished prefix contains no
  // conversions of its own.
  va_start(args, format);
  LogFormatV(channel, 1, combined, args);
  va_end(args);
}

TXString LogTypeName(int16_t type) { return TypeName(type); }

// The record senders below all end here; without a log service the record is dropped.
void SendLogRecord(uint16_t channel, const LogRecord& record) {
  if (YCOMPtr<ILogService> service = LogService()) service->LogRecord(channel, record);
}

void SendLogEntry(uint16_t channel, int16_t type, const TXString& category, const TXString& message) {
  LogRecord record;
  AddHeader(record, type, category);
  record.emplace(TXString("message"), LogValue(message));
  SendLogRecord(channel, record);
}

void SendTimedLogEntry(uint16_t channel, int16_t type, double seconds, const TXString& category,
                       const TXString& message) {
  LogRecord record;
  AddHeader(record, type, category);
  record.emplace(TXString("timing"), LogValue(seconds));
  record.emplace(TXString("message"), LogValue(message));
  SendLogRecord(channel, record);
}

// The message is finished before SendLogEntry sees it, so percent signs brought in by the
// arguments are not expanded again.
void SendLogEntryF(uint16_t channel, int16_t type, const TXString& category, const char* format, ...) {
  va_list args;
  va_start(args, format);
  TXString message = FormatMessage(format, args);
  va_end(args);
  SendLogEntry(channel, type, category, message);
}

// Takes a started va_list instead of variable arguments. The caller that started it must also end
// it, as LogTimedF does.
void SendTimedLogEntryF(uint16_t channel, int16_t type, double seconds, const TXString& category,
                        const char* format, va_list args) {
  SendTimedLogEntry(channel, type, seconds, category, FormatMessage(format, args));
}

// The record is taken by value, so the header fields go into this function's own copy and the
// caller's record keeps its contents.
void SendLogFields(uint16_t channel, int16_t type, const TXString& category, LogRecord record) {
  AddHeader(record, type, category);
  SendLogRecord(channel, record);
}

void SendTimedLogFields(uint16_t channel, int16_t type, double seconds, const TXString& category, LogRecord record) {
  AddHeader(record, type, category);
  record.emplace(TXString("timing"), LogValue(seconds));
  SendLogRecord(channel, record);
}

// The list must end with a 0, which stops the loop; without it va_arg would read past the
// arguments. IsOneOf(5, 3, 5, 0) reads 3, then 5, and returns true. A value of 0 is never found,
// because 0 is the end mark.
bool IsOneOf(int32_t value, ...) {
  va_list args;
  va_start(args, value);
  bool found = false;
  for (int32_t v = va_arg(args, int32_t); v != 0; v = va_arg(args, int32_t))
    if (v == value) {
      found = true;
      break;
    }
  va_end(args);
  return found;
}

// ---- stopwatch ----

namespace {
int64_t Now() {
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}
double Frequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return double(frequency.QuadPart);
}
}  // namespace

// Resets the whole counter, while RestartPerfCounter replaces just its reading.
void StartPerfCounter(PerfCounter& counter) {
  counter = PerfCounter{};
  counter.reading = Now();
}
void RestartPerfCounter(PerfCounter& counter) { counter.reading = Now(); }
double ElapsedSeconds(PerfCounter& counter, bool restart) {
  // The clock is read once and the same reading becomes the new start, so consecutive restarted
  // intervals leave no gap between them.
  int64_t now = Now();
  // Ticks become seconds through the counter's frequency: 5,000,000 ticks at 10,000,000 per second
  // are 0.5.
  double seconds = double(now - counter.reading) / Frequency();
  if (restart) counter.reading = now;
  return seconds;
}
double SecondsBetween(const PerfCounter& start, const PerfCounter& end) {
  return double(end.reading - start.reading) / Frequency();
}

// ---- channel sets ----

LogChannelSet::LogChannelSet(uint16_t c0, uint16_t c1, uint16_t c2, uint16_t c3, uint16_t c4, uint16_t c5,
                             uint16_t c6, uint16_t c7, uint16_t c8, uint16_t c9) {
  // Add ignores numbers from kChannels upwards, so an argument in that range adds nothing.
  for (uint16_t c : {c0, c1, c2, c3, c4, c5, c6, c7, c8, c9}) Add(c);
}
void LogChannelSet::Clear() {
  for (uint32_t& w : fWords) w = 0;
}
bool LogChannelSet::Contains(uint16_t channel) const {
  // One bit stands for each channel: channel 37 is bit 5 of word 1. The range test comes first, so
  // a large channel never indexes past fWords.
  return channel < kChannels && (fWords[channel / 32] >> (channel % 32) & 1u) != 0;
}
void LogChannelSet::Add(uint16_t channel) {
  if (channel < kChannels) fWords[channel / 32] |= 1u << (channel % 32);
}
void LogChannelSet::Remove(uint16_t channel) {
  if (channel < kChannels) fWords[channel / 32] &= ~(1u << (channel % 32));
}
void LogChannelSet::AddAll(const LogChannelSet& other) {
  for (size_t i = 0; i < kChannels / 32; ++i) fWords[i] |= other.fWords[i];
}
void LogChannelSet::RemoveAll(const LogChannelSet& other) {
  for (size_t i = 0; i < kChannels / 32; ++i) fWords[i] &= ~other.fWords[i];
}

// ---- channels and timers ----

void LogChannel::Log(const TXString& message) const { SendLogEntry(channel, type, TXString(category), message); }
void LogChannel::LogF(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  TXString message = FormatMessage(format, args);
  va_end(args);
  SendLogEntry(channel, type, TXString(category), message);
}
void LogChannel::LogTimed(double seconds, const TXString& message) const {
  SendTimedLogEntry(channel, type, seconds, TXString(category), message);
}
void LogChannel::LogTimedF(double seconds, const char* format, ...) const {
  va_list args;
  va_start(args, format);
  SendTimedLogEntryF(channel, type, seconds, TXString(category), format, args);
  va_end(args);
}
void LogChannel::LogFields(LogRecord record) const { SendLogFields(channel, type, TXString(category), record); }
void LogChannel::LogTimedFields(double seconds, LogRecord record) const {
  SendTimedLogFields(channel, type, seconds, TXString(category), record);
}

// The text pointer is kept, not copied, so the text must outlive the timer. The counter is owned
// by the timer and deleted in the destructor.
LogScopeTimer::LogScopeTimer(uint16_t channel, const char* text, double thresholdSeconds)
    : fChannel(channel), fText(text), fThreshold(thresholdSeconds), fCounter(new PerfCounter) {
  StartPerfCounter(*fCounter);
}

LogScopeTimer::~LogScopeTimer() {
  double elapsed = ElapsedSeconds(*fCounter, false);
  // An elapsed time equal to the threshold is not logged. The text goes in as an argument of "%s",
  // so percent signs in it stay literal.
  if (elapsed > fThreshold) LogTimer(fChannel, elapsed, "%s", fText ? fText : "");
  delete fCounter;
}

}  // namespace YDFC::Tools
