#pragma once
// The graphics module's check and trace output. A failed check is reported
// (when the settings ask for it) and handed back to the caller, which decides
// what to do; nothing is thrown and the program never stops except for the
// debugger break that stopVerboseVerify asks for.

#include <cstdarg>
#include <cstddef>

namespace Quorv {

// Size of the fixed report buffer; longer reports are cut to fit.
inline constexpr size_t kVerifyTextSize = 2048;

// Builds the report text into `buffer`: the expanded message without its
// trailing carriage returns and line feeds, a blank, the function name, "#",
// the line, "\r\n". Never writes past `size` bytes; answers the length.
size_t FormatVerifyText(char* buffer, size_t size, const char* function, int line,
                        const char* format, va_list args);

// Reports a failed check and answers `condition` unchanged.
bool VerifyMsg(const char* function, int line, bool condition, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Trace output in the report layout: to the log file while logVerboseVerify
// is not 0, to the debugger output while stopVerboseVerify is on. Never breaks.
void TraceMsg(const char* function, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// A trace whose message is `text` as it stands, never expanded as a format.
void TraceText(const char* function, int line, const char* text);

// Steady-clock time in nanoseconds, the clock of lastAssertTime.
long long SteadyNanoseconds();

// The names under which other parts of the engine know the check and the
// trace routine: the same functions, not copies.
inline bool (*const AssertionReporter)(const char*, int, bool, const char*, ...) = &VerifyMsg;
inline bool (*const QuorvVerify)(const char*, int, bool, const char*, ...) = &VerifyMsg;

class EngineSettings;
// The engine's log line, built in the caller's `buffer` and written as
// TraceMsg writes it, answering the debug settings that decided where it went.
// The buffer is taken by its full size so a line can never run past it.
EngineSettings& LogMessage(char (&buffer)[kVerifyTextSize], const char* function, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

}  // namespace Quorv

// The module's check: evaluates to the condition and reports a failure under
// the qualified function name and line given.
#define VERIFYMSG(function, line, condition, ...) \
    ::Quorv::VerifyMsg((function), (line), static_cast<bool>(condition), __VA_ARGS__)
