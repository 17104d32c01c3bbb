// The updater launcher's rules as pure functions: the Windows command-line
// conventions (splitting a line into arguments, writing a list back into a
// line), the updater's path beside argument 0, and the third output line.
#pragma once

#include <string>
#include <vector>

namespace relaystart {

inline constexpr const char* kUpdaterName = "Yardlow Cloud Services Updater.exe";

// A command line split as Windows programs split theirs; argument 0 by its
// own rule (up to the closing quote, or to the first space or control
// character). An empty line gives programPath alone.
std::vector<std::u16string> SplitCommandLine(const std::u16string& line, const std::u16string& programPath);

// The list written as one command line that SplitCommandLine reads back.
std::u16string BuildCommandLine(const std::vector<std::u16string>& list);

// Argument 0 with its final file-name component replaced by the updater's
// name; '/' and '\' both separate components.
std::string UpdaterPath(const std::string& argument0);

// "[" "\"a\", \"b\"" "]" with the escapes of the third line.
std::string DescribeList(const std::vector<std::string>& list);

// Whether the bytes are valid UTF-8 (no surrogate code points, no overlong
// forms).
bool IsValidUtf8(const std::string& text);

std::u16string Utf16(const std::string& utf8);
std::string Utf8(const std::u16string& utf16);

}  // namespace relaystart
