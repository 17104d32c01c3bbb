/*
 * Turns the settings map into escaped text lines and back, and moves that text to and from disk.
 * Writing formats the whole map as the file's new content; reading checks the file's kind and
 * size, then parses line by line into the caller's map. Escaping keeps raw tabs and line feeds out
 * of the fields, so the parser can split on them before it unescapes.
 */
#include "text/SettingsFile.h"

#include <fstream>
#include <sstream>

#include "ydhost/Document.h"
#include "ydhost/Files.h"

namespace ydhost {
namespace {

constexpr size_t kMaxSettingsBytes = 16u << 20;

std::string Escape(const std::u16string& text) {
  std::string out;
  // Works on UTF-8 bytes: those of a non-ASCII character are all 0x80 or above, so none is
  // mistaken for a tab or backslash.
  for (char c : ToUtf8(text)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

bool Unescape(const std::string& field, std::u16string& out) {
  std::string text;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      text += field[i];
      continue;
    }
    // A backslash that ends the field has nothing to escape, so the field is refused and out stays
    // untouched.
    if (++i == field.size()) return false;
    switch (field[i]) {
      case '\\': text += '\\'; break;
      case 't': text += '\t'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      default: return false;
    }
  }
  out = FromUtf8(text);
  return true;
}

}  // namespace

std::filesystem::path SettingsFilePath(const std::filesystem::path& userFolder) {
  return userFolder.empty() ? std::filesystem::path() : userFolder / "Settings" / "SavedSettings.txt";
}

size_t ParseSettings(const std::string& text, SavedSettings& out) {
  size_t read = 0, start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // the last line was cut short
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (first) {
      first = false;
      // Files of other versions name their format too; their lines are read
      // as far as they are of this form.
      if (line.rfind("ydhost saved settings", 0) == 0) continue;
    }
    size_t tab1 = line.find('\t');
    // For "a\tbc\td" tab1 is 1 and tab2 is 4, so the name is the 2 characters from index 2.
    size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos || line.find('\t', tab2 + 1) != std::string::npos) break;
    std::u16string category, name, value;
    if (!Unescape(line.substr(0, tab1), category) || !Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), name) ||
        !Unescape(line.substr(tab2 + 1), value) || category.empty() || name.empty())
      break;
    // A repeated key takes the later value yet is counted again.
    out[{category, name}] = value;
    ++read;
  }
  return read;
}

size_t ReadSettingsFile(const std::filesystem::path& file, SavedSettings& out) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return 0;
  // A failed size query answers the largest uintmax_t, so it ends here too.
  if (std::filesystem::file_size(file, ec) > kMaxSettingsBytes) return 0;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return ParseSettings(text.str(), out);
}

std::string FormatSettings(const SavedSettings& settings) {
  std::string out = std::string(kSettingsFileHeader) + "\n";
  for (const auto& [key, value] : settings) out += Escape(key.first) + "\t" + Escape(key.second) + "\t" + Escape(value) + "\n";
  return out;
}

bool WriteSettingsFile(const std::filesystem::path& file, const SavedSettings& settings) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  return ReplaceFileContent(file, FormatSettings(settings));
}

}  // namespace ydhost
