// The saved-settings file of a user folder: a first line naming the format,
// then one setting a line, "<category>\t<name>\t<value>", with '\\', tab,
// line feed and carriage return escaped as "\\\\", "\\t", "\\n" and "\\r".
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "ydhost/Document.h"

namespace ydhost {

using SavedSettings = std::map<std::pair<std::u16string, std::u16string>, std::u16string>;

inline constexpr const char* kSettingsFileHeader = "ydhost saved settings 1";

std::filesystem::path SettingsFilePath(const std::filesystem::path& userFolder);
// Reads the settings of the file into out, as far as its lines are valid: a
// line that is cut short, badly escaped or not of three fields ends the
// reading, and what came before it is kept. Answers the settings read.
size_t ReadSettingsFile(const std::filesystem::path& file, SavedSettings& out);
YDHOST_API size_t ParseSettings(const std::string& text, SavedSettings& out);
YDHOST_API std::string FormatSettings(const SavedSettings& settings);
// Writes through a temporary file beside it and a rename.
bool WriteSettingsFile(const std::filesystem::path& file, const SavedSettings& settings);

}  // namespace ydhost
