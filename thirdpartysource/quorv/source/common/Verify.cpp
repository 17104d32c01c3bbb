/*
 * Formats failed checks and trace messages into one fixed-size buffer and passes them to the log,
 * the debugger output or a debugger break, as DebugSettings asks. The formatted routes expand
 * their message in FormatVerifyText, which ends by adding the location through AppendSuffix;
 * TraceText skips the expansion and adds the location directly. A failed check can also stamp
 * lastAssertTime, while the trace routes share Trace, which never breaks.
 */
#include "common/Verify.h"

#include "common/EngineSettings.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace Quorv {

namespace {

// The debugger output of this platform: standard error.
void DebuggerOutput(const char* text)
{
    std::fputs(text, stderr);
}

// Reads the TracerPid line that Linux keeps for the process: 0 means nobody is tracing it. The
// number starts after the ten characters of the label, and a status file that cannot be read
// counts as no debugger.
bool DebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0)
            return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    }
    return false;
}

// Without a debugger a breakpoint would end the process; the break is then skipped.
void DebugBreak()
{
    if (DebuggerAttached())
        std::raise(SIGTRAP);
}

// Needs a size of at least 1. The suffix wins over the message: with size 2048, a 2047-byte
// message and a 20-byte suffix, the message is cut to 2027 bytes and the terminator lands at 2047.
size_t AppendSuffix(char* buffer, size_t size, size_t length, const char* function, int line)
{
    char suffix[512];
    int n = std::snprintf(suffix, sizeof suffix, " %s#%d\r\n", function ? function : "", line);
    // snprintf answers the length it wanted, not the length it wrote, so the result is capped at
    // what the array holds.
    size_t suffixLength = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof suffix - 1);
    if (suffixLength >= size)
        suffixLength = size - 1;
    if (length + suffixLength >= size)
        length = size - 1 - suffixLength;
    std::memcpy(buffer + length, suffix, suffixLength);
    buffer[length + suffixLength] = '\0';
    return length + suffixLength;
}

size_t StripLineEnds(const char* buffer, size_t length)
{
    while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n'))
        --length;
    return length;
}

}  // namespace

long long SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Uses up `args`, so the caller can only end the list afterwards.
size_t FormatVerifyText(char* buffer, size_t size, const char* function, int line,
                        const char* format, va_list args)
{
    if (size == 0)
        return 0;
    int n = std::vsnprintf(buffer, size, format ? format : "", args);
    size_t length = n < 0 ? 0 : std::min(static_cast<size_t>(n), size - 1);
    if (n < 0)
        buffer[0] = '\0';
    length = StripLineEnds(buffer, length);
    return AppendSuffix(buffer, size, length, function, line);
}

bool VerifyMsg(const char* function, int line, bool condition, const char* format, ...)
{
    // A passing check leaves before the settings or the arguments are touched.
    if (condition)
        return true;
    DebugSettings& settings = DebugSettings::Get();
    if (!settings.enableVerboseVerify)
        return false;
    char text[kVerifyTextSize];
    va_list args;
    va_start(args, format);
    FormatVerifyText(text, sizeof text, function, line, format, args);
    va_end(args);
    if (settings.logVerboseVerify >= 1)
        settings.WriteLog(text);
    if (settings.quorvAssert > 0.0)
        settings.lastAssertTime = SteadyNanoseconds();
    // The break comes last, so the report has already been handed to the log when the program
    // stops.
    if (settings.stopVerboseVerify)
        DebugBreak();
    return false;
}

namespace {
void Trace(const char* text)
{
    DebugSettings& settings = DebugSettings::Get();
    if (settings.logVerboseVerify != 0)
        settings.WriteLog(text);
    if (settings.stopVerboseVerify)
        DebuggerOutput(text);
}
}  // namespace

namespace {

void TraceFormatted(const char* function, int line, const char* format, va_list args)
{
    char text[kVerifyTextSize];
    FormatVerifyText(text, sizeof text, function, line, format, args);
    Trace(text);
}

}  // namespace

void TraceMsg(const char* function, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    TraceFormatted(function, line, format, args);
    va_end(args);
}

DebugSettings& LogMessage(char (&buffer)[kVerifyTextSize], const char* function, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatVerifyText(buffer, sizeof buffer, function, line, format, args);
    va_end(args);
    Trace(buffer);
    return DebugSettings::Get();
}

// The piece as it stands, line ends included, with the suffix after it.
void TraceText(const char* function, int line, const char* text)
{
    // An over-long text is cut to 2047 bytes here, and AppendSuffix cuts further to make room. A
    // null text reports the suffix alone.
    char buffer[kVerifyTextSize];
    const size_t length = text ? std::min(std::strlen(text), sizeof buffer - 1) : 0;
    if (length > 0)
        std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    AppendSuffix(buffer, sizeof buffer, length, function, line);
    Trace(buffer);
}

}  // namespace Quorv
