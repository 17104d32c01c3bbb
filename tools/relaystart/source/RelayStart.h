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

// The line a starter writes for its arguments, the inverse of
// SplitCommandLine: argument 0 in double quotes when it is empty, begins
// with a double quote or holds a space or a control character, the others as
// BuildCommandLine writes them. No arguments, or one empty argument 0, give
// the empty line. False when argument 0 needs the quotes and holds a double
// quote: no line splits back into it.
bool JoinCommandLine(const std::vector<std::u16string>& args, std::u16string& line);

// The launcher's arguments as it reads them: the line its arguments form,
// split by SplitCommandLine (an empty line gives ownProgram).
std::vector<std::string> ReadArguments(const std::vector<std::string>& args, const std::string& ownProgram);

// What the updater reads: the list written as one line by BuildCommandLine
// and split again by SplitCommandLine.
std::vector<std::string> UpdaterArguments(const std::vector<std::string>& list);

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
